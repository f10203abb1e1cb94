// Creating a waypoint in the running unit's nav data manager, as a person does: a unit in
// simulation with no waypoints opens the manager, "Options", "New", "New Waypoint": the dialog
// "Create New Waypoint" shows the default name WP001 ('SWID' 1 at once); its Save row stores one
// waypoint at the simulated position, whose flash record under the host root holds the name.
// "Edit" on it opens "Edit Waypoint": the name stepped to HOME and saved rewrites only the name;
// one latitude digit stepped and saved moves the record's y and keeps its x; "Save As" under the
// same name is refused and under a stepped name adds a second record; the next new waypoint is
// WP002, and EXIT gives that number back. "New Group" opens on GP001 ('SGID' 2 at once, 1 again
// after EXIT); "Add Items" stores the group and asks for its items, one is added, and "Exit and
// Discard?" takes it out again and leaves no group once the manager closes. The manager's
// "Cursor To" (from the sonar view) shows the chart with the cursor on a waypoint, whose cursor
// menu "Edit" opens "Edit Waypoint" over the chart and saves a new name the same way; refusals (a Save As under the same
// name, a longitude past 180) sound the rejected click. In Korean and both Chinese a new
// waypoint's name begins with its kind slot, stepped to a kind word and stored as 0xFD 0xD0 and
// the number. Without a fix "New Waypoint" and "New Route" are refused; with a full route table
// (a card import) "New Route" is, with a full waypoint table (written to the flash store before
// the start) "New Waypoint" and "New Group" (these menu entries' refusals are heard as the
// menu's closing click alone); a name of blanks is refused where its editor closes; a group's
// "Add/Remove" undone by "Exit and Discard?" restores its links; a stored HOME gives the default
// number nothing. The dialogs are compared with reviewed pictures
// (tests/golden/nav) outside the small chart, the position rows and the creation line;
// ORNAX_UPDATE_GOLDEN=1 keeps a screenshot as the new reference once two in a row agree.
#include <gtest/gtest.h>
#include <png.h>

#include <dirent.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "nav_card.h"
#include "nav_store.h"
#include "scripted_receiver.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"
#include "version.h"

namespace nav_group_create_unit {

using unit_run::UnitProcess;

using Area = unit_run::ScreenBox;
// Right of the dialog the manager's small chart and the highlighted item's details, and the
// picture of the small chart where no dialog covers it (the chart around the listed items, or
// around the boat, which moves); in the waypoint dialogs the latitude and longitude rows (the
// boat moves) and the creation line.
const std::vector<Area> kChart = {{600, 40, 799, 435}, {421, 61, 778, 201}};
const std::vector<Area> kSaveAsDialog = {{600, 40, 799, 435}, {421, 61, 599, 164}};
const std::vector<Area> kWaypointDialog = {{600, 40, 799, 435}, {195, 262, 605, 378}, {195, 426, 605, 470}};
// The group dialog's creation line.
const std::vector<Area> kGroupDialog = {{600, 40, 799, 435}, {421, 61, 599, 118}, {195, 318, 605, 362}};
// "Edit Waypoint" over the chart: everything beside the dialog (the chart, the readouts, the
// cursor menu) and its position rows and creation line.
// The dialog ends at x 604: the chart (moving with the boat) shows in column 605.
const std::vector<Area> kChartDialog = {{0, 0, 194, 479}, {605, 0, 799, 479}, {195, 0, 605, 11}, {195, 262, 605, 378},
                                        {195, 426, 605, 479}};

std::string Golden(const std::string& name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nav/" + name + ".png"; }

// The screen against its reference outside the masks, within a minute; a new reference is only
// taken from a screen that `keep` accepts (a bar that takes turns with another text).
bool LooksLike(const UnitProcess& unit, const std::string& name, const std::vector<Area>& masked = kWaypointDialog,
               const std::function<bool(const unit_run::UnitScreen&)>& keep = {})
{
  const std::string failed =
      unit_run::MatchGolden(unit, Golden(name), name + ".png", Area{0, 0, 1 << 20, 1 << 20}, masked, 60, keep);
  if (!failed.empty()) fprintf(stderr, "%s\n", failed.c_str());
  return failed.empty();
}

std::string Menu(const UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The rows of the open menu as the status shows them, the highlighted one after '>'.
std::string MenuRows(const UnitProcess& unit) { return unit.Status("menu")["menu"]; }

// Where the manager and its dialogs show what a key did: all but the picture inside the small
// chart's frame, which moves with the boat, and the lowest bar, which takes turns with
// "Simulation" by itself. The frame itself and the dark margin round it stay, so that a menu
// opened over the chart shows.
bool KeysShowHere(int x, int y) { return y < 440 && !(x >= 420 && x <= 779 && y >= 60 && y <= 202); }

using SameScreens = std::function<bool(const unit_run::UnitScreen&, const unit_run::UnitScreen&)>;

bool SameWhereKeysShow(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (KeysShowHere(x, y) && !a.Same(x, y, b.at(x, y))) return false;
  return true;
}

SameScreens SameIn(const Area& area)
{
  return [area](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return false;
    for (int y = area.y0; y <= area.y1; y++)
      for (int x = area.x0; x <= area.x1; x++)
        if (!a.Same(x, y, b.at(x, y))) return false;
    return true;
  };
}

// A key pressed once, when the screen has held still, and awaited until the screen shows a
// change as `same` compares. It is pressed and released at once, as one reading of the keypad
// sees it: a tap held 100 ms that a loaded machine holds past the first repeat would step twice.
bool TakenAs(const UnitProcess& unit, const std::string& key, const SameScreens& same)
{
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeStillScreenshot(unit, "before.png", &before, same)) return false;
  if (unit.Key(key, "down") != 0 || unit.Key(key, "up") != 0) return false;
  usleep(150000);  // taps apart, as a hand keeps them
  return unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, "now.png", &now) && !same(now, before); });
}

// A key of the manager pressed once and awaited until the screen shows it taken where keys show.
bool Taken(const UnitProcess& unit, const std::string& key) { return TakenAs(unit, key, SameWhereKeysShow); }

// A key pressed once and awaited until the screen shows a change inside `area`, which only keys
// change.
bool TakenIn(const UnitProcess& unit, const std::string& key, const Area& area) { return TakenAs(unit, key, SameIn(area)); }

// "Edit Waypoint" over the chart view: its dark title bar and its black sides.
bool ChartDialogShown(const unit_run::UnitScreen& s)
{
  static const unsigned char title[3] = {33, 32, 33}, side[3] = {0, 0, 0};
  return s.width == 800 && s.Same(250, 30, title) && s.Same(450, 30, title) && s.Same(590, 30, title) &&
         s.Same(195, 300, side) && s.Same(604, 300, side);
}

// The cursor menu's row's list (its first entry, "Edit", framed) right of the menu.
bool FlyoutShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33}, row[3] = {90, 89, 90};
  return s.width == 800 && s.Same(591, 128, gold) && s.Same(796, 128, gold) && s.Same(700, 200, row) &&
         s.Same(700, 300, row);
}

// Right, once the window before has gone, and what it opens over the chart view awaited (the
// chart beside it moves, so that only the window itself tells).
bool OpensOverTheChart(const UnitProcess& unit, bool (*shown)(const unit_run::UnitScreen&), const std::string& name)
{
  unit_run::UnitScreen s;
  const auto there = [&] { return unit_run::TakeScreenshot(unit, name, &s) && shown(s); };
  if (!unit_run::Within(30, [&] { return !there(); })) return false;
  return unit_run::PressOnce(unit, "east", there);
}

// MENU, the navigation tab, "Waypoints, Routes, Tracks": the manager ('CMNU' 14).
std::string OpenManager(const UnitProcess& unit)
{
  // the view's own menu first, then the main menu
  if (!unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) != "0" && Menu(unit) != "-"; })) return "no menu";
  if (Menu(unit) != "3" && !unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "3"; }))
    return "no main menu, CMNU " + Menu(unit);
  // the main menu over a view whose readouts move: each key's sign is the menu's rows (another
  // tab's, the highlight moved)
  for (const char* k : {"west", "west", "west", "south", "south"}) {
    const std::string rows = MenuRows(unit);
    if (!unit_run::PressOnce(unit, k, [&] { return MenuRows(unit) != rows; })) return std::string("no sign of key ") + k;
  }
  if (!unit_run::PressOnce(unit, "east", [&] { return Menu(unit) == "14"; })) return "CMNU " + Menu(unit);
  return "";
}

// The stored waypoint records of the unit's flash: name and position of each (status 1 to 3).
struct Stored {
  std::string name;
  int x, y;
};
int Le32(const std::string& f, size_t at)
{
  return (int)((unsigned char)f[at] | (unsigned char)f[at + 1] << 8 | (unsigned char)f[at + 2] << 16 |
               (unsigned)(unsigned char)f[at + 3] << 24);
}
std::vector<std::string> StoredFiles(const std::string& root)
{
  std::vector<std::string> out;
  DIR* d = opendir((root + "/usr/korvel/wpts").c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string f = unit_run::ReadAll(root + "/usr/korvel/wpts/" + e->d_name);
    if (f.size() == 36 && ((unsigned char)f[8] & 0x3F) >= 1 && ((unsigned char)f[8] & 0x3F) <= 3) out.push_back(e->d_name);
  }
  closedir(d);
  return out;
}
std::vector<Stored> StoredWaypoints(const std::string& root)
{
  std::vector<Stored> out;
  DIR* d = opendir((root + "/usr/korvel/wpts").c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string f = unit_run::ReadAll(root + "/usr/korvel/wpts/" + e->d_name);
    const unsigned status = f.size() == 36 ? (unsigned char)f[8] & 0x3F : 0;
    if (status >= 1 && status <= 3) out.push_back({std::string(f.c_str() + 24, strnlen(f.c_str() + 24, 12)), Le32(f, 16), Le32(f, 20)});
  }
  closedir(d);
  return out;
}

// The whole flash record of the stored waypoint (status 1 to 3) named `name`, "" when none is.
std::string StoredRecord(const std::string& root, const std::string& name)
{
  for (const std::string& f : StoredFiles(root)) {
    const std::string r = unit_run::ReadAll(root + "/usr/korvel/wpts/" + f);
    if (r.size() == 36 && std::string(r.c_str() + 24, strnlen(r.c_str() + 24, 12)) == name) return r;
  }
  return "";
}

// The stored group headers (status 16) by name: the link of each one's first item (0xFFFF none).
std::map<std::string, int> StoredGroups(const std::string& root)
{
  std::map<std::string, int> out;
  DIR* d = opendir((root + "/usr/korvel/wpts").c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string f = unit_run::ReadAll(root + "/usr/korvel/wpts/" + e->d_name);
    if (f.size() == 36 && ((unsigned char)f[8] & 0x3F) == 16)
      out[std::string(f.c_str() + 24, strnlen(f.c_str() + 24, 12))] = (unsigned char)f[20] | (unsigned char)f[21] << 8;
  }
  closedir(d);
  return out;
}

// A rejected click: the second, lower pulse of its burst.
size_t BadClicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += lines[i].hz == 990 || lines[i].hz == 1330;
  return n;
}

// The first pulse of either click's burst (at each pitch).
bool ClickBegins(const unit_run::BuzzerLine& line) { return line.hz == 1390 || line.hz == 1010; }

// The clicks sounded since line `from` of the journal: a key taken, accepted or rejected.
size_t Clicks(const std::vector<unit_run::BuzzerLine>& lines, size_t from)
{
  size_t n = 0;
  for (size_t i = from; i < lines.size(); i++) n += ClickBegins(lines[i]);
  return n;
}

// A key pressed once and awaited until the manager sounds its click: a sign that holds where the
// screen's change lies under the small chart or comes late on a loaded machine.
bool Clicked(const UnitProcess& unit, const std::string& key)
{
  const size_t from = unit_run::ReadBuzzer(unit).size();
  return unit_run::PressOnce(unit, key, [&] { return Clicks(unit_run::ReadBuzzer(unit), from) > 0; });
}

// A key of a dialog in the middle of the screen (or of a row's editor over it), pressed once
// and awaited until the dialog shows it: its keys sound no click for a character stepped.
bool InDialog(const UnitProcess& unit, const std::string& key) { return TakenIn(unit, key, Area{195, 12, 604, 440}); }

// The start-up option "Simulator" chosen, until the simulated position and the nav store are
// there; "" when they are, else what failed.
std::string StartSimulation(const UnitProcess& unit)
{
  const std::string chosen = unit.ChooseStartOption({"south", "east"});
  if (!chosen.empty()) return chosen;
  if (!unit_run::Within(120, [&] {
        auto s = unit.Status("ILAT ILON");
        return s["state"] == "4" && s["ILAT"] != "-" && s["ILON"] != "-";
      }))
    return "no simulated position";
  return unit.WaitForStatus("CSDE", "*") ? "" : "the nav store did not start";
}

TEST(NavGroupCreateUnit, AWaypointCreatedEditedAndSavedAsInTheManagerAsItsFlashRecordShows)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  EXPECT_EQ(unit.Status("SWID")["SWID"], "-");
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();

  // the focus is on "Options" in an empty group: the menu, "New", "New Waypoint"
  for (const char* k : {"east", "east", "south"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SWID")["SWID"] == "1"; })) << unit.Log();
  EXPECT_TRUE(LooksLike(unit, "unit_create_waypoint")) << "see " << unit.root << "/unit_create_waypoint.png";

  // down to the Save row and Save: one waypoint, named WP001, at the boat
  for (int row = 0; row < 6; row++) ASSERT_TRUE(Taken(unit, "south")) << row << unit.Log();
  const auto at = unit.Status("ILAT ILON");
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("waypoints")["waypoints"] == "1"; }))
      << unit.Log();
  EXPECT_EQ(unit.Status("SWID")["SWID"], "1");
  std::vector<Stored> stored;
  ASSERT_TRUE(unit_run::Within(30, [&] { return (stored = StoredWaypoints(unit.root)).size() == 1; })) << unit.root;
  EXPECT_EQ(stored[0].name, "WP001");
  EXPECT_NEAR(stored[0].y, atoi(at.at("ILAT").c_str()), 2000) << "the simulated position";
  EXPECT_NEAR(stored[0].x, atoi(at.at("ILON").c_str()), 2000);

  // "Edit" on the highlighted new waypoint: its item menu, first entry
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  EXPECT_TRUE(LooksLike(unit, "unit_edit_waypoint")) << "see " << unit.root << "/unit_edit_waypoint.png";

  // the name stepped to HOME (English letters, digits, blank, "-/+"; up steps on) and saved:
  // the record's name changes and nothing else
  const std::string record = unit_run::ReadAll(unit.root + "/usr/korvel/wpts/" + StoredFiles(unit.root).at(0));
  const struct {
    int steps;
    const char* key;
  } marks[] = {{15, "south"}, {1, "south"}, {26, "north"}, {18, "north"}, {9, "north"}};  // W P 0 0 1 to H O M E blank
  for (const auto& m : marks) {
    ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
    for (int i = 0; i < m.steps; i++) ASSERT_TRUE(Taken(unit, m.key)) << i << unit.Log();
  }
  ASSERT_TRUE(Taken(unit, "exit")) << unit.Log();
  for (int row = 0; row < 6; row++) ASSERT_TRUE(Taken(unit, "south")) << row << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    stored = StoredWaypoints(unit.root);
    return stored.size() == 1 && stored[0].name == "HOME";
  })) << unit.root;
  const std::string renamed = unit_run::ReadAll(unit.root + "/usr/korvel/wpts/" + StoredFiles(unit.root).at(0));
  ASSERT_EQ(renamed.size(), record.size());
  EXPECT_EQ(renamed.substr(8, 16), record.substr(8, 16)) << "status, icon, depth, time and position as they were";

  // Edit again; one latitude digit (the degrees' units, third mark of the row) stepped and
  // saved: the record's y moves, its x stays although the boat has moved on
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  for (int row = 0; row < 4; row++) ASSERT_TRUE(Taken(unit, "south")) << row << unit.Log();
  for (int mark = 0; mark < 3; mark++) ASSERT_TRUE(Taken(unit, "east")) << mark << unit.Log();
  ASSERT_TRUE(Taken(unit, "north")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "exit")) << unit.Log();  // the editor closes, the row stays
  for (int row = 0; row < 2; row++) ASSERT_TRUE(Taken(unit, "south")) << row << unit.Log();
  const Stored before = stored[0];
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    stored = StoredWaypoints(unit.root);
    return stored.size() == 1 && stored[0].y != before.y;
  })) << unit.root;
  EXPECT_EQ(stored[0].x, before.x);
  EXPECT_EQ(stored[0].name, "HOME");
  EXPECT_GT(abs(stored[0].y - before.y), 20000) << "a degree, not a rounding";

  // "Save As" (the item menu's fourth entry): under the same name refused, the dialog stays;
  // the name's last mark stepped gives a second waypoint
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  for (int entry = 0; entry < 3; entry++) ASSERT_TRUE(Taken(unit, "south")) << entry << unit.Log();
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "south")) << unit.Log();  // to Save
  EXPECT_TRUE(LooksLike(unit, "unit_save_as_waypoint", kSaveAsDialog)) << "see " << unit.root << "/unit_save_as_waypoint.png";
  const size_t beforeRefusal = unit_run::ReadBuzzer(unit).size();
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();  // the message over the title
  EXPECT_NE(unit.Log().find("Error: You must specify a new name"), std::string::npos);
  EXPECT_TRUE(unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), beforeRefusal) > 0; }))
      << "no rejected click for the refused save";
  ASSERT_TRUE(Taken(unit, "north")) << unit.Log();  // a key takes the message away
  EXPECT_TRUE(LooksLike(unit, "unit_save_as_waypoint", kSaveAsDialog)) << "the dialog stays as it was";
  EXPECT_EQ(StoredWaypoints(unit.root).size(), 1u);
  ASSERT_TRUE(Taken(unit, "north")) << unit.Log();
  for (int mark = 0; mark < 4; mark++) ASSERT_TRUE(Taken(unit, "east")) << mark << unit.Log();
  ASSERT_TRUE(Taken(unit, "north")) << unit.Log();  // HOMF
  ASSERT_TRUE(Taken(unit, "exit")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "south")) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("waypoints")["waypoints"] == "2"; }))
      << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return (stored = StoredWaypoints(unit.root)).size() == 2; })) << unit.root;
  EXPECT_TRUE((stored[0].name == "HOME" && stored[1].name == "HOMF") || (stored[0].name == "HOMF" && stored[1].name == "HOME"))
      << stored[0].name << " " << stored[1].name;
  EXPECT_EQ(stored[0].y, stored[1].y) << "the copy at the edited position";

  // up to "Options" (its row framed in gold), "New", "New Waypoint": the default name goes on
  // from 'SWID' 1 (HOME and HOMF count as 1): WP002
  const auto optionsFramed = [&] {
    static const unsigned char gold[3] = {255, 186, 33};
    unit_run::UnitScreen s;
    if (!unit_run::TakeScreenshot(unit, "list.png", &s)) return false;
    for (int x = 0; x <= 8; x++)
      if (s.Same(x, 110, gold)) return true;
    return false;
  };
  for (int up = 0; up < 3 && !optionsFramed(); up++) ASSERT_TRUE(Taken(unit, "north")) << up << unit.Log();
  ASSERT_TRUE(optionsFramed()) << "see " << unit.root << "/list.png";
  for (const char* k : {"east", "east", "south"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SWID")["SWID"] == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("SWID")["SWID"] == "1"; })) << unit.Log();

  // "New", "New Group" ('SGID' absent): GP001, 'SGID' 2 at once; EXIT gives 1 back
  EXPECT_EQ(unit.Status("SGID")["SGID"], "-");
  ASSERT_TRUE(unit_run::Within(20, optionsFramed)) << "see " << unit.root << "/list.png";
  for (const char* k : {"east", "east"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SGID")["SGID"] == "2"; })) << unit.Log();
  EXPECT_TRUE(LooksLike(unit, "unit_create_group", kGroupDialog)) << "see " << unit.root << "/unit_create_group.png";
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("SGID")["SGID"] == "1"; })) << unit.Log();
  EXPECT_TRUE(StoredGroups(unit.root).count("GP001") == 0) << "nothing stored by EXIT";

  // again, down to "Add Items" and Right: the group is stored, empty, and the manager asks for
  // its items
  ASSERT_TRUE(unit_run::Within(20, optionsFramed)) << "see " << unit.root << "/list.png";
  for (const char* k : {"east", "east"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SGID")["SGID"] == "2"; })) << unit.Log();
  for (const char* k : {"south", "south"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return StoredGroups(unit.root).count("GP001") == 1; })) << unit.root;
  EXPECT_EQ(StoredGroups(unit.root)["GP001"], 0xFFFF);
  // the lowest bar takes turns with "Simulation" (centred): the reference shows the instruction,
  // whose text starts at the bar's left
  const auto instruction = [](const unit_run::UnitScreen& sc) {
    for (int y = 445; y < 475; y++)
      for (int x = 8; x < 120; x++)
        if (sc.at(x, y)[0] > 200 && sc.at(x, y)[1] > 200 && sc.at(x, y)[2] > 200) return true;
    return false;
  };
  EXPECT_TRUE(LooksLike(unit, "unit_group_add_items", kChart, instruction))
      << "see " << unit.root << "/unit_group_add_items.png";

  // the first waypoint below the new group, Right: added (the group's first item is linked)
  ASSERT_TRUE(Taken(unit, "south")) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return StoredGroups(unit.root)["GP001"] != 0xFFFF; })) << unit.root;

  // EXIT to "Save GP001", EXIT: "Exit and Discard?", Yes: the item is taken out of the group,
  // and once the manager closes no group is left
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] {
    unit_run::UnitScreen s;
    static const unsigned char gold[3] = {255, 186, 33};
    if (!unit_run::TakeScreenshot(unit, "save_group.png", &s)) return false;
    for (int x = 0; x <= 8; x++)
      if (s.Same(x, 110, gold)) return true;
    return false;
  })) << "see " << unit.root << "/save_group.png";
  ASSERT_TRUE(Taken(unit, "exit")) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return StoredGroups(unit.root)["GP001"] == 0xFFFF; })) << unit.root;
  EXPECT_EQ(StoredWaypoints(unit.root).size(), 2u) << "the waypoint stays";

  // the first waypoint (HOME), its item menu's "Cursor To" (the sixth entry): the manager closes,
  // the chart shows (the view was another) with the cursor on the waypoint, and no group is left
  for (int up = 0; up < 3 && !optionsFramed(); up++) ASSERT_TRUE(Taken(unit, "north")) << up << unit.Log();
  ASSERT_TRUE(optionsFramed()) << "see " << unit.root << "/list.png";
  ASSERT_TRUE(Taken(unit, "south")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  for (int entry = 0; entry < 5; entry++) ASSERT_TRUE(Taken(unit, "south")) << entry << unit.Log();
  const std::string home = StoredRecord(unit.root, "HOME");
  ASSERT_FALSE(home.empty());
  // Pressed once: the chart view can take long to come up on a loaded machine, and a second Right
  // would move its cursor off the waypoint.
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit_run::Within(60, [&] { return Menu(unit) == "0"; })) << unit.Log();
  // the chart view first, its screen taken once it shows, then the cursor on the waypoint
  EXPECT_TRUE(unit_run::Within(60, [&] { return unit.Status("CVEW")["CVEW"] == "43"; })) << unit.Status("CVEW")["CVEW"];
  unit_run::UnitScreen chart;
  EXPECT_TRUE(unit_run::TakeScreenshot(unit, "cursor_to.png", &chart));
  EXPECT_TRUE(unit_run::Within(60, [&] {
    auto st = unit.Status("ICAC ICWP");
    return st["ICAC"] == "1" && st["ICWP"] != "65535" && st["ICWP"] != "-";
  })) << unit.Status("ICAC")["ICAC"] << " " << unit.Status("ICWP")["ICWP"] << "; see " << unit.root << "/cursor_to.png";
  EXPECT_TRUE(unit_run::Within(30, [&] { return StoredGroups(unit.root).count("GP001") == 0; })) << unit.root;

  // MENU: the cursor menu with the waypoint's row; down to it, Right (its list), Right on "Edit":
  // "Edit Waypoint" over the chart. The chart view's readouts move, so keys are taken by the
  // menu's rows, the dialog's showing, and what changes inside the dialog.
  const Area dialog = {195, 12, 585, 470};
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return MenuRows(unit).find("Waypoint") != std::string::npos; }))
      << MenuRows(unit);
  for (int row = 0; row < 6 && MenuRows(unit).find(">Waypoint") == std::string::npos; row++) {
    const std::string rows = MenuRows(unit);
    ASSERT_TRUE(unit_run::PressOnce(unit, "south", [&] { return MenuRows(unit) != rows; })) << row << rows;
  }
  ASSERT_NE(MenuRows(unit).find(">Waypoint"), std::string::npos) << MenuRows(unit);
  ASSERT_TRUE(OpensOverTheChart(unit, FlyoutShown, "flyout.png")) << "see " << unit.root << "/flyout.png";
  ASSERT_TRUE(OpensOverTheChart(unit, ChartDialogShown, "dialog.png")) << "see " << unit.root << "/dialog.png";
  EXPECT_TRUE(LooksLike(unit, "unit_chart_edit_waypoint", kChartDialog)) << "see " << unit.root << "/unit_chart_edit_waypoint.png";

  // the name's first mark up (HOME to IOME), Save: the record's name changes, nothing else
  for (const char* k : {"east", "north", "exit", "south", "south", "south", "south", "south", "south"})
    ASSERT_TRUE(TakenIn(unit, k, dialog)) << k << unit.Log();
  std::string iome;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return !(iome = StoredRecord(unit.root, "IOME")).empty(); }))
      << unit.root;
  EXPECT_EQ(iome.substr(8, 16), home.substr(8, 16)) << "status, icon, depth, time and position as they were";
  // the renamed record is written before the old one is taken away: on a loaded machine the
  // store may show both for a moment
  EXPECT_TRUE(unit_run::Within(30, [&] { return StoredRecord(unit.root, "HOME").empty(); })) << unit.root;
  EXPECT_EQ(StoredWaypoints(unit.root).size(), 2u);

  // "Edit" again (the cursor menu stays), the longitude's hundreds up (to 183 degrees) and the
  // editor closed: "Invalid Longitude" with the rejected click; the record stays
  ASSERT_TRUE(OpensOverTheChart(unit, ChartDialogShown, "dialog.png")) << "see " << unit.root << "/dialog.png";
  for (const char* k : {"south", "south", "south", "south", "south", "east", "east", "north"})
    ASSERT_TRUE(TakenIn(unit, k, dialog)) << k << unit.Log();
  const size_t clicks = unit_run::ReadBuzzer(unit).size();
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Log().find("Error: Invalid Longitude") != std::string::npos; }))
      << unit.Log();
  EXPECT_TRUE(unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), clicks) > 0; }))
      << "no rejected click for the longitude";
  EXPECT_EQ(StoredRecord(unit.root, "IOME"), iome);

  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

// In Korean and Chinese (seeded 'SLNG' 23, 24 and 25) the new waypoint's name is its kind slot
// and the number: the slot stepped up once shows the first kind word before "001", and the
// stored name is 0xFD 0xD0 and the number in 16-bit units. The cursor menu then names the
// waypoint in the same text form (it was once measured past its end).
void WideLanguageWaypoint(const char* language, const char* golden)
{
  SCOPED_TRACE(language);
  UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, std::string("SLNS=1 SLNG=") + language, true);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  for (const char* k : {"east", "east", "south"}) ASSERT_TRUE(Taken(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SWID")["SWID"] == "1"; })) << unit.Log();

  // the name's editor, the kind slot up once (no kind to the first kind word), closed
  ASSERT_TRUE(Taken(unit, "east")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "north")) << unit.Log();
  ASSERT_TRUE(Taken(unit, "exit")) << unit.Log();
  EXPECT_TRUE(LooksLike(unit, golden)) << "see " << unit.root << "/" << golden << ".png";

  // Save: the record's name is the kind code and "001" in 16-bit units
  for (int row = 0; row < 6; row++) ASSERT_TRUE(Taken(unit, "south")) << row << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("waypoints")["waypoints"] == "1"; }))
      << unit.Log();
  std::vector<std::string> files;
  ASSERT_TRUE(unit_run::Within(30, [&] { return (files = StoredFiles(unit.root)).size() == 1; })) << unit.root;
  const std::string record = unit_run::ReadAll(unit.root + "/usr/korvel/wpts/" + files[0]);
  EXPECT_EQ(record.substr(24, 10), std::string("\xFD\xD0\0" "0\0" "0\0" "1\0\0", 10));

  // out of the manager, MENU: the view's menu with the new waypoint's row, the unit running on
  // EXIT once the last is heard taken (the manager clicks for it), until the manager has closed
  for (int i = 0; i < 4 && Menu(unit) != "0"; i++) {
    const size_t from = unit_run::ReadBuzzer(unit).size();
    ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return Menu(unit) == "0" || Clicks(unit_run::ReadBuzzer(unit), from) > 0; }))
        << unit.Log();
  }
  ASSERT_EQ(Menu(unit), "0") << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return MenuRows(unit).find("Waypoint") != std::string::npos; }))
      << MenuRows(unit) << unit.Log();
  ASSERT_TRUE(unit_run::Within(5, [&] { return unit.Status()["running"] == "yes"; }));

  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
}

TEST(NavGroupCreateUnit, AKoreanAndAChineseWaypointNameBeginsWithItsKindWord)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the two units side by side: each has a root of its own, and the failures name their language
  std::thread korean([] { WideLanguageWaypoint("23", "unit_create_waypoint_korean"); });
  WideLanguageWaypoint("24", "unit_create_waypoint_chinese");
  korean.join();
}

TEST(NavGroupCreateUnit, ATraditionalChineseWaypointNameBeginsWithItsKindWord)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  WideLanguageWaypoint("25", "unit_create_waypoint_chinese_traditional");
}

// The manager's list row `row` (0 the first shown) framed in gold: the highlight.
bool RowFramed(const unit_run::UnitScreen& s, int row)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int x = 0; x <= 8 && s.width == 800; x++)
    if (s.Same(x, 170 + 41 * row, gold)) return true;
  return false;
}

// The highlight moved row by row with `key` to list row `row`, each step seen on the screen.
bool ToRow(const UnitProcess& unit, int from, int row)
{
  unit_run::UnitScreen s;
  for (int r = from; r != row;) {
    r += row < from ? -1 : 1;
    if (!unit_run::PressOnce(unit, row < from ? "north" : "south",
                              [&] { return unit_run::TakeScreenshot(unit, "row.png", &s) && RowFramed(s, r); }))
      return false;
  }
  return true;
}

// ---- Refusals ----
// A card export of waypoints and routes in no group (each goes to the unit's root).
std::string UngroupedCard(const std::vector<nav_card::Bytes>& waypoints, const std::vector<nav_card::Bytes>& routes)
{
  nav_card::Bytes vwr;
  for (size_t i = 0; i < waypoints.size(); i++) nav_card::Slot(vwr, (unsigned)i, waypoints[i]);
  for (size_t i = 0; i < routes.size(); i++) nav_card::RouteRecord(vwr, (unsigned)i, routes[i]);
  return nav_card::WriteCard(test_support::MakeTempDir("ornax-create-card"), vwr);
}

// The card in `slot`, its offer answered Yes, until the unit holds `done` (an import's files
// are put in place together at its end) and the note that tells what was loaded has gone (it
// takes the next key). The card stays: its removal raises notes of its own.
std::string Import(const UnitProcess& unit, const std::string& card, int slot, const std::function<bool()>& done)
{
  if (unit.Hostctl("card insert " + std::to_string(slot) + " '" + card + "'") != 0) return "card insert";
  unit_run::UnitScreen s;
  if (!unit_run::TakeScreenshotUntil(unit, "offer.png", &s, 60, unit_run::ConfirmationShown))
    return "no \"Upload Nav Data from SD card?\", see " + unit.root + "/offer.png";
  if (!unit_run::PressOnce(unit, "east", done)) return "the import did not end";  // Yes
  return unit_run::NavNoteGone(unit.root) ? "" : "the import's note stays";
}

int Files(const std::string& dir)
{
  int n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// From "Options": "New" and its entry `entry` (0 "New Group", 1 "New Waypoint", 2 "New Route")
// chosen and refused with the error `error` over the title; a key takes the error away and the
// focus stays on "Options". No rejected click is heard: the menu sounds its accepted click as it
// closes before the entry runs, and the refusal's rejected click, signalled right after, finds
// that click playing and is dropped (a click never interrupts or queues behind another tone).
std::string Refused(const UnitProcess& unit, int entry, const std::string& error)
{
  for (const char* k : {"east", "east"})
    if (!Clicked(unit, k)) return std::string("no sign of key ") + k;
  for (int i = 0; i < entry; i++)
    if (!Clicked(unit, "south")) return "no sign of key south";
  const Area title = {0, 0, 799, 38};
  const auto sameTitle = [&](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) {
    for (int y = title.y0; y <= title.y1; y++)
      for (int x = title.x0; x <= title.x1; x++)
        if (!a.Same(x, y, b.at(x, y))) return false;
    return true;
  };
  unit_run::UnitScreen before, now;
  if (!unit_run::TakeScreenshot(unit, "title.png", &before)) return "no screenshot";
  // the buzzer silent before the key, so that its click is not dropped behind another
  size_t from = 0;
  if (!unit_run::Within(20, [&] {
        const auto j = unit_run::ReadBuzzer(unit);
        from = j.size();
        return j.empty() || j.back().hz == 0;
      }))
    return "the buzzer never falls silent";
  if (unit.Key("east") != 0) return "key east";
  if (!unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, "title.png", &now) && !sameTitle(before, now); }))
    return "no error over the title";
  if (unit.Log().find("Error: " + error) == std::string::npos) return "no error \"" + error + "\"";
  if (!TakenIn(unit, "north", title)) return "the error stays";
  // the next key's click: the buzzer was free again, so a rejected burst would lie before it
  std::vector<unit_run::BuzzerLine> journal;
  std::vector<size_t> starts;
  if (!unit_run::Within(20, [&] {
        journal = unit_run::ReadBuzzer(unit);
        starts.clear();
        for (size_t i = from; i < journal.size(); i++)
          if (ClickBegins(journal[i])) starts.push_back(i);
        return starts.size() >= 2;
      }))
    return "no click after the refusal's";
  journal.resize(starts[1]);
  return BadClicks(journal, from) ? "a rejected click heard" : "";
}

// Without a position neither a waypoint nor a route is begun ('SWID' stays absent); once the
// receiver gives one again "New Waypoint" names the waypoint WP001 beside a stored "HOME": only
// names in the default names' form (letters, then digits only) count towards the number.
TEST(NavGroupCreateUnit, WithoutAFixNothingIsBegunAndAWaypointNamedHomeCountsForNoNumber)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the root holding the group Abaco (which holds Echo), the waypoints Bravo, Delta and HOME and
  // the route Charlie over Bravo and Delta: listed by name
  nav_card::Bytes vwr;
  using nav_card::Body, nav_card::Header, nav_card::Slot, nav_card::Waypoint;
  Slot(vwr, 0, Header("Home", 0xFFFF, 0xC001));
  Slot(vwr, 1, Body(0x11, 0xCFFF, {0xC002, 4, 5, 6, 0x8800}));
  Slot(vwr, 2, Header("Abaco", 0xC000, 0xC003));
  Slot(vwr, 3, Body(0x11, 0xFFFF, {7}));
  Slot(vwr, 4, Waypoint(1000000, 200000, "Bravo", 3));
  Slot(vwr, 5, Waypoint(1000500, 200700, "Delta", 3));
  Slot(vwr, 6, Waypoint(1001000, 200300, "HOME", 1));
  Slot(vwr, 7, Waypoint(1001500, 200900, "Echo", 5));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  nav_card::RouteRecord(vwr, 0, nav_card::Route("Charlie", {4, 5}));
  const std::string card = nav_card::WriteCard(test_support::MakeTempDir("ornax-create-card"), vwr);
  receiver_test::ScriptedReceiver gps(receiver_test::Model::Ublox, 38400);
  bool open = false;
  UnitProcess unit({"quit_sec", "500", "nodisclaimer"}, true, "", true, [&](const std::string& root) {
    mkdir((root + "/dev").c_str(), 0755);
    open = gps.Open(root, "/dev/ttyO5");
    if (open) gps.Start();
  });
  ASSERT_TRUE(open);
  ASSERT_EQ(unit.ChooseStartOption({"east"}), "") << unit.Log();  // "Normal": the receiver's position
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Status("ILAT")["ILAT"] != "-"; })) << gps.Transcript();
  ASSERT_EQ(Import(unit, card, 0, [&] { return unit.Status("waypoints")["waypoints"] == "4"; }), "") << unit.Log();
  // outside simulation the card becomes the live map's save location, which a box confirms
  unit_run::UnitScreen box;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "box.png", &box, 60, unit_run::ConfirmationShown)) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "box.png", &box) && !unit_run::ConfirmationShown(box);
  })) << unit.Log();
  ASSERT_EQ(unit.Status("SWID")["SWID"], "-") << "HOME set no number";

  gps.Silence(true);
  const auto fixed = [&] {
    const std::string lat = unit.Status("ILAT")["ILAT"];
    return lat != "-" && lat.find(" stale") == std::string::npos;
  };
  ASSERT_TRUE(unit_run::Within(60, [&] { return !fixed(); })) << "the fix stays";
  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  ASSERT_TRUE(Clicked(unit, "exit")) << unit.Log();  // from the first row to "Options"
  EXPECT_EQ(Refused(unit, 1, "GPS Fix required for this operation"), "") << unit.Log();
  EXPECT_EQ(Refused(unit, 2, "GPS Fix required for this operation"), "") << unit.Log();
  EXPECT_EQ(unit.Status("SWID")["SWID"], "-");
  EXPECT_EQ(Files(unit.root + "/usr/korvel/routes"), 1) << "the card's route alone";
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], "4");

  // the fix back: "New Waypoint" on WP001, saved beside HOME
  gps.Silence(false);
  ASSERT_TRUE(unit_run::Within(60, fixed)) << gps.Transcript();
  for (const char* k : {"east", "east", "south"}) ASSERT_TRUE(Clicked(unit, k)) << k << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("SWID")["SWID"] == "1"; })) << unit.Log();
  for (int row = 0; row < 6; row++) ASSERT_TRUE(InDialog(unit, "south")) << row << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.Status("waypoints")["waypoints"] == "5"; }))
      << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return !StoredRecord(unit.root, "WP001").empty(); })) << unit.root;
  EXPECT_FALSE(StoredRecord(unit.root, "HOME").empty());

  // Abaco (up from WP001, the last row) > "Add/Remove": Bravo, Charlie and Delta added; Abaco
  // opened and Echo removed ("Delete Waypoint?", Yes); "Exit and Discard?", Yes: Abaco holds
  // Echo alone again and the root all it held
  using nav_store::GroupItems, nav_store::SlotNamed, nav_store::StoreSlots;
  auto slots = StoreSlots(unit.root);
  const unsigned bravo = (unsigned)SlotNamed(slots, "Bravo", 1), delta = (unsigned)SlotNamed(slots, "Delta", 1),
                 echo = (unsigned)SlotNamed(slots, "Echo", 1);
  const std::vector<unsigned> abaco = GroupItems(slots, "Abaco"), home = GroupItems(slots, "Home");
  ASSERT_EQ(abaco, std::vector<unsigned>{echo});
  const auto sorted = [](std::vector<unsigned> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  ASSERT_TRUE(ToRow(unit, 5, 0)) << "see " << unit.root << "/row.png";
  for (const char* k : {"east", "south", "east"}) ASSERT_TRUE(Clicked(unit, k)) << k << unit.Log();  // "Add/Remove"
  for (int item = 0; item < 3; item++) {
    ASSERT_TRUE(ToRow(unit, item, item + 1)) << "see " << unit.root << "/row.png";
    const size_t before = GroupItems(StoreSlots(unit.root), "Abaco").size();
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return GroupItems(StoreSlots(unit.root), "Abaco").size() > before; }))
        << item << unit.Log();
  }
  std::vector<unsigned> added = GroupItems(StoreSlots(unit.root), "Abaco");
  EXPECT_EQ(added.size(), 4u);
  EXPECT_TRUE(std::count(added.begin(), added.end(), bravo) && std::count(added.begin(), added.end(), delta));
  ASSERT_TRUE(ToRow(unit, 3, 0)) << "see " << unit.root << "/row.png";
  ASSERT_TRUE(Clicked(unit, "east")) << unit.Log();  // into Abaco: Bravo, Charlie, Delta, Echo
  ASSERT_TRUE(ToRow(unit, 0, 3)) << "see " << unit.root << "/row.png";
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    return unit_run::TakeScreenshot(unit, "ask.png", &screen) && unit_run::ConfirmationShown(screen);
  })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {  // Yes
    const auto items = GroupItems(StoreSlots(unit.root), "Abaco");
    return items.size() == 3 && !std::count(items.begin(), items.end(), echo);
  })) << "Echo not removed, see " << unit.root << "/ask.png";
  ASSERT_TRUE(Clicked(unit, "exit")) << unit.Log();  // to "Options"
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] {
    return unit_run::TakeScreenshot(unit, "ask.png", &screen) && unit_run::ConfirmationShown(screen);
  })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {  // Yes
    return GroupItems(StoreSlots(unit.root), "Abaco") == std::vector<unsigned>{echo};
  })) << "Abaco holds " << GroupItems(StoreSlots(unit.root), "Abaco").size() << " items";
  EXPECT_EQ(sorted(GroupItems(StoreSlots(unit.root), "Home")), sorted(home)) << "the root as it was";

  EXPECT_EQ(unit.Stop(), 2);
  gps.Stop();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(card);
}

// With every shared route slot taken (a card import of 50 routes fills what the table gives
// the shared half) "New Route" is refused with its memory error and stores nothing; a waypoint's
// name stepped to a blank is refused where its editor closes.
TEST(NavGroupCreateUnit, AFullRouteTableRefusesANewRouteAndABlankNameIsRefused)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::vector<nav_card::Bytes> routes;
  for (unsigned i = 0; i < 50; i++) {
    char name[21];
    snprintf(name, sizeof name, "ROUTE %02u", i);
    routes.push_back(nav_card::Route(name, {0}, 0x5F000100 + i));
  }
  // beside the routes' waypoint the first row, "A"
  const std::string routeCard =
      UngroupedCard({nav_card::Waypoint(1000000, 200000, "TURN", 1), nav_card::Waypoint(1000400, 200400, "A", 1)}, routes);

  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  const std::string routeDir = unit.root + "/usr/korvel/routes";
  ASSERT_EQ(Import(unit, routeCard, 0, [&] { return Files(routeDir) > 0; }), "") << unit.Log();
  const int routeFiles = Files(routeDir);
  EXPECT_GE(routeFiles, 40) << "the shared half of the route table";
  const std::string waypoints = unit.Status("waypoints")["waypoints"];

  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  // A name of blanks refused without a word: EXIT leaves a row's editor only when the row is
  // good, else the rejected click sounds and the editor stays. "A" > "Edit", its one letter
  // stepped down to a blank; the step undone, the editor closes, and Save leaves the record as
  // it was.
  const std::string a = StoredRecord(unit.root, "A");
  ASSERT_FALSE(a.empty());
  const auto errors = [&] {
    const std::string log = unit.Log();
    size_t n = 0;
    for (size_t at = log.find("Error: "); at != std::string::npos; at = log.find("Error: ", at + 1)) n++;
    return n;
  };
  const auto silentlyRefused = [&] {
    const size_t clicks = unit_run::ReadBuzzer(unit).size(), before = errors();
    if (unit.Key("exit") != 0) return std::string("key exit");
    if (!unit_run::Within(20, [&] { return BadClicks(unit_run::ReadBuzzer(unit), clicks) > 0; }))
      return std::string("no rejected click");
    return errors() == before ? std::string() : std::string("an error shown");
  };
  const auto keys = [&](std::initializer_list<const char*> list) {
    for (const char* k : list)
      if (!InDialog(unit, k)) return std::string("no sign of key ") + k;
    return std::string();
  };
  for (const char* k : {"east", "east"}) ASSERT_TRUE(Clicked(unit, k)) << k << unit.Log();  // its menu, "Edit"
  ASSERT_EQ(keys({"east", "south", "south", "south", "south"}), "") << unit.Log();
  EXPECT_EQ(silentlyRefused(), "") << "a blank name" << unit.Log();
  ASSERT_EQ(keys({"north", "north", "north", "north", "exit", "south", "south", "south", "south", "south", "south", "east"}), "")
      << unit.Log();
  EXPECT_EQ(StoredRecord(unit.root, "A"), a);
  ASSERT_TRUE(Clicked(unit, "exit")) << unit.Log();  // to "Options"
  EXPECT_EQ(Refused(unit, 2, "No more routes can be saved. Out of route memory."), "") << unit.Log();
  EXPECT_EQ(Files(routeDir), routeFiles);
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], waypoints);

  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(routeCard);
}

// Waypoints and groups share the slots of the unit's own waypoint table: with every slot taken
// (the table written to its flash store before the start; a card import stops short of it)
// "New Waypoint" and "New Group" are refused with their memory errors and no record changes; the
// waypoint's default name is not handed out, the group's is (its number is taken before the
// room is looked for).
TEST(NavGroupCreateUnit, AFullWaypointTableRefusesANewWaypointAndANewGroup)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the root's header in slot 0, its bodies in 1 to 231 (the last going on at the not-shared
  // anchor body in 2999), the 2,767 waypoints they link in 232 to 2998
  enum { BODIES = 231, FIRST = 1 + BODIES, ANCHOR = 2999 };
  bool written = false;
  // a unit that ran this software before (a first start after an upgrade builds the group tree
  // anew from the waypoints alone)
  const std::string before = "SFVR=" + std::to_string(VERSION_NUMBER) + " SAGS=0 SAGE=0";
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, before, true, [&](const std::string& root) {
    using namespace nav_store;
    written = WriteSlot(root, 0, HeaderRecord("Home", 0xFFFF, 0xC001)) && WriteSlot(root, ANCHOR, BodyRecord(0x91, 0xFFFF, {}));
    for (unsigned b = 0; written && b < BODIES; b++) {
      std::vector<unsigned> items;
      for (unsigned w = FIRST + 12 * b; w < FIRST + 12 * (b + 1) && w < ANCHOR; w++) items.push_back(w);
      written = WriteSlot(root, 1 + b, BodyRecord(0x11, b + 1 < BODIES ? 0xC000 | (2 + b) : 0xCFFF, items));
    }
    for (unsigned w = FIRST; written && w < ANCHOR; w++) {
      char name[13];
      snprintf(name, sizeof name, "P%04u", w);
      written = WriteSlot(root, w, WaypointRecord(1000000 + 40 * (int)(w % 50), 200000 + 40 * (int)(w / 50), name));
    }
  });
  ASSERT_TRUE(written);
  ASSERT_EQ(StartSimulation(unit), "") << unit.Log();
  ASSERT_EQ(unit.Status("waypoints")["waypoints"], std::to_string(ANCHOR - FIRST)) << unit.Log();
  const auto slots = nav_store::StoreSlots(unit.root);
  ASSERT_EQ(slots.size(), 3000u);
  const std::string swid = unit.Status("SWID")["SWID"];  // the stored names' (P0232 counts as 1)

  ASSERT_EQ(OpenManager(unit), "") << unit.Log();
  ASSERT_TRUE(Clicked(unit, "exit")) << unit.Log();  // from the first row to "Options"
  EXPECT_EQ(Refused(unit, 1, "No more waypoints can be saved. Out of waypoint memory."), "") << unit.Log();
  EXPECT_EQ(Refused(unit, 0, "No more groups can be saved. Out of group memory."), "") << unit.Log();
  const auto s = unit.Status("SWID SGID waypoints");
  EXPECT_EQ(s.at("SWID"), swid);
  EXPECT_EQ(s.at("SGID"), "2") << "GP001 handed out before the room is looked for";
  EXPECT_EQ(s.at("waypoints"), std::to_string(ANCHOR - FIRST));
  EXPECT_TRUE(nav_store::StoreSlots(unit.root) == slots) << "a record changed";

  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace nav_group_create_unit
