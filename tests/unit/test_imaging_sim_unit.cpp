// The imaging views of the running unit in simulation, as a person sees them: with the imaging
// transducer chosen under "Connected Transducer", the down imaging, side imaging and 360 views
// draw the imaging records of the simulation files. The pictures scroll and sweep, so each
// screen is held against its reviewed reference (tests/golden/sonarview/unit_*.png) by the
// brightness profile that the scrolling leaves in place: across the side imaging view, down the
// down imaging pane, and out from the centre of the 360 view. ORNAX_UPDATE_GOLDEN=1 keeps the
// screenshots as the new references.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

// The file's helpers in a namespace of their own: the other test files of a batch have theirs.
namespace imaging_sim_test {
namespace {

using Screen = unit_run::UnitScreen;

const char* const kImagingTransducer = "31";

int Brightness(const Screen& s, int x, int y)
{
  const unsigned char* p = s.at(x, y);
  return (p[0] + p[1] + p[2]) / 3;
}

// An echo of the imaging palettes: amber, where the water is black or dark brown and a pane not
// drawn yet is white.
bool Echo(const Screen& s, int x, int y)
{
  const unsigned char* p = s.at(x, y);
  return p[0] > 150 && p[1] > 70 && p[2] < 100;
}

struct ImagingView {
  const char* view;
  const char* golden;
  // the picture has filled its pane
  std::function<bool(const Screen&)> filled;
  // mean brightness along the axis the picture does not move on
  std::function<std::vector<double>(const Screen&)> profile;
};

// Down imaging: the pane right of the readouts scrolls to the left; its rows keep their depth.
bool DownFilled(const Screen& s)
{
  int echoes = 0;
  for (int y = 100; y < 470; y++) echoes += Echo(s, 300, y);
  return echoes > 20;
}
std::vector<double> DownProfile(const Screen& s)
{
  std::vector<double> rows;
  for (int y = 30; y < 470; y += 10) {
    double sum = 0;
    for (int dy = 0; dy < 10; dy++)
      for (int x = 300; x < 770; x++) sum += Brightness(s, x, y + dy);
    rows.push_back(sum / (10 * 470));
  }
  return rows;
}

// Side imaging: the waterfall grows down from the top; its columns keep their range. The rows
// above the readouts' column.
bool SideFilled(const Screen& s)
{
  int echoes = 0;
  for (int x = 180; x < 800; x++) echoes += Echo(s, x, 230);
  return echoes > 200;
}
std::vector<double> SideProfile(const Screen& s)
{
  std::vector<double> columns;
  for (int x = 0; x < 800; x += 20) {
    double sum = 0;
    for (int dx = 0; dx < 20; dx++)
      for (int y = 30; y < 230; y++) sum += Brightness(s, x + dx, y);
    columns.push_back(sum / (20 * 200));
  }
  return columns;
}

// 360: the sweep paints round the boat at the centre; each ring keeps its range. The upper half
// of the circle, clear of the readouts and the range box.
const int kCx = 399, kCy = 240;
bool SweepFilled(const Screen& s)
{
  int sectors = 0;
  for (int a = 10; a < 170; a += 10) {
    int echoes = 0;
    for (int r = 60; r < 225; r++) {
      const double t = a * M_PI / 180;
      echoes += Echo(s, kCx + (int)lround(r * cos(t)), kCy - (int)lround(r * sin(t)));
    }
    sectors += echoes > 5;
  }
  return sectors >= 14;
}
std::vector<double> SweepProfile(const Screen& s)
{
  std::vector<double> rings;
  for (int r0 = 10; r0 < 230; r0 += 20) {
    double sum = 0;
    int n = 0;
    for (int r = r0; r < r0 + 20; r += 2)
      for (int a = 5; a < 175; a += 2) {
        const double t = a * M_PI / 180;
        sum += Brightness(s, kCx + (int)lround(r * cos(t)), kCy - (int)lround(r * sin(t)));
        n++;
      }
    rings.push_back(sum / n);
  }
  return rings;
}

// The mean difference of two profiles in brightness levels.
double MeanDifference(const std::vector<double>& a, const std::vector<double>& b)
{
  if (a.size() != b.size() || a.empty()) return 1e9;
  double d = 0;
  for (size_t i = 0; i < a.size(); i++) d += fabs(a[i] - b[i]);
  return d / a.size();
}

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/sonarview/" + name + ".png"; }

// A cursor key in the main menu, pressed once: the unit clicks for it.
bool MenuStep(const unit_run::UnitProcess& unit, const std::string& key)
{
  const size_t tones = unit_run::ReadBuzzer(unit).size();
  return unit_run::PressOnce(unit, key, [&] { return unit_run::ReadBuzzer(unit).size() > tones; });
}

}  // namespace
}  // namespace imaging_sim_test

using namespace imaging_sim_test;

TEST(ImagingSimulationUnit, DownSideAndSweepViewsShowTheSimulationFilesImaging)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SSTS", "1")) << "the standard transducer in simulation" << unit.Log();

  // MENU twice: the main menu on its Setup tab. West to the Sonar tab (past the chart, lake
  // chart and navigation tabs), down into its list to "Connected Transducer", the fifth item,
  // and east to the choice after the standard transducer.
  for (int i = 0; i < 2; i++) {
    const std::string before = unit.Status("CMNU")["CMNU"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return unit.Status("CMNU")["CMNU"] != before; })) << unit.Log();
  }
  for (const char* k : {"west", "west", "west", "west", "south", "south", "south", "south", "south"})
    ASSERT_TRUE(MenuStep(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("SSTS", kImagingTransducer, "SSTS"); }))
      << "the imaging transducer chosen" << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();

  const ImagingView views[] = {
      {"23", "unit_down_imaging", DownFilled, DownProfile},
      {"24", "unit_side_imaging", SideFilled, SideProfile},
      {"25", "unit_sweep_360", SweepFilled, SweepProfile},
  };
  for (const ImagingView& v : views) {
    SCOPED_TRACE(v.golden);
    ASSERT_TRUE(unit.StepToView(v.view)) << unit.Log();
    Screen shot, want;
    const std::string name = std::string(v.golden) + ".png";
    ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, name, &shot, 180, v.filled))
        << "no picture; last in " << unit.root << "/" << name;
    if (updating) {
      EXPECT_EQ(system(("cp '" + unit.root + "/" + name + "' '" + Golden(v.golden) + "'").c_str()), 0);
      continue;
    }
    ASSERT_TRUE(unit_run::ReadPng(Golden(v.golden), &want)) << Golden(v.golden);
    // the pictures and their reference may stand at different places of the files' loop, and
    // the down imaging pane's automatic range follows the 2-D bottom; an empty or another view's
    // pane differs by 90 and more
    EXPECT_LT(MeanDifference(v.profile(shot), v.profile(want)), 30.0)
        << "the picture is not the reference's; it is in " << unit.root << "/" << name;
  }
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}
