// The navigation store: its tables, accessors, counts and iterators, the slot layout of table 0
// with its compaction, and the start-up that rebuilds it from flash.
#include "t_nav_twr.h"

#include <string.h>

#include "h_database.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_trailix.h"
#include "u_crc16.h"
#include "u_nav.h"
#include "u_wstring.h"

// MOVE_ENTRIES has one entry for each slot of table 0, so the list of not-shared records cannot
// overflow. The shared ring keeps just the newest RING_SIZE records.
enum { RING_SIZE = 100, LAST_SLOT = NAV_WAYPOINTS_PER_TABLE - 1, MOVE_ENTRIES = NAV_WAYPOINTS_PER_TABLE };
static const char* const SOURCE_NAME = "./Working/SOURCE/t_nav_twr";
// All bits are set, so filling the compaction tables with 0xFF bytes marks each of their entries
// as NONE.
static const U16 NONE = NAV_NO_WAYPOINT;

// ---- Tables (zero at power-on) ----
static WAYPOINT s_Waypoint[NAV_WAYPOINT_TABLES][NAV_WAYPOINTS_PER_TABLE];
// One past the highest used slot, not the slot itself: with slot 9 as the highest it holds 10. It
// is an upper bound, since a deletion lowers it by at most one.
static S32 s_nMaxUsedWaypointIndex[NAV_WAYPOINT_TABLES];
static S16 s_nWaypointsUsed[NAV_WAYPOINT_TABLES];
// Indexed by the slot in table 0. The rebuild gives free and group slots 0, and group writes reset
// the entry to 0 as well.
static U16 s_WaypointHashTable[NAV_WAYPOINTS_PER_TABLE];
static ROUTE s_Route[NAV_MAX_ROUTES];
// The routes as they were right after the last load from flash. Later changes to s_Route do not
// reach this copy.
static ROUTE s_RouteBackup[NAV_MAX_ROUTES];
static TRACK_HEADER s_TrackHeader[NAV_MAX_TRACKS];
static TRAILIX s_Trailix[NAV_MAX_TRAILIX];
static S32 s_nMaxUsedTrailixIndex;
static S16 s_nTrailixsUsed;
// Shared records fill table 0 from the bottom and not-shared ones from the top, with the separator
// halfway between. With shared records up to slot 40 and not-shared ones from 2900, it is (40 +
// 2900) / 2 = 1470. In a survey -1 means that no such record has been met.
static S32 s_nMaxShareWaypointIndex = 0, s_nMinLockWaypointIndex = 0, s_nSeperateWaypointIndex = -1;
// When TRUE, adds ignore the separator and search the table from the bottom for shared records and
// from the top for not-shared ones.
static BOOLEAN s_bDisableShareLockSeperator;
static S16 s_nNumberSharedWaypoints, s_nNumberLockedWaypoints;
static BOOLEAN s_bIsFlashHashCorrect;
static S32 s_nMaxUsedWaypointIndexMMC;
// While TRUE, adding, replacing and deleting leave out the duplicate and declutter scans.
// T_NAV_TWR_vSetMultiWaypointFlag(FALSE) makes up for them with one full pass.
static BOOLEAN s_bMultiWaypointAddDelete;
static S32 s_bTemporarilyEnableCLWCUpdateForAllModels;

// Compaction: old and new slot of the not-shared records in slot order, and a ring of the
// last 100 shared records; plus old slot -> new slot for the route re-linking.
typedef struct {
  U16 u16Old, u16New;
} MOVE_ENTRY;
static MOVE_ENTRY s_nLockedCompTable[MOVE_ENTRIES];
static MOVE_ENTRY s_nShareRingCompTable[RING_SIZE];
// NONE means that the slot's record did not move. The table is filled afresh for each survey and
// read only after all moves are done.
static U16 s_au16Relink[NAV_WAYPOINTS_PER_TABLE];

// ---- Helpers ----
static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
// The lock is taken nested: T_NAV_u16SaveWaypointFromCorvio holds it while T_NAV_u16WaypointAdd
// takes it again. Each path must release it as often as it took it, counting the release that
// T_NAV_vProcessWaypointDeletion makes for its caller when bUnLock is TRUE.
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

// This is a range test, so the order of the status values matters: a status placed between these
// two would count as a waypoint everywhere.
static BOOLEAN s_isWaypointStatus(U32 u32Status) { return u32Status >= NAV_STATUS_WAYPOINT && u32Status <= NAV_STATUS_MOB; }
static BOOLEAN s_isGroupStatus(U32 u32Status)
{
  return u32Status == NAV_STATUS_GROUP_HEADER || u32Status == NAV_STATUS_GROUP_BODY;
}
// Temporary waypoints are left out, so the paths that test this keep them in memory and write no
// file for them. Group records are saved by their own functions.
static BOOLEAN s_isStored(U32 u32Status) { return u32Status == NAV_STATUS_WAYPOINT || u32Status == NAV_STATUS_MOB; }

// The record an index names, none for 0xFFFF, bits 14-15 or a slot of 3000 or more.
static WAYPOINT* s_slot(U32 nIndex)
{
  // Bits 12-13 give the table and the low 12 bits the slot: 0x1005 is slot 5 of table 1. The low
  // 12 bits can hold up to 4095, so 0x0BB7 (2999) is the last slot accepted and 0x0BB8 is refused.
  if (nIndex == NONE || (nIndex & ~0x3FFFu) || NAV_WAYPOINT_SLOT(nIndex) >= NAV_WAYPOINTS_PER_TABLE) return nullptr;
  return &s_Waypoint[NAV_WAYPOINT_TABLE(nIndex)][NAV_WAYPOINT_SLOT(nIndex)];
}

static void s_widenUnlessFreeOrBody(WAYPOINT* w)
{
  // A group body holds link words where other records have a name. Widening it would change those
  // links.
  if (w->u8Status != NAV_STATUS_FREE && w->u8Status != NAV_STATUS_GROUP_BODY) T_NAV_TWR_vWidenName(w->sName, NAV_NAME_SIZE);
}

static void s_raiseMaxUsed(U32 u32Table, U32 u32Slot)
{
  if (s_nMaxUsedWaypointIndex[u32Table] < (S32)u32Slot + 1) s_nMaxUsedWaypointIndex[u32Table] = (S32)u32Slot + 1;
}

static void s_storeHash(U32 u32Slot) { s_WaypointHashTable[u32Slot] = T_NAV_TWR_u16HashWaypoint(&s_Waypoint[0][u32Slot]); }

static void s_fullRescans(void)
{
  // Both scans cover the whole store, which is why bulk changes hold them back until the end.
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
}

static U32 s_item(FOURCHARID id, U32 u32Otherwise)
{
  U32 value = u32Otherwise;
  BOOLEAN bValid = FALSE;
  // A failed fetch and an item without a valid value both end in the caller's default, so that
  // default must be a value the caller can tell from a real one.
  if (!H_DATABASE_bFetchU32(id, &value, &bValid, nullptr) || !bValid) return u32Otherwise;
  return value;
}

// Gives 0 while the clock item is not valid. A new record without a date then keeps the date 0.
U32 T_NAV_TWR_u32Now(void) { return s_item(FCC("IDTM"), 0); }

// ---- Accessors ----
WAYPOINT* T_NAV_TWR_pStoredWaypoint(U32 nIndex) { return s_slot(nIndex); }

WAYPOINT* T_NAV_pGetWaypoint(U32 nIndex)
{
  // Unlike T_NAV_TWR_pStoredWaypoint, this getter can change the table: in a Unicode language it
  // widens the stored name in place. The pointer leads into the table, and a compaction may later
  // move the record to another slot.
  WAYPOINT* w = s_slot(nIndex);
  if (w && U_WSTRING_bIsUnicodeLanguage()) s_widenUnlessFreeOrBody(w);
  return w;
}

WAYPOINT* T_NAV_TWR_pGetNetworkWaypoint(U32 nIndex, int nTable)
{
  if (nTable < 0 || nTable >= NAV_WAYPOINT_TABLES) return nullptr;
  // nIndex must be a bare slot number, because the table is merged in with OR: slot 5 of table 2
  // gives 0x2005. An index that already carries table bits would name a different table.
  return T_NAV_pGetWaypoint(nIndex | ((U32)nTable << 12));
}

// Tests bits 12-13 alone, so a word with only bits 14-15 set passes too. The functions that change
// a record check the index with s_slot as well.
BOOLEAN T_NAV_TWR_bIsLocalWaypoint(U32 nIndex) { return (nIndex & 0x3000u) == 0; }

ROUTE* T_NAV_pGetRoute(U32 nIndex)
{
  if (nIndex >= NAV_MAX_ROUTES) return nullptr;
  T_NAV_TWR_vWidenName(s_Route[nIndex].sName, sizeof s_Route[nIndex].sName);
  return &s_Route[nIndex];
}

TRACK_HEADER_V3* T_NAV_pGetTrackHeader(U32 nIndex)
{
  if (nIndex >= NAV_MAX_TRACKS) return nullptr;
  T_NAV_TWR_vWidenName(s_TrackHeader[nIndex].sName, sizeof s_TrackHeader[nIndex].sName);
  return &s_TrackHeader[nIndex];
}

TRAILIX* T_NAV_pGetTrailix(U32 nIndex) { return nIndex < NAV_MAX_TRAILIX ? &s_Trailix[nIndex] : nullptr; }

void T_NAV_TWR_vInitWaypointTable(int nTable)
{
  // Table 0 is refused: it is the unit's own store, with files, hashes and groups that would have
  // to follow.
  if (nTable < 1 || nTable >= NAV_WAYPOINT_TABLES) return;
  s_lock();
  // Only the status is reset. The other fields keep their old contents, so nothing may be read
  // from a free slot.
  for (WAYPOINT& w : s_Waypoint[nTable]) w.u8Status = NAV_STATUS_FREE;
  s_nWaypointsUsed[nTable] = 0;
  s_nMaxUsedWaypointIndex[nTable] = 0;
  s_unlock();
  T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
}

S32 T_NAV_TWR_nGetMaxUsedWaypointIndex(int nTable)
{
  return nTable >= 0 && nTable < NAV_WAYPOINT_TABLES ? s_nMaxUsedWaypointIndex[nTable] : 0;
}
// Gives the highest-used mark, not the number of waypoints: a table with only slots 0 and 9 in use
// gives 10. T_NAV_TWR_nGetWaypointCount does the real counting.
S32 T_NAV_nGetWaypointsCount(int nTable) { return T_NAV_TWR_nGetMaxUsedWaypointIndex(nTable); }
U16 T_NAV_TWR_u16GetMaxUsedWaypoint(void) { return s_nMaxUsedWaypointIndex[0] < 1 ? 0 : (U16)s_nMaxUsedWaypointIndex[0]; }

static S32 s_countTable0(BOOLEAN (*pfnCounts)(U32 u32Status))
{
  S32 n = 0;
  s_lock();
  // Looks at every slot instead of stopping at the highest-used mark, so the result does not
  // depend on that mark being right.
  for (const WAYPOINT& w : s_Waypoint[0]) n += pfnCounts(w.u8Status) ? 1 : 0;
  s_unlock();
  return n;
}

S32 T_NAV_TWR_nGetWaypointCount(void)
{
  S32 n = 0;
  s_lock();
  // Adds up the unit's own table and the peer tables. Temporary waypoints and group records are
  // not counted.
  for (const auto& table : s_Waypoint)
    for (const WAYPOINT& w : table) n += s_isStored(w.u8Status) ? 1 : 0;
  s_unlock();
  return n;
}

S32 T_NAV_TWR_nGetGroupVisibleCount(void)
{
  return s_countTable0([](U32 s) -> BOOLEAN { return s == NAV_STATUS_GROUP_HEADER; });
}
S32 T_NAV_TWR_nGetGroupTotalCount(void) { return s_countTable0(s_isGroupStatus); }

U16 T_NAV_TWR_u16GetMaxUsedRoute(void)
{
  // i runs one above the index, so the unsigned counter ends at 0 without wrapping. The result is
  // the highest route in use plus one: with route 4 as the last one it is 5.
  for (U16 i = NAV_MAX_ROUTES; i > 0; i--)
    if (s_Route[i - 1].nCount) return i;
  return 0;
}

U16 T_NAV_TWR_u16GetMaxUsedTrailix(void)
{
  for (U16 i = NAV_MAX_TRAILIX; i > 0; i--)
    if (s_Trailix[i - 1].tHeader.nCount) return i;
  return 0;
}
U16 T_NAV_TWR_u16GetTrailixCount(void) { return (U16)s_nTrailixsUsed; }

BOOLEAN T_NAV_bScanWaypoints(S32* pnIndex, WAYPOINT** ppWaypoint, BOOLEAN bOnlyScanRemote)
{
  if (!pnIndex || !ppWaypoint) return FALSE;
  // A start value of -1 has slot bits 0xFFF, or 4095, which lies beyond LAST_SLOT and therefore
  // begins a new scan. Any index from a previous call continues after its slot.
  U32 slot = NAV_WAYPOINT_SLOT(*pnIndex), table = NAV_WAYPOINT_TABLE(*pnIndex);
  if (slot <= LAST_SLOT) {
    slot++;
  } else {
    // bOnlyScanRemote counts only at this starting point. A scan continued from an index in table
    // 0 goes on through table 0.
    table = bOnlyScanRemote ? 1 : 0;
    slot = 0;
  }
  // Passes over the rest of a table and over empty ones. With a mark of 10, slot 9 is followed by
  // slot 0 of the next table that has a mark above 0. Slots below the mark are handed out whatever
  // their status, so the caller has to check for free and group records.
  while (table < NAV_WAYPOINT_TABLES && (S32)slot >= s_nMaxUsedWaypointIndex[table]) {
    table++;
    slot = 0;
  }
  if (table >= NAV_WAYPOINT_TABLES) return FALSE;
  *pnIndex = (S32)(table * 4096 + slot);
  *ppWaypoint = &s_Waypoint[table][slot];
  return TRUE;
}

BOOLEAN T_NAV_bScanRoutes(S32* pnIndex, ROUTE** ppRoute)
{
  // The scan starts from -1 and ends after the last route. Empty routes are delivered too, so the
  // caller checks nCount.
  if (!pnIndex || !ppRoute || *pnIndex + 1 >= NAV_MAX_ROUTES || *pnIndex < -1) return FALSE;
  *ppRoute = &s_Route[++*pnIndex];
  return TRUE;
}

BOOLEAN T_NAV_TWR_bIsFlashHashCorrect(void) { return s_bIsFlashHashCorrect; }
void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bSetVal) { s_bIsFlashHashCorrect = bSetVal; }
void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Index) { s_nMaxUsedWaypointIndexMMC = s32Index; }
S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(void) { return s_nMaxUsedWaypointIndexMMC; }

// ---- Slot layout of table 0 ----
BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable)
{
  s_bDisableShareLockSeperator = bDisable ? TRUE : FALSE;
  return TRUE;
}
S16 T_NAV_s16GetMaxShareWaypointIndex(void) { return (S16)s_nMaxShareWaypointIndex; }
S16 T_NAV_s16GetMinLockWaypointIndex(void) { return (S16)s_nMinLockWaypointIndex; }
S32 T_NAV_TWR_s32GetSeperateWaypointIndex(void) { return s_nSeperateWaypointIndex; }

void T_NAV_TWR_vSetLayoutForTest(S32 nMaxShare, S32 nMinLock, S32 nSeparator)
{
  s_nMaxShareWaypointIndex = nMaxShare;
  s_nMinLockWaypointIndex = nMinLock;
  s_nSeperateWaypointIndex = nSeparator;
}

// Visits table 0 in slot order: the layout indexes and, for a compaction, the move lists.
// Returns the ring position after the last shared record written.
static S32 s_surveyTable0(BOOLEAN bOnlyStatistic)
{
  // list is the index of the last entry written and ring the next position to write. The first
  // not-shared record therefore goes to entry 0 without an increment.
  S32 ring = 0, list = 0;
  for (S32 slot = 0; slot <= LAST_SLOT; slot++) {
    const WAYPOINT& w = s_Waypoint[0][slot];
    if (w.u8Status == NAV_STATUS_FREE) continue;
    // In a compaction a group only marks the border of its region. If a not-shared group comes
    // before every not-shared waypoint, entry 0 of the move list stays NONE and s_compact stops at
    // once, since no move could raise a border that the group holds.
    if (!bOnlyStatistic && s_isGroupStatus(w.u8Status)) {  // groups never move
      if (!w.bWpNotShared)
        s_nMaxShareWaypointIndex = slot;
      else if (s_nMinLockWaypointIndex == -1)
        s_nMinLockWaypointIndex = slot;
      continue;
    }
    if (w.bWpNotShared) {
      if (s_nMinLockWaypointIndex == -1)
        s_nMinLockWaypointIndex = slot;
      else
        list++;
      s_nLockedCompTable[list].u16Old = (U16)slot;
    } else {
      s_nShareRingCompTable[ring].u16Old = (U16)slot;
      // The oldest entry is overwritten once the ring is full. After 130 shared records ring is
      // 30, the newest record is at 29, and the first 30 records are gone.
      ring = (ring + 1) % RING_SIZE;
      s_nMaxShareWaypointIndex = slot;
    }
  }
  // Without any not-shared record the upper region is taken to begin at the last slot. With shared
  // records up to slot 40 the separator then becomes (40 + 2999) / 2 = 1519.
  if (s_nMinLockWaypointIndex == -1) s_nMinLockWaypointIndex = LAST_SLOT;
  return ring;
}

static void s_relinkRoutes(void)
{
  for (U32 r = 0; r < NAV_MAX_ROUTES; r++) {
    // A route without points or without a date is treated as empty, and its point list is not
    // touched.
    if (!s_Route[r].nCount || !s_Route[r].u32DateTime) continue;
    ROUTE* route = T_NAV_pGetRoute(r);
    // The second bound keeps the loop inside the array when nCount is larger than the route can
    // hold.
    for (U32 i = 0; i < route->nCount && i < NAV_ROUTE_POINTS; i++) {
      const U16 point = route->anWaypoint[i];
      // Only indexes into table 0 are mapped: peer waypoints start at 4096 and NONE is 0xFFFF.
      // Each point is mapped once, after all moves, so a slot that one record left and another
      // took is not confused.
      if (point < NAV_WAYPOINTS_PER_TABLE && s_au16Relink[point] != NONE) route->anWaypoint[i] = s_au16Relink[point];
    }
  }
}

// Group bodies name waypoints by slot: moved records keep their places in the groups.
static void s_relinkGroupBodies(U16 (*pfnMap)(U16 u16Word, const void* pContext), const void* pContext);
static U16 s_relinkWord(U16 u16Word, const void*)
{
  // Links to groups, routes, tracks and Trailixs have bit 14 or 15 set, so as numbers they lie
  // above the slot range and pass unchanged.
  return u16Word < NAV_WAYPOINTS_PER_TABLE && s_au16Relink[u16Word] != NONE ? s_au16Relink[u16Word] : u16Word;
}

static BOOLEAN s_move(MOVE_ENTRY* pEntry)
{
  pEntry->u16New = T_NAV_u16MoveWaypoint(pEntry->u16Old);
  if (pEntry->u16New == NONE) return FALSE;
  // The pair is noted only for a move that succeeded, so the re-linking never points at a record
  // that stayed in its place.
  s_au16Relink[pEntry->u16Old] = pEntry->u16New;
  return TRUE;
}

// Moves not-shared records up (and, when one cannot move, shared ones down) until the two
// regions are more than 9 slots apart. FALSE: it gave up and the table has no separator.
static BOOLEAN s_compact(S32 nRingEnd)
{
  U32 k = 0;
  S32 ring = nRingEnd, lastRing = -1;
  // With shared records up to slot 1500, a not-shared region starting at 1508 is still too close
  // (1508 <= 1509). The loop ends once that region starts at 1510 or higher.
  while (s_nMinLockWaypointIndex <= s_nMaxShareWaypointIndex + 9) {
    // Ends the work when there is no shared region to keep away from, or when the list of
    // not-shared records has run out.
    if (s_nMaxShareWaypointIndex == -1 || k >= MOVE_ENTRIES || s_nLockedCompTable[k].u16Old == NONE) break;
    if (s_move(&s_nLockedCompTable[k])) {
      k++;
      // The region now begins at the next record that has not moved. After the last one this is
      // NONE, 65535, which ends the loop, and the check below the loop puts the slot of the last
      // moved record in its place.
      s_nMinLockWaypointIndex = k < MOVE_ENTRIES ? s_nLockedCompTable[k].u16Old : NONE;
      continue;
    }
    // No free slot was left for the not-shared record. Starting with the newest entry, shared
    // records are moved down one at a time, and after each the same not-shared record gets another
    // try if the regions are still too close.
    ring = (ring + RING_SIZE - 1) % RING_SIZE;
    if (ring == nRingEnd) {  // all of the last 100 shared records were tried
      T_NAV_GROUP_DATA_vDisplayGroupNavDataError(SOURCE_NAME, 7241);
      return FALSE;
    }
    if (s_nShareRingCompTable[ring].u16Old == NONE) {
      T_NAV_GROUP_DATA_vDisplayGroupNavDataError(SOURCE_NAME, 7249);
      break;
    }
    if (!s_move(&s_nShareRingCompTable[ring])) {
      T_NAV_GROUP_DATA_vDisplayGroupNavDataError(SOURCE_NAME, 7257);
      // The separator then stays at -1, and s_separatorAllowsAdd refuses new waypoints while the
      // separator is in use.
      return FALSE;
    }
    lastRing = ring;
    s_nMaxShareWaypointIndex = s_nShareRingCompTable[(ring + RING_SIZE - 1) % RING_SIZE].u16Old;
  }
  // The moved records bound the regions only where they now lie beyond the unmoved ones.
  if (k > 0 && s_nLockedCompTable[k - 1].u16New != 0 && s_nLockedCompTable[k - 1].u16New < s_nMinLockWaypointIndex)
    s_nMinLockWaypointIndex = s_nLockedCompTable[k - 1].u16New;
  if (lastRing >= 0 && nRingEnd > 1 && s_nShareRingCompTable[lastRing].u16New != 0 &&
      s_nShareRingCompTable[lastRing].u16New > s_nMaxShareWaypointIndex)
    s_nMaxShareWaypointIndex = s_nShareRingCompTable[lastRing].u16New;
  return TRUE;
}

void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic)
{
  s_lock();
  // All three start from -1 because s_surveyTable0 tells the first not-shared record by a border
  // that is still -1.
  s_nMinLockWaypointIndex = s_nMaxShareWaypointIndex = s_nSeperateWaypointIndex = -1;
  memset(s_nLockedCompTable, 0xFF, sizeof s_nLockedCompTable);
  memset(s_nShareRingCompTable, 0xFF, sizeof s_nShareRingCompTable);
  memset(s_au16Relink, 0xFF, sizeof s_au16Relink);
  const S32 ringEnd = s_surveyTable0(bOnlyStatistic);
  // A pure survey moves nothing and always sets the separator if the regions allow it. A
  // compaction that gave up leaves it at -1.
  const BOOLEAN bSeparate = bOnlyStatistic || s_compact(ringEnd);
  // Routes and groups are re-linked even after a compaction that gave up, because some records may
  // have moved before it stopped.
  s_relinkRoutes();
  s_relinkGroupBodies(s_relinkWord, nullptr);
  if (bSeparate && s_nMaxShareWaypointIndex <= s_nMinLockWaypointIndex)
    s_nSeperateWaypointIndex = (s_nMaxShareWaypointIndex + s_nMinLockWaypointIndex) / 2;
  s_unlock();
}

static S32 s_moveTarget(BOOLEAN bNotShared)
{
  if (bNotShared) {
    // Not-shared records take the highest free slot, from 2998 down to two above the shared
    // region, so one slot between the two stays empty. Slots 0, 1 and 2999 are never targets of a
    // move.
    for (S32 s = LAST_SLOT - 1; s >= s_nMaxShareWaypointIndex + 2 && s >= 2; s--)
      if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s;
    return -1;
  }
  // The mirror image: the lowest free slot from 2 up to two below the not-shared region. With that
  // region starting at 1508 the last candidate is 1506.
  const S32 top = s_nMinLockWaypointIndex - 2 < LAST_SLOT - 1 ? s_nMinLockWaypointIndex - 2 : LAST_SLOT - 1;
  for (S32 s = 2; s <= top; s++)
    if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s;
  return -1;
}

U16 T_NAV_u16MoveWaypoint(int nOldIndex)
{
  // Past this check the index names a slot of table 0, so the lookup below always finds a record.
  if (nOldIndex < 0 || nOldIndex > LAST_SLOT) return NONE;
  WAYPOINT* old = T_NAV_pGetWaypoint((U32)nOldIndex);
  s_lock();
  const S32 target = s_moveTarget(old->bWpNotShared);
  if (target < 0) {
    s_unlock();
    return NONE;
  }
  WAYPOINT* w = &s_Waypoint[0][target];
  *w = *old;
  // A record without a date gets the present time before it is saved and hashed, so that file,
  // hash and table agree.
  if (!w->u32DateTime) w->u32DateTime = T_NAV_TWR_u32Now();
  s_raiseMaxUsed(0, (U32)target);
  if (s_isStored(w->u8Status)) {
    // The file of the new slot is written before the one of the old slot is deleted. A stop
    // between the two steps leaves the waypoint twice rather than not at all.
    T_NAV_NVRAM_vSaveWaypoint(w, (U32)target, FALSE);
    if (s_bTemporarilyEnableCLWCUpdateForAllModels) H_DATABASE_bUpdateValueU32(FCC("CLWC"), (U32)target, P_NORMAL);
  }
  T_NAV_TWR_vDeclutterWaypointsAdd((U32)target);
  if (old->u8Status != NAV_STATUS_FREE) {
    // the deletion below counts the old slot out: the target is counted in, and both hashes follow
    s_nWaypointsUsed[0]++;
    if (s_isWaypointStatus(w->u8Status)) s_storeHash((U32)target);
    s_WaypointHashTable[nOldIndex] = 0;
    if (s_isStored(old->u8Status)) T_NAV_NVRAM_vDeleteWaypoint((U32)nOldIndex, FALSE);
    // FALSE because the lock is released further down. This call frees the old slot, counts it out
    // and clears the items that name it, such as the target waypoint.
    T_NAV_vProcessWaypointDeletion((U32)nOldIndex, FALSE);
  }
  s_unlock();
  return (U16)target;
}

// The free slot a new waypoint takes, or -1. S is the separator, R the reserve kept for a
// man-overboard waypoint on each side of it.
static S32 s_addSlot(BOOLEAN bNotShared, S32 R)
{
  if (s_bDisableShareLockSeperator) {
    if (!bNotShared) {
      // Both searches in this branch leave out the last slot, which T_NAV_TWR_s32GroupLinkSlot
      // ties to the anchor group.
      for (S32 s = 0; s < LAST_SLOT; s++)
        if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s == 0 ? -1 : s;
      return -1;
    }
    for (S32 s = LAST_SLOT - 1; s >= 1; s--)
      if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s;
    return -1;
  }
  const S32 S = s_nSeperateWaypointIndex;
  if (!bNotShared) {
    // With S = 1470 and R = 6, an ordinary shared waypoint may take slots 0 to 1463. A
    // man-overboard waypoint comes with R = 0 and may go on to 1469.
    for (S32 s = 0; s < S - R && s < LAST_SLOT; s++)
      if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s;
    return -1;
  }
  // With the same numbers, not-shared waypoints run from 2998 down to 1477, or to 1471 for a
  // man-overboard waypoint.
  for (S32 s = LAST_SLOT - 1; s > S + R && s >= 0; s--)
    if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) return s;
  return -1;
}

// With the lock held: compacts first when the separator has reached a region; FALSE when
// there is no gap at the separator for a record with reserve R.
static BOOLEAN s_separatorAllowsAdd(S32 R)
{
  if (s_bDisableShareLockSeperator) return TRUE;
  if (s_nSeperateWaypointIndex - R == s_nMaxShareWaypointIndex || s_nSeperateWaypointIndex + R == s_nMinLockWaypointIndex)
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
  // Read again because the call above may have moved the separator.
  const S32 S = s_nSeperateWaypointIndex;
  // With S = 1470 and R = 6 an add is refused once shared records reach 1464 or not-shared ones
  // come down to 1476. A value of 0 for the separator or the lower border of the not-shared region
  // switches the test off.
  return !(S != 0 && s_nMinLockWaypointIndex != 0 && (S - R <= s_nMaxShareWaypointIndex || s_nMinLockWaypointIndex <= S + R));
}

// The room test of one region without the reserve: shared slots from 0 up to the separator and
// nSharedTop, not-shared ones from nLockedTop down to the separator.
static BOOLEAN s_roomFor(BOOLEAN bNotShared, S32 nSharedTop, S32 nLockedTop)
{
  // A question about room can therefore move records, save files and change routes when the
  // separator has reached a region.
  if (s_nSeperateWaypointIndex == s_nMaxShareWaypointIndex || s_nSeperateWaypointIndex == s_nMinLockWaypointIndex)
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
  const S32 S = s_nSeperateWaypointIndex;
  if (S != 0 && s_nMinLockWaypointIndex != 0 && (S == s_nMaxShareWaypointIndex || S == s_nMinLockWaypointIndex))
    return FALSE;
  S32 found = -1;
  if (!bNotShared) {
    for (S32 s = 0; s <= S && s <= nSharedTop && found < 0; s++)
      if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) found = s;
  } else {
    for (S32 s = nLockedTop; s >= S && s >= 0 && found < 0; s--)
      if (s_Waypoint[0][s].u8Status == NAV_STATUS_FREE) found = s;
  }
  // A free slot exactly at the separator does not count either, since it belongs to neither
  // region.
  return found >= 0 && found != S;  // a region without a free slot has no room
}

// The two callers differ in the top slots: a group may use slot 2999, a waypoint may not.
BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bWpNotShared) { return s_roomFor(bWpNotShared, LAST_SLOT - 2, LAST_SLOT - 1); }
BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared) { return s_roomFor(bNotShared, LAST_SLOT, LAST_SLOT); }

// ---- Link words ----
S32 T_NAV_TWR_s32GroupLinkSlot(U16 u16Link)
{
  // The anchor has a link word of its own for slot 2999. Other groups are 0xC000 plus the slot:
  // 0xC005 is slot 5, 0xD005 is refused for its table bit and 0xCBB8 because slot 3000 does not
  // exist.
  if (u16Link == NAV_LINK_ANCHOR) return LAST_SLOT;
  if ((u16Link & 0xC000) != 0xC000 || (u16Link & 0x3000) != 0 || (u16Link & 0x0FFF) > LAST_SLOT) return -1;
  return u16Link & 0x0FFF;
}
// Bits 12-13 are not tested, so a peer's waypoint such as 0x1005 is a waypoint link as well.
BOOLEAN T_NAV_TWR_bIsWaypointLink(U16 u16Link) { return (u16Link & 0xC000) == 0 && (u16Link & 0x0FFF) <= LAST_SLOT; }
S32 T_NAV_TWR_s32RouteOfLink(U16 u16Link)
{
  if ((u16Link & 0xC800) != 0x8800 || (u16Link & 0x07FF) >= NAV_MAX_ROUTES) return -1;
  // The mask keeps bits 12-13, which the first test ignores. 0x8805 gives route 5, while 0x9805
  // gives 0x1005, or 4101, and is refused.
  const U32 index = u16Link & 0x37FFu;
  return index < NAV_MAX_ROUTES ? (S32)index : -1;
}
BOOLEAN T_NAV_TWR_bIsRouteLink(U16 u16Link) { return T_NAV_TWR_s32RouteOfLink(u16Link) >= 0; }
// Tracks share bits 14-15 with routes and differ in bit 11: 0x8003 is track 3, 0x8803 is route 3.
// The index is in the low six bits.
BOOLEAN T_NAV_TWR_bIsTrackFormLink(U16 u16Link) { return (u16Link & 0xC800) == 0x8000 && (u16Link & 0x3F) < NAV_MAX_TRACKS; }
// Bit 14 without bit 15 sets these apart from the other kinds of link. The index is in the low
// nine bits, so 0x4C05 is Trailix 5.
BOOLEAN T_NAV_TWR_bIsTrailixLink(U16 u16Link) { return (u16Link & 0xCE00) == 0x4C00 && (u16Link & 0x1FF) < NAV_MAX_TRAILIX; }
// The reverse of T_NAV_TWR_s32GroupLinkSlot. Slot 2999 has to come out as the anchor word, or
// comparisons between link words would miss it.
U16 T_NAV_TWR_u16GroupLink(U32 u32Slot) { return u32Slot == LAST_SLOT ? (U16)NAV_LINK_ANCHOR : (U16)(NAV_LINK_GROUP | u32Slot); }

// ---- Group slots of table 0 ----
// A group record is kept in its waypoint slot as the same 28 bytes: read and written through
// the byte image, field by field.
void T_NAV_TWR_vGroupFromRecord(const WAYPOINT* w, GROUP_SLOT* g)
{
  U8 b[NAV_WAYPOINT_IMAGE];
  T_NAV_TWR_vWaypointToImage(w, b);
  auto u16 = [&b](U32 at) { return L_BYTES_u16GetLE(b + at); };
  memset(g, 0, sizeof *g);
  // The first byte holds the status in bits 0-5, the hidden flag in bit 6 and the not-shared flag
  // in bit 7. Any status other than a body, a reserved slot included, is read as a header.
  if ((b[0] & 0x3F) == NAV_STATUS_GROUP_BODY) {
    g->body.u8Status = b[0] & 0x3F, g->body.bHide = (b[0] >> 6) & 1, g->body.bWpNotShared = b[0] >> 7;
    g->body.u8Icon = b[1];
    g->body.u16NextIndex = u16(2);
    for (U32 i = 0; i < NAV_GROUP_LINKS; i++) g->body.u16Item[i] = u16(4 + 2 * i);
    return;
  }
  GROUP_HEADER& h = g->header;
  h.u8Status = b[0] & 0x3F, h.bHide = (b[0] >> 6) & 1, h.bWpNotShared = b[0] >> 7;
  h.u8Icon = b[1];
  h.u16Depth = u16(2);
  // The date is put together from two little-endian halves: 0x5678 at offset 4 and 0x1234 at
  // offset 6 give 0x12345678.
  h.u32DateTime = u16(4) | (U32)u16(6) << 16;
  h.u16ParentIndex = u16(8), h.u16Reserved1 = u16(10), h.u16FirstBodyIndex = u16(12), h.u16Reserved2 = u16(14);
  memcpy(h.sName, b + 16, NAV_NAME_SIZE);
}

void T_NAV_TWR_vGroupToRecord(const GROUP_SLOT* g, WAYPOINT* w)
{
  U8 b[NAV_WAYPOINT_IMAGE] = {};
  auto put16 = [&b](U32 at, U32 v) { L_BYTES_vPut16LE(b + at, v); };
  // The status and the two flags are read through the header for bodies too, so both layouts must
  // keep these fields in the same place at the start.
  b[0] = (U8)(g->header.u8Status | g->header.bHide << 6 | g->header.bWpNotShared << 7);
  b[1] = g->header.u8Icon;
  if (g->header.u8Status == NAV_STATUS_GROUP_BODY) {
    put16(2, g->body.u16NextIndex);
    for (U32 i = 0; i < NAV_GROUP_LINKS; i++) put16(4 + 2 * i, g->body.u16Item[i]);
  } else {
    const GROUP_HEADER& h = g->header;
    put16(2, h.u16Depth), put16(4, h.u32DateTime), put16(6, h.u32DateTime >> 16);
    put16(8, h.u16ParentIndex), put16(10, h.u16Reserved1), put16(12, h.u16FirstBodyIndex), put16(14, h.u16Reserved2);
    memcpy(b + 16, h.sName, NAV_NAME_SIZE);
  }
  T_NAV_TWR_vWaypointFromImage(b, w);
}

static BOOLEAN s_isGroupSlotStatus(U32 s) { return s_isGroupStatus(s) || s == NAV_STATUS_GROUP_RESERVED; }

WAYPOINT* T_NAV_pGetGroupSlot(U16 slotIndex)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(slotIndex);
  // Reserved slots are accepted, so a slot fresh from T_NAV_nAllocGroupSlot can already be looked
  // up and freed before its record is set.
  if (slot < 0 || !s_isGroupSlotStatus(s_Waypoint[0][slot].u8Status)) return nullptr;
  return &s_Waypoint[0][slot];
}

BOOLEAN T_NAV_bReadGroupSlot(U16 slotIndex, GROUP_SLOT* pSlot)
{
  const WAYPOINT* w = T_NAV_pGetGroupSlot(slotIndex);
  if (!w || !pSlot) return FALSE;
  T_NAV_TWR_vGroupFromRecord(w, pSlot);
  return TRUE;
}

BOOLEAN T_NAV_bSetGroupSlot(U16 slotIndex, const GROUP_SLOT* pSlot)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(slotIndex);
  // Only a finished header or body can be written. The reserved status is refused, so it never
  // reaches flash through here.
  if (slot < 0 || !pSlot || !s_isGroupStatus(pSlot->header.u8Status)) return FALSE;
  // the second word is a body's next link (a header's depth): a slot never links to itself
  if (T_NAV_TWR_s32GroupLinkSlot(pSlot->body.u16NextIndex) == slot &&
      (pSlot->body.u16NextIndex & 0xC000) == NAV_LINK_GROUP)
    return FALSE;
  s_lock();
  WAYPOINT* w = &s_Waypoint[0][slot];
  s_raiseMaxUsed(0, (U32)slot);
  T_NAV_TWR_vGroupToRecord(pSlot, w);
  s_WaypointHashTable[slot] = 0;
  // A group slot uses the waypoint file with the same slot number, so groups and waypoints come
  // back in one scan.
  T_NAV_NVRAM_vSaveWaypoint(w, (U32)slot, FALSE);
  // Reported after the record is in place, so whatever rebuilds the tree reads the new contents.
  T_NAV_GROUP_DATA_vTreeChanged();
  s_unlock();
  return TRUE;
}

void T_NAV_vFreeGroupSlot(U16 slotIndex)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(slotIndex);
  if (slot < 0 || !s_isGroupSlotStatus(s_Waypoint[0][slot].u8Status)) return;
  s_lock();
  memset(&s_Waypoint[0][slot], 0, sizeof(WAYPOINT));
  s_WaypointHashTable[slot] = 0;
  s_nWaypointsUsed[0]--;
  // The mark drops by one slot only, without a search for the next used one. With slots 0 to 4 and
  // 9 in use, freeing 9 lowers it from 10 to 9, not to 5.
  if (s_nMaxUsedWaypointIndex[0] == slot + 1) s_nMaxUsedWaypointIndex[0] = slot;
  // TRUE makes the deletion work in the point-of-sale state as well, unlike the save in
  // T_NAV_bSetGroupSlot.
  T_NAV_NVRAM_vDeleteWaypoint((U32)slot, TRUE);
  T_NAV_GROUP_DATA_vTreeChanged();
  s_unlock();
}

// The slot a new group record takes, or -1.
static S32 s_groupSlot(BOOLEAN bNotShared)
{
  auto isFree = [](S32 s) { return s_Waypoint[0][s].u8Status == NAV_STATUS_FREE; };
  if (s_bDisableShareLockSeperator) {
    S32 found = -1;
    if (!bNotShared) {
      for (S32 s = 0; s <= LAST_SLOT && found < 0; s++)
        if (isFree(s)) found = s;
    } else {
      for (S32 s = LAST_SLOT; s >= 0 && found < 0; s--)
        if (isFree(s)) found = s;
    }
    return found == 0 || found == LAST_SLOT ? -1 : found;
  }
  const S32 S = s_nSeperateWaypointIndex;
  if (!bNotShared) {
    // Groups keep no reserve at the separator and may use every slot on their own side of it,
    // including 0 and, for not-shared groups, 2999.
    for (S32 s = 0; s < S && s <= LAST_SLOT; s++)
      if (isFree(s)) return s;
    return -1;
  }
  for (S32 s = LAST_SLOT; s > S && s >= 0; s--)
    if (isFree(s)) return s;
  return -1;
}

U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared)
{
  if (!s_bDisableShareLockSeperator) {
    auto atLimit = [] {
      return s_nSeperateWaypointIndex == s_nMaxShareWaypointIndex || s_nSeperateWaypointIndex == s_nMinLockWaypointIndex;
    };
    if (atLimit()) T_NAV_TWR_vStatisticWaypointStore(FALSE);
    // The compaction above has had its chance. If the separator still touches a region, there is
    // no gap left for a group.
    if (s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0 && atLimit()) return NONE;
  }
  const S32 slot = s_groupSlot(bNotShared);
  if (slot < 0) return NONE;
  memset(&s_Waypoint[0][slot], 0, sizeof(WAYPOINT));
  s_WaypointHashTable[slot] = 0;
  // The reserved status keeps later searches from giving out the slot again. Nothing is in flash
  // yet: the caller completes it with T_NAV_bSetGroupSlot or gives it back with
  // T_NAV_vFreeGroupSlot.
  s_Waypoint[0][slot].u8Status = NAV_STATUS_GROUP_RESERVED;
  if (bNotShared) {
    if (s_nMinLockWaypointIndex == 0 || s_nMinLockWaypointIndex > slot) s_nMinLockWaypointIndex = slot;
  } else {
    s_nWaypointsUsed[0]++;
    s_raiseMaxUsed(0, (U32)slot);
    if (s_nMaxShareWaypointIndex < slot) s_nMaxShareWaypointIndex = slot;
  }
  if (!s_bDisableShareLockSeperator) {
    // The separator moves back to the middle as a region grows. With borders 40 and 2900, a shared
    // group at 60 moves it from 1470 to (2900 + 60) / 2 = 1480.
    if (s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0)
      s_nSeperateWaypointIndex = (s_nMinLockWaypointIndex + s_nMaxShareWaypointIndex) / 2;
    else
      s_nSeperateWaypointIndex = s_nMaxShareWaypointIndex;
  }
  // The caller gets a link word, not a slot number: slot 5 comes back as 0xC005.
  return T_NAV_TWR_u16GroupLink((U32)slot);
}

BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bWpNotShared)
{
  // M equals the reserve that T_NAV_u16WaypointAdd keeps for ordinary waypoints, so the answer
  // follows the same borders. Nothing is compacted here.
  const S32 S = s_nSeperateWaypointIndex, M = 6;
  const BOOLEAN bOn = !s_bDisableShareLockSeperator;
  S32 s = -1;
  if (bWpNotShared) {
    const S32 low = bOn ? S + M : 0;
    for (s = LAST_SLOT - 1; s > low && s_Waypoint[0][s].u8Status != NAV_STATUS_FREE; s--) {
    }
  } else {
    // The loop stops at high without having tested it, so the status is checked afterwards. With S
    // = 1470 high is 1464, which the last line refuses even when it is free. That leaves 1463 as
    // the last usable slot, as in s_addSlot.
    const S32 high = bOn && S - M < LAST_SLOT - 1 ? S - M : LAST_SLOT - 1;
    for (s = 0; s < high && s_Waypoint[0][s].u8Status != NAV_STATUS_FREE; s++) {
    }
  }
  if (s < 0 || s > LAST_SLOT || s_Waypoint[0][s].u8Status != NAV_STATUS_FREE) return FALSE;
  return !(bOn && (s == S || s == S + M || s == S - M));
}

static void s_relinkGroupBodies(U16 (*pfnMap)(U16 u16Word, const void* pContext), const void* pContext)
{
  for (S32 slot = 0; slot <= LAST_SLOT; slot++) {
    WAYPOINT* w = &s_Waypoint[0][slot];
    if (w->u8Status != NAV_STATUS_GROUP_BODY) continue;
    GROUP_SLOT g;
    T_NAV_TWR_vGroupFromRecord(w, &g);
    BOOLEAN bChanged = FALSE;
    // Only the items are mapped. The link to the next body is left alone, because it names a group
    // slot and groups do not move.
    for (U16& item : g.body.u16Item) {
      const U16 mapped = pfnMap(item, pContext);
      bChanged = bChanged || mapped != item;
      item = mapped;
    }
    // Bodies without a change are not written, which spares a file save for each of them.
    if (!bChanged) continue;
    T_NAV_TWR_vGroupToRecord(&g, w);
    T_NAV_NVRAM_vSaveWaypoint(w, (U32)slot, FALSE);
    T_NAV_GROUP_DATA_vTreeChanged();
  }
}

void T_NAV_TWR_vReplaceInGroupBodies(U16 u16From, U16 u16To)
{
  const U16 pair[2] = {u16From, u16To};
  s_lock();
  // The two words travel through the context pointer, because a lambda that captured them could
  // not be passed as a plain function pointer.
  s_relinkGroupBodies([](U16 word, const void* p) { return word == ((const U16*)p)[0] ? ((const U16*)p)[1] : word; }, pair);
  s_unlock();
}

BOOLEAN T_NAV_bIsNotSharedLink(U16 u16Link)
{
  const S32 group = T_NAV_TWR_s32GroupLinkSlot(u16Link);
  // Group links are tested first and answered from the group's own record. Waypoints and routes
  // follow, and links of any other kind count as shared.
  if (group >= 0) return s_Waypoint[0][group].bWpNotShared;
  if ((u16Link & 0xC000) == 0) {
    const WAYPOINT* w = s_slot(u16Link);
    return w ? w->bWpNotShared : FALSE;
  }
  const S32 route = T_NAV_TWR_s32RouteOfLink(u16Link);
  return route >= 0 ? s_Route[route].bRtNotShared : FALSE;
}

// ---- Adding ----
// False, with nothing changed but the slot's record, when the record could not be stored.
static bool s_afterAdd(U32 u32Slot)
{
  WAYPOINT* w = &s_Waypoint[0][u32Slot];
  // The date is set before the save and the hash, so both cover the final record.
  if (!w->u32DateTime) w->u32DateTime = T_NAV_TWR_u32Now();
  if (s_isStored(w->u8Status)) {
    // The save comes before the counts, the network notice and the scans. On failure the caller
    // then has only the slot's record to put back.
    if (!T_NAV_NVRAM_bSaveWaypoint(w, u32Slot, FALSE)) return false;
    if (s_bTemporarilyEnableCLWCUpdateForAllModels) H_DATABASE_bUpdateValueU32(FCC("CLWC"), u32Slot, P_NORMAL);
  }
  s_raiseMaxUsed(0, u32Slot);
  s_nWaypointsUsed[0]++;
  T_NAV_NETWORK_vAddWaypoint(u32Slot, 1, w);
  s_storeHash(u32Slot);
  if (!s_bMultiWaypointAddDelete) {
    // One new waypoint needs only its own duplicate and declutter check, not the full scans.
    T_NAV_TWR_vSetDuplicateFlag(u32Slot, 0);
    T_NAV_TWR_vDeclutterWaypointsAdd(u32Slot);
  }
  return true;
}

U16 T_NAV_u16WaypointAdd(const WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN)
{
  if (!pWaypoint || !s_isWaypointStatus(pWaypoint->u8Status)) return NONE;
  // Ordinary and temporary waypoints leave six slots free on their side of the separator. A
  // man-overboard waypoint may use them, so it still finds room when the others are refused.
  const S32 R = pWaypoint->u8Status == NAV_STATUS_MOB ? 0 : 6;
  s_lock();
  const S32 slot = s_separatorAllowsAdd(R) ? s_addSlot(pWaypoint->bWpNotShared, R) : -1;
  if (slot < 0) {
    s_unlock();
    return NONE;
  }
  // Kept so that a failed save can restore the slot exactly, its status included.
  const WAYPOINT before = s_Waypoint[0][slot];
  s_Waypoint[0][slot] = *pWaypoint;
  // Completes the name in the slot, not in the caller's record. Imported waypoints keep the name
  // they came with.
  if (!bImport) T_NAV_TWR_vCompleteWaypointName(&s_Waypoint[0][slot]);
  if (!s_afterAdd((U32)slot)) {  // not stored: neither counted nor shown
    s_Waypoint[0][slot] = before;
    s_unlock();
    log_me("[%d]%s: waypoint not stored", __LINE__, __func__);
    return NONE;
  }
  s_unlock();
  return (U16)slot;
}

U16 T_NAV_nAddWaypoint(const WAYPOINT* pWaypoint, BOOLEAN bImport) { return T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE); }

U16 T_NAV_u16SaveWaypointFromCorvio(const WAYPOINT* pWaypoint)
{
  s_lock();  // the new waypoint and its group link appear together
  const U16 index = T_NAV_u16WaypointAdd(pWaypoint, FALSE, FALSE);
  // A null pWaypoint makes the add return NONE, so the status is not read in that case. Temporary
  // waypoints are not linked into a group.
  if (index != NONE && pWaypoint->u8Status != NAV_STATUS_TEMPORARY) {
    T_NAV_TWR_pCalls()->pfnSetWaypointVisible(index);
    T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), index <= LAST_SLOT ? index : NONE);
    T_NAV_TWR_pCalls()->pfnSetCurrentHighlight(index);
  }
  s_unlock();
  return index;
}

static U16 s_localCopy(U16 u16Index, BOOLEAN bTemporary)
{
  // NONE and the unit's own waypoints come back unchanged, so callers can pass any index without a
  // check.
  if (u16Index == NONE || T_NAV_TWR_bIsLocalWaypoint(u16Index)) return u16Index;
  s_lock();
  const WAYPOINT* peer = s_slot(u16Index);
  U16 local = NONE;
  if (peer && s_isWaypointStatus(peer->u8Status)) {
    // A matching waypoint is reused as it is, even when a temporary copy was asked for. Only a
    // newly made copy gets the temporary status.
    local = T_NAV_TWR_pCalls()->pfnFindWaypoint(peer);
    if (local == NONE) {
      WAYPOINT copy = *peer;
      if (bTemporary) copy.u8Status = NAV_STATUS_TEMPORARY;
      // TRUE keeps the peer's name unchanged. The result is NONE when the store has no room.
      local = T_NAV_u16WaypointAdd(&copy, TRUE, FALSE);
    }
  }
  s_unlock();
  return local;
}

U16 T_NAV_TWR_u16CopyLocal(U16 u16CurrentWaypoint) { return s_localCopy(u16CurrentWaypoint, FALSE); }
U16 T_NAV_TWR_u16MakeLocal(U16 u16CurrentWaypoint) { return s_localCopy(u16CurrentWaypoint, TRUE); }

static S32 s_freePeerSlot(int nTable)
{
  for (S32 s = 0; s <= LAST_SLOT; s++)
    if (s_Waypoint[nTable][s].u8Status == NAV_STATUS_FREE) return s;
  return -1;
}

// Peer waypoints are never written to flash, hashed or announced.
static U16 s_addPeer(U32 nIndex, const WAYPOINT* pWaypoint, int nTable)
{
  if (nTable < 1 || nTable >= NAV_WAYPOINT_TABLES || !pWaypoint || !s_isWaypointStatus(pWaypoint->u8Status)) return NONE;
  // NONE asks for any free slot, another value for exactly that slot. Peer tables have no
  // separator, so slots 0 and 2999 are used as well.
  const S32 slot = nIndex == NONE ? s_freePeerSlot(nTable) : nIndex <= LAST_SLOT ? (S32)nIndex : -1;
  if (slot < 0) return NONE;
  WAYPOINT* w = &s_Waypoint[nTable][slot];
  const U32 full = (U32)nTable * 4096 + (U32)slot;
  const BOOLEAN bWasFree = w->u8Status == NAV_STATUS_FREE;
  *w = *pWaypoint;
  if (bWasFree) {
    s_raiseMaxUsed((U32)nTable, (U32)slot);
    s_nWaypointsUsed[nTable]++;
    if (!s_bMultiWaypointAddDelete) {
      T_NAV_TWR_vSetDuplicateFlag(full, 0);
      T_NAV_TWR_vDeclutterWaypointsAdd(full);
    }
  } else if (!s_bMultiWaypointAddDelete) {
    // Replacing a record can alter the duplicate state of other waypoints, so everything is
    // scanned again. The counts do not change, since the slot was already in use.
    s_fullRescans();
  }
  return (U16)full;
}

U16 T_NAV_TWR_nAddNetworkWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, int nTable)
{
  s_lock();
  const U16 index = s_addPeer(nIndex, pWaypoint, nTable);
  s_unlock();
  T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
  return index;
}

// ---- Changing and copying out ----
BOOLEAN T_NAV_TWR_bSaveWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale)
{
  WAYPOINT* w = s_slot(nIndex);
  if (!w || !pWaypoint || !T_NAV_TWR_bIsLocalWaypoint(nIndex)) return FALSE;
  s_lock();
  // Works on a copy, so the caller's record stays as it is and pWaypoint may even point to this
  // same slot.
  WAYPOINT stored = *pWaypoint;
  if (stored.u8Status != NAV_STATUS_MOB) stored.u8Status = NAV_STATUS_WAYPOINT;  // storing ends a temporary one
  // A record the flash did not take is not shown either: the slot keeps what the flash holds.
  if (!T_NAV_NVRAM_bSaveWaypoint(&stored, nIndex, bOverridePointOfSale)) {
    s_unlock();
    return FALSE;
  }
  // Has to come before the record is stored, which ends the free status that this test looks for.
  if (w->u8Status == NAV_STATUS_FREE) s_nWaypointsUsed[0]++;
  *w = stored;
  s_raiseMaxUsed(0, nIndex);
  T_NAV_NETWORK_vEditWaypoint(nIndex, 1, w, 0);
  s_storeHash(nIndex);
  s_unlock();
  return TRUE;
}

void T_NAV_vSaveWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale, BOOLEAN)
{
  T_NAV_TWR_bSaveWaypoint(nIndex, pWaypoint, bOverridePointOfSale);
}

void T_NAV_TWR_vStoreTransferredSlot(U32 u32Slot, const WAYPOINT* pRecord)
{
  if (u32Slot >= NAV_WAYPOINTS_PER_TABLE || !pRecord) return;
  s_lock();
  // The record is taken over unchanged, group records included, and is not announced to the
  // network. The save goes through in the point-of-sale state too.
  WAYPOINT* w = &s_Waypoint[0][u32Slot];
  if (w->u8Status == NAV_STATUS_FREE && pRecord->u8Status != NAV_STATUS_FREE) s_nWaypointsUsed[0]++;
  *w = *pRecord;
  s_raiseMaxUsed(0, u32Slot);
  T_NAV_NVRAM_vSaveWaypoint(w, u32Slot, TRUE);
  s_WaypointHashTable[u32Slot] = 0;
  if (s_isStored(w->u8Status)) s_storeHash(u32Slot);
  s_unlock();
}

void T_NAV_vMakeWaypointPermanent(U32 nIndex)
{
  WAYPOINT* w = s_slot(nIndex);
  if (!w || !T_NAV_TWR_bIsLocalWaypoint(nIndex)) return;
  s_lock();
  if (w->u8Status == NAV_STATUS_TEMPORARY) {
    // Set before the save because the file is written from the slot itself. A failed save turns it
    // back below.
    w->u8Status = NAV_STATUS_WAYPOINT;
    if (T_NAV_NVRAM_bSaveWaypoint(w, nIndex, FALSE)) {
      T_NAV_NETWORK_vEditWaypoint(nIndex, 1, w, 0);
      s_storeHash(nIndex);
    } else {
      w->u8Status = NAV_STATUS_TEMPORARY;  // not stored: it stays the temporary one it was
    }
  }
  s_unlock();
}

void T_NAV_vCopyWaypoint(U32 nIndex, WAYPOINT* pWaypoint)
{
  if (!pWaypoint) return;
  s_lock();
  const WAYPOINT* w = T_NAV_pGetWaypoint(nIndex);
  // When the index names no record, the caller's copy stays untouched, so it should be set up
  // beforehand.
  if (w) *pWaypoint = *w;
  s_unlock();
}

U8 T_NAV_u8GetWaypointIcon(U32 nIndex)
{
  s_lock();
  const WAYPOINT* w = s_slot(nIndex);
  const U8 icon = w ? w->u8Icon : 0;
  s_unlock();
  return icon;
}

// A record's name is read within its field (a full one has no terminator) and written within
// nLimit bytes, wide or narrow.
static void s_copyName(const char* pField, U32 nField, char* sName, U32 nLimit)
{
  // The two extra zero bytes end even a name that fills the whole field, for narrow and for wide
  // text.
  char field[NAV_LONG_NAME_SIZE + 2] = {};
  memcpy(field, pField, nField < (U32)NAV_LONG_NAME_SIZE ? nField : (U32)NAV_LONG_NAME_SIZE);
  // a wide copy of an odd bound would write one byte past it
  const U32 bound = U_WSTRING_bIsUnicodeLanguage() ? (nLimit & ~1u) : nLimit;
  if (bound) U_WSTRING_vw_strncpy(sName, field, bound, FALSE);
  // nLimit must not be 0 here, which the callers check. With a limit of 13 in a Unicode language,
  // bound is 12: byte 12 is cleared, then bytes 10 and 11 as the wide terminator.
  sName[nLimit - 1] = 0;
  if (U_WSTRING_bIsUnicodeLanguage() && bound >= 2) sName[bound - 1] = sName[bound - 2] = 0;
}

void T_NAV_vCopyWaypointName(U32 nIndex, char* sName, U32 nLimit)
{
  if (!sName || nLimit == 0) return;
  s_lock();
  // For an index without a record the buffer is left alone, whereas the route and Trailix versions
  // empty it first.
  if (const WAYPOINT* w = T_NAV_pGetWaypoint(nIndex)) s_copyName(w->sName, NAV_NAME_SIZE, sName, nLimit);
  s_unlock();
}

void T_NAV_vCopyRouteName(U32 nIndex, char* sName, U32 nLimit)
{
  if (!sName || nLimit == 0) return;
  // Two zero bytes make the buffer an empty string for narrow and for wide readers when there is
  // no such route.
  sName[0] = 0;
  if (nLimit >= 2) sName[1] = 0;
  s_lock();
  if (const ROUTE* r = T_NAV_pGetRoute(nIndex)) s_copyName(r->sName, sizeof r->sName, sName, nLimit);
  s_unlock();
}

void T_NAV_vCopyTrailixName(U32 nIndex, char* sName, U32 nLimit)
{
  if (!sName || nLimit == 0) return;
  sName[0] = 0;
  if (nLimit >= 2) sName[1] = 0;
  s_lock();
  if (const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex)) {
    char field[NAV_NAME_SIZE] = {};
    memcpy(field, h->sName, NAV_NAME_SIZE);
    T_NAV_TWR_vWidenName(field, NAV_NAME_SIZE);  // the stored Trailix name stays narrow
    s_copyName(field, NAV_NAME_SIZE, sName, nLimit);
  }
  s_unlock();
}

void T_NAV_vCopyWaypointPoint(U32 nIndex, POINT* ppt)
{
  if (!ppt) return;
  s_lock();
  const WAYPOINT* w = s_slot(nIndex);
  if (w) *ppt = w->pt;
  s_unlock();
}

// ---- Deleting ----
BOOLEAN T_NAV_bDeleteWaypoint(U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  WAYPOINT* w = s_slot(nIndex);
  if (!w || w->u8Status == NAV_STATUS_FREE) return FALSE;
  s_lock();
  // Read now because the deletion below sets the status to free. The function returns TRUE only
  // for a stored waypoint: a temporary one is deleted too, but gives FALSE.
  const BOOLEAN bStored = s_isStored(w->u8Status);
  if (bStored && T_NAV_TWR_bIsLocalWaypoint(nIndex)) {
    s_WaypointHashTable[nIndex] = 0;
    T_NAV_NVRAM_vDeleteWaypoint(nIndex, bOverridePointOfSale);
  }
  T_NAV_NETWORK_vDeleteWaypoint(nIndex, 1, 0);
  // TRUE hands over the lock taken above: this call releases it before the menu is updated, so
  // there is no unlock here.
  T_NAV_vProcessWaypointDeletion(nIndex, TRUE);
  return bStored;
}

static void s_clearItemsNaming(U32 nIndex)
{
  const NAV_TWR_CALLS* calls = T_NAV_TWR_pCalls();
  // NONE as the default cannot equal the index of a deleted waypoint, so an item without a valid
  // value is left alone.
  if (s_item(FCC("ICWP"), NONE) == nIndex) calls->pfnUpdateCursorWaypoint(NONE);
  if (s_item(FCC("CLWC"), NONE) == nIndex) calls->pfnUnregisterLastWaypointMenu();
  if (s_item(FCC("ITWP"), NONE) == nIndex)
    calls->pfnRemoveTargetNow();
  else if (s_item(FCC("IGWP"), NONE) == nIndex)
    calls->pfnRemoveGridNow();
}

void T_NAV_vProcessWaypointDeletion(U32 nIndex, BOOLEAN bUnLock)
{
  WAYPOINT* w = s_slot(nIndex);
  if (w) {
    const U32 table = NAV_WAYPOINT_TABLE(nIndex), slot = NAV_WAYPOINT_SLOT(nIndex);
    // Only the status changes. T_NAV_u16MoveWaypoint has already copied the rest by the time it
    // calls this.
    w->u8Status = NAV_STATUS_FREE;
    if ((S32)slot + 1 == s_nMaxUsedWaypointIndex[table]) s_nMaxUsedWaypointIndex[table] = (S32)slot;
    s_nWaypointsUsed[table]--;
    s_clearItemsNaming(nIndex);
    if (!s_bMultiWaypointAddDelete) s_fullRescans();
  }
  // Runs even when the index names no record, so a caller that passes TRUE always gets its lock
  // released.
  if (bUnLock) s_unlock();
  T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
}

BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U32 nIndex)
{
  WAYPOINT* w = s_slot(nIndex);
  if (!w || w->u8Status != NAV_STATUS_TEMPORARY) return FALSE;
  s_lock();
  // The slot is already free when the duplicate scan runs, so the scan does not meet it as a
  // waypoint. The other fields are cleared afterwards.
  w->u8Status = NAV_STATUS_FREE;
  s_nWaypointsUsed[NAV_WAYPOINT_TABLE(nIndex)]--;
  T_NAV_NETWORK_vDeleteWaypoint(nIndex, 1, 0);
  T_NAV_TWR_vScanForDuplicates();
  memset(w, 0, sizeof *w);
  s_unlock();
  return TRUE;
}

BOOLEAN T_NAV_bClearTemporaryWaypoint(U32 nIndex)
{
  WAYPOINT* w = s_slot(nIndex);
  if (!w || w->u8Status != NAV_STATUS_TEMPORARY) return FALSE;
  s_lock();
  memset(w, 0, sizeof *w);
  if (!s_bMultiWaypointAddDelete) T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
  s_unlock();
  return TRUE;
}

BOOLEAN T_NAV_TWR_bDeleteNetworkWaypoint(U32 nIndex, int nTable)
{
  BOOLEAN bDone = FALSE;
  if (nTable >= 1 && nTable < NAV_WAYPOINT_TABLES && nIndex <= LAST_SLOT) {
    s_lock();
    if (s_Waypoint[nTable][nIndex].u8Status != NAV_STATUS_FREE)
      T_NAV_vProcessWaypointDeletion((U32)nTable * 4096 + nIndex, FALSE);
    s_unlock();
    // TRUE means that the index was valid, not that a waypoint was there: an already free slot
    // gives TRUE as well.
    bDone = TRUE;
  }
  T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
  return bDone;
}

// ---- Queries ----
BOOLEAN T_NAV_bWaypointsExist(void)
{
  BOOLEAN bAny = FALSE;
  s_lock();
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES && !bAny; t++)
    for (S32 s = 0; s < s_nMaxUsedWaypointIndex[t] && s <= LAST_SLOT && !bAny; s++)
      bAny = s_isWaypointStatus(s_Waypoint[t][s].u8Status);
  s_unlock();
  return bAny;
}

BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* a, const WAYPOINT* b)
{
  if (!a || !b) return FALSE;
  // Status, hidden and not-shared flags are left out, so two copies that differ only in these are
  // equal. A null on either side gives FALSE.
  return a->u8Icon == b->u8Icon && a->u16Depth == b->u16Depth && a->u32DateTime == b->u32DateTime &&
         a->pt.x == b->pt.x && a->pt.y == b->pt.y && strncmp(a->sName, b->sName, NAV_NAME_SIZE) == 0;
}

// ---- Hash and bulk mode ----
U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint)
{
  if (!pWaypoint) return 0;
  U8 image[NAV_WAYPOINT_IMAGE];
  // The hash covers the byte image, not the structure in memory, so padding bytes cannot change
  // it.
  T_NAV_TWR_vWaypointToImage(pWaypoint, image);
  U16 crc = 0;
  U_CRC16_vCrc16(&crc, image, sizeof image, TRUE);
  return crc;
}

void T_NAV_vUpdateWaypointHashTableItem(U16 index)
{
  if (index <= LAST_SLOT) s_storeHash(index);
}
// This is the live table with one entry for each slot, not a copy. It changes as waypoints are
// added and deleted.
const U16* T_NAV_TWR_pu16GetWaypointsHash(void) { return s_WaypointHashTable; }

void T_NAV_TWR_vHashWaypoints(void)
{
  s_lock();
  S32 highest = -1;
  // Everything is counted from zero, so this can run at any time to bring counts, hashes and the
  // highest-used mark back in line with the records.
  s_nWaypointsUsed[0] = s_nNumberSharedWaypoints = s_nNumberLockedWaypoints = 0;
  for (S32 s = 0; s <= LAST_SLOT; s++) {
    const WAYPOINT& w = s_Waypoint[0][s];
    if (w.u8Status == NAV_STATUS_FREE || s_isGroupStatus(w.u8Status)) {
      s_WaypointHashTable[s] = 0;
      continue;
    }
    s_nWaypointsUsed[0]++;
    highest = s;
    if (w.bWpNotShared)
      s_nNumberLockedWaypoints++;
    else if (w.u8Status != NAV_STATUS_TEMPORARY)
      s_nNumberSharedWaypoints++;
    s_storeHash((U32)s);
  }
  // The mark is at least 1 here, even for an empty table, while T_NAV_TWR_vFreeLocalTable sets it
  // to 0.
  s_nMaxUsedWaypointIndex[0] = highest + 1 > 0 ? highest + 1 : 1;
  s_unlock();
}

void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bFlag)
{
  s_bMultiWaypointAddDelete = bFlag ? TRUE : FALSE;
  if (bFlag) return;
  // Changes held back during the bulk go to the network first, then one full scan replaces those
  // that each add and delete left out.
  T_NAV_NETWORK_vMultiWaypointTransfer();
  s_fullRescans();
}
BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag(void) { return s_bMultiWaypointAddDelete; }
void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(BOOLEAN bEnable) { s_bTemporarilyEnableCLWCUpdateForAllModels = bEnable; }
void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(BOOLEAN) {}

// ---- Start-up ----
static void s_clearTables(void)
{
  for (TRACK_HEADER& h : s_TrackHeader) U_NAV_vClearTrack(&h);
  // Clearing the first byte is enough to free a record. The count of used slots for table 0 is set
  // later by T_NAV_TWR_vHashWaypoints.
  for (auto& table : s_Waypoint)
    for (WAYPOINT& w : table) memset(&w, 0, 1);  // status, hidden and not-shared bits
  memset(s_WaypointHashTable, 0, sizeof s_WaypointHashTable);
  memset(s_nMaxUsedWaypointIndex, 0, sizeof s_nMaxUsedWaypointIndex);
  for (ROUTE& r : s_Route) {
    r.nCount = 0;
    r.u32DateTime = 0;
  }
  for (TRAILIX& t : s_Trailix) t.tHeader.nCount = 0;
}

static void s_loadFromFlash(void)
{
  // The directories must exist before they are scanned, and the scan relies on the tables that
  // s_clearTables has just emptied.
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vScan(s_TrackHeader, s_Waypoint[0], &s_nMaxUsedWaypointIndex[0], s_Route);
  T_NAV_DATA_vRewriteFlaggedWaypoints(s_Waypoint[0]);
  for (ROUTE& r : s_Route)
    if (!r.nCount && !r.u32DateTime) memset(&r, 0, sizeof r);
  memcpy(s_RouteBackup, s_Route, sizeof s_Route);
  T_NAV_NVRAM_vScanTrailix(s_Trailix, &s_nMaxUsedTrailixIndex);
}

// A stored Trailix with an over-long name or a missing or foreign id is repaired and rewritten.
static void s_checkTrailix(U32 u32Slot)
{
  TRAILIX* t = &s_Trailix[u32Slot];
  TRAILIX_HEADER* h = &t->tHeader;
  log_me("Trailix%d : nCount: %x   Name: %.12s ", (int)u32Slot, (unsigned)h->nCount, h->sName);
  s_nTrailixsUsed++;
  // strnlen gives the full field size when the name has no terminator. The name is then cut by one
  // byte, and the cleared id forces a new one and a rewrite below.
  if (strnlen(h->sName, NAV_NAME_SIZE) + 1 > NAV_NAME_SIZE) {
    h->sName[NAV_NAME_SIZE - 1] = 0;
    h->u64UID = 0;
  }
  // Bits 44-47 of the id hold the type. An id with the right type is accepted and nothing is
  // written.
  if (h->u64UID != 0 && ((h->u64UID >> 44) & 0xF) == TWR_TYPE_TRAILIX) return;
  T_NAV_TWR_pCalls()->pfnGenerateTrailixUID(t);
  T_NAV_NVRAM_vSaveTrailix(t, u32Slot, FALSE);
}

static void s_checkTrailixs(void)
{
  static const char LINE[] = "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++";
  static_assert(sizeof LINE == 80, "79 characters");
  // Reset because a reload runs this again and s_checkTrailix counts up from here.
  s_nTrailixsUsed = 0;
  log_me("%s", LINE);
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++)
    if (s_Trailix[i].tHeader.nCount) s_checkTrailix(i);
  log_me("Number of Trailixs: %d", (int)s_nTrailixsUsed);
  log_me("%s", LINE);
}

// 'SWID' follows the highest default name found, at most 99,999.
static void s_initWaypointCounter(void)
{
  S32 swid = 0;
  BOOLEAN bValid = FALSE;
  // A missing item counts as 0, so a store without default names does not write it.
  if (!H_DATABASE_bFetchS32(FCC("SWID"), &swid, &bValid, nullptr) || !bValid) swid = 0;
  S32 highest = T_NAV_s32GetMaxWayPointCounter();
  if (highest > 99999) highest = 99999;
  if (highest != swid) H_DATABASE_bUpdateEverythingS32(FCC("SWID"), highest, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
}

static void s_initTracksWaypointsRoutes(bool bStart)
{
  s_lock();
  // Both scans are held back while tables and groups are still being filled, and are allowed again
  // only when the store is complete.
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  s_clearTables();
  s_loadFromFlash();
  s_checkTrailixs();
  s_initWaypointCounter();
  // Has to follow the load and come before the groups: it rebuilds the counts and the highest-used
  // mark from the records just read.
  T_NAV_TWR_vHashWaypoints();
  if (bStart) T_NAV_GROUP_DATA_vInitGroups();
  else T_NAV_GROUP_DATA_vSettleGroups();
  // The mark may be cleared only after the groups are settled: until then it tells them to keep
  // waypoints that no group links.
  T_NAV_NVRAM_bSetImportUnfinished(FALSE);  // what a cut import left unlinked is linked now
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
  s_unlock();
}

void T_NAV_vInitTracksWaypointsRoutes(void) { s_initTracksWaypointsRoutes(true); }
void T_NAV_vReloadTracksWaypointsRoutes(void) { s_initTracksWaypointsRoutes(false); }

void T_NAV_TWR_vSettleTables(void)
{
  // The same closing steps as a reload, but on the records already in memory: nothing is read from
  // flash.
  s_lock();
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  T_NAV_TWR_vHashWaypoints();
  T_NAV_GROUP_DATA_vSettleGroups();
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
  s_unlock();
}

// ---- Counters of the route, track and Trailix modules ----
ROUTE* T_NAV_TWR_pGetRouteBackup(U32 nIndex) { return nIndex < NAV_MAX_ROUTES ? &s_RouteBackup[nIndex] : nullptr; }
BOOLEAN T_NAV_TWR_bIsShareLockSeperatorDisabled(void) { return s_bDisableShareLockSeperator; }
void T_NAV_TWR_vCountTrailix(U32 u32Slot, S32 nChange)
{
  s_nTrailixsUsed = (S16)(s_nTrailixsUsed + nChange);
  // Only an addition moves the mark, so it stays an upper bound after deletions. Trailix 4 raises
  // it to 5.
  if (nChange > 0 && s_nMaxUsedTrailixIndex < (S32)u32Slot + 1) s_nMaxUsedTrailixIndex = (S32)u32Slot + 1;
}
S32 T_NAV_TWR_nGetMaxUsedTrailixIndex(void) { return s_nMaxUsedTrailixIndex; }
void T_NAV_TWR_vSetMaxShareWaypointIndex(S32 nIndex) { s_nMaxShareWaypointIndex = nIndex; }

// Every slot of table 0 freed (hash, counts and the highest-used mark follow); each used slot
// is reported first. The lock is held by the caller.
void T_NAV_TWR_vFreeLocalTable(void (*pfnFreed)(U32 u32Slot))
{
  for (U32 s = 0; s <= LAST_SLOT; s++) {
    WAYPOINT* w = &s_Waypoint[0][s];
    if (w->u8Status == NAV_STATUS_FREE) continue;
    // Called before the record is cleared, so the callback can still read the slot. Files are not
    // deleted here, and the separator and region borders stay as they were.
    if (pfnFreed) pfnFreed(s);
    memset(w, 0, sizeof *w);
    s_WaypointHashTable[s] = 0;
  }
  s_nWaypointsUsed[0] = 0;
  s_nMaxUsedWaypointIndex[0] = 0;
  s_nNumberSharedWaypoints = s_nNumberLockedWaypoints = 0;
}
