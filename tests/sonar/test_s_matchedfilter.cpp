// Matched filter: the pulse length from frequency, cycles and stretching, the copy of short
// pulses, the template's level, the tail of the column and filtering in place.
#include "s_matchedfilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An impulse of 255 at sample 100 of 300: a box template of n taps spreads it over the n
// outputs that end at the impulse.
std::vector<U8> Impulse(U32 f, U8 cycles, U8 stretch)
{
  std::vector<U8> in(300, 0), out(300, 0xEE);
  in[100] = 255;
  S_MATCHEDFILTER_vFilter(in.data(), out.data(), (U32)out.size(), f, cycles, stretch);
  return out;
}

U32 Spread(const std::vector<U8>& v)
{
  U32 n = 0;
  for (U8 x : v) n += x != 0;
  return n;
}

}  // namespace

TEST(MatchedFilter, PulseLengthSetsTheTemplate)
{
  struct Case {
    U32 hz;
    U8 cycles, stretch;
    U32 spread;  // outputs the impulse reaches
    U8 level, farLevel;  // at the impulse, and at the earliest output it reaches
  } cases[] = {
      {200000, 16, 1, 1, 255, 255},  // 0.55 samples: a copy
      {50000, 20, 4, 1, 255, 255},   // 1.46 rounds to 1: a copy
      {0, 20, 4, 1, 255, 255},       // no frequency: a copy
      {50000, 40, 4, 2, 127, 127},   // 2.4 rounds to 2: weights 64
      {50000, 50, 5, 3, 85, 83},     // 3.50 rounds to 3: weights 43, 43, 42
      {50000, 60, 5, 4, 63, 63},     // 4.1: weights 32
      {10000, 255, 255, 64, 3, 3},   // far beyond 127 samples: 64 taps of 2
  };
  for (const Case& c : cases) {
    std::vector<U8> out = Impulse(c.hz, c.cycles, c.stretch);
    EXPECT_EQ(Spread(out), c.spread) << c.hz << " Hz, " << int(c.cycles) << " cycles";
    EXPECT_EQ(out[100], c.level);
    EXPECT_EQ(out[100 - (c.spread - 1)], c.farLevel);
  }
}

TEST(MatchedFilter, FlatColumnKeepsItsLevelUntilTheTail)
{
  std::vector<U8> in(200, 200), out(200);
  S_MATCHEDFILTER_vFilter(in.data(), out.data(), 200, 50000, 60, 5);  // 4 taps of 32
  for (U32 i = 0; i <= 196; i++) ASSERT_EQ(out[i], 200) << i;
  EXPECT_EQ(out[197], 150);  // three samples left
  EXPECT_EQ(out[199], 50);   // the last sample alone
  // in place gives the same column
  S_MATCHEDFILTER_vFilter(in.data(), in.data(), 200, 50000, 60, 5);
  EXPECT_EQ(in, out);
}
