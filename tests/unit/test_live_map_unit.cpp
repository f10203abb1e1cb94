// Live depth mapping on the whole unit in simulation: "Record" turned on by keys in the chart
// pane's Depthora menu starts the live-mapping task's recording, the simulation track feeds it
// soundings once a second, and nothing is written to the unit's files (no log, no index).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "unit_run.h"

namespace {

namespace fs = std::filesystem;

std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The live-mapping files anywhere under the host root.
int LiveMapFiles(const std::string& root)
{
  int n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string ext = it->path().extension().string();
    if (ext == ".dqu" || ext == ".dqi") n++;
  }
  return n;
}

TEST(LiveMapUnit, RecordInSimulationTakesTheTracksSoundingsAndWritesNoFile)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  EXPECT_TRUE(unit.StatusIs("CDPL", "0", "CDPL")) << "recording is off after a start";
  // The chart pane's menu, its third row "Depthora", whose first row is "Record".
  ASSERT_TRUE(unit_run::PressUntil(unit, "menu", [&] { return Menu(unit) == "2"; })) << unit.Log();
  usleep(1000000);  // a menu just opened asks for its keys by mail
  for (const char* k : {"south", "south"}) ASSERT_EQ(unit.Key(k), 0);
  const std::string tab = Menu(unit);
  ASSERT_TRUE(unit_run::PressUntil(unit, "east", [&] { return Menu(unit) != tab; })) << "Depthora" << unit.Log();
  usleep(1000000);
  ASSERT_TRUE(unit_run::PressUntil(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << "Record" << unit.Log();
  // The simulation tick writes the track's depth and position once a second while recording.
  std::string depth;
  ASSERT_TRUE(unit_run::Within(60, [&] { return !(depth = unit.Status("SBAO")["SBAO"]).empty() && depth != "0"; }))
      << unit.Log();
  const std::string lat = unit.Status("ILTD")["ILTD"];
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("ILTD")["ILTD"] != lat; })) << "the boat moves" << unit.Log();
  EXPECT_TRUE(unit.StatusIs("CDPL", "1", "CDPL"));
  EXPECT_EQ(LiveMapFiles(unit.root), 0) << "simulation writes no live-map file";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
