// The chart settings offered by the chart source in use: the "Chart" tab items of the chart
// front end's source mode (the outside vendor's cards, lake-chart cards, the in-house basemap),
// the "QZ Chart" items of the map source (vector menus, the plain highlight items, the lake
// list), the preset items, the preset restore, the base/overlay reset and "Chart Detail Level".
// Runs in the navigation task; the restore and reset run as menu actions in the menu task.
#pragma once

#include "h_database.h"
#include "l_types.h"

void T_NAV_vUpdateChartMenu(void);
void T_NAV_vSetupQZChartMenus(void);
void T_NAV_vSetupQZVectorChartMenus(BOOLEAN bEnable);
void T_NAV_vSetupQZChartNonVectorMenus(BOOLEAN bEnable);
void T_NAV_vSetupChartStyleDependentMenus(U32 u32ChartStyle, BOOLEAN bEnable);
void T_NAV_vRestorePreset(void);
void T_NAV_vResetBaseOverlaySelections(void);
void T_NAV_vRegisterChartDetailMenuItem(void);

// The settings reactions of these menus ('SCB1', 'SCCS', 'SHP0', 'SH10' for the plain items);
// FALSE for any other key.
BOOLEAN T_NAV_CHART_SOURCE_bHandleChange(FOURCHARID id, U32 u32Value);

// Tests: the registered source mode back to unknown.
void T_NAV_CHART_SOURCE_vResetForTest(void);
