// The autopilot's paths on a chart pane: the two candidate directions of a contour or a planned
// circle, the navigated circle's ring and centre, the contour track the motor follows with its
// approach line, and the track it records with the line to the vessel. Called by the chart
// overlay in the view task under RES_NAV_DATA.
#pragma once

#include "l_types.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_view.h"

void T_NAV_vDrawCircleModeOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// One point list as a line in an RGB565 colour, with the planned circle's start mark.
void T_NAV_CORVIO_vRenderContourSelectDPL(FTC_CONTOUR_SELECT* pCtrSelect, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, U32 u32Color);
void T_NAV_CORVIO_vRenderCircleMode(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_CORVIO_vRenderFTCTrailix(NAV_VIEW_INFO* pNVI);
void T_NAV_CORVIO_vRenderRecordingTrailix(NAV_VIEW_INFO* pNVI);
// The followed Trailix by its type, then the contour track unless a circle runs.
void T_NAV_CORVIO_vRenderNavTrailix(NAV_VIEW_INFO* pNVI);
// The circle's radius in pixels on a chart pane.
S32 T_NAV_CORVIO_s32RadiusPixels(const NAV_VIEW_INFO* pNVI, double dRadius);
