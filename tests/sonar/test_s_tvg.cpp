// Time-varied gain: the curve walk, surface-clutter suppression, scale, the inverse and the
// curve choice.
#include "s_tvg.h"

#include <gtest/gtest.h>

#include "process_fixture.h"
#include "sonar_fixture.h"

using process_test::SyntheticPing;

namespace {

// The attenuation in force at time t (first sample at 0) seen through a gain of 255 samples.
U32 AttenuationAt(PING_DESCRIPTOR& d, U32 tUs)
{
  // The sample looked at is the last of the ping: 1000 us at a period of 10 us is sample 100 of
  // 101. A raw value of 255 cannot fall below the attenuation, so the output is exactly 255 less
  // the attenuation.
  U32 i = tUs / d.u32SamplePeriodMicroSeconds;
  d.u32NumberOfSamples = i + 1;
  for (U32 k = 0; k <= i; k++) d.pu8RawSonarData[k] = 255;
  S_TVG_TvgRawSonar(&d, d.pu8RawSonarData, d.pu8TvgdData, 5, FALSE, WATER_FRESH, 0);
  return 255u - d.pu8TvgdData[i];
}

class Tvg : public ::testing::Test {
 protected:
  // Ice mode and 2D mode outlast a test, so both are switched off first. Otherwise the curve
  // chosen would depend on which test ran before.
  void SetUp() override
  {
    sonar_test::InitOnce();
    S_TVG_vSetIceMode(FALSE);
    S_TVG_TvgRawSonarSet2DMode(FALSE);
  }
};

}  // namespace

TEST_F(Tvg, CurvesHaveTheirSizesAndFallThroughTheirTellingPoints)
{
  SyntheticPing p;
  p.d.u32SamplePeriodMicroSeconds = 10;
  struct Case {
    U32 frequency;
    U32 entries;
    U32 totalUs;
    U32 timeUs;
    U32 attenuation;
  };
  const Case cases[] = {{200000, 198, 1011759, 1000, 86},   {200000, 198, 1011759, 10000, 31},
                        {200000, 198, 1011759, 200000, 11}, {83000, 198, 1008359, 5000, 130},
                        {83000, 198, 1008359, 200000, 34},  {455000, 121, 55114, 5000, 71},
                        {455000, 121, 55114, 20000, 22}};
  for (const Case& c : cases) {
    p.d.u32TransmitFrequencyHertz = c.frequency;
    const RLE_TVG_DESCRIPTOR* curve = pSelectTvgCurve(&p.d);
    ASSERT_EQ(curve->u32TableLength, c.entries);
    U32 total = 0;
    for (U32 i = 0; i < curve->u32TableLength; i++) {
      total += curve->pAttDepthTable[i].u32RunLengthMicroSeconds;
      if (i) {
        // Attenuation may stay level but never rises with time, so later echoes are not damped
        // more than earlier ones.
        EXPECT_LE(curve->pAttDepthTable[i].u8Attenuation, curve->pAttDepthTable[i - 1].u8Attenuation);
      }
    }
    EXPECT_EQ(total, c.totalUs);
    EXPECT_NEAR((double)AttenuationAt(p.d, c.timeUs), (double)c.attenuation, 3.0) << c.frequency << " at " << c.timeUs;
  }
  p.d.u32TransmitFrequencyHertz = 200000;
  // The curve ends after 1,011,759 us. At 26 us a ping of 1.2 s takes 46,154 samples, where 10 us
  // would take 120,001.
  p.d.u32SamplePeriodMicroSeconds = 26;
  EXPECT_EQ(AttenuationAt(p.d, 1200000), 5u) << "a ping longer than the curve keeps the last entry";
}

TEST_F(Tvg, GainSuppressionAndScale)
{
  SyntheticPing p;
  p.d.u32TransmitFrequencyHertz = 200000;
  p.d.u32SamplePeriodMicroSeconds = 26;
  p.d.u32NumberOfSamples = 1;
  U8 first = pSelectTvgCurve(&p.d)->pAttDepthTable[0].u8Attenuation;  // 200
  U8 raw[1] = {first}, out[1] = {99};
  S_TVG_TvgRawSonar(&p.d, raw, out, 5, FALSE, WATER_FRESH, 0);
  EXPECT_EQ(out[0], 0) << "a sample equal to the attenuation";
  raw[0] = 250;
  S_TVG_TvgRawSonar(&p.d, raw, out, 6, TRUE, WATER_FRESH, 0);
  EXPECT_EQ(out[0], 50) << "level 6 in fresh water adds nothing";
  // The attenuation falls from 200 to 160, and 250 - 160 = 90.
  S_TVG_TvgRawSonar(&p.d, raw, out, 10, TRUE, WATER_FRESH, 0);
  EXPECT_EQ(out[0], 90) << "level 10 lowers the attenuation by 40 at time 0";
  // The sum of 330 must be held at the limit. Wrapped to a byte it would be 74 and let 176
  // through.
  S_TVG_TvgRawSonar(&p.d, raw, out, 1, TRUE, WATER_SALT_DEEP, 0);
  EXPECT_EQ(out[0], 0) << "200 + 130 exceeds 255";
  // The scale is in parts of 1024: 308 x 200 / 1024 is 60 in whole numbers, so 190 is left. A
  // scale of 0 means unscaled, as the calls above show, and not zero attenuation.
  S_TVG_TvgRawSonar(&p.d, raw, out, 5, FALSE, WATER_FRESH, 308);
  EXPECT_EQ(out[0], 250 - (308 * 200) / 1024);
  S_TVG_TvgRawSonar(&p.d, raw, out, 5, FALSE, WATER_FRESH, 1);
  EXPECT_EQ(out[0], 250) << "scale 1 removes every attenuation below 1024";
  // The inverse adds the attenuation back, 10 + 200 = 210, but leaves 0 at 0, since an empty
  // sample does not tell what it was before.
  U8 gained[2] = {0, 10}, back[2] = {};
  p.d.u32NumberOfSamples = 2;
  S_TVG_ReverseTvgSonar(&p.d, gained, back);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 210);
}

TEST_F(Tvg, CurveChoiceFollowsFrequencyAndModes)
{
  SyntheticPing p;
  p.d.Beam = 1;
  p.d.u32TransmitFrequencyHertz = 200000;
  // Read before any mode is switched on. Entry 197 is the last of the 198.
  U8 normal = pSelectTvgCurve(&p.d)->pAttDepthTable[197].u8Attenuation;
  S_TVG_TvgRawSonarSet2DMode(TRUE);
  EXPECT_EQ(pSelectTvgCurve(&p.d)->pAttDepthTable[197].u8Attenuation, 12) << "clear curve";
  // 2D mode is still on, so this also shows that ice mode wins over it.
  S_TVG_vSetIceMode(TRUE);
  EXPECT_EQ(pSelectTvgCurve(&p.d)->pAttDepthTable[0].u8Attenuation, 190) << "ice curve";
  EXPECT_EQ(normal, 5);
  p.d.u32TransmitFrequencyHertz = 50000;
  EXPECT_EQ(pSelectTvgCurve(&p.d)->pAttDepthTable[197].u8Attenuation, 20);
}
