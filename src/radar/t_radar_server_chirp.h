// The chirp-radar server (task 69, mailboxes M_CHIRP_RADAR_SERVER on the radar's device channel
// 224.0.0.1:5800 and M_DATA_CHIRP_RADAR_SERVER on its spoke stream): on every unit it makes the
// network deliver the radar's multicast, learns the radar's endpoints from its announcements,
// keeps it alive with a heartbeat, turns its status into the radar items and the user's changes
// into control messages, forwards its spokes to the radar data task and, in the simulation
// states, plays the recording "ChirpRadarRecording".
#pragma once

#include "gmsg.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "u_radar.h"
#include "u_radar_server_chirp.h"

void T_RADAR_SERVER_CHIRP_vMain(void);

// ---- The task's steps, also driven one by one by the tests ----
// Publishes the mailbox, writes the defaults and registers for the radar items.
void T_RADAR_SERVER_CHIRP_vStart(void);
// One mail of either mailbox (the caller disposes of it).
void T_RADAR_SERVER_CHIRP_vHandleMail(MBOX Mailbox, GENERIC_MESSAGE* pMail);
// One expiry of a timer semaphore (286, 287, 291).
void T_RADAR_SERVER_CHIRP_vOnTimer(SEMA Sema);

BOOLEAN T_RADAR_SERVER_CHIRP_bHandleRunSystem(void);
BOOLEAN T_RADAR_SERVER_CHIRP_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// The datagram reader behind T_RADAR_SERVER_CHIRP_bHandleDataRecieve (mailbox 78 or 79).
void T_RADAR_SERVER_CHIRP_vHandleDatagram(MBOX Mailbox, const U8* pu8Data, U32 u32Length);
void T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE eRadarState);
QARVEL_MODE T_RADAR_SERVER_CHIRP_eRadarMode(void);
void T_RADAR_SERVER_CHIRP_vSetDefaults(BOOLEAN bSetFactoryDefaults);
void T_RADAR_SERVER_CHIRP_vResetLocalItems(void);
void T_RADAR_SERVER_CHIRP_vSimulateRadar(void);
void T_RADAR_SERVER_CHIRP_vStartTimer(U32 u32DelayTime, U32 u32RunTime, int nSema);
void T_RADAR_SERVER_CHIRP_vCancelTimer(int nSema);

// From the radar view's message boxes, in the caller's thread: they only send.
void T_RADAR_SERVER_CHIRP_vPowerDownRadar(void);
void T_RADAR_SERVER_CHIRP_vConnectToRadar(void);

// ---- Seams of the tests and benchmarks ----
// The millisecond clock of the radar's silence (null: the monotonic clock).
void T_RADAR_SERVER_CHIRP_vSetClockForTest(U32 (*pfnNowMs)(void));
// TRUE: the run-system and heartbeat set-up leave the network alone (no membership report, no
// mailbox registration).
void T_RADAR_SERVER_CHIRP_vSetNoNetworkForTest(BOOLEAN bNoNetwork);
// TRUE: of the network set-up only the membership report (no mailbox registration).
void T_RADAR_SERVER_CHIRP_vSetJoinOnlyForTest(BOOLEAN bJoinOnly);
// Tests only: the membership-report set-ups that failed since the last one that succeeded.
U32 T_RADAR_SERVER_CHIRP_u32JoinFailuresForTest(void);
// The run-system step in the given system state without timers or network (benchmarks, fuzzing).
void T_RADAR_SERVER_CHIRP_vRunForTest(U32 u32SystemState);
// TRUE while the playback timer is started (it is only while a recording is open).
BOOLEAN T_RADAR_SERVER_CHIRP_bPlaybackTimerForTest(void);
// The directory of "ChirpRadarRecording" (the data directory when not set).
void T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(const char* pcDirectory);
// The spoke group and port in use (first octet in the lowest byte), and whether mailbox 79 is
// registered on it.
void T_RADAR_SERVER_CHIRP_vDataGroup(U32* pu32Group, U16* pu16Port, BOOLEAN* pbRegistered);

// The radar view task's calls (t_radar_menu, t_radar_message).
void T_RADAR_vStartChirpTransmit(void);
void T_RADAR_vStopChirpTransmit(void);
