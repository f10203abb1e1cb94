// Sonar sharing, settings exchange: a change on a client goes to its server, a server passes a
// client's change to its other clients, received values follow the wire rules, strangers are
// ignored, the imaging frequency keys and the CHIRP warning.
#include <gtest/gtest.h>

#include "share_fixture.h"

using share_test::ChangesOf;
using share_test::Ip;
using share_test::Outbox;
using share_test::Unit;
using sonar_test::FetchU32;

namespace {

const U32 EXCHANGE_SERVER = Ip(10, 0, 0, 5), EXCHANGE_STRANGER = Ip(10, 0, 0, 99);
const U32 CLIENT_X = Ip(10, 0, 0, 40), CLIENT_Y = Ip(10, 0, 0, 41);

// Each test has its own Unit and becomes a client through ShowFrom or a server through Request.
// Changes enter through Unit::Change or T_N_PING_bControlChangeSend, and what leaves is read from
// the Outbox. Keys with Y are the network settings of a client, those with S the local ones of a
// server.
struct Exchange : ::testing::Test {
  Unit unit;
  static void Put(FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
};

TEST_F(Exchange, AClientsChangeGoesToItsServerOncePerConnectedSource)
{
  Unit::ShowFrom(EXCHANGE_SERVER, SONAR_SOURCE_2D);
  Unit::ShowFrom(EXCHANGE_SERVER, SONAR_SOURCE_DI);
  T_N_PING_bControlChangeSend(FCC("YSWA"), 1, 0, nullptr);
  const auto sent = ChangesOf(FCC("YSWA"), EXCHANGE_SERVER);
  ASSERT_EQ(sent.size(), 2u) << "2-D and down-looking are connected; side-looking is not";
  // Advise 0 marks a change sent from a client to its server; a server's changes to its clients
  // carry 1.
  EXPECT_EQ(sent[0].Change().advise, 0u);
  EXPECT_EQ(sent[0].port, SERVICE_PORT_QZ_SONAR_BASE);
  // Emptied between steps, since ChangesOf would otherwise count the earlier messages too.
  Outbox().clear();
  T_N_PING_bControlChangeSend(FCC("YSSV"), 5, 0, nullptr);
  // The network mask alone decides, not the key's sources: a 2-D key goes once per source too.
  ASSERT_EQ(ChangesOf(FCC("YSSV"), EXCHANGE_SERVER).size(), 2u);
  EXPECT_EQ(ChangesOf(FCC("YSSV"), EXCHANGE_SERVER)[0].Change().value, 4u) << "beam 5 leaves as 4";
  Outbox().clear();
  T_N_PING_bControlChangeSend(FCC("QQQQ"), 1, 0, nullptr);
  EXPECT_TRUE(Outbox().empty()) << "a key in no row is not passed on";
}

TEST_F(Exchange, AClientsChirpChangeMovesItToTheServersOtherStream)
{
  Unit::ShowFrom(EXCHANGE_SERVER, SONAR_SOURCE_2D);
  // The result is dropped on purpose: this takes out the requests that ShowFrom caused, so that
  // the later call sees just the two caused by the change.
  Unit::StreamRequests();
  // The menu wrote 'YCFE' off; its notification reaches the forwarder first.
  H_DATABASE_bUpdateValueBoolean(FCC("YCFE"), FALSE, P_NORMAL);
  T_N_PING_bControlChangeSend(FCC("YCFE"), 0, 0, nullptr);
  ASSERT_EQ(ChangesOf(FCC("YCFE"), EXCHANGE_SERVER).size(), 1u);
  const auto r = Unit::StreamRequests();
  ASSERT_EQ(r.size(), 2u);
  // The old stream is left before the new one is joined, and the test fixes that order.
  EXPECT_EQ(r[0].doRegister, 0u);
  EXPECT_EQ(r[0].port, 50884u) << "leaves the CHIRP stream";
  EXPECT_EQ(r[1].doRegister, 1u);
  EXPECT_STREQ(r[1].mcastAddress, "239.0.0.5");
  EXPECT_EQ(r[1].port, 50880u);
}

TEST_F(Exchange, AServerPassesAClientsChangeToTheOthersButNotBack)
{
  // Makes this unit the pinging one for 2-D, so that it can accept the two clients registered
  // below.
  s_u32LocalPingMask = 1;
  Unit::Request(CLIENT_X, 1, SONAR_SOURCE_2D);
  Unit::Request(CLIENT_Y, 1, SONAR_SOURCE_2D);
  Outbox().clear();
  // The client names its network key YTVG; the server stores the value under its own key STVG and
  // passes it on under that name.
  ASSERT_TRUE(Unit::Change(CLIENT_X, "YTVG", 7, 0));
  EXPECT_EQ(FetchU32(FCC("STVG")), 7u) << "the server writes its local key";
  // The sender already has the value, and returning it could start an endless exchange.
  EXPECT_TRUE(ChangesOf(FCC("STVG"), CLIENT_X).empty());
  ASSERT_EQ(ChangesOf(FCC("STVG"), CLIENT_Y).size(), 1u);
  EXPECT_EQ(ChangesOf(FCC("STVG"), CLIENT_Y)[0].Change().advise, 1u);
  Outbox().clear();
  T_N_PING_bControlChangeSend(FCC("SSNF"), 125, 0, nullptr);
  ASSERT_EQ(ChangesOf(FCC("SSNF")).size(), 2u) << "a server's own change reaches every client";
  // The value is limited on its way out: 125 leaves as 100.
  EXPECT_EQ(ChangesOf(FCC("SSNF"))[0].Change().value, 100u);
}

TEST_F(Exchange, AClientAppliesItsServersChangesWithTheWireRules)
{
  Unit::ShowFrom(EXCHANGE_SERVER, SONAR_SOURCE_2D);
  // Starts from a value other than the expected one, so the check cannot pass on what was there
  // before.
  Put(FCC("YSSV"), 0);
  ASSERT_TRUE(Unit::Change(EXCHANGE_SERVER, "SSSV", 4, 1));
  EXPECT_EQ(FetchU32(FCC("YSSV")), 5u) << "beam 4 arrives as 5 in the network key";
  EXPECT_TRUE(ChangesOf(FCC("YSSV")).empty()) << "advise 1 is applied only";
  Put(FCC("YTVG"), 2);
  Unit::Change(EXCHANGE_STRANGER, "STVG", 9, 1);
  Unit::Change(EXCHANGE_SERVER, "QQQQ", 9, 1);
  EXPECT_EQ(FetchU32(FCC("YTVG")), 2u) << "a unit that is neither server nor client is ignored";
  // The last argument gives a header address that differs from the server named first; such a
  // change must not be applied either.
  Unit::Change(EXCHANGE_SERVER, "STVG", 9, 1, EXCHANGE_STRANGER);
  EXPECT_EQ(FetchU32(FCC("YTVG")), 2u) << "a stranger's header that claims the server's address";
  // The unit is a client of this server for 2-D alone, and a down-looking key needs a connection
  // for its own source.
  Unit::Change(EXCHANGE_SERVER, "SDIF", 9, 1);
  EXPECT_NE(FetchU32(FCC("YDIF")), 9u) << "the server is not ours for the down-looking source";
}

TEST_F(Exchange, ImagingFrequencyKeys)
{
  Unit::ShowFrom(EXCHANGE_SERVER, SONAR_SOURCE_DI);
  Put(FCC("YDIF"), 1);
  H_DATABASE_bUpdateValueBoolean(FCC("SCIC"), TRUE, P_NORMAL);
  // The value sent is itself a key, that of the entry holding the frequency, and it is stored as
  // such.
  Unit::Change(EXCHANGE_SERVER, "SSSF", FCC("SSF3"), 1);
  EXPECT_EQ(FetchU32(FCC("YDIF")), 1u) << "ignored while the source is local";
  H_DATABASE_bUpdateValueBoolean(FCC("SCIC"), FALSE, P_NORMAL);
  Unit::Change(EXCHANGE_SERVER, "SSSF", FCC("SSF3"), 1);
  EXPECT_EQ(FetchU32(FCC("YDIF")), FCC("SSF3"));
  // A client registered for both imaging sources: the side-looking key wins.
  Unit::Request(CLIENT_X, 1, SONAR_SOURCE_DI);
  Unit::Request(CLIENT_X, 1, SONAR_SOURCE_SI);
  Put(FCC("SDIF"), 1);
  Put(FCC("SSIF"), 1);
  // One key from the client stands for the imaging frequency of two sources. With both registered
  // just SSIF changes, and SDIF keeps the 1 written above.
  Unit::Change(CLIENT_X, "YSSF", FCC("SSF2"), 0);
  EXPECT_EQ(FetchU32(FCC("SSIF")), FCC("SSF2"));
  EXPECT_EQ(FetchU32(FCC("SDIF")), 1u);
}

TEST_F(Exchange, SwitchingChirpOnForANetworkSourceMarksItsWarningShown)
{
  struct Case {
    const char key[5];
    const char flag[5];
  } cases[] = {{"YCFE", "SCDW"}, {"YCIE", "SCIW"}};
  s_ChirpSettings.bSourceChirpOn = FALSE;
  s_ChirpSettings.ImagingDI.bSourceChirpOn = FALSE;
  for (const Case& c : cases) {
    // Cleared for each key, so that the flag found set after switching on comes from that call.
    H_DATABASE_bUpdateValueBoolean(FCC(c.flag), FALSE, P_NORMAL);
    T_N_PING_bControlChangeSend(FCC(c.key), 0, 0, nullptr);
    EXPECT_EQ(FetchU32(FCC(c.flag)), 0u) << c.key << " off shows nothing";
    T_N_PING_bControlChangeSend(FCC(c.key), 1, 0, nullptr);
    EXPECT_EQ(FetchU32(FCC(c.flag)), 1u) << c.key;
  }
  // Takes down the messages that switching on brought up, so they do not outlast the test.
  T_N_PING_vClearMessage();
  T_N_PING_vClearImagingMessage();
}

}  // namespace
