// The radar picture on screen: the palettes of both families, where the picture's samples land
// in the radar window (centred, or beside the data boxes), that samples of 0 leave the background
// and that nothing is written outside the range dial, past column 799 or outside the window's
// lines, and the background copy.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>

#include "canvas.h"
#include "t_radar_ppi.h"

namespace {

const COLOR kBackground = 0x1234;

struct Picture {
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> p{new RADAR_IMAGE_DATA_STRUCT()};
  U8 (&pulse)[RADAR_PULSE_PICTURE][RADAR_PULSE_PICTURE] = p->Data.u8ImageLayout;
  U8 (&chirp)[RADAR_CHIRP_PICTURE][RADAR_CHIRP_PICTURE] = p->Data.u8ChirpImageLayout;
};

RADAR_PPI_PLACE Place(PIXEL left, PIXEL bottom, S32 w, S32 h, bool besideDataBoxes = false)
{
  RADAR_PPI_PLACE p = {};
  p.s32Left = left, p.s32Bottom = bottom, p.s32Width = w, p.s32Height = h;
  p.s32CentreX = left + w / 2 + (besideDataBoxes ? 80 : 0), p.s32CentreY = bottom + h / 2;
  p.bBesideDataBoxes = besideDataBoxes ? TRUE : FALSE;
  return p;
}

}  // namespace

TEST(RadarPpi, PalettesOfBothFamilies)
{
  for (U32 palette : {1u, 2u, 3u}) {
    EXPECT_EQ(T_RADAR_colorPulseSample(palette, 8), 0xC618) << palette;
    for (U8 s = 9; s <= 15; ++s) EXPECT_EQ(T_RADAR_colorPulseSample(palette, s), T_RADAR_colorPulseSample(palette, 7));
    EXPECT_EQ(T_RADAR_colorPulseSample(palette, 255), T_RADAR_colorPulseSample(palette, 7));
  }
  EXPECT_EQ(T_RADAR_colorPulseSample(1, 7), 0x4F2B);
  EXPECT_EQ(T_RADAR_colorPulseSample(2, 4), 0x6705);
  EXPECT_EQ(T_RADAR_colorPulseSample(3, 1), 0x43A2);
  EXPECT_EQ(T_RADAR_colorPulseSample(0, 7), 0x4F2B) << "a palette the family has not reads its first";
  EXPECT_EQ(T_RADAR_colorPulseSample(5, 7), 0x4F2B);
  struct Row {
    U32 palette;
    COLOR at[7];
  };
  const U8 samples[7] = {1, 16, 32, 64, 128, 192, 255};
  const Row rows[] = {
      {1, {0x04D3, 0x17FE, 0x97EE, 0xFEE0, 0xFAE0, 0xF800, 0xF800}},
      {2, {0x0471, 0x169A, 0x5FFF, 0xA7F4, 0xFFE0, 0xF800, 0x7800}},
      {3, {0xDB60, 0xCBA0, 0xDC00, 0xF580, 0xFFA0, 0xFF40, 0xFF40}},
      {4, {0xFEC0, 0xFDE0, 0xF520, 0xEB80, 0xD841, 0xD001, 0x9880}},
      {5, {0x0A61, 0x0AE1, 0x0B61, 0x0460, 0x0660, 0x07E0, 0x07E0}},
  };
  for (const Row& r : rows)
    for (int k = 0; k < 7; ++k) EXPECT_EQ(T_RADAR_pChirpPalette(r.palette)[samples[k]], r.at[k]) << r.palette;
  // Between its colours a ramp: green of palette 5 rises from sample 128 to 192.
  const COLOR* green = T_RADAR_pChirpPalette(5);
  for (int s = 129; s <= 192; ++s) EXPECT_GE(green[s] >> 5 & 63, green[s - 1] >> 5 & 63) << s;
  EXPECT_EQ(T_RADAR_pChirpPalette(9), T_RADAR_pChirpPalette(1));
}

TEST(RadarPpi, SamplesLandAboutTheCentreAndZeroKeepsTheBackground)
{
  Picture pic;
  pic.pulse[511][511] = 3;        // the centre
  pic.pulse[611][511] = 5;        // 100 right
  pic.pulse[511][711] = 7;        // 200 up
  pic.pulse[511 - 100][300] = 8;  // 100 left, 211 down: 233 pixels out, on the dial
  pic.pulse[511 - 399][300] = 8;  // the window's first column, 211 down: beyond the dial
  pic.pulse[511][511 + 241] = 7;  // 241 up, beyond it
  Canvas c(800, 480, kBackground);
  const RADAR_PPI_PLACE full = Place(0, 0, 800, 480);
  T_RADAR_vDrawPicture(c.bmp, &full, pic.p.get(), FALSE, 3);
  EXPECT_EQ(c.at(400, 240), 0x4765);
  EXPECT_EQ(c.at(500, 240), 0xFFE5);
  EXPECT_EQ(c.at(400, 440), 0xF800);
  EXPECT_EQ(c.at(300, 29), 0xC618);
  EXPECT_EQ(c.changed(kBackground).size(), 4u);

  Picture chirp;
  chirp.chirp[639][639] = 16;
  chirp.chirp[639][739] = 64;  // right
  chirp.chirp[739][639] = 255;  // up
  Canvas d(800, 480, kBackground);
  T_RADAR_vDrawPicture(d.bmp, &full, chirp.p.get(), TRUE, 1);
  EXPECT_EQ(d.at(400, 240), 0x17FE);
  EXPECT_EQ(d.at(500, 240), 0xFEE0);
  EXPECT_EQ(d.at(400, 340), 0xF800);
  EXPECT_EQ(d.changed(kBackground).size(), 3u);
}

// A picture of echoes everywhere lights exactly the pixels of the window (bounded by column 799)
// that lie within the range dial, 240 pixels about the boat, for both families.
TEST(RadarPpi, TheWindowAndTheRangeDialBoundThePicture)
{
  Picture pic;
  memset(&pic.p->Data, 1, sizeof pic.p->Data);
  struct Case {
    RADAR_PPI_PLACE place;
    PIXEL left, right, bottom, top;  // the window as far as it may be written
  };
  const Case cases[] = {
      {Place(0, 0, 800, 480), 0, 799, 0, 479},
      {Place(400, 0, 400, 480), 400, 799, 0, 479},        // the right pane of the chart and radar view
      {Place(400, 0, 400, 480, true), 400, 799, 0, 479},  // beside the data boxes
      {Place(500, 0, 400, 480, true), 500, 799, 0, 479},  // a centre that pushes the picture past 799
      {Place(100, 100, 300, 200), 100, 399, 100, 299},
      {Place(0, 0, 1024, 480), 0, 799, 0, 479},           // wider than the screen
  };
  for (BOOLEAN chirp : {FALSE, TRUE})
    for (const Case& k : cases) {
      Canvas c(1024, 600, kBackground);
      T_RADAR_vDrawPicture(c.bmp, &k.place, pic.p.get(), chirp, 1);
      int lit = 0, stray = 0, dark = 0;
      for (PIXEL y = 0; y < 600; ++y)
        for (PIXEL x = 0; x < 1024; ++x) {
          const S32 dx = x - k.place.s32CentreX, dy = y - k.place.s32CentreY;
          const bool shown =
              x >= k.left && x <= k.right && y >= k.bottom && y <= k.top && dx * dx + dy * dy <= 240 * 240;
          const bool on = c.at(x, y) != kBackground;
          ++(on ? (shown ? lit : stray) : (shown ? dark : lit));
        }
      EXPECT_EQ(stray, 0) << "lit outside the window or the dial: " << chirp << " " << k.place.s32Left;
      EXPECT_EQ(dark, 0) << "unlit inside both: " << chirp << " " << k.place.s32Left;
    }
  // Beside the data boxes the centre of the picture is 80 pixels right of the pane's middle.
  Picture one;
  one.pulse[511][511] = 2;
  Canvas c(800, 480, kBackground);
  const RADAR_PPI_PLACE pane = Place(400, 0, 400, 480, true);
  T_RADAR_vDrawPicture(c.bmp, &pane, one.p.get(), FALSE, 2);
  EXPECT_EQ(c.at(680, 240), 0x23E5);
}

TEST(RadarPpi, TheBackgroundIsCopiedWholeOrByColumns)
{
  Canvas back(800, 480, 0);
  for (PIXEL y = 0; y < 480; ++y)
    for (PIXEL x = 0; x < 800; ++x) *G_BMP_pLogical(back.bmp, x, y) = (COLOR)(x * 3 + y * 7);
  Canvas whole(800, 480, kBackground);
  T_RADAR_vCopyBackground(whole.bmp, back.bmp, 0, 799);
  for (PIXEL y = 0; y < 480; y += 7)
    for (PIXEL x = 0; x < 800; x += 3) ASSERT_EQ(whole.at(x, y), back.at(x, y)) << x << ", " << y;
  EXPECT_EQ(whole.at(799, 479), back.at(799, 479));
  EXPECT_EQ(whole.at(0, 0), back.at(0, 0));
  Canvas pane(800, 480, kBackground);
  T_RADAR_vCopyBackground(pane.bmp, back.bmp, 400, 799);
  EXPECT_EQ(pane.at(399, 100), kBackground);
  EXPECT_EQ(pane.at(400, 100), back.at(400, 100));
  EXPECT_EQ(pane.at(799, 479), back.at(799, 479));
}

TEST(RadarPpi, BackgroundOfRingsAndHeadingLine)
{
  struct Case {
    BOOLEAN chirp, rings, headingVector;
    bool ringsDrawn, lineDrawn;
  };
  const Case cases[] = {
      {FALSE, TRUE, FALSE, true, true},   // pulse: the heading line always
      {FALSE, FALSE, TRUE, false, true},
      {TRUE, TRUE, TRUE, false, true},    // chirp: its rings go over the echoes, not here
      {TRUE, TRUE, FALSE, false, false},
  };
  for (const Case& k : cases) {
    Canvas c(800, 480, kBackground);
    RADAR_BACKGROUND b = {};
    b.Centre = {400, 240}, b.s32Top = 479, b.bChirp = k.chirp, b.bRangeRingsOn = k.rings, b.u32Rings = 4;
    b.bHeadingVectorOn = k.headingVector;
    T_RADAR_vDrawBackground(c.bmp, &b);
    // Four rings of diameters 120, 240, 360 and 480, each also one pixel less.
    for (int r : {59, 60, 119, 120, 179, 180, 239, 240}) {
      EXPECT_EQ(c.at(400 + r, 240) == 0xFFFF, k.ringsDrawn) << r;
      EXPECT_EQ(c.at(400, 240 - r) == 0xFFFF, k.ringsDrawn) << r;
    }
    EXPECT_EQ(c.at(400 + 61, 240), 0);
    EXPECT_EQ(c.at(400 + 100, 240), 0);
    for (PIXEL y : {240, 300, 479})
      for (PIXEL x : {399, 400}) EXPECT_EQ(c.at(x, y) == 0x0700, k.lineDrawn) << x << ", " << y;
    EXPECT_EQ(c.at(401, 350), 0);
    EXPECT_NE(c.at(400, 239), 0x0700) << "the line starts at the centre";
  }
  // No rings for a range without them.
  Canvas c(800, 480, 0);
  const POINT centre = {400, 240};
  T_RADAR_vDrawRangeRings(c.bmp, &centre, 0);
  EXPECT_EQ(c.count(0), 800 * 480);
}
