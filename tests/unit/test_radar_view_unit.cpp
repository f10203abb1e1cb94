// The radar views of a unit without a radar, in simulation: both are offered from the run-system
// command on, and the full radar view shows its background (the heading line up from the boat at
// the centre and the range rings) without echoes.
#include <gtest/gtest.h>

#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;

// The heading line's 0x0700 as the screenshot holds it: no red or blue, green near 0xE0.
bool HeadingGreen(const unsigned char* p) { return p[0] < 16 && p[2] < 16 && p[1] > 0xC0; }
bool White(const unsigned char* p) { return p[0] > 0xF0 && p[1] > 0xF0 && p[2] > 0xF0; }

}  // namespace

TEST(RadarViewUnit, SimulationOffersBothRadarViewsAndDrawsTheBackground)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SVCO=0", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SVRD", "1")) << "the radar view" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SVRC", "1")) << "the chart and radar view" << unit.Log();
  ASSERT_TRUE(unit.StepToView("160")) << unit.Log();
  // Screen rows count down from the top: the boat is at row 239, the heading line runs above it
  // in columns 399 and 400, and the outer range ring passes 240 pixels left and right of it.
  Screen s;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    if (!unit_run::TakeScreenshot(unit, "radar.png", &s) || s.width != 800) return false;
    for (int y = 100; y < 220; ++y)
      if (!HeadingGreen(s.at(399, y)) || !HeadingGreen(s.at(400, y))) return false;
    return true;
  })) << unit_run::KeepForReader(unit, "radar_view_unit", {"radar.png"});
  int ringPixels = 0;
  for (int y = 200; y < 280; ++y) ringPixels += White(s.at(160, y)) || White(s.at(161, y)) || White(s.at(639, y)) || White(s.at(640, y));
  EXPECT_GT(ringPixels, 0) << "the outer ring at 240 pixels";
}
