// Installs the navigation library's calls into the store below it (the hot menus, target
// rings and grid of the navigation task, the default names, waypoint search and highlight of
// the navigation screens, the Trailix ids of the autopilot) before any task runs: a static registration, so that every program linking this library has them.
#include "t_nav_cursor.h"
#include "t_nav_group.h"
#include "t_nav_nbr.h"
#include "u_corvio_common.h"
#include "t_nav_hotmenus.h"
#include "t_nav_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "t_nav_targets.h"
#include "u_corvio.h"

static bool s_register(void)
{
  NAV_TWR_CALLS calls = {};
  calls.pfnUpdateCursorWaypoint = T_NAV_vUpdateCursorWaypoint;
  calls.pfnUpdateCursorToWaypointMenuRegistration = T_NAV_vUpdateCursorToWaypointMenuRegistration;
  calls.pfnUnregisterLastWaypointMenu = T_NAV_vUnregister_Last_Waypoint_Menu;
  calls.pfnRemoveTargetNow = T_NAV_vRemoveTargetNow;
  calls.pfnRemoveGridNow = T_NAV_vRemoveGridNow;
  calls.pfnSetWaypointVisible = T_NAV_GROUP_vSetWaypointVisible;
  calls.pfnSetCurrentHighlight = T_NAV_GROUP_vSetCurrentHighlight;
  calls.pfnGetDefaultWaypointName = T_NAV_GROUP_pGetDefaultWaypointName;
  calls.pfnGetDefaultWaypointNameForUNICODE = T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE;
  calls.pfnFindWaypoint = T_NAV_GROUP_u16FindWaypoint;
  calls.pfnCopyContentForAddLink = T_NAV_GROUP_u16CopyContentForAddLink;
  calls.pfnGenerateTrailixUID = U_CORVIO_COMMON_vGenerateTrailixUID;
  calls.pfnUnregisterLastSavedRouteMenu = T_NAV_vUnregister_Last_Saved_Route_Menu;
  calls.pfnRefreshGroupDirectory = T_NAV_GROUP_vRefreshDirectory;
  calls.pfnCurrentRoute = []() -> const ROUTE* { return T_NAV_pGetCurrentRoute(); };
  // what the collection drops while an autopilot is present goes to it, which deletes it
  calls.pfnDeleteWptsTrlxs = [](U16 nWaypoints, U16* pWaypoints, U16 nTrailixs, U16* pTrailixs) {
    U_CORVIO_vDeleteWptsTrlxs(nWaypoints, pWaypoints, nTrailixs, pTrailixs);
  };
  T_NAV_TWR_vRegisterCalls(&calls);
  T_NAV_NETWORK_vRegisterRefreshDirectory(T_NAV_GROUP_vRefreshDirectory);
  T_NAV_TWR_vRegisterCurrentRouteRemoval(T_NAV_vUpdateCurrentRouteArray);
  return true;
}

[[maybe_unused]] static const bool s_bRegistered = s_register();
