// Routes in the store: slot choice around the route separator (shared routes from slot 0 up,
// not-shared ones from 49 down), adds and stores with their flash files and backup copies,
// and the queries of routes by content and by the waypoints they use. "Lock" means the call
// takes RES_NAV_DATA itself; the others expect the caller to hold it.
#pragma once

#include "t_nav_twr.h"

// A free slot for the kind, or 0xFFFF; the share or lock index and the separator follow.
U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared);
// A copy in a free slot (time from 'IDTM' when 0): the slot or 0xFFFF; lock.
U16 T_NAV_u16RouteAdd(const ROUTE* pRoute);
U16 T_NAV_nAddRoute(const ROUTE* pRoute);  // and 'CLRT' names the slot
// The record into slot nIndex as it is; written to flash unless empty. No lock.
void T_NAV_vRouteStore(U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
void T_NAV_vCopyRoute(U32 nIndex, ROUTE* pRoute);  // lock
U16 T_NAV_u16FindRoute(const ROUTE* pRoute);       // equal content, name and time
U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute);  // equal points
// Count, not-shared bit, time, the counted points and the name (wide-aware) equal.
BOOLEAN T_NAV_bCompareRoutes(const ROUTE* pRoute1, const ROUTE* pRoute2);
// Route 2 is route 1 without its first point (the current route's start at the boat): points
// 1 to n of route 1 equal points 0 to n - 1 of route 2 (n route 2's count), names equal.
BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* pRoute1, const ROUTE* pRoute2);
BOOLEAN T_NAV_bWaypointUsedInRoute(U16 u16Index, const ROUTE* pRoute);
BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U32 nIndex);
// Up to five routes that use the waypoint, newest first (unused entries -1); their number.
S32 T_NAV_vGetRoutesUsingWaypoint(U32 nIndex, S32 routeList[5]);
// A route from the autopilot: added ('CLRT' names it) and linked into the default group. Lock.
U16 T_NAV_u16SaveRouteFromCorvio(const ROUTE* pRoute);
// The route of the link word ends at a waypoint of the same content as nUidLinkToAdd.
BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 indexRoute, U16 nUidLinkToAdd);
// The points of route nOldIndex that are waypoints of the other sharing kind replaced by new
// waypoints of the route's kind (the old ones listed for the statistic's orphan check); the
// route saved at nNewIndex, or (0xFFFF) back at nOldIndex when a point changed. FALSE for an
// index above 49.
BOOLEAN T_NAV_bProcessRouteWaypoints(U16 nOldIndex, U16 nNewIndex);
S16 T_NAV_TWR_s16GetRoutesUsed(void);  // route slots in use
// Against the navigation task's current route (first point the boat): TRUE unless the stored
// route has one point fewer and a temporary point of the current route differs from it.
BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pRoute);
// The route layout as the route statistic leaves it.
void T_NAV_TWR_vSetRouteLayout(S32 nMaxShare, S32 nMinLock, S32 nSeparator);
S32 T_NAV_TWR_s32GetSeperateRouteIndex(void);
