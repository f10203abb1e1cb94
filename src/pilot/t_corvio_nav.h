// Navigation modes the trolling motor reports: its go-to, anchorix, route-point, Trailix and
// contour messages mirrored into the navigation task's go-to, route and Trailix state, each
// through a processing function (declared with the link task's calls, t_corvio_nbr.h) that the
// simulated motor also calls directly. Runs in the autopilot task.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "l_types.h"
#include "t_nav_twr.h"  // POINT

// The acknowledgements of the motor's mode messages.
enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_START_AX_ACK = 0x1C0012,
  GMSG_ID_CORVIO_GOTO_AX_ACK = 0x1C0014,
  GMSG_ID_CORVIO_ROUTE_ADD_ACK = 0x1C0033,
  GMSG_ID_CORVIO_FOLLOW_CONTOUR_ACK = 0x1C0039,
  GMSG_ID_CORVIO_UPDATE_CONTOUR_ACK = 0x1C003B,
};

// The circle pattern on the link (32 bytes with the version word).
typedef struct {
  U32 u32PatternType;  // 0 when this unit sends it
  U32 u32Radius;       // hundredths of a metre
  POINT ptCenter;      // chart metres
  S32 s32Direction, s32StartIndex, s32PassedIndex;
} CRVO_PATTERN_MODE_DATA;
extern const G_DATA_TYPE DT_CRVO_PATTERN_MODE;

// Sends the navigated circle pattern's parameters to the motor; nothing without a circle pattern.
void T_CORVIO_vSendPatternModeData(void);
