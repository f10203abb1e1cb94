// Paddle-wheel speed sensor: pulse counter device and the speed computed from its rate.
#pragma once

#include "l_types.h"

// Opens the pulse counter; a missing device is fatal (the unit resets).
void H_SPEED_vInit(void);
// Speed through the water in metres per second into *pfData. The first call only starts the
// measurement; later calls use the pulses and time since the previous call. Result: the
// sensor gives plausible speeds (at most 50); unchanged when no pulses came (speed 0), FALSE
// with nothing written when no time has passed.
BOOLEAN H_SPEED_bGetSpeed(F32* pfData);

void DD_SPEED_vInit(void);
// Pulses since the previous reading; 0 for the first reading and for a failed read.
U32 DD_SPEED_u32GetPulses(void);

// Tests only: the millisecond clock of the interval (null: the free-running timer), and a
// fresh start (device closed, first call again, sensor not found).
void H_SPEED_vSetClockForTest(U32 (*pfnNowMs)(void));
void H_SPEED_vResetForTest(void);
