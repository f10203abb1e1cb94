// The send interface and the registry of the message tasks. A task registers its service-layer
// mailbox, a semaphore and a message map on a port; it then sends typed messages from that
// mailbox to any unit address and receives the messages addressed to its port as
// CMD_ID_GMSG_RECEIVE mail, which it hands back to U_GMSG_bHandleReceive for dispatch. Only
// the message task reads and writes sockets, and never waits on a peer to do it: what a
// connection's socket does not take at once waits in the connection, in order. The socket
// task only watches them.
#pragma once

#include "gmsg.h"
#include <sys/select.h>

#include "l_mbox.h"

typedef struct GMSG_REG_MAILBOX_NODE {
  GMSG_MAILBOX Mailbox;
  struct GMSG_REG_MAILBOX_NODE* pNext;
} GMSG_REG_MAILBOX_NODE;

typedef struct {
  GMSG_REG_MAILBOX_NODE* pHead;  // newest first
} GMSG_REG_MAILBOX_LIST;

// Mail records of the message tasks.
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  RESOURCE ResLock;
  SEMA Sema;
  const GMSG_MAP_INFO* pMsgMapInfo;
  U16 u16Port;
  BOOLEAN bSuccess;
  BOOLEAN bUdp;
  U32 u32McIp;  // multicast group (first octet in the top byte) or 0
} MSG_GMSG_REGISTER;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  BOOLEAN bSuccess;
} MSG_GMSG_UNREGISTER;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  int nSocket;
} MSG_GMSG_NEW_MESSAGE;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  U8* cpMessageBody;  // a whole message of the program allocator, header and body
  U32 u32MessageLength;
  BOOLEAN bIsRaw;
} MSG_GMSG_NEW_MESSAGE_EXT;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  GMSG_INFO MsgInfo;
} MSG_GMSG_RECEIVE;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  GMSG_INFO MsgInfo;
  BOOLEAN bSuccess;
} MSG_GMSG_SEND;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  MBOX Mailbox;
  GMSG_ADDRESS Address;  // the peer of the closed connection
} MSG_GMSG_DISCONNECT;

// The socket task's notice that a connection whose bytes wait has room for more. It is mail
// between the two message tasks only, numbered past the service layer's commands; the
// mailbox (an access hold) and the connection (a writing hold) are held for it.
constexpr CMD_ID CMD_ID_GMSG_SEND_ROOM = (CMD_ID)CMD_ID_COUNT;
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  GMSG_REG_MAILBOX_NODE* pNode;
  GMSG_SOCKET_NODE* pSocketNode;
} MSG_GMSG_SEND_ROOM;

// GMSG_MAX_CONNECTIONS: the most connections one mailbox keeps; a peer's connection beyond
// them takes the place of the least used one.
enum { GMSG_LISTEN_BACKLOG = 16, GMSG_READS_PER_NOTICE = 5, GMSG_MAX_CONNECTIONS = 32 };

// Registration: each waits until the message task has done it.
BOOLEAN U_GMSG_bRegisterMailbox(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port);
BOOLEAN U_GMSG_bRegisterMailboxAll(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port,
                                   BOOLEAN bUdp);
BOOLEAN U_GMSG_bRegisterMailboxMulticast(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap,
                                         U16 u16Port, BOOLEAN bUdp, U32 u32Group);
// TRUE when removed at once; FALSE when deferred (a received message still waits) or unknown.
BOOLEAN U_GMSG_bUnregisterMailbox(MBOX Mailbox);

// Receiving, in the owner's task, for each CMD_ID_GMSG_RECEIVE mail (the owner frees the mail).
BOOLEAN U_GMSG_bHandleReceive(MSG_GMSG_RECEIVE* pMail);
BOOLEAN U_GMSG_bSkipReceive(MSG_GMSG_RECEIVE* pMail);

// Sending.
// The options of the other transport, the UDP send task.
typedef struct {
  BOOLEAN bRaw;         // the payload's bytes go as they are (an H_MEMORY block)
  U32 u32DataLength;    // their number
  U32 u32MultiPacket;   // cut into segments when not 0
} GMSG_ALT_TRANSPORT;

// pAlt: the message goes to the UDP send task, which owns it (a raw payload too) once this
// returns TRUE; on FALSE a raw payload is still the caller's.
BOOLEAN U_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                     const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U64 u64ReplyToken, U32 u32Flags,
                     const GMSG_ALT_TRANSPORT* pAlt, BOOLEAN bUdp, U32 u32UdpLength, BOOLEAN bAsync,
                     U32 u32TimeoutInMs);
// Posts to the UDP send task (see U_GMSG_bSend's pAlt); FALSE when the mailbox is unknown.
BOOLEAN U_GMSG_bSendMsgNoReplyAlt(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                  const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                                  const GMSG_ALT_TRANSPORT* pAlt);
BOOLEAN U_GMSG_bSendMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                               const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token);
BOOLEAN U_GMSG_bRequest(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                        const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token);
BOOLEAN U_GMSG_bReply(MBOX Mailbox, const GMSG_INFO* pRequest, GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType,
                      void* pvPayload);
// Answers a received request with GMSG_ID_STATUS {status, the request's identifier and user
// token}, as a reply to the request's source; TRUE when it was transmitted.
BOOLEAN U_GMSG_bReplyWithStatus(MBOX Mailbox, GMSG_INFO* pRequest, U32 u32Status);
// Posts and returns TRUE once queued.
BOOLEAN U_GMSG_bSendMsgNoWait(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                              const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U32 u32TimeoutInMs);
// Waits for the transmission, with the given send wait.
BOOLEAN U_GMSG_bSendMsgNoWaitAsync(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                   const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                                   U32 u32TimeoutInMs);
// u32Length bytes of the payload as one bare datagram from a UDP mailbox.
BOOLEAN U_GMSG_bSendUdpMsgNoReply(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                  const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token, U32 u32Length);

BOOLEAN U_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress);
// TRUE while the mailbox holds an open connection with the address (octet order) at its other
// end, whichever side opened it; FALSE for an unregistered mailbox. Any task.
BOOLEAN U_GMSG_bHasConnection(MBOX Mailbox, U32 u32Address);
BOOLEAN U_GMSG_bGetMailboxAddress(GMSG_ADDRESS* pAddress, MBOX Mailbox);
// One tick of u32TickMs: ages the pending requests and the messages coming in.
void U_GMSG_vOnTimer(U32 u32TickMs);
void U_GMSG_vShutdown(void);

// Registry routines of the two tasks. "Find" searches under the registry lock and sees no node
// marked for deletion; "Acquire" also takes a reading (bRead) or an access hold; "Release"
// gives it back and completes a deferred deletion.
GMSG_REG_MAILBOX_NODE* U_GMSG_pAddNewMailboxNode(const MSG_GMSG_REGISTER* pRegister);
BOOLEAN U_GMSG_bAddMailboxNode(GMSG_REG_MAILBOX_NODE* pNode);
BOOLEAN U_GMSG_bDeleteMailboxNode(GMSG_REG_MAILBOX_NODE* pNode);
BOOLEAN U_GMSG_bDeleteMailboxNodeById(MBOX Mailbox);
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeById(MBOX Mailbox);
// The node of Mailbox, unregistered meanwhile or not, whose reading hold the socket task took
// for descriptor nSocket: the mailbox may have been registered anew since, on other sockets.
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindReadingMailboxNode(MBOX Mailbox, int nSocket);
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeByFd(int nSocket);
GMSG_REG_MAILBOX_NODE* U_GMSG_pFindMailboxNodeWithExpiredRequest(GMSG_REQUEST* pExpired);
GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeById(MBOX Mailbox, BOOLEAN bRead);
GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeByFd(int nSocket, BOOLEAN bRead);
GMSG_REG_MAILBOX_NODE* U_GMSG_pAcquireMailboxNodeWithExpiredRequest(GMSG_REQUEST* pExpired);
BOOLEAN U_GMSG_bAcquireMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bRead);
BOOLEAN U_GMSG_bReleaseMailboxNode(GMSG_REG_MAILBOX_NODE* pNode, BOOLEAN bRead);
// Wakes the socket task when the mailbox has no reading hold left (or is gone).
BOOLEAN U_GMSG_bSignal(GMSG_REG_MAILBOX_NODE* pNode);
// The descriptors the socket task watches; *pnMax the highest (-1 for none). FALSE when no
// registered mailbox is free of reading holds.
BOOLEAN U_GMSG_bGetMailboxFdSet(fd_set* pSet, int* pnMax);
BOOLEAN U_GMSG_bGetSocketInfoFdSet(GMSG_MAILBOX* pMailbox, fd_set* pSet, int* pnMax);
// The connections whose bytes wait for room and that have no notice of it on its way, of every
// mailbox; *pnMax the highest (-1 for none). FALSE when there are none.
BOOLEAN U_GMSG_bGetSendFdSet(fd_set* pSet, int* pnMax);
// The connection of nSocket whose bytes wait for room, with a writing hold and its notice
// marked as on its way; null when it has none to wait for, or a notice is already on its way.
GMSG_SOCKET_NODE* U_GMSG_pTakeSendNotice(GMSG_MAILBOX* pMailbox, int nSocket);
// After the message task wrote to a connection: shows the socket task whether bytes still wait
// (bNoticeDone: the notice of room has been dealt with) and wakes it when it is to look again.
void U_GMSG_vWatchSend(GMSG_MAILBOX* pMailbox, GMSG_SOCKET_NODE* pNode, BOOLEAN bNoticeDone);
// How many sockets of the registry have been closed so far. A closed descriptor's number is
// soon reused, so a wait's result is only acted on while this has not moved since the set of
// descriptors was built.
U32 U_GMSG_u32SocketsClosed(void);

// The sender of a received message, known by the address its connection comes from: the header's
// source address when it claims that one, or the unit's own address over loopback (a mailbox's
// message to itself); null for a header that claims another address, and for a message with no
// connection known (u32PeerAddress 0). Every task that takes a peer's word by its address asks
// this, so that no host is obeyed as another unit by writing that unit's address in its header.
const GMSG_ADDRESS* U_GMSG_pKnownSender(const GMSG_INFO* pMsgInfo);

GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNode(GMSG_MAILBOX* pMailbox, const GMSG_SOCKET* pSocket);
GMSG_SOCKET_NODE* U_GMSG_pAddNewSocketNodeUdp(GMSG_MAILBOX* pMailbox);
BOOLEAN U_GMSG_bAddSocketNode(GMSG_MAILBOX* pMailbox, GMSG_SOCKET_NODE* pNode);
BOOLEAN U_GMSG_bDeleteSocketNode(GMSG_MAILBOX* pMailbox, GMSG_SOCKET_NODE* pNode);
GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByFd(GMSG_MAILBOX* pMailbox, int nSocket);
// The connection of nSocket that has a reading hold, marked for deletion or not.
GMSG_SOCKET_NODE* U_GMSG_pFindReadingSocketNode(GMSG_MAILBOX* pMailbox, int nSocket);
GMSG_SOCKET_NODE* U_GMSG_pFindSocketNodeByAddress(GMSG_MAILBOX* pMailbox, const GMSG_ADDRESS* pAddress);
GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByFd(GMSG_MAILBOX* pMailbox, int nSocket, BOOLEAN bRead);
GMSG_SOCKET_NODE* U_GMSG_pAcquireSocketNodeByAddress(GMSG_MAILBOX* pMailbox, const GMSG_ADDRESS* pAddress);
BOOLEAN U_GMSG_bUpdateSocketNodeAddress(GMSG_MAILBOX* pMailbox, GMSG_SOCKET_NODE* pNode, const GMSG_ADDRESS* pAddress);
BOOLEAN U_GMSG_bReleaseSocketNode(GMSG_MAILBOX* pMailbox, GMSG_SOCKET_NODE* pNode, BOOLEAN bRead);
// Marks a connection as the most recently used.
void U_GMSG_vTouchSocketNode(GMSG_SOCKET_NODE* pNode);
// Room for one more connection of the mailbox: at GMSG_MAX_CONNECTIONS the least used one that
// nobody holds is closed. FALSE when every connection is held.
BOOLEAN U_GMSG_bMakeRoomForConnection(GMSG_MAILBOX* pMailbox);

// Tests only: catches the status answers of dispatch (null: the real send).
typedef BOOLEAN (*U_GMSG_STATUS_REPLY_FP)(MBOX Mailbox, GMSG_INFO* pRequest, U32 u32Status);
void U_GMSG_vSetStatusReplyForTest(U_GMSG_STATUS_REPLY_FP pfReply);
