// Routes exchanged with the trolling motor: the route body of the link, the record-to-body
// conversion, and the handler of the motor's route update, which merges the changed route into
// the route the unit navigates. Runs in the autopilot task.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "l_types.h"
#include "t_nav_twr.h"
#include "u_corvio.h"  // the KX_COMM flags

enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK = 0x1C001C,
  GMSG_ID_CORVIO_UPDATE_ROUTE_ACK = 0x1C001E,
};

typedef struct {
  U32 u32commFlags;
  U16 uName[20];
  U32 u32Count;  // low 30 bits
  U32 u32DateTime;
  U32 u32TargetPt;  // in the navigated route, entry 0 the origin; 0 = not given
  U32 u32TotalLengthFt;
  U32 u32LastUsed;
  S32 s32OriginPtX, s32OriginPtY;
  U32 u32UID_L, u32UID_H;
  G_DYNAMIC_ARRAY daWaypts;  // GMSG_CRVO_U_WAYPOINT
} GMSG_CRVO_U_ROUTE;
extern const G_DATA_TYPE DT_CRVO_U_ROUTE;

// The stored route into a body: name, count, dates and one waypoint body a point (the list
// allocated, the caller frees it). FALSE when a point is missing or does not convert.
BOOLEAN T_CORVIO_bRouteToGmsg(GMSG_CRVO_U_ROUTE* pBody, const ROUTE* pRoute);
