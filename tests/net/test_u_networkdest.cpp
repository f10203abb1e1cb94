// Network-destination lists: registering, refusing, removing and walking clients.
#include <gtest/gtest.h>

#include <vector>

#include "lsvc_fixture.h"
#include "u_networkdest.h"

namespace {

GMSG_ADDRESS Client(U32 n, U32 port = 50000)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, 0x0100007Fu + (n << 24), port);
  return a;
}

// The address of a temporary, for the length of the full expression.
const GMSG_ADDRESS* P(const GMSG_ADDRESS& a) { return &a; }

// (slot, word) of every used slot, in order.
std::vector<std::pair<U32, NETWORKDEST_USER_DATA>> Walk(const void* list)
{
  std::vector<std::pair<U32, NETWORKDEST_USER_DATA>> out;
  U32 index = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (U_NETWORKDEST_gapNext(list, &index, &word)) out.push_back({index - 1, word});
  return out;
}

class NetworkDest : public testing::Test {
 protected:
  void* list = nullptr;
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override { ASSERT_NE(list = U_NETWORKDEST_pvNew(), nullptr); }
  void TearDown() override { list = U_NETWORKDEST_pvFree(list); }
  BOOLEAN Add(U32 n, NETWORKDEST_USER_DATA w) { return U_NETWORKDEST_bRegisterNetworkDestination(list, P(Client(n)), TRUE, w); }
  BOOLEAN Remove(U32 n, NETWORKDEST_USER_DATA w)
  {
    return U_NETWORKDEST_bRegisterNetworkDestination(list, P(Client(n)), FALSE, w);
  }
};

}  // namespace

TEST_F(NetworkDest, RegisteringAndRemovingFollowTheirRules)
{
  using Slots = std::vector<std::pair<U32, NETWORKDEST_USER_DATA>>;
  EXPECT_TRUE(Walk(list).empty()) << "an empty list ends at once";
  struct Step {
    const char* what;
    bool add;
    U32 client;
    NETWORKDEST_USER_DATA word;
    bool result;
    Slots after;
  } steps[] = {
      {"a new client", true, 1, 7, true, {{0, 7}}},
      {"the same client and word again", true, 1, 7, true, {{0, 7}}},
      {"the same client, words 1 and 2", true, 2, 1, true, {{0, 7}, {1, 1}}},
      {"", true, 2, 2, true, {{0, 7}, {1, 1}, {2, 2}}},
      {"any word removes the first only", false, 2, NETWORKDEST_ANY_USER_DATA, true, {{0, 7}, {2, 2}}},
      {"a word it does not hold", false, 1, 8, false, {{0, 7}, {2, 2}}},
      {"a client not in the list", false, 9, NETWORKDEST_ANY_USER_DATA, false, {{0, 7}, {2, 2}}},
      {"the first empty slot is taken", true, 3, 0x1234, true, {{0, 7}, {1, 0x1234}, {2, 2}}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.add ? Add(s.client, s.word) : Remove(s.client, s.word), (BOOLEAN)s.result) << s.what;
    EXPECT_EQ(Walk(list), s.after) << s.what;
  }
  // Only the port tells two clients of one unit apart.
  EXPECT_TRUE(U_NETWORKDEST_bRegisterNetworkDestination(list, P(Client(1, 50001)), TRUE, 7));
  EXPECT_EQ(Walk(list).size(), 4u);
}

TEST_F(NetworkDest, TheTwentyFirstClientIsRefusedAndTheListUnchanged)
{
  for (U32 n = 1; n <= MAX_NETWORK_DESTINATIONS; ++n) ASSERT_TRUE(Add(n, n));
  const auto full = Walk(list);
  EXPECT_EQ(full.size(), (size_t)MAX_NETWORK_DESTINATIONS);
  EXPECT_FALSE(Add(21, 21));
  EXPECT_EQ(Walk(list), full);
  EXPECT_TRUE(Add(5, 5)) << "one already held still answers TRUE";
}

TEST_F(NetworkDest, WalkingSkipsEmptySlotsAndANullListYieldsNothing)
{
  for (U32 n = 1; n <= 8; ++n) Add(n, n);
  for (U32 n : {1u, 2u, 3u, 5u, 6u, 7u}) Remove(n, NETWORKDEST_ANY_USER_DATA);
  U32 index = 0;
  NETWORKDEST_USER_DATA word = 0;
  const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(list, &index, &word);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(index, 4u);
  EXPECT_TRUE(GMSG_bAddressEqual(a, P(Client(4))));
  ASSERT_NE(U_NETWORKDEST_gapNext(list, &index, &word), nullptr);
  EXPECT_EQ(index, 8u);
  EXPECT_EQ(word, 8u);
  EXPECT_EQ(U_NETWORKDEST_gapNext(list, &index, &word), nullptr);
  index = 0;
  EXPECT_EQ(U_NETWORKDEST_gapNext(nullptr, &index, &word), nullptr);
  EXPECT_FALSE(U_NETWORKDEST_bRegisterNetworkDestination(nullptr, P(Client(1)), TRUE, 1));
}

TEST_F(NetworkDest, AWordIsFoundByTheClientsAddressAlone)
{
  int record = 0;  // a server's client record rides in the word
  U_NETWORKDEST_bRegisterNetworkDestination(list, P(Client(3, 50007)), TRUE, (NETWORKDEST_USER_DATA)&record);
  NETWORKDEST_USER_DATA word = 99;
  U_NETWORKDEST_vFindUserData(list, Client(3).uAddr.Socket.u32Address, &word);
  EXPECT_EQ(word, (NETWORKDEST_USER_DATA)&record);
  word = 99;
  U_NETWORKDEST_vFindUserData(list, Client(4).uAddr.Socket.u32Address, &word);
  EXPECT_EQ(word, 99u) << "unchanged when no slot matches";
  testing::internal::CaptureStdout();
  U_NETWORKDEST_vFindUserData(list, 0, &word);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("U_NETWORKDEST_vFindUserData"), std::string::npos);
  EXPECT_EQ(word, 0u) << "the search still runs and meets an empty slot";
}
