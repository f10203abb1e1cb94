// Orderly shutdown: who is told, the 500 ms allowance, the storage task last and waited for,
// and the exit status of a reset and of a power-off.
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "h_memory.h"
#include "nvr_fixture.h"
#include "t_nvram.h"
#include "u_shutdown.h"
#include "test_wait.h"
#include "temp_dir.h"

using namespace nvr_test;

namespace {

// A table task standing in for a real one: takes its mail and acknowledges each record
// after `delayMs`, counting the shutdown mails and remembering the records it got.
// Its thread runs for the rest of the program, so it is made once and never destroyed.
struct FakeTask {
  FakeTask(TASK t, MBOX m, U32 ms) : task(t), mbox(m), delayMs(ms) {}
  TASK task;
  MBOX mbox;
  U32 delayMs;
  std::atomic<int> shutdowns{0};
  std::atomic<int> acked{0};
  std::set<void*> records;

  void Start()
  {
    ASSERT_EQ(0, lsvc_test::StartTask(task, [this] {
      for (;;) {
        RTXCMSG* m = L_MBOX_ReceiveWait(mbox);
        if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_SHUTDOWN) {
          records.insert(m);
          shutdowns++;
        }
        if (delayMs) L_CLOCK_Sleep(delayMs);
        acked++;
        H_MEMORY_vDumpMail(m);
      }
    }));
  }
};

void Publish(FOURCHARID key, MBOX mbox)
{
  H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, NULL, DB_NEVER_STALE);
}

class Shutdown : public Store {};

// A setting and the keyboard's own key only: nobody is told, so nothing is waited for (a record
// sent would still lie in its mailbox, as no task takes it).
TEST_F(Shutdown, NothingToTellReturnsAtOnce)
{
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), M_CBUG, P_NORMAL);  // a value that is a mailbox's number
  Publish(FCC("TKBD"), M_KEYB);
  U_SHUTDOWN_vShutdown(NULL);
  EXPECT_EQ(NULL, L_MBOX_Receive(M_CBUG));
  EXPECT_EQ(NULL, L_MBOX_Receive(M_KEYB));
}

TEST_F(Shutdown, KeyboardAndKeptTasksAreNotTold)
{
  FakeTask& menu = *new FakeTask(MENUTASK, M_MENU, 0);
  FakeTask& alarm = *new FakeTask(ALARMTASK, M_ALARM, 0);
  menu.Start();
  alarm.Start();
  Publish(FCC("TMNU"), M_MENU);
  Publish(FCC("TALR"), M_ALARM);
  Publish(FCC("TVUE"), M_VIEW);  // kept
  Publish(FCC("TKBD"), M_KEYB);  // the usual caller
  const FOURCHARID keep[] = {FCC("TVUE"), 0};
  U_SHUTDOWN_vShutdown(keep);
  EXPECT_EQ(1, menu.shutdowns.load());
  EXPECT_EQ(1, alarm.shutdowns.load());
  EXPECT_EQ(NULL, L_MBOX_Receive(M_VIEW));
  EXPECT_EQ(NULL, L_MBOX_Receive(M_KEYB));
}

// A task that misses its 500 ms acknowledges later, while the storage task is saving: that
// late acknowledgement must not end the wait for the storage task.
TEST_F(Shutdown, LateAcknowledgementDoesNotEndTheFinalWait)
{
  FakeTask& slow = *new FakeTask(NAVTASK, M_NAV, 600);
  FakeTask& storage = *new FakeTask(CHARTINFOTASK, M_CHART_INFO, 250);
  slow.Start();
  storage.Start();
  Publish(FCC("TNAV"), M_NAV);
  Publish(FCC("TNVR"), M_CHART_INFO);
  U_SHUTDOWN_vShutdown(NULL);
  EXPECT_EQ(1, storage.acked.load());  // returned only after the storage task's own answer
  EXPECT_EQ(1, slow.shutdowns.load());
  // the record the slow task still held was not sent on to the storage task
  EXPECT_EQ(0u, storage.records.count(*slow.records.begin()));
}

TEST_F(Shutdown, SettingChangedJustBeforeShutdownIsInTheFiles)
{
  L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);  // as Main binds it
  ASSERT_EQ(0, lsvc_test::StartTask(NVRTASK, T_NVRAM_vMain));
  ASSERT_TRUE(test_support::Eventually([] { return H_DATABASE_bFetch(FCC("TNVR"), NULL, NULL, NULL) != FALSE; }));
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SXYZ"), 42, P_NORMAL);
  U_SHUTDOWN_vShutdown(NULL);
  Restart();
  EXPECT_EQ(42, Stored(FCC("SXYZ")));
}

// Both end with status 10; the power record of the host root tells a power-off from a reset.
TEST(Reset, EndsTheProcessWithStatusTenAndRecordsAResetOrAPowerOff)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death-test child runs this body again: it takes the parent's root from the environment.
  const char* given = getenv("ORNAX_TEST_POWER_ROOT");
  const std::string root = given ? given : test_support::MakeTempDir("ornax-power");
  setenv("ORNAX_TEST_POWER_ROOT", root.c_str(), 1);
  const std::string record = root + "/dev/power";
  auto text = [&] {
    std::ifstream f(record);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  };
  EXPECT_EXIT(
      {
        HP_SetRootWithTree(root.c_str());
        U_RESET_vReset(TRUE, TRUE);
      },
      ::testing::ExitedWithCode(10), "");
  EXPECT_EQ(text(), "reset\n");
  EXPECT_EXIT(
      {
        HP_SetRootWithTree(root.c_str());
        H_SHUTDOWN_vShutdown();
      },
      ::testing::ExitedWithCode(10), "");
  EXPECT_EQ(text(), "off\n");
}

}  // namespace
