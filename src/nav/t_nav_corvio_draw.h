// The autopilot's paths on a chart pane: the two candidate directions of a contour or a planned
// circle, the navigated circle with its ring, centre, radius label and start arrow, the contour
// track the motor follows with its approach line, and the track it records with the line to the
// vessel. Called by the chart overlay in the view task under RES_NAV_DATA.
#pragma once

#include <stddef.h>

#include "l_types.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_view.h"

void T_NAV_vDrawCircleModeOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// One point list as a line in an RGB565 colour, with the planned circle's start mark.
void T_NAV_CORVIO_vRenderContourSelectDPL(FTC_CONTOUR_SELECT* pCtrSelect, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, U32 u32Color);
// The planned circle's two halves as pixel arcs, for panes at level 12 and below.
void T_NAV_CORVIO_vRenderContourSelectLowerScaleDPL(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The navigated circle: radius line, label, centre, ring and start arrow.
void T_NAV_CORVIO_vRenderCircleMode(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The navigated circle's radius label ("30ft", "9m").
void T_NAV_CORVIO_vCircleLabel(char* pText, size_t nSize);
void T_NAV_CORVIO_vRenderFTCTrailix(NAV_VIEW_INFO* pNVI);
void T_NAV_CORVIO_vRenderRecordingTrailix(NAV_VIEW_INFO* pNVI);
// The followed Trailix by its type, then the contour track unless a circle runs.
void T_NAV_CORVIO_vRenderNavTrailix(NAV_VIEW_INFO* pNVI);
// The circle's radius in pixels on a chart pane.
S32 T_NAV_CORVIO_s32RadiusPixels(const NAV_VIEW_INFO* pNVI, double dRadius);
