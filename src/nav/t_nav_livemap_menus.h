// Live-mapping menus: the pieces of the "Depthora" sub-menu (bottom-layer options, contour
// intervals, raw / map toggle, save location, layer selector), the depth and shoreline source
// sub-menus, and the floating menus of the right chart pane.
#pragma once

#include "l_types.h"

// The contour interval of choice 0..6 in metres, for the current depth unit: the value its
// label shows (an index beyond the choices takes the last).
double T_NAV_fDPLContourIntervalValue(U32 u32Index);
