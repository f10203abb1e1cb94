// The view selection of the running unit in simulation, where NMEA 2000 counts as connected: the
// view key held opens the pop-up of view groups, "NMEA 2000" among them, and choosing each of the
// four gauge pages from it makes that page the current view and its visibility item TRUE. The rows are read
// with korvel-hostctl status menu (the open menu's rows, the highlighted one marked ">").
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace nmea2k_views_unit {

using unit_run::UnitProcess;

// The engine speed windows of the engine views (the values under the speed arcs).
std::string EngineWindows(const unit_run::UnitScreen& s)
{
  std::string out;
  for (int y = 200; y < 300; y++) out.append((const char*)s.at(250, y), 3 * 300);
  return out;
}

std::string Menu(const UnitProcess& unit) { return unit.Status("menu")["menu"]; }

std::vector<std::string> Rows(const std::string& menu)
{
  std::vector<std::string> rows;
  std::istringstream in(menu);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(r[0] == '>' ? r.substr(1) : r);
  return rows;
}

bool Has(const std::vector<std::string>& rows, const std::string& row)
{
  for (const std::string& r : rows)
    if (r == row) return true;
  return false;
}

// The view key held once until the pop-up shows (the hold's timer is a second), then let go: the
// pop-up's rows, "" when it did not show.
std::string OpenViewSelection(const UnitProcess& unit)
{
  if (unit.Key("view", "down") != 0) return "";
  const bool open = unit_run::Within(30, [&] { const std::string m = Menu(unit); return !m.empty() && m != "-"; });
  if (unit.Key("view", "up") != 0) return "";
  return open ? Menu(unit) : "";
}

bool OpenMainMenu(const UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  if (!unit_run::PressOnce(unit, "menu", [&] { return menu() != "0" && menu() != "-"; })) return false;
  return menu() == "3" || unit_run::PressOnce(unit, "menu", [&] { return menu() == "3"; });
}

// The menu's orange pixels in a box of the screen (screen rows from the top).
int Orange(const unit_run::UnitScreen& s, int x0, int y0, int x1, int y1)
{
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) {
      const unsigned char* p = s.at(x, y);
      n += p[0] > 220 && p[1] > 160 && p[1] < 210 && p[2] < 70;
    }
  return n;
}

// The slot picture right of the readout menu (the menu at x = 10, 410 wide): where its top-left
// and top-middle windows lie.
struct SlotMarks {
  int left, middle;
};
SlotMarks Marks(const unit_run::UnitScreen& s)
{
  const int px = 10 + 410 + 8, py = 480 - 442;
  return {Orange(s, px, py, px + 80, py + 52), Orange(s, px + 84, py, px + 162, py + 52)};
}

TEST(Nmea2kViewsUnit, TheViewKeyOffersTheNmea2000PagesAndChoosingEachShowsIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // Readouts as boxes: the readout menus are then offered to the advanced user.
  UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SDBO=2", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SNID", "1")) << "NMEA 2000 connected in simulation" << unit.Log();
  ASSERT_FALSE(unit.SettledView().empty()) << unit.Log();

  const std::string menu = OpenViewSelection(unit);
  ASSERT_FALSE(menu.empty()) << "no pop-up" << unit.Log();
  const std::vector<std::string> rows = Rows(menu);
  for (const char* group : {"Sonar", "Chart", "System", "NMEA 2000"}) EXPECT_TRUE(Has(rows, group)) << group << " in " << menu;
  EXPECT_TRUE(Has(rows, "Radar")) << "the played radar's views in simulation: " << menu;
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "-"; })) << Menu(unit);

  // Each page chosen from its group: it becomes the current view, its item TRUE, the menus close.
  const struct {
    const char *entry, *layer, *item;
  } pages[] = {{"NMEA2K Gauge View", "156", "IVNG"},
               {"NMEA2K One Engine View", "157", "IVN1"},
               {"NMEA2K Two Engine View", "158", "IVNE"},
               {"NMEA2K Data Box", "159", "IVND"}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.entry);
    ASSERT_FALSE(OpenViewSelection(unit).empty()) << "no pop-up" << unit.Log();
    ASSERT_TRUE(unit_run::StepToRow(unit, "south", "NMEA 2000")) << Menu(unit);
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Has(Rows(Menu(unit)), page.entry); }))
        << "the group's entries: " << Menu(unit);
    const std::vector<std::string> entries = Rows(Menu(unit));
    for (const auto& other : pages) EXPECT_TRUE(Has(entries, other.entry)) << other.entry << " in " << Menu(unit);
    ASSERT_TRUE(unit_run::StepToRow(unit, "south", page.entry)) << Menu(unit);
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("view", page.layer); }))
        << "view " << unit.Status()["view"] << ", menu " << Menu(unit) << unit.Log();
    EXPECT_EQ(unit.Status(page.item)[page.item], "1");
    EXPECT_TRUE(unit_run::Within(20, [&] { return Menu(unit) == "-"; })) << "the menus close: " << Menu(unit);
    if (std::string(page.layer) == "157" || std::string(page.layer) == "158") {
      // The simulated engine's speed climbs: the engine windows move.
      unit_run::UnitScreen first, later;
      ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "first.png", &first, 30, [](const unit_run::UnitScreen&) { return true; }));
      EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "later.png", &later, 30, [&](const unit_run::UnitScreen& s) {
        return EngineWindows(s) != EngineWindows(first);
      })) << "the engine readings do not move on " << page.entry;
    }
  }

  // On the data page, Setup -> "Select Readouts": a selector a slot, each showing its picture of
  // the page with that slot marked right of the menu; a slot's group offers its check list, and
  // choosing another item there writes its data id into the slot's item.
  ASSERT_TRUE(unit.StatusIs("view", "159"));
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();
  // The readout menus are for the advanced user mode.
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "User Mode")) << Menu(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Has(Rows(Menu(unit)), "Select Readouts"); }))
      << Menu(unit);
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Select Readouts", 40)) << Menu(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Has(Rows(Menu(unit)), "Readout 9"); })) << Menu(unit);
  std::vector<std::string> readouts;
  for (int k = 1; k <= 9; k++) readouts.push_back("Readout " + std::to_string(k));
  EXPECT_EQ(Rows(Menu(unit)), readouts);
  ASSERT_EQ(unit_run::HighlightedRow(Menu(unit)), "Readout 1");
  unit_run::UnitScreen first, second;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "readout1.png", &first, 30, [](const unit_run::UnitScreen& sc) {
    const SlotMarks m = Marks(sc);
    return m.left > 100 && m.middle == 0;
  })) << "slot 1 marked: " << Marks(first).left << ", " << Marks(first).middle;
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Readout 2")) << Menu(unit);
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "readout2.png", &second, 30, [](const unit_run::UnitScreen& sc) {
    const SlotMarks m = Marks(sc);
    return m.middle > 100 && m.left == 0;
  })) << "slot 2 marked: " << Marks(second).left << ", " << Marks(second).middle;
  // INFO opens slot 2's group; another item of it is chosen there.
  const std::string slot2 = unit.Status("SR54")["SR54"];
  const std::string readoutMenu = Menu(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "info", [&] { return Menu(unit) != readoutMenu; })) << Menu(unit);
  const std::string group = Menu(unit);
  ASSERT_TRUE(Has(Rows(group), "Relative Humidity")) << "slot 2 shows the air temperature: its group " << group;
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Relative Humidity")) << Menu(unit);
  EXPECT_TRUE(unit_run::PressOnce(unit, "info", [&] { return unit.Status("SR54")["SR54"] != slot2; }))
      << "slot 2 still shows " << slot2 << " in " << Menu(unit);
  // EXIT a level at a time (the group, the readout menu), each once the last is seen taken
  ASSERT_TRUE(unit_run::ExitMenus(unit, 6)) << Menu(unit);
  ASSERT_EQ(Menu(unit), "-");

  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace nmea2k_views_unit
