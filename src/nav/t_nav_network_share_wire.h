// Waypoint sharing between units, the messages of class 0x1A: the records, their descriptors
// for sending, and the checked decoders of what peers send. Every payload is little-endian and
// starts with its version word 1; a slice is 20 + 28 n bytes, a request 12, a status 20.
#pragma once

#include "gmsg.h"
#include "t_nav_network.h"
#include "t_nav_twr.h"

enum : GMSG_ID_TYPE {
  GMSG_ID_QZ_NAV_UNKNOWN = 0x1A0000,    // as a status: the request was accepted
  GMSG_ID_NAV_REQUEST_DATA = 0x1A0001,  // as a status: the request was declined
  GMSG_ID_NAV_RECEIVE_DATA = 0x1A0002,
};

enum {
  NAV_SHARE_VERSION = 1,
  NAV_REQUEST_BYTES = 12,
  NAV_SLICE_HEADER_BYTES = 20,
  NAV_SLICE_RECORD_BYTES = 28,
  NAV_STATUS_BYTES = 20,
};

typedef struct {
  U32 registerFlag;  // 1 register, 0 unregister
  U32 source;        // kept as the destination's user data; this unit sends 0
} NAVRequestDataType;

// The same layout as the layer's dynamic array: a count, then the records.
typedef struct {
  S32 s32Count;
  WAYPOINT* vWaypointArray;
} DynamicWaypointType;

typedef struct {
  S32 s32NetworkOperation;  // NAV_NETWORK_OP
  S32 s32StartIndex;        // first slot covered
  S32 s32Count;             // slots covered
  DynamicWaypointType dwtDynamicArray;
} DynamicWaypointArraySlice;

extern const G_DATA_TYPE DT_WAYPOINT_TYPE;
extern const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_TYPE;
extern const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_SLICE;
extern const G_DATA_TYPE DT_NAV_REQUEST_DATA;

// The decoders take a payload as it came (null or short accepted) and give FALSE, with the
// reason in *ppcWhy when given, for anything but one exact well-formed image.
BOOLEAN T_NAV_SHARE_bDecodeRequest(const U8* pu8, U32 u32Length, NAVRequestDataType* pRequest, const char** ppcWhy);
BOOLEAN T_NAV_SHARE_bDecodeStatus(const U8* pu8, U32 u32Length, GMSG_STATUS* pStatus, const char** ppcWhy);
// A slice is taken only when its operation is 0 to 2, start and count are not negative,
// start + count is at most 3000, the record count equals the count (add, edit) or is 0
// (delete), and the length is exactly 20 + 28 n. The records go to pRecords (room for 3000);
// each name is terminated within its 12 bytes. The slice's array points at pRecords (null
// when n is 0).
BOOLEAN T_NAV_SHARE_bDecodeSlice(const U8* pu8, U32 u32Length, DynamicWaypointArraySlice* pSlice, WAYPOINT* pRecords,
                                 const char** ppcWhy);
