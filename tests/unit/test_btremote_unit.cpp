// The handheld remote on the running unit in simulation: the remote daemon's lines written into
// its FIFO (ROOT/dev/bt/remote) drive the unit. With the Mark hold assigned to man overboard, Mark
// held 1.2 s starts navigation to a new MOB waypoint, as a long GoTo press does; the super-user's
// key item follows the buttons; the task's commands reach the daemon's journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

// The walk along the main menu's tabs of the network menu's test (test_network_menu_unit.cpp).
namespace network_menu_unit {
std::vector<std::string> Rows(const std::string& menu);
std::vector<std::string> FindTab(const unit_run::UnitKeys& unit, const std::string& row, bool* rounds);
}  // namespace network_menu_unit

namespace {

// Writes the lines into the daemon's FIFO, once the unit has it open.
bool Tell(const std::string& root, const std::string& lines)
{
  int fd = -1;
  unit_run::Within(30, [&] { return (fd = open((root + "/dev/bt/remote").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
  if (fd < 0) return false;
  const bool ok = write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
  close(fd);
  return ok;
}

TEST(BtRemoteUnit, MarkHeldMakesTheManOverboardWaypoint)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SK01=1 SMSU=1 SLTZ=-300 SDST=0", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto s = unit.Status("ILAT IBRK");
    return s["state"] == "4" && s["ILAT"] != "-" && s["IBRK"] == "0";
  })) << unit.Log();

  ASSERT_TRUE(Tell(unit.root, "mode: 5\nbuttons: 1000000\n")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IBRK", "1", 30)) << unit.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the press itself: held 1.2 s
  ASSERT_TRUE(Tell(unit.root, "buttons: 0000000\n")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IBRK", "0", 30)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("INIP", "1", 30)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBTR", "1", 30)) << unit.Log();

  // the daemon is told "quit" when the unit stops
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_NE(unit_run::ReadAll(unit.root + "/dev/bt/remote.log").find("quit"), std::string::npos);
}

// The player of the README (tools/bt_remote.py) as an owner runs it: the remote connected, its
// MENU button in the chart + chart view shows the button's confirmation box over the view,
// titled with its menu item and showing the item's value, and the unit runs on.
TEST(BtRemoteUnit, ThePlayersMenuButtonShowsTheItemsValueInItsBox)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("49")) << unit.Log();
  const auto player = [&](const std::string& words) {
    return system(("python3 '" + source_path::Source("tools/bt_remote.py") + "' '" + unit.root + "' " + words).c_str());
  };
  ASSERT_EQ(player("connect"), 0) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IBTR", "0", 30)) << unit.Log();
  ASSERT_EQ(player("press menu"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CMNU", "12", 30)) << unit.Log();
  EXPECT_EQ(unit.Status("menu")["menu"], ">Vessel Offset");
  // the box with its frame, its title and the item's value, which the press turned "On", as the
  // reviewed picture has them; seen again in a later screenshot, drawn while it shows
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/bt_remote_menu_button_box.png";
  const unit_run::ScreenBox box{276, 174, 522, 306};
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "box.png", box, {}, 30, unit_run::ConfirmationShown), "");
  EXPECT_EQ(unit_run::MatchGolden(unit, golden, "box.png", box, {}, 30), "");
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos) << unit.Log();
}

// Normal operation brings the assignment menus under "Wireless Remote" on the menu task's own
// screen, as korvel-hostctl status shows its rows.
TEST(BtRemoteUnit, NormalOperationBringsTheWirelessRemoteMenus)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  const auto item = [&](const std::string& w) { return unit_run::Status(unit.root, w)[w]; };
  const auto key = [&](const char* k) { return unit.Key(k) == 0; };

  ASSERT_TRUE(Tell(unit.root, "mode: 2\n"));
  std::vector<std::string> rows = network_menu_unit::FindTab(unit, "Wireless Remote", nullptr);
  ASSERT_FALSE(rows.empty()) << item("menu") << "\n" << unit.Log();
  ASSERT_TRUE(key("exit"));
  ASSERT_TRUE(unit_run::Within(15, [&] { return item("CMNU") != "3"; }));

  ASSERT_TRUE(Tell(unit.root, "mode: 5\n"));
  ASSERT_TRUE(unit.WaitForStatus("IBTR", "0", 30));
  rows = network_menu_unit::FindTab(unit, "Wireless Remote", nullptr);
  ASSERT_FALSE(rows.empty()) << item("menu");
  // down to the item, one press a row each seen to move the highlight, and into it
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Wireless Remote", 20)) << item("menu");
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return item("menu").find("Options") != std::string::npos; }))
      << item("menu");
  rows = network_menu_unit::Rows(item("menu"));
  ASSERT_GE(rows.size(), 7u) << item("menu");
  EXPECT_EQ(rows.front(), "Sonar (2D)");
  EXPECT_EQ(rows.back(), "Options");
  for (const char* r : {"Sonar (DI)", "Sonar (360)", "Chart (Veltrane)", "Chart (Vavudiziz)", "Radar (Remote)"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end()) << r << " in " << item("menu");
}

}  // namespace
