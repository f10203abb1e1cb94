// The sonar cursor through the running sonar history task: key mail as the keyboard task
// sends it turns the cursor on in a 2-D view, moves it, and the depth under it comes from the
// stored columns of a known echo.
#include <gtest/gtest.h>

#include <functional>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_keys.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_startup.h"
#include "test_wait.h"

using sonarview_test::NoSleep;
using sonarview_test::Publish;

namespace {
using test_support::Eventually;

void SendKey(U32 key, CURSOR_POSITION dir, U32 count)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = KEY_DOWN;
  m->count = count;
  m->cursor = dir;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, &m->header.msghdr, NORMAL_PRIORITY, 0), 0);
}

S32 FetchS32OrMinus1(const char (&k)[5])
{
  S32 v = -1;
  H_DATABASE_bFetchS32(FCC(k), &v, nullptr, nullptr);
  return v;
}

TEST(SonarCursorThroughTheTask, KeysMoveTheCursorAndItReadsTheEchoDepth)
{
  sonarview_test::InitOnce();
  L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  T_N_HISTORY_vSetSleepForTest(NoSleep);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  sonarview_test::SetView(SONAR_VIEW_PRIORITY, NO_SPLIT_WINDOW);
  Publish("TVUE", M_VIEW);
  Publish("TPNG", M_PING);
  Publish("TSNR", M_PROCESS);
  lsvc_test::StartTask(HISTORYTASK, T_N_HISTORY_vMain);
  ASSERT_TRUE(Eventually([] { return H_DATABASE_bFetchU32(FCC("ICCV"), nullptr, nullptr, nullptr) != FALSE; }));

  // The pane as the 2-D draw leaves it, and a bottom echo whose depth grows by 0.1 m a column.
  CursorWindow = {0, 479, 799, 0};
  float U = 0, D = 0;
  ASSERT_TRUE(Eventually([&] {
    L_MUTEX_LockWait(RES_S_INFO);
    U = SonarViewInfo.Window[0].fUpperDisplayedMetres, D = SonarViewInfo.Window[0].fLowerDisplayedMetres;
    L_MUTEX_Unlock(RES_S_INFO);
    return U < D;
  })) << "the task has set up a depth range";
  // Every beam's store holds the echo: whichever beam the task has the pane show reads it.
  L_MUTEX_LockWait(RES_TSU);
  for (FULL_SCREEN_TSU& store : TSUStore) {
    for (U32 i = 0; i < TSU_COLUMNS; i++) store.aTsuStore[i].fDepthMetres = (float)i / 10.0f;
    store.u32NextFreeColumn = 300;
  }
  L_MUTEX_Unlock(RES_TSU);

  SendKey(KEY_BIT_CURSOR, CURSOR_WEST, 1);  // switches the cursor on in the middle: (399, 239)
  ASSERT_TRUE(Eventually([] { return FetchS32OrMinus1("ICPX") == 399; }));
  SendKey(KEY_BIT_CURSOR, CURSOR_SOUTH_WEST, 5);  // held: 10 pixels left and down
  ASSERT_TRUE(Eventually([] { return FetchS32OrMinus1("ICPX") == 389 && FetchS32OrMinus1("ICPY") == 229; }));

  F32 depth = 0, bottom = 0;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ICCD"), &depth, nullptr, nullptr));
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ICDP"), &bottom, nullptr, nullptr));
  EXPECT_NEAR(depth, 229.0f * (U - D) / 479.0f + D, 0.01f);
  // 410 columns left of the newest (299), round the ring.
  EXPECT_NEAR(bottom, (float)((300 - 1 - (799 - 389) + 820) % 820) / 10.0f, 0.001f);

  SendKey(KEY_BIT_EXIT, CURSOR_UP, 0);
  EXPECT_TRUE(Eventually([] { return !s_bCursorActive; }));

  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = CMD_ID_SHUTDOWN;
  L_MBOX_Send(M_HISTORY, &m->msghdr, NORMAL_PRIORITY, 0);
}

}  // namespace
