// Operations of the navigation task's menus, tracks and map offset that the GPS-detected
// registrations and the settings reactions call, each built in its own module.
#pragma once

#include "l_types.h"

// The hot menus, the chart-source menus, lake lists and chart information are built in their
// own modules.
#include "t_nav_chart_info.h"
#include "t_nav_chart_source.h"
#include "t_nav_hotmenus.h"
// Live-map menus (built in t_nav_livemap_menus.cpp).
void T_NAV_vDPLContourIntervalsMenu(void);
void T_NAV_vSetupCoastrimSourceMenus(BOOLEAN bManual);
void T_NAV_vDPLBottomOptionsMenu(void);
void T_NAV_vAddDPLSaveLocationsMenu(U32 u32Slot0, U32 u32Slot1);
void T_NAV_vRawOrMapData(void);
void T_NAV_vRegisterDPLFloatingMenus(void);
void T_NAV_vRegisterDPLRighChartFloatingMenus(void);
// Current track actions.
void T_NAV_vClearCurrentTrack(void);
void T_NAV_vSaveCurrentTrack(void);
void T_NAV_vTrackDefaults(void);
void T_NAV_vCurrentTrackAppearance(void);
void T_NAV_vStartTrack(void);
void T_NAV_vStopTrack(void);
// Map offset.
void T_NAV_vSetMapOffset(void);
void T_NAV_vClearMapOffset(void);
