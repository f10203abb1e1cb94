// Calls the 360 pane's navigation view record takes from neighbours not built yet: the
// navigation task's overlay of the 360 pane. The view record and the vendor drawing and
// rotation contexts come from the navigation task's header. The least form is weak, in
// t_n_history_nvi_nbr.cpp; it goes when its owner builds the real one.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_nav_view.h"

// Navigation task: the waypoints, tracks and routes over the 360 pane through its view record.
void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
