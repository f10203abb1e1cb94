// Point, grid and tile conversions, rectangle tests, cell grids and a tile's spare palette
// entries; values a card could hold that would divide by zero or overflow.
#include <string.h>

#include "TvmConvert.h"
#include "cl_fixture.h"

namespace {

IMAGETILE Tile(MNMXCORL cell, int w, int h)
{
  IMAGETILE t;
  memset(&t, 0, sizeof t);
  t.iTileWidth = w;
  t.iTileHeight = h;
  t.rcCell = cell;
  t.rcCell64 = {cell.xmn * 64, cell.ymn * 64, cell.xmx * 64, cell.ymx * 64};
  return t;
}

TEST(TvmConvert, TilePointsAndImagePoints)
{
  const MNMXCORL cell = {1000, 2000, 1500, 2400};
  S32 p[2];
  TilePointToWorldPoint(p, 0, 0, &cell);
  EXPECT_EQ(1000, p[0]);
  EXPECT_EQ(2400, p[1]);  // fractions counted from the cell's top: north-west
  TilePointToWorldPoint(p, 10000, 10000, &cell);
  EXPECT_EQ(1500, p[0]);
  EXPECT_EQ(2000, p[1]);
  TVMSetView(200, 100, 5000, 6000, 2.0);
  WorldPointToImagePoint(p, 5000, 6000);
  EXPECT_EQ(100, p[0]);
  EXPECT_EQ(50, p[1]);
  WorldPointToImagePoint(p, 5000, 6002);  // one MetersPerPixel north: one row up
  EXPECT_EQ(49, p[1]);
  double w[2];
  ScreenPointToWorldPoint(w, 101, 49);
  EXPECT_DOUBLE_EQ(5002, w[0]);
  EXPECT_DOUBLE_EQ(6002, w[1]);
  // tile pixels onto the picture, rounded half away from zero
  TVMSetView(100, 100, 1000, 1000, 1.0);
  IMAGETILE t = Tile({990, 1000, 1010, 1010}, 20, 10);
  TilePointToImagePoint2(p, 0, 0, &t);
  EXPECT_EQ(40, p[0]);
  EXPECT_EQ(50, p[1]);
  TVMSetView(0, 0, 1000, 1000, 4.0);  // centre pixel (0, 0)
  TilePointToImagePoint2(p, 0, 0, &t);  // -10 / 4 = -2.5
  EXPECT_EQ(-3, p[0]);
  t.rcCell = {1010, 1000, 1030, 1010};
  TilePointToImagePoint2(p, 0, 0, &t);  // 2.5
  EXPECT_EQ(3, p[0]);
  TilePointToWorldPoint64(p, 10, 5, &t);
  EXPECT_EQ((990 + 10) * 64, p[0]);
  EXPECT_EQ((1000 + 5) * 64, p[1]);
  WorldPoint64ToTilePoint(p, 1000 * 64, 1005 * 64, &t);
  EXPECT_EQ(10, p[0]);
  EXPECT_EQ(5, p[1]);
}

TEST(TvmConvert, NoDivisionByZeroAndNoOverflowWhateverTheCardHolds)
{
  S32 p[2] = {7, 7};
  TVMSetView(100, 100, 500000, 5000000, 0.0);
  EXPECT_EQ(0, WorldPointToImagePoint(p, 1, 1));
  MNMXCORL cell = {0, 0, 100, 100};
  EXPECT_EQ(0, TilePointToImagePoint(p, 1, 1, &cell));
  IMAGETILE flat = Tile({0, 0, 0, 0}, 0, 0);
  double w[2];
  EXPECT_EQ(0, TilePointToWorldPoint2(w, 1, 1, &flat));
  EXPECT_EQ(0, WorldPoint64ToTilePoint(p, 1, 1, &flat));
  EXPECT_EQ(0, WorldPointToTilePoint(p, 1, 1, &flat));
  EXPECT_EQ(7, p[0]);
  // a point 30 km from the centre at a coarse scale: the centimetre product needs 64 bits
  TVMSetView(1000, 1000, 500000, 5000000, 50.0);
  cell = {530000, 5000000, 531000, 5001000};
  ASSERT_EQ(1, TilePointToImagePoint(p, 0, 10000, &cell));
  EXPECT_EQ(500 + 30000 / 50, p[0]);
  EXPECT_EQ(500, p[1]);
  cell = {-2000000000, -2000000000, 2000000000, 2000000000};
  TilePointToWorldPoint(p, 10000, 0, &cell);
  EXPECT_EQ(2000000000, p[0]);
  EXPECT_EQ(2000000000, p[1]);
}

TEST(TvmConvert, RectanglesAndGrids)
{
  const MNMXCORL a = {0, 0, 10, 10}, b = {10, 10, 20, 20}, c = {11, 0, 20, 5};
  EXPECT_EQ(1, BoundsInBound(&a, &b, 1));  // touching edges overlap
  EXPECT_EQ(0, BoundsInBound(&c, &a, 1));
  EXPECT_EQ(0, BoundsInBound(&a, &b, 0));
  EXPECT_EQ(1, BoundsInBound(&a, &b, 2));
  EXPECT_EQ(1, PointInBound(10, 0, &a));
  MNMXCORL r = a;
  InflateMnMxL(&r, 5);
  EXPECT_EQ(-5, r.xmn);
  EXPECT_EQ(15, r.ymx);
  NumGrids = 1;
  GridDefs[0] = {3, 1000, 2000, 1400, 2300, 100, 100, 4, 3, 1.0};
  SetGridVals(0);
  S32 east[2] = {1000 + 4 * 100, 2050};
  EXPECT_EQ(-1, GridCellID(east));
  S32 in[2] = {1250, 2150};
  EXPECT_EQ(2 + 4 * 1, GridCellID(in));
  MNMXCORL cellRect;
  ASSERT_EQ(1, GetGridBounds(6, &cellRect));
  EXPECT_EQ(1200, cellRect.xmn);
  EXPECT_EQ(2100, cellRect.ymn);
  EXPECT_EQ(1300, cellRect.xmx);
  EXPECT_EQ(2200, cellRect.ymx);
  SetGridVals(5);  // a grid the card does not have
  EXPECT_EQ(0, nGridCol);
  EXPECT_EQ(0, GetGridBounds(6, &cellRect));
  EXPECT_EQ(-1, GridCellID(in));
  NumGrids = 0;
}

TEST(TvmConvert, SparePaletteEntries)
{
  std::vector<U8> pixels(64 * 64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (U8)(i % 10);
  IMAGETILE t = Tile({0, 0, 64, 64}, 64, 64);
  t.pPixels = pixels.data();
  EXPECT_EQ(12, GetLeastUsedPaletteEntry(&t));
  EXPECT_EQ(10, t.aiSpare[0]);
  EXPECT_EQ(11, t.aiSpare[1]);
  // every value used except 17 and 200, which are least frequent once 255 is used
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (U8)(i % 256);
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] == 17) pixels[i] = i < 1000 ? 255 : 17;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] == 200 && i > 3000) pixels[i] = 1;
  EXPECT_EQ(256, GetLeastUsedPaletteEntry(&t));
  EXPECT_EQ(200, t.aiSpare[0]);
  EXPECT_EQ(17, t.aiSpare[1]);
}

}  // namespace
