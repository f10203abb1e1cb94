// The registration calls as a sending task meets them: no mail without a published menu
// mailbox, and the records that arrive when there is one.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

BOOLEAN RegisterHot(DB_TEXT_TABLE pTitle, LAYER_ID view, SPLIT_WINDOW_TYPE split)
{
  return U_MENU_bRegisterHotSliderMenu(pTitle, nullptr, MENU_SENSITIVITY, FCC("SSEN"), kLimits, nullptr, nullptr, nullptr,
                                       M_BASIC, view, split);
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
// menu task's backlog is full, so queued records cannot take every memory block. So does a
// task that sends held records.
TEST_F(UMenu, SendersWaitWhileTheMenuTaskHasAFullBacklog)
{
  StartMenuModule();
  PublishMailbox();
  static const char* titles[1000][27];  // a thousand items
  struct Case {
    const char* what;
    std::function<void()> send;
    U32 records;
  } cases[] = {
      {"records sent as made",
       [] {
         for (int i = 0; i < 3000; i++) ASSERT_TRUE(U_MENU_bUnregisterMainMenuItem(kTitle, kMenuTab));
       },
       3000},
      {"held records",
       [] {
         const U_MENU_HOLD hold;
         for (auto& title : titles) ASSERT_TRUE(RegisterHot(title, SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
       },
       1000},
  };
  for (const Case& c : cases) {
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
    c.send();
    sending = false;
    EXPECT_TRUE(lsvc_test::WaitFinished(MENUTASK, finished + 1)) << c.what;
    EXPECT_EQ(taken.load(), c.records) << c.what;
    EXPECT_LE(most.load(), 260u) << c.what;
  }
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

namespace {

// An item or tab record as the menu task takes it.
struct Mail {
  CMD_ID cmd;
  DB_TEXT_TABLE title;
  LAYER_ID view;
  bool operator==(const Mail& o) const { return cmd == o.cmd && title == o.title && view == o.view; }
};

void PrintTo(const Mail& m, std::ostream* os)
{
  *os << (m.cmd == CMD_ID_REGISTER_MENU_ITEM     ? "register "
          : m.cmd == CMD_ID_UNREGISTER_MENU_ITEM ? "remove "
                                                 : "tab ")
      << m.title[0] << " view " << (int)m.view;
}

}  // namespace

// Held records go as the outermost hold ends, in the order made, each item's registrations and
// removals and each tab's only as the last of their kind for the same title and placement
// (another view, pane or kind is another); nothing is judged against what the menus may hold,
// so a removal that may find nothing goes too, and the removal of a registered quick set-up item
// reaches the menu task held as unheld.
TEST_F(UMenu, HeldRecordsGoAsTheLastOfTheirKindForEachItem)
{
  StartMenuModule();
  PublishMailbox();
  static const char* const quick[27] = {"Quick"};
  static const char* const kept[27] = {"Kept"};
  static const char* const gone[27] = {"Gone"};
  static const char* const tab[27] = {"Tab"};
  const auto mails = [] {
    std::vector<Mail> out;
    while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) {
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const MSG_ADD_MENU_ITEM* m = (const MSG_ADD_MENU_ITEM*)g;
        out.push_back({g->Cmd, m->descriptor.pMenuName, m->view});
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const MSG_REMOVE_MENU* m = (const MSG_REMOVE_MENU*)g;
        out.push_back({g->Cmd, m->pMenuName, m->view});
      } else if (g->Cmd == CMD_ID_REGISTER_MENU_TAB) {
        out.push_back({g->Cmd, ((const MSG_ADD_MENU_TAB*)g)->pTabName, USED_BY_ALL});
      }
      H_MEMORY_vDumpMail(mail);
    }
    return out;
  };
  ASSERT_TRUE(U_MENU_bRegisterQuickSliderMenu(quick, MENU_SENSITIVITY, FCC("SSEN"), kLimits, nullptr, nullptr, nullptr,
                                              M_BASIC));
  ASSERT_EQ(mails().size(), 1u);
  const LAYER_ID v = SONAR_VIEW_PRIORITY, w = SONAR_ZOOM_VIEW_PRIORITY;
  MEM_USE before[NUM_MAPS], during[NUM_MAPS];
  H_MEMORY_u32GetUse(before, NUM_MAPS);
  {
    const U_MENU_HOLD outer;
    {
      const U_MENU_HOLD inner;
      EXPECT_TRUE(U_MENU_bUnregisterQuickMenuItem(quick));
      for (int i = 0; i < 3; i++) {  // everything taken away and some brought back, again and again
        for (LAYER_ID view : {v, w}) {
          U_MENU_bUnregisterHotMenuItem(kept, view, SPLIT_FULL_WINDOW);
          U_MENU_bUnregisterHotMenuItem(gone, view, SPLIT_FULL_WINDOW);
        }
        ASSERT_TRUE(RegisterHot(kept, v, SPLIT_FULL_WINDOW));
      }
      for (int i = 0; i < 2; i++) ASSERT_TRUE(U_MENU_bRegisterTab(tab, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
      ASSERT_TRUE(RegisterHot(gone, w, SPLIT_FULL_WINDOW));
      U_MENU_bUnregisterHotMenuItem(gone, w, SPLIT_FULL_WINDOW);
    }
    H_MEMORY_u32GetUse(during, NUM_MAPS);
    EXPECT_TRUE(mails().empty()) << "only the outermost hold sends";
  }
  for (U32 i = 0; i < NUM_MAPS; i++) EXPECT_EQ(before[i].u32Free, during[i].u32Free) << "partition " << i + 1;
  const CMD_ID reg = CMD_ID_REGISTER_MENU_ITEM, unreg = CMD_ID_UNREGISTER_MENU_ITEM;
  EXPECT_EQ(mails(), (std::vector<Mail>{{unreg, quick, USED_BY_ALL},
                                        {unreg, kept, v},
                                        {unreg, gone, v},
                                        {unreg, kept, w},
                                        {reg, kept, v},
                                        {CMD_ID_REGISTER_MENU_TAB, tab, USED_BY_ALL},
                                        {reg, gone, w},
                                        {unreg, gone, w}}));
  U_MENU_bUnregisterHotMenuItem(kept, v, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterTab(tab);
  mails();
}
