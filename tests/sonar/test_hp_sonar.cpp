// The host's stand-in sonar processor against the unit's own bottom detection: the returns of
// a scene carry a bottom that the filters, the time-varied gain and the detection of a 2-D ping
// find at the scene's depth, at both 2-D frequencies and both speeds of sound, and no bottom
// where there is none.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "h_coproc.h"
#include "h_ping.h"
#include "hp_sonar.h"
#include "s_bottom.h"
#include "s_coproc.h"
#include "s_filter.h"
#include "s_tvg.h"
#include "sonar_fixture.h"

namespace {

const U32 NOISE_SAMPLES = 50, PERIOD_US = 26, PINGS = 12;  // the unit's ping averaging settles in about a dozen pings

class StandInReturns : public ::testing::Test {
 protected:
  sonar_test::HostRoot root;
  void SetUp() override
  {
    H_COPROC_vInitialize();  // hands the unit's speed of sound to the stand-in
    S_DEPTH_vResetForTest();
    S_FILTER_vInitExponentialAverageData();
  }

  // Transmit cycles as the unit gives them in shallow water.
  static U8 Cycles(U16 kHz) { return kHz < 150 ? 8 : 24; }

  // The samples of the next few return blocks of a 2-D order of one sequence.
  std::vector<std::vector<U8>> Returns(U16 kHz, U32 samples, U32 count) const
  {
    U8 order[MULTI_TX_BYTES] = {};
    TX_SEQUENCE s = {};
    s.TxPulse.u16TxFreq = s.TxPulse.u16EndFreq = kHz;
    s.TxPulse.u16TxCycles = Cycles(kHz);
    s.u8SampleRate = PERIOD_US;
    s.u32Samples = samples;
    s.u16NoiseSamples = NOISE_SAMPLES;
    S_COPROC_vPutTxSequence(order, &s);
    order[MTX_COUNT] = 1;
    const int fd = HP_SONAR_nOpen("/dev/sonar2");
    EXPECT_GT(fd, 0);
    EXPECT_EQ(HP_SONAR_nWrite(fd, order, sizeof order), (ssize_t)sizeof order);
    std::vector<std::vector<U8>> out;
    std::vector<U8> block(COPROC_BLOCK_DATA_OFFSET + NOISE_SAMPLES + samples);
    for (U32 k = 0; k < count; ++k) {
      EXPECT_EQ(HP_SONAR_nRead(fd, block.data(), block.size()), (ssize_t)block.size());
      out.emplace_back(block.begin() + COPROC_BLOCK_DATA_OFFSET + NOISE_SAMPLES, block.end());
    }
    HP_SONAR_vClose(fd);
    return out;
  }

  // The depth in metres the unit finds in the last of these pings (0: none), through the steps
  // its processing takes for a 2-D ping with the default settings.
  static double Detect(U16 kHz, std::vector<std::vector<U8>> pings)
  {
    const U32 n = (U32)pings[0].size();
    const BEAM beam = kHz < 150 ? BEAM_LOW_FREQUENCY : BEAM_HIGH_FREQUENCY;
    static U8 previous[PING_SAMPLE_BUFFER_BYTES], filtered[PING_SAMPLE_BUFFER_BYTES],
        averaged[PING_SAMPLE_BUFFER_BYTES], gained[PING_SAMPLE_BUFFER_BYTES];
    memset(previous, 0, sizeof previous);
    U32 us = 0, k = 0;
    for (std::vector<U8>& raw : pings) {
      PING_DESCRIPTOR p = {};
      p.Beam = beam;
      p.u32NumberOfSamples = n;
      p.u32SamplePeriodMicroSeconds = PERIOD_US;
      p.u32TransmitFrequencyHertz = kHz * 1000u;
      p.u8Transducer = 1;
      p.u8TransmitCycles = Cycles(kHz);
      p.u32TimeStampMilliSeconds = 100 * k++;
      p.pu8RawSonarData = raw.data();
      p.pu8TvgdData = gained;
      S_FILTER_v2of2Filter(n, raw.data(), previous, filtered, FALSE);
      S_FILTER_vGetExponentialAverageData(n, beam, filtered, averaged, 3);
      S_TVG_TvgRawSonar(&p, averaged, gained, 5, TRUE, (WATER_TYPE)0, 0);
      us = S_DEPTH_u32FindDepth(&p, (U32)(1219200.0 / g_u32SpeedOfSoundInWater), n * PERIOD_US);
    }
    return us * g_u32SpeedOfSoundInWater * 0.0000005;
  }

  // A scene with its bottom at metres, and the depth found in a few pings that reach past it.
  double Found(U16 kHz, double metres)
  {
    SetUp();
    root.Scene("transducer=1 noise=20 depth_m=" + std::to_string(metres));
    return Detect(kHz, Returns(kHz, SamplesToSee(metres), PINGS));
  }

  static U32 SamplesToSee(double metres)
  {
    return (U32)(metres * 2e6 / g_u32SpeedOfSoundInWater / PERIOD_US * 1.2) + 150;
  }
};

// The speed of sound of fresh water, and of salt water (the water type the view follows), for
// the length of one test.
struct SoundSpeed {
  U32 saved = g_u32SpeedOfSoundInWater;
  explicit SoundSpeed(U32 mps) { g_u32SpeedOfSoundInWater = mps; }
  ~SoundSpeed() { g_u32SpeedOfSoundInWater = saved; }
};

TEST_F(StandInReturns, ASceneShowsItsOwnDepthWhateverTheSpeedOfSound)
{
  for (U32 mps : {1463u, 1500u}) {
    SoundSpeed speed(mps);
    EXPECT_NEAR(Found(200, 12.0), 12.0, 0.1) << mps << " m/s";
  }
}

TEST_F(StandInReturns, The200kHzBeamFindsTheBottomOfTheSceneAtItsDepth)
{
  for (double metres : {2.0, 2.5, 2.9, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0, 12.0, 20.0})
    EXPECT_NEAR(Found(200, metres), metres, 0.2) << metres << " m";
}

TEST_F(StandInReturns, The83kHzBeamFindsTheBottomOfTheSceneAtItsDepth)
{
  for (double metres : {2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0, 12.0, 20.0})
    EXPECT_NEAR(Found(83, metres), metres, 0.2) << metres << " m";
}

TEST_F(StandInReturns, NoBottomIsFoundWhereThereIsNone)
{
  root.Scene("transducer=1 noise=20 depth_m=40");
  EXPECT_EQ(Detect(200, Returns(200, SamplesToSee(15), PINGS)), 0) << "the bottom lies beyond the samples";
  SetUp();
  EXPECT_EQ(Detect(83, Returns(83, SamplesToSee(15), PINGS)), 0) << "nor at 83 kHz";
  SetUp();
  root.Scene("transducer=0 noise=20 depth_m=10");
  EXPECT_EQ(Detect(200, Returns(200, SamplesToSee(10), PINGS)), 0) << "nothing connected";
}

}  // namespace
