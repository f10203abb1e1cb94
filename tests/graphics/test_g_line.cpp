// Lines: straight runs and their clipping, the double-step walk, blends, thickness and dashes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "canvas.h"
#include "checksum.h"
#include "g_line.h"

static void s_Line(Canvas& c, PIXEL x0, PIXEL y0, PIXEL x1, PIXEL y1, COLOR col = 1) {
  const POINT a = {x0, y0}, b = {x1, y1};
  G_LINE_vDraw(c.bmp, col, &a, &b);
}

TEST(Line, StraightLinesClipOnceAndIncludeEnds) {
  Canvas c(20, 12);
  c.clip(2, 1, 17, 10);
  struct Case { PIXEL x0, y0, x1, y1; size_t pixels; } cases[] = {
      {10, 5, 10, 5, 1},      // one point
      {10, -20, 10, 1000, 10}, // column clamped to bottom..top
      {10, 11, 10, 30, 0},    // both ends above the top
      {-5, 4, 1, 4, 0},       // wholly left of the clip
      {0, 4, 30, 4, 16},      // row clamped to left..right
      {3, 3, 7, 3, 5},
      {7, 3, 3, 3, 5},
      {18, 2, 18, 8, 0},      // column right of the clip
  };
  for (const Case& k : cases) {
    G_BMP_vSet(c.bmp, 0);
    s_Line(c, k.x0, k.y0, k.x1, k.y1);
    EXPECT_EQ(c.changed().size(), k.pixels) << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
  }
}

TEST(Line, RowFillHandlesEveryAlignmentAndLength) {
  // long rows are stored in 64-byte blocks: every start within a block, lengths past several
  Canvas c(200, 1);
  for (PIXEL x0 = 0; x0 < 34; x0++)
    for (PIXEL x1 = x0; x1 < 200; x1++) {
      G_BMP_vSet(c.bmp, 0);
      s_Line(c, x0, 0, x1, 0, 5);
      EXPECT_EQ(c.count(5), x1 - x0 + 1);
      EXPECT_EQ(c.at(x0, 0), 5);
      EXPECT_EQ(c.at(x1, 0), 5);
    }
}

TEST(Line, SlopedLineOnePixelPerMajorStepAndSymmetric) {
  Canvas c(64, 64), d(64, 64);
  s_Line(c, 0, 0, 7, 3);
  const auto px = c.changed();
  EXPECT_EQ(px.size(), 8u);
  for (int x = 0; x <= 7; x++) {
    int n = 0;
    for (auto& p : px) n += p.first == x;
    EXPECT_EQ(n, 1) << x;
  }
  s_Line(d, 7, 3, 0, 0);
  EXPECT_EQ(d.changed(), px);
  // many slopes and lengths: one pixel per major step, ends included, same set both ways,
  // never further than one pixel from the ideal line
  for (int dx = 1; dx < 30; dx++)
    for (int dy = -29; dy < 30; dy += 3) {
      if (dy == 0) continue;
      Canvas e(80, 80), f(80, 80);
      s_Line(e, 10, 40, 10 + dx, 40 + dy);
      s_Line(f, 10 + dx, 40 + dy, 10, 40);
      const auto s = e.changed();
      ASSERT_EQ(s, f.changed()) << dx << "," << dy;
      EXPECT_EQ((int)s.size(), std::max(dx, std::abs(dy)) + 1) << dx << "," << dy;
      EXPECT_TRUE(s.count({10, 40}) && s.count({10 + dx, 40 + dy}));
      for (auto& p : s) {
        const double t = std::abs((double)(p.first - 10) * dy - (double)(p.second - 40) * dx) /
                         std::sqrt((double)dx * dx + (double)dy * dy);
        EXPECT_LT(t, 1.0) << dx << "," << dy;
      }
    }
}

TEST(Line, SlopedLineClippedPerPixel) {
  Canvas c(10, 10);
  c.clip(0, 0, 4, 9);
  s_Line(c, -20, -10, 30, 15);
  for (auto& p : c.changed()) EXPECT_LE(p.first, 4);
  EXPECT_FALSE(c.changed().empty());
}

TEST(Line, AlphaBlendsStraightLinesOnly) {
  Canvas c(40, 20, 0);
  const POINT a = {0, 3}, b = {39, 3};
  G_LINE_vDrawAlpha(c.bmp, 0xFFFF, &a, &b, 128);
  EXPECT_EQ(c.count(RGB565(15, 31, 15)), 40);  // every alignment of the row
  const POINT v0 = {5, 0}, v1 = {5, 19};
  G_BMP_vSet(c.bmp, 0);
  G_LINE_vDrawAlpha(c.bmp, 0xFFFF, &v0, &v1, 128);
  EXPECT_EQ(c.count(RGB565(15, 31, 15)), 20);
  Canvas d(40, 20, 0), e(40, 20, 0);
  const POINT s = {1, 1}, t = {30, 17};
  G_LINE_vDrawAlpha(d.bmp, 0xF800, &s, &t, 0);
  G_LINE_vDrawAlpha(e.bmp, 0xF800, &s, &t, 200);
  EXPECT_EQ(d.changed(), e.changed());
  EXPECT_EQ(e.count(0xF800), (int)e.changed().size());
}

TEST(Line, ThickLinesAddParallelCopies) {
  struct Case { U8 thickness; std::set<int> rows; } cases[] = {
      {0, {}}, {1, {10}}, {2, {9, 10}}, {3, {9, 10, 11}}, {4, {8, 9, 10, 11}}};
  for (const Case& k : cases) {
    Canvas c(30, 20);
    const POINT a = {2, 10}, b = {20, 10};
    G_LINE_vDrawThick(c.bmp, 1, &a, &b, k.thickness);
    std::set<int> rows;
    for (auto& p : c.changed()) rows.insert(p.second);
    EXPECT_EQ(rows, k.rows) << (int)k.thickness;
  }
  // a 45-degree line of thickness 2: (int)(2 * sqrt 2) = 2 copies shifted along y
  Canvas d(30, 30);
  const POINT a = {2, 2}, b = {20, 20};
  G_LINE_vDrawThick(d.bmp, 1, &a, &b, 2);
  EXPECT_EQ(d.changed().size(), 19u * 2);
}

TEST(Line, PatternedDashesRepeatAndWriteBackClippedEnds) {
  Canvas c(50, 20);
  POINT a = {0, 5}, b = {39, 5};
  G_LINE_vDrawPatterned(c.bmp, 1, &a, &b, 0xF0F0);
  std::set<std::pair<int, int>> want;
  for (int x = 0; x < 40; x++)
    if ((x % 8) < 4) want.insert({x, 5});
  EXPECT_EQ(c.changed(), want);
  Canvas d(50, 40);
  POINT s = {0, 0}, e = {0, 39};
  G_LINE_vDrawPatterned(d.bmp, 1, &s, &e, 0x8000);  // one pixel in 16, 32-bit mask: 0, 16, 32
  EXPECT_EQ(d.changed(), (std::set<std::pair<int, int>>{{0, 0}, {0, 16}, {0, 32}}));
  Canvas f(20, 20);
  POINT p = {3, -5}, q = {3, 10};
  f.clip(5, 5, 6, 6);  // the narrow clip is not used; the full-screen one is
  G_LINE_vDrawPatterned(f.bmp, 1, &p, &q, 0xFFFF);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(q.y, 10);
  EXPECT_EQ(f.changed().size(), 11u);
  POINT g0 = {3, 4}, g1 = {3, 4};
  G_LINE_vDrawPatterned(f.bmp, 2, &g0, &g1, 0x0000);  // coinciding ends: drawn whatever the pattern
  EXPECT_EQ(f.at(3, 4), 2);
  POINT h0 = {1, 1}, h1 = {5, 6};
  Canvas h(20, 20);
  G_LINE_vDrawPatterned(h.bmp, 1, &h0, &h1, 0xFFFF);
  EXPECT_TRUE(h.changed().empty());
}

TEST(Line, RecordedPixelsOfSlopedThinAndThickLines) {
  // Lines of every slope and length, short and far beyond the clip rectangle on every side,
  // one to six pixels thick, on a canvas clipped inside its edges and on one clipped at them.
  std::mt19937 rng(5);
  U64 sum = 0;
  for (int pass = 0; pass < 2; pass++) {
    Canvas c(61, 47);
    if (pass == 0) c.clip(3, 2, 57, 44);
    for (int i = 0; i < 3000; i++) {
      const S32 reach = i % 3 == 0 ? 5000 : i % 3 == 1 ? 200 : 40;
      auto coord = [&](S32 mid) { return (PIXEL)(mid - reach + (S32)(rng() % (2 * reach + 1))); };
      const POINT a = {coord(30), coord(23)}, b = {coord(30), coord(23)};
      const COLOR col = (COLOR)(1 + i);
      const U8 thickness = (U8)(rng() % 7);
      if (thickness == 0)
        G_LINE_vDraw(c.bmp, col, &a, &b);
      else
        G_LINE_vDrawThick(c.bmp, col, &a, &b, thickness);
      if (i % 100 == 99) sum = Checksum(c, sum);
    }
  }
  EXPECT_EQ(sum, 11897105785963236494ull);
}
