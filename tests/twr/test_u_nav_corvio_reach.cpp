// The autopilot's predicates: seen before, navigation allowed, a Trailix followed, and the reach
// of a waypoint, a Trailix and the cursor from the boat.
#include "gp_navig.h"
#include "twr_fixture.h"
#include "u_convert.h"
#include "u_nav_corvio_reach.h"

using namespace twr_test;

namespace corvio_reach_test {

constexpr double kStatuteMileM = 1609.344;
const POSITION kBoat = {34.325, -83.958};

POINT Metres(POSITION p)
{
  POINT pt = {};
  nv_DegrToMeter(&p, &pt);
  return pt;
}
// A point the given statute miles north of the boat (a nautical mile is a minute of latitude).
POINT NorthMiles(double miles) { return Metres({kBoat.lat + miles * kStatuteMileM / 1852.0 / 60.0, kBoat.lon}); }

void SetBool(FOURCHARID k, bool v)
{
  H_DATABASE_bUpdateEverythingBoolean(k, v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

class CorvioReach : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    const POINT boat = Metres(kBoat);
    // The boat's position is stored in metres, not degrees: y is the northward part and x the
    // eastward part.
    SetS32(FCC("ILAT"), boat.y);
    SetS32(FCC("ILON"), boat.x);
  }
  static U16 Waypoint(POINT pt, U32 status = NAV_STATUS_WAYPOINT)
  {
    WAYPOINT w = Record(status, FALSE, "W", pt);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
};

TEST_F(CorvioReach, SeenBeforeInTheSimulatorAndPointOfSaleElseTheStoredFlag)
{
  // -1 stands for a missing item, which is a different case from a stored 0 or false.
  struct Case {
    int state;  // -1: no 'CCST'
    int found;  // -1: no 'SIUF'
    bool seen;
  };
  // States 4 and 6 count as seen even with the flag false or missing. States 2 and 3, and no state
  // at all, leave the decision to the flag, and a missing flag means not seen.
  for (const Case c : {Case{4, 0, true}, Case{6, -1, true}, Case{2, 1, true}, Case{2, 0, false}, Case{3, -1, false},
                       Case{-1, 1, true}, Case{-1, -1, false}}) {
    // Both items go first, so a -1 case does not read what the case before it stored.
    H_DATABASE_vDeleteEntry(FCC("CCST"));
    H_DATABASE_vDeleteEntry(FCC("SIUF"));
    if (c.state >= 0) SetU32(FCC("CCST"), (U32)c.state);
    if (c.found >= 0) SetBool(FCC("SIUF"), c.found == 1);
    EXPECT_EQ(U_NAV_CORVIO_bIsCorvioConnectedBefore(), c.seen ? TRUE : FALSE) << "state " << c.state << ", found " << c.found;
  }
}

TEST_F(CorvioReach, NavigationAllowedAndTrailixFollowedReadTheAutopilotItems)
{
  // Read before the item is first written: a missing item means not allowed.
  EXPECT_FALSE(U_NAV_CORVIO_bIsCorvioNavigationEnabled());
  SetBool(FCC("IPNE"), true);
  EXPECT_TRUE(U_NAV_CORVIO_bIsCorvioNavigationEnabled());
  SetBool(FCC("IPNE"), false);
  EXPECT_FALSE(U_NAV_CORVIO_bIsCorvioNavigationEnabled());

  EXPECT_FALSE(U_NAV_CORVIO_bIsTrailixNavActive()) << "no items";
  struct Case {
    bool navigating;
    U32 mode;
    bool following;
  };
  // Both items must agree: modes 1 and 2 count as following, but mode 1 with navigation off does
  // not.
  for (const Case c : {Case{true, 1, true}, Case{true, 2, true}, Case{true, 5, false}, Case{true, 0, false},
                       Case{false, 1, false}}) {
    SetBool(FCC("IPNO"), c.navigating);
    SetU32(FCC("IPMD"), c.mode);
    EXPECT_EQ(U_NAV_CORVIO_bIsTrailixNavActive(), c.following ? TRUE : FALSE) << c.navigating << " mode " << c.mode;
  }
}

TEST_F(CorvioReach, AWaypointIsWithinReachUnderAQuarterMileOfTheBoat)
{
  // A quarter mile is 402.3 m. The three lie at about 321.9, 386.2 and 402.7 m, so the last is
  // beyond the limit by less than half a metre.
  const U16 near = Waypoint(NorthMiles(0.2)), edge = Waypoint(NorthMiles(0.24)), far = Waypoint(NorthMiles(0.2502));
  const U16 temporary = Waypoint(NorthMiles(0.1), NAV_STATUS_TEMPORARY);
  EXPECT_TRUE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(near));
  EXPECT_TRUE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(edge));
  EXPECT_FALSE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(far));
  EXPECT_TRUE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(temporary));
  EXPECT_FALSE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(0xFFFF));
  EXPECT_FALSE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(near + 10)) << "a free slot";
  // Losing one of the two coordinates is enough to put a waypoint out of reach that was within it
  // above.
  H_DATABASE_vDeleteEntry(FCC("ILON"));
  EXPECT_FALSE(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(near)) << "no boat position";
}

TEST_F(CorvioReach, ATrailixAndTheCursorAreJudgedByTheirStoredDistances)
{
  // The record is filled in place, without a real line of points, because the predicate goes by
  // the point count and the stored distance.
  TRAILIX* t = T_NAV_pGetTrailix(3);
  *t = TRAILIX{};
  t->tHeader.nCount = 2;
  t->tHeader.u32ClosestDTG = 322;  // metres: 0.2 mile
  EXPECT_TRUE(U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(3));
  t->tHeader.u32ClosestDTG = 403;  // just past 0.25 mile
  EXPECT_FALSE(U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(3));
  // A distance of 0 would be within reach, so the refusal below can only come from the point count
  // of 0.
  t->tHeader.u32ClosestDTG = 0;
  t->tHeader.nCount = 0;
  EXPECT_FALSE(U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(3)) << "a free slot";
  // The first index past the table is refused too.
  EXPECT_FALSE(U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(NAV_MAX_TRAILIX));
  *t = TRAILIX{};

  EXPECT_FALSE(U_NAV_CORVIO_bIsCursorPointCloseForCorvioNav()) << "no 'ICBD'";
  // The cursor is held to the same quarter mile of 402.3 m: 322 m is within it and 403 m is not.
  H_DATABASE_bUpdateEverythingFloat(FCC("ICBD"), 322.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
  EXPECT_TRUE(U_NAV_CORVIO_bIsCursorPointCloseForCorvioNav());
  H_DATABASE_bUpdateEverythingFloat(FCC("ICBD"), 403.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
  EXPECT_FALSE(U_NAV_CORVIO_bIsCursorPointCloseForCorvioNav());
}

}  // namespace corvio_reach_test
