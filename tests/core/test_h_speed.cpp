/*
 * Feeds the speed measurement from a device file and a clock that the tests control. Speed comes
 * from the difference between two counts over the time between two calls: the pulse rate selects a
 * calibration factor, and the result is in metres per second. The first call after a reset only
 * takes the base, so Start makes that call before a test moves the clock and writes a new count.
 * The count, the clock and the module's state outlive a single call, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "h_speed.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "u_convert.h"
#include "temp_dir.h"

namespace {

U32 g_nowMs = 0;
U32 FakeNow() { return g_nowMs; }

// Writes the count low byte first and drops the old content, so a smaller `bytes` leaves a truly
// short file: 112 with 2 bytes is 70 00 in hex. The file must already exist, since open is not
// asked to create it.
void WriteCount(U32 count, size_t bytes = 4) {
  unsigned char b[4] = {(unsigned char)count, (unsigned char)(count >> 8), (unsigned char)(count >> 16),
                        (unsigned char)(count >> 24)};
  int fd = open(HP_Path("/dev/paddlewheel").c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, b, bytes), (ssize_t)bytes);
  close(fd);
}

double MetresPerSecond(double knots) { return knots * (double)0.5144456f; }

class PaddleWheelSpeed : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("ornax-speed");
    ASSERT_FALSE(root_.empty());
    HP_SetRoot(root_.c_str());
    setenv("KORVEL_CWD", (root_ + "/usr/korvel").c_str(), 1);
    HP_DEVICES_vCreateDefaults(root_.c_str());
    U_CONVERT_vInitialiseConversionUtility();
    H_SPEED_vResetForTest();
    H_SPEED_vSetClockForTest(FakeNow);
    g_nowMs = 5000;
  }
  void TearDown() override {
    H_SPEED_vResetForTest();
    H_SPEED_vSetClockForTest(nullptr);
    test_support::RemoveTree(root_);
  }
  // Starts the measurement at count `base`.
  void Start(U32 base) {
    WriteCount(base);
    H_SPEED_vInit();
    F32 v = -1.0f;
    EXPECT_FALSE(H_SPEED_bGetSpeed(&v));  // first call: not found yet, nothing written
    EXPECT_EQ(v, -1.0f);
  }
  std::string root_;
};

TEST_F(PaddleWheelSpeed, RateBandChoosesTheCalibration) {
  struct Case {
    U32 pulses, ms;
    double knots;
    BOOLEAN found;
  };
  const Case cases[] = {
      {12, 1000, 12 * (double)2.0027227f * 0.1, TRUE},   // band 1
      {10, 1000, 10 * (double)2.2063894f * 0.1, TRUE},   // 10 Hz is still band 0
      {11, 1000, 11 * (double)2.0027227f * 0.1, TRUE},
      {1, 2000, 0.5 * (double)2.2063894f * 0.1, TRUE},   // below 1 Hz: band 0
      {55, 500, 110 * (double)1.9188033f * 0.1, TRUE},   // 110 Hz: last band
      {2000, 1000, 2000 * (double)1.9188033f * 0.1, FALSE},  // implausible
  };
  // The clock runs on from case to case; the reset makes Start take a new base. 55 pulses in 500
  // ms are 110 Hz.
  for (const auto& c : cases) {
    H_SPEED_vResetForTest();
    Start(1000);
    g_nowMs += c.ms;
    WriteCount(1000 + c.pulses);
    F32 v = 0;
    EXPECT_EQ(H_SPEED_bGetSpeed(&v), c.found) << c.pulses << " in " << c.ms;
    // Checked for the implausible row too: the speed is written even when the answer is FALSE.
    EXPECT_NEAR(v, MetresPerSecond(c.knots), 1e-5) << c.pulses << " in " << c.ms;
  }
}

TEST_F(PaddleWheelSpeed, NoPulsesGivesZeroAndKeepsTheFoundState) {
  Start(0);
  g_nowMs += 1000;
  WriteCount(12);
  F32 v = 0;
  EXPECT_TRUE(H_SPEED_bGetSpeed(&v));
  // The count stays at 12, so the difference is 0: a standing wheel, not a lost one.
  g_nowMs += 1000;
  EXPECT_TRUE(H_SPEED_bGetSpeed(&v));  // still found
  EXPECT_EQ(v, 0.0f);
}

TEST_F(PaddleWheelSpeed, NoElapsedTimeWritesNothingAndKeepsThePulses) {
  Start(0);
  WriteCount(6);
  F32 v = -1.0f;
  EXPECT_FALSE(H_SPEED_bGetSpeed(&v));
  EXPECT_EQ(v, -1.0f);
  // The 6 pulses seen at zero elapsed time still count: 6 in 500 ms is 12 Hz. Had the earlier call
  // taken them, the speed would be 0.
  g_nowMs += 500;
  EXPECT_TRUE(H_SPEED_bGetSpeed(&v));
  EXPECT_NEAR(v, MetresPerSecond(12 * (double)2.0027227f * 0.1), 1e-5);
}

TEST_F(PaddleWheelSpeed, CounterAndClockWrapAround) {
  // 512 ms before the wrap, so the later reading is 488; unsigned subtraction still gives 1000.
  g_nowMs = 0xFFFFFE00u;
  Start(0xFFFFFFF8u);
  g_nowMs += 1000;  // wraps
  WriteCount(4);    // 12 pulses across the wrap
  F32 v = 0;
  EXPECT_TRUE(H_SPEED_bGetSpeed(&v));
  EXPECT_NEAR(v, MetresPerSecond(12 * (double)2.0027227f * 0.1), 1e-5);
}

TEST_F(PaddleWheelSpeed, ShortReadCountsNoPulses) {
  H_SPEED_vInit();
  WriteCount(100);
  EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u);  // first reading
  WriteCount(112, 2);                       // truncated record
  EXPECT_EQ(DD_SPEED_u32GetPulses(), 0u);
  WriteCount(112);
  // The short record must not move the base: 112 - 100 is 12.
  EXPECT_EQ(DD_SPEED_u32GetPulses(), 12u);
}

TEST_F(PaddleWheelSpeed, MissingDeviceIsFatal) {
  unlink(HP_Path("/dev/paddlewheel").c_str());
  EXPECT_EXIT(H_SPEED_vInit(), ::testing::ExitedWithCode(10), "");
}

}  // namespace
