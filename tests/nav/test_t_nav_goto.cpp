// The GoTo key and its actions: what refuses it, the menu that fits what lies under the cursor
// (common, route, several routes, Trailix, contour) and the GoTo to the cursor position.
#include "live_grid.h"
#include "livemap_grid.h"
#include "cursor_fixture.h"

#include "t_info_seam.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_gps_detect.h"
#include "t_nav_mob.h"
#include "t_nav_settings.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_trailix.h"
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
  EXPECT_EQ(Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Circle"), nullptr) << "no circle patterns without 'IP30'";
  // With circle patterns the route menu gets "Circle" (at the cursor or the vessel) and "Radius".
  SetBool("IP30", true);
  GoTo();
  ui = Ui();
  const UiMail* circle = Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Circle");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->entries, (std::vector<std::string>{"At Cursor", "At Vessel"}));
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Radius"), nullptr);
  SetBool("IP30", false);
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
  // the in-house base map drawn, whatever the map source setting says
  const U_CHART_GENERIC_CHART_SOURCE_MODE before = U_CHART_GENERIC_eGetChartSourceMode();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  SetU32("SCSL", 0);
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
  U_CHART_GENERIC_vSetChartSourceForTest(before);
}

void Notify(const char* key, U32 value)
{
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_NEW_DATA;
  m.FourCharId = Id(key);
  m.dbValue.u32Val = value;
  m.bValid = TRUE;
  T_NAV_vHandleNewData(&m);
}

// The live map is searched where its data or bottom layer is shown, with the trace mode that
// says which; what it finds names the follow entry. Contour lines on a lake card allow the search.
TEST_F(NavGoTo, TheLiveMapsContourIsOfferedByWhatItShows)
{
  PlaceCursor(North(500));
  POSITION at{};
  const POINT cursor = North(500);
  nv_MeterToDegr(&cursor, &at);
  SetBool("IPNE", true);
  SetU32("SCSL", 1);
  SetS32("CSL0", 4);
  SetBool("SCCL", true);
  struct Case {
    bool data, bottom, shading;
    U32 type;
    S32 found, mode;
    const char* entry;  // nullptr: no follow entry
    S32 lineType;
  };
  const Case cases[] = {
      {true, false, false, 1, 1, 1, "Follow the Contour", 2},
      {true, true, true, 1, 2, 3, "Follow Hardness", 3},
      {true, true, false, 2, 2, 4, "Follow Vegetation", 4},
      {false, true, false, 2, 2, 2, "Follow Vegetation", 4},
      {true, false, false, 1, 0, 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    T_NAV_CORVIO_NBR_vReset();
    T_NAV_CORVIO_FTC_vResetForTest();
    // the cursor's grid centred where the search looks: the cursor's cell on the contour found
    LiveMapReset();
    MapGenerator.dMapCenterLat = at.lat, MapGenerator.dMapCenterLong = at.lon;
    LiveMapContour(c.found == 1, c.found == 2);
    T_NAV_vSetShowDPLData(c.data ? TRUE : FALSE);
    Notify("SACT", 30);
    Notify("SABL", c.bottom);
    Notify("SACD", c.shading);
    SetU32("SABT", c.type);
    Notify("SAHL", 40);
    Notify("SAVL", 40);
    const std::string log = Logged([] { GoTo(); });
    const auto items = FloatingItems(Ui(), "Go To");
    // the searches of the trace mode, up to the first that finds: depth only, hardness only,
    // hardness then depth, depth then hardness
    const char* searches = c.mode == 1 ? "D" : c.mode == 2 ? "B" : c.mode == 3 ? (c.found == 2 ? "B" : "BD") : (c.found == 1 ? "D" : "DB");
    EXPECT_EQ(live_grid::TracerSearches(log), searches) << c.mode << c.found;
    EXPECT_EQ(!items.empty() && items[0] == (c.entry ? c.entry : ""), c.entry != nullptr) << c.mode << c.found;
    EXPECT_EQ(g_NAV_CurrentContourLineType, c.lineType) << c.mode << c.found;
    EXPECT_EQ(g_NAV_tFTCData.s32FtcType, c.found ? FTC_TYPE_LIVE_MAP : FTC_TYPE_NONE) << c.mode << c.found;
    EXPECT_EQ(DQShmFTCResult.s32FTCStatus, c.found ? DQ_FOLLOW_CONTOUR_QUERY_RESULT : 0) << c.mode << c.found;
    EXPECT_EQ(DQShmFTCResult.s32FTCPointsA > 0, c.found != 0) << c.mode << c.found;
  }
  // Neither the live map nor contour lines shown: nothing is searched.
  T_NAV_vSetShowDPLData(FALSE);
  Notify("SABL", 0);
  SetBool("SCCL", false);
  T_NAV_CALLS_vClear();
  const std::string log = Logged([] { GoTo(); });
  EXPECT_EQ(live_grid::TracerSearches(log), "");
  EXPECT_EQ(FloatingItems(Ui(), "Go To"), (std::vector<std::string>{"Nav Data", "GoTo Position"}));
  T_NAV_CORVIO_FTC_vResetForTest();
  LiveMapReset();
}

BOOLEAN SonarCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return TRUE; }
bool g_bSideImage = false;
BOOLEAN SideImageView(void) { return g_bSideImage ? TRUE : FALSE; }

// Under a sonar cursor the GoTo offers no waypoint, except a side-imaging cursor resting on the
// waypoint just marked: that waypoint's route menu as on a chart.
TEST_F(NavGoTo, ASideImagingCursorOnAMarkedWaypointOffersIt)
{
  const U16 w = AddNamed(North(500), "W");
  StoreRoute(2, "Shore", {w, AddNamed(North(800), "X")});
  NAV_SONAR_CALLS sonar = {};
  sonar.pfnIsMyCursorView = SonarCursorView;
  T_NAV_vRegisterSonarCalls(&sonar);
  T_INFO_SONAR_CALLS info = {};
  info.pfnInSideImageView = SideImageView;
  T_INFO_SEAM_vSetSonar(&info);
  SetView(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW);  // the view change turns the chart cursor off
  PlaceCursor(North(500));
  SetU32("ICWP", w);
  struct Case {
    bool sideImage, marked, routeMenu;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    g_bSideImage = c.sideImage;
    T_NAV_GOTO_vSetOnMarkedWaypoint(c.marked ? TRUE : FALSE);
    Ui();
    GoTo();
    const auto ui = Ui();
    EXPECT_EQ(Find(ui, CMD_ID_ACTIVATE_INFO_MENU, "GoTo Menu") != nullptr, c.routeMenu) << c.sideImage << c.marked;
    EXPECT_EQ(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Go To") != nullptr, !c.routeMenu) << c.sideImage << c.marked;
  }
  T_INFO_SEAM_vSetSonar(nullptr);
  T_NAV_vRegisterSonarCalls(nullptr);
  *T_NAV_pGetRoute(2) = ROUTE{};
}

// "GoTo Position" from the contour offer leaves it: both choices gone, the lake map's contour
// object released, and the cursor position navigated.
TEST_F(NavGoTo, GoToPositionLeavesTheContourOffer)
{
  T_NAV_CORVIO_NBR_vReset();
  PlaceCursor(North(600));
  FTC_CONTOUR* const contour = (FTC_CONTOUR*)0x3000;
  g_NAV_pContourAddr = contour;
  g_NAV_bInGoToContourMenu = g_NAV_bChartRefreshReqd = TRUE;
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = g_NAV_tFtcDPLContourSelect2.nTrackPoints = 4;
  T_NAV_vHandleGoTo_GoToCursorPosition();
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.nTrackPoints + g_NAV_tFtcDPLContourSelect2.nTrackPoints, 0);
  EXPECT_EQ(g_NAV_pContourAddr, nullptr);
  EXPECT_FALSE(g_NAV_bInGoToContourMenu);
  EXPECT_FALSE(g_NAV_bChartRefreshReqd);
  EXPECT_EQ(LakeMap().cleared, std::vector<FTC_CONTOUR*>{contour});
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_NE(U32Item("INIP"), 0u);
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
  const U16 far = AddNamed(North(900), "Far"), near = AddNamed(North(300), "Near");
  T_NAV_CALLS_vClear();
  std::string log = Logged([&] { T_NAV_vHandleGoTo_Waypoint(far); });
  EXPECT_TRUE(Has(log, "Note: Selected location is too far for Corvio navigation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 0u);
  T_NAV_vHandleGoTo_Waypoint(near);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 1u);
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

// "Navigate to Start"/"Navigate to End" of the Trailix menu hand the cursor's Trailix to the
// autopilot when it can reach it; no Trailix or one too far: the bad click (and the note).
TEST_F(NavGoTo, TheTrailixMenuHandsTheCursorTrailixToTheAutopilot)
{
  T_NAV_CALLS_vClear();
  SetU32("ICIT", 0xFFFF);
  T_NAV_vGoToCursorTrailix_NavToStart();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  TRAILIX* t = T_NAV_pGetTrailix(1);
  ASSERT_NE(t, nullptr);
  *t = TRAILIX{};
  t->tHeader.nCount = 2;
  t->aTrackPoints[0] = North(300), t->aTrackPoints[1] = North(400);
  SetU32("ICIT", 1);
  T_NAV_vGoToCursorTrailix_NavToEnd();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(CorvioCount("U_CORVIO_vFollowTrailix"), 1u);
  t->aTrackPoints[0] = North(900), t->aTrackPoints[1] = North(1000);  // its closest point 0.56 mile away
  const std::string log = Logged([] { T_NAV_vGoToCursorTrailix_NavToStart(); });
  EXPECT_TRUE(Has(log, "Selected location is too far for Corvio navigation")) << log;
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(CorvioCount("U_CORVIO_vFollowTrailix"), 1u);
  *t = TRAILIX{};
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
  EXPECT_EQ(CorvioCount("U_CORVIO_vFollowRoute"), 1u);
  TRAILIX* t = T_NAV_pGetTrailix(1);
  *t = TRAILIX{};
  t->tHeader.nCount = 2;
  t->aTrackPoints[0] = North(300), t->aTrackPoints[1] = North(400);
  T_NAV_vGoToPoint(&trailix);
  EXPECT_EQ(CorvioCount("U_CORVIO_vFollowTrailix"), 1u);
  *t = TRAILIX{};
  const ST_POINT_TYPE_INDEX bad = Point(7, 0);
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_vGoToPoint(&bad);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  *T_NAV_pGetRoute(4) = ROUTE{};
}

}  // namespace
