// The autopilot's navigation and motor actions that its menus and remote panel bind: the motor
// controls, the navigation operations and the recording's start and stop from their modules; the
// backtrack start is not built yet (weak least forms in t_corvio_actions_nbr.cpp note each call in
// the call log and refuse).
#pragma once

#include "l_types.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_navops.h"
#include "t_corvio_record.h"

void T_CORVIO_vStartBackTrack(void);
// TRUE when the command was sent.
BOOLEAN T_CORVIO_bStartBackTrack(void);
