// The running unit powering itself off when its supply reads empty.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "unit_run.h"
#include "temp_dir.h"

TEST(BatteryUnit, EmptySupplyFilePowersTheUnitOff)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  const std::string root = test_support::MakeTempDir("ornax-battunit");
  ASSERT_FALSE(root.empty());
  // The sonar is on and pings, but no transducer answers: the supply is still measured.
  ASSERT_EQ(unit_run::Hostctl(root, "seed >/dev/null"), 0);
  ASSERT_EQ(system(("mkdir -p '" + root + "/dev'").c_str()), 0);
  int fd = open((root + "/dev/ainput0").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const unsigned char zero[2] = {0, 0};
  ASSERT_EQ(write(fd, zero, 2), 2);
  close(fd);
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "150", "nodisclaimer"}));
  EXPECT_EQ(unit_run::WaitExit(pid, 180), 10) << "a loaded machine may take long to start, never this long";
  EXPECT_NE(unit_run::ReadAll(root + ".log").find("T_BATTERY_vMain: LWP ID"), std::string::npos);
  EXPECT_EQ(system(("rm -rf '" + root + "' '" + root + ".log'").c_str()), 0);
}
