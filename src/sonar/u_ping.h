// Shared ping state: the values about pinging that the ping task, the network ping receive
// task, the sonar history and the transducer module all see, and the lists of network
// clients of each sonar source. No lock is taken here: the client lists, server addresses
// and client states change only under RES_SONAR_SHARE, held by the callers.
#pragma once

#include "h_ping.h"
#include "t_startup.h"
#include "u_view.h"

// A network client of a sonar source; a list is headed by a pointer its owner keeps.
typedef struct sonarRegisteredClientNode {
  U32 u32ClientAddress;
  struct sonarRegisteredClientNode* next;
} sonarRegisteredClientNode;

// Per sonar source (index 0..3, not checked).
NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index);
void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eNewNetworkClientState, U16 u16Index);
void U_PING_vInitServerAddress(void);
void U_PING_vGetServerAddress(GMSG_ADDRESS* pAddress, U16 u16Index);
void U_PING_vSetServerAddress(GMSG_ADDRESS address, U16 u16Index);
S32 U_PING_s32GetServerMonitorHandle(U16 u16Index);
void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index);
// The first source whose monitor handle this is, else -1.
S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle);

// The system state as the ping task last applied it (set by the ping task only).
SYSTEM_STATE U_PING_eGetSystemState(void);
void U_PING_vSetSystemState(SYSTEM_STATE eNewSystemState);
BOOLEAN U_PING_bGetPlayback(void);
void U_PING_vSetPlayback(BOOLEAN bNewPlayback);

// Depth-to-ping logic.
BOOLEAN U_PING_bGetDeepWaterMode(void);
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWaterMode);
U32 U_PING_u32GetDepthKnownCnt(void);
void U_PING_vSetDepthKnownCnt(U32 u32Count);
void U_PING_vIncrementDepthKnownCnt(U32 u32IncrementValue);
float U_PING_fGetCurrentDepth(void);
void U_PING_vSetCurrentDepth(float fDepth);

BEAM U_PING_beamGetBeamSelected(void);
void U_PING_vSetBeamSelected(BEAM beam);
LAYER_ID U_PING_layeridGetCurrentView(void);
void U_PING_vSetCurrentView(LAYER_ID view);
BOOLEAN U_PING_bGetMSSDeployState(void);
void U_PING_vSetMSSDeployState(BOOLEAN bDeploy);

// Appends a client unless its address is listed already; deletes the first node of an
// address; deletes every node and empties the head. Each prints what it did.
void U_PING_vAddClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress);
void U_PING_vDeleteClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress);
void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode** p);
