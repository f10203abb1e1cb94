// The nav data manager's set-icon commits and the exports of a selection: to the memory card
// (the card export fetches the list confirmed here) and to the trolling-motor autopilot (up to
// 16 Trailixs and 16 waypoints, replacing what it holds).
#include <string.h>

#include "h_memory.h"
#include "l_mutex.h"
#include "t_nav.h"
#include "l_utils.h"
#include "t_nav_data.h"
#include "t_nav_data_menus.h"
#include "t_nav_group_bulk.h"
#include "u_corvio.h"  // the autopilot's recording and preset-data commands
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_notice.h"
#include "t_info.h"
#include "u_wstring.h"

// Applies a finished multi-selection, either by giving its items a new icon or by exporting them.
// The icon windows are static records whose rows edit single bytes kept here, and their save hooks
// take a pointer to an icon byte. An export asks first, and its cancel handler puts multi-select
// back so that the question can be asked again. The card export runs in two steps: the Yes handler
// stores a list and its count, and a later fetch takes them, both under RES_NAV_DATA. The
// autopilot export passes its lists on at once.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

#define T27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtExportCard =
    T27("Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD card.");
static const ARRAY_OF_STRING_PTRS s_txtExportCorvio = T27("Overwrite current data on Corvio with selected data?");
static const ARRAY_OF_STRING_PTRS s_txtNewWaypointIcon = T27("New Waypoint Icon"), s_txtSetIcon = T27("Set Icon"),
                                  s_txtIconCategory = T27("Icon Category"), s_txtIcon = T27("Icon"),
                                  s_txtSave = T27("Save"), s_txtSet = T27("Set");
#undef T27

// The list confirmed for the card export, copied at Yes: a new selection before the card task
// fetches it leaves it as it was.
static U16 s_au16ExportIDs[NAV_SELECT_EXPORT_MAX];

// Either mark is enough: a waypoint that merely carries MOB_ICON is protected from an icon change
// just like one with the MOB status.
static bool s_isMob(const WAYPOINT* p) { return p->u8Status == NAV_STATUS_MOB || p->u8Icon == MOB_ICON; }

// Passes over a link that is no local waypoint, a waypoint that cannot be read and a MOB waypoint
// without any message, so callers may run it over a mixed selection.
static void s_setWaypointIcon(U16 w, U8 u8Icon)
{
  const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(w) ? T_NAV_GROUP_pWaypoint(w) : nullptr;
  if (!p || s_isMob(p)) return;
  // The stored record is reached through a const pointer, so the change is made in a copy and goes
  // back through T_NAV_vSaveWaypoint.
  WAYPOINT copy = *p;
  copy.u8Icon = u8Icon;
  T_NAV_vSaveWaypoint(w, &copy, FALSE, FALSE);
}

// ---- Set icon ----
// The two icon windows: rows and buffers of each (the record buffer is one icon byte).
static struct {
  POPUP_EDIT_WINDOW win;
  // Three rows in use and an empty one; code that walks the rows stops at the first row without a
  // name.
  EDIT_FIELD rows[4];
  // The first two rows edit category and position, while icon is the byte the window carries as
  // its data.
  U8 category, position, icon;
} s_wpIcon;
static struct {
  POPUP_EDIT_WINDOW win;
  EDIT_FIELD rows[3];
  U8 icon;
} s_anyIcon;

// A row without a value, such as Save or Set, gets length 0; the others edit exactly one byte in
// place.
static EDIT_FIELD s_field(const char* const* name, GROUP_MGR_EDIT_TYPE type, U8* value, const char* mask)
{
  return T_NAV_GROUP_tEditRow(name, type, value ? 1 : 0, (char*)value, mask);
}

// Wipes the static window before filling it, so no hook or pointer from the last opening survives.
// The rows must be complete before the call, because the window is opened at its end.
static void s_openIconWindow(POPUP_EDIT_WINDOW& win, EDIT_FIELD* rows, const char* const* title, S32 h, U8* pIcon,
                             BOOLEAN (*update)(POPUP_EDIT_WINDOW*), void (*save)(void*, U32), void (*cancel)(U32))
{
  const S32 o = (S32)T_INFO_u32XOrigin(), w = 410;
  win = POPUP_EDIT_WINDOW{};
  win.parent.strTitle = title;
  win.parent.nWidth = w;
  win.parent.nHeight = h;
  // Centres the window in the part of the 800 by 480 screen right of the origin. With o = 100 the
  // x is 100 + (800 - 410 - 100) / 2 = 245, which leaves 145 pixels on both sides.
  win.parent.ptAnchor = POINT{o + (800 - w - o) / 2, (480 - h) / 2};
  win.parent.pData = win.pData = pIcon;
  win.pEditFields = rows;
  win.pUpdateDataFunc = update;
  win.pSaveFunc = save;
  win.pCancelFunc = cancel;
  win.u32Index = 0xFFFF;
  T_NAV_GROUP_vEditWindowOpen(&win);
}

void T_NAV_GROUP_vSetWaypointIconForSelectedItems(U32)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const ICONCATEGORY_LIST* all = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT);
  // Category 0 is the full list, in which position p holds icon p, so the three zeros agree with
  // each other.
  s_wpIcon.category = s_wpIcon.position = s_wpIcon.icon = 0;
  EDIT_FIELD* r = s_wpIcon.rows;
  r[0] = s_field(s_txtIconCategory, EDIT_TYPE_STRING_LIST, &s_wpIcon.category, "L");
  r[0].ppTextList = T_NAV_GROUP_ppIconCategoryNames();
  r[0].nDisplayList = ICONCATEGORY_COUNT;
  // Without this hook the icon row would go on showing the old category's icons after a change in
  // the row above.
  r[0].pHookDataFunc = T_NAV_GROUP_vEditIconCategoryChange;
  r[1] = s_field(s_txtIcon, EDIT_TYPE_ICON_ARRAY, &s_wpIcon.position, "A");
  r[1].pu16IconList = all->pu16Icons;
  r[1].nDisplayList = all->u16Count;
  r[2] = s_field(s_txtSave, EDIT_TYPE_SAVE, nullptr, nullptr);
  r[3] = EDIT_FIELD{};
  s_openIconWindow(s_wpIcon.win, r, s_txtNewWaypointIcon, 202, &s_wpIcon.icon, T_NAV_GROUP_vUpdateEditWaypointIcon,
                   T_NAV_GROUP_vSaveWaypointIconForMultiSelect, T_NAV_GROUP_vCancelWaypointIconForMultiSelect);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Keeps the selection and sets the mode and the done callback again, so finishing the selection
// once more reopens the icon window.
void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U32)
{
  G().pfnMultiSelectDone = T_NAV_GROUP_vSetWaypointIconForSelectedItems;
  G().eMultiSelectMode = GROUP_MULTI_SELECT_SETWAYPOINTICON;
}

// The icon row edits the same byte that the save hook receives, so this window needs no update
// hook to work out an icon from a category and a position.
void T_NAV_GROUP_vSetIconOfSelectedItems(U32)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_anyIcon.icon = 0;
  EDIT_FIELD* r = s_anyIcon.rows;
  r[0] = s_field(s_txtIcon, EDIT_TYPE_ICON, &s_anyIcon.icon, "I");
  r[1] = s_field(s_txtSet, EDIT_TYPE_SAVE, nullptr, nullptr);
  r[2] = EDIT_FIELD{};
  s_openIconWindow(s_anyIcon.win, r, s_txtSetIcon, 148, &s_anyIcon.icon, nullptr, T_NAV_GROUP_vDoSetIconOfSelectedItems,
                   nullptr);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Changes waypoints only, since s_setWaypointIcon skips every other link. The selection is ended
// after the loop because the loop reads it; a null pData leaves it standing.
void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pData, U32)
{
  NAV_GROUP_STATE& g = G();
  if (!pData) return;
  const U8 icon = *(const U8*)pData;
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U16 i = 0; i < g.u16SelectedCount; i++) s_setWaypointIcon(g.au16SelectedIDs[i], icon);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vEndSelectionInBrowse();
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pData, U32)
{
  NAV_GROUP_STATE& g = G();
  if (!pData) return;
  // Started only after the null check, so that each start is matched by the T_NAV_vStopBusy below.
  T_NAV_GROUP_vStartBusyUnlocked();
  const U8 icon = *(const U8*)pData;
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 w = g.au16SelectedIDs[i];
    // An entry whose own link or whose parent is NAV_LINK_NONE names no item to change.
    if (w == NAV_LINK_NONE || g.au16SelectedIDParents[i] == NAV_LINK_NONE) continue;
    // A link with a group header is a group and gets its icon there; any other link is tried as a
    // waypoint.
    if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w)) {
      GROUP_HEADER copy = *h;
      copy.u8Icon = icon;
      T_NAV_GROUP_DATA_bModifyGroup(w, &copy);
    } else {
      s_setWaypointIcon(w, icon);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vStopBusy();
  T_NAV_GROUP_vEndSelectionInBrowse();
}

// ---- Export to the card ----
void T_NAV_GROUP_vExportSelectedItems(U32)
{
  // The cancel handler is passed before the Yes handler; swapping the two would export on a
  // refusal.
  T_NAV_GROUP_vConfirm(s_txtExportCard, T_NAV_GROUP_vCancelExportSelectedItems, T_NAV_GROUP_vDoExportSelectedItems);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vCancelExportSelectedItems(void)
{
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  g.pfnMultiSelectDone = T_NAV_GROUP_vExportSelectedItems;
  g.eMultiSelectMode = GROUP_MULTI_SELECT_EXPORT;
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vDoExportSelectedItems(void)
{
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  // A selection longer than the export list is cut to its first NAV_SELECT_EXPORT_MAX entries.
  const U16 n = g.u16SelectedCount < NAV_SELECT_EXPORT_MAX ? g.u16SelectedCount : (U16)NAV_SELECT_EXPORT_MAX;
  memcpy(s_au16ExportIDs, g.au16SelectedIDs, n * sizeof s_au16ExportIDs[0]);
  // The count lives in the shared state and the list in this file, so both must change under the
  // same lock to stay a pair.
  g.u16SelectedForExportCount = n;
  // Comes after list and count are in place. A task that fetches at once still waits at the lock
  // until this function lets go.
  T_NAV_vExportSelectNavData();
  T_NAV_GROUP_vGood();
  // Last of the steps that use the selection, since the copy above reads it.
  T_NAV_GROUP_vEndSelectionInBrowse();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Fills the caller's record and returns the same pointer, null included.
SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pExportNavData)
{
  if (!pExportNavData) return pExportNavData;
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 n = g.u16SelectedForExportCount < NAV_SELECT_EXPORT_MAX ? g.u16SelectedForExportCount
                                                                     : (U16)NAV_SELECT_EXPORT_MAX;
  pExportNavData->SelectedExportCount = n;
  memcpy(pExportNavData->SelectedExportIDs, s_au16ExportIDs, n * sizeof s_au16ExportIDs[0]);
  // Makes the list good for one fetch: a second call without a new confirmation reports 0 items
  // and copies nothing.
  g.u16SelectedForExportCount = 0;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return pExportNavData;
}

// Neither reads nor ends the selection, and asks no question here.
void T_NAV_GROUP_vSelectAllAndExport(U32) { T_NAV_vExportAllNavData(); }

// ---- Export to the autopilot ----
void T_NAV_GROUP_vExportSelectedItemsToCorvio(U32)
{
  T_NAV_GROUP_vConfirm(s_txtExportCorvio, T_NAV_GROUP_vCancelExportSelectedItemsToCorvio,
                       T_NAV_GROUP_vDoExportSelectedItemsToCorvio);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vCancelExportSelectedItemsToCorvio(void)
{
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  g.pfnMultiSelectDone = T_NAV_GROUP_vExportSelectedItemsToCorvio;
  g.eMultiSelectMode = GROUP_MULTI_SELECT_EXPORT_TO_CORVIO;
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vGood();
}

// Splits the selection into waypoint links and Trailix slots. A waypoint followed by Trailix link
// 0x4C05 gives one entry in each array, the second being 0x4C05 & 0x3F = 5.
void T_NAV_GROUP_vDoExportSelectedItemsToCorvio(void)
{
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 count = g.u16SelectedCount;
  // Each array has room for the whole selection, as all of it may be of one kind. An empty
  // selection allocates nothing and ends in the refusal branch.
  U16* waypoints = count ? (U16*)H_MEMORY_pvMalloc(count * sizeof(U16)) : nullptr;
  U16* trailixs = count ? (U16*)H_MEMORY_pvMalloc(count * sizeof(U16)) : nullptr;
  U32 nw = 0, nt = 0;
  for (U16 i = 0; waypoints && trailixs && i < count; i++) {
    const U16 w = g.au16SelectedIDs[i];
    if (T_NAV_GROUP_bIsLocalWaypointLink(w)) waypoints[nw++] = w;
    else if (T_NAV_GROUP_eKind(w) == NG_TRAILIX) trailixs[nt++] = (U16)(w & 0x3F);
    else break;  // the selection holds another kind
  }
  // The split must agree with the counters kept during selection, otherwise nothing is sent.
  if (waypoints && trailixs && nw == g.nWaypointsSelected && nt == g.nTrailixsSelected) {
    U_CORVIO_vExportToCorvio(nw, waypoints, nt, trailixs);
    T_NAV_GROUP_vGood();
  } else {
    // Logged for a mismatch only, not for an empty selection or a failed allocation.
    if (waypoints && trailixs) log_me("Selection List doesn't match the counters\n");
    H_MEMORY_vFree(waypoints);
    H_MEMORY_vFree(trailixs);
    T_NAV_GROUP_vBad();
  }
  // Reached on both paths, so a refused export drops the selection as well.
  T_NAV_GROUP_vEndSelectionInBrowse();
  L_MUTEX_Unlock(RES_NAV_DATA);
}
