// The simulated motor runs a stored route over the real navigation store: the unit's run-route
// body starts the route mode, the first target is the route's first point, and the tick takes the
// boat leg by leg to the route's end.
#include <string.h>

#include "corvio_store_fixture.h"
#include "gp_navig.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_nav_task.h"
#include "u_convert.h"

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

}  // namespace
}  // namespace corvio_test
