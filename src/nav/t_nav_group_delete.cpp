// The nav data manager's deletions: one link of the highlighted item, every instance of it, or
// the selection, each behind a confirmation whose answer runs under RES_NAV_DATA in the
// message-box task; items in use by navigation are refused; the default group falls back to
// the root when it goes; and "Set As Default". Deleting unlinks: the garbage collection from
// the root frees what nothing links any more.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <bitset>
#include <vector>

#include "h_database.h"
#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_data_menus.h"
#include "t_nav_group_bulk.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_notice.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_route.h"
#include "t_nav_trailix.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_space.h"
#include "u_wstring.h"

// Most deletions here run in two steps. A menu handler stores a yes-callback in the shared group
// state and shows the question; the callback then reads the highlighted item afresh, because it
// runs later. It unlinks the item, and most callbacks then collect from the root and re-enter the
// current directory so the list matches the data. Where an autopilot is told, its delete data is
// initialised before the first unlinking and sent after the collection. The selection follows the
// same path over the arrays of selected IDs and their parents, and finishes by checking that the
// default group still hangs from the root.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

#define T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtWaypointInUse = T27("Waypoint cannot be deleted because it is used in a route"),
                                  s_txtRouteInUse = T27("This Route is in use and cannot be deleted"),
                                  s_txtTrailixInUse = T27("This Trailix is in use and cannot be deleted"),
                                  s_txtSelectionInUse = T27("Some of the selected data is in use and cannot be deleted"),
                                  s_txtDefaultReset = T27("The default group will be deleted and reset to Home."),
                                  s_txtOnlyGroups = T27("Only groups can be set as the default"),
                                  s_txtDeleteWaypoint = T27("Delete Waypoint?"), s_txtDeleteRoute = T27("Delete Route?"),
                                  s_txtDeleteTrack = T27("Delete Track?"), s_txtDeleteTrailix = T27("Delete Trailix"),
                                  s_txtDeleteGroup = T27("Delete Group?"),
                                  s_txtDeleteAllWaypoint = T27("Delete All Waypoint Instances?"),
                                  s_txtDeleteAllRoute = T27("Delete All Route Instances ?"),
                                  s_txtDeleteAllTrailix = T27("Delete All Trailix Instances ?"),
                                  s_txtConfirmDeletion = T27("Confirm deletion");
#undef T27

// ---- Confirmations ----
static NAV_GROUP_CONFIRM_FP s_pfConfirmForTest;

// While a function is set, it receives the resolved text and both answer callbacks in place of the
// message box; passing null brings the real box back.
void T_NAV_GROUP_vSetConfirmForTest(NAV_GROUP_CONFIRM_FP pfConfirm) { s_pfConfirmForTest = pfConfirm; }

// The No callback comes before the Yes callback, here and in the message-box call. No may be null,
// as s_ask passes it.
void T_NAV_GROUP_vConfirm(const char* const* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes)
{
  const char* s = T_NAV_GROUP_pText(pStatement);
  if (s_pfConfirmForTest) s_pfConfirmForTest(s, pNo, pYes, TRUE, 0);
  else T_MESSAGEBOX_vSetupConfMessageWithTitle(s, pNo, pYes, TRUE, 0);
}

// The yes-callback sits in one field of the shared state, so only one question can be pending: a
// second s_ask replaces the first one's action. It is stored before the box is shown, so an answer
// finds it in place.
static void s_ask(const char* const* pStatement, void (*pfnYes)(void))
{
  G().pfnNavConfYes = pfnYes;
  T_NAV_GROUP_vConfirm(pStatement, nullptr, T_NAV_GROUP_vNavConfYes);
}

// ---- Shared steps ----
void T_NAV_GROUP_vStartBusyUnlocked(void)
{
  // The lock is let go while the busy notice starts, and taken back only if the unlock really
  // dropped a level: result 0, or the nested result for a mutex still held further out. After any
  // other result nothing is locked, so a caller that did not hold the mutex does not end up owning
  // it. Data read before this call may have changed after it.
  const ERC e = L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vStartBusy();
  if (e == 0 || e == -lsMUTEX_NESTED) L_MUTEX_LockWait(RES_NAV_DATA);
}

static void s_collect(void) { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup()); }

static U16 s_root(void) { return (U16)T_NAV_GROUP_DATA_nGetRootGroup(); }

// The root becomes the default group, with the note.
static void s_defaultToRoot(void)
{
  T_NAV_vSetNavUINoteWithTimeout(s_txtDefaultReset, nullptr, 2, FALSE);
  T_NAV_GROUP_DATA_bSetDefaultGroup(s_root());
  // The value saved is read back from the group data after the change, not assumed to be the root,
  // so the database entry follows what the group data really holds.
  H_DATABASE_bUpdateValueU32(FCC("SNDG"), (U32)T_NAV_GROUP_DATA_nGetDefaultGroup(), P_NORMAL);
}

// Only the route being navigated counts. A waypoint that appears in other stored routes is not
// refused by this test.
static bool s_waypointInNavigatedRoute(U16 w)
{
  return T_NAV_bWaypointUsedInRoute(w, T_NAV_pGetCurrentRoute()) != FALSE;
}

// ---- One link ----
static void T_NAV_GROUP_vDeleteWaypoint(void)
{
  NAV_GROUP_STATE& g = G();
  // The answer comes some time after the question, so the highlighted item is read and tested
  // again; if it is no longer a local waypoint with data, nothing is removed.
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (!T_NAV_GROUP_bIsLocalWaypointLink(w) || !T_NAV_GROUP_pWaypoint(w)) return;
  T_NAV_GROUP_vInitCorvioDeleteData();
  T_NAV_GROUP_DATA_bRemoveLink(g.u16CurrentGroupID, w);
  // collected now, so that what goes is in the lists sent to an autopilot present
  s_collect();
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
  T_NAV_vActivateUpdateHideStatus();
}

// A route or Trailix unlinked from the current directory and collected, unless navigation uses it.
static void s_deleteNavigable(NG_KIND eKind, bool (*inUse)(U16), const char* const* pInUseNote)
{
  // The use test runs after the yes, not when the question is asked, so a route or Trailix that
  // navigation took up in between is still refused. It comes before the delete data is initialised
  // and before any unlinking, so a refusal changes no data.
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != eKind) return;
  if (inUse(w)) {
    T_NAV_vSetNavUINote(pInUseNote, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  T_NAV_GROUP_vInitCorvioDeleteData();
  T_NAV_GROUP_DATA_bRemoveLink(G().u16CurrentGroupID, w);
  s_collect();
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
}
static void T_NAV_GROUP_vDeleteRoute(void)
{
  // The active test takes a route number, not a link word. The mask keeps the low 11 bits: 0x0923
  // becomes 0x0123.
  s_deleteNavigable(NG_ROUTE, [](U16 w) { return T_NAV_bIsRouteActive(w & 0x07FF) != FALSE; }, s_txtRouteInUse);
}
static void T_NAV_GROUP_vDeleteTrailix(void)
{
  // A Trailix number is the low 6 bits of its link, so the mask differs from the route's: 0x0045
  // becomes 0x05.
  s_deleteNavigable(NG_TRAILIX, [](U16 w) { return T_NAV_CORVIO_bIsTrailixUnderNavigation(w & 0x3F) != FALSE; },
                    s_txtTrailixInUse);
}

static void T_NAV_GROUP_vDeleteTrack(void)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != NG_TRACK) return;
  T_NAV_GROUP_DATA_bRemoveLink(G().u16CurrentGroupID, w);
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  T_NAV_vActivateUpdateHideStatus();
}

static void T_NAV_GROUP_vDeleteGroup(void)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w);
  if (!h) return;
  T_NAV_GROUP_vInitCorvioDeleteData();
  const U16 d = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup();
  const GROUP_HEADER* dh = T_NAV_GROUP_pHeader(d);
  if (w == d || (dh && T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, dh, w) != NAV_LINK_NONE)) {
    // The default moves to the root before the link is removed, so it does not name a group that
    // the collection below may free.
    s_defaultToRoot();
    T_NAV_GROUP_vSwitchToBrowseMode();
  }
  T_NAV_GROUP_DATA_bRemoveLink(G().u16CurrentGroupID, w);
  // Before the collection the header can still be found after its link is gone. Clearing its
  // parent makes the climb in T_NAV_GROUP_vUpdateDefaultGroup end at this group. Example: the root
  // holds A, A holds B, and B is the default; deleting A makes the climb go from B to A and stop
  // there, which is not the root, so the default is reset. The header is read-only, so a copy is
  // changed and written back, and this has to happen before s_collect.
  if (const GROUP_HEADER* still = T_NAV_GROUP_pHeader(w)) {
    GROUP_HEADER detached = *still;
    detached.u16ParentIndex = NAV_LINK_NONE;
    T_NAV_GROUP_DATA_bModifyGroup(w, &detached);
    T_NAV_GROUP_vUpdateDefaultGroup();
  }
  s_collect();
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
}

void T_NAV_GROUP_vDeleteWaypointEX(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (!T_NAV_GROUP_bIsLocalWaypointLink(w)) return;
  // A waypoint in the navigated route is refused before any question appears; routes and Trailixes
  // are tested only once the answer is yes.
  if (s_waypointInNavigatedRoute(w)) {
    T_NAV_vSetNavUIError(s_txtWaypointInUse);
    return T_NAV_GROUP_vBad();
  }
  s_ask(s_txtDeleteWaypoint, T_NAV_GROUP_vDeleteWaypoint);
}
// These four handlers ask without looking at the highlighted item. The callbacks test its kind
// themselves, so a yes given on another kind of item removes nothing.
void T_NAV_GROUP_vDeleteRouteEX(U32) { s_ask(s_txtDeleteRoute, T_NAV_GROUP_vDeleteRoute); }
void T_NAV_GROUP_vDeleteTrackEX(U32) { s_ask(s_txtDeleteTrack, T_NAV_GROUP_vDeleteTrack); }
void T_NAV_GROUP_vDeleteTrailixEX(U32) { s_ask(s_txtDeleteTrailix, T_NAV_GROUP_vDeleteTrailix); }
void T_NAV_GROUP_vDeleteGroupEX(U32) { s_ask(s_txtDeleteGroup, T_NAV_GROUP_vDeleteGroup); }

// ---- Every instance ----
namespace {
// State shared by the whole recursion of s_removeAll: the item to unlink, and one bit per group
// number for the groups already handled.
struct AllInstances {
  U16 u16Item;
  std::bitset<3000> groupsSeen;
};
}  // namespace

static BOOLEAN s_child(void* pCtx, U16 w)
{
  ((std::vector<U16>*)pCtx)->push_back(w);
  return TRUE;
}

// Each route may hold the item several times: one removal per call, as long as they succeed.
static void s_removeFromRoute(U16 u16Route, U16 u16Item)
{
  // The route is fetched again on each pass, because a removal may change it. A waypoint held
  // three times takes three removals, and the fourth pass finds none and returns. The guard bounds
  // the loop by the number of points a route can hold.
  for (U32 guard = 0; guard < NAV_ROUTE_POINTS; guard++) {
    const ROUTE* r = T_NAV_GROUP_pRoute(u16Route);
    if (!r || !T_NAV_bWaypointUsedInRoute(u16Item, r)) return;
    if (!T_NAV_GROUP_DATA_bRemoveLink(u16Route, u16Item)) return;  // a refused removal ends this route
  }
}

static std::vector<U16> s_children(U16 u16Group)
{
  // The links are copied out first, so the caller can remove links from the group without
  // disturbing a walk in progress.
  std::vector<U16> out;
  T_NAV_GROUP_vForEachItem(u16Group, s_child, &out);
  return out;
}

static bool s_holds(const std::vector<U16>& items, U16 u16Item)
{
  for (U16 w : items)
    if (w == u16Item) return true;
  return false;
}

static void s_removeAll(AllInstances* a, U16 u16Group, U32 u32Depth)
{
  // The starting group has depth 0, so groups at depths 0 to NAV_GROUP_WALK_DEPTH - 1 are handled
  // and deeper ones are left alone.
  if (u32Depth >= NAV_GROUP_WALK_DEPTH || !T_NAV_GROUP_pHeader(u16Group)) return;
  if (a->groupsSeen.test(u16Group & 0x0FFF)) return;  // a group that holds itself, or is met again
  // The bit is set before descending. If A holds B and B holds A, the walk handles A, then B, and
  // stops at the second A.
  a->groupsSeen.set(u16Group & 0x0FFF);
  std::vector<U16> children = s_children(u16Group);
  // one link per removal; a refused removal ends the walk of this group
  for (U32 guard = 0; guard < NAV_GROUP_LIST_MAX && s_holds(children, a->u16Item); guard++) {
    if (!T_NAV_GROUP_DATA_bRemoveLink(u16Group, a->u16Item)) return;
    // The copy is stale after a removal, so it is read again. The last reading, without the item,
    // is also the list that the descent below uses.
    children = s_children(u16Group);
  }
  for (U16 w : children) {
    // Subgroups are walked in turn, but routes are opened only when the item is a waypoint.
    const NG_KIND k = T_NAV_GROUP_eKind(w);
    if (k == NG_GROUP) s_removeAll(a, w, u32Depth + 1);
    else if (k == NG_ROUTE && T_NAV_GROUP_eKind(a->u16Item) == NG_WAYPOINT) s_removeFromRoute(w, a->u16Item);
  }
}

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Item)
{
  // A group is never accepted as the item, only as the place to search.
  if (T_NAV_GROUP_eKind(u16Group) != NG_GROUP || u16Item == NAV_LINK_NONE || T_NAV_GROUP_eKind(u16Item) == NG_GROUP)
    return;
  // Confirmed deletions arrive with RES_NAV_DATA already held, so for them this lock nests; other
  // callers get it just for the walk.
  L_MUTEX_LockWait(RES_NAV_DATA);
  AllInstances a{u16Item, {}};
  s_removeAll(&a, u16Group, 0);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vActivateUpdateHideStatus();
}

static void s_deleteAllInstances(NG_KIND eKind)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != eKind) return;
  if (eKind == NG_ROUTE && T_NAV_bIsRouteActive(w & 0x07FF)) {
    T_NAV_vSetNavUINote(s_txtRouteInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  if (eKind == NG_TRAILIX && T_NAV_CORVIO_bIsTrailixUnderNavigation(w & 0x3F)) {
    T_NAV_vSetNavUINote(s_txtTrailixInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  T_NAV_GROUP_vInitCorvioDeleteData();
  // The walk starts at the root, not the current directory, so links in other directories go as
  // well.
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(s_root(), w);
  s_collect();
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
}
static void T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm(void)
{
  if (T_NAV_GROUP_bIsLocalWaypointLink(T_NAV_GROUP_u16Highlighted())) s_deleteAllInstances(NG_WAYPOINT);
}
static void T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm(void) { s_deleteAllInstances(NG_ROUTE); }
static void T_NAV_GROUP_vDeleteAllInstancesTrailixMsgConfirm(void) { s_deleteAllInstances(NG_TRAILIX); }

void T_NAV_GROUP_vDeleteAllInstancesWaypoint(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (!T_NAV_GROUP_bIsLocalWaypointLink(w)) return;
  if (s_waypointInNavigatedRoute(w)) {
    T_NAV_vSetNavUIError(s_txtWaypointInUse);
    return T_NAV_GROUP_vBad();
  }
  s_ask(s_txtDeleteAllWaypoint, T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm);
  T_NAV_GROUP_vGood();
}
void T_NAV_GROUP_vDeleteAllInstancesRoute(U32)
{
  if (T_NAV_GROUP_eKind(T_NAV_GROUP_u16Highlighted()) != NG_ROUTE) return;
  s_ask(s_txtDeleteAllRoute, T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm);
  T_NAV_GROUP_vGood();
}
void T_NAV_GROUP_vDeleteAllInstancesTrailix(U32)
{
  if (T_NAV_GROUP_eKind(T_NAV_GROUP_u16Highlighted()) != NG_TRAILIX) return;
  s_ask(s_txtDeleteAllTrailix, T_NAV_GROUP_vDeleteAllInstancesTrailixMsgConfirm);
  T_NAV_GROUP_vGood();
}
// The menu's handler collects afterwards.
void T_NAV_GROUP_vDeleteAllInstancesTrack(U32)
{
  // This handler asks no question itself: the links are removed as soon as it is called.
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != NG_TRACK) return;
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(s_root(), w);
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
}

// ---- The selection ----
static void s_keepSelection(void)
{
  // Puts the delete mode and its completion handler back, while the selected IDs and their count
  // stay untouched, so the same selection can be confirmed again.
  NAV_GROUP_STATE& g = G();
  g.pfnMultiSelectDone = T_NAV_GROUP_vDeleteSelectedConfirm;
  g.eMultiSelectMode = GROUP_MULTI_SELECT_DELETE;
}

void T_NAV_GROUP_vDeleteSelectedConfirm(U32)
{
  NAV_GROUP_STATE& g = G();
  // Both answers are stored before the box appears. Unlike s_ask, a No needs its own action here,
  // because the selection has to stay usable.
  g.pfnNavConfYes = T_NAV_GROUP_vDeleteSelectedItemsEx;
  g.pfnNavConfNo = T_NAV_GROUP_vCancelDeleteSelectedItemsEx;
  T_NAV_GROUP_vConfirm(s_txtConfirmDeletion, T_NAV_GROUP_vNavConfNo, T_NAV_GROUP_vNavConfYes);
}

void T_NAV_GROUP_vCancelDeleteSelectedItemsEx(void)
{
  s_keepSelection();
  T_NAV_GROUP_vGood();
}

BOOLEAN T_NAV_GROUP_bSelectedItemsUsedInNav(void)
{
  NAV_GROUP_STATE& g = G();
  // Starting from 0 means that a fetch which writes nothing counts as not navigating. Only the low
  // byte is tested below: 0x0100 gives false, 0x0101 gives true.
  U32 inip = 0;
  H_DATABASE_bFetchU32(FCC("INIP"), &inip, nullptr, nullptr);
  const bool navigating = (inip & 0xFF) != 0, following = U_NAV_CORVIO_bIsTrailixNavActive() != FALSE;
  // With neither navigation nor Trailix following active, the loop does not run and the selection
  // is free to go.
  for (U16 i = 0; i < g.u16SelectedCount && (navigating || following); i++) {
    const U16 w = g.au16SelectedIDs[i];
    const NG_KIND k = T_NAV_GROUP_eKind(w);
    const bool used = (navigating && k == NG_ROUTE && T_NAV_bIsRouteActive(w & 0x07FF)) ||
                      (navigating && T_NAV_GROUP_bIsLocalWaypointLink(w) && s_waypointInNavigatedRoute(w)) ||
                      (following && k == NG_TRAILIX && T_NAV_CORVIO_bIsTrailixUnderNavigation(w & 0x3F));
    // One item in use refuses the whole selection. The function also shows the note and restores
    // the delete mode, so its callers only have to return.
    if (used) {
      T_NAV_vSetNavUINote(s_txtSelectionInUse, nullptr, FALSE);
      T_NAV_GROUP_vBad();
      s_keepSelection();
      return TRUE;
    }
  }
  return FALSE;
}

// Unlinks each selected item from the directory it was chosen in.
static void s_unlinkSelection(void)
{
  NAV_GROUP_STATE& g = G();
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    // The two arrays run in parallel: entry i of the second is the directory in which entry i of
    // the first was chosen, which need not be the current one.
    const U16 w = g.au16SelectedIDs[i], parent = g.au16SelectedIDParents[i];
    if (w != NAV_LINK_NONE && w == (U16)T_NAV_GROUP_DATA_nGetDefaultGroup()) s_defaultToRoot();
    if (w != NAV_LINK_NONE && parent != NAV_LINK_NONE) T_NAV_GROUP_DATA_bRemoveLink(parent, w);
  }
}

void T_NAV_GROUP_vEndSelectionInBrowse(void)
{
  NAV_GROUP_STATE& g = G();
  T_NAV_GROUP_vSwitchToBrowseMode();
  g.u16HighlightIndex = 0;
  // s_unlinkSelection loops up to this count, so it has to run before this function. The count and
  // highlight are reset before the directory is entered again.
  g.u16SelectedCount = 0;
  g.eInputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
}

void T_NAV_GROUP_vDeleteSelectedItemsEx(void)
{
  // Testing before the busy notice starts lets an ordinary refusal return without showing it.
  if (T_NAV_GROUP_bSelectedItemsUsedInNav()) return;
  T_NAV_GROUP_vInitCorvioDeleteData();
  T_NAV_GROUP_vStartBusyUnlocked();
  // navigation may have started while the lock was let go for the notice
  if (T_NAV_GROUP_bSelectedItemsUsedInNav()) {
    // The notice is already up at this point, so this early return has to take it down itself.
    T_NAV_vStopBusy();
    return;
  }
  T_NAV_NVRAM_vSetBulkSave(TRUE);  // the many slot rewrites and deletions share one sync
  s_unlinkSelection();
  s_collect();
  // Bulk saving has to be switched off again on every path, so no return may be placed between the
  // two calls.
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  // a selected group that held the default group took it along: the root takes its place
  T_NAV_GROUP_vUpdateDefaultGroup();
  T_NAV_GROUP_vEndSelectionInBrowse();
  T_NAV_vStopBusy();
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
}

void T_NAV_GROUP_vDeleteSelectedItems(void)
{
  // Runs at once, with no question, no use test and no collection of its own.
  s_unlinkSelection();
  T_NAV_GROUP_vEndSelectionInBrowse();
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vSelectAllAndDelete(U32) { T_NAV_vDeleteAllNavData(); }

// ---- Default group ----
void T_NAV_GROUP_vSetAsDefaultGroup(U32)
{
  NAV_GROUP_STATE& g = G();
  // The group made default is the current directory, not the highlighted item.
  if (T_NAV_GROUP_pHeader(g.u16CurrentGroupID)) {
    T_NAV_GROUP_DATA_bSetDefaultGroup(g.u16CurrentGroupID);
    T_NAV_GROUP_vSwitchToBrowseMode();
    return;
  }
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(T_NAV_GROUP_pText(s_txtOnlyGroups), 2);
  // Holds the calling task for 250,000 microseconds, a quarter of a second.
  usleep(250000);
  T_NAV_GROUP_vBad();
}

void T_NAV_GROUP_vUpdateDefaultGroup(void)
{
  NAV_GROUP_STATE& g = G();
  // Climbs the parent links from the default group. Reaching the root means the default is still
  // attached and nothing changes. A missing header, a cleared parent or the depth limit ends the
  // climb elsewhere, and the default is then reset; the limit also ends a loop of parents.
  U16 at = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup();
  for (U32 level = 0; level < NAV_GROUP_WALK_DEPTH; level++) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(at);
    if (!h || h->u16ParentIndex == NAV_LINK_NONE) break;
    at = h->u16ParentIndex;
  }
  if (at == s_root()) return;
  s_defaultToRoot();
  char name[NAV_GROUP_PATH_ENTRY * 2 + 2];
  T_NAV_GROUP_vItemName(s_root(), name, sizeof name);
  // The stored path may lead through the group that was lost, so it is cleared and rebuilt as a
  // single entry, the root's name, with a depth of 1 to match.
  memset(g.astrGroupPath, 0, sizeof g.astrGroupPath);
  memcpy(g.astrGroupPath[0], name, NAV_GROUP_PATH_ENTRY);
  g.u16CurrentGroupPathDepth = 1;
  T_NAV_GROUP_vRefreshData();
}
