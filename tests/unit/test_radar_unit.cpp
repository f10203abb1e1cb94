// The pulse radar on the boat network: running units, the radar stand-in (ornax-radar-standin)
// and a peer of the test's own, each in a network namespace of its own on one bridge that
// tshark records. The unit wired to the radar (its "eth0" carries the alias "eth0:serv") finds
// the stand-in, sets it up and turns settings into the radar's bytes; a client unit joins the
// master's picture group and mirrors its radar state.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge_unit.h"
#include "l_types.h"
#include "net_bridge.h"
#include "radar_standin_run.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace radar_unit_test {

using Sent = std::vector<std::string>;

const char kAlias[] = "127.82.0.101/24 dev eth0 label eth0:serv";

// The set-up the server sends once the radar is found, as the server's orders give it, with no
// model known yet (gain 46 and sea clutter 13 at range index 0).
const Sent kRadarData = {"26 A0 02 00 0D", "26 A1 04 00 0D", "26 A2 04 0D", "26 A3 04 0D"};
const Sent kPresets = {"26 A9 11 0D", "26 FD 11 0D", "26 A7 11 0D", "26 72 FF 0D", "24 4E 11 0D"};
Sent PostWarmUpAndSetUp()
{
  Sent all;
  for (const Sent& part :
       {kRadarData,
        Sent{"26 69 22 0D", "26 78 01 E0 0D", "26 79 01 E0 0D", "26 62 00 0D", "26 A5 00 0D", "26 AC 00 0D",
             "26 FF 00 0D", "26 9B 00 00 0D", "26 FB 00 0D", "26 FC 01 0D"},
        kPresets,
        Sent{"26 81 0B 0D", "26 82 0B 0D", "26 83 00 0D", "26 84 00 0D", "26 87 00 0D", "26 88 04 0D", "26 86 DD 0D",
             "26 B8 06 0D"},
        kRadarData,
        Sent{"26 69 22 0D", "26 78 01 E0 0D", "26 79 01 E0 0D", "26 A4 00 0D", "26 20 00 E7 0D", "24 41 22 0D",
             "26 49 00 0D", "26 45 00 0D", "26 52 48 0D", "26 10 00 00 0D", "26 73 00 0D", "26 FF 00 0D",
             "24 67 00 0D", "24 80 00 0D", "24 47 2E 0D", "24 53 0D 0D", "26 46 00 0D", "26 44 A6 0D",
             "26 30 00 00 0D", "26 9C 00 00 00 00 0D"}})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

using StandIn = radar_standin_run::StandIn;
using radar_standin_run::StepToView;

Sent After(const Sent& all, size_t from) { return from < all.size() ? Sent(all.begin() + (long)from, all.end()) : Sent{}; }

// Where the run `want` starts in `got` at or after `from`; npos when it does not.
size_t Find(const Sent& got, const Sent& want, size_t from = 0)
{
  for (size_t i = from; i + want.size() <= got.size(); ++i)
    if (std::equal(want.begin(), want.end(), got.begin() + (long)i)) return i;
  return std::string::npos;
}

// ---- A peer of the unit network, hand-encoded as any other unit would speak it ----
void Put32(std::vector<U8>& b, U32 v)
{
  for (int i = 0; i < 4; ++i) b.push_back((U8)(v >> (8 * i)));
}
U32 Get32(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

// One message: the 72-byte header (signature "GMSG", id, flags, size, source and destination
// addresses, tokens), then the payload.
std::vector<U8> Message(U32 id, const std::vector<U8>& payload, const std::string& from, const std::string& to, U32 toPort)
{
  std::vector<U8> b;
  Put32(b, 0x47534D47);
  Put32(b, id);
  Put32(b, 0);
  Put32(b, (U32)payload.size());
  for (const auto& [ip, port] : {std::make_pair(from, 40000u), std::make_pair(to, toPort)}) {
    Put32(b, 0);
    in_addr a;
    inet_pton(AF_INET, ip.c_str(), &a);
    const U8* p = (const U8*)&a.s_addr;
    b.insert(b.end(), p, p + 4);
    Put32(b, port);
    Put32(b, 0);
    Put32(b, 0);
  }
  for (int i = 0; i < 8; ++i) b.push_back(0);
  for (int i = 0; i < 8; ++i) b.push_back(0xFF);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

std::vector<U8> SettingChange(const char* key, U32 value)
{
  std::vector<U8> p;
  Put32(p, 1);
  Put32(p, 138);
  p.insert(p.end(), key, key + 4);
  Put32(p, value);
  p.push_back(1);
  return p;
}
U32 FloatBits(F32 f)
{
  U32 v;
  memcpy(&v, &f, 4);
  return v;
}

// The test's peer: a thread in a member's namespace that registers with the master as a radar
// client (unless told not to), sends messages to the master's radar port (or to another
// address) and takes what the server sends to its client port 50113.
class Peer {
 public:
  Peer(const net_bridge::Bridge& net, int member, std::string master, bool asClient = true) : master_(std::move(master))
  {
    ip_ = net_bridge::Ip(member);
    if (asClient) Register();
    thread_ = std::thread([this, &net, member] {
      if (!net.Enter(member)) return;
      listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const int on = 1;
      setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      sockaddr_in me = {};
      me.sin_family = AF_INET;
      me.sin_port = htons(50113);
      inet_pton(AF_INET, ip_.c_str(), &me.sin_addr);
      if (bind(listener_, (sockaddr*)&me, sizeof me) != 0 || listen(listener_, 4) != 0) return;
      ready_ = true;
      std::vector<int> links;
      while (!stop_) {
        std::vector<pollfd> p = {{listener_, POLLIN, 0}};
        for (int l : links) p.push_back({l, POLLIN, 0});
        if (poll(p.data(), p.size(), 100) <= 0) {
          Outbox();
          continue;
        }
        if (p[0].revents & POLLIN) links.push_back(accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        for (size_t i = 1; i < p.size(); ++i) {
          if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
          U8 b[4096];
          const ssize_t n = recv(p[i].fd, b, sizeof b, 0);
          if (n > 0) {
            std::lock_guard<std::mutex> hold(lock_);
            stream_.insert(stream_.end(), b, b + n);
          }
        }
        Outbox();
      }
      for (int l : links) close(l);
      close(listener_);
    });
    for (int i = 0; i < 200 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Peer()
  {
    stop_ = true;
    thread_.join();
  }
  bool Ready() const { return ready_; }
  // A message to the master's port 50112 (sent from the peer's thread, in its namespace).
  void Send(U32 id, const std::vector<U8>& payload) { SendTo(master_, 50112, id, payload, ip_); }
  // A message to to:port whose header claims the address `claimed`.
  void SendTo(const std::string& to, U32 port, U32 id, const std::vector<U8>& payload, const std::string& claimed)
  {
    std::lock_guard<std::mutex> hold(lock_);
    outbox_.push_back({to, port, Message(id, payload, claimed, to, port)});
  }
  // The radar client's registration with the master (its identity word 0x00AB0003).
  void Register()
  {
    std::vector<U8> request;
    Put32(request, 1);
    Put32(request, 1);
    Put32(request, 0x00AB0003);
    Send(983107, request);
  }
  // The setting changes received so far: their 17-byte payloads.
  std::vector<std::vector<U8>> Settings()
  {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::vector<U8>> out;
    size_t at = 0;
    while (at + 72 <= stream_.size()) {
      const U32 size = Get32(&stream_[at + 12]);
      if (at + 72 + size > stream_.size()) break;
      if (Get32(&stream_[at + 4]) == 983106) out.emplace_back(stream_.begin() + (long)at + 72, stream_.begin() + (long)(at + 72 + size));
      at += 72 + size;
    }
    return out;
  }

 private:
  struct Outgoing {
    std::string to;
    U32 port;
    std::vector<U8> bytes;
  };
  void Outbox()
  {
    std::vector<Outgoing> out;
    {
      std::lock_guard<std::mutex> hold(lock_);
      out.swap(outbox_);
    }
    for (const Outgoing& m : out) {
      const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in to = {};
      to.sin_family = AF_INET;
      to.sin_port = htons((uint16_t)m.port);
      inet_pton(AF_INET, m.to.c_str(), &to.sin_addr);
      if (connect(s, (sockaddr*)&to, sizeof to) == 0) {
        if (send(s, m.bytes.data(), m.bytes.size(), MSG_NOSIGNAL) != (ssize_t)m.bytes.size()) fprintf(stderr, "peer: short send\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // read before the close
      }
      close(s);
    }
  }
  std::string master_, ip_;
  std::thread thread_;
  std::atomic<bool> ready_{false}, stop_{false};
  int listener_ = -1;
  std::mutex lock_;
  std::vector<U8> stream_;
  std::vector<Outgoing> outbox_;
};

std::string Key(const std::vector<U8>& payload) { return payload.size() >= 12 ? std::string(payload.begin() + 8, payload.begin() + 12) : ""; }

bool Usable()
{
  return unit_run::Built("ornax") && unit_run::Built("korvel-hostctl") && unit_run::Built("ornax-radar-standin") &&
         net_bridge::Available();
}

TEST(RadarUnit, TheMasterFindsTheRadarSetsItUpAndTurnsSettingsIntoItsBytes)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(3);  // the unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  StandIn radar(net, 1);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit unit(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(120, [&] { return unit.Item("CCST") == "3"; })) << unit.Item("CCST") << unit.Log();

  // The warm-up query and the presets (after the commands of the first start's range, gain
  // and sea clutter), answered: found, set up, ready.
  const Sent first = {"26 9A 11 0D", "26 A9 11 0D", "26 FD 11 0D", "26 A7 11 0D", "26 72 FF 0D", "24 4E 11 0D"};
  Sent setUp = first;
  for (const std::string& s : PostWarmUpAndSetUp()) setUp.push_back(s);
  size_t found = std::string::npos;
  ASSERT_TRUE(unit_run::Within(90, [&] { return (found = Find(radar.Received(), setUp)) != std::string::npos; }))
      << testing::PrintToString(radar.Received()) << unit.Log();
  EXPECT_EQ(Find(radar.Received(), {first[0]}), found) << "the first status query";
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "3"; })) << unit.Item("CRSE");
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("SRMC") == "10"; })) << "the stand-in's model";

  // Settings from a peer's setting changes become the radar's bytes.
  Peer peer(net, 2, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  struct Case {
    const char* key;
    U32 value;
    std::string bytes;
  };
  const std::vector<Case> table = {
      {"CRRG", FloatBits(48.0f), "26 21 5B 40 0D"},
      {"CRGN", 256, ""},
      {"CRGN", 255, "24 47 FF 0D"},
      {"SRFC", 9, "26 46 00 0D"},
      {"SRFC", 8, "26 46 88 0D"},
      {"SRPP", FloatBits(90.0f), "26 AA 01 00 0D"},
      {"SRPP", FloatBits(359.9f), "26 AA 03 FF 0D"},
      {"SRPP", FloatBits(360.0f), "26 AA 00 00 0D"},
      {"SRHA", 24, "26 30 00 18 0D"},
      {"SRSB", 100, ""},  // (the start alone sends nothing)
      {"SRSE", 200, "26 9C 00 34 00 98 0D"},
      {"SRHA", 0, "26 30 00 00 0D"},
      {"SRSB", 100, ""},
      {"SRSE", 200, "26 9C 00 64 00 C8 0D"},
  };
  for (const Case& c : table) {
    const size_t before = radar.Received().size();
    peer.Send(983106, SettingChange(c.key, c.value));
    if (std::string(c.key) == "SRSB") {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the start is taken before the end
      continue;
    }
    EXPECT_TRUE(unit_run::Within(20, [&] { return Find(radar.Received(), {c.bytes}, before) != std::string::npos; }))
        << c.key << " " << c.value << ": " << testing::PrintToString(After(radar.Received(), before));
  }

  // A client's registration: the 54 setting changes, in order, 17 bytes each (the peer, a client
  // already, also gets the changes that follow the range: the run is looked for among them).
  peer.Send(983106, SettingChange("CRRG", FloatBits(1.5f)));
  ASSERT_TRUE(unit_run::Within(20, [&] { return unit.Item("CRRG").rfind("1.5", 0) == 0; })) << unit.Item("CRRG");
  const size_t already = peer.Settings().size();
  std::vector<U8> request;
  Put32(request, 1);
  Put32(request, 1);
  Put32(request, 0x00AB0003);
  peer.Send(983107, request);
  std::vector<std::string> want = {"CRSE", "SRMC", "CRXM", "CRXT", "SRIR", "SRHA", "SRPP", "CRSC"};
  for (int i = 0; i < 17; ++i) want.push_back("SS" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  for (const char* k : {"SRFC", "CRRG", "SRRI", "SRCT", "SRFT", "SRSB", "SRSE", "SRTR", "SRTP", "SRTD", "SRMB", "CRGN"})
    want.push_back(k);
  for (int i = 0; i < 17; ++i) want.push_back("SG" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  std::vector<std::vector<U8>> all;
  std::vector<std::string> keys;
  size_t at = std::string::npos;
  EXPECT_TRUE(unit_run::Within(20, [&] {
    all = peer.Settings();
    keys.clear();
    for (size_t i = already; i < all.size(); ++i) keys.push_back(Key(all[i]));
    return (at = Find(keys, want)) != std::string::npos;
  })) << testing::PrintToString(keys);
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::vector<U8>> sync(all.begin() + (long)(already + at), all.begin() + (long)(already + at + 54));
  for (const std::vector<U8>& s : sync) {
    EXPECT_EQ(s.size(), 17u);
    EXPECT_EQ(Get32(s.data()), 1u) << "version";
    EXPECT_EQ(Get32(s.data() + 4), 138u);
    if (Key(s) != "CRRG") continue;
    EXPECT_EQ(std::vector<U8>(s.begin() + 12, s.begin() + 16), (std::vector<U8>{0x00, 0x00, 0xC0, 0x3F}));
  }

  // The radar falls silent: not present after more than 30 s, not before.
  radar.Tell("silent");
  const auto silent = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(90, [&] { return unit.Item("CRSE") == "0"; })) << unit.Item("CRSE");
  EXPECT_GT(std::chrono::steady_clock::now() - silent, std::chrono::seconds(30));
  // It answers again: the post-warm-up processing repeats.
  const size_t quiet = radar.Received().size();
  radar.Tell("answer");
  // (its fixed part: the set-up's values have moved with the settings since)
  const Sent whole = PostWarmUpAndSetUp(), again(whole.begin(), whole.begin() + 27);
  EXPECT_TRUE(unit_run::Within(60, [&] { return Find(radar.Received(), again, quiet) != std::string::npos; }))
      << testing::PrintToString(After(radar.Received(), quiet));
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "3"; })) << unit.Item("CRSE");

  // On the wire: the commands are broadcasts from the unit to the radar's port, the empty one
  // among them, and nothing of the radar's reached the unit's own broadcasts.
  capture.Stop();
  capture.ReadTogether({{"ip.src == 127.82.0.1 && ip.dst == 255.255.255.255 && udp.dstport == 10001",
                         {"udp.length", "data.data"}},
                        {"ip.src == 127.82.0.1 && ip.dst == 255.255.255.255 && udp.dstport == 10001 && udp.length == 8"},
                        {"ip.dst == 255.255.255.255 && !(ip.src == 127.82.0.1)"}});
  const std::vector<std::string> broadcasts =
      capture.Frames("ip.src == 127.82.0.1 && ip.dst == 255.255.255.255 && udp.dstport == 10001", {"udp.length", "data.data"});
  ASSERT_GE(broadcasts.size(), found + setUp.size());
  for (size_t i = 0; i < setUp.size(); ++i) {
    std::string hex = setUp[i];
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    for (char& ch : hex) ch = (char)tolower(ch);
    EXPECT_EQ(broadcasts[found + i], std::to_string(8 + (setUp[i].size() + 1) / 3) + "|" + hex) << i;
  }
  EXPECT_GE(capture.Count("ip.src == 127.82.0.1 && ip.dst == 255.255.255.255 && udp.dstport == 10001 && udp.length == 8"), 1u)
      << "the empty datagram of the refused gain";
  EXPECT_EQ(capture.Count("ip.dst == 255.255.255.255 && !(ip.src == 127.82.0.1)"), 0u);
}

TEST(RadarUnit, AnAutoTuneWithoutCompletionFailsAndAHeartbeatWhileTransmittingStopsIt)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(3);  // the unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 1);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit unit(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return unit.Item("CRSE") == "3"; })) << unit.Item("CRSE") << unit.Log();
  Peer peer(net, 2, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());

  // An auto tune the radar never completes: tune failure after more than 20 s.
  radar.Tell("no-tune-complete");
  const auto started = std::chrono::steady_clock::now();  // the tune starts at the request at the earliest
  peer.Send(983106, SettingChange("CRAT", 1));
  ASSERT_TRUE(unit_run::Within(20, [&] { return Find(radar.Received(), {"26 4D 00 0D"}) != std::string::npos; }))
      << testing::PrintToString(radar.Received()) << unit.Log();
  EXPECT_TRUE(unit_run::Within(20, [&] { return unit.Item("CRSE") == "5"; })) << unit.Item("CRSE");
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Item("CRSE") == "10"; })) << unit.Item("CRSE");
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

  // Transmission on: the radar transmits and the state is active.
  peer.Send(983106, SettingChange("CRXM", 1));
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "9"; })) << unit.Item("CRSE");
  EXPECT_NE(Find(radar.Received(), {"26 74 11 0D"}), std::string::npos);
  // A heartbeat reply while active without timed transmission: ready, and transmission off.
  const size_t before = radar.Received().size();
  radar.Tell("notice 23 AB");
  EXPECT_TRUE(unit_run::Within(30, [&] { return Find(radar.Received(), {"26 74 00 0D"}, before) != std::string::npos; }))
      << testing::PrintToString(After(radar.Received(), before));
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRSE") == "3" && unit.Item("CRXM") == "0"; }))
      << unit.Item("CRSE") << " " << unit.Item("CRXM");
}

TEST(RadarUnit, AClientUnitJoinsTheMastersPictureGroupAndMirrorsItsRadar)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  StandIn radar(net, 2);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(120, [&] { return master.Item("CCST") == "3" && client.Item("CCST") == "3"; }))
      << master.Item("CCST") << " " << client.Item("CCST");
  ASSERT_TRUE(unit_run::Within(90, [&] { return master.Item("CRSE") == "3"; })) << master.Log();
  // Registered: the server's synchronisation gives the client the master's radar.
  EXPECT_TRUE(unit_run::Within(120, [&] { return client.Item("CRSE") == "3" && client.Item("SRMC") == "10"; }))
      << client.Item("CRSE") << " " << client.Item("SRMC") << client.Log();

  // Transmit on at the master (a peer's setting change): the stand-in transmits, its packets go
  // to the picture group, and the client follows.
  Peer peer(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  peer.Send(983106, SettingChange("CRXM", 1));
  EXPECT_TRUE(unit_run::Within(30, [&] { return client.Item("CRXM") == "1"; })) << client.Item("CRXM");
  EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count("ip.src == 127.82.0.1 && udp.dstport == 50881") > 10; }));
  EXPECT_TRUE(unit_run::Within(30, [&] { return master.Item("CRSE") == "9" && client.Item("CRSE") == "9"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE");

  // A gain change at the master reaches the radar and the client, whose echo sends nothing back:
  // by the time a later change has reached the client, the echo's notice has been handled.
  const std::string fromClient = "ip.src == 127.82.0.2 && tcp.dstport == 50112 && tcp.len > 0";
  const size_t sentBefore = capture.Count(fromClient);
  peer.Send(983106, SettingChange("CRGN", 130));
  EXPECT_TRUE(unit_run::Within(20, [&] { return Find(radar.Received(), {"24 47 82 0D"}) != std::string::npos; }));
  EXPECT_TRUE(unit_run::Within(20, [&] { return master.Item("CRGN") == "130" && client.Item("CRGN") == "130"; }))
      << master.Item("CRGN") << " " << client.Item("CRGN");
  peer.Send(983106, SettingChange("SRTD", 170));
  EXPECT_TRUE(unit_run::Within(20, [&] { return client.Item("SRTD") == "170"; })) << client.Item("SRTD");
  EXPECT_EQ(capture.Count(fromClient), sentBefore) << "no setting change from the client";

  // The client's membership report names the group the master's picture goes to; the master
  // joins none.
  const std::vector<std::string> groups = capture.Frames("ip.src == 127.82.0.1 && udp.dstport == 50881", {"ip.dst"});
  ASSERT_FALSE(groups.empty());
  EXPECT_GT(capture.Count("igmp && ip.src == 127.82.0.2 && igmp.maddr == " + groups[0]), 0u) << groups[0];
  EXPECT_EQ(capture.Count("igmp && ip.src == 127.82.0.1 && igmp.maddr == " + groups[0]), 0u);
  EXPECT_GT(capture.Count("tcp.dstport == 50112 && ip.src == 127.82.0.2"), 0u) << "the client's registration";

  // The master gone from discovery (the alias loses its address): the client's next step
  // leaves the group (an IGMP leave or a change to include nothing) and unregisters.
  peer.Send(983106, SettingChange("CRXM", 0));
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr del ") + kAlias)));
  const std::string leave =
      "ip.src == 127.82.0.2 && (igmp.type == 0x17 || igmp.record_type == 3) && igmp.maddr == " + groups[0];
  bool left = false;
  for (int i = 0; i < 90 && !left; ++i) {  // (tshark reads the whole capture each time: a slow pace)
    std::this_thread::sleep_for(std::chrono::seconds(2));
    left = capture.Count(leave) > 0;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count(fromClient) > sentBefore; })) << "the unregistration";
  capture.Stop();
}

// Times `text` occurs in `log`.
size_t Occurrences(const std::string& log, const std::string& text)
{
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// A host on the boat network that never registered as a radar client sends the master's setting
// port the changes a radar client would send, of the unit's own items (the transducer, sharing,
// the paired phone) and of the radar's (transmission): none is written, the drop told once for
// the host. A radar client's range and gain, sent after them, land and reach the radar.
TEST(RadarUnit, ANeverRegisteredHostsSettingChangesAreDroppedWhileARadarClientsRangeAndGainLand)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, the radar stand-in, a host never registered, a radar client
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 1);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit unit(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1 SEND=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(unit.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return unit.Item("CRSE") == "3" && unit.Item("SRMC") == "10"; }))
      << unit.Item("CRSE") << unit.Log();
  const std::vector<std::string> kept = {"SEND", "SSTS", "SBMO", "SBM1", "SBM2", "CRXM", "CRGN"};
  std::vector<std::string> before;
  for (const std::string& k : kept) before.push_back(unit.Item(k));
  ASSERT_EQ(before[0], "1");
  ASSERT_EQ(before[1], "1");

  Peer stranger(net, 2, net_bridge::Ip(0), false);
  ASSERT_TRUE(stranger.Ready());
  const size_t heard = radar.Received().size();
  struct Change {
    const char* key;
    U32 value;
  };
  for (const Change& c : {Change{"SEND", 0}, {"SSTS", 29}, {"SBMO", 1}, {"SBM1", 0xDDCCBBAA}, {"SBM2", 0xFFEE},
                          {"CRXM", 1}, {"CRGN", 99}})
    stranger.Send(983106, SettingChange(c.key, c.value));
  Peer client(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(client.Ready());
  // The client's registration is answered with the radar's settings: it is a client now.
  ASSERT_TRUE(unit_run::Within(30, [&] { return client.Settings().size() >= 54; })) << client.Settings().size();
  client.Send(983106, SettingChange("CRRG", FloatBits(1.5f)));
  client.Send(983106, SettingChange("CRGN", 130));
  EXPECT_TRUE(unit_run::Within(30, [&] { return Find(radar.Received(), {"24 47 82 0D"}, heard) != std::string::npos; }))
      << testing::PrintToString(After(radar.Received(), heard));
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Item("CRRG").rfind("1.5", 0) == 0 && unit.Item("CRGN") == "130"; }))
      << unit.Item("CRRG") << " " << unit.Item("CRGN");
  for (size_t i = 0; i + 1 < kept.size(); ++i) EXPECT_EQ(unit.Item(kept[i]), before[i]) << kept[i];
  EXPECT_EQ(unit.Item("CRSE"), "3") << "not transmitting";
  EXPECT_EQ(Find(After(radar.Received(), heard), {"26 74 11 0D"}), std::string::npos) << "no transmit on";
  EXPECT_EQ(Find(After(radar.Received(), heard), {"24 47 63 0D"}), std::string::npos) << "not the host's gain";
  EXPECT_EQ(Occurrences(unit.Log(), "(connection 0300527F) dropped"), 1u) << "told once for the host";
}

// A third host sends a client unit the master's setting changes with the master's address in
// their header: the client takes none of them (its radar stays ready, not transmitting), while
// a change that comes from the master, after them, lands.
TEST(RadarUnit, AClientObeysNoHostWhoseHeaderClaimsTheMastersAddress)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the third host
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 2);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] {
    return master.Item("CRSE") == "3" && client.Item("CRSE") == "3" && client.Item("SRMC") == "10";
  })) << master.Item("CRSE") << " " << client.Item("CRSE") << " " << client.Item("SRMC");
  // The client mirrors the master's radar once the master's synchronisation has come.
  const std::vector<std::string> kept = {"CRGN", "SRIR", "CRSC", "SRFC", "CRRG", "CRXM", "CRSE", "SRMC"};
  const auto mirrored = [&] {
    std::string differ;
    for (const std::string& k : kept)
      if (client.Item(k) != master.Item(k)) differ += " " + k + " " + client.Item(k) + "/" + master.Item(k);
    return differ;
  };
  ASSERT_TRUE(unit_run::Within(60, [&] { return mirrored().empty(); })) << mirrored();

  Peer host(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(host.Ready());
  struct Change {
    const char* key;
    U32 value;
  };
  for (const Change& c : {Change{"CRGN", 77}, {"SRIR", 2}, {"CRSC", 55}, {"SRFC", 4}, {"CRRG", FloatBits(6.0f)},
                          {"CRXM", 1}, {"CRSE", 9}, {"SRMC", 6}})
    host.SendTo(net_bridge::Ip(1), 50113, 983106, SettingChange(c.key, c.value), net_bridge::Ip(0));
  // Sent after them, through the master: the master's own change reaches the client.
  host.Send(983106, SettingChange("SRTD", 170));
  ASSERT_TRUE(unit_run::Within(30, [&] { return client.Item("SRTD") == "170"; })) << client.Item("SRTD");
  EXPECT_EQ(mirrored(), "");
  EXPECT_EQ(client.Item("CRXM"), "0");
  EXPECT_EQ(master.Item("CRSE"), "3");
  EXPECT_GE(Occurrences(client.Log(), "(connection 0400527F), not the radar master: dropped"), 8u);
}

// The radar falls silent while it transmits (it hears nothing then: the stop ordered at the loss
// does not reach it) and answers again with its picture: the master and its client show it
// present and transmitting, so that their menus offer to stop it.
TEST(RadarUnit, ARadarBackWhileTransmittingShowsTransmittingOnTheMasterAndItsClient)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 2);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return master.Item("CRSE") == "3" && client.Item("CRSE") == "3"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE");
  Peer peer(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  peer.Send(983106, SettingChange("CRXM", 1));
  ASSERT_TRUE(unit_run::Within(30, [&] { return master.Item("CRSE") == "9" && client.Item("CRXM") == "1"; }))
      << master.Item("CRSE") << " " << client.Item("CRXM");

  radar.Tell("silent");
  ASSERT_TRUE(unit_run::Within(90, [&] { return master.Item("CRSE") == "0" && master.Item("CRXM") == "0"; }))
      << master.Item("CRSE") << " " << master.Item("CRXM");
  radar.Tell("answer");  // still transmitting
  EXPECT_TRUE(unit_run::Within(60, [&] {
    return master.Item("CRSE") == "9" && master.Item("CRXM") == "1" && client.Item("CRXM") == "1";
  })) << master.Item("CRSE") << " " << master.Item("CRXM") << " " << client.Item("CRXM");
}

// Echoes on the screen in each quarter of the radar's disc (centre 400, 240; the heading line,
// the rings and the scale left out): the NE coast, the SE rain cell and the targets west.
bool EchoesInEveryQuarter(const unit_run::UnitScreen& s)
{
  if (s.width != 800 || s.height != 480) return false;
  int quarters[4] = {};
  for (int y = 10; y < 470; ++y)
    for (int x = 170; x < 630; ++x) {
      const int dx = x - 400, dy = y - 240;
      if (dx * dx + dy * dy > 225 * 225 || (x >= 398 && x <= 401)) continue;
      const unsigned char* p = s.at(x, y);
      // black, white and the greys of the rings' text, which the 16-bit screen tints green
      if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 48) continue;
      ++quarters[(dx >= 0 ? 1 : 0) + (dy >= 0 ? 2 : 0)];
    }
  return quarters[0] && quarters[1] && quarters[2] && quarters[3];
}

// The unit's radar view once its picture is whole and still: echoes in every quarter and the same
// screen over three turns of the antenna (the stand-in turns in about 2.6 s, slower on a loaded
// machine), so that a picture half drawn, or one the view has not yet redrawn, is not taken.
bool StillPicture(const net_bridge::Unit& unit, const std::string& name, unit_run::UnitScreen* s, int seconds)
{
  return unit_run::Within(seconds, [&] {
    unit_run::UnitScreen first;
    if (!unit_run::TakeScreenshot(unit.root, name, &first) || !EchoesInEveryQuarter(first)) return false;
    std::this_thread::sleep_for(std::chrono::seconds(8));
    return unit_run::TakeScreenshot(unit.root, name, s) && s->rgb == first.rgb;
  });
}

// The master's radar on a client unit: with the stand-in's scene frozen at 3 nm, once each unit's
// picture is whole and still, the client's radar view equals the master's, pixel for pixel, with
// no echo beyond the range dial on either. When
// no picture reaches the client for more than 30 s while it transmits in the radar view, it
// leaves the picture group and joins it again, on the wire.
TEST(RadarUnit, AClientsRadarViewEqualsTheMastersAndItRejoinsWhenNoPictureComes)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  StandIn radar(net, 2, "--frozen");
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return master.Item("CRSE") == "3" && client.Item("CRSE") == "3"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE");
  ASSERT_TRUE(StepToView(master, "160"));
  ASSERT_TRUE(StepToView(client, "160"));
  Peer peer(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  peer.Send(983106, SettingChange("CRRG", FloatBits(3.0f)));
  ASSERT_TRUE(unit_run::Within(30, [&] { return master.Item("SRRI") == "7" && client.Item("SRRI") == "7"; }))
      << master.Item("SRRI") << " " << client.Item("SRRI");
  peer.Send(983106, SettingChange("CRXM", 1));
  ASSERT_TRUE(unit_run::Within(30, [&] { return master.Item("CRSE") == "9" && client.Item("CRSE") == "9"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE");
  unit_run::UnitScreen m, c;
  ASSERT_TRUE(StillPicture(master, "master.png", &m, 120)) << "the master's picture never settled with echoes in every quarter";
  EXPECT_TRUE(unit_run::Within(60, [&] { return StillPicture(client, "client.png", &c, 0) && c.rgb == m.rgb; }))
      << unit_run::Differences(c, m, [](int, int) { return true; });
  // The coast reaches beyond the range: neither unit draws it outside the range dial.
  EXPECT_EQ(radar_standin_run::ColouredBeyondTheDial(m, 400, 239, {0, 0, 799, 435}), 0) << "master";
  EXPECT_EQ(radar_standin_run::ColouredBeyondTheDial(c, 400, 239, {0, 0, 799, 435}), 0) << "client";

  // The bridge no longer passes the picture to the client (its port forgets the group and takes no
  // flooded multicast): after more than 30 s without a picture datagram (and within the network
  // step that follows) the client leaves the group and joins it again, which the bridge learns.
  const std::vector<std::string> groups = capture.Frames("ip.src == 127.82.0.1 && udp.dstport == 50881", {"ip.dst"});
  ASSERT_FALSE(groups.empty());
  ASSERT_TRUE(net_bridge::Bridge::Ok(
      net.InHub("bridge link set dev v1 mcast_flood off && { bridge mdb del dev br0 port v1 grp " + groups[0] + " || true; }")));
  const double blocked = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string leave =
      "ip.src == 127.82.0.2 && (igmp.type == 0x17 || igmp.record_type == 3) && igmp.maddr == " + groups[0];
  std::vector<std::string> left;
  for (int i = 0; i < 45 && left.empty(); ++i) {  // (tshark reads the whole capture each time: a slow pace)
    std::this_thread::sleep_for(std::chrono::seconds(2));
    left = capture.Frames(leave, {"frame.time_epoch"});
  }
  ASSERT_FALSE(left.empty()) << "no leave of " << groups[0];
  const double leftAt = atof(left[0].c_str());
  EXPECT_GT(leftAt - blocked, 30.0);
  EXPECT_LT(leftAt - blocked, 30.0 + 10.0 + 20.0) << "one network step after the 30 s, and time for a loaded machine";
  EXPECT_TRUE(unit_run::Within(30, [&] {
    for (const std::string& t : capture.Frames("ip.src == 127.82.0.2 && igmp.record_type == 4 && igmp.maddr == " + groups[0],
                                               {"frame.time_epoch"}))
      if (atof(t.c_str()) >= leftAt) return true;
    return false;
  })) << "joined again";
  EXPECT_EQ(client.Item("CRXM"), "1") << "still transmitting";
  capture.Stop();
}

// A key of a bridge unit tapped once, and its sign awaited. An open menu takes no side key for
// half a second after it opened or its highlight moved (its hold-off against a diagonal press):
// a side key is sent no sooner than 0.65 s after the last such move this file's taps saw.
std::chrono::steady_clock::time_point g_lastMenuMove{};
bool TapSeen(const net_bridge::Unit& unit, const std::string& key, const std::function<bool()>& sign)
{
  if (key == "east" || key == "west") unit_run::UnitProcess::SleepUntil(g_lastMenuMove + std::chrono::milliseconds(650));
  if (unit_run::Hostctl(unit.root, "key " + key + " tap >/dev/null") != 0) return false;
  const bool seen = unit_run::Within(20, sign);
  if (unit_run::UnitProcess::MovesMenu(key)) g_lastMenuMove = std::chrono::steady_clock::now();
  return seen;
}

// The row the open menu highlights ("" when none).
std::string Highlighted(const net_bridge::Unit& unit)
{
  const std::string rows = unit_run::Status(unit.root, "menu")["menu"];
  const size_t at = rows.find('>');
  return at == std::string::npos ? "" : rows.substr(at + 1, rows.find('|', at) - at - 1);
}

// The gain changed on the client through its own radar menu (the full view's hot menu, "Gain",
// EAST once): one setting change from the client to the master, the radar gets the gain's bytes,
// both units end with the new gain, and the master's echo of it sends nothing back (by the time a
// later change of the master's has reached the client, that echo has been handled).
TEST(RadarUnit, TheGainSetOnAClientsMenuReachesTheMasterAndTheRadar)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  StandIn radar(net, 2);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return master.Item("CRSE") == "3" && client.Item("CRSE") == "3" && client.Item("SRMC") == "10"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE") << " " << client.Item("SRMC");
  ASSERT_TRUE(StepToView(client, "160"));
  ASSERT_TRUE(TapSeen(client, "menu", [&] { return client.Item("CMNU") == "2"; })) << client.Item("CMNU");
  for (int i = 0; i < 12 && Highlighted(client) != "Gain"; ++i) {
    const std::string at = unit_run::Status(client.root, "menu")["menu"];
    ASSERT_TRUE(TapSeen(client, "south", [&] { return unit_run::Status(client.root, "menu")["menu"] != at; })) << at;
  }
  ASSERT_EQ(Highlighted(client), "Gain") << unit_run::Status(client.root, "menu")["menu"];
  const std::string gain = client.Item("CRGN");
  ASSERT_EQ(master.Item("CRGN"), gain);
  const U32 want = (U32)atoi(gain.c_str()) + 1;
  ASSERT_LE(want, 255u) << gain;
  char bytes[16];
  snprintf(bytes, sizeof bytes, "24 47 %02X 0D", (unsigned)want);
  // (the capture file lags the wire: a count is read once a later frame shows in it)
  const std::string fromClient = "ip.src == 127.82.0.2 && tcp.dstport == 50112 && tcp.len > 0";
  const std::string toClient = "ip.src == 127.82.0.1 && ip.dst == 127.82.0.2 && tcp.len > 0";
  const size_t sentBefore = capture.Count(fromClient), heardBefore = radar.Received().size();
  ASSERT_TRUE(TapSeen(client, "east", [&] { return client.Item("CRGN") != gain; })) << client.Item("CRGN");
  EXPECT_TRUE(unit_run::Within(30, [&] { return Find(radar.Received(), {bytes}, heardBefore) != std::string::npos; }))
      << bytes << ": " << testing::PrintToString(After(radar.Received(), heardBefore));
  const std::string w = std::to_string(want);
  EXPECT_TRUE(unit_run::Within(30, [&] { return master.Item("CRGN") == w && client.Item("CRGN") == w; }))
      << master.Item("CRGN") << " " << client.Item("CRGN");
  EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count(fromClient) > sentBefore; })) << "no setting change from the client";
  Peer peer(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  peer.Send(983106, SettingChange("SRTD", 170));
  EXPECT_TRUE(unit_run::Within(30, [&] { return client.Item("SRTD") == "170"; })) << client.Item("SRTD");
  // Another change, relayed after the client had handled the first: once the capture shows it,
  // it holds whatever the client sent before.
  peer.Send(983106, SettingChange("SRTD", 171));
  EXPECT_TRUE(unit_run::Within(30, [&] { return capture.Count(toClient + " && tcp contains \"SRTD\"") >= 2; }))
      << "the capture behind";
  EXPECT_EQ(capture.Count(fromClient), sentBefore + 1) << "one setting change from the client";
  EXPECT_EQ(Find(After(radar.Received(), heardBefore), {bytes}, Find(After(radar.Received(), heardBefore), {bytes}) + 1),
            std::string::npos)
      << "the gain sent to the radar once";
  capture.Stop();
}

// The radar frozen (SIGSTOP) while the master and its client transmit, until the master has
// counted it lost and ordered the stop, then woken: the stop, which waited in its socket, reaches
// it after its first packet has shown it transmitting. What it said last, that it does not
// transmit, is what both units show: ready, not transmitting, and their hot menus offer "Start
// Transmission".
TEST(RadarUnit, ARadarFrozenWhileTransmittingComesBackReadyAndNotTransmitting)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(4);  // the master, a client unit, the radar stand-in, the test's peer
  ASSERT_TRUE(net.Up());
  StandIn radar(net, 2);
  ASSERT_GT(radar.pid, 0);
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  net_bridge::Unit master(net, 0, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(unit_run::Within(150, [&] { return master.Item("CRSE") == "3" && client.Item("CRSE") == "3"; }))
      << master.Item("CRSE") << " " << client.Item("CRSE");
  ASSERT_TRUE(StepToView(master, "160"));
  ASSERT_TRUE(StepToView(client, "160"));
  Peer peer(net, 3, net_bridge::Ip(0));
  ASSERT_TRUE(peer.Ready());
  peer.Send(983106, SettingChange("CRXM", 1));
  ASSERT_TRUE(unit_run::Within(30, [&] { return master.Item("CRSE") == "9" && client.Item("CRXM") == "1"; }))
      << master.Item("CRSE") << " " << client.Item("CRXM");

  ASSERT_EQ(kill(radar.pid, SIGSTOP), 0);
  // lost after more than 30 s: the stop is sent to the radar with the client's 'CRXM' 0
  const bool lost = unit_run::Within(90, [&] { return master.Item("CRSE") == "0" && client.Item("CRXM") == "0"; });
  const size_t heard = radar.Received().size();
  ASSERT_EQ(kill(radar.pid, SIGCONT), 0);
  ASSERT_TRUE(lost) << master.Item("CRSE") << " " << client.Item("CRXM");
  EXPECT_TRUE(unit_run::Within(30, [&] { return Find(radar.Received(), {"26 74 00 0D"}, heard) != std::string::npos; }))
      << "the queued stop: " << testing::PrintToString(After(radar.Received(), heard));
  EXPECT_TRUE(unit_run::Within(60, [&] {
    return master.Item("CRSE") == "3" && master.Item("CRXM") == "0" && client.Item("CRSE") == "3" &&
           client.Item("CRXM") == "0";
  })) << master.Item("CRSE") << " " << master.Item("CRXM") << " " << client.Item("CRSE") << " " << client.Item("CRXM");
  for (const net_bridge::Unit* unit : {&master, &client}) {
    ASSERT_TRUE(TapSeen(*unit, "menu", [&] { return unit->Item("CMNU") == "2"; })) << unit->Item("CMNU");
    const std::string rows = "|" + unit_run::Status(unit->root, "menu")["menu"] + "|";
    EXPECT_NE(rows.find("Start Transmission|"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("Stop Radar Transmission"), std::string::npos) << rows;
  }
}

// A bridge unit taken into simulation at its start-up options ("Simulator": MENU during the
// splash, then SOUTH and EAST), as a person would.
std::string IntoSimulation(const net_bridge::Unit& unit)
{
  const auto options = [&] {
    auto st = unit_run::Status(unit.root, "");
    return st["state"] == "1" && st["view"] == "2";
  };
  if (!unit_run::Within(120, [&] { return unit_run::Status(unit.root, "")["view"] == "1" || options(); }))
    return "no splash";
  // MENU once the splash takes keys
  if (!unit_run::Within(60, [&] { return options() || unit_run::SplashTakesKeys(unit.root); }))
    return "the splash's keys are not taken";
  if (!options() && unit_run::Hostctl(unit.root, "key menu tap >/dev/null") == 0) unit_run::Within(30, options);
  if (!options()) return "the start-up options do not show";
  for (const char* k : {"south", "east"})
    if (unit_run::Hostctl(unit.root, std::string("key ") + k + " tap >/dev/null") != 0) return std::string("key ") + k;
  return unit_run::Within(60, [&] { return unit.Item("CCST") == "4"; }) ? "" : "not in simulation: " + unit.Item("CCST");
}

// The client's "Simulation" box: 180 x 35 in the middle of the pane's bottom, grey, while the
// radar's message bar, which spans the width, is not shown.
bool SimulationBoxShown(const unit_run::UnitScreen& s)
{
  static const unsigned char grey[3] = {90, 89, 90};
  return s.width == 800 && s.Same(315, 450, grey) && s.Same(485, 475, grey) && !s.Same(200, 470, grey);
}

// The radar master in simulation and the client in normal run: the master's transmission, which its
// server passes on, starts transmission on the client, and the client's radar view shows the
// blinking "Simulation" box.
TEST(RadarUnit, AClientOfAMasterInSimulationShowsTheSimulationBox)
{
  if (!Usable()) GTEST_SKIP() << "unit or radar stand-in not built, or no network namespaces or tshark here";
  net_bridge::Bridge net(2);  // the master, a client unit
  ASSERT_TRUE(net.Up());
  ASSERT_TRUE(net_bridge::Bridge::Ok(net.In(0, std::string("ip addr add ") + kAlias)));
  // A unit model of the family whose simulation plays the pulse radar (GANNET 9 SI GPS).
  net_bridge::Unit master(net, 0, "SMDL=92 SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  net_bridge::Unit client(net, 1, "SSEN=1 SSTS=1 SSFB=31 SENU=1", "transducer=1 depth_m=10 noise=20");
  ASSERT_GT(master.pid, 0);
  ASSERT_GT(client.pid, 0);
  ASSERT_EQ(IntoSimulation(master), "") << master.Log();
  ASSERT_TRUE(unit_run::Within(120, [&] { return client.Item("CCST") == "3"; })) << client.Item("CCST");
  // Registered with the master: its radar views come with the radar the server reports.
  ASSERT_TRUE(unit_run::Within(150, [&] { return client.Item("SVRD") == "1"; }))
      << "SRMC " << client.Item("SRMC") << " CRSE " << client.Item("CRSE") << " master SRMC " << master.Item("SRMC")
      << " CRSE " << master.Item("CRSE") << client.Log().substr(client.Log().size() > 6000 ? client.Log().size() - 6000 : 0);
  ASSERT_TRUE(StepToView(client, "160"));
  EXPECT_TRUE(unit_run::Within(120, [&] { return client.Item("CRXM") == "1"; }))
      << "CRXM " << client.Item("CRXM") << " SRMC " << client.Item("SRMC") << " master SRMC " << master.Item("SRMC")
      << " CRXM " << master.Item("CRXM") << client.Log().substr(client.Log().size() > 6000 ? client.Log().size() - 6000 : 0);
  unit_run::UnitScreen shot;
  EXPECT_TRUE(unit_run::Within(60, [&] { return unit_run::TakeScreenshot(client.root, "sim.png", &shot) && SimulationBoxShown(shot); }))
      << "no Simulation box; last in " << client.root << "/sim.png";
}

}  // namespace radar_unit_test
