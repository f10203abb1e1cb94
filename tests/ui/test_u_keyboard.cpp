// The key registration calls: what they mail to the keyboard task's mailbox, and when they
// refuse. The mailbox published under 'TKBD' is read here by the test in its place.
// Compiled alone: its helper Start has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <time.h>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "u_keyboard.h"

namespace {

time_t g_calendar = 1000000;
time_t FakeCalendar(void) { return g_calendar; }

// The keyboard task's mailbox, read here, holds only the case's own mail.
void Start()
{
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  H_DATABASE_vSetClockForTest(FakeCalendar);
  while (RTXCMSG* m = L_MBOX_Receive(M_KEYB)) H_MEMORY_vDumpMail(m);
}

void Publish(U32 timeOut = DB_NEVER_STALE)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, timeOut);
}

// The database goes back to the calendar's clock and the mailbox key to the later suites' own.
class UKeyboard : public ::testing::Test {
 protected:
  void TearDown() override
  {
    H_DATABASE_vSetClockForTest(nullptr);
    H_DATABASE_vDeleteEntry(FCC("TKBD"));
    while (RTXCMSG* m = L_MBOX_Receive(M_KEYB)) H_MEMORY_vDumpMail(m);
  }
};

}  // namespace

TEST_F(UKeyboard, NothingIsSentWhileTheKeyboardMailboxIsMissingOrStale)
{
  Start();
  EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_MENU, KEY_BIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU));
  EXPECT_FALSE(U_KEYBOARD_bUnregisterKeys(M_MENU, KEY_BIT_MENU));
  Publish(1);
  g_calendar += 5;
  EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_MENU, KEY_BIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU));
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
}

TEST_F(UKeyboard, RegistrationCarriesEveryFieldAndOvertakesAnEarlierUnregistration)
{
  Start();
  Publish();
  ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(M_ALARM, 0x1FFFE));
  ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(M_ALARM, KEY_BIT_CURSOR | KEY_BIT_EXIT, KEY_CHANGE, TRUE, FALSE, CURSOR_8,
                                       REGISTER_ALARM));

  MSG_REGISTER_FOR_KEYS* reg = (MSG_REGISTER_FOR_KEYS*)L_MBOX_Receive(M_KEYB);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->header.Cmd, CMD_ID_REGISTER_FOR_KEYS);
  EXPECT_EQ(reg->header.msghdr.MsgPriority, EXTREMELY_HIGH_PRIORITY);
  EXPECT_EQ(reg->header.msghdr.sema, 0) << "the keyboard task frees it";
  EXPECT_EQ(reg->keys, (U32)(KEY_BIT_CURSOR | KEY_BIT_EXIT));
  EXPECT_EQ(reg->mailbox, M_ALARM);
  EXPECT_EQ(reg->state, KEY_CHANGE);
  EXPECT_EQ(reg->usage, REGISTER_ALARM);
  EXPECT_EQ(reg->cursor_mode, CURSOR_8);
  EXPECT_TRUE(reg->repeat);
  EXPECT_FALSE(reg->accelerate);
  EXPECT_EQ(reg->flag, 0u);
  EXPECT_FALSE(reg->pass);
  H_MEMORY_vDumpMail(&reg->header.msghdr);

  MSG_UNREGISTER_FOR_KEYS* unreg = (MSG_UNREGISTER_FOR_KEYS*)L_MBOX_Receive(M_KEYB);
  ASSERT_NE(unreg, nullptr);
  EXPECT_EQ(unreg->header.Cmd, CMD_ID_UNREGISTER_FOR_KEYS);
  EXPECT_EQ(unreg->header.msghdr.MsgPriority, NORMAL_PRIORITY);
  EXPECT_EQ(unreg->keys, 0x1FFFEu);
  EXPECT_EQ(unreg->mailbox, M_ALARM);
  H_MEMORY_vDumpMail(&unreg->header.msghdr);
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
}
