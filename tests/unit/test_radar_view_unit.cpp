// The radar views of a unit without a radar, in simulation: the simulation's radar recording
// (ornax-gen-sonarsim) draws its scene on both; without the recording both are offered from the
// run-system command on, the full radar view shows its background (the heading line up from the
// boat at the centre and the range rings) without echoes, and it carries the "Simulation" caption
// and the played chirp radar's hot menu, whose "Range" selector steps the radar's range; the range
// markers through the unit's keys; and a unit wired to the pulse radar stand-in in network
// namespaces, started transmitting from its hot menu.
#include <gtest/gtest.h>

#include <math.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "radar_scene.h"
#include "radar_standin_run.h"
#include "shared_unit.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;

// The heading line's 0x0700 as the screenshot holds it: no red or blue, green near 0xE0.
bool HeadingGreen(const unsigned char* p) { return p[0] < 16 && p[2] < 16 && p[1] > 0xC0; }
bool White(const unsigned char* p) { return p[0] > 0xF0 && p[1] > 0xF0 && p[2] > 0xF0; }

// The full radar view (160) shown and held: at once when it already is.
bool AtRadarView(const unit_run::UnitProcess& unit) { return unit.SettledView() == "160" || unit.StepToView("160"); }

// Points of the radar's disc as offsets from its centre: within 190 pixels (inside the bearing
// scale), off the range rings (every 40 pixels) and the heading line. With emptyOfScene only those
// where the simulation recording's scene (the stand-in's, at 1.5 nm over 240 pixels) has nothing
// within 13 pixels (150 m) at any time of the recording's 30-s loop: room for the picture's spokes
// and the targets' tracks.
std::vector<std::pair<int, int>> DiscPoints(bool emptyOfScene)
{
  const double metresPerPixel = 1.5 * 1852 / 240, pi = 3.14159265358979323846;
  const int reach = 190, margin = 13, side = 2 * (reach + margin) + 1;
  const auto at = [&](int dx, int dy) { return (size_t)(dy + reach + margin) * side + (dx + reach + margin); };
  std::vector<char> near((size_t)side * side, 0);
  for (int dy = -reach - margin; emptyOfScene && dy <= reach + margin; ++dy)
    for (int dx = -reach - margin; dx <= reach + margin; ++dx) {
      const double x = dx * metresPerPixel, y = -dy * metresPerPixel, turn = atan2(x, y) / (2 * pi);
      bool something = false;
      for (double t = 0; !something && t <= 30; t += 2.5)
        something = radar_scene::Sample(turn < 0 ? turn + 1 : turn, sqrt(x * x + y * y), t) != 0;
      if (!something) continue;
      for (int ey = -margin; ey <= margin; ++ey)
        for (int ex = -margin; ex <= margin; ++ex) {
          const int nx = dx + ex, ny = dy + ey;
          if (ex * ex + ey * ey <= margin * margin && abs(nx) <= reach + margin && abs(ny) <= reach + margin)
            near[at(nx, ny)] = 1;
        }
    }
  std::vector<std::pair<int, int>> out;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const double r = sqrt((double)(dx * dx + dy * dy)), ring = fmod(r, 40);
      if (r > reach || r < 6 || ring < 3 || ring > 37 || (dy <= 0 && dx >= -3 && dx <= 3) || near[at(dx, dy)]) continue;
      out.emplace_back(dx, dy);
    }
  return out;
}

// The points that are not dark on the view whose disc is centred at (cx, 240), at most a few named.
std::string LitPoints(const Screen& s, int cx, const std::vector<std::pair<int, int>>& points)
{
  size_t lit = 0;
  std::string named;
  for (const auto& [dx, dy] : points) {
    const unsigned char* c = s.at(cx + dx, 240 + dy);
    if (c[0] <= 40 && c[1] <= 40 && c[2] <= 40) continue;
    if (++lit <= 5) named += " (" + std::to_string(cx + dx) + ", " + std::to_string(240 + dy) + ")";
  }
  return lit == 0 ? "" : std::to_string(lit) + " of " + std::to_string(points.size()) + " points lit:" + named;
}

}  // namespace

// The cases in simulation share one unit (the same seed), each handed it in the full radar view
// with no menu open and the played radar at its first range.
class RadarViewUnit : public unit_run::SharedUnitSuite<RadarViewUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] {
          // without the simulation's radar recording: the played radar plays nothing, and its
          // range is the user's
          return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "600", "nodisclaimer"}, true,
                                                         "SVCO=0", true, [](const std::string& root) {
                                                           unlink((root + "/usr/korvel/ChirpRadarRecording").c_str());
                                                         });
        },
        [](unit_run::UnitProcess& unit) -> std::string {
          if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;
          if (!unit.WaitForStatus("state", "4")) return "no simulation";
          if (!unit.WaitForStatus("SRMC", "83")) return "no played chirp radar ('SRMC' 83)";
          return AtRadarView(unit) ? "" : "no radar view";
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          const auto st = unit.Status("CMNU CRRG");
          if (st.count("CMNU") == 0 || st.at("CMNU") != "0") return "a menu is open";
          if (st.count("CRRG") == 0 || st.at("CRRG") != "0.0625") return "the range is not the first";
          const std::string view = unit.SettledView();
          return view == "160" ? "" : "view " + view + ", not 160";
        });
    return shared;
  }
};

TEST_F(RadarViewUnit, SimulationOffersBothRadarViewsAndDrawsTheBackground)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SVRD", "1")) << "the radar view" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SVRC", "1")) << "the chart and radar view" << unit.Log();
  ASSERT_TRUE(AtRadarView(unit)) << unit.Log();
  // Screen rows count down from the top: the boat is at row 239, the heading line runs above it
  // in columns 399 and 400, and the outer range ring passes 240 pixels left and right of it.
  Screen s;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    if (!unit_run::TakeScreenshot(unit, "radar.png", &s) || s.width != 800) return false;
    for (int y = 100; y < 220; ++y)
      if (!HeadingGreen(s.at(399, y)) || !HeadingGreen(s.at(400, y))) return false;
    return true;
  })) << unit_run::KeepForReader(unit, "radar_view_unit", {"radar.png"});
  int ringPixels = 0;
  for (int y = 200; y < 280; ++y) ringPixels += White(s.at(160, y)) || White(s.at(161, y)) || White(s.at(639, y)) || White(s.at(640, y));
  EXPECT_GT(ringPixels, 0) << "the outer ring at 240 pixels";
  // left in the radar view for the next case; the stop is checked when the suite ends
}

// Without the recording neither radar view draws an echo: once a view is drawn (its heading line
// up from the centre), its disc is dark off the rings and the heading line, where the recording
// draws its scene too.
TEST_F(RadarViewUnit, WithoutTheRecordingBothViewsAreDark)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  const std::vector<std::pair<int, int>> disc = DiscPoints(false);
  // (the full radar view last: the next case takes the unit in it)
  for (const auto& [view, cx] : std::vector<std::pair<std::string, int>>{{"60", 560}, {"160", 400}}) {
    ASSERT_TRUE(unit.StepToView(view)) << unit.Status()["view"];
    Screen s;
    const std::string name = "dark_" + view + ".png";
    ASSERT_TRUE(unit_run::Within(30, [&] {
      if (!unit_run::TakeScreenshot(unit, name, &s) || s.width != 800) return false;
      for (int y = 100; y < 220; ++y)
        if (!HeadingGreen(s.at(cx, y))) return false;
      return true;
    })) << "view " << view << unit_run::KeepForReader(unit, "radar_view_unit", {name});
    EXPECT_EQ(LitPoints(s, cx, disc), "") << "view " << view << unit_run::KeepForReader(unit, "radar_view_unit", {name});
  }
}

// The played radar of simulation is the chirp radar, transmitting: view 160 carries the caption
// "Simulation" along its bottom (tests/golden/unit/radar_view_160_simulation.png, the bar alone
// compared), its hot menu holds the chirp radar's items, and the "Range" selector opened
// (radar_range_selector.png, the menu alone compared) steps the range through the chirp table:
// 'CRRG' 0.125 nm, which the chirp server turns into range index 1.
TEST_F(RadarViewUnit, SimulationCaptionAndTheChirpRadarsHotMenu)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SRMC", "83")) << unit.Log();
  ASSERT_TRUE(AtRadarView(unit)) << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/";
  // The caption's bar, left of the readout boxes at the lower right.
  // It blinks: the reference is taken while it shows (grey at its left end, not the black pane).
  const auto shown = [](const Screen& shot) {
    const unsigned char* p = shot.at(20, 470);
    return p[0] > 40 && p[0] < 200 && abs(p[0] - p[1]) < 4 && abs(p[1] - p[2]) < 4;
  };
  EXPECT_EQ(unit_run::MatchGolden(unit, golden + "radar_view_160_simulation.png", "caption.png", {0, 452, 599, 479}, {},
                                  60, shown),
            "");
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return unit.Status("CMNU")["CMNU"] == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(20, [&] {
    return unit.Status("menu")["menu"] == ">Radar|Settings|Mode|Range|Create EBL/VRM1|Presentation";
  })) << unit.Status("menu")["menu"];
  // The highlighted row shows its selector. (A Right sent at once after Down was dropped by the
  // menu's half-second hold-off; the reference was taken so, and a Right taken would step it.)
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Range")) << unit.Status("menu")["menu"];
  EXPECT_EQ(unit_run::MatchGolden(unit, golden + "radar_range_selector.png", "range.png", {211, 0, 589, 326}, {}), "");
  EXPECT_EQ(unit.Status("CRRG")["CRRG"], "0.0625");
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit.WaitForStatus("CRRG", "0.125")) << unit.Status("CRRG")["CRRG"];
  EXPECT_TRUE(unit.WaitForStatus("SRRI", "1")) << unit.Status("SRRI")["SRRI"];
  // the first range again and the menu closed, for the next case; the stop is checked when the
  // suite ends
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("CRRG", "0.0625", "CRRG"); }))
      << unit.Status("CRRG")["CRRG"];
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Status("menu")["menu"];
}

// The simulation's own radar recording, as ornax-gen-sonarsim wrote it beside the sonar's files:
// the played radar draws its scene at the recording's 1.5 nm on the full radar view (the centre at
// 400, 240) and on the chart and radar view (the pane's centre at 560, 240), 240 pixels to the
// range: the coast's land to the north-east, the rain cell to the south-east and a target to the
// north-west, and the view dark where the scene has nothing (without the recording the views are
// dark throughout: RadarViewUnit.WithoutTheRecordingBothViewsAreDark). Its settings are the "Radar"
// sub-menu under the main menu's "Accessories".
TEST(RadarSimulationUnit, TheRecordingDrawsItsSceneOnBothViewsAndTheSettingsAreUnderAccessories)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SVCO=0", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SRMC", "83")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CRRG", "1.5")) << unit.Status("CRRG")["CRRG"];
  // Screen points off the centre: the land (1,620 m east, 1,390 m north), the rain cell's middle
  // (900 m east, 900 m south) and the standing target (700 m west, 600 m north): a whole scan.
  const int land[2] = {140, -120}, rain[2] = {78, 78}, target[2] = {-60, -52};
  const auto echo = [](const Screen& s, int cx, const int* p) {
    const unsigned char* c = s.at(cx + p[0], 240 + p[1]);
    return c[0] > 40 || c[1] > 40 || c[2] > 40;
  };
  // Where the scene has nothing the view is dark.
  const std::vector<std::pair<int, int>> empty = DiscPoints(true);
  for (const auto& [view, cx] : std::vector<std::pair<std::string, int>>{{"160", 400}, {"60", 560}}) {
    ASSERT_TRUE(unit.StepToView(view)) << unit.Status()["view"];
    Screen s;
    const std::string name = "radar_" + view + ".png";
    EXPECT_TRUE(unit_run::Within(60, [&] {
      return unit_run::TakeScreenshot(unit, name, &s) && s.width == 800 && echo(s, cx, land) && echo(s, cx, rain) &&
             echo(s, cx, target) && LitPoints(s, cx, empty).empty();
    })) << "view " << view << ": " << (s.width == 800 ? LitPoints(s, cx, empty) : "")
        << unit_run::KeepForReader(unit, "radar_simulation_unit", {name});
  }
  // The played radar's settings: the "Radar" sub-menu of the main menu's "Accessories" tab, with
  // the chirp radar's items (sector blanking is the pulse radar's alone).
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  // MENU: the view's own menu, MENU again: the main menu
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() != "0" && menu() != "-"; })) << unit.Log();
  if (menu() != "3") {
    ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; })) << unit.Log();
  }
  for (int tab = 0; tab < 8 && rows().find("|Radar|") == std::string::npos; ++tab) {
    const std::string at = rows();
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return rows() != at; })) << at;
  }
  ASSERT_NE(rows().find("|Stow Vespril|"), std::string::npos) << "the Accessories tab: " << rows();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Radar", 16)) << rows();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return rows().find("Timed Transmit") != std::string::npos; })) << rows();
  EXPECT_EQ(rows(), "|>Timed Transmit|Transmit Cycles|Standby Time|Interference Rejection|Adjust Heading Line|");
  EXPECT_TRUE(unit_run::ExitMenus(unit)) << rows();
  EXPECT_EQ(unit.Stop(), 2);
}

namespace {

// An item's value as the status gives it (the markers' floats as floats), -1 for none.
double Number(const std::string& v)
{
  if (v.empty() || v == "-") return -1;
  return atof(v.c_str());
}

size_t Clicks(const unit_run::UnitProcess& unit)
{
  size_t n = 0;
  for (const unit_run::BuzzerLine& l : unit_run::ReadBuzzer(unit)) n += l.hz != 0;
  return n;
}

size_t BadClicks(const unit_run::UnitProcess& unit)
{
  size_t n = 0;
  for (const unit_run::BuzzerLine& l : unit_run::ReadBuzzer(unit)) n += l.hz == 990 || l.hz == 1330;
  return n;
}

}  // namespace

// The range markers of the played radar through the unit's keys, at 6 nm: "Create EBL/VRM1" and
// INFO keep the new marker's 10 degrees and a third of the range; "Edit EBL/VRM" shows the editing
// overlay (tests/golden/unit/radar_marker_edit_160.png), EAST four times and INFO turn it by four
// steps of 360/1024 degrees; NORTH past the range stops at the range
// with a rejected click, and EXIT gives back the kept marker.
TEST_F(RadarViewUnit, MarkersThroughTheKeys)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SRMC", "83")) << unit.Log();
  ASSERT_TRUE(AtRadarView(unit)) << unit.Log();
  // 0.0625 nm to 6 nm: eleven steps of the chirp table, each seen taken before the next.
  for (int i = 0; i < 11 && unit.Status("CRRG")["CRRG"] != "6"; ++i) {
    const std::string before = unit.Status("CRRG")["CRRG"];
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomout", [&] { return unit.Status("CRRG")["CRRG"] != before; })) << before;
  }
  ASSERT_EQ(unit.Status("CRRG")["CRRG"], "6");
  const auto item = [&](const char* k) { return Number(unit.Status(k)[k]); };
  // Opens the hot menu and runs the item `row` (EAST on an action).
  const auto run = [&](const std::string& row) {
    if (!unit_run::PressOnce(unit, "menu", [&] { return unit.Status("CMNU")["CMNU"] == "2"; })) return false;
    if (!unit_run::StepToRow(unit, "south", row)) return false;
    // EAST once the menu's hold-off after the last SOUTH has passed (Key waits it out): the
    // edit's good click sounds.
    const size_t before = Clicks(unit);
    return unit_run::PressOnce(unit, "east", [&] { return Clicks(unit) > before; });
  };
  ASSERT_TRUE(run("Create EBL/VRM1")) << unit.Status("menu")["menu"];
  ASSERT_EQ(unit.Key("info"), 0);
  ASSERT_TRUE(unit_run::Within(20, [&] { return item("CRE1") == 10.0; }))
      << item("CRE1") << unit.Log().substr(unit.Log().size() > 4000 ? unit.Log().size() - 4000 : 0);
  EXPECT_NEAR(item("CRV1"), 1.98, 1e-4);

  ASSERT_TRUE(run("Edit EBL/VRM")) << unit.Status("menu")["menu"];
  // The editing overlay: the marker's dashed bearing line and circle and the key-hint box
  // ("Adjust EBL", "Adjust VRM", "Set Angle"); the simulated boat's depth, speed and heading and
  // the blinking "Simulation" caption along the bottom left out.
  EXPECT_EQ(unit_run::MatchGolden(unit, source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/radar_marker_edit_160.png",
                                  "edit.png", {0, 0, 799, 479}, {{0, 0, 175, 200}, {0, 440, 799, 479}}),
            "");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_EQ(unit.Key("info"), 0);
  ASSERT_TRUE(unit_run::Within(20, [&] { return std::abs(item("CRE1") - 11.40625) < 1e-4; })) << item("CRE1");

  ASSERT_TRUE(run("Edit EBL/VRM")) << unit.Status("menu")["menu"];
  const size_t bad = BadClicks(unit);
  // 1.98 nm to 6 nm in steps of a 240th of the range: 162 steps, and one more.
  ASSERT_EQ(unit.Hostctl("key north down"), 0);
  EXPECT_TRUE(unit_run::Within(60, [&] { return BadClicks(unit) > bad; })) << "no rejected click at the range";
  ASSERT_EQ(unit.Hostctl("key north up"), 0);
  ASSERT_EQ(unit.Key("exit"), 0);
  EXPECT_NEAR(item("CRV1"), 1.98, 1e-4);
  EXPECT_NEAR(item("CRE1"), 11.40625, 1e-4);
  EXPECT_EQ(unit.Status("itemclashes")["itemclashes"], "-") << "each item in one form";
  // the marker stays and the range is 6 nm: the unit ends here, stopping cleanly
  Shared().End();
}

namespace {

// The pulse radar stand-in with its scene frozen, in a member's namespace.
struct FrozenRadar {
  std::string dir;
  pid_t pid = -1;
  FrozenRadar(const net_bridge::Bridge& net, int member)
  {
    dir = test_support::MakeTempDir("radar-standin");
    const std::string out = net.In(member, unit_run::BuildDir() + "/ornax-radar-standin --frozen --log " + dir +
                                               "/radar.log </dev/null >" + dir + "/out 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  FrozenRadar(const FrozenRadar&) = delete;
  FrozenRadar& operator=(const FrozenRadar&) = delete;
  ~FrozenRadar()
  {
    if (pid > 0) kill(pid, SIGKILL);
    test_support::RemoveTree(dir);
  }
};

}  // namespace

// The unit wired to the pulse radar stand-in (its scene frozen: the coast, three still targets, a
// rain cell), each in a network namespace of its own: the hot menu of the full radar view offers
// the pulse radar's items, "Start Transmission" starts it (the menu then offers the stop), the zoom
// keys step to 3 nm and the view shows the stand-in's echoes.
TEST_F(RadarViewUnit, TransmittingAtThreeMilesAgainstTheStandIn)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-radar-standin") ||
      !net_bridge::Available())
    GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces here";
  net_bridge::Bridge net(2);  // the unit, the radar stand-in
  ASSERT_TRUE(net.Up());
  FrozenRadar radar(net, 1);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, "ip addr add 127.82.0.101/24 dev eth0 label eth0:serv")));
  net_bridge::Unit unit(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return unit.Item("CRSE") == "3"; })) << unit.Item("CRSE") << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("SRMC") == "10"; }));
  const auto view = [&] { return unit_run::Status(unit.root)["view"]; };
  // each tap's view awaited before the next: a tap sent while the last one's view is still to
  // come steps past the one wanted on a loaded machine
  ASSERT_TRUE(radar_standin_run::StepToView(unit, "160")) << view() << "\n" << unit.Log();
  const unit_run::UnitKeys keys(unit.root, unit.pid);
  ASSERT_TRUE(unit_run::PressOnce(keys, "menu", [&] { return unit.Item("CMNU") == "2"; })) << unit.Item("CMNU");
  const auto rows = [&] { return unit_run::Status(unit.root, "menu")["menu"]; };
  EXPECT_EQ(rows(), ">Start Transmission|Start Timed Transmission|STC|Gain|FTC|Range|Create EBL/VRM1");
  ASSERT_TRUE(unit_run::PressOnce(keys, "east", [&] { return unit.Item("CRXM") == "1"; })) << rows();
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "9"; })) << unit.Item("CRSE");
  EXPECT_TRUE(unit_run::Within(20, [&] { return rows().find("Stop Radar Transmission") != std::string::npos; })) << rows();
  ASSERT_TRUE(unit_run::ExitMenus(keys)) << unit.Item("CMNU");
  ASSERT_TRUE(radar_standin_run::ZoomOutTo(unit, "3")) << unit.Item("CRRG");
  // Echoes on screen: the strong yellow of palette 1 (the rain cell) inside the picture's square.
  Screen shot;
  const auto echoes = [&] {
    if (!unit_run::TakeScreenshot(unit.root, "standin.png", &shot) || shot.width != 800) return false;
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 160; x < 640; ++x) {
        const unsigned char* p = shot.at(x, y);
        n += p[0] > 200 && p[1] > 200 && p[2] < 60;
      }
    return n > 200;
  };
  EXPECT_TRUE(unit_run::Within(120, echoes)) << "CRDR " << unit.Item("CRDR") << " CRSE " << unit.Item("CRSE") << " SRRI "
                                             << unit.Item("SRRI") << " view " << view();
}
