// The waypoint order of the route shown in the nav data manager (the reorder mode, a waypoint
// moved up or down, a waypoint removed) and "Exit and Discard?" of a group or route edit, which
// undoes everything the edit did, the new group or route included.
#include <string.h>

#include <utility>

#include "h_database.h"
#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_route.h"
#include "t_nav_twr_shared.h"
#include "u_wstring.h"

// Changes the waypoint order of the route in u16CurrentGroupID and takes back a group or route
// edit. Moves and removals go to the store at once, so undoing depends on what was kept
// beforehand: a copy of the route and the links of newly made items in the shared edit state, and
// the undo list in the manager state. The discard picks its path by eMode, restores the old
// content first, then drops what the edit created, and clears the kept indices it used.
static const ARRAY_OF_STRING_PTRS s_txtInUse = U_WSTRING_TEXT27("The selected data is in use and cannot be edited");
static const ARRAY_OF_STRING_PTRS s_txtPlace = U_WSTRING_TEXT27("Up/Down to move waypoint, right arrow to place");
static const ARRAY_OF_STRING_PTRS s_txtDefaultDeleted =
    U_WSTRING_TEXT27("The default group will be deleted and reset to Home.");

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// Clears bits 15, 14 and 11 of a route link, so 0x0805 gives 5. The T_NAV route calls take this
// number, while the T_NAV_GROUP calls take the full link.
static U32 s_routeNumber(U16 w) { return w & 0x37FF; }

void T_NAV_GROUP_vRouteEditReorder(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 route = g.u16CurrentGroupID;
  const ROUTE* r = T_NAV_GROUP_pRoute(route);
  if (!r) return T_NAV_GROUP_vBad();
  if (T_NAV_bIsRouteActive(s_routeNumber(route))) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  g.u16CurrentEditGroupID = route;
  // With 0 or 1 waypoints there is nothing to swap: the click is good, but the mode stays as it is
  // and no backup is taken.
  if (r->nCount <= 1) return T_NAV_GROUP_vGood();
  // Every move is stored at once: the route as it stands is what a discard brings back, unless
  // the route edit this mode was entered from has kept it already.
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  if (e->u16RouteIndexBackupForEdit != route) {
    e->RouteBackupForEdit = *r;
    e->u16RouteIndexBackupForEdit = route;
  }
  memset(g.strInstructionText, 0, sizeof g.strInstructionText);
  T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtPlace));
  g.eMode = MODE_REORDER_WAYPOINT_IN_ROUTE;
  T_NAV_GROUP_vGood();
}

// Swaps the waypoint at u16ListIndex, counted from the start of the route, with its neighbour. A
// move past either end stores nothing, yet the list is still entered again at the same page and
// row.
void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16 u16ListIndex, BOOLEAN bUp)
{
  NAV_GROUP_STATE& g = G();
  const U16 route = g.u16CurrentGroupID;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const ROUTE* r = T_NAV_GROUP_pRoute(route);
  if (r && r->nCount >= 2) {
    ROUTE copy = *r;
    // Held in 32 bits, so p + 1 cannot wrap for a list index of 65535. With n = 3, moving index 2
    // down fails 3 < 3 and changes nothing; moving index 1 down swaps entries 1 and 2.
    const U32 p = u16ListIndex, n = copy.nCount;
    bool moved = false;
    if (bUp && p > 0 && p < n) {
      std::swap(copy.anWaypoint[p - 1], copy.anWaypoint[p]);
      moved = true;
    } else if (!bUp && p + 1 < n) {
      std::swap(copy.anWaypoint[p], copy.anWaypoint[p + 1]);
      moved = true;
    }
    if (moved) T_NAV_bSaveRoute(s_routeNumber(route), &copy, FALSE);
    // Read before the route is entered again, so the page shown does not depend on what that call
    // leaves in these fields.
    const U16 first = g.u16FirstShowItemIndexInList, row = g.u16HighlightIndex;
    T_NAV_GROUP_bEnterRoute(route, NAV_LINK_NONE);
    T_NAV_GROUP_vPageFrom(first, row);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vRouteEditDelete(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 route = g.u16CurrentGroupID;
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (!T_NAV_GROUP_pRoute(route) || w == NAV_LINK_NONE) return T_NAV_GROUP_vBad();
  // Position in the whole route, not on the page: first shown item 5 and row 2 give 7. It must be
  // taken before the removal.
  const U32 at = (U32)g.u16FirstShowItemIndexInList + g.u16HighlightIndex;
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_GROUP_DATA_bRouteRemoveLink(route, w);
  // The entry now at the removed row's place is highlighted, else the last one.
  const ROUTE* r = T_NAV_GROUP_pRoute(route);
  U16 next = NAV_LINK_NONE;
  // If the last of 4 waypoints (at = 3) was removed, the count is now 3 and entry 2 is
  // highlighted. An emptied route keeps NAV_LINK_NONE.
  if (r && r->nCount) next = r->anWaypoint[at < r->nCount ? at : r->nCount - 1];
  T_NAV_GROUP_bEnterRoute(route, next);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vGood();
}

// Enters u16Dir (a group or a route) with the item highlighted; FALSE when it is neither.
static bool s_enter(U16 u16Dir, U16 u16Highlight)
{
  const NG_KIND k = T_NAV_GROUP_eKind(u16Dir);
  if (k == NG_GROUP) return T_NAV_GROUP_bEnterGroup(u16Dir, u16Highlight);
  if (k == NG_ROUTE) return T_NAV_GROUP_bEnterRoute(u16Dir, u16Highlight);
  return false;
}

static void s_undoGroupEdit(void)
{
  NAV_GROUP_STATE& g = G();
  const U32 n = g.u32GroupEditUndoListCount < NAV_GROUP_LIST_MAX ? g.u32GroupEditUndoListCount : (U32)NAV_GROUP_LIST_MAX;
  // Runs from the newest entry to the oldest, so that later changes are reversed before those they
  // were built on. An entry with bit 31 clear is an added link and is removed; one with bit 31 set
  // is a removed link and is added back, so 0x80000012 restores link 0x0012.
  for (U32 i = n; i-- > 0;) {
    const U32 entry = g.au32GroupEditUndoList[i];
    if ((S32)entry >= 0) T_NAV_GROUP_DATA_bRemoveLink(g.u16CurrentEditGroupID, (U16)entry);
    else T_NAV_GROUP_DATA_bAddLink(g.u16CurrentEditGroupID, (U16)(entry & 0xFFFF));
  }
  g.u32GroupEditUndoListCount = 0;
}

static void s_dropNewGroup(void)
{
  NAV_GROUP_STATE& g = G();
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  const U16 created = e->u16GroupIndexBackupForDelete;
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(created);
  // The parent is needed for the unlink and for choosing the list to show, so it is read while the
  // group is still in place.
  const U16 parent = h ? h->u16ParentIndex : (U16)NAV_LINK_NONE;
  if ((U16)T_NAV_GROUP_DATA_nGetDefaultGroup() == created) {
    T_NAV_vSetNavUINoteWithTimeout(s_txtDefaultDeleted, nullptr, 2, FALSE);
    const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
    H_DATABASE_bUpdateValueU32(FCC("SNDG"), root, P_NORMAL);
  }
  if (parent != NAV_LINK_NONE) T_NAV_GROUP_DATA_bRemoveLink(parent, created);
  T_NAV_GROUP_vSwitchToBrowseMode();
  g.eInputState = STATE_ITEM_LIST;
  if (g.u16CurrentGroupID == created) s_enter(parent, NAV_LINK_NONE);
  else s_enter(g.u16CurrentGroupID, NAV_LINK_NONE);
  T_NAV_vActivateUpdateHideStatus();
  e->u16GroupIndexBackupForDelete = NAV_LINK_NONE;
}

static void s_discardGroupEdit(void)
{
  // The undo works on the links inside u16CurrentEditGroupID, so it runs before a newly created
  // group is taken out of its parent.
  s_undoGroupEdit();
  if (T_NAV_GROUP_pEditState()->u16GroupIndexBackupForDelete != NAV_LINK_NONE) s_dropNewGroup();
  s_enter(G().u16CurrentGroupID, T_NAV_GROUP_u16Highlighted());
  T_NAV_GROUP_vSwitchToBrowseMode();
}

static void s_discardRouteEdit(void)
{
  NAV_GROUP_STATE& g = G();
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  // The kept route is written back only if its link still names a route. A new route that was also
  // reordered is first restored here and then deleted below.
  if (e->u16RouteIndexBackupForEdit != NAV_LINK_NONE && T_NAV_GROUP_eKind(e->u16RouteIndexBackupForEdit) == NG_ROUTE)
    T_NAV_bSaveRoute(s_routeNumber(e->u16RouteIndexBackupForEdit), &e->RouteBackupForEdit, FALSE);
  const U16 created = e->u16RouteIndexBackupForDelete;
  if (created != NAV_LINK_NONE) {
    if (e->u16NewAddedItemParentGroupID != NAV_LINK_NONE)
      T_NAV_GROUP_DATA_bRemoveLink(e->u16NewAddedItemParentGroupID, created);
    if (T_NAV_GROUP_eKind(created) == NG_ROUTE) T_NAV_bDeleteRoute(s_routeNumber(created), FALSE);
  }
  g.eInputState = STATE_ITEM_LIST;
  if (created != NAV_LINK_NONE && g.u16CurrentGroupID == created) s_enter(g.u16ParentGroupID, NAV_LINK_NONE);
  else s_enter(g.u16CurrentGroupID, T_NAV_GROUP_u16Highlighted());
  // Clearing the kept index also makes the next reorder take a fresh backup, since
  // T_NAV_GROUP_vRouteEditReorder skips the copy when the index already matches.
  e->u16RouteIndexBackupForEdit = e->u16RouteIndexBackupForDelete = e->u16NewAddedItemParentGroupID = NAV_LINK_NONE;
  T_NAV_GROUP_vSwitchToBrowseMode();
}

void T_NAV_GROUP_vDiscardChangesConfirm(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  switch (G().eMode) {
    case MODE_EDIT_GROUP: s_discardGroupEdit(); break;
    case MODE_EDIT_ROUTE:
    case MODE_REORDER_WAYPOINT_IN_ROUTE: s_discardRouteEdit(); break;
    default: break;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}
