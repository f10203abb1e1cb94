// A new owner's walk through the running unit in simulation, past a power-off and a start again:
// every item of the "Views" tab is still there, "Self Test" among them; the 360 view sweeps with
// the standard transducer; and "Connected Transducer" still offers the imaging transducer.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace walk_unit {
namespace {

using unit_run::UnitProcess;

std::string Menu(const UnitProcess& unit) { return unit.Status("menu")["menu"]; }

bool HasRow(const std::string& rows, const std::string& row)
{
  return ("|" + rows + "|").find("|" + row + "|") != std::string::npos ||
         ("|" + rows + "|").find("|>" + row + "|") != std::string::npos;
}

// MENU until the main menu shows (it opens on the tab used last).
bool OpenMainMenu(const UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  if (!unit_run::PressOnce(unit, "menu", [&] { return menu() != "0" && menu() != "-"; })) return false;
  return menu() == "3" || unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; });
}

// EAST along the tab bar until the shown tab has `row`; at most a round of the tabs.
bool TabWith(const UnitProcess& unit, const std::string& row)
{
  for (int i = 0; i < 14; i++) {
    const std::string at = Menu(unit);
    if (HasRow(at, row)) return true;
    if (!unit_run::PressOnce(unit, "east", [&] { return Menu(unit) != at; })) return false;
  }
  return HasRow(Menu(unit), row);
}

// Echoes of the imaging palette in the upper half of the 360 circle, sector by sector.
bool Swept(const unit_run::UnitScreen& s)
{
  const int cx = 399, cy = 240;
  int sectors = 0;
  for (int a = 10; a < 170; a += 10) {
    int echoes = 0;
    for (int r = 60; r < 225; r++) {
      const double t = a * M_PI / 180;
      const unsigned char* p = s.at(cx + (int)lround(r * cos(t)), cy - (int)lround(r * sin(t)));
      echoes += p[0] > 150 && p[1] > 70 && p[2] < 100;
    }
    sectors += echoes > 5;
  }
  return sectors >= 14;
}

}  // namespace
}  // namespace walk_unit

using namespace walk_unit;

TEST(WalkUnit, AfterAPowerOffTheViewsTabIsWholeThe360ViewSweepsAndTheImagingTransducerIsOffered)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::vector<std::string> args = {"quit_sec", "600", "nodisclaimer"};
  UnitProcess unit(args, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();
  ASSERT_TRUE(TabWith(unit, "GPS Diagnostic View")) << Menu(unit);
  const std::string views = Menu(unit);
  EXPECT_TRUE(HasRow(views, "Self Test")) << views;
  EXPECT_TRUE(HasRow(views, "360/Chart View")) << views;
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.StatusIs("CMNU", "0", "CMNU"); })) << unit.Log();

  // POWER held until the unit has powered off, then started again on the same root.
  ASSERT_EQ(unit.Key("power", "down"), 0);
  ASSERT_EQ(unit.Wait(120), 10) << unit.Log();
  unit.pid = unit_run::StartUnit(unit.root, unit.out, args);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SSTS", "1")) << "the standard transducer in simulation" << unit.Log();

  // The simulation files' sweep records reach the 360 view whatever the transducer.
  ASSERT_TRUE(unit.StepToView("25")) << unit.Log();
  unit_run::UnitScreen shot;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "sweep.png", &shot, 180, Swept))
      << "an empty ring; the last screen is in " << unit.root << "/sweep.png";

  // The views named by their keys' owners after the settings came back from the files are there
  // as before the power-off (the tab lists a view whose name came late too).
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();
  ASSERT_TRUE(TabWith(unit, "GPS Diagnostic View")) << Menu(unit);
  for (const char* row : {"Self Test", "360/Chart View", "360 View", "360/2D View", "Chart/Sonar Combo View"})
    EXPECT_TRUE(unit_run::Within(30, [&] { return HasRow(Menu(unit), row); }))
        << row << " in " << Menu(unit) << "\nbefore: " << views;
  ASSERT_TRUE(TabWith(unit, "Connected Transducer")) << Menu(unit);
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Connected Transducer")) << Menu(unit);
  EXPECT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SSTS", "31", "SSTS"); }))
      << "the imaging transducer after the standard one: SSTS " << unit.Status("SSTS")["SSTS"];

  ASSERT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}
