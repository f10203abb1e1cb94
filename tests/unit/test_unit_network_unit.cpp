// Two running units on one network, each in a namespace of its own: each publishes its message
// task, and the alarm and water temperature tasks listen on their ports at the eth0 address. A
// raw client (a peer in the other namespace) that sends a malformed message header is logged
// and its connection closed; the unit runs on and still takes connections. A host that connects
// in a loop grows the log by a bounded amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "source_path.h"
#include "unit_pair.h"

namespace {

using unit_pair::A_IP;
using unit_pair::B_IP;

// Connects from B's namespace to A's alarm port, sends a header image with a wrong signature and
// prints what the connection did: "closed" when A closed it, "open" when 20 s went by.
const char kRawClient[] =
    "python3 -c \"import socket,sys\n"
    "s=socket.create_connection((sys.argv[1],50752),10)\n"
    "s.sendall(b\\\"GMSX\\\"+bytes(68))\n"
    "s.settimeout(20)\n"
    "try:\n"
    " print(\\\"closed\\\" if s.recv(16)==b\\\"\\\" else \\\"data\\\")\n"
    "except socket.timeout:\n"
    " print(\\\"open\\\")\n"
    "\" ";

bool Listening(const unit_pair::UnitPair& pair, const char* unit, const std::string& ip)
{
  const std::string ss = pair.In(unit, "ss -ltnH");
  return ss.find(ip + ":50752") != std::string::npos && ss.find(ip + ":50624") != std::string::npos;
}

TEST(UnitNetworkUnit, TwoUnitsPublishTheirMessageTasksListenOnTheirPortsAndSurviveABadHeader)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 240 nodisclaimer");
  for (const char* unit : {"a", "b"}) {
    ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running(unit); })) << unit << ":\n" << pair.Log(unit);
    EXPECT_TRUE(unit_run::Within(60, [&] {
      const std::string v = pair.Item(unit, "TMSG");
      return !v.empty() && v != "-";
    })) << unit << ": 'TMSG' not published";
  }
  EXPECT_TRUE(unit_run::Within(60, [&] { return Listening(pair, "a", A_IP); })) << pair.In("a", "ss -ltnH");
  EXPECT_TRUE(unit_run::Within(60, [&] { return Listening(pair, "b", B_IP); })) << pair.In("b", "ss -ltnH");

  EXPECT_EQ(pair.In("b", std::string(kRawClient) + A_IP), "closed\n");
  EXPECT_NE(pair.Log("a").find("msg header signature error"), std::string::npos);
  EXPECT_TRUE(pair.Running("a"));
  EXPECT_TRUE(Listening(pair, "a", A_IP));
  // A second peer is still taken.
  EXPECT_EQ(pair.In("b", std::string("python3 -c \"import socket,sys; socket.create_connection((sys.argv[1],50624),10); "
                                     "print(1)\" ") + A_IP),
            "1\n");
}

// 1,200 connections from one host, one after another, to the waypoint-sharing, settings-item,
// alarm, temperature and sonar ports, every other one sending bytes that are no message: the unit logs
// the first few of each minute and counts the rest. A sharing request over a last connection,
// answered once the unit has closed every connection of the loop, shows that the navigation
// task has handled the closes before it.
TEST(UnitNetworkUnit, AHostReconnectingInALoopGrowsTheLogByABoundedAmount)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", "", "", "SEND=0", true);  // only B runs
  ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running("b"); })) << pair.Log("b");
  ASSERT_TRUE(unit_run::Within(60, [&] {
    const std::string ss = pair.In("b", "ss -ltnH");
    return ss.find(std::string(B_IP) + ":50816") != std::string::npos &&
           ss.find(std::string(B_IP) + ":51072") != std::string::npos &&
           ss.find(std::string(B_IP) + ":50688") != std::string::npos && Listening(pair, "b", B_IP);
  })) << pair.In("b", "ss -ltnH");
  const size_t before = pair.Log("b").size();
  const std::string loop =
      "python3 -c \"import socket,sys\n"
      "for i in range(1200):\n"
      " s=socket.create_connection((sys.argv[1],(50816,51072,50752,50624,50688)[i%5]),10)\n"
      " s.sendall(b\\\"x\\\"*100 if i%2 else b\\\"\\\")\n"
      " s.close()\n"
      "print(\\\"done\\\")\n"
      "\" " + std::string(B_IP);
  ASSERT_EQ(pair.In("a", loop), "done\n");
  ASSERT_TRUE(unit_run::Within(60, [&] {
    return pair.In("b", "ss -tnH").find(std::string(A_IP) + ":") == std::string::npos;
  })) << pair.In("b", "ss -tnH");
  const std::string request = "python3 " + source_path::Source("tests/fixtures/nav_share_host.py") + " " + B_IP +
                              " " + A_IP + " request@" + A_IP;
  EXPECT_EQ(pair.In("a", request), "status 0x1A0001\n");
  // What the network tasks wrote meanwhile (the rest of the unit logs its own start-up still):
  // unbounded, each connection wrote some 80 to 250 bytes, over 100 KB in all.
  const std::string grown = pair.Log("b").substr((size_t)before);
  size_t networkBytes = 0, at = 0;
  while (at < grown.size()) {
    const size_t end = std::min(grown.find('\n', at), grown.size());
    const std::string line = grown.substr(at, end - at);
    for (const char* task : {" GMSGTASK ", " NAVTASK ", " WTEMPTASK ", " FCIDSERVERTASK ", " ALARMTASK ", " PINGTASK "})
      if (line.find(task) != std::string::npos) networkBytes += line.size() + 1;
    at = end + 1;
  }
  // Bounded: a few lines a task for each peer address and minute, and a loop that outlasts a
  // minute on a loaded machine begins a second one (unbounded, 18 KB from the sonar port alone).
  EXPECT_LT(networkBytes, 8192u) << grown;
  EXPECT_NE(grown.find("more lines about the connections of " + std::string(A_IP)), std::string::npos) << grown;
  EXPECT_TRUE(pair.Running("b"));
}

// A host that sends a unit settings-item answers nobody asked for, about another unit and
// about itself ('SFVR', 'SENU', 'IVLT', 'SSPM'), then a question of its own over the same
// connection: its answer shows the answers before it were handled, and none was passed on to
// what the unit keeps about other units or to its ping task.
TEST(UnitNetworkUnit, SettingsItemAnswersNobodyAskedForChangeNothing)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", "", "", "", true);  // only B runs
  ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running("b"); })) << pair.Log("b");
  const std::string other = "127.81.0.9";
  const std::string self = A_IP;
  const std::string host = "python3 " + source_path::Source("tests/fixtures/fcid_host.py") + " " + B_IP + " " + self +
                           " SFVR@" + other + "=666 SENU@" + other + "=7 IVLT@" + other + "=1092616192 SSPM@" + other +
                           "=5 SFVR@" + self + "=666 SSPM@" + self + "=5";
  ASSERT_TRUE(unit_run::Within(60, [&] { return pair.In("a", host) == "answered\n"; })) << pair.Log("b");
  const std::string log = pair.Log("b");
  EXPECT_EQ(log.find("T_SLP_CLIENT_vSetRemoteDeviceInfo: SFVR for"), std::string::npos) << log;
  EXPECT_EQ(log.find("T_SLP_CLIENT_vSetRemoteDeviceInfo: SENU for"), std::string::npos) << log;
  EXPECT_EQ(log.find("T_SLP_CLIENT_vSetRemoteDeviceInfo: IVLT for"), std::string::npos) << log;
  EXPECT_EQ(log.find("T_N_PING_vSetRemoteInfo: SSPM is"), std::string::npos) << log;
  EXPECT_NE(log.find("an answer nobody asked for dropped"), std::string::npos) << log;
}

}  // namespace
