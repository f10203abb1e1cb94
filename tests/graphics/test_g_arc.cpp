// Arcs: octant coverage, wrap through 0 degrees, reduced and refused angles.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"
#include "g_arc.h"
#include "g_box.h"
#include "g_circle.h"
#include "g_line.h"
#include "golden.h"

static std::set<std::pair<int, int>> s_Arc(float a0, float a1, U32 r = 20) {
  Canvas c(64, 64);
  const POINT centre = {32, 32};
  G_ARC_vDraw(c.bmp, 1, &centre, r, a0, a1);
  return c.changed();
}

static double s_Angle(const std::pair<int, int>& p) {
  double a = std::atan2(p.second - 32, p.first - 32) * 180.0 / M_PI;
  return a < 0 ? a + 360 : a;
}

TEST(Arc, QuarterStaysInUpperRight) {
  const auto s = s_Arc(0, 90);
  ASSERT_FALSE(s.empty());
  for (auto& p : s) {
    EXPECT_GE(p.first, 32);
    EXPECT_GE(p.second, 32);
  }
  EXPECT_TRUE(s.count({52, 32}) && s.count({32, 52}));
}

TEST(Arc, RunsThroughZeroAndLeavesGap) {
  const auto wrap = s_Arc(300, 30);
  for (auto& p : wrap) {
    const double a = s_Angle(p);
    EXPECT_TRUE(a >= 296 || a <= 32) << a;
  }
  EXPECT_TRUE(wrap.count({52, 32}));
  const auto gap = s_Arc(30, 20);
  const auto full = s_Arc(0, 359.9f);
  int inGap = 0;
  for (auto& p : gap) {
    const double a = s_Angle(p);
    inGap += (a > 21 && a < 25);  // the thresholds are truncated to whole pixels
  }
  EXPECT_EQ(inGap, 0);
  EXPECT_GT(gap.size(), full.size() * 9 / 10);
}

TEST(Arc, AnglesReducedOrRefused) {
  EXPECT_EQ(s_Arc(450, 540), s_Arc(90, 180));
  EXPECT_TRUE(s_Arc(-1, 90).empty());
  EXPECT_TRUE(s_Arc(0, -5).empty());
  EXPECT_TRUE(s_Arc(0, 90, 0).empty());
  EXPECT_TRUE(s_Arc(NAN, 90).empty());
  EXPECT_TRUE(s_Arc(0, INFINITY).empty());
  EXPECT_EQ(s_Arc(1e30f, 90).size() > 0, true);  // huge angles are reduced, not looped on for ever
}

TEST(Shapes, GoldenRangeRingsAndPanels) {
  // range rings, sector arcs, a translucent rounded panel and dashed grid lines over a dark face
  Canvas c(200, 160, RGB565(0, 8, 6));
  const POINT centre = {100, 70};
  for (U32 d = 30; d <= 150; d += 40) G_CIRCLE_vDrawWithNoBound(c.bmp, RGB565(10, 40, 20), &centre, d);
  G_ARC_vDraw(c.bmp, RGB565(31, 50, 0), &centre, 55, 30, 150);
  G_ARC_vDraw(c.bmp, RGB565(31, 0, 0), &centre, 35, 300, 30);
  G_CIRCLE_vDrawFilled(c.bmp, RGB565(31, 63, 31), &centre, 6);
  for (PIXEL y = 10; y < 160; y += 30) {
    POINT a = {0, y}, b = {199, y};
    G_LINE_vDrawPatterned(c.bmp, RGB565(8, 20, 12), &a, &b, 0xCCCC);
  }
  const POINT panel = {120, 110};
  G_BOX_vDrawRoundedFilledAlpha(c.bmp, RGB565(31, 63, 31), &panel, 70, 40, 8, 160);
  G_BOX_vDrawRounded(c.bmp, RGB565(31, 63, 31), &panel, 70, 40, 8);
  const POINT s0 = {10, 150}, s1 = {90, 120};
  G_LINE_vDrawThick(c.bmp, RGB565(0, 40, 31), &s0, &s1, 3);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "shapes"));
}
