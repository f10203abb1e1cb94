// Direct controls of the trolling motor: the heading autopilot's start and adjustment, deploy,
// stow and pause, the erase of the motor's data, the answers to its auto-deploy boxes, the trim
// limits of its shaft and the repeat of held steer and trim keys. Each control is one command to
// the motor. The held-key calls run in the task of the keys; the repeat timer signals the
// autopilot task, which sends the continue commands.
#pragma once

#include "l_timer.h"
#include "l_types.h"

// CORVIO_NG_SHAFT: the shaft the motor reports at start-up.
enum : U32 { NG_SHAFT_60 = 0, NG_SHAFT_54 = 1, NG_SHAFT_45 = 2, NG_SHAFT_72 = 3 };
enum : U32 {
  KX_CMD_CLEAR_DSP_MESSAGE = 64, KX_CMD_CLEAR_MESSAGE_DEPLOY = 65,
  CORVIO_CONTINUE_MS = 250,
};

// Holds the present heading, or steers to the cursor's bearing; adjusts a running autopilot.
void T_CORVIO_vStartAutoPilot(void);
BOOLEAN T_CORVIO_bStartAutoPilot(void);
void T_CORVIO_vDeployMotor(void);
void T_CORVIO_vStowMotor(void);
void T_CORVIO_vPauseMotor(void);
// Tests only: the held keys' repeat timer (none while no key is held).
const TIMER_INFO* T_CORVIO_CTRL_pRepeatTimerForTest(void);
