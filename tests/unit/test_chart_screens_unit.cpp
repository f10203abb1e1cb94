// Reviewed pictures of the running unit's chart screens in simulation without chart cards, the
// boat held still (the autopilot on with its propulsion off) at the simulator's start the seed
// gives: the chart view (the factory base map's lake under the boat, not "No Chart", the scale
// bar and the navigation overlay); and, without the base map, the bird's-eye view (the
// perspective grid, the sky, the overlay). The readouts, whose values move, and the blinking "Simulation" bar are left out of
// the comparison. ORNAX_UPDATE_GOLDEN=1 keeps the screenshot as the new reference once two in a
// row agree.
#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"
#include "source_path.h"
#include "temp_dir.h"

namespace {

using Box = unit_run::ScreenBox;

// The screen against tests/golden/chart/<name>.png outside the mask, within a minute.
void ExpectScreen(const unit_run::UnitProcess& unit, const std::string& name, const std::vector<Box>& mask)
{
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/" + name + ".png";
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, name + ".png", mask), "");
}

void ExpectCleanLog(unit_run::UnitProcess& unit)
{
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  // The vendor library's fonts and symbol tables are installed at start.
  EXPECT_EQ(unit.Log().find("gr_AddFont: not in this build"), std::string::npos);
  EXPECT_EQ(unit.Log().find("plt_InstallPatternsAndBitmaps: not in this build"), std::string::npos);
  EXPECT_EQ(unit.Log().find("T_CHART_3D_vInitImageToolkit: not in this build"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

const Box kSimulationBar = {0, 440, 799, 479};

TEST(ChartScreensUnit, TheChartViewOfTheBaseMapOnAFreshlySeededRoot)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the live map wholly transparent: what the simulator's soundings grid around the still boat grows as it runs
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SINE=1 SACT=100", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ExpectScreen(unit, "unit_chart_view", {{0, 250, 179, 479}, kSimulationBar});  // the readout column
  ExpectCleanLog(unit);
}

// Without the base map the vendor library is the chart source, and the bird's-eye view, which
// the in-house engine does not offer, is among the views: the boat at the unit's own default
// start.
TEST(ChartScreensUnit, TheBirdsEyeViewOfAUnitWithoutCharts)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SINE=1 SNLT=6532084 SNLN=-117220", true,
                             [](const std::string& root) { test_support::RemoveTree(root + "/usr/korvel/Brenmar"); });
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("47")) << unit.Log();
  ExpectScreen(unit, "unit_birds_eye_view", {{0, 250, 179, 479}, kSimulationBar});  // the readout column
  ExpectCleanLog(unit);
}

}  // namespace
