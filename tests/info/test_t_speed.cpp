// The speed task: water speed from the paddle-wheel count with the calibration, boat speed from
// GPS first, the trip log's distance, time and average over uneven polls, its reset, the
// point-of-sale walk and playback.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <math.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_speed.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "model.h"
#include "t_speed.h"
#include "t_startup.h"
#include "u_convert.h"
#include "temp_dir.h"

namespace {

// The sensor's clock in milliseconds. It moves when a test moves it, so the pulses between two
// polls give an exact frequency.
U32 g_speedNowMs = 0;
U32 SpeedNow() { return g_speedNowMs; }

// Runs the speed task against a device tree in a temporary directory. Two times are under control:
// the sensor's clock, from which the paddle-wheel frequency follows, and the elapsed time given to
// the trip log. They are set separately, so advancing one does not move the other.
class Speed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    root_ = test_support::MakeTempDir("ornax-tspeed");
    ASSERT_FALSE(root_.empty());
    HP_SetRoot(root_.c_str());
    setenv("KORVEL_CWD", (root_ + "/usr/korvel").c_str(), 1);
    // PollAt opens the paddle-wheel file without creating it, so the default devices must exist
    // under the new root first.
    HP_DEVICES_vCreateDefaults(root_.c_str());
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    // Forgets the previous count, so that the first poll of a test is again a baseline.
    H_SPEED_vResetForTest();
    H_SPEED_vSetClockForTest(SpeedNow);
    g_speedNowMs = 1000;
    count_ = 0;
    // No elapsed time, so the trip stands still until a test gives it some.
    T_SPEED_vSetElapsedForTest(0);
    T_SPEED_vSetup();
    Run(STATE_NORMAL_RUN);
  }
  void TearDown() override
  {
    H_SPEED_vResetForTest();
    H_SPEED_vSetClockForTest(nullptr);
    T_SPEED_vSetElapsedForTest(0);
    EXPECT_EQ(system(("rm -rf '" + root_ + "'").c_str()), 0);
  }
  // The state is stored before the message is handled, so the task already finds it when told to
  // run.
  static void Run(U32 state)
  {
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), state, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    GENERIC_MESSAGE m = {};
    m.Cmd = CMD_ID_RUN_SYSTEM;
    T_SPEED_vHandleMail(&m);
  }
  // One second of paddle-wheel pulses at hz, then a poll.
  void PollAt(U32 hz)
  {
    // The device reports a running total, not a rate, so the pulses are added up.
    count_ += hz;
    // Least significant byte first: a total of 300 is written as 44, 1, 0, 0.
    unsigned char b[4] = {(unsigned char)count_, (unsigned char)(count_ >> 8), (unsigned char)(count_ >> 16),
                          (unsigned char)(count_ >> 24)};
    int fd = open(HP_Path("/dev/paddlewheel").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_EQ(write(fd, b, 4), 4);
    close(fd);
    // The second must pass before the poll: 20 new pulses over 1000 ms make 20 Hz.
    g_speedNowMs += 1000;
    T_SPEED_vOnTimer();
  }
  // Gives the task the change by message alone; the percentage is signed, so -20 lowers the speed
  // by a fifth.
  static void Calibrate(S32 percent)
  {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC("SCAS");
    m.dbValue.s32Val = percent;
    m.bValid = TRUE;
    T_SPEED_vHandleMail(&m.Header);
  }
  static F32 Float(FOURCHARID key)
  {
    // A missing item leaves NAN, which fails the comparisons instead of passing for a speed of
    // zero.
    F32 f = NAN;
    H_DATABASE_bFetchFloat(key, &f, nullptr, nullptr);
    return f;
  }
  static U32 U(FOURCHARID key)
  {
    // Stands for a missing item, so that it cannot be taken for a stored 0.
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
    return v;
  }
  std::string root_;
  U32 count_ = 0;
};

// 20 Hz lies in the second band of the sensor: 20 x 2.0027227 x 0.1 knots.
const double kTwentyHzMps = 20 * 2.0027227 * 0.1 * (double)0.5144456f;

TEST_F(Speed, WaterSpeedFromTheSecondConsecutiveReadingWithCalibration)
{
  struct Case {
    S32 calibration;
    double factor;
  } cases[] = {{0, 1.0}, {10, 1.1}, {-20, 0.8}};
  for (const Case& c : cases) {
    SetUp();
    Calibrate(c.calibration);
    PollAt(20);  // the sensor's baseline
    PollAt(20);  // first valid reading: only remembered
    EXPECT_FALSE(H_DATABASE_bFetch(FCC("ISTW"), nullptr, nullptr, nullptr)) << c.calibration;
    PollAt(20);
    // 20 Hz is about 4.005 knots or 2.061 m/s; +10 percent makes 2.267 and -20 percent 1.648.
    EXPECT_NEAR(Float(FCC("ISTW")), kTwentyHzMps * c.factor, 1e-3) << c.calibration;
    // BSTW holds the key of the item that supplies the water speed, not a speed.
    EXPECT_EQ(U(FCC("BSTW")), (U32)FCC("ISTW"));
    EXPECT_NEAR(Float(FCC("ISPD")), kTwentyHzMps * c.factor, 1e-3);  // no GPS: the water speed
    TearDown();
  }
  SetUp();
}

TEST_F(Speed, TripAdvancesBySpeedOverElapsedTimeWithExcessCarried)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("ISOG"), 10.0f, P_NORMAL, D_SPEED, nullptr, DB_NEVER_STALE);
  T_SPEED_vOnTimer();  // first detection: items made, the trip does not move
  EXPECT_EQ(U(FCC("BSPD")), (U32)FCC("ISPD"));
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("BTLX"), nullptr, nullptr, nullptr));
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 0.0f);
  for (U32 ms : {1000u, 1000u, 500u}) {
    T_SPEED_vSetElapsedForTest(ms);
    T_SPEED_vOnTimer();
  }
  // 10 m/s over 1000 + 1000 + 500 ms is 25 m.
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 25.0f);
  // The stored time counts whole seconds; the remaining 500 ms are carried.
  EXPECT_EQ(U(FCC("STLT")), 2u);
  // The average uses the carried part as well: 25 / 2.5 = 10, where the two whole seconds alone
  // would give 12.5.
  EXPECT_NEAR(Float(FCC("ITLS")), 25.0 / 2.5, 1e-5);
  EXPECT_FLOAT_EQ(Float(FCC("ISPD")), 10.0f);

  T_SPEED_vResetTripLog();
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 0.0f);
  EXPECT_EQ(U(FCC("STLT")), 0u);
  T_SPEED_vSetElapsedForTest(1000);
  T_SPEED_vOnTimer();
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 10.0f);  // carried excess of 500 ms plus 1000: one second more
  EXPECT_EQ(U(FCC("STLT")), 1u);
}

TEST_F(Speed, StoredTripIsContinuedAndPlaybackStandsStill)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("STLD"), 100.0f, P_NVR, D_DISTANCE, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("STLT"), 50, P_NVR, D_TIME, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ISOG"), 2.0f, P_NORMAL, D_SPEED, nullptr, DB_NEVER_STALE);
  T_SPEED_vOnTimer();
  // The average comes from the stored trip at once: 100 m in 50 s.
  EXPECT_FLOAT_EQ(Float(FCC("ITLS")), 2.0f);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_NORMAL);
  T_SPEED_vSetElapsedForTest(1000);
  T_SPEED_vOnTimer();
  // The same speed and elapsed time that later add 2 m must change nothing during playback.
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 100.0f);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  T_SPEED_vOnTimer();
  // Back in normal running, one second at 2 m/s is added to the stored 100 m and 50 s.
  EXPECT_FLOAT_EQ(Float(FCC("STLD")), 102.0f);
  EXPECT_EQ(U(FCC("STLT")), 51u);
}

TEST_F(Speed, PointOfSaleWalksBetweenFourAndNineNine)
{
  Run(STATE_POINT_OF_SALE);
  // A fixed seed makes the walk the same for a given C library, so a failing step can be repeated.
  srand(7);
  for (int i = 0; i < 200; ++i) {
    g_speedNowMs += 1000;
    T_SPEED_vOnTimer();
    if (i == 0) continue;
    const F32 v = Float(FCC("ISTW"));
    ASSERT_GE(v, 4.0f) << i;
    ASSERT_LE(v, 9.9f) << i;
  }
}

TEST_F(Speed, NothingIsPolledBeforeTheSystemRuns)
{
  // SetUp has already started the task, so it is set up afresh to bring back the time before the
  // run message.
  T_SPEED_vSetup();  // not running again
  H_DATABASE_bUpdateEverythingFloat(FCC("ISOG"), 3.0f, P_NORMAL, D_SPEED, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_STARTUP, P_NORMAL);
  T_SPEED_vOnTimer();
  // A GPS speed is available, so the missing boat speed shows that the poll did nothing.
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("ISPD"), nullptr, nullptr, nullptr));
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_INLINE_TEST, P_NORMAL);  // the in-line test starts it
  T_SPEED_vOnTimer();
  EXPECT_FLOAT_EQ(Float(FCC("ISPD")), 3.0f);
}

TEST_F(Speed, DomesticModelForcesItsDistanceUnitsAtStart)
{
  // Both units are stored beforehand to tell forcing from filling in: kilometres must be replaced,
  // knots must survive.
  H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), U_KM, P_NVR, D_UNITS, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), U_KNOTS, P_NVR, D_UNITS, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), MODEL_DOMESTIC, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_SPEED_vSetDefaultSettings(FALSE);
  EXPECT_EQ(U(FCC("SUDS")), (U32)U_STAT_MILES);
  EXPECT_EQ(U(FCC("SUSP")), (U32)U_KNOTS);  // allowed on a domestic model: kept
}

}  // namespace
