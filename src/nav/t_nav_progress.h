// Route progress and the end of navigation: arrival, skip, reset of the cross-track error,
// cancel and stop, the clean-up of a finished route and the save of the current route.
#pragma once

#include "t_nav_nbr.h"

void T_NAV_vOnArrival(NAV_ARRIVAL_COMPLETE_FN pfnComplete);
void T_NAV_vSkipNextWaypoint(void);
void T_NAV_vSkipCurrentRouteWaypoint(void);
void T_NAV_vUnifiedNextRouteWaypoint(U16 u16Route);
void T_NAV_vResetXTE(void);
// Ends any navigation at once: temporary waypoints go, the route is emptied.
void T_NAV_vEndNavigationNow(void);
void T_NAV_vCancelNavigation(void);
void T_NAV_vStopNavigating(BOOLEAN bAsk, NAV_ARRIVAL_COMPLETE_FN pfnComplete);
void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bAsk, NAV_ARRIVAL_COMPLETE_FN pfnComplete, U16 u16Replace,
                                      BOOLEAN bTemporary);
void T_NAV_vSaveRouteAndEndNavigation(void);
void T_NAV_vEndNavigationOnly(void);
void T_NAV_vSaveCurrentRoute(void);
// The end of a route: the save prompt for a route of more than one target (when asked and not
// in point of sale), else the end at once; the callback runs once navigation has ended.
void T_NAV_PROGRESS_vEndOfRoute(NAV_ARRIVAL_COMPLETE_FN pfnComplete, BOOLEAN bAsk);
// Cancel's reset of a middle start and of the route-start waypoint (deleted when temporary).
void T_NAV_PROGRESS_vResetRouteStart(void);
// The live-mapping simulation starts from the boat's present position.
void T_NAV_PROGRESS_vLiveMapStartHere(void);
