// The autopilot's senders that carry a navigation record: each posts CMD_ID_CORVIO mail to the
// autopilot task with a copy of the record in its block (the autopilot task frees it). Any task.
#pragma once

#include "l_types.h"
#include "t_nav_twr.h"

// A path to follow, extend or offset: a zeroed Trailix record of the points (at most 352 are
// kept; micro-degrees, x the longitude) and, for the follow, the name (at most 12 characters).
void U_CORVIO_vFollowContour(POINT* pPoints, U32 u32Count, char* pName);
void U_CORVIO_vExtendFTContour(POINT* pPoints, U32 u32Count);
void U_CORVIO_vOffsetFTContour(POINT* pPoints, U32 u32Count);
// The motor deletes its copy of the waypoint or Trailix (nothing is posted for none).
void U_CORVIO_vDeleteWaypoint(const WAYPOINT* pWaypoint);
void U_CORVIO_vDeleteTrailix(const TRAILIX* pTrailix);
