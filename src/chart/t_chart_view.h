// The plan chart view: the draw function of every 2-D chart layer, run by the view task for
// each window of the current split. It composes the pane from its saved window, the chart
// task's best picture or a quick pass of its own, then draws the scale bar, the notes and the
// navigation overlay, and publishes the pane's view parameters.
#pragma once

#include "g_bmp.h"
#include "t_chart_nvi.h"
#include "u_view.h"

void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The view record of the last composed frame.
const NAV_VIEW_INFO* T_CHART_pLastChartView(void);
// The saved window that the plan, pop-up and highway views share, and the layer it was last
// composed for.
BITMAP* T_CHART_pSavedWindow(void);
LAYER_ID T_CHART_eSavedView(void);
void T_CHART_vSetSavedView(LAYER_ID eView);
// The handshake that holds the chart task's detailed pass while a view calls the vendor chart
// library (one flag for every view), and the mail that wakes it after a quick pass.
void T_CHART_vPauseChartTask(void);
void T_CHART_vResumeChartTask(void);
void T_CHART_vWakeChartTask(void);
// Tests: the view's own state back to its start.
void T_CHART_VIEW_vResetForTest(void);
