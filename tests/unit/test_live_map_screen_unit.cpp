// The live depth map on the running unit's screen, in simulation with the chart view and the
// live map shown and "Record" on: the map appears around the boat once the track's soundings are
// gridded and grows as the boat goes on; its pixels are colours of the chosen palette's table,
// its contour lines in the contour colour; another palette, contour colour or transparency
// chosen in the live-map menu shows in the next frames, and the bottom-hardness layer has a
// palette of its own.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace live_map_screen {
namespace {

using Rgb = std::array<int, 3>;
using Keys = std::set<int>;

// A colour as the unit's RGB565 screen holds it (the PNG widens each channel).
int Key565(int r, int g, int b) { return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); }

Keys KeysOf(const std::vector<Rgb>& v)
{
  Keys k;
  for (const Rgb& c : v) k.insert(Key565(c[0], c[1], c[2]));
  return k;
}

// Palette 3 (the default) and 6 of the depth map, shallow to deep.
const Keys kDqpcYellow = KeysOf({{175, 75, 0},   {200, 100, 0},  {225, 125, 0},  {255, 150, 0}, {255, 175, 0},
                                 {255, 200, 0},  {255, 225, 0},  {255, 255, 0},  {200, 255, 50}, {150, 255, 100},
                                 {100, 255, 150}, {50, 255, 200}, {0, 255, 255}, {0, 225, 255}, {0, 190, 255},
                                 {0, 150, 255},  {0, 115, 255},  {0, 75, 255},   {0, 50, 225},  {0, 50, 175}});
const Keys kBtDefault = KeysOf({{0, 255, 255},  {0, 223, 255}, {0, 201, 255}, {0, 181, 209}, {0, 158, 147},
                                {0, 175, 123},  {0, 190, 100}, {0, 202, 73},  {0, 212, 50},  {92, 221, 16},
                                {145, 233, 0},  {194, 245, 0}, {251, 255, 0}, {255, 249, 0}, {255, 225, 0},
                                {255, 196, 0},  {255, 163, 0}, {255, 129, 0}, {240, 87, 0},  {208, 27, 0}});
// The hardness palette 4 (the default), of which the layer draws 29; black left out (text).
const Keys kHardness = KeysOf(
    {{0, 255, 255}, {0, 239, 255}, {0, 223, 255}, {0, 207, 255}, {0, 191, 255}, {0, 175, 255}, {0, 159, 255}, {0, 143, 255},
     {0, 127, 255}, {0, 111, 255}, {0, 79, 255},  {0, 63, 255},  {0, 47, 255},  {0, 31, 255},  {0, 16, 255},  {0, 0, 240},
     {0, 0, 220},   {0, 0, 200},   {30, 0, 180},  {60, 0, 160},  {90, 0, 140},  {120, 0, 120}, {150, 0, 100}, {150, 0, 80},
     {150, 0, 60},  {150, 0, 40},  {125, 0, 20},  {100, 0, 0},   {75, 0, 0},    {57, 0, 0}});
const Keys kGrey = {Key565(0xC0, 0xC0, 0xC0)};  // contour colour 2

// The chart pane's pixels outside the readouts, the simulation bar and the colour bar.
bool InPane(int x, int y) { return y < 440 && !(x < 180 && y >= 250) && !(x >= 640 && y >= 360); }

int Count(const unit_run::UnitScreen& s, const Keys& keys)
{
  int n = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) {
      const unsigned char* p = s.at(x, y);
      n += InPane(x, y) && keys.count(Key565(p[0], p[1], p[2])) != 0;
    }
  return n;
}

// Pixels of `keys` within 3 pixels of a pixel of `near`: contour lines run through the map.
int CountNear(const unit_run::UnitScreen& s, const Keys& keys, const Keys& near)
{
  const auto is = [&](int x, int y, const Keys& k) {
    const unsigned char* p = s.at(x, y);
    return k.count(Key565(p[0], p[1], p[2])) != 0;
  };
  int n = 0;
  for (int y = 3; y < s.height - 3; y++)
    for (int x = 3; x < s.width - 3; x++) {
      if (!InPane(x, y) || !is(x, y, keys)) continue;
      bool close = false;
      for (int dy = -3; dy <= 3 && !close; dy++)
        for (int dx = -3; dx <= 3 && !close; dx++) close = is(x + dx, y + dy, near);
      n += close;
    }
  return n;
}

std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The open menu's highlighted row.
std::string Row(const unit_run::UnitProcess& unit) { return unit_run::HighlightedRow(unit.Status("menu")["menu"]); }

// South pressed until the open menu highlights `row`.
bool ToRow(const unit_run::UnitProcess& unit, const std::string& row) { return unit_run::StepToRow(unit, "south", row, 30); }

// The pane shot until want holds; false (and the last shot kept in the host root) otherwise.
bool ShotUntil(const unit_run::UnitProcess& unit, unit_run::UnitScreen* s, int seconds,
               const std::function<bool(const unit_run::UnitScreen&)>& want)
{
  return unit_run::TakeScreenshotUntil(unit, "live.png", s, seconds, want);
}

TEST(LiveMapScreenUnit, TheMapGrowsInThePalettesColoursAndFollowsTheMenu)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // zoomed in to 100 m, where a minute's track covers some hundred pixels: four steps, each press
  // seen to change the scale before the next
  for (int z = 0; z < 4; z++) {
    const std::string before = unit.Status("SNCS")["SNCS"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomin", [&] { return unit.Status("SNCS")["SNCS"] != before; }))
        << "step " << z << " from SNCS " << before << unit.Log();
  }
  const std::string path = unit.root + "/live.png";
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "first.png", &s) && s.width == 800);
  // "Record" on in the Depthora menu
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "2"; })) << unit.Log();
  ASSERT_TRUE(ToRow(unit, "Depthora")) << unit.Status("menu")["menu"];
  const std::string tab = Menu(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Menu(unit) != tab; })) << "Depthora" << unit.Log();
  ASSERT_TRUE(unit_run::Within(10, [&] { return Row(unit) == "Record"; })) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << "Record" << unit.Log();
  // The gridded soundings show in the default palette, then more of them. Recording reloads and
  // grids the map afresh: in simulation with the soundings the store takes as surveyed before
  // (which it also grids while not recording), so the growth is measured from the map that
  // recording rebuilt, once its sub-tiles are done, not from what the pane showed before.
  int first = 0;
  ASSERT_TRUE(ShotUntil(unit, &s, 120, [&](const unit_run::UnitScreen& t) { return Count(t, kDqpcYellow) >= 300; }))
      << "no live map: " << path << unit.Log();
  // Settled: two shots 3 s apart within 150 pixels (a map that keeps growing is taken as it is).
  ShotUntil(unit, &s, 60, [&](const unit_run::UnitScreen& t) {
    const int n = Count(t, kDqpcYellow);
    const bool settled = n >= 300 && abs(n - first) < 150;
    first = n;
    if (!settled) usleep(3000000);
    return settled;
  });
  EXPECT_TRUE(ShotUntil(unit, &s, 180, [&](const unit_run::UnitScreen& t) { return Count(t, kDqpcYellow) >= first + 1000; }))
      << "the map never grew past " << first << " pixels: " << path;
  const int grey = CountNear(s, kGrey, kDqpcYellow);  // contours black by default
  // Depthora Options: contour colour grey, then palette 6
  ASSERT_TRUE(ToRow(unit, "Depthora Options")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Row(unit) != "Depthora Options"; })) << unit.Log();
  ASSERT_TRUE(ToRow(unit, "Contour Colors")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SAC4", "2", "SAC4"); })) << unit.Log();
  EXPECT_TRUE(ShotUntil(unit, &s, 30, [&](const unit_run::UnitScreen& t) { return CountNear(t, kGrey, kDqpcYellow) >= grey + 50; }))
      << "no grey contour lines in the map: " << path;
  ASSERT_TRUE(ToRow(unit, "Color Palette")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SAC1", "6", "SAC1"); })) << unit.Log();
  int shown = 0;
  EXPECT_TRUE(ShotUntil(unit, &s, 30, [&](const unit_run::UnitScreen& t) {
    shown = Count(t, kBtDefault);
    return shown >= first && Count(t, kDqpcYellow) < shown / 20;
  })) << "palette 6 never replaced palette 3: " << path;
  EXPECT_GE(CountNear(s, kGrey, kBtDefault), grey + 50) << "the contours stay grey: " << path;
  // Back in Depthora: 10 % transparency blends every colour with the chart below
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Row(unit) == "Record"; })) << unit.Status("menu")["menu"];
  ASSERT_TRUE(ToRow(unit, "Depthora Transparency")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SACT", "10", "SACT"); })) << unit.Log();
  EXPECT_TRUE(ShotUntil(unit, &s, 30, [&](const unit_run::UnitScreen& t) { return Count(t, kBtDefault) < shown / 20; }))
      << "the map still opaque: " << path;
  // The bottom-hardness layer on, the menu closed over it: the track's few hardness cells in the
  // hardness palette, opaque over the blended depth colours
  ASSERT_TRUE(ToRow(unit, "Bottom Layer")) << unit.Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SABL", "1", "SABL"); })) << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  EXPECT_TRUE(ShotUntil(unit, &s, 30, [&](const unit_run::UnitScreen& t) { return Count(t, kHardness) >= 30; }))
      << "no hardness layer: " << path;
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
}  // namespace live_map_screen
