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

// Columns just left of the colour bar where the bottom is drawn.
int BottomColumns(const Screen& s)
{
  int found = 0;
  for (int x = 700; x < 740; ++x) found += FirstEchoRow(s, x) >= 0;
  return found;
}

// Columns where the bottom stands at another row.
int Moved(const Screen& a, const Screen& b)
{
  int moved = 0;
  for (int x = 0; x < 740; ++x) moved += FirstEchoRow(a, x) != FirstEchoRow(b, x);
  return moved;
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
  // The chart + 2-D view off ('SVCO'), so that the unit settles in the full 2-D view.
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SVCO=0", true);
  const std::string failed = unit.ChooseStartOption({"south", "east"});
  ASSERT_EQ(failed, "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "21")) << "the 2-D sonar view" << unit.Log();
  // The picture fills from the right: the bottom shows in the newest columns.
  Shot first;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    first = Take(unit, "first.png");
    return first.ok && first.screen.width == 800 && BottomColumns(first.screen) > 20;
  })) << "no bottom in the newest columns";
  // Scrolling: new columns come; the picture is taken again once they have, and once the range
  // the unit picks has reached the newest column. The bottom lies at 6 to 16 m in the files; the
  // range is at most 20 m over the 480 rows, so the first echo of the columns just left of the
  // colour bar lies below row 100 (a slow start may draw its first columns at a wider range).
  const auto bottomBelowRow100 = [](const Screen& s) {
    for (int x = 700; x < 740; ++x)
      if (FirstEchoRow(s, x) >= 0 && FirstEchoRow(s, x) <= 100) return false;
    return true;
  };
  Shot second;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    second = Take(unit, "second.png");
    return second.ok && Moved(first.screen, second.screen) > 50 && bottomBelowRow100(second.screen);
  })) << "new columns push the picture to the left, with the bottom below row 100";
  EXPECT_EQ(unit.Stop(), 2) << "a clean exit on SIGTERM";
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

}  // namespace
