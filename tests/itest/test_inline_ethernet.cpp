// Compiled alone: it enters network namespaces of its own.
// The Ethernet test of the in-line test on a unit network of the test's own (two namespaces on a
// bridge): a peer that answers is pinged, one that does not is not, and tshark on the bridge finds
// the echo request's checksum good.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "itest_fixture.h"
#include "net_bridge.h"

using namespace itest_test;

TEST_F(Station, TheEthernetTestPingsAPeerOfTheUnitNetwork)
{
  net_bridge::Bridge net(2, "10.0.0.");
  if (!net.Up()) GTEST_SKIP() << "no network namespaces here";
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  const int home = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(home, 0);
  ASSERT_TRUE(net.Enter(0));
  const std::string peer = "10.0.0.2", nobody = "10.0.0.77";
  const std::string pass = Reply("#t20," + peer);
  const std::string fail = Reply("#t20," + nobody);
  const std::string bad = Reply("#t20,not.an.address");
  ASSERT_EQ(setns(home, CLONE_NEWNET), 0);
  close(home);
  EXPECT_EQ(pass.rfind("Ethernet Test Pass--ping address " + peer + " Elapsed time = ", 0), 0u) << pass;
  EXPECT_EQ(pass.substr(pass.size() - 4), " ms\n") << pass;
  EXPECT_EQ(fail, "Ethernet Test Fail--ping address " + nobody + " No data within one second");
  EXPECT_EQ(bad, "Ethernet Test Fail--ping address not.an.address Error--Bad ip address");
  capture.Stop();
  const auto requests = capture.Frames("icmp.type == 8 && ip.dst == " + peer, {"icmp.checksum.status", "icmp.seq"});
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "1|12345") << "a good checksum and the test's sequence number";
}
