// Live-mapping menus: the pieces of the "Depthora" sub-menu (bottom-layer options, contour
// intervals, raw / map toggle, save location, layer selector), the depth and shoreline source
// sub-menus, and the floating menus of the right chart pane. Registrations are mails to the menu
// task; each call may run in the navigation or the menu task.
#pragma once

#include "l_types.h"
#include "t_nav_menus_later.h"  // the main-menu pieces the settings reactions call

// The contour interval of choice 0..6 in metres, for the current depth unit: the value its
// label shows (an index beyond the choices takes the last).
double T_NAV_fDPLContourIntervalValue(U32 u32Index);
// 1 while the map (gridded) data is shown, 0 while the raw data is.
U32 T_NAV_u32DPLMapMode(void);
void T_NAV_vSetupDepthDataSourceMenus(BOOLEAN bEnable);
// The per-preset depth-source keys; P_NORMAL when forced, else only filling missing items.
void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
// While shared map tiles exist: the layer selector and the borders item (main / floating).
void T_NAV_vUpdateDepthora_Live_LayerMenu(void);
void T_NAV_vUpdateDepthora_Live_FloatingLayerMenu(void);
// Menu actions of the right chart pane's floating menus.
void T_NAV_vRegisterDPLOptionsFloatingMenus(void);
void T_NAV_vRegisterDPLBottomOptionsFloatingMenus(void);
void T_NAV_vDPLBottomOptionsFloatingMenu(U32 u32BottomType);
// The right chart pane's floating "Depthora" items that follow their settings: 'SARO' its
// "Transparency" slider, 'SABR' the bottom-type selector with the type's slider and options,
// 'SABT' (in the chart-plus-chart views, bottom layer on) the type's slider and options swapped;
// 'SABT' also rebuilds the bottom options menu.
void T_NAV_vFollowRightPaneShow(BOOLEAN bShow);
void T_NAV_vFollowRightPaneBottom(BOOLEAN bOn);
void T_NAV_vFollowBottomType(void);
// Tests: the bottom-option statuses and the map mode back to none.
void T_NAV_LIVEMAP_MENUS_vResetForTest(void);
