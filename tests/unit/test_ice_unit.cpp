// The ice model in simulation on a fresh host root, as a person sees it: seeded as an ice model
// with ice fishing on, chosen on Simulator at start, it shows the circular flasher beside the
// 2-D pane, its ring lit by the surface and the bottom of the simulation files; choosing
// "Open Water" in the Sonar tab and confirming ends the process with the restart status.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;

const char* const kIceModel = "SMDL=590 SICE=1";  // ORNAX 7 CHIRP GPS ICE, ice fishing on
const int kRestartStatus = 25;                     // a change of fishing mode

// A strong echo in the flasher palette: dark red to yellow.
bool Strong(const unsigned char* p) { return p && p[0] > 120 && p[2] < 100; }

// The dial beside the 2-D pane in ice mode: centre (247, 240), the ring from radius 182 to 235.
const int kCx = 247, kCy = 240;

// The pixel at radius r and angle a (degrees clockwise from straight up); none off the screen.
const unsigned char* OnDial(const Screen& s, double r, int a)
{
  const double rad = a * M_PI / 180.0;
  const int x = kCx + (int)lrint(r * sin(rad)), y = kCy - (int)lrint(r * cos(rad));
  return x >= 0 && y >= 0 && x < s.width && y < s.height ? s.at(x, y) : nullptr;
}

// Per degree: is the ring lit with a strong echo there (in the middle of the band)?
std::vector<bool> StrongDegrees(const Screen& s, double r)
{
  std::vector<bool> lit(360);
  for (int a = 0; a < 360; a++) lit[a] = Strong(OnDial(s, r, a));
  return lit;
}

// A menu key, taken once the active menu 'CMNU' has changed.
void MenuKey(const unit_run::UnitProcess& unit)
{
  const std::string before = unit.Status("CMNU")["CMNU"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return unit.Status("CMNU")["CMNU"] != before; })) << "no menu change";
}

// Where the dial shows below a short menu (the navigation tab's ends at row 258) and pings change
// it: the ring's band with the bottom mark, and the depth readout under the dial's centre.
bool DialMoves(int x, int y)
{
  const double r = hypot(x - kCx, y - kCy);
  return (r >= 176 && r <= 242) || (abs(x - kCx) <= 90 && y >= 225 && y <= 285);
}

// The pixels of the menu box where a cursor step moves the highlight or changes the tab: columns
// every menu covers, left of the scrolling sonar pane, less the parts of the dial that move with
// the pings (a screen that changes with every ping would never settle on a loaded machine, and a
// ping would pass for a key taken). The dial's scale numbers stand still.
std::vector<unsigned char> MenuBox(const Screen& s)
{
  std::vector<unsigned char> box;
  for (int y = 0; y < 400; y++)
    for (int x = 300; x < 490; x++)
      if (!DialMoves(x, y)) box.insert(box.end(), s.at(x, y), s.at(x, y) + 3);
  return box;
}

// Cursor keys inside a menu, each pressed once and taken once the menu box has changed (the ice
// model sounds no key clicks, and no settings item follows a cursor step). The last key is not
// waited for.
void Keys(const unit_run::UnitProcess& unit, std::initializer_list<const char*> keys)
{
  size_t left = keys.size();
  Screen shot;
  for (const char* k : keys) {
    if (--left == 0) {
      ASSERT_EQ(unit.Key(k), 0) << k;
      break;
    }
    // the box as it stands once two screenshots in a row agree: the last key has been drawn
    std::vector<unsigned char> was;
    ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "menu.png", &shot, 60, [&](const Screen& t) {
      std::vector<unsigned char> now = MenuBox(t);
      const bool bSettled = now == was;
      was = std::move(now);
      return bSettled;
    })) << k;
    ASSERT_TRUE(unit_run::PressOnce(unit, k, [&] {
      return unit_run::TakeScreenshot(unit, "menu.png", &shot) && shot.width == 800 && MenuBox(shot) != was;
    })) << "the menu does not follow " << k;
  }
}

TEST(IceUnit, FlasherInSimulationAndRestartOnAChangeOfFishingMode)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, kIceModel, true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "72")) << "the flasher beside the 2-D pane" << unit.Log();
  // Pings light the ring.
  Screen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "flasher.png", &s, 60, [](const Screen& t) {
    const std::vector<bool> ring = StrongDegrees(t, 208);
    int lit = 0;
    for (int a = 40; a < 350; a++) lit += ring[a];
    int dark = 0;  // the dial's pane drawn whole: its corners off the ring are dark
    for (auto [x, y] : {std::pair{3, 3}, {3, 476}, {490, 3}, {490, 476}}) dark += t.at(x, y)[0] + t.at(x, y)[1] + t.at(x, y)[2] < 90;
    return lit > 2 && dark == 4;
  })) << "no bottom on the ring of a whole dial";
  ASSERT_EQ(s.width, 800);

  // The ring: strong echoes in the middle of its band.
  const std::vector<bool> ring = StrongDegrees(s, 208);
  int lit = 0;
  for (int a = 0; a < 360; a++) lit += ring[a];
  EXPECT_GT(lit, 10) << "echoes drawn on the ring";
  // The surface at the top of the dial and the bottom further round: two separate lit arcs.
  int surface = 0;
  for (int a = 0; a < 30; a++) surface += ring[a];
  int bottom = 0;
  for (int a = 40; a < 350; a++) bottom += ring[a];
  EXPECT_GT(surface, 0) << "the surface band near 0 degrees";
  EXPECT_GT(bottom, 2) << "the bottom mark round the dial";
  // The dial covers its whole pane: the corners off the ring are dark, whatever the page held.
  for (auto [x, y] : {std::pair{3, 3}, {3, 476}, {490, 3}, {490, 476}}) {
    const unsigned char* p = s.at(x, y);
    EXPECT_LT(p[0] + p[1] + p[2], 90) << x << "," << y;
  }

  // "Open Water": the Swiftel menu, the main menu (on Setup), the Sonar tab, up to its last
  // item, the action, and Yes on the confirmation.
  ASSERT_NO_FATAL_FAILURE(MenuKey(unit));
  ASSERT_NO_FATAL_FAILURE(MenuKey(unit));
  // West past the "QZ Chart", "Chart" and "Nav" tabs of the detected position source.
  ASSERT_NO_FATAL_FAILURE(Keys(unit, {"west", "west", "west", "west", "north", "east", "east"}));
  EXPECT_EQ(unit.Wait(120), kRestartStatus) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_NE(log.find("s_vSICE: ice mode change done"), std::string::npos);
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
