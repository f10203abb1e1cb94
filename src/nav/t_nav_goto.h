// The GoTo key and the GoTo actions: the menu that fits what lies under the cursor (the common
// "Go To" menu, the route GoTo menus, the Trailix menu, follow the contour), and the GoTo to
// the cursor position, to the cursor waypoint and to a point picked from the navigation data.
// The key runs in the navigation task, the menu actions in the menu task.
#pragma once

#include "t_nav_twr_list.h"  // the point-list entry

#include "l_types.h"
#include "u_menu.h"

void T_NAV_vHandleGoTo(void);
// The floating menu "Go To": follow the contour when bFTC, "GoTo Position" when bActiveCursor.
void T_NAV_vHandleGoTo_Common(BOOLEAN bFTC, BOOLEAN bActiveCursor);
void T_NAV_vHandleGoTo_NavData(void);
void T_NAV_vHandleGoTo_GoToCursorPosition(void);
// To the waypoint, or (0xFFFF) to the cursor position through a temporary waypoint.
void T_NAV_vHandleGoTo_Waypoint(U32 u32Waypoint);
void T_NAV_vGoToWaypointInMenu(void);
// A point picked from the navigation data (ST_POINT_TYPE_INDEX of the store's point list).
void T_NAV_vGoToPoint(const ST_POINT_TYPE_INDEX* pPoint);
// 0 go to the point, 1 the autopilot to the waypoint (no reach test), 2 the circle pattern there.
void T_NAV_vGoToSelectedAction(U32 u32Action, const ST_POINT_TYPE_INDEX* pPoint);
void T_NAV_vClearGoToMenu(void);
// Whether the GoTo floating menu is open; the mark key's "on a marked waypoint" flag.
BOOLEAN T_NAV_GOTO_bMenuOpen(void);
void T_NAV_GOTO_vSetOnMarkedWaypoint(BOOLEAN bOn);
// The "Route" entry of slot n (0 to 4) of the "GoTo Menu" (one text table per slot).
DB_TEXT_TABLE T_NAV_GOTO_pRouteText(U32 u32Slot);
// The same slot's entry when its route is the travelled one (only the point choices).
DB_TEXT_TABLE T_NAV_GOTO_pTravelledRouteText(U32 u32Slot);
// Tests: every static back to its start value.
void T_NAV_GOTO_vResetForTest(void);
