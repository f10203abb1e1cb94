// Calls of the chart task and the chart front end into parts not built yet: the background
// render, view geometry, chart loading, layer settings, the chart-select picker and the
// in-house engine's chart data (all of the chart library itself), and the waypoint declutter
// of the store. Their least forms are weak, in t_chart_nbr.cpp; each goes when its owner
// builds the real one.
#pragma once

#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_chart_pool.h"
#include "t_chart_decor.h"
#include "t_chart_layer.h"
#include "t_chart_load.h"
#include "t_chart_render.h"

void T_CHART_vSetSatelliteLayer(U32 u32BaseIndex, S32 s32OverlayIndex, BOOLEAN bRight);
// Chart-select picker: whether choice 0 (base), 1 (overlay) or 2 (right overlay) was made by hand.
BOOLEAN T_PLOTVAULT_bIsManual(U32 u32Choice);
void T_PLOTVAULT_vResetManual(U32 u32Choice);
// In-house engine chart data.
U32 U_CHART_GENERIC_u32InitBrenmarLibrary(void);
// Scans a directory for an in-house base map; TRUE with its part, version and software numbers.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(const char* pcPath, U32* pu32Part, U32* pu32Version,
                                                                U32* pu32Software);
S32 U_CHART_GENERIC_s32GetBrenmarBaseMapPartNumber(void);
U32 U_CHART_GENERIC_u32InitUpdateMapdata(void);
// Store: the waypoint declutter rescan of a pane's table (0 main, 1 left), under RES_NAV_DATA.
// Live depth mapping: whether it records, and the chart centre it maps around (degrees).
BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void);
void U_LIVEMAPPER_vUpdateChartCenterPosition(double dLatitude, double dLongitude);
