// Unit-to-unit messages and the message machinery under the message tasks (see the header).
#include "gmsg.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <string.h>

#include <stdarg.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "u_gmsg.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "l_utils.h"
#include "l_bytes.h"

static_assert(sizeof(GMSG_ADDRESS) == GMSG_ADDRESS_BYTES, "the address is 20 bytes in memory as on the wire");
static_assert(sizeof(GMSG_HEADER) == GMSG_HEADER_BYTES, "the body lies just behind the header");

static const char* const s_className[SERVICE_CLASS_COUNT] = {
    "Default", "System",  "Service", "Database", "Serial",    "Sonar",    "Xsonar",       "Nmea",
    "Gps",     "Ais",     "Compass", "Autopilot", "Chart",    "Nav",      "Twr",          "Radar",
    "Weather", "Log",     "Socketserver", "Video", "Pane",    "Test",     "QZNmea",       "QZTemp",
    "QZSonar", "QZAlarm", "QZNav",   "QZMCast",  "Corvio",    "Bluetooth", "FCID_Server"};

// Reply tokens: one counter for the whole program, never reset; the first request carries 1.
static std::atomic<U64> s_replyToken{0};
static std::atomic<U32> s_waitMs{0};

static const G_DATA_TYPE* const s_statusMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED64, nullptr};
const G_DATA_TYPE DT_GMSG_STATUS = G_DATATYPE_STRUCT(DT_GMSG_STATUS, GMSG_STATUS, s_statusMembers);

// ---------------------------------------------------------------------------------------------
// Addresses and headers

void GMSG_vMakeSocketAddress(GMSG_ADDRESS* pAddress, U32 u32Address, U32 u32Port)
{
  memset(pAddress, 0, sizeof *pAddress);
  pAddress->MsgAddressType = GMSG_ADDRESS_TYPE_SOCKET;
  pAddress->uAddr.Socket.u32Address = u32Address;
  pAddress->uAddr.Socket.u32Port = u32Port;
}

BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS* a, const GMSG_ADDRESS* b)
{
  return a->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET && b->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET &&
         a->uAddr.Socket.u32Address == b->uAddr.Socket.u32Address && a->uAddr.Socket.u32Port == b->uAddr.Socket.u32Port;
}

// The IPv4 address keeps its octet order: its four bytes go out as they lie in memory.
static void s_encodeAddress(const GMSG_ADDRESS* a, U8* p)
{
  L_BYTES_vPut32LE(p, a->MsgAddressType);
  if (a->MsgAddressType == GMSG_ADDRESS_TYPE_QUEUE) {
    memcpy(p + 4, a->uAddr.Queue, GMSG_QUEUE_NAME_BYTES);
    return;
  }
  memcpy(p + 4, &a->uAddr.Socket.u32Address, 4);
  L_BYTES_vPut32LE(p + 8, a->uAddr.Socket.u32Port);
  L_BYTES_vPut32LE(p + 12, a->uAddr.Socket.u32Unused1);
  L_BYTES_vPut32LE(p + 16, a->uAddr.Socket.u32Unused2);
}

static void s_decodeAddress(const U8* p, GMSG_ADDRESS* a)
{
  memset(a, 0, sizeof *a);
  a->MsgAddressType = (GMSG_ADDRESS_TYPE)L_BYTES_u32GetLE(p);
  if (a->MsgAddressType == GMSG_ADDRESS_TYPE_QUEUE) {
    memcpy(a->uAddr.Queue, p + 4, GMSG_QUEUE_NAME_BYTES);
    a->uAddr.Queue[GMSG_QUEUE_NAME_BYTES - 1] = 0;
    return;
  }
  memcpy(&a->uAddr.Socket.u32Address, p + 4, 4);
  a->uAddr.Socket.u32Port = L_BYTES_u32GetLE(p + 8);
  a->uAddr.Socket.u32Unused1 = L_BYTES_u32GetLE(p + 12);
  a->uAddr.Socket.u32Unused2 = L_BYTES_u32GetLE(p + 16);
}

void GMSG_vEncodeHeader(const GMSG_HEADER* h, U8 au8Wire[GMSG_HEADER_BYTES])
{
  L_BYTES_vPut32LE(au8Wire, h->u32MsgSignature);
  L_BYTES_vPut32LE(au8Wire + 4, h->u32MsgId);
  L_BYTES_vPut32LE(au8Wire + 8, h->u32MsgFlags);
  L_BYTES_vPut32LE(au8Wire + 12, h->u32MsgSize);
  s_encodeAddress(&h->SrcAddress, au8Wire + 16);
  s_encodeAddress(&h->DstAddress, au8Wire + 36);
  L_BYTES_vPut64LE(au8Wire + 56, h->u64Token);
  L_BYTES_vPut64LE(au8Wire + 64, h->__u64ReplyToken);
}

void GMSG_vDecodeHeader(const U8 au8Wire[GMSG_HEADER_BYTES], GMSG_HEADER* h)
{
  h->u32MsgSignature = L_BYTES_u32GetLE(au8Wire);
  h->u32MsgId = L_BYTES_u32GetLE(au8Wire + 4);
  h->u32MsgFlags = L_BYTES_u32GetLE(au8Wire + 8);
  h->u32MsgSize = L_BYTES_u32GetLE(au8Wire + 12);
  s_decodeAddress(au8Wire + 16, &h->SrcAddress);
  s_decodeAddress(au8Wire + 36, &h->DstAddress);
  h->u64Token = L_BYTES_u64GetLE(au8Wire + 56);
  h->__u64ReplyToken = L_BYTES_u64GetLE(au8Wire + 64);
}

const char* GMSG_pcClassName(GMSG_ID_TYPE u32MsgId)
{
  const U32 cls = u32MsgId >> 16;
  return cls < SERVICE_CLASS_COUNT ? s_className[cls] : "Unknown";
}

// ---------------------------------------------------------------------------------------------
// Message records

static U8* s_body(const GMSG_INFO* m) { return (U8*)m->pMsgHeader + GMSG_HEADER_BYTES; }

// A header allocation of bytes (header included), never waiting for memory.
static GMSG_HEADER* s_allocateHeader(U32 bytes)
{
  GMSG_HEADER* h = (GMSG_HEADER*)H_MEMORY_pvMallocNoWait(bytes);
  if (h) memset(h, 0, GMSG_HEADER_BYTES);
  return h;
}

// Moves the header into a larger allocation; FALSE (the old one kept) without memory.
static BOOLEAN s_enlarge(GMSG_INFO* m, U32 bytes)
{
  GMSG_HEADER* h = s_allocateHeader(bytes);
  if (!h) return FALSE;
  *h = *m->pMsgHeader;
  H_MEMORY_vFree(m->pMsgHeader);
  m->pMsgHeader = h;
  return TRUE;
}

static void s_freeHeader(GMSG_INFO* m)
{
  H_MEMORY_vFree(m->pMsgHeader);
  m->pMsgHeader = nullptr;
  m->pRawMsg = nullptr;
}

static void s_freeRecord(void** ppv, const G_DATA_TYPE* d)
{
  if (*ppv && d) d->pfDeallocate(*ppv, TRUE, d);
  *ppv = nullptr;
}

BOOLEAN GMSG_bFree(GMSG_INFO* m)
{
  if (m->bReceived) {
    s_freeRecord(&m->pStructMsg, m->pDataType);
    s_freeRecord(&m->pRequestMsg, m->pRequestDataType);
  }
  s_freeHeader(m);
  return TRUE;
}

// A received record: marked received, nothing owned yet.
static void s_startReceived(GMSG_INFO* m)
{
  memset(m, 0, sizeof *m);
  m->bReceived = TRUE;
}

// ---------------------------------------------------------------------------------------------
// Composing

BOOLEAN GMSG_bCreate(GMSG_INFO* m, const GMSG_ADDRESS* pOwnAddress, GMSG_ID_TYPE u32MsgId,
                     const G_DATA_TYPE* pDataType, void* pvPayload, U32 u32Flags)
{
  memset(m, 0, sizeof *m);
  m->pMsgHeader = s_allocateHeader(pDataType ? GMSG_COMPOSE_BYTES : GMSG_HEADER_BYTES);
  if (!m->pMsgHeader) return FALSE;
  m->pDataType = pDataType;
  m->pStructMsg = pvPayload;
  GMSG_HEADER* h = m->pMsgHeader;
  h->u32MsgSignature = GMSG_SIGNATURE;
  h->u32MsgId = u32MsgId;
  h->u32MsgFlags = u32Flags;
  if (pOwnAddress) h->SrcAddress = *pOwnAddress;
  h->u64Token = GMSG_TOKEN_NONE;
  return TRUE;
}

// Serializes behind the header, enlarging the buffer four-fold while it is too small.
BOOLEAN GMSG_bSerialize(GMSG_INFO* m)
{
  const G_DATA_TYPE* d = m->pDataType;
  U32 bytes = GMSG_COMPOSE_BYTES;
  int r = m->pStructMsg ? DATATYPE_ERR_TOO_SMALL : DATATYPE_ERR_FORMAT;
  while (m->pStructMsg) {
    void* out = s_body(m);
    int remaining = (int)(bytes - GMSG_HEADER_BYTES), size = 0;
    r = d->pfSerialize(m->pStructMsg, &out, &remaining, &size, d);
    if (r != DATATYPE_ERR_TOO_SMALL || bytes >= GMSG_MAX_MESSAGE_BYTES) break;
    bytes *= 4;
    if (!s_enlarge(m, bytes)) break;
  }
  if (r < 0) {
    log_me("GMSG_bSerialize: serialization error");
    s_freeHeader(m);
    return FALSE;
  }
  m->pMsgHeader->u32MsgSize = (U32)r;
  return TRUE;
}

BOOLEAN GMSG_bAddress(GMSG_INFO* m, const GMSG_ADDRESS* pDestination, U64 u64Token)
{
  m->pMsgHeader->DstAddress = *pDestination;
  m->pMsgHeader->u64Token = u64Token;
  return TRUE;
}

BOOLEAN GMSG_bCompose(GMSG_INFO* m, const GMSG_ADDRESS* pSource, const GMSG_ADDRESS* pDestination,
                      GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                      U64 u64ReplyToken, U32 u32Flags, BOOLEAN bUdp, U32 u32UdpLength)
{
  if (!GMSG_bCreate(m, pSource, u32MsgId, bUdp ? nullptr : pDataType, pvPayload, u32Flags)) return FALSE;
  if (bUdp) {
    m->u32UdpLength = u32UdpLength;  // the payload bytes go out as they are
    m->bBareUdp = TRUE;
  }
  else if (pDataType && !GMSG_bSerialize(m)) return FALSE;
  GMSG_bAddress(m, pDestination, u64Token);
  m->pMsgHeader->__u64ReplyToken = (u32Flags & GMSG_FLAG_REQUEST) ? ++s_replyToken : u64ReplyToken;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Mailboxes

static BOOLEAN s_interfaceAddress(U32* pu32Address)
{
  return GSOCKET_bGetLocalAddress(pu32Address, "eth0") || GSOCKET_bGetLocalAddress(pu32Address, "eth0:avahi");
}

static BOOLEAN s_openTcp(GMSG_MAILBOX* mb, U16 u16Port, int nBacklog)
{
  U32 address;
  if (!s_interfaceAddress(&address)) {
    log_me("GMSG_bInitSocketMailbox: error getting address");
    return FALSE;
  }
  if (!GSOCKET_bCreate(&mb->MsgObject.Socket, address, u16Port, TRUE, nBacklog, TRUE)) {
    log_me("GMSG_bInitSocketMailbox: failed to create TCP socket");
    return FALSE;
  }
  GMSG_vMakeSocketAddress(&mb->MsgAddress, address, u16Port);
  return TRUE;
}

static BOOLEAN s_openUdp(GMSG_MAILBOX* mb, U16 u16Port, U32 u32Group)
{
  GSOCKET* s = &mb->MsgObject.Socket;
  if (!GSOCKET_bCreateUdp(s, 0, u16Port, TRUE, 0, TRUE)) {
    log_me("GMSG_bInitSocketMailbox: failed to create UDP socket");
    return FALSE;
  }
  if (u32Group == 0 && !GSOCKET_bSetBroadcastOptions(s)) {
    log_me("GMSG_bInitSocketMailbox: fail to set as broadcast");
    GSOCKET_bClose(s);
    return FALSE;
  }
  if (u32Group != 0) GSOCKET_bSetMulticastOptions(s, u32Group, TRUE);
  GMSG_vMakeSocketAddress(&mb->MsgAddress, 0, u16Port);
  return TRUE;
}

BOOLEAN GMSG_bInitSocketMailbox(GMSG_MAILBOX* mb, const GMSG_MAP_INFO* pMap, U16 u16Port, int nBacklog, MBOX Owner,
                                RESOURCE Lock, SEMA Sema, BOOLEAN bUdp, U32 u32MulticastAddress)
{
  memset(mb, 0, sizeof *mb);
  mb->MsgObject.Socket.nSocket = -1;
  if (!(bUdp ? s_openUdp(mb, u16Port, u32MulticastAddress) : s_openTcp(mb, u16Port, nBacklog))) return FALSE;
  mb->RtxcMailbox = Owner;
  mb->RtxcSema = Sema;
  mb->MsgMailboxType = 0;
  mb->pMsgMapInfoArray = pMap;
  mb->MsgRequestInfo.RequestMutex = Lock;
  mb->MsgSocketInfo.SocketInfoMutex = Lock;
  mb->bUdp = bUdp;
  mb->u32MulticastAddress = bUdp ? u32MulticastAddress : 0;
  return TRUE;
}

static void s_dropRequests(GMSG_REQUEST_INFO* ri);

BOOLEAN GMSG_bCloseMailbox(GMSG_MAILBOX* mb)
{
  s_dropRequests(&mb->MsgRequestInfo);
  GSOCKET* s = &mb->MsgObject.Socket;
  if (mb->bUdp && mb->u32MulticastAddress != 0 && s->nSocket >= 0)
    GSOCKET_bSetMulticastOptions(s, mb->u32MulticastAddress, FALSE);
  return s->nSocket < 0 || GSOCKET_bClose(s);
}

// ---------------------------------------------------------------------------------------------
// Connections

static U32 s_waitMsFor(U32 u32TimeoutInMs)
{
  if (u32TimeoutInMs) return u32TimeoutInMs;
  return s_waitMs.load() ? s_waitMs.load() : (U32)GMSG_WAIT_MS;
}

void GMSG_vSetWaitForTest(U32 u32Ms) { s_waitMs = u32Ms; }

BOOLEAN GMSG_bNewSocket(GMSG_SOCKET* pSocket, const GMSG_ADDRESS* pDestination)
{
  pSocket->MsgAddress = *pDestination;
  GSOCKET* s = &pSocket->Socket;
  if (!GSOCKET_bCreate(s, 0, 0, FALSE, 0, TRUE)) {
    log_me("GMSG_bNewSocket: create socket error");
    return FALSE;
  }
  s->Address = pDestination->uAddr.Socket;
  if (pDestination->MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET || !GSOCKET_bConnect(s)) {
    log_me("GMSG_bNewSocket: connect to socket error");
    if (s->nSocket >= 0) GSOCKET_bClose(s);
    return FALSE;
  }
  return TRUE;
}

BOOLEAN GMSG_bAcceptMessage(GMSG_MAILBOX* mb, GMSG_SOCKET* pSocket)
{
  memset(pSocket, 0, sizeof *pSocket);  // the peer's mailbox address is not known yet
  if (!GSOCKET_bAccept(&mb->MsgObject.Socket, &pSocket->Socket, TRUE)) {
    log_me("GMSG_nReceiveSocket: accept error");
    return FALSE;
  }
  return TRUE;
}

// 1 ready, 0 no readiness within the wait, -1 failed wait, -2 an exceptional socket.
static int s_waitReady(GSOCKET* s, short events, U32 ms)
{
  struct pollfd p = {s->nSocket, events, 0};
  const int r = poll(&p, 1, (int)ms);
  if (r < 0) return -1;
  if (r == 0) return 0;
  return (p.revents & events) ? 1 : -2;
}

static BOOLEAN s_sendLoop(GSOCKET* s, const U8* p, U32 total, U32 ms, U32* pSent)
{
  U32 sent = 0;
  while (sent < total) {
    const int ready = s_waitReady(s, POLLOUT, ms);
    if (ready != 1) {
      log_me(ready == 0 ? "GMSG_bSendSocket: select() timeout"
                        : ready == -1 ? "GMSG_bSendSocket: select() error." : "GMSG_bSendSocket: select() error on socket");
      break;
    }
    const U32 chunk = total - sent < GMSG_CHUNK_BYTES ? total - sent : (U32)GMSG_CHUNK_BYTES;
    const int n = GSOCKET_nSend(s, p + sent, (int)chunk);
    if (n < 0) {
      log_me("GMSG_bSendSocket: send() error.");
      break;
    }
    if (n == 0) {
      log_me("GMSG_bSendSocket: sent 0 bytes on write-ready socket");
      break;
    }
    sent += (U32)n;
  }
  *pSent = sent;
  return sent == total;
}

BOOLEAN GMSG_bSendSocket(GMSG_INFO* m, GSOCKET* pSocket, BOOLEAN bFreeMsgInfo)
{
  GMSG_HEADER* h = m->pMsgHeader;
  const U32 total = GMSG_HEADER_BYTES + h->u32MsgSize;
  // The header's byte image takes the header's place for the transfer, so that header and body
  // leave in one stream of chunks.
  const GMSG_HEADER kept = *h;
  GMSG_vEncodeHeader(&kept, (U8*)h);
  U32 sent = 0;
  const BOOLEAN ok = s_sendLoop(pSocket, (const U8*)h, total, s_waitMsFor(m->u32TimeoutInMs), &sent);
  *h = kept;
  if (!ok) {
    log_me("GMSG_bSendSocket: msg send size error");
    log_me("GMSG_bSendSocket: send = %d, msg size = %d", (int)sent, (int)total);
  }
  if (bFreeMsgInfo) {
    GMSG_bFree(m);
    H_MEMORY_vFree(m);
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Sending without waiting on the peer

// A piece of the bytes that the socket has not taken yet, its bytes behind the record; the
// pieces of a message follow one another.
struct GMSG_SEND_BLOCK {
  GMSG_SEND_BLOCK* pNext;
  U32 u32Bytes;        // of the piece
  U32 u32Sent;         // of them taken
  U32 u32TimeoutInMs;  // its message's send wait (0: GMSG_WAIT_MS)
};

enum : U32 {
  SEND_PIECE_BYTES = 4096 - sizeof(GMSG_SEND_BLOCK),  // a piece with its record fills a 4 KB block
  SEND_PIECES = 64,                                   // pieces handed to one send
};

static std::atomic<U32> s_u32SendKeptAll{0};  // bytes waiting on all connections

static U8* s_image(GMSG_SEND_BLOCK* b) { return (U8*)(b + 1); }

// Bytes the socket took now (0 when it has no room), -1 when the connection failed.
static int s_sendPieces(GSOCKET* s, struct iovec* iov, int n)
{
  struct msghdr mh = {};
  mh.msg_iov = iov;
  mh.msg_iovlen = (size_t)n;
  const ssize_t r = sendmsg(s->nSocket, &mh, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (r >= 0) return (int)r;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

static BOOLEAN s_failSend(const char* pcText)
{
  log_me("%s", pcText);
  return FALSE;
}

BOOLEAN GMSG_bFlushSend(GMSG_SOCKET_NODE* sn)
{
  while (sn->pSendHead) {
    struct iovec iov[SEND_PIECES];
    int n = 0;
    U32 offered = 0;
    for (GMSG_SEND_BLOCK* b = sn->pSendHead; b && n < (int)SEND_PIECES; b = b->pNext, ++n) {
      iov[n].iov_base = s_image(b) + b->u32Sent;
      iov[n].iov_len = b->u32Bytes - b->u32Sent;
      offered += b->u32Bytes - b->u32Sent;
    }
    const int r = s_sendPieces(&sn->MsgSocket.Socket, iov, n);
    if (r < 0) return s_failSend("GMSG_bFlushSend: send() error.");
    if (r == 0) return TRUE;
    sn->u32SendQueued -= (U32)r;
    s_u32SendKeptAll -= (U32)r;
    sn->u32SendMs = 0;
    for (U32 left = (U32)r; left > 0;) {
      GMSG_SEND_BLOCK* b = sn->pSendHead;
      const U32 here = b->u32Bytes - b->u32Sent < left ? b->u32Bytes - b->u32Sent : left;
      b->u32Sent += here;
      left -= here;
      if (b->u32Sent < b->u32Bytes) break;
      sn->pSendHead = b->pNext;
      if (!sn->pSendHead) sn->pSendTail = nullptr;
      H_MEMORY_vFree(b);
    }
    if ((U32)r < offered) return TRUE;  // the socket is full
  }
  return TRUE;
}

// Keeps the bytes the socket did not take behind what already waits.
static BOOLEAN s_keep(GMSG_SOCKET_NODE* sn, const U8* p, U32 n, U32 u32TimeoutInMs)
{
  if (sn->u32SendQueued + n > GMSG_SEND_QUEUE_BYTES) {
    log_me("GMSG_bQueueSend: the peer would leave %u bytes untaken, past the most of %u",
           (unsigned)(sn->u32SendQueued + n), (unsigned)GMSG_SEND_QUEUE_BYTES);
    return FALSE;
  }
  if (s_u32SendKeptAll.load() + n > GMSG_SEND_QUEUE_ALL_BYTES) {
    log_me("GMSG_bQueueSend: the peers would leave %u bytes untaken, past the most of %u for all",
           (unsigned)(s_u32SendKeptAll.load() + n), (unsigned)GMSG_SEND_QUEUE_ALL_BYTES);
    return FALSE;
  }
  while (n > 0) {
    const U32 piece = n < SEND_PIECE_BYTES ? n : (U32)SEND_PIECE_BYTES;
    // The peer decides how long these stay: the no-wait allocator, never a wait for memory.
    GMSG_SEND_BLOCK* b = (GMSG_SEND_BLOCK*)H_MEMORY_pvMallocNoWait(sizeof *b + piece);
    if (!b) return s_failSend("GMSG_bQueueSend: out of memory");
    b->pNext = nullptr;
    b->u32Bytes = piece;
    b->u32Sent = 0;
    b->u32TimeoutInMs = u32TimeoutInMs;
    memcpy(s_image(b), p, piece);
    if (sn->pSendTail) {
      sn->pSendTail->pNext = b;
    } else {
      sn->pSendHead = b;
      sn->u32SendMs = 0;
    }
    sn->pSendTail = b;
    sn->u32SendQueued += piece;
    s_u32SendKeptAll += piece;
    p += piece;
    n -= piece;
  }
  return TRUE;
}

BOOLEAN GMSG_bQueueSend(GMSG_SOCKET_NODE* sn, GMSG_INFO* m)
{
  // What waits goes first; the socket may have room for it by now.
  if (sn->pSendHead && !GMSG_bFlushSend(sn)) return FALSE;
  GMSG_HEADER* h = m->pMsgHeader;
  const U32 total = GMSG_HEADER_BYTES + h->u32MsgSize;
  // The header's byte image takes the header's place for the transfer (see GMSG_bSendSocket).
  const GMSG_HEADER kept = *h;
  GMSG_vEncodeHeader(&kept, (U8*)h);
  BOOLEAN ok = TRUE;
  U32 sent = 0;
  if (!sn->pSendHead) {
    struct iovec iov = {h, total};
    const int r = s_sendPieces(&sn->MsgSocket.Socket, &iov, 1);
    if (r < 0) ok = s_failSend("GMSG_bQueueSend: send() error.");
    else sent = (U32)r;
  }
  if (ok && sent < total) ok = s_keep(sn, (const U8*)h + sent, total - sent, m->u32TimeoutInMs);
  *h = kept;
  return ok;
}

BOOLEAN GMSG_bSendTimedOut(GMSG_SOCKET_NODE* sn, U32 u32Ms)
{
  if (!sn->pSendHead) return FALSE;
  sn->u32SendMs += u32Ms;
  const U32 wait = s_waitMsFor(sn->pSendHead->u32TimeoutInMs);
  if (sn->u32SendMs <= wait) return FALSE;
  log_me("GMSG_bQueueSend: the peer took nothing for %u ms, %u bytes wait", (unsigned)sn->u32SendMs,
         (unsigned)sn->u32SendQueued);
  return TRUE;
}

void GMSG_vDropSend(GMSG_SOCKET_NODE* sn)
{
  while (GMSG_SEND_BLOCK* b = sn->pSendHead) {
    sn->pSendHead = b->pNext;
    H_MEMORY_vFree(b);
  }
  sn->pSendTail = nullptr;
  s_u32SendKeptAll -= sn->u32SendQueued;
  sn->u32SendQueued = 0;
  sn->u32SendMs = 0;
}

U32 GMSG_u32SendKept(void) { return s_u32SendKeptAll.load(); }

BOOLEAN GMSG_bSendSocketUDP(GSOCKET* pSocket, const void* pvBuffer, U32 u32Length, const GSOCKET_ADDRESS* pDestination)
{
  return GMSG_bSendSocketUDPEx(pSocket, pvBuffer, u32Length, pDestination, FALSE);
}

BOOLEAN GMSG_bSendSocketUDPEx(GSOCKET* pSocket, const void* pvBuffer, U32 u32Length, const GSOCKET_ADDRESS* pDestination,
                              BOOLEAN bAllowEmpty)
{
  if (u32Length == 0 && !bAllowEmpty) return FALSE;
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons((U16)pDestination->u32Port);
  sa.sin_addr.s_addr = (in_addr_t)pDestination->u32Address;  // octet order is network order
  const BOOLEAN allowed = pDestination->u32Address == HP_UDP_LIMITED_BROADCAST
                              ? HP_UDP_bBroadcastAllowed(pSocket->nSocket)
                              : HP_UDP_bAddressAllowed(pDestination->u32Address);
  const BOOLEAN ok = allowed &&
                     sendto(pSocket->nSocket, pvBuffer, u32Length, MSG_NOSIGNAL, (struct sockaddr*)&sa, sizeof sa) ==
                         (ssize_t)u32Length;
  if (!ok) log_me("GMSG_bSendSocketUDP: send error");
  return ok;
}

BOOLEAN GMSG_bMsgAvailable(GSOCKET* pSocket, GMSG_HEADER* pHeader)
{
  U8 wire[GMSG_HEADER_BYTES];
  if (GSOCKET_nDataAvailable(pSocket, wire, GMSG_HEADER_BYTES) != GMSG_HEADER_BYTES) return FALSE;
  if (pHeader) GMSG_vDecodeHeader(wire, pHeader);
  return TRUE;
}

BOOLEAN GMSG_bMsgAvailableUdp(GSOCKET* pSocket)
{
  U8 byte;
  return GSOCKET_nDataAvailableUdp(pSocket, &byte, 1) >= 1;
}

BOOLEAN GMSG_bMsgAvailableAll(GSOCKET* pSocket, GMSG_HEADER* pHeader, BOOLEAN bUdp)
{
  return bUdp ? GMSG_bMsgAvailableUdp(pSocket) : GMSG_bMsgAvailable(pSocket, pHeader);
}

// ---------------------------------------------------------------------------------------------
// Receiving

static BOOLEAN s_failReceive(GMSG_INFO* m, const char* pcText)
{
  if (pcText) log_me("%s", pcText);
  s_freeHeader(m);
  return FALSE;
}

static BOOLEAN s_receiveHeader(GSOCKET* s, GMSG_INFO* m)
{
  U8 wire[GMSG_HEADER_BYTES];
  const int n = GSOCKET_nReceive(s, wire, GMSG_HEADER_BYTES);
  if (n == -1) return s_failReceive(m, "GMSG_nReceiveSocket: msg header receive error");
  if (n != GMSG_HEADER_BYTES) return s_failReceive(m, "GMSG_nReceiveSocket: msg header size error");
  GMSG_vDecodeHeader(wire, m->pMsgHeader);
  if (m->pMsgHeader->u32MsgSignature != GMSG_SIGNATURE)
    return s_failReceive(m, "GMSG_nReceiveSocket: msg header signature error");
  return TRUE;
}

// The body in chunks: FALSE on a failed receive at once; *pGot tells how much came otherwise.
static BOOLEAN s_receiveBody(GSOCKET* s, U8* body, U32 size, U32* pGot)
{
  U32 got = 0;
  while (got < size) {
    const int ready = s_waitReady(s, POLLIN, s_waitMsFor(0));
    if (ready == 0) {
      log_me("GMSG_nReceiveSocket: select timeout");
      break;
    }
    if (ready < 0) {
      log_me("GMSG_nReceiveSocket: select error.");
      break;
    }
    const U32 chunk = size - got < GMSG_CHUNK_BYTES ? size - got : (U32)GMSG_CHUNK_BYTES;
    const int n = GSOCKET_nReceive(s, body + got, (int)chunk);
    if (n < 0) {
      log_me("GMSG_nReceiveSocket: receive error");
      return FALSE;
    }
    if (n == 0) {
      log_me("GMSG_nReceiveSocket: received 0 bytes on read-ready socket");
      break;
    }
    got += (U32)n;
  }
  *pGot = got;
  return TRUE;
}

BOOLEAN GMSG_bReceiveSocket(GSOCKET* pSocket, GMSG_INFO* m)
{
  s_startReceived(m);
  m->pMsgHeader = s_allocateHeader(GMSG_HEADER_BYTES);
  if (!m->pMsgHeader) return s_failReceive(m, "GMSG_nReceiveSocket: out of memory");
  if (!s_receiveHeader(pSocket, m)) return FALSE;
  const U32 size = m->pMsgHeader->u32MsgSize;
  if (size == 0) return TRUE;
  if (size > GMSG_MAX_BODY_BYTES) return s_failReceive(m, "GMSG_nReceiveSocket: msg body size error");
  // The size is the peer's: the no-wait allocator, never the fatal too-large path.
  if (!s_enlarge(m, GMSG_HEADER_BYTES + size)) return s_failReceive(m, "GMSG_nReceiveSocket: out of memory");
  m->pRawMsg = s_body(m);
  U32 got = 0;
  if (!s_receiveBody(pSocket, s_body(m), size, &got)) return s_failReceive(m, nullptr);
  if (got != size) {
    log_me("GMSG_nReceiveSocket: msg body receive size error");
    log_me("GMSG_nReceiveSocket: receive = %d, msg size = %d", (int)got, (int)size);
    return s_failReceive(m, nullptr);
  }
  return TRUE;
}

// Up to n bytes that have come: their number, 0 when none has yet, -1 when the peer closed or
// the connection failed.
static int s_readSome(GSOCKET* s, U8* p, U32 n)
{
  const ssize_t r = recv(s->nSocket, p, n, MSG_DONTWAIT);
  if (r > 0) return (int)r;
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  return -1;
}

void GMSG_vDropPart(GMSG_SOCKET_NODE* sn)
{
  H_MEMORY_vFree(sn->pPartMsg);
  sn->pPartMsg = nullptr;
  sn->u32PartBytes = 0;
  sn->u32PartRoom = 0;
  sn->u32PartMs = 0;
}

// ---- A peer's connection events, logged within a bound ----
namespace {
struct PeerLog {
  U32 u32Address;
  U64 qwSinceMs;    // the interval's start
  U32 u32Written;   // lines written in it
  U32 u32LeftOut;   // lines left out of it
};
PeerLog s_aPeerLog[GMSG_PEER_LOG_PEERS];
std::mutex s_peerLogLock;
U64 s_monotonicMs(void)
{
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (U64)t.tv_sec * 1000 + (U64)t.tv_nsec / 1000000;
}
U64 (*s_pfPeerLogNowMs)(void) = s_monotonicMs;

void s_writeLeftOut(const PeerLog& p)
{
  if (p.u32LeftOut == 0) return;
  const U8* o = (const U8*)&p.u32Address;
  log_me("GMSG: %u lines about the connections of %u.%u.%u.%u left out of the log", (unsigned)p.u32LeftOut,
         (unsigned)o[0], (unsigned)o[1], (unsigned)o[2], (unsigned)o[3]);
}
}  // namespace

void GMSG_vSetPeerLogClockForTest(U64 (*pfNowMs)(void))
{
  const std::lock_guard<std::mutex> hold(s_peerLogLock);
  s_pfPeerLogNowMs = pfNowMs ? pfNowMs : s_monotonicMs;
  for (PeerLog& p : s_aPeerLog) p = {};
}

void GMSG_vLogPeer(U32 u32Address, const char* pcFormat, ...)
{
  char line[256];
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(line, sizeof line, pcFormat, ap);
  va_end(ap);
  const std::lock_guard<std::mutex> hold(s_peerLogLock);
  const U64 now = s_pfPeerLogNowMs();
  // The peer's record, else the one of the peer heard of longest ago (its count written first).
  PeerLog* p = &s_aPeerLog[0];
  for (PeerLog& q : s_aPeerLog) {
    if (q.u32Address == u32Address && (q.u32Written || q.u32LeftOut)) {
      p = &q;
      break;
    }
    if (q.qwSinceMs < p->qwSinceMs || (!q.u32Written && !q.u32LeftOut)) p = &q;
  }
  if (p->u32Address != u32Address || now - p->qwSinceMs >= GMSG_PEER_LOG_MS) {
    s_writeLeftOut(*p);
    *p = {u32Address, now, 0, 0};
  }
  if (p->u32Written >= GMSG_PEER_LOG_LINES) {
    if (p->u32LeftOut++ == 0) {
      const U8* o = (const U8*)&u32Address;
      log_me("GMSG: more lines about the connections of %u.%u.%u.%u than %d a minute: the rest are counted",
             (unsigned)o[0], (unsigned)o[1], (unsigned)o[2], (unsigned)o[3], (int)GMSG_PEER_LOG_LINES);
    }
    return;
  }
  ++p->u32Written;
  log_me("%s", line);
}

static int s_failPart(GMSG_SOCKET_NODE* sn, const char* pcText)
{
  GMSG_vLogPeer(sn->MsgSocket.Socket.Address.u32Address, "%s", pcText);
  GMSG_vDropPart(sn);
  return GMSG_PART_FAILED;
}

static void s_logShortBody(const GMSG_SOCKET_NODE* sn)
{
  const U32 peer = sn->MsgSocket.Socket.Address.u32Address;
  GMSG_vLogPeer(peer, "GMSG_nReceiveSocket: msg body receive size error");
  GMSG_vLogPeer(peer, "GMSG_nReceiveSocket: receive = %d, msg size = %d", (int)(sn->u32PartBytes - GMSG_HEADER_BYTES),
                (int)sn->pPartMsg->u32MsgSize);
}

int GMSG_nReceivePart(GMSG_SOCKET_NODE* sn, GMSG_INFO* m)
{
  s_startReceived(m);
  GSOCKET* s = &sn->MsgSocket.Socket;
  while (sn->u32PartBytes < GMSG_HEADER_BYTES) {
    const int n = s_readSome(s, sn->au8PartHeader + sn->u32PartBytes, GMSG_HEADER_BYTES - sn->u32PartBytes);
    if (n == 0) return GMSG_PART_MORE;
    if (n < 0) {
      if (sn->u32PartBytes == 0) return GMSG_PART_CLOSED;
      return s_failPart(sn, "GMSG_nReceiveSocket: msg header size error");
    }
    sn->u32PartBytes += (U32)n;
    sn->u32PartMs = 0;
  }
  if (!sn->pPartMsg) {
    GMSG_HEADER h;
    GMSG_vDecodeHeader(sn->au8PartHeader, &h);
    if (h.u32MsgSignature != GMSG_SIGNATURE) return s_failPart(sn, "GMSG_nReceiveSocket: msg header signature error");
    if (h.u32MsgSize > GMSG_MAX_BODY_BYTES) return s_failPart(sn, "GMSG_nReceiveSocket: msg body size error");
    // The size is the peer's: room for what has come only (the no-wait allocator, never the
    // fatal too-large path), so that a peer holds no more memory than it sent.
    const U32 total = GMSG_HEADER_BYTES + h.u32MsgSize;
    sn->u32PartRoom = total < GMSG_COMPOSE_BYTES ? total : (U32)GMSG_COMPOSE_BYTES;
    sn->pPartMsg = s_allocateHeader(sn->u32PartRoom);
    if (!sn->pPartMsg) return s_failPart(sn, "GMSG_nReceiveSocket: out of memory");
    *sn->pPartMsg = h;
  }
  const U32 total = GMSG_HEADER_BYTES + sn->pPartMsg->u32MsgSize;
  while (sn->u32PartBytes < total) {
    if (sn->u32PartBytes == sn->u32PartRoom) {
      const U32 room = total - sn->u32PartRoom < sn->u32PartRoom ? total : 2 * sn->u32PartRoom;
      U8* larger = (U8*)H_MEMORY_pvMallocNoWait(room);
      if (!larger) return s_failPart(sn, "GMSG_nReceiveSocket: out of memory");
      memcpy(larger, sn->pPartMsg, sn->u32PartBytes);
      H_MEMORY_vFree(sn->pPartMsg);
      sn->pPartMsg = (GMSG_HEADER*)larger;
      sn->u32PartRoom = room;
    }
    const U32 left = sn->u32PartRoom - sn->u32PartBytes;
    const int n = s_readSome(s, (U8*)sn->pPartMsg + sn->u32PartBytes, left < GMSG_CHUNK_BYTES ? left : (U32)GMSG_CHUNK_BYTES);
    if (n == 0) return GMSG_PART_MORE;
    if (n < 0) {
      s_logShortBody(sn);
      GMSG_vDropPart(sn);
      return GMSG_PART_FAILED;
    }
    sn->u32PartBytes += (U32)n;
    sn->u32PartMs = 0;
  }
  m->pMsgHeader = sn->pPartMsg;
  m->pRawMsg = m->pMsgHeader->u32MsgSize ? s_body(m) : nullptr;
  sn->pPartMsg = nullptr;  // the record's now
  GMSG_vDropPart(sn);
  return GMSG_PART_WHOLE;
}

BOOLEAN GMSG_bPartTimedOut(GMSG_SOCKET_NODE* sn, U32 u32Ms)
{
  if (sn->u32PartBytes == 0) return FALSE;
  sn->u32PartMs += u32Ms;
  if (sn->u32PartMs <= s_waitMsFor(0)) return FALSE;
  GMSG_vLogPeer(sn->MsgSocket.Socket.Address.u32Address, "GMSG_nReceiveSocket: select timeout");
  if (sn->pPartMsg) s_logShortBody(sn);
  else GMSG_vLogPeer(sn->MsgSocket.Socket.Address.u32Address, "GMSG_nReceiveSocket: msg header size error");
  return TRUE;
}

BOOLEAN GMSG_bReceiveUDPSocket(GSOCKET* pSocket, GMSG_INFO* m)
{
  s_startReceived(m);
  m->pMsgHeader = s_allocateHeader(GMSG_UDP_BUFFER_BYTES);
  if (!m->pMsgHeader) return s_failReceive(m, "GMSG_nReceiveUDPSocket: msg receive error");
  memset(s_body(m), 0, GMSG_UDP_BUFFER_BYTES - GMSG_HEADER_BYTES);
  const int n = GSOCKET_nReceiveFrom(pSocket, s_body(m), GMSG_UDP_MAX_BYTES);
  if (n < 0) return s_failReceive(m, "GMSG_nReceiveUDPSocket: msg receive error");
  if (n == 0) return s_failReceive(m, "GMSG_nReceiveSocket: msg body receive size error");
  m->pMsgHeader->u32MsgId = GMSG_ID_RADAR_RECEIVE_DATA;  // signature left zero: no header came
  m->pMsgHeader->u32MsgSize = (U32)n;
  m->pRawMsg = s_body(m);
  return TRUE;
}

BOOLEAN GMSG_bReceiveSocketAdapter(void* pvBuffer, U32 u32Length, GMSG_INFO* m)
{
  s_startReceived(m);
  m->pMsgHeader = (GMSG_HEADER*)pvBuffer;
  if (!pvBuffer || u32Length < GMSG_HEADER_BYTES)
    return s_failReceive(m, "GMSG_nReceiveSocketAdapter: msg header size error");
  GMSG_HEADER h;
  GMSG_vDecodeHeader((const U8*)pvBuffer, &h);
  if (h.u32MsgSignature != GMSG_SIGNATURE)
    return s_failReceive(m, "GMSG_nReceiveSocketAdapter: msg header signature error");
  if (h.u32MsgSize > GMSG_MAX_BODY_BYTES || u32Length - GMSG_HEADER_BYTES < h.u32MsgSize)
    return s_failReceive(m, "GMSG_nReceiveSocketAdapter: msg body size error");
  *m->pMsgHeader = h;
  m->pRawMsg = h.u32MsgSize ? s_body(m) : nullptr;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Requests

namespace {
// Holds a request list's lock for a scope.
using Locked = MUTEX_LOCKED;
}  // namespace

static GMSG_REQUEST_NODE* s_find(GMSG_REQUEST_INFO* ri, U64 u64ReplyToken)
{
  for (GMSG_REQUEST_NODE* n = ri->pHead; n; n = n->pNext)
    if (n->MsgRequest.__u64ReplyToken == u64ReplyToken) return n;
  return nullptr;
}

BOOLEAN GMSG_bAddRequest(GMSG_REQUEST_INFO* ri, const GMSG_REQUEST* pRequest)
{
  Locked lock(ri->RequestMutex);
  if (s_find(ri, pRequest->__u64ReplyToken)) {
    log_me("GMSG_bAddRequest: token not unique.");
    return FALSE;
  }
  GMSG_REQUEST_NODE* node = (GMSG_REQUEST_NODE*)H_MEMORY_pvMallocNoWait(sizeof(GMSG_REQUEST_NODE));
  if (!node) return FALSE;
  node->MsgRequest = *pRequest;
  node->MsgRequest.s32RequestTimeout = GMSG_REQUEST_TICKS;
  node->pNext = nullptr;
  GMSG_REQUEST_NODE** at = &ri->pHead;
  while (*at) at = &(*at)->pNext;
  *at = node;
  return TRUE;
}

// A copy of the payload rebuilt from the serialized body; FALSE when it cannot be rebuilt.
static BOOLEAN s_rebuild(const GMSG_INFO* m, const G_DATA_TYPE* d, void** ppv)
{
  *ppv = nullptr;
  if (!d) return TRUE;
  int remaining = (int)m->pMsgHeader->u32MsgSize, size = 0;
  const int r = d->pfDeserialize(ppv, s_body(m), &remaining, &size, d);
  if (r >= 0) return TRUE;
  s_freeRecord(ppv, d);
  return FALSE;
}

BOOLEAN GMSG_bHandleRequests(GMSG_REQUEST_INFO* ri, GMSG_INFO* m)
{
  const GMSG_HEADER* h = m->pMsgHeader;
  GMSG_REQUEST r = {h->u32MsgId, GMSG_REQUEST_TICKS, h->u64Token, h->__u64ReplyToken, m->pDataType, nullptr};
  if (s_rebuild(m, m->pDataType, &r.pData) && GMSG_bAddRequest(ri, &r)) return TRUE;
  s_freeRecord(&r.pData, r.pDataType);
  log_me("GMSG_bCommonSend: add request fail");
  return FALSE;
}

static BOOLEAN s_unlink(GMSG_REQUEST_INFO* ri, GMSG_REQUEST_NODE* node)
{
  for (GMSG_REQUEST_NODE** at = &ri->pHead; *at; at = &(*at)->pNext) {
    if (*at != node) continue;
    *at = node->pNext;
    s_freeRecord(&node->MsgRequest.pData, node->MsgRequest.pDataType);
    H_MEMORY_vFree(node);
    return TRUE;
  }
  log_me("GMSG_bDeleteRequest: Node not found.");
  return FALSE;
}

BOOLEAN GMSG_bDeleteRequest(GMSG_REQUEST_INFO* ri, GMSG_REQUEST_NODE* pNode)
{
  Locked lock(ri->RequestMutex);
  return s_unlink(ri, pNode);
}

BOOLEAN GMSG_bDeleteRequestByToken(GMSG_REQUEST_INFO* ri, U64 u64ReplyToken)
{
  Locked lock(ri->RequestMutex);
  GMSG_REQUEST_NODE* node = s_find(ri, u64ReplyToken);
  if (!node) {
    log_me("GMSG_bDeleteRequest: Node not found.");
    return FALSE;
  }
  return s_unlink(ri, node);
}

GMSG_REQUEST_NODE* GMSG_pFindRequest(GMSG_REQUEST_INFO* ri, U64 u64ReplyToken)
{
  Locked lock(ri->RequestMutex);
  return s_find(ri, u64ReplyToken);
}

GMSG_REQUEST_NODE* GMSG_pFindExpiredRequest(GMSG_REQUEST_INFO* ri)
{
  Locked lock(ri->RequestMutex);
  for (GMSG_REQUEST_NODE* n = ri->pHead; n; n = n->pNext) {
    if (n->MsgRequest.s32RequestTimeout != 0) continue;
    n->MsgRequest.s32RequestTimeout = -1;  // reported once
    return n;
  }
  return nullptr;
}

BOOLEAN GMSG_bMessageTimeout(GMSG_REQUEST_INFO* ri)
{
  Locked lock(ri->RequestMutex);
  for (GMSG_REQUEST_NODE* n = ri->pHead; n; n = n->pNext)
    if (n->MsgRequest.s32RequestTimeout > 0) --n->MsgRequest.s32RequestTimeout;
  return TRUE;
}

static void s_dropRequests(GMSG_REQUEST_INFO* ri)
{
  Locked lock(ri->RequestMutex);
  while (ri->pHead) s_unlink(ri, ri->pHead);
}

BOOLEAN GMSG_bHandleReplies(GMSG_MAILBOX* mb, GMSG_INFO* m)
{
  if (!(m->pMsgHeader->u32MsgFlags & GMSG_FLAG_REPLY)) return TRUE;
  Locked lock(mb->MsgRequestInfo.RequestMutex);
  GMSG_REQUEST_NODE* node = s_find(&mb->MsgRequestInfo, m->pMsgHeader->__u64ReplyToken);
  if (!node) {
    log_me("GMSG_bHandleReplies: unable to find request");
    log_me("GMSG_bHandleSynchronously: Got unmatched reply.");
    return TRUE;  // still delivered, as a plain message
  }
  m->bReply = TRUE;
  m->pRequestDataType = node->MsgRequest.pDataType;
  m->pRequestMsg = node->MsgRequest.pData;  // taken over by the reply
  node->MsgRequest.pData = nullptr;
  s_unlink(&mb->MsgRequestInfo, node);
  return TRUE;
}

BOOLEAN GMSG_bReceiveMessage(GMSG_MAILBOX* mb, GSOCKET* pSocket, GMSG_INFO* m)
{
  return GMSG_bReceiveSocket(pSocket, m) && GMSG_bHandleReplies(mb, m);
}

// ---------------------------------------------------------------------------------------------
// Dispatching

BOOLEAN GMSG_bDefaultMsgHandler(MBOX, GMSG_INFO*, void*, void*) { return FALSE; }

static const GMSG_MAP_INFO s_defaultEntry = {0, GMSG_bDefaultMsgHandler, nullptr, nullptr, nullptr};

BOOLEAN GMSG_bParse(GMSG_INFO* m, const G_DATA_TYPE* pDataType)
{
  m->pDataType = pDataType;
  if (!s_rebuild(m, pDataType, &m->pStructMsg)) return FALSE;
  return TRUE;
}

static const GMSG_MAP_INFO* s_entry(const GMSG_MAP_INFO* map, GMSG_ID_TYPE id)
{
  for (const GMSG_MAP_INFO* e = map; e && e->MsgIdType != 0; ++e)
    if (e->MsgIdType == id) return e;
  return &s_defaultEntry;
}

static void s_unhandled(GMSG_MAILBOX* mb, GMSG_INFO* m)
{
  const GMSG_ID_TYPE id = m->pMsgHeader->u32MsgId;
  log_me("Unhandled Message - Class: %s, Offset: %d", GMSG_pcClassName(id), (int)(id & 0xFFFF));
  if (m->pMsgHeader->u32MsgFlags & GMSG_FLAG_REQUEST) U_GMSG_bReplyWithStatus(mb->RtxcMailbox, m, GMSG_STATUS_UNHANDLED);
}

BOOLEAN GMSG_bHandleMsg(GMSG_MAILBOX* mb, GMSG_INFO* m)
{
  const GMSG_MAP_INFO* e = s_entry(mb->pMsgMapInfoArray, m->pMsgHeader->u32MsgId);
  BOOLEAN handled = FALSE;
  if (e->pDataType && !GMSG_bParse(m, e->pDataType)) {
    log_me("GMSG_bHandleMsg: payload of 0x%x cannot be rebuilt", (unsigned)m->pMsgHeader->u32MsgId);
  } else {
    handled = e->pfHandler(mb->RtxcMailbox, m, e->pvParam1, e->pvParam2);
  }
  if (!handled) s_unhandled(mb, m);
  return handled;
}
