// The navigation alarms' limits on a chart or radar pane: the drift circle about the drift
// centre, the arrival circle about the destination and the off-course corridor along the active
// leg. Called by the overlay composition under the navigation-data lock, or by the radar overlay.
#pragma once

#include "l_types.h"
#include "t_nav_view.h"

void T_NAV_vRenderAlarmLimits(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
