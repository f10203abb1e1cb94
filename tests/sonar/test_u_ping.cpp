// Shared ping state: the client lists of the sonar sources and the per-source records.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "sonar_fixture.h"
#include "u_ping.h"

namespace {

// Follows the links from the head, so comparing the result checks order as well as contents; a
// null head gives an empty vector.
std::vector<U32> Addresses(const sonarRegisteredClientNode* n)
{
  std::vector<U32> out;
  for (; n; n = n->next) out.push_back(n->u32ClientAddress);
  return out;
}

}  // namespace

// A duplicate address shows up in two ways: a line on standard output, captured around the third
// call only, and a list that still holds two nodes.
TEST(PingClients, AddingKeepsOneNodePerAddressInArrivalOrder)
{
  sonar_test::InitOnce();
  sonarRegisteredClientNode* head = nullptr;
  U_PING_vAddClientNode(&head, 0x0A000001);
  U_PING_vAddClientNode(&head, 0x0A000002);
  testing::internal::CaptureStdout();
  U_PING_vAddClientNode(&head, 0x0A000002);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("u_ping - client at 0A000002 already registered"), std::string::npos) << out;
  EXPECT_EQ(Addresses(head), (std::vector<U32>{0x0A000001, 0x0A000002}));
  U_PING_vAllDeleteClientNodes(&head);
  EXPECT_EQ(head, nullptr);
}

TEST(PingClients, DeletingSaysWhichMemberWent)
{
  sonar_test::InitOnce();
  sonarRegisteredClientNode* head = nullptr;
  testing::internal::CaptureStdout();
  U_PING_vDeleteClientNode(&head, 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("empty list for sonar source, cannot delete address 00000001"),
            std::string::npos);
  struct Case {
    U32 address;
    const char* text;
    std::vector<U32> left;
  };
  // The steps below share this list and depend on their order: 1, 2, 3 loses its middle node, then
  // its head, is left alone by the unknown 9, and at last loses its only node.
  for (U32 a : {1u, 2u, 3u}) U_PING_vAddClientNode(&head, a);
  const Case steps[] = {
      {2, "deleted address 00000002 for sonar source", {1, 3}},
      {1, "deleted address 00000001 (first member in list)", {3}},
      {9, "", {3}},
      {3, "deleted address 00000003 (only member in list)", {}},
  };
  for (const Case& c : steps) {
    testing::internal::CaptureStdout();
    U_PING_vDeleteClientNode(&head, c.address);
    std::string out = testing::internal::GetCapturedStdout();
    // Searching for an empty text succeeds on any output, so silence needs its own exact
    // comparison.
    if (*c.text) {
      EXPECT_NE(out.find(c.text), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "") << "an unknown address changes nothing and says nothing";
    }
    EXPECT_EQ(Addresses(head), c.left);
  }
}

TEST(PingState, ServersAndMonitorsPerSource)
{
  GMSG_ADDRESS a = {};
  a.MsgAddressType = GMSG_ADDRESS_TYPE_QUEUE;
  a.uAddr.Socket.u32Address = 0x0100A8C0;
  U_PING_vSetServerAddress(a, 2);
  U_PING_vInitServerAddress();
  GMSG_ADDRESS back;
  // Filled with 0xFF so that the zeros checked below must come from the getter and not from what
  // the buffer held before.
  memset(&back, 0xFF, sizeof back);
  U_PING_vGetServerAddress(&back, 2);
  EXPECT_EQ(sizeof back, 20u);
  EXPECT_EQ(back.MsgAddressType, 0u);
  EXPECT_EQ(back.uAddr.Socket.u32Address, 0u);
  U_PING_vSetServerMonitorHandle(7, 1);
  // Handle 7 now belongs to sources 1 and 3, and the lookup reports the lower index; a handle that
  // was not set gives -1.
  U_PING_vSetServerMonitorHandle(7, 3);
  EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(7), 1);
  EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(99), -1);
}
