// Forwarding of received GPS sentences to network clients: a peer at the other end of a veth
// pair, in a network namespace of the case's own process, receives each sentence of port 1 as
// one message; a client whose sends keep failing is dropped.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "gmsg.h"
#include "hp_udp.h"
#include "net_namespace.h"
#include "nmea_fixture.h"
#include "t_gmsg.h"
#include "t_nmea_out.h"
#include "test_wait.h"
#include "u_gmsg.h"
#include "u_networkdest.h"

using namespace nmea_test;

namespace {

const U16 kNmeaPort = 50560;  // 49152 + 64 x class 22
const U16 kPeerPort = 50600;
const GMSG_MAP_INFO kNoMessages[] = {{0, nullptr, nullptr, nullptr, nullptr}};

GMSG_ADDRESS Peer()
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, HP_UDP_u32ParseAddress(net_test::PEER_IP), kPeerPort);
  return a;
}

int Listen()
{
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in self = {};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = HP_UDP_u32ParseAddress(net_test::PEER_IP);
  self.sin_port = htons(kPeerPort);
  return bind(fd, (sockaddr*)&self, sizeof self) == 0 && listen(fd, 4) == 0 ? fd : -1;
}

// Whatever the peer's connection brings within the wait.
std::string ReadFor(int fd, int ms)
{
  std::string out;
  pollfd p = {fd, POLLIN, 0};
  char buf[4096];
  while (poll(&p, 1, ms) == 1) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, (size_t)n);
    ms = 300;
  }
  return out;
}

// (identifier, body) of each whole message in the bytes.
std::vector<std::pair<GMSG_ID_TYPE, std::string>> Messages(const std::string& bytes)
{
  std::vector<std::pair<GMSG_ID_TYPE, std::string>> out;
  size_t at = 0;
  while (bytes.size() - at >= GMSG_HEADER_BYTES) {
    GMSG_HEADER h;
    GMSG_vDecodeHeader((const U8*)bytes.data() + at, &h);
    if (bytes.size() - at - GMSG_HEADER_BYTES < h.u32MsgSize) break;
    out.push_back({h.u32MsgId, bytes.substr(at + GMSG_HEADER_BYTES, h.u32MsgSize)});
    at += GMSG_HEADER_BYTES + h.u32MsgSize;
  }
  return out;
}

void* ListWithClient(GPS_SOURCE_ID source)
{
  void* list = U_NETWORKDEST_pvNew();
  NMEA_CLIENT_DATA_TYPE* client = (NMEA_CLIENT_DATA_TYPE*)H_MEMORY_pvCalloc(1, sizeof *client);
  client->gpsSourceID = source;
  const GMSG_ADDRESS peer = Peer();
  U_NETWORKDEST_bRegisterNetworkDestination(list, &peer, TRUE, (NETWORKDEST_USER_DATA)client);
  return list;
}

bool Listed(void* list)
{
  U32 i = 0;
  NETWORKDEST_USER_DATA user = 0;
  return U_NETWORKDEST_gapNext(list, &i, &user) != nullptr;
}

// The case's own process: namespace, message tasks, the NMEA task's mailbox on its port.
// Exits with the number of the first check that failed, 0 when all held.
int PeerReceivesEachSentence()
{
  if (!net_test::EnterNamespace()) return 1;
  lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
  lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
  if (!U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, kNoMessages, kNmeaPort)) return 2;
  const int listener = Listen();
  if (listener < 0) return 3;
  T_NMEA_vSetGPSDestinations(ListWithClient(ID_INTERNAL_GPS));
  const std::vector<std::string> bodies = {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
                                           "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"};
  std::string fed;
  for (const std::string& b : bodies) fed += Sentence(b);
  Feed(ID_INTERNAL_GPS, fed);
  Feed(ID_EXTERNAL_GPS, Sentence("GPHDT,1.0,T"));  // a source the client did not ask for
  const int conn = accept(listener, nullptr, nullptr);
  if (conn < 0) return 4;
  std::vector<std::pair<GMSG_ID_TYPE, std::string>> got;
  test_support::Eventually([&] {
    got = Messages(ReadFor(conn, 2000));
    return got.size() >= bodies.size();
  });
  if (got.size() != bodies.size()) return 5;
  for (size_t i = 0; i < bodies.size(); i++) {
    const std::string text = Sentence(bodies[i]).substr(1, bodies[i].size() + 3);  // "*hh" and no line end
    if (got[i].first != 0x160004 || got[i].second != text + std::string(1, '\0')) return 6;
  }
  return 0;
}

int RefusedSendsDropTheClient()
{
  if (!net_test::EnterNamespace()) return 1;
  lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
  lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
  void* list = ListWithClient(ID_INTERNAL_GPS);
  T_NMEA_vSetGPSDestinations(list);
  char text[] = "GPHDT,1.0,T*00";
  // No mailbox registered with the message layer: every send is refused.
  for (int i = 0; i < 11; i++)
    if (!T_NMEA_bSendToNetworkDestinations(text, ID_INTERNAL_GPS) || !Listed(list)) return 2 + i;
  T_NMEA_bSendToNetworkDestinations(text, ID_INTERNAL_GPS);
  if (Listed(list)) return 20;
  if (T_NMEA_bSendToNetworkDestinations(text, ID_INTERNAL_GPS)) return 21;  // an empty list
  return 0;
}

class NmeaForward : public NmeaTask {
 protected:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!net_test::LeavePcsNamespace()) GTEST_SKIP() << "no network namespace of our own here";
    NmeaTask::SetUp();
    T_NMEA_vSetForwardObserverForTest(nullptr);
  }
  void TearDown() override
  {
    T_NMEA_vSetGPSDestinations(nullptr);
    NmeaTask::TearDown();
  }
};

TEST_F(NmeaForward, APeerReceivesEachSentenceOfTheSourceItAskedFor)
{
  EXPECT_EXIT(exit(PeerReceivesEachSentence()), testing::ExitedWithCode(0), "");
}

TEST_F(NmeaForward, TheTwelfthRefusedSendInARowDropsTheClient)
{
  EXPECT_EXIT(exit(RefusedSendsDropTheClient()), testing::ExitedWithCode(0), "");
}

TEST_F(NmeaForward, NoListNoClients)
{
  char text[] = "GPHDT,1.0,T*00";
  EXPECT_FALSE(T_NMEA_bSendToNetworkDestinations(text, ID_INTERNAL_GPS));
}

}  // namespace
