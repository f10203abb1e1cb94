// Unit-to-unit messages: the 72-byte header, identifiers and classes, and the message
// machinery under the message tasks: message mailboxes on a TCP or UDP port, one message record
// through composing, sending, receiving and dispatching, and the pending requests of a mailbox
// with their ageing and reply matching. All multi-byte fields are little-endian on the wire;
// the header is read and written field by field.
#pragma once

#include "datatype.h"
#include "gmsg_address.h"
#include "gsocket.h"
#include "l_types.h"
#include "mutex.h"

typedef U32 GMSG_ID_TYPE;  // class in the upper 16 bits, index in the lower 16

typedef enum {
  SERVICE_CLASS_DEFAULT = 0,
  SERVICE_CLASS_SYSTEM,
  SERVICE_CLASS_SERVICE,
  SERVICE_CLASS_DATABASE,
  SERVICE_CLASS_SERIAL,
  SERVICE_CLASS_SONAR,
  SERVICE_CLASS_XSONAR,
  SERVICE_CLASS_NMEA,
  SERVICE_CLASS_GPS,
  SERVICE_CLASS_AIS,
  SERVICE_CLASS_COMPASS,
  SERVICE_CLASS_AUTOPILOT,
  SERVICE_CLASS_CHART,
  SERVICE_CLASS_NAV,
  SERVICE_CLASS_TWR,
  SERVICE_CLASS_RADAR,
  SERVICE_CLASS_WEATHER,
  SERVICE_CLASS_LOG,
  SERVICE_CLASS_SOCKET_SERVER,
  SERVICE_CLASS_VIDEO,
  SERVICE_CLASS_PANE,
  SERVICE_CLASS_TEST,
  SERVICE_CLASS_QZ_NMEA,
  SERVICE_CLASS_QZ_TEMP,
  SERVICE_CLASS_QZ_SONAR,
  SERVICE_CLASS_QZ_ALARM,
  SERVICE_CLASS_QZ_NAV,
  SERVICE_CLASS_QZ_MULTICAST,
  SERVICE_CLASS_CORVIO,
  SERVICE_CLASS_BLUETOOTH,
  SERVICE_CLASS_QZ_FCID,
  SERVICE_CLASS_COUNT
} SERVICE_CLASS_TYPE;

// A class owns the 64 ports from its base; the base is the TCP port of the class's mailbox.
#define GMSG_SERVICE_PORT(cls) (49152 + 64 * (cls))
enum {
  SERVICE_PORT_DEFAULT_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_DEFAULT),
  SERVICE_PORT_SYSTEM_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_SYSTEM),
  SERVICE_PORT_SERVICE_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_SERVICE),
  SERVICE_PORT_DATABASE_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_DATABASE),
  SERVICE_PORT_SERIAL_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_SERIAL),
  SERVICE_PORT_SONAR_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_SONAR),
  SERVICE_PORT_XSONAR_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_XSONAR),
  SERVICE_PORT_NMEA_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_NMEA),
  SERVICE_PORT_GPS_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_GPS),
  SERVICE_PORT_AIS_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_AIS),
  SERVICE_PORT_COMPASS_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_COMPASS),
  SERVICE_PORT_AUTOPILOT_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_AUTOPILOT),
  SERVICE_PORT_CHART_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_CHART),
  SERVICE_PORT_NAV_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_NAV),
  SERVICE_PORT_TWR_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_TWR),
  SERVICE_PORT_RADAR_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_RADAR),
  SERVICE_PORT_WEATHER_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_WEATHER),
  SERVICE_PORT_LOG_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_LOG),
  SERVICE_PORT_SOCKET_SERVER_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_SOCKET_SERVER),
  SERVICE_PORT_VIDEO_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_VIDEO),
  SERVICE_PORT_PANE_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_PANE),
  SERVICE_PORT_TEST_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_TEST),
  SERVICE_PORT_QZ_NMEA_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_NMEA),
  SERVICE_PORT_QZ_TEMP_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_TEMP),
  SERVICE_PORT_QZ_SONAR_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_SONAR),
  SERVICE_PORT_QZ_ALARM_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_ALARM),
  SERVICE_PORT_QZ_NAV_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_NAV),
  SERVICE_PORT_QZ_MULTICAST_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_MULTICAST),
  SERVICE_PORT_CORVIO_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_CORVIO),
  SERVICE_PORT_BLUETOOTH_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_BLUETOOTH),
  SERVICE_PORT_QZ_FCID_BASE = GMSG_SERVICE_PORT(SERVICE_CLASS_QZ_FCID),
};

// The identifiers this layer defines; index 0 of every class is its unknown value, never sent.
enum : GMSG_ID_TYPE {
  GMSG_ID_DEFAULT_UNKNOWN = 0,
  GMSG_ID_STATUS = 1,
  GMSG_ID_TEST = 2,
  GMSG_ID_TIMER = 3,
  GMSG_ID_TIMER2 = 4,
  GMSG_ID_NOTIFY = 5,
  GMSG_ID_DATABASE_FETCH = 0x30001,
  GMSG_ID_DATABASE_REGISTER = 0x30002,
  GMSG_ID_DATABASE_UNREGISTER = 0x30003,
  GMSG_ID_DATABASE_UPDATE = 0x30004,
  GMSG_ID_DATABASE_NEW_DATA = 0x30005,
  GMSG_ID_RADAR_RECEIVE_DATA = 0xf0001,  // every datagram received on a UDP mailbox
  GMSG_ID_QZ_FCID_UNKNOWN = 0x1e0000,
  GMSG_ID_FCID_REQUEST_DATA = 0x1e0001,
  GMSG_ID_FCID_RECEIVE_DATA = 0x1e0002,
};

enum : U32 {
  GMSG_FLAG_REQUEST = 1,  // a reply is expected
  GMSG_FLAG_REPLY = 2,
};

enum : U32 {
  GMSG_SIGNATURE = 0x47534D47u,  // the bytes "GMSG"
  GMSG_HEADER_BYTES = 72,
  GMSG_MAX_MESSAGE_BYTES = 262144,  // header included
  GMSG_MAX_BODY_BYTES = GMSG_MAX_MESSAGE_BYTES - GMSG_HEADER_BYTES,
  GMSG_COMPOSE_BYTES = 4096,  // first compose buffer, enlarged four-fold as needed
  GMSG_CHUNK_BYTES = 32768,   // most bytes handed to one send or receive
  GMSG_WAIT_MS = 5000,        // readiness wait of a send or a body receive
  // The most bytes kept that the peers have not taken, of one connection and of all together:
  // kept in the program allocator's 4 KB blocks, well within what it has of them.
  GMSG_SEND_QUEUE_BYTES = 512 * 1024,
  GMSG_SEND_QUEUE_ALL_BYTES = 1024 * 1024,
  GMSG_REQUEST_TICKS = 12,    // life of a pending request in ticks of the 250 ms timer
  GMSG_UDP_BUFFER_BYTES = 4096,
  GMSG_UDP_MAX_BYTES = 4024,  // of a datagram on a UDP mailbox; the rest is lost
  GMSG_STATUS_UNHANDLED = 2,
  GMSG_STATUS_TIMEOUT = 3,
};

constexpr U64 GMSG_TOKEN_NONE = 0xFFFFFFFFFFFFFFFFull;  // reply token of a plain message

typedef struct {
  U32 u32MsgSignature;
  GMSG_ID_TYPE u32MsgId;
  U32 u32MsgFlags;
  U32 u32MsgSize;  // body bytes after the header
  GMSG_ADDRESS SrcAddress;
  GMSG_ADDRESS DstAddress;
  U64 u64Token;         // the sender's user token, copied into every reply
  U64 __u64ReplyToken;  // matches a reply to its request
} GMSG_HEADER;

// Body of GMSG_ID_STATUS.
typedef struct {
  U32 u32MsgStatus;  // 2: no handler; 3: timed out locally; others the answering subsystem's
  U32 u32MsgId;      // the request answered
  U64 u64Token;      // its user token
} GMSG_STATUS;
extern const G_DATA_TYPE DT_GMSG_STATUS;

// One message in memory. The header allocation also holds the body just behind the header.
typedef struct {
  GMSG_HEADER* pMsgHeader;
  const G_DATA_TYPE* pDataType;
  void* pRawMsg;     // the body, null when there is none
  void* pStructMsg;  // sending: the caller's record; received: the rebuilt record (owned)
  const G_DATA_TYPE* pRequestDataType;  // a matched reply: the request's payload copy (owned)
  void* pRequestMsg;
  BOOLEAN bReceived;
  BOOLEAN bReply;
  U32 u32UdpLength;    // UDP mailbox: bytes of pStructMsg sent as one bare datagram
  BOOLEAN bBareUdp;    // composed as a bare datagram: u32UdpLength holds, 0 included
  U32 u32TimeoutInMs;  // send wait, 0 for GMSG_WAIT_MS
  // Received over TCP: the address (octet order) the connection really comes from, which the
  // header's source address only claims; 0 when not known (UDP, a handed-over buffer).
  U32 u32PeerAddress;
} GMSG_INFO;

// FALSE when the handler did not handle the message.
typedef BOOLEAN (*GMSG_HANDLER_FP)(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// A task's message map: entries ended by one with identifier 0.
typedef struct {
  GMSG_ID_TYPE MsgIdType;
  GMSG_HANDLER_FP pfHandler;
  const G_DATA_TYPE* pDataType;  // rebuilds pStructMsg before the call (null: the handler reads pRawMsg)
  void* pvParam1;
  void* pvParam2;
} GMSG_MAP_INFO;

typedef struct {
  GMSG_ID_TYPE u32MsgId;
  S32 s32RequestTimeout;  // ticks left, -1 once reported as expired
  U64 u64Token;
  U64 __u64ReplyToken;
  const G_DATA_TYPE* pDataType;
  void* pData;  // a rebuilt copy of the request's payload
} GMSG_REQUEST;

typedef struct GMSG_REQUEST_NODE {
  GMSG_REQUEST MsgRequest;
  struct GMSG_REQUEST_NODE* pNext;
} GMSG_REQUEST_NODE;

typedef struct {
  GMUTEX RequestMutex;
  GMSG_REQUEST_NODE* pHead;  // in order of sending
} GMSG_REQUEST_INFO;

typedef struct {
  GMSG_ADDRESS MsgAddress;  // the peer
  GSOCKET Socket;
} GMSG_SOCKET;

typedef struct GMSG_SOCKET_NODE {
  GMSG_SOCKET MsgSocket;
  int nReading;
  int nWriting;
  BOOLEAN bAddressSet;
  BOOLEAN bReadOnly;
  BOOLEAN bWriteOnly;
  BOOLEAN bMarkForDelete;
  // A message coming in piece by piece, only ever touched by the message task: its header's
  // bytes, then its record (header and body) once the header is known.
  U8 au8PartHeader[GMSG_HEADER_BYTES];
  GMSG_HEADER* pPartMsg;
  U32 u32PartBytes;  // taken so far, header included
  U32 u32PartRoom;   // bytes of pPartMsg: grown with what came, never past what the header claims
  U32 u32PartMs;     // time since its last bytes came, in timer ticks' milliseconds
  U32 u32LastUse;    // the registry's use count at its last message in or out
  // Bytes going out that the socket has not taken yet, in order of sending, only ever touched
  // by the message task. bSendWaiting and bSendNoticed are the socket task's view of them,
  // both under the mailbox's lock: bytes wait, and a notice of room for them is on its way.
  struct GMSG_SEND_BLOCK* pSendHead;
  struct GMSG_SEND_BLOCK* pSendTail;
  U32 u32SendQueued;  // bytes waiting, the head block's sent ones not counted
  U32 u32SendMs;      // time without a byte taken while bytes wait, in timer ticks' milliseconds
  BOOLEAN bSendWaiting;
  BOOLEAN bSendNoticed;
  struct GMSG_SOCKET_NODE* pNext;
} GMSG_SOCKET_NODE;

typedef struct {
  GMSG_SOCKET_NODE* pHead;
  GMUTEX SocketInfoMutex;
} GMSG_SOCKET_INFO;

typedef U32 GMSG_MAILBOX_TYPE;  // always 0: socket

typedef union {
  GSOCKET Socket;
} GMSG_OBJECT;

typedef struct {
  MBOX RtxcMailbox;
  SEMA RtxcSema;
  GMSG_MAILBOX_TYPE MsgMailboxType;
  GMSG_ADDRESS MsgAddress;  // TCP: interface address and port; UDP: address 0 and port
  GMSG_OBJECT MsgObject;    // the listening TCP or bound UDP socket
  const GMSG_MAP_INFO* pMsgMapInfoArray;
  GMSG_REQUEST_INFO MsgRequestInfo;
  GMSG_SOCKET_INFO MsgSocketInfo;
  int nReading;
  int nAccess;
  BOOLEAN bMarkForDelete;
  BOOLEAN bUdp;
  U32 u32MulticastAddress;  // first octet in the top byte, 0 for none
} GMSG_MAILBOX;

// Header byte images.
void GMSG_vEncodeHeader(const GMSG_HEADER* pHeader, U8 au8Wire[GMSG_HEADER_BYTES]);
void GMSG_vDecodeHeader(const U8 au8Wire[GMSG_HEADER_BYTES], GMSG_HEADER* pHeader);
// The class name of an identifier for log lines ("Unknown" past the class table).
const char* GMSG_pcClassName(GMSG_ID_TYPE u32MsgId);

// Mailboxes.
BOOLEAN GMSG_bInitSocketMailbox(GMSG_MAILBOX* pMailbox, const GMSG_MAP_INFO* pMap, U16 u16Port, int nBacklog,
                                MBOX Owner, RESOURCE Lock, SEMA Sema, BOOLEAN bUdp, U32 u32MulticastAddress);
BOOLEAN GMSG_bCloseMailbox(GMSG_MAILBOX* pMailbox);

// Composing: a complete message in pMsgInfo (its own header allocation) ready for sending. The
// source address is normally null (the message task fills it in); a request draws the next
// reply token, a reply carries the request's tokens, a plain message the tokens given.
BOOLEAN GMSG_bCreate(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pOwnAddress, GMSG_ID_TYPE u32MsgId,
                     const G_DATA_TYPE* pDataType, void* pvPayload, U32 u32Flags);
BOOLEAN GMSG_bSerialize(GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bAddress(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pDestination, U64 u64Token);
BOOLEAN GMSG_bCompose(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSource, const GMSG_ADDRESS* pDestination,
                      GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload, U64 u64Token,
                      U64 u64ReplyToken, U32 u32Flags, BOOLEAN bUdp, U32 u32UdpLength);

// Frees what the message owns (a sent message does not own the caller's payload).
BOOLEAN GMSG_bFree(GMSG_INFO* pMsgInfo);

// Connections.
BOOLEAN GMSG_bNewSocket(GMSG_SOCKET* pSocket, const GMSG_ADDRESS* pDestination);
BOOLEAN GMSG_bAcceptMessage(GMSG_MAILBOX* pMailbox, GMSG_SOCKET* pSocket);
BOOLEAN GMSG_bSendSocket(GMSG_INFO* pMsgInfo, GSOCKET* pSocket, BOOLEAN bFreeMsgInfo);
BOOLEAN GMSG_bSendSocketUDP(GSOCKET* pSocket, const void* pvBuffer, U32 u32Length, const GSOCKET_ADDRESS* pDestination);
// The same; with bAllowEmpty a length of 0 sends an empty datagram (a bare datagram whose
// sender asks for one), otherwise it is refused as nothing to send.
BOOLEAN GMSG_bSendSocketUDPEx(GSOCKET* pSocket, const void* pvBuffer, U32 u32Length, const GSOCKET_ADDRESS* pDestination,
                              BOOLEAN bAllowEmpty);
// TRUE when a whole header waits (peeked, not consumed); decoded into pHeader when given.
BOOLEAN GMSG_bMsgAvailable(GSOCKET* pSocket, GMSG_HEADER* pHeader);
BOOLEAN GMSG_bMsgAvailableUdp(GSOCKET* pSocket);
BOOLEAN GMSG_bMsgAvailableAll(GSOCKET* pSocket, GMSG_HEADER* pHeader, BOOLEAN bUdp);

// Receiving a connection's messages without waiting on the peer: what has come is read and
// kept in the connection until its message is whole. GMSG_PART_WHOLE: the message is in
// pMsgInfo (the caller's to free); GMSG_PART_MORE: nothing more has come yet; GMSG_PART_FAILED:
// not a message, or the peer stopped within one (logged); GMSG_PART_CLOSED: the peer closed
// between messages. On the last two the caller closes the connection.
enum { GMSG_PART_WHOLE = 1, GMSG_PART_MORE = 0, GMSG_PART_FAILED = -1, GMSG_PART_CLOSED = -2 };
int GMSG_nReceivePart(GMSG_SOCKET_NODE* pNode, GMSG_INFO* pMsgInfo);
// One timer tick of u32Ms for a message coming in: TRUE (logged) once no byte of it has come for
// longer than the body receive wait, and the connection is to go.
BOOLEAN GMSG_bPartTimedOut(GMSG_SOCKET_NODE* pNode, U32 u32Ms);
// Frees what a connection kept of a message coming in.
void GMSG_vDropPart(GMSG_SOCKET_NODE* pNode);

// A line about one peer's connection (it closed, what it sent is no message) logged within a
// bound, so that a host connecting in a loop cannot fill the log: of each peer address (octet
// order) the first GMSG_PEER_LOG_LINES lines of a GMSG_PEER_LOG_MS interval are written, the
// first left out says so, and their number is written in one line once the next interval has
// begun (at the peer's next line). Any
// task; the time is the caller's milliseconds (the monotonic clock by default).
enum { GMSG_PEER_LOG_LINES = 10, GMSG_PEER_LOG_MS = 60000, GMSG_PEER_LOG_PEERS = 16 };
void GMSG_vLogPeer(U32 u32Address, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
// Tests: the clock of the bound (null: the monotonic clock), and every peer forgotten.
void GMSG_vSetPeerLogClockForTest(U64 (*pfNowMs)(void));

// Sending on a connection the message task serves, without waiting on the peer: what the
// socket takes now is written, the rest is kept in the connection behind what already waits
// there, so that messages leave in the order they were sent. FALSE (logged) when the
// connection failed, or when its peer would leave more than GMSG_SEND_QUEUE_BYTES untaken, or
// all peers more than GMSG_SEND_QUEUE_ALL_BYTES (a stalled reader): the caller closes it.
BOOLEAN GMSG_bQueueSend(GMSG_SOCKET_NODE* pNode, GMSG_INFO* pMsgInfo);
// Writes what waits as far as the socket takes it; FALSE (logged) when the connection failed.
BOOLEAN GMSG_bFlushSend(GMSG_SOCKET_NODE* pNode);
// One timer tick of u32Ms for bytes waiting: TRUE (logged) once the socket has taken none of
// them for longer than the first waiting message's send wait, and the connection is to go.
BOOLEAN GMSG_bSendTimedOut(GMSG_SOCKET_NODE* pNode, U32 u32Ms);
// Frees what a connection kept of bytes going out.
void GMSG_vDropSend(GMSG_SOCKET_NODE* pNode);
// The bytes kept on all connections.
U32 GMSG_u32SendKept(void);

// Receiving with a wait for the peer: on failure the record is left without allocations and the
// caller closes the connection.
BOOLEAN GMSG_bReceiveSocket(GSOCKET* pSocket, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bReceiveMessage(GMSG_MAILBOX* pMailbox, GSOCKET* pSocket, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bReceiveUDPSocket(GSOCKET* pSocket, GMSG_INFO* pMsgInfo);
// Takes over a buffer of the program allocator holding a whole message (freed on failure).
BOOLEAN GMSG_bReceiveSocketAdapter(void* pvBuffer, U32 u32Length, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bHandleReplies(GMSG_MAILBOX* pMailbox, GMSG_INFO* pMsgInfo);

// Dispatching in the owner's task: TRUE when a handler took the message. A payload that cannot
// be rebuilt never reaches the handler; the message then counts as unhandled.
BOOLEAN GMSG_bHandleMsg(GMSG_MAILBOX* pMailbox, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bParse(GMSG_INFO* pMsgInfo, const G_DATA_TYPE* pDataType);
BOOLEAN GMSG_bDefaultMsgHandler(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// Pending requests; each call takes the list's lock.
BOOLEAN GMSG_bHandleRequests(GMSG_REQUEST_INFO* pRequestInfo, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bAddRequest(GMSG_REQUEST_INFO* pRequestInfo, const GMSG_REQUEST* pRequest);
BOOLEAN GMSG_bDeleteRequest(GMSG_REQUEST_INFO* pRequestInfo, GMSG_REQUEST_NODE* pNode);
BOOLEAN GMSG_bDeleteRequestByToken(GMSG_REQUEST_INFO* pRequestInfo, U64 u64ReplyToken);
GMSG_REQUEST_NODE* GMSG_pFindRequest(GMSG_REQUEST_INFO* pRequestInfo, U64 u64ReplyToken);
// The first request whose life ran out, reported once (then marked -1); null for none.
GMSG_REQUEST_NODE* GMSG_pFindExpiredRequest(GMSG_REQUEST_INFO* pRequestInfo);
// One tick of ageing.
BOOLEAN GMSG_bMessageTimeout(GMSG_REQUEST_INFO* pRequestInfo);

// Tests only: the readiness wait of sends and body receives (0: GMSG_WAIT_MS).
void GMSG_vSetWaitForTest(U32 u32Ms);
