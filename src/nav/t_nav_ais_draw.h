// AIS targets over a chart pane and the radar: a ship symbol by class and state, turned to the
// target's course, its course line, and in alarm the two points of closest approach (the
// target's and the own boat's). The target table is the NMEA task's (t_nmea_ais.h).
#pragma once

#include "ais.h"
#include "g_icon.h"
#include "l_types.h"
#include "t_nav_view.h"

// One target. The caller holds RES_AIS_DATA; runs in the pane's drawing task. A target whose
// position is not a real one, or 800 pixels or more from the centre, draws nothing at all; a
// course, speed or TCPA that is not a real value drops only what it would draw.
void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// Every target of the table while 'SAIS' is on, with RES_AIS_DATA taken around the pass.
void T_NAV_vRenderAisTargets(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// Shared with the highway view: the target's chart metres (FALSE when its position is not a
// real one), its picture by class and state, and its label (call sign or MMSI; one at a time).
BOOLEAN T_NAV_bAisChartPosition(const ais_DeviceInfo* pAisInfo, POINT* pMM);
const ICON* T_NAV_pAisTargetIcon(const ais_DeviceInfo* pAisInfo, BOOLEAN bBirdsEye = FALSE);
const char* T_NAV_pcAisLabel(const ais_DeviceInfo* pAisInfo);
// The radar view's AIS pass.
void T_NAV_vDrawRadarAisOverlay(NAV_VIEW_INFO* pNVI);
