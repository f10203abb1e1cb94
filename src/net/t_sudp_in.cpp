// The UDP receive task (50). It is the only user of its slots and their sockets.
#include "t_sudp_in.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_memory.h"
#include "hp_udp.h"
#include "l_timer.h"
#include "l_utils.h"
#include "l_bytes.h"
#include "t_ethernet.h"
#include "u_gmsg.h"

// A negative readSocket marks a free slot. Static zeroes would look like open slots on descriptor
// 0, so T_SUDP_IN_vInit has to run before anything else uses the table.
static sudpReceiverContextType s_aContextArray[SUDP_RECEIVE_SLOTS];
// The parts of each slot's message taken so far: a repeated segment is not counted twice, so a
// message with a part missing is never handed on.
static U8 s_aau8Taken[SUDP_RECEIVE_SLOTS][SUDP_MAX_PARTS / 8];
static U32 s_u32LocalAddress;

// Begins with '0', so a freed slot counts as plain UDP in s_plainUdp.
static const char kFreeGroup[] = "0.0.0.0";

// Returns a slot to the free state. The buffer is released before the memset wipes its pointer,
// and readSocket is set to -1 afterwards because 0 is a valid descriptor. The socket itself is not
// closed here; s_close does that first.
static void s_free(sudpReceiverContextType* c)
{
  H_MEMORY_vFree(c->messageBuffer);
  memset(c, 0, sizeof *c);
  c->readSocket = -1;
  snprintf(c->mcastAddress, sizeof c->mcastAddress, "%s", kFreeGroup);
  c->s32Registered = -1;
}

// Does not close sockets, so it belongs at the start, before any slot is open.
void T_SUDP_IN_vInit(void)
{
  for (sudpReceiverContextType& c : s_aContextArray) {
    c.messageBuffer = nullptr;
    s_free(&c);
  }
}

const sudpReceiverContextType* T_SUDP_IN_pSlot(U32 n) { return n < SUDP_RECEIVE_SLOTS ? &s_aContextArray[n] : nullptr; }

// ---- groups ----

static bool s_plainUdp(const char* pcGroup) { return pcGroup[0] == '0'; }

// The group of the slot, first octet in the top byte; 0 for text that is not an address.
static U32 s_group(const sudpReceiverContextType* c)
{
  struct in_addr a;
  return inet_pton(AF_INET, c->mcastAddress, &a) == 1 ? ntohl(a.s_addr) : 0;
}

// A temporary view of the slot's descriptor for the GSOCKET calls; the slot remains the owner of
// the socket.
static GSOCKET s_socket(const sudpReceiverContextType* c)
{
  GSOCKET s = {c->readSocket, {0, (U32)c->port, 0, 0}, 0, FALSE, TRUE};
  return s;
}

static void s_leave(sudpReceiverContextType* c)
{
  if (s_plainUdp(c->mcastAddress)) return;
  GSOCKET s = s_socket(c);
  GSOCKET_bSetMulticastOptions(&s, s_group(c), FALSE);
}

// Leaves the group as often as the kernel lets it (a stale membership would refuse the join).
static void s_join(sudpReceiverContextType* c)
{
  log_me("T_SUDP_IN_s32AddMulticastMembership %s", c->mcastAddress);
  GSOCKET s = s_socket(c);
  // Stops at the first refusal, which means no membership is left, and after eight tries at the
  // latest so that it cannot loop for ever.
  for (int i = 0; i < 8 && GSOCKET_bSetMulticastOptions(&s, s_group(c), FALSE); ++i) {
  }
  log_me("T_SUDP_IN_s32AddMulticastMembership adding ...");
  // 0 means joined. With -1 T_SUDP_IN_vRound tries again each round, so a failed join needs no
  // further request.
  c->s32Registered = s_group(c) != 0 && GSOCKET_bSetMulticastOptions(&s, s_group(c), TRUE) ? 0 : -1;
}

static void s_close(sudpReceiverContextType* c)
{
  log_me("T_SUDP_IN: closing group %s, port %d, mailbox %u", c->mcastAddress, c->port, (unsigned)c->mailBox);
  // The order matters: leaving needs the open socket and the group text, and s_free wipes both.
  s_leave(c);
  HP_UDP_vClose(c->readSocket);
  s_free(c);
}

// ---- registration ----

// The slot of a group; plain UDP slots all share the text "0...", so they are told by port.
static sudpReceiverContextType* s_findGroup(const char* pcGroup, U32 u32Port)
{
  for (sudpReceiverContextType& c : s_aContextArray) {
    if (c.readSocket < 0 || strncmp(c.mcastAddress, pcGroup, SUDP_GROUP_TEXT_BYTES) != 0) continue;
    // A multicast group is matched by its text alone, so a request for the same group on another
    // port finds the existing slot.
    if (!s_plainUdp(pcGroup) || (U32)c.port == u32Port) return &c;
  }
  return nullptr;
}

static sudpReceiverContextType* s_findSource(U32 u32Source)
{
  for (sudpReceiverContextType& c : s_aContextArray)
    if (c.readSocket >= 0 && c.uiSourceType == u32Source) return &c;
  return nullptr;
}

static sudpReceiverContextType* s_freeSlot(void)
{
  for (sudpReceiverContextType& c : s_aContextArray)
    if (c.readSocket < 0) return &c;
  return nullptr;
}

static void s_open(const MSG_SUDP_IN_REGISTER* m, const char* pcGroup)
{
  sudpReceiverContextType* c = s_freeSlot();
  // With every slot taken the request is dropped.
  if (!c) return;
  // The socket is opened before the slot is touched, so a failure leaves the slot free.
  const int fd = HP_UDP_s32Open(0, (U16)m->port);
  if (fd < 0) {
    log_me("[%d] %s ERROR port=%d socket=%d ret=%d error=%s\n", __LINE__, "T_SUDP_IN_s32CreateUDPReceiveSocket",
           (int)m->port, fd, -1, "bind");
    return;
  }
  log_me("[%d]%s: port %d, socket %d", __LINE__, "T_SUDP_IN_vHandleRegister", (int)m->port, fd);
  GSOCKET s = {fd, {0, m->port, 0, 0}, 0, FALSE, FALSE};
  // s_read receives until nothing is left; on a blocking socket that last receive would stop the
  // whole task.
  GSOCKET_bSetNonBlocking(&s, TRUE);
  c->readSocket = fd;
  c->port = (int)m->port;
  c->mailBox = m->mailBox;
  c->isRaw = m->isRaw;
  c->isMultiPacket = m->isMultiPacket;
  snprintf(c->mcastAddress, sizeof c->mcastAddress, "%s", pcGroup);
  c->state = SUDP_RECEIVE_WAIT_START;
  // Plain UDP has no group to join, and its uiSourceType stays 0.
  if (s_plainUdp(pcGroup)) return;
  s_join(c);
  c->uiSourceType = m->uiSourceType;
}

static void s_register(const MSG_SUDP_IN_REGISTER* m)
{
  char group[SUDP_GROUP_TEXT_BYTES];
  // The precision limits the read as well as the write, so a group field without a terminator is
  // not read past its end.
  snprintf(group, sizeof group, "%.*s", SUDP_GROUP_TEXT_BYTES - 1, m->mcastAddress);
  if (!m->doRegister) {
    // The group is tried first; if no slot has it, the slot of the same source is closed instead.
    sudpReceiverContextType* c = s_findGroup(group, m->port);
    if (!c) c = s_findSource(m->uiSourceType);
    if (c) s_close(c);
    return;
  }
  if (sudpReceiverContextType* c = s_findGroup(group, m->port)) {
    // A repeated request for a joined group changes nothing: the slot keeps its first mailbox and
    // flags. For a group not joined it only tries the join again.
    if (c->s32Registered == 0 || s_plainUdp(group)) return;
    log_me("T_SUDP_IN: joining group %s again, port %d, mailbox %u", group, c->port, (unsigned)c->mailBox);
    s_join(c);
    return;
  }
  // A source has one stream at a time. The old one is closed first, which also frees a slot for
  // the new one.
  if (sudpReceiverContextType* old = s_findSource(m->uiSourceType)) s_close(old);
  s_open(m, group);
}

// Only posts a message, so other tasks can ask for a stream without touching the slots. Both flags
// are set: segments are put together, and the whole message goes straight to the given mailbox.
void T_SUDP_IN_vRequestStream(BOOLEAN bJoin, const char* pcGroup, U32 u32Port, U32 u32MailBox, U32 u32SourceType)
{
  auto* m = (MSG_SUDP_IN_REGISTER*)H_MEMORY_pvMallocNoWait(sizeof(MSG_SUDP_IN_REGISTER));
  if (!m) return;
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
  m->doRegister = bJoin ? 1 : 0;
  m->port = u32Port;
  m->mailBox = u32MailBox;
  m->isRaw = 1;
  m->isMultiPacket = 1;
  m->uiSourceType = u32SourceType;
  snprintf(m->mcastAddress, sizeof m->mcastAddress, "%s", pcGroup);
  if (L_MBOX_Send(M_SUDPIN, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void T_SUDP_IN_vRequestStreamAt(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32MailBox, U32 u32SourceType)
{
  char group[SUDP_GROUP_TEXT_BYTES];
  snprintf(group, sizeof group, "%u.%u.%u.%u", (unsigned)(u32Group & 0xFF), (unsigned)(u32Group >> 8 & 0xFF),
           (unsigned)(u32Group >> 16 & 0xFF), (unsigned)(u32Group >> 24));
  T_SUDP_IN_vRequestStream(bJoin, group, u32Port, u32MailBox, u32SourceType);
}

void T_SUDP_IN_vHandleMail(GENERIC_MESSAGE* pMail)
{
  // The mail is not freed here; the caller disposes of it afterwards.
  switch (pMail->Cmd) {
    case CMD_ID_SUDP_IN_REGISTER: s_register((const MSG_SUDP_IN_REGISTER*)pMail); break;
    case CMD_ID_SUDP_IN_MULTICAST_RESET:
      for (sudpReceiverContextType& c : s_aContextArray) {
        // The sockets stay open; the next round sees -1 and joins each multicast group again. With
        // the source cleared, a later request for that source no longer finds this slot by it.
        c.s32Registered = -1;
        c.uiSourceType = 0;
      }
      break;
    default: break;
  }
}

// ---- datagrams ----

// Hands a whole message on; the bytes then belong to the receiver.
static void s_deliver(const sudpReceiverContextType* c, U8* pu8, U32 u32Length)
{
  // Raw messages go directly to the slot's mailbox; others go to M_GMSG with that mailbox named
  // inside. Every failure path frees pu8, so the caller must not use it after the call, whatever
  // happened.
  if (c->isRaw) {
    auto* m = (MSG_SUDP_IN_RECEIVE*)H_MEMORY_pvMallocNoWait(sizeof(MSG_SUDP_IN_RECEIVE));
    if (!m) {
      log_me("T_SUDP_IN_vSendRaw no memory!!");
      H_MEMORY_vFree(pu8);
      return;
    }
    memset(m, 0, sizeof *m);
    m->GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    m->cpMessageBody = pu8;
    m->u32MessageLength = u32Length;
    m->u32Port = (U32)c->port;
    memcpy(m->mcastAddress, c->mcastAddress, sizeof m->mcastAddress);
    if (L_MBOX_Send((MBOX)c->mailBox, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) {
      H_MEMORY_vFree(pu8);
      H_MEMORY_vFree(m);
    }
    return;
  }
  auto* m = (MSG_GMSG_NEW_MESSAGE_EXT*)H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_NEW_MESSAGE_EXT));
  if (!m) {
    H_MEMORY_vFree(pu8);
    return;
  }
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_GMSG_NEW_MESSAGE_EXT;
  m->Mailbox = (MBOX)c->mailBox;
  m->cpMessageBody = pu8;
  m->u32MessageLength = u32Length;
  m->bIsRaw = (BOOLEAN)c->isRaw;
  if (L_MBOX_Send(M_GMSG, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pu8);
    H_MEMORY_vFree(m);
  }
}

static U8* s_copy(const U8* pu8, U32 u32Length)
{
  U8* p = (U8*)H_MEMORY_pvMallocNoWait(u32Length ? u32Length : 1);
  if (p && u32Length) memcpy(p, pu8, u32Length);
  return p;
}

// Part 0 of a message: a buffer of part count x 1,024 zeroed bytes with the first payload. A
// part count of 0 or above the largest, or a length the parts cannot hold, starts nothing.
static void s_start(sudpReceiverContextType* c, const U8* pu8Payload, const char* pcFailure)
{
  // Set before the checks, so each early return leaves the slot waiting for a new part 0.
  c->state = SUDP_RECEIVE_WAIT_START;
  const U32 parts = c->messageTotalPartsCount;
  // The part count is limited first, which keeps the product from overflowing. Three parts hold
  // 3,072 bytes: a length of 3,000 passes, 3,073 is refused.
  if (parts == 0 || parts > SUDP_MAX_PARTS || c->messageTotalSize > parts * SUDP_SEGMENT_PAYLOAD_BYTES) {
    log_me("sudpReceive: bad message of %u parts, %u bytes\n", (unsigned)parts, (unsigned)c->messageTotalSize);
    return;
  }
  c->messageBuffer = (U8*)H_MEMORY_pvMallocNoWait((size_t)parts * SUDP_SEGMENT_PAYLOAD_BYTES);
  if (!c->messageBuffer) {
    log_me("%s", pcFailure);
    return;
  }
  memset(c->messageBuffer, 0, (size_t)parts * SUDP_SEGMENT_PAYLOAD_BYTES);
  memcpy(c->messageBuffer, pu8Payload, SUDP_SEGMENT_PAYLOAD_BYTES);
  c->state = SUDP_RECEIVE_READ_MESSAGE;
  c->currentMessageSequenceNumber = c->thisMessageSequenceNumber;
  c->packetCount = 1;
  // One bit per part, in the row of this slot: part 10 is bit 2 of byte 1. Old bits must be
  // cleared, or parts of the new message would pass for repeats.
  U8* taken = s_aau8Taken[c - s_aContextArray];
  memset(taken, 0, sizeof s_aau8Taken[0]);
  taken[0] = 1;
}

static void s_drop(sudpReceiverContextType* c)
{
  H_MEMORY_vFree(c->messageBuffer);
  c->messageBuffer = nullptr;
  c->state = SUDP_RECEIVE_WAIT_START;
}

static void s_segment(sudpReceiverContextType* c, const U8* pu8, U32 u32Length)
{
  // Every segment has the full size, including the last of a message. The fixed-size payload
  // copies rely on this test.
  if (u32Length != SUDP_SEGMENT_BYTES) {
    log_me("sudpReceive: got wrong sized packet. n = %d\n", (int)u32Length);
    return;
  }
  const U8* payload = pu8 + SUDP_SEGMENT_HEADER_BYTES;
  // The header is four little-endian words: message sequence, part number, part count and total
  // length.
  c->thisMessageSequenceNumber = L_BYTES_u32GetLE(pu8);
  const U32 part = L_BYTES_u32GetLE(pu8 + 4);
  if (c->state != SUDP_RECEIVE_READ_MESSAGE) {
    // A message can begin only with part 0; later parts that arrive before it are ignored.
    if (part != 0) return;
    c->messagePartSequenceNumber = 0;
    c->messageTotalPartsCount = L_BYTES_u32GetLE(pu8 + 8);
    c->messageTotalSize = L_BYTES_u32GetLE(pu8 + 12);
    s_start(c, payload, "sudpReceive: malloc failed!\n");
  } else if (c->thisMessageSequenceNumber != c->currentMessageSequenceNumber) {
    log_me("sudpReceive: sequence mismatch!!\n");
    s_drop(c);
    // The unfinished message is given up. If this segment is itself a part 0, it starts the next
    // message at once and is not lost.
    if (part != 0) return;
    c->messagePartSequenceNumber = 0;
    c->messageTotalPartsCount = L_BYTES_u32GetLE(pu8 + 8);
    c->messageTotalSize = L_BYTES_u32GetLE(pu8 + 12);
    s_start(c, payload, "sudpReceive: re-malloc failed!\n");
  } else {
    // The part count and length of the message's part 0 hold; a later segment cannot change them.
    if (part >= c->messageTotalPartsCount) {
      // Such a part would be copied beyond the end of the buffer, so the whole message is
      // abandoned.
      log_me("sudpReceive: messagePartSequenceNumber >= messageTotalPartsCount!\n");
      s_drop(c);
      return;
    }
    c->messagePartSequenceNumber = part;
    memcpy(c->messageBuffer + (size_t)part * SUDP_SEGMENT_PAYLOAD_BYTES, payload, SUDP_SEGMENT_PAYLOAD_BYTES);
    U8* taken = &s_aau8Taken[c - s_aContextArray][part / 8];
    // A repeated part is copied again but not counted. The bit must be tested before it is set
    // below.
    if (!(*taken & (1u << (part % 8)))) c->packetCount++;
    *taken |= (U8)(1u << (part % 8));
  }
  // Also reached right after s_start, so a one-part message is delivered by its first segment.
  if (c->state == SUDP_RECEIVE_READ_MESSAGE && c->packetCount >= c->messageTotalPartsCount) {
    U8* whole = c->messageBuffer;
    // The slot lets go of the buffer before handing it on; otherwise a later s_drop or s_free
    // would release memory the receiver owns.
    c->messageBuffer = nullptr;
    c->state = SUDP_RECEIVE_WAIT_START;
    s_deliver(c, whole, c->messageTotalSize);
  }
}

void T_SUDP_IN_vProcessDatagram(U32 n, const U8* pu8Datagram, U32 u32Length)
{
  if (n >= SUDP_RECEIVE_SLOTS || s_aContextArray[n].readSocket < 0) return;
  sudpReceiverContextType* c = &s_aContextArray[n];
  if (c->isMultiPacket) {
    s_segment(c, pu8Datagram, u32Length);
    return;
  }
  if (u32Length == 0) return;  // an empty datagram carries nothing to deliver
  // A copy is needed because the read buffer is reused for the next datagram, while the receiver
  // keeps the bytes.
  if (U8* p = s_copy(pu8Datagram, u32Length)) s_deliver(c, p, u32Length);
}

// ---- the task ----

static void s_read(U32 n)
{
  U8* buffer = (U8*)H_MEMORY_pvMallocNoWait(SUDP_RECEIVE_BUFFER_BYTES);
  if (!buffer) {
    log_me("ngd T_SUDP_IN_vDoReceive no mem\r\n");
    return;
  }
  GSOCKET s = s_socket(&s_aContextArray[n]);
  // Up to the whole buffer, more than a segment: an over-long datagram is seen as such.
  while (s_aContextArray[n].readSocket >= 0) {
    const int got = GSOCKET_nReceiveFrom(&s, buffer, SUDP_RECEIVE_BUFFER_BYTES);
    // Ends on an empty queue, an error or an empty datagram; whatever is still queued makes select
    // report the socket again in the next round.
    if (got <= 0) break;
    T_SUDP_IN_vProcessDatagram(n, buffer, (U32)got);
  }
  H_MEMORY_vFree(buffer);
}

void T_SUDP_IN_vRound(U32 u32WaitMs)
{
  fd_set set;
  FD_ZERO(&set);
  int highest = -1;
  for (sudpReceiverContextType& c : s_aContextArray) {
    if (c.readSocket < 0) continue;
    // Retries joins that failed or were undone by a multicast reset.
    if (c.s32Registered == -1 && !s_plainUdp(c.mcastAddress)) s_join(&c);
    FD_SET(c.readSocket, &set);
    if (c.readSocket > highest) highest = c.readSocket;
  }
  if (highest < 0) {
    // Without sockets there is nothing to select on; sleeping keeps the task from spinning while
    // it waits for a registration.
    L_CLOCK_Sleep(u32WaitMs);
  } else {
    // 1,500 ms becomes 1 s and 500,000 µs.
    struct timeval wait = {(time_t)(u32WaitMs / 1000), (suseconds_t)(u32WaitMs % 1000 * 1000)};
    if (select(highest + 1, &set, nullptr, nullptr, &wait) > 0)
      for (U32 n = 0; n < SUDP_RECEIVE_SLOTS; ++n)
        if (s_aContextArray[n].readSocket >= 0 && FD_ISSET(s_aContextArray[n].readSocket, &set)) s_read(n);
  }
  // One mail per round, after the datagrams, so slots are not opened or closed by a request while
  // they are being read.
  if (RTXCMSG* mail = L_MBOX_Receive(M_SUDPIN)) {
    T_SUDP_IN_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void T_SUDP_IN_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_SUDP_IN_vMain", (long)syscall(SYS_gettid));
  while (!T_ETHERNET_bIsAddressReady()) L_CLOCK_Sleep(100);
  T_SUDP_IN_vInit();
  if (!GSOCKET_bGetLocalAddress(&s_u32LocalAddress, "eth0") &&
      !GSOCKET_bGetLocalAddress(&s_u32LocalAddress, "eth0:avahi"))
    log_me("Can't get local address!!!!\n");
  for (;;) {
    // While the address is away no socket is read, but mail is still taken, one item per 100 ms,
    // so requests made in that time are carried out.
    if (!T_ETHERNET_bIsAddressReady()) {
      L_CLOCK_Sleep(100);
      if (RTXCMSG* mail = L_MBOX_Receive(M_SUDPIN)) {
        T_SUDP_IN_vHandleMail((GENERIC_MESSAGE*)mail);
        H_MEMORY_vDumpMail(mail);
      }
      continue;
    }
    T_SUDP_IN_vRound(100);
  }
}
