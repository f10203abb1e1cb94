// The display task as other tasks meet it: its start-up signal and settings, key
// registrations reaching the keyboard task's mailbox (read by the test), key mail sent as the
// keyboard task sends it, clicks, the power-key panel layer, standby and the shown page.
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "g_color.h"
#include "t_display.h"

using namespace display_test;

namespace {

U32 U32Item(FOURCHARID id, U32 missing = 0xDEAD)
{
  U32 v = missing;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

void SetU32(FOURCHARID id, U32 v) { H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

bool NoClick(TICKS wait = 80) { return !Clicked(SEMA_KEYCLICK_GOOD, wait) && !Clicked(SEMA_KEYCLICK_BAD, 1); }

bool HasMail(const std::vector<KeyMail>& mails, CMD_ID cmd, U32 keys)
{
  for (const KeyMail& m : mails)
    if (m.cmd == cmd && m.keys == keys && m.mailbox == M_DISPLAY) return true;
  return false;
}

// Started for the suite: the keyboard task's mailbox appears only after the display task, which
// must then register the power key through its retry timer (once in a process: see
// DisplayTaskStartedBefore).
bool StartDisplayTask()
{
  StartServices();
  StartViewTask();
  // Normal running, whatever state an earlier suite left: a state notice still on its way would
  // come after the key mail of a case (key mail goes first).
  SetU32(FCC("CCST"), 3);
  H_DATABASE_vDeleteEntry(FCC("TKBD"));
  DrainKeyMails();  // an earlier suite's registrations: what comes now is the display task's
  L_SEMA_SetPending(SEMA_DISPINIT_COMPLETE);
  L_MBOX_DefineSema(M_DISPLAY, SEMA_MBOX_DISPLAY);
  lsvc_test::StartTask(DISPTASK, T_DISPLAY_vMain);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DISPINIT_COMPLETE, 3000), 0) << "the start-up task is told the screen is up";
  EXPECT_TRUE(KeyMails(150).empty());
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  if (!DisplayTaskStartedBefore()) {
    std::vector<KeyMail> mails = KeyMails(1000);
    EXPECT_EQ(mails.size(), 1u);
    EXPECT_TRUE(!mails.empty() && mails[0].keys == (U32)KEY_BIT_POWER && mails[0].state == KEY_DOWN &&
                mails[0].usage == REGISTER_CONTRAST)
        << "the power key, registered by the retry timer once the keyboard task is there";
  }
  SendBare(M_DISPLAY, CMD_ID_RUN_SYSTEM);
  return WaitFor([] { return T_VIEW_bIsLayerActive(SHUTDOWN_LAYER) != FALSE; });
}

class Display : public ::testing::Test {
 protected:
  static inline bool s_started = false;
  static void SetUpTestSuite() { s_started = StartDisplayTask(); }
  // The keyboard stand-in's key stays for the suites after.
  static void TearDownTestSuite()
  {
    StopTasks({{DISPTASK, M_DISPLAY, SEMA_MBOX_DISPLAY, FCC("TDSP")}});
    StopViewTask();
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    DrainKeyMails();
  }
  void SetUp() override
  {
    ASSERT_TRUE(s_started);
    DrainKeyMails();
    ClearClicks();
  }
};

}  // namespace

TEST_F(Display, PublishesItsMailboxAndDefaults)
{
  EXPECT_EQ(U32Item(FCC("TDSP")), (U32)M_DISPLAY);
  EXPECT_EQ(U32Item(FCC("SPAL")), (U32)PALETTE1);
  EXPECT_EQ(U32Item(FCC("MBMS")), 0u);
  EXPECT_EQ(U32Item(FCC("CSBM")), (U32)FALSE);
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("DSFB"), nullptr, nullptr, nullptr));
  DB_ATTRIBUTES a = {};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("SPAL"), nullptr, nullptr, &a));
  ASSERT_NE(a.ppcText, nullptr);
  EXPECT_STREQ(a.ppcText[0], "Color Palette");
}

TEST_F(Display, PointOfSaleStateTakesFullBacklightAndFirstPalette)
{
  SetU32(FCC("SBAK"), 4);
  H_DATABASE_bUpdateValueU32(FCC("SPAL"), PALETTE3, P_NORMAL);  // the value only: the item keeps its name
  SetU32(FCC("CCST"), 3);
  L_CLOCK_Sleep(30);
  EXPECT_EQ(U32Item(FCC("SBAK")), 4u) << "normal running changes only the colour table";
  SetU32(FCC("CCST"), 6);
  EXPECT_TRUE(WaitFor([] { return U32Item(FCC("SBAK")) == 10 && U32Item(FCC("SPAL")) == PALETTE1; }));
  SetU32(FCC("CCST"), 3);
  L_CLOCK_Sleep(30);  // key mail goes ahead of settings notices: let the state arrive first
}

TEST_F(Display, PowerPressOpensThePanelOnlyWhenAllowed)
{
  SetU32(FCC("CCST"), 3);
  SetU32(FCC("SQCD"), FALSE);
  SendKey(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(KeyMails(100).empty()) << "no panel without the quick set-up done";

  SetU32(FCC("SQCD"), TRUE);
  SendKey(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  std::vector<KeyMail> mails = KeyMails();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].keys, 0x1FF8Eu);
  EXPECT_EQ(mails[1].keys, (U32)(KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT));
  EXPECT_TRUE(mails[1].repeat);
  EXPECT_EQ(mails[2].keys, (U32)KEY_BIT_CURSOR);
  for (const KeyMail& m : mails) {
    EXPECT_EQ(m.state, KEY_CHANGE);
    EXPECT_EQ(m.usage, REGISTER_CONTRAST);
  }
  EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) != FALSE; }));

  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_UP);
  EXPECT_TRUE(NoClick()) << "a release of EXIT is ignored";
  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(HasMail(KeyMails(), CMD_ID_UNREGISTER_FOR_KEYS, 0x1FFFE));
  EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) == FALSE; }));
  SetU32(FCC("SQCD"), FALSE);
}

TEST_F(Display, StandbySwallowsEveryKeyButPower)
{
  T_DISPLAY_vStandbyMode(TRUE);
  T_DISPLAY_vStandbyMode(TRUE);
  EXPECT_EQ(U32Item(FCC("CSBM")), (U32)TRUE);
  EXPECT_EQ(KeyMails().size(), 3u) << "the panel rows are taken once, however often standby is asked for";

  for (U32 key : {KEY_BIT_MENU, KEY_BIT_EXIT, KEY_BIT_VIEW, KEY_BIT_CURSOR, KEY_BIT_ZOOM_IN}) {
    SendKey(M_DISPLAY, key, KEY_DOWN, CURSOR_EAST);
    SendKey(M_DISPLAY, key, KEY_UP, CURSOR_UP);
  }
  EXPECT_TRUE(NoClick());
  EXPECT_EQ(U32Item(FCC("CSBM")), (U32)TRUE);
  EXPECT_FALSE(T_VIEW_bIsLayerActive(CONTRAST_LAYER));

  SendKey(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(WaitFor([] { return U32Item(FCC("CSBM")) == FALSE; }));
  EXPECT_TRUE(HasMail(KeyMails(), CMD_ID_UNREGISTER_FOR_KEYS, 0x1FFFE));
  EXPECT_FALSE(T_VIEW_bIsLayerActive(CONTRAST_LAYER)) << "leaving standby opens nothing";
}

TEST_F(Display, ShowsABitmapHandedByMailAndGoesBlackAtShutdown)
{
  static std::vector<U32> pixels(800 * 480 / 2, 0xF800F800u);  // red, two pixels a word
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
  b->pBuffer = pixels.data();
  MSG_DISPLAY_SCREEN* m = (MSG_DISPLAY_SCREEN*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->header.Cmd = CMD_ID_DISPLAY_SCREEN;
  m->pBitmap = b;
  ASSERT_EQ(L_MBOX_Send(M_DISPLAY, &m->header.msghdr, NORMAL_PRIORITY, 0), 0);
  Screen s;
  EXPECT_TRUE(WaitFor([&] {
    H_DISPLAY_vScreenDump(s.px.data());
    return s.at(400, 240) == 0xF800;
  }));

  SendBare(M_DISPLAY, CMD_ID_SHUTDOWN);
  EXPECT_TRUE(WaitFor([&] {
    H_DISPLAY_vScreenDump(s.px.data());
    return s.at(400, 240) == 0 && s.at(10, 470) == 0;
  }));
}
