// The sonar sharing's door to the unit network. A message to one unit is, for now, a plain UDP
// datagram (src/platform/hp_udp.h) to its port 50688 holding the message id and payload length
// (32 bits each, little-endian) and then the payload; pings of the stream are raw records that
// the UDP send task cuts into segments for the source's multicast group and the multicast
// receiver task puts together again for the network ping receive task. The receive task owns
// the unicast socket; any task may send. A test may send everything to a sink instead.
#pragma once

#include "gmsg_address.h"
#include "h_ping.h"
#include "l_mbox.h"
#include "u_gmsg.h"
#include "t_n_ping_share.h"

// A message of the map as the ping task receives it: CMD_ID_GMSG_RECEIVE with the sender and
// the payload bytes that follow the record.
typedef struct {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS SrcAddress;
  U32 u32MsgId;
  U32 u32Length;
  U8 au8Payload[1];  // u32Length bytes
} MSG_SONAR_GMSG_RECEIVE;

// CMD_ID_GMSG_DISCONNECT (a client went silent) and CMD_ID_SERVER_MONITOR_TIMEOUT (a server
// went silent) carry the unit that went away as MSG_GMSG_DISCONNECT.


// Mail for the ping task of one received datagram (null for a malformed one).
MSG_SONAR_GMSG_RECEIVE* T_N_PING_GMSG_pMakeMail(const U8* pu8, U32 u32Length, U32 u32FromIp, U32 u32FromPort);

// The unicast socket on this unit's address and port 50688 (the receive task opens it).
BOOLEAN T_N_PING_GMSG_bOpen(U32 u32OwnIp);
void T_N_PING_GMSG_vClose(void);
S32 T_N_PING_GMSG_s32Socket(void);
U32 T_N_PING_GMSG_u32OwnAddress(void);

// One message to one unit: TRUE when it left.
BOOLEAN T_N_PING_GMSG_bSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8Payload, U32 u32Length);
// One raw record to a stream group and port.
BOOLEAN T_N_PING_GMSG_bSendRaw(U32 u32Group, U32 u32Port, const U8* pu8Record, U32 u32Length);

// What the unit network records about peers: units heard from (the client monitor) and the
// streams to receive (the receive task passes the change to the multicast receiver task on its
// next turn).
void T_N_PING_GMSG_vHeard(U32 u32Ip);
void T_N_PING_GMSG_vWatchClient(U32 u32Ip, BOOLEAN bWatch);
void T_N_PING_GMSG_vDisconnect(const GMSG_ADDRESS* pAddress);
// Clients watched and silent for longer than u32SilentMs, each reported once (up to u32Max).
U32 T_N_PING_GMSG_u32SilentClients(U32 u32NowMs, U32 u32SilentMs, U32* pu32Ips, U32 u32Max);
void T_N_PING_GMSG_vStreamRegister(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32Source);
typedef struct {
  BOOLEAN bJoin;
  U32 u32Group, u32Port, u32Source;
} SONAR_STREAM_REQUEST;
// Takes the oldest stream request; FALSE when none is waiting.
BOOLEAN T_N_PING_GMSG_bNextStreamRequest(SONAR_STREAM_REQUEST* pRequest);

typedef BOOLEAN (*SONAR_GMSG_SINK)(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8, U32 u32Length);
// While a sink is set every message and raw record goes to it (a raw record with message id
// GMSG_ID_SONAR_RECEIVE_DATA and the group and port as its address); its answer is the send's.
void T_N_PING_GMSG_vSetSink(SONAR_GMSG_SINK pfnSink);
