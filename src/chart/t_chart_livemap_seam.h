// Calls of the chart view into the live depth mapping above it: whether it records, and the
// chart centre it maps around. The application installs the table at start-up; until then
// nothing records and the chart centre goes nowhere.
#pragma once

#include "l_types.h"

typedef struct {
  BOOLEAN (*pfnIsRecordingOn)(void);
  // The chart centre in degrees; TRUE when the live map will follow it.
  BOOLEAN (*pfnUpdateChartCenterPosition)(double dLatitude, double dLongitude);
} T_CHART_LIVEMAP_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_LIVEMAP_vSetCalls(const T_CHART_LIVEMAP_CALLS* pCalls);
BOOLEAN T_CHART_LIVEMAP_bIsRecordingOn(void);
void T_CHART_LIVEMAP_vUpdateChartCenterPosition(double dLatitude, double dLongitude);
