// The network ping receive task: the sonar kind of a stream's ping by its group, and a stream's
// records through the task: connecting a registering source, the beams by source, the depth
// asked of the 2-D server, records dropped.
// Compiled alone: its helper Ip has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <string.h>

#include "share_fixture.h"
#include "t_net_ping_receive.h"
#include "u_ping.h"
#include "u_service_directory.h"

TEST(NetPingReceive, TheGroupsSecondOctetAndTheTransducerGiveTheSonarKind)
{
  // The transducer decides for second octet 2: 18 and 15 give kind 1, while 9 and 26 give kind 2.
  // Octets without a kind, an empty string and text that is no address all end at 4.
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

// ----- a stream's records -----

namespace {

using share_test::Address;
using share_test::Ip;
using share_test::Outbox;
using share_test::Unit;
using sonar_test::FetchU32;

// This must stay equal to the address in the directory entry below, and the stream groups used for
// this server end in the same 0.5.
const U32 STREAM_SERVER = Ip(10, 0, 0, 5);

// Every test plays the network side by passing records straight to the receive handler, then looks
// at what reached processing and what was put in the outbox. The member unit is built before the
// constructor body runs and destroyed after the destructor body.
struct StreamPings : ::testing::Test {
  Unit unit;
  static ping_test::Pool& Pool()
  {
    // The pool is built at the first call and shared by all tests of the fixture. It has only four
    // descriptors, so a test must take its processed pings or later records find none free.
    static ping_test::Pool pool(4);
    return pool;
  }
  StreamPings()
  {
    Pool();
    ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
    U_SERVICE_DIRECTORY_bAddElement(d, "(service=sonarChirpStream),(instance=base),(address=10.0.0.5),(port=50688),"
                                       "(transducer=20),(transducer-beams=3),(macaddress=00:00:00:00:00:05)");
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
    // A test below switches imaging support on and leaves it on; this line gives each test the
    // same start.
    T_NET_PING_RECEIVE_vSetZorbImagingSupported(FALSE);
  }
  // The directory is global, so it is withdrawn here or it would still be in force after the test.
  ~StreamPings() { U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr); }
  // A record of the stream as the multicast receiver hands it over: n samples, or `bytes`
  // bytes of it when given.
  static BOOLEAN Record(const char* group, U8 beam, U32 hertz = 200000, U32 n = 500, U32 bytes = 0)
  {
    // The samples live only until Record returns, so whatever a test reads from a processed ping
    // later must be a copy.
    std::vector<U8> samples(n, 0x44);
    PING_DESCRIPTOR p{};
    p.Beam = beam;
    p.u32NumberOfSamples = n;
    p.pu8RawSonarData = samples.data();
    p.u8Transducer = 20;
    p.u32TransmitFrequencyHertz = hertz;
    p.u32PingIndex = 99;
    const U32 whole = T_N_PING_SHARE_u32RawRecordBytes(&p);
    MSG_SUDP_IN_RECEIVE m{};
    m.GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    m.cpMessageBody = (U8*)H_MEMORY_pvMalloc(whole);
    T_N_PING_SHARE_u32EncodeRawRecord(&p, m.cpMessageBody);
    // Only the stated length is shortened; the body still holds the whole record. Since 0 means
    // the whole length, an empty record cannot be asked for.
    m.u32MessageLength = bytes ? bytes : whole;
    // The message starts zeroed and the last byte is never written, so the group text stays
    // terminated even when it is cut.
    strncpy(m.mcastAddress, group, sizeof m.mcastAddress - 1);
    return T_NET_PING_RECEIVE_bHandleReceiveSUDP(&m);
  }
  static U32 DepthMessages()
  {
    U32 n = 0;
    // Requests to other servers are not counted here, so a test that cares about them has to look
    // through the outbox itself.
    for (const auto& s : Outbox()) n += s.id == GMSG_ID_SONAR_PING_DEPTH_DATA && s.ip == STREAM_SERVER;
    return n;
  }
};

TEST_F(StreamPings, TheFirstRecordOfARegisteringSourceConnectsItWithTheServersTransducerAndIsDropped)
{
  T_N_PING_vSwitchToNetworkSonar(SONAR_SOURCE_2D, 0, STREAM_SERVER >> 8);
  U_PING_vSetServerAddress(Address(STREAM_SERVER), SONAR_SOURCE_2D);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, SONAR_SOURCE_2D);
  // The source is only registering, so this record moves it to connected and is itself dropped;
  // the same record sent again gets through.
  EXPECT_FALSE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY));
  EXPECT_EQ(FetchU32(FCC("YST1")), 20u) << "the transducer the discovery picture lists";
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_CONNECTED);
  EXPECT_TRUE(ping_test::TakeProcessed().empty());
  const U32 before = T_NET_PING_RECEIVE_u32LastUpdateTick(SONAR_SOURCE_2D);
  EXPECT_TRUE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY));
  const auto processed = ping_test::TakeProcessed();
  ASSERT_EQ(processed.size(), 1u);
  EXPECT_EQ(processed[0].u32PingIndex, 99u);
  // Index 499 is the last of the 500 samples, which shows that the block arrived to its end.
  EXPECT_EQ(processed[0].pu8RawSonarData[499], 0x44);
  // The two ticks may be equal when both records fall within one tick, hence not a strict
  // comparison.
  EXPECT_GE(T_NET_PING_RECEIVE_u32LastUpdateTick(SONAR_SOURCE_2D), before);
}

TEST_F(StreamPings, BeamsFollowTheSourceAndOnlyConnectedShownRecordsReachProcessing)
{
  // Three sources are connected to one server and the 360 source is left out, which is why its row
  // below is dropped.
  Unit::ShowFrom(STREAM_SERVER, SONAR_SOURCE_2D);
  Unit::ShowFrom(STREAM_SERVER, SONAR_SOURCE_DI);
  Unit::ShowFrom(STREAM_SERVER, SONAR_SOURCE_SI);
  struct {
    const char* group;
    U8 beam;
    U32 hertz;
    bool shown;
    U8 shownBeam;
  } const cases[] = {
      {"239.0.0.5", BEAM_HIGH_FREQUENCY, 300000, true, BEAM_LOW_FREQUENCY},  // a 2-D ping above 250 kHz
      {"239.5.0.5", BEAM_HIGH_FREQUENCY, 200000, true, BEAM_HIGH_FREQUENCY},
      {"239.6.0.5", BEAM_HIGH_FREQUENCY, 455000, true, BEAM_DOWN_IMAGING},  // down-looking: beam 4
      {"239.7.0.5", BEAM_SIDE_RIGHT, 455000, true, BEAM_SIDE_RIGHT},
      {"239.7.0.5", 0x81, 455000, false, 0},  // the model's imaging beams are not this model's
      {"239.6.0.5", 0x83, 455000, false, 0},
      {"239.4.0.5", BEAM_HIGH_FREQUENCY, 455000, false, 0},  // 360: not connected
      {"239.9.0.5", BEAM_HIGH_FREQUENCY, 200000, false, 0},  // no sonar kind
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Record(c.group, c.beam, c.hertz), (BOOLEAN)c.shown) << c.group << " " << (int)c.beam;
    const auto processed = ping_test::TakeProcessed();
    // The size is asserted before element 0 is read, since a dropped record leaves the list empty.
    ASSERT_EQ(processed.size(), c.shown ? 1u : 0u) << c.group;
    if (c.shown) {
      EXPECT_EQ(processed[0].Beam, c.shownBeam) << c.group;
    }
  }
  T_NET_PING_RECEIVE_vSetZorbImagingSupported(TRUE);
  // With imaging support on, the two beam numbers refused above are accepted and turned into this
  // model's own: 0x81 becomes side left and 0x83 down imaging.
  EXPECT_TRUE(Record("239.7.0.5", 0x81, 455000));
  EXPECT_EQ(ping_test::TakeProcessed().at(0).Beam, BEAM_SIDE_LEFT);
  EXPECT_TRUE(Record("239.6.0.5", 0x83, 455000));
  EXPECT_EQ(ping_test::TakeProcessed().at(0).Beam, BEAM_DOWN_IMAGING);
  // In playback nothing from the network is shown.
  U_PING_vSetSystemState(STATE_PLAYBACK);
  EXPECT_FALSE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY));
  EXPECT_TRUE(ping_test::TakeProcessed().empty());
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
}

TEST_F(StreamPings, ThirteenTwoDPingsAskTheTwoDServerForTheDepthOnceAfterTheTwelfth)
{
  Unit::ShowFrom(STREAM_SERVER, SONAR_SOURCE_2D);
  Unit::ShowFrom(Ip(10, 0, 0, 6), SONAR_SOURCE_DI);
  // The receiver's count outlives a test, so pings are sent until a request appears, which puts
  // the count at a known point. The limit of 30 ends the loop if no request ever comes.
  for (int i = 0; i < 30 && DepthMessages() == 0; ++i) {  // the count left by earlier pings
    Record("239.0.0.5", BEAM_HIGH_FREQUENCY);
    ping_test::TakeProcessed();
  }
  ASSERT_EQ(DepthMessages(), 1u);
  Outbox().clear();
  for (int i = 1; i <= 13; ++i) {
    Record("239.0.0.5", BEAM_HIGH_FREQUENCY);
    // If these counted too, the request would come at round 6 instead of 12.
    Record("239.6.0.6", BEAM_DOWN_IMAGING);  // down-looking pings do not count
    // Each round uses two of the four descriptors, so without this the third round would find
    // none.
    ping_test::TakeProcessed();
    EXPECT_EQ(DepthMessages(), i < 12 ? 0u : 1u) << i;
  }
  for (const auto& s : Outbox()) EXPECT_NE(s.ip, Ip(10, 0, 0, 6)) << "only the 2-D server is asked";
}

TEST_F(StreamPings, RecordsCutShortOrWithMoreSamplesThanADescriptorHoldsAreDropped)
{
  Unit::ShowFrom(STREAM_SERVER, SONAR_SOURCE_2D);
  // A record is 276 bytes plus one for each sample, so 500 samples need 776 and 775 is one short.
  // The third record below is complete; it is refused for its sample count alone.
  EXPECT_FALSE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY, 200000, 500, 276 + 499)) << "a sample short";
  EXPECT_FALSE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY, 200000, 500, 200)) << "shorter than the image";
  EXPECT_FALSE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY, 200000, PING_SAMPLE_BUFFER_BYTES + 1)) << "too many samples";
  EXPECT_TRUE(ping_test::TakeProcessed().empty());
  // Every descriptor went back to the queue.
  for (int i = 0; i < 4; ++i) {
    // Nothing is taken between these four records, so they need all four descriptors at once; had
    // a dropped record kept one, the fourth would fail.
    EXPECT_TRUE(Record("239.0.0.5", BEAM_HIGH_FREQUENCY)) << i;
  }
  EXPECT_EQ(ping_test::TakeProcessed().size(), 4u);
}

TEST_F(StreamPings, The360ServerAlsoServesSideLookingWhileItsTransducerIsTheSideLookingOne)
{
  // Transducer 16 makes the server count for both sources; with 26, set near the end, the same
  // message registers the 360 source only.
  H_DATABASE_bUpdateEverythingU32(FCC("YST3"), 16, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  NETWORK_REGISTER_4DATA_MESSAGE m{};
  m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  m.ip = STREAM_SERVER;
  m.port = SERVICE_PORT_QZ_SONAR_BASE;
  m.userData = FCC("S360");
  // The outbox is emptied on each call, so every check sees just the requests sent since the one
  // before, in the order they were sent.
  auto requests = [] {
    std::vector<std::pair<U32, U32>> out;  // (register flag, source)
    for (const auto& s : Outbox())
      if (s.id == GMSG_ID_SONAR_REQUEST_DATA && s.ip == STREAM_SERVER) out.push_back({s.Le32(4), s.Le32(12)});
    Outbox().clear();
    return out;
  };
  m.bRegister = TRUE;
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  EXPECT_EQ(requests(), (std::vector<std::pair<U32, U32>>{{1, SONAR_SOURCE_360}, {1, SONAR_SOURCE_SI}}));
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_SI), NETWORK_CLIENT_STATE_REGISTER);
  m.bRegister = FALSE;
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  // Leaving withdraws both registrations, with flag 0 instead of 1. The transducer is changed only
  // after this, so the pair is released under the same setting that registered it.
  EXPECT_EQ(requests(), (std::vector<std::pair<U32, U32>>{{0, SONAR_SOURCE_360}, {0, SONAR_SOURCE_SI}}));
  EXPECT_EQ(FetchU32(FCC("YSPL")), 1u);
  EXPECT_EQ((S32)FetchU32(FCC("YQSS")), -1);
  // A side-looking transducer of its own: the 360 server is the 360 source alone.
  H_DATABASE_bUpdateEverythingU32(FCC("YST3"), 26, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  m.bRegister = TRUE;
  EXPECT_TRUE(T_NET_PING_RECEIVE_bHandleServerConnection(&m));
  EXPECT_EQ(requests(), (std::vector<std::pair<U32, U32>>{{1, SONAR_SOURCE_360}}));
}

}  // namespace
