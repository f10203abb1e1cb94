// Lists of the store in the user's order, the duplicate marks and declutter values of every
// waypoint index, and the searches that pick a waypoint on the chart.
#include "t_nav_twr_list.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nav_twr_int.h"
#include "u_convert.h"
#include "u_nav.h"
#include "u_wstring.h"

// Sorts store indexes into caller-supplied buffers, marks repeated waypoints, computes each
// waypoint's room on the chart for two panes, and searches by position. All of it reads the store
// through one visitor or plain slot loops and keeps its results in static tables indexed by
// waypoint index. The comparison functions share a cached boat position, so a distance sort begins
// with a cache reset. Declutter skips waypoints marked as duplicates, so the duplicate scan has to
// run first. The static tables and work vectors are shared, which is why the list, scan and pick
// entry points work under one mutex.
enum { WORLD_WIDTH = 40076600, HALF_WORLD = 20038300, NAME_BUFFER = 24 };
static const U16 NONE = NAV_NO_WAYPOINT;

static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

// Succeeds only when the fetch itself works and the item is flagged valid. The outcome goes into
// pbRead because 0 is also a legitimate value, so the return alone cannot show a failure.
static S32 s_fetchS32(FOURCHARID id, BOOLEAN* pbRead)
{
  S32 v = 0;
  BOOLEAN bValid = FALSE;
  *pbRead = H_DATABASE_bFetchS32(id, &v, &bValid, nullptr) && bValid;
  return *pbRead ? v : 0;
}

// The boat in Mercator metres, (0, 0) when either half cannot be read.
static POINT s_boatMM(void)
{
  // Both halves must be read: one good half paired with a zero would give a plausible but wrong
  // position.
  BOOLEAN bLat = FALSE, bLon = FALSE;
  const S32 y = s_fetchS32(FCC("ILAT"), &bLat), x = s_fetchS32(FCC("ILON"), &bLon);
  return bLat && bLon ? POINT{x, y} : POINT{0, 0};
}

// dx brought into the world's width around 0.
static S64 s_wrapDx(S64 dx)
{
  // One correction cannot trigger the other: a value just over the half becomes one just above the
  // negative half.
  if (dx > HALF_WORLD) dx -= WORLD_WIDTH;
  if (dx < -HALF_WORLD) dx += WORLD_WIDTH;
  return dx;
}

static BOOLEAN s_isListable(U32 u32Status) { return u32Status >= NAV_STATUS_WAYPOINT && u32Status <= NAV_STATUS_MOB; }

// Visits the indexes from u32From onwards: the rest of its table below the table's maximum used
// index, then each later table from slot 0. The visitor answers FALSE to stop.
template <typename F>
static void s_visitFrom(U32 u32From, F visit)
{
  // Tables are visited in ascending order and slots ascend within each, so visitors may rely on
  // rising indexes: ties go to the lower index and a search can stop at the first peer table.
  for (U32 t = NAV_WAYPOINT_TABLE(u32From); t < NAV_WAYPOINT_TABLES; t++) {
    const S32 top = T_NAV_TWR_nGetMaxUsedWaypointIndex((int)t);
    for (S32 s = t == NAV_WAYPOINT_TABLE(u32From) ? (S32)NAV_WAYPOINT_SLOT(u32From) : 0;
         s < top && s < NAV_WAYPOINTS_PER_TABLE; s++) {
      const U32 index = t * 4096 + (U32)s;
      if (!visit(index, T_NAV_TWR_pStoredWaypoint(index))) return;
    }
  }
}

// ---- Distances from the boat ----
static double s_adDistance[NAV_INDEX_SPACE];
// The boat in metres, for the route angle; s_posBoat is the same point in degrees, for the
// distance. They are set together and must stay a pair.
static POINT s_ptBoatMM;
static POSITION s_posBoat;

// Nautical miles from s_posBoat to a Mercator point; -1 when it cannot be measured.
static double s_distanceFromBoat(POINT ptMM)
{
  // The angle comes from the two Mercator points and then feeds the distance between the two
  // positions in degrees, so a failure at any of the three steps yields -1.
  POSITION to{};
  double angle = 0, nm = 0;
  if (!gp_Accepted(nv_MeterToDegr(&ptMM, &to)) || !gp_Accepted(nv_RouteAngle(&s_ptBoatMM, &ptMM, &angle))) return -1.0;
  if (!gp_Accepted(nv_CalcDistance(&s_posBoat, &to, angle, &nm))) return -1.0;
  return nm;
}

// Must run before the distance comparisons: the array starts out as zeros, and 0 counts as a known
// distance, so without the reset each waypoint would appear to lie at the boat. It also fixes one
// boat position for the whole sort, so the order cannot shift while the boat moves.
void T_NAV_TWR_vResetDistanceCache(void)
{
  for (double& d : s_adDistance) d = -1.0;
  s_ptBoatMM = s_boatMM();
  if (!gp_Accepted(nv_MeterToDegr(&s_ptBoatMM, &s_posBoat))) s_posBoat = {0, 0};
}

// Measures on first use and then answers from the cache, since a sort asks for the same waypoint
// many times. A failed measurement stores -1, which also means unknown, so it is tried again at
// the next call.
static double s_waypointDistance(U32 u32Index)
{
  const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(u32Index);
  if (!w) return -1.0;
  // The mask works as a bound only while NAV_INDEX_SPACE is a power of two.
  double& d = s_adDistance[u32Index & (NAV_INDEX_SPACE - 1)];
  if (d < 0) d = s_distanceFromBoat(w->pt);
  return d;
}

// ---- Names ----
// A name field copied out terminated (a full 12-byte name has no terminator of its own).
struct NameCopy {
  // Two spare zero bytes follow the longest copy of 24 bytes, so both a narrow and a 16-bit name
  // end in a full terminator.
  char ac[NAME_BUFFER + 2] = {};
  NameCopy(const char* pName, U32 u32Size) { memcpy(ac, pName, u32Size < (U32)NAME_BUFFER ? u32Size : (U32)NAME_BUFFER); }
};
static int s_compareNames(const char* a, U32 sizeA, const char* b, U32 sizeB)
{
  const NameCopy ca(a, sizeA), cb(b, sizeB);
  return (int)U_WSTRING_s32w_strncmp(ca.ac, cb.ac, 0);
}

static int s_index(const void* p) { return *(const U16*)p; }
// Goes through T_NAV_pGetWaypoint because T_NAV_TWR_pStoredWaypoint leaves the name unconverted,
// and the name sort needs the converted form.
static const WAYPOINT* s_wpt(const void* p) { return T_NAV_pGetWaypoint((U32)s_index(p)); }
// The unsigned difference is read as signed: times 100 and 200 give +100, which puts the later one
// first. The order holds while the two times lie less than 2^31 apart.
static int s_newestFirst(U32 a, U32 b) { return (int)(S32)(b - a); }

int T_NAV_nCompareWaypointsByName(const void* a, const void* b)
{
  return s_compareNames(s_wpt(a)->sName, NAV_NAME_SIZE, s_wpt(b)->sName, NAV_NAME_SIZE);
}
int T_NAV_nCompareWaypointsByTime(const void* a, const void* b) { return s_newestFirst(s_wpt(a)->u32DateTime, s_wpt(b)->u32DateTime); }
// A waypoint that cannot be measured has distance -1 and therefore sorts ahead of the measured
// ones.
int T_NAV_nCompareWaypointsByDistance(const void* a, const void* b)
{
  return s_waypointDistance((U32)s_index(a)) < s_waypointDistance((U32)s_index(b)) ? -1 : 1;
}

int T_NAV_nCompareRouteNames(const void* a, const void* b)
{
  const ROUTE *ra = T_NAV_pGetRoute((U32)s_index(a)), *rb = T_NAV_pGetRoute((U32)s_index(b));
  return s_compareNames(ra->sName, sizeof ra->sName, rb->sName, sizeof rb->sName);
}
int T_NAV_nCompareTracks(const void* a, const void* b)
{
  const TRACK_HEADER *ta = T_NAV_pGetTrackHeader((U32)s_index(a)), *tb = T_NAV_pGetTrackHeader((U32)s_index(b));
  return s_compareNames(ta->sName, sizeof ta->sName, tb->sName, sizeof tb->sName);
}
static const TRAILIX_HEADER* s_trailix(const void* p) { return &T_NAV_pGetTrailix((U32)s_index(p))->tHeader; }
int T_NAV_nCompareTrailixNames(const void* a, const void* b)
{
  return s_compareNames(s_trailix(a)->sName, NAV_NAME_SIZE, s_trailix(b)->sName, NAV_NAME_SIZE);
}
int T_NAV_nCompareTrailixsByName(const void* a, const void* b) { return T_NAV_nCompareTrailixNames(a, b); }
int T_NAV_nCompareTrailixsByTime(const void* a, const void* b)
{
  return s_newestFirst(s_trailix(a)->u32DateTime, s_trailix(b)->u32DateTime);
}
// Nearest first, by the distance already stored in the header, so no cache reset is needed: 500
// against 800 gives -300.
int T_NAV_nCompareTrailixsByDistance(const void* a, const void* b)
{
  return (int)(S32)(s_trailix(a)->u32ClosestDTG - s_trailix(b)->u32ClosestDTG);
}

// ---- Lists ----
void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eSortBy, U32* pnCount, U16* pu16Indexes, BOOLEAN bIncludeTempWaypoints,
                               BOOLEAN bIncludeNonLocalWaypoints)
{
  // With either pointer null nothing is written, not even the count.
  if (!pnCount || !pu16Indexes) return;
  const U32 tables = bIncludeNonLocalWaypoints ? NAV_WAYPOINT_TABLES : 1;
  s_lock();
  // The first pass only counts, so that the second can fill both groups of one buffer directly.
  // With 2 man-overboard entries and 5 others, the former take places 0 and 1 and the latter start
  // at 2.
  U32 nMOB = 0, nOther = 0;
  // Man-overboard waypoints are not tested here: they are listed whatever bIncludeTempWaypoints
  // says.
  auto listed = [&](const WAYPOINT* w) {
    return w->u8Status == NAV_STATUS_WAYPOINT || (bIncludeTempWaypoints && w->u8Status == NAV_STATUS_TEMPORARY);
  };
  for (U32 t = 0; t < tables; t++)
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
      const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(t * 4096 + s);
      nMOB += w->u8Status == NAV_STATUS_MOB;
      nOther += listed(w);
    }
  *pnCount = 0;
  if (nMOB + nOther) {
    U32 iMOB = 0, iOther = nMOB;
    for (U32 t = 0; t < tables; t++)
      for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
        const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(t * 4096 + s);
        if (w->u8Status == NAV_STATUS_MOB) pu16Indexes[iMOB++] = (U16)(t * 4096 + s);
        else if (listed(w)) pu16Indexes[iOther++] = (U16)(t * 4096 + s);
      }
    // The name order is the default, so a sort value other than time or distance also ends up
    // here.
    int (*compare)(const void*, const void*) = T_NAV_nCompareWaypointsByName;
    if (eSortBy == NAV_WPT_SORT_BY_DISTANCE) {
      // Done while the lock is held and before qsort, since the comparison reads the cached
      // distances and the boat position set here.
      T_NAV_TWR_vResetDistanceCache();
      compare = T_NAV_nCompareWaypointsByDistance;
    } else if (eSortBy == NAV_WPT_SORT_BY_TIME) {
      compare = T_NAV_nCompareWaypointsByTime;
    }
    // Two separate sorts keep the man-overboard group in front under each of the orders; one sort
    // over the whole buffer would mix the groups.
    qsort(pu16Indexes, nMOB, sizeof *pu16Indexes, compare);
    qsort(pu16Indexes + nMOB, nOther, sizeof *pu16Indexes, compare);
    *pnCount = nMOB + nOther;
  }
  s_unlock();
}

// Lists the indexes below nSlots that bUsed admits, sorted by compare.
template <typename F>
static void s_listSlots(U32 nSlots, U32* pnCount, U16* pu16Indexes, F bUsed, int (*compare)(const void*, const void*))
{
  if (!pnCount || !pu16Indexes) return;
  s_lock();
  U32 n = 0;
  for (U32 i = 0; i < nSlots; i++)
    if (bUsed(i)) pu16Indexes[n++] = (U16)i;
  qsort(pu16Indexes, n, sizeof *pu16Indexes, compare);
  *pnCount = n;
  s_unlock();
}

// A route without points is still listed when it carries a time; a slot counts as empty only when
// both are zero.
void T_NAV_vGetRoutes(U32* pnCount, U16* pu16Indexes)
{
  s_listSlots(NAV_MAX_ROUTES, pnCount, pu16Indexes,
              [](U32 i) { return T_NAV_pGetRoute(i)->nCount != 0 || T_NAV_pGetRoute(i)->u32DateTime != 0; },
              T_NAV_nCompareRouteNames);
}
void T_NAV_vGetTracks(U32* pnCount, U16* pu16Indexes)
{
  s_listSlots(NAV_MAX_TRACKS, pnCount, pu16Indexes, [](U32 i) { return T_NAV_pGetTrackHeader(i)->u16Count != 0; },
              T_NAV_nCompareTracks);
}
void T_NAV_vGetTrailixs(U32* pnCount, U16* pu16Indexes)
{
  s_listSlots(NAV_MAX_TRAILIX, pnCount, pu16Indexes, [](U32 i) { return T_NAV_pGetTrailix(i)->tHeader.nCount != 0; },
              T_NAV_nCompareTrailixNames);
}

// Sorts just the leading run of valid indexes. In 3, 1, 0xFFFF, 2 only the first two are ordered,
// and the final 2 stays put although it is valid. The range check also protects the comparisons,
// which use the index unchecked.
void T_NAV_vGetSortedTrailixs(NAV_WPT_SORT_ORDER eSortBy, U32 nCount, U16* pu16Indexes)
{
  if (!pu16Indexes) return;
  U32 n = 0;  // indexes outside the table are left where they are
  while (n < nCount && pu16Indexes[n] < NAV_MAX_TRAILIX) n++;
  int (*compare)(const void*, const void*) = eSortBy == NAV_WPT_SORT_BY_DISTANCE ? T_NAV_nCompareTrailixsByDistance
                                             : eSortBy == NAV_WPT_SORT_BY_TIME   ? T_NAV_nCompareTrailixsByTime
                                                                                 : T_NAV_nCompareTrailixsByName;
  s_lock();
  qsort(pu16Indexes, n, sizeof *pu16Indexes, compare);
  s_unlock();
}

// ---- Mixed point lists ----
static const ST_POINT_TYPE_INDEX* s_entry(const void* p) { return (const ST_POINT_TYPE_INDEX*)p; }

static const WAYPOINT* s_routeEnd(U32 u32Route, BOOLEAN bEnd)
{
  const ROUTE* r = T_NAV_pGetRoute(u32Route);
  // An empty route has no end, and nCount - 1 would wrap; a count above the array's size would
  // read past anWaypoint.
  if (!r || r->nCount == 0 || r->nCount > NAV_ROUTE_POINTS) return nullptr;
  return T_NAV_TWR_pStoredWaypoint(r->anWaypoint[bEnd ? r->nCount - 1 : 0]);
}

// Depends on the boat position of the last T_NAV_TWR_vResetDistanceCache. Waypoints come from the
// cache, a Trailix from its stored closest distance, while a route end is measured anew at each
// call.
double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pTwr)
{
  if (!pTwr) return -1.0;
  switch (pTwr->nType) {
    case TWR_POINT_TYPE_WPT: return s_waypointDistance(pTwr->nIndex);
    case TWR_POINT_TYPE_TRAILIX:
      if (pTwr->nIndex >= NAV_MAX_TRAILIX) return -1.0;
      return dConvertFromInternal(T_NAV_pGetTrailix(pTwr->nIndex)->tHeader.u32ClosestDTG, D_DISTANCE, U_NAUT_MILES);
    case TWR_POINT_TYPE_ROUTE: {
      // Only the value 2 selects the last point; other values fall back to the first.
      const WAYPOINT* w = s_routeEnd(pTwr->nIndex, pTwr->nRouteStartEnd == 2);
      return w ? s_distanceFromBoat(w->pt) : -1.0;
    }
    default: return -1.0;
  }
}

// Start before end of one Trailix or route; 0 when the rule does not decide.
static int s_startBeforeEnd(const ST_POINT_TYPE_INDEX* a, const ST_POINT_TYPE_INDEX* b)
{
  if (a->nIndex != b->nIndex || a->nType != b->nType) return 0;
  if (a->nType == TWR_POINT_TYPE_TRAILIX) return a->nTrailixStartEnd == 1 ? -1 : 1;
  if (a->nType == TWR_POINT_TYPE_ROUTE) return a->nRouteStartEnd == 1 ? -1 : 1;
  return 0;
}

// The buffer is cleared first, so an unknown type or an index without a record yields an empty
// name instead of leftover stack bytes.
static void s_pointName(const ST_POINT_TYPE_INDEX* e, char acName[NAME_BUFFER + 2])
{
  memset(acName, 0, NAME_BUFFER + 2);
  const char* pName = nullptr;
  U32 size = 0;
  if (e->nType == TWR_POINT_TYPE_WPT) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(e->nIndex);
    if (w) pName = w->sName, size = NAV_NAME_SIZE;
  } else if (e->nType == TWR_POINT_TYPE_TRAILIX) {
    if (e->nIndex < NAV_MAX_TRAILIX) pName = T_NAV_pGetTrailix(e->nIndex)->tHeader.sName, size = NAV_NAME_SIZE;
  } else if (e->nType == TWR_POINT_TYPE_ROUTE) {
    const ROUTE* r = T_NAV_pGetRoute(e->nIndex);
    if (r) pName = r->sName, size = sizeof r->sName;
  } else {
    log_me("WRONG TWR nType: %d", (int)e->nType);
  }
  if (!pName) return;
  // The field may fill its whole size without a terminator, so it is terminated in a copy before
  // the string function reads it.
  const NameCopy copy(pName, size);
  U_WSTRING_vw_strncpy(acName, copy.ac, NAME_BUFFER, FALSE);
}

static U32 s_pointTime(const ST_POINT_TYPE_INDEX* e)
{
  if (e->nType == TWR_POINT_TYPE_WPT) {
    const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(e->nIndex);
    return w ? w->u32DateTime : 0;
  }
  if (e->nType == TWR_POINT_TYPE_TRAILIX) return e->nIndex < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(e->nIndex)->tHeader.u32DateTime : 0;
  if (e->nType == TWR_POINT_TYPE_ROUTE) {
    const ROUTE* r = T_NAV_pGetRoute(e->nIndex);
    return r ? r->u32DateTime : 0;
  }
  return 0;
}

int T_NAV_nCompareTwrPointsByName(const void* a, const void* b)
{
  if (const int order = s_startBeforeEnd(s_entry(a), s_entry(b))) return order;
  char na[NAME_BUFFER + 2], nb[NAME_BUFFER + 2];
  s_pointName(s_entry(a), na);
  s_pointName(s_entry(b), nb);
  return (int)U_WSTRING_s32w_strncmp(na, nb, 0);
}
int T_NAV_nCompareTwrPointsByTime(const void* a, const void* b)
{
  if (const int order = s_startBeforeEnd(s_entry(a), s_entry(b))) return order;
  return s_newestFirst(s_pointTime(s_entry(a)), s_pointTime(s_entry(b)));
}
int T_NAV_nCompareTwrPointsByDistance(const void* a, const void* b)
{
  if (const int order = s_startBeforeEnd(s_entry(a), s_entry(b))) return order;
  return T_NAV_dGetTwrPointDistance(s_entry(a)) < T_NAV_dGetTwrPointDistance(s_entry(b)) ? -1 : 1;
}

// ---- Duplicates ----
static BOOLEAN s_bWaypointDuplicateTable[NAV_INDEX_SPACE];
static U32 s_nWaypointDuplicateTable[NAV_INDEX_SPACE];
static S32 s_bTemporarilyDisableScanForDuplicates;

// Status is not part of the comparison, so a temporary waypoint can repeat an ordinary one. The
// fields must match those ordered by the content test in T_NAV_TWR_vScanForDuplicates, or the two
// ways of marking would disagree.
static BOOLEAN s_sameContent(const WAYPOINT* a, const WAYPOINT* b)
{
  return a->u8Icon == b->u8Icon && a->u16Depth == b->u16Depth && a->u32DateTime == b->u32DateTime && a->pt.x == b->pt.x &&
         a->pt.y == b->pt.y && strncmp(a->sName, b->sName, NAV_NAME_SIZE) == 0;
}

// Group records share the slots but are no waypoints: only statuses 1 to 3 take part.
void T_NAV_TWR_vSetDuplicateFlag(U32 nSrcIdx, U32 nCompareIdx)
{
  const WAYPOINT* src = T_NAV_TWR_pStoredWaypoint(nSrcIdx);
  if (!src || !s_isListable(src->u8Status)) return;
  // The higher index of a pair gets the mark and points to the lower. With source 7 and equal
  // records at 2, 5 and 12, entry 7 first points to 2, then to 5, and entry 12 points to 7. Marks
  // are only set here; clearing them is left to the full scan.
  s_visitFrom(nCompareIdx, [&](U32 index, const WAYPOINT* w) {
    if (index == nSrcIdx || !s_isListable(w->u8Status) || !s_sameContent(src, w)) return true;
    const U32 hi = index > nSrcIdx ? index : nSrcIdx, lo = index > nSrcIdx ? nSrcIdx : index;
    s_bWaypointDuplicateTable[hi] = TRUE;
    s_nWaypointDuplicateTable[hi] = lo;
    return true;
  });
}

void T_NAV_TWR_vScanForDuplicates(void)
{
  // While suppressed, the old marks stay in place, so a rescan is needed once the suppression
  // ends.
  if (s_bTemporarilyDisableScanForDuplicates == 1) return;
  memset(s_bWaypointDuplicateTable, 0, sizeof s_bWaypointDuplicateTable);
  memset(s_nWaypointDuplicateTable, 0, sizeof s_nWaypointDuplicateTable);
  // In order of content, then index: each waypoint repeats the one before it of the same
  // content, which is the mark the pair tests in index order leave.
  static std::vector<U32> order;
  // The vector is static to keep its capacity between scans; that makes it shared, so the scan
  // relies on the caller's lock.
  order.clear();
  s_visitFrom(0, [](U32 index, const WAYPOINT* w) {
    if (s_isListable(w->u8Status)) order.push_back(index);
    return true;
  });
  // Three-way order by explicit comparison, because subtracting coordinates or times could
  // overflow and reverse the sign.
  const auto content = [](U32 i, U32 j) {
    const WAYPOINT *a = T_NAV_TWR_pStoredWaypoint(i), *b = T_NAV_TWR_pStoredWaypoint(j);
    if (a->u8Icon != b->u8Icon) return a->u8Icon < b->u8Icon ? -1 : 1;
    if (a->u16Depth != b->u16Depth) return a->u16Depth < b->u16Depth ? -1 : 1;
    if (a->u32DateTime != b->u32DateTime) return a->u32DateTime < b->u32DateTime ? -1 : 1;
    if (a->pt.x != b->pt.x) return a->pt.x < b->pt.x ? -1 : 1;
    if (a->pt.y != b->pt.y) return a->pt.y < b->pt.y ? -1 : 1;
    return strncmp(a->sName, b->sName, NAV_NAME_SIZE);
  };
  // The index breaks ties, which makes the order total and puts equal records in rising index
  // order, as the marking loop requires.
  std::sort(order.begin(), order.end(), [&](U32 a, U32 b) {
    const int c = content(a, b);
    return c < 0 || (c == 0 && a < b);
  });
  // Equal records are now neighbours. With 3, 7 and 12 alike, 7 points to 3 and 12 to 7, while 3
  // stays unmarked and represents the group in the declutter scan.
  for (size_t k = 1; k < order.size(); k++) {
    if (content(order[k - 1], order[k]) != 0) continue;
    s_bWaypointDuplicateTable[order[k]] = TRUE;
    s_nWaypointDuplicateTable[order[k]] = order[k - 1];
  }
}

void T_NAV_TWR_vTemporarilyDisableScanForDuplicates(BOOLEAN bDisable) { s_bTemporarilyDisableScanForDuplicates = bDisable; }

BOOLEAN T_NAV_TWR_bIsDuplicateWaypoint(U32 u32Index) { return u32Index < NAV_INDEX_SPACE && s_bWaypointDuplicateTable[u32Index]; }
// An unmarked waypoint gives 0 after a full scan, which is also a valid index, so ask
// T_NAV_TWR_bIsDuplicateWaypoint first.
U32 T_NAV_TWR_nGetDuplicateWaypointIndex(U32 u32Index)
{
  return u32Index < NAV_INDEX_SPACE ? s_nWaypointDuplicateTable[u32Index] : NONE;
}

// ---- Declutter ----
static S32 s_bDeclutterWaypoints[NAV_INDEX_SPACE];
static S32 s_bDeclutterWaypointsLeft[NAV_INDEX_SPACE];
static S32 s_bTemporarilyDisableDeclutterScan;
static U32 s_u32SymbolWidth = 16, s_u32SymbolHeight = 16;
static S32 s_anScale[2];  // the last scale read per pane: an unreadable item keeps it

void T_NAV_TWR_vSetWaypointSymbolSize(U32 u32Width, U32 u32Height)
{
  s_u32SymbolWidth = u32Width;
  s_u32SymbolHeight = u32Height;
}

static BOOLEAN s_declutters(const WAYPOINT* w)
{
  return w->u8Status != NAV_STATUS_FREE && w->u8Status != NAV_STATUS_GROUP_HEADER && w->u8Status != NAV_STATUS_GROUP_BODY &&
         w->u32DateTime != 0;
}

// Pixels of d metres at P pixels per 2^20 metres, rounded as the chart conversion does.
static S64 s_pixels(S64 d, S64 P) { return (d * P + (1 << 19)) >> 20; }

// The scale's pixels per 2^20 metres, the 800-pixel clip distance and the symbol's reach.
typedef struct {
  S64 P, C, W, H;
} DECLUTTER_SCALE;

static BOOLEAN s_scaleOf(U32 nChartScale, DECLUTTER_SCALE* s)
{
  // Keeps the shift count below within 0 to 31. A negative scale arrives as a huge unsigned number
  // and is refused too.
  if (nChartScale < 1 || nChartScale > 32) return FALSE;
  s->P = (S64)1 << (32 - nChartScale);
  // 838860800 is 800 times 2^20. At scale 20, P is 4096 and C is 204,800 metres, so one pixel
  // covers 256 metres.
  s->C = 838860800 / s->P;
  // The reach is one and a half symbols: 24 pixels for a width of 16. Multiplying before dividing
  // keeps the half, so 15 gives 22.
  s->W = s_u32SymbolWidth * 3 / 2;
  s->H = s_u32SymbolHeight * 3 / 2;
  return TRUE;
}

// One pair, both taking part: the symbols overlap, or the one to the west in the same row
// learns its room to the east. Each value only falls, so the order of the pairs does not matter.
static void s_declutterPair(U32 nSrc, const WAYPOINT* src, U32 nCmp, const WAYPOINT* w, const DECLUTTER_SCALE& s, S32* table)
{
  // Positive dx means that the compared waypoint lies east of the source, by the shorter way round
  // the world.
  const S64 dx = s_wrapDx((S64)w->pt.x - src->pt.x), dy = (S64)w->pt.y - src->pt.y;
  if (llabs(dx) >= s.C || llabs(dy) >= s.C) return;
  const S64 px = s_pixels(dx, s.P), py = s_pixels(dy, s.P);
  // At scale 20 with 16-pixel symbols, 5,000 metres in the same row are 20 pixels, under the reach
  // of 24, so both entries become -1. At 10,000 metres it is 39 pixels, and only the western one
  // records 10000.
  if (llabs(px) < s.W && llabs(py) < s.H) table[nSrc] = table[nCmp] = NAV_DECLUTTER_OVERLAP;
  // An overlap mark survives these tests, because -1 is below any distance. At dx 0 neither
  // waypoint is west of the other, so control falls through and both entries receive 0.
  if (dx >= 0 && llabs(py) < s.H) {
    if (dx < table[nSrc]) table[nSrc] = (S32)dx;
    if (dx > 0) return;
  }
  if (dx <= 0 && llabs(py) < s.H && -dx < table[nCmp]) table[nCmp] = (S32)-dx;
}

// Reads the duplicate marks, so they must be current before any declutter work; a repeated
// waypoint would otherwise overlap its twin and mark both.
static BOOLEAN s_takesPart(U32 u32Index, const WAYPOINT* w) { return s_declutters(w) && !s_bWaypointDuplicateTable[u32Index]; }

// Values in the table are only lowered, so the caller must have set the source's entry to
// NAV_DECLUTTER_NONE beforehand.
void T_NAV_TWR_vSetDeclutterFlag(U32 nSrcIdx, U32 nCompareIdx, U32 nChartScale, S32* table)
{
  const WAYPOINT* src = T_NAV_TWR_pStoredWaypoint(nSrcIdx);
  DECLUTTER_SCALE s;
  // a waypoint of time 0 takes no part, also when it is the one just added
  if (!src || !table || !s_takesPart(nSrcIdx, src) || !s_scaleOf(nChartScale, &s)) return;
  s_visitFrom(nCompareIdx, [&](U32 index, const WAYPOINT* w) {
    if (index != nSrcIdx && s_takesPart(index, w)) s_declutterPair(nSrcIdx, src, index, w, s, table);
    return true;
  });
}

// The full rescan as one sweep over the waypoints in the order of x: only pairs less than the
// clip distance apart in x are looked at. Each pair is taken once, the lower index as source,
// exactly as the pairwise scan takes it (the wrap at the date line included). The positions are
// copied beside their indexes, so that the sweep reads one compact array.
typedef struct {
  S64 x, y;
  U32 index;
  const WAYPOINT* w;
} SWEEP_ENTRY;

// The choice of source matters because s_pixels rounds unevenly: 23.5 pixels becomes 24 one way
// but -23 the other, and only the second is under a reach of 24.
static void s_sweepPair(const SWEEP_ENTRY& a, const SWEEP_ENTRY& b, const DECLUTTER_SCALE& s, S32* table)
{
  if (llabs(b.y - a.y) >= s.C) return;  // as the pair itself would find
  if (a.index < b.index) s_declutterPair(a.index, a.w, b.index, b.w, s, table);
  else s_declutterPair(b.index, b.w, a.index, a.w, s, table);
}

static void s_sweepPane(U32 nChartScale, S32* table)
{
  DECLUTTER_SCALE s;
  if (!s_scaleOf(nChartScale, &s)) return;
  static std::vector<SWEEP_ENTRY> order;
  order.clear();
  s_visitFrom(0, [](U32 index, const WAYPOINT* w) {
    if (s_takesPart(index, w)) order.push_back({w->pt.x, w->pt.y, index, w});
    return true;
  });
  const size_t n = order.size();
  // True from scale 27 upwards, where C is 26,214,400 metres; at 26 it is 13,107,200 and the sweep
  // applies. Below this limit a pair can be within reach ahead from one of its members only, so
  // the sweep does not take it twice.
  if (2 * s.C > WORLD_WIDTH) {  // the window would meet itself round the world: every pair
    for (size_t a = 0; a < n; a++)
      for (size_t b = a + 1; b < n; b++) s_sweepPair(order[a], order[b], s, table);
    return;
  }
  std::sort(order.begin(), order.end(),
            [](const SWEEP_ENTRY& a, const SWEEP_ENTRY& b) { return a.x < b.x || (a.x == b.x && a.index < b.index); });
  for (size_t a = 0; a < n; a++) {
    // Looks eastwards from a, continuing at the start of the array past the date line; k stops it
    // before it comes back to a itself.
    for (size_t k = 1, b = a + 1; k < n; k++, b++) {
      if (b == n) b = 0;
      // From x = 20,000,000 to x = -20,000,000 the plain difference is -40,000,000; adding the
      // world's width gives the real 76,600 metres.
      const S64 ahead = order[b].x - order[a].x + (b < a ? WORLD_WIDTH : 0);
      // The distance ahead grows with each step in sorted order, so the first entry beyond the
      // clip distance ends the search for a.
      if (ahead >= s.C) break;
      s_sweepPair(order[a], order[b], s, table);
    }
  }
}

static S32* s_paneTable(U32 u32Pane) { return u32Pane ? s_bDeclutterWaypointsLeft : s_bDeclutterWaypoints; }

// Pane 0 is the right one and pane 1 the left. Until a first successful read the scale is 0, which
// s_scaleOf refuses, leaving the table without neighbours.
static U32 s_paneScale(U32 u32Pane)
{
  BOOLEAN bRead = FALSE;
  const S32 v = s_fetchS32(u32Pane ? FCC("SNCL") : FCC("SNCS"), &bRead);
  if (bRead) s_anScale[u32Pane] = v;
  return (U32)s_anScale[u32Pane];
}

static void s_rescanPane(U32 u32Pane)
{
  S32* table = s_paneTable(u32Pane);
  // Pairs can only lower a value, so each entry has to start at the maximum; otherwise a neighbour
  // since removed would still count.
  for (U32 i = 0; i < NAV_INDEX_SPACE; i++) table[i] = NAV_DECLUTTER_NONE;
  s_sweepPane(s_paneScale(u32Pane), table);
}

void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable)
{
  // While suppressed, both tables keep their last values. T_NAV_TWR_vDeclutterWaypointsAdd does
  // not look at this switch.
  if (s_bTemporarilyDisableDeclutterScan) return;
  if (eTable == DCLTR_TABLE_RIGHT || eTable == DCLTR_TABLE_BOTH) s_rescanPane(0);
  if (eTable == DCLTR_TABLE_LEFT || eTable == DCLTR_TABLE_BOTH) s_rescanPane(1);
}

// A slot used before keeps no value of its earlier record.
void T_NAV_TWR_vDeclutterWaypointsAdd(U32 nAddIndex)
{
  if (nAddIndex >= NAV_INDEX_SPACE) return;
  // Only the added slot is reset. Its neighbours' entries can fall through the new pairs but not
  // rise, so making room visible again takes a full rescan.
  for (U32 pane = 0; pane < 2; pane++) {
    s_paneTable(pane)[nAddIndex] = NAV_DECLUTTER_NONE;
    T_NAV_TWR_vSetDeclutterFlag(nAddIndex, 0, s_paneScale(pane), s_paneTable(pane));
  }
}

void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(BOOLEAN bDisable) { s_bTemporarilyDisableDeclutterScan = bDisable; }
const S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane) { return s_paneTable(bLeftPane ? 1 : 0); }

void T_NAV_TWR_vInitialScan(void)
{
  s_lock();
  // Goes first because the declutter scan leaves out the waypoints marked here.
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
  s_unlock();
}

// ---- Picking ----
U16 T_NAV_nFindNearbyWaypoint(POINT ptMM, S32 nWidthMM, S32 nLengthMM, U16)
{
  const S64 L = nWidthMM > nLengthMM ? nWidthMM : nLengthMM;
  // One more than the largest Manhattan distance inside the square, so even a corner is accepted:
  // with L = 100 a corner is at 200 and the start value is 201.
  S64 best = 2 * L + 1;
  U16 found = NONE;
  s_lock();
  s_visitFrom(0, [&](U32 index, const WAYPOINT* w) {
    if (!s_isListable(w->u8Status)) return true;
    const S64 dx = s_wrapDx((S64)w->pt.x - ptMM.x), dy = (S64)w->pt.y - ptMM.y;
    if (llabs(dx) > L || llabs(dy) > L) return true;
    // The strict comparison, with indexes visited in rising order, leaves a tie with the lower
    // index.
    if (llabs(dx) + llabs(dy) < best) best = llabs(dx) + llabs(dy), found = (U16)index;
    return true;
  });
  s_unlock();
  return found;
}

U16 T_NAV_nFindWaypointAtPosition(POINT ptMM, BOOLEAN bIncludeNonLocalWaypoints)
{
  U16 found = NONE;
  s_lock();
  s_visitFrom(0, [&](U32 index, const WAYPOINT* w) {
    // Table 0 is visited first, so the first peer index means that the local waypoints are done
    // and the visit can end.
    if (!bIncludeNonLocalWaypoints && NAV_WAYPOINT_TABLE(index) != 0) return false;
    if (s_isListable(w->u8Status) && w->pt.x == ptMM.x && w->pt.y == ptMM.y) found = (U16)index;
    // Answers FALSE as soon as a match is stored, which ends the visit and keeps the lowest
    // matching index.
    return found == NONE;
  });
  s_unlock();
  return found;
}

// Reads the boat afresh and leaves the cached position and distances alone, so a call cannot
// disturb a sort in progress. An index without a record gives 0 for the distance and both
// coordinates.
static double s_nmFromBoat(U32 nIndex, double* pdLat, double* pdLon)
{
  const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(nIndex);
  *pdLat = *pdLon = 0;
  if (!w) return 0;
  POSITION to{}, from{};
  nv_MeterToDegr(&w->pt, &to);
  *pdLat = to.lat, *pdLon = to.lon;
  const POINT boat = s_boatMM();
  double angle = 0, nm = 0;
  nv_MeterToDegr(&boat, &from);
  nv_RouteAngle(&boat, &w->pt, &angle);
  nv_CalcDistance(&from, &to, angle, &nm);
  return nm;
}

// Each output pointer may be null; the locals take the results first, so a caller can ask for just
// one of them.
void T_NAV_TWR_vEvalWP(U32 nIndex, double* dLat, double* dLon, float* fDist)
{
  double lat = 0, lon = 0;
  const double nm = s_nmFromBoat(nIndex, &lat, &lon);
  if (dLat) *dLat = lat;
  if (dLon) *dLon = lon;
  if (fDist) *fDist = (float)dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}

// The conversion helpers go between one unit and the internal one, hence the two steps from
// nautical miles to feet. A missing waypoint gives 0, the same as one at the boat.
U32 T_NAV_u32BoatPosToWayptinFt(U32 nIndex)
{
  double lat = 0, lon = 0;
  const double feet = dConvertFromInternal(dConvertToInternal(s_nmFromBoat(nIndex, &lat, &lon), D_DISTANCE, U_NAUT_MILES),
                                           D_DISTANCE, U_FEET);
  return feet > 0 ? (U32)feet : 0;
}
