// Calls the readout engine makes into neighbouring subsystems (alarm task, navigation screens,
// navigation task, waypoints, autopilot, sonar history), each defined by its owner's module.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "u_convert.h"
#include "u_view.h"

// Alarm task: advances the count-down timer and refreshes 'ITAW' (no timer runs yet).
void T_ALARM_vCheckTimer(void);

// Waypoints: names and icons from the store.
#include "t_nav_twr.h"
// Waypoints: positions as text (the navigation geometry).
#include "u_nav.h"
#include "u_corvio.h"  // the autopilot's state

// Autopilot.
#include "u_nav_corvio_reach.h"  // U_NAV_CORVIO_bIsCorvioNavigationEnabled


// Readouts of their own modules: the cursor readout bar and cursor icon, the waypoint bar.
void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow, POINT ptAnchor);
void T_INFO_vDrawCursor(BITMAP* pBitmap, U32 nLang, BOOLEAN bWaypointCursorEnabled);
void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* pptAnchor);

// Icons of the readouts.
extern const ICON CorvioNav_prop_A_icon;
extern const ICON CorvioNav_prop_B_icon;
extern const ICON CorvioNav_prop_C_icon;
extern const ICON Corvio_Cruise_icon;
extern const ICON Corvio_Autopilot_icon;
extern const ICON Corvio_autopilot_legacy_icon;
extern const ICON Bearing_needle_icon;
extern const ICON XTE_boat_icon;
extern const ICON XTE_boat_inverted_icon;
extern const ICON XTE_boat_red_icon;
extern const ICON WhiteCursor_icon;
