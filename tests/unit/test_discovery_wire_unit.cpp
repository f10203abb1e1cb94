// Two running units on a bridge, tshark recording it: once each lists the other's sonar, the
// discovery traffic that crossed the bridge is service-location protocol that tshark decodes
// whole: searches and their replies, none malformed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bridge_unit.h"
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
    ASSERT_EQ(unit_run::Hostctl(roots[u], "seed SSEN=1 SSTS=1 SSFB=31 SENU=1 >/dev/null"), 0);
    // (the paths are the test's own, without blanks or quotes)
    const std::string out = net.In(u, "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT=" + roots[u] +
                                          " KORVEL_UNIT_ADDRESS=" + net_bridge::Ip(u) + " " + unit_run::BuildDir() +
                                          "/ornax quit_sec 300 nodisclaimer </dev/null >" + roots[u] +
                                          ".log 2>&1 & echo pid=$!");
    ASSERT_NE(out.find("pid="), std::string::npos) << out;
    pids[u] = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  // Each unit's id: with the placeholder unit number 1 (seeded), the last three bytes of its address
  // (127.82.0.1 and .2, first octet lowest).
  const char* const entries[2] = {"10052:119:1:a", "20052:119:1:a"};
  bool listed[2] = {};
  for (int u = 0; u < 2; ++u)
    listed[u] = unit_run::Within(150, [&] { return unit_run::Status(roots[u], "sources0")["sources0"].find(entries[1 - u]) != std::string::npos; });
  capture.Stop();
  for (pid_t p : pids)
    if (p > 0) kill(p, SIGKILL);
  capture.ReadTogether({{"srvloc.function == 1"},
                        {"srvloc.function == 2"},
                        {"_ws.malformed"},
                        {"srvloc && _ws.expert.severity >= warning"},
                        {"udp.port == 427 && !srvloc"}});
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

TEST(DiscoveryWireUnit, TwoUnitsWatchTheSonarOfAThirdAtTheSameTime)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(3);
  ASSERT_TRUE(net.Up());
  const std::string a = std::to_string(0x010052);  // A's id, from 127.82.0.1 with the unit number 1 seeded
  net_bridge::Unit units[3] = {{net, 0, "SSTS=1 SENU=1", "transducer=1 depth_m=10 noise=20"},
                               {net, 1, "SSTS=1 SN2D=" + a, "transducer=1 depth_m=30 noise=20"},
                               {net, 2, "SSTS=1 SN2D=" + a, "transducer=1 depth_m=40 noise=20"}};
  for (const net_bridge::Unit& u : units) {
    ASSERT_GT(u.pid, 0);
    ASSERT_TRUE(unit_run::Within(90, [&] {
      const std::string v = u.Item("ITXD");
      return v == "0" || v == "1";
    })) << u.Log();
    EXPECT_EQ(unit_run::Hostctl(u.root, "key exit tap >/dev/null"), 0);
  }
  EXPECT_TRUE(unit_run::Within(150, [&] { return units[1].DepthNear(10) && units[2].DepthNear(10); }))
      << units[1].Item("IDEP") << " " << units[2].Item("IDEP");
  EXPECT_TRUE(units[0].DepthNear(10)) << units[0].Item("IDEP");
  const std::string log = units[0].Log();
  EXPECT_NE(log.find("register 0200527F, source type 0"), std::string::npos);
  EXPECT_NE(log.find("register 0300527F, source type 0"), std::string::npos);
}

TEST(DiscoveryWireUnit, AUnitWithSICESendsNoDiscoveryTraffic)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  net_bridge::Unit quiet(net, 0, "SICE=1 SSEN=1 SSTS=1", ""), other(net, 1, "SSEN=1 SSTS=1", "");
  ASSERT_GT(quiet.pid, 0);
  ASSERT_GT(other.pid, 0);
  // The other unit's searches go out and are answered by nobody: two of its cycles have begun.
  EXPECT_TRUE(unit_run::Within(150, [&] { return capture.Count("srvloc.function == 1 && ip.src == 127.82.0.2") >= 2; }));
  EXPECT_TRUE(unit_run::Status(quiet.root)["running"] == "yes") << quiet.Log();
  capture.Stop();
  capture.ReadTogether({{"udp.port == 427 && ip.src == 127.82.0.1"}, {"udp.port == 427 && ip.src == 127.82.0.2"}});
  EXPECT_EQ(capture.Count("udp.port == 427 && ip.src == 127.82.0.1"), 0u);
  EXPECT_GT(capture.Count("udp.port == 427 && ip.src == 127.82.0.2"), 0u);
}

namespace {

// The last frame the capture holds so far (0 for none).
unsigned long LastFrame(const net_bridge::Capture& capture)
{
  const std::vector<std::string> frames = capture.Frames("frame", {"frame.number"});
  return frames.empty() ? 0 : strtoul(frames.back().c_str(), nullptr, 10);
}

// The frames after `after` that the filter takes.
size_t CountAfter(const net_bridge::Capture& capture, unsigned long after, const std::string& filter)
{
  return capture.Count("frame.number > " + std::to_string(after) + " && (" + filter + ")");
}

}  // namespace

TEST(DiscoveryWireUnit, TheRadarAliasAnnouncesARadarMasterAndALinkDownAndUpIsSeenByThePeer)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  net_bridge::Unit a(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", ""), b(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "");
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  const std::string aAvailable = "10052:119:1:a", aGreyed = "10052:119:1:g";
  ASSERT_TRUE(unit_run::Within(150, [&] { return b.Item("sources0").find(aAvailable) != std::string::npos; }))
      << b.Item("sources0") << "\n" << a.Log();
  // The radar master is announced in normal run, simulation and point of sale only.
  ASSERT_TRUE(unit_run::Within(90, [&] {
    const std::string s = a.Item("CCST");
    return s == "3" || s == "4" || s == "6";
  })) << a.Item("CCST");

  // The alias gets an address: B's searches for the radar master find A, and its attribute list
  // says so.
  const std::string alias = "127.82.0.101/24 dev eth0 label eth0:serv";
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, "ip addr add " + alias)));
  // (A's answers only: its own searches name the type too)
  const std::string fromA =
      "ip.src == 127.82.0.1 && (srvloc.function == 2 || srvloc.function == 7) && frame contains \"radarMaster\"";
  EXPECT_TRUE(unit_run::Within(90, [&] {
    return capture.Count(fromA + " && srvloc.function == 7 && frame contains \"(unitState=\"") > 0;
  }));
  EXPECT_GT(capture.Count(fromA + " && srvloc.function == 2"), 0u);
  // Without it, B's searches after A's next tick find no radar master.
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, "ip addr del " + alias)));
  const unsigned long removed = LastFrame(capture);
  const std::string radarSearch = "ip.src == 127.82.0.2 && srvloc.function == 1 && srvloc.srvreq.srvtypelist contains \"radarMaster\"";
  ASSERT_TRUE(unit_run::Within(90, [&] { return CountAfter(capture, removed, radarSearch) >= 2; }));
  const std::vector<std::string> searches =
      capture.Frames("frame.number > " + std::to_string(removed) + " && " + radarSearch, {"frame.number"});
  const unsigned long second = strtoul(searches[1].c_str(), nullptr, 10);
  // (the answers to that search have come by the time B has asked for three more types)
  unit_run::Within(30, [&] { return CountAfter(capture, second, "ip.src == 127.82.0.2 && srvloc.function == 1") > 3; });
  EXPECT_EQ(CountAfter(capture, second, fromA), 0u);

  // A's link goes down: A sees no address ('IERD'), B's next cycle greys A's offer; back up, B
  // lists it again.
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, "ip link set eth0 down")));
  EXPECT_TRUE(unit_run::Within(60, [&] { return a.Item("IERD") == "0"; })) << a.Item("IERD");
  EXPECT_TRUE(unit_run::Within(90, [&] { return b.Item("sources0").find(aGreyed) != std::string::npos; }))
      << b.Item("sources0");
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, "ip link set eth0 up")));
  EXPECT_TRUE(unit_run::Within(60, [&] { return a.Item("IERD") == "1"; })) << a.Item("IERD");
  EXPECT_TRUE(unit_run::Within(90, [&] { return b.Item("sources0").find(aAvailable) != std::string::npos; }))
      << b.Item("sources0");
  capture.Stop();
  EXPECT_EQ(capture.Count("_ws.malformed"), 0u);
}
