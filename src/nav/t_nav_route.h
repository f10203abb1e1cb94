// The current route on which every GoTo and route navigation runs: starting a navigation,
// loading stored routes into it (forward, in reverse, from a middle point), reversing,
// replacing and shortening it while it runs, and the items that publish the active leg.
#pragma once

#include "t_nav_nbr.h"

// State around the current route (g_NAV_CurrentRoute), under RES_NAV_DATA.
typedef struct {
  ROUTE* pCurrentRoute;                   // the stored route travelled, or none
  POINT aptRoutePoint[NAV_ROUTE_POINTS];  // the route as navigated, for drawing
  S32 nRoutePointUsed;
  S32 nRoutePointTarget;  // entry of aptRoutePoint of the present target
  BOOLEAN bInReverse;     // the stored route runs from its last point to its first
  BOOLEAN bHasChanged;    // a point was added or the route replaced by an edited one
  U16 u16UnifiedRouteSave;  // the stored route a save replaces, 0xFFFF none
  BOOLEAN bUnifiedTempRoute;
  S32 s32MiddleWPIndex;  // where a route started in its middle was joined, -1 none
  BOOLEAN bReverse;      // the user just reversed a route started in its middle
  BOOLEAN bInitialTravelBackwards;
  BOOLEAN bShortenedRoute;
  S16 s16RouteStartWPIndex;  // waypoint where route navigation began, -1 none
  S16 s16RouteWPCount;
  WAYPOINT RouteStartWaypoint;  // a copy of that point for a later reversal
  BOOLEAN bCurrentActiveRouteMenuCreated;
} NAV_ROUTE_STATE;
extern NAV_ROUTE_STATE g_NAV_Route;

// The route as navigated, for the overlays: the positions of the current route's points (the
// boat's where a leg was restarted), the entry of the target, whether the route was started in
// its middle, and the stored route being travelled (none when the current route is not a stored
// one).
typedef struct {
  const POINT* pPoints;
  S32 nUsed;
  S32 nTarget;
  BOOLEAN bStartedInMiddle;
  const ROUTE* pStoredRoute;
} NAV_ROUTE_DRAWING;
// A copy taken under RES_NAV_DATA; the points stay valid until the next call. View task.
void T_NAV_vGetRouteDrawing(NAV_ROUTE_DRAWING* pDrawing);

// Back to no navigation: the idle values of the state above.
void T_NAV_ROUTE_vResetState(void);
// Appends a position to the drawn route while it has room.
void T_NAV_ROUTE_vAppendPoint(POINT pt);
// Restarts the auto-zoom restore timer (5 s, once) when it exists.
void T_NAV_ROUTE_vRestartAutoZoom(void);
// A waypoint's name, terminated.
void T_NAV_ROUTE_vWaypointName(U16 u16Index, char acName[13]);

// The only way a navigation begins: toward a waypoint (any table) from an origin position.
BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U32 u32Waypoint, const POINT* pOrigin);
// From the boat's position; "GPS Fix required for this operation" without a fix.
BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U32 u32Waypoint);
BOOLEAN T_NAV_bWaypointToCurrentRoute(U32 u32Waypoint);
void T_NAV_vTravelRoute(const ROUTE* pRoute, U16 u16Stored, U16 u16StartNumber, BOOLEAN bReverse,
                        const POINT* pStart);
// TRUE when adding a point failed.
BOOLEAN T_NAV_vTravelMemoryRoute(ROUTE* pRoute, U32 u32StartAt, BOOLEAN bReverse);
void T_NAV_vTravelSavedRoute(U32 u32Route, U32 u32StartAt, BOOLEAN bReverse);
void T_NAV_vTravelSelectedRoute(U32 u32Route, U32 u32StartAt, BOOLEAN bReverse);
void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Slot, BOOLEAN bReverse);
void T_NAV_vReverseRoute(void);
BOOLEAN T_NAV_bReverseCurrentRoute(void);
BOOLEAN T_NAV_bUpdateCurrentRoute(const ROUTE* pEdited, U16 u16Target, BOOLEAN bReversed);
// pPoints (malloc'd, element 0 the origin) is taken over and freed.
BOOLEAN T_NAV_bReLoadCurrentRoute(U16* pPoints, U16 u16Target, U32 u32Targets);
BOOLEAN T_NAV_bUpdateCurrentGoToWayPt(const WAYPOINT* pMoved, U16 u16Index);
// The store deleted a local waypoint: it leaves the current route.
void T_NAV_vUpdateCurrentRouteArray(U16 u16Deleted);
void T_NAV_vUpdateCurrentRoute(const ROUTE* pEdited);
void T_NAV_vSetRouteHasChanged(void);
ROUTE* T_NAV_pGetCurrentRoute(void);
ROUTE* T_NAV_vGetCurrentRoute(void);
BOOLEAN T_NAV_bIsRouteActive(U32 u32Route);
S32 T_NAV_nGetRoutesCount(void);
