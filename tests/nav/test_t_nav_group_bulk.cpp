// The nav data manager's bulk work and item actions: deleting one link, every instance or a
// selection (with the confirmations caught as queued, the in-use refusals and the default
// group's fall-back), move and duplicate with paste (the loop refusal at any depth), the
// multi-select family, share and lock refusals, hide and show, the set-icon commits, the card
// and autopilot exports of a selection, and the navigation actions.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cursor_fixture.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_calls.h"
#include "t_nav_data.h"
#include "t_nav_group.h"
#include "t_nav_group_bulk.h"
#include "u_corvio.h"  // the autopilot's recording and preset-data commands
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_mob.h"
#include "t_nav_notice.h"
#include "t_nav_settings.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_trailix.h"

using namespace nav_test;

namespace {

// A box as the code under test queued it: its text and the two callbacks. The other two arguments
// of the hook are dropped, so no test can check them.
struct QueuedBox {
  std::string statement;
  MESSAGEBOX_FUNCTION no, yes;
};
std::vector<QueuedBox> g_bulkBoxes;
// Stands in for the message box. Neither callback runs here, so a test can look at the state
// between the question and its answer, and Answer then runs the chosen one.
void CatchBulkBox(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN, U32) { g_bulkBoxes.push_back({s, no, yes}); }
// Called from the busy wait to let a test change the navigation state halfway through a delete. It
// is a plain function pointer, so a lambda assigned to it must capture nothing.
void (*g_bulkDuringBusy)(void);
void BulkBusyWait(void)
{
  if (g_bulkDuringBusy) g_bulkDuringBusy();
}

// Fixture that drives the manager's actions directly on a real store, with the confirmation box
// and the busy wait replaced by the two hooks above. The helpers are static and work on the one
// shared manager state, so the order of calls within a test matters.
class NavGroupBulk : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    T_NAV_GROUP_vSetConfirmForTest(CatchBulkBox);
    T_NAV_NOTICE_vSetForTest(nullptr, BulkBusyWait);
    g_bulkBoxes.clear();
    g_bulkDuringBusy = nullptr;
    root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
    SetS32("INCN", 12);
    // Comes last, so that calls recorded during the set-up don't count towards the exact call
    // counts that tests expect.
    T_NAV_CALLS_vClear();
  }
  void TearDown() override
  {
    T_NAV_GROUP_vSetConfirmForTest(nullptr);
    T_NAV_NOTICE_vSetForTest(nullptr, nullptr);
    // Undoes Navigate: the current route is emptied under the store lock and the INIP entry
    // deleted. Left in place, its points would make waypoints of a later test count as in use.
    L_MUTEX_LockWait(RES_NAV_DATA);
    g_NAV_CurrentRoute = ROUTE{};
    L_MUTEX_Unlock(RES_NAV_DATA);
    H_DATABASE_vDeleteEntry(FCC("INIP"));
    T_NAV_GROUP_vResetForTest();
    Ui();
    CursorTest::TearDown();
  }

  // Creates a group and links it under its parent, returning its index. With locked set, the
  // header's not-shared flag is raised, which is what the share and lock tests rely on.
  static U16 Group(const char* name, U16 parent, bool locked = false)
  {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.u32DateTime = 5;
    h.bWpNotShared = locked;
    // 0xFFFF stands for no index throughout these tests; here it means a group without a body yet,
    // so it starts out empty.
    h.u16FirstBodyIndex = 0xFFFF;
    strncpy(h.sName, name, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    EXPECT_NE(g, 0xFFFF);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
    return g;
  }
  // Stores a waypoint at the boat's position and links it into the group. A group of 0xFFFF skips
  // the linking and leaves the waypoint stored but held by nothing.
  static U16 Wpt(const char* name, U16 group, U8 icon = 0, bool locked = false)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = kBoat;
    w.u8Icon = icon;
    w.u32DateTime = 100;
    w.bWpNotShared = locked;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    if (group != 0xFFFF) {
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, i));
    }
    return i;
  }
  // Fills a route slot in place instead of going through an add call, so whatever the slot held is
  // overwritten. Tests pick the slot number themselves and must not reuse one within a test.
  static U16 Route(U32 slot, const char* name, std::vector<U16> points, U16 group)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    r->u32DateTime = 300;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
    // A route is linked by its slot number combined with 0x8800: slot 3 gives 0x8803. Item lists
    // hold this value, while T_NAV_pGetRoute takes the bare slot.
    const U16 link = (U16)(0x8800 | slot);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, link));
    return link;
  }
  static NAV_GROUP_STATE& S() { return *T_NAV_GROUP_pState(); }
  // The manager open on a directory with the focus on one of its items (or nothing).
  static void Open(U16 dir, U16 item = 0xFFFF)
  {
    // Set-up runs only when the manager is asleep, so a second Open within a test changes the
    // directory but keeps the mode, the selection and any pending cut or copy. The paste tests
    // depend on this.
    if (S().eInputState == STATE_SLEEP) {
      T_NAV_GROUP_vSetup();
      Clicked(SEMA_KEYCLICK_GOOD);
    }
    if (T_NAV_GROUP_eKind(dir) == NG_ROUTE) T_NAV_GROUP_bEnterRoute(dir, item);
    else T_NAV_GROUP_bEnterGroup(dir, item);
    S().eInputState = STATE_ITEM_LIST;
    // A fatal assertion in a helper returns from the helper alone. If the focus is wrong the test
    // records a failure but still carries on with its next line.
    if (item != 0xFFFF) {
      ASSERT_EQ(T_NAV_GROUP_u16Highlighted(), item);
    }
  }
  // Writes the selection straight into the two parallel arrays, bypassing the keys. The counters
  // per kind, such as nWaypointsSelected, are not updated, so a test that needs them sets them
  // after this call.
  static void Select(std::vector<std::pair<U16, U16>> items)  // (item, directory it was chosen in)
  {
    S().u16SelectedCount = 0;
    for (auto [w, dir] : items) {
      S().au16SelectedIDs[S().u16SelectedCount] = w;
      S().au16SelectedIDParents[S().u16SelectedCount++] = dir;
    }
  }
  // Lists what a directory holds, in order. For a route this is its point array with repeats kept,
  // so {w, other, w} comes back as three entries; a route that can't be found gives an empty list.
  static std::vector<U16> Items(U16 dir)
  {
    std::vector<U16> out;
    if (T_NAV_GROUP_eKind(dir) == NG_ROUTE) {
      const ROUTE* r = T_NAV_GROUP_pRoute(dir);
      for (U32 i = 0; r && i < r->nCount; i++) out.push_back(r->anWaypoint[i]);
      return out;
    }
    // The callback can't capture, so the vector travels through the void pointer. The comma
    // expression appends the item and then yields TRUE, which keeps the walk going to the next
    // one.
    T_NAV_GROUP_vForEachItem(
        dir, [](void* p, U16 w) -> BOOLEAN { return ((std::vector<U16>*)p)->push_back(w), TRUE; }, &out);
    return out;
  }
  static bool Holds(U16 dir, U16 w)
  {
    for (U16 i : Items(dir))
      if (i == w) return true;
    return false;
  }
  // The last queued box answered, under the store lock as the message-box task would not hold it.
  static std::string Answer(bool yes)
  {
    EXPECT_FALSE(g_bulkBoxes.empty());
    if (g_bulkBoxes.empty()) return "";
    // The box is copied and the list cleared before the callback runs, so a box queued by the
    // callback itself is kept and a later size check counts new boxes only.
    const QueuedBox b = g_bulkBoxes.back();
    g_bulkBoxes.clear();
    return Logged([&] {
      if (yes && b.yes) b.yes();
      if (!yes && b.no) b.no();
    });
  }
  // Runs a menu action with the store lock held and an argument of 0, and returns what was logged
  // meanwhile. Answer, in contrast, runs its callback without the lock.
  static std::string Run(void (*action)(U32))
  {
    return Logged([&] {
      L_MUTEX_LockWait(RES_NAV_DATA);
      action(0);
      L_MUTEX_Unlock(RES_NAV_DATA);
    });
  }
  // Makes the given points the route being navigated, which is what puts them in use. It takes the
  // store lock itself, so it must not be called from inside Run.
  static void Navigate(std::vector<U16> points)
  {
    L_MUTEX_LockWait(RES_NAV_DATA);
    g_NAV_CurrentRoute = ROUTE{};
    g_NAV_CurrentRoute.nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) g_NAV_CurrentRoute.anWaypoint[i] = points[i];
    L_MUTEX_Unlock(RES_NAV_DATA);
    // Set for an empty list too. Navigate({}) therefore leaves INIP at 1 with a route of no
    // points, and nothing is in use because no item can match.
    SetU32("INIP", 1);
  }
  U16 root = 0xFFFF;
};

// ---- Deleting ----
TEST_F(NavGroupBulk, DeleteInARouteUnlinksFromThatRouteOnlyAndAllInstancesCollectsTheWaypoint)
{
  const U16 a = Group("A", root), b = Group("B", root);
  const U16 w = Wpt("w", a), other = Wpt("o", a);
  T_NAV_GROUP_DATA_bAddLink(b, w);
  // The waypoint is in the route twice and in two groups, so the first delete can show that it
  // takes one entry of one directory and leaves the other three links alone.
  const U16 r = Route(0, "R", {w, other, w}, a);
  Open(r, w);
  Run(T_NAV_GROUP_vDeleteWaypointEX);
  ASSERT_EQ(g_bulkBoxes.size(), 1u);
  EXPECT_EQ(g_bulkBoxes[0].statement, "Delete Waypoint?");
  Answer(true);
  EXPECT_EQ(Items(r), (std::vector<U16>{other, w})) << "the first entry of the route goes";
  EXPECT_TRUE(Holds(a, w) && Holds(b, w));

  // Opened from a group this time: removal of all instances has to reach the other group and the
  // route as well, not just the directory on show.
  Open(a, w);
  Run(T_NAV_GROUP_vDeleteAllInstancesWaypoint);
  ASSERT_EQ(g_bulkBoxes.size(), 1u);
  EXPECT_EQ(g_bulkBoxes[0].statement, "Delete All Waypoint Instances?");
  // The good click is expected when the question is queued, before any answer is given.
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Answer(true);
  EXPECT_FALSE(Holds(a, w) || Holds(b, w) || Holds(r, w));
  EXPECT_EQ(Items(r), (std::vector<U16>{other}));
  EXPECT_FALSE(Stored(w)) << "collected once nothing links it";
  EXPECT_TRUE(Stored(other));
}

TEST_F(NavGroupBulk, ItemsInUseAreRefused)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a), x = Wpt("x", a);
  const U16 r = Route(1, "R", {w}, a);
  Navigate({w});
  Open(a, w);
  // A single waypoint in use is refused before any question is asked: the message is logged at
  // once and no box is queued.
  std::string log = Run(T_NAV_GROUP_vDeleteWaypointEX);
  EXPECT_TRUE(Has(log, "Waypoint cannot be deleted because it is used in a route"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(g_bulkBoxes.empty());

  Open(a, r);
  // A route is handled differently: the question does come up, and the use is found only after
  // Yes. It counts as in use here because its one point is being navigated.
  Run(T_NAV_GROUP_vDeleteRouteEX);
  log = Answer(true);
  EXPECT_TRUE(Has(log, "This Route is in use and cannot be deleted"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Holds(a, r));

  T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MULTI_SELECT_DELETE);
  // One item in use blocks the whole selection. Nothing navigates to x, yet it must stay along
  // with w, so the test for use has to cover every chosen item before the first removal.
  Select({{x, a}, {w, a}});
  T_NAV_GROUP_vDeleteSelectedConfirm(0);
  ASSERT_EQ(g_bulkBoxes.size(), 1u);
  EXPECT_EQ(g_bulkBoxes[0].statement, "Confirm deletion");
  log = Answer(true);
  EXPECT_TRUE(Has(log, "Some of the selected data is in use and cannot be deleted"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Holds(a, x) && Holds(a, w));
  // After the refusal the selection and its completion action are still set, so the user can
  // change the choice and try again.
  EXPECT_EQ(S().u16SelectedCount, 2u);
  EXPECT_EQ(S().pfnMultiSelectDone, T_NAV_GROUP_vDeleteSelectedConfirm);
}

TEST_F(NavGroupBulk, ConfirmDeletionNoKeepsTheSelectionAndYesDeletesIt)
{
  const U16 a = Group("A", root), sub = Group("Sub", a), subSub = Group("SubSub", sub);
  const U16 w = Wpt("w", a), inSub = Wpt("s", sub);
  // The default group is two levels below the directory and inside the chosen sub, so deleting sub
  // takes the default along without it being selected.
  T_NAV_GROUP_DATA_bSetDefaultGroup(subSub);
  Open(a);
  T_NAV_GROUP_vSelectMultipleAndDelete(0);
  Select({{w, a}, {sub, a}});
  S().pfnMultiSelectDone = nullptr;  // what the selection bar does after calling it
  T_NAV_GROUP_vDeleteSelectedConfirm(0);
  Answer(false);
  // No must restore everything needed for another try: the count, the mode and the completion
  // pointer that was cleared above. The second confirm below runs on that same selection without
  // choosing again.
  EXPECT_EQ(S().u16SelectedCount, 2u);
  EXPECT_EQ(S().eMultiSelectMode, GROUP_MULTI_SELECT_DELETE);
  EXPECT_EQ(S().pfnMultiSelectDone, T_NAV_GROUP_vDeleteSelectedConfirm);
  EXPECT_TRUE(Holds(a, w));
  T_NAV_GROUP_vDeleteSelectedConfirm(0);
  Answer(true);
  EXPECT_TRUE(Items(a).empty());
  // inSub was not chosen. It goes because its only link was in sub, which shows that collection
  // follows a deleted group down to its members.
  EXPECT_FALSE(Stored(w) || Stored(inSub));
  EXPECT_EQ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), root) << "the default group went with its ancestor";
  EXPECT_EQ(S().u16SelectedCount, 0u);
  EXPECT_EQ(S().eMode, MODE_BROWSE);
}

// Navigation starting while the lock is let go for the busy notice is seen before deleting.
TEST_F(NavGroupBulk, TheSelectionIsTestedAgainAfterTheBusyNotice)
{
  const U16 a = Group("A", root);
  // Static so that the captureless lambda below can name it. It is assigned on a separate line
  // because a static initializer would run just once, leaving an old index if the test were
  // repeated in one process.
  static U16 w;
  w = Wpt("w", a);
  Open(a);
  T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MULTI_SELECT_DELETE);
  Select({{w, a}});
  // Yes finds the waypoint free at first; it comes into use during the busy wait. A check made
  // only before the wait would delete a waypoint that is now being navigated to.
  g_bulkDuringBusy = [] { Navigate({w}); };
  T_NAV_GROUP_vDeleteSelectedConfirm(0);
  const std::string log = Answer(true);
  EXPECT_TRUE(Has(log, "Some of the selected data is in use and cannot be deleted"));
  EXPECT_TRUE(Holds(a, w));
  EXPECT_FALSE(T_NAV_bIsBusyNotice());
}

// Removals stop where they fail, a group holding itself is walked once.
TEST_F(NavGroupBulk, AllInstancesEndsInAGroupThatHoldsItself)
{
  const U16 a = Group("A", root), b = Group("B", a);
  const U16 w = Wpt("w", b);
  T_NAV_GROUP_DATA_bAddLink(a, w);
  // The loop is made by editing the group's body by hand: read it into a local copy, put b's own
  // index into the first free entry, and write it back to the same slot.
  GROUP_SLOT body{};
  ASSERT_TRUE(T_NAV_bReadGroupSlot(((const GROUP_HEADER*)T_NAV_pGetGroupSlot(b))->u16FirstBodyIndex, &body));
  // The loop variable has to be a reference, or the index would be written to a temporary and the
  // body stored back unchanged.
  for (U16& i : body.body.u16Item)
    if (i == 0xFFFF) {
      i = b;  // b holds itself
      break;
    }
  ASSERT_TRUE(T_NAV_bSetGroupSlot(((const GROUP_HEADER*)T_NAV_pGetGroupSlot(b))->u16FirstBodyIndex, &body));
  // Started at the root, the walk passes through a to b and then meets b again inside itself.
  // Without a guard against groups already entered it would not end.
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(root, w);
  EXPECT_FALSE(Holds(a, w) || Holds(b, w));
  // Only links to w are removed, so the link from b to itself is still there afterwards.
  EXPECT_TRUE(Holds(b, b));
}

// The default group itself, or a group holding it three levels down.
TEST_F(NavGroupBulk, DeletingTheDefaultGroupOrOneAboveItResetsItToTheRoot)
{
  for (bool itself : {true, false}) {
    SCOPED_TRACE(itself);
    const U16 top = Group("Top", root), mid = Group("Mid", top), deep = Group("Deep", mid);
    T_NAV_GROUP_DATA_bSetDefaultGroup(deep);
    const U16 doomed = itself ? deep : top;
    // The directory must be the one that holds the doomed group: mid for deep itself, the root for
    // top.
    Open(itself ? mid : root, doomed);
    Run(T_NAV_GROUP_vDeleteGroupEX);
    EXPECT_EQ(g_bulkBoxes.at(0).statement, "Delete Group?");
    const std::string log = Answer(true);
    EXPECT_TRUE(Has(log, "The default group will be deleted and reset to Home.")) << log;
    EXPECT_EQ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
    // The reset must also reach the stored setting SNDG, not just the value in memory.
    U32 sndg = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SNDG"), &sndg, nullptr, nullptr));
    EXPECT_EQ(sndg, root);
    // Deep is gone in both passes: once by losing its own link, once because top was collected
    // with all that hung below it. Top itself survives only the first pass.
    EXPECT_EQ(T_NAV_GROUP_pHeader(deep), nullptr) << "collected";
    EXPECT_EQ(T_NAV_GROUP_pHeader(top) != nullptr, itself);
    // The first pass deletes only deep, so Top is still linked under the root and is taken out
    // before the next pass builds its own.
    if (itself) T_NAV_GROUP_DATA_bRemoveLink(root, top);
  }
}

TEST_F(NavGroupBulk, OnlyGroupsCanBeTheDefault)
{
  const U16 a = Group("A", root);
  const U16 r = Route(2, "R", {Wpt("w", a)}, a);
  Open(r);
  Run(T_NAV_GROUP_vSetAsDefaultGroup);
  // This refusal appears in the manager's alarm popup, so the test reads the window's text instead
  // of the log.
  ASSERT_NE(S().pPopupAlarmWindow, nullptr);
  EXPECT_STREQ(S().pPopupAlarmWindow->pStrMessage, "Only groups can be set as the default");
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Open(a);
  Run(T_NAV_GROUP_vSetAsDefaultGroup);
  EXPECT_EQ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), a);
}

// ---- Move and duplicate ----
TEST_F(NavGroupBulk, MoveLinksInTheTargetAndUnlinksFromTheSource)
{
  const U16 a = Group("A", root), b = Group("B", root);
  const U16 w = Wpt("w", a);
  // Copied before the move, so that the byte comparison further down proves the item was relinked
  // and not written again as a new or altered record.
  const WAYPOINT before = *T_NAV_pGetWaypoint(w);
  Open(a, w);
  // Cuts the item under the focus without a multi-select. It then takes the same way as a cut
  // selection: paste mode, open the target, paste.
  Run(T_NAV_GROUP_vCutHighlightedItem);
  EXPECT_EQ(S().eMode, MODE_PASTE);
  EXPECT_STREQ(S().strLowSelectionBarText, "Paste here");
  Open(b);
  const std::string log = Logged(T_NAV_GROUP_vPasteSelectedItems);
  EXPECT_TRUE(Has(log, "Total 1 items moved.")) << log;
  EXPECT_FALSE(Holds(a, w));
  EXPECT_TRUE(Holds(b, w));
  EXPECT_EQ(memcmp(&before, T_NAV_pGetWaypoint(w), sizeof before), 0) << "the same record";
  EXPECT_EQ(S().eMode, MODE_BROWSE);
  EXPECT_EQ(S().u16SelectedCount, 0u);
}

// The group G moved into itself, its child, grandchild or deeper: refused, nothing moves.
TEST_F(NavGroupBulk, AGroupIsNeverMovedUnderItself)
{
  const U16 g = Group("G", root), child = Group("C", g), grand = Group("GC", child), deeper = Group("D", grand);
  const U16 w = Wpt("w", root);
  for (U16 target : {g, child, grand, deeper}) {
    SCOPED_TRACE(target);
    Open(root);
    T_NAV_GROUP_vSelectMultipleAndMove(0);
    // The waypoint w could be moved on its own into any of these targets. It is chosen with g to
    // show that one impossible item refuses the whole paste.
    Select({{g, root}, {w, root}});
    T_NAV_GROUP_vCutSelectedItems(0);
    Open(target);
    const std::string log = Logged(T_NAV_GROUP_vPasteSelectedItems);
    EXPECT_TRUE(Has(log, "The items cannot be moved into the desired directory.")) << log;
    EXPECT_TRUE(Holds(root, g) && Holds(root, w));
    EXPECT_FALSE(Holds(target, g) || Holds(target, w));
    // The parent index kept in g's header must also stay as it was. A paste that set it first and
    // refused later would leave the header and the links at odds.
    EXPECT_EQ(((const GROUP_HEADER*)T_NAV_pGetGroupSlot(g))->u16ParentIndex, root);
  }
}

TEST_F(NavGroupBulk, DuplicateSkipsGroupsCountsOnlyNewLinksAndFeedsRoutesOnlyWaypoints)
{
  const U16 a = Group("A", root), b = Group("B", root), sub = Group("S", a);
  const U16 w = Wpt("w", a), x = Wpt("x", a);
  const U16 r = Route(3, "R", {x}, b);
  struct Case {
    std::vector<std::pair<U16, U16>> chosen;
    U16 target;
    const char* note;
    // The rows build on each other and must keep their order. The first puts w into b; the second
    // finds it there and counts 0 new links; the third gives the route {x, w}, passing over both
    // the route r itself and the group.
    std::vector<U16> after;
  } cases[] = {
      {{{w, a}, {sub, a}}, b, "All items except groups will be copied", {w}},
      {{{w, a}}, b, "Total 0 items copied.", {w}},
      {{{w, a}, {r, b}, {sub, a}}, r, "All items except groups will be copied", {x, w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Open(a);
    T_NAV_GROUP_vSelectMultipleAndDuplicate(0);
    Select(c.chosen);
    T_NAV_GROUP_vCopySelectedItems(0);
    Open(c.target);
    const std::string log = Logged(T_NAV_GROUP_vPasteSelectedItems);
    EXPECT_TRUE(Has(log, c.note)) << log;
    // When the note about groups is shown, the line with the count must not appear too. The full
    // stop tells the notes apart: "will be copied" lacks it, "items copied." has it, so the second
    // row is exempt from this check.
    EXPECT_FALSE(Has(log, "items copied") && std::string(c.note).find("copied.") == std::string::npos) << log;
    std::vector<U16> got = Items(c.target);
    // The route r has been linked in b from the start, so it is taken out before comparing with
    // what the paste added.
    if (c.target == b) got.erase(std::remove(got.begin(), got.end(), r), got.end());
    EXPECT_EQ(got, c.after);
  }
  EXPECT_TRUE(Holds(a, w)) << "duplicates leave the source";
}

TEST_F(NavGroupBulk, EditingEntriesAndTheUndoOfARemoval)
{
  const U16 a = Group("A", root), g = Group("G", a);
  const U16 w = Wpt("w", g);
  const U16 r = Route(4, "Run", {w}, a);
  Open(a, g);
  Run(T_NAV_GROUP_vAddRemoveGroup);
  EXPECT_EQ(S().eMode, MODE_EDIT_GROUP);
  EXPECT_STREQ(S().strInstructionText, "Edit Group: G, then select Save");
  EXPECT_STREQ(S().strLowSelectionBarText, "Save G");
  Open(g, w);
  T_NAV_GROUP_vRemoveItemConfirm();
  EXPECT_FALSE(Holds(g, w));
  ASSERT_EQ(S().u32GroupEditUndoListCount, 1u);
  // An undo entry for a removal is the item's index with the top bit set: index 5 would be stored
  // as 0x80000005. The test expects the full 32-bit value, not only the index.
  EXPECT_EQ(S().au32GroupEditUndoList[0], 0x80000000u | w);

  // The route can't be edited while its point w is being navigated to. The refusal must come
  // before the mode changes.
  Navigate({w});
  Open(a, r);
  const std::string log = Run(T_NAV_GROUP_vAddRemoveRoute);
  EXPECT_TRUE(Has(log, "The selected data is in use and cannot be edited"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_NE(S().eMode, MODE_EDIT_ROUTE);
  // Emptying the current route is enough to allow editing, although INIP stays set.
  Navigate({});
  Run(T_NAV_GROUP_vAddRemoveRoute);
  EXPECT_EQ(S().eMode, MODE_EDIT_ROUTE);
  // Entering the edit mode keeps a copy of the route and its link for a later undo; one point
  // shows that the copy was filled before any change.
  EXPECT_EQ(T_NAV_GROUP_pEditState()->u16RouteIndexBackupForEdit, r);
  EXPECT_EQ(T_NAV_GROUP_pEditState()->RouteBackupForEdit.nCount, 1u);
}

// ---- Multi-select, share, lock, hide, show ----
TEST_F(NavGroupBulk, EveryMultiSelectStartsWithItsBarInstructionAndCompletion)
{
  struct Case {
    void (*start)(U32);
    const char *bar, *instruction;
    void (*done)(U32);
    GROUP_MGR_MULTI_SELECT_MODE kind;
  } cases[] = {
      {T_NAV_GROUP_vSelectMultipleAndDelete, "Done", "Select items to Delete", T_NAV_GROUP_vDeleteSelectedConfirm,
       GROUP_MULTI_SELECT_DELETE},
      {T_NAV_GROUP_vSelectMultipleAndExport, "Export Selected", "Select items to Export", T_NAV_GROUP_vExportSelectedItems,
       GROUP_MULTI_SELECT_EXPORT},
      {T_NAV_GROUP_vSelectMultipleAndMove, "Paste here", "Select items to Move", T_NAV_GROUP_vCutSelectedItems,
       GROUP_MULTI_SELECT_MOVE},
      {T_NAV_GROUP_vSelectMultipleAndHide, "Done", "Select items to Hide", T_NAV_GROUP_vHideSelectedItems,
       GROUP_MULTI_SELECT_HIDE},
      {T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, "Select Icon", "Select items to Set Waypoint Icon",
       T_NAV_GROUP_vSetWaypointIconForSelectedItems, GROUP_MULTI_SELECT_SETWAYPOINTICON},
      {T_NAV_GROUP_vSelectMultipleAndExportToCorvio, "Export Selected to Corvio",
       "Select upto 16 Trailixs and 16 waypoints to store on Corvio.", T_NAV_GROUP_vExportSelectedItemsToCorvio,
       GROUP_MULTI_SELECT_EXPORT_TO_CORVIO},
  };
  Open(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instruction);
    // Leftovers from an earlier selection, which every start has to clear.
    S().u16SelectedCount = 5;
    S().nWaypointsSelected = 3;
    c.start(0);
    EXPECT_EQ(S().eMode, MODE_MULTI_SELECT);
    EXPECT_EQ(S().u16SelectedCount, 0u);
    EXPECT_STREQ(S().strLowSelectionBarText, c.bar);
    EXPECT_STREQ(S().strInstructionText, c.instruction);
    EXPECT_EQ(S().pfnMultiSelectDone, c.done);
    EXPECT_EQ(S().eMultiSelectMode, c.kind);
  }
  // Looked at after the last row only, so it is the start for the autopilot export that is shown
  // to clear this counter.
  EXPECT_EQ(S().nWaypointsSelected, 0u);
}

TEST_F(NavGroupBulk, ShareAndLockSelectionsStartOnlyWhereTheKindAllows)
{
  const U16 shared = Group("S", root), locked = Group("L", root, true);
  struct Case {
    U16 dir;
    void (*start)(U32);
    const char* refusal;  // none: it starts
  } cases[] = {
      {root, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},  {shared, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
      {locked, T_NAV_GROUP_vSelectMultipleAndShare, "Cannot be shared"}, {root, T_NAV_GROUP_vSelectMultipleAndLock, nullptr},
      {locked, T_NAV_GROUP_vSelectMultipleAndLock, nullptr}, {shared, T_NAV_GROUP_vSelectMultipleAndLock, "Cannot be locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    Open(c.dir);
    // A row that starts leaves the manager in multi-select, so the mode is put back first.
    // Otherwise a refused row would find the previous row's mode and fail.
    T_NAV_GROUP_vSwitchToBrowseMode();
    const std::string log = Run(c.start);
    EXPECT_EQ(S().eMode, c.refusal ? MODE_BROWSE : MODE_MULTI_SELECT);
    if (c.refusal) {
      EXPECT_TRUE(Has(log, c.refusal)) << log;
    }
  }
}

TEST_F(NavGroupBulk, HideAndShowChangeOnlyTheHiddenFlag)
{
  const U16 a = Group("A", root), inner = Group("In", a);
  const U16 w = Wpt("w", a), deep = Wpt("d", inner);
  const U16 r = Route(5, "R", {w}, a);
  // Whole records are kept so that the comparison covers every field. The hide flag is put back
  // into the later copies first, so any other change, a new date for instance, would fail.
  const WAYPOINT wBefore = *T_NAV_pGetWaypoint(w);
  const ROUTE rBefore = *T_NAV_pGetRoute(5);
  Open(a);
  T_NAV_GROUP_vSelectMultipleAndHide(0);
  Select({{w, a}, {inner, a}, {r, a}});
  T_NAV_GROUP_vHideSelectedItems(0);
  WAYPOINT wAfter = *T_NAV_pGetWaypoint(w);
  ROUTE rAfter = *T_NAV_pGetRoute(5);
  EXPECT_TRUE(wAfter.bHide && rAfter.bHide && T_NAV_GROUP_pHeader(inner)->bHide);
  // Hiding a group sets the flag in its own header and does not go down into its members.
  EXPECT_FALSE(T_NAV_pGetWaypoint(deep)->bHide) << "members keep their own flag";
  wAfter.bHide = wBefore.bHide;
  rAfter.bHide = rBefore.bHide;
  EXPECT_EQ(memcmp(&wAfter, &wBefore, sizeof wBefore), 0);
  EXPECT_EQ(memcmp(&rAfter, &rBefore, sizeof rBefore), 0);
  EXPECT_EQ(S().eMode, MODE_BROWSE);

  Run(T_NAV_GROUP_vSelectAllAndShow);
  EXPECT_FALSE(T_NAV_GROUP_pHeader(a)->bHide);
  Run(T_NAV_GROUP_vSelectAllAndHide);
  EXPECT_TRUE(T_NAV_GROUP_pHeader(a)->bHide) << "a group under the root hides whole";
  // The waypoint is still hidden from the selection above: showing and then hiding the group as a
  // whole changes the group's flag and leaves this one set.
  EXPECT_TRUE(T_NAV_pGetWaypoint(w)->bHide) << "as it was";
}

// ---- Set icon and export ----
TEST_F(NavGroupBulk, SetIconSkipsTheManOverboardWaypointAndOnlyTheSecondWindowSetsGroups)
{
  const U16 a = Group("A", root), g = Group("G", a);
  const U16 w1 = Wpt("1", a), w2 = Wpt("2", a), w3 = Wpt("3", a), mob = Wpt("m", a, MOB_ICON);
  T_NAV_pGetWaypoint(mob)->u8Status = NAV_STATUS_MOB;
  Open(a);
  // The man-overboard waypoint stands before w3, so w3 getting the icon shows that the skip passes
  // over one item and does not end the loop.
  Select({{w1, a}, {w2, a}, {mob, a}, {w3, a}, {g, a}});
  U8 icon = 12;
  T_NAV_GROUP_vSaveWaypointIconForMultiSelect(&icon, 0);
  for (U16 w : {w1, w2, w3}) EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Icon, 12);
  EXPECT_EQ(T_NAV_pGetWaypoint(mob)->u8Icon, MOB_ICON);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->u8Icon, 0);
  EXPECT_EQ(S().u16SelectedCount, 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The first commit emptied the selection, so it is chosen again. The group was left at icon 0
  // above and is expected to take the icon with this second commit.
  Select({{w1, a}, {mob, a}, {g, a}});
  icon = 7;
  T_NAV_GROUP_vDoSetIconOfSelectedItems(&icon, 0);
  EXPECT_EQ(T_NAV_pGetWaypoint(w1)->u8Icon, 7);
  EXPECT_EQ(T_NAV_pGetWaypoint(mob)->u8Icon, MOB_ICON);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->u8Icon, 7);
}

// Hands one key press straight to the manager's handler. Keys without a direction use the
// CURSOR_ILLEGAL default, and the handler's result is not looked at.
static void ManagerKey(U32 key, CURSOR_POSITION c = CURSOR_ILLEGAL)
{
  MSG_KEY_CHANGE m{};
  m.key = key, m.state = KEY_DOWN, m.count = 1, m.cursor = c;
  T_NAV_GROUP_bHandleKeys(&m);
}

TEST_F(NavGroupBulk, TheWaypointIconWindowNarrowsByCategorySavesAndItsExitArmsTheSelectionAgain)
{
  const U16 a = Group("A", root), g = Group("G", a);
  const U16 w1 = Wpt("1", a), w2 = Wpt("2", a);
  Open(a);
  Run(T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon);
  Select({{w1, a}, {w2, a}, {g, a}});
  S().pfnMultiSelectDone(0);  // what the completion key runs
  // Clears both by hand, so that finding them set again after EXIT proves that closing the window
  // restored them.
  S().pfnMultiSelectDone = nullptr, S().eMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
  POPUP_WINDOW* p = S().pPopupWindow;
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->strTitle[0], "New Waypoint Icon");
  EXPECT_EQ(p->nWidth, 410);
  EXPECT_EQ(p->nHeight, 202);
  const POPUP_EDIT_WINDOW* w = (const POPUP_EDIT_WINDOW*)p;
  EXPECT_STREQ(w->pEditFields[0].name[0], "Icon Category");
  EXPECT_STREQ(w->pEditFields[1].name[0], "Icon");
  EXPECT_STREQ(w->pEditFields[2].name[0], "Save");
  EXPECT_EQ(w->pEditFields[1].nDisplayList, 83);
  EXPECT_EQ(w->pEditFields[1].highlight, -1);
  EXPECT_EQ(w->u32Index, 0xFFFF);

  // EXIT on the untouched window: it goes, and the selection for icons is armed again.
  ManagerKey(KEY_BIT_EXIT);
  EXPECT_EQ(S().pPopupWindow, nullptr);
  EXPECT_EQ(S().pfnMultiSelectDone, T_NAV_GROUP_vSetWaypointIconForSelectedItems);
  EXPECT_EQ(S().eMultiSelectMode, GROUP_MULTI_SELECT_SETWAYPOINTICON);
  EXPECT_EQ(S().u16SelectedCount, 3u);

  S().pfnMultiSelectDone(0);
  // The window has to be fetched again: the earlier pointer belonged to the one that EXIT closed.
  w = (const POPUP_EDIT_WINDOW*)S().pPopupWindow;
  ASSERT_NE(w, nullptr);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_WEST);  // another category: the icon row narrows to its list
  // The first byte of value_string holds the field's current choice as a number, not as text.
  const U8 category = (U8)w->pEditFields[0].value_string[0];
  ASSERT_NE(category, 0);
  const ICONCATEGORY_LIST* l = T_NAV_GROUP_pIconCategoryList(category);
  EXPECT_EQ(w->pEditFields[1].pu16IconList, l->pu16Icons);
  EXPECT_EQ(w->pEditFields[1].nDisplayList, l->u16Count);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_SOUTH);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_WEST);
  // Here the value is a position in the narrowed list, not an icon number. A position of 2 means
  // the icon in pu16Icons[2], so the expected icon is looked up through the list below.
  const U8 at = (U8)w->pEditFields[1].value_string[0];
  ASSERT_LT(at, l->u16Count);
  const U8 icon = (U8)l->pu16Icons[at];
  ManagerKey(KEY_BIT_CURSOR, CURSOR_SOUTH);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_EAST);  // Save
  EXPECT_EQ(S().pPopupWindow, nullptr);
  EXPECT_EQ(T_NAV_pGetWaypoint(w1)->u8Icon, icon);
  EXPECT_EQ(T_NAV_pGetWaypoint(w2)->u8Icon, icon);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->u8Icon, 0);
  EXPECT_EQ(S().u16SelectedCount, 0u);
  EXPECT_EQ(S().eMode, MODE_BROWSE);
}

TEST_F(NavGroupBulk, TheSetIconWindowStepsEveryIconAndSetsGroupsToo)
{
  const U16 a = Group("A", root), g = Group("G", a);
  const U16 w1 = Wpt("1", a, 3);
  Open(a);
  Select({{w1, a}, {g, a}});
  Run(T_NAV_GROUP_vSetIconOfSelectedItems);
  const POPUP_EDIT_WINDOW* w = (const POPUP_EDIT_WINDOW*)S().pPopupWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->parent.strTitle[0], "Set Icon");
  EXPECT_EQ(w->parent.nHeight, 148);
  EXPECT_EQ(w->pEditFields[0].type, EDIT_TYPE_ICON);
  EXPECT_STREQ(w->pEditFields[1].name[0], "Set");
  // The field starts at 0 even though the chosen waypoint has icon 3; the window doesn't take over
  // an icon from the selection.
  EXPECT_EQ(w->pEditFields[0].value_string[0], 0);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_WEST);
  // Unlike in the category window, this value is the icon number itself, so it is compared
  // directly with the records afterwards.
  const U8 icon = (U8)w->pEditFields[0].value_string[0];
  EXPECT_NE(icon, 0);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_SOUTH);
  ManagerKey(KEY_BIT_CURSOR, CURSOR_EAST);  // Set
  EXPECT_EQ(S().pPopupWindow, nullptr);
  EXPECT_EQ(T_NAV_pGetWaypoint(w1)->u8Icon, icon);
  EXPECT_EQ(T_NAV_GROUP_pHeader(g)->u8Icon, icon);
  EXPECT_EQ(S().u16SelectedCount, 0u);
}

TEST_F(NavGroupBulk, TheCardExportGetsTheListConfirmedOnceEvenAfterANewSelection)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a), x = Wpt("x", a);
  const U16 r = Route(6, "R", {w}, a);
  Open(a);
  T_NAV_GROUP_vSelectMultipleAndExport(0);
  Select({{w, a}, {r, a}});
  T_NAV_GROUP_vExportSelectedItems(0);
  ASSERT_EQ(g_bulkBoxes.size(), 1u);
  EXPECT_EQ(g_bulkBoxes[0].statement,
            "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD card.");
  // No leaves both the selection and its completion action in place, so the export can be asked
  // for again without choosing anew.
  Answer(false);
  EXPECT_EQ(S().u16SelectedCount, 2u);
  EXPECT_EQ(S().pfnMultiSelectDone, T_NAV_GROUP_vExportSelectedItems);
  T_NAV_GROUP_vExportSelectedItems(0);
  Answer(true);
  EXPECT_EQ(S().eMode, MODE_BROWSE);
  // Yes has already set the export list aside. The fetch below must therefore return w and r,
  // although the live selection now holds x.
  T_NAV_GROUP_vSelectMultipleAndExport(0);  // a new selection before the card task fetches
  Select({{x, a}});
  static SELECT_EXPORT_DATA data;
  T_NAV_GROUP_vExportSelectedDataItems(&data);
  ASSERT_EQ(data.SelectedExportCount, 2u);
  EXPECT_EQ(data.SelectedExportIDs[0], w);
  EXPECT_EQ(data.SelectedExportIDs[1], r);
  T_NAV_GROUP_vExportSelectedDataItems(&data);
  EXPECT_EQ(data.SelectedExportCount, 0u) << "a second fetch without a new Yes";

  // Fills the selection completely with each ID equal to its position. The export keeps the first
  // 3000 in order, so the last entry, at 2999, must be 2999.
  S().u16SelectedCount = NAV_GROUP_LIST_MAX;
  for (U16 i = 0; i < NAV_GROUP_LIST_MAX; i++) S().au16SelectedIDs[i] = i, S().au16SelectedIDParents[i] = a;
  T_NAV_GROUP_vDoExportSelectedItems();
  T_NAV_GROUP_vExportSelectedDataItems(&data);
  EXPECT_EQ(data.SelectedExportCount, 3000u);
  EXPECT_EQ(data.SelectedExportIDs[2999], 2999u);
}

TEST_F(NavGroupBulk, TheAutopilotGetsItsListsOnlyWhenTheyMatchTheCounters)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a);
  // The kind sits in the high bits of these links. What is sent for 0x4C03 is the bare number 3,
  // while the waypoint goes out with its index unchanged.
  const U16 trailix = 0x4C00 | 3, track = 0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | 2;
  Open(a);
  T_NAV_GROUP_vSelectMultipleAndExportToCorvio(0);
  Select({{w, a}, {trailix, a}});
  // Starting the selection reset the waypoint counter and Select does not count, so both counters
  // are set by hand to agree with the list: one of each.
  S().nWaypointsSelected = 1;
  S().nTrailixsSelected = 1;
  T_NAV_GROUP_vExportSelectedItemsToCorvio(0);
  EXPECT_EQ(g_bulkBoxes.at(0).statement, "Overwrite current data on Corvio with selected data?");
  Answer(true);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_EQ(CorvioCount("U_CORVIO_vExportToCorvio"), 1u);
  const CorvioExport* sent = &g_corvioExport;
  EXPECT_EQ(sent->u32Waypoints, 1u);
  EXPECT_EQ(sent->au16Waypoints[0], w);
  EXPECT_EQ(sent->u32Trailixs, 1u);
  EXPECT_EQ(sent->au16Trailixs[0], 3u);

  T_NAV_GROUP_vSelectMultipleAndExportToCorvio(0);
  // The track is in the list but adds nothing to the waypoint counter, so two chosen items stand
  // against a count of 1 and the export is refused.
  Select({{track, a}, {w, a}});
  S().nWaypointsSelected = 1;
  const std::string log = Logged(T_NAV_GROUP_vDoExportSelectedItemsToCorvio);
  EXPECT_TRUE(Has(log, "Selection List doesn't match the counters"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // The recorded calls were not cleared in between, so a count of 1 is the call from the first
  // half.
  EXPECT_EQ(CorvioCount("U_CORVIO_vExportToCorvio"), 1u) << "nothing sent";
  EXPECT_EQ(S().eMode, MODE_BROWSE);
}

// ---- Navigation actions ----
TEST_F(NavGroupBulk, CursorToAndCircleShowTheChartViewGoToTargetAndGridLeaveIt)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a);
  struct Case {
    void (*action)(U32);
    bool ice;
    U32 view;
  } cases[] = {
      {T_NAV_GROUP_vWaypointCursorTo, false, CHART_VIEW_PRIORITY}, {T_NAV_GROUP_vWaypointCircle, true, CHART_ICE_VIEW_PRIORITY},
      {T_NAV_GROUP_vWaypointGoTo, false, 7},  {T_NAV_GROUP_vWaypointTarget, false, 7},
      {T_NAV_GROUP_vWaypointGrid, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    SetU32("CVEW", 7);
    SetBool("SICE", c.ice);
    Open(a, w);
    Run(c.action);
    U32 view = 0;
    H_DATABASE_bFetchU32(FCC("CVEW"), &view, nullptr, nullptr);
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(S().eInputState, STATE_SLEEP) << "the manager closes";
  }
  // Put back so that the ice view doesn't carry over into later tests.
  SetBool("SICE", false);
}

// "Cursor To" from another view: the change to the chart switches any cursor off, so the cursor
// goes onto the waypoint once the task hears of that change; from the chart itself at once.
TEST_F(NavGroupBulk, CursorToFromAnotherViewLeavesTheCursorOnTheWaypointOnceTheChartShows)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a);
  SetBool("SICE", false);
  // A view change has two halves: the new value in the database and the message that tells the
  // task. Both are made here, since the waiting cursor is placed by the message and not by the
  // stored value.
  const auto viewChanged = [](U32 view) {
    SetU32("CVEW", view);
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC("CVEW");
    m.dbValue.u32Val = view;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  };
  // True only if both values can be read, the cursor is active and it sits on this waypoint. An
  // active cursor on another waypoint doesn't count.
  const auto cursorOn = [](U32 waypoint) {
    BOOLEAN active = FALSE;
    U32 at = 0;
    return H_DATABASE_bFetchBoolean(FCC("ICAC"), &active, nullptr, nullptr) && active &&
           H_DATABASE_bFetchU32(FCC("ICWP"), &at, nullptr, nullptr) && at == waypoint;
  };
  viewChanged(7);
  Open(a, w);
  Run(T_NAV_GROUP_vWaypointCursorTo);
  viewChanged(CHART_VIEW_PRIORITY);
  EXPECT_TRUE(cursorOn(w)) << "from another view";

  viewChanged(7);
  EXPECT_FALSE(cursorOn(w)) << "a view change switches it off";
  Open(a, w);
  Run(T_NAV_GROUP_vWaypointCursorTo);
  // The message for view 9 arrives before the one for the chart and must drop the waiting cursor.
  // Otherwise it would jump to the waypoint whenever the chart was opened later.
  viewChanged(9);  // the user went on to another view first: nothing waits for the chart
  viewChanged(CHART_VIEW_PRIORITY);
  EXPECT_FALSE(cursorOn(w));

  // The chart is already the current view, so no change message will follow and the cursor has to
  // be placed within the action itself.
  Open(a, w);
  Run(T_NAV_GROUP_vWaypointCursorTo);
  EXPECT_TRUE(cursorOn(w)) << "on the chart at once";
}

TEST_F(NavGroupBulk, TravelDuringManOverboardBackTrackAndAnchorix)
{
  const U16 a = Group("A", root);
  const U16 w = Wpt("w", a), anchor = Wpt("h", a, CORVIO_ANCHORIX_ICON);
  const U16 r = Route(7, "R", {w}, a);
  // With a man-overboard waypoint set, travel along a route is refused and the manager stays open.
  g_NAV_u16MOBWaypoint.store(w);
  Open(a, r);
  std::string log = Run(T_NAV_GROUP_vTravelRouteForward);
  EXPECT_TRUE(Has(log, "MOB navigation is in progress"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_NE(S().eInputState, STATE_SLEEP);
  // Cleared before going on, so that the rest of the test and later ones don't run under
  // man-overboard navigation.
  g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);

  log = Run(T_NAV_GROUP_vBackTrack);
  EXPECT_TRUE(Has(log, "BackTrack is called"));
  EXPECT_NE(S().eInputState, STATE_SLEEP) << "the manager stays open";

  for (U16 item : {anchor, w}) {
    // Cleared in each pass because the counts below are exact; without it the second waypoint
    // would find two calls.
    T_NAV_CALLS_vClear();
    Open(a, item);
    Run(T_NAV_GROUP_vWaypointAnchorix);
    EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 1u);
    // Both items cause one goto call, but the hold is recorded under its own name and is expected
    // only for the waypoint with the anchor icon. The icon alone decides, as the action is the
    // same.
    EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint hold"), item == anchor ? 1u : 0u);
    EXPECT_EQ(S().eInputState, STATE_SLEEP);
  }
}

}  // namespace
