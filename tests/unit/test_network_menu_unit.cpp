// The "Network" tab of the running unit, walked by keys through korvel-hostctl as a person would:
// a unit in a network namespace with an address on eth0 has the tab, holding the unit-name item,
// "Network Source Setup" and "Share Waypoints"; the source-setup item opens its screen over the
// menu, where EAST steps its tabs from Status to the first, and EXIT closes it back to the menu.
// A unit that has seen no address has no such tab. The rows are read with korvel-hostctl status
// menu (the open menu's rows, the highlighted one marked ">"), the screen from screenshots.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "unit_pair.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace network_menu_unit {

std::vector<std::string> Rows(const std::string& menu)
{
  std::vector<std::string> rows;
  std::istringstream in(menu);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
  return rows;
}

// The pixels that differ between two screenshots of one size (all of them when the sizes differ).
// (Within the box x0..x1, y0..y1 when given.)
size_t Differing(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, int x0 = 0, int y0 = 0,
                 int x1 = 1 << 20, int y1 = 1 << 20)
{
  if (a.width != b.width || a.height != b.height) return (size_t)a.width * a.height;
  size_t n = 0;
  for (int y = y0; y <= y1 && y < a.height; y++)
    for (int x = x0; x <= x1 && x < a.width; x++)
      if (!b.Same(x, y, a.at(x, y))) n++;
  return n;
}

// The main menu opened (MENU: the view's own menu, then MENU again from it: menu state 3), then
// EAST along the tabs, one press a tab each seen to change the rows, until a tab's rows hold
// `row` or the tabs came round again; the rows of that tab, or empty. `rounds`: set when the
// walk came back to the first tab.
std::vector<std::string> FindTab(const unit_run::UnitKeys& unit, const std::string& row, bool* rounds = nullptr)
{
  if (rounds) *rounds = false;
  const auto item = [&](const std::string& w) { return unit.Status(w)[w]; };
  const auto menuState = [&] { return item("CMNU"); };
  const auto open = [&] {
    const std::string m = menuState();
    return !m.empty() && m != "0" && m != "-";
  };
  if (!open() && !unit_run::PressOnce(unit, "menu", open)) return {};
  if (menuState() != "3" && !unit_run::PressOnce(unit, "menu", [&] { return menuState() == "3"; })) return {};
  std::set<std::string> seen;
  for (int tab = 0; tab < 24; tab++) {
    const std::string menu = item("menu");
    const std::vector<std::string> rows = Rows(menu);
    for (const std::string& r : rows)
      if (r == row) return rows;
    if (!seen.insert(menu).second) {  // round again
      if (rounds) *rounds = seen.size() > 3;
      return {};
    }
    if (!unit_run::PressOnce(unit, "east", [&] { return item("menu") != menu; })) return {};
  }
  return {};
}

TEST(NetworkMenuUnit, AUnitWithAnAddressHasTheNetworkTabWithItsThreeItems)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                           std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP);
  ASSERT_TRUE(pair.ChooseSimulation("a")) << pair.Log("a");
  ASSERT_TRUE(unit_run::Within(90, [&] { return pair.StatusIs("a", "ILAT", "*"); })) << "no position on A";
  const auto item = [&](const std::string& w) { return pair.Item("a", w); };
  const unit_run::UnitKeys a(pair.rootA, pair.Pid("a"));

  const std::vector<std::string> rows = FindTab(a, "Network Source Setup");
  ASSERT_EQ(rows.size(), 3u) << item("menu") << "\n" << pair.Log("a");
  EXPECT_FALSE(rows[0].empty()) << "the unit-name item shows the unit's name";
  EXPECT_EQ(rows[1], "Network Source Setup");
  EXPECT_EQ(rows[2], "Share Waypoints");

  // Down to "Network Source Setup" and into it: the screen is drawn over the menu and takes the
  // keys; EAST steps its tabs; EXIT closes it, leaving the menu open, and a second EXIT the menu.
  ASSERT_TRUE(unit_run::StepToRow(a, "south", "Network Source Setup")) << item("menu");
  const std::string menu = item("menu");
  ASSERT_NE(menu.find(">Network Source Setup"), std::string::npos) << menu;
  const auto shot = [&](const std::string& name, unit_run::UnitScreen* s) {
    return pair.Hostctl("a", "screenshot '" + pair.rootA + "/" + name + "' >/dev/null") == 0 &&
           unit_run::ReadPng(pair.rootA + "/" + name, s);
  };
  unit_run::UnitScreen before, open, stepped;
  ASSERT_TRUE(shot("before.png", &before));
  // A screen over most of the display: far more than a row's highlight changes.
  ASSERT_TRUE(unit_run::PressOnce(a, "east", [&] { return shot("open.png", &open) && Differing(before, open) > 40000; }))
      << Differing(before, open);
  // The tab strip under the title: the highlight leaves the Status tab (the last) for the first.
  ASSERT_EQ(a.Key("east"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] {
    return shot("stepped.png", &stepped) && Differing(open, stepped, 85, 40, 320, 76) > 500;
  })) << "EAST on the tab strip steps the tab";
  ASSERT_EQ(a.Key("exit"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { unit_run::UnitScreen now;
    return shot("closed.png", &now) && Differing(before, now) < Differing(before, open) / 4;
  })) << "EXIT closes the screen";
  EXPECT_EQ(item("CMNU"), "3") << "the menu stays open under the screen";
  EXPECT_EQ(item("menu"), menu);
  // The menu's own EXIT steps back to the tab strip and out: one press a level, each seen taken.
  EXPECT_TRUE(unit_run::ExitMenus(a, 4)) << item("menu");
  EXPECT_EQ(item("menu"), "-");
  EXPECT_TRUE(pair.Running("a"));
  EXPECT_EQ(pair.Log("a").find("runtime error"), std::string::npos) << pair.Log("a");
}

TEST(NetworkMenuUnit, AUnitThatHasSeenNoAddressHasNoNetworkTab)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("ILAT", "*")) << unit.Log();
  ASSERT_FALSE(unit.SettledView().empty());
  const auto item = [&](const std::string& w) { return unit.Status(w)[w]; };
  bool rounds = false;
  EXPECT_TRUE(FindTab(unit, "Network Source Setup", &rounds).empty()) << item("menu");
  EXPECT_TRUE(rounds) << "the tabs were walked round";
  EXPECT_EQ(item("CMNU"), "3");
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
}

}  // namespace network_menu_unit
