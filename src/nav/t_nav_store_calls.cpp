// Installs the navigation library's calls into the store below it (the default names, the
// waypoint search of the navigation screens and the Trailix ids of the autopilot) before any
// task runs: a static registration, so that every program linking this library has them.
#include "t_nav_nbr.h"
#include "t_nav_twr_seam.h"

static bool s_register(void)
{
  NAV_TWR_CALLS calls = {};
  calls.pfnGetDefaultWaypointName = T_NAV_GROUP_pGetDefaultWaypointName;
  calls.pfnGetDefaultWaypointNameForUNICODE = T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE;
  calls.pfnFindWaypoint = T_NAV_GROUP_u16FindWaypoint;
  calls.pfnGenerateTrailixUID = U_CORVIO_COMMON_vGenerateTrailixUID;
  T_NAV_TWR_vRegisterCalls(&calls);
  return true;
}

[[maybe_unused]] static const bool s_bRegistered = s_register();
