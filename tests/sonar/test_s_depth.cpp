// Automatic depth range: the standard-range tables and the ice-fishing rule.
#include <gtest/gtest.h>

#include "s_depth.h"

namespace {

struct Case {
  U16 depth;
  UNIT_TYPE units;
  BOOLEAN ice;
  U16 range;
};

TEST(DepthRange, TablesAndIceMode)
{
  const Case cases[] = {
      {16, U_FEET, FALSE, 20},     {17, U_FEET, FALSE, 30},  // 17 / 0.85 is 20.0: strictly deeper
      {0, U_FEET, FALSE, 6},       {4, U_FEET, FALSE, 6},     {4000, U_FEET, FALSE, 3500},
      {2975, U_FEET, FALSE, 3500}, {0, U_FEET, TRUE, 6},      // x = 0 takes the table even in ice mode
      {1, U_METRES, FALSE, 2},     {9, U_METRES, FALSE, 12},  {900, U_METRES, FALSE, 1000},
      {3, U_METRES, TRUE, 4},      {10, U_METRES, TRUE, 11},  {1, U_FATHOMS, FALSE, 2},
      {20, U_FATHOMS, FALSE, 25},  {600, U_FATHOMS, FALSE, 550}, {10, U_MPH, FALSE, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " in unit " << c.units << (c.ice ? " ice" : ""));
    S_DEPTH_vSetIceMode(c.ice);
    EXPECT_EQ(S_DEPTH_u16SelectDepthRange(c.depth, c.units), c.range);
  }
  S_DEPTH_vSetIceMode(FALSE);
}

}  // namespace
