// Two units in network namespaces of their own joined by a veth pair: B, whose 2-D source is
// set to A's unit id (as the source screen sets it), finds A's sonar service by discovery,
// registers with A and shows A's sonar - its depth is A's bottom, found by A and by B in A's
// pings, and follows it when A's bottom changes. A stopped: B's server monitor reports the loss
// and B's discovery client asks for A again every second; A back: B shows A's sonar again
// without a restart. Three units on a bridge: B's screen shows A's bottom while C watches A too.
// A third host that claims A's address in its headers changes nothing on B.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "source_path.h"
#include "unit_pair.h"
#include "unit_screen.h"

namespace {

// A's unit id: with the placeholder unit number 1 (seeded) a unit on a PC takes its address's
// last three bytes (127.81.0.1, first octet lowest, shifted down a byte).
const unsigned long A_ID = 0x010051;

void Scene(const unit_pair::UnitPair& pair, const char* unit, const char* scene)
{
  const std::string dev = pair.Root(unit) + "/dev/";
  std::ofstream(dev + "sonar2.new") << scene << "\n";
  rename((dev + "sonar2.new").c_str(), (dev + "sonar2").c_str());
}

// The depths (metres, -1 for none) that follow mark in the log from offset from on.
std::vector<double> Depths(const std::string& log, const std::string& mark, size_t from = 0)
{
  std::vector<double> out;
  for (size_t at = log.find(mark, from); at != std::string::npos; at = log.find(mark, at + 1))
    out.push_back(atof(log.c_str() + at + mark.size()));
  return out;
}

// B's own depth, logged with every ping-depth feedback to its server (each twelfth ping of the
// stream): read afterwards, to see it never went back to its own bottom.
const char CLIENT_DEPTH[] = "T_NET_PING_RECEIVE_vSendDepthToPingToServer: depth ";

// Waits until the depth a unit shows ('IDEP', metres) lies within 1 m of metres.
bool WaitForDepth(const unit_pair::UnitPair& pair, const char* unit, double metres, int seconds)
{
  return unit_run::Within(seconds, [&] {
    const std::string v = pair.Item(unit, "IDEP");
    const double d = v.empty() ? -1 : atof(v.c_str());
    return d > metres - 1 && d < metres + 1;
  });
}

TEST(SonarShareUnits, AUnitShowsTheSonarOfTheUnitItChoseAndTakesItAgainAfterAStop)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 400 nodisclaimer", std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::A_IP,
                          std::string("KORVEL_UNIT_ADDRESS=") + unit_pair::B_IP, "SSTS=1 SENU=1", false,
                          "SN2D=" + std::to_string(A_ID), "transducer=1 depth_m=10 noise=20",
                          "transducer=1 depth_m=30 noise=20");
  for (const char* u : {"a", "b"}) {
    // The transducer check done: the start-up task takes keys.
    ASSERT_TRUE(unit_run::Within(90, [&] {
      const std::string v = pair.Item(u, "ITXD");
      return v == "0" || v == "1";
    })) << u << ":\n" << pair.Log(u);
    EXPECT_EQ(pair.Hostctl(u, "key exit tap >/dev/null"), 0);
  }
  ASSERT_EQ(strtoul(pair.Item("a", "SMAC").c_str(), nullptr, 0) & 0xFFFFFF, A_ID);
  // B shows A's bottom (its own transducer sees 30 m), and A its own; B follows A's change.
  const bool shown = WaitForDepth(pair, "b", 10, 240);  // discovery, registration and the stream on a loaded machine
  const bool serverDepth = shown && WaitForDepth(pair, "a", 10, 60);
  if (serverDepth) Scene(pair, "a", "transducer=1 depth_m=14 noise=20");
  const bool followed = serverDepth && WaitForDepth(pair, "b", 14, 60);
  const std::string before = pair.Log("b");
  // A stops: once A's offer is greyed (a search cycle without A) A comes back at another depth.
  bool greyed = false, back = false;
  if (followed) {
    kill(pair.Pid("a"), SIGSTOP);
    greyed = unit_run::Within(120, [&] { return pair.Item("b", "sources0").find("10051:119:1:g") != std::string::npos; });
    Scene(pair, "a", "transducer=1 depth_m=18 noise=20");
    kill(pair.Pid("a"), SIGCONT);
    back = greyed && WaitForDepth(pair, "b", 18, 150);
  }
  // Both sides of the connection, and B's picture of it, for a run that never got there.
  ASSERT_TRUE(shown) << "B: IDEP " << pair.Item("b", "IDEP") << ", ENPM " << pair.Item("b", "ENPM") << ", ELPM "
                     << pair.Item("b", "ELPM") << ", YST1 " << pair.Item("b", "YST1") << ", sources0 "
                     << pair.Item("b", "sources0") << "\nA: ECPM " << pair.Item("a", "ECPM") << "\n--- B:\n"
                     << pair.Log("b") << "\n--- A:\n" << pair.Log("a");
  EXPECT_NE(pair.Log("a").find("register 0200517F, source type 0"), std::string::npos);
  ASSERT_TRUE(serverDepth) << pair.Log("a");
  ASSERT_TRUE(followed) << pair.Log("b");
  // Once it has found A's bottom B never goes back to its own (the first feedback may still
  // carry the depth of its own pings before the switch).
  bool found = false;
  for (double d : Depths(before, CLIENT_DEPTH)) {
    found = found || (d > 9 && d < 11);
    if (found) {
      EXPECT_LT(d, 20) << "its own transducer sees 30 m";
    }
  }
  EXPECT_TRUE(greyed) << pair.Item("b", "sources0");
  EXPECT_TRUE(back) << pair.Log("b");
  const std::string after = pair.Log("b").substr(before.size());
  // The loss as the server monitor reported it: the "lost" dialog of the 2-D source, with A's id.
  EXPECT_NE(after.find("T_SLP_CLIENT_vShowDialog: dialog 10 for unit 00010051"), std::string::npos) << after;
  EXPECT_EQ(pair.Log("b").find("runtime error"), std::string::npos);
  EXPECT_EQ(pair.Log("a").find("runtime error"), std::string::npos);
}

// What of the reviewed picture holds whatever the water shows: the depth scale's figures (white
// inside their boxes; the boxes themselves are see-through, so their shade follows the water) and
// the colour bar at the right edge. The water, the bottom and the notes at the lower left change
// with the pings and the beam.
const std::vector<unit_run::ScreenBox> kScaleFigures = {
    {742, 0, 765, 24}, {749, 109, 765, 128}, {748, 229, 765, 248}, {748, 349, 765, 368}};
const unit_run::ScreenBox kColourBar = {768, 0, 799, 479};

bool ScaleAndBarAsReviewed(const unit_run::UnitScreen& shot, const unit_run::UnitScreen& want)
{
  static const unsigned char white[3] = {255, 255, 255};
  if (shot.width != want.width || shot.height != want.height || shot.width != 800) return false;
  for (const unit_run::ScreenBox& b : kScaleFigures)
    for (int y = b.y0; y <= b.y1; y++)
      for (int x = b.x0; x <= b.x1; x++)
        if (shot.Same(x, y, white) != want.Same(x, y, white)) return false;
  for (int y = kColourBar.y0; y <= kColourBar.y1; y++)
    for (int x = kColourBar.x0; x <= kColourBar.x1; x++)
      if (!shot.Same(x, y, want.at(x, y))) return false;
  return true;
}

TEST(SonarShareScreenUnit, TheUnitThatChoseAnothersSonarShowsItsBottomWhileAThirdWatchesItToo)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(3);
  ASSERT_TRUE(net.Up());
  const std::string a = std::to_string(0x010052);  // A's id, from 127.82.0.1 with the unit number 1 seeded
  // Flat bottoms without noise.
  net_bridge::Unit units[3] = {{net, 0, "SSTS=1 SENU=1", "transducer=1 depth_m=10 noise=0"},
                               {net, 1, "SSTS=1 SN2D=" + a, "transducer=1 depth_m=30 noise=0"},
                               {net, 2, "SSTS=1 SN2D=" + a, "transducer=1 depth_m=40 noise=0"}};
  for (const net_bridge::Unit& u : units) {
    ASSERT_GT(u.pid, 0);
    ASSERT_TRUE(unit_run::Within(90, [&] {
      const std::string v = u.Item("ITXD");
      return v == "0" || v == "1";
    })) << u.Log();
    EXPECT_EQ(unit_run::Hostctl(u.root, "key exit tap >/dev/null"), 0);
  }
  ASSERT_TRUE(unit_run::Within(240, [&] { return units[1].DepthNear(10) && units[2].DepthNear(10); }))
      << units[1].Item("IDEP") << " " << units[2].Item("IDEP");
  // The reviewed picture (clear water at 10 m, the scale to 12 m) was taken on B; its grey boxes
  // mark what changes with time; of the rest only the figures and the bar are compared.
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/sonarview/unit_remote_sonar.png";
  unit_run::UnitScreen want, shot;
  ASSERT_TRUE(unit_run::ReadPng(golden, &want)) << golden;
  EXPECT_TRUE(unit_run::Within(120, [&] {
    return unit_run::TakeScreenshot(units[1].root, "remote_sonar.png", &shot) && ScaleAndBarAsReviewed(shot, want);
  })) << "B's scale or colour bar is not the reviewed one; last in " << units[1].root << "/remote_sonar.png";
  // Under 10 m the newest columns, at the right, hold A's bottom echo: the scale may show
  // before the first columns drawn at it reach that far.
  EXPECT_TRUE(unit_run::Within(60, [&] {
    if (!unit_run::TakeScreenshot(units[1].root, "bottom.png", &shot)) return false;
    const auto under = unit_run::Dominant(shot, 700, 410, 760, 450);
    return !(under[0] == 255 && under[1] == 255 && under[2] == 255);
  })) << "no bottom under 10 m; last in " << units[1].root << "/bottom.png";
  EXPECT_TRUE(units[2].DepthNear(10)) << units[2].Item("IDEP");
}

// B shows A's sonar; a third host on the bridge sends B a shared setting's change and a transducer
// change, as A would, with A's address in their headers: B takes neither (tests/fixtures/
// sonar_share_host.py), as the settings B then hands the host, which registers as itself, show
// once everything before had been handled.
TEST(SonarShareUnits, AHostClaimingTheServersAddressChangesNothingOnItsClient)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(3);  // A, B, the third host
  ASSERT_TRUE(net.Up());
  const std::string a = std::to_string(0x010052);  // A's id, from 127.82.0.1 with the unit number 1 seeded
  net_bridge::Unit units[2] = {{net, 0, "SSTS=1 SENU=1", "transducer=1 depth_m=10 noise=0"},
                               {net, 1, "SSTS=1 SN2D=" + a, "transducer=1 depth_m=30 noise=0"}};
  for (const net_bridge::Unit& u : units) {
    ASSERT_GT(u.pid, 0);
    ASSERT_TRUE(unit_run::Within(90, [&] {
      const std::string v = u.Item("ITXD");
      return v == "0" || v == "1";
    })) << u.Log();
    EXPECT_EQ(unit_run::Hostctl(u.root, "key exit tap >/dev/null"), 0);
  }
  const net_bridge::Unit& b = units[1];
  ASSERT_TRUE(unit_run::Within(240, [&] { return b.DepthNear(10); })) << b.Item("IDEP");
  ASSERT_NE(b.Item("YTVG"), "9");
  ASSERT_NE(b.Item("YST1"), "24");
  // (the host speaks as itself first: the message layer names a connection by the first header
  // on it)
  const std::string host = net_bridge::Ip(2), server = net_bridge::Ip(0);
  const std::string answer = net.In(2, "python3 " + source_path::Source("tests/fixtures/sonar_share_host.py") + " " +
                                           net_bridge::Ip(1) + " " + host + " change@" + host + ":STVG:9:1 change@" +
                                           server + ":STVG:9:1 transducer@" + server + ":3:24 register@" + host);
  EXPECT_EQ(answer, "settings\nrc=0\n") << b.Log();
  EXPECT_NE(b.Item("YTVG"), "9");
  EXPECT_NE(b.Item("YST1"), "24");
  EXPECT_TRUE(b.DepthNear(10)) << b.Item("IDEP");
  const std::string log = b.Log();
  size_t dropped = 0;
  for (size_t at = log.find("dropped from 0100527F (connection 0300527F)"); at != std::string::npos;
       at = log.find("dropped from 0100527F (connection 0300527F)", at + 1))
    ++dropped;
  EXPECT_EQ(dropped, 2u) << "the change and the transducer change";
}

}  // namespace
