// Sonar sharing in the ping task: the message map of the ping mailbox, the server side (client
// registry, ping stream, settings hand-over, transducer announcement, ping-depth feedback,
// lost peers), the client side (source choice, connection, pings and transducer changes from
// a server) and the exchange of shared settings between units. The handlers and switches run
// in the ping task; the switches are also called from the network tasks.
#pragma once

#include "gmsg_address.h"
#include "h_ping.h"
#include "l_mbox.h"
#include "t_n_ping_gmsg.h"
#include "t_n_ping_share.h"

// ----- the message map -----
// The sonar sharing's own forms of the message layer's records, kept until it moves from its UDP
// stand-in onto that layer.

typedef struct {
  GMSG_ADDRESS SrcAddress;
  U32 u32MsgId;
} SONAR_GMSG_HEADER;

typedef struct {
  SONAR_GMSG_HEADER* pMsgHeader;
  void* pStructMsg;  // the decoded payload
} SONAR_GMSG_INFO;

typedef BOOLEAN (*SONAR_GMSG_HANDLER_FP)(MBOX mailbox, SONAR_GMSG_INFO* pMsgInfo, U32 u32User1, U32 u32User2);

typedef enum {
  SONAR_DT_NONE = 0,
  SONAR_DT_SONAR_REQUEST_DATA,
  SONAR_DT_PING_DESCRIPTOR,
  SONAR_DT_CONTROL_CHANGE,
  SONAR_DT_SONAR_PING_DEPTH,
  SONAR_DT_SONAR_TRANSDUCER_CHANGE,
  SONAR_DT_GMSG_STATUS,
} SONAR_GMSG_DESCRIPTOR;

typedef struct {
  U32 u32MsgId;
  SONAR_GMSG_HANDLER_FP pfnHandler;
  SONAR_GMSG_DESCRIPTOR eDescriptor;
  U32 u32Unused1, u32Unused2;
} SONAR_GMSG_MAP_INFO;

const SONAR_GMSG_MAP_INFO* T_N_PING_pMsgMap(void);
// Decodes one received message by the map and calls its handler: FALSE when the id is not in
// the map or the payload is malformed (the message is dropped).
BOOLEAN T_N_PING_bHandleReceive(const GMSG_ADDRESS* pSource, U32 u32MsgId, const U8* pu8Payload, U32 u32Length);
// Ping task mail of the sonar sharing (received messages, lost peers): TRUE when it was one.
// The caller still frees the mail.
BOOLEAN T_N_PING_bHandleShareMail(GENERIC_MESSAGE* pMail);

BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);
BOOLEAN T_N_PING_bHandleDataRecieve(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);
BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);
BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);
BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX, SONAR_GMSG_INFO* pMsgInfo, U32, U32);

// ----- server side -----

typedef struct {
  U32 u32MaximumSampleCount;
  U32 u32SendConsecutiveErrorCount;
} perClientDataType;

enum { NETWORK_DESTINATIONS_MAX = 32 };
typedef struct {
  U32 u32Count;
  GMSG_ADDRESS aAddress[NETWORK_DESTINATIONS_MAX];
  perClientDataType* apClientData[NETWORK_DESTINATIONS_MAX];
} NETWORK_DESTINATION_LIST;

// The destination list exists once the network is up (null before and after).
void T_N_PING_vCreateNetworkDestinations(void);
void T_N_PING_vDeleteNetworkDestinations(void);
NETWORK_DESTINATION_LIST* T_N_PING_pNetworkDestinations(void);
// The destination after pPrevious (null: the first), or null when there is none.
void* T_N_PING_pNextNetworkDestination(void* pPrevious);

BOOLEAN T_N_PING_bRegisterNetworkDestination(NETWORK_DESTINATION_LIST* pList, const GMSG_ADDRESS* destAddr,
                                             BOOLEAN bRegister, U32 userData);
// processType is a networkSonarProcessType.
BOOLEAN T_N_PING_bSendToNetworkDestinations(U32 processType, PING_DESCRIPTOR* pPing, NET_SOURCE_TYPE eNetSourceType);
void T_N_PING_vSelectNetworkPingMode(void);
BOOLEAN T_N_PING_bHandlePeerDisconnect(const MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout);
void T_N_PING_vHandleClients(U32 u32SonarSource);
BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32Source);
BOOLEAN T_N_PING_bActiveClients(void);
void T_N_PING_vSetClientLost(BOOLEAN bSet);
void T_N_PING_vReset2DAdvClients(void);
U32 T_N_PING_u32GetSourcesSelectedByLocal(void);
U32 T_N_PING_u32GetSourcesToPingOnLocalTx(void);
void T_N_PING_vSendTransducerChange(U32 u32TransducerId);
// The depth range network clients ask for (metres; 0 while none has asked).
float T_N_PING_fNetworkDepthToListen(void);
float T_N_PING_fNetworkDepthToPing(void);

// ----- client side -----

BOOLEAN T_N_PING_vSwitchToLocalSonar(U16 u16LocalIndex);
void T_N_PING_vSwitchToNetworkSonar(U16 u16LocalIndex, U32 u32Transducer, U32 u32Mac);
void T_N_PING_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
void T_N_PING_vUpdateLocalDatabaseItems(U16 u16Index);
void T_N_PING_vSetConnected(NET_SOURCE_TYPE eNetSourceType, BOOLEAN bComposite);
void T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource);
// Leaves the old stream of a source and joins the new one after its CHIRP flag changed
// (2-D 'YCFE'/'SCFE', down-looking 'YCIE'/'SCIE', side-looking 'YCJE'/'SCJE').
void T_N_PING_vRejoinPingStream(U32 u32SonarSource);
void T_N_PING_vCheckRemote360State(void);
void T_N_PING_vSetRemoteInfo(FOURCHARID fcid, S32 s32Value);
BOOLEAN T_N_PING_bSyncLocalSideScanRange(void);
void T_N_PING_vResetLocalSideScanRangeCondVar(void);
// The pings taken since the last ping-depth feedback (0..11).
U32 T_N_PING_u32ReceivedPingCount(void);
S32 T_N_PING_s32RemoteZorb360Mode(void);
// A ping from a server (as a message or a stream record): connects a registering source, feeds
// the server monitor and the ping-depth feedback, and hands it to the processing task.
void T_N_PING_vTakeNetworkPing(const PING_DESCRIPTOR* pPing);
// The source of a beam from the network: 0 and 1 2-D, 2 and 3 side-looking, 4 down-looking,
// any other 2-D.
NET_SOURCE_TYPE T_N_PING_eGetNetSourceTypeOfNetworkBeam(BEAM Beam);
// Joins or leaves the stream of a source from the server at u32ServerIp, by the source's
// CHIRP flag as shown and its down-looking transducer.
void T_N_PING_vJoinPingStream(U32 u32SonarSource, U32 u32ServerIp);
void T_N_PING_vLeavePingStream(U32 u32SonarSource, U32 u32ServerIp);

// ----- settings exchange -----

BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, const GMSG_ADDRESS* pOriginAddress);
void updateDatabaseItem(const controlChangeType* pChange, const GMSG_ADDRESS* pOriginAddress);
BOOLEAN T_N_PING_bUpdateDatabaseItem(U32 u32Value, U32 eSourceType);
BOOLEAN T_N_PING_bUpdateDatabaseDirect(U32 u32Value, U32 u32Address);
void T_N_PING_vClearMessage(void);
void T_N_PING_vClearImagingMessage(void);
// The two CHIRP warnings, one text per language.
extern const char* const* const CHIRP_On_Off_Warning;
extern const char* const* const CHIRP_Imaging_On_Off_Warning;
