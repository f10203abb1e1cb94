// The downrigger controller's device list on the running unit: the unit linked to a paired
// controller (the python3 fake on the RFCOMM stand-in, reporting downriggers 1 and 2) opens
// "Pellor Device List" from the menu's "Bluetooth Pellor" > "Settings", shows one row per device
// (the unit itself the last), forgets downrigger 2 after its question is answered and goes back
// to its menu item on EXIT; and so does a second unit on the unit network, a client of the first,
// its forget carried by the first to the controller. On the first unit "Renumber Pellors", the
// item below, first shows each downrigger's label sub-menu led by its label icon. The list and
// the icons are read off the screen, the forget off the controller's log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "hp_keys.h"
#include "net_bridge.h"
#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace pellor_device_list_unit {

const char kController[] = "12:34:56:78:9A:BC";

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


// The controller's address as the pairing keeps it: 'SBO2' the low four bytes, 'SBO1' the top two.
const std::string kPairedControllerSeed = "SBO1=" + std::to_string(0x1234u) + " SBO2=" + std::to_string(0x56789ABCu);

// The paired controller's service record and the unit's provisioned accessory key pair (textbook
// numbers, readable by the unit only).
void PrepareRoot(const std::string& root)
{
  mkdir((root + "/dev/bt/sdp").c_str(), 0755);
  std::ofstream(root + "/dev/bt/sdp/" + kController) << "629EF79D-D4E2-426B-B46A-DFE05505435E 3\nname Quandel\n";
  const std::string keys = root + "/usr/korvel/accessory_keys";
  std::ofstream(keys) << "0 17 3233 2753\n";
  chmod(keys.c_str(), 0600);
}

// The fake controller on the root's RFCOMM stand-in, one link: downrigger 2 (labelled "2") beside
// the master (labelled "1"), no alarm, so that no box holds the keys.
std::vector<std::string> ControllerArgs(const std::string& root, const std::string& log)
{
  const std::string table =
      R"({"devices":[{"deviceId":"downrigger2","address":"12:34:56:78:9A:BE","name":"Port","serial":"R2",)"
      R"("version":1200,"connected":true}],"items":[{"deviceId":"downrigger1","fcid":"SBL1","value":49},)"
      R"({"deviceId":"downrigger1","fcid":"SBL2","value":50}]})";
  return {"/usr/bin/python3", source_path::Source(ORNAX_FIXTURES_DIR) + "/fake_downrigger_controller.py",
          root + "/dev/bt/rfcomm", std::string(kController) + ".3", "1", log, table};
}

// A unit's keypad and status by its root: each key written as korvel-hostctl key writes it,
// returned from once the unit took it (0), with a side key held off the half second an open
// menu drops one for after its highlight moved.
struct Keypad {
  std::string root;
  int Key(const std::string& name) const
  {
    HP_KEY_ACTION tap;
    const int code = HP_KEYS_nCode(name.c_str());
    if (code < 0 || !HP_KEYS_bParseAction("tap", &tap)) return 2;
    if (name == "east" || name == "west") usleep(700000);
    const int fd = HP_KEYS_nOpenFifo((root + HP_KEYS_acDevice).c_str());
    if (fd < 0) return 1;
    const HP_KEY_SENT sent = HP_KEYS_eSendTaken(fd, code, tap, (root + "/tmp/korvel-status").c_str(), 20000);
    close(fd);
    usleep(150000);
    return sent == HP_KEY_TAKEN ? 0 : 1;
  }
  std::string Item(const std::string& w) const { return unit_run::Status(root, w)[w]; }
  std::vector<std::string> Rows() const
  {
    std::vector<std::string> rows;
    std::istringstream in(Item("menu"));
    for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
    return rows;
  }
  bool HasRow(const std::string& row) const
  {
    const std::vector<std::string> rows = Rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The key pressed once and its sign awaited (never pressed again).
  bool PressOnce(const std::string& key, const std::function<bool()>& sign) const
  {
    return Key(key) == 0 && unit_run::Within(30, sign);
  }
  bool StepToRow(const std::string& key, const std::string& row) const
  {
    for (int i = 0; i < 12; i++) {
      const std::string at = Item("menu");
      if (unit_run::HighlightedRow(at) == row) return true;
      if (!PressOnce(key, [&] { return Item("menu") != at; })) return false;
    }
    return unit_run::HighlightedRow(Item("menu")) == row;
  }
};

// Whether sub-menu row k (0 at the top) of the menu whose left edge is at x = left leads with a
// downrigger's label icon: the icon's green ring in the row's first 60 pixels.
bool LeadsWithLabel(const unit_run::UnitScreen& s, int left, int k)
{
  for (int y = 41 + 54 * k; y <= 89 + 54 * k && y < s.height; y++)
    for (int x = std::max(left + 5, 0); x <= left + 60 && x < s.width; x++) {
      const unsigned char* p = s.at(x, y);
      if (p[1] > 150 && p[0] < 100 && p[2] < 130) return true;
    }
  return false;
}

// The open sub-menu's left edge: the start of its title bar, the longest run of one colour
// along screen line 6.
int SubMenuLeft(const unit_run::UnitScreen& s)
{
  int best = 0, bestStart = 0;
  for (int x = 0, start = 0; x < s.width; x++) {
    if (x > 0 && !s.Same(x, 6, s.at(x - 1, 6))) start = x;
    if (x - start + 1 > best) best = x - start + 1, bestStart = start;
  }
  return bestStart - 3;
}

// "Renumber Pellors", the item below the list's: each downrigger's label sub-menu leads with its
// label icon, "Identify Pellors" with none.
void WalkTheRenumbering(const Keypad& k)
{
  ASSERT_TRUE(k.StepToRow("south", "Renumber Pellors")) << k.Item("menu");
  ASSERT_TRUE(k.PressOnce("east", [&] { return k.HasRow("Identify Pellors"); })) << k.Item("menu");
  const std::vector<std::string> rows = k.Rows();
  ASSERT_GE(rows.size(), 2u) << k.Item("menu") << ": a label sub-menu and identify";
  unit_run::UnitScreen s;
  std::string seen;
  EXPECT_TRUE(unit_run::Within(20, [&] {
    if (!unit_run::TakeScreenshot(k.root, "renumber.png", &s) || s.width != 800) return false;
    const int left = SubMenuLeft(s);
    seen.clear();
    bool all = true;
    for (size_t r = 0; r < rows.size() && r < 7; r++) {
      const bool lead = LeadsWithLabel(s, left, (int)r);
      seen += rows[r] + (lead ? " leads with its label; " : " leads with nothing; ");
      all = all && lead == (rows[r] != "Identify Pellors");
    }
    return all;
  })) << seen << "see " << k.root << "/renumber.png";
  ASSERT_TRUE(k.PressOnce("exit", [&] { return k.HasRow("Renumber Pellors"); })) << k.Item("menu");
}

// MENU, the tabs along to the one holding "Bluetooth Pellor", into it, its tabs along to
// "Settings", down to "Pellor Device List" (with bRenumbering, down into "Renumber Pellors" and
// back first); opened, the rows are checked on the screen, the second row forgotten through its
// flyout and question (the controller's log shows the forget of its address) and EXIT goes back
// to the item.
void WalkTheList(const Keypad& k, const std::string& log, bool bRenumbering)
{
  const auto menuState = [&] { return k.Item("CMNU"); };
  ASSERT_TRUE(k.PressOnce("menu", [&] { return menuState() != "0" && menuState() != "-"; }));
  if (menuState() != "3") {
    ASSERT_TRUE(k.PressOnce("menu", [&] { return menuState() == "3"; }));
  }
  for (int tab = 0; tab < 16 && !k.HasRow("Bluetooth Pellor"); tab++) {
    const std::string before = k.Item("menu");
    ASSERT_TRUE(k.PressOnce("east", [&] { return k.Item("menu") != before; }));
  }
  ASSERT_TRUE(k.StepToRow("south", "Bluetooth Pellor")) << k.Item("menu");
  ASSERT_TRUE(k.PressOnce("east", [&] { return !k.HasRow("Bluetooth Pellor"); }));
  for (int tab = 0; tab < 8 && !k.HasRow("Pellor Device List"); tab++) {
    const std::string before = k.Item("menu");
    ASSERT_TRUE(k.PressOnce("east", [&] { return k.Item("menu") != before; }));
  }
  ASSERT_TRUE(k.HasRow("Pellor Device List")) << k.Item("menu");
  ASSERT_TRUE(k.StepToRow("south", "Pellor Device List")) << k.Item("menu");
  if (bRenumbering) {
    WalkTheRenumbering(k);
    ASSERT_TRUE(k.StepToRow("north", "Pellor Device List")) << k.Item("menu");
  }

  // opened: downriggers 1 and 2 and the unit itself, the first highlighted; each key once, as
  // one taken late would act again in the list (the flyout, the next row)
  unit_run::UnitScreen s;
  const auto list = [&](int rows, int highlighted) {
    return unit_run::Within(20, [&] {
      if (!unit_run::TakeScreenshot(k.root, "list.png", &s)) return false;
      const ListOnScreen l = ReadList(s);
      return l.shown && l.rows == rows && l.highlighted == highlighted;
    });
  };
  const auto kept = [&] {
    const std::string dir = unit_run::BuildDir() + "/Testing/kept/pellor-list-" + std::to_string(getpid());
    const std::string cp = "mkdir -p '" + dir + "' && cp '" + k.root + "/list.png' '" + dir + "/'";
    return (system(cp.c_str()) == 0 ? dir : k.root) + "/list.png: " + std::to_string(ReadList(s).rows) + " rows, row " +
           std::to_string(ReadList(s).highlighted) + " highlighted\n" + unit_run::ReadAll(log);
  };
  // the status names the list's rows, not the menu's under it
  const auto named = [&](int highlighted) {
    const std::vector<std::string> rows = k.Rows();
    const std::string menu = k.Item("menu");
    return rows.size() == 3 && rows[0] == "Rigger" && rows[1] == "Port" &&
           unit_run::HighlightedRow(menu) == rows[(size_t)highlighted] && menu.find('>') == menu.find(rows[(size_t)highlighted]) - 1;
  };
  ASSERT_EQ(k.Key("east"), 0);
  ASSERT_TRUE(list(3, 0)) << "see " << kept();
  EXPECT_TRUE(unit_run::Within(20, [&] { return named(0); })) << k.Item("menu");

  // the second row's flyout, then its question; "Yes" (on the left) sends the forget of its address
  ASSERT_EQ(k.Key("south"), 0);
  ASSERT_TRUE(list(3, 1)) << "see " << kept();
  EXPECT_TRUE(named(1)) << k.Item("menu");
  ASSERT_TRUE(k.PressOnce("east", [&] { return k.Item("menu") == ">Forget Downrigger"; })) << k.Item("menu");
  const auto boxes = [&] { return k.Item("boxes"); };
  ASSERT_TRUE(k.PressOnce("east", [&] { return boxes().find("Forget Downrigger") != std::string::npos; })) << boxes();
  EXPECT_EQ(unit_run::ReadAll(log).find("forget "), std::string::npos) << "nothing forgotten before the answer";
  ASSERT_TRUE(k.PressOnce("west", [&] { return boxes() == "-"; })) << boxes();
  EXPECT_TRUE(unit_run::Within(30, [&] {
    return unit_run::ReadAll(log).find("forget 1 {\"address\":\"12:34:56:78:9A:BE\"") != std::string::npos;
  })) << unit_run::ReadAll(log);
  EXPECT_TRUE(list(3, 0)) << "the list stays open on its first row";

  // EXIT: the list goes, the menu's item is highlighted again
  ASSERT_TRUE(k.PressOnce("exit", [&] { return unit_run::HighlightedRow(k.Item("menu")) == "Pellor Device List"; }))
      << k.Item("menu");
  EXPECT_TRUE(unit_run::Within(20, [&] { return unit_run::TakeScreenshot(k.root, "menu.png", &s) && !ReadList(s).shown; }))
      << "see " << k.root << "/menu.png";
}

}  // namespace pellor_device_list_unit

using namespace pellor_device_list_unit;

TEST(PellorDeviceListUnit, TheListShowsTheControllersDevicesForgetsOneAfterItsQuestionAndExitsToItsItem)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(
      new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, kPairedControllerSeed, false, PrepareRoot));
  const std::string log = unit->root + "/controller.log";
  const ChildProcess controller(ControllerArgs(unit->root, log));
  ASSERT_GT(controller.pid, 0);
  ASSERT_TRUE(unit->WaitForStatus("TBTM", "77", 120)) << unit->Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit->Status("OBCL")["OBCL"] == "1"; }))
      << unit_run::ReadAll(log) << unit->Log();
  WalkTheList(Keypad{unit->root}, log, true);
  std::ofstream(unit->root + "/dev/bt/rfcomm/close.1").flush();
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
}

// B on the unit network with A, which holds the controller's link: B's list shows the devices A
// reports, and B's forget goes through A to the controller.
TEST(PellorDeviceListUnit, OnAClientUnitTheListComesFromTheMasterAndItsForgetReachesTheController)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  std::unique_ptr<ChildProcess> controller;
  std::string log;
  net_bridge::Unit a(net, 0, kPairedControllerSeed, "", false, [&](const std::string& root) {
    PrepareRoot(root);
    log = root + "/controller.log";
    controller = std::make_unique<ChildProcess>(ControllerArgs(root, log));
  });
  net_bridge::Unit b(net, 1, "", "");
  ASSERT_TRUE(controller && controller->pid > 0);
  ASSERT_TRUE(unit_run::Within(180, [&] { return a.Item("OBCL") == "1"; })) << unit_run::ReadAll(log) << a.Log();
  ASSERT_TRUE(unit_run::Within(240, [&] { return b.Item("OBCR") == "1"; })) << "B: OBCR " << b.Item("OBCR");
  WalkTheList(Keypad{b.root}, log, false);
  EXPECT_EQ(a.Item("OBCL"), "1") << "A keeps its link";
}
