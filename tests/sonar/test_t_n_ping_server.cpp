// Sonar sharing, server side: client registration and the settings hand-over, the ping stream
// and its sample cap, the depth range clients ask for, failed sends, lost clients, and
// malformed or unknown messages from peers.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>

#include "share_fixture.h"
#include "t_n_ping_director.h"
#include "t_n_ping_list.h"

using share_test::Address;
using share_test::ChangesOf;
using share_test::Ip;
using share_test::Outbox;
using share_test::Unit;
using sonar_test::FetchU32;

namespace {

// X and Y play two remote units. Y also serves as a false address, put in the header of messages
// that arrive on X's connection.
const U32 X = Ip(192, 168, 1, 40), Y = Ip(192, 168, 1, 41), SELF = Ip(192, 168, 1, 23);

// GoogleTest constructs a new Server for each test, so unit and samples are built anew every time.
struct Server : ::testing::Test {
  Unit unit;
  std::vector<U8> samples = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES, 0x5A);
  // The descriptor borrows the samples buffer, so n must not exceed PING_SAMPLE_BUFFER_BYTES and
  // the result must not outlive the test object. Fields not set here are zero.
  PING_DESCRIPTOR Ping(U32 n, BEAM beam = BEAM_HIGH_FREQUENCY)
  {
    PING_DESCRIPTOR p{};
    p.Beam = beam;
    p.u32NumberOfSamples = n;
    p.pu8RawSonarData = samples.data();
    p.u8Transducer = 1;
    return p;
  }
  static U32 ClientCount(U32 s)
  {
    U32 n = 0;
    for (auto* node = sonarSourcesArray[s]; node; node = node->next) ++n;
    return n;
  }
};

TEST_F(Server, RegistrationListsTheClientAndHandsOverTheSourcesSettings)
{
  // The settings have to be stored before the request, because the hand-over sends what the
  // database holds then. 5 and 125 are values the wire rules change, 3 passes unaltered.
  for (auto [k, v] : {std::pair{FCC("SSSV"), 5u}, {FCC("SSNF"), 125u}, {FCC("STVG"), 3u}, {FCC("SDIF"), 7u}})
    H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_N_PING_vClearPingList(TRUE);
  ASSERT_TRUE(Unit::Request(X, 1, SONAR_SOURCE_2D, 1000));

  EXPECT_EQ(ClientCount(SONAR_SOURCE_2D), 1u);
  EXPECT_EQ(FetchU32(FCC("ECPM")), 1u);
  NETWORK_DESTINATION_LIST* l = T_N_PING_pNetworkDestinations();
  ASSERT_EQ(l->u32Count, 1u);
  EXPECT_EQ(l->apClientData[0]->u32MaximumSampleCount, 1000u);
  // Every valid 2-D setting went to the client, local key, advise 1, wire rules applied.
  ASSERT_EQ(ChangesOf(FCC("SSSV"), X).size(), 1u);
  EXPECT_EQ(ChangesOf(FCC("SSSV"), X)[0].Change().value, 4u);
  EXPECT_EQ(ChangesOf(FCC("SSSV"), X)[0].Change().advise, 1u);
  EXPECT_EQ(ChangesOf(FCC("SSNF"), X)[0].Change().value, 100u);
  EXPECT_EQ(ChangesOf(FCC("STVG"), X)[0].Change().value, 3u);
  EXPECT_TRUE(ChangesOf(FCC("SDIF")).empty()) << "a down-looking setting stays home";
  for (const auto& s : Outbox()) EXPECT_EQ(s.port, SERVICE_PORT_QZ_SONAR_BASE);
  BEAM beams[16];
  const U8 n = T_N_PING_u8CopyPingList(beams);
  EXPECT_TRUE(std::find(beams, beams + n, BEAM_HIGH_FREQUENCY) != beams + n);
  EXPECT_TRUE(std::find(beams, beams + n, BEAM_LOW_FREQUENCY) != beams + n);
}

TEST_F(Server, RepeatedRegistrationAndUnregistration)
{
  Unit::Request(X, 1, SONAR_SOURCE_2D, SONAR_CLIENT_PING_ARRAY_LIMIT, Y);
  EXPECT_EQ(ClientCount(SONAR_SOURCE_2D), 0u) << "a header that claims another address than the connection's";
  Unit::Request(X, 1, SONAR_SOURCE_2D);
  Unit::Request(X, 1, SONAR_SOURCE_2D);
  EXPECT_EQ(ClientCount(SONAR_SOURCE_2D), 1u) << "one list node per client";
  EXPECT_EQ(T_N_PING_pNetworkDestinations()->u32Count, 2u) << "but a destination entry per request";
  Unit::Request(Y, 1, SONAR_SOURCE_2D);
  // With X and Y both listed, taking X out leaves the mask at 1; it falls to 0 when Y, the last
  // 2-D client, goes.
  Unit::Request(X, 0, SONAR_SOURCE_2D);
  EXPECT_EQ(FetchU32(FCC("ECPM")), 1u) << "Y still there";
  Unit::Request(Y, 0, SONAR_SOURCE_2D);
  EXPECT_EQ(FetchU32(FCC("ECPM")), 0u);
  EXPECT_FALSE(T_N_PING_bCheckActiveClientList(SONAR_SOURCE_2D));
  Unit::Request(Y, 0, SONAR_SOURCE_DI);  // a source without clients: nothing to undo
  EXPECT_EQ(FetchU32(FCC("ECPM")), 0u);
}

TEST_F(Server, PingsGoToTheSourceGroupCutToTheFirstClientsLimit)
{
  Unit::Request(X, 1, SONAR_SOURCE_2D, 1000);
  // Settings sent by the registration would otherwise be counted together with the ping.
  Outbox().clear();
  s_ChirpSettings.bLocalChirpOn = TRUE;
  PING_DESCRIPTOR p = Ping(3000);
  EXPECT_TRUE(T_N_PING_bSendToNetworkDestinations(NETWORK_SONAR_PROCESS, &p, SONAR_SOURCE_2D));
  // The cap works on the caller's descriptor: 3000 becomes 1000, and the record is then 276 head
  // bytes plus 1000 samples, 1276 in all.
  EXPECT_EQ(p.u32NumberOfSamples, 1000u) << "the local copy is shortened too";
  ASSERT_EQ(Outbox().size(), 1u);
  const auto& r = Outbox()[0];
  EXPECT_EQ(r.bytes.size(), 276u + 1000u);
  EXPECT_EQ(r.Le32(4), 1000u);
  // The first octet sits in the lowest byte, so the mask 0xFFFF keeps the first two octets: 239 |
  // 5 << 8 is 0x05EF.
  EXPECT_EQ(r.ip & 0xFFFF, 239u | 5u << 8) << "2-D with CHIRP: 239.5.c.d";
  EXPECT_EQ(r.port, 50884u);
  // Nothing for a source without clients, nor for blank columns; nothing at all with the sonar off.
  Outbox().clear();
  EXPECT_FALSE(T_N_PING_bSendToNetworkDestinations(NETWORK_SONAR_PROCESS, &p, SONAR_SOURCE_SI));
  EXPECT_FALSE(T_N_PING_bSendToNetworkDestinations(NETWORK_SONAR_PROCESS_BLANK, &p, SONAR_SOURCE_2D));
  s_bSonarEnabled = FALSE;
  // TRUE is returned with the sonar off although nothing is sent, so the result is no proof of a
  // send and the empty outbox has to be checked as well.
  EXPECT_TRUE(T_N_PING_bSendToNetworkDestinations(NETWORK_SONAR_PROCESS, &p, SONAR_SOURCE_2D));
  EXPECT_TRUE(Outbox().empty());
}

TEST_F(Server, PingDepthOfAClientHasAFloor)
{
  Unit::Request(X, 1, SONAR_SOURCE_2D);
  // Without ICE 3 is raised to 10 for both depths; with it 3 stays for listening and 0.5 becomes 1
  // for pinging. NAN compares false with any number, yet has to end at the floor of 10.
  struct Case {
    BOOLEAN ice;
    float listen, ping, wantListen, wantPing;
  } cases[] = {{FALSE, 3, 3, 10, 10}, {TRUE, 3, 0.5f, 3, 1}, {FALSE, 40, 55, 40, 55}, {FALSE, NAN, 20, 10, 20}};
  for (const Case& c : cases) {
    s_bFlasherICEOn = c.ice;
    const sonarPingDepthType d = {c.listen, c.ping};
    U8 b[SONAR_PING_DEPTH_BYTES];
    ASSERT_TRUE(Unit::Deliver(X, GMSG_ID_SONAR_PING_DEPTH_DATA, b, T_N_PING_SHARE_u32EncodePingDepth(&d, b)));
    EXPECT_FLOAT_EQ(T_N_PING_fNetworkDepthToListen(), c.wantListen);
    EXPECT_FLOAT_EQ(T_N_PING_fNetworkDepthToPing(), c.wantPing);
  }
  // The last case left 20 as the depth to ping, so an accepted 99 would show.
  const sonarPingDepthType d = {99, 99};
  U8 b[SONAR_PING_DEPTH_BYTES];
  Unit::Deliver(Y, GMSG_ID_SONAR_PING_DEPTH_DATA, b, T_N_PING_SHARE_u32EncodePingDepth(&d, b));
  EXPECT_FLOAT_EQ(T_N_PING_fNetworkDepthToPing(), 20) << "a unit that is no client changes nothing";
  Unit::Deliver(X, GMSG_ID_SONAR_PING_DEPTH_DATA, b, T_N_PING_SHARE_u32EncodePingDepth(&d, b), Y);
  EXPECT_FLOAT_EQ(T_N_PING_fNetworkDepthToPing(), 20) << "nor one whose header claims the client's address";
}

TEST_F(Server, TwelveFailedSendsInARowForgetTheClient)
{
  Unit::Request(X, 1, SONAR_SOURCE_2D);
  share_test::SendsFail() = true;
  // Eleven failures leave the entry in place and the twelfth removes it. Failed sends are still
  // recorded in the outbox, which is why its last message can be read afterwards.
  for (int i = 0; i < 11; ++i) T_N_PING_vSendTransducerChange(1);
  EXPECT_EQ(T_N_PING_pNetworkDestinations()->u32Count, 1u);
  T_N_PING_vSendTransducerChange(1);
  EXPECT_EQ(T_N_PING_pNetworkDestinations()->u32Count, 0u);
  const auto& last = Outbox().back();
  EXPECT_EQ(last.id, (U32)GMSG_ID_SONAR_TRANSDUCER_CHANGE);
  EXPECT_EQ(last.Le32(8), 1u);
}

TEST_F(Server, ALostClientLeavesEveryListItWasIn)
{
  Unit::Request(X, 1, SONAR_SOURCE_2D);
  Unit::Request(X, 1, SONAR_SOURCE_360);
  Unit::Request(Y, 1, SONAR_SOURCE_2D);
  MSG_GMSG_DISCONNECT m{};
  m.GenericMessage.Cmd = CMD_ID_GMSG_DISCONNECT;
  m.Address = Address(X);
  EXPECT_TRUE(T_N_PING_bHandleShareMail(&m.GenericMessage));
  EXPECT_EQ(ClientCount(SONAR_SOURCE_2D), 1u);
  EXPECT_EQ(ClientCount(SONAR_SOURCE_360), 0u);
  EXPECT_EQ(FetchU32(FCC("ECPM")), 1u) << "no 360 pinging for a unit that is gone";
  NETWORK_DESTINATION_LIST* l = T_N_PING_pNetworkDestinations();
  // Both requests of X are undone by the one disconnect mail, so the entry left has to be Y's.
  ASSERT_EQ(l->u32Count, 1u);
  EXPECT_EQ(l->aAddress[0].uAddr.Socket.u32Address, Y);
}

TEST_F(Server, MalformedAndUnknownMessagesAreDropped)
{
  // Version 1 and register flag 1, both little-endian. The first 12 bytes are therefore correct as
  // far as they go, and the request is refused for its length, which has to be 16.
  U8 b[64] = {1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_FALSE(Unit::Deliver(X, GMSG_ID_SONAR_REQUEST_DATA, b, 12)) << "truncated request";
  EXPECT_FALSE(Unit::Deliver(X, 0x180009, b, 16)) << "id outside the map";
  EXPECT_FALSE(Unit::Deliver(X, GMSG_ID_SONAR_RECEIVE_DATA, b, 40)) << "ping message cut short";
  // TRUE here means that the message was well formed, not that a client was added: the mask and
  // the destination list stay empty.
  EXPECT_TRUE(Unit::Request(X, 1, 9)) << "a source that does not exist";
  EXPECT_EQ(FetchU32(FCC("ECPM")), 0u);
  EXPECT_EQ(T_N_PING_pNetworkDestinations()->u32Count, 0u);
}

}  // namespace
