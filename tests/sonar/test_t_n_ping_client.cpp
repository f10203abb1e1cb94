// Sonar sharing, client side: choosing another unit for a source, the first ping completing the
// connection and reaching processing, transducer changes of the server, a lost server, the
// switch back to this unit's sonar and the stream change after a CHIRP change.
#include <gtest/gtest.h>

#include "share_fixture.h"
#include "t_net_ping_receive.h"
#include "t_temp_gmsg.h"
#include "u_service_directory.h"

using share_test::Address;
using share_test::Ip;
using share_test::Outbox;
using share_test::Unit;
using sonar_test::FetchU32;

namespace {

const U32 SERVER = Ip(10, 0, 0, 5), OTHER = Ip(10, 0, 0, 6);

// Each test plays the server by handing encoded messages to the client's handlers, with no network
// or running task. Choose puts a source into the register state, PingMessage delivers a ping that
// can complete the connection, and Lost reports the server gone. The outcome is read from the ping
// masks ELPM (local) and ENPM (network), the transducer items, the client state, the pings passed
// to processing and the messages in the outbox.
struct Client : ::testing::Test {
  Unit unit;
  // One pool serves all the tests of this fixture. It is built on the first call and lives until
  // the program ends, so it outlasts each test's Unit.
  static ping_test::Pool& Pool()
  {
    static ping_test::Pool pool(4);
    return pool;
  }
  // PingMessage encodes straight from this buffer, so its sample count must not exceed 600.
  std::vector<U8> samples = std::vector<U8>(600, 0x33);
  Client()
  {
    Pool();
    H_DATABASE_bUpdateEverythingU32(FCC("SSTS"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // Takes the server's listing away before the next test. The body runs before the member unit is
  // destroyed.
  ~Client() { U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr); }
  // Chooses SERVER for source s as the network side does: the switch, the address, a request;
  // the server's 2-D service is listed in the discovery picture with its transducer, 20.
  static void Choose(U32 s)
  {
    // Each call replaces the whole picture with a new one holding this single service, so choosing
    // a second source does not list the server twice.
    ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
    U_SERVICE_DIRECTORY_bAddElement(d, "(service=sonarChirpStream),(instance=base),(address=10.0.0.5),(port=50688),"
                                       "(transducer=20),(transducer-beams=3),(macaddress=00:00:00:00:00:05)");
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
    T_N_PING_vSwitchToNetworkSonar((U16)s, 0, SERVER >> 8);
    U_PING_vSetServerAddress(Address(SERVER), (U16)s);
    // Registering is not yet connected: the state moves on when the first ping arrives from this
    // address.
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, (U16)s);
  }
  // Builds a ping as the server would encode it, with the transducer number the directory lists,
  // and returns what the delivery reports. That result only concerns the message: a delivered ping
  // may still not reach processing.
  BOOLEAN PingMessage(U32 from, BEAM beam, U32 n = 600)
  {
    PING_DESCRIPTOR p{};
    p.Beam = beam;
    p.u32NumberOfSamples = n;
    p.pu8RawSonarData = samples.data();
    p.u8Transducer = 20;
    p.u32PingIndex = 4321;
    std::vector<U8> b(SONAR_PING_MESSAGE_FIXED_BYTES + n);
    return Unit::Deliver(from, GMSG_ID_SONAR_RECEIVE_DATA, b.data(), T_N_PING_SHARE_u32EncodePingMessage(&p, b.data()));
  }
  static void Lost(U32 ip, BOOLEAN timeout)
  {
    MSG_GMSG_DISCONNECT m{};
    // A silent server and a closed connection arrive as the same structure with different
    // commands, and both name the server by address.
    m.GenericMessage.Cmd = timeout ? CMD_ID_SERVER_MONITOR_TIMEOUT : CMD_ID_GMSG_DISCONNECT;
    m.Address = Address(ip);
    T_N_PING_bHandleShareMail(&m.GenericMessage);
  }
};

TEST_F(Client, TheFirstPingFromTheServerConnectsAndIsProcessed)
{
  // The 2-D source starts as local, bit 0 of the mask. Choosing the server must move that bit from
  // ELPM to ENPM, hence the 0 and the 1 below.
  s_u32LocalPingMask = 1;
  Choose(SONAR_SOURCE_2D);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0u);
  EXPECT_EQ(FetchU32(FCC("ENPM")), 1u);
  ASSERT_TRUE(PingMessage(SERVER, BEAM_HIGH_FREQUENCY));
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_CONNECTED);
  EXPECT_EQ(FetchU32(FCC("YST1")), 20u) << "the server's transducer";
  const auto processed = ping_test::TakeProcessed();
  ASSERT_EQ(processed.size(), 1u);
  EXPECT_EQ(processed[0].u32PingIndex, 4321u);
  EXPECT_EQ(processed[0].u32NumberOfSamples, 600u);
  // The last sample shows that the whole buffer was carried over, not just its start.
  EXPECT_EQ(processed[0].pu8RawSonarData[599], 0x33);
  // Beam 7 counts for the 2-D source but never reaches the per-beam tables of processing.
  const U32 before = T_N_PING_u32ReceivedPingCount();
  ASSERT_TRUE(PingMessage(SERVER, 7));
  EXPECT_EQ(T_N_PING_u32ReceivedPingCount(), before + 1);
  EXPECT_TRUE(ping_test::TakeProcessed().empty());
}

TEST_F(Client, EveryTwelfthPingAsksTheServerForADepthRange)
{
  Choose(SONAR_SOURCE_2D);
  // 24 pings at one request every twelve give the two expected below. Ten samples are enough,
  // since only the number of pings matters.
  for (int i = 0; i < 24; ++i) PingMessage(SERVER, BEAM_HIGH_FREQUENCY, 10);
  ping_test::TakeProcessed();
  U32 asked = 0;
  for (const auto& s : Outbox()) asked += s.id == GMSG_ID_SONAR_PING_DEPTH_DATA && s.ip == SERVER;
  EXPECT_EQ(asked, 2u);
}

TEST_F(Client, TransducerChangesCountOnlyFromTheServer)
{
  Choose(SONAR_SOURCE_2D);
  PingMessage(SERVER, BEAM_HIGH_FREQUENCY);
  ping_test::TakeProcessed();
  const sonarTransducerChangeType t = {3, 24};
  U8 b[SONAR_TRANSDUCER_CHANGE_BYTES];
  T_N_PING_SHARE_u32EncodeTransducerChange(&t, b);
  // The same bytes are sent three times. Their acceptance at the end shows that the first two were
  // refused for their sender and not for their content.
  Unit::Deliver(OTHER, GMSG_ID_SONAR_TRANSDUCER_CHANGE, b, sizeof b);
  EXPECT_EQ(FetchU32(FCC("YST1")), 20u);
  Unit::Deliver(SERVER, GMSG_ID_SONAR_TRANSDUCER_CHANGE, b, sizeof b, OTHER);
  EXPECT_EQ(FetchU32(FCC("YST1")), 20u) << "another host's header that claims the server's address";
  Unit::Deliver(SERVER, GMSG_ID_SONAR_TRANSDUCER_CHANGE, b, sizeof b);
  EXPECT_EQ(FetchU32(FCC("YST1")), 24u);
}

TEST_F(Client, AServerGoneSilentIsForgottenAndThisUnitsSonarTakesOver)
{
  // Two sources from one server set bits 0 and 1 of the mask, which gives the 3 checked below. A
  // single loss must then release both.
  Choose(SONAR_SOURCE_2D);
  Choose(SONAR_SOURCE_DI);
  PingMessage(SERVER, BEAM_HIGH_FREQUENCY);
  PingMessage(SERVER, BEAM_DOWN_IMAGING);
  ping_test::TakeProcessed();
  // Only what the loss itself sends may be counted below.
  Outbox().clear();
  Lost(OTHER, TRUE);
  EXPECT_EQ(FetchU32(FCC("ENPM")), 3u) << "another unit's silence changes nothing";
  Lost(SERVER, TRUE);
  EXPECT_EQ(FetchU32(FCC("ENPM")), 0u);
  EXPECT_EQ(FetchU32(FCC("YST1")), 1u) << "2-D from this unit's transducer again";
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_LOCAL);
  EXPECT_EQ(FetchU32(FCC("YST2")), 0u) << "transducer 1 has no down-looking source";
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_DI), NETWORK_CLIENT_STATE_DISCONNECTED);
  U32 unregisters = 0;
  for (const auto& s : Outbox())
    if (s.id == GMSG_ID_SONAR_REQUEST_DATA && s.ip == SERVER && s.Le32(4) == 0) ++unregisters;
  // One request per source, with a zero in the field at byte 4, tells the server to stop sending.
  EXPECT_EQ(unregisters, 2u);
  std::vector<U32> lost;
  while (RTXCMSG* m = L_MBOX_Receive(M_SLPCLIENT)) {
    auto* g = (GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE)
      lost.push_back(((NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)g)->u32SourceEnum);
    // Every message is freed, including those with other commands that the list leaves out.
    H_MEMORY_vDumpMail(m);
  }
  EXPECT_EQ(lost, (std::vector<U32>{10, 11}));
  // Emptied first, so that anything found afterwards could only be the late ping.
  ping_test::TakeProcessed();
  EXPECT_TRUE(PingMessage(SERVER, BEAM_HIGH_FREQUENCY));
  EXPECT_TRUE(ping_test::TakeProcessed().empty()) << "pings of a forgotten server are not shown";
}

TEST_F(Client, SwitchingBackToThisUnitsSonar)
{
  Choose(SONAR_SOURCE_2D);
  // A refused switch must leave the network source in place, so the mask is checked before the
  // sonar is turned on again.
  s_bSonarEnabled = FALSE;
  EXPECT_FALSE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D)) << "not while the sonar is off";
  EXPECT_EQ(FetchU32(FCC("ENPM")), 1u);
  s_bSonarEnabled = TRUE;
  EXPECT_FALSE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_360)) << "transducer 1 has no 360 source";
  EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D));
  EXPECT_EQ(FetchU32(FCC("ENPM")), 0u);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 1u);
  EXPECT_EQ(FetchU32(FCC("YST1")), 1u);
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_LOCAL);
}

TEST_F(Client, AChirpChangeMovesToTheOtherStream)
{
  // Discards stream requests left from the set-up, so that exactly the two from the rejoin are
  // counted.
  Unit::StreamRequests();
  Unit::ShowFrom(Ip(192, 168, 1, 23), SONAR_SOURCE_DI);
  // Mask 2 is the down-looking source's bit. The items are written straight to the database, so
  // nothing rejoins until the explicit call below.
  H_DATABASE_bUpdateEverythingU32(FCC("ENPM"), 2, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("YST2"), 36, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueBoolean(FCC("YCIE"), TRUE, P_NORMAL);
  T_N_PING_vRejoinPingStream(SONAR_SOURCE_DI);
  const auto r = Unit::StreamRequests();
  // The old stream is left before the new one is joined. Both group addresses end in the server's
  // last two bytes, 1 and 23; the CHIRP change moves the second byte from 8 to 6 and the port from
  // 50887 to 50885.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].doRegister, 0u);
  EXPECT_STREQ(r[0].mcastAddress, "239.8.1.23");
  EXPECT_EQ(r[0].port, 50887u);
  EXPECT_EQ(r[1].doRegister, 1u);
  EXPECT_STREQ(r[1].mcastAddress, "239.6.1.23");
  EXPECT_EQ(r[1].port, 50885u);
  EXPECT_EQ(r[1].uiSourceType, 2u);
  EXPECT_EQ(r[1].mailBox, (U32)M_NETPING);
  EXPECT_EQ(r[1].isRaw, 1u);
  EXPECT_EQ(r[1].isMultiPacket, 1u);
}

}  // namespace
