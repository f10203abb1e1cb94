// The neighbours of the navigation task that are not built yet: the waypoint, route and track
// store (kept in memory only), the vendor chart library's navigation maths and bitmap tables,
// the lake map, the live depth map, the navigation screens, the unit-network peer table, the
// AIS table and the trolling-motor autopilot. The least forms are weak, in t_nav_nbr.cpp; each
// goes when its owner is linked.
#pragma once

#include "u_nav.h"  // the navigation geometry

#include "g_bmp.h"
#include "l_types.h"

// ---- Store records (byte layouts are the store's; sizes are checked in t_nav_nbr.cpp) ----
enum {
  NAV_WAYPOINTS_PER_TABLE = 3000,
  NAV_WAYPOINT_TABLES = 4,
  NAV_MAX_ROUTES = 50,
  NAV_MAX_TRACKS = 50,
  NAV_MAX_TRAILIX = 50,
  NAV_ROUTE_POINTS = 50,
  NAV_TRACK_DELTAS = 21835,
  NAV_TRAILIX_POINTS = 352,
  NAV_NO_WAYPOINT = 0xFFFF,
};

typedef struct {
  U8 u8Status : 6;  // 0 free, 1 normal, 2 temporary, 3 stored
  U8 bHide : 1;
  U8 bWpNotShared : 1;
  U8 u8Icon;
  U16 u16Depth;  // centimetres
  U32 u32DateTime;
  POINT pt;  // Mercator metres
  char sName[12];
} WAYPOINT;

typedef struct {
  U32 nCount : 30;
  U32 bHide : 1;
  U32 bRtNotShared : 1;
  U32 u32DateTime;
  char sName[20];
  U16 anWaypoint[NAV_ROUTE_POINTS];
} ROUTE;

// One step of a track from the point before it. A gap marker takes three deltas: the marker,
// then the new absolute x and y split into two 16-bit halves each.
typedef struct {
  S16 s16Dx;
  S16 s16Dy;
  U16 u16Depth;
} TRACK_DELTA;

typedef struct {
  U16 u16Count;       // deltas in use
  U16 u16FirstDelta;  // ring index of the oldest delta
  U32 u32DateTime;
  POINT ptFirst, ptLast, ptLowerLeft, ptUpperRight;
  char sName[20];
} TRACK_HEADER_V3;

typedef struct {
  TRACK_HEADER_V3 tHeader;
  TRACK_DELTA aDeltas[NAV_TRACK_DELTAS];
} TRACK_V3;

typedef struct {
  U32 nCount;
  U32 u32DateTime;
  char sName[12];
  U32 u32Flags, u32TotalLengthFt, u32DateTimeLastUsed, u32Visible, u32Style, u32Color;
  POINT ptLowerLeft, ptUpperRight;
  U64 u64UID;
  U32 u32LastModifiedTimeNDate, u32DisplayedOnChart, u32ClosestTP, u32ClosestDTG, u32ClosestBRG;
  POINT ptOriginPt;
  U32 u32PointsHash;
  U8 au8Reserved[148];
} TRAILIX_HEADER;

typedef struct {
  TRAILIX_HEADER tHeader;
  POINT aTrackPoints[NAV_TRAILIX_POINTS];
} TRAILIX;

typedef void (*NAV_ARRIVAL_COMPLETE_FN)(void);
// Called once when the arrival or past-waypoint alarm ends, with the callback that marks it done.
typedef void (*NAV_ARRIVAL_FN)(NAV_ARRIVAL_COMPLETE_FN pfnComplete);
typedef void (*NAV_WAYPOINT_CALLBACK)(U32 u32Address, U16 u16Index, U16 u16Count, const WAYPOINT* pRecords, U32 u32Op);

// ---- Store (subsystem 9) ----
WAYPOINT* T_NAV_pGetWaypoint(U16 u16Index);
U16 T_NAV_nAddWaypoint(const WAYPOINT* pWaypoint, BOOLEAN bImport);
BOOLEAN T_NAV_bDeleteWaypoint(U16 u16Index, BOOLEAN bOverride);
void T_NAV_vCopyWaypointPoint(U16 u16Index, POINT* pPt);
ROUTE* T_NAV_pGetRoute(U32 u32Index);
TRAILIX* T_NAV_pGetTrailix(U32 u32Index);
TRACK_HEADER_V3* T_NAV_pGetTrackHeader(U32 u32Index);
void T_NAV_vInitTracksWaypointsRoutes(void);
void T_NAV_ALARM_vInit(void);
void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FN pfnArrival);
void T_NAV_vUpdateCorvioAlarms(BOOLEAN bArrival, BOOLEAN bOffCourse);
void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, const void* pTarget);
void T_NAV_vSetNavUINote(const char* const* pText, const char* pParameter, BOOLEAN bName);
void T_NAV_vSetNavUIError(const char* const* pText);
void T_NAV_NVRAM_vAddCurrentTrackPoint(TRACK_V3* pTrack, U16 u16Index, U16 u16Last, BOOLEAN bGap);
void T_NAV_NVRAM_vScanCurrentTrack(TRACK_V3* pTrack);
void T_NAV_TWR_vInitialScan(void);
BOOLEAN T_NAV_NETWORK_bInit(NAV_WAYPOINT_CALLBACK pfnCallback);
S32 T_NAV_NETWORK_nGetPeer(U32 u32Address);
S32 T_NAV_NETWORK_nDeletePeer(U32 u32Address);

// Track ring and integer geometry of the store.
void U_NAV_vClearTrack(TRACK_HEADER_V3* pHeader);
void U_NAV_vAddTrackPoint(TRACK_V3* pTrack, S32 x, S32 y, U16 u16Depth, BOOLEAN bGap);
BOOLEAN U_NAV_bRemoveTrackPoint(TRACK_V3* pTrack, S32 x, S32 y);
BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK_V3* pTrack, U16 u16Index);

// ---- Vendor chart library (subsystem 18) ----
typedef struct {
  double dLat;
  double dLon;
} POSITION;
// Rhumb-line bearing, degrees 0 <= b < 360, from one Mercator point to another; 0 on success.
S32 nv_RouteAngle(const POINT* pFrom, const POINT* pTo, double* pBearing);
// Rhumb-line length in nautical miles of 1852 m between two degree positions along the bearing.
S32 nv_CalcDistance(const POSITION* pFrom, const POSITION* pTo, double dBearing, double* pNauticalMiles);
// The Mercator point at a range (nautical miles) and bearing from a degree position; 0 on success.
S32 nv_PolarToGeographic(double dLat, double dLon, double dRangeNm, double dBearing, POINT* pResult);
U32 gr_InitPattern(const U8* pData, S32 nNumber, S32 nWidth, S32 nHeight, S32 nBytes);
U32 gr_InitBitmap(void* pContext, const U8* pData, S32 nNumber, S32 nWidth, S32 nHeight, S32 nBytes);

// ---- Lake map (17), live depth map (20) ----
void ClSetUnitType(S32 s32Unit);
void T_DEPTHORA_LIVE_vSetDPLSimulationPosition(double dLat, double dLon);
S32 U_SOCIALDATAMNG_s32ClearSocialData(void);

// ---- Navigation screens (21) ----
void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void);
void T_NAV_GROUP_vShutdown(void);
S32 T_NAV_GROUP_vWindowExist(void);
void T_NAV_GROUP_vRefreshDirectory(void);
void T_NAV_EDIT_vResetState(void);
void T_NAV_vHandleUpdateNAVUITimer(void);


// ---- Trolling-motor autopilot (27) ----
BOOLEAN T_CORVIO_bIsNavigationPaused(void);
BOOLEAN T_CORVIO_bIsAutoPilotNavigating(void);
void T_CORVIO_vGetTrailixTargetPt(POINT* pPt);
void T_CORVIO_vGetTrailixCurrentPt(POINT* pPt);
void T_CORVIO_vGetTrailixOriginPt(POINT* pPt);
U32 T_CORVIO_u32GetCorvioBearingDeg(void);
U32 T_CORVIO_u32GetCorvioRemainDistFt(void);
void T_CORVIO_vRegisterCorvioGoTo_RouteMenu(BOOLEAN bRemove);
void U_CORVIO_vStopGoto(void);
