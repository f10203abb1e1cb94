/*
 * Zeroes waypoint slots 1 and 3, then marks each as a waypoint and copies the name in.
 */
#include "navigation.h"

#include <string.h>

#include <initializer_list>

#include "t_nav_twr.h"

namespace info_test {
void SetWaypointName(const char* pName)
{
  for (U32 index : {1u, 3u}) {
    WAYPOINT* w = T_NAV_pGetWaypoint(index);
    *w = {};
    w->u8Status = NAV_STATUS_WAYPOINT;
    strncpy(w->sName, pName, sizeof w->sName);
  }
}
}  // namespace info_test
