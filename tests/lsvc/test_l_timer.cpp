#include "l_timer.h"

#include <errno.h>
#include <signal.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "test_wait.h"

using namespace lsvc_test;

// Runs before the fixture below sets the tables up (and alone under ctest).
TEST(TimerBeforeInit, CallsWithoutATableAreRefused)
{
  TIMER_INFO own = {};
  EXPECT_EQ(nullptr, L_TIMER_Allocate());
  EXPECT_EQ(nullptr, L_TIMER_Start(nullptr, 10, 0, 5));
  EXPECT_EQ(-lsTIMER_UNINIT, L_TIMER_Release(&own));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_Stop(&own));
  L_TIMER_Debug();
}

class Timer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitServiceLayer(); }
};

static S64 NanosBetween(const struct timespec& a, const struct timespec& b)
{
  return ((S64)b.tv_sec - a.tv_sec) * 1000000000ll + (b.tv_nsec - a.tv_nsec);
}

TEST_F(Timer, ClockConversions)
{
  struct itimerspec spec;
  L_CLOCK_StoreTimerspec(&spec, 1500, 250);
  EXPECT_EQ(1, spec.it_value.tv_sec);
  EXPECT_EQ(500000000, spec.it_value.tv_nsec);
  EXPECT_EQ(0, spec.it_interval.tv_sec);
  EXPECT_EQ(250000000, spec.it_interval.tv_nsec);

  struct Case {
    time_t sec;
    long nsec;
    U32 ms;
  } cases[] = {{0, 499999, 0}, {0, 500000, 1}, {0, 1499999, 1}, {2, 500000, 2001}, {600, 0, 600000}};
  for (const Case& c : cases) {
    spec.it_value.tv_sec = c.sec;
    spec.it_value.tv_nsec = c.nsec;
    EXPECT_EQ(c.ms, L_CLOCK_ScanTimerspec(&spec)) << c.sec << "." << c.nsec;
  }

  struct timespec before, deadline;
  clock_gettime(CLOCK_MONOTONIC, &before);
  L_CLOCK_PrepTimeoutTicks(&deadline, 1999);
  EXPECT_LT(deadline.tv_nsec, 1000000000);
  S64 d = NanosBetween(before, deadline);
  EXPECT_GE(d, 1999000000ll);
  EXPECT_LT(d, 2100000000ll);
  L_CLOCK_PrepTimeoutSeconds(&deadline, 3);
  EXPECT_GE(NanosBetween(before, deadline), 3000000000ll);

  EXPECT_EQ(L_CLOCK_qwGetTimeInMillis(), L_CLOCK_qwGetTimeInTicks());
  TICKS since = (TICKS)L_CLOCK_qwGetTimeInTicks() - 250;
  U32 elapsed = L_TIMER_GetElapsed(&since);
  EXPECT_GE(elapsed, 250u);
  EXPECT_LT(elapsed, 350u);
  EXPECT_LE(L_TIMER_GetElapsed(&since), 100u);  // measured from the previous call now
}

// The clock origin is 0 ms: a zeroed gate must still pass there, and the gap runs from the
// last ask that passed, not from the last ask.
TEST(ClockGate, PassesAtOnceThenAtMostEveryGap)
{
  struct Ask {
    U64 nowMs;
    BOOLEAN passes;
  } asks[] = {{0, TRUE}, {0, FALSE}, {99, FALSE}, {100, TRUE}, {150, FALSE}, {199, FALSE}, {200, TRUE}, {5000, TRUE}};
  L_CLOCK_GATE gate = {};
  for (const Ask& a : asks) EXPECT_EQ(a.passes, L_CLOCK_bGatePassesAt(&gate, a.nowMs, 100)) << a.nowMs;
  gate = {};
  EXPECT_TRUE(L_CLOCK_bGatePassesAt(&gate, 5001, 100));  // a cleared gate passes again at once

  L_CLOCK_GATE now = {};
  EXPECT_TRUE(L_CLOCK_bGatePasses(&now, 60000));
  EXPECT_FALSE(L_CLOCK_bGatePasses(&now, 60000));
  EXPECT_TRUE(L_CLOCK_bGatePasses(&now, 0));
}

TEST_F(Timer, ZeroStartSignalsAtOnceAndStaysIdle)
{
  const SEMA s = SEMA_TIMER_KEYB;
  TIMER_INFO* t = L_TIMER_Start(nullptr, 0, 0, s);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(0, L_SEMA_WaitTicks(s, 0));
  EXPECT_EQ(TIMER_IDLE, t->u8TimerState);
  EXPECT_EQ(-lsTIMER_INACTIVE, L_TIMER_Stop(t));
  EXPECT_EQ(0u, L_TIMER_GetRemaining(t));
  EXPECT_EQ(0, L_TIMER_Release(t));
}

TEST_F(Timer, OneShotAndCyclingExpiriesSignalTheSemaphore)
{
  const SEMA s = SEMA_TIMER_NAV;
  TIMER_INFO* t = L_TIMER_Allocate();
  ASSERT_NE(nullptr, t);
  ASSERT_EQ(t, L_TIMER_Start(t, 5, 0, s));
  EXPECT_EQ(0, L_SEMA_WaitTicks(s, 2000));
  test_support::Eventually([&] { return t->u8TimerState == TIMER_IDLE; });
  EXPECT_EQ(-lsTIMER_INACTIVE, L_TIMER_Stop(t));

  ASSERT_EQ(t, L_TIMER_Start(t, 0, 5, -1));  // keeps the semaphore; signals at once, then cycles
  EXPECT_EQ(TIMER_CYCLING, t->u8TimerState);
  for (int i = 0; i < 3; i++) EXPECT_EQ(0, L_SEMA_WaitTicks(s, 2000)) << i;
  EXPECT_EQ(0, L_TIMER_Stop(t));
  EXPECT_EQ(0, L_TIMER_Release(t));
  L_CLOCK_Sleep(10);
  L_SEMA_SetPending(s);
}

// Expiries are taken by the timer thread: a fast cycling timer neither interrupts another
// thread's sleep (a signal handled there ends nanosleep with EINTR) nor stops signalling.
TEST_F(Timer, ExpiriesInterruptNoOtherThread)
{
  const SEMA s = SEMA_TIMER_NAV;
  TIMER_INFO* t = L_TIMER_Start(nullptr, 1, 1, s);
  ASSERT_NE(nullptr, t);
  const U32 before = t->timer_fired_count;
  struct timespec sleep = {0, 100000000}, left = {};
  errno = 0;
  const int rc = nanosleep(&sleep, &left);
  EXPECT_EQ(0, rc) << "errno " << errno << ": an expiry was handled on this thread";
  EXPECT_GT(t->timer_fired_count, before + 10);
  EXPECT_EQ(0, L_SEMA_WaitTicks(s, 2000));
  EXPECT_EQ(0, L_TIMER_Release(t));
  L_CLOCK_Sleep(10);
  L_SEMA_SetPending(s);
}

// The expiry signal sent by anyone else, to the process or to the timer thread's process with
// a value, is no expiry: it ends nothing, signals nothing, and the timers go on.
TEST_F(Timer, ASignalThatIsNoExpiryIsIgnored)
{
  const SEMA s = SEMA_TIMER_NAV;
  TIMER_INFO* t = L_TIMER_Start(nullptr, 2, 2, s);
  ASSERT_NE(nullptr, t);
  union sigval none = {};
  union sigval slot = {};
  slot.sival_ptr = t;
  for (int i = 0; i < 20; i++) {
    ASSERT_EQ(0, kill(getpid(), SIGUSR1));
    ASSERT_EQ(0, sigqueue(getpid(), SIGUSR1, i % 2 ? slot : none));
  }
  const U32 before = t->timer_fired_count;
  EXPECT_EQ(0, L_SEMA_WaitTicks(s, 2000));
  EXPECT_TRUE(test_support::Eventually([&] { return t->timer_fired_count > before + 3; }, 3000));
  EXPECT_EQ(0, L_TIMER_Release(t));
  L_CLOCK_Sleep(10);
  L_SEMA_SetPending(s);
}

// A cycling timer whose owner waits on its semaphore wakes that wait itself: the timer thread
// no longer wakes for it. Expiries that fell due while the owner was busy are one signal at its
// next wait, and a wait on other semaphores alone hands the timer back to the timer thread.
TEST_F(Timer, TheOwnersWaitDeliversItsCyclingTimer)
{
  ASSERT_EQ(0, StartTask(38, [] {
              const SEMA s = SEMA_TIMER_NAV;
              TIMER_INFO* t = L_TIMER_Start(nullptr, 5, 5, s);
              ASSERT_NE(nullptr, t);
              ASSERT_EQ(0, L_SEMA_WaitTicks(s, 2000));
              const U32 wakes = L_TIMER_u32ThreadWakes();
              const U32 fired = t->timer_fired_count;
              for (int i = 0; i < 20; i++) ASSERT_EQ(0, L_SEMA_WaitTicks(s, 2000)) << i;
              EXPECT_EQ(fired + 20, t->timer_fired_count);
              EXPECT_LT(L_TIMER_u32ThreadWakes() - wakes, 10u) << "the timer thread woke for the owner's expiries";
              EXPECT_EQ(38, t->DeliveringTaskID);

              L_CLOCK_Sleep(30);  // busy for six periods
              EXPECT_EQ(0u, L_TIMER_GetRemaining(t));
              EXPECT_EQ(0, L_SEMA_WaitTicks(s, 0));
              EXPECT_EQ(fired + 21, t->timer_fired_count);
              EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(s)) << "the periods slept through gave more than one signal";

              EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_TIMER_TONE1, 20));  // waits elsewhere: given back
              EXPECT_EQ(0, t->DeliveringTaskID);
              const U32 back = t->timer_fired_count;
              EXPECT_TRUE(test_support::Eventually([&] { return t->timer_fired_count > back + 3; }, 3000));
              EXPECT_EQ(0, L_TIMER_Release(t));
              L_SEMA_SetPending(s);
            }));
  ASSERT_TRUE(WaitFinished(38));

  // Any other thread's waits leave its timers to the timer thread.
  TIMER_INFO* mine = L_TIMER_Start(nullptr, 5, 5, SEMA_TIMER_NAV);
  ASSERT_NE(nullptr, mine);
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_NAV, 2000));
  EXPECT_EQ(0, mine->DeliveringTaskID);
  EXPECT_EQ(0, L_TIMER_Release(mine));
  L_CLOCK_Sleep(10);
  L_SEMA_SetPending(SEMA_TIMER_NAV);
}

// A task ended inside the wait that delivered its cycling timer gives the timer back.
TEST_F(Timer, AnEndedDelivererGivesItsTimerBack)
{
  std::atomic<TIMER_INFO*> theirs{nullptr};
  std::atomic<int> taken{0};
  ASSERT_EQ(0, StartTask(37, [&] {
              theirs = L_TIMER_Start(nullptr, 5, 5, SEMA_TIMER_TONE2);
              for (;;) taken += L_SEMA_Wait(SEMA_TIMER_TONE2) == 0;
            }));
  ASSERT_TRUE(test_support::Eventually([&] { return taken.load() > 3; }, 3000));
  TIMER_INFO* t = theirs.load();
  EXPECT_EQ(37, t->DeliveringTaskID);
  EXPECT_EQ(0, L_TASK_Terminate(37));
  ASSERT_TRUE(test_support::Eventually([&] { return t->DeliveringTaskID == 0; }, 3000));
  const U32 fired = t->timer_fired_count;
  EXPECT_TRUE(test_support::Eventually([&] { return t->timer_fired_count > fired + 3; }, 3000));
  t->OwningTaskID = L_TASK_GetID(0);  // stopped and handed back for the other tests
  EXPECT_EQ(0, L_TIMER_Release(t));
  L_CLOCK_Sleep(10);
  L_SEMA_SetPending(SEMA_TIMER_TONE2);
}

// Timers expiring in the same moment, beside a fast cycling one, all expire: none of their
// notifications may be lost while another timer's is still on its way.
TEST_F(Timer, TimersExpiringTogetherAllExpire)
{
  TIMER_INFO* fast = L_TIMER_Start(nullptr, 1, 1, 0);
  ASSERT_NE(nullptr, fast);
  std::vector<TIMER_INFO*> shots;
  for (int i = 0; i < 40; i++) {
    TIMER_INFO* t = L_TIMER_Allocate();
    ASSERT_NE(nullptr, t);
    shots.push_back(t);
  }
  for (int round = 0; round < 5; round++) {
    for (TIMER_INFO* t : shots) ASSERT_EQ(t, L_TIMER_Start(t, 20, 0, 0));
    for (size_t i = 0; i < shots.size(); i++)
      EXPECT_TRUE(test_support::Eventually([&] { return shots[i]->u8TimerState == TIMER_IDLE; }, 3000))
          << "round " << round << " timer " << i;
  }
  for (TIMER_INFO* t : shots) EXPECT_EQ(0, L_TIMER_Release(t));
  EXPECT_EQ(0, L_TIMER_Release(fast));
}

// A slot given back while its cycling timer was expiring, then armed again as a one-shot: the
// old arming's last expiry must not end the new one.
TEST_F(Timer, AnExpiryOfAnEarlierArmingDoesNotEndANewOneShot)
{
  const SEMA s = SEMA_TIMER_NVRAM;
  int early = 0;
  for (int round = 0; round < 50; round++) {
    TIMER_INFO* fast = L_TIMER_Start(nullptr, 1, 1, SEMA_TIMER_TONE1);
    ASSERT_NE(nullptr, fast);
    L_CLOCK_Sleep(2);
    EXPECT_EQ(0, L_TIMER_Release(fast));
    TIMER_INFO* t = L_TIMER_Start(nullptr, 10000, 0, s);
    ASSERT_EQ(fast, t);  // the first free slot
    L_CLOCK_Sleep(2);
    if (L_SEMA_WaitTicks(s, 0) == 0 || t->u8TimerState != TIMER_RUNNING) early++;
    EXPECT_EQ(0, L_TIMER_Release(t));
  }
  EXPECT_EQ(0, early) << "rounds whose 10 s timer ended within 2 ms";
}

TEST_F(Timer, RestartRearmsFromNowAndClearsAnOldSignal)
{
  const SEMA s = SEMA_TIMER_NVRAM;
  TIMER_INFO* t = L_TIMER_Start(nullptr, 600000, 600000, s);
  ASSERT_NE(nullptr, t);
  U32 left = L_TIMER_GetRemaining(t);
  EXPECT_GT(left, 599000u);
  EXPECT_LE(left, 600000u);
  L_SEMA_Signal(s);
  ASSERT_EQ(t, L_TIMER_Start(t, 10000, 0, s));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(s, 0));
  EXPECT_EQ(TIMER_RUNNING, t->u8TimerState);
  left = L_TIMER_GetRemaining(t);
  EXPECT_GT(left, 9000u);
  EXPECT_LE(left, 10000u);
  EXPECT_EQ(0, L_TIMER_Release(t));  // disarms a running timer
  EXPECT_EQ(0u, L_TIMER_GetRemaining(t));
}

TEST_F(Timer, OnlyTheOwnerMayUseATimer)
{
  std::atomic<TIMER_INFO*> theirs{nullptr};
  ASSERT_EQ(0, StartTask(36, [&] { theirs = L_TIMER_Allocate(); }));
  ASSERT_TRUE(WaitFinished(36));
  TIMER_INFO* t = theirs.load();
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(36, t->OwningTaskID);
  EXPECT_EQ(nullptr, L_TIMER_Start(t, 10, 0, SEMA_TIMER_POS));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_Stop(t));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_Release(t));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_Stop(nullptr));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_Release(nullptr));
  EXPECT_EQ(0u, L_TIMER_GetRemaining(nullptr));
  EXPECT_EQ(-lsTIMER_ILLEGAL, L_TIMER_InitTimer(nullptr, 5));
  t->OwningTaskID = 0;  // hand the slot back for the other tests
}

TEST_F(Timer, FullTableGivesNone)
{
  std::vector<TIMER_INFO*> taken;
  while (TIMER_INFO* t = L_TIMER_Allocate()) taken.push_back(t);
  EXPECT_LE(taken.size(), (size_t)NUM_TIMERS);
  EXPECT_EQ(nullptr, L_TIMER_Start(nullptr, 10, 0, SEMA_TIMER_POS));
  for (TIMER_INFO* t : taken) EXPECT_EQ(0, L_TIMER_Release(t));
  TIMER_INFO* again = L_TIMER_Allocate();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(0, L_TIMER_Release(again));
}

// The timer thread takes the timers' lock at every expiry of a 1 ms timer: a child forked meanwhile
// (a death test) still allocates and releases a timer instead of waiting for a lock nobody frees.
TEST_F(Timer, AChildForkedWhileTimersExpireCanTakeATimer)
{
  TIMER_INFO* fast = L_TIMER_Allocate();
  ASSERT_NE(nullptr, fast);
  ASSERT_EQ(fast, L_TIMER_Start(fast, 1, 1, SEMA_TIMER_POS));
  for (int i = 0; i < 300; i++) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TIMER_INFO* t = L_TIMER_Allocate();
      _exit(t != nullptr && L_TIMER_Release(t) == 0 ? 0 : 1);
    }
    int status = -1;
    const bool ended = test_support::Eventually([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "fork " << i << ": the child hangs on the timers' lock";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "fork " << i;
  }
  EXPECT_EQ(0, L_TIMER_Stop(fast));
  EXPECT_EQ(0, L_TIMER_Release(fast));
}

TEST_F(Timer, TimerOutsideTheTable)
{
  static TIMER_INFO own;
  ASSERT_EQ(0, L_TIMER_InitTimer(&own, MAINTHREAD));
  ASSERT_EQ(&own, L_TIMER_Start(&own, 3, 0, SEMA_TIMER_SPEED));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_SPEED, 2000));
}

TEST_F(Timer, DumpHeader)
{
  testing::internal::CaptureStdout();
  L_TIMER_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find(" timer information (75 total)"));
}
