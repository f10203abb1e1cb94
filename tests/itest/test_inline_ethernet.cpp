// Compiled alone: it enters network namespaces of its own.
// The Ethernet test of the in-line test on a unit network of the test's own (two namespaces on a
// bridge): a peer that answers is pinged (its kernel answers only an echo request whose checksum
// is good), one that does not is not, and an address that is none is refused.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "itest_fixture.h"
#include "net_bridge.h"

using namespace itest_test;

// Its own process (tests/one_process_per_case.txt): the platform tells the namespace it runs in
// once, at the first network call.
class InlineEthernet : public Station {};

TEST_F(InlineEthernet, ThePeerOfTheUnitNetworkIsPinged)
{
  net_bridge::Bridge net(2, "10.0.0.");
  if (!net.Up()) GTEST_SKIP() << "no network namespaces here";
  const int home = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(home, 0);
  ASSERT_TRUE(net.Enter(0));
  const std::string pass = Reply("#t20,10.0.0.2");
  const std::string fail = Reply("#t20,10.0.0.77");
  const std::string bad = Reply("#t20,not.an.address");
  ASSERT_EQ(setns(home, CLONE_NEWNET), 0);
  close(home);
  EXPECT_EQ(pass.rfind("Ethernet Test Pass--ping address 10.0.0.2 Elapsed time = ", 0), 0u) << pass;
  EXPECT_EQ(pass.substr(pass.size() - 4), " ms\n") << pass;
  EXPECT_EQ(fail, "Ethernet Test Fail--ping address 10.0.0.77 No data within one second");
  EXPECT_EQ(bad, "Ethernet Test Fail--ping address not.an.address Error--Bad ip address");
}
