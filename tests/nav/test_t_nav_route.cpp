// The current route: how a navigation starts, how points join it, how stored routes load into
// it forwards, in reverse and from a middle point, reversals, and deleted waypoints.
#include "route_fixture.h"
#include "t_nav_network.h"
#include "t_nav_progress.h"

using namespace nav_test;

namespace {

using NavRoute = RouteTest;

TEST_F(NavRoute, StartCreatesATemporaryStartAndPublishesTheLeg)
{
  const U16 a = AddNamed(North(500), "ALPHA");
  SetBool("SARS", true);
  // Too deep for the 16-bit depth field of a waypoint, so the stored value has to stop at 65535
  // and not wrap round.
  SetFloat("IDEP", 700.0f);
  SetU32("CCST", STATE_SIMULATION);
  BOOLEAN started = FALSE;
  const std::string log = Logged([&] { started = T_NAV_bStartCurrentRouteWithWaypt(a); });
  ASSERT_TRUE(started);
  EXPECT_TRUE(Has(log, "Note: Navigation started toward waypoint ALPHA"));
  ASSERT_EQ(Points(), (std::vector<std::string>{"START", "ALPHA"}));
  const WAYPOINT* start = T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[0]);
  EXPECT_EQ(start->u8Status, 2u);
  EXPECT_EQ(start->u16Depth, 65535u) << "700 m is capped";
  EXPECT_EQ(start->pt.x, kBoat.x);
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(U32Item("IOWP"), g_NAV_CurrentRoute.anWaypoint[0]);
  EXPECT_EQ(U32Item("IDWP"), a);
  EXPECT_NEAR(Float("TRLX"), 0.0, 0.01) << "due north";
  EXPECT_EQ(U32Item("IARO"), (U32)FALSE);
  EXPECT_EQ(U32Item("IARA"), (U32)TRUE);
  EXPECT_EQ(U32Item("IAZR"), (U32)FALSE) << "'SARS' on";
  EXPECT_EQ(U32Item("CDPL"), (U32)FALSE);
  const auto mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Cancel Navigation"), 1);
}

TEST_F(NavRoute, StartFromAWaypointAtTheOriginUsesItAndTheAutopilotKeepsTheCancel)
{
  // HERE lies exactly at the boat, so the start takes it as the origin and creates no temporary
  // waypoint.
  const U16 here = AddNamed(kBoat, "HERE"), a = AddNamed(North(300), "ALPHA");
  SetBool("IPNE", true);
  SetFloat("IDEP", NAN);
  ASSERT_TRUE(T_NAV_bStartCurrentRouteWithWaypt(a));
  EXPECT_EQ(Points(), (std::vector<std::string>{"HERE", "ALPHA"}));
  EXPECT_EQ(g_NAV_CurrentRoute.anWaypoint[0], here);
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(kBoat, TRUE), here) << "no START was made";
  EXPECT_EQ(Count(Menu(), CMD_ID_REGISTER_MENU_ITEM, "Cancel Navigation"), 0) << "'IPNE' set";
}

TEST_F(NavRoute, StartRefusesWithoutFixAndWithAFullStore)
{
  const U16 a = AddNamed(North(300), "ALPHA");
  SetS32("ILAT", 0);
  std::string log = Logged([&] { EXPECT_FALSE(T_NAV_bStartCurrentRouteWithWaypt(a)); });
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  // Brings the fix back, so that the next refusal can only come from the full store.
  SetPosition(kBoat);
  // Adds until the store refuses. The fillers lie away from the boat, since one at its position
  // would serve as the origin and the start would need no free slot.
  while (AddWaypoint(North(1000)) != NAV_NO_WAYPOINT) {
  }
  log = Logged([&] { EXPECT_FALSE(T_NAV_bStartCurrentRouteWithWaypt(a)); });
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 0u);
  EXPECT_EQ(U32Item("INIP"), 0u);
}

TEST_F(NavRoute, AddingPointsRepeatsFillsAndPlaybackRefuse)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B");
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(a)) << "an idle route starts from the boat";
  Menu();
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(b));
  EXPECT_EQ(Count(Menu(), CMD_ID_REGISTER_MENU_ITEM, "Save Current Route"), 23) << "once per navigation view";
  // Repeating the last point counts as success: TRUE comes back, but nothing is added.
  std::string log = Logged([&] { EXPECT_TRUE(T_NAV_bWaypointToCurrentRoute(b)); });
  EXPECT_TRUE(Has(log, "Note: Waypoint B already in the current route"));
  EXPECT_EQ(Points(), (std::vector<std::string>{"START", "A", "B"}));
  EXPECT_EQ(U32Item("INIP"), 1u) << "the target stays";
  // The route holds 3 points here, and n runs from 3 to 49 to bring it to 50. A and B alternate
  // because only a point equal to the one before it is turned away; the same waypoint may come up
  // again later.
  for (U32 n = 3; n < NAV_ROUTE_POINTS; n++) ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(n % 2 ? a : b)) << n;
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 50u);
  // The last point added was A (n = 49), so B is no repeat and the refusal comes from the full
  // route.
  log = Logged([&] { EXPECT_FALSE(T_NAV_bWaypointToCurrentRoute(b)); });
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be added to the route"));
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 50u);
  SetU32("CCST", STATE_PLAYBACK);
  // The route is still full, yet no error is logged: playback is refused before the room in the
  // route is looked at.
  log = Logged([&] { EXPECT_FALSE(T_NAV_bWaypointToCurrentRoute(a)); });
  EXPECT_FALSE(Has(log, "Error")) << "refused silently";
  EXPECT_FALSE(T_NAV_bWaypointToCurrentRoute(NAV_NO_WAYPOINT));
}

// A stored route A B C D, loaded in every way the menus load one.
struct Load {
  const char* what;
  // Index in the stored order, whichever way the route is travelled: 2 is C both times. 0 asks for
  // the whole route, so in reverse it starts at D and not at A. The cursor cases don't use it.
  U32 startAt;
  BOOLEAN reverse;
  bool fromCursor;
  // Reverses the navigation after loading, with the boat moved to between B and C.
  bool thenReverse;
  std::vector<std::string> points;
  // Index into points, with START as 0. C, stored at index 2, is therefore 3 going forward and 2
  // in reverse, after D.
  U32 target;
  // Text expected in the log of the last step, which is the reversal where there is one. The "\r"
  // in the last case pins the end of the line, so a note that goes on with "in reverse" does not
  // match.
  const char* note;
};

TEST_F(NavRoute, StoredRoutesLoadAsTheMenusAsk)
{
  // Reversing a route that was joined at C leads back to BEGIN, where the boat joined it, and
  // drops the points that joining passed over. Forward these are A and B, leaving START, D, C,
  // BEGIN; backwards it is D, leaving START, A, B, C, BEGIN.
  const Load cases[] = {
      {"forward", 0, FALSE, false, false, {"START", "A", "B", "C", "D"}, 1, "Navigation begun along route LAKE"},
      {"reverse", 0, TRUE, false, false, {"START", "D", "C", "B", "A"}, 1, "Navigation begun along route LAKE in reverse"},
      {"forward from C", 2, FALSE, false, false, {"START", "A", "B", "C", "D"}, 3, "along route LAKE"},
      {"reverse from C", 2, TRUE, false, false, {"START", "D", "C", "B", "A"}, 2, "in reverse"},
      {"cursor on C, forward", 0, FALSE, true, false, {"START", "A", "B", "C", "D"}, 3, "along route LAKE"},
      {"cursor on C, then reversed", 0, FALSE, true, true, {"START", "D", "C", "BEGIN"}, 3, "in reverse"},
      {"cursor on C backwards, then reversed", 0, TRUE, true, true, {"START", "A", "B", "C", "BEGIN"}, 4,
       "Navigation begun along route LAKE\r"},
  };
  for (const Load& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty store and an idle route, so the fixture is set up and torn down
    // inside the loop.
    SetUp();
    const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B"), cc = AddNamed(North(300), "C"),
              d = AddNamed(North(400), "D");
    StoreRoute(7, "LAKE", {a, b, cc, d});
    std::string log = Logged([&] {
      if (c.fromCursor) {
        // The cursor load finds its waypoint and route in these two items, so they must be set
        // before the call; the argument 2 is C's index in the route.
        SetU32("ICWP", cc);
        SetU32("IRT2", 7);
        T_NAV_vTravelCursoredRouteFromPoint(2, c.reverse);
      } else {
        T_NAV_vTravelSavedRoute(7, c.startAt, c.reverse);
      }
    });
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
    if (c.thenReverse) {
      SetPosition(North(250));
      log = Logged([] { T_NAV_vReverseRoute(); });
    }
    EXPECT_EQ(Points(), c.points);
    EXPECT_EQ(U32Item("INIP"), c.target);
    EXPECT_EQ(U32Item("IDWP"), g_NAV_CurrentRoute.anWaypoint[c.target]);
    // The route stays tied to stored route 7 through a reversal as well.
    EXPECT_EQ(S32Item("CCRT"), 7);
    EXPECT_TRUE(Has(log, c.note)) << log;
    TearDown();
  }
  // GoogleTest calls TearDown once more after the body, so the fixture has to be set up again
  // after the loop's last TearDown.
  SetUp();
}

// The route as the overlays draw it: a route joined at its middle point keeps its joining leg
// from where the boat started; a skipped point and a cross-track reset restart the line at the
// boat, not at a waypoint.
TEST_F(NavRoute, TheDrawnRouteFollowsItsJoinAndItsRestartedLegs)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B"), c = AddNamed(North(300), "C"),
            d = AddNamed(North(400), "D");
  StoreRoute(7, "LAKE", {a, b, c, d});
  SetU32("ICWP", c);
  SetU32("IRT2", 7);
  T_NAV_vTravelCursoredRouteFromPoint(2, FALSE);
  NAV_ROUTE_DRAWING dr = {};
  T_NAV_vGetRouteDrawing(&dr);
  ASSERT_EQ(5, dr.nUsed);
  EXPECT_TRUE(dr.bStartedInMiddle) << "the joining leg from the start to C";
  // The target is C at index 3, though the boat has not been to A or B.
  EXPECT_EQ(3, dr.nTarget);
  EXPECT_EQ(kBoat.y, dr.pPoints[0].y);
  EXPECT_EQ(T_NAV_pGetWaypoint(c)->pt.y, dr.pPoints[3].y);
  EXPECT_EQ(T_NAV_pGetRoute(7), dr.pStoredRoute);

  SetPosition(North(250));
  T_NAV_vSkipCurrentRouteWaypoint();  // C skipped: the leg to D runs from the boat
  T_NAV_vGetRouteDrawing(&dr);
  // The number of points stays the same: C's place at index 3 now holds the boat's position, and
  // the target moves on to D at index 4.
  ASSERT_EQ(4, dr.nTarget);
  EXPECT_EQ(North(250).y, dr.pPoints[3].y) << "the line restarts where the boat was";
  EXPECT_EQ(T_NAV_pGetWaypoint(d)->pt.y, dr.pPoints[4].y);

  SetPosition(North(300));
  T_NAV_vResetXTE();  // the boat's position inserted before the target
  T_NAV_vGetRouteDrawing(&dr);
  // Here a point is added instead of replaced: the boat goes in at index 4 and D moves from 4 to
  // 5, with the target following it.
  ASSERT_EQ(6, dr.nUsed);
  ASSERT_EQ(5, dr.nTarget);
  EXPECT_EQ(North(300).y, dr.pPoints[4].y);
  EXPECT_EQ(T_NAV_pGetWaypoint(d)->pt.y, dr.pPoints[5].y);
}

TEST_F(NavRoute, ReversingWhileHeadingForTheFirstPointEndsTheNavigation)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B");
  StoreRoute(3, "SHORT", {a, b});
  T_NAV_vTravelSavedRoute(3, 0, FALSE);
  ASSERT_EQ(U32Item("INIP"), 1u);
  // The target is still A, at index 1, so no route point lies behind the boat to head back to, and
  // the reversal becomes an end.
  T_NAV_vReverseRoute();
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_EQ(S32Item("CCRT"), -1);
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 0u);
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(kBoat, TRUE), NAV_NO_WAYPOINT) << "START and BEGIN are gone";
}

TEST_F(NavRoute, EmptyOrMissingStoredRoutesAreRefused)
{
  StoreRoute(4, "EMPTY", {});
  T_NAV_vTravelSavedRoute(4, 0, FALSE);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // A route number under which nothing was stored is refused just like the stored route without
  // points.
  T_NAV_vTravelSavedRoute(60, 0, FALSE);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(U32Item("INIP"), 0u);
}

TEST_F(NavRoute, TravellingAGivenRouteInReverseStartsAtItsLastPoint)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B"), c = AddNamed(North(300), "C");
  ROUTE r = {};
  r.nCount = 3;
  r.anWaypoint[0] = a, r.anWaypoint[1] = b, r.anWaypoint[2] = c;
  // In reverse, start numbers 0 and 1 both mean the whole route from its last point. The route is
  // a local one and not in the store, so CCRT is -1.
  for (U16 startNumber : {0, 1}) {
    T_NAV_vTravelRoute(&r, NAV_NO_WAYPOINT, startNumber, TRUE, nullptr);
    EXPECT_EQ(Points(), (std::vector<std::string>{"START", "C", "B", "A"})) << startNumber;
    EXPECT_EQ(S32Item("CCRT"), -1);
  }
  const POINT from = North(50);
  // The start number counts from 1: 2 is B, and A is left out. T_NAV_vTravelSavedRoute, by
  // contrast, counts from 0 and keeps the earlier points in the list.
  T_NAV_vTravelRoute(&r, NAV_NO_WAYPOINT, 2, FALSE, &from);
  EXPECT_EQ(Points(), (std::vector<std::string>{"START", "B", "C"}));
  EXPECT_EQ(T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[0])->pt.y, from.y) << "the given start position";
}

TEST_F(NavRoute, ReversingTheCurrentRouteHeadsBackToWhereTheBoatCameFrom)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B"), c = AddNamed(North(300), "C");
  for (U16 w : {a, b, c}) T_NAV_bWaypointToCurrentRoute(w);
  T_NAV_vOnArrival(nullptr);
  ASSERT_EQ(U32Item("INIP"), 2u);  // heading for B, coming from A
  SetPosition(North(150));
  ASSERT_TRUE(T_NAV_bReverseCurrentRoute());
  const std::vector<std::string> reversed = {"", "C", "B", "A"};
  EXPECT_EQ(Points(), reversed) << "a new unnamed origin at the boat";
  // A, the point last reached, was index 1 of four points and becomes 4 - 1 = 3. The old START is
  // dropped, and the new origin takes index 0.
  EXPECT_EQ(U32Item("INIP"), 3u);
  EXPECT_EQ(U32Item("IDWP"), a);
}

TEST_F(NavRoute, DeletedWaypointsLeaveTheRouteAndTheTargetFollows)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B"), c = AddNamed(North(300), "C");
  for (U16 w : {a, b, c}) T_NAV_bWaypointToCurrentRoute(w);
  T_NAV_vOnArrival(nullptr);
  T_NAV_vOnArrival(nullptr);
  ASSERT_EQ(U32Item("INIP"), 3u);
  // A lies before the target, so C moves from index 3 to 2 and the target index must drop with it,
  // or it would point past the end of the list.
  T_NAV_vUpdateCurrentRouteArray(a);
  EXPECT_EQ(Points(), (std::vector<std::string>{"START", "B", "C"}));
  EXPECT_EQ(U32Item("INIP"), 2u) << "the target is kept on the last point";
  EXPECT_EQ(U32Item("IDWP"), c);
  EXPECT_EQ(U32Item("IOWP"), b);
  // Now the target itself goes. It was the last point, so the target falls back to B at index 1.
  T_NAV_vUpdateCurrentRouteArray(c);
  EXPECT_EQ(U32Item("INIP"), 1u);
  EXPECT_EQ(U32Item("IDWP"), b);
  T_NAV_vUpdateCurrentRouteArray(b);
  EXPECT_EQ(U32Item("INIP"), 0u) << "no target left: the navigation ends";
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 0u);
}

TEST_F(NavRoute, ActiveRoutesAndTheRouteCount)
{
  const U16 a = AddNamed(North(100), "A"), b = AddNamed(North(200), "B");
  StoreRoute(0, "ONE", {a});
  StoreRoute(1, "TWO", {b});
  StoreRoute(2, "HIDDEN", {b});
  T_NAV_pGetRoute(2)->bHide = 1;
  EXPECT_EQ(T_NAV_nGetRoutesCount(), 2);
  T_NAV_bStartCurrentRouteWithWaypt(a);
  // Route 0 was never loaded; it counts as active because the navigation goes to its waypoint A.
  // Route 1 holds only B and stays inactive.
  EXPECT_TRUE(T_NAV_bIsRouteActive(0));
  EXPECT_FALSE(T_NAV_bIsRouteActive(1));
  EXPECT_FALSE(T_NAV_bIsRouteActive(70));
}

// A peer unit's waypoint is navigated to through a temporary local copy, which the end of the
// navigation deletes; the peer's own record stays as it was.
TEST_F(NavRoute, APeerWaypointIsReachedThroughATemporaryLocalCopy)
{
  const U32 peer = 0x0A000003;
  const S32 table = T_NAV_NETWORK_nAddPeer(peer);
  // Waypoint numbers below 4096 belong to this unit, so a peer's table number has to be above 0.
  ASSERT_GT(table, 0);
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = North(400);
  strncpy(w.sName, "PEER", sizeof w.sName);
  ASSERT_TRUE(T_NAV_NETWORK_bSetWaypointData(peer, 7, 1, &w, NAV_NETWORK_OP_ADD));
  // A waypoint number is table * 4096 + slot; slot 7 in table 1, for example, is 4103.
  const U16 remote = (U16)(table * 4096 + 7);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(remote));
  ASSERT_EQ(g_NAV_CurrentRoute.nCount, 2u);
  const U16 copy = (U16)g_NAV_CurrentRoute.anWaypoint[1];
  EXPECT_LT(copy, 4096) << "a slot of this unit";
  EXPECT_EQ(Points(), (std::vector<std::string>{"START", "PEER"}));
  EXPECT_EQ(T_NAV_pGetWaypoint(copy)->u8Status, NAV_STATUS_TEMPORARY);
  EXPECT_EQ(T_NAV_pGetWaypoint(copy)->pt.y, w.pt.y);
  EXPECT_EQ(U32Item("IDWP"), copy);
  T_NAV_vEndNavigationNow();
  EXPECT_FALSE(Stored(copy));
  EXPECT_EQ(T_NAV_pGetWaypoint(remote)->u8Status, NAV_STATUS_WAYPOINT);
  // Takes the peer's table away again, so it is not left behind for later tests.
  T_NAV_NETWORK_nDeletePeer(peer);
}

}  // namespace
