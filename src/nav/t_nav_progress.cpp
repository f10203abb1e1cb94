// Route progress and the end of navigation, and the save of the current route.
#include "t_nav_progress.h"

#include <string.h>

#include "l_mutex.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_nav_hotmenus.h"
#include "t_nav_items.h"
#include "t_nav_route.h"
#include "t_nav_group.h"
#include "t_nav_route_nbr.h"
#include "t_nav_task.h"
#include "t_startup.h"
#include "t_nav_track.h"
#include "t_nav_views.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Moves the current route from target to target, ends it and stores it as a saved route. INIP is
// the index of the present target in the route's waypoint list, and 0 means that no route point is
// being steered to. Arrival, skip, cancel and stop meet in T_NAV_PROGRESS_vEndOfRoute, which
// either asks about saving or goes straight to T_NAV_vEndNavigationNow; the answers to the
// question arrive there too. The completion callback waits in a global meanwhile. Changes to the
// route's waypoint list are made under RES_NAV_DATA.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtSaveCurrentRoute = T_NAV_TEXT_SaveCurrentRoute;
static const ARRAY_OF_STRING_PTRS& s_txtSkipNext = T_NAV_TEXT_SkipNextWaypoint;
static const ARRAY_OF_STRING_PTRS& s_txtCancelNavigation = T_NAV_TEXT_CancelNavigation;
static const ARRAY_OF_STRING_PTRS& s_txtReverse = T_NAV_TEXT_Reverse;
static const ARRAY_OF_STRING_PTRS& s_txtRemoveTarget = T_NAV_TEXT_RemoveTarget;
static const ARRAY_OF_STRING_PTRS& s_txtRemoveGrid = T_NAV_TEXT_RemoveGrid;
T27(s_txtRouteSaved, "Route {XXX} Saved");
T27(s_txtRoutesFull, "No more routes can be saved. Out of route memory.");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");

enum { QUICK_MENU_ACTIVE = 2, WAYPOINT_TEMPORARY = 2 };

static ROUTE& s_route(void) { return g_NAV_CurrentRoute; }

// The point starts as (0, 0), which is what the caller gets if the copy writes nothing.
static POINT s_waypointPoint(U16 u16Index)
{
  POINT pt = {};
  T_NAV_vCopyWaypointPoint(u16Index, &pt);
  return pt;
}

// With the question on screen, navigation is still running when this returns; one of the two
// handlers ends it later. Entry 0 of a route is its start, so a count of 2 is a single target and
// ends at once, while 3 is two targets and can ask. If CCST cannot be read, no question is asked.
void T_NAV_PROGRESS_vEndOfRoute(NAV_ARRIVAL_COMPLETE_FN pfnComplete, BOOLEAN bAsk)
{
  // Stored before the branch because T_NAV_vEndNavigationNow takes the callback from here, at once
  // or after the answer. A null argument also clears a callback left from an earlier request.
  g_NAV_pEndNavigationComplete = pfnComplete;
  U32 state = 0;
  const bool bStateKnown = H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) == TRUE;
  if (bAsk && s_route().nCount > 2 && bStateKnown && state != STATE_POINT_OF_SALE)
    T_MESSAGEBOX_vSetupConfMessageWithTitle(s_txtSaveCurrentRoute[nCurrentLanguage()], T_NAV_vEndNavigationOnly,
                                            T_NAV_vSaveRouteAndEndNavigation, TRUE, 0);
  else
    T_NAV_vEndNavigationNow();
  T_NAV_ROUTE_vRestartAutoZoom();
}

void T_NAV_vOnArrival(NAV_ARRIVAL_COMPLETE_FN pfnComplete)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const ROUTE& route = s_route();
  const U32 nip = T_NAV_ITEM_u32("INIP", 0);
  // With four entries, INIP 1 or 2 moves on to 2 or 3; INIP 3 gives 4, which is not below the
  // count, so the route ends. INIP 0 takes that path as well.
  if (nip != 0 && nip + 1 < route.nCount && nip + 1 < NAV_ROUTE_POINTS) {
    const U32 next = nip + 1;
    T_NAV_ITEM_vU32("INIP", next);
    g_NAV_Route.nRoutePointTarget++;
    // The point just reached becomes the origin waypoint of the new leg, but the origin position
    // stored next comes from ILAT and ILON, the boat's own, and not from the waypoint.
    H_DATABASE_bUpdateValueU32(FCC("IOWP"), route.anWaypoint[next - 1], P_NORMAL);
    g_NAV_ptOWT.y = T_NAV_ITEM_s32("ILAT", g_NAV_ptOWT.y);
    g_NAV_ptOWT.x = T_NAV_ITEM_s32("ILON", g_NAV_ptOWT.x);
    g_NAV_u32TimeOWT.store(T_NAV_ITEM_u32("IDTM", 0));
    H_DATABASE_bUpdateValueU32(FCC("IDWP"), route.anWaypoint[next], P_NORMAL);
    // TRLX receives the bearing from the reached point to the next one. It keeps its old value
    // when the reached point has no record, since there is then no position to measure from.
    if (T_NAV_pGetWaypoint(route.anWaypoint[next - 1])) {
      double b = 0;
      const POINT from = s_waypointPoint(route.anWaypoint[next - 1]), to = s_waypointPoint(route.anWaypoint[next]);
      nv_RouteAngle(&from, &to, &b);
      H_DATABASE_bUpdateValueFloat(FCC("TRLX"), (F32)b, P_NORMAL);
    }
    // On this path the callback runs with RES_NAV_DATA held, and navigation goes on to the next
    // point.
    if (pfnComplete) pfnComplete();
    T_NAV_ITEM_vBoolean("IARO", FALSE);
    g_NAV_bRecalculate = FALSE;
    L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  // The lock is given up before the end of the route is handled, which may open a message box or
  // run the completion callback.
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (!T_NAV_ITEM_bTrue("IPNO")) T_NAV_PROGRESS_vEndOfRoute(pfnComplete, TRUE);
  g_NAV_bRecalculate = FALSE;
}

// Removes the present target from the route: INIP then names the next point.
static void s_dropTarget(U32 nip)
{
  ROUTE& route = s_route();
  // The tail moves down one place over the target: with entries 5, 7, 9, 11 and INIP 1 the list
  // becomes 5, 9, 11 and INIP 1 now means 9. A further target must follow the dropped one, as IDWP
  // is set from the entry that moves in; both callers deal with the last target beforehand.
  memmove(&route.anWaypoint[nip], &route.anWaypoint[nip + 1], (NAV_ROUTE_POINTS - 1 - nip) * sizeof(U16));
  route.anWaypoint[NAV_ROUTE_POINTS - 1] = 0;
  route.nCount = route.nCount - 1;
  H_DATABASE_bUpdateValueU32(FCC("IDWP"), route.anWaypoint[nip], P_NORMAL);
}

// The new leg runs from the boat: its drawn position replaces the skipped point's.
static void s_legFromBoat(void)
{
  // The origin is read after the recalculation, as in T_NAV_vResetXTE. This overwrites the slot of
  // the skipped point and steps past it, so the drawn-point index rises while INIP stays the same;
  // the two indices need not agree after a skip. When the drawn points are full, nothing is
  // written.
  T_NAV_vRecalculate();
  NAV_ROUTE_STATE& st = g_NAV_Route;
  if (st.nRoutePointTarget < NAV_ROUTE_POINTS) {
    st.aptRoutePoint[st.nRoutePointTarget] = g_NAV_ptRecalculateOrigin;
    st.nRoutePointTarget++;
  }
}

void T_NAV_vSkipNextWaypoint(void)
{
  // Without a route target the request is refused and the menus stay open.
  if (T_NAV_ITEM_u32("INIP", 0) == 0) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_MENU_vRemoveMenus();
  // While IPNE is true the skip is handed to the autopilot and the local route is not touched
  // here.
  if (T_NAV_ITEM_bTrue("IPNE"))
    U_CORVIO_vSkipNextRoutePt();
  else
    T_NAV_vSkipCurrentRouteWaypoint();
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vSkipCurrentRouteWaypoint(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 nip = T_NAV_ITEM_u32("INIP", 0);
  ROUTE& route = s_route();
  if (nip == 0 || nip >= route.nCount) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  // Skipping the last target amounts to finishing the route, so it takes the same path as the last
  // arrival, with the lock released first.
  if (nip + 1 == route.nCount) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_PROGRESS_vEndOfRoute(nullptr, TRUE);
    g_NAV_bRecalculate = FALSE;
    return;
  }
  // The index is kept before the deletion, because the entry may hold another waypoint afterwards.
  // The cursor waypoint is cleared only if it was the one deleted.
  const U16 target = route.anWaypoint[nip];
  if (T_NAV_bDeleteTemporaryWaypoint(target) && target == T_NAV_ITEM_u32("ICWP", NAV_NO_WAYPOINT))
    T_NAV_vUpdateCursorWaypoint(NAV_NO_WAYPOINT);
  // The store may already have taken the deleted waypoint out of the route.
  if (route.anWaypoint[nip] == target) s_dropTarget(nip);
  s_legFromBoat();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Unlike T_NAV_vSkipCurrentRouteWaypoint, this deletes no temporary waypoint, and at the last
// target it turns round instead of ending.
void T_NAV_vUnifiedNextRouteWaypoint(U16 u16Route)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 nip = T_NAV_ITEM_u32("INIP", 0);
  ROUTE& route = s_route();
  if (nip == 0 || nip >= route.nCount) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  if (nip + 1 == route.nCount) {
    const POINT boat = {T_NAV_ITEM_s32("ILON", 0), T_NAV_ITEM_s32("ILAT", 0)};
    const ROUTE* stored = T_NAV_pGetRoute(u16Route);
    if (stored) {
      // T_NAV_vTravelRoute gets a copy, so its input does not point into the route store it may
      // work on.
      const ROUTE copy = *stored;
      const BOOLEAN bWasReverse = g_NAV_Route.bInReverse;
      // The direction flag is the opposite of the present one. After a forward run over a stored
      // route of 5 points the start argument is 4 with TRUE; after a reverse run it is 2 with
      // FALSE.
      T_NAV_vTravelRoute(&copy, u16Route, bWasReverse ? (U16)2 : (U16)(copy.nCount - 1), bWasReverse ? FALSE : TRUE,
                         &boat);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  s_dropTarget(nip);
  s_legFromBoat();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vResetXTE(void)
{
  U_MENU_vClearMenus();
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vRecalculate();
  NAV_ROUTE_STATE& st = g_NAV_Route;
  // Needs room for one more drawn point and a target no further than the end of the used ones;
  // otherwise the points stay as they are.
  if (st.nRoutePointUsed < NAV_ROUTE_POINTS && st.nRoutePointTarget < st.nRoutePointUsed + 1) {
    const S32 t = st.nRoutePointTarget;
    // Inserts the boat's position ahead of the target, where a skip would overwrite. With 4 points
    // used and target 2, entries 2 and 3 move to 3 and 4, the boat goes into 2, and the counters
    // become 5 and 3. If the target equals the used count, no bytes move and the point is
    // appended.
    memmove(&st.aptRoutePoint[t + 1], &st.aptRoutePoint[t], (size_t)(st.nRoutePointUsed - t) * sizeof(POINT));
    st.aptRoutePoint[t] = g_NAV_ptRecalculateOrigin;
    st.nRoutePointUsed++;
    if (st.nRoutePointTarget < NAV_ROUTE_POINTS) st.nRoutePointTarget++;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_ITEM_vClick(true);
}

// Deletes the temporary waypoints of the current route, clearing the cursor, target-ring and
// grid waypoints that were among them.
static void s_deleteTemporaryPoints(void)
{
  // Read once before the loop, so each deleted waypoint is compared with the marks as they stood
  // at the start.
  const U32 cursor = T_NAV_ITEM_u32("ICWP", NAV_NO_WAYPOINT), rings = T_NAV_ITEM_u32("ITWP", NAV_NO_WAYPOINT),
            grid = T_NAV_ITEM_u32("IGWP", NAV_NO_WAYPOINT);
  ROUTE& route = s_route();
  // The index advances only at the foot of the loop. With 5, 7, 9 and the 7 taken out by the
  // store, entry 1 becomes 9 and has to be examined in the same place.
  for (U32 i = 0; i < route.nCount && i < NAV_ROUTE_POINTS;) {
    const U16 wp = route.anWaypoint[i];
    const bool bDeleted = wp != NAV_NO_WAYPOINT && T_NAV_bDeleteTemporaryWaypoint(wp);
    if (bDeleted && wp == cursor) T_NAV_vUpdateCursorWaypoint(NAV_NO_WAYPOINT);
    if (bDeleted && wp == rings) {
      H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_WAYPOINT, P_NORMAL);
      T_NAV_VIEWS_vUnregisterHot(s_txtRemoveTarget);
    }
    if (bDeleted && wp == grid) {
      H_DATABASE_bUpdateValueU32(FCC("IGWP"), NAV_NO_WAYPOINT, P_NORMAL);
      T_NAV_VIEWS_vUnregisterHot(s_txtRemoveGrid);
    }
    // The store may have taken the deleted point out of the route: then entry i is the next one.
    if (!(bDeleted && i < route.nCount && route.anWaypoint[i] != wp)) i++;
  }
}

// The menus of a navigation that ended: its own items go, the track items come back.
static void s_endMenus(U32 nip, BOOLEAN bAutopilot)
{
  if (nip && !bAutopilot) U_MENU_bUnregisterHotMenuItem(s_txtCancelNavigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
  if (!nip && !bAutopilot) return;
  // While a man-overboard waypoint is set, the skip and save items are left in place.
  if (g_NAV_u16MOBWaypoint.load() == NAV_NO_MOB) {
    T_NAV_VIEWS_vUnregisterHot(s_txtSkipNext);
    T_NAV_VIEWS_vUnregisterHot(s_txtSaveCurrentRoute);
  }
  if (g_NAV_bTrackEnable.load()) T_NAV_TRACK_vRegisterHotItems();
}

void T_NAV_PROGRESS_vLiveMapStartHere(void)
{
  F32 lat = 0, lon = 0;
  H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, nullptr, nullptr);
  H_DATABASE_bFetchFloat(FCC("ILND"), &lon, nullptr, nullptr);
  T_DEPTHORA_LIVE_vSetDPLSimulationPosition(lat, lon);
}

void T_NAV_PROGRESS_vResetRouteStart(void)
{
  NAV_ROUTE_STATE& st = g_NAV_Route;
  st.bShortenedRoute = FALSE;
  st.s32MiddleWPIndex = -1;
  st.bInitialTravelBackwards = FALSE;
  // A negative index means that there is no start waypoint. It is set to -1 after the deletion, so
  // a second call deletes nothing.
  if (st.s16RouteStartWPIndex >= 0) {
    T_NAV_bDeleteTemporaryWaypoint((U16)st.s16RouteStartWPIndex);
    st.s16RouteStartWPIndex = -1;
  }
}

void T_NAV_vEndNavigationNow(void)
{
  // A save question still on screen would refer to a route that is about to be emptied.
  T_MESSAGEBOX_vRemoveAllMatching(s_txtSaveCurrentRoute[nCurrentLanguage()]);
  // IPNE and INIP are read before INIP is cleared, since the menu and waypoint clean-up below
  // depend on what was running.
  const BOOLEAN bAutopilot = T_NAV_ITEM_bTrue("IPNE");
  const U32 nip = T_NAV_ITEM_u32("INIP", 0);
  T_NAV_ITEM_vU32("INIP", 0);
  if (T_NAV_ITEM_bSimulating()) T_NAV_PROGRESS_vLiveMapStartHere();
  // The travelled route's index is taken before CCRT is set to -1, because the re-registration
  // needs to know which route has ended.
  const S32 travelled = T_NAV_ITEM_s32("CCRT", 0);
  T_NAV_ITEM_vS32("CCRT", -1);
  T_NAV_vReregisterEndedRoute(travelled);
  s_endMenus(nip, bAutopilot);
  if (nip || bAutopilot) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Must come before the count is zeroed, as it walks the route up to that count.
    s_deleteTemporaryPoints();
    ROUTE& route = s_route();
    route.nCount = 0;
    memset(route.sName, 0, sizeof route.sName);
    route.u32DateTime = 0;
    g_NAV_Route.nRoutePointTarget = 1;
    g_NAV_Route.nRoutePointUsed = 0;
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  // The completion callback runs once: a later end without one must not repeat it.
  NAV_ARRIVAL_COMPLETE_FN pfnComplete = g_NAV_pEndNavigationComplete;
  // Cleared before the call, so a callback that itself ends navigation does not find itself here
  // again.
  g_NAV_pEndNavigationComplete = nullptr;
  if (pfnComplete) {
    pfnComplete();
    T_NAV_PROGRESS_vResetRouteStart();
  }
  // This reset follows the callback, which therefore still finds pCurrentRoute and the direction
  // flag as they were during navigation. It also runs when nothing was being navigated.
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_CurrentRoute = ROUTE{};
  g_NAV_CurrentRoute.bRtNotShared = 1;
  g_NAV_Route.pCurrentRoute = nullptr;
  g_NAV_Route.bInReverse = FALSE;
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_VIEWS_vUnregisterHot(s_txtReverse);
  g_NAV_Route.bCurrentActiveRouteMenuCreated = FALSE;
  T_NAV_ITEM_vBoolean("CCNC", FALSE);
  NAV_ROUTE_STATE& st = g_NAV_Route;
  // A save that stored the route has already reset this index, so what remains is an end without
  // one. A temporary route is then removed with its temporary waypoints, which go before the
  // record that lists them; any other route is kept.
  if (st.u16UnifiedRouteSave != NAV_NO_WAYPOINT) {
    if (st.bUnifiedTempRoute) {
      L_MUTEX_LockWait(RES_NAV_DATA);
      const ROUTE* r = T_NAV_pGetRoute(st.u16UnifiedRouteSave);
      for (U32 i = 0; r && i < r->nCount && i < NAV_ROUTE_POINTS; i++) T_NAV_bDeleteTemporaryWaypoint(r->anWaypoint[i]);
      T_NAV_bDeleteRoute(st.u16UnifiedRouteSave, TRUE);
      L_MUTEX_Unlock(RES_NAV_DATA);
    }
    st.u16UnifiedRouteSave = NAV_NO_WAYPOINT;
  }
}

void T_NAV_vCancelNavigation(void)
{
  // A menu state equal to QUICK_MENU_ACTIVE keeps its menus open.
  if (T_NAV_ITEM_u32("CMNU", 0) != QUICK_MENU_ACTIVE) T_MENU_vRemoveMenus();
  T_NAV_PROGRESS_vEndOfRoute(nullptr, TRUE);
  g_NAV_bRecalculate = FALSE;
  T_NAV_PROGRESS_vResetRouteStart();
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vStopNavigating(BOOLEAN bAsk, NAV_ARRIVAL_COMPLETE_FN pfnComplete)
{
  T_NAV_PROGRESS_vEndOfRoute(pfnComplete, bAsk);
}

void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bAsk, NAV_ARRIVAL_COMPLETE_FN pfnComplete, U16 u16Replace,
                                      BOOLEAN bTemporary)
{
  // Both fields are set before the end is started, because that may finish at once and read them.
  // They also reach the later save: the index makes it keep the route's name and then delete the
  // old record. An unchanged route ends without a question.
  g_NAV_Route.bUnifiedTempRoute = bTemporary;
  g_NAV_Route.u16UnifiedRouteSave = u16Replace;
  T_NAV_PROGRESS_vEndOfRoute(pfnComplete, bAsk && g_NAV_Route.bHasChanged ? TRUE : FALSE);
}

void T_NAV_vSaveRouteAndEndNavigation(void)
{
  if (T_NAV_ITEM_bTrue("IPNE")) U_CORVIO_vSendCommandOneParam(KX_CMD_CLR_ROUTE_CONFIRM, 0x80000);
  // The save has to come first, since ending navigation empties the route it copies.
  T_NAV_vSaveCurrentRoute();
  T_NAV_vEndNavigationNow();
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vEndNavigationOnly(void)
{
  if (T_NAV_ITEM_bTrue("IPNE")) U_CORVIO_vSendCommandOneParam(KX_CMD_CLR_ROUTE_CONFIRM, 0);
  T_NAV_vEndNavigationNow();
  T_NAV_ITEM_vClick(true);
}

// The record of the current route as it is saved: its targets made permanent and local; FALSE
// (the error shown) when a waypoint cannot be stored.
static bool s_routeRecord(ROUTE* pRecord)
{
  const ROUTE& route = s_route();
  // With no route to replace, a default name is fetched and also written into the current route. A
  // replacement keeps the current name and date.
  if (g_NAV_Route.u16UnifiedRouteSave == NAV_NO_WAYPOINT) {
    const char* pName = T_NAV_GROUP_pGetDefaultRouteName();
    if (!pName) {
      T_NAV_vSetNavUIError(s_txtRoutesFull);
      return false;
    }
    U_WSTRING_vAscii2Unicode(g_NAV_CurrentRoute.sName, pName, sizeof g_NAV_CurrentRoute.sName, FALSE);
    memcpy(pRecord->sName, route.sName, sizeof pRecord->sName);
  } else {
    memcpy(pRecord->sName, route.sName, sizeof pRecord->sName);
    pRecord->u32DateTime = route.u32DateTime;
  }
  // Entry 0, the start, is left out and each target moves down one: a current route of 4 entries
  // is stored as 3, with entry 1 in place 0.
  for (U32 i = 1; i < route.nCount && i < NAV_ROUTE_POINTS; i++) {
    const U16 wp = route.anWaypoint[i];
    if ((wp & 0x3000) == 0) T_NAV_vMakeWaypointPermanent(wp);
    // The record takes the index returned here, which may differ from the one in the current
    // route.
    const U16 local = T_NAV_TWR_u16MakeLocal(wp);
    if (local == NAV_NO_WAYPOINT) {
      T_NAV_vSetNavUIError(s_txtWaypointsFull);
      return false;
    }
    pRecord->anWaypoint[i - 1] = local;
  }
  pRecord->nCount = route.nCount - 1;
  return true;
}

void T_NAV_vSaveCurrentRoute(void)
{
  if (s_route().nCount == 0) {
    T_NAV_ITEM_vClick(true);
    return;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  ROUTE record = {};
  if (!s_routeRecord(&record)) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_ITEM_vClick(false);
    return;
  }
  const U16 index = T_NAV_nAddRoute(&record);
  g_NAV_bUpdateHideStatus.store(true);
  if (index == NAV_NO_WAYPOINT) {
    T_NAV_vSetNavUIError(s_txtRoutesFull);
    T_NAV_ITEM_vClick(false);
  } else {
    // Route 5 gives the link 0x8805; an index above 49 gives 0xFFFF.
    const U16 link = index <= 49 ? (U16)((index & 0x37FF) | 0x8800) : (U16)0xFFFF;
    T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), link);
    char acName[21] = {};
    const ROUTE* stored = T_NAV_pGetRoute(index);
    // Copies 20 bytes into 21 zeroed ones, so the name stays terminated even at full length.
    memcpy(acName, stored ? stored->sName : record.sName, 20);
    T_NAV_vSetNavUINote(s_txtRouteSaved, acName, FALSE);
    T_NAV_ITEM_vClick(true);
  }
  // The route this save replaces goes only once the new one is stored.
  NAV_ROUTE_STATE& st = g_NAV_Route;
  if (st.u16UnifiedRouteSave != NAV_NO_WAYPOINT) {
    if (index != NAV_NO_WAYPOINT) T_NAV_bDeleteRoute(st.u16UnifiedRouteSave, FALSE);
    // Reset whether or not the new route was stored, so the end of navigation that may follow does
    // not act on the old one.
    st.u16UnifiedRouteSave = NAV_NO_WAYPOINT;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}
