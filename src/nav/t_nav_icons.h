// Pictures of the chart overlay: the vessel in its sizes, the north-up box and arrow, the
// waypoint icons and their small declutter forms, the route-start mark, the pieces of the
// proximity flags and the Trailix offset arrow.
#pragma once

#include "g_art.h"  // the pictures: boat_icon_0, NupBox, Wpt_..._icon, PBox_R, ...
#include "g_icon.h"
#include "t_info_readout.h"  // Cursor_icon and the Trailix start and end marks

enum { NAV_LARGE_ICON_COUNT = 83, NAV_MOB_ICON = 30, NAV_OFFSET_ARROWS = 73 };

extern const ICON* const g_NAV_Icons_Large[NAV_LARGE_ICON_COUNT];
extern const ICON* const g_NAV_Icons_Remote[NAV_LARGE_ICON_COUNT];
// Entry k points (k * 5 + 180) mod 360 degrees clockwise from north.
const ICON* T_NAV_pGetTrailixOffsetArrow(S32 k);
// The direction of entry k; TrailixOffsetArrow_Up is the picture pointing north.
S32 T_NAV_nTrailixOffsetArrowDegrees(S32 k);
