/*
 * Plays tones into a buzzer journal under a temporary root and compares the frequencies written
 * there. Starting a tone opens a device if none is open and adds a line; stopping adds a 0 and
 * closes it. The open device is state shared between calls, so each test ends with a stop.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "h_tone.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "l_options.h"
#include "temp_dir.h"

namespace {

// The frequencies of the buzzer journal's "ms Hz" lines.
std::vector<unsigned> Played(const char* boardPath) {
  std::ifstream in(HP_Path(boardPath));
  std::vector<unsigned> hz;
  long long ms;
  unsigned f;
  while (in >> ms >> f) hz.push_back(f);
  return hz;
}

class BuzzerTone : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("ornax-tone");
    ASSERT_FALSE(root_.empty());
    HP_SetRoot(root_.c_str());
    HP_DEVICES_vCreateDefaults(root_.c_str());
    opt_notone = FALSE;
  }
  void TearDown() override {
    // Closes a device that a failed test left open, before its directory goes.
    H_TONE_vStopTone();
    opt_notone = FALSE;
    test_support::RemoveTree(root_);
  }
  std::string root_;
};

TEST_F(BuzzerTone, PitchChangesWhileSoundingAndStopSilences) {
  H_TONE_vInit();
  H_TONE_vStartTone(440.7f);
  H_TONE_vStartTone(880.0f);
  H_TONE_vStopTone();
  H_TONE_vStopTone();  // already closed: nothing
  // 440.7 is cut to 440, not rounded to 441, and the second stop adds no second 0.
  EXPECT_EQ(Played("/dev/buzzer0"), (std::vector<unsigned>{440, 880, 0}));
}

TEST_F(BuzzerTone, FallsBackToTheSecondDevice) {
  unlink(HP_Path("/dev/buzzer0").c_str());
  { std::ofstream(HP_Path("/dev/buzzer")); }
  H_TONE_vStartTone(2000.0f);
  H_TONE_vStopTone();
  EXPECT_EQ(Played("/dev/buzzer"), (std::vector<unsigned>{2000, 0}));
  EXPECT_NE(access(HP_Path("/dev/buzzer0").c_str(), F_OK), 0);
}

TEST_F(BuzzerTone, MissingDevicesAndNoToneStaySilent) {
  opt_notone = TRUE;
  H_TONE_vStartTone(440.0f);
  H_TONE_vStopTone();
  EXPECT_TRUE(Played("/dev/buzzer0").empty());

  opt_notone = FALSE;
  unlink(HP_Path("/dev/buzzer0").c_str());
  H_TONE_vStartTone(440.0f);
  H_TONE_vStopTone();
  // Looking for a device must not create one, or a plain file would pass for a buzzer.
  EXPECT_NE(access(HP_Path("/dev/buzzer0").c_str(), F_OK), 0);
  EXPECT_NE(access(HP_Path("/dev/buzzer").c_str(), F_OK), 0);
}

// The option is heeded only when a tone begins: 660 still gets through because the device is
// already open.
TEST_F(BuzzerTone, NoToneStillChangesAToneAlreadySounding) {
  H_TONE_vStartTone(440.0f);
  opt_notone = TRUE;
  H_TONE_vStartTone(660.0f);
  H_TONE_vStopTone();
  EXPECT_EQ(Played("/dev/buzzer0"), (std::vector<unsigned>{440, 660, 0}));
}

}  // namespace
