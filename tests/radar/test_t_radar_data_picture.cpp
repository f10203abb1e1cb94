// The radar picture builders: which sweep and sample each pulse pixel takes, the chirp picture's
// bearings, bilinear weights and octants, and golden pictures of the radar stand-in's scene
// (coast, targets, rain) for both families.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <set>

#include "canvas.h"
#include "golden.h"
#include "radar_scene.h"
#include "t_radar_data_picture.h"

namespace {

struct Pictures {
  std::unique_ptr<RADAR_RAW_DATA_STRUCT> store{new RADAR_RAW_DATA_STRUCT()};
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> picture{new RADAR_IMAGE_DATA_STRUCT()};
  U8 (&pulse)[RADAR_PULSE_PICTURE][RADAR_PULSE_PICTURE] = picture->Data.u8ImageLayout;
  U8 (&chirp)[RADAR_CHIRP_PICTURE][RADAR_CHIRP_PICTURE] = picture->Data.u8ChirpImageLayout;
  void Fill(U8 v) { memset(&picture->Data, v, sizeof picture->Data); }
};

const U8 kUntouched = 0xEE;

// A chirp store of N = 250 spokes whose scale is one pixel a sample (240 samples over the range).
void ChirpScale(RADAR_RAW_DATA_STRUCT& s, U32 samplesForRange = 240)
{
  s.u32SpokesPerRev = 250;
  s.u32SamplesForRange = samplesForRange;
  s.s32BytesInLine = 256;
}

}  // namespace

TEST(RadarPicture, PulsePixelsTakeTheSweepAndSampleOfTheirPlace)
{
  struct Case {
    int column, row;
    U32 sweep, sample;
  };
  const Case cases[] = {
      {511, 513, 0, 2},       // straight up, distance 2: the nearest drawn pixel
      {1022, 511, 256, 511},  // straight right at the rim
      {511, 211, 512, 300},   // straight down
      {211, 511, 768, 300},   // straight left
      {512, 811, 0, 300},     // x = 1, y = 300: sector 0 ...
      {510, 811, 1023, 300},  // ... its mirror left of straight up
      {512, 211, 511, 300},   // ... just right of straight down
      {510, 211, 512, 300},   // ... just left of straight down
      {611, 611, 127, 141},   // on the diagonal: the last sector of the octant
      {811, 512, 255, 300},   // just below straight right
      {811, 510, 256, 300},
  };
  Pictures p;
  for (const Case& c : cases) {
    memset(p.store.get(), 0, sizeof *p.store);
    p.Fill(0);
    p.store->u8Data[c.sweep][c.sample] = 0x0B;
    T_RADAR_DATA_vBuildPulsePicture(p.store.get(), p.picture.get());
    EXPECT_EQ(p.pulse[c.column][c.row], 0x0B) << "[" << c.column << "][" << c.row << "]";
  }
}

TEST(RadarPicture, PulseDrawsTheDiscButNotTheCentreNorTheLastRowAndColumn)
{
  Pictures p;
  memset(p.store->u8Data, 5, sizeof p.store->u8Data);
  p.Fill(kUntouched);
  T_RADAR_DATA_vBuildPulsePicture(p.store.get(), p.picture.get());
  int wrong = 0;
  for (int c = 0; c < 1024; ++c)
    for (int r = 0; r < 1024; ++r) {
      const int dx = c - 511, dy = r - 511, r2 = dx * dx + dy * dy;
      const bool drawn = c < 1023 && r < 1023 && r2 >= 4 && r2 <= 512 * 512;
      if (p.pulse[c][r] != (drawn ? 5 : kUntouched) && wrong++ < 5)
        ADD_FAILURE() << "[" << c << "][" << r << "] = " << (int)p.pulse[c][r];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(p.pulse[512][512], kUntouched);
  EXPECT_EQ(p.pulse[511][511], kUntouched);
}

TEST(RadarPicture, ChirpBearingsFromDownClockwise)
{
  Pictures p;
  ChirpScale(*p.store);
  p.store->u8ChirpData[0][100] = 200;
  p.store->u8ChirpData[125][100] = 90;
  p.store->u8ChirpData[62][100] = 100;
  p.store->u8ChirpData[63][100] = 200;
  p.store->u8ChirpData[187][100] = 60;  // 0.75 N = 187.5: right, weighted 8 and 8 with 188
  p.store->u8ChirpData[188][100] = 20;
  T_RADAR_DATA_vBuildChirpPicture(p.store.get(), 0, 0, p.picture.get());
  EXPECT_EQ(p.chirp[539][639], 200);  // straight down at distance 100: spoke 0
  EXPECT_EQ(p.chirp[739][639], 90);   // straight up: spoke 125
  EXPECT_EQ(p.chirp[639][539], 150);  // straight left: spokes 62 and 63, 8 and 8
  EXPECT_EQ(p.chirp[639][739], 40);
  EXPECT_EQ(p.picture->u32SamplesForRange, 0u) << "the task sets it, not the builder";
}

TEST(RadarPicture, ChirpBilinearWeights)
{
  std::unique_ptr<RADAR_RAW_DATA_STRUCT> s(new RADAR_RAW_DATA_STRUCT());
  auto& S = s->u8ChirpData;
  struct Case {
    U32 X, Y;
    U8 expected;
  };
  S[249][10] = 160, S[0][10] = 0;
  S[7][254] = 16, S[7][255] = 240;
  S[5][3] = 32, S[5][4] = 64, S[6][3] = 96, S[6][4] = 128;
  const Case cases[] = {
      {10 * 16, 3984, 150},   // spoke 249 by 15, spoke 0 by 1
      {10 * 16, 3999, 0},     // spoke 0 alone
      {10 * 16, 4500, 0},     // past the last position: still spoke 0 alone
      {4080, 7 * 16, 240},    // sample 255 alone
      {9000, 7 * 16, 240},
      {4079, 7 * 16, 226},    // samples 254 and 255 weighted 1 and 15
      {3 * 16 + 8, 5 * 16 + 8, 80},  // the middle of four samples
      {3 * 16, 5 * 16 + 4, 48},
  };
  for (const Case& c : cases) EXPECT_EQ(T_RADAR_DATA_u8Bilinear(S, c.X, c.Y), c.expected) << c.X << ", " << c.Y;
  S[249][10] = 0, S[0][10] = 160;
  EXPECT_EQ(T_RADAR_DATA_u8Bilinear(S, 160, 3984), 10);
  EXPECT_EQ(T_RADAR_DATA_u8Bilinear(S, 160, 3999), 160);
  memset(S, 255, sizeof S);
  EXPECT_EQ(T_RADAR_DATA_u8Bilinear(S, 100, 100), 255);
}

TEST(RadarPicture, ChirpRedrawsOnlyTheOctantsOfBothSpokesAndTheAxes)
{
  EXPECT_EQ(T_RADAR_DATA_u8ChirpOctants(10, 40), 0x30);
  EXPECT_EQ(T_RADAR_DATA_u8ChirpOctants(0, 31), 0x20);
  EXPECT_EQ(T_RADAR_DATA_u8ChirpOctants(125, 249), 0x02 | 0x40);
  EXPECT_EQ(T_RADAR_DATA_u8ChirpOctants(187, 188), 0x01 | 0x80);
  Pictures p;
  ChirpScale(*p.store);
  memset(p.store->u8ChirpData, 9, sizeof p.store->u8ChirpData);
  p.Fill(kUntouched);
  T_RADAR_DATA_vBuildChirpPicture(p.store.get(), 10, 40, p.picture.get());
  // Radius 256 samples at one pixel a sample: drawn out to 256 pixels, rows below and columns left
  // of the centre (the octants 0x20 and 0x10) and the axes.
  int wrong = 0;
  for (int r = 0; r < 1280; ++r)
    for (int c = 0; c < 1280; ++c) {
      const int dr = r - 639, dc = c - 639, r2 = dr * dr + dc * dc;
      const bool inDisc = r2 >= 4 && r2 <= 256 * 256 && abs(dr) <= 255 && abs(dc) <= 255;
      const bool drawn = inDisc && ((dr < 0 && dc < 0) || dr == 0 || dc == 0);
      if (p.chirp[r][c] != (drawn ? 9 : kUntouched) && wrong++ < 5)
        ADD_FAILURE() << "[" << r << "][" << c << "] = " << (int)p.chirp[r][c];
    }
  EXPECT_EQ(wrong, 0);
}

TEST(RadarPicture, ChirpWithoutAScaleKeepsThePicture)
{
  Pictures p;
  ChirpScale(*p.store, 0);
  memset(p.store->u8ChirpData, 9, sizeof p.store->u8ChirpData);
  p.Fill(kUntouched);
  T_RADAR_DATA_vBuildChirpPicture(p.store.get(), 0, 125, p.picture.get());
  EXPECT_EQ(p.chirp[739][639], kUntouched);
  EXPECT_EQ(p.chirp[539][600], kUntouched);
}

TEST(RadarPicture, ChirpRadiusStopsAtThePictureEdge)
{
  Pictures p;
  ChirpScale(*p.store, 1);  // 240 pixels a sample: the radius is held at 640
  memset(p.store->u8ChirpData, 9, sizeof p.store->u8ChirpData);
  p.Fill(kUntouched);
  for (U32 s : {0u, 63u, 125u, 188u}) T_RADAR_DATA_vBuildChirpPicture(p.store.get(), s, s + 32, p.picture.get());
  EXPECT_EQ(p.chirp[1278][639], 9);
  EXPECT_EQ(p.chirp[0][639], 9);
  EXPECT_EQ(p.chirp[639][1278], 9);
  EXPECT_EQ(p.chirp[1279][639], kUntouched);
  EXPECT_EQ(p.chirp[639][1279], kUntouched);
}

namespace {

const double kRangeMetres = 3000;

// Every sweep of the stand-in's scene at time 0, unpacked.
void PulseScene(RADAR_RAW_DATA_STRUCT& s)
{
  U8 packed[RADAR_PULSE_SAMPLES / 2];
  for (U32 sweep = 0; sweep < RADAR_PULSE_SWEEPS; ++sweep) {
    radar_scene::Sweep(sweep, RADAR_PULSE_SWEEPS, RADAR_PULSE_SAMPLES, kRangeMetres, 0, packed);
    for (U32 b = 0; b < sizeof packed; ++b) {
      s.u8Data[sweep][2 * b] = (U8)(packed[b] >> 4);
      s.u8Data[sweep][2 * b + 1] = (U8)(packed[b] & 15);
    }
  }
}

// The same scene as 250 chirp spokes of 8-bit samples, spoke 0 pointing down.
void ChirpScene(RADAR_RAW_DATA_STRUCT& s)
{
  for (U32 spoke = 0; spoke < RADAR_CHIRP_SPOKES; ++spoke)
    for (U32 i = 0; i < RADAR_CHIRP_SAMPLES; ++i) {
      const double turn = 0.5 + (double)spoke / (double)RADAR_CHIRP_SPOKES;
      s.u8ChirpData[spoke][i] = (U8)(radar_scene::Sample(turn - (turn >= 1 ? 1 : 0),
                                                         kRangeMetres * (i + 0.5) / (double)RADAR_CHIRP_SAMPLES, 0) * 17);
    }
  s.u32SpokesPerRev = 250;
  s.u32SamplesForRange = 128;  // the range spans half the spoke: 480 pixels of radius
  s.s32BytesInLine = 256;
}

// A grey of the sample that keeps all of its 8 bits: red and green carry the top bits, blue's
// low two bits the lowest.
COLOR Grey(U8 v) { return RGB565(v >> 3, v >> 2, ((v >> 3) & 0x1C) | (v & 3)); }

}  // namespace

TEST(RadarPicture, PulseGoldenOfTheStandInScene)
{
  Pictures p;
  PulseScene(*p.store);
  T_RADAR_DATA_vBuildPulsePicture(p.store.get(), p.picture.get());
  Canvas out(1024, 1024);
  for (int c = 0; c < 1024; ++c)
    for (int r = 0; r < 1024; ++r) *G_BMP_pLogical(out.bmp, c, r) = Grey((U8)(p.pulse[c][r] * 17));
  EXPECT_TRUE(GOLDEN_Matches(out.bmp, "radar_pulse_scene"));
}

TEST(RadarPicture, ChirpGoldenOfTheStandInScene)
{
  Pictures p;
  ChirpScene(*p.store);
  // Four pictures of two octants each draw the whole disc.
  for (U32 s : {0u, 63u, 125u, 188u}) T_RADAR_DATA_vBuildChirpPicture(p.store.get(), s, s + 32, p.picture.get());
  Canvas out(1280, 1280);
  for (int r = 0; r < 1280; ++r)
    for (int c = 0; c < 1280; ++c) *G_BMP_pLogical(out.bmp, c, r) = Grey(p.chirp[r][c]);
  EXPECT_TRUE(GOLDEN_Matches(out.bmp, "radar_chirp_scene"));
}
