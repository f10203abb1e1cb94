// Two running units on one network, each in a namespace of its own: each publishes its message
// task, and the alarm and water temperature tasks listen on their ports at the eth0 address. A
// raw client (a peer in the other namespace) that sends a malformed message header is logged
// and its connection closed; the unit runs on and still takes connections.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
