// The chart pane of the running unit in simulation without chart cards: the chart background,
// the scale bar at the left edge and the "No Chart" note at the upper right, under the
// navigation overlay.
#include <gtest/gtest.h>

#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

TEST(ChartPaneUnit, TheChartPaneShowsBackgroundScaleBarAndNoChart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  unit_run::UnitScreen s;
  // the note's dark box reaches the right edge of the pane's top rows; the background fills the rest
  const bool shown = unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::ChartNoteShown);
  ASSERT_TRUE(shown) << unit.root << "/chart.png" << unit.Log();
  const auto bg = unit_run::Dominant(s, 300, 300, 500, 400);
  // the scale bar's dark line in one of the first columns, about the pane's middle row
  int dark = 0;
  for (int x = 0; x < 200 && !dark; x++)
    for (int y = 200; y < 280; y++)
      if (!s.Same(x, y, bg.data())) dark++;
  EXPECT_GT(dark, 0) << unit.root << "/chart.png";
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
