// Calls of the chart task and the chart front end into the navigation task above them. The
// navigation task installs its table at start-up; until then the chart detail menu is not
// re-registered and no view counts as the left pane of a chart-plus-chart split.
#pragma once

#include "l_types.h"

typedef struct {
  void (*pfnRegisterChartDetailMenuItem)(void);
  // TRUE when the current view is the left pane of a chart-plus-chart split.
  BOOLEAN (*pfnIsChartPlusChartLeftView)(void);
} T_CHART_NAV_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_SEAM_vSetNav(const T_CHART_NAV_CALLS* pCalls);
void T_CHART_SEAM_vRegisterChartDetailMenuItem(void);
BOOLEAN T_CHART_SEAM_bIsChartPlusChartLeftView(void);
