// Circles: outline shape, clamping to the bitmap, filled discs.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"
#include "g_circle.h"

// Checks circles by the distance of their pixels from the centre and by comparing the clamped,
// unbounded and filled routines. The size argument is a diameter: 20 puts the outline 10 pixels
// from the centre.
TEST(Circle, OutlineLiesOnTheRadius) {
  Canvas c(64, 64);
  const POINT centre = {32, 30};
  G_CIRCLE_vDraw(c.bmp, 1, &centre, 20);
  const auto s = c.changed();
  EXPECT_TRUE(s.count({42, 30}) && s.count({22, 30}) && s.count({32, 40}) && s.count({32, 20}));
  for (auto& p : s) EXPECT_NEAR(std::hypot(p.first - 32, p.second - 30), 10.0, 0.8);
}

TEST(Circle, ClampedVersusUnbounded) {
  Canvas a(40, 40), b(40, 40);
  const POINT centre = {5, 20};
  G_CIRCLE_vDraw(a.bmp, 1, &centre, 20);
  G_CIRCLE_vDrawWithNoBound(b.bmp, 1, &centre, 20);
  int col0a = 0, col0b = 0;
  for (auto& p : a.changed()) col0a += p.first == 0;
  for (auto& p : b.changed()) col0b += p.first == 0;
  // With radius 10 around x = 5 the circle would reach x = -5. Unbounded, it only crosses column 0
  // near y = 20 ± 8.7, about one pixel each time.
  EXPECT_GT(col0a, 4);  // the left part is flattened onto column 0
  EXPECT_LT(col0b, 3);
  Canvas d(10, 10);
  const POINT mid = {4, 4};
  G_CIRCLE_vDraw(d.bmp, 1, &mid, 0);
  EXPECT_EQ(d.changed(), (std::set<std::pair<int, int>>{{4, 4}}));
}

TEST(Circle, FilledDiscCoversOutlineAndInterior) {
  Canvas f(64, 64), o(64, 64);
  const POINT centre = {30, 30};
  G_CIRCLE_vDrawFilled(f.bmp, 1, &centre, 30);
  G_CIRCLE_vDrawWithNoBound(o.bmp, 1, &centre, 30);
  const auto filled = f.changed();
  for (auto& p : o.changed()) EXPECT_TRUE(filled.count(p)) << p.first << "," << p.second;
  for (auto& p : filled) EXPECT_LE(std::hypot(p.first - 30, p.second - 30), 15.5);
  // The area of radius 15 is about 707 pixels; the tolerance of 60 allows for the stepped edge.
  EXPECT_NEAR((double)filled.size(), M_PI * 15 * 15, 60);
}
