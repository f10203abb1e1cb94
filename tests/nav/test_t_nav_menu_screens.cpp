// Reviewed screenshots of the navigation task's chart menus as the menu task shows them: the hot
// menu of a chart pane whose cursor waypoint lies on a stored route (the route slot's row with
// the route's name, its action list open), and the "QZ Chart" tab with a vector chart card. The
// menu and view tasks run; the navigation code registers its items by mail as it does on the unit.
#include <gtest/gtest.h>

#include <string.h>

#include "golden.h"
#include "menu_screen_fixture.h"
#include "t_chart_load.h"
#include "t_nav_chart_source.h"
#include "t_nav_hotmenus.h"
#include "t_nav_twr.h"

using namespace menu_screen;

namespace {

const LAYER_ID kView = CHART_VIEW_PRIORITY;

// The menu and view tasks run for the suite alone: later suites of the process read their mail.
class NavMenuScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    StartMenusOver({kView, DEVELOPMENT_VIEW_PRIORITY});
    U_MENU_bRegisterTab(QZ_Chart, QZ_CARTOGRAPHY_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterSwiftelMenu(kView, SPLIT_FULL_WINDOW);
    Sync();
  }
  static void TearDownTestSuite() { StopMenus(); }
  void SetUp() override
  {
    U_MENU_vClearMenus();
    Sync();
  }
};

}  // namespace

TEST_F(NavMenuScreens, RouteSlotHotMenu)
{
  H_DATABASE_vDeleteEntry(FCC("CCRT"));
  ROUTE* route = T_NAV_pGetRoute(3);
  *route = ROUTE{};
  strncpy(route->sName, "Lake Loop", sizeof route->sName);
  route->nCount = 2;
  T_NAV_vRegister_Routes_Under_Cursor_Menu(kView, SPLIT_FULL_WINDOW, 0, 3);
  Sync();
  SetU(FCC("CVEW"), kView);
  Key(KEY_BIT_MENU, KEY_DOWN);
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  Tap(CURSOR_EAST);
  Page page(Frame());
  *route = ROUTE{};
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "menu_route_slot"));
}

TEST_F(NavMenuScreens, QZChartTabWithAVectorCard)
{
  SetU(FCC("SCSL"), 0);
  SetU(FCC("SCCS"), 0);
  T_CHART_LOAD_vSetCardsForTest(1, -1, -1, -1);
  T_NAV_vSetupQZChartMenus();
  Sync();
  OpenMainMenu(kView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  GoToTab(QZ_Chart, CURSOR_EAST);
  Tap(CURSOR_SOUTH);
  Page page(Frame());
  T_CHART_LOAD_vSetCardsForTest(-1, -1, -1, -1);
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "menu_qz_chart_vector"));
}
