// The view-key task with the real view task: three views registered, key mail sent as the
// keyboard task sends it, and the current view read from 'CVEW' and the saved one from 'SVEW'.
#include <gtest/gtest.h>

#include <atomic>

#include "display_fixture.h"
#include "g_box.h"
#include "t_startup.h"
#include "t_viewkey.h"

using namespace display_test;

namespace {

void Fill(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  POINT a = {w->drawWindow.s32ClipLeft, w->drawWindow.s32ClipBottom};
  G_BOX_vDrawFilled(b, (COLOR)w->u32User, &a, 100, 100);
}

const LAYER_ID kViews[] = {SONAR_VIEW_PRIORITY, CHART_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY};  // 21, 43, 55
// Registered but hidden by their display keys: one between the shown views, one after them.
const LAYER_ID kHidden[] = {SONAR_2D_PLUS_SI_VIEW_PRIORITY, ACCESSORY_01_VIEW_PRIORITY};  // 30, 100
const FOURCHARID kHiddenKeys[] = {FCC("XHV1"), FCC("XHV2")};

// A layer of all views that, once armed, holds the redraw it is drawn in until released and
// notes whether the view changed meanwhile.
enum { HOLD_IDLE, HOLD_ARMED, HOLD_INSIDE, HOLD_RELEASED, HOLD_DONE };
std::atomic<int> g_hold{HOLD_IDLE};
std::atomic<bool> g_bChangedWhileHeld{false}, g_bCancelledWhileHeld{false};

void Hold(BITMAP*, WINDOW_SPECIFICATION_POINTER)
{
  int armed = HOLD_ARMED;
  if (!g_hold.compare_exchange_strong(armed, HOLD_INSIDE)) return;
  for (int i = 0; i < 20000 && g_hold.load() == HOLD_INSIDE; i++) L_CLOCK_Sleep(1);
  g_bChangedWhileHeld.store(T_VIEW_bViewChangedWhileRendering() != FALSE);
  g_bCancelledWhileHeld.store(T_VIEW_bViewUpdateCancelled() != FALSE);
  g_hold.store(HOLD_DONE);
}

S32 S32Item(FOURCHARID id)
{
  S32 v = -100;
  H_DATABASE_bFetchS32(id, &v, nullptr, nullptr);
  return v;
}

void SetS32(FOURCHARID id, S32 v) { H_DATABASE_bUpdateEverythingS32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

bool ViewBecomes(LAYER_ID view) { return WaitFor([&] { return S32Item(FCC("CVEW")) == view; }); }

// Makes view current in the view task itself before the next key: a write of 'CVEW' reaches it
// by mail, and a key handled before that mail would step from the view an earlier case left.
void Show(LAYER_ID view) { T_VIEW_vSetBackgroundLayer(view); }

// At the first run the saved view becomes current and the view and exit keys are taken. The task
// runs its first run once in a process: started again (a repeated run of the program), it has
// the keys' registration and the first view behind it, and the cases set the view they start from.
bool s_viewKeyStarted = false;
bool s_viewKeyFirstRunDone = false;

void StartViewKeyTask()
{
  if (!s_viewKeyStarted) s_viewKeyStarted = [] {
    StartServices();
    // An earlier suite of the same process may have taken the keyboard stand-in's key away.
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    StartViewTask();
    for (LAYER_ID v : kViews) U_VIEW_bRegisterLayer(Fill, v, USED_BY_NONE, 0x07E0, 0, TRUE, nullptr, nullptr, nullptr);
    for (int i = 0; i < 2; i++) {
      H_DATABASE_bUpdateEverythingBoolean(kHiddenKeys[i], FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      U_VIEW_bRegisterLayer(Fill, kHidden[i], USED_BY_NONE, 0x001F, kHiddenKeys[i], TRUE, nullptr, nullptr, nullptr);
    }
    U_VIEW_bRegisterLayer(Hold, ALARM_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
    EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(ALARM_LAYER) != FALSE; }));
    EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY) != FALSE; }));
    SetS32(FCC("CCST"), STATE_NORMAL_RUN);
    SetS32(FCC("SVEW"), CHART_VIEW_PRIORITY);
    StartTask(VIEWKEYTASK, M_VIEWKEY, SEMA_MBOX_VIEWKEY, T_VIEWKEY_vMain, FCC("TVKY"));
    DrainKeyMails();
    SendBare(M_VIEWKEY, CMD_ID_RUN_SYSTEM);
    if (s_viewKeyFirstRunDone) return true;
    s_viewKeyFirstRunDone = true;
    std::vector<KeyMail> mails = KeyMails(1000);
    EXPECT_EQ(mails.size(), 1u);
    EXPECT_TRUE(!mails.empty() && mails[0].keys == (U32)(KEY_BIT_VIEW | KEY_BIT_EXIT) &&
                mails[0].state == KEY_CHANGE && mails[0].usage == REGISTER_EXCLUSIVE &&
                mails[0].cursor_mode == NOT_CURSOR_KEY);
    return ViewBecomes(CHART_VIEW_PRIORITY);
  }();
  ASSERT_TRUE(s_viewKeyStarted) << "the saved view is current after the first run";
}

class ViewKey : public ::testing::Test {
 protected:
  // The suite's views go and the two tasks end with it: later suites start their own.
  static void TearDownTestSuite()
  {
    if (!s_viewKeyStarted) return;
    s_viewKeyStarted = false;
    StopTasks({{VIEWKEYTASK, M_VIEWKEY, SEMA_MBOX_VIEWKEY, FCC("TVKY")}});
    StopViewTask({kViews[0], kViews[1], kViews[2], kHidden[0], kHidden[1], ALARM_LAYER});
    DrainKeyMails();
  }
  // Every case starts on one of the suite's views, whatever view an earlier case or suite left.
  void SetUp() override
  {
    StartViewKeyTask();
    Show(CHART_VIEW_PRIORITY);
    ClearClicks();
  }
  void Press(U32 key)
  {
    SendKey(M_VIEWKEY, key, KEY_DOWN);
    SendKey(M_VIEWKEY, key, KEY_UP);
  }
};

}  // namespace

TEST_F(ViewKey, ViewStepsForwardAndExitStepsBackBothWrapping)
{
  struct Step {
    U32 key;
    LAYER_ID from, to;
  };
  const Step steps[] = {
      {KEY_BIT_VIEW, CHART_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY},
      {KEY_BIT_VIEW, CHART_PLUS_2D_VIEW_PRIORITY, SONAR_VIEW_PRIORITY},
      {KEY_BIT_EXIT, SONAR_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY},
      {KEY_BIT_EXIT, CHART_PLUS_2D_VIEW_PRIORITY, CHART_VIEW_PRIORITY},
  };
  Show(CHART_VIEW_PRIORITY);
  ASSERT_TRUE(ViewBecomes(CHART_VIEW_PRIORITY));
  for (const Step& s : steps) {
    ASSERT_EQ(S32Item(FCC("CVEW")), s.from);
    ClearClicks();
    Press(s.key);
    EXPECT_TRUE(ViewBecomes(s.to)) << s.key << " from " << s.from;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  }
}

TEST_F(ViewKey, OtherKeysAreRefusedAndReleasesIgnored)
{
  LAYER_ID before = (LAYER_ID)S32Item(FCC("CVEW"));
  SendKey(M_VIEWKEY, KEY_BIT_MENU, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  SendKey(M_VIEWKEY, KEY_BIT_EXIT, KEY_UP);
  SendKey(M_VIEWKEY, KEY_BIT_MENU, KEY_UP);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD, 80));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD, 1));
  EXPECT_EQ(S32Item(FCC("CVEW")), before);
}

// Held for a second, the key asks for the view selection (no menu task runs here, so nothing
// opens and the keys stay with the task): its release is no step, and the keys work on.
TEST_F(ViewKey, AHoldAsksForTheSelectionAndItsReleaseIsNoStep)
{
  Show(CHART_VIEW_PRIORITY);
  ASSERT_TRUE(ViewBecomes(CHART_VIEW_PRIORITY));
  SendKey(M_VIEWKEY, KEY_BIT_VIEW, KEY_DOWN);
  ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD, 5000)) << "the hold's click at one second";
  SendKey(M_VIEWKEY, KEY_BIT_VIEW, KEY_UP);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD, 200));
  EXPECT_EQ(S32Item(FCC("CVEW")), CHART_VIEW_PRIORITY);
  Press(KEY_BIT_VIEW);
  EXPECT_TRUE(ViewBecomes(CHART_PLUS_2D_VIEW_PRIORITY));
  Press(KEY_BIT_EXIT);
  EXPECT_TRUE(ViewBecomes(CHART_VIEW_PRIORITY));
}

// Hidden views and layers of all views are never the previous view, wrapping or not.
TEST_F(ViewKey, PreviousViewOfAnUnknownOrNoView)
{
  EXPECT_EQ(T_VIEWKEY_ePreviousView(CHART_VIEW_PRIORITY), SONAR_VIEW_PRIORITY);
  EXPECT_EQ(T_VIEWKEY_ePreviousView(SONAR_VIEW_PRIORITY), CHART_PLUS_2D_VIEW_PRIORITY);
  EXPECT_EQ(T_VIEWKEY_ePreviousView(kHidden[0]), SONAR_VIEW_PRIORITY);
  EXPECT_EQ(T_VIEWKEY_ePreviousView(kHidden[1]), CHART_PLUS_2D_VIEW_PRIORITY);
  for (LAYER_ID unknown : {NO_VIEW_PRIORITY, RADAR_VIEW_PRIORITY, (LAYER_ID)500})
    EXPECT_EQ(T_VIEWKEY_ePreviousView(unknown), CHART_PLUS_2D_VIEW_PRIORITY) << unknown;
}

// A view or exit key pressed while a page is composed marks the view changed and drops that page.
TEST_F(ViewKey, KeysMarkTheRedrawUnderWayChangedAndCancelled)
{
  for (U32 key : {KEY_BIT_VIEW, KEY_BIT_EXIT}) {
    g_bChangedWhileHeld.store(false);
    g_bCancelledWhileHeld.store(false);
    g_hold.store(HOLD_ARMED);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(WaitFor([] { return g_hold.load() == HOLD_INSIDE; }, 10000)) << key;
    ClearClicks();
    Press(key);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD, 5000)) << key;  // the key's handling has ended
    g_hold.store(HOLD_RELEASED);
    ASSERT_TRUE(WaitFor([] { return g_hold.load() == HOLD_DONE; }, 10000)) << key;
    EXPECT_TRUE(g_bChangedWhileHeld.load()) << key;
    EXPECT_TRUE(g_bCancelledWhileHeld.load()) << key;
  }
  g_hold.store(HOLD_IDLE);
}

TEST_F(ViewKey, ShutdownSavesTheViewOnlyWhileRunning)
{
  Show(CHART_PLUS_2D_VIEW_PRIORITY);
  ASSERT_TRUE(ViewBecomes(CHART_PLUS_2D_VIEW_PRIORITY));
  SetS32(FCC("SVEW"), SONAR_VIEW_PRIORITY);
  SetS32(FCC("CCST"), STATE_POINT_OF_SALE);
  SendBare(M_VIEWKEY, CMD_ID_SHUTDOWN);
  L_CLOCK_Sleep(50);
  EXPECT_EQ(S32Item(FCC("SVEW")), SONAR_VIEW_PRIORITY) << "the demonstration state keeps the saved view";

  SetS32(FCC("CCST"), STATE_NORMAL_RUN);
  SendBare(M_VIEWKEY, CMD_ID_SHUTDOWN);
  EXPECT_TRUE(WaitFor([] { return S32Item(FCC("SVEW")) == CHART_PLUS_2D_VIEW_PRIORITY; }));
}
