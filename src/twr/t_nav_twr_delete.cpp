// Deleting a route, deleting everything, and the shared block replaced from a data space (see
// t_nav_twr_shared.h).
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"

// Deletes one route, deletes all stored navigation data, or overwrites the start of the waypoint
// and route tables from a caller's data space, keeping the tables in memory, their flash files and
// the layout limits in step. The public operations take RES_NAV_DATA themselves and lean on its
// nesting. Full deletion goes through tracks, Trailixs, routes and then waypoint slots, giving up
// the lock between items. The database items that name waypoints are read before anything goes,
// and the callbacks that answer them run after the final unlock.
static const U32 NONE = NAV_NO_WAYPOINT;

static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }
// Between single items of a bulk deletion: other tasks may draw.
static void s_relock(void)
{
  // The lock nests, so others get in only when one level is held. The table may change in this
  // gap: the loops fetch their record again on each pass and keep no pointer across it.
  s_unlock();
  s_lock();
}

// A route with no points but a date still occupies its slot and has to be deleted like a full one.
static BOOLEAN s_routeUsed(const ROUTE* r) { return r->nCount || r->u32DateTime; }

// A failed fetch and an invalid item both give 0xFFFF, which equals no route index and no local
// slot, so callers compare without a separate check.
static U32 s_item(FOURCHARID id)
{
  U32 v = NONE;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &bValid, nullptr) && bValid ? v : NONE;
}
static void s_write(FOURCHARID id, U32 v) { H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1); }

static void s_clearRoute(U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  T_NAV_NVRAM_vDeleteRoute(nIndex, bOverridePointOfSale);
  // A zeroed record has neither points nor date, which is what s_routeUsed reads as free.
  memset(T_NAV_pGetRoute(nIndex), 0, sizeof(ROUTE));
  memset(T_NAV_TWR_pGetRouteBackup(nIndex), 0, sizeof(ROUTE));
  T_NAV_GROUP_DATA_vTreeChanged();
}

BOOLEAN T_NAV_bDeleteRoute(U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  if (nIndex >= NAV_MAX_ROUTES) return FALSE;
  s_lock();
  const BOOLEAN bUsed = s_routeUsed(T_NAV_pGetRoute(nIndex));
  if (bUsed) {
    s_clearRoute(nIndex, bOverridePointOfSale);
    // TRUE only recounts the limits. No other route moves, so indexes held elsewhere stay valid.
    T_NAV_TWR_vStatisticRouteStore(TRUE);
  }
  s_unlock();
  if (!bUsed) return FALSE;
  // Runs after the unlock, on the bUsed noted under the lock, because the slot itself is already
  // zero.
  if (s_item(FCC("CLRT")) == nIndex) T_NAV_TWR_pCalls()->pfnUnregisterLastSavedRouteMenu();
  return TRUE;
}

// ---- Deleting everything ----
static void s_deleteTracks(BOOLEAN bOverridePointOfSale)
{
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++) {
    if (T_NAV_pGetTrackHeader(i)->u16Count) T_NAV_vDeleteTrack(i, bOverridePointOfSale);
    s_relock();
  }
}

static void s_deleteTrailixs(BOOLEAN bOverridePointOfSale)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    // A count of 0 marks the slot free, so the rest of the record may stay as it is.
    if (t->tHeader.nCount) {
      T_NAV_NVRAM_vDeleteTrailix(i, bOverridePointOfSale);
      t->tHeader.nCount = 0;
      T_NAV_TWR_vCountTrailix(i, -1);
    }
    // Called at i = 4, 9, up to 49, thus ten times per run, whether or not those slots were used.
    if (i % 5 == 4) T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
    s_relock();
  }
  T_NAV_TWR_pCalls()->pfnDeleteAllAutopilotItems();
  s_write(FCC("SIID"), 0);
}

static void s_deleteRoutes(BOOLEAN bOverridePointOfSale)
{
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    if (s_routeUsed(T_NAV_pGetRoute(i))) s_clearRoute(i, bOverridePointOfSale);
    s_relock();
  }
}

// The waypoints that the cursor, the last-waypoint menu, the target and the grid name.
enum { KEY_CURSOR, KEY_LAST, KEY_TARGET, KEY_GRID, KEYS };
// File statics because s_noteFreed is handed nothing but the slot. The full deletion fills them
// and s_afterDeletion reads them.
static U32 s_au32Key[KEYS];
static BOOLEAN s_abNoted[KEYS];
static void s_noteFreed(U32 u32Slot)
{
  // No early exit, since several keys may name one slot. An index in a peer table, such as 4101
  // (table 1, slot 5), matches no local slot and stays unnoted.
  for (U32 k = 0; k < KEYS; k++)
    if (s_au32Key[k] == u32Slot) s_abNoted[k] = TRUE;
}

// Every slot of table 0 freed. Flash is emptied whenever a slot was used: group slots have
// files too, and a group file left behind would come back at the next start.
static void s_deleteSlots(BOOLEAN bOverridePointOfSale)
{
  BOOLEAN bAny = FALSE;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE && !bAny; s++) bAny = T_NAV_TWR_pStoredWaypoint(s)->u8Status != NAV_STATUS_FREE;
  // When the change is not permitted the flash stays as it is, yet the table in memory is still
  // freed below.
  if (bAny && T_NAV_NVRAM_bMayChange(bOverridePointOfSale)) {
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
  }
  T_NAV_TWR_vFreeLocalTable(s_noteFreed);
}

static void s_afterDeletion(void)
{
  const NAV_TWR_CALLS* calls = T_NAV_TWR_pCalls();
  if (s_abNoted[KEY_CURSOR]) calls->pfnUpdateCursorWaypoint(NONE);
  if (s_abNoted[KEY_LAST]) calls->pfnUnregisterLastWaypointMenu();
  if (s_abNoted[KEY_TARGET]) calls->pfnRemoveTargetNow();
  if (s_abNoted[KEY_GRID]) calls->pfnRemoveGridNow();
  calls->pfnUpdateCursorToWaypointMenuRegistration();
  calls->pfnUnregisterLastSavedRouteMenu();
}

void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale)
{
  s_lock();
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  const FOURCHARID keys[KEYS] = {FCC("ICWP"), FCC("CLWC"), FCC("ITWP"), FCC("IGWP")};
  // Read first, while the items still hold their values from before the deletion.
  for (U32 k = 0; k < KEYS; k++) s_au32Key[k] = s_item(keys[k]), s_abNoted[k] = FALSE;
  s_deleteTracks(bOverridePointOfSale);
  s_deleteTrailixs(bOverridePointOfSale);
  s_deleteRoutes(bOverridePointOfSale);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  s_deleteSlots(bOverridePointOfSale);
  H_DATABASE_bUpdateEverythingS32(FCC("SWID"), 0, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  // The root group lives in the same slots as the waypoints, so it is built only once they are
  // free, and the layout is recounted after it.
  T_NAV_GROUP_DATA_bBuildRootGroup();
  T_NAV_TWR_pCalls()->pfnRefreshGroupDirectory();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);  // the peers hear of the bulk change, the scans run
  T_NAV_NETWORK_vDeleteWaypoint(0, NAV_WAYPOINTS_PER_TABLE, 0);
  s_unlock();
  s_afterDeletion();
}

// Narrower than the full deletion: Trailixs are left alone, and for waypoints only the flash
// delete is called, with no step here that frees their slots in memory. The lock that
// T_NAV_bDeleteRoute takes nests in this one.
void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale)
{
  s_lock();
  s_deleteTracks(bOverridePointOfSale);
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) T_NAV_bDeleteRoute(i, bOverridePointOfSale);
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) T_NAV_NVRAM_vDeleteWaypoint(s, bOverridePointOfSale);
  H_DATABASE_bUpdateEverythingS32(FCC("SWID"), 0, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  s_unlock();
}

// ---- The shared block from a data space ----
BOOLEAN T_NAV_bReplaceSharedNavDataSpace(NAV_DATA_SPACE* pData)
{
  if (!pData || !pData->pWaypoint || pData->u16WaypointCount == 0) return FALSE;
  s_lock();
  const U32 nSlots = pData->u16WaypointCount < NAV_WAYPOINTS_PER_TABLE ? pData->u16WaypointCount : (U32)NAV_WAYPOINTS_PER_TABLE;
  const U32 nRoutes = !pData->pRoute ? 0 : pData->u16RouteCount < NAV_MAX_ROUTES ? pData->u16RouteCount : (U32)NAV_MAX_ROUTES;
  // Checked before the first write, so a refusal changes nothing. With the lowest not-shared
  // waypoint at slot 2990, 2989 records (slots 0 to 2988) pass and 2990 are refused. With no
  // not-shared record the limit is 2999, so a full table of 3000 is refused too.
  if ((S32)nSlots >= T_NAV_s16GetMinLockWaypointIndex() || (S32)nRoutes >= T_NAV_s16GetMinLockRouteIndex()) {
    s_unlock();
    return FALSE;
  }
  for (U32 i = 0; i < nSlots; i++) {
    WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(i);
    *w = pData->pWaypoint[i];
    // Free records are copied as well, so positions and the indexes in routes and group links
    // still match, but they get no file.
    if (w->u8Status != NAV_STATUS_FREE) T_NAV_NVRAM_vSaveWaypoint(w, i, FALSE);
  }
  T_NAV_TWR_vSetMaxShareWaypointIndex((S32)nSlots - 1);
  for (U32 i = 0; i < nRoutes; i++) {
    ROUTE* r = T_NAV_pGetRoute(i);
    *r = pData->pRoute[i];
    // An undated route stays in its slot without reaching flash or the backup copy.
    if (!r->u32DateTime) continue;
    T_NAV_NVRAM_vSaveRoute(r, i, FALSE);
    *T_NAV_TWR_pGetRouteBackup(i) = *r;
  }
  T_NAV_TWR_vSetRouteLayout(nRoutes > 0 ? (S32)nRoutes - 1 : 0, T_NAV_s16GetMinLockRouteIndex(),
                            T_NAV_TWR_s32GetSeperateRouteIndex());
  T_NAV_TWR_vHashWaypoints();  // the copied slots' hashes and counts
  T_NAV_GROUP_DATA_vTreeChanged();
  s_unlock();
  return TRUE;
}
