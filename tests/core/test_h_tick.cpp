/*
 * Checks elapsed-time arithmetic across the 32-bit wrap, and the tick counters against the service
 * clock.
 */
#include "h_tick.h"

#include <gtest/gtest.h>

#include "l_timer.h"

TEST(Tick, ElapsedTimeWrapsModulo32Bits)
{
  struct Case {
    U32 start, end, want;
  } cases[] = {{0xFFFFFFF0u, 0x10u, 32u}, {5u, 5u, 0u}, {100u, 350u, 250u}, {1u, 0u, 0xFFFFFFFFu}};
  for (const Case& c : cases) EXPECT_EQ(c.want, H_TICK_u32ElapsedTime(c.start, c.end)) << c.start;
}

TEST(Tick, CountersFollowTheServiceClock)
{
  U32 ms = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  U32 fine = H_TICK_u32ReadFreeRunningTimer();  // 5 counts per millisecond
  U32 sys = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
  U64 clock = L_CLOCK_qwGetTimeInMillis();
  // The counters are read one after another, so a later reading may be larger; the added 1 absorbs
  // the division's rounding.
  EXPECT_LE(ms, sys);
  EXPECT_LE(sys, (U32)clock);
  EXPECT_GE(fine / 5 + 1, ms);
  EXPECT_LE(fine / 5, sys + 1);
  H_TICK_vSetFineTimer(7, 10, nullptr);  // out of range: ignored
  H_TICK_vSetFineTimer(0, 10, nullptr);
  H_TICK_vHandleTick();
}
