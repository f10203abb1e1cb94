// Web Mercator against public references, date-line folding and the level choice.
#include "WebMercator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TavLib;

TEST(WebMercator, ProjectsTheIogpPseudoMercatorExample)
{
  // IOGP Guidance Note 7-2, Popular Visualisation Pseudo-Mercator: 24°22'54.433"N 100°20'W
  double lat = 24.0 + 22.0 / 60.0 + 54.433 / 3600.0;
  // West is negative. 100°20' is 100.3333 degrees, which at 111319.49 metres per degree gives the
  // expected -11169055.58.
  double lon = -(100.0 + 20.0 / 60.0);
  EXPECT_NEAR(WebMercator::LonToX(lon, true), -11169055.58, 0.01);
  EXPECT_NEAR(WebMercator::LatToY(lat), 2800000.00, 0.01);
  EXPECT_NEAR(WebMercator::YToLat(WebMercator::LatToY(lat)), lat, 1e-12);
  EXPECT_NEAR(WebMercator::XToLon(WebMercator::LonToX(lon, true)), lon, 1e-12);
}

TEST(WebMercator, TilePixelsFollowTheWmtsScaleSet)
{
  // OGC WMTS 1.0.0 Annex E, GoogleMapsCompatible: pixel size per level for 256-pixel tiles
  struct Case {
    int level;
    double metres;
    double tolerance;
  } cases[] = {{0, 156543.0339280410, 1e-9}, {1, 78271.5170, 1e-4}, {10, 152.8741, 1e-4}};
  for (const Case& c : cases) EXPECT_NEAR(WebMercator::TileMMPerPixel(c.level, 256), c.metres, c.tolerance) << c.level;
}

TEST(WebMercator, LondonLiesInTheKnownLevel10Tile)
{
  // Level 10 has 1024 tiles a side. The x fraction is 0.5 - 0.1278 / 360 = 0.499645, and times
  // 1024 that is 511.64, so the tile number is 511.
  double rootX = WebMercator::EastToRootTile(WebMercator::LonToX(-0.1278, true));
  double rootY = WebMercator::NorthToRootTile(WebMercator::LatToY(51.5074));
  EXPECT_EQ(static_cast<int>(std::floor(rootX * 1024)), 511);
  EXPECT_EQ(static_cast<int>(std::floor(rootY * 1024)), 340);
}

TEST(WebMercator, LongitudesFoldAcrossTheDateLine)
{
  EXPECT_DOUBLE_EQ(WebMercator::LonToX(180, true), WebMercator::halfEC);
  EXPECT_DOUBLE_EQ(WebMercator::LonToX(190, true), WebMercator::LonToX(-170, true));
  EXPECT_DOUBLE_EQ(WebMercator::LonToX(370, false), WebMercator::LonToX(10, false));
  // Without the flag, 370 still comes back to 10, but -190 stays beyond the west edge, at 190
  // degrees' worth of metres.
  EXPECT_DOUBLE_EQ(WebMercator::LonToX(-190, false), -190 * 111319.49079327357);
  // One metre is about 0.000009 degrees, so a point just past the east edge must come back just
  // inside the west edge, at about -179.999991.
  double justPast = WebMercator::XToLon(WebMercator::halfEC + 1.0);
  EXPECT_LT(justPast, -179.99999);
  EXPECT_GT(justPast, -180.0);
  double lat, lon;
  WebMercator::RootToLatLon(0.5, 0.5, lat, lon);
  EXPECT_DOUBLE_EQ(lat, 0.0);
  EXPECT_DOUBLE_EQ(lon, 0.0);
  WebMercator::RootToLatLon(1.25, 0.5, lat, lon);
  EXPECT_DOUBLE_EQ(lon, -90.0);
  EXPECT_DOUBLE_EQ(WebMercator::EastToRootTile(WebMercator::halfEC), 1.0);
  EXPECT_DOUBLE_EQ(WebMercator::NorthToRootTile(0), 0.5);
}

TEST(WebMercator, RootAndMercatorMetresRoundTrip)
{
  double x, y;
  WebMercator::RootToMM(0.75, 0.25, x, y);
  EXPECT_DOUBLE_EQ(x, WebMercator::ec / 4);
  // Root y grows southwards while metres grow northwards, so 0.25 gives (0.5 - 0.25) * ec, a
  // positive value.
  EXPECT_DOUBLE_EQ(y, WebMercator::ec / 4);
  EXPECT_DOUBLE_EQ(WebMercator::RootTileToEast(0.75), x);
  EXPECT_DOUBLE_EQ(WebMercator::RootTileToNorth(0.25), y);
  EXPECT_DOUBLE_EQ(WebMercator::RootTileToEast(0.75, true), x + WebMercator::ec);
  EXPECT_NEAR(WebMercator::MetersPerMercatorMeter(60), 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(WebMercator::RootScaleFactor(WebMercator::TileMMPerPixel(3, 256), 256), 8.0);
}

TEST(WebMercator, LevelIsTheDeepestWithTilesAtLeastTheMinimumSize)
{
  // Slightly finer than level 10's own pixel: a level 10 tile covers 256 / 0.99 = 258.6 pixels,
  // while one of level 11 would cover 129.3, below the minimum of 256.
  EXPECT_EQ(WebMercator::Level(WebMercator::ec / (256 * 1024.0) * 0.99, 256), 10);
  EXPECT_EQ(WebMercator::Level(WebMercator::ec / 256 * 4, 256), 0);  // coarser than the world
  // At a level's exact pixel size the answer must be that level, so rounding must not let it slip
  // to the one before.
  for (int size : {192, 256})
    for (int level = 0; level <= 30; ++level)
      EXPECT_EQ(WebMercator::Level(WebMercator::MercatorMetersPerPixel(level, size), size), level) << level;
}

TEST(WebMercator, LevelStopsAtThirtySoTileNumbersFitIn32Bits)
{
  // Level 30 has 2^30 tiles a side, which a signed 32-bit number holds; 2^31 would not fit. A zero
  // pixel size ends at the same cap, while NaN gives level 0.
  EXPECT_EQ(WebMercator::Level(1e-9, 192), 30);
  EXPECT_EQ(WebMercator::Level(0.0, 192), 30);
  EXPECT_EQ(WebMercator::Level(std::nan(""), 192), 0);
  EXPECT_DOUBLE_EQ(WebMercator::TileMMPerPixel(31, 256), WebMercator::TileMMPerPixel(30, 256));
}

TEST(WebMercator, ConstantsOfTheSphere)
{
  // EPSG:3857 on a sphere of radius a = 6378137 m: one turn and one degree of the equator.
  EXPECT_DOUBLE_EQ(WebMercator::ec, 2 * M_PI * 6378137.0);
  EXPECT_DOUBLE_EQ(WebMercator::ec, 40075016.68557849);
  EXPECT_DOUBLE_EQ(WebMercator::LonToX(1.0, false), 111319.49079327357);
  EXPECT_DOUBLE_EQ(WebMercator::LatToY(45.0), std::log(std::tan(M_PI / 4 + 45.0 * M_PI / 360)) * 6378137.0);
  double x = 0, y = 0;
  WebMercator::RootToMM(0.75, 0.25, x, y);
  EXPECT_DOUBLE_EQ(x, 0.25 * 40075016.68557849);
  EXPECT_DOUBLE_EQ(y, 0.25 * 40075016.68557849);
}
