// Navigation modes the trolling motor reports: its go-to, anchorix, route-point, Trailix and
// contour messages mirrored into the navigation task's go-to, route and Trailix state, each
// through a processing function (declared with the link task's calls, t_corvio_nbr.h) that the
// simulated motor also calls directly. Runs in the autopilot task.
#pragma once

#include "gmsg.h"

// The acknowledgements of the motor's mode messages.
enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_START_AX_ACK = 0x1C0012,
  GMSG_ID_CORVIO_GOTO_AX_ACK = 0x1C0014,
  GMSG_ID_CORVIO_ROUTE_ADD_ACK = 0x1C0033,
  GMSG_ID_CORVIO_FOLLOW_CONTOUR_ACK = 0x1C0039,
  GMSG_ID_CORVIO_UPDATE_CONTOUR_ACK = 0x1C003B,
};
