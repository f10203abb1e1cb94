// The point picker of the running unit in simulation, as a person meets it: three waypoints and a
// route over two of them loaded from a card's export, GOTO's "Nav Data" opens "Select Point to
// Go To" (compared with reviewed pictures of its frame); with 'SNWS' 6 (autopilot tracks) and no
// autopilot it opens sorted by routes, listing the route's ends, and the setting keeps 6; sorted
// by name it lists the waypoints and the route ends; without the autopilot Right on a waypoint
// runs the choice at once: the navigation to it starts and the picker closes.
// ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
#include <gtest/gtest.h>

#include <chrono>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "nav_card.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace nav_point_picker_unit {

using unit_run::UnitProcess;

std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The picker's frame (as wide as its longest row, "Shore Run to start"), the chart moving around
// it; a reference holds the frame only.
const std::vector<unit_run::ScreenBox> kOutside = {{0, 0, 234, 479}, {562, 0, 799, 479}, {235, 295, 561, 479}};

bool SameInPicker(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return unit_run::SameOutside(a, b, kOutside); }

std::string Golden(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}

// A key pressed and released at once (a tap held past the first repeat steps twice), once the
// picker has held still, and awaited until the picker shows a change.
bool KeyShown(const UnitProcess& unit, const std::string& key, int seconds = 30)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::Within(30, [&] {
        now = before;
        return unit_run::TakeScreenshot(unit, "before.png", &before) && SameInPicker(now, before);
      }))
    return false;
  if (unit.Key(key, "down") != 0 || unit.Key(key, "up") != 0) return false;
  usleep(150000);
  return unit_run::Within(seconds, [&] { return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameInPicker(now, before); });
}

// A screenshot kept as POINT_PICKER_DUMP/name.png when that folder is given.
void Dump(const UnitProcess& unit, const std::string& name)
{
  const char* dir = getenv("POINT_PICKER_DUMP");
  unit_run::UnitScreen s;
  if (dir && unit_run::TakeScreenshot(unit, "dump.png", &s)) unit_run::WritePng(std::string(dir) + "/" + name + ".png", s);
}

// The root group holding the waypoints "Pier", "Weeds" and "Bay" and the route "Shore Run" from
// Pier to Weeds.
std::string Card()
{
  namespace c = nav_card;
  c::Bytes vwr;
  c::Slot(vwr, 0, c::Header("Home", 0xFFFF, 0xC001));
  c::Slot(vwr, 1, c::Body(0x11, 0xCFFF, {2, 3, 4, 0x8800}));
  c::Slot(vwr, 2, c::Waypoint(-9346000, 4072000, "Pier", 18));
  c::Slot(vwr, 3, c::Waypoint(-9345500, 4072700, "Weeds", 12));
  c::Slot(vwr, 4, c::Waypoint(-9347000, 4071500, "Bay", 3));
  c::Slot(vwr, 2999, c::Body(0x91, 0xFFFF, {}));
  c::Record(vwr, 3, 0, c::Route("Shore Run", {2, 3}), 128);
  return c::WriteCard(test_support::MakeTempDir("ornax-nav-card"), vwr);
}

// Files below the unit's flash directory `dir` ("wpts", "routes").
int StoredFiles(const UnitProcess& unit, const std::string& dir)
{
  int n = 0;
  if (FILE* p = popen(("find '" + unit.root + "/usr/korvel/" + dir + "' -type f 2>/dev/null | wc -l").c_str(), "r")) {
    char line[32] = {};
    if (fgets(line, sizeof line, p)) n = atoi(line);
    pclose(p);
  }
  return n;
}

TEST(NavPointPickerUnit, GoToNavDataListsTheWaypointsAndRouteEndsAndRightStartsTheNavigation)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SNWS=6 SACT=100", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  EXPECT_NE(unit.Status("IPNE")["IPNE"], "1") << "an autopilot";

  // The card's export loaded on Yes (the right-hand choice)
  const std::string card = Card();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, unit_run::ConfirmationShown))
      << "no \"Upload Nav Data from SD card?\", see " << unit.root << "/offer.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return StoredFiles(unit, "routes") > 0; })) << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "answered.png", &screen, 30, [](const unit_run::UnitScreen& t) {
    return !unit_run::ConfirmationShown(t);
  }));
  // GOTO: "Go To" with its row "Nav Data" (beside the simulator's trolling motor's rows); Right
  // opens the picker. The import's note of its count holds every key but POWER until it has gone.
  ASSERT_TRUE(unit_run::NavNoteGone(unit.root)) << "the import's note stays";
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] { return rows().find("Nav Data|") != std::string::npos; }))
      << rows() << unit.Log();
  // The motor's rows may still be added as the menu comes up: its rows unchanged for two seconds
  // first, so that the highlight is not moved under the key.
  std::string seen = rows();
  auto since = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(30, [&] {
    const std::string now = rows();
    if (now != seen) seen = now, since = std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() - since > std::chrono::seconds(2);
  })) << rows();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Nav Data")) << rows();
  // The picker can take long to come up on a loaded machine.
  ASSERT_TRUE(KeyShown(unit, "east", 60)) << "no picker";
  Dump(unit, "routes");
  // 'SNWS' 6 (autopilot tracks) without the autopilot: sorted by routes, the route's ends; the
  // setting keeps 6
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_point_picker_routes"), "routes.png", kOutside), "");
  EXPECT_EQ(unit.Status("SNWS")["SNWS"], "6");
  // Left to "Anchorixs", "Waypoints", "Distance", "Time", "Name": the waypoints and the route's
  // ends by name
  for (int i = 0; i < 5; i++) ASSERT_TRUE(KeyShown(unit, "west")) << "Left " << i;
  Dump(unit, "name");
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_point_picker"), "name.png", kOutside), "");
  // Down to the first, Right: without the autopilot the choice runs at once, the navigation to
  // the waypoint starts and the picker closes
  ASSERT_TRUE(KeyShown(unit, "south"));
  ASSERT_EQ(unit.Key("east", "down"), 0);
  ASSERT_EQ(unit.Key("east", "up"), 0);
  EXPECT_TRUE(unit.WaitForStatus("INIP", "1", 30)) << "INIP " << unit.Status("INIP")["INIP"];
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] == "0"; })) << unit.Status("CMNU")["CMNU"];
  test_support::RemoveTree(card);
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace nav_point_picker_unit
