// Searches of the navigation store around a position: the nearest waypoint, a Trailix whose
// start or end lies near, and the stored routes that use a waypoint. No lock: the caller holds
// RES_NAV_DATA when it needs a consistent answer.
#pragma once

#include "t_nav_twr_route.h"  // the stored routes that use a waypoint

#include "t_nav_twr.h"

// The stored waypoint (status 1 or 3, all four tables) with the smallest |dx| + |dy| within
// +-max(width, length) metres both ways of (x, y); x differences wrap at 180 degrees. 0xFFFF none.
U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidth, S32 nLength);
// A stored Trailix whose first or last point lies within +-max(width, length) of (x, y), the
// nearest (|dx| + |dy|) of them, with that point; 0xFFFF none. The direction (degrees of the last
// cursor key) does not change the answer.
U16 T_NAV_nFindNearbyTrailixStartEnd(S32 x, S32 y, S32 nWidth, S32 nLength, U32 u32Direction, POINT* pptNear);
