// Compiled alone: its helpers have the names of another test file's of this folder.
// Route points of the route's sharing kind after the route statistic, the orphans it leaves,
// the routes-in-use count and the check against the navigation task's current route.
#include "group_fixture.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"

using namespace twr_test;

namespace {

const U16 NONE = 0xFFFF;

// Returns the index the add gives without checking it; the tests use it at once as a route point
// or slot number, so the store must have room.
U16 Put(const char* name, BOOLEAN notShared, U32 status = NAV_STATUS_WAYPOINT, POINT pt = {100, 200})
{
  const WAYPOINT w = Record(status, notShared, name, pt);
  return T_NAV_u16WaypointAdd(&w, TRUE, FALSE);
}

// Counts slots whose status is exactly that of a waypoint: temporary points, group slots and free
// slots do not count.
size_t Waypoints()
{
  size_t n = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) n += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT;
  return n;
}

class RouteKinds : public Groups {};

TEST_F(RouteKinds, StatisticGivesANotSharedRouteNotSharedPoints)
{
  const U16 grouped = Put("GROUPED", FALSE, NAV_STATUS_WAYPOINT, {1, 1}), loose = Put("LOOSE", FALSE, NAV_STATUS_WAYPOINT, {2, 2}),
            locked = Put("LOCKED", TRUE, NAV_STATUS_WAYPOINT, {3, 3});
  // The link is what keeps GROUPED alive once the route swaps it for a copy. LOOSE is held by the
  // route alone, so the same swap leaves it with no user.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), grouped));
  ROUTE r = {};
  r.bRtNotShared = 1, r.u32DateTime = 5, r.nCount = 3;
  r.anWaypoint[0] = grouped, r.anWaypoint[1] = loose, r.anWaypoint[2] = locked;
  T_NAV_vRouteStore(49, &r, TRUE);
  // Taken after all three points and the route are stored, so the difference later comes from the
  // statistic alone.
  const size_t before = Waypoints();

  T_NAV_TWR_vStatisticRouteStore(FALSE);
  const ROUTE* got = T_NAV_pGetRoute(49);
  ASSERT_EQ(3u, got->nCount);
  // Points 0 and 1 were shared ones in a not-shared route; the slots now named there must carry
  // the route's kind and still the old names.
  for (int i = 0; i < 2; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(got->anWaypoint[i]);
    EXPECT_EQ(1, w->bWpNotShared) << i;
    EXPECT_STREQ(i ? "LOOSE" : "GROUPED", w->sName);
  }
  EXPECT_EQ(locked, got->anWaypoint[2]) << "a point of the route's kind stays";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(grouped)->u8Status) << "a group still holds it";
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(loose)->u8Status) << "no route or group uses it";
  EXPECT_FALSE(FlashHas("wpts", loose));
  // Two copies are added and LOOSE is freed: +2 - 1 = +1.
  EXPECT_EQ(before + 1, Waypoints());
  EXPECT_EQ(0, memcmp(got, T_NAV_TWR_pGetRouteBackup(49), sizeof(ROUTE))) << "saved with its backup";

  // the points match now: nothing more is copied
  EXPECT_TRUE(T_NAV_bProcessRouteWaypoints(49, NONE));
  EXPECT_EQ(before + 1, Waypoints());
  EXPECT_FALSE(T_NAV_bProcessRouteWaypoints(50, NONE));
  // Route 49 is the one route with points, so the count is 1 although it sits at the last index.
  EXPECT_EQ(1, T_NAV_TWR_s16GetRoutesUsed());
}

TEST_F(RouteKinds, CheckAgainstTheCurrentRoute)
{
  // Static because a lambda without captures, as a plain function pointer needs, can reach it only
  // then. A count of 0 makes the callback return null, which is the "no current route" case.
  static ROUTE current;
  NAV_TWR_CALLS calls = {};
  calls.pfnCurrentRoute = []() -> const ROUTE* { return current.nCount ? &current : nullptr; };
  T_NAV_TWR_vRegisterCalls(&calls);
  const U16 s1 = Put("S1", FALSE, NAV_STATUS_WAYPOINT, {10, 10}), s2 = Put("S2", FALSE, NAV_STATUS_WAYPOINT, {20, 20});
  const U16 t1 = Put("S1", FALSE, NAV_STATUS_TEMPORARY, {10, 10}), t2 = Put("S2", FALSE, NAV_STATUS_TEMPORARY, {20, 20});
  const U16 t3 = Put("OTHER", FALSE, NAV_STATUS_TEMPORARY, {30, 30}), plain = Put("OTHER", FALSE, NAV_STATUS_WAYPOINT, {40, 40});
  // The pairs s1/t1 and s2/t2 are to differ in their status alone, so the time stamps are made
  // equal whatever the add put there.
  for (U16 t : {t1, t2, t3}) T_NAV_pGetWaypoint(t)->u32DateTime = T_NAV_pGetWaypoint(s1)->u32DateTime;
  T_NAV_pGetWaypoint(s2)->u32DateTime = T_NAV_pGetWaypoint(s1)->u32DateTime;
  ROUTE stored = {};
  stored.nCount = 2, stored.anWaypoint[0] = s1, stored.anWaypoint[1] = s2;
  const struct {
    const char* what;
    // Point i + 1 here stands against stored point i: in {0, t1, t3}, t3 meets s2 and differs.
    // With two stored points a list of three has the matching length.
    std::vector<U16> points;  // of the current route, the boat first
    BOOLEAN expected;
  } cases[] = {
      {"no current route", {}, TRUE},
      {"its temporary points equal the stored ones", {0, t1, t2}, TRUE},
      {"a temporary point differs", {0, t1, t3}, FALSE},
      {"a point that is not temporary is not compared", {0, t1, plain}, TRUE},
      {"another length", {0, t1}, TRUE},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so no point of a longer case before it remains.
    current = {};
    current.nCount = (U32)c.points.size();
    for (size_t i = 0; i < c.points.size(); i++) current.anWaypoint[i] = c.points[i];
    EXPECT_EQ(c.expected, T_NAV_bCheckCurrentRoute(&stored)) << c.what;
  }
  // Takes the callback out again, so later tests do not get this test's route as the current one.
  T_NAV_TWR_vRegisterCalls(nullptr);
}

}  // namespace
