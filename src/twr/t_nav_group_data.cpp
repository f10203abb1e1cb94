// The group tree: the root and default groups, start-up, groups, links in groups and routes,
// and the tree queries (see t_nav_group_data.h).
#include "t_nav_group_data.h"

#include <string.h>

#include <chrono>

#include "h_database.h"
#include "h_memory.h"
#include "t_nav_group_data_int.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_space.h"
#include "u_wstring.h"
#include "version.h"

// Keeps a tree of group slots in which a header leads to a chain of bodies, and each body holds
// places for links to waypoints, routes, tracks, trailixs or further groups. Start-up finds or
// rebuilds the root, settles the default group and marks the visibility table stale; later calls
// add, remove or replace links by walking a chain. The root's chain has two runs, shared bodies
// first and not-shared ones from the fixed anchor slot on, while any other group has one run of
// its own kind. Slots are read into local copies and written back whole, under a group lock that
// must allow nesting. Queries walk down from the root, which therefore has to exist first.
static const U16 NONE = NAV_LINK_NONE;
static const ARRAY_OF_STRING_PTRS HOME_TEXT = U_WSTRING_TEXT27("Home");

// Both ids stay 0xFFFF until a root is found, built or loaded. The default group falls back to the
// root whenever the stored choice is unusable.
static U16 s_IdRootGroup = NONE;
static U16 s_DefaultGroupID = NONE;

// With no root the S32 result is 65535, not a negative number, so callers have to compare with the
// none value.
S32 T_NAV_GROUP_DATA_nGetRootGroup(void) { return s_IdRootGroup; }
U16 T_NAV_GROUP_DATA_vGetRootGroupIndex(void) { return s_IdRootGroup; }
S32 T_NAV_GROUP_DATA_nGetDefaultGroup(void) { return s_DefaultGroupID; }

// A reserved slot, allocated but not yet written as header or body, does not count.
static BOOLEAN s_isGroupSlotLink(U16 u16Link)
{
  GROUP_SLOT g;
  return T_NAV_bReadGroupSlot(u16Link, &g) &&
         (g.header.u8Status == NAV_STATUS_GROUP_HEADER || g.header.u8Status == NAV_STATUS_GROUP_BODY);
}

// The choice is also stored under SNDG, from where s_takeDefaultGroup picks it up at the next
// start. A refused link leaves both the variable and the stored value as they were.
BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 groupID)
{
  if (!s_isGroupSlotLink(groupID)) return FALSE;
  s_DefaultGroupID = groupID;
  H_DATABASE_bUpdateValueU32(FCC("SNDG"), groupID, P_NORMAL);
  return TRUE;
}

// Places are filled with 0xFFFF because zero is a real link, that of waypoint 0; a merely zeroed
// body would seem full of it.
static GROUP_SLOT s_emptyBody(BOOLEAN bNotShared, U16 u16Next)
{
  GROUP_SLOT b = {};
  b.body.u8Status = NAV_STATUS_GROUP_BODY;
  b.body.bWpNotShared = bNotShared ? 1 : 0;
  b.body.u16NextIndex = u16Next;
  for (U16& item : b.body.u16Item) item = NONE;
  return b;
}

// ---- The root ----
static GROUP_SLOT s_rootHeader(void)
{
  GROUP_SLOT h = {};
  h.header.u8Status = NAV_STATUS_GROUP_HEADER;
  h.header.u8Icon = HOME1_ICON;
  h.header.u16ParentIndex = NONE;
  h.header.u16FirstBodyIndex = NONE;
  U_WSTRING_vw_strncpy(h.header.sName, HOME_TEXT[nCurrentLanguage()], NAV_NAME_SIZE, FALSE);
  return h;
}

// Gives a fresh root its two runs: header, shared body, anchor body. A link that names no header
// is answered with TRUE and nothing is written. When only the second allocation fails, the shared
// body stays hooked with no successor and the answer is FALSE.
BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 indexGroup)
{
  GROUP_SLOT h;
  if (!T_NAV_GROUP_bIsHeader(indexGroup, &h)) return TRUE;
  T_NAV_GROUP_vLock();
  BOOLEAN bDone = FALSE;
  const U16 shared = T_NAV_nAllocGroupSlot(FALSE);
  if (shared != NONE) {
    GROUP_SLOT first = s_emptyBody(FALSE, NONE);
    T_NAV_bSetGroupSlot(shared, &first);
    h.header.u16FirstBodyIndex = shared;
    T_NAV_bSetGroupSlot(indexGroup, &h);
    // The shared body is pointed at the fixed anchor link, not at the link returned here, so the
    // chain joins up only when this first not-shared allocation yields the anchor slot.
    const U16 anchor = T_NAV_nAllocGroupSlot(TRUE);
    if (anchor != NONE) {
      first.body.u16NextIndex = NAV_LINK_ANCHOR;
      T_NAV_bSetGroupSlot(shared, &first);
      const GROUP_SLOT second = s_emptyBody(TRUE, NONE);
      bDone = T_NAV_bSetGroupSlot(anchor, &second);
    }
  }
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// The root header in a new shared slot, made root and default group; FALSE when none is free.
static BOOLEAN s_newRootHeader(void)
{
  const GROUP_SLOT h = s_rootHeader();
  const U16 link = T_NAV_nAllocGroupSlot(FALSE);
  if (link == NONE) return FALSE;
  T_NAV_bSetGroupSlot(link, &h);
  s_IdRootGroup = s_DefaultGroupID = link;
  H_DATABASE_bUpdateValueU32(FCC("SNDG"), link, P_NORMAL);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup(void)
{
  // s_newRootHeader must come first, since it sets the root id that the body call then uses. That
  // call takes the lock again inside this one.
  T_NAV_GROUP_vLock();
  const BOOLEAN bDone = s_newRootHeader() && T_NAV_GROUP_DATA_bAddShareLockBody(s_IdRootGroup);
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// ---- Linking everything into the root ----
static U32 s_collectWaypoints(U16* pList, S32 from, S32 to)
{
  U32 n = 0;
  for (S32 s = from < 0 ? 0 : from; s <= to && s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint((U32)s);
    if (w->u8Status >= NAV_STATUS_WAYPOINT && w->u8Status <= NAV_STATUS_MOB) pList[n++] = (U16)s;
  }
  return n;
}

static U32 s_collectRoutes(U16* pList, S32 from, S32 to)
{
  U32 n = 0;
  for (S32 r = from < 0 ? 0 : from; r <= to && r < NAV_MAX_ROUTES; r++) {
    const ROUTE* route = T_NAV_pGetRoute((U32)r);
    // A route without points still counts when it carries a date and time.
    if ((route->nCount >= 1 && route->nCount <= 49) || route->u32DateTime) pList[n++] = (U16)(NAV_LINK_ROUTE | r);
  }
  return n;
}

static void s_addBatch(U16* pList, U32 n)
{
  if (n) T_NAV_GROUP_DATA_bAddLinks(s_IdRootGroup, pList, n);
}

// Waypoints and routes go in separate batches for the shared and the locked range, because
// s_groupAddList picks the run of the root from the first link of a batch and puts the whole batch
// there. One buffer serves all batches in turn, as each is linked before the next is collected.
void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup(void)
{
  U16* list = (U16*)H_MEMORY_pvMalloc(3100 * sizeof(U16));
  if (!list) return;
  T_NAV_GROUP_vLock();
  s_addBatch(list, s_collectWaypoints(list, 0, T_NAV_s16GetMaxShareWaypointIndex()));
  s_addBatch(list, s_collectWaypoints(list, T_NAV_s16GetMinLockWaypointIndex(), NAV_WAYPOINTS_PER_TABLE - 1));
  s_addBatch(list, s_collectRoutes(list, 0, T_NAV_s16GetMaxShareRouteIndex()));
  s_addBatch(list, s_collectRoutes(list, T_NAV_s16GetMinLockRouteIndex(), NAV_MAX_ROUTES - 1));
  U32 n = 0;
  // The unit ID is part of a track link, so T_NAV_GROUP_DATA_vInitUnitID has to run before this,
  // as s_initGroups sees to.
  for (U32 t = 0; t < NAV_MAX_TRACKS; t++)
    if (T_NAV_pGetTrackHeader(t)->u16Count) list[n++] = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | t);
  s_addBatch(list, n);
  // Trailixs hang below the root too, or the next collection would delete them all
  n = 0;
  for (U32 t = 0; t < NAV_MAX_TRAILIX; t++)
    if (T_NAV_pGetTrailix(t)->tHeader.nCount) list[n++] = (U16)(NAV_LINK_TRAILIX | t);
  s_addBatch(list, n);
  T_NAV_GROUP_vUnlock();
  H_MEMORY_vFree(list);
}

// ---- Start-up ----
static U16 s_findRoot(void)
{
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    GROUP_SLOT h;
    const U16 link = (U16)(NAV_LINK_GROUP | s);
    if (T_NAV_GROUP_bIsHeader(link, &h) && h.header.u16ParentIndex == NONE) return link;
  }
  return NONE;
}

static void s_statistics(BOOLEAN bOnlyStatistic)
{
  T_NAV_TWR_vStatisticWaypointStore(bOnlyStatistic);
  T_NAV_TWR_vStatisticRouteStore(bOnlyStatistic);
}

// bDropped: the group slots it erases are a tree the store lost (no root), not one an upgrade
// replaces.
static void s_rebuildTree(bool bDropped)
{
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const U32 status = T_NAV_TWR_pStoredWaypoint(s)->u8Status;
    // Reserved slots go too, as no chain leads to a slot that was allocated but never written.
    if (status == NAV_STATUS_GROUP_HEADER || status == NAV_STATUS_GROUP_BODY || status == NAV_STATUS_GROUP_RESERVED) {
      T_NAV_vDeleteGpWpSlot(T_NAV_TWR_u16GroupLink(s));
      if (bDropped) T_NAV_GROUP_vDropped(1);
    }
  }
  T_NAV_TWR_vHashWaypoints();  // the counts without the erased slots
  s_statistics(FALSE);
  T_NAV_GROUP_DATA_bBuildRootGroup();
  T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
}

// Runs after the root is settled and the collection is done, so a stored group that has vanished
// meanwhile fails the slot check and the root takes its place, in the store as well.
static void s_takeDefaultGroup(void)
{
  U32 value = NONE;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("SNDG"), &value, &bValid, nullptr) && bValid && s_isGroupSlotLink((U16)value)) {
    s_DefaultGroupID = (U16)value;
    return;
  }
  s_DefaultGroupID = s_IdRootGroup;
  H_DATABASE_bUpdateValueU32(FCC("SNDG"), s_IdRootGroup, P_NORMAL);
}

// The upgrade to grouped management rebuilds the tree of the store the unit starts with; a store
// set up later in the run (an import's, a reload) keeps the tree it holds.
static void s_initGroups(bool bStart)
{
  T_NAV_GROUP_vLock();
  T_NAV_GROUP_DATA_vInitUnitID();
  U32 cgrp = 0;
  BOOLEAN bValid = FALSE;
  // Only a missing or invalid CGRP entry is set to 1; a valid one keeps its value.
  if (!H_DATABASE_bFetchU32(FCC("CGRP"), &cgrp, &bValid, nullptr) || !bValid) H_DATABASE_bUpdateValueU32(FCC("CGRP"), 1, P_NORMAL);
  const bool bUpgrade = bStart && VERSION_bIsUpgradingToGroupedWaypointManagement();
  // In an upgrade the search is skipped, so even a store that has a root goes through the rebuild
  // below.
  s_IdRootGroup = bUpgrade ? NONE : s_findRoot();
  if (s_IdRootGroup != NONE) {
    // Statistics are taken on both sides of the collection, since the collection can delete
    // records and so change the counts.
    s_statistics(TRUE);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(s_IdRootGroup);
    s_statistics(TRUE);
  } else {
    // Erased slots count as dropped only when the root was really missing, not when an upgrade
    // replaces the tree.
    s_rebuildTree(!bUpgrade);
  }
  s_takeDefaultGroup();
  T_NAV_GROUP_DATA_vTreeChanged();
  T_NAV_GROUP_vUnlock();
}

void T_NAV_GROUP_DATA_vInitGroups(void) { s_initGroups(true); }
void T_NAV_GROUP_DATA_vSettleGroups(void) { s_initGroups(false); }

// ---- Roots for loading ----
BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading(void)
{
  T_NAV_GROUP_vLock();
  const BOOLEAN bDone = s_newRootHeader();
  T_NAV_GROUP_DATA_vTreeChanged();
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// Loaded records put their root in slot 0: it becomes root and default group when it is one.
BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup(void)
{
  const U16 link = NAV_LINK_GROUP;  // slot 0
  GROUP_SLOT h;
  T_NAV_GROUP_vLock();
  const BOOLEAN bRoot = T_NAV_GROUP_bIsHeader(link, &h) && h.header.u16ParentIndex == NONE;
  // Without a root in slot 0 the present root, default group and stored value all stay as they
  // are.
  if (bRoot) {
    s_IdRootGroup = s_DefaultGroupID = link;
    H_DATABASE_bUpdateValueU32(FCC("SNDG"), link, P_NORMAL);
    T_NAV_GROUP_DATA_vTreeChanged();
  }
  T_NAV_GROUP_vUnlock();
  return bRoot;
}

// Throws the present grouping away and hangs all stored items below a new root. The erased slots
// are not counted as dropped. The rebuild stores the new root as default, so the fetch that
// follows normally finds a valid group.
void T_NAV_GROUP_DATA_vReloadGroups(void)
{
  T_NAV_GROUP_vLock();
  s_rebuildTree(false);
  s_takeDefaultGroup();
  T_NAV_GROUP_DATA_vTreeChanged();
  T_NAV_GROUP_vUnlock();
}

// ---- Groups ----
U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pNewGroup)
{
  if (!pNewGroup || pNewGroup->u8Status != NAV_STATUS_GROUP_HEADER) return NONE;
  T_NAV_GROUP_vLock();
  const U16 link = T_NAV_nAllocGroupSlot(pNewGroup->bWpNotShared);
  GROUP_SLOT h;
  h.header = *pNewGroup;
  if (link != NONE) T_NAV_bSetGroupSlot(link, &h);
  T_NAV_GROUP_vUnlock();
  return link;
}

// The whole header is replaced, including parent and first body. Start from a header just read and
// change only what is meant to change: a stale first body index would cut the group off from its
// links.
BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 indexGroup, const GROUP_HEADER* pGroup)
{
  if (!pGroup) return FALSE;
  GROUP_SLOT h;
  h.header = *pGroup;
  return T_NAV_bSetGroupSlot(indexGroup, &h);
}

// The seen set has two uses: its answer decides whether the walk goes into the group, and
// afterwards it is the list of headers to free.
static BOOLEAN s_deleteEnter(NAV_GROUP_WALK* w, U16 u16Group, const GROUP_HEADER*)
{
  NAV_GROUP_SEEN* headers = (NAV_GROUP_SEEN*)w->pContext;
  return T_NAV_GROUP_bSeenAdd(headers, u16Group);
}
// A group link whose slot holds no header any more is passed over instead of entered.
static int s_deletePlace(NAV_GROUP_WALK*, U16, U16* pu16Word)
{
  return T_NAV_GROUP_bIsHeader(*pu16Word, nullptr) ? NAV_WALK_ENTER : NAV_WALK_NEXT;
}

// Works in two passes: the walk gathers this group and the groups below it, then their headers are
// freed. Freeing during the walk would take away headers it may still have to read.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 indexGroup)
{
  if (!T_NAV_GROUP_bIsHeader(indexGroup, nullptr)) return FALSE;
  NAV_GROUP_SEEN* headers = (NAV_GROUP_SEEN*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_SEEN));
  NAV_GROUP_WALK* w = (NAV_GROUP_WALK*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_WALK));
  BOOLEAN bDone = FALSE;
  if (headers && w) {
    T_NAV_GROUP_vLock();
    T_NAV_GROUP_vSeenClear(headers);
    memset(w, 0, sizeof *w);
    w->pfnEnter = s_deleteEnter;
    w->pfnPlace = s_deletePlace;
    w->pContext = headers;
    T_NAV_GROUP_bWalk(w, indexGroup);
    // every header the walk entered goes; bodies and items are left for the collection
    for (U32 s = 0; s < NAV_GROUP_SLOTS; s++)
      if (headers->au8Seen[s]) T_NAV_vFreeGroupSlot(T_NAV_TWR_u16GroupLink(s));
    T_NAV_GROUP_vUnlock();
    bDone = TRUE;
  }
  H_MEMORY_vFree(headers);
  H_MEMORY_vFree(w);
  return bDone;
}

// ---- Routes as link targets ----
static const WAYPOINT* s_waypoint(U16 u16Index)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16Index);
  return w && w->u8Status >= NAV_STATUS_WAYPOINT && w->u8Status <= NAV_STATUS_MOB ? w : nullptr;
}

// An empty route with a date and time is in use, so it can take its first point; one with neither
// cannot.
static BOOLEAN s_routeInUse(const ROUTE* r) { return r && (r->nCount || r->u32DateTime); }

// The waypoint as a route point: itself, or a copy of the route's kind (0xFFFF: refused, or no
// room for the copy). A waypoint of the other kind equal to one of the route's is refused.
static U16 s_routePoint(U32 u32Route, const ROUTE* r, U16 u16Waypoint)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16Waypoint);
  if (!w) return NONE;
  if (w->bWpNotShared == r->bRtNotShared) return u16Waypoint;
  // Tested before the copy is made, because the copy is stored as a new waypoint and a refusal
  // afterwards would leave it behind.
  if (T_NAV_bHasSameContentLinkInTargetRoute((U16)(NAV_LINK_ROUTE | u32Route), u16Waypoint)) return NONE;
  WAYPOINT copy = *w;
  copy.bWpNotShared = r->bRtNotShared;
  return T_NAV_nAddWaypoint(&copy, FALSE);
}

static BOOLEAN s_sameWaypoint(U16 a, U16 b) { return T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(a), T_NAV_pGetWaypoint(b)); }

// Appends one point at the end. With bStrict the waypoint must also have a live status;
// T_NAV_GROUP_DATA_bAddLink asks for that, T_NAV_GROUP_DATA_bRouteAddLink does not.
static BOOLEAN s_routeAdd(U32 u32Route, U16 u16Waypoint, BOOLEAN bStrict)
{
  if (!T_NAV_TWR_bIsWaypointLink(u16Waypoint) || u16Waypoint >= NAV_WAYPOINTS_PER_TABLE) return FALSE;
  if (bStrict && !s_waypoint(u16Waypoint)) return FALSE;
  T_NAV_GROUP_vLock();
  BOOLEAN bDone = FALSE;
  ROUTE* r = T_NAV_pGetRoute(u32Route);
  // The limit keeps the write at position nCount inside the point array.
  if (s_routeInUse(r) && r->nCount < NAV_ROUTE_POINTS) {
    const U16 index = s_routePoint(u32Route, r, u16Waypoint);
    // Only the last point is compared, and by content, not by index. With route A, B of the same
    // kind, adding A gives A, B, A, while adding B or a waypoint equal to it is refused.
    if (index != NONE && !(r->nCount > 0 && s_sameWaypoint(r->anWaypoint[r->nCount - 1], index))) {
      ROUTE copy = *r;
      copy.anWaypoint[copy.nCount] = index;
      copy.nCount = copy.nCount + 1;
      bDone = T_NAV_bSaveRoute(u32Route, &copy, FALSE);
    }
  }
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// Adds one point of a series whose state the caller keeps: *pIndex is the next position to write
// and *pLastIndex the point written last, with nCount 0 for the first call. The route's own count
// is not raised here, so it has to cover the expected points beforehand. Example: count 5, then
// two equal waypoints. The first goes to position 0 and *pIndex becomes 1; the second lowers the
// count to 4, leaves *pIndex at 1 and returns FALSE.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, U32* pIndex,
                                             U16* pLastIndex)
{
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexRoute);
  if (route < 0 || !pIndex || !pLastIndex) return FALSE;
  if (!T_NAV_TWR_bIsWaypointLink(indexWaypointToAdd) || indexWaypointToAdd >= NAV_WAYPOINTS_PER_TABLE) {
    T_NAV_TWR_pCalls()->pfnSetNavUIRawNoteWithTimeout("CANNOT ADD this data!", 2);
    return FALSE;
  }
  T_NAV_GROUP_vLock();
  BOOLEAN bDone = FALSE;
  ROUTE copy = *T_NAV_pGetRoute((U32)route);
  const U16 index = s_routePoint((U32)route, &copy, indexWaypointToAdd);
  if (index == NONE) {
    bDone = FALSE;
  } else if (nCount != 0 && *pLastIndex != NONE && s_sameWaypoint(*pLastIndex, index)) {
    if (copy.nCount) copy.nCount = copy.nCount - 1;  // the twin of the point before is left out
    // FALSE is returned although the route was stored, as the lowered count has to be kept.
    T_NAV_vRouteStore((U32)route, &copy, TRUE);
  } else if (*pIndex < NAV_ROUTE_POINTS) {
    copy.anWaypoint[*pIndex] = index;
    (*pIndex)++;
    *pLastIndex = index;
    T_NAV_vRouteStore((U32)route, &copy, TRUE);
    bDone = TRUE;
  }
  T_NAV_GROUP_vUnlock();
  return bDone;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd)
{
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexRoute);
  return route >= 0 && s_routeAdd((U32)route, indexWaypointToAdd, FALSE);
}

// Takes out the first match only: removing 7 from 7, 8, 7, 9 leaves 8, 7, 9 with a count of 3.
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove)
{
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexRoute);
  if (route < 0) return FALSE;
  T_NAV_GROUP_vLock();
  BOOLEAN bDone = FALSE;
  ROUTE copy = *T_NAV_pGetRoute((U32)route);
  // A stored count beyond the array is cut to its size, so the search never reads past the last
  // point.
  const U32 n = copy.nCount < (U32)NAV_ROUTE_POINTS ? (U32)copy.nCount : (U32)NAV_ROUTE_POINTS;
  for (U32 i = 0; i < n && !bDone; i++) {
    if (copy.anWaypoint[i] != indexWaypointToRemove) continue;
    // The whole tail of the array moves up, not just the counted points. For the last position the
    // length is 0, and the place that falls free at the end is zeroed.
    memmove(&copy.anWaypoint[i], &copy.anWaypoint[i + 1], (NAV_ROUTE_POINTS - 1 - i) * sizeof copy.anWaypoint[0]);
    copy.anWaypoint[NAV_ROUTE_POINTS - 1] = 0;
    copy.nCount = n - 1;
    bDone = T_NAV_bSaveRoute((U32)route, &copy, FALSE);
  }
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// ---- Links in groups ----
// A chain walked from u16Start for adding or removing: each body read, ends at 0xFFFF, at
// 0xCFFF (a run of the root ends there) or where the loop guard refuses (bCut).
namespace {
// Holds one body at a time as a copy; a change to it reaches the store only through
// T_NAV_bSetGroupSlot with u16Body as the link.
struct Chain {
  NAV_GROUP_SEEN seen;
  U16 u16Body;
  GROUP_SLOT body;
  // Tells a broken chain from one that simply ended. s_groupAdd does not append to a broken one,
  // since hooking a new body there would overwrite a link it could not follow.
  BOOLEAN bCut;

  // Clears the seen set, so the same object can walk again from another body, as s_fill does after
  // s_strikeLinked.
  BOOLEAN start(U16 u16Start)
  {
    T_NAV_GROUP_vSeenClear(&seen);
    bCut = FALSE;
    u16Body = u16Start;
    return T_NAV_GROUP_bSeenAdd(&seen, u16Start) && T_NAV_GROUP_bIsBody(u16Start, &body);
  }
  // FALSE at the end of the run.
  BOOLEAN next(void)
  {
    const U16 n = body.body.u16NextIndex;
    // Stopping at the anchor keeps a walk of the root's shared run out of the not-shared one;
    // whoever wants both has to step over it, as T_NAV_GROUP_DATA_bReplaceLink does.
    if (n == NONE || n == NAV_LINK_ANCHOR) return FALSE;
    if (!T_NAV_GROUP_bGuard(&seen, n) || !T_NAV_GROUP_bIsBody(n, &body)) {
      bCut = TRUE;
      return FALSE;
    }
    u16Body = n;
    return TRUE;
  }
};
}  // namespace

// The test for 0xFFFF is needed because the root id has that value too while there is no root.
static BOOLEAN s_isRoot(U16 u16Group) { return u16Group != NONE && u16Group == s_IdRootGroup; }

// The root never gets a parent, or s_findRoot would no longer recognise it at the next start.
// Links that name no header are ignored.
static void s_setParent(U16 u16Item, U16 u16Group)
{
  GROUP_SLOT h;
  if (s_isRoot(u16Item) || !T_NAV_GROUP_bIsHeader(u16Item, &h)) return;
  h.header.u16ParentIndex = u16Group;
  T_NAV_bSetGroupSlot(u16Item, &h);
}

// The root without a shared body gets one before a shared item is linked: its link or 0xFFFF.
static U16 s_rootSharedBody(GROUP_SLOT* pRoot)
{
  const U16 link = T_NAV_nAllocGroupSlot(FALSE);
  if (link == NONE) return NONE;
  const GROUP_SLOT b = s_emptyBody(FALSE, NAV_LINK_ANCHOR);
  T_NAV_bSetGroupSlot(link, &b);
  pRoot->header.u16FirstBodyIndex = link;
  T_NAV_bSetGroupSlot(s_IdRootGroup, pRoot);
  return link;
}

// The first body of the run an item goes into (0xFFFF: the group has no body yet).
static U16 s_runStart(U16 u16Group, GROUP_SLOT* pHeader, BOOLEAN bNotSharedItem)
{
  if (!s_isRoot(u16Group)) return pHeader->header.u16FirstBodyIndex;
  if (bNotSharedItem) return NAV_LINK_ANCHOR;
  if (pHeader->header.u16FirstBodyIndex == NAV_LINK_ANCHOR) return s_rootSharedBody(pHeader);
  return pHeader->header.u16FirstBodyIndex;
}

// Appends a body of the kind holding the given places after u16Last (0xFFFF: as the group's
// first body); its link or 0xFFFF.
static U16 s_appendBody(U16 u16Group, GROUP_SLOT* pHeader, U16 u16Last, GROUP_SLOT* pLast, BOOLEAN bNotShared,
                        const U16* pItems, U32 nItems)
{
  const U16 link = T_NAV_nAllocGroupSlot(bNotShared);
  if (link == NONE) return NONE;
  // A shared body of the root ends in the anchor because it takes over the place of the last
  // shared body. With S1 -> 0xCFFF, appending S2 gives S1 -> S2 -> 0xCFFF; ending S2 in 0xFFFF
  // would lose the not-shared run.
  GROUP_SLOT b = s_emptyBody(bNotShared, s_isRoot(u16Group) && !bNotShared ? (U16)NAV_LINK_ANCHOR : NONE);
  for (U32 i = 0; i < nItems && i < NAV_GROUP_LINKS; i++) b.body.u16Item[i] = pItems[i];
  T_NAV_bSetGroupSlot(link, &b);  // written before it is hooked: a chain never leads to a reserved slot
  if (u16Last == NONE) {
    pHeader->header.u16FirstBodyIndex = link;
    T_NAV_bSetGroupSlot(u16Group, pHeader);
  } else {
    pLast->body.u16NextIndex = link;
    T_NAV_bSetGroupSlot(u16Last, pLast);
  }
  return link;
}

// Links one item: settle its kind, pick the run, look through it, then use the first empty place
// or append a body. FALSE also means that the item was already linked.
static BOOLEAN s_groupAdd(U16 u16Group, U16 u16Item)
{
  GROUP_SLOT h;
  if (u16Item == NONE || !T_NAV_GROUP_bIsHeader(u16Group, &h)) return FALSE;
  // The root takes both kinds and needs no copy. Other groups hold only their own kind, so the
  // copier decides what gets linked; tracks and trailixs go in without asking it.
  if (!s_isRoot(u16Group) && !T_NAV_TWR_bIsTrackFormLink(u16Item) && !T_NAV_TWR_bIsTrailixLink(u16Item)) {
    const U16 answer = T_NAV_TWR_pCalls()->pfnCopyContentForAddLink(h.header.bWpNotShared, u16Group, u16Item);
    if (answer == NONE) return FALSE;  // the item is gone, or no copy could be stored
    if ((T_NAV_GROUP_bIsGroupForm(answer) && answer != u16Item) ||
        T_NAV_bIsNotSharedLink(answer) != (BOOLEAN)h.header.bWpNotShared)
      return TRUE;  // the copier placed a copy, or the item cannot take the group's kind
    u16Item = answer;
  }
  const U16 start = s_runStart(u16Group, &h, T_NAV_bIsNotSharedLink(u16Item));
  if (start == NONE && h.header.u16FirstBodyIndex != NONE) return FALSE;  // no room for the root's shared body
  Chain* c = (Chain*)H_MEMORY_pvMalloc(sizeof(Chain));
  if (!c) return FALSE;
  BOOLEAN bDone = FALSE, bLinked = FALSE;
  U16 emptyBody = NONE, last = NONE;
  S32 emptyPlace = -1;
  GROUP_SLOT lastBody = {};
  // The walk goes on after the first empty place is found, because the item may be linked further
  // along the run and must not be linked twice.
  if (start != NONE && c->start(start)) {
    do {
      for (S32 i = 0; i < NAV_GROUP_LINKS; i++) {
        if (c->body.body.u16Item[i] == u16Item) bLinked = TRUE;
        if (c->body.body.u16Item[i] == NONE && emptyBody == NONE) emptyBody = c->u16Body, emptyPlace = i;
      }
      last = c->u16Body, lastBody = c->body;
    } while (!bLinked && c->next());
  } else if (start != NONE) {
    c->bCut = TRUE;  // the run's first link names no body
  }
  if (bLinked) {
    bDone = FALSE;
  } else if (emptyBody != NONE) {
    // Read afresh, because the chain has usually moved on and holds a later body by now.
    GROUP_SLOT b;
    T_NAV_bReadGroupSlot(emptyBody, &b);
    b.body.u16Item[emptyPlace] = u16Item;
    bDone = T_NAV_bSetGroupSlot(emptyBody, &b);
  } else if (!c->bCut) {
    // After the anchor the kind is always not-shared, in an empty group it is that of the header,
    // and otherwise the new body follows the last one.
    const BOOLEAN bNotShared = last == NAV_LINK_ANCHOR ? TRUE : last == NONE ? h.header.bWpNotShared : lastBody.body.bWpNotShared;
    bDone = s_appendBody(u16Group, &h, last, &lastBody, bNotShared, &u16Item, 1) != NONE;
  }
  H_MEMORY_vFree(c);
  // The parent is written only once the link is stored, so a failed add leaves the group under its
  // former parent.
  if (bDone && T_NAV_GROUP_bIsGroupForm(u16Item)) s_setParent(u16Item, u16Group);
  return bDone;
}

// A route as target takes waypoints only. For a group the root itself, the group itself and an
// item of equal content are refused before the chain is touched.
BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd)
{
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexGroup);
  if (route >= 0) return s_routeAdd((U32)route, indexLinkToAdd, TRUE);
  if (T_NAV_TWR_s32GroupLinkSlot(indexGroup) < 0) return FALSE;
  if (!T_NAV_GROUP_DATA_bIsValidGroupNavData(indexLinkToAdd) || s_isRoot(indexLinkToAdd) || indexLinkToAdd == indexGroup ||
      T_NAV_bHasSameContentLinkInTargetGroup(indexGroup, indexLinkToAdd))
    return FALSE;
  T_NAV_GROUP_vLock();
  const BOOLEAN bDone = s_groupAdd(indexGroup, indexLinkToAdd);
  T_NAV_GROUP_vUnlock();
  return bDone;
}

// Strikes from the list the first entry equal to each occupied place of the run; the first
// body with an empty place (or the run's first body) and the last body of the run.
static void s_strikeLinked(Chain* c, U16* pList, U32 n, U16* pu16Fill, U16* pu16Last, GROUP_SLOT* pLast)
{
  do {
    for (U16 item : c->body.body.u16Item) {
      if (item == NONE) {
        if (*pu16Fill == NONE) *pu16Fill = c->u16Body;
        continue;
      }
      for (U32 k = 0; k < n; k++)
        if (pList[k] == item) {
          pList[k] = NONE;
          break;
        }
    }
    *pu16Last = c->u16Body, *pLast = c->body;
  } while (c->next());
}

static U32 s_nextLink(const U16* pList, U32 n, U32 k)
{
  while (k < n && pList[k] == NONE) k++;
  return k;
}

// Fills the empty places of the run from u16Fill on; the list position reached.
static U32 s_fill(Chain* c, U16 u16Fill, const U16* pList, U32 n, U16* pu16Last, GROUP_SLOT* pLast)
{
  U32 k = s_nextLink(pList, n, 0);
  if (!c->start(u16Fill)) return k;
  do {
    BOOLEAN bChanged = FALSE;
    for (U16& item : c->body.body.u16Item)
      if (item == NONE && k < n) {
        item = pList[k];
        k = s_nextLink(pList, n, k + 1);
        bChanged = TRUE;
      }
    // Bodies that took no link are not written again.
    if (bChanged) T_NAV_bSetGroupSlot(c->u16Body, &c->body);
    *pu16Last = c->u16Body, *pLast = c->body;
  } while (k < n && c->next());
  return k;
}

// The batch form of s_groupAdd: strike what is linked, fill the gaps, append bodies for the rest.
// It does not call the copier, and the first link alone chooses the run, so all links of a batch
// have to be of one kind. Nothing left to add counts as success.
static BOOLEAN s_groupAddList(U16 u16Group, U16* pList, U32 n)
{
  GROUP_SLOT h;
  if (!T_NAV_GROUP_bIsHeader(u16Group, &h)) return FALSE;
  U32 first = s_nextLink(pList, n, 0);
  if (first >= n) return TRUE;
  const U16 start = s_runStart(u16Group, &h, T_NAV_bIsNotSharedLink(pList[first]));
  if (start == NONE && h.header.u16FirstBodyIndex != NONE) return FALSE;
  Chain* c = (Chain*)H_MEMORY_pvMalloc(sizeof(Chain));
  if (!c) return FALSE;
  U16 fill = NONE, last = NONE;
  GROUP_SLOT lastBody = {};
  if (start != NONE) {
    if (!c->start(start)) {  // the run's first link names no body
      H_MEMORY_vFree(c);
      return FALSE;
    }
    s_strikeLinked(c, pList, n, &fill, &last, &lastBody);
  }
  // Without a gap the fill pass still runs from the start of the run and merely finds every place
  // taken.
  if (fill == NONE) fill = start;
  U32 k = s_nextLink(pList, n, 0);
  if (k < n && fill != NONE) k = s_fill(c, fill, pList, n, &last, &lastBody);
  BOOLEAN bDone = TRUE;
  // the chain's end reached with links left: bodies of the last body's kind, after the anchor too
  while (k < n && bDone) {
    const BOOLEAN bNotShared =
        last == NAV_LINK_ANCHOR ? TRUE : last == NONE ? h.header.bWpNotShared : lastBody.body.bWpNotShared;
    // One full body more than fits once makes two bodies, the second partly empty. Struck entries
    // inside the stretch are copied along as empty places.
    const U32 take = n - k < (U32)NAV_GROUP_LINKS ? n - k : (U32)NAV_GROUP_LINKS;
    const U16 link = s_appendBody(u16Group, &h, last, &lastBody, bNotShared, pList + k, take);
    bDone = link != NONE;
    if (bDone) {
      last = link;
      // The new body becomes the one to hook the next body onto, so its contents are read back
      // before the loop goes round.
      T_NAV_bReadGroupSlot(link, &lastBody);
      k = s_nextLink(pList, n, k + take);
    }
  }
  H_MEMORY_vFree(c);
  return bDone;
}

// For a route the points are added one by one, and the first refusal ends the call with the
// earlier points kept. For a group the caller's array serves as work space: entries already linked
// are overwritten with 0xFFFF.
BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, U16* pLinksToAdd, U32 nLinksToAdd)
{
  if (!pLinksToAdd || nLinksToAdd == 0) return FALSE;
  if (T_NAV_TWR_s32RouteOfLink(indexGroup) >= 0) {
    for (U32 i = 0; i < nLinksToAdd; i++)
      if (!T_NAV_GROUP_DATA_bRouteAddLink(indexGroup, pLinksToAdd[i])) return FALSE;
    return TRUE;
  }
  T_NAV_GROUP_vLock();
  const BOOLEAN bDone = s_groupAddList(indexGroup, pLinksToAdd, nLinksToAdd);
  T_NAV_GROUP_vUnlock();
  return bDone;
}

static BOOLEAN s_groupRemove(U16 u16Group, U16 u16Link, Chain* c)
{
  GROUP_SLOT h;
  if (!T_NAV_GROUP_bIsHeader(u16Group, &h)) return FALSE;
  // A not-shared link of the root is sought from the anchor on, as a walk from the first body
  // would stop before that run.
  const U16 start = s_isRoot(u16Group) && T_NAV_bIsNotSharedLink(u16Link) ? (U16)NAV_LINK_ANCHOR : h.header.u16FirstBodyIndex;
  if (start == NONE || !c->start(start)) return FALSE;
  U16 prev = NONE;
  GROUP_SLOT prevBody = {};
  do {
    S32 at = -1;
    for (S32 i = 0; i < NAV_GROUP_LINKS && at < 0; i++)
      if (c->body.body.u16Item[i] == u16Link) at = i;
    // a vanished group's places are not worth a write
    if (at >= 0 && !(T_NAV_GROUP_bIsGroupForm(u16Link) && !s_isGroupSlotLink(u16Link))) {
      c->body.body.u16Item[at] = NONE;
      BOOLEAN bEmpty = TRUE;
      for (U16 item : c->body.body.u16Item) bEmpty = bEmpty && item == NONE;
      const U16 next = c->body.body.u16NextIndex;
      // An emptied body stays when it is the anchor, a fixed link that must go on naming a body,
      // or when it leads to the anchor, which keeps the root's last shared body. In S1 -> S2 ->
      // 0xCFFF, emptying S2 only rewrites it, while emptying S1 makes the header lead to S2 and
      // frees S1.
      if (!bEmpty || c->u16Body == NAV_LINK_ANCHOR || next == NAV_LINK_ANCHOR) return T_NAV_bSetGroupSlot(c->u16Body, &c->body);
      if (prev == NONE) {
        h.header.u16FirstBodyIndex = next;
        T_NAV_bSetGroupSlot(u16Group, &h);
      } else {
        prevBody.body.u16NextIndex = next;
        T_NAV_bSetGroupSlot(prev, &prevBody);
      }
      // Freed only after its predecessor or the header leads past it, so no chain names a free
      // slot in between.
      T_NAV_vFreeGroupSlot(c->u16Body);
      return TRUE;
    }
    prev = c->u16Body, prevBody = c->body;
  } while (c->next());
  return FALSE;
}

// A route as target loses the first matching point instead; see T_NAV_GROUP_DATA_bRouteRemoveLink.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove)
{
  if (T_NAV_TWR_s32RouteOfLink(indexGroup) >= 0) return T_NAV_GROUP_DATA_bRouteRemoveLink(indexGroup, indexLinkToRemove);
  if (T_NAV_TWR_s32GroupLinkSlot(indexGroup) < 0 || indexLinkToRemove == NONE) return FALSE;
  Chain* c = (Chain*)H_MEMORY_pvMalloc(sizeof(Chain));
  if (!c) return FALSE;
  T_NAV_GROUP_vLock();
  const BOOLEAN bDone = s_groupRemove(indexGroup, indexLinkToRemove, c);
  T_NAV_GROUP_vUnlock();
  H_MEMORY_vFree(c);
  return bDone;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16, U16*, U32) { return FALSE; }

U16 T_NAV_GROUP_DATA_nGetGroupChildList(U16, U16, U16*, U32) { return 0; }

// The new link takes the very place of the old one, so the order within the chain is kept. It is
// written as given: no copy is made and no parent is set.
BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd)
{
  GROUP_SLOT h;
  if (indexLinkToRemove == NONE || !T_NAV_GROUP_bIsHeader(indexGroup, &h)) return FALSE;
  Chain* c = (Chain*)H_MEMORY_pvMalloc(sizeof(Chain));
  if (!c) return FALSE;
  T_NAV_GROUP_vLock();
  BOOLEAN bDone = FALSE;
  BOOLEAN bMore = c->start(h.header.u16FirstBodyIndex);
  while (bMore && !bDone) {
    for (U16& item : c->body.body.u16Item)
      if (!bDone && item == indexLinkToRemove) {
        item = indexLinkToAdd;
        bDone = T_NAV_bSetGroupSlot(c->u16Body, &c->body);
      }
    if (c->body.body.u16NextIndex != NAV_LINK_ANCHOR) {
      bMore = c->next();
    } else {  // the group's whole chain: through the anchor into the not-shared run
      bMore = T_NAV_GROUP_bGuard(&c->seen, NAV_LINK_ANCHOR) && T_NAV_GROUP_bIsBody(NAV_LINK_ANCHOR, &c->body);
      c->u16Body = NAV_LINK_ANCHOR;
    }
  }
  T_NAV_GROUP_vUnlock();
  H_MEMORY_vFree(c);
  return bDone;
}

// ---- Queries ----
namespace {
// Context of one walk in either of two modes: looking for u16Item, which ends at the first hit,
// or, with pau8Visible set, marking each waypoint met, which never sets bFound.
struct Query {
  NAV_GROUP_SEEN headers;
  U16 u16Item;
  BOOLEAN bVisibleOnly, bFound;
  U8* pau8Visible;  // the visibility table being built, or none
};

BOOLEAN s_queryEnter(NAV_GROUP_WALK* w, U16 u16Group, const GROUP_HEADER* pHeader)
{
  Query* q = (Query*)w->pContext;
  // A hidden group is not entered, so all that hangs only below it is invisible too.
  if (q->bVisibleOnly && pHeader->bHide) return FALSE;
  return T_NAV_GROUP_bSeenAdd(&q->headers, u16Group);
}

void s_note(Query* q, U16 u16Word)
{
  if (q->pau8Visible) {
    if (T_NAV_TWR_bIsWaypointLink(u16Word)) q->pau8Visible[u16Word & 0x3FFF] = 1;
  } else if (u16Word == q->u16Item) {
    q->bFound = TRUE;
  }
}

// The place itself is noted before anything else, so a hidden group or route in a visible group is
// still found by its own link; only what it contains is left out.
int s_queryPlace(NAV_GROUP_WALK* w, U16, U16* pu16Word)
{
  Query* q = (Query*)w->pContext;
  const U16 word = *pu16Word;
  s_note(q, word);
  if (q->bFound) return NAV_WALK_STOP;
  if (T_NAV_GROUP_bIsGroupForm(word)) return NAV_WALK_ENTER;
  const S32 route = T_NAV_TWR_s32RouteOfLink(word);
  const ROUTE* r = route >= 0 ? T_NAV_pGetRoute((U32)route) : nullptr;
  // Route points are waypoints, so they are read only when a waypoint is sought. When building the
  // table, 0 stands for any waypoint and lets each visible route through.
  if (!r || !r->nCount || (q->bVisibleOnly && r->bHide) || !T_NAV_TWR_bIsWaypointLink(q->pau8Visible ? 0 : q->u16Item))
    return NAV_WALK_NEXT;
  for (U32 i = 0; i < r->nCount && i < NAV_ROUTE_POINTS && !q->bFound; i++) {
    // Points count as steps of the walk too, so long routes use up the step limit like places do.
    w->u32Steps++;
    s_note(q, r->anWaypoint[i]);
  }
  return q->bFound ? NAV_WALK_STOP : NAV_WALK_NEXT;
}

// Callers hold the group lock. FALSE is also the answer when there is no root or no memory for the
// walk.
BOOLEAN s_query(U16 u16Item, BOOLEAN bVisibleOnly, U8* pau8Visible)
{
  if (s_IdRootGroup == NONE) return FALSE;
  NAV_GROUP_WALK* w = (NAV_GROUP_WALK*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_WALK));
  Query* q = (Query*)H_MEMORY_pvMalloc(sizeof(Query));
  BOOLEAN bFound = FALSE;
  if (w && q) {
    memset(w, 0, sizeof *w);
    T_NAV_GROUP_vSeenClear(&q->headers);
    q->u16Item = u16Item, q->bVisibleOnly = bVisibleOnly, q->bFound = FALSE, q->pau8Visible = pau8Visible;
    w->pfnEnter = s_queryEnter;
    w->pfnPlace = s_queryPlace;
    w->pContext = q;
    // Only single searches are limited in steps. A table cut short would give wrong answers to
    // each lookup until its next renewal.
    w->bStepLimit = pau8Visible == nullptr;
    T_NAV_GROUP_bWalk(w, s_IdRootGroup);
    bFound = q->bFound;
  }
  H_MEMORY_vFree(w);
  H_MEMORY_vFree(q);
  return bFound;
}

// The waypoint indexes that visible groups and routes link, renewed after a change.
U8 s_au8Visible[NAV_INDEX_SPACE];
// Cleared by T_NAV_GROUP_DATA_vTreeChanged and set once the table has been built.
BOOLEAN s_bVisibleValid;
std::chrono::steady_clock::time_point s_tVisible;
}  // namespace

// Hidden groups and routes count here, and a waypoint that is only a point of a linked route is
// found as well.
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 indexWaypoint)
{
  if (indexWaypoint == NONE) return FALSE;
  T_NAV_GROUP_vLock();
  const BOOLEAN bFound = s_query(indexWaypoint, FALSE, nullptr);
  T_NAV_GROUP_vUnlock();
  return bFound;
}

// Just marks the table stale; the next waypoint lookup pays for the rebuild, so several changes in
// a row cost one walk.
void T_NAV_GROUP_DATA_vTreeChanged(void) { s_bVisibleValid = FALSE; }

// Waypoints are answered from the table, which spares a walk of the tree per waypoint. Other links
// have no entry there and are searched for each time.
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 indexWaypoint)
{
  if (indexWaypoint == NONE) return FALSE;
  T_NAV_GROUP_vLock();
  BOOLEAN bFound;
  if (!T_NAV_TWR_bIsWaypointLink(indexWaypoint)) {
    bFound = s_query(indexWaypoint, TRUE, nullptr);
  } else {
    const auto now = std::chrono::steady_clock::now();
    // The age limit bounds how long a change that did not clear the flag can go unseen: a table
    // built at 0 ms still serves at 150 ms and is renewed by a lookup at 250 ms. The steady clock
    // keeps this independent of changes to the time of day.
    if (!s_bVisibleValid || now - s_tVisible > std::chrono::milliseconds(200)) {
      // Needed because the walk only sets entries to 1; without it, waypoints since hidden or
      // unlinked would stay visible.
      memset(s_au8Visible, 0, sizeof s_au8Visible);
      s_query(NONE, TRUE, s_au8Visible);
      s_bVisibleValid = TRUE;
      s_tVisible = now;
    }
    bFound = s_au8Visible[indexWaypoint & 0x3FFF];
  }
  T_NAV_GROUP_vUnlock();
  return bFound;
}
