// Rotated text: angle 0 against upright text, quarter turns, sizes, the outlined and depth forms,
// and very large text that no longer fits the nominal picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "canvas.h"
#include "g_rottext.h"
#include "golden.h"
#include "text_env.h"

static ::testing::Environment* const s_gRottextEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
static Box s_Box(const Canvas& c, COLOR bg = 0) {
  Box b;
  for (auto& p : c.changed(bg))
    b.x0 = std::min(b.x0, p.first), b.y0 = std::min(b.y0, p.second), b.x1 = std::max(b.x1, p.first),
    b.y1 = std::max(b.y1, p.second);
  return b;
}

// Pictures of text hold colours widened to 8 bits (c << 3); drawn back they may lose one step.
static int s_Near(const Canvas& c, COLOR want) {
  int n = 0;
  for (PIXEL y = 0; y < c.bmp->pixels_high; y++)
    for (PIXEL x = 0; x < c.bmp->pixels_wide; x++) {
      const COLOR v = c.at(x, y);
      n += std::abs((v >> 11) - (want >> 11)) <= 1 && std::abs(((v >> 5) & 63) - ((want >> 5) & 63)) <= 1 &&
           std::abs((v & 31) - (want & 31)) <= 1;
    }
  return n;
}

TEST(RotatedText, AngleZeroMatchesUprightText) {
  Canvas up(400, 300), rot(400, 300);
  const FONT_DEF* f = &myriad_pro_fonts[0][26];
  POINT at = {100, 200};
  G_TRUETYPE_M_vPut(up.bmp, "Lake 12", &at, 0xFFFF, f);
  const POINT anchor = {100, 200}, centre = {0, 0};
  G_TRUETYPE_M_vPutRotated(rot.bmp, "Lake 12", &anchor, 0xFFFF, f, &centre, 0.0);
  int strong = 0;
  for (PIXEL y = 0; y < 300; y++)
    for (PIXEL x = 0; x < 400; x++) {
      const COLOR u = up.at(x, y), r = rot.at(x, y);
      EXPECT_LE(std::abs((int)(u >> 11) - (int)(r >> 11)), 1) << x << "," << y;
      strong += (u == 0xFFFF);
    }
  EXPECT_GT(strong, 50);
}

TEST(RotatedText, QuarterTurnRunsUpwards) {
  Canvas c(300, 400);
  const POINT anchor = {150, 100}, centre = {0, 0};
  G_TRUETYPE_vPutRotated(c.bmp, "NORTH", &anchor, &centre, M_PI / 2, 0xFFFF, 26, 0);
  const Box b = s_Box(c);
  EXPECT_GT(b.y1 - b.y0, 3 * (b.x1 - b.x0));
  EXPECT_GE(b.y0, 98);
  EXPECT_LE(b.x1, 152);  // the glyphs' tops now point left
}

TEST(RotatedText, SixteenBitTextIsReadByteByByte) {
  // the high byte 0 of each 16-bit character has no glyph; the low bytes draw as 8-bit text
  Canvas wide(300, 100), narrow(300, 100);
  const POINT anchor = {10, 40}, centre = {0, 0};
  {
    NarrowAfter restore;
    TEXT_vSetLanguage(LANGUAGE_KOREAN);
    G_TRUETYPE_M_vPutRotated(wide.bmp, TEXT_Wide({'A', 'B'}).c_str(), &anchor, 0xFFFF, &myriad_pro_fonts[0][21],
                             &centre, 0.0);
  }
  G_TRUETYPE_M_vPutRotated(narrow.bmp, "AB", &anchor, 0xFFFF, &myriad_pro_fonts[0][21], &centre, 0.0);
  EXPECT_FALSE(wide.changed().empty());
  EXPECT_EQ(wide.changed(), narrow.changed());
}

TEST(RotatedText, SizesOutsideTheTablesDrawNothing) {
  Canvas c(100, 100);
  const POINT anchor = {50, 50}, centre = {0, 0};
  for (U32 s : {0u, 162u}) G_TRUETYPE_vPutRotated(c.bmp, "X", &anchor, &centre, 0.5, 0xFFFF, s, 0);
  G_TRUETYPE_M_vPutRotated(c.bmp, nullptr, &anchor, 0xFFFF, &myriad_pro_fonts[0][17], &centre, 0.5);
  EXPECT_TRUE(c.changed().empty());
}

TEST(RotatedText, LargeTextStaysInsideItsPicture) {
  // size 161: glyphs about 219 pixels high, with descenders and rings far beyond size + 34 rows
  Canvas c(600, 479);
  const POINT anchor = {20, 120}, centre = {0, 0};
  G_TRUETYPE_vPutRotated(c.bmp, "\xC5gy", &anchor, &centre, 0.0, 0xFFFF, 161, 0);
  const Box b = s_Box(c);
  EXPECT_GT(b.y1, 120 + 161 + 10);  // the ring of the A, above the old picture's top
  EXPECT_LT(b.y0, 120 - 32);        // the descenders, below the old picture's bottom
  Canvas d(600, 479);
  vDrawRotateText(d.bmp, "\xC5gy", &anchor, 0xFFFF, &myriad_pro_fonts[0][161], &centre, 0.2, 1, 0x001F, TRUE, 0x07E0);
  EXPECT_GT(s_Near(d, 0xFFFF), 1000);
}

TEST(RotatedText, OutlineBackgroundAndDepthDigits) {
  Canvas c(300, 120);
  const POINT anchor = {20, 40}, centre = {0, 0};
  vDrawRotateText(c.bmp, "Pier", &anchor, 0xFFFF, &myriad_pro_fonts[0][26], &centre, 0.0, 1, 0x001F, TRUE, 0x07E0);
  EXPECT_GT(s_Near(c, 0x07E0), 200);  // the panel
  EXPECT_GT(s_Near(c, 0x001F), 50);   // the outline
  EXPECT_GT(s_Near(c, 0xFFFF), 50);
  // decimals in the smaller font, six rows lower; the point itself is not drawn
  Canvas whole(300, 120), part(300, 120);
  vDrawRotateDepth(whole.bmp, "12", &anchor, 0xFFFF, &myriad_pro_fonts[0][38], &myriad_pro_fonts[0][21], &centre, 0.0, 0,
                   0, FALSE, 0);
  vDrawRotateDepth(part.bmp, "12.5", &anchor, 0xFFFF, &myriad_pro_fonts[0][38], &myriad_pro_fonts[0][21], &centre, 0.0,
                   0, 0, FALSE, 0);
  const Box bw = s_Box(whole), bp = s_Box(part);
  EXPECT_EQ(bp.y0, bw.y0 - 6);
  EXPECT_GT(bp.x1, bw.x1);
  EXPECT_LE(bp.x1 - bw.x1, (int)G_TRUETYPE_u32GetWidth("5", 21, 0) + 3);  // no room for the point
  Canvas none(300, 120);
  vDrawRotateDepth(none.bmp, "1.5", &anchor, 0xFFFF, &myriad_pro_fonts[0][38], &myriad_pro_fonts[0][0], &centre, 0.0,
                   0, 0, FALSE, 0);
  EXPECT_TRUE(none.changed().empty());  // a decimal font that cannot be looked up: nothing
}

TEST(RotatedText, GoldenLabels) {
  Canvas c(320, 240, RGB565(4, 16, 12));
  const POINT centre = {0, 0};
  const POINT a1 = {10, 10}, a2 = {150, 175}, a3 = {295, 20}, a4 = {20, 195};
  G_TRUETYPE_vPutRotated(c.bmp, "Depth contour", &a1, &centre, M_PI / 6, 0xFFFF, 21, 0);
  vDrawRotateText(c.bmp, "Marina", &a2, 0xFFE0, &myriad_pro_fonts[0][26], &centre, -M_PI / 8, 1, 0x0000, FALSE, 0);
  vDrawRotateText(c.bmp, "Buoy 7", &a3, 0x0000, &myriad_pro_fonts[1][17], &centre, M_PI / 2, 0, 0, TRUE, 0xFFFF);
  vDrawRotateDepth(c.bmp, "12.5", &a4, 0xF800, &myriad_pro_fonts[0][38], &myriad_pro_fonts[0][21], &centre, -0.2, 1,
                   0xFFFF, FALSE, 0);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "text_rotated"));
}
