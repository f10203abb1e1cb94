// The two engine renders against recording fakes: the in-house engine's frame (every setter in
// its order, per chart style) and the lake-map render's parameters and picture copy.
#include "card_tree.h"
#include "chart_cards.h"
#include "chart_fakes.h"
#include "chart_fixture.h"
#include "u_convert.h"

#include <algorithm>

using namespace chart_test;

namespace {

// Fixture for the in-house engine with an internal base map and no detail card. The maps are
// declared before the card is opened, and the view draws into the chart module's own picture 0.
class BrenmarRender : public ChartTest {
 protected:
  NAV_VIEW_INFO nvi = {};
  void SetUp() override
  {
    ChartTest::SetUp();
    InstallFakes();
    U_CHART_BRENMAR_MAPS maps = {};
    maps.bHasInternalBasemap = TRUE;
    U_CHART_GENERIC_vSetBrenmarMaps(&maps);
    U_CHART_GENERIC_vChartCardOpenBrenmar(0, 0, 0, FALSE);
    nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
    nvi.nPixelsPerMMM = 1 << 20;
  }
  // One frame from the chart task's first pass; the engine's calls after the chart-set rebuild.
  std::vector<std::string> Frame(BOOLEAN bRight = FALSE)
  {
    // Cleared first, so the returned copy holds this frame's calls alone.
    g_calls.clear();
    // Zero makes this a first pass, for which SetFastRendering(1) is expected; the render
    // overwrites it with the percentage reached.
    S32 pct = 0;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, bRight, &pct), CHART_RENDERED);
    EXPECT_EQ(pct, 100);
    return g_calls;
  }
};

TEST_F(BrenmarRender, AFrameWithDefaultsPassesEverySettingInOrder)
{
  // The unit codes follow the database's current units, so the test holds whichever are set: depth
  // is 0 for feet, 2 for fathoms, else 1; speed is 2 for knots, 1 for km/h, else 0.
  const UNIT_TYPE depth = H_DATABASE_CurrentUnits(D_DEPTH), speed = H_DATABASE_CurrentUnits(D_SPEED);
  const std::string d = depth == U_FEET ? "0" : depth == U_FATHOMS ? "2" : "1";
  const std::string s = speed == U_KNOTS ? "2" : speed == U_KPH ? "1" : "0";
  std::vector<std::string> expected = {
      "vInitTavChart()", "vAddMapFilePath(" + card_tree::Real("/usr/korvel/Brenmar/") + ")", "vUpdateTavChartSource()", "SetViewSize(1024,768)",
      "vSetNightMode(0)", "vSetTextSize(0)", "vSetIconSize(0)", "vSetWaterLevelOffset(0)", "vSetDepthUnit(" + d + ")",
      "vSetSpeedUnit(" + s + ")", "vSetDepthHighlight(1)"};
  // Each range is sent whole (switch, colour, minimum, maximum) before the next one starts; the
  // same setters grouped by kind would fail the comparison.
  for (int k = 1; k <= 4; k++) {
    const std::string n = std::to_string(k);
    for (const std::string& c : {"vSetDepthHighlight" + n + "(1)", "vSetDepthHighlight" + n + "Color(-1)",
                                 "vSetDepthHighlight" + n + "MinRange(0)", "vSetDepthHighlight" + n + "MaxRange(10)"})
      expected.push_back(c);
  }
  for (const char* c :
       {"vSetShallowWaterHighlight(1)", "vSetShallowWaterDepth(10)", "vSetShallowWaterColor(-1)", "vSetDepthShading(1)",
        "vSetDepthShadingColor(0)", "vSetDepthShadingColorBlue(20)", "vSetDepthShadingMinRange(0)",
        "vSetDepthShadingMaxRange(10)", "vSetContourLines(1)", "vSetContourLinesFilter(1)", "vSetContourLinesMinRange(0)",
        "vSetContourLinesMaxRange(10)", "vSetContourLinesColor(0)", "vSetContourLinesInterval(0.9144)",
        "vSetDisplayNavAid(1)", "vSetDisplayNavAidLabel(1)", "vSetDisplayAncorage(1)", "vSetDisplayCautionAndRouting(1)",
        "vSetDisplayNaturalObject(1)", "vSetDisplayTideCurrent(1)", "vSetDisplaySpotSoundings(1)",
        "vSetBrenmarSoundingFilter(0)", "vSetDisplayLightSectors(1)", "vSetDisplayLightSectorText(1)",
        "vSetDisplayOilGasArea(1)", "vSetDisplayWreck(1)", "vSetDisplayRock(1)", "vSetBrenmarRockFilter(0)",
        "vSetDisplayObstruction(1)", "vSetDisplayNaturalWaterFeature(1)", "vSetDisplayFishingObject(1)",
        "vSetDisplayNatureOfSeabed(1)", "vSetDisplayPorts(1)", "vSetDisplayShoreLine(1)", "vSetDisplayRoads(1)",
        "vSetDisplayPointsOfInterest(1)", "vSetDisplayPointsOfInterestLabels(1)", "vSetDisplayNaturalLandFeature(1)",
        "vSetFishingDataSource(1)", "vSetNavigationDataSource(1)", "vSetHDBoundaries(1)", "vSetSafeDepth(0)",
        "vSetDetailedTideStations(0)", "vSetSoundingHighlight(0)", "vSetSymbolHighlight(0)", "vSetInternational(1)",
        "vSetAlwaysShowHazards(0)", "SetViewPosition(0,0)", "SetViewRotation(0)"})
    expected.push_back(c);
  // The scale is derived from the navigation module's own scaling for range 0, so a change there
  // does not break this list.
  expected.push_back("SetViewScale(" + Num(1024.0 / U_NAV_u16ScalingMMPerKm(0)) + ")");
  for (const char* c : {"SetFastRendering(1)", "vSetTavViews()", "vRenderTavChart(1024,768,0)", "GetRenderingPercentage(0)"})
    expected.push_back(c);
  const auto calls = Frame();
  EXPECT_EQ(calls, expected);
  // Names the first call that differs and stops, since one missing call shifts all that follow;
  // the shorter length bounds the walk.
  for (size_t i = 0; i < std::min(calls.size(), expected.size()); i++)
    if (calls[i] != expected[i]) {
      ADD_FAILURE() << "call " << i << ": " << calls[i] << " expected " << expected[i];
      break;
    }
  EXPECT_EQ(Count("vInitTavChart"), 1u);
  EXPECT_EQ(Count("vInitTavChart"), 1u);
  // This renders a second frame and clears the record, so the counts above have to be taken before
  // it. With the same selection the frame is four calls shorter.
  EXPECT_EQ(Frame().size(), expected.size() - 4) << "the chart set is rebuilt once per selection";
}

TEST_F(BrenmarRender, AChartDirectoryWithALinkOffTheUnitsFilesIsNotGiven)
{
  card_tree::Clear("/usr/korvel/Brenmar");
  // The link stands inside the chart directory but points outside it. It has to exist before the
  // card is opened again, and the old content is cleared so the name is free.
  ASSERT_EQ(symlink("/etc/hostname", card_tree::Real("/usr/korvel/Brenmar/unified-basemap-r1.t01").c_str()), 0);
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 0, 0, FALSE);
  Frame();
  EXPECT_EQ(Count("vAddMapFilePath"), 0u) << "the engine would read the link's target";
  // The source update still runs without a path, and Frame() has checked that the render reports
  // success.
  EXPECT_EQ(Count("vUpdateTavChartSource"), 1u);
  card_tree::Clear("/usr/korvel/Brenmar");
}

TEST_F(BrenmarRender, TheWindowsChartStyleChoosesItsItemSet)
{
  // Gives the three item sets values that tell them apart: set 0 has shading 20, contours off,
  // wrecks on; set 1 has 21, on, on; set 2 has 22, off, off.
  for (char n : {'0', '1', '2'}) {
    const char shading[5] = {'S', 'D', 'W', n, 0}, contours[5] = {'S', 'C', 'L', n, 0}, wrecks[5] = {'S', 'Y', 'L', n, 0};
    SetFloat(shading, 20.0f + (float)(n - '0'));
    SetBool(contours, n == '1');
    SetBool(wrecks, n != '2');
  }
  // Style 7 has no item set and falls back to set 0. The last row selects by the right window's
  // key.
  struct Case {
    const char* key;
    U32 style;
    BOOLEAN right;
    const char *shading, *contours, *wrecks;
  } cases[] = {
      {"SCCS", 0, FALSE, "vSetDepthShadingMaxRange(20)", "vSetContourLines(0)", "vSetDisplayWreck(1)"},
      {"SCCS", 1, FALSE, "vSetDepthShadingMaxRange(21)", "vSetContourLines(1)", "vSetDisplayWreck(1)"},
      {"SCCS", 2, FALSE, "vSetDepthShadingMaxRange(22)", "vSetContourLines(0)", "vSetDisplayWreck(0)"},
      {"SCCS", 7, FALSE, "vSetDepthShadingMaxRange(20)", "vSetContourLines(0)", "vSetDisplayWreck(1)"},
      {"SCCR", 2, TRUE, "vSetDepthShadingMaxRange(22)", "vSetContourLines(0)", "vSetDisplayWreck(0)"},
  };
  for (const Case& c : cases) {
    // Puts the left window back to style 0, so in the SCCR case the values of set 2 can only come
    // from the right window's key.
    SetU32("SCCS", 0);
    SetU32(c.key, c.style);
    const auto calls = Frame(c.right);
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.style));
    // Exactly one match is wanted: zero means the wrong item set, two means the setter was sent
    // twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.shading), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.contours), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.wrecks), 1);
    EXPECT_EQ(calls.back(), std::string("GetRenderingPercentage(") + (c.right ? "1)" : "0)"));
  }
}

TEST_F(BrenmarRender, ContourIntervalsSymbolsShallowDepthAndTime)
{
  // The intervals are whole feet in metres: 1 gives 3 ft (0.9144), 2 gives 10 ft (3.048), 3 gives
  // 1 ft (0.3048), and 0 is treated like 3.
  struct {
    U32 selection;
    const char* interval;
  } intervals[] = {{1, "vSetContourLinesInterval(0.9144)"}, {2, "vSetContourLinesInterval(3.048)"},
                   {3, "vSetContourLinesInterval(0.3048)"}, {0, "vSetContourLinesInterval(0.3048)"}};
  for (const auto& c : intervals) {
    SetU32("SDv0", c.selection);
    Frame();
    EXPECT_EQ(Find("vSetContourLinesInterval"), c.interval) << c.selection;
  }
  for (U32 symbols : {0u, 1u, 2u}) {
    SetU32("SCSY", symbols);
    Frame();
    EXPECT_EQ(Find("vSetInternational"), symbols == 0 ? "vSetInternational(1)" : "vSetInternational(0)");
  }
  // The two depths differ, so the value sent shows its source: 4 from SWH0 while SSDS is off, 7
  // from SRDS once it is on.
  SetFloat("SRDS", 7.0f);
  SetFloat("SWH0", 4.0f);
  Frame();
  EXPECT_EQ(Find("vSetShallowWaterDepth"), "vSetShallowWaterDepth(4)");
  SetBool("SSDS", true);
  Frame();
  EXPECT_EQ(Find("vSetShallowWaterDepth"), "vSetShallowWaterDepth(7)") << "the safety depth";
  EXPECT_EQ(Find("vSetSafeDepth"), "vSetSafeDepth(7)");
  // No time call is made until IDTM has been set.
  EXPECT_EQ(Find("bSetBrenmarGPSTimeInSec"), "");
  SetU32("IDTM", 1565800200u);
  Frame();
  EXPECT_EQ(Find("bSetBrenmarGPSTimeInSec"), "bSetBrenmarGPSTimeInSec(1565800200)") << "the seconds as they are";
}

TEST_F(BrenmarRender, FiltersNeedADetailCardAndASecondPassIsNotFast)
{
  // Both items stay as set here for the whole test; only the maps change, so the different results
  // below come from the detail card.
  SetFloat("SYH0", 3.0f);
  SetBool("SCSS", false);
  Frame();
  EXPECT_EQ(Find("vSetBrenmarSoundingFilter"), "vSetBrenmarSoundingFilter(0)") << "no detail map";
  EXPECT_EQ(Find("vSetDisplaySpotSoundings"), "vSetDisplaySpotSoundings(0)") << "'SCSS' without a detail card";
  U_CHART_BRENMAR_MAPS maps = {};
  maps.bHasDetailmapInSlot2 = TRUE;
  U_CHART_GENERIC_vSetBrenmarMaps(&maps);
  g_renderPercentage = 40;
  g_calls.clear();
  // A pass that starts above zero is a later one and is not drawn fast. Frame() cannot be used, as
  // it starts at 0 and expects 100.
  S32 pct = 60;
  U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct);
  EXPECT_EQ(pct, 40);
  EXPECT_EQ(Find("SetFastRendering"), "SetFastRendering(0)");
  EXPECT_EQ(Find("vSetBrenmarSoundingFilter"), "vSetBrenmarSoundingFilter(1)");
  EXPECT_EQ(Find("vSetBrenmarSoundingFilterRange"), "vSetBrenmarSoundingFilterRange(3)");
  EXPECT_EQ(Find("vSetDisplaySpotSoundings"), "vSetDisplaySpotSoundings(1)");
  // While the data is being updated the render returns 0 before it makes a single engine call.
  U_CHART_GENERIC_vSetUpdatingData(TRUE);
  g_calls.clear();
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), 0u) << "internal chart files being replaced";
  EXPECT_TRUE(g_calls.empty());
}

// Fixture for the lake-map render. The map directory and its layer record are made before Open(),
// which each test calls with its own picture size.
class TarnvaleRender : public ChartTest {
 protected:
  NAV_VIEW_INFO nvi = {};
  BITMAP window = {};
  std::vector<U32> pixels;
  void SetUp() override
  {
    ChartTest::SetUp();
    InstallFakes();
    HP_MakeDirsUnder(g_root, HP_Path("/mnt/mmc0/lake/tvalemap"));
    g_layers.push_back({"/mnt/mmc0/lake", "QZA", LK_TARNVALE});
    SetS32("CLMO", -1);
  }
  // The assertion leaves only this function when it fails, not the calling test. The bitmap points
  // into pixels, which the fixture keeps alive; the fill pattern shows later whether anything was
  // drawn.
  void Open(U32 w, U32 h)
  {
    U_CHART_GENERIC_vChartCardOpen(0, w, h);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnvale());
    pixels.assign((w + 1) * (h + 1), 0xA5A5A5A5u);
    G_BUFFERS_pCreateBitmap(w, h, &window, pixels.data());
    nvi.pBitmap = &window;
    nvi.nPixelsPerMMM = 1 << 20;
  }
  // Checks the result and returns a copy of the last parameters the fake library received, so a
  // later render does not change it.
  ClRenderChartParams Render(BOOLEAN bRight = FALSE, ERRORCODE expect = CHART_RENDERED)
  {
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart_Tarnvale(&nvi, bRight), expect);
    return g_lastParams;
  }
};

TEST_F(TarnvaleRender, HighlightAndSafetyDepthsAreEncodedForTheCard)
{
  Open(16, 16);
  SetBool("SH10", true);
  SetFloat("SM10", 2.0f);
  SetFloat("SX10", 6.0f);
  SetBool("SHP0", true);
  SetFloat("SWH0", 1.5f);
  ClRenderChartParams p = Render();
  // The highlight from 2 to 6 m goes out as its middle and half its width: 4 m is 16 quarters, 2 m
  // is 8. The safety depth of 1.5 m is 6.
  EXPECT_EQ(p.iHighlightDepth, 16) << "quarter metres";
  EXPECT_EQ(p.iHighlightDepthRange, 8);
  EXPECT_EQ(p.iSafetyDepth, 6);
  EXPECT_TRUE(p.bShowSafetyDepths);
  EXPECT_EQ(p.iWantDepthColors, 4);
  EXPECT_EQ(p.iWantContourLines, 1);
  EXPECT_TRUE(p.bIsNorthUp);
  // In feet the values are whole feet, not quarters: 4 m is 13.12 ft and gives 13, 2 m is 6.56 ft
  // and gives 7.
  g_metric = false;
  p = Render();
  EXPECT_EQ(p.iHighlightDepth, 13) << "13.12 ft";
  EXPECT_EQ(p.iHighlightDepthRange, 7) << "6.56 ft, rounded";
  SetBool("SHP0", false);
  p = Render();
  EXPECT_EQ(p.iSafetyDepth, 0);
  EXPECT_FALSE(p.bShowSafetyDepths);
  SetBool("SCHD", false);  // the right window's own items
  p = Render(TRUE);
  EXPECT_EQ(p.iHighlightDepth, 0);
}

TEST_F(TarnvaleRender, OrientationAndTheOverlayItems)
{
  Open(16, 16);
  // North up needs both a rotation of 0 and orientation 0; either one alone is not enough. The
  // rotation itself is passed on unchanged.
  struct {
    S32 rotation;
    U32 orientation;
    CL_BOOL northUp;
  } cases[] = {{0, 0, 1}, {0, 2, 0}, {0, 1, 0}, {30, 0, 0}};
  for (const auto& c : cases) {
    nvi.nChartRotation = c.rotation;
    SetU32("SCOR", c.orientation);
    const ClRenderChartParams p = Render();
    EXPECT_EQ(p.bIsNorthUp, c.northUp) << c.rotation << " " << c.orientation;
    EXPECT_EQ(p.iHeadingRotation, c.rotation);
  }
  // Three different values show which item is read: 2 for the base map, 3 for the overlay in the
  // left window, 1 for the overlay in the right.
  SetU32("SCDC", 2);
  SetS32("SCOC", 3);
  SetS32("SCRC", 1);
  EXPECT_EQ(Render().iWantDepthColors, 2) << "no overlay: the base items";
  SetS32("CLMO", 0);  // the overlay is the open layer
  EXPECT_EQ(Render().iWantDepthColors, 3);
  EXPECT_EQ(Render(TRUE).iWantDepthColors, 1);
  SetS32("CLMO", 5);  // past the records
  Render(FALSE, CHART_NOT_RENDERED);
}

TEST_F(TarnvaleRender, APalettePictureIsCopiedBottomRowFirstAsRGB565)
{
  Open(4, 3);
  g_palette.nColorCount = 256;
  const ClColor colours[4] = {{0, 0, 0}, {255, 255, 255}, {0x12, 0x34, 0x56}, {0xF9, 0x07, 0xFF}};
  for (int i = 0; i < 4; i++) g_palette.colors[i] = colours[i];
  g_pictureWidth = 4;
  // Three rows of four palette indexes, top row first. Source row 0 must end up in row 2 of the
  // window.
  g_picture = {0, 1, 2, 3, 3, 3, 2, 2, 1, 0, 0, 1};
  Render();
  auto rgb = [](ClColor c) { return (U16)(((c.ucRed & 0xF8) << 8) | ((c.ucGreen & 0xFC) << 3) | (c.ucBlue >> 3)); };
  const U16* px = (const U16*)window.pBuffer;
  // Rows are stepped by the buffer's own width, which need not equal the 4 visible pixels.
  const U32 stride = window.__u32PixelWidthOfBuffer;
  for (int row = 0; row < 3; row++)
    for (int x = 0; x < 4; x++)
      EXPECT_EQ(px[(2 - row) * stride + x], rgb(colours[g_picture[row * 4 + x]])) << "source row " << row << " x " << x;
  // Fixed values check the helper itself: 0x12, 0x34, 0x56 keep 5, 6 and 5 bits, giving 0x1000 +
  // 0x01A0 + 0x000A = 0x11AA.
  EXPECT_EQ(rgb(colours[2]), 0x11AA);
  EXPECT_EQ(rgb(colours[3]), 0xF83F);
}

TEST_F(TarnvaleRender, AnAbortAndLibraryErrorsDrawNothing)
{
  Open(4, 3);
  g_renderResult = clError_ChartRenderAbort;
  g_CHART.bAbortDetailedRender.store(true);
  Render(FALSE, CHART_NOT_RENDERED);
  EXPECT_EQ(pixels[0], 0xA5A5A5A5u);
  g_renderResult = clError_FontFileIo;
  Render(FALSE, CHART_NOT_RENDERED);
  // The library would succeed again, so the refusal below can only come from the 64 by 64 window
  // against the 4 by 3 picture.
  g_renderResult = clError_Success;
  BITMAP big = {};
  std::vector<U32> bigPixels(64 * 64);
  G_BUFFERS_pCreateBitmap(64, 64, &big, bigPixels.data());
  nvi.pBitmap = &big;
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart_Tarnvale(&nvi, FALSE), CHART_NOT_RENDERED) << "larger than the picture opened";
  // The abort and the font error reached the library; the oversized window was refused before the
  // call.
  EXPECT_EQ(Count("ClRenderChart"), 2u);
}

}  // namespace
