// The simulation files as the generator makes them, played by the simulated-return reader into
// the running processing task (its whole chain of steps: filters, gain, bottom detection and
// tracking, best depth, publication): once the trackers have locked, 'IDE2' and 'IDE8' follow
// the files' rolling bottom and 'IDEP' publishes the chosen one.
#include <gtest/gtest.h>
#include <math.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "process_fixture.h"
#include "s_bottom.h"
#include "s_synthsim.h"
#include "sonar_fixture.h"
#include "t_n_history.h"
#include "t_n_process.h"
#include "t_n_process_columns.h"
#include "u_convert.h"
#include "unit_run.h"

namespace {

// The generator's scene: 240 2-D records alternating the 200 kHz and the 83 kHz beam, the bottom
// of record p at 11 + 4 sin(0.045 p) + sin(0.17 p) metres, each ping listening 30 m (41 ms). The
// imaging records between them are passed over here.
const int kRecords = 240;
const U32 kPingMs = 41;
double GeneratorBottom(int record) { return 11.0 + 4.0 * sin(record * 0.045) + sin(record * 0.17); }

// Tolerance of a published depth against the bottom of its own record:
// - the detection takes the strong return's peak, which lies within the first 25 (200 kHz) or
//   40 (83 kHz) samples of the echo: up to 0.8 m at 1.9 cm a sample;
// - the tracker accepts a peak against the median of its last peaks and the depth is smoothed
//   over the beam's last 500 ms: where the bottom moves fastest (0.35 m a record, a record of
//   each beam every two) the smoothed depth trails it by about half that window, two or three
//   of the beam's pings: up to 1.75 m for the 83 kHz beam.
// Taken together up to 2.5 m at the steepest slopes; on average well under a metre.
const double kToleranceMetres = 2.5;
const double kMeanToleranceMetres = 0.75;
// The large fish the files put at 9.5 m around record 150 returns as strongly as the bottom
// (the same display level), so a tracker may stay on it while it passes: not compared there.
bool NearTheLargeFish(int record) { return record >= 140 && record <= 170; }
// Pings of each beam before the tracker has locked (four held at the first sample) and the
// smoothing ring holds only tracked depths.
const int kSettlingRecords = 24;

void TakeNoColumns(U32, BEAM, U8) {}

float FetchValid(FOURCHARID id, bool* valid)
{
  F32 v = -1;
  BOOLEAN ok = FALSE;
  *valid = H_DATABASE_bFetchFloat(id, &v, &ok, nullptr) && ok;
  return v;
}

class SimulatedDepth : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    process_test::DefineProcessTaskPlumbing();
    H_DATABASE_bUpdateValueU32(FCC("YST1"), 1, P_NORMAL);  // the simulated 2-D transducer
    H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_NORMAL);
    T_N_PROCESS_vSetColumnSinkForTest(TakeNoColumns);
    T_N_HISTORY_vInitSonarViewModel();
    ASSERT_TRUE(process_test::StartProcessTask());
  }

  sonar_test::HostRoot root;
  process_test::SyntheticPing ping;
  U32 stamp = 1000;

  void SetUp() override
  {
    S_SYNTHSIM_vResetForTest();
    S_DEPTH_vResetForTest();
    const std::string gen = "KORVEL_HOST_ROOT='" + root.root + "' KORVEL_CWD='" + root.root + "/usr/korvel' '" +
                            unit_run::BuildDir() + "/ornax-gen-sonarsim' >/dev/null";
    ASSERT_EQ(system(gen.c_str()), 0);
  }
  void TearDown() override { S_SYNTHSIM_vResetForTest(); }

  // The next record, prepared as the ping task hands a simulated return on, through the
  // processing task and back.
  // In fresh water at these depths the 200 kHz depth is the one shown, and the ping carries it.
  void ExpectBestDepth(int r)
  {
    ASSERT_EQ(ping.d.Beam, BEAM_HIGH_FREQUENCY);
    bool valid = false, valid2 = false;
    const double best = FetchValid(FCC("IDEP"), &valid);
    ASSERT_TRUE(valid);
    EXPECT_NEAR(best, FetchValid(FCC("IDE2"), &valid2), 0.01);
    EXPECT_NEAR(best, GeneratorBottom(r), kToleranceMetres);
    EXPECT_NEAR(ping.d.fDepthMetres, best, 0.01);
  }

  void PlayNext()
  {
    do {
      S_SYNTHSIM_fSynthesizeReturn(&ping.d);
      ASSERT_TRUE(S_SYNTHSIM_bLastReturnFilled());
    } while (ping.d.Beam != BEAM_HIGH_FREQUENCY && ping.d.Beam != BEAM_LOW_FREQUENCY);
    ping.d.u8NoiseLevel = ping.d.u8PeakNoiseLevel = 0;
    ping.d.u8Transducer = 1;
    ping.d.bIsLocal = TRUE;
    ping.d.u32TimeStampMilliSeconds = stamp += kPingMs;
    auto* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
    m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
    m->pReturnDescriptor = &ping.d;
    ASSERT_EQ(L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0), 0);
    PING_DESCRIPTOR* back = nullptr;
    ASSERT_EQ(L_QUEUE_GetWaitSeconds(Q_PING, &back, 5), 0);
    ASSERT_EQ(back, &ping.d);
  }
};

}  // namespace

TEST_F(SimulatedDepth, BothBeamsFollowTheGeneratorsBottomAndTheBestDepthIsPublished)
{
  struct Beam {
    FOURCHARID key;
    BEAM beam;
    double worst = 0, sum = 0, shallowest = 1e9, deepest = 0;
    int checked = 0;
  } beams[] = {{FCC("IDE2"), BEAM_HIGH_FREQUENCY}, {FCC("IDE8"), BEAM_LOW_FREQUENCY}};
  const int kShown = 200;  // a 200 kHz record after a pause: 'IDEP' is published at most every 250 ms
  for (int r = 0; r < kRecords; ++r) {
    if (r == kShown) L_CLOCK_Sleep(300);
    ASSERT_NO_FATAL_FAILURE(PlayNext());
    if (r == kShown) ExpectBestDepth(r);
    if (r < kSettlingRecords || NearTheLargeFish(r)) continue;
    Beam& b = beams[ping.d.Beam == BEAM_HIGH_FREQUENCY ? 0 : 1];
    ASSERT_EQ(ping.d.Beam, b.beam) << "record " << r;
    bool valid = false;
    const double depth = FetchValid(b.key, &valid);
    ASSERT_TRUE(valid) << "record " << r;
    const double error = fabs(depth - GeneratorBottom(r));
    EXPECT_LE(error, kToleranceMetres) << "record " << r << ": " << depth << " m, bottom " << GeneratorBottom(r);
    b.worst = fmax(b.worst, error), b.sum += error, ++b.checked;
    b.shallowest = fmin(b.shallowest, depth), b.deepest = fmax(b.deepest, depth);
  }
  for (const Beam& b : beams) {
    ASSERT_GT(b.checked, 80);
    EXPECT_LT(b.sum / b.checked, kMeanToleranceMetres) << "mean error of beam " << (int)b.beam << ", worst " << b.worst;
    // The bottom rolls between about 6 and 16 m: the depths go with it, not stay put.
    EXPECT_LT(b.shallowest, 7.5) << "beam " << (int)b.beam;
    EXPECT_GT(b.deepest, 14.5) << "beam " << (int)b.beam;
  }

}
