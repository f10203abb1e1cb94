// "Chart Info" of the running unit on the factory base map: INFO on the chart view opens the
// framed box over the chart (the in-house engine's list at the boat), and INFO again closes it.
#include <gtest/gtest.h>

#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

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

TEST(ChartInfoUnit, InfoOpensAndClosesTheChartInfoBoxOverTheBaseMap)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "chart.png", &s, 60, unit_run::BaseMapUnderTheBoat))
      << unit.root << "/chart.png" << unit.Log();
  EXPECT_FALSE(InfoBoxShown(s));
  ASSERT_EQ(unit.Key("info"), 0);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "info.png", &s, 60, InfoBoxShown)) << unit.root << "/info.png";
  ASSERT_EQ(unit.Key("info"), 0);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "closed.png", &s, 60,
                                            [](const unit_run::UnitScreen& t) { return !InfoBoxShown(t); }))
      << unit.root << "/closed.png";
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
