// Group maintenance: the unit id of track links, the validity of link words, the garbage
// collection with its duplicate merge and sweep, and the autopilot's delete notice.
#include <string.h>

#include <algorithm>

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "t_nav_group_data_int.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "u_wstring.h"

static const U16 NONE = NAV_LINK_NONE;

// ---- Unit id ----
static U16 s_u7UnitID = 0x0040;

U16 T_NAV_GROUP_DATA_u16Getu7UnitID(void) { return s_u7UnitID; }

static U32 s_u32Item(FOURCHARID id, BOOLEAN* pbValid)
{
  U32 value = 0;
  BOOLEAN bValid = FALSE;
  // A failed fetch and an invalid item both read as 0, so the serial below can be built even when
  // one of its parts is absent.
  if (!H_DATABASE_bFetchU32(id, &value, &bValid, nullptr) || !bValid) value = 0, bValid = FALSE;
  if (pbValid) *pbValid = bValid;
  return value;
}

void T_NAV_GROUP_DATA_vInitUnitID(void)
{
  BOOLEAN bValid = FALSE;
  const U32 suid = s_u32Item(FCC("SUID"), &bValid);
  // a stored id must be one this unit could have made: bits under 0x07C0 only
  if (bValid && suid != 0 && suid <= 0x07C0 && (suid & ~0x07C0u) == 0) {
    s_u7UnitID = (U16)suid;
    return;
  }
  // SMDL fills the upper 32 bits and SENU the lower 32, so both take part in the remainder.
  const U64 serial = (U64)s_u32Item(FCC("SMDL"), nullptr) << 32 | s_u32Item(FCC("SENU"), nullptr);
  // The remainder 0..30 plus 1, times 64, gives 0x0040 to 0x07C0: never 0, and clear of the low
  // six bits, which hold the track number in a link. A serial of 100 leaves 7, so the id is 8 * 64
  // = 0x0200.
  s_u7UnitID = (U16)((serial % 31 + 1) * 64);
  H_DATABASE_bUpdateValueU32(FCC("SUID"), s_u7UnitID, P_NORMAL);
}

// ---- Validity ----
static const WAYPOINT* s_storedWaypoint(U16 u16Index)
{
  // Free slots and group records share this table, so the status range decides; null means that
  // the slot holds no waypoint.
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16Index);
  return w && w->u8Status >= NAV_STATUS_WAYPOINT && w->u8Status <= NAV_STATUS_MOB ? w : nullptr;
}

// The form of the link decides which table is asked. Waypoints, routes, own tracks and Trailixs
// need a date other than 0, tracks and Trailixs also points and a name. A word of no known form is
// invalid.
BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 nItemUid)
{
  if (nItemUid == NONE) return FALSE;
  if (T_NAV_GROUP_bIsGroupForm(nItemUid)) {
    const WAYPOINT* g = T_NAV_pGetGroupSlot(nItemUid);
    return g && (g->u8Status == NAV_STATUS_GROUP_HEADER || g->u8Status == NAV_STATUS_GROUP_BODY);
  }
  if (T_NAV_TWR_bIsWaypointLink(nItemUid)) {
    const WAYPOINT* w = s_storedWaypoint(nItemUid);
    return w && w->u32DateTime != 0;
  }
  const S32 route = T_NAV_TWR_s32RouteOfLink(nItemUid);
  if (route >= 0) {
    const ROUTE* r = T_NAV_pGetRoute((U32)route);
    // In effect the date and the upper limit decide: a route with a date and no points is valid.
    return (r->nCount || r->u32DateTime) && r->nCount <= NAV_ROUTE_POINTS && r->u32DateTime != 0;
  }
  if (T_NAV_GROUP_bIsOwnTrackLink(nItemUid)) {
    const TRACK_HEADER* t = T_NAV_pGetTrackHeader(nItemUid & 0x3F);
    return t->u16Count && t->u32DateTime && U_WSTRING_u32w_strlen(t->sName, FALSE) > 0;
  }
  if (T_NAV_TWR_bIsTrailixLink(nItemUid)) {
    const TRAILIX_HEADER* t = &T_NAV_pGetTrailix(nItemUid & 0x3F)->tHeader;
    // The length is bounded by the field size, so a name that fills its field without a terminator
    // is not read past its end.
    return t->nCount && t->u32DateTime && strnlen(t->sName, NAV_NAME_SIZE) > 0;
  }
  return T_NAV_TWR_bIsTrackFormLink(nItemUid);  // another unit's track: not looked at
}

// ---- What the collections drop, for the import's check ----
static BOOLEAN s_bCounting, s_bAsStart;
static U32 s_u32Dropped;
static U16 s_u16NoticesBefore[2];  // the delete notices queued when the count began

// Does nothing outside a count, so the collection can call it on every run.
void T_NAV_GROUP_vDropped(U32 n)
{
  if (s_bCounting) s_u32Dropped += n;
}

// ---- The collection ----
namespace {

// One collection's marks: table-0 slots, routes, tracks, and link counts of the Trailixs.
struct Check {
  U8 au8Slot[NAV_WAYPOINTS_PER_TABLE];
  U8 au8Route[NAV_MAX_ROUTES];
  U8 au8Track[NAV_MAX_TRACKS];
  U8 au8Trailix[NAV_MAX_TRAILIX];
};
// All members are bytes, so the size is the sum of the limits: 3000 slots and 150 for routes,
// tracks and Trailixs together. A changed limit stops the build here.
static_assert(sizeof(Check) == 3150, "one 3,150-byte check buffer");

// Set only while a collection runs; a non-null value is also what keeps a second one from starting
// inside the first.
Check* s_pCheck;
NAV_GROUP_SEEN s_headers;  // headers met by the running collection
NAV_GROUP_WALK s_walk;
BOOLEAN s_bForceBreakLink;

void s_markSlot(U16 u16Index)
{
  // Words with a bit of 0x3000 set are ignored. That covers a negative slot number cast by the
  // callers below: -1 becomes 0xFFFF and marks nothing.
  if ((u16Index & 0x3000) == 0 && NAV_WAYPOINT_SLOT(u16Index) < NAV_WAYPOINTS_PER_TABLE)
    s_pCheck->au8Slot[NAV_WAYPOINT_SLOT(u16Index)] = 1;
}

// Needs no check for a second visit: s_gcPlace has already entered the group in s_headers, and
// s_collect did so for the root.
BOOLEAN s_gcEnter(NAV_GROUP_WALK*, U16 u16Group, const GROUP_HEADER*)
{
  s_markSlot((U16)T_NAV_TWR_s32GroupLinkSlot(u16Group));
  return TRUE;
}

// Bodies need a mark like any item, or the sweep would free the chain that was just walked.
void s_gcBody(NAV_GROUP_WALK*, U16 u16Body) { s_markSlot((U16)T_NAV_TWR_s32GroupLinkSlot(u16Body)); }

// A route link survives when its route exists and every point names a waypoint.
BOOLEAN s_gcRoute(S32 nRoute)
{
  const ROUTE* r = T_NAV_pGetRoute((U32)nRoute);
  if (!(r->nCount || r->u32DateTime) || r->nCount > NAV_ROUTE_POINTS || r->u32DateTime == 0) return FALSE;
  BOOLEAN bSound = TRUE;
  for (U32 i = 0; i < r->nCount; i++) {
    // Sound points are marked even when the route fails. With points 10, 11 and 12 and slot 11
    // free, the link to the route is emptied, but waypoints 10 and 12 outlive the sweep.
    if (s_storedWaypoint(r->anWaypoint[i]))
      s_markSlot(r->anWaypoint[i]);
    else
      bSound = FALSE;  // a free slot or a group record
  }
  if (bSound) s_pCheck->au8Route[nRoute] = 1;  // else unlinked, and swept unless linked elsewhere
  return bSound;
}

// Checks one place of a body and marks what it names. An unsound word is replaced by 0xFFFF
// through the pointer, which the walk saves.
int s_gcPlace(NAV_GROUP_WALK*, U16, U16* pu16Word)
{
  const U16 word = *pu16Word;
  if (word == NONE) return NAV_WALK_NEXT;
  if (T_NAV_GROUP_bIsGroupForm(word)) {
    // a group met a second time, or no header there: the place is emptied
    if (!T_NAV_GROUP_bIsHeader(word, nullptr) || !T_NAV_GROUP_bSeenAdd(&s_headers, word)) {
      *pu16Word = NONE;
      T_NAV_GROUP_vDropped(1);
      return NAV_WALK_NEXT;
    }
    return NAV_WALK_ENTER;
  }
  if (T_NAV_TWR_bIsWaypointLink(word)) {
    // A place in a group asks for a date as well; a route's point only needs the status of a
    // waypoint.
    const WAYPOINT* w = s_storedWaypoint(word);
    if (w && w->u32DateTime) {
      s_markSlot(word);
    } else {
      *pu16Word = NONE;
      T_NAV_GROUP_vDropped(1);
    }
    return NAV_WALK_NEXT;
  }
  const S32 route = T_NAV_TWR_s32RouteOfLink(word);
  if (route >= 0) {
    if (!s_gcRoute(route)) *pu16Word = NONE, T_NAV_GROUP_vDropped(1);
  } else if (T_NAV_GROUP_bIsOwnTrackLink(word)) {
    s_pCheck->au8Track[word & 0x3F] = 1;
  } else if (T_NAV_TWR_bIsTrailixLink(word)) {
    // The count stops at 255; one more would wrap to 0, which the sweep takes for linked nowhere.
    if (s_pCheck->au8Trailix[word & 0x3F] < 255) s_pCheck->au8Trailix[word & 0x3F]++;
  }
  return NAV_WALK_NEXT;  // empty places, other units' tracks and malformed words stay
}

BOOLEAN s_sameSlots(U32 a, U32 b)
{
  const U16* hash = T_NAV_TWR_pu16GetWaypointsHash();
  // Unequal hashes rule out most pairs cheaply, but equal ones prove nothing, so the whole records
  // are compared below.
  if (hash[a] != hash[b]) return FALSE;
  const WAYPOINT* wb = T_NAV_TWR_pStoredWaypoint(b);
  if (wb->u8Status == NAV_STATUS_FREE || wb->u8Status == NAV_STATUS_GROUP_HEADER || wb->u8Status == NAV_STATUS_GROUP_BODY)
    return FALSE;
  return memcmp(T_NAV_TWR_pStoredWaypoint(a), wb, sizeof(WAYPOINT)) == 0;
}

// The slot that is kept must be marked as linked. The merge does not touch the marks, so links
// moved to an unmarked slot would lose their target in the sweep that follows. The later twin
// needs no mark.
BOOLEAN s_isMergeCandidate(U32 i)
{
  const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(i);
  return T_NAV_TWR_pu16GetWaypointsHash()[i] != 0 && s_pCheck->au8Slot[i] && w->u8Status != NAV_STATUS_GROUP_HEADER &&
         w->u8Status != NAV_STATUS_GROUP_BODY && w->u8Status != NAV_STATUS_FREE;
}

// Slots from..to (either way round) grouped by hash, in visiting order within a hash: only
// slots of equal hash are compared, each later one merged into the first equal one.
U16 s_order[NAV_WAYPOINTS_PER_TABLE];
void s_mergeWaypoints(S32 from, S32 to, BOOLEAN bNotShared)
{
  // A negative or too large bound means that there is nothing to visit on this side.
  if (from < 0 || to < 0 || from >= NAV_WAYPOINTS_PER_TABLE || to >= NAV_WAYPOINTS_PER_TABLE) return;
  const S32 step = from <= to ? 1 : -1;
  U32 n = 0;
  for (S32 s = from; s != to + step; s += step) s_order[n++] = (U16)s;
  const U16* hash = T_NAV_TWR_pu16GetWaypointsHash();
  // The sort must be stable, as the slot visited first is the one kept. Going down from 2998,
  // equal slots 2995 and 2992 leave 2995; going up from 0, the lower slot stays.
  std::stable_sort(s_order, s_order + n, [hash](U16 a, U16 b) { return hash[a] < hash[b]; });
  for (U32 i = 0; i < n; i++)
    for (U32 j = i + 1; j < n && hash[s_order[j]] == hash[s_order[i]] && s_isMergeCandidate(s_order[i]); j++)
      if (s_sameSlots(s_order[i], s_order[j]))
        T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(bNotShared, TRUE, s_order[i], s_order[j]);
}

void s_mergeDuplicates(void)
{
  // Waypoints come before routes: merging them rewrites route points, so routes that differed only
  // by twin waypoints can be equal by the time they are compared. Shared and not-shared items are
  // never merged with each other. The not-shared side starts at 2998 because 2999 is the anchor
  // body.
  s_mergeWaypoints(0, T_NAV_s16GetMaxShareWaypointIndex(), FALSE);
  if (T_NAV_s16GetMinLockWaypointIndex() <= NAV_WAYPOINTS_PER_TABLE - 2)
    s_mergeWaypoints(NAV_WAYPOINTS_PER_TABLE - 2, T_NAV_s16GetMinLockWaypointIndex(), TRUE);
  auto same = [](S32 a, S32 b) { return memcmp(T_NAV_pGetRoute((U32)a), T_NAV_pGetRoute((U32)b), sizeof(ROUTE)) == 0; };
  const S32 maxRoute = T_NAV_s16GetMaxShareRouteIndex(), minRoute = T_NAV_s16GetMinLockRouteIndex();
  // As with waypoints, only a marked route may be kept. Shared routes keep the lowest number,
  // not-shared ones the highest.
  for (S32 i = 0; i <= maxRoute && i < NAV_MAX_ROUTES; i++)
    for (S32 j = i + 1; s_pCheck->au8Route[i] && j <= maxRoute && j < NAV_MAX_ROUTES; j++)
      if (T_NAV_pGetRoute((U32)j)->nCount && same(i, j))
        T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(FALSE, FALSE, NAV_LINK_ROUTE | (U32)i, NAV_LINK_ROUTE | (U32)j);
  for (S32 i = NAV_MAX_ROUTES - 1; i >= minRoute && i >= 0; i--)
    for (S32 j = i - 1; s_pCheck->au8Route[i] && j >= minRoute && j >= 0; j--)
      if (T_NAV_pGetRoute((U32)j)->nCount && same(i, j))
        T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(TRUE, FALSE, NAV_LINK_ROUTE | (U32)i, NAV_LINK_ROUTE | (U32)j);
}

// Delete-notice lists for the autopilot.
U16 s_au16Waypoints2Delete[NAV_WAYPOINTS_PER_TABLE], s_u16WaypointsDeleted;
U16 s_au16Trailixs2Delete[NAV_MAX_TRAILIX], s_u16TrailixsDeleted;

// A missing or invalid setting counts as no autopilot; the sweep then deletes at once instead of
// queuing a notice.
BOOLEAN s_autopilotPresent(void)
{
  BOOLEAN b = FALSE, bValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("IPUF"), &b, &bValid, nullptr) || !bValid) return FALSE;
  return b;
}

// After an import that a cut left unfinished, what no group links is kept: its links, added
// below the root once the collection is over.
U16 s_au16Kept[NAV_WAYPOINTS_PER_TABLE + NAV_MAX_ROUTES + NAV_MAX_TRACKS + NAV_MAX_TRAILIX];
U32 s_u32Kept;

void s_keep(U16 u16Link)
{
  // The array has room for each slot, route, track and Trailix once, so the list must be emptied
  // before another pass fills it.
  if (s_u32Kept < sizeof s_au16Kept / sizeof s_au16Kept[0]) s_au16Kept[s_u32Kept++] = u16Link;
}

void s_sweep(void)
{
  // With an autopilot present, unlinked waypoints and Trailixs are not deleted here: their numbers
  // are queued for the notice and the items stay in the store for now. Routes, tracks and MOB
  // waypoints are deleted directly in either case.
  const BOOLEAN bAutopilot = s_autopilotPresent();
  // While an import is unfinished, unlinked items are gathered by s_keep instead of deleted,
  // unless the running count asked for the rules of a start.
  const BOOLEAN bKeep = !s_bAsStart && T_NAV_NVRAM_bImportUnfinished();
  for (U32 r = 0; r < NAV_MAX_ROUTES; r++) {
    const ROUTE* route = T_NAV_pGetRoute(r);
    if (s_pCheck->au8Route[r] || !(route->nCount || route->u32DateTime)) continue;
    if (bKeep) s_keep((U16)(NAV_LINK_ROUTE | r));
    else T_NAV_vDeleteRouteSlot((U16)r), T_NAV_GROUP_vDropped(1);
  }
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const U32 status = T_NAV_TWR_pStoredWaypoint(s)->u8Status;
    // Temporary waypoints are left alone although no group links them.
    if (s_pCheck->au8Slot[s] || status == NAV_STATUS_FREE || status == NAV_STATUS_TEMPORARY) continue;
    // Only kept waypoints escape the count. Unreached group slots are freed and counted even while
    // items are kept, since an item can be linked again below the root but a lost header or body
    // is of no use.
    if (!bKeep || (status != NAV_STATUS_WAYPOINT && status != NAV_STATUS_MOB)) T_NAV_GROUP_vDropped(1);
    if (status == NAV_STATUS_GROUP_HEADER || status == NAV_STATUS_GROUP_BODY || status == NAV_STATUS_GROUP_RESERVED)
      T_NAV_vFreeGroupSlot(T_NAV_TWR_u16GroupLink(s));  // its file goes too
    else if (bKeep && (status == NAV_STATUS_WAYPOINT || status == NAV_STATUS_MOB))
      s_keep((U16)s);
    else if (bAutopilot && status == NAV_STATUS_WAYPOINT && s_u16WaypointsDeleted < NAV_WAYPOINTS_PER_TABLE)
      s_au16Waypoints2Delete[s_u16WaypointsDeleted++] = (U16)s;
    else if (!bAutopilot || status != NAV_STATUS_WAYPOINT)
      T_NAV_bDeleteWaypoint(s, FALSE);
  }
  for (U32 t = 0; t < NAV_MAX_TRACKS; t++) {
    if (s_pCheck->au8Track[t] || !T_NAV_pGetTrackHeader(t)->u16Count) continue;
    // The mark array knows tracks by number only; the unit id is put back to form a link that will
    // again be seen as this unit's own.
    if (bKeep) s_keep((U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | t));
    else T_NAV_vDeleteTrack(t, FALSE), T_NAV_GROUP_vDropped(1);
  }
  for (U32 t = 0; t < NAV_MAX_TRAILIX; t++) {
    if (s_pCheck->au8Trailix[t] || !T_NAV_pGetTrailix(t)->tHeader.nCount) continue;
    if (!bKeep) T_NAV_GROUP_vDropped(1);
    if (bKeep) {
      s_keep((U16)(NAV_LINK_TRAILIX | t));
    } else if (bAutopilot) {
      if (s_u16TrailixsDeleted < NAV_MAX_TRAILIX) s_au16Trailixs2Delete[s_u16TrailixsDeleted++] = (U16)t;
    } else {
      T_NAV_bDeleteTrailix(t, FALSE);
      log_me("Delete Trailix: %d", (int)t);
    }
  }
}

// One whole collection from the root; TRUE when a chain had to be cut.
BOOLEAN s_collect(U16 u16Root)
{
  s_pCheck = (Check*)H_MEMORY_pvMalloc(sizeof(Check));
  // Without memory nothing is walked or swept. FALSE also keeps the caller from trying a second
  // pass.
  if (!s_pCheck) return FALSE;
  memset(s_pCheck, 0, sizeof *s_pCheck);
  // Both scans are held off while slots and links change, and switched on again below. An early
  // return added in between would leave them off.
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  T_NAV_GROUP_vSeenClear(&s_headers);
  // The root counts as met from the start, so a link to it from a group further down is emptied.
  T_NAV_GROUP_bSeenAdd(&s_headers, u16Root);
  memset(&s_walk, 0, sizeof s_walk);
  T_NAV_GROUP_vSeenClear(&s_walk.bodies);
  s_walk.pfnEnter = s_gcEnter;
  s_walk.pfnPlace = s_gcPlace;
  s_walk.pfnBody = s_gcBody;
  // With these set, words emptied by s_gcPlace are written back and broken chains are cut, which
  // bCut then reports.
  s_walk.bSave = s_walk.bRepair = TRUE;
  T_NAV_GROUP_bWalk(&s_walk, u16Root);
  s_bForceBreakLink = s_walk.bCut;
  // A walk that had to cut counts as one drop, however many chains were cut.
  if (s_walk.bCut) T_NAV_GROUP_vDropped(1);
  // The order matters: the walk sets the marks, the merge reads them to choose what is kept, and
  // the sweep deletes what is unmarked. An unlinked twin of a linked item is thus merged away and
  // not counted as dropped.
  s_mergeDuplicates();
  s_sweep();
  H_MEMORY_vFree(s_pCheck);
  s_pCheck = nullptr;
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
  return s_bForceBreakLink;
}

}  // namespace

void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 groupID)
{
  // sub-groups are walked inside the running collection; only the root starts one
  if (groupID == NONE || groupID != (U16)T_NAV_GROUP_DATA_nGetRootGroup() || s_pCheck) return;
  T_NAV_GROUP_vLock();
  // The list is also reset before the second pass, which gathers the kept items anew; otherwise
  // they would be listed twice.
  s_u32Kept = 0;
  // a cut chain is walked once more from the root (its items may hang further on)
  if (s_collect(groupID)) s_u32Kept = 0, s_collect(groupID);
  if (s_u32Kept) {
    log_me("[%d]%s: an unfinished import left %u items unlinked: they are linked below the root", __LINE__, __func__,
           (unsigned)s_u32Kept);
    T_NAV_GROUP_DATA_bAddLinks(groupID, s_au16Kept, s_u32Kept);
  }
  T_NAV_GROUP_vUnlock();
}

void T_NAV_GROUP_DATA_vStartDropCount(BOOLEAN bAsStart)
{
  T_NAV_GROUP_vLock();
  s_bCounting = TRUE;
  s_bAsStart = bAsStart ? TRUE : FALSE;
  s_u32Dropped = 0;
  // Noting the lengths is enough to take notices back, because the sweep only appends to the
  // lists.
  s_u16NoticesBefore[0] = s_u16WaypointsDeleted, s_u16NoticesBefore[1] = s_u16TrailixsDeleted;
  T_NAV_GROUP_vUnlock();
}

U32 T_NAV_GROUP_DATA_u32EndDropCount(void)
{
  T_NAV_GROUP_vLock();
  const U32 dropped = s_u32Dropped;
  // Cutting the lists to their old lengths withdraws the new notices: 3 waypoints queued before
  // and 5 now gives 3 again. If nothing was dropped, they stay queued.
  if (dropped) s_u16WaypointsDeleted = s_u16NoticesBefore[0], s_u16TrailixsDeleted = s_u16NoticesBefore[1];
  s_bCounting = s_bAsStart = FALSE;
  s_u32Dropped = 0;
  T_NAV_GROUP_vUnlock();
  return dropped;
}

// ---- Duplicate merge ----
// The places of one group (its chain from u16First to 0xFFFF, or to 0xCFFF with bStopAtAnchor):
// the first holding either link keeps or becomes origin, later ones are emptied.
static void s_mergePlaces(U16 u16First, BOOLEAN bStopAtAnchor, U16 u16Origin, U16 u16Duplicate, NAV_GROUP_SEEN* pSeen)
{
  T_NAV_GROUP_vSeenClear(pSeen);
  // Kept across the bodies of the chain, so the group ends up with one link at most. With origin 5
  // and duplicate 9, the places 9, 7, 5 become 5, 7, 0xFFFF.
  BOOLEAN bKept = FALSE;
  GROUP_SLOT b;
  U16 body = u16First;
  if (!T_NAV_GROUP_bSeenAdd(pSeen, body)) return;
  while (T_NAV_GROUP_bIsBody(body, &b)) {
    BOOLEAN bChanged = FALSE;
    for (U16& item : b.body.u16Item) {
      if (item != u16Origin && item != u16Duplicate) continue;
      const U16 now = bKept ? NONE : u16Origin;
      bChanged = bChanged || now != item;
      item = now;
      bKept = TRUE;
    }
    // Bodies without a change are not written again.
    if (bChanged) T_NAV_bSetGroupSlot(body, &b);
    const U16 next = b.body.u16NextIndex;
    if (next == NONE || (bStopAtAnchor && next == NAV_LINK_ANCHOR) || !T_NAV_GROUP_bGuard(pSeen, next)) return;
    body = next;
  }
}

// Slots that hold no header are passed over, so the caller can simply run through a range of
// slots.
static void s_mergeHeader(U32 u32Slot, BOOLEAN bStopAtAnchor, U16 u16Origin, U16 u16Duplicate, NAV_GROUP_SEEN* pSeen)
{
  GROUP_SLOT h;
  if (T_NAV_GROUP_bIsHeader((U16)(NAV_LINK_GROUP | u32Slot), &h))
    s_mergePlaces(h.header.u16FirstBodyIndex, bStopAtAnchor, u16Origin, u16Duplicate, pSeen);
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN bNotShared, BOOLEAN bItemType, U32 originID, U32 duplicateID)
{
  // Without this buffer nothing is changed or deleted, so the duplicate stays whole with its
  // links.
  NAV_GROUP_SEEN* seen = (NAV_GROUP_SEEN*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_SEEN));
  if (!seen) return FALSE;
  T_NAV_GROUP_vLock();
  const U16 origin = (U16)originID, dup = (U16)duplicateID;
  const S32 maxShare = T_NAV_s16GetMaxShareWaypointIndex(), minLock = T_NAV_s16GetMinLockWaypointIndex();
  // Shared items are looked for in groups with shared headers, and the walk stops at the anchor.
  // For not-shared items the root's own run is entered at the anchor, then come the headers from
  // slot 2998 down.
  if (!bNotShared) {
    for (S32 s = 0; s <= maxShare && s < NAV_WAYPOINTS_PER_TABLE; s++) s_mergeHeader((U32)s, TRUE, origin, dup, seen);
  } else {
    s_mergePlaces(NAV_LINK_ANCHOR, FALSE, origin, dup, seen);
    for (S32 s = NAV_WAYPOINTS_PER_TABLE - 2; s >= minLock && s >= 0; s--) s_mergeHeader((U32)s, FALSE, origin, dup, seen);
  }
  // bItemType is TRUE for a waypoint, which routes of the same kind may hold as well, and FALSE
  // for a route, which only groups link.
  if (bItemType) {
    const S32 from = bNotShared ? T_NAV_s16GetMinLockRouteIndex() : 0;
    const S32 to = bNotShared ? NAV_MAX_ROUTES - 1 : T_NAV_s16GetMaxShareRouteIndex();
    for (S32 r = from < 0 ? 0 : from; r <= to && r < NAV_MAX_ROUTES; r++) {
      // The points are changed in a copy, and the route is saved only if one of them named the
      // duplicate.
      ROUTE copy = *T_NAV_pGetRoute((U32)r);
      BOOLEAN bChanged = FALSE;
      for (U32 i = 0; i < copy.nCount && i < NAV_ROUTE_POINTS; i++)
        if (copy.anWaypoint[i] == dup) copy.anWaypoint[i] = origin, bChanged = TRUE;
      if (bChanged) T_NAV_bSaveRoute((U32)r, &copy, FALSE);
    }
    // The duplicate goes last, once the groups and routes visited above no longer name it.
    if (T_NAV_TWR_bIsWaypointLink(dup)) T_NAV_bDeleteWaypoint(dup, FALSE);
  } else if (T_NAV_TWR_s32RouteOfLink(dup) >= 0) {
    T_NAV_vDeleteRouteSlot((U16)T_NAV_TWR_s32RouteOfLink(dup));
  }
  T_NAV_GROUP_vUnlock();
  H_MEMORY_vFree(seen);
  return FALSE;
}

// ---- Changing the unit id ----
namespace {
struct UnitChange {
  NAV_GROUP_SEEN headers;
  U16 u16Old, u16New;
};
BOOLEAN s_unitEnter(NAV_GROUP_WALK* w, U16 u16Group, const GROUP_HEADER*)
{
  // A group met a second time is not entered again, which ends the walk when groups link each
  // other.
  return T_NAV_GROUP_bSeenAdd(&((UnitChange*)w->pContext)->headers, u16Group);
}
int s_unitPlace(NAV_GROUP_WALK* w, U16, U16* pu16Word)
{
  const UnitChange* u = (const UnitChange*)w->pContext;
  // Only tracks with the old id are renamed; those of other units keep theirs. The track number in
  // the low six bits is carried over: track 5 goes from 0x0045 to 0x0085 in these bits when the id
  // changes from 0x0040 to 0x0080.
  if (T_NAV_TWR_bIsTrackFormLink(*pu16Word) && (*pu16Word & NAV_UNIT_ID_MASK) == u->u16Old)
    *pu16Word = (U16)(NAV_LINK_TRACK | (u->u16New & 0x7FFF) | (*pu16Word & 0x3F));
  return T_NAV_GROUP_bIsGroupForm(*pu16Word) ? NAV_WALK_ENTER : NAV_WALK_NEXT;
}
}  // namespace

// Pass a multiple of 64 from 0x0040 to 0x07C0: at the next start T_NAV_GROUP_DATA_vInitUnitID
// discards any other stored value and works the id out from the serial.
BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u7UnitID)
{
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  if (root == NONE) return FALSE;
  NAV_GROUP_WALK* w = (NAV_GROUP_WALK*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_WALK));
  UnitChange* u = (UnitChange*)H_MEMORY_pvMalloc(sizeof(UnitChange));
  BOOLEAN bDone = FALSE;
  if (w && u) {
    // Links and id change under one lock, so another operation that takes it does not see renamed
    // tracks beside the old id, by which they would pass as another unit's.
    T_NAV_GROUP_vLock();
    memset(w, 0, sizeof *w);
    T_NAV_GROUP_vSeenClear(&u->headers);
    u->u16Old = s_u7UnitID, u->u16New = u7UnitID;
    w->pfnEnter = s_unitEnter;
    w->pfnPlace = s_unitPlace;
    w->pContext = u;
    w->bSave = w->bStepLimit = TRUE;
    bDone = T_NAV_GROUP_bWalk(w, root);
    s_u7UnitID = u7UnitID;
    H_DATABASE_bUpdateValueU32(FCC("SUID"), u7UnitID, P_NORMAL);
    T_NAV_GROUP_vUnlock();
  }
  H_MEMORY_vFree(w);
  H_MEMORY_vFree(u);
  return bDone;
}

// ---- Delete notice to the autopilot ----
void T_NAV_GROUP_vInitCorvioDeleteData(void)
{
  T_NAV_GROUP_vLock();
  s_u16WaypointsDeleted = s_u16TrailixsDeleted = 0;
  memset(s_au16Waypoints2Delete, 0, sizeof s_au16Waypoints2Delete);
  memset(s_au16Trailixs2Delete, 0, sizeof s_au16Trailixs2Delete);
  T_NAV_GROUP_vUnlock();
}

// Returns null for an empty list as well as for lack of memory; the caller then passes a count of
// 0.
static U16* s_copyList(const U16* pList, U16 n)
{
  if (n == 0) return nullptr;
  U16* p = (U16*)H_MEMORY_pvMalloc(n * sizeof(U16));
  if (p) memcpy(p, pList, n * sizeof(U16));
  return p;
}

void T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio(void)
{
  T_NAV_GROUP_vLock();
  if (s_u16WaypointsDeleted || s_u16TrailixsDeleted) {
    // Copies are handed over because the receiver frees the blocks, while the lists themselves are
    // static arrays that are used again.
    U16* w = s_copyList(s_au16Waypoints2Delete, s_u16WaypointsDeleted);
    U16* t = s_copyList(s_au16Trailixs2Delete, s_u16TrailixsDeleted);
    // the autopilot takes both blocks and frees them
    T_NAV_TWR_pCalls()->pfnDeleteWptsTrlxs(w ? s_u16WaypointsDeleted : 0, w, t ? s_u16TrailixsDeleted : 0, t);
  }
  T_NAV_GROUP_vUnlock();
  // The lists start afresh after each call, so the same deletion is not announced twice.
  T_NAV_GROUP_vInitCorvioDeleteData();
}

U16 T_NAV_GROUP_u16PendingCorvioDeletes(const U16** ppWaypoints, const U16** ppTrailixs, U16* pu16Trailixs)
{
  // The pointers lead into the live lists, not to copies: the next sweep or reset changes what
  // they show. Each output may be left out by passing null.
  if (ppWaypoints) *ppWaypoints = s_au16Waypoints2Delete;
  if (ppTrailixs) *ppTrailixs = s_au16Trailixs2Delete;
  if (pu16Trailixs) *pu16Trailixs = s_u16TrailixsDeleted;
  return s_u16WaypointsDeleted;
}

// Does nothing; both arguments are ignored.
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char*, U32) {}
