// The live map as the chart draws it: the built-in palettes and the live-map colour table, the
// depth raster from test grids (against an independent numpy reckoning, and as reviewed
// pictures), its updates and placement, the depth labels, the bottom-hardness raster, and the
// renderer beside a gridder writing results.
#include <png.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "dpl_fixture.h"
#include "live_grid.h"
#include "source_path.h"
#include "temp_dir.h"
#include "u_convert.h"
#include "u_mapgenerator.h"

// Named: the folder's test files are compiled together.
namespace dpl_render_test {

using namespace dpl_test;

constexpr double kLat = 59.3, kLon = 18.1;
constexpr size_t kRaster = (size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE;

// One pane's depth record on its buffer, showing the test grid at 'metresPerPixel'.
struct Depth {
  std::unique_ptr<DPL_OVERLAY> owner = std::make_unique<DPL_OVERLAY>();  // megabytes: not on the stack
  DPL_OVERLAY& o = *owner;
  std::vector<U8> raster = std::vector<U8>(kRaster, 0xEE);
  explicit Depth(double metresPerPixel = 0.7)
  {
    U_MAPGENERATOR_bInitDplOverlay(&o, raster.data());
    o.dScale = o.dScale2 = metresPerPixel;
    o.dChartCenterLat = kLat, o.dChartCenterLong = kLon;
    o.s32ScreenW = 800, o.s32ScreenH = 480;
    o.u32CurrentDepthUnit = U_METRES;
    o.m_dRangeMin = 0, o.m_dRangeMax = 20, o.m_dContourSpacing = 1;
    o.m_bContours = TRUE, o.m_s32ContourLineColor = 1, o.m_s32DPLDepthShadingOn = TRUE;
    o.m_s32ShallowWaterColor = 1;
  }
  BOOLEAN Update(BOOLEAN bFrequent = FALSE) { return U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, bFrequent); }
  bool Kept(int x, int y) const
  {
    return x >= o.s32ReadyMinX && x < o.s32ReadyMaxX && y >= o.s32ReadyMinY && y < o.s32ReadyMaxY;
  }
  // Pixel (x, y), y from the northern edge, as the blit reads it: transparent outside the kept
  // rectangle, whatever the buffer holds there.
  U8 At(int x, int y) const
  {
    return Kept(x, y) ? raster[(size_t)(DPL_RASTER_SIZE - 1 - y) * DPL_RASTER_SIZE + x] : (U8)o.s32DepthoraTransparentColorIndex;
  }
  // The whole raster as the blit reads it.
  std::vector<U8> Shown() const
  {
    std::vector<U8> v(kRaster);
    for (int y = 0; y < DPL_RASTER_SIZE; y++)
      for (int x = 0; x < DPL_RASTER_SIZE; x++) v[(size_t)(DPL_RASTER_SIZE - 1 - y) * DPL_RASTER_SIZE + x] = At(x, y);
    return v;
  }
  // Bytes of the buffer outside the kept rectangle that differ from its start (0xEE).
  long WrittenOutside() const
  {
    long n = 0;
    for (int y = 0; y < DPL_RASTER_SIZE; y++)
      for (int x = 0; x < DPL_RASTER_SIZE; x++)
        n += !Kept(x, y) && raster[(size_t)(DPL_RASTER_SIZE - 1 - y) * DPL_RASTER_SIZE + x] != 0xEE;
    return n;
  }
  // The raster pixel over grid cell (cx, cy), by the placement.
  std::pair<int, int> PixelOf(double cx, double cy) const
  {
    return {(int)((cx - o.dIGrid2BaseX) / o.dScale), (int)((cy - o.dIGrid2BaseY) / o.dScale)};
  }
};

class Render : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    U_MAPGENERATOR_vInitDepthoraRendering();
    live_grid::Reset(kLat, kLon);
  }
};

// ---- palettes and colour tables ----

// The built-in palettes as (r, g, b) hex triples, shallow to deep.
const std::pair<const Union_CLR*, const char*> kPalettes[] = {
    {TarnvaleBlue, "fffffff2f2ffe4e4ffd7d7ffc9c9ffbcbcffaeaeffa1a1ff9494ff8686ff7979ff6b6bff5e5eff5151ff4343ff3636ff"
     "2828ff1b1bff0d0dff0000ff"},
    {DqpcRed, "ff6400ff9600ffc800ffff00c8ff3296ff6432ffc800e1ff00c8ff00afff008cff0064e10032e10000c80000964b0096"
     "780096960096c80096fa00c8"},
    {DqpcYellow, "af4b00c86400e17d00ff9600ffaf00ffc800ffe100ffff00c8ff3296ff6464ff9632ffc800ffff00e1ff00beff0096ff"
     "0073ff004bff0032e10032af"},
    {BtDefault, "00ffff00dfff00c9ff00b5d1009e9300af7b00be6400ca4900d4325cdd1091e900c2f500fbff00fff900ffe100ffc400"
     "ffa300ff8100f05700d01b00"},
    {BtDefaultReversedBH, "00ffff00dfff00c9ff00b5d1009e9300af7b00be6400ca4900d4325cdd1091e900c2f500fbff00fff900ffe100ffc400"
     "ffa300ff8100f05700d01b00"},
    {QZSonarPalette1, "0000003900004b00007d001496002896003c9600647800785a008c1e00b40000dc0000f0001fff002fff004fff006fff"
     "007fff009fff00afff00bfff"},
    {QZSonarPalette2, "19001429001538001e56001e6300287300288d00337814326432323d651e28781500a00001b52701be3d00dc6400f079"
     "01ff8c00ffb401ffc800ffd2"},
    {QZSonarPalette3, "4c00016400007e00007e32017d46007c6400637d1963962464b02d4be14132ff4c00ff7d00ffaf01ffc801ffff00e1f2"
     "01c8ff0096ff017dff0064ff"},
    {QZSonarOriginal, "ffff00ffe700ffd600e7bc00bbad00939e0073b40064be0051c60032d4001fda4800e99100f8d200fff100f3ff00e1ff"
     "00ceff00a3ff008cff0075ff"},
    {TvmCustom, "ffff7dffff4bffff00ffcd00ffa000ff8200f57d0adc6e25c8643cb95d47af5a50a05064964b6e7d3c825f32a0461ebe"
     "0a05fa"},
    {TvmNoaa, "7391b4afbed7ffffff"},
    {TvmRedBlue, "ff0000ff3200ff4b00ff6400ff7d00ff9600ffaf00ffc800ffe100fffa00d7ff00b4ff0082ff0032ff0000e13200b46e"
     "0078c8005ac8003cb4001996"},
    {TvmBrownGreen, "804040808000a8a00bff8000ffff000080002bd52f"},
    {DqpcRedReversedBH, "fa00c8c800969600967800964b00960000960000c80032e10064e1008cff00afff00c8ff00e1ff32ffc896ff64c8ff32"
     "ffff00ffc800ff9600ff6400"},
    {DqpcYellowReversedBH, "0032af0032e1004bff0073ff0096ff00beff00e1ff00ffff32ffc864ff9696ff64c8ff32ffff00ffe100ffc800ffaf00"
     "ff9600e17d00c86400af4b00"},
    {QZSonarPalette1ReversedBH, "00ffff00efff00dfff00cfff00bfff00afff009fff008fff007fff006fff004fff003fff002fff001fff0010ff0000f0"
     "0000dc0000c81e00b43c00a05a008c78007896006496005096003c9600287d00146400004b0000390000000000"},
    {QZSonarPalette2ReversedBH, "01ffff00fff001ffe600ffdc00ffd201ffc800ffb401ffa001ff8c00f07900dc6400c84f01be3d01b52700aa1400a000"
     "14820a2878153d651e5050286432327814328d003382012873002863002856001e46001e38001e290015190014"},
    {QZSonarPalette3ReversedBH, "0100960032c8004be1004bff0064ff017dff0096ff00afff01c8ff00e1f201ffff01ffe101ffc800ffaf00ff9600ff7d"
     "18ff6332ff4c4be14165c73764b02d639624637d197d7d017c64007d46007e32017d19007e00006400004c0001"},
    {NewVegColor1, "005e00006100006400006700006f00007700007f00008700008f00009700009f0000a70000af0000b70000bf0000c700"
     "00cf0000d70000df0000e70000ef0000f70000ff00"},
    {NewVegColor2, "4f5e005761005f64006767006f6f007777007f7f008787008f8f009797009f9f00a7a700afaf00b7b700bfbf00c7c700"
     "cfcf00d7d700dfdf00e7e700efef00f7f700ffff00"},
    {NewVegColor3, "004f4f005757005f5f006767006f6f007777007f7f008787008f8f009797009f9f00a7a700afaf00b7b700bfbf00c7c7"
     "00cfcf00d7d700dfdf00e7e700efef00f7f700ffff"},
    {NewVegColor4, "854b00835500815f007f73007d7d007b8700799100779b0075a50073af0071b9006fc3006dcd006bd24669d75a67dc5f"
     "65e1644be66932eb6e18f07800f58200fa8c00fe96"},
    {NewVegColor5, "b78200af8700a78c009f91009796008f9b0087a0007fa50077aa006faf0067b4005fb90057be004fc30047c8003fcd00"
     "3cd20039d70036dc0033e10030e6002deb0000f000"},
    {NewVegColor6, "00aad205a0c80a96be148cb41e82aa2878a0326e963c648c466482426446416e0040780a3e8214328c1e28962814a032"
     "00aa3c00b44600be5000c85a00d26400dc6e00f078"},
    {NewVegColor7, "787c4b6e7e466480415a823c5084374686323c882d328a28288c231e8e1e1490190a921400960f0a9a0a149e051ea200"
     "28a80032af003cb90046c80050d7005ae60064f500"},
};

std::vector<Union_CLR> Colours(const Union_CLR* p)
{
  std::vector<Union_CLR> out;
  for (int i = 0; i < DPL_PALETTE_SIZE && p[i].u32Color != 0xFEFEFEFEu; i++) out.push_back(p[i]);
  return out;
}

TEST_F(Render, EveryBuiltInPaletteByteForByte)
{
  for (const auto& [palette, hex] : kPalettes) {
    const std::vector<Union_CLR> got = Colours(palette);
    const std::string h = hex;
    ASSERT_EQ(h.size() % 6, 0u) << h;
    ASSERT_EQ(got.size(), h.size() / 6) << h.substr(0, 12);
    for (size_t i = 0; i < got.size(); i++) {
      const unsigned v = (unsigned)std::stoul(h.substr(i * 6, 6), nullptr, 16);
      EXPECT_EQ(got[i].cColor.r, v >> 16) << h.substr(0, 12) << " " << i;
      EXPECT_EQ(got[i].cColor.g, (v >> 8) & 0xFF) << h.substr(0, 12) << " " << i;
      EXPECT_EQ(got[i].cColor.b, v & 0xFF) << h.substr(0, 12) << " " << i;
    }
  }
  const std::vector<Union_CLR> a = Colours(BtDefaultReversedBH), b = Colours(BtDefault);
  ASSERT_EQ(a.size(), 20u);
  EXPECT_EQ(0, memcmp(a.data(), b.data(), a.size() * sizeof a[0]));
}

TEST_F(Render, ColourTableOfEachPaletteNumber)
{
  Depth d;
  struct Case {
    S32 palette;
    int colours;
    U8 firstRed;
  } cases[] = {{0, 20, 255},  {1, 20, 255},  {2, 20, 255}, {3, 20, 175}, {4, 20, 255}, {5, 20, 255},
               {6, 20, 0},    {7, 20, 255},  {8, 20, 0},   {11, 20, 255}, {12, 20, 255}, {30, 20, 255},
               {31, 17, 255}, {32, 3, 115},  {33, 20, 255}, {34, 7, 128}, {35, 20, 255}, {-4, 20, 255}};
  for (const Case& c : cases) {
    d.o.m_s32DPLColorPalette = c.palette;
    U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o);
    EXPECT_EQ(U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(), c.colours) << c.palette;
    EXPECT_EQ(U_MAPGENERATOR_s32GetDepthoraActiveColorNum(), c.colours + 4) << c.palette;
    EXPECT_EQ(U_MAPGENERATOR_pGetDepthoraColor()[0].cColor.r, c.firstRed) << c.palette;
    EXPECT_EQ(d.o.s32DepthoraContourColorIndex, c.colours + 1) << c.palette;
    EXPECT_EQ(d.o.s32DepthoraHazardColorIndex, c.colours + 3) << c.palette;
  }
  // The extra entries, alpha replaced by the opacity byte.
  d.o.m_s32DPLColorPalette = 32, d.o.m_dTransparency = 1.0;
  d.o.m_s32ContourLineColor = 2, d.o.m_s32HighlightColor = 1, d.o.m_s32ShallowWaterColor = 1;
  U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o);
  const Union_CLR* t = U_MAPGENERATOR_pGetDepthoraColor();
  EXPECT_EQ(t[3].u32Color, 0u);
  EXPECT_EQ(t[4].u32Color, 0xFFC0C0C0u);
  EXPECT_EQ(t[5].u32Color, 0xFF00F308u);
  EXPECT_EQ(t[6].u32Color, 0xFF0500ECu);
  EXPECT_EQ(d.o.m_DepthoraColor[6].u32Color, 0xFF0500ECu);
  EXPECT_EQ(d.o.s32DepthoraInvalidColorIndex, 0);
  d.o.m_s32ContourLineColor = 3, d.o.m_s32HighlightColor = 2, d.o.m_s32ShallowWaterColor = 2, d.o.m_dTransparency = 0.5;
  U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o);
  EXPECT_EQ(t[4].u32Color, 0x7FE8A200u);
  EXPECT_EQ(t[5].u32Color, 0x7F500096u);
  EXPECT_EQ(t[6].u32Color, 0x7F20B8F8u);
  EXPECT_EQ(t[0].cColor.a, 127);
  EXPECT_EQ(t[3].u32Color, 0u) << "the transparent entry keeps no alpha";
  d.o.m_s32ContourLineColor = 4, d.o.m_s32HighlightColor = 9, d.o.m_s32ShallowWaterColor = 0;
  U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o);
  EXPECT_EQ(t[4].u32Color, 0x7FFFFFFFu);
  EXPECT_EQ(t[5].u32Color, 0x7F000000u);
  EXPECT_EQ(t[6].u32Color, 0x7F000000u);
}

TEST_F(Render, OpacityByte)
{
  Depth d;
  struct Case {
    double t;
    U8 alpha;
    U16 u16;
  } cases[] = {{1.0, 255, 256}, {0.97, 247, 247}, {0.98, 249, 256}, {0.0, 0, 0}, {1.5, 255, 256}, {-0.3, 0, 0}, {(double)NAN, 255, 256}};
  for (const Case& c : cases) {
    d.o.m_dTransparency = c.t;
    U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o);
    EXPECT_EQ(U_MAPGENERATOR_pGetDepthoraColor()[0].cColor.a, c.alpha) << c.t;
    EXPECT_EQ(d.o.m_DepthoraColor[0].cColor.a, c.alpha) << c.t;
    EXPECT_EQ(d.o.u16DepthoraTransparency, c.u16) << c.t;
  }
}

TEST_F(Render, PaletteWithoutColoursOrWithoutAnEnd)
{
  Depth d;
  for (int colours : {0, 28}) {
    for (int i = 0; i < DPL_PALETTE_SIZE; i++) TvmNoaa[i].cColor = {10, 20, 30, 0};
    TvmNoaa[colours].u32Color = 0xFEFEFEFEu;
    d.o.m_s32DPLColorPalette = 32, d.o.m_s32ContourLineColor = 2;
    EXPECT_EQ(Printed([&] { U_MAPGENERATOR_vUpdateDPLColorPallette(&d.o); }), "color setup was wrong!!\n");
    EXPECT_EQ(U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(), 0);
    EXPECT_EQ(U_MAPGENERATOR_s32GetDepthoraActiveColorNum(), 4);
    EXPECT_EQ(U_MAPGENERATOR_pGetDepthoraColor()[0].u32Color, 0u);
    EXPECT_EQ(U_MAPGENERATOR_pGetDepthoraColor()[1].u32Color, 0xFFC0C0C0u);
  }
  // Such a table has no shades: the map's depths stay transparent.
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(12, 0));
  d.o.m_bContours = FALSE;
  ASSERT_TRUE(d.Update());
  const auto [x, y] = d.PixelOf(507, 507);
  EXPECT_EQ(d.At(x, y), 0);
  U_MAPGENERATOR_vInitDepthoraRendering();
}

// ---- the raster against numpy ----

class Oracle : public Render {
 protected:
  std::string dir = test_support::MakeTempDir("ornax-dpl-oracle");
  static void Put(std::ofstream& f, const char* k, double v) { f << k << "=" << v << "\n"; }
  ::testing::AssertionResult Agrees(const Depth& d)
  {
    {
      std::ofstream g(dir + "/grid", std::ios::binary);
      for (int x = 0; x < DQSHM_SIZE; x++)
        for (int y = 0; y < DQSHM_SIZE; y++) {
          const S16 v = live_grid::Depth()[x][y];
          const char b[2] = {(char)(v & 0xFF), (char)((v >> 8) & 0xFF)};
          g.write(b, 2);
        }
      std::ofstream r(dir + "/raster", std::ios::binary);
      const std::vector<U8> shown = d.Shown();
      r.write((const char*)shown.data(), (std::streamsize)shown.size());
      std::ofstream p(dir + "/params");
      p.precision(17);
      const S16* t = DQShmGrid.s16UpdateRangeTotalInTile;
      const DPL_OVERLAY& o = d.o;
      Put(p, "total_x0", t[0]), Put(p, "total_x1", t[1]), Put(p, "total_y0", t[2]), Put(p, "total_y1", t[3]);
      Put(p, "base_x", o.dIGrid2BaseX), Put(p, "base_y", o.dIGrid2BaseY), Put(p, "scale", o.dScale);
      Put(p, "raw", DQShmGrid.bSurfaceIsRawData), Put(p, "colours", o.s32DepthoraTransparentColorIndex);
      Put(p, "range_lo", o.m_s32RangeMin), Put(p, "range_hi", o.m_s32RangeMax);
      Put(p, "range_min", o.m_dRangeMin), Put(p, "range_max", o.m_dRangeMax);
      Put(p, "offset_on", o.m_bWaterLevelOffsetOn), Put(p, "offset", o.m_dWaterLevelOffset);
      Put(p, "metres", o.u32CurrentDepthUnit == U_METRES), Put(p, "contours", o.m_bContours);
      Put(p, "shading", o.m_s32DPLDepthShadingOn), Put(p, "contour_colour", o.m_s32ContourLineColor);
      Put(p, "spacing", o.m_dContourSpacing);
      Put(p, "shallow_on", o.m_bShallowWaterHighlight), Put(p, "shallow_max", o.m_dShallowWaterHighlightMax);
      Put(p, "hl_on", o.m_bHighlightDepth), Put(p, "hl_min", o.m_dHighlightDepthMin), Put(p, "hl_max", o.m_dHighlightDepthMax);
    }
    const std::string cmd = "/usr/bin/python3 " + source_path::Source("tests/dpl/render_oracle.py") + " " + dir + "/grid " + dir +
                            "/params " + dir + "/raster 2>&1";
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, f)) out += buf;
      if (pclose(f) == 0 && out == "identical\n") return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << out;
  }
};

TEST_F(Oracle, PlaneDeeperEastwardWithContoursEveryMetre)
{
  // 1 m deeper every 10 cells east, from 0.3 m at the western edge.
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(0.3, 0.1));
  Depth d;
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(d.o.m_s32RangeMin, 0);
  EXPECT_EQ(d.o.m_s32RangeMax, 1600);
  EXPECT_TRUE(Agrees(d));
  // A water-level offset of 0.5 m: depths 40 units deeper, the shading range 40 lower, the
  // contour level one unit more in metres.
  d.o.m_bWaterLevelOffsetOn = TRUE, d.o.m_dWaterLevelOffset = 0.5;
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(d.o.m_s32RangeMin, -39);  // -39.5 rounded half up
  EXPECT_EQ(d.o.m_s32RangeMax, 1560);
  EXPECT_TRUE(Agrees(d));
  // In feet the contour level is not lowered.
  d.o.u32CurrentDepthUnit = U_FEET, d.o.m_dContourSpacing = 1.5;
  d.o.m_s32ContourLineColor = 4;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(Agrees(d));
}

TEST_F(Oracle, BowlWithHighlightsAndRawSoundings)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Holed(live_grid::Bowl(507, 507, 400, 30, 2), 600, 450, 40));
  Depth d(0.8);
  d.o.m_bHighlightDepth = TRUE, d.o.m_dHighlightDepthMin = 12, d.o.m_dHighlightDepthMax = 14.5;
  d.o.m_bShallowWaterHighlight = TRUE, d.o.m_dShallowWaterHighlightMax = 4;
  d.o.m_s32DPLDepthShadingOn = FALSE;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(Agrees(d));
  d.o.m_bContours = FALSE;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(Agrees(d));
  live_grid::MarkRaw(true);
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Ring(507, 507, 100, 300, 9), nullptr, 5);
  d.o.m_bContours = TRUE;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(Agrees(d));
}

// ---- updates and placement ----

TEST_F(Render, ResultsOneAheadUpdateTheirCellsWidenedByThePixelSize)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Depth d(2.4);  // m = trunc(2.4 + 0.5) = 2
  ASSERT_TRUE(d.Update());
  const U32 seq = DQShmGrid.u32SequencyNo;
  EXPECT_EQ(d.o.u32SequencyNoLast, seq);
  // Cells beside the result changed too, without the gridder saying so.
  for (int x = 495; x < 520; x++) live_grid::Depth()[x][500] = 7 * 80;
  live_grid::Write(500, 510, 500, 510, live_grid::Plane(7, 0));
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(d.o.u32SequencyNoLast, seq + 1);
  auto copied = [](int x) { return U_MAPGENERATOR_s32CopyDepth(x, 500) == 7 * 80; };
  EXPECT_FALSE(copied(497));
  EXPECT_TRUE(copied(498));
  EXPECT_TRUE(copied(511));
  EXPECT_FALSE(copied(512));
  // Nothing new: nothing done.
  live_grid::Depth()[300][300] = 99;
  ASSERT_TRUE(d.Update());
  EXPECT_NE(U_MAPGENERATOR_s32CopyDepth(300, 300), 99);
}

TEST_F(Render, ResultsTwoToEightAheadRebuildInPlaceNineReplace)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Depth d(0.5);  // below 0.64 m a pixel the raster follows the chart
  ASSERT_TRUE(d.Update());
  const double lat0 = d.o.dOverlayCenterLat;
  // The chart moves 20 m north: the view still fits.
  d.o.dChartCenterLat += 20 / live_grid::kMetresPerDegree;
  for (U32 ahead : {2u, 8u}) {
    live_grid::Depth()[300][300] = (S16)(80 * ahead);
    live_grid::Write(500, 501, 500, 501, live_grid::Plane(5, 0), nullptr, ahead);
    ASSERT_TRUE(d.Update());
    EXPECT_EQ(U_MAPGENERATOR_s32CopyDepth(300, 300), (S32)(80 * ahead)) << "copied in full";
    EXPECT_DOUBLE_EQ(d.o.dOverlayCenterLat, lat0) << ahead;
  }
  live_grid::Write(500, 501, 500, 501, live_grid::Plane(5, 0), nullptr, 9);
  ASSERT_TRUE(d.Update());
  EXPECT_DOUBLE_EQ(d.o.dOverlayCenterLat, d.o.dChartCenterLat) << "placed on the chart again";
}

// Cells of the depth copy and pixels of the resampled depths that are not zero (no depth as held)
// outside the rectangle [x0, x1) x [y0, y1) of a buffer 'width' a row.
long NonZeroOutside(const S16* buffer, int width, int x0, int x1, int y0, int y1)
{
  long n = 0;
  for (int y = 0; y < width; y++)
    for (int x = 0; x < width; x++) n += (x < x0 || x >= x1 || y < y0 || y >= y1) && buffer[(size_t)y * width + x] != 0;
  return n;
}

TEST_F(Render, ARebuildWritesOnlyTheCellsAndPixelsOfTheGridsResults)
{
  // A patch of 40 x 40 cells: the copy, the resampled depths and the raster are written there
  // only, so the pages of the rest are never touched (a depth buffer never written reads as no
  // depth, a raster pixel outside the kept rectangle as transparent).
  live_grid::Write(400, 440, 480, 520, live_grid::Bowl(420, 500, 30, 8, 1));
  Depth d(0.7);
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(NonZeroOutside(s16LatestDplDepthBufferV2, DQSHM_SIZE, 400, 440, 480, 520), 0);
  EXPECT_EQ(U_MAPGENERATOR_s32CopyDepth(420, 500), live_grid::Depth()[420][500]);
  EXPECT_EQ(U_MAPGENERATOR_s32CopyDepth(399, 500), -1);
  const DPL_OVERLAY& o = d.o;
  EXPECT_LT((o.s32ResampledMaxX - o.s32ResampledMinX) * (o.s32ResampledMaxY - o.s32ResampledMinY), 80 * 80);
  EXPECT_EQ(NonZeroOutside(o.s16DepthAfterResampleV2, DPL_RASTER_SIZE, o.s32ResampledMinX, o.s32ResampledMaxX,
                           o.s32ResampledMinY, o.s32ResampledMaxY),
            0);
  EXPECT_LT((o.s32ReadyMaxX - o.s32ReadyMinX) * (o.s32ReadyMaxY - o.s32ReadyMinY), 82 * 82);
  EXPECT_EQ(d.WrittenOutside(), 0);
  const auto [bx, by] = d.PixelOf(420, 500);
  EXPECT_TRUE(d.Kept(bx, by));
  EXPECT_LT(d.At(bx, by), o.s32DepthoraTransparentColorIndex) << "the bowl is drawn";
  // A new map elsewhere (a rebuild): what the first wrote is cleared, and the raster is the one a
  // fresh pane draws of it, byte for byte.
  live_grid::Reset(kLat, kLon);
  live_grid::Write(600, 660, 300, 340, live_grid::Plane(3, 0.05), nullptr, 20);
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(NonZeroOutside(s16LatestDplDepthBufferV2, DQSHM_SIZE, 600, 660, 300, 340), 0);
  EXPECT_EQ(NonZeroOutside(o.s16DepthAfterResampleV2, DPL_RASTER_SIZE, o.s32ResampledMinX, o.s32ResampledMaxX,
                           o.s32ResampledMinY, o.s32ResampledMaxY),
            0);
  Depth fresh(0.7);
  ASSERT_TRUE(fresh.Update());
  EXPECT_TRUE(fresh.Shown() == d.Shown());
  // A result beside it (an incremental update) widens what is written by its cells and pixels.
  live_grid::Write(660, 700, 300, 340, live_grid::Plane(6, 0.05));
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(U_MAPGENERATOR_s32CopyDepth(690, 320), live_grid::Depth()[690][320]);
  EXPECT_EQ(NonZeroOutside(s16LatestDplDepthBufferV2, DQSHM_SIZE, 600, 701, 300, 341), 0);
  EXPECT_GT(o.s32ResampledMaxX - o.s32ResampledMinX, 140);
  EXPECT_EQ(NonZeroOutside(o.s16DepthAfterResampleV2, DPL_RASTER_SIZE, o.s32ResampledMinX, o.s32ResampledMaxX,
                           o.s32ResampledMinY, o.s32ResampledMaxY),
            0);
  EXPECT_GT(o.s32ReadyMaxX - o.s32ReadyMinX, 140);
}

TEST_F(Render, CoarseRastersStayOnTheGridFineOnesFollowTowardData)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Depth coarse(0.7);
  coarse.o.dChartCenterLat += 300 / live_grid::kMetresPerDegree;
  ASSERT_TRUE(coarse.Update());
  const double gridMiddle = (DQShmGrid.dLat[0] + DQShmGrid.dLat[2]) / 2;
  EXPECT_DOUBLE_EQ(coarse.o.dOverlayCenterLat, gridMiddle);
  coarse.o.dChartCenterLat -= 500 / live_grid::kMetresPerDegree;
  EXPECT_TRUE(coarse.Update(TRUE)) << "never moves";
  EXPECT_DOUBLE_EQ(coarse.o.dOverlayCenterLat, gridMiddle);
  // 0.3 m a pixel: the raster spans 480 m of the 1024.
  Depth fine(0.3);
  ASSERT_TRUE(fine.Update());
  const double lat0 = fine.o.dOverlayCenterLat;
  fine.o.dChartCenterLat += 50 / live_grid::kMetresPerDegree;
  EXPECT_TRUE(fine.Update(TRUE)) << "still inside";
  fine.o.dChartCenterLat += 150 / live_grid::kMetresPerDegree;
  EXPECT_FALSE(fine.Update(TRUE)) << "moved north, where the grid goes on";
  EXPECT_DOUBLE_EQ(fine.o.dOverlayCenterLat, fine.o.dChartCenterLat);
  EXPECT_GT(fine.o.dOverlayCenterLat, lat0);
  // At the northern edge of the grid it stops.
  fine.o.dChartCenterLat = DQShmGrid.dLat[0];
  fine.Update(TRUE);
  EXPECT_NEAR(fine.o.dLatMax, DQShmGrid.dLat[0], 1e-9);
  EXPECT_FALSE(fine.Update(TRUE)) << "a moved raster is rebuilt before it counts as placed";
  ASSERT_TRUE(fine.Update());
  EXPECT_TRUE(fine.Update(TRUE)) << "nothing left to the north";
  EXPECT_EQ(fine.o.u32SequencyNoLast, DQShmGrid.u32SequencyNo);
}

TEST_F(Render, NoGridClearsWithoutTheLock)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Depth d;
  ASSERT_TRUE(d.Update());
  d.o.MapLabels.bValid = TRUE;
  live_grid::Invalidate();
  // Another task holds the grid's lock the whole time (a task: the lock is the tasks' nested one).
  constexpr TASK kHolder = 41;
  std::promise<void> held, done;
  std::shared_future<void> release = done.get_future().share();
  ASSERT_EQ(0, lsvc_test::StartTask(kHolder, [&, release] {
    L_MUTEX_LockWait(RES_DPL_BUFFER);
    held.set_value();
    release.wait();
    L_MUTEX_Unlock(RES_DPL_BUFFER);
  }));
  held.get_future().wait();
  auto call = std::async(std::launch::async, [&] { return std::pair{d.Update(), d.Update(TRUE)}; });
  const bool returned = call.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  done.set_value();
  ASSERT_TRUE(lsvc_test::WaitFinished(kHolder));
  ASSERT_TRUE(returned);
  EXPECT_EQ(call.get(), (std::pair<BOOLEAN, BOOLEAN>{FALSE, FALSE}));
  EXPECT_FALSE(d.o.MapLabels.bValid);
  {
    const std::vector<U8> shown = d.Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), (U8)d.o.s32DepthoraTransparentColorIndex), (long)kRaster);
  }
}

TEST_F(Render, ShadingRangeRepairedAndWrittenBack)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Depth d;
  struct Case {
    double min, max, wantMin, wantMax;
  } cases[] = {{-3, 20, 0, 20}, {30, 20, 0, 20}, {5, 5, 5, 15}, {0, 0, 0, 10}, {2, 8, 2, 8}};
  for (const Case& c : cases) {
    d.o.m_dRangeMin = c.min, d.o.m_dRangeMax = c.max;
    ASSERT_TRUE(d.Update());
    EXPECT_EQ(d.o.m_dRangeMin, c.wantMin) << c.min << " " << c.max;
    EXPECT_EQ(d.o.m_dRangeMax, c.wantMax) << c.min << " " << c.max;
    EXPECT_EQ(d.o.m_s32RangeMin, (S32)(c.wantMin * 80)) << c.min;
  }
}

TEST_F(Render, UnusableScaleBoxAndSpacing)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Bowl(507, 507, 400, 20, 2));
  Depth d;
  ASSERT_TRUE(d.Update());
  const std::vector<U8> before = d.Shown();
  for (double s : {0.0, -1.0, (double)NAN, (double)INFINITY}) {
    d.o.dScale = s;
    EXPECT_FALSE(d.Update()) << s;
    EXPECT_EQ(d.Shown(), before) << s;
  }
  d.o.dScale = d.o.dScale2;
  // Near the pole the half width stays finite.
  d.o.dChartCenterLat = 89.9;
  EXPECT_TRUE(d.Update());
  EXPECT_TRUE(std::isfinite(d.o.dLongMin) && std::isfinite(d.o.dIGrid2BaseX));
  d.o.dChartCenterLat = kLat;
  // A contour spacing of 0 draws no lines and no labels.
  d.o.m_dContourSpacing = 0;
  ASSERT_TRUE(d.Update());
  const auto [x, y] = d.PixelOf(507, 507);
  EXPECT_FALSE(d.o.MapLabels.bValid);
  {
    const std::vector<U8> shown = d.Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), (U8)d.o.s32DepthoraContourColorIndex), 0);
  }
  EXPECT_LT(d.At(x, y), d.o.s32DepthoraTransparentColorIndex);
  // A grid box without height counts as no grid.
  DQShmGrid.dLat[2] = DQShmGrid.dLat[1] = DQShmGrid.dLat[0];
  EXPECT_FALSE(d.Update());
  EXPECT_EQ(d.At(x, y), d.o.s32DepthoraTransparentColorIndex);
}

TEST_F(Render, InvertedTotalRectangleRendersNothing)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  DQShmGrid.s16UpdateRangeTotalInTile[0] = 900, DQShmGrid.s16UpdateRangeTotalInTile[1] = 100;
  Depth d;
  ASSERT_TRUE(d.Update());
  {
    const std::vector<U8> shown = d.Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), (U8)d.o.s32DepthoraTransparentColorIndex), (long)kRaster);
  }
}

// ---- labels ----

class Labels : public Render {
 protected:
  DPL_DEPTH_LABEL l{};
  void SetUp() override
  {
    Render::SetUp();
    Clear();
    l.s32StartX = 9 + 39 * 5, l.s32EndX = l.s32StartX + 30, l.s32StartY = 9 + 39 * 5, l.s32EndY = l.s32StartY + 30;
  }
  // The copy written here directly: no depth anywhere (as held), and none left for the next test.
  static void Clear() { memset(s16LatestDplDepthBufferV2, 0, sizeof s16LatestDplDepthBufferV2); }
  void TearDown() override { Clear(); }
  static void Set(int x, int y, S16 v) { s16LatestDplDepthBufferV2[y * DQSHM_SIZE + x] = U_MAPGENERATOR_s16Held(v); }
  // Depth f(x, y) in 1/80 m over the cells x0 <= x < x1, y0 <= y < y1.
  template <typename F>
  static void Fill(int x0, int x1, int y0, int y1, F f)
  {
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) Set(x, y, (S16)f(x, y));
  }
  BOOLEAN Search() { return U_MAPGENERATOR_bUpdateLabelInArea(&l, 0, 1, 80.0, 0, 0, 1023, 1023); }
};

TEST_F(Labels, RingsFromTheCentreOfTheSearchCell)
{
  // One cell 500 deep in water 300 deep: the cells beside it lie on the crossing (the level
  // above 300 is 379). With both starts at 15 the 14 rings reach offsets 2 to 28 only.
  auto deepAt = [&](int dx, int dy) {
    Clear();
    Fill(l.s32StartX - 8, l.s32EndX + 9, l.s32StartY - 8, l.s32EndY + 9, [](int, int) { return 300; });
    Set(l.s32StartX + dx, l.s32StartY + dy, 500);
  };
  struct Case {
    int offset;
    bool found;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {29, true}, {30, false}};
  for (const Case& c : cases) {
    deepAt(c.offset, 15);
    s32LastStartSearchX = s32LastStartSearchY = 15;
    EXPECT_EQ(Search(), c.found) << c.offset;
  }
  // Beside a cell at (1, 28) the label lands at (2, 28) ...
  deepAt(1, 28);
  s32LastStartSearchX = s32LastStartSearchY = 15;
  ASSERT_TRUE(Search());
  EXPECT_EQ(l.s32LabelX - l.s32StartX, 2);
  EXPECT_EQ(l.s32LabelY - l.s32StartY, 28);
  EXPECT_EQ(s32LastStartSearchX, 2);
  EXPECT_EQ(s32LastStartSearchY, 28);
  // ... and the next search starts at (2, 15) with 27 rings: offset (0, 15) is reached now.
  deepAt(-1, 15);
  EXPECT_TRUE(Search());
  EXPECT_EQ(l.s32LabelX - l.s32StartX, 0);
  // With 27 rings from (2, 15) offset 28 is reached too.
  s32LastStartSearchX = 2, s32LastStartSearchY = 28;
  deepAt(29, 15);
  EXPECT_TRUE(Search());
  // The search keeps 4 cells inside the data rectangle.
  deepAt(10, 15);
  s32LastStartSearchX = s32LastStartSearchY = 15;
  EXPECT_FALSE(U_MAPGENERATOR_bUpdateLabelInArea(&l, 0, 1, 80.0, l.s32StartX + 8, 0, 1023, 1023));
  EXPECT_TRUE(U_MAPGENERATOR_bUpdateLabelInArea(&l, 0, 1, 80.0, l.s32StartX + 7, 0, 1023, 1023));
}

TEST_F(Labels, SubCellPositionDepthAndProbes)
{
  // d0 = 400 at (500, 500), L = trunc(80 - 1 + 5 * 80) = 479, the cell above 500 deep.
  Fill(495, 506, 495, 506, [](int, int) { return 400; });
  Set(500, 499, 500);
  s32LastStartSearchX = s32LastStartSearchY = 15;
  ASSERT_TRUE(U_MAPGENERATOR_bCheckDepth(500, 500, &l, 0, 1, 80.0));
  EXPECT_EQ(l.s32LabelY10, 10 * 500 - 7);
  EXPECT_EQ(l.s32LabelX10, 10 * 500);
  EXPECT_DOUBLE_EQ(l.dDepth, 5.0);
  // The eastward probe finds nothing deeper than zero: no label.
  for (int k = 2; k <= 5; k++) Set(500 + k, 500, k == 3 ? 0 : -1);
  EXPECT_FALSE(U_MAPGENERATOR_bCheckDepth(500, 500, &l, 0, 1, 80.0));
  // At x = 1019 and beyond only the cells inside the grid are probed.
  Fill(1014, 1024, 495, 506, [](int, int) { return 400; });
  Set(1020, 499, 500), Set(1021, 499, 500);
  EXPECT_TRUE(U_MAPGENERATOR_bCheckDepth(1020, 500, &l, 0, 1, 80.0)) << "1022 and 1023 exist";
  Set(1022, 500, -1), Set(1023, 500, -1);
  EXPECT_FALSE(U_MAPGENERATOR_bCheckDepth(1020, 500, &l, 0, 1, 80.0));
  EXPECT_FALSE(U_MAPGENERATOR_bCheckDepth(1021, 500, &l, 0, 1, 80.0));
}

TEST_F(Labels, RotationAcrossTheSlope)
{
  struct Case {
    const char* what;
    double east, south;  // 1/80 m per cell
    double rotation;
  } cases[] = {
      {"deepens southward (east-west contour)", 0, 20, 0},
      {"deepens northward", 0, -20, 0},
      {"deepens westward", -20, 0, 90},
      {"deepens eastward", 20, 0, -90},
      {"diagonal", 20, 20, -45},
  };
  for (const Case& c : cases) {
    Fill(480, 521, 480, 521, [&](int x, int y) { return 2000 + (x - 500) * c.east + (y - 500) * c.south; });
    DPL_DEPTH_LABEL found{};
    found.s32StartX = 485, found.s32EndX = 515, found.s32StartY = 485, found.s32EndY = 515;
    s32LastStartSearchX = s32LastStartSearchY = 15;
    ASSERT_TRUE(U_MAPGENERATOR_bUpdateLabelInArea(&found, 0, 1, 80.0, 0, 0, 1023, 1023)) << c.what;
    EXPECT_NEAR(found.dRotation, c.rotation, 1e-9) << c.what;
    EXPECT_GE(found.dRotation, -90.0);
    EXPECT_LE(found.dRotation, 90.0);
  }
}

TEST_F(Labels, InvalidationByArea)
{
  Depth d;
  for (auto& column : d.o.MapLabels.eDepthLabels)
    for (DPL_DEPTH_LABEL& x : column) x.bIsValid = TRUE, x.bNeedUpdate = FALSE, x.bConvertedIntoMM = TRUE;
  d.o.MapLabels.bValid = TRUE;
  // Cell [1][1] spans 48..78: a rectangle ending at 48 does not meet it.
  U_MAPGENERATOR_bInvalidLabelsInArea(&d.o, 30, 30, 48, 49);
  EXPECT_FALSE(d.o.MapLabels.bValid);
  EXPECT_FALSE(d.o.MapLabels.eDepthLabels[0][0].bIsValid);
  EXPECT_TRUE(d.o.MapLabels.eDepthLabels[1][1].bIsValid);
  U_MAPGENERATOR_bInvalidLabelsInArea(&d.o, 30, 30, 49, 49);
  EXPECT_TRUE(d.o.MapLabels.eDepthLabels[1][1].bNeedUpdate);
  EXPECT_FALSE(d.o.MapLabels.eDepthLabels[1][1].bConvertedIntoMM);
  EXPECT_TRUE(d.o.MapLabels.eDepthLabels[2][2].bIsValid);
  U_MAPGENERATOR_bInvalidAllLabels(&d.o);
  EXPECT_EQ(d.o.MapLabels.u32SequencyNoLast, 0xFFFFFFFFu);
  EXPECT_FALSE(d.o.MapLabels.eDepthLabels[25][25].bIsValid);
}

// ---- bottom hardness and vegetation ----

struct Bottom {
  BT_OVERLAY o{};
  std::vector<U8> raster = std::vector<U8>((size_t)BT_RASTER_SIZE * BT_RASTER_SIZE, 0xEE);
  Bottom()
  {
    U_MAPGENERATOR_bInitBtOverlay(&o, raster.data());
    o.s32BtType = 1, o.m_s32BTBHColorPalette = 3, o.m_s32BTBHMinRange = 0, o.m_s32BTBHMaxRange = 10;
    o.m_s32BTVegColorPalette = 2, o.m_s32BTVegMinRange = 0, o.m_s32BTVegMaxRange = 5;
  }
  U8 At(int x, int y) const { return raster[(size_t)(BT_RASTER_SIZE - 1 - y) * BT_RASTER_SIZE + x]; }
  BOOLEAN Update(BOOLEAN bFrequent = FALSE) { return U_MAPGENERATOR_bUpdateBTBuffer(&o, bFrequent); }
};

TEST_F(Render, HardnessLevels)
{
  const S16 values[] = {0, 50, 99, 120, -11, -10};
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0),
                   [&](int x, int y) { return y == 100 && x < 6 ? values[x] : 40.0; });
  DQShmGrid.s16BT0[6][100] = -1;
  Bottom b;
  ASSERT_TRUE(b.Update());
  EXPECT_EQ(b.o.s32BTTransparentColorIndex, 20);
  EXPECT_EQ(b.o.m_s32RangeMin0, -10);
  EXPECT_EQ(b.o.m_s32RangeMaxTop, 99);
  const U8 want[] = {16, 96, 175, 175, 176, 0};
  for (int x = 0; x < 6; x++) EXPECT_EQ(b.At(x, 100), want[x]) << values[x];
  EXPECT_EQ(b.At(6, 100), 176) << "no data: the empty code";
  EXPECT_EQ(U_MAPGENERATOR_s32GetBTTransparencyColorIndex(&b.o), 20);
  EXPECT_EQ(U_MAPGENERATOR_pGetBTColor(&b.o), m_BTBHColor);
  EXPECT_DOUBLE_EQ(b.o.dLatMax, DQShmGrid.dLat[0]);
  // Equal settings of 5: 50 to 60.
  b.o.m_s32BTBHMinRange = b.o.m_s32BTBHMaxRange = 5;
  ASSERT_TRUE(b.Update());
  EXPECT_EQ(b.o.m_s32RangeMin, 50);
  EXPECT_EQ(b.o.m_s32RangeMax, 60);
}

TEST_F(Render, VegetationRebuildsAndIncrementalMargins)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0), [](int, int) { return 20.0; });
  Bottom b;
  ASSERT_TRUE(b.Update());
  const U8 hardness = b.At(10, 10);
  b.o.s32BtType = 2;
  ASSERT_TRUE(b.Update());
  EXPECT_EQ(b.o.s32BtTypeInUse, 2);
  EXPECT_EQ(b.o.s32BTTransparentColorIndex, 23);
  EXPECT_EQ(b.o.m_s32RangeMax, 50);
  EXPECT_NE(b.At(10, 10), hardness) << "rebuilt with the vegetation range";
  EXPECT_EQ(U_MAPGENERATOR_pGetBTColor(&b.o), m_BTVegColor);
  // One result: its cells and one more on each side.
  for (int x = 495; x < 515; x++) live_grid::Bottom()[x][500] = 50;
  live_grid::Write(500, 510, 500, 510, live_grid::Plane(5, 0), [](int, int) { return 50.0; });
  ASSERT_TRUE(b.Update());
  const U8 top = (U8)(8 * 23 + 15);  // from 50 up, the range end
  EXPECT_NE(b.At(498, 500), top);
  EXPECT_EQ(b.At(499, 500), top);
  EXPECT_EQ(b.At(510, 500), top);
  EXPECT_NE(b.At(511, 500), top);
  // With the frequent flag nothing is done.
  live_grid::Write(0, 10, 0, 10, live_grid::Plane(5, 0), [](int, int) { return 45.0; });
  EXPECT_TRUE(b.Update(TRUE));
  EXPECT_NE(b.o.u32SequencyNoLast, DQShmGrid.u32SequencyNo);
}

TEST_F(Render, NoBottomLayer)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(5, 0));
  Bottom b;
  b.o.s32BtTypeInUse = 1;
  EXPECT_FALSE(b.Update(TRUE));
  EXPECT_FALSE(b.Update());
  EXPECT_EQ(b.o.s32BtTypeInUse, 0);
  EXPECT_FALSE(b.o.bValidBT);
  EXPECT_EQ(b.At(0, 0), (U8)((s32BTBHTransparentColorIndex + 2) * 8));
}

// ---- beside the gridder ----

TEST_F(Render, GridderResultsNeverMixInOneRaster)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(2, 0));
  Depth d(0.7);
  d.o.m_bContours = FALSE;
  ASSERT_TRUE(d.Update());
  // Each result rewrites every cell with one depth, 2 or 12 m: one shade or the other.
  std::atomic<bool> stop{false};
  constexpr TASK kGridder = 42;
  ASSERT_EQ(0, lsvc_test::StartTask(kGridder, [&] {
    // A pause between results, as the gridder works between them: a writer that takes the
    // buffer's lock again at once can keep the drawing waiting for it for good.
    for (int i = 0; !stop; i++) {
      live_grid::Write(1, 1023, 1, 1023, live_grid::Plane(i % 2 ? 12 : 2, 0), nullptr, i % 3 ? 1 : 4);
      usleep(200);
    }
  }));
  // Pixels over cells 10 to 1000 each way; rounds until both results were shown, or 400.
  const auto [x0, y0] = d.PixelOf(10, 10);
  const auto [x1, y1] = d.PixelOf(1000, 1000);
  int mixed = 0;
  std::vector<int> shown(256, 0);
  for (int round = 0; round < 400 && (round < 40 || std::count(shown.begin(), shown.end(), 1) < 2); round++) {
    d.Update();
    std::vector<int> seen(256, 0);
    for (int y = y0; y < y1; y += 7)
      for (int x = x0; x < x1; x += 7) seen[d.At(x, y)] = 1;
    mixed += std::count(seen.begin(), seen.end(), 1) > 1;
    for (int k = 0; k < 256; k++) shown[k] |= seen[k];
  }
  stop = true;
  ASSERT_TRUE(lsvc_test::WaitFinished(kGridder));
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 2) << "both results were drawn";
}

// ---- reviewed pictures ----

// The raster through the overlay's colour table, labels marked by a white cross, then whatever
// 'over' draws on it.
::testing::AssertionResult RasterMatchesGolden(const Depth& d, const char* name,
                                               const std::function<void(std::vector<png_byte>&)>& over = nullptr)
{
  std::vector<png_byte> rgba(kRaster * 4, 0);
  for (int y = 0; y < DPL_RASTER_SIZE; y++)
    for (int x = 0; x < DPL_RASTER_SIZE; x++) {
      const U8 k = d.At(x, y);
      if (k == d.o.s32DepthoraTransparentColorIndex || k >= DPL_PALETTE_SIZE) continue;
      const Union_CLR c = d.o.m_DepthoraColor[k];
      png_byte* p = &rgba[((size_t)y * DPL_RASTER_SIZE + x) * 4];
      p[0] = c.cColor.r, p[1] = c.cColor.g, p[2] = c.cColor.b, p[3] = 255;
    }
  if (d.o.MapLabels.bValid)
    for (const auto& column : d.o.MapLabels.eDepthLabels)
      for (const DPL_DEPTH_LABEL& l : column) {
        if (!l.bIsValid) continue;
        const auto [cx, cy] = d.PixelOf(l.s32LabelX10 / 10.0, l.s32LabelY10 / 10.0);
        for (int k = -4; k <= 4; k++)
          for (auto [x, y] : {std::pair{cx + k, cy}, std::pair{cx, cy + k}})
            if (x >= 0 && y >= 0 && x < DPL_RASTER_SIZE && y < DPL_RASTER_SIZE)
              memset(&rgba[((size_t)y * DPL_RASTER_SIZE + x) * 4], 255, 4);
      }
  if (over) over(rgba);
  return MatchesGolden(rgba, DPL_RASTER_SIZE, name);
}

TEST_F(Render, ReviewedRasters)
{
  // A bowl 24 m deep, 1 m at its rim, with a hole of no data; contours every 2 m.
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Holed(live_grid::Bowl(507, 507, 420, 24, 1), 650, 400, 50));
  Depth d(0.7);
  d.o.m_s32DPLColorPalette = 2, d.o.m_dRangeMax = 25, d.o.m_dContourSpacing = 2;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(d.o.MapLabels.bValid);
  EXPECT_TRUE(RasterMatchesGolden(d, "raster_bowl_contours_labels"));
  d.o.m_bHighlightDepth = TRUE, d.o.m_dHighlightDepthMin = 10, d.o.m_dHighlightDepthMax = 14;
  d.o.m_bShallowWaterHighlight = TRUE, d.o.m_dShallowWaterHighlightMax = 5;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(RasterMatchesGolden(d, "raster_bowl_highlight_shallow"));
  d.o.m_bHighlightDepth = FALSE, d.o.m_bShallowWaterHighlight = FALSE;
  d.o.m_s32ContourLineColor = 4, d.o.m_s32DPLDepthShadingOn = FALSE;
  ASSERT_TRUE(d.Update());
  EXPECT_TRUE(RasterMatchesGolden(d, "raster_bowl_depth_coloured_contours"));
  // Raw soundings: nearest cell, no lines, no labels.
  live_grid::Reset(kLat, kLon);
  live_grid::MarkRaw(true);
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, [](int x, int y) {
    return (x / 3 + y / 3) % 7 == 0 && hypot(x - 507, y - 507) < 300 ? 2 + hypot(x - 507, y - 507) / 15 : -1.0;
  });
  d.o.m_s32ContourLineColor = 1, d.o.m_s32DPLDepthShadingOn = TRUE;
  ASSERT_TRUE(d.Update());
  EXPECT_FALSE(d.o.MapLabels.bValid);
  EXPECT_TRUE(RasterMatchesGolden(d, "raster_raw_soundings"));
}

// The bowl's 10 m contour traced for follow-the-contour over its raster: side A's published
// points red, side B's blue, the route along A 10 m towards deeper water yellow and its
// highlight green.
TEST_F(Render, ReviewedTracedContourOverTheBowl)
{
  live_grid::ForTracing(kLat, kLon);
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Bowl(507, 507, 420, 24, 1));
  // 10 m lies at q^2 = 1 - 9/23 of the radius; the cursor a little outside, east of the centre
  const double r = 420 * sqrt(1 - 9.0 / 23), k = live_grid::kMetresPerDegree;
  ASSERT_TRUE(U_MAPGENERATOR_bHasCloseContour(kLat, kLon + (r + 2) / (k * cos(kLat * M_PI / 180)), 5.0, 0.0f));
  ASSERT_TRUE(U_MAPGENERATOR_bTraceFTCContour(5.0, 0.0f));
  const DQShmFTCResult_Struct r0 = DQShmFTCResult;
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 10.0);
  const DQShmFTCResult_Struct& r1 = DQShmFTCResult;
  Depth d(0.7);
  d.o.m_s32DPLColorPalette = 2, d.o.m_dRangeMax = 25, d.o.m_dContourSpacing = 5;
  ASSERT_TRUE(d.Update());
  const auto cellOf = [](double lat, double lon) {
    const double y = 507 + (kLat - lat) * live_grid::kMetresPerDegree;
    const double x = 507 + (lon - kLon) * live_grid::kMetresPerDegree * cos(kLat * M_PI / 180);
    return std::pair{x, y};
  };
  EXPECT_TRUE(RasterMatchesGolden(d, "raster_bowl_traced_contour", [&](std::vector<png_byte>& rgba) {
    const auto mark = [&](double cx, double cy, png_byte red, png_byte green, png_byte blue, int size) {
      const auto [px, py] = d.PixelOf(cx, cy);
      for (int dx = -size; dx <= size; dx++)
        for (int dy = -size; dy <= size; dy++) {
          const int x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= DPL_RASTER_SIZE || y >= DPL_RASTER_SIZE) continue;
          png_byte* p = &rgba[((size_t)y * DPL_RASTER_SIZE + x) * 4];
          p[0] = red, p[1] = green, p[2] = blue, p[3] = 255;
        }
    };
    for (int i = 0; i < r0.s32FTCPointsA; i++) {
      const auto [x, y] = cellOf(r0.dLatA[i], r0.dLonA[i]);
      mark(x, y, 255, 0, 0, 4);
    }
    for (int i = 0; i < r0.s32FTCPointsB; i++) {
      const auto [x, y] = cellOf(r0.dLatB[i], r0.dLonB[i]);
      mark(x, y, 0, 0, 255, 4);
    }
    for (int i = 0; i < r1.s32FTCPointsA; i++) {
      const auto [x, y] = cellOf(r1.dLatA[i], r1.dLonA[i]);
      mark(x, y, 255, 255, 0, 2);
    }
    for (int i = 0; i < r1.s32FTCPointsHL; i++) {
      const auto [x, y] = cellOf(r1.dLatHL[i], r1.dLonHL[i]);
      mark(x, y, 0, 255, 0, 2);
    }
  }));
}

}  // namespace dpl_render_test
