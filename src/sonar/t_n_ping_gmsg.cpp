// The sonar sharing's door to the unit network (see the header). Its messages still go over
// plain UDP, framed here, until the ping task's messages are carried by the message layer.
#include "t_n_ping_gmsg.h"

#include <string.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "h_memory.h"
#include "h_tick.h"
#include "hp_udp.h"
#include "t_n_ping_share.h"
#include "t_sudp_out.h"

typedef struct {
  U32 u32Ip;
  U32 u32LastHeardMs;
  BOOLEAN bWatched;
} PEER;

static std::atomic<S32> s_socket{-1};
static std::atomic<U32> s_ownIp{0};
static std::atomic<SONAR_GMSG_SINK> s_sink{nullptr};
static std::mutex s_lock;  // the peers and the stream requests
static std::vector<PEER> s_peers;
static std::deque<SONAR_STREAM_REQUEST> s_streamRequests;

static void s_put32(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (8 * i));
}

MSG_SONAR_GMSG_RECEIVE* T_N_PING_GMSG_pMakeMail(const U8* pu8, U32 u32Length, U32 u32FromIp, U32 u32FromPort)
{
  U32 id = 0, n = 0;
  const U8* payload = nullptr;
  if (!T_N_PING_SHARE_bParseFrame(pu8, u32Length, &id, &payload, &n)) return nullptr;
  auto* m = (MSG_SONAR_GMSG_RECEIVE*)H_MEMORY_pvMallocNoWait(sizeof(MSG_SONAR_GMSG_RECEIVE) + n);
  if (!m) return nullptr;
  memset(m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_GMSG_RECEIVE;
  GMSG_vMakeSocketAddress(&m->SrcAddress, u32FromIp, u32FromPort);
  m->u32MsgId = id;
  m->u32Length = n;
  if (n) memcpy(m->au8Payload, payload, n);
  return m;
}

BOOLEAN T_N_PING_GMSG_bOpen(U32 u32OwnIp)
{
  const S32 fd = HP_UDP_s32Open(u32OwnIp, SERVICE_PORT_QZ_SONAR_BASE);
  if (fd < 0) return FALSE;
  HP_UDP_bMulticastInterface(fd, u32OwnIp);
  s_ownIp = u32OwnIp;
  s_socket = fd;
  return TRUE;
}

void T_N_PING_GMSG_vClose(void)
{
  HP_UDP_vClose(s_socket.exchange(-1));
  s_ownIp = 0;
}

S32 T_N_PING_GMSG_s32Socket(void) { return s_socket; }
U32 T_N_PING_GMSG_u32OwnAddress(void) { return s_ownIp; }

void T_N_PING_GMSG_vSetSink(SONAR_GMSG_SINK pfnSink) { s_sink = pfnSink; }

BOOLEAN T_N_PING_GMSG_bSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8Payload, U32 u32Length)
{
  if (SONAR_GMSG_SINK sink = s_sink.load()) return sink(pDest, u32MsgId, pu8Payload, u32Length);
  if (u32Length > (U32)HP_UDP_MAX_DATAGRAM - (U32)GMSG_FRAME_HEAD_BYTES || pDest->uAddr.Socket.u32Address == 0) return FALSE;
  std::vector<U8> frame(GMSG_FRAME_HEAD_BYTES + u32Length);
  s_put32(frame.data(), u32MsgId);
  s_put32(frame.data() + 4, u32Length);
  if (u32Length) memcpy(frame.data() + GMSG_FRAME_HEAD_BYTES, pu8Payload, u32Length);
  return HP_UDP_bSend(s_socket, pDest->uAddr.Socket.u32Address, (U16)pDest->uAddr.Socket.u32Port, frame.data(),
                      (U32)frame.size());
}

BOOLEAN T_N_PING_GMSG_bSendRaw(U32 u32Group, U32 u32Port, const U8* pu8Record, U32 u32Length)
{
  if (SONAR_GMSG_SINK sink = s_sink.load()) {
    GMSG_ADDRESS a;
    GMSG_vMakeSocketAddress(&a, u32Group, u32Port);
    return sink(&a, GMSG_ID_SONAR_RECEIVE_DATA, pu8Record, u32Length);
  }
  // The record goes to the UDP send task, which cuts it into segments for the group.
  if (u32Length == 0 || u32Group == 0) return FALSE;
  U8* copy = (U8*)H_MEMORY_pvMallocNoWait(u32Length);
  if (!copy) return FALSE;
  memcpy(copy, pu8Record, u32Length);
  auto* m = (MSG_SUDP_OUT_SEND*)H_MEMORY_pvMallocNoWait(sizeof(MSG_SUDP_OUT_SEND));
  if (!m) {
    H_MEMORY_vFree(copy);
    return FALSE;
  }
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SUDP_OUT_SEND;
  m->ucpMessage = copy;
  m->u32MessageLength = u32Length;
  m->u32Address = u32Group;
  m->u32Port = u32Port;
  m->u32Raw = 1;
  m->u32MultiPacket = 1;
  if (L_MBOX_Send(M_SUDPOUT, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) == 0) return TRUE;
  H_MEMORY_vFree(copy);
  H_MEMORY_vFree(m);
  return FALSE;
}

static PEER* s_peer(U32 ip)
{
  for (PEER& p : s_peers)
    if (p.u32Ip == ip) return &p;
  s_peers.push_back({ip, H_TICK_u32ReadFreeRunningTimerInMilliSeconds(), FALSE});
  return &s_peers.back();
}

void T_N_PING_GMSG_vHeard(U32 u32Ip)
{
  std::lock_guard<std::mutex> g(s_lock);
  s_peer(u32Ip)->u32LastHeardMs = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void T_N_PING_GMSG_vWatchClient(U32 u32Ip, BOOLEAN bWatch)
{
  std::lock_guard<std::mutex> g(s_lock);
  PEER* p = s_peer(u32Ip);
  if (bWatch && !p->bWatched) p->u32LastHeardMs = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  p->bWatched = bWatch;
}

void T_N_PING_GMSG_vDisconnect(const GMSG_ADDRESS* pAddress) { T_N_PING_GMSG_vWatchClient(pAddress->uAddr.Socket.u32Address, FALSE); }

U32 T_N_PING_GMSG_u32SilentClients(U32 u32NowMs, U32 u32SilentMs, U32* pu32Ips, U32 u32Max)
{
  std::lock_guard<std::mutex> g(s_lock);
  U32 n = 0;
  for (PEER& p : s_peers) {
    if (!p.bWatched || u32NowMs - p.u32LastHeardMs <= u32SilentMs || n == u32Max) continue;
    p.bWatched = FALSE;
    pu32Ips[n++] = p.u32Ip;
  }
  return n;
}

void T_N_PING_GMSG_vStreamRegister(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32Source)
{
  std::lock_guard<std::mutex> g(s_lock);
  s_streamRequests.push_back({bJoin, u32Group, u32Port, u32Source});
}

BOOLEAN T_N_PING_GMSG_bNextStreamRequest(SONAR_STREAM_REQUEST* pRequest)
{
  std::lock_guard<std::mutex> g(s_lock);
  if (s_streamRequests.empty()) return FALSE;
  *pRequest = s_streamRequests.front();
  s_streamRequests.pop_front();
  return TRUE;
}
