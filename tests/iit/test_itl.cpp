// Image copy, rotation and transform: the weight tables, the clipping of source and destination
// rectangles, nearest, bilinear and same-size copies between the depths, rotations and
// transforms, and goldens of the chart's aerial-photo rotation, a bilinear downscale and a scaled
// rotation of a generated picture.
#include <math.h>
#include <string.h>

#include <vector>

#include "canvas.h"
#include "golden.h"
#include "itl.h"

namespace {

// An image over a vector of the test's own.
struct Image {
  std::vector<U8> bytes;
  ItlImage i;
  Image(int w, int h, int depth, U8 fill = 0) : bytes((size_t)w * h * depth, fill), i{bytes.data(), w, h, depth, (unsigned)bytes.size()} {}
  U16 at16(int x, int y) const
  {
    U16 v;
    memcpy(&v, &bytes[((size_t)y * i.width + x) * 2], 2);
    return v;
  }
  void set16(int x, int y, U16 v) { memcpy(&bytes[((size_t)y * i.width + x) * 2], &v, 2); }
  U8* px(int x, int y) { return &bytes[((size_t)y * i.width + x) * i.depth]; }
};

// A photo-like picture: colour bands, a grid every 64 pixels and a diagonal, so that turns,
// scales and flips show.
Image Picture(int w, int h, int depth)
{
  Image img(w, h, depth);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      U8 r = (U8)(x * 255 / w), g = (U8)(y * 255 / h), b = (U8)(((x / 32 + y / 32) & 1) ? 200 : 40);
      if (x % 64 == 0 || y % 64 == 0) r = g = b = 255;
      if (abs(x - y) < 3 && x < w / 2) r = 255, g = b = 0;
      if (depth == 3) {
        U8* p = img.px(x, y);
        p[0] = r, p[1] = g, p[2] = b;
      } else {
        img.set16(x, y, (U16)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)));
      }
    }
  return img;
}

// The 16-bit image as a bitmap for the golden (bitmap rows count up from the bottom).
::testing::AssertionResult Matches(const Image& img, const char* name)
{
  Canvas c((U32)img.i.width, (U32)img.i.height);
  for (int y = 0; y < img.i.height; y++)
    for (int x = 0; x < img.i.width; x++) *G_BMP_pLogical(c.bmp, x, img.i.height - 1 - y) = img.at16(x, y);
  return GOLDEN_Matches(c.bmp, name);
}

}  // namespace

TEST(ItlTables, WeightsOfTheBilinearMix)
{
  itlInit();
  struct {
    int fy, fx, lt, rt, lb, rb;
  } cases[] = {{0, 0, 32, 0, 0, 0}, {1, 1, 25, 3, 3, 1}, {4, 4, 8, 8, 8, 8}, {7, 7, 1, 3, 3, 25}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.lt, gLT[c.fy][c.fx]);
    EXPECT_EQ(c.rt, gRT[c.fy][c.fx]);
    EXPECT_EQ(c.lb, gLB[c.fy][c.fx]);
    EXPECT_EQ(c.rb, gRB[c.fy][c.fx]);
    EXPECT_EQ((U32)(c.lt | c.rt << 8 | c.lb << 16 | c.rb << 24), gBiLin[c.fy][c.fx]);
  }
  for (int fy = 0; fy < 8; fy++)
    for (int fx = 0; fx < 8; fx++) EXPECT_EQ(32, gLT[fy][fx] + gRT[fy][fx] + gLB[fy][fx] + gRB[fy][fx]);
}

TEST(ItlRects, ClippingKeepsTheScale)
{
  Image src(200, 200, 3), dst(100, 100, 2);
  struct {
    ItlRect s, d;
    int ok;
    ItlRect ws, wd;
  } cases[] = {
      // source left -10 of width 100 into 50: source 0/90, destination +5/45
      {{-10, 0, 100, 100}, {0, 0, 50, 50}, 1, {0, 0, 90, 100}, {5, 0, 45, 50}},
      // destination 20 past the right edge at scale 2: 10 source pixels lost
      {{0, 0, 50, 10}, {20, 0, 100, 20}, 1, {0, 0, 40, 10}, {20, 0, 80, 20}},
      // wholly outside, empty
      {{0, 0, 10, 10}, {100, 0, 10, 10}, 0, {}, {}},
      {{0, 0, 0, 10}, {0, 0, 10, 10}, 0, {}, {}},
      {{0, 0, 8192, 10}, {0, 0, 10, 10}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    ItlRect s = c.s, d = c.d;
    ASSERT_EQ(c.ok, itlCheckRects(&src.i, &dst.i, &s, &d)) << c.s.left << "," << c.d.left;
    if (!c.ok) continue;
    EXPECT_EQ(c.ws.left, s.left);
    EXPECT_EQ(c.ws.width, s.width);
    EXPECT_EQ(c.wd.left, d.left);
    EXPECT_EQ(c.wd.width, d.width);
    EXPECT_EQ(c.ws.height, s.height);
    EXPECT_EQ(c.wd.height, d.height);
  }
  ItlRect a, b, r;
  EXPECT_EQ(1, itlRectIntersect(itlSetRect(&a, 0, 0, 10, 10), itlSetRect(&b, 5, 8, 10, 10), &r));
  EXPECT_EQ(5, r.left);
  EXPECT_EQ(5, r.width);
  EXPECT_EQ(2, r.height);
  EXPECT_EQ(0, itlRectIntersect(&a, itlSetRect(&b, 10, 0, 5, 5), &r));
}

TEST(ItlCopy, SameSizeNearestAndBilinear)
{
  Image src = Picture(100, 100, 3);
  Image dst(100, 100, 2, 0x11);
  // method 1 at the same size is the exact copy, 24 to 16 truncating
  EXPECT_EQ(1, itlCopyImage(&src.i, &dst.i, nullptr, nullptr, ITL_BILINEAR));
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 100; x += 3) {
      const U8* p = src.px(x, y);
      EXPECT_EQ((U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)), dst.at16(x, y));
    }
  Image one(1, 1, 3);
  one.bytes = {255, 128, 7};
  Image o16(1, 1, 2);
  itlCopyImage(&one.i, &o16.i, nullptr, nullptr, ITL_NEAREST);
  EXPECT_EQ(0xFC00, o16.at16(0, 0));
  one.bytes = {255, 255, 255};
  itlCopyImage(&one.i, &o16.i, nullptr, nullptr, ITL_NEAREST);
  EXPECT_EQ(0xFFFF, o16.at16(0, 0));

  // half-pixel bilinear: reds 0, 0 over 255, 255 give 127
  Image quad(2, 2, 3);
  quad.bytes = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  Image big(4, 4, 3);
  itlCopyImage(&quad.i, &big.i, nullptr, nullptr, ITL_BILINEAR);
  EXPECT_EQ(127, big.px(1, 1)[0]);  // fx = fy = 4
  EXPECT_EQ(0, big.px(0, 0)[0]);
  EXPECT_EQ(255, big.px(3, 3)[0]);  // the last row and column are not read beyond
  // 16-bit white blended with itself stays white
  Image w16(2, 2, 2, 0xFF), w16big(4, 4, 2);
  itlCopyImage(&w16.i, &w16big.i, nullptr, nullptr, ITL_BILINEAR);
  EXPECT_EQ(0xFFFF, w16big.at16(1, 1));
  // nearest 2:1 takes every second pixel
  Image half(50, 50, 2);
  Image s16 = Picture(100, 100, 2);
  itlCopyImage(&s16.i, &half.i, nullptr, nullptr, ITL_NEAREST);
  EXPECT_EQ(s16.at16(42, 18), half.at16(21, 9));
}

TEST(ItlCopy, SixteenToTwentyFourAndUnknownMethodsDrawNothing)
{
  Image s16 = Picture(20, 20, 2), d24(20, 20, 3, 0x33), d24big(40, 40, 3, 0x33);
  const std::vector<U8> before = d24.bytes;
  EXPECT_EQ(0, itlCopyImage(&s16.i, &d24.i, nullptr, nullptr, ITL_NEAREST));
  itlRotateImage(&s16.i, &d24.i, 10, 10, 10, 10, 30, ITL_NEAREST);
  itlTransformImage(&s16.i, &d24.i, 10, 10, 10, 10, 1, 0, 0, 1, ITL_BILINEAR);
  EXPECT_EQ(before, d24.bytes);
  Image s24 = Picture(20, 20, 3);
  EXPECT_EQ(0, itlCopyImage(&s24.i, &d24big.i, nullptr, nullptr, 3));
  itlRotateImage(&s24.i, &d24.i, 10, 10, 10, 10, 0, 2);
  EXPECT_EQ(before, d24.bytes);
}

TEST(ItlRotate, TurnsAboutTheCentres)
{
  Image src = Picture(64, 64, 2);
  Image dst(64, 64, 2, 0x5A);
  itlRotateImage(&src.i, &dst.i, 32, 32, 32, 32, 0, ITL_NEAREST);
  EXPECT_EQ(src.bytes, dst.bytes);
  // at 90 degrees destination offset (1, 0) shows source offset (0, 1)
  itlRotateImage(&src.i, &dst.i, 32, 32, 32, 32, 90, ITL_NEAREST);
  for (int k = 1; k < 20; k++) EXPECT_EQ(src.at16(32, 32 + k), dst.at16(32 + k, 32)) << k;
  // pixels whose source lies outside keep their values
  Image small = Picture(8, 8, 2);
  Image wide(64, 64, 2, 0x5A);
  itlRotateImage(&small.i, &wide.i, 4, 4, 32, 32, 0, ITL_BILINEAR);
  EXPECT_EQ(0x5A5A, wide.at16(0, 0));
  EXPECT_EQ(small.at16(2, 2), wide.at16(30, 30));
  // the transform with the identity and the scaled rotation at scale 1 agree with the rotation
  Image t(64, 64, 2), r(64, 64, 2);
  itlScaleRotateImage(&src.i, &t.i, 32, 32, 32, 32, 1, 1, 0, ITL_NEAREST);
  itlTransformImage(&src.i, &r.i, 32, 32, 32, 32, 1, 0, 0, 1, ITL_NEAREST);
  EXPECT_EQ(r.bytes, t.bytes);
  EXPECT_EQ(src.at16(10, 20), t.at16(10, 20));
  EXPECT_EQ(0, t.at16(63, 10));  // the nearest transform never uses the last column
  // degenerate maps draw nothing harmful
  itlScaleRotateImage(&src.i, &t.i, 32, 32, 32, 32, 0, 0, 45, ITL_BILINEAR);
  itlTransformImage(&src.i, &t.i, 32, 32, 32, 32, NAN, INFINITY, -INFINITY, 1e30f, ITL_NEAREST);
}

TEST(ItlGolden, TheChartsPhotoRotation)
{
  // the chart's aerial-photo picture: 1280 x 1280 into the 1024 x 768 view about 640, 640
  Image photo = Picture(1280, 1280, 2);
  for (float angle : {0.0f, 30.0f, 90.0f}) {
    Image view(1024, 768, 2);
    itlRotateImage(&photo.i, &view.i, 640, 640, 512, 384, angle, ITL_NEAREST);
    const std::string name = "photo_rotation_" + std::to_string((int)angle);
    EXPECT_TRUE(Matches(view, name.c_str())) << angle;
  }
}

TEST(ItlGolden, ABilinearDownscaleAndAScaledRotation)
{
  Image photo = Picture(600, 400, 3);
  Image down(256, 160, 2);
  ItlRect s, d;
  EXPECT_EQ(1, itlCopyImage(&photo.i, &down.i, itlSetRect(&s, 40, 20, 512, 320), itlSetRect(&d, 0, 0, 256, 160), ITL_BILINEAR));
  EXPECT_TRUE(Matches(down, "downscale_24to16_bilinear"));
  Image turned(320, 240, 2);
  itlScaleRotateImage(&photo.i, &turned.i, 300, 200, 160, 120, 1.5f, 0.75f, 20, ITL_BILINEAR);
  EXPECT_TRUE(Matches(turned, "scale_rotate_bilinear"));
}
