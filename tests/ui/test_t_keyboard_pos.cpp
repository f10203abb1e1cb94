// The point-of-sale demonstration driven step by step, as the keyboard task's timer drives it:
// scripts are files on a card in slot 0 of the host stand-in, their effects are read from the
// settings database, the timer delays the steps ask for and the demonstration layer as drawn.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "lsvc_fixture.h"
#include "dd_sd.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "t_keyboard_pos.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_wstring.h"
#include "temp_dir.h"

namespace {

std::string g_root;
std::string g_rootBefore;  // the host root the suite found, given back at its end
const MBOX kKeyboardBox = M_MENU;  // stands for the keyboard task's mailbox: registrations land here

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
void Shell(const std::string& cmd) { ASSERT_EQ(0, system(cmd.c_str())) << cmd; }
std::string CardDir() { return g_root + "/dev/mmcblk0p1"; }

FOURCHARID ItemId(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
void Put(const char* key, U32 v) { H_DATABASE_bUpdateValueU32(ItemId(key), v, P_NORMAL); }
// The item's value, or -1 when it does not exist.
long long ItemValue(const char* key)
{
  U32 v = 0;
  if (!H_DATABASE_bFetchU32(ItemId(key), &v, nullptr, nullptr)) return -1;
  return v;
}

void DrainKeyboardBox()
{
  while (RTXCMSG* m = L_MBOX_Receive(kKeyboardBox)) H_MEMORY_vDumpMail(m);
}

// What the layer shows, and the error dialog of a text as it must look.
struct PosScreen {
  Canvas shown{SCREEN_WIDTH, SCREEN_HEIGHT, 0x1234};
  PosScreen() { T_KEYBOARD_vDrawPOSMessage(shown.bmp, nullptr); }
  bool ShowsError(const char* text) const
  {
    Canvas expected(SCREEN_WIDTH, SCREEN_HEIGHT, 0x1234);
    U_DIALOG_vDrawDialog(expected.bmp, text, myriad_pro_size17_font_def_ptr, nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_SCREEN_CENTER);
    return shown.storage == expected.storage;
  }
  bool Blank() const { return shown.changed(0x1234).empty(); }
};

struct Pos : ::testing::Test {
  static void SetUpTestSuite()
  {
    g_rootBefore = HP_Root();
    if (!g_root.empty()) {
      HP_SetRootWithTree(g_root.c_str());  // back from a root a later suite took
      // and the card put in again: a suite in between may have taken it out of the driver
      DD_SD_vSetDelaysForTest(1, 1);
      DD_SD_vUmount(0);
      ASSERT_TRUE(DD_SD_bInitCard(0));
      return;
    }
    lsvc_test::InitServiceLayer();
    g_root = test_support::MakeTempDir("pos");
    HP_SetRootWithTree(g_root.c_str());
    ASSERT_TRUE(G_TRUETYPE_bInit());
    // A card in slot 0, as korvel-hostctl lays it out, mounted by the card driver.
    std::string entry = g_root + "/sys/class/mmc_host/mmc0/mmc0:0001";
    Shell("mkdir -p " + entry + "/block/mmcblk0 " + CardDir());
    WriteFile(entry + "/cid", "0123456789ABCDEFfedcba9876543210\n");
    WriteFile(entry + "/type", "SD\n");
    WriteFile(g_root + "/dev/mmcblk0", "");
    DD_SD_vSetDelaysForTest(1, 1);
    ASSERT_TRUE(DD_SD_bInitCard(0));
  }

  void SetUp() override
  {
    H_DATABASE_vInit();
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboardBox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    ShopState(STATE_NORMAL_RUN);  // out of the shop state first, so that each test enters it afresh
    Put("CCST", STATE_POINT_OF_SALE);
    unlink((CardDir() + "/POSDemo.txt").c_str());
    T_KEYBOARD_vRestartTutorial();  // the next step starts the tutorial afresh
    DrainKeyboardBox();
  }

  void TearDown() override { DrainKeyboardBox(); }

  // The tutorial reset and the shop state left, which gives up the demonstration's timer: this
  // thread holds it (a timer is its allocating task's), and a keyboard task a later suite of the
  // same process starts could not start it. Its last signal is cleared, as no task takes it here.
  // The host root goes back to the one the suite found.
  static void TearDownTestSuite()
  {
    T_KEYBOARD_vRestartTutorial();
    ShopState(STATE_POINT_OF_SALE);
    ShopState(STATE_NORMAL_RUN);
    L_SEMA_SetPending(SEMA_TIMER_POS);
    for (const char* key : {"CCST", "TKBD"}) H_DATABASE_vDeleteEntry(ItemId(key));
    DrainKeyboardBox();
    // the root of the suites before: their cards are not made in this suite's root
    HP_SetRoot(g_rootBefore.c_str());
  }
  // The state as the keyboard task hears of it.
  static void ShopState(U32 state)
  {
    MESSAGE_NEW_DATA news = {};
    news.FourCharId = FCC("CCST");
    news.bValid = TRUE;
    news.dbValue.u32Val = state;
    T_KEYBOARD_vPOSNewData(&news);
  }

  // Starts the tutorial with the card script given and runs the seven preamble steps.
  void Start(const std::string& script)
  {
    WriteFile(CardDir() + "/POSDemo.txt", script);
    Step();
    ASSERT_EQ(T_KEYBOARD_u32POSDelayForTest(), 100u);
    for (int i = 0; i < 7; i++) ASSERT_EQ(Step(), 10000u) << "preamble step " << i;
    exitBoxOnly = PosScreen().shown.storage;
  }

  // The tutorial shows its exit box from the start; nothing else is drawn.
  std::vector<U32> exitBoxOnly;
  bool ShowsOnlyTheExitBox(const PosScreen& s) const { return s.shown.storage == exitBoxOnly; }

  // One demonstration step; the delay it asked for.
  U32 Step()
  {
    T_KEYBOARD_vHandlePOSTimer();
    return T_KEYBOARD_u32POSDelayForTest();
  }
};

}  // namespace

TEST_F(Pos, CardScriptRunsItsCommandsAndLoopsAtTheEndOfItsChapter)
{
  Start("// shop demo\r\n\r\n   CHAPTER demo\r\n"
        "SET SDBO 1   // data boxes on\n"
        "WAIT 2.55\n"
        "SPLASH\n"
        "set SDBO 0x10\n"
        "FROBNICATE the rest\n"
        "ENDCHAPTER\n");
  EXPECT_FALSE(PosScreen().Blank()) << "the exit box";
  EXPECT_EQ(Step(), 100u);  // CHAPTER
  EXPECT_EQ(Step(), 300u);
  EXPECT_EQ(ItemValue("SDBO"), 1);
  EXPECT_EQ(Step(), 2500u) << "2.55 s is cut to whole tenths";
  EXPECT_EQ(Step(), 100u);
  EXPECT_EQ(ItemValue("CVEW"), STARTUP_SPLASH_VIEW_PRIORITY);
  EXPECT_EQ(Step(), 300u);
  EXPECT_EQ(ItemValue("SDBO"), 16) << "commands are case-insensitive, values may be hexadecimal";
  EXPECT_EQ(Step(), 100u) << "an unknown word is skipped";
  EXPECT_EQ(Step(), 100u);  // ENDCHAPTER: back to the line after CHAPTER
  EXPECT_EQ(Step(), 300u);
  EXPECT_EQ(ItemValue("SDBO"), 1);
  EXPECT_TRUE(ShowsOnlyTheExitBox(PosScreen())) << "no balloon or photo yet";
}

TEST_F(Pos, ScriptWithoutChaptersWrapsAtTheEndOfTheFile)
{
  Start("SET SAAA 1\nSET SAAA 2");
  for (U32 want : {1, 2, 1}) {
    Step();
    EXPECT_EQ(ItemValue("SAAA"), want);
  }
}

TEST_F(Pos, WaitTimesAreWholeTenthsOfASecond)
{
  struct Case { const char* arg; U32 ms; };
  const Case cases[] = {{"2.5", 2500}, {"2.55", 2500}, {"3", 3000}, {"0.09", 0}, {"12.3 // long", 12300}};
  std::string script;
  for (const Case& c : cases) script += std::string("WAIT ") + c.arg + "\n";
  Start(script);
  for (const Case& c : cases) EXPECT_EQ(Step(), c.ms) << c.arg;
}

// A card script may set settings items only: never a task mailbox, the settings-file version
// or a live item. A refused line is skipped and the script goes on.
TEST_F(Pos, SetWritesOnlySettingsItems)
{
  Put("TNAV", 23);
  Put("CCST", STATE_POINT_OF_SALE);
  Start("SET TKBD 99\nSET TNAV 99\nSET NVER 5\nSET CCST 3\nSET SDB 1\nSET SDBOX 1\nSET sDBO 1\nSET SDBV 0\n");
  for (int i = 0; i < 8; i++) EXPECT_EQ(Step(), 300u);
  EXPECT_EQ(ItemValue("TKBD"), kKeyboardBox);
  EXPECT_EQ(ItemValue("TNAV"), 23);
  EXPECT_EQ(ItemValue("NVER"), -1);
  EXPECT_EQ(ItemValue("CCST"), STATE_POINT_OF_SALE);
  EXPECT_EQ(ItemValue("SDB\0"), -1);
  EXPECT_EQ(ItemValue("sDBO"), -1);
  EXPECT_EQ(ItemValue("SDBV"), 0) << "the last line is a settings item";
}

TEST_F(Pos, ErrorsStopTheScriptAndShowTheirText)
{
  struct Case { const char* script; const char* text; };
  const Case cases[] = {
      {"VIEW\n", "No View name in POS script"},
      {"VIEW   // only a comment\n", "No View name in POS script"},
      {"VIEW NOWHERE AT ALL\n", "Bad view name in POS script"},
      {"CHAPTER\n", "No Chapter name in POS script"},
      {"MOREINFO\n", "No Chapter name in POS script"},
      {"CHAPTER A\nMOREINFO B\nWAIT 1\n", "No Chapter name in POS script"},  // no ENDMOREINFO, no chapter B
      {"SELECTCHAPTER DEFAULT 3 QOR 4\nSUBCHAPTER 4\n", "No Chapter name in POS script"},
      {"KEY\n", "No Key name in POS script"},
      {"KEY BANANA\n", "Bad Key name in POS script"},
      {"WAIT\n", "No wait time in POS script"},
      {"WAIT soon\n", "No wait time in POS script"},
      {"BALLOON 10 20 300\n", "Error: Not enough balloon parameters"},
      {"BALLOON 10 20 300 2 \"Title\" 5\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      // places and sizes off the screen
      {"BALLOON 2147483647 100 100 1 \"t\"\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      {"BALLOON 100 -5 100 1 \"t\"\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      {"BALLOON 100 100 99999999999 1 \"t\"\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      {"BALLOON 100 100 100 300 \"t\"\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      {"BALLOON 100 100 100 1 \"t\" 5 2147483647\nx\nENDBALLOON\n", "Error: Not enough balloon parameters"},
      {"SET\n", "No FCID following SET cmd"},
      {"SET SDBO\n", "No FCID data to set"},
      {"SET SDBO lots\n", "No FCID data to set"},
      {"PHOTO\n", "Error no photo name"},
      {"PHOTO missing.png\n", "Error photo not found"},
      {"PHOTO ../../OUTSIDE.PNG\n", "Error photo not found"},
      {"PHOTO ..\n", "Error photo not found"},
  };
  // The climbing name would find this file.
  WriteFile(g_root + "/OUTSIDE.PNG", "png");
  for (const Case& c : cases) {
    SetUp();
    Start(std::string(c.script) + "SET SAAA 7\n");
    for (int i = 0; i < 4; i++) Step();
    EXPECT_TRUE(PosScreen().ShowsError(c.text)) << c.script;
    EXPECT_EQ(ItemValue("SAAA"), -1) << c.script << ": the script stopped";
  }
}

TEST_F(Pos, PhotoFoundOnTheCardIsNoError)
{
  WriteFile(CardDir() + "/FISH.PNG", "png");
  Start("PHOTO fish.png\nSET SAAA 1\n");
  EXPECT_EQ(Step(), 100u);
  EXPECT_FALSE(PosScreen().ShowsError("Error photo not found"));
  Step();
  EXPECT_EQ(ItemValue("SAAA"), 1);
}

TEST_F(Pos, OversizedCardScriptIsRefusedWithAnErrorText)
{
  std::string big;
  while (big.size() <= POS_SCRIPT_MAX_BYTES) big += "SET SAAA 1\n";
  Start(big);
  for (int i = 0; i < 3; i++) Step();
  EXPECT_EQ(ItemValue("SAAA"), -1);
  EXPECT_TRUE(PosScreen().ShowsError("POS script too large"));
  // A restart with a script that fits runs it.
  T_KEYBOARD_vRestartTutorial();
  Start("SET SAAA 2\n");
  Step();
  EXPECT_EQ(ItemValue("SAAA"), 2);
}

TEST_F(Pos, CardScriptWithoutACommandLineGivesTheBuiltInScript)
{
  for (const char* script : {"", "// only\r\n\r\n   // comments\n\t \n", "\n\n\n"}) {
    SetUp();
    Start(script);
    // The built-in script opens its chapter, then shows the splash view.
    EXPECT_EQ(Step(), 100u);
    EXPECT_EQ(Step(), 100u);
    EXPECT_EQ(ItemValue("CVEW"), STARTUP_SPLASH_VIEW_PRIORITY) << '"' << script << '"';
  }
}

TEST_F(Pos, ScriptLinesAreCutTo99CharactersAndCommentsTrimmed)
{
  char line[POS_TEXT_LINE_SIZE];
  strcpy(line, "CHART VIEW   // the chart");
  EXPECT_STREQ(T_KEYBOARD_psTrim(line), "CHART VIEW");
  strcpy(line, "NO COMMENT ");
  EXPECT_STREQ(T_KEYBOARD_psTrim(line), "NO COMMENT ");
  EXPECT_EQ(T_KEYBOARD_eGetCommand("endBalloon"), END_BALLOON);
  EXPECT_EQ(T_KEYBOARD_eGetCommand("EXITMESSAGEBOXES"), BAD_COMMAND) << "a command word has at most 15 characters";
  EXPECT_EQ(T_KEYBOARD_eGetCommand(""), BAD_COMMAND);

  Start("SET SAAA " + std::string(95, '1') + "\n   SET SAAB 3\n");
  U32 offset = 0;
  const U32 from = 0;
  ASSERT_EQ(T_KEYBOARD_eGetScriptLine(line, &offset, &from), VALID_LINE);
  EXPECT_EQ(strlen(line), 99u);
  EXPECT_EQ(offset, 0u);
  ASSERT_EQ(T_KEYBOARD_eGetScriptLine(line, &offset, nullptr), VALID_LINE);
  EXPECT_STREQ(line, "SET SAAB 3");
  EXPECT_EQ(offset, 108u) << "after the line end and the leading spaces";
}

TEST_F(Pos, MoreInformationIsEnteredWithTheCursorAndReturnsAfterTheOffer)
{
  const char* script =
      "CHAPTER MAIN\n"
      "BALLOON 100 100 300 2 \"Views\"\nThe view key\nENDBALLOON\n"
      "MOREINFO deep\n"
      "WAIT 1\n"
      "ENDMOREINFO\n"
      "SET SAAA 2\n"
      "ENDCHAPTER\n"
      "CHAPTER DEEP\n"
      "SET SAAB 1\n"
      "ENDCHAPTER\n";
  MSG_KEY_CHANGE east = {};
  east.header.Cmd = CMD_ID_KEY_CHANGE;
  east.key = KEY_BIT_CURSOR;
  east.state = KEY_DOWN;
  east.cursor = CURSOR_EAST;

  // Not taken: the offer is withdrawn and the chapter goes on.
  Start(script);
  for (int i = 0; i < 6; i++) Step();
  EXPECT_EQ(ItemValue("SAAA"), 2);
  L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  T_KEYBOARD_vPOSKeyChange(&east);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 100), 0) << "nothing offered now";

  // Taken: the deeper chapter runs, then the script resumes after the offer.
  SetUp();
  Start(script);
  for (int i = 0; i < 3; i++) Step();  // CHAPTER, BALLOON, MOREINFO
  L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  T_KEYBOARD_vPOSKeyChange(&east);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 100), 0);
  Step();
  EXPECT_EQ(ItemValue("SAAB"), 1);
  EXPECT_EQ(ItemValue("SAAA"), -1);
  Step();  // ENDCHAPTER of the deeper chapter
  Step();
  EXPECT_EQ(ItemValue("SAAA"), 2);
}

TEST_F(Pos, BalloonIsDrawnWhileBalloonsAreShownAndABadTagStopsTheScript)
{
  Put("SDBV", TRUE);
  Start("BALLOON 100 100 300 2 \"Title\"\n[BU]First[HS20]line\n[VS5]Second\nENDBALLOON\nEXITMESSAGEBOX\n"
        "BALLOON 100 100 300 1 \"Bad\"\n[ZZ]tag\nENDBALLOON\nSET SAAA 1\n");
  Step();
  EXPECT_FALSE(ShowsOnlyTheExitBox(PosScreen())) << "the balloon";
  Put("SDBV", FALSE);
  Step();  // EXITMESSAGEBOX
  Step();  // the bad balloon is parsed but not shown while balloons are hidden
  EXPECT_TRUE(ShowsOnlyTheExitBox(PosScreen()));
  Put("SDBV", TRUE);
  T_KEYBOARD_vRestartTutorial();
  Start("BALLOON 100 100 300 1 \"Bad\"\n[ZZ]tag\nENDBALLOON\nSET SAAA 1\n");
  Step();
  PosScreen first;  // drawing finds the bad tag
  EXPECT_TRUE(PosScreen().ShowsError("Error in text annotation"));
  Step();
  EXPECT_EQ(ItemValue("SAAA"), -1);
}

TEST_F(Pos, TutorialTakesTheKeysAndGivesThemBackWhenTheShopStateEnds)
{
  Start("WAIT 1\n");
  MSG_REGISTER_FOR_KEYS reg = {};
  bool registered = false;
  while (RTXCMSG* m = L_MBOX_Receive(kKeyboardBox)) {
    if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
      reg = *(MSG_REGISTER_FOR_KEYS*)m;
      registered = true;
    }
    H_MEMORY_vDumpMail(m);
  }
  ASSERT_TRUE(registered);
  EXPECT_EQ(reg.keys, 0x1FFFEu);
  EXPECT_EQ(reg.usage, REGISTER_POS_TUTORIAL);
  EXPECT_EQ(reg.mailbox, M_KEYB);

  // The state changes: the demonstration ends and the keys are given back.
  MESSAGE_NEW_DATA enter = {};
  enter.FourCharId = FCC("CCST");
  enter.bValid = TRUE;
  enter.dbValue.u32Val = STATE_POINT_OF_SALE;
  T_KEYBOARD_vPOSNewData(&enter);
  DrainKeyboardBox();
  MESSAGE_NEW_DATA leave = enter;
  leave.dbValue.u32Val = STATE_NORMAL_RUN;
  Put("CCST", STATE_NORMAL_RUN);
  T_KEYBOARD_vPOSNewData(&leave);
  bool unregistered = false;
  while (RTXCMSG* m = L_MBOX_Receive(kKeyboardBox)) {
    if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
      MSG_UNREGISTER_FOR_KEYS* u = (MSG_UNREGISTER_FOR_KEYS*)m;
      unregistered = u->keys == 0x1FFFEu && u->mailbox == M_KEYB;
    }
    H_MEMORY_vDumpMail(m);
  }
  EXPECT_TRUE(unregistered);
  EXPECT_EQ(ItemValue("CKCK"), TRUE);
}

// Without any script (a language without a built-in one) the unit cycles through four views;
// a shopper's key stops the cycle for three minutes, then it starts again at the first view.
TEST_F(Pos, DefaultCycleAndTheShoppersPause)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 1, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
  MESSAGE_NEW_DATA enter = {};
  enter.FourCharId = FCC("CCST");
  enter.bValid = TRUE;
  enter.dbValue.u32Val = STATE_POINT_OF_SALE;
  T_KEYBOARD_vPOSNewData(&enter);
  EXPECT_EQ(T_KEYBOARD_u32POSDelayForTest(), 2u);
  EXPECT_EQ(ItemValue("CKCK"), FALSE);
  Step();  // the tutorial starts and finds no script
  struct Item { LAYER_ID view; U32 ms; };
  const Item cycle[] = {{CHART_PLUS_2D_VIEW_PRIORITY, 5000}, {CHART_PLUS_2D_VIEW_PRIORITY, 25000},
                        {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 15000}, {SONAR_VIEW_PRIORITY, 15000},
                        {CHART_PLUS_2D_VIEW_PRIORITY, 5000}};
  for (const Item& it : cycle) {
    EXPECT_EQ(Step(), it.ms);
    EXPECT_EQ(ItemValue("CVEW"), it.view);
  }
  Put("CVEW", 0);
  T_KEYBOARD_vPOSKeysChanged();
  EXPECT_EQ(T_KEYBOARD_u32POSDelayForTest(), 180000u);
  EXPECT_EQ(ItemValue("SCPP"), 0);
  EXPECT_EQ(ItemValue("CKCK"), TRUE) << "key clicks while the shopper uses the unit";
  EXPECT_EQ(Step(), 2u);
  EXPECT_EQ(ItemValue("CKCK"), FALSE);
  EXPECT_EQ(ItemValue("CVEW"), 0);
  EXPECT_EQ(Step(), 5000u);
  EXPECT_EQ(ItemValue("CVEW"), CHART_PLUS_2D_VIEW_PRIORITY);

  // A shopper's pause again, so that the cycle is left at its first view: the cycle goes on
  // where it stood when the shop state comes back, and a later run of the case starts it afresh.
  T_KEYBOARD_vPOSKeysChanged();
  Step();
  // Leaving the state ends the cycle at its next step.
  Put("CCST", STATE_NORMAL_RUN);
  Step();
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(Pos, ACardArrivingWithAScriptRestartsTheTutorial)
{
  MESSAGE_NEW_DATA msg = {};
  msg.FourCharId = FCC("CCST");
  msg.bValid = TRUE;
  msg.dbValue.u32Val = STATE_POINT_OF_SALE;
  T_KEYBOARD_vPOSNewData(&msg);
  Step();  // the tutorial starts with the built-in script
  for (int i = 0; i < 8; i++) Step();
  EXPECT_EQ(ItemValue("SAAA"), -1);

  msg.FourCharId = FCC("CSD1");
  msg.dbValue.u32Val = TRUE;
  T_KEYBOARD_vPOSNewData(&msg);
  EXPECT_EQ(T_KEYBOARD_u32POSDelayForTest(), 100u) << "the built-in script's step delay";
  Step();
  EXPECT_EQ(ItemValue("SAAA"), -1) << "no script on the card in slot 1: no restart";

  WriteFile(CardDir() + "/POSDemo.txt", "SET SAAA 1\n");
  msg.FourCharId = FCC("CSD0");
  T_KEYBOARD_vPOSNewData(&msg);
  Step();  // the tutorial starts again, now from the card
  for (int i = 0; i < 7; i++) EXPECT_EQ(Step(), 10000u) << "the preamble comes again";
  Step();
  EXPECT_EQ(ItemValue("SAAA"), 1);
}

TEST_F(Pos, BuiltInScriptRunsRoundItsChapterWithoutAnError)
{
  Put("SDBV", TRUE);
  Start("");  // no card script: the built-in one
  U32 waits = 0;
  for (int i = 0; i < 120; i++) {
    if (Step() >= 1000) waits++;
    if (i % 30 != 29) continue;
    PosScreen s;
    for (U32 e = ERR_NO_VIEW; e < NUM_POS_ERRORS; e++)
      ASSERT_FALSE(s.ShowsError(T_KEYBOARD_pcPOSErrorText((ERROR_CODE)e))) << "step " << i << ": error " << e;
  }
  EXPECT_GT(waits, 10u) << "the script kept going round";
}
