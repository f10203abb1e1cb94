// Pictures: run escapes, the two blend rules, clipping, halves, parts and 16-bit pictures.
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"
#include "checksum.h"
#include "picture.h"

static const COLOR RED = RGB565(31, 0, 0);

TEST(Image32, RunEscapeRepeatsPreviousAndStopsAtRowEnd) {
  Picture p(10, 2);
  p.px(255, 0, 0, 255).run(9);  // row 0: ten red
  p.px(0, 0, 255, 255).run(20);  // row 1: blue, the run is cut at the row end
  Canvas c(12, 4);
  const POINT at = {1, 1};
  const IMAGE32 img = p.image();
  G_IMAGE32_vPut(c.bmp, &img, &at);
  EXPECT_EQ(c.count(RED), 10);
  EXPECT_EQ(c.count(RGB565(0, 0, 31)), 10);
  EXPECT_EQ(c.at(1, 1), RED);
  EXPECT_EQ(c.at(10, 2), RGB565(0, 0, 31));
}

TEST(Image32, EscapeAfterTransparentRecordLeavesPixels) {
  Picture p(5, 1);
  p.px(10, 20, 30, 0).run(4);
  Canvas c(6, 2, 0x1234);
  const POINT at = {0, 0};
  const IMAGE32 img = p.image();
  G_IMAGE32_vPutOld(c.bmp, &img, &at);
  EXPECT_EQ(c.count(0x1234), 12);
  Picture q(3, 1);
  q.run(2).px(255, 255, 255, 255);  // an escape first repeats opaque black
  const IMAGE32 iq = q.image();
  G_IMAGE32_vPutOld(c.bmp, &iq, &at);
  EXPECT_EQ(c.at(0, 0), 0x0000);
  EXPECT_EQ(c.at(1, 0), 0x0000);
  EXPECT_EQ(c.at(2, 0), 0xFFFF);
}

TEST(Image32, BlendRules) {
  struct Case { U8 alpha; COLOR shift8, div255; } cases[] = {
      {128, RGB565(15, 0, 0), RGB565(15, 0, 0)}, {255, RED, RED}, {0, 0, 0}, {1, 0, 0}, {254, RGB565(30, 0, 0), RGB565(30, 0, 0)}};
  for (const Case& k : cases) {
    Picture p(1, 1);
    p.px(255, 0, 0, k.alpha);
    const IMAGE32 img = p.image();
    Canvas a(2, 2), b(2, 2);
    const POINT at = {0, 0};
    G_IMAGE32_vPut(a.bmp, &img, &at);
    G_IMAGE32_vPutOld(b.bmp, &img, &at);
    EXPECT_EQ(a.at(0, 0), k.shift8) << (int)k.alpha;
    EXPECT_EQ(b.at(0, 0), k.div255) << (int)k.alpha;
  }
  // the rules differ over a white background: (128*0 + 127*31) >> 8 = 15, / 255 = 15; green 63: 31 vs 31
  Picture p(1, 1);
  p.px(0, 0, 0, 200);
  const IMAGE32 img = p.image();
  Canvas a(1, 1, 0xFFFF), b(1, 1, 0xFFFF);
  const POINT at = {0, 0};
  G_IMAGE32_vPut(a.bmp, &img, &at);
  G_IMAGE32_vPutOld(b.bmp, &img, &at);
  EXPECT_EQ(a.at(0, 0), RGB565(55 * 31 >> 8, 55 * 63 >> 8, 55 * 31 >> 8));
  EXPECT_EQ(b.at(0, 0), RGB565(55 * 31 / 255, 55 * 63 / 255, 55 * 31 / 255));
}

TEST(Image32, WholePictureClipVersusPerPixel) {
  Picture p(10, 10);
  p.fill(255, 0, 0, 255);
  const IMAGE32 img = p.image();
  Canvas a(20, 20), b(20, 20);
  a.clip(0, 0, 10, 19);
  b.clip(0, 0, 10, 19);
  const POINT at = {2, 2};  // right column at x = 11, one beyond the clip
  G_IMAGE32_vPut(a.bmp, &img, &at);
  G_IMAGE32_vPutOld(b.bmp, &img, &at);
  EXPECT_EQ(a.count(RED), 0);
  EXPECT_EQ(b.count(RED), 90);
  const POINT off = {-5, -5};
  G_IMAGE32_vPutOld(b.bmp, &img, &off);  // partly off the bitmap: clipped
  EXPECT_EQ(b.count(RED), 90 + 25 - 9);
}

TEST(Image32, HalvesAndParts) {
  struct Case { U8 top, left; int rows, cols; } cases[] = {{1, 0, 6, 4}, {2, 0, 5, 4}, {0, 1, 10, 3}, {0, 2, 10, 2}, {1, 1, 6, 3}};
  for (const Case& k : cases) {
    Picture p(4, 10);
    p.fill(255, 0, 0, 255);
    const IMAGE32 img = p.image();
    Canvas c(6, 12);
    const POINT at = {0, 0};
    G_IMAGE32_vPut_Half(c.bmp, &img, &at, k.top, k.left);
    EXPECT_EQ(c.count(RED), k.rows * k.cols) << (int)k.top << "," << (int)k.left;
  }
  Canvas c(6, 12);
  const POINT at = {0, 0};
  G_IMAGE32_vPut_Half(c.bmp, nullptr, &at, 1, 0);
  struct Part { float f; int rows; } parts[] = {{0.5f, 4}, {-1.0f, 0}, {2.0f, 9}, {1.0f, 9}};
  for (const Part& k : parts) {
    Picture p(3, 9);
    p.fill(255, 0, 0, 255);
    const IMAGE32 img = p.image();
    Canvas d(4, 10);
    G_IMAGE32_PART_vPutNew(d.bmp, &img, &at, 1.0f, k.f);
    EXPECT_EQ(d.count(RED), k.rows * 3) << k.f;
    if (k.rows > 0) {
      EXPECT_EQ(d.at(0, 0), RED);  // the lowest rows
    }
  }
}

TEST(Image32, WholePictureBlitDrawsWhatTheRecordWalkDraws) {
  // The whole-picture blit takes runs of opaque and of translucent records in one go; the
  // halves routine with no half chosen visits record by record under the same blend rule.
  // Random pictures of every kind of record, escapes after each, long and short runs, over a
  // background of random colours; sized streams cut at random points among them.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; round++) {
    const S32 w = 1 + (S32)(rng() % 70), h = 1 + (S32)(rng() % 6);
    Picture p(w, h);
    const U8 kinds[] = {255, 255, 0, 1, 128, 254};
    while ((S32)p.bytes.size() < 4 * w * h) {
      const U8 a = kinds[rng() % 6];
      const U32 n = 1 + rng() % (rng() % 4 == 0 ? 40 : 5);
      for (U32 i = 0; i < n; i++) p.px((U8)rng(), (U8)rng(), (U8)rng(), a);
      if (rng() % 3 == 0) p.run((U16)(rng() % 30));
    }
    if (round % 4 == 3) p.bytes.resize(rng() % p.bytes.size());
    const IMAGE32 img = p.image(round % 8 != 0 || round % 4 == 3);
    Canvas a(72, 8), b(72, 8);
    for (size_t i = 0; i < a.storage.size(); i++) a.storage[i] = b.storage[i] = rng();
    const POINT at = {(PIXEL)(rng() % 2), (PIXEL)(rng() % 2)};
    G_IMAGE32_vPut(a.bmp, &img, &at);
    G_IMAGE32_vPut_Half(b.bmp, &img, &at, 0, 0);
    ASSERT_EQ(a.storage, b.storage) << "round " << round << ", " << w << "x" << h;
  }
}

TEST(Image32, TruncatedStreamStopsInsideItsData) {
  Picture p(8, 8);
  p.px(255, 0, 0, 255).run(7).px(0, 255, 0, 255);  // 2 rows' worth of a 64-pixel picture
  const IMAGE32 img = p.image();  // sized: the routines know it is 12 bytes
  Canvas c(10, 10);
  const POINT at = {0, 0};
  G_IMAGE32_vPutOld(c.bmp, &img, &at);
  G_IMAGE32_vPut(c.bmp, &img, &at);
  G_IMAGE32_PART_vPutNew(c.bmp, &img, &at, 1.0f, 1.0f);
  EXPECT_EQ(c.count(RED), 8);
  EXPECT_EQ(c.count(RGB565(0, 63, 0)), 1);
  const IMAGE32 empty = {p.bytes.data(), nullptr, 0, 5, 5, 0};
  G_IMAGE32_vPut(c.bmp, &empty, &at);
  const IMAGE32 none = {nullptr, nullptr, 4, 4, 5, 0};
  G_IMAGE32_vPutOld(c.bmp, &none, &at);
}

TEST(Image16, EscapesRepeatLastColourOfTheRow) {
  // row 0: 0x1111, run of 3; row 1: a run first (black), then 0x2222, run cut at the row end
  std::vector<COLOR> d = {0x1111, 0xFFFF, 3, 0xFFFF, 1, 0x2222, 0xFFFF, 9};
  const IMAGE img = {d.data(), nullptr, 4, 2, 0, (U32)(d.size() * 2)};
  Canvas c(4, 2, 0x0F0F);
  const POINT at = {0, 0};
  G_IMAGE_vPut(c.bmp, &img, &at);
  EXPECT_EQ(c.count(0x1111), 4);
  EXPECT_EQ(c.at(0, 1), 0x0000);
  EXPECT_EQ(c.count(0x2222), 3);
  Canvas e(4, 2, 0x0F0F);
  G_IMAGE_PART_vPutNew(e.bmp, &img, &at, 1.0f, 0.5f);
  EXPECT_EQ(e.count(0x1111), 4);
  EXPECT_EQ(e.count(0x0F0F), 4);
  std::vector<COLOR> plain = {1, 2, 3, 4, 5, 6};
  const IMAGE raw = {plain.data(), nullptr, 3, 2, 0, 12};
  Canvas f(3, 2, 0x0F0F);
  G_IMAGE_PART_vPut(f.bmp, &raw, &at, 0.7f, 3.0f);  // 2 columns of both rows; the fraction above 1 is capped
  EXPECT_EQ(f.at(0, 0), 1);
  EXPECT_EQ(f.at(1, 1), 5);
  EXPECT_EQ(f.count(0x0F0F), 2);
}

TEST(Image32, RecordedPixelsOfThePerPixelClippedBlit) {
  // Random pictures with escapes, sized and unsized, some cut short, placed across every edge
  // of a clip rectangle inside the canvas and of one at its edges, over random colours.
  std::mt19937 rng(17);
  U64 sum = 0;
  for (int round = 0; round < 400; round++) {
    const S32 w = 1 + (S32)(rng() % 60), h = 1 + (S32)(rng() % 60);
    Picture p = RandomPicture(rng, w, h, true);
    if (round % 5 == 4) p.bytes.resize(rng() % p.bytes.size());
    const IMAGE32 img = p.image(round % 7 != 0 || round % 5 == 4);
    Canvas c(53, 41);
    Scramble(c, rng);
    if (round % 2 == 0) c.clip(4, 3, 47, 36);
    const POINT at = {(PIXEL)(rng() % 110) - 60, (PIXEL)(rng() % 100) - 60};
    G_IMAGE32_vPutOld(c.bmp, &img, &at);
    sum = Checksum(c, sum);
  }
  EXPECT_EQ(sum, 10583270275704787408ull);
}

TEST(Image32, ClippedBlitOfAPictureDrawnAgainAndRewrittenInPlace) {
  // A small picture's clipped blit is decoded once and drawn from the decoded form after: each
  // drawing must give what the record-by-record clipped blend gives, also once the picture's
  // bytes have been rewritten in the same buffer (the same size or not, sized or not).
  std::mt19937 rng(23);
  for (int round = 0; round < 120; round++) {
    const S32 w = 1 + (S32)(rng() % 40), h = 1 + (S32)(rng() % 40);
    const bool sized = round % 3 != 0;
    Picture p = RandomPicture(rng, w, h, true);
    p.bytes.reserve(8 * (size_t)w * (size_t)h + 64);
    const U8* const buffer = p.bytes.data();
    const POINT at = {(PIXEL)(rng() % 60) - 20, (PIXEL)(rng() % 50) - 20};
    for (int drawing = 0; drawing < 4; drawing++) {
      if (drawing == 2) {  // new records in the same buffer
        const Picture q = RandomPicture(rng, w, h, true);
        p.bytes.assign(q.bytes.begin(), q.bytes.end());
        ASSERT_EQ(p.bytes.data(), buffer);
      }
      if (drawing == 3 && sized) p.bytes.resize(rng() % p.bytes.size());  // cut short, same start
      const IMAGE32 img = p.image(sized);
      Canvas a(53, 41), b(53, 41);
      Scramble(a, rng);
      b.storage = a.storage;
      if (round % 2 == 0) a.clip(4, 3, 47, 36), b.clip(4, 3, 47, 36);
      G_IMAGE32_vPutOld(a.bmp, &img, &at);
      G_IMAGE32_PART_vPutNew(b.bmp, &img, &at, 1.0f, 1.0f);
      ASSERT_EQ(a.storage, b.storage) << "round " << round << ", drawing " << drawing << ", " << w << "x" << h;
    }
  }
}
