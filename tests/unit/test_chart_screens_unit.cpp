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

struct Box {
  int x0, y0, x1, y1;  // screen pixels, top row 0, edges inclusive
};

bool Masked(const std::vector<Box>& mask, int x, int y)
{
  for (const Box& b : mask)
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
  return false;
}

bool SameOutsideMask(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const std::vector<Box>& mask)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (!Masked(mask, x, y) && !a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// The reference with the masked boxes painted grey, so that a reader sees what is not compared.
bool WriteReference(const std::string& path, unit_run::UnitScreen s, const std::vector<Box>& mask)
{
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (Masked(mask, x, y)) {
        unsigned char* p = &s.rgb[3 * ((size_t)y * s.width + x)];
        p[0] = p[1] = p[2] = 128;
      }
  return unit_run::WritePng(path, s);
}


// The screen against tests/golden/chart/<name>.png outside the mask, within a minute.
void ExpectScreen(const unit_run::UnitProcess& unit, const std::string& name, const std::vector<Box>& mask)
{
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/" + name + ".png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitScreen want, shot, before;
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  const bool same = unit_run::Within(60, [&] {
    before = shot;
    if (!unit_run::TakeScreenshot(unit, name + ".png", &shot)) return false;
    return SameOutsideMask(shot, updating ? before : want, mask);
  });
  if (updating && same) {
    EXPECT_TRUE(WriteReference(golden, shot, mask)) << golden;
  }
  EXPECT_TRUE(same) << "the screen never matched " << golden << " ("
                    << unit_run::Differences(shot, want, [&](int x, int y) { return !Masked(mask, x, y); })
                    << "); last in " << unit.root << "/" << name << ".png";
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
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SINE=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // the readout column, and the boat's square (see AroundTheBoat)
  ExpectScreen(unit, "unit_chart_view", {{0, 250, 179, 479}, kSimulationBar, {376, 216, 424, 264}});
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
