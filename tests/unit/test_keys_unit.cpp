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

// The simulated motor's note "Corvio Connected" holds every key but POWER while it shows, and the
// first key only closes it: the host's status lists it as a box then, so that a script waits for
// it to go; the first VIEW after it steps the view. The power-key panel is listed as well.
TEST(KeysUnit, TheMotorsNoteIsListedAsABoxAndTheFirstViewAfterItStepsTheView)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SQCD=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}, false), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  const auto boxes = [&] { return unit.Status("boxes alarm"); };
  ASSERT_TRUE(unit_run::Within(30, [&] { return boxes()["alarm"] == "33"; })) << "the note \"Corvio Connected\"";
  auto st = boxes();
  // gone by itself in the meantime: the unit was slow, and the box was read after it
  if (st["alarm"] == "33") {
    EXPECT_EQ(st["boxes"], "Corvio Connected");
    ASSERT_EQ(unit.Key("view"), 0);
    ASSERT_TRUE(unit_run::Within(30, [&] { return boxes()["boxes"] == "-"; })) << "the key closes the note";
  }
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); }));
  const std::string before = unit.SettledView();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(unit.Key("view"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status()["view"] != before; })) << "the first VIEW after the note";

  // the power-key panel (at once on POWER with 'SQCD') is a box too, and its rows are the menu
  ASSERT_EQ(unit.Key("power"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return boxes()["boxes"] == "Press and hold POWER to turn unit Off"; }))
      << boxes()["boxes"];
  const std::string rows = unit.Status("menu")["menu"];
  EXPECT_NE(rows.find("|Sonar|"), std::string::npos) << rows;
  EXPECT_NE(rows.find("Stow Vespril"), std::string::npos) << rows;
  EXPECT_NE(unit_run::HighlightedRow(rows), "") << rows;
  ASSERT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return boxes()["boxes"] == "-"; })) << "EXIT closes the panel";
  EXPECT_EQ(unit.Stop(), 2);
}
