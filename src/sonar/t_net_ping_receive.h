// The network ping receive task (task 61, mailbox M_NETPING): takes the whole ping records that
// the multicast receiver task hands it from the streams of the servers this unit takes sources
// from and hands each ping to processing. The registration with a remote server and the server
// monitors run in the ping task, on the discovery client's register mail.
#pragma once

#include "gmsg_address.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_slp_client.h"
#include "t_sudp_in.h"

void T_NET_PING_RECEIVE_vMain(void);
// The sonar index of a stream's ping by its group's second octet (and the transducer for
// octet 2); NET_PING_INDEX_NONE for a group of no sonar kind.
enum { NET_PING_INDEX_NONE = 4 };
U16 T_NET_PING_RECEIVE_u16MulticastToIndex(const char* pcGroup, U8 u8Transducer);
// One mail of M_NETPING: a stream's whole record (CMD_ID_SUDP_IN_RECEIVE), whose bytes it frees.
void T_NET_PING_RECEIVE_vHandleMail(GENERIC_MESSAGE* pMail);
// A stream's record (its bytes freed here) into a free descriptor of the ping queue, handed to
// processing when its source is connected and shown now: TRUE then. A registering source
// connects on its first record, which is dropped; every twelfth 2-D record asks the 2-D server
// for this unit's depth range.
BOOLEAN T_NET_PING_RECEIVE_bHandleReceiveSUDP(MSG_SUDP_IN_RECEIVE* m);
void T_NET_PING_RECEIVE_vSendDepthToPingToServer(void);
// Milliseconds time of the last ping of a sonar index (0 to 3).
U32 T_NET_PING_RECEIVE_u32LastUpdateTick(U16 u16Index);
// Tests: the model's imaging beams (set from the model at the task's start).
void T_NET_PING_RECEIVE_vSetZorbImagingSupported(BOOLEAN bSupported);
// The ping task's handling of CMD_ID_NETWORK_REGISTER_4DATA: asks the server for the source
// named by the mail's key ('SN2D', 'SNDI', 'SNSI', 'S360') or withdraws from it, reports the
// outcome to the discovery client and switches the source; FALSE when the request did not leave.
BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(const NETWORK_REGISTER_4DATA_MESSAGE* pMsg);
BOOLEAN T_NET_PING_RECEIVE_bRegisterForNetworkData(U32 u32Ip, U32 u32Port, U32 u32UserData);
BOOLEAN T_NET_PING_RECEIVE_bUnregisterForNetworkData(U32 u32Ip, U32 u32Port, U32 u32UserData);
// 'ISEN' after a registration change: on in playback, before the network is found, with a
// transducer connected and the sonar on, or while no 2-D, down- or side-looking source is local.
void T_NET_PING_RECEIVE_vSetSonarViewEnable(void);
// The receive side's twin of the ping task's source update.
void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
// The server monitor of a source: active while the source is shown from that server; a
// server silent for SONAR_SERVER_SILENCE_MS is reported to the ping task as lost.
void T_NET_PING_RECEIVE_vServerMonitor(U32 u32Source, const GMSG_ADDRESS* pServer, BOOLEAN bActive);
void T_NET_PING_RECEIVE_vServerHeard(U32 u32Source);
// After the ping task forgot a lost server: the sources it served come from this unit again.
void T_NET_PING_RECEIVE_vServerLost(void);

enum { SONAR_SERVER_SILENCE_MS = 5000 };
