// Playing a side-imaging recording with the side-imaging transducer chosen, as an owner does: the
// memory pool keeps blocks free for every size of record all the while (the first six seconds of
// a recording that once emptied every partition within three); the transducer stays the
// recording's own throughout (its 360 pings once flipped it, and with it the sonar views and
// menus, at every change between those pings and the others), and once the recording has ended
// its picture stays in the 2-D pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace side_imaging_playback_unit {

const char* const kSideImaging = "31";  // 'SSTS'
const char* const kReviewView = "155";
const char* const kPlaybackState = "11";
const char* const kPausedAtTheEnd = "16";  // 'CPSP'

struct Partition {
  long size = 0, free = 0, count = 0;
};

// "pool 80:4050/4050 368:..." (or "poollow ...") as its partitions, smallest blocks first.
std::vector<Partition> Partitions(const std::string& entries)
{
  std::vector<Partition> out;
  std::istringstream in(entries);
  for (std::string e; in >> e;) {
    Partition p;
    if (sscanf(e.c_str(), "%ld:%ld/%ld", &p.size, &p.free, &p.count) == 3) out.push_back(p);
  }
  return out;
}

// A request that fits partition i may take a block of it or of any larger one: the fewest each
// has had free, added up from i on, leaves a twentieth of partition i's blocks (one at least).
std::string BelowTheMargin(const std::vector<Partition>& lowest)
{
  std::string below;
  for (size_t i = 0; i < lowest.size(); i++) {
    long free = 0;
    for (size_t j = i; j < lowest.size(); j++) free += lowest[j].free;
    const long margin = std::max(1L, lowest[i].count / 20);
    if (free < margin) below += " " + std::to_string(lowest[i].size) + ":" + std::to_string(free) + "<" + std::to_string(margin);
  }
  return below;
}

// Echo colours in the 2-D pane (left of the split at x 320, below the surface band and above the
// bottom banner): pixels far from grey, which the pane's white, its black lines and digits and
// the banner are not.
int EchoPixels(const unit_run::UnitScreen& s)
{
  int n = 0;
  for (int y = 40; y < 440 && y < s.height; y++)
    for (int x = 0; x < 320; x++) {
      const unsigned char* p = s.at(x, y);
      n += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
    }
  return n;
}

// The highlighted row of the open menu's rows ("A|>B|C").
std::string Highlighted(const std::string& rows) { return unit_run::HighlightedRow(rows); }

// `key` once, then the open menu's rows seen to change.
bool StepMenu(const unit_run::UnitProcess& unit, const char* key)
{
  const std::string before = unit.Status("CMNU menu")["menu"];
  return unit.Key(key) == 0 && unit_run::Within(20, [&] { return unit.Status("CMNU menu")["menu"] != before; });
}

// "Connected Transducer" on the "Sonar" tab of the main menu set to side imaging, the menus then
// closed; what failed, or "".
std::string ChooseSideImaging(const unit_run::UnitProcess& unit)
{
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  const auto rows = [&] { return unit.Status("CMNU menu")["menu"]; };
  // MENU opens the view's own menu, MENU again the main menu's tab bar
  for (int i = 0; i < 2 && menu() != "3"; i++) {
    const std::string before = menu();
    if (unit.Key("menu") != 0 || !unit_run::Within(20, [&] { return menu() != before; })) return "MENU";
  }
  if (menu() != "3") return "the main menu (CMNU " + menu() + ")";
  for (int i = 0; i < 12 && rows().find("Connected Transducer") == std::string::npos; i++)
    if (!StepMenu(unit, "west")) return "WEST along the tabs: " + rows();
  if (rows().find("Connected Transducer") == std::string::npos) return "no \"Sonar\" tab: " + rows();
  for (int i = 0; i < 12 && Highlighted(rows()) != "Connected Transducer"; i++)
    if (!StepMenu(unit, "south")) return "SOUTH to \"Connected Transducer\": " + rows();
  if (Highlighted(rows()) != "Connected Transducer") return "not highlighted: " + rows();
  if (unit.Key("east") != 0 || !unit.WaitForStatus("SSTS", kSideImaging, 30)) return "EAST: SSTS " + unit.Status("SSTS")["SSTS"];
  for (int i = 0; i < 4 && menu() != "0"; i++) {
    const std::string before = menu() + rows();
    if (unit.Key("exit") != 0 || !unit_run::Within(20, [&] { return menu() + rows() != before; })) return "EXIT";
  }
  return menu() == "0" ? "" : "the menus stay open";
}

TEST(SideImagingPlaybackUnit, ThePoolKeepsBlocksFreeWhileTheRecordingPlays)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir cardDir("ornax-side-imaging-card");
  const std::string& card = cardDir.path();
  ASSERT_FALSE(card.empty());
  std::error_code failed;
  std::filesystem::copy(source_path::Source(ORNAX_FIXTURES_DIR) + "/side_imaging_card", card,
                        std::filesystem::copy_options::recursive, failed);
  ASSERT_FALSE(failed) << failed.message();
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(ChooseSideImaging(unit), "") << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_TRUE(unit.StepToView(kReviewView)) << unit.Log();
  // the review's newest entry, the recording, plays on EAST
  ASSERT_EQ(unit.Key("east"), 0);
  ASSERT_TRUE(unit.WaitForStatus("state", kPlaybackState, 60)) << "playback" << unit.Log();
  // The fewest free blocks since start, read all along: a pool run dry freezes the unit, which
  // then resets and answers no more.
  std::string lowest, transducers = kSideImaging;
  const bool ended = unit_run::Within(180, [&] {
    auto st = unit.Status("CPSP SSTS poollow");
    if (!st["poollow"].empty()) lowest = st["poollow"];
    if (!st["SSTS"].empty() && transducers.substr(transducers.rfind(' ') + 1) != st["SSTS"]) transducers += " " + st["SSTS"];
    return st["CPSP"] == kPausedAtTheEnd;
  });
  EXPECT_TRUE(ended) << "played to its end";
  EXPECT_EQ(transducers, kSideImaging) << "'SSTS' as it changed while the recording played";
  // Paused at its end, no ping comes: the picture drawn from the recording stays.
  unit_run::UnitScreen end;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "end.png", &end, 30, [](const unit_run::UnitScreen& s) { return EchoPixels(s) > 2000; }))
      << "the 2-D pane holds " << EchoPixels(end) << " echo pixels: " << unit.root << "/end.png";
  const std::vector<Partition> partitions = Partitions(lowest);
  ASSERT_EQ(partitions.size(), 8u) << lowest;
  EXPECT_EQ(BelowTheMargin(partitions), "") << "fewest free since start: " << lowest;
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace side_imaging_playback_unit

