// The pulse-radar server (task 54, mailboxes M_RADAR_SERVER on UDP port 10001 and
// M_RADAR_SERVER_TCP on port 50112): on the unit wired to the radar it finds and configures
// the radar, follows its state, turns the radar settings into commands, keeps the registered
// client units in step, forwards the radar's picture to them and, in the simulation states,
// plays the recording "RadarRecording".
#pragma once

#include "gmsg.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "u_radar.h"

void T_RADAR_SERVER_vMain(void);

// ---- The task's steps, also driven one by one by the tests ----
// Publishes the mailboxes, writes the defaults and registers for the radar items.
void T_RADAR_SERVER_vStart(void);
// One mail of either mailbox (the caller disposes of it).
void T_RADAR_SERVER_vHandleMail(MBOX Mailbox, GENERIC_MESSAGE* pMail);
// One expiry of a timer semaphore (215 .. 218, 228).
void T_RADAR_SERVER_vOnTimer(SEMA Sema);

BOOLEAN T_RADAR_SERVER_bHandleRunSystem(void);
void T_RADAR_SERVER_vSetDefaults(BOOLEAN bSetFactoryDefaults);
void T_RADAR_SERVER_vResetLocalItems(void);
BOOLEAN T_RADAR_SERVER_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// The datagram reader behind T_RADAR_SERVER_bHandleDataRecieve: bytes from a source address
// (first octet in the lowest byte).
void T_RADAR_SERVER_vHandleDatagram(const U8* pu8Data, U32 u32Length, U32 u32SourceAddress);
void T_RADAR_SERVER_vSetRadarState(RADAR_STATE eRadarState);
RADAR_STATE T_RADAR_SERVER_eRadarState(void);
void T_RADAR_SERVER_vPostWarmUpProcessing(void);
void T_RADAR_SERVER_vSetupForTransmission(void);
void T_RADAR_SERVER_vSetGainSTCDefaults(U32 u32SavedModel, U32 u32Model);
void T_RADAR_SERVER_vSimulateRadar(void);
void T_RADAR_SERVER_vStartTimer(U32 u32DelayTime, U32 u32RunTime, int nSema);
void T_RADAR_SERVER_vCancelTimer(int nSema);

// ---- Clients ----
BOOLEAN T_RADAR_SERVER_bRegisterNetworkDestination(void* networkDestinations, const GMSG_ADDRESS* destAddr,
                                                   BOOLEAN bRegister, U32 userData);
void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID Fcid, const void* pData);
BOOLEAN T_RADAR_SERVER_bSynchronizeNewClientControls(const GMSG_ADDRESS* pClient);
void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8* pu8Data, U32 u32Length);
U32 T_RADAR_SERVER_u32ClientCount(void);

// ---- Seams of the tests and benchmarks ----
// Where setting changes to clients go instead of the network (the client's address with its
// port 50113, the message); null restores the network.
typedef BOOLEAN (*T_RADAR_SERVER_CLIENT_SEND_FP)(const GMSG_ADDRESS* pTo, const RADAR_SETTING_CHANGE* pMsg);
void T_RADAR_SERVER_vSetClientSendForTest(T_RADAR_SERVER_CLIENT_SEND_FP pfnSend);
// Where multicast copies go instead of the network; the block is the callee's on TRUE.
typedef BOOLEAN (*T_RADAR_SERVER_MULTICAST_FP)(void* pvBlock, U32 u32Length);
void T_RADAR_SERVER_vSetMulticastForTest(T_RADAR_SERVER_MULTICAST_FP pfnSend);
// The millisecond clock the supervision reads (null: the monotonic clock).
void T_RADAR_SERVER_vSetClockForTest(U32 (*pfnNowMs)(void));
// Prepares the server as a master in the given system state without the network (no mailbox
// registration), as the run-system command does on a master.
void T_RADAR_SERVER_vRunAsMasterForTest(U32 u32SystemState);
// The directory of "RadarRecording" (the data directory when not set).
void T_RADAR_SERVER_vSetRecordingDirectory(const char* pcDirectory);

// The radar view task's calls (t_radar_menu, t_radar_message).
void T_RADAR_vToggleStartTransmission(void);
void T_RADAR_vToggleStopTransmission(void);
void T_RADAR_vToggleTimedTransmission(void);
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow);
