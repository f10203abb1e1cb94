// The navigation view record of the 360 pane: the boat's chart position at the picture's
// centre, its heading and the picture's scale, so that the navigation overlay can draw
// waypoints, routes and tracks over the 360 image. Runs in the view task.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_nav_radar_overlay.h"
#include "u_view.h"

extern NAV_VIEW_INFO s_MSS_NVI;
extern float s_fPixelsPerMM;      // of the 360 image; the display stores it before the set-up
extern BOOLEAN s_bCompassReady;   // the record holds a position and a heading
extern float s_fHeadingCompass;   // the heading the record was last set up with

// Pixels per chart metre of the 360 image at the boat's latitude (or the frozen picture's);
// 0 when the range is 0 or the latitude lies beyond the chart projection.
float T_N_HISTORY_fCalcPixelsPerMM(void);
// Fills s_MSS_NVI for the pane; TRUE when a position and a heading could be set. Headings
// from the GPS are averaged while they stay within 3 degrees of the average.
BOOLEAN T_N_HISTORY_bSetupNVI(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Tests only: forget the heading average.
void T_N_HISTORY_vResetNVIForTest(void);
