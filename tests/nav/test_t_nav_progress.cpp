// Route progress: arrival, the end of a route with its save prompt and the save itself, skip,
// the cross-track reset and cancel.
#include <functional>

#include "route_fixture.h"
#include "t_nav_progress.h"

using namespace nav_test;

namespace {

// The route code takes a plain function pointer as its completion callback, so the calls are
// counted in a global. SetUp zeroes it, or one test's count would carry into the next.
int g_completions = 0;
void Complete(void) { g_completions++; }

// Fixture with A, B and C in a row north of the boat. A and B are added with status 2, temporary,
// and C with the default, so the end of a navigation deletes the first two and leaves C stored.
class NavProgress : public RouteTest {
 protected:
  void SetUp() override
  {
    RouteTest::SetUp();
    g_completions = 0;
    a = AddNamed(North(100), "A", 2);
    b = AddNamed(North(200), "B", 2);
    c = AddNamed(North(300), "C");
  }
  // A route from the boat through the given points.
  void Navigate(std::vector<U16> points)
  {
    // The first point starts the navigation from the boat, so the boat's start is index 0 and {a,
    // b, c} gives A index 1. A failed ASSERT_TRUE leaves only this helper; the calling test runs
    // on.
    for (U16 p : points) ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(p));
    // Called for its side effect: it takes the menu mail of the start, so a later Menu() shows
    // only what the tested step sent.
    Menu();
  }
  U16 a = 0, b = 0, c = 0;
};

TEST_F(NavProgress, ArrivalAdvancesTheLegAndClearsTheZoomOverride)
{
  Navigate({a, b, c});
  SetBool("IARO", true);
  // Ten short of A, so that the position stored on arrival can be told from A's own. The leg's
  // origin is then A by number (IOWP) but the boat's place by position (g_NAV_ptOWT).
  SetPosition(North(90));
  SetU32("IDTM", 1753648260);
  T_NAV_vOnArrival(Complete);
  EXPECT_EQ(U32Item("INIP"), 2u);
  EXPECT_EQ(U32Item("IOWP"), a);
  EXPECT_EQ(U32Item("IDWP"), b);
  EXPECT_EQ(U32Item("IARO"), (U32)FALSE);
  EXPECT_EQ(g_NAV_ptOWT.y, North(90).y);
  EXPECT_EQ(g_NAV_u32TimeOWT.load(), 1753648260u);
  EXPECT_EQ(g_completions, 1);
  EXPECT_EQ(g_NAV_Route.nRoutePointTarget, 2);
}

TEST_F(NavProgress, ASingleGoToEndsWithoutAPromptAndTheCallbackRunsOnce)
{
  Navigate({c});
  // Read before the arrival, because the end of the navigation empties the route.
  const U16 start = g_NAV_CurrentRoute.anWaypoint[0];
  T_NAV_vOnArrival(Complete);
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 0u);
  EXPECT_EQ(g_NAV_CurrentRoute.bRtNotShared, 1u);
  EXPECT_FALSE(Stored(start)) << "the temporary origin is deleted";
  EXPECT_TRUE(Stored(c));
  EXPECT_EQ(g_completions, 1);
  // The first end uses the callback up, so a second end finds none to run.
  T_NAV_vEndNavigationNow();
  EXPECT_EQ(g_completions, 1) << "a later end does not repeat the callback";
}

TEST_F(NavProgress, TheLastArrivalOfALongerRouteAsksAndYesSavesIt)
{
  Navigate({a, b});
  const U16 start = g_NAV_CurrentRoute.anWaypoint[0];
  T_NAV_vOnArrival(Complete);
  // B is the last of START, A, B, so this arrival neither moves the target nor runs the callback.
  // The callback runs when the save ends the navigation, taking the count from 1 to 2.
  T_NAV_vOnArrival(Complete);
  EXPECT_EQ(U32Item("INIP"), 2u) << "navigation goes on while the prompt waits";
  EXPECT_EQ(g_completions, 1);
  T_NAV_CALLS_vClear();
  const std::string log = Logged([] { T_NAV_vSaveRouteAndEndNavigation(); });
  EXPECT_TRUE(Has(log, "Note: Route RT001 Saved"));
  const ROUTE* saved = T_NAV_pGetRoute(0);
  // Three points in the current route give two in the saved one: START is left out, so stored
  // index 0 is current index 1.
  ASSERT_EQ(saved->nCount, 2u);
  EXPECT_EQ(std::string(saved->sName), "RT001");
  EXPECT_EQ(saved->anWaypoint[0], a);
  EXPECT_EQ(saved->anWaypoint[1], b);
  EXPECT_EQ(T_NAV_pGetWaypoint(a)->u8Status, 1u) << "made permanent";
  EXPECT_EQ(T_NAV_pGetWaypoint(b)->u8Status, 1u);
  EXPECT_FALSE(Stored(start)) << "the origin is not saved";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(0x8800 | 0)) << "filed in the default group";
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_EQ(g_completions, 2);
}

TEST_F(NavProgress, NoDeletesTheTemporaryPointsAndPointOfSaleDoesNotAsk)
{
  Navigate({a, b});
  T_NAV_vOnArrival(nullptr);
  T_NAV_vOnArrival(nullptr);
  ASSERT_EQ(U32Item("INIP"), 2u);
  // The "no" answer: the navigation ends, nothing is stored, and the temporary A and B go.
  T_NAV_vEndNavigationOnly();
  EXPECT_FALSE(Stored(a));
  EXPECT_FALSE(Stored(b));
  EXPECT_EQ(T_NAV_pGetRoute(0)->nCount, 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));

  SetU32("CCST", STATE_POINT_OF_SALE);
  // A and B were deleted above, so this route needs other points. It is as long as the first one,
  // which leaves the point-of-sale state as the reason for ending without a prompt.
  Navigate({c, AddNamed(North(400), "D")});
  T_NAV_vOnArrival(nullptr);
  T_NAV_vOnArrival(nullptr);
  EXPECT_EQ(U32Item("INIP"), 0u) << "ended at once";
}

TEST_F(NavProgress, WithTheAutopilotActiveNothingEnds)
{
  Navigate({c});
  SetBool("IPNO", true);
  // Arrival at the only target would normally end the navigation; with IPNO set the target stays
  // at 1 and the callback is not run.
  T_NAV_vOnArrival(Complete);
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(g_completions, 0);
}

TEST_F(NavProgress, SkipDeletesATemporaryTargetAndAtTheLastPointEnds)
{
  Navigate({a, c});
  T_NAV_vSkipNextWaypoint();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(Stored(a));
  EXPECT_EQ(Points(), (std::vector<std::string>{"START", "C"}));
  // Still 1 though the target changed: A has left the list and C has moved down into its index.
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(U32Item("IDWP"), c);
  EXPECT_EQ(g_NAV_Route.aptRoutePoint[1].y, kBoat.y) << "the leg restarts where the skip happened";
  // C is now the last point, so skipping it ends the navigation.
  T_NAV_vSkipNextWaypoint();
  EXPECT_EQ(U32Item("INIP"), 0u);
  T_NAV_vSkipNextWaypoint();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "nothing to skip";
}

TEST_F(NavProgress, ResetXTEInsertsTheBoatBeforeTheTarget)
{
  Navigate({c});
  SetPosition(North(50));
  T_NAV_vResetXTE();
  // Only the drawn points grow, from START, C to START, boat, C, with their target going from 1 to
  // 2. The waypoint list is unchanged, so INIP stays 1.
  EXPECT_EQ(g_NAV_Route.nRoutePointUsed, 3);
  EXPECT_EQ(g_NAV_Route.aptRoutePoint[1].y, North(50).y);
  EXPECT_EQ(g_NAV_Route.nRoutePointTarget, 2);
  EXPECT_EQ(g_NAV_Route.aptRoutePoint[2].y, North(300).y);
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_TRUE(g_NAV_bRecalculate);
}

TEST_F(NavProgress, CancelEndsAndTakesTheMenusBack)
{
  Navigate({c});
  T_NAV_vCancelNavigation();
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const auto mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Cancel Navigation"), 1);
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Skip Next Waypoint"), 23);
  // The track item comes back only while track recording is enabled, hence the two expected
  // counts.
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Save Current Track"), g_NAV_bTrackEnable.load() ? 23 : 0);
}

// The items a navigation registers are taken away by the same tables when it ends, however it ends.
TEST_F(NavProgress, TheEndOfANavigationRemovesTheItemsItRegistered)
{
  const struct {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"arrival", [] { T_NAV_vOnArrival(Complete); }},
      {"cancel", [] { T_NAV_vCancelNavigation(); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.how);
    // Started directly and not through Navigate(), which would take the registration mail that the
    // removals are matched against below.
    ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(c));
    k.end();
    EXPECT_EQ(U32Item("INIP"), 0u);
    const auto mail = Menu();
    EXPECT_GE(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Cancel Navigation"), 1);
    EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Cancel Navigation"), 1);
    EXPECT_EQ(RemovalsMissingTheirItem(mail), std::vector<std::string>{});
  }
}

TEST_F(NavProgress, FullRouteStoreKeepsNavigating)
{
  for (U16 i = 0; i < NAV_MAX_ROUTES; i++) StoreRoute(i, "X", {c});
  Navigate({a, b});
  const std::string log = Logged([] { T_NAV_vSaveCurrentRoute(); });
  EXPECT_TRUE(Has(log, "Error: No more routes can be saved. Out of route memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 3u);
}

TEST_F(NavProgress, AReplacedRouteGoesOnlyOnceTheNewOneIsStored)
{
  StoreRoute(3, "OLD", {c});
  Navigate({a, b});
  // Fills the slots around number 3, so the new route has no free slot and could only go in by
  // overwriting OLD.
  for (U16 i = 0; i < NAV_MAX_ROUTES; i++)
    if (i != 3) StoreRoute(i, "X", {c});
  g_NAV_Route.u16UnifiedRouteSave = 3;
  T_NAV_vSaveCurrentRoute();
  EXPECT_EQ(T_NAV_pGetRoute(3)->nCount, 1u) << "the store was full: the old route stays";
  // A count of 0 marks a slot as free. With room in slot 10 the new route goes there, and only
  // then is slot 3 emptied.
  T_NAV_pGetRoute(10)->nCount = 0;
  g_NAV_Route.u16UnifiedRouteSave = 3;
  T_NAV_vSaveCurrentRoute();
  EXPECT_EQ(T_NAV_pGetRoute(3)->nCount, 0u);
  EXPECT_EQ(T_NAV_pGetRoute(10)->nCount, 2u);
}

}  // namespace
