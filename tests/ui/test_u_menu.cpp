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

// A held removal is sent only when it can find an item: one registered since the last removal
// that reached it, in a place it reaches (a Swiftel menu of the view and pane, every pane for
// SPLIT_FULL_WINDOW, every view for USED_BY_ALL; a tab's items while the tab is registered,
// and an item for every view in the Swiftel menus still to come). Without a hold every removal
// goes.
TEST_F(UMenu, HeldRemovalsThatCanFindNothingAreNotSent)
{
  StartMenuModule();
  PublishMailbox();
  static const char* const hot[27] = {"Hot"};
  static const char* const all[27] = {"All views"};
  static const char* const tabbed[27] = {"In a tab"};
  static const char* const sub[27] = {"In a sub-menu"};
  static const char* const tab[27] = {"Tab"};
  static const char* const subMenu[27] = {"Sub-menu"};
  const auto sent = [] {
    int n = 0;
    while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) n++, H_MEMORY_vDumpMail(mail);
    return n;
  };
  const LAYER_ID v = SONAR_VIEW_PRIORITY, w = SONAR_ZOOM_VIEW_PRIORITY;
  struct Step {
    const char* what;
    std::function<BOOLEAN()> call;
    int mails;
  } steps[] = {
      {"never registered", [&] { return U_MENU_bUnregisterHotMenuItem(hot, v, SPLIT_FULL_WINDOW); }, 0},
      {"registered in the left pane", [&] { return RegisterHot(hot, v, SPLIT_LEFT_WINDOW); }, 1},
      {"the right pane", [&] { return U_MENU_bUnregisterHotMenuItem(hot, v, SPLIT_RIGHT_WINDOW); }, 0},
      {"another view", [&] { return U_MENU_bUnregisterHotMenuItem(hot, w, SPLIT_FULL_WINDOW); }, 0},
      {"every pane of the view", [&] { return U_MENU_bUnregisterHotMenuItem(hot, v, SPLIT_FULL_WINDOW); }, 1},
      {"again", [&] { return U_MENU_bUnregisterHotMenuItem(hot, v, SPLIT_LEFT_WINDOW); }, 0},
      {"every view", [&] { return RegisterHot(all, USED_BY_ALL, SPLIT_FULL_WINDOW); }, 1},
      {"from one view", [&] { return U_MENU_bUnregisterHotMenuItem(all, v, SPLIT_FULL_WINDOW); }, 1},
      {"from it again: menus to come copy it", [&] { return U_MENU_bUnregisterHotMenuItem(all, v, SPLIT_FULL_WINDOW); }, 1},
      {"from every view", [&] { return U_MENU_bUnregisterHotMenuItem(all, USED_BY_ALL, SPLIT_FULL_WINDOW); }, 1},
      {"then from one", [&] { return U_MENU_bUnregisterHotMenuItem(all, v, SPLIT_FULL_WINDOW); }, 0},
      {"a tab", [&] { return U_MENU_bRegisterTab(tab, SONAR_TAB_PRIORITY, nullptr, M_BASIC); }, 1},
      {"an item of it", [&] { return U_MENU_bRegisterMainSliderMenu(tabbed, tab, MENU_SENSITIVITY, FCC("SSEN"), kLimits,
                                                                    nullptr, nullptr, nullptr, M_BASIC); }, 1},
      {"the tab taken away", [&] { return U_MENU_bUnregisterTab(tab); }, 1},
      {"its item stays in it", [&] { return U_MENU_bUnregisterMainMenuItem(tabbed, tab); }, 1},
      {"the tab back", [&] { return U_MENU_bRegisterTab(tab, SONAR_TAB_PRIORITY, nullptr, M_BASIC); }, 1},
      {"the item removed", [&] { return U_MENU_bUnregisterMainMenuItem(tabbed, tab); }, 1},
      {"and again", [&] { return U_MENU_bUnregisterMainMenuItem(tabbed, tab); }, 0},
      {"a sub-menu item", [&] { return U_MENU_bRegisterSubMenuSliderMenu(sub, subMenu, nullptr, MENU_SENSITIVITY,
                                                                        FCC("SSEN"), kLimits, nullptr, nullptr, nullptr,
                                                                        M_BASIC); }, 1},
      {"not in a tab", [&] { return U_MENU_bUnregisterMainMenuItem(sub, tab); }, 0},
      {"removed", [&] { return U_MENU_bUnregisterSubMenuItem(subMenu, sub); }, 1},
  };
  for (const Step& s : steps) {
    U_MENU_vHoldRequests();
    EXPECT_TRUE(s.call()) << s.what;
    U_MENU_vSendHeldRequests();
    EXPECT_EQ(sent(), s.mails) << s.what;
  }
  EXPECT_TRUE(steps[0].call());
  EXPECT_EQ(sent(), 1) << "not held";
}

// Held records are sent at the end of the outermost hold, without those of an item at a
// placement that end in the registration standing there already; they are built outside the
// memory partitions, so that a task holding thousands leaves the blocks to others.
TEST_F(UMenu, HeldRecordsSendOnlyWhatTheyChange)
{
  StartMenuModule();
  PublishMailbox();
  static const char* const same[27] = {"Kept"};
  static const char* const other[27] = {"Changed"};
  static const char* const panes[27] = {"Panes"};
  const auto mails = [] {
    std::vector<std::pair<CMD_ID, LAYER_ID>> out;
    while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) {
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
      out.emplace_back(g->Cmd, g->Cmd == CMD_ID_REGISTER_MENU_ITEM ? ((const MSG_ADD_MENU_ITEM*)g)->view
                                                                   : ((const MSG_REMOVE_MENU*)g)->view);
      H_MEMORY_vDumpMail(mail);
    }
    return out;
  };
  const LAYER_ID v = SONAR_VIEW_PRIORITY, w = SONAR_ZOOM_VIEW_PRIORITY;
  for (LAYER_ID view : {v, w}) {
    ASSERT_TRUE(RegisterHot(same, view, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(RegisterHot(other, view, SPLIT_FULL_WINDOW));
  }
  ASSERT_TRUE(RegisterHot(panes, v, SPLIT_LEFT_WINDOW));
  ASSERT_EQ(mails().size(), 5u);

  MEM_USE before[NUM_MAPS], during[NUM_MAPS];
  H_MEMORY_u32GetUse(before, NUM_MAPS);
  U_MENU_vHoldRequests();
  U_MENU_vHoldRequests();
  for (LAYER_ID view : {v, w}) {
    U_MENU_bUnregisterHotMenuItem(same, view, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(other, view, SPLIT_FULL_WINDOW);
  }
  for (LAYER_ID view : {v, w}) ASSERT_TRUE(RegisterHot(same, view, SPLIT_FULL_WINDOW));  // as it stands
  ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(other, nullptr, MENU_PRIORITY_0, FCC("SSEN"), kLimits, nullptr, nullptr,
                                            nullptr, M_BASIC, w, SPLIT_FULL_WINDOW));  // another priority
  // the same item as it stands, but a removal of every pane of the view reaches it too
  U_MENU_bUnregisterHotMenuItem(panes, v, SPLIT_FULL_WINDOW);
  ASSERT_TRUE(RegisterHot(panes, v, SPLIT_LEFT_WINDOW));
  for (int i = 0; i < 3000; i++) ASSERT_TRUE(RegisterHot(kTitle, SONAR_3D_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
  H_MEMORY_u32GetUse(during, NUM_MAPS);
  for (U32 i = 0; i < NUM_MAPS; i++) EXPECT_EQ(before[i].u32Free, during[i].u32Free) << "partition " << i + 1;
  U_MENU_vSendHeldRequests();
  EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr) << "only the outermost hold sends";
  // a menu task to take the records: the send waits while its backlog is full
  static std::atomic<bool> sending;
  static std::vector<std::pair<CMD_ID, LAYER_ID>> got;
  sending = true;
  got.clear();
  const int finished = lsvc_test::g_finished[MENUTASK].load();
  lsvc_test::StartTask(MENUTASK, [] {
    while (sending || L_MBOX_u32Pending(M_MENU) > 0) {
      RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_MENU, 50);
      if (!mail) continue;
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM && ((const MSG_ADD_MENU_ITEM*)g)->descriptor.pMenuName != kTitle)
        got.emplace_back(g->Cmd, ((const MSG_ADD_MENU_ITEM*)g)->view);
      if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) got.emplace_back(g->Cmd, ((const MSG_REMOVE_MENU*)g)->view);
      H_MEMORY_vDumpMail(mail);
    }
  });
  U_MENU_vSendHeldRequests();
  sending = false;
  ASSERT_TRUE(lsvc_test::WaitFinished(MENUTASK, finished + 1));
  EXPECT_EQ(got, (std::vector<std::pair<CMD_ID, LAYER_ID>>{{CMD_ID_UNREGISTER_MENU_ITEM, v},
                                                           {CMD_ID_UNREGISTER_MENU_ITEM, w},
                                                           {CMD_ID_REGISTER_MENU_ITEM, w},
                                                           {CMD_ID_UNREGISTER_MENU_ITEM, v},
                                                           {CMD_ID_REGISTER_MENU_ITEM, v}}))
      << "the changed item's removals and registration, and the pane's pair";
  for (LAYER_ID view : {v, w}) {
    U_MENU_bUnregisterHotMenuItem(same, view, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(other, view, SPLIT_FULL_WINDOW);
  }
  U_MENU_bUnregisterHotMenuItem(panes, v, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterHotMenuItem(kTitle, SONAR_3D_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  mails();
}
