// Bottom detection: synthetic returns with a bottom at a known sample, the threshold curve,
// the candidate list, the trackers and the bad pings that must give no bottom.
#include "s_bottom.h"

#include <gtest/gtest.h>

#include "h_database.h"
#include "process_fixture.h"
#include "s_depthalgorithms.h"
#include "sonar_fixture.h"

using process_test::Fill;
using process_test::MetresPerSample;
using process_test::SampleOfDepth;
using process_test::SyntheticPing;

namespace {

// The detector keeps its trackers between calls and the database outlives a test, so both are put
// back here. Otherwise a depth locked by one test could steer the next.
class Bottom : public ::testing::Test {
 protected:
  void SetUp() override
  {
    sonar_test::InitOnce();
    H_DATABASE_vDeleteEntry(FCC("YSLD"));
    S_DEPTH_vResetForTest();
  }
};

// Depth in metres the detector reports for a series of pings 100 ms apart.
float DetectSeries(SyntheticPing& p, int pings, float depth, U8 noise, U32 n = 4000)
{
  // Each ping gets its own seed, so the noise changes while the echo stays put, and its own time
  // stamp, as the trackers work over time. Just the result of the last ping is returned, after the
  // tracker has had the earlier ones to settle.
  U32 result = 0;
  for (int i = 0; i < pings; i++) {
    Fill(p, n, SampleOfDepth(depth), noise, 220, 40, (U32)i + 1);
    p.d.u32TimeStampMilliSeconds = 1000 + 100 * (U32)i;
    result = S_DEPTH_u32FindDepth(&p.d, 833, p.d.u32NumberOfSamples * 26);
  }
  // The detector answers in microseconds of two-way travel, hence the half in the factor. At 1463
  // m/s, 13671 µs come to about 10.0 m.
  return (float)result * (float)g_u32SpeedOfSoundInWater * 0.0000005f;
}

}  // namespace

TEST_F(Bottom, SyntheticBottomIsFoundAtItsRangeOnEveryDetectedBeam)
{
  struct Case {
    float depthM;
    U8 noise;
    BEAM beam;
    U32 frequency;
    U8 transducer;
    float expectedM;  // the 2-D beams report the leading edge, the down-imaging beam 7 samples above its peak
  };
  // At 1463 m/s one sample is about 0.019 m. The tolerance of 5 samples is smaller than the
  // 7-sample offset of the down-imaging case, so a result without that offset would fail. The
  // deepest case, 60 m, lies near sample 3155 and fits into the 4000 filled.
  const float s = MetresPerSample();
  const Case cases[] = {
      {10.0f, 0, 1, 200000, 1, 10.0f},   {10.0f, 40, 1, 200000, 1, 10.0f},  {25.0f, 60, 1, 200000, 1, 25.0f},
      {40.0f, 40, 0, 83000, 1, 40.0f},   {15.0f, 20, 0, 50000, 1, 15.0f},   {60.0f, 40, 1, 200000, 1, 60.0f},
      {12.0f, 40, 4, 455000, 26, 12.0f - 7 * s},
  };
  for (const Case& c : cases) {
    // Several cases use beam 1, and a lock on the depth of the case before would hold back the new
    // one.
    S_DEPTH_vResetForTest();
    SyntheticPing p;
    p.d.Beam = c.beam;
    p.d.u32TransmitFrequencyHertz = c.frequency;
    p.d.u8Transducer = c.transducer;
    float got = DetectSeries(p, 6, c.depthM, c.noise);
    EXPECT_NEAR(got, c.expectedM, 5 * s) << "depth " << c.depthM << " noise " << (int)c.noise << " beam "
                                         << (int)c.beam;
  }
}

TEST_F(Bottom, TwoDTrackerReportsTheFirstPositionAtOnceThenWaitsForFiveAgreeingPings)
{
  BottomTracker2018 t = {};
  // With this index the next call is taken as a restart. The 1 returned by later calls means that
  // no position is reported yet, not that the bottom is at sample 1.
  t.u32PeakHistIndex = 22;
  EXPECT_EQ(S_DEPTH_u32MedianFilt(1000, &t), 1000u) << "a restart reports the first position";
  for (U32 i = 1; i <= 4; i++) EXPECT_EQ(S_DEPTH_u32MedianFilt(1000, &t), 1u) << "acquiring " << i;
  // This is the sixth call. The restart does not count towards the lock, so the count reaches 5
  // here and the position is reported again.
  EXPECT_EQ(S_DEPTH_u32MedianFilt(1000, &t), 1000u);
  EXPECT_EQ(t.u32LockCount, 5u);
  EXPECT_EQ(S_DEPTH_u32MedianFilt(3000, &t), 1u) << "an outlier costs three counts down to 2";
  EXPECT_EQ(t.u32LockCount, 2u);
}

TEST_F(Bottom, LockedTrackerFollowsTheStrongestWithinTwentyPercent)
{
  SyntheticPing p;
  p.d.u32NumberOfSamples = 4000;
  BottomTracker2018 t = {};
  // A locked tracker at 2000 accepts positions within 20 percent, which is 1600 to 2400 with the
  // upper end left out.
  t.u32LockCount = 18;
  t.u32LastPeakIndex = 2000;
  TARGETCANDIDATE c[3] = {};
  c[0] = {100, 110, 100, 200, 200, 260, 900000, 0};  // the strongest, far too shallow
  c[1] = {2390, 2395, 2390, 100, 100, 130, 5000, 0};
  c[2] = {2000, 2010, 2000, 100, 100, 260, 1000, 0};
  // Inside the window energy decides, not closeness: 5000 at 2390 beats 1000 at exactly the last
  // position.
  EXPECT_EQ(S_DEPTH_u8DepthAlgorithmsWindowTest2018(c, &p.d, 3, &t), 1) << "2390 lies inside 1600..2400";
  c[1].u32StartIndex = c[1].u32PeakIndex = 2400;
  t.u32PeakZeroPeakCnt = 0;
  EXPECT_EQ(S_DEPTH_u8DepthAlgorithmsWindowTest2018(c, &p.d, 3, &t), 2) << "2400 is outside";
}

TEST_F(Bottom, MultipleReturnOfAShallowerEchoIsNotTheBottom)
{
  TARGETCANDIDATE c[2] = {};
  // An echo at 495 repeats near twice its range, so the stronger one at 1000 may be its multiple
  // return. The function gives the index of the shallower echo, or -1 when the pattern does not
  // hold. Its energy of 500000 is exactly half of 1000000 and just enough.
  c[0] = {1000, 1040, 1000, 200, 250, 1000, 1000000, 0};
  c[1] = {495, 520, 495, 150, 200, 600, 500000, 0};
  EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 2, 0, 0), 1) << "495 = 1000/2 - 5 with half the energy";
  c[1].u64Energy = 499999;
  EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 2, 0, 0), -1) << "less than half the energy is rejected";
}

TEST_F(Bottom, CandidateListKeepsTheTenStrongestAndPutsEqualKeysFirst)
{
  TARGETCANDIDATE list[10] = {};
  U32 count = 0;
  for (U32 i = 0; i < 10; i++) {
    TARGETCANDIDATE c = {};
    c.u32StartIndex = i;
    // Energies rise from 100 to 190, so every new candidate has to be put in front of all earlier
    // ones.
    c.u64Energy = 100 + i * 10;
    S_DEPTH_vAddCandidateToList(list, &count, &c, 10);
  }
  ASSERT_EQ(count, 10u);
  EXPECT_EQ(list[0].u64Energy, 190u);
  TARGETCANDIDATE weak = {};
  weak.u64Energy = 50;
  S_DEPTH_vAddCandidateToList(list, &count, &weak, 10);
  EXPECT_EQ(list[9].u64Energy, 100u) << "a weaker eleventh is dropped";
  TARGETCANDIDATE equal = {};
  equal.u32StartIndex = 77;
  equal.u64Energy = 150;
  S_DEPTH_vAddCandidateToList(list, &count, &equal, 10);
  // The list ran 190, 180, 170, 160, 150, so the newcomer takes index 4, the earlier 150 moves to
  // 5 and the 100 at the end drops out.
  EXPECT_EQ(list[4].u32StartIndex, 77u) << "in front of the earlier 150";
  EXPECT_EQ(list[9].u64Energy, 110u) << "the weakest fell off";
}

TEST_F(Bottom, ThresholdCurveOfAFlatPingRampsUpOverTheNearField)
{
  SyntheticPing p;
  // Fill serves to set the sample count here, as the loop below overwrites both buffers with a
  // flat 50.
  Fill(p, 301, 400, 0);  // no echo inside the ping
  for (U32 i = 0; i < 301; i++) p.d.pu8TvgdData[i] = 50, p.d.pu8RawSonarData[i] = 50;
  static U8 T[PING_SAMPLE_BUFFER_BYTES];
  S_DEPTH_vMedianThresholdDepthDep2018b(&p.d, T, p.d.pu8TvgdData);
  EXPECT_EQ(T[0], 35);
  // The ramp climbs from 35 to 46 over samples 0 to 149, then jumps to the full level at 150
  // instead of running smoothly into it.
  EXPECT_EQ(T[149], 46);
  EXPECT_EQ(T[150], 50);
  EXPECT_EQ(T[300], 50);
  // The raw samples alone change. The gained ones stay at 50, yet the start of the curve falls
  // from 35 to 20, so the ringing is judged on raw data.
  for (U32 i = 30; i < 60; i++) p.d.pu8RawSonarData[i] = 255;  // the transmitter rings into saturation
  S_DEPTH_vMedianThresholdDepthDep2018b(&p.d, T, p.d.pu8TvgdData);
  EXPECT_EQ(T[0], 20);
}

TEST_F(Bottom, TablesHoldTheirTellingValues)
{
  EXPECT_EQ(g_pu32AntiLogTable[0], 4u);
  EXPECT_EQ(g_pu32AntiLogTable[40], 111u);
  EXPECT_EQ(g_pu32AntiLogTable[120], 73834u);
  EXPECT_EQ(g_pu32AntiLogTable[254], 3959731546u);
  // The last entry is the largest value 32 bits can hold, so adding anything to it needs a 64-bit
  // sum.
  EXPECT_EQ(g_pu32AntiLogTable[255], 4294967295u);
  EXPECT_EQ(PU32_ANTI_LOG_TABLE_AMP[17], 32u);
  EXPECT_EQ(PU32_ANTI_LOG_TABLE_AMP[255], 524288u);
  U32 next = 0;
  // The call also writes 241 through the pointer, and the second call below is handed that value,
  // not 0.
  EXPECT_EQ(S_DEPTH_u8GetMinimumSlopeValue(&next, 100, g_BottomSlopeTestValues, 26), 5);
  EXPECT_EQ(next, 241u);
  EXPECT_EQ(S_DEPTH_u8GetMinimumSlopeValue(&next, 5000, g_BottomSlopeTestValues, 26), 2);
}

TEST_F(Bottom, BadPingsGiveNoBottom)
{
  SyntheticPing p;
  p.d.Beam = 1;
  p.d.u32TransmitFrequencyHertz = 200000;
  p.d.u32NumberOfSamples = 0;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&p.d, 0, 0), 0u) << "no samples";
  p.d.Beam = 2;
  // Noise 0 and level 0 make all 250 samples zero, and with them any mean taken over the ping.
  Fill(p, 250, 100, 0, 0);
  EXPECT_EQ(S_DEPTH_u32FindDepth(&p.d, 0, 0), 0u) << "all gained samples zero in mean mode";
  p.d.Beam = 9;
  // The ping now holds a clear echo at sample 500, so the beam number is what leaves it without a
  // bottom. The last case keeps these samples and returns to beam 1, changing the period instead.
  Fill(p, 4000, 500, 20);
  EXPECT_EQ(S_DEPTH_u32FindDepth(&p.d, 0, 0), 0u) << "a beam without tracker";
  p.d.Beam = 1;
  p.d.u32SamplePeriodMicroSeconds = 0;
  EXPECT_EQ(S_DEPTH_u32FindDepth(&p.d, 0, 0), 0u) << "no sample period";
}

TEST_F(Bottom, SmoothingOfPingsAtOneInstantKeepsTheNewDepth)
{
  // Every ring entry at the same time stamp gives weights of 0: the new depth stands.
  SyntheticPing p;
  p.d.Beam = 1;
  p.d.u32TransmitFrequencyHertz = 200000;
  p.d.u8Transducer = 1;
  U32 bottom = SampleOfDepth(10);
  for (int i = 0; i < 6; i++) {
    Fill(p, 4000, bottom, 30);
    p.d.u32TimeStampMilliSeconds = 0;
    (void)S_DEPTH_u32FindDepth(&p.d, 833, 0);
  }
  // Fill leaves the time stamp alone, so this seventh ping is at time 0 as well. Dividing the
  // result by the 26 µs period gives samples again, to compare with the bottom at about 526.
  Fill(p, 4000, bottom, 30);
  EXPECT_NEAR((double)S_DEPTH_u32FindDepth(&p.d, 833, 0) / 26, (double)bottom, 3.0);
}

TEST_F(Bottom, ImagingTrackerLimitsTheRateOfTheLockedDepth)
{
  BOTTOMTRACKER t = {};
  t.u8LockedCounter = 10;
  // Both depths are two-way times: at 1463 m/s, 13670 µs and 16404 µs. Candidates are held as
  // sample indexes, so the 12 m echo goes in at 16404 / 26 = 630.
  U32 tenM = (U32)(10 * 2000000.0 / g_u32SpeedOfSoundInWater),
      twelveM = (U32)(12 * 2000000.0 / g_u32SpeedOfSoundInWater);
  t.u32LastLockedDepthMicroseconds = tenM;
  t.u32PrevTallestDepthMicroseconds = twelveM;
  t.u32LastLockTimeMs = 1000;
  TARGETCANDIDATE c = {};
  c.u32PeakIndex = c.u32StartIndex = twelveM / 26;
  c.u64Energy = 1000;
  // Locked at 10 m, the 12 m echo lies inside the locked window 100 ms later.
  ASSERT_EQ(S_DEPTHALGORITHMS_u8WindowTest(&c, 1, 26, &t, TRUE, 1100, TRUE), 0);
  // One foot is 416 µs of two-way time at 1463 m/s. The echo is accepted as candidate 0, but the
  // locked depth moves from 13670 to 14086 µs, not all the way to 16404.
  U32 step = (U32)((6096000.0 / g_u32SpeedOfSoundInWater) * 100 / 1000.0);
  EXPECT_EQ(t.u32LastLockedDepthMicroseconds, tenM + step) << "at most one foot in 100 ms";
  EXPECT_EQ(t.u32LastLockTimeMs, 1100u);
  TARGETCANDIDATE two[2] = {};
  two[0] = {200, 210, 200, 100, 100, 0, 10, 0};
  two[1] = {150, 160, 150, 100, 240, 0, 5, 0};
  TARGETCANDIDATE echo[3] = {two[0], two[1], {}};
  // This weak echo lies at twice 150, which makes candidate 1 the bottom although candidate 0 is
  // stronger. Nothing lies at 400 to support the one at 200.
  echo[2] = {300, 310, 300, 100, 240, 0, 1, 0};
  EXPECT_EQ(S_DEPTHALGORITHMS_u8SecondReturnTest(echo, 3, 26, &t, FALSE, TRUE), 1) << "150 with an echo at 300";
}
