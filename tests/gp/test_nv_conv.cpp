// Chart-metre navigation maths: conversions, route angles, mid-points, sexagesimal positions
// and the angle functions, with the library's own constants.
#include <gtest/gtest.h>

#include <math.h>

#include "gp_navig.h"
#include "nv_fixture.h"

namespace {

// Runs the navigation functions over small tables of inputs and expected results. ToMM turns
// degrees into the whole-metre points that the later tests feed back to the inverse, route-angle,
// mid-point and sexagesimal functions. Outputs often start at a value no correct answer has, so a
// stored zero can be told from an output left alone. The edges are tried from both sides, since
// the degree and metre limits do not meet: a latitude of 80 converts to metres that the inverse
// refuses.
TEST(ChartMetres, DegreesToMetresWithTheLibraryConstants)
{
  struct Case {
    double lat, lon;
    S32 x, y;
  } cases[] = {
      {0, 0, 0, 0},
      {80, 180, 20038297, 15496980},  // 80 degrees converts, but does not convert back
      {-80, -180, -20038297, -15496980},
      {0, 1, 111324, 0},
  };
  for (const Case& c : cases) {
    const POINT p = ToMM(c.lat, c.lon);
    EXPECT_EQ(c.x, p.x) << c.lat << "," << c.lon;
    EXPECT_EQ(c.y, p.y) << c.lat << "," << c.lon;
  }
  // Half a metre rounds to the even metre: 0.5 / 111323.87... degrees of longitude.
  for (double m : {0.5, 1.5, 2.5, -2.5}) {
    // The quotient is rounded, so multiplying it back may miss m by a last bit. The loop steps to
    // neighbouring doubles until the product is exactly m; without that the case would test an
    // ordinary value beside the half.
    double lon = m / 111323.8715697006;
    for (int i = 0; i < 64 && lon * 111323.8715697006 != m; i++)
      lon = nextafter(lon, lon * 111323.8715697006 < m ? INFINITY : -INFINITY);
    ASSERT_EQ(m, lon * 111323.8715697006) << "a longitude of exactly half a metre";
    // In the default rounding mode nearbyint gives 0, 2, 2 and -2 for the four values. Adding a
    // half and cutting off would give 1 for 0.5 and 3 for 2.5.
    EXPECT_EQ(nearbyint(m), ToMM(0, lon).x) << m;
  }
}

TEST(ChartMetres, MetresToDegreesAndBack)
{
  for (double lat : {-79.85, -45.0, -0.001, 0.0, 10.5, 45.5, 79.85})
    for (double lon : {-179.99, -122.7, 0.0, 9.0, 151.2, 180.0}) {
      const POINT p = ToMM(lat, lon);
      POSITION back{};
      ASSERT_EQ(GP_SUCCESS, nv_MeterToDegr(&p, &back));
      // Rounding to whole metres moves a coordinate by up to half a metre, at most about 0.0000045
      // degrees, so 1e-5 leaves room for that loss and little else.
      EXPECT_NEAR(lat, back.lat, 1e-5);
      EXPECT_NEAR(lon, back.lon, 1e-5);
    }
}

TEST(ChartMetres, RangeChecksSetTheOutputsTheyName)
{
  POINT p{7, 7};
  POSITION far{80.0001, 10};
  EXPECT_EQ(NV_LAT_RANGE, nv_DegrToMeter(&far, &p));
  EXPECT_EQ(0, p.y);
  EXPECT_EQ(7, p.x) << "x is left as it was";
  p = POINT{7, 7};
  far = POSITION{10, 180.5};
  EXPECT_EQ(NV_LON_RANGE, nv_DegrToMeter(&far, &p));
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(ToMM(10, 0).y, p.y) << "y is stored before the longitude is checked";

  POSITION d{5, 5};
  // The y here is what 80 degrees converts to, already too far north for the inverse; the x is one
  // metre past the last one accepted.
  const POINT north{0, 15496980}, east{20038301, 100};
  EXPECT_EQ(NV_LAT_RANGE, nv_MeterToDegr(&north, &d));
  EXPECT_EQ(0, d.lat);
  EXPECT_EQ(5, d.lon) << "lon is left as it was";
  d = POSITION{5, 5};
  EXPECT_EQ(NV_LON_RANGE, nv_MeterToDegr(&east, &d));
  EXPECT_EQ(0, d.lon);
  EXPECT_NE(0, d.lat) << "lat keeps its value";
  // 20038300 / 111323.87 is about 180.00003 degrees, so without the clamp the result would itself
  // be out of range as a longitude.
  const POINT edge{20038300, 15433198};
  EXPECT_EQ(GP_SUCCESS, nv_MeterToDegr(&edge, &d));
  EXPECT_DOUBLE_EQ(180.0, d.lon) << "clamped";
}

TEST(RouteAngle, CompassPointsSamePointAndTheDateLine)
{
  // The date-line rows show the wrap. From x = 20000000 to -20000000 the plain difference is
  // -40000000; adding the world width 40076600 leaves 76600 eastwards, so the bearing is 90 and
  // not 270.
  struct Case {
    POINT from, to;
    double bearing;
    ERRORCODE code;
  } cases[] = {
      {{100, 100}, {100, 100}, 0, NV_SAME_POINT},
      {{0, 0}, {0, 1000}, 0, GP_SUCCESS},  // never 360
      {{0, 0}, {1000, 0}, 90, GP_SUCCESS},
      {{0, 0}, {0, -1000}, 180, GP_SUCCESS},
      {{0, 0}, {-1000, 0}, 270, GP_SUCCESS},
      {{0, 0}, {1000, 1000}, 45, GP_SUCCESS},
      {{0, 0}, {-1000, 1000}, 315, GP_SUCCESS},
      {{20000000, 5000}, {-20000000, 5000}, 90, GP_SUCCESS},  // the short way east
      {{-20000000, 0}, {20000000, -76600}, 225, GP_SUCCESS},  // and west, south
      {{0, 15433199}, {0, 0}, 180, GP_SUCCESS},               // the route limit is one more
      {{0, 15433200}, {0, 0}, 0, NV_POINT_RANGE},
      {{0, 0}, {20038301, 0}, 0, NV_POINT_RANGE},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that the refused cases store a bearing of 0 as well as returning their
    // code.
    double b = -1;
    EXPECT_EQ(c.code, nv_RouteAngle(&c.from, &c.to, &b)) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(c.bearing, b, 1e-6) << c.to.x << "," << c.to.y;
  }
  double b = -1;
  const POSITION a{10, 10}, north{11, 10}, pole{85, 10};
  EXPECT_EQ(GP_SUCCESS, nv_GeoRouteAngle(&a, &north, &b));
  EXPECT_NEAR(0, b, 1e-9);
  EXPECT_EQ(NV_LAT_RANGE, nv_GeoRouteAngle(&a, &pole, &b));
  EXPECT_EQ(0, b);
}

TEST(MidPoints, AcrossTheDateLineAndInMetres)
{
  // Longitudes more than 180 apart meet on the far side: 170 and -170 average to 0, but the middle
  // is 180. The sign expected there is plus, whichever end comes first.
  struct Case {
    double lon1, lon2, mid;
  } cases[] = {{170, -170, 180}, {10, -10, 0}, {-170, 170, 180}, {100, -100, 180}, {20, 40, 30}, {-20, -40, -30}};
  for (const Case& c : cases) {
    const POSITION a{10, c.lon1}, b{20, c.lon2};
    POSITION m{};
    ASSERT_EQ(GP_SUCCESS, nv_MiddlePosition(&a, &b, &m));
    EXPECT_DOUBLE_EQ(15, m.lat);
    EXPECT_NEAR(c.mid, m.lon, 1e-12) << c.lon1 << " " << c.lon2;
  }
  const POSITION ok{0, 0}, badLat{81, 0}, badLon{0, 181};
  POSITION m{};
  EXPECT_EQ(NV_LAT_RANGE, nv_MiddlePosition(&ok, &badLat, &m));
  EXPECT_EQ(NV_LON_RANGE, nv_MiddlePosition(&badLon, &ok, &m));

  const POINT a = ToMM(10, 10), b = ToMM(20, 20);
  POINT mid{1, 2};
  ASSERT_EQ(GP_SUCCESS, nv_MiddleMMPosition(&a, &b, &mid));
  // The middle is taken in degrees. Chart y grows faster than latitude, so the mean of the two y
  // values would not be the y of 15 degrees.
  EXPECT_EQ(ToMM(15, 15).x, mid.x);
  EXPECT_EQ(ToMM(15, 15).y, mid.y);
  const POINT beyond{0, 15433199};
  mid = POINT{1, 2};
  EXPECT_EQ(NV_LAT_RANGE, nv_MiddleMMPosition(&a, &beyond, &mid));
  EXPECT_EQ(1, mid.x);
  EXPECT_EQ(2, mid.y) << "the output is left untouched";
}

TEST(Sexagesimal, DegreesMinutesAndSeconds)
{
  const POINT p = ToMM(-10.5, 20.25);
  GEOGRAPHIC g{};
  ASSERT_EQ(GP_SUCCESS, nv_MetersToGeographic(&p, &g));
  EXPECT_EQ(-10, g.LatDeg);
  EXPECT_NEAR(-30, g.LatMin, 1e-3);
  EXPECT_EQ(0, g.LatSec);
  EXPECT_EQ(20, g.LonDeg);
  EXPECT_NEAR(15, g.LonMin, 1e-3);

  POINT back{};
  ASSERT_EQ(GP_SUCCESS, nv_GeographicToMeters(&back, &g));
  EXPECT_NEAR(p.x, back.x, 1);
  EXPECT_NEAR(p.y, back.y, 1);
  // Both halves are broken at once so that the returned code reveals the order of the checks;
  // mending the latitude then lets the longitude error through.
  GEOGRAPHIC bad = g;
  bad.LatSec = 60;
  bad.LonMin = 60;
  EXPECT_EQ(NV_LAT_RANGE, nv_GeographicToMeters(&back, &bad)) << "latitude is checked first";
  bad.LatSec = 0;
  EXPECT_EQ(NV_LON_RANGE, nv_GeographicToMeters(&back, &bad));

  // The sign of the degrees covers the minutes, so -10 and 30 make -10.5; with zero degrees the
  // minutes carry it. 12 + 30/60 + 36/3600 is 12.51. INT32_MIN has no positive counterpart in 32
  // bits, so it must be refused without negating it.
  struct Case {
    SINT d, m, s;
    ERRORCODE code;
    double value;
  } cases[] = {
      {360, 0, 0, GP_SUCCESS, 360}, {360, 1, 0, NV_ANGLE_RANGE, 0}, {10, 60, 0, NV_ANGLE_RANGE, 0},
      {10, 0, 60, NV_ANGLE_RANGE, 0}, {361, 0, 0, NV_ANGLE_RANGE, 0}, {-10, 30, 0, GP_SUCCESS, -10.5},
      {0, -30, 0, GP_SUCCESS, -0.5}, {12, 30, 36, GP_SUCCESS, 12.51}, {INT32_MIN, 0, 0, NV_ANGLE_RANGE, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(c.code, nv_SessToDecm(c.d, c.m, c.s, &v)) << c.d << " " << c.m << " " << c.s;
    EXPECT_NEAR(c.value, v, 1e-12) << c.d << " " << c.m << " " << c.s;
  }
}

TEST(AngleFunctions, RangesAndTheWorldWidth)
{
  EXPECT_EQ(0, nv_RoundTo360(360));
  EXPECT_EQ(270, nv_RoundTo360(-90));
  EXPECT_EQ(10, nv_RoundTo360(730));
  EXPECT_EQ(-170, nv_Coangle(190));
  EXPECT_EQ(180, nv_Coangle(180));
  EXPECT_EQ(170, nv_Coangle(-190));
  EXPECT_EQ(350, nv_MagHead(10, 20));
  EXPECT_EQ(5, nv_TrueHead(350, 15));
  // Values wrap by 40076600 into 0 to 40076599, with one exception: minus a whole width gives the
  // width itself, not 0. For INT32_MIN the remainder is 23423848, which leaves 16652752.
  struct Case {
    SLONG in, out;
  } cases[] = {{-1, 40076599},      {40076600, 0},        {-40076600, 40076600}, {0, 0},
               {40076599, 40076599}, {80153199, 40076599}, {80153200, 0},         {INT32_MIN, 40076600 - 2147483648LL % 40076600}};
  for (const Case& c : cases) EXPECT_EQ(c.out, nv_AllAround(c.in)) << c.in;
  SINT e = -1;
  // The result is the exponent of the nearest power of two. 3 and 6 lie midway and go up, to 4 and
  // 8, while 5 goes down to 4. Zero and negative numbers give 0 and still succeed.
  for (auto [n, want] : {std::pair{3, 2}, {5, 2}, {1, 0}, {0, 0}, {-4, 0}, {6, 3}, {1024, 10}}) {
    EXPECT_EQ(GP_SUCCESS, nv_ExpOfTwo(n, &e));
    EXPECT_EQ(want, e) << n;
  }
}

}  // namespace
