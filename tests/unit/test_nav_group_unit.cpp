// The nav data manager of the running unit in simulation, as a person meets it: a card export
// (groups three deep, waypoints, a route) loaded on Yes, then MENU, the navigation tab and
// "Waypoints, Routes, Tracks" open the manager over the view ('CMNU' 14) on the default group
// with its first row, a group, highlighted; the zoom keys step the small chart to its limit,
// where ZOOM_OUT is refused; EXIT moves the focus to "Options" and a second EXIT closes. A unit
// without stored items opens on "Empty Group" with the focus on "Options". The screens are
// compared with reviewed pictures (tests/golden/nav) outside the small chart and the creation
// times; ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
// "Waypoint Settings" on an ice unit without a default icon opens on the ice icon and saves the
// bass with "Select"; with 'STOS' set MARK opens "New Waypoint Icon" and MARK again stores the
// waypoint with the chosen icon, while EXIT leaves the picker creating nothing; once the GPS
// receiver has fallen silent MARK is refused with the rejected click and opens no picker. A
// waypoint deleted from "Home" that a route holds stays the route's point and stays out of "Home"
// after Setup's "Restore Defaults".
#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>
#include <dirent.h>
#include <string.h>
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nav_card.h"
#include "nav_store.h"
#include "scripted_receiver.h"
#include "shared_unit.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using unit_run::UnitProcess;
using Bytes = std::vector<unsigned char>;

// ---- the card ----
using namespace nav_card;

// The root "Home" holding the group "Lakes" (which holds "North", which holds a waypoint), two
// waypoints and the route "Shore Run" over them.
std::string ExportCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-navgroup-card");
  Bytes vwr;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {0xC004, 2, 3, 0x8800}));
  Slot(vwr, 2, Waypoint(1000000, -2, "Pier", 18));
  Slot(vwr, 3, Waypoint(1000500, 700, "Weeds", 12));
  Slot(vwr, 4, Header("Lakes", 0xC000, 0xC005));
  Slot(vwr, 5, Body(0x11, 0xFFFF, {0xC006, 7}));
  Slot(vwr, 6, Header("North", 0xC004, 0xC008));
  Slot(vwr, 7, Waypoint(1001000, 300, "Bay", 3));
  Slot(vwr, 8, Body(0x11, 0xFFFF, {9}));
  Slot(vwr, 9, Waypoint(1001500, 900, "Point", 5));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  RouteRecord(vwr, 0, Route("Shore Run", {2, 3}));
  return WriteCard(dir, vwr);
}

// ---- screens ----
using Box = unit_run::ScreenBox;
// The small chart (drawn from the chart task's pictures as they come) and the creation times.
const std::vector<Box> kMask = {{400, 40, 799, 215}, {560, 270, 799, 375}};

bool SameOutsideMask(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const std::vector<Box>& mask = kMask)
{
  return unit_run::SameOutside(a, b, mask);
}
// A named part of a reviewed screen.
struct Part {
  const char* name;
  Box box;
};
// The manager's title bar, list, item panel, group and default-group bars.
const std::vector<Part> kManagerParts = {{"title", {0, 0, 799, 38}},          {"list", {0, 40, 399, 395}},
                                         {"item panel", {400, 216, 799, 395}}, {"group bar", {0, 397, 799, 438}},
                                         {"default group bar", {0, 441, 799, 479}}};

// The parts of a reference that a screen still shows pixel for pixel outside the mask, by name;
// "" when none does: a box closed, not only its focus moved.
std::string PartsShown(const unit_run::UnitScreen& screen, const unit_run::UnitScreen& reference,
                       const std::vector<Part>& parts, const std::vector<Box>& mask)
{
  if (screen.width != reference.width || screen.height != reference.height) return "";
  std::string shown;
  for (const Part& part : parts) {
    bool same = true;
    for (int y = part.box.y0; y <= part.box.y1 && same; y++)
      for (int x = part.box.x0; x <= part.box.x1 && same; x++)
        if (!unit_run::InBoxes(mask, x, y) && !screen.Same(x, y, reference.at(x, y))) same = false;
    if (same) shown += std::string(shown.empty() ? "" : ", ") + part.name;
  }
  return shown;
}
std::string GoldenPath(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png";
}
// The screen against the reference outside the mask, within a minute.
bool MatchesGolden(const UnitProcess& unit, const std::string& name, const std::vector<Box>& mask = kMask)
{
  const std::string failed = unit_run::MatchGolden(unit, GoldenPath(name), name + ".png", mask);
  if (!failed.empty()) fprintf(stderr, "%s\n", failed.c_str());
  return failed.empty();
}

// ---- keys ----
std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

bool OpenMainMenu(const UnitProcess& unit)
{
  if (!unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) != "0" && Menu(unit) != "-"; })) return false;
  return Menu(unit) == "3" || unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; });
}

// A key pressed once and awaited until the main menu's picture (its tabs and rows, over the
// moving views) changes.
bool KeyShown(const UnitProcess& unit, const std::string& key)
{
  const Box menu = {150, 2, 650, 250};
  const auto same = [&](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return false;
    for (int y = menu.y0; y <= menu.y1; y++)
      for (int x = menu.x0; x <= menu.x1; x++)
        if (!a.Same(x, y, b.at(x, y))) return false;
    return true;
  };
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] { return unit_run::TakeScreenshot(unit, "now.png", &now) && !same(before, now); });
}

// The main menu, west to the navigation tab (three from Setup, where a fresh unit opens it; the
// menu opens again on the tab and row it was closed on), down to its second row, "Waypoints,
// Routes, Tracks", and Right: the manager's menu state.
std::string OpenManager(const UnitProcess& unit)
{
  const std::string kRow = "Waypoints, Routes, Tracks";
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  const auto onNavTab = [&] {
    const std::string r = rows();
    return r.find("|" + kRow + "|") != std::string::npos || r.find("|>" + kRow + "|") != std::string::npos;
  };
  if (!OpenMainMenu(unit)) return "no main menu";
  // from a row up to the tab bar first: WEST on a row would change its item
  for (int i = 0; i < 12 && !unit_run::HighlightedRow(rows()).empty(); i++)
    if (!KeyShown(unit, "north")) return "no sign of key north";
  for (int tab = 0; tab < 8 && !onNavTab(); tab++)
    if (!KeyShown(unit, "west")) return "no sign of key west";
  if (!onNavTab()) return "no tab with \"" + kRow + "\": " + rows();
  if (!unit_run::StepToRow(unit, "south", kRow)) return "no row \"" + kRow + "\": " + rows();
  if (!unit_run::PressOnce(unit, "east", [&] { return Menu(unit) == "14"; })) return "CMNU " + Menu(unit);
  return "";
}

// A rejected click: the second, lower pulse of its burst.
size_t BadClicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += lines[i].hz == 990 || lines[i].hz == 1330;
  return n;
}

void ExpectCleanStop(UnitProcess& unit)
{
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

using unit_run::ConfirmationShown;

// A confirmation box answered by one press, once no note holds the keys (a note over the box
// takes a key as its dismissal) and the keyboard task has taken its mail (the box asks for its
// keys by mail as it is drawn). Answered once the screen no longer shows the box or the
// message-box task no longer queues it (status 'boxes': it drops a box as it takes the answer,
// and the answer's work may keep its picture on the screen a while).
bool Answered(const UnitProcess& unit, const std::string& key,
              bool (*shown)(const unit_run::UnitScreen&) = ConfirmationShown)
{
  unit_run::UnitScreen s;
  if (!unit_run::Within(60, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) return false;
  const std::string queued = unit.Status("boxes")["boxes"];
  if (unit.Key(key) != 0) return false;
  return unit_run::Within(60, [&] {
    if (queued != "-" && unit.Status("boxes")["boxes"] != queued) return true;
    return unit_run::TakeScreenshot(unit, "answered.png", &s) && s.width == 800 && !shown(s);
  });
}

bool Usable() { return unit_run::Built("ornax") && unit_run::Built("ornax-gen-sonarsim"); }

// A unit in simulation that has loaded the card export (ExportCard, left in slot 0) on Yes: ""
// once the import's count was journalled and its note has gone, else what failed.
std::string ImportedExport(UnitProcess& unit)
{
  if (const std::string failed = unit.ChooseStartOption({"south", "east"}); !failed.empty()) return failed;  // "Simulator"
  if (!unit.WaitForStatus("state", "4", 120)) return "not in the simulator";
  if (!unit.WaitForStatus("CSDE", "*")) return "the store did not start";
  if (unit.Hostctl("card insert 0 '" + ExportCard() + "'") != 0) return "no card in slot 0";
  unit_run::UnitScreen screen;
  if (!unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, ConfirmationShown))
    return "no \"Upload Nav Data from SD card?\", see " + unit.root + "/offer.png";
  if (!Answered(unit, "east")) return "the offer not answered";  // Yes
  if (!unit.WaitForText("Loaded 0 tracks, 4 waypoints 1 routes and 2 groups.", 120)) return "no count of the import";
  return unit_run::NavNoteGone(unit.root) ? "" : "the import's note stays";
}

// The cases that look at the card export once it is loaded, and change nothing stored, share one
// such unit (a suite of their own: the other cases each run in a process of their own), each
// handed it with the card in, its four waypoints stored, no menu open and no note holding the
// keys. (The small chart's zoom, which a case steps, is fitted anew to the item shown each time
// the manager opens.)
class NavGroupImportSharedUnit : public unit_run::SharedUnitSuite<NavGroupImportSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] { return std::make_unique<UnitProcess>(std::vector<std::string>{"quit_sec", "600", "nodisclaimer"}, true, "", true); },
        ImportedExport,
        [](const UnitProcess& unit) -> std::string {
          auto st = unit.Status("CMNU CSD0 waypoints");
          if (st["CMNU"] != "0") return "a menu is open";
          if (st["CSD0"] != "1") return "the card is out";
          if (st["waypoints"] != "4") return st["waypoints"] + " waypoints stored, not 4";
          return unit_run::NoAlarmHoldsKeys(unit.root) ? "" : "a note holds the keys";
        });
    return shared;
  }
};

TEST_F(NavGroupImportSharedUnit, TheManagerOverACardsImportOpensZoomsAndClosesByExit)
{
  if (!Usable()) GTEST_SKIP() << "unit not built";
  UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  UnitProcess& unit = *shared;
  unit_run::UnitScreen screen;
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  EXPECT_TRUE(MatchesGolden(unit, "unit_group_manager")) << "see " << unit.root << "/unit_group_manager.png";

  // ZOOM_OUT up to the last step of the small chart, then once more: refused. One step a press
  // (from the manager's first step, 8 at least, to 25), each seen on 'INCN' before the next.
  const auto zoom = [&] { return unit.Status("INCN")["INCN"]; };
  for (int i = 0; i < 17 && zoom() != "25"; i++) {
    const std::string at = zoom();
    ASSERT_TRUE(unit_run::PressOnce(unit, "zoomout", [&] { return zoom() != at; })) << "INCN " << at << unit.Log();
  }
  ASSERT_EQ(zoom(), "25") << unit.Log();
  const size_t before = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("zoomout"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), before) > 0; }))
      << "no rejected click at step 25";

  // EXIT: the focus to "Options"; EXIT again: closed
  const size_t sounds = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit_run::Within(20, [&] { return unit_run::ReadBuzzer(unit).size() > sounds; })) << "no click";
  EXPECT_EQ(Menu(unit), "14");
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0"; })) << unit.Log();
  EXPECT_EQ(BadClicks(unit_run::ReadBuzzer(unit), sounds), 0u) << "EXIT is an accepted key";
  // Closed: every part of the reviewed manager is gone from the screen, not only the focus moved
  // (with ORNAX_UPDATE_GOLDEN=1 the reference was written above; a missing one fails).
  unit_run::UnitScreen want;
  ASSERT_TRUE(unit_run::ReadPng(GoldenPath("unit_group_manager"), &want))
      << "missing " << GoldenPath("unit_group_manager") << " (ORNAX_UPDATE_GOLDEN=1 writes it)";
  std::string stays;
  EXPECT_TRUE(unit_run::Within(20, [&] {
    if (!unit_run::TakeScreenshot(unit, "closed.png", &screen)) return false;
    stays = PartsShown(screen, want, kManagerParts, kMask);
    return stays.empty();
  })) << "the manager stays on screen: " << stays << "; see " << unit.root << "/closed.png";
  // left for the next case; the stop is checked when the suite ends
}

TEST(NavGroupUnit, AnEmptyDefaultGroupOpensWithTheFocusOnOptions)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  EXPECT_TRUE(MatchesGolden(unit, "unit_group_manager_empty")) << "see " << unit.root << "/unit_group_manager_empty.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0"; })) << unit.Log();
  ExpectCleanStop(unit);
}

// The host's status names what the manager lists where its keys are: its bars, the Options
// flyout and the New one in it, and the "Create New Waypoint" dialog's title and rows.
TEST(NavGroupUnit, StatusMenuNamesTheManagersBarsFlyoutsAndDialog)
{
  if (!Usable()) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  const auto menu = [&] { return unit.Status("menu")["menu"]; };
  EXPECT_TRUE(unit_run::Within(30, [&] { return menu() == "Sort By|>Options"; })) << menu();
  const struct {
    const char* key;
    const char* rows;
  } steps[] = {
      {"east", ">New|Select Multiple and . . .|Search By|Select All and. . .|Set As Default"},
      {"east", ">New Group|New Waypoint|New Route|New Trailix"},
      {"south", "New Group|>New Waypoint|New Route|New Trailix"},
      {"east", "Create New Waypoint|>Name|Icon Category|Icon|Visibility|Latitude|Longitude|Save"},
  };
  for (const auto& step : steps)
    ASSERT_TRUE(unit_run::PressOnce(unit, step.key, [&] { return menu() == step.rows; }))
        << step.key << ": " << menu() << " for " << step.rows;
  ExpectCleanStop(unit);
}

// ---- The waypoint store under the host root ----
using namespace nav_store;

// The root "Home" with the groups "Alpha" (holding the waypoint "Pier") and "Bravo" (empty).
std::string WalkCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-navbulk-card");
  Bytes vwr;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {0xC002, 0xC004}));
  Slot(vwr, 2, Header("Alpha", 0xC000, 0xFFFF));
  Slot(vwr, 4, Header("Bravo", 0xC000, 0xFFFF));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  return WriteCard(dir, vwr);
}

// 'korvel-hostctl status waypoints': the count of stored waypoints.
std::string Waypoints(const UnitProcess& unit) { return unit.Status("waypoints")["waypoints"]; }

// The manager's screens of the walk leave out the bottom line as well, where the simulator's
// notice comes and goes over the instruction (the instructions are checked in-process), and the
// creation time of a waypoint made in the walk.
const std::vector<Box> kWalkMask = {{400, 40, 799, 215}, {560, 270, 799, 375}, {600, 376, 799, 402}, {0, 441, 799, 479}};
// A note of the navigation task over the title bar: its gold background.
bool NoteShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int x = 0; x < s.width; x += 4)
    if (s.Same(x, 4, gold)) return true;
  return false;
}
// The screen against the reference once a note over it has gone.
bool WalkGolden(const UnitProcess& unit, const std::string& name)
{
  unit_run::UnitScreen s;
  if (!unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, name + ".png", &s) && !NoteShown(s); })) return false;
  return MatchesGolden(unit, name, kWalkMask);
}

// A key pressed once and awaited until the picture outside the small chart and the times changes.
bool Changes(const UnitProcess& unit, const std::string& key)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameOutsideMask(before, now);
  });
}
std::string Keys(const UnitProcess& unit, std::vector<std::string> keys)
{
  for (const std::string& k : keys)
    if (!Changes(unit, k)) return "no sign of key " + k;
  return "";
}

// A waypoint made with "New Waypoint" in group Alpha (two empty groups from a card's import),
// renamed with "Edit", moved to group Bravo through "Move" and "Paste here", then deleted
// ("Delete", "Selected", Yes): the store's files under the host root and the count of
// 'korvel-hostctl status waypoints' after each step, the manager's screens against reviewed
// pictures.
TEST(NavGroupUnit, AWaypointMadeRenamedMovedBetweenGroupsThenDeleted)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = WalkCard();
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, ConfirmationShown)) << unit.Log();
  ASSERT_TRUE(Answered(unit, "east")) << unit.Log();  // Yes
  std::map<unsigned, Bytes> slots;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    slots = StoreSlots(unit.root);
    return SlotNamed(slots, "Alpha", 16) >= 0 && SlotNamed(slots, "Bravo", 16) >= 0;
  })) << "no stored groups";
  EXPECT_EQ(Waypoints(unit), "0");
  ASSERT_TRUE(unit_run::NavNoteGone(unit.root)) << "the import's note stays";

  // Alpha (the first row) > Open: empty, the focus on "Options"; "New", "New Waypoint", Save
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"east", "east"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"east", "east", "south", "east"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"south", "south", "south", "south", "south", "south"}), "") << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Waypoints(unit) == "1"; })) << unit.Log();
  int wpt = -1;
  ASSERT_TRUE(unit_run::Within(30, [&] { return (wpt = SlotNamed(slots = StoreSlots(unit.root), "WP001", 1)) >= 0; }))
      << "no stored waypoint";
  EXPECT_TRUE(Holds(GroupItems(slots, "Alpha"), wpt));
  EXPECT_TRUE(WalkGolden(unit, "unit_bulk_made")) << "see " << unit.root << "/unit_bulk_made.png";

  // WP001 > Edit: the name's first letter stepped, the editor closed by EXIT, Save
  ASSERT_EQ(Keys(unit, {"east", "east"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"east", "north", "exit"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"south", "south", "south", "south", "south", "south"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"east"}), "") << unit.Log();
  std::string renamed;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    slots = StoreSlots(unit.root);
    if (!slots.count((unsigned)wpt)) return false;
    const Bytes& r = slots.at((unsigned)wpt);
    renamed = SlotName(r);
    return renamed != "WP001" && renamed.size() == 5 && renamed.substr(1) == "P001";
  })) << "the record's name is " << renamed;
  EXPECT_EQ(Waypoints(unit), "1");
  EXPECT_TRUE(WalkGolden(unit, "unit_bulk_renamed")) << "see " << unit.root << "/unit_bulk_renamed.png";
  const Bytes record = slots.at((unsigned)wpt);

  // The waypoint > Move; up to Alpha's parent, down to Bravo, Right opens it; "Paste here"
  ASSERT_EQ(Keys(unit, {"east", "south", "south", "south", "south", "east"}), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"west", "south", "east"}), "") << unit.Log();
  EXPECT_TRUE(WalkGolden(unit, "unit_bulk_paste_target")) << "see " << unit.root << "/unit_bulk_paste_target.png";
  ASSERT_EQ(Keys(unit, {"east"}), "") << unit.Log();  // Paste here
  ASSERT_TRUE(unit_run::Within(30, [&] {
    slots = StoreSlots(unit.root);
    return Holds(GroupItems(slots, "Bravo"), wpt);
  })) << "Bravo does not hold the waypoint";
  EXPECT_FALSE(Holds(GroupItems(slots, "Alpha"), wpt));
  EXPECT_EQ(slots.at((unsigned)wpt), record) << "the same record";
  EXPECT_EQ(Waypoints(unit), "1");
  EXPECT_NE(unit.Log().find("Total 1 items moved."), std::string::npos);
  EXPECT_TRUE(WalkGolden(unit, "unit_bulk_moved")) << "see " << unit.root << "/unit_bulk_moved.png";

  // The waypoint > Delete > Selected: "Delete Waypoint?", Yes
  ASSERT_EQ(Keys(unit, {"east", "south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "ask.png", &screen) && ConfirmationShown(screen);
  })) << unit.Log();
  EXPECT_TRUE(MatchesGolden(unit, "unit_bulk_delete_waypoint", kWalkMask)) << "see " << unit.root << "/unit_bulk_delete_waypoint.png";
  ASSERT_TRUE(Answered(unit, "east")) << unit.Log();  // Yes
  ASSERT_TRUE(unit_run::Within(30, [&] { return !Holds(GroupItems(StoreSlots(unit.root), "Bravo"), wpt); }))
      << "Bravo still holds the waypoint";
  EXPECT_TRUE(WalkGolden(unit, "unit_bulk_deleted")) << "see " << unit.root << "/unit_bulk_deleted.png";
  // the record goes with the collection
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0"; })) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return Waypoints(unit) == "0"; })) << Waypoints(unit);
  EXPECT_TRUE(unit_run::Within(30, [&] { return SlotNamed(StoreSlots(unit.root), renamed, 1) < 0; })) << "record kept";
  ExpectCleanStop(unit);
  std::string cmd = "rm -rf '" + card + "'";
  (void)system(cmd.c_str());
}

// The root "Home" holding the waypoints "Alpha", "Charlie" and "Zulu" and the route "Bravo" over
// Alpha and Charlie.
std::string ExportWalkCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-navbulk-export");
  Bytes vwr;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {2, 3, 4, 0x8800}));
  Slot(vwr, 2, Waypoint(1000000, -2, "Alpha", 18));
  Slot(vwr, 3, Waypoint(1000500, 700, "Charlie", 12));
  Slot(vwr, 4, Waypoint(1001000, 300, "Zulu", 3));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  RouteRecord(vwr, 0, Route("Bravo", {2, 3}));
  return WriteCard(dir, vwr);
}

Bytes FileBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A unit in simulation with the card in slot 0, its offer answered Yes, and the waypoints it
// loaded counted; with keysNext, the import's note has gone too (it takes the next key).
bool ImportCard(UnitProcess& unit, const std::string& card, const std::string& waypoints, bool keysNext)
{
  if (unit.ChooseStartOption({"south", "east"}) != "") return false;  // "Simulator"
  if (!unit.WaitForStatus("state", "4", 120) || !unit.WaitForStatus("CSDE", "*")) return false;
  if (unit.Hostctl("card insert 0 '" + card + "'") != 0) return false;
  unit_run::UnitScreen screen;
  if (!unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, ConfirmationShown)) return false;
  return Answered(unit, "east") && unit_run::Within(60, [&] { return Waypoints(unit) == waypoints; }) &&
         (!keysNext || unit_run::NavNoteGone(unit.root));
}

// "Select Multiple and . . ." > "Export" of two waypoints and a route, Yes: the card's export,
// loaded by a fresh unit, holds those three items and nothing else.
TEST(NavGroupUnit, ASelectionExportedToTheCardIsWhatAFreshUnitLoads)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = ExportWalkCard(), vwr = card + "/KORVEL/DATA.VWR";
  const Bytes imported = FileBytes(vwr);
  {
    UnitProcess unit({"quit_sec", "500", "nodisclaimer"}, true, "", true);
    ASSERT_TRUE(ImportCard(unit, card, "3", true)) << unit.Log();
    ASSERT_EQ(OpenManager(unit), "") << unit.Log();
    // Options > "Select Multiple and . . ." > "Export"
    ASSERT_EQ(Keys(unit, {"exit", "east", "south", "east", "south", "east"}), "") << unit.Log();
    // Alpha, Bravo (a route: Select in its menu), Charlie; not Zulu
    ASSERT_EQ(Keys(unit, {"east", "south", "east", "south", "east", "south", "east"}), "") << unit.Log();
    // "Export Selected", Yes
    ASSERT_EQ(Keys(unit, {"exit"}), "") << unit.Log();
    unit_run::UnitScreen screen;
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
      return unit_run::TakeScreenshot(unit, "ask.png", &screen) && ConfirmationShown(screen);
    })) << unit.Log();
    ASSERT_TRUE(Answered(unit, "east")) << unit.Log();
    ASSERT_TRUE(unit_run::Within(60, [&] {
      const Bytes now = FileBytes(vwr);
      return !now.empty() && now != imported;
    })) << "no export on the card" << unit.Log();
    ExpectCleanStop(unit);
  }
  UnitProcess fresh({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  ASSERT_TRUE(ImportCard(fresh, card, "2", false)) << fresh.Log();
  std::map<unsigned, Bytes> slots;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    slots = StoreSlots(fresh.root);
    return SlotNamed(slots, "Alpha", 1) >= 0 && SlotNamed(slots, "Charlie", 1) >= 0;
  })) << "the chosen waypoints are not stored";
  EXPECT_LT(SlotNamed(slots, "Zulu", 1), 0) << "a waypoint not chosen";
  std::string routes;
  if (FILE* p = popen(("find '" + fresh.root + "' -path '*/routes/*' -type f | wc -l").c_str(), "r")) {
    char line[64] = {};
    if (fgets(line, sizeof line, p)) routes = line;
    pclose(p);
  }
  EXPECT_EQ(atoi(routes.c_str()), 1) << "the route";
  ExpectCleanStop(fresh);
  std::string cmd = "rm -rf '" + card + "'";
  (void)system(cmd.c_str());
}

// The manager closed from its list: EXIT moves the focus to "Options" (its click; 'CMNU' stays
// 14), EXIT again closes it.
bool CloseManager(const UnitProcess& unit)
{
  const size_t before = unit_run::ReadBuzzer(unit).size();
  if (!unit_run::PressOnce(unit, "exit", [&] { return unit_run::ReadBuzzer(unit).size() > before; })) return false;
  return unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0"; });
}

// Setup's "Restore Defaults" from a unit with no menu open: the main menu, up to its tab bar, east
// to the tab holding the row, down to it, Right and Right again on its confirmation.
std::string RestoreDefaults(const UnitProcess& unit)
{
  const std::string kRow = "Restore Defaults";
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  const auto onTab = [&] {
    const std::string r = rows();
    return r.find("|" + kRow + "|") != std::string::npos || r.find("|>" + kRow + "|") != std::string::npos;
  };
  if (!OpenMainMenu(unit)) return "no main menu";
  for (int i = 0; i < 12 && !unit_run::HighlightedRow(rows()).empty(); i++)
    if (!KeyShown(unit, "north")) return "no sign of key north";
  for (int tab = 0; tab < 8 && !onTab(); tab++)
    if (!KeyShown(unit, "east")) return "no sign of key east";
  if (!onTab()) return "no tab with \"" + kRow + "\": " + rows();
  if (!unit_run::StepToRow(unit, "south", kRow, 30)) return "no row \"" + kRow + "\": " + rows();
  if (!KeyShown(unit, "east")) return "no confirmation";
  if (!unit_run::PressOnce(unit, "east", [&] { return unit.Status("SRDF")["SRDF"] == "1"; }))
    return "not restored: SRDF " + unit.Status("SRDF")["SRDF"];
  return "";
}

// "Delete", "Selected", Yes on a waypoint of "Home" that the route "Bravo" also holds: the link
// in "Home" goes and the record stays as the route's point (counted, drawn); Setup's "Restore
// Defaults" afterwards leaves "Home" as it was, without the waypoint, on the store and the screen.
TEST(NavGroupUnit, AWaypointDeletedFromTheListThatARouteHoldsStaysOutOfItAfterRestoreDefaults)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = ExportWalkCard();
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_TRUE(ImportCard(unit, card, "3", true)) << unit.Log();
  std::map<unsigned, Bytes> slots;
  int alpha = -1;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    slots = StoreSlots(unit.root);
    alpha = SlotNamed(slots, "Alpha", 1);
    return alpha >= 0 && Holds(GroupItems(slots, "Home"), alpha);
  })) << "Home does not hold Alpha";

  // Alpha, the first row > Delete > Selected: "Delete Waypoint?", Yes
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  ASSERT_EQ(Keys(unit, {"east", "south", "east"}), "") << unit.Log();
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "ask.png", &screen) && ConfirmationShown(screen);
  })) << unit.Log();
  ASSERT_TRUE(Answered(unit, "east")) << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return !Holds(GroupItems(StoreSlots(unit.root), "Home"), alpha); }))
      << "Home still holds Alpha";
  unit_run::UnitScreen deleted;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    return unit_run::TakeScreenshot(unit, "deleted.png", &deleted) && !NoteShown(deleted);
  }));
  EXPECT_EQ(Waypoints(unit), "3") << "the route's point is kept";
  EXPECT_EQ(SlotNamed(StoreSlots(unit.root), "Alpha", 1), alpha) << "the route's point is kept";
  ASSERT_TRUE(CloseManager(unit)) << unit.Log();

  ASSERT_EQ(RestoreDefaults(unit), "") << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  // the manager opens after the store's reload (both are the navigation task's, in turn)
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  unit_run::UnitScreen again;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    return unit_run::TakeScreenshot(unit, "again.png", &again) && !NoteShown(again);
  }));
  EXPECT_TRUE(unit_run::SameOutside(again, deleted, kWalkMask)) << "the list differs: see " << unit.root
                                                                 << "/deleted.png and again.png";
  slots = StoreSlots(unit.root);
  EXPECT_FALSE(Holds(GroupItems(slots, "Home"), alpha)) << "Alpha is back in Home";
  EXPECT_EQ(SlotNamed(slots, "Alpha", 1), alpha);
  EXPECT_EQ(Waypoints(unit), "3");
  ASSERT_TRUE(CloseManager(unit)) << unit.Log();
  ExpectCleanStop(unit);
  std::string cmd = "rm -rf '" + card + "'";
  (void)system(cmd.c_str());
}

// ---- "Waypoint Settings" and the Mark picker ----

// An accepted click: a first pulse of a burst that no second, lower pulse follows.
size_t GoodClicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) {
    if (lines[i].hz != 1390 && lines[i].hz != 1010) continue;
    size_t j = i + 1;
    while (j < lines.size() && lines[j].hz == 0) j++;
    n += j >= lines.size() || (lines[j].hz != 1330 && lines[j].hz != 990);
  }
  return n;
}

// Everything but a dialog of 410 pixels centred on the screen, its top and bottom rows given.
std::vector<Box> AllBut(int top, int bottom)
{
  return {{0, 0, 799, top - 1}, {0, bottom + 1, 799, 479}, {0, top, 194, bottom}, {605, top, 799, bottom}};
}
const std::vector<Box> kSettingsDialog = AllBut(112, 367), kPicker = AllBut(139, 340);
// The picker's title and its rows.
const std::vector<Part> kPickerParts = {{"title", {195, 139, 604, 177}}, {"rows", {195, 178, 604, 340}}};

// A key for a dialog of the navigation task: sent once the dialog shows a change of its picture.
bool DialogKey(const UnitProcess& unit, const std::string& key)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  if (unit.Key(key) != 0) return false;
  return unit_run::Within(20, [&] {
    if (!unit_run::TakeScreenshot(unit, "now.png", &now)) return false;
    for (int y = 100; y < 380; y += 2)
      for (int x = 180; x < 620; x += 2)
        if (!now.Same(x, y, before.at(x, y))) return true;
    return false;
  });
}

TEST(NavGroupUnit, WaypointSettingsOpenOnTheIceIconAndSaveTheChosenOne)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // an ice model with ice fishing on, every tone on so that the key clicks sound
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SMDL=590 SICE=1 STMD=2", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(unit.Status("SWDI")["SWDI"], "-") << "no default icon yet";
  // no motor's note holds the keys in ice-fishing mode while the start views go by: MENU once
  // they have
  ASSERT_NE(unit.SettledView(), "") << unit.Log();

  // MENU, the navigation tab, its third row "Waypoint Settings", Right
  ASSERT_TRUE(OpenMainMenu(unit)) << unit.Log();
  for (const char* k : {"west", "west", "west", "south", "south", "south"}) ASSERT_TRUE(KeyShown(unit, k)) << k;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SWDI")["SWDI"] == "82"; }))
      << "the ice icon is not the default" << unit.Log();
  EXPECT_EQ(unit.Status("STOS")["STOS"], "0");
  EXPECT_TRUE(MatchesGolden(unit, "unit_waypoint_settings", kSettingsDialog))
      << "see " << unit.root << "/unit_waypoint_settings.png";

  // "Fish", the icon row one step on (the bass), "Select", Save
  for (const char* k : {"west", "west", "south", "west", "south", "west", "south"}) ASSERT_TRUE(DialogKey(unit, k)) << k;
  const size_t clicks = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("SWDI")["SWDI"] == "32"; })) << "BASS_ICON not saved";
  EXPECT_EQ(unit.Status("STOS")["STOS"], "1");
  EXPECT_TRUE(unit_run::Within(20, [&] { return GoodClicks(unit_run::ReadBuzzer(unit), clicks) > 0; }))
      << "no accepted click";
  ExpectCleanStop(unit);
}

// The stored waypoints of the unit's flash ("wpts": an 8-byte header, then the 28-byte record:
// status, icon, ..., the name in its last 12 bytes) with the given icon and a default name.
int StoredWithIcon(const std::string& root, unsigned icon)
{
  int n = 0;
  DIR* d = opendir((root + "/usr/korvel/wpts").c_str());
  if (!d) return 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string f = unit_run::ReadAll(root + "/usr/korvel/wpts/" + e->d_name);
    const unsigned status = f.size() == 36 ? (unsigned char)f[8] & 0x3F : 0;
    n += status >= 1 && status <= 3 && (unsigned char)f[9] == icon && strncmp(f.c_str() + 24, "WP", 2) == 0;
  }
  closedir(d);
  return n;
}

TEST(NavGroupUnit, MarkAsksForTheIconAndMarkAgainSavesIt)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SWDI=32 STOS=1 SACS=2", true);  // the bass, ask; maps kept inside
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Status("ILAT")["ILAT"] != "-"; })) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << "the chart" << unit.Log();
  const std::string count = unit.Status("waypoints")["waypoints"];

  // MARK ("Waypoint" of the Mark menu): "New Waypoint Icon" on the bass, nothing marked yet
  ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unit)) << unit.Status("menu")["menu"];
  EXPECT_TRUE(MatchesGolden(unit, "unit_new_waypoint_icon", kPicker)) << "see " << unit.root << "/unit_new_waypoint_icon.png";
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], count) << "nothing marked while the picker is open";

  // MARK again: the waypoint, with the bass and its default name, in the store and in flash
  const size_t clicks = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Hostctl("key mark tap"), 0);
  const std::string more = std::to_string(atoi(count.c_str()) + 1);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("waypoints")["waypoints"] == more; })) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return StoredWithIcon(unit.root, 32) == 1; })) << "not in flash with the bass";
  EXPECT_TRUE(unit_run::Within(20, [&] { return GoodClicks(unit_run::ReadBuzzer(unit), clicks) > 0; }))
      << "no accepted click";

  // MARK, then EXIT: the picker goes and nothing more is created
  unit_run::UnitScreen picker;
  ASSERT_TRUE(unit_run::ReadPng(GoldenPath("unit_new_waypoint_icon"), &picker));
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("CMNU")["CMNU"] == "0"; }));
  ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unit)) << unit.Status("menu")["menu"];
  EXPECT_TRUE(MatchesGolden(unit, "unit_new_waypoint_icon", kPicker)) << "no picker";
  ASSERT_EQ(unit.Key("exit"), 0);
  std::string stays;
  EXPECT_TRUE(unit_run::Within(20, [&] {
    unit_run::UnitScreen s;
    if (!unit_run::TakeScreenshot(unit, "gone.png", &s)) return false;
    stays = PartsShown(s, picker, kPickerParts, kPicker);
    return stays.empty();
  })) << "the picker stays: " << stays << "; see " << unit.root << "/gone.png";
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], more);
  EXPECT_EQ(StoredWithIcon(unit.root, 32), 1);
  ExpectCleanStop(unit);
}

// A receiver that gave the unit its chart and then fell silent: MARK has no position to take.
TEST(NavGroupUnit, MarkWithoutAPositionIsRefusedAndAsksForNoIcon)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  receiver_test::ScriptedReceiver gps(receiver_test::Model::Ublox, 38400);
  bool open = false;
  UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SQCD=1 SWDI=32 STOS=1 SACS=2", true,
                   [&](const std::string& root) {
                     mkdir((root + "/dev").c_str(), 0755);
                     open = gps.Open(root, "/dev/ttyO5");
                     if (open) gps.Start();
                   });
  ASSERT_TRUE(open);
  ASSERT_EQ(unit.ChooseStartOption({"east"}), "") << unit.Log();  // "Normal": the receiver's position
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Status("ILAT")["ILAT"] != "-"; })) << gps.Transcript();
  ASSERT_TRUE(unit.StepToView("43")) << "the chart" << unit.Log();
  gps.Silence(true);
  ASSERT_TRUE(unit_run::Within(60, [&] {
    const std::string lat = unit.Status("ILAT")["ILAT"];
    return lat == "-" || lat.find(" stale") != std::string::npos;
  })) << "the fix stays";
  const std::string count = unit.Status("waypoints")["waypoints"];

  const size_t clicks = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Hostctl("key mark tap"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), clicks) > 0; }))
      << "no rejected click";
  unit_run::UnitScreen picker, now;
  ASSERT_TRUE(unit_run::ReadPng(GoldenPath("unit_new_waypoint_icon"), &picker));
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "after.png", &now));
  EXPECT_EQ(PartsShown(now, picker, kPickerParts, kPicker), "") << "the picker opened; see " << unit.root << "/after.png";
  EXPECT_EQ(unit.Status("CMNU")["CMNU"], "0") << "a menu opened";
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], count);
  ExpectCleanStop(unit);
  gps.Stop();
}

// The "Confirm deletion" box over the manager: its gold frame's two upright edges, left and right
// of the centre, along the whole middle (the manager's own gold, a row's frame or a value, never
// spans it).
bool DeletionBoxShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int y = 200; y <= 280; y += 10) {
    bool left = false, right = false;
    for (int x = 180; x <= 200; ++x) left = left || s.Same(x, y, gold);
    for (int x = 598; x <= 620; ++x) right = right || s.Same(x, y, gold);
    if (!left || !right) return false;
  }
  return true;
}

// A key pressed once and awaited until the screen changes outside the small chart: the manager
// has taken it.
bool ScreenChanges(const UnitProcess& unit, const std::string& key)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "before.png", &before)) return false;
  return unit_run::PressOnce(unit, key, [&] {
    return unit_run::TakeScreenshot(unit, "now.png", &now) && !SameOutsideMask(before, now);
  });
}

// The route's "Info" (the last entry of its menu, one up from the first): "Route Info: Shore Run"
// over the manager, "Current Position" with the first waypoint, one row per leg, the footer with
// the waypoint count and the creation time; EXIT returns to the list with the manager open.
TEST_F(NavGroupImportSharedUnit, TheRoutesInfoWindowListsItsLegsAndExitReturnsToTheList)
{
  if (!Usable()) GTEST_SKIP() << "unit not built";
  UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  UnitProcess& unit = *shared;
  unit_run::UnitScreen screen;
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  ASSERT_TRUE(MatchesGolden(unit, "unit_group_manager")) << "see " << unit.root << "/unit_group_manager.png";
  for (const char* k : {"south", "south", "east", "north"})  // to "Shore Run", its menu, "Info"
    ASSERT_TRUE(ScreenChanges(unit, k)) << "no sign of key " << k;
  unit_run::UnitScreen menu;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "menu.png", &menu));
  ASSERT_TRUE(ScreenChanges(unit, "east")) << "no window";
  // the vessel's leg (the simulator moves it), the small chart and the creation times masked
  const std::vector<Box> mask = {{606, 40, 799, 215}, {560, 270, 799, 375}, {400, 39, 605, 78}, {196, 195, 605, 255}};
  EXPECT_TRUE(MatchesGolden(unit, "unit_route_info", mask)) << "see " << unit.root << "/unit_route_info.png";
  const size_t sounds = unit_run::ReadBuzzer(unit).size();
  ASSERT_TRUE(ScreenChanges(unit, "exit")) << "the window stays";
  EXPECT_EQ(BadClicks(unit_run::ReadBuzzer(unit), sounds), 0u);
  EXPECT_EQ(Menu(unit), "14") << "the manager stays open";
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "back.png", &screen));
  EXPECT_FALSE(SameOutsideMask(screen, menu)) << "the menu closed with the action";
  // the manager closed for the next case: EXIT moves the focus from the list to "Options" (its
  // click; 'CMNU' stays 14), EXIT again closes it. The stop is checked when the suite ends.
  const size_t before = unit_run::ReadBuzzer(unit).size();
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit_run::ReadBuzzer(unit).size() > before; })) << "no click";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0"; })) << unit.Log();
}

// The root "Home" holding the group "Lakes", the waypoint "aaab" (which "Lakes" holds too), the
// waypoint "zz" and the route "Run" over both.
std::string SearchCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-navsearch-card");
  Bytes vwr;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {0xC004, 2, 0x8800, 3}));
  Slot(vwr, 2, Waypoint(1000000, -2, "aaab", 18));
  Slot(vwr, 3, Waypoint(1000500, 700, "zz", 12));
  Slot(vwr, 4, Header("Lakes", 0xC000, 0xC005));
  Slot(vwr, 5, Body(0x11, 0xFFFF, {2}));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  RouteRecord(vwr, 0, Route("Run", {2, 3}));
  return WriteCard(dir, vwr);
}

// "Options", "Search By", "Name": the name typed in the character editor ("a" is 30 steps up
// from the blank a new position starts with, "b" 31) and Enter list "aaab" three times: in
// "Lakes", in "Home" and in the route. "Delete" on the first asks, Yes removes that link and
// the result; "Jump To" on the route's result opens the route with the waypoint highlighted.
TEST(NavGroupUnit, SearchByNameListsEveryPlaceOfAWaypointAndDeletesAndJumpsFromTheResults)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = SearchCard();
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, ConfirmationShown)) << unit.Log();
  ASSERT_TRUE(Answered(unit, "east")) << unit.Log();
  ASSERT_TRUE(unit.WaitForText("Loaded 0 tracks, 2 waypoints 1 routes", 120)) << unit.Log();
  ASSERT_TRUE(unit_run::NavNoteGone(unit.root)) << "the import's note stays";
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  // EXIT to "Options", its menu, down to "Search By", its entries, "Name"
  for (const char* k : {"exit", "east", "south", "south", "east", "east"})
    ASSERT_TRUE(ScreenChanges(unit, k)) << "no sign of key " << k;
  EXPECT_TRUE(MatchesGolden(unit, "unit_search_by_name")) << "see " << unit.root << "/unit_search_by_name.png";
  for (int steps : {30, 30, 31}) {
    ASSERT_TRUE(ScreenChanges(unit, "east")) << "no next position";
    for (int i = 0; i < steps; i++) ASSERT_TRUE(ScreenChanges(unit, "north")) << "step " << i;
  }
  for (const char* k : {"exit", "south", "east"})  // the editor closed, "Enter"
    ASSERT_TRUE(ScreenChanges(unit, k)) << "no sign of key " << k;
  EXPECT_TRUE(MatchesGolden(unit, "unit_search_results")) << "see " << unit.root << "/unit_search_results.png";

  // "Delete" on the first result (in "Lakes"), Yes
  for (const char* k : {"east", "south", "east"}) ASSERT_TRUE(ScreenChanges(unit, k)) << "no sign of key " << k;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "confirm.png", &screen, 60, DeletionBoxShown)) << "no \"Confirm deletion\"";
  ASSERT_TRUE(Answered(unit, "east", DeletionBoxShown)) << unit.Log();
  EXPECT_TRUE(MatchesGolden(unit, "unit_search_deleted")) << "see " << unit.root << "/unit_search_deleted.png";

  // "Jump To" on the route's result
  for (const char* k : {"south", "east", "east"}) ASSERT_TRUE(ScreenChanges(unit, k)) << "no sign of key " << k;
  EXPECT_TRUE(MatchesGolden(unit, "unit_search_jump")) << "see " << unit.root << "/unit_search_jump.png";
  // EXIT a level at a time (the route to the list, the manager closed), each once the screen shows
  // the last taken
  for (int level = 0; level < 4 && Menu(unit) != "0"; level++) ASSERT_TRUE(ScreenChanges(unit, "exit")) << "level " << level;
  ASSERT_TRUE(unit_run::Within(20, [&] { return Menu(unit) == "0"; })) << "CMNU " << Menu(unit) << unit.Log();
  ExpectCleanStop(unit);
  std::string cmd = "rm -rf '" + card + "'";
  (void)system(cmd.c_str());
}

}  // namespace
