// Chart metres and degrees: positions round-trip within a metre, and points beyond the
// projection fail, leaving 0 for both degrees.
#include <gtest/gtest.h>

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
