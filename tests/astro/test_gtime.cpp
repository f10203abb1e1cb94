// Time arithmetic, and the clock setters as the PC sees them: journaled, never run.
#include "gtime.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hp_path.h"
#include "temp_dir.h"

namespace {

// Checks time values against literal seconds and nanoseconds, and the clock setters through the
// log they leave. The plain cases compare both fields of a result with expectTime. The GtimeClock
// cases point the host root at a temporary directory first, then call a setter and search the log
// below that root for the expected command.
GTIME t(time_t s, long ns) { return GTIME{s, ns}; }

void expectTime(const GTIME& g, time_t s, long ns)
{
  EXPECT_EQ(g.tv_sec, s);
  EXPECT_EQ(g.tv_nsec, ns);
}

}  // namespace

TEST(Gtime, BuildingTimes)
{
  GTIME g;
  ASSERT_TRUE(GTIME_bInitTime(&g, 1500));
  expectTime(g, 1, 500000000);
  // Both fields carry the sign: -1500 ms is -1 s and -500000000 ns, not -2 s plus a positive half.
  GTIME_bInitTime(&g, -1500);
  expectTime(g, -1, -500000000);
  // 1 h 2 min 3 s is 3723 s; the 4005 ms carry 4 s more and leave 5 ms.
  GTIME_bMakeTime(&g, 1, 2, 3, 4005);
  expectTime(g, 3727, 5000000);
  ASSERT_TRUE(GTIME_bMakeDate(&g, 2000, 1, 1, TRUE));
  expectTime(g, 946684800, 0);
  GTIME_bMakeDate(&g, 1970, 1, 1, TRUE);
  expectTime(g, 0, 0);
  GTIME_bMakeDate(&g, 2024, 2, 29, TRUE);
  expectTime(g, 1709164800, 0);
}

TEST(Gtime, LocalDatesAreUtcDatesWhateverTheZone)
{
  const char* old = getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells
  // whether TZ was set.
  std::string saved = old ? old : "";
  setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14
  tzset();
  GTIME g;
  // Midnight taken in this zone would come out 50400 s lower.
  ASSERT_TRUE(GTIME_bMakeDate(&g, 2000, 1, 1, FALSE));
  expectTime(g, 946684800, 0);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(Gtime, CompareAddSubtractAbsolute)
{
  GTIME a = t(5, 10), b = t(5, 20);
  EXPECT_EQ(GTIME_nCompareTime(&a, &b), -1);
  EXPECT_EQ(GTIME_nCompareTime(&b, &a), 1);
  EXPECT_EQ(GTIME_nCompareTime(&a, &a), 0);
  GTIME c = t(6, 0);
  EXPECT_EQ(GTIME_nCompareTime(&c, &b), 1);  // seconds first

  GTIME x = t(0, 600000000), y = t(0, 400000000), r;
  // The nanoseconds sum to exactly 1000000000, which must carry into the seconds.
  GTIME_bAddTime(&x, &y, &r);
  expectTime(r, 1, 0);
  GTIME p = t(1, 200000000), q = t(2, 700000000);
  GTIME_bSubTime(&p, &q, &r);
  expectTime(r, -1, -500000000);
  GTIME_bSubTime(&q, &p, &r);
  expectTime(r, 1, 500000000);
  GTIME_bSubTime(&p, &p, &r);
  expectTime(r, 0, 0);
  // the output may be an input
  GTIME_bAddTime(&p, &p, &p);
  expectTime(p, 2, 400000000);
  // p is 2.4 s by now, so 2.7 - 2.4 leaves 0.3 s.
  GTIME_bSubTime(&q, &p, &q);
  expectTime(q, 0, 300000000);
  GTIME n = t(-3, -250);
  GTIME_bAbsTime(&n);
  expectTime(n, 3, 250);
  GTIME now;
  ASSERT_TRUE(GTIME_bGetTime(&now));
  EXPECT_GT(now.tv_sec, 946684800);
}

class GtimeClock : public ::testing::Test {
 protected:
  void SetUp() override
  {
    root = test_support::MakeTempDir("ornax-gtime");
    HP_SetRoot(root.c_str());
  }
  void TearDown() override { test_support::RemoveTree(root); }
  std::string journal()
  {
    std::ifstream f(root + "/tmp/host-commands.log");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::string root;
};

TEST_F(GtimeClock, SettingTheClockIsJournaledWithTheUtcText)
{
  GTIME g = t(946684800 + 3723, 0);  // Sat Jan  1 01:02:03 2000 UTC
  EXPECT_TRUE(GTIME_bSetTime(&g));
  // The day is padded to two columns, hence the double space; the newline pins the end of the
  // command.
  EXPECT_NE(journal().find("journal /usr/bin/sudo date -u -s Sat Jan  1 01:02:03 2000\n"), std::string::npos)
      << journal();
}

TEST_F(GtimeClock, TheServerNameStaysOneArgument)
{
  const char* hostile = "pool.example; rm -rf / `reboot` $(id)";
  EXPECT_TRUE(GTIME_bSetTimeWithNtpServer(hostile));
  EXPECT_NE(journal().find(std::string("journal /usr/bin/sudo ntpdate -s -u ") + hostile + "\n"), std::string::npos)
      << journal();
  EXPECT_EQ(journal().find("refused"), std::string::npos);
  EXPECT_FALSE(GTIME_bSetTimeWithNtpServer(nullptr));
}
