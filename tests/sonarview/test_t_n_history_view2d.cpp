// 2-D sonar views drawn from a history bitmap holding a known echo: where the echo rows and the
// newest column land, the depth lines and their labels, the depth scale, the colour bar, the
// downrigger strip and weights, the split and dual-frequency panes, Declutter, a window not set
// up yet, and a reviewed picture of the full-screen view.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "golden.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_info.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_view_nbr.h"

using namespace sonarview_test;

namespace {

const COLOR ECHO = 0xF800, BOTTOM = 0x8410, NEWEST = 0x07E0, RTS_ZERO = 0x001F;
const U32 NEWEST_COLUMN = 99;  // the ring position is 100

struct SonarView2D : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
  }

  void SetUp() override
  {
    SetDownriggers(false);
    for (FOURCHARID k : {FCC("SICS"), FCC("SDBO"), FCC("SIS1"), FCC("SCW0"), FCC("YST1"), FCC("YSSV")})
      H_DATABASE_vDeleteEntry(k);
    SetU32("SSPL", 8);  // palette 1 on black
    T_N_HISTORY_vSet2DColorTable(0);
    s_beamSelect = 1;
    s_eDataBoxOption = 0;
    s_bAtLeastOneDataboxOn = FALSE;
    s_bEndFill = s_bReverseScroll = FALSE;
    T_N_HISTORY_tTask.fRtsWidthMultiplier = 1.0f;
    T_N_HISTORY_tTask.bTemperatureOverlay = FALSE;
    StandardBeamGrayScaleTable.acColor[0] = RTS_ZERO;
    LayOut(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    SonarViewInfo.u32RTSWidth = RTS_OFF;
    SonarViewInfo.u32DepthLines = 3;
    SonarViewInfo.bFishID = FALSE;
    SonarViewInfo.bColorIntensityBar = FALSE;
    SonarViewInfo.unitsDepth = U_FEET;
    T_N_HISTORY_vResetPellorMotion();
  }

  // The layout of the view, then window w with a range of 0 to 60 ft and the known echo.
  static void LayOut(LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    SetView(view, split);
    CurrentView = NO_VIEW_PRIORITY;
    vVerifyAndUpdateWindowSettings(view);
    for (U32 w = 0; w < 2; w++) {
      SONAR_WINDOW& win = SonarViewInfo.Window[w];
      win.u32UpperDigits = 0;
      win.u32LowerDigits = 60;
      win.fUpperDisplayedMetres = 0;
      win.fLowerDisplayedMetres = 18.288f;
      win.bManualDepthRange = FALSE;
      win.bTriggerTotalScreenUpdate = FALSE;
      FillEcho(win, w == 0 ? ECHO : BOTTOM);
    }
  }

  // Rows 200..215 from the top hold the echo, rows 400.. the bottom, and the newest column a
  // mark at rows 100..110.
  static void FillEcho(SONAR_WINDOW& win, COLOR echo)
  {
    BITMAP* b = win.ScreenHistory.pBmp;
    G_BMP_vSet(b, BackGroundColor);
    for (PIXEL x = 0; x < b->pixels_wide; x++) {
      for (PIXEL r = 200; r <= 215; r++) G_PIXEL_vPutDirect(b, x, r, echo);
      for (PIXEL r = 400; r < 480; r++) G_PIXEL_vPutDirect(b, x, r, BOTTOM);
    }
    for (PIXEL r = 100; r <= 110; r++) G_PIXEL_vPutDirect(b, NEWEST_COLUMN, r, NEWEST);
    win.ScreenHistory.u16NextFreeColumn = NEWEST_COLUMN + 1;
  }

  static WINDOW_SPECIFICATION Spec(LAYER_ID view, SPLIT_WINDOW_TYPE type, WINDOW_LOCATION r = {0, 479, 799, 0})
  {
    return {view, type, type, r, FALSE, 0};
  }

  static void Draw(DRAW_FUNCTION* f, Canvas& c, WINDOW_SPECIFICATION spec) { f(c.bmp, &spec); }
};

// Screen row of a history row counted from the top.
PIXEL RowFromTop(PIXEL fromTop) { return 479 - fromTop; }

TEST_F(SonarView2D, FullScreenPaneCopiesTheHistoryWithTheNewestColumnAtTheRightEdge)
{
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_EQ(c.at(400, RowFromTop(205)), ECHO);
  EXPECT_EQ(c.at(0, RowFromTop(205)), ECHO);
  EXPECT_EQ(c.at(400, RowFromTop(450)), BOTTOM);
  EXPECT_EQ(c.at(799, RowFromTop(105)), NEWEST);
  EXPECT_EQ(c.at(798, RowFromTop(105)), BackGroundColor);
  // History column 0 is 99 columns older than the newest; older ones come from the ring's end.
  EXPECT_EQ(c.at(799 - 99, RowFromTop(105)), BackGroundColor);
  EXPECT_EQ(c.count(UNTOUCHED), 0);  // RTS off, no downriggers: the pane spans 0..799
}

// Line rows per range (labels 3.8, 7.5, 11.3 and 75, 150, 225 in the two ranges of 3 lines).
TEST_F(SonarView2D, DepthLineRowsAndLabels)
{
  struct Case {
    U32 upper, lower, lines, height;
    std::set<int> rows;
  } cases[] = {
      {0, 15, 3, 480, {118, 240, 358}},
      {0, 300, 3, 480, {120, 240, 360}},
      {10, 20, 1, 480, {240}},
      {0, 60, 3, 240, {300, 360, 420}},  // a half-height pane at the top
      {0, 60, 0, 480, {}},
      {60, 60, 3, 480, {}},
  };
  for (const Case& k : cases) {
    Canvas c(800, 480, BackGroundColor);
    vDrawDepthLines(c.bmp, k.lines, 0, 799, k.height, 0, k.upper, k.lower, FALSE);
    std::set<int> rows;
    for (PIXEL y = 0; y < 480; y++)
      if (c.at(50, y) == colorSonar(35)) rows.insert(y);
    EXPECT_EQ(rows, k.rows) << k.upper << ".." << k.lower << " x" << k.lines;
  }
  struct Label {
    S32 tenths;
    const char* text;
  } labels[] = {{120, "12"}, {125, "12.5"}, {5, "0.5"}, {38, "3.8"}, {750, "75"}, {0, "0"}};
  for (const Label& l : labels) {
    char text[16];
    vFormatDepthLineLabel(l.tenths, text, sizeof text);
    EXPECT_STREQ(text, l.text);
  }
}

TEST_F(SonarView2D, ColourBarNarrowsThePane)
{
  SonarViewInfo.bColorIntensityBar = TRUE;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_EQ(c.at(780, 470), colorSonar(31));
  EXPECT_EQ(c.at(780, 20), colorSonar(1));
  EXPECT_EQ(c.at(780, 5), colorSonar(0));
  EXPECT_EQ(c.at(799, 240), colorSonar(35));
  EXPECT_EQ(c.at(768, 240), colorSonar(35));
  EXPECT_EQ(c.at(767, 240), colorSonar(131));
  EXPECT_EQ(c.at(766, 240), colorSonar(35));
  // The pane ends at 765: the newest column lands there.
  EXPECT_EQ(c.at(765, RowFromTop(105)), NEWEST);
  EXPECT_EQ(CursorWindow.s32ClipRight, 765);
}

TEST_F(SonarView2D, DeclutterInTheIceViewLeavesOnlyTheHistory)
{
  LayOut(SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  Canvas reference(800, 480, UNTOUCHED), c(800, 480, UNTOUCHED), cluttered(800, 480, UNTOUCHED);
  vCopyHistoryToBitmap(reference.bmp, &SonarViewInfo.Window[0].ScreenHistory, 800, 799);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, cluttered, Spec(SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  SetU32("SICS", 1);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_EQ(c.storage, reference.storage);
  EXPECT_NE(cluttered.storage, reference.storage);
}

TEST_F(SonarView2D, TwoDownriggersGiveA69PixelColourStripAndTheirWeights)
{
  SetDownriggers(true);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCW0"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  SetFloat("TWD1", 4.572f);  // a quarter of the range: y = 480 * 0.75 - 11
  SetFloat("TWD3", 9.144f);  // half: y = 229
  SonarViewInfo.u32RTSWidth = RTS_MONO;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  // S = 800 - 3 - 69: the pane is 0..727, the strip 731..799 whatever the RTS style.
  EXPECT_EQ(c.at(727, RowFromTop(105)), NEWEST);
  EXPECT_EQ(c.at(729, 300), colorSonar(131));  // the scale divider at 728..730
  EXPECT_EQ(c.at(735, 300), RTS_ZERO);
  EXPECT_EQ(c.at(799, 300), RTS_ZERO);
  // Downrigger 1 in the first column (x = 797 - 36 + 3), downrigger 3 33 pixels left of it.
  EXPECT_NE(c.at(764, 349 + 11), RTS_ZERO);
  EXPECT_NE(c.at(731, 229 + 11), RTS_ZERO);
  EXPECT_EQ(c.at(740, 229 + 30), RTS_ZERO);
  // Both weights are new: each draws its moving line from the left edge to its marker.
  const COLOR line = c.at(300, 349 + 11);
  EXPECT_NE(line, BackGroundColor);
  EXPECT_EQ(c.at(763, 349 + 11), line);
  EXPECT_EQ(c.at(765, 349 + 11 + 4), RTS_ZERO);
  EXPECT_EQ(c.at(300, 229 + 12), line);
}

TEST_F(SonarView2D, SplitPaneLeavesRoomForItsStrip)
{
  LayOut(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  SonarViewInfo.u32RTSWidth = RTS_COLOR_FULL;
  SonarViewInfo.RTSBeam = BEAM_HIGH_FREQUENCY;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawSonarSplit, c, Spec(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, {0, 479, 399, 0}));
  EXPECT_EQ(c.at(330, RowFromTop(105)), NEWEST);  // 399 - 3 - 66
  EXPECT_EQ(c.at(332, 300), colorSonar(131));  // the scale divider at 331..333
  EXPECT_EQ(c.at(334, 300), RTS_ZERO);           // 399 - 66 + 1
  EXPECT_EQ(c.at(399, 300), RTS_ZERO);
  EXPECT_EQ(c.at(450, 300), UNTOUCHED);
}

TEST_F(SonarView2D, DualViewWithDataBoxesShiftsBothPanes)
{
  H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_HIGHEST);
  H_DATABASE_bUpdateEverythingU32(FCC("IDPT"), 10, P_HIGHEST, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SIS1"), FCC("IDPT"), P_HIGHEST, D_FCID, nullptr, DB_NEVER_STALE);
  LayOut(SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  s_eDataBoxOption = DATA_BOXES_ON;
  s_bAtLeastOneDataboxOn = TRUE;
  ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawDualBeamView, c, Spec(SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  for (PIXEL y : {10, 240, 470}) EXPECT_EQ(c.at(100, y), BackGroundColor) << y;
  // The low frequency (window 1) from 160 to 477, window 0 from 481 to 799.
  EXPECT_EQ(c.at(477, RowFromTop(105)), NEWEST);
  EXPECT_EQ(c.at(300, RowFromTop(205)), BOTTOM);
  EXPECT_EQ(c.at(799, RowFromTop(105)), NEWEST);
  EXPECT_EQ(c.at(600, RowFromTop(205)), ECHO);
}

// Behind the big digits the depth lines start at the digits' column; without a strip there is
// no frequency label either.
TEST_F(SonarView2D, BigDigitViewStripAndLabelOnlyWithAnRtsWindow)
{
  LayOut(ZORB_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  ASSERT_EQ(T_INFO_u32XOrigin(), 300u);
  Canvas off(800, 480, UNTOUCHED), on(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawZorbDigitsScreenSonar, off, Spec(ZORB_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_EQ(off.at(799, RowFromTop(105)), NEWEST);
  EXPECT_EQ(off.at(298, 120), BackGroundColor);
  EXPECT_EQ(off.at(301, 120), colorSonar(35));
  EXPECT_EQ(off.at(305, 5), BOTTOM);
  SonarViewInfo.u32RTSWidth = RTS_MONO;
  SonarViewInfo.RTSBeam = BEAM_HIGH_FREQUENCY;
  Draw(T_N_HISTORY_vDrawZorbDigitsScreenSonar, on, Spec(ZORB_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_EQ(on.at(696, RowFromTop(105)), NEWEST);  // 796 - 100
  EXPECT_EQ(on.at(750, 300), BackGroundColor);
  EXPECT_NE(on.at(305, 5), BOTTOM);  // the label's box
}

// A 133-pixel chart pane with a 66-pixel strip has no room for its own scale: lines and scale
// go over everything, with a divider left of the strip.
TEST_F(SonarView2D, NarrowChartPaneDrawsItsScaleOverTheStrip)
{
  LayOut(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_N_HISTORY_tTask.db_u32ComboViewSonarWindowWidth = 133;
  T_N_HISTORY_tTask.db_u32ComboViewSonarWindowHeight = 480;
  SonarViewInfo.u32RTSWidth = RTS_COLOR_FULL;
  SonarViewInfo.RTSBeam = BEAM_HIGH_FREQUENCY;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawComboViewSonarOverlay, c, Spec(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_FALSE(s_bSonarDoNotDisplayScale);
  EXPECT_EQ(c.at(730, RowFromTop(105)), NEWEST);  // 796 - 66
  EXPECT_EQ(c.at(666, RowFromTop(205)), UNTOUCHED);
  EXPECT_EQ(c.at(732, 300), colorSonar(131));
  EXPECT_EQ(c.at(760, 300), RTS_ZERO);
  EXPECT_EQ(c.at(740, 240), colorSonar(35));  // the 30 ft line crosses the strip
}

TEST_F(SonarView2D, WindowWithoutHistoryDrawsNothing)
{
  BITMAP* keep = SonarViewInfo.Window[0].ScreenHistory.pBmp;
  SonarViewInfo.Window[0].ScreenHistory.pBmp = nullptr;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  Draw(T_N_HISTORY_vDrawZorbDigitsScreenSonar, c, Spec(ZORB_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  SonarViewInfo.Window[0].ScreenHistory.pBmp = keep;
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
}

TEST_F(SonarView2D, FullScreenPicture)
{
  SonarViewInfo.bColorIntensityBar = TRUE;
  SonarViewInfo.Window[0].bManualDepthRange = TRUE;
  Canvas c(800, 480, UNTOUCHED);
  Draw(T_N_HISTORY_vDrawFullScreenSonar, c, Spec(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "full_screen_2d"));
}

}  // namespace
