// The chart-select menus of the running unit in simulation with a generated lake-map card in
// slot 0: the QZ Chart tab's "Base Layer" picker lists the card's layer, and the Chart tab's
// "Map Source" offers the card (a vendor card's choice there: VendorChartUnit).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "chart_metres.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace chart_select_unit {

// The generated lake's centre, where the boat is seeded.
const double kLakeLat = 45.1534771834, kLakeLon = -93.0;

std::string SeedPosition(double lat, double lon)
{
  POINT mm{};
  DegreesToMM(lat, lon, &mm);
  return "SNLT=" + std::to_string(mm.y) + " SNLN=" + std::to_string(mm.x);
}

// The main menu's box (tab strip and rows) and, right of its lowest rows, the picker's column.
const unit_run::ScreenBox kMenu{145, 0, 653, 444}, kPicker{620, 362, 799, 410};
// Everything else, not compared.
const std::vector<unit_run::ScreenBox> kOutsideMenus = {{0, 0, 144, 479}, {654, 0, 799, 361}, {654, 411, 799, 479}, {145, 445, 653, 479}};

bool SameIn(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const unit_run::ScreenBox& box)
{
  if (a.width != 800 || b.width != 800 || a.height != b.height) return false;
  for (int y = box.y0; y <= box.y1; y++)
    for (int x = box.x0; x <= box.x1; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

TEST(ChartSelectUnit, TheBaseLayerPickerListsTheLakeCardsLayer)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-lakecard") || !unit_run::Built("korvel-hostctl"))
    GTEST_SKIP() << "unit or tools not built";
  const std::string card = test_support::MakeTempDir("lake-select-card");
  ASSERT_EQ(0, system(("'" + unit_run::BuildDir() + "/ornax-gen-lakecard' '" + card + "/TvaleMap/' >/dev/null").c_str()));
  unit_run::UnitProcess unit({"quit_sec", "480", "nodisclaimer"}, true, "SINE=1 SACT=100 " + SeedPosition(kLakeLat, kLakeLon), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  ASSERT_EQ(0, unit.Hostctl("card insert 0 '" + card + "'"));
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPCS", "1")) << "the card opened through the lake-map library\n" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSL0", "4")) << unit.Log();

  // MENU twice: the pane's own menu, then the main menu on its first tab ("Setup")
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressUntil(unit, "menu", [&] { return menu() == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressUntil(unit, "menu", [&] { return menu() == "3"; })) << unit.Log();
  unit_run::UnitScreen shot;
  const auto settled = [&](unit_run::UnitScreen* s, const unit_run::ScreenBox& box) {
    unit_run::UnitScreen before;
    return unit_run::Within(30, [&] {
      before = *s;
      return unit_run::TakeScreenshot(unit, "menu.png", s) && SameIn(*s, before, box);
    });
  };
  // each key press seen in the box before the next
  const auto step = [&](const char* key, const unit_run::ScreenBox& box) {
    unit_run::UnitScreen before;
    return settled(&before, box) && unit_run::PressUntil(unit, key, [&] {
             unit_run::UnitScreen now;
             return unit_run::TakeScreenshot(unit, "menu.png", &now) && !SameIn(now, before, box);
           });
  };
  // six tabs east to "QZ Chart", the card's tab; eight rows south to "Base Layer"; EAST opens
  // the picker beside it: one lake, so only its layer column, the card's "2D Map" marked chosen
  for (int i = 1; i <= 6; i++) ASSERT_TRUE(step("east", kMenu)) << "tab " << i << unit.Log();
  for (int i = 1; i <= 8; i++) ASSERT_TRUE(step("south", kMenu)) << "row " << i << unit.Log();
  ASSERT_TRUE(step("east", kPicker)) << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_chart_select_base_layer.png";
  EXPECT_EQ("", unit_run::MatchGolden(unit.root, golden, "picker.png", kOutsideMenus));

  // EXIT closes the picker; back north to the tab strip and WEST to the "Chart" tab, SOUTH onto
  // "Map Source": EAST steps through "Auto", the internal chart, the card ("Veltrane Legacy", the
  // lake map's own choice) and the base map, and no further
  ASSERT_TRUE(step("exit", kPicker)) << unit.Log();
  for (int i = 1; i <= 8; i++) ASSERT_TRUE(step("north", kMenu)) << "row " << i << unit.Log();
  ASSERT_TRUE(step("west", kMenu)) << unit.Log();
  ASSERT_TRUE(step("south", kMenu)) << unit.Log();
  const auto source = [&] { return unit.Status("SCSL")["SCSL"]; };
  std::string seen = source();
  ASSERT_EQ("0", seen);
  for (const char* want : {"1", "5", "7"}) {
    ASSERT_TRUE(unit_run::PressUntil(unit, "east", [&] { return source() != seen; })) << "after " << seen << unit.Log();
    seen = source();
    EXPECT_EQ(want, seen);
    if (seen == "5") {
      ASSERT_TRUE(settled(&shot, kMenu));
      const std::string row = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/chart/unit_chart_select_map_source_lake.png";
      EXPECT_EQ("", unit_run::MatchGolden(unit.root, row, "source.png", {{0, 0, 144, 479}, {654, 0, 799, 479}, {145, 312, 653, 479}}));
    }
  }
  ASSERT_TRUE(settled(&shot, kMenu));
  ASSERT_EQ(0, unit.Key("east"));
  ASSERT_TRUE(unit_run::PressUntil(unit, "west", [&] { return source() != "7"; })) << unit.Log();
  EXPECT_EQ("5", source());

  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(card);
}

}  // namespace chart_select_unit
