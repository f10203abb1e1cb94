// Compiled alone: it enters network namespaces of its own.
// The Ethernet test of the in-line test on a unit network of the test's own (two namespaces on a
// bridge): a peer that answers is pinged and tshark on its side finds the echo request's checksum
// good, one that does not answer is not, and an address that is none is refused.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "itest_fixture.h"
#include "net_bridge.h"
#include "test_wait.h"

using namespace itest_test;

// Its own process (tests/one_process_per_case.txt): the platform tells the namespace it runs in
// once, at the first network call.
class InlineEthernet : public Station {};

TEST_F(InlineEthernet, ThePeerOfTheUnitNetworkIsPinged)
{
  net_bridge::Bridge net(2, "10.0.0.");
  if (net.Hub() < 0) GTEST_SKIP() << "no network namespaces here";
  ASSERT_TRUE(net.Up()) << "a step of the bridge's set-up failed";
  // tshark on the peer's eth0 for 20 seconds, each frame written as it comes: the system's ping
  // from the unit's side, until one shows, tells that it captures
  const std::string dir = test_support::MakeTempDir("itest-tshark"), out = dir + "/frames.txt";
  struct Removed {
    const std::string& d;
    ~Removed() { test_support::RemoveTree(d); }
  } removed{dir};
  std::thread capture([&] {
    net.In(1, "tshark -l -n -i eth0 -a duration:20 -Y icmp -T fields -E separator=\\| -e icmp.type"
              " -e icmp.checksum.status -e icmp.seq >" + out + " 2>/dev/null");
  });
  struct Joined {
    std::thread& t;
    ~Joined() { t.join(); }  // tshark ends by itself
  } joined{capture};
  const auto frames = [&] { return net_bridge::Run("cat " + out); };
  ASSERT_TRUE(test_support::Eventually(
      [&] {
        net.In(0, "ping -c1 -W1 -p 00 10.0.0.2");
        return frames().find("|1|1\n") != std::string::npos;
      },
      60000));
  const int home = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(home, 0);
  ASSERT_TRUE(net.Enter(0));
  const std::string pass = Reply("#t20,10.0.0.2");
  const std::string fail = Reply("#t20,10.0.0.77");
  const std::string bad = Reply("#t20,not.an.address");
  ASSERT_EQ(setns(home, CLONE_NEWNET), 0);
  close(home);
  ASSERT_TRUE(test_support::Eventually([&] { return frames().find("|12345\n0|") != std::string::npos; }, 30000))
      << frames();
  const std::string seen = frames();
  // the test's own echo request (sequence 12345), once, its checksum good, and the peer's reply
  size_t requests = 0;
  for (size_t at = seen.find("8|1|12345\n"); at != std::string::npos; at = seen.find("8|1|12345\n", at + 1)) requests++;
  EXPECT_EQ(requests, 1u) << seen;
  EXPECT_EQ(seen.find("8|2|12345"), std::string::npos) << "no request with a bad checksum" << seen;
  EXPECT_EQ(pass.rfind("Ethernet Test Pass--ping address 10.0.0.2 Elapsed time = ", 0), 0u) << pass;
  EXPECT_EQ(pass.substr(pass.size() - 4), " ms\n") << pass;
  EXPECT_EQ(fail, "Ethernet Test Fail--ping address 10.0.0.77 No data within one second");
  EXPECT_EQ(bad, "Ethernet Test Fail--ping address not.an.address Error--Bad ip address");
}
