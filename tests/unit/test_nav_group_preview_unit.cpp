// The nav data manager's small chart of a highlighted route, on the running unit in simulation:
// framed to the route, with its line and the route's waypoints drawn over the chart around it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "nav_card.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace nav_group_preview {

using unit_run::UnitProcess;
using Bytes = std::vector<unsigned char>;
using namespace nav_card;

// The root "Home" holding three waypoints near the simulator's lake, the route "One" over the
// third alone and the route "Two" over the first two (a kilometre apart east-west).
std::string PreviewCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-preview-card");
  Bytes vwr;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {0x8800, 0x8801, 2, 3, 4}));
  Slot(vwr, 2, Waypoint(-9346600, 4072300, "West", 18));
  Slot(vwr, 3, Waypoint(-9345600, 4072300, "East", 12));
  Slot(vwr, 4, Waypoint(-9346100, 4071700, "South", 3));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  RouteRecord(vwr, 0, Route("One", {4}));
  RouteRecord(vwr, 1, Route("Two", {2, 3}));
  return WriteCard(dir, vwr);
}

std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The screen changed after `key`, pressed once.
bool ScreenChanges(const UnitProcess& unit, const std::string& key)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !unit_run::SameOutside(before, now, {});
  });
}

// The longest run of the route line's dark pixels along one row of the small chart (x 421 to
// 779, rows 61 to 199 from the top): its length and its middle.
struct LineRun {
  int length = 0, middle = 0;
};
LineRun LongestDarkRun(const unit_run::UnitScreen& s)
{
  LineRun best;
  for (int y = 61; y <= 199; y++) {
    int start = -1;
    for (int x = 421; x <= 780; x++) {
      const unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
      const bool dark = x < 780 && p[0] < 60 && p[1] < 60 && p[2] < 60;
      if (dark && start < 0) start = x;
      if (!dark && start >= 0) {
        if (x - start > best.length) best = {x - start, (start + x - 1) / 2};
        start = -1;
      }
    }
  }
  return best;
}

// A route of two waypoints a kilometre apart east-west: step 14, its line across the middle of
// the small chart (about 230 of its 360 pixels at that step) over the chart around the route, not
// the empty background; a route of one waypoint: a single waypoint's step 16, not the closest step
// around nothing. The screen of the first is compared
// with a reviewed picture (tests/golden/nav), the bottom bar (which takes turns with the
// simulation's) left out.
TEST(NavGroupPreviewUnit, ARoutesSmallChartIsFramedToTheRoute)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = PreviewCard();
  UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, unit_run::ConfirmationShown)) << unit.Log();
  // Yes, once the box's request of its keys has been taken by the keyboard task (it asks by mail
  // as it is drawn) and no note holds them; answered once the message-box task no longer queues
  // the box or the screen no longer shows it
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << "a note holds the keys";
  const std::string queued = unit.Status("boxes")["boxes"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    if (queued != "-" && unit.Status("boxes")["boxes"] != queued) return true;
    return unit_run::TakeScreenshot(unit, "answered.png", &screen) && screen.width == 800 && !unit_run::ConfirmationShown(screen);
  }, 60)) << "the offer stands, see " << unit.root << "/answered.png";
  ASSERT_TRUE(unit.WaitForText("Loaded 0 tracks, 3 waypoints and 2 routes", 120)) << unit.Log();
  // the import's note of its count holds every key but POWER until it has gone
  ASSERT_TRUE(unit_run::NavNoteGone(unit.root)) << "the import's note stays";
  // MENU to the main menu, the navigation tab's "Waypoints, Routes, Tracks": the manager on "East"
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) != "0" && Menu(unit) != "-"; }));
  if (Menu(unit) != "3") {
    ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; }));
  }
  for (const char* k : {"west", "west", "west", "south", "south"}) ASSERT_TRUE(ScreenChanges(unit, k)) << k;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Menu(unit) == "14"; })) << Menu(unit);
  ASSERT_TRUE(unit.WaitForStatus("INCN", "16")) << "a waypoint highlighted";
  // "One"
  ASSERT_TRUE(ScreenChanges(unit, "south"));
  EXPECT_TRUE(unit_run::Within(20, [&] { return unit.StatusIs("INCN", "16", "INCN"); }))
      << "one waypoint: INCN " << unit.Status("INCN")["INCN"];
  // "Two", past "South"
  ASSERT_TRUE(ScreenChanges(unit, "south"));
  ASSERT_TRUE(ScreenChanges(unit, "south"));
  ASSERT_TRUE(unit.WaitForStatus("INCN", "14", 20)) << "a kilometre east-west: INCN " << unit.Status("INCN")["INCN"];
  LineRun line;
  // The chart around the route comes from the chart task after the window first shows its empty
  // background (white): a corner of the small chart away from the line and the scale bar.
  const auto charted = [](const unit_run::UnitScreen& s) {
    const unsigned char* p = s.at(760, 190);
    return !(p[0] == 255 && p[1] == 255 && p[2] == 255);
  };
  EXPECT_TRUE(unit_run::Within(60, [&] { return unit_run::TakeScreenshot(unit, "two.png", &screen) && charted(screen); }))
      << "no chart in the small chart; see " << unit.root << "/two.png";
  EXPECT_TRUE(unit_run::Within(30, [&] {
    if (!unit_run::TakeScreenshot(unit, "two.png", &screen)) return false;
    line = LongestDarkRun(screen);
    return line.length > 180 && line.length < 320;
  })) << "the route's line: " << line.length << " pixels; see " << unit.root << "/two.png";
  EXPECT_NEAR(line.middle, 600, 30) << "the line in the middle of the chart";
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/unit_route_preview.png";
  const std::string failed =
      unit_run::MatchGolden(unit, golden, "unit_route_preview.png", {0, 0, 799, 479}, {{0, 440, 799, 479}}, 60, charted);
  EXPECT_EQ(failed, "");
  EXPECT_EQ(unit.Stop(), 2);
  (void)system(("rm -rf '" + card + "'").c_str());
}

}  // namespace nav_group_preview
