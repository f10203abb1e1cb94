// Two running units on a bridge share the anchors and the downriggers. The unit linked to an
// anchor (a Python fake anchor on its RFCOMM stand-in) advertises itself as varekMaster, the
// other finds it, registers and receives the anchors' items and states; the unit paired with
// the downrigger controller (its pairing seeded, no controller in reach) advertises itself as
// quandelMaster and serves the controller's items. tshark decodes the discovery on the bridge
// and sees each sharing on the client's wire over its own ports only.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "bridge_unit.h"
#include "fake_anchor.h"
#include "net_bridge.h"
#include "unit_run.h"

namespace acc_share_unit {

// The lines of a unit's log that tell of the downriggers' sharing.
std::string Sharing(const net_bridge::Unit& u)
{
  std::string out, line;
  for (char c : u.Log() + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    for (const char* word : {"QUANDEL", "quandel", "varek", "VAREK"})
      if (line.find(word) != std::string::npos) {
        out += line + "\n";
        break;
      }
    line.clear();
  }
  return out.substr(0, 4000);
}

TEST(AccShareUnit, APairedUnitServesTheDownriggersOverTheirPortsOnly)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture hub(net), wire(net, 1);
  ASSERT_TRUE(hub.Started() && wire.Started());
  // the controller's address 66:55:44:33:22:11 paired on A
  net_bridge::Unit a(net, 0, "SBO1=26197 SBO2=1144201745", "");
  net_bridge::Unit b(net, 1, "", "");
  for (const net_bridge::Unit* u : {&a, &b})
    ASSERT_TRUE(unit_run::Within(120, [&] { return unit_run::Status(u->root)["running"] == "yes"; })) << u->Log();
  // B registers with A and receives its items: seen on B's wire (the capture is read while it
  // records)
  const bool shared = unit_run::Within(240, [&] { return wire.Count("tcp.srcport == 51010 && tcp.len > 0") > 0; });
  hub.Stop();
  wire.Stop();
  hub.ReadTogether({{"srvloc && frame contains \"quandelMaster\""}, {"_ws.malformed"}});
  wire.ReadTogether({{"tcp.dstport == 51010 && tcp.len > 0"},
                     {"(tcp.srcport == 51010 || tcp.dstport == 51011) && tcp.len > 0"},
                     {"tcp.port == 51008 || tcp.port == 51009"}});
  EXPECT_TRUE(shared) << "A:\n" << Sharing(a) << "B:\n" << Sharing(b);
  EXPECT_GT(hub.Count("srvloc && frame contains \"quandelMaster\""), 0u) << "the master's service on the bridge";
  EXPECT_EQ(hub.Count("_ws.malformed"), 0u);
  // the registration to the master's port and the master's items back over the downrigger
  // ports (a client's port or the connection it opened), nothing over the anchors'
  EXPECT_GT(wire.Count("tcp.dstport == 51010 && tcp.len > 0"), 0u);
  EXPECT_GT(wire.Count("(tcp.srcport == 51010 || tcp.dstport == 51011) && tcp.len > 0"), 0u);
  EXPECT_EQ(wire.Count("tcp.port == 51008 || tcp.port == 51009"), 0u);
}

TEST(AccShareUnit, TheUnitLinkedToTheAnchorServesItsStatesOverTheAnchorPortsOnly)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture hub(net), wire(net, 1);
  ASSERT_TRUE(hub.Started() && wire.Started());
  // A with the stored anchor 11:22:33:44:55:66 (single-anchor profile on channel 3), the fake
  // anchor listening on its stand-in
  const char kAnchor[] = "11:22:33:44:55:66";
  FILE* fake = nullptr;
  std::string rfcomm;
  net_bridge::Unit a(net, 0, "SBT1=4386 SBT2=860116326", "", false, [&](const std::string& root) {
    mkdir((root + "/dev/bt/sdp").c_str(), 0755);
    std::ofstream(root + "/dev/bt/sdp/" + kAnchor) << "27697CAF-F8BA-4FBB-A901-3DE24B0D011C 3\n";
    rfcomm = root + "/dev/bt/rfcomm";
    std::ofstream(rfcomm + "/fake_anchor.py") << fake_anchor::kScript;
    const std::string cmd = "python3 '" + rfcomm + "/fake_anchor.py' '" + rfcomm + "' '" + kAnchor + ".3' >'" + rfcomm +
                            "/fake.log' 2>&1";
    fake = popen(cmd.c_str(), "r");
    unit_run::Within(20, [&] { return access((rfcomm + "/" + kAnchor + ".3").c_str(), F_OK) == 0; });
  });
  net_bridge::Unit b(net, 1, "", "");
  ASSERT_NE(fake, nullptr);
  EXPECT_TRUE(unit_run::Within(180, [&] { return a.Item("CBTL") == "3" && a.Item("IBTT") == "1"; }))
      << "A: CBTL " << a.Item("CBTL") << " IBTT " << a.Item("IBTT") << "\n" << unit_run::ReadAll(rfcomm + "/fake.log");
  // B registers and mirrors the anchors' state and that another unit holds their link
  const bool shared = unit_run::Within(180, [&] { return b.Item("CBTL") == "3" && b.Item("YBTT") == "1"; });
  hub.Stop();
  wire.Stop();
  hub.ReadTogether({{"srvloc && frame contains \"varekMaster\""}, {"_ws.malformed"}});
  wire.ReadTogether({{"tcp.dstport == 51008 && tcp.len > 0"},
                     {"(tcp.srcport == 51008 || tcp.dstport == 51009) && tcp.len > 0"},
                     {"tcp.port == 51010 || tcp.port == 51011"}});
  EXPECT_TRUE(shared) << "B: CBTL " << b.Item("CBTL") << " YBTT " << b.Item("YBTT") << "\nA:\n" << Sharing(a) << "B:\n"
                      << Sharing(b);
  EXPECT_EQ(b.Item("IBTT"), "0") << "B holds no link of its own";
  EXPECT_GT(hub.Count("srvloc && frame contains \"varekMaster\""), 0u) << "the master's service on the bridge";
  EXPECT_EQ(hub.Count("_ws.malformed"), 0u);
  EXPECT_GT(wire.Count("tcp.dstport == 51008 && tcp.len > 0"), 0u);
  EXPECT_GT(wire.Count("(tcp.srcport == 51008 || tcp.dstport == 51009) && tcp.len > 0"), 0u);
  EXPECT_EQ(wire.Count("tcp.port == 51010 || tcp.port == 51011"), 0u);
  // The fake anchor ends once A drops the link (else only after its own 240 s).
  if (a.pid > 0) kill(a.pid, SIGKILL), a.pid = -1;
  if (fake != nullptr) pclose(fake);
}

}  // namespace acc_share_unit
