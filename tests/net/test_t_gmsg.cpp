// The message tasks at work: the message task and the socket task run as the table tasks 46 and
// 47 in the test program's own network namespace; the test thread owns the mailboxes (it reads
// their mail and hands it back for dispatch), and raw sockets from the other end of the veth
// pair play the other unit, sending exactly the bytes a case needs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "empty_database.h"
#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "l_mutex.h"
#include "net_address.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "t_gmsg.h"
#include "t_sudp_out.h"
#include "database_msg.h"
#include "u_gmsg.h"

namespace {

using net_test::PEER_IP;
using net_test::UNIT_IP;

// What the map's handlers saw.
struct StatusSeen {
  int calls = 0;
  GMSG_ID_TYPE id = 0;
  GMSG_STATUS status = {};
  bool hadRequest = false;
  GMSG_STATUS request = {};
};
StatusSeen g_seen;

BOOLEAN OnStatusSeen(MBOX, GMSG_INFO* m, void*, void*)
{
  ++g_seen.calls;
  g_seen.id = m->pMsgHeader->u32MsgId;
  g_seen.status = *(GMSG_STATUS*)m->pStructMsg;
  g_seen.hadRequest = m->pRequestMsg != nullptr;
  if (m->pRequestMsg) g_seen.request = *(GMSG_STATUS*)m->pRequestMsg;
  return TRUE;
}

BOOLEAN OnTest(MBOX, GMSG_INFO* m, void*, void*)
{
  ++g_seen.calls;
  g_seen.id = m->pMsgHeader->u32MsgId;
  return TRUE;
}

const GMSG_MAP_INFO kMap[] = {{GMSG_ID_STATUS, OnStatusSeen, &DT_GMSG_STATUS, nullptr, nullptr},
                              {GMSG_ID_TEST, OnTest, nullptr, nullptr, nullptr},
                              {0, nullptr, nullptr, nullptr, nullptr}};
const GMSG_MAP_INFO kStatusOnly[] = {{GMSG_ID_STATUS, OnStatusSeen, &DT_GMSG_STATUS, nullptr, nullptr},
                                     {0, nullptr, nullptr, nullptr, nullptr}};

// The other unit's end: raw TCP from the peer address.
struct Raw {
  int fd = -1;
  int rcvbuf = 0;  // a receive buffer this small when set (before connecting)
  ~Raw() { Close(); }
  void Close()
  {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  static sockaddr_in Sa(const char* ip, U16 port)
  {
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = Addr(ip);
    a.sin_port = htons(port);
    return a;
  }
  bool Connect(U16 port)
  {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (rcvbuf) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in self = Sa(PEER_IP, 0), to = Sa(UNIT_IP, port);
    return bind(fd, (sockaddr*)&self, sizeof self) == 0 && connect(fd, (sockaddr*)&to, sizeof to) == 0;
  }
  bool Listen(U16 port)
  {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in self = Sa(PEER_IP, port);
    return bind(fd, (sockaddr*)&self, sizeof self) == 0 && listen(fd, 4) == 0;
  }
  bool Send(const std::vector<U8>& bytes) const
  {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
  }
};

// The other unit's UDP end: datagrams to the peer address, each read with a deadline.
struct UdpPeer {
  int fd = -1;
  ~UdpPeer()
  {
    if (fd >= 0) close(fd);
  }
  bool Bind(U16 port)
  {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in self = Raw::Sa(PEER_IP, port);
    timeval wait = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return bind(fd, (sockaddr*)&self, sizeof self) == 0;
  }
  // The next datagram (empty when none comes in time).
  std::vector<U8> Next(int ms = 10000) const
  {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return {};
    std::vector<U8> d(2048);
    const ssize_t n = recv(fd, d.data(), d.size(), 0);
    d.resize(n > 0 ? (size_t)n : 0);
    return d;
  }
};

U32 Le32(const std::vector<U8>& d, size_t at) { return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | (U32)d[at + 3] << 24; }

// A payload block of n bytes 1, 2, 3, ... for the UDP send task to take over.
U8* Block(U32 n)
{
  U8* p = (U8*)H_MEMORY_pvMalloc(n ? n : 1);
  for (U32 i = 0; i < n; ++i) p[i] = (U8)(i + 1);
  return p;
}

// One whole message without body from the peer, as its message task would write it.
std::vector<U8> Message(GMSG_ID_TYPE id, U32 flags, const GMSG_ADDRESS& from, const GMSG_ADDRESS& to, U64 replyToken)
{
  GMSG_HEADER h = {GMSG_SIGNATURE, id, flags, 0, from, to, 77, replyToken};
  std::vector<U8> out(GMSG_HEADER_BYTES);
  GMSG_vEncodeHeader(&h, out.data());
  return out;
}

const MBOX OWNER = M_GMSG_TEST;
const SEMA OWNER_SEMA = SEMA_GMSG_TEST;
const MBOX OTHER = M_SLPTEST;
const SEMA OTHER_SEMA = SEMA_MBOX_GMSG_TEST;

class MessageTasks : public testing::Test {
 protected:
  static inline bool s_ready = false;
  U16 port = 0;

  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    if (!net_test::EnterNamespace() || s_ready) return;
    H_DATABASE_vInit();
    lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
    lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
    lsvc_test::StartTask(SUDPOUT, T_SUDP_OUT_vMain);
    s_ready = true;
  }
  // The message task shuts down as on the unit (its timer stops, its sockets close), then the
  // three tasks end once idle and their mailboxes leave the settings: a later suite of the
  // program reads that mail itself (the receive task's composed messages), or starts them again.
  static void TearDownTestSuite()
  {
    if (!s_ready) return;
    s_ready = false;
    GENERIC_MESSAGE* stop = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *stop);
    stop->Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_Send(M_GMSG, &stop->msghdr, NORMAL_PRIORITY, 0), 0);
    EXPECT_TRUE(test_support::Eventually([] { return L_MBOX_u32Pending(M_GMSG) == 0; }));
    EXPECT_TRUE(lsvc_test::EndTask(GMSGTASK, SEMA_MBOX_GMSG));
    EXPECT_TRUE(lsvc_test::EndTask(GMSGSOCKETTASK, SEMA_GMSG_SELECT));
    EXPECT_TRUE(lsvc_test::EndTask(SUDPOUT, SEMA_MBOX_SUDPOUT));
    db_test::UnregisterMailboxes({M_GMSG, M_SUDPOUT});
    for (MBOX m : {M_GMSG, M_SUDPOUT})
      while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
    H_DATABASE_vDeleteEntry(FCC("TMSG"));
  }
  // Generous for a loaded machine: the slowest case waits out a 3-second request time-out.
  std::unique_ptr<net_test::CaseDeadline> deadline;

  void SetUp() override
  {
    if (!s_ready) GTEST_SKIP() << "no network namespace of our own here";
    deadline = std::make_unique<net_test::CaseDeadline>(std::chrono::seconds(120));
    static U16 next = 53000;
    port = next;
    next += 4;
    g_seen = {};
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(OWNER, RES_GMSG_TEST, OWNER_SEMA, kMap, port));
  }
  void TearDown() override
  {
    if (!s_ready) return;
    U_GMSG_bUnregisterMailbox(OWNER);
    U_GMSG_bUnregisterMailbox(OTHER);
    for (MBOX m : {OWNER, OTHER}) Drain(m);
  }
  static void Drain(MBOX mbox)
  {
    while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
      if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bSkipReceive((MSG_GMSG_RECEIVE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
  // The next mail of a mailbox (null when none comes within ms).
  static GENERIC_MESSAGE* Next(MBOX mbox, TICKS ms = 10000) { return (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(mbox, ms); }
  // Takes the next mail, which must be a received message, and dispatches it.
  static void Dispatch(MBOX mbox)
  {
    GENERIC_MESSAGE* m = Next(mbox);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Cmd, CMD_ID_GMSG_RECEIVE);
    U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
    H_MEMORY_vDumpMail(&m->msghdr);
  }
  GMSG_ADDRESS own = {};
  const GMSG_ADDRESS* Self() { return &(own = At(UNIT_IP, port)); }
  GMSG_ADDRESS Own() const { return At(UNIT_IP, port); }
};

}  // namespace

TEST_F(MessageTasks, TheMessageTaskPublishesItsMailbox)
{
  U32 mbox = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TMSG"), &mbox, nullptr, nullptr));
  EXPECT_EQ(mbox, (U32)M_GMSG);
  GMSG_ADDRESS address;
  ASSERT_TRUE(U_GMSG_bGetMailboxAddress(&address, OWNER));
  EXPECT_TRUE(GMSG_bAddressEqual(&address, Self()));
  EXPECT_FALSE(U_GMSG_bGetMailboxAddress(nullptr, OTHER));
}

TEST_F(MessageTasks, ARequestWithoutReplyTimesOutOnceWithItsPayload)
{
  Raw silent;  // accepts, reads, never answers
  ASSERT_TRUE(silent.Listen(port + 1));
  GMSG_STATUS payload = {7, 8, 9};
  const GMSG_ADDRESS to = At(PEER_IP, port + 1);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(U_GMSG_bRequest(OWNER, &to, GMSG_ID_TEST, &DT_GMSG_STATUS, &payload, 42));
  Dispatch(OWNER);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(2500));  // 12 ticks of 250 ms, less the first tick's share
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.id, (GMSG_ID_TYPE)GMSG_ID_STATUS);
  EXPECT_EQ(g_seen.status.u32MsgStatus, (U32)GMSG_STATUS_TIMEOUT);
  EXPECT_EQ(g_seen.status.u32MsgId, (U32)GMSG_ID_TEST);
  EXPECT_EQ(g_seen.status.u64Token, 42u);
  ASSERT_TRUE(g_seen.hadRequest);
  EXPECT_EQ(g_seen.request.u32MsgStatus, 7u);
  EXPECT_EQ(g_seen.request.u64Token, 9u);
  EXPECT_EQ(Next(OWNER, 1000), nullptr) << "reported once";
}

// The owner also learns whether another connection with the peer's address stays.
TEST_F(MessageTasks, APeerThatClosesGivesOneDisconnectWithItsAddress)
{
  Raw peer, second;
  ASSERT_TRUE(peer.Connect(port));
  const GMSG_ADDRESS from = At(PEER_IP, port + 2);
  ASSERT_TRUE(peer.Send(Message(GMSG_ID_TEST, 0, from, Own(), GMSG_TOKEN_NONE)));
  Dispatch(OWNER);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_TRUE(U_GMSG_bHasConnection(OWNER, Addr(PEER_IP)));
  EXPECT_FALSE(U_GMSG_bHasConnection(OWNER, Addr(UNIT_IP)));
  EXPECT_FALSE(U_GMSG_bHasConnection(OTHER, Addr(PEER_IP))) << "not registered";
  ASSERT_TRUE(second.Connect(port));
  ASSERT_TRUE(second.Send(Message(GMSG_ID_TEST, 0, from, Own(), GMSG_TOKEN_NONE)));
  Dispatch(OWNER);
  for (Raw* closing : {&peer, &second}) {
    closing->Close();
    GENERIC_MESSAGE* m = Next(OWNER);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Cmd, CMD_ID_GMSG_DISCONNECT);
    EXPECT_TRUE(GMSG_bAddressEqual(&((MSG_GMSG_DISCONNECT*)m)->Address, &from));
    H_MEMORY_vDumpMail(&m->msghdr);
    EXPECT_EQ(U_GMSG_bHasConnection(OWNER, Addr(PEER_IP)), closing == &peer) << "the second stays, then goes";
  }
  EXPECT_EQ(Next(OWNER, 500), nullptr);
}

// A connection whose first message claims another unit's address is not taken as that unit's:
// it carries no reply to it, and its close is no disconnect of it. Its own address still counts.
TEST_F(MessageTasks, AConnectionIsNotKnownByAnAddressItDoesNotComeFrom)
{
  static const char FORGED_IP[] = "127.77.0.3";
  Raw forger, peer;
  ASSERT_TRUE(forger.Connect(port));
  ASSERT_TRUE(forger.Send(Message(GMSG_ID_TEST, 0, At(FORGED_IP, port + 2), Own(), GMSG_TOKEN_NONE)));
  Dispatch(OWNER);
  EXPECT_FALSE(U_GMSG_bHasConnection(OWNER, Addr(FORGED_IP)));
  forger.Close();
  if (GENERIC_MESSAGE* m = Next(OWNER, 2000)) {
    ASSERT_EQ(m->Cmd, CMD_ID_GMSG_DISCONNECT);
    EXPECT_NE(((MSG_GMSG_DISCONNECT*)m)->Address.uAddr.Socket.u32Address, Addr(FORGED_IP)) << "no disconnect of the claimed unit";
    H_MEMORY_vDumpMail(&m->msghdr);
  }
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(peer.Send(Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 2), Own(), GMSG_TOKEN_NONE)));
  Dispatch(OWNER);
  EXPECT_TRUE(U_GMSG_bHasConnection(OWNER, Addr(PEER_IP)));
}

TEST_F(MessageTasks, SixMessagesBackToBackArriveAsFiveThenOne)
{
  Raw peer;
  ASSERT_TRUE(peer.Connect(port));
  std::vector<U8> six;
  for (int i = 0; i < 6; ++i) {
    const std::vector<U8> one = Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 2), Own(), GMSG_TOKEN_NONE);
    six.insert(six.end(), one.begin(), one.end());
  }
  ASSERT_TRUE(peer.Send(six));
  ASSERT_TRUE(test_support::Eventually([] { return L_MBOX_u32Pending(OWNER) >= 5; }));
  usleep(300 * 1000);  // time enough for a sixth to show up wrongly
  EXPECT_EQ(L_MBOX_u32Pending(OWNER), 5u);
  for (int i = 0; i < 5; ++i) Dispatch(OWNER);
  Dispatch(OWNER);
  EXPECT_EQ(g_seen.calls, 6);
}

TEST_F(MessageTasks, AMessageToOnesOwnAddressArrivesOnce)
{
  EXPECT_TRUE(U_GMSG_bSendMsgNoReply(OWNER, Self(), GMSG_ID_TEST, nullptr, nullptr, 5));
  Dispatch(OWNER);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(Next(OWNER, 500), nullptr);
  // The connection to itself carries the next message too.
  EXPECT_TRUE(U_GMSG_bSendMsgNoReply(OWNER, Self(), GMSG_ID_TEST, nullptr, nullptr, 6));
  Dispatch(OWNER);
  EXPECT_EQ(g_seen.calls, 2);
}

TEST_F(MessageTasks, AnUnhandledRequestIsAnsweredWithStatusTwo)
{
  ASSERT_TRUE(U_GMSG_bRegisterMailbox(OTHER, RES_GMSG_TEST, OTHER_SEMA, kStatusOnly, port + 1));
  const GMSG_ADDRESS other = At(UNIT_IP, port + 1);
  GMSG_STATUS payload = {1, 2, 3};
  ASSERT_TRUE(U_GMSG_bRequest(OWNER, &other, GMSG_ID_TEST, &DT_GMSG_STATUS, &payload, 31));
  testing::internal::CaptureStdout();
  Dispatch(OTHER);  // no handler for GMSG_ID_TEST there: answered with status 2
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Unhandled Message - Class: Default, Offset: 2"),
            std::string::npos);
  Dispatch(OWNER);
  EXPECT_EQ(g_seen.status.u32MsgStatus, (U32)GMSG_STATUS_UNHANDLED);
  EXPECT_EQ(g_seen.status.u32MsgId, (U32)GMSG_ID_TEST);
  EXPECT_EQ(g_seen.status.u64Token, 31u);
  EXPECT_TRUE(g_seen.hadRequest) << "the reply met its request";
}

TEST_F(MessageTasks, SendsToADeadAddressFailOnlyWhenTheyWait)
{
  const GMSG_ADDRESS dead = At(PEER_IP, port + 3);  // nobody listens there
  testing::internal::CaptureStdout();
  EXPECT_FALSE(U_GMSG_bSendMsgNoReply(OWNER, &dead, GMSG_ID_TEST, nullptr, nullptr, 1));
  EXPECT_FALSE(U_GMSG_bSendMsgNoWaitAsync(OWNER, &dead, GMSG_ID_TEST, nullptr, nullptr, 1, 100));
  EXPECT_TRUE(U_GMSG_bSendMsgNoWait(OWNER, &dead, GMSG_ID_TEST, nullptr, nullptr, 1, 100));
  // The mailbox goes on working.
  EXPECT_TRUE(U_GMSG_bSendMsgNoReply(OWNER, Self(), GMSG_ID_TEST, nullptr, nullptr, 1));
  testing::internal::GetCapturedStdout();
  Dispatch(OWNER);
}

TEST_F(MessageTasks, AnUnregisteredMailboxSendsNothing)
{
  Raw listener;
  ASSERT_TRUE(listener.Listen(port + 1));
  const GMSG_ADDRESS to = At(PEER_IP, port + 1);
  EXPECT_FALSE(U_GMSG_bSendMsgNoReply(OTHER, &to, GMSG_ID_TEST, nullptr, nullptr, 1));
  EXPECT_FALSE(U_GMSG_bSendMsgNoWait(OTHER, &to, GMSG_ID_TEST, nullptr, nullptr, 1, 0));
  EXPECT_FALSE(U_GMSG_bUnregisterMailbox(OTHER));
  // Refused before any mail: nothing connected, nor will anything later.
  fcntl(listener.fd, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(accept(listener.fd, nullptr, nullptr), -1);
}

TEST_F(MessageTasks, UnregisteringWhileAMessageWaitsCompletesOnceItIsHandled)
{
  Raw peer;
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(peer.Send(Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 2), Own(), GMSG_TOKEN_NONE)));
  GENERIC_MESSAGE* m = Next(OWNER);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Cmd, CMD_ID_GMSG_RECEIVE);
  EXPECT_FALSE(U_GMSG_bUnregisterMailbox(OWNER)) << "deferred";
  EXPECT_FALSE(U_GMSG_bGetMailboxAddress(nullptr, OWNER)) << "invisible once marked";
  U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);  // not dispatched: the mailbox is going
  H_MEMORY_vDumpMail(&m->msghdr);
  EXPECT_EQ(g_seen.calls, 0);
  // The port is free again: a new registration on it succeeds.
  EXPECT_TRUE(U_GMSG_bRegisterMailbox(OWNER, RES_GMSG_TEST, OWNER_SEMA, kMap, port));
}

TEST_F(MessageTasks, AMalformedHeaderClosesTheConnectionAndTellsTheOwner)
{
  Raw peer;
  ASSERT_TRUE(peer.Connect(port));
  std::vector<U8> bad = Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 2), Own(), GMSG_TOKEN_NONE);
  memcpy(bad.data(), "GMSX", 4);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(peer.Send(bad));
  GENERIC_MESSAGE* m = Next(OWNER);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Cmd, CMD_ID_GMSG_DISCONNECT);
  H_MEMORY_vDumpMail(&m->msghdr);
  EXPECT_NE(log.find("GMSG_nReceiveSocket: msg header signature error"), std::string::npos);
  EXPECT_NE(log.find("T_GMSG_vHandleNewMessage: Receive Message Failure"), std::string::npos);
  pollfd closed = {peer.fd, POLLIN, 0};
  ASSERT_EQ(poll(&closed, 1, 10000), 1) << "closed by the unit";
  char byte;
  EXPECT_EQ(recv(peer.fd, &byte, 1, MSG_DONTWAIT), 0) << "closed by the unit";
  EXPECT_TRUE(U_GMSG_bSendMsgNoReply(OWNER, Self(), GMSG_ID_TEST, nullptr, nullptr, 1));
  Dispatch(OWNER);
}

namespace {
std::vector<U8> g_body;
GMSG_DATABASE_REGISTER g_register = {};
BOOLEAN OnFetch(MBOX, GMSG_INFO* m, void*, void*)
{
  g_body.assign((U8*)m->pRawMsg, (U8*)m->pRawMsg + m->pMsgHeader->u32MsgSize);
  return TRUE;
}
BOOLEAN OnRegister(MBOX, GMSG_INFO* m, void*, void*)
{
  g_register = *(GMSG_DATABASE_REGISTER*)m->pStructMsg;
  g_register.pDataId = nullptr;  // freed with the message
  return TRUE;
}
const GMSG_MAP_INFO kDatabase[] = {{GMSG_ID_DATABASE_FETCH, OnFetch, nullptr, nullptr, nullptr},
                                   {GMSG_ID_DATABASE_REGISTER, OnRegister, &D_GMSG_DATABASE_REGISTER, nullptr, nullptr},
                                   {0, nullptr, nullptr, nullptr, nullptr}};
}  // namespace

TEST_F(MessageTasks, TheRemoteSettingsClientSendsItsRequestsByteForByte)
{
  ASSERT_TRUE(U_GMSG_bRegisterMailbox(OTHER, RES_GMSG_TEST, OTHER_SEMA, kDatabase, port + 1));
  DATABASE_CLIENT client;
  const GMSG_ADDRESS database = At(UNIT_IP, port + 1);
  ASSERT_TRUE(DATABASE_bClientInitDatabase(&client, &database, OWNER));
  ASSERT_TRUE(DATABASE_bClientFetchData(&client, "ABC", 3));
  Dispatch(OTHER);
  EXPECT_EQ(g_body, (std::vector<U8>{0x01, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0x41, 0x42, 0x43, 0x00}));
  ASSERT_TRUE(DATABASE_bClientRegisterData(&client, "ABC", TRUE, FALSE, TRUE, 4));
  Dispatch(OTHER);
  EXPECT_EQ(g_register.u32ConditionFlags, 5u);
}

TEST(RemoteSettings, NotificationsWithoutAValueRebuildNothing)
{
  lsvc_test::InitServiceLayer();
  GMSG_DATABASE_NEW_DATA empty = {(char*)"ABC", 1, {0, nullptr}};
  void* record = (void*)&empty;
  EXPECT_FALSE(DATABASE_bGetNewData(&empty, &record, &DT_GMSG_STATUS));
  EXPECT_EQ(record, nullptr);
  EXPECT_FALSE(DATABASE_bFreeNewData(&empty, nullptr, &DT_GMSG_STATUS));
  // A value serialized as the update sends it comes back whole.
  GMSG_STATUS value = {1, 2, 3};
  void* bytes = nullptr;
  int remaining = 0, size = 0;
  const int length = DT_GMSG_STATUS.pfSerialize(&value, &bytes, &remaining, &size, &DT_GMSG_STATUS);
  ASSERT_GT(length, 0);
  GMSG_DATABASE_NEW_DATA full = {(char*)"ABC", 1, {length, bytes}};
  ASSERT_TRUE(DATABASE_bGetNewData(&full, &record, &DT_GMSG_STATUS));
  EXPECT_EQ(((GMSG_STATUS*)record)->u64Token, 3u);
  EXPECT_TRUE(DATABASE_bFreeNewData(&full, record, &DT_GMSG_STATUS));
  // Too few bytes: nothing handed on.
  GMSG_DATABASE_NEW_DATA cut = {(char*)"ABC", 1, {length - 1, bytes}};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(DATABASE_bGetNewData(&cut, &record, &DT_GMSG_STATUS));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("DATABASE_bGetNewData: Deserialization failed"),
            std::string::npos);
  EXPECT_EQ(record, nullptr);
  H_MEMORY_vFree(bytes);
}

TEST_F(MessageTasks, TheOtherTransportCutsRawMessagesIntoNumberedSegments)
{
  UdpPeer peer;
  ASSERT_TRUE(peer.Bind(port + 1));
  const GMSG_ADDRESS to = At(PEER_IP, port + 1);
  // 2,500 bytes are three segments, none go for 0 bytes, 1,024 are one and 1,025 two.
  const U32 lengths[] = {2500, 0, 1024, 1025};
  const U32 parts[] = {3, 0, 1, 2};
  for (U32 length : lengths) {
    GMSG_ALT_TRANSPORT alt = {TRUE, length, 1};
    ASSERT_TRUE(U_GMSG_bSendMsgNoReplyAlt(OWNER, &to, GMSG_ID_TEST, nullptr, Block(length), 0, &alt));
  }
  bool first = true;
  U32 lastSequence = 0;
  for (int message = 0; message < 4; ++message) {
    for (U32 part = 0; part < parts[message]; ++part) {
      const std::vector<U8> d = peer.Next();
      ASSERT_EQ(d.size(), (size_t)SUDP_SEGMENT_BYTES) << "message " << message << " part " << part;
      const U32 sequence = Le32(d, 0);
      if (part == 0) {
        EXPECT_TRUE(first || sequence > lastSequence) << "a new number for each message";
        first = false;
        lastSequence = sequence;
      }
      EXPECT_EQ(sequence, lastSequence);
      EXPECT_EQ(Le32(d, 4), part);
      EXPECT_EQ(Le32(d, 8), parts[message]);
      EXPECT_EQ(Le32(d, 12), lengths[message]);
      const U32 offset = part * SUDP_SEGMENT_PAYLOAD_BYTES;
      for (U32 i = 0; i < SUDP_SEGMENT_PAYLOAD_BYTES; ++i) {
        const U8 expected = offset + i < lengths[message] ? (U8)(offset + i + 1) : 0;  // then zero padding
        if (d[SUDP_SEGMENT_HEADER_BYTES + i] != expected) {
          ADD_FAILURE() << "message " << message << " part " << part << " byte " << i;
          break;
        }
      }
    }
  }
  EXPECT_TRUE(peer.Next(300).empty()) << "nothing more";
}

TEST_F(MessageTasks, TheOtherTransportSendsOneDatagramRawOrComposed)
{
  UdpPeer peer;
  ASSERT_TRUE(peer.Bind(port + 1));
  const GMSG_ADDRESS to = At(PEER_IP, port + 1);
  GMSG_ALT_TRANSPORT raw = {TRUE, 100, 0};
  ASSERT_TRUE(U_GMSG_bSendMsgNoReplyAlt(OWNER, &to, GMSG_ID_TEST, nullptr, Block(100), 0, &raw));
  std::vector<U8> d = peer.Next();
  ASSERT_EQ(d.size(), 100u);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[99], 100);
  // Composed: the message's header image, from source address zero, and its body.
  GMSG_STATUS status = {4, 5, 6};
  GMSG_ALT_TRANSPORT composed = {FALSE, 0, 0};
  ASSERT_TRUE(U_GMSG_bSendMsgNoReplyAlt(OWNER, &to, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status, 77, &composed));
  d = peer.Next();
  ASSERT_GE(d.size(), (size_t)GMSG_HEADER_BYTES);
  GMSG_HEADER h;
  GMSG_vDecodeHeader(d.data(), &h);
  EXPECT_EQ(h.u32MsgSignature, (U32)GMSG_SIGNATURE);
  EXPECT_EQ(h.u32MsgId, (GMSG_ID_TYPE)GMSG_ID_STATUS);
  EXPECT_EQ(h.u64Token, 77u);
  EXPECT_EQ(h.__u64ReplyToken, (U64)GMSG_TOKEN_NONE);
  EXPECT_EQ(h.SrcAddress.uAddr.Socket.u32Address, 0u);
  EXPECT_TRUE(GMSG_bAddressEqual(&h.DstAddress, &to));
  EXPECT_EQ(d.size(), GMSG_HEADER_BYTES + h.u32MsgSize);
  // An unregistered mailbox posts nothing; the payload stays the caller's.
  U8* kept = Block(10);
  GMSG_ALT_TRANSPORT ten = {TRUE, 10, 0};
  EXPECT_FALSE(U_GMSG_bSendMsgNoReplyAlt(OTHER, &to, GMSG_ID_TEST, nullptr, kept, 0, &ten));
  H_MEMORY_vFree(kept);
  EXPECT_TRUE(peer.Next(300).empty());
}

// Two tasks send bare datagrams through one UDP mailbox at once (the chirp radar's: its own task
// the heartbeat, the menu task the service items), each from a stack buffer that it overwrites
// as soon as the send returns: every send waits for its own datagram to go, and each goes out
// with the bytes it was given.
TEST_F(MessageTasks, TwoTasksSendingOnOneUdpMailboxEachSendTheirOwnBytes)
{
  ASSERT_TRUE(U_GMSG_bRegisterMailboxAll(OTHER, RES_GMSG_TEST, OTHER_SEMA, kStatusOnly, port + 1, TRUE));
  UdpPeer peer;
  ASSERT_TRUE(peer.Bind(port + 2));
  const int room = 1 << 20;  // every datagram kept until read
  setsockopt(peer.fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  const GMSG_ADDRESS to = At(PEER_IP, port + 2);
  const int kEach = 50;
  const TASK senders[2] = {CHIRPRADARSERVERTASK, MENUTASK};
  std::atomic<int> refused{0};
  for (U8 tag = 0; tag < 2; ++tag) {
    ASSERT_EQ(lsvc_test::StartTask(senders[tag], [&refused, &to, tag] {
      for (int i = 0; i < kEach; ++i) {
        U8 bytes[24];
        memset(bytes, tag + 1, sizeof bytes);
        bytes[0] = (U8)i;
        if (!U_GMSG_bSendUdpMsgNoReply(OTHER, &to, GMSG_ID_DEFAULT_UNKNOWN, nullptr, bytes, 0, sizeof bytes)) ++refused;
        memset(bytes, 0xEE, sizeof bytes);  // as the caller's next frame would
      }
    }), 0);
  }
  for (TASK t : senders) ASSERT_TRUE(lsvc_test::WaitFinished(t));
  EXPECT_EQ(refused.load(), 0);
  int whole[2] = {}, garbled = 0;
  for (int n = 0; n < 2 * kEach; ++n) {
    const std::vector<U8> d = peer.Next();
    if (d.empty()) break;
    const U8 tag = d.size() == 24 ? d[1] : 0;
    const bool intact = (tag == 1 || tag == 2) && std::all_of(d.begin() + 1, d.end(), [tag](U8 b) { return b == tag; });
    intact ? ++whole[tag - 1] : ++garbled;
  }
  EXPECT_EQ(whole[0], kEach);
  EXPECT_EQ(whole[1], kEach);
  EXPECT_EQ(garbled, 0);
  EXPECT_TRUE(peer.Next(300).empty()) << "nothing more";
}

namespace {
// The next mail of the owner that is a received message (disconnects on the way are dropped).
MSG_GMSG_RECEIVE* NextReceived(MBOX mbox)
{
  for (;;) {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(mbox, 10000);
    if (!m || m->Cmd == CMD_ID_GMSG_RECEIVE) return (MSG_GMSG_RECEIVE*)m;
    H_MEMORY_vDumpMail(&m->msghdr);
  }
}
// True when the unit closed the peer's end within 10 s.
bool ClosedByTheUnit(const Raw& peer)
{
  pollfd p = {peer.fd, POLLIN, 0};
  char byte;
  return poll(&p, 1, 10000) == 1 && recv(peer.fd, &byte, 1, MSG_DONTWAIT) == 0;
}
}  // namespace

// A peer that stops within a message: another peer's message comes meanwhile, the stopped
// one's comes whole once the rest of its bytes do (its header came in two pieces), and a
// message left unfinished past the receive wait closes its connection.
TEST_F(MessageTasks, APeerThatStopsWithinAMessageHoldsNobodyUp)
{
  const U32 size = 100000;  // past the first room taken for it
  GMSG_HEADER h = {GMSG_SIGNATURE, GMSG_ID_TEST, 0, size, At(PEER_IP, port + 2), Own(), 77, GMSG_TOKEN_NONE};
  std::vector<U8> whole(GMSG_HEADER_BYTES + size);
  for (U32 i = 0; i < size; ++i) whole[GMSG_HEADER_BYTES + i] = (U8)(i * 7);
  GMSG_vEncodeHeader(&h, whole.data());
  Raw slow, quick;
  ASSERT_TRUE(slow.Connect(port));
  ASSERT_TRUE(slow.Send({whole.begin(), whole.begin() + 30}));
  ASSERT_TRUE(slow.Send({whole.begin() + 30, whole.begin() + 200}));
  ASSERT_TRUE(quick.Connect(port));
  ASSERT_TRUE(quick.Send(Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 3), Own(), GMSG_TOKEN_NONE)));
  MSG_GMSG_RECEIVE* m = NextReceived(OWNER);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MsgInfo.pMsgHeader->u32MsgSize, 0u) << "the quick peer's message first";
  U_GMSG_bSkipReceive(m);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
  ASSERT_TRUE(slow.Send({whole.begin() + 200, whole.end()}));
  m = NextReceived(OWNER);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->MsgInfo.pMsgHeader->u32MsgSize, size);
  EXPECT_EQ(memcmp(m->MsgInfo.pRawMsg, whole.data() + GMSG_HEADER_BYTES, size), 0);
  U_GMSG_bSkipReceive(m);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);

  GMSG_vSetWaitForTest(300);
  Raw stalled;
  ASSERT_TRUE(stalled.Connect(port));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(stalled.Send({whole.begin(), whole.begin() + 500}));
  const bool closed = ClosedByTheUnit(stalled);
  GMSG_vSetWaitForTest(0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(closed);
  EXPECT_NE(log.find("GMSG_nReceiveSocket: select timeout"), std::string::npos) << log;
  EXPECT_NE(log.find("GMSG_nReceiveSocket: receive = 428, msg size = 100000"), std::string::npos) << log;
  ASSERT_TRUE(quick.Send(Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 3), Own(), GMSG_TOKEN_NONE)));
  m = NextReceived(OWNER);
  ASSERT_NE(m, nullptr);
  U_GMSG_bHandleReceive(m);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
  EXPECT_EQ(g_seen.calls, 1);
}

// Peers that connect and never send: past the most connections of a mailbox the least used
// one is closed, and the newest still carries its message.
TEST_F(MessageTasks, ConnectionsPastTheMostTakeTheLeastUsedOnesPlace)
{
  std::vector<std::unique_ptr<Raw>> idle;
  testing::internal::CaptureStdout();
  for (int i = 0; i <= GMSG_MAX_CONNECTIONS; ++i) {
    idle.push_back(std::make_unique<Raw>());
    ASSERT_TRUE(idle.back()->Connect(port));
  }
  const bool closed = ClosedByTheUnit(*idle.front());
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(closed);
  EXPECT_NE(log.find("32 connections on port"), std::string::npos) << log;
  ASSERT_TRUE(idle.back()->Send(Message(GMSG_ID_TEST, 0, At(PEER_IP, port + 2), Own(), GMSG_TOKEN_NONE)));
  MSG_GMSG_RECEIVE* m = NextReceived(OWNER);
  ASSERT_NE(m, nullptr);
  U_GMSG_bHandleReceive(m);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
  EXPECT_EQ(g_seen.calls, 1);
}

namespace {
// A mailbox that answers every question (GMSG_ID_TEST with the request flag) with a reply of
// ANSWER_BYTES: a buffer whose bytes count up from the question's user token.
constexpr int ANSWER_BYTES = 40000;
std::atomic<int> g_answered{0}, g_answerFailed{0};
BOOLEAN OnQuestion(MBOX mbox, GMSG_INFO* m, void*, void*)
{
  static std::vector<U8> body(ANSWER_BYTES);
  const U64 token = m->pMsgHeader->u64Token;
  for (int i = 0; i < ANSWER_BYTES; ++i) body[i] = (U8)(token + i);
  C_BUFFER answer = {ANSWER_BYTES, body.data()};
  ++(U_GMSG_bReply(mbox, m, GMSG_ID_TEST, &DT_BUFFER, &answer) ? g_answered : g_answerFailed);
  return TRUE;
}
const GMSG_MAP_INFO kAnswering[] = {{GMSG_ID_TEST, OnQuestion, nullptr, nullptr, nullptr},
                                    {0, nullptr, nullptr, nullptr, nullptr}};

// Questions first, first + 1, ... from `from`, as the peer's message task would write them.
std::vector<U8> Questions(U64 first, int count, const GMSG_ADDRESS& from, const GMSG_ADDRESS& to)
{
  std::vector<U8> out;
  for (int i = 0; i < count; ++i) {
    GMSG_HEADER h = {GMSG_SIGNATURE, GMSG_ID_TEST, GMSG_FLAG_REQUEST, 0, from, to, first + i, first + i + 1};
    U8 wire[GMSG_HEADER_BYTES];
    GMSG_vEncodeHeader(&h, wire);
    out.insert(out.end(), wire, wire + GMSG_HEADER_BYTES);
  }
  return out;
}

using Clock = std::chrono::steady_clock;

// Exactly n bytes before `until`, in pieces of at most `piece`.
bool ReadExactly(int fd, U8* p, size_t n, Clock::time_point until, size_t piece)
{
  while (n > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd w = {fd, POLLIN, 0};
    if (left <= 0 || poll(&w, 1, (int)left) != 1) return false;
    const ssize_t r = recv(fd, p, n < piece ? n : piece, 0);
    if (r <= 0) return false;
    p += r;
    n -= (size_t)r;
  }
  return true;
}

// Whether the next message on a peer's connection, within 10 s, is the whole answer to the
// question of `token`.
bool ReadsTheAnswerTo(int fd, U64 token, size_t piece = 1 << 20)
{
  const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
  U8 wire[GMSG_HEADER_BYTES];
  if (!ReadExactly(fd, wire, sizeof wire, until, piece)) return false;
  GMSG_HEADER h;
  GMSG_vDecodeHeader(wire, &h);
  if (h.u32MsgSignature != GMSG_SIGNATURE || h.u32MsgFlags != GMSG_FLAG_REPLY || h.u64Token != token ||
      h.__u64ReplyToken != token + 1 || h.u32MsgSize != 4 + (U32)ANSWER_BYTES)
    return false;
  std::vector<U8> bytes(h.u32MsgSize);
  if (!ReadExactly(fd, bytes.data(), bytes.size(), until, piece) || Le32(bytes, 0) != ANSWER_BYTES) return false;
  for (int i = 0; i < ANSWER_BYTES; ++i)
    if (bytes[4 + i] != (U8)(token + i)) return false;
  return true;
}

// True when the stream ends (closed or reset by the unit) within 10 s; what came is dropped.
bool EndsWithin10s(int fd)
{
  const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
  std::vector<U8> scratch(1 << 16);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd w = {fd, POLLIN, 0};
    if (left <= 0 || poll(&w, 1, (int)left) != 1) return false;
    if (recv(fd, scratch.data(), scratch.size(), 0) <= 0) return true;
  }
}

// The namespace's TCP send buffers at most 64 KB while a case runs, so that a few answers
// fill what the unit's socket holds (the peers' receive buffers are made small as well).
class AnsweringMailbox : public MessageTasks {
 protected:
  static constexpr const char* WMEM = "/proc/sys/net/ipv4/tcp_wmem";
  std::string wmem;
  U16 answering = 0;

  static std::string ReadAll(const char* path)
  {
    std::string text(256, '\0');
    FILE* f = fopen(path, "r");
    if (!f) return {};
    text.resize(fread(text.data(), 1, text.size(), f));
    fclose(f);
    return text;
  }
  static bool Write(const char* path, const std::string& text)
  {
    FILE* f = fopen(path, "w");
    if (!f) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
  }
  void SetUp() override
  {
    MessageTasks::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    wmem = ReadAll(WMEM);
    ASSERT_TRUE(Write(WMEM, "4096 16384 65536"));
    g_answered = 0;
    g_answerFailed = 0;
    answering = port + 1;
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(OTHER, RES_GMSG_TEST, OTHER_SEMA, kAnswering, answering));
  }
  void TearDown() override
  {
    GMSG_vSetWaitForTest(0);
    MessageTasks::TearDown();
    if (!wmem.empty()) {
      EXPECT_TRUE(Write(WMEM, wmem));
    }
  }
  GMSG_ADDRESS Answering() const { return At(UNIT_IP, answering); }
  // Connects a peer with a small receive buffer.
  static bool Connect(Raw* peer, U16 port)
  {
    peer->rcvbuf = 4096;
    return peer->Connect(port);
  }
  // Dispatches the answering mailbox's mail until `done`; FALSE when its mail stops for 10 s.
  // A disconnect mail sets *pGone to its peer.
  bool AnswerUntil(const std::function<bool()>& done, GMSG_ADDRESS* pGone = nullptr)
  {
    while (!done()) {
      GENERIC_MESSAGE* m = Next(OTHER);
      if (!m) return false;
      if (m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
      else if (m->Cmd == CMD_ID_GMSG_DISCONNECT && pGone) *pGone = ((MSG_GMSG_DISCONNECT*)m)->Address;
      H_MEMORY_vDumpMail(&m->msghdr);
    }
    return true;
  }
  // A question of a new peer is answered, whole, at once.
  void ExpectAQuickPeerAnswered(U16 from)
  {
    Raw quick;
    ASSERT_TRUE(Connect(&quick, answering));
    const int before = g_answered;
    const auto start = Clock::now();
    ASSERT_TRUE(quick.Send(Questions(1000, 1, At(PEER_IP, from), Answering())));
    ASSERT_TRUE(AnswerUntil([&] { return g_answered == before + 1; }));
    EXPECT_TRUE(ReadsTheAnswerTo(quick.fd, 1000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "within any send wait of the old way";
  }
};

}  // namespace

// A peer that asks and never reads: once its socket is full its answers wait at the unit, in
// order, and another peer's question is answered at once meanwhile. The send wait is set far
// past the case's bounds: no answer may wait for a socket to take it.
TEST_F(AnsweringMailbox, AnswersToAPeerThatNeverReadsHoldNobodyUp)
{
  GMSG_vSetWaitForTest(60000);
  Raw greedy;
  ASSERT_TRUE(Connect(&greedy, answering));
  const int asked = 10;  // 400 kB of answers: past what the sockets hold, within what the unit keeps
  const auto start = Clock::now();
  ASSERT_TRUE(greedy.Send(Questions(0, asked, At(PEER_IP, port + 2), Answering())));
  ASSERT_TRUE(AnswerUntil([&] { return g_answered + g_answerFailed == asked; }));
  EXPECT_EQ(g_answered, asked) << "kept for the peer, not failed";
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  ExpectAQuickPeerAnswered(port + 3);
  // The greedy peer's answers are all there when it reads at last.
  for (int i = 0; i < asked; ++i) ASSERT_TRUE(ReadsTheAnswerTo(greedy.fd, (U64)i)) << i;
}

// A peer that never reads is closed as a stalled reader: past the bytes the unit keeps for it,
// past what it keeps for all peers together, or once its socket has taken nothing for the send
// wait. Its owner hears of it; the mailbox goes on answering others.
TEST_F(AnsweringMailbox, APeerThatNeverReadsIsClosedPastTheMostKeptOrTheSendWait)
{
  struct Case {
    const char* what;
    U32 waitMs;
    int others;  // peers that never read either, each with answers kept
    int asked;
    const char* log;
  };
  const Case cases[] = {
      {"past the most kept for it", 60000, 0, 40, "past the most of 524288"},
      {"past the most kept for all", 60000, 2, 12, "past the most of 1048576 for all"},
      {"past the send wait", 300, 0, 5, "the peer took nothing for"},
  };
  U16 from = port + 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GMSG_vSetWaitForTest(c.waitMs);
    std::vector<std::unique_ptr<Raw>> others;
    for (int i = 0; i < c.others; ++i) {
      others.push_back(std::make_unique<Raw>());
      ASSERT_TRUE(Connect(others.back().get(), answering));
      const int before = g_answered;
      ASSERT_TRUE(others.back()->Send(Questions(0, c.asked, At(PEER_IP, from++), Answering())));
      ASSERT_TRUE(AnswerUntil([&] { return g_answered == before + c.asked; }));
    }
    Raw greedy;
    ASSERT_TRUE(Connect(&greedy, answering));
    const GMSG_ADDRESS peer = At(PEER_IP, from++);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(greedy.Send(Questions(0, c.asked, peer, Answering())));
    GMSG_ADDRESS gone = {};
    const bool told = AnswerUntil([&] { return GMSG_bAddressEqual(&gone, &peer); }, &gone);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(told) << log;
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    EXPECT_NE(log.find("T_GMSG_vHandleSendMessage: Send Failure"), std::string::npos) << log;
    EXPECT_TRUE(EndsWithin10s(greedy.fd)) << "closed by the unit";
    others.clear();  // their connections go, and what the unit kept for them
    GMSG_vSetWaitForTest(0);
    ExpectAQuickPeerAnswered(from++);
  }
}

// A peer that reads slowly, in small pieces through a small window, from after its first ten
// answers piled up at the unit, and asks one more question for each answer it reads: every
// answer comes whole and in the order of the questions.
TEST_F(AnsweringMailbox, AnswersToASlowReaderComeWholeAndInOrder)
{
  Raw slow;
  ASSERT_TRUE(Connect(&slow, answering));
  const GMSG_ADDRESS from = At(PEER_IP, port + 2);
  const int ahead = 10, asked = 60;  // at most 400 kB wait: within what the unit keeps
  ASSERT_TRUE(slow.Send(Questions(0, ahead, from, Answering())));
  ASSERT_TRUE(AnswerUntil([&] { return g_answered + g_answerFailed == ahead; }));
  std::atomic<int> inOrder{0};
  std::thread reader([&] {
    for (int i = 0; i < asked; ++i) {
      if (!ReadsTheAnswerTo(slow.fd, (U64)i, 4096)) return;
      ++inOrder;
      if (i + ahead < asked && !slow.Send(Questions(i + ahead, 1, from, Answering()))) return;
    }
  });
  const bool answered = AnswerUntil([&] { return g_answered + g_answerFailed == asked; });
  reader.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(g_answerFailed, 0);
  EXPECT_EQ(inOrder, asked);
}
