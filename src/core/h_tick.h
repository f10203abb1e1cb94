// Free-running tick counters on the service-layer clock.
#pragma once

#include "l_types.h"

// Microseconds since start / 200 (a 5 kHz count).
U32 H_TICK_u32ReadFreeRunningTimer(void);
// Milliseconds since start (low 32 bits).
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void);
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void);
// end - start modulo 2^32.
U32 H_TICK_u32ElapsedTime(U32 start, U32 end);
// Records a fine timer (numbers 0..2); nothing runs it.
void H_TICK_vSetFineTimer(U32 number, U32 fineTicks, void (*turnAround)(void));
void H_TICK_vHandleTick(void);
