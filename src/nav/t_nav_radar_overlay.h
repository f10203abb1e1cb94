// Navigation over the radar and the 360-degree sonar views: both draw around the boat at their
// own range through a view record whose scale is fPixelsPerMM (pixels per metre).
#pragma once

#include "l_types.h"
#include "t_nav_view.h"

// Target rings, grid, alarm limits, the route, saved (not in the point-of-sale demo) and
// current tracks, waypoints, once an autopilot was seen its tracks and the anchor waypoint, and
// with bRenderCursorWaypoint the cursor items. Holds RES_NAV_DATA throughout; the radar's
// drawing task. bLeftPane selects the pane's declutter table.
void T_NAV_vDrawRadarOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// The waypoints only (bRenderCursorWaypoint is not used). The 360 view's drawing task.
void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// Tests of the views that call the 360 overlay: a function told of every call before it draws
// (null: none).
typedef void (*NAV_SWEEP_OVERLAY_OBSERVER)(const NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
void T_NAV_vObserveSweepOverlayForTest(NAV_SWEEP_OVERLAY_OBSERVER pfnObserver);
// The rhumb-line distance between two chart points, in the internal distance unit (metres).
float T_NAV_fRadarDistanceBetweenPoints(const POINT* pptA, const POINT* pptB);
