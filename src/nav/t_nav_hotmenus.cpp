// Route and waypoint hot menus (see the header).
#include "t_nav_hotmenus.h"

#include <initializer_list>

#include "l_mutex.h"
#include "l_sema.h"
#include "t_info_nbr.h"
#include "t_info_readout_nbr.h"
#include "t_nav_alarm.h"
#include "t_nav_cursor.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_group.h"
#include "t_nav_group_bulk.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_items.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_route_nbr.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "u_menu_draw.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "u_menu.h"

// Registers and removes the hot menus for routes and waypoints, carries out their actions and
// moves the cursor to a chosen point. Menu functions take no arguments, so the route or waypoint
// they act on is read from the database when they run. The created flags record which menus are up
// and have to change together with the register and unregister calls. The slot menus for routes
// under the cursor depend on the cursor waypoint ICWP and the travelled route CCRT, so they are
// removed and built again when routes change. NONE marks a missing waypoint.
static const U32 NONE = 0xFFFF;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtRoute, "Route");
T27(s_txtRoute0, "Route");
T27(s_txtRoute1, "Route");
T27(s_txtRoute2, "Route");
T27(s_txtRoute3, "Route");
T27(s_txtRoute4, "Route");
T27(s_txtTravelForward, "Travel Forward");
T27(s_txtTravelReverse, "Travel Reverse");
T27(s_txtEdit, "Edit");
static const ARRAY_OF_STRING_PTRS& s_txtDelete = T_NAV_TEXT_Delete;
static const ARRAY_OF_STRING_PTRS& s_txtReverse = T_NAV_TEXT_Reverse;
static const ARRAY_OF_STRING_PTRS& s_txtWaypoint = T_NAV_TEXT_Waypoint;
static const ARRAY_OF_STRING_PTRS& s_txtGoTo = GoTo_;
static const ARRAY_OF_STRING_PTRS& s_txtAnchorix = T_NAV_TEXT_Anchorix;
static const ARRAY_OF_STRING_PTRS& s_txtCircle = T_NAV_TEXT_Circle;
T27(s_txtTarget, "Target");
T27(s_txtGrid, "Grid");
T27(s_txtCursorTo, "Cursor To");
T27(s_txtCursorToWaypoint, "Cursor To Waypoint");
T27(s_txtInUse, "Waypoint cannot be deleted because it is used in a route");
T27(s_txtNoWaypoints, "No Saved Waypoints Available");
static const ARRAY_OF_STRING_PTRS& s_txtOffCourse = T_NAV_TEXT_OffCourseAlarm;
static const ARRAY_OF_STRING_PTRS& s_txtArrival = T_NAV_TEXT_ArrivalAlarm;
T27(s_txtOff, "Off");

// Each slot has a table of its own, though the words are alike; the same table names the menu when
// it is registered and when it is removed.
static const DB_TEXT_TABLE s_aDisplayedRoutes[NAV_ROUTE_SLOTS] = {s_txtRoute0, s_txtRoute1, s_txtRoute2, s_txtRoute3,
                                                                  s_txtRoute4};
static BOOLEAN s_aDisplayRoutesMenu[NAV_ROUTE_SLOTS];
static BOOLEAN s_bLastRouteMenuCreated, s_bCurrentActiveRouteMenuCreated, s_bLastWaypointMenuCreated,
    s_bCursorToWaypointMenuCreated;
// The name in use when the menu was registered. IPNE may change afterwards, so the name cannot be
// worked out again at removal.
static DB_TEXT_TABLE s_pCursorToWaypointMenuName;

void T_NAV_HOTMENU_vResetForTest(void)
{
  // Clears the flags only; menus already registered and the database items stay.
  for (BOOLEAN& b : s_aDisplayRoutesMenu) b = FALSE;
  s_bLastRouteMenuCreated = s_bCurrentActiveRouteMenuCreated = s_bLastWaypointMenuCreated = FALSE;
  s_bCursorToWaypointMenuCreated = FALSE;
  s_pCursorToWaypointMenuName = nullptr;
}

// Makes no range check: callers pass a slot below NAV_ROUTE_SLOTS.
static const char* s_slotKey(U32 u32Slot)
{
  static const char* const keys[NAV_ROUTE_SLOTS] = {"IRT0", "IRT1", "IRT2", "IRT3", "IRT4"};
  return keys[u32Slot];
}
static S32 s_slotRoute(U32 u32Slot) { return T_NAV_ITEM_s32(s_slotKey(u32Slot), -1); }

// The pane of the cursor: the full window of the plain chart views, else the active side.
static void s_cursorPane(LAYER_ID* pView, SPLIT_WINDOW_TYPE* pSplit)
{
  *pView = (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW);
  const bool full = *pView == CHART_VIEW_PRIORITY || *pView == CHART_ICE_VIEW_PRIORITY;
  *pSplit = full ? SPLIT_FULL_WINDOW : (SPLIT_WINDOW_TYPE)T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW);
}

// ---- slot actions ----

#define SLOT_ACTIONS(n)                                                                                  \
  void T_NAV_vTravelForwardRoute##n(void) { T_NAV_vTravelSavedRoute((U32)s_slotRoute(n), 0, FALSE); } \
  void T_NAV_vTravelReverseRoute##n(void) { T_NAV_vTravelSavedRoute((U32)s_slotRoute(n), 0, TRUE); }  \
  void T_NAV_vForwardFromPoint##n(void) { T_NAV_vTravelCursoredRouteFromPoint(n, FALSE); }            \
  void T_NAV_vReverseFromPoint##n(void) { T_NAV_vTravelCursoredRouteFromPoint(n, TRUE); }             \
  void T_NAV_vEditCursoredRoute##n(void) { T_NAV_ITEM_vClick(T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup((U16)s_slotRoute(n)) != FALSE); } \
  void T_NAV_vDeleteCursoredRoute##n(void) { T_NAV_vDeleteCursoredRoute(n); }
// Each slot needs its own six functions, because a menu function takes no slot number. Travel and
// edit look the route up when the entry is chosen, not when the menu is registered.
SLOT_ACTIONS(0)
SLOT_ACTIONS(1)
SLOT_ACTIONS(2)
SLOT_ACTIONS(3)
SLOT_ACTIONS(4)
#undef SLOT_ACTIONS

#define SLOT_LIST(n) \
  {T_NAV_vTravelForwardRoute##n, T_NAV_vTravelReverseRoute##n, T_NAV_vEditCursoredRoute##n, T_NAV_vDeleteCursoredRoute##n}
static const MENU_FUNCTION s_aSlotActions[NAV_ROUTE_SLOTS][4] = {SLOT_LIST(0), SLOT_LIST(1), SLOT_LIST(2), SLOT_LIST(3),
                                                                SLOT_LIST(4)};
#undef SLOT_LIST
#define GOTO_LIST(n) \
  {T_NAV_vForwardFromPoint##n, T_NAV_vReverseFromPoint##n, T_NAV_vTravelForwardRoute##n, T_NAV_vTravelReverseRoute##n}
static const MENU_FUNCTION s_aGoToActions[NAV_ROUTE_SLOTS][4] = {GOTO_LIST(0), GOTO_LIST(1), GOTO_LIST(2), GOTO_LIST(3),
                                                                GOTO_LIST(4)};
#undef GOTO_LIST

const MENU_FUNCTION* T_NAV_HOTMENU_pGoToRouteActions(U32 u32Slot)
{
  // A slot out of range gets the actions of slot 0 rather than null.
  return s_aGoToActions[u32Slot < NAV_ROUTE_SLOTS ? u32Slot : 0];
}

// ---- routes under the cursor ----

void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, U32 u32Route)
{
  if (u32Slot >= NAV_ROUTE_SLOTS) return;
  // Stored before the early return, so a menu that is already up acts on the new route.
  T_NAV_ITEM_vU32(s_slotKey(u32Slot), u32Route);
  const S32 travelled = T_NAV_ITEM_s32("CCRT", -1);
  if (s_aDisplayRoutesMenu[u32Slot]) return;
  static const DB_TEXT_TABLE four[4] = {s_txtTravelForward, s_txtTravelReverse, s_txtEdit, s_txtDelete};
  static const BOOLEAN fourConfirm[4] = {FALSE, FALSE, FALSE, TRUE};
  const bool onRoute = travelled >= 0 && (U32)travelled == u32Route;
  // On the travelled route the list starts at Edit: an offset of 2 and a count of 2. Texts,
  // actions and confirm flags shift by the same amount, which keeps the confirmation on Delete.
  const U32 first = onRoute ? 2 : 0;
  U_MENU_bRegisterHotActionListMenu(s_aDisplayedRoutes[u32Slot], &route_icon_menu,
                                    (MENU_PRIORITY)(MENU_CURSORED_ROUTE_0 + u32Slot), four + first,
                                    s_aSlotActions[u32Slot] + first, 4 - first, M_BASIC, eView, eSplit,
                                    T_NAV_ITEM_id(s_slotKey(u32Slot)), fourConfirm + first);
  s_aDisplayRoutesMenu[u32Slot] = TRUE;
}

void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot)
{
  for (U32 s = 0; s < NAV_ROUTE_SLOTS; s++) {
    // A negative s32Slot means every slot. A slot without a menu is passed over, so its route item
    // keeps its value.
    if ((s32Slot >= 0 && (U32)s32Slot != s) || !s_aDisplayRoutesMenu[s]) continue;
    T_NAV_ITEM_vS32(s_slotKey(s), -1);
    U_MENU_bUnregisterHotMenuItem(s_aDisplayedRoutes[s], eView, eSplit);
    s_aDisplayRoutesMenu[s] = FALSE;
  }
}

// Every slot menu of the cursor waypoint's pane removed, then one per route through it.
static void s_rebuildSlots(LAYER_ID v, SPLIT_WINDOW_TYPE p, U32 u32Waypoint)
{
  // Removal comes first because registering skips the menu call for a slot whose flag is set,
  // which would leave an old list in place.
  T_NAV_vUnregister_Routes_Under_Cursor_Menu(v, p, -1);
  if (u32Waypoint == NONE) return;
  S32 routes[NAV_ROUTE_SLOTS] = {-1, -1, -1, -1, -1};
  if (T_NAV_vGetRoutesUsingWaypoint(u32Waypoint, routes) <= 0) return;
  for (U32 s = 0; s < NAV_ROUTE_SLOTS; s++)
    if (routes[s] >= 0) T_NAV_vRegister_Routes_Under_Cursor_Menu(v, p, s, (U32)routes[s]);
}

void T_NAV_vRefreshRoutesUnderCursor(void)
{
  LAYER_ID v;
  SPLIT_WINDOW_TYPE p;
  s_cursorPane(&v, &p);
  s_rebuildSlots(v, p, T_NAV_ITEM_u32("ICWP", NONE));
}

void T_NAV_vDeleteCursoredRoute(U32 u32Slot)
{
  if (u32Slot >= NAV_ROUTE_SLOTS) return;
  // Waypoint and route are read before the menus go, because removing a slot's menu sets its route
  // item to -1. The menus are rebuilt afterwards even when the deletion fails.
  const U32 waypoint = T_NAV_ITEM_u32("ICWP", NONE);
  const S32 route = s_slotRoute(u32Slot);
  LAYER_ID v;
  SPLIT_WINDOW_TYPE p;
  s_cursorPane(&v, &p);
  T_NAV_vUnregister_Routes_Under_Cursor_Menu(v, p, -1);
  const bool deleted = route >= 0 && T_NAV_bDeleteRoute((U16)route, FALSE);
  s_rebuildSlots(v, p, waypoint);
  T_NAV_ITEM_vClick(deleted);
}

void T_NAV_vReregisterEndedRoute(S32 s32Route)
{
  if (s32Route < 0) return;
  LAYER_ID v;
  SPLIT_WINDOW_TYPE p;
  s_cursorPane(&v, &p);
  const U32 waypoint = T_NAV_ITEM_u32("ICWP", NONE);
  for (U32 s = 0; s < NAV_ROUTE_SLOTS; s++) {
    if (!s_aDisplayRoutesMenu[s] || s_slotRoute(s) != s32Route) continue;
    // The list is chosen at registration by CCRT, so the menu has to be removed and registered
    // again to bring back the two travel entries. CCRT must no longer name the route by then.
    T_NAV_vUnregister_Routes_Under_Cursor_Menu(v, p, (S32)s);
    if (waypoint != NONE) T_NAV_vRegister_Routes_Under_Cursor_Menu(v, p, s, (U32)s32Route);
  }
}

// ---- the last saved route and the travelled one ----

static void s_registerListInNavViews(DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                                     const DB_TEXT_TABLE* pTexts, const MENU_FUNCTION* pActions, U32 u32Count,
                                     const char* pKey, const BOOLEAN* pConfirm)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews)
    U_MENU_bRegisterHotActionListMenu(pText, pIcon, priority, pTexts, pActions, u32Count, M_BASIC, v.eView, v.eSplit,
                                      T_NAV_ITEM_id(pKey), pConfirm);
}

static S32 s_lastRoute(void) { return T_NAV_ITEM_s32("CLRT", -1); }

void T_NAV_vTravelForward(void) { T_NAV_vTravelSavedRoute((U32)s_lastRoute(), 0, FALSE); }
void T_NAV_vTravelReverse(void) { T_NAV_vTravelSavedRoute((U32)s_lastRoute(), 0, TRUE); }
void T_NAV_vEditLastSavedRoute(void)
{
  T_NAV_ITEM_vClick(T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup((U16)s_lastRoute()) != FALSE);
}
void T_NAV_vDeleteLastSavedRoute(void)
{
  const S32 route = s_lastRoute();
  // The sign is tested before the cast: -1 cut to U16 would read as route 65535.
  T_NAV_ITEM_vClick(route >= 0 && T_NAV_bDeleteRoute((U16)route, FALSE));
}

void T_NAV_vRegister_Last_Saved_Route_Menu(void)
{
  if (!s_bLastRouteMenuCreated) {
    static const DB_TEXT_TABLE texts[4] = {s_txtTravelForward, s_txtTravelReverse, s_txtEdit, s_txtDelete};
    static const MENU_FUNCTION actions[4] = {T_NAV_vTravelForward, T_NAV_vTravelReverse, T_NAV_vEditLastSavedRoute,
                                             T_NAV_vDeleteLastSavedRoute};
    static const BOOLEAN confirm[4] = {FALSE, FALSE, FALSE, TRUE};
    s_registerListInNavViews(s_txtRoute, &route_icon_menu, MENU_LAST_SAVED_ROUTE, texts, actions, 4, "CLRT", confirm);
    s_bLastRouteMenuCreated = TRUE;
  }
  // Runs even when the menu already exists, so the slots pick up a route newly saved through the
  // cursor waypoint.
  T_NAV_vRefreshRoutesUnderCursor();
}

void T_NAV_vUnregister_Last_Saved_Route_Menu(void)
{
  T_NAV_VIEWS_vUnregisterHot(s_txtRoute);
  const S32 last = s_lastRoute();
  bool shown = false;
  // Empty slots and a missing last route both read -1; without the last >= 0 test they would match
  // and count as shown.
  for (U32 s = 0; s < NAV_ROUTE_SLOTS; s++) shown = shown || (last >= 0 && s_slotRoute(s) == last);
  if (T_NAV_ITEM_u32("ICWP", NONE) != NONE && shown) T_NAV_vRefreshRoutesUnderCursor();
  s_bLastRouteMenuCreated = FALSE;
}

void T_NAV_vRegister_Current_Traveling_Route_Menu(void)
{
  if (T_NAV_ITEM_s32("CCRT", -1) < 0) return;
  if (!s_bCurrentActiveRouteMenuCreated) {
    T_NAV_VIEWS_vRegisterHotAction(s_txtReverse, &route_icon_menu, MENU_CURRENT_ACTIVE_ROUTE, T_NAV_vReverseRoute, FALSE);
    s_bCurrentActiveRouteMenuCreated = TRUE;
  }
  // Rebuilds the slots so that the travelled route's menu keeps only Edit and Delete.
  T_NAV_vRefreshRoutesUnderCursor();
}

void T_NAV_vUnregister_Current_Traveling_Route_Menu(void)
{
  T_NAV_VIEWS_vUnregisterHot(s_txtReverse);
  s_bCurrentActiveRouteMenuCreated = FALSE;
}

void T_NAV_vDeleteRouteMenuInSwiftelMenu(const ROUTE* pRoute)
{
  if (!pRoute) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const bool same = T_NAV_bCompareRoutes1(&g_NAV_CurrentRoute, pRoute) != FALSE;  // the current route starts at the boat
  L_MUTEX_Unlock(RES_NAV_DATA);
  // Called after the unlock; the mutex covers just the comparison.
  if (same) T_NAV_vEndNavigationNow();
}

// ---- waypoints ----

static bool s_waypointInUse(U32 u32Waypoint)
{
  // Reads g_NAV_CurrentRoute, so the caller has to hold RES_NAV_DATA. The waypoint of an active
  // Anchorix counts as in use too, even when no route contains it.
  if (T_NAV_bWaypointUsedInRoute((U16)u32Waypoint, &g_NAV_CurrentRoute)) return true;
  if (T_NAV_bWaypointUsedInSavedRoute(u32Waypoint)) return true;
  return T_CORVIO_bIsAnchorixActive() && T_CORVIO_u16GetAnchorixIndex() == u32Waypoint;
}

void T_NAV_vDeleteSelectedWaypoint(U32 u32Waypoint)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (u32Waypoint == NONE || s_waypointInUse(u32Waypoint)) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    // Only a waypoint in use gets the message; a missing one just gets the FALSE click.
    if (u32Waypoint != NONE) T_NAV_vSetNavUIError(s_txtInUse);
    T_NAV_ITEM_vClick(false);
    return;
  }
  // Copied out before the deletion, because U_CORVIO_vDeleteWaypoint needs the record's contents
  // afterwards. That call is made after the unlock and only if the deletion succeeded.
  WAYPOINT record = *T_NAV_pGetWaypoint(u32Waypoint);
  T_NAV_GROUP_vDeleteAllInstancesFromGroup((U16)T_NAV_GROUP_DATA_nGetRootGroup(), (U16)u32Waypoint);
  const BOOLEAN deleted = T_NAV_bDeleteWaypoint(u32Waypoint, FALSE);
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (deleted) U_CORVIO_vDeleteWaypoint(&record);
  T_NAV_ITEM_vClick(deleted != FALSE);
}

static void s_editWaypoint(U32 u32Waypoint)
{
  // The range test stops a larger value from being cut to a valid index: 0x10005 would become 5. A
  // refused setup gives no click here.
  if (u32Waypoint <= 0xFFFF && T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup((U16)u32Waypoint)) T_NAV_ITEM_vClick(true);
}

void T_NAV_vEditLastWaypoint(void) { s_editWaypoint(T_NAV_ITEM_u32("CLWC", NONE)); }
void T_NAV_vDeleteLastWaypoint(void) { T_NAV_vDeleteSelectedWaypoint(T_NAV_ITEM_u32("CLWC", NONE)); }
void T_NAV_vEditCursorWaypoint(void) { s_editWaypoint(T_NAV_ITEM_u32("ICWP", NONE)); }
void T_NAV_vDeleteCursorWaypoint(void) { T_NAV_vDeleteSelectedWaypoint(T_NAV_ITEM_u32("ICWP", NONE)); }

// The lists of the last waypoint: with or without "Anchorix" and "Circle", kept for the menu task.
struct WaypointList {
  // texts[i] goes with actions[i], and only the first count entries are filled.
  DB_TEXT_TABLE texts[7];
  MENU_FUNCTION actions[7];
  U32 count;
};
#define HEAD s_txtEdit, s_txtDelete, s_txtGoTo
#define HEAD_FN T_NAV_vEditLastWaypoint, T_NAV_vDeleteLastWaypoint, T_NAV_vGoToLastWaypoint
// Indexed by 1 for Anchorix plus 2 for Circle, so the order of the four rows is fixed. Each row
// opens with Edit, Delete and Go To, which keeps Delete at the index that asks for confirmation.
static const WaypointList s_aLastWaypointLists[4] = {
    {{HEAD, s_txtTarget, s_txtGrid}, {HEAD_FN, T_NAV_vTargetLastWaypoint, T_NAV_vGridLastWaypoint}, 5},
    {{HEAD, s_txtAnchorix, s_txtTarget, s_txtGrid},
     {HEAD_FN, T_NAV_vAnchorixLastWaypoint, T_NAV_vTargetLastWaypoint, T_NAV_vGridLastWaypoint},
     6},
    {{HEAD, s_txtCircle, s_txtTarget, s_txtGrid},
     {HEAD_FN, T_NAV_vCircleLastWaypoint, T_NAV_vTargetLastWaypoint, T_NAV_vGridLastWaypoint},
     6},
    {{HEAD, s_txtAnchorix, s_txtCircle, s_txtTarget, s_txtGrid},
     {HEAD_FN, T_NAV_vAnchorixLastWaypoint, T_NAV_vCircleLastWaypoint, T_NAV_vTargetLastWaypoint,
      T_NAV_vGridLastWaypoint},
     7}};
#undef HEAD
#undef HEAD_FN

void T_NAV_vRegister_Last_Waypoint_Menu(void)
{
  U32 last = NONE;
  if (!H_DATABASE_bFetchU32(FCC("CLWC"), &last, nullptr, nullptr)) return;
  U32 form = 0;
  if (T_NAV_ITEM_bTrue("IPNE")) {
    const bool anchorix = T_NAV_u8GetWaypointIcon(last) != CORVIO_ANCHORIX_ICON;
    const bool circle = T_NAV_pSettings()->bCorvioVer3 != FALSE;
    // With IPNE set, an icon other than the Anchorix one and bCorvioVer3 set, the sum is 1 + 2 = 3
    // and the list has seven entries. With IPNE clear it stays 0, the five plain ones.
    form = (anchorix ? 1u : 0u) + (circle ? 2u : 0u);
  }
  const WaypointList& l = s_aLastWaypointLists[form];
  static const BOOLEAN confirm[7] = {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE};
  s_registerListInNavViews(s_txtWaypoint, nullptr, MENU_LAST_CREATED_WYPT, l.texts, l.actions, l.count, "CLWC", confirm);
  s_bLastWaypointMenuCreated = TRUE;
}

BOOLEAN T_NAV_bLastWaypointMenuCreated(void) { return s_bLastWaypointMenuCreated; }

void T_NAV_vUnregister_Last_Waypoint_Menu(void)
{
  T_NAV_VIEWS_vUnregisterHot(s_txtWaypoint);
  U_MENU_bUnregisterHotMenuItem(s_txtWaypoint, CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  s_bLastWaypointMenuCreated = FALSE;
}

// ---- "Cursor To" ----

static void s_cursorToEverywhere(DB_TEXT_TABLE pText, MENU_FUNCTION pfn)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aChartViews) {
    // A null pfn means remove. One walk serves both, so the menu leaves the same views it entered.
    if (pfn)
      U_MENU_bRegisterHotActionMenu(pText, &QZ_Ornax_Cursor_Wpt, MENU_CURSOR_WAYPOINT, pfn, FALSE, M_ADVANCED, v.eView,
                                    v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(pText, v.eView, v.eSplit);
  }
}

static bool s_cursorToNeeded(void)
{
  // Saved waypoints are enough by themselves. Without them the autopilot must have been connected
  // before and at least one Trailix be stored.
  if (T_NAV_bWaypointsExist()) return true;
  return U_NAV_CORVIO_bIsCorvioConnectedBefore() && T_NAV_TWR_u16GetTrailixCount() > 0;
}

void T_NAV_vUpdateCursorToWaypointMenuRegistration(void)
{
  const bool needed = s_cursorToNeeded();
  if (needed && !s_bCursorToWaypointMenuCreated) {
    // Name and action are chosen once, at creation. While the menu exists a change of IPNE has no
    // effect here; it takes an unregister and another update.
    const bool autopilot = T_NAV_ITEM_bTrue("IPNE");
    s_pCursorToWaypointMenuName = autopilot ? s_txtCursorTo : s_txtCursorToWaypoint;
    s_cursorToEverywhere(s_pCursorToWaypointMenuName,
                         autopilot ? T_NAV_vSelectTWRPointToCursorTo : T_NAV_vSelectWaypointToCursorTo);
    s_bCursorToWaypointMenuCreated = TRUE;
  } else if (!needed && s_bCursorToWaypointMenuCreated) {
    T_NAV_vUnregister_CursorTo_Waypoint_Menu();
  }
}

void T_NAV_vUnregister_CursorTo_Waypoint_Menu(void)
{
  // With no kept name there is nothing to remove, so the walk is skipped.
  if (s_pCursorToWaypointMenuName) s_cursorToEverywhere(s_pCursorToWaypointMenuName, nullptr);
  s_pCursorToWaypointMenuName = nullptr;
  s_bCursorToWaypointMenuCreated = FALSE;
}

BOOLEAN T_NAV_bCursorToWaypointMenuCreated(void) { return s_bCursorToWaypointMenuCreated; }

static void s_cursorToWaypointPicked(U32 u32Waypoint) { T_NAV_vCursorToWaypoint(u32Waypoint); }

void T_NAV_vSelectWaypointToCursorTo(void)
{
  // A FALSE from the setup is reported to the user as having no waypoints.
  if (T_NAV_EDIT_bSelectWaypointSetup(s_cursorToWaypointPicked, nullptr, Select_Waypoint_To_Move_Cursor_To, TRUE)) {
    T_NAV_ITEM_vClick(true);
    return;
  }
  T_NAV_vSetNavUIError(s_txtNoWaypoints);
  T_NAV_ITEM_vClick(false);
}

void T_NAV_vSelectTWRPointToCursorTo(void)
{
  T_NAV_EDIT_bSelectTWRPointSetup(T_NAV_vCursorToTWRPoint, nullptr, Select_Point_To_Move_Cursor_To, TRUE, FALSE, TRUE);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vCursorToWaypoint(U32 u32Waypoint)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* w = T_NAV_pGetWaypoint(u32Waypoint);
  const bool stored = w && w->u8Status != 0;
  // The position is copied under the mutex, and the cursor is moved after the unlock. A record
  // with status 0 is treated like a null one.
  const POINT at = stored ? w->pt : POINT{};
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (!stored) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_vMoveCursorToWaypoint(&at);
  T_NAV_vUpdateCursorWaypoint(u32Waypoint);
}

static U32 s_u32CursorToOnChart = NONE;  // the navigation task's own

void T_NAV_vCursorToWaypointOnChart(U32 u32Waypoint) { s_u32CursorToOnChart = u32Waypoint; }

void T_NAV_vViewChangedForCursorTo(LAYER_ID eView)
{
  const U32 w = s_u32CursorToOnChart;
  // Cleared before the view is checked, so any view change uses the request up: switching to a
  // view other than the two charts drops it instead of moving the cursor later.
  s_u32CursorToOnChart = NONE;
  if (w != NONE && (eView == CHART_VIEW_PRIORITY || eView == CHART_ICE_VIEW_PRIORITY)) T_NAV_vCursorToWaypoint(w);
}

void T_NAV_vCursorToTWRPoint(const ST_POINT_TYPE_INDEX* pPoint)
{
  if (pPoint && pPoint->nType == TWR_TYPE_WAYPOINT) {
    T_NAV_vCursorToWaypoint(pPoint->nIndex);
    return;
  }
  // Null reaches this test too, since the first one needs a point; anything but a waypoint or a
  // Trailix is refused.
  if (!pPoint || pPoint->nType != TWR_TYPE_TRAILIX) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  const TRAILIX* t = T_NAV_pGetTrailix(pPoint->nIndex);
  // A Trailix is a list of points, so the cursor goes to its first one, which exists only when
  // nCount is above 0.
  const bool stored = t && t->tHeader.nCount > 0;
  const POINT first = stored ? t->aTrackPoints[0] : POINT{};
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (!stored) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_vMoveCursorToWaypoint(&first);
  T_NAV_vUpdateCursorTrailix(pPoint->nIndex);
}

// ---- alarm sliders ----

void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove)
{
  if (bRemove) {
    U_MENU_bUnregisterMainMenuItem(s_txtOffCourse, Alarms);
    U_MENU_bUnregisterMainMenuItem(s_txtArrival, Alarms);
    return;
  }
  // Static, so the table outlives the call that hands it to both sliders.
  static const MENU_LIMITS limits[] = {
      {U_METRES, 0.0f, 1000.0f, 10.0f}, {U_FEET, 0.0f, 3000.0f, 25.0f}, {U_NONE, 0.0f, 1000.0f, 10.0f}};
  // SNAO and SNAA are also what the highway overlay reads for its corridor and arrival circle
  // while IPNO is clear; a distance of 0 leaves its figure out.
  U_MENU_bRegisterMainSliderMenu(s_txtOffCourse, Alarms, MENU_OFF_COURSE_ALARM, FCC("SNAO"), limits, s_txtOff,
                                 nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterMainSliderMenu(s_txtArrival, Alarms, MENU_ARRIVAL_ALARM, FCC("SNAA"), limits, s_txtOff, nullptr,
                                 nullptr, M_BASIC);
}
