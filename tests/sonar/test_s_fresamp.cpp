// Column resampling: stretch, shrink and copy against worked columns, the extent of the data,
// and the range helpers.
#include "s_fresamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<U8> Ramp(U32 n, U8 first, U8 step)
{
  std::vector<U8> v(n);
  for (U32 i = 0; i < n; i++) v[i] = (U8)(first + i * step);
  return v;
}

// The column is resampled from a buffer that holds exactly the input: the sanitizer sees any
// read past it.
std::vector<U8> Resample(const std::vector<U8>& in, U32 extent, U32 outLength)
{
  std::vector<U8> out(outLength, 0xEE);
  S_FRESAMPLE_vFastResample(in.data(), (U32)in.size(), extent, out.data(), outLength);
  return out;
}

}  // namespace

TEST(Resample, WorkedColumns)
{
  const std::vector<U8> stretched = {10, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61, 65, 69, 73, 77};
  struct Case {
    const char* name;
    std::vector<U8> in;
    U32 extent, outLength;
    std::vector<U8> expected;
  } cases[] = {
      // the last two pixels lie between the last sample and the one after the input, which
      // is taken to repeat the last
      {"stretch 8 to 20", Ramp(8, 10, 10), 8, 20, {}},
      {"stretch, extent 5", Ramp(8, 10, 10), 5, 20, {}},
      {"shrink 40 to 7", Ramp(40, 0, 5), 40, 7, {12, 42, 72, 100, 127, 157, 185}},
      {"equal, extent 5 of 8", Ramp(8, 1, 1), 5, 8, {1, 2, 3, 4, 5, 0, 0, 0}},
      {"equal, extent beyond", Ramp(4, 1, 1), 9, 4, {1, 2, 3, 4}},
      // bins 0-5, 6-11, then the extent ends the third bin at sample 14
      {"shrink stops at the extent", Ramp(40, 0, 5), 15, 7, {12, 42, 65, 0, 0, 0, 0}},
      {"stretch, no data", Ramp(8, 10, 10), 0, 5, {0, 0, 0, 0, 0}},
      {"shrink, no data", Ramp(8, 10, 10), 0, 3, {0, 0, 0}},
      {"stretch, one sample", {200}, 1, 4, {200, 200, 200, 200}},
      {"shrink to one pixel", Ramp(10, 0, 10), 10, 1, {45}},
  };
  cases[0].expected = stretched;
  cases[0].expected.insert(cases[0].expected.end(), {80, 80});
  cases[1].expected.assign(stretched.begin(), stretched.begin() + 14);
  cases[1].expected.insert(cases[1].expected.end(), {50, 0, 0, 0, 0, 0});
  for (const Case& c : cases) EXPECT_EQ(Resample(c.in, c.extent, c.outLength), c.expected) << c.name;
}

TEST(Resample, LongPingIntoAShortWindowKeepsWideSums)
{
  // 89,000 samples of 255 into 100 pixels: 890 samples a bin, sums far beyond 16 bits
  std::vector<U8> in(89000, 255);
  std::vector<U8> out = Resample(in, (U32)in.size(), 100);
  for (U8 v : out) ASSERT_EQ(v, 255);
  // a window taller than the input stretches without reaching past it
  out = Resample(std::vector<U8>(300, 7), 300, 480);
  for (U8 v : out) ASSERT_EQ(v, 7);
}

TEST(Resample, RangeHelpers)
{
  const U8 v[] = {3, 9, 250, 4, 0};
  EXPECT_EQ(S_FRESAMPLE_u8FindMax(v, v + 4), 250);
  EXPECT_EQ(S_FRESAMPLE_u8FindMax(v + 3, v + 3), 4);
  EXPECT_EQ(S_FRESAMPLE_u8FindMax(v + 3, v + 1), 0);
  EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v, v + 4), 53);  // 266 / 5
  EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v + 2, v + 2), 250);
  EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v + 3, v + 1), 0);
}
