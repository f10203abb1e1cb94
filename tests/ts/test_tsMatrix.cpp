// The fixed-point matrices: sine table, trigonometry, camera, perspective, product, conversions.
#include <gtest/gtest.h>
#include <string.h>

#include "tsMatrix.h"

namespace {

TEST(tsMatrix, SineTableHasItsReferenceEntries) {
  struct Case {
    int index;
    S16 value;
  };
  // 341 is 8191 in double precision: the table is built in single precision
  const Case cases[] = {{0, 0},         {1, 25},        {100, 2505},    {341, 8192},  {512, 11594},
                        {1000, 16373},  {1022, 16383},  {1023, 16384},  {1024, 16384}};
  for (const Case& c : cases) EXPECT_EQ(SinTab[c.index], c.value) << "entry " << c.index;
}

TEST(tsMatrix, TrigCoversTheQuadrantsAndWraps) {
  struct Case {
    S32 angle;
    S32 sin, cos;
  };
  // Results carry 30 fraction bits: a table value of 16384 shifted left by 16.
  const S32 one = 1 << 30;
  // A quarter turn is 0x10000 and one table step is 64. At 64 * 1023 the sine is entry 1023,
  // already full, while the cosine matches the mirrored entry 1024 - 1023 = 1, which is 25, not 0.
  const Case cases[] = {
      {0, 0, one},          {0x10000, one, 0},   {0x20000, 0, -one},     {0x30000, -one, 0},
      {0x40000, 0, one},    {-0x10000, -one, 0}, {64 * 1023, one, 25 << 16},
      {0x8000, 11594 << 16, 11594 << 16},
  };
  for (const Case& c : cases) {
    TrigRec t;
    tsMatrix_Trig(c.angle, &t);
    EXPECT_EQ(t.sin, c.sin) << "angle " << c.angle;
    EXPECT_EQ(t.cos, c.cos) << "angle " << c.angle;
  }
}

void ExpectIdentity(const tsMatrix& m) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m.m[i][j], i == j ? 65536 : 0) << i << "," << j;
  }
}

TEST(tsMatrix, CameraWithoutTurnOrCentreIsTheIdentityAndRollIsIgnored) {
  const S32 zero[3] = {0, 0, 0};
  tsMatrix m;
  tsMatrix_Set(&m, 0, 0, 0x1234, zero);
  ExpectIdentity(m);

  const S32 centre[3] = {5 << 16, -3 << 16, 7 << 16};
  tsMatrix a, b;
  tsMatrix_Set(&a, 12345, 245396, 0, centre);
  // The roll here is half a turn, which would flip signs in the matrix if it were used.
  tsMatrix_Set(&b, 12345, 245396, 0x20000, centre);
  EXPECT_EQ(memcmp(&a, &b, sizeof a), 0);
}

TEST(tsMatrix, CameraCarriesTheCentreThroughTheRotation) {
  // a quarter turn of yaw: x' = x cos - z sin = -z, z' = x sin + z cos = x
  const S32 centre[3] = {2 << 16, 3 << 16, 5 << 16};
  tsMatrix m;
  tsMatrix_Set(&m, 0x10000, 0, 0, centre);
  // Row 3 holds the centre after the turn, not as passed in: (2, 3, 5) becomes (-5, 3, 2).
  EXPECT_EQ(m.m[3][0], -5 << 16);
  EXPECT_EQ(m.m[3][1], 3 << 16);
  EXPECT_EQ(m.m[3][2], 2 << 16);
  EXPECT_EQ(m.m[3][3], 65536);
  EXPECT_EQ(m.m[2][0], -65536);
  EXPECT_EQ(m.m[0][2], 65536);
}

TEST(tsMatrix, PerspectiveOfTheChartViewAndOfARightAngle) {
  tsMatrix m;
  tsMatrix_SetFOV(&m, 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
  EXPECT_EQ(m.m[0][0], 124712);
  EXPECT_EQ(m.m[1][1], 207853);
  EXPECT_EQ(m.m[2][2], 65536);
  // -0.100001 x 65536 is about -6553.7; the cast cuts towards zero, where rounding down would give
  // -6554.
  EXPECT_EQ(m.m[3][2], -6553);
  EXPECT_EQ(m.m[2][3], 65536);
  EXPECT_EQ(m.m[3][3], 0);

  tsMatrix_SetFOV(&m, 90.0f, 1.0f, 1.0f, 2.0f);
  EXPECT_EQ(m.m[0][0], 65535);  // 0.9999998 truncated
  EXPECT_EQ(m.m[1][1], 65535);
  // With near 1 and far 2, depth is 2z - 2 and w is z, so depth / w runs from 0 at the near plane
  // to 1 at the far one.
  EXPECT_EQ(m.m[2][2], 131072);
  EXPECT_EQ(m.m[2][3], 65536);
  EXPECT_EQ(m.m[3][2], -131072);
  EXPECT_EQ(m.m[3][3], 0);
  // The OR is zero only when all five entries are zero.
  EXPECT_EQ(m.m[0][1] | m.m[1][0] | m.m[3][0] | m.m[3][1] | m.m[0][3], 0);
}

TEST(tsMatrix, ProductWithTheIdentityIsTheOtherOperand) {
  const S32 centre[3] = {100 << 16, -20 << 16, 3 << 16};
  tsMatrix a, id, out;
  tsMatrix_Set(&a, 5000, 245396, 0, centre);
  tsMatrix_Identity(&id);
  tsMatrix_Multiply(&out, &a, &id);
  EXPECT_EQ(memcmp(&out, &a, sizeof a), 0);
  tsMatrix_Multiply(&out, &id, &a);
  EXPECT_EQ(memcmp(&out, &a, sizeof a), 0);
}

TEST(tsMatrix, ProductAppliesTheSecondOperandFirst) {
  // translate by 1 then scale by 2 moves the origin to 2; the other order would give 1
  tsMatrix t, s, out;
  tsMatrix_Identity(&t);
  tsMatrix_Translatex(&t, 65536, 0, 0);
  tsMatrix_Identity(&s);
  s.m[0][0] = 2 * 65536;
  // Row 3 of t passes through s: 65536 x 131072 is 2^33, beyond 32 bits until the shift by 16
  // brings it to 131072.
  tsMatrix_Multiply(&out, &s, &t);
  EXPECT_EQ(out.m[3][0], 2 * 65536);
  EXPECT_EQ(out.m[0][0], 2 * 65536);
}

TEST(tsMatrix, ProductWrapsInSixtyFourBits) {
  // 2^40 x 2^40 wraps to 0 before the shift; undefined in signed arithmetic, defined here
  tsMatrix a{}, b{}, out;
  a.m[0][0] = S64{1} << 40;
  b.m[0][0] = S64{1} << 40;
  tsMatrix_Multiply(&out, &a, &b);
  EXPECT_EQ(out.m[0][0], 0);
}

TEST(tsMatrix, TranslationAddsToRowThreeOnly) {
  tsMatrix m;
  tsMatrix_Identity(&m);
  tsMatrix_Translatex(&m, 1 << 16, -2 << 16, 3);
  // A second call adds to the first, 1 + 1 = 2 in x, and its zeros leave y and z alone.
  tsMatrix_Translatex(&m, 1 << 16, 0, 0);
  EXPECT_EQ(m.m[3][0], 2 << 16);
  EXPECT_EQ(m.m[3][1], -2 << 16);
  EXPECT_EQ(m.m[3][2], 3);
  EXPECT_EQ(m.m[3][3], 65536);
  EXPECT_EQ(m.m[0][0], 65536);
}

TEST(tsMatrix, ConversionsKeepRowOrderAndTheLow32Bits) {
  tsMatrix m{};
  m.m[0][1] = S64{1} << 33;
  m.m[1][2] = -(3 << 15);
  m.m[3][0] = (S64{1} << 32) + 7;
  S32 fix[16];
  tsMatrix_ToFix(fix, &m);
  // Element [i][j] lands at 4 * i + j. 2^33 has no bits in the low 32, so it becomes 0 without
  // saturating.
  EXPECT_EQ(fix[1], 0);
  EXPECT_EQ(fix[6], -(3 << 15));
  EXPECT_EQ(fix[12], 7);
  F32 fl[16];
  tsMatrix_ToFloat(fl, &m);
  // The float form uses the full 64-bit value: 2^33 / 65536 = 131072.
  EXPECT_FLOAT_EQ(fl[1], 131072.0f);
  EXPECT_FLOAT_EQ(fl[6], -1.5f);
  EXPECT_FLOAT_EQ(fl[0], 0.0f);
}

}  // namespace
