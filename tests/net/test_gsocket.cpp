// Sockets and message transfer, in a network namespace of the test's own (a veth pair, the
// unit's end named eth0 with 127.77.0.1, the other end 127.77.0.2): never in the PC's own.
// Addresses of the loopback range, because where the namespace cannot be told from the PC's
// own the platform allows only those. Peers are raw sockets that send exactly the bytes a case
// needs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "lsvc_fixture.h"
#include "gmsg.h"
#include "gsocket.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "l_mutex.h"
#include "net_address.h"
#include "net_namespace.h"

namespace {

using net_test::PEER_IP;
using net_test::UNIT_IP;

using net_test::OpenDescriptors;

// A peer that speaks raw bytes over TCP from the other end of the pair.
struct RawPeer {
  int fd = -1;
  bool Connect(U16 port)
  {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in self = {}, to = {};
    self.sin_family = to.sin_family = AF_INET;
    self.sin_addr.s_addr = Addr(PEER_IP);
    to.sin_addr.s_addr = Addr(UNIT_IP);
    to.sin_port = htons(port);
    return bind(fd, (sockaddr*)&self, sizeof self) == 0 && connect(fd, (sockaddr*)&to, sizeof to) == 0;
  }
  bool Send(const std::vector<U8>& bytes) const
  {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += (size_t)n;
    }
    return true;
  }
  void Close()
  {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  ~RawPeer() { Close(); }
};

std::vector<U8> Header(const char* signature, GMSG_ID_TYPE id, U32 size, U32 flags = 0)
{
  GMSG_HEADER h = {};
  memcpy(&h.u32MsgSignature, signature, 4);
  h.u32MsgId = id;
  h.u32MsgFlags = flags;
  h.u32MsgSize = size;
  std::vector<U8> out(GMSG_HEADER_BYTES);
  GMSG_vEncodeHeader(&h, out.data());
  memcpy(out.data(), signature, 4);
  return out;
}

class NetNamespace : public testing::Test {
 protected:
  static inline int s_ready = -1;
  GMSG_MAILBOX mb = {};
  GSOCKET accepted = {-1, {}, 0, FALSE, FALSE};
  U16 port = 0;

  // The namespace is entered once, by the main thread, before anything looks at the network:
  // every thread and child made afterwards shares it.
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    s_ready = net_test::EnterNamespace();
  }
  void SetUp() override
  {
    if (s_ready != 1) GTEST_SKIP() << "no network namespace of our own here";
    static U16 next = 52000;
    port = next++;
    GMSG_vSetWaitForTest(0);
  }
  void TearDown() override
  {
    if (accepted.nSocket >= 0) GSOCKET_bClose(&accepted);
    if (mb.pMsgMapInfoArray || mb.MsgObject.Socket.nSocket > 0) GMSG_bCloseMailbox(&mb);
    GMSG_vSetWaitForTest(0);
  }
  static inline const GMSG_MAP_INFO kNoMap[] = {{0, nullptr, nullptr, nullptr, nullptr}};
  void OpenMailbox(BOOLEAN bUdp = FALSE, U32 group = 0, const GMSG_MAP_INFO* map = kNoMap)
  {
    ASSERT_TRUE(GMSG_bInitSocketMailbox(&mb, map, port, 4, 0, RES_GMSG_TEST, 0, bUdp, group));
  }
  // Accepts the connection a peer made (it may take a moment to be listed).
  void Accept()
  {
    GMSG_SOCKET s;
    ASSERT_TRUE(test_support::Eventually([&] {
      testing::internal::CaptureStdout();
      const BOOLEAN ok = GMSG_bAcceptMessage(&mb, &s);
      testing::internal::GetCapturedStdout();
      return ok == TRUE;
    }));
    accepted = s.Socket;
  }
  bool Waiting(int bytes)
  {
    U8 scratch[GMSG_HEADER_BYTES];
    return test_support::Eventually([&] { return GSOCKET_nDataAvailable(&accepted, scratch, bytes) == bytes; });
  }
};

}  // namespace

TEST_F(NetNamespace, AMailboxListensOnTheAddressOfEth0)
{
  OpenMailbox();
  EXPECT_EQ(mb.MsgAddress.MsgAddressType, GMSG_ADDRESS_TYPE_SOCKET);
  EXPECT_EQ(mb.MsgAddress.uAddr.Socket.u32Address, Addr(UNIT_IP));
  EXPECT_EQ(mb.MsgAddress.uAddr.Socket.u32Port, port);
  U32 address = 0;
  EXPECT_TRUE(GSOCKET_bGetLocalAddress(&address, "eth0"));
  EXPECT_EQ(address, Addr(UNIT_IP));
  EXPECT_FALSE(GSOCKET_bGetLocalAddress(&address, "eth9"));
  U8 mac[6] = {};
  EXPECT_TRUE(GSOCKET_bGetMacAddress(mac, "eth0"));
  EXPECT_NE(mac[0] | mac[1] | mac[2] | mac[3] | mac[4] | mac[5], 0);
}

TEST_F(NetNamespace, BrokenHeadersFailTheReceiveAndDeliverNothing)
{
  OpenMailbox();
  const std::vector<U8> empty = Header("GMSG", GMSG_ID_TEST, 0);
  struct Case {
    std::vector<U8> bytes;
    int waiting;
    const char* log;
  } cases[] = {
      {Header("GMSX", GMSG_ID_TEST, 0), 72, "GMSG_nReceiveSocket: msg header signature error"},
      {Header("GMSG", GMSG_ID_TEST, GMSG_MAX_BODY_BYTES + 1), 72, "GMSG_nReceiveSocket: msg body size error"},
      {std::vector<U8>(empty.begin(), empty.begin() + 40), 40, "GMSG_nReceiveSocket: msg header size error"},
  };
  for (const Case& c : cases) {
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    Accept();
    ASSERT_TRUE(peer.Send(c.bytes));
    ASSERT_TRUE(Waiting(c.waiting));
    GMSG_INFO m;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GMSG_bReceiveMessage(&mb, &accepted, &m));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.log), std::string::npos) << c.log;
    EXPECT_EQ(m.pMsgHeader, nullptr);
    GSOCKET_bClose(&accepted);
  }
}

TEST_F(NetNamespace, ALargeBodyArrivesWhole)
{
  OpenMailbox();
  RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  Accept();
  std::vector<U8> bytes = Header("GMSG", GMSG_ID_TEST, 100000);
  for (int i = 0; i < 100000; ++i) bytes.push_back((U8)(i * 7));
  std::thread sender([&] { peer.Send(bytes); });
  ASSERT_TRUE(test_support::Eventually([&] { return GMSG_bMsgAvailable(&accepted, nullptr) == TRUE; }));
  GMSG_INFO m;
  const BOOLEAN ok = GMSG_bReceiveMessage(&mb, &accepted, &m);
  sender.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(m.pMsgHeader->u32MsgSize, 100000u);
  EXPECT_EQ(memcmp(m.pRawMsg, bytes.data() + 72, 100000), 0);
  GMSG_bFree(&m);
}

TEST_F(NetNamespace, APeerThatStopsHalfwayThroughABodyIsDropped)
{
  OpenMailbox();
  RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  Accept();
  std::vector<U8> bytes = Header("GMSG", GMSG_ID_TEST, 1000);
  bytes.resize(72 + 500, 0x33);
  ASSERT_TRUE(peer.Send(bytes));
  ASSERT_TRUE(Waiting(72));
  GMSG_vSetWaitForTest(200);  // the 5-second wait, shortened
  GMSG_INFO m;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GMSG_bReceiveMessage(&mb, &accepted, &m));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GMSG_nReceiveSocket: select timeout"), std::string::npos) << out;
  EXPECT_NE(out.find("GMSG_nReceiveSocket: receive = 500, msg size = 1000"), std::string::npos) << out;
  EXPECT_EQ(m.pMsgHeader, nullptr);
}

TEST_F(NetNamespace, ConnectingWhereNobodyListensLeavesNoDescriptorOpen)
{
  GMSG_ADDRESS nobody;
  GMSG_vMakeSocketAddress(&nobody, Addr(UNIT_IP), port);
  const int before = OpenDescriptors();
  GMSG_SOCKET s;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GMSG_bNewSocket(&s, &nobody));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GMSG_bNewSocket: connect to socket error"), std::string::npos) << out;
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(NetNamespace, PeekingTellsWhatWaitsAndConsumesNothing)
{
  OpenMailbox();
  RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  Accept();
  U8 buffer[100];
  EXPECT_EQ(GSOCKET_nDataAvailable(&accepted, buffer, 72), -1) << "nothing waits yet";
  EXPECT_EQ(GSOCKET_nReceive(&accepted, buffer, 72), 0) << "a non-blocking receive with nothing waiting";
  ASSERT_TRUE(peer.Send(std::vector<U8>(40, 0x61)));
  ASSERT_TRUE(Waiting(40));
  EXPECT_EQ(GSOCKET_nDataAvailable(&accepted, buffer, 72), 40);
  EXPECT_FALSE(GMSG_bMsgAvailable(&accepted, nullptr)) << "not a whole header";
  EXPECT_EQ(GSOCKET_nReceive(&accepted, buffer, 100), 40);
  peer.Close();
  ASSERT_TRUE(test_support::Eventually([&] { return GSOCKET_nDataAvailable(&accepted, buffer, 72) == 0; }));
  EXPECT_EQ(GSOCKET_nReceive(&accepted, buffer, 100), 0) << "the peer closed";
}

TEST_F(NetNamespace, MulticastMailboxJoinsItsGroup)
{
  testing::internal::CaptureStdout();
  OpenMailbox(TRUE, 0xEF010203);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GSOCKET_bSetMulticastOptions Multicast address=239.1.2.3"), std::string::npos) << out;
  EXPECT_EQ(mb.MsgAddress.uAddr.Socket.u32Address, 0u);
  EXPECT_EQ(mb.MsgAddress.uAddr.Socket.u32Port, port);
}

TEST_F(NetNamespace, ADatagramOnAUdpMailboxArrivesAsRadarData)
{
  OpenMailbox(TRUE, 0);
  GSOCKET peer;
  ASSERT_TRUE(GSOCKET_bCreateUdp(&peer, Addr(PEER_IP), 0, TRUE, 0, FALSE));
  std::vector<U8> datagram(100);
  for (int i = 0; i < 100; ++i) datagram[i] = (U8)i;
  GSOCKET_ADDRESS to = {Addr(UNIT_IP), port, 0, 0};
  ASSERT_TRUE(GMSG_bSendSocketUDP(&peer, datagram.data(), 100, &to));
  EXPECT_FALSE(GMSG_bSendSocketUDP(&peer, datagram.data(), 0, &to)) << "nothing to send";
  ASSERT_TRUE(test_support::Eventually([&] { return GMSG_bMsgAvailableAll(&mb.MsgObject.Socket, nullptr, TRUE) == TRUE; }));
  GMSG_INFO m;
  ASSERT_TRUE(GMSG_bReceiveUDPSocket(&mb.MsgObject.Socket, &m));
  EXPECT_EQ(m.pMsgHeader->u32MsgId, 0xf0001u);
  EXPECT_EQ(m.pMsgHeader->u32MsgSize, 100u);
  EXPECT_EQ(m.pMsgHeader->u32MsgFlags, 0u);
  EXPECT_EQ(memcmp(m.pRawMsg, datagram.data(), 100), 0);
  GMSG_bFree(&m);
  GSOCKET_bClose(&peer);
}

// A bare datagram of length 0 goes out only where its sender asks for one; it arrives empty.
TEST_F(NetNamespace, AnEmptyDatagramGoesOutOnlyWhenAskedFor)
{
  OpenMailbox(TRUE, 0);
  GSOCKET peer;
  ASSERT_TRUE(GSOCKET_bCreateUdp(&peer, Addr(PEER_IP), 0, TRUE, 0, FALSE));
  GSOCKET_ADDRESS to = {Addr(UNIT_IP), port, 0, 0};
  const U8 one = 7;
  EXPECT_FALSE(GMSG_bSendSocketUDPEx(&peer, &one, 0, &to, FALSE)) << "nothing to send";
  ASSERT_TRUE(GMSG_bSendSocketUDPEx(&peer, &one, 0, &to, TRUE));
  U8 buffer[8];
  ASSERT_TRUE(test_support::Eventually(
      [&] { return recv(mb.MsgObject.Socket.nSocket, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT) == 0; }))
      << "an empty datagram waits";
  EXPECT_EQ(recv(mb.MsgObject.Socket.nSocket, buffer, sizeof buffer, MSG_DONTWAIT), 0);
  EXPECT_EQ(recv(mb.MsgObject.Socket.nSocket, buffer, sizeof buffer, MSG_DONTWAIT), -1) << "only the one";
  GSOCKET_bClose(&peer);
}

// The limited broadcast: from a socket bound to a loopback-range address it leaves through that
// address's interface only, so it is sent; from one bound to any address only where the
// namespace is known to be the test's own.
TEST_F(NetNamespace, TheLimitedBroadcastGoesOutFromALoopbackRangeAddress)
{
  ASSERT_EQ(system(net_test::ROUTE_LOCALNET), 0) << "the veth ends route loopback-range addresses";
  const int listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in any = {};
  any.sin_family = AF_INET;
  ASSERT_EQ(bind(listener, (struct sockaddr*)&any, sizeof any), 0);
  socklen_t n = sizeof any;
  ASSERT_EQ(getsockname(listener, (struct sockaddr*)&any, &n), 0);
  GSOCKET peer, wide;
  ASSERT_TRUE(GSOCKET_bCreateUdp(&peer, Addr(PEER_IP), 0, TRUE, 0, FALSE));
  GSOCKET_bSetBroadcastOptions(&peer);
  EXPECT_TRUE(HP_UDP_bBroadcastAllowed(peer.nSocket));
  GSOCKET_ADDRESS to = {0xFFFFFFFFu, ntohs(any.sin_port), 0, 0};
  const U8 hello[3] = {'&', 0x9A, 0x11};
  ASSERT_TRUE(GMSG_bSendSocketUDP(&peer, hello, sizeof hello, &to));
  U8 buffer[8];
  ASSERT_TRUE(test_support::Eventually([&] { return recv(listener, buffer, sizeof buffer, MSG_DONTWAIT) == 3; }));
  EXPECT_EQ(memcmp(buffer, hello, 3), 0);
  wide.nSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(HP_UDP_bBroadcastAllowed(wide.nSocket), HP_UDP_bAddressAllowed(0)) << "unbound: any address";
  EXPECT_FALSE(HP_UDP_bBroadcastAllowed(-1));
  GSOCKET_bClose(&wide);
  GSOCKET_bClose(&peer);
  close(listener);
}

namespace {
struct Served {
  int calls = 0;
  GMSG_INFO* request = nullptr;
  int bytes = 0;
};
BOOLEAN OnBuffer(MBOX, GMSG_INFO* m, void* pvServed, void*)
{
  Served* s = (Served*)pvServed;
  ++s->calls;
  s->bytes = ((C_BUFFER*)m->pStructMsg)->nSize;
  return TRUE;
}
}  // namespace

// A request of 100,000 payload bytes from one mailbox to another and its reply back over the
// same connection: the handler gets the rebuilt record, the reply meets the pending request.
TEST_F(NetNamespace, ARequestTravelsAndItsReplyMeetsIt)
{
  Served served;
  const GMSG_MAP_INFO map[] = {{0x150001, OnBuffer, &DT_BUFFER, &served, nullptr}, {0, nullptr, nullptr, nullptr, nullptr}};
  OpenMailbox(FALSE, 0, map);
  GMSG_MAILBOX requester = {};
  requester.MsgRequestInfo.RequestMutex = RES_GMSG_TEST;
  requester.MsgObject.Socket.nSocket = -1;

  std::vector<U8> bytes(100000, 0x5C);
  C_BUFFER payload = {(int)bytes.size(), bytes.data()};
  GMSG_SOCKET link;
  ASSERT_TRUE(GMSG_bNewSocket(&link, &mb.MsgAddress));
  GMSG_INFO* request = (GMSG_INFO*)H_MEMORY_pvMalloc(sizeof(GMSG_INFO));
  ASSERT_TRUE(GMSG_bCompose(request, nullptr, &mb.MsgAddress, 0x150001, &DT_BUFFER, &payload, 44, 0, GMSG_FLAG_REQUEST,
                            FALSE, 0));
  ASSERT_TRUE(GMSG_bHandleRequests(&requester.MsgRequestInfo, request));
  BOOLEAN sent = FALSE;
  std::thread sender([&] { sent = GMSG_bSendSocket(request, &link.Socket, TRUE); });
  Accept();
  ASSERT_TRUE(test_support::Eventually([&] { return GMSG_bMsgAvailable(&accepted, nullptr) == TRUE; }));
  GMSG_INFO in;
  const BOOLEAN received = GMSG_bReceiveMessage(&mb, &accepted, &in);
  sender.join();
  ASSERT_TRUE(sent);
  ASSERT_TRUE(received);
  EXPECT_TRUE(GMSG_bHandleMsg(&mb, &in));
  EXPECT_EQ(served.calls, 1);
  EXPECT_EQ(served.bytes, 100000);

  GMSG_STATUS status = {0, in.pMsgHeader->u32MsgId, in.pMsgHeader->u64Token};
  GMSG_INFO reply;
  ASSERT_TRUE(GMSG_bCompose(&reply, nullptr, &in.pMsgHeader->SrcAddress, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status,
                            in.pMsgHeader->u64Token, in.pMsgHeader->__u64ReplyToken, GMSG_FLAG_REPLY, FALSE, 0));
  ASSERT_TRUE(GMSG_bSendSocket(&reply, &accepted, FALSE));
  GMSG_bFree(&reply);
  GMSG_bFree(&in);
  ASSERT_TRUE(test_support::Eventually([&] { return GMSG_bMsgAvailable(&link.Socket, nullptr) == TRUE; }));
  GMSG_INFO back;
  ASSERT_TRUE(GMSG_bReceiveMessage(&requester, &link.Socket, &back));
  EXPECT_TRUE(back.bReply);
  EXPECT_EQ(back.pMsgHeader->u64Token, 44u);
  ASSERT_NE(back.pRequestMsg, nullptr);
  EXPECT_EQ(((C_BUFFER*)back.pRequestMsg)->nSize, 100000) << "the request's payload copy";
  EXPECT_EQ(requester.MsgRequestInfo.pHead, nullptr);
  GMSG_bFree(&back);
  GSOCKET_bClose(&link.Socket);
}

// Outside a namespace of its own (a fresh program in the caller's network) nothing is opened;
// where the namespace cannot be told from the PC's own, nothing beyond the loopback range.
static int OutsideRefusesEverything()
{
  U32 address;
  // Already inside one of its own (the other cases made it): nothing to show here.
  if (HP_UDP_bAddressAllowed(0) || GSOCKET_bGetLocalAddress(&address, "eth0")) return 0;
  GSOCKET s;
  GMSG_MAILBOX mb;
  const bool refused = !GSOCKET_bCreate(&s, 0, 52999, TRUE, 4, TRUE) && !GSOCKET_bCreateUdp(&s, 0, 52999, TRUE, 0, TRUE) &&
                       !GMSG_bInitSocketMailbox(&mb, nullptr, 52999, 4, 0, 0, 0, FALSE, 0);
  if (!HP_UDP_bNetworkAllowed()) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool noBroadcast = !HP_UDP_bBroadcastAllowed(fd);
    close(fd);
    return refused && noBroadcast && !GSOCKET_bGetLocalAddress(&address, "lo") ? 0 : 1;
  }
  if (!GSOCKET_bCreate(&s, 0, 0, FALSE, 0, TRUE)) return 2;
  s.Address = {HP_UDP_u32ParseAddress("192.0.2.1"), 9, 0, 0};  // a documentation address
  return refused && !GSOCKET_bConnect(&s) ? 0 : 3;
}

TEST(NetOutsideNamespace, NothingIsOpenedInThePCsOwnNetwork)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(OutsideRefusesEverything()), testing::ExitedWithCode(0), "");
}
