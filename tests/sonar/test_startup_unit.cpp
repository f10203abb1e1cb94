// The unit's start as a process: a seeded data directory and the stand-in processor's scene
// bring it into normal running with one key, and the start-up options choose another state.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"

namespace {


struct Unit : unit_run::UnitProcess {
  explicit Unit(std::vector<std::string> args, bool seeded = true) : UnitProcess(std::move(args), seeded) {}
  int Key(const char* name) const { return Hostctl(std::string("key ") + name + " tap"); }
};

}  // namespace

TEST(StartupUnit, SeededUnitWithATransducerReachesNormalRunningOnExit)
{
  Unit unit({"quit_sec", "7", "nodisclaimer"});
  // The transducer is found (six passing test pings) while the splash shows.
  ASSERT_TRUE(unit.WaitForText("attempt #5 ping_energy", 6)) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(unit.WaitForText("T_STARTUP_vStartSystem: system state 3", 6)) << unit.Log();
  EXPECT_EQ(unit.Wait(8), 4);
  std::string log = unit.Log();
  EXPECT_NE(log.find("Downloaded to Blackfin all 22908 bytes"), std::string::npos);
  EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  struct stat st;
  ASSERT_EQ(stat((unit.root + "/dev/sonar1").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 22908);
}

TEST(StartupUnit, StartupOptionsChooseTheState)
{
  // With a transducer the highlight starts on "Normal"; the cursor stops at "System Status".
  struct Case {
    std::vector<const char*> keys;
    const char* state;
  } cases[] = {{{"menu", "south", "east"}, "system state 4"},
               {{"menu", "south", "south", "south", "east"}, "system state 7"}};
  std::vector<std::unique_ptr<Unit>> units;
  for (size_t i = 0; i < 2; ++i)
    // Time enough for a loaded machine: the unit and the key presses all run as processes.
    units.push_back(std::make_unique<Unit>(std::vector<std::string>{"quit_sec", "7", "nodisclaimer"}));
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(units[i]->WaitForText("attempt #5 ping_energy", 6)) << units[i]->Log();
    for (const char* key : cases[i].keys) EXPECT_EQ(units[i]->Key(key), 0);
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(units[i]->WaitForText(std::string("T_STARTUP_vStartSystem: ") + cases[i].state, 5)) << units[i]->Log();
    EXPECT_EQ(units[i]->Wait(10), 4);
  }
}

TEST(StartupUnit, WithoutATransducerASetUpUnitDemonstratesAndANewOneBurnsIn)
{
  // Outside normal running an early EXIT waits until the splash has shown for 6 s (at most 3 s).
  // Time enough for a loaded machine: two units start side by side.
  Unit demo({"quit_sec", "8", "nodisclaimer", "fake_transducer"});
  Unit fresh({"quit_sec", "8", "nodisclaimer"}, false);
  for (Unit* u : {&demo, &fresh}) ASSERT_TRUE(u->WaitForText("T_MENU_vMain: LWP ID", 6)) << u->Log();
  ASSERT_TRUE(fresh.WaitForText("attempt #5 ping_energy", 6)) << fresh.Log();
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Key("exit"), 0);
  EXPECT_TRUE(demo.WaitForText("T_STARTUP_vStartSystem: system state 6", 7)) << demo.Log();
  EXPECT_TRUE(fresh.WaitForText("T_STARTUP_vStartSystem: system state 2", 7)) << fresh.Log();
  EXPECT_EQ(demo.Log().find("ping_energy"), std::string::npos) << "no test pings with fake_transducer";
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Wait(9), 4);
}
