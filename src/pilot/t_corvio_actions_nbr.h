// The autopilot's navigation and motor actions that its menus and remote panel bind: the motor
// controls, the navigation operations and the recording's start and stop from their modules, and
// the backtrack start (t_corvio_navops.cpp).
#pragma once

#include "l_types.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_navops.h"
#include "t_corvio_record.h"

// A backtrack of the boat's current track (a point every 10 metres) for the motor to follow, or,
// while a Trailix is recorded, the recording question first; clicks. Any task: the store builds
// the Trailix and hands it to the autopilot task by mail. The remote panel's form answers TRUE.
void T_CORVIO_vStartBackTrack(void);
BOOLEAN T_CORVIO_bStartBackTrack(void);
