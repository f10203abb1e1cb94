// Chart-metre navigation maths: rhumb-line distances, positions at a range and bearing, time
// to go, fuel, apparent wind and unit factors; and every range check fed out-of-range and
// non-finite inputs.
#include <gtest/gtest.h>

#include <math.h>

#include <limits>

#include "gp_navig.h"
#include "nv_fixture.h"

namespace {

// Calls the navigation functions with positions in degrees or points in chart metres and compares
// both the returned code and the values written through the output pointers. ToMM makes the chart
// points from latitude and longitude, in that order. Outputs are often preset to odd values, which
// tells a result zeroed on failure from one left untouched. The tests share only constants, so
// they can run in any order.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RhumbDistance, TheFormulaFollowsTheBearing)
{
  // One degree of latitude is 60 NM whatever the bearing's formula; along the parallel a degree
  // of longitude is 60 NM times the cosine of the mean latitude.
  const POSITION a{10, 20}, b{11, 20}, e{10, 21};
  double d = -1;
  ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&a, &b, 0, &d));
  EXPECT_NEAR(60, d, 1e-9);
  ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&a, &e, 90, &d));
  EXPECT_NEAR(60 * cos(10 * M_PI / 180), d, 1e-6);
  ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&e, &a, -90, &d));
  EXPECT_NEAR(60 * cos(10 * M_PI / 180), d, 1e-6) << "a negative bearing west is west";
  // Points one degree of latitude and one of longitude apart: at 88 and 272 the longitude
  // formula gives 60 cos(lat) / sin(b); at 84 and 276 the latitude formula 60 / cos(b).
  const POSITION c{11, 21};
  for (double bearing : {88.0, 272.0, 84.0, 276.0}) {
    const double r = bearing * 0.017453292519944003;
    // The distance to due east or west is 2 degrees for 88 and 272 and 6 for 84 and 276, so the
    // bearings lie on both sides of the 5 degree switch. The bearing does not fit the two points,
    // which sets the formulas far apart: about 59 NM at 88 but 574 at 84, because the cosine nears
    // zero there.
    const bool alongParallel = fabs(fabs(bearing - 180) - 90) <= 5;
    const double want = alongParallel ? fabs(60 / sin(r) * cos(10.5 * 0.017453292519944003)) : fabs(60 / cos(r));
    ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&a, &c, bearing, &d));
    EXPECT_NEAR(want, d, 1e-9) << bearing;
  }
  // Across the date line the short way.
  const POSITION w{0, 179.5}, x{0, -179.5};
  // The plain difference of the longitudes is 359 degrees, or 21540 NM. It has to be wrapped to 1
  // degree first.
  ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&w, &x, 90, &d));
  EXPECT_NEAR(60, d, 1e-9);

  POLAR polar{};
  const POINT from = ToMM(45, 9), to = ToMM(46, 9);
  // The points are whole metres, hence the wider tolerance on the range. The true bearing 0 less
  // 10 gives -10, which is wrapped to 350.
  ASSERT_EQ(GP_SUCCESS, nv_CalcRngBrg(&from, &to, 10, &polar));
  EXPECT_NEAR(60, polar.Range, 1e-3);
  EXPECT_NEAR(350, polar.Bearing, 1e-9) << "true bearing less the variation";
  EXPECT_EQ(GP_SUCCESS, nv_CalcRngBrg(&from, &from, 0, &polar)) << "the same point is no error";
  EXPECT_EQ(0, polar.Range);
}

TEST(PositionAtRange, MidLatitudeSailing)
{
  const POINT o = ToMM(45, 9);
  POINT p{}, q{};
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 60, 0, &p));
  EXPECT_EQ(ToMM(46, 9).y, p.y);
  EXPECT_EQ(o.x, p.x);
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 30, -90, &p));
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 30, 270, &q));
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.y, p.y);
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 30, 360, &p));
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 30, 0, &q));
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.y, p.y);
  // Out along a bearing and back along the reverse returns within a metre or so.
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(o, 12.5, 33, &p));
  // 213 is 33 + 180. The tolerance of 3 leaves room for both results being rounded to whole
  // metres.
  ASSERT_EQ(GP_SUCCESS, nv_PolarToGeographic(p, 12.5, 213, &q));
  EXPECT_NEAR(o.x, q.x, 3);
  EXPECT_NEAR(o.y, q.y, 3);
  EXPECT_EQ(NV_LAT_RANGE, nv_PolarToGeographic(ToMM(79.5, 0), 60, 0, &p)) << "a result past 80 degrees";

  POINT ll{}, ur{};
  // The 60 NM count as one degree on both axes. Sailing 60 NM along the parallel at latitude 10
  // would give 1.015 degrees of longitude instead.
  ASSERT_EQ(GP_SUCCESS, nv_CenteredSquare(ToMM(10, 10), 60, &ll, &ur));
  EXPECT_EQ(ToMM(9, 9).x, ll.x);
  EXPECT_EQ(ToMM(9, 9).y, ll.y);
  EXPECT_EQ(ToMM(11, 11).x, ur.x);
  EXPECT_EQ(ToMM(11, 11).y, ur.y);
  ur = POINT{5, 5};
  // The lower left comes first and would lie at -80.8 degrees, so the call ends there.
  EXPECT_EQ(NV_LAT_RANGE, nv_CenteredSquare(ToMM(-79.8, 0), 60, &ll, &ur));
  EXPECT_EQ(5, ur.x) << "the upper right is not written after a failed lower left";
}

TEST(TimeToGo, HoursMinutesSecondsAndWarnings)
{
  struct Case {
    double distance, speed;
    ERRORCODE code;
    SLONG h;
    int m, s;
  } cases[] = {
      {10, 4, GP_SUCCESS, 2, 30, 0},     {10, -4, GP_SUCCESS, 2, 30, 0}, {10, 0.05, NV_SPEED_LOW, 0, 0, 0},
      {-1, 4, NV_DIST_RANGE, 0, 0, 0},   {0, 4, GP_SUCCESS, 0, 0, 0},    {1, 3, GP_SUCCESS, 0, 20, 0},
      {21601, 10, NV_DIST_FAR, 2160, 6, 0},
  };
  for (const Case& c : cases) {
    // The nines show that refused inputs zero the time. NV_DIST_FAR is only a warning: 21601 / 10
    // = 2160.1 hours is still written.
    TIMETOGO t{9, 9, 9};
    EXPECT_EQ(c.code, nv_CalcTimeToGo(&c.distance, c.speed, &t)) << c.distance << " " << c.speed;
    EXPECT_EQ(c.h, t.Hours) << c.distance << " " << c.speed;
    // Compared as total seconds, since 19 min 59 s is a fair result for 20 min but would differ in
    // both fields.
    EXPECT_NEAR(c.m * 60 + c.s, t.Minutes * 60 + t.Seconds, 1) << c.distance << " " << c.speed;
  }
  double cons = -1;
  EXPECT_EQ(GP_SUCCESS, nv_DieselConsumption(100, 10, 20, &cons));
  EXPECT_EQ(38, cons);  // 20 x 0.19 x 100 / 10
  EXPECT_EQ(NV_DIST_FAR, nv_DieselConsumption(21601, 10, 1, &cons));
  EXPECT_EQ(NV_DIST_RANGE, nv_DieselConsumption(-1, 10, 1, &cons));
  EXPECT_EQ(0, cons);
  EXPECT_EQ(NV_SPEED_LOW, nv_DieselConsumption(10, 0, 1, &cons));
  EXPECT_EQ(NV_RATE_RANGE, nv_DieselConsumption(10, 5, 0, &cons));
}

TEST(AppWindAndFactors, TheTableValues)
{
  double speed, angle, dir;
  // Speed is the root of 10² + 5² + 2 x 10 x 5 x cos 60 = 175. The direction adds the truncated
  // angle to the heading: 30 + 40.
  EXPECT_EQ(GP_SUCCESS, nv_CalcAppWind(60, 10, 30, 5, &speed, &angle, &dir));
  EXPECT_NEAR(sqrt(175), speed, 1e-9);
  EXPECT_EQ(40, angle) << "40.9 truncated";
  EXPECT_EQ(70, dir);
  // Truncation goes towards zero, so -40.9 becomes -40, and 30 - 40 = -10 is wrapped to 350.
  nv_CalcAppWind(300.7, 10, 30, 5, &speed, &angle, &dir);  // 300 whole degrees is -60
  EXPECT_EQ(-40, angle);
  EXPECT_EQ(350, dir);
  nv_CalcAppWind(45, 0, 30, 6, &speed, &angle, &dir);
  EXPECT_EQ(6, speed);
  EXPECT_EQ(0, angle);
  EXPECT_EQ(30, dir);
  nv_CalcAppWind(-20, 8, 10, 0, &speed, &angle, &dir);
  EXPECT_EQ(8, speed);
  EXPECT_EQ(-20, angle);
  EXPECT_EQ(350, dir);

  double f = -1;
  EXPECT_EQ(GP_SUCCESS, nv_DistCorrection(45.5, &f));
  EXPECT_EQ(0.6926, f) << "entry 46";
  // The sign of the latitude is dropped, and the limit of 80 itself is accepted.
  EXPECT_EQ(GP_SUCCESS, nv_DistCorrection(-80, &f));
  EXPECT_EQ(0.1707, f);
  EXPECT_EQ(NV_LAT_RANGE, nv_DistCorrection(80.01, &f));
  EXPECT_EQ(0, f);
  // TRUE does not always follow the order in the function's name: it turns 2 feet into 0.61
  // metres, but 2 kilometres into 1.08 nautical miles.
  struct Factor {
    double (*fn)(double, BOOL);
    double on, off;
  } factors[] = {{nv_FeetMeters, 0.3048000000012192, 3.280839895},
                 {nv_FathomsMeters, 1.8280867578532185, 0.54701999},
                 {nv_NMilesKilometers, 0.5398780945933315, 1.8522700032},
                 {nv_NMilesTMiles, 0.8686663045037588, 1.1511900425},
                 {nv_LitersGallons, 0.26420009458363386, 3.78501}};
  // Doubling a double changes only its exponent, so the exact comparison holds.
  for (const Factor& u : factors) {
    EXPECT_EQ(2 * u.on, u.fn(2, TRUE));
    EXPECT_EQ(2 * u.off, u.fn(2, FALSE));
  }
}

// Every range check refuses its bad input at once with its code and the outputs it names;
// a non-finite input is refused by the test of its own range.
TEST(BadInput, OutOfRangeAndNonFiniteInputsPerFunction)
{
  // NaN makes every ordered comparison false, so a check written as below-minimum or above-maximum
  // lets it through. Only a test that the value lies inside the range refuses it.
  const double bads[] = {kNaN, kInf, -kInf};
  for (double bad : bads) {
    POINT p{7, 7};
    POSITION pos{bad, 0};
    EXPECT_EQ(NV_LAT_RANGE, nv_DegrToMeter(&pos, &p)) << bad;
    EXPECT_EQ(0, p.y);
    pos = POSITION{0, bad};
    EXPECT_EQ(NV_LON_RANGE, nv_DegrToMeter(&pos, &p)) << bad;
    EXPECT_EQ(0, p.x);

    const POSITION ok{10, 10};
    double d = 5;
    pos = POSITION{bad, 10};
    EXPECT_EQ(NV_LAT_RANGE, nv_CalcDistance(&ok, &pos, 0, &d));
    EXPECT_EQ(0, d);
    pos = POSITION{10, bad};
    EXPECT_EQ(NV_LON_RANGE, nv_CalcDistance(&pos, &ok, 0, &d));
    EXPECT_EQ(NV_ANGLE_RANGE, nv_CalcDistance(&ok, &ok, bad, &d));
    POSITION mid{};
    pos = POSITION{bad, 0};
    EXPECT_EQ(NV_LAT_RANGE, nv_MiddlePosition(&ok, &pos, &mid));
    pos = POSITION{0, bad};
    EXPECT_EQ(NV_LON_RANGE, nv_MiddlePosition(&ok, &pos, &mid));

    const POINT o = ToMM(10, 10);
    POINT out{3, 3};
    EXPECT_EQ(NV_ANGLE_RANGE, nv_PolarToGeographic(o, 1, bad, &out)) << bad;
    EXPECT_EQ(NV_DIST_RANGE, nv_PolarToGeographic(o, bad, 0, &out)) << bad;
    EXPECT_EQ(NV_DIST_RANGE, nv_CenteredSquare(o, bad, &out, &out)) << bad;
    // Unlike nv_DegrToMeter, these functions leave their outputs alone on failure.
    EXPECT_EQ(3, out.x) << "untouched";
    EXPECT_EQ(3, out.y);

    TIMETOGO t{1, 1, 1};
    double dist = 10;
    // Positive infinity gets the low-speed code too, so a minimum test alone is not enough.
    EXPECT_EQ(NV_SPEED_LOW, nv_CalcTimeToGo(&dist, bad, &t)) << bad;
    EXPECT_EQ(0, t.Hours);
    dist = bad;
    EXPECT_EQ(NV_DIST_RANGE, nv_CalcTimeToGo(&dist, 4, &t)) << bad;
    double cons = 1;
    EXPECT_EQ(NV_DIST_RANGE, nv_DieselConsumption(bad, 4, 1, &cons));
    EXPECT_EQ(NV_SPEED_LOW, nv_DieselConsumption(10, bad, 1, &cons));
    EXPECT_EQ(NV_RATE_RANGE, nv_DieselConsumption(10, 4, bad, &cons));
    EXPECT_EQ(0, cons);
    POLAR polar{};
    EXPECT_EQ(NV_ANGLE_RANGE, nv_CalcRngBrg(&o, &o, bad, &polar));
    double f = 1;
    EXPECT_EQ(NV_LAT_RANGE, nv_DistCorrection(bad, &f));
    EXPECT_EQ(0, f);
    GEOGRAPHIC g{0, bad, 0, 0, 0, 0};
    EXPECT_EQ(NV_LAT_RANGE, nv_GeographicToMeters(&out, &g));
    g = GEOGRAPHIC{0, 0, 0, 0, 0, bad};
    EXPECT_EQ(NV_LON_RANGE, nv_GeographicToMeters(&out, &g));
  }
  // Out of range: the point limits of the position at a range, then its bearing and distance.
  POINT out{3, 3};
  struct Case {
    POINT origin;
    double distance, bearing;
    ERRORCODE code;
  } cases[] = {
      {{0, 15433200}, 1, 0, NV_LAT_RANGE}, {{0, 15433199}, 1, 0, NV_LAT_RANGE}, {{20038301, 0}, 1, 0, NV_LON_RANGE},
      {{0, 0}, 1, 360.5, NV_ANGLE_RANGE},  {{0, 0}, -0.1, 0, NV_DIST_RANGE},    {{0, 0}, 21600.5, 0, NV_DIST_RANGE},
  };
  // A bearing of 360 is accepted elsewhere, but 360.5 is not. A distance over 21600 is refused
  // here, while the time to go only warns about it.
  for (const Case& c : cases) EXPECT_EQ(c.code, nv_PolarToGeographic(c.origin, c.distance, c.bearing, &out));
  EXPECT_EQ(3, out.x);
  EXPECT_EQ(3, out.y);
}

}  // namespace
