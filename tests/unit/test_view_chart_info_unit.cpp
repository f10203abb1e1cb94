// "Chart Info" of the running unit on the factory base map: INFO on the chart view opens the
// framed box over the chart (the in-house engine's list at the boat), and INFO again closes it;
// with the cursor on the base map's tide station it lists the station with its tide graph. The
// cases share one unit in simulation.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen_tavchart_basemap.h"
#include "shared_unit.h"
#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace chart_info_unit {

// The dialog frame's gold: a column of it at least 100 rows long somewhere in the screen's middle
// (the list at the boat alone is 2 rows of 32 pixels and the 55 of title and margins high).
bool InfoBoxShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33};
  if (s.width != 800 || s.height != 480) return false;
  for (int x = 100; x < 700; x++) {
    int run = 0;
    for (int y = 40; y < 440; y++) {
      run = s.Same(x, y, gold) ? run + 1 : 0;
      if (run >= 100) return true;
    }
  }
  return false;
}

// The simulator's fixed start time (2019-08-14 16:30 UTC) in the zone UTC, the boat held still.
const char* const kSeed = "SINE=1 SLTZ=0 SDST=0";

std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The cases share one unit in simulation (the same seed), each handed it on the chart view with
// the base map drawn under the boat at the start view's scale, no menu, box or cursor open.
class ChartInfoSharedUnit : public unit_run::SharedUnitSuite<ChartInfoSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static std::string startScale;
    static unit_run::SharedUnit shared(
        [] { return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "400", "nodisclaimer"}, true, kSeed, true); },
        [](unit_run::UnitProcess& unit) -> std::string {
          if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;  // "Simulator"
          if (!unit.WaitForStatus("state", "4")) return "not running (state 4)";
          if (!unit.StepToView("43")) return "no chart view";
          unit_run::UnitScreen s;
          if (!unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::BaseMapUnderTheBoat)) return "no base map in chart.png";
          startScale = unit.Status("ICPM")["ICPM"];
          return "";
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          auto st = unit.Status("CMNU ICAC ICPM");
          if (st["CMNU"] != "0") return "a menu is open";
          if (st["ICAC"] != "0") return "the cursor is on";
          if (st["ICPM"] != startScale) return "chart scale " + st["ICPM"] + ", not " + startScale;
          const std::string view = unit.SettledView();
          if (view != "43") return "view " + view + ", not 43";
          unit_run::UnitScreen s;
          if (!unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::BaseMapUnderTheBoat)) return "no base map under the boat";
          return InfoBoxShown(s) ? "the info box is open" : "";
        });
    return shared;
  }
};

TEST_F(ChartInfoSharedUnit, InfoOpensAndClosesTheChartInfoBoxOverTheBaseMap)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::BaseMapUnderTheBoat)) << unit.root << "/chart.png";
  EXPECT_FALSE(InfoBoxShown(s));
  ASSERT_EQ(unit.Key("info"), 0);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "info.png", &s, 60, InfoBoxShown)) << unit.root << "/info.png";
  ASSERT_EQ(unit.Key("info"), 0);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "closed.png", &s, 60,
                                            [](const unit_run::UnitScreen& t) { return !InfoBoxShown(t); }))
      << unit.root << "/closed.png";
}

// The cursor moved by taps of `key` until `reached` says it is there (the cursor's degrees
// 'ICTD'/'ICND'), each tap seen to put the cursor on or move it before the next; at most `taps`
// taps.
bool TapUntil(const unit_run::UnitProcess& unit, const std::string& key, int taps,
              const std::function<bool(double, double)>& reached)
{
  const auto at = [&] {
    auto st = unit.Status("ICAC ICTD ICND");
    return st["ICAC"] + " " + st["ICTD"] + " " + st["ICND"];
  };
  for (int i = 0; i <= taps; i++) {
    auto st = unit.Status("ICTD ICND");
    if (!st["ICTD"].empty() && st["ICTD"] != "-" && !st["ICND"].empty() && st["ICND"] != "-" &&
        reached(atof(st["ICTD"].c_str()), atof(st["ICND"].c_str())))
      return true;
    const std::string before = at();
    if (i == taps || !unit_run::PressOnce(unit, key, [&] { return at() != before; })) return false;
  }
  return false;
}

// The station's tide box drawn at the pane's middle (the cursor): its white body with the level's
// fill, red, blue or yellow as the tide falls, rises or stands, in its black outline.
bool TideBoxAtTheCursor(const unit_run::UnitScreen& s)
{
  int fill = 0, body = 0, outline = 0;
  for (int y = 200; y < 270; y++)
    for (int x = 370; x < 430; x++) {
      const int r = s.at(x, y)[0], g = s.at(x, y)[1], b = s.at(x, y)[2];
      fill += (r >= 200 && g < 40 && b < 40) || (r < 40 && g < 40 && b >= 200) || (r >= 200 && g >= 200 && b < 40);
      body += r == 255 && g == 255 && b == 255;
      outline += r == 0 && g == 0 && b == 0;
    }
  return fill >= 6 && body >= 20 && outline >= 20;
}

std::string Golden(const std::string& name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png"; }

// The base map's tide station at the simulator's fixed start time (2019-08-14 16:30 UTC, the
// unit's zone UTC), the boat held still: the cursor taken onto it by the keys at the start
// view's scale, three zooms in (where the station is drawn), its tide box at the cursor; INFO
// lists the cursor's position, then the station with its tide box and its day's graph (high
// water at 12AM and 12PM, the now-marker at 4:30 PM); SOUTH scrolls to its last lines. Reviewed
// pictures (tests/golden/nav) outside the readouts and the "Simulation" bar, which move. The box
// closed, the zooms undone and the cursor off leave the chart as the case found it.
TEST_F(ChartInfoSharedUnit, TheCursorOnTheBaseMapsTideStationShowsItWithItsTideGraph)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  unit_run::UnitScreen s;
  const std::string startScale = unit.Status("ICPM")["ICPM"];
  // a tap moves the cursor a pixel, about 30 m (0.0003 degrees) at the start view's scale
  const auto [lat, lon] = GenTavChart::BaseMapStationPosition();
  ASSERT_TRUE(TapUntil(unit, "east", 60, [&](double, double x) { return x >= lon - 0.00015; })) << unit.Log();
  ASSERT_TRUE(TapUntil(unit, "north", 60, [&](double y, double) { return y >= lat - 0.00015; })) << unit.Log();
  for (int i = 0; i < 3; i++) {
    const std::string before = unit.Status("ICPM")["ICPM"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomin", [&] { return unit.Status("ICPM")["ICPM"] != before; })) << unit.Log();
  }
  // the readouts, the "Simulation" bar and, on the chart alone, the sonar's marks about the boat
  std::vector<unit_run::ScreenBox> moving = {{0, 250, 179, 479}, {0, 440, 799, 479}};
  std::vector<unit_run::ScreenBox> aboutTheBoat = moving;
  aboutTheBoat.push_back({180, 270, 300, 400});
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "tide_box.png", &s, 90, TideBoxAtTheCursor)) << unit.root << "/tide_box.png";
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_tide_station_chart"), "chart_zoomed.png", aboutTheBoat), "");
  ASSERT_EQ(unit.Key("info"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "info.png", &s, 60, InfoBoxShown)) << unit.root << "/info.png";
  // the graph's now-marker moves a pixel every 225 s of the simulator's clock: its band for an hour
  moving.push_back({494, 296, 512, 420});
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_tide_station_info"), "info.png", moving), "");
  // SOUTH to the list's last page (a press past it is refused)
  for (int i = 0; i < 6; i++) ASSERT_EQ(unit.Key("south"), 0);
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_tide_station_info_lines"), "lines.png", moving), "");

  // set back: INFO closes the box, three zooms out, EXIT takes the cursor off
  ASSERT_EQ(unit.Key("info"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "closed.png", &s, 60, [](const unit_run::UnitScreen& t) { return !InfoBoxShown(t); }))
      << unit.root << "/closed.png";
  for (int i = 0; i < 3; i++) {
    const std::string before = unit.Status("ICPM")["ICPM"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomout", [&] { return unit.Status("ICPM")["ICPM"] != before; })) << unit.Log();
  }
  EXPECT_EQ(unit.Status("ICPM")["ICPM"], startScale);
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("ICAC")["ICAC"] == "0" && Menu(unit) == "0"; })) << unit.Log();
}

}  // namespace chart_info_unit
