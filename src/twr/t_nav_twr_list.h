// Lists of the store in the user's order (name, time, distance from the boat), the duplicate
// marks and the two declutter tables that the chart overlay draws by, and the searches that pick
// a waypoint on the chart.
#pragma once

#include "t_nav_twr.h"
#include "t_nav_twr_later.h"  // DCLTR_TABLE and the rescans

typedef enum {
  NAV_WPT_SORT_BY_NAME = 0,
  NAV_WPT_SORT_BY_TIME = 1,
  NAV_WPT_SORT_BY_DISTANCE = 2,
  NAV_WPT_SORT_BY_WAYPOINTS = 3,
  NAV_WPT_SORT_BY_ANCHORIXS = 4,
  NAV_WPT_SORT_BY_ROUTES = 5,
  NAV_WPT_SORT_BY_TRAILIXS = 6,
} NAV_WPT_SORT_ORDER;

typedef enum { TWR_POINT_TYPE_WPT = 0, TWR_POINT_TYPE_TRAILIX = 1, TWR_POINT_TYPE_ROUTE = 2 } TWR_POINT_TYPE;

// One entry of a mixed point list (8 bytes).
typedef struct {
  U32 nIndex : 16;  // waypoint, Trailix or route index
  U32 nReserved : 10;
  U32 nRouteStartEnd : 2;    // 1 the route's start, 2 its end
  U32 nTrailixStartEnd : 2;  // 1 the Trailix's start, 2 its end
  U32 : 2;
  U32 nType : 4;  // TWR_POINT_TYPE
  U32 : 28;
} ST_POINT_TYPE_INDEX;
static_assert(sizeof(ST_POINT_TYPE_INDEX) == 8, "point-list entry");

// ---- Lists (each takes the lock for the count, fill and sort) ----
// Waypoints of table 0 (all four with bIncludeNonLocalWaypoints), man-overboard ones first, then
// status 1 (and 2 with bIncludeTempWaypoints); the buffer holds 3,000 (12,000 with peers).
void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eSortBy, U32* pnCount, U16* pu16Indexes, BOOLEAN bIncludeTempWaypoints,
                               BOOLEAN bIncludeNonLocalWaypoints);
void T_NAV_vGetRoutes(U32* pnCount, U16* pu16Indexes);    // by name; 50 entries
void T_NAV_vGetTracks(U32* pnCount, U16* pu16Indexes);    // by name; 50 entries
void T_NAV_vGetTrailixs(U32* pnCount, U16* pu16Indexes);  // by name; 50 entries
void T_NAV_vGetSortedTrailixs(NAV_WPT_SORT_ORDER eSortBy, U32 nCount, U16* pu16Indexes);  // in place
// Nautical miles from the boat; -1 for an entry that cannot be measured. Called with the lock.
double T_NAV_dGetTwrPointDistance(const ST_POINT_TYPE_INDEX* pTwr);

// Comparisons (qsort form: pointers to two list elements; negative puts the first first).
int T_NAV_nCompareWaypointsByName(const void* a, const void* b);
int T_NAV_nCompareWaypointsByTime(const void* a, const void* b);
int T_NAV_nCompareWaypointsByDistance(const void* a, const void* b);  // uses the distance cache
int T_NAV_nCompareRouteNames(const void* a, const void* b);
int T_NAV_nCompareTracks(const void* a, const void* b);
int T_NAV_nCompareTrailixNames(const void* a, const void* b);
int T_NAV_nCompareTrailixsByName(const void* a, const void* b);
int T_NAV_nCompareTrailixsByTime(const void* a, const void* b);
int T_NAV_nCompareTrailixsByDistance(const void* a, const void* b);
int T_NAV_nCompareTwrPointsByName(const void* a, const void* b);
int T_NAV_nCompareTwrPointsByTime(const void* a, const void* b);
int T_NAV_nCompareTwrPointsByDistance(const void* a, const void* b);  // uses the distance cache
// Starts a sort by distance: every cached distance unknown, the boat from 'ILAT'/'ILON'.
void T_NAV_TWR_vResetDistanceCache(void);

// ---- Duplicates and declutter (the pair operations and rescans run with the lock held) ----
enum { NAV_DECLUTTER_NONE = 0x7FFFFFFF, NAV_DECLUTTER_OVERLAP = -1 };
BOOLEAN T_NAV_TWR_bIsDuplicateWaypoint(U32 u32Index);
U32 T_NAV_TWR_nGetDuplicateWaypointIndex(U32 u32Index);
void T_NAV_TWR_vSetDeclutterFlag(U32 nSrcIdx, U32 nCompareIdx, U32 nChartScale, S32* s32DeclutterTable);
// One value per waypoint index: 0x7FFFFFFF no neighbour, -1 overlapping symbols, else the
// metres to the nearest waypoint east in the same row.
const S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane);
// The duplicate rescan and the declutter rescan of both panes, under the lock.
void T_NAV_TWR_vInitialScan(void);
// The waypoint symbol's size in pixels (the overlay's first large icon); 16 x 16 until set.
void T_NAV_TWR_vSetWaypointSymbolSize(U32 u32Width, U32 u32Height);

// ---- Picking ----
// The nearest waypoint (Manhattan metres, across the date line) within the square of half-size
// max(nWidthMM, nLengthMM); the lower index on a tie; 0xFFFF when none. Lock.
U16 T_NAV_nFindNearbyWaypoint(POINT ptMM, S32 nWidthMM, S32 nLengthMM, U16 nDirection);
// The first waypoint exactly at ptMM (table 0, or all four); 0xFFFF when none. Lock.
U16 T_NAV_nFindWaypointAtPosition(POINT ptMM, BOOLEAN bIncludeNonLocalWaypoints);
// Degrees and metres from the boat; no lock.
void T_NAV_TWR_vEvalWP(U32 nIndex, double* dLat, double* dLon, float* fDist);
U32 T_NAV_u32BoatPosToWayptinFt(U32 nIndex);  // feet, truncated; no lock
