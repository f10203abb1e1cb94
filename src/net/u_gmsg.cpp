// The registry of message mailboxes and the send interface of the message tasks.
//
// Holds replace reference counting: a node that is held is only marked when deleted, and the
// release that brings its last hold to zero unlinks, closes and frees it. The registry lock
// (RES_GMSG_MBOX_LIST) guards the list and every mailbox hold; each mailbox's own lock guards
// its connections; where both are needed the registry lock is taken first.
#include "u_gmsg.h"

#include <string.h>
#include <sys/socket.h>

#include <atomic>

#include "h_memory.h"
#include "hp_udp.h"
#include "l_lock.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_sudp_out.h"

// Keeps the registered mailboxes and their connections in linked lists and turns calls from other
// tasks into mails. A registration or an ordinary send is posted to M_GMSG, while a send with an
// alternative transport goes to M_SUDPOUT. For receiving, the lists are turned into descriptor
// sets; a mailbox with a reading hold stays out of the read set until its message is finished, and
// then SEMA_GMSG_SELECT is signalled so that the set can be built anew. The lookups return bare
// pointers, so code that keeps a node beyond the lock must take a hold through an acquire call and
// give it back through the matching release.
static GMSG_REG_MAILBOX_LIST s_RegMailboxList = {nullptr};
static U_GMSG_STATUS_REPLY_FP s_pfStatusForTest = nullptr;
// Raised before the close so that the count has already changed when the system can give the same
// descriptor number to a new socket.
static std::atomic<U32> s_u32SocketsClosed{0};  // counted before each close
// Source of the u32LastUse stamps. It may wrap, so stamps are compared by their signed difference,
// not by size.
static std::atomic<U32> s_u32Uses{0};           // messages in or out of any connection

namespace {
// Functions here take this lock and then call others that take it again, as
// U_GMSG_bDeleteMailboxNodeById does, so RES_GMSG_MBOX_LIST must be a lock that its holder can
// enter again. The same goes for each SocketInfoMutex.
struct RegistryLock : MUTEX_LOCKED {
  RegistryLock() : MUTEX_LOCKED(RES_GMSG_MBOX_LIST) {}
};

// A mail to the message task that its sender waits for is acknowledged on the mailbox's one
// semaphore, and a semaphore has one waiter: a second task sending on the same mailbox at the same
// time (the chirp radar's task its heartbeat, the menu task a service item) would return at once,
// its mail still queued with the caller's payload and record, or take the other's acknowledgement.
// The senders of one mailbox take turns, each until its own mail is answered.
pthread_mutex_t s_ackTurns[NUM_MBOXES + 1];
// The turns are set up by whichever task sends first, so no start-up call is needed. Mailbox
// numbers start at 1, which leaves element 0 unused.
pthread_once_t s_ackTurnsOnce = PTHREAD_ONCE_INIT;

struct AckTurn {
  pthread_mutex_t* turn = nullptr;
  // Blocks until the mailbox's turn is free. A number outside 1 to NUM_MBOXES takes no turn: the
  // pointer stays null and the destructor then unlocks nothing.
  explicit AckTurn(MBOX mailbox)
  {
    pthread_once(&s_ackTurnsOnce, [] {
      for (pthread_mutex_t& m : s_ackTurns) L_LOCK_vInit(&m, false);
    });
    if (mailbox < 1 || mailbox > NUM_MBOXES) return;
    turn = &s_ackTurns[mailbox];
    L_LOCK_iRecover(turn, L_TASK_iWaitMutex(turn, nullptr));
  }
  ~AckTurn()
  {
    if (turn) pthread_mutex_unlock(turn);
  }
  // A copy would unlock the same turn a second time when it went out of scope.
  AckTurn(const AckTurn&) = delete;
  AckTurn& operator=(const AckTurn&) = delete;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Connections

// An owner that unregistered hears nothing more of that registration: the check and the post
// are one step under the registry lock, so nothing is posted once the unregistration returned.
static void s_tellDisconnect(GMSG_MAILBOX* mb, const GMSG_ADDRESS* pPeer)
{
  // Callers that hold a SocketInfoMutex must already hold the registry lock, or this line would
  // take the two locks in the wrong order. That is why the delete and release functions leave
  // their inner block before they destroy a connection.
  RegistryLock lock;
  if (mb->bMarkForDelete) return;
  MSG_GMSG_DISCONNECT* m = (MSG_GMSG_DISCONNECT*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return;
  m->GenericMessage.Cmd = CMD_ID_GMSG_DISCONNECT;
  m->Mailbox = mb->RtxcMailbox;
  m->Address = *pPeer;
  // Once posted, the mail belongs to the receiving mailbox; it is freed here when the post fails.
  if (L_MBOX_Send(mb->RtxcMailbox, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// True for the record that stands for a UDP mailbox's own socket. Such a record must not close the
// descriptor or report a disconnection, because the socket lives as long as the mailbox.
static BOOLEAN s_sharesMailboxSocket(const GMSG_MAILBOX* mb, const GMSG_SOCKET_NODE* sn)
{
  return sn->MsgSocket.Socket.nSocket == mb->MsgObject.Socket.nSocket;
}

// An unlinked connection: its owner is told (TCP only), its socket closed, the record freed.
static void s_destroySocketNode(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn, BOOLEAN bTell)
{
  if (!s_sharesMailboxSocket(mb, sn)) {
    if (bTell) s_tellDisconnect(mb, &sn->MsgSocket.MsgAddress);
    ++s_u32SocketsClosed;
    GSOCKET_bClose(&sn->MsgSocket.Socket);
  }
  GMSG_vDropPart(sn);
  GMSG_vDropSend(sn);
  H_MEMORY_vFree(sn);
}

// The caller holds the SocketInfoMutex. Walking the links rather than the nodes lets the head be
// removed like any other node; a node that is not in the list changes nothing.
static void s_unlinkSocketNode(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn)
{
  for (GMSG_SOCKET_NODE** pp = &mb->MsgSocketInfo.pHead; *pp; pp = &(*pp)->pNext)
    if (*pp == sn) {
      *pp = sn->pNext;
      return;
    }
}

BOOLEAN U_GMSG_bAddSocketNode(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  sn->pNext = mb->MsgSocketInfo.pHead;
  mb->MsgSocketInfo.pHead = sn;
  return TRUE;
}

// Called for a new connection here; a higher stamp means more recent use, which
// U_GMSG_bMakeRoomForConnection relies on to pick the one to drop.
void U_GMSG_vTouchSocketNode(GMSG_SOCKET_NODE* sn) { sn->u32LastUse = ++s_u32Uses; }

// Returns TRUE when one more connection may be added. With GMSG_MAX_CONNECTIONS live ones it gives
// up the least recently used among those without holds, and returns FALSE if each of them is held.
// Marked connections and the mailbox's own socket do not count towards the limit.
BOOLEAN U_GMSG_bMakeRoomForConnection(GMSG_MAILBOX* mb)
{
  GMSG_SOCKET_NODE* oldest = nullptr;
  {
    MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
    int count = 0;
    for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext) {
      if (sn->bMarkForDelete || s_sharesMailboxSocket(mb, sn)) continue;
      ++count;
      // The signed difference keeps the order right across a wrap: a stamp of 0xFFFFFFFE against
      // one of 3 gives -5, so the first is rightly taken as older.
      if (sn->nReading == 0 && sn->nWriting == 0 && (!oldest || (S32)(sn->u32LastUse - oldest->u32LastUse) < 0))
        oldest = sn;
    }
    if (count < GMSG_MAX_CONNECTIONS) return TRUE;
    if (!oldest) return FALSE;
    ++oldest->nWriting;  // held, so that nobody else frees it meanwhile
  }
  log_me("U_GMSG: %d connections on port %u, the least used one goes", (int)GMSG_MAX_CONNECTIONS,
         (unsigned)mb->MsgAddress.uAddr.Socket.u32Port);
  // The hold taken above makes this call only mark the connection; the release below then removes
  // it. If another task took a hold in between, the connection stays marked until that hold is
  // released too.
  U_GMSG_bDeleteSocketNode(mb, oldest);
  return U_GMSG_bReleaseSocketNode(mb, oldest, FALSE);  // the release closes it
}

// Copies the socket into a zeroed record, which therefore starts without holds or flags, and links
// it in last, when its fields are set. Returns null when memory runs out; the caller's socket is
// then still open and still the caller's.
GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNode(GMSG_MAILBOX* mb, const GMSG_SOCKET* pSocket)
{
  GMSG_SOCKET_NODE* sn = (GMSG_SOCKET_NODE*)H_MEMORY_pvCalloc(1, sizeof *sn);
  if (!sn) return nullptr;
  U_GMSG_vTouchSocketNode(sn);
  sn->MsgSocket = *pSocket;
  // A port other than 0 means the peer's address is known at once. An accepted connection starts
  // with port 0 and cannot be found by address until U_GMSG_bUpdateSocketNodeAddress fills it in.
  sn->bAddressSet = pSocket->MsgAddress.uAddr.Socket.u32Port != 0;  // an opened connection
  // A connection to the mailbox itself only sends; its accepted end reads.
  sn->bWriteOnly = sn->bAddressSet && GMSG_bAddressEqual(&pSocket->MsgAddress, &mb->MsgAddress);
  U_GMSG_bAddSocketNode(mb, sn);
  return sn;
}

// Gives a UDP mailbox a connection record built on the mailbox's own socket, so that received
// datagrams have a node to be held through. The address in it stays zero, and the lookup by
// address skips it as a shared socket.
GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNodeUdp(GMSG_MAILBOX* mb)
{
  GMSG_SOCKET s = {};
  s.Socket = mb->MsgObject.Socket;
  GMSG_SOCKET_NODE* sn = U_GMSG_pAddNewSocketNode(mb, &s);
  if (sn) sn->bAddressSet = TRUE;  // datagrams come from anyone
  return sn;
}

// Removes the connection at once if nobody holds it, else marks it and leaves the rest to
// U_GMSG_bReleaseSocketNode. Both cases return TRUE, so the caller must not use the node
// afterwards unless it has a hold of its own.
BOOLEAN U_GMSG_bDeleteSocketNode(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn)
{
  {
    MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
    if (sn->nReading > 0 || sn->nWriting > 0) {
      sn->bMarkForDelete = TRUE;
      return TRUE;
    }
    s_unlinkSocketNode(mb, sn);
  }
  s_destroySocketNode(mb, sn, TRUE);
  return TRUE;
}

// The result carries no hold and can be freed by another task once the lock is released;
// U_GMSG_pAcquireSocketNodeByFd finds and holds in one step.
GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByFd(GMSG_MAILBOX* mb, int nSocket)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
    if (!sn->bMarkForDelete && sn->MsgSocket.Socket.nSocket == nSocket) return sn;
  return nullptr;
}

// Marked connections are included on purpose: one deleted while its message is being handled must
// still be found, so that its reading hold can be released.
GMSG_SOCKET_NODE* U_GMSG_pFindReadingSocketNode(GMSG_MAILBOX* mb, int nSocket)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
    if (sn->nReading > 0 && sn->MsgSocket.Socket.nSocket == nSocket) return sn;
  return nullptr;
}

// Finds a connection that can carry a send to the address. The read-only end of a mailbox's
// connection to itself is passed over, so a send to the mailbox's own address takes the write-only
// end.
GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByAddress(GMSG_MAILBOX* mb, const GMSG_ADDRESS* pAddress)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
    if (!sn->bMarkForDelete && !sn->bReadOnly && sn->bAddressSet && !s_sharesMailboxSocket(mb, sn) &&
        GMSG_bAddressEqual(&sn->MsgSocket.MsgAddress, pAddress))
      return sn;
  return nullptr;
}

// The search and the count happen under one lock; with a gap between them another task could free
// the node before it was held. The caller must release with the same bRead, since the two counts
// are separate.
GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByFd(GMSG_MAILBOX* mb, int nSocket, BOOLEAN bRead)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  GMSG_SOCKET_NODE* sn = U_GMSG_pFindSocketNodeByFd(mb, nSocket);
  if (sn) ++(bRead ? sn->nReading : sn->nWriting);
  return sn;
}

GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByAddress(GMSG_MAILBOX* mb, const GMSG_ADDRESS* pAddress)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  GMSG_SOCKET_NODE* sn = U_GMSG_pFindSocketNodeByAddress(mb, pAddress);
  if (sn) ++sn->nWriting;
  return sn;
}

// Returns the sender address written in the message if it matches the peer the bytes came from,
// else null. A loopback peer is also accepted when the message names this unit's own address. An
// address of 0 on either side counts as unknown. The pointer leads into the message header, so it
// must not be used after the message is freed.
const GMSG_ADDRESS* U_GMSG_pKnownSender(const GMSG_INFO* m)
{
  static const U32 LOOPBACK = 0x0100007Fu;  // 127.0.0.1, first octet lowest
  const GMSG_ADDRESS* a = m && m->pMsgHeader ? &m->pMsgHeader->SrcAddress : nullptr;
  if (!a || a->MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return nullptr;
  const U32 claimed = a->uAddr.Socket.u32Address, peer = m->u32PeerAddress;
  if (claimed == 0 || peer == 0) return nullptr;
  return peer == claimed || (peer == LOOPBACK && claimed == HP_UDP_u32OwnAddress()) ? a : nullptr;
}

// From here on U_GMSG_pFindSocketNodeByAddress can find the connection, so an accepted connection
// can carry sends back to its peer.
BOOLEAN U_GMSG_bUpdateSocketNodeAddress(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn, const GMSG_ADDRESS* pAddress)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  sn->MsgSocket.MsgAddress = *pAddress;
  sn->bAddressSet = TRUE;
  // The accepted end of a mailbox's connection to itself never carries its sends.
  if (GMSG_bAddressEqual(pAddress, &mb->MsgAddress)) sn->bReadOnly = TRUE;
  return TRUE;
}

BOOLEAN U_GMSG_bReleaseSocketNode(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn, BOOLEAN bRead)
{
  {
    MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
    int& holds = bRead ? sn->nReading : sn->nWriting;
    // A release without a matching hold leaves the count at 0, so it cannot go negative and hide a
    // later hold.
    if (holds > 0) --holds;
    // Both counts must be 0. A connection marked with one reader and one writer survives the first
    // release and goes with the second.
    if (!sn->bMarkForDelete || sn->nReading > 0 || sn->nWriting > 0) return TRUE;
    s_unlinkSocketNode(mb, sn);
  }
  s_destroySocketNode(mb, sn, TRUE);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Mailboxes

static BOOLEAN s_held(const GMSG_REG_MAILBOX_NODE* n) { return n->Mailbox.nReading > 0 || n->Mailbox.nAccess > 0; }

// Under the registry lock: unlinks, closes every connection silently, closes and frees.
static void s_destroyMailboxNode(GMSG_REG_MAILBOX_NODE* n)
{
  for (GMSG_REG_MAILBOX_NODE** pp = &s_RegMailboxList.pHead; *pp; pp = &(*pp)->pNext)
    if (*pp == n) {
      *pp = n->pNext;
      break;
    }
  GMSG_MAILBOX* mb = &n->Mailbox;
  // The connections go before the mailbox is closed, because s_destroySocketNode compares each
  // descriptor with the mailbox's to decide whether it has a socket of its own to close.
  while (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead) {
    mb->MsgSocketInfo.pHead = sn->pNext;
    s_destroySocketNode(mb, sn, FALSE);
  }
  ++s_u32SocketsClosed;
  GMSG_bCloseMailbox(mb);
  H_MEMORY_vFree(n);
}

// The caller holds the registry lock. Marked nodes are skipped, so a mailbox can be registered
// again while its old node still waits for its last release.
static GMSG_REG_MAILBOX_NODE* s_findById(MBOX Mailbox)
{
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext)
    if (!n->Mailbox.bMarkForDelete && n->Mailbox.RtxcMailbox == Mailbox) return n;
  return nullptr;
}

static BOOLEAN s_ownsFd(GMSG_MAILBOX* mb, int nSocket)
{
  if (mb->MsgObject.Socket.nSocket == nSocket) return TRUE;
  return U_GMSG_pFindSocketNodeByFd(mb, nSocket) != nullptr;
}

// Opens the mailbox from the registration mail and puts it in the list after that has succeeded,
// so other tasks do not meet a half-built node. Null means that memory or the set-up failed.
GMSG_REG_MAILBOX_NODE* U_GMSG_pAddNewMailboxNode(const MSG_GMSG_REGISTER* r)
{
  GMSG_REG_MAILBOX_NODE* n = (GMSG_REG_MAILBOX_NODE*)H_MEMORY_pvCalloc(1, sizeof *n);
  if (!n) return nullptr;
  if (!GMSG_bInitSocketMailbox(&n->Mailbox, r->pMsgMapInfo, r->u16Port, GMSG_LISTEN_BACKLOG, r->Mailbox, r->ResLock,
                               r->Sema, r->bUdp, r->u32McIp)) {
    H_MEMORY_vFree(n);
    return nullptr;
  }
  U_GMSG_bAddMailboxNode(n);
  return n;
}

BOOLEAN U_GMSG_bAddMailboxNode(GMSG_REG_MAILBOX_NODE* n)
{
  RegistryLock lock;
  // The newest node becomes the head, so a search by mailbox number meets it before older ones.
  n->pNext = s_RegMailboxList.pHead;
  s_RegMailboxList.pHead = n;
  return TRUE;
}

// TRUE means the node has been freed and the pointer is dead. FALSE means it was marked because of
// a hold, and the last U_GMSG_bReleaseMailboxNode will free it.
BOOLEAN U_GMSG_bDeleteMailboxNode(GMSG_REG_MAILBOX_NODE* n)
{
  RegistryLock lock;
  if (s_held(n)) {
    n->Mailbox.bMarkForDelete = TRUE;
    return FALSE;
  }
  s_destroyMailboxNode(n);
  return TRUE;
}

// FALSE has two meanings here: the mailbox is not registered, or it is held and has been marked.
BOOLEAN U_GMSG_bDeleteMailboxNodeById(MBOX Mailbox)
{
  RegistryLock lock;
  GMSG_REG_MAILBOX_NODE* n = s_findById(Mailbox);
  return n ? U_GMSG_bDeleteMailboxNode(n) : FALSE;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeById(MBOX Mailbox)
{
  RegistryLock lock;
  return s_findById(Mailbox);
}

// Matches the socket as well as the mailbox number, since an old marked node and a new one can
// carry the same number. Marked nodes are included because their reading holds still have to be
// given back.
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindReadingMailboxNode(MBOX Mailbox, int nSocket)
{
  RegistryLock lock;
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext) {
    GMSG_MAILBOX* mb = &n->Mailbox;
    if (mb->RtxcMailbox != Mailbox || mb->nReading == 0) continue;
    if (mb->MsgObject.Socket.nSocket == nSocket || U_GMSG_pFindReadingSocketNode(mb, nSocket)) return n;
  }
  return nullptr;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeByFd(int nSocket)
{
  RegistryLock lock;
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext)
    if (!n->Mailbox.bMarkForDelete && s_ownsFd(&n->Mailbox, nSocket)) return n;
  return nullptr;
}

// Copies the request out under the lock, so the caller does not depend on the request node
// afterwards. When null is returned, *pExpired has not been written.
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeWithExpiredRequest(GMSG_REQUEST* pExpired)
{
  RegistryLock lock;
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext) {
    if (n->Mailbox.bMarkForDelete) continue;
    if (GMSG_REQUEST_NODE* r = GMSG_pFindExpiredRequest(&n->Mailbox.MsgRequestInfo)) {
      *pExpired = r->MsgRequest;
      return n;
    }
  }
  return nullptr;
}

// The caller must be sure that the node still exists, by holding the registry lock since finding
// it or by having a hold already. The acquire functions below do the former.
BOOLEAN U_GMSG_bAcquireMailboxNode(GMSG_REG_MAILBOX_NODE* n, BOOLEAN bRead)
{
  RegistryLock lock;
  ++(bRead ? n->Mailbox.nReading : n->Mailbox.nAccess);
  return TRUE;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeById(MBOX Mailbox, BOOLEAN bRead)
{
  RegistryLock lock;
  GMSG_REG_MAILBOX_NODE* n = s_findById(Mailbox);
  if (n) U_GMSG_bAcquireMailboxNode(n, bRead);
  return n;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeByFd(int nSocket, BOOLEAN bRead)
{
  RegistryLock lock;
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pFindMailboxNodeByFd(nSocket);
  if (n) U_GMSG_bAcquireMailboxNode(n, bRead);
  return n;
}

GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeWithExpiredRequest(GMSG_REQUEST* pExpired)
{
  RegistryLock lock;
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pFindMailboxNodeWithExpiredRequest(pExpired);
  if (n) U_GMSG_bAcquireMailboxNode(n, FALSE);
  return n;
}

// Gives back one hold of the kind named by bRead. If the node was marked and this was its last
// hold, it is freed here, so the caller must not read through the pointer again.
BOOLEAN U_GMSG_bReleaseMailboxNode(GMSG_REG_MAILBOX_NODE* n, BOOLEAN bRead)
{
  RegistryLock lock;
  int& holds = bRead ? n->Mailbox.nReading : n->Mailbox.nAccess;
  if (holds > 0) --holds;
  if (n->Mailbox.bMarkForDelete && !s_held(n)) s_destroyMailboxNode(n);
  return TRUE;
}

// The node (marked or not) that holds the reading hold of a received message of Mailbox.
static GMSG_REG_MAILBOX_NODE* s_findReadingNode(MBOX Mailbox)
{
  GMSG_REG_MAILBOX_NODE* found = nullptr;
  // A marked node wins over an unmarked one. If mailbox 7 was unregistered and registered again
  // while both nodes have reading holds, the old node is returned first, so that it can reach zero
  // and be freed.
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext)
    if (n->Mailbox.RtxcMailbox == Mailbox && n->Mailbox.nReading > 0 && (!found || n->Mailbox.bMarkForDelete))
      found = n;
  return found;
}

// Wakes the socket task unless the mailbox still has a reading hold. The pointer may belong to a
// node already freed by the release before, so it is compared with the list first and followed
// only if it is there. For a freed node the signal is still given, as the set of sockets has
// changed.
BOOLEAN U_GMSG_bSignal(GMSG_REG_MAILBOX_NODE* n)
{
  {
    RegistryLock lock;
    BOOLEAN present = FALSE;
    for (GMSG_REG_MAILBOX_NODE* p = s_RegMailboxList.pHead; p; p = p->pNext) present |= p == n;
    if (present && n->Mailbox.nReading > 0) return FALSE;
  }
  L_SEMA_Signal(SEMA_GMSG_SELECT);
  return TRUE;
}

static void s_addFd(int fd, fd_set* pSet, int* pnMax)
{
  // FD_SET on a number outside 0 to FD_SETSIZE - 1 would write outside the set, so such a socket
  // is left out and not watched.
  if (fd < 0 || fd >= FD_SETSIZE) return;
  FD_SET(fd, pSet);
  if (fd > *pnMax) *pnMax = fd;
}

// Adds to the caller's set without clearing it. A connection that is being read is left out, since
// select would report its unread bytes again and again. The mailbox's own socket is added by
// U_GMSG_bGetMailboxFdSet.
BOOLEAN U_GMSG_bGetSocketInfoFdSet(GMSG_MAILBOX* mb, fd_set* pSet, int* pnMax)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
    if (!sn->bMarkForDelete && sn->nReading == 0 && !sn->bWriteOnly && !s_sharesMailboxSocket(mb, sn))
      s_addFd(sn->MsgSocket.Socket.nSocket, pSet, pnMax);
  return TRUE;
}

U32 U_GMSG_u32SocketsClosed(void) { return s_u32SocketsClosed.load(); }

// The caller holds the SocketInfoMutex. A connection whose notice is still being worked on is left
// out; otherwise select would keep returning for a socket that already has room.
static BOOLEAN s_waitsForRoom(const GMSG_MAILBOX* mb, const GMSG_SOCKET_NODE* sn)
{
  return !sn->bMarkForDelete && sn->bSendWaiting && !sn->bSendNoticed && !s_sharesMailboxSocket(mb, sn);
}

// Every mailbox's, held for reading or not: an owner slow to take its mail holds no peer's
// answers back.
BOOLEAN U_GMSG_bGetSendFdSet(fd_set* pSet, int* pnMax)
{
  FD_ZERO(pSet);
  *pnMax = -1;
  if (GMSG_u32SendKept() == 0) return FALSE;  // the usual case, without a lock
  RegistryLock lock;
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext) {
    GMSG_MAILBOX* mb = &n->Mailbox;
    if (mb->bMarkForDelete) continue;
    MUTEX_LOCKED sockets(mb->MsgSocketInfo.SocketInfoMutex);
    for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
      if (s_waitsForRoom(mb, sn)) s_addFd(sn->MsgSocket.Socket.nSocket, pSet, pnMax);
  }
  // FALSE tells the caller that there is nothing to watch for writing; the set is then empty and
  // *pnMax is -1.
  return *pnMax >= 0;
}

// Turns a writable socket into one notice: the flag takes it out of the send set and the writing
// hold keeps the node alive. Whoever handles the notice calls U_GMSG_vWatchSend with bNoticeDone
// and then releases the hold, in that order, because the release may free the node. Null means the
// connection no longer waits or has been noticed already.
GMSG_SOCKET_NODE* U_GMSG_pTakeSendNotice(GMSG_MAILBOX* mb, int nSocket)
{
  MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
  for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = sn->pNext)
    if (sn->MsgSocket.Socket.nSocket == nSocket && s_waitsForRoom(mb, sn)) {
      sn->bSendNoticed = TRUE;
      ++sn->nWriting;
      return sn;
    }
  return nullptr;
}

void U_GMSG_vWatchSend(GMSG_MAILBOX* mb, GMSG_SOCKET_NODE* sn, BOOLEAN bNoticeDone)
{
  // Nothing waited, nothing waits: the usual case, without a lock (only the message task
  // writes bSendWaiting).
  if (!bNoticeDone && !sn->bSendWaiting && sn->u32SendQueued == 0) return;
  BOOLEAN wake;
  {
    MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
    // Compares the state before and after, so the socket task is woken only when the connection
    // newly belongs in the send set. With 100 bytes still queued after a notice, the old state was
    // "noticed" and the new one is "waiting", so it is woken. With 0 bytes left it is not.
    const BOOLEAN was = sn->bSendWaiting && !sn->bSendNoticed;
    sn->bSendWaiting = sn->u32SendQueued > 0;
    if (bNoticeDone) sn->bSendNoticed = FALSE;
    wake = !was && s_waitsForRoom(mb, sn);
  }
  if (wake) L_SEMA_Signal(SEMA_GMSG_SELECT);  // the socket task may be waiting for work
}

BOOLEAN U_GMSG_bGetMailboxFdSet(fd_set* pSet, int* pnMax)
{
  RegistryLock lock;
  FD_ZERO(pSet);
  *pnMax = -1;
  BOOLEAN anyFree = FALSE;
  for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext) {
    GMSG_MAILBOX* mb = &n->Mailbox;
    // A mailbox with a reading hold is skipped together with its connections, so its next message
    // stays in the socket until U_GMSG_bHandleReceive or U_GMSG_bSkipReceive has finished the
    // present one.
    if (mb->bMarkForDelete || mb->nReading > 0) continue;
    anyFree = TRUE;
    s_addFd(mb->MsgObject.Socket.nSocket, pSet, pnMax);
    U_GMSG_bGetSocketInfoFdSet(mb, pSet, pnMax);
  }
  // FALSE means that no mailbox is ready to read, and the caller should wait for SEMA_GMSG_SELECT
  // rather than select on an empty set.
  return anyFree;
}

// ---------------------------------------------------------------------------------------------
// Registration

static BOOLEAN s_register(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port,
                          BOOLEAN bUdp, U32 u32Group)
{
  // The mail can live on the stack because the sender stays in L_MBOX_SendWait until it is
  // answered; the answer comes back in bSuccess.
  MSG_GMSG_REGISTER m = {};
  m.GenericMessage.Cmd = CMD_ID_GMSG_REGISTER;
  m.Mailbox = Mailbox;
  m.ResLock = Lock;
  m.Sema = Sema;
  m.pMsgMapInfo = pMap;
  m.u16Port = u16Port;
  m.bUdp = bUdp;
  m.u32McIp = u32Group;
  const AckTurn turn(Mailbox);
  if (L_MBOX_SendWait(M_GMSG, &m.GenericMessage.msghdr, NORMAL_PRIORITY, Sema) != 0) return FALSE;
  return m.bSuccess;
}

BOOLEAN U_GMSG_bRegisterMailbox(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port)
{
  // Group 0 stands for no multicast group.
  return s_register(Mailbox, Lock, Sema, pMap, u16Port, FALSE, 0);
}

BOOLEAN U_GMSG_bRegisterMailboxAll(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port,
                                   BOOLEAN bUdp)
{
  return s_register(Mailbox, Lock, Sema, pMap, u16Port, bUdp, 0);
}

BOOLEAN U_GMSG_bRegisterMailboxMulticast(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap,
                                         U16 u16Port, BOOLEAN bUdp, U32 u32Group)
{
  return s_register(Mailbox, Lock, Sema, pMap, u16Port, bUdp, u32Group);
}

BOOLEAN U_GMSG_bUnregisterMailbox(MBOX Mailbox)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!n) return FALSE;
  // The semaphore is copied while the node is held, and the hold is given back before the mail
  // goes out. Kept across the wait, it would make a deletion in the meantime only mark the node.
  const SEMA sema = n->Mailbox.RtxcSema;
  U_GMSG_bReleaseMailboxNode(n, FALSE);
  MSG_GMSG_UNREGISTER m = {};
  m.GenericMessage.Cmd = CMD_ID_GMSG_UNREGISTER;
  m.Mailbox = Mailbox;
  const AckTurn turn(Mailbox);
  if (L_MBOX_SendWait(M_GMSG, &m.GenericMessage.msghdr, NORMAL_PRIORITY, sema) != 0) return FALSE;
  return m.bSuccess;
}

// ---------------------------------------------------------------------------------------------
// Receiving

static BOOLEAN s_finishReceive(MSG_GMSG_RECEIVE* pMail, BOOLEAN bDispatch)
{
  GMSG_REG_MAILBOX_NODE* n;
  BOOLEAN dispatch;
  {
    RegistryLock lock;
    // The message's own reading hold keeps this node alive after the lock is released. Null means
    // that no such hold is left; the message is then just freed.
    n = s_findReadingNode(pMail->Mailbox);
    // A message of a mailbox unregistered meanwhile is not dispatched.
    dispatch = bDispatch && n && !n->Mailbox.bMarkForDelete;
    // This second hold protects the node while the handler runs, even if the handler unregisters
    // its own mailbox.
    if (dispatch) ++n->Mailbox.nAccess;  // the handler runs without the registry lock
  }
  if (dispatch) {
    GMSG_bHandleMsg(&n->Mailbox, &pMail->MsgInfo);
    U_GMSG_bReleaseMailboxNode(n, FALSE);
  }
  // Freed whether it was dispatched or not. The mail record itself is not freed here.
  GMSG_bFree(&pMail->MsgInfo);
  if (n) {
    U_GMSG_bReleaseMailboxNode(n, TRUE);
    // The release may have freed the node; U_GMSG_bSignal is made to take such a pointer.
    U_GMSG_bSignal(n);
  }
  return TRUE;
}

BOOLEAN U_GMSG_bHandleReceive(MSG_GMSG_RECEIVE* pMail) { return s_finishReceive(pMail, TRUE); }

BOOLEAN U_GMSG_bSkipReceive(MSG_GMSG_RECEIVE* pMail) { return s_finishReceive(pMail, FALSE); }

// ---------------------------------------------------------------------------------------------
// Sending

// The bytes for the UDP send task: the payload itself when raw, else the composed message's
// header image and body in a block of their own. Null when composing fails.
static U8* s_altBytes(const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType,
                      void* pvPayload, U64 u64Token, U64 u64ReplyToken, U32 u32Flags, const GMSG_ALT_TRANSPORT* pAlt,
                      U32* pu32Length)
{
  if (pAlt->bRaw) {
    *pu32Length = pAlt->u32DataLength;
    // The payload is not copied. Once posted it belongs to the send task, which frees it with
    // H_MEMORY_vFree, so it must be a heap block and the caller must not touch it again.
    return (U8*)pvPayload;
  }
  GMSG_INFO info = {};
  U8* bytes = nullptr;
  if (GMSG_bCompose(&info, nullptr, pDestination, u32MsgId, pDataType, pvPayload, u64Token, u64ReplyToken, u32Flags,
                    FALSE, 0)) {
    // The size in the header counts the body alone, so a 100-byte body makes a block of
    // GMSG_HEADER_BYTES + 100. The header is encoded rather than copied, and the body is taken
    // from right behind it.
    const U32 body = info.pMsgHeader->u32MsgSize;
    bytes = (U8*)H_MEMORY_pvMalloc(GMSG_HEADER_BYTES + body);
    if (bytes) {
      GMSG_vEncodeHeader(info.pMsgHeader, bytes);
      if (body) memcpy(bytes + GMSG_HEADER_BYTES, (const U8*)info.pMsgHeader + GMSG_HEADER_BYTES, body);
      *pu32Length = GMSG_HEADER_BYTES + body;
    }
  }
  GMSG_bFree(&info);
  if (!bytes) log_me("Compose failed!\n");
  return bytes;
}

// TRUE means that the mail is queued, not that the bytes have been sent. After FALSE a raw payload
// still belongs to the caller, while a composed block has been freed here.
static BOOLEAN s_sendAlt(const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType,
                         void* pvPayload, U64 u64Token, U64 u64ReplyToken, U32 u32Flags,
                         const GMSG_ALT_TRANSPORT* pAlt)
{
  MSG_SUDP_OUT_SEND* m = (MSG_SUDP_OUT_SEND*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return FALSE;
  U32 length = 0;
  U8* bytes = s_altBytes(pDestination, u32MsgId, pDataType, pvPayload, u64Token, u64ReplyToken, u32Flags, pAlt,
                         &length);
  if (!bytes) {
    H_MEMORY_vFree(m);
    return FALSE;
  }
  m->GenericMessage.Cmd = CMD_ID_SUDP_OUT_SEND;
  m->ucpMessage = bytes;
  m->u32MessageLength = length;
  m->u32Address = pDestination->uAddr.Socket.u32Address;
  m->u32Port = pDestination->uAddr.Socket.u32Port;
  m->u32Raw = pAlt->bRaw;
  m->u32MultiPacket = pAlt->u32MultiPacket;
  if (L_MBOX_Send(M_SUDPOUT, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) == 0) return TRUE;
  if (!pAlt->bRaw) H_MEMORY_vFree(bytes);
  H_MEMORY_vFree(m);
  return FALSE;
}

// The common path of the send functions below. The message is composed in the calling task and
// then posted to the message task. With bAsync the result says whether the mail was queued;
// without it the caller waits, and the result is the message task's own.
BOOLEAN U_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                     const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U64 u64ReplyToken, U32 u32Flags,
                     const GMSG_ALT_TRANSPORT* pAlt, BOOLEAN bUdp, U32 u32UdpLength, BOOLEAN bAsync,
                     U32 u32TimeoutInMs)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!n) return FALSE;
  // With an alternative transport the mailbox need only be registered. The bUdp, length, bAsync
  // and timeout arguments are not used, and nothing is waited for.
  if (pAlt) {
    const BOOLEAN posted =
        s_sendAlt(pDestination, u32MsgId, pDataType, pvPayload, u64Token, u64ReplyToken, u32Flags, pAlt);
    U_GMSG_bReleaseMailboxNode(n, FALSE);
    return posted;
  }
  // The hold is needed just long enough to read the semaphore on which the message task will
  // answer.
  const SEMA sema = n->Mailbox.RtxcSema;
  U_GMSG_bReleaseMailboxNode(n, FALSE);

  MSG_GMSG_SEND* m = (MSG_GMSG_SEND*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return FALSE;
  if (!GMSG_bCompose(&m->MsgInfo, nullptr, pDestination, u32MsgId, pDataType, pvPayload, u64Token, u64ReplyToken,
                     u32Flags, bUdp, u32UdpLength)) {
    GMSG_bFree(&m->MsgInfo);
    H_MEMORY_vFree(m);
    return FALSE;
  }
  m->GenericMessage.Cmd = CMD_ID_GMSG_SEND;
  m->Mailbox = Mailbox;
  m->bSuccess = FALSE;
  m->MsgInfo.u32TimeoutInMs = u32TimeoutInMs;
  if (bAsync) {
    // After a successful post the mail and its message belong to the message task and must not be
    // read again; after a failed one both are freed here.
    if (L_MBOX_Send(M_GMSG, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) == 0) return TRUE;
    GMSG_bFree(&m->MsgInfo);
    H_MEMORY_vFree(m);
    return FALSE;
  }
  // Taken after composing, so other senders of this mailbox wait no longer than the posting and
  // the answer take. It is kept until bSuccess has been read.
  const AckTurn turn(Mailbox);
  if (L_MBOX_SendWait(M_GMSG, &m->GenericMessage.msghdr, NORMAL_PRIORITY, sema) != 0) return FALSE;
  const BOOLEAN ok = m->bSuccess;
  H_MEMORY_vFree(m);  // the message task freed the composed message
  return ok;
}

BOOLEAN U_GMSG_bSendMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                               const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, GMSG_TOKEN_NONE, 0, nullptr,
                      FALSE, 0, FALSE, 0);
}

BOOLEAN U_GMSG_bRequest(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                        const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, 0, GMSG_FLAG_REQUEST, nullptr,
                      FALSE, 0, FALSE, 0);
}

// Sends to the source address in the request's header and gives back both of its tokens, by which
// the requester can match the answer. The request must stay unfreed until this returns.
BOOLEAN U_GMSG_bReply(MBOX Mailbox, const GMSG_INFO* pRequest, GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType,
                      void* pvPayload)
{
  const GMSG_HEADER* h = pRequest->pMsgHeader;
  return U_GMSG_bSend(Mailbox, &h->SrcAddress, u32MsgId, pDataType, pvPayload, h->u64Token, h->__u64ReplyToken,
                      GMSG_FLAG_REPLY, nullptr, FALSE, 0, FALSE, 0);
}

BOOLEAN U_GMSG_bReplyWithStatus(MBOX Mailbox, GMSG_INFO* pRequest, U32 u32Status)
{
  // A test function, when set, takes the place of the whole reply, and nothing is sent.
  if (s_pfStatusForTest) return s_pfStatusForTest(Mailbox, pRequest, u32Status);
  GMSG_STATUS status = {u32Status, pRequest->pMsgHeader->u32MsgId, pRequest->pMsgHeader->u64Token};
  return U_GMSG_bReply(Mailbox, pRequest, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status);
}

// Passes bAsync as TRUE: it returns once the mail is queued, and a later failure to send is not
// reported through the result.
BOOLEAN U_GMSG_bSendMsgNoWait(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                              const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U32 u32TimeoutInMs)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, GMSG_TOKEN_NONE, 0, nullptr,
                      FALSE, 0, TRUE, u32TimeoutInMs);
}

// Passes bAsync as FALSE: it waits for the message task's answer and returns its result, taking
// its turn among the mailbox's senders.
BOOLEAN U_GMSG_bSendMsgNoWaitAsync(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                   const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                                   U32 u32TimeoutInMs)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, GMSG_TOKEN_NONE, 0, nullptr,
                      FALSE, 0, FALSE, u32TimeoutInMs);
}

BOOLEAN U_GMSG_bSendMsgNoReplyAlt(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                  const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                                  const GMSG_ALT_TRANSPORT* pAlt)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, GMSG_TOKEN_NONE, 0, pAlt, FALSE,
                      0, FALSE, 0);
}

BOOLEAN U_GMSG_bSendUdpMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                  const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U32 u32Length)
{
  return U_GMSG_bSend(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, u64Token, GMSG_TOKEN_NONE, 0, nullptr,
                      TRUE, u32Length, FALSE, 0);
}

// ---------------------------------------------------------------------------------------------
// Other operations

BOOLEAN U_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!n) return FALSE;
  GMSG_SOCKET_NODE* sn = U_GMSG_pFindSocketNodeByAddress(&n->Mailbox, pAddress);
  if (sn) U_GMSG_bDeleteSocketNode(&n->Mailbox, sn);
  U_GMSG_bReleaseMailboxNode(n, FALSE);
  // TRUE means that a connection was found. If it was held at that moment it is only marked and
  // closes with its last release. The pointer is tested here, not followed.
  return sn != nullptr;
}

// Compares the address kept with the socket itself, without the port. A connection therefore
// counts even if its message address has not been set and U_GMSG_pFindSocketNodeByAddress would
// pass it over.
BOOLEAN U_GMSG_bHasConnection(MBOX Mailbox, U32 u32Address)
{
  GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeById(Mailbox, FALSE);
  if (!n) return FALSE;
  BOOLEAN found = FALSE;
  {
    GMSG_MAILBOX* mb = &n->Mailbox;
    MUTEX_LOCKED lock(mb->MsgSocketInfo.SocketInfoMutex);
    for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn && !found; sn = sn->pNext)
      if (!sn->bMarkForDelete && !s_sharesMailboxSocket(mb, sn) && sn->MsgSocket.Socket.Address.u32Address == u32Address)
        found = TRUE;
  }
  U_GMSG_bReleaseMailboxNode(n, FALSE);
  return found;
}

BOOLEAN U_GMSG_bGetMailboxAddress(GMSG_ADDRESS* pAddress, MBOX Mailbox)
{
  RegistryLock lock;
  GMSG_REG_MAILBOX_NODE* n = s_findById(Mailbox);
  if (!n) return FALSE;
  // A null pAddress makes this a plain test of whether the mailbox is registered.
  if (pAddress) *pAddress = n->Mailbox.MsgAddress;
  return TRUE;
}

// Ages every mailbox's requests, then answers each newly expired one with a status 3 reply that
// the mailbox sends to itself, so that it meets its request like any reply.
void U_GMSG_vOnTimer(U32 u32TickMs)
{
  {
    RegistryLock lock;
    for (GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead; n; n = n->pNext) {
      GMSG_MAILBOX* mb = &n->Mailbox;
      if (mb->bMarkForDelete) continue;
      GMSG_bMessageTimeout(&mb->MsgRequestInfo);
      // A peer that stopped within a message loses its connection: shut down here, it reads as
      // closed to the socket task, which takes it away as any closed one.
      // A peer that has taken none of the bytes waiting for it for their send wait is a
      // stalled reader: its connection goes at once, as one whose send failed.
      MUTEX_LOCKED sockets(mb->MsgSocketInfo.SocketInfoMutex);
      GMSG_SOCKET_NODE* next;
      for (GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead; sn; sn = next) {
        // Read before the node is dealt with, because the deletion below may free it.
        next = sn->pNext;
        if (sn->bMarkForDelete) continue;
        if (GMSG_bPartTimedOut(sn, u32TickMs)) {
          GMSG_vDropPart(sn);
          // The descriptor is shut down but not closed, so its number cannot be reused while the
          // socket task may still be watching it.
          shutdown(sn->MsgSocket.Socket.nSocket, SHUT_RDWR);
        } else if (GMSG_bSendTimedOut(sn, u32TickMs)) {
          log_me("T_GMSG_vHandleSendMessage: Send Failure");
          // Runs with both locks held. The disconnect mail takes the registry lock again, which
          // keeps to the lock order because this task has held it since before the connection
          // lock.
          U_GMSG_bDeleteSocketNode(mb, sn);
        }
      }
    }
  }
  GMSG_REQUEST r;
  // The registry lock is no longer held in this loop; the access hold keeps the node and its
  // address valid during the send. Nothing is removed here, so the loop relies on the search not
  // returning the same request again.
  while (GMSG_REG_MAILBOX_NODE* n = U_GMSG_pAcquireMailboxNodeWithExpiredRequest(&r)) {
    GMSG_STATUS status = {GMSG_STATUS_TIMEOUT, r.u32MsgId, r.u64Token};
    // Sent with bAsync TRUE, so the timer does not wait for the message task. The reply carries
    // the tokens of the expired request.
    U_GMSG_bSend(n->Mailbox.RtxcMailbox, &n->Mailbox.MsgAddress, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status,
                 r.u64Token, r.__u64ReplyToken, GMSG_FLAG_REPLY, nullptr, FALSE, 0, TRUE, 0);
    U_GMSG_bReleaseMailboxNode(n, FALSE);
  }
}

void U_GMSG_vShutdown(void)
{
  RegistryLock lock;
  // Connections are deleted first, while their mailbox is still unmarked, so that owners are told
  // of the disconnections; destroying the mailbox would close them silently. Anything still held
  // is only marked and goes with its last release. Each next pointer is read before the deletion
  // that may free its node.
  GMSG_REG_MAILBOX_NODE* n = s_RegMailboxList.pHead;
  while (n) {
    GMSG_REG_MAILBOX_NODE* next = n->pNext;
    GMSG_MAILBOX* mb = &n->Mailbox;
    GMSG_SOCKET_NODE* sn = mb->MsgSocketInfo.pHead;
    while (sn) {
      GMSG_SOCKET_NODE* nextSocket = sn->pNext;
      if (!sn->bMarkForDelete) U_GMSG_bDeleteSocketNode(mb, sn);
      sn = nextSocket;
    }
    U_GMSG_bDeleteMailboxNode(n);
    n = next;
  }
}

// A null pointer brings back the real status reply.
void U_GMSG_vSetStatusReplyForTest(U_GMSG_STATUS_REPLY_FP pfReply) { s_pfStatusForTest = pfReply; }
