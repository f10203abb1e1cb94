#include "u_nav_corvio_reach.h"

#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_nav_twr.h"
#include "u_convert.h"

constexpr double REACH_STATUTE_MILES = 0.25;
enum : U32 { STATE_DEFAULT = 3, STATE_SIMULATION = 4, STATE_POINT_OF_SALE = 6 };

static BOOLEAN s_bool(FOURCHARID key)
{
  BOOLEAN v = FALSE;
  return H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr) && v ? TRUE : FALSE;
}

// An internal distance (metres) within reach.
static BOOLEAN s_withinReach(double dInternal)
{
  return dConvertFromInternal(dInternal, D_DISTANCE, U_STAT_MILES) < REACH_STATUTE_MILES ? TRUE : FALSE;
}

BOOLEAN U_NAV_CORVIO_bIsCorvioConnectedBefore(void)
{
  U32 state = STATE_DEFAULT;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) state = STATE_DEFAULT;
  if (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) return TRUE;
  return s_bool(FCC("SIUF"));
}

BOOLEAN U_NAV_CORVIO_bIsCorvioNavigationEnabled(void) { return s_bool(FCC("IPNE")); }

BOOLEAN U_NAV_CORVIO_bIsTrailixNavActive(void)
{
  U32 mode = 0;
  if (!s_bool(FCC("IPNO")) || !H_DATABASE_bFetchU32(FCC("IPMD"), &mode, nullptr, nullptr)) return FALSE;
  return mode == 1 || mode == 2 ? TRUE : FALSE;
}

BOOLEAN U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(U32 u32Waypoint)
{
  if (u32Waypoint == 0xFFFF) return FALSE;
  POINT wpt = {};
  BOOLEAN exists = FALSE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (const WAYPOINT* w = T_NAV_pGetWaypoint(u32Waypoint)) {
    exists = w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_TEMPORARY || w->u8Status == NAV_STATUS_MOB;
    wpt = w->pt;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (!exists) return FALSE;
  S32 lat = 0, lon = 0;
  BOOLEAN latValid = FALSE, lonValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &latValid, nullptr) || !latValid) return FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILON"), &lon, &lonValid, nullptr) || !lonValid) return FALSE;
  const POINT boat = {lon, lat};
  POSITION a = {}, b = {};
  DOUBLE bearing = 0, nm = 0;
  if (!gp_Accepted(nv_MeterToDegr(&boat, &a)) || !gp_Accepted(nv_MeterToDegr(&wpt, &b))) return FALSE;
  nv_RouteAngle(&boat, &wpt, &bearing);
  if (!gp_Accepted(nv_CalcDistance(&a, &b, bearing, &nm))) return FALSE;
  return s_withinReach(dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES));
}

BOOLEAN U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(U32 u32Trailix)
{
  BOOLEAN found = FALSE;
  U32 closest = 0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (const TRAILIX* t = u32Trailix < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(u32Trailix) : nullptr) {
    found = t->tHeader.nCount > 0;
    closest = t->tHeader.u32ClosestDTG;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return found && s_withinReach((double)closest);
}

BOOLEAN U_NAV_CORVIO_bIsCursorPointCloseForCorvioNav(void)
{
  F32 distance = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(FCC("ICBD"), &distance, &valid, nullptr) || !valid) return FALSE;
  return s_withinReach(distance);
}
