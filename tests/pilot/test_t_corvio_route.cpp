// The motor's route update merged into the route the navigation task travels: a table over the
// merge, bodies as their bytes on the link.
#include <algorithm>

#include "corvio_store_fixture.h"
#include "gp_navig.h"
#include "t_corvio_route.h"
#include "t_corvio_state.h"
#include "t_nav_task.h"

namespace corvio_test {
namespace {

// Each test starts with a running route of six entries: the origin, then R0 to R4. Body builds a
// message from stored or new points, Update delivers it and returns the status, and Current and
// Stored show what the merge left behind.
class CorvioRoute : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    // base_ has to be known before the first Add, because Add places each waypoint relative to it.
    const POSITION here = {45.0, -84.0};
    nv_DegrToMeter(&here, &base_);
    origin_ = Add("ORIGIN", 0, NAV_STATUS_TEMPORARY);
    for (int i = 0; i < 5; i++) {
      char name[12];
      snprintf(name, sizeof name, "R%d", i);
      // R2 alone is temporary, so dropping it can be told apart from dropping a permanent point.
      points_.push_back(Add(name, i + 1, i == 2 ? NAV_STATUS_TEMPORARY : NAV_STATUS_WAYPOINT));
    }
    // the navigation task travels them: its current route, entry 0 the origin
    g_NAV_CurrentRoute = ROUTE{};
    g_NAV_CurrentRoute.anWaypoint[0] = origin_;
    for (size_t i = 0; i < points_.size(); i++) g_NAV_CurrentRoute.anWaypoint[i + 1] = points_[i];
    g_NAV_CurrentRoute.nCount = (U32)points_.size() + 1;
    H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    CORVIO_MODE_STATE* s = T_CORVIO_pMode();
    s->bRouteActive = TRUE;
    s->u16ActiveRouteNdx = 0xFFFF;
    s->bRouteIsTemporary = FALSE;
  }
  void TearDown() override
  {
    g_NAV_CurrentRoute = ROUTE{};
    CorvioStore::TearDown();
  }
  // Step 0 lies on base_ and each step adds 300 east and 200 north, so R3 at step 4 sits at +1200,
  // +800 and no two points coincide.
  U16 Add(const char* name, int step, U8 status)
  {
    WAYPOINT w = {};
    w.u8Status = status;
    w.u8Icon = 3;
    w.u32DateTime = 500;
    w.pt = {base_.x + 300 * step, base_.y + 200 * step};
    strncpy(w.sName, name, sizeof w.sName);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // A body of the stored waypoints (index) and new points (named, at a step beyond the others).
  struct Point {
    U16 index;
    const char* name = nullptr;
  };
  // Index 0xFFFF makes a new point from its name; any other index copies the stored record, so the
  // merge meets exactly the data the store holds. The origin is not put in by itself: callers list
  // travelled points only.
  Bytes Body(const std::vector<Point>& pts, U32 flags = 0)
  {
    std::vector<GMSG_CRVO_U_WAYPOINT> w(pts.size());
    for (size_t i = 0; i < pts.size(); i++) {
      WAYPOINT rec{};
      if (pts[i].index != 0xFFFF) {
        rec = *T_NAV_pGetWaypoint(pts[i].index);
      } else {
        rec.u8Status = 1;
        // New points lie south of base_ while the stored ones lie on it or north of it, so a new
        // point cannot match a stored one by position.
        rec.pt = {base_.x + 300 * (int)(10 + i), base_.y - 500};
        strncpy(rec.sName, pts[i].name, sizeof rec.sName);
      }
      EXPECT_TRUE(T_CORVIO_bWaypointToGmsg(&w[i], &rec));
    }
    GMSG_CRVO_U_ROUTE r{};
    r.u32commFlags = flags;
    r.u32Count = (U32)pts.size();
    r.u32TargetPt = 1;
    // The route only points into w, so w must live until the serialiser has run.
    r.daWaypts = {(int)w.size(), w.data()};
    void* out = nullptr;
    int remaining = 0, size = 0;
    EXPECT_GT(DT_CRVO_U_ROUTE.pfSerialize(&r, &out, &remaining, &size, &DT_CRVO_U_ROUTE), 0);
    Bytes b((U8*)out, (U8*)out + size);
    // The serialiser allocated out; the bytes are copied into b first, then the buffer is released
    // here.
    H_MEMORY_vFree(out);
    return b;
  }
  U32 Update(const Bytes& body, GMSG_ID_TYPE expectAck = GMSG_ID_CORVIO_UPDATE_ROUTE_ACK)
  {
    // Clearing the wire first means the single message expected below can only be the answer to
    // this update. The value returned is the first 32-bit word of that answer.
    g_wire.clear();
    EXPECT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_ROUTE, body));
    EXPECT_EQ(1u, g_wire.size());
    if (g_wire.size() != 1) return 0;
    EXPECT_EQ(expectAck, g_wire[0].id);
    return Get32(g_wire[0].bytes, 0);
  }
  static std::vector<U16> Current()
  {
    return std::vector<U16>(g_NAV_CurrentRoute.anWaypoint, g_NAV_CurrentRoute.anWaypoint + g_NAV_CurrentRoute.nCount);
  }
  static bool Stored(U16 i)
  {
    const WAYPOINT* w = T_NAV_pGetWaypoint(i);
    // A pointer alone does not prove that the waypoint exists: a freed slot is recognised by its
    // status, and group headers and above are not counted as waypoints.
    return w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER;
  }
  POINT base_{};
  U16 origin_ = 0;
  std::vector<U16> points_;
};

TEST_F(CorvioRoute, TheSamePointsChangeNothing)
{
  const S32 before = T_NAV_nGetWaypointsCount(0);
  const std::vector<U16> route = Current();
  EXPECT_EQ(KX_STATUS_SUCCESS, Update(Body({{points_[0]}, {points_[1]}, {points_[2]}, {points_[3]}, {points_[4]}})));
  EXPECT_EQ(before, T_NAV_nGetWaypointsCount(0));
  EXPECT_EQ(route, Current());
}

TEST_F(CorvioRoute, DroppedPointsLeaveTheRouteAndOnlyATemporaryOneLeavesTheStore)
{
  // the third of five (temporary, made for this route) is deleted
  EXPECT_EQ(KX_STATUS_SUCCESS, Update(Body({{points_[0]}, {points_[1]}, {points_[3]}, {points_[4]}})));
  EXPECT_EQ((std::vector<U16>{origin_, points_[0], points_[1], points_[3], points_[4]}), Current());
  EXPECT_FALSE(Stored(points_[2]));
  // a permanent one only leaves the route: the owner may use it elsewhere
  EXPECT_EQ(KX_STATUS_SUCCESS, Update(Body({{points_[0]}, {points_[3]}, {points_[4]}})));
  EXPECT_EQ((std::vector<U16>{origin_, points_[0], points_[3], points_[4]}), Current());
  EXPECT_TRUE(Stored(points_[1]));
}

TEST_F(CorvioRoute, AnAppendedPointIsStoredAndATemporaryRouteStoresTemporaryPoints)
{
  const struct {
    U32 flags;
    const char* name;
    const char* stored;
    U8 status;
  } cases[] = {
      {0, "Point", "", NAV_STATUS_WAYPOINT},
      {KX_COMM_TEMP_ROUTE, "NEWONE", "NEWONE", NAV_STATUS_TEMPORARY},
  };
  for (const auto& c : cases) {
    std::vector<Point> pts;
    // Starts at 1 to leave the origin out. The second case also carries the point appended by the
    // first: 6 points sent and 7 entries after case one, then 7 and 8.
    for (size_t i = 1; i < g_NAV_CurrentRoute.nCount; i++) pts.push_back({g_NAV_CurrentRoute.anWaypoint[i], nullptr});
    pts.push_back({0xFFFF, c.name});
    EXPECT_EQ(KX_STATUS_SUCCESS, Update(Body(pts, c.flags))) << c.name;
    const std::vector<U16> now = Current();
    ASSERT_EQ(pts.size() + 1, now.size()) << c.name;
    EXPECT_EQ(origin_, now[0]) << "the origin entry stays first";
    const WAYPOINT* w = T_NAV_pGetWaypoint(now.back());
    ASSERT_TRUE(Stored(now.back())) << c.name;
    // strnlen bounds the read, since strncpy leaves no terminator when a name fills its field.
    EXPECT_EQ(std::string(c.stored), std::string(w->sName, strnlen(w->sName, 12))) << c.name;
    EXPECT_EQ(c.status, w->u8Status) << c.name;
  }
}

TEST_F(CorvioRoute, FailuresAndNoRouteRunning)
{
  const std::vector<U16> route = Current();
  // a point that does not convert: 2, nothing changes
  Bytes bad = Body({{points_[0]}, {points_[1]}});
  const size_t y = 84 + 4 + 44;  // the first point's latitude
  const Bytes pole = Le32((U32)(85 * 6000000));
  // Only the first point is spoiled; the second stays valid, so an unchanged route shows that the
  // update is refused as a whole.
  std::copy(pole.begin(), pole.end(), bad.begin() + (long)y);
  EXPECT_EQ(KX_STATUS_FAIL, Update(bad));
  EXPECT_EQ(route, Current());
  // no route runs: a route start, answered as one
  T_CORVIO_pMode()->bRouteActive = FALSE;
  // The same message gets a different acknowledgement when no route runs, so the expected id is
  // passed instead of Update's default.
  EXPECT_EQ(KX_STATUS_SUCCESS, Update(Body({{points_[0]}}), GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK));
  EXPECT_TRUE(T_CORVIO_pMode()->bRouteActive);
  EXPECT_EQ(CORVIO_ROUTE_FWD_MODE, T_CORVIO_pMode()->eActiveMode);
}

}  // namespace
}  // namespace corvio_test
