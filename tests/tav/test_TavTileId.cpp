// Tile ids: wrapping, steps, order, hash, text, ancestry, distances and transforms.
#include "TavTileId.h"

#include "TavException.h"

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

TEST(TavTileId, AncestryRootQuadrantsAndRelativeIds)
{
  EXPECT_EQ(TavTileId(3, 1, 2).GetRootQuadrant(), 1);
  EXPECT_EQ(TavTileId(1, 3, 2).GetRootQuadrant(), 2);
  EXPECT_EQ(TavTileId(7, 7, 3).GetRootQuadrant(), 3);
  EXPECT_EQ(*TavTileId(7, 5, 3).RelativeTileId(1), TavTileId(3, 1, 2));
  EXPECT_EQ(*TavTileId(7, 5, 3).RelativeTileId(3), TavTileId::Root());
  try {
    TavTileId::Root().GetRootQuadrant();
    ADD_FAILURE() << "no exception";
  } catch (const TavException& e) {
    EXPECT_STREQ(e.what(), "Cannot find quadrant of root tile");
  }
  try {
    TavTileId(1, 1, 1).RelativeTileId(2);
    ADD_FAILURE() << "no exception";
  } catch (const TavException& e) {
    EXPECT_STREQ(e.what(), "Invalid level adjustment");
  }
  EXPECT_TRUE(TavTileId(1, 0, 1).isChild(TavTileId(1, 0, 1)));
  EXPECT_TRUE(TavTileId(1, 0, 1).isChild(TavTileId(7, 2, 3)));
  EXPECT_TRUE(TavTileId(1, 0, 1).isChild(TavTileId(-1, 2, 3))) << "the west copy wraps to column 7";
  EXPECT_FALSE(TavTileId(1, 0, 1).isChild(TavTileId(3, 2, 3)));
  EXPECT_FALSE(TavTileId(7, 2, 3).isChild(TavTileId(1, 0, 1))) << "a coarser tile is never a child";
}

TEST(TavTileId, DistancesAndTransformsIntoTilesInside)
{
  const TavTileId tile(1, 0, 1);  // x 0.5 .. 1, y 0 .. 0.5
  EXPECT_DOUBLE_EQ(tile.DistanceSqr(QPointF(0.75, 0.25)), 0.0);
  EXPECT_DOUBLE_EQ(tile.DistanceSqr(QPointF(0.25, 0.25)), 0.0625);
  EXPECT_DOUBLE_EQ(tile.DistanceSqr(QPointF(0.25, 0.75)), 0.125);
  const QTransform t = TavTileId::Root().GetTransform(TavTileId(1, 0, 1));
  EXPECT_EQ(t.map(QPointF(0.75, 0.25)), QPointF(0.5, 0.5));
  const QTransform pixels = TavTileId::Root().GetTransform(TavTileId(3, 1, 2), 256);
  EXPECT_EQ(pixels.map(QPointF(192, 80)), QPointF(0, 64));
  EXPECT_TRUE(tile.GetTransform(tile).isIdentity());
  EXPECT_TRUE(tile.GetTransform(TavTileId::Root()).isIdentity());
  EXPECT_TRUE(tile.GetTransform(TavTileId(0, 0, 2)).isIdentity()) << "outside the tile";
}
