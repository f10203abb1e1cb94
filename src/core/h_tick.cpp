// Free-running counters on the service-layer clock.
#include "h_tick.h"

#include "l_timer.h"

struct FineTimer {
  U32 fineTicks;
  void (*turnAround)(void);
};

static const U32 FINE_TIMERS = 3;
static FineTimer s_fineTimers[FINE_TIMERS];

// The count wraps after 2^32 steps of 200 microseconds, a little under ten days.
U32 H_TICK_u32ReadFreeRunningTimer(void) { return (U32)(L_CLOCK_qwGetTimeInMicros() / 200); }
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks(void) { return (U32)L_CLOCK_qwGetTimeInMillis(); }
U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds(void) { return (U32)L_CLOCK_qwGetTimeInMillis(); }
// Correct across one wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32.
U32 H_TICK_u32ElapsedTime(U32 start, U32 end) { return end - start; }

void H_TICK_vSetFineTimer(U32 number, U32 fineTicks, void (*turnAround)(void))
{
  // Numbers from 3 up are ignored, which keeps the write inside the array.
  if (number >= FINE_TIMERS) return;
  s_fineTimers[number] = {fineTicks, turnAround};
}

void H_TICK_vHandleTick(void) {}
