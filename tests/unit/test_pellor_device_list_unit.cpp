// The downrigger controller's device list on the running unit: the unit linked to a paired
// controller (the python3 fake on the RFCOMM stand-in, reporting downriggers 1 and 2) opens
// "Pellor Device List" from the menu's "Bluetooth Pellor" > "Settings", shows one row per device
// (the unit itself the last), forgets downrigger 2 after its question is answered and goes back
// to its menu item on EXIT. The list is read off the screen; the forget off the controller's log.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace pellor_device_list_unit {

const char kController[] = "12:34:56:78:9A:BC";

// The fake controller's process, ended with the test whatever its outcome.
struct Script {
  pid_t pid = -1;
  explicit Script(const std::vector<std::string>& argv)
  {
    const ChildExec exec(argv);
    pid = fork();
    if (pid == 0) exec.Exec(127);
  }
  ~Script()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

std::vector<std::string> Rows(const unit_run::UnitProcess& unit)
{
  std::vector<std::string> rows;
  std::istringstream in(unit.Status("menu")["menu"]);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
  return rows;
}

bool HasRow(const unit_run::UnitProcess& unit, const std::string& row)
{
  const std::vector<std::string> rows = Rows(unit);
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The list's rows as drawn: inside the highlight's frame, row k (0 at the top) spans screen lines
// 83 + 54k to 128 + 54k. A row holds a device when its name and icon column (x 85..500) is not all
// the list's background (taken at x 76); the highlighted row carries the frame at x 72.
struct ListOnScreen {
  int rows = 0;           // rows holding a device, from the top, with none below them
  int highlighted = -1;   // the framed row, -1 for none or more than one
  bool shown = false;     // the rows' pattern is a list's
};

ListOnScreen ReadList(const unit_run::UnitScreen& s)
{
  ListOnScreen out;
  if (s.width != 800 || s.height != 480) return out;
  bool gap = false, broken = false;
  int framed = 0;
  for (int k = 0; k < 7; k++) {
    const int top = 83 + 54 * k, mid = top + 22;
    const unsigned char* bg = s.at(76, mid);
    bool content = false;
    for (int y = top; y <= top + 45 && !content; y++)
      for (int x = 85; x <= 500 && !content; x++) content = !s.Same(x, y, bg);
    if (content && gap) broken = true;
    if (content) out.rows++;
    else gap = true;
    if (!s.Same(72, mid, bg)) {
      framed++;
      out.highlighted = k;
    }
    // the background between the frame and the text is one colour down the left of every row
    if (!s.Same(76, top, bg) || !s.Same(76, top + 45, bg)) broken = true;
  }
  if (framed != 1) out.highlighted = -1;
  out.shown = !broken && framed == 1;
  return out;
}

}  // namespace pellor_device_list_unit

using namespace pellor_device_list_unit;

TEST(PellorDeviceListUnit, TheListShowsTheControllersDevicesForgetsOneAfterItsQuestionAndExitsToItsItem)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  // the controller's address as the pairing keeps it: 'SBO2' the low four bytes, 'SBO1' the top two
  const std::string seed = "SBO1=" + std::to_string(0x1234u) + " SBO2=" + std::to_string(0x56789ABCu);
  std::unique_ptr<unit_run::UnitProcess> unit(
      new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, seed, false, [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kController) << "629EF79D-D4E2-426B-B46A-DFE05505435E 3\nname Quandel\n";
        const std::string keys = root + "/usr/korvel/accessory_keys";
        std::ofstream(keys) << "0 17 3233 2753\n";
        chmod(keys.c_str(), 0600);
      }));
  const std::string log = unit->root + "/tmp/controller.log";
  // downrigger 2 beside the master (labelled "1"); no alarm, so that no box holds the keys
  const std::string table =
      R"({"devices":[{"deviceId":"downrigger2","address":"12:34:56:78:9A:BE","name":"Port","serial":"R2",)"
      R"("version":1200,"connected":true}],"items":[{"deviceId":"downrigger1","fcid":"SBL1","value":49}]})";
  const std::string script = source_path::Source(ORNAX_FIXTURES_DIR) + "/fake_downrigger_controller.py";
  const Script controller(
      {"/usr/bin/python3", script, unit->root + "/dev/bt/rfcomm", std::string(kController) + ".3", "1", log, table});
  ASSERT_GT(controller.pid, 0);
  ASSERT_TRUE(unit->WaitForStatus("TBTM", "77", 120)) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit->Status("OBCL")["OBCL"] == "1"; }))
      << unit_run::ReadAll(log) << unit->Log();

  // MENU, the tabs along to the one holding "Bluetooth Pellor", into it, its tabs along to
  // "Settings", down to "Pellor Device List"
  const auto menuState = [&] { return unit->Status("CMNU")["CMNU"]; };
  ASSERT_TRUE(unit_run::PressUntil(*unit, "menu", [&] { return menuState() != "0" && menuState() != "-"; }));
  if (menuState() != "3") {
    ASSERT_TRUE(unit_run::PressUntil(*unit, "menu", [&] { return menuState() == "3"; }));
  }
  for (int tab = 0; tab < 16 && !HasRow(*unit, "Bluetooth Pellor"); tab++) {
    const std::string before = unit->Status("menu")["menu"];
    ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return unit->Status("menu")["menu"] != before; }));
  }
  ASSERT_TRUE(unit_run::StepToRow(*unit, "south", "Bluetooth Pellor")) << unit->Status("menu")["menu"];
  ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return !HasRow(*unit, "Bluetooth Pellor"); }));
  for (int tab = 0; tab < 8 && !HasRow(*unit, "Pellor Device List"); tab++) {
    const std::string before = unit->Status("menu")["menu"];
    ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return unit->Status("menu")["menu"] != before; }));
  }
  ASSERT_TRUE(HasRow(*unit, "Pellor Device List")) << unit->Status("menu")["menu"];
  ASSERT_TRUE(unit_run::StepToRow(*unit, "south", "Pellor Device List")) << unit->Status("menu")["menu"];

  // opened: downriggers 1 and 2 and the unit itself, the first highlighted
  unit_run::UnitScreen s;
  const auto list = [&](int rows, int highlighted) {
    return unit_run::TakeScreenshotUntil(*unit, "list.png", &s, 20, [&](const unit_run::UnitScreen& shot) {
      const ListOnScreen l = ReadList(shot);
      return l.shown && l.rows == rows && l.highlighted == highlighted;
    });
  };
  // each key once: one taken late would act again in the list (the flyout, the next row)
  ASSERT_EQ(unit->Key("east"), 0);
  ASSERT_TRUE(list(3, 0)) << "see " << unit_run::KeepForReader(*unit, "pellor-list", {"list.png"}) << ": "
                          << ReadList(s).rows << " rows, row " << ReadList(s).highlighted << " highlighted\n"
                          << unit_run::ReadAll(log);

  // the second row's flyout, then its question; "Yes" (on the left) sends the forget of its address
  ASSERT_EQ(unit->Key("south"), 0);
  ASSERT_TRUE(list(3, 1)) << ReadList(s).highlighted;
  ASSERT_EQ(unit->Key("east"), 0);
  const auto boxes = [&] { return unit->Status("boxes")["boxes"]; };
  ASSERT_TRUE(unit_run::PressUntil(*unit, "east", [&] { return boxes().find("Forget Downrigger") != std::string::npos; }))
      << boxes();
  EXPECT_EQ(unit_run::ReadAll(log).find("forget "), std::string::npos) << "nothing forgotten before the answer";
  ASSERT_TRUE(unit_run::PressUntil(*unit, "west", [&] { return boxes() == "-"; })) << boxes();
  EXPECT_TRUE(unit_run::Within(30, [&] {
    return unit_run::ReadAll(log).find("forget 1 {\"address\":\"12:34:56:78:9A:BE\"") != std::string::npos;
  })) << unit_run::ReadAll(log);
  EXPECT_TRUE(list(3, 0)) << "the list stays open on its first row";

  // EXIT: the list goes, the menu's item is highlighted again
  ASSERT_TRUE(unit_run::PressUntil(*unit, "exit", [&] {
    return unit_run::HighlightedRow(unit->Status("menu")["menu"]) == "Pellor Device List";
  })) << unit->Status("menu")["menu"];
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(*unit, "menu.png", &s, 20,
                                            [&](const unit_run::UnitScreen& shot) { return !ReadList(shot).shown; }))
      << "see " << unit->root << "/menu.png";
  std::ofstream(unit->root + "/dev/bt/rfcomm/close.1").flush();
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
}
