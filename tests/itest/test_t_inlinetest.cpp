// The test station's line protocol: framing, the command letters and their replies, the
// numbered tests that answer at once, and the key and timer rules of the interactive ones.
#include <string.h>

#include <string>
#include <vector>

#include "itest_fixture.h"
#include "t_inlinetest_int.h"
#include "u_keyboard.h"
#include "version.h"

using namespace itest_test;

TEST_F(Station, LinesAreFramedByHashAndLineEnd)
{
  SetU32("SLNG", 1);
  // characters before '#' are ignored, LF after CR too; a letter not in the table answers nothing
  EXPECT_EQ(Send("?xx#rSLNG\r\n"), (std::vector<std::string>{"Command received--processing", "1"}));
  EXPECT_EQ(Reply("#q"), "<none>");
  // a letter without argument must be followed by the line end: else nothing, and the next '#'
  // starts a new line
  EXPECT_EQ(Send("#Sx#rSLNG\n"), (std::vector<std::string>{"Command received--processing", "1"}));
  // an argument of 600 characters runs after its 511th with those
  const std::vector<std::string> longLine = Send("#d" + std::string(600, 'a') + "\r");
  ASSERT_EQ(longLine.size(), 2u);
  EXPECT_EQ(longLine[1], std::string(511, 'a'));
}

TEST_F(Station, SettingsAreReadAndOnlySettingsKeysWritten)
{
  EXPECT_EQ(Reply("#wSLNG,3"), "#ACK");
  EXPECT_EQ(S32Item("SLNG"), 3);
  EXPECT_TRUE(Signalled(SEMA_NVRAM_UPDATE)) << "the settings are saved";
  EXPECT_EQ(Reply("#wSUNT, -2"), "#ACK");
  EXPECT_EQ(Reply("#rSUNT"), "-2");
  EXPECT_EQ(Reply("#rXXXX"), "#NAK");
  // the tasks' mailboxes and the system state are not the station's to write
  SetU32("CCST", 9);
  EXPECT_EQ(Reply("#wCCST,4"), "#NAK");
  EXPECT_EQ(Reply("#wTTST,5"), "#NAK");
  EXPECT_EQ(S32Item("CCST"), 9);
  EXPECT_EQ(Reply("#wSL"), "#NAK");
}

TEST_F(Station, CommandRepliesTable)
{
  const struct {
    const char* line;
    std::string reply;
  } cases[] = {
      {"#v", std::string("app version ") + VERSION_pversion_infoGetCurrentVersion()->version},
      {"#v,app", std::string("app version ") + VERSION_pversion_infoGetCurrentVersion()->version},
      {"#vX", "X"},
      {"#v,abc", ",abc"},
      {"#v,spi", ""},  // no boot partition on this platform
      {"#p", "No GPU"},
      {"#i hello", " hello"},
      {"#d", ""},
      {"#lrm -rf /", "Error in system command!"},
      {"#t6,1", "6"},
      {"#t4", "4"},
      {"#t99", "99"},
      {"#t5,0,4", "Backlight is now level 3\n"},
      {"#t16,7", "#NAK"},
      {"#t47", "#NAK"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reply(c.line), c.reply) << c.line;
  // no address to ping: the failure with an empty address and message, or no eth0 at all
  const std::string eth = Reply("#t20,");
  EXPECT_TRUE(eth == "Ethernet Test Fail--ping address  " || eth == "Ethernet Test Fail--Error--No ethernet address") << eth;
  EXPECT_STREQ(s_strStartingTest, "Waiting for Test Command") << "#d empty restores it";
}

TEST_F(Station, ADisplayMessageShowsAndTheStatusReturns)
{
  EXPECT_EQ(Reply("#dHello line"), "Hello line");
  EXPECT_STREQ(s_strStartingTest, "Hello line");
  EXPECT_EQ(Reply("#d"), "");
  EXPECT_STREQ(s_strStartingTest, "Waiting for Test Command");
}

TEST_F(Station, SensorTestsAnswerWithTheirVerdict)
{
  EXPECT_EQ(Reply("#t8,5,1,0"), "Paddle Wheel Test --No speed detected");
  SetFloat("ISTW", 5.0f);
  EXPECT_EQ(Reply("#t8,5,1,0"), "Paddle Wheel Test Pass , 5") << "a reading equal to a limit passes";
  EXPECT_EQ(Reply("#t8,1,5,0"), "Paddle Wheel Test Fail , 5") << "min above max passes nothing";
  SetFloat("IVLT", 11.6f);
  EXPECT_EQ(Reply("#t12,12,12,0"), "Battery Test Pass , 12") << "11.6 V shows and compares as 12";
  EXPECT_EQ(Reply("#t9,30,10,0"), "#NAK") << "no transducer temperature";
  SetFloat("ITMT", 20.4f);
  EXPECT_EQ(Reply("#t9,30,10,0"), "Transducer Water Test Pass , 20");
  EXPECT_EQ(s_testParams.s16MaxTransducerTemp, 30);
}

TEST_F(Station, FinishedPassSetsTheRunBitAndFailLeavesIt)
{
  SetU32("STTP", 0x5);
  EXPECT_EQ(Reply("#t31"), "#ACK");
  EXPECT_EQ((U32)S32Item("STTP"), 0x40000005u);
  H_DATABASE_vDeleteEntry(FCC("STTP"));
  SetU32("STTP", 0x5);
  EXPECT_EQ(Reply("#t32"), "#NAK");
  EXPECT_EQ((U32)S32Item("STTP"), 0x5u);
  T_INLINETEST_vResetForTest(FALSE);
  EXPECT_EQ(Reply("#t31"), "31") << "not driven by a station: the argument";
}

TEST_F(Station, InteractiveTestsEndByKeyAsTheirRulesSay)
{
  // backlight set at once: no timer runs, so Menu is refused until the count has run out; Exit fails
  Reply("#t5,0,4");
  T_INLINETEST_vKeyForTest(KEY_BIT_MENU, KEY_DOWN, CURSOR_UP);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(s_eCurrentTest, TESTING_BACK_LIGHT);
  g_lines.clear();
  T_INLINETEST_vKeyForTest(KEY_BIT_EXIT, KEY_DOWN, CURSOR_UP);
  EXPECT_EQ(g_lines, (std::vector<std::string>{"Fail"}));
  EXPECT_EQ(s_eCurrentTest, WAITING_FOR_TEST);
  // the buzzer: the timer sounds the tone; Menu passes
  Reply("#t6");
  T_INLINETEST_vTimerForTest();
  EXPECT_TRUE(Signalled(SEMA_FISH_ALARM_LARGE));
  g_lines.clear();
  T_INLINETEST_vKeyForTest(KEY_BIT_MENU, KEY_DOWN, CURSOR_UP);
  EXPECT_EQ(g_lines, (std::vector<std::string>{"Pass"}));
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  T_INLINETEST_vTimerForTest();
  EXPECT_FALSE(Signalled(SEMA_FISH_ALARM_LARGE)) << "after the pass the timer only redraws";
  // display: green first, then red, black, blue; Menu refused until the cycle has been seen
  Reply("#t2,0");
  const int expected[] = {1, 2, 3, 0, 1};
  for (int e : expected) {
    EXPECT_EQ(s_s32DisplayNextColor % 4, e);
    T_INLINETEST_vTimerForTest();
  }
  Reply("#t2,2,255,0,0");
  EXPECT_EQ(s_s32DisplayColor, 0xF800);
  g_lines.clear();
  T_INLINETEST_vKeyForTest(KEY_BIT_MENU, KEY_DOWN, CURSOR_UP);
  EXPECT_EQ(g_lines, (std::vector<std::string>{"Pass"}));
  EXPECT_EQ(s_s32DisplayColor, -1) << "the picture ends with the verdict";
  Reply("#t2,0");
  T_INLINETEST_vKeyForTest(KEY_BIT_GOTO, KEY_DOWN, CURSOR_UP);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "keys other than Menu and Exit";
}

TEST_F(Station, TheKeypadSequenceGoesFromViewToTheWestRelease)
{
  Reply("#t1,60000");
  const auto key = [](U32 bit, KEY_STATE state, CURSOR_POSITION c = CURSOR_UP) { T_INLINETEST_vKeyForTest(bit, state, c); };
  // Menu out of turn: back to the View press, refused
  key(KEY_BIT_VIEW, KEY_DOWN);
  key(KEY_BIT_MENU, KEY_DOWN);
  EXPECT_EQ(s_eCurrentKey, TESTING_KEY_VIEW_DOWN);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  for (U32 bit : {KEY_BIT_VIEW, KEY_BIT_MENU, KEY_BIT_EXIT, KEY_BIT_POWER, KEY_BIT_GOTO, KEY_BIT_MARK, KEY_BIT_INFO,
                  KEY_BIT_ZOOM_OUT, KEY_BIT_ZOOM_IN}) {
    key(bit, KEY_DOWN);
    key(bit, KEY_UP);
  }
  EXPECT_EQ(s_eCurrentKey, TESTING_KEY_CURSOR_NORTH_DOWN);
  g_lines.clear();
  for (CURSOR_POSITION c : {CURSOR_NORTH, CURSOR_SOUTH, CURSOR_EAST, CURSOR_WEST}) {
    key(KEY_BIT_CURSOR, KEY_DOWN, c);
    key(KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
  }
  ASSERT_FALSE(g_lines.empty());
  EXPECT_EQ(g_lines.back(), "Pass");
  EXPECT_EQ(s_eCurrentTest, WAITING_FOR_TEST);
  EXPECT_STREQ(s_strLastKeyAction, "") << "both action texts emptied";
}

TEST_F(Station, SonarTestOfTheUnpingableBeamFailsWithoutAReset)
{
  EXPECT_EQ(Reply("#t7,5,200,1,0,10,200,5,40,30,3000"), "");
  g_lines.clear();
  T_INLINETEST_vTimerForTest();
  EXPECT_EQ(g_lines, (std::vector<std::string>{"Sonar Test Fail,0,0,0"}));
}

// The tuning test's samples around a depth: the nine each side of its sample, the centre
// marked, none outside the record; a depth whose sample passes 32 bits (the station's bytes) or
// is negative shows none, also where its product with 416 wrapped to 32 bits lands in the record.
TEST_F(Station, SonarTuningShowsTheSamplesAroundItsDepth)
{
  const struct {
    const char* line;
    const char* reply;
  } cases[] = {
      {"?#t21,0,200,0,0,830000000,100", ""},
      {"#t21,0,200,0,0,-830000000,100", ""},
      {"#t21,0,200,0,0,2147483647,100", ""},
      {"#t21,0,200,0,0,268435456,100", ""},  // sample 2^32; wrapped, the product is 0
      {"#t21,0,200,0,0,0,100", ">> 0 << 0, 0, 0, 0, 0, 0, 0, 0, 0, "},
      {"#t21,0,200,0,0,5,100", "0, 0, 0, 0, 0, 0, 0, 0, 0, >> 0 << 0, 0, 0, 0, 0, 0, 0, 0, 0, "},
  };
  for (const auto& c : cases) EXPECT_EQ(Reply(c.line), c.reply) << c.line;
}

// The sonar evaluation: the peak from sample 50 on (the first of equal ones), its depth at 26 us a
// sample over 416, the noise mean, each against the beam's limits; a pass or the beam time-out
// decides, and one tick after the decision the result line goes out.
TEST_F(Station, SonarEvaluationAgainstTheBeamsLimits)
{
  Reply("#t7,2,200,1,0,10,200,5,40,30,3000");  // beam 2, depth 5..40, noise at most 30, 3 s
  std::vector<U8> sonar(4096, 3), noise(50, 20);
  sonar[40] = 250;  // before sample 50: not counted
  sonar[400] = 120;
  sonar[800] = 120;  // equal, later: the first stays
  T_INLINETEST_vEvaluateSonarForTest(sonar.data(), noise.data());
  EXPECT_EQ(s_sonarCurrentDisplayData.u16Signal, 120);
  EXPECT_EQ(s_sonarCurrentDisplayData.u16Depth, 400 * 26 / 416);
  EXPECT_EQ(s_sonarCurrentDisplayData.u16Noise, 20);
  EXPECT_EQ(s_eTestResult, PASS);
  // a peak beyond 65,535 us is not wrapped: sample 3000 is 78,000 us, depth 187
  Reply("#t7,2,200,1,0,10,200,5,400,30,3000");
  std::vector<U8> deep(4096, 0);
  deep[3000] = 50;
  T_INLINETEST_vEvaluateSonarForTest(deep.data(), noise.data());
  EXPECT_EQ(s_sonarCurrentDisplayData.u16Depth, 187);
  // too noisy: fails only once the beam time-out has passed (500 ms a ping, 3 s)
  Reply("#t7,2,200,1,0,10,200,5,40,10,3000");
  for (int i = 0; i < 5; i++) T_INLINETEST_vEvaluateSonarForTest(sonar.data(), noise.data());
  EXPECT_EQ(s_eTestResult, PENDING);
  T_INLINETEST_vEvaluateSonarForTest(sonar.data(), noise.data());
  EXPECT_EQ(s_eTestResult, FAIL);
  EXPECT_FALSE(s_sonarCurrentDisplayData.bNoisePass);
}
