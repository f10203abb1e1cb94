// First GPS detection: the chart side of the unit comes to life. The navigation task follows the
// sonar sources, announces the hot menus of every chart pane, registers the "Nav", "Chart" and
// "QZ Chart" tabs with their items, the chart items of "Setup" and "Alarms", the navigation
// readouts, the chart views and their info layers, the GoTo and Mark keys, and starts the
// one-second navigation update.
#pragma once

#include "l_types.h"
#include "u_menu.h"

// Runs in the navigation task on SEMA_GPS_DETECTED, every time it is signalled: the tabs, the
// live-map menus, the keys and the timer once, everything else again. Only posts mail.
void T_NAV_vHandleGPSDetected(void);
// The live-map tab and menus ("QZ Chart", "Depthora"); step of the above, once.
void T_NAV_vRegisterDPLMenus(void);
// The check mark "Depthora" of the live-map sub-menu on the switch in force ('SDz' of the
// preset on the in-house vector chart, else 'SACH'), with the items that follow it.
void T_NAV_vRegisterDepthoraSwitch(void);
// The live-map menus are registered (the first GPS detection did it).
BOOLEAN T_NAV_bDPLMenusRegistered(void);
// 'CSL0'/'CSL1' changed: with a zero-line card in either slot the live map's "Shoreline Reference"
// and, for a manual reference, the shoreline sources; without one both go. Nothing before the
// live-map menus are registered (their registration does the same).
void T_NAV_vFollowSlotTypes(void);
// The chart views, their sonar companions and info layers, and the GoTo and Mark keys (once).
void T_NAV_vRegisterChartViews(void);

// Whether the live-map data is shown ('SACH' or the preset's 'SDz'n); the chart drawing reads it.
BOOLEAN T_NAV_bShowDPLData(void);
void T_NAV_vSetShowDPLData(BOOLEAN bShow);

// The live map's "Min Range" ('SACN') and "Max Range" ('SACX') sliders: limits per depth unit, and
// their even steps (the settings reactions keep the two a step apart with them).
extern const MENU_LIMITS T_NAV_aDPLMinRangeLimits[];
extern const MENU_LIMITS T_NAV_aDPLMaxRangeLimits[];
extern const MENU_STEP_LEVELS T_NAV_aDPLRangeStepLevels[];
extern const MENU_STEP_MULTIPLIER T_NAV_aDPLRangeMultipliers[];

// Tests: every once-only flag false and the timer stopped, as at start.
void T_NAV_GPS_vResetForTest(void);
