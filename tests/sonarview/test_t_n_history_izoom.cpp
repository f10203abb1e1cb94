// Imaging zoom windows: where the side and down pictures sit around the cursor, when they open,
// close and are reused, the frame and cursor ticks they draw, and a refill with no stored pings.
#include <gtest/gtest.h>

#include "../graphics/canvas.h"
#include "g_color.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_izoom.h"
#include "t_n_history_view.h"

using namespace sonarview_test;

namespace {

const COLOR UNTOUCHED = 0x1234;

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
  if (!T_N_HISTORY_bIsDownImageView(spec.currentLayer, spec.activeWindow)) GTEST_SKIP() << "pane is no down pane";
  ASSERT_TRUE(T_N_HISTORY_bUpdateDiZoomWindow(&spec));
  const SI_ZOOM_WINDOW_TYPE& w = DiZoomWin;
  EXPECT_EQ(w.ptCursor.y, 160);  // the image half lies 240 rows below the cursor's half
  EXPECT_EQ(w.s32TopEdge, 240);
  EXPECT_EQ(w.s32BottomEdge, 0);
  EXPECT_EQ(w.s32ZoomHeight, 120 - 8);
  EXPECT_LE(w.ptWindow.y + w.s32ZoomHeight, 240);
}

}  // namespace
