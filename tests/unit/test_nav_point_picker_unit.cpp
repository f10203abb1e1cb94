// The point picker of the running unit in simulation, as a person meets it: two waypoints marked
// at the boat, GOTO's "Nav Data" opens "Select Point to Go To" (compared with a reviewed picture
// outside the position panel, whose time and position follow the marks); with 'SNWS' 6 and no
// autopilot it opens sorted by routes and the setting keeps 6; without the autopilot Right on a
// waypoint runs the choice at once: the navigation to it starts and the picker closes.
// ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace nav_point_picker_unit {

using unit_run::UnitProcess;

std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The picker's frame, the chart moving around it; a reference holds the frame only.
const unit_run::ScreenBox kPicker = {265, 0, 531, 294};
const std::vector<unit_run::ScreenBox> kOutside = {{0, 0, 264, 479}, {532, 0, 799, 479}, {265, 295, 531, 479}};

bool SameInPicker(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return unit_run::SameOutside(a, b, kOutside); }

std::string Golden(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}

// A key pressed and released at once (a tap held past the first repeat steps twice), again
// while the picker shows no sign of it, each press once the picker has held still.
bool KeyShown(const UnitProcess& unit, const std::string& key)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::Within(30, [&] {
        now = before;
        return unit_run::TakeScreenshot(unit, "before.png", &before) && SameInPicker(now, before);
      }))
    return false;
  for (int i = 0; i < 4; i++) {
    if (unit.Key(key, "down") != 0 || unit.Key(key, "up") != 0) return false;
    usleep(150000);
    if (unit_run::Within(15, [&] { return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInPicker(now, before); }))
      return true;
  }
  return false;
}

TEST(NavPointPickerUnit, GoToNavDataListsTheMarkedWaypointsAndRightStartsTheNavigation)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SNWS=6 SACT=100", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  EXPECT_NE(unit.Status("IPNE")["IPNE"], "1") << "an autopilot";

  // Two waypoints marked at the boat
  for (int i = 0; i < 2; i++) {
    const std::string last = unit.Status("CLWC")["CLWC"];
    ASSERT_TRUE(unit_run::PressUntil(unit, "mark", [&] { return unit.Status("CLWC")["CLWC"] != last; })) << unit.Log();
  }
  // GOTO: "Go To" with its one row "Nav Data"; Right opens the picker
  ASSERT_TRUE(unit_run::PressUntil(unit, "goto", [&] { return unit.Status("menu")["menu"] == ">Nav Data"; }))
      << unit.Status("menu")["menu"] << unit.Log();
  ASSERT_TRUE(KeyShown(unit, "east")) << "no picker";
  // 'SNWS' 6 (autopilot tracks) without the autopilot: sorted by routes, none stored; the
  // setting keeps 6
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_point_picker_routes"), "routes.png", kOutside), "");
  EXPECT_EQ(unit.Status("SNWS")["SNWS"], "6");
  // Left to "Anchorixs", "Waypoints", "Distance", "Time", "Name": the two waypoints by name
  for (int i = 0; i < 5; i++) ASSERT_TRUE(KeyShown(unit, "west")) << "Left " << i;
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_point_picker"), "name.png", kOutside), "");
  // Down to the first, Right: without the autopilot the choice runs at once, the navigation to
  // the waypoint starts and the picker closes
  ASSERT_TRUE(KeyShown(unit, "south"));
  ASSERT_EQ(unit.Key("east", "down"), 0);
  ASSERT_EQ(unit.Key("east", "up"), 0);
  EXPECT_TRUE(unit.WaitForStatus("INIP", "1", 30)) << "INIP " << unit.Status("INIP")["INIP"];
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] == "0"; })) << unit.Status("CMNU")["CMNU"];
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace nav_point_picker_unit
