// Noise measure of a ping: average and peak past the transmit pulse.
// Compiled alone: its type Case has the name of another file's of the folder.
#include "s_noise.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  U32 periodUs;
  std::vector<U8> samples;
  U8 average, max;
  const char* what;
};

TEST(NoiseMeasure, AveragesAndPeaksTheSamplesPastTheFirst832Microseconds)
{
  std::vector<U8> pulse(32, 250);  // 32 samples of 26 us: the transmit pulse
  std::vector<U8> ping = pulse;
  for (U8 v : {10, 20, 30, 40}) ping.push_back(v);
  const Case cases[] = {
      {26, ping, 25, 40, "the pulse is left out"},
      {26, std::vector<U8>(10, 99), 99, 99, "shorter than the pulse: the last sample"},
      {104, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, 255, 255, "8 skipped, at most 255"},
      {0, {7, 9}, 9, 9, "no sample period: the last sample"},
      {26, {}, 0, 0, "no samples"},
  };
  for (const Case& c : cases) {
    std::vector<U8> raw = c.samples;
    PING_DESCRIPTOR p = {};
    p.u32NumberOfSamples = (U32)raw.size();
    p.u32SamplePeriodMicroSeconds = c.periodUs;
    p.pu8RawSonarData = raw.data();
    U8 max = 1;
    EXPECT_EQ(S_NOISE_u8Measure(&p, &max), c.average) << c.what;
    EXPECT_EQ(max, c.max) << c.what;
  }
}

}  // namespace
