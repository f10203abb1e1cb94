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
