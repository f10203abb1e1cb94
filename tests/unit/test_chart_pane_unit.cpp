// The chart pane of the running unit in simulation without chart cards, on a freshly seeded
// root: the factory base map's lake under the boat (no "No Chart" note) and the scale bar at the
// left edge, under the navigation overlay; the zoom keys draw it again at the next scales, and it
// follows the boat as the simulator moves it.
#include <gtest/gtest.h>

#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

TEST(ChartPaneUnit, TheChartPaneShowsTheBaseMapUnderTheBoatAtEveryScaleAsked)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::BaseMapUnderTheBoat))
      << unit.root << "/chart.png" << unit.Log();
  // the scale bar's dark line in one of the first columns, about the pane's middle row
  static const unsigned char land[3] = {222, 211, 173};
  int dark = 0;
  for (int x = 0; x < 200 && !dark; x++)
    for (int y = 200; y < 280; y++)
      if (!s.Same(x, y, land)) dark++;
  EXPECT_GT(dark, 0) << unit.root << "/chart.png";
  // zoomed in and out, the pane is drawn again at each new scale, the lake still under the boat
  const auto scale = [&] { return unit.Status("SNCS")["SNCS"]; };
  const std::string start = scale();
  ASSERT_FALSE(start.empty()) << unit.Log();
  for (const char* key : {"zoomin", "zoomout", "zoomout"}) {
    SCOPED_TRACE(key);
    const std::string before = scale();
    ASSERT_TRUE(unit_run::PressOnce(unit, key, [&] { return scale() != before; })) << "SNCS " << before << unit.Log();
    unit_run::UnitScreen at;
    EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "scaled.png", &at, 60, [&](const unit_run::UnitScreen& t) {
      return unit_run::BaseMapUnderTheBoat(t) && t.rgb != s.rgb;
    })) << unit.root << "/scaled.png, scale " << scale();
    s = at;
  }
  // the pane follows the boat as the simulator moves it
  const auto position = [&] {
    auto st = unit.Status("ILAT ILON");
    return st["ILAT"] + "," + st["ILON"];
  };
  const std::string here = position();
  EXPECT_TRUE(unit_run::Within(120, [&] { return position() != here; })) << "the boat never moved";
  unit_run::UnitScreen moved;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "moved.png", &moved, 60, [&](const unit_run::UnitScreen& t) {
    return unit_run::BaseMapUnderTheBoat(t) && t.rgb != s.rgb;
  })) << unit.root << "/moved.png";
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
