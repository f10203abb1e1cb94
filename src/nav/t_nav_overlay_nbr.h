// The calls the chart overlay makes into its neighbours: the waypoint, route and track store's
// drawing queries, the autopilot, and the overlay items of other parts of the task (the route
// as navigated).
#pragma once

#include "g_fonts.h"
#include "l_types.h"
#include "t_nav_group_data.h"  // group visibility
#include "t_nav_nbr.h"
#include "t_nav_twr_track.h"  // stored tracks: style, colour, the visible-track scan
#include "t_nav_twr_trailix.h"  // last route from a waypoint, Trailix visibility
#include "t_nav_view.h"

typedef enum {
  TRACK_STYLE_BREADCRUMBS = 0,
  TRACK_STYLE_SHORT_DASHED_LINE = 1,
  TRACK_STYLE_THIN_LINE = 2,
  TRACK_STYLE_WIDE_LINE = 3,
  TRACK_STYLE_LAST = 3
} TRACK_STYLE;

// ---- Store (subsystem 9) ----

// ---- Autopilot (27) ----
#include "u_nav_corvio_reach.h"  // U_NAV_CORVIO_bIsCorvioConnectedBefore
#include "u_corvio.h"  // T_CORVIO_vGetTrailixEndPt

// ---- Other overlay items of the task ----
#include "t_nav_route.h"  // the route as navigated
