// The chart panes' quick menus that follow the navigation data: one "Route" menu per stored
// route through the cursor waypoint (slots 0 to 4, ids 'IRT0' to 'IRT4'), the last saved route,
// "Reverse" of the travelled route, the last created waypoint and "Cursor To"; their actions; and
// the arrival and off-course alarm sliders of the "Alarms" tab.
// The registrations run in the navigation task, the actions in the menu task. Every register
// call is idempotent (a flag per menu), every unregister call clears its flag.
#pragma once

#include "l_types.h"
#include "t_nav_twr_list.h"  // ST_POINT_TYPE_INDEX
#include "u_menu.h"
#include "u_view.h"

enum { NAV_ROUTE_SLOTS = 5 };

// Routes through the cursor waypoint: slot s shows route u32Route in one pane ('IRT' + s).
// A slot above 4 is ignored.
void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, U32 u32Route);
// One slot, or every slot for a negative one; only where registered.
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot);
void T_NAV_vDeleteCursoredRoute(U32 u32Slot);
// After navigation along stored route s32Route ended: its slot offers travel again.
void T_NAV_vReregisterEndedRoute(S32 s32Route);
// The slot menus of the cursor waypoint rebuilt (the travelled variant follows 'CCRT').
void T_NAV_vRefreshRoutesUnderCursor(void);

// Slot actions (each reads the route from 'IRT' + slot).
void T_NAV_vTravelForwardRoute0(void);
void T_NAV_vTravelForwardRoute1(void);
void T_NAV_vTravelForwardRoute2(void);
void T_NAV_vTravelForwardRoute3(void);
void T_NAV_vTravelForwardRoute4(void);
void T_NAV_vTravelReverseRoute0(void);
void T_NAV_vTravelReverseRoute1(void);
void T_NAV_vTravelReverseRoute2(void);
void T_NAV_vTravelReverseRoute3(void);
void T_NAV_vTravelReverseRoute4(void);
void T_NAV_vForwardFromPoint0(void);
void T_NAV_vForwardFromPoint1(void);
void T_NAV_vForwardFromPoint2(void);
void T_NAV_vForwardFromPoint3(void);
void T_NAV_vForwardFromPoint4(void);
void T_NAV_vReverseFromPoint0(void);
void T_NAV_vReverseFromPoint1(void);
void T_NAV_vReverseFromPoint2(void);
void T_NAV_vReverseFromPoint3(void);
void T_NAV_vReverseFromPoint4(void);
void T_NAV_vEditCursoredRoute0(void);
void T_NAV_vEditCursoredRoute1(void);
void T_NAV_vEditCursoredRoute2(void);
void T_NAV_vEditCursoredRoute3(void);
void T_NAV_vEditCursoredRoute4(void);
void T_NAV_vDeleteCursoredRoute0(void);
void T_NAV_vDeleteCursoredRoute1(void);
void T_NAV_vDeleteCursoredRoute2(void);
void T_NAV_vDeleteCursoredRoute3(void);
void T_NAV_vDeleteCursoredRoute4(void);
// The "GoTo Menu" route lists of slot s: "Forward from Point", "Reverse from Point", "Travel
// Forward", "Travel Reverse" (the travelling variant the first two).
const MENU_FUNCTION* T_NAV_HOTMENU_pGoToRouteActions(U32 u32Slot);

// The last saved route 'CLRT'.
void T_NAV_vRegister_Last_Saved_Route_Menu(void);
void T_NAV_vUnregister_Last_Saved_Route_Menu(void);
void T_NAV_vTravelForward(void);
void T_NAV_vTravelReverse(void);
void T_NAV_vEditLastSavedRoute(void);
void T_NAV_vDeleteLastSavedRoute(void);
// "Reverse" of the travelled route 'CCRT'.
void T_NAV_vRegister_Current_Traveling_Route_Menu(void);
void T_NAV_vUnregister_Current_Traveling_Route_Menu(void);
// Ends navigation at once when pRoute is the current route (same points and name).
void T_NAV_vDeleteRouteMenuInSwiftelMenu(const ROUTE* pRoute);

// The last created waypoint 'CLWC': "Edit", "Delete", "Go To", ["Anchorix"], ["Circle"],
// "Target", "Grid".
void T_NAV_vRegister_Last_Waypoint_Menu(void);
void T_NAV_vUnregister_Last_Waypoint_Menu(void);
BOOLEAN T_NAV_bLastWaypointMenuCreated(void);
void T_NAV_vEditLastWaypoint(void);
void T_NAV_vDeleteLastWaypoint(void);
void T_NAV_vEditCursorWaypoint(void);
void T_NAV_vDeleteCursorWaypoint(void);
// Deletes a waypoint unless the current route, a stored route or the anchorix uses it.
void T_NAV_vDeleteSelectedWaypoint(U32 u32Waypoint);

// "Cursor To" ("Cursor To Waypoint" without the autopilot) in every plan chart pane.
void T_NAV_vUpdateCursorToWaypointMenuRegistration(void);
void T_NAV_vUnregister_CursorTo_Waypoint_Menu(void);
BOOLEAN T_NAV_bCursorToWaypointMenuCreated(void);
void T_NAV_vSelectWaypointToCursorTo(void);
void T_NAV_vSelectTWRPointToCursorTo(void);
void T_NAV_vCursorToWaypoint(U32 u32Waypoint);
// "Cursor To" from another view: a view change switches the cursor off, so the cursor goes onto
// the waypoint once the view changed to the chart (dropped when it changed to another view).
void T_NAV_vCursorToWaypointOnChart(U32 u32Waypoint);
void T_NAV_vViewChangedForCursorTo(LAYER_ID eView);
void T_NAV_vCursorToTWRPoint(const ST_POINT_TYPE_INDEX* pPoint);

// The two alarm sliders of the "Alarms" tab, registered or removed.
void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove);

// Tests: every flag and name back to its start.
void T_NAV_HOTMENU_vResetForTest(void);
