// Bitmaps, pixels, fills and block copies.
#include <gtest/gtest.h>

#include "canvas.h"

TEST(Bitmap, CreateRoundsBufferToEvenAndSetsClip) {
  Canvas c(5, 3, 0);
  BITMAP* b = c.bmp;
  EXPECT_EQ(b->__u32PixelWidthOfBuffer, 6u);
  EXPECT_EQ(b->__u32PixelHeightOfBuffer, 4u);
  EXPECT_EQ(b->s32ClipLeft, 0);
  EXPECT_EQ(b->s32ClipBottom, 0);
  EXPECT_EQ(b->s32ClipRight, 4);
  EXPECT_EQ(b->s32ClipTop, 2);
  EXPECT_EQ(b->s32ClipRight_full_screen, 4);
  EXPECT_EQ(b->s32ClipTop_full_screen, 2);
  EXPECT_EQ((uintptr_t)b->pBuffer % 4, 0u);
  // the fill covers the 48-byte buffer, padding column and row included
  G_BMP_vSet(b, 0x1234);
  const COLOR* p = (const COLOR*)b->pBuffer;
  for (int i = 0; i < 24; i++) EXPECT_EQ(p[i], 0x1234) << i;
}

TEST(Bitmap, FillCoversEveryWordOfTheBuffer) {
  // small buffers word by word, larger ones in wide stores with unaligned ends
  for (auto [w, h] : {std::pair{5u, 3u}, {37u, 9u}, {64u, 2u}, {33u, 33u}, {1u, 1u}}) {
    Canvas c(w, h, 0x5555);
    G_BMP_vSet(c.bmp, 0xA5C3);
    const COLOR* p = (const COLOR*)c.bmp->pBuffer;
    const size_t n = (size_t)c.bmp->__u32PixelWidthOfBuffer * c.bmp->__u32PixelHeightOfBuffer;
    for (size_t i = 0; i < n; i++) ASSERT_EQ(p[i], 0xA5C3) << w << "x" << h << " at " << i;
  }
}

TEST(Bitmap, FullScreenAndHeaderOnly) {
  BITMAP* full = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(full, nullptr);
  ASSERT_NE(full->pBuffer, nullptr);
  EXPECT_EQ(full->__u32PixelWidthOfBuffer, 800u);
  EXPECT_EQ(full->s32ClipTop, 479);
  G_BMP_vSet(full, 0xFFFF);
  G_BUFFERS_vFreeFullScreenBitmap(full);
  BITMAP* hdr = G_BUFFERS_pCreateFullScreenBitmapHeader();
  ASSERT_NE(hdr, nullptr);
  EXPECT_EQ(hdr->pBuffer, nullptr);
  EXPECT_EQ(hdr->pixels_wide, 800);
  G_BUFFERS_vFreeFullScreenBitmapHeader(hdr);
}

TEST(Pixel, LogicalRowsAreFlippedAndClipEdgesInclusive) {
  Canvas c(6, 4);
  const COLOR* p = (const COLOR*)c.bmp->pBuffer;
  G_PIXEL_vPut(c.bmp, 0, 0, 1);
  EXPECT_EQ(p[6 * 3], 1);  // first pixel of the last buffer row
  G_PIXEL_vPut(c.bmp, 0, 3, 2);
  EXPECT_EQ(p[0], 2);
  c.clip(1, 1, 4, 2);
  struct Case { PIXEL x, y; bool drawn; } cases[] = {
      {1, 1, true}, {4, 2, true}, {0, 1, false}, {5, 2, false}, {2, 0, false}, {2, 3, false}, {-1, -1, false}};
  for (const Case& k : cases) {
    G_BMP_vSet(c.bmp, 0);
    G_PIXEL_vPut(c.bmp, k.x, k.y, 7);
    EXPECT_EQ(c.count(7), k.drawn ? 1 : 0) << k.x << "," << k.y;
  }
  G_PIXEL_vPutDirect(c.bmp, 2, 1, 9);  // physical: row 1 from the top = logical y 2
  EXPECT_EQ(c.at(2, 2), 9);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(c.bmp, 2, 1), 9);
}

TEST(Pixel, AlphaIsBackgroundWeight) {
  Canvas c(2, 2, 0);
  G_PIXEL_vPutAlpha(c.bmp, 0, 0, 0x1234, 0);
  EXPECT_EQ(c.at(0, 0), 0x1234);
  G_PIXEL_vPutAlpha(c.bmp, 1, 1, 0xFFFF, 128);
  EXPECT_EQ(c.at(1, 1), RGB565(15, 31, 15));
  G_PIXEL_vPutAlpha(c.bmp, 5, 5, 0xFFFF, 0);  // outside: nothing
  EXPECT_EQ(c.count(0), 2);
}

TEST(Blocks, CopyPhysicalToLogicalTransparency) {
  Canvas src(4, 2), dst(4, 2, 0x0F0F);
  G_PIXEL_vPutDirect(src.bmp, 0, 0, 0xFFFF);  // top-left white, the rest black
  const POINT at = {0, 0}, from = {0, 0};
  G_BMP_vCopyPhysicalToLogical(dst.bmp, &at, src.bmp, &from, 4, 2, G_BMP_NO_TRANSPARENCY);
  EXPECT_EQ(dst.at(0, 1), 0xFFFF);  // upright: top row stays on top
  EXPECT_EQ(dst.count(0), 7);
  G_BMP_vSet(dst.bmp, 0x0F0F);
  G_BMP_vCopyPhysicalToLogical(dst.bmp, &at, src.bmp, &from, 4, 2, 0x0000);
  EXPECT_EQ(dst.at(0, 1), 0xFFFF);
  EXPECT_EQ(dst.count(0x0F0F), 7);  // black source pixels left the destination alone
}

TEST(Blocks, PlaceLogicalAndCopyRegion) {
  Canvas src(6, 4), dst(8, 6, 0x0001);
  for (PIXEL y = 0; y < 4; y++)
    for (PIXEL x = 0; x < 6; x++) G_PIXEL_vPut(src.bmp, x, y, (COLOR)(0x100 + y * 16 + x));
  const POINT to = {3, 2}, from = {1, 1};
  G_BMP_vPlaceLogicalOnLogical(dst.bmp, &to, src.bmp, &from, 3, 2);
  EXPECT_EQ(dst.at(3, 2), 0x100 + 16 + 1);
  EXPECT_EQ(dst.at(5, 3), 0x100 + 32 + 3);
  EXPECT_EQ(dst.changed(0x0001).size(), 6u);
  // region copy: 2 pixels of every source row, by linear indices
  Canvas d2(6, 4, 0x0001);
  G_BMP_vCopyRegion(src.bmp, d2.bmp, 1, 2, 2);
  EXPECT_EQ(d2.changed(0x0001).size(), 8u);
  EXPECT_EQ(d2.at(2, 3), src.at(1, 3));
  G_BMP_vCopyRegion(src.bmp, d2.bmp, 0, 0, 0);  // length 0 copies nothing
  // whole rows of equal strides: every pixel, padding column included
  Canvas d3(6, 4, 0x0001);
  G_BMP_vCopyRegion(src.bmp, d3.bmp, 0, 0, 6);
  EXPECT_EQ(d3.storage, src.storage);
  // within one bitmap, rows one after the other: row r + 1 takes row r's pixels as they were
  Canvas self(6, 4);
  for (PIXEL y = 0; y < 4; y++) G_PIXEL_vPutDirect(self.bmp, 0, y, (COLOR)(10 + y));
  G_BMP_vCopyRegion(self.bmp, self.bmp, 0, 1, 1);
  for (PIXEL y = 0; y < 4; y++) EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(self.bmp, 1, y), 10 + y) << y;
}
