// The nav data manager's move and duplicate: the items are chosen (the highlighted one from its
// menu, or a multi-selection), the user opens the target and "Paste here" links them there, a
// move also unlinking them from where they were chosen. An item of the other kind (shared or
// locked) than the target goes in as a copy of the target's kind. Also the entries into group
// and route editing, and the removal of one item while a group is edited.
#include <stdio.h>
#include <string.h>

#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_bulk.h"
#include "u_corvio.h"  // the autopilot's recording and preset-data commands
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_nbr.h"
#include "t_nav_notice.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_route.h"
#include "t_nav_twr_route.h"
#include "u_wstring.h"

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

#define T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtPasteHere = T27("Paste here"),
                                  s_txtSelectDirectory = T27("Select Directory to Paste Items"),
                                  s_txtCannotMove = T27("The items cannot be moved into the desired directory."),
                                  s_txtMoved = T27("Total {XXX} items moved."), s_txtCopied = T27("Total {XXX} items copied."),
                                  s_txtNoGroups = T27("All items except groups will be copied"),
                                  s_txtInUse = T27("The selected data is in use and cannot be edited"),
                                  s_txtSave = T27("Save"), s_txtEditGroup = T27("Edit Group"),
                                  s_txtThenSelect = T27("then select");
#undef T27

static void s_setText(char* pDest, U32 u32Size, const char* const* pTable)
{
  memset(pDest, 0, u32Size);
  T_NAV_GROUP_vCat(pDest, u32Size, T_NAV_GROUP_pText(pTable));
}

// ---- Choosing ----
static void s_enterPasteMode(U8 u8Cut)
{
  NAV_GROUP_STATE& g = G();
  s_setText(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, s_txtPasteHere);
  s_setText(g.strInstructionText, sizeof g.strInstructionText, s_txtSelectDirectory);
  g.u16HighlightIndex = 0;
  g.bCutSelectedItems = u8Cut;
  g.eMode = MODE_PASTE;
  g.eInputState = STATE_ITEM_LIST;
}

static void s_chooseHighlighted(U8 u8Cut)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(w) ? T_NAV_GROUP_pWaypoint(w) : nullptr;
  if (p && p->u8Status == NAV_STATUS_MOB) return T_NAV_GROUP_vBad();
  g.au16SelectedIDs[0] = w;
  g.au16SelectedIDParents[0] = g.u16CurrentGroupID;
  g.au16SelectedIDGrandparents[0] = g.u16ParentGroupID;
  g.u16SelectedCount = 1;
  s_enterPasteMode(u8Cut);
}

void T_NAV_GROUP_vCopyHighlightedItem(U32) { s_chooseHighlighted(0); }
void T_NAV_GROUP_vDupicateRoute(U32) { s_chooseHighlighted(0); }
void T_NAV_GROUP_vDupicateTrack(U32) { s_chooseHighlighted(0); }
void T_NAV_GROUP_vDupicateTrailix(U32) { s_chooseHighlighted(0); }
void T_NAV_GROUP_vCutHighlightedItem(U32) { s_chooseHighlighted(1); }
void T_NAV_GROUP_vMoveTrack(U32) { s_chooseHighlighted(1); }
void T_NAV_GROUP_vMoveTrailix(U32) { s_chooseHighlighted(1); }
void T_NAV_GROUP_vMoveRoute(U32)
{
  s_chooseHighlighted(1);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vMoveGroup(U32)
{
  s_chooseHighlighted(1);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vCopySelectedItems(U32) { s_enterPasteMode(0); }
void T_NAV_GROUP_vCutSelectedItems(U32) { s_enterPasteMode(1); }

// ---- Paste ----
static void s_countNote(const char* const* pText, U32 u32Count)
{
  char n[16];
  snprintf(n, sizeof n, "%u", (unsigned)u32Count);
  T_NAV_vSetNavUINoteWithTimeout(pText, n, 2, FALSE);
}

// The move would put a group under itself: the target is the group, lies below it, or (for a
// route) sits in a group at or below it. The target's ancestors are walked, not only its parent.
static bool s_moveLoops(U16 u16Target)
{
  NAV_GROUP_STATE& g = G();
  const U16 under = T_NAV_GROUP_eKind(u16Target) == NG_ROUTE ? g.u16ParentGroupID : u16Target;
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 w = g.au16SelectedIDs[i];
    if (T_NAV_GROUP_eKind(w) == NG_GROUP && T_NAV_GROUP_bIsAncestor(w, under)) return true;
  }
  return false;
}

// A waypoint of the target's kind: itself, an identical one, or a new copy.
static U16 s_waypointOfKind(U16 w, BOOLEAN bNotShared, bool* pbCopied)
{
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
  if (!p || (BOOLEAN)p->bWpNotShared == bNotShared) return p ? w : (U16)NAV_LINK_NONE;
  WAYPOINT copy = *p;
  copy.bWpNotShared = bNotShared ? 1 : 0;
  const U16 same = T_NAV_GROUP_u16FindWaypoint(&copy);
  if (same != NAV_LINK_NONE) return same;
  const U16 added = T_NAV_nAddWaypoint(&copy, FALSE);
  if (added != NAV_LINK_NONE) *pbCopied = true;
  return added;
}

static U16 s_routeOfKind(U16 w, BOOLEAN bNotShared, bool* pbCopied)
{
  ROUTE copy = *T_NAV_GROUP_pRoute(w);
  copy.bRtNotShared = bNotShared ? 1 : 0;
  const U16 same = T_NAV_u16FindRoute(&copy);
  if (same != NAV_LINK_NONE) return (U16)(same | 0x8800);
  const U16 n = T_NAV_nAddRoute(&copy);
  if (n == NAV_LINK_NONE) return NAV_LINK_NONE;
  *pbCopied = true;
  for (U32 i = 0; i < NAV_ROUTE_POINTS; i++) {
    const ROUTE* stored = T_NAV_pGetRoute(n);
    if (!stored || i >= stored->nCount) break;
    const U16 e = stored->anWaypoint[i];
    const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(e) ? T_NAV_GROUP_pWaypoint(e) : nullptr;
    if (!p || (BOOLEAN)p->bWpNotShared == bNotShared) continue;
    const U16 twin = s_waypointOfKind(e, bNotShared, pbCopied);
    if (twin == NAV_LINK_NONE) continue;
    ROUTE r = *stored;
    r.anWaypoint[i] = twin;
    T_NAV_bSaveRoute(n, &r, FALSE);
  }
  return (U16)(n | 0x8800);
}

// The word to link into the target for a moved item, 0xFFFF to skip it.
static U16 s_moveWord(U16 w, U16 u16Target, BOOLEAN bNotShared, bool* pbCopied)
{
  const bool intoRoute = T_NAV_GROUP_eKind(u16Target) == NG_ROUTE, intoRoot = u16Target == (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  if (intoRoute && !T_NAV_GROUP_bIsLocalWaypointLink(w)) return NAV_LINK_NONE;
  if (T_NAV_GROUP_bIsLocalWaypointLink(w)) return intoRoot ? w : s_waypointOfKind(w, bNotShared, pbCopied);
  if (k == NG_ROUTE) {
    const ROUTE* r = T_NAV_GROUP_pRoute(w);
    if (!r || (BOOLEAN)r->bRtNotShared == bNotShared || intoRoot) return w;
    return s_routeOfKind(w, bNotShared, pbCopied);
  }
  if (k == NG_GROUP) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w);
    if (h && (BOOLEAN)h->bWpNotShared != bNotShared) T_NAV_GROUP_u16CopySelectedGroupContent(w, u16Target, bNotShared);
  }
  return w;
}

static void s_move(U16 u16Target, BOOLEAN bNotShared)
{
  NAV_GROUP_STATE& g = G();
  if ((g.eMode == MODE_PASTE || g.eMode == MODE_MULTI_SELECT) && s_moveLoops(u16Target)) {
    T_NAV_vSetNavUINoteWithTimeout(s_txtCannotMove, nullptr, 2, FALSE);
    return;
  }
  U32 moved = 0;
  bool copied = false;
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 w = g.au16SelectedIDs[i], from = g.au16SelectedIDParents[i];
    if (w == NAV_LINK_NONE || from == NAV_LINK_NONE) continue;
    const U16 link = s_moveWord(w, u16Target, bNotShared, &copied);
    if (link == NAV_LINK_NONE || !T_NAV_GROUP_DATA_bAddLink(u16Target, link)) continue;
    T_NAV_GROUP_DATA_bRemoveLink(from, w);
    moved++;
  }
  s_countNote(s_txtMoved, moved);
  if (copied) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
}

static void s_duplicate(U16 u16Target)
{
  NAV_GROUP_STATE& g = G();
  const bool intoRoute = T_NAV_GROUP_eKind(u16Target) == NG_ROUTE;
  bool groupMet = false;
  U32 copied = 0;
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 w = g.au16SelectedIDs[i];
    if (w == NAV_LINK_NONE || g.au16SelectedIDParents[i] == NAV_LINK_NONE) continue;
    if (T_NAV_GROUP_eKind(w) == NG_GROUP) {
      if (!groupMet) T_NAV_vSetNavUINoteWithTimeout(s_txtNoGroups, nullptr, 2, FALSE);
      groupMet = true;
      continue;
    }
    if (intoRoute && !T_NAV_GROUP_bIsLocalWaypointLink(w)) continue;
    copied += T_NAV_GROUP_DATA_bAddLink(u16Target, w) ? 1 : 0;
  }
  if (!groupMet) s_countNote(s_txtCopied, copied);
}

void T_NAV_GROUP_vPasteSelectedItems(void)
{
  NAV_GROUP_STATE& g = G();
  const U16 target = g.u16CurrentGroupID;
  BOOLEAN bNotShared = FALSE;
  if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(target)) bNotShared = h->bWpNotShared;
  else if (const ROUTE* r = T_NAV_GROUP_pRoute(target)) bNotShared = r->bRtNotShared;
  else return;
  T_NAV_GROUP_vStartBusyUnlocked();
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_NVRAM_vSetBulkSave(TRUE);  // the slot rewrites of many links share one sync
  if (g.bCutSelectedItems) s_move(target, bNotShared);
  else s_duplicate(target);
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vEndSelectionInBrowse();
  T_NAV_vStopBusy();
}

// ---- Group and route editing ----
// "<what>: <name>, then select Save" and "Save <name>".
static void s_editTexts(const char* const* pWhat, U16 u16Item)
{
  NAV_GROUP_STATE& g = G();
  char name[48];
  T_NAV_GROUP_vItemName(u16Item, name, sizeof name);
  char* b = g.strLowSelectionBarText;
  s_setText(b, sizeof g.strLowSelectionBarText, s_txtSave);
  T_NAV_GROUP_vCatAscii(b, sizeof g.strLowSelectionBarText, " ");
  T_NAV_GROUP_vCat(b, sizeof g.strLowSelectionBarText, name);
  char* t = g.strInstructionText;
  s_setText(t, sizeof g.strInstructionText, pWhat);
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, ": ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, name);
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, ", ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtThenSelect));
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, " ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtSave));
}

void T_NAV_GROUP_vAddRemoveGroup(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (!T_NAV_GROUP_pHeader(w)) return;
  s_editTexts(s_txtEditGroup, w);
  g.u16CurrentEditGroupID = w;
  g.u32GroupEditUndoListCount = 0;
  g.eMode = MODE_EDIT_GROUP;
}

void T_NAV_GROUP_vAddRemoveRoute(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const ROUTE* r = T_NAV_GROUP_pRoute(w);
  if (!r) return;
  if (T_NAV_bIsRouteActive(w & 0x07FF)) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  g.u16CurrentEditGroupID = w;
  T_NAV_GROUP_vRouteEditTexts();
  g.eMode = MODE_EDIT_ROUTE;
  T_NAV_GROUP_pEditState()->RouteBackupForEdit = *r;
  T_NAV_GROUP_pEditState()->u16RouteIndexBackupForEdit = w;
}

void T_NAV_GROUP_vRemoveItemConfirm(void)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  L_MUTEX_LockWait(RES_NAV_DATA);
  const BOOLEAN removed = w != NAV_LINK_NONE && T_NAV_GROUP_DATA_bRemoveLink(g.u16CurrentEditGroupID, w);
  if (removed && g.u32GroupEditUndoListCount < NAV_GROUP_LIST_MAX)
    g.au32GroupEditUndoList[g.u32GroupEditUndoListCount++] = 0x80000000u | w;
  // No garbage collection here: an item the edited group alone held would go, and "Exit and
  // Discard?" could not link it again. The manager collects when it closes.
  T_NAV_GROUP_vReenterCurrent(NAV_LINK_NONE);
  L_MUTEX_Unlock(RES_NAV_DATA);
}
