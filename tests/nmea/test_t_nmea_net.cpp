// The network GPS client's answers to the discovery client's register mail where no message
// reaches the server (the message layer is not running here): a failed subscription is reported
// and the GPS override falls back to a local receiver; switching the network GPS off chooses the
// local receiver the mail names.
#include <vector>

#include "nmea_fixture.h"
#include "t_nmea_net.h"
#include "t_slp_client.h"
#include "u_gmsg.h"

using namespace nmea_test;

namespace {

std::vector<NETWORK_SERVER_CONNECTION_LOST_MESSAGE> LostMail()
{
  std::vector<NETWORK_SERVER_CONNECTION_LOST_MESSAGE> out;
  while (RTXCMSG* r = L_MBOX_Receive(M_SLPCLIENT)) {
    if (((GENERIC_MESSAGE*)r)->Cmd == CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE)
      out.push_back(*(NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)r);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

void Register(BOOLEAN on, U32 userData, U32 userDataLocal)
{
  NETWORK_REGISTER_4DATA_MESSAGE m = {};
  m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  m.bRegister = on;
  m.ip = 0x0100517F;
  m.port = NMEA_SERVICE_PORT;
  m.userData = userData;
  m.userDataLocal = userDataLocal;
  T_NMEA_vHandleNetworkMail(&m.header);
}

U32 Override()
{
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC("SGPP"), &v, nullptr, nullptr);
  return v;
}

class NetworkGps : public NmeaTask {};

}  // namespace

TEST_F(NetworkGps, AFailedSubscriptionIsReportedAndTheOverrideFallsBackToTheExternalReceiver)
{
  LostMail();
  Register(TRUE, 0, 0);
  auto lost = LostMail();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].u32SourceEnum, 14u);
  EXPECT_EQ(lost[0].eConnectionLostReason, CONNECTION_LOST_REG_FAILED);
  EXPECT_EQ(lost[0].sServerAddress.uAddr.Socket.u32Address, 0x0100517Fu);
  EXPECT_FALSE(T_NMEA_bUsingNetworkServer());
  EXPECT_EQ(Override(), (U32)NMEA_GPS_OVERRIDE_EXTERNAL);
}

TEST_F(NetworkGps, SwitchingTheNetworkGpsOffChoosesTheLocalReceiverTheMailNames)
{
  struct {
    U32 userDataLocal, override;
  } const cases[] = {{255, NMEA_GPS_OVERRIDE_EXTERNAL}, {0, NMEA_GPS_OVERRIDE_EXTERNAL}, {1, NMEA_GPS_OVERRIDE_INTERNAL}};
  for (const auto& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), NMEA_GPS_OVERRIDE_NETWORK, P_NORMAL);
    Register(FALSE, 0, c.userDataLocal);
    EXPECT_EQ(Override(), c.override) << c.userDataLocal;
  }
  EXPECT_TRUE(LostMail().empty());
}

TEST_F(NetworkGps, SilenceOrALostPeerOfAServerNotInUseChangesNothing)
{
  LostMail();
  MSG_GMSG_DISCONNECT m = {};
  GMSG_vMakeSocketAddress(&m.Address, 0x0100517F, NMEA_SERVICE_PORT);
  for (CMD_ID cmd : {CMD_ID_SERVER_MONITOR_TIMEOUT, CMD_ID_GMSG_DISCONNECT, CMD_ID_CLIENT_MONITOR_TIMEOUT}) {
    m.GenericMessage.Cmd = cmd;
    T_NMEA_vHandleNetworkMail(&m.GenericMessage);
  }
  EXPECT_TRUE(LostMail().empty());
  EXPECT_FALSE(T_NMEA_bClientWantsDiagGPSMode(ID_EXTERNAL_GPS));
}
