// Waypoint sharing between units: the byte images of request, slice and status, the checks of
// what peers send, and the handlers and change sender with every outgoing message caught and
// turned into its bytes, as a peer would receive them.
#include <string.h>

#include <string>
#include <vector>

#include "nav_fixture.h"
#include "t_nav_network.h"
#include "t_nav_network_share.h"
#include "u_networkdest.h"

// The message layer's catch of status answers (u_gmsg.h cannot meet the fixture's alarm header,
// whose stand-in mail records bear the same names, in one file).
typedef BOOLEAN (*U_GMSG_STATUS_REPLY_FP)(MBOX Mailbox, GMSG_INFO* pRequest, U32 u32Status);
void U_GMSG_vSetStatusReplyForTest(U_GMSG_STATUS_REPLY_FP pfReply);

using namespace nav_test;

namespace {

typedef std::vector<U8> Bytes;

void Put32(Bytes& b, U32 v)
{
  for (int i = 0; i < 4; i++) b.push_back((U8)(v >> (8 * i)));
}

Bytes Words(std::initializer_list<U32> words)
{
  Bytes b;
  for (U32 w : words) Put32(b, w);
  return b;
}

// The store's record image: status bits, icon, depth, time, x, y, 12 name bytes.
Bytes Record(U8 status, U8 icon, U16 depth, U32 time, S32 x, S32 y, const char* name)
{
  Bytes b = {status, icon, (U8)depth, (U8)(depth >> 8)};
  Put32(b, time);
  Put32(b, (U32)x);
  Put32(b, (U32)y);
  char n[12] = {};
  memcpy(n, name, strnlen(name, 12));
  b.insert(b.end(), n, n + 12);
  return b;
}

Bytes Slice(S32 op, S32 start, S32 count, S32 n, const std::vector<Bytes>& records = {})
{
  Bytes b = Words({1, (U32)op, (U32)start, (U32)count, (U32)n});
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

// The bytes without their last n.
Bytes Cut(Bytes b, size_t n)
{
  b.resize(b.size() - n);
  return b;
}

Bytes Serialized(const G_DATA_TYPE* d, void* pv)
{
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = d->pfSerialize(pv, &out, &remaining, &size, d);
  Bytes b;
  if (n > 0) b.assign((U8*)out, (U8*)out + n);
  H_MEMORY_vFree(out);
  return b;
}

WAYPOINT SharedWaypoint(S32 x, S32 y, const char* name)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.u8Icon = 3;
  w.pt = POINT{x, y};
  strncpy(w.sName, name, sizeof w.sName);
  return w;
}

TEST(NavShareWire, ImagesAreTheWireBytes)
{
  NAVRequestDataType request = {1, 0};
  EXPECT_EQ(Serialized(&DT_NAV_REQUEST_DATA, &request), Words({1, 1, 0}));

  WAYPOINT w[2] = {SharedWaypoint(-9000000, 5000000, "DOCK"), SharedWaypoint(7, -8, "TWELVECHARSX")};
  w[0].u16Depth = 0x1234;
  w[0].u32DateTime = 0xA1B2C3D4;
  w[1].bHide = 1;
  w[1].bWpNotShared = 1;
  w[1].u8Status = 2;
  DynamicWaypointArraySlice add = {NAV_NETWORK_OP_ADD, 4, 2, {2, w}};
  const Bytes expected = Slice(0, 4, 2, 2,
                               {Record(0x01, 3, 0x1234, 0xA1B2C3D4, -9000000, 5000000, "DOCK"),
                                Record(0xC2, 3, 0, 0, 7, -8, "TWELVECHARSX")});
  EXPECT_EQ(expected.size(), 20u + 2 * 28u);
  EXPECT_EQ(Serialized(&DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &add), expected);

  DynamicWaypointArraySlice del = {NAV_NETWORK_OP_DELETE, 3, 1, {0, nullptr}};
  EXPECT_EQ(Serialized(&DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &del), Slice(2, 3, 1, 0));

  GMSG_STATUS accepted = {GMSG_ID_QZ_NAV_UNKNOWN, GMSG_ID_NAV_REQUEST_DATA, 0x0807060504030201ull};
  const Bytes status = {1, 0, 0, 0, 0, 0, 0x1A, 0, 1, 0, 0x1A, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Serialized(&DT_GMSG_STATUS, &accepted), status);
  GMSG_STATUS back = {};
  ASSERT_TRUE(T_NAV_SHARE_bDecodeStatus(status.data(), (U32)status.size(), &back, nullptr));
  EXPECT_EQ(back.u32MsgStatus, accepted.u32MsgStatus);
  EXPECT_EQ(back.u32MsgId, accepted.u32MsgId);
  EXPECT_EQ(back.u64Token, accepted.u64Token);

  static WAYPOINT records[NAV_WAYPOINTS_PER_TABLE];
  DynamicWaypointArraySlice got = {};
  ASSERT_TRUE(T_NAV_SHARE_bDecodeSlice(expected.data(), (U32)expected.size(), &got, records, nullptr));
  EXPECT_EQ(got.s32StartIndex, 4);
  EXPECT_EQ(got.dwtDynamicArray.s32Count, 2);
  EXPECT_EQ(records[0].pt.x, -9000000);
  EXPECT_EQ(records[0].u16Depth, 0x1234);
  EXPECT_EQ(records[1].bHide, 1);
  EXPECT_EQ(records[1].bWpNotShared, 1);
  EXPECT_STREQ(records[1].sName, "TWELVECHARS");  // terminated within its 12 bytes
}

TEST(NavShareWire, MalformedPayloadsAreRefused)
{
  const Bytes one = Record(1, 0, 0, 0, 1, 1, "A");
  struct Case {
    const char* what;
    Bytes bytes;
  } slices[] = {
      {"empty", {}},
      {"header cut", Cut(Slice(0, 0, 0, 0), 1)},
      {"version 2", [] { Bytes b = Slice(2, 0, 1, 0); b[0] = 2; return b; }()},
      {"operation 3", Slice(3, 0, 1, 0)},
      {"operation -1", Slice(-1, 0, 1, 1, {one})},
      {"negative start", Slice(1, -1, 1, 1, {one})},
      {"negative count", Slice(2, 5, -1, 0)},
      {"past slot 2999", Slice(0, 2999, 2, 2, {one, one})},
      {"start cut to 16 bits would be 0", Slice(0, 0x10000, 1, 1, {one})},
      {"count cut to 16 bits would be 1", Slice(2, 0, 0x10001, 0)},
      {"fewer records than count", Slice(0, 0, 2, 1, {one})},
      {"more records than count", Slice(1, 0, 1, 2, {one, one})},
      {"delete with records", Slice(2, 0, 1, 1, {one})},
      {"record cut", Cut(Slice(0, 0, 1, 1, {one}), 1)},
      {"trailing byte", [&] { Bytes b = Slice(0, 0, 1, 1, {one}); b.push_back(0); return b; }()},
      {"huge record count", Slice(0, 0, 1, 0x7FFFFFFF, {one})},
  };
  static WAYPOINT records[NAV_WAYPOINTS_PER_TABLE];
  for (const Case& c : slices) {
    DynamicWaypointArraySlice s = {};
    const char* why = nullptr;
    EXPECT_FALSE(T_NAV_SHARE_bDecodeSlice(c.bytes.data(), (U32)c.bytes.size(), &s, records, &why)) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
  }
  DynamicWaypointArraySlice s = {};
  const Bytes last = Slice(0, 2999, 1, 1, {one});
  EXPECT_TRUE(T_NAV_SHARE_bDecodeSlice(last.data(), (U32)last.size(), &s, records, nullptr));

  const Bytes requests[] = {Words({1, 1}), Words({1, 1, 0, 0}), Words({0, 1, 0}), Words({1, 2, 0}),
                            Words({1, 0x100, 0})};
  for (const Bytes& b : requests) {
    NAVRequestDataType r = {};
    EXPECT_FALSE(T_NAV_SHARE_bDecodeRequest(b.data(), (U32)b.size(), &r, nullptr)) << b.size();
  }
  const Bytes statuses[] = {Bytes(19, 0), Bytes(21, 0), Words({2, 0, 0x1A0001, 0, 0})};
  for (const Bytes& b : statuses) {
    GMSG_STATUS st = {};
    EXPECT_FALSE(T_NAV_SHARE_bDecodeStatus(b.data(), (U32)b.size(), &st, nullptr)) << b.size();
  }
}

// ---- The handlers and the change sender ----
const U32 kOwnIp = 0x0A000001;  // 10.0.0.1, this unit (A)
const U32 kPeerIp = 0x0A000002;  // 10.0.0.2, B
const U32 kStrangerIp = 0x0A000009;

struct Sent {
  U32 ip;  // host order
  U32 port;
  GMSG_ID_TYPE id;
  Bytes bytes;
  bool request;
};
std::vector<Sent> g_sent;
std::vector<U32> g_statuses;
int g_failuresLeft;  // sends that fail before the others succeed; -1: all fail

BOOLEAN CatchSend(const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE id, const G_DATA_TYPE* d, void* pv, BOOLEAN bRequest)
{
  g_sent.push_back({__builtin_bswap32(pDestination->uAddr.Socket.u32Address), pDestination->uAddr.Socket.u32Port, id,
                    Serialized(d, pv), bRequest == TRUE});
  if (g_failuresLeft < 0) return FALSE;
  if (g_failuresLeft > 0) return g_failuresLeft--, FALSE;
  return TRUE;
}

BOOLEAN CatchStatus(MBOX, GMSG_INFO*, U32 u32Status)
{
  g_statuses.push_back(u32Status);
  return TRUE;
}

GMSG_ADDRESS Address(U32 hostIp, U32 port = NAV_NETWORK_PORT)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, __builtin_bswap32(hostIp), port);
  return a;
}

// How a message reaches a handler besides its header's claimed sender: the address its
// connection comes from (0: the claimed one), and, for a reply the message layer matched to a
// pending request of the mailbox, that request's payload.
struct Via {
  U32 connectionIp;
  const NAVRequestDataType* answered;
};
constexpr NAVRequestDataType kRegistration = {1, 0};

class NavShare : public NavTask {
 protected:
  void SetUp() override
  {
    NavTask::SetUp();
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vErase();
    T_NAV_vInitTracksWaypointsRoutes();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_NETWORK_vSetForTest(kOwnIp, vWaypointCallback);
    T_NAV_SHARE_vSetSendForTest(CatchSend);
    U_GMSG_vSetStatusReplyForTest(CatchStatus);
    U_NETWORKDEST_pvFree(g_NAV_pNetworkDestinations);
    g_NAV_pNetworkDestinations = U_NETWORKDEST_pvNew();
    SetBool("SEND", true);
    T_NAV_SHARE_vForgetAskedForTest();
    g_sent.clear();
    g_statuses.clear();
    g_failuresLeft = 0;
  }
  void TearDown() override
  {
    T_NAV_NETWORK_vSetForTest(0, nullptr);
    T_NAV_SHARE_vSetSendForTest(nullptr);
    U_GMSG_vSetStatusReplyForTest(nullptr);
    NavTask::TearDown();
  }
  // The message as its bytes come over the connection: the 72-byte header read by the layer's
  // own decoder, then the body.
  static void Deliver(BOOLEAN (*handler)(MBOX, GMSG_INFO*, void*, void*), U32 fromIp, GMSG_ID_TYPE id, Bytes body,
                      Via via = {0, nullptr})
  {
    Bytes wire = Words({GMSG_SIGNATURE, id, via.answered ? (U32)GMSG_FLAG_REPLY : 0u, (U32)body.size()});
    const U32 addresses[] = {0, __builtin_bswap32(fromIp), NAV_NETWORK_PORT, 0, 0, 0, __builtin_bswap32(kOwnIp),
                             NAV_NETWORK_PORT, 0, 0, 0, 0, 7, 0};
    for (U32 w : addresses) Put32(wire, w);
    ASSERT_EQ(wire.size(), (size_t)GMSG_HEADER_BYTES);
    GMSG_HEADER h = {};
    GMSG_vDecodeHeader(wire.data(), &h);
    GMSG_INFO m = {};
    m.pMsgHeader = &h;
    m.pRawMsg = body.empty() ? nullptr : body.data();
    m.bReceived = TRUE;
    m.u32PeerAddress = __builtin_bswap32(via.connectionIp ? via.connectionIp : fromIp);
    NAVRequestDataType request = via.answered ? *via.answered : NAVRequestDataType{};
    if (via.answered) {
      m.bReply = TRUE;
      m.pRequestDataType = &DT_NAV_REQUEST_DATA;
      m.pRequestMsg = &request;
    }
    EXPECT_TRUE(handler(M_NAV, &m, nullptr, nullptr));
  }
  static void Request(U32 fromIp, U32 flag, Via via = {0, nullptr})
  {
    Deliver(T_NAV_bHandleNewDataRequest, fromIp, GMSG_ID_NAV_REQUEST_DATA, Words({1, flag, 0}), via);
  }
  // A status, by default the answer to this unit's registration request.
  static void Status(U32 fromIp, U32 status, U32 id = GMSG_ID_NAV_REQUEST_DATA, Via via = {0, &kRegistration})
  {
    Deliver(T_NAV_bHandleStatus, fromIp, GMSG_ID_STATUS, Words({1, status, id, 0, 0}), via);
  }
  static void SliceFrom(U32 fromIp, const Bytes& b, Via via = {0, nullptr})
  {
    Deliver(T_NAV_bHandleRecieveWaypointArraySlice, fromIp, GMSG_ID_NAV_RECEIVE_DATA, b, via);
  }
  // This unit asks the unit for its waypoints, and it accepts: a peer.
  static void Accept(U32 ip)
  {
    const GMSG_ADDRESS a = Address(ip);
    ASSERT_TRUE(T_NAV_bSendRequestData(&a, 1, TRUE));
    Status(ip, GMSG_ID_QZ_NAV_UNKNOWN);
  }

  static std::vector<GMSG_ADDRESS> Destinations()
  {
    std::vector<GMSG_ADDRESS> out;
    U32 i = 0;
    NETWORKDEST_USER_DATA user = 0;
    while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_NAV_pNetworkDestinations, &i, &user)) out.push_back(*a);
    return out;
  }
  static U16 Mark(S32 x, const char* name)
  {
    const WAYPOINT w = SharedWaypoint(x, 5000000, name);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  static const WAYPOINT* PeerSlot(U32 slot) { return T_NAV_TWR_pGetNetworkWaypoint(slot, 1); }
};

TEST_F(NavShare, AcceptedRequestAnswersSendsEverySlotAndAsksBack)
{
  U16 last = 0;
  for (int i = 0; i < 5; i++) last = Mark(1000 * i, "WP");
  const U32 slots = last + 1u;  // every slot up to the last mark's (the group records sit below)
  g_sent.clear();
  Request(kPeerIp, 1);
  EXPECT_EQ(g_statuses, std::vector<U32>{GMSG_ID_QZ_NAV_UNKNOWN});
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[0].id, GMSG_ID_NAV_RECEIVE_DATA);
  EXPECT_EQ(g_sent[0].ip, kPeerIp);
  EXPECT_FALSE(g_sent[0].request);
  const Bytes& slice = g_sent[0].bytes;
  ASSERT_EQ(slice.size(), 20u + slots * 28u);
  EXPECT_EQ(Bytes(slice.begin(), slice.begin() + 20), Words({1, 0, 0, slots, slots}));
  EXPECT_EQ(slice[20 + 28 * last + 8], (U8)(4000 & 0xFF));  // the last mark's x
  EXPECT_EQ(g_sent[1].id, GMSG_ID_NAV_REQUEST_DATA);
  EXPECT_TRUE(g_sent[1].request);
  EXPECT_EQ(g_sent[1].bytes, Words({1, 1, 0}));
  EXPECT_EQ(Destinations().size(), 1u);

  // once B is a peer, its next request is not asked back
  Status(kPeerIp, GMSG_ID_QZ_NAV_UNKNOWN);
  g_sent.clear();
  Request(kPeerIp, 1);
  EXPECT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(Destinations().size(), 1u);
}

TEST_F(NavShare, RequestWithoutSharingOrWithFlagZeroIsDeclined)
{
  Mark(0, "WP");
  for (int sharing : {0, 1, 2}) {  // SEND FALSE, SEND unset, SEND TRUE with flag 0
    Accept(kPeerIp);
    ASSERT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), 1);
    if (sharing == 0) SetBool("SEND", false);
    if (sharing == 1) H_DATABASE_vDeleteEntry(FCC("SEND"));
    if (sharing == 2) Request(kPeerIp, 1);
    g_sent.clear();
    g_statuses.clear();
    Request(kPeerIp, sharing == 2 ? 0 : 1);
    EXPECT_EQ(g_statuses, std::vector<U32>{GMSG_ID_NAV_REQUEST_DATA}) << sharing;
    EXPECT_TRUE(g_sent.empty()) << sharing;
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), -1) << sharing;
    EXPECT_TRUE(Destinations().empty()) << sharing;
    SetBool("SEND", true);
  }
}

TEST_F(NavShare, UnitWithoutWaypointsSendsNoSlice)
{
  Request(kPeerIp, 1);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].id, GMSG_ID_NAV_REQUEST_DATA);
}

TEST_F(NavShare, StatusMakesOrForgetsThePeer)
{
  struct Case {
    U32 status, id;
    bool peerAfter;
  } cases[] = {{GMSG_ID_QZ_NAV_UNKNOWN, GMSG_ID_NAV_REQUEST_DATA, true},
               {GMSG_ID_NAV_REQUEST_DATA, GMSG_ID_NAV_REQUEST_DATA, false},
               {GMSG_STATUS_TIMEOUT, GMSG_ID_NAV_REQUEST_DATA, false},
               {GMSG_STATUS_UNHANDLED, GMSG_ID_NAV_REQUEST_DATA, true},
               {GMSG_ID_NAV_REQUEST_DATA, GMSG_ID_NAV_RECEIVE_DATA, true}};
  for (const Case& c : cases) {
    Accept(kPeerIp);
    Status(kPeerIp, c.status, c.id);
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp) == 1, c.peerAfter) << c.status << " " << c.id;
  }
  // a truncated status changes nothing
  Deliver(T_NAV_bHandleStatus, kPeerIp, GMSG_ID_STATUS, Words({1, GMSG_ID_NAV_REQUEST_DATA, GMSG_ID_NAV_REQUEST_DATA}));
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), 1);
}

TEST_F(NavShare, SlicesOnlyFromPeersAndOnlyWellFormed)
{
  const Bytes three = Slice(0, 0, 3, 3,
                            {Record(1, 2, 0, 0, 10, 20, "B0"), Record(0, 0, 0, 0, 0, 0, ""),
                             Record(1, 2, 0, 0, 30, 40, "B2")});
  SliceFrom(kStrangerIp, three);
  Accept(kPeerIp);
  EXPECT_EQ(PeerSlot(0)->u8Status, 0);
  SliceFrom(kPeerIp, three);
  EXPECT_EQ(PeerSlot(0)->pt.x, 10);
  EXPECT_EQ(PeerSlot(1)->u8Status, 0);
  EXPECT_STREQ(PeerSlot(2)->sName, "B2");

  // bad slices from the peer itself leave its table as it was
  const Bytes bad[] = {Slice(0, 2999, 2, 2, {Record(1, 2, 0, 0, 1, 1, "X"), Record(1, 2, 0, 0, 1, 1, "Y")}),
                       Slice(2, 0x10000, 1, 0), Slice(1, 0, 3, 1, {Record(1, 2, 0, 0, 1, 1, "Z")}),
                       Cut(three, 5)};
  for (const Bytes& b : bad) SliceFrom(kPeerIp, b);
  EXPECT_EQ(PeerSlot(0)->pt.x, 10);
  EXPECT_STREQ(PeerSlot(2)->sName, "B2");
  // a well-formed delete of slot 2 applies
  SliceFrom(kPeerIp, Slice(2, 2, 1, 0));
  EXPECT_EQ(PeerSlot(2)->u8Status, 0);
  EXPECT_EQ(PeerSlot(0)->pt.x, 10);
}

// A unit becomes a peer only by accepting this unit's own registration, as the reply to it, over
// a connection from the address it was asked at; any other acceptance is dropped, and so are
// the slices that follow it.
TEST_F(NavShare, OnlyTheAcceptanceOfThisUnitsOwnRequestMakesAPeer)
{
  static const NAVRequestDataType unregistration = {0, 0};
  const Bytes three = Slice(0, 0, 3, 3,
                            {Record(1, 2, 0, 0, 10, 20, "X0"), Record(1, 2, 0, 0, 11, 21, "X1"),
                             Record(1, 2, 0, 0, 12, 22, "X2")});
  struct Case {
    const char* what;
    bool asked;
    Via via;
  } unasked[] = {
      {"never asked, a plain message", false, {0, nullptr}},
      {"never asked, matched to another pending request", false, {0, &kRegistration}},
      {"asked, but no reply to a pending request", true, {0, nullptr}},
      {"asked, the reply to an unregistration", true, {0, &unregistration}},
      {"asked, the header claims the peer over a stranger's connection", true, {kStrangerIp, &kRegistration}},
  };
  for (const Case& c : unasked) {
    if (c.asked) {
      const GMSG_ADDRESS a = Address(kPeerIp);
      ASSERT_TRUE(T_NAV_bSendRequestData(&a, 1, TRUE));
    }
    Status(kPeerIp, GMSG_ID_QZ_NAV_UNKNOWN, GMSG_ID_NAV_REQUEST_DATA, c.via);
    SliceFrom(kPeerIp, three, Via{c.via.connectionIp, nullptr});
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), -1) << c.what;
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kStrangerIp), -1) << c.what;
    EXPECT_EQ(PeerSlot(0)->u8Status, 0) << c.what;
    T_NAV_SHARE_vForgetAskedForTest();
  }

  // The real answer makes the peer once; its slices are taken from its own connection only.
  Accept(kPeerIp);
  ASSERT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), 1);
  SliceFrom(kPeerIp, three);
  EXPECT_STREQ(PeerSlot(2)->sName, "X2");
  SliceFrom(kPeerIp, Slice(2, 0, 3, 0), Via{kStrangerIp, nullptr});  // a delete claiming to be the peer
  EXPECT_STREQ(PeerSlot(2)->sName, "X2");
  Status(kStrangerIp, GMSG_ID_QZ_NAV_UNKNOWN);  // the stranger, never asked
  SliceFrom(kStrangerIp, three);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kStrangerIp), -1);
  Status(kPeerIp, GMSG_ID_NAV_REQUEST_DATA);  // declined: forgotten, and asked no more
  Status(kPeerIp, GMSG_ID_QZ_NAV_UNKNOWN);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), -1);
}

// With sharing off this unit asks nobody: a host that sends an acceptance and slices, as itself
// and claiming another sender, fills no peer table.
TEST_F(NavShare, WithSharingOffNoHostFillsAPeerTable)
{
  SetBool("SEND", false);
  const Bytes three = Slice(0, 0, 3, 3,
                            {Record(1, 2, 0, 0, 10, 20, "X0"), Record(1, 2, 0, 0, 11, 21, "X1"),
                             Record(1, 2, 0, 0, 12, 22, "X2")});
  for (U32 claimed : {kStrangerIp, kStrangerIp + 1}) {
    Status(claimed, GMSG_ID_QZ_NAV_UNKNOWN, GMSG_ID_NAV_REQUEST_DATA, Via{kStrangerIp, nullptr});
    SliceFrom(claimed, three, Via{kStrangerIp, nullptr});
  }
  Request(kStrangerIp, 1);  // asked to share: declined, and not asked back
  EXPECT_EQ(g_statuses, std::vector<U32>{GMSG_ID_NAV_REQUEST_DATA});
  EXPECT_TRUE(g_sent.empty());
  for (U32 table = 1; table <= 3; ++table)
    for (U32 slot = 0; slot < 3; ++slot) EXPECT_EQ(T_NAV_TWR_pGetNetworkWaypoint(slot, table)->u8Status, 0) << table;
}

// A request whose header claims another unit than its connection's is dropped: nobody is
// answered, registered, sent waypoints or asked back.
TEST_F(NavShare, ARequestClaimingAnotherSenderIsDropped)
{
  Mark(0, "WP");
  g_sent.clear();
  Request(kPeerIp, 1, Via{kStrangerIp, nullptr});
  EXPECT_TRUE(g_statuses.empty());
  EXPECT_TRUE(g_sent.empty());
  EXPECT_TRUE(Destinations().empty());
}

TEST_F(NavShare, OwnChangesGoToEveryDestination)
{
  Request(kPeerIp, 1);
  for (int i = 0; i < 5; i++) Mark(1000 * i, "WP");
  g_sent.clear();
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(3, FALSE));
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].ip, kPeerIp);
  EXPECT_EQ(g_sent[0].bytes, Slice(2, 3, 1, 0));

  // with sharing off nothing is pushed, and the destination stays listed
  SetBool("SEND", false);
  g_sent.clear();
  Mark(9000, "LATE");
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(Destinations().size(), 1u);
}

TEST_F(NavShare, ChangeToAPeersWaypointGoesBackToThatPeer)
{
  const WAYPOINT w = SharedWaypoint(1, 2, "B7");
  vWaypointCallback(kPeerIp, 7, 1, &w, NAV_NETWORK_OP_EDIT);
  EXPECT_TRUE(g_sent.empty());  // not a peer yet
  Accept(kPeerIp);
  g_sent.clear();
  vWaypointCallback(kPeerIp, 7, 1, &w, NAV_NETWORK_OP_EDIT);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].ip, kPeerIp);
  EXPECT_EQ(g_sent[0].port, (U32)SERVICE_PORT_QZ_NAV_BASE);
  EXPECT_EQ(g_sent[0].bytes, Slice(1, 7, 1, 1, {Record(1, 3, 0, 0, 1, 2, "B7")}));
}

TEST_F(NavShare, TwelveFailedSendsInARowDropTheTwelfthsDestination)
{
  const U32 b = kPeerIp, c = kPeerIp + 1;
  Request(b, 1);
  Request(c, 1);
  ASSERT_EQ(Destinations().size(), 2u);
  const WAYPOINT w = SharedWaypoint(1, 2, "X");
  g_failuresLeft = -1;
  g_sent.clear();
  for (int i = 0; i < 5; i++) vWaypointCallback(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);  // ten failures
  g_failuresLeft = 0;
  vWaypointCallback(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);  // successes reset the count
  g_failuresLeft = -1;
  for (int i = 0; i < 5; i++) vWaypointCallback(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);
  EXPECT_EQ(Destinations().size(), 2u);
  vWaypointCallback(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);  // the eleventh to B, the twelfth to C
  const std::vector<GMSG_ADDRESS> left = Destinations();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(__builtin_bswap32(left[0].uAddr.Socket.u32Address), b);
  vWaypointCallback(0, 0, 1, &w, NAV_NETWORK_OP_EDIT);  // the thirteenth drops B as well
  EXPECT_TRUE(Destinations().empty());
}

// The register mail names a unit by its socket address (octets in memory order); the peer
// tables are asked in host order.
TEST_F(NavShare, RegisterMailAsksThePeerTablesInHostOrder)
{
  struct {
    GENERIC_MESSAGE header;
    BOOLEAN bRegister;
    U32 ip, port, userData, userDataLocal;
  } m = {};
  m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  auto mail = [&](BOOLEAN bRegister, U32 hostIp) {
    m.bRegister = bRegister, m.ip = __builtin_bswap32(hostIp), m.port = NAV_NETWORK_PORT;
    g_sent.clear();
    T_NAV_vHandleMail((RTXCMSG*)&m);
  };
  Request(kPeerIp, 1);                      // B asks: a destination
  Status(kPeerIp, GMSG_ID_QZ_NAV_UNKNOWN);  // and, accepted, a peer
  ASSERT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), 1);
  mail(TRUE, kPeerIp);
  EXPECT_TRUE(g_sent.empty()) << "already a peer: not asked again";
  mail(FALSE, kPeerIp);  // gone from discovery: withdrawn from, and its table freed
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].ip, kPeerIp);
  EXPECT_EQ(g_sent[0].bytes, Words({1, 0, 0}));
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), -1);
  Accept(kPeerIp);
  mail(FALSE, kStrangerIp);
  EXPECT_TRUE(g_sent.empty()) << "not a peer: nothing to withdraw from";
  mail(FALSE, 0);  // withdrawn from every unit
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].ip, kPeerIp);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(kPeerIp), -1);
}

// One host posing as three units takes the three peer tables: a fourth unit that accepts is no
// peer. When a peer's last link closes, its server goes silent, or its unit leaves discovery, its
// table is freed and a new unit that accepts takes it; the own waypoints stay as they were.
TEST_F(NavShare, ANewUnitIsGivenAPeerTableOnceADepartedOnesIsFreed)
{
  struct {
    GENERIC_MESSAGE header;
    MBOX mailbox;
    GMSG_ADDRESS address;
  } lost = {};
  struct {
    GENERIC_MESSAGE header;
    BOOLEAN bRegister;
    U32 ip, port, userData, userDataLocal;
  } gone = {};
  const U16 own = Mark(1000, "OWN");
  const Bytes two = Slice(0, 0, 2, 2, {Record(1, 2, 0, 0, 10, 20, "H0"), Record(1, 2, 0, 0, 11, 21, "H1")});
  const U32 host[] = {kStrangerIp, kStrangerIp + 1, kStrangerIp + 2};
  for (U32 ip : host) {
    Accept(ip);
    SliceFrom(ip, two);
  }
  const U32 next = kPeerIp;
  Accept(next);
  ASSERT_EQ(T_NAV_NETWORK_nGetPeer(next), -1) << "all three tables taken";

  struct Case {
    const char* what;
    CMD_ID cmd;
  } cases[] = {{"its link closed", CMD_ID_GMSG_DISCONNECT},
               {"its server silent", CMD_ID_SERVER_MONITOR_TIMEOUT},
               {"its unit gone from discovery", CMD_ID_NETWORK_REGISTER_4DATA}};
  for (size_t i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    const int table = T_NAV_NETWORK_nGetPeer(host[i]);
    ASSERT_GE(table, 1) << c.what;
    ASSERT_EQ(T_NAV_TWR_pGetNetworkWaypoint(1, table)->u8Status, 1) << c.what;
    if (c.cmd == CMD_ID_NETWORK_REGISTER_4DATA) {
      gone.header.Cmd = c.cmd, gone.bRegister = FALSE, gone.ip = __builtin_bswap32(host[i]), gone.port = NAV_NETWORK_PORT;
      T_NAV_vHandleMail((RTXCMSG*)&gone);
    } else {
      lost.header.Cmd = c.cmd, lost.address = Address(host[i], 40000 + (U32)i);
      T_NAV_vHandleMail((RTXCMSG*)&lost);
    }
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(host[i]), -1) << c.what;
    EXPECT_EQ(T_NAV_TWR_pGetNetworkWaypoint(1, table)->u8Status, 0) << c.what;
    // The unit that comes next is given the freed table and its waypoints are taken.
    const U32 newcomer = next + (U32)i;
    Accept(newcomer);
    EXPECT_EQ(T_NAV_NETWORK_nGetPeer(newcomer), table) << c.what;
    SliceFrom(newcomer, two);
    EXPECT_STREQ(T_NAV_TWR_pGetNetworkWaypoint(1, table)->sName, "H1") << c.what;
    EXPECT_STREQ(T_NAV_pGetWaypoint(own)->sName, "OWN") << c.what;
  }
  // A closed link of an address that is no peer frees nothing.
  lost.header.Cmd = CMD_ID_GMSG_DISCONNECT, lost.address = Address(kStrangerIp + 7);
  T_NAV_vHandleMail((RTXCMSG*)&lost);
  for (size_t i = 0; i < 3; ++i) EXPECT_GE(T_NAV_NETWORK_nGetPeer(next + (U32)i), 1);
}

}  // namespace
