// Least forms of the route, track and man-overboard modules' neighbours (see the header).
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "t_nav_route_nbr.h"

#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "t_nav_calls.h"

#define LEAST_FORM __attribute__((weak))

// ---- Navigation screens ----

// ---- Navigation task parts built later ----

// ---- Autopilot: none connected ----
LEAST_FORM void U_CORVIO_vFollowRouteFromPt(U32, U32, BOOLEAN) { T_NAV_CALLS_vNote("U_CORVIO_vFollowRouteFromPt"); }
LEAST_FORM void U_CORVIO_vReverseRoute(void) { T_NAV_CALLS_vNote("U_CORVIO_vReverseRoute"); }
LEAST_FORM void U_CORVIO_vSkipNextRoutePt(void) { T_NAV_CALLS_vNote("U_CORVIO_vSkipNextRoutePt"); }
LEAST_FORM void U_CORVIO_vSendCommandOneParam(U32, U32) { T_NAV_CALLS_vNote("U_CORVIO_vSendCommandOneParam"); }
