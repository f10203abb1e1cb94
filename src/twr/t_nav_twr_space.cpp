// Navigation data spaces, the selection space and the import buffer (see the header).
#include "t_nav_twr_space.h"

#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_data.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_wstring.h"

// Gives navigation tables held in plain memory the same operations as the store. Most EX functions
// forward to the store when the space pointer is null and otherwise touch only the space's own
// tables, with no file writes. Lookups go through s_entry, which bounds the index, and a free
// entry is recognised by its status or zero counts, so deleting means zeroing the record. One
// selection space is allocated and freed as a unit; the import buffer is a separate set of
// full-size tables whose waypoint slots are filled at a mark that the caller moves. 0xFFFF stands
// for no index throughout.
static const U16 NONE = 0xFFFF;
static const ARRAY_OF_STRING_PTRS HOME_TEXT = U_WSTRING_TEXT27("Home");

// A range test, so it relies on the order of the status values: each value from
// NAV_STATUS_WAYPOINT to NAV_STATUS_MOB counts as a waypoint.
static BOOLEAN s_isWaypointStatus(U32 s) { return s >= NAV_STATUS_WAYPOINT && s <= NAV_STATUS_MOB; }
static BOOLEAN s_isGroupStatus(U32 s) { return s == NAV_STATUS_GROUP_HEADER || s == NAV_STATUS_GROUP_BODY; }
// A reserved slot can be read and freed like a group but is no valid content to write, which is
// why T_NAV_bSetGroupSlotEX tests with s_isGroupStatus instead.
static BOOLEAN s_isGroupSlotStatus(U32 s) { return s_isGroupStatus(s) || s == NAV_STATUS_GROUP_RESERVED; }
// Both fields have to be zero: a route without points that carries a date is in use and is not
// handed out again.
static BOOLEAN s_routeFree(const ROUTE* r) { return r->nCount == 0 && r->u32DateTime == 0; }

// A table of the space: entry nIndex below its count and its capacity, none otherwise.
template <typename T>
static T* s_entry(T* pTable, U32 u32Count, U32 u32Capacity, U32 nIndex)
{
  // The index is held against the count and the capacity, so a count larger than the table cannot
  // lead past its end. With a count of 10, index 9 is the last one found.
  return pTable && nIndex < u32Count && nIndex < u32Capacity ? &pTable[nIndex] : nullptr;
}
static WAYPOINT* s_slot(NAV_DATA_SPACE* p, U32 n) { return s_entry(p->pWaypoint, p->u16WaypointCount, NAV_WAYPOINTS_PER_TABLE, n); }
static ROUTE* s_route(NAV_DATA_SPACE* p, U32 n) { return s_entry(p->pRoute, p->u16RouteCount, NAV_MAX_ROUTES, n); }
static TRACK_HEADER* s_track(NAV_DATA_SPACE* p, U32 n) { return s_entry(p->pTrackHeader, p->u16TrackCount, NAV_MAX_TRACKS, n); }
static TRAILIX_HEADER* s_trailix(NAV_DATA_SPACE* p, U32 n)
{
  return s_entry(p->pTrailixHeader, p->u16TrailixCount, NAV_MAX_TRAILIX, n);
}

// The space's groups collected from its root, once, when a table is full.
static void s_collect(NAV_DATA_SPACE* p) { T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(p, T_NAV_vGetRootGroupIDEx(p)); }

// ---- Waypoint and group slots ----
WAYPOINT* T_NAV_pGetWaypointEX(NAV_DATA_SPACE* p, U32 nIndex)
{
  if (!p) return T_NAV_pGetWaypoint(nIndex);
  return s_slot(p, nIndex);
}

static S32 s_freeSlot(NAV_DATA_SPACE* p)
{
  for (U32 i = 0; i < p->u16WaypointCount && i < NAV_WAYPOINTS_PER_TABLE && p->pWaypoint; i++)
    if (p->pWaypoint[i].u8Status == NAV_STATUS_FREE) return (S32)i;
  return -1;
}

// When the table is full this call returns NONE even if the collection frees slots; only a later
// call can use them. Route and Trailix adds search again within the same call.
U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* p, const WAYPOINT* pWaypoint, BOOLEAN bImport)
{
  if (!p) return T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE);
  if (!pWaypoint || !s_isWaypointStatus(pWaypoint->u8Status)) return NONE;
  const S32 slot = s_freeSlot(p);
  if (slot < 0) {
    s_collect(p);
    return NONE;
  }
  WAYPOINT* w = &p->pWaypoint[slot];
  *w = *pWaypoint;
  // Imported records keep their name bytes as they came; names from elsewhere are widened in the
  // stored copy, and the caller's record stays unchanged.
  if (!bImport) T_NAV_TWR_vWidenName(w->sName, NAV_NAME_SIZE);
  return (U16)slot;
}
U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* p, const WAYPOINT* pWaypoint, BOOLEAN bImport)
{
  return T_NAV_u16WaypointAddEX(p, pWaypoint, bImport);
}

// Any slot in use is cleared, group slots included, as the status is only tested for free. Routes
// of the space that name the slot are left as they are.
BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* p, U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  if (!p) return T_NAV_bDeleteWaypoint(nIndex, bOverridePointOfSale);
  WAYPOINT* w = s_slot(p, nIndex);
  if (!w || w->u8Status == NAV_STATUS_FREE) return FALSE;
  memset(w, 0, sizeof *w);
  return TRUE;
}

BOOLEAN T_NAV_bWaypointsExistEX(NAV_DATA_SPACE* p)
{
  if (!p) return T_NAV_bWaypointsExist();
  for (U32 i = 0; i < p->u16WaypointCount && i < NAV_WAYPOINTS_PER_TABLE && p->pWaypoint; i++)
    if (s_isWaypointStatus(p->pWaypoint[i].u8Status)) return TRUE;
  return FALSE;
}

// Narrower than s_isWaypointStatus: only the WAYPOINT and MOB statuses are compared, and the
// lowest matching slot wins. A null space sends the search to the registered store function.
U16 T_NAV_TWR_u16FindWaypointEX(NAV_DATA_SPACE* p, const WAYPOINT* pWaypoint)
{
  if (!pWaypoint) return NONE;
  if (!p) return T_NAV_TWR_pCalls()->pfnFindWaypoint(pWaypoint);
  for (U32 i = 0; i < p->u16WaypointCount && i < NAV_WAYPOINTS_PER_TABLE && p->pWaypoint; i++) {
    const WAYPOINT* w = &p->pWaypoint[i];
    if ((w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_MOB) && T_NAV_bWaypointCompare(w, pWaypoint))
      return (U16)i;
  }
  return NONE;
}

// The slot a group link names in a buffer: 0xCFFF (the store's anchor) is refused where writing.
static S32 s_groupSlot(NAV_DATA_SPACE* p, U16 u16Link, BOOLEAN bAnchorToo)
{
  // T_NAV_vFreeGroupSlotEX and T_NAV_bSetGroupSlotEX pass FALSE here, the lookups pass TRUE. The
  // slot must also lie within the space's count, so -1 covers links of other kinds and slots the
  // space lacks.
  if (!bAnchorToo && u16Link == NAV_LINK_ANCHOR) return -1;
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(u16Link);
  return slot >= 0 && s_slot(p, (U32)slot) ? slot : -1;
}

U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* p, BOOLEAN bNotShared)
{
  if (!p) return T_NAV_nAllocGroupSlot(bNotShared);
  const S32 slot = s_freeSlot(p);
  if (slot < 0) {
    s_collect(p);
    return NONE;
  }
  memset(&p->pWaypoint[slot], 0, sizeof(WAYPOINT));
  // The reserved status keeps the next search for a free slot from handing out the same one before
  // T_NAV_bSetGroupSlotEX fills it. Slot 5 is returned as link 0xC005. bNotShared matters only for
  // the store.
  p->pWaypoint[slot].u8Status = NAV_STATUS_GROUP_RESERVED;
  return (U16)(NAV_LINK_GROUP | slot);
}

void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* p, U16 slotIndex)
{
  if (!p) return T_NAV_vFreeGroupSlot(slotIndex);
  const S32 slot = s_groupSlot(p, slotIndex, FALSE);
  // The status test keeps a group link that lands on a waypoint's slot from erasing the waypoint.
  if (slot >= 0 && s_isGroupSlotStatus(p->pWaypoint[slot].u8Status)) memset(&p->pWaypoint[slot], 0, sizeof(WAYPOINT));
}

WAYPOINT* T_NAV_pGetGroupSlotEX(NAV_DATA_SPACE* p, U16 slotIndex)
{
  if (!p) return T_NAV_pGetGroupSlot(slotIndex);
  const S32 slot = s_groupSlot(p, slotIndex, TRUE);
  return slot >= 0 && s_isGroupSlotStatus(p->pWaypoint[slot].u8Status) ? &p->pWaypoint[slot] : nullptr;
}

BOOLEAN T_NAV_bReadGroupSlotEX(NAV_DATA_SPACE* p, U16 slotIndex, GROUP_SLOT* pSlot)
{
  if (!p) return T_NAV_bReadGroupSlot(slotIndex, pSlot);
  const WAYPOINT* w = T_NAV_pGetGroupSlotEX(p, slotIndex);
  if (!w || !pSlot) return FALSE;
  T_NAV_TWR_vGroupFromRecord(w, pSlot);
  return TRUE;
}

BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* p, U16 slotIndex, const GROUP_SLOT* pSlot)
{
  if (!p) return T_NAV_bSetGroupSlot(slotIndex, pSlot);
  const S32 slot = s_groupSlot(p, slotIndex, FALSE);
  if (slot < 0 || !pSlot || !s_isGroupStatus(pSlot->header.u8Status)) return FALSE;
  T_NAV_TWR_vGroupToRecord(pSlot, &p->pWaypoint[slot]);
  return TRUE;
}

// A root is a group header with no parent and the name "Home" in the current language, so the
// outcome follows nCurrentLanguage() as well as the record.
static BOOLEAN s_isRootRecord(const WAYPOINT* w)
{
  if (w->u8Status != NAV_STATUS_GROUP_HEADER) return FALSE;
  GROUP_SLOT g;
  T_NAV_TWR_vGroupFromRecord(w, &g);
  return g.header.u16ParentIndex == NONE &&
         U_WSTRING_s32w_strncmp(g.header.sName, HOME_TEXT[nCurrentLanguage()], NAV_NAME_SIZE) == 0;
}

static S32 s_rootSlot(const WAYPOINT* pTable, U32 u32Count)
{
  for (U32 i = 0; pTable && i < u32Count && i < NAV_WAYPOINTS_PER_TABLE; i++)
    if (s_isRootRecord(&pTable[i])) return (S32)i;
  return -1;
}

WAYPOINT* T_NAV_pGetRootGroupSlotEX(NAV_DATA_SPACE* p)
{
  const S32 slot = p ? s_rootSlot(p->pWaypoint, p->u16WaypointCount) : -1;
  return slot >= 0 ? &p->pWaypoint[slot] : nullptr;
}

// Unlike most EX functions this does not turn to the store for a null space but returns NONE.
// s_collect passes the result on, so a space without a root is collected with NONE.
U16 T_NAV_vGetRootGroupIDEx(NAV_DATA_SPACE* p)
{
  const S32 slot = p ? s_rootSlot(p->pWaypoint, p->u16WaypointCount) : -1;
  return slot >= 0 ? (U16)(NAV_LINK_GROUP | slot) : NONE;
}

// The link is tried as a group, then as a waypoint (top two bits clear), then as a route. A link
// that leads to nothing in the space gives FALSE, the same answer as a shared item.
BOOLEAN T_NAV_bIsNotSharedLinkEX(NAV_DATA_SPACE* p, U16 indexLink)
{
  if (!p) return T_NAV_bIsNotSharedLink(indexLink);
  const S32 group = s_groupSlot(p, indexLink, TRUE);
  if (group >= 0) return p->pWaypoint[group].bWpNotShared;
  if ((indexLink & 0xC000) == 0) {
    const WAYPOINT* w = s_slot(p, NAV_WAYPOINT_SLOT(indexLink));
    return w ? w->bWpNotShared : FALSE;
  }
  const S32 r = T_NAV_TWR_s32RouteOfLink(indexLink);
  const ROUTE* route = r >= 0 ? s_route(p, (U32)r) : nullptr;
  return route ? route->bRtNotShared : FALSE;
}

// ---- Routes ----
ROUTE* T_NAV_pGetRouteEX(NAV_DATA_SPACE* p, U32 nIndex)
{
  if (!p) return nIndex < NAV_MAX_ROUTES ? T_NAV_pGetRoute(nIndex) : nullptr;
  return s_route(p, nIndex);
}

static S32 s_freeRoute(NAV_DATA_SPACE* p)
{
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++)
    if (const ROUTE* r = s_route(p, i); r && s_routeFree(r)) return (S32)i;
  return -1;
}

// The second search lets a route freed by the collection serve this call. T_NAV_u16RouteAddEX
// relies on this and writes to the returned slot without testing it again.
U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* p, BOOLEAN bNotShared)
{
  if (!p) return T_NAV_u16FindAvailableRoute(bNotShared);
  S32 slot = s_freeRoute(p);
  if (slot < 0) {
    s_collect(p);
    slot = s_freeRoute(p);
  }
  return slot < 0 ? NONE : (U16)slot;
}

U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* p, const ROUTE* pRoute)
{
  if (!p) return T_NAV_u16RouteAdd(pRoute);
  if (!pRoute) return NONE;
  const U16 slot = T_NAV_u16FindAvailableRouteEX(p, pRoute->bRtNotShared);
  if (slot == NONE) return NONE;
  ROUTE* r = &p->pRoute[slot];
  *r = *pRoute;
  T_NAV_TWR_vWidenName(r->sName, sizeof r->sName);
  return slot;
}

U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* p, const ROUTE* pRoute)
{
  return p ? T_NAV_u16RouteAddEX(p, pRoute) : T_NAV_nAddRoute(pRoute);
}

// For a space this does the same as T_NAV_vRouteStoreEX; the two differ only in the store function
// they forward to. A bad index or null route is ignored, and the name is copied without widening.
void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* p, U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale)
{
  if (!p) {
    T_NAV_bSaveRoute(nIndex, pRoute, bOverridePointOfSale);
    return;
  }
  if (ROUTE* r = s_route(p, nIndex); r && pRoute) *r = *pRoute;
}

void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* p, U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale)
{
  if (!p) return T_NAV_vRouteStore(nIndex, pRoute, bOverridePointOfSale);
  if (ROUTE* r = s_route(p, nIndex); r && pRoute) *r = *pRoute;
}

BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* p, U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  if (!p) return T_NAV_bDeleteRoute(nIndex, bOverridePointOfSale);
  ROUTE* r = s_route(p, nIndex);
  if (!r || s_routeFree(r)) return FALSE;
  memset(r, 0, sizeof *r);
  return TRUE;
}

// A stored point's record as a route of the store shows it: a name made wide unless the slot
// is free or a group body.
static WAYPOINT s_storedPoint(U16 u16Point)
{
  // Works on a copy, so widening the name for the comparison leaves the store untouched. A point
  // with no stored slot yields an all-zero record.
  WAYPOINT w = {};
  if (const WAYPOINT* s = T_NAV_TWR_pStoredWaypoint(u16Point)) {
    w = *s;
    if (w.u8Status != NAV_STATUS_FREE && w.u8Status != NAV_STATUS_GROUP_BODY) T_NAV_TWR_vWidenName(w.sName, NAV_NAME_SIZE);
  }
  return w;
}

static BOOLEAN s_samePoint(U16 u16Stored, U16 u16Space, NAV_DATA_SPACE* p)
{
  // An unset point equals only another unset point. Set points are compared by the content of
  // their records, not by index, so the same waypoint in store slot 12 and space slot 3 matches.
  if (u16Stored == NONE || u16Space == NONE) return u16Stored == u16Space;
  const WAYPOINT* other = s_slot(p, u16Space);
  if (!other) return FALSE;
  const WAYPOINT mine = s_storedPoint(u16Stored);
  U8 a[NAV_WAYPOINT_IMAGE], b[NAV_WAYPOINT_IMAGE];
  T_NAV_TWR_vWaypointToImage(&mine, a);
  T_NAV_TWR_vWaypointToImage(other, b);
  return memcmp(a, b, sizeof a) == 0;
}

// The order of the arguments matters: points of pRoute1 are looked up in the store, those of
// pRoute2 in the space. Count, date and name are tested first, which spares the record lookups for
// most unequal routes.
BOOLEAN T_NAV_bCompareRoutesEX(const ROUTE* pRoute1, const ROUTE* pRoute2, NAV_DATA_SPACE* p)
{
  if (!p) return T_NAV_bCompareRoutes(pRoute1, pRoute2);
  if (!pRoute1 || !pRoute2 || pRoute1->nCount != pRoute2->nCount || pRoute1->u32DateTime != pRoute2->u32DateTime ||
      U_WSTRING_s32w_strncmp(pRoute1->sName, pRoute2->sName, sizeof pRoute1->sName) != 0)
    return FALSE;
  for (U32 i = 0; i < pRoute1->nCount && i < NAV_ROUTE_POINTS; i++)
    if (!s_samePoint(pRoute1->anWaypoint[i], pRoute2->anWaypoint[i], p)) return FALSE;
  return TRUE;
}

// Searches the store, not the space: pRoute belongs to the space and the result is the lowest
// store index holding an equal route.
U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, NAV_DATA_SPACE* p)
{
  for (U32 i = 0; pRoute && i < NAV_MAX_ROUTES; i++)
    if (T_NAV_bCompareRoutesEX(T_NAV_pGetRoute(i), pRoute, p)) return (U16)i;
  return NONE;
}

// ---- Tracks and Trailixs ----
TRACK_HEADER* T_NAV_pGetTrackHeaderEX(NAV_DATA_SPACE* p, U32 nIndex)
{
  if (!p) return T_NAV_pGetTrackHeader(nIndex);
  return s_track(p, nIndex);
}

// A track with a zero count is free. A space without a track table has no free entry and so counts
// as full.
static BOOLEAN s_tracksFull(NAV_DATA_SPACE* p)
{
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++)
    if (const TRACK_HEADER* h = s_track(p, i); h && h->u16Count == 0) return FALSE;
  return TRUE;
}

U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* p, const TRACK* pTrack, U32 u32DateTime, const char* sName,
                      BOOLEAN bOverridePointOfSale, U16 u16TrackIndex)
{
  if (!p) return T_NAV_nAddTrack(pTrack, u32DateTime, sName, bOverridePointOfSale);
  if (!pTrack) return NONE;
  // The collection only makes room; the target is still u16TrackIndex, chosen by the caller, and
  // its header is overwritten whether it was free or not. Only the header of pTrack is taken over.
  if (s_tracksFull(p)) s_collect(p);
  TRACK_HEADER* h = s_track(p, u16TrackIndex);
  if (!h) return NONE;
  TRACK_HEADER copy = pTrack->tHeader;
  copy.u32DateTime = u32DateTime;
  memset(copy.sName, 0, sizeof copy.sName);
  if (!sName) {
    // Without a name the track is numbered from one, with at least two digits: index 4 becomes
    // "05".
    snprintf(copy.sName, sizeof copy.sName, "%02d", (int)u16TrackIndex + 1);
  } else if (U_WSTRING_bIsUnicodeLanguage()) {
    // Wide characters take two bytes, and the last two bytes are kept for the terminator: a
    // 20-byte field would hold (20 - 2) / 2 = 9 characters.
    U_WSTRING_vw_strncpy(copy.sName, sName, (sizeof copy.sName - 2) / 2, FALSE);
    copy.sName[sizeof copy.sName - 2] = copy.sName[sizeof copy.sName - 1] = 0;
  } else {
    strncpy(copy.sName, sName, sizeof copy.sName - 1);
  }
  *h = copy;
  return u16TrackIndex;
}

void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* p, U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  if (!p) return T_NAV_vDeleteTrack(nIndex, bOverridePointOfSale);
  if (TRACK_HEADER* h = s_track(p, nIndex)) memset(h, 0, sizeof *h);
}

// In a space each index below NAV_MAX_TRACKS is reported visible, whether or not a track is there.
BOOLEAN T_NAV_bGetTrackVisibilityEX(NAV_DATA_SPACE* p, U32 nIndex)
{
  if (nIndex >= NAV_MAX_TRACKS) return FALSE;
  return p ? TRUE : T_NAV_bGetTrackVisibility(nIndex);
}

TRAILIX_HEADER* T_NAV_pGetTrailixHeaderEX(NAV_DATA_SPACE* p, U32 nIndex)
{
  if (!p) return T_NAV_pGetTrailixHeader(nIndex);
  return s_trailix(p, nIndex);
}

static S32 s_freeTrailix(NAV_DATA_SPACE* p)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++)
    if (const TRAILIX_HEADER* h = s_trailix(p, i); h && h->nCount == 0) return (S32)i;
  return -1;
}

// There is no store version to forward to, so a null space is logged and refused. Otherwise a full
// table is collected once and searched again.
U16 T_NAV_nAddTrailixHeaderEX(NAV_DATA_SPACE* p, const TRAILIX_HEADER* pTrailixHeader, BOOLEAN)
{
  if (!p) {
    log_me("TrailixHeaderEX is called for DEFAULT_NAV_DATA_SPACE. We shouldn't be here");
    return NONE;
  }
  if (!pTrailixHeader) return NONE;
  S32 slot = s_freeTrailix(p);
  if (slot < 0) {
    s_collect(p);
    slot = s_freeTrailix(p);
  }
  if (slot < 0) return NONE;
  p->pTrailixHeader[slot] = *pTrailixHeader;
  return (U16)slot;
}

void T_NAV_vDeleteTrailixEX(NAV_DATA_SPACE* p, U32 nIndex, BOOLEAN)
{
  if (!p) {
    log_me("DeleteTrailix EX function is called with DEFAULT_NAV_DATA_SPACE. We shouldn't be here");
    return;
  }
  if (TRAILIX_HEADER* h = s_trailix(p, nIndex)) memset(h, 0, sizeof *h);
}

// ---- The selection space ----
static NAV_DATA_SPACE* s_pSelectNavData;

template <typename T>
static T* s_table(U32 n)
{
  return (T*)H_MEMORY_pvCalloc(n, sizeof(T));
}

// Any earlier selection space is freed first, so pointers taken from it end here. The space is
// kept even if some of its tables could not be allocated; if the space itself could not, the
// pointer stays null.
void T_NAV_vInitializeNavDataBuffer(void)
{
  T_NAV_vFreeNavDataBuffer();
  NAV_DATA_SPACE* p = s_table<NAV_DATA_SPACE>(1);
  if (!p) return;
  p->pWaypoint = s_table<WAYPOINT>(NAV_WAYPOINTS_PER_TABLE);
  p->pRoute = s_table<ROUTE>(NAV_MAX_ROUTES);
  p->pTrackHeader = s_table<TRACK_HEADER>(NAV_MAX_TRACKS);
  p->pTrailixHeader = s_table<TRAILIX_HEADER>(NAV_MAX_TRAILIX);
  if (!p->pTrailixHeader) log_me("IntializeNavData Buffer - Memory Allocation for pTrailixHeader failed");
  // a table that could not be had counts no entries
  p->u16WaypointCount = p->pWaypoint ? NAV_WAYPOINTS_PER_TABLE : 0;
  p->u16RouteCount = p->pRoute ? NAV_MAX_ROUTES : 0;
  p->u16TrackCount = p->pTrackHeader ? NAV_MAX_TRACKS : 0;
  p->u16TrailixCount = p->pTrailixHeader ? NAV_MAX_TRAILIX : 0;
  s_pSelectNavData = p;
}

// Null before the initialisation and after the freeing. The EX functions take null to mean the
// store, so a caller has to test the result before deleting or writing through them.
NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace(void) { return s_pSelectNavData; }

void T_NAV_vFreeNavDataBuffer(void)
{
  NAV_DATA_SPACE* p = s_pSelectNavData;
  if (!p) return;
  H_MEMORY_vFree(p->pWaypoint);
  H_MEMORY_vFree(p->pRoute);
  H_MEMORY_vFree(p->pTrackHeader);
  H_MEMORY_vFree(p->pTrailixHeader);
  H_MEMORY_vFree(p);
  s_pSelectNavData = nullptr;
}

// ---- The import buffer ----
static WAYPOINT* s_pWaypoint_MMC;
// No counts are kept for these tables: each is either null or full size, which is why the lookups
// below pass the capacity to s_entry as the count too.
static ROUTE* s_pRoute_MMC;
static TRACK_HEADER* s_pTrackHeader_MMC;
static TRAILIX_HEADER* s_pTrailixHeader_MMC;

void T_NAV_vFreeImportingBuffer(void)
{
  H_MEMORY_vFree(s_pWaypoint_MMC);
  H_MEMORY_vFree(s_pRoute_MMC);
  H_MEMORY_vFree(s_pTrackHeader_MMC);
  H_MEMORY_vFree(s_pTrailixHeader_MMC);
  s_pWaypoint_MMC = nullptr;
  s_pRoute_MMC = nullptr;
  s_pTrackHeader_MMC = nullptr;
  s_pTrailixHeader_MMC = nullptr;
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(0);
}

// Freeing first also puts the mark back to 0. Each table may fail on its own; its functions then
// return null or NONE while the others work.
void T_NAV_vInitializeImportingBuffer(void)
{
  T_NAV_vFreeImportingBuffer();
  s_pWaypoint_MMC = s_table<WAYPOINT>(NAV_WAYPOINTS_PER_TABLE);
  s_pRoute_MMC = s_table<ROUTE>(NAV_MAX_ROUTES);
  s_pTrackHeader_MMC = s_table<TRACK_HEADER>(NAV_MAX_TRACKS);
  s_pTrailixHeader_MMC = s_table<TRAILIX_HEADER>(NAV_MAX_TRAILIX);
}

// The slot at the mark (none outside the table or before the initialisation).
static WAYPOINT* s_markSlot(void) { return T_NAV_pGetWaypointFromMMC((U32)T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC()); }

U16 T_NAV_nReplaceRootGroup(const WAYPOINT* pWaypoint, BOOLEAN)
{
  if (!s_pWaypoint_MMC || !pWaypoint || !s_isGroupStatus(pWaypoint->u8Status)) return NONE;
  s_pWaypoint_MMC[0] = *pWaypoint;
  // The root takes slot 0, so the mark is raised to at least 1 to keep the next add at the mark
  // from overwriting it. A mark already further on is not moved back.
  if (T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC() < 1) T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(1);
  return 0;
}

// Writes at the mark but does not move it, so the caller has to advance it between records; two
// adds in a row would land in the same slot. The record's status is not tested.
static U16 s_addAtMark(const WAYPOINT* pWaypoint)
{
  WAYPOINT* w = s_markSlot();
  if (!w || !pWaypoint) return NONE;
  *w = *pWaypoint;
  return (U16)T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC();
}
U16 T_NAV_nAddGroupFromMMC(const WAYPOINT* pWaypoint, BOOLEAN) { return s_addAtMark(pWaypoint); }
U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN) { return s_addAtMark(pWaypoint); }
U16 T_NAV_u16ReplaceRootGroup(const WAYPOINT* pWaypoint) { return T_NAV_nReplaceRootGroup(pWaypoint, FALSE); }
U16 T_NAV_u16GroupAddFromMMC(const WAYPOINT* pWaypoint) { return s_addAtMark(pWaypoint); }
U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint) { return s_addAtMark(pWaypoint); }

WAYPOINT* T_NAV_pGetWaypointFromMMC(U32 nIndex)
{
  return s_entry(s_pWaypoint_MMC, NAV_WAYPOINTS_PER_TABLE, NAV_WAYPOINTS_PER_TABLE, nIndex);
}
WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC(void) { return s_pWaypoint_MMC; }

WAYPOINT* T_NAV_pGetGroupSlotFromMMC(U16 slotIndex)
{
  // 0xCFFF means the slot at the mark here, so a group just added can be reached before its index
  // is known. Other links go by their slot number, and links of other kinds give null.
  WAYPOINT* w = slotIndex == NAV_LINK_ANCHOR ? s_markSlot()
                : T_NAV_TWR_s32GroupLinkSlot(slotIndex) >= 0
                    ? T_NAV_pGetWaypointFromMMC((U32)T_NAV_TWR_s32GroupLinkSlot(slotIndex))
                    : nullptr;
  return w && s_isGroupSlotStatus(w->u8Status) ? w : nullptr;
}

// The root is found by its parent and name over the whole table and need not be in slot 0, though
// T_NAV_nReplaceRootGroup puts it there.
WAYPOINT* T_NAV_pGetRootSlotFromMMC(void)
{
  const S32 slot = s_rootSlot(s_pWaypoint_MMC, NAV_WAYPOINTS_PER_TABLE);
  return slot >= 0 ? &s_pWaypoint_MMC[slot] : nullptr;
}

ROUTE* T_NAV_pGetRouteFromMMC(U32 nIndex) { return s_entry(s_pRoute_MMC, NAV_MAX_ROUTES, NAV_MAX_ROUTES, nIndex); }
void T_NAV_vSaveRouteFromMMC(U32 nIndex, const ROUTE* pRoute)
{
  if (ROUTE* r = T_NAV_pGetRouteFromMMC(nIndex); r && pRoute) *r = *pRoute;
}
U16 T_NAV_u16FindAvailableRouteFromMMC(void)
{
  for (U32 i = 0; s_pRoute_MMC && i < NAV_MAX_ROUTES; i++)
    if (s_routeFree(&s_pRoute_MMC[i])) return (U16)i;
  return NONE;
}

TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U32 nIndex)
{
  return s_entry(s_pTrackHeader_MMC, NAV_MAX_TRACKS, NAV_MAX_TRACKS, nIndex);
}
U16 T_NAV_nAddTrackFromMMC(const TRACK_HEADER* pTrack, U32 u32DateTime)
{
  if (!pTrack || !s_pTrackHeader_MMC) return NONE;
  U16 slot = NONE;
  // The lock covers the search and the copy, so two adds cannot pick the same free entry. The loop
  // ends through its condition and not by a return, so the unlock is always reached.
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U32 i = 0; i < NAV_MAX_TRACKS && slot == NONE; i++) {
    // A zero count marks a free entry, so a header added with a zero count is stored but its entry
    // is taken again by the next add.
    if (s_pTrackHeader_MMC[i].u16Count) continue;
    s_pTrackHeader_MMC[i] = *pTrack;
    s_pTrackHeader_MMC[i].u32DateTime = u32DateTime;
    slot = (U16)i;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return slot;
}

TRAILIX_HEADER* T_NAV_pGetTrailixHeaderFromMMC(U32 nIndex)
{
  return s_entry(s_pTrailixHeader_MMC, NAV_MAX_TRAILIX, NAV_MAX_TRAILIX, nIndex);
}
// Works like T_NAV_nAddTrackFromMMC with nCount as the sign of use; the date passed in replaces
// the one in the header.
U16 T_NAV_nAddTrailixHeaderFromMMC(const TRAILIX_HEADER* pTrailixHeader, U32 u32DateTime)
{
  if (!pTrailixHeader || !s_pTrailixHeader_MMC) return NONE;
  U16 slot = NONE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U32 i = 0; i < NAV_MAX_TRAILIX && slot == NONE; i++) {
    if (s_pTrailixHeader_MMC[i].nCount) continue;
    s_pTrailixHeader_MMC[i] = *pTrailixHeader;
    s_pTrailixHeader_MMC[i].u32DateTime = u32DateTime;
    slot = (U16)i;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return slot;
}
