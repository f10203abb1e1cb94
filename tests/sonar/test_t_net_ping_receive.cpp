// The network ping receive task's choice of the sonar kind of a stream's ping, by its group.
#include <gtest/gtest.h>

#include "t_net_ping_receive.h"
#include "u_ping.h"

TEST(NetPingReceive, TheGroupsSecondOctetAndTheTransducerGiveTheSonarKind)
{
  struct {
    const char* group;
    U8 transducer;
    U16 index;
  } const cases[] = {
      {"239.0.3.4", 1, 0},   {"239.5.3.4", 1, 0},   {"239.2.3.4", 18, 1}, {"239.2.3.4", 9, 2},
      {"239.2.3.4", 26, 2},  {"239.2.3.4", 15, 1},  {"239.4.3.4", 16, 3}, {"239.6.3.4", 1, 1},
      {"239.8.3.4", 28, 1},  {"239.7.3.4", 26, 2},  {"239.1.3.4", 1, 4},  {"239.3.3.4", 1, 4},
      {"239.9.3.4", 1, 4},   {"239.200.3.4", 1, 4}, {"", 1, 4},           {"not a group", 1, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(T_NET_PING_RECEIVE_u16MulticastToIndex(c.group, c.transducer), c.index) << c.group << " " << (int)c.transducer;
  EXPECT_EQ(T_NET_PING_RECEIVE_u16MulticastToIndex(nullptr, 1), (U16)NET_PING_INDEX_NONE);
}
