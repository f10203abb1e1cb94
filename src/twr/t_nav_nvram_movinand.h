// Navigation files in internal flash: one file per waypoint or group slot, route, stored
// track and Trailix below the data directory ("wpts", "routes", "tracks", "trailixs"), each an
// 8-byte header and the record's byte image, and the current track in the two append-only
// files "track.1" and "track.2" of "cr_track". Every object save writes a complete new file,
// syncs it and renames it over the old one. Nothing is written in the point-of-sale state
// unless the caller overrides it. The callers hold RES_NAV_DATA; a failed save keeps the old
// file and is not reported, but a bulk tells whether it was stored.
#pragma once

#include "t_nav_twr.h"

enum {
  NAV_FILE_MARK = 0x00024210,
  NAV_FILE_HEADER = 8,
  NAV_FILE_TRACK = 1,
  NAV_FILE_WAYPOINT = 2,
  NAV_FILE_ROUTE = 3,
  NAV_FILE_TRAILIX = 4,
  NAV_CURRENT_TRACK_ROLL = 131019,  // "track.2" longer than this becomes "track.1"
};

// Makes the five directories that are missing (mode 0755).
void T_NAV_NVRAM_vInit(void);
// Files may be written or deleted: not in the point-of-sale state (or an unknown one) unless forced.
BOOLEAN T_NAV_NVRAM_bMayChange(BOOLEAN bOverridePointOfSale);
// Removes every file of the five directories and the directories themselves.
void T_NAV_NVRAM_vErase(void);
// Loads "wpts" (raising *pnMaxUsedWaypointIndex), "routes" and the headers of "tracks".
void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeaders, WAYPOINT* pWaypoints, S32* pnMaxUsedWaypointIndex, ROUTE* pRoutes);
void T_NAV_NVRAM_vScanTrailix(TRAILIX* pTrailixs, S32* pnMaxUsedTrailixIndex);
void T_NAV_NVRAM_vSaveWaypoint(const WAYPOINT* pWaypoint, U32 u32Index, BOOLEAN bOverridePointOfSale);
// The same, FALSE when the record could not be stored (a medium that is full or fails).
BOOLEAN T_NAV_NVRAM_bSaveWaypoint(const WAYPOINT* pWaypoint, U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveRoute(const ROUTE* pRoute, U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveTrack(const TRACK* pTrack, U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveTrailix(const TRAILIX* pTrailix, U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteWaypoint(U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteRoute(U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteTrack(U32 u32Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteTrailix(U32 u32Index, BOOLEAN bOverridePointOfSale);
// Bulk saves: while TRUE the saves write their new files unsynced; FALSE syncs the file system
// once, then puts every new file in place of its old one and syncs the directories. A
// directory holding only files the bulk saves (mostly replaced, as in a fresh unit) is made
// anew beside the old one and swapped in whole.
// A bulk that cannot make every new file (a full medium, a refused directory) puts none in
// place: each object keeps its old file.
void T_NAV_NVRAM_vSetBulkSave(BOOLEAN bBulk);
// TRUE while a bulk is open (a caller inside another's bulk leaves it to its opener).
BOOLEAN T_NAV_NVRAM_bBulkSave(void);
// TRUE when the last bulk put all its saves in place, FALSE when it kept the old files.
BOOLEAN T_NAV_NVRAM_bLastBulkStored(void);
// An import that replaces the whole store marks itself unfinished (a small file beside the
// directories, written and synced) before its first save and clears the mark after its last
// step. A start that finds the mark keeps what no group links (it links it below the root)
// instead of deleting it: a cut import never costs a waypoint. FALSE when the mark could not be
// written.
BOOLEAN T_NAV_NVRAM_bSetImportUnfinished(BOOLEAN bUnfinished);
BOOLEAN T_NAV_NVRAM_bImportUnfinished(void);
// Room on the medium for u32Files more objects of u32BytesEach bytes beside what a bulk holds,
// with room kept for the rest of the unit (its settings, written whole at every stop, among
// them); TRUE when the medium does not say. A caller adding many objects asks before each.
BOOLEAN T_NAV_NVRAM_bHasRoom(U32 u32Files, U32 u32BytesEach);
// Ends an open bulk with none of its saves and deletes in place, as a bulk that could not make
// every new file ends (T_NAV_NVRAM_bLastBulkStored then gives FALSE): for a caller that finds
// what it saved does not hold together.
void T_NAV_NVRAM_vAbandonBulk(void);
// Ends a bulk as vSetBulkSave(FALSE) for a caller that reloads the store at once, with nothing
// written in between: the next T_NAV_NVRAM_vScan takes the images the bulk put in place
// instead of reading those files back.
void T_NAV_NVRAM_vEndBulkForReload(void);
// The one shared track buffer filled with stored track nIndex (empty when its file is missing
// or short), with RES_STATIC_TRACK held until T_NAV_NVRAM_vReleaseTrack.
TRACK* T_NAV_NVRAM_pLoadTrack(S32 nIndex);
void T_NAV_NVRAM_vReleaseTrack(void);

// Current track. Appends the ring entry at nDeltaIndex of pTrack (three entries for a gap) to
// "track.2"; nLastDeltaIndex is the newest entry, 0xFFFF when the track has one point.
void T_NAV_NVRAM_vAddCurrentTrackPoint(const TRACK* pTrack, U16 nDeltaIndex, const U16 nLastDeltaIndex, BOOLEAN bGapPoint);
// Normal-run state only: rebuilds pTrack from "track.1" and "track.2".
void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack);
// Normal-run state only: deletes both files; the next append starts a new "track.2".
void T_NAV_NVRAM_vEraseCurrentTrack(void);
// Tests only: forgets the length of "track.2", as after a restart.
void T_NAV_NVRAM_vResetForTest(void);
