// The running unit takes a screen snapshot onto a card put in from outside: the mark key held
// with korvel-hostctl freezes the picture, the card task writes the picture and its thumbnail and
// says so on the screen.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "unit_run.h"
#include "temp_dir.h"
#include "unit_screen.h"

TEST(ReviewUnit, HeldMarkKeyWritesASnapshotToTheCard)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  std::string card = test_support::MakeTempDir("ornax-review-card");
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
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
