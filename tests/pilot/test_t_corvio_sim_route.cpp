// The simulated motor over the real navigation store: a stored route (the unit's run-route body
// starts the route mode, the first target is the route's first point, and the tick takes the boat
// leg by leg to the route's end), and the anchorix: the thrust before it back however the hold
// ends, and a jog moving the hold point.
#include <string.h>

#include "corvio_store_fixture.h"
#include "gp_navig.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_nav_task.h"
#include "u_convert.h"
#include "u_nav.h"

#include <functional>
#include <utility>

namespace corvio_test {
namespace {

class CorvioSimRoute : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    // the store's motor goes: the simulator's own motor stands in
    db_test::UnregisterMailboxes({M_CORVIO});
    T_CORVIO_vInit();
    Reset();
    NewData("CCST", 4);
    ASSERT_TRUE(T_CORVIO_bIsSimulated());
    NewData("SINE", 1);
    NewData("SIAP", 1);  // the propeller comes on with a navigation
    const POSITION here = {45.0, -84.0};
    nv_DegrToMeter(&here, &base_);
    Boat(base_);
    g_NAV_CurrentRoute = ROUTE{};
    H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    Reset();
  }
  void TearDown() override
  {
    g_NAV_CurrentRoute = ROUTE{};
    CorvioStore::TearDown();
  }
  static void Boat(POINT p)
  {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), p.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), p.x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
  }
  ROUTE ThreePoints()
  {
    ROUTE r = {};
    strncpy(r.sName, "LAKE", sizeof r.sName);
    for (int i = 0; i < 3; i++) {
      WAYPOINT w = {};
      w.u8Status = NAV_STATUS_WAYPOINT;
      w.u8Icon = 3;
      snprintf(w.sName, sizeof w.sName, "LEG%d", i + 1);
      w.pt = {base_.x + 200 * (i + 1), base_.y + (i == 1 ? 150 : 0)};
      points_[i] = w.pt;
      r.anWaypoint[i] = T_NAV_nAddWaypoint(&w, FALSE);
      EXPECT_NE(NAV_NO_WAYPOINT, r.anWaypoint[i]);
    }
    r.nCount = 3;
    return r;
  }
  static CORVIO_MODE_STATE& Mode() { return *T_CORVIO_pMode(); }
  static bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
  static U8 Thrust() { return T_CORVIO_pLink()->u8PropThrust; }
  // The hold's waypoint ('IPSL'); none: a waypoint far away.
  static WAYPOINT Hold()
  {
    WAYPOINT w = {};
    const U32 i = U32Item("IPSL");
    if (i == 0xFFFF || !T_NAV_pGetWaypoint(i)) return WAYPOINT{};
    T_NAV_vCopyWaypoint(i, &w);
    return w;
  }
  POINT base_{};
  POINT points_[3]{};
};

TEST_F(CorvioSimRoute, ARouteIsFollowedLegByLegToItsEnd)
{
  const ROUTE route = ThreePoints();
  T_CORVIO_vRunRoute(&route, 0, 0);
  ASSERT_EQ(CORVIO_ROUTE_FWD_MODE, Mode().eActiveMode);
  EXPECT_TRUE(Mode().bRouteActive);
  EXPECT_EQ(1u, U32Item("IPRP")) << "the propeller on";
  EXPECT_EQ(1u, U32Item("INIP"));
  ASSERT_TRUE(Same(points_[0], T_CORVIO_tLegPoint(LEG_TARGET))) << "the first target is the route's first point";
  EXPECT_TRUE(Same(base_, T_CORVIO_tLegPoint(LEG_ORIGIN))) << "from the boat";
  EXPECT_TRUE(g_sent.empty()) << "nothing goes to the network";

  // on the way to a point nothing changes; at it the next point is the target
  for (int leg = 0; leg < 2; leg++) {
    Boat({points_[leg].x - 50, points_[leg].y});
    Ticks(1);
    EXPECT_TRUE(Same(points_[leg], T_CORVIO_tLegPoint(LEG_TARGET))) << leg;
    Boat(points_[leg]);
    Ticks(1);
    ASSERT_TRUE(Mode().bNavigationActive) << leg;
    EXPECT_TRUE(Same(points_[leg + 1], T_CORVIO_tLegPoint(LEG_TARGET))) << leg;
    EXPECT_EQ((U32)leg + 2, U32Item("INIP"));
  }
  Boat(points_[2]);
  Ticks(1);
  EXPECT_FALSE(Mode().bNavigationActive) << "the route ends at its last point";
  EXPECT_FALSE(Mode().bRouteActive);
  EXPECT_EQ(0u, U32Item("IPRP")) << "the arrival switches the propeller off";
}

// The owner's thrust (7.0, 14 half-steps) goes to 0 while the anchorix holds and comes back
// however the hold ends: a new navigation, a steer, the hold's own end or a resume.
TEST_F(CorvioSimRoute, TheThrustBeforeAnAnchorixComesBackHoweverTheHoldEnds)
{
  const ROUTE route = ThreePoints();
  const std::vector<std::pair<const char*, std::function<void()>>> endings = {
      {"a route travelled", [&] { T_CORVIO_vRunRoute(&route, 0, 0); }},
      {"a steer", [] { T_CORVIO_vSendGmsgCmd(KX_CMD_STEER, KX_STEER_LEFT, 0); }},
      {"the hold's own end", [] { T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_STOP_ANCHORIX); }},
      {"the motor's cancel", [] { T_CORVIO_bCancelActiveMode(FALSE); }},
  };
  for (const auto& [name, end] : endings) {
    T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, 14, 0);
    T_CORVIO_vStartSimAnchorix();
    ASSERT_EQ(CORVIO_ANCHORIX_MODE, Mode().eActiveMode) << name;
    EXPECT_EQ(0, Thrust()) << name << ": the motor holds";
    T_CORVIO_vStartSimAnchorix();  // a second hold keeps the first one's thrust
    end();
    EXPECT_FALSE(Mode().bAnchorixActive) << name;
    EXPECT_EQ(14, Thrust()) << name;
    EXPECT_NEAR(7.0f, FloatItem("IPPT"), 1e-6) << name << ": the panel shows it";
    T_CORVIO_bCancelActiveMode(FALSE);
  }
  // a go-to that ends in an anchorix runs at full thrust and gives the owner's back when cancelled
  T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, 6, 0);
  const WAYPOINT w = *T_NAV_pGetWaypoint(route.anWaypoint[0]);
  GMSG_CRVO_U_WAYPOINT b = {};
  T_CORVIO_bWaypointToGmsg(&b, &w);
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_GOTO_ANCHORIX, &DT_CRVO_U_WAYPOINT, &b);
  ASSERT_EQ(CORVIO_GOTO_ANCHORIX_MODE, Mode().eActiveMode);
  EXPECT_EQ(20, Thrust());
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_STOP_GOTO);
  EXPECT_EQ(CORVIO_MANUAL_MODE, Mode().eActiveMode);
  EXPECT_EQ(6, Thrust());
}

// A jog moves the hold point five feet (1.524 m, to the whole chart metre) ahead, astern, left or
// right of the boat's heading (east here); the hold's own mark goes with it and stays the hold.
TEST_F(CorvioSimRoute, AJogMovesTheHoldPointFiveFeetAboutTheBoatsHeading)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 90, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
  // chart metres per ground metre here, along each axis
  const double k = U_NAV_u16ScalingMMPerKm(base_.y) / 1024.0, step = 1.524 * k;
  struct Case {
    U32 dir;
    double east, north;  // chart metres the hold point moves
  } cases[] = {{KX_BUMP_FORWARD, step, 0}, {KX_BUMP_BACK, -step, 0}, {KX_BUMP_LEFT, 0, step}, {KX_BUMP_RIGHT, 0, -step}};
  for (const Case& c : cases) {
    Boat(base_);
    T_CORVIO_vStartSimAnchorix();
    const U32 hold = U32Item("IPSL");
    const POINT from = Hold().pt;
    ASSERT_TRUE(Same(base_, from)) << c.dir;
    T_CORVIO_vSendGmsgCmd(KX_CMD_ANCHORIX_BUMP, c.dir, 0);
    const POINT to = Hold().pt;
    EXPECT_EQ(hold, U32Item("IPSL")) << c.dir << ": the same hold";
    EXPECT_NEAR(from.x + c.east, to.x, 1.0) << c.dir;
    EXPECT_NEAR(from.y + c.north, to.y, 1.0) << c.dir;
    EXPECT_NEAR(1.524, T_NAV_fDistanceBetweenPoints(from, to), 0.4) << c.dir << ": whole chart metres";
    EXPECT_TRUE(Same(to, T_CORVIO_tLegPoint(LEG_TARGET))) << c.dir << ": the motor holds there";
    EXPECT_EQ(CORVIO_ANCHORIX_MODE, Mode().eActiveMode);
    T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_STOP_ANCHORIX);
  }
}

// A hold on one of the owner's waypoints: the jog holds at a new mark five feet on, and the
// owner's waypoint keeps its place and gets its icon back. Without a hold a jog does nothing.
TEST_F(CorvioSimRoute, AJogOffTheOwnersWaypointLeavesItWhereItIs)
{
  WAYPOINT home = {};
  home.u8Status = NAV_STATUS_WAYPOINT;
  home.u8Icon = 3;
  strncpy(home.sName, "HOME", sizeof home.sName);
  home.pt = base_;
  const U16 index = T_NAV_nAddWaypoint(&home, FALSE);
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
  T_CORVIO_vSendGmsgCmd(KX_CMD_ANCHORIX_BUMP, KX_BUMP_FORWARD, 0);
  EXPECT_EQ(0xFFFFu, U32Item("IPSL")) << "no hold: nothing";
  T_CORVIO_vStartSimAnchorix();
  ASSERT_EQ((U32)index, U32Item("IPSL"));
  T_CORVIO_vSendGmsgCmd(KX_CMD_ANCHORIX_BUMP, KX_BUMP_BACK, 0);
  const U32 hold = U32Item("IPSL");
  EXPECT_NE((U32)index, hold);
  EXPECT_NEAR(1.524, T_NAV_fDistanceBetweenPoints(base_, Hold().pt), 0.4);
  EXPECT_LT(Hold().pt.y, base_.y) << "astern of the boat's heading north";
  EXPECT_EQ(CORVIO_ANCHORIX_MODE, Mode().eActiveMode);
  const WAYPOINT* after = T_NAV_pGetWaypoint(index);
  ASSERT_NE(nullptr, after);
  EXPECT_TRUE(Same(base_, after->pt));
  EXPECT_EQ(3, after->u8Icon);
}

}  // namespace
}  // namespace corvio_test
