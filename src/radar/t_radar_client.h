// The radar client (task 56, mailbox M_RADAR_CLIENT, unit-network port 50113) of every unit:
// finds the radar master through service discovery, registers with its pulse-radar server,
// joins the radar picture multicast (port 50881) and feeds the local radar data task with its
// sweeps and blank sectors, relays the user's radar settings to the server and applies the
// server's setting changes here. On the master itself it only tells the radar view when
// transmission has to be restarted. A unit not in normal run stays idle.
#pragma once

#include "gmsg.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "u_radar.h"

void T_RADAR_CLIENT_vMain(void);

// ---- The task's steps, also driven one by one by the tests ----
// Publishes the mailbox, writes the defaults and registers for the radar items.
void T_RADAR_CLIENT_vStart(void);
// One mail of M_RADAR_CLIENT (the caller disposes of it; a multicast body is freed here).
void T_RADAR_CLIENT_vHandleMail(GENERIC_MESSAGE* pMail);
// One expiry of SEMA_TIMER_RADAR_CLIENT_XMIT or SEMA_TIMER_RADAR_CLIENT_HB.
void T_RADAR_CLIENT_vOnTimer(SEMA Sema);

void T_RADAR_CLIENT_vSetDefaults(BOOLEAN bSetFactoryDefaults);
BOOLEAN T_RADAR_CLIENT_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// One step of the network state machine (every 10 s).
void T_RADAR_CLIENT_vSetupNetworkInterface(void);
// One datagram of the master's multicast (the caller keeps the bytes).
void T_RADAR_CLIENT_vHandleDatagram(const U8* pu8Data, U32 u32Length);

// The network states: multicast joined, register request sent.
BOOLEAN T_RADAR_CLIENT_bJoined(void);
BOOLEAN T_RADAR_CLIENT_bSynchronised(void);
// The state name of the log lines ("Not Present" .. "Tune Fail").
const char* T_RADAR_CLIENT_pcStateName(U32 u32State);

// ---- Seams of the tests and benchmarks ----
// What the client asks of the network and discovery; a null member (or a null table) is the
// real call.
typedef struct {
  BOOLEAN (*pfnAddressReady)(void);
  BOOLEAN (*pfnIsRadarMaster)(U32* pu32Address);
  BOOLEAN (*pfnFindRadarMaster)(char* pcServerIp, char* pcMulticastIp, U32* pu32MasterState);
  void (*pfnOwnAddress)(char* pcIp);
  BOOLEAN (*pfnRegisterMailbox)(void);
  void (*pfnUnregisterMailbox)(void);
  BOOLEAN (*pfnMulticast)(const char* pcGroup, BOOLEAN bJoin);
  // A message to the server: GMSG_ID_RADAR_REQUEST_DATA (radarRequestDataType) or
  // GMSG_ID_RADAR_SETTING_CHANGE (RADAR_SETTING_CHANGE).
  BOOLEAN (*pfnSend)(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE u32MsgId, const void* pvMsg);
} T_RADAR_CLIENT_NET;
void T_RADAR_CLIENT_vSetNetForTest(const T_RADAR_CLIENT_NET* pNet);
// The millisecond clock of the watchdog (null: the monotonic clock).
void T_RADAR_CLIENT_vSetClockForTest(U32 (*pfnNowMs)(void));

// The radar view task's call for the simulation message (t_radar_message).
void T_RADAR_vLoadSimMessageLayer(BOOLEAN bShow);
