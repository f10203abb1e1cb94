// The chart embedded in the navigation-data screens' pop-up window: switched on and off by the
// screens, composed in a window of their choosing (view task) from the chart task's pictures,
// the saved window or a quick pass, with the selected waypoints, routes and tracks over it.
#pragma once

#include "g_bmp.h"
#include "t_chart_nvi.h"
#include "u_view.h"

void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable);
// pTwrItemsToShow: waypoint, route and track indexes ended by 0xFFFF, handed to the drawing of
// the selected items unchanged.
void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, const POINT* pChartCenterPosition,
                                     const U16* pTwrItemsToShow);
// The navigation task draws the selected items over the frame; installed at start-up.
typedef void (*T_CHART_POPUP_DRAW_SELECTED)(NAV_VIEW_INFO* pNVI, const U16* pTwrItemsToShow);
void T_CHART_POPUP_vSetDrawSelected(T_CHART_POPUP_DRAW_SELECTED pfn);
// The centre last drawn; the view record of the last composed frame; tests: a clean start.
POINT T_CHART_ptPopupCenterMM(void);
const NAV_VIEW_INFO* T_CHART_pLastPopupView(void);
void T_CHART_POPUP_vResetForTest(void);
