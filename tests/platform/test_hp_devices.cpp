#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hp_devices.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadReal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Truncates and rewrites the same file instead of replacing it, so a descriptor opened earlier
// sees the new bytes. The pulse counter tests depend on this.
void WriteReal(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class HostDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("ornax-hpdev");
    ASSERT_FALSE(root_.empty());
    HP_SetRoot(root_.c_str());
    HP_DEVICES_vCreateDefaults(root_.c_str());
  }
  void TearDown() override { test_support::RemoveTree(root_); }
  std::string root_;
};

TEST_F(HostDevices, DefaultsAreCreatedOnceAndNeverOverwritten) {
  // The length is given because a string built from a bare literal would end at the first zero
  // byte.
  EXPECT_EQ(ReadReal(root_ + "/dev/paddlewheel"), std::string(4, '\0'));
  EXPECT_EQ(ReadReal(root_ + "/sys/module/board_am335x_sabrell/parameters/system_id"), "0");
  EXPECT_EQ(ReadReal(root_ + "/dev/buzzer0"), "");
  EXPECT_EQ(access((root_ + "/sys/class/backlight/pwm-backlight/brightness").c_str(), W_OK), 0);
  EXPECT_EQ(access((root_ + "/sys/class/pwm/ehrpwm.2:0/run").c_str(), W_OK), 0);
  // 17 differs from the default 0, so a second set-up that wrote its defaults again would show.
  WriteReal(root_ + "/sys/module/board_am335x_sabrell/parameters/system_id", "17");
  HP_DEVICES_vCreateDefaults(root_.c_str());
  EXPECT_EQ(ReadReal(root_ + "/sys/module/board_am335x_sabrell/parameters/system_id"), "17");
}

TEST_F(HostDevices, ValueFilesAreReplacedAndReadFromTheStart) {
  const char* path = "/sys/class/backlight/pwm-backlight/brightness";
  EXPECT_TRUE(HP_DEV_bWriteValueFile(path, "250", 3));
  // The shorter value comes second on purpose: writing 25 over 250 without cutting the file would
  // leave 250.
  EXPECT_TRUE(HP_DEV_bWriteValueFile(path, "25", 2));
  EXPECT_EQ(ReadReal(HP_Path(path)), "25");
  char buf[8] = {};
  EXPECT_EQ(HP_DEV_nReadValueFile(path, buf, sizeof buf), 2);
  // A repeated read gives two bytes again, not an end of file: every call begins at offset 0.
  EXPECT_EQ(HP_DEV_nReadValueFile(path, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "25");
  // missing files are neither read nor created
  EXPECT_EQ(HP_DEV_nReadValueFile("/sys/class/none/value", buf, sizeof buf), -1);
  EXPECT_FALSE(HP_DEV_bWriteValueFile("/sys/class/none/value", "1", 1));
  EXPECT_NE(access(HP_Path("/sys/class/none/value").c_str(), F_OK), 0);
  // nothing outside the root is written
  EXPECT_FALSE(HP_DEV_bWriteValueFile("/etc/hostname", "x", 1));
}

TEST_F(HostDevices, PulseCountIsLittleEndianAndShortReadsFail) {
  int fd = HP_DEV_nOpenPulseCounter("/dev/paddlewheel");
  ASSERT_GE(fd, 0);
  // Starts at 1 so that the 0 expected below can only have come from the file.
  uint32_t count = 1;
  EXPECT_TRUE(HP_DEV_bReadPulseCount(fd, &count));
  EXPECT_EQ(count, 0u);
  WriteReal(root_ + "/dev/paddlewheel", std::string("\x78\x56\x34\x12", 4));
  EXPECT_TRUE(HP_DEV_bReadPulseCount(fd, &count));
  EXPECT_EQ(count, 0x12345678u);
  WriteReal(root_ + "/dev/paddlewheel", std::string("\x01\x02", 2));
  EXPECT_FALSE(HP_DEV_bReadPulseCount(fd, &count));
  close(fd);
  EXPECT_EQ(HP_DEV_nOpenPulseCounter("/dev/nothing"), -1);
}

TEST_F(HostDevices, PulseGeneratorAddsPulsesAtItsRate) {
  int fd = HP_DEV_nOpenPulseCounter("/dev/paddlewheel");
  ASSERT_GE(fd, 0);
  uint32_t before = 0, after = 0;
  ASSERT_TRUE(HP_DEV_bReadPulseCount(fd, &before));
  WriteReal(root_ + "/dev/paddlewheel.hz", "100000");
  // At 100000 pulses a second, 20 ms is nominally 2000 pulses; only growth is required.
  usleep(20 * 1000);
  ASSERT_TRUE(HP_DEV_bReadPulseCount(fd, &after));
  EXPECT_GT(after, before);  // how many depends on the scheduler
  close(fd);
}

TEST_F(HostDevices, BuzzerJournalsEachPitchAndTheSilence) {
  int fd = HP_DEV_nOpenBuzzer("/dev/buzzer0");
  ASSERT_GT(fd, 0);
  EXPECT_TRUE(HP_DEV_bWriteBuzzer(fd, 3000));
  HP_DEV_vCloseBuzzer(fd);
  std::istringstream lines(ReadReal(root_ + "/dev/buzzer0"));
  // The starting values make a missing line fail: without a second pair ms2 stays -1, below any
  // real time, and hz2 stays 1 instead of the 0 that closing writes.
  long long ms1 = -1, ms2 = -1;
  unsigned hz1 = 1, hz2 = 1;
  lines >> ms1 >> hz1 >> ms2 >> hz2;
  EXPECT_EQ(hz1, 3000u);
  EXPECT_EQ(hz2, 0u);
  EXPECT_GE(ms2, ms1);
  EXPECT_EQ(HP_DEV_nOpenBuzzer("/dev/buzzer"), -1);  // absent: not created
}

}  // namespace
