// The chart loader's neighbours: the chart-select catalogue, the lake list and the in-house
// engine's chart data, and the chart view geometry's layer reset, which is not built yet: a weak
// least form in t_chart_load_nbr.cpp that goes when its owner builds the real one.
#pragma once

#include "l_types.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"

void T_CHART_vResetLayerIndices(void);
