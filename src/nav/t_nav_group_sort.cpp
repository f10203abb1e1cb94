// Sorting a group's item list six ways, with the distance keys from the vessel.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <bitset>

#include "gp_navig.h"
#include "h_database.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_twr_trailix.h"
#include "u_convert.h"
#include "u_wstring.h"

// Sorts the current item list by building one CMP_DATA key per item, running qsort over the keys
// and writing the ids back to the shared NAV_GROUP_STATE. The sort order picks both the kind of
// key and the comparator, and the two must agree because the key is a union. Distance keys are
// measured from the vessel: a route counts by its nearest local waypoint, a group by the farthest
// one found in its tree. The icon order needs a second pass that sorts names inside each block of
// equal icons.
typedef struct {
  // s_key sets just the member that belongs to the sort order; a comparator that reads another
  // member would get meaningless bits.
  union {
    const char* pBuff;
    U8 u8Buff;
    U32 u32Buff;
    F32 fBuff;
  } puff;
  U16 u16ListIDs;
  U8 u8NameSize;  // bytes of the name where it lies: it is not terminated when full
} CMP_DATA;

// Scratch shared by all calls of the sort, so two sorts must not overlap.
static CMP_DATA s_CmpDataList[NAV_GROUP_LIST_MAX];
// Starting value of the nearest-waypoint search. A route without a usable local waypoint keeps it
// and so sorts behind routes with smaller distances.
static const double kNoLocalWaypoint = 40075004.0;

// ---- Names ----
// Code unit i of a stored name; past its size 0.
static U32 s_unit(const CMP_DATA* d, U32 i, bool wide)
{
  if (!d->puff.pBuff) return 0;
  if (!wide) return i < d->u8NameSize ? (U8)d->puff.pBuff[i] : 0u;
  return 2 * i + 1 < d->u8NameSize ? ((U32)(U8)d->puff.pBuff[2 * i] << 8) | (U8)d->puff.pBuff[2 * i + 1] : 0u;
}

// Byte order (8-bit) or 16-bit unit order, case-sensitive.
static int s_nameCmp(const CMP_DATA* x, const CMP_DATA* y)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  for (U32 i = 0;; i++) {
    const U32 a = s_unit(x, i, wide), b = s_unit(y, i, wide);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

static U32 s_fold(U32 c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The alphabet comparison of Z to A: at the first difference letters fold to lower case;
// the same letter in two cases orders by that letter alone (a capital before its small letter).
static int s_alphabetCmp(const CMP_DATA* x, const CMP_DATA* y)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  for (U32 i = 0;; i++) {
    const U32 a = s_unit(x, i, wide), b = s_unit(y, i, wide);
    if (a == b) {
      if (a == 0) return 0;
      continue;
    }
    const U32 fa = a < 128 ? s_fold(a) : a, fb = b < 128 ? s_fold(b) : b;
    if (fa != fb || a == 0) return fa < fb ? -1 : 1;
    return a < b ? -1 : 1;
  }
}

// ---- Comparators: a consistent order, equal keys 0 ----
static int T_NAV_GROUP_iCmpA2Z(const void* pDataX, const void* pDataY)
{
  return s_nameCmp((const CMP_DATA*)pDataX, (const CMP_DATA*)pDataY);
}
// Not the mirror of A to Z, since only this one folds case: "Zoo" precedes "ant" in A to Z because
// 'Z' is 90 and 'a' is 97, and it precedes it here as well because z follows a.
static int T_NAV_GROUP_iiCmpZ2A(const void* pDataX, const void* pDataY)
{
  return -s_alphabetCmp((const CMP_DATA*)pDataX, (const CMP_DATA*)pDataY);
}
static int T_NAV_GROUP_iCmpNewest(const void* pDataX, const void* pDataY)
{
  const U32 x = ((const CMP_DATA*)pDataX)->puff.u32Buff, y = ((const CMP_DATA*)pDataY)->puff.u32Buff;
  // The dates are compared rather than subtracted, as an unsigned difference could wrap and give
  // the wrong sign. An item without a date has key 0 and comes last.
  return x == y ? 0 : (x < y ? 1 : -1);
}
static int T_NAV_GROUP_iCmpOldest(const void* pDataX, const void* pDataY) { return -T_NAV_GROUP_iCmpNewest(pDataX, pDataY); }
// Nearest first; a key that is not a number sorts last.
static int T_NAV_GROUP_iCmpDistance(const void* pDataX, const void* pDataY)
{
  const F32 x = ((const CMP_DATA*)pDataX)->puff.fBuff, y = ((const CMP_DATA*)pDataY)->puff.fBuff;
  const bool nx = isnan(x), ny = isnan(y);
  // Without this test a NaN would yield -1 from both sides, which is no order qsort can work with.
  if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
  return x == y ? 0 : (x > y ? 1 : -1);
}
// Larger keys come first, so with the keys of s_iconKey trailixes (203) precede tracks, routes and
// groups (200).
static int T_NAV_GROUP_iCmpIcon(const void* pDataX, const void* pDataY)
{
  const U8 x = ((const CMP_DATA*)pDataX)->puff.u8Buff, y = ((const CMP_DATA*)pDataY)->puff.u8Buff;
  return x == y ? 0 : (x < y ? 1 : -1);
}

// ---- Distances ----
void T_NAV_GROUP_vCalDistance(POINT ptWaypointMM, double* pfdistance)
{
  S32 lat = 0, lon = 0;
  POINT vessel{0, 0};
  if (H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr) && H_DATABASE_bFetchS32(FCC("ILON"), &lon, nullptr, nullptr))
    vessel = POINT{lon, lat};
  POSITION from{}, to{};
  if (vessel.x || vessel.y) nv_MeterToDegr(&vessel, &from);
  DOUBLE bearing = 0, nm = 0;
  nv_RouteAngle(&vessel, &ptWaypointMM, &bearing);
  nv_MeterToDegr(&ptWaypointMM, &to);
  nv_CalcDistance(&from, &to, bearing, &nm);
  // Nautical miles unless the setting says otherwise: 10 nm is reported as 11.5078 statute miles
  // or 18.52 km.
  U32 unit = U_NAUT_MILES;
  H_DATABASE_bFetchU32(FCC("SUDS"), &unit, nullptr, nullptr);
  *pfdistance = unit == U_STAT_MILES ? nm * 1.15078 : unit == U_KM ? nm * 1.852 : nm;
}

static void s_waypointDistance(U16 w, double* d)
{
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
  *d = 0;
  if (p) T_NAV_GROUP_vCalDistance(p->pt, d);
}

// The nearest of the route's local waypoints.
static double s_routeDistance(U16 w)
{
  const ROUTE* r = T_NAV_GROUP_pRoute(w);
  double best = kNoLocalWaypoint;
  for (U32 i = 0; r && i < r->nCount; i++) {
    const U16 p = r->anWaypoint[i];
    // A waypoint that cannot be found must be skipped here, because s_waypointDistance would
    // report 0 for it and it would win as the nearest.
    if (!T_NAV_GROUP_bIsLocalWaypointLink(p) || !T_NAV_GROUP_pWaypoint(p)) continue;
    double d = 0;
    s_waypointDistance(p, &d);
    if (d < best) best = d;
  }
  return best;
}

static double s_trailixDistance(U16 w)
{
  const U32 slot = w & 0x01FF;
  // This call has to come before the header is read, since u32ClosestTP is used below. An index
  // outside the track falls back to point 0, and an empty track gives 0.
  T_NAV_vSetTrailixClosest(slot);
  const TRAILIX* t = T_NAV_pGetTrailix(slot);
  if (!t || !t->tHeader.nCount) return 0;
  const U32 i = t->tHeader.u32ClosestTP < t->tHeader.nCount ? t->tHeader.u32ClosestTP : 0;
  double d = 0;
  T_NAV_GROUP_vCalDistance(t->aTrackPoints[i], &d);
  return d;
}

typedef struct {
  double dMax;
  U32 u32Depth;
  std::bitset<3000>* pSeen;
} GROUP_DISTANCE;

static void s_groupDistance(U16 g, GROUP_DISTANCE* c);

// A route inside a group counts by its farthest local waypoint, unlike a route sorted on its own.
// A subgroup raises dMax through the recursion and leaves d at 0, and other kinds add nothing.
static BOOLEAN s_groupItem(void* pCtx, U16 w)
{
  GROUP_DISTANCE* c = (GROUP_DISTANCE*)pCtx;
  double d = 0;
  if (T_NAV_GROUP_bIsLocalWaypointLink(w)) {
    s_waypointDistance(w, &d);
  } else if (T_NAV_GROUP_eKind(w) == NG_ROUTE) {
    const ROUTE* r = T_NAV_GROUP_pRoute(w);
    for (U32 i = 0; r && i < r->nCount; i++) {
      if (!T_NAV_GROUP_bIsLocalWaypointLink(r->anWaypoint[i])) continue;
      double e = 0;
      s_waypointDistance(r->anWaypoint[i], &e);
      if (e > d) d = e;
    }
  } else if (T_NAV_GROUP_eKind(w) == NG_GROUP) {
    s_groupDistance(w, c);
  }
  if (d > c->dMax) c->dMax = d;
  return TRUE;
}

// Each group once, at most NAV_GROUP_WALK_DEPTH deep: a tree that holds itself is walked once.
static void s_groupDistance(U16 g, GROUP_DISTANCE* c)
{
  const U32 slot = g & 0x0FFF;
  // The low 12 bits can reach 4095, so the range check must stand before test(), which throws for
  // a position outside the bitset.
  if (c->u32Depth >= NAV_GROUP_WALK_DEPTH || slot >= 3000 || c->pSeen->test(slot)) return;
  c->pSeen->set(slot);
  c->u32Depth++;
  T_NAV_GROUP_vForEachItem(g, s_groupItem, c);
  c->u32Depth--;
}

// If the group has no header the result is left untouched, so callers should set it beforehand, as
// s_distance does with 0.
void T_NAV_GROUP_vCalGroupDistance(U16 indexGroup, double* pfdistance)
{
  if (!T_NAV_GROUP_pHeader(indexGroup)) return;
  std::bitset<3000> seen;
  GROUP_DISTANCE c{0, 0, &seen};
  s_groupDistance(indexGroup, &c);
  *pfdistance = c.dMax;
}

// ---- The sort ----
static U8 s_iconKey(U16 w)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: return 200;
    case NG_ROUTE: return 201;
    case NG_TRACK: return 202;
    case NG_TRAILIX: return 203;
    case NG_WAYPOINT: {
      const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
      return p ? p->u8Icon : 0;
    }
    default: return 0;
  }
}

static U32 s_date(U16 w)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: { const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w); return h ? h->u32DateTime : 0; }
    case NG_WAYPOINT: { const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w); return p ? p->u32DateTime : 0; }
    case NG_ROUTE: { const ROUTE* r = T_NAV_GROUP_pRoute(w); return r ? r->u32DateTime : 0; }
    case NG_TRACK: { const TRACK_HEADER* t = T_NAV_GROUP_pTrack(w); return t ? t->u32DateTime : 0; }
    case NG_TRAILIX: { const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w); return t ? t->u32DateTime : 0; }
    default: return 0;
  }
}

static F32 s_distance(U16 w)
{
  double d = 0;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: T_NAV_GROUP_vCalGroupDistance(w, &d); break;
    case NG_WAYPOINT: s_waypointDistance(w, &d); break;
    case NG_ROUTE: d = s_routeDistance(w); break;
    case NG_TRAILIX: d = s_trailixDistance(w); break;
    default: break;
  }
  return (F32)d;
}

static void s_key(CMP_DATA* c, U16 w, SORTBY_ORDER order)
{
  *c = CMP_DATA{};
  c->u16ListIDs = w;
  switch (order) {
    case SORTBY_NEWEST:
    case SORTBY_OLDEST: c->puff.u32Buff = s_date(w); break;
    case SORTBY_DISTANCE: c->puff.fBuff = s_distance(w); break;
    case SORTBY_ICON: c->puff.u8Buff = s_iconKey(w); break;
    // Both name orders and any unknown order land here. The name is not copied, so it must stay in
    // place until the sort is done, and its size has to fit in 8 bits.
    default: {
      U32 size = 0;
      c->puff.pBuff = T_NAV_GROUP_pName(w, &size);
      c->u8NameSize = (U8)size;
    }
  }
}

typedef int (*CMP_FN)(const void*, const void*);
static CMP_FN s_comparator(SORTBY_ORDER order)
{
  // Indexed by the value of SORTBY_ORDER, so the table must follow that enum's sequence. The
  // unsigned cast lets one test catch negative values too, and the fallback matches the name keys
  // s_key makes for unknown orders.
  static const CMP_FN fns[] = {T_NAV_GROUP_iCmpA2Z,    T_NAV_GROUP_iiCmpZ2A,     T_NAV_GROUP_iCmpNewest,
                               T_NAV_GROUP_iCmpOldest, T_NAV_GROUP_iCmpDistance, T_NAV_GROUP_iCmpIcon};
  return (U32)order < 6 ? fns[order] : T_NAV_GROUP_iCmpA2Z;
}

// Inside each block of equal icon keys, names in A to Z order (equal names stay in place).
// The keys are taken once and move with their items.
static void T_NAV_GROUP_vSortByNameAfterByIcon(void)
{
  NAV_GROUP_STATE& g = *T_NAV_GROUP_pState();
  static U8 s_icons[NAV_GROUP_LIST_MAX];
  static CMP_DATA s_names[NAV_GROUP_LIST_MAX];
  const U16 n = g.u16ListCount <= NAV_GROUP_LIST_MAX ? g.u16ListCount : (U16)NAV_GROUP_LIST_MAX;
  for (U16 i = 0; i < n; i++) {
    s_icons[i] = s_iconKey(g.au16ListIDs[i]);
    s_key(&s_names[i], g.au16ListIDs[i], SORTBY_ATOZ);
  }
  for (U16 a = 0; a < n; a++) {
    for (U16 i = (U16)(a + 1); i < n; i++) {
      // Swaps happen only between equal icon keys, which is why s_icons need not be swapped along.
      // After the inner loop, position a holds the first name among the items of its icon from a
      // onwards.
      if (s_icons[i] != s_icons[a] || s_nameCmp(&s_names[i], &s_names[a]) >= 0) continue;
      const U16 t = g.au16ListIDs[a];
      g.au16ListIDs[a] = g.au16ListIDs[i];
      g.au16ListIDs[i] = t;
      const CMP_DATA k = s_names[a];
      s_names[a] = s_names[i];
      s_names[i] = k;
    }
  }
}

void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER sortByOrder)
{
  NAV_GROUP_STATE& g = *T_NAV_GROUP_pState();
  const U16 n = g.u16ListCount <= NAV_GROUP_LIST_MAX ? g.u16ListCount : (U16)NAV_GROUP_LIST_MAX;
  for (U16 i = 0; i < n; i++) s_key(&s_CmpDataList[i], g.au16ListIDs[i], sortByOrder);
  qsort(s_CmpDataList, n, sizeof s_CmpDataList[0], s_comparator(sortByOrder));
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  // The root group is kept out of the list in both forms it may appear in: for a root of 0xC005,
  // entries 0xC005 and 0x0005 are dropped.
  const U16 rootSlot = (root & 0xC000) == 0xC000 ? (U16)(root & 0x3FFF) : (U16)NAV_LINK_NONE;
  U16 kept = 0;
  for (U16 i = 0; i < n; i++) {
    const U16 w = s_CmpDataList[i].u16ListIDs;
    if (w == root || w == rootSlot) continue;
    g.au16ListIDs[kept++] = w;
  }
  for (U16 i = kept; i < n; i++) g.au16ListIDs[i] = NAV_LINK_NONE;
  g.u16ListCount = kept;
  memset(s_CmpDataList, 0, sizeof s_CmpDataList);
  // Must run after the write-back, because it works on the id list and count in the state and not
  // on the qsort keys.
  if (sortByOrder == SORTBY_ICON) T_NAV_GROUP_vSortByNameAfterByIcon();
}
