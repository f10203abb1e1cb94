#include "l_task.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "l_sema.h"
#include "l_utils.h"
#include "lsvc_fixture.h"
#include "test_wait.h"

using namespace lsvc_test;

namespace {

// A busy machine: the process held to one core beside two threads that spin there, so that a
// task thread is stopped for long stretches anywhere in its code, not only asleep in its waits.
// Threads started meanwhile inherit the core.
class CpuHog {
 public:
  CpuHog()
  {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; c++)
      if (CPU_ISSET(c, &saved_)) {
        CPU_SET(c, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
    for (int i = 0; i < 2; i++) spinners_.emplace_back([this] {
      while (!stop_) {
      }
    });
  }
  ~CpuHog()
  {
    stop_ = true;
    for (std::thread& t : spinners_) t.join();
    sched_setaffinity(0, sizeof saved_, &saved_);
  }
  CpuHog(const CpuHog&) = delete;
  CpuHog& operator=(const CpuHog&) = delete;

 private:
  cpu_set_t saved_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

bool ThreadGone(int tid)
{
  struct stat st;
  return stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &st) != 0;
}

}  // namespace

class Task : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitServiceLayer(); }
  void TearDown() override { L_OPTIONS_vReset(); }
};

TEST_F(Task, BadNumbersGiveTaskInvalid)
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  struct Case {
    const char* what;
    S32 got;
  } cases[] = {
      {"Start -1", L_TASK_Start(-1)},
      {"Start 0", L_TASK_Start(0)},
      {"Start 74", L_TASK_Start(MAINTHREAD)},
      {"Start 75", L_TASK_Start(75)},
      {"GetPriority 75", L_TASK_GetPriority(75)},
      {"SetPriority -1", L_TASK_SetPriority(-1, 50)},
      {"Terminate 75", L_TASK_Terminate(75)},
      {"LockMutex -1", L_TASK_LockMutex(-1)},
      {"UnlockMutex 75", L_TASK_UnlockMutex(75)},
      {"SignalConditional 75", L_TASK_SignalConditional(75)},
      {"WaitConditional -1", L_TASK_WaitConditional(-1)},
      {"WaitConditionalTimed 75", L_TASK_WaitConditionalTimed(75, &now)},
  };
  for (const Case& c : cases) EXPECT_EQ(-lsTASK_INVALID, c.got) << c.what;
}

TEST_F(Task, IdentityOfTasksMainThreadAndHelpers)
{
  EXPECT_EQ(MAINTHREAD, L_TASK_GetID(0));
  std::atomic<TASK> inTask{0};
  ASSERT_EQ(0, StartTask(9, [&] { inTask = L_TASK_GetID(0); }));
  ASSERT_TRUE(WaitFinished(9));
  EXPECT_EQ(9, inTask.load());

  static std::atomic<TASK> inHelper{0};
  inHelper = 0;
  ASSERT_NE(0u, L_UTILS_threadCreateSimpleThread("helper", [](void*) -> void* {
              inHelper = L_TASK_GetID(0);
              return nullptr;
            }, nullptr));
  test_support::Eventually([&] { return inHelper.load() != 0; });
  EXPECT_EQ(MAINTHREAD, inHelper.load());
}

TEST_F(Task, DisabledTaskIsNotStarted)
{
  task_disabled[10 - 1] = TRUE;
  std::atomic<bool> ran{false};
  EXPECT_EQ(0, StartTask(10, [&] { ran = true; }));
  L_CLOCK_Sleep(20);
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(0, g_finished[10].load());
}

TEST_F(Task, SecondStartOfARunningTaskIsRefused)
{
  std::atomic<bool> release{false};
  ASSERT_EQ(0, StartTask(11, [&] {
              while (!release) L_CLOCK_Sleep(1);
            }));
  EXPECT_EQ(-lsTASK_START, L_TASK_Start(11));
  release = true;
  ASSERT_TRUE(WaitFinished(11));
}

TEST_F(Task, TaskEndingItselfNeverReturnsAndCanBeStartedAgain)
{
  std::atomic<int> after{0};
  ASSERT_EQ(0, StartTask(12, [&] {
              L_TASK_Terminate(0);
              after++;
            }));
  // The row is free again once the thread has gone: a new start succeeds.
  ERC restart = -1;
  for (int i = 0; i < 2000 && restart != 0; i++) {
    L_CLOCK_Sleep(1);
    restart = StartTask(12, [] {});
  }
  EXPECT_EQ(0, restart);
  ASSERT_TRUE(WaitFinished(12));
  EXPECT_EQ(0, after.load());
}

TEST_F(Task, AnotherTaskIsEndedByTerminate)
{
  std::atomic<int> beats{0};
  ASSERT_EQ(0, StartTask(13, [&] {
              for (;;) {
                beats++;
                L_CLOCK_Sleep(1);
              }
            }));
  while (beats.load() < 3) L_CLOCK_Sleep(1);
  EXPECT_EQ(0, L_TASK_Terminate(13));
  bool stopped = false;  // the count stands still once the thread has gone
  for (int i = 0; i < 100 && !stopped; i++) {
    int seen = beats.load();
    L_CLOCK_Sleep(20);
    stopped = beats.load() == seen;
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(0, L_TASK_Terminate(13));  // no thread any more: nothing to do
}

TEST_F(Task, PrioritiesOnLinuxAllReportOneHundred)
{
  for (TASK t : {1, 15, 66, 73}) EXPECT_EQ(100, L_TASK_GetPriority(t)) << t;
  EXPECT_EQ(0, L_TASK_SetPriority(20, 50));  // no thread
  std::atomic<bool> release{false};
  ASSERT_EQ(0, StartTask(14, [&] {
              while (!release) L_CLOCK_Sleep(1);
            }));
  EXPECT_EQ(0, L_TASK_SetPriority(14, 50));
  EXPECT_EQ(100, L_TASK_GetPriority(14));
  release = true;
  ASSERT_TRUE(WaitFinished(14));
}

TEST_F(Task, TimedConditionalWaitEndsAtDeadline)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, 5);
  ASSERT_EQ(0, L_TASK_LockMutex(0));
  ERC rc = 0;
  while (rc == 0) rc = L_TASK_WaitConditionalTimed(0, &deadline);
  EXPECT_EQ(0, L_TASK_UnlockMutex(0));
  EXPECT_EQ(-lsTIMEOUT, rc);
}

TEST_F(Task, DumpListsEveryRow)
{
  testing::internal::CaptureStdout();
  L_TASK_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("run time "));
  EXPECT_NE(std::string::npos, out.find(" task information (74 total)"));
  EXPECT_NE(std::string::npos, out.find("  05 VIEWTASK: active 0 time ("));
  EXPECT_NE(std::string::npos, out.find("  74 MAINTHREAD: active 1 time (")) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
  EXPECT_NE(std::string::npos, out.find("%) "));
}

// A task ended while it sleeps in a semaphore wait: the row must stay usable for a restart.
TEST_F(Task, RestartAfterBeingEndedInsideAWait)
{
  ASSERT_EQ(0, StartTask(15, [] { L_SEMA_Wait(SEMA_USER_TEST); }));
  while (L_SEMA_GetWaitingTaskID(SEMA_USER_TEST) != 15) L_CLOCK_Sleep(1);
  EXPECT_EQ(0, L_TASK_Terminate(15));
  L_CLOCK_Sleep(20);
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(SEMA_USER_TEST));  // its mark is gone
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_USER_TEST, 0));
  std::atomic<ERC> rc{1};
  ERC started = -1;
  for (int i = 0; i < 200 && started != 0; i++) {
    started = StartTask(15, [&] { rc = L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 10); });
    if (started != 0) L_CLOCK_Sleep(1);
  }
  ASSERT_EQ(0, started);
  ASSERT_TRUE(WaitFinished(15));
  EXPECT_EQ(-lsTIMEOUT, rc.load());
}

// Ended inside a wait on several semaphores and started again, the task waits on the same list:
// the marks its first thread left on them (only the one looked at meanwhile is dropped) are not
// taken for another waiter.
TEST_F(Task, RestartedTaskWaitsAgainOnTheListItWasEndedIn)
{
  static const SEMA list[] = {SEMA_USER_TEST, SEMA_TEST_PARAMS, 0};
  ASSERT_EQ(0, StartTask(18, [] { L_SEMA_WaitMultiple(list); }));
  ASSERT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_USER_TEST) == 18; }));
  EXPECT_EQ(0, L_TASK_Terminate(18));
  ASSERT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_USER_TEST) != 18; }));
  std::atomic<SEMA> fired{0};
  ERC started = -1;
  for (int i = 0; i < 200 && started != 0; i++) {
    started = StartTask(18, [&] { fired = L_SEMA_WaitMultiple(list); });
    if (started != 0) L_CLOCK_Sleep(1);
  }
  ASSERT_EQ(0, started);
  ASSERT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_USER_TEST) == 18; }));
  EXPECT_EQ(0, L_SEMA_Signal(SEMA_TEST_PARAMS));
  ASSERT_TRUE(WaitFinished(18));
  EXPECT_EQ(SEMA_TEST_PARAMS, fired.load());
}

// A task ended while it holds a service mutex or waits for mail leaves both usable.
TEST_F(Task, EndedHolderLeavesMutexAndMailboxUsable)
{
  std::atomic<bool> holding{false};
  ASSERT_EQ(0, StartTask(16, [&] {
              L_MUTEX_LockWait(RES_NAV_DATA);
              L_MUTEX_LockWait(RES_NAV_DATA);
              holding = true;
              L_MBOX_ReceiveWait(M_NAV);
            }));
  while (!holding) L_CLOCK_Sleep(1);
  L_CLOCK_Sleep(5);
  EXPECT_EQ(0, L_TASK_Terminate(16));
  L_CLOCK_Sleep(20);
  EXPECT_EQ(0, L_MUTEX_LockTime(RES_NAV_DATA, 2000));  // a first lock: the dead nesting is gone
  EXPECT_EQ(0, L_MUTEX_Unlock(RES_NAV_DATA));
  GENERIC_MESSAGE m = {};
  EXPECT_EQ(0, L_MBOX_Send(M_NAV, &m.msghdr, NORMAL_PRIORITY, 0));
  EXPECT_EQ(&m.msghdr, L_MBOX_ReceiveWaitTicks(M_NAV, 2000));
}

// A task that starts another at once, while its own starter is still waking, must not take
// that starter's wake-up: every start returns (the unit's start-up task does exactly this).
TEST_F(Task, NestedStartsAllReturn)
{
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> started{0};
    ASSERT_EQ(StartTask(40, [&] {
      EXPECT_EQ(StartTask(41, [&] { started++; }), 0);
      EXPECT_EQ(StartTask(42, [&] { started++; }), 0);
      started++;
    }), 0);
    ASSERT_TRUE(WaitFinished(40, round + 1));
    ASSERT_TRUE(WaitFinished(41, round + 1));
    ASSERT_TRUE(WaitFinished(42, round + 1));
    EXPECT_EQ(started.load(), 3);
    for (int i = 0; i < 2000 && (L_TASK_bIsRunning(40) || L_TASK_bIsRunning(41) || L_TASK_bIsRunning(42)); i++)
      L_CLOCK_Sleep(1);
  }
}


// Another task's end reaches a task anywhere in its loop of waits, on a busy core: each time its
// thread goes and the process lives on. Ending it where it stood stopped the process
// ("terminate called without an active exception") when that was an instruction of a wait's own
// code, which has objects to destroy, rather than its sleep.
TEST_F(Task, EndedAnywhereInItsWaitsOnABusyCore)
{
  CpuHog hog;
  static std::atomic<int> waits{0}, tid{0};
  for (int round = 0; round < 200; ++round) {
    waits = 0;
    tid = 0;
    ASSERT_EQ(0, StartTask(17, [] {
      tid = (int)syscall(SYS_gettid);
      for (;;) {
        L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 0);
        waits++;
      }
    }));
    while (waits.load() < 1 + round % 5) sched_yield();
    ASSERT_EQ(0, L_TASK_Terminate(17));
    ASSERT_TRUE(test_support::Eventually([] { return ThreadGone(tid.load()); })) << "round " << round;
  }
}
