// Settings changed through the menus of the running unit, as a person would change them, stay
// through a power-off and through a stop by SIGTERM: the unit started again on the same host
// root shows them. The depth unit and the fish symbols are kept under their saved keys ('SUDP',
// 'SSFI'), the menus edit their in-use keys ('YUDP', 'YSFI').
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "unit_run.h"

namespace settings_unit {

using unit_run::UnitProcess;

// The unit chosen into Simulator, with its simulated position and a settled view.
std::string StartInSimulation(UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});
  if (!failed.empty()) return failed;
  if (!unit.WaitForStatus("state", "4")) return "no simulation";
  if (!unit.WaitForStatus("ILAT", "*")) return "no simulated position";
  if (unit.SettledView().empty()) return "no view holds";
  return "";
}

// The rows of the open menu as status 'menu' gives them ("A|>B|C").
std::string Rows(const UnitProcess& unit) { return unit.Status("menu")["menu"]; }

bool HasRow(const std::string& rows, const std::string& row)
{
  std::istringstream in(rows);
  for (std::string r; std::getline(in, r, '|');)
    if ((!r.empty() && r[0] == '>' ? r.substr(1) : r) == row) return true;
  return false;
}

// From anywhere in the open main menu to the row named `row` of the tab that holds it: NORTH up to
// the tab bar, `side` along the tabs until one lists the row, SOUTH down to it. Every step waits
// for status 'menu' to show it, so that a press taken late on a loaded machine is not taken for a
// lost one and the walk does not go astray.
bool GoToRow(const UnitProcess& unit, const std::string& side, const std::string& row)
{
  for (int i = 0; i < 16 && !unit_run::HighlightedRow(Rows(unit)).empty(); i++) {
    const std::string at = Rows(unit);
    if (!unit_run::PressOnce(unit, "north", [&] { return Rows(unit) != at; })) return false;
  }
  for (int tab = 0; tab < 12 && !HasRow(Rows(unit), row); tab++) {
    const std::string at = Rows(unit);
    if (!unit_run::PressOnce(unit, side, [&] { return Rows(unit) != at; })) return false;
  }
  return unit_run::StepToRow(unit, "south", row, 16);
}

std::string Item(const UnitProcess& unit, const std::string& key) { return unit.Status(key)[key]; }

// The sonar's keys in use take the saved settings once the history task, which registers them
// after the start's system state, has done so: the item's value when it is `want` within a minute,
// else its last value.
std::string ItemOnceIn(const UnitProcess& unit, const std::string& key, const std::string& want)
{
  unit_run::Within(60, [&] { return Item(unit, key) == want; });
  return Item(unit, key);
}

// `side` (EAST unless given) on the highlighted row until its setting is no longer what it was;
// the new value. A setting that does not change fails the case: its saving would be checked on
// the value it had anyway.
std::string Change(const UnitProcess& unit, const std::string& key, const std::string& side = "east")
{
  const std::string from = Item(unit, key);
  EXPECT_TRUE(unit_run::PressOnce(unit, side, [&] { return Item(unit, key) != from; }))
      << key << " stays " << from << " on the row of " << Rows(unit);
  return Item(unit, key);
}

bool OpenMainMenu(const UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  if (!unit_run::PressOnce(unit, "menu", [&] { return menu() != "0" && menu() != "-"; })) return false;
  return menu() == "3" || unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; });
}

TEST(SettingsUnit, MenuSettingsOfFiveTabsStayThroughAPowerOffAndASigterm)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::vector<std::string> args = {"quit_sec", "300", "nodisclaimer"};
  // The keys below walk the menus of a unit whose charts come from the vendor library: without
  // the seeded base map (the in-house engine's chart menus have rows of their own).
  UnitProcess unit(args, true, "", true,
                   [](const std::string& root) { test_support::RemoveTree(root + "/usr/korvel/Brenmar"); });
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();

  // Setup (the tab the main menu opens on): the depth and distance units. (Not the temperature
  // unit: the temperature task puts its defaults back whenever the unit enters simulation.)
  ASSERT_TRUE(GoToRow(unit, "east", "Units - Depth")) << Rows(unit);
  EXPECT_EQ(Change(unit, "YUDP"), "11") << "feet";
  ASSERT_TRUE(GoToRow(unit, "east", "Units - Distance")) << Rows(unit);
  const std::string distance = Change(unit, "SUDS");
  // Views, right of Setup: the 2-D view hidden (Visible is its last choice: WEST to Hidden).
  ASSERT_TRUE(GoToRow(unit, "east", "2D View")) << Rows(unit);
  const std::string view2d = Change(unit, "SVSO", "west");
  EXPECT_EQ(view2d, "0") << "hidden";
  // Chart, left of Setup: the orientation.
  ASSERT_TRUE(GoToRow(unit, "west", "Chart Orientation")) << Rows(unit);
  const std::string orientation = Change(unit, "SCOR");
  // Sonar, further left: the fish symbols.
  ASSERT_TRUE(GoToRow(unit, "west", "Fintrace +")) << Rows(unit);
  EXPECT_EQ(Change(unit, "YSFI"), "1");
  const std::map<std::string, std::string> changed = {
      {"SUDP", "11"}, {"SUDS", distance}, {"SVSO", view2d}, {"SCOR", orientation}, {"SSFI", "1"}};
  for (const auto& [key, value] : changed) EXPECT_EQ(Item(unit, key), value) << key << " saved";

  // Power held until the unit has powered off; then started again on the same root.
  ASSERT_EQ(unit.Key("power", "down"), 0);
  ASSERT_EQ(unit.Wait(120), 10) << unit.Log();
  unit.pid = unit_run::StartUnit(unit.root, unit.out, args);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  for (const auto& [key, value] : changed) EXPECT_EQ(Item(unit, key), value) << key << " after the power-off";
  EXPECT_EQ(ItemOnceIn(unit, "YUDP", "11"), "11");
  EXPECT_EQ(ItemOnceIn(unit, "YSFI", "1"), "1");

  // The depth unit back to metres, then a stop by SIGTERM.
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();
  ASSERT_TRUE(GoToRow(unit, "east", "Units - Depth")) << Rows(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return Item(unit, "YUDP") == "10"; }));
  EXPECT_EQ(Item(unit, "SUDP"), "10");
  ASSERT_EQ(unit.Stop(), 2) << unit.Log();
  unit.pid = unit_run::StartUnit(unit.root, unit.out, args);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  EXPECT_EQ(ItemOnceIn(unit, "YUDP", "10"), "10") << "after the SIGTERM";
  EXPECT_EQ(Item(unit, "SUDS"), distance) << "after the SIGTERM";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

// The view of the last orderly stop comes back at the next start, also one of the views that the
// sonar registers again as it takes its transducer after the start (the 360 view in simulation,
// with the views after it in the cycle): the screen stands in with another view meanwhile and
// then returns to it.
TEST(SettingsUnit, TheViewOfTheLastStopComesBackWhenTheSonarRegistersItsViewsAgain)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SVEW=25", true);
  // In simulation from the start options until the simulated motor's note has gone (five seconds),
  // well after the sonar took its transducer (two seconds in).
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  EXPECT_EQ(unit.SettledView(), "25") << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

}  // namespace settings_unit
