// State and helpers that the sonar sharing files of the ping task share (t_n_ping_net.cpp,
// t_n_ping_server.cpp, t_n_ping_client.cpp, t_n_ping_exchange.cpp). Lists, server addresses
// and client states change only under RES_SONAR_SHARE.
#pragma once

#include "l_timer.h"
#include "t_n_ping_net.h"
#include "u_ping.h"

extern sonarRegisteredClientNode* sonarSourcesArray[NUM_SONAR_SOURCES];
extern BOOLEAN s_LostClient;
extern float s_fNetworkActualDepthToListen, s_fNetworkActualDepthToPing;
extern BOOLEAN s_bForLocalSITransducer;
// Per source, the identity of the unit chosen for it (all ones: none); the remote 360 watch.
extern U32 s_u32SonarSourceMAC[NUM_SONAR_SOURCES];
extern TIMER_INFO* s_pZ360NetworkKeepaliveTimer;

enum : U32 {
  SHARE_SEND_TIMEOUT_MS = 500,
  SHARE_MAX_SEND_ERRORS = 10,  // the twelfth failure in a row disconnects
  SHARE_TRANSDUCER_360 = 16,
  SHARE_TRANSDUCER_360_SI = 38,
  ALL_ONES = 0xFFFFFFFFu,
  IDENTITY_MASK = 0x00FFFFFFu,
};

U32 s_netFetchU32(FOURCHARID id, U32 fallback);
BOOLEAN s_netFetchValidU32(FOURCHARID id, U32* pValue);
// This unit's depth ('IDEP') in metres, -1 while it has none.
double s_netDepthMetres(void);
void s_netWriteU32(FOURCHARID id, U32 value);
BOOLEAN s_netBit(U32 mask, U32 bit);
U32 s_netIp(const GMSG_ADDRESS* a);
// The sender of a received message, known by the address its connection comes from: its
// header's address when the header claims that one (a unit's own message through the loopback
// counts as from its own address), else null, the drop logged under pcFn.
const GMSG_ADDRESS* s_netSender(const GMSG_INFO* m, const char* pcFn);
BOOLEAN s_netListHolds(const sonarRegisteredClientNode* node, U32 ip);
// The server address of a source, and its IP.
GMSG_ADDRESS s_netServer(U32 source);
// Sends a control change or any message to a client with the error count of its destination
// entry (none when it has no entry); after the twelfth failure in a row the client is
// disconnected and forgotten, logging "<fn>: calling U_GMSG_bDisconnect.\n".
BOOLEAN s_netCountedSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload,
                         const char* pcFn);
BOOLEAN s_netSendControl(const GMSG_ADDRESS* pDest, FOURCHARID fcid, U32 value, U32 advise, BOOLEAN bCounted,
                         const char* pcFn);
// Writes the source key ('YST1'..'YST4') with priority 2.
void s_netWriteSourceKey(U32 source, U32 transducer);
// Applies a key through the settings handler as a notification would.
void s_netApply(FOURCHARID id, U32 value);
