// The autopilot's entries in menus other parts of the unit own: the motor entries of the
// "Accessories" tab, the autopilot settings, "Cancel Navigation" in the Swiftel menus while a
// contour is followed, and the autopilot entries of the Mark, Go To and route menus. Every call
// runs in its caller's thread and only mails registrations to the menu task.
#pragma once

#include "h_database.h"
#include "l_types.h"

// Stow, deploy and pause in "Accessories" by the motor's type and state (autopilot task).
void T_CORVIO_vSetupMotorStateMenus(void);
// The navigation settings and entries as navigation is allowed or not (autopilot task).
void T_CORVIO_vSetupDynamicMenuItems(void);
// "Cancel Navigation" in every Swiftel menu: removed (bRemove), or added while bActive.
void T_CORVIO_vRegister_FTContour_Swiftel(BOOLEAN bRemove, BOOLEAN bActive);
// The "Save Waypoint at Circle" offer: dropped (bRemove) or offered when no waypoint is at the
// pattern's centre yet.
void T_CORVIO_vUpdateCorvioMenus(BOOLEAN bRemove);
// The entries of the "Go To" or "Navigate Trailix" floating menu.
void T_CORVIO_vRegisterCorvioGoToMenu(DB_TEXT_TABLE pMenu, BOOLEAN bRemove);
void T_CORVIO_vRegisterGoTo_Route_Anchorix(void);
void T_CORVIO_vRegisterCorvioGoTo_RouteMenu(BOOLEAN bRemove);
// Appends the entries offered for a route (nothing without an autopilot); the list has room.
void T_CORVIO_vActivateCorvioGoTo_RouteMenu(DB_TEXT_TABLE* pEntries, U8* pu8Count);
// Installs the calls above for the navigation and view tasks (u_corvio_menus.h).
void T_CORVIO_MENUS_vInstallCalls(void);
