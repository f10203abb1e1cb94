// Reviewed screenshots of the navigation task's pattern menus with their pictures, as the menu
// task shows them: the circle pattern's menu (the radius slider's picture; its two ways round are
// registered with their pictures not shown always, so the rows show titles) and the
// follow-the-contour menu (its two actions' pictures beside the titles, the highlighted row
// showing its highlighted twin). The navigation code registers the menus by mail as it does on
// the unit; a unit offers them from the autopilot's Go To entries, which need an autopilot on
// the network.
#include <gtest/gtest.h>

#include "golden.h"
#include "menu_screen_fixture.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_targets.h"

using namespace menu_screen;

namespace {

const LAYER_ID kArtView = CHART_VIEW_PRIORITY;

// The menu and view tasks run for the suite alone: later suites of the process read their mail.
class NavArtMenus : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    StartMenusOver({kArtView, DEVELOPMENT_VIEW_PRIORITY});
    U_MENU_bRegisterSwiftelMenu(kArtView, SPLIT_FULL_WINDOW);
    Sync();
  }
  static void TearDownTestSuite() { StopMenus(); }
  void SetUp() override
  {
    U_MENU_vClearMenus();
    Sync();
    SetU(FCC("CVEW"), kArtView);
  }
};

}  // namespace

TEST_F(NavArtMenus, CirclePatternMenu)
{
  const POINT centre = {-9000000, 4100000};
  T_NAV_vHandleGoTo_ShowCircle(&centre);
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), FLOATING_MENU);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "menu_circle_pattern"));
  T_NAV_vClearContour();
  Sync();
}

TEST_F(NavArtMenus, FollowTheContourMenuEachActionHighlighted)
{
  // A live-map contour of ten points north and east of a point: both ways to follow it.
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
  DQShmFTCResult.s32FTCPointsA = DQShmFTCResult.s32FTCPointsB = 10;
  for (int i = 0; i < 10; i++) {
    DQShmFTCResult.dLatA[i] = 34.6 + 0.0002 * i, DQShmFTCResult.dLonA[i] = -80.8;
    DQShmFTCResult.dLatB[i] = 34.6, DQShmFTCResult.dLonB[i] = -80.8 + 0.0002 * i;
  }
  T_NAV_vHandleGoTo_ShowFollowContour();
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), FLOATING_MENU);
  Page start(Frame());
  EXPECT_TRUE(GOLDEN_Matches(start.c.bmp, "menu_follow_contour_start"));
  Tap(CURSOR_SOUTH);
  Page end(Frame());
  EXPECT_TRUE(GOLDEN_Matches(end.c.bmp, "menu_follow_contour_end"));
  T_NAV_vClearContour();
  Sync();
}
