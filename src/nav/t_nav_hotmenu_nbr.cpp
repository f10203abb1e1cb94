// Least forms of the hot menus' and chart menus' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_hotmenu_nbr.h"

#include <string.h>

#include "t_nav_calls.h"
#include "t_nav_chart_menus.h"
#include "t_nav_twr_route.h"

#define LEAST_FORM __attribute__((weak))

// ---- Navigation screens: the editors open as the answers say; pickers never choose ----

// ---- The last waypoint's target, grid, circle and autopilot actions ----
LEAST_FORM void U_CORVIO_vDeleteWaypoint(const WAYPOINT*) { T_NAV_CALLS_vNote("U_CORVIO_vDeleteWaypoint"); }
