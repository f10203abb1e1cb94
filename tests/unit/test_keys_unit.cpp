// The running unit's keypad pressed from outside with korvel-hostctl, as a person would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"
#include "source_path.h"
#include "temp_dir.h"

namespace {


struct Unit : unit_run::UnitProcess {
  using UnitProcess::UnitProcess;
  int Key(const char* name, const char* action) const { return Hostctl(std::string("key ") + name + " " + action); }
};

}  // namespace

TEST(KeysUnit, HoldingPowerForThreeSecondsSavesTheSettingsAndPowersOff)
{
  Unit unit({"quit_sec", "240", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_EQ(unit.Key("power", "down"), 0);  // held until the unit has powered off
  EXPECT_EQ(unit.Wait(120), 10) << unit.Log();
  EXPECT_NE(unit.Log().find("KBDTASK exit from file"), std::string::npos) << "the keyboard task powered off";
  struct stat st;
  EXPECT_EQ(stat((unit.root + "/usr/korvel/nvr_entries.dat").c_str(), &st), 0) << "settings written before power-off";
  EXPECT_EQ(unit_run::ReadAll(unit.root + "/dev/power"), "off\n") << "a power-off, not a reset";
}

TEST(KeysUnit, HostctlRefusesUnknownKeysAndActions)
{
  std::string root = test_support::MakeTempDir("ornax-keys-ctl");
  for (const char* args : {"bogus tap", "power hold", "menu", ""}) {
    std::string cmd = "KORVEL_HOST_ROOT='" + root + "' " + source_path::Built("korvel-hostctl") + " key " + args + " 2>/dev/null";
    int status = system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
}
