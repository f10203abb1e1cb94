// Two running units on a bridge share the downriggers: the unit paired with the controller
// (its pairing seeded, no controller in reach) advertises itself as quandelMaster, the other
// finds it, registers and receives the controller's items; tshark decodes the discovery on the
// bridge and sees the sharing on the client's wire over the downrigger ports only.
#include <gtest/gtest.h>

#include <string>

#include "bridge_unit.h"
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
    if (line.find("QUANDEL") != std::string::npos || line.find("quandel") != std::string::npos) out += line + "\n";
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
  EXPECT_TRUE(shared) << "A:\n" << Sharing(a) << "B:\n" << Sharing(b);
  EXPECT_GT(hub.Count("srvloc && frame contains \"quandelMaster\""), 0u) << "the master's service on the bridge";
  EXPECT_EQ(hub.Count("_ws.malformed"), 0u);
  // the registration to the master's port and the master's items back over the downrigger
  // ports (a client's port or the connection it opened), nothing over the anchors'
  EXPECT_GT(wire.Count("tcp.dstport == 51010 && tcp.len > 0"), 0u);
  EXPECT_GT(wire.Count("(tcp.srcport == 51010 || tcp.dstport == 51011) && tcp.len > 0"), 0u);
  EXPECT_EQ(wire.Count("tcp.port == 51008 || tcp.port == 51009"), 0u);
}

}  // namespace acc_share_unit
