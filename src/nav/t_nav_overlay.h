// The navigation picture over a chart pane, drawn from the pane's view record in the fixed
// order of the composition: target rings and grids, the 3-D view outline, alarm limits, the
// current route, stored and current tracks, saved routes, waypoints, autopilot Trailixs, the
// Anchorix waypoint, proximity flags and the cursor items under the navigation-data lock
// (mutex 9); then the vessel and its lines and the north-up box. Runs in the thread drawing
// the pane; one call per pane and frame.
#pragma once

#include "l_types.h"
#include "t_nav_view.h"

// bRenderCursorWaypoint: the cursor items belong to this pane; bLeftPane: the left (main)
// pane of a split, or a single pane.
void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// The visible stored tracks alone (not drawn in point-of-sale mode).
void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The orientation label of 'SCOR' (null: none).
const char* T_NAV_pcOrientationText(void);
// The orientation over the left end of the north-up box: "N-up", "H-up" or "COG", "C-up".
void T_NAV_vRenderOrientationText(NAV_VIEW_INFO* pNVI);
// The area the bird's-eye pane of the split shows, outlined on this plan pane; the number of
// outline points drawn (0 when none).
S32 T_NAV_nRender3DViewOutline(NAV_VIEW_INFO* pNVI);
