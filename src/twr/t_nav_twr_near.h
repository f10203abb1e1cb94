// Searches of the navigation store around a position: the nearest waypoint and the stored
// routes that use a waypoint (the Trailix searches are in t_nav_twr_trailix.h). No lock: the caller holds
// RES_NAV_DATA when it needs a consistent answer.
#pragma once

#include "t_nav_twr_route.h"  // the stored routes that use a waypoint

#include "t_nav_twr.h"

// The stored waypoint (status 1 or 3, all four tables) with the smallest |dx| + |dy| within
// +-max(width, length) metres both ways of (x, y); x differences wrap at 180 degrees. 0xFFFF none.
U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidth, S32 nLength);
#include "t_nav_twr_trailix.h"  // the Trailix searches
