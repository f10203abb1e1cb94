/*
 * Checks sine, cosine, square root, vector length and normalised cross product on 32-bit numbers
 * with 16 fraction bits, where 65536 stands for 1. Angles are in degrees in the same format.
 * Besides ordinary values, the tests pin down what happens at the ends of the int range, where the
 * results must stay bounded.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "u_fixed_point.h"

namespace {

constexpr FIXED_POINT kOne = 65536;
// The cast truncates, so whole degrees are exact; the argument must lie within about 32768 degrees
// either way to fit.
constexpr FIXED_POINT Deg(double d) { return (FIXED_POINT)(d * kOne); }

TEST(UFixedPoint, SineAtKnownAngles)
{
  const struct { FIXED_POINT angle; FIXED_POINT sin; } cases[] = {
      {Deg(30), 32768},  {Deg(-30), -32768}, {Deg(390), 32768}, {Deg(90), 65536},
      {0, 0},            {Deg(150), 32768},  {Deg(180), 0},     {Deg(210), -32768},
      {Deg(270), -65536}, {Deg(360), 0},     {Deg(-90), -65536}, {Deg(720 + 30), 32768},
  };
  for (const auto& c : cases) EXPECT_EQ(U_FIXED_POINT_fpnSin(c.angle), c.sin) << c.angle / 65536.0;
  EXPECT_EQ(U_FIXED_POINT_fpnCos(0), 65536);
  EXPECT_EQ(U_FIXED_POINT_fpnCos(Deg(90)), 0);
  EXPECT_EQ(U_FIXED_POINT_fpnCos(Deg(180)), -65536);
}

TEST(UFixedPoint, SineFollowsTheTrueCurveToASixteenthDegree)
{
  // The step is about 0.015 degree, so several samples fall in each sixteenth of a degree. Sine
  // changes by at most 65536 * pi / 180 / 16, about 71.5, over a sixteenth, which gives the
  // tolerance of 72.
  for (FIXED_POINT a = Deg(-400); a <= Deg(400); a += 977) {
    const double expect = std::sin(a / 65536.0 * M_PI / 180.0) * 65536.0;
    EXPECT_NEAR(U_FIXED_POINT_fpnSin(a), expect, 72.0) << a;
  }
}

TEST(UFixedPoint, ExtremeAnglesStayInRange)
{
  // Negating INT_MIN or adding 90 degrees to INT_MAX would overflow an int, so these are the
  // inputs on which careless angle reduction fails.
  for (FIXED_POINT a : {INT_MIN, INT_MIN + 1, INT_MAX}) {
    EXPECT_LE(std::abs(U_FIXED_POINT_fpnSin(a)), 65536);
    EXPECT_LE(std::abs(U_FIXED_POINT_fpnCos(a)), 65536);
  }
}

TEST(UFixedPoint, SquareRootWithEightFractionBits)
{
  // The result is the whole square root of the raw number times 256: for 2.0 the root of 131072 is
  // cut to 362, and 362 * 256 is 0x16A00, or 1.4140625. Negative input gives 0.
  const struct { FIXED_POINT in, out; } cases[] = {
      {0x40000, 0x20000}, {0x20000, 0x16A00}, {kOne, kOne}, {0, 0}, {-kOne, 0},
      {1, 256}, {INT_MAX, 46340 * 256},
  };
  for (const auto& c : cases) EXPECT_EQ(U_FIXED_POINT_fpnSqrt(c.in), c.out) << c.in;
}

TEST(UFixedPoint, VectorLength)
{
  POINT_3D v = {3 * kOne, 4 * kOne, 0};
  EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 5 * kOne);
  v = {-2 * kOne, 3 * kOne, -6 * kOne};
  EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 7 * kOne);
  v = {0, 0, 0};
  EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 0);
  v = {INT_MIN, INT_MIN, INT_MIN};  // longer than the format holds
  EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), INT_MAX);
}

TEST(UFixedPoint, NormalizedCrossProduct)
{
  const struct { POINT_3D l, r, out; } cases[] = {
      {{kOne, 0, 0}, {0, kOne, 0}, {0, 0, kOne}},
      {{0, kOne, 0}, {kOne, 0, 0}, {0, 0, -kOne}},
      {{2 * kOne, 0, 0}, {0, 0, 3 * kOne}, {0, -kOne, 0}},
      {{kOne, kOne, 0}, {2 * kOne, 2 * kOne, 0}, {0, 0, 0}},  // parallel: zero stays zero
      {{30000 * kOne, 0, 0}, {0, 30000 * kOne, 0}, {0, 0, kOne}},  // beyond 32 bits before scaling
  };
  for (const auto& c : cases) {
    // The non-zero start shows that the parallel case really writes zeros.
    POINT_3D got = {1, 1, 1};
    U_FIXED_POINT_vNormalizedCrossProduct(&got, &c.l, &c.r);
    EXPECT_EQ(got.x, c.out.x);
    EXPECT_EQ(got.y, c.out.y);
    EXPECT_EQ(got.z, c.out.z);
  }
  const POINT_3D l = {kOne, 2 * kOne, 0}, r = {0, kOne, kOne};
  POINT_3D got;
  U_FIXED_POINT_vNormalizedCrossProduct(&got, &l, &r);  // (2, -1, 1) / sqrt(6)
  // The allowed error is two units of the last fraction bit; the expected x is about 53510.
  EXPECT_NEAR(got.x, 2 * kOne / std::sqrt(6.0), 2);
  EXPECT_NEAR(got.y, -kOne / std::sqrt(6.0), 2);
  EXPECT_NEAR(got.z, kOne / std::sqrt(6.0), 2);
}

}  // namespace
