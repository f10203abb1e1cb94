// The GoTo key and its actions: what refuses it, the menu that fits what lies under the cursor
// (common, route, several routes, Trailix, contour) and the GoTo to the cursor position.
#include "cursor_fixture.h"

#include "t_nav_mob.h"
#include "t_nav_views.h"
#include "u_chart_generic.h"

using namespace nav_test;

namespace {

class NavGoTo : public CursorTest {
 protected:
  // A press with no GoTo menu left open (the menu task clears it when menus close).
  static void GoTo()
  {
    T_NAV_vClearGoToMenu();
    Key(KEY_BIT_GOTO, KEY_DOWN);
  }
};

TEST_F(NavGoTo, ManOverboardAndNoFixRefuseIt)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vCreateMOBWaypoint();
  L_MUTEX_Unlock(RES_NAV_DATA);
  ASSERT_TRUE(T_NAV_bIsMOBInProgress());
  Clicked(SEMA_KEYCLICK_GOOD);
  std::string log = Logged([] { GoTo(); });
  EXPECT_TRUE(Has(log, "Note: MOB navigation is in progress"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Find(Ui(), CMD_ID_REGISTER_FLOATING_MENU, "Go To"), nullptr);
  T_NAV_vCancelMOB();
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  log = Logged([] { GoTo(); });
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(NavGoTo, WithTheCursorOffTheCommonMenuHasNoGoToPosition)
{
  GoTo();
  const auto ui = Ui();
  ASSERT_NE(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Go To"), nullptr);
  EXPECT_EQ(FloatingItems(ui, "Go To"), (std::vector<std::string>{"Nav Data"}));
  EXPECT_NE(Find(ui, CMD_ID_ACTIVATE_FLOATING_MENU, "Go To"), nullptr);
  EXPECT_TRUE(T_NAV_GOTO_bMenuOpen());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  T_NAV_vClearGoToMenu();
  EXPECT_FALSE(T_NAV_GOTO_bMenuOpen());
}

TEST_F(NavGoTo, TheCursorWaypointsRoutesChooseTheMenu)
{
  const U16 w = AddNamed(North(500), "W");
  const U16 a = AddNamed(North(900), "A");
  PlaceCursor(North(500));
  SetU32("ICWP", w);
  GoTo();
  auto ui = Ui();
  EXPECT_EQ(FloatingItems(ui, "Go To"), (std::vector<std::string>{"Nav Data", "GoTo Position"})) << "in no route";

  StoreRoute(3, "Lakeside", {a, w});
  GoTo();
  ui = Ui();
  const UiMail* one = Find(ui, CMD_ID_ACTIVATE_INFO_MENU, "GoTo Menu");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->altName, "Lakeside");
  EXPECT_EQ(one->entries, (std::vector<std::string>{"GoTo Position", "Forward from Point", "Reverse from Point",
                                                    "Travel Forward", "Travel Reverse", "Nav Data"}));
  StoreRoute(7, "Other", {w});
  StoreRoute(9, "Third", {w, a});
  GoTo();
  ui = Ui();
  const UiMail* several = Find(ui, CMD_ID_ACTIVATE_INFO_MENU, "GoTo Menu");
  ASSERT_NE(several, nullptr);
  EXPECT_EQ(several->altName, "");
  EXPECT_EQ(several->entries,
            (std::vector<std::string>{"GoTo Position", "Route", "Route", "Route", "Nav Data"}));
  for (U16 r : {3, 7, 9}) *T_NAV_pGetRoute(r) = ROUTE{};
}

TEST_F(NavGoTo, ATrailixWithTheAutopilotOffOnlyGivesTheNote)
{
  PlaceCursor(North(500));
  SetBool("IPUF", true);
  SetBool("IPNE", false);
  SetU32("ICIT", 4);
  const std::string log = Logged([] { GoTo(); });
  EXPECT_TRUE(Has(log, "Note: Corvio Navigation is off. Trailixs cannot be followed."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  const auto ui = Ui();
  EXPECT_EQ(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Go To"), nullptr);
  EXPECT_EQ(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Navigate Trailix"), nullptr);
}

TEST_F(NavGoTo, AFoundContourAddsFollowTheContour)
{
  PlaceCursor(North(500));
  SetBool("IPNE", true);
  SetU32("SCSL", 4);
  NAV_CURSOR_NBR_ANSWERS answers = {};
  answers.bContour = TRUE;
  T_NAV_CURSOR_NBR_vSetAnswers(&answers);
  GoTo();
  EXPECT_EQ(FloatingItems(Ui(), "Go To"),
            (std::vector<std::string>{"Follow the Contour", "Nav Data", "GoTo Position"}));
  answers.bContour = FALSE;
  T_NAV_CURSOR_NBR_vSetAnswers(&answers);
  GoTo();
  EXPECT_EQ(FloatingItems(Ui(), "Go To"), (std::vector<std::string>{"Nav Data", "GoTo Position"}));
}

TEST_F(NavGoTo, GoToAgainGoesToTheCursorAndAppendsToARunningNavigation)
{
  const U16 first = AddNamed(North(2000), "First");
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(first));
  ASSERT_NE(U32Item("INIP"), 0u);
  Clicked(SEMA_KEYCLICK_GOOD);
  PlaceCursor(North(700));
  GoTo();
  ASSERT_TRUE(T_NAV_GOTO_bMenuOpen());
  Clicked(SEMA_KEYCLICK_GOOD);
  Key(KEY_BIT_GOTO, KEY_DOWN);  // in the open menu
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const U32 temp = U32Item("ICWP");
  ASSERT_NE(temp, 0xFFFFu);
  const WAYPOINT* t = T_NAV_pGetWaypoint(temp);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->u8Status, (U8)NAV_STATUS_TEMPORARY);
  EXPECT_EQ(t->pt.y, North(700).y);
  L_MUTEX_LockWait(RES_NAV_DATA);
  const ROUTE route = g_NAV_CurrentRoute;
  L_MUTEX_Unlock(RES_NAV_DATA);
  ASSERT_GE(route.nCount, 3u);
  EXPECT_EQ(route.anWaypoint[route.nCount - 2], first);
  EXPECT_EQ(route.anWaypoint[route.nCount - 1], temp);
}

TEST_F(NavGoTo, GoToInTheOpenMenuWithoutACursorIsRefused)
{
  GoTo();
  Clicked(SEMA_KEYCLICK_GOOD);
  Key(KEY_BIT_GOTO, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(NavGoTo, TheAutopilotRefusesATargetBeyondItsReach)
{
  SetBool("IPNE", true);
  const U16 w = AddNamed(North(900), "Far");
  NAV_CURSOR_NBR_ANSWERS answers = {};
  answers.bCorvioFar = TRUE;
  T_NAV_CURSOR_NBR_vSetAnswers(&answers);
  T_NAV_CALLS_vClear();
  std::string log = Logged([&] { T_NAV_vHandleGoTo_Waypoint(w); });
  EXPECT_TRUE(Has(log, "Note: Selected location is too far for Corvio navigation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_CORVIO_vGotoWaypoint"), 0u);
  T_NAV_CURSOR_NBR_vSetAnswers(nullptr);
  T_NAV_vHandleGoTo_Waypoint(w);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_CORVIO_vGotoWaypoint"), 1u);
}

TEST_F(NavGoTo, AFullStoreRefusesTheCursorPosition)
{
  while (AddWaypoint(North(1000)) != NAV_NO_WAYPOINT) {
  }
  PlaceCursor(North(300));
  const std::string log = Logged([] { T_NAV_vHandleGoTo_Waypoint(0xFFFF); });
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(U32Item("INIP"), 0u);
}

}  // namespace

namespace {

ST_POINT_TYPE_INDEX Point(U32 type, U32 index, U32 routeStartEnd = 0)
{
  ST_POINT_TYPE_INDEX p = {};
  p.nType = type;
  p.nIndex = index;
  p.nRouteStartEnd = routeStartEnd;
  return p;
}

TEST_F(NavGoTo, APickedPointIsNavigatedWithOrWithoutTheAutopilot)
{
  const U16 a = AddNamed(North(900), "A");
  const U16 b = AddNamed(North(1800), "B");
  StoreRoute(4, "Home", {a, b});
  T_NAV_CALLS_vClear();
  const ST_POINT_TYPE_INDEX trailix = Point(TWR_POINT_TYPE_TRAILIX, 1);
  T_NAV_vGoToPoint(&trailix);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no Trailix without the autopilot";
  const ST_POINT_TYPE_INDEX wp = Point(TWR_POINT_TYPE_WPT, b);
  T_NAV_vGoToPoint(&wp);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(U32Item("IDWP"), (U32)b);
  SetBool("IPNE", true);
  const ST_POINT_TYPE_INDEX route = Point(TWR_POINT_TYPE_ROUTE, 4, 2);
  T_NAV_vGoToPoint(&route);
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_CORVIO_vFollowRoute"), 1u);
  T_NAV_vGoToPoint(&trailix);
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_CORVIO_vFollowTrailix"), 1u);
  const ST_POINT_TYPE_INDEX bad = Point(7, 0);
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_vGoToPoint(&bad);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  *T_NAV_pGetRoute(4) = ROUTE{};
}

}  // namespace
