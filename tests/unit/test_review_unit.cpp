// The running unit takes a screen snapshot onto a card put in from outside: the mark key held
// with korvel-hostctl freezes the picture, the card task writes the picture and its thumbnail and
// says so on the screen.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared_unit.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

// The cases on a seeded unit in its normal run past burn-in (which mounts no card) share one, each
// handed it with no card in, no menu open and no note holding the keys. (A snapshot numbers its
// files from the last number the unit gave, 'SFID', and from what the card holds: each case's
// card is a fresh one.)
class ReviewSharedUnit : public unit_run::SharedUnitSuite<ReviewSharedUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static unit_run::SharedUnit shared(
        [] { return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "400", "nodisclaimer"}, true); },
        [](unit_run::UnitProcess& unit) -> std::string {
          if (!unit.WaitForStatus("state", "3", 120)) return "no normal run";
          return unit.WaitForStatus("CSDE", "*") ? "" : "the store did not start";
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          auto st = unit.Status("CMNU CSD0 CSD1");
          if (st["CMNU"] != "0") return "a menu is open";
          if (st["CSD0"] != "0" || st["CSD1"] != "0") return "a card is in";
          return unit_run::NoAlarmHoldsKeys(unit.root) ? "" : "a note holds the keys";
        });
    return shared;
  }
  // The card taken out and the card task's note of it gone.
  static bool RemoveCard(const unit_run::UnitProcess& unit)
  {
    return unit.Hostctl("card remove 0") == 0 && unit.WaitForStatus("CSD0", "0") &&
           unit_run::Within(30, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); });
  }
};

TEST_F(ReviewSharedUnit, HeldMarkKeyWritesASnapshotToTheCard)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir cardDir("ornax-review-card");  // removed also when the test fails
  const std::string card = cardDir.path();
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_EQ(unit.Hostctl("key mark down"), 0);
  usleep(1800 * 1000);  // the press itself: a long press is 1.5 s
  ASSERT_EQ(unit.Hostctl("key mark up"), 0);
  const std::string dir = card + "/SNAPSHOT/";  // the directory given is the card
  struct stat png = {}, dat = {};
  unit_run::Within(60, [&] {
    return stat((dir + "S00001.PNG").c_str(), &png) == 0 && stat((dir + "S00001.DAT").c_str(), &dat) == 0 &&
           dat.st_size == 48032;
  });
  EXPECT_GT(png.st_size, 0) << unit.Log();
  EXPECT_EQ(dat.st_size, 48032) << unit.Log();
  std::string head = unit_run::ReadAll(dir + "S00001.PNG").substr(0, 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  ASSERT_TRUE(RemoveCard(unit)) << unit.Log();
}

// A card directory of the host holding links off the card: "SNAPSHOT" to a directory elsewhere
// (absolute) and "KORVEL" up and out of the card to an export lying beside it. The held mark key
// writes no picture there, and the export there is not loaded: the unit journals both card paths
// as refused.
TEST_F(ReviewSharedUnit, ACardWithLinksOffItWritesAndReadsNothingThere)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir cardDir("ornax-review-card"), outsideDir("ornax-review-out");  // removed also when the test fails
  const std::string card = cardDir.path(), outside = outsideDir.path();
  const std::string pictures = outside + "/SNAP", korvel = outside + "/KORVEL";
  ASSERT_EQ(mkdir(pictures.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(korvel.c_str(), 0755), 0);
  // two waypoints of an export: 8-byte record headers (kind 2, version 3, 36 bytes, the slot)
  std::string vwr;
  for (unsigned slot : {2u, 3u}) {
    std::string r = {2, 3, 0, 36, 0, (char)slot, 0, 0, 1, 3, 0, 0, 0x5F, 0, 0, 0, 0, 0x0F, 0x42, (char)(0x40 + slot)};
    r.resize(36 - 12, 0);
    r += "OUTSIDE" + std::to_string(slot);
    r.resize(36, 0);
    vwr += r;
  }
  std::ofstream(korvel + "/DATA.VWR", std::ios::binary) << vwr;
  ASSERT_EQ(symlink(pictures.c_str(), (card + "/SNAPSHOT").c_str()), 0);
  ASSERT_EQ(symlink(("../" + outside.substr(outside.rfind('/') + 1) + "/KORVEL").c_str(), (card + "/KORVEL").c_str()), 0);

  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  const std::string journal = unit.root + "/tmp/host-commands.log";
  const std::string refused = "refused-card-path " + unit.root + "/mnt/mmc0/";
  const size_t before = unit_run::ReadAll(journal).size();  // what the cases before journalled
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit_run::ReadAll(journal).find(refused + "KORVEL", before) != std::string::npos; }))
      << "the card's export not looked for";
  const size_t seen = unit_run::ReadAll(journal).size();
  ASSERT_EQ(unit.Key("mark", "down"), 0);
  usleep(1800 * 1000);  // the press itself: a long press is 1.5 s
  ASSERT_EQ(unit.Key("mark", "up"), 0);
  // the snapshot looks for its directory on the card and is refused it
  ASSERT_TRUE(unit_run::Within(60, [&] {
    return unit_run::ReadAll(journal).find(refused + "SNAPSHOT\n", seen) != std::string::npos;
  })) << "no snapshot tried" << unit.Log();
  EXPECT_TRUE(std::filesystem::is_empty(pictures)) << "a picture written off the card";
  EXPECT_EQ(unit.Status("waypoints")["waypoints"], "0") << "waypoints loaded from off the card";
  // the refused snapshot falls back to a mark, whose note asks for a fix until a key takes it away
  unit_run::Within(30, [&] { return unit.Status("alarm")["alarm"] != "-1"; });
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << unit.Log();
  ASSERT_TRUE(RemoveCard(unit)) << unit.Log();
}

namespace {

unsigned Be(const std::string& b, size_t at, int bytes)
{
  unsigned v = 0;
  for (int i = 0; i < bytes; i++) v = v << 8 | (unsigned char)b[at + i];
  return v;
}

// The card's status message over the middle of the screen: one fill colour across the dialog
// above and below its line of text, and the text in another colour on that line.
bool MessageShown(const unit_run::UnitScreen& s)
{
  const unsigned char* fill = s.at(400, 215);
  for (int x = 200; x <= 600; x += 2)
    if (!s.Same(x, 215, fill) || !s.Same(x, 265, fill)) return false;
  int text = 0;
  for (int x = 200; x <= 600; x++) text += s.Same(x, 240, fill) ? 0 : 1;
  return text > 30;
}

}  // namespace

// With "Screen Snapshot Waypoint" on, a snapshot in simulation marks a waypoint at the boat and
// its thumbnail keeps that position, the depth and the time; the card's message says it was saved.
TEST(ReviewUnit, SnapshotWithItsWaypointIsAnnouncedAndKeepsThePlace)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir cardDir("ornax-review-place");  // removed also when the test fails
  const std::string card = cardDir.path();
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true, "SCSC=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("ILAT", "*")) << unit.Log();
  const unsigned before = (unsigned)atol(unit.Status("IDTM")["IDTM"].c_str());
  // held until the card's message shows over the frozen picture
  ASSERT_EQ(unit.Key("mark", "down"), 0);
  unit_run::UnitScreen screen;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "saved.png", &screen, 60, MessageShown))
      << "no message on the screen; last in " << unit.root << "/saved.png";
  ASSERT_EQ(unit.Key("mark", "up"), 0);
  const std::string dat = card + "/SNAPSHOT/S00001.DAT";
  struct stat st = {};
  ASSERT_TRUE(unit_run::Within(60, [&] { return stat(dat.c_str(), &st) == 0 && st.st_size == 48032; })) << unit.Log();
  const std::string head = unit_run::ReadAll(dat).substr(0, 32);
  const auto now = unit.Status("ILAT ILON IDTM");
  EXPECT_EQ((unsigned char)head[1], 1) << "a waypoint was marked";
  EXPECT_GT(Be(head, 6, 2), 0u) << "the depth in centimetres";
  EXPECT_GE(Be(head, 8, 4), before);
  EXPECT_LE(Be(head, 8, 4), (unsigned)atol(now.at("IDTM").c_str()));
  // the boat moves a few metres a second in simulation
  EXPECT_NEAR((double)(int)Be(head, 12, 4), atof(now.at("ILON").c_str()), 2000.0);
  EXPECT_NEAR((double)(int)Be(head, 16, 4), atof(now.at("ILAT").c_str()), 2000.0);
  EXPECT_EQ(unit.Stop(), 2);
}
