// The network ping receive task and the registration with remote sonar servers (see the header).
#include "t_net_ping_receive.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_utils.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_task.h"
#include "s_transducer.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_depth.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_net_nbr.h"
#include "u_view.h"
#include "t_slp_client.h"
#include "t_sudp_in.h"
#include "t_startup.h"
#include "u_ping.h"
#include "u_server_monitor.h"


static std::mutex s_lock;  // monitors and transducers: set from the ping task, read here
static S32 s_monitorHandle[NUM_SONAR_SOURCES] = {-1, -1, -1, -1};  // server-monitor slots

void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType)
{
  log_me("[%d]%s: u32SonarSource=[%X],u16SourceType=[%u]", __LINE__, "T_NET_PING_RECEIVE_vUpdateSonarSource",
         u32SonarSource, (unsigned)u16SourceType);
}

// The source's slot of the server monitor, taken at first use: silence reported to the ping task.
static S32 s_monitor(U32 u32Source)
{
  static const char* const names[NUM_SONAR_SOURCES] = {"sonar 2D", "sonar DI", "sonar SI", "sonar 360"};
  if (s_monitorHandle[u32Source] < 0) {
    const S32 h = U_SERVER_MONITOR_u32Allocate();
    if (h < 0) return -1;
    U_SERVER_MONITOR_vSetMailbox(h, M_PING);
    U_SERVER_MONITOR_vSetTimeoutInterval(h, SONAR_SERVER_SILENCE_MS);
    U_SERVER_MONITOR_vSetUserName(h, names[u32Source]);
    s_monitorHandle[u32Source] = h;
  }
  return s_monitorHandle[u32Source];
}

void T_NET_PING_RECEIVE_vServerMonitor(U32 u32Source, const GMSG_ADDRESS* pServer, BOOLEAN bActive)
{
  if (u32Source >= NUM_SONAR_SOURCES) return;
  std::lock_guard<std::mutex> g(s_lock);
  const S32 h = s_monitor(u32Source);
  if (pServer) U_SERVER_MONITOR_vSetServerAddress(h, pServer);
  U_SERVER_MONITOR_vSetActive(h, bActive);
}

void T_NET_PING_RECEIVE_vServerHeard(U32 u32Source)
{
  if (u32Source >= NUM_SONAR_SOURCES) return;
  std::lock_guard<std::mutex> g(s_lock);
  U_SERVER_MONITOR_vReceivedMessage(s_monitor(u32Source));
}

void T_NET_PING_RECEIVE_vServerLost(void)
{
  for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s)
    if (U_PING_eGetNetworkClientState(s) != NETWORK_CLIENT_STATE_CONNECTED &&
        U_PING_eGetNetworkClientState(s) != NETWORK_CLIENT_STATE_LOCAL)
      T_N_PING_vSwitchToLocalSonar(s);
}

// ----- registering with a remote server (the ping task, on the discovery client's mail) -----

static S32 s_indexOfKey(U32 u32UserData)
{
  switch (u32UserData) {
    case FCC("SN2D"): return SONAR_SOURCE_2D;
    case FCC("SNDI"): return SONAR_SOURCE_DI;
    case FCC("SNSI"): return SONAR_SOURCE_SI;
    case FCC("S360"): return SONAR_SOURCE_360;
    default: return -1;
  }
}

static void s_mailToDiscovery(GENERIC_MESSAGE* m)
{
  if (L_MBOX_Send(M_SLPCLIENT, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static BOOLEAN s_sendRequest(const GMSG_ADDRESS* server, BOOLEAN bRegister, U32 index)
{
  sonarRequestDataType r = {bRegister ? 1u : 0u, bRegister ? (U32)SONAR_CLIENT_PING_ARRAY_LIMIT : 0u, index};
  return T_N_PING_bSendMessage(server, GMSG_ID_SONAR_REQUEST_DATA, &DT_SONAR_REQUEST_DATA, &r, FALSE);
}

BOOLEAN T_NET_PING_RECEIVE_bUnregisterForNetworkData(U32 u32Ip, U32 u32Port, U32 u32UserData)
{
  static const char fn[] = "T_NET_PING_RECEIVE_vUnregisterForNetworkData";
  const S32 index = s_indexOfKey(u32UserData);
  if (u32Ip == 0 || index < 0) return FALSE;
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, u32Ip, u32Port);
  if (!s_sendRequest(&server, FALSE, (U32)index)) {
    log_me("[%d]%s: U_GMSG_bSendMsgNoReply failed!", __LINE__, fn);
    return FALSE;
  }
  log_me("[%d]%s: U_GMSG_bSendMsgNoReply OK!", __LINE__, fn);
  // Withdraws this unit's use of the server as the source's server, when it is the stored one.
  T_N_PING_vForgetServer(u32Ip, (U32)index);
  T_N_PING_vLeavePingStream((U32)index, u32Ip);
  return TRUE;
}

BOOLEAN T_NET_PING_RECEIVE_bRegisterForNetworkData(U32 u32Ip, U32 u32Port, U32 u32UserData)
{
  const S32 index = s_indexOfKey(u32UserData);
  if (index < 0) return FALSE;
  GMSG_ADDRESS stored;
  U_PING_vGetServerAddress(&stored, (U16)index);
  if (stored.uAddr.Socket.u32Address != 0)
    T_NET_PING_RECEIVE_bUnregisterForNetworkData(stored.uAddr.Socket.u32Address, stored.uAddr.Socket.u32Port, u32UserData);
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, u32Ip, u32Port);
  if (!s_sendRequest(&server, TRUE, (U32)index)) {
    static const U32 lost[NUM_SONAR_SOURCES] = {10, 11, 12, 13};  // the kinds' "source lost" dialogs
    auto* m = (NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
    m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
    m->u32SourceEnum = lost[index];
    m->sServerAddress = server;
    m->eConnectionLostReason = CONNECTION_LOST_REG_FAILED;
    s_mailToDiscovery(&m->header);
    log_me("[%d]%s: U_GMSG_bSendMsgNoReply failed! from %08X\n", __LINE__, "T_NET_PING_RECEIVE_bRegisterForNetworkData",
           u32Ip);
    return FALSE;
  }
  U_PING_vSetServerAddress(server, (U16)index);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, (U16)index);
  T_N_PING_vJoinPingStream((U32)index, u32Ip);
  auto* m = (NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE));
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE;
  m->eServiceSel = (U32)index;
  m->sServerAddress = server;
  m->eConnectionReason = CONNECTION_SUCCESS_REG_SUCCESS;
  s_mailToDiscovery(&m->header);
  log_me("[%d]%s: registered for data source %d from %08X\n", __LINE__, "T_NET_PING_RECEIVE_bRegisterForNetworkData",
         (int)index, u32Ip);
  return TRUE;
}

static U32 s_selection(FOURCHARID key)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : 0xFFFFFFFFu;
}

// The sonar views stay enabled in playback, before the unit has found its network, with a
// transducer connected and the sonar on, and while no source is this unit's own.
void T_NET_PING_RECEIVE_vSetSonarViewEnable(void)
{
  BOOLEAN found = FALSE, foundValid = FALSE, sonarOn = FALSE, sonarOnValid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &found, &foundValid, nullptr);
  H_DATABASE_bFetchBoolean(FCC("SSEN"), &sonarOn, &sonarOnValid, nullptr);
  U32 itxd = 0;
  const BOOLEAN transducer = s_netFetchValidU32(FCC("ITXD"), &itxd) && itxd != 0 && itxd != ALL_ONES;
  BOOLEAN anyLocal = FALSE;
  for (U16 i : {(U16)SONAR_SOURCE_2D, (U16)SONAR_SOURCE_SI, (U16)SONAR_SOURCE_DI})
    anyLocal = anyLocal || U_PING_eGetNetworkClientState(i) == NETWORK_CLIENT_STATE_LOCAL;
  const BOOLEAN on = U_PING_bGetPlayback() || !(foundValid && found) || (transducer && sonarOnValid && sonarOn) ||
                     !anyLocal;
  H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), on, P_NORMAL);
}

// A 360 server taken or given up: its side-looking offer goes (the 360 source stands for it),
// the sweep menus follow; while the 360 transducer serves the side-looking source ('YST3' 16)
// that source is taken from or given back to the same server, with its displays.
static void s_360Connection(const NETWORK_REGISTER_4DATA_MESSAGE* pMsg)
{
  const BOOLEAN on = pMsg->bRegister;
  T_ETHERNET_vDeleteNetSource(T_SLP_CLIENT_u32GetSweepingMac(), SHARE_TRANSDUCER_360, SONAR_SOURCE_SI);
  vMenuPPIDisplay(on);
  vMenuSweepingSonarSettings(on);
  if (s_netFetchU32(FCC("YST3"), 0) != SHARE_TRANSDUCER_360) return;
  if (on) {
    T_NET_PING_RECEIVE_bRegisterForNetworkData(pMsg->ip, pMsg->port, FCC("SNSI"));
    T_NAV_vEnableSonarSIDisplays(TRUE, SHARE_TRANSDUCER_360);
    T_NAV_vEnableSonar360Displays(TRUE);
  } else {
    for (FOURCHARID k : {FCC("YISR"), FCC("YISS"), FCC("YQSO")}) H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("YASS"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("YQSS"), -1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("YQSR"), -1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("YSPL"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("YMDR"), FALSE, P_NORMAL);
    T_NET_PING_RECEIVE_bUnregisterForNetworkData(pMsg->ip, pMsg->port, FCC("SNSI"));
    T_NAV_vEnableSonarSIDisplays(FALSE, SHARE_TRANSDUCER_360);
  }
  T_NET_PING_RECEIVE_vSetSonarViewEnable();
}

BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(const NETWORK_REGISTER_4DATA_MESSAGE* pMsg)
{
  static const char fn[] = "T_NET_PING_RECEIVE_bHandleServerConnection";
  const S32 index = s_indexOfKey(pMsg->userData);
  BOOLEAN result;
  // The source is shown from the network before the request leaves: the switch starts the
  // source afresh, and the server's answer finds it registering.
  if (pMsg->bRegister && index >= 0) T_N_PING_vSwitchToNetworkSonar((U16)index, 0, s_selection(pMsg->userData));
  if (!pMsg->bRegister) {
    result = T_NET_PING_RECEIVE_bUnregisterForNetworkData(pMsg->ip, pMsg->port, pMsg->userData);
    log_me("[%d]%s: - unregister for data at %08X, bRV = %d\n", __LINE__, fn, pMsg->ip, (int)result);
  } else {
    result = T_NET_PING_RECEIVE_bRegisterForNetworkData(pMsg->ip, pMsg->port, pMsg->userData);
    log_me("[%d]%s: register for data at %08X, bRV = %d\n", __LINE__, fn, pMsg->ip, (int)result);
  }
  if (!result) return result;
  T_NET_PING_RECEIVE_vSetSonarViewEnable();
  if (index == SONAR_SOURCE_360) s_360Connection(pMsg);
  if (index < 0 || pMsg->bRegister) return result;
  // Withdrawn: the source follows the selection, this unit's own sonar or none.
  const U32 selection = s_selection(pMsg->userData);
  U32 own = 0;
  BOOLEAN ownValid = FALSE;
  H_DATABASE_bFetchU32(FCC("SMAC"), &own, &ownValid, nullptr);
  if (ownValid && (selection & 0xFFFFFF) == (own & 0xFFFFFF))
    T_N_PING_vSwitchToLocalSonar((U16)index);
  else
    T_N_PING_vUpdateSonarSource(selection, (U16)index);
  return result;
}

// ----- the task -----

U16 T_NET_PING_RECEIVE_u16MulticastToIndex(const char* pcGroup, U8 u8Transducer)
{
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!pcGroup || sscanf(pcGroup, "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return NET_PING_INDEX_NONE;
  switch (b) {
    case 0: case 5: return SONAR_SOURCE_2D;
    case 2:
      switch (u8Transducer) {
        case 15: case 17: case 18: case 28: case 30: case 33: case 35: return SONAR_SOURCE_DI;
        default: return SONAR_SOURCE_SI;
      }
    case 4: return SONAR_SOURCE_360;
    case 6: case 8: return SONAR_SOURCE_DI;
    case 7: return SONAR_SOURCE_SI;
    default: return NET_PING_INDEX_NONE;
  }
}

// ----- a stream's pings -----

static const U32 PING_BUFFER_WAIT_TICKS = 20;
static const U32 DEPTH_AFTER_PINGS = 10;  // the depth goes to the server once the count has passed it
static const U8 BEAM_ZORB_SIDE_LEFT = 0x81, BEAM_ZORB_SIDE_RIGHT = 0x82, BEAM_ZORB_DOWN = 0x83;

static U32 s_u32LastUpdateTick[NUM_SONAR_SOURCES];
static U32 s_u32Counter;  // 2-D pings since the last depth message
static BOOLEAN s_bZorbImagingSupported;

U32 T_NET_PING_RECEIVE_u32LastUpdateTick(U16 u16Index)
{
  return u16Index < NUM_SONAR_SOURCES ? s_u32LastUpdateTick[u16Index] : 0;
}

void T_NET_PING_RECEIVE_vSetZorbImagingSupported(BOOLEAN bSupported) { s_bZorbImagingSupported = bSupported; }

static void s_returnDescriptor(PING_DESCRIPTOR* p)
{
  if (L_QUEUE_PutWaitTicks(Q_PING, &p, PING_BUFFER_WAIT_TICKS) != 0)
    log_me("[%d]%s: cannot return ping buffer 0x%x\n", __LINE__, "T_NET_PING_RECEIVE_bHandleReceiveSUDP",
           (unsigned)(uintptr_t)p);
}

void T_NET_PING_RECEIVE_vSendDepthToPingToServer(void)
{
  float listen = 0;
  sonarPingDepthType d;
  d.fActualDepthToPing = (float)(int)fLocalFindDepthToPing(&listen);
  d.fActualDepthToListen = listen;
  log_me("[%d]%s: depth %.2f m, listen %.1f m, ping %.1f m\n", __LINE__, "T_NET_PING_RECEIVE_vSendDepthToPingToServer",
         s_netDepthMetres(), listen, d.fActualDepthToPing);
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, SONAR_SOURCE_2D);
  if (server.uAddr.Socket.u32Address != 0)
    T_N_PING_bSendMessage(&server, GMSG_ID_SONAR_PING_DEPTH_DATA, &DT_SONAR_PING_DEPTH, &d, TRUE);
}

// The first record of a registering source: the source connects with the server's transducer;
// a side-looking unit whose transducer also looks down serves the down-looking source too
// when both are chosen from it.
static void s_connect(U16 index)
{
  T_N_PING_vSetConnected((NET_SOURCE_TYPE)index, FALSE);
  if (index != SONAR_SOURCE_SI) return;
  const U32 t = s_netFetchU32(FCC("YST3"), 0);
  if ((t == 5 || t == 9 || t == 10 || t == 25 || t == 34) && s_selection(FCC("SNSI")) == s_selection(FCC("SNDI")))
    U_PING_vSetServerAddress(s_netServer(SONAR_SOURCE_SI), SONAR_SOURCE_DI);
}

static BOOLEAN s_sameHost(U32 a, U32 b)
{
  const GMSG_ADDRESS x = s_netServer(a), y = s_netServer(b);
  return s_netIp(&x) == s_netIp(&y);
}

// The servers heard: the index's slot, and the slots its pings stand for as well.
static void s_stamp(U16 index)
{
  T_NET_PING_RECEIVE_vServerHeard(index);
  if (index == SONAR_SOURCE_SI && s_sameHost(SONAR_SOURCE_SI, SONAR_SOURCE_DI)) T_NET_PING_RECEIVE_vServerHeard(SONAR_SOURCE_DI);
  const U32 si = s_netFetchU32(FCC("YST3"), 0);
  if (si == SHARE_TRANSDUCER_360 || si == SHARE_TRANSDUCER_360_SI) {
    if (index == SONAR_SOURCE_SI) T_NET_PING_RECEIVE_vServerHeard(SONAR_SOURCE_360);
    if (index == SONAR_SOURCE_360) T_NET_PING_RECEIVE_vServerHeard(SONAR_SOURCE_SI);
  }
  s_u32LastUpdateTick[index] = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// The view and the beam a ping is shown with: FALSE when it is not shown now.
static BOOLEAN s_adjust(PING_DESCRIPTOR* p, U16 index)
{
  const BOOLEAN sweeping = T_N_HISTORY_bIsSweepingView(U_VIEW_eCurrentView());
  switch (index) {
    case SONAR_SOURCE_360: return sweeping;
    case SONAR_SOURCE_SI:
      if (sweeping) return FALSE;
      if (s_bZorbImagingSupported && p->Beam == BEAM_ZORB_SIDE_LEFT) p->Beam = BEAM_SIDE_LEFT;
      if (s_bZorbImagingSupported && p->Beam == BEAM_ZORB_SIDE_RIGHT) p->Beam = BEAM_SIDE_RIGHT;
      return TRUE;
    case SONAR_SOURCE_DI:
      if (p->Beam != BEAM_ZORB_DOWN || s_bZorbImagingSupported) p->Beam = BEAM_DOWN_IMAGING;
      return TRUE;
    default:
      // A 2-D ping above 250 kHz is shown as the high-frequency beam's.
      if (p->u32TransmitFrequencyHertz > 250000) p->Beam = BEAM_LOW_FREQUENCY;
      return TRUE;
  }
}

BOOLEAN T_NET_PING_RECEIVE_bHandleReceiveSUDP(MSG_SUDP_IN_RECEIVE* m)
{
  static const char fn[] = "T_NET_PING_RECEIVE_bHandleReceiveSUDP";
  U8* body = m->cpMessageBody;
  m->cpMessageBody = nullptr;
  PING_DESCRIPTOR* p = nullptr;
  if (L_QUEUE_GetWaitTicks(Q_PING, &p, PING_BUFFER_WAIT_TICKS) != 0 || !p) {
    log_me("[%d]%s: cannot get ping buffer address 0x%x\n", __LINE__, fn, (unsigned)(uintptr_t)p);
    H_MEMORY_vFree(body);
    return FALSE;
  }
  // The image and its samples, copied once into the descriptor (its own buffers kept).
  const BOOLEAN whole = body && T_N_PING_SHARE_bDecodeRawRecord(body, m->u32MessageLength, p, PING_SAMPLE_BUFFER_BYTES);
  H_MEMORY_vFree(body);
  char group[SUDP_GROUP_TEXT_BYTES + 1] = {};
  memcpy(group, m->mcastAddress, SUDP_GROUP_TEXT_BYTES);
  const U16 index = whole ? T_NET_PING_RECEIVE_u16MulticastToIndex(group, p->u8Transducer) : (U16)NET_PING_INDEX_NONE;
  BOOLEAN shown = FALSE;
  if (index != NET_PING_INDEX_NONE) {
    const NETWORK_CLIENT_STATE state = U_PING_eGetNetworkClientState(index);
    if (state == NETWORK_CLIENT_STATE_REGISTER) {
      s_connect(index);  // this ping itself is dropped
    } else if (state == NETWORK_CLIENT_STATE_CONNECTED) {
      s_stamp(index);
      const BOOLEAN deployed = index != SONAR_SOURCE_360 || U_PING_bGetMSSDeployState();
      if (deployed && index == SONAR_SOURCE_2D) {
        if (s_u32Counter > DEPTH_AFTER_PINGS) {
          T_NET_PING_RECEIVE_vSendDepthToPingToServer();
          s_u32Counter = 0;
        } else {
          ++s_u32Counter;
        }
      }
      // The processing task keeps per-beam state for the five beams only.
      shown = deployed && U_PING_eGetSystemState() != STATE_PLAYBACK && s_adjust(p, index) && p->Beam <= BEAM_DOWN_IMAGING;
    }
  }
  if (!shown) {
    s_returnDescriptor(p);
    return FALSE;
  }
  PING_MESSAGE* out = (PING_MESSAGE*)H_MEMORY_pvMallocNoWait(sizeof(PING_MESSAGE));
  if (!out) {
    s_returnDescriptor(p);
    return FALSE;
  }
  memset(out, 0, sizeof *out);
  out->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  out->pReturnDescriptor = p;
  if (L_MBOX_Send(M_PROCESS, &out->Header.msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(out);
    s_returnDescriptor(p);
    return FALSE;
  }
  return TRUE;
}

// One mail of the task: a stream's whole record; the record's bytes are this task's to free.
void T_NET_PING_RECEIVE_vHandleMail(GENERIC_MESSAGE* pMail)
{
  if (pMail->Cmd == CMD_ID_SUDP_IN_RECEIVE) T_NET_PING_RECEIVE_bHandleReceiveSUDP((MSG_SUDP_IN_RECEIVE*)pMail);
}

void T_NET_PING_RECEIVE_vMain(void)
{
  // No network in ice-fishing mode.
  BOOLEAN ice = FALSE, iceValid = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, &iceValid, nullptr) && iceValid && ice) {
    L_TASK_Terminate(0);
    return;
  }
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NET_PING_RECEIVE_vMain", (long)syscall(SYS_gettid));
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  U_PING_vInitServerAddress();
  s_bZorbImagingSupported = S_TRANSDUCER_bZorbImagingSupportedByModel();
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWait(M_NETPING);
    if (!mail) continue;
    T_NET_PING_RECEIVE_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}
