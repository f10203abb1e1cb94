// Calls of the chart views and the GPS-detected registrations into their neighbours, each defined
// by its owner: the chart task and chart selection, the 3-D chart view, the live depth map, the
// navigation screens and their info boxes, and fish search.
#pragma once

#include "g_art.h"   // the tab, track-action and palette icons
#include "g_icon.h"
#include "t_chart_3d.h"             // the bird's-eye layer
#include "t_chart_load.h"              // the card predicates, the chart-select menu item
#include "t_info.h"
#include "t_nav_infobox.h"          // the navigation data boxes
#include "t_plotvault.h"
#include "u_chart_generic_lakelist.h"  // the lake list
#include "u_view.h"

// ---- Chart task, chart selection and the chart front end (10) ----
DRAW_FUNCTION T_CHART_vDrawChartView;
