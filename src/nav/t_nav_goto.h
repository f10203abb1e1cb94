// The GoTo key and the GoTo actions: the menu that fits what lies under the cursor (the common
// "Go To" menu, the route GoTo menus, the Trailix menu, follow the contour), and the GoTo to
// the cursor position, to the cursor waypoint and to a point picked from the navigation data.
// The key runs in the navigation task, the menu actions in the menu task.
#pragma once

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
// A point picked from the navigation data: two 32-bit words in memory, word 0 bits 0-15
// the index, bits 26-27 2 = from the route's start, bits 28-29 1 = to the Trailix's start;
// word 1 bits 0-3 the type.
typedef struct {
  U32 nIndex : 16;
  U32 nReserved : 10;
  U32 nRouteStartEnd : 2;
  U32 nTrailixStartEnd : 2;
  U32 nUnused : 2;
  U32 nType : 4;
  U32 nUnused2 : 28;
} ST_POINT_TYPE_INDEX;
enum { TWR_POINT_TYPE_WPT = 0, TWR_POINT_TYPE_TRAILIX = 1, TWR_POINT_TYPE_ROUTE = 2 };
void T_NAV_vGoToPoint(const ST_POINT_TYPE_INDEX* pPoint);
// 0 go to the point, 1 the autopilot to the waypoint (no reach test), 2 the circle pattern there.
void T_NAV_vGoToSelectedAction(U32 u32Action, const ST_POINT_TYPE_INDEX* pPoint);
void T_NAV_vClearGoToMenu(void);
// Whether the GoTo floating menu is open; the mark key's "on a marked waypoint" flag.
BOOLEAN T_NAV_GOTO_bMenuOpen(void);
void T_NAV_GOTO_vSetOnMarkedWaypoint(BOOLEAN bOn);
// The "Route" entry of slot n (0 to 4) of the "GoTo Menu" (one text table per slot).
DB_TEXT_TABLE T_NAV_GOTO_pRouteText(U32 u32Slot);
// Tests: every static back to its start value.
void T_NAV_GOTO_vResetForTest(void);
