// A lake card with a 2-D map and its aerial layer (ornax-gen-lakecard twice, the aerial layer's
// land green) in slot 0 of the running unit in simulation, the boat over the lake: the unit takes
// the aerial layer as base and the 2-D map as overlay, and the chart view shows the aerial land
// through the 2-D map, whose land the lake-map library draws transparent for an overlay over the
// satellite group.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "chart_metres.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace satellite_unit {

const double kLakeLat = 45.1534771834, kLakeLon = -93.0;  // the generated lake's centre

std::string SeedPosition(double lat, double lon)
{
  POINT mm{};
  DegreesToMM(lat, lon, &mm);
  return "SNLT=" + std::to_string(mm.y) + " SNLN=" + std::to_string(mm.x);
}

// The 2-D map in "TvaleMap", the aerial layer in "aer/Tvalemap" with green land; "" on failure.
std::string Card()
{
  const std::string card = test_support::MakeTempDir("ornax-satellite-card");
  const std::string gen = "'" + unit_run::BuildDir() + "/ornax-gen-lakecard' '" + card;
  if (card.empty() || system((gen + "/TvaleMap/' >/dev/null").c_str()) != 0 ||
      system((gen + "/aer/Tvalemap/' --land 40,110,40 >/dev/null").c_str()) != 0)
    return "";
  return card;
}

// Pixels of the chart pane that are plainly green: the aerial layer's land.
int GreenPixels(const unit_run::UnitScreen& s)
{
  int n = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) {
      const unsigned char* p = s.at(x, y);
      n += p[1] > p[0] + 40 && p[1] > p[2] + 40;
    }
  return n;
}

}  // namespace satellite_unit

TEST(SatelliteLayerUnit, TheAerialLandShowsThroughTheTwoDMap)
{
  using namespace satellite_unit;
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-lakecard") || !unit_run::Built("korvel-hostctl"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = Card();
  ASSERT_NE(card, "");
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SINE=1 SACT=100 " + SeedPosition(kLakeLat, kLakeLon),
                             true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.SettledView() == "43" || unit.StepToView("43")) << unit.Log();
  unit_run::UnitScreen shot;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "before.png", &shot));
  const int before = GreenPixels(shot);
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSL0", "6")) << "a 2-D map with its aerial layer" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CLMB", "1")) << "the aerial layer as base" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CLMO", "0")) << "the 2-D map as overlay" << unit.Log();
  // nearer, where the lake and the land round it fill the pane
  for (const char* k : {"zoomin", "zoomin"}) ASSERT_EQ(unit.Key(k), 0);
  int green = 0;
  EXPECT_TRUE(unit_run::Within(90, [&] {
    return unit_run::TakeScreenshot(unit, "overlay.png", &shot) && (green = GreenPixels(shot)) > before + 20000;
  })) << green << " green pixels, " << before << " before the card; last in " << unit.root << "/overlay.png";
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  test_support::RemoveTree(card);
}
