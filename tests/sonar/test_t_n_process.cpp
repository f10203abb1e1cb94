// The processing task as a running task: synthetic pings through its mailbox, the descriptor
// back on Q_PING before columns are added, the published depths, the best depth of two beams,
// the depth offset, a sonar switched off, and the bad pings that must not crash it.
#include "t_n_process.h"

#include <gtest/gtest.h>

#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_sema.h"
#include "process_fixture.h"
#include "s_bottom.h"
#include "sonar_fixture.h"
#include "t_n_process_accum.h"
#include "t_n_history.h"
#include "t_n_process_columns.h"
#include "t_startup.h"
#include "test_wait.h"

using process_test::Fill;
using process_test::MetresPerSample;
using process_test::SampleOfDepth;
using process_test::SyntheticPing;

// The columns as the sonar history takes them: each due column out of the beam's accumulator.
// g_placed counts the columns that held new pings; g_firstStamp is the time stamp of the first
// ping of the latest such column.
static std::atomic<int> g_placed{0}, g_columns{0}, g_queueAtColumns{-1};
static std::atomic<U32> g_firstStamp{0};
static void TakeColumns(U32, BEAM Beam, U8)
{
  g_queueAtColumns = L_QUEUE_Inquire(Q_PING);
  static U8 data[TSU_DATA_LENGTH];
  TSU_STORE_COLUMN c = {};
  c.au8Data = data;
  c.u32TSUDataLength = TSU_DATA_LENGTH;
  if (T_N_PROCESS_eGetDataForDisplay(Beam, &c, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, 0, FALSE,
                                     nullptr, nullptr, 0, nullptr, 0) == ACCUMULATOR_HAD_NEW_DATA) {
    g_firstStamp = c.u32TimeStamp;
    g_placed++;
  }
  g_columns++;
}

namespace {
using test_support::Eventually;

float FetchItemFloat(FOURCHARID id, float fallback = -99)
{
  F32 v = fallback;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  return v;
}

void SetItemFloat(FOURCHARID id, float v)
{
  H_DATABASE_bUpdateEverythingFloat(id, v, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

class ProcessTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    process_test::DefineProcessTaskPlumbing();
    // Stored user values, stronger than the task's defaults: no 2-of-2 filter and no averaging,
    // so that every ping stands on its own.
    H_DATABASE_bUpdateValueU32(FCC("YSNF"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SEAS"), FALSE, P_NORMAL);
    // One column a ping, for a 2-D transducer.
    H_DATABASE_bUpdateValueU32(FCC("SSSP"), 5, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("YST1"), 1, P_NORMAL);
    T_N_PROCESS_vSetColumnSinkForTest(TakeColumns);
    T_N_HISTORY_vInitSonarViewModel();  // the history the task tells of playback and seeks
    ASSERT_TRUE(process_test::StartProcessTask());
  }
  void SetUp() override
  {
    SetItemFloat(FCC("YDPO"), 0);
    H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_NORMAL);
    S_DEPTH_vResetForTest();  // the task is idle between tests: every test starts its own bottom track
  }

  // Lends the ping to the task and takes it back once the columns were asked for (or at once
  // when expectColumns is FALSE).
  static void Process(SyntheticPing& p, bool expectColumns = true)
  {
    int before = g_columns;
    auto* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
    m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
    m->pReturnDescriptor = &p.d;
    ASSERT_EQ(L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0), 0);
    if (expectColumns) {
      ASSERT_TRUE(Eventually([&] { return g_columns > before; }));
    }
    PING_DESCRIPTOR* back = nullptr;
    ASSERT_EQ(L_QUEUE_GetWaitSeconds(Q_PING, &back, 5), 0);
    ASSERT_EQ(back, &p.d);
  }

  static void Ping200(SyntheticPing& p, float depth, U8 noise, U32 stamp)
  {
    p.d.Beam = 1;
    p.d.u32TransmitFrequencyHertz = 200000;
    p.d.u8Transducer = 1;
    p.d.u8TransmitCycles = 8;
    p.d.u32TimeStampMilliSeconds = stamp;
    Fill(p, 4000, SampleOfDepth(depth), noise, 250, 40, stamp);
  }
};

}  // namespace

TEST_F(ProcessTask, PublishesTheBottomOfASyntheticPingAfterReturningTheDescriptor)
{
  SyntheticPing p;
  Ping200(p, 10, 40, 1000);
  int placed = g_placed;
  Process(p);
  EXPECT_GE(g_queueAtColumns, 1) << "the descriptor was back on Q_PING before columns were added";
  EXPECT_EQ(g_placed, placed + 1);
  EXPECT_NEAR(FetchItemFloat(FCC("IDE2")), 10.0, 5 * MetresPerSample());
  EXPECT_NEAR(FetchItemFloat(FCC("IDEP")), dConvertToInternal(10.0, D_DEPTH, U_METRES),
              dConvertToInternal(0.1, D_DEPTH, U_METRES));
  EXPECT_NEAR(p.d.fDepthMetres, 10.0, 5 * MetresPerSample()) << "the descriptor carries the best depth";
  DB_ATTRIBUTES a = {};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("IDE2"), nullptr, nullptr, &a));
  EXPECT_EQ(a.u32TimeOut, 2u);
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("IDEP"), nullptr, nullptr, &a));
  EXPECT_EQ(a.u32TimeOut, 6u);
  ASSERT_NE(a.ppcText, nullptr) << "'IDEP' carries its name table";
  EXPECT_STREQ(a.ppcText[0], "Depth");
  EXPECT_EQ(a.ppcText[LANGUAGE_JAPANESE][0], '\0') << "16-bit languages get the wide form";
  EXPECT_EQ(a.ppcText[LANGUAGE_JAPANESE][1], 'D');
  F32 hardness = 0;
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ITWE"), &hardness, nullptr, nullptr));
  EXPECT_EQ(hardness, -1.0f) << "not valid after one ping";
  // Following pings track the same bottom.
  for (U32 i = 1; i < 7; i++) {
    Ping200(p, 10, 40, 1000 + 100 * i);
    Process(p);
  }
  EXPECT_NEAR(FetchItemFloat(FCC("IDE2")), 10.0, 5 * MetresPerSample());
}

TEST_F(ProcessTask, BestDepthOfTwoBeamsFollowsTheHysteresis)
{
  SyntheticPing hf, lf;
  for (U32 i = 0; i < 3; i++) {
    Ping200(hf, 20, 30, 2000 + 100 * i);
    Process(hf);
    lf.d.Beam = 0;
    lf.d.u32TransmitFrequencyHertz = 83000;
    lf.d.u8Transducer = 1;
    lf.d.u32TimeStampMilliSeconds = 2050 + 100 * i;
    Fill(lf, 12000, SampleOfDepth(180), 30, 250, 60, i + 7);
    Process(lf);
  }
  EXPECT_NEAR(FetchItemFloat(FCC("IDE8")), 180.0, 0.3);
  EXPECT_NEAR(lf.d.fDepthMetres, 20.0, 0.2) << "fresh water: the 200 kHz depth unless the range is deep";
  // The choice itself: against an established 200 kHz depth a short-transmit depth of at most
  // 6 m wins on its sixth valid call; 6.1 m does not count.
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(20, 0, 6), 20) << i;
  EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(20, 0, 6), 6);
  EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(20, 0, 6.1f), 20);
  EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(100, 180, 0), 100);
}

TEST_F(ProcessTask, DepthOffsetMovesTheBottomAndAnOffsetPastThePingEmptiesIt)
{
  SyntheticPing p;
  SetItemFloat(FCC("YDPO"), 1.0f);
  Ping200(p, 10, 40, 5000);
  Process(p);
  U32 n = (U32)(1.0f * 2000000.0f / g_u32SpeedOfSoundInWater);
  EXPECT_EQ(p.d.u32NumberOfSamples, 4000 + (n + 13) / 26);
  EXPECT_NEAR(p.d.fDepthOffsetFeet, 3.2808333, 1e-4);
  EXPECT_NEAR(FetchItemFloat(FCC("IDE2")), 11.0, 5 * MetresPerSample());
  struct Case {
    float offset;
    U32 count;
  };
  for (Case c : {Case{0.03f, 4000}, Case{-0.03f, 4000}, Case{2000.0f, 89000}, Case{-2000.0f, 0}, Case{-70.0f, 319},
                 Case{-80.0f, 0}}) {
    SetItemFloat(FCC("YDPO"), c.offset);
    Ping200(p, 10, 40, 6000);
    p.d.pu8TvgdData[PING_SAMPLE_BUFFER_BYTES - 1] = 77;
    Process(p);
    EXPECT_EQ(p.d.u32NumberOfSamples, c.count) << "offset " << c.offset;
    if (c.offset == 2000.0f || c.offset == -2000.0f) {
      EXPECT_EQ(p.d.pu8TvgdData[PING_SAMPLE_BUFFER_BYTES - 1], 0) << "the whole buffer is cleared";
    }
  }
}

TEST_F(ProcessTask, LocalPingsWhileTheSonarIsOffGoBackUntouched)
{
  H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), FALSE, P_NORMAL);
  SyntheticPing p;
  Ping200(p, 10, 40, 7000);
  int placed = g_placed;
  // Mail is served in order: once a later peer ping is processed, ISEN has been seen.
  ASSERT_TRUE(Eventually([] { return !H_DATABASE_bFetch(FCC("IDEP"), nullptr, nullptr, nullptr); }));
  Process(p, false);
  EXPECT_EQ(p.d.pu8TvgdData[0], p.d.pu8RawSonarData[0]) << "no gain was applied";
  EXPECT_EQ(g_placed, placed);
  p.d.bIsLocal = FALSE;
  p.d.u32TimeStampMilliSeconds = 7050;
  H_DATABASE_bUpdateValueU32(FCC("ENPM"), 1, P_NORMAL);  // the 2-D source comes from another unit
  Process(p);
  H_DATABASE_bUpdateValueU32(FCC("ENPM"), 0, P_NORMAL);
  EXPECT_EQ(g_placed, placed + 1) << "a peer's ping is processed";
  EXPECT_EQ(g_firstStamp, 7050u) << "the local ping was not accumulated";
}

TEST_F(ProcessTask, BadPingsAreHandledWithoutACrash)
{
  SyntheticPing p;
  int placed = g_placed;
  Ping200(p, 10, 40, 8000);
  p.d.u8TransmitCycles = 0;
  U8 before = p.d.pu8TvgdData[100];
  Process(p);
  EXPECT_EQ(p.d.pu8TvgdData[100], before) << "zero transmit cycles: not processed";
  EXPECT_EQ(g_placed, placed);
  for (U32 n : {0u, 1u, 250u, 4000u}) {
    Ping200(p, 10, 0, 8100);
    p.d.u32NumberOfSamples = n;
    for (U32 i = 0; i < n; i++) p.d.pu8RawSonarData[i] = 0;
    Process(p);
    EXPECT_EQ(p.d.u32NumberOfSamples, n);
  }
  EXPECT_EQ(FetchItemFloat(FCC("IDE2")), 0.0f) << "no bottom in an empty ping";
  Ping200(p, 10, 40, 8200);
  p.d.u32NumberOfSamples = 200000;  // more than a buffer holds
  Process(p);
  EXPECT_EQ(p.d.u32NumberOfSamples, (U32)PING_SAMPLE_BUFFER_BYTES);
  // A beam without an accumulator (a peer's bad record) is passed through: no fish scan, no
  // columns, and the task goes on.
  Ping200(p, 10, 40, 8250);
  p.d.Beam = 7;
  p.d.bIsLocal = FALSE;
  p.d.u8PeakNoiseLevel = 0;
  Process(p, false);
  p.d.bIsLocal = TRUE;
  for (FOURCHARID k : {FCC("SSCL"), FCC("YDPO"), FCC("SSZC"), FCC("YSNF"), FCC("CSRB")}) H_DATABASE_vDeleteEntry(k);
  Ping200(p, 10, 40, 8300);
  Process(p);
  EXPECT_NEAR(FetchItemFloat(FCC("IDE2")), 10.0, 5 * MetresPerSample()) << "missing settings take their defaults";
  H_DATABASE_bUpdateValueU32(FCC("YSNF"), 0, P_NORMAL);
}

TEST_F(ProcessTask, DepthIsPublishedAtMostEveryQuarterSecond)
{
  L_CLOCK_Sleep(260);
  T_N_PROCESS_vUpdateDepthInDatabase(12.0f);
  EXPECT_NEAR(FetchItemFloat(FCC("IDEP")), dConvertToInternal(12.0, D_DEPTH, U_METRES), 1e-3);
  T_N_PROCESS_vUpdateDepthInDatabase(13.0f);
  EXPECT_NEAR(FetchItemFloat(FCC("IDEP")), dConvertToInternal(12.0, D_DEPTH, U_METRES), 1e-3) << "the second is dropped";
}

TEST(WaterColumnBoost, NegativeLevelDarkensTheWaterColumnWithATaperIntoTheBottom)
{
  SyntheticPing p;
  p.d.Beam = 2;
  p.d.u32NumberOfSamples = 1000;
  U32 bottom = 400;
  for (U32 i = 0; i < 1000; i++) p.d.pu8TvgdData[i] = i < bottom ? 30 : 200;
  p.d.fDepthMetres = bottom * MetresPerSample();
  // A clean step fits equally well either side of it: the first candidate, the last water sample.
  const U32 t = bottom - 1;
  EXPECT_EQ(u32RefineDepthEstimate2(p.d.pu8TvgdData, 1000, bottom + 2), t);
  std::vector<U8> before(p.d.pu8TvgdData, p.d.pu8TvgdData + 1000);
  EXPECT_FALSE(bWaterColBoost(&p.d, p.d.pu8TvgdData, 0));
  p.d.fDepthMetres = 0.4f;
  EXPECT_FALSE(bWaterColBoost(&p.d, p.d.pu8TvgdData, -1)) << "bottom shallower than 0.5 m";
  EXPECT_EQ(std::vector<U8>(p.d.pu8TvgdData, p.d.pu8TvgdData + 1000), before);
  p.d.fDepthMetres = bottom * MetresPerSample();
  EXPECT_TRUE(bWaterColBoost(&p.d, p.d.pu8TvgdData, -1));
  EXPECT_EQ(p.d.pu8TvgdData[0], 5);
  EXPECT_EQ(p.d.pu8TvgdData[t - 6], 5);
  const U8 taper[5] = {5, 10, 15, 20, 25};  // 30 less 25, 20, 15, 10, 5
  for (U32 k = 0; k < 5; k++) EXPECT_EQ(p.d.pu8TvgdData[t - 5 + k], taper[k]) << k;
  EXPECT_EQ(p.d.pu8TvgdData[t], 30) << "samples from the refined bottom on are never changed";
  EXPECT_EQ(p.d.pu8TvgdData[bottom], 200);
}

TEST(WaterColumnBoost, PositiveLevelRaisesOnlyWhatStandsOutAndSaturates)
{
  SyntheticPing p;
  p.d.Beam = 3;
  p.d.u32NumberOfSamples = 1000;
  U32 bottom = 400;
  for (U32 i = 0; i < 1000; i++) p.d.pu8TvgdData[i] = i < bottom ? 30 : 200;
  p.d.pu8TvgdData[300] = 65;   // the threshold (mean 30 + 35): not boosted
  p.d.pu8TvgdData[301] = 90;   // a fish: raised by 25 x 2
  p.d.pu8TvgdData[302] = 210;  // at or above 255 - 50: saturates
  p.d.pu8TvgdData[20] = 90;    // samples 0..39 stay
  p.d.fDepthMetres = bottom * MetresPerSample();
  EXPECT_TRUE(bWaterColBoost(&p.d, p.d.pu8TvgdData, 2));
  EXPECT_EQ(p.d.pu8TvgdData[300], 65);
  EXPECT_EQ(p.d.pu8TvgdData[301], 140);
  EXPECT_EQ(p.d.pu8TvgdData[302], 255);
  EXPECT_EQ(p.d.pu8TvgdData[20], 90);
  EXPECT_EQ(p.d.pu8TvgdData[200], 30);
}

TEST_F(ProcessTask, AfterAPlaybackSeekSevenPingsAddNoColumns)
{
  auto mode = [](U32 m) {
    auto* mail = (MSG_NEW_PLAYBACK_STATE*)H_MEMORY_pvCalloc(1, sizeof(MSG_NEW_PLAYBACK_STATE));
    mail->Header.Cmd = CMD_ID_NEW_PLAYBACK_STATE;
    mail->u32NewPlaybackState = m;
    ASSERT_EQ(L_MBOX_Send(M_PROCESS, &mail->Header.msghdr, NORMAL_PRIORITY, 0), 0);
  };
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_NORMAL);
  mode(8);  // forward
  mode(4);  // reverse: the history is searched backwards and the accumulators refill
  SyntheticPing p;
  int columns = g_columns, placed = g_placed;
  for (U32 i = 0; i < 7; i++) {
    Ping200(p, 10, 40, 9000 + 100 * i);
    Process(p, false);
  }
  EXPECT_EQ(g_columns, columns);
  Ping200(p, 10, 40, 9800);
  Process(p);
  EXPECT_EQ(g_columns, columns + 1);
  EXPECT_EQ(g_placed, placed + 1);
  EXPECT_EQ(g_firstStamp, 9000u) << "the seven pings still filled the accumulator";
  // Back in normal running the direction resets without a seek.
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  mode(8);
  Ping200(p, 10, 40, 9900);
  Process(p);
}

TEST_F(ProcessTask, OwnsItsSettingsItemsAndFactoryDefaultsWinOverStoredValues)
{
  EXPECT_EQ(sonar_test::FetchU32(FCC("TSNR")), (U32)M_PROCESS);
  EXPECT_EQ(sonar_test::FetchU32(FCC("BDEP")), FCC("IDEP"));
  EXPECT_EQ(sonar_test::FetchU32(FCC("SEAF")), 3u);
  EXPECT_EQ(sonar_test::FetchU32(FCC("SSN2")), 160u);
  EXPECT_EQ(sonar_test::FetchU32(FCC("SDDS")), 1u);
  EXPECT_EQ(sonar_test::FetchU32(FCC("YSNF")), 0u) << "a stored value survives the start-up defaults";
  auto* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  m->Cmd = CMD_ID_RESET_POS;
  ASSERT_EQ(L_MBOX_Send(M_PROCESS, &m->msghdr, NORMAL_PRIORITY, 0), 0);
  EXPECT_TRUE(Eventually([] { return sonar_test::FetchU32(FCC("YSNF")) == 25u; })) << "factory defaults";
  EXPECT_EQ(sonar_test::FetchU32(FCC("SSCL")), 5u);
  H_DATABASE_bUpdateValueU32(FCC("YSNF"), 0, P_NORMAL);
}
