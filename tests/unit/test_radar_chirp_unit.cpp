// The chirp radar on the boat network: running units and the radar stand-in's chirp radar
// (ornax-radar-standin --chirp), each in a network namespace of its own on one bridge that
// tshark records. Every unit finds the radar from its announcements, keeps it alive with
// heartbeats, follows its status, joins its spoke group and draws its spokes in the radar view.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "radar_standin_run.h"
#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace radar_chirp_unit_test {

using Sent = std::vector<std::string>;
using radar_standin_run::StandIn;
using radar_standin_run::StepToView;

const char kHeartbeat[] = "00 00 28 00 52 61 64 61 72 00 00 00";
const char kSeed[] = "SSEN=1 SSTS=1 SSFB=31 SENU=1";
const char kScene[] = "transducer=1 depth_m=10 noise=20";

bool Usable()
{
  return unit_run::Built("ornax") && unit_run::Built("korvel-hostctl") && unit_run::Built("ornax-radar-standin") &&
         net_bridge::Available();
}

// What the radar received from `ip`, from the `from`th datagram on.
Sent From(const StandIn& radar, const std::string& ip, size_t from = 0, const char* prefix = "rx")
{
  std::vector<std::string> senders;
  const Sent all = radar.Received(prefix, &senders);
  Sent out;
  for (size_t i = from; i < all.size(); ++i)
    if (senders[i] == ip) out.push_back(all[i]);
  return out;
}

// A float item as korvel-hostctl shows it, -1 for none.
float FloatItem(const net_bridge::Unit& unit, const char* key)
{
  const std::string v = unit.Item(key);
  if (v.empty() || v == "-") return -1;
  return strtof(v.c_str(), nullptr);
}

size_t Count(const Sent& s, const std::string& bytes) { return (size_t)std::count(s.begin(), s.end(), bytes); }

bool AllAre(const Sent& s, const std::string& bytes) { return Count(s, bytes) == s.size(); }

TEST(ChirpUnit, EveryUnitFindsTheRadarKeepsItAliveFollowsItsStatusAndLosesIt)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(3);  // two units, the chirp radar
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  StandIn radar(net, 2, "--chirp --silent");
  ASSERT_GT(radar.pid, 0);
  net_bridge::Unit u0(net, 0, kSeed, kScene), u1(net, 1, kSeed, kScene);
  ASSERT_GT(u0.pid, 0);
  ASSERT_GT(u1.pid, 0);
  const std::vector<std::string> ips = {net_bridge::Ip(0), net_bridge::Ip(1)};
  const auto both = [&](const std::string& item, const std::string& value) {
    return unit_run::Within(30, [&] { return u0.Item(item) == value && u1.Item(item) == value; });
  };
  ASSERT_TRUE(unit_run::Within(120, [&] { return u0.Item("CCST") == "3" && u1.Item("CCST") == "3"; }))
      << u0.Item("CCST") << " " << u1.Item("CCST");
  // Before any announcement the radar hears nothing (the units' heartbeat ticks have no endpoint).
  EXPECT_EQ(radar.Received(), Sent{});

  // Announced: every unit finds it, standing by, and sends it the heartbeat, once a second.
  radar.Tell("answer");
  EXPECT_TRUE(both("SRMC", "83")) << u0.Item("SRMC") << " " << u1.Item("SRMC") << u0.Log();
  EXPECT_TRUE(both("CRSE", "0")) << u0.Item("CRSE") << " " << u1.Item("CRSE");
  EXPECT_TRUE(both("IRDR", "1"));
  EXPECT_TRUE(both("CRXM", "0"));
  const auto counted = std::chrono::steady_clock::now();
  const size_t beats0 = Count(From(radar, ips[0]), kHeartbeat), beats1 = Count(From(radar, ips[1]), kHeartbeat);
  ASSERT_TRUE(unit_run::Within(30, [&] {
    return Count(From(radar, ips[0]), kHeartbeat) >= beats0 + 5 && Count(From(radar, ips[1]), kHeartbeat) >= beats1 + 5;
  }));
  EXPECT_GT(std::chrono::steady_clock::now() - counted, std::chrono::seconds(4)) << "not more often than once a second";
  for (const std::string& ip : ips) EXPECT_TRUE(AllAre(From(radar, ip), kHeartbeat)) << ip << ": only heartbeats so far";

  // The membership report of the device channel from each unit, and its join of the spoke group.
  for (const std::string& ip : ips) {
    EXPECT_TRUE(unit_run::Within(30, [&] {
      return capture.Count("igmp && ip.src == " + ip + " && igmp.record_type == 4 && igmp.maddr == 224.0.0.1") > 0;
    })) << ip;
    EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count("igmp && ip.src == " + ip + " && igmp.maddr == 239.238.55.73") > 0; }))
        << ip;
  }

  // The radar's status becomes the radar items; their echo sends the radar nothing.
  const size_t before = radar.Received().size();
  radar.Tell("range 8");
  EXPECT_TRUE(unit_run::Within(30, [&] { return FloatItem(u0, "CRRG") == 1.5f && FloatItem(u1, "CRRG") == 1.5f; }))
      << u0.Item("CRRG") << " " << u1.Item("CRRG");
  radar.Tell("preset 2 1 50 0 0 0 0 0 0");  // offshore, automatic gain, no rain clutter
  EXPECT_TRUE(both("SRMO", "2"));
  EXPECT_TRUE(both("CRGN", "0")) << u0.Item("CRGN") << " " << u1.Item("CRGN");
  EXPECT_TRUE(both("SRFC", "0"));
  radar.Tell("preset 2 0 77 0 0 0 20 1 9");  // gain 77, sea clutter 20, rain clutter 9
  EXPECT_TRUE(both("CRGN", "77")) << u0.Item("CRGN") << " " << u1.Item("CRGN");
  EXPECT_TRUE(both("CRSC", "20"));
  EXPECT_TRUE(both("SRFC", "9"));
  for (const std::string& ip : ips) EXPECT_TRUE(AllAre(From(radar, ip, before), kHeartbeat)) << ip;

  // The next range out by ZOOM OUT in the first unit's radar view: the radar gets its index 9
  // (2 nm), the unit's 'SRRI' 8, and the radar's status takes both units to 2 nm, the echo
  // sending nothing again.
  ASSERT_TRUE(StepToView(u0, "160")) << unit_run::Status(u0.root, "")["view"];
  const size_t beforeZoom = radar.Received().size();
  ASSERT_EQ(unit_run::Hostctl(u0.root, "key zoomout tap >/dev/null"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return Count(From(radar, ips[0], beforeZoom), "01 01 28 00 00 09") > 0; }))
      << testing::PrintToString(From(radar, ips[0], beforeZoom));
  EXPECT_TRUE(unit_run::Within(30, [&] { return u0.Item("SRRI") == "8"; })) << u0.Item("SRRI");
  EXPECT_TRUE(unit_run::Within(30, [&] { return FloatItem(u0, "CRRG") == 2.0f && FloatItem(u1, "CRRG") == 2.0f; }))
      << u0.Item("CRRG") << " " << u1.Item("CRRG");
  Sent zoomed = From(radar, ips[0], beforeZoom);
  zoomed.erase(std::remove(zoomed.begin(), zoomed.end(), std::string(kHeartbeat)), zoomed.end());
  EXPECT_EQ(zoomed, Sent{"01 01 28 00 00 09"});
  EXPECT_TRUE(AllAre(From(radar, ips[1], beforeZoom), kHeartbeat));

  // A new spoke group: every unit joins it and leaves the old one.
  radar.Tell("group 239.238.55.74 6003");
  for (const std::string& ip : ips) {
    EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count("igmp && ip.src == " + ip + " && igmp.maddr == 239.238.55.74") > 0; }))
        << ip;
    EXPECT_TRUE(unit_run::Within(30, [&] {
      return capture.Count("ip.src == " + ip + " && (igmp.type == 0x17 || igmp.record_type == 3) && igmp.maddr == 239.238.55.73") > 0;
    })) << ip;
  }

  // Transmitting at the radar (another display's doing): every unit shows it.
  radar.Tell("transmit");
  EXPECT_TRUE(both("CRSE", "1"));
  EXPECT_TRUE(both("CRXM", "1"));
  // The radar falls silent: gone after 6 s (not before 5), transmission off and standby asked.
  const size_t beforeLoss = radar.Received().size();
  radar.Tell("silent");
  const auto silent = std::chrono::steady_clock::now();
  ASSERT_TRUE(both("CRSE", "3")) << u0.Item("CRSE") << " " << u1.Item("CRSE");
  EXPECT_GT(std::chrono::steady_clock::now() - silent, std::chrono::seconds(5));
  EXPECT_TRUE(both("CRXM", "0"));
  EXPECT_TRUE(both("IRDR", "0"));
  for (const std::string& ip : ips) EXPECT_EQ(Count(From(radar, ip, beforeLoss), "10 00 28 00 00"), 1u) << ip;
  // It speaks again: found again, transmitting as it reports.
  radar.Tell("answer");
  EXPECT_TRUE(both("CRSE", "1")) << u0.Item("CRSE") << " " << u1.Item("CRSE");
  EXPECT_TRUE(both("SRMC", "83"));

  // The membership report again 63 s after the first, from each unit.
  for (const std::string& ip : ips) {
    const std::string report = "igmp && ip.src == " + ip + " && igmp.record_type == 4 && igmp.maddr == 224.0.0.1";
    std::vector<std::string> times;
    for (int i = 0; i < 60 && times.size() < 2; ++i) {  // (tshark reads the whole capture each time: a slow pace)
      times = capture.Frames(report, {"frame.time_epoch"});
      if (times.size() < 2) std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    ASSERT_GE(times.size(), 2u) << ip;
    EXPECT_NEAR(atof(times[1].c_str()) - atof(times[0].c_str()), 63.0, 3.0) << ip;
  }
  capture.Stop();
}

// Screen points of the frozen chirp scene at 1.5 nm (240 pixels of radius, the view's centre at
// 400, 240), one in each eighth of the turn that holds echoes (the data task redraws the eighths
// the latest spokes fell in, and a late picture cycle can leave one for the next scan): the coast's
// land at 24 and 49 degrees, the rain cell at 127 and at its clockwise edge at 144 degrees, the
// three targets.
const int kEchoes[][2] = {{470, 80}, {540, 120}, {491, 309}, {465, 331}, {365, 318}, {340, 188}, {504, 214}};
const int* const kLand = kEchoes[1];
const int* const kRainEdge = kEchoes[3];

bool Black(const unit_run::UnitScreen& s, const int* p)
{
  const unsigned char* c = s.at(p[0], p[1]);
  return c[0] == 0 && c[1] == 0 && c[2] == 0;
}

// A whole scan on the screen and the "Radar Ready" bar along the bottom gone.
bool WholeScanShown(const unit_run::UnitScreen& s)
{
  static const unsigned char barGrey[3] = {90, 89, 90};
  if (s.width != 800 || s.height != 480 || s.Same(200, 470, barGrey)) return false;
  for (const int* p : kEchoes)
    if (Black(s, p)) return false;
  return true;
}

// The radar view of a unit on the chirp radar's network, its scene frozen: after a scan of raw
// spokes the screen equals the reviewed picture tests/golden/unit/radar_chirp_view_160.png (the
// scene at 1.5 nm with its six rings, the bearing scale, the gain, sea and rain gauges, the mode
// "Harbor"), its coast shown only within the range dial; the radar standing by takes the echoes
// away, and a scan of run-length coded spokes draws the same picture again.
TEST(ChirpUnit, TheRadarViewDrawsTheRadarsSpokesRawAndRunLengthCoded)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(2);  // the unit, the chirp radar
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 1, "--chirp --frozen");
  ASSERT_GT(radar.pid, 0);
  // The range index of 1.5 nm, which the radar's status reports: six rings.
  net_bridge::Unit unit(net, 0, std::string(kSeed) + " SRGG=1 SRRI=7", kScene);
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit.Item("CCST") == "3"; })) << unit.Item("CCST");
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("SRMC") == "83" && unit.Item("CRSE") == "0"; }))
      << unit.Item("SRMC") << " " << unit.Item("CRSE");
  ASSERT_TRUE(StepToView(unit, "160")) << unit_run::Status(unit.root, "")["view"];
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/radar_chirp_view_160.png";
  unit_run::UnitScreen shot;
  // A scan of the radar's spokes on the screen, then the screen against the golden (a new golden
  // is taken only from whole scans).
  const auto scanMatches = [&] {
    if (!unit_run::Within(60, [&] { return unit_run::TakeScreenshot(unit.root, "scan.png", &shot) && WholeScanShown(shot); }))
      return std::string("no whole scan on the screen; last in ") + unit.root + "/scan.png";
    const std::string match = unit_run::MatchGolden(unit.root, golden, "chirp.png",
                                                    unit_run::ScreenBox{0, 0, 1 << 20, 1 << 20}, {}, 90, WholeScanShown);
    if (!match.empty() || !unit_run::ReadPng(unit.root + "/chirp.png", &shot)) return match;
    // Nothing beyond the range dial left of the gauges and above the readout boxes.
    const int beyond = radar_standin_run::ColouredBeyondTheDial(shot, 400, 239, {0, 0, 679, 435});
    return beyond == 0 ? std::string() : std::to_string(beyond) + " echo pixels beyond the range dial";
  };
  radar.Tell("transmit");
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "1"; })) << unit.Item("CRSE");
  ASSERT_EQ(scanMatches(), "") << "raw spokes";

  // Standing by: the echoes go (the data task's spokes with them).
  radar.Tell("standby");
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "0"; })) << unit.Item("CRSE");
  ASSERT_TRUE(unit_run::Within(30, [&] {
    return unit_run::TakeScreenshot(unit.root, "standby.png", &shot) && Black(shot, kRainEdge) && Black(shot, kLand);
  })) << "the echoes stay while the radar stands by";
  radar.Tell("rle");
  radar.Tell("transmit");
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "1"; })) << unit.Item("CRSE");
  EXPECT_EQ(scanMatches(), "") << "run-length coded spokes";
}

// The rows of the unit's open menu, the highlighted one marked ">".
std::vector<std::string> Rows(const net_bridge::Unit& unit)
{
  std::vector<std::string> rows;
  const std::string text = unit_run::Status(unit.root, "menu")["menu"];
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('|', at), text.size());
    rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

bool HasRow(const std::vector<std::string>& rows, const std::string& row)
{
  return std::count(rows.begin(), rows.end(), row) + std::count(rows.begin(), rows.end(), ">" + row) > 0;
}

// Key clicks of the unit's buzzer journal: all, and the refused ones.
size_t Clicks(const net_bridge::Unit& unit, bool badOnly)
{
  std::istringstream journal(unit_run::ReadAll(unit.root + "/dev/buzzer0"));
  size_t n = 0;
  long long ms;
  unsigned hz;
  while (journal >> ms >> hz) n += hz != 0 && (!badOnly || hz == 990 || hz == 1330);
  return n;
}

// The chirp radar's service items in the main menu's "Radar" sub-menu of a super-user ('SMSU'),
// each run by EAST against the stand-in's log: "Setup Telnet To Radar" opens the wired adaptor's
// telnet (0A 10 29 00, a good click) and, run again, closes it (0B 10 29 00); "Set Ip Static" and
// "Set Ip DHCP" send the adaptor its address set-up; the two product-code writes and "Read NVM"
// send the radar two memory requests each, the two codes' writes differing, and the radar's answer
// to the read shows in a box.
TEST(ChirpUnit, TheServiceItemsOfTheRadarMenuSendTheirRequests)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(2);  // the unit, the chirp radar
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 1, "--chirp");
  ASSERT_GT(radar.pid, 0);
  net_bridge::Unit unit(net, 0, std::string(kSeed) + " SMSU=1", kScene);
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit.Item("CCST") == "3"; })) << unit.Item("CCST");
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("SRMC") == "83" && unit.Item("CRSE") == "0"; }))
      << unit.Item("SRMC") << " " << unit.Item("CRSE");
  const std::string ip = net_bridge::Ip(0);

  // The main menu (MENU: the view's own menu, MENU again: the main menu), its tabs stepped
  // through until one holds "Radar", into its rows and the sub-menu: each key pressed once and its
  // sign awaited.
  const unit_run::UnitKeys keys(unit.root, unit.pid);
  const auto menu = [&] { return unit.Item("CMNU"); };
  ASSERT_TRUE(unit_run::PressOnce(keys, "menu", [&] { return menu() != "0" && menu() != "-" && !menu().empty(); })) << menu();
  if (menu() != "3") {
    ASSERT_TRUE(unit_run::PressOnce(keys, "menu", [&] { return menu() == "3"; })) << menu();
  }
  for (int tab = 0; tab < 8 && !HasRow(Rows(unit), "Radar"); ++tab) {
    const std::vector<std::string> at = Rows(unit);
    ASSERT_TRUE(unit_run::PressOnce(keys, "east", [&] { return Rows(unit) != at; })) << testing::PrintToString(at);
  }
  ASSERT_TRUE(HasRow(Rows(unit), "Radar")) << testing::PrintToString(Rows(unit));
  ASSERT_TRUE(unit_run::StepToRow(keys, "south", "Radar", 16)) << testing::PrintToString(Rows(unit));
  ASSERT_TRUE(unit_run::PressOnce(keys, "east", [&] { return HasRow(Rows(unit), "Setup Telnet To Radar"); }))
      << testing::PrintToString(Rows(unit));

  // Each item run: what the stand-in received after it (prefix "wa": the wired adaptor, "rx": the
  // radar, its heartbeats left out) and the clicks it gave.
  struct Run {
    Sent sent;
    size_t clicks, bad;
  };
  const auto run = [&](const std::string& row, const char* prefix, size_t want) {
    Run r;
    if (!unit_run::StepToRow(keys, "south", row, 16)) {
      ADD_FAILURE() << row << ": " << testing::PrintToString(Rows(unit));
      return r;
    }
    const size_t before = From(radar, ip, 0, prefix).size(), clicks = Clicks(unit, false), bad = Clicks(unit, true);
    // (Key() sends an EAST no sooner than the menu's hold-off after the last SOUTH allows)
    if (!unit_run::PressOnce(keys, "east", [&] { return Clicks(unit, false) > clicks; })) {
      ADD_FAILURE() << row << ": no click";
      return r;
    }
    const auto sent = [&] {
      Sent all = From(radar, ip, 0, prefix);
      all.erase(all.begin(), all.begin() + (long)before);
      all.erase(std::remove(all.begin(), all.end(), std::string(kHeartbeat)), all.end());
      return all;
    };
    EXPECT_TRUE(unit_run::Within(20, [&] { return sent().size() >= want; })) << row << ": " << testing::PrintToString(sent());
    r.sent = sent();
    r.clicks = Clicks(unit, false) - clicks, r.bad = Clicks(unit, true) - bad;
    return r;
  };
  Run telnet = run("Setup Telnet To Radar", "wa", 1);
  EXPECT_EQ(telnet.sent, Sent{"0A 10 29 00"});
  EXPECT_EQ(telnet.bad, 0u);
  telnet = run("Setup Telnet To Radar", "wa", 1);
  EXPECT_EQ(telnet.sent, Sent{"0B 10 29 00"});
  EXPECT_EQ(run("Set Ip Static", "wa", 1).sent,
            Sent{"09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 C0 A8 1F 01 FF FF FF 00"});
  EXPECT_EQ(run("Set Ip DHCP", "wa", 1).sent, Sent{"09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 FF FF FF FF FF FF FF FF"});
  const Run qz = run("Write Product Code QZ", "rx", 2), viz = run("Write Product Code VIZ", "rx", 2);
  // The read last: the radar's answer comes up in a box, which takes the keys.
  const Run read = run("Read NVM", "rx", 2);
  EXPECT_TRUE(unit_run::Within(20, [&] { return unit_run::Status(unit.root, "boxes")["boxes"].find("Device:0x") != std::string::npos; }))
      << unit_run::Status(unit.root, "boxes")["boxes"];
  ASSERT_EQ(read.sent.size(), 2u) << testing::PrintToString(read.sent);
  for (const std::string& s : read.sent) EXPECT_EQ(s.substr(0, 11), "06 07 28 00") << s;
  ASSERT_EQ(qz.sent.size(), 2u) << testing::PrintToString(qz.sent);
  ASSERT_EQ(viz.sent.size(), 2u) << testing::PrintToString(viz.sent);
  for (const Sent* w : {&qz.sent, &viz.sent})
    for (const std::string& s : *w) EXPECT_EQ(s.substr(0, 11), "05 07 28 00") << s;
  EXPECT_NE(qz.sent, viz.sent);
  for (const Run* r : {&read, &qz, &viz}) EXPECT_EQ(r->bad, 0u);
}

}  // namespace radar_chirp_unit_test
