// The running unit with pseudo-terminals as its GPS ports: a receiver log on port 1 and a
// power-off leave the last fix in the settings files; point of sale runs the ports at 4800.
#include <gtest/gtest.h>

#include <termios.h>

#include "uart_fixture.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "nmea_fixture.h"
#include "chart_metres.h"
#include "unit_run.h"
#include "source_path.h"
#include "temp_dir.h"

namespace {

const char* kSeed = "SQCD=1";

// The switch-to-NMEA frame of the run start: the sign that the task reads port 1 from now on.
bool WaitForRunStart(const uart_test::Pty& line)
{
  const std::string frame((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES);
  std::string got;
  for (int i = 0; i < 60 && got.find(frame) == std::string::npos; i++) got += line.Read(64, 1000);
  return got.find(frame) != std::string::npos;
}

// A stored item of the unit's settings files; 0xFFFFFFFF when missing.
U32 Stored(const std::string& root, FOURCHARID key)
{
  HP_SetRoot(root.c_str());
  H_NVRAM_vResetForTest();
  H_NVRAM_eInit();
  NVR_ENTRY e = {key, {}};
  if (!H_NVRAM_bGetItemByID(&e)) e.data.u32Val = 0xFFFFFFFF;
  H_NVRAM_vResetForTest();
  if (!nmea_test::g_root.empty()) HP_SetRoot(nmea_test::g_root.c_str());
  return e.data.u32Val;
}

TEST(NmeaUnit, PowerOffKeepsTheLastFixOfPort1)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
  std::string root = test_support::MakeTempDir("ornax-nmea-unit");
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed " + std::string(kSeed) + " >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  uart_test::Pty port1;
  ASSERT_TRUE(port1.Open(root, "/dev/ttyO5"));
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "60", "nodisclaimer"}));
  ASSERT_TRUE(WaitForRunStart(port1)) << unit_run::ReadAll(root + ".log");
  std::string log = nmea_test::ReadFile(source_path::Source(ORNAX_FIXTURES_DIR) + "/nmea_port1_gps.nmea");
  ASSERT_TRUE(port1.Write("\r\n" + log));
  POINT last = {};
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(9.502056667, -13.709463333, &last));
  // The log read and its fix taken (the stored position the unit reports), the position
  // reaches the settings files at power-off: hold the power key.
  ASSERT_TRUE(uart_test::WaitUntil([&] { return port1.Pending() == 0; }, 10000));
  const std::string y = std::to_string((int)last.y), x = std::to_string((int)last.x);
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto st = unit_run::Status(root, "SLAT SLON");
    return st["SLAT"] == y && st["SLON"] == x;
  })) << "the last fix of the log is not taken" << unit_run::ReadAll(root + ".log");
  ASSERT_EQ(0, unit_run::Hostctl(root, "key power down"));
  usleep(4000 * 1000);
  ASSERT_EQ(0, unit_run::Hostctl(root, "key power up"));
  EXPECT_EQ(10, unit_run::WaitExit(pid, 30)) << unit_run::ReadAll(root + ".log");
  port1.Close();
  EXPECT_EQ((U32)last.y, Stored(root, FCC("SLAT")));
  EXPECT_EQ((U32)last.x, Stored(root, FCC("SLON")));
}

TEST(NmeaUnit, PointOfSaleRunsTheGpsPortsAt4800)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
  std::string root = test_support::MakeTempDir("ornax-nmea-pos");
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed " + std::string(kSeed) + " >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  uart_test::Pty port1, port2;
  ASSERT_TRUE(port1.Open(root, "/dev/ttyO5"));
  ASSERT_TRUE(port2.Open(root, "/dev/ttyO3"));
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "40", "nodisclaimer", "fake_transducer"}));
  EXPECT_TRUE(uart_test::WaitUntil([&] { return port1.Speed() == B4800 && port2.Speed() == B4800; }, 30000))
      << unit_run::ReadAll(root + ".log");
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  port1.Close();
  port2.Close();
}

}  // namespace
