// Compiled alone: its helpers have the names of another test file's of this folder.
// Saves that bring items in from elsewhere: a route whose points are a peer's waypoints, and
// routes and Trailixs from the autopilot or the navigation screens, linked into the default
// group; the nearest point of a Trailix to the boat.
#include <algorithm>

#include "group_fixture.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_convert.h"

using namespace twr_test;

namespace {

const U16 NONE = 0xFFFF;

std::vector<U16> DefaultGroupLinks()
{
  std::vector<U16> out;
  for (U16 body = Slot((U16)T_NAV_GROUP_DATA_nGetDefaultGroup()).header.u16FirstBodyIndex; body != NONE && body != 0xCFFF;
       body = Slot(body).body.u16NextIndex)
    for (U16 item : Slot(body).body.u16Item)
      if (item != NONE) out.push_back(item);
  return out;
}
bool Linked(U16 link)
{
  const auto v = DefaultGroupLinks();
  return std::find(v.begin(), v.end(), link) != v.end();
}

class Saves : public Groups {};

TEST_F(Saves, ARoutesPeerPointsBecomeLocal)
{
  const WAYPOINT mine = Record(NAV_STATUS_WAYPOINT, FALSE, "MINE", {10, 10});
  const U16 local = T_NAV_nAddWaypoint(&mine, TRUE);
  const WAYPOINT twin = Record(NAV_STATUS_WAYPOINT, FALSE, "TWIN", {20, 20}), only = Record(NAV_STATUS_WAYPOINT, FALSE, "ONLY", {30, 30});
  const U16 peerTwin = T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &twin, 1), peerOnly = T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &only, 1);
  ASSERT_TRUE(peerTwin != NONE && peerOnly != NONE);
  const U16 localTwin = T_NAV_nAddWaypoint(&twin, TRUE);
  NAV_TWR_CALLS calls = {};
  calls.pfnFindWaypoint = [](const WAYPOINT* p) -> U16 {
    for (U16 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++)
      if (T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT && T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(s), p)) return s;
    return NONE;
  };
  T_NAV_TWR_vRegisterCalls(&calls);

  ROUTE r = {};
  r.nCount = 3, r.u32DateTime = 5, r.anWaypoint[0] = local, r.anWaypoint[1] = peerTwin, r.anWaypoint[2] = peerOnly;
  ASSERT_TRUE(T_NAV_bSaveRoute(4, &r, FALSE));
  const ROUTE* stored = T_NAV_pGetRoute(4);
  EXPECT_EQ(local, stored->anWaypoint[0]);
  EXPECT_EQ(localTwin, stored->anWaypoint[1]) << "an equal local waypoint";
  const WAYPOINT* copy = T_NAV_pGetWaypoint(stored->anWaypoint[2]);
  EXPECT_TRUE(T_NAV_TWR_bIsLocalWaypoint(stored->anWaypoint[2]));
  EXPECT_EQ(NAV_STATUS_TEMPORARY, copy->u8Status) << "else a temporary copy";
  EXPECT_TRUE(T_NAV_bWaypointCompare(copy, &only));
  EXPECT_EQ(peerTwin, r.anWaypoint[1]) << "the caller's record is left as it was";

  r.anWaypoint[1] = NONE;
  EXPECT_FALSE(T_NAV_bSaveRoute(5, &r, FALSE)) << "a point 0xFFFF";
  EXPECT_EQ(0u, T_NAV_pGetRoute(5)->nCount);
  T_NAV_TWR_vRegisterCalls(nullptr);
}

TEST_F(Saves, AutopilotAndScreenSavesAreLinkedIntoTheDefaultGroup)
{
  ROUTE r = {};
  r.nCount = 1, r.u32DateTime = 3;
  const U16 route = T_NAV_u16SaveRouteFromCorvio(&r);
  ASSERT_NE(NONE, route);
  EXPECT_TRUE(Linked((U16)(0x8800 | route)));
  EXPECT_EQ(route, U32Item(FCC("CLRT")));

  TRAILIX x = {};
  x.tHeader.nCount = 2, x.tHeader.u32DateTime = 4, x.tHeader.u32Color = 2;
  strcpy(x.tHeader.sName, "TX");
  x.aTrackPoints[1] = {50, 50};
  const U16 fromPilot = T_NAV_u16SaveTrailixFromCorvio(&x);
  ASSERT_NE(NONE, fromPilot);
  EXPECT_EQ(23u, T_NAV_pGetTrailix(fromPilot)->tHeader.u32Color);
  EXPECT_EQ((U32)TRAILIX_STYLE_WIDE_LINE, T_NAV_pGetTrailix(fromPilot)->tHeader.u32Style);
  EXPECT_TRUE(Linked((U16)(0x4C00 | fromPilot)));
  x.tHeader.u32Color = 2;
  strcpy(x.tHeader.sName, "TX2");  // a twin of the first would be refused by the default group
  const U16 copied = T_NAV_u16SaveTrailixFromCopyMove(&x);
  EXPECT_EQ(2u, T_NAV_pGetTrailix(copied)->tHeader.u32Color) << "a copy keeps its colours";
  EXPECT_TRUE(Linked((U16)(0x4C00 | copied)));
  EXPECT_EQ(fromPilot, T_NAV_u16FindTrailixTrackPoints(&x));
  x.aTrackPoints[1].x++;
  EXPECT_EQ(NONE, T_NAV_u16FindTrailixTrackPoints(&x));

  // the route's last point is the waypoint to add: the same content is refused
  const WAYPOINT a = Record(NAV_STATUS_WAYPOINT, FALSE, "A", {1, 1}), b = Record(NAV_STATUS_WAYPOINT, FALSE, "B", {2, 2});
  const U16 ia = T_NAV_nAddWaypoint(&a, TRUE), ia2 = T_NAV_nAddWaypoint(&a, TRUE), ib = T_NAV_nAddWaypoint(&b, TRUE);
  ROUTE withA = {};
  withA.nCount = 1, withA.u32DateTime = 9, withA.anWaypoint[0] = ia;
  const U16 ra = T_NAV_u16RouteAdd(&withA);
  EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetRoute((U16)(0x8800 | ra), ia2));
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetRoute((U16)(0x8800 | ra), ib));
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetRoute((U16)(0xC000 | ra), ia2)) << "not a route link";
}

TEST_F(Saves, NearestTrailixPointToTheBoat)
{
  U_CONVERT_vInitialiseConversionUtility();  // as the unit's start does
  SetS32(FCC("ILAT"), 0);
  SetS32(FCC("ILON"), 0);
  TRAILIX* t = T_NAV_pGetTrailix(3);
  *t = {};
  t->tHeader.nCount = 3;
  t->aTrackPoints[0] = {0, 2000}, t->aTrackPoints[1] = {1000, 0}, t->aTrackPoints[2] = {1000, 0};
  T_NAV_vSetTrailixClosest(3);
  EXPECT_EQ(1u, t->tHeader.u32ClosestTP) << "the first of two equal points";
  EXPECT_NEAR(1000.0, (double)t->tHeader.u32ClosestDTG, 20.0);
  EXPECT_EQ(90u, t->tHeader.u32ClosestBRG);
  T_NAV_vSetTrailixClosest(50);  // no such Trailix: nothing

  // every Trailix with points, from a given position; the find forms store nothing
  TRAILIX* other = T_NAV_pGetTrailix(4);
  *other = *t;
  other->aTrackPoints[0] = {0, 4000};
  const POINT north = {0, 3000};
  T_NAV_vSetAllTrailixClosest2Pos(&north);
  EXPECT_EQ(0u, t->tHeader.u32ClosestTP);
  EXPECT_NEAR(1000.0, (double)t->tHeader.u32ClosestDTG, 20.0);
  EXPECT_EQ(0u, other->tHeader.u32ClosestTP);
  EXPECT_EQ(0u, other->tHeader.u32ClosestBRG) << "due north";
  EXPECT_EQ(0u, T_NAV_pGetTrailix(5)->tHeader.u32ClosestDTG) << "a free slot is left alone";
  T_NAV_vSetAllTrailixClosest();
  EXPECT_EQ(1u, other->tHeader.u32ClosestTP) << "from the boat again";
  S32 bearing = -1, distance = -1;
  other->tHeader.u32ClosestTP = 9;
  EXPECT_EQ(1u, T_NAV_u32FindClosestTrailixPoint(other, &bearing, &distance));
  EXPECT_EQ(90, bearing);
  EXPECT_NEAR(1000.0, (double)distance, 20.0);
  U32 far = 0;
  EXPECT_EQ(0u, T_NAV_u32FindClosestTrailixPoint2Pos(&north, other, &bearing, &far));
  EXPECT_NEAR(1000.0, (double)far, 20.0);
  EXPECT_EQ(9u, other->tHeader.u32ClosestTP) << "not stored";
  *other = {};

  // points off the chart (as a motor may send them): no nearest point, the distance at its
  // largest, not the wrapped rest of half the earth's circumference
  t->aTrackPoints[0] = t->aTrackPoints[1] = t->aTrackPoints[2] = {0x7FFFFFFF, 0x7FFFFFFF};
  T_NAV_vSetTrailixClosest(3);
  EXPECT_EQ(0u, t->tHeader.u32ClosestTP);
  EXPECT_EQ(0xFFFFFFFFu, t->tHeader.u32ClosestDTG);
  *t = {};
}

}  // namespace
