// The current route: starts, route loading, reversal, replacement and the published leg.
#include "t_nav_route.h"

#include <stdlib.h>
#include <string.h>

#include "l_mutex.h"
#include "t_nav_items.h"
#include "t_nav_progress.h"
#include "t_nav_route_nbr.h"
#include "t_nav_task.h"
#include "t_startup.h"
#include "t_nav_views.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Keeps the current route, its drawn copy and the database items of the active leg in step while a
// navigation starts, grows, reverses or loses a point. The loaders end any running navigation,
// empty the route and feed their points one by one to T_NAV_bWaypointToCurrentRoute, which starts
// a navigation with the first and appends the rest. Entry 0 of the route is the origin, so a
// stored route's point k normally loads forward as entry k + 1, and INIP, the entry being headed
// for, is at least 1 during a navigation. Route and state are shared under RES_NAV_DATA, which
// these functions take again while already holding it.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtStart, "START");
T27(s_txtStarted, "Navigation started toward waypoint {XXX}");
T27(s_txtAlready, "Waypoint {XXX} already in the current route");
T27(s_txtAdded, "Waypoint {XXX} added to the current route");
T27(s_txtRouteFull, "No more waypoints can be added to the route");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtBegun, "Navigation begun along route {XXX}");
T27(s_txtBegunReverse, "Navigation begun along route {XXX} in reverse");
static const ARRAY_OF_STRING_PTRS& s_txtCancelNavigation = T_NAV_TEXT_CancelNavigation;
static const ARRAY_OF_STRING_PTRS& s_txtSaveCurrentRoute = T_NAV_TEXT_SaveCurrentRoute;
static const ARRAY_OF_STRING_PTRS& s_txtClearTrack = T_NAV_TEXT_ClearCurrentTrack;
static const ARRAY_OF_STRING_PTRS& s_txtSaveTrack = T_NAV_TEXT_SaveCurrentTrack;
static const ARRAY_OF_STRING_PTRS& s_txtReverse = T_NAV_TEXT_Reverse;
enum { WAYPOINT_TEMPORARY = 2 };

static NAV_ROUTE_STATE s_idle(void)
{
  NAV_ROUTE_STATE st = {};
  // The target starts at 1 because entry 0 of the drawn route is the origin, which is not headed
  // for.
  st.nRoutePointTarget = 1;
  st.u16UnifiedRouteSave = NAV_NO_WAYPOINT;
  st.s32MiddleWPIndex = -1;
  st.s16RouteStartWPIndex = -1;
  return st;
}

NAV_ROUTE_STATE g_NAV_Route = s_idle();

static ROUTE& s_route(void) { return g_NAV_CurrentRoute; }

namespace {
// Holds RES_NAV_DATA for a scope, so the many early returns below release it too. Scopes nest:
// adding the first point locks, then calls the start, which locks again, so the mutex has to let
// its holder in a second time.
struct NavLock {
  NavLock() { L_MUTEX_LockWait(RES_NAV_DATA); }
  ~NavLock() { L_MUTEX_Unlock(RES_NAV_DATA); }
  NavLock(const NavLock&) = delete;
  NavLock& operator=(const NavLock&) = delete;
};
}  // namespace

void T_NAV_ROUTE_vResetState(void) { g_NAV_Route = s_idle(); }

void T_NAV_ROUTE_vAppendPoint(POINT pt)
{
  // A full array drops the point silently and leaves the count as it was, so nRoutePointUsed stays
  // a valid length for the drawing copy.
  if (g_NAV_Route.nRoutePointUsed < NAV_ROUTE_POINTS) g_NAV_Route.aptRoutePoint[g_NAV_Route.nRoutePointUsed++] = pt;
}

void T_NAV_vGetRouteDrawing(NAV_ROUTE_DRAWING* pDrawing)
{
  static POINT s_aDrawn[NAV_ROUTE_POINTS];  // the view task's copy
  NavLock lock;
  const NAV_ROUTE_STATE& st = g_NAV_Route;
  const S32 nMax = (S32)NAV_ROUTE_POINTS;
  // The count is signed and becomes a size_t in the copy below, where a negative value would turn
  // into a huge length, hence the clamp at both ends.
  const S32 used = st.nRoutePointUsed < 0 ? 0 : st.nRoutePointUsed > nMax ? nMax : st.nRoutePointUsed;
  memcpy(s_aDrawn, st.aptRoutePoint, (size_t)used * sizeof(POINT));
  *pDrawing = NAV_ROUTE_DRAWING{s_aDrawn, used, st.nRoutePointTarget, (BOOLEAN)(st.s32MiddleWPIndex >= 0),
                                st.pCurrentRoute};
}

void T_NAV_ROUTE_vRestartAutoZoom(void)
{
  if (g_NAV_pAutoZoomTimer) L_TIMER_Start(g_NAV_pAutoZoomTimer, 5000, 0, SEMA_NAVI_AUTOZOOM_RESTORE);
}

void T_NAV_ROUTE_vWaypointName(U16 u16Index, char acName[13])
{
  // Cleared first, so an index without a waypoint gives an empty string instead of old buffer
  // contents.
  memset(acName, 0, 13);
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16Index);
  if (w) memcpy(acName, w->sName, sizeof w->sName);
}

static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[nCurrentLanguage()]; }

static POINT s_waypointPoint(U16 u16Index)
{
  POINT pt = {};
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16Index);
  if (w) pt = w->pt;
  return pt;
}

// Limits a stored count to the array size, so loops over anWaypoint stay inside it whatever nCount
// holds.
static S32 s_pointCount(const ROUTE& r) { return r.nCount < (U32)NAV_ROUTE_POINTS ? (S32)r.nCount : (S32)NAV_ROUTE_POINTS; }

static F32 s_bearing(POINT from, POINT to)
{
  double b = 0;
  nv_RouteAngle(&from, &to, &b);
  return (F32)b;
}

// A temporary waypoint at a position with the depth of the boat; 0xFFFF when the store is full.
static U16 s_addTemporary(POINT pt, const char* pName)
{
  WAYPOINT w = {};
  w.u8Status = WAYPOINT_TEMPORARY;
  w.pt = pt;
  w.u16Depth = T_NAV_ITEM_u16DepthCm();
  // Without a name sName stays empty. s_reverseOrigin relies on that to recognise an origin it
  // made itself and may move.
  if (pName) U_WSTRING_vw_strncpy(w.sName, pName, sizeof w.sName, FALSE);
  return T_NAV_nAddWaypoint(&w, TRUE);
}

static void s_registerCancel(void)
{
  // With IPNE set the cancel entry is not registered from here.
  if (!T_NAV_ITEM_bTrue("IPNE"))
    U_MENU_bRegisterHotActionMenu(s_txtCancelNavigation, nullptr, MENU_CANCEL_NAV, T_NAV_vCancelNavigation, TRUE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
}

// Settles both ends of the leg before touching the route: the origin is found or created, then the
// destination is made local. Both failure returns come before the route's points, count and leg
// items are written, so those keep their old values. On success the route is exactly origin and
// destination, whatever it held before.
BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U32 u32Waypoint, const POINT* pOrigin)
{
  NavLock lock;
  T_NAV_ITEM_vBoolean("IAZR", T_NAV_ITEM_bTrue("SARS") ? FALSE : TRUE);
  ROUTE& route = s_route();
  route.u32DateTime = T_NAV_ITEM_u32DateTime();
  U16 origin = T_NAV_nFindWaypointAtPosition(*pOrigin, TRUE);
  const bool bCreated = origin == NAV_NO_WAYPOINT;
  if (bCreated) origin = s_addTemporary(*pOrigin, s_text(s_txtStart));
  // Remembers where route navigation first began, for a later reversal to return to; further
  // starts keep it while the index is set. If the store was full, origin is 0xFFFF, which becomes
  // -1 as an S16 and so still reads as none.
  if (g_NAV_Route.s16RouteStartWPIndex == -1) {
    WAYPOINT& begin = g_NAV_Route.RouteStartWaypoint;
    begin = WAYPOINT{};
    begin.u8Status = WAYPOINT_TEMPORARY;
    begin.u8Icon = FLAG_ICON;
    begin.pt = *pOrigin;
    begin.u16Depth = T_NAV_ITEM_u16DepthCm();
    strncpy(begin.sName, "BEGIN", sizeof begin.sName);
    g_NAV_Route.s16RouteStartWPIndex = (S16)origin;
  }
  if (origin == NAV_NO_WAYPOINT) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    return FALSE;
  }
  // The destination may come from any waypoint table, while the route holds local indexes, so the
  // local one is used from here on.
  const U16 dest = T_NAV_TWR_u16MakeLocal((U16)u32Waypoint);
  if (dest == NAV_NO_WAYPOINT) {
    if (bCreated) T_NAV_bDeleteTemporaryWaypoint(origin);  // the origin exists only for this start
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    return FALSE;
  }
  char acName[13];
  T_NAV_ROUTE_vWaypointName(dest, acName);
  if (T_NAV_pGetWaypoint(dest)) T_NAV_vSetNavUINote(s_txtStarted, acName, TRUE);
  // Route entries and drawn points are filled in parallel, origin at 0 and destination at 1, which
  // is why INIP and nRoutePointTarget both start at 1.
  route.anWaypoint[0] = origin;
  route.anWaypoint[1] = dest;
  route.nCount = 2;
  g_NAV_Route.nRoutePointTarget = 1;
  g_NAV_Route.nRoutePointUsed = 0;
  T_NAV_ROUTE_vAppendPoint(*pOrigin);
  T_NAV_ROUTE_vAppendPoint(s_waypointPoint(dest));
  T_NAV_ITEM_vU32("INIP", 1);
  if (T_NAV_ITEM_bSimulating()) T_NAV_ITEM_vBoolean("CDPL", FALSE);
  T_NAV_ITEM_vBoolean("IARO", FALSE);
  T_NAV_ITEM_vBoolean("IARA", TRUE);
  T_NAV_ITEM_vU32("IOWP", origin, D_WAYPOINT);
  if (T_NAV_pGetWaypoint(origin)) g_NAV_ptOWT = s_waypointPoint(origin);
  g_NAV_u32TimeOWT.store(route.u32DateTime);
  g_NAV_u32NavStartTime.store(route.u32DateTime);
  g_NAV_fDistTraveled = -1.0f;
  T_NAV_ITEM_vU32("IDWP", dest, D_WAYPOINT);
  T_NAV_ITEM_vFloat("TRLX", s_bearing(*pOrigin, s_waypointPoint(dest)), D_HEADING);
  // With tracking switched off, the entries for clearing and saving the current track are taken
  // away.
  if (!g_NAV_bTrackEnable.load()) {
    T_NAV_VIEWS_vUnregisterHot(s_txtClearTrack);
    T_NAV_VIEWS_vUnregisterHot(s_txtSaveTrack);
  }
  s_registerCancel();
  return TRUE;
}

BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U32 u32Waypoint)
{
  POINT boat = {};
  // The fix is tested before anything is changed, so a start without one leaves the running
  // navigation as it is.
  if (!T_NAV_ITEM_bBoatPosition(&boat)) {
    T_NAV_vSetNavUIError(s_txtNoFix);
    return FALSE;
  }
  return T_NAV_bStartRouteWithWayptOrigin(u32Waypoint, &boat);
}

// Adds a point to the end of the route, or begins a navigation from the boat when the route is
// empty. The loaders depend on this: they set nCount to 0 and call it for each point, so the first
// call starts and the later ones append.
BOOLEAN T_NAV_bWaypointToCurrentRoute(U32 u32Waypoint)
{
  if (T_NAV_ITEM_u32("CCST", 0) == STATE_PLAYBACK) return FALSE;
  NavLock lock;
  if (u32Waypoint == NAV_NO_WAYPOINT || !T_NAV_pGetWaypoint((U16)u32Waypoint)) return FALSE;
  ROUTE& route = s_route();
  if (route.nCount == 0) return T_NAV_bStartCurrentRouteWithWaypt(u32Waypoint);
  // Two entries are a plain leg from origin to destination; saving is offered when a further point
  // is about to make it a route.
  if (route.nCount == 2)
    T_NAV_VIEWS_vRegisterHotAction(s_txtSaveCurrentRoute, nullptr, MENU_SAVE_CROUTE, T_NAV_vSaveCurrentRoute, TRUE);
  char acName[13];
  T_NAV_ROUTE_vWaypointName((U16)u32Waypoint, acName);
  // Only the last entry is compared, so a waypoint may return later in the route. The repeat
  // counts as success, which lets a load go on: stored points 4, 4, 7 load as 4, 7 behind the
  // origin.
  if (route.anWaypoint[route.nCount - 1] == u32Waypoint) {
    T_NAV_vSetNavUINote(s_txtAlready, acName, TRUE);
    return TRUE;
  }
  // Tested before the write at index nCount, which is valid only up to NAV_ROUTE_POINTS - 1.
  if (route.nCount > NAV_ROUTE_POINTS - 1) {
    T_NAV_vSetNavUIError(s_txtRouteFull);
    return FALSE;
  }
  const U16 local = T_NAV_TWR_u16MakeLocal((U16)u32Waypoint);
  if (local == NAV_NO_WAYPOINT) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    return FALSE;
  }
  route.anWaypoint[route.nCount] = local;
  route.nCount = route.nCount + 1;
  T_NAV_ROUTE_vAppendPoint(s_waypointPoint(local));
  T_NAV_vSetNavUINote(s_txtAdded, acName, TRUE);
  // Each append marks the route as changed; the loaders clear the mark at their end, since loading
  // is not an edit.
  g_NAV_Route.bHasChanged = TRUE;
  return TRUE;
}

// Ends any navigation without a completion callback, as every route load does first.
static void s_endForLoad(void)
{
  g_NAV_pEndNavigationComplete = nullptr;
  T_NAV_vEndNavigationNow();
  T_NAV_ROUTE_vRestartAutoZoom();
}

static void s_noteBegun(const char* pName, BOOLEAN bReverse)
{
  char acName[21] = {};
  // Copies a fixed 20 bytes, so pName has to be a buffer of at least that size; the 21st byte
  // stays zero and ends the text.
  memcpy(acName, pName, 20);
  T_NAV_vSetNavUINote(bReverse ? s_txtBegunReverse : s_txtBegun, acName, FALSE);
}

// Loads a route given by value or from the store, from a chosen point onward, and optionally from
// a given origin. u16StartNumber counts from 1, and 0 means the natural beginning. With 5 points,
// forward from 0 runs indexes 0 to 4, reverse from 0 or 1 runs 4 down to 0, and reverse from 3
// runs 2, 1, 0.
void T_NAV_vTravelRoute(const ROUTE* pRoute, U16 u16Stored, U16 u16StartNumber, BOOLEAN bReverse, const POINT* pStart)
{
  s_endForLoad();
  NavLock lock;
  // The loop reads this copy, because the current route is overwritten and emptied while it is
  // being filled.
  const ROUTE given = *pRoute;
  ROUTE& route = s_route();
  route = given;
  // An empty count makes the first added point start a navigation instead of being appended.
  route.nCount = 0;
  g_NAV_Route.bInReverse = bReverse;
  g_NAV_Route.u16UnifiedRouteSave = NAV_NO_WAYPOINT;
  g_NAV_Route.pCurrentRoute = u16Stored != NAV_NO_WAYPOINT ? T_NAV_pGetRoute(u16Stored) : nullptr;
  if (u16Stored != NAV_NO_WAYPOINT) T_NAV_ITEM_vS32("CCRT", u16Stored);
  g_NAV_Route.nRoutePointTarget = 1;
  g_NAV_Route.nRoutePointUsed = 0;
  // A start position with a zero in either coordinate is treated as not given, and the boat's
  // position is used.
  const bool bUseStart = pStart && pStart->x != 0 && pStart->y != 0;
  const S32 n = s_pointCount(given);
  const S32 first = bReverse ? (u16StartNumber <= 1 ? n : u16StartNumber) : (u16StartNumber == 0 ? 1 : u16StartNumber);
  const S32 step = bReverse ? -1 : 1;
  bool bFirst = true;
  // A start number above the point count puts i outside the range at once, so no point is added.
  for (S32 i = first - 1; i >= 0 && i < n; i += step) {
    const U16 wp = given.anWaypoint[i];
    const BOOLEAN ok = bFirst && bUseStart ? T_NAV_bStartRouteWithWayptOrigin(wp, pStart) : T_NAV_bWaypointToCurrentRoute(wp);
    bFirst = false;
    if (!ok) break;
  }
  s_noteBegun(given.sName, bReverse);
  g_NAV_Route.bHasChanged = FALSE;
}

// Adds points [from, to] of a route (either direction); FALSE at the first failure.
static bool s_addRange(const ROUTE& r, S32 from, S32 to)
{
  // Both ends are included and the end test follows the add, so from equal to to adds one point.
  // Both have to be valid indexes of the route.
  const S32 step = from <= to ? 1 : -1;
  for (S32 i = from;; i += step) {
    if (!T_NAV_bWaypointToCurrentRoute(r.anWaypoint[i])) return false;
    if (i == to) return true;
  }
}

// Loads the stored route, then moves the target to the point u32StartAt, a 0-based index into the
// stored route. The return value is inverted compared with its neighbours: TRUE means that no
// point, or not every point, could be loaded.
BOOLEAN T_NAV_vTravelMemoryRoute(ROUTE* pRoute, U32 u32StartAt, BOOLEAN bReverse)
{
  s_endForLoad();
  T_NAV_VIEWS_vUnregisterHot(s_txtReverse);
  NAV_ROUTE_STATE& st = g_NAV_Route;
  st.bCurrentActiveRouteMenuCreated = FALSE;
  // Uses up the mark left by an earlier shortened load: the start index moves on by one, and the
  // mark is cleared so the shift happens once.
  if (st.bShortenedRoute && !st.bInitialTravelBackwards) {
    st.bShortenedRoute = FALSE;
    u32StartAt++;
  }
  bool ok = false;
  const S32 n = s_pointCount(*pRoute);
  if (n > 0) {
    NavLock lock;
    const ROUTE given = *pRoute;
    ROUTE& route = s_route();
    route = given;
    route.nCount = 0;
    st.nRoutePointTarget = 1;
    st.nRoutePointUsed = 0;
    st.bInReverse = bReverse;
    st.pCurrentRoute = pRoute;
    st.u16UnifiedRouteSave = NAV_NO_WAYPOINT;
    const S32 m = st.s32MiddleWPIndex;
    // Reversing a route that was joined in its middle leads back to the join and then to where
    // navigation began, not to the far end. With 6 points joined forward at index 2, the reversed
    // load is 5, 4, 3, 2 and then the start waypoint.
    const bool bBackToJoin = m >= 0 && m < n && st.bReverse && (bReverse ? !st.bInitialTravelBackwards : st.bInitialTravelBackwards);
    if (bBackToJoin)
      ok = s_addRange(given, bReverse ? n - 1 : 0, m) && T_NAV_bWaypointToCurrentRoute((U16)st.s16RouteStartWPIndex);
    else
      ok = s_addRange(given, bReverse ? n - 1 : 0, bReverse ? 0 : n - 1);
    s_noteBegun(given.sName, bReverse);
    const S32 k = (S32)u32StartAt;
    if (k > 0 && route.nCount >= 2) {
      // s16RouteWPCount is the stored count plus the origin. In the example of 6 points joined at
      // 2, the load gives origin, four points and the start waypoint, 6 entries against 7, so the
      // route is marked as shortened.
      if ((S32)route.nCount < st.s16RouteWPCount) st.bShortenedRoute = TRUE;
      // Converts a stored index to a route entry. With n = 5, forward index 1 is entry 2; in
      // reverse, where index 4 is entry 1, it is entry 4. The limits below keep the target off the
      // origin and within the loaded points.
      S32 target = bReverse ? n - k : k + 1;
      if (target < 1) target = 1;
      if (target > (S32)route.nCount - 1) target = (S32)route.nCount - 1;
      st.nRoutePointTarget = target;
      T_NAV_ITEM_vU32("INIP", (U32)target);
      T_NAV_ITEM_vU32("IDWP", route.anWaypoint[target], D_WAYPOINT);
      // The leg was begun toward entry 1, so it is recalculated once the target has moved.
      T_NAV_vRecalculate();
    }
  }
  st.bHasChanged = FALSE;
  // The reversal mark applies to a single load; left set, the next ordinary load could turn back
  // at the join.
  st.bReverse = FALSE;
  return ok ? FALSE : TRUE;
}

void T_NAV_vTravelSavedRoute(U32 u32Route, U32 u32StartAt, BOOLEAN bReverse)
{
  s_endForLoad();
  T_NAV_VIEWS_vUnregisterHot(s_txtReverse);
  g_NAV_Route.bCurrentActiveRouteMenuCreated = FALSE;
  // Locked by hand so that it can be released before the click and the last item. It stays held
  // during the load because r points into the store.
  L_MUTEX_LockWait(RES_NAV_DATA);
  ROUTE* r = T_NAV_pGetRoute(u32Route);
  if (!r) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_ITEM_vClick(false);
    return;
  }
  // With IPNE set the autopilot module is told to follow the route, and the points are not loaded
  // here.
  if (T_NAV_ITEM_bTrue("IPNE")) {
    const bool bPoints = r->nCount > 0;
    if (bPoints) U_CORVIO_vFollowRouteFromPt(u32Route, u32StartAt, bReverse);
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (bPoints) T_NAV_ITEM_vS32("CCRT", (S32)u32Route);
    T_NAV_ITEM_vClick(bPoints);
    return;
  }
  const BOOLEAN bFailed = T_NAV_vTravelMemoryRoute(r, u32StartAt, bReverse);
  L_MUTEX_Unlock(RES_NAV_DATA);
  // CCRT is written only after a complete load; T_NAV_vReverseRoute uses it to find the stored
  // route again.
  if (!bFailed) T_NAV_ITEM_vS32("CCRT", (S32)u32Route);
  T_NAV_ITEM_vClick(!bFailed);
}

void T_NAV_vTravelSelectedRoute(U32 u32Route, U32 u32StartAt, BOOLEAN bReverse)
{
  T_NAV_vTravelSavedRoute(u32Route, u32StartAt, bReverse);
}

void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Slot, BOOLEAN bReverse)
{
  const U32 cursor = T_NAV_ITEM_u32("ICWP", NAV_NO_WAYPOINT);
  // The slot picks one of five items, IRT0 to IRT4; slot 7 wraps to IRT2.
  const char key[5] = {'I', 'R', 'T', (char)('0' + (u32Slot % 5)), 0};
  const U32 index = T_NAV_ITEM_u32(key, 0xFFFFFFFFu);
  const ROUTE* r = T_NAV_pGetRoute(index);
  if (!r || r->nCount == 0) return;
  S32 m = -1;
  // Takes the first place where the cursor waypoint occurs in the route; without one the call
  // changes nothing.
  for (U32 i = 0; i < r->nCount && i < NAV_ROUTE_POINTS && m < 0; i++)
    if (r->anWaypoint[i] == cursor) m = (S32)i;
  if (m < 0) return;
  g_NAV_Route.s32MiddleWPIndex = m;
  // One more than the stored count, for the origin placed in front of the points.
  g_NAV_Route.s16RouteWPCount = (S16)(r->nCount + 1);
  if (bReverse) g_NAV_Route.bInitialTravelBackwards = TRUE;
  T_NAV_vTravelSavedRoute(index, (U32)m, bReverse);
}

void T_NAV_vReverseRoute(void)
{
  if (T_NAV_ITEM_bTrue("IPNE")) {
    U_CORVIO_vReverseRoute();
    return;
  }
  const S32 stored = T_NAV_ITEM_s32("CCRT", -1);
  if (stored < 0) return;
  const U32 target = T_NAV_ITEM_u32("INIP", 0);
  if (target < 2) {
    // Heading for the route's first point: reversing ends the navigation, as a cancel does.
    g_NAV_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_ROUTE_vRestartAutoZoom();
    g_NAV_bRecalculate = FALSE;
    T_NAV_PROGRESS_vResetRouteStart();
    return;
  }
  // The remembered beginning is put back into the store as a temporary waypoint, so that the
  // reversed route has a valid index to end at.
  const U16 begin = T_NAV_nAddWaypoint(&g_NAV_Route.RouteStartWaypoint, TRUE);
  g_NAV_Route.bReverse = TRUE;
  g_NAV_Route.s16RouteStartWPIndex = (S16)begin;
  // Both branches aim at the point passed last, entry INIP - 1. Forward with INIP 4 that is entry
  // 3, stored index 2, or target - 2. In reverse with 5 points and nCount 6, entry 3 is also
  // stored index 2, or nCount - target.
  if (g_NAV_Route.bInReverse)
    T_NAV_vTravelSavedRoute((U32)stored, s_route().nCount - target, FALSE);
  else
    T_NAV_vTravelSavedRoute((U32)stored, target - 2, TRUE);
}

// The boat's position as the origin of a reversed route: the old temporary origin moved there,
// else a waypoint at exactly that position, else a new temporary one.
static U16 s_reverseOrigin(POINT boat)
{
  const U16 old = s_route().anWaypoint[0];
  WAYPOINT* w = T_NAV_pGetWaypoint(old);
  // Only a nameless temporary may be moved to the boat; an origin made by a normal start carries
  // the START text and stays where it is.
  if (w && w->u8Status == WAYPOINT_TEMPORARY && w->sName[0] == 0) {
    w->pt = boat;
    return old;
  }
  const U16 found = T_NAV_nFindWaypointAtPosition(boat, FALSE);
  return found != NAV_NO_WAYPOINT ? found : s_addTemporary(boat, nullptr);
}

// The leg toward point INIP runs from the boat: the drawn route takes that origin.
static void s_restartLegFromBoat(void)
{
  T_NAV_vRecalculate();
  NAV_ROUTE_STATE& st = g_NAV_Route;
  // The bound keeps the write inside aptRoutePoint; at the end of the array neither the point nor
  // the target changes.
  if (st.nRoutePointTarget < NAV_ROUTE_POINTS) {
    st.aptRoutePoint[st.nRoutePointTarget] = g_NAV_ptRecalculateOrigin;
    st.nRoutePointTarget++;
  }
}

// Mirrors the running route in place without going back to a stored one. When the first point is
// still the target there is nothing behind to return to, so the route ends instead and the result
// is FALSE.
BOOLEAN T_NAV_bReverseCurrentRoute(void)
{
  U32 nip = 0;
  if (!H_DATABASE_bFetchU32(FCC("INIP"), &nip, nullptr, nullptr) || nip == 0) return FALSE;
  if (nip == 1) {
    T_NAV_PROGRESS_vEndOfRoute(nullptr, TRUE);
    T_NAV_ROUTE_vRestartAutoZoom();
    g_NAV_bRecalculate = FALSE;
    return FALSE;
  }
  NavLock lock;
  ROUTE& route = s_route();
  const U32 n = route.nCount;
  POINT boat = {};
  // INIP now lies between 2 and n - 1, which keeps the new target n - INIP + 1 in the same range.
  if (n < 2 || nip >= n || !T_NAV_ITEM_bLastPosition(&boat)) return FALSE;
  const U16 origin = s_reverseOrigin(boat);
  if (origin == NAV_NO_WAYPOINT) return FALSE;
  U16 reversed[NAV_ROUTE_POINTS] = {};
  reversed[0] = origin;
  // The origin is replaced and the rest mirrored: O, A, B, C, D becomes O', D, C, B, A. Heading
  // for C (INIP 3, n 5) gives j = 2 and the new target entry 3, which is B, the point passed last.
  for (U32 i = 1; i < n; i++) reversed[i] = route.anWaypoint[n - i];
  const U32 j = n - nip;
  memcpy(route.anWaypoint, reversed, sizeof reversed);
  g_NAV_Route.bInReverse = g_NAV_Route.bInReverse ? FALSE : TRUE;
  T_NAV_ITEM_vU32("INIP", j + 1);
  T_NAV_ITEM_vU32("IDWP", route.anWaypoint[j + 1], D_WAYPOINT);
  s_restartLegFromBoat();
  return TRUE;
}

// Replaces all points behind the origin with the edited ones. Going forward u16Target is a route
// entry from 1; reversed it is a 0-based index into pEdited, which the loop translates. With 4
// points reversed, index 1 becomes entry 3.
BOOLEAN T_NAV_bUpdateCurrentRoute(const ROUTE* pEdited, U16 u16Target, BOOLEAN bReversed)
{
  if (T_NAV_ITEM_u32("INIP", 0) == 0) return FALSE;
  const U32 e = pEdited->nCount;
  // One place is kept free for the origin, which pEdited does not contain.
  if (e == 0 || e > NAV_ROUTE_POINTS - 1 || u16Target >= e + (bReversed ? 0 : 1)) return FALSE;
  NavLock lock;
  NAV_ROUTE_STATE& st = g_NAV_Route;
  ROUTE& route = s_route();
  U16 points[NAV_ROUTE_POINTS] = {};
  points[0] = route.anWaypoint[0];
  st.nRoutePointTarget = 1;
  // Keeps the drawn origin at entry 0 and refills from entry 1.
  st.nRoutePointUsed = 1;
  U32 target = u16Target;
  for (U32 i = 1; i <= e; i++) {
    const U32 from = bReversed ? e - i : i - 1;
    points[i] = pEdited->anWaypoint[from];
    if (bReversed && from == u16Target) target = i;
    T_NAV_ROUTE_vAppendPoint(s_waypointPoint(points[i]));
  }
  if (target == 0 || target > e) return FALSE;
  st.nRoutePointTarget = (S32)target;
  st.bInReverse = bReversed;
  route.nCount = e + 1;
  memcpy(route.anWaypoint, points, sizeof points);
  T_NAV_ITEM_vU32("INIP", target);
  T_NAV_ITEM_vU32("IDWP", route.anWaypoint[target], D_WAYPOINT);
  T_NAV_vRecalculate();
  st.bHasChanged = TRUE;
  return TRUE;
}

// Takes a finished array of origin and targets. u32Targets does not count the origin, so pPoints
// has to hold u32Targets + 1 elements, which the upper limit keeps within anWaypoint.
BOOLEAN T_NAV_bReLoadCurrentRoute(U16* pPoints, U16 u16Target, U32 u32Targets)
{
  const bool bUsable = pPoints && T_NAV_ITEM_u32("INIP", 0) != 0 && u32Targets >= 1 &&
                       u32Targets <= NAV_ROUTE_POINTS - 1 && u16Target >= 1 && u16Target <= u32Targets;
  if (bUsable) {
    NavLock lock;
    NAV_ROUTE_STATE& st = g_NAV_Route;
    ROUTE& route = s_route();
    st.nRoutePointUsed = 1;
    for (U32 i = 1; i <= u32Targets; i++) T_NAV_ROUTE_vAppendPoint(s_waypointPoint(pPoints[i]));
    st.nRoutePointTarget = u16Target;
    route.nCount = u32Targets + 1;
    memcpy(route.anWaypoint, pPoints, (u32Targets + 1) * sizeof(U16));
    T_NAV_ITEM_vU32("INIP", u16Target);
    T_NAV_ITEM_vU32("IDWP", pPoints[u16Target], D_WAYPOINT);
    T_NAV_vRecalculate();
  }
  // Reached on both outcomes, as the array belongs to this function even when it is refused.
  free(pPoints);
  return bUsable ? TRUE : FALSE;
}

BOOLEAN T_NAV_bUpdateCurrentGoToWayPt(const WAYPOINT* pMoved, U16 u16Index)
{
  // Applies only while entry 1 is the target; the destination and its drawn point are exchanged
  // and the origin stays.
  if (T_NAV_ITEM_u32("INIP", 0) != 1) return FALSE;
  NavLock lock;
  ROUTE& route = s_route();
  route.anWaypoint[1] = u16Index;
  g_NAV_Route.aptRoutePoint[1] = pMoved->pt;
  T_NAV_ITEM_vFloat("TRLX", s_bearing(s_waypointPoint(route.anWaypoint[0]), pMoved->pt));
  return TRUE;
}

// Publishes the leg toward point nip of the current route.
static void s_publishLeg(U32 nip)
{
  // nip has to be at least 1, since the leg begins at entry nip - 1. The bearing runs between the
  // two waypoints, not from the boat.
  const ROUTE& route = s_route();
  T_NAV_ITEM_vU32("INIP", nip);
  T_NAV_ITEM_vU32("IOWP", route.anWaypoint[nip - 1], D_WAYPOINT);
  T_NAV_ITEM_vU32("IDWP", route.anWaypoint[nip], D_WAYPOINT);
  T_NAV_ITEM_vFloat("TRLX", s_bearing(s_waypointPoint(route.anWaypoint[nip - 1]), s_waypointPoint(route.anWaypoint[nip])),
                    D_HEADING);
}

void T_NAV_vUpdateCurrentRouteArray(U16 u16Deleted)
{
  bool bEnd = false;
  {
    NavLock lock;
    ROUTE& route = s_route();
    // Starts at 1, so the origin stays even if it is the deleted waypoint. The first match is
    // removed and the search ends.
    for (U32 i = 1; i < route.nCount && i < NAV_ROUTE_POINTS; i++) {
      if (route.anWaypoint[i] != u16Deleted) continue;
      // Closes the gap through the end of the array; for the last entry the length is 0 and only
      // the clearing below takes effect.
      memmove(&route.anWaypoint[i], &route.anWaypoint[i + 1], (NAV_ROUTE_POINTS - 1 - i) * sizeof(U16));
      route.anWaypoint[NAV_ROUTE_POINTS - 1] = 0;
      route.nCount = route.nCount - 1;
      break;
    }
    // The target stays, unless the route now ends before it: then the last point is the target,
    // and with no target left the navigation ends.
    const U32 nip = T_NAV_ITEM_u32("INIP", 0);
    // With 4 entries and INIP 3, a deletion leaves 3 entries and the leg toward entry 2 is
    // published.
    if (nip != 0 && nip >= route.nCount) {
      if (route.nCount >= 2)
        s_publishLeg(route.nCount - 1);
      else
        bEnd = true;
    }
  }
  // The decision is carried out of the block, so this function has released its lock before the
  // navigation ends.
  if (bEnd) {
    g_NAV_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
  }
}

void T_NAV_vUpdateCurrentRoute(const ROUTE* pEdited)
{
  NavLock lock;
  ROUTE& route = s_route();
  // Exchanges waypoint indexes one for one, so the edited route has to match the current one
  // without its origin; otherwise nothing changes. O, 20, 21 with edited points 7, 9 becomes O, 7,
  // 9.
  if (route.nCount != pEdited->nCount + 1 || route.nCount > NAV_ROUTE_POINTS) return;
  route.u32DateTime = pEdited->u32DateTime;
  for (U32 i = 1; i < route.nCount; i++) {
    T_NAV_bClearTemporaryWaypoint(route.anWaypoint[i]);
    route.anWaypoint[i] = pEdited->anWaypoint[i - 1];
  }
}

void T_NAV_vSetRouteHasChanged(void) { g_NAV_Route.bHasChanged = TRUE; }
ROUTE* T_NAV_pGetCurrentRoute(void) { return &g_NAV_CurrentRoute; }
ROUTE* T_NAV_vGetCurrentRoute(void) { return &g_NAV_CurrentRoute; }

// TRUE as soon as a single point of the stored route is used in the current route, even if another
// route is being travelled; a route that does not exist gives FALSE.
BOOLEAN T_NAV_bIsRouteActive(U32 u32Route)
{
  NavLock lock;
  const ROUTE* r = T_NAV_pGetRoute(u32Route);
  for (U32 i = 0; r && i < r->nCount && i < NAV_ROUTE_POINTS; i++)
    if (T_NAV_bWaypointUsedInRoute(r->anWaypoint[i], &g_NAV_CurrentRoute)) return TRUE;
  return FALSE;
}

S32 T_NAV_nGetRoutesCount(void)
{
  S32 n = 0;
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = T_NAV_pGetRoute(i);
    // Slots without points and hidden routes are not counted.
    if (r && r->nCount && !r->bHide) n++;
  }
  return n;
}
