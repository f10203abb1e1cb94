// 8.8 fixed-point sine, cosine and square root.
#include <gtest/gtest.h>
#include <math.h>

#include "FixedPoint.h"

namespace {

TEST(FixedPoint, SineAndCosineAtTheQuarterTurns)
{
  struct Case {
    // Angles are radians times 256, so 402 is a quarter turn (pi/2 * 256 = 402.1); a result of 256
    // means 1.0.
    int angle, sin, cos;
  } cases[] = {{0, 0, 256}, {402, 256, 0}, {804, 0, -256}, {-402, -256, 0}, {1206, -256, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.sin, FxSin(c.angle)) << c.angle;
    EXPECT_EQ(c.cos, FxCos(c.angle)) << c.angle;
  }
}

TEST(FixedPoint, AnglesBeyondThe32BitProductStayOnTheCircle)
{
  for (int angle : {40000, -40000, 1000000, 32767, -32767}) {
    // 804 stands for pi here too, and the tolerance is 4/256.
    EXPECT_NEAR(256 * sin(angle * M_PI / 804), FxSin(angle), 4) << angle;
    EXPECT_NEAR(256 * cos(angle * M_PI / 804), FxCos(angle), 4) << angle;
  }
}

TEST(FixedPoint, SquareRoot)
{
  EXPECT_EQ(0u, FxSqrt(0));
  EXPECT_EQ(256u, FxSqrt(256));
  // The result is 16 times the whole-number root: the fraction of 65535.99 is dropped before
  // scaling, giving 1048560, not 1048575.
  EXPECT_EQ(65535u * 16, FxSqrt(0xFFFFFFFFu));
  EXPECT_EQ(1280u, FxSqrt((1024u * 1024 + 768 * 768) * 256) >> 8);  // a 1024 x 768 diagonal
}

}  // namespace
