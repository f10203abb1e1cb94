// Compiled alone: its helpers have the names of another test file's of this folder.
// Deleting a route, deleting everything, and the shared block replaced from a data space.
#include "group_fixture.h"
#include "t_nav_calls.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"

using namespace twr_test;

namespace {

const U16 NONE = 0xFFFF;

class BulkDeletion : public Groups {
 protected:
  void SetUp() override
  {
    Groups::SetUp();
    NAV_TWR_CALLS calls = {};
    calls.pfnUnregisterLastSavedRouteMenu = [] { T_NAV_CALLS_vNote("last saved route"); };
    calls.pfnUpdateCursorWaypoint = [](U32 u32Index) {
      if (u32Index == NONE) T_NAV_CALLS_vNote("cursor cleared");
    };
    calls.pfnRemoveTargetNow = [] { T_NAV_CALLS_vNote("target"); };
    calls.pfnDeleteAllAutopilotItems = [] { T_NAV_CALLS_vNote("autopilot"); };
    T_NAV_TWR_vRegisterCalls(&calls);
  }
  void TearDown() override
  {
    T_NAV_TWR_vRegisterCalls(nullptr);
    Groups::TearDown();
  }
  static U16 Route(U32 n, BOOLEAN notShared = FALSE)
  {
    ROUTE r = {};
    r.nCount = 1, r.u32DateTime = n + 1, r.bRtNotShared = notShared, r.anWaypoint[0] = 0;
    return T_NAV_u16RouteAdd(&r);
  }
};

TEST_F(BulkDeletion, DeleteRoute)
{
  EXPECT_FALSE(T_NAV_bDeleteRoute(50, TRUE));
  EXPECT_FALSE(T_NAV_bDeleteRoute(3, FALSE)) << "a free route";
  const U16 a = Route(1), b = Route(2);
  ASSERT_TRUE(FlashHas("routes", a) && FlashHas("routes", b));
  SetU32(FCC("CLRT"), b);
  EXPECT_TRUE(T_NAV_bDeleteRoute(a, FALSE));
  EXPECT_FALSE(FlashHas("routes", a));
  EXPECT_EQ(0u, T_NAV_pGetRoute(a)->u32DateTime);
  EXPECT_EQ(0u, T_NAV_pGetOldRoute(a)->u32DateTime) << "and its backup";
  EXPECT_EQ(0u, T_NAV_CALLS_u32Count("last saved route"));
  EXPECT_TRUE(T_NAV_bDeleteRoute(b, FALSE));
  EXPECT_EQ(1u, T_NAV_CALLS_u32Count("last saved route")) << "'CLRT' named it";
  EXPECT_EQ(-1, T_NAV_s16GetMaxShareRouteIndex()) << "the route statistics follow";
  EXPECT_FALSE(T_NAV_bDeleteRoute(b, FALSE));
}

TEST_F(BulkDeletion, DeleteAllLeavesOnlyANewRoot)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT), n = Record(NAV_STATUS_WAYPOINT, TRUE);
  const U16 wp = T_NAV_nAddWaypoint(&w, TRUE), locked = T_NAV_nAddWaypoint(&n, TRUE);
  const U16 group = NewGroup("G");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), group));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, wp));
  Route(1), Route(2, TRUE);
  TRACK* t = (TRACK*)calloc(1, sizeof(TRACK));
  t->tHeader.u16Count = 2;
  const U16 track = T_NAV_nAddTrack(t, 5, nullptr, FALSE);
  free(t);
  T_NAV_vSetTrackVisibility(track, FALSE);
  TRAILIX x = {};
  x.tHeader.nCount = 2;
  T_NAV_u16TrailixAdd(&x);
  SetU32(FCC("SIID"), 9);
  SetS32(FCC("SWID"), 12);
  SetU32(FCC("ICWP"), locked);
  SetU32(FCC("ITWP"), wp);
  ASSERT_FALSE(Files("trailixs").empty());
  g_notices.clear();

  T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);

  EXPECT_EQ((std::set<std::string>{"0", "1", "2999"}), Files("wpts")) << "the rebuilt root's three";
  for (const char* dir : {"routes", "tracks", "trailixs"}) EXPECT_TRUE(Files(dir).empty()) << dir;
  EXPECT_EQ(0u, U32Item(FCC("SIID")));
  S32 swid = -1;
  H_DATABASE_bFetchS32(FCC("SWID"), &swid, nullptr, nullptr);
  EXPECT_EQ(0, swid);
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(track));
  EXPECT_EQ(0u, T_NAV_pGetTrackHeader(track)->u16Count);
  EXPECT_EQ(0, T_NAV_TWR_u16GetTrailixCount());
  EXPECT_EQ(0xC000, Root());
  EXPECT_EQ(NAV_STATUS_GROUP_HEADER, T_NAV_pGetWaypoint(0)->u8Status);
  EXPECT_EQ(0, T_NAV_TWR_nGetWaypointCount());
  EXPECT_FALSE(T_NAV_bWaypointsExist());
  EXPECT_EQ(1u, std::count(g_notices.begin(), g_notices.end(), Notice{0, 0, 3000, NAV_NETWORK_OP_DELETE}))
      << "peers are told the whole table went";
  EXPECT_EQ(1u, Notices(NAV_NETWORK_OP_DELETE)) << "and nothing one by one";
  for (const char* call : {"cursor cleared", "target", "autopilot", "last saved route"})
    EXPECT_EQ(1u, T_NAV_CALLS_u32Count(call)) << call;
  EXPECT_FALSE(T_NAV_TWR_bGetMultiWaypointFlag());

  const WAYPOINT again = Record(NAV_STATUS_WAYPOINT);
  EXPECT_NE(NONE, T_NAV_nAddWaypoint(&again, TRUE)) << "the store takes new items";
}

// Group slots have files too: with no waypoint at all, a group file must not outlive the store.
TEST_F(BulkDeletion, DeleteAllRemovesGroupFilesWithoutWaypoints)
{
  const U16 group = NewGroup("G");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), group));
  const std::string slot = std::to_string(T_NAV_TWR_s32GroupLinkSlot(group));
  ASSERT_TRUE(Files("wpts").count(slot));
  T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);
  EXPECT_EQ((std::set<std::string>{"0", "1", "2999"}), Files("wpts"));
}

TEST_F(BulkDeletion, PointOfSaleKeepsTheFilesUnlessForced)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  const U16 wp = T_NAV_nAddWaypoint(&w, TRUE);
  SetU32(FCC("CCST"), 6);
  T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);
  EXPECT_TRUE(FlashHas("wpts", wp));
  T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
  EXPECT_FALSE(FlashHas("wpts", wp));
}

TEST_F(BulkDeletion, SharedBlockReplacedFromADataSpace)
{
  Fill(2990, 2999, TRUE);  // not-shared waypoints at the top
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  ASSERT_TRUE(T_NAV_s16GetMinLockWaypointIndex() <= 2990);
  Route(7, TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  T_NAV_vInitializeNavDataBuffer();
  NAV_DATA_SPACE* s = T_NAV_nGetSelectNavDataSpace();
  EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(DEFAULT_NAV_DATA_SPACE));
  EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(s)) << "3,000 slots would reach the not-shared ones";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(2995)->u8Status) << "nothing changed";

  s->u16WaypointCount = 4, s->u16RouteCount = 2;
  s->pWaypoint[0] = Record(NAV_STATUS_WAYPOINT, FALSE, "A");
  s->pWaypoint[2] = Record(NAV_STATUS_WAYPOINT, FALSE, "C");
  s->pRoute[1].nCount = 1, s->pRoute[1].u32DateTime = 4;
  EXPECT_TRUE(T_NAV_bReplaceSharedNavDataSpace(s));
  EXPECT_STREQ("C", T_NAV_pGetWaypoint(2)->sName);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(1)->u8Status);
  EXPECT_TRUE(FlashHas("wpts", 2));
  EXPECT_EQ(3, T_NAV_s16GetMaxShareWaypointIndex());
  EXPECT_EQ(1, T_NAV_s16GetMaxShareRouteIndex());
  EXPECT_TRUE(FlashHas("routes", 1));
  EXPECT_EQ(4u, T_NAV_pGetOldRoute(1)->u32DateTime);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(2995)->u8Status) << "the not-shared items stay";
  T_NAV_vFreeNavDataBuffer();
}

}  // namespace
