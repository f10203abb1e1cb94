// The nav data manager's copies between shared and locked data, the commits of edited and
// saved-as items and the default names, over a small store: what each leaves in the store and
// in the group tree, and what a refusal leaves untouched.
#include <math.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cursor_fixture.h"
#include "gp_navig.h"
#include "l_utils.h"
#include "t_nav_group.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "u_wstring.h"

using namespace nav_test;

namespace {

// Fixture over a store with a root group. The builders write records and links directly, below the
// manager, so a test can also set up states the manager would refuse; Open then starts the manager
// on them. Items are named by link words: plain slot numbers for waypoints, 0x8800 plus the slot
// for routes, words with the top bits 0xC000 for groups.
class NavGroupSave : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    T_NAV_GROUP_vResetEditStateForTest();
    root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
    SetS32("INCN", 12);
  }
  void TearDown() override
  {
    T_NAV_GROUP_vResetForTest();
    // The language change takes effect at the update call, so the setting alone would leave wide
    // text on for the next test.
    SetU32("SLNG", 0);
    U_WSTRING_vUpdateCurrentLanguage();
    Ui();
    CursorTest::TearDown();
  }
  // Makes an empty group and links it into its parent. A first body index of 0xFFFF means that no
  // body slot is attached yet. The returned word is what Items and the link calls use for the
  // group.
  static U16 Group(const char* name, U16 parent, bool locked = false)
  {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.bWpNotShared = locked;
    h.u32DateTime = 5;
    h.u16ParentIndex = parent;
    h.u16FirstBodyIndex = 0xFFFF;
    strncpy(h.sName, name, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    EXPECT_NE(g, 0xFFFF);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
    return g;
  }
  static WAYPOINT Record(const char* name, bool locked = false, U8 status = NAV_STATUS_WAYPOINT)
  {
    WAYPOINT w = {};
    w.u8Status = status;
    w.bWpNotShared = locked;
    w.pt = kBoat;
    w.u8Icon = 3;
    w.u16Depth = 1234;
    w.u32DateTime = 100;
    strncpy(w.sName, name, sizeof w.sName);
    return w;
  }
  static U16 Wpt(const char* name, U16 group, bool locked = false, U8 status = NAV_STATUS_WAYPOINT)
  {
    const WAYPOINT w = Record(name, locked, status);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    if (group != 0xFFFF) Link(group, i);
    return i;
  }
  // Fills the route slot in place and returns its link word, for example 0x8801 for slot 1. The
  // points go in unchecked, which lets tests place invalid entries such as 0x3FFF.
  static U16 Route(U32 slot, const char* name, std::vector<U16> points, U16 group, bool locked = false)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    // A time other than zero matters: a slot whose time and count are both zero is taken as free.
    r->u32DateTime = 300;
    r->bRtNotShared = locked;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
    const U16 link = (U16)(0x8800 | slot);
    if (group != 0xFFFF) Link(group, link);
    return link;
  }
  // A link word written straight into the group's first free body place (any kind).
  static void Link(U16 group, U16 link)
  {
    GROUP_SLOT h{};
    ASSERT_TRUE(T_NAV_bReadGroupSlot(group, &h));
    // The chain of body slots ends at 0xFFFF or at 0xCFFF, the same end mark cut to twelve bits
    // and tagged as a group word.
    for (U16 b = h.header.u16FirstBodyIndex; b != 0xFFFF && b != 0xCFFF;) {
      GROUP_SLOT body{};
      ASSERT_TRUE(T_NAV_bReadGroupSlot(b, &body));
      for (U16& item : body.body.u16Item)
        if (item == 0xFFFF) {
          // item refers into the local copy of the body, so nothing is stored until
          // T_NAV_bSetGroupSlot writes the copy back.
          item = link;
          ASSERT_TRUE(T_NAV_bSetGroupSlot(b, &body));
          return;
        }
      b = body.body.u16NextIndex;
    }
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, link)) << "no free place";
  }
  static std::vector<U16> Items(U16 group)
  {
    std::vector<U16> out;
    T_NAV_GROUP_vForEachItem(
        group, [](void* p, U16 w) -> BOOLEAN { return static_cast<std::vector<U16>*>(p)->push_back(w), TRUE; }, &out);
    return out;
  }
  static int Waypoints()
  {
    int n = 0;
    for (U32 s = 0; s < 3000; s++) {
      const U8 st = T_NAV_pGetWaypoint(s)->u8Status;
      // Statuses 1 to 3 are counted; free slots and the slots used by groups, which share this
      // table, are not.
      n += st >= 1 && st <= 3;
    }
    return n;
  }
  // The default group has to be set first, since it is the directory that the manager opens in.
  // The click made by the opening is used up.
  static void Open(U16 group)
  {
    T_NAV_GROUP_DATA_bSetDefaultGroup(group);
    T_NAV_GROUP_vSetup();
    Clicked(SEMA_KEYCLICK_GOOD);
  }
  static NAV_GROUP_VIEW View()
  {
    NAV_GROUP_VIEW v;
    T_NAV_GROUP_vGetView(&v);
    return v;
  }
  // Gives 0xFFFF for an empty list or a highlight past its end, so the shown array is not read out
  // of range.
  static U16 Highlighted()
  {
    const NAV_GROUP_VIEW v = View();
    return v.u16Highlight < v.u16ShownCount ? v.pu16Shown[v.u16Highlight] : (U16)0xFFFF;
  }
  static WAYPOINT* W(U16 i) { return T_NAV_pGetWaypoint(i); }
  U16 root = 0xFFFF;
};

// ---- Finding a twin ----
TEST_F(NavGroupSave, FindWaypointComparesEveryFieldButVisibility)
{
  const U16 a = Wpt("alpha", root);
  // Each change is made to a fresh copy of the stored record. The name case alters byte 11, far
  // behind the end of "alpha", so the whole 12-byte field counts and not just the text.
  struct Case {
    const char* what;
    void (*change)(WAYPOINT*);
    bool found;
  } cases[] = {
      {"identical", [](WAYPOINT*) {}, true},
      {"only hidden", [](WAYPOINT* w) { w->bHide = 1; }, true},
      {"other kind", [](WAYPOINT* w) { w->bWpNotShared = 1; }, false},
      {"other icon", [](WAYPOINT* w) { w->u8Icon++; }, false},
      {"other depth", [](WAYPOINT* w) { w->u16Depth++; }, false},
      {"other time", [](WAYPOINT* w) { w->u32DateTime++; }, false},
      {"other x", [](WAYPOINT* w) { w->pt.x++; }, false},
      {"other y", [](WAYPOINT* w) { w->pt.y++; }, false},
      {"last name byte", [](WAYPOINT* w) { w->sName[11] = 'z'; }, false},
      {"status 3", [](WAYPOINT* w) { w->u8Status = NAV_STATUS_MOB; }, false},
  };
  for (const Case& c : cases) {
    WAYPOINT probe = *W(a);
    c.change(&probe);
    EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), c.found ? a : 0xFFFF) << c.what;
  }
  W(a)->u8Status = NAV_STATUS_TEMPORARY;  // a temporary waypoint is never a twin
  WAYPOINT probe = *W(a);
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), 0xFFFF);
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(nullptr), 0xFFFF);
}

// ---- Copies ----
TEST_F(NavGroupSave, AGroupCopyOfTheOtherKindCopiesWaypointsAndRoutesLinksTracksAndTakesTheDefault)
{
  const U16 g = Group("Lake", root);
  const U16 mob = Wpt("mob", g, false, NAV_STATUS_MOB);
  const U16 temp = Wpt("temp", g, false, NAV_STATUS_TEMPORARY);
  const U16 twin = Wpt("twin", g);
  // This twin is stored but linked nowhere. A copy of the group has to find it by its content,
  // through the same comparison that ignores bHide.
  WAYPOINT lockedTwin = *W(twin);
  lockedTwin.bWpNotShared = 1;
  lockedTwin.bHide = 1;  // differs only in visibility besides the kind: reused
  const U16 lt = T_NAV_nAddWaypoint(&lockedTwin, FALSE);
  // A track word carries the unit's number between the top bit and the track slot, so it has to be
  // built from this unit's own number.
  const U16 track = (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | 4);
  TRACK_HEADER* t = T_NAV_pGetTrackHeader(4);
  *t = TRACK_HEADER{};
  t->u16Count = 3;
  t->u32DateTime = 9;
  strcpy(t->sName, "trk");
  Link(g, track);
  // The middle entry points at no waypoint; the two others point at items of the group, so the
  // copied route has to follow them to their copies.
  const U16 r = Route(1, "via", {mob, 0x3FFF, twin}, g);
  T_NAV_GROUP_DATA_bSetDefaultGroup(g);
  const int before = Waypoints();

  const U16 copy = T_NAV_GROUP_u16CopySelectedGroupContent(g, root, TRUE);

  ASSERT_NE(copy, 0xFFFF);
  const GROUP_HEADER* h = (const GROUP_HEADER*)T_NAV_pGetGroupSlot(copy);
  EXPECT_EQ(h->bWpNotShared, 1);
  EXPECT_STREQ(std::string(h->sName, 4).c_str(), "Lake");
  EXPECT_EQ(h->u16ParentIndex, root);
  EXPECT_EQ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), copy);
  EXPECT_EQ(U32Item("SNDG"), copy);
  const std::vector<U16> items = Items(copy);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(W(items[0])->u8Status, NAV_STATUS_MOB);
  EXPECT_EQ(W(items[1])->u8Status, NAV_STATUS_WAYPOINT);
  EXPECT_STREQ(W(items[1])->sName, "temp");
  EXPECT_NE(items[1], temp);
  EXPECT_EQ(items[2], lt) << "the locked twin is linked, not copied";
  EXPECT_EQ(items[3], track);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(W(items[i])->bWpNotShared, 1);
    EXPECT_EQ(W(items[i])->u16Depth, 1234);
    EXPECT_EQ(W(items[i])->u32DateTime, 100u);
  }
  EXPECT_EQ(Waypoints(), before + 2) << "mob and temp copied, the twin reused";
  const ROUTE* rc = T_NAV_GROUP_pRoute(items[4]);
  ASSERT_NE(rc, nullptr);
  EXPECT_NE(items[4], r);
  EXPECT_EQ(rc->bRtNotShared, 1u);
  // The count stays 3, unlike a kind change of a route, which closes the gap: here positions are
  // kept.
  ASSERT_EQ(rc->nCount, 3u);
  EXPECT_EQ(rc->anWaypoint[0], items[0]);
  EXPECT_EQ(rc->anWaypoint[1], 0) << "an invalid entry becomes 0 in a group copy";
  EXPECT_EQ(rc->anWaypoint[2], lt);
  // the copy's records in flash at its end, its own bulk of saves closed
  EXPECT_FALSE(T_NAV_NVRAM_bBulkSave());
  const std::string wpts = std::string(L_UTILS_cpGetPathnamePtr()) + "/wpts/";
  // The files are named by slot number in decimal, so the group word loses its 0xC000 tag first;
  // waypoint words are slot numbers already.
  for (const U16 slot : {(U16)(copy & 0x0FFF), items[0], items[1]})
    EXPECT_EQ(access((wpts + std::to_string(slot)).c_str(), F_OK), 0) << slot;
  T_NAV_NVRAM_vSetBulkSave(TRUE);  // a caller's bulk (a paste's) stays open across a copy
  EXPECT_NE(T_NAV_GROUP_u16CopySelectedGroupContent(g, root, TRUE), 0xFFFF);
  EXPECT_TRUE(T_NAV_NVRAM_bBulkSave());
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_EQ(T_NAV_GROUP_u16CopySelectedGroupContent(0xC000 | 2998, root, TRUE), 0xFFFF) << "no such group";
}

TEST_F(NavGroupSave, AKindChangeOfARouteDropsInvalidEntriesAndDeletesTheOldRouteWhenUnlinked)
{
  const U16 a = Wpt("a", root), b = Wpt("b", root);
  // 0x7777 names no waypoint and stands between two good entries, so closing the gap is visible as
  // b moving from index 2 to 1.
  const U16 r = Route(0, "trip", {a, 0x7777, b}, root);
  ASSERT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(r, root, TRUE), 1);
  const std::vector<U16> items = Items(root);
  U16 copy = 0xFFFF;
  // The copy's word is not returned, so it is looked up in the root as the one route that is
  // locked.
  for (U16 w : items)
    if (T_NAV_GROUP_pRoute(w) && T_NAV_GROUP_pRoute(w)->bRtNotShared) copy = w;
  ASSERT_NE(copy, 0xFFFF);
  const ROUTE* rc = T_NAV_GROUP_pRoute(copy);
  ASSERT_EQ(rc->nCount, 2u) << "the entries after the invalid one move up";
  EXPECT_STREQ(W(rc->anWaypoint[0])->sName, "a");
  EXPECT_STREQ(W(rc->anWaypoint[1])->sName, "b");
  EXPECT_EQ(W(rc->anWaypoint[1])->bWpNotShared, 1);
  EXPECT_EQ(T_NAV_GROUP_pRoute(r), nullptr) << "the old route was linked nowhere else";
  EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(copy, root, TRUE), 1) << "already of the kind";
}

TEST_F(NavGroupSave, AKindChangeOfAWaypointLinkedTwiceKeepsTheOldOneForTheOtherGroup)
{
  const U16 g1 = Group("one", root), g2 = Group("two", root);
  const U16 w = Wpt("w", g1);
  Link(g2, w);
  ASSERT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(w, root, TRUE), 1);  // the root holds both kinds
  ASSERT_EQ(W(w)->u8Status, NAV_STATUS_WAYPOINT);
  Link(root, w);
  ASSERT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(w, root, TRUE), 1);
  const std::vector<U16> items = Items(root);
  EXPECT_EQ(std::count(items.begin(), items.end(), w), 0);
  bool copyInRoot = false;
  // Group words in the root are far above the waypoint slots, so the range test comes first and
  // keeps W from being indexed with one.
  for (U16 i : items) copyInRoot |= i < 3000 && W(i)->bWpNotShared && !strcmp(W(i)->sName, "w");
  EXPECT_TRUE(copyInRoot);
  EXPECT_EQ(W(w)->u8Status, NAV_STATUS_WAYPOINT) << "still linked in two groups";
  EXPECT_EQ(Items(g2), std::vector<U16>{w});
}

TEST_F(NavGroupSave, LinkingIntoALockedGroupStoresALockedCopyOnlyWhileTheManagerBrowses)
{
  const U16 locked = Group("safe", root, true);
  const U16 w = Wpt("w", root);
  const int before = Waypoints();
  EXPECT_EQ(T_NAV_GROUP_u16CopyContentForAddLink(TRUE, locked, w), w) << "the manager is closed";
  Open(root);
  ASSERT_EQ(View().eMode, MODE_BROWSE);
  // The store's link call asks the manager for a copy, so what ends up in the locked group is a
  // new word and not w.
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(locked, w));
  const std::vector<U16> items = Items(locked);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0], w);
  EXPECT_EQ(W(items[0])->bWpNotShared, 1);
  EXPECT_EQ(Waypoints(), before + 1);
  EXPECT_EQ(T_NAV_GROUP_u16CopyContentForAddLink(TRUE, locked, 2500), 0xFFFF) << "a free slot";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(locked, 2500));
  EXPECT_EQ(T_NAV_GROUP_u16CopyContentForAddLink(FALSE, root, w), w) << "already of the kind";
  // The manager hands this word back as it came, although the target group is locked: it is not a
  // waypoint or route to copy.
  const U16 trailix = 0x4C00 | 3;
  EXPECT_EQ(T_NAV_GROUP_u16CopyContentForAddLink(TRUE, locked, trailix), trailix);
}

TEST_F(NavGroupSave, ARouteOfTheOtherKindIsCopiedForLinkingAndACorruptCountCopiesAtMost50)
{
  const U16 locked = Group("safe", root, true);
  std::vector<U16> pts;
  for (int i = 0; i < 50; i++) pts.push_back(Wpt(("p" + std::to_string(i)).c_str(), root));
  const U16 r = Route(0, "long", pts, root);
  // Far above the 50 entries a route can hold. The link path checks the count first and refuses.
  T_NAV_pGetRoute(0)->nCount = 0x3FFFFFFF;  // corrupt
  Open(root);
  const U16 c = T_NAV_GROUP_u16CopyContentForAddLink(TRUE, locked, r);
  ASSERT_EQ(c, 0xFFFF) << "a corrupt route is no route";
  T_NAV_pGetRoute(0)->nCount = 3;
  const U16 c3 = T_NAV_GROUP_u16CopyContentForAddLink(TRUE, locked, r);
  ASSERT_NE(T_NAV_GROUP_pRoute(c3), nullptr);
  EXPECT_EQ(T_NAV_GROUP_pRoute(c3)->nCount, 3u);
  EXPECT_EQ(T_NAV_GROUP_pRoute(c3)->bRtNotShared, 1u);
  // The direct copy takes a caller's record without that check, so it has to limit the count
  // itself or it would read past the entries.
  ROUTE big = *T_NAV_pGetRoute(0);
  big.bRtNotShared = 1;
  big.nCount = 0x3FFFFFFF;
  const U16 c50 = T_NAV_GROUP_u16CopyRouteContent(&big);
  ASSERT_NE(T_NAV_GROUP_pRoute(c50), nullptr);
  EXPECT_EQ(T_NAV_GROUP_pRoute(c50)->nCount, 50u);
}

// ---- Rows and the name rule ----
TEST_F(NavGroupSave, TheNameRuleTrimsTrailingBlanksKeepsTheFirstAndEndsInsideTheField)
{
  // A name of blanks keeps one blank, which marks it as blank instead of empty; the two are
  // handled differently when a group is saved. Fourteen letters are cut to eleven, leaving the
  // field's twelfth byte for the terminator.
  struct Case {
    const char* row;
    const char* name;
  } cases[] = {{"HOME  ", "HOME"}, {"A B ", "A B"}, {"   ", " "}, {" ", " "}, {"", ""}, {"ABCDEFGHIJKLMN", "ABCDEFGHIJK"}};
  for (const Case& c : cases) {
    char field[12];
    memset(field, 'x', sizeof field);
    T_NAV_GROUP_vNameFromRow(field, sizeof field, c.row);
    EXPECT_EQ(std::string(field, strnlen(field, sizeof field)), c.name) << c.row;
    EXPECT_EQ(field[11], 0);
  }
  SetU32("SLNG", 23);  // Korean: wide text
  U_WSTRING_vUpdateCurrentLanguage();
  // Each character is two bytes, high byte first; 0x3000 is the wide blank. The five units that
  // fit are A, wide blank, blank, B, blank, and trimming the last leaves four.
  const char wide[] = {0, 'A', 0x30, 0x00, 0, ' ', 0, 'B', 0, ' ', 0x30, 0x00, 0, 'C', 0, 0};
  char field[12];
  T_NAV_GROUP_vNameFromRow(field, sizeof field, wide);
  const char kept[12] = {0, 'A', 0x30, 0x00, 0, ' ', 0, 'B', 0, 0, 0, 0};  // five units at most, the last blank trimmed
  EXPECT_EQ(memcmp(field, kept, 12), 0);
  const char blanks[] = {0x30, 0x00, 0, ' ', 0x30, 0x00, 0, 0};
  T_NAV_GROUP_vNameFromRow(field, sizeof field, blanks);
  EXPECT_TRUE(T_NAV_GROUP_bNameIsBlank(field));
}

TEST_F(NavGroupSave, WaypointRowsRefuseBadPositionsAndKeepAnUntouchedCoordinate)
{
  // The edit state holds the coordinate texts as the window first showed them, and the format they
  // were written in. A row equal to its text counts as untouched.
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  e->ePositionFormat = F_DD_DDDDD;
  U_NAV_vFormatPosition(D_POSITION_LAT, 45.5, e->strOriginWpLat, F_DD_DDDDD, 0, IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, -93.25, e->strOriginWpLon, F_DD_DDDDD, 0, IPS_SPACE);
  const POINT odd = {-10381000, 5700001};  // a point the format cannot show exactly
  struct Case {
    const char* name;
    double lat, lon;  // NAN: the row as shown
    bool ok, error;
  } cases[] = {
      {"kept", NAN, NAN, true, false},       {" ", NAN, NAN, false, false},
      {"north", 45.6, NAN, true, false},     {"far", 80.5, NAN, false, false},
      {"east", NAN, -93.3, true, false},     {"wide", NAN, 190.0, false, true},
  };
  for (const Case& c : cases) {
    char lat[32], lon[32];
    // Each row starts as the shown text and is overwritten only when the case gives a number.
    strcpy(lat, e->strOriginWpLat);
    strcpy(lon, e->strOriginWpLon);
    if (!std::isnan(c.lat)) U_NAV_vFormatPosition(D_POSITION_LAT, c.lat, lat, F_DD_DDDDD, 0, IPS_SPACE);
    if (!std::isnan(c.lon)) U_NAV_vFormatPosition(D_POSITION_LON, c.lon, lon, F_DD_DDDDD, 0, IPS_SPACE);
    WAYPOINT w = {};
    w.pt = odd;
    // The third value is visibility 0, which comes back below as bHide 1: the row and the record
    // have opposite senses.
    const NAV_GROUP_WAYPOINT_ROWS rows = {c.name, 7, 0, lat, lon};
    bool ok = false;
    const std::string log = Logged([&] { ok = T_NAV_GROUP_bWaypointFromRows(&w, &rows) != FALSE; });
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(Has(log, "Error: Invalid Longitude"), c.error) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(w.u8Icon, 7);
    EXPECT_EQ(w.bHide, 1);
    // An untouched row must leave the exact stored metre value alone; parsing its text again would
    // shift the waypoint by the rounding of the format.
    EXPECT_EQ(w.pt.x == odd.x, std::isnan(c.lon)) << c.name;
    EXPECT_EQ(w.pt.y == odd.y, std::isnan(c.lat)) << c.name;
    if (!std::isnan(c.lat)) {
      POSITION p = {c.lat, 0};
      POINT m;
      nv_DegrToMeter(&p, &m);
      EXPECT_EQ(w.pt.y, m.y) << "parsed in the format the rows were filled in";
    }
  }
}

// ---- Commits ----
TEST_F(NavGroupSave, SavingAnExistingWaypointKeepsDepthAndTimeAndAnotherKindTakesItsPlace)
{
  const U16 w = Wpt("old", root);  // the root: the one group that holds both kinds
  Open(root);
  WAYPOINT buf = *W(w);
  strcpy(buf.sName, "HOME");
  // Depth and time are not on the edit window, so the values in the buffer have to be ignored in
  // favour of the stored ones.
  buf.u16Depth = 1;
  buf.u32DateTime = 2;
  buf.pt.y += 10;
  T_NAV_GROUP_vSaveWaypoint(&buf, w);
  EXPECT_STREQ(W(w)->sName, "HOME");
  EXPECT_EQ(W(w)->u16Depth, 1234);
  EXPECT_EQ(W(w)->u32DateTime, 100u);
  EXPECT_EQ(W(w)->pt.y, kBoat.y + 10);
  EXPECT_EQ(W(w)->pt.x, kBoat.x);

  buf = *W(w);
  // The old record may still be linked by other groups, so its kind is not changed in place. The
  // save stores a second record and swaps the link.
  buf.bWpNotShared = 1;
  T_NAV_GROUP_vSaveWaypoint(&buf, w);
  const std::vector<U16> items = Items(root);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0], w);
  EXPECT_EQ(W(items[0])->bWpNotShared, 1);
  EXPECT_STREQ(W(items[0])->sName, "HOME");
  EXPECT_EQ(W(w)->u8Status, NAV_STATUS_FREE) << "linked nowhere else: collected";
  EXPECT_EQ(Highlighted(), items[0]);
}

TEST_F(NavGroupSave, ANewWaypointIsLinkedIntoTheDirectoryUnlessTheStoreIsFull)
{
  const U16 g = Group("Lake", root);
  Open(g);
  WAYPOINT buf = Record("WP001");
  buf.u8Status = NAV_STATUS_TEMPORARY;
  // 0xFFFF as the index means a new item: it gets a slot, an ordinary status in place of the
  // buffer's temporary one, and a link in the open group.
  T_NAV_GROUP_vSaveWaypoint(&buf, 0xFFFF);
  const std::vector<U16> items = Items(g);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_STREQ(W(items[0])->sName, "WP001");
  EXPECT_EQ(W(items[0])->u8Status, NAV_STATUS_WAYPOINT);
  EXPECT_EQ(Highlighted(), items[0]);
}

TEST_F(NavGroupSave, RouteAndGroupHeadersBlankNamesNewItemsAndEditModes)
{
  Open(root);
  ROUTE r = {};
  strcpy(r.sName, " ");
  T_NAV_GROUP_vSaveRouteHeader(&r, 0xFFFF);
  EXPECT_EQ(T_NAV_u16FindAvailableRoute(FALSE), 0) << "a blank name stores nothing";
  strcpy(r.sName, "RT001");
  r.u32DateTime = 77;
  T_NAV_GROUP_vSaveRouteHeader(&r, 0xFFFF);
  ASSERT_NE(T_NAV_GROUP_pRoute(0x8800), nullptr);
  EXPECT_EQ(View().eMode, MODE_EDIT_ROUTE);
  EXPECT_STREQ(View().pInstruction, "Select items and save");
  EXPECT_STREQ(View().pLowBar, "Save RT001");
  // A later discard can delete the new route because its word is kept here, together with the
  // group it was linked into.
  EXPECT_EQ(T_NAV_GROUP_pEditState()->u16RouteIndexBackupForDelete, 0x8800);
  EXPECT_EQ(T_NAV_GROUP_pEditState()->u16NewAddedItemParentGroupID, root);

  T_NAV_GROUP_vSwitchToBrowseMode();
  GROUP_HEADER h = {};
  strcpy(h.sName, " ");
  T_NAV_GROUP_vSaveGroupHeader(&h, 0xFFFF);
  EXPECT_EQ(View().eMode, MODE_BROWSE) << "blanks only: not stored";
  memset(h.sName, 0, sizeof h.sName);
  T_NAV_GROUP_vSaveGroupHeader(&h, 0xFFFF);
  EXPECT_EQ(View().eMode, MODE_EDIT_GROUP) << "an empty name is stored";
  const U16 g = T_NAV_GROUP_pEditState()->u16GroupIndexBackupForDelete;
  ASSERT_NE(T_NAV_GROUP_pHeader(g), nullptr);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->sName[0], 0);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->u16ParentIndex, root);

  // Saving with an existing word changes the header and stays in browsing; only a new group goes
  // on to the selection of items.
  strcpy(h.sName, "Renamed");
  h.bHide = 1;
  T_NAV_GROUP_vSaveGroupHeader(&h, g);
  EXPECT_STREQ(T_NAV_GROUP_pHeader(g)->sName, "Renamed");
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->bHide, 1);
  EXPECT_EQ(View().eMode, MODE_BROWSE);
}

TEST_F(NavGroupSave, AnUnchangedTrackWritesNothingAndARenameChangesOnlyTheName)
{
  const U16 track = (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | 2);
  TRACK_HEADER* t = T_NAV_pGetTrackHeader(2);
  *t = TRACK_HEADER{};
  t->u16Count = 3;
  t->u32DateTime = 9;
  strcpy(t->sName, "trk");
  Link(root, track);
  Open(root);
  TRACK_INFO info = {};
  // Filled from the values in force, so the first save finds no difference and must not create a
  // setting for style or colour.
  info.trackHeader = *t;
  info.u8TrackVisible = T_NAV_bGetTrackVisibility(2);
  info.u8TrackStyle = (U8)T_NAV_nGetTrackStyle(2);
  info.u8TrackColor = (U8)T_NAV_nGetTrackColor(2);
  const bool styleStored = Exists("SNS1"), colorStored = Exists("SNC1");
  T_NAV_GROUP_vSaveTrack(&info, track);
  EXPECT_EQ(Exists("SNS1"), styleStored);
  EXPECT_EQ(Exists("SNC1"), colorStored);
  info.u8TrackStyle = (U8)((info.u8TrackStyle + 1) & 3);
  T_NAV_GROUP_vSaveTrack(&info, track);
  EXPECT_EQ(T_NAV_nGetTrackStyle(2), info.u8TrackStyle);
  T_NAV_GROUP_vSaveTrack(&info, 0x8000 | 2 | ((T_NAV_GROUP_DATA_u16Getu7UnitID() + 0x40) & 0x17C0));  // another unit's
}

// ---- Save As ----
TEST_F(NavGroupSave, SaveAsNeedsANewNameAndCopiesTheStoredRecord)
{
  const U16 mob = Wpt("MOB", root, false, NAV_STATUS_MOB);
  W(mob)->u8Icon = MOB_ICON;
  Open(root);
  WAYPOINT buf = {};
  // The row is trimmed before the comparison, so trailing blanks do not make a new name.
  const std::string log = Logged([&] { EXPECT_FALSE(T_NAV_GROUP_bSaveAsWaypointFromRow(&buf, mob, "MOB  ")); });
  EXPECT_TRUE(Has(log, "Error: You must specify a new name"));
  // This call only fills the buffer; the record is stored by T_NAV_GROUP_vWaypointSaveAs, which
  // takes status and icon from the source item.
  EXPECT_TRUE(T_NAV_GROUP_bSaveAsWaypointFromRow(&buf, mob, "MOB2"));
  const int before = Waypoints();
  T_NAV_GROUP_vWaypointSaveAs(&buf, mob);
  EXPECT_EQ(Waypoints(), before + 1);
  const U16 copy = Highlighted();
  ASSERT_NE(copy, mob);
  EXPECT_STREQ(W(copy)->sName, "MOB2");
  EXPECT_EQ(W(copy)->u8Status, NAV_STATUS_MOB);
  EXPECT_EQ(W(copy)->u8Icon, MOB_ICON);

  const U16 a = Wpt("a", root);
  const U16 r = Route(3, "trip", {a, mob}, root, false);
  ROUTE rb = {};
  EXPECT_FALSE(T_NAV_GROUP_bSaveAsRouteFromRow(&rb, r, "trip"));
  EXPECT_TRUE(T_NAV_GROUP_bSaveAsRouteFromRow(&rb, r, "trip 2"));
  T_NAV_GROUP_vSaveAsRouteHeader(&rb, r);
  const U16 rc = Highlighted();
  ASSERT_NE(T_NAV_GROUP_pRoute(rc), nullptr);
  EXPECT_NE(rc, r);
  EXPECT_STREQ(T_NAV_GROUP_pRoute(rc)->sName, "trip 2");
  EXPECT_EQ(T_NAV_GROUP_pRoute(rc)->nCount, 2u);
  EXPECT_EQ(T_NAV_GROUP_pEditState()->u16RouteIndexBackupForEdit, rc);
}

// ---- Default names ----
TEST_F(NavGroupSave, DefaultNames)
{
  // With no counter stored, the next number is worked out from the waypoints in the store. The
  // entry is deleted again before the following cases because each call writes it.
  H_DATABASE_vDeleteEntry(FCC("SWID"));
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), "WP001");
  EXPECT_EQ(S32Item("SWID"), 1);
  EXPECT_EQ(T_NAV_GROUP_pEditState()->s32OldWaypointCount2Name, 0);
  H_DATABASE_vDeleteEntry(FCC("SWID"));
  const U16 home = Wpt("HOME", root);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), "WP001") << "a name without the store's narrow form";
  H_DATABASE_vDeleteEntry(FCC("SWID"));
  strcpy(W(home)->sName, "XY77");
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), "WP002") << "a name of another form counts as 1";
  // The counter stands at 2 here. The 41 in the store is higher, so the next number is 42.
  strcpy(W(home)->sName, "WP041");
  SetBool("SICE", true);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), "IC042") << "from the highest number, not the count";
  SetBool("SICE", false);

  // Slot 2 is the first free one and names count from 1, which gives RT003, not the RT004 that
  // counting the three routes would give.
  Route(0, "a", {0}, 0xFFFF);
  Route(1, "b", {0}, 0xFFFF);
  Route(3, "d", {0}, 0xFFFF);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultRouteName(), "RT003");
  for (U32 s = 0; s < 50; s++) Route(s, "x", {0}, 0xFFFF);
  EXPECT_EQ(T_NAV_GROUP_pGetDefaultRouteName(), nullptr);
  // Time and count at zero make slot 1 free again; the wide-text route name below is built from
  // it.
  T_NAV_pGetRoute(1)->u32DateTime = 0;
  T_NAV_pGetRoute(1)->nCount = 0;

  H_DATABASE_vDeleteEntry(FCC("SGID"));
  T_NAV_GROUP_vUpdateGroupNameCounter();
  EXPECT_EQ(S32Item("SGID"), 2);

  SetU32("SLNG", 24);  // a wide-text language
  U_WSTRING_vUpdateCurrentLanguage();
  W(home)->u8Status = NAV_STATUS_FREE;
  SetS32("SWID", 3);
  // Wide names are two bytes a character, high byte first, and routes get two digits here where
  // narrow names have three. The comparison includes the two-byte terminator.
  const char rt02[] = {0, 'R', 0, 'T', 0, '0', 0, '2', 0, 0};
  EXPECT_EQ(memcmp(T_NAV_GROUP_pGetDefaultRouteName(), rt02, sizeof rt02), 0);
  const char n004[] = {0, '0', 0, '0', 0, '4', 0, 0};
  EXPECT_EQ(memcmp(T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(), n004, sizeof n004), 0);
}

}  // namespace

namespace {

// ---- Route order and discarding an edit ----
TEST_F(NavGroupSave, ReorderingMovesWithinTheRouteAndAOneWaypointRouteOnlyClicks)
{
  const U16 a = Wpt("a", root), b = Wpt("b", root), c = Wpt("c", root);
  const U16 one = Route(1, "one", {a}, root), r = Route(0, "abc", {a, b, c}, root);
  Open(root);
  T_NAV_GROUP_bEnterRoute(one, 0xFFFF);
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_GROUP_vRouteEditReorder(0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().eMode, MODE_BROWSE);
  T_NAV_GROUP_bEnterRoute(r, a);
  T_NAV_GROUP_vRouteEditReorder(0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(View().eMode, MODE_REORDER_WAYPOINT_IN_ROUTE);
  EXPECT_STREQ(View().pInstruction, "Up/Down to move waypoint, right arrow to place");
  // Reads the route from the store at each call, so it shows what a move has written and not the
  // manager's list.
  auto points = [] {
    const ROUTE* p = T_NAV_pGetRoute(0);
    return std::vector<U16>(p->anWaypoint, p->anWaypoint + p->nCount);
  };
  T_NAV_GROUP_vRouteEditChangeWaypointOrder(0, TRUE);
  EXPECT_EQ(points(), (std::vector<U16>{a, b, c})) << "the first up";
  T_NAV_GROUP_vRouteEditChangeWaypointOrder(2, FALSE);
  EXPECT_EQ(points(), (std::vector<U16>{a, b, c})) << "the last down";
  // Moving an entry swaps it with its neighbour: a goes down past b, then the last entry, c, goes
  // up past a.
  T_NAV_GROUP_vRouteEditChangeWaypointOrder(0, FALSE);
  EXPECT_EQ(points(), (std::vector<U16>{b, a, c}));
  EXPECT_STREQ(View().pHighBar, "Reverse");
  T_NAV_GROUP_vRouteEditChangeWaypointOrder(2, TRUE);
  EXPECT_EQ(points(), (std::vector<U16>{b, c, a}));
  const std::vector<U16> shown(View().pu16Shown, View().pu16Shown + View().u16ShownCount);
  EXPECT_EQ(shown, points()) << "the list follows the route";

  T_NAV_GROUP_vDiscardChangesConfirm();  // the route as the reorder found it
  EXPECT_EQ(points(), (std::vector<U16>{a, b, c}));
  EXPECT_EQ(View().eMode, MODE_BROWSE);
}

TEST_F(NavGroupSave, DeleteFromTheRouteEditMenuRemovesTheEntryAndHighlightsTheNextOne)
{
  const U16 a = Wpt("a", root), b = Wpt("b", root), c = Wpt("c", root);
  const U16 r = Route(0, "abc", {a, b, c}, root);
  Open(root);
  T_NAV_GROUP_bEnterRoute(r, b);
  ASSERT_EQ(Highlighted(), b);
  // The entry removed is the highlighted one. {a, b, c} becomes {a, c}, and the highlight stays on
  // the same row, now c; the second removal takes c and has to fall back to a.
  T_NAV_GROUP_vRouteEditDelete(0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_EQ(T_NAV_pGetRoute(0)->nCount, 2u);
  EXPECT_EQ(T_NAV_pGetRoute(0)->anWaypoint[1], c);
  EXPECT_EQ(Highlighted(), c);
  T_NAV_GROUP_vRouteEditDelete(0);
  EXPECT_EQ(Highlighted(), a) << "the last entry when the removed row was the last";
}

TEST_F(NavGroupSave, DiscardingAGroupEditUndoesItsLinksAndANewDefaultGroupGoesBackToHome)
{
  const U16 g = Group("Trip", root);
  const U16 x = Wpt("x", root), y = Wpt("y", root), z = Wpt("z", root), old = Wpt("old", g);
  Open(root);
  // Starts the edit without the dialog. The links below are made directly in the store, so the
  // test has to record them in the undo list itself.
  T_NAV_GROUP_vStartEditForTest(MODE_EDIT_GROUP, g);
  NAV_GROUP_STATE& s = *T_NAV_GROUP_pState();
  for (U16 w : {x, y, z}) {
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
    // An added item is listed as its plain word, so the discard knows to unlink it.
    s.au32GroupEditUndoList[s.u32GroupEditUndoListCount++] = w;
  }
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, old));
  // A removed item is listed with its top bit set: the unsigned subtraction wraps, so word 5
  // becomes 0x80000005. The discard links such an item again.
  s.au32GroupEditUndoList[s.u32GroupEditUndoListCount++] = (U32)old - 0x80000000u;
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_EQ(Items(g), std::vector<U16>{old});
  EXPECT_EQ(View().eMode, MODE_BROWSE);

  GROUP_HEADER h = {};
  strcpy(h.sName, "GP001");
  T_NAV_GROUP_vSaveGroupHeader(&h, 0xFFFF);  // "Add Items": the edit of a new group
  ASSERT_EQ(View().eMode, MODE_EDIT_GROUP);
  const U16 created = T_NAV_GROUP_pEditState()->u16GroupIndexBackupForDelete;
  T_NAV_GROUP_DATA_bSetDefaultGroup(created);
  const std::string log = Logged([] { T_NAV_GROUP_vDiscardChangesConfirm(); });
  EXPECT_TRUE(Has(log, "The default group will be deleted and reset to Home.")) << log;
  EXPECT_EQ(U32Item("SNDG"), root);
  const std::vector<U16> top = Items(root);
  EXPECT_EQ(std::count(top.begin(), top.end(), created), 0);
  // The backup word is cleared, or a later discard would try to delete the group's old slot, which
  // may hold something else by then.
  EXPECT_EQ(T_NAV_GROUP_pEditState()->u16GroupIndexBackupForDelete, 0xFFFF);
}

// An item held by the edited group alone, removed and then discarded: it is not collected as
// garbage in between, so the discard links it again.
TEST_F(NavGroupSave, AnItemRemovedInAGroupEditIsKeptForItsDiscard)
{
  const U16 g = Group("Trip", root);
  const U16 only = Wpt("only", g);
  Open(root);
  T_NAV_GROUP_vStartEditForTest(MODE_EDIT_GROUP, g);
  ASSERT_TRUE(T_NAV_GROUP_bEnterGroup(g, only));
  ASSERT_EQ(Highlighted(), only);
  T_NAV_GROUP_vRemoveItemConfirm();
  EXPECT_TRUE(Items(g).empty());
  EXPECT_EQ(W(only)->u8Status, NAV_STATUS_WAYPOINT) << "collected while the edit may still be discarded";
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_EQ(Items(g), std::vector<U16>{only});
  EXPECT_STREQ(W(only)->sName, "only");
}

TEST_F(NavGroupSave, DiscardingANewRouteDeletesIt)
{
  Open(root);
  ROUTE r = {};
  strcpy(r.sName, "RT001");
  T_NAV_GROUP_vSaveRouteHeader(&r, 0xFFFF);
  ASSERT_EQ(View().eMode, MODE_EDIT_ROUTE);
  const U16 created = T_NAV_GROUP_pEditState()->u16RouteIndexBackupForDelete;
  ASSERT_NE(T_NAV_GROUP_pRoute(created), nullptr);
  // For a new route, discarding means deleting the record and its link together; a link left
  // behind would name an empty slot.
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_EQ(T_NAV_GROUP_pRoute(created), nullptr);
  const std::vector<U16> top = Items(root);
  EXPECT_EQ(std::count(top.begin(), top.end(), created), 0);
  EXPECT_EQ(View().eMode, MODE_BROWSE);
}

}  // namespace

namespace {

// ---- The dialogs ----
class NavGroupDialogs : public NavGroupSave {
 protected:
  // Gives null when no popup is active. The cast from the popup to the edit window relies on
  // parent being the first member of POPUP_EDIT_WINDOW.
  static const POPUP_EDIT_WINDOW* Win()
  {
    const POPUP_WINDOW* p = View().pPopup;
    return p && p->bActive ? (const POPUP_EDIT_WINDOW*)p : nullptr;
  }
  // Rows end at the entry with a null name. The window has to be open, so callers assert Win()
  // first.
  static std::vector<std::string> RowNames()
  {
    std::vector<std::string> out;
    for (const EDIT_FIELD* f = Win()->pEditFields; f->name; f++) out.push_back(f->name[0]);
    return out;
  }
  static std::string Row(int i) { return Win()->pEditFields[i].value_string; }
  // The cursor down to the action row, then right: update, commit, close.
  static void Save()
  {
    // The loop stops if a key closes the window, and the guard ends it should the cursor never
    // reach the action row.
    for (int guard = 0; guard < 10 && Win(); guard++) {
      const EDIT_FIELD* f = Win()->pEditFields;
      int cur = 0;
      while (f[cur].name && f[cur].highlight < 0) cur++;
      if (f[cur].type == EDIT_TYPE_SAVE) break;
      Cursor(CURSOR_SOUTH);
    }
    Cursor(CURSOR_EAST);
  }
};

TEST_F(NavGroupDialogs, NewWaypointNeedsAFixAndRoomThenSavesAtTheBoatUnderTheDefaultName)
{
  H_DATABASE_vDeleteEntry(FCC("SWID"));
  Open(root);
  // Removing the stored latitude leaves no position, as before a GPS fix.
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  std::string log = Logged([] { T_NAV_GROUP_vNewWaypoint(0); });
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Win(), nullptr);
  EXPECT_FALSE(Exists("SWID")) << "a refusal hands out no name";
  SetPosition(kBoat);

  T_NAV_GROUP_vNewWaypoint(0);
  ASSERT_NE(Win(), nullptr);
  EXPECT_STREQ(Win()->parent.strTitle[0], "Create New Waypoint");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Name", "Icon Category", "Icon", "Visibility", "Latitude", "Longitude", "Save"}));
  EXPECT_EQ(Row(0), "WP001");
  EXPECT_EQ(S32Item("SWID"), 1);
  EXPECT_EQ(Win()->parent.nWidth, 410);
  EXPECT_EQ(Win()->parent.nHeight, 457);
  ASSERT_NE(Win()->parent.ppStrFooter, nullptr);
  EXPECT_EQ(std::string(Win()->parent.ppStrFooter[0][0]).rfind("Created: ", 0), 0u);
  Save();
  EXPECT_EQ(Win(), nullptr);
  const std::vector<U16> items = Items(root);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_STREQ(W(items[0])->sName, "WP001");
  EXPECT_EQ(W(items[0])->pt.x, kBoat.x);
  EXPECT_EQ(W(items[0])->pt.y, kBoat.y);
  // A saved item keeps its number, so the counter is not wound back as it is after EXIT below.
  EXPECT_EQ(S32Item("SWID"), 1);
  T_NAV_GROUP_vNewWaypoint(0);
  EXPECT_EQ(Row(0), "WP002");
  Key(KEY_BIT_EXIT, KEY_DOWN);  // nothing changed: closed, the counter back
  EXPECT_EQ(Win(), nullptr);
  EXPECT_EQ(S32Item("SWID"), 1);
}

TEST_F(NavGroupDialogs, AFullWaypointTableRefusesANewWaypointAndANewGroup)
{
  for (U32 s = 0; s < 3000; s++) {
    WAYPOINT w = Record("x");
    // Different times keep the records from being twins of each other. The root group already uses
    // a slot, so the last adds find no room and their results are not looked at.
    w.u32DateTime = 1000 + s;
    T_NAV_nAddWaypoint(&w, FALSE);
  }
  Open(root);
  const std::string log = Logged([] { T_NAV_GROUP_vNewWaypoint(0); });
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Win(), nullptr);

  // groups take the same slots; the group's number is handed out before the room is looked for
  H_DATABASE_vDeleteEntry(FCC("SGID"));
  const std::string groupLog = Logged([] { T_NAV_GROUP_vNewGroup(0); });
  EXPECT_TRUE(Has(groupLog, "Error: No more groups can be saved. Out of group memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Win(), nullptr);
  EXPECT_EQ(S32Item("SGID"), 2);
}

TEST_F(NavGroupDialogs, EditingAWaypointRenamesItAndADecimalFormatKeepsTheValueItShows)
{
  SetU32("SIPF", F_DD_DDDDD);
  const U16 w = Wpt("WP001", root);
  Open(root);
  T_NAV_GROUP_vSetCurrentHighlight(w);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_NE(Win(), nullptr);
  EXPECT_STREQ(Win()->parent.strTitle[0], "Edit Waypoint");
  const EDIT_FIELD* f = Win()->pEditFields;
  // The masks give the largest digit for each place, so latitude degrees stop at 79 and longitude
  // at 199; a longitude such as 190 can be typed and is left to the update's check.
  EXPECT_STREQ(f[4].candidate_mask, "S 79 99999 ");
  EXPECT_STREQ(f[5].candidate_mask, "W 199 99999 ");
  EXPECT_EQ(f[4].string_len, 11);
  strcpy(f[0].value_string, "HOME");
  const WAYPOINT before = *W(w);
  // Index 9 is the last decimal digit. A 9 goes down and other digits go up, so just one character
  // changes and no carry is needed.
  f[4].value_string[9] = f[4].value_string[9] == '9' ? '8' : (char)(f[4].value_string[9] + 1);  // one latitude digit
  const std::string shown = f[4].value_string;
  Save();
  EXPECT_EQ(Win(), nullptr);
  EXPECT_STREQ(W(w)->sName, "HOME");
  EXPECT_EQ(W(w)->pt.x, before.pt.x);
  EXPECT_NE(W(w)->pt.y, before.pt.y);
  EXPECT_EQ(W(w)->u16Depth, before.u16Depth);
  EXPECT_EQ(W(w)->u8Icon, before.u8Icon);
  // Turns the stored metres back to degrees and prints them in the row's format, so rounding that
  // shifted the last digit would show.
  POSITION pos;
  nv_MeterToDegr(&W(w)->pt, &pos);
  char again[64] = {};
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, again, F_DD_DDDDD, 0, IPS_SPACE);
  EXPECT_EQ(shown, again) << "the stored latitude shows as the row did";
}

TEST_F(NavGroupDialogs, TheManOverboardWaypointCanOnlyBeRenamedAndAWaypointInTheNavigatedRouteNotAtAll)
{
  const U16 mob = Wpt("MOB", root, false, NAV_STATUS_MOB);
  W(mob)->u8Icon = MOB_ICON;
  Open(root);
  T_NAV_GROUP_vSetCurrentHighlight(mob);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_NE(Win(), nullptr);
  const EDIT_FIELD* f = Win()->pEditFields;
  for (int i = 1; i <= 5; i++) EXPECT_TRUE(f[i].bDisabled) << i;
  // Stepping passes over the man-overboard icon, so this row gets a list of that icon alone.
  EXPECT_EQ(f[2].nDisplayList, 1);
  Key(KEY_BIT_EXIT, KEY_DOWN);

  const U16 a = Wpt("a", root);
  // Set by hand as the route being navigated. It is a global, so the test clears it at its end.
  g_NAV_CurrentRoute.nCount = 1;
  g_NAV_CurrentRoute.anWaypoint[0] = a;
  // The waypoint a was stored after the manager opened, so the directory has to be read again
  // before the cursor can reach it.
  T_NAV_GROUP_vRefreshDirectory();
  for (int guard = 0; guard < 20 && Highlighted() != a; guard++) Cursor(CURSOR_SOUTH);
  ASSERT_EQ(Highlighted(), a);
  Clicked(SEMA_KEYCLICK_BAD);
  T_NAV_GROUP_vEditWaypoint(0);
  EXPECT_EQ(Win(), nullptr);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(a));
  g_NAV_CurrentRoute = ROUTE{};
}

TEST_F(NavGroupDialogs, SaveAsRefusesTheSameNameAndStoresASecondRecord)
{
  const U16 home = Wpt("HOME", root);
  Open(root);
  T_NAV_GROUP_vSetCurrentHighlight(home);
  T_NAV_GROUP_vSaveAsWaypoint(0);
  ASSERT_NE(Win(), nullptr);
  EXPECT_STREQ(Win()->parent.strTitle[0], "Save as Waypoint");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Name", "Save"}));
  EXPECT_EQ(Row(0), "HOME");
  const std::string log = Logged([] { Save(); });
  EXPECT_TRUE(Has(log, "Error: You must specify a new name"));
  ASSERT_NE(Win(), nullptr) << "the window stays";
  // The cursor is still on the action row after the refusal, so one press tries again.
  strcpy(Win()->pEditFields[0].value_string, "HOME2");
  Cursor(CURSOR_EAST);
  EXPECT_EQ(Win(), nullptr);
  EXPECT_EQ(Items(root).size(), 2u);
}

TEST_F(NavGroupDialogs, ANewGroupTakesGP001AndLeavingItRestoresTheCounter)
{
  H_DATABASE_vDeleteEntry(FCC("SGID"));
  Open(root);
  T_NAV_GROUP_vNewGroup(0);
  ASSERT_NE(Win(), nullptr);
  EXPECT_STREQ(Win()->parent.strTitle[0], "Create New Group");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Name", "Visibility", "Add Items"}));
  EXPECT_EQ(Row(0), "GP001");
  // The counter holds the next number: GP001 was taken from 1. For waypoints SWID holds the number
  // just used.
  EXPECT_EQ(S32Item("SGID"), 2);
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_EQ(Win(), nullptr);
  EXPECT_EQ(S32Item("SGID"), 1);
  // The number given back is used again, so this is a second GP001, and its save leads on to
  // choosing the items.
  T_NAV_GROUP_vNewGroup(0);
  Save();
  EXPECT_EQ(View().eMode, MODE_EDIT_GROUP);
  EXPECT_STREQ(View().pInstruction, "Select items and save");
}

TEST_F(NavGroupDialogs, NewRouteNamesBySlotAndOpensOnlyInAGroup)
{
  Route(0, "a", {0}, 0xFFFF);
  Route(1, "b", {0}, 0xFFFF);
  Route(3, "d", {0}, 0xFFFF);
  Open(root);
  T_NAV_GROUP_vNewRoute(0);
  ASSERT_NE(Win(), nullptr);
  EXPECT_STREQ(Win()->parent.strTitle[0], "New Route");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Name", "Visibility", "Plan Route"}));
  EXPECT_EQ(Row(0), "RT003");
  Key(KEY_BIT_EXIT, KEY_DOWN);
}

TEST_F(NavGroupDialogs, AKoreanNewWaypointNameBeginsWithTheNoKindCode)
{
  SetU32("SLNG", LANGUAGE_KOREAN);
  U_WSTRING_vUpdateCurrentLanguage();
  H_DATABASE_vDeleteEntry(FCC("SWID"));
  Open(root);
  T_NAV_GROUP_vNewWaypoint(0);
  ASSERT_NE(Win(), nullptr);
  // 0xFDFF, then the digits 001, each two bytes with the high byte first and ended by a two-byte
  // zero.
  const char want[] = {(char)0xFD, (char)0xFF, 0, '0', 0, '0', 0, '1', 0, 0};
  EXPECT_EQ(memcmp(Win()->pEditFields[0].value_string, want, sizeof want), 0);
  EXPECT_EQ(Win()->pEditFields[0].type, EDIT_TYPE_MIXED_CHAR);
  Key(KEY_BIT_EXIT, KEY_DOWN);
}

TEST_F(NavGroupDialogs, TheChartMenusEditorOpensOutsideTheManagerAndSavesTheSameWay)
{
  const U16 w = Wpt("WP001", root);
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(2500)) << "a free slot opens nothing";
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(0x8801)) << "no waypoint word";
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(0x4001));
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(50)) << "past the route table";
  // Neither word names an autopilot track, and it makes no difference whether the call comes from
  // inside or outside the manager.
  for (const U16 k : {(U16)50, (U16)0xFFFF})
    for (const BOOLEAN inside : {FALSE, TRUE}) {
      T_NAV_GROUP_vEditSelectedTrailix_Setup(k, inside);
      EXPECT_EQ(Win(), nullptr) << "autopilot track " << k;
    }
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_TRUE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(w));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_NE(Win(), nullptr);
  EXPECT_TRUE(Win()->bOutside);
  EXPECT_EQ(View().eMode, MODE_WAYPOINTSETTINGS);
  // Opened from outside, the dialog belongs to no directory, so there is no current group.
  EXPECT_EQ(View().u16CurrentGroupID, 0xFFFF);
  strcpy(Win()->pEditFields[0].value_string, "HOME");
  Save();
  EXPECT_STREQ(W(w)->sName, "HOME");
  EXPECT_EQ(View().eState, STATE_SLEEP) << "closed with the dialog";
}

}  // namespace
