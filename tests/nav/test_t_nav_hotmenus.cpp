// Route and waypoint hot menus as the menu task receives them: the route slots of the cursor
// waypoint, the last saved and travelled route, the last waypoint, "Cursor To", deleting a
// waypoint in use, the alarm sliders and the GoTo menu's route lists.
#include <set>

#include "menu_fixture.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_cursor.h"
#include "t_nav_group_data.h"
#include "t_nav_goto.h"
#include "t_nav_hotmenus.h"
#include "t_nav_items.h"
#include "t_nav_progress.h"
#include "t_nav_task.h"
#include "t_nav_twr_shared.h"
#include "t_nav_views.h"

using namespace nav_test;

namespace {

// The place string the slot tests compare with `Item::place`. It has to name the same view and
// split that `SetUp` selects and that the direct registration calls pass; otherwise correctly
// registered menus would fail the comparison.
const std::string kPane = HotPane(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);

// Puts the chart view in a full window before a test starts, so cursor slot menus land in the pane
// `kPane` names. The tests then follow one pattern: change an item or call a menu function,
// collect the menu task's traffic with `Take()`, and compare additions and removals. `Take()`
// empties the record, so a second call returns just what arrived since the first.
class HotMenus : public MenuTest {
 protected:
  void SetUp() override
  {
    MenuTest::SetUp();
    SetView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  }
  // A waypoint in `routes` stored routes (slots 0 ..), each with one other point.
  U16 WaypointInRoutes(int routes)
  {
    // W and O are shared by the stored routes, which differ in slot and name alone. Route r goes
    // into slot r, so six routes are numbered 0 to 5, and W is the last point of each.
    const U16 w = AddNamed(North(100), "W");
    const U16 other = AddNamed(North(300), "O");
    for (int r = 0; r < routes; r++) StoreRoute((U16)r, ("R" + std::to_string(r)).c_str(), {other, w});
    return w;
  }
  // Keeps the additions and drops the removals. The title is not enough to go by, because the last
  // saved route and the GoTo menu also use "Route"; the five priorities from
  // `MENU_CURSORED_ROUTE_0` on single out the cursor slots. The result points into `v`, so a
  // caller that reads the items must keep the vector alive and unchanged. Passing a temporary is
  // fine just for `empty()`.
  std::vector<const Item*> Slots(const std::vector<Item>& v)
  {
    std::vector<const Item*> out;
    for (const Item& i : v)
      if (!i.removed && i.title == "Route" && i.d.menuPriority >= MENU_CURSORED_ROUTE_0 &&
          i.d.menuPriority < MENU_CURSORED_ROUTE_0 + 5)
        out.push_back(&i);
    return out;
  }
};

TEST_F(HotMenus, CursorWaypointInSixRoutesGivesFiveSlotMenus)
{
  const U16 w = WaypointInRoutes(6);
  T_NAV_vUpdateCursorWaypoint(w);
  const auto items = Take();
  const auto slots = Slots(items);
  ASSERT_EQ(slots.size(), 5u);
  std::set<S32> routes;
  for (U32 s = 0; s < 5; s++) {
    const Item& i = *slots[s];
    EXPECT_EQ(i.place, kPane);
    EXPECT_EQ(i.d.menuPriority, MENU_CURSORED_ROUTE_0 + s);
    EXPECT_EQ(i.entries, (std::vector<std::string>{"Travel Forward", "Travel Reverse", "Edit", "Delete"}));
    EXPECT_TRUE(i.d.parameters.actionList.bConfirm[3]) << "Delete asks first";
    // Builds the slot's item name, terminated for use as a C string: s = 2 gives "IRT2". The
    // menu's list carries the id of that item, and the item holds the number of the route shown in
    // the slot.
    const char key[5] = {'I', 'R', 'T', (char)('0' + s), 0};
    EXPECT_EQ(i.d.parameters.actionList.FourCharId, Id(key));
    routes.insert(S32Item(key));
  }
  EXPECT_EQ(routes.size(), 5u) << "five different routes";
  // Five different numbers out of 0 to 5 that include both 0 and 5 leave out one route between 1
  // and 4. Which one is dropped is not fixed here.
  EXPECT_EQ(*routes.begin(), 0);
  EXPECT_EQ(*routes.rbegin(), 5);
  // Each slot has its own text table, so that the menu task tells them apart.
  EXPECT_NE(slots[0]->d.pMenuName, slots[1]->d.pMenuName);
  // Registering a slot again changes nothing.
  T_NAV_vRegister_Routes_Under_Cursor_Menu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, 2);
  EXPECT_TRUE(Slots(Take()).empty());
}

TEST_F(HotMenus, TheTravelledRouteOffersOnlyEditAndDelete)
{
  const U16 w = WaypointInRoutes(1);
  // Route 0 has to be the travelled one before the cursor waypoint is updated, because the choice
  // between two and four entries is made when the slot is registered.
  SetS32("CCRT", 0);
  T_NAV_vUpdateCursorWaypoint(w);
  const auto items = Take();
  const auto slots = Slots(items);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->entries, (std::vector<std::string>{"Edit", "Delete"}));
  // In the short list Delete sits at index 1, not 3, so the confirmation flag and the action
  // pointers must shift with the entries.
  EXPECT_TRUE(slots[0]->d.parameters.actionList.bConfirm[1]);
  EXPECT_EQ(slots[0]->d.parameters.actionList.pt2Function[0], T_NAV_vEditCursoredRoute0);
  // The navigation ends: the slot offers travel again.
  T_NAV_vEndNavigationNow();
  const auto after = Take();
  // The short list must be withdrawn as well as the long one added, or the slot would hold two
  // menus.
  EXPECT_EQ(Removed(after, "Route"), 1);
  const auto again = Slots(after);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->entries.size(), 4u);
}

TEST_F(HotMenus, DeletingTheLastRouteThroughTheWaypointLeavesNoSlotMenu)
{
  const U16 w = WaypointInRoutes(2);
  T_NAV_vUpdateCursorWaypoint(w);
  const auto first = Take();
  ASSERT_EQ(Slots(first).size(), 2u);
  // Read before the deletion, because afterwards "IRT0" refers to the route that moved up into the
  // slot.
  const S32 route = S32Item("IRT0");
  T_NAV_vDeleteCursoredRoute0();
  auto items = Take();
  // One route was deleted but two menus are removed: both slots are withdrawn, and the remaining
  // route is registered afresh from slot 0.
  EXPECT_EQ(Removed(items, "Route"), 2);
  ASSERT_EQ(Slots(items).size(), 1u) << "the other route comes back in slot 0";
  // A deleted route keeps its place in the store and is recognised by a point count of zero.
  EXPECT_EQ(T_NAV_pGetRoute((U32)route)->nCount, 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  T_NAV_vDeleteCursoredRoute0();
  items = Take();
  EXPECT_EQ(Removed(items, "Route"), 1);
  EXPECT_TRUE(Slots(items).empty());
  // -1 marks a slot without a route; a stale number here would let a slot action reach a deleted
  // route.
  EXPECT_EQ(S32Item("IRT0"), -1);
  EXPECT_EQ(S32Item("IRT1"), -1);
}

TEST_F(HotMenus, ASlotAboveFourIsIgnored)
{
  T_NAV_vRegister_Routes_Under_Cursor_Menu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, 3);
  // The largest U32 reads as -1 when treated as signed, and -1 would pass a signed "less than 5"
  // test. This call pins the unsigned comparison.
  T_NAV_vRegister_Routes_Under_Cursor_Menu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0xFFFFFFFF, 3);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(Exists("IRT5"));
  // The delete action needs the same bound as the registration, since it takes a slot number too.
  T_NAV_vDeleteCursoredRoute(7);
  EXPECT_TRUE(Take().empty());
}

TEST_F(HotMenus, LastWaypointListFollowsTheAutopilot)
{
  struct Case {
    bool autopilot, version3;
    U8 icon;
    std::vector<std::string> entries;
  };
  // "Anchorix" needs an autopilot and a waypoint that does not already have the Anchorix icon.
  // "Circle" needs an autopilot and version3, whatever the icon. The first row has version3
  // without an autopilot and gets neither; the fourth loses "Anchorix" to its icon but keeps
  // "Circle".
  const std::vector<Case> cases = {
      {false, true, 0, {"Edit", "Delete", "Go To", "Target", "Grid"}},
      {true, false, 0, {"Edit", "Delete", "Go To", "Anchorix", "Target", "Grid"}},
      {true, true, 0, {"Edit", "Delete", "Go To", "Anchorix", "Circle", "Target", "Grid"}},
      {true, true, CORVIO_ANCHORIX_ICON, {"Edit", "Delete", "Go To", "Circle", "Target", "Grid"}},
      {true, false, CORVIO_ANCHORIX_ICON, {"Edit", "Delete", "Go To", "Target", "Grid"}},
  };
  for (const Case& c : cases) {
    WAYPOINT wp = {};
    wp.u8Status = NAV_STATUS_WAYPOINT;
    wp.pt = North(50);
    wp.u8Icon = c.icon;
    const U16 w = T_NAV_nAddWaypoint(&wp, FALSE);
    SetBool("IPNE", c.autopilot);
    Notify("IP30", c.version3);
    SetU32("CLWC", w);
    // Discards whatever the preparation above sent to the menu task, so that the next `Take()`
    // holds the registration under test alone.
    Take();
    T_NAV_vRegister_Last_Waypoint_Menu();
    const auto items = Take();
    const auto lists = Added(items, "Waypoint");
    ASSERT_EQ(lists.size(), (size_t)NAV_VIEWS_COUNT);
    for (const Item* i : lists) {
      EXPECT_EQ(i->entries, c.entries) << c.autopilot << c.version3 << (int)c.icon;
      EXPECT_EQ(i->d.parameters.actionList.FourCharId, FCC("CLWC"));
      EXPECT_EQ(i->d.menuPriority, MENU_LAST_CREATED_WYPT);
    }
    EXPECT_TRUE(T_NAV_bLastWaypointMenuCreated());
    // The menu is withdrawn and its waypoint deleted before the next row, so one row's lists
    // cannot be counted in another's.
    T_NAV_vUnregister_Last_Waypoint_Menu();
    EXPECT_EQ(Removed(Take(), "Waypoint"), NAV_VIEWS_COUNT + 1) << "and the autopilot remote pane";
    EXPECT_FALSE(T_NAV_bLastWaypointMenuCreated());
    T_NAV_bDeleteWaypoint(w, FALSE);
  }
  // Without 'CLWC' nothing is registered.
  H_DATABASE_vDeleteEntry(FCC("CLWC"));
  Take();
  T_NAV_vRegister_Last_Waypoint_Menu();
  EXPECT_TRUE(Take().empty());
}

TEST_F(HotMenus, AWaypointInARouteCannotBeDeleted)
{
  const U16 inStored = WaypointInRoutes(1);
  const U16 inCurrent = AddNamed(North(500), "C");
  const U16 free = AddNamed(North(700), "F");
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  // The link gives the later deletion something to undo; without it the check on group membership
  // would pass even if nothing were unlinked.
  T_NAV_GROUP_DATA_bAddLink(root, free);
  // The current route is shared data, so its count and its points are changed together under
  // `RES_NAV_DATA`.
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_CurrentRoute.nCount = 1;
  g_NAV_CurrentRoute.anWaypoint[0] = inCurrent;
  L_MUTEX_Unlock(RES_NAV_DATA);
  // `inCurrent` belongs to no stored route, so its refusal shows that the current route is
  // searched as well as the store.
  for (U16 w : {inStored, inCurrent}) {
    const std::string log = Logged([&] { T_NAV_vDeleteSelectedWaypoint(w); });
    EXPECT_TRUE(Has(log, "Waypoint cannot be deleted because it is used in a route")) << w;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
    EXPECT_TRUE(Stored(w));
  }
  SetU32("CLWC", free);
  // Resets the recorded calls, so the count of one below belongs to this deletion.
  T_NAV_CALLS_vClear();
  T_NAV_vDeleteLastWaypoint();
  EXPECT_FALSE(Stored(free));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(CorvioCount("U_CORVIO_vDeleteWaypoint"), 1u);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(free)) << "unlinked from the group tree";
  // No cursor waypoint: nothing to delete.
  SetU32("ICWP", 0xFFFF);
  T_NAV_vDeleteCursorWaypoint();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(HotMenus, CursorToGoesWithTheLastPointAndComesBackWithTheFirst)
{
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_TRUE(Take().empty()) << "nothing to move to";
  const U16 w = AddNamed(North(100), "W");
  // The item is written before its change is announced, so whoever handles the notice finds the
  // new waypoint number in place.
  SetU32("CLWC", w);
  Notify("CLWC", w);  // a new last waypoint
  auto items = Take();
  const auto added = Added(items, "Cursor To Waypoint");
  ASSERT_EQ(added.size(), (size_t)NAV_CHART_VIEWS_COUNT);
  EXPECT_EQ(added[0]->d.menuUserLevel, M_ADVANCED);
  EXPECT_EQ(added[0]->d.parameters.action.pt2Function, T_NAV_vSelectWaypointToCursorTo);
  EXPECT_EQ(Added(items, "Waypoint").size(), (size_t)NAV_VIEWS_COUNT) << "and the last-waypoint menu";
  // Registered again, it keeps its name.
  SetBool("IPNE", true);
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_TRUE(Take().empty());
  // No registration update is called after this: deleting the last waypoint has to withdraw the
  // menu by itself.
  T_NAV_bDeleteWaypoint(w, FALSE);  // the store takes it away with the last point
  items = Take();
  EXPECT_EQ(Removed(items, "Cursor To Waypoint"), NAV_CHART_VIEWS_COUNT) << "removed under its own name";
  EXPECT_FALSE(T_NAV_bCursorToWaypointMenuCreated());
  // A Trailix alone counts once an autopilot has been seen.
  SetBool("SIUF", true);
  TRAILIX t = {};
  t.tHeader.nCount = 2;
  strcpy(t.tHeader.sName, "T1");
  const U16 trailix = T_NAV_u16TrailixAdd(&t);
  ASSERT_NE(trailix, 0xFFFF);
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  items = Take();
  ASSERT_EQ(Added(items, "Cursor To").size(), (size_t)NAV_CHART_VIEWS_COUNT);
  EXPECT_EQ(Added(items, "Cursor To")[0]->d.parameters.action.pt2Function, T_NAV_vSelectTWRPointToCursorTo);
  T_NAV_bDeleteTrailix(trailix, FALSE);
  // Unlike the waypoint deletion above, the Trailix deletion is followed by an explicit update
  // before the removal is expected.
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_EQ(Removed(Take(), "Cursor To"), NAV_CHART_VIEWS_COUNT);
}

TEST_F(HotMenus, CursorToWithoutWaypointsSaysSo)
{
  const std::string log = Logged([] { T_NAV_vSelectWaypointToCursorTo(); });
  EXPECT_TRUE(Has(log, "No Saved Waypoints Available"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  const U16 w = AddNamed(North(100), "W");
  T_NAV_vSelectWaypointToCursorTo();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The picker's choice moves the cursor there and makes it the cursor waypoint.
  SetFloat("IHDG", 0.0f);
  T_NAV_vCursorToWaypoint(w);
  EXPECT_EQ(S32Item("ICLT"), North(100).y);
  EXPECT_EQ(U32Item("ICWP"), (U32)w);
  EXPECT_TRUE(T_NAV_ITEM_bTrue("ICAC"));
  ST_POINT_TYPE_INDEX route = {};
  route.nType = TWR_TYPE_ROUTE;
  // Asking for a click also consumes it. This call throws away a leftover bad click, so the one
  // checked below must come from the refused route.
  Clicked(SEMA_KEYCLICK_BAD);
  T_NAV_vCursorToTWRPoint(&route);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(HotMenus, SavedAndTravelledRouteMenusRegisterOnce)
{
  // The test stores no route 3: registration follows the number in the item. The repeated notice
  // must not add a second set of lists.
  SetS32("CLRT", 3);
  Notify("CLRT", 3);
  Notify("CLRT", 3);
  auto items = Take();
  const auto last = Added(items, "Route");
  ASSERT_EQ(last.size(), (size_t)NAV_VIEWS_COUNT);
  EXPECT_EQ(last[0]->d.menuPriority, MENU_LAST_SAVED_ROUTE);
  EXPECT_EQ(last[0]->entries, (std::vector<std::string>{"Travel Forward", "Travel Reverse", "Edit", "Delete"}));
  T_NAV_vUnregister_Last_Saved_Route_Menu();
  EXPECT_EQ(Removed(Take(), "Route"), NAV_VIEWS_COUNT);
  // -1 means that no route is being travelled. The notice carries the same value cast to U32, and
  // it must not be taken for a large route number.
  SetS32("CCRT", -1);
  Notify("CCRT", (U32)-1);
  EXPECT_TRUE(Added(Take(), "Reverse").empty());
  SetS32("CCRT", 2);
  Notify("CCRT", 2);
  Notify("CCRT", 2);
  EXPECT_EQ(Added(Take(), "Reverse").size(), (size_t)NAV_VIEWS_COUNT);
  T_NAV_vUnregister_Current_Traveling_Route_Menu();
  EXPECT_EQ(Removed(Take(), "Reverse"), NAV_VIEWS_COUNT);
}

// The store takes the last saved route's menu away when that route is deleted, and only then.
TEST_F(HotMenus, DeletingTheLastSavedRouteTakesItsMenuAway)
{
  // The cursor waypoint is not set here, so no cursor slot menus appear under the title "Route" to
  // disturb the removal counts.
  WaypointInRoutes(4);
  SetS32("CLRT", 3);
  Notify("CLRT", 3);
  ASSERT_EQ(Added(Take(), "Route").size(), (size_t)NAV_VIEWS_COUNT);
  ASSERT_TRUE(T_NAV_bDeleteRoute(1, FALSE));
  EXPECT_EQ(Removed(Take(), "Route"), 0);
  ASSERT_TRUE(T_NAV_bDeleteRoute(3, FALSE));
  EXPECT_EQ(Removed(Take(), "Route"), NAV_VIEWS_COUNT);
}

TEST_F(HotMenus, AlarmSlidersCarryTheirLimits)
{
  // FALSE registers the two sliders and TRUE takes them away again.
  T_NAV_vRegisterArrivalAlarms(FALSE);
  auto items = Take();
  const Item* off = AddedAt(items, "Off Course Alarm", "tab:Alarms");
  const Item* arrival = AddedAt(items, "Arrival Alarm", "tab:Alarms");
  ASSERT_NE(off, nullptr);
  ASSERT_NE(arrival, nullptr);
  EXPECT_EQ(off->d.menuPriority, MENU_OFF_COURSE_ALARM);
  EXPECT_EQ(off->d.parameters.slider.FourCharId, FCC("SNAO"));
  EXPECT_EQ(arrival->d.parameters.slider.FourCharId, FCC("SNAA"));
  EXPECT_STREQ(off->d.parameters.slider.pCtrlTextLeft[0], "Off");
  // The limits are a table with one row per unit, ended by `U_NONE`. The rows are separate round
  // figures and not conversions of each other: 1000 metres in steps of 10 is 100 steps, 3000 feet
  // in steps of 25 is 120.
  const MENU_LIMITS* l = off->d.parameters.slider.pLimits;
  EXPECT_EQ(l[0].Units, U_METRES);
  EXPECT_EQ(l[0].fMaximum, 1000.0f);
  EXPECT_EQ(l[0].fIncrement, 10.0f);
  EXPECT_EQ(l[1].Units, U_FEET);
  EXPECT_EQ(l[1].fMaximum, 3000.0f);
  EXPECT_EQ(l[1].fIncrement, 25.0f);
  EXPECT_EQ(l[2].Units, U_NONE);
  T_NAV_vRegisterArrivalAlarms(TRUE);
  items = Take();
  EXPECT_EQ(Removed(items, "Off Course Alarm"), 1);
  EXPECT_EQ(Removed(items, "Arrival Alarm"), 1);
}

TEST_F(HotMenus, GoToMenuRouteListsCallTheSlotActions)
{
  T_NAV_vRegisterRunSystemMenus();
  int lists = 0;
  const std::vector<Item> items = Take();
  // The one-route menu's entries act on slot 0, "GoTo Position" on the cursor waypoint.
  const struct {
    const char* title;
    MENU_FUNCTION action;
  } single[] = {{"GoTo Position", T_NAV_vGoToWaypointInMenu},     {"Forward from Point", T_NAV_vForwardFromPoint0},
                {"Reverse from Point", T_NAV_vReverseFromPoint0},  {"Travel Forward", T_NAV_vTravelForwardRoute0},
                {"Travel Reverse", T_NAV_vTravelReverseRoute0}};
  for (const auto& e : single) {
    const Item* i = AddedAt(items, e.title, "info:GoTo Menu");
    ASSERT_NE(i, nullptr) << e.title;
    EXPECT_EQ(i->d.parameters.action.pt2Function, e.action) << e.title;
  }
  for (const Item& i : items) {
    if (i.removed || i.place != "info:GoTo Menu" || i.title != "Route") continue;
    // The subtraction is made unsigned, so a priority below `MENU_GOTO_ROUTE0` wraps to a huge
    // number and the single bound of 5 catches both ends.
    const U32 slot = (U32)(i.d.menuPriority - MENU_GOTO_ROUTE0);
    const M_ACTION_LIST_PARAMETERS& l = i.d.parameters.actionList;
    ASSERT_LT(slot, 5u);
    EXPECT_EQ(l.pt2Function[0], T_NAV_HOTMENU_pGoToRouteActions(slot)[0]);
    EXPECT_EQ(i.entries[0], "Forward from Point");
    // Index 2, the first travel action, exists in the four-entry list alone; the two-entry list
    // stops after the "from Point" pair.
    if (l.numberChoices == 4) {
      EXPECT_EQ(l.pt2Function[2], T_NAV_HOTMENU_pGoToRouteActions(slot)[2]);
    }
    // Two lists of one slot under one text would replace each other in the menu task.
    EXPECT_EQ(i.d.pMenuName, l.numberChoices == 4 ? T_NAV_GOTO_pRouteText(slot) : T_NAV_GOTO_pTravelledRouteText(slot));
    lists++;
  }
  // Five slots with two lists each make ten. The count also keeps the loop from passing when no
  // list matched the filter.
  EXPECT_EQ(lists, 10) << "the four- and two-entry list of each slot";
  // Pins the first action of slot 0 and the last of slot 4 to named functions, because the loop
  // above compares the lists just with this table.
  EXPECT_EQ(T_NAV_HOTMENU_pGoToRouteActions(0)[0], T_NAV_vForwardFromPoint0);
  EXPECT_EQ(T_NAV_HOTMENU_pGoToRouteActions(4)[3], T_NAV_vTravelReverseRoute4);
}

}  // namespace
