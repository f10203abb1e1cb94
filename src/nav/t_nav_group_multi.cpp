// The nav data manager's multi-select family (the start of every "Select Multiple and . . ."
// operation, with its bar label, instruction and completion action), and the operations that
// change how items are shared or shown: share, lock, hide and show of a selection, of one
// item, or of everything directly under the root ("Select All and. . .").
#include <string.h>
#include <unistd.h>

#include <vector>

#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_bulk.h"
#include "u_corvio.h"  // the autopilot's recording and preset-data commands
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_notice.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "t_view.h"
#include "u_wstring.h"

// Selection operations run in two stages: s_start resets the shared NAV_GROUP_STATE and stores a
// completion function in it, and that function later works through the selected IDs and their
// parallel parent IDs. The "Select All" operations skip the selection and instead walk a snapshot
// of the items directly under the root. Both routes meet in the same helpers, s_setHidden for
// visibility and T_NAV_GROUP_s32HandleShareLockSelectedItem for sharing, where a negative result
// means no room and ends the run. Changes to many items are made with RES_NAV_DATA held and the
// busy state on, and the view is switched back to browsing after the mutex is released.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

#define T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtSelectItemsTo = T27("Select items to"), s_txtDone = T27("Done"),
                                  s_txtExportSelected = T27("Export Selected"), s_txtPasteHere = T27("Paste here"),
                                  s_txtSelectIcon = T27("Select Icon"),
                                  s_txtExportSelectedCorvio = T27("Export Selected to Corvio"),
                                  s_txtDelete = T27("Delete"), s_txtExport = T27("Export"), s_txtDuplicate = T27("Duplicate"),
                                  s_txtMove = T27("Move"), s_txtShare = T27("Share"), s_txtLock = T27("Lock"),
                                  s_txtShow = T27("Show"), s_txtHide = T27("Hide"),
                                  s_txtSetWaypointIcon = T27("Set Waypoint Icon"),
                                  s_txtCorvioInstruction = T27("Select upto ## Trailixs and ## waypoints to store on Corvio."),
                                  s_txtCannotShare = T27("Cannot be shared"), s_txtCannotLock = T27("Cannot be locked"),
                                  s_txtOutOfMemory = T27("Out of waypoint/route memory.");
#undef T27

// ---- The family ----
static void s_start(const char* const* pBar, const char* const* pWord, void (*pfnDone)(U32),
                    GROUP_MGR_MULTI_SELECT_MODE eKind)
{
  NAV_GROUP_STATE& g = G();
  g.u16SelectedCount = 0;
  g.u16HighlightIndex = 0;
  g.eMode = MODE_MULTI_SELECT;
  g.eInputState = STATE_ITEM_LIST;
  // T_NAV_GROUP_vCat appends, so both texts are cleared first; otherwise the label of an earlier
  // mode would stay in front of the new one.
  memset(g.strLowSelectionBarText, 0, sizeof g.strLowSelectionBarText);
  T_NAV_GROUP_vCat(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, T_NAV_GROUP_pText(pBar));
  memset(g.strInstructionText, 0, sizeof g.strInstructionText);
  // A null word leaves the instruction empty, so that the caller can append a text of its own
  // after this call.
  if (pWord) {
    T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtSelectItemsTo));
    T_NAV_GROUP_vCatAscii(g.strInstructionText, sizeof g.strInstructionText, " ");
    T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(pWord));
  }
  g.pfnMultiSelectDone = pfnDone;
  g.eMultiSelectMode = eKind;
}

void T_NAV_GROUP_vSelectMultipleAndDelete(U32)
{
  s_start(s_txtDone, s_txtDelete, T_NAV_GROUP_vDeleteSelectedConfirm, GROUP_MULTI_SELECT_DELETE);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vSelectMultipleAndExport(U32)
{
  s_start(s_txtExportSelected, s_txtExport, T_NAV_GROUP_vExportSelectedItems, GROUP_MULTI_SELECT_EXPORT);
}
void T_NAV_GROUP_vSelectMultipleAndDuplicate(U32)
{
  // Completing this selection copies nothing yet. T_NAV_GROUP_vCopySelectedItems keeps the
  // selected IDs and switches to MODE_PASTE with the cut flag clear; the links are added when
  // T_NAV_GROUP_vPasteSelectedItems runs in the target directory.
  s_start(s_txtPasteHere, s_txtDuplicate, T_NAV_GROUP_vCopySelectedItems, GROUP_MULTI_SELECT_DUPLICATE);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vSelectMultipleAndMove(U32)
{
  // Works like duplicate but with the cut flag set, so the paste also unlinks each item from the
  // parent recorded when it was selected. The parent IDs must therefore stay valid until the
  // paste.
  s_start(s_txtPasteHere, s_txtMove, T_NAV_GROUP_vCutSelectedItems, GROUP_MULTI_SELECT_MOVE);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vSelectMultipleAndShow(U32)
{
  s_start(s_txtDone, s_txtShow, T_NAV_GROUP_vShowSelectedItems, GROUP_MULTI_SELECT_SHOW);
}
void T_NAV_GROUP_vSelectMultipleAndHide(U32)
{
  s_start(s_txtDone, s_txtHide, T_NAV_GROUP_vHideSelectedItems, GROUP_MULTI_SELECT_HIDE);
}
void T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(U32)
{
  s_start(s_txtSelectIcon, s_txtSetWaypointIcon, T_NAV_GROUP_vSetWaypointIconForSelectedItems,
          GROUP_MULTI_SELECT_SETWAYPOINTICON);
}

// Each "##" of the instruction becomes the two characters of "%2d" of 16, in place.
void T_NAV_GROUP_vSelectMultipleAndExportToCorvio(U32)
{
  NAV_GROUP_STATE& g = G();
  // Must come before the instruction is appended, because s_start clears that buffer.
  s_start(s_txtExportSelectedCorvio, nullptr, T_NAV_GROUP_vExportSelectedItemsToCorvio,
          GROUP_MULTI_SELECT_EXPORT_TO_CORVIO);
  T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtCorvioInstruction));
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  // A wide character takes two bytes with the high byte first, so the index advances by two and
  // the character code sits at c[step - 1].
  const U32 step = wide ? 2 : 1, n = U_WSTRING_u32w_strlen(g.strInstructionText, FALSE);
  for (U32 i = 0; i + 2 * step <= n; i += step) {
    char* c = &g.strInstructionText[i];
    // In wide text both high bytes must be zero as well, or a character that merely has '#' as its
    // low byte would match. In the narrow English text the first pair is at index 12: bytes 12 and
    // 13 become '1' and '6', and the scan goes on at 14. The length never changes, so n stays
    // valid.
    if (c[step - 1] != '#' || c[2 * step - 1] != '#' || (wide && (c[0] || c[2]))) continue;
    c[step - 1] = '1';
    c[2 * step - 1] = '6';
    i += step;
  }
  // s_start resets only the total count; these two per-kind counts belong to this mode and need
  // their own reset.
  g.nWaypointsSelected = g.nTrailixsSelected = 0;
}

// Share at the root, in a shared group or in a shared route; lock anywhere but in a shared
// group or route below the root.
static bool s_directoryKind(bool* pbShared)
{
  // Returns false, with *pbShared untouched, for the root and for a directory that is neither
  // group nor route. Callers must initialise the flag and test the result before reading it.
  const U16 d = G().u16CurrentGroupID;
  if (d == T_NAV_GROUP_DATA_vGetRootGroupIndex()) return false;
  if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(d)) return *pbShared = !h->bWpNotShared, true;
  if (const ROUTE* r = T_NAV_GROUP_pRoute(d)) return *pbShared = !r->bRtNotShared, true;
  return false;
}

void T_NAV_GROUP_vSelectMultipleAndShare(U32)
{
  bool shared = false;
  // The root is tested separately because s_directoryKind returns false for it, which would
  // otherwise refuse sharing there.
  if (G().u16CurrentGroupID != T_NAV_GROUP_DATA_vGetRootGroupIndex() && (!s_directoryKind(&shared) || !shared))
    return T_NAV_vSetNavUINote(s_txtCannotShare, nullptr, FALSE);
  s_start(s_txtDone, s_txtShare, T_NAV_GROUP_vShareSelectedItems, GROUP_MULTI_SELECT_SHARE);
}
void T_NAV_GROUP_vSelectMultipleAndLock(U32)
{
  bool shared = false;
  // A false result, as at the root, does not block locking; only a directory known to be shared
  // does.
  if (s_directoryKind(&shared) && shared) return T_NAV_vSetNavUINote(s_txtCannotLock, nullptr, FALSE);
  s_start(s_txtDone, s_txtLock, T_NAV_GROUP_vNoShareSelectedItems, GROUP_MULTI_SELECT_LOCK);
}

// ---- Hide and show ----
static void s_setHidden(U16 w, bool bHide)
{
  if (w == NAV_LINK_NONE) return;
  const BOOLEAN visible = bHide ? FALSE : TRUE;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_WAYPOINT:
      // A waypoint link that is not local is left unchanged.
      if (const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(w) ? T_NAV_GROUP_pWaypoint(w) : nullptr) {
        WAYPOINT copy = *p;
        copy.bHide = bHide ? 1 : 0;
        T_NAV_vSaveWaypoint(w, &copy, FALSE, FALSE);
      }
      break;
    case NG_GROUP:
      if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w)) {
        GROUP_HEADER copy = *h;
        copy.bHide = bHide ? 1 : 0;
        T_NAV_GROUP_DATA_bModifyGroup(w, &copy);
      }
      break;
    case NG_TRACK:
      // The low six bits of the word are the track index. The setter is called only when the
      // visibility really differs.
      if (T_NAV_GROUP_pTrack(w) && T_NAV_bGetTrackVisibility(w & 0x3F) != visible) T_NAV_vSetTrackVisibility(w & 0x3F, visible);
      break;
    case NG_ROUTE:
      if (const ROUTE* r = T_NAV_GROUP_pRoute(w)) {
        // Route words carry 0x8800 above an 11-bit index, so 0x8805 gives route 5.
        const U32 n = w & 0x07FF;
        ROUTE copy = *r;
        copy.bHide = bHide ? 1 : 0;
        // The route is saved only if its old state could be stored first; otherwise it keeps its
        // present visibility.
        if (T_NAV_bStoreOldRoute(n)) T_NAV_bSaveRoute(n, &copy, FALSE);
      }
      break;
    case NG_TRAILIX:
      if (T_NAV_GROUP_pTrailix(w) && T_NAV_bGetTrailixVisibility(w & 0x3F) != visible)
        T_NAV_vSetTrailixVisibility(w & 0x3F, visible);
      break;
    default: break;
  }
}

// Takes no lock itself. When s_selectAllHide is running, RES_NAV_DATA is already held at this
// point.
void T_NAV_GROUP_vHideOneItem(U16 u16Item)
{
  s_setHidden(u16Item, true);
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vShowOneItem(U16 u16Item)
{
  s_setHidden(u16Item, false);
  T_NAV_vActivateUpdateHideStatus();
}

static void s_hideSelection(bool bHide)
{
  NAV_GROUP_STATE& g = G();
  T_NAV_GROUP_vStartBusyUnlocked();
  L_MUTEX_LockWait(RES_NAV_DATA);
  // The two arrays run in parallel, and an entry whose parent is NAV_LINK_NONE is skipped.
  for (U16 i = 0; i < g.u16SelectedCount; i++)
    if (g.au16SelectedIDParents[i] != NAV_LINK_NONE) s_setHidden(g.au16SelectedIDs[i], bHide);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vSwitchToBrowseMode();
  g.u16SelectedCount = 0;
  T_NAV_vStopBusy();
  // One refresh after the loop covers the whole selection, since s_setHidden does not request one.
  T_NAV_vActivateUpdateHideStatus();
}
void T_NAV_GROUP_vHideSelectedItems(U32) { s_hideSelection(true); }
void T_NAV_GROUP_vShowSelectedItems(U32) { s_hideSelection(false); }

// ---- Share and lock ----
static void s_outOfMemory(void)
{
  T_NAV_vSetNavUINoteWithTimeout(s_txtOutOfMemory, nullptr, 5, FALSE);
  T_VIEW_vRequestExpeditedViewUpdate();
}

static void s_enterRoot(void)
{
  NAV_GROUP_STATE& g = G();
  g.eInputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_vGetRootGroupIndex(), NAV_LINK_NONE);
}

static void s_shareLockSelection(BOOLEAN bNotShared)
{
  NAV_GROUP_STATE& g = G();
  T_NAV_GROUP_vStartBusyUnlocked();
  L_MUTEX_LockWait(RES_NAV_DATA);
  bool full = false;
  // Stops at the first item that finds no room. If the third of five fails, the first two stay
  // changed and the last two are not visited.
  for (U16 i = 0; i < g.u16SelectedCount && !full; i++) {
    const U16 w = g.au16SelectedIDs[i], parent = g.au16SelectedIDParents[i];
    if (w != NAV_LINK_NONE && parent != NAV_LINK_NONE) full = T_NAV_GROUP_s32HandleShareLockSelectedItem(w, parent, bNotShared) < 0;
  }
  // Runs after a failure too, while the mutex is still held, because the items handled before it
  // may already have been relinked.
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_vGetRootGroupIndex());
  L_MUTEX_Unlock(RES_NAV_DATA);
  s_enterRoot();
  g.u16SelectedCount = 0;
  T_NAV_vStopBusy();
  // Shown last, once the root has been entered and the busy state has ended.
  if (full) s_outOfMemory();
}
void T_NAV_GROUP_vShareSelectedItems(U32) { s_shareLockSelection(FALSE); }
void T_NAV_GROUP_vNoShareSelectedItems(U32) { s_shareLockSelection(TRUE); }

// pCtx must point to a std::vector of U16; items are kept in the order they are visited.
static BOOLEAN s_child(void* pCtx, U16 w)
{
  ((std::vector<U16>*)pCtx)->push_back(w);
  return TRUE;
}

// One item directly in the group: -1 when a share or lock found no room.
static S32 s_changeOneItem(U16 w, U16 u16Group, CHANGE_ITEM_MODE eMode)
{
  const bool shareLock = eMode == CHANGE_ITEM_TO_SHARE || eMode == CHANGE_ITEM_TO_LOCK;
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  const WAYPOINT* p = k == NG_WAYPOINT && T_NAV_GROUP_bIsLocalWaypointLink(w) ? T_NAV_GROUP_pWaypoint(w) : nullptr;
  // A MOB waypoint is refused for all four modes, but 1 is returned so that the rest of the run
  // continues.
  if (p && p->u8Status == NAV_STATUS_MOB) {
    T_NAV_GROUP_vBad();
    return 1;
  }
  const bool ours = (k == NG_WAYPOINT && T_NAV_GROUP_bIsLocalWaypointLink(w)) || k == NG_GROUP || k == NG_ROUTE || k == NG_TRACK;
  // Foreign waypoint links and unknown kinds are passed over and count as success.
  if (!ours && k != NG_TRAILIX) return 1;
  if (shareLock) {
    usleep(3000);  // other tasks get time between the flash writes
    // The last argument is the not-shared flag: TRUE for lock, FALSE for share.
    if (T_NAV_GROUP_s32HandleShareLockSelectedItem(w, u16Group, eMode == CHANGE_ITEM_TO_LOCK) < 0) return -1;
  } else if (eMode == CHANGE_ITEM_TO_HIDE) {
    T_NAV_GROUP_vHideOneItem(w);
  } else {
    T_NAV_GROUP_vShowOneItem(w);
  }
  // A Trailix is written to storage here after any of the four changes; s_setHidden only sets its
  // visibility.
  if (k == NG_TRAILIX) {
    if (const TRAILIX* t = T_NAV_pGetTrailix(w & 0x3F)) T_NAV_NVRAM_vSaveTrailix(t, w & 0x3F, FALSE);
  }
  return 1;
}

// Only direct items are walked here, not the contents of subgroups. The first share or lock
// without room ends the walk with -1 and leaves earlier changes in place; hide and show always
// give 1.
S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, CHANGE_ITEM_MODE eMode)
{
  std::vector<U16> items;  // a copy: the changes relink items while the walk goes on
  T_NAV_GROUP_vForEachItem(u16Group, s_child, &items);
  for (U16 w : items)
    if (s_changeOneItem(w, u16Group, eMode) < 0) return -1;
  return 1;
}

static void s_selectAllShareLock(CHANGE_ITEM_MODE eMode)
{
  // This flag and the separator switch below are set around the work and must be cleared again on
  // every path, so a failed run does not return early.
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  T_NAV_GROUP_vStartBusyUnlocked();
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_TWR_bDisableShareLockSeperator(TRUE);
  const S32 r = T_NAV_GROUP_s32ChangeAllItemShareOrHide(T_NAV_GROUP_DATA_vGetRootGroupIndex(), eMode);
  T_NAV_TWR_bDisableShareLockSeperator(FALSE);
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  T_NAV_vStopBusy();
  if (r < 0) s_outOfMemory();
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_vGetRootGroupIndex());
  // Counted a second time because the garbage collection may have removed items that no group
  // holds any more.
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  s_enterRoot();
}
void T_NAV_GROUP_vSelectAllAndShare(U32) { s_selectAllShareLock(CHANGE_ITEM_TO_SHARE); }
void T_NAV_GROUP_vSelectAllAndLock(U32) { s_selectAllShareLock(CHANGE_ITEM_TO_LOCK); }

static void s_selectAllHide(CHANGE_ITEM_MODE eMode)
{
  T_NAV_GROUP_vStartBusyUnlocked();
  L_MUTEX_LockWait(RES_NAV_DATA);
  // The result can be ignored, since only share and lock can return -1. No garbage collection
  // follows, as hiding and showing change flags and not links.
  T_NAV_GROUP_s32ChangeAllItemShareOrHide(T_NAV_GROUP_DATA_vGetRootGroupIndex(), eMode);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vStopBusy();
  T_NAV_GROUP_vSwitchToBrowseMode();
}
void T_NAV_GROUP_vSelectAllAndHide(U32) { s_selectAllHide(CHANGE_ITEM_TO_HIDE); }
void T_NAV_GROUP_vSelectAllAndShow(U32) { s_selectAllHide(CHANGE_ITEM_TO_SHOW); }
