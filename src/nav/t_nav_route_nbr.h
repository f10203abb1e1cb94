// Neighbours of the route, track and man-overboard modules, each defined by its owner: the route,
// track and group store and the waypoint operations of the store beyond its tables, the
// navigation screens' route names and resets, waypoint targets, the chart cursor waypoint, the
// chart-menu defaults and the autopilot's route commands.
#pragma once

#include "t_nav_cursor.h"  // the cursor waypoint
#include "t_nav_nbr.h"
#include "t_nav_twr_route.h"  // stored routes
#include "t_nav_twr_track.h"  // stored tracks
#include "t_nav_twr_later.h"  // the group links

// ---- Store (subsystem 9): waypoint operations ----

// ---- Store: routes, tracks, groups ----
#include "t_nav_twr_shared.h"  // T_NAV_bDeleteRoute

// ---- Navigation screens (21) ----
#include "t_nav_edit.h"  // T_NAV_EDIT_vReset
void T_NAV_INFO_vReset(U32 u32Priority);

// ---- Navigation task parts built later ----
#include "t_nav_chart_defaults.h"  // the chart display defaults
#include "t_nav_chart_source.h"  // the chart-source menus

// ---- Autopilot (27) ----
#include "u_corvio.h"  // KX_CMD_CLR_ROUTE_CONFIRM
