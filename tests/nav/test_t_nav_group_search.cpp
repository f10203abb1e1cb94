// The nav data manager's search over the group tree (the criteria, the walk and its guards,
// the result list with parents, Jump To, Delete, the end of the search) and its route and
// Trailix information windows (rows, scrolling, legs, magnetic bearings, the window opened from
// the chart), with the drawn windows against reviewed pictures.
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "t_messagebox.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_group.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_trailix.h"
#include "t_info.h"
#include "text_env.h"
#include "u_wstring.h"

using namespace nav_test;

namespace {

// Drives the navigation data manager from outside: tests build a group tree straight in the store,
// open the manager, run a search or an information window, and then read the view copies the
// manager hands out. Items must be linked before the search starts, because the result list is
// built at that moment and does not follow later changes by itself. GroupSearch holds the builders
// and readers; the classes derived from it add access to the edit popup, the route information and
// the drawn layer. Key clicks are shared state, so many tests discard an earlier click before they
// check the next one.
class GroupSearch : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
    SetS32("INCN", 12);
    SetU32("SUDS", U_NAUT_MILES);
    SetU32("SUHD", U_DEG_TRUE);
  }
  // The confirmation box goes first because some tests ask for a deletion and then call its action
  // directly, which leaves the question unanswered.
  void TearDown() override
  {
    T_MESSAGEBOX_vRemoveAllMatching("Confirm deletion");
    T_NAV_GROUP_vResetForTest();
    Ui();
    CursorTest::TearDown();
  }
  // A first body index of 0xFFFF means the group holds nothing yet; Link ends its walk on the same
  // value.
  static U16 Group(const char* name, U16 parent, U32 date = 5)
  {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.u32DateTime = date;
    h.u16FirstBodyIndex = 0xFFFF;
    strncpy(h.sName, name, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    EXPECT_NE(g, 0xFFFF);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
    return g;
  }
  // Passing 0xFFFF as the group leaves the waypoint in no directory, so it can be reached only
  // through a route that uses it.
  static U16 Wpt(const char* name, U16 group, POINT p = kBoat, U8 icon = 0, U32 date = 100)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = p;
    w.u8Icon = icon;
    w.u32DateTime = date;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    if (group != 0xFFFF) {
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, i));
    }
    return i;
  }
  static U16 Route(U32 slot, const char* name, std::vector<U16> points, U16 group)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    r->u32DateTime = 300;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size() && i < NAV_ROUTE_POINTS; i++) r->anWaypoint[i] = points[i];
    // A route's link is its slot number under 0x8800, so slot 49 gives 0x8831. Groups and search
    // results hold this value, not the slot.
    const U16 link = (U16)(0x8800 | slot);
    if (group != 0xFFFF) Link(group, link);
    return link;
  }
  static U16 Track(U32 slot, const char* name, U16 group)
  {
    TRACK_HEADER* t = T_NAV_pGetTrackHeader(slot);
    *t = TRACK_HEADER{};
    t->u16Count = 3;
    t->u32DateTime = 400;
    // The track starts at the boat, which is why the distance search sees it at 0.
    t->ptFirst = kBoat;
    strncpy(t->sName, name, sizeof t->sName);
    const U16 link = (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | slot);
    Link(group, link);
    return link;
  }
  static U16 Trailix(U32 slot, const char* name, std::vector<POINT> points, U16 group)
  {
    TRAILIX* t = T_NAV_pGetTrailix(slot);
    *t = TRAILIX{};
    t->tHeader.nCount = (U32)points.size();
    t->tHeader.u32DateTime = 500;
    t->tHeader.u32TotalLengthFt = 3281;
    strncpy(t->tHeader.sName, name, sizeof t->tHeader.sName);
    for (size_t i = 0; i < points.size(); i++) t->aTrackPoints[i] = points[i];
    // Runs after the points are in place, since it works from the finished record.
    T_NAV_CORVIO_vCalculateLLURPoints(t);
    const U16 link = (U16)(0x4C00 | slot);
    if (group != 0xFFFF) Link(group, link);
    return link;
  }
  // Writes the link into the first free place (0xFFFF) along the group's chain of bodies and falls
  // back on bAddLink only when no body has one. Both 0xFFFF and 0xCFFF end the chain. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  static void Link(U16 group, U16 link)
  {
    GROUP_SLOT h{};
    ASSERT_TRUE(T_NAV_bReadGroupSlot(group, &h));
    for (U16 b = h.header.u16FirstBodyIndex; b != 0xFFFF && b != 0xCFFF;) {
      GROUP_SLOT body{};
      ASSERT_TRUE(T_NAV_bReadGroupSlot(b, &body));
      // The item is taken by reference so that the assignment changes the local body, which must
      // then be written back with bSetGroupSlot to reach the store.
      for (U16& item : body.body.u16Item)
        if (item == 0xFFFF) {
          item = link;
          ASSERT_TRUE(T_NAV_bSetGroupSlot(b, &body));
          return;
        }
      b = body.body.u16NextIndex;
    }
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, link)) << "no free place";
  }
  static NAV_GROUP_VIEW View()
  {
    NAV_GROUP_VIEW v;
    T_NAV_GROUP_vGetView(&v);
    return v;
  }
  static NAV_GROUP_SEARCH_VIEW Results()
  {
    NAV_GROUP_SEARCH_VIEW v;
    T_NAV_GROUP_vGetSearchView(&v);
    return v;
  }
  // Copies the items out, so a list taken before a key press stays as it was for comparison.
  static std::vector<U16> List()
  {
    const NAV_GROUP_VIEW v = View();
    return std::vector<U16>(v.pu16List, v.pu16List + v.u16ListCount);
  }
  // Entry 0 stands for the root, so a directory directly under it is entry 1 and the depth at the
  // root itself is 1.
  static std::vector<std::string> Path()
  {
    const NAV_GROUP_VIEW v = View();
    std::vector<std::string> out;
    for (U32 i = 0; i < v.u16PathDepth; i++) out.push_back(v.pPath[i]);
    return out;
  }
  static void Open(U16 group)
  {
    T_NAV_GROUP_DATA_bSetDefaultGroup(group);
    T_NAV_GROUP_vSetup();
    // Discards the click of opening, so that later checks see only the clicks of the test's own
    // actions.
    Clicked(SEMA_KEYCLICK_GOOD);
  }
  static void Search(SEARCHBY_MENU_MODE kind, const SEARCHBYMODE& c)
  {
    // The manager takes a pointer it may write through; the copy keeps the caller's criterion
    // usable for another search.
    SEARCHBYMODE copy = c;
    T_NAV_GROUP_vSearchData(&copy, kind);
  }
  static void ByName(const char* name)
  {
    SEARCHBYMODE c{};
    // The structure starts zeroed and the last byte is never written, so a text that is too long
    // is cut but still terminated.
    strncpy(c.sName, name, sizeof c.sName - 1);
    Search(SEARCHBY_NAME, c);
  }
  // The highlight is an index into the shown rows, not into the whole list. With no rows it is out
  // of range, and 0xFFFF comes back instead of a stale entry.
  static U16 Highlighted()
  {
    const NAV_GROUP_VIEW v = View();
    return v.u16Highlight < v.u16ShownCount ? v.pu16Shown[v.u16Highlight] : (U16)0xFFFF;
  }
  static void HighlightItem(U16 w)
  {
    // The guard ends the loop when the item is not in the list; 4000 presses are more than the
    // 3150 results a search can give. The keys go down only.
    for (int guard = 0; guard < 4000 && Highlighted() != w; guard++) Cursor(CURSOR_SOUTH);
    ASSERT_EQ(Highlighted(), w);
  }
  U16 root = 0xFFFF;
};

// ---- Text search ----
TEST_F(GroupSearch, CaseBlindSearchResumesAfterAFailedStartAndTreatsOnlyBit0x20AsCase)
{
  // In "aaab" the match for "aab" fails on its third character, and the search must resume at
  // index 1, not after the failed part. '@' (0x40) and '`' (0x60) differ only in bit 0x20, so they
  // count as equal although neither is a letter.
  struct Case {
    const char *text, *find;
    int at;  // -1: none
  } cases[] = {
      {"aaab", "aab", 1}, {"xAB", "ab", 1}, {"aBc", "AB", 0}, {"ca b", "ab", -1}, {"abc", "", 0},
      {"a@", "a`", 0},    {"ab", "abc", -1}, {"zzz", "a", -1},
  };
  for (const Case& c : cases) {
    const char* r = stristr(c.text, c.find);
    EXPECT_EQ(r ? (int)(r - c.text) : -1, c.at) << c.text << " / " << c.find;
  }
  NarrowAfter narrow;
  TEXT_vSetLanguage(22);  // a wide-text language
  // Each character is two bytes, high byte first, and two zero bytes end the text. "Aab" fails at
  // the first character and matches from the second, so the result lies 2 bytes in.
  const char text[] = {0, 'a', 0, 'a', 0, 'a', 0, 'B', 0x30, 0x42, 0, 0};
  const char find[] = {0, 'A', 0, 'a', 0, 'b', 0, 0};
  // 0x3043 differs from the text's 0x3042 in bit 0x01, not in the case bit, so it must not match.
  const char other[] = {0x30, 0x43, 0, 0};
  EXPECT_EQ(U_WSTRING_pw_stristr(text, find), text + 2);
  EXPECT_EQ(U_WSTRING_pw_stristr(text, other), nullptr);
}

// ---- Criteria and walk ----
TEST_F(GroupSearch, AWaypointInTwoGroupsAndARouteIsFoundThreeTimesWithItsDirectories)
{
  const U16 lakes = Group("Lakes", root), north = Group("North", lakes);
  const U16 w = Wpt("aaab", lakes);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(north, w));
  const U16 r = Route(0, "Run", {w}, lakes);
  Open(root);
  ByName("aab");
  const NAV_GROUP_VIEW v = View();
  EXPECT_EQ(v.eMode, MODE_SEARCH);
  EXPECT_EQ(v.eState, STATE_ITEM_LIST);
  EXPECT_STREQ(v.pInstruction, "Search Results");
  EXPECT_STREQ(v.pLowBar, "Done");
  ASSERT_EQ(List(), (std::vector<U16>{w, w, w}));
  const NAV_GROUP_SEARCH_VIEW s = Results();
  EXPECT_EQ(s.u16Results, 3);
  // North was linked into Lakes before the waypoint, so the walk enters it first and gives (North,
  // Lakes), then Lakes's own link (Lakes, root). The route comes last, and for its point the
  // parent is the route's link, not a group.
  std::vector<std::pair<U16, U16>> dirs;
  for (U16 i = 0; i < 3; i++) dirs.push_back({s.pu16Parents[i], s.pu16GrandParents[i]});
  EXPECT_EQ(dirs, (std::vector<std::pair<U16, U16>>{{north, lakes}, {lakes, root}, {r, lakes}})) << "walk order";
  ASSERT_EQ(Path().size(), 3u);
  EXPECT_EQ(Path()[1], "Lakes");
  EXPECT_EQ(Path()[2], "North");
  // the route's result: its path names the group and the route
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(Results().u16Highlighted, 2);
  const std::vector<std::string> path = Path();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1], "Lakes");
  EXPECT_EQ(path[2], "Run");
}

TEST_F(GroupSearch, NameCriteria)
{
  const U16 a = Wpt("aaab", root), b = Wpt("xAB", root), c = Wpt("zz", root);
  Open(root);
  struct Case {
    const char* find;
    std::vector<U16> found;
  } cases[] = {
      {"AB", {a, b}}, {"", {a, b, c}}, {"abcdefghijklm", {a, b, c}}, {"aab", {a}}, {"q", {}},
  };
  // The searches follow one another without reopening the manager, so each must replace the list
  // of the one before; "q" must leave it empty. The empty text and the thirteen-letter one are
  // both expected to find everything.
  for (const Case& k : cases) {
    ByName(k.find);
    EXPECT_EQ(List(), k.found) << k.find;
  }
}

TEST_F(GroupSearch, IconSearchesFindWaypointsOnlyAndAllCategoriesFindEveryKind)
{
  const U16 g = Group("G", root);
  const U16 w = Wpt("w", g, kBoat, 3), other = Wpt("o", g, kBoat, 4);
  const U16 r = Route(0, "r", {w}, g);
  const U16 t = Track(0, "t", g);
  const U16 x = Trailix(0, "x", {kBoat}, g);
  Open(root);
  SEARCHBYMODE c{};
  c.u8Icon = 3;
  Search(SEARCHBY_ICON, c);
  EXPECT_EQ(List(), (std::vector<U16>{w, w})) << "in the group and in its route";
  c = SEARCHBYMODE{};
  c.u8IconCategory = 0;
  Search(SEARCHBY_ICON_CATEGORY, c);
  // A group or route comes before what it holds: the group, its two waypoints, the route, the
  // route's own point, the track and the Trailix, seven in all.
  EXPECT_EQ(List(), (std::vector<U16>{g, w, other, r, w, t, x}));
  c.u8IconCategory = ICONCATEGORY_FISH;  // icon 3 is a fish, 4 is not
  Search(SEARCHBY_ICON_CATEGORY, c);
  EXPECT_EQ(List(), (std::vector<U16>{w, w})) << "groups, routes and tracks have no category";
  // No item belongs to category 9, and the two results of the Fish search must be gone.
  c.u8IconCategory = 9;
  Search(SEARCHBY_ICON_CATEGORY, c);
  EXPECT_TRUE(List().empty());
}

TEST_F(GroupSearch, DistanceBoundsAndWhatTracksAndTrailixsMeasure)
{
  const U16 near = Wpt("near", root, kBoat), far = Wpt("far", root, North(6 * 1852.0));
  const U16 t = Track(0, "t", root);
  const U16 x = Trailix(0, "x", {North(20 * 1852.0), North(7 * 1852.0)}, root);
  Open(root);
  // The bounds are nautical miles: near and the track lie at 0, far at 6, and the Trailix at 7,
  // the nearer of its points at 20 and 7. In the second case the maximum 2 is below the minimum 5
  // and so sets no limit, which lets both 6 and 7 through; with 6.5 as the maximum, 7 drops out.
  struct Case {
    double lo, hi;
    std::vector<U16> found;
  } cases[] = {
      {0, 0, {near, far, t, x}},  // no upper bound: everything
      {5, 2, {far, x}},           // at least 5 away
      {5, 6.5, {far}},            // the Trailix is as far as its closest point, 7
      {1, 100, {far, x}},         // a track is at 0
  };
  for (const Case& k : cases) {
    SEARCHBYMODE c{};
    c.fDistanceMin = k.lo;
    c.fDistanceMax = k.hi;
    Search(SEARCHBY_DISTANCE, c);
    EXPECT_EQ(List(), k.found) << k.lo << " " << k.hi;
  }
  // The closest point has index 1, so a search that stored its finding would leave 1 here.
  EXPECT_EQ(T_NAV_pGetTrailixHeader(0)->u32ClosestTP, 0u) << "the search stores nothing";
}

TEST_F(GroupSearch, DateSearchComparesTheDateTexts)
{
  // The second waypoint is 3 days (259200 seconds) later, so its date text differs whatever the
  // time of day.
  const U16 a = Wpt("a", root, kBoat, 0, 1753648200), b = Wpt("b", root, kBoat, 0, 1753648200 + 86400 * 3);
  (void)b;
  Open(root);
  char time[64] = {}, date[64] = {};
  // The criterion is made by the program's own formatter, so the test holds for whichever date
  // format is in force.
  T_INFO_vFormatTime(1753648200, TRUE, TRUE, time, date, nullptr);
  SEARCHBYMODE c{};
  strncpy(c.sDateTime, date, sizeof c.sDateTime - 1);
  Search(SEARCHBY_DATE, c);
  EXPECT_EQ(List(), (std::vector<U16>{a}));
  // strncpy fills the rest of the field with zeros, so nothing of the previous date remains. The
  // search does not object to a day that does not exist; it merely equals no item's date text.
  strncpy(c.sDateTime, "02/29/23", sizeof c.sDateTime - 1);
  Search(SEARCHBY_DATE, c);
  EXPECT_TRUE(List().empty());
}

TEST_F(GroupSearch, TheWalkStopsAt3150AndWalksAGroupThatHoldsItselfOnce)
{
  std::vector<U16> points;
  for (int i = 0; i < 50; i++) points.push_back(Wpt(("p" + std::to_string(i)).c_str(), root));
  for (U32 r = 0; r < 50; r++) Route(r, ("r" + std::to_string(r)).c_str(), points, root);
  // The root holds 50 waypoints, 50 routes repeat them (2500 places) and 12 groups hold them again
  // (600 places), 3150 in all. Counting the routes and groups themselves makes 3212, past the
  // limit.
  for (int g = 0; g < 12; g++) {
    const U16 group = Group(("g" + std::to_string(g)).c_str(), root);
    for (U16 p : points) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, p));
  }
  Open(root);
  ByName("");
  EXPECT_EQ(View().u16ListCount, 3150);
  EXPECT_EQ(Results().u16Results, 3150);

  T_NAV_GROUP_vResetForTest();
  const U16 loop = Group("loop", root);
  const U16 w = Wpt("in", loop);
  // The waypoint went in first, so the group already has a body into which its own number can be
  // written, closing the loop. A walk without a guard would enter it again and again.
  Link(loop, loop);
  Open(root);
  ByName("in");
  EXPECT_EQ(List(), (std::vector<U16>{w})) << "walked once";
}

// ---- Results ----
TEST_F(GroupSearch, JumpToAWaypointFoundInARouteOpensTheRouteWithItHighlighted)
{
  const U16 lakes = Group("Lakes", root);
  const U16 w = Wpt("aaab", lakes), v = Wpt("zz", lakes);
  // The waypoint sought is the route's second point, so finding it highlighted shows that Jump To
  // moved there and did not merely open the route at its top.
  const U16 r = Route(0, "Run", {v, w}, lakes);
  Open(root);
  ByName("aab");
  ASSERT_EQ(List(), (std::vector<U16>{w, w}));
  // The first result is the link in Lakes; this moves to the one found inside the route, whose
  // parent is the route. That parent decides what Jump To opens.
  Cursor(CURSOR_SOUTH);
  T_NAV_GROUP_vSearchJumpTo(0);
  const NAV_GROUP_VIEW view = View();
  EXPECT_EQ(view.eMode, MODE_BROWSE);
  EXPECT_EQ(view.u16CurrentGroupID, r);
  EXPECT_EQ(view.u16ParentGroupID, lakes) << "the current group becomes the route's group";
  EXPECT_EQ(Highlighted(), w);
  EXPECT_EQ(Results().u16Results, 0);
}

TEST_F(GroupSearch, AResultDeletedElsewhereIsSkippedByJumpToAndDelete)
{
  const U16 g = Group("G", root);
  const U16 w = Wpt("gone a", g), x = Wpt("gone b", g);
  Open(root);
  ByName("gone");
  ASSERT_EQ(View().u16ListCount, 2);
  // Deletes behind the search's back: the list still shows the waypoint, and its entry now refers
  // to nothing stored.
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(w, TRUE));
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_GROUP_vSearchDelete();
  EXPECT_EQ(List(), (std::vector<U16>{x})) << "only the result goes";
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(x, TRUE));
  T_NAV_GROUP_vSearchJumpTo(0);
  EXPECT_EQ(View().eMode, MODE_BROWSE);
  EXPECT_EQ(View().u16CurrentGroupID, root) << "the results give way to a directory";
  EXPECT_EQ(List(), (std::vector<U16>{g}));
}

TEST_F(GroupSearch, DeleteAsksThenRemovesOneLinkAndOneResult)
{
  const U16 a = Group("A", root), b = Group("B", root);
  const U16 w = Wpt("aaab", a);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(b, w));
  Open(root);
  ByName("aab");
  ASSERT_EQ(List().size(), 2u);
  T_NAV_GROUP_vSearchDeleteEX(0);
  EXPECT_EQ(T_NAV_GROUP_pState()->pfnNavConfYes, T_NAV_GROUP_vSearchDelete) << "the confirmation's action";
  // The action is called directly, as if Yes had been chosen. The highlighted result is the link
  // in A, so only that link goes; the second call takes the link in B, and the waypoint itself
  // goes with its last link.
  T_NAV_GROUP_vSearchDelete();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().eMode, MODE_SEARCH);
  EXPECT_EQ(List(), (std::vector<U16>{w}));
  EXPECT_EQ(Results().pu16Parents[0], b);
  EXPECT_TRUE(Stored(w)) << "another group holds it";
  T_NAV_GROUP_vSearchDelete();
  EXPECT_TRUE(List().empty());
  // An empty list is marked by 0xFFFF in the first shown place, so the drawn rows must not keep
  // the old item.
  EXPECT_EQ(View().pu16Shown[0], 0xFFFF);
  EXPECT_FALSE(Stored(w)) << "nothing holds it any more";
}

TEST_F(GroupSearch, TheResultMenusDeleteAnsweredYesKeepsTheSearch)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("aaab", a);
  // The root's own link comes after A, so A's is the first result and the one deleted; the root
  // must be the parent that remains.
  Link(root, w);
  Open(root);
  ByName("aab");
  ASSERT_EQ(List().size(), 2u);
  Cursor(CURSOR_EAST);  // the result menu: "Jump To", "Delete"
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST);
  T_NAV_GROUP_vNavConfYes();  // the message-box task's Yes
  EXPECT_EQ(View().eMode, MODE_SEARCH);
  EXPECT_EQ(List(), (std::vector<U16>{w}));
  EXPECT_EQ(Results().pu16Parents[0], root);
}

TEST_F(GroupSearch, AWaypointOfTheNavigatedRouteIsNotDeletedButItsResultGoes)
{
  const U16 w = Wpt("aaab", root);
  // Puts the waypoint into the route being navigated, which is what forbids its deletion. The
  // result is removed all the same, with a bad click and a logged reason.
  g_NAV_CurrentRoute.nCount = 1;
  g_NAV_CurrentRoute.anWaypoint[0] = w;
  Open(root);
  ByName("aab");
  std::string log = Logged([] { T_NAV_GROUP_vSearchDelete(); });
  EXPECT_TRUE(Has(log, "Waypoint cannot be deleted because it is used in a route")) << log;
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(Stored(w));
  // The route is a global and is cleared by hand. The checks above are EXPECTs, so this line is
  // reached even when one of them fails.
  g_NAV_CurrentRoute = ROUTE{};
}

TEST_F(GroupSearch, ExitEndsTheSearchAtTheRoot)
{
  const U16 g = Group("G", root);
  Wpt("aaab", g);
  // The search starts inside G, so ending at the root shows that leaving it does not return to the
  // group it was started from.
  Open(g);
  ByName("aab");
  Key(KEY_BIT_EXIT, KEY_DOWN);  // the focus to "Done"
  EXPECT_EQ(View().eMode, MODE_SEARCH);
  Key(KEY_BIT_EXIT, KEY_DOWN);
  const NAV_GROUP_VIEW v = View();
  EXPECT_EQ(v.eMode, MODE_BROWSE);
  EXPECT_EQ(v.eState, STATE_ITEM_LIST);
  EXPECT_EQ(v.u16CurrentGroupID, root);
  EXPECT_EQ(v.u16PathDepth, 1);
  EXPECT_EQ(List(), (std::vector<U16>{g}));
  EXPECT_EQ(Results().u16Results, 0);
}

// ---- The "Search By" windows ----
class GroupSearchWindow : public GroupSearch {
 protected:
  // These settings choose the starting icon and the date format; left in the database they would
  // change what the next test's windows open with.
  void TearDown() override
  {
    for (const char* k : {"SWDI", "SICE", "SIDF"}) H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    GroupSearch::TearDown();
  }
  // Gives null when no popup is active. The cast holds only for the edit windows, such as those
  // the search commands open.
  static POPUP_EDIT_WINDOW* Window()
  {
    POPUP_WINDOW* p = T_NAV_GROUP_pState()->pPopupWindow;
    return p && p->bActive ? (POPUP_EDIT_WINDOW*)p : nullptr;
  }
  // Uses the window without a check, so a test must first know that one is open.
  static EDIT_FIELD& Row(int i) { return Window()->pEditFields[i]; }
  static std::string Label(int i) { return Row(i).name[0]; }
  // The window's update on the rows as they stand, then its criterion.
  static SEARCHBYMODE Updated()
  {
    // Runs the update without pressing Enter, so the window stays open and its rows can be read or
    // changed again.
    EXPECT_TRUE(T_NAV_GROUP_bUpdateSearch(Window()));
    return *(SEARCHBYMODE*)Window()->pData;
  }
};

TEST_F(GroupSearchWindow, TheNameWindowSearchesWhatWasTypedWithoutTrailingBlanks)
{
  const U16 a = Wpt("xABy", root);
  Wpt("zz", root);
  Open(root);
  T_NAV_GROUP_vSearchByName(0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_STREQ(Window()->parent.strTitle[0], "Search By Name");
  EXPECT_EQ(Window()->parent.nWidth, 410);
  EXPECT_EQ(Window()->parent.nHeight, 148);
  // (480 - 148) / 2 = 166: the window stands midway in 480 rows.
  EXPECT_EQ(Window()->parent.ptAnchor.y, 166);
  EXPECT_EQ(Row(0).type, EDIT_TYPE_CHAR);
  EXPECT_EQ(Row(0).string_len, 11);
  EXPECT_STREQ(Row(0).value_string, "") << "opens empty";
  EXPECT_EQ(Row(1).type, EDIT_TYPE_SAVE);
  strcpy(Row(0).value_string, "AB   ");
  // Taken while the window is open, because Window() gives null once Enter has closed it. The
  // criterion must outlive the window for the check below.
  const SEARCHBYMODE* criterion = (const SEARCHBYMODE*)Window()->pData;
  Cursor(CURSOR_SOUTH);  // to "Enter"
  Cursor(CURSOR_EAST);
  EXPECT_EQ(Window(), nullptr) << "closed by Enter";
  EXPECT_STREQ(criterion->sName, "AB");
  EXPECT_EQ(View().eMode, MODE_SEARCH);
  EXPECT_EQ(List(), (std::vector<U16>{a}));
}

TEST_F(GroupSearchWindow, DistanceRowsReadInTheDistanceUnitAndAreStoredInNauticalMiles)
{
  // Kilometres are divided by 1.852, so 10 becomes 5.39957, and one statute mile is 1609.344 /
  // 1852 = 0.868976. A blank maximum is stored as 0, which the search takes as no upper bound.
  struct Case {
    U32 unit;
    const char *min, *max, *label;
    double lo, hi;
  } cases[] = {
      {U_KM, "10      ", "20      ", "Dist. Min (km)", 5.39957, 10.79914},
      {U_STAT_MILES, "1       ", "        ", "Dist. Min (sm)", 0.868976, 0},
      {U_NAUT_MILES, "0       ", "0       ", "Dist. Min (nm)", 0, 0},
      {U_NAUT_MILES_FT, "7       ", "12      ", "Dist. Min (nm)", 7, 12},
  };
  Open(root);
  for (const Case& c : cases) {
    SetU32("SUDS", c.unit);
    // The previous case's window is still open here, and opening again must bring back the initial
    // text, not the distances typed before.
    T_NAV_GROUP_vSearchByDistance(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->parent.nHeight, 202);
    EXPECT_EQ(Label(0), c.label);
    EXPECT_STREQ(Row(0).value_string, "0       ") << "the initial text";
    strcpy(Row(0).value_string, c.min);
    strcpy(Row(1).value_string, c.max);
    SEARCHBYMODE m{};
    const std::string log = Logged([&] { m = Updated(); });
    EXPECT_NEAR(m.fDistanceMin, c.lo, 1e-6) << c.label;
    EXPECT_NEAR(m.fDistanceMax, c.hi, 1e-6) << c.label;
    EXPECT_TRUE(Has(log, "fDistanceMin(nm)")) << log;
    if (c.unit == U_KM) {
      EXPECT_TRUE(Has(log, "fDistanceMin(nm) 5.399570, fDistanceMax(nm) 10.799140")) << log;
    }
  }
}

TEST_F(GroupSearchWindow, DateRowsAreLabelledByTheFormatAndOnlyMonthDayYearIsChecked)
{
  Open(root);
  // Format 0 checks the calendar: 2024 is a leap year and 2023 is not, and April has no 31st.
  // Formats 1 and 7 take any text, even 99.99.99.
  struct Case {
    U32 format;
    const char *label, *text;
    bool rejected;
  } cases[] = {
      {0, "mm/dd/yy", "02/29/24", false}, {0, "mm/dd/yy", "02/29/23", true}, {0, "mm/dd/yy", "04/31/25", true},
      {0, "mm/dd/yy", "12/31/25", false}, {1, "dd.mm.yy", "29.02.23", false}, {7, "dd.mm.yy", "99.99.99", false},
  };
  for (const Case& c : cases) {
    SetU32("SIDF", c.format);
    T_NAV_GROUP_vSearchByDate(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Label(0), c.label) << c.format;
    EXPECT_EQ(Row(0).string_len, 8) << "today's date text";
    strcpy(Row(0).value_string, c.text);
    // Drops an earlier bad click, so the one checked below can come only from this update. A
    // rejected date gives that click and nothing more: the update still succeeds and stores the
    // text.
    Clicked(SEMA_KEYCLICK_BAD);
    const SEARCHBYMODE m = Updated();
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_BAD), c.rejected) << c.text;
    EXPECT_STREQ(m.sDateTime, c.text) << "searched as typed";
  }
}

TEST_F(GroupSearchWindow, IconAndCategoryRowsStartFromTheDefaultIcon)
{
  Open(root);
  SetBool("SICE", true);
  H_DATABASE_vDeleteEntry(FCC("SWDI"));
  T_NAV_GROUP_vSearchByIcon(0);
  ASSERT_NE(Window(), nullptr);
  // The row keeps the icon number in a single character. Read as U8, a number above 127 does not
  // turn negative where char is signed.
  EXPECT_EQ((U8)Row(0).value_string[0], WAYPOINT_ICE_ICON);
  SetBool("SICE", false);
  T_NAV_GROUP_vSearchByIcon(0);
  EXPECT_EQ((U8)Row(0).value_string[0], WAYPOINT1_ICON);
  SetU32("SWDI", ROCKS1_ICON);
  T_NAV_GROUP_vSearchByIcon(0);
  EXPECT_EQ(Updated().u8Icon, ROCKS1_ICON);
  T_NAV_GROUP_vSearchByIconCategory(0);
  EXPECT_EQ(Row(0).value_string[0], ICONCATEGORY_ENVIRONMENT) << "the first category holding it";
  EXPECT_EQ(Row(0).nDisplayList, 9);
  Row(0).value_string[0] = ICONCATEGORY_FISH;
  EXPECT_EQ(Updated().u8IconCategory, ICONCATEGORY_FISH);
  H_DATABASE_vDeleteEntry(FCC("SWDI"));
  T_NAV_GROUP_vSearchByIconCategory(0);
  EXPECT_EQ(Row(0).value_string[0], ICONCATEGORY_FISH) << "no default icon: the last category stays";
}

// ---- Route info ----
class GroupInfo : public GroupSearch {
 protected:
  static NAV_GROUP_ROUTE_INFO_VIEW Info()
  {
    NAV_GROUP_ROUTE_INFO_VIEW v;
    T_NAV_GROUP_vGetRouteInfoView(&v);
    return v;
  }
  static void OpenInfo(U16 route)
  {
    // The information command acts on the highlighted item, so the manager must already be open on
    // a list that contains the route.
    HighlightItem(route);
    T_NAV_GROUP_vRouteInfo(0);
  }
  // Makes P1 to Pn in a line north of the boat, P1 one spacing away. They are linked to no group
  // and so do not appear in the directory beside the route.
  std::vector<U16> Points(int n, double spacingM)
  {
    std::vector<U16> out;
    for (int i = 0; i < n; i++) out.push_back(Wpt(("P" + std::to_string(i + 1)).c_str(), 0xFFFF, North(spacingM * (i + 1))));
    return out;
  }
};

TEST_F(GroupInfo, ARouteOfThreeWaypointsHasThreeRowsAndItsLegs)
{
  const U16 r = Route(0, "Three", Points(3, 1852.0), root);
  Open(root);
  OpenInfo(r);
  const NAV_GROUP_ROUTE_INFO_VIEW v = Info();
  EXPECT_EQ(v.u16Route, r);
  // The list count is one more than the waypoints: 4 for three here, 9 for eight in the scrolling
  // test.
  EXPECT_EQ(v.u16ListCount, 4);
  EXPECT_EQ(v.u16Shown, 3);
  for (int k = 0; k < 2; k++) {
    EXPECT_NEAR(v.pDistances[k], 1852.0, 5.0) << k;
    // Brings the bearing into -180 to 180, so values on either side of north compare alike: 359.8
    // becomes 539.8, then 179.8, then -0.2.
    EXPECT_NEAR(fmod(v.pBearings[k] + 180.0, 360.0) - 180.0, 0.0, 0.5) << k;
  }
  ASSERT_TRUE(View().pPopup && View().pPopup->bActive);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Cursor(CURSOR_NORTH);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "the top of the list";
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().pPopup, nullptr);
  EXPECT_EQ(View().eState, STATE_ITEM_LIST);
}

TEST_F(GroupInfo, ALongRouteScrollsSixRowsAndTooLargeACountUsesFifty)
{
  const U16 r = Route(0, "Eight", Points(8, 500.0), root);
  Open(root);
  OpenInfo(r);
  EXPECT_EQ(Info().u16Shown, 6);
  // Six rows hold waypoints 0 to 5, so five presses reach the bottom row without scrolling. Two
  // more scroll the first row to 2, which shows 2 to 7, and with the eighth waypoint in view the
  // next press is refused.
  for (int i = 0; i < 5; i++) Cursor(CURSOR_SOUTH);
  EXPECT_EQ(Info().u16Highlight, 5);
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(Info().u16First, 2) << "until the last waypoint is the last row";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Cursor(CURSOR_SOUTH);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Info().u16First, 2);
  Key(KEY_BIT_EXIT, KEY_DOWN);

  T_NAV_pGetRoute(0)->nCount = 0x3FFFFFFF;  // a corrupt count: the route is no route to the list
  // The list no longer offers the route, so the shown item and the highlight are set in the state
  // by hand to make the command meet the bad count.
  T_NAV_GROUP_pState()->au16ShowItemIDs[0] = r;
  T_NAV_GROUP_pState()->u16HighlightIndex = 0;
  T_NAV_GROUP_vRouteInfo(0);
  EXPECT_EQ(Info().u16ListCount, 9) << "the state keeps the route opened last";
}

TEST_F(GroupInfo, AMagneticHeadingShowsATrueFiveAs355)
{
  const double rad = 5.0 * M_PI / 180.0;
  // The second point lies 5000 m from the first on a true bearing of 5 degrees. A variation of +10
  // is subtracted, and 5 - 10 = -5 is shown as 355.
  const U16 a = Wpt("a", 0xFFFF, kBoat), b = Wpt("b", 0xFFFF, Offset(kBoat, 5000 * cos(rad), 5000 * sin(rad)));
  const U16 r = Route(0, "Mag", {a, b}, root);
  SetU32("SUHD", U_DEG_MAGNETIC);
  SetFloat("IMGV", 10.0f);
  Open(root);
  OpenInfo(r);
  EXPECT_NEAR(Info().pBearings[0], 355.0, 0.5);
  // SetUp does not reset the variation, so it is removed here before it can shift magnetic
  // bearings in a later test.
  H_DATABASE_vDeleteEntry(FCC("IMGV"));
}

// ---- Trailix info ----
TEST_F(GroupInfo, TheTrailixWindowFromTheChartReleasesTheManagersKeysAndLayerOnExit)
{
  Trailix(3, "Drift", {North(100)}, 0xFFFF);
  T_NAV_GROUP_vSelectedTrailixInfo(3, FALSE);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  NAV_GROUP_VIEW v = View();
  ASSERT_TRUE(v.pPopup && v.pPopup->bActive);
  EXPECT_EQ(v.eMode, MODE_TRAILIX_SETTINGS);
  // Opened from the chart, the window belongs to no directory, so EXIT has no list to return to
  // and the manager goes to sleep.
  EXPECT_EQ(v.u16CurrentGroupID, 0xFFFF);
  EXPECT_EQ(T_NAV_pGetTrailixHeader(3)->u32ClosestTP, 0u) << "one point: first and closest";
  // Unlike the distance search, this window stores the closest point and its distance in the
  // Trailix header.
  EXPECT_NEAR(T_NAV_pGetTrailixHeader(3)->u32ClosestDTG, 100.0, 2.0);
  Cursor(CURSOR_SOUTH);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  v = View();
  EXPECT_EQ(v.pPopup, nullptr);
  EXPECT_EQ(v.eState, STATE_SLEEP) << "keys and layer released";
}

TEST_F(GroupInfo, FromTheManagerTheTrailixWindowOnlyCloses)
{
  SetBool("SIUF", true);
  const U16 x = Trailix(1, "Loop", {North(100), North(300)}, root);
  Open(root);
  HighlightItem(x);
  T_NAV_GROUP_vTrailixInfo(0);
  ASSERT_TRUE(View().pPopup && View().pPopup->bActive);
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_EQ(View().pPopup, nullptr);
  // The same EXIT that puts the manager to sleep after a start from the chart returns here to the
  // list beneath.
  EXPECT_EQ(View().eState, STATE_ITEM_LIST);
  EXPECT_EQ(View().eMode, MODE_BROWSE);
}

// ---- Drawing ----
class GroupInfoDrawing : public GroupInfo {
 protected:
  void SetUp() override
  {
    GroupInfo::SetUp();
    // A function-local static, so the fonts are loaded once for the whole run and later tests
    // reuse the result.
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
    SetU32("SUDS", U_NAUT_MILES_FT);
    SetFloat("ILTD", 34.0f);  // a valid fix: the first row measures from the vessel
    SetFloat("ILND", -84.0f);
  }
  void TearDown() override
  {
    // Without this the fix would stay, and the first row of later route windows would be measured
    // from it.
    H_DATABASE_vDeleteEntry(FCC("ILTD"));
    H_DATABASE_vDeleteEntry(FCC("ILND"));
    GroupInfo::TearDown();
  }
  // Draws the manager's chart layer on a fresh full-screen canvas and compares it with the named
  // picture, so nothing from an earlier drawing can show through.
  static ::testing::AssertionResult Drawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    WINDOW_SPECIFICATION spec{};
    spec.currentLayer = CHART_VIEW_PRIORITY;
    spec.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
    T_NAV_GROUP_vRender(c.bmp, &spec);
    return GOLDEN_Matches(c.bmp, golden);
  }
};

TEST_F(GroupInfoDrawing, TheRouteInfoWindow)
{
  const U16 r = Route(0, "Shore Run", Points(8, 900.0), root);
  Open(root);
  OpenInfo(r);
  // Puts the highlight on the second row, so the picture also proves that it is drawn where the
  // cursor moved.
  Cursor(CURSOR_SOUTH);
  EXPECT_TRUE(Drawn("route_info"));
  EXPECT_EQ(Info().u32Width, 410u);
}

TEST_F(GroupInfoDrawing, TheTrailixInfoWindow)
{
  SetBool("SIUF", true);
  const U16 x = Trailix(2, "Weed Edge", {North(400), North(900), North(1500)}, root);
  Open(root);
  HighlightItem(x);
  T_NAV_GROUP_vTrailixInfo(0);
  EXPECT_TRUE(Drawn("trailix_info"));
  EXPECT_GE(T_NAV_GROUP_u32TrailixInfoWidth(), 410u);
}

TEST_F(GroupInfoDrawing, TheSearchByNameWindowAndItsResults)
{
  const U16 lakes = Group("Lakes", root), north = Group("North", lakes);
  const U16 w = Wpt("aaab", lakes, kBoat, 3);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(north, w));
  Route(0, "Shore Run", {w}, lakes);
  Open(root);
  T_NAV_GROUP_vSearchByName(0);
  EXPECT_TRUE(Drawn("search_by_name"));
  POPUP_EDIT_WINDOW* window = (POPUP_EDIT_WINDOW*)T_NAV_GROUP_pState()->pPopupWindow;
  // Filled in only after the first picture, which must show the window as it opens, with an empty
  // name. The next two keys go to Enter and press it.
  strcpy(window->pEditFields[0].value_string, "aab");
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);  // the result in the route
  EXPECT_TRUE(Drawn("search_results"));
}

}  // namespace
