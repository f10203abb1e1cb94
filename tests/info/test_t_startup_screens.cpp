// The start-up screens and the system status page: reviewed screenshots of the splash, the
// start-up options, the disclaimer and the status page, and the rules read back from drawn
// pages (model check, personal text lines, burn-in time limit, status page values).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "lsvc_fixture.h"
#include "canvas.h"
#include "g_color.h"
#include "golden.h"
#include "h_database.h"
#include "hp_path.h"
#include "model.h"
#include "t_info.h"
#include "t_startup_screens.h"
#include "text_env.h"
#include "u_convert.h"
#include "temp_dir.h"

// Draws the start-up screens and the status page into off-screen canvases. Four reference pictures
// fix the overall look, while the rules are checked by comparing pages pixel by pixel or by
// calling the text helpers directly. The screens take their state through an installed reader that
// copies one shared structure, so a test edits that structure and draws; other values come from
// the database. The fixture resets both before a test. A transfer line on the status page outlives
// that reset, which makes the order of the tests matter.
static ::testing::Environment* const s_tStartupScreensEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

// Fills the 27 language entries with one text, so a lookup finds it under whichever language is
// set.
#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
const ARRAY_OF_STRING_PTRS kNormal = T27("Normal");
const ARRAY_OF_STRING_PTRS kSimulator = T27("Simulator");
const ARRAY_OF_STRING_PTRS kStatus = T27("System Status");

STARTUP_SCREEN_STATE g_state;
// Copies the structure on each call, so a change made to it between two draws reaches the next
// reading of the state.
void Reader(STARTUP_SCREEN_STATE* p) { *p = g_state; }

// The device tree is made once for the suite and shared; database, language, model and screen
// state are renewed for each test.
class StartupScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    s_root = test_support::MakeTempDir("ornax-screens");
    ASSERT_FALSE(s_root.empty());
    HP_SetRootWithTree(s_root.c_str());  // the sonar devices the splash brings up
    setenv("KORVEL_CWD", (s_root + "/usr/korvel").c_str(), 1);
  }
  static void TearDownTestSuite() { EXPECT_EQ(system(("rm -rf '" + s_root + "'").c_str()), 0); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetTable();
    TEXT_vSetLanguage(0);
    Set(FCC("SMDL"), 587);
    // The model is both stored and registered. The unknown model test later changes just the
    // stored number.
    MODEL_bRegisterModel((MODEL_TYPE)587);
    // Clears what an earlier test left behind, including pointers to strings that were local to
    // it.
    g_state = STARTUP_SCREEN_STATE{};
    g_state.eState = STATE_STARTUP;
    g_state.bDisplayFullSplashScreen = TRUE;
    g_state.bTransducerConnected = TRUE;
    g_state.pcPersonalString = "";
    g_state.apMenuText[0] = kNormal;
    g_state.apMenuText[1] = kSimulator;
    g_state.apMenuText[2] = kStatus;
    T_STARTUP_SCREENS_vSetReader(Reader);
  }
  static void Set(FOURCHARID key, U32 v) { H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
  static std::string s_root;
};
std::string StartupScreens::s_root;

TEST_F(StartupScreens, SplashWithPersonalText)
{
  Canvas page(800, 480);
  // The character 3 separates lines, so two in a row leave an empty line. The literal is split
  // because C is a hexadecimal digit and would otherwise become part of the escape.
  g_state.pcPersonalString = "Lake Runner\x03\x03" "Call 555-0100 if found";
  T_STARTUP_vDisplaySplashScreen(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "startup_splash"));
}

TEST_F(StartupScreens, SplashOfAnUnknownModelIsThePictureOnly)
{
  Canvas known(800, 480), unknown(800, 480);
  T_STARTUP_vDisplaySplashScreen(known.bmp, nullptr);
  // Changed after the first page was drawn, so the two pages differ in the model alone.
  Set(FCC("SMDL"), 123);
  T_STARTUP_vDisplaySplashScreen(unknown.bmp, nullptr);
  // the picture is drawn; the model name and the prompt at the bottom are not
  EXPECT_EQ(unknown.at(5, 5), known.at(5, 5));
  int differ = 0;
  for (PIXEL y = 0; y < 60; ++y)
    for (PIXEL x = 0; x < 800; ++x) differ += unknown.at(x, y) != known.at(x, y);
  // The picture is common to both pages, so differences in the top 60 rows come from the name that
  // the unknown model lacks.
  EXPECT_GT(differ, 100);
  // in the point-of-sale state without the full content: the picture and name, no prompt
  Canvas pos(800, 480, 0x1234);
  g_state.eState = STATE_POINT_OF_SALE;
  g_state.bDisplayFullSplashScreen = FALSE;
  Set(FCC("SMDL"), 587);
  T_STARTUP_vDisplaySplashScreen(pos.bmp, nullptr);
  EXPECT_EQ(pos.at(5, 5), known.at(5, 5));
  EXPECT_NE(pos.at(400, 30), known.at(400, 30));
  g_state.eState = STATE_STARTUP;
  // Filled with a colour of its own, so that drawing nothing can be told from drawing black.
  Canvas none(800, 480, 0x1234);
  g_state.bDisplayFullSplashScreen = FALSE;  // nothing at all outside the point-of-sale state
  T_STARTUP_vDisplaySplashScreen(none.bmp, nullptr);
  EXPECT_TRUE(none.changed(0x1234).empty());
}

TEST_F(StartupScreens, PersonalTextKeepsEmptyLines)
{
  char lines[4][64];
  // Must hold before the lines are read: entries beyond the returned count are not set by the
  // test.
  ASSERT_EQ(T_STARTUP_SCREENS_u32PersonalLines("A\x03\x03" "B", lines), 3u);
  EXPECT_STREQ(lines[0], "A");
  EXPECT_STREQ(lines[1], "");
  EXPECT_STREQ(lines[2], "B");
  // Five lines go in and four come out, as many as the array has rows; the fifth must not be
  // written past its end.
  EXPECT_EQ(T_STARTUP_SCREENS_u32PersonalLines("1\x03" "2\x03" "3\x03" "4\x03" "5", lines), 4u);
  EXPECT_EQ(T_STARTUP_SCREENS_u32PersonalLines("", lines), 0u);
}

TEST_F(StartupScreens, OptionsMenuWithTheSecondLineChosen)
{
  Canvas page(800, 480);
  g_state.bInMenu = TRUE;
  // Lines count from 0, so 1 selects the second entry, "Simulator".
  g_state.s32MenuLine = 1;
  g_state.bTransducerConnected = FALSE;
  T_STARTUP_vDisplayStartupMenu(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "startup_options"));
}

TEST_F(StartupScreens, Disclaimer)
{
  Canvas page(800, 480);
  g_state.eDisclaimerState = 1;
  T_STARTUP_vDisplayDisclaimer(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "startup_disclaimer"));
}

TEST_F(StartupScreens, BurnInTimeStopsAtTheLastHundredHours)
{
  // 3723 s is 1 h 2 min 3 s. 359999 s is the last time that fits two hour digits; 400000 s would
  // be over 111 hours and stays at 99:59:59.
  struct Case {
    long seconds;
    const char* text;
  } cases[] = {{0, " 00:00:00 "}, {3723, " 01:02:03 "}, {359999, " 99:59:59 "}, {400000, " 99:59:59 "}};
  char out[16];
  for (const Case& c : cases) {
    T_STARTUP_SCREENS_vFormatRunningTime(out, sizeof out, c.seconds);
    EXPECT_STREQ(out, c.text) << c.seconds;
  }
}

TEST_F(StartupScreens, SystemStatusPage)
{
  Canvas page(800, 480);
  // Hours are cut, not rounded: 7199 s is one second short of two hours and still shows 1.
  Set(FCC("SAGE"), 7199);  // one hour
  H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), 12.46f, P_NORMAL, D_VOLTAGE, nullptr, DB_NEVER_STALE);
  Set(FCC("SMAC"), 0x12ABCD);
  Set(FCC("SIPA"), 0xC0A80164);  // 192.168.1.100, the first octet most significant
  Set(FCC("SEDU"), 1234);
  Set(FCC("SEIU"), 7);
  Set(FCC("SENU"), 42);
  T_STARTUP_vDrawSelfTestView(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "system_status"));
}

// Runs after the status page screenshot: a transfer line, once shown, stays until a restart.
TEST_F(StartupScreens, SoftwareTransferLineWinsAndStays)
{
  auto boolean = [](FOURCHARID key, BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  // The percentage for the software transfer is stored from the start, so the first page shows
  // that it takes more than this value to bring up that transfer's line.
  H_DATABASE_bUpdateEverythingFloat(FCC("DLPC"), 50.0f, P_NORMAL, D_PERCENT, nullptr, DB_NEVER_STALE);
  boolean(FCC("DCIP"), TRUE);
  Canvas map(800, 480), both(800, 480), after(800, 480);
  // Three pages in sequence: the map transfer alone, both transfers, then neither. The order
  // matters, since the last page depends on what the earlier ones showed.
  T_STARTUP_vDrawSelfTestView(map.bmp, nullptr);
  boolean(FCC("DLIP"), TRUE);
  T_STARTUP_vDrawSelfTestView(both.bmp, nullptr);
  boolean(FCC("DCIP"), FALSE);
  boolean(FCC("DLIP"), FALSE);
  T_STARTUP_vDrawSelfTestView(after.bmp, nullptr);
  EXPECT_GT(both.count(0x07E0), 100);  // the progress bar at half
  // The second counter also counts pixels that differ, between the page with both transfers and
  // the one after them; zero means the pages are identical.
  int differ = 0, same = 0;
  for (PIXEL y = 0; y < 480; ++y)
    for (PIXEL x = 0; x < 800; ++x) {
      differ += map.at(x, y) != both.at(x, y);
      same += both.at(x, y) != after.at(x, y);
    }
  EXPECT_GT(differ, 100) << "the software transfer's line replaces the map transfer's";
  EXPECT_EQ(same, 0) << "the line stays after the transfer";
}

}  // namespace

TEST_F(StartupScreens, ScreensDrawInASixteenBitLanguage)
{
  NarrowAfter narrow;
  TEXT_vSetLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
  const std::string wide = TEXT_Wide({0x6B63, 0x5E38});
  // The entries point into the string above, and the screen state then points to this array. Both
  // are local, so they serve the draws in this test and SetUp replaces them before the next.
  const char* const wideTable[27] = {wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(),
                                     wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(),
                                     wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(),
                                     wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(),
                                     wide.c_str(), wide.c_str(), wide.c_str()};
  for (int i = 0; i < 3; ++i) g_state.apMenuText[i] = wideTable;
  g_state.bInMenu = TRUE;
  g_state.eDisclaimerState = 1;
  g_state.pcPersonalString = "Lake Runner";
  // One state has to suit six different screens, so the menu, disclaimer and burn-in values are
  // set together.
  g_state.eState = STATE_BURN_IN;
  g_state.tBurnInTimerStart = 1;
  Set(FCC("SSTS"), 27);
  for (auto draw : {T_STARTUP_vDisplaySplashScreen, T_STARTUP_vDisplayStartupMenu, T_STARTUP_vDisplayDisclaimer,
                    T_STARTUP_vDisplayIceNotification, T_STARTUP_vDrawTransducerNotDetected,
                    T_STARTUP_vDrawSelfTestView}) {
    // A fresh page per screen: on a shared one, the first screen's ink would hide a later one that
    // draws nothing.
    Canvas page(800, 480, 0x1234);
    draw(page.bmp, nullptr);
    EXPECT_FALSE(page.changed(0x1234).empty());
  }
}

TEST_F(StartupScreens, SerialNumberShowsPartsNeverStoredAsZero)
{
  const U32 unset = 0xFFFFFFFFu;
  // The number is made of 5, 2 and 4 digits: 1, 3 and 42 give 00001, 03 and 0042. A missing second
  // or third part becomes zeros, but without the first there is no number, just dashes.
  struct Case {
    U32 edu, eiu, enu;
    const char* shown;
  } cases[] = {{1, 3, 42, "00001030042"}, {1, unset, 1, "00001000001"}, {7, 2, unset, "00007020000"},
               {unset, 1, 1, "-----"}};
  for (const Case& c : cases) {
    H_DATABASE_bUpdateEverythingU32(FCC("SEDU"), c.edu, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SEIU"), c.eiu, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SENU"), c.enu, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
    char text[32];
    T_STARTUP_SCREENS_vFormatSerialNumber(text, sizeof text);
    EXPECT_STREQ(text, c.shown);
  }
  // An item that does not exist must be treated like one holding the unset value.
  H_DATABASE_vInit();  // never stored at all
  char text[32];
  T_STARTUP_SCREENS_vFormatSerialNumber(text, sizeof text);
  EXPECT_STREQ(text, "-----");
}

#undef T27
