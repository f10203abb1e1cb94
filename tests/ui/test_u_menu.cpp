// The registration calls as a sending task meets them: no mail without a published menu
// mailbox, and the records that arrive when there is one.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <chrono>
#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_timer.h"
#include "u_menu.h"

namespace {

const char* const kTitle[27] = {"Gain"};
const char* const kMenuTab[27] = {"Sonar"};
const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 10.0f, 1.0f}};

void StartMenuModule()
{
  static bool started = [] {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    return true;
  }();
  (void)started;
}

void PublishMailbox()
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
}

GENERIC_MESSAGE* NextMenuMail() { return (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_MENU, 200); }

// The menu task's mailbox key a case published goes with the case, and the mail it left unread:
// a case without it expects nothing to be sent. Each case starts so too, whatever the program's
// other suites left in the mailbox before it.
class UMenu : public ::testing::Test {
 protected:
  void SetUp() override
  {
    StartMenuModule();
    Forget();
  }
  void TearDown() override { Forget(); }
  static void Forget()
  {
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(mail);
  }
};

}  // namespace

TEST_F(UMenu, NothingIsSentBeforeTheMenuTaskPublishesItsMailbox)
{
  StartMenuModule();
  EXPECT_FALSE(U_MENU_bRegisterTab(kMenuTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
  EXPECT_FALSE(U_MENU_bRegisterHotSliderMenu(kTitle, nullptr, MENU_SENSITIVITY, FCC("SSEN"), kLimits, nullptr, nullptr,
                                             nullptr, M_BASIC, SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  EXPECT_FALSE(U_MENU_bUnregisterSubMenuItemWait(kMenuTab, kTitle, SEMA_MBOX_STARTUP));
  U_MENU_vClearMenus();
  EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

TEST_F(UMenu, ItemRecordsCarryPlacementAndControl)
{
  StartMenuModule();
  PublishMailbox();
  ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(kTitle, nullptr, MENU_SENSITIVITY, FCC("SSEN"), kLimits, nullptr, nullptr,
                                            nullptr, M_ADVANCED, SONAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
  MSG_ADD_MENU_ITEM* m = (MSG_ADD_MENU_ITEM*)NextMenuMail();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_EQ(m->header.msghdr.MsgPriority, NORMAL_PRIORITY);
  EXPECT_EQ(m->pTabName, nullptr);
  EXPECT_EQ(m->view, SONAR_VIEW_PRIORITY);
  EXPECT_EQ(m->splitType, SPLIT_LEFT_WINDOW);
  EXPECT_EQ(m->descriptor.pMenuName, kTitle);
  EXPECT_EQ(m->descriptor.menuPriority, MENU_SENSITIVITY);
  EXPECT_EQ(m->descriptor.menuUserLevel, M_ADVANCED);
  EXPECT_EQ(m->descriptor.control, M_SLIDER);
  EXPECT_EQ(m->descriptor.parameters.slider.FourCharId, (FOURCHARID)FCC("SSEN"));
  EXPECT_EQ(m->descriptor.parameters.slider.pLimits, kLimits);
  H_MEMORY_vDumpMail(&m->header.msghdr);

  ASSERT_TRUE(U_MENU_bRegisterQuickSelectorMenu(kTitle, MENU_PRIORITY_0, FCC("SLNG"), 0, nullptr, nullptr, M_BASIC));
  m = (MSG_ADD_MENU_ITEM*)NextMenuMail();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->view, USED_BY_ALL);
  EXPECT_EQ(m->splitType, SPLIT_QUICK_WINDOW);
  H_MEMORY_vDumpMail(&m->header.msghdr);

  ASSERT_TRUE(U_MENU_bRegisterFloatingActionMenu(kMenuTab, kTitle, nullptr, MENU_GO_TO, nullptr, TRUE, M_BASIC));
  m = (MSG_ADD_MENU_ITEM*)NextMenuMail();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->header.Cmd, CMD_ID_REGISTER_FLOATING_MENU_ITEM);
  EXPECT_EQ(m->pTabName, kMenuTab);  // the floating menu's name
  EXPECT_TRUE(m->descriptor.parameters.action.confirm);
  H_MEMORY_vDumpMail(&m->header.msghdr);
}

TEST_F(UMenu, AlternativeNamesAreCutTo39CharactersAndNeedAText)
{
  StartMenuModule();
  PublishMailbox();
  std::string longName(50, 'x');
  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kMenuTab, nullptr, nullptr, TRUE, longName.c_str()));
  MSG_ADD_FLOATING_MENU* f = (MSG_ADD_FLOATING_MENU*)NextMenuMail();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->bDisplayAltName);
  EXPECT_EQ(std::string(f->aStrAltName), std::string(39, 'x'));
  H_MEMORY_vDumpMail(&f->header.msghdr);

  ASSERT_TRUE(U_MENU_bRegisterFloatingMenu(kMenuTab, nullptr, nullptr, TRUE, nullptr));
  f = (MSG_ADD_FLOATING_MENU*)NextMenuMail();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->bDisplayAltName);
  H_MEMORY_vDumpMail(&f->header.msghdr);
}

TEST_F(UMenu, WaitingRemovalReturnsOnlyAfterTheMenuTaskHandledIt)
{
  StartMenuModule();
  PublishMailbox();
  std::atomic<bool> handled{false};
  lsvc_test::StartTask(MENUTASK, [&] {
    RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_MENU, 2000);
    if (!mail) return;
    MSG_REMOVE_MENU* r = (MSG_REMOVE_MENU*)mail;
    EXPECT_EQ(r->header.Cmd, CMD_ID_UNREGISTER_MENU_ITEM);
    EXPECT_EQ(r->pSubMenuName, kMenuTab);
    EXPECT_EQ(r->pMenuName, kTitle);
    L_CLOCK_Sleep(20);
    handled = true;
    H_MEMORY_vDumpMail(mail);  // acknowledges: the record stays the sender's
  });
  EXPECT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kMenuTab, kTitle, SEMA_MBOX_STARTUP));
  EXPECT_TRUE(handled.load());
  EXPECT_TRUE(lsvc_test::WaitFinished(MENUTASK));
}

// A task that registers thousands of items runs ahead of the menu task here; it waits while the
// menu task's backlog is full, so queued records cannot take every memory block.
TEST_F(UMenu, SendersWaitWhileTheMenuTaskHasAFullBacklog)
{
  StartMenuModule();
  PublishMailbox();
  static std::atomic<bool> sending;
  static std::atomic<U32> most, taken;
  sending = true, most = 0, taken = 0;
  const int finished = lsvc_test::g_finished[MENUTASK].load();
  lsvc_test::StartTask(MENUTASK, [] {
    while (sending || L_MBOX_u32Pending(M_MENU) > 0) {
      U32 n = L_MBOX_u32Pending(M_MENU);
      if (n > most) most = n;
      RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_MENU, 50);
      if (!mail) continue;
      H_MEMORY_vDumpMail(mail);
      if (++taken % 64 == 0) L_CLOCK_Sleep(1);
    }
  });
  for (int i = 0; i < 3000; i++) ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(kTitle, kMenuTab));
  sending = false;
  EXPECT_TRUE(lsvc_test::WaitFinished(MENUTASK, finished + 1));
  EXPECT_EQ(taken.load(), 3000u);
  EXPECT_LE(most.load(), 260u);
}

// A menu task that does not drain is waited for once, not for every record after it.
TEST_F(UMenu, AStuckMenuTaskIsWaitedForOnce)
{
  StartMenuModule();
  PublishMailbox();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 400; i++) ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(kTitle, kMenuTab));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(took.count(), 400);  // one wait of half a second
  EXPECT_LT(took.count(), 5000);  // not one for each of the 144 records past the backlog
  while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(mail);
}
