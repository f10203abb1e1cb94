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
#include "t_n_ping_net.h"
#include "t_slp_client.h"
#include "t_sudp_in.h"
#include "t_startup.h"
#include "u_ping.h"
#include "u_server_monitor.h"


static std::mutex s_lock;  // monitors and transducers: set from the ping task, read here
static S32 s_monitorHandle[NUM_SONAR_SOURCES] = {-1, -1, -1, -1};  // server-monitor slots
static PING_DESCRIPTOR s_scratch;  // a received ping before it gets a descriptor of the pool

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
  T_N_PING_vUnregisterForNetworkData(u32Ip, u32Port, (U32)index);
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
  if (!result || index < 0 || pMsg->bRegister) return result;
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

// A whole record of a stream: decoded into a ping for the processing task, unless its group
// names no sonar kind. The record's bytes are this task's to free.
void T_NET_PING_RECEIVE_vHandleMail(GENERIC_MESSAGE* pMail)
{
  if (pMail->Cmd != CMD_ID_SUDP_IN_RECEIVE) return;
  MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)pMail;
  char group[SUDP_GROUP_TEXT_BYTES + 1] = {};
  memcpy(group, m->mcastAddress, SUDP_GROUP_TEXT_BYTES);
  if (m->cpMessageBody && s_scratch.pu8RawSonarData &&
      T_N_PING_SHARE_bDecodeRawRecord(m->cpMessageBody, m->u32MessageLength, &s_scratch, PING_SAMPLE_BUFFER_BYTES)) {
    const U16 index = T_NET_PING_RECEIVE_u16MulticastToIndex(group, s_scratch.u8Transducer);
    // A 2-D ping above 250 kHz is shown as the high-frequency beam.
    if (index == SONAR_SOURCE_2D && s_scratch.u32TransmitFrequencyHertz > 250000) s_scratch.Beam = (BEAM)0;
    if (index != NET_PING_INDEX_NONE) T_N_PING_vTakeNetworkPing(&s_scratch);
  }
  H_MEMORY_vFree(m->cpMessageBody);
  m->cpMessageBody = nullptr;
}



void T_NET_PING_RECEIVE_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NET_PING_RECEIVE_vMain", (long)syscall(SYS_gettid));
  s_scratch.pu8RawSonarData = (U8*)H_MEMORY_pvMalloc(PING_SAMPLE_BUFFER_BYTES);
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWait(M_NETPING);
    if (!mail) continue;
    T_NET_PING_RECEIVE_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}
