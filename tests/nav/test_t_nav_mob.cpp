// Man overboard: the long GoTo press, the MOB waypoint and its name, the MOB navigation, what
// refuses it, the elapsed time, and cancel.
#include <stdlib.h>
#include <time.h>

#include "route_fixture.h"
#include "t_info_seam.h"
#include "t_nav_items.h"
#include "t_nav_mob.h"
#include "u_wstring.h"

using namespace nav_test;

namespace {

class NavMOB : public RouteTest {
 protected:
  void SetUp() override
  {
    RouteTest::SetUp();
    SetS32("SLTZ", -300);
    SetBool("SDST", false);
    SetFloat("IDEP", 12.345f);
  }
  // The long press as the task's loop takes it.
  static std::string Press()
  {
    return Logged([] { T_NAV_vHandleSemaphore(SEMA_KEYBOARD_LONG_GOTO); });
  }
};

TEST_F(NavMOB, ALongPressStoresTheWaypointAndNavigatesToIt)
{
  SetU32("CCST", STATE_SIMULATION);
  g_NAV_eCurrentState.store(STATE_SIMULATION);
  const std::string log = Press();
  ASSERT_TRUE(T_NAV_bIsMOBInProgress());
  const U16 mob = T_NAV_u16GetMOBWaypoint();
  const WAYPOINT* w = T_NAV_pGetWaypoint(mob);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->u8Status, 3u);
  EXPECT_EQ(w->u8Icon, 30u);
  EXPECT_EQ(Name(mob), "MOB07271530");
  EXPECT_EQ(w->u16Depth, 1235u);
  EXPECT_EQ(w->pt.x, kBoat.x);
  EXPECT_EQ(w->pt.y, kBoat.y);
  double lat = 0, lon = 0;
  MMToDegrees(kBoat, &lat, &lon);
  EXPECT_NEAR(Float("MOBX"), lat, 1e-4);
  EXPECT_NEAR(Float("MOBY"), lon, 1e-4);
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(U32Item("IOWP"), mob);
  EXPECT_EQ(U32Item("IDWP"), mob);
  EXPECT_EQ(U32Item("ITWP"), mob) << "target rings";
  EXPECT_EQ(Float("TRLX"), 0.0f);
  EXPECT_EQ(U32Item("CDPL"), (U32)FALSE);
  EXPECT_EQ(U32Item("CVEW"), (U32)CHART_VIEW_PRIORITY);
  EXPECT_TRUE(Has(log, "Note: MOB navigation started"));
  EXPECT_EQ(Count(Menu(), CMD_ID_REGISTER_MENU_ITEM, "Cancel MOB Navigation"), 1);
  EXPECT_TRUE(T_INFO_SEAM_bIsMOBInProgress()) << "the info layer sees it through its seam";
}

TEST_F(NavMOB, TheNameIsTheUnitsLocalTimeInEveryHostZone)
{
  const char* saved = getenv("TZ");
  const std::string keep = saved ? saved : "";
  for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Adak", "Asia/Kathmandu"}) {
    setenv("TZ", zone, 1);
    tzset();
    char name[12];
    T_NAV_MOB_vName(1753648200, name);
    EXPECT_EQ(std::string(name, strnlen(name, 12)), "MOB07271530") << zone;
    SetBool("SDST", true);
    T_NAV_MOB_vName(1753648200, name);
    EXPECT_EQ(std::string(name, strnlen(name, 12)), "MOB07271630") << zone;
    SetBool("SDST", false);
  }
  saved ? setenv("TZ", keep.c_str(), 1) : unsetenv("TZ");
  tzset();
  char name[12];
  T_NAV_MOB_vName(0, name);
  EXPECT_EQ(std::string(name, strnlen(name, 12)), "MOB") << "without a valid clock";
  // A 16-bit language: the wide stem and the minute only, terminated in the field.
  SetU32("SLNG", FIRST_UNICODE_LANGUAGE);
  U_WSTRING_vUpdateCurrentLanguage();
  T_NAV_MOB_vName(1753648200, name);
  const char wide[12] = {0, 'M', 0, 'O', 0, 'B', 0, '3', 0, '0', 0, 0};
  EXPECT_EQ(std::string(name, 12), std::string(wide, 12));
  SetU32("SLNG", 0);
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(NavMOB, ASecondLongPressChangesNothing)
{
  Press();
  const U16 first = T_NAV_u16GetMOBWaypoint();
  Press();
  EXPECT_EQ(T_NAV_u16GetMOBWaypoint(), first);
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(kBoat, TRUE), first);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1) << "no second MOB waypoint";
}

TEST_F(NavMOB, NoPositionRefusesAStalePositionIsUsed)
{
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  std::string log = Press();
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0) << "no waypoint stored";
  // The fix was lost: the last position has gone stale.
  H_DATABASE_vSetClockForTest(+[]() -> time_t { return 1000; });
  SetS32("ILAT", kBoat.y, 3);
  SetS32("ILON", kBoat.x, 3);
  H_DATABASE_vSetClockForTest(+[]() -> time_t { return 1010; });
  POINT fix = {};
  EXPECT_FALSE(T_NAV_ITEM_bBoatPosition(&fix));
  Press();
  H_DATABASE_vSetClockForTest(nullptr);
  EXPECT_TRUE(T_NAV_bIsMOBInProgress());
}

TEST_F(NavMOB, AFullStoreShowsTheErrorAndStartsNoMOB)
{
  while (AddWaypoint(North(1000)) != NAV_NO_WAYPOINT) {
  }
  // The store keeps a reserve for man-overboard records past the ordinary waypoints.
  Press();
  ASSERT_TRUE(T_NAV_bIsMOBInProgress()) << "a MOB still fits once ordinary waypoints are refused";
  T_NAV_vCancelMOB();
  Clicked(SEMA_KEYCLICK_GOOD);
  WAYPOINT mob = {};
  mob.u8Status = NAV_STATUS_MOB;
  mob.pt = North(2000);
  while (T_NAV_nAddWaypoint(&mob, FALSE) != NAV_NO_WAYPOINT) {
  }
  Menu();
  const std::string log = Press();
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_EQ(Count(Menu(), CMD_ID_REGISTER_MENU_ITEM, "Cancel MOB Navigation"), 0);
}

TEST_F(NavMOB, InIceModeTheIceChartIsShown)
{
  g_NAV_bInIceMode.store(true);
  Press();
  EXPECT_EQ(U32Item("CVEW"), (U32)CHART_ICE_VIEW_PRIORITY);
}

TEST_F(NavMOB, PlaybackStoresTheWaypointWithoutNavigating)
{
  SetU32("CCST", STATE_PLAYBACK);
  Press();
  EXPECT_TRUE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(U32Item("INIP"), 0u);
}

TEST_F(NavMOB, CancelEndsTheNavigationAndKeepsTheWaypoint)
{
  Press();
  const U16 mob = T_NAV_u16GetMOBWaypoint();
  Menu();
  T_NAV_vCancelMOB();
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_TRUE(Stored(mob));
  EXPECT_EQ(U32Item("ITWP"), (U32)NAV_NO_WAYPOINT);
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const auto mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Cancel MOB Navigation"), 1);
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Remove Target"), 23);
}

TEST_F(NavMOB, CancelTakesAwayEveryItemTheMOBRegistered)
{
  SetU32("CCST", STATE_SIMULATION);
  g_NAV_eCurrentState.store(STATE_SIMULATION);
  Press();
  T_NAV_vCancelMOB();
  const auto mail = Menu();
  EXPECT_GE(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Remove Target"), 1);
  EXPECT_EQ(RemovalsMissingTheirItem(mail), std::vector<std::string>{});
}

TEST_F(NavMOB, NoArrivalDuringMOBAndTheElapsedTimeRunsOut)
{
  Press();
  SetFloat("IHDG", 0.0f);
  SetFloat("ISOG", 2.0f);
  SetFloat("SNAO", 10.0f);
  SetFloat("SNAA", 20.0f);
  SetBool("SNCM", false);
  SetU32("TALR", M_ALARM);
  AlarmMail(CMD_ID_SET_ALARM);
  for (int i = 0; i < 8; i++) T_NAV_vPeriodicUpdate();
  for (S32 priority : AlarmMail(CMD_ID_SET_ALARM))
    EXPECT_TRUE(priority != 29 && priority != 30) << "no arrival while the boat sits on the MOB waypoint";
  H_DATABASE_vDeleteEntry(Id("TALR"));
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(U32Item("MOBT"), 0u);
  SetU32("IDTM", 1753648200 + 100 * 3600);
  T_NAV_vPeriodicUpdate();
  EXPECT_EQ(U32Item("MOBT"), 0xFFFFFFFFu);
}

TEST_F(NavMOB, InitiatingAtAnOlderWaypointCountsFromWhenItWasMade)
{
  const U16 w = AddNamed(North(100), "OLD");
  T_NAV_pGetWaypoint(w)->u32DateTime = 1753640000;
  T_NAV_vInitiateMOB(w);
  EXPECT_EQ(T_NAV_u16GetMOBWaypoint(), w);
  EXPECT_EQ(g_NAV_u32TimeOWT.load(), 1753640000u);
  EXPECT_EQ(U32Item("IDWP"), w);
  T_NAV_vStopMOB();
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
}

}  // namespace
