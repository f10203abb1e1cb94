/*
 * Checks position shifts between WGS 84 and other map datums, from a full bypass to real shifts of
 * hundreds of metres. Datums with a row in the shift table are moved by the Molodensky formula,
 * which the tests also call directly through datum_Molodensky. Positions passed to the two
 * conversion functions are in degrees; the direct call takes radians.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "u_datum.h"

namespace {

TEST(UDatum, Wgs84AndUnshiftedDatumsPassThroughUntouched)
{
  for (DATUM_PLANE dp : {DATUM_WGS_84, DATUM_Ghana, DATUM_Montjong_Lowe, DATUM_Sierra_Leone_1960}) {
    double lat = 0, lon = 0;
    // The two directions order their arguments differently: here the datum comes last, in
    // Datum_2_WGS84 it comes first.
    WGS84_2_Datum(12.5, 190.0, &lat, &lon, dp);
    EXPECT_EQ(lat, 12.5);
    EXPECT_EQ(lon, 190.0);  // not even normalised
    Datum_2_WGS84(dp, -33.25, 200.0, &lat, &lon);
    EXPECT_EQ(lat, -33.25);
    EXPECT_EQ(lon, 200.0);
  }
}

TEST(UDatum, DatumsWithoutARowShiftByZeroAndNormaliseTheLongitude)
{
  // Longitudes are brought into the range above -180 up to and including 180, so 190 becomes -170
  // and -180 becomes 180. The casts 200 and -1 show that numbers outside the table are accepted
  // and shift by zero.
  const struct { DATUM_PLANE dp; double lon, want; } cases[] = {
      {DATUM_Custom_Datum, 10.0, 10.0}, {DATUM_WGS_72, 190.0, -170.0},
      {DATUM_Zanderij, -180.0, 180.0}, {NO_MORE_DATUMS, 180.0, 180.0},
      {(DATUM_PLANE)200, 45.0, 45.0},   {(DATUM_PLANE)-1, -190.0, 170.0},
  };
  for (const auto& c : cases) {
    double lat = 0, lon = 0;
    WGS84_2_Datum(40.0, c.lon, &lat, &lon, c.dp);
    EXPECT_NEAR(lat, 40.0, 1e-12) << c.dp;
    EXPECT_NEAR(lon, c.want, 1e-12) << c.dp;
  }
}

TEST(UDatum, NorthAmerican1927ShiftAndRoundTrip)
{
  double lat = 0, lon = 0;
  Datum_2_WGS84(DATUM_North_American_1927_Mean, 40.0, -100.0, &lat, &lon);
  // The latitude moves by about 1 m and the longitude by about 36 m; the tolerance of 5e-8 degree
  // is roughly 6 mm.
  EXPECT_NEAR(lat, 40.0000095, 5e-8);
  EXPECT_NEAR(lon, -100.0004176, 5e-8);
  double backLat = 0, backLon = 0;
  WGS84_2_Datum(lat, lon, &backLat, &backLon, DATUM_North_American_1927_Mean);
  // a few millimetres: 1e-7 degree is about 11 mm
  EXPECT_NEAR(backLat, 40.0, 1e-7);
  EXPECT_NEAR(backLon, -100.0, 1e-7);
}

TEST(UDatum, ShiftsOfOtherTableRowsAreOfTheRightSize)
{
  // Ordnance Survey 1936 near London is about 100 m from WGS 84; Tokyo about 400-500 m.
  const struct { DATUM_PLANE dp; double lat, lon, minM, maxM; } cases[] = {
      {DATUM_Ordnance_Survey_of_Great_Britain_36, 51.5, -0.1, 80, 140},
      {DATUM_Tokyo_Mean, 35.7, 139.7, 350, 550},
      {DATUM_European_1950_mean, 48.0, 10.0, 80, 200},
  };
  for (const auto& c : cases) {
    double lat = 0, lon = 0;
    Datum_2_WGS84(c.dp, c.lat, c.lon, &lat, &lon);
    const double dn = (lat - c.lat) * 111320.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 51.5 degrees, 0.001 degree
    // is about 69 m instead of 111 m.
    const double de = (lon - c.lon) * 111320.0 * cos(c.lat * M_PI / 180.0);
    const double dist = std::hypot(dn, de);
    EXPECT_GT(dist, c.minM) << c.dp;
    EXPECT_LT(dist, c.maxM) << c.dp;
  }
}

TEST(UDatum, MolodenskyHeightChange)
{
  // North American 1983 differs only by a tiny flattening: shifts are sub-millimetre.
  DATUM_INFO info = {{0.0, -0.00000016, 0.0, 0.0, 0.0}};
  GEODETIC_POSITION pos = {0.7, -1.7, 0.0};
  POSITION_DELTAS d;
  datum_Molodensky(&info, &pos, &d);
  EXPECT_LT(std::fabs(d.dh), 0.001);
  // d_phi is in radians, so multiplying by an earth radius of about 6.4e6 m gives metres on the
  // ground.
  EXPECT_LT(std::fabs(d.d_phi) * 6.4e6, 0.001);
  EXPECT_EQ(d.d_lambda, 0.0);
}

TEST(UDatum, NaNComesBackAsNaN)
{
  double lat = 0, lon = 0;
  // A datum with a real shift is used so that the NaN goes through the calculation; the outputs
  // start at 0, so they must be written.
  WGS84_2_Datum(NAN, NAN, &lat, &lon, DATUM_Tokyo_Mean);
  EXPECT_TRUE(std::isnan(lat));
  EXPECT_TRUE(std::isnan(lon));
}

}  // namespace
