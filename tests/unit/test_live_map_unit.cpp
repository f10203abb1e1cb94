// Live depth mapping on the whole unit. In simulation: "Record" turned on by keys in the chart
// pane's Depthora menu starts the live-mapping task's recording, the simulation track feeds it
// soundings once a second, and nothing is written to the unit's files (no log, no index). In a
// normal run: fixes moving north on port 2 and the sonar scene's depth grow the active log by
// one record a fix; "Record" off leaves one dated log of them, and a unit killed while recording
// dates its active log with every record when it starts again. A card with less than 10000 KB
// free is refused as the save location; one with 10000 KB takes the internal logs unchanged.
// Past 28800 s of internal soundings the "Warning" box stops recording and "Yes" empties the
// store; a locked card and the removal of the chosen card are shown for about 5 s.
#include <gtest/gtest.h>

#include <math.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"
#include "uart_fixture.h"
#include "unit_gps.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

namespace fs = std::filesystem;

std::string Menu(const unit_run::UnitProcess& unit) { return unit.Status("CMNU")["CMNU"]; }

// The live-mapping files anywhere under the host root.
int LiveMapFiles(const std::string& root)
{
  int n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string ext = it->path().extension().string();
    if (ext == ".dqu" || ext == ".dqi") n++;
  }
  return n;
}

// Opens the chart pane's Depthora menu (the menu's third row) from the chart view; its first row
// is "Record", which east turns on and west off.
void OpenDepthora(const unit_run::UnitProcess& unit)
{
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return Menu(unit) == "2"; })) << unit.Log();
  ASSERT_TRUE(unit_run::StepToRow(unit, "south", "Depthora")) << unit.Status("menu")["menu"];
  const std::string tab = Menu(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return Menu(unit) != tab; })) << "Depthora" << unit.Log();
  usleep(1000000);
}

TEST(LiveMapUnit, RecordInSimulationTakesTheTracksSoundingsAndWritesNoFile)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  EXPECT_TRUE(unit.StatusIs("CDPL", "0", "CDPL")) << "recording is off after a start";
  OpenDepthora(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << "Record" << unit.Log();
  // The simulation tick writes the track's depth and position once a second while recording.
  std::string depth;
  ASSERT_TRUE(unit_run::Within(60, [&] { return !(depth = unit.Status("SBAO")["SBAO"]).empty() && depth != "0"; }))
      << unit.Log();
  const std::string lat = unit.Status("ILTD")["ILTD"];
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("ILTD")["ILTD"] != lat; })) << "the boat moves" << unit.Log();
  EXPECT_TRUE(unit.StatusIs("CDPL", "1", "CDPL"));
  EXPECT_EQ(LiveMapFiles(unit.root), 0) << "simulation writes no live-map file";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// A GPS on port 2 sending a fix once a second, moving north at 1 m/s.
struct NorthboundFixes : unit_gps::GpsFixes {
  static constexpr double kLat0 = 45.0, kLon0 = -90.0;
  explicit NorthboundFixes(const uart_test::Pty& port) : GpsFixes(port, kLat0, kLon0, 1.0) {}
};

std::string Bytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
double D(const std::string& b, size_t at)
{
  double d;
  memcpy(&d, b.data() + at, 8);
  return d;
}
float F(const std::string& b, size_t at)
{
  float f;
  memcpy(&f, b.data() + at, 4);
  return f;
}

TEST(LiveMapUnit, RecordOnFixesGrowsTheActiveLogAndRecordOffDatesIt)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
  });
  ASSERT_GE(port2.master, 0);
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  NorthboundFixes fixes(port2);
  ASSERT_TRUE(unit_run::Within(120, [&] { return !unit.Status("ILTD")["ILTD"].empty() && unit.Status("ILTD")["ILTD"] != "-"; }))
      << "no fix" << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  OpenDepthora(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << "Record" << unit.Log();
  const std::string active = unit.root + "/usr/korvel/dqdata/actvelog.dqu";
  std::string log;
  ASSERT_TRUE(unit_run::Within(60, [&] { return (log = Bytes(active)).size() >= 64 + 4 * 32; })) << unit.Log();
  EXPECT_EQ((log.size() - 64) % 32, 0u) << "whole records only";
  const float depth = std::stof(unit.Status("IDEP")["IDEP"]);
  for (size_t at = 64; at + 32 <= log.size(); at += 32) {
    EXPECT_NEAR(D(log, at + 8), NorthboundFixes::kLon0, 1e-5);
    EXPECT_NEAR(F(log, at + 16), depth, 0.5) << "the scene's depth";
    if (at > 64) {
      EXPECT_GT(D(log, at), D(log, at - 32)) << "northbound, one record a fix";
    }
  }
  // "Record" off: the active log becomes one dated log of its records
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("CDPL", "0", "CDPL"); })) << unit.Log();
  std::vector<std::string> dated;
  ASSERT_TRUE(unit_run::Within(30, [&] {
    dated.clear();
    for (const auto& e : std::filesystem::directory_iterator(unit.root + "/usr/korvel/dqdata"))
      if (e.path().extension() == ".dqu" && e.path().filename() != "actvelog.dqu") dated.push_back(e.path());
    return dated.size() == 1 && !std::filesystem::exists(active);
  })) << unit.Log();
  const std::string kept = Bytes(dated[0]);
  EXPECT_GE(kept.size(), log.size()) << "every record written before";
  EXPECT_EQ((kept.size() - 64) % 32, 0u);
  // Recording again, the unit killed: started again, it dates the active log with every record
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return (log = Bytes(active)).size() >= 64 + 3 * 32; })) << unit.Log();
  kill(unit.pid, SIGKILL);
  unit.Wait(30);
  const std::string killed = Bytes(active);
  ASSERT_GE(killed.size(), log.size());
  unit.pid = unit_run::StartUnit(unit.root, unit.out + ".2", {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitRunning()) << unit_run::ReadAll(unit.out + ".2");
  size_t records = 0;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    dated.clear();
    for (const auto& e : std::filesystem::directory_iterator(unit.root + "/usr/korvel/dqdata"))
      if (e.path().extension() == ".dqu" && e.path().filename() != "actvelog.dqu") dated.push_back(e.path());
    return dated.size() == 2;
  })) << unit_run::ReadAll(unit.out + ".2");
  for (const std::string& d : dated) records += (Bytes(d).size() - 64) / 32;
  EXPECT_EQ(records, (kept.size() - 64) / 32 + (killed.size() - 64) / 32) << "no record lost";
  EXPECT_EQ(unit.Stop(), 2) << unit_run::ReadAll(unit.out + ".2");
  test_support::RemoveTree(unit.out + ".2");
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// The dated logs of a directory, with their bytes.
std::map<std::string, std::string> DatedLogs(const std::string& dir)
{
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".dqu" && e.path().filename() != "actvelog.dqu") out[e.path().filename()] = Bytes(e.path());
  return out;
}

TEST(LiveMapUnit, ACardNeedsTenThousandKilobytesFreeToTakeTheInternalLogs)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
  });
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  NorthboundFixes fixes(port2);
  ASSERT_TRUE(unit_run::Within(120, [&] { return !unit.Status("ILTD")["ILTD"].empty() && unit.Status("ILTD")["ILTD"] != "-"; }))
      << "no fix" << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  // a few records on internal storage, closed into a dated log
  const std::string internal = unit.root + "/usr/korvel/dqdata";
  OpenDepthora(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return Bytes(internal + "/actvelog.dqu").size() >= 64 + 3 * 32; })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("CDPL", "0", "CDPL"); })) << unit.Log();
  std::map<std::string, std::string> logs;
  ASSERT_TRUE(unit_run::Within(30, [&] { return (logs = DatedLogs(internal)).size() == 1; })) << unit.Log();
  // 9999 KB free: the slot is refused, nothing moves
  const std::string full = test_support::MakeTempDir("ornax-card-full");
  std::ofstream(full + "/.capacity") << "100000 9999\n";
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + full + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SACS", "0", 30)) << "the card is offered" << unit.Log();
  sleep(3);
  EXPECT_TRUE(DatedLogs(full + "/dqdata").empty());
  EXPECT_EQ(DatedLogs(internal), logs);
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("SACS", "2", 30)) << unit.Log();
  // 10000 KB: the internal logs appear on the card byte for byte
  const std::string roomy = test_support::MakeTempDir("ornax-card-roomy");
  std::ofstream(roomy + "/.capacity") << "100000 10000\n";
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + roomy + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return DatedLogs(roomy + "/dqdata") == logs; })) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(full);
  test_support::RemoveTree(roomy);
}

// The unit started in a normal run with the fixes on port 2, on the chart view.
void ChartWithAFix(unit_run::UnitProcess& unit)
{
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return !unit.Status("ILTD")["ILTD"].empty() && unit.Status("ILTD")["ILTD"] != "-"; }))
      << "no fix" << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
}

size_t Records(const std::string& log) { return log.size() < 64 ? 0 : (log.size() - 64) / 32; }

// The dated log grown to n records, copies of its last one, with the count in its header (the
// header's check value covers its start time and box only).
void GrowLog(const std::string& path, size_t n)
{
  std::string b = Bytes(path);
  ASSERT_GE(Records(b), 1u);
  const std::string last = b.substr(b.size() - 32);
  while (Records(b) < n) b += last;
  const int32_t count = (int32_t)n;
  memcpy(&b[52], &count, 4);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << b;
}

std::string Golden(const std::string& name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/dpl/" + name; }

// The screen outside box b: a box or dialog is compared with its reviewed picture inside its frame only.
std::vector<unit_run::ScreenBox> Outside(unit_run::ScreenBox b)
{
  return {{0, 0, 799, b.y0 - 1}, {0, b.y1 + 1, 799, 479}, {0, b.y0, b.x0 - 1, b.y1}, {b.x1 + 1, b.y0, 799, b.y1}};
}
const std::vector<unit_run::ScreenBox> kLimitBox = Outside({190, 40, 610, 440});

// With more than 28800 s of soundings stored internally (a second a record) recording stops with
// the "Warning" box; "No" leaves it off and the logs kept, "Yes" empties the internal store and
// recording starts again.
TEST(LiveMapUnit, PastTheInternalLimitTheWarningBoxStopsRecordingAndYesEmptiesTheStore)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  uart_test::Pty port2;
  const std::vector<std::string> args = {"quit_sec", "400", "nodisclaimer"};
  unit_run::UnitProcess unit(args, true, "", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
  });
  const std::string internal = unit.root + "/usr/korvel/dqdata", active = internal + "/actvelog.dqu";
  std::map<std::string, std::string> logs;
  {
    NorthboundFixes fixes(port2);
    ChartWithAFix(unit);
    OpenDepthora(unit);
    ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << unit.Log();
    ASSERT_TRUE(unit_run::Within(60, [&] { return Records(Bytes(active)) >= 3; })) << unit.Log();
    ASSERT_TRUE(unit_run::PressOnce(unit, "west", [&] { return unit.StatusIs("CDPL", "0", "CDPL"); })) << unit.Log();
    ASSERT_TRUE(unit_run::Within(30, [&] { return (logs = DatedLogs(internal)).size() == 1; })) << unit.Log();
    EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  }
  // 28790 s stored: recording starts and stops at the first sample past 28800 s, after 10 more
  GrowLog(internal + "/" + logs.begin()->first, 28790);
  const std::string firstLog = unit.out;
  unit.out += ".2";
  unit.pid = unit_run::StartUnit(unit.root, unit.out, args);
  NorthboundFixes fixes(port2);
  ChartWithAFix(unit);
  OpenDepthora(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.StatusIs("CDPL", "0", "CDPL"); })) << unit.Log();
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_internal_limit.png"), "limit.png", kLimitBox), "");
  ASSERT_TRUE(unit_run::Within(30, [&] { return (logs = DatedLogs(internal)).size() == 2; })) << unit.Log();
  std::vector<size_t> counts;
  for (const auto& [name, bytes] : logs) counts.push_back(Records(bytes));
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<size_t>{10, 28790})) << "recorded up to 28800 s";
  // "No": recording stays off, the logs stay
  ASSERT_EQ(unit.Key("west"), 0);
  unit_run::UnitScreen s;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "no.png", &s, 30, [](const unit_run::UnitScreen& t) { return !unit_run::ConfirmationShown(t); }));
  EXPECT_TRUE(unit.StatusIs("CDPL", "0", "CDPL"));
  EXPECT_EQ(DatedLogs(internal), logs);
  // "Record" again: the box at once; "Yes" empties the store and records afresh
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_internal_limit.png"), "limit2.png", kLimitBox), "");
  EXPECT_TRUE(unit.StatusIs("CDPL", "0", "CDPL"));
  ASSERT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << unit.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return DatedLogs(internal).empty() && Records(Bytes(active)) >= 2; })) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(firstLog);
}

// The seconds a timed dialog stays: from the first screenshot that shows it (the reviewed
// picture, compared inside the dialog box only) to the first that no longer does; -1 when it
// never showed or never went.
double DialogSeconds(const unit_run::UnitProcess& unit, const std::string& golden, const std::string& name,
                     const std::vector<unit_run::ScreenBox>& mask)
{
  const std::string shown = unit_run::MatchGolden(unit, golden, name, mask, 30);
  if (!shown.empty()) {
    ADD_FAILURE() << shown;
    return -1;
  }
  const auto from = std::chrono::steady_clock::now();
  unit_run::UnitScreen want, shot;
  if (!unit_run::ReadPng(golden, &want)) return -1;
  if (!unit_run::Within(30, [&] { return unit_run::TakeScreenshot(unit, name, &shot) && !unit_run::SameOutside(shot, want, mask); }))
    return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A locked card is refused as the save location with "Depthora Coastrims card is locked." for
// about 5 s; removing the chosen card shows "Selected Depthora Coastrims Card removed.  Save
// location is now set to Internal." for about 5 s and the location becomes internal.
TEST(LiveMapUnit, ALockedCardAndARemovedCardAreShownForFiveSeconds)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
  });
  NorthboundFixes fixes(port2);
  ChartWithAFix(unit);
  const std::string locked = test_support::MakeTempDir("ornax-card-locked");
  std::ofstream(locked + "/.capacity") << "100000 50000\n";
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + locked + "' --protect"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  // "about 5 s": screenshots on a loaded machine come a second or two apart
  const double lockedFor = DialogSeconds(unit, Golden("unit_card_locked.png"), "locked.png", Outside({133, 176, 667, 303}));
  EXPECT_TRUE(lockedFor >= 3.0 && lockedFor <= 10.0) << "the locked card shown for " << lockedFor << " s";
  EXPECT_TRUE(unit.StatusIs("SACS", "2", "SACS")) << "not taken";
  EXPECT_FALSE(std::filesystem::exists(locked + "/dqdata"));
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  // a writeable card is chosen, its box answered
  const std::string card = test_support::MakeTempDir("ornax-card-chosen");
  std::ofstream(card + "/.capacity") << "100000 50000\n";
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("SACS", "0", 30)) << unit.Log();
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "chosen.png", &s, 30, unit_run::ConfirmationShown)) << unit.Log();
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "answered.png", &s, 30, [](const unit_run::UnitScreen& t) { return !unit_run::ConfirmationShown(t); }));
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  const double removedFor = DialogSeconds(unit, Golden("unit_card_removed.png"), "removed.png", Outside({190, 140, 610, 341}));
  EXPECT_TRUE(removedFor >= 3.0 && removedFor <= 10.0) << "the removed card shown for " << removedFor << " s";
  EXPECT_TRUE(unit.StatusIs("SACS", "2", "SACS"));
  // The card chosen and removed again, the locked card put in while that shows: the second
  // warning replaces the first and stays 5 s from when it came, not from the first.
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + card + "'"), 0);
  ASSERT_TRUE(unit.WaitForStatus("SACS", "0", 30)) << unit.Log();
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "chosen.png", &s, 30, unit_run::ConfirmationShown)) << unit.Log();
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "answered.png", &s, 30, [](const unit_run::UnitScreen& t) { return !unit_run::ConfirmationShown(t); }));
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  EXPECT_EQ(unit_run::MatchGolden(unit, Golden("unit_card_removed.png"), "removed2.png", Outside({190, 140, 610, 341}), 30), "");
  ASSERT_EQ(unit.Hostctl("card insert 0 '" + locked + "' --protect"), 0);
  const double secondFor = DialogSeconds(unit, Golden("unit_card_locked.png"), "locked2.png", Outside({133, 176, 667, 303}));
  EXPECT_TRUE(secondFor >= 3.0 && secondFor <= 10.0) << "the second warning shown for " << secondFor << " s";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
  test_support::RemoveTree(locked);
  test_support::RemoveTree(card);
}

// A start with the chosen card in, which the card task finds only after the save-location menu is
// made (the GPS found): a card not yet found is no removed card. The save location stays the card
// all along and no "Card removed" warning shows.
TEST(LiveMapUnit, AStartWithTheChosenCardInKeepsItWithoutARemovedWarning)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SACS=0", false, [&](const std::string& root) {
    std::filesystem::create_directories(root + "/dev");
    port2.Open(root, "/dev/ttyO3");
    // a card without a partition table, as the card stand-in lays one out (its files in
    // ROOT/dev/mmcblk0 itself): found after three failed mounts of a partition, 3 s
    const std::string entry = root + "/sys/class/mmc_host/mmc0/mmc0:0001";
    std::filesystem::create_directories(entry + "/block/mmcblk0");
    std::ofstream(entry + "/cid") << "035344534430344780a1b2c3d4012345\n";
    std::ofstream(entry + "/type") << "SD\n";
    std::filesystem::create_directories(root + "/dev/mmcblk0");
    std::ofstream(root + "/dev/mmcblk0/.capacity") << "100000 50000\n";
  });
  NorthboundFixes fixes(port2);
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return !unit.Status("ILTD")["ILTD"].empty() && unit.Status("ILTD")["ILTD"] != "-"; }))
      << "no fix" << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  std::string moved, warned;
  const auto watch = [&] {
    auto st = unit.Status("SACS CSD0 boxes");
    if (st["SACS"] != "0" && moved.empty()) moved = st["SACS"];
    if (st["boxes"].find("Card removed") != std::string::npos) warned = st["boxes"];
    return st["CSD0"] == "1";
  };
  ASSERT_TRUE(unit_run::Within(120, watch)) << "the card is found" << unit.Log();
  EXPECT_EQ(moved, "") << "the save location left the card";
  EXPECT_EQ(warned, "") << "no card was removed";
  EXPECT_TRUE(unit.StatusIs("SACS", "0", "SACS"));
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

// GOTO over the live map being recorded: the contour follow needs 'IPNE', which only a
// trolling-motor autopilot on the unit network sets (no tool can: it is not a stored setting);
// without one the go-to menu offers no "Follow the Contour" and the map is never searched.
TEST(LiveMapUnit, GoToOverTheLiveMapOffersNoContourWithoutAnAutopilot)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.StepToView("43")) << unit.Log();
  OpenDepthora(unit);
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CDPL", "1", "CDPL"); })) << "Record" << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { const std::string d = unit.Status("SBAO")["SBAO"]; return !d.empty() && d != "0"; }))
      << unit.Log();
  ASSERT_TRUE(unit_run::ExitMenus(unit)) << unit.Log();
  EXPECT_TRUE(unit.StatusIs("IPNE", "0", "IPNE")) << "no autopilot";
  // the cursor on, beside the boat's track, and GOTO
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("ICAC", "1", "ICAC"); })) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "goto", [&] {
    const std::string m = unit.Status("menu")["menu"];
    return m.find("Nav Data") != std::string::npos;
  })) << unit.Log();
  const std::string rows = unit.Status("menu")["menu"];
  EXPECT_EQ(rows.find("Follow"), std::string::npos) << rows;
  EXPECT_EQ(unit.Log().find("FTC cursor"), std::string::npos) << "no contour search";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
