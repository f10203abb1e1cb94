#include "l_sema.h"

#include <thread>

#include "lsvc_fixture.h"

using namespace lsvc_test;

// Runs before the fixture below makes the task table (and alone under ctest): waits work
// before TASK_Init.
TEST(SemaBeforeTaskInit, WaitsWork)
{
  EXPECT_EQ(-lsSEMA_INVALID, L_SEMA_Signal(7));  // no semaphore table yet
  SEMA_Init();
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(7, 1));
  std::thread t([] {
    L_CLOCK_Sleep(5);
    L_SEMA_Signal(7);
  });
  EXPECT_EQ(0, L_SEMA_WaitTicks(7, 5000));
  t.join();
}

class Sema : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitServiceLayer(); }
};

// Polls until the semaphore reports a waiting task (bounded).
static TASK WaitForWaiter(SEMA s)
{
  for (int i = 0; i < 2000; i++) {
    TASK t = L_SEMA_GetWaitingTaskID(s);
    if (t > 0) return t;
    L_CLOCK_Sleep(1);
  }
  return 0;
}

TEST_F(Sema, BadNumbersGiveInvalid)
{
  const SEMA empty[] = {0};
  const SEMA outOfRange[] = {340, -1, 0};
  struct Case {
    const char* what;
    ERC got;
  } cases[] = {
      {"Signal 0", L_SEMA_Signal(0)},
      {"Signal 340", L_SEMA_Signal(340)},
      {"Wait -1", L_SEMA_Wait(-1)},
      {"WaitTicks 340", L_SEMA_WaitTicks(340, 10)},
      {"WaitSeconds 0", L_SEMA_WaitSeconds(0, 1)},
      {"SetPending 340", L_SEMA_SetPending(340)},
      {"GetWaitingTaskID 0", L_SEMA_GetWaitingTaskID(0)},
      {"SignalMultiple null", L_SEMA_SignalMultiple(nullptr)},
      {"SignalMultiple empty", L_SEMA_SignalMultiple(empty)},
      {"SignalMultiple out of range", L_SEMA_SignalMultiple(outOfRange)},
      {"WaitMultiple null", L_SEMA_WaitMultiple(nullptr)},
      {"WaitMultiple empty", L_SEMA_WaitMultiple(empty)},
      {"WaitMultiple out of range", L_SEMA_WaitMultiple(outOfRange)},
      {"SetPendingMultiple null", L_SEMA_SetPendingMultiple(nullptr)},
  };
  for (const Case& c : cases) EXPECT_EQ(-lsSEMA_INVALID, c.got) << c.what;
}

TEST_F(Sema, StatesAndOverrun)
{
  const SEMA s = 3;
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(s));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(s, 0));
  EXPECT_EQ(0, L_SEMA_Signal(s));
  EXPECT_EQ(-lsSEMA_OVERRUN, L_SEMA_Signal(s));
  EXPECT_EQ(-lsSEMA_DONE, L_SEMA_GetWaitingTaskID(s));
  EXPECT_EQ(0, L_SEMA_WaitTicks(s, 0));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(s, 0));  // the second signal was dropped

  EXPECT_EQ(0, L_SEMA_Signal(s));
  EXPECT_EQ(0, L_SEMA_SetPending(s));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(s, 0));
}

TEST_F(Sema, WaitMultipleServesOldestSignalFirst)
{
  const SEMA list[] = {10, 11, 12, 0};
  L_SEMA_Signal(12);
  L_SEMA_Signal(10);
  EXPECT_EQ(12, L_SEMA_WaitMultiple(list));
  EXPECT_EQ(10, L_SEMA_WaitMultiple(list));
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(11));

  const SEMA many[] = {13, 14, 15, 0};
  EXPECT_EQ(0, L_SEMA_SignalMultiple(many));
  EXPECT_EQ(-lsSEMA_OVERRUN, L_SEMA_Signal(14));  // SignalMultiple skips these silently
  EXPECT_EQ(0, L_SEMA_SignalMultiple(many));
  EXPECT_EQ(0, L_SEMA_SetPendingMultiple(many));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(14, 0));
}

TEST_F(Sema, RepeatedAndOutOfRangeEntriesInAList)
{
  const SEMA list[] = {5, 999, 5, 0};
  L_SEMA_Signal(5);
  EXPECT_EQ(5, L_SEMA_WaitMultiple(list));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(5, 0));
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(5));  // waiting marks were all cleared
}

TEST_F(Sema, TaskWakesOnSignalAndSecondWaiterConflicts)
{
  const SEMA s = 20;
  std::atomic<SEMA> got{0};
  ASSERT_EQ(0, StartTask(40, [&] {
              const SEMA list[] = {21, s, 0};
              got = L_SEMA_WaitMultiple(list);
            }));
  ASSERT_EQ(40, WaitForWaiter(s));
  EXPECT_EQ(40, L_SEMA_GetWaitingTaskID(21));
  EXPECT_EQ(-lsSEMA_WAIT_CONFLICT, L_SEMA_WaitTicks(s, 0));
  EXPECT_EQ(0, L_SEMA_SetPending(s));  // a waiter keeps its semaphore's state
  EXPECT_EQ(40, L_SEMA_GetWaitingTaskID(s));
  EXPECT_EQ(0, L_SEMA_Signal(s));
  ASSERT_TRUE(WaitFinished(40));
  EXPECT_EQ(s, got.load());
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(21));
}

TEST_F(Sema, HelperThreadsSharingTask74EachGetTheirOwnWakeUp)
{
  std::atomic<ERC> first{1}, second{1};
  std::thread a([&] { first = L_SEMA_WaitTicks(40, 5000); });
  ASSERT_EQ(MAINTHREAD, WaitForWaiter(40));
  std::thread b([&] { second = L_SEMA_WaitTicks(41, 1000); });
  ASSERT_EQ(MAINTHREAD, WaitForWaiter(41));
  L_SEMA_Signal(41);  // must reach b although a sleeps on the same condition
  b.join();
  L_SEMA_Signal(40);
  a.join();
  EXPECT_EQ(0, first.load());
  EXPECT_EQ(0, second.load());
}

// Two tasks waiting on the same pair listed in opposite orders, while the pair is signalled:
// every wait either takes a signal or meets the other waiter, and none hangs. Each round needs
// the signaller to be scheduled, which on two loaded cores under the sanitizers can take
// milliseconds, hence the long deadline: only a deadlock waits it out.
TEST_F(Sema, OverlappingListsInOppositeOrderDoNotDeadlock)
{
  const int rounds = 2000;
  std::atomic<bool> stop{false};
  auto waiter = [&](SEMA x, SEMA y) {
    return [&, x, y] {
      const SEMA list[] = {x, y, 0};
      for (int i = 0; i < rounds; i++) {
        SEMA r = L_SEMA_WaitMultiple(list);
        if (r != x && r != y && r != -lsSEMA_WAIT_CONFLICT) ADD_FAILURE() << "result " << r;
      }
    };
  };
  ASSERT_EQ(0, StartTask(41, waiter(30, 31)));
  ASSERT_EQ(0, StartTask(42, waiter(31, 30)));
  std::thread signaller([&] {
    while (!stop) {
      L_SEMA_Signal(30);
      L_SEMA_Signal(31);
      std::this_thread::yield();
    }
  });
  bool done = test_support::Eventually([] { return g_finished[41].load() >= 1 && g_finished[42].load() >= 1; },
                                        120000);
  stop = true;
  signaller.join();
  EXPECT_TRUE(done);
}
