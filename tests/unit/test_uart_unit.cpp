// The whole unit answering on a pseudo-terminal linked as its third port.
#include <gtest/gtest.h>

#include <termios.h>

#include <string>

#include "hp_path.h"
#include "uart_fixture.h"
#include "unit_run.h"

using namespace uart_test;

TEST(UartUnit, RunningUnitTakesItsThirdPortRawAndSurvivesNoise)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built in " << unit_run::BuildDir();
  const std::string root = test_support::MakeTempDir("uart-unit");
  HP_SetRootWithTree(root.c_str());  // the tree first, so the line below is the only device added
  Pty line;
  ASSERT_TRUE(line.Open(root, "/dev/ttyO3"));
  std::string out = root + ".log";
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, out, {"quit_sec", "3", "nodisclaimer"}));
  EXPECT_TRUE(WaitUntil([&] { return line.IsRaw(); }, 3000)) << unit_run::ReadAll(out);
  EXPECT_EQ(B38400, line.Speed());
  // Noise, an overlong line and a line nobody claims: the unit drops them and runs on.
  std::string noise;
  for (int i = 0; i < 2048; i++) noise += (char)((i * 37) & 0xFF);
  EXPECT_TRUE(line.Write(noise + "\r\n" + std::string(4000, '$') + "\r\n$GPGGA,junk*00\r\n"));
  EXPECT_EQ(4, unit_run::WaitExit(pid, 15)) << unit_run::ReadAll(out);
  std::string log = unit_run::ReadAll(out);
  EXPECT_NE(log.find("T_UART_vMain: LWP ID"), std::string::npos);
  EXPECT_NE(log.find("/dev/ttyO4: No such file or directory"), std::string::npos) << "absent ports stay closed";
  EXPECT_EQ(log.find("/dev/ttyO3:"), std::string::npos) << log;
  EXPECT_EQ(line.Pending(), 0) << "the unit kept reading its line";
  line.Close();
}
