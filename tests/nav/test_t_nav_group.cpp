// The nav data manager: the list a group and a route give (peers, other units' tracks,
// autopilot tracks, the 3150 limit), the six sorts, paging and the focus keys, the path and the
// default group's line, the selection rules, the menus' run-time entries, the route reversal,
// the small chart's zoom step, the timed note, the visible-waypoint record, a tree that holds
// itself, and the drawn window against reviewed pictures.
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_menu_seam.h"
#include "t_nav_group.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_trailix.h"
#include "text_env.h"

using namespace nav_test;

namespace {

// Items are 16-bit link words whose high bits give the kind: 0x0000 up for a waypoint by index,
// 0x4C00 with a slot for a trailix, 0x8000 with unit and slot for a track, 0x8800 with a slot for
// a route, 0xC000 up for a group. 0xFFFF means no item. The helpers fill the stores, and the tests
// then drive the manager with keys and read its state through View().
class NavGroup : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    // The tests build below the store's own root, and the default group is put back to it so that
    // no test inherits another's start directory.
    root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
    SetS32("INCN", 12);
  }
  void TearDown() override
  {
    T_NAV_GROUP_vResetForTest();
    Ui();
    CursorTest::TearDown();
  }

  // Makes a group and links it into its parent, so the result is reachable from the root whenever
  // the parent is.
  static U16 Group(const char* name, U16 parent, bool hide = false, U32 date = 5)
  {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.bHide = hide;
    h.u32DateTime = date;
    // No body yet: the group starts without members, and the first link has to bring a body with
    // it.
    h.u16FirstBodyIndex = 0xFFFF;
    strncpy(h.sName, name, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    EXPECT_NE(g, 0xFFFF);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
    return g;
  }
  // A group of 0xFFFF stores the waypoint without linking it anywhere, for points that only a
  // route should hold.
  static U16 Wpt(const char* name, U16 group, POINT p = kBoat, U8 icon = 0, U32 date = 100, bool hide = false)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = p;
    w.u8Icon = icon;
    w.u32DateTime = date;
    w.bHide = hide;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    if (group != 0xFFFF) {
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, i));
    }
    return i;
  }
  // Writes straight into the route slot, replacing whatever was there. The caller keeps points
  // within the size of anWaypoint.
  static U16 Route(U32 slot, const char* name, std::vector<U16> points, U16 group, bool hide = false)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    r->u32DateTime = 300;
    r->bHide = hide;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
    // For example slot 2 gives 0x8802.
    const U16 link = (U16)(0x8800 | slot);
    if (group != 0xFFFF) Link(group, link);
    return link;
  }
  // Only the header is filled, with a box of 500 by 500 from the boat. The default unit is this
  // unit's own id; another id makes the track a foreign one.
  static U16 Track(U32 slot, const char* name, U16 group, U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID())
  {
    TRACK_HEADER* t = T_NAV_pGetTrackHeader(slot);
    *t = TRACK_HEADER{};
    t->u16Count = 3;
    t->u32DateTime = 400;
    t->ptFirst = t->ptLowerLeft = kBoat;
    t->ptUpperRight = POINT{kBoat.x + 500, kBoat.y + 500};
    strncpy(t->sName, name, sizeof t->sName);
    // The slot takes the low six bits and the unit id the bits above them, so the slot must stay
    // below 64 or it would change the unit.
    const U16 link = (U16)(0x8000 | unit | slot);
    Link(group, link);
    return link;
  }
  // A link word written straight into the group's first free body place.
  static void Link(U16 group, U16 link)
  {
    GROUP_SLOT h{};
    ASSERT_TRUE(T_NAV_bReadGroupSlot(group, &h));
    // Two words end the chain: 0xFFFF for no further body, and the anchor 0xCFFF at which the
    // root's chain goes on.
    for (U16 b = h.header.u16FirstBodyIndex; b != 0xFFFF && b != 0xCFFF;) {
      GROUP_SLOT body{};
      ASSERT_TRUE(T_NAV_bReadGroupSlot(b, &body));
      for (U16& item : body.body.u16Item)
        if (item == 0xFFFF) {
          item = link;
          // body is a copy, so the new link takes effect only when the slot is written back.
          ASSERT_TRUE(T_NAV_bSetGroupSlot(b, &body));
          return;
        }
      b = body.body.u16NextIndex;
    }
    // Reached when the group has no body at all or when each of its bodies is full; the regular
    // call then has to make room.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, link)) << "no free place";
  }
  static NAV_GROUP_VIEW View()
  {
    NAV_GROUP_VIEW v;
    T_NAV_GROUP_vGetView(&v);
    return v;
  }
  static std::vector<U16> List()
  {
    // The view gives its lists as a pointer and a count, so they are copied here and comparisons
    // can be made after further keys.
    const NAV_GROUP_VIEW v = View();
    return std::vector<U16>(v.pu16List, v.pu16List + v.u16ListCount);
  }
  static std::vector<U16> Shown()
  {
    const NAV_GROUP_VIEW v = View();
    return std::vector<U16>(v.pu16Shown, v.pu16Shown + v.u16ShownCount);
  }
  static std::vector<std::string> Names(const std::vector<U16>& items)
  {
    std::vector<std::string> out;
    for (U16 w : items) {
      // Zeroed and longer than the largest copy of 20, so the text is terminated even when a
      // stored name fills its field.
      char name[48] = {};
      // The top two bits separate groups (3) and waypoints (0). The rest is told apart under the
      // mask 0xC800: 0x8802 gives 0x8800, a route; 0x8043 gives 0x8000, a track; 0x4C02 gives
      // 0x4800 and falls through to the trailix.
      switch (w >> 14) {
        case 3: strncpy(name, ((const GROUP_HEADER*)T_NAV_pGetGroupSlot(w))->sName, 12); break;
        case 0: strncpy(name, T_NAV_pGetWaypoint(w)->sName, 12); break;
        default:
          if ((w & 0xC800) == 0x8800) strncpy(name, T_NAV_pGetRoute(w & 0x7FF)->sName, 20);
          else if ((w & 0xC800) == 0x8000) strncpy(name, T_NAV_pGetTrackHeader(w & 0x3F)->sName, 20);
          else strncpy(name, T_NAV_pGetTrailixHeader(w & 0x1FF)->sName, 12);
      }
      out.push_back(name);
    }
    return out;
  }
  // The open menu's entries at the top level, or of the expanded entry's children.
  static std::vector<std::string> MenuEntries(bool children = false)
  {
    std::vector<std::string> out;
    const POPUP_MENU_WINDOW* m = (const POPUP_MENU_WINDOW*)View().pPopup;
    // A closed menu gives an empty vector, which is how the tests check that a menu went away.
    if (!m || !m->parent.bActive) return out;
    const GROUP_MGR_MENU_ITEM* e = m->pMenu;
    if (children) {
      while (e && e->status != GROUP_MGR_MENU_ITEM_STATE_EXPANDED) e = e->next;
      // With no expanded entry the result is empty as well.
      e = e ? e->first_child : nullptr;
    }
    for (; e; e = e->next) out.push_back(e->strName[0]);
    return out;
  }
  static void Open(U16 group)
  {
    // The manager opens in the default group, so that is set first.
    T_NAV_GROUP_DATA_bSetDefaultGroup(group);
    T_NAV_GROUP_vSetup();
    // Takes away a good click left by opening, so that a later check sees the click of its own
    // key.
    Clicked(SEMA_KEYCLICK_GOOD);
  }
  // The focus on the row of the item in the list (paging down from the top).
  static void HighlightItem(U16 w)
  {
    // Moves only downwards, so the item must be at or below the focus. The bound of 4000 exceeds
    // the longest list of 3150, so each row can be reached and a missing item fails the check
    // below instead of looping forever.
    for (int guard = 0; guard < 4000 && T_NAV_GROUP_u16HighlightedForTest() != w; guard++) Cursor(CURSOR_SOUTH);
    ASSERT_EQ(T_NAV_GROUP_u16HighlightedForTest(), w);
  }
  static U16 T_NAV_GROUP_u16HighlightedForTest()
  {
    const NAV_GROUP_VIEW v = View();
    // The highlight counts rows of the shown page, not of the whole list. An index outside the
    // page, such as the 0xFFFF of an empty list, gives 0xFFFF.
    return v.u16Highlight < v.u16ShownCount ? v.pu16Shown[v.u16Highlight] : (U16)0xFFFF;
  }
  // Works through the keys, one step of the bar per neighbouring order, and relies on the enum
  // values following the bar from left to right. The focus must start in a list that is not empty.
  static void SortTo(SORTBY_ORDER order)
  {
    Cursor(CURSOR_NORTH);  // from the list's first row to the action bar
    while (View().eState != STATE_SORTBY_MENU) Cursor(CURSOR_NORTH);
    while (View().eSort > order) Cursor(CURSOR_WEST);
    while (View().eSort < order) Cursor(CURSOR_EAST);
    // The first press goes from the sort bar to Options, the second from Options into the list.
    Cursor(CURSOR_SOUTH);
    Cursor(CURSOR_SOUTH);
  }
  U16 root = 0xFFFF;
};

// ---- Lists ----
TEST_F(NavGroup, AGroupListsItsKindsAndLeavesOutOthersTracksAndTrailixsUntilAnAutopilotWasSeen)
{
  const U16 g = Group("Lake", root);
  const U16 a = Wpt("alpha", g);
  const U16 mine = Track(0, "my track", g);
  // Flipping one bit of the unit field gives an id that differs from this unit's whatever that is,
  // and leaves the slot bits alone.
  const U16 other = Track(1, "their track", g, (U16)(T_NAV_GROUP_DATA_u16Getu7UnitID() ^ 0x0040));
  TRAILIX* t = T_NAV_pGetTrailix(2);
  t->tHeader = TRAILIX_HEADER{};
  t->tHeader.nCount = 2;
  t->tHeader.u32DateTime = 9;
  strncpy(t->tHeader.sName, "trail", 12);
  const U16 trailix = 0x4C02;
  // 0x4C00 with slot 2, the slot filled above.
  Link(g, trailix);
  Link(g, a);  // a duplicate link word is listed once
  Open(g);
  std::vector<U16> list = List();
  EXPECT_EQ(std::count(list.begin(), list.end(), a), 1);
  EXPECT_NE(std::find(list.begin(), list.end(), mine), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), other), list.end()) << "another unit's track";
  EXPECT_EQ(std::find(list.begin(), list.end(), trailix), list.end()) << "no autopilot connected yet";
  SetBool("SIUF", true);
  // The list was built by Open(), so it is rebuilt here for the changed SIUF to have an effect.
  T_NAV_GROUP_vRefreshDirectory();
  list = List();
  EXPECT_NE(std::find(list.begin(), list.end(), trailix), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), other), list.end());
}

TEST_F(NavGroup, TheRootListsPeersWaypointsAndNeverItself)
{
  const U16 sub = Group("Sub", root);
  Wpt("own", root);
  WAYPOINT peer = {};
  peer.u8Status = NAV_STATUS_WAYPOINT;
  peer.u32DateTime = 7;
  strncpy(peer.sName, "peer", 12);
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &peer, 1);
  ASSERT_NE(p, 0xFFFF);
  Open(root);
  std::vector<U16> list = List();
  EXPECT_NE(std::find(list.begin(), list.end(), p), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), root), list.end());
  // Same peer, now seen from a subgroup: the waypoint still exists but must not be listed.
  T_NAV_GROUP_bEnterGroup(sub, 0xFFFF);
  list = List();
  EXPECT_EQ(std::find(list.begin(), list.end(), p), list.end()) << "peers' waypoints only in the root";
}

TEST_F(NavGroup, AListStopsAt3150Items)
{
  WAYPOINT peer = {};
  peer.u8Status = NAV_STATUS_WAYPOINT;
  peer.u32DateTime = 7;
  // Fifty more than the limit, so the list has to stop before its source runs out.
  for (int i = 0; i < 3200; i++) {
    snprintf(peer.sName, sizeof peer.sName, "P%05d", i);
    // The last argument is 1 for the first 2000 waypoints and 2 for the other 1200.
    ASSERT_NE(T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &peer, 1 + i / 2000), 0xFFFF);
  }
  Open(root);
  EXPECT_EQ(View().u16ListCount, NAV_GROUP_LIST_MAX);
}

TEST_F(NavGroup, AnEmptyDefaultGroupPutsTheFocusOnOptions)
{
  const U16 g = Group("Empty", root);
  Open(g);
  const NAV_GROUP_VIEW v = View();
  EXPECT_EQ(v.eState, STATE_OPTIONS_MENU);
  EXPECT_EQ(v.u16ListCount, 0);
  // No row is highlighted, so the keys act on the action bar until something is listed.
  EXPECT_EQ(v.u16Highlight, 0xFFFF);
  EXPECT_STREQ(v.pLowBar, "Options");
  EXPECT_STREQ(v.pHighBar, "Sort By");
}

// ---- Sorting ----
TEST_F(NavGroup, SixOrdersOfOneGroup)
{
  const U16 g = Group("Mixed", root);
  SetU32("SUDS", U_NAUT_MILES);
  // Names, distances, icons and dates are chosen to disagree: bravo is stored first, but is third
  // by distance and by age. Two names differ only in case, to show how each name order breaks that
  // tie.
  Wpt("bravo", g, Offset(kBoat, 3000, 0), 5, 300);
  Wpt("Alpha", g, Offset(kBoat, 1000, 0), 9, 100);
  Wpt("alpha", g, Offset(kBoat, 2000, 0), 5, 200);
  Wpt("Zulu", g, Offset(kBoat, 4000, 0), 9, 400);
  Open(g);
  struct Case {
    SORTBY_ORDER order;
    std::vector<std::string> names;
  } cases[] = {
      {SORTBY_ATOZ, {"Alpha", "Zulu", "alpha", "bravo"}},  // byte order: capitals first
      {SORTBY_ZTOA, {"Zulu", "bravo", "alpha", "Alpha"}},  // the small letter first at a case difference
      {SORTBY_NEWEST, {"Zulu", "bravo", "alpha", "Alpha"}},
      {SORTBY_OLDEST, {"Alpha", "alpha", "bravo", "Zulu"}},
      {SORTBY_DISTANCE, {"Alpha", "alpha", "bravo", "Zulu"}},
      {SORTBY_ICON, {"Alpha", "Zulu", "alpha", "bravo"}},  // icon 9 first, names A to Z inside
  };
  // Each order is reached from the one before, so going from Distance to Icon is one step to the
  // right.
  for (const Case& c : cases) {
    SortTo(c.order);
    EXPECT_EQ(Names(List()), c.names) << "order " << c.order;
  }
}

TEST_F(NavGroup, WideTextNamesSortBy16BitUnitsWithTheCaseRuleBelow128)
{
  NarrowAfter narrow;
  const U16 g = Group("Wide", root);
  // Names as the wide-text languages store them: 16-bit units, high byte first (the store widens a
  // name whose first byte is not 0, so the unit above 255 comes second).
  const std::vector<std::vector<U8>> names = {{0x00, 'B'}, {0x00, 'b', 0x4E, 0x2D}, {0x00, 'a'}, {0x00, 'b'}, {0x00, 'b', 0x00, 'x'}};
  std::vector<U16> w;
  // Temporary names, replaced once the language has been switched.
  for (size_t i = 0; i < names.size(); i++) w.push_back(Wpt(std::to_string(i).c_str(), g));
  TEXT_vSetLanguage(FIRST_UNICODE_LANGUAGE);  // widens the stored names: the wide ones are written after it
  for (size_t i = 0; i < names.size(); i++) {
    WAYPOINT* p = T_NAV_pGetWaypoint(w[i]);
    // The widened temporary name is cleared first, as a leftover unit behind a shorter new name
    // would take part in the sort.
    memset(p->sName, 0, sizeof p->sName);
    memcpy(p->sName, names[i].data(), names[i].size());
  }
  Open(g);
  // The first units are 0x42, 0x61 and three times 0x62. Among those three the name that ends
  // comes first, then 0x78, then 0x4E2D, which gives w0, w2, w3, w4, w1.
  EXPECT_EQ(List(), (std::vector<U16>{w[0], w[2], w[3], w[4], w[1]})) << "A to Z: units ascending";
  SortTo(SORTBY_ZTOA);
  // Here b and B compare as the same letter, so both stay ahead of a. Plain descending units would
  // have put B (0x42) behind a (0x61).
  EXPECT_EQ(List(), (std::vector<U16>{w[1], w[4], w[3], w[0], w[2]})) << "Z to A: the small letter before its capital";
  SortTo(SORTBY_ATOZ);
  EXPECT_EQ(List(), (std::vector<U16>{w[0], w[2], w[3], w[4], w[1]})) << "A to Z again";
}

TEST_F(NavGroup, IconOrderPutsTrailixsTracksRoutesGroupsBeforeWaypoints)
{
  const U16 g = Group("Kinds", root);
  SetBool("SIUF", true);
  // A high icon number, which leads among waypoints in this order, so its last place shows that
  // the kind is compared before the icon.
  const U16 w = Wpt("w", g, kBoat, 82);
  const U16 sub = Group("sub", g);
  const U16 r = Route(4, "route", {w}, g);
  const U16 t = Track(3, "track", g);
  TRAILIX* x = T_NAV_pGetTrailix(1);
  x->tHeader = TRAILIX_HEADER{};
  x->tHeader.nCount = 1;
  x->tHeader.u32DateTime = 3;
  strncpy(x->tHeader.sName, "trail", 12);
  Link(g, 0x4C01);
  Open(g);
  SortTo(SORTBY_ICON);
  EXPECT_EQ(List(), (std::vector<U16>{0x4C01, t, r, sub, w}));
}

TEST_F(NavGroup, DistanceKeys)
{
  // 1852 metres is one nautical mile, hence the 1.0 expected below.
  const POINT there = Offset(kBoat, 1852, 0);
  double nm = 0, km = 0, d = 0;
  SetU32("SUDS", U_NAUT_MILES);
  T_NAV_GROUP_vCalDistance(there, &nm);
  EXPECT_NEAR(nm, 1.0, 0.01);
  SetU32("SUDS", U_KM);
  T_NAV_GROUP_vCalDistance(there, &km);
  // The ratio is held far tighter than the distance, because any error in measuring the distance
  // itself is the same in both units and cancels out.
  EXPECT_NEAR(km / nm, 1.852, 1e-9) << "nautical miles in kilometres";
  // Removing ILAT takes the fix away, so the distance is measured from the origin and the origin
  // itself must give exactly 0.
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  POINT zero{0, 0};
  T_NAV_GROUP_vCalDistance(zero, &d);
  EXPECT_EQ(d, 0.0) << "without a fix distances run from (0, 0)";
  // The fix has to be back before the sort, or its distances would not run from the boat.
  SetPosition(kBoat);
  SetU32("SUDS", U_NAUT_MILES);
  const U16 g = Group("Dist", root);
  WAYPOINT peer = {};
  peer.u8Status = NAV_STATUS_WAYPOINT;
  peer.u32DateTime = 7;
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &peer, 1);
  // Its only point is a peer's waypoint, which gives the route no distance of its own to sort by.
  const U16 far = Route(6, "far", {p}, g);
  const U16 near = Wpt("near", g, Offset(kBoat, 500, 0));
  const U16 t = Track(2, "trk", g);
  Open(g);
  SortTo(SORTBY_DISTANCE);
  EXPECT_EQ(List(), (std::vector<U16>{t, near, far})) << "tracks first, a route without local waypoints last";
}

TEST_F(NavGroup, AGroupsDistanceIsItsFarthestMemberAndAnEmptyGroupHasNone)
{
  SetU32("SUDS", U_NAUT_MILES);
  const U16 outer = Group("Outer", root);
  const U16 inner = Group("Inner", outer);
  // Two levels down and 5 x 1852 metres away, so the 5 miles are found only if the walk goes
  // through the inner group.
  Wpt("w", inner, Offset(kBoat, 5 * 1852, 0));
  double d = -1;
  T_NAV_GROUP_vCalGroupDistance(outer, &d);
  EXPECT_NEAR(d, 5.0, 0.05);
  const U16 empty = Group("Empty", root);
  // d still holds about 5, so the 0 below shows that the call writes a result for an empty group
  // too.
  T_NAV_GROUP_vCalGroupDistance(empty, &d);
  EXPECT_EQ(d, 0.0);
}

// ---- Paging, focus and path ----
TEST_F(NavGroup, PagingAndFocus)
{
  const U16 g = Group("Page", root);
  std::vector<U16> items;
  char name[8];
  for (int i = 0; i < 15; i++) {
    snprintf(name, sizeof name, "W%02d", i);
    items.push_back(Wpt(name, g));
  }
  Open(g);
  // Entering with an item shows the page that holds it. A page has six rows, so item 13 is on the
  // page starting at 12, in row 1.
  T_NAV_GROUP_bEnterGroup(g, items[13]);
  NAV_GROUP_VIEW v = View();
  EXPECT_EQ(v.u16FirstShown, 12);
  EXPECT_EQ(v.u16Highlight, 1);
  // seven items: down on the sixth row scrolls by one
  for (int i = 7; i < 15; i++) T_NAV_GROUP_DATA_bRemoveLink(g, items[i]);
  // Without an item the focus starts on the first row.
  T_NAV_GROUP_bEnterGroup(g, 0xFFFF);
  // Five presses reach row 5, the last of the page. The sixth scrolls, so items 1 to 6 are shown
  // and the highlight stays on row 5, which is now the seventh and last item.
  for (int i = 0; i < 6; i++) Cursor(CURSOR_SOUTH);
  v = View();
  EXPECT_EQ(Shown(), std::vector<U16>(items.begin() + 1, items.begin() + 7));
  EXPECT_EQ(v.u16Highlight, 5);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Cursor(CURSOR_SOUTH);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "the end of the list";
  // Back to the first row, from which one press up leaves the list.
  T_NAV_GROUP_bEnterGroup(g, 0xFFFF);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(View().eState, STATE_OPTIONS_MENU);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(View().eState, STATE_SORTBY_MENU);
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(View().eState, STATE_ITEM_LIST);
}

TEST_F(NavGroup, TheSortBarStopsAtItsEnds)
{
  Wpt("a", root);
  Open(root);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_WEST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "below A to Z";
  // Five steps lead from the first of the six orders to the last.
  for (int i = 0; i < 5; i++) Cursor(CURSOR_EAST);
  EXPECT_EQ(View().eSort, SORTBY_ICON);
  // Drops the good clicks of those steps before the refused one is checked.
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "above Icon";
}

TEST_F(NavGroup, ADeepGroupShowsTheSixteenNearestNamesAndTheDefaultLineKeepsTo62Characters)
{
  U16 g = root;
  char name[13];
  // Twenty nested levels against a path of sixteen names: the four outermost are dropped, so the
  // first one shown is Level05.
  for (int i = 1; i <= 20; i++) {
    snprintf(name, sizeof name, "Level%02d", i);
    g = Group(name, g);
  }
  Open(g);
  NAV_GROUP_VIEW v = View();
  ASSERT_EQ(v.u16PathDepth, 16);
  EXPECT_STREQ(v.pPath[0], "Level05");
  EXPECT_STREQ(v.pPath[15], "Level20");
  const std::string line = v.pInstruction;
  // A match at position 0 means that the line starts with this text. The limit of 62 applies to
  // the path after it.
  EXPECT_EQ(line.rfind("Default Group: ", 0), 0u) << line;
  const std::string path = line.substr(strlen("Default Group: "));
  EXPECT_LE(path.size(), 62u) << path;
  EXPECT_EQ(path.substr(path.size() - 7), "Level20");
  // With seven-letter names and a one-character separator, seven names take 7 x 7 + 6 = 55
  // characters and an eighth would make 63. A path of 54 or less would have left room for another
  // ancestor.
  EXPECT_GT(path.size(), 62u - 8) << "as many ancestors as fit";
}

// ---- Selection ----
TEST_F(NavGroup, DeselectingOneMemberOfASelectedGroupKeepsItsOtherItems)
{
  const U16 g = Group("Sel", root);
  const U16 a = Wpt("a", g), b = Wpt("b", g), c = Wpt("c", g);
  Open(root);
  T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MULTI_SELECT_DELETE);
  // Enters the root with g highlighted, so the selection that follows takes the whole group.
  T_NAV_GROUP_bEnterGroup(root, g);
  T_NAV_GROUP_vSelectItem(0);
  // b now counts as selected through its group. Selecting it again takes it out, which replaces
  // the group entry by entries for the members that remain.
  T_NAV_GROUP_bEnterGroup(g, b);
  T_NAV_GROUP_vSelectItem(0);
  const NAV_GROUP_VIEW v = View();
  std::vector<U16> sel(v.pu16Selected, v.pu16Selected + v.u16SelectedCount);
  // Only the set of items matters, so both sides are sorted and the test does not depend on the
  // order in which they were entered.
  std::sort(sel.begin(), sel.end());
  std::vector<U16> want{a, c};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sel, want);
  // The parents lie in an array parallel to the selected items, so entry i of one belongs to entry
  // i of the other.
  for (U16 i = 0; i < v.u16SelectedCount; i++) EXPECT_EQ(v.pu16SelectedParents[i], g);
}

TEST_F(NavGroup, SelectingAWaypointThenItsGroupKeepsOnlyTheGroup)
{
  const U16 g = Group("Sel", root);
  const U16 a = Wpt("a", g);
  Open(g);
  T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MULTI_SELECT_DELETE);
  T_NAV_GROUP_bEnterGroup(g, a);
  T_NAV_GROUP_vSelectItem(0);
  T_NAV_GROUP_bEnterGroup(root, g);
  // The group includes a, so a separate entry for it would name the same waypoint twice; it is
  // dropped.
  T_NAV_GROUP_vSelectItem(0);
  const NAV_GROUP_VIEW v = View();
  ASSERT_EQ(v.u16SelectedCount, 1);
  EXPECT_EQ(v.pu16Selected[0], g);
}

TEST_F(NavGroup, TheSeventeenthWaypointForTheAutopilotIsRefused)
{
  const U16 g = Group("Many", root);
  char name[8];
  for (int i = 0; i < 17; i++) {
    snprintf(name, sizeof name, "W%02d", i);
    Wpt(name, g);
  }
  Open(g);
  T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MULTI_SELECT_EXPORT_TO_CORVIO);
  // Right selects the focused row and down goes to the next, so after sixteen rounds the focus is
  // on W16, the seventeenth waypoint.
  for (int i = 0; i < 16; i++) {
    Cursor(CURSOR_EAST);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD)) << i;
    Cursor(CURSOR_SOUTH);
  }
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // The refused key must leave the selection as it was.
  EXPECT_EQ(View().u16SelectedCount, 16);
}

// ---- Menus ----
TEST_F(NavGroup, TheOptionsMenuWithoutAnAutopilot)
{
  Wpt("a", root);
  Open(root);
  // The list has one row, so a single press up reaches Options; right then opens its menu.
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"New", "Select Multiple and . . .", "Search By",
                                                      "Select All and. . .", "Set As Default"}));
  // A second right expands the first entry, New, whose children are read next.
  Cursor(CURSOR_EAST);
  EXPECT_EQ(MenuEntries(true), (std::vector<std::string>{"New Group", "New Waypoint", "New Route"}));
  // One press closes the menu even with an entry expanded.
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(MenuEntries().empty());
}

TEST_F(NavGroup, TheWaypointMenuByTheAutopilotsState)
{
  const U16 w = Wpt("a", root);
  Open(root);
  HighlightItem(w);
  struct Case {
    bool wide, ipne;
    std::vector<std::string> tail;
  } cases[] = {
      {false, false, {"Move", "Cursor To", "Go To", "Target", "Grid"}},
      {false, true, {"Move", "Cursor To", "Go To", "Anchorix", "Target", "Grid"}},
  };
  for (const Case& c : cases) {
    // Set before the key, because the entries are put together when the menu opens.
    SetBool("IPNE", c.ipne);
    Cursor(CURSOR_EAST);
    std::vector<std::string> entries = MenuEntries();
    // Protects the iterator arithmetic below, which would go before begin() if the menu were
    // shorter than the expected tail.
    ASSERT_GE(entries.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(entries.end() - (long)c.tail.size(), entries.end()), c.tail);
    // Closes the menu, so that the next round opens a fresh one with the other state of IPNE.
    Key(KEY_BIT_EXIT, KEY_DOWN);
  }
}

TEST_F(NavGroup, NoAutopilotEntriesInTheWideTextLanguages)
{
  NarrowAfter narrow;
  // These three flags are all on, so the missing entries can only be due to the language.
  SetBool("SIUF", true);
  SetBool("IPNE", true);
  SetBool("CTRE", true);
  Wpt("a", root);
  TEXT_vSetLanguage(FIRST_UNICODE_LANGUAGE);
  Open(root);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_EAST);
  // The same count as the menu opened without an autopilot.
  EXPECT_EQ(MenuEntries().size(), 5u) << "no BackTrack";
  Cursor(CURSOR_EAST);
  EXPECT_EQ(MenuEntries(true).size(), 3u) << "no New Trailix";
}

TEST_F(NavGroup, RightOnTheSortBarOfARouteStoresItReversedUnlessItIsInUse)
{
  // Without a group, so the root lists only the route.
  const U16 a = Wpt("a", 0xFFFF), b = Wpt("b", 0xFFFF), c = Wpt("c", 0xFFFF);
  const U16 r = Route(2, "loop", {a, b, c}, root);
  Open(root);
  HighlightItem(r);
  // Opens the highlighted route. Inside a route the upper bar offers the reversal in place of the
  // sort orders.
  T_NAV_GROUP_vOpenDirectory(0);
  EXPECT_STREQ(View().pHighBar, "Reverse");
  Cursor(CURSOR_NORTH);
  while (View().eState != STATE_SORTBY_MENU) Cursor(CURSOR_NORTH);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const ROUTE* stored = T_NAV_pGetRoute(2);
  // Checked before the three points are read.
  ASSERT_EQ(stored->nCount, 3u);
  EXPECT_EQ((std::vector<U16>{stored->anWaypoint[0], stored->anWaypoint[1], stored->anWaypoint[2]}),
            (std::vector<U16>{c, b, a}));
  // Making the stored route the current one puts it in use, and the same key must now be refused
  // with the log message.
  g_NAV_CurrentRoute = *stored;
  const std::string log = Logged([] { Cursor(CURSOR_EAST); });
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Has(log, "The selected data is in use and cannot be edited")) << log;
  // Still c, so the refused key did not turn the route round a second time.
  EXPECT_EQ(T_NAV_pGetRoute(2)->anWaypoint[0], c);
  // The current route is global, so it is emptied for the tests that follow.
  g_NAV_CurrentRoute = ROUTE{};
}

// ---- Editing a group or a route ----
TEST_F(NavGroup, EditingAGroupAddsItemsOnceRefusesTheManOverboardAndOffersRemovalInsideIt)
{
  const U16 trip = Group("Trip", root), other = Group("Other", root);
  const U16 x = Wpt("x", other), mob = Wpt("mob", other);
  // The status is changed after storing, because the helper creates ordinary waypoints only.
  T_NAV_pGetWaypoint(mob)->u8Status = NAV_STATUS_MOB;
  // The directory on screen is Other while the group being edited is Trip, so right on a row means
  // add to Trip.
  Open(other);
  T_NAV_GROUP_vStartEditForTest(MODE_EDIT_GROUP, trip);
  HighlightItem(mob);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  HighlightItem(x);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_NE(View().pNote, nullptr);
  EXPECT_STREQ(View().pNote->pStrMessage, "Waypoint x added to Group Trip");
  // The same key on the same row again: the membership is noticed and the note says so instead of
  // adding a second link.
  Cursor(CURSOR_EAST);
  ASSERT_NE(View().pNote, nullptr);
  EXPECT_STREQ(View().pNote->pStrMessage, "Waypoint x is already in the Group Trip");
  // Inside the edited group the same key means removal, so the list is opened there for the last
  // part.
  Open(trip);
  T_NAV_GROUP_vStartEditForTest(MODE_EDIT_GROUP, trip);
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"x"}));
  HighlightItem(x);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);  // a removal offer: nothing changes until it is answered
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().pNote, nullptr);
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"x"}));
}

TEST_F(NavGroup, EditingARouteAppendsWaypointsAndOpensTheRouteEditMenuInsideIt)
{
  const U16 a = Wpt("a", root), b = Wpt("b", root);
  const U16 r = Route(2, "loop", {a}, root);
  Open(root);
  T_NAV_GROUP_vStartEditForTest(MODE_EDIT_ROUTE, r);
  HighlightItem(b);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The new point goes to the end: {a} becomes {a, b}.
  ASSERT_EQ(T_NAV_pGetRoute(2)->nCount, 2u);
  EXPECT_EQ(T_NAV_pGetRoute(2)->anWaypoint[1], b);
  ASSERT_NE(View().pNote, nullptr);
  EXPECT_STREQ(View().pNote->pStrMessage, "Waypoint b added to route loop");
  HighlightItem(r);
  Cursor(CURSOR_EAST);  // a route opens one level deeper
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().u16CurrentGroupID, r);
  HighlightItem(a);
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"Reorder", "Delete"}));
}

TEST_F(NavGroup, PlacingAWaypointInReorderModeReturnsToTheRouteEdit)
{
  const U16 a = Wpt("a", 0xFFFF), b = Wpt("b", 0xFFFF);
  const U16 r = Route(2, "loop", {a, b}, root);
  Open(root);
  HighlightItem(r);
  T_NAV_GROUP_vOpenDirectory(0);
  // Started inside the route, as the mode moves a point among the rows listed there.
  T_NAV_GROUP_vStartEditForTest(MODE_REORDER_WAYPOINT_IN_ROUTE, r);
  Key(KEY_BIT_EXIT, KEY_DOWN);  // from the list to the action bar
  EXPECT_EQ(View().eState, STATE_OPTIONS_MENU);
  // The texts follow the focus as well as the mode: on the action bar they are those of the route
  // edit, and back in the list those of moving a waypoint.
  EXPECT_STREQ(View().pInstruction, "Edit Route: loop, then select Save");
  EXPECT_STREQ(View().pLowBar, "Save loop");
  Clicked(SEMA_KEYCLICK_GOOD);
  Cursor(CURSOR_SOUTH);
  EXPECT_STREQ(View().pInstruction, "Up/Down to move waypoint, right arrow to place");
  EXPECT_STREQ(View().pLowBar, "Options");
  EXPECT_EQ(View().eState, STATE_ITEM_LIST);
  Clicked(SEMA_KEYCLICK_GOOD);
  // Right places the waypoint, and the mode falls back from reordering to editing the route.
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().eMode, MODE_EDIT_ROUTE);
  EXPECT_STREQ(View().pInstruction, "Edit Route: loop, then select Save");
}

// ---- Closing ----
TEST_F(NavGroup, ExitMovesToOptionsThenCloses)
{
  Wpt("a", root);
  Open(root);
  EXPECT_TRUE(T_NAV_GROUP_bIsWPMWindowUp());
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_EQ(View().eState, STATE_OPTIONS_MENU);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().eState, STATE_SLEEP);
  EXPECT_FALSE(T_NAV_GROUP_bIsWPMWindowUp());
  EXPECT_EQ(T_NAV_GROUP_vWindowExist(), 0);
}

// A task that clears the menus closes the manager too (the menu task's call, which the
// navigation task's start registers), keys and layer given back.
TEST_F(NavGroup, AMenuClearClosesTheManager)
{
  Wpt("a", root);
  Open(root);
  // Makes sure that there is a window to close; otherwise the checks below would pass without the
  // call doing anything.
  ASSERT_NE(T_NAV_GROUP_vWindowExist(), 0);
  T_MENU_SEAM_vNavGroupShutdown();
  EXPECT_EQ(View().eState, STATE_SLEEP);
  EXPECT_EQ(T_NAV_GROUP_vWindowExist(), 0);
}

TEST_F(NavGroup, ZoomKeysStayWithin8And25)
{
  Wpt("a", root);
  Open(root);
  // The upper end of the range. Zooming out counts the step up and is refused, zooming in counts
  // it down to 24.
  SetS32("INCN", 25);
  Key(KEY_BIT_ZOOM_OUT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(S32Item("INCN"), 24);
  SetS32("INCN", 8);
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

// ---- Zoom step of the small chart ----
TEST_F(NavGroup, TheZoomStepFollowsTheHighlightedItem)
{
  const U16 two = Group("Two", root);
  Wpt("w", two, kBoat);
  // The two points lie 1000 apart east to west, the same extent as the route made further down,
  // and both give step 14.
  Wpt("e", two, POINT{kBoat.x + 1000, kBoat.y});
  const U16 one = Group("One", root);
  // Two waypoints at one place have a box without extent, which gives the closest step, 8.
  Wpt("o1", one, kBoat);
  Wpt("o2", one, kBoat);
  const U16 w = Wpt("single", root, kBoat);
  const U16 t = Track(5, "trk", root);
  // routes: a kilometre east-west, and one waypoint (a single waypoint's step, not the closest)
  const U16 wide = Route(3, "wide", {Wpt("rw", two, kBoat), Wpt("re", two, POINT{kBoat.x + 1000, kBoat.y})}, root);
  // A route of one point is treated like a single waypoint and gives 16, not the 8 of a box
  // without extent.
  const U16 lone = Route(4, "lone", {w}, root);
  Open(root);
  struct Case {
    U16 item;
    S32 step;
  } cases[] = {{two, 14}, {one, 8}, {w, 16}, {t, 15}, {wide, 14}, {lone, 16}};
  for (const Case& c : cases) {
    // No case expects 12, so a step that was not updated would show.
    SetS32("INCN", 12);
    T_NAV_GROUP_bEnterGroup(root, c.item);
    EXPECT_EQ(S32Item("INCN"), c.step) << std::hex << c.item;
  }
  const U16 empty = Group("Empty", root);
  SetS32("INCN", 12);
  T_NAV_GROUP_bEnterGroup(root, empty);
  EXPECT_EQ(S32Item("INCN"), 12) << "an empty group leaves the step";
}

// ---- Timed note ----
TEST_F(NavGroup, ANoteGoesAfterItsCountdownOrAtTheFirstKey)
{
  Wpt("a", root);
  Open(root);
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("hello", 2);
  int ticks = 0;
  // The bound turns a note that never goes away into a failed count instead of an endless loop.
  while (View().pNote && ticks < 10) {
    T_NAV_vHandleUpdateNAVUITimer();
    ticks++;
  }
  // A time of 2 takes three ticks: one to start the count and two to run it down.
  EXPECT_EQ(ticks, 3) << "the first tick starts the count";
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("again", 2);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(View().pNote, nullptr);
}

// ---- Visible waypoints ----
TEST_F(NavGroup, AHiddenGroupsWaypointsAreUnmarkedUnlessAVisibleGroupOrRouteHoldsThem)
{
  const U16 hidden = Group("Hidden", root, true);
  const U16 only = Wpt("only", hidden);
  const U16 shared = Wpt("shared", hidden);
  const U16 viaRoute = Wpt("route", hidden);
  const U16 seen = Group("Seen", root);
  // shared is now held by a hidden and a visible group, and one visible holder is enough.
  Link(seen, shared);
  Route(7, "r", {viaRoute}, seen);
  // Its group is visible, but its own hide flag keeps it unmarked.
  const U16 hiddenWpt = Wpt("hid", root, kBoat, 0, 100, true);
  // Builds the record from the tree. The checks below read that record and do not walk the groups
  // themselves.
  T_NAV_GROUP_vCheckWaypointInVisibleGroup();
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(only));
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(shared));
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(viaRoute));
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(hiddenWpt));
  // Marks one waypoint in the record directly, although its group stays hidden.
  T_NAV_GROUP_vSetWaypointVisible(only);
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(only));
  // An index without a waypoint and the no-item word both answer false.
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(3000));
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(0xFFFF));
}

// ---- A corrupt tree ----
TEST_F(NavGroup, AGroupThatHoldsItselfIsWalkedOnce)
{
  SetU32("SUDS", U_NAUT_MILES);
  const U16 g = Group("Self", root);
  Wpt("w", g, Offset(kBoat, 1852, 0));
  const U16 inner = Group("Inner", g);
  Link(inner, g);  // a cycle: g holds inner, inner holds g
  Link(g, g);      // and g holds itself
  double d = 0;
  T_NAV_GROUP_vCalGroupDistance(g, &d);
  // The single waypoint is one mile away. Going round the cycle adds nothing, and the call returns
  // only because a group already visited is not entered again.
  EXPECT_NEAR(d, 1.0, 0.01);
  T_NAV_GROUP_vCheckWaypointInVisibleGroup();
  Open(root);
  T_NAV_GROUP_bEnterGroup(root, g);  // the frame list walks it
  EXPECT_EQ(S32Item("INCN"), 8) << "one waypoint: the box of one point";
  // Sorting the root by distance needs the distance of g, so this walks the cycle once more.
  // Reaching the next line is most of the test.
  SortTo(SORTBY_DISTANCE);
  EXPECT_EQ(View().eSort, SORTBY_DISTANCE);
}

TEST_F(NavGroup, ALoopingBodyChainIsCutAndStored)
{
  const U16 g = Group("Loop", root);
  char name[8];
  for (int i = 0; i < 14; i++) {  // two bodies
    snprintf(name, sizeof name, "W%02d", i);
    Wpt(name, g);
  }
  GROUP_SLOT h{}, first{}, second{};
  // The chain is followed by hand, header to first body to second, since the loop is made by
  // changing the last link.
  ASSERT_TRUE(T_NAV_bReadGroupSlot(g, &h));
  const U16 b1 = h.header.u16FirstBodyIndex;
  ASSERT_TRUE(T_NAV_bReadGroupSlot(b1, &first));
  const U16 b2 = first.body.u16NextIndex;
  ASSERT_TRUE(T_NAV_bReadGroupSlot(b2, &second));
  second.body.u16NextIndex = b1;  // back to the first body
  ASSERT_TRUE(T_NAV_bSetGroupSlot(b2, &second));
  Open(root);
  T_NAV_GROUP_bEnterGroup(root, g);
  // Read again from the store, so the check is on the repaired slot and not on the local copy.
  ASSERT_TRUE(T_NAV_bReadGroupSlot(b2, &second));
  EXPECT_EQ(second.body.u16NextIndex, 0xFFFF) << "cut where it loops";
  T_NAV_GROUP_bEnterGroup(g, 0xFFFF);
  // Cutting the chain costs no items, and none is listed twice.
  EXPECT_EQ(View().u16ListCount, 14);
}

// Group words past the table (a corrupt store's) and no root at all (a store whose tree could not
// be built) end the visibility and show walks there; they threw out of a bitset, ending the unit.
TEST_F(NavGroup, AGroupWordPastTheTableOrNoRootEndsTheWalksThere)
{
  const U16 g = Group("Bad", root);
  const U16 w = Wpt("ok", g);
  // The top bits make this a group word, but its index lies beyond the table. The next index of
  // the body gets the same word, so both ways of reaching a group are covered.
  Link(g, 0xCFFE);
  GROUP_SLOT h{}, body{};
  ASSERT_TRUE(T_NAV_bReadGroupSlot(g, &h));
  ASSERT_TRUE(T_NAV_bReadGroupSlot(h.header.u16FirstBodyIndex, &body));
  body.body.u16NextIndex = 0xCFFE;
  ASSERT_TRUE(T_NAV_bSetGroupSlot(h.header.u16FirstBodyIndex, &body));
  EXPECT_NO_THROW(T_NAV_GROUP_vCheckWaypointInVisibleGroup());
  // The waypoint was linked ahead of the bad word, so it is marked before the walk stops.
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(w));
  EXPECT_NO_THROW(T_NAV_GROUP_vShowGroupList(g));
  EXPECT_NO_THROW(T_NAV_GROUP_vShowGroupList(root));  // its chain goes on at the anchor, 0xCFFF
  // 0xFFFF takes the place of the root here.
  EXPECT_NO_THROW(T_NAV_GROUP_vCheckWPVisible(0xFFFF));
}

// ---- Drawing ----
class NavGroupDrawing : public NavGroup {
 protected:
  void SetUp() override
  {
    NavGroup::SetUp();
    // A local static, so the fonts are set up once for the whole run while the result is checked
    // in each test.
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
  }
  static void Draw(Canvas& c)
  {
    WINDOW_SPECIFICATION spec{};
    spec.currentLayer = CHART_VIEW_PRIORITY;
    spec.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
    T_NAV_GROUP_vRender(c.bmp, &spec);
  }
  // The picture is thrown away. The call is for what rendering does to the manager's own state,
  // such as leaving a directory that no longer exists.
  static void Draw()
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    Draw(c);
  }
  static ::testing::AssertionResult Drawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    Draw(c);
    return GOLDEN_Matches(c.bmp, golden);
  }
};

TEST_F(NavGroupDrawing, AVanishedDirectoryFallsBackToTheDefaultGroupThenTheRoot)
{
  const U16 keep = Group("Keep", root), sub = Group("Sub", root);
  Wpt("k", keep);
  Wpt("s", sub);
  Open(sub);
  // Open() made sub the default as well, so another default is set; otherwise both fallbacks would
  // be lost with the one group.
  T_NAV_GROUP_DATA_bSetDefaultGroup(keep);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(sub));
  // Deleting does not move the manager; the next drawing finds the directory gone and changes to
  // the default group.
  Draw();
  EXPECT_EQ(View().u16CurrentGroupID, keep);
  EXPECT_EQ(Names(List()), (std::vector<std::string>{"k"}));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(keep));
  // Now the default is gone too, so the directory becomes the root, and the default group is set
  // to it.
  Draw();
  EXPECT_EQ(View().u16CurrentGroupID, root);
  EXPECT_EQ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
  // Both subgroups are gone, and their waypoints do not move up into the root.
  EXPECT_EQ(Names(List()), (std::vector<std::string>{}));
}

TEST_F(NavGroupDrawing, AGroupHighlightedInTheDefaultGroup)
{
  const U16 home = Group("Fishing", root);
  // A fixed date, like the fixed names and positions, so that the drawing is the same in each run.
  const U16 spots = Group("Spots", home, false, 1753648200);
  Wpt("Bass Hole", spots, kBoat, 3);
  Wpt("Rock Pile", home, Offset(kBoat, 200, 300), 11);
  Route(1, "Morning Run", {}, home);
  Track(0, "Shore Track", home);
  Open(home);
  SortTo(SORTBY_ATOZ);
  // The group goes in with the highlight on Spots, since the highlighted item is part of the
  // picture.
  T_NAV_GROUP_bEnterGroup(home, spots);
  EXPECT_TRUE(Drawn("group_manager"));
}

TEST_F(NavGroupDrawing, AnEmptyGroupWithTheFocusOnOptions)
{
  const U16 g = Group("Empty", root);
  Open(g);
  EXPECT_TRUE(Drawn("group_manager_empty"));
}

TEST_F(NavGroupDrawing, TheOptionsMenuOpen)
{
  Wpt("Dock", root, kBoat, 18);
  Open(root);
  Cursor(CURSOR_NORTH);
  Draw();  // the view task draws between keys: the focused bar places the menu
  // The first press opens the menu and the second expands its first entry, so the picture holds
  // both levels.
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Drawn("group_manager_options"));
}

}  // namespace
