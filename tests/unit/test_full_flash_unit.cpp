// The running unit on a host root that fills: a small medium (6 MB, under 3 MB free once the unit
// is up) and a card export of more waypoints than fit. The import stores what fits whole and
// says not all was loaded, the settings are still saved at the stop, and the next start finds
// every waypoint the unit held (a full root once kept 68 of 2,746 and lost the settings). Marks
// on a full root are refused and not counted.
// Own test program: it mounts the small medium in a mount namespace of its own, made at its start.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc_unit.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

using unit_run::UnitProcess;

const bool s_ownMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// A card directory whose export holds n waypoints and no groups: kind-2 records of 36 bytes
// (the 8-byte header, then the slot big-endian: status, icon, depth, time, position, name).
std::string BigExportCard(int n)
{
  char tmpl[] = "/tmp/ornax-flash-card-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  mkdir((dir + "/KORVEL").c_str(), 0755);
  std::string vwr;
  for (int i = 0; i < n; i++) {
    const unsigned slot = (unsigned)i + 1, x = 1000000u + 50u * (unsigned)i, y = 200000u + 37u * (unsigned)i;
    std::string r = {2, 3, 0, 36, (char)(slot >> 8), (char)slot, 0, 0, 1, 3, 0, 0, 0x5F, 0, (char)(i >> 8), (char)i};
    for (unsigned v : {x, y})
      for (int shift = 24; shift >= 0; shift -= 8) r += (char)(v >> shift);
    char name[13];
    snprintf(name, sizeof name, "FULL%04d", i % 10000);
    r.append(name, 12);
    vwr += r;
  }
  FILE* f = fopen((dir + "/KORVEL/DATA.VWR").c_str(), "wb");
  fwrite(vwr.data(), 1, vwr.size(), f);
  fclose(f);
  return dir;
}

// The waypoint files of the unit's flash (status 1 or 3 in the ninth byte).
int StoredWaypoints(const std::string& root)
{
  int n = 0;
  const std::string dir = root + "/usr/korvel/wpts";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      const std::string f = unit_run::ReadAll(dir + "/" + e->d_name);
      const unsigned status = f.size() == 36 ? (unsigned char)f[8] & 0x3F : 0;
      n += status == 1 || status == 3;
    }
    closedir(d);
  }
  return n;
}

long long FreeKB(const std::string& dir)
{
  struct statvfs v;
  return statvfs(dir.c_str(), &v) == 0 ? (long long)v.f_bavail * (long long)v.f_frsize / 1024 : -1;
}

// Whatever way a case ends (a failed assertion returns at once), the small medium is unmounted
// before the unit's root is removed (declared after the unit, it goes first), and what the case
// made beside the root goes too.
struct MediumGone {
  std::string root;
  std::vector<std::string> beside;
  ~MediumGone()
  {
    while (umount2(root.c_str(), MNT_DETACH) == 0) {  // however often it is mounted there
    }
    for (const std::string& p : beside) test_support::RemoveTree(p);
  }
};

TEST(FullFlashUnit, AnImportThatFillsTheFlashStoresWhatFitsAndTheStopSavesTheSettings)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!s_ownMounts) GTEST_SKIP() << "no mount namespace of our own here";
  const std::string card = BigExportCard(900);
  // the seeded root moved onto the small medium before the unit starts
  auto smallMedium = [](const std::string& root) {
    const std::string keep = root + ".seed";
    const std::string cmd = "mv '" + root + "' '" + keep + "' && mkdir '" + root + "' && mount -t tmpfs -o size=6m none '" +
                            root + "' && cp -a '" + keep + "/.' '" + root + "/' && rm -rf '" + keep + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "no small medium at %s\n", root.c_str());
  };
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", false, smallMedium);
  const MediumGone gone{unit.root, {card, unit.root + ".log.2"}};
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 180)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << "the store did not start" << unit.Log();
  const long long freeAtStart = FreeKB(unit.root);
  ASSERT_GT(freeAtStart, 0);
  ASSERT_LT(freeAtStart, 900 * 4) << "the card's waypoints (a file each) fit";
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is not mounted" << unit.Log();
  // Yes to the offer once it shows, until the import is done: its waypoints all in flash at once
  unit_run::UnitScreen offer;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "offer.png", &offer, 60, unit_run::ConfirmationShown)) << unit.Log();
  unlink((unit.root + "/offer.png").c_str());  // the medium's room is the import's
  int held = 0;
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] {
    held = atoi(unit.Status("waypoints")["waypoints"].c_str());
    return held > 0 && StoredWaypoints(unit.root) == held;
  }, 120)) << unit.Log();
  EXPECT_LT(held, 900);
  EXPECT_NE(unit.Log().find("Not enough memory to load all nav data."), std::string::npos) << "the note says so";
  EXPECT_GE(FreeKB(unit.root), 512) << "room kept for the rest of the unit";
  ASSERT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("settings not saved"), std::string::npos) << unit.Log();

  const std::string second = unit.root + ".log.2";
  unit.pid = unit_run::StartUnit(unit.root, second, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 180)) << unit_run::ReadAll(second);
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit_run::ReadAll(second);
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], std::to_string(held)) << "every waypoint kept";
  EXPECT_EQ(StoredWaypoints(unit.root), held);
  ASSERT_EQ(unit.Stop(), 2) << unit_run::ReadAll(second);
  const std::string log = unit.Log() + unit_run::ReadAll(second);
  for (const char* report : {"runtime error", "AddressSanitizer"}) {
    const size_t at = log.find(report);
    EXPECT_EQ(at, std::string::npos) << log.substr(at < 2000 ? 0 : at - 2000, 6000);
  }
}

// MARK on a host root filled to its last byte (a medium of 64 MB, room for the simulator's
// files, then filled; the simulator running): no mark can be stored, and each says so ("Out of
// waypoint memory") instead of "Waypoint ... Created"; once there is room again the unit counts
// the waypoints its flash holds, and holds the same after a restart. Five marks once showed
// "Created" and were counted, and a restart found fewer.
TEST(FullFlashUnit, MarksOnAFullFlashAreRefusedAndTheCountsAgreeAfterARestart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") || !unit_run::Built("ornax-gen-sonarsim"))
    GTEST_SKIP() << "unit not built";
  if (!s_ownMounts) GTEST_SKIP() << "no mount namespace of our own here";
  auto smallMedium = [](const std::string& root) {
    const std::string keep = root + ".seed";
    const std::string cmd = "mv '" + root + "' '" + keep + "' && mkdir '" + root + "' && mount -t tmpfs -o size=64m none '" +
                            root + "' && cp -a '" + keep + "/.' '" + root + "/' && rm -rf '" + keep + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "no small medium at %s\n", root.c_str());
  };
  UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true, smallMedium);
  const MediumGone gone{unit.root, {unit.root + ".log.2"}};
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto s = unit.Status("ILAT ILON waypoints");
    return s["state"] == "4" && s["ILAT"] != "-" && s["waypoints"] != "";
  })) << unit.Log();
  const std::string before = unit.Status("waypoints")["waypoints"];
  // The filler takes every free page; it is topped up before each mark and while a mark is
  // awaited, since the unit's own writes on the root give pages back (the screen's picture,
  // rewritten once a second, may come out smaller than the last).
  const std::string filler = unit.root + "/filler";
  const auto fill = [&] {
    if (FILE* f = fopen(filler.c_str(), "ab")) {
      static char page[4096];
      while (fwrite(page, 1, sizeof page, f) == sizeof page && fflush(f) == 0) {
      }
      fclose(f);
    }
  };
  fill();
  ASSERT_EQ(FreeKB(unit.root), 0);
  const auto refusals = [&] {
    const std::string log = unit.Log();
    int n = 0;
    const std::string note = "Out of waypoint memory";
    for (size_t at = log.find(note); at != std::string::npos; at = log.find(note, at + 1)) n++;
    return n;
  };
  for (int i = 1; i <= 5; i++) {  // each refusal is dismissed before the next mark
    fill();
    // the simulator's MARK opens the "Mark" menu, whose "Waypoint" marks as MARK alone does
    ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unit)) << "mark " << i << ": " << unit.Status("menu")["menu"];
    ASSERT_TRUE(unit_run::Within(30, [&] {
      if (refusals() >= i) return true;
      fill();
      return false;
    })) << "mark " << i << unit.Log();
    // its note holds every key but POWER, and EXIT takes it away (or it goes by itself)
    unit_run::Within(30, [&] { return unit.Status("alarm")["alarm"] != "-1"; });
    ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << unit.Log();
  }
  EXPECT_EQ(unit.Log().find(" Created"), std::string::npos);
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], before) << "the status answers on the full root too";
  EXPECT_EQ(FreeKB(unit.root), 0);
  unlink(filler.c_str());
  EXPECT_EQ(std::to_string(StoredWaypoints(unit.root)), before);
  ASSERT_EQ(unit.Stop(), 2);

  const std::string second = unit.root + ".log.2";
  unit.pid = unit_run::StartUnit(unit.root, second, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 180)) << unit_run::ReadAll(second);
  ASSERT_TRUE(unit.WaitForStatus("CSDE", "*")) << unit_run::ReadAll(second);
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], before) << "the count after a restart";
  ASSERT_EQ(unit.Stop(), 2) << unit_run::ReadAll(second);
  const std::string log = unit.Log() + unit_run::ReadAll(second);
  for (const char* report : {"runtime error", "AddressSanitizer"}) {
    const size_t at = log.find(report);
    EXPECT_EQ(at, std::string::npos) << log.substr(at < 2000 ? 0 : at - 2000, 6000);
  }
}

// A PC's 1,500 waypoints by #E into the grouped store (the group "Home" linking ALPHA and BRAVO)
// on a flash too small for them: lrzsz's sx is refused the end of its transfer and reports a
// failure, the line then gets the refusal, the screen says nothing was stored, the store's files
// are those of before, and the next start holds ALPHA and BRAVO. (sx once ended with success
// while the store kept nothing, and the next start had lost both.)
TEST(FullFlashUnit, AnImportOntoAFullFlashIsRefusedOnTheLineAndTheStoreKept)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!s_ownMounts) GTEST_SKIP() << "no mount namespace of our own here";
  if (!pcc_unit::HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-full");
  std::filesystem::copy_file(source_path::Source("tests/fixtures/twr/navdata-1500-waypoints.bin"), work.path() + "/wp.bin");
  // the seeded data directory and the grouped store moved onto a medium of 2 MB: room for the
  // settings, not for 1,500 more files
  pcc_unit::PcUnit pc("SMDL=83", [](const std::string& root) {
    pcc_unit::GroupedStore(root);
    const std::string data = root + "/usr/korvel", keep = data + ".seed";
    const std::string cmd = "mv '" + data + "' '" + keep + "' && mkdir '" + data + "' && mount -t tmpfs -o size=2m none '" + data +
                            "' && cp -a '" + keep + "/.' '" + data + "/' && rm -rf '" + keep + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "no small medium at %s\n", data.c_str());
  });
  const MediumGone gone{pc.unit.root + "/usr/korvel", {pc.unit.root + ".log.2"}};
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  ASSERT_EQ(pc.unit.Status("waypoints")["waypoints"], "2") << pc.unit.Log();
  const std::string wpts = pc.unit.root + "/usr/korvel/wpts";
  auto files = [&] {
    std::map<std::string, std::string> f;
    for (const auto& e : std::filesystem::directory_iterator(wpts)) f[e.path().filename().string()] = unit_run::ReadAll(e.path().string());
    return f;
  };
  const auto before = files();  // the four, and the root's anchor body the start added
  ASSERT_GE(before.size(), 4u);
  ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6));
  // sx, then what the line says after it (read by the same program: socat holds the line)
  EXPECT_NE(pc.Transfer(work.path(), "sx -k wp.bin; s=$?; timeout 30 grep -a -m1 NAK >reply; (exit $s)"), 0)
      << "sx is not told of success";
  EXPECT_NE(unit_run::ReadAll(work.path() + "/reply").find("#NAK"), std::string::npos) << "the refusal";
  const std::string golden = source_path::Source("tests/golden/unit/pc_connect_nav_not_stored.png");
  EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "");
  EXPECT_TRUE(before == files()) << files().size() << " files";
  EXPECT_EQ(pc.unit.Status("waypoints")["waypoints"], "2");
  ASSERT_EQ(pc.unit.Stop(), 2) << pc.unit.Log();

  const std::string second = pc.unit.root + ".log.2";
  pc.unit.pid = unit_run::StartUnit(pc.unit.root, second, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(pc.unit.WaitForStatus("CSDE", "*", 180)) << unit_run::ReadAll(second);
  EXPECT_EQ(pc.unit.Status("waypoints")["waypoints"], "2") << unit_run::ReadAll(second);
  EXPECT_EQ((std::multiset<std::string>{"ALPHA", "BRAVO"}), pcc_unit::StoredWaypointNames(pc.unit.root));
  ASSERT_EQ(pc.unit.Stop(), 2) << unit_run::ReadAll(second);
}

}  // namespace
