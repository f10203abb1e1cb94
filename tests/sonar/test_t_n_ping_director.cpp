// The ping data director: the network, the processing task or back to the free queue, by
// system state, source, client state and network ping mask.
// Own test program: the network send is replaced by a counter, and the ping server's tests use it.
#include <gtest/gtest.h>

#include <string.h>

#include "ping_fixture.h"
#include "t_n_ping_director.h"
#include "t_n_ping_int.h"
#include "u_ping.h"

namespace {

// What the network sender was given (this test's sender, installed in the director).
struct Sent {
  int count = 0;
  U32 samples = 0;
  // Differs from both values a test expects, 0x55 from the filled samples and 0 from cleared ones,
  // so a sender that was not called cannot pass for either.
  U8 firstSample = 0xEE;
  // The count of sources is not itself a source, so it stands for nothing sent.
  NET_SOURCE_TYPE source = NUM_SONAR_SOURCES;
} g_sent;

// Copies the fields during the call and keeps no pointer, because the director afterwards passes
// the descriptor to processing or back to the free queue.
BOOLEAN s_send(U32, PING_DESCRIPTOR* pPing, NET_SOURCE_TYPE eSource)
{
  ++g_sent.count;
  g_sent.samples = pPing->u32NumberOfSamples;
  g_sent.firstSample = pPing->pu8RawSonarData[0];
  g_sent.source = eSource;
  return TRUE;
}

// The director's switches are globals that outlast a test, so SetUp sets the sender, the clear
// flag, the mask, the client states and the system state afresh. The pool has two descriptors, and
// a test that lost one would show it in the free count.
class Director : public ::testing::Test {
 protected:
  static ping_test::Root* root;
  static ping_test::Pool* pool;
  static void SetUpTestSuite()
  {
    root = new ping_test::Root;
    pool = new ping_test::Pool(2);
  }
  static void TearDownTestSuite()
  {
    // Reverse order of creation, so the pool goes while the root still exists.
    delete pool;
    delete root;
  }
  void SetUp() override
  {
    g_sent = Sent{};
    T_N_PING_DIRECTOR_vSetNetworkSender(s_send);
    s_bZeroAllPingDataBeforeSending = FALSE;
    s_u32NetworkPingMask = 0;
    for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
  }
  void TearDown() override
  {
    // Gives back descriptors that a failed test may have left in the processing mailbox.
    ping_test::TakeProcessed();
    T_N_PING_DIRECTOR_vSetNetworkSender(nullptr);
  }
  // A descriptor from the pool, filled as a ping of `beam`.
  static PING_DESCRIPTOR* Ping(BEAM beam)
  {
    PING_DESCRIPTOR* p = nullptr;
    // The descriptor leaves the free queue here and the caller hands it to the director, which
    // from then on decides where it goes. No test puts it back itself.
    EXPECT_EQ(L_QUEUE_Get(Q_PING, &p), 0);
    p->Beam = beam;
    p->u32NumberOfSamples = 100;
    memset(p->pu8RawSonarData, 0x55, 100);
    return p;
  }
};
ping_test::Root* Director::root;
ping_test::Pool* Director::pool;

}  // namespace

TEST_F(Director, ALivePingGoesToTheNetworkAndToProcessing)
{
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, Ping(1));
  EXPECT_EQ(g_sent.count, 1);
  EXPECT_EQ(g_sent.firstSample, 0x55);
  auto pings = ping_test::TakeProcessed();
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_TRUE(pings[0].bIsLocal);
  // Counted after TakeProcessed, which returns the descriptor that processing was given.
  EXPECT_EQ(ping_test::FreeDescriptors(), 2);
}

TEST_F(Director, ClearedSamplesKeepTheirCount)
{
  s_bZeroAllPingDataBeforeSending = TRUE;
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, Ping(1));
  EXPECT_EQ(g_sent.firstSample, 0);
  // Clearing affects the contents and not the length, so the receiver still gets a ping of 100
  // samples.
  EXPECT_EQ(g_sent.samples, 100u);
}

TEST_F(Director, InPlaybackOnlyRecordedPingsAreShown)
{
  U_PING_vSetSystemState(STATE_PLAYBACK);
  X_pingDataDirector(SONAR_SOURCE_2D, FALSE, NETWORK_SONAR_PROCESS, Ping(1));
  // The live ping is still offered to the network during playback; it is kept from processing and
  // its descriptor goes straight back.
  EXPECT_EQ(g_sent.count, 1);
  EXPECT_TRUE(ping_test::TakeProcessed().empty());
  EXPECT_EQ(ping_test::FreeDescriptors(), 2);
  X_pingDataDirector(SONAR_SOURCE_2D, TRUE, NETWORK_SONAR_PROCESS, Ping(1));
  EXPECT_EQ(g_sent.count, 1) << "a recorded ping is not sent again";
  EXPECT_EQ(ping_test::TakeProcessed().size(), 1u);
}

TEST_F(Director, DropsBySourceStateAndMask)
{
  // Mask bit 1 stops a 2-D ping in simulation but not in a normal run, where a connected client
  // state does so instead. Bits 2, 4 and 8 stop the down-looking, side-looking and 360 sources.
  // The last two rows share beam 3 and mask 8 and differ in the source, which shows that the
  // source passed in decides, not the beam.
  struct Case {
    SYSTEM_STATE state;
    U32 networkMask;
    NETWORK_CLIENT_STATE client2D;
    BEAM beam;
    NET_SOURCE_TYPE source;
    bool processed;
  } cases[] = {
      {STATE_SIMULATION, 1, NETWORK_CLIENT_STATE_LOCAL, 1, SONAR_SOURCE_2D, false},
      {STATE_SIMULATION, 0, NETWORK_CLIENT_STATE_LOCAL, 1, SONAR_SOURCE_2D, true},
      {STATE_NORMAL_RUN, 1, NETWORK_CLIENT_STATE_LOCAL, 1, SONAR_SOURCE_2D, true},
      {STATE_NORMAL_RUN, 0, NETWORK_CLIENT_STATE_CONNECTED, 1, SONAR_SOURCE_2D, false},
      {STATE_NORMAL_RUN, 2, NETWORK_CLIENT_STATE_LOCAL, 4, SONAR_SOURCE_DI, false},
      {STATE_NORMAL_RUN, 4, NETWORK_CLIENT_STATE_LOCAL, 2, SONAR_SOURCE_SI, false},
      {STATE_NORMAL_RUN, 8, NETWORK_CLIENT_STATE_LOCAL, 3, SONAR_SOURCE_360, false},
      {STATE_NORMAL_RUN, 8, NETWORK_CLIENT_STATE_LOCAL, 3, SONAR_SOURCE_SI, true},
  };
  for (const Case& c : cases) {
    U_PING_vSetSystemState(c.state);
    s_u32NetworkPingMask = c.networkMask;
    // Set in each round because one row connects the 2-D client, and that state would otherwise
    // carry over into the rows after it.
    U_PING_vSetNetworkClientState(c.client2D, SONAR_SOURCE_2D);
    g_sent = Sent{};
    X_pingDataDirector(c.source, FALSE, NETWORK_SONAR_PROCESS, Ping(c.beam));
    SCOPED_TRACE(testing::Message() << "state " << c.state << " mask " << c.networkMask << " beam " << (int)c.beam);
    EXPECT_EQ(g_sent.count, 1) << "every live ping is offered to the network";
    EXPECT_EQ(g_sent.source, c.source);
    EXPECT_EQ(ping_test::TakeProcessed().size(), c.processed ? 1u : 0u);
    // The free count is two on either path: a dropped ping is returned by the director, a
    // processed one by TakeProcessed.
    EXPECT_EQ(ping_test::FreeDescriptors(), 2);
  }
}

TEST_F(Director, ABlankColumnReturnsTheDescriptorAtOnce)
{
  X_pingDataDirector(SONAR_SOURCE_2D, TRUE, NETWORK_SONAR_PROCESS_BLANK, Ping(0));
  // Checked before the mail is read: the blank message carries the beam and does not need the
  // descriptor, so that is free while the message still waits.
  EXPECT_EQ(ping_test::FreeDescriptors(), 2);
  RTXCMSG* mail = L_MBOX_Receive(M_PROCESS);
  ASSERT_NE(mail, nullptr);
  auto* m = (MSG_BLANK_SCROLL_PING*)mail;
  EXPECT_EQ(m->header.Cmd, CMD_ID_BLANK_SCROLL_PING);
  EXPECT_EQ(m->Beam, 0);
  // The test received the mail itself, so it has to release it.
  H_MEMORY_vDumpMail(mail);
}

TEST(NetSource, ByBeam)
{
  // Indexed by beam number: 0 and 1 are 2-D, 2 and 3 side-looking, 4 down-looking. Beam 5 and
  // BEAM_NONE fall back to 2-D.
  const NET_SOURCE_TYPE expect[] = {SONAR_SOURCE_2D, SONAR_SOURCE_2D, SONAR_SOURCE_SI, SONAR_SOURCE_SI,
                                    SONAR_SOURCE_DI, SONAR_SOURCE_2D};
  for (BEAM b = 0; b < 6; ++b) EXPECT_EQ(T_N_PING_eGetNetSourceType(b), expect[b]) << (int)b;
  EXPECT_EQ(T_N_PING_eGetNetSourceType(BEAM_NONE), SONAR_SOURCE_2D);
}
