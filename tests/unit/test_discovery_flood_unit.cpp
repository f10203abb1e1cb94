// A peer floods discovery: from twenty addresses it answers every service search of the unit
// with as many services as fit in a reply, and every attribute request, while a real second
// unit is on the same bridge. The unit keeps running and searching, keeps listing the second
// unit, and its memory stays bounded; it tells once a cycle that it dropped lists.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"

namespace {

// The unit's resident size in kB (0 once it is gone).
long ResidentKb(pid_t pid)
{
  const std::string status = unit_run::ReadAll("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? 0 : atol(status.c_str() + at + 6);
}

// The flood's count of the unit's service requests on each of its report lines ("t=.. unit_srvrqst=..").
std::vector<std::pair<int, long>> Requests(const std::string& log)
{
  std::vector<std::pair<int, long>> out;
  size_t at = 0;
  while ((at = log.find("\nt=", at)) != std::string::npos) {
    ++at;
    const size_t n = log.find("unit_srvrqst=", at);
    if (n == std::string::npos) break;
    out.push_back({atoi(log.c_str() + at + 2), atol(log.c_str() + n + 13)});
  }
  return out;
}

// The sanitizers' options of the units started while it lives: a small quarantine, so that the
// resident size shows what the unit holds rather than what the sanitizer keeps of what it freed.
class SmallQuarantine {
 public:
  SmallQuarantine()
  {
    const char* was = getenv("ASAN_OPTIONS");
    had_ = was != nullptr;
    if (had_) was_ = was;
    setenv("ASAN_OPTIONS", (was_ + (was_.empty() ? "" : ":") + "quarantine_size_mb=4").c_str(), 1);
  }
  ~SmallQuarantine()
  {
    if (had_) setenv("ASAN_OPTIONS", was_.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
  }

 private:
  bool had_ = false;
  std::string was_;
};

size_t Occurrences(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(DiscoveryFloodUnit, APeerAnsweringFromTwentyAddressesWithFullRepliesNeitherEndsTheUnitNorHidesARealUnit)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(3);  // the unit, the flooding peer (127.82.0.2 and its aliases), a real unit
  ASSERT_TRUE(net.Up());
  std::string aliases = "true";
  for (int i = 0; i < 20; ++i) aliases += " && ip addr add 127.82.0." + std::to_string(10 + i) + "/24 dev eth0";
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(1, aliases)));
  const SmallQuarantine quarantine;
  net_bridge::Unit a(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", ""), c(net, 2, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "");
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(c.pid, 0);
  const std::string cListed = "30052:119:1:a";  // C's sonar offer, available (from 127.82.0.3)
  ASSERT_TRUE(unit_run::Within(150, [&] { return a.Item("sources0").find(cListed) != std::string::npos; }))
      << a.Item("sources0") << "\n" << a.Log().substr(0, 4000);
  const long before = ResidentKb(a.pid);

  const int seconds = 120;
  const std::string dir = test_support::MakeTempDir("slpflood"), log = dir + "/flood.log";
  const std::string script = source_path::Source(ORNAX_FIXTURES_DIR) + "/slpflood.py";
  const std::string out = net.In(1, "/usr/bin/python3 " + script + " 20 " + std::to_string(seconds) + " >" + log +
                                        " 2>&1 & echo pid=$!");
  ASSERT_NE(out.find("pid="), std::string::npos) << out;
  const pid_t flood = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  ASSERT_TRUE(unit_run::WaitForFileText(log, "flooding", 30)) << unit_run::ReadAll(log);
  // Through the flood: the unit runs and its resident size is sampled; it ends with the flood.
  long most = before;
  bool running = true;
  const bool ended = unit_run::Within(seconds + 60, [&] {
    most = std::max(most, ResidentKb(a.pid));
    running = running && unit_run::Status(a.root)["running"] == "yes";
    return !running || unit_run::ReadAll(log).find("\nend ") != std::string::npos;
  });
  // The second unit is still found and listed: a cycle after the flood's last still offers it.
  const bool listed =
      unit_run::Within(60, [&] { return a.Item("sources0").find(cListed) != std::string::npos; });
  const std::string floodLog = unit_run::ReadAll(log), unitLog = a.Log();
  kill(flood, SIGKILL);
  test_support::RemoveTree(dir);
  EXPECT_TRUE(ended) << floodLog;
  EXPECT_TRUE(running) << unitLog.substr(unitLog.size() > 6000 ? unitLog.size() - 6000 : 0);
  EXPECT_TRUE(listed) << a.Item("sources0");
  // It searched the whole time: every twenty seconds of the flood brought requests of the unit.
  const std::vector<std::pair<int, long>> requests = Requests(floodLog);
  ASSERT_GE(requests.size(), 10u) << floodLog;
  std::string gap;
  for (size_t i = 0; i < requests.size() && gap.empty(); ++i)
    for (size_t j = i + 1; j < requests.size(); ++j)
      if (requests[j].first - requests[i].first >= 20) {
        if (requests[j].second <= requests[i].second)
          gap = "t=" + std::to_string(requests[i].first) + " to t=" + std::to_string(requests[j].first);
        break;
      }
  EXPECT_EQ(gap, "") << "no search of the unit in that time";
  EXPECT_LT(most - before, 20 * 1024) << before << " kB before the flood, " << most << " kB at most during it";
  // It dropped lists, telling so once a cycle (of twelve seconds) at most.
  const size_t told = Occurrences(unitLog, "attribute lists of this cycle dropped");
  EXPECT_GT(told, 0u);
  EXPECT_LE(told, (size_t)(seconds / 12 + 2));
}
