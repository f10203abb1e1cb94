// Calls of the chart loader into the chart-select catalogue, the lake list, the in-house
// engine's chart data and the chart view geometry, before those are built: weak least forms
// in t_chart_load_nbr.cpp (no catalogue, no in-house data); each goes when its owner builds
// the real one.
#pragma once

#include "l_types.h"

// The two-letter map prefix of a lake-map "setup.bin" (NULL when it cannot be read).
const char* U_CHART_GENERIC_pGetPrefix(const char* pcSetupFile);
BOOLEAN U_CHART_GENERIC_bHasBrenmarBasemap(const char* pcRoot);
BOOLEAN U_CHART_GENERIC_bHasBrenmarMap(const char* pcRoot);
BOOLEAN U_CHART_GENERIC_bHasBrenmarData(void);
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(void);
U32 U_CHART_GENERIC_u32GetGroupingFromIndex(U32 u32Index);
U32 U_CHART_GENERIC_u32FirstLayerOfType(S32 s32CardType);
U32 U_CHART_GENERIC_u32GetPlotvaultGroups(void);
void U_CHART_GENERIC_vFindClosestLake(U32* pu32Base, S32* ps32Overlay);
void T_CHART_vResetLayerIndices(void);
