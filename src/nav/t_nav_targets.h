// Target rings and the search grid on a waypoint (at most one waypoint each, never both: 'ITWP'
// and 'IGWP'), with the hot items that remove them; and the actions on one waypoint that the
// cursor and last-waypoint lists, the navigation data manager and the autopilot's menus call:
// GoTo (normal or by the autopilot), Anchorix, and the circle pattern around it. Menu actions
// run in the menu task, the others in the navigation task; only settings and mail are written.
#pragma once

#include "l_types.h"
#include "u_menu.h"

void T_NAV_vAddWaypointTarget(U16 u16Index);
void T_NAV_vTargetWaypoint(U32 nIndex);
void T_NAV_vTargetCursorWaypoint(void);
void T_NAV_vTargetLastWaypoint(void);
void T_NAV_vAddWaypointGrid(U32 nIndex);
void T_NAV_vGridWaypoint(U32 nIndex);
void T_NAV_vGridCursorWaypoint(void);
void T_NAV_vGridLastWaypoint(void);
void T_NAV_vRemoveTarget(void);
void T_NAV_vRemoveGrid(void);
void T_NAV_vRemoveTargetNow(void);
void T_NAV_vRemoveGridNow(void);
void T_NAV_vGoToWaypoint(U32 nIndex);
void T_NAV_vGoToCursorWaypoint(void);
void T_NAV_vGoToLastWaypoint(void);
void T_NAV_vAnchorixCursorWaypoint(void);
void T_NAV_vAnchorixLastWaypoint(void);
// Plans a circle pattern centred at the point and opens the "Circle" menu.
void T_NAV_vHandleGoTo_ShowCircle(const POINT* pptCircleMM);
void T_NAV_vSelectCircleAtCursor(void);
void T_NAV_vSelectCircleAtVessel(void);
void T_NAV_vCircleCursorWaypoint(void);
void T_NAV_vCircleLastWaypoint(void);
// The "Circle" entry of a floating menu: at the cursor or the vessel with the cursor on.
void T_NAV_vRegisterGoTo_Circle(DB_TEXT_TABLE pMenuTitle);
// The same in an info menu (the route GoTo menu), with the "Radius" slider on 'SPCR'.
void T_NAV_vRegisterGoTo_CircleInfo(DB_TEXT_TABLE pInfoMenu);
void T_NAV_vSaveWaypointAtCircle(void);
