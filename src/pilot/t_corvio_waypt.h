// Waypoints exchanged with the trolling motor: the waypoint, query, list-entry and name-change
// bodies of the link, the conversion between the waypoint body and the stored record, and the
// handlers of the motor's waypoint requests (query, paged list, one waypoint, store, upload,
// update, delete, name change). Everything runs in the autopilot task.
#pragma once

#include "corviotypes.h"
#include "datatype.h"
#include "gmsg.h"
#include "l_types.h"
#include "t_nav_twr.h"

// The waypoint body (GMSG_CRVO_U_WAYPOINT of corviotypes.h, 64 bytes on the link).
extern const G_DATA_TYPE DT_CRVO_U_WAYPOINT;

enum : U32 { KX_STATUS_SUCCESS = 1, KX_STATUS_FAIL = 2 };

// The replies to the motor's waypoint requests.
enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_WAYPOINT_INFO = 0x1C0016,
  GMSG_ID_CORVIO_UPLOAD_WP_ACK = 0x1C002D,
  GMSG_ID_CRVO_U_WAYPOINT_LIST = 0x1C0053,
  GMSG_ID_CRVO_UPDATE_WAYPOINT_ACK = 0x1C0063,
};

typedef enum {
  CORVIO_SORT_none = 0,
  CORVIO_SORT_DISTANCE = 1,
  CORVIO_SORT_NAME = 2,
  CORVIO_SORT_CREATE_TIME = 3,
} CORVIO_SORT_ORDER;

enum : U8 { CORVIO_QUERY_ANCHORIX = 0x01, CORVIO_QUERY_OTHERS = 0x02 };

// The query of nearby waypoints (and Trailixs).
typedef struct {
  U16 u16range;
  U8 u8SortOrder;  // CORVIO_SORT_ORDER
  U8 u8typeMask;   // CORVIO_QUERY_*
  S32 s32coordX, s32coordY;
} GMSG_CORVIO_QUERY;
extern const G_DATA_TYPE DT_CORVIO_QUERY;

// One entry of a waypoint or Trailix list (52 bytes on the link).
typedef struct {
  U16 uName[12];
  U32 u32UID_L, u32UID_H;
  U32 u32CreationTime, u32LastUsed;
  U16 u16Distance;  // feet, low 16 bits
  U16 u16Bearing;   // whole degrees
  U16 u16Index;
  U8 u8Data1, u8Data2;
} QUERY_LIST_DATA;
extern const G_DATA_TYPE DT_CRVO_U_QUERY_DATA;
// A G_DYNAMIC_ARRAY of QUERY_LIST_DATA.
extern const G_DATA_TYPE DT_CRVO_U_QUERY_LIST;

typedef struct {
  U32 u32commFlags;
  U32 u32Command;  // KX_CMD_UPDATE_TRAILIX_NAME when this unit sends it
  U16 uName[12];
} GMSG_CRVO_U_NAME_CHANGE;
extern const G_DATA_TYPE DT_CRVO_U_NAME_CHANGE;

// The 64-bit message token: remote id (byte 0), action (1), index (2-3), flag (4).
inline U8 T_CORVIO_u8TokenRemoteId(U64 u64Token) { return (U8)u64Token; }
inline U16 T_CORVIO_u16TokenIndex(U64 u64Token) { return (U16)(u64Token >> 16); }

// A degree on the link: 1/6,000,000 degree units.
constexpr DOUBLE CORVIO_COORD_PER_DEGREE = 6000000.0;
// Chart metres to link coordinates (truncated toward zero); FALSE when the point does not convert.
BOOLEAN T_CORVIO_bMeterToLink(POINT ptMM, S32* ps32X, S32* ps32Y);
// Link coordinates to chart metres; FALSE when they do not convert.
BOOLEAN T_CORVIO_bLinkToMeter(S32 s32X, S32 s32Y, POINT* pptMM);

// The stored record to a body (zeroed first). FALSE when its position did not convert: the
// coordinates are then 0.
BOOLEAN T_CORVIO_bWaypointToGmsg(GMSG_CRVO_U_WAYPOINT* pBody, const WAYPOINT* pWaypoint);
// The body into a record: name, date and time, icon, depth and the status's low 6 bits (the
// record's hide and not-shared bits keep their values). FALSE when the position did not convert.
BOOLEAN T_CORVIO_bGmsgToWaypoint(WAYPOINT* pWaypoint, const GMSG_CRVO_U_WAYPOINT* pBody);
// Names between the 16-bit link form and the stored text of the current language (12 characters).
void T_CORVIO_vNameToLink(U16 auName[12], const char* psName);
void T_CORVIO_vNameFromLink(char asName[12], const U16 auName[12]);

// Tells the motor to delete its copy of the waypoint (the record as it was stored).
void T_CORVIO_vSendDeleteWaypoint(const WAYPOINT* pWaypoint);

// Stores a waypoint the motor sent: bNewWaypt takes the depth from 'IDEP', else from the body.
// An existing waypoint at the same position is taken instead. TRUE on success.
BOOLEAN T_CORVIO_bSaveGmsgWaypoint(GMSG_CRVO_U_WAYPOINT* pBody, BOOLEAN bNewWaypt);

// One entry of a query slot.
typedef struct {
  U16 u16Index;
  U16 u16Bearing;
  U16 u16Distance;
} KX_WAYPT_ENTRY;
int T_CORVIO_nCompareWayptsByDist(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b);
int T_CORVIO_nCompareWayptsByName(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b);
int T_CORVIO_nCompareWayptsByTime(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b);
// Bearing (whole degrees, half up) and distance (whole feet) from one chart point to another;
// FALSE when either does not convert.
BOOLEAN T_CORVIO_bRangeBearing(POINT ptFrom, POINT ptTo, U32* pu32Feet, U16* pu16Bearing);
BOOLEAN T_CORVIO_bDistanceMetres(POINT ptFrom, POINT ptTo, DOUBLE* pdMetres);

// The query slots, freed (tests and the task's end).
void T_CORVIO_vFreeQuerySlots(void);
