// The built-in synthetic scene: the bottom's echoes, fish arches and their list, the
// thermocline, and how a return is marked. Levels are compared after the gain is taken out
// again, through the same reverse gain the scene applies.
#include <gtest/gtest.h>

#include "ping_fixture.h"
#include "s_bottom.h"
#include "s_synthsim.h"
#include "s_tvg.h"

#include <math.h>

#include <algorithm>
#include <vector>

namespace {

// The scene depends on the speed of sound, the random seed, the beam, the frequency and the sample
// period. All are pinned here, so a sample index can be worked out by hand: one sample is 1463 x
// 26 / 2,000,000 = 0.019 m of depth, about 52.6 samples to the metre.
class SyntheticScene : public ::testing::Test {
 protected:
  ping_test::Root root;
  std::vector<U8> buffer = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR d{};
  U32 savedSpeed = g_u32SpeedOfSoundInWater;
  // The speed of sound is a global. Its old value is saved when the fixture is constructed, before
  // this line changes it, and TearDown puts it back for later tests. 1463 must agree with the
  // constant in BottomIndex().
  void SetUp() override
  {
    g_u32SpeedOfSoundInWater = 1463;
    S_SYNTHSIM_vSeedScene(7);
    d.pu8RawSonarData = buffer.data();
    d.Beam = BEAM_HIGH_FREQUENCY;
    d.u32TransmitFrequencyHertz = 200000;
    d.u32SamplePeriodMicroSeconds = 26;
  }
  void TearDown() override { g_u32SpeedOfSoundInWater = savedSpeed; }
  // Call this before BottomIndex() or Raw(), which read the depth, frequency and sample count it
  // leaves in the descriptor. Both two-dimensional beams are rendered at 200 kHz and the others at
  // 455 kHz, and Raw() then takes the gain out for that same frequency.
  float Render(BEAM beam, U32 count)
  {
    d.Beam = beam;
    d.u32TransmitFrequencyHertz = beam <= BEAM_HIGH_FREQUENCY ? 200000 : 455000;
    S_SYNTHSIM_vSetSceneCountForTest(count);
    return fSynthesizeReturn(&d);
  }
  // Depth to sample index over the two-way path, with the period in microseconds: 3.5 m gives 184
  // and 8.5 m gives 447.
  U32 BottomIndex() const { return (U32)lroundf(d.fDepthMetres * 2000000.0f / (1463.0f * 26.0f)); }
  // What a scene level at sample i reads as once the gain is taken out.
  U8 Raw(U32 i, S32 level)
  {
    // The gain depends on a sample's place in the column, so the level is put at index i of an
    // otherwise empty column of full length and read back from the same index.
    std::vector<U8> image(SYNTHSIM_SCENE_SAMPLES), raw(SYNTHSIM_SCENE_SAMPLES);
    // A level below 0 is shown as 0, and the reverse gain leaves 0 at 0 instead of raising it by
    // the attenuation.
    image[i] = (U8)(level < 0 ? 0 : level);
    S_TVG_ReverseTvgSonar(&d, image.data(), raw.data());
    return raw[i];
  }
};

}  // namespace

TEST_F(SyntheticScene, BottomEchoesStartAtOneTwoAndThreeTimesTheBottomIndex)
{
  // At count 3300 the bottom is hard (255), so even the third echo stands above 0.
  struct Case {
    BEAM beam;
    U32 echoes;
  } cases[] = {{BEAM_HIGH_FREQUENCY, 3}, {BEAM_LOW_FREQUENCY, 3}, {BEAM_SIDE_LEFT, 2}, {BEAM_SIDE_RIGHT, 2}};
  for (const Case& c : cases) {
    Render(c.beam, 3300);
    const U32 index = BottomIndex();
    ASSERT_GT(index, 100u);
    for (U32 k = 1; k <= 3; ++k) {
      // The sample just before an echo must be empty, which pins its start exactly. With index 184
      // the echoes start at 184, 368 and 552.
      EXPECT_EQ(d.pu8RawSonarData[k * index - 1], 0) << "beam " << (int)c.beam << " echo " << k;
      if (k <= c.echoes) {
        EXPECT_GT(d.pu8RawSonarData[k * index], 0) << "beam " << (int)c.beam << " echo " << k;
      } else {
        // The side beams have no third echo, so the 30 samples from where it would start stay
        // empty.
        for (U32 i = k * index; i < k * index + 30; ++i) EXPECT_EQ(d.pu8RawSonarData[i], 0) << i;
      }
    }
  }
}

TEST_F(SyntheticScene, EchoPeaksFallWithTheEchoNumberByTheBottomHardness)
{
  // K = (5100 - 20 h) down to a multiple of 256, plus 4608: 8192 for h 64, 4608 for h 255.
  // Echo i peaks at the beam's level less K (i - 1) / 92; a level below 0 reads as 0.
  struct Case {
    BEAM beam;
    U32 count;  // 1100: 8.5 m, hardness 64; 3300: 3.5 m, hardness 255; both without slope
    S32 peak[3];
  } cases[] = {{BEAM_HIGH_FREQUENCY, 1100, {160, 71, -18}},
               {BEAM_HIGH_FREQUENCY, 3300, {160, 110, 60}},
               {BEAM_LOW_FREQUENCY, 3300, {120, 70, 20}}};
  // For hardness 64, 5100 - 1280 = 3820 goes down to 3584 and K is 8192, so the second and third
  // echoes lose 89 and 178: 160, 71, -18. For hardness 255 the first part is 0 and K is 4608, with
  // losses of 50 and 100.
  for (const Case& c : cases) {
    Render(c.beam, c.count);
    const U32 index = BottomIndex();
    for (U32 k = 1; k <= 3; ++k) {
      const U32 top = k * index + 6;  // the last of the 7 ramp samples
      EXPECT_EQ(d.pu8RawSonarData[top], Raw(top, c.peak[k - 1])) << c.count << " echo " << k;
    }
  }
}

TEST_F(SyntheticScene, AnEchoBelowZeroIsClippedNotWrapped)
{
  // Stored in an unsigned byte without the clip, -18 would read as 238, a bright false echo.
  Render(BEAM_HIGH_FREQUENCY, 1100);  // the third echo's peak is -18
  const U32 start = 3 * BottomIndex();
  for (U32 i = start; i < start + 7; ++i) EXPECT_EQ(d.pu8RawSonarData[i], 0) << i;
  // Its decay is -18 x level plus noise of at most 9.
  for (U32 i = start + 7; i < start + 100; ++i) EXPECT_LE(d.pu8RawSonarData[i], Raw(i, 9)) << i;
}

TEST_F(SyntheticScene, TheRampLengthensWithTheBottomSlope)
{
  struct Case {
    U32 count;
    U32 ramp;  // truncate(7 (1 + 2/3 |slope|))
  } cases[] = {{1100, 7}, {1750, 20}};  // at 1750 the slope is sin(0.389 pi) x 3 m = 2.82
  for (const Case& c : cases) {
    Render(BEAM_HIGH_FREQUENCY, c.count);
    const U32 index = BottomIndex();
    // Ramp sample j stands at 160 (j + 1) / ramp in whole numbers: 22, 45, 68 up to 160 over 7
    // samples, and 8, 16, 24 up to 160 over 20.
    for (U32 j = 0; j < c.ramp; ++j)
      EXPECT_EQ(d.pu8RawSonarData[index + j], Raw(index + j, 160 * (S32)(j + 1) / (S32)c.ramp))
          << c.count << " ramp sample " << j;
  }
}

TEST_F(SyntheticScene, AFishArchHasItsPeakTopAndThicknessAndFillsOnlyEmptySamples)
{
  // 5 m deep, size 2, under the 200 kHz beam: seen over R = 100 counts either side.
  const SYNTHSIM_FISH fish[] = {{1000, 5.0f, 2}};
  // vSearchAndAddFish is called directly here, so the test sets the sample count that a rendered
  // return would already have. It writes plain levels with no gain, which is why they are compared
  // without Raw().
  d.u32NumberOfSamples = SYNTHSIM_SCENE_SAMPLES;
  const U32 top = 266;         // sqrt(5^2 + (0.02 x 40)^2) = 5.064 m at 26 us and 1463 m/s
  const U32 thickness = 399;   // (2 + 3) x 116,666.67 / 1463
  const U8 peak = 72;          // (50 + 60 x 120) / 100
  // Both samples lie inside the arch, one brighter and one darker than its peak of 72. The darker
  // one shows that the arch does not simply take the larger value.
  d.pu8RawSonarData[top + 100] = 200;
  d.pu8RawSonarData[top + 101] = 10;
  // Count 1040 is 40 past the fish, so the peak has 100 - 40 = 60 counts of weight left. Equal
  // previous and current counts mean that nothing was passed, so the fish is drawn but not listed.
  vSearchAndAddFish(&d, fish, 1, 1040, 1040);
  const U8* s = d.pu8RawSonarData;
  EXPECT_EQ(s[top - 1], 0);
  // Level j of the rise is 72 j / 5 in whole numbers, and the fall mirrors it from the last sample
  // of the arch backwards.
  const U8 rise[] = {0, 14, 28, 43, 57, 72};
  for (U32 j = 0; j < 6; ++j) {
    EXPECT_EQ(s[top + j], rise[j]) << "rise " << j;
    EXPECT_EQ(s[top + thickness - 1 - j], rise[j]) << "fall " << j;
  }
  EXPECT_EQ(s[top + 200], peak);
  EXPECT_EQ(s[top + thickness], 0);
  EXPECT_EQ(s[top + 100], 200) << "written only into empty samples";
  EXPECT_EQ(s[top + 101], 10) << "written only into empty samples";
  EXPECT_EQ(d.SimulatedFishList.u8NumberOfTargets, 0) << "the counter did not pass the fish";

  // The two samples set by hand are cleared as well, so that the whole buffer can be expected to
  // be zero.
  std::fill(buffer.begin(), buffer.end(), 0);
  vSearchAndAddFish(&d, fish, 1, 1101, 1101);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), (long)buffer.size()) << "beyond R the fish is not seen";
}

TEST_F(SyntheticScene, AFishJoinsTheListWhenTheCounterPassesItWhileFiveOrFewerAreListed)
{
  const SYNTHSIM_FISH fish[] = {{1000, 5.0f, 2}};
  d.u32NumberOfSamples = SYNTHSIM_SCENE_SAMPLES;
  // A fish at 1000 joins when previous < 1000 <= count. From 990 to 1005 jumps over it and still
  // counts, from 1000 to 1001 has already passed it, and from 980 to 999 has not reached it. With
  // 5 listed it becomes the sixth, and with 6 the list takes no more.
  struct Case {
    BEAM beam;
    U32 previous, count;
    U8 listedBefore;
    bool joins;
  } cases[] = {{BEAM_HIGH_FREQUENCY, 999, 1000, 0, true}, {BEAM_HIGH_FREQUENCY, 990, 1005, 0, true},
               {BEAM_HIGH_FREQUENCY, 1000, 1001, 0, false}, {BEAM_HIGH_FREQUENCY, 980, 999, 0, false},
               {BEAM_HIGH_FREQUENCY, 999, 1000, 5, true},   {BEAM_HIGH_FREQUENCY, 999, 1000, 6, false},
               {BEAM_SIDE_LEFT, 999, 1000, 2, true}};
  for (const Case& c : cases) {
    d.Beam = c.beam;
    d.SimulatedFishList = FISH_TARGET_LIST{};
    d.SimulatedFishList.u8NumberOfTargets = c.listedBefore;
    vSearchAndAddFish(&d, fish, 1, c.previous, c.count);
    const U8 n = d.SimulatedFishList.u8NumberOfTargets;
    ASSERT_EQ(n, c.listedBefore + (c.joins ? 1 : 0)) << c.previous << ".." << c.count << " with " << (int)c.listedBefore;
    if (!c.joins) continue;
    const FISH_TARGET& t = d.SimulatedFishList.target[n - 1];
    // The listed depth is the slant range at the current count, not at the fish's own: at 1005 the
    // fish is 0.1 m to the side. Rounded, both 1000 and 1005 give sample 263.
    const U32 range = lroundf(sqrtf(25.0f + (0.02f * (float)(c.count - 1000)) * (0.02f * (float)(c.count - 1000))) *
                              2000000.0f / (1463.0f * 26.0f));
    EXPECT_EQ(t.u32DepthInSamples, range);
    EXPECT_EQ(t.u8Size, 2);
    EXPECT_EQ(t.u8Peak, 120);
    EXPECT_EQ(t.beam, c.beam);
    EXPECT_FALSE(t.bIgnoreThisFish);
    EXPECT_EQ(t.bIdPlusThisFish, c.beam == BEAM_HIGH_FREQUENCY);
    EXPECT_EQ(t.pPreviousInstance, nullptr);
  }
}

TEST_F(SyntheticScene, TheThermoclineShowsUnderTheTwoDimensionalBeamsBetweenItsCounts)
{
  // The layer from 6.2 to 6.7 m covers samples 326 to 352.
  const U32 from = (U32)lroundf(6.2f * 2000000.0f / (1463.0f * 26.0f));
  const U32 to = (U32)lroundf(6.7f * 2000000.0f / (1463.0f * 26.0f));
  struct Case {
    BEAM beam;
    U32 count;
    bool shown;
  } cases[] = {{BEAM_HIGH_FREQUENCY, 6000, true}, {BEAM_HIGH_FREQUENCY, 1300, false}, {BEAM_SIDE_LEFT, 6000, false}};
  for (const Case& c : cases) {
    Render(c.beam, c.count);
    // The bottom must lie below the layer, or its echo would light these samples too.
    ASSERT_GT(d.fDepthMetres, 6.7f);
    U32 lit = 0;
    for (U32 i = from; i <= to; ++i) {
      // The layer is noise, so single samples may be dark. It counts as shown if at least one is
      // lit, and no sample may exceed level 31.
      lit += d.pu8RawSonarData[i] != 0;
      EXPECT_LE(d.pu8RawSonarData[i], Raw(i, 31)) << i;
    }
    EXPECT_EQ(lit > 0, c.shown) << (int)c.beam << " at " << c.count;
    EXPECT_EQ(d.pu8RawSonarData[from - 1], 0);
  }
}

TEST_F(SyntheticScene, AReturnIsMarkedSimulatedWithTheLivePositionAndAnEmptyFishList)
{
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -7000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // The list and the samples are filled with leftovers first, so the checks below show that
  // rendering clears them. Sample 10 is only 0.19 m deep, well above the bottom.
  d.SimulatedFishList.u8NumberOfTargets = 3;
  std::fill(buffer.begin(), buffer.end(), 0x55);
  const float depth = Render(BEAM_HIGH_FREQUENCY, 100);
  EXPECT_TRUE(d.bSimulated);
  EXPECT_EQ(d.u32NumberOfSamples, (U32)SYNTHSIM_SCENE_SAMPLES);
  EXPECT_FLOAT_EQ(d.fDepthMetres, depth);
  EXPECT_FLOAT_EQ(depth, fGetCurrentDepthAndHardness(100, BEAM_HIGH_FREQUENCY, nullptr, nullptr));
  EXPECT_TRUE(d.SimulatedFishList.bSimulatedFishList);
  EXPECT_EQ(d.SimulatedFishList.u8NumberOfTargets, 0);
  EXPECT_EQ(d.pu8RawSonarData[10], 0) << "the samples are cleared first";
  EXPECT_TRUE(d.Location.bPositionValid);
  EXPECT_EQ(d.Location.s32LatitudeMM, 5000);
  EXPECT_EQ(d.Location.s32LongitudeMM, -7000);
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  H_DATABASE_vDeleteEntry(FCC("ILON"));

  // The same seed gives the same return.
  const std::vector<U8> first(buffer.begin(), buffer.begin() + SYNTHSIM_SCENE_SAMPLES);
  // Seeding again restarts the random numbers. The position was deleted in between, so the samples
  // must match while the position turns invalid.
  S_SYNTHSIM_vSeedScene(7);
  Render(BEAM_HIGH_FREQUENCY, 100);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.begin()));
  EXPECT_FALSE(d.Location.bPositionValid);
}

TEST(SyntheticSceneDeathTest, ABeamAboveThreeResetsTheUnit)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The beam is rejected by exit code 10, so the call runs in a child process that builds its own
  // root and buffer.
  EXPECT_EXIT(
      {
        ping_test::Root root;
        std::vector<U8> buffer(PING_SAMPLE_BUFFER_BYTES);
        PING_DESCRIPTOR d{};
        d.pu8RawSonarData = buffer.data();
        d.Beam = BEAM_DOWN_IMAGING;
        fSynthesizeReturn(&d);
      },
      ::testing::ExitedWithCode(10), "");
}
