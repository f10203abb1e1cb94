// The chart task's and the chart front end's neighbours in one include: the background render,
// view geometry, chart loading, layer settings, the chart-select picker and the in-house
// engine's chart data (all of the chart library itself), and the waypoint declutter of the
// store.
#pragma once

#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_chart_pool.h"
#include "t_chart_decor.h"
#include "t_chart_layer.h"
#include "t_chart_load.h"
#include "t_chart_render.h"
#include "t_chart_geometry.h"

// Chart-select picker: whether choice 0 (base), 1 (overlay) or 2 (right overlay) was made by hand.
#include "t_plotvault.h"
// In-house engine chart data.
#include "u_chart_generic_brenmar.h"
// Store: the waypoint declutter rescan of a pane's table (0 main, 1 left), under RES_NAV_DATA.
