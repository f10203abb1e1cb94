// Sonar recording on the running unit in simulation, as a person makes one: with a card in,
// "Start Recording" in the review writes the pings to the card, "Stop Recording" completes the
// recording's header, and choosing the recording plays it back to its end: the history fills
// again with the recording, and the boat and the time of the recording are published whatever
// the unit's time zone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "l_bytes.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

const char* const kReviewView = "155";
const char* const kPlaybackState = "11";
const char* const kPausedAtTheEnd = "16";


// MENU, once the menu has opened, then its highlighted first item until `taken` holds.
bool ChooseFirstMenuItem(const unit_run::UnitProcess& unit, const std::function<bool()>& taken)
{
  const std::string before = unit.Status("CMNU")["CMNU"];
  if (unit.Hostctl("key menu tap") != 0) return false;
  if (!unit_run::Within(60, [&] { return unit.Status("CMNU")["CMNU"] != before; })) return false;
  // the menu's opening holds side keys off for half a second, which Key() waits out
  unit.SawMenuMove();
  return unit_run::PressOnce(unit, "east", taken);
}

long Size(const std::string& path)
{
  struct stat st = {};
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// The leftmost column of the 2-D history holding sonar colour, right of the readouts and below
// the colour bar (the depth lines and labels are grey); 320 when none.
int LeftmostSonarColumn(const unit_run::UnitScreen& s)
{
  for (int x = 170; x < 318 && x < s.width; x++)
    for (int y = 25; y < 440 && y < s.height; y++) {
      const unsigned char* p = s.at(x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      if (hi - lo > 60) return x;
    }
  return 320;
}

// The history fills again during playback: a screen with the pane cleared but for the
// recording's first columns at its right, then one with those columns grown leftward.
struct HistoryRefill {
  int first = -1, least = 320;
  void See(const unit_run::UnitProcess& unit)
  {
    unit_run::UnitScreen s;
    if (!unit_run::TakeScreenshot(unit, "playback.png", &s) || s.width != 800) return;
    const int left = LeftmostSonarColumn(s);
    if (first < 0 && left >= 200 && left < 320) first = left;
    if (first >= 0) least = std::min(least, left);
  }
  bool Done() const { return first >= 0 && least <= first - 15; }
};

// A field of a file the case read: a file shorter than the field fails the case (0), it is not read past.
unsigned Be32(const std::string& b, size_t at)
{
  if (at > b.size() || b.size() - at < 4) {
    ADD_FAILURE() << "a 4-byte field at " << at << " of a file of " << b.size() << " bytes";
    return 0;
  }
  return L_BYTES_u32GetBE((const U8*)b.data() + at);
}

}  // namespace

TEST(RecordingUnit, ARecordingMadeInTheReviewGoesToTheCardAndPlaysBack)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = test_support::MakeTempDir("ornax-recording-card");
  // a zone far from UTC, with a quarter-hour part: a time the recording keeps is never shifted
  const char* tz = getenv("TZ");
  const std::string oldTz = tz ? tz : "";
  setenv("TZ", "XYZ-13:45", 1);
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  if (tz) setenv("TZ", oldTz.c_str(), 1);
  else unsetenv("TZ");
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_TRUE(unit.StepToView(kReviewView)) << unit.Log();

  ASSERT_TRUE(ChooseFirstMenuItem(unit, [&] { return unit.StatusIs("CSRE", "1", "CSRE"); }))  // "Start Recording"
      << "recording" << unit.Log();
  const auto clock = [&] { return atol(unit.Status("IDTM")["IDTM"].c_str()); };
  const long began = clock();
  const std::string folder = card + "/RECORD/R00001";
  ASSERT_TRUE(unit_run::Within(60, [&] { return Size(folder + "/B001.SON") > 20000 || Size(folder + "/B000.SON") > 20000; }))
      << "pings reach the card" << unit.Log();
  // twenty seconds of the unit's clock recorded, so that the playback below refills the history
  // well before the recording's end
  ASSERT_TRUE(unit_run::Within(120, [&] { return clock() >= began + 20; })) << "IDTM " << clock() << " from " << began;
  // The menu stays open, its first item now "Stop Recording". The recording's start marks its
  // waypoint ("R00001"), whose note holds every key but POWER until it has gone (5 s).
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << "the waypoint's note stays";
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("CSRE", "0", "CSRE"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return Size(card + "/RECORD/R00001.DAT") == 64; })) << unit.Log();
  const std::string header = unit_run::ReadAll(card + "/RECORD/R00001.DAT");
  EXPECT_EQ((unsigned char)header[0], 0xC1);
  EXPECT_GT(Be32(header, 44), 10u) << "pings";
  EXPECT_NE(Be32(header, 60) & 0x1F, 0u) << "beams";
  EXPECT_EQ(header.substr(32, 10), "R00001.SON");
  // Each beam's index: one entry a ping, the first at offset 0 and the next just behind the first
  // record (72 bytes and its samples); the first ping of all is time 0.
  unsigned entries = 0;
  bool timeZero = false;
  for (int b = 0; b < 5; b++) {
    const std::string tail = "/B00" + std::to_string(b);
    const std::string index = unit_run::ReadAll(folder + tail + ".IDX"), data = unit_run::ReadAll(folder + tail + ".SON");
    if (index.empty()) continue;
    EXPECT_EQ(index.size() % 8, 0u) << b;
    entries += (unsigned)(index.size() / 8);
    timeZero |= Be32(index, 0) == 0;
    EXPECT_EQ(Be32(index, 4), 0u) << b;
    ASSERT_GE(data.size(), 72u) << b;
    EXPECT_EQ((unsigned char)data[66], 0xA0) << b;
    if (index.size() >= 16) {
      EXPECT_EQ(Be32(index, 12), 72 + Be32(data, 67)) << b;
    }
  }
  EXPECT_EQ(entries, Be32(header, 44)) << "the header counts every ping indexed";
  EXPECT_TRUE(timeZero);
  const long start = (long)Be32(header, 20), end = start + (long)Be32(header, 48) / 1000 + 1;

  // The finished recording is the review's newest entry: with the menu closed, east plays it.
  ASSERT_EQ(unit.Hostctl("key exit tap"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CMNU", "0")) << unit.Log();
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("state", kPlaybackState); })) << "playback" << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CPF2", "200000")) << "the recorded pings' frequency is published" << unit.Log();
  // The boat follows the recording (the simulator is stopped): its positions and speed as recorded.
  std::set<std::string> positions;
  HistoryRefill refill;
  EXPECT_TRUE(unit_run::Within(120, [&] {
    auto st = unit.Status("ILAT ISOG");
    if (st["ILAT"] != "-" && !st["ILAT"].empty()) positions.insert(st["ILAT"]);
    refill.See(unit);
    return positions.size() >= 3 && st["ISOG"] == "2.5";
  })) << positions.size() << " positions" << unit.Log();
  EXPECT_TRUE(unit_run::Within(120, [&] {
    refill.See(unit);
    return refill.Done();
  })) << "the history fills again with the recording (first at column " << refill.first << ", then " << refill.least
      << ")";
  const long shown = atol(unit.Status("IDTM")["IDTM"].c_str());
  EXPECT_GE(shown, start) << "the time of the recording";
  EXPECT_LE(shown, end);
  EXPECT_TRUE(unit.WaitForStatus("CPSP", kPausedAtTheEnd, 180)) << "played to its end" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

namespace {

// The bytes the recording's beams hold so far.
long DataBytes(const std::string& folder)
{
  long n = 0;
  for (int b = 0; b < 5; b++) n += std::max(0L, Size(folder + "/B00" + std::to_string(b) + ".SON"));
  return n;
}

unsigned IndexEntries(const std::string& folder)
{
  unsigned n = 0;
  for (int b = 0; b < 5; b++) n += (unsigned)std::max(0L, Size(folder + "/B00" + std::to_string(b) + ".IDX")) / 8;
  return n;
}

// The card's RECORD folder: each recording's folder beside its header and nothing else.
std::string OrphansIn(const std::string& record)
{
  std::set<std::string> names;
  if (DIR* d = opendir(record.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  std::string orphans;
  for (const std::string& n : names) {
    const bool bHeader = n.size() == 10 && n.substr(6) == ".DAT";
    const std::string pair = bHeader ? n.substr(0, 6) : n + ".DAT";
    if (!names.count(pair)) orphans += n + " ";
  }
  return orphans;
}

// Simulation from the start options, the card seen, the review page shown.
std::string ToTheReview(const unit_run::UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});  // "Simulator"
  if (!failed.empty()) return failed;
  if (!unit.WaitForStatus("state", "4")) return "no simulation";
  if (!unit.WaitForStatus("CSD0", "1")) return "the card is not seen";
  return unit.StepToView(kReviewView) ? "" : "the review page does not show";
}

}  // namespace

// A recording cut by a power loss (kill -9) soon after its start and half a minute in is kept:
// at the next start with the card in its header is there, its counts those of the pings the card
// holds and indexes, no folder is left without its header, and the review plays it to its end.
TEST(RecordingUnit, ARecordingCutByAPowerLossIsKeptAndPlaysBack)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir cardDir("ornax-recording-cut");  // removed also when the test fails
  const std::string card = cardDir.path(), record = card + "/RECORD";
  const std::vector<std::string> args = {"quit_sec", "400", "nodisclaimer"};
  unit_run::UnitProcess unit(args, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.StepToView(kReviewView)) << unit.Log();
  // the cuts: once the first pings are on the card, and once it holds half a minute of them
  const std::vector<long> cutAt = {4000, 1500000};
  for (size_t i = 0; i < cutAt.size(); i++) {
    const std::string name = "R0000" + std::to_string(i + 1), folder = record + "/" + name;
    ASSERT_TRUE(ChooseFirstMenuItem(unit, [&] { return unit.StatusIs("CSRE", "1", "CSRE"); })) << name << unit.Log();
    ASSERT_TRUE(unit_run::Within(120, [&] { return DataBytes(folder) >= cutAt[i]; })) << name << unit.Log();
    kill(unit.pid, SIGKILL);
    waitpid(unit.pid, nullptr, 0);
    unit.pid = unit_run::StartUnit(unit.root, unit.out, args);
    ASSERT_EQ(ToTheReview(unit), "") << name << unit.Log();
    const std::string header = unit_run::ReadAll(folder + ".DAT");
    ASSERT_EQ(header.size(), 64u) << name;
    EXPECT_EQ((unsigned char)header[0], 0xC1) << name;
    EXPECT_EQ(header.substr(32, 10), name + ".SON");
    EXPECT_EQ(header[3], 1) << name << ": the start's place and time kept";
    EXPECT_GT(Be32(header, 44), 0u) << name;
    EXPECT_EQ(Be32(header, 44), IndexEntries(folder)) << name << ": every ping the card holds indexed and counted";
    EXPECT_EQ(OrphansIn(record), "") << name;
  }
  // The review shows its first entry, a recording: east plays it to its end.
  ASSERT_TRUE(unit_run::PressOnce(unit, "east", [&] { return unit.StatusIs("state", kPlaybackState); })) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CPSP", kPausedAtTheEnd, 180)) << "played to its end" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}
