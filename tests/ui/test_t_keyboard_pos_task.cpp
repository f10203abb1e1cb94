// The point-of-sale demonstration inside the running keyboard task: system start in the shop
// state starts the tutorial from the card, its simulated keys go to the registration below the
// task's own, and the exit key restarts the tutorial and hands the keys back.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>

#include "display_fixture.h"
#include "keypad_fifo.h"
#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "t_keyboard.h"
#include "t_startup.h"
#include "u_keyboard.h"
#include "test_wait.h"
#include "temp_dir.h"

using namespace keypad_test;

namespace {
using test_support::Eventually;

const MBOX kViewOwner = M_MENU;
const MBOX kProbeOwner = M_ALARM;

MSG_KEY_CHANGE NextKeyMail(MBOX mbox, TICKS wait = 5000)
{
  MSG_KEY_CHANGE out = {};
  RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(mbox, wait);
  if (!mail) return out;
  if (((GENERIC_MESSAGE*)mail)->Cmd == CMD_ID_KEY_CHANGE) out = *(MSG_KEY_CHANGE*)mail;
  else out.header.Cmd = ((GENERIC_MESSAGE*)mail)->Cmd;
  H_MEMORY_vDumpMail(mail);
  return out;
}

bool IsKey(const MSG_KEY_CHANGE& m, KEY_STATE state) { return m.header.Cmd == CMD_ID_KEY_CHANGE && m.state == state; }

// The keyboard task the case starts leaves the shop state and ends with it, the owners' mail with it:
// later suites of the same process start their own.
class PosTask : public ::testing::Test {
 protected:
  // The owners' mailboxes stand for other tasks': mail an earlier suite left there is not this case's.
  void SetUp() override
  {
    for (MBOX box : {kViewOwner, kProbeOwner})
      while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
  void TearDown() override
  {
    if (H_DATABASE_bFetchU32(FCC("TKBD"), nullptr, nullptr, nullptr)) {
      // out of the shop state in the task itself, which gives up the tutorial and its timer
      H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
      // the owners' registrations taken back: the keyboard's registrations outlive its task, and
      // a keyboard task a later suite starts would hand these owners its keys
      U_KEYBOARD_bUnregisterKeys(kViewOwner, KEY_BIT_VIEW | KEY_BIT_CURSOR);
      U_KEYBOARD_bUnregisterKeys(kProbeOwner, KEY_BIT_ZOOM_IN);
      EXPECT_TRUE(Eventually([] { return L_MBOX_u32Pending(M_KEYB) == 0; }));
      display_test::StopTasks({{KBDTASK, M_KEYB, SEMA_MBOX_KEYB, FCC("TKBD")}});
    }
    for (FOURCHARID id : {FCC("CCST"), FCC("CKCK")}) H_DATABASE_vDeleteEntry(id);
    for (MBOX box : {kViewOwner, kProbeOwner})
      while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
};

}  // namespace

TEST_F(PosTask, ShopStateAtSystemStartRunsTheTutorialWithSimulatedKeysAndExitRestartsIt)
{
  const std::string root = test_support::MakeTempDir("pos-task");
  HP_SetRootWithTree(root.c_str());
  // The card's script at the mount point of slot 0: two simulated presses of the view key.
  std::string mnt = HP_Path("/mnt/mmc0");
  ASSERT_EQ(0, system(("mkdir -p " + mnt).c_str()));
  std::ofstream(mnt + "/POSDemo.txt") << "KEY VIEW\nKEY CURSOR_RIGHT\nWAIT 600\n";

  Keypad();
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  // Registrations an earlier suite's tasks mailed to the keyboard stand-in are not this task's.
  while (RTXCMSG* m = L_MBOX_Receive(M_KEYB)) H_MEMORY_vDumpMail(m);
  L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
  lsvc_test::StartTask(KBDTASK, T_KEYBOARD_vMain);
  ASSERT_TRUE(Eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr, nullptr, nullptr) == TRUE; }));
  // A key that comes back through the task shows the keypad reader and the task's polling are
  // up, and that the task is done with it: a key change it first saw in the shop state would
  // rightly pause the demonstration for the shopper. The key is held until the task has seen it.
  ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(kProbeOwner, KEY_BIT_ZOOM_IN, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                       REGISTER_VIEW));
  // the task polls the keys only between mails: once it has taken the registration, it holds
  ASSERT_TRUE(Eventually([] { return L_MBOX_u32Pending(M_KEYB) == 0; }));
  Press(S_ZOOM_IN);
  ASSERT_TRUE(IsKey(NextKeyMail(kProbeOwner), KEY_DOWN));
  Release(S_ZOOM_IN);
  ASSERT_TRUE(IsKey(NextKeyMail(kProbeOwner), KEY_UP));
  ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(kViewOwner, KEY_BIT_VIEW | KEY_BIT_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_4,
                                       REGISTER_VIEW));
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
  GENERIC_MESSAGE* run = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *run);
  memset(run, 0, sizeof *run);
  run->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_KEYB, &run->msghdr, NORMAL_PRIORITY, 0), 0);
  // 100 ms after the start the tutorial begins; 100 ms later the first preamble step presses
  // the view key on the shopper's behalf, past the tutorial's own registration of every key.
  MSG_KEY_CHANGE down = NextKeyMail(kViewOwner, 10000);
  ASSERT_EQ(down.header.Cmd, CMD_ID_KEY_CHANGE);
  EXPECT_EQ(down.key, (U32)KEY_BIT_VIEW);
  EXPECT_EQ(down.state, KEY_DOWN);
  EXPECT_EQ(down.count, 1u);
  MSG_KEY_CHANGE up = NextKeyMail(kViewOwner);
  EXPECT_EQ(up.state, KEY_UP);
  BOOLEAN bClick = TRUE;
  H_DATABASE_bFetchBoolean(FCC("CKCK"), &bClick, nullptr, nullptr);
  EXPECT_FALSE(bClick) << "no key clicks while the demonstration runs";

  // A real press of the view key belongs to the tutorial now: the owner below hears nothing.
  Press(S_VIEW);
  L_CLOCK_Sleep(100);  // a few polls of the keypad
  Release(S_VIEW);
  EXPECT_EQ(NextKeyMail(kViewOwner, 100).header.Cmd, CMD_ID_INVALID_ID);

  // EXIT restarts the tutorial, which gives the keys back.
  L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  Press(S_EXIT);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 5000), 0);
  Release(S_EXIT);
  L_CLOCK_Sleep(40);
  Press(S_VIEW);
  down = NextKeyMail(kViewOwner);
  EXPECT_EQ(down.header.Cmd, CMD_ID_KEY_CHANGE);
  EXPECT_EQ(down.state, KEY_DOWN);
  EXPECT_EQ(down.count, 0u) << "a real press";
  Release(S_VIEW);
  EXPECT_EQ(NextKeyMail(kViewOwner).state, KEY_UP);
}
