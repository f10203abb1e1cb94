// Sonar sharing in the ping task: the message map of the ping mailbox, the server side (client
// registry, ping stream, settings hand-over, transducer announcement, ping-depth feedback,
// lost peers), the client side (source choice, connection, pings and transducer changes from
// a server) and the exchange of shared settings between units. The handlers and switches run
// in the ping task; the switches are also called from the network tasks.
#pragma once

#include "gmsg_address.h"
#include "h_ping.h"
#include "l_mbox.h"
#include "gmsg.h"
#include "u_gmsg.h"
#include "t_n_ping_share.h"

// ----- the message map and the sends -----

// Payload descriptors of the ping mailbox's messages (class 24, port 50688).
extern const G_DATA_TYPE DT_SONAR_REQUEST_DATA, DT_CONTROL_CHANGE, DT_SONAR_PING_DEPTH, DT_SONAR_TRANSDUCER_CHANGE;
extern const G_DATA_TYPE DT_PING_DESCRIPTOR;

const GMSG_MAP_INFO* T_N_PING_pMsgMap(void);
// Ping task mail of the sonar sharing (received messages, lost peers, register mail): TRUE
// when it was one. The caller still frees the mail.
BOOLEAN T_N_PING_bHandleShareMail(GENERIC_MESSAGE* pMail);

BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_N_PING_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*);

enum : U32 { SONAR_SEND_TIMEOUT_MS = 500 };
// Registers the ping mailbox with the message layer on port 50688 (once the unit has its
// address); TRUE once done.
BOOLEAN T_N_PING_bSetUpNetwork(void);
// This unit's address as the ping streams' groups are made from (first octet lowest).
U32 T_N_PING_u32OwnAddress(void);
// A message to one unit from the ping mailbox, waiting for its transmission, or only posted
// when bNoWait: TRUE when it left (was posted).
BOOLEAN T_N_PING_bSendMessage(const GMSG_ADDRESS* pDest, U32 u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload,
                              BOOLEAN bNoWait);
// A raw ping record (an H_MEMORY block, always taken) to a stream group and port through the
// UDP send task, cut into segments.
BOOLEAN T_N_PING_bSendRecord(U32 u32Group, U32 u32Port, U8* pu8Record, U32 u32Length);
// Closes the message layer's connection to a peer.
void T_N_PING_vDisconnectPeer(const GMSG_ADDRESS* pPeer);
// Asks the multicast receiver task to join or leave a stream; its records go to M_NETPING.
void T_N_PING_vStreamRegister(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32Source);
// Tests: while a sink is set every message (its payload's wire bytes) and ping record (id
// GMSG_ID_SONAR_RECEIVE_DATA, the group and port as its address) goes to it; its answer is the
// send's. u32OwnIp stands for the unit's address.
typedef BOOLEAN (*SONAR_SEND_SINK)(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8, U32 u32Length);
void T_N_PING_vSetSendSink(SONAR_SEND_SINK pfnSink, U32 u32OwnIp);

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
// Copies the source's saved settings into the keys in use; put off until the saved settings are
// registered (below).
void T_N_PING_vUpdateLocalDatabaseItems(U16 u16Index);
// The saved settings are registered (the ping task's and their other owners'): the copies put
// off until now are made. Under RES_SONAR_SHARE.
void T_N_PING_vSavedSettingsRegistered(void);
// Tests of the start-up: back to before the registration, no copy put off.
void T_N_PING_vForgetSavedSettingsForTest(void);
void T_N_PING_vSetConnected(NET_SOURCE_TYPE eNetSourceType, BOOLEAN bComposite);
void T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource);
// The source no longer comes from that server when it is the stored one: peer, monitor and
// address dropped, the source disconnected.
void T_N_PING_vForgetServer(U32 u32ServerIP, U32 u32SonarSource);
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
// A ping a server sent as a message: connects a registering source, feeds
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
