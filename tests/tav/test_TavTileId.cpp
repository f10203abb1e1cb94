// Tile ids as far as the view and the frame use them: wrapping, steps, order, hash and text.
#include "TavTileId.h"

#include <gtest/gtest.h>

using namespace TavLib;

TEST(TavTileId, ColumnsWrapAcrossTheDateLine)
{
  struct Case {
    int coord, level, wrapped;
  } cases[] = {{-1, 2, 3}, {-4, 2, 0}, {-5, 2, 3}, {4, 2, 0}, {7, 0, 0}, {-3, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TavTileId::normalizedCoord(c.coord, c.level), c.wrapped) << c.coord;
  EXPECT_EQ(TavTileId(-1, 0, 1), TavTileId(1, 0, 1));
  EXPECT_EQ(qHash(TavTileId(-1, 0, 1)), qHash(TavTileId(1, 0, 1)));
  EXPECT_NE(TavTileId(1, 0, 1), TavTileId(1, 0, 2));
  EXPECT_EQ(TavTileId(-1, 0, 1).ToString(), "(-1, 0) [1]");
  EXPECT_DOUBLE_EQ(TavTileId(-1, 0, 1).Left(), -0.5);  // edges keep the world copy
  EXPECT_DOUBLE_EQ(TavTileId(3, 1, 2).Bottom(), 0.5);
}

TEST(TavTileId, StepsAndOrder)
{
  EXPECT_EQ(TavTileId(1, 2, 3).Child(3), TavTileId(3, 5, 4));
  EXPECT_EQ(TavTileId(-1, 0, 0).Child(0).GetX(false), -2);
  EXPECT_EQ(TavTileId(-1, 3, 2).Parent(), TavTileId(1, 1, 1));
  EXPECT_EQ(TavTileId::Root().Parent().GetLevel(), -1);
  EXPECT_TRUE(TavTileId(5, 5, 1) < TavTileId(0, 0, 2));  // level first
  EXPECT_TRUE(TavTileId(0, 1, 1) < TavTileId(1, 0, 1));  // then x, then y
  EXPECT_FALSE(TavTileId(-1, 0, 1) < TavTileId(1, 0, 1));
  EXPECT_FALSE(TavTileId(1, 0, 1) < TavTileId(-1, 0, 1));
  EXPECT_EQ(TavTileId().GetLevel(), -1);
}
