// The highway (bird's-eye) view overlay and its compass: rings, grid, drift and alarm circles, the
// route, tracks, waypoint pins, AIS targets, the autopilot track and the boat ahead, drawn in
// perspective; then a ring of compass posts with their labels. The chart task's highway view and
// the 3-D overlay call both in their drawing task.
#pragma once

#include "l_types.h"
#include "t_nav_view.h"

// Holds RES_NAV_DATA from the rings to the autopilot track, RES_AIS_DATA inside it for the targets.
void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI);
// Every pass starts the boat's edge afresh: a high post of one frame does not hide the boat later.
void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI);

// The posts of the last compass pass, for tests: heading, large post, pixel.
enum { NAV_COMPASS_POSTS = 17 };
typedef struct {
  S32 nHeading;
  BOOLEAN bLarge;
  POINT ptAt;
} NAV_COMPASS_POST;
U32 T_NAV_u32HighwayCompassPosts(NAV_COMPASS_POST* pPosts);
// The boat's picture of the last overlay (index, drawn rows), for tests; -1 when not drawn.
S32 T_NAV_nHighwayBoatIndex(S32* pnRows);
