// Rotated pictures and the gauge-sector fill.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "canvas.h"
#include "checksum.h"
#include "g_rotate.h"
#include "u_convert.h"
#include "u_dataid.h"
#include "golden.h"
#include "picture.h"

TEST(Rotate, ZeroAngleKeepsOffsetsAndOpaqueWhite) {
  Picture p(5, 3);
  for (int i = 0; i < 15; i++) p.px(255, 255, 255, (i % 2) ? 255 : 0);
  p.bytes[4 * 6 + 0] = 255, p.bytes[4 * 6 + 1] = 0, p.bytes[4 * 6 + 2] = 0, p.bytes[4 * 6 + 3] = 255;  // (1, 1) red
  const IMAGE32 img = p.image();
  for (bool old : {false, true}) {
    Canvas c(20, 20, 0x0000);
    const POINT anchor = {7, 8}, centre = {0, 0};
    if (old)
      G_IMAGE32_vPutRotatedOld(c.bmp, &img, &anchor, &centre, 0.0);
    else
      G_IMAGE32_vPutRotated(c.bmp, &img, &anchor, &centre, 0.0);
    for (int i = 0; i < 15; i++) {
      const int col = i % 5, row = i / 5;
      const COLOR want = i == 6 ? RGB565(31, 0, 0) : ((i % 2) ? 0xFFFF : 0x0000);
      EXPECT_EQ(c.at(7 + col, 8 + row), want) << old << " " << i;
    }
    EXPECT_EQ(c.changed().size(), 8u);
  }
}

TEST(Rotate, QuarterTurnMapsRowsToColumns) {
  Picture p(4, 1);
  p.fill(255, 255, 255, 255);
  const IMAGE32 img = p.image();
  Canvas c(20, 20);
  const POINT anchor = {10, 10}, centre = {0, 0};
  G_IMAGE32_vPutRotated(c.bmp, &img, &anchor, &centre, M_PI / 2);
  // counter-clockwise: the row now runs upwards from the anchor
  int column10 = 0;
  for (auto& q : c.changed()) column10 += q.first == 9 || q.first == 10;
  EXPECT_GE(column10, 4);
  for (auto& q : c.changed()) EXPECT_GE(q.second, 9);
}

TEST(Rotate, BoxStaysInsideSmallBitmaps) {
  Picture p(30, 30);
  p.fill(255, 0, 0, 255);
  const IMAGE32 img = p.image();
  Canvas c(10, 10);
  const POINT anchor = {5, 5}, centre = {15, 15};
  G_IMAGE32_vPutRotated(c.bmp, &img, &anchor, &centre, 0.3);
  G_IMAGE32_vPutRotatedOld(c.bmp, &img, &anchor, &centre, 0.3);  // box limited to 800 x 480, then clipped
  EXPECT_EQ(c.count(RGB565(31, 0, 0)), 100);
  const IMAGE32 cut = {p.bytes.data(), nullptr, 30, 30, 5, 100};  // data shorter than 30 x 30 records
  Canvas d(10, 10);
  G_IMAGE32_vPutRotated(d.bmp, &cut, &anchor, &centre, 0.3);
  EXPECT_TRUE(d.changed().empty());
}

// Gauge fill over a 41 x 41 picture centred on the dial centre (20, 20).
static std::set<std::pair<int, int>> s_Fill(float a0, float a1, S32 dir) {
  Picture p(41, 41);
  p.fill(255, 255, 255, 255);
  const IMAGE32 img = p.image();
  Canvas c(41, 41);
  const POINT at = {0, 0}, centre = {20, 20};
  G_IMAGE32_vPutCondition(c.bmp, &img, &at, 20, a0, a1, &centre, dir);
  return c.changed();
}

TEST(GaugeFill, FirstOctantOfUpperLeftQuadrant) {
  const auto s = s_Fill(0, 45, -1);
  ASSERT_FALSE(s.empty());
  for (auto& q : s) {
    EXPECT_LE(q.first, 20);
    EXPECT_GT(q.second, 20);
    EXPECT_LE(q.second - 20, 20 - q.first) << q.first << "," << q.second;  // on or below the 45-degree ray
  }
  EXPECT_TRUE(s.count({0, 21}));
  EXPECT_FALSE(s.count({19, 40}));
}

TEST(GaugeFill, IntoTheUpperRightQuadrant) {
  const auto s = s_Fill(0, 135, -1);
  for (int x = 0; x <= 20; x++)
    for (int y = 21; y <= 40; y++) EXPECT_TRUE(s.count({x, y})) << x << "," << y;  // whole upper-left quadrant
  for (auto& q : s) {
    EXPECT_GT(q.second, 20);  // nothing below the centre
    if (q.first > 20) {
      EXPECT_GE(q.second - 20, q.first - 20) << q.first << "," << q.second;
    }
  }
  EXPECT_TRUE(s.count({30, 40}));
  EXPECT_FALSE(s.count({40, 21}));
  // direction +1 mirrors the dial: the angles grow through the bottom
  for (auto& q : s_Fill(0, 45, 1)) EXPECT_LE(q.second, 20);
}

TEST(GaugeFill, PictureBeyondTheBitmapIsCut) {
  Picture p(60, 60);
  p.fill(255, 255, 255, 255);
  const IMAGE32 img = p.image();
  Canvas c(30, 30);
  const POINT at = {-10, -10}, centre = {15, 15};
  G_IMAGE32_vPutCondition(c.bmp, &img, &at, 40, 0, 359, &centre, -1);
  EXPECT_GT(c.count(0xFFFF), 0);
}

TEST(Rotate, GoldenNeedle) {
  // a needle picture turned about its base by 30-degree steps: a dial face
  Picture p(60, 5);
  for (int r = 0; r < 5; r++)
    for (int c = 0; c < 60; c++) p.px(255, (U8)(c * 4), 0, r == 0 || r == 4 ? 128 : 255);
  const IMAGE32 img = p.image();
  Canvas c(160, 160, RGB565(2, 4, 8));
  const POINT anchor = {80, 80}, centre = {0, 2};
  for (int k = 0; k < 12; k++) G_IMAGE32_vPutRotated(c.bmp, &img, &anchor, &centre, k * M_PI / 6);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "rotated_needles"));
}

TEST(Rotate, OneSideOfALine) {
  Picture p(20, 20);
  p.fill(255, 255, 255, 255);
  const IMAGE32 img = p.image();
  const POINT at = {0, 0}, centre = {10, 10};
  Canvas a(20, 20), b(20, 20);
  G_IMAGE32_PART_vPut(a.bmp, &img, &at, &centre, 90);  // below the centre row, left of the centre column
  for (auto& q : a.changed()) EXPECT_TRUE(q.first < 10 && q.second < 10) << q.first << "," << q.second;
  EXPECT_EQ(a.changed().size(), 100u);
  G_IMAGE32_PART_vPut(b.bmp, &img, &at, &centre, 0);  // angle 0: everything up to the centre column
  EXPECT_EQ(b.changed().size(), 11u * 20);
}

TEST(Rotate, RecordedPixelsOfRotatedPictures) {
  // Plain pictures of odd and even sizes with every kind of record, turned by quarter turns,
  // small and large angles, negative and beyond a turn, about pivots inside and outside, placed
  // across every edge of a clip rectangle inside the canvas and of one at its edges; both blend
  // rules, and the screen-limited box of the older form on a canvas larger than the screen.
  std::mt19937 rng(23);
  U64 sum = 0;
  const double angles[] = {0, M_PI / 2, M_PI, -M_PI / 2, 3 * M_PI / 2, 1e-7, 0.3, -1.1, 2.5, 7.9, -12.4, M_PI / 4};
  for (int round = 0; round < 600; round++) {
    const S32 w = 1 + (S32)(rng() % 41), h = 1 + (S32)(rng() % 41);
    const Picture p = RandomPicture(rng, w, h, false);
    const IMAGE32 img = p.image(round % 3 != 0);
    const double angle = round % 2 ? angles[rng() % 12] : (double)(rng() % 20000) / 1000.0 - 10.0;
    const POINT pivot = {(PIXEL)(rng() % (w + 10)) - 5, (PIXEL)(rng() % (h + 10)) - 5};
    Canvas c(57, 43);
    Scramble(c, rng);
    if (round % 2 == 0) c.clip(5, 4, 50, 38);
    const POINT at = {(PIXEL)(rng() % 100) - 20, (PIXEL)(rng() % 90) - 20};
    if (round % 4 < 2)
      G_IMAGE32_vPutRotated(c.bmp, &img, &at, &pivot, angle);
    else
      G_IMAGE32_vPutRotatedOld(c.bmp, &img, &at, &pivot, angle);
    sum = Checksum(c, sum);
  }
  // one colour, opaque inside an ellipse and clear outside it, or translucent all over: the
  // placeholder pictures' kind
  for (int round = 0; round < 200; round++) {
    const S32 w = 2 + (S32)(rng() % 30), h = 2 + (S32)(rng() % 30);
    const U8 r = (U8)rng(), g = (U8)rng(), b = (U8)rng(), translucent = (U8)(1 + rng() % 254);
    Picture p(w, h);
    for (S32 y = 0; y < h; y++)
      for (S32 x = 0; x < w; x++) {
        const S32 dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
        const bool in = dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
        p.px(r, g, b, round % 5 == 4 ? translucent : in ? 255 : 0);
      }
    const IMAGE32 img = p.image();
    const double angle = (double)(rng() % 20000) / 1000.0 - 10.0;
    const POINT pivot = {w / 2, h / 2};
    Canvas c(57, 43);
    Scramble(c, rng);
    const POINT at = {(PIXEL)(rng() % 70) - 5, (PIXEL)(rng() % 55) - 5};
    if (round % 2)
      G_IMAGE32_vPutRotated(c.bmp, &img, &at, &pivot, angle);
    else
      G_IMAGE32_vPutRotatedOld(c.bmp, &img, &at, &pivot, angle);
    sum = Checksum(c, sum);
  }
  for (int round = 0; round < 6; round++) {
    const Picture p = RandomPicture(rng, 30, 25, false);
    const IMAGE32 img = p.image();
    Canvas c(810, 490);
    const POINT at = {795 + round, 470 + round}, pivot = {15, 12};
    G_IMAGE32_vPutRotated(c.bmp, &img, &at, &pivot, 0.4 * round);
    G_IMAGE32_vPutRotatedOld(c.bmp, &img, &at, &pivot, 0.4 * round + 0.2);
    sum = Checksum(c, sum);
  }
  EXPECT_EQ(sum, 15817985387754486001ull);
}

TEST(Rotate, ATurnKeptDrawsWhatTheRotationDraws) {
  // Random and single-colour pictures turned once, then drawn at anchors across every edge of a
  // clip rectangle and of the canvas: each drawing the same pixels as the rotation of the moment.
  std::mt19937 rng(46);
  int drawn = 0;
  for (int round = 0; round < 300; round++) {
    const S32 w = 1 + (S32)(rng() % 35), h = 1 + (S32)(rng() % 35);
    Picture p = round % 2 ? RandomPicture(rng, w, h, false) : Picture(w, h);
    if (round % 2 == 0)
      for (S32 i = 0; i < w * h; i++) p.px(200, 30, 90, (i * 7 + round) % 5 < 3 ? 255 : 0);
    const IMAGE32 img = p.image(round % 3 != 0);
    const double angle = round % 5 == 0 ? (double)(rng() % 36) * 10 * M_PI / 180.0 : (double)(rng() % 20000) / 1000.0 - 10.0;
    const POINT pivot = {(PIXEL)(rng() % (w + 10)) - 5, (PIXEL)(rng() % (h + 10)) - 5};
    size_t bytes = 0;
    EXPECT_EQ(G_IMAGE32_pTurn(&img, &pivot, angle, nullptr, 0, &bytes), nullptr);
    ASSERT_GT(bytes, 0u) << round;
    std::vector<U64> buffer(bytes / 8);
    EXPECT_EQ(G_IMAGE32_pTurn(&img, &pivot, angle, buffer.data(), bytes - 8, &bytes), nullptr);  // too small
    G_IMAGE32_TURN* turn = G_IMAGE32_pTurn(&img, &pivot, angle, buffer.data(), bytes, &bytes);
    ASSERT_NE(turn, nullptr) << round;
    for (int k = 0; k < 3; k++) {
      Canvas a(57, 43), b(57, 43);
      Scramble(a, rng);
      b.storage = a.storage;
      const std::vector<U32> before = a.storage;
      if (k == 1) a.clip(5, 4, 50, 38), b.clip(5, 4, 50, 38);
      const POINT at = {(PIXEL)(rng() % 100) - 20, (PIXEL)(rng() % 90) - 20};
      G_IMAGE32_vPutRotated(a.bmp, &img, &at, &pivot, angle);
      G_IMAGE32_vPutTurn(b.bmp, turn, &at);
      ASSERT_EQ(a.storage, b.storage) << round << " " << k;
      drawn += a.storage != before;
    }
  }
  EXPECT_GT(drawn, 300);
  Picture one(4, 4);
  one.fill(255, 255, 255, 255);
  const IMAGE32 whole = one.image(), cut = {one.bytes.data(), nullptr, 4, 4, 0, 20};  // shorter than 16 records
  const POINT centre = {2, 2};
  size_t bytes = 1;
  U64 room[512];
  EXPECT_EQ(G_IMAGE32_pTurn(&cut, &centre, 0.5, room, sizeof room, &bytes), nullptr);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(G_IMAGE32_pTurn(&whole, &centre, NAN, room, sizeof room, &bytes), nullptr);
  EXPECT_NE(G_IMAGE32_pTurn(&whole, &centre, 0.5, room, sizeof room, &bytes), nullptr);
  G_IMAGE32_vPutTurn(nullptr, nullptr, &centre);
}

TEST(Rotate, GaugeRangesByItemAndUnit) {
  S32 lo = -7, hi = -7;
  EXPECT_TRUE(bGetRange(DI_SEA_TEMPERATURE, U_FAHRENHEIT, &lo, &hi));
  EXPECT_EQ(lo, 30);
  EXPECT_EQ(hi, 110);
  lo = hi = -7;
  EXPECT_FALSE(bGetRange(DI_DEPTH, U_FEET, &lo, &hi));
  EXPECT_FALSE(bGetRange(DI_SEA_TEMPERATURE, U_KPH, &lo, &hi));
  EXPECT_EQ(lo, -7);  // untouched
  EXPECT_EQ(hi, -7);
  struct Row { DATA_ID id; UNIT_TYPE unit; S32 lo, hi; };
  const Row rows[] = {
      {DI_AIR_TEMPERATURE_OUTSIDE, U_CELSIUS, -30, 50}, {DI_TRUE_WIND_SPEED, U_KNOTS, 0, 60},
      {DI_APPARENT_WIND_SPEED, U_KPH, 0, 200},         {DI_BAROMETRIC_PRESSURE, U_KPA, 950, 1050},
      {DI_ENGINE1_OIL_PRESSURE, U_PSI, 0, 80},         {DI_ENGINE1_TEMPERATURE, U_FAHRENHEIT, 50, 250},
      {DI_FUEL_RATE_GAL_PER_HR1, U_LITRES, 0, 80},     {DI_FUEL_RATE_GAL_PER_HR2, U_USGALLONS, 0, 20},
      {DI_BOOST_PRESSURE1, U_PSI, 0, 40},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(bGetRange(r.id, r.unit, &lo, &hi)) << r.id;
    EXPECT_EQ(lo, r.lo) << r.id;
    EXPECT_EQ(hi, r.hi) << r.id;
  }
  EXPECT_FALSE(bGetRange(DI_FUEL_RATE_GAL_PER_HR1, U_USGALLONS, &lo, &hi));
  EXPECT_FALSE(bGetRange(DI_FUEL_RATE_GAL_PER_HR2, U_LITRES, &lo, &hi));
  EXPECT_TRUE(bGetRange(DI_SEA_TEMPERATURE, U_CELSIUS, nullptr, nullptr));
}
