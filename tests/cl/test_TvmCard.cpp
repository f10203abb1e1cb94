// Lake-map cards: open, tile decoding, grid levels, tile walks and the depth-image render of the
// generated bowl lake (tools/gen_lakecard).
#include <lzo/lzo1x.h>
#include <math.h>

#include "cl_golden.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

lakecard::Options SetupOf(int length, bool south = false)
{
  lakecard::Options o;
  o.setupLength = length;
  o.south = south;
  return o;
}

}  // namespace

// ---- open

TEST_F(Card, OpensTheGeneratedCard)
{
  EXPECT_EQ(lakecard::kZone, Open(LakeCard("plain")));
  EXPECT_STREQ("BOWL LAKE", name);
  EXPECT_EQ(1, TvmQz_lGetUtmZoneHemisphere());
  EXPECT_EQ(10, NumGrids);
  EXPECT_EQ(0, isMetricEncoded);
  EXPECT_EQ('D', MaxSubFileID);
  EXPECT_STREQ("mn", MapPrefix);
  EXPECT_EQ(0, GridDefsValid[0]);  // grid 0 has no "A" file
  for (int g = 1; g < 10; ++g) EXPECT_EQ(1, GridDefsValid[g]) << g;
  EXPECT_EQ(18, CityTextSize);  // from QZParm.txt
  EXPECT_EQ(100, minsym);
  EXPECT_EQ(116, maxsym);
  EXPECT_DOUBLE_EQ(0.125, GridDefs[9].MetersPerPixel);
  EXPECT_EQ(32, GridDefs[9].GridWidth);
}

TEST_F(Card, HemisphereByTheSetUpLength)
{
  EXPECT_NE(0, Open(LakeCard("setup25", SetupOf(25, true))));
  EXPECT_EQ(1, TvmQz_lGetUtmZoneHemisphere());  // 25 bytes: one ignored byte, no hemisphere
  EXPECT_NE(0, Open(LakeCard("setup28", SetupOf(28, true))));
  EXPECT_EQ(0, TvmQz_lGetUtmZoneHemisphere());  // bytes 24-27
  EXPECT_NE(0, Open(LakeCard("setup29", SetupOf(29, true))));
  EXPECT_EQ(0, TvmQz_lGetUtmZoneHemisphere());  // bytes 25-28 (byte 24 is 0x5A)
  EXPECT_NE(0, Open(LakeCard("setup29n", SetupOf(29, false))));
  EXPECT_EQ(1, TvmQz_lGetUtmZoneHemisphere());
  EXPECT_NE(0, Open(LakeCard("plain")));
  EXPECT_EQ(1, TvmQz_lGetUtmZoneHemisphere());
}

TEST_F(Card, MetricMarkerInTheSecondWord)
{
  lakecard::Options o;
  o.metric = true;
  EXPECT_NE(0, Open(LakeCard("metric", o)));
  EXPECT_EQ(1, isMetricEncoded);
  EXPECT_NE(0, Open(LakeCard("plain")));
  EXPECT_EQ(0, isMetricEncoded);
}

TEST_F(Card, GridZeroWithTilesMarksEveryGridValid)
{
  for (int g = 0; g < MAX_GRIDS; ++g) GridDefsValid[g] = 0;
  lakecard::Options o;
  o.gridZeroTiles = true;
  EXPECT_NE(0, Open(LakeCard("grid0", o)));
  for (int g = 0; g < 10; ++g) EXPECT_EQ(1, GridDefsValid[g]) << g;
  EXPECT_NE(0, Open(LakeCard("plain")));
  EXPECT_EQ(0, GridDefsValid[0]);  // never the previous card's flag
}

TEST_F(Card, MissingFilesFailTheOpen)
{
  const std::string dir = NewDir("nosetup") + "TvaleMap/";
  std::string error;
  ASSERT_TRUE(lakecard::Write(Real(dir), {}, &error));
  std::filesystem::remove(Real(dir + "mngrddef.bin"));
  EXPECT_EQ(0, Open(dir));
  std::filesystem::remove(Real(dir + "setup.bin"));
  EXPECT_EQ(0, Open(dir));
}

TEST_F(Card, SymbolTablesOfBothWidths)
{
  lakecard::Options o;
  o.narrowSymbols = true;
  EXPECT_NE(0, Open(LakeCard("narrow", o)));
  ASSERT_NE(nullptr, TVMSymbolOf(102));
  EXPECT_EQ(10, TVMSymbolOf(102)->d0);
  EXPECT_EQ(15, TVMSymbolOf(102)->d1);
  EXPECT_EQ(nullptr, TVMSymbolOf(117));
}

// ---- decoding

TEST(TvmDecode, RunLengthGroups)
{
  const S8 in[] = {3, 'a', 'b', 'c', (S8)0xFE, 'x', 0, 'y'};
  U8 out[8] = {};
  EXPECT_EQ(5, DeCompressByteArray(in, 8, out, 8));
  EXPECT_EQ(0, memcmp(out, "abcxx", 5));
  U8 small[5];
  memset(small, '#', sizeof small);
  EXPECT_EQ(0, DeCompressByteArray(in, 8, small, 4));  // one byte over capacity
  EXPECT_EQ('#', small[3]);                             // nothing of that group written
  const S8 past[] = {5, 'a', 'b'};
  EXPECT_EQ(0, DeCompressByteArray(past, 3, out, 8));  // a literal group past the input
}

TEST_F(Card, GeneratorRoundTrip)
{
  std::vector<unsigned char> raw(1078 + 256 * 256);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = (unsigned char)(i / 300 % 7 == 0 ? i : i / 1000);
  const auto rle = lakecard::RunLengthCode(raw);
  const auto lzo = lakecard::LzoCompress(rle);
  std::vector<unsigned char> out(raw.size());
  ASSERT_EQ(1, DecompressTile(out.data(), (int)out.size(), lzo.data(), (int)lzo.size()));
  EXPECT_EQ(raw, out);
}

TEST_F(Card, TruncatedOrFlippedLzoFails)
{
  std::vector<unsigned char> raw(1078 + 64 * 64, 7);
  const auto lzo = lakecard::LzoCompress(lakecard::RunLengthCode(raw));
  std::vector<unsigned char> out(raw.size());
  ASSERT_EQ(1, DecompressTile(out.data(), (int)out.size(), lzo.data(), (int)lzo.size()));
  EXPECT_EQ(0, DecompressTile(out.data(), (int)out.size(), lzo.data(), (int)lzo.size() / 2));
  auto flipped = lzo;
  flipped[flipped.size() - 3] ^= 0x40;  // the end marker
  EXPECT_EQ(0, DecompressTile(out.data(), (int)out.size(), flipped.data(), (int)flipped.size()));
  flipped = lzo;
  flipped[0] ^= 0x80;
  EXPECT_EQ(0, DecompressTile(out.data(), (int)out.size(), flipped.data(), (int)flipped.size()));
}

// ---- levels

TEST_F(Card, LevelsForScales)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  EXPECT_EQ(8, TVMRenderLevel(0.3));   // between m(8) = 0.25 and m(7) = 0.5
  EXPECT_EQ(1, TVMRenderLevel(40));    // coarser than every grid but 0
  EXPECT_EQ(1, TVMRenderLevel(100));   // coarser than grid 0 too
  EXPECT_EQ(9, TVMRenderLevel(0.01));
  EXPECT_DOUBLE_EQ(0.25, AdjustToClosestScale(0.375));  // halfway: the finer grid
  EXPECT_DOUBLE_EQ(0.5, AdjustToClosestScale(0.4));
  EXPECT_DOUBLE_EQ(100, AdjustToClosestScale(100));
  EXPECT_EQ(8, GetClosestScaleIndex(0.3));
  // grid 10 lists one sub-file: letter B opens nothing and ends the letters
  char letter = 'B';
  MNMXCORL view = {499000, 4999000, 501000, 5001000};
  EXPECT_EQ(0, ImageBoundsInFileBounds(9, &letter, &view));
  EXPECT_EQ('D', letter);
  letter = 'A';
  EXPECT_EQ(1, ImageBoundsInFileBounds(9, &letter, &view));
}

TEST_F(Card, NoGridsKeepsTheScale)
{
  TVMToQZClose();
  NumGrids = 0;
  EXPECT_DOUBLE_EQ(3.7, AdjustToClosestScale(3.7));
  EXPECT_EQ(-1, GetClosestScaleIndex(3.7));
}

TEST_F(Card, GapsAreFilledByTwoCoarserLevelsAtMost)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  Picture(800, 600);  // 0.3 m/px: 240 x 180 m at the lake's south shore, half of it land
  double scale = 0.3;
  int corrupt = 0;
  ASSERT_EQ(1, TarnvaleToVeltrImage(&inst, 800, 600, 500000, 4999800, &scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                    nullptr, 0, &corrupt));
  EXPECT_EQ(0, corrupt);
  EXPECT_EQ(3, TVMRenderStats()->imageCalls);  // levels 8, 7 and 6, never 5
}

TEST_F(Card, ContourLinesAndTextsByScale)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  Picture(64, 64);
  int corrupt = 0;
  double scale = 15;
  TarnvaleToVeltrImage(&inst, 64, 64, 500000, 5000000, &scale, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
  EXPECT_EQ(5, ShowContourLines);
  scale = 25;
  TarnvaleToVeltrImage(&inst, 64, 64, 500000, 5000000, &scale, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
  EXPECT_EQ(0, ShowContourLines);
  EXPECT_EQ(0, DisplayContourText);
  scale = 5;
  TarnvaleToVeltrImage(&inst, 64, 64, 500000, 5000000, &scale, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
  EXPECT_EQ(3, ShowContourLines);
  EXPECT_EQ(1, DisplayContourText);
  scale = 6;
  TarnvaleToVeltrImage(&inst, 64, 64, 500000, 5000000, &scale, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
  EXPECT_EQ(0, DisplayContourText);
}

TEST_F(Card, LevelAboveTheCardsGridsYieldsNoTile)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  NumGrids = 1;  // as a single-grid card: the render walks level 1
  S32 walk[2];
  EXPECT_EQ(0, GetTVMImageInit(100, 100, 500000, 5000000, 1, 1, 'A', 0, 1, 0, 0, 0, walk));
  int corrupt = 0;
  EXPECT_EQ(nullptr, GetTVMImageTile(walk, 1, nullptr, &corrupt));
}

// ---- tiles

TEST_F(Card, ViewSouthOfEveryCellEndsAfterOneJump)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  S32 walk[2];
  TVMSetImageBounds(100, 100, 499950, 4999300, 1);
  currentSubFileID = 'A';
  ASSERT_EQ(1, GetTVMImageInit(100, 100, 499950, 4999300, 1, 6, 'A', 0, 1, 0, 0, 0, walk));
  TVMWalkJumps = 0;
  int corrupt = 0;
  IMAGETILE* t = GetTVMImageTile(walk, 6, nullptr, &corrupt);
  EXPECT_EQ(nullptr, t);
  EXPECT_EQ(1, TVMWalkJumps);
  EXPECT_EQ(0, corrupt);
}

TEST_F(Card, WalkGivesTheViewsTilesInOrder)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  S32 walk[2];
  TVMSetImageBounds(1000, 1000, 499800, 5000000, 1);
  currentSubFileID = 'A';
  ASSERT_EQ(1, GetTVMImageInit(1000, 1000, 499800, 5000000, 1, 6, 'A', 0, 1, 0, 0, 0, walk));
  int corrupt = 0, n = 0;
  S32 last = -1;
  while (IMAGETILE* t = GetTVMImageTile(walk, 6, nullptr, &corrupt)) {
    EXPECT_GT(t->iCellID, last);
    last = t->iCellID;
    EXPECT_EQ(256, t->iTileWidth);
    EXPECT_EQ('A', t->cSubFile);
    // every pixel is what the generator put there
    const double m = 1;
    for (int y = 0; y < 256; y += 37)
      for (int x = 0; x < 256; x += 41)
        ASSERT_EQ(lakecard::PixelAt(6, t->rcCell.xmn + (x + 0.5) * m, t->rcCell.ymn + (y + 0.5) * m),
                  t->pPixels[y * 256 + x]);
    TVMFreeTile(t);
    ++n;
  }
  EXPECT_EQ(0, corrupt);
  EXPECT_EQ(4, n);  // cells 26, 27, 34 and 35 of sub-file A
  GetTVMImageTerminate();
}

TEST_F(Card, TilePixelOperations)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  S32 walk[2];
  TVMSetImageBounds(100, 100, 499950, 5000000, 1);
  currentSubFileID = 'A';
  ASSERT_EQ(1, GetTVMImageInit(100, 100, 499950, 5000000, 1, 6, 'A', 0, 1, 0, 0, 0, walk));
  int corrupt = 0;
  IMAGETILE* t = GetTVMImageTile(walk, 6, nullptr, &corrupt);
  ASSERT_NE(nullptr, t);
  // band 2 (10..15 ft) has palette index 3; offset -12 makes it 0 to 3 feet
  int at = -1;
  for (int i = 0; i < 256 * 256 && at < 0; ++i)
    if (t->pPixels[i] == 3) at = i;
  ASSERT_GE(at, 0);
  U8 colour[4];
  char text[32];
  DepthOffset = -12;
  EXPECT_EQ(1, GetTileElevAtPoint(at % 256, at / 256, t, colour, text));
  EXPECT_STREQ("0 to 3 feet ", text);
  DepthOffset = 0;
  EXPECT_EQ(1, IsPixelValue(at % 256, at / 256, 3, t));
  EXPECT_EQ(0, IsPixelValue(-1, 0, 3, t));
  // width 5 at a corner: a 6 x 6 quarter
  std::vector<U8> px(256 * 256, 0);
  SetWidePoint(px.data(), 0, 0, 9, 5, t);
  int set = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (px[y * 256 + x] == 9) {
        ++set;
        EXPECT_TRUE(x < 6 && y < 6);
      }
  EXPECT_EQ(36, set);
  // a palette without the colour
  for (int i = 0; i < 256; ++i) t->palette[i] = {255, 255, 255, 0};
  t->nColors = 256;
  EXPECT_EQ(255, (U8)GetPaletteIndexForColor(0x000000, t));
  t->palette[7] = {0, 0, 0, 0};
  EXPECT_EQ(7, GetPaletteIndexForColor(0x000000, t));
  TVMFreeTile(t);
  GetTVMImageTerminate();
}

TEST_F(Card, MetricCardDepthTextInWholeFeet)
{
  lakecard::Options o;
  o.metric = true;
  ASSERT_NE(0, Open(LakeCard("metric", o)));
  S32 walk[2];
  TVMSetImageBounds(100, 100, 499950, 5000000, 1);
  currentSubFileID = 'A';
  ASSERT_EQ(1, GetTVMImageInit(100, 100, 499950, 5000000, 1, 6, 'A', 0, 1, 0, 0, 0, walk));
  int corrupt = 0;
  IMAGETILE* t = GetTVMImageTile(walk, 6, nullptr, &corrupt);
  ASSERT_NE(nullptr, t);
  int at = -1;
  for (int i = 0; i < 256 * 256 && at < 0; ++i)
    if (t->pPixels[i] == 3) at = i;
  ASSERT_GE(at, 0);
  U8 colour[4];
  char text[32];
  EXPECT_EQ(1, GetTileElevAtPoint(at % 256, at / 256, t, colour, text));
  EXPECT_STREQ("8 to 12 feet ", text);  // 10..15 quarter metres: 2.5..3.75 m
  TVMFreeTile(t);
  GetTVMImageTerminate();
}

// ---- render

namespace {

struct Check {
  int checked = 0, wrong = 0;
  std::string first;
};

}  // namespace

class Render : public Card {
 protected:
  // Renders the lake centred at (e, n) and compares every 4-m sample point of the generator's
  // depths whose neighbourhood lies in one band with the colour `expect` gives for that band.
  template <class F>
  Check Shot(int w, int h, int e, int n, double scale, int colours, F expect)
  {
    Picture(w, h);
    int corrupt = 0;
    double s = scale;
    EXPECT_EQ(1, TarnvaleToVeltrImage(&inst, w, h, e, n, &s, 0, 0, 0, 0, colours, 0, 0, 0, 0, 0, 0, nullptr, 0,
                                      &corrupt));
    EXPECT_EQ(0, corrupt);
    Check c;
    const double reach = 3 * scale + 2 * lakecard::MetresPerPixel(TVMRenderLevel(scale));
    const double step = scale < 1 ? 0.5 : 4;
    for (double y = n - h * scale / 2 + reach; y < n + h * scale / 2 - reach; y += step)
      for (double x = e - w * scale / 2 + reach; x < e + w * scale / 2 - reach; x += step) {
        const int b = lakecard::Band(lakecard::Depth(x, y));
        const double rx = (x - lakecard::kLakeE) / 300, ry = (y - lakecard::kLakeN) / 200;
        if (b < 0 && rx * rx + ry * ry >= 1) continue;  // land outside the lake: cells may be absent
        bool same = true;
        for (int j = -2; j <= 2 && same; ++j)
          for (int i = -2; i <= 2 && same; ++i)
            same = lakecard::Band(lakecard::Depth(x + i * reach / 2, y + j * reach / 2)) == b;
        if (!same) continue;
        const int px = (int)floor(w / 2 + (x - e) / scale), py = (int)floor(h / 2 + (n - y) / scale);
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        ++c.checked;
        const U32 want = expect(b), got = At(px, py);
        if (want != got && c.wrong++ == 0) {
          char line[128];
          snprintf(line, sizeof line, "at %.1f %.1f band %d: %06X, want %06X", x, y, b, got, want);
          c.first = line;
        }
      }
    return c;
  }
};

namespace {

U32 Shaded(int band)
{
  if (band < 0) return 0xDCC896;  // the land colour of the card, kept
  return DepthColor(band * 5, band * 5 + 5, 0, 0, 1);
}

}  // namespace

TEST_F(Render, EveryBandCarriesItsDepthColourAtFourScales)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  // one level alone (4 and 1 m/px), gaps filled by coarser passes (0.3 and 0.125 m/px)
  struct {
    int e, n;
    double scale;
    const char* golden;
  } views[] = {{500000, 5000000, 4, "lake_4m"},
               {500000, 5000000, 1, "lake_1m"},
               {499950, 4999950, 0.3, "lake_0_3m"},
               {500000, 4999900, 0.125, "lake_0_125m"}};
  for (const auto& v : views) {
    const Check c = Shot(400, 300, v.e, v.n, v.scale, 1, Shaded);
    EXPECT_GT(c.checked, 300) << v.scale;
    EXPECT_EQ(0, c.wrong) << v.scale << ": " << c.first;
    EXPECT_TRUE(GoldenMatches(inst.bitmap, v.golden));
  }
}

TEST_F(Render, GapsOfTheFinestGridAreFilledByCoarserPasses)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  // 0.125 m/px across the centre line: the finest grid has the west half only
  const Check c = Shot(400, 300, 500000, 4999900, 0.125, 1, Shaded);
  EXPECT_EQ(0, c.wrong) << c.first;
  EXPECT_GE(TVMRenderStats()->imageCalls, 2);
  int white = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) white += At(x, y) == 0xFFFFFF;
  EXPECT_EQ(0, white);
}

// The picture moved by whole pixels and drawn again in the strips it uncovers equals, colour for
// colour, a render of the new centre into a cleared picture: each direction, diagonally, several
// sizes, one and two levels (0.125 m/px, where coarser passes fill the finest grid's gaps); only
// the strips are drawn.
TEST_F(Render, AMovedPictureEqualsARenderAfresh)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  struct Case {
    int w, h;
    double scale;
    int dE, dN;  // metres
  };
  const Case cases[] = {{640, 480, 0.5, 32, 0},   {640, 480, 0.5, -32, 0},   {640, 480, 0.5, 0, 24},
                        {640, 480, 0.5, 0, -24},  {640, 480, 0.5, 17, -9},   {301, 203, 0.5, -3, 1},
                        {400, 300, 0.125, 5, 4},  {400, 300, 0.125, -5, -2}, {256, 256, 1, 100, 0},
                        {256, 256, 1, 0, 0}};
  const int e0 = 500000, n0 = 4999920;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale << " by " << c.dE << ", " << c.dN);
    auto colours = [&] {
      std::vector<U32> v;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) v.push_back(At(x, y));
      return v;
    };
    Picture(c.w, c.h);
    int corrupt = 0;
    double s = c.scale;
    ASSERT_EQ(1, TarnvaleToVeltrImage(&inst, c.w, c.h, e0 + c.dE, n0 + c.dN, &s, 0, 0, 0, 0, 4, 1, 0, 0, 0, 0, 0,
                                      nullptr, 0, &corrupt));
    const std::vector<U32> fresh = colours();
    const S32 freshDrawn = TVMRenderStats()->drawnPixels;
    Picture(c.w, c.h);
    s = c.scale;
    ASSERT_EQ(1, TarnvaleToVeltrImage(&inst, c.w, c.h, e0, n0, &s, 0, 0, 0, 0, 4, 1, 0, 0, 0, 0, 0, nullptr, 0,
                                      &corrupt));
    int levels = TVMRenderStats()->imageCalls;
    const int dx = (int)lround(-c.dE / c.scale), dy = (int)lround(c.dN / c.scale);
    s = c.scale;
    ASSERT_EQ(1, TVMRenderMoved(&inst, e0 + c.dE, n0 + c.dN, &s, e0, n0, nullptr, c.scale, &levels, dx, dy, 0, 0, 4,
                                1, 0, 0, 0, 0, nullptr, 0, &corrupt));
    EXPECT_TRUE(fresh == colours());
    const S64 strips = (S64)abs(dx) * c.h + (S64)abs(dy) * c.w;
    EXPECT_LE(TVMRenderStats()->drawnPixels, strips * levels);
    EXPECT_LT(TVMRenderStats()->drawnPixels, freshDrawn / 2 + 1);
  }
  // a move the picture does not hold: nothing of it is kept, the picture is left as it was
  Picture(100, 100);
  double s = 1;
  int corrupt = 0, levels = 1;
  EXPECT_EQ(-1, TVMRenderMoved(&inst, e0 + 100, n0, &s, e0, n0, nullptr, 1, &levels, -100, 0, 0, 0, 4, 1, 0, 0, 0, 0,
                               nullptr, 0, &corrupt));
}

TEST_F(Render, DepthShadingOff)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  const Check c = Shot(400, 300, 500000, 5000000, 1, 0, [](int b) { return b < 0 ? 0xDCC896u : 0xB4B4FFu; });
  EXPECT_GT(c.checked, 1000);
  EXPECT_EQ(0, c.wrong) << c.first;
  EXPECT_TRUE(GoldenMatches(inst.bitmap, "lake_shading_off"));
}

TEST_F(Render, OverlayOfLayerTypeTwoIsTheKeyColour)
{
  ASSERT_NE(0, Open(LakeCard("plain")));
  g_bRenderingOverlay = 1;
  g_eLayerType = 2;
  const Check c = Shot(400, 300, 500000, 5000000, 1, 1, [](int) { return 0xFF00FFu; });
  EXPECT_GT(c.checked, 1000);
  EXPECT_EQ(0, c.wrong) << c.first;
  EXPECT_TRUE(GoldenMatches(inst.bitmap, "lake_overlay_type2"));
}

TEST_F(Render, ExpectedDepthFileMatchesTheModel)
{
  const std::string text = ReadRealText(Real(LakeCard("plain") + "expected.txt"));
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  int n = 0;
  while (std::getline(in, line)) {
    int e, north, band;
    double depth;
    ASSERT_EQ(4, sscanf(line.c_str(), "%d %d %lf %d", &e, &north, &depth, &band));
    ASSERT_EQ(lakecard::Band(lakecard::Depth(e, north)), band);
    ++n;
  }
  EXPECT_GT(n, 10000);
}

// ---- broken cards

TEST_F(Render, CorruptTileEndsTheRenderKeepingWhatWasPainted)
{
  for (const char* kind : {"lzo-truncated", "rle-overrun"}) {
    lakecard::Options o;
    o.broken = kind;
    ASSERT_NE(0, Open(LakeCard(kind, o)));
    Picture(800, 600);
    int corrupt = 0;
    double s = 1;
    TarnvaleToVeltrImage(&inst, 800, 600, 500000, 5000000, &s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
    EXPECT_EQ(1, corrupt) << kind;
    int painted = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) painted += At(x, y) != 0xFFFFFF;
    EXPECT_GT(painted, 1000) << kind;
    EXPECT_LT(painted, 800 * 600) << kind;
  }
}

TEST_F(Render, RefusedCardsAndSubFiles)
{
  lakecard::Options o;
  o.broken = "numgrids19";
  EXPECT_EQ(0, Open(LakeCard("numgrids19", o)));
  for (const char* kind : {"perindex65", "negative-loc", "length-past-file", "index-self"}) {
    o.broken = kind;
    ASSERT_NE(0, Open(LakeCard(kind, o))) << kind;
    Picture(400, 300);
    int corrupt = 0;
    double s = 1;
    EXPECT_EQ(1, TarnvaleToVeltrImage(&inst, 400, 300, 500000, 5000000, &s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, nullptr,
                                      0, &corrupt))
        << kind;
  }
  o.broken = "empty-parm";
  CityTextSize = 16;
  EXPECT_NE(0, Open(LakeCard("empty-parm", o)));
  EXPECT_EQ(16, CityTextSize);
}
