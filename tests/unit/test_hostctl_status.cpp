// korvel-hostctl status: no unit on the root, a started unit with its state, view, the items
// asked for and the keys it has taken, one that has ended, and the words it refuses.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>

#include "unit_run.h"
#include "temp_dir.h"

TEST(HostctlStatus, ReportsAStartedUnitAndStoppedBeforeAndAfterIt)
{
  const std::string empty = test_support::MakeTempDir("ornax-status");
  EXPECT_EQ(unit_run::Hostctl(empty, "status >/dev/null"), 1) << "no unit on the root";
  EXPECT_TRUE(unit_run::Status(empty, "", true).empty());

  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SSDA=2.5");
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  auto st = unit_run::Status(unit.root, "SSDA ZZZZ waypoints", true);
  EXPECT_EQ(st["running"], "yes");
  EXPECT_NE(st["state"], "-") << "the system state is held from the start";
  EXPECT_EQ(st["SSDA"], "2.5") << "a seeded setting";
  EXPECT_EQ(st["ZZZZ"], "-") << "an item the settings do not hold";
  EXPECT_EQ(st["waypoints"], "0") << "a fresh store";
  EXPECT_EQ(unit.Hostctl("status SSDAX >/dev/null 2>&1"), 2) << "an item is four characters";
  // every word the unit answers is taken by the tool and answered
  auto words = unit_run::Status(unit.root, "alarm ais menu boxes sources0 pending:ZZZZ n2k:1 itemclashes", true);
  for (const char* w : {"alarm", "ais", "menu", "boxes", "sources0", "pending:ZZZZ", "n2k:1", "itemclashes"})
    EXPECT_TRUE(words.count(w)) << w << " is answered through korvel-hostctl";
  EXPECT_EQ(words["alarm"], "-1") << "no alarm shown";
  EXPECT_EQ(words["pending:ZZZZ"], "-") << "no mailbox published under that key";
  EXPECT_EQ(words["itemclashes"], "-") << "every item the start makes is written and read in one form";
  // a four-letter word is answered as the word, not as a settings key beside it
  const std::string answer = unit.root + ".answer";
  ASSERT_EQ(unit.Hostctl("status menu >'" + answer + "'"), 0);
  const std::string text = unit_run::ReadAll(answer);
  unlink(answer.c_str());
  EXPECT_EQ(text.find("menu "), text.rfind("menu ")) << text;
  // the memory partitions, smallest blocks first: "BLOCKSIZE:FREE/COUNT" each, now and at their fewest
  const std::string pools = unit_run::ToolStatusText(unit.root, "pool poollow");
  std::smatch now, low;
  ASSERT_TRUE(std::regex_search(pools, now, std::regex("(^|\n)pool((?: [0-9]+:[0-9]+/[0-9]+){8})\n"))) << pools;
  ASSERT_TRUE(std::regex_search(pools, low, std::regex("(^|\n)poollow((?: [0-9]+:[0-9]+/[0-9]+){8})\n"))) << pools;
  EXPECT_EQ(pools.find("pool -"), std::string::npos) << "not a settings item";
  std::istringstream a(now[2].str()), b(low[2].str());
  long lastSize = 0;
  for (int i = 0; i < 8; i++) {
    long size, free, count, lsize, lfree, lcount;
    char c;
    a >> size >> c >> free >> c >> count;
    b >> lsize >> c >> lfree >> c >> lcount;
    EXPECT_GT(size, lastSize) << i;
    EXPECT_EQ(size, lsize) << i;
    EXPECT_EQ(count, lcount) << i;
    EXPECT_LE(free, count) << i;
    EXPECT_LE(lfree, free) << i;
    lastSize = size;
  }
  // korvel-hostctl key returns once the unit has taken the press and the release
  const int taken = atoi(unit_run::Status(unit.root, "keystaken", true)["keystaken"].c_str());
  ASSERT_EQ(unit.Hostctl("key zoomin tap >/dev/null"), 0);
  EXPECT_EQ(atoi(unit_run::Status(unit.root, "keystaken", true)["keystaken"].c_str()), taken + 2);
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Hostctl("status >/dev/null"), 1) << "the unit has ended";
}
