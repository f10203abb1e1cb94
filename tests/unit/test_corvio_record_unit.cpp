// A Trailix recorded by the running unit itself in the simulator (no motor on the link), started
// and stopped from the Mark key's menu as a person does, and kept on "Save Current Trailix?".
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "unit_run.h"

namespace {

bool Offers(const std::string& rows, const std::string& row)
{
  return ("|" + rows + "|").find("|" + row + "|") != std::string::npos ||
         ("|" + rows + "|").find("|>" + row + "|") != std::string::npos;
}

TEST(CorvioRecordUnit, TheMarkMenuStartsAndStopsARecordingAndYesKeepsIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SIID=7", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  const auto item = [&](const std::string& k) { return unit_run::Status(unit.root, k, true)[k]; };
  // The Mark key's menu open with the row highlighted, then chosen with EAST.
  const auto choose = [&](const std::string& row) {
    if (!unit_run::PressOnce(unit, "mark", [&] { return item("CMNU") == "11" && Offers(item("menu"), row); }))
      return false;
    return unit_run::StepToRow(unit, "south", row) &&
           unit_run::PressOnce(unit, "east", [&] { return item("CMNU") != "11"; });
  };

  ASSERT_TRUE(choose("Record Trailix")) << item("CMNU") << " " << item("menu") << "\n" << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPRA") == "1"; })) << item("IPRA");
  EXPECT_EQ("7", item("SIID")) << "the counter is stored only when the recording is kept";

  ASSERT_TRUE(choose("Stop Recording Trailix")) << item("menu");
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("boxes") == "Save Current Trailix?"; })) << item("boxes");
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return item("boxes") == "-"; })) << item("boxes");  // Yes
  EXPECT_TRUE(unit_run::Within(30, [&] { return item("SIID") == "8" && item("IPRA") == "0"; }))
      << item("SIID") << " " << item("IPRA");
  // Kept in flash under the name the start gave it.
  EXPECT_TRUE(unit_run::Within(30, [&] {
    DIR* d = opendir((unit.root + "/usr/korvel/trailixs").c_str());
    bool found = false;
    while (dirent* e = d ? readdir(d) : nullptr)
      if (e->d_name[0] != '.') found = found || unit_run::ReadAll(unit.root + "/usr/korvel/trailixs/" + e->d_name).find("TX0008") != std::string::npos;
    if (d) closedir(d);
    return found;
  })) << "no Trailix TX0008 in flash";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

}  // namespace
