// The generated base map of the simulator's waters in the internal chart store, through the
// chart front end and the in-house engine: found by the discovery as the base map, and drawn
// under the simulator's starting point at every scale of the chart panes; its tide station found
// by the information search with its predictions, and drawn as its tide box only at the finer
// scales.
#include <gtest/gtest.h>

#include <math.h>

#include <map>
#include <string.h>
#include <string>
#include <vector>

#include "TavSarnovaInterface.h"
#include "card_tree.h"
#include "chart_fakes.h"
#include "chart_fixture.h"
#include "g_bmp.h"
#include "gen_lakecard.h"
#include "gen_tavchart_basemap.h"
#include "gp_navig.h"
#include "t_chart_pool.h"
#include "t_chart_render.h"
#include "t_chart_seam.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_int.h"

using namespace chart_test;
namespace G = GenTavChart;

// The soundings' texts load the system's fonts through fontconfig, which keeps a block for the
// process's life that the leak checker reports (for the whole test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

class BaseMapTest : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_GENERIC_vResetBrenmarDataForTest();
    card_tree::Clear("/usr/korvel/Brenmar");
    G::Chart chart = G::BaseMapChart();
    std::string error;
    ASSERT_TRUE(G::Write(chart, card_tree::Real(std::string("/usr/korvel/Brenmar/") + G::BaseMapFileName), "", error))
        << error;
  }
  void TearDown() override
  {
    vCloseTavChart();
    card_tree::Clear("/usr/korvel/Brenmar");
    U_CHART_GENERIC_vResetBrenmarDataForTest();
    ChartTest::TearDown();
  }
  // The chart task's frames of a still pane centred at a position, at a scale index, turned by
  // whole degrees, until the detailed picture is complete.
  BITMAP* Render(double lat, double lon, S32 scale, S32 rotation = 0)
  {
    NAV_VIEW_INFO nvi = {};
    nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
    const POSITION pos{lat, lon};
    nv_DegrToMeter(&pos, &nvi.ptCenterMM);
    nvi.ptOffsetCenterMM = nvi.ptCenterMM;
    nvi.nPixelsPerMMM = (S32)(1u << (32 - scale));
    nvi.nChartRotation = rotation;
    S32 pct = 0;
    for (int i = 0; i < 6 && pct < 100; i++) EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_RENDERED);
    EXPECT_EQ(pct, 100) << "scale " << scale;
    return nvi.pBitmap;
  }
  // A pixel of the picture, rows counted from the top.
  static COLOR At(const BITMAP* b, int x, int y) { return ((const U16*)b->pBuffer)[(size_t)y * b->__u32PixelWidthOfBuffer + x]; }
  static size_t Colours(const BITMAP* b)
  {
    std::map<COLOR, int> n;
    for (int y = 0; y < 768; y += 8)
      for (int x = 0; x < 1024; x += 8) n[At(b, x, y)]++;
    return n.size();
  }
};

TEST_F(BaseMapTest, TheDiscoveryTakesItAsTheInternalBaseMap)
{
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataCurrentPartNumber(), G::BaseMapPartNumber);
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber(), 1u);
  EXPECT_STREQ(U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber(), "1.000");
}

// The chart pane's scales run from 8 (a quarter metre a pixel) to 25 (8 km).
TEST_F(BaseMapTest, TheStartIsOnTheWaterAtEveryPaneScale)
{
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  ASSERT_GT(G::BaseMapDepth(G::BaseMapStartLatitude, G::BaseMapStartLongitude), 10.0);
  const COLOR land = (COLOR)((0xDC & 0xF8) << 8 | (0xD2 & 0xFC) << 3 | 0xA8 >> 3);
  for (S32 scale = 8; scale <= 25; scale++) {
    const BITMAP* b = Render(G::BaseMapStartLatitude, G::BaseMapStartLongitude, scale);
    SCOPED_TRACE(scale);
    if (scale >= 15) {
      EXPECT_GE(Colours(b), 2u) << "shores, contours or soundings in view";
    }
    if (scale <= 22) {
      EXPECT_NE(At(b, 512, 384), land) << "the lake under the start";
    }
    if (scale == 17) {
      EXPECT_EQ(At(b, 512 + 10000 / 32, 384), land) << "10 km east of the start, past the lake's eastern shore";
    }
  }
}

// Neighbouring tile pictures meet without a gap: no lone column or row of the pane's picture is
// the frame's white background across while its neighbours are not (a one-pixel line where two
// tiles' edges fell on a pixel's centre), at every scale and about the start, where the boat goes.
TEST_F(BaseMapTest, NoLineOfTheBackgroundCrossesThePicture)
{
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  // The lines among n lines of whites[i] white pixels each of `across` that are white nearly
  // across while the lines on both sides are not.
  const auto lone = [](const std::vector<int>& whites, int across) {
    int n = 0;
    for (size_t i = 1; i + 1 < whites.size(); i++)
      n += whites[i] > across * 9 / 10 && whites[i - 1] < across / 2 && whites[i + 1] < across / 2;
    return n;
  };
  for (S32 scale = 12; scale <= 21; scale++)
    for (double north : {0.0, 0.0011, 0.0023, 0.0047}) {
      const BITMAP* b = Render(G::BaseMapStartLatitude + north, G::BaseMapStartLongitude, scale);
      std::vector<int> columns(1024, 0), rows(768, 0);
      for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
          if (At(b, x, y) == 0xFFFF) columns[x]++, rows[y]++;
      EXPECT_EQ(lone(columns, 768), 0) << "scale " << scale << ", " << north << " degrees north";
      EXPECT_EQ(lone(rows, 1024), 0) << "scale " << scale << ", " << north << " degrees north";
    }
}

// A turned view (heading or course up): each tile's picture is turned on its own, and where two
// meet no pixel is left to the frame's white background: no lone white pixel amid land or deep
// water, at turns and scales where the pictures' shared edges pass through pixel centres.
TEST_F(BaseMapTest, ATurnedViewLeavesNoPixelOfTheBackgroundWhereTilesMeet)
{
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  const COLOR land = (COLOR)((0xDC & 0xF8) << 8 | (0xD2 & 0xFC) << 3 | 0xA8 >> 3);
  const COLOR deep = (COLOR)((0x30 & 0xFC) << 3 | 0xAD >> 3);  // the deepest area's blue
  for (S32 rotation : {1, 7, 30, 100, 200, 359})
    for (S32 scale : {12, 13, 14, 16, 17}) {
      const BITMAP* b = Render(G::BaseMapStartLatitude, G::BaseMapStartLongitude, scale, rotation);
      std::string dots;
      for (int y = 1; y < 767; y++)
        for (int x = 1; x < 1023; x++) {
          const COLOR fill = At(b, x - 1, y);
          if (At(b, x, y) == 0xFFFF && (fill == land || fill == deep) &&
              At(b, x + 1, y) == fill && At(b, x, y - 1) == fill && At(b, x, y + 1) == fill)
            dots += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
      EXPECT_EQ(dots, "") << "turned " << rotation << " degrees, scale " << scale;
    }
}

// The pane following the boat: a pan of a tenth of the pane draws the lake again, moved.
TEST_F(BaseMapTest, APanOfATenthOfThePaneDrawsTheLakeMoved)
{
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  const double eastDegrees = 80 * 32 / (6378137.0 * cos(G::BaseMapStartLatitude * M_PI / 180)) * 180 / M_PI;
  std::vector<U16> first;
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const BITMAP* b = Render(G::BaseMapStartLatitude, G::BaseMapStartLongitude + (i % 2 ? eastDegrees : 0), 17);
    EXPECT_GE(Colours(b), 3u) << "the lake drawn";
    std::vector<U16> now((const U16*)b->pBuffer, (const U16*)b->pBuffer + (size_t)768 * b->__u32PixelWidthOfBuffer);
    if (i == 0) first = now;
    if (i == 1) {
      EXPECT_NE(now, first) << "moved";
    }
    if (i == 2) {
      EXPECT_EQ(now, first) << "back where it was";
    }
  }
}

// The chart task's own picture of the start view, with no vendor chart loaded (a unit without
// the vendor world chart): the in-house engine's view over the whole world, the density of the
// pane's scale, kept on the next tick and shown in the pane.
TEST_F(BaseMapTest, TheChartTaskDrawsTheBaseMapWithNoVendorChartLoaded)
{
  ASSERT_EQ(T_CHART_u32LoadedCharts(), 0u);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  ASSERT_EQ(U_CHART_GENERIC_eGetChartSourceMode(), (U32)CSM_BRENMARBASEMAP);
  T_CHART_SEAM_vSetNav(&kChartPaneNav);
  T_CHART_RENDER_vResetForTest();
  g_CHART.bChartsAvailable = true;
  SetS32("CVEW", CHART_VIEW_PRIORITY);
  SetU32("SCOR", 0);
  const POSITION start{G::BaseMapStartLatitude, G::BaseMapStartLongitude};
  POINT mm{};
  nv_DegrToMeter(&start, &mm);
  SetS32("ILAT", mm.y);
  SetS32("ILON", mm.x);
  SetFloat("IHDG", 0);
  const S32 scale = 17;
  CHART_IMAGE* p = nullptr;
  for (int tick = 0; tick < 8 && !(p && p->s32RenderingPercentage == 100); tick++) {
    ASSERT_TRUE(T_CHART_bBackgroundRender(scale, CHART_TYPE_MAIN));
    for (U32 i = 0; i < CHART_IMAGE_COUNT; i++)
      if (T_CHART_pImage(i)->nChartScale == scale && T_CHART_pImage(i)->bRenderComplete) p = T_CHART_pImage(i);
  }
  ASSERT_NE(p, nullptr) << "a picture of the pane";
  EXPECT_EQ(p->s32RenderingPercentage, 100);
  EXPECT_EQ(p->nPixelsPerMMM, 1 << (32 - scale));
  EXPECT_EQ(p->dBrenmarScaleAdjustment, 1.0);
  EXPECT_GE(Colours(p->pBitmap), 3u) << "the lake drawn";
  const COLOR land = (COLOR)((0xDC & 0xF8) << 8 | (0xD2 & 0xFC) << 3 | 0xA8 >> 3);
  EXPECT_NE(At(p->pBitmap, 512, 384), land) << "the lake under the start";
  // the pane takes it, whole and not enlarged
  std::vector<U32> buffer(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP page;
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &page, buffer.data());
  T_CHART_vSetBorderPixels(SCREEN_WIDTH / 2, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, SCREEN_HEIGHT / 2);
  NAV_VIEW_INFO pane = {};
  pane.pBitmap = &page;
  pane.ptCenterMM = pane.ptOffsetCenterMM = mm;
  pane.nChartScale = scale;
  pane.CenterOffset = POINT{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
  gr_ResetRotationContext(&pane.RotContext);
  BOOLEAN bOverzoom = TRUE, bCovered = FALSE, bComplete = FALSE;
  ASSERT_TRUE(T_CHART_bRenderingAvailable(&pane, 0, 0, &bOverzoom, &bCovered, &bComplete, TRUE, FALSE, 0));
  EXPECT_FALSE(bOverzoom);
  EXPECT_TRUE(bCovered);
  EXPECT_TRUE(bComplete);
  EXPECT_EQ(*G_BMP_pLogical(&page, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2), At(p->pBitmap, 512, 384)) << "centred on the boat";
  T_CHART_SEAM_vSetNav(nullptr);
}

// A lake card the lake-map library refuses (its grid count past the grids), opened over the
// base map as its insertion does: the in-house engine, closed for the lake map, gets its map data
// back and the frames under the start still show the base map's lake, not an empty picture.
TEST_F(BaseMapTest, ALakeCardThatDoesNotOpenLeavesTheBaseMapDrawn)
{
  lakecard::Options broken;
  broken.broken = "numgrids19";
  std::string error;
  card_tree::Clear("/mnt/mmc0");
  ASSERT_TRUE(lakecard::Write(card_tree::Real("/mnt/mmc0/TvaleMap/"), broken, &error)) << error;
  g_layers = {{"/mnt/mmc0", "0AA", LK_TARNVALE}};
  U_CHART_GENERIC_vSetEnginesForTest(nullptr, nullptr, &g_fakeCatalogue);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  const S32 scale = 17;
  std::vector<U16> before(1024 * 768);
  memcpy(before.data(), Render(G::BaseMapStartLatitude, G::BaseMapStartLongitude, scale)->pBuffer, before.size() * 2);
  ASSERT_GE(Colours(T_CHART_pImage(0)->pBitmap), 3u) << "the lake drawn before the card";
  U_CHART_GENERIC_vChartCardOpen(0, 1024, 768);
  EXPECT_EQ(U_CHART_GENERIC_eGetChartSourceMode(), (U32)CSM_BRENMARBASEMAP) << "the card does not open";
  const BITMAP* after = Render(G::BaseMapStartLatitude, G::BaseMapStartLongitude, scale);
  EXPECT_GE(Colours(after), 3u) << "the lake drawn after the card";
  EXPECT_EQ(memcmp(before.data(), after->pBuffer, before.size() * 2), 0) << "the same picture as before the card";
  card_tree::Clear("/mnt/mmc0");
}

// The station through the front end at a fixed time: the search at it finds the tide station
// with its name, the Now line with a height, the next high and low waters; the day's graph
// samples follow the generated 12-hour tide; its tide box is drawn at 4 m a pixel, not at the
// start view's 32.
TEST_F(BaseMapTest, ItsTideStationIsFoundWithItsPredictionsAndDrawnAtTheFinerScales)
{
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  const auto [lat, lon] = G::BaseMapStationPosition();
  ASSERT_GT(G::BaseMapDepth(lat, lon), 5.0) << "on the water";
  Render(lat, lon, 14);  // the engine up, and the search reading the tiles of this view's scale
  const U32 kNoon = 1565784000;  // 2019-08-14 12:00 UTC, the simulator's day
  ASSERT_TRUE(U_CHART_GENERIC_bSetBrenmarGPSTimeInSec(kNoon));
  SetS32("SLTZ", 0);
  SetBool("SDST", false);
  // a 25-pixel radius of about 150 m at the station (4 m a pixel)
  SetS32("ICPM", 4096);
  double radius = 0, perPixel = 0;
  ASSERT_TRUE(U_CHART_GENERIC_bSearchRange(lat, lon, &radius, &perPixel));
  SetS32("ICPM", (S32)(4096 * radius / 150));
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfo(lat, lon));
  const U32 total = U_CHART_GENERIC_u32GetTotalBrenmarItem();
  ASSERT_GE(total, 1u);
  BOOLEAN tide = FALSE;
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfoFindTideStation(&tide));
  EXPECT_TRUE(tide);
  U32 station = total, length = 0;
  std::string names;
  for (U32 i = 0; i < total; i++) {
    const char* name = U_CHART_GENERIC_pcBrenmarInfoName(i, &length);
    names += std::string(name ? name : "") + "|";
    if (name && strstr(name, G::BaseMapStationName)) station = i;
  }
  ASSERT_LT(station, total) << "the station's name among the results: " << names;
  BRENMARINFO now = {}, highLow[BRENMAR_TIDE_MAX_LINES] = {};
  S32 lines = BRENMAR_TIDE_MAX_LINES;
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfoTide(station, &now, highLow, &lines));
  EXPECT_TRUE(strncmp(now.cTemp, "Now: 12:00 PM", 13) == 0) << now.cTemp;
  EXPECT_NE(strstr(now.cTemp, "1.8"), nullptr) << "high water at noon: " << now.cTemp;
  ASSERT_GE(lines, 2) << "the next high and low waters";
  std::string highsAndLows;
  for (S32 i = 0; i < lines; i++) highsAndLows += std::string(highLow[i].cTemp) + "|";
  EXPECT_NE(highsAndLows.find("06:00 PM"), std::string::npos) << highsAndLows;
  // the day's samples every 6 minutes from midnight: high water at 00:00 and 12:00, low at 06:00
  // and 18:00
  BRENMARTIDE samples[BRENMAR_DAY_SAMPLES] = {};
  int count = 0;
  const int midnight = (int)(kNoon - 12 * 3600);
  ASSERT_TRUE(U_CHART_GENERIC_bGetBrenmarTideInfo(midnight, midnight + 86400, samples, &count));
  ASSERT_GE(count, 240);
  for (int k = 0; k < count; k += 10) {
    const double want = G::BaseMapTideMean + G::BaseMapTideAmplitude * cos(k * 0.1 * M_PI / 6);
    EXPECT_NEAR(samples[k].fTideHight, want, 0.01) << k;
  }
  // the tide box: a few of its fill's and outline's pixels at the station, none at the start
  // view's scale
  const auto boxPixels = [&](S32 scale) {
    const BITMAP* b = Render(lat, lon, scale);
    std::map<COLOR, int> n;
    for (int y = 384 - 12; y <= 384 + 12; y++)
      for (int x = 512 - 12; x <= 512 + 12; x++) n[At(b, x, y)]++;
    return n;
  };
  const COLOR black = 0, white = 0xFFFF;
  std::map<COLOR, int> fine = boxPixels(14), coarse = boxPixels(17);
  EXPECT_GT(fine[black], 5) << "its outline at 4 m a pixel";
  EXPECT_GT(fine[white], 5);
  EXPECT_EQ(coarse[black], 0) << "nothing of it at 32 m a pixel";
}

}  // namespace
