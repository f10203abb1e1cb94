// The unit in simulation on a fresh host root, as a person sees it: chosen on the start-up
// options, it comes up in the 2-D sonar view, the bottom of the simulation files is drawn at
// its depth on the scale, and the picture scrolls to the left as new columns enter at the right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;

// The simulation files' bottom echo is drawn in the strong colours of the palette (blue-green
// to red); the water above it is the white background.
bool Echo(const unsigned char* p) { return !(p[0] > 200 && p[1] > 200 && p[2] > 200) && (p[1] > 120 || p[2] > 120); }

// Rows (from the top) of the first echo below the surface band in column x, or -1.
int FirstEchoRow(const Screen& s, int x)
{
  for (int y = 60; y < s.height - 40; ++y)
    if (Echo(s.at(x, y)) && Echo(s.at(x, y + 1))) return y;
  return -1;
}

struct Shot {
  Screen screen;
  bool ok = false;
};

Shot Take(const unit_run::UnitProcess& unit, const std::string& name)
{
  Shot shot;
  shot.ok = unit_run::TakeScreenshot(unit, name, &shot.screen);
  return shot;
}

TEST(SimulationUnit, TwoDSonarScrollsWithTheBottomOfTheSimulationFiles)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "20", "nodisclaimer"}, true, "", true);
  // The options are chosen once the sonar history has set up its views, as a person would see
  // the splash first.
  for (const char* text : {"attempt #5 ping_energy", "T_N_HISTORY_vUpdateAllViews: no sonar source"})
    ASSERT_TRUE(unit.WaitForText(text, 15)) << text << unit.Log();
  for (const char* key : {"menu", "south", "east"}) ASSERT_EQ(unit.Hostctl(std::string("key ") + key + " tap"), 0);
  ASSERT_TRUE(unit.WaitForText("T_STARTUP_vStartSystem: system state 4", 10)) << unit.Log();
  ASSERT_TRUE(unit.WaitForText("update CVEW to 21", 10)) << "the 2-D sonar view" << unit.Log();
  sleep(3);  // the picture fills from the right
  Shot first = Take(unit, "first.png");
  sleep(2);
  Shot second = Take(unit, "second.png");
  ASSERT_TRUE(first.ok && second.ok);
  ASSERT_EQ(first.screen.width, 800);

  // The newest column, just left of the colour bar: the bottom lies at 6 to 16 m in the files;
  // the range the unit picks is at most 20 m over the 480 rows, so below row 100.
  int found = 0;
  for (int x = 700; x < 740; ++x) {
    const int row = FirstEchoRow(second.screen, x);
    if (row < 0) continue;
    ++found;
    EXPECT_GT(row, 100) << "column " << x;
  }
  EXPECT_GT(found, 20) << "the bottom is drawn in the newest columns";

  // Scrolling: across the picture the bottom stands at other rows two seconds later.
  int moved = 0;
  for (int x = 0; x < 740; ++x) moved += FirstEchoRow(first.screen, x) != FirstEchoRow(second.screen, x);
  EXPECT_GT(moved, 50) << "new columns push the picture to the left";
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Wait(60), 4);
}

}  // namespace
