/*
 * Drives the backlight code against a temporary board tree and a newly started settings database.
 * The level lives in the database item SBAK, while its effect is read back from the brightness and
 * run files under that root. SetUp must point the path root at the new directory before the
 * default files are made and the code under test runs.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "h_backlight.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace {

const char* const kBrightness = "/sys/class/backlight/pwm-backlight/brightness";
const char* const kRun = "/sys/class/pwm/ehrpwm.2:0/run";

// A file that cannot be opened reads as an empty string, just like an empty one, so tests for
// absence use access() instead.
std::string ReadBoardFile(const char* boardPath) {
  std::ifstream in(HP_Path(boardPath), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Returns 0xDEAD when the item is absent, because a failed fetch leaves the value untouched.
U32 Level() {
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(FCC("SBAK"), &v, nullptr, nullptr);
  return v;
}

class Backlight : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("ornax-backlight");
    ASSERT_FALSE(root_.empty());
    HP_SetRoot(root_.c_str());
    setenv("KORVEL_CWD", (root_ + "/usr/korvel").c_str(), 1);
    HP_DEVICES_vCreateDefaults(root_.c_str());
    H_DATABASE_vInit();
  }
  void TearDown() override { test_support::RemoveTree(root_); }
  std::string root_;
};

TEST_F(Backlight, StartLevelFollowsTheStoredSetting) {
  struct Case {
    U32 stored;  // 0xFFFFFFFF: nothing stored
    bool ice;
    U32 level;
    const char* brightness;
  };
  const Case cases[] = {
      {0xFFFFFFFF, false, 10, "250"},
      {0xFFFFFFFF, true, 7, "113"},
      {2, false, 5, "50"},  // too dim to read: raised to 5
      {0, true, 5, "50"},
      {8, false, 8, "150"},
      {10, true, 10, "250"},
      {12, false, 12, ""},  // out of range: kept, nothing applied
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp once, so that root is removed first; the last case's
    // root is left to the framework's own TearDown.
    TearDown();  // a fresh root and database for each case
    SetUp();
    // Without this write SBAK is absent and setup picks the level itself: 10, or 7 when SICE is
    // true.
    if (c.stored != 0xFFFFFFFF) H_DATABASE_bUpdateValueU32(FCC("SBAK"), c.stored, P_NVR);
    if (c.ice) H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    H_BACKLIGHT_vSetup(4);
    EXPECT_EQ(Level(), c.level) << c.stored << " ice " << c.ice;
    EXPECT_EQ(ReadBoardFile(kBrightness), c.brightness) << c.stored << " ice " << c.ice;
  }
}

TEST_F(Backlight, SetupNamesTheItemAndNeverTimesItOut) {
  H_BACKLIGHT_vSetup(4);
  DB_ATTRIBUTES attr = {};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("SBAK"), nullptr, nullptr, &attr));
  ASSERT_NE(attr.ppcText, nullptr);
  EXPECT_STREQ(attr.ppcText[0], "Light");
  EXPECT_EQ(attr.u32TimeOut, (U32)DB_NEVER_STALE);
}

TEST_F(Backlight, TheDisplayMailboxHearsLevelChanges) {
  const MBOX kDisplay = 4;
  ASSERT_EQ(MBOX_Init(), 0);
  while (RTXCMSG* stale = L_MBOX_Receive(kDisplay)) H_MEMORY_vDumpMail(stale);
  // Setup may itself post mail about the level, so the mailbox is emptied again afterwards and the
  // next message can only come from the change below.
  H_BACKLIGHT_vSetup(kDisplay);
  while (RTXCMSG* first = L_MBOX_Receive(kDisplay)) H_MEMORY_vDumpMail(first);
  ASSERT_TRUE(H_BACKLIGHT_bChange(-2));
  RTXCMSG* mail = L_MBOX_Receive(kDisplay);
  ASSERT_NE(mail, nullptr);
  const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)mail;
  EXPECT_EQ(m->Header.Cmd, CMD_ID_NEW_DATA);
  EXPECT_EQ(m->FourCharId, (FOURCHARID)FCC("SBAK"));
  // Nothing was stored, so setup started at 10 and the step of -2 gives 8.
  EXPECT_EQ(m->dbValue.u32Val, 8u);
  // The receiver owns the message and has to give its block back.
  H_MEMORY_vDumpMail(mail);
  H_DATABASE_vUnregisterMailbox(FCC("SBAK"), kDisplay);
}

TEST_F(Backlight, IntensityTableAndShorterValuesReplaceLongerOnes) {
  const char* const expected[] = {"1", "2", "4", "10", "25", "50", "75", "113", "150", "200", "250"};
  for (U32 level = 0; level <= 10; ++level) {
    // Writing the longest text first exposes a missing truncation: "1" written over "250" would
    // otherwise read back as "150".
    H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_MAX);
    H_BACKLIGHT_vChangeIntensity(level);
    EXPECT_EQ(ReadBoardFile(kBrightness), expected[level]) << level;
  }
  // 11 is past the end of the table; the file must still show the 250 left by level 10.
  H_BACKLIGHT_vChangeIntensity(11);
  EXPECT_EQ(ReadBoardFile(kBrightness), "250");
}

TEST_F(Backlight, OnOffWritesTheRunSwitch) {
  H_BACKLIGHT_vEnableDisableBacklight(FALSE);
  EXPECT_EQ(ReadBoardFile(kRun), "0");
  H_BACKLIGHT_vEnableDisableBacklight(TRUE);
  EXPECT_EQ(ReadBoardFile(kRun), "1");
}

TEST_F(Backlight, MissingFilesAreSkippedAndNotCreated) {
  unlink(HP_Path(kBrightness).c_str());
  unlink(HP_Path(kRun).c_str());
  unlink(HP_Path("/sys/module/board_am335x_sabrell/parameters/system_id").c_str());
  H_BACKLIGHT_vSetup(4);
  H_BACKLIGHT_vChangeIntensity(3);
  H_BACKLIGHT_vEnableDisableBacklight(TRUE);
  EXPECT_NE(access(HP_Path(kBrightness).c_str(), F_OK), 0);
  EXPECT_NE(access(HP_Path(kRun).c_str(), F_OK), 0);
  // The level is still stored in the database although no file could take it.
  EXPECT_EQ(Level(), 10u);
}

TEST_F(Backlight, StepStopsAtTheEnds) {
  struct Case {
    U32 start;
    S32 amount;
    BOOLEAN result;
    U32 level;
  };
  // A step is clamped to 0..10 and reports TRUE only if the level moved: 9 + 5 ends at 10, and 6 -
  // 10 ends at 0 instead of wrapping as an unsigned value. A start of 12 is already out of range
  // and is left alone.
  const Case cases[] = {
      {9, 5, TRUE, 10}, {10, 1, FALSE, 10}, {12, 1, FALSE, 12}, {0, -1, FALSE, 0},
      {3, -5, TRUE, 0}, {5, 0, FALSE, 5},   {4, 2, TRUE, 6},    {6, -10, TRUE, 0},
  };
  for (const auto& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), c.start, P_NORMAL);
    EXPECT_EQ(H_BACKLIGHT_bChange(c.amount), c.result) << c.start << " by " << c.amount;
    EXPECT_EQ(Level(), c.level) << c.start << " by " << c.amount;
  }
  // With no stored level there is nothing to step from, so the change is refused.
  H_DATABASE_vDeleteEntry(FCC("SBAK"));
  EXPECT_FALSE(H_BACKLIGHT_bChange(1));
}

TEST_F(Backlight, RestoreBringsBackTheSavedLevel) {
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), 6, P_NORMAL);
  H_BACKLIGHT_vSave();
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), 2, P_NORMAL);
  H_BACKLIGHT_vRestore();
  EXPECT_EQ(Level(), 6u);
  // an invalid level is not remembered
  H_DATABASE_vDeleteEntry(FCC("SBAK"));
  // The item is gone, so this save leaves the earlier 6 in place, and the restore below replaces 1
  // with 6.
  H_BACKLIGHT_vSave();
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), 1, P_NORMAL);
  H_BACKLIGHT_vRestore();
  EXPECT_EQ(Level(), 6u);
}

}  // namespace
