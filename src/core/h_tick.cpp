// Placeholder bodies; the module is being written.
#include "h_tick.h"

U32 H_TICK_u32ReadFreeRunningTimer(void) { return 0; }
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void) { return 0; }
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void) { return 0; }
U32 H_TICK_u32ElapsedTime(U32, U32) { return 0; }
void H_TICK_vSetFineTimer(U32, U32, void (*)(void)) {}
void H_TICK_vHandleTick(void) {}
