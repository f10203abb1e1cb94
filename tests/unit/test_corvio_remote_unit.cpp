// The autopilot's menus and the on-screen remote panel of a running unit in simulation, with the
// simulated trolling motor and "Corvio Navigation" on (a unit whose stored anchor kind is a
// Varek, so "Arrival Mode" is offered): the "Accessories" tab and its "Corvio Settings" as a
// person opens them (reviewed pictures); "Corvio Controls" On in the chart view's Swiftel menu
// shows the panel at the right, kept in chart + chart and hidden in a view without a panel; its
// keys reach the simulated motor: ZOOM IN tapped steps the speed, held sends the high-speed
// bypass, WEST held steers while held only, EXIT takes the highlight back to the control block and
// "Stow Vespril" stows the motor, after which the tab offers "Deploy Vespril"; turned on in chart
// + chart while navigating, the panel takes the active side and the menu keeps its highlight on
// "Corvio Controls".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace corvio_remote_unit {

// The propeller speeds as the status gives them (a float item).
const std::string kSpeed7_0 = "7", kSpeed7_5 = "7.5", kSpeed8_0 = "8", kSpeed10_0 = "10";

// The panel: its border of five lines left of its 266 columns at the screen's right edge.
const unit_run::ScreenBox kPanel = {529, 0, 799, 479};
// The open menus over the view: the tab strip with the first two rows of the main menu (the rows
// under them come as accessories start), the whole box of a sub-menu.
const unit_run::ScreenBox kMainMenu = {128, 0, 671, 145}, kSubMenu = {194, 0, 603, 442};

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name; }

std::vector<std::string> Rows(const std::string& menu)
{
  std::vector<std::string> rows;
  std::string r;
  for (size_t i = 0; i <= menu.size(); i++) {
    if (i == menu.size() || menu[i] == '|') {
      if (!r.empty() && r[0] == '>') r.erase(0, 1);
      rows.push_back(r);
      r.clear();
    } else {
      r += menu[i];
    }
  }
  return rows;
}

struct Unit {
  unit_run::UnitProcess& unit;
  std::string Item(const std::string& k) const { return unit.Status(k)[k]; }
  std::string Menu() const { return Item("menu"); }
  bool Has(const std::string& row) const
  {
    for (const std::string& r : Rows(Menu()))
      if (r == row) return true;
    return false;
  }
  // MENU until the main menu (CMNU 3) shows, then EAST along its tabs to the one holding `row`.
  bool OpenMainMenuAt(const std::string& row) const
  {
    if (!unit_run::PressOnce(unit, "menu", [&] { return Item("CMNU") != "0" && Item("CMNU") != "-"; })) return false;
    if (Item("CMNU") != "3" && !unit_run::PressOnce(unit, "menu", [&] { return Item("CMNU") == "3"; })) return false;
    for (int tab = 0; tab < 16 && !Has(row); tab++) {
      const std::string before = Menu();
      if (!unit_run::PressOnce(unit, "east", [&] { return Menu() != before; })) return false;
    }
    return Has(row);
  }
  // EXIT a level at a time, each press once the one before is seen taken.
  bool CloseMenus() const { return unit_run::ExitMenus(unit); }
  // The panel shown: the screen's border columns are the reviewed picture's.
  static bool PanelShown(const unit_run::UnitScreen& s, const unit_run::UnitScreen& golden)
  {
    for (int y : {100, 240, 400})
      for (int x = 529; x <= 533; x++)
        if (!s.Same(x, y, golden.at(x, y))) return false;
    return true;
  }
  bool PanelShownWithin(bool shown, const unit_run::UnitScreen& golden) const
  {
    unit_run::UnitScreen s;
    return unit_run::TakeScreenshotUntil(unit, "panel.png", &s, 60, [&](const unit_run::UnitScreen& now) {
      return PanelShown(now, golden) == shown;
    });
  }
  // The control block highlighted: its orange frame down the panel's left edge beside the block.
  bool BlockHighlighted(bool highlighted) const
  {
    unit_run::UnitScreen s;
    return unit_run::TakeScreenshotUntil(unit, "block.png", &s, 30, [&](const unit_run::UnitScreen& now) {
      const unsigned char* p = now.at(535, 80);
      const bool orange = p[0] > 200 && p[1] > 130 && p[1] < 210 && p[2] < 90;
      return orange == highlighted;
    });
  }
};

TEST(CorvioRemoteUnit, TheAutopilotMenusAndTheRemotePanelDriveTheSimulatedMotor)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "900", "nodisclaimer"}, true, "SINE=1 SANT=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  const Unit u{unit};
  ASSERT_EQ("1", u.Item("IPUF"));
  ASSERT_FALSE(unit.SettledView().empty());

  // The "Accessories" tab: the deployed motor's stow first, then its settings.
  ASSERT_TRUE(u.OpenMainMenuAt("Stow Vespril")) << u.Menu();
  const std::vector<std::string> accessories = Rows(u.Menu());
  ASSERT_GE(accessories.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{"Stow Vespril", "Corvio Settings"}),
            std::vector<std::string>(accessories.begin(), accessories.begin() + 2));
  EXPECT_FALSE(u.Has("Deploy Vespril") || u.Has("Pause Vespril")) << u.Menu();
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("corvio_accessories_menu.png"), "accessories.png", kMainMenu, {}), "");
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Corvio Settings")) << u.Menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return u.Has("Corvio Navigation"); })) << u.Menu();
  EXPECT_EQ((std::vector<std::string>{"Corvio Navigation", "Auto upload Data", "Prop Auto On", "Arrival Mode",
                                      "AutoPilot Mode", "AutoPilot Heading Line", "BackTrack Distance",
                                      "Corvio Pre-Arrival Alarm", "Corvio Off Course Alarm"}),
            Rows(u.Menu()));
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("corvio_settings_menu.png"), "settings.png", kSubMenu, {}), "");
  ASSERT_TRUE(u.CloseMenus());

  // "Corvio Controls" On in the chart view's Swiftel menu: the panel in the prop state at 7.0.
  ASSERT_TRUE(unit.StepToView("43")) << unit.Status()["view"];
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return u.Has("Corvio Controls"); })) << u.Menu();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Corvio Controls")) << u.Menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return std::stoul("0" + u.Item("SO10")) % 2 == 1; }))
      << u.Item("SO10");
  ASSERT_TRUE(u.CloseMenus());
  EXPECT_EQ(kSpeed7_0, u.Item("IPPT"));
  const std::string golden = Golden("corvio_remote_chart.png");
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "remote.png", kPanel, {}), "");
  unit_run::UnitScreen panel;
  ASSERT_TRUE(unit_run::ReadPng(golden, &panel));
  // The panel shown takes the keys at once, in the view it was turned on in.
  ASSERT_EQ(unit.Key("zoomin"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return u.Item("IPPT") == kSpeed7_5; })) << u.Item("IPPT");

  // Chart + chart reads the same setting: the panel stays, and takes the keys.
  ASSERT_TRUE(unit.StepToView("49")) << unit.Status()["view"];
  ASSERT_TRUE(u.PanelShownWithin(true, panel));
  ASSERT_TRUE(unit_run::Within(30, [&] { return u.Item("CVAS") == "5"; })) << "the remote window active";

  ASSERT_EQ(unit.Key("zoomin"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return u.Item("IPPT") == kSpeed8_0; })) << u.Item("IPPT");
  ASSERT_EQ(unit.Key("zoomin", "down"), 0);
  const bool bypass = unit_run::Within(20, [&] { return u.Item("IPHS") == "1"; });  // past 500 ms, while held
  ASSERT_EQ(unit.Key("zoomin", "up"), 0);
  EXPECT_TRUE(bypass);
  EXPECT_TRUE(unit_run::Within(20, [&] { return u.Item("IPPT") == kSpeed10_0; })) << "the bypass's full speed, no step";

  // WEST held: each steer 2 degrees to port of the motor's heading, which the boat at rest sets
  // back on its simulator's next tick; nothing once released.
  const std::string heading = u.Item("IPMH");
  const long rest = std::stol(heading);
  ASSERT_EQ(unit.Key("west", "down"), 0);
  long steered = rest;
  const bool steers = unit_run::Within(20, [&] {
    steered = std::stol("0" + u.Item("IPMH"));
    return steered < rest;
  });
  ASSERT_EQ(unit.Key("west", "up"), 0);
  EXPECT_TRUE(steers);
  EXPECT_EQ(0, (rest - steered) % 20) << steered;
  EXPECT_TRUE(unit_run::Within(20, [&] { return u.Item("IPMH") == heading; }));
  // Two of the unit's clock seconds on, a steer already sent when the key went up has been set back.
  const auto nextSecond = [&](const std::string& from) {
    std::string now;
    return unit_run::Within(30, [&] { return (now = u.Item("IDTM")) != from; }) ? now : std::string();
  };
  const std::string first = nextSecond(u.Item("IDTM"));
  ASSERT_FALSE(first.empty() || nextSecond(first).empty()) << "the clock stands";
  EXPECT_FALSE(unit_run::Within(3, [&] { return u.Item("IPMH") != heading; })) << "a steer after the release";

  // EXIT with the highlight on an entry brings it back to the block.
  ASSERT_TRUE(u.BlockHighlighted(true));
  ASSERT_EQ(unit.Key("south"), 0);
  ASSERT_TRUE(u.BlockHighlighted(false));
  ASSERT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(u.BlockHighlighted(true));

  // "Stow Vespril", the third entry under the block (after "Prop" and "Trim").
  for (int i = 0; i < 3; i++) ASSERT_EQ(unit.Key("south"), 0);
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit.WaitForStatus("IPMS", "4", 20)) << "stowing";
  EXPECT_TRUE(unit.WaitForStatus("IPMS", "1", 60)) << "stowed";
  ASSERT_EQ(unit.Key("exit"), 0);

  // A view in no row of the panel's table: none.
  ASSERT_TRUE(unit.StepToView("60")) << unit.Status()["view"];
  EXPECT_TRUE(u.PanelShownWithin(false, panel));
  ASSERT_TRUE(u.OpenMainMenuAt("Deploy Vespril")) << u.Menu();
  EXPECT_FALSE(u.Has("Stow Vespril")) << u.Menu();
  EXPECT_EQ(unit.Stop(), 2);
}

// With the panel shown in the chart view it holds the arrows (they steer the motor), so a go-to
// to a point starts from the view's own menu: "Active Pane" to the chart ("Left") gives the
// arrows back to the chart's cursor, and GOTO then offers "GoTo Position".
TEST(CorvioRemoteUnit, ActivePaneGivesTheArrowsBackToTheChartForAGoToPosition)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // The chart views' panel on, its window the active one ('SO10' 21), in the chart view.
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 SO10=21 SVEW=43", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  const Unit u{unit};
  ASSERT_EQ(unit.SettledView(), "43");
  ASSERT_TRUE(unit_run::Within(60, [&] { return u.Item("CVAS") == "5"; })) << "the panel holds the keys";
  ASSERT_EQ(unit.Key("menu"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit_run::HighlightedRow(u.Menu()) == "Active Pane"; })) << u.Menu();
  ASSERT_EQ(unit.Key("west"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return u.Item("CVAS") == "1"; })) << "the chart's pane active";
  ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return u.Item("CMNU") == "0"; }));
  ASSERT_EQ(unit.Key("north"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return u.Item("ICAC") == "1"; })) << "the cursor moves";
  ASSERT_EQ(unit.Key("goto"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return u.Has("GoTo Position"); })) << u.Menu();
  EXPECT_EQ(unit.Stop(), 2);
}

// In chart + chart while the motor navigates (here an anchorix at the boat), "Corvio Controls"
// On turns the panel's window into the active side, whose own menu lists the same entry: the
// highlight stays on it, not on the row the side last had ("Cancel Navigation", which one more
// EAST would take).
TEST(CorvioRemoteUnit, TurnedOnInChartAndChartWhileNavigatingTheHighlightStaysOnCorvioControls)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "SINE=1 SVEW=49", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  const Unit u{unit};
  ASSERT_EQ(unit.SettledView(), "49");
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] { return u.Has("Anchorix At Vessel"); })) << u.Menu();
  ASSERT_EQ("Anchorix At Vessel", unit_run::HighlightedRow(u.Menu()));
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return u.Item("IPNO") == "1"; })) << u.Item("IPMD");
  ASSERT_TRUE(unit_run::Within(30, [&] { return u.Item("CMNU") == "0"; })) << u.Menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return u.Has("Corvio Controls"); })) << u.Menu();
  ASSERT_TRUE(u.Has("Cancel Navigation")) << u.Menu();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Corvio Controls")) << u.Menu();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return u.Item("CVAS") == "5"; })) << u.Item("SO10");
  EXPECT_EQ("21", u.Item("SO10")) << "shown, its window the active side";
  // the panel's side lists its own rows; the highlight is on the entry pressed
  EXPECT_TRUE(unit_run::Within(30, [&] { return u.Menu() != "-" && !u.Has("Save Current Track"); })) << u.Menu();
  EXPECT_EQ("Corvio Controls", unit_run::HighlightedRow(u.Menu())) << u.Menu();
  EXPECT_EQ("1", u.Item("IPNO"));
  EXPECT_EQ(unit.Stop(), 2);
}

}  // namespace corvio_remote_unit
