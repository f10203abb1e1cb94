/*
 * Takes and releases numbered mutexes from the test's thread while helper tasks or plain threads
 * compete for them. A first hold and a last release return 0, inner levels return lsMUTEX_NESTED,
 * and a mutex held by someone else gives lsMUTEX_BUSY. Where the order between threads matters, an
 * atomic stage or the count of waiting tasks shows that the other side has got there. The mutexes
 * are shared by the whole process, so each case leaves those it used released.
 */
#include "l_mutex.h"

#include <string>
#include <thread>

#include "lsvc_fixture.h"

using namespace lsvc_test;

class Mutex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitServiceLayer(); }
};

TEST_F(Mutex, BadNumbersGiveMutexInvalid)
{
  // The dump counts 119 mutexes, so 120 is the first number past the end. L_MUTEX_LockWait must
  // refuse it before waiting, as it has no time limit.
  const S32 got[] = {L_MUTEX_Lock(0),        L_MUTEX_LockWait(120),  L_MUTEX_LockTime(-1, 10),
                     L_MUTEX_Unlock(0),      L_MUTEX_Unlock(120),    L_MUTEX_GetOwnerTaskID(120),
                     L_MUTEX_GetOwnerTaskID(0)};
  for (S32 rc : got) EXPECT_EQ(-lsMUTEX_INVALID, rc);
}

TEST_F(Mutex, NestingIsCountedAndReported)
{
  EXPECT_EQ(0, L_MUTEX_Lock(RES_MENU));
  // lsMUTEX_NESTED is no failure: the lock was taken one level deeper and needs an unlock of its
  // own. Three locks here are undone by three unlocks, and the last returns 0.
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_LockWait(RES_MENU));
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_LockTime(RES_MENU, 5));
  EXPECT_EQ(MAINTHREAD, L_MUTEX_GetOwnerTaskID(RES_MENU));
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_Unlock(RES_MENU));
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_Unlock(RES_MENU));
  EXPECT_EQ(0, L_MUTEX_Unlock(RES_MENU));
  // Owner 0 means that nobody holds it.
  EXPECT_EQ(0, L_MUTEX_GetOwnerTaskID(RES_MENU));
  EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_Unlock(RES_MENU));  // not held at all
}

TEST_F(Mutex, AnotherTaskHoldingItMakesUsBusyUntilReleased)
{
  std::atomic<int> stage{0};
  ASSERT_EQ(0, StartTask(20, [&] {
              L_MUTEX_LockWait(RES_DATABASE);
              stage = 1;
              while (stage.load() != 2) L_CLOCK_Sleep(1);
              L_MUTEX_Unlock(RES_DATABASE);
            }));
  while (stage.load() != 1) L_CLOCK_Sleep(1);
  EXPECT_EQ(20, L_MUTEX_GetOwnerTaskID(RES_DATABASE));
  EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_Lock(RES_DATABASE));
  // Running out of time is reported as busy, with no time-out code of its own.
  EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_LockTime(RES_DATABASE, 20));
  EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_Unlock(RES_DATABASE));
  // The refused unlock must leave the other task's hold as it was.
  EXPECT_EQ(20, L_MUTEX_GetOwnerTaskID(RES_DATABASE));
  // Lets the holder go before the unlimited wait below, which could not end otherwise.
  stage = 2;
  EXPECT_EQ(0, L_MUTEX_LockWait(RES_DATABASE));
  EXPECT_EQ(MAINTHREAD, L_MUTEX_GetOwnerTaskID(RES_DATABASE));
  EXPECT_EQ(0, L_MUTEX_Unlock(RES_DATABASE));
  ASSERT_TRUE(WaitFinished(20));
}

// Threads that are no task all read as MAINTHREAD: one of them holding a mutex is still another's
// wait, not its nesting (the settings store is locked so by helpers' and tests' own threads).
TEST_F(Mutex, TwoThreadsThatAreNoTaskDoNotShareAHold)
{
  std::atomic<int> stage{0};
  std::thread holder([&] {
    L_MUTEX_LockWait(RES_DATABASE);
    stage = 1;
    while (stage.load() != 2) L_CLOCK_Sleep(1);
    L_MUTEX_Unlock(RES_DATABASE);
  });
  while (stage.load() != 1) L_CLOCK_Sleep(1);
  std::thread other([&] {
    // The owner's number is the same for both threads, so it cannot tell whose hold it is; the
    // refusals below show that the lock can.
    EXPECT_EQ(MAINTHREAD, L_MUTEX_GetOwnerTaskID(RES_DATABASE));
    EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_Lock(RES_DATABASE));
    EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_LockTime(RES_DATABASE, 20));
    EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_Unlock(RES_DATABASE));
    stage = 2;
    EXPECT_EQ(0, L_MUTEX_LockWait(RES_DATABASE));
    EXPECT_EQ(0, L_MUTEX_Unlock(RES_DATABASE));
  });
  other.join();
  holder.join();
  EXPECT_EQ(0, L_MUTEX_GetOwnerTaskID(RES_DATABASE));
}

TEST_F(Mutex, TimedLockGetsAMutexReleasedInTime)
{
  std::atomic<int> stage{0};
  ASSERT_EQ(0, StartTask(21, [&] {
              L_MUTEX_LockWait(RES_FS_FOP);
              stage = 1;
              // Held for 10 ticks against a limit of 5000, so the timed lock ends by the release
              // and not by its limit.
              L_CLOCK_Sleep(10);
              L_MUTEX_Unlock(RES_FS_FOP);
            }));
  while (stage.load() != 1) L_CLOCK_Sleep(1);
  EXPECT_EQ(0, L_MUTEX_LockTime(RES_FS_FOP, 5000));
  EXPECT_EQ(0, L_MUTEX_Unlock(RES_FS_FOP));
  ASSERT_TRUE(WaitFinished(21));
}

// A holder that locks again at once after L_MUTEX_UnlockToWaiter still lets the task that waited
// have the mutex first (a plain unlock lets the holder take it straight back).
TEST_F(Mutex, UnlockToWaiterLetsTheWaitingTaskHaveItFirst)
{
  std::atomic<bool> had{false};
  ASSERT_EQ(0, L_MUTEX_LockWait(RES_TRACE));
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_LockWait(RES_TRACE));
  ASSERT_EQ(0, StartTask(22, [&] {
              L_MUTEX_LockWait(RES_TRACE);
              // Set while the mutex is held, so whoever locks it after this task finds it true.
              had = true;
              L_MUTEX_Unlock(RES_TRACE);
            }));
  // Without this the task might not be waiting yet; the unlock would then return at once and the
  // lock below could come first.
  ASSERT_TRUE(test_support::Eventually([] { return L_MUTEX_u32Waiting(RES_TRACE) == 1; }));
  // Gives up the inner of two levels, so the mutex cannot pass to the waiter yet.
  EXPECT_EQ(-lsMUTEX_NESTED, L_MUTEX_UnlockToWaiter(RES_TRACE));  // still held: nobody else has it
  EXPECT_EQ(MAINTHREAD, L_MUTEX_GetOwnerTaskID(RES_TRACE));
  EXPECT_EQ(0, L_MUTEX_UnlockToWaiter(RES_TRACE));
  // Must wait until the task has had its turn, which is what makes the flag below certain.
  EXPECT_EQ(0, L_MUTEX_LockWait(RES_TRACE));
  EXPECT_TRUE(had);
  EXPECT_EQ(0u, L_MUTEX_u32Waiting(RES_TRACE));
  EXPECT_EQ(0, L_MUTEX_UnlockToWaiter(RES_TRACE));  // nobody waits: returns at once
  ASSERT_TRUE(WaitFinished(22));
  EXPECT_EQ(-lsMUTEX_BUSY, L_MUTEX_UnlockToWaiter(RES_TRACE));
  // A bad number counts as nobody waiting.
  EXPECT_EQ(0u, L_MUTEX_u32Waiting(0));
}

// A task ended while it waits for a mutex is no longer counted as waiting for it.
TEST_F(Mutex, ATaskEndedInItsWaitIsNoLongerCounted)
{
  // Held throughout, so task 23 can never get the mutex and is ended inside its wait.
  ASSERT_EQ(0, L_MUTEX_LockWait(RES_PRINT));
  ASSERT_EQ(0, StartTask(23, [] { L_MUTEX_LockWait(RES_PRINT); }));
  ASSERT_TRUE(test_support::Eventually([] { return L_MUTEX_u32Waiting(RES_PRINT) == 1; }));
  EXPECT_EQ(0, L_TASK_Terminate(23));
  EXPECT_TRUE(test_support::Eventually([] { return L_MUTEX_u32Waiting(RES_PRINT) == 0; }));
  // Ending the waiter must not disturb the hold, which is still released normally.
  EXPECT_EQ(0, L_MUTEX_Unlock(RES_PRINT));
}

TEST_F(Mutex, DumpShowsOwnerAndNesting)
{
  L_MUTEX_Lock(RES_VIEW_LIST);
  L_MUTEX_Lock(RES_VIEW_LIST);
  testing::internal::CaptureStdout();
  L_MUTEX_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  // Released after the dump was captured, so the text shows both levels.
  L_MUTEX_Unlock(RES_VIEW_LIST);
  L_MUTEX_Unlock(RES_VIEW_LIST);
  EXPECT_NE(std::string::npos, out.find(" mutex information (119 total)\r\n"));
  EXPECT_NE(std::string::npos, out.find("  16 RES_VIEW_LIST: task #74 (MAINTHREAD) nest 2 mutex.lock "));
  // A free mutex is listed with task 0, an empty name and nest 0.
  EXPECT_NE(std::string::npos, out.find("  119 RES_NMEA2000_STACK: task #0 () nest 0 mutex.lock 0\r\n"));
}
