// Least forms of the route, track and man-overboard modules' neighbours (see the header).
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "t_nav_route_nbr.h"

#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "t_nav_calls.h"

#define LEAST_FORM __attribute__((weak))

// ---- Waypoint operations over the store's tables ----
LEAST_FORM U16 T_NAV_nFindWaypointAtPosition(S32 x, S32 y, BOOLEAN bIncludePeers)
{
  const U32 tables = bIncludePeers ? NAV_WAYPOINT_TABLES : 1;
  for (U32 t = 0; t < tables; t++)
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
      const U16 index = (U16)((t << 12) | s);
      const WAYPOINT* w = T_NAV_pGetWaypoint(index);
      if (w && w->u8Status && w->pt.x == x && w->pt.y == y) return index;
    }
  return NAV_NO_WAYPOINT;
}

LEAST_FORM BOOLEAN T_NAV_bWaypointUsedInRoute(U16 u16Index, const ROUTE* pRoute)
{
  for (U32 i = 0; pRoute && i < pRoute->nCount && i < NAV_ROUTE_POINTS; i++)
    if (pRoute->anWaypoint[i] == u16Index) return TRUE;
  return FALSE;
}

// ---- Routes and tracks in the store's slots; groups counted ----
LEAST_FORM U16 T_NAV_nAddRoute(const ROUTE* pRoute)
{
  for (U16 i = 0; i < NAV_MAX_ROUTES; i++) {
    ROUTE* r = T_NAV_pGetRoute(i);
    if (!r || r->nCount) continue;
    *r = *pRoute;
    H_DATABASE_bUpdateEverythingS32(FCC("CLRT"), i, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    return i;
  }
  return NAV_NO_WAYPOINT;
}

LEAST_FORM BOOLEAN T_NAV_bDeleteRoute(U16 u16Index, BOOLEAN)
{
  ROUTE* r = T_NAV_pGetRoute(u16Index);
  if (!r || !r->nCount) return FALSE;
  memset(r, 0, sizeof *r);
  return TRUE;
}

LEAST_FORM U16 T_NAV_nAddTrack(const TRACK_V3* pTrack, U32 u32DateTime, const char* pName, BOOLEAN)
{
  for (U16 i = 0; i < NAV_MAX_TRACKS; i++) {
    TRACK_HEADER_V3* h = T_NAV_pGetTrackHeader(i);
    if (!h || h->u16Count || h->u32DateTime) continue;
    *h = pTrack->tHeader;
    h->u32DateTime = u32DateTime ? u32DateTime : 1;
    memset(h->sName, 0, sizeof h->sName);
    if (pName && pName[0])
      strncpy(h->sName, pName, sizeof h->sName - 1);
    else
      snprintf(h->sName, sizeof h->sName, "%02u", (unsigned)(i + 1));
    return i;
  }
  return NAV_NO_WAYPOINT;
}

LEAST_FORM void T_NAV_NVRAM_vEraseCurrentTrack(void) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vEraseCurrentTrack"); }
LEAST_FORM S32 T_NAV_GROUP_DATA_nGetRootGroup(void) { return 0; }
LEAST_FORM S32 T_NAV_GROUP_DATA_nGetDefaultGroup(void) { return 1; }
LEAST_FORM U16 T_NAV_GROUP_DATA_u16Getu7UnitID(void) { return 0; }

// ---- Navigation screens ----
LEAST_FORM const char* T_NAV_GROUP_pGetDefaultRouteName(void)
{
  static char s_acName[8];
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = T_NAV_pGetRoute(i);
    if (!r || r->nCount) continue;
    snprintf(s_acName, sizeof s_acName, "RT%03u", (unsigned)(i + 1));
    return s_acName;
  }
  return nullptr;
}
LEAST_FORM void T_NAV_EDIT_vReset(U32) { T_NAV_CALLS_vNote("T_NAV_EDIT_vReset"); }
LEAST_FORM void T_NAV_GROUP_vReset(U32) { T_NAV_CALLS_vNote("T_NAV_GROUP_vReset"); }
LEAST_FORM void T_NAV_INFO_vReset(U32) { T_NAV_CALLS_vNote("T_NAV_INFO_vReset"); }
LEAST_FORM void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void) { T_NAV_CALLS_vNote("T_NAV_EDIT_vCurrentTrackAppearanceSetup"); }
LEAST_FORM void T_NAV_EDIT_vTrackDefaultsSetup(void) { T_NAV_CALLS_vNote("T_NAV_EDIT_vTrackDefaultsSetup"); }

// ---- Navigation task parts built later ----
// Target rings: only the waypoint they surround.
LEAST_FORM void T_NAV_vAddWaypointTarget(U16 u16Index)
{
  H_DATABASE_bUpdateEverythingU32(FCC("ITWP"), u16Index, P_NORMAL, D_WAYPOINT, nullptr, DB_NEVER_STALE);
}
LEAST_FORM void T_NAV_vSetChartObjectDefaults(BOOLEAN, BOOLEAN) { T_NAV_CALLS_vNote("T_NAV_vSetChartObjectDefaults"); }
LEAST_FORM void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN, BOOLEAN)
{
  T_NAV_CALLS_vNote("T_NAV_vSetDepthContourLinesDefaults");
}
LEAST_FORM void T_NAV_vSetupQZChartMenus(void) { T_NAV_CALLS_vNote("T_NAV_vSetupQZChartMenus"); }

// ---- Autopilot: none connected ----
LEAST_FORM void U_CORVIO_vFollowRouteFromPt(U32, U32, BOOLEAN) { T_NAV_CALLS_vNote("U_CORVIO_vFollowRouteFromPt"); }
LEAST_FORM void U_CORVIO_vReverseRoute(void) { T_NAV_CALLS_vNote("U_CORVIO_vReverseRoute"); }
LEAST_FORM void U_CORVIO_vSkipNextRoutePt(void) { T_NAV_CALLS_vNote("U_CORVIO_vSkipNextRoutePt"); }
LEAST_FORM void U_CORVIO_vSendCommandOneParam(U32, U32) { T_NAV_CALLS_vNote("U_CORVIO_vSendCommandOneParam"); }
