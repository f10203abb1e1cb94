// Calls of the chart loader into the chart-select catalogue, the lake list, the in-house
// engine's chart data and the chart view geometry, before those are built: weak least forms
// in t_chart_load_nbr.cpp (no catalogue, no in-house data); each goes when its owner builds
// the real one.
#pragma once

#include "l_types.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(void);
U32 U_CHART_GENERIC_u32FirstLayerOfType(S32 s32CardType);
void T_CHART_vResetLayerIndices(void);
