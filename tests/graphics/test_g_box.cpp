// Boxes: outlines, fills, rounded corners and the blended forms.
#include <gtest/gtest.h>

#include "canvas.h"
#include "g_box.h"

// Draws boxes on small canvases and checks which pixels changed and how often each was blended. A
// box covers x to x + width - 1 and y to y + height - 1 from its anchor. The plain and opaque
// forms serve as the reference for the rounded and blended ones, and G_BMP_colorBlendWeight gives
// the colour expected after one or two blends.
static const COLOR BG = RGB565(4, 8, 4);

TEST(Box, OutlineAndFill) {
  Canvas c(20, 20);
  const POINT at = {2, 3};
  G_BOX_vDraw(c.bmp, 1, &at, 5, 4);
  // The perimeter counts each corner once: 2 * 5 + 2 * 4 - 4 = 14.
  EXPECT_EQ(c.changed().size(), 14u);
  EXPECT_EQ(c.at(2, 3), 1);
  EXPECT_EQ(c.at(6, 6), 1);
  EXPECT_EQ(c.at(4, 4), 0);
  G_BMP_vSet(c.bmp, 0);
  G_BOX_vDrawFilled(c.bmp, 1, &at, 5, 0);
  EXPECT_TRUE(c.changed().empty());
  G_BOX_vDrawFilled(c.bmp, 1, &at, 1, 3);
  EXPECT_EQ(c.changed(), (std::set<std::pair<int, int>>{{2, 3}, {2, 4}, {2, 5}}));
  // a box far larger than the bitmap fills just the visible part, without visiting every row
  const POINT far = {-100000, -2000000000};
  // The right edge is -100000 + 100010 - 1 = 9, leaving columns 0 to 9. The top edge, 2294967294,
  // does not fit a signed 32-bit value, so it must not wrap before clipping.
  G_BOX_vDrawFilled(c.bmp, 2, &far, 100010, 0xFFFFFFFFu);
  EXPECT_EQ(c.count(2), 10 * 20);
}

TEST(Box, AlphaFillBlendsOnceOutlineCornersTwice) {
  Canvas c(20, 20, BG);
  const POINT at = {2, 3};
  G_BOX_vDrawFilledAlpha(c.bmp, 0xFFFF, &at, 6, 5, 100);
  const COLOR once = G_BMP_colorBlendWeight(0xFFFF, BG, 100);
  EXPECT_EQ(c.count(once), 30);
  Canvas d(20, 20, BG);
  G_BOX_vDrawAlpha(d.bmp, 0xFFFF, &at, 6, 5, 100);
  // A corner lies on two edges and is blended over its own first result; the other 14 of the 18
  // perimeter pixels are blended once.
  EXPECT_EQ(d.count(G_BMP_colorBlendWeight(0xFFFF, once, 100)), 4);
  EXPECT_EQ(d.count(once), 18 - 4);
}

TEST(Box, RoundedWithRadiusZeroIsPlain) {
  Canvas a(20, 20), b(20, 20);
  const POINT at = {1, 2};
  G_BOX_vDrawRounded(a.bmp, 1, &at, 9, 7, 0);
  G_BOX_vDraw(b.bmp, 1, &at, 9, 7);
  EXPECT_EQ(a.changed(), b.changed());
  G_BOX_vDrawRoundedFilled(a.bmp, 1, &at, 9, 7, 0);
  G_BOX_vDrawFilled(b.bmp, 1, &at, 9, 7);
  EXPECT_EQ(a.changed(), b.changed());
}

TEST(Box, RoundedOutlineIsSymmetricAndCutsCorners) {
  Canvas c(40, 40);
  const POINT at = {5, 5};
  G_BOX_vDrawRounded(c.bmp, 1, &at, 21, 15, 5);
  const auto s = c.changed();
  EXPECT_FALSE(s.count({5, 5}));  // corner pixel cut away
  EXPECT_TRUE(s.count({15, 5}) && s.count({5, 12}) && s.count({25, 12}) && s.count({15, 19}));
  for (auto& p : s) {
    // Columns run from 5 to 25 and rows from 5 to 19, so mirrored coordinates add up to 30 and 24.
    EXPECT_TRUE(s.count({30 - p.first, p.second})) << p.first << "," << p.second;  // mirror in x
    EXPECT_TRUE(s.count({p.first, 24 - p.second})) << p.first << "," << p.second;  // mirror in y
  }
}

TEST(Box, RoundedAlphaFillBlendsExactlyTheOpaqueShapeOnce) {
  for (U32 r : {1u, 2u, 3u, 5u, 9u, 12u}) {
    // The smallest height leaves just two straight rows between the corner bands.
    for (U32 h : {2 * r + 2, 2 * r + 3, 2 * r + 10}) {
      Canvas opaque(60, 60, BG), blended(60, 60, BG);
      const POINT at = {3, 4};
      G_BOX_vDrawRoundedFilled(opaque.bmp, 0xFFFF, &at, 2 * r + 17, h, r);
      G_BOX_vDrawRoundedFilledAlpha(blended.bmp, 0xFFFF, &at, 2 * r + 17, h, r, 90);
      const auto shape = opaque.changed(BG);
      EXPECT_EQ(blended.changed(BG), shape) << "r " << r << " h " << h;
      // Equal shapes would not reveal a pixel blended twice; counting the once-blended colour
      // does.
      EXPECT_EQ(blended.count(G_BMP_colorBlendWeight(0xFFFF, BG, 90)), (int)shape.size()) << "r " << r << " h " << h;
    }
  }
}

TEST(Box, RoundedAlphaOutlineBlendsStraightEdgesOnce) {
  Canvas c(40, 40, BG);
  const POINT at = {5, 5};
  G_BOX_vDrawRoundedAlpha(c.bmp, 0xFFFF, &at, 21, 15, 4, 60);
  Canvas d(40, 40, BG);
  G_BOX_vDrawRounded(d.bmp, 0xFFFF, &at, 21, 15, 4);
  EXPECT_EQ(c.changed(BG), d.changed(BG));
  EXPECT_EQ(c.at(15, 5), G_BMP_colorBlendWeight(0xFFFF, BG, 60));
}
