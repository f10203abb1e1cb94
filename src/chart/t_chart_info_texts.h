// Menu texts of the chart tasks that the navigation task registers, removes or opens too: the
// menu task knows a menu or an item by its text table, so both use the same tables.
#pragma once

#include "u_wstring.h"

extern const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtChartInfo, T_CHART_INFO_txtPortInfo;
extern const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtNearestPort, T_CHART_INFO_txtNearestTide,
    T_CHART_INFO_txtNearestCurrent, T_CHART_INFO_txtNearestTarget, T_CHART_INFO_txtQuarrow;
extern const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtPortInformation, T_CHART_INFO_txtPilotBook,
    T_CHART_INFO_txtPanoramicPhoto;
extern const ARRAY_OF_STRING_PTRS T_CHART_txtBaseLayer;  // the "QZ Chart" item a chart selection removes
