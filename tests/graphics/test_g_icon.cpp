// Icons: the five palette encodings, masks, quarter turns, picture icons and malformed data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "g_icon.h"
#include "picture.h"

// Palette entry v = colour 0x100 + v, so a drawn pixel tells its index.
static COLOR s_palette[16];

class Icon : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int v = 0; v < 16; v++) s_palette[v] = (COLOR)(0x100 + v);
    G_ICON_vSetIconPalette(s_palette);
  }
};

// 3 x 2 icon, top row 1 2 3, bottom row 4 5 6 (unpadded: the second row starts in a low nibble)
static const std::vector<U8> s_unpadded = {0x12, 0x34, 0x56};

static void s_ExpectGrid(const Canvas& c, PIXEL x0, PIXEL y0) {
  EXPECT_EQ(c.at(x0, y0 + 1), 0x101);
  EXPECT_EQ(c.at(x0 + 2, y0 + 1), 0x103);
  EXPECT_EQ(c.at(x0, y0), 0x104);
  EXPECT_EQ(c.at(x0 + 2, y0), 0x106);
}

TEST_F(Icon, UnpaddedAndPaddedDecodeTheSamePicture) {
  Canvas a(8, 8);
  const ICON un = {s_unpadded.data(), nullptr, 3, 2, ICON_UNPADDED_BUFFERS, 3, 0};
  const POINT at = {2, 3};
  G_ICON_vPut(a.bmp, &un, &at);
  s_ExpectGrid(a, 2, 3);
  EXPECT_EQ(a.changed().size(), 6u);
  // padded: a container 8 pixels wide (stride 8), rows of one 32-bit word
  std::vector<U32> words = {0x12300000, 0x45600000};
  BITMAP container = {};
  container.pBuffer = words.data();
  container.__u32PixelWidthOfBuffer = 8;
  container.__u32PixelHeightOfBuffer = 2;
  const ICON pad = {&container, nullptr, 3, 2, ICON_PADDED_BITMAPS, 0, 0};
  Canvas b(8, 8);
  G_ICON_vPut(b.bmp, &pad, &at);
  EXPECT_EQ(b.changed(), a.changed());
  s_ExpectGrid(b, 2, 3);
}

TEST_F(Icon, MasksAndTransparentIndexes) {
  const std::vector<U8> mask = {0xF0, 0x0F, 0x00};  // top-left and bottom-left transparent
  const ICON masked = {s_unpadded.data(), mask.data(), 3, 2, ICON_UNPADDED_BUFFERS, 3, 3};
  Canvas a(8, 8);
  const POINT at = {0, 0};
  G_ICON_vPut(a.bmp, &masked, &at);
  EXPECT_EQ(a.changed().size(), 4u);
  EXPECT_EQ(a.at(0, 1), 0);
  EXPECT_EQ(a.at(0, 0), 0);
  const U8 transparent = 5;
  const ICON keyed = {s_unpadded.data(), &transparent, 3, 2, ICON_TRANSPARENT_COLOR, 3, 0};
  Canvas b(8, 8);
  G_ICON_vPut(b.bmp, &keyed, &at);
  EXPECT_EQ(b.changed().size(), 5u);
  EXPECT_EQ(b.at(1, 0), 0);
  const ICON noKey = {s_unpadded.data(), nullptr, 3, 2, ICON_TRANSPARENT_COLOR, 3, 0};
  Canvas d(8, 8);
  G_ICON_vPut(d.bmp, &noKey, &at);
  EXPECT_TRUE(d.changed().empty());
}

TEST_F(Icon, RunLengthIcons) {
  // 4 x 2, all index 15: marker 0, run of 8 fifteens: 0, 7, F
  const std::vector<U8> fifteens = {0x00, 0x7F};
  Canvas a(8, 8);
  const POINT at = {1, 1};
  const ICON rle = {fifteens.data(), nullptr, 4, 2, ICON_RLE_BUFFERS, 2, 0};
  G_ICON_vPut(a.bmp, &rle, &at);
  EXPECT_EQ(a.count(0x10F), 8);  // without a mask index 15 is drawn
  const ICON masked = {fifteens.data(), fifteens.data(), 4, 2, ICON_RLE_BUFFERS, 2, 2};
  Canvas b(8, 8);
  G_ICON_vPut(b.bmp, &masked, &at);  // a mask stream of all 15: nothing
  EXPECT_TRUE(b.changed().empty());
  const U8 key = 15;
  const ICON keyed = {fifteens.data(), &key, 4, 2, ICON_RLE_TRANSPARENT_COLOR, 2, 0};
  Canvas d(8, 8, 0x0F0F);
  G_ICON_vPut(d.bmp, &keyed, &at);
  EXPECT_EQ(d.count(0x0F0F), 64);
  // mixed stream: marker 0, values 1 2, run of four 3s, value 4 (2 rows of 4)
  const std::vector<U8> mixed = {0x01, 0x20, 0x33, 0x4F};
  const ICON m = {mixed.data(), nullptr, 4, 2, ICON_RLE_BUFFERS, 4, 0};
  Canvas e(8, 8);
  G_ICON_vPut(e.bmp, &m, &at);
  EXPECT_EQ(e.at(1, 2), 0x101);
  EXPECT_EQ(e.at(2, 2), 0x102);
  EXPECT_EQ(e.at(3, 2), 0x103);
  EXPECT_EQ(e.at(2, 1), 0x103);  // bottom row: 3 3 4 15
  EXPECT_EQ(e.at(3, 1), 0x104);
  EXPECT_EQ(e.at(4, 1), 0x10F);
}

TEST_F(Icon, QuarterTurns) {
  const std::vector<U8> two = {0x12};  // 2 x 1
  const ICON icon = {two.data(), nullptr, 2, 1, ICON_UNPADDED_BUFFERS, 1, 0};
  struct Case { int rotation; std::set<std::pair<int, int>> at; } cases[] = {
      {G_ICON_ROTATE_0, {{10, 10}, {11, 10}}}, {G_ICON_ROTATE_90, {{10, 10}, {10, 9}}},
      {G_ICON_ROTATE_180, {{10, 10}, {9, 10}}}, {G_ICON_ROTATE_270, {{10, 10}, {10, 11}}}, {7, {{10, 10}, {11, 10}}}};
  const POINT anchor = {10, 10};
  for (const Case& k : cases) {
    Canvas c(20, 20);
    G_ICON_vPutRotated(c.bmp, &icon, &anchor, (G_ICON_ROTATION)k.rotation);
    EXPECT_EQ(c.changed(), k.at) << k.rotation;
  }
  struct Angle { double rad; std::set<std::pair<int, int>> at; } angles[] = {
      {0.7, {{10, 10}, {11, 10}}}, {0.8, {{10, 10}, {10, 9}}}, {-1.0, {{10, 10}, {11, 10}}}, {NAN, {{10, 10}, {11, 10}}}};
  for (const Angle& k : angles) {
    Canvas c(20, 20);
    G_ICON_vPutRotatedAngle(c.bmp, &icon, &anchor, &anchor, k.rad);
    EXPECT_EQ(c.changed(), k.at) << k.rad;
  }
}

TEST_F(Icon, PictureIconsChooseTheirRoutineBySize) {
  // a picture one pixel too wide for the clip: the whole-picture routine draws nothing, the
  // per-pixel one draws the rest
  for (S32 h : {59, 60}) {
    Picture p(60, h);
    p.fill(255, 255, 255, 255);
    const ICON icon = {p.bytes.data(), nullptr, 60, h, ICON_PNG_IMAGE32, (U32)p.bytes.size(), 0};
    Canvas c(70, 70);
    c.clip(0, 0, 58, 69);
    const POINT at = {0, 0};
    G_ICON_vPut(c.bmp, &icon, &at);
    EXPECT_EQ(c.count(0xFFFF), h == 59 ? 59 * 59 : 0) << h;
    Canvas d(70, 70);
    G_ICON_vPutRotated(d.bmp, &icon, &at, G_ICON_ROTATE_90);  // pictures are not drawn by quarter turns
    EXPECT_TRUE(d.changed().empty());
  }
}

TEST_F(Icon, NullAndMalformedIconsDrawNothingOutside) {
  Canvas c(8, 8, 0x0F0F);
  const POINT at = {0, 0};
  G_ICON_vPut(c.bmp, nullptr, &at);
  G_ICON_vPutRotated(c.bmp, nullptr, &at, G_ICON_ROTATE_90);
  G_ICON_vPutRotatedAngle(c.bmp, nullptr, &at, &at, 1.0);
  EXPECT_EQ(G_ICON_u32GetWidth(nullptr), 0u);
  EXPECT_EQ(G_ICON_u32GetHeight(nullptr), 0u);
  // a run-length stream far shorter than the icon: drawing stops where the data ends
  std::vector<U8> cut = {0x01, 0x20};  // marker 0, then 1, 2, then a token cut off
  const ICON shortRle = {cut.data(), nullptr, 100, 1, ICON_RLE_BUFFERS, 2, 0};
  G_ICON_vPut(c.bmp, &shortRle, &at);
  EXPECT_EQ(c.changed(0x0F0F).size(), 2u);
  // an unpadded array smaller than its stated size: nothing at all
  std::vector<U8> small = {0x12};
  const ICON shortArr = {small.data(), nullptr, 40, 40, ICON_UNPADDED_BUFFERS, 1, 0};
  Canvas d(8, 8, 0x0F0F);
  G_ICON_vPut(d.bmp, &shortArr, &at);
  const ICON negative = {small.data(), nullptr, -3, 4, ICON_UNPADDED_BUFFERS, 0, 0};
  G_ICON_vPut(d.bmp, &negative, &at);
  const ICON unknown = {small.data(), nullptr, 1, 1, (ICON_COMPRESSION)9, 0, 0};
  G_ICON_vPut(d.bmp, &unknown, &at);
  // a padded icon wider than its container
  std::vector<U32> words = {0x11111111};
  BITMAP container = {};
  container.pBuffer = words.data();
  container.__u32PixelWidthOfBuffer = 8;
  container.__u32PixelHeightOfBuffer = 1;
  const ICON wide = {&container, nullptr, 9, 1, ICON_PADDED_BITMAPS, 0, 0};
  G_ICON_vPut(d.bmp, &wide, &at);
  EXPECT_EQ(d.count(0x0F0F), 64);
}
