// The running unit takes a screen snapshot onto a card put in from outside: the mark key held
// with korvel-hostctl freezes the picture, the card task writes the picture and its thumbnail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "unit_run.h"
#include "temp_dir.h"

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
