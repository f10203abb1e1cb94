// Trailix headers, the backtrack Trailix, the last route from a waypoint and the combined,
// sorted list of navigation points (waypoints, Trailix ends, route ends) behind the point
// pickers. The header accessors take no lock (callers that change headers hold RES_NAV_DATA);
// "lock" means the call takes it itself.
#pragma once

#include "t_nav_twr.h"
#include "t_nav_twr_list.h"  // NAV_WPT_SORT_ORDER, ST_POINT_TYPE_INDEX

// The point list's capacity: every waypoint of four tables and two entries per Trailix and route.
enum { NAV_POINT_LIST_ENTRIES = NAV_WAYPOINT_TABLES * NAV_WAYPOINTS_PER_TABLE + 100 + 100 };

TRAILIX_HEADER* T_NAV_pGetTrailixHeader(U32 nIndex);                 // none above 49
void T_NAV_vCopyTrailixHeader(U32 nIndex, TRAILIX_HEADER* pHeader);  // lock
// The name cut to the 12-byte field (wide-aware); no flash write, the caller saves.
void T_NAV_vRenameTrailix(U32 nIndex, const char* pName);
BOOLEAN T_NAV_bGetTrailixVisibility(U32 nIndex);
void T_NAV_vSetTrailixVisibility(U32 nIndex, BOOLEAN bVisible);
U32 T_NAV_nGetTrailixStyle(U32 nIndex);  // TRAILIX_STYLE; 0 for other values
BOOLEAN T_NAV_bSetTrailixStyle(U32 nIndex, U32 u32Style);
U32 T_NAV_nGetTrailixColor(U32 nIndex);
BOOLEAN T_NAV_bSetTrailixColor(U32 nIndex, U32 u32Color);
BOOLEAN T_NAV_TWR_bTrailixExist(void);  // lock
// ptLowerLeft and ptUpperRight over the Trailix's points ((0, 0) for none).
void T_NAV_CORVIO_vCalculateLLURPoints(TRAILIX* pTrailix);

// The nearest point of Trailix nIndex to the boat ('ILAT', 'ILON'; (0, 0) unreadable):
// u32ClosestTP its index (the first of equal points), u32ClosestDTG metres, u32ClosestBRG
// the bearing from the boat. No lock.
void T_NAV_vSetTrailixClosest(U32 nIndex);
// The same for every Trailix with points, from the boat or from a given position.
void T_NAV_vSetAllTrailixClosest(void);
void T_NAV_vSetAllTrailixClosest2Pos(const POINT* ptComparePt);
// The nearest point of a given Trailix, its bearing and distance as above, not stored: from the
// boat, or from a given position.
U32 T_NAV_u32FindClosestTrailixPoint(const TRAILIX* ptTrailix, S32* pnBearing, S32* pnDistance);
U32 T_NAV_u32FindClosestTrailixPoint2Pos(const POINT* ptComparePt, const TRAILIX* ptTrailix, S32* pnBearing,
                                         U32* pnDistance);
// A Trailix from the autopilot (wide line, colour 23 set in the caller's record) or from a
// copy or move of the navigation screens (as it is), stored and linked into the default
// group: its slot or 0xFFFF. Lock.
U16 T_NAV_u16SaveTrailixFromCorvio(TRAILIX* pTrailix);
U16 T_NAV_u16SaveTrailixFromCopyMove(const TRAILIX* pTrailix);
// The lowest used slot with the same count and points; 0xFFFF when none.
U16 T_NAV_u16FindTrailixTrackPoints(const TRAILIX* pTrailix);

// Retraces the current track backwards, at most 'SIBT' (clamped to 0.1 .. 2 statute miles),
// with points at least fSpacingInMeters apart, into a new Trailix "TX%04d" that the autopilot is
// told to follow. Nothing happens for a current track of 4 points or fewer. Lock.
void T_NAV_TWR_vCreateBackTrackTrlx(float fSpacingInMeters);

// The first shown Trailix (in use, dated, visible and displayed on the chart) whose point
// nearest (x, y) lies within +-max(width, length) metres both ways; that point becomes its
// u32ClosestTP. 0xFFFF when none. Lock.
U16 T_NAV_nFindNearbyTrailix(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM);
// The shown Trailix whose start (or, when the start does not win, end) lies best in the box
// ahead of (x, y) in heading nDirection: at most nLengthMM ahead and nWidthMM aside, within
// +-max(width, length) both ways; the point goes to ptNear. 0xFFFF when none. Lock.
U16 T_NAV_nFindNearbyTrailixStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U32 nDirection, POINT* pptNear);

// The newest shown route (count or time set) whose first point is the waypoint: -1 when none.
S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 u16Index);
// Its name (20 bytes, wide-aware); FALSE when none.
BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 u16Index, char* pName);

// The sorted point list (capacity NAV_POINT_LIST_ENTRIES), man-overboard waypoints first. Lock.
void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eSortBy, U32* pnCount, ST_POINT_TYPE_INDEX* pList,
                                BOOLEAN bIncludeTempWaypoints, BOOLEAN bIncludeNonLocalWaypoints,
                                BOOLEAN bCorvioConnected, BOOLEAN bInclTrlxStartEnd);
// Date and position of an entry; an unknown entry leaves both as they are.
void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* pEntry, U32* pu32Date, POINT* pPoint);
// Display name of an entry within nBufLen bytes, with " to start" or " to end" for an end
// entry when bIncludeStartEnd.
void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* pEntry, char* pBuffer, S32 nBufLen, BOOLEAN bIncludeStartEnd);
