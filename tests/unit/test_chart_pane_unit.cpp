// The chart pane of the running unit in simulation without chart cards: the chart background,
// the scale bar at the left edge and the "No Chart" note at the upper right, under the
// navigation overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

// The most common colour of a block: the chart background under the overlay.
std::array<unsigned char, 3> Dominant(const unit_run::UnitScreen& s, int x0, int y0, int x1, int y1)
{
  std::map<std::array<unsigned char, 3>, int> n;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const unsigned char* p = s.at(x, y);
      n[{p[0], p[1], p[2]}]++;
    }
  return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

TEST(ChartPaneUnit, TheChartPaneShowsBackgroundScaleBarAndNoChart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  unit_run::UnitScreen s;
  // the note's dark box reaches the right edge of the pane's top rows; the background fills the rest
  const bool shown = unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, [](const unit_run::UnitScreen& sc) {
    const auto bg = Dominant(sc, 300, 300, 500, 400);
    const unsigned char* note = sc.at(798, 5);  // right of the text, inside its box
    return !(note[0] == bg[0] && note[1] == bg[1] && note[2] == bg[2]);
  });
  ASSERT_TRUE(shown) << unit.root << "/chart.png" << unit.Log();
  const auto bg = Dominant(s, 300, 300, 500, 400);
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
