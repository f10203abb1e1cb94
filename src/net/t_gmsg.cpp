// The message task (46) and the socket task (47). The message task owns the registry, carries
// out registrations, transmits what senders composed, reads what arrives and ages the pending
// requests; the socket task waits on every watched descriptor and tells the message task which
// one has data, or room for the bytes that wait to go out on it.
#include "t_gmsg.h"

#include <sys/select.h>

#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "u_gmsg.h"
#include "u_shutdown.h"

enum { TIMER_MS = 250, SELECT_WAIT_US = 7500 };

static std::atomic<bool> s_bShutdown{false};
static TIMER_INFO* s_pTimer = nullptr;

// ---------------------------------------------------------------------------------------------
// Received messages

// Hands one received message to the owner, with a reading hold on the mailbox for it. An accepted
// connection takes the address its first message claims only when it comes from there: a host
// that writes another unit's address into its header does not become that unit's connection, so
// it takes none of the other's replies and its close ends no link of the other's.
static void s_deliver(GMSG_REG_MAILBOX_NODE* n, GMSG_SOCKET_NODE* sn, GMSG_INFO* pInfo)
{
  GMSG_MAILBOX* mb = &n->Mailbox;
  pInfo->u32PeerAddress = sn ? sn->MsgSocket.Socket.Address.u32Address : 0;
  if (sn && !sn->bAddressSet && U_GMSG_pKnownSender(pInfo)) U_GMSG_bUpdateSocketNodeAddress(mb, sn, &pInfo->pMsgHeader->SrcAddress);
  MSG_GMSG_RECEIVE* m = (MSG_GMSG_RECEIVE*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) {
    GMSG_bFree(pInfo);
    return;
  }
  m->GenericMessage.Cmd = CMD_ID_GMSG_RECEIVE;
  m->Mailbox = mb->RtxcMailbox;
  m->MsgInfo = *pInfo;
  U_GMSG_bAcquireMailboxNode(n, TRUE);
  if (L_MBOX_Send(mb->RtxcMailbox, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) {
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    GMSG_bFree(&m->MsgInfo);
    H_MEMORY_vFree(m);
  }
}

// The socket task's holds are released in every case: the connection's (found even when it
// was marked for deletion meanwhile, so that the deletion completes) and the mailbox's.
// A mailbox unregistered meanwhile reads nothing more.
static void s_readUdp(GMSG_REG_MAILBOX_NODE* n, int nSocket)
{
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = U_GMSG_pFindReadingSocketNode(mb, nSocket);
  GMSG_INFO info;
  // An empty datagram or a pending error is dropped; the mailbox's socket stays open.
  if (!mb->bMarkForDelete && GMSG_bMsgAvailableUdp(&mb->MsgObject.Socket) &&
      GMSG_bReceiveUDPSocket(&mb->MsgObject.Socket, &info))
    s_deliver(n, nullptr, &info);
  if (sn) U_GMSG_bReleaseSocketNode(mb, sn, TRUE);
}

static void s_readTcp(GMSG_REG_MAILBOX_NODE* n, int nSocket)
{
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = U_GMSG_pFindReadingSocketNode(mb, nSocket);
  if (!sn) {
    log_me("T_GMSG_vHandleNewMessage: Socket Node not found");
    return;
  }
  // Only what has come is read: a peer that stops within a message holds nobody up, its
  // connection goes when no byte of it has come for the receive wait (U_GMSG_vOnTimer).
  for (int i = 0; i < GMSG_READS_PER_NOTICE && !mb->bMarkForDelete; ++i) {
    GMSG_INFO info;
    const int r = GMSG_nReceivePart(sn, &info);
    if (r == GMSG_PART_MORE) break;
    if (r != GMSG_PART_WHOLE) {
      GMSG_bFree(&info);
      if (r == GMSG_PART_FAILED)
        GMSG_vLogPeer(sn->MsgSocket.Socket.Address.u32Address, "T_GMSG_vHandleNewMessage: Receive Message Failure");
      U_GMSG_bDeleteSocketNode(mb, sn);
      break;
    }
    U_GMSG_vTouchSocketNode(sn);
    GMSG_bHandleReplies(mb, &info);
    s_deliver(n, sn, &info);
  }
  U_GMSG_bReleaseSocketNode(mb, sn, TRUE);
}

static void s_handleNewMessage(const MSG_GMSG_NEW_MESSAGE* m)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pFindReadingMailboxNode(m->Mailbox, m->nSocket);
  if (!n) {
    log_me("T_GMSG_vHandleNewMessage: Mailbox Node not found");
    return;
  }
  if (n->Mailbox.bUdp) s_readUdp(n, m->nSocket);
  else s_readTcp(n, m->nSocket);
  U_GMSG_bReleaseMailboxNode(n, TRUE);
  U_GMSG_bSignal(n);
}

static void s_handleNewMessageExt(MSG_GMSG_NEW_MESSAGE_EXT* m)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pFindMailboxNodeById(m->Mailbox);
  if (!n) {
    log_me("T_GMSG_vHandleNewMessage: Socket Node not found");
    H_MEMORY_vFree(m->cpMessageBody);
    return;
  }
  GMSG_INFO info;
  if (GMSG_bReceiveSocketAdapter(m->cpMessageBody, m->u32MessageLength, &info)) s_deliver(n, nullptr, &info);
  m->cpMessageBody = nullptr;  // taken over (freed on failure)
  U_GMSG_bReleaseMailboxNode(n, TRUE);
  U_GMSG_bSignal(n);
}

// ---------------------------------------------------------------------------------------------
// Transmitting

static BOOLEAN s_sendTcp(GMSG_MAILBOX* mb, GMSG_INFO* pInfo)
{
  const GMSG_ADDRESS* to = &pInfo->pMsgHeader->DstAddress;
  GMSG_SOCKET_NODE* sn = U_GMSG_pAcquireSocketNodeByAddress(mb, to);
  GMSG_SOCKET s;
  if (!sn && GMSG_bNewSocket(&s, to)) {
    sn = U_GMSG_pAddNewSocketNode(mb, &s);
    if (sn) U_GMSG_pAcquireSocketNodeByFd(mb, s.Socket.nSocket, FALSE);
    else GSOCKET_bClose(&s.Socket);
  }
  if (!sn) {
    log_me("T_GMSG_vHandleSendMessage: Socket Node not found");
    return FALSE;
  }
  BOOLEAN ok = TRUE;
  if ((pInfo->pMsgHeader->u32MsgFlags & GMSG_FLAG_REQUEST) && !GMSG_bHandleRequests(&mb->MsgRequestInfo, pInfo)) {
    log_me("T_GMSG_vHandleSendMessage: Handle Request Failure");
    ok = FALSE;
  } else if (!GMSG_bQueueSend(sn, pInfo)) {
    // Failed, or the peer leaves too much untaken: a stalled reader holds nobody up.
    log_me("T_GMSG_vHandleSendMessage: Send Failure");
    ok = FALSE;
  } else {
    U_GMSG_vTouchSocketNode(sn);
  }
  if (!ok) U_GMSG_bDeleteSocketNode(mb, sn);
  else U_GMSG_vWatchSend(mb, sn, FALSE);
  U_GMSG_bReleaseSocketNode(mb, sn, FALSE);
  return ok;
}

// The socket task saw room on a connection whose bytes wait: what fits is written.
static void s_handleSendRoom(const MSG_GMSG_SEND_ROOM* m)
{
  GMSG_REG_MAILBOX_NODE* n = m->pNode;
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = m->pSocketNode;
  if (!sn->bMarkForDelete && !GMSG_bFlushSend(sn)) {
    log_me("T_GMSG_vHandleSendMessage: Send Failure");
    U_GMSG_bDeleteSocketNode(mb, sn);
  }
  U_GMSG_vWatchSend(mb, sn, TRUE);
  U_GMSG_bReleaseSocketNode(mb, sn, FALSE);
  U_GMSG_bReleaseMailboxNode(n, FALSE);
}

static BOOLEAN s_transmit(MSG_GMSG_SEND* m)
{
  if (!T_ETHERNET_bIsAddressReady()) return FALSE;  // no address: fails at once, without log
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeById(m->Mailbox, FALSE);
  if (!n) {
    log_me("T_GMSG_vHandleNewMessage: Mailbox Node not found");
    return FALSE;
  }
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_INFO* info = &m->MsgInfo;
  info->pMsgHeader->SrcAddress = mb->MsgAddress;
  BOOLEAN ok;
  if (mb->bUdp) {
    // A bare datagram goes out at the length its sender gave, an empty one included.
    ok = GMSG_bSendSocketUDPEx(&mb->MsgObject.Socket, info->pStructMsg, info->u32UdpLength,
                               &info->pMsgHeader->DstAddress.uAddr.Socket, info->bBareUdp);
    if (!ok) log_me("T_GMSG_vHandleSendMessage: Handle UDP Send Failure");
  } else {
    ok = s_sendTcp(mb, info);
  }
  U_GMSG_bReleaseMailboxNode(n, FALSE);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The message task

static void s_shutdown(void)
{
  s_bShutdown = true;
  if (s_pTimer) {
    L_TIMER_Stop(s_pTimer);
    L_TIMER_Release(s_pTimer);
    s_pTimer = nullptr;
  }
  U_GMSG_vShutdown();
}

static void s_handleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    case CMD_ID_GMSG_REGISTER: {
      MSG_GMSG_REGISTER* m = (MSG_GMSG_REGISTER*)pMail;
      GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAddNewMailboxNode(m);
      m->bSuccess = n != nullptr;
      if (n) U_GMSG_bSignal(n);
      break;
    }
    case CMD_ID_GMSG_UNREGISTER: {
      MSG_GMSG_UNREGISTER* m = (MSG_GMSG_UNREGISTER*)pMail;
      GMSG_REG_MAILBOX_NODE* n = U_GMSG_pFindMailboxNodeById(m->Mailbox);
      m->bSuccess = n && U_GMSG_bDeleteMailboxNode(n);
      L_SEMA_Signal(SEMA_GMSG_SELECT);
      break;
    }
    case CMD_ID_GMSG_NEW_MESSAGE: s_handleNewMessage((MSG_GMSG_NEW_MESSAGE*)pMail); break;
    case CMD_ID_GMSG_NEW_MESSAGE_EXT: s_handleNewMessageExt((MSG_GMSG_NEW_MESSAGE_EXT*)pMail); break;
    case CMD_ID_GMSG_SEND: {
      MSG_GMSG_SEND* m = (MSG_GMSG_SEND*)pMail;
      m->bSuccess = s_transmit(m);
      GMSG_bFree(&m->MsgInfo);
      break;
    }
    case CMD_ID_GMSG_SEND_ROOM: s_handleSendRoom((MSG_GMSG_SEND_ROOM*)pMail); break;
    default: break;
  }
}

void T_GMSG_vInit(void)
{
  s_bShutdown = false;
  T_ETHERNET_vRegisterWithUi();
  // The arrival semaphore is bound before the mailbox is published. Mail that came before the
  // binding (a task may send as soon as this one is started) raised no signal, so it is raised
  // here: the first wait then reads the mailbox, empty or not.
  L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
  L_SEMA_Signal(SEMA_MBOX_GMSG);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TMSG"), M_GMSG, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the GMSG Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (!s_pTimer) s_pTimer = L_TIMER_Allocate();
  if (s_pTimer) L_TIMER_Start(s_pTimer, TIMER_MS, TIMER_MS, SEMA_TIMER_GMSG);
}

void T_GMSG_vHandleSemaphore(SEMA sema)
{
  if (sema == SEMA_TIMER_GMSG) {
    U_GMSG_vOnTimer(TIMER_MS);
    return;
  }
  while (RTXCMSG* m = L_MBOX_Receive(M_GMSG)) {
    s_handleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

void T_GMSG_vMain(void)
{
  static const SEMA waitList[] = {SEMA_TIMER_GMSG, SEMA_MBOX_GMSG, 0};
  T_GMSG_vInit();
  for (;;) T_GMSG_vHandleSemaphore(L_SEMA_WaitMultiple(waitList));
}

// ---------------------------------------------------------------------------------------------
// The socket task

static void s_postNewMessage(GMSG_REG_MAILBOX_NODE* n, int fd)
{
  MSG_GMSG_NEW_MESSAGE* m = (MSG_GMSG_NEW_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return;
  m->GenericMessage.Cmd = CMD_ID_GMSG_NEW_MESSAGE;
  m->Mailbox = n->Mailbox.RtxcMailbox;
  m->nSocket = fd;
  if (L_MBOX_Send(M_GMSG, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// Whether the readiness seen for a descriptor is still its own: true while no registry socket
// has been closed since the watched set was built (u32Closed). Asked once every hold is taken,
// because a descriptor closed meanwhile may already be in use again for another socket.
static bool s_stillSame(U32 u32Closed) { return U_GMSG_u32SocketsClosed() == u32Closed; }

// A readable UDP mailbox: the first time only its connection record is made.
static void s_udpReadable(GMSG_REG_MAILBOX_NODE* n, int fd, U32 u32Closed)
{
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = U_GMSG_pAcquireSocketNodeByFd(mb, fd, TRUE);
  if (!sn) {
    U_GMSG_pAddNewSocketNodeUdp(mb);
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    return;
  }
  if (s_stillSame(u32Closed) && GMSG_bMsgAvailableUdp(&mb->MsgObject.Socket)) {
    s_postNewMessage(n, fd);  // both holds stay until the message task has read
    return;
  }
  // Nothing of at least one byte: take the empty datagram or the error off the socket.
  if (s_stillSame(u32Closed)) {
    U8 scratch[1];
    GSOCKET_nReceiveFrom(&mb->MsgObject.Socket, scratch, sizeof scratch);
  }
  U_GMSG_bReleaseSocketNode(mb, sn, TRUE);
  U_GMSG_bReleaseMailboxNode(n, TRUE);
}

static void s_connectionReadable(GMSG_REG_MAILBOX_NODE* n, int fd, U32 u32Closed)
{
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = U_GMSG_pAcquireSocketNodeByFd(mb, fd, TRUE);
  if (!sn) {
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    return;
  }
  if (!s_stillSame(u32Closed)) {  // another socket now: the next round looks again
    U_GMSG_bReleaseSocketNode(mb, sn, TRUE);
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    return;
  }
  U8 byte;
  if (GSOCKET_nDataAvailable(&sn->MsgSocket.Socket, &byte, 1) > 0) {
    s_postNewMessage(n, fd);
    return;
  }
  // Closed or failed: the connection goes.
  U_GMSG_bReleaseSocketNode(mb, sn, TRUE);
  U_GMSG_bDeleteSocketNode(mb, sn);
  U_GMSG_bReleaseMailboxNode(n, TRUE);
}

static void s_readable(int fd, U32 u32Closed)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeByFd(fd, TRUE);
  if (!n) return;
  GMSG_MAILBOX* mb = &n->Mailbox;
  if (n->Mailbox.nReading > 1) {  // a batch of this mailbox is already in flight
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    return;
  }
  if (mb->bUdp) {
    s_udpReadable(n, fd, u32Closed);
  } else if (fd == mb->MsgObject.Socket.nSocket) {
    GMSG_SOCKET s;
    if (s_stillSame(u32Closed) && GMSG_bAcceptMessage(mb, &s)) {
      // A descriptor past what a wait can watch would never be read, nor closed.
      const bool watchable = s.Socket.nSocket < FD_SETSIZE;
      if (!watchable) log_me("T_GMSG: connection %d refused, too many descriptors", s.Socket.nSocket);
      if (!watchable || !U_GMSG_bMakeRoomForConnection(mb) || !U_GMSG_pAddNewSocketNode(mb, &s))
        GSOCKET_bClose(&s.Socket);
    }
    U_GMSG_bReleaseMailboxNode(n, TRUE);
  } else {
    s_connectionReadable(n, fd, u32Closed);
  }
}

static void s_exceptional(int fd, U32 u32Closed)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeByFd(fd, FALSE);
  if (!n) return;
  GMSG_MAILBOX* mb = &n->Mailbox;
  if (fd != mb->MsgObject.Socket.nSocket)  // ignored on a listening socket
    if (GMSG_SOCKET_NODE* sn = U_GMSG_pFindSocketNodeByFd(mb, fd))
      if (s_stillSame(u32Closed)) U_GMSG_bDeleteSocketNode(mb, sn);
  U_GMSG_bReleaseMailboxNode(n, FALSE);
}

// Room on a connection whose bytes wait: the message task is told, once until it has written.
static void s_writable(int fd, U32 u32Closed)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeByFd(fd, FALSE);
  if (!n) return;
  GMSG_MAILBOX* mb = &n->Mailbox;
  GMSG_SOCKET_NODE* sn = s_stillSame(u32Closed) ? U_GMSG_pTakeSendNotice(mb, fd) : nullptr;
  if (sn) {
    MSG_GMSG_SEND_ROOM* m = (MSG_GMSG_SEND_ROOM*)H_MEMORY_pvCalloc(1, sizeof *m);
    if (m) {
      m->GenericMessage.Cmd = CMD_ID_GMSG_SEND_ROOM;
      m->pNode = n;
      m->pSocketNode = sn;
      if (L_MBOX_Send(M_GMSG, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) == 0) return;  // both holds go along
      H_MEMORY_vFree(m);
    }
    U_GMSG_vWatchSend(mb, sn, TRUE);
    U_GMSG_bReleaseSocketNode(mb, sn, FALSE);
  }
  U_GMSG_bReleaseMailboxNode(n, FALSE);
}

static void s_waitForWork(void)
{
  L_SEMA_Wait(SEMA_GMSG_SELECT);
  L_SEMA_SetPending(SEMA_GMSG_SELECT);
}

void T_GMSG_vSocketRound(void)
{
  fd_set readable, writable;
  int nMax, nMaxWritable;
  const U32 closed = U_GMSG_u32SocketsClosed();
  const bool reading = !s_bShutdown && U_GMSG_bGetMailboxFdSet(&readable, &nMax);
  const bool writing = !s_bShutdown && U_GMSG_bGetSendFdSet(&writable, &nMaxWritable);
  if (!reading && !writing) {
    s_waitForWork();
    return;
  }
  if (!reading) {
    FD_ZERO(&readable);
    nMax = -1;
  }
  if (!writing) FD_ZERO(&writable);
  else if (nMaxWritable > nMax) nMax = nMaxWritable;
  if (nMax < 0) return;
  fd_set exceptional = readable;
  struct timeval wait = {0, SELECT_WAIT_US};
  if (select(nMax + 1, &readable, &writable, &exceptional, &wait) <= 0) return;
  for (int fd = 0; fd <= nMax && s_stillSame(closed); ++fd) {
    if (FD_ISSET(fd, &readable)) s_readable(fd, closed);
    else if (FD_ISSET(fd, &exceptional)) s_exceptional(fd, closed);
    if (FD_ISSET(fd, &writable) && s_stillSame(closed)) s_writable(fd, closed);
  }
}

void T_GMSG_vSocketMain(void)
{
  s_waitForWork();
  for (;;) T_GMSG_vSocketRound();
}
