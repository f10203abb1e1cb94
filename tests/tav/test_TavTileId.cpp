// Tile ids: wrapping, steps, order, hash, text, ancestry, distances and transforms.
#include "TavTileId.h"

#include "TavException.h"
#include "TavTileRange.h"
#include "tav_chart_fixture.h"

#include <gtest/gtest.h>

using namespace TavLib;
using TavTest::ExpectThrow;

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

TEST(TavTileId, StepsTable)
{
  struct Case {
    const char* what;
    TavTileId got, want;
  } cases[] = {
      {"Parent (-1, 3, 2)", TavTileId(-1, 3, 2).Parent(), TavTileId(1, 1, 1)},
      {"Child 3 of (1, 2, 3)", TavTileId(1, 2, 3).Child(TavQuandrant_BottomRight), TavTileId(3, 5, 4)},
      {"GetRoot (-3, 1, 2)", TavTileId(-3, 1, 2).GetRoot(), TavTileId(-1, 0, 0)},
      {"GetRoot (5, 3, 3)", TavTileId(5, 3, 3).GetRoot(), TavTileId::Root()},
      {"RelativeTileId 1 of (5, 3, 3)", *TavTileId(5, 3, 3).RelativeTileId(1), TavTileId(1, 3, 2)},
      {"Root (1)", TavTileId::Root(1), TavTileId(1, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.ToString(), c.want.ToString()) << c.what;  // stored columns, not only wrapped ones
  }
  const TavTileId parentOfRoot = TavTileId::Root().Parent();
  EXPECT_TRUE(parentOfRoot.Equals(0, 0, -1, false));
  EXPECT_EQ(TavTileId(-3, 1, 2).GetRoot().GetX(false), -1);
  EXPECT_EQ(TavTileId(5, 3, 3).GetRootQuadrant(), 1);
  ExpectThrow<TavException>([] { TavTileId::Root().GetRootQuadrant(); }, "Cannot find quadrant of root tile");
  ExpectThrow<TavException>([] { TavTileId(5, 3, 3).RelativeTileId(4); }, "Invalid level adjustment");
  ExpectThrow<TavNotImplementedException>([] { TavTileId::Root().GeographicalCoverage(); }, "Not implemented yet!");
}

TEST(TavTileId, TextsHashAndEquality)
{
  const TavTileId west(-1, 0, 1);
  EXPECT_EQ(west.ToString(), "(-1, 0) [1]");
  EXPECT_EQ(west.ToStringNormalized(), "(1, 0) [1]");
  EXPECT_EQ(qHash(west), size_t((0 << 16) ^ (1 << 8) ^ 1));
  EXPECT_EQ(qHash(TavTileId(3, 5, 4)), size_t((5 << 16) ^ (3 << 8) ^ 4));
  EXPECT_TRUE(west.Equals(1, 0, 1, true));
  EXPECT_FALSE(west.Equals(1, 0, 1, false));
  EXPECT_TRUE(west.Equals(-1, 0, 1, false));
  QSet<TavTileId> set{west, TavTileId(1, 0, 1), TavTileId(1, 0, 2)};
  EXPECT_EQ(set.size(), 2);
}

TEST(TavTileId, QuadrantsOfPointsAndDescendants)
{
  struct Case {
    TavTileId tile;
    double x, y;
    int quadrant;
  } points[] = {{TavTileId::Root(), 0.5, 0.5, 0},       {TavTileId::Root(), 0.5000001, 0.7, 3},
                {TavTileId::Root(), 0.7, 0.2, 1},       {TavTileId::Root(), 0.2, 0.7, 2},
                {TavTileId(1, 0, 1), 0.75, 0.25, 0},    {TavTileId(1, 0, 1), 0.8, 0.3, 3}};
  for (const Case& c : points) {
    EXPECT_EQ(c.tile.GetQuadrant(TavTilePointF{c.x, c.y}), c.quadrant) << c.tile.ToString().toStdString() << " " << c.x << "," << c.y;
  }
  EXPECT_EQ(TavTileId::Root().GetQuadrant(TavTileId(5, 3, 3)), 1);
  EXPECT_EQ(TavTileId(1, 0, 1).GetQuadrant(TavTileId(5, 3, 3)), 2);
  EXPECT_EQ(TavTileId(-1, 0, 0).GetQuadrant(TavTileId(-1, 3, 2)), 3) << "wrapped column 3 at level 2";
  EXPECT_EQ(TavTileId(-1, 0, 0).GetQuadrant(TavTileId(-3, 1, 2)), 0) << "wrapped column 1 at level 2";
}

TEST(TavTileId, ExtentsAndMercatorMetres)
{
  const TavMMPointF corner = TavTileId::Root().LocationToMM(TavTilePointF{0, 0});
  EXPECT_DOUBLE_EQ(corner.x, -20037508.342789244);  // EPSG:3857 false origin (IOGP 7-2)
  EXPECT_DOUBLE_EQ(corner.y, 20037508.342789244);
  const TavMMPointF centre = TavTileId::Root().LocationToMM(TavTilePointF{0.5, 0.5});
  EXPECT_DOUBLE_EQ(centre.x, 0.0);
  EXPECT_DOUBLE_EQ(centre.y, 0.0);
  const TavMMPointF east = TavTileId(1, 1, 1).LocationToMM(TavTilePointF{1, 1});
  EXPECT_DOUBLE_EQ(east.x, 20037508.342789244);
  EXPECT_DOUBLE_EQ(east.y, -20037508.342789244);
  EXPECT_EQ(TavTileId(1, 0, 1).TopLeft(), QPointF(0.5, 0));
  EXPECT_EQ(TavTileId(1, 0, 1).BottomRight(), QPointF(1, 0.5));
  EXPECT_TRUE(TavTileId::Root().Contains(1.0, 1.0));
  EXPECT_FALSE(TavTileId::Root().Contains(QPointF(1.0000001, 0.5)));
  EXPECT_TRUE(TavTileId(-1, 0, 0).Contains(TavTilePointF{-0.5, 0.5})) << "the west copy keeps its column";
  EXPECT_FALSE(TavTileId::isPointOnSubTile(0.0, 0.5));
  EXPECT_TRUE(TavTileId::isPointOnSubTile(TavTilePointF{0.1, 0.9}));
  EXPECT_EQ(TavTileId(1, 0, 1).ToRoot(QPointF(128, 256)), QPointF(0.75, 0.5));
  EXPECT_EQ(TavTileId(-1, 0, 1).ToTile(QPointF(0.75, 0.5)), QPointF(128, 256)) << "from the wrapped world";
  EXPECT_DOUBLE_EQ(TavTileId(0, 0, 1).DistanceSqr(QPointF(1, 1)), 0.5);
  EXPECT_DOUBLE_EQ(TavTileId::RootDistanceSqr(QPointF(0.1, 0.2), QPointF(0.4, 0.6)),
                   double(0.4f - 0.1f) * double(0.4f - 0.1f) + double(0.6f - 0.2f) * double(0.6f - 0.2f));
}

TEST(TavTileId, TransformsFromWorldCopies)
{
  const QTransform t = TavTileId::Root().GetTransform(TavTileId(1, 0, 1), 256);
  EXPECT_EQ(t.dx(), -256);
  EXPECT_EQ(t.dy(), 0);
  EXPECT_EQ(t.m11(), 2);
  EXPECT_EQ(TavTileId::Root().GetTransform(TavTileId(1, 0, 1)).map(QPointF(0.5, 0)), QPointF(0, 0));
  // the west copy's root onto its own child maps as the world's root onto (0, 0, 1)
  const QTransform west = TavTileId(-1, 0, 0).GetTransform(TavTileId(-2, 0, 1));
  EXPECT_EQ(west, TavTileId::Root().GetTransform(TavTileId(0, 0, 1)));
  EXPECT_TRUE(TavTileId(-1, 0, 1).GetTransform(TavTileId(1, 0, 1)).isIdentity()) << "the same tile";
}

TEST(TavTileId, OrderingTable)
{
  struct Case {
    TavTileId a, b;
    bool less;
  } cases[] = {{TavTileId(3, 3, 1), TavTileId(0, 0, 2), true}, {TavTileId(0, 0, 2), TavTileId(3, 3, 1), false},
               {TavTileId(0, 1, 1), TavTileId(1, 0, 1), true}, {TavTileId(1, 0, 1), TavTileId(0, 1, 1), false},
               {TavTileId(-1, 0, 1), TavTileId(1, 0, 1), false}, {TavTileId(1, 0, 1), TavTileId(-1, 0, 1), false},
               {TavTileId(0, 0, 1), TavTileId(-1, 0, 1), true}, {TavTileId(), TavTileId::Root(), true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.a < c.b, c.less) << c.a.ToString().toStdString() << " < " << c.b.ToString().toStdString();
  }
}

namespace {

class Range : public TavTileRange {
 public:
  using TavTileRange::TavTileRange;
  bool DateLineCrossEtoW() const override { return false; }
  bool DateLineCrossWtoE() const override { return false; }
  QPointF CenterRoot() override { return {}; }
};

}  // namespace

TEST(TavTileRange, WalksRowByRowAndFiltersCoarserTiles)
{
  Range range(2, 5, 3, 6, 4);
  std::vector<TavTileId> walked;
  for (TavTileId t = range.First(); t.GetLevel() >= 0 && walked.size() < 10; t = range.Next(t)) walked.push_back(t);
  const std::vector<TavTileId> want = {TavTileId(2, 5, 4), TavTileId(3, 5, 4), TavTileId(2, 6, 4), TavTileId(3, 6, 4)};
  EXPECT_EQ(walked, want);
  EXPECT_EQ(range.Next(range.Last()).GetLevel(), -1);
  EXPECT_EQ(range.MaxLevel(), 4);
  EXPECT_TRUE(range.Includes(TavTileId(1, 2, 3)));
  EXPECT_TRUE(range.Includes(TavTileId(0, 0, 0)));
  EXPECT_FALSE(range.Includes(TavTileId(0, 2, 3)));
  EXPECT_FALSE(range.Includes(TavTileId(4, 10, 5)));
  EXPECT_FALSE(range.Includes(TavTileId(4, 5, 4)));
  EXPECT_EQ(range.MinRootX(), 0);
  EXPECT_EQ(range.MaxRootX(), 1);
  Range west(-3, 0, 1, 0, 2);
  EXPECT_EQ(west.MinRootX(), -1);
  EXPECT_EQ(west.MaxRootX(), 1);
  Range east(2, 0, 5, 0, 2);
  EXPECT_EQ(east.MaxRootX(), 2);
}
