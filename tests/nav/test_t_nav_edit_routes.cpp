// The route and track pickers and the route information: the first row with and without the
// "Direction" row, the direction's two steps, a choice straight away or after its confirmation,
// nothing opened without stored items, and a route's legs (magnetic bearings, a gone waypoint,
// one waypoint only), with reviewed pictures.
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "t_nav_conf.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr.h"
#include "t_nav_twr_route.h"
#include "u_convert.h"

using namespace nav_test;

namespace rte_sel_test {

const ARRAY_OF_STRING_PTRS kTitle = U_WSTRING_TEXT27("Routes");
const ARRAY_OF_STRING_PTRS kSure = U_WSTRING_TEXT27("Travel this route?");
// Choices in the order they were made, as text: "route 4", "route 0 reverse" or "track 2". The
// number is the store slot, not the row in the list.
std::vector<std::string> g_calls;
void RouteChosen(U32 slot, BOOLEAN reverse) { g_calls.push_back("route " + std::to_string(slot) + (reverse ? " reverse" : "")); }
void TrackChosen(U32 slot) { g_calls.push_back("track " + std::to_string(slot)); }
struct Asked {
  std::string text;
  MESSAGEBOX_FUNCTION no, yes;
};
std::vector<Asked> g_asked;
// Takes the place of the message box. It returns at once without an answer, and the test answers
// later by calling the stored no or yes, which lets it look at the picker while the question is
// still open.
void Catch(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN, U32) { g_asked.push_back({s, no, yes}); }

class RoutePickers : public EditTest {
 protected:
  U16 a = 0, b = 0, c = 0;
  void SetUp() override
  {
    EditTest::SetUp();
    g_calls.clear();
    g_asked.clear();
    T_NAV_CONF_vSetConfirmForTest(Catch);
    // The bearing reference and the variation are removed before each test, so a test that wants
    // magnetic bearings has to set both itself.
    H_DATABASE_vDeleteEntry(Id("SUHD"));
    H_DATABASE_vDeleteEntry(Id("IMGV"));
    a = Wpt("Dock", 0, 0);
    // The three waypoints form a right angle: Dock to Reef runs due east, Reef to Buoy due north
    // and half as long. The leg tests take their expected bearings (90 and 0 true) and the ratio
    // of 2 from this.
    b = Wpt("Reef", 1852 * 2, 0);     // east of the dock
    c = Wpt("Buoy", 1852 * 2, 1852);  // north of the reef
  }
  void TearDown() override
  {
    T_NAV_CONF_vSetConfirmForTest(nullptr);
    EditTest::TearDown();
  }
  static U16 Wpt(const char* name, S32 dx, S32 dy)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = POINT{kBoat.x + dx, kBoat.y + dy};
    w.u32DateTime = 1753648200;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    return i;
  }
  // Overwrites the slot directly in the store, whatever it held. The count isn't checked against
  // the array, so callers must keep the list within a route's limit; the longest here has twelve
  // points.
  static void Route(U32 slot, const char* name, std::vector<U16> points)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    r->u32DateTime = 1753648200;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
  }
  static void Track(U32 slot, const char* name)
  {
    TRACK_HEADER* t = T_NAV_pGetTrackHeader(slot);
    *t = TRACK_HEADER{};
    t->u16Count = 40;
    t->u32DateTime = 1753648200;
    t->ptFirst = t->ptLast = t->ptLowerLeft = t->ptUpperRight = kBoat;
    // One byte less than the field is copied into a zeroed header, so the name always ends in a
    // zero.
    strncpy(t->sName, name, sizeof t->sName - 1);
  }
  // The bad click is looked at only if a good one was pending. When Good fails for lack of a good
  // click, a bad one stays pending for the next check.
  static bool Good() { return Clicked(SEMA_KEYCLICK_GOOD) && !Clicked(SEMA_KEYCLICK_BAD); }
  static bool Bad() { return Clicked(SEMA_KEYCLICK_BAD); }
  // Takes both clicks, so that those made while opening don't count in the first check.
  static void Quiet()
  {
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
};

TEST_F(RoutePickers, NothingStoredOpensNothing)
{
  EXPECT_FALSE(T_NAV_EDIT_bSelectRouteSetup(FALSE, RouteChosen, nullptr, kTitle));
  EXPECT_FALSE(T_NAV_EDIT_bSelectTrackSetup(TrackChosen, nullptr, kTitle));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(Registrations().empty());
}

TEST_F(RoutePickers, WithoutTheDirectionThePickerStartsOnTheFirstRoute)
{
  // The slots run against the names: slot 4 comes second by name and slot 9 first. Choosing the
  // second row must therefore report 4, which shows that the callback gets the slot and not the
  // row.
  Route(4, "Bay Loop", {a, b});
  Route(9, "Alpha Run", {a, b, c});
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, RouteChosen, nullptr, kTitle));
  Quiet();
  // The key is handled, hence the true result, even though there is nothing above the first route
  // and the click is the bad one.
  EXPECT_TRUE(Up());
  EXPECT_TRUE(Bad());
  EXPECT_TRUE(Drawn("edit_route_picker"));
  Down();
  Down();
  EXPECT_TRUE(Bad()) << "the last route";
  Right();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"route 4"})) << "by name: Alpha Run, then Bay Loop";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(RoutePickers, TheDirectionStepsOnceEachWay)
{
  Route(0, "Home", {a, b});
  // With the direction asked for, the highlight starts on that row and not on a route, so the
  // first Right switches Forward to Reverse.
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, RouteChosen, kSure, kTitle));
  Quiet();
  Right();
  EXPECT_TRUE(Good());
  Right();
  EXPECT_TRUE(Bad()) << "already Reverse";
  EXPECT_TRUE(Drawn("edit_route_picker_direction"));
  Left();
  EXPECT_TRUE(Good());
  Left();
  EXPECT_TRUE(Bad()) << "already Forward";
  // The two Lefts ended on Forward. Reverse is set again here, before moving down, so that the
  // callback can show the direction is carried along with the route.
  Right();
  Down();
  Left();
  EXPECT_TRUE(Bad()) << "left on a route";
  Right();  // asks first
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "Travel this route?");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_ROUTE);
  g_asked[0].yes();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"route 0 reverse"}));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(RoutePickers, TheTrackPickerChoosesAndItsNoAnswerOnlyCloses)
{
  Track(2, "Morning");
  Track(6, "Evening");
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(TrackChosen, kSure, kTitle));
  Quiet();
  Left();
  EXPECT_TRUE(Bad());
  Down();
  EXPECT_TRUE(Drawn("edit_track_picker"));
  Right();
  ASSERT_EQ(g_asked.size(), 1u);
  // Answering No closes the picker as Yes would, but without calling TrackChosen. The second
  // opening passes no question, so its Right chooses at once.
  g_asked[0].no();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(g_calls.empty());
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(TrackChosen, nullptr, kTitle));
  Right();
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(RoutePickers, TheRouteInformationGivesEachLegWithMagneticBearings)
{
  // Three waypoints make two legs, numbered 0 and 1. An east variation is subtracted from the true
  // bearing: 90 - 10 = 80 for the first leg, and 0 - 10 wraps to 350 for the second.
  Route(1, "Outing", {a, b, c});
  SetU32("SUHD", U_DEG_MAGNETIC);
  SetFloat("IMGV", 10.0f);
  T_NAV_EDIT_vRouteInfoSetup(1, kTitle);
  ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE_INFO);
  double brg = 0, dtg = 0;
  ASSERT_TRUE(T_NAV_EDIT_bRouteInfoLegForTest(0, &brg, &dtg));
  EXPECT_NEAR(brg, 80.0, 0.5) << "true 90, 10 degrees east variation";
  // The next call overwrites dtg, so the first leg's length is kept for the ratio.
  const double east = dtg;
  ASSERT_TRUE(T_NAV_EDIT_bRouteInfoLegForTest(1, &brg, &dtg));
  EXPECT_NEAR(brg, 350.0, 0.5) << "true north";
  EXPECT_NEAR(east / dtg, 2.0, 0.01) << "twice as far east as north, in the internal unit";
  // The ratio above would hold in any unit; this lower bound also checks the scale of the
  // distance.
  EXPECT_GT(dtg, 0.5 * dConvertToInternal(1.0, D_DISTANCE, U_NAUT_MILES));
  EXPECT_FALSE(T_NAV_EDIT_bRouteInfoLegForTest(2, &brg, &dtg)) << "the last waypoint begins no leg";
  EXPECT_TRUE(Drawn("edit_route_info"));
  Exit();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(RoutePickers, ATrueFiveIsAMagneticThreeFiftyFive)
{
  // The angle is atan(1620 / 18520), about 5.0 degrees. Less 10 degrees of variation it is -5,
  // which must come out as 355 and not as a negative bearing.
  const U16 north = Wpt("North", 1620, 1852 * 10);  // a bearing of about 5 degrees true from the dock
  Route(2, "Up", {a, north});
  SetU32("SUHD", U_DEG_MAGNETIC);
  SetFloat("IMGV", 10.0f);
  T_NAV_EDIT_vRouteInfoSetup(2, kTitle);
  double brg = 0, dtg = 0;
  ASSERT_TRUE(T_NAV_EDIT_bRouteInfoLegForTest(0, &brg, &dtg));
  EXPECT_NEAR(brg, 355.0, 1.0);
}

TEST_F(RoutePickers, ALegWhoseEndIsGoneHasNoValuesAndOneWaypointCannotScroll)
{
  Route(3, "Gone", {a, b});
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(b, TRUE));
  // Stored again after the deletion, so the leg ends at the deleted waypoint's index whatever
  // deleting it did to the route.
  Route(3, "Gone", {a, b});  // the route still names it
  T_NAV_EDIT_vRouteInfoSetup(3, kTitle);
  double brg = 0, dtg = 0;
  EXPECT_FALSE(T_NAV_EDIT_bRouteInfoLegForTest(0, &brg, &dtg));
  Exit();

  Route(5, "Single", {c});
  T_NAV_EDIT_vRouteInfoSetup(5, kTitle);
  Quiet();
  Down();
  EXPECT_TRUE(Bad());
  Up();
  EXPECT_TRUE(Bad());
  EXPECT_TRUE(Drawn("edit_route_info_single"));
  // Slots end at 49, so 50 is the first one outside. The information for slot 5 is still open at
  // this point, and the call must leave it as it is.
  T_NAV_EDIT_vRouteInfoSetup(50, kTitle);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE_INFO) << "an outside slot opens nothing (the open one stays)";
}

// Twelve legs scroll: the footer carries the down arrow, then both, centred on its 40-pixel span
// (its icon is wider than the span); twelve routes scroll the picker likewise.
TEST_F(RoutePickers, LongListsDrawTheirFooterOnTheSpan)
{
  std::vector<U16> points;
  // Buoy and Reef alternate, so neighbouring points always differ and each leg has a length.
  for (int i = 0; i < 12; i++) points.push_back(i % 2 ? b : c);
  Route(2, "Zigzag", points);
  T_NAV_EDIT_vRouteInfoSetup(2, kTitle);
  EXPECT_TRUE(Drawn("edit_route_info_down"));
  // Two steps down leave rows hidden both above and below, which is what brings up the double
  // arrow.
  Down();
  Down();
  EXPECT_TRUE(Drawn("edit_route_info_both"));
  Exit();

  // Starting at 10 gives every name two digits ("Run 10" to "Run 21"), so sorting by name keeps
  // the slot order. The loop also replaces the zigzag route in slot 2.
  for (U32 slot = 0; slot < 12; slot++) Route(slot, ("Run " + std::to_string(10 + slot)).c_str(), {a, b});
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, RouteChosen, nullptr, kTitle));
  EXPECT_TRUE(Drawn("edit_route_picker_down"));
}

}  // namespace rte_sel_test
