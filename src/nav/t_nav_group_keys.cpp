// The nav data manager's keys: the dispatch by input state and mode, the sort bar, the action
// bar, the item list, the selection rules of multi-select, and the pop-up menus with the
// entries linked in at run time.
#include <stdio.h>

#include <initializer_list>
#include <string.h>

#include "h_database.h"
#include "l_utils.h"
#include "t_messagebox.h"
#include "l_mutex.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_items.h"
#include "t_nav_marks.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_route.h"
#include "t_nav_targets.h"
#include "t_nav_texts.h"
#include "t_nav_twr_shared.h"
#include "u_nav_corvio_reach.h"
#include "u_wstring.h"

// The menu and message texts are tables with one text per language; T_NAV_GROUP_pText picks the
// current language's text out of such a table.
static const ARRAY_OF_STRING_PTRS s_txtExitDiscard = U_WSTRING_TEXT27("Exit and Discard?");

// Shorthand for the one state record the manager's files share, so a change made through it is
// seen at once by drawing, search, edit and save.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

static const ARRAY_OF_STRING_PTRS s_txtInUse = U_WSTRING_TEXT27("The selected data is in use and cannot be edited");

// ---- Menu entries ----
#define T27(s) U_WSTRING_TEXT27(s)
// Menu entries keep the address of these tables, not a text, so the tables must stay static for as
// long as a menu can be open.
static const ARRAY_OF_STRING_PTRS t_New = T27("New"), t_NewGroup = T27("New Group"), t_NewWaypoint = T27("New Waypoint"),
                                  t_NewRoute = T27("New Route"), t_NewTrailix = T27("New Trailix"),
                                  t_SelMulti = T27("Select Multiple and . . ."), t_Export = T27("Export"),
                                  t_Duplicate = T27("Duplicate"), t_Move = T27("Move"), t_Show = T27("Show"),
                                  t_Hide = T27("Hide"), t_SetIcon = T27("Set Waypoint Icon"),
                                  t_ExportCorvio = T27("Export to Corvio"), t_SearchBy = T27("Search By"),
                                  t_Name = T27("Name"), t_Distance = T27("Distance"), t_Date = T27("Date"),
                                  t_Icon = T27("Icon"), t_IconCategory = T27("Icon Category"),
                                  t_SelAll = T27("Select All and. . ."), t_SetDefault = T27("Set As Default"),
                                  t_BackTrack = T27("BackTrack"), t_StopRec = T27("Stop Recording Trailix"),
                                  t_Open = T27("Open"), t_AddRemove = T27("Add/Remove"), t_Edit = T27("Edit"),
                                  t_Selected = T27("Selected"), t_AllInstances = T27("All Instances"),
                                  t_SaveAs = T27("Save As"), t_CursorTo = T27("Cursor To"), t_GoTo = T27("Go To"),
                                  t_Target = T27("Target"), t_Grid = T27("Grid"), t_Reorder = T27("Reorder"),
                                  t_Travel = T27("Travel"), t_Forward = T27("Forward"), t_Reverse = T27("Reverse"),
                                  t_Info = T27("Info"), t_NavStart = T27("Navigate to Start"),
                                  t_NavEnd = T27("Navigate to End"), t_JumpTo = T27("Jump To"), t_Select = T27("Select"),
                                  t_Deselect = T27("Deselect");
#undef T27

// Pool for the entries of one menu, submenus included. The options menu takes 27 at the most: 5
// for New, 9 for Select Multiple, 6 for Search By, 5 for Select All and 2 of the single ones,
// since New Trailix and Stop Recording exclude each other.
enum { MENU_ENTRIES = 96 };
static GROUP_MGR_MENU_ITEM s_items[MENU_ENTRIES];
// Entries handed out since the last s_newMenu. Every menu build starts with s_newMenu; without it
// the pool would run full after a few menus and entries would silently drop out.
static U32 s_used;
// The one menu window. g.pPopupWindow points into it while a menu is open, and opening another
// menu overwrites it in place.
static POPUP_MENU_WINDOW s_menuWindow;

// Takes the next pool entry, idle and unlinked; s_chain sets its links later. A null action is for
// a parent, which Right expands instead of running.
static GROUP_MGR_MENU_ITEM* s_entry(const char* const* name, void (*action)(U32))
{
  // A full pool gives null, which s_chain treats like an entry left out, so the menu gets shorter
  // instead of writing past the array.
  if (s_used >= MENU_ENTRIES) return nullptr;
  GROUP_MGR_MENU_ITEM* e = &s_items[s_used++];
  *e = GROUP_MGR_MENU_ITEM{GROUP_MGR_MENU_ITEM_STATE_IDLE, name, nullptr, nullptr, action, nullptr, nullptr};
  return e;
}

// Links entries as siblings (null ones, the conditions left out, are skipped) under a parent.
static GROUP_MGR_MENU_ITEM* s_chain(GROUP_MGR_MENU_ITEM* parent, std::initializer_list<GROUP_MGR_MENU_ITEM*> list)
{
  // The links are rewritten from the order of the list, so the order in which entries were taken
  // from the pool has no effect on the menu. An empty or all-null list returns null.
  GROUP_MGR_MENU_ITEM *first = nullptr, *last = nullptr;
  for (GROUP_MGR_MENU_ITEM* e : list) {
    if (!e) continue;
    e->parent = parent;
    // Here "last" means the previous sibling. The first entry has no last and the final one no
    // next, and the menu's Up and Down keys rely on these nulls to know when to wrap.
    e->last = last;
    if (last) last->next = e;
    else first = e;
    last = e;
  }
  // If every child was left out, first_child is null and the parent behaves as a plain entry
  // without an action.
  if (parent) parent->first_child = first;
  return first;
}

// The children are arguments and therefore already in the pool before their parent is taken. If
// the parent gets no slot they stay unlinked until the next s_newMenu.
static GROUP_MGR_MENU_ITEM* s_sub(const char* const* name, std::initializer_list<GROUP_MGR_MENU_ITEM*> list)
{
  GROUP_MGR_MENU_ITEM* e = s_entry(name, nullptr);
  if (e) s_chain(e, list);
  return e;
}

// A database flag that cannot be fetched counts as off, so the menu entries that depend on it are
// left out.
static bool s_flag(FOURCHARID key)
{
  BOOLEAN v = FALSE;
  return H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr) && v;
}

static GROUP_MGR_MENU_ITEM* s_optionsMenu(void)
{
  // "seen" already includes the language test, so in the wide-text languages none of the Corvio
  // and Trailix entries of this menu appear, whatever the flags say.
  const bool wide = U_WSTRING_bIsUnicodeLanguage(), seen = !wide && U_NAV_CORVIO_bIsCorvioConnectedBefore();
  const bool recording = T_CORVIO_bIsTrailixRecordActive();
  GROUP_MGR_MENU_ITEM* newTrailix =
      seen && !recording && !s_flag(FCC("IPNO")) ? s_entry(t_NewTrailix, T_NAV_GROUP_vNewTrailix) : nullptr;
  GROUP_MGR_MENU_ITEM* exportCorvio = !wide && U_NAV_CORVIO_bIsCorvioNavigationEnabled()
                                          ? s_entry(t_ExportCorvio, T_NAV_GROUP_vSelectMultipleAndExportToCorvio)
                                          : nullptr;
  return s_chain(
      nullptr,
      {s_sub(t_New, {s_entry(t_NewGroup, T_NAV_GROUP_vNewGroup), s_entry(t_NewWaypoint, T_NAV_GROUP_vNewWaypoint),
                     s_entry(t_NewRoute, T_NAV_GROUP_vNewRoute), newTrailix}),
       s_sub(t_SelMulti, {s_entry(T_NAV_TEXT_Delete, T_NAV_GROUP_vSelectMultipleAndDelete),
                          s_entry(t_Export, T_NAV_GROUP_vSelectMultipleAndExport),
                          s_entry(t_Duplicate, T_NAV_GROUP_vSelectMultipleAndDuplicate),
                          s_entry(t_Move, T_NAV_GROUP_vSelectMultipleAndMove),
                          s_entry(t_Show, T_NAV_GROUP_vSelectMultipleAndShow),
                          s_entry(t_Hide, T_NAV_GROUP_vSelectMultipleAndHide),
                          s_entry(t_SetIcon, T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon), exportCorvio}),
       s_sub(t_SearchBy, {s_entry(t_Name, T_NAV_GROUP_vSearchByName), s_entry(t_Distance, T_NAV_GROUP_vSearchByDistance),
                          s_entry(t_Date, T_NAV_GROUP_vSearchByDate), s_entry(t_Icon, T_NAV_GROUP_vSearchByIcon),
                          s_entry(t_IconCategory, T_NAV_GROUP_vSearchByIconCategory)}),
       s_sub(t_SelAll, {s_entry(T_NAV_TEXT_Delete, T_NAV_GROUP_vSelectAllAndDelete),
                        s_entry(t_Export, T_NAV_GROUP_vSelectAllAndExport), s_entry(t_Show, T_NAV_GROUP_vSelectAllAndShow),
                        s_entry(t_Hide, T_NAV_GROUP_vSelectAllAndHide)}),
       s_entry(t_SetDefault, T_NAV_GROUP_vSetAsDefaultGroup),
       seen && s_flag(FCC("IPNE")) && s_flag(FCC("CTRE")) ? s_entry(t_BackTrack, T_NAV_GROUP_vBackTrack) : nullptr,
       seen && recording ? s_entry(t_StopRec, T_NAV_GROUP_vStopTrailixRecording) : nullptr});
}

// The Delete submenu shared by waypoints, routes, tracks and Trailixes: the first action is for
// the highlighted item, the second for all its instances. A group has a plain Delete entry
// instead.
static GROUP_MGR_MENU_ITEM* s_deleteSub(void (*selected)(U32), void (*all)(U32))
{
  return s_sub(T_NAV_TEXT_Delete, {s_entry(t_Selected, selected), s_entry(t_AllInstances, all)});
}

// The navigation actions of a waypoint menu, with Anchorix and Circle by the autopilot.
static void s_navActions(GROUP_MGR_MENU_ITEM** out, bool withAutopilot)
{
  // Fills exactly six slots, so the caller's array must hold six. An action that is not available
  // becomes null and disappears in s_chain. Circle needs the Anchorix condition and its own item
  // as well.
  const bool ipne = withAutopilot && s_flag(FCC("IPNE"));
  out[0] = s_entry(t_CursorTo, T_NAV_GROUP_vWaypointCursorTo);
  out[1] = s_entry(t_GoTo, T_NAV_GROUP_vWaypointGoTo);
  out[2] = ipne ? s_entry(T_NAV_TEXT_Anchorix, T_NAV_GROUP_vWaypointAnchorix) : nullptr;
  out[3] = ipne && T_NAV_ITEM_bTrue("IP30") ? s_entry(T_NAV_TEXT_Circle, T_NAV_GROUP_vWaypointCircle) : nullptr;
  out[4] = s_entry(t_Target, T_NAV_GROUP_vWaypointTarget);
  out[5] = s_entry(t_Grid, T_NAV_GROUP_vWaypointGrid);
}

// Builds the browse-mode menu for one link word; the caller runs s_newMenu first. A kind without a
// menu gives null, which s_openMenu answers with the bad-key feedback.
static GROUP_MGR_MENU_ITEM* s_itemMenu(U16 w)
{
  NAV_GROUP_STATE& g = G();
  GROUP_MGR_MENU_ITEM* n[6];
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP:
      return s_chain(nullptr, {s_entry(t_Open, T_NAV_GROUP_vOpenDirectory), s_entry(t_AddRemove, T_NAV_GROUP_vAddRemoveGroup),
                               s_entry(t_Edit, T_NAV_GROUP_vEditGroup), s_entry(T_NAV_TEXT_Delete, T_NAV_GROUP_vDeleteGroupEX),
                               s_entry(t_Move, T_NAV_GROUP_vMoveGroup)});
    case NG_WAYPOINT: {
      // The same waypoint gets a different menu by place: inside a route it gains Reorder and
      // loses Anchorix and Circle, inside a group it is the other way round.
      const bool inRoute = T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE;
      s_navActions(n, !inRoute);
      // A waypoint whose table is not 0 can be navigated to but not changed here, so editing,
      // deleting, copying and moving are left out of its menu.
      if (NAV_WAYPOINT_TABLE(w) != 0) return s_chain(nullptr, {n[0], n[1], n[2], n[3], n[4], n[5]});
      return s_chain(nullptr, {inRoute ? s_entry(t_Reorder, T_NAV_GROUP_vRouteEditReorder) : nullptr,
                               s_entry(t_Edit, T_NAV_GROUP_vEditWaypoint),
                               s_deleteSub(T_NAV_GROUP_vDeleteWaypointEX, T_NAV_GROUP_vDeleteAllInstancesWaypoint),
                               s_entry(t_Duplicate, T_NAV_GROUP_vCopyHighlightedItem),
                               s_entry(t_SaveAs, T_NAV_GROUP_vSaveAsWaypoint), s_entry(t_Move, T_NAV_GROUP_vCutHighlightedItem),
                               n[0], n[1], n[2], n[3], n[4], n[5]});
    }
    case NG_ROUTE:
      return s_chain(nullptr, {s_entry(t_Open, T_NAV_GROUP_vOpenDirectory),
                               s_sub(t_Travel, {s_entry(t_Forward, T_NAV_GROUP_vTravelRouteForward),
                                                s_entry(t_Reverse, T_NAV_GROUP_vTravelRouteReverse)}),
                               s_entry(t_AddRemove, T_NAV_GROUP_vAddRemoveRoute), s_entry(t_Edit, T_NAV_GROUP_vEditRoute),
                               s_deleteSub(T_NAV_GROUP_vDeleteRouteEX, T_NAV_GROUP_vDeleteAllInstancesRoute),
                               s_entry(t_Duplicate, T_NAV_GROUP_vDupicateRoute), s_entry(t_SaveAs, T_NAV_GROUP_vSaveAsRoute),
                               s_entry(t_Move, T_NAV_GROUP_vMoveRoute), s_entry(t_Info, T_NAV_GROUP_vRouteInfo)});
    case NG_TRACK:
      return s_chain(nullptr, {s_entry(t_Edit, T_NAV_GROUP_vEditTrack),
                               s_deleteSub(T_NAV_GROUP_vDeleteTrackEX, T_NAV_GROUP_vDeleteAllInstancesTrack),
                               s_entry(t_Duplicate, T_NAV_GROUP_vDupicateTrack), s_entry(t_SaveAs, T_NAV_GROUP_vSaveAsTrack),
                               s_entry(t_Move, T_NAV_GROUP_vMoveTrack)});
    case NG_TRAILIX: {
      // Read once so that both navigation entries appear or vanish together.
      const bool nav = U_NAV_CORVIO_bIsCorvioNavigationEnabled();
      return s_chain(nullptr, {s_entry(t_Edit, T_NAV_GROUP_vEditTrailix),
                               nav ? s_entry(t_NavStart, T_NAV_GROUP_vNavToTrailixStart) : nullptr,
                               nav ? s_entry(t_NavEnd, T_NAV_GROUP_vNavToTrailixEnd) : nullptr,
                               s_deleteSub(T_NAV_GROUP_vDeleteTrailixEX, T_NAV_GROUP_vDeleteAllInstancesTrailix),
                               s_entry(t_Duplicate, T_NAV_GROUP_vDupicateTrailix), s_entry(t_Move, T_NAV_GROUP_vMoveTrailix),
                               s_entry(t_Info, T_NAV_GROUP_vTrailixInfo)});
    }
    default: return nullptr;
  }
}

// Makes a built chain the current pop-up; T_NAV_GROUP_bHandleKeys then sends it the keys before
// any list or bar sees them.
static void s_openMenu(GROUP_MGR_MENU_ITEM* first, POINT anchor, BOOLEAN centred)
{
  NAV_GROUP_STATE& g = G();
  if (!first) return T_NAV_GROUP_vBad();
  // Clearing the whole window also clears pDestoryFunc, so a menu opened here closes without the
  // destroy step and without taking the lock in s_closeWindow.
  s_menuWindow = POPUP_MENU_WINDOW{};
  s_menuWindow.parent.bActive = TRUE;
  s_menuWindow.parent.ptAnchor = anchor;
  s_menuWindow.parent.pDrawFunc = T_NAV_GROUP_vMenuWindowDraw;
  s_menuWindow.parent.pKeyHandleFunc = T_NAV_GROUP_bMenuWindowHandleKeys;
  s_menuWindow.pMenu = first;
  s_menuWindow.bVeticalCentered = centred;
  // One entry must be highlighted from the start: the key handler finds its place by this status
  // and ignores the keys when there is none.
  first->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
  g.pPopupWindow = &s_menuWindow.parent;
  T_NAV_GROUP_vGood();
}

// Frees all entries at once by reusing the pool. Any menu still on screen shares these entries, so
// call it only when that menu is to be replaced.
static void s_newMenu(void) { s_used = 0; }

// ---- Menu window keys ----
static GROUP_MGR_MENU_ITEM* s_highlighted(GROUP_MGR_MENU_ITEM* e)
{
  // Follows next through idle entries and goes down at an expanded one. With Search By expanded
  // and Date highlighted the path is New, Select Multiple, Search By, Name, Distance, Date. The
  // bound ends the walk even if the links were to loop.
  for (U32 guard = 0; e && guard < MENU_ENTRIES; guard++) {
    if (e->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) return e;
    e = e->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED ? e->first_child : e->next;
  }
  return nullptr;
}

// Resets one level only. Children keep their old status, which is why expanding an entry resets
// its children again before it highlights the first.
static void s_allIdle(GROUP_MGR_MENU_ITEM* first)
{
  for (GROUP_MGR_MENU_ITEM* e = first; e; e = e->next) e->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
}

static void s_closeWindow(POPUP_WINDOW* w)
{
  // The lock is held just for the destroy function and released again, so callers that need
  // RES_NAV_DATA themselves take it after this call.
  if (w->pDestoryFunc) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    w->pDestoryFunc(w);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  w->bActive = FALSE;
  // Cleared only if it still names this window, so a pop-up that the destroy function made current
  // is not lost.
  if (G().pPopupWindow == w) G().pPopupWindow = nullptr;
  T_NAV_GROUP_vGood();
}

// The menu actions after which the key handler runs a garbage collection scan from the root group.
// The test is by function address, so a new action that needs the scan has to be added here.
static bool s_collectsAfter(void (*fn)(U32))
{
  return fn == T_NAV_GROUP_vSelectAllAndShow || fn == T_NAV_GROUP_vSelectAllAndHide || fn == T_NAV_GROUP_vRouteEditDelete ||
         fn == T_NAV_GROUP_vDeleteAllInstancesTrack;
}

BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg)
{
  POPUP_MENU_WINDOW* m = (POPUP_MENU_WINDOW*)pWindow;
  GROUP_MGR_MENU_ITEM* e = m ? s_highlighted(m->pMenu) : nullptr;
  // The only case that returns FALSE; T_NAV_GROUP_bHandleKeys then skips the redraw and reports
  // the key as not handled.
  if (!e) return FALSE;
  if (pMsg->key == KEY_BIT_EXIT) {
    s_allIdle(m->pMenu);
    s_closeWindow(pWindow);
    return TRUE;
  }
  if (pMsg->key != KEY_BIT_CURSOR) {
    T_NAV_GROUP_vBad();
    return TRUE;
  }
  // Start of the level the highlight is on, needed for wrapping. The top level has no parent, so
  // its start comes from the window.
  GROUP_MGR_MENU_ITEM* first = e->parent ? e->parent->first_child : m->pMenu;
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH: {
      GROUP_MGR_MENU_ITEM* to = pMsg->cursor == CURSOR_NORTH ? e->last : e->next;
      // Up on the first entry walks to the end of the level, Down on the last returns to the
      // first. On a level with a single entry both lead back to the same entry, and the key is
      // refused.
      if (!to) {
        to = first;
        if (pMsg->cursor == CURSOR_NORTH)
          while (to->next) to = to->next;
      }
      if (to == e) {
        T_NAV_GROUP_vBad();
        break;
      }
      e->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
      to->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
      T_NAV_GROUP_vGood();
      break;
    }
    case CURSOR_EAST:
      if (e->first_child) {
        e->status = GROUP_MGR_MENU_ITEM_STATE_EXPANDED;
        // The submenu may still carry a highlight from an earlier visit; two highlighted entries
        // would make the walk in s_highlighted stop at the wrong one.
        s_allIdle(e->first_child);
        e->first_child->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
        T_NAV_GROUP_vGood();
      } else {
        // The window is closed before the action runs, because the action may open a pop-up of its
        // own and closing afterwards would act on top of it. The entry stays readable after the
        // close since it lies in the static pool.
        s_allIdle(m->pMenu);
        s_closeWindow(pWindow);
        // Both the action and the scan run under one hold of RES_NAV_DATA, so menu actions are
        // entered with the lock already taken.
        L_MUTEX_LockWait(RES_NAV_DATA);
        if (e->p2Function) e->p2Function(0);
        if (s_collectsAfter(e->p2Function))
          T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
        L_MUTEX_Unlock(RES_NAV_DATA);
      }
      break;
    case CURSOR_WEST:
      // Left folds a submenu back onto its parent entry; on the top level it closes the menu just
      // as EXIT does.
      if (e->parent) {
        e->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
        e->parent->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
        T_NAV_GROUP_vGood();
      } else {
        s_allIdle(m->pMenu);
        s_closeWindow(pWindow);
      }
      break;
    default: T_NAV_GROUP_vBad(); break;
  }
  return TRUE;
}

// ---- Shared steps ----
static void s_sortAndPage(void)
{
  // Sorting changes the order of the whole list, so the view starts again at the first row with
  // that row highlighted.
  NAV_GROUP_STATE& g = G();
  T_NAV_GROUP_vSortByOrder(g.eSortByOrder);
  T_NAV_GROUP_vPageFrom(0, 0);
}

static void s_backToBrowse(void)
{
  // Leaves any special mode: the selection is emptied and the current directory entered again
  // without a child to highlight. It saves nothing, so callers that must keep a route save it
  // first.
  NAV_GROUP_STATE& g = G();
  g.eInputState = STATE_ITEM_LIST;
  g.u16HighlightIndex = 0;
  g.u16SelectedCount = 0;
  g.eMode = MODE_BROWSE;
  T_NAV_GROUP_vSwitchToBrowseMode();
  if (T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE) T_NAV_GROUP_bEnterRoute(g.u16CurrentGroupID, NAV_LINK_NONE);
  else T_NAV_GROUP_bEnterGroup(g.u16CurrentGroupID, NAV_LINK_NONE);
}

// Enters the current directory again through the function for its kind, since a route and a group
// are entered differently.
static void s_reenter(U16 u16Child)
{
  NAV_GROUP_STATE& g = G();
  if (T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE) T_NAV_GROUP_bEnterRoute(g.u16CurrentGroupID, u16Child);
  else T_NAV_GROUP_bEnterGroup(g.u16CurrentGroupID, u16Child);
}

// Up one level: FALSE (nothing changed) when there is none to go to.
static bool s_goUp(void)
{
  NAV_GROUP_STATE& g = G();
  // Both words are copied before entering the parent, because entering works on the same state
  // record. The directory being left is then passed as the child, so the user can land on the row
  // they came from.
  const U16 from = g.u16CurrentGroupID, parent = g.u16ParentGroupID;
  const NG_KIND pk = T_NAV_GROUP_eKind(parent);
  // A group as parent is accepted from anywhere, a route as parent only when the current directory
  // is itself a route. Both tests come before the first change, which is what lets callers refuse
  // the key after FALSE.
  if (pk != NG_GROUP && T_NAV_GROUP_eKind(from) != NG_ROUTE) return false;
  if (pk != NG_GROUP && pk != NG_ROUTE) return false;
  if (g.u16CurrentGroupPathDepth) g.u16CurrentGroupPathDepth--;
  if (pk == NG_ROUTE) T_NAV_GROUP_bEnterRoute(parent, from);
  else T_NAV_GROUP_bEnterGroup(parent, from);
  g.eInputState = STATE_ITEM_LIST;
  // With no rows there is nothing to highlight, so the input goes to the action bar.
  if (!g.u16ShowItemsCount) g.eInputState = STATE_OPTIONS_MENU;
  return true;
}

// ---- Sort bar ----
static void s_reverseRoute(void)
{
  NAV_GROUP_STATE& g = G();
  const U32 index = g.u16CurrentGroupID & 0x37FF;
  // A route being travelled must not change its order under the navigation, so the user gets a
  // note and list and store stay as they are.
  if (T_NAV_bIsRouteActive(index)) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  // Swaps from both ends to the middle: with 4 points, 0 and 3, then 1 and 2. The test for an
  // empty list keeps the count minus one from wrapping to 65535.
  for (U16 i = 0, j = g.u16ListCount ? (U16)(g.u16ListCount - 1) : 0; i < j; i++, j--) {
    const U16 t = g.au16ListIDs[i];
    g.au16ListIDs[i] = g.au16ListIDs[j];
    g.au16ListIDs[j] = t;
  }
  // The shown rows are built from the list, so they are refreshed at the same scroll position and
  // highlight.
  T_NAV_GROUP_vPageFrom(g.u16FirstShowItemIndexInList, g.u16HighlightIndex);
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (T_NAV_bStoreOldRoute(index)) {
    if (const ROUTE* r = T_NAV_pGetRoute(index)) {
      // The stored route is only reachable through a const pointer, so the new order goes into a
      // local copy that is then saved whole. The loop is also bound by the array size, in case the
      // stored count is larger.
      ROUTE copy = *r;
      for (U32 i = 0; i < copy.nCount && i < NAV_ROUTE_POINTS; i++) copy.anWaypoint[i] = g.au16ListIDs[i];
      T_NAV_bSaveRoute(index, &copy, FALSE);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_GROUP_vGood();
}

static void s_sortBarKeys(CURSOR_POSITION c)
{
  NAV_GROUP_STATE& g = G();
  // A route has an order of its own, so instead of sort orders its bar offers one action, Right to
  // reverse it. In search mode neither sorting nor reversing is available.
  const bool route = T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE, search = g.eMode == MODE_SEARCH;
  if (c == CURSOR_SOUTH) {
    g.eInputState = STATE_OPTIONS_MENU;
    return T_NAV_GROUP_vGood();
  }
  if (c == CURSOR_EAST && route && !search) return s_reverseRoute();
  const int step = c == CURSOR_EAST ? 1 : c == CURSOR_WEST ? -1 : 0;
  // The bar position and the SORTBY_ORDER value are the same number, 0 to 5, with no wrap: Right
  // at 5 would give 6 and is refused. Up gives step 0 and is refused by the same test.
  const S16 to = (S16)(g.s16SortByMenuSelection + step);
  if (route || search || step == 0 || to < 0 || to > 5) return T_NAV_GROUP_vBad();
  g.s16SortByMenuSelection = to;
  g.eSortByOrder = (SORTBY_ORDER)to;
  s_sortAndPage();
  T_NAV_GROUP_vGood();
}

// ---- Action bar ----
BOOLEAN T_NAV_GROUP_bLowSelectionBarHandleKeys(U32 u32Key, const CURSOR_POSITION* pCursor)
{
  // Keys of the action bar: Up goes to the sort bar, Down into the list, Left up one level, and
  // Right does what the bar offers in the current mode. It returns TRUE in every case, so the
  // result does not tell whether the key was accepted.
  NAV_GROUP_STATE& g = G();
  if (u32Key != KEY_BIT_CURSOR) {
    T_NAV_GROUP_vBad();
    return TRUE;
  }
  switch (*pCursor) {
    case CURSOR_NORTH: g.eInputState = STATE_SORTBY_MENU; break;
    case CURSOR_SOUTH:
      // The list can only be entered when it has a row to highlight.
      if (!g.u16ShowItemsCount) {
        T_NAV_GROUP_vBad();
        return TRUE;
      }
      if (g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) T_NAV_GROUP_vReorderPlaceTexts();
      g.u16HighlightIndex = 0;
      g.eInputState = STATE_ITEM_LIST;
      if (g.eMode == MODE_SEARCH) T_NAV_GROUP_vSearchHighlightMoved();
      T_NAV_GROUP_vComputeChartScale();
      break;
    case CURSOR_WEST:
      // The mode is tested first because s_goUp would already leave the directory; while a
      // waypoint is being reordered the route must stay the current one.
      if (g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE || !s_goUp()) {
        T_NAV_GROUP_vBad();
        return TRUE;
      }
      break;
    case CURSOR_EAST:
      switch (g.eMode) {
        case MODE_BROWSE:
          s_newMenu();
          s_openMenu(s_optionsMenu(), POINT{g.ptItemListRightClickMenu.x - 3, 385}, FALSE);
          // Returns at once because s_openMenu has already given the feedback; the shared end of
          // this function would give it twice.
          return TRUE;
        case MODE_EDIT_GROUP: s_backToBrowse(); break;
        case MODE_EDIT_ROUTE:
        case MODE_REORDER_WAYPOINT_IN_ROUTE: {
          if (const ROUTE* r = T_NAV_GROUP_pRoute(g.u16CurrentEditGroupID)) {
            // Saved through a copy, as the route pointer leads to const data, and before
            // s_backToBrowse enters the directory again.
            ROUTE copy = *r;
            T_NAV_bSaveRoute(g.u16CurrentEditGroupID & 0x37FF, &copy, FALSE);
          }
          s_backToBrowse();
          break;
        }
        case MODE_MULTI_SELECT: {
          // Copied because the callback or s_backToBrowse may change the state, while the paste
          // test below still needs the mode the selection was made in.
          const GROUP_MGR_MULTI_SELECT_MODE ms = g.eMultiSelectMode;
          if (g.pfnMultiSelectDone) {
            // With nothing selected there is no waypoint to give an icon to, so the mode simply
            // ends. The other multi-select modes pass an empty selection on to their callback.
            if (ms == GROUP_MULTI_SELECT_SETWAYPOINTICON && !g.u16SelectedCount) s_backToBrowse();
            else g.pfnMultiSelectDone(0);
          }
          if (ms == GROUP_MULTI_SELECT_DUPLICATE || ms == GROUP_MULTI_SELECT_MOVE) T_NAV_GROUP_vPasteSelectedItems();
          // Both are cleared after the callback, so a multi-select that the callback itself starts
          // would lose its mode and its function here.
          g.eMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
          g.pfnMultiSelectDone = nullptr;
          break;
        }
        case MODE_SEARCH: T_NAV_GROUP_vExitSearch(); break;
        case MODE_PASTE: T_NAV_GROUP_vPasteSelectedItems(); break;
        default: return TRUE;
      }
      break;
    default: T_NAV_GROUP_vBad(); return TRUE;
  }
  T_NAV_GROUP_vGood();
  return TRUE;
}

// ---- Item list ----
static void s_listUp(void)
{
  NAV_GROUP_STATE& g = G();
  // The waypoint is moved before the highlight, because the index passed on is that of the row it
  // stands on now: first shown row plus highlight.
  if (g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE)
    T_NAV_GROUP_vRouteEditChangeWaypointOrder((U16)(g.u16FirstShowItemIndexInList + g.u16HighlightIndex), TRUE);
  // Order of attempts: move the highlight within the page, else scroll by one row with the
  // highlight on top, else leave for the action bar. While reordering the highlight stays in the
  // list, so the last step is left out.
  if (g.u16HighlightIndex != NAV_LINK_NONE && g.u16HighlightIndex > 0) {
    g.u16HighlightIndex--;
  } else if (g.u16FirstShowItemIndexInList > 0) {
    T_NAV_GROUP_vPageFrom((U16)(g.u16FirstShowItemIndexInList - 1), 0);
  } else if (g.eMode != MODE_REORDER_WAYPOINT_IN_ROUTE) {
    g.u16HighlightIndex = NAV_LINK_NONE;
    g.eInputState = STATE_OPTIONS_MENU;
  }
  if (g.eMode == MODE_SEARCH) T_NAV_GROUP_vSearchHighlightMoved();
  T_NAV_GROUP_vComputeChartScale();
  T_NAV_GROUP_vGood();
}

static void s_listDown(bool bClick)
{
  NAV_GROUP_STATE& g = G();
  if (g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE)
    T_NAV_GROUP_vRouteEditChangeWaypointOrder((U16)(g.u16FirstShowItemIndexInList + g.u16HighlightIndex), FALSE);
  // With 20 items, 8 rows and first row 5, Down on row 7 scrolls to first row 6 and keeps the
  // highlight on row 7. At first row 12 the sum 12 + 8 reaches 20 and the key is refused; the list
  // does not wrap.
  if (g.u16HighlightIndex == NAV_LINK_NONE) {
    if (!g.u16ShowItemsCount) return T_NAV_GROUP_vBad();
    g.u16HighlightIndex = 0;
  } else if (g.u16HighlightIndex + 1 < g.u16ShowItemsCount) {
    g.u16HighlightIndex++;
  } else if (g.u16FirstShowItemIndexInList + g.u16ShowItemsCount < g.u16ListCount) {
    T_NAV_GROUP_vPageFrom((U16)(g.u16FirstShowItemIndexInList + 1), g.u16HighlightIndex);
  } else {
    return T_NAV_GROUP_vBad();
  }
  if (g.eMode == MODE_SEARCH) T_NAV_GROUP_vSearchHighlightMoved();
  T_NAV_GROUP_vComputeChartScale();
  if (bClick) T_NAV_GROUP_vGood();
}

// Compares item and parent as a pair, since one item can be linked in several groups: selected in
// one group, it does not count as selected in another.
static bool s_selectedHere(U16 w)
{
  NAV_GROUP_STATE& g = G();
  for (U16 i = 0; i < g.u16SelectedCount; i++)
    if (g.au16SelectedIDs[i] == w && g.au16SelectedIDParents[i] == g.u16CurrentGroupID) return true;
  return false;
}

static void s_containerMenu(U16 w, bool openOnly)
{
  s_newMenu();
  // An item is also shown as selected when the selection covers it, not just when it was picked
  // itself. Only the label changes; Select and Deselect both run T_NAV_GROUP_vSelectItem.
  const bool covered = T_NAV_GROUP_bIsCovered(w) || s_selectedHere(w);
  s_openMenu(s_chain(nullptr, {s_entry(t_Open, T_NAV_GROUP_vOpenDirectory),
                               openOnly ? nullptr : s_entry(covered ? t_Deselect : t_Select, T_NAV_GROUP_vSelectItem)}),
             G().ptItemListRightClickMenu, TRUE);
}

static void s_multiSelect(U16 w)
{
  NAV_GROUP_STATE& g = G();
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  const GROUP_MGR_MULTI_SELECT_MODE ms = g.eMultiSelectMode;
  if (k == NG_GROUP || k == NG_ROUTE) {
    // These two modes work on single items, so a group or route is only a way to reach them and is
    // opened without a menu.
    if (ms == GROUP_MULTI_SELECT_SETWAYPOINTICON || ms == GROUP_MULTI_SELECT_EXPORT_TO_CORVIO) {
      T_NAV_GROUP_vOpenDirectory(0);
      return T_NAV_GROUP_vGood();
    }
    // For Duplicate a group can be opened but not selected, while a route offers both.
    return s_containerMenu(w, ms == GROUP_MULTI_SELECT_DUPLICATE && k == NG_GROUP);
  }
  if (ms == GROUP_MULTI_SELECT_SETWAYPOINTICON && (k == NG_TRACK || k == NG_TRAILIX)) return T_NAV_GROUP_vBad();
  if (k == NG_WAYPOINT && NAV_WAYPOINT_TABLE(w) != 0) return T_NAV_GROUP_vBad();
  const WAYPOINT* p = k == NG_WAYPOINT ? T_NAV_GROUP_pWaypoint(w) : nullptr;
  // A man-overboard waypoint can be picked for deleting and for the two exports only; every other
  // multi-select mode refuses it.
  if (p && p->u8Status == NAV_STATUS_MOB && ms != GROUP_MULTI_SELECT_DELETE && ms != GROUP_MULTI_SELECT_EXPORT &&
      ms != GROUP_MULTI_SELECT_EXPORT_TO_CORVIO)
    return T_NAV_GROUP_vBad();
  if (ms == GROUP_MULTI_SELECT_EXPORT_TO_CORVIO) {
    if (k != NG_WAYPOINT && k != NG_TRAILIX) return T_NAV_GROUP_vBad();
    // Waypoints and Trailixes are counted apart, up to 16 each: with 16 waypoints picked a 17th is
    // refused, yet a Trailix still goes in. Picking a selected item again lowers its count, which
    // is tested for zero so that it cannot wrap.
    U16& count = k == NG_WAYPOINT ? g.nWaypointsSelected : g.nTrailixsSelected;
    if (s_selectedHere(w)) {
      if (count) count--;
    } else if (count >= 16) {
      return T_NAV_GROUP_vBad();
    } else {
      count++;
    }
  }
  // Called after the counting, because s_selectedHere has to see the selection as it was before
  // this key.
  T_NAV_GROUP_vSelectItem(0);
  T_NAV_GROUP_vGood();
}

// Handed to T_NAV_GROUP_vEditRouteRightKey as a callback, so the edit code can open this menu
// without knowing the entry pool, which is private to this file.
static void s_routeEditMenu(void)
{
  s_newMenu();
  s_openMenu(s_chain(nullptr, {s_entry(t_Reorder, T_NAV_GROUP_vRouteEditReorder),
                               s_entry(T_NAV_TEXT_Delete, T_NAV_GROUP_vRouteEditDelete)}),
             G().ptItemListRightClickMenu, TRUE);
}

static void s_listRight(void)
{
  NAV_GROUP_STATE& g = G();
  // Can be 0xFFFF when no row is highlighted, so the modes that use the word test it or its kind
  // before acting on it.
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  switch (g.eMode) {
    case MODE_BROWSE:
      if (w == NAV_LINK_NONE || k == NG_OTHER_TRACK || k == NG_NONE) return T_NAV_GROUP_vBad();
      s_newMenu();
      return s_openMenu(s_itemMenu(w), g.ptItemListRightClickMenu, TRUE);
    case MODE_MULTI_SELECT:
      if (w == NAV_LINK_NONE) return T_NAV_GROUP_vBad();
      return s_multiSelect(w);
    case MODE_SEARCH:
      if (k == NG_NONE || k == NG_OTHER_TRACK) return T_NAV_GROUP_vBad();
      s_newMenu();
      return s_openMenu(s_chain(nullptr, {s_entry(t_JumpTo, T_NAV_GROUP_vSearchJumpTo),
                                          s_entry(T_NAV_TEXT_Delete, T_NAV_GROUP_vSearchDeleteEX)}),
                        g.ptItemListRightClickMenu, TRUE);
    case MODE_PASTE:
      // While a paste target is being chosen only containers respond. A group that is the first
      // item of the selection is refused, so it cannot be opened as a target for itself.
      if ((k == NG_GROUP && !(g.u16SelectedCount && g.au16SelectedIDs[0] == w)) || k == NG_ROUTE) {
        T_NAV_GROUP_vOpenDirectory(0);
        return T_NAV_GROUP_vGood();
      }
      return T_NAV_GROUP_vBad();
    case MODE_EDIT_GROUP: return T_NAV_GROUP_vEditGroupRightKey();
    case MODE_EDIT_ROUTE: return T_NAV_GROUP_vEditRouteRightKey(s_routeEditMenu);
    case MODE_WAYPOINTSETTINGS: return T_NAV_GROUP_vEditWaypointSettingsDiag();
    // Right drops the waypoint at its present place and returns to route editing; nothing is saved
    // yet, that happens from the action bar.
    case MODE_REORDER_WAYPOINT_IN_ROUTE:
      if (!T_NAV_GROUP_pRoute(g.u16CurrentEditGroupID)) return;
      T_NAV_GROUP_vRouteEditTexts();
      g.eMode = MODE_EDIT_ROUTE;
      return T_NAV_GROUP_vGood();
    default: return;
  }
}

static void s_listKeys(const MSG_KEY_CHANGE* m)
{
  NAV_GROUP_STATE& g = G();
  switch (m->cursor) {
    case CURSOR_NORTH: return s_listUp();
    case CURSOR_SOUTH: return s_listDown(true);
    case CURSOR_WEST:
      // The mode tests stand before s_goUp on purpose: it changes the directory as soon as it is
      // called, and the short circuit keeps it from running in these modes.
      if (g.eMode == MODE_SEARCH || g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE || !s_goUp()) return T_NAV_GROUP_vBad();
      T_NAV_GROUP_vComputeChartScale();
      return T_NAV_GROUP_vGood();
    case CURSOR_EAST: return s_listRight();
    default: return T_NAV_GROUP_vBad();
  }
}

// ---- Keys of any state ----
static void s_exit(void)
{
  // EXIT works in two stages: from the list it only moves to the action bar, and from there it
  // ends the mode or closes the window.
  NAV_GROUP_STATE& g = G();
  if (g.eInputState == STATE_ITEM_LIST) {
    g.u16HighlightIndex = NAV_LINK_NONE;
    g.eInputState = STATE_OPTIONS_MENU;
    if (g.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE && T_NAV_GROUP_pRoute(g.u16CurrentEditGroupID))
      T_NAV_GROUP_vRouteEditTexts();
    return T_NAV_GROUP_vGood();
  }
  switch (g.eMode) {
    case MODE_BROWSE: T_NAV_GROUP_vCloseWindow(TRUE); return T_NAV_GROUP_vGood();
    case MODE_SEARCH: return T_NAV_GROUP_vExitSearch();
    case MODE_EDIT_GROUP:
    case MODE_EDIT_ROUTE:
    case MODE_REORDER_WAYPOINT_IN_ROUTE:
      // The action is stored before the box opens, because T_NAV_GROUP_vNavConfYes runs whatever
      // is stored here. Until the user confirms, the edit stays open and unchanged.
      g.pfnNavConfYes = T_NAV_GROUP_vDiscardChangesConfirm;
      T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_GROUP_pText(s_txtExitDiscard), nullptr, T_NAV_GROUP_vNavConfYes, TRUE, 0);
      return T_NAV_GROUP_vGood();
    // Multi-select, paste and the waypoint settings end without a question.
    default: s_backToBrowse(); return;
  }
}

static void s_zoom(int step)
{
  S32 n = 0;
  if (!H_DATABASE_bFetchS32(FCC("INCN"), &n, nullptr, nullptr)) return T_NAV_GROUP_vBad();
  // The limits are tested on the value before the step, so the keys reach 8 to 25: 9 may still go
  // to 8 and 24 to 25, but 8 and 25 refuse to go further. A value that cannot be read is not
  // written either.
  if ((step < 0 && n < 9) || (step > 0 && n > 24)) return T_NAV_GROUP_vBad();
  H_DATABASE_bUpdateValueS32(FCC("INCN"), n + step, P_NORMAL);
  T_NAV_GROUP_vGood();
}

static void s_mark(void)
{
  NAV_GROUP_STATE& g = G();
  log_me("ngd [%d] %s \n", __LINE__, __func__);
  // Search is left first, so that the directory entered again below is a real group or route and
  // not the result list.
  if (g.eMode == MODE_SEARCH) T_NAV_GROUP_vExitSearch();
  BOOLEAN cursor = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor, nullptr, nullptr) && cursor)
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
  T_NAV_vHandleMark();
  g.eInputState = STATE_ITEM_LIST;
  // The new waypoint's word is read after T_NAV_vHandleMark has run, and is passed on as the child
  // to highlight in the list.
  s_reenter(g.u16NewMarkedWpUid);
}

static bool s_goto(const MSG_KEY_CHANGE* m)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  // GOTO acts directly only on a waypoint highlighted in the list while browsing or searching; the
  // window closes behind it. On the action bar the key is passed on, but the bar takes cursor keys
  // only and refuses it.
  if ((g.eMode == MODE_BROWSE || g.eMode == MODE_SEARCH) && g.eInputState == STATE_ITEM_LIST &&
      T_NAV_GROUP_eKind(w) == NG_WAYPOINT) {
    T_NAV_vGoToWaypoint(w);
    T_NAV_GROUP_vCloseWindow(TRUE);
    T_NAV_GROUP_vGood();
    return true;
  }
  if (g.eInputState == STATE_OPTIONS_MENU) return T_NAV_GROUP_bLowSelectionBarHandleKeys(m->key, &m->cursor) != FALSE;
  T_NAV_GROUP_vBad();
  return true;
}

BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  NAV_GROUP_STATE& g = G();
  // Any key dismisses an active alarm pop-up, even in the sleep state, and is then processed
  // further as usual. This stands before the null test of pMsg and does not use the message.
  if (g.pPopupAlarmWindow && g.pPopupAlarmWindow->parent.bActive && g.pPopupAlarmWindow->pExitHandleFunc)
    g.pPopupAlarmWindow->pExitHandleFunc();
  if (g.eInputState == STATE_SLEEP || !pMsg) return FALSE;
  // An open pop-up takes every key, EXIT, MARK and GOTO included; the screen behind it gets none
  // until the pop-up closes.
  if (g.pPopupWindow && g.pPopupWindow->bActive && g.pPopupWindow->pKeyHandleFunc) {
    const BOOLEAN r = g.pPopupWindow->pKeyHandleFunc(g.pPopupWindow, pMsg);
    if (!r) return FALSE;
    T_NAV_GROUP_vRedraw();
    return r;
  }
  switch (pMsg->key) {
    case KEY_BIT_EXIT: s_exit(); break;
    case KEY_BIT_ZOOM_IN: s_zoom(-1); break;
    case KEY_BIT_ZOOM_OUT: s_zoom(+1); break;
    case KEY_BIT_MARK: s_mark(); break;
    case KEY_BIT_GOTO: s_goto(pMsg); break;
    default:
      // The action bar refuses keys other than the cursor itself, so it is tested first; the sort
      // bar and the list handlers expect a cursor position and get nothing else.
      if (g.eInputState == STATE_OPTIONS_MENU) {
        T_NAV_GROUP_bLowSelectionBarHandleKeys(pMsg->key, &pMsg->cursor);
      } else if (pMsg->key != KEY_BIT_CURSOR) {
        T_NAV_GROUP_vBad();
      } else if (g.eInputState == STATE_SORTBY_MENU) {
        s_sortBarKeys(pMsg->cursor);
      } else if (g.eInputState == STATE_ITEM_LIST) {
        s_listKeys(pMsg);
      } else {
        return FALSE;
      }
  }
  T_NAV_GROUP_vRedraw();
  return TRUE;
}

// Sets the mode and empties the selection and both counters, but leaves pfnMultiSelectDone as it
// is, so a caller that presses Right on the action bar runs the function stored there before.
void T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MGR_MULTI_SELECT_MODE eMode)
{
  NAV_GROUP_STATE& g = G();
  g.eMode = MODE_MULTI_SELECT;
  g.eMultiSelectMode = eMode;
  g.nWaypointsSelected = g.nTrailixsSelected = 0;
  g.u16SelectedCount = 0;
}

// Enters an edit mode on the given item with an empty undo list; the directory, the list and the
// bar texts are left to the caller.
void T_NAV_GROUP_vStartEditForTest(GROUP_MGR_MODE eMode, U16 u16Item)
{
  NAV_GROUP_STATE& g = G();
  g.eMode = eMode;
  g.u16CurrentEditGroupID = u16Item;
  g.u32GroupEditUndoListCount = 0;
}
