/*
 * Converts a stored route into the body sent over the link and merges a route received from the
 * motor into the one being navigated. T_CORVIO_bGmsgUpdateRoute is the entry for received bodies:
 * with no route active it starts following the body, otherwise s_merge works on a copy of the old
 * list, matches the received points to stored waypoints and writes the result back. The mode
 * state's u16ActiveRouteNdx selects the target: a stored route by its index, or the current route
 * when the index is NONE. The current route keeps its origin in entry 0, which is taken off before
 * the merge and put back after it.
 */
#include "t_corvio_route.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_corvio_waypt.h"
#include "t_nav_group.h"
#include "t_nav_route.h"
#include "t_nav_task.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_list.h"
#include "u_unicode.h"
#include "u_wstring.h"

static const G_DATA_TYPE* const s_nameMembers[] = {&DT_UNSIGNED16, nullptr};
static const G_DATA_TYPE s_DT_ROUTE_NAME =
    G_DATATYPE_STANDARD(s_DT_ROUTE_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, sizeof(U16[20]), alignof(U16), s_nameMembers);
static const G_DATA_TYPE* const s_pointMembers[] = {&DT_CRVO_U_WAYPOINT, nullptr};
static const G_DATA_TYPE s_DT_ROUTE_POINTS = G_DATATYPE_STANDARD(
    s_DT_ROUTE_POINTS, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY), alignof(G_DYNAMIC_ARRAY), s_pointMembers);
// One descriptor for each field of GMSG_CRVO_U_ROUTE, in the order of the struct and closed by
// nullptr; a field added to the struct needs its entry at the same place here.
static const G_DATA_TYPE* const s_routeMembers[] = {
    &DT_UNSIGNED32, &s_DT_ROUTE_NAME, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32,
    &DT_SIGNED32,   &DT_SIGNED32,     &DT_UNSIGNED32, &DT_UNSIGNED32, &s_DT_ROUTE_POINTS, nullptr};
const G_DATA_TYPE DT_CRVO_U_ROUTE = G_DATATYPE_STRUCT(DT_CRVO_U_ROUTE, GMSG_CRVO_U_ROUTE, s_routeMembers);

enum : U16 { NONE = 0xFFFF };
enum { ROUTE_NAME_SIZE = 20 };

BOOLEAN T_CORVIO_bRouteToGmsg(GMSG_CRVO_U_ROUTE* pBody, const ROUTE* pRoute)
{
  const U32 n = std::min<U32>(pRoute->nCount, NAV_ROUTE_POINTS);
  // One byte longer than the name, so a name that fills all 20 bytes still ends in a zero for the
  // conversion.
  char name[ROUTE_NAME_SIZE + 1] = {};
  memcpy(name, pRoute->sName, ROUTE_NAME_SIZE);
  UCHAR16 wide[ROUTE_NAME_SIZE + 1] = {};
  U_UNICODE_vFromQZ(wide, name, ROUTE_NAME_SIZE + 1, (U32)nCurrentLanguage());
  memcpy(pBody->uName, wide, sizeof pBody->uName);
  pBody->u32Count = n;
  pBody->u32DateTime = pBody->u32LastUsed = pRoute->u32DateTime;
  // The empty list is set before the first return, so the caller finds a valid array on every
  // path, also when the allocation fails.
  pBody->daWaypts = {0, nullptr};
  if (!n) return TRUE;
  GMSG_CRVO_U_WAYPOINT* points = (GMSG_CRVO_U_WAYPOINT*)H_MEMORY_pvCalloc(n, sizeof(GMSG_CRVO_U_WAYPOINT));
  if (!points) return FALSE;
  pBody->daWaypts = {(int)n, points};
  BOOLEAN ok = TRUE;
  for (U32 i = 0; i < n; i++) {
    WAYPOINT w = {};
    T_NAV_vCopyWaypoint(pRoute->anWaypoint[i], &w);
    // A point that fails doesn't stop the loop, and the list stays attached to the body, so the
    // caller has to free it after FALSE as well.
    if (!T_CORVIO_bWaypointToGmsg(&points[i], &w)) ok = FALSE;
  }
  return ok;
}

// The local index of a received point: the identical stored waypoint, else the one at its
// position, else none yet.
static U16 s_lookUp(const WAYPOINT* w)
{
  const U16 same = T_NAV_GROUP_u16FindWaypoint(w);
  return same != NONE ? same : T_NAV_nFindWaypointAtPosition(w->pt, FALSE);
}

// Stored as the motor named it (an empty name stays empty).
static U16 s_storeNew(WAYPOINT* w)
{
  return T_NAV_nAddWaypoint(w, TRUE);
}

// A waypoint the motor dropped from the route: only a temporary one (made for this route) is
// deleted; the owner's permanent waypoint may serve elsewhere and only leaves the route.
static void s_dropped(U16 index)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  if (w && (w->u8Status & 0x3F) == NAV_STATUS_TEMPORARY) T_NAV_bDeleteTemporaryWaypoint(index);
}

static U32 s_merge(const GMSG_CRVO_U_ROUTE* pBody)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  const bool current = s->u16ActiveRouteNdx == NONE;
  const ROUTE* stored = current ? nullptr : T_NAV_pGetRoute(s->u16ActiveRouteNdx);
  if (!current && !stored) return KX_STATUS_FAIL;
  ROUTE old = {};
  U16 origin = NONE;
  // The list is copied under the lock and merged outside it, so the lock isn't held during the
  // waypoint calls below.
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (current) {
    const ROUTE& r = g_NAV_CurrentRoute;
    origin = r.nCount ? r.anWaypoint[0] : (U16)NONE;
    // Without the origin: five entries give a count of 4, taken from entries 1 to 4; an empty
    // route gives 0.
    old.nCount = r.nCount ? std::min<U32>(r.nCount - 1, NAV_ROUTE_POINTS - 1) : 0;
    memcpy(old.anWaypoint, r.anWaypoint + 1, old.nCount * sizeof(U16));
  } else {
    old = *stored;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);

  const GMSG_CRVO_U_WAYPOINT* bodies = (const GMSG_CRVO_U_WAYPOINT*)pBody->daWaypts.pData;
  if (!bodies || pBody->daWaypts.nCount <= 0) return KX_STATUS_FAIL;
  // A route holds 50 points, the navigated one 49 behind its origin.
  const U32 limit = current ? NAV_ROUTE_POINTS - 1 : NAV_ROUTE_POINTS;
  // The smallest of the announced count, the points delivered and the limit: 60 announced with 55
  // delivered to a stored route gives 50.
  U32 n = std::min<U32>(std::min<U32>(pBody->u32Count & 0x3FFFFFFF, (U32)pBody->daWaypts.nCount), limit);
  if (n < std::min<U32>(pBody->u32Count & 0x3FFFFFFF, (U32)pBody->daWaypts.nCount))
    log_me("[%d]%s: route of %u points, the first %u kept", __LINE__, __func__,
           (unsigned)(pBody->u32Count & 0x3FFFFFFF), (unsigned)n);
  // Set before the loop, which reads the flag to choose the status of the received points.
  if (pBody->u32commFlags & KX_COMM_TEMP_ROUTE) s->bRouteIsTemporary = TRUE;
  WAYPOINT recs[NAV_ROUTE_POINTS] = {};
  U16 next[NAV_ROUTE_POINTS] = {};
  for (U32 i = 0; i < n; i++) {
    // A point that does not convert ends the merge before any waypoint is stored or deleted.
    if (!T_CORVIO_bGmsgToWaypoint(&recs[i], &bodies[i])) return KX_STATUS_FAIL;
    if (recs[i].u8Status != NAV_STATUS_TEMPORARY)
      recs[i].u8Status = s->bRouteIsTemporary ? NAV_STATUS_TEMPORARY : NAV_STATUS_WAYPOINT;
    next[i] = s_lookUp(&recs[i]);
  }
  s->u32TotalDist = pBody->u32TotalLengthFt;

  U16* list = old.anWaypoint;
  const U32 oldCount = std::min<U32>(old.nCount, NAV_ROUTE_POINTS);
  // With equal counts only the differing entries change. An unknown point counts as the old one
  // moved, so it inherits the old name if it came with the default "Point".
  if (n == oldCount) {
    for (U32 i = 0; i < n; i++) {
      if (list[i] == next[i]) continue;
      if (next[i] == NONE) {
        const WAYPOINT* was = T_NAV_pGetWaypoint(list[i]);
        if (was && strncmp(recs[i].sName, "Point", NAV_NAME_SIZE) == 0) memcpy(recs[i].sName, was->sName, NAV_NAME_SIZE);
        T_NAV_bDeleteTemporaryWaypoint(list[i]);
        list[i] = s_storeNew(&recs[i]);
      } else {
        list[i] = next[i];
      }
    }
  } else if (n < oldCount) {
    // Fewer points: the first difference marks the removed one. Old 7 8 9 with received 7 9 gives
    // p = 1, so 8 is dropped and the list becomes 7 9. If the shorter list matches throughout,
    // only the count shrinks.
    U32 p = 0;
    while (p < n && list[p] == next[p]) p++;
    if (p < n) {
      s_dropped(list[p]);
      for (U32 i = p; i < n; i++) list[i] = next[i];
    }
  } else {
    // More points: the first difference marks the inserted one. Old 7 8 9 with received 7 8 X 9
    // gives p = 2, and X is stored if it has no index yet. As p is at most oldCount, which is
    // below n, next[p] exists.
    U32 p = 0;
    while (p < oldCount && list[p] == next[p]) p++;
    if (next[p] == NONE) {
      if (strncmp(recs[p].sName, "Point", NAV_NAME_SIZE) == 0) memset(recs[p].sName, 0, NAV_NAME_SIZE);
      next[p] = s_storeNew(&recs[p]);
    }
    for (U32 i = p; i < n; i++) list[i] = next[i];
  }
  old.nCount = n;

  const U16 target = (U16)pBody->u32TargetPt;
  if (current) {
    U16* points = (U16*)malloc((n + 1) * sizeof(U16));
    if (!points) return KX_STATUS_FAIL;
    // The origin goes back in front, so the array has n + 1 entries while the count passed on is
    // n.
    points[0] = origin;
    memcpy(points + 1, list, n * sizeof(U16));
    return T_NAV_bReLoadCurrentRoute(points, target, n) ? KX_STATUS_SUCCESS : KX_STATUS_FAIL;
  }
  // The stored route is written first; if that fails, the navigated route is left as it was.
  if (!T_NAV_bSaveRoute(s->u16ActiveRouteNdx, &old, FALSE)) return KX_STATUS_FAIL;
  return T_NAV_bUpdateCurrentRoute(&old, target, (pBody->u32commFlags & KX_COMM_TO_START) ? TRUE : FALSE)
             ? KX_STATUS_SUCCESS
             : KX_STATUS_FAIL;
}

BOOLEAN T_CORVIO_bGmsgUpdateRoute(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  GMSG_CRVO_U_ROUTE* pBody = (GMSG_CRVO_U_ROUTE*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  // The acknowledgement differs with the path taken: a body that starts a route is answered as a
  // follow request, a merged one as an update.
  if (!T_CORVIO_pMode()->bRouteActive) {
    U32 result = T_CORVIO_bProcessRouteFollow(pBody) ? KX_STATUS_SUCCESS : KX_STATUS_FAIL;
    T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, &DT_UNSIGNED32, &result);
    return TRUE;
  }
  U32 result = s_merge(pBody);
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_UPDATE_ROUTE_ACK, &DT_UNSIGNED32, &result);
  return TRUE;
}
