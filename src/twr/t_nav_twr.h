// The navigation store: the fixed tables of waypoints (with the group records that share their
// slots), routes, stored-track headers and Trailixs, their index encodings, the shared/not-shared
// slot layout of the unit's own waypoint table, and every waypoint operation. The store has no
// task: its operations run in the caller under RES_NAV_DATA (nested). "Lock" below means the call
// takes and releases it itself; the pointer accessors and the iterators take none, so a caller
// that needs a consistent record holds RES_NAV_DATA while it reads.
#pragma once

#include <stddef.h>

#include "g_bmp.h"  // POINT
#include "l_types.h"

enum {
  NAV_WAYPOINTS_PER_TABLE = 3000,
  NAV_WAYPOINT_TABLES = 4,  // 0: this unit's own, 1 to 3: peer units
  NAV_INDEX_SPACE = 16384,  // table x 4096 + slot: the per-index side tables
  NAV_MAX_ROUTES = 50,
  NAV_MAX_TRACKS = 50,
  NAV_MAX_TRAILIX = 50,
  NAV_ROUTE_POINTS = 50,
  NAV_TRACK_DELTAS = 21835,
  NAV_TRAILIX_POINTS = 352,
  NAV_NAME_SIZE = 12,  // waypoint and Trailix names: no terminator when full
  NAV_NO_WAYPOINT = 0xFFFF,
};

// A waypoint index: bits 0-11 the slot, bits 12-13 the table.
#define NAV_WAYPOINT_SLOT(index) ((U32)(index) & 0x0FFFu)
#define NAV_WAYPOINT_TABLE(index) (((U32)(index) >> 12) & 3u)

typedef enum {
  NAV_STATUS_FREE = 0,
  NAV_STATUS_WAYPOINT = 1,
  NAV_STATUS_TEMPORARY = 2,  // made for the route being navigated; never written to flash
  NAV_STATUS_MOB = 3,
  NAV_STATUS_GROUP_HEADER = 16,
  NAV_STATUS_GROUP_BODY = 17,
  NAV_STATUS_GROUP_RESERVED = 63,
} NAV_STATUS;

typedef enum tag_NAV_ICON_TYPE {
  WAYPOINT1_ICON, HOME1_ICON, CROSS1_ICON, FISH1_ICON, DUCK1_ICON, BUOY1_ICON, ANCHOR1_ICON,
  AIRPORT1_ICON, CAMP1_ICON, DANGER1_ICON, GAS1_ICON, ROCKS1_ICON, WEED1_ICON, WRECK1_ICON,
  PHONE1_ICON, RESTAURANT1_ICON, BEVERAGE1_ICON, MOOR1_ICON, PIER1_ICON, SLIP1_ICON,
  BOATRAMP1_ICON, CIRCLE_ICON, DIAMOND_ICON, FLAG_ICON, PATTERN_ICON, SHOWER_ICON, WATER_ICON,
  TIMBER_ICON, WAYPOINT_RECORDING_ICON, WAYPOINT_SNAPSHOT_ICON, MOB_ICON, BAD_ICE_HOLE_ICON,
  BASS_ICON, BEACH_ICON, BEACON_ICON, CAR_ICON, COAST_GUARD_ICON, CRACK_IN_ICE_ICON, DAM_ICON,
  DROP_OFF_ICON, FINE_CROSS_ICON, GOOD_CATCH_ICON, GOOD_ICE_HOLE_ICON, GRASS_ICON, GRAVEL_ICON,
  GROUSE_ICON, ICE_ICON, INFORMATION_ICON, LOBSTER_ICON, MACKERAL_ICON, MUD_ICON, NO_ANCHOR_ICON,
  NO_HORN_ICON, PANFISH_ICON, PICNIC_ICON, PLAYGROUND_ICON, REDFISH_ICON, REEF_ICON_ICON,
  RESTRICTED_AREA_ICON, ROCK_PILE_ICON, SAILFISH_ICON, SAND_ICON, SAND_BAR_ICON, STRIPER_ICON,
  STUMP_ICON, SWIM_AREA_ICON, THIN_ICE_ICON, TROUT_ICON, TURKEY_ICON, WATER_SKI_ICON,
  BRIDGE_ICON_ICON, CORVIO_ANCHORIX_ICON, ICE_WALLEYE_ICON, ICE_PIKE_ICON, ICE_PERCH_ICON,
  ICE_TROUT_ICON, ICE_CRAPPIE_ICON, ICE_FISHING_ICON, SNOWFLAKE_ICON, ICE_SHACK_ICON,
  SNOWMOBILE_ICON, ATV_ICON, WAYPOINT_ICE_ICON
} NAV_ICON_TYPE;

typedef enum {
  TWR_TYPE_INVALID = 0,
  TWR_TYPE_GROUP = 1,
  TWR_TYPE_WAYPOINT = 2,
  TWR_TYPE_ROUTE = 3,
  TWR_TYPE_ROUTE_PT = 4,
  TWR_TYPE_TRACK = 5,
  TWR_TYPE_TRAILIX = 6,
} UNIFIED_TWR_TYPE;

typedef enum {
  FIND_GROUPHEADER_IN_GROUP = 0,
  FIND_WAYPOINT_IN_GROUP = 1,
  FIND_ROUTE_IN_GROUP = 2,
  FIND_TRACK_IN_GROUP = 3,
  FIND_TRAILIX_IN_GROUP = 4,
} COMPARE_STYLE;

typedef enum { TRAILIX_STYLE_THIN_LINE = 0, TRAILIX_STYLE_WIDE_LINE = 1 } TRAILIX_STYLE;

// Records: little-endian, the same bytes on the board and the PC (offsets checked below).
typedef struct {
  U8 u8Status : 6;  // NAV_STATUS
  U8 bHide : 1;
  U8 bWpNotShared : 1;  // a locked record: decides the slot region
  U8 u8Icon;            // NAV_ICON_TYPE
  U16 u16Depth;         // centimetres
  U32 u32DateTime;      // 'IDTM' units; 0 = not set
  POINT pt;             // Mercator metres
  char sName[NAV_NAME_SIZE];
} WAYPOINT_V1;
typedef WAYPOINT_V1 WAYPOINT_V2;
typedef WAYPOINT_V1 WAYPOINT;

typedef struct {
  U32 nCount : 30;
  U32 bHide : 1;
  U32 bRtNotShared : 1;
  U32 u32DateTime;
  char sName[20];
  U16 anWaypoint[NAV_ROUTE_POINTS];  // waypoint indexes
} ROUTE_V3;
typedef ROUTE_V3 ROUTE;

// One step of a track from the point before it, with the depth at its point. A break takes
// three entries: (32767, 32767), (-32768, -32768), then the step across the break (u_nav.h).
typedef struct {
  S16 s16Dx;
  S16 s16Dy;
  U16 u16Depth;
} TRACK_DELTA;
typedef TRACK_DELTA TRACK_DELTA_DEPTH_TRIPLE;

typedef struct {
  U16 u16Count;       // 0 = the slot is free
  U16 u16FirstDelta;  // ring index of the oldest delta
  U32 u32DateTime;
  POINT ptFirst, ptLast, ptLowerLeft, ptUpperRight;
  char sName[20];
} TRACK_HEADER_V3;
typedef TRACK_HEADER_V3 TRACK_HEADER;

typedef struct {
  TRACK_HEADER_V3 tHeader;
  TRACK_DELTA aDeltas[NAV_TRACK_DELTAS];
  U16 u16Reserved;
} TRACK_V3;
typedef TRACK_V3 TRACK;

typedef struct {
  U32 nCount;  // 0 to 352; 0 = the slot is free
  U32 u32DateTime;
  char sName[NAV_NAME_SIZE];
  U32 pad1;
  U32 u32Flags, u32TotalLengthFt, u32DateTimeLastUsed, u32Visible, u32Style, u32Color;
  POINT ptLowerLeft, ptUpperRight;
  U64 u64UID;  // bits 44-47: TWR_TYPE_TRAILIX
  U32 u32LastModifiedTimeNDate, u32DisplayedOnChart, u32ClosestTP, u32ClosestDTG, u32ClosestBRG;
  U32 u32MMCToTrailixId;
  POINT ptOriginPt;
  U32 u32PointsHash;
  U8 pad[148];
} TRAILIX_HEADER_V1;
typedef TRAILIX_HEADER_V1 TRAILIX_HEADER;

typedef struct {
  TRAILIX_HEADER_V1 tHeader;
  POINT aTrackPoints[NAV_TRAILIX_POINTS];
} TRAILIX_V1;
typedef TRAILIX_V1 TRAILIX;

static_assert(sizeof(WAYPOINT) == 28 && offsetof(WAYPOINT, u8Icon) == 1 && offsetof(WAYPOINT, u16Depth) == 2 &&
                  offsetof(WAYPOINT, u32DateTime) == 4 && offsetof(WAYPOINT, pt) == 8 && offsetof(WAYPOINT, sName) == 16,
              "waypoint record");
static_assert(sizeof(ROUTE) == 128 && offsetof(ROUTE, u32DateTime) == 4 && offsetof(ROUTE, sName) == 8 &&
                  offsetof(ROUTE, anWaypoint) == 28,
              "route record");
static_assert(sizeof(TRACK_HEADER) == 60 && offsetof(TRACK_HEADER, ptFirst) == 8 &&
                  offsetof(TRACK_HEADER, ptUpperRight) == 32 && offsetof(TRACK_HEADER, sName) == 40,
              "track header");
static_assert(sizeof(TRACK_DELTA) == 6 && sizeof(TRACK) == 131072 && offsetof(TRACK, aDeltas) == 60 &&
                  offsetof(TRACK, u16Reserved) == 131070,
              "track");
static_assert(offsetof(TRAILIX_HEADER, pad1) == 20 && offsetof(TRAILIX_HEADER, u32Flags) == 24 &&
                  offsetof(TRAILIX_HEADER, u32Color) == 44 && offsetof(TRAILIX_HEADER, ptLowerLeft) == 48 &&
                  offsetof(TRAILIX_HEADER, u64UID) == 64 && offsetof(TRAILIX_HEADER, u32LastModifiedTimeNDate) == 72 &&
                  offsetof(TRAILIX_HEADER, u32MMCToTrailixId) == 92 && offsetof(TRAILIX_HEADER, ptOriginPt) == 96 &&
                  offsetof(TRAILIX_HEADER, u32PointsHash) == 104 && offsetof(TRAILIX_HEADER, pad) == 108 &&
                  sizeof(TRAILIX_HEADER) == 256,
              "Trailix header");
static_assert(sizeof(TRAILIX) == 3072 && offsetof(TRAILIX, aTrackPoints) == 256, "Trailix");

// ---- Start-up, accessors and counts ----
// Builds the store from flash before any other store operation; lock.
void T_NAV_vInitTracksWaypointsRoutes(void);
// The store read back from flash later in the run (after an import, a save the medium refused):
// as above, with the tree the store holds kept (T_NAV_GROUP_DATA_vSettleGroups).
void T_NAV_vReloadTracksWaypointsRoutes(void);
// The slot's record (also a free one), none for 0xFFFF, a slot of 3000 or more or a table bit
// 14-15; a narrow name is made wide in place in a Unicode language. No lock.
WAYPOINT* T_NAV_pGetWaypoint(U32 nIndex);
// Slot of table (index's table bits | nTable); none past the table or for a table above 3.
WAYPOINT* T_NAV_TWR_pGetNetworkWaypoint(U32 nIndex, int nTable);
BOOLEAN T_NAV_TWR_bIsLocalWaypoint(U32 nIndex);
ROUTE* T_NAV_pGetRoute(U32 nIndex);
TRACK_HEADER_V3* T_NAV_pGetTrackHeader(U32 nIndex);
TRAILIX* T_NAV_pGetTrailix(U32 nIndex);  // the name is not converted
// Peer tables 1 to 3 only: every status cleared, counts 0; lock.
void T_NAV_TWR_vInitWaypointTable(int nTable);
S32 T_NAV_TWR_nGetMaxUsedWaypointIndex(int nTable);  // one more than the highest slot filled
S32 T_NAV_nGetWaypointsCount(int nTable);
U16 T_NAV_TWR_u16GetMaxUsedWaypoint(void);
S32 T_NAV_TWR_nGetWaypointCount(void);  // status 1 or 3 in all four tables; lock
S32 T_NAV_TWR_nGetGroupVisibleCount(void);  // lock
S32 T_NAV_TWR_nGetGroupTotalCount(void);  // lock
U16 T_NAV_TWR_u16GetMaxUsedRoute(void);
U16 T_NAV_TWR_u16GetMaxUsedTrailix(void);
U16 T_NAV_TWR_u16GetTrailixCount(void);
// Iterators from 0xFFFF (waypoints) or -1 (routes); FALSE past the end. No lock.
BOOLEAN T_NAV_bScanWaypoints(S32* pnIndex, WAYPOINT** ppWaypoint, BOOLEAN bOnlyScanRemote);
BOOLEAN T_NAV_bScanRoutes(S32* pnIndex, ROUTE** ppRoute);
BOOLEAN T_NAV_TWR_bIsFlashHashCorrect(void);
void T_NAV_TWR_vSetFlashHashCorrectFlag(BOOLEAN bSetVal);
void T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(S32 s32Index);
S32 T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(void);

// ---- Slot layout of table 0 ----
// Recomputes the layout; with FALSE it also compacts the table and re-links the routes; lock.
void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic);
// Moves one record into the region of its kind; the new index or 0xFFFF; lock.
U16 T_NAV_u16MoveWaypoint(int nOldIndex);
BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable);  // TRUE: off; always TRUE
S16 T_NAV_s16GetMaxShareWaypointIndex(void);  // -1: no shared record
S16 T_NAV_s16GetMinLockWaypointIndex(void);   // 2999: no not-shared record
S32 T_NAV_TWR_s32GetSeperateWaypointIndex(void);  // -1: no separator
// Tests only: the layout indexes as an earlier compaction may have left them.
void T_NAV_TWR_vSetLayoutForTest(S32 nMaxShare, S32 nMinLock, S32 nSeparator);
BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bWpNotShared);  // no lock
BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared);  // no lock

// ---- Waypoint operations (each returns at once for 0xFFFF) ----
// Adds a copy to table 0: the new index, or 0xFFFF for a status outside 1 to 3, no gap at the
// separator or a full region; lock. bFromGateway has no effect.
U16 T_NAV_u16WaypointAdd(const WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN bFromGateway);
U16 T_NAV_nAddWaypoint(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_u16SaveWaypointFromCorvio(const WAYPOINT* pWaypoint);  // add and link to the default group
U16 T_NAV_TWR_u16CopyLocal(U16 u16CurrentWaypoint);  // a local index for any index
U16 T_NAV_TWR_u16MakeLocal(U16 u16CurrentWaypoint);  // as CopyLocal, an added copy is temporary
// A peer's waypoint into table nTable (1 to 3), nIndex 0xFFFF for the lowest free slot; lock.
U16 T_NAV_TWR_nAddNetworkWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, int nTable);
// Stores a changed record at a local index (status 2 becomes 1); lock.
void T_NAV_vSaveWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway);
// The same, FALSE when the flash did not take the record (a full medium): the slot then keeps
// the record it had.
BOOLEAN T_NAV_TWR_bSaveWaypoint(U32 nIndex, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale);
void T_NAV_vMakeWaypointPermanent(U32 nIndex);  // lock
void T_NAV_vCopyWaypoint(U32 nIndex, WAYPOINT* pWaypoint);  // lock
U8 T_NAV_u8GetWaypointIcon(U32 nIndex);  // 0 for none; lock
// The name within nLimit bytes (zero at nLimit - 1), wide in a Unicode language; lock.
void T_NAV_vCopyWaypointName(U32 nIndex, char* sName, U32 nLimit);
// The same for a stored route and a recorded autopilot track (empty when none is stored); lock.
void T_NAV_vCopyRouteName(U32 nIndex, char* sName, U32 nLimit);
void T_NAV_vCopyTrailixName(U32 nIndex, char* sName, U32 nLimit);
void T_NAV_vCopyWaypointPoint(U32 nIndex, POINT* ppt);  // lock
// TRUE when a stored (status 1 or 3) waypoint was deleted; takes the lock and leaves it free.
BOOLEAN T_NAV_bDeleteWaypoint(U32 nIndex, BOOLEAN bOverridePointOfSale);
// Entered with the lock held; bUnLock releases it.
void T_NAV_vProcessWaypointDeletion(U32 nIndex, BOOLEAN bUnLock);
BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U32 nIndex);
BOOLEAN T_NAV_bClearTemporaryWaypoint(U32 nIndex);
BOOLEAN T_NAV_TWR_bDeleteNetworkWaypoint(U32 nIndex, int nTable);
BOOLEAN T_NAV_bWaypointsExist(void);  // lock
BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* pWaypoint1, const WAYPOINT* pWaypoint2);

// ---- Hash, bulk mode and the default-name counter ----
U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint);  // CRC-16 of the 28 bytes
void T_NAV_vUpdateWaypointHashTableItem(U16 index);
const U16* T_NAV_TWR_pu16GetWaypointsHash(void);  // 3000 entries
void T_NAV_TWR_vHashWaypoints(void);  // lock
void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bFlag);
BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag(void);
void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(BOOLEAN bEnable);
void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(BOOLEAN bDisable);
// The highest default-name number in use ('SWID' or above).
S32 T_NAV_s32GetMaxWayPointCounter(void);
void T_NAV_vUpdateWaypointCounter(U32 nIndex);
void T_NAV_vCancelWaypointCounterIncrease(void);
// Narrow copy (13 bytes) of a default-style name ("WP" or "IC" and digits); FALSE otherwise.
BOOLEAN T_NAV_bConvertW2NforWaypointName(char* pString, int nIndex);
