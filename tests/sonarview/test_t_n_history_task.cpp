// The sonar history task as a task: the start-up handshake with the processing task, settings
// changes through its mailbox, its timers, the real-time column relay and the shutdown.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_startup.h"
#include "test_wait.h"
#include "temp_dir.h"

using sonarview_test::NoSleep;
using sonarview_test::Publish;

namespace {
using test_support::Eventually;

void SendBare(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = cmd;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, &m->msghdr, NORMAL_PRIORITY, 0), 0);
}

void SendNewData(FOURCHARID key, U32 v)
{
  MESSAGE_NEW_DATA* m = (MESSAGE_NEW_DATA*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Header.Cmd = CMD_ID_NEW_DATA;
  m->FourCharId = key;
  m->dbValue.u32Val = v;
  m->bValid = TRUE;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, &m->Header.msghdr, NORMAL_PRIORITY, 0), 0);
}

// Standard output of the whole process into a file while the body runs.
std::string CaptureStdout(const std::function<void()>& body)
{
  std::string path = test_support::TempBase() + "/history_task_XXXXXX";
  const int fd = mkstemp(path.data());
  fflush(stdout);
  const int saved = dup(1);
  dup2(fd, 1);
  body();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  unlink(path.c_str());
  return ss.str();
}

int Count(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

void DrainSema(SEMA s)
{
  while (L_SEMA_WaitTicks(s, 0) == 0) {
  }
}

bool g_started = false;

void StartTheTask()
{
  g_started = true;
  lsvc_test::StartTask(HISTORYTASK, T_N_HISTORY_vMain);
}

bool Running() { return H_DATABASE_bFetchU32(FCC("ICCV"), nullptr, nullptr, nullptr) != FALSE; }

// The task runs once per program; each case starts it unless an earlier one did.
class HistoryTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    sonarview_test::InitOnce();
    L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
    T_N_HISTORY_vSetSleepForTest(NoSleep);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    Publish("TVUE", M_VIEW);
    Publish("TPNG", M_PING);
  }
  void SetUp() override
  {
    if (g_started) return;
    Publish("TSNR", M_PROCESS);
    StartTheTask();
    ASSERT_TRUE(Eventually(Running));
  }
};

class HistoryTaskStart : public HistoryTask {
 protected:
  void SetUp() override {}
};

// The windows exist before the processing task may start; the task then waits, saying so
// once, for the processing task's mailbox.
TEST_F(HistoryTaskStart, SignalsTheProcessingTaskThenWaitsForItsMailbox)
{
  if (g_started) GTEST_SKIP() << "the task already runs";
  std::string log = CaptureStdout([] {
    StartTheTask();
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TNHIST_WAIT, 5000), 0);
    U32 mbox = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("TSMG"), &mbox, nullptr, nullptr));
    EXPECT_EQ(mbox, (U32)M_HISTORY);
    L_CLOCK_Sleep(60);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("ICCV"), nullptr, nullptr, nullptr));
    Publish("TSNR", M_PROCESS);
    EXPECT_TRUE(Eventually(Running));
  });
  EXPECT_EQ(Count(log, "waiting for the TSNR mailbox"), 1) << log;
  EXPECT_EQ(Count(log, "waiting for the TVUE mailbox"), 0);
  EXPECT_NE(SonarViewInfo.Window[0].ScreenHistory.pBmp, nullptr);
}

TEST_F(HistoryTask, AppliesSettingsChangesFromItsMailbox)
{
  H_DATABASE_bUpdateValueU32(FCC("SSWV"), SIDE_BEAM_LEFT, P_HIGHEST);
  EXPECT_TRUE(Eventually([] { return db_u32SideBeamView == SIDE_BEAM_LEFT; }));
  H_DATABASE_bUpdateValueU32(FCC("SSWV"), 7, P_HIGHEST);
  EXPECT_TRUE(Eventually([] { return db_u32SideBeamView == SIDE_BEAM_BOTH; }));
}

// The CHIRP limit pairs are kept in order again once a transducer change is applied.
TEST_F(HistoryTask, TheSwitchOverEndsTheTransducerChange)
{
  db_SonarEnabled = 1;
  SendNewData(FCC("SSZB"), 20);  // wakes the task, which then waits on its timers too
  ASSERT_TRUE(Eventually([] { return T_N_HISTORY_tTask.s32ZoomBias == 20; }));
  T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  L_SEMA_Signal(SEMA_TIMER_TRANSELECTION);
  EXPECT_TRUE(Eventually([] { return T_N_HISTORY_tTask.bTransducerChanged == FALSE; }));
}

// The real-time column signal waits while no strip needs it and is relayed once one does.
TEST_F(HistoryTask, RealTimeColumnsAreRelayedOnlyWhileAViewNeedsThem)
{
  db_SonarEnabled = 1;
  SonarViewInfo.u32RTSWidth = 0;
  H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_HIGHEST);
  SendNewData(FCC("SSZB"), 21);
  ASSERT_TRUE(Eventually([] { return T_N_HISTORY_tTask.s32ZoomBias == 21; }));
  DrainSema(SEMA_VIEW_UPDATE);
  L_SEMA_Signal(SEMA_RTS);
  L_CLOCK_Sleep(50);
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), 0) << "not relayed on the plain 2-D view";

  H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_PLUS_2D_VIEW_PRIORITY, P_HIGHEST);
  SendNewData(FCC("SSZB"), 22);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 3000), 0) << "the pending signal, relayed";
}

// A factory reset of the sonar views puts the user's stored settings back to their defaults.
TEST_F(HistoryTask, AFactoryResetForcesTheDefaults)
{
  H_DATABASE_bUpdateValueU32(FCC("SSS2"), 17, P_NVR);
  H_DATABASE_bUpdateValueU32(FCC("YCFT"), 2, P_NORMAL);
  SendBare(CMD_ID_RESET_POS);
  EXPECT_TRUE(Eventually([] {
    U32 sens = 0, chirp = 0;
    H_DATABASE_bFetchU32(FCC("SSS2"), &sens, nullptr, nullptr);
    H_DATABASE_bFetchU32(FCC("YCFT"), &chirp, nullptr, nullptr);
    return sens == 10 && chirp == 13;
  }));
}

// Runs last: the task drains its mailbox from here on.
TEST_F(HistoryTask, ChangesAfterAShutdownInTheSameBatchAreNotApplied)
{
  SendNewData(FCC("SSZB"), 30);
  ASSERT_TRUE(Eventually([] { return T_N_HISTORY_tTask.s32ZoomBias == 30; }));
  SendBare(CMD_ID_SHUTDOWN);
  SendNewData(FCC("SSZB"), 31);
  L_CLOCK_Sleep(100);
  EXPECT_EQ(T_N_HISTORY_tTask.s32ZoomBias, 30);
}

}  // namespace
