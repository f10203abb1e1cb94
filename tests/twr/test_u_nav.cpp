// The integer navigation geometry against worked values: table sine, rotation, intersection,
// the distance test, clipping, pixel conversions, the Mercator scale, headings and positions.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "u_nav.h"
#include "u_wstring.h"

namespace {

TEST(NavGeometry, SineCosineAndLog2)
{
  const struct {
    S32 deg, sin;
  } cases[] = {{30, 32768}, {90, 65536}, {180, 0}, {210, -32768}, {-30, -32768}, {390, 32768}, {750, 32768},
               {270, -65536}, {359, -1144}, {INT32_MIN, -51643}};  // 2^31 is 128 degrees past whole turns
  for (const auto& c : cases) EXPECT_EQ(c.sin, U_NAV_nIntSin(c.deg)) << c.deg;
  EXPECT_EQ(65536, U_NAV_nIntCos(0));
  EXPECT_EQ(32768, U_NAV_nIntCos(60));
  EXPECT_EQ(-65536, U_NAV_nIntCos(180));
  for (auto [v, bit] : {std::pair{0, 0}, {1, 0}, {2, 1}, {-8, 3}, {0x7FFFFFFF, 30}}) EXPECT_EQ(bit, U_NAV_nIntLog2(v)) << v;
  EXPECT_EQ(47, U_NAV_nIntLog2_S64((S64)1 << 47));
}

// A rotation context with the given sine and cosine times 1,024 (the angle field left 0).
GP_ROTCONTEXT Rotation(S32 s, S32 c)
{
  GP_ROTCONTEXT r{};
  r.IntSinAngle = s, r.IntCosAngle = c;
  return r;
}

TEST(NavGeometry, RotationAndChartPixels)
{
  const GP_ROTCONTEXT none = Rotation(0, 1024), quarter = Rotation(1024, 0);
  POINT p = {123, -45}, out;
  U_NAV_vRotatePoint(&none, &p, &out);
  EXPECT_EQ(123, out.x);
  EXPECT_EQ(-45, out.y);
  U_NAV_vRotatePoint(&quarter, &p, &out);
  EXPECT_EQ(45, out.x);  // (x, y) becomes (-y, x)
  EXPECT_EQ(123, out.y);
  // 10 m east at one pixel a metre lands 10 pixels right of the centre offset
  const POINT centre = {400, 240};
  POINT q = {10, 0};
  U_NAV_vConvertMMToPixel(&q, nullptr, &centre, 1048576);
  EXPECT_EQ(410, q.x);
  EXPECT_EQ(240, q.y);
  q = {10, 0};
  U_NAV_vConvertMMToPixel(&q, &quarter, &centre, 65536);  // 1/16 pixel a metre, rotated onto y
  EXPECT_EQ(400, q.x);
  EXPECT_EQ(241, q.y);
  q = {-35, 7};
  U_NAV_vConvertMMToRadarPixelNoRotation(&q, &centre, 0.5f);
  EXPECT_EQ(400 - 17, q.x);  // truncated towards zero
  EXPECT_EQ(243, q.y);
}

TEST(NavGeometry, IntersectionAndDistance)
{
  // y = 0 from x 0 to 100 against the vertical line x = 25: a quarter of the way
  S32 cross = 0;
  EXPECT_EQ(16384, U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {25, -10}, {25, 10}, &cross));
  EXPECT_EQ(2000, cross);
  EXPECT_EQ(0x7FFFFFFF, U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {0, 5}, {50, 5}, &cross));
  EXPECT_EQ(0, cross);
  // a line far beyond a short segment: the parameter leaves the S32 range
  EXPECT_EQ(0x7FFFFFFF, U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {2000000000, -1}, {2000000000, 1}, nullptr));
  EXPECT_EQ((S32)0x80000000, U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {-2000000000, -1}, {-2000000000, 1}, nullptr));
  // huge coordinates take the pre-shift and still give the middle
  EXPECT_NEAR(32768, U_NAV_s32LineSegmentIntersection({-2000000000, -2000000000}, {2000000000, 2000000000},
                                                      {-2000000000, 2000000000}, {2000000000, -2000000000}, nullptr), 1);

  EXPECT_TRUE(U_NAV_bDistanceLessThanOrEqual({3, 4}, 5));
  EXPECT_FALSE(U_NAV_bDistanceLessThanOrEqual({3, 4}, 4));
  EXPECT_FALSE(U_NAV_bDistanceLessThanOrEqual({6, 0}, 5));
  EXPECT_TRUE(U_NAV_bDistanceLessThanOrEqual({30000, 40000}, 50000));  // the pre-shifted path
  EXPECT_FALSE(U_NAV_bDistanceLessThanOrEqual({30000, 40000}, 49000));
  EXPECT_FALSE(U_NAV_bDistanceLessThanOrEqual({INT32_MIN, 0}, INT32_MAX));
}

TEST(NavGeometry, ClipToBox)
{
  POINT a = {10, 10}, b = {90, 50};
  U_NAV_vClipLineToBox(&a, &b, 0, 100);  // wholly inside: unchanged
  EXPECT_EQ(10, a.x);
  EXPECT_EQ(50, b.y);
  // crossing x = 100 half way: the end is cut one 2^-30 step short of the crossing
  a = {0, 0}, b = {200, 0};
  U_NAV_vClipLineToBox(&a, &b, -100, 100);
  EXPECT_EQ(0, a.x);
  EXPECT_EQ(99, b.x);
  // entering across x = -100 a quarter of the way: the start lies one step inside
  a = {-200, 0}, b = {200, 0};
  U_NAV_vClipLineToBox(&a, &b, -100, 100);
  EXPECT_EQ(-100, a.x);
  EXPECT_EQ(99, b.x);
  // wholly outside: clamped onto the border
  a = {500, 500}, b = {600, 900};
  U_NAV_vClipLineToBox(&a, &b, -100, 100);
  EXPECT_EQ(100, a.x);
  EXPECT_EQ(100, b.y);
}

TEST(NavGeometry, HighwayView)
{
  const POINT centre = {400, 300};
  POINT p = {5, -1000};
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &centre, 1048576, 1000);
  EXPECT_EQ(0, p.x);  // at the eye
  EXPECT_EQ(0, p.y);
  p = {100, 0};  // at the reference point: X = x, Y = -(e/2 - h)
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &centre, 1048576, 1000);
  EXPECT_EQ(500, p.x);
  EXPECT_EQ(300 - 500, p.y);
  const GP_ROTCONTEXT none = Rotation(0, 1024);
  // a segment straight ahead from behind the eye to far beyond: cut to the visible stretch
  POINT a = {0, -5000}, b = {0, 10000};
  ASSERT_TRUE(U_NAV_bClipLineToHighwayView(&a, &b, &none, 1000));
  EXPECT_NEAR(-500, a.y, 2);  // the near line B-A at -e/2
  EXPECT_NEAR(4000, b.y, 2);   // the far lines meet on the axis at C, 4e ahead
  // wholly behind the eye: nothing visible, the points unchanged
  a = {0, -5000}, b = {10, -3000};
  EXPECT_FALSE(U_NAV_bClipLineToHighwayView(&a, &b, &none, 1000));
  EXPECT_EQ(-5000, a.y);
}

TEST(NavGeometry, ScaleAndHeadings)
{
  EXPECT_EQ(1019, U_NAV_u16ScalingMMPerKm(0));
  EXPECT_EQ(2055, U_NAV_u16ScalingMMPerKm(8388608));
  EXPECT_EQ(2055, U_NAV_u16ScalingMMPerKm(-8388608));
  EXPECT_EQ(7129, U_NAV_u16ScalingMMPerKm(INT32_MIN));
  const struct {
    U16 a, b;
    S16 diff;
  } diffs[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, 180}, {0, 180, 180}, {720, 0, 0}};
  for (const auto& d : diffs) EXPECT_EQ(d.diff, U_NAV_nHeadingDiff(d.a, d.b)) << d.a << " " << d.b;
  EXPECT_EQ(10, U_NAV_nHeadingSum(350, 20));
  EXPECT_EQ(350, U_NAV_nHeadingSum(10, -20));
}

std::string Fmt(DATA_TYPE t, double v, NAV_FORMAT_ENUM f, INFO_POSITION_SPACING s, U32 lang = 0)
{
  char out[64];
  memset(out, 0x55, sizeof out);
  U_NAV_vFormatPosition(t, v, out, f, lang, s);
  return out;
}

TEST(NavGeometry, PositionTexts)
{
  EXPECT_EQ("N45\xba" "30.000'", Fmt(D_POSITION_LAT, 45.5, F_DD_MM_MMM, IPS_NO_SPACE));
  EXPECT_EQ("W 122.25000\xba", Fmt(D_POSITION_LON, -122.25, F_DD_DDDDD, IPS_SPACE));
  EXPECT_EQ("N11\xba" "00'00\"", Fmt(D_POSITION_LAT, 10.99999, F_DD_MM_SS, IPS_NO_SPACE));
  EXPECT_EQ("S 01\xba" "00.000'", Fmt(D_POSITION_LAT, -0.99999999, F_DD_MM_MMM, IPS_SPACE));
  EXPECT_EQ("E008\xba" "30'00\"", Fmt(D_POSITION_LON, 8.5, F_DD_MM_SS, IPS_NO_SPACE));
  // a Unicode language: the same text in 16-bit characters, high byte first
  char wide[64];
  U_NAV_vFormatPosition(D_POSITION_LAT, 45.5, wide, F_DD_MM_MMM, FIRST_UNICODE_LANGUAGE, IPS_SPACE);
  EXPECT_EQ(0, wide[0]);
  EXPECT_EQ('N', wide[1]);
  EXPECT_EQ(' ', wide[3]);
  EXPECT_EQ('4', wide[5]);

  double v = 0;
  EXPECT_TRUE(U_NAV_bParsePosition(D_POSITION_LAT, "N 45\xba" "30'", &v, F_DD_MM_MMM, 0));
  EXPECT_DOUBLE_EQ(45.5, v);
  EXPECT_TRUE(U_NAV_bParsePosition(D_POSITION_LAT, "S 45\xba" "30'", &v, F_DD_MM_MMM, 0));
  EXPECT_DOUBLE_EQ(-45.5, v);
  EXPECT_FALSE(U_NAV_bParsePosition(D_POSITION_LAT, "X 45\xba", &v, F_DD_MM_MMM, 0));
  EXPECT_DOUBLE_EQ(45, v);
  EXPECT_TRUE(U_NAV_bParsePosition(D_POSITION_LON, "W 122\xba" "15'36\"", &v, F_DD_MM_SS, 0));
  EXPECT_DOUBLE_EQ(-(122 + 15 / 60.0 + 36 / 3600.0), v);
  v = 7;
  EXPECT_FALSE(U_NAV_bParsePosition(D_POSITION_LAT, "N45\xba", &v, F_DD_MM_MMM, 0));
  EXPECT_EQ(7, v);  // not read at all
  EXPECT_FALSE(U_NAV_bParsePosition(D_POSITION_LAT, "", &v, F_DD_MM_MMM, 0));
}

}  // namespace
