// Built-in pictures from shape tests: the IMAGE32 record, row order from the bottom, and each
// shape of a set kept apart by its own test.
#include <gtest/gtest.h>

#include "g_iconart.h"

namespace {
enum Shape { BOTTOM_LEFT, RIGHT_COLUMN };

constexpr bool inside(Shape s, int x, int y, int w, int)
{
  return s == BOTTOM_LEFT ? (x == 0 && y == 0) : x == w - 1;
}
}  // namespace

G_ICONART_SHAPE_ICON(s_corner, inside, BOTTOM_LEFT, 3, 2, 10, 20, 30);
G_ICONART_SHAPE_ICON(s_column, inside, RIGHT_COLUMN, 3, 2, 40, 50, 60);

static U8 s_alpha(const ICON& i, int x, int y) { return ((const U8*)i.pBitmap)[(y * i.nWidth + x) * 4 + 3]; }

TEST(IconArt, ShapeIconsAreWholeImage32RecordsOfTheirOwnShape)
{
  for (const ICON* i : {&s_corner, &s_column}) {
    EXPECT_EQ(i->eCompression, ICON_PNG_IMAGE32);
    EXPECT_EQ(i->nWidth, 3);
    EXPECT_EQ(i->nHeight, 2);
    EXPECT_EQ(i->u32BitmapSize, 3u * 2u * 4u);
    EXPECT_EQ(i->pMask, nullptr);
  }
  const U8* px = (const U8*)s_corner.pBitmap;
  EXPECT_EQ(px[0], 10);  // every pixel carries the colour; only the alpha tells the shape
  EXPECT_EQ(px[1], 20);
  EXPECT_EQ(px[2], 30);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) {
      EXPECT_EQ(s_alpha(s_corner, x, y), x == 0 && y == 0 ? 255 : 0) << x << "," << y;
      EXPECT_EQ(s_alpha(s_column, x, y), x == 2 ? 255 : 0) << x << "," << y;
    }
}
