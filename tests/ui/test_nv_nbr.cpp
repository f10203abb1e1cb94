// Chart metres and degrees: positions round-trip within a metre, and points beyond the
// projection fail, leaving 0 for both degrees.
#include <gtest/gtest.h>

#include <math.h>

#include <utility>

#include "nv_nbr.h"

TEST(ChartMetres, PositionsRoundTripAndPointsBeyondTheProjectionGiveZero)
{
  for (auto [lat, lon] : {std::pair{0.0, 0.0}, {45.5, -122.7}, {-33.9, 151.2}, {79.9, 179.9}}) {
    POINT m = {0, 0};
    ASSERT_EQ(nv_DegrToMeter(lat, lon, &m), 0) << lat << "," << lon;
    double lat2 = -1, lon2 = -1;
    ASSERT_EQ(nv_MeterToDegr(m, &lat2, &lon2), 0);
    EXPECT_NEAR(lat2, lat, 1e-5);
    EXPECT_NEAR(lon2, lon, 1e-5);
  }
  POINT far = {0, 0};
  EXPECT_NE(nv_DegrToMeter(85.0, 0.0, &far), 0);
  EXPECT_EQ(far.y, 0) << "a failed conversion leaves the point";
  double lat = -1, lon = -1;
  EXPECT_NE(nv_MeterToDegr(POINT{0, 20000000}, &lat, &lon), 0);  // about 87 degrees north
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
  EXPECT_NE(nv_MeterToDegr(POINT{21000000, 0}, &lat, &lon), 0);  // past 180 degrees east
  EXPECT_EQ(lon, 0);
}

// Bearings take the short way, across the date line too; distances are minutes of latitude
// along the bearing, along the parallel when it runs east or west, and fail off the chart.
TEST(ChartMetres, RhumbBearingsAndDistances)
{
  struct Case {
    POINT from, to;
    double bearing;
  } cases[] = {
      {{0, 0}, {0, 1000}, 0.0},
      {{0, 0}, {1000, 0}, 90.0},
      {{0, 0}, {0, -1000}, 180.0},
      {{0, 0}, {0, 0}, 0.0},
      {{20000000, 0}, {-20000000, 0}, 90.0},  // 76,600 m east across the date line
      {{-20000000, 0}, {20000000, 0}, 270.0},
  };
  for (const Case& c : cases) {
    double b = -1;
    ASSERT_EQ(nv_RouteAngle(&c.from, &c.to, &b), 0);
    EXPECT_NEAR(b, c.bearing, 1e-9) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
  double nm = -1;
  const POSITION a{10.0, 20.0}, north{11.0, 20.0}, east{10.0, 21.0}, pole{85.0, 20.0};
  ASSERT_EQ(nv_CalcDistance(&a, &north, 0.0, &nm), 0);
  EXPECT_NEAR(nm, 60.0, 1e-9);
  ASSERT_EQ(nv_CalcDistance(&a, &east, 90.0, &nm), 0);
  EXPECT_NEAR(nm, 60.0 * cos(10.0 * M_PI / 180.0), 1e-9);
  EXPECT_NE(nv_CalcDistance(&a, &pole, 0.0, &nm), 0);
  EXPECT_EQ(nm, 0.0);
  EXPECT_NE(nv_CalcDistance(&a, &north, 361.0, &nm), 0);
}
