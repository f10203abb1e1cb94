// The navigation store of the running unit, as a person meets it: the Mark key (in simulation
// the "Waypoint" of the Mark menu it opens) names new waypoints on from the stored counter
// 'SWID', and a card holding an export of another unit is offered for loading when it goes in
// ("Upload Nav Data from SD card?"), loaded on Yes (the right-hand choice, the east key) and kept
// in flash across a restart. The waypoints are read back from the unit's flash files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"
#include "temp_dir.h"

namespace {

using unit_run::UnitProcess;
using Bytes = std::vector<unsigned char>;

// The names of the waypoint records in the unit's flash ("wpts": an 8-byte header, then the
// 28-byte record with the name in its last 12 bytes; group records have other statuses).
std::set<std::string> StoredNames(const std::string& root)
{
  std::set<std::string> names;
  const std::string dir = root + "/usr/korvel/wpts";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string f = unit_run::ReadAll(dir + "/" + e->d_name);
    const unsigned status = f.size() == 36 ? (unsigned char)f[8] & 0x3F : 0;
    if (status >= 1 && status <= 3) names.insert(std::string(f.c_str() + 24, strnlen(f.c_str() + 24, 12)));
  }
  closedir(d);
  return names;
}

// ---- the Mark key ----

// A note: a bar of one saturated colour across the top of the screen, its text in the middle.
bool NoteShown(const unit_run::UnitScreen& s)
{
  const unsigned char* bar = s.at(4, 12);
  if (bar[0] < 200 || bar[1] < 120 || bar[1] > 220 || bar[2] > 100) return false;
  int same = 0, all = 0;
  for (int y = 4; y < 28; y += 4)
    for (int x : {4, 40, 80, 120, 160, 200, 600, 640, 680, 720, 760}) same += s.Same(x, y, bar), ++all;  // beside the text
  return same * 100 > all * 90;
}

TEST(TwrUnit, MarkTapsNameTheirWaypointsOnFromTheStoredCounter)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SWID=41", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  std::string at;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto s = unit.Status("ILAT ILON");
    at = s["ILAT"] + " " + s["ILON"];
    return s["state"] == "4" && s["ILAT"] != "-" && s["ILON"] != "-";
  })) << unit.Log();
  unit_run::UnitScreen screen;
  for (const char* name : {"WP042", "WP043", "WP044"}) {
    // the note of the last mark takes the next key: each mark waits until it has gone and the
    // keyboard task has taken the alarm task's release of the keys
    ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "mark.png", &screen, 60, [](const unit_run::UnitScreen& t) {
      return !NoteShown(t);
    })) << "a note stays on screen, see " << unit.root << "/mark.png";
    ASSERT_TRUE(unit_run::Within(60, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << "a note holds the keys";
    // each mark waits until the boat has moved on from the last, as a mark where one already
    // lies is refused
    std::string now;
    ASSERT_TRUE(unit_run::Within(30, [&] {
      auto s = unit.Status("ILAT ILON");
      now = s["ILAT"] + " " + s["ILON"];
      return now != at;
    })) << "the simulated boat does not move";
    at = now;
    // MARK opens the simulated trolling motor's Mark menu, whose "Waypoint" marks
    ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unit)) << name << ": " << unit.Status("menu")["menu"];
    const bool stored = unit_run::Within(30, [&] { return StoredNames(unit.root).count(name) == 1; });
    ASSERT_TRUE(stored) << name << " not in flash" << unit.Log();
    // the note is put in the log before it is shown
    EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "mark.png", &screen, 30, NoteShown))
        << "no note for " << name << ", see " << unit.root << "/mark.png";
  }
  EXPECT_EQ(StoredNames(unit.root), (std::set<std::string>{"WP042", "WP043", "WP044"}));
  const std::string log = unit.Log();
  for (const char* note : {"Waypoint WP042 Created", "Waypoint WP043 Created", "Waypoint WP044 Created"})
    EXPECT_NE(log.find(note), std::string::npos) << note;
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

// ---- a card export loaded ----

void Put16(Bytes& b, unsigned v)
{
  b.push_back((unsigned char)(v >> 8));
  b.push_back((unsigned char)v);
}
void Put32(Bytes& b, unsigned v)
{
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}
// One slot record of "DATA.VWR": the 8-byte header (type 2, version 3, 36 bytes, the index),
// then the 28-byte record, multi-byte fields big-endian.
void Slot(Bytes& b, unsigned index, const Bytes& record)
{
  Bytes h = {2, 3};
  Put16(h, 36);
  Put16(h, index);
  Put16(h, 0);
  b.insert(b.end(), h.begin(), h.end());
  Bytes r = record;
  r.resize(28, 0);
  b.insert(b.end(), r.begin(), r.end());
}
Bytes Body(unsigned first, unsigned next, std::vector<unsigned> items)
{
  Bytes r = {(unsigned char)first, 0};
  Put16(r, next);
  items.resize(12, 0xFFFF);
  for (unsigned i : items) Put16(r, i);
  return r;
}
Bytes Waypoint(int x, int y, const char* name)
{
  Bytes r = {1, 3};
  Put16(r, 1234);
  Put32(r, 0x5F000000);  // a time: a waypoint of time 0 is swept at the next start
  Put32(r, (unsigned)x);
  Put32(r, (unsigned)y);
  r.insert(r.end(), name, name + strlen(name));
  return r;
}

// A card directory holding the export of a unit with the root "Home" and two waypoints in it.
std::string ExportCard()
{
  const std::string dir = test_support::MakeTempDir("ornax-twr-card");
  mkdir((dir + "/KORVEL").c_str(), 0755);
  Bytes vwr;
  Bytes root = {0x10, 0x01, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xC0, 0x01, 0, 0, 'H', 'o', 'm', 'e'};
  Slot(vwr, 0, root);
  Slot(vwr, 1, Body(0x11, 0xCFFF, {2, 3}));
  Slot(vwr, 2, Waypoint(1000000, -2, "CARD1"));
  Slot(vwr, 3, Waypoint(1000500, 700, "CARD2"));
  Slot(vwr, 2999, Body(0x91, 0xFFFF, {}));
  FILE* f = fopen((dir + "/KORVEL/DATA.VWR").c_str(), "wb");
  fwrite(vwr.data(), 1, vwr.size(), f);
  fclose(f);
  fclose(fopen((dir + "/KORVEL/DATA.VIT").c_str(), "wb"));
  return dir;
}

using unit_run::ConfirmationShown;

// The unit started on a seeded root in normal run with a card in slot 0 once it is up.
struct CardRun {
  UnitProcess unit;
  std::string card = ExportCard();
  explicit CardRun(const std::string& seed) : unit({"quit_sec", "240", "nodisclaimer"}, true, seed) {}
  ~CardRun() { std::string cmd = "rm -rf '" + card + "'"; (void)system(cmd.c_str()); }
  // Up in normal run with the store started ('CSDE' is written after it), then the card in.
  std::string Insert()
  {
    if (!unit.WaitForStatus("state", "3", 120)) return "not in normal run";
    if (!unit.WaitForStatus("CSDE", "*")) return "the store did not start";
    if (unit.Hostctl("card insert 0 '" + card + "'") != 0) return "card insert";
    if (!unit.WaitForStatus("CSD0", "1")) return "the card is not mounted";
    return "";
  }
};

TEST(TwrUnit, ACardExportIsOfferedLoadedOnYesAndKeptInFlash)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  CardRun run("");
  UnitProcess& unit = run.unit;
  ASSERT_EQ(run.Insert(), "") << unit.Log();
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &screen, 60, ConfirmationShown))
      << "no confirmation box, see " << unit.root << "/offer.png" << unit.Log();
  EXPECT_TRUE(StoredNames(unit.root).empty()) << "nothing loaded before the answer";
  ASSERT_EQ(unit.Hostctl("key east tap"), 0);
  ASSERT_TRUE(unit_run::Within(60, [&] { return StoredNames(unit.root) == std::set<std::string>{"CARD1", "CARD2"}; }))
      << unit.Log();
  ASSERT_TRUE(unit.WaitForText("Loaded 0 tracks, 2 waypoints and 0 routes.", 30)) << unit.Log();
  ASSERT_EQ(unit.Stop(), 2) << unit.Log();

  // started again: the start-up's collection keeps them (they hang below the root)
  const unit_run::OwnedPid pid(unit_run::StartUnit(unit.root, unit.root + ".log.2", {"quit_sec", "120", "nodisclaimer"}));
  unit.pid = pid;
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << unit_run::ReadAll(unit.root + ".log.2");
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit_run::ReadAll(unit.root + ".log.2");
  EXPECT_EQ(StoredNames(unit.root), (std::set<std::string>{"CARD1", "CARD2"}));
  const std::string log = unit.Log() + unit_run::ReadAll(unit.root + ".log.2");
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
