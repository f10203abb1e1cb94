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
#include "t_plotvault.h"
// In-house engine chart data.
#include "u_chart_generic_brenmar.h"
// Store: the waypoint declutter rescan of a pane's table (0 main, 1 left), under RES_NAV_DATA.
