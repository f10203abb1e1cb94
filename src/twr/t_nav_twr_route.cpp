// Routes in the store (see the header).
#include "t_nav_twr_route.h"

#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_group_data.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "u_wstring.h"

static S32 s_nMaxShareRouteIndex = 0, s_nMinLockRouteIndex = 0, s_nSeperateRouteIndex = -1;
static const U16 NONE = 0xFFFF;

static BOOLEAN s_isFree(const ROUTE* r) { return r->nCount == 0 && r->u32DateTime == 0; }
static ROUTE* s_route(U32 i) { return T_NAV_pGetRoute(i); }

void T_NAV_TWR_vSetRouteLayout(S32 nMaxShare, S32 nMinLock, S32 nSeparator)
{
  s_nMaxShareRouteIndex = nMaxShare;
  s_nMinLockRouteIndex = nMinLock;
  s_nSeperateRouteIndex = nSeparator;
}
S32 T_NAV_TWR_s32GetSeperateRouteIndex(void) { return s_nSeperateRouteIndex; }

static void s_recomputeSeparator(void)
{
  if (s_nMaxShareRouteIndex < s_nMinLockRouteIndex) s_nSeperateRouteIndex = (s_nMaxShareRouteIndex + s_nMinLockRouteIndex) / 2;
}

U16 T_NAV_u16FindAvailableRoute(BOOLEAN bNotShared)
{
  const BOOLEAN bFree = T_NAV_TWR_bIsShareLockSeperatorDisabled();
  const S32 S = s_nSeperateRouteIndex;
  if (bNotShared) {
    for (S32 i = NAV_MAX_ROUTES - 1; i >= 0 && (bFree || i == NAV_MAX_ROUTES - 1 || i != S); i--) {
      if (!s_isFree(s_route((U32)i))) continue;
      if (bFree) return (U16)i;
      if (i < s_nMinLockRouteIndex) s_nMinLockRouteIndex = i;
      s_recomputeSeparator();
      return (U16)i;
    }
    return NONE;
  }
  for (S32 i = 0; i < NAV_MAX_ROUTES && (bFree || i == 0 || i != S); i++) {
    if (!s_isFree(s_route((U32)i))) continue;
    if (bFree) return (U16)i;
    if (i > s_nMaxShareRouteIndex) s_nMaxShareRouteIndex = i;
    s_recomputeSeparator();
    return (U16)i;
  }
  return NONE;
}

void T_NAV_vRouteStore(U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale)
{
  ROUTE* r = s_route(nIndex);
  if (!r || !pRoute) return;
  *r = *pRoute;
  T_NAV_GROUP_DATA_vTreeChanged();
  if (s_isFree(r)) return;
  T_NAV_NVRAM_vSaveRoute(r, nIndex, bOverridePointOfSale);
  *T_NAV_TWR_pGetRouteBackup(nIndex) = *r;
}

U16 T_NAV_u16RouteAdd(const ROUTE* pRoute)
{
  if (!pRoute) return NONE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 slot = T_NAV_u16FindAvailableRoute(pRoute->bRtNotShared);
  if (slot != NONE) {
    ROUTE copy = *pRoute;
    if (!copy.u32DateTime) copy.u32DateTime = T_NAV_TWR_u32Now();
    T_NAV_vRouteStore(slot, &copy, FALSE);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return slot;
}

U16 T_NAV_nAddRoute(const ROUTE* pRoute)
{
  const U16 slot = T_NAV_u16RouteAdd(pRoute);
  if (slot == NONE) return NONE;
  H_DATABASE_bUpdateEverythingU32(FCC("CLRT"), slot, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  log_me("[%d]%s: CLRT updated to %d\n", 4060, "T_NAV_nAddRoute", (int)slot);
  return slot;
}

void T_NAV_vCopyRoute(U32 nIndex, ROUTE* pRoute)
{
  if (nIndex >= NAV_MAX_ROUTES || !pRoute) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  *pRoute = *s_route(nIndex);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static BOOLEAN s_samePoints(const ROUTE* a, const ROUTE* b)
{
  if (a->nCount != b->nCount) return FALSE;
  const U32 n = a->nCount < (U32)NAV_ROUTE_POINTS ? (U32)a->nCount : (U32)NAV_ROUTE_POINTS;
  return memcmp(a->anWaypoint, b->anWaypoint, n * sizeof a->anWaypoint[0]) == 0;
}

U16 T_NAV_u16FindRoute(const ROUTE* pRoute)
{
  for (U32 i = 0; pRoute && i < NAV_MAX_ROUTES; i++)
    if (T_NAV_bCompareRoutes(s_route(i), pRoute)) return (U16)i;
  return NONE;
}

BOOLEAN T_NAV_bCompareRoutes(const ROUTE* a, const ROUTE* b)
{
  return a && b && s_samePoints(a, b) && a->bRtNotShared == b->bRtNotShared && a->u32DateTime == b->u32DateTime &&
         U_WSTRING_s32w_strncmp(a->sName, b->sName, sizeof a->sName) == 0;
}

BOOLEAN T_NAV_bCompareRoutes1(const ROUTE* a, const ROUTE* b)
{
  if (!a || !b || b->nCount >= NAV_ROUTE_POINTS || U_WSTRING_s32w_strncmp(a->sName, b->sName, sizeof a->sName) != 0)
    return FALSE;
  return memcmp(a->anWaypoint + 1, b->anWaypoint, b->nCount * sizeof b->anWaypoint[0]) == 0;
}

U16 T_NAV_u16FindRouteByPts(const ROUTE* pRoute)
{
  for (U32 i = 0; pRoute && i < NAV_MAX_ROUTES; i++)
    if (s_samePoints(s_route(i), pRoute)) return (U16)i;
  return NONE;
}

BOOLEAN T_NAV_bWaypointUsedInRoute(U16 u16Index, const ROUTE* pRoute)
{
  for (U32 i = 0; pRoute && i < pRoute->nCount && i < NAV_ROUTE_POINTS; i++)
    if (pRoute->anWaypoint[i] == u16Index) return TRUE;
  return FALSE;
}

BOOLEAN T_NAV_bWaypointUsedInSavedRoute(U32 nIndex)
{
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = s_route(i);
    if (r->nCount && T_NAV_bWaypointUsedInRoute((U16)nIndex, r)) return TRUE;
  }
  return FALSE;
}

// Places route r (time t) in the list kept newest first.
static void s_place(S32 list[5], S32* pnFound, S32 r)
{
  const U32 t = s_route((U32)r)->u32DateTime;
  if (*pnFound == 0) {
    list[0] = r;
    return;
  }
  if (list[3] != -1 && t <= s_route((U32)list[3])->u32DateTime) {
    list[4] = r;
    return;
  }
  S32 at = 0;
  while (at < 4 && list[at] != -1 && s_route((U32)list[at])->u32DateTime >= t) at++;
  for (S32 k = 4; k > at; k--) list[k] = list[k - 1];
  list[at] = r;
}

S32 T_NAV_vGetRoutesUsingWaypoint(U32 nIndex, S32 routeList[5])
{
  for (int i = 0; i < 5; i++) routeList[i] = -1;
  S32 found = 0;
  for (S32 r = 0; r < NAV_MAX_ROUTES; r++) {
    const ROUTE* route = s_route((U32)r);
    if (!route->nCount || !T_NAV_bWaypointUsedInRoute((U16)nIndex, route)) continue;
    s_place(routeList, &found, r);
    found++;
  }
  return found < 5 ? found : 5;
}

// ---- The route split ----
S16 T_NAV_s16GetMaxShareRouteIndex(void) { return (S16)s_nMaxShareRouteIndex; }
S16 T_NAV_s16GetMinLockRouteIndex(void) { return (S16)s_nMinLockRouteIndex; }

// A stored route names local waypoints only: a peer's point becomes an equal local waypoint or
// a temporary copy of it. FALSE for a point 0xFFFF or a copy that finds no room.
static BOOLEAN s_makePointsLocal(ROUTE* r)
{
  for (U32 i = 0; i < r->nCount && i < NAV_ROUTE_POINTS; i++) {
    const U16 p = r->anWaypoint[i];
    if (p == NONE) return FALSE;
    if (T_NAV_TWR_bIsLocalWaypoint(p)) continue;
    const WAYPOINT* w = T_NAV_pGetWaypoint(p);
    if (!w) return FALSE;
    WAYPOINT copy = *w;
    copy.u8Status = NAV_STATUS_TEMPORARY;
    U16 local = T_NAV_TWR_pCalls()->pfnFindWaypoint(&copy);
    if (local == NONE) local = T_NAV_u16WaypointAdd(&copy, TRUE, FALSE);
    if (local == NONE) return FALSE;
    r->anWaypoint[i] = local;
  }
  return TRUE;
}

BOOLEAN T_NAV_bSaveRoute(U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale)
{
  if (nIndex >= NAV_MAX_ROUTES || !pRoute) return FALSE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  ROUTE local = *pRoute;
  if (!s_makePointsLocal(&local)) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    return FALSE;
  }
  if (s_isFree(&local))
    T_NAV_vDeleteRouteSlot((U16)nIndex);
  else
    T_NAV_vRouteStore(nIndex, &local, bOverridePointOfSale);
  T_NAV_GROUP_DATA_vTreeChanged();
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

U16 T_NAV_u16SaveRouteFromCorvio(const ROUTE* pRoute)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 slot = T_NAV_nAddRoute(pRoute);
  if (slot != NONE) T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), (U16)(NAV_LINK_ROUTE | slot));
  L_MUTEX_Unlock(RES_NAV_DATA);
  return slot;
}

static BOOLEAN s_plainWaypoint(U16 u16Index) { return (u16Index & 0xC000) == 0 && NAV_WAYPOINT_SLOT(u16Index) < NAV_WAYPOINTS_PER_TABLE; }

BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 indexRoute, U16 nUidLinkToAdd)
{
  if ((indexRoute & 0xC800) != 0x8800 || (indexRoute & 0x37FF) >= NAV_MAX_ROUTES || !s_plainWaypoint(nUidLinkToAdd)) return FALSE;
  const ROUTE* r = s_route(indexRoute & 0x37FF);
  if (r->nCount == 0 || r->nCount > NAV_ROUTE_POINTS || !s_plainWaypoint(r->anWaypoint[r->nCount - 1])) return FALSE;
  return T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(r->anWaypoint[r->nCount - 1]), T_NAV_pGetWaypoint(nUidLinkToAdd));
}

// In use for the split: a count of 1 to 50 or a date.
static BOOLEAN s_inUse(const ROUTE* r) { return r->nCount <= NAV_ROUTE_POINTS && (r->nCount || r->u32DateTime); }

static S32 s_moveTargetRoute(BOOLEAN bNotShared)
{
  if (bNotShared) {
    for (S32 i = NAV_MAX_ROUTES - 1; i > s_nMaxShareRouteIndex; i--)
      if (s_isFree(s_route((U32)i))) return i;
    return -1;
  }
  for (S32 i = 0; i < s_nMinLockRouteIndex && i < NAV_MAX_ROUTES; i++)
    if (s_isFree(s_route((U32)i))) return i;
  return -1;
}

// ---- Points of the route's sharing kind ----
// Waypoints whose routes took copies of them: deleted after the route statistic when no route
// and no group uses them any more.
static const int CHECK_LIST = 500;
static U16 s_nCheckWptDelete[CHECK_LIST];
static int s_nCheckWptDelCount = 0;

static void s_listForCheck(U16 u16Waypoint)
{
  if (s_nCheckWptDelCount < 0 || s_nCheckWptDelCount >= CHECK_LIST) return;
  for (int i = 0; i < s_nCheckWptDelCount; i++)
    if (s_nCheckWptDelete[i] == u16Waypoint) return;
  s_nCheckWptDelete[s_nCheckWptDelCount++] = u16Waypoint;
}

// A waypoint of the other kind as a new waypoint of the route's kind: its index, or the old
// one when the store has no room (the point is kept rather than lost).
static U16 s_pointOfKind(U16 u16Point, BOOLEAN bNotShared, bool* pbReplaced)
{
  const WAYPOINT* w = (u16Point & 0xC000) == 0 && (u16Point & 0x0FFF) < NAV_WAYPOINTS_PER_TABLE ? T_NAV_pGetWaypoint(u16Point) : nullptr;
  if (!w || w->bWpNotShared == bNotShared) return u16Point;
  WAYPOINT n = {};
  n.u8Status = NAV_STATUS_WAYPOINT;
  n.bWpNotShared = bNotShared ? 1 : 0;
  n.bHide = w->bHide, n.u8Icon = w->u8Icon, n.u16Depth = w->u16Depth, n.u32DateTime = w->u32DateTime, n.pt = w->pt;
  memcpy(n.sName, w->sName, sizeof n.sName);
  const U16 copy = T_NAV_u16WaypointAdd(&n, FALSE, FALSE);
  if (copy == NONE) return u16Point;
  s_listForCheck(u16Point);
  *pbReplaced = true;
  return copy;
}

// The points of route nOld brought into its kind and the route saved at nNew (0xFFFF: at nOld,
// only when a point changed): FALSE when a save was due and failed.
static BOOLEAN s_processPoints(U16 nOld, U16 nNew)
{
  ROUTE copy = *s_route(nOld);
  T_NAV_TWR_vWidenName(copy.sName, sizeof copy.sName);
  bool bReplaced = false;
  if (copy.nCount >= 1 && copy.nCount <= NAV_ROUTE_POINTS)
    for (U32 i = 0; i < copy.nCount; i++) copy.anWaypoint[i] = s_pointOfKind(copy.anWaypoint[i], copy.bRtNotShared, &bReplaced);
  if (nNew == NONE) return !bReplaced || T_NAV_bSaveRoute(nOld, &copy, FALSE);
  return T_NAV_bSaveRoute(nNew, &copy, FALSE);
}

BOOLEAN T_NAV_bProcessRouteWaypoints(U16 nOldIndex, U16 nNewIndex)
{
  if (nOldIndex >= NAV_MAX_ROUTES || (nNewIndex != NONE && nNewIndex >= NAV_MAX_ROUTES)) return FALSE;
  s_processPoints(nOldIndex, nNewIndex);
  return TRUE;
}

// The listed waypoints that no route and no group uses are deleted with their files (a
// waypoint of the user's groups stays, though a route took a copy of it).
static void s_deleteOrphans(void)
{
  // before the tree is found or rebuilt no group can be asked: nothing is deleted then
  if ((U16)T_NAV_GROUP_DATA_nGetRootGroup() == NONE) s_nCheckWptDelCount = 0;
  for (int i = 0; i < s_nCheckWptDelCount && i < CHECK_LIST; i++) {
    const U16 w = s_nCheckWptDelete[i];
    if (!T_NAV_bWaypointUsedInSavedRoute(w) && !T_NAV_GROUP_DATA_bIsInAnyGroup(w)) T_NAV_vDeleteGpWpSlot(w);
  }
  s_nCheckWptDelCount = 0;
}

S16 T_NAV_TWR_s16GetRoutesUsed(void)
{
  S16 n = 0;
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) n = (S16)(n + !s_isFree(s_route(i)));
  return n;
}

// The current route starts at the boat: a stored route of one point fewer is it when each
// temporary point of the current route (after the first) equals the stored point before it.
BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pRoute)
{
  const ROUTE* cur = T_NAV_TWR_pCalls()->pfnCurrentRoute();
  const S32 n = cur ? (S32)cur->nCount : 0;
  if (!pRoute || (S32)pRoute->nCount != n - 1) return TRUE;
  for (S32 i = 1; i < n && i < NAV_ROUTE_POINTS; i++) {
    const WAYPOINT* c = T_NAV_pGetWaypoint(cur->anWaypoint[i]);
    if (!c || c->u8Status != NAV_STATUS_TEMPORARY) continue;
    WAYPOINT asStored = *c;
    asStored.u8Status = NAV_STATUS_WAYPOINT;
    const WAYPOINT* s = T_NAV_pGetWaypoint(pRoute->anWaypoint[i - 1]);
    U8 a[NAV_WAYPOINT_IMAGE], b[NAV_WAYPOINT_IMAGE] = {};
    T_NAV_TWR_vWaypointToImage(&asStored, a);
    if (s) T_NAV_TWR_vWaypointToImage(s, b);
    if (!s || memcmp(a, b, sizeof a) != 0) return FALSE;
  }
  return TRUE;
}

U16 T_NAV_u16MoveRoute(U16 nOldIndex)
{
  if (nOldIndex >= NAV_MAX_ROUTES) return NONE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  ROUTE* old = s_route(nOldIndex);
  const BOOLEAN bNotShared = old->bRtNotShared;
  const S32 target = s_moveTargetRoute(bNotShared);
  U16 result;
  if (target < 0) {
    result = (U16)(bNotShared ? (s_nMaxShareRouteIndex < 0 ? 0 : s_nMaxShareRouteIndex) : s_nMinLockRouteIndex);
  } else {
    const ROUTE copy = *old;
    // its points take its kind on the way; a route that cannot be saved so moves as it is
    if (!s_processPoints(nOldIndex, (U16)target)) T_NAV_vRouteStore((U32)target, &copy, FALSE);
    T_NAV_vDeleteRouteSlot(nOldIndex);
    // the groups follow the route to its new slot
    T_NAV_TWR_vReplaceInGroupBodies((U16)(0x8800 | nOldIndex), (U16)(0x8800 | target));
    result = (U16)target;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return result;
}

static void s_countRoutes(void)
{
  s_nMaxShareRouteIndex = s_nMinLockRouteIndex = -1;
  for (S32 r = 0; r < NAV_MAX_ROUTES; r++) {
    const ROUTE* route = s_route((U32)r);
    if (!s_inUse(route)) continue;
    if (!route->bRtNotShared)
      s_nMaxShareRouteIndex = r;
    else if (s_nMinLockRouteIndex == -1)
      s_nMinLockRouteIndex = r;
  }
  if (s_nMinLockRouteIndex == -1) s_nMinLockRouteIndex = NAV_MAX_ROUTES - 1;
}

// Not-shared routes move to the top, lowest first, while a free slot above them lies beyond
// the shared ones; when the blocks still touch, the newest shared routes move down.
static void s_separateRoutes(void)
{
  for (S32 r = 0; r < NAV_MAX_ROUTES; r++) {
    const ROUTE* route = s_route((U32)r);
    if (!s_inUse(route) || !route->bRtNotShared) continue;
    const S32 target = s_moveTargetRoute(TRUE);
    if (target <= r) break;
    T_NAV_u16MoveRoute((U16)r);
  }
  s_countRoutes();
  for (S32 r = s_nMaxShareRouteIndex; r >= 0 && s_nMaxShareRouteIndex + 2 >= s_nMinLockRouteIndex; r--) {
    const ROUTE* route = s_route((U32)r);
    if (!s_inUse(route) || route->bRtNotShared) continue;
    const S32 target = s_moveTargetRoute(FALSE);
    if (target < 0 || target >= r) {
      T_NAV_GROUP_DATA_vDisplayGroupNavDataError("./Working/SOURCE/t_nav_twr", 10245);
      break;
    }
    T_NAV_u16MoveRoute((U16)r);
    s_countRoutes();
  }
}

void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_nSeperateRouteIndex = -1;
  s_countRoutes();
  if (!bOnlyStatistic) s_nCheckWptDelCount = 0;
  if (!bOnlyStatistic && s_nMaxShareRouteIndex >= 0 && s_nMaxShareRouteIndex + 2 >= s_nMinLockRouteIndex) s_separateRoutes();
  if (!bOnlyStatistic) {
    for (S32 r = s_nMaxShareRouteIndex < 0 ? 0 : s_nMaxShareRouteIndex; r < NAV_MAX_ROUTES; r++)
      T_NAV_bProcessRouteWaypoints((U16)r, NONE);
    s_deleteOrphans();
  }
  if (s_nMaxShareRouteIndex <= s_nMinLockRouteIndex) s_nSeperateRouteIndex = (s_nMaxShareRouteIndex + s_nMinLockRouteIndex) / 2;
  L_MUTEX_Unlock(RES_NAV_DATA);
}
