// The chart loader's neighbours: the chart-select catalogue, the lake list and the in-house
// engine's chart data, and the chart view geometry's layer reset.
#pragma once

#include "l_types.h"
#include "t_chart_geometry.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"
