// 2-D zoom view: where the zoom pane and the full-range pane land, the band's frame (clipped at
// the top, absent below the range), the strips and their divider, a degenerate range, the
// bottom-following band's markers, the pane beside the flasher, and a reviewed picture.
#include <gtest/gtest.h>

#include "canvas.h"
#include "golden.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_zoom.h"

using namespace sonarview_test;

namespace {

const COLOR FULL_ECHO = 0xF800, ZOOM_ECHO = 0x07E0;
const U32 UNZOOMED = 150;

struct ZoomView : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
  }
  void SetUp() override
  {
    SetU32("SSPL", 8);
    T_N_HISTORY_vSet2DColorTable(0);
    s_beamSelect = 1;
    s_eDataBoxOption = 0;
    s_bEndFill = s_bReverseScroll = FALSE;
    HISTORY_TASK_STATE& t = T_N_HISTORY_tTask;
    t.u32UnZoomedWidth = UNZOOMED;
    t.u32SonarZoomRtsWidth = t.u32SonarFlasherZoomRtsWidth = RTS_COLOR_FULL;
    t.fZoomViewRtsWidthMultiplier = t.fFlasherZoomViewRtsWidthMultiplier = 0.0f;
    LayOut(SONAR_ZOOM_VIEW_PRIORITY);
    // Full range 0..60 ft, band 15..30 ft.
    Range(0, 0, 60, 0, 600);
    Range(1, 15, 30, 150, 300);
  }
  static void LayOut(LAYER_ID view)
  {
    SetView(view, SPLIT_FULL_WINDOW);
    vVerifyAndUpdateWindowSettings(view);
    SonarViewInfo.u32RTSWidth = RTS_OFF;
    SonarViewInfo.u32DepthLines = 0;
    SonarViewInfo.bFishID = FALSE;
    SonarViewInfo.bFloorholdZoom = FALSE;
    SonarViewInfo.u32ZoomLevel = 0;
    SonarViewInfo.unitsDepth = U_FEET;
    SonarViewInfo.RTSBeam = 1;
    for (U32 w = 0; w < 2; w++) {
      SONAR_WINDOW& win = SonarViewInfo.Window[w];
      win.bTriggerTotalScreenUpdate = FALSE;
      win.bManualDepthRange = FALSE;
      if (win.ScreenHistory.pBmp) G_BMP_vSet(win.ScreenHistory.pBmp, w == 0 ? FULL_ECHO : ZOOM_ECHO);
    }
  }
  static void Range(U32 w, U32 upper, U32 lower, U32 upperSample, U32 lowerSample)
  {
    SONAR_WINDOW& win = SonarViewInfo.Window[w];
    win.u32UpperDigits = upper;
    win.u32LowerDigits = lower;
    win.u32UpperSample = upperSample;
    win.u32LowerSample = lowerSample;
  }
  static void Draw(Canvas& c, LAYER_ID view, WINDOW_LOCATION r = {0, 479, 799, 0})
  {
    WINDOW_SPECIFICATION spec = {view, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, r, TRUE, 0};
    T_N_HISTORY_vDrawZoomSonar(c.bmp, &spec);
  }
};

TEST_F(ZoomView, PanesAndFrameWithoutStrips)
{
  ASSERT_NE(SonarViewInfo.Window[1].ScreenHistory.pBmp, nullptr);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
  const S32 left = 800 - (S32)UNZOOMED;  // full-range pane from 650
  EXPECT_EQ(c.at(300, 240), ZOOM_ECHO);
  EXPECT_EQ(c.at(left + 50, 40), FULL_ECHO);
  // Frame: from 15 to 30 ft of 60 the band is rows 240..359; its outer outline is white.
  EXPECT_EQ(c.at(left - 1 + 60, 240), colorSonar(35));
  EXPECT_EQ(c.at(left - 1 + 60, 241), colorSonar(32));
  EXPECT_EQ(c.at(left - 1 + 60, 243), colorSonar(35));
  EXPECT_EQ(c.at(left - 1 + 60, 239), FULL_ECHO);
  EXPECT_EQ(c.at(left - 1 + (S32)UNZOOMED, 300), colorSonar(35));  // width unzoomed + 1
  EXPECT_EQ(c.at(800 - 10, 100), FULL_ECHO);                        // no strip
  EXPECT_EQ(c.at(795 - (S32)UNZOOMED, 100), ZOOM_ECHO);             // the zoom pane runs on to the scale
}

TEST_F(ZoomView, FrameClippedAtTheBottomOrLeftOut)
{
  struct Case {
    U32 upper, lower;
    bool frame;
  } cases[] = {{40, 70, true}, {60, 80, false}};
  for (const Case& k : cases) {
    Range(1, k.upper, k.lower, k.upper * 10, k.lower * 10);
    Canvas c(800, 480, UNTOUCHED);
    Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
    const S32 x = 799 - (S32)UNZOOMED + 60;
    EXPECT_EQ(c.at(x, 0) == colorSonar(35), k.frame) << k.upper;
    EXPECT_EQ(c.at(x, 1), k.frame ? colorSonar(32) : FULL_ECHO) << k.upper;
  }
}

TEST_F(ZoomView, ColourStripsAndDivider)
{
  T_N_HISTORY_tTask.fZoomViewRtsWidthMultiplier = 1.0f;
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
  const S32 sonarWidth = (S32)UNZOOMED + 66 - 3;
  EXPECT_EQ(c.at(797 - sonarWidth, 100), colorSonar(35));
  EXPECT_EQ(c.at(798 - sonarWidth, 100), colorSonar(32));
  EXPECT_EQ(c.at(799 - sonarWidth, 100), colorSonar(35));
  const COLOR strip = c.at(800 - 66 + 10, 100);  // newest ping strip of the full range
  EXPECT_NE(strip, FULL_ECHO);
  EXPECT_EQ(c.at(798 - 66 - sonarWidth + 10, 100), strip);  // and of the band, same empty ping
}

TEST_F(ZoomView, DegenerateRangeDrawsNothing)
{
  Range(0, 20, 20, 0, 600);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
  EXPECT_EQ(CursorWindow.s32ClipRight, 800);
  SonarViewInfo.bFloorholdZoom = TRUE;
  Range(0, 0, 60, 0, 600);
  Range(1, 10, 5, 0, 50);  // a bottom-following band with nothing above the bottom
  Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
}

TEST_F(ZoomView, FloorholdMarkersAroundTheBand)
{
  SonarViewInfo.bFloorholdZoom = TRUE;
  FULL_SCREEN_TSU* store = s_sBeamInfo[1].pTSUStore;
  ASSERT_NE(store, nullptr);
  store->u32NextFreeColumn = 5;
  struct Case {
    U32 bottom;
    bool zero;
  } cases[] = {{300, true}, {595, false}};  // bottom 4 rows above the lower edge
  for (const Case& k : cases) {
    store->aTsuStore[4].u32SmoothedDepthInSamples = k.bottom;
    Range(1, 10, 5, 100, 50);  // 100 samples above the bottom, 50 below
    Canvas c(800, 480, UNTOUCHED);
    Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
    const S32 yBottom = (600 - (S32)k.bottom) * 480 / 600, yHigh = yBottom + 80;
    EXPECT_EQ(c.at(786 + 5, yHigh), colorSonar(35)) << k.bottom;  // upper marker
    EXPECT_EQ(c.at(786 + 5, yHigh + 1), colorSonar(131)) << k.bottom;
    EXPECT_EQ(c.at(796, yHigh - 5), colorSonar(131)) << k.bottom;  // the bar between
    if (k.zero) {  // near the lower edge the "0" box would sit on the full range's own scale
      int boxPixels = 0;
      for (S32 x = 760; x < 786; x++) boxPixels += c.at(x, yBottom) != FULL_ECHO;
      EXPECT_GT(boxPixels, 5);
    }
  }
}

TEST_F(ZoomView, BesideTheFlasherOnlyTheZoomPane)
{
  LayOut(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY);
  Range(0, 0, 60, 0, 600);
  Range(1, 15, 30, 150, 300);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, {496, 479, 799, 0});
  EXPECT_EQ(c.count(FULL_ECHO), 0);
  EXPECT_EQ(c.at(700, 240), ZOOM_ECHO);
}

TEST_F(ZoomView, ZoomViewPicture)
{
  T_N_HISTORY_tTask.fZoomViewRtsWidthMultiplier = 1.0f;
  SonarViewInfo.u32DepthLines = 3;
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "zoom_view_2x"));
}

}  // namespace
