// A running unit and an NMEA 2000 gateway of the tests' own (tools/accessory_gateway.py) on a
// bridge, tshark recording it: a card with a newer gateway update file goes in, the unit finds
// the gateway by service location, advertises the file with its size and CRC-16, serves it on
// port 50001 in the packets the gateway asks for, shows "Update Successful!" and withdraws the
// advertisement.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The lines of the gateway's log that start with the word, without it.
std::vector<std::string> After(const std::string& log, const std::string& word)
{
  std::vector<std::string> out;
  for (const std::string& l : Lines(log))
    if (l.rfind(word + " ", 0) == 0) out.push_back(l.substr(word.size() + 1));
  return out;
}

// CRC-16 of polynomial 0x1021, most significant bit first, the register from 0 with each byte
// shifted in at the low end (no bytes appended).
unsigned Crc16(const Bytes& b)
{
  unsigned c = 0;
  for (unsigned char byte : b) {
    unsigned t = (c >> 8) << 8;
    for (int i = 0; i < 8; i++) t = (t & 0x8000) ? (t << 1) ^ 0x1021 : t << 1;
    c = (((c << 8) | byte) ^ t) & 0xFFFF;
  }
  return c;
}

std::string Hex(const Bytes& b)
{
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) s += d[c >> 4], s += d[c & 15];
  return s;
}

// A gateway update file: "XYZZY" and 110 at offset 300, the version marker and 1200 at 40.
Bytes GatewayFile()
{
  Bytes b(2500);
  for (size_t i = 0; i < b.size(); i++) b[i] = (unsigned char)(i * 7 + 3);
  memcpy(&b[300], "XYZZY\x6e\0\0\0", 9);
  memcpy(&b[40], "@V@e@r@\0\xb0\x04\0\0", 12);
  return b;
}

// The gateway of the tests' own in member 1 of the bridge, reporting `version`; killed at the end.
class Gateway {
 public:
  Gateway(const net_bridge::Bridge& net, const std::string& dir, int version) : log_(dir + "/gateway.log")
  {
    // (the paths are the test's own, without blanks or quotes)
    const std::string out = net.In(1, "/usr/bin/python3 " + source_path::Source("tools/accessory_gateway.py") + " " +
                                          net.Address(0) + " " + net.Address(1) + " " + std::to_string(version) + " " +
                                          log_ + " >" + log_ + ".err 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid_ = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  ~Gateway() { Stop(); }
  Gateway(const Gateway&) = delete;
  Gateway& operator=(const Gateway&) = delete;
  bool Started() const { return pid_ > 0; }
  void Stop()
  {
    if (pid_ > 0) kill(pid_, SIGKILL);
    pid_ = -1;
  }
  std::string Log() const { return unit_run::ReadAll(log_) + unit_run::ReadAll(log_ + ".err"); }
  bool Said(const std::string& text) const { return Log().find(text) != std::string::npos; }
  // The unit's requests for gateways ("asked"), or for another type ("other TYPE").
  size_t Count(const std::string& line) const
  {
    size_t n = 0;
    for (const std::string& l : Lines(Log())) n += l == line;
    return n;
  }

 private:
  std::string log_;
  pid_t pid_ = -1;
};

// The card directory with the gateway file in its root.
void WriteCard(const std::string& card, const Bytes& file)
{
  std::ofstream(card + "/N2KGW.BIN", std::ios::binary).write((const char*)file.data(), (std::streamsize)file.size());
}

}  // namespace

TEST(AccessoryUpdateUnit, AGatewayOnTheNetworkTakesANewerFileFromACard)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  EXPECT_EQ(Crc16(Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xBEEFu);
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  const test_support::TempDir card("ornax-gateway-card"), dir("ornax-gateway");
  const Bytes file = GatewayFile();
  WriteCard(card.path(), file);
  net_bridge::Unit unit(net, 0, "", "");
  ASSERT_GT(unit.pid, 0);
  Gateway gateway(net, dir.path(), 1100);
  ASSERT_TRUE(gateway.Started());
  auto said = [&](const std::string& word) { return gateway.Said(word); };
  ASSERT_TRUE(unit_run::Within(180, [&] { return said("asked"); })) << "the unit looks for gateways" << unit.Log();
  ASSERT_EQ(unit_run::Hostctl(unit.root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit_run::Within(180, [&] { return said("\ndone") || said("error"); }))
      << gateway.Log() << unit.Log().substr(0, 4000);
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/accessory_update_done.png";
  EXPECT_EQ(unit_run::MatchGolden(unit.root, golden, "done.png", unit_run::ScreenBox{254, 177, 545, 302}, {}, 8,
                                  unit_run::ConfirmationShown),
            "");
  EXPECT_TRUE(unit_run::Within(60, [&] { return said("withdrawn") || said("error"); })) << gateway.Log();
  gateway.Stop();
  capture.Stop();

  const std::string text = gateway.Log();
  char url[128];
  snprintf(url, sizeof url, "service:ethhost.vornalith:1200:00002500:%08x:4d425ce7://%s,50001", Crc16(file),
           net.Address(0).c_str());
  EXPECT_EQ(After(text, "found"), std::vector<std::string>{url}) << text;
  EXPECT_EQ(After(text, "req"), (std::vector<std::string>{"WSWU 1200", "RPKS 0", "WSWS 2500", "WSWS 2500",
                                                          "WTIM " + std::to_string(0x4D113F80u), "WSWD 0", "RSTA 0"}))
      << text;
  EXPECT_EQ(After(text, "packet"), (std::vector<std::string>{"1024", "1024", "452"}));
  EXPECT_EQ(After(text, "file"), std::vector<std::string>{Hex(file)});
  EXPECT_TRUE(said("withdrawn")) << text;
  // tshark reads the unit's answer carrying the advertisement, and no malformed service frame
  capture.ReadTogether({{"srvloc.function == 2 && ip.src == " + net.Address(0) + " && srvloc.url.url == \"" + url + "\""},
                        {"srvloc && _ws.expert.severity >= warning"}});
  EXPECT_GE(capture.Count("srvloc.function == 2 && ip.src == " + net.Address(0) + " && srvloc.url.url == \"" + url + "\""),
            1u);
  EXPECT_EQ(capture.Count("srvloc && _ws.expert.severity >= warning"), 0u);
  const std::string unitLog = unit.Log();
  EXPECT_EQ(unitLog.find("runtime error"), std::string::npos);
  EXPECT_EQ(unitLog.find("AddressSanitizer"), std::string::npos);
}

// A gateway with newer software is asked about first: "No" leaves it alone through the next
// searches until the card goes in again; "Yes" advertises the file with the version 9999 while
// the transfer still names its own version.
TEST(AccessoryUpdateUnit, AnOlderFileIsOfferedByQueryAndGoesOnlyAfterYes)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  const test_support::TempDir card("ornax-gateway-card"), dir("ornax-gateway");
  const Bytes file = GatewayFile();
  WriteCard(card.path(), file);
  net_bridge::Unit unit(net, 0, "", "");
  ASSERT_GT(unit.pid, 0);
  Gateway gateway(net, dir.path(), 1300);
  ASSERT_TRUE(gateway.Started());
  auto text = [&] { return gateway.Log(); };
  auto asks = [&] { return gateway.Count("asked"); };
  // the unit's searches go on after a "No" (the 360 sonar's are the sign)
  auto sonarAsks = [&] { return gateway.Count("other service:mssacc.vornalith"); };
  ASSERT_TRUE(unit_run::Within(180, [&] { return asks() > 0; })) << "the unit looks for gateways" << unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/accessory_update_query.png";
  const unit_run::ScreenBox box{191, 93, 608, 388};
  ASSERT_EQ(unit_run::Hostctl(unit.root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_EQ(unit_run::MatchGolden(unit.root, golden, "query.png", box, {}, 120, unit_run::ConfirmationShown), "")
      << unit.Log().substr(0, 3000);
  const size_t sonarBefore = sonarAsks();
  ASSERT_EQ(unit_run::Hostctl(unit.root, "key west tap"), 0);  // "No"
  ASSERT_TRUE(unit_run::Within(120, [&] { return sonarAsks() >= sonarBefore + 2; })) << "searched again" << text();
  EXPECT_EQ(text().find("found"), std::string::npos) << "nothing advertised after No";
  unit_run::UnitScreen s;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit.root, "after-no.png", &s));
  EXPECT_FALSE(unit_run::ConfirmationShown(s)) << "the question is gone";

  ASSERT_EQ(unit_run::Hostctl(unit.root, "card remove 0"), 0);
  ASSERT_TRUE(unit_run::Within(60, [&] { return unit.Item("CSD0") == "0"; }));
  ASSERT_EQ(unit_run::Hostctl(unit.root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_EQ(unit_run::MatchGolden(unit.root, golden, "query2.png", box, {}, 120, unit_run::ConfirmationShown), "")
      << "asked again";
  ASSERT_EQ(unit_run::Hostctl(unit.root, "key east tap"), 0);  // "Yes"
  ASSERT_TRUE(unit_run::Within(180, [&] { return text().find("\ndone") != std::string::npos; })) << text();
  gateway.Stop();
  const std::vector<std::string> found = After(text(), "found");
  ASSERT_EQ(found.size(), 1u) << text();
  EXPECT_EQ(found[0].substr(0, 40), "service:ethhost.vornalith:9999:00002500:");
  const std::vector<std::string> reqs = After(text(), "req");
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs[0], "WSWU 1200");
  EXPECT_EQ(After(text(), "file"), std::vector<std::string>{Hex(file)});
}
