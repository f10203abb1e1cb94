// Pictures of the chart overlay: the vessel in its sizes, the north-up box and arrow, the
// waypoint icons and their small declutter forms, the route-start mark, the pieces of the
// proximity flags and the Trailix offset arrow.
#pragma once

#include "g_icon.h"
#include "t_info_readout.h"  // Cursor_icon and the Trailix start and end marks

enum { NAV_LARGE_ICON_COUNT = 83, NAV_MOB_ICON = 30, NAV_OFFSET_ARROWS = 73 };

extern const ICON boat_icon_0, boat_icon_0_medium, boat_icon_0_small;
extern const ICON boat_icon_ice_0, boat_icon_ice_0_medium, boat_icon_ice_0_small;
extern const ICON boat_icon_no_gps, boat_icon_stationary, Ice_icon_stationary;
extern const ICON NupBox, NupArrow;
extern const ICON* const g_NAV_Icons_Large[NAV_LARGE_ICON_COUNT];
extern const ICON* const g_NAV_Icons_Remote[NAV_LARGE_ICON_COUNT];
extern const ICON Waypoint_dctr_icon, Waypoint_dctr_remote_icon, WaypointStart_icon;
extern const ICON PBox_R, PBox_L, PBox_End_R, PBox_End_L, PBox_Middle;
// Entry k points (k * 5 + 180) mod 360 degrees clockwise from north.
const ICON* T_NAV_pGetTrailixOffsetArrow(S32 k);
// The offset arrow's picture pointing north, and the direction of entry k.
extern const ICON TrailixOffsetArrow_Up;
S32 T_NAV_nTrailixOffsetArrowDegrees(S32 k);
