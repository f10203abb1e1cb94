// Imaging zoom windows: where the side and down pictures sit around the cursor, when they open,
// close and are reused, the frame and cursor ticks they draw, a refill with no stored pings, and
// the side rows built from stored columns: orientation, terrain start and sharpening, and the
// pane's range and depth lines carried into the pictures.
#include <gtest/gtest.h>

#include "canvas.h"
#include "g_color.h"
#include "s_bottom.h"
#include "s_filter.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_izoom.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

using namespace sonarview_test;

namespace {


struct ImagingZoom : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
  }
  void SetUp() override
  {
    T_N_HISTORY_vInitZoomWindows();
    T_N_HISTORY_tTask.u32SideScanFilter = T_N_HISTORY_tTask.u32DownScanvueFilter = NO_FILTER;
    T_N_HISTORY_tTask.bTerrainMode = FALSE;
    s_eDataBoxOption = 0;
    s_bAtLeastOneDataboxOn = FALSE;
    SetView(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW);
    Cursor(TRUE, 400, 212);
    SetU32("ISIZ", 1);
    SetU32("IDIZ", 1);
    SetU32("SSWV", 3);
  }
  static void Cursor(BOOLEAN on, S32 x, S32 y)
  {
    H_DATABASE_bUpdateValueU32(FCC("ICAC"), on, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("ICPX"), x, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("ICPY"), y, P_HIGHEST);
  }
  static WINDOW_SPECIFICATION Spec(LAYER_ID view, WINDOW_LOCATION r = {0, 479, 799, 0})
  {
    return {view, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, r, FALSE, 0};
  }
};

TEST_F(ImagingZoom, SidePictureAroundTheCursor)
{
  WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  const SI_ZOOM_WINDOW_TYPE& w = SiZoomWin;
  EXPECT_EQ(w.s32LeftEdge, 0);
  EXPECT_EQ(w.s32RightEdge, 799);
  EXPECT_EQ(w.s32TopEdge, 423);
  EXPECT_EQ(w.s32Width, 799);
  EXPECT_EQ(w.s32Height, 479);
  EXPECT_EQ(w.s32ZoomWidth, 391);
  EXPECT_EQ(w.s32ZoomHeight, 196);
  EXPECT_EQ(w.ptWindow.x, 205);
  EXPECT_EQ(w.ptWindow.y, 114);
  EXPECT_EQ(w.s32ZoomFactor, 2);
  EXPECT_EQ(w.pBitmap->pixels_wide, 391);
}

TEST_F(ImagingZoom, PictureKeptInsideThePaneNearItsEdges)
{
  struct Case {
    S32 cx, x;
  } cases[] = {{150, 4}, {700, 799 - 399 + 4}};
  for (const Case& k : cases) {
    Cursor(TRUE, k.cx, 212);
    WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
    ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
    EXPECT_EQ(SiZoomWin.ptWindow.x, k.x) << k.cx;
  }
}

TEST_F(ImagingZoom, ClosesWithoutCursorIndexOrImagingPane)
{
  WINDOW_SPECIFICATION side = Spec(SONAR_SIDEVIEW), plain = Spec(SONAR_VIEW_PRIORITY);
  EXPECT_FALSE(T_N_HISTORY_bUpdateSiZoomWindow(&plain));
  SetU32("ISIZ", 0);
  EXPECT_FALSE(T_N_HISTORY_bUpdateSiZoomWindow(&side));
  SetU32("ISIZ", 9);
  EXPECT_FALSE(T_N_HISTORY_bUpdateSiZoomWindow(&side));
  SetU32("ISIZ", 3);
  Cursor(FALSE, 400, 212);
  EXPECT_FALSE(T_N_HISTORY_bUpdateSiZoomWindow(&side));
  Canvas c(800, 480, UNTOUCHED);
  U32 factor = 7;
  EXPECT_FALSE(T_N_HISTORY_bDrawSiZoomWindow(c.bmp, &factor));
  EXPECT_EQ(factor, 0u);
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
}

TEST_F(ImagingZoom, SameCursorReusesThePictureUntilAskedToRefill)
{
  WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  G_PIXEL_vPutDirect(SiZoomWin.pBitmap, 3, 3, UNTOUCHED);
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, 3, 3), UNTOUCHED);
  Cursor(TRUE, 401, 212);
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  EXPECT_NE(G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, 3, 3), UNTOUCHED);
  G_PIXEL_vPutDirect(SiZoomWin.pBitmap, 3, 3, UNTOUCHED);
  SiZoomWin.bForceUpdate = TRUE;
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  EXPECT_NE(G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, 3, 3), UNTOUCHED);
}

TEST_F(ImagingZoom, DrawsFramePictureAndTicks)
{
  WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
  ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
  Canvas c(800, 480, UNTOUCHED);
  U32 factor = 0;
  ASSERT_TRUE(T_N_HISTORY_bDrawSiZoomWindow(c.bmp, &factor));
  EXPECT_EQ(factor, 2u);
  const POINT p = SiZoomWin.ptWindow;
  EXPECT_EQ(c.at(p.x - 4, p.y + 50), colorSonar(35));  // white, black 2, white from outside in
  EXPECT_EQ(c.at(p.x - 3, p.y + 50), colorSonar(32));
  EXPECT_EQ(c.at(p.x - 2, p.y + 50), colorSonar(32));
  EXPECT_EQ(c.at(p.x - 1, p.y + 50), colorSonar(35));
  EXPECT_EQ(c.at(p.x + 100, p.y + 100), G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, 100, 100));
  EXPECT_EQ(c.at(p.x - 5, p.y + 50), UNTOUCHED);
  // Vertical ticks at the cursor's x, crossing the lower and upper frame.
  EXPECT_EQ(c.at(398, p.y - 25), colorSonar(35));
  EXPECT_EQ(c.at(399, p.y - 24), colorSonar(32));
  EXPECT_EQ(c.at(399, p.y + SiZoomWin.s32ZoomHeight + 10), colorSonar(32));
  EXPECT_EQ(c.at(p.x - 24, 211), colorSonar(32));  // horizontal tick at the cursor's y
}

TEST_F(ImagingZoom, DownPictureInTheStackedChartView)
{
  SetView(CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  Cursor(TRUE, 600, 400);
  WINDOW_SPECIFICATION spec = {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_RIGHT_WINDOW,
                               {400, 479, 799, 0}, FALSE, 0};
  ASSERT_TRUE(T_N_HISTORY_bIsDownImageView(spec.currentLayer, spec.activeWindow)) << "the right pane is the down image";
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&spec));
  const SI_ZOOM_WINDOW_TYPE& w = DiZoomWin;
  EXPECT_EQ(w.ptCursor.y, 160);  // the image half lies 240 rows below the cursor's half
  EXPECT_EQ(w.s32TopEdge, 240);
  EXPECT_EQ(w.s32BottomEdge, 0);
  EXPECT_EQ(w.s32ZoomHeight, 120 - 8);
  EXPECT_LE(w.ptWindow.y + w.s32ZoomHeight, 240);
}

// Every stored column of a side beam: u32Samples samples, `shallow` before sample 50 and `deep`
// from it on, one raw sample per stored sample.
void StoreStep(U32 u32Beam, U8 shallow, U8 deep, U32 u32Samples = 100, float fDepth = 0)
{
  FULL_SCREEN_TSU* store = s_sBeamInfo[u32Beam].pTSUStore;
  ASSERT_NE(store, nullptr);
  for (TSU_STORE_COLUMN& c : store->aTsuStore) {
    c.u8SampleFactor = 1;
    c.u32SamplesInStore = u32Samples;
    c.fDepthMetres = fDepth;
    for (U32 i = 0; i < u32Samples; i++) c.au8Data[i] = i < 50 ? shallow : deep;
  }
  store->u32NextFreeColumn = 10;
}

// Left beam 100 samples into x 1..100 (deepest at x 1), right beam 99 samples into x 101..199.
struct SideRow {
  U8 row[201];
  void Build()
  {
    memset(row, 0xEE, sizeof row);
    T_N_HISTORY_vBuildSiZoomRow(5, row, 101, 101, 201, 0, 100, 0, 99, TRUE, TRUE);
  }
};

TEST_F(ImagingZoom, SideRowLaysTheBeamsOutwardsFromTheCentre)
{
  StoreStep(2, 200, 10);
  StoreStep(3, 40, 120);
  SideRow r;
  r.Build();
  EXPECT_EQ(r.row[0], 0);
  EXPECT_EQ(r.row[100], 200) << "the left beam's shallowest sample next to the centre";
  EXPECT_EQ(r.row[51], 200);
  EXPECT_EQ(r.row[50], 10) << "depth grows to the left";
  EXPECT_EQ(r.row[101], 40) << "the right beam's shallowest sample next to the centre";
  EXPECT_EQ(r.row[101 + 50], 120);
  EXPECT_EQ(r.row[200], 0) << "the row's last pixel stays clear";
}

TEST_F(ImagingZoom, SideRowInTerrainModeStartsAtTheBottom)
{
  const U32 speed = g_u32SpeedOfSoundInWater;
  g_u32SpeedOfSoundInWater = 1300;
  T_N_HISTORY_tTask.bTerrainMode = TRUE;
  StoreStep(3, 40, 120, 100, 0.845f);  // bottom at sample 50
  SideRow r;
  T_N_HISTORY_vBuildSiZoomRow(5, r.row, 0, 0, 100, 0, 0, 0, 99, FALSE, TRUE);  // 99 pixels for 99 samples
  EXPECT_EQ(r.row[0], 120) << "the water column is left out";
  EXPECT_EQ(r.row[49], 120);
  EXPECT_EQ(r.row[60], 0) << "only the samples the column holds";
  g_u32SpeedOfSoundInWater = speed;
}

// Low sharpening across identical rows: out = (6 m - left - right) / 4, limited to 0..255. Each
// row shows the row before it, so the first row after the set-up is all zero.
TEST_F(ImagingZoom, SharpenedSideRowsKeepAHistoryPerBeam)
{
  StoreStep(2, 200, 10);
  StoreStep(3, 40, 120);
  T_N_HISTORY_tTask.u32SideScanFilter = SHARP_FILTER_1L;
  SideRow r;
  r.Build();
  for (int x : {51, 100, 101, 150}) EXPECT_EQ(r.row[x], 0) << x;
  r.Build();
  r.Build();
  struct Case {
    int x, value;
  } cases[] = {
      {90, 200}, {52, 200}, {51, 247}, {50, 0}, {30, 10}, {1, 10},          // left, reversed
      {101, 40}, {101 + 48, 40}, {101 + 49, 20}, {101 + 50, 140}, {101 + 60, 120}, {199, 120},  // right
  };
  for (const Case& c : cases) EXPECT_EQ(r.row[c.x], c.value) << c.x;
}

// The full-screen side view's picture is 391 wide: one beam alone fills rows of 390 samples.
TEST_F(ImagingZoom, FullWidthPicturesStayInsideTheirBuffers)
{
  StoreStep(2, 200, 10);
  StoreStep(3, 40, 120);
  StoreStep(4, 90, 30);
  SONAR_WINDOW win = {};
  win.u32LowerSample = 100;
  s_sBeamInfo[2].pMain = s_sBeamInfo[3].pMain = s_sBeamInfo[BEAM_DI_DISPLAY].pMain = &win;
  T_N_HISTORY_tTask.u32SideScanFilter = T_N_HISTORY_tTask.u32DownScanvueFilter = SHARP_FILTER_1H;
  for (U32 choice : {1u, 2u, 3u}) {
    SetU32("SSWV", choice);
    WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
    SiZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
    ASSERT_EQ(SiZoomWin.s32ZoomWidth, 391);
    EXPECT_NE(G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, 200, 100), colorSonar(0)) << choice;
  }
  SetView(DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  WINDOW_SPECIFICATION down = Spec(DOWNSCANVUE_VIEW_PRIORITY);
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&down));
  EXPECT_GT(DiZoomWin.s32ZoomWidth, 300);
  s_sBeamInfo[2].pMain = s_sBeamInfo[3].pMain = s_sBeamInfo[BEAM_DI_DISPLAY].pMain = nullptr;
}

// Full-screen panes, cursor at (400, 212), factor 2: screen column x is picture column 2x - 605,
// and screen row 239 (the middle depth line of the down pane) is picture row 168.
TEST_F(ImagingZoom, RangeAndDepthLinesCarryIntoThePictures)
{
  StoreStep(2, 200, 10);
  StoreStep(3, 40, 120);
  SONAR_WINDOW win = {};
  win.u32LowerSample = 100;
  s_sBeamInfo[2].pMain = s_sBeamInfo[3].pMain = s_sBeamInfo[BEAM_DI_DISPLAY].pMain = &win;
  const COLOR white = colorSonar(35), black = colorSonar(32);
  for (U32 i = 0; i < 256; i++) StandardBeamGrayScaleTable.acColor[i] = (COLOR)(0x0800 | i);  // echoes: no line colour
  struct Case {
    U32 choice, lines, palette;
    S32 x;
    bool line;
  } cases[] = {
      {3, 1, 0, 385, true}, {3, 1, 0, 384, false}, {3, 1, 0, 187, false},  // no middle line beside the centre gap
      {1, 1, 0, 187, true}, {3, 0, 0, 385, false}, {3, 1, 2, 386, true},
  };
  for (const Case& c : cases) {
    SetU32("SSWV", c.choice);
    SetU32("SSVL", c.lines);
    T_N_HISTORY_tTask.u32SIColor = c.palette;
    WINDOW_SPECIFICATION spec = Spec(SONAR_SIDEVIEW);
    SiZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(T_N_HISTORY_bUpdateSiZoomWindow(&spec));
    const COLOR got = G_PIXEL_colorGetPhysicalPixel(SiZoomWin.pBitmap, (PIXEL)c.x, 50);
    if (c.line)
      EXPECT_EQ(got, c.palette == 2 ? black : white) << c.choice << "/" << c.lines << " x " << c.x;
    else
      EXPECT_TRUE(got != white && got != black) << c.choice << "/" << c.lines << " x " << c.x;
  }
  SetU32("SSVL", 0);
  T_N_HISTORY_tTask.u32SIColor = 0;

  SetView(DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  WINDOW_SPECIFICATION down = Spec(DOWNSCANVUE_VIEW_PRIORITY);
  for (U32 lines : {1u, 0u}) {
    SonarViewInfo.u32DepthLines = lines;
    DiZoomWin.bForceUpdate = TRUE;
    ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&down));
    ASSERT_EQ(DiZoomWin.ptWindow.y, 97);
    ASSERT_EQ(DiZoomWin.s32ZoomHeight, 231);
    EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(DiZoomWin.pBitmap, 50, 168) == white, lines == 1);
    EXPECT_NE(G_PIXEL_colorGetPhysicalPixel(DiZoomWin.pBitmap, 50, 167), white);
  }
  s_sBeamInfo[2].pMain = s_sBeamInfo[3].pMain = s_sBeamInfo[BEAM_DI_DISPLAY].pMain = nullptr;
}

// Transducer 34 adds its down beam to the down picture, but only below the current bottom and
// less the amplitude adjustment; without that beam's store the picture stays clear.
TEST_F(ImagingZoom, DownPictureOfTransducer34ShowsItsDownBeamBelowTheBottom)
{
  for (U32 i = 0; i < 256; i++) DownScanvueGrayScaleTable[0].acColor[i] = (COLOR)(0x0800 | i);
  StoreStep(1, 200, 200);
  StoreStep(2, 0, 0);
  StoreStep(3, 0, 0);
  SONAR_WINDOW win = {};
  win.u32LowerSample = 100;  // the picture spans raw samples 43 to 67
  win.u32HistoryHeight = 480;
  s_sBeamInfo[BEAM_DI_DISPLAY].pMain = &win;
  SetU32("YST2", 34);
  SetU32("SDBW", 2);  // the stronger of sides and down beam
  T_N_HISTORY_tTask.u32AmplitudeAdjust = 40;
  const U32 speed = g_u32SpeedOfSoundInWater;
  g_u32SpeedOfSoundInWater = 1463;
  SetView(DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  WINDOW_SPECIFICATION down = Spec(DOWNSCANVUE_VIEW_PRIORITY);
  auto px = [](PIXEL y) { return G_PIXEL_colorGetPhysicalPixel(DiZoomWin.pBitmap, 50, y); };
  s_fCurrentDepth = 1.0365f;  // bottom at sample 55, near the middle of the span
  DiZoomWin.bForceUpdate = TRUE;
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&down));
  EXPECT_EQ(px(50), (COLOR)(0x0800 | 160));
  const COLOR shallow = px(200);
  EXPECT_EQ(shallow, (COLOR)0x0800);
  s_fCurrentDepth = 0;  // no bottom: the down beam is left out
  DiZoomWin.bForceUpdate = TRUE;
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&down));
  EXPECT_EQ(px(50), shallow);
  FULL_SCREEN_TSU* store = s_sBeamInfo[1].pTSUStore;
  s_sBeamInfo[1].pTSUStore = nullptr;
  s_fCurrentDepth = 1.0365f;
  DiZoomWin.bForceUpdate = TRUE;
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&down));
  EXPECT_EQ(px(50), colorSonar(0)) << "no down beam: the cleared picture";
  s_sBeamInfo[1].pTSUStore = store;
  s_sBeamInfo[BEAM_DI_DISPLAY].pMain = nullptr;
  T_N_HISTORY_tTask.u32AmplitudeAdjust = 0;
  s_fCurrentDepth = 0;
  g_u32SpeedOfSoundInWater = speed;
  SetU32("YST2", 0);
}

}  // namespace
