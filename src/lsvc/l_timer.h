// The service-layer clock (milliseconds since the first reading) and timers that signal semaphores.
#pragma once

#include <signal.h>
#include <stddef.h>
#include <time.h>

#include "l_types.h"

// Time since the clock origin (the first reading of CLOCK_MONOTONIC by any of these calls).
U64 L_CLOCK_qwGetTimeInNans(void);
U64 L_CLOCK_qwGetTimeInMicros(void);
U64 L_CLOCK_qwGetTimeInMillis(void);
U64 L_CLOCK_qwGetTimeInTicks(void);
// Absolute CLOCK_MONOTONIC deadline = now + the interval.
void L_CLOCK_PrepTimeoutTicks(struct timespec* deadline, TICKS ticks);
void L_CLOCK_PrepTimeoutSeconds(struct timespec* deadline, U32 seconds);
// First expiry and period of a timer setting.
void L_CLOCK_StoreTimerspec(struct itimerspec* spec, TICKS startTicks, TICKS recurTicks);
// Remaining time of the first field in milliseconds, rounded to the nearest.
U32 L_CLOCK_ScanTimerspec(const struct itimerspec* spec);
void L_CLOCK_Sleep(TICKS ticks);

// "At once, then at most every gap": paces work a loop asks for more often than it should run.
// A zeroed gate has never passed, so its first ask passes; a later one passes only once gapMs
// have run since the last ask that passed. Unlocked: a gate belongs to one task.
typedef struct L_CLOCK_GATE {
  U64 qwLastPassMs;
  BOOLEAN bPassed;
} L_CLOCK_GATE;
// TRUE (and the pass recorded) when the gate passes at nowMs of this clock; never blocks.
BOOLEAN L_CLOCK_bGatePassesAt(L_CLOCK_GATE* gate, U64 nowMs, U32 gapMs);
// The same at the present time.
BOOLEAN L_CLOCK_bGatePasses(L_CLOCK_GATE* gate, U32 gapMs);

enum { NUM_TIMERS = 75 };
enum { TIMER_IDLE = 0, TIMER_RUNNING = 1, TIMER_CYCLING = 2 };

// Armed timers expire on the timer thread, which sleeps until the earliest of them is due. A
// cycling timer whose owner waits on its semaphore is taken over by that task's waits instead:
// the waiting task wakes at the expiry itself, with no hop through the timer thread, and an
// expiry that fell due while it was busy is signalled (stamped with its due time) when it
// next waits. Its waits on other semaphores alone, a restart or a stop give it back.
typedef struct TIMER_INFO {
  volatile U8 u8TimerState;  // TIMER_IDLE, TIMER_RUNNING (once) or TIMER_CYCLING
  TASK OwningTaskID;         // 0 = slot free
  SEMA Semaphore;            // signalled on expiry; 0 = none
  U64 qwDueNs;               // next expiry on the service clock while armed
  U32 u32PeriodMs;           // 0 for a one-shot
  TASK DeliveringTaskID;     // the owner when its waits deliver the expiries, else 0
  U32 timer_fired_count;
  U32 timer_queue_count;
} TIMER_INFO;
typedef TIMER_INFO CLKBLK;

// Makes the 75 slots and the timer thread.
ERC TIMER_Init(void);
// First free slot, owned by the caller and idle; none when the table is full or missing.
TIMER_INFO* L_TIMER_Allocate(void);
// Arms a timer (allocating one when timer is none); start 0 signals at once, recur 0 runs once.
// sema below 0 keeps the timer's semaphore. None when no slot or the caller does not own it.
TIMER_INFO* L_TIMER_Start(TIMER_INFO* timer, TICKS startTicks, TICKS recurTicks, SEMA sema);
ERC L_TIMER_Stop(TIMER_INFO* timer);
ERC L_TIMER_Release(TIMER_INFO* timer);
// Milliseconds to the next expiry; 0 when none or idle.
U32 L_TIMER_GetRemaining(TIMER_INFO* timer);
// Ticks since *since, which is then set to now (wraps harmlessly).
U32 L_TIMER_GetElapsed(TICKS* since);
// Prepares a timer kept outside the table for owner; it stays listed with the timers for the
// process's life, so it must be static.
ERC L_TIMER_InitTimer(TIMER_INFO* timer, TASK owner);
void L_TIMER_Debug(void);

// For the semaphore waits of the service layer. Called by table task me (any other caller
// changes nothing) as it enters a wait on the
// sorted semaphores ids[0..count): its cycling timers that signal one of them are delivered by
// its waits from now on (those that fell due are signalled now), the ones that signal none go
// back to the timer thread. The earliest next expiry among those it delivers, on the service
// clock; ~0 when none.
U64 L_TIMER_qwTakeOverForWait(TASK me, const SEMA* ids, size_t count);
// The timers a task delivered go back to the timer thread (the task ended or starts anew).
void L_TIMER_vGiveBackOf(TASK task);
// The absolute CLOCK_MONOTONIC time of a service-clock reading.
void L_CLOCK_vDeadlineAt(struct timespec* deadline, U64 nanos);
// Expiries the timer thread woke for (it counts no expiry a waiting task took itself).
U32 L_TIMER_u32ThreadWakes(void);
