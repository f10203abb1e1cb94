// Two running units on a bridge, tshark recording it: once each lists the other's sonar, the
// discovery traffic that crossed the bridge is service-location protocol that tshark decodes
// whole: searches and their replies, none malformed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "net_bridge.h"
#include "unit_run.h"

namespace {

TEST(DiscoveryWireUnit, TsharkDecodesEverySearchAndReplyOfTwoUnitsWithoutAMalformedFrame)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  std::string roots[2];
  pid_t pids[2] = {-1, -1};
  for (int u = 0; u < 2; ++u) {
    roots[u] = test_support::MakeTempDir("ornax-wire");
    ASSERT_EQ(unit_run::Hostctl(roots[u], "seed SSEN=1 SSTS=1 SSFB=31 >/dev/null"), 0);
    // (the paths are the test's own, without blanks or quotes)
    const std::string out = net.In(u, "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT=" + roots[u] +
                                          " KORVEL_UNIT_ADDRESS=" + net_bridge::Ip(u) + " " + unit_run::BuildDir() +
                                          "/ornax quit_sec 300 nodisclaimer </dev/null >" + roots[u] +
                                          ".log 2>&1 & echo pid=$!");
    ASSERT_NE(out.find("pid="), std::string::npos) << out;
    pids[u] = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  // Each unit's id: the last three bytes of its address (127.82.0.1 and .2, first octet lowest).
  const char* const entries[2] = {"10052:119:1:a", "20052:119:1:a"};
  bool listed[2] = {};
  for (int u = 0; u < 2; ++u)
    listed[u] = unit_run::Within(150, [&] { return unit_run::Status(roots[u], "sources0")["sources0"].find(entries[1 - u]) != std::string::npos; });
  capture.Stop();
  for (pid_t p : pids)
    if (p > 0) kill(p, SIGKILL);
  EXPECT_TRUE(listed[0] && listed[1]) << unit_run::Status(roots[0], "sources0")["sources0"] << " / "
                                      << unit_run::Status(roots[1], "sources0")["sources0"];
  const size_t searches = capture.Count("srvloc.function == 1"), replies = capture.Count("srvloc.function == 2");
  EXPECT_GT(searches, 0u);
  EXPECT_GT(replies, 0u);
  EXPECT_EQ(capture.Count("_ws.malformed"), 0u);
  EXPECT_EQ(capture.Count("srvloc && _ws.expert.severity >= warning"), 0u);
  // Every frame to or from the discovery port is decoded as service location.
  EXPECT_EQ(capture.Count("udp.port == 427 && !srvloc"), 0u);
  for (const std::string& r : roots) {
    if (HasFailure()) fprintf(stderr, "%s\n", unit_run::ReadAll(r + ".log").substr(0, 4000).c_str());
    test_support::RemoveTree(r);
    remove((r + ".log").c_str());
  }
}

}  // namespace
