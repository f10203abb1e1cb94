// Sonar recording on the running unit in simulation, as a person makes one: with a card in,
// "Start Recording" in the review writes the pings to the card, "Stop Recording" completes the
// recording's header, and choosing the recording plays it back to its end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

#include "unit_run.h"
#include "temp_dir.h"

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
  return unit_run::PressUntil(unit, "east", taken);
}

long Size(const std::string& path)
{
  struct stat st = {};
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

unsigned Be32(const std::string& b, size_t at)
{
  const unsigned char* p = (const unsigned char*)b.data() + at;
  return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

}  // namespace

TEST(RecordingUnit, ARecordingMadeInTheReviewGoesToTheCardAndPlaysBack)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const std::string card = test_support::MakeTempDir("ornax-recording-card");
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_TRUE(unit.StepToView(kReviewView)) << unit.Log();

  ASSERT_TRUE(ChooseFirstMenuItem(unit, [&] { return unit.StatusIs("CSRE", "1", "CSRE"); }))  // "Start Recording"
      << "recording" << unit.Log();
  const std::string folder = card + "/RECORD/R00001";
  ASSERT_TRUE(unit_run::Within(60, [&] { return Size(folder + "/B001.SON") > 20000 || Size(folder + "/B000.SON") > 20000; }))
      << "pings reach the card" << unit.Log();
  // The menu stays open, its first item now "Stop Recording".
  ASSERT_TRUE(unit_run::PressUntil(unit, "east", [&] { return unit.StatusIs("CSRE", "0", "CSRE"); })) << unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return Size(card + "/RECORD/R00001.DAT") == 64; })) << unit.Log();
  const std::string header = unit_run::ReadAll(card + "/RECORD/R00001.DAT");
  EXPECT_EQ((unsigned char)header[0], 0xC1);
  EXPECT_GT(Be32(header, 44), 10u) << "pings";
  EXPECT_NE(Be32(header, 60) & 0x1F, 0u) << "beams";
  EXPECT_EQ(header.substr(32, 10), "R00001.SON");

  // The finished recording is the review's newest entry: with the menu closed, east plays it.
  ASSERT_EQ(unit.Hostctl("key exit tap"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CMNU", "0")) << unit.Log();
  ASSERT_TRUE(unit_run::PressUntil(unit, "east", [&] { return unit.StatusIs("state", kPlaybackState); })) << "playback" << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CPF2", "200000")) << "the recorded pings' frequency is published" << unit.Log();
  // The boat follows the recording (the simulator is stopped): its positions and speed as recorded.
  std::set<std::string> positions;
  EXPECT_TRUE(unit_run::Within(120, [&] {
    auto st = unit.Status("ILAT ISOG");
    if (st["ILAT"] != "-" && !st["ILAT"].empty()) positions.insert(st["ILAT"]);
    return positions.size() >= 3 && st["ISOG"] == "2.5";
  })) << positions.size() << " positions" << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("CPSP", kPausedAtTheEnd, 180)) << "played to its end" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}
