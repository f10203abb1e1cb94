// The navigation task's drawing of the selected waypoints, routes and tracks handed to the
// pop-up chart below it, installed at start-up: a static registration, so that the unit has it
// before its first task runs.
#include "t_chart_popup.h"
#include "t_nav_twr_selected.h"

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_POPUP_vSetDrawSelected(T_NAV_vDrawChartTwrSelected), true);
