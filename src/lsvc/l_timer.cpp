// Placeholder bodies; the module is being written.
#include "l_timer.h"

U64 L_CLOCK_qwGetTimeInNans(void) { return 0; }
U64 L_CLOCK_qwGetTimeInMicros(void) { return 0; }
U64 L_CLOCK_qwGetTimeInMillis(void) { return 0; }
U64 L_CLOCK_qwGetTimeInTicks(void) { return 0; }
void L_CLOCK_PrepTimeoutTicks(struct timespec*, TICKS) {}
void L_CLOCK_PrepTimeoutSeconds(struct timespec*, U32) {}
void L_CLOCK_StoreTimerspec(struct itimerspec*, TICKS, TICKS) {}
U32 L_CLOCK_ScanTimerspec(const struct itimerspec*) { return 0; }
void L_CLOCK_Sleep(TICKS) {}
ERC TIMER_Init(void) { return 0; }
TIMER_INFO* L_TIMER_Allocate(void) { return nullptr; }
TIMER_INFO* L_TIMER_Start(TIMER_INFO*, TICKS, TICKS, SEMA) { return nullptr; }
ERC L_TIMER_Stop(TIMER_INFO*) { return 0; }
ERC L_TIMER_Release(TIMER_INFO*) { return 0; }
U32 L_TIMER_GetRemaining(TIMER_INFO*) { return 0; }
U32 L_TIMER_GetElapsed(TICKS*) { return 0; }
ERC L_TIMER_InitTimer(TIMER_INFO*, TASK) { return 0; }
void L_TIMER_Debug(void) {}
