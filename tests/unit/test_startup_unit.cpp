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
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"

namespace {


struct Unit : unit_run::UnitProcess {
  explicit Unit(std::vector<std::string> args, bool seeded = true,
                const std::function<void(const std::string&)>& beforeStart = {})
      : UnitProcess(std::move(args), seeded, "", false, beforeStart)
  {
  }
};

}  // namespace

TEST(StartupUnit, SeededUnitWithATransducerReachesNormalRunningOnExit)
{
  Unit unit({"quit_sec", "240", "nodisclaimer"});
  // The transducer is found (six passing test pings) while the splash shows.
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  EXPECT_TRUE(unit.StatusIs("ITXD", "1", "ITXD")) << "the transducer is found";
  EXPECT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(unit.WaitForStatus("state", "3")) << "normal running" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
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
    std::vector<std::string> keys;
    const char* state;
  } cases[] = {{{"south", "east"}, "4"}, {{"south", "south", "south", "east"}, "7"}};
  // One unit after the other: the splash gives a unit 12 s to take MENU, which two units
  // starting side by side on a loaded machine may not leave it.
  for (const Case& c : cases) {
    Unit unit({"quit_sec", "240", "nodisclaimer"});
    EXPECT_EQ(unit.ChooseStartOption(c.keys), "") << unit.Log();
    EXPECT_TRUE(unit.WaitForStatus("state", c.state)) << unit.Log();
    EXPECT_EQ(unit.Stop(), 2);
  }
}

TEST(StartupUnit, WithoutATransducerASetUpUnitDemonstratesAndANewOneBurnsIn)
{
  // Outside normal running an early EXIT waits until the splash has shown for 6 s (at most 3 s).
  Unit demo({"quit_sec", "240", "nodisclaimer", "fake_transducer"});
  Unit fresh({"quit_sec", "240", "nodisclaimer"}, false);
  for (Unit* u : {&demo, &fresh}) ASSERT_TRUE(u->WaitTransducerChecked()) << u->Log();
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Key("exit"), 0);
  EXPECT_TRUE(demo.WaitForStatus("state", "6")) << demo.Log();
  EXPECT_TRUE(fresh.WaitForStatus("state", "2")) << fresh.Log();
  EXPECT_EQ(demo.Log().find("ping_energy"), std::string::npos) << "no test pings with fake_transducer";
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Stop(), 2);
}

// Settings files damaged from outside (the bytes of two such stores) in the data directory of a
// set-up unit: it starts, with the stored model where the entries could be trusted and the
// default model where they were random, and stops cleanly.
TEST(StartupUnit, DamagedSettingsFilesDoNotStopTheStart)
{
  for (const char* fixture : {"settings_random_statbit", "settings_random_entries"}) {
    SCOPED_TRACE(fixture);
    Unit unit({"quit_sec", "240", "nodisclaimer", "fake_transducer"}, true, [&](const std::string& root) {
      for (const char* name : {"nvr_entries.dat", "nvr_statbit.dat"})
        std::filesystem::copy_file(source_path::Source(ORNAX_FIXTURES_DIR) + "/" + fixture + "/" + name,
                                   root + "/usr/korvel/" + name, std::filesystem::copy_options::overwrite_existing);
    });
    ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
    EXPECT_TRUE(unit.WaitForStatus("SMDL", "587")) << unit.Log();
    EXPECT_EQ(unit.Stop(), 2);
    const std::string log = unit.Log();
    EXPECT_EQ(log.find("Where's tNVRAM"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  }
}
