// Searches of the navigation store around a position (see the header).
#include "t_nav_twr_near.h"

#include <stdlib.h>

#include <initializer_list>

// Finds the closest stored waypoint by scanning them all and keeping the best |dx| + |dy| so far,
// with x wrapped around the world.
static const S64 HALF_WORLD = 20038300, WORLD = 40076600;

// |dx| + |dy| when both lie within reach, else -1.
static S64 s_distance(S32 x, S32 y, POINT pt, S64 reach)
{
  // Widened before subtracting so that it cannot overflow. From x 20000000 to -20000000 dx is
  // -40000000, which wraps to 76600.
  S64 dx = (S64)pt.x - x;
  if (dx > HALF_WORLD) dx -= WORLD;
  if (dx < -HALF_WORLD) dx += WORLD;
  const S64 dy = (S64)pt.y - y;
  if (llabs(dx) > reach || llabs(dy) > reach) return -1;
  return llabs(dx) + llabs(dy);
}

U16 T_NAV_nFindNearbyWaypoint(S32 x, S32 y, S32 nWidth, S32 nLength)
{
  const S64 reach = nWidth > nLength ? nWidth : nLength;
  U16 best = NAV_NO_WAYPOINT;
  S64 bestDistance = -1;
  S32 index = NAV_NO_WAYPOINT;
  WAYPOINT* w = nullptr;
  while (T_NAV_bScanWaypoints(&index, &w, FALSE)) {
    if (w->u8Status != NAV_STATUS_WAYPOINT && w->u8Status != NAV_STATUS_MOB) continue;
    const S64 d = s_distance(x, y, w->pt, reach);
    // On equal distances the waypoint scanned first stays.
    if (d < 0 || (bestDistance >= 0 && d >= bestDistance)) continue;
    bestDistance = d;
    best = (U16)index;
  }
  return best;
}
