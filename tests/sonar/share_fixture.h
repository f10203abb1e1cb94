// Test support of the sonar sharing: a unit with its sharing state cleared, the messages it
// sends caught in a list (in their wire bytes), and messages from peers dispatched by the
// message layer through the ping mailbox's map, as the ping task's mail loop has them
// dispatched.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "ping_fixture.h"
#include "t_n_ping_int.h"
#include "t_n_ping_net_int.h"
#include "t_sudp_in.h"

namespace share_test {

inline U32 Ip(int a, int b, int c, int d) { return (U32)a | (U32)b << 8 | (U32)c << 16 | (U32)d << 24; }

struct Sent {
  U32 ip, port, id;
  std::vector<U8> bytes;
  U32 Le32(size_t at) const
  {
    return (U32)bytes[at] | (U32)bytes[at + 1] << 8 | (U32)bytes[at + 2] << 16 | (U32)bytes[at + 3] << 24;
  }
  controlChangeType Change() const
  {
    controlChangeType c{};
    EXPECT_TRUE(T_N_PING_SHARE_bDecodeControlChange(bytes.data(), (U32)bytes.size(), &c));
    return c;
  }
};

inline std::vector<Sent>& Outbox()
{
  static std::vector<Sent> sent;
  return sent;
}
inline bool& SendsFail()
{
  static bool fail = false;
  return fail;
}

inline BOOLEAN Sink(const GMSG_ADDRESS* d, U32 id, const U8* p, U32 n)
{
  Outbox().push_back({d->uAddr.Socket.u32Address, d->uAddr.Socket.u32Port, id, std::vector<U8>(p, p + n)});
  return !SendsFail();
}

inline GMSG_ADDRESS Address(U32 ip, U32 port = SERVICE_PORT_QZ_SONAR_BASE)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, ip, port);
  return a;
}

// The changes of one key sent, in order.
inline std::vector<Sent> ChangesOf(FOURCHARID key, U32 toIp = 0)
{
  std::vector<Sent> out;
  for (const Sent& s : Outbox())
    if (s.id == GMSG_ID_SONAR_CONTROL_CHANGE && s.Le32(4) == key && (toIp == 0 || s.ip == toIp)) out.push_back(s);
  return out;
}

struct Unit : ping_test::Root {
  Unit()
  {
    T_N_PING_vSetSendSink(Sink, OwnIp());
    Outbox().clear();
    SendsFail() = false;
    for (auto& head : sonarSourcesArray) U_PING_vAllDeleteClientNodes(&head);
    T_N_PING_vDeleteNetworkDestinations();
    T_N_PING_vCreateNetworkDestinations();
    U_PING_vInitServerAddress();
    for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, s);
    s_u32LocalPingMask = s_u32ClientPingMask = s_u32NetworkPingMask = 0;
    s_bSonarEnabled = TRUE;
    s_bFlasherICEOn = FALSE;
    s_fNetworkActualDepthToListen = s_fNetworkActualDepthToPing = 0;
    for (FOURCHARID k : {FCC("ECPM"), FCC("ENPM"), FCC("ELPM")})
      H_DATABASE_bUpdateEverythingU32(k, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), 0x00ABCDEF, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  ~Unit()
  {
    T_N_PING_vSetSendSink(nullptr, 0);
    for (auto& head : sonarSourcesArray) U_PING_vAllDeleteClientNodes(&head);
    T_N_PING_vDeleteNetworkDestinations();
    for (MBOX box : {M_PING, M_SLPCLIENT, M_SUDPIN}) while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
    ping_test::TakeProcessed();
  }
  // The address the stream groups of this unit are made from.
  static U32 OwnIp() { return Ip(192, 168, 0, 5); }
  // A message from a peer: its header and payload bytes as they arrive over a connection from
  // viaIp (fromIp, the address the header claims, when 0), dispatched by the message layer
  // through the ping mailbox's map; FALSE when not handled.
  static BOOLEAN Deliver(U32 fromIp, U32 id, const U8* payload, U32 n, U32 viaIp = 0)
  {
    GMSG_HEADER h = {};
    h.u32MsgSignature = GMSG_SIGNATURE;
    h.u32MsgId = id;
    h.u32MsgSize = n;
    GMSG_vMakeSocketAddress(&h.SrcAddress, fromIp, SERVICE_PORT_QZ_SONAR_BASE);
    h.u64Token = h.__u64ReplyToken = GMSG_TOKEN_NONE;
    U8* bytes = (U8*)H_MEMORY_pvMalloc(GMSG_HEADER_BYTES + n);
    GMSG_vEncodeHeader(&h, bytes);
    if (n) memcpy(bytes + GMSG_HEADER_BYTES, payload, n);
    GMSG_INFO info;
    if (!GMSG_bReceiveSocketAdapter(bytes, GMSG_HEADER_BYTES + n, &info)) {
      GMSG_bFree(&info);
      return FALSE;
    }
    info.u32PeerAddress = viaIp ? viaIp : fromIp;
    GMSG_MAILBOX box = {};
    box.RtxcMailbox = M_PING;
    box.pMsgMapInfoArray = T_N_PING_pMsgMap();
    const BOOLEAN handled = GMSG_bHandleMsg(&box, &info);
    GMSG_bFree(&info);
    return handled;
  }
  // The stream subscriptions the ping task asked the multicast receiver task for, in order.
  static std::vector<MSG_SUDP_IN_REGISTER> StreamRequests()
  {
    std::vector<MSG_SUDP_IN_REGISTER> out;
    while (RTXCMSG* m = L_MBOX_Receive(M_SUDPIN)) {
      if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_SUDP_IN_REGISTER) out.push_back(*(MSG_SUDP_IN_REGISTER*)m);
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
  static BOOLEAN Request(U32 fromIp, U32 flag, U32 source, U32 limit = SONAR_CLIENT_PING_ARRAY_LIMIT, U32 viaIp = 0)
  {
    const sonarRequestDataType r = {flag, limit, source};
    U8 b[SONAR_REQUEST_BYTES];
    return Deliver(fromIp, GMSG_ID_SONAR_REQUEST_DATA, b, T_N_PING_SHARE_u32EncodeRequest(&r, b), viaIp);
  }
  static BOOLEAN Change(U32 fromIp, const char (&key)[5], U32 value, U32 advise, U32 viaIp = 0)
  {
    const controlChangeType c = {FCC(key), value, advise};
    U8 b[SONAR_CONTROL_CHANGE_BYTES];
    return Deliver(fromIp, GMSG_ID_SONAR_CONTROL_CHANGE, b, T_N_PING_SHARE_u32EncodeControlChange(&c, b), viaIp);
  }
  // Makes this unit a client of `server` for source s, connected.
  static void ShowFrom(U32 server, U32 s)
  {
    U_PING_vSetServerAddress(Address(server), (U16)s);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, (U16)s);
    s_u32NetworkPingMask |= 1u << s;
  }
};

}  // namespace share_test
