// The NMEA task's network GPS service: as a server it keeps the units that subscribed to one of
// this unit's GPS receivers (the sentences are forwarded by t_nmea_out.cpp); as a client it
// subscribes to the GPS of the unit the discovery client chose, parses the relayed sentences as
// its network GPS and watches the server for silence. Messages of class 22, port 50560.
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_nmea_compass.h"
#include "t_nmea_gps.h"
#include "t_nmea_int.h"
#include "t_nmea_nbr.h"
#include "t_nmea_net.h"
#include "t_nmea_out.h"
#include "t_slp_client.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_server_monitor.h"
#include "u_utils.h"
#include "u_view.h"

// Unit-network mails enter at T_NMEA_vHandleNetworkMail and reach the handlers of
// s_NMEA_MsgMapInfo once T_NMEA_vSetupNetworkService has registered that table. The server half
// keeps its state in the list behind T_NMEA_pvGPSDestinations, one heap record per client host.
// The client half rests on three statics that change together: the subscribed flag, the server's
// address and the monitor handle. Relayed text is not parsed here but posted back to M_NMEA as a
// mail. Gaining or losing a server is reported to M_SLPCLIENT.
static const G_DATA_TYPE* const DT_NMEA_REQUEST_DATA_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_NMEA_REQUEST_DATA =
    G_DATATYPE_STRUCT(DT_NMEA_REQUEST_DATA, NMEA_REQUEST_DATA_TYPE, DT_NMEA_REQUEST_DATA_MEMBER_LIST);

static BOOLEAN s_bRegistered = FALSE;
// TRUE once a subscription request has been sent, not when the first sentence arrives. Disconnect
// and timeout mails about the server count only while it is set.
static BOOLEAN s_bUsingNetworkServer = FALSE;
// Stays filled in after a disconnect or a timeout, so that the lost mail can still name the
// server; unsubscribing zeroes it.
static GMSG_ADDRESS s_sServerAddress;
// Negative until set-up allocates a monitor; each use in this module tests for that first.
static S32 s_s32ServerMonitorHandle = -1;

static BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static BOOLEAN T_NMEA_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static BOOLEAN T_NMEA_bHandleStatus(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
static BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static BOOLEAN T_NMEA_bHandleChartGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
// Pairs each message id with its handler and the type its body is decoded to; the zero entry ends
// the table.
static const GMSG_MAP_INFO s_NMEA_MsgMapInfo[] = {
    {GMSG_ID_NMEA_REQUEST_DATA, T_NMEA_bHandleNewDataRequest, &DT_NMEA_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_NMEA_RECEIVE_DATA, T_NMEA_bHandleDataRecieve, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_STATUS, T_NMEA_bHandleStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_DIAG_GPS_DATA, T_NMEA_bHandleDiagGPSData, &DT_DATASTR, nullptr, nullptr},
    {GMSG_ID_NMEA_SEND_CHART_GPS_DATA, T_NMEA_bHandleChartGPSData, &DT_DATASTR, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

static void* Destinations(void) { return T_NMEA_pvGPSDestinations(); }

static void s_mailSlp(GENERIC_MESSAGE* m)
{
  // A mail that was sent belongs to the receiver; one that the mailbox did not take is freed here.
  if (L_MBOX_Send(M_SLPCLIENT, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static void s_mailConnected(void)
{
  auto* m = (NETWORK_SERVER_CONNECT_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECT_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE;
  m->sServerAddress = s_sServerAddress;
  m->eService = NMEA_SERVICE_SEL_GPS;
  s_mailSlp(&m->header);
}

static void s_mailLost(CONNECTION_LOST_REASON eReason)
{
  auto* m = (NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
  m->u32SourceEnum = NMEA_GPS_SOURCE_LOST_DIALOG;
  m->sServerAddress = s_sServerAddress;
  m->eConnectionLostReason = eReason;
  s_mailSlp(&m->header);
}

static BOOLEAN s_sameHost(const GMSG_ADDRESS* a, const GMSG_ADDRESS* b)
{
  // Only the IP address is compared, not the port, so two connections from one host count as the
  // same peer.
  return a->uAddr.Socket.u32Address == b->uAddr.Socket.u32Address;
}

// ---- set-up ----

void T_NMEA_vSetupNetworkService(void)
{
  // May be called again and again: nothing happens until the unit has its address, and a failed
  // registration leaves the flag clear, so the next call tries again.
  if (s_bRegistered || !T_ETHERNET_bIsAddressReady()) return;
  if (!U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, s_NMEA_MsgMapInfo, NMEA_SERVICE_PORT)) {
    log_me("T_NMEA_SetupNetworkInterface: cannot register with the unit network\n");
    return;
  }
  // An existing list is kept, since it holds the client records.
  if (!Destinations()) T_NMEA_vSetGPSDestinations(U_NETWORKDEST_pvNew());
  if (s_s32ServerMonitorHandle < 0) {
    s_s32ServerMonitorHandle = U_SERVER_MONITOR_u32Allocate();
    U_SERVER_MONITOR_vSetUserName(s_s32ServerMonitorHandle, "T_NMEA");
    U_SERVER_MONITOR_vSetMailbox(s_s32ServerMonitorHandle, M_NMEA);
    U_SERVER_MONITOR_vSetTimeoutInterval(s_s32ServerMonitorHandle, NMEA_SERVER_TIMEOUT_MS);
  }
  s_bRegistered = TRUE;
}

// ---- server ----

// Removes the client at that host from the list and frees its record; FALSE when none is listed.
static BOOLEAN s_removeClient(const GMSG_ADDRESS* pAddress)
{
  void* list = Destinations();
  if (!list) return FALSE;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(list, &index, &user)) {
    if (!s_sameHost(a, pAddress)) continue;
    // The address is copied first, so that the call that changes the list does not work from the
    // pointer the list handed out. The walk ends with this removal and never continues over a
    // changed list.
    const GMSG_ADDRESS held = *a;
    U_NETWORKDEST_bRegisterNetworkDestination(list, &held, FALSE, user);
    if (user) H_MEMORY_vFree((void*)user);
    return TRUE;
  }
  return FALSE;
}

// Handles both subscribing and unsubscribing. A client that held the internal source and now sends
// flag 1 with the external one loses its old record and gets a new one, with diagnostic mode off
// until it asks for it again.
static BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const NMEA_REQUEST_DATA_TYPE* r = (const NMEA_REQUEST_DATA_TYPE*)pMsgInfo->pStructMsg;
  void* list = Destinations();
  if (!r || !list) return TRUE;
  const GMSG_ADDRESS* from = &pMsgInfo->pMsgHeader->SrcAddress;
  log_me("T_NMEA_bHandleNewDataRequest: registerFlag %u source %u from %08X\n", (unsigned)r->registerFlag,
         (unsigned)r->source, from->uAddr.Socket.u32Address);
  // One record per client: a new subscription replaces the old one.
  s_removeClient(from);
  // Flag 0 means unsubscribe, which the removal above has already done.
  if (r->registerFlag == 0) return TRUE;
  auto* client = (NMEA_CLIENT_DATA_TYPE*)H_MEMORY_pvCalloc(1, sizeof(NMEA_CLIENT_DATA_TYPE));
  if (!client) return TRUE;
  client->gpsSourceID = (GPS_SOURCE_ID)r->source;
  client->bDiagMode = FALSE;
  // The list carries the record as its user data from here on, and s_removeClient frees it; if the
  // list refuses the entry, it must be freed here.
  if (!U_NETWORKDEST_bRegisterNetworkDestination(list, from, TRUE, (NETWORKDEST_USER_DATA)client))
    H_MEMORY_vFree(client);
  return TRUE;
}

// One client in diagnostic mode is enough for its source; clients of other sources do not count.
BOOLEAN T_NMEA_bClientWantsDiagGPSMode(GPS_SOURCE_ID eSourceID)
{
  const void* list = Destinations();
  if (!list) return FALSE;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (U_NETWORKDEST_gapNext(list, &index, &user)) {
    const NMEA_CLIENT_DATA_TYPE* c = (const NMEA_CLIENT_DATA_TYPE*)user;
    if (c && c->gpsSourceID == eSourceID && c->bDiagMode) return TRUE;
  }
  return FALSE;
}

static void s_setClientMode(const GMSG_ADDRESS* pFrom, BOOLEAN bDiag)
{
  NETWORKDEST_USER_DATA user = 0;
  U_NETWORKDEST_vFindUserData(Destinations(), pFrom->uAddr.Socket.u32Address, &user);
  auto* c = (NMEA_CLIENT_DATA_TYPE*)user;
  // A mode message from a host without a subscription has no record to change and is dropped.
  if (!c) return;
  c->bDiagMode = bDiag;
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(c->gpsSourceID);
  // Only a source on a serial port has a receiver whose sentence set can be changed.
  if (p && p->pSerialInfo) T_NMEA_vSetupSentences(p, NMEA_CURRENT_VIEW);
}

static BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_setClientMode(&pMsgInfo->pMsgHeader->SrcAddress, TRUE);
  return TRUE;
}

static BOOLEAN T_NMEA_bHandleChartGPSData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_setClientMode(&pMsgInfo->pMsgHeader->SrcAddress, FALSE);
  return TRUE;
}

// ---- client ----

static void s_monitor(BOOLEAN bActive)
{
  if (s_s32ServerMonitorHandle < 0) return;
  // The address is set before the monitor is switched on, so that it watches the present server
  // and not the one before.
  if (bActive) U_SERVER_MONITOR_vSetServerAddress(s_s32ServerMonitorHandle, &s_sServerAddress);
  U_SERVER_MONITOR_vSetActive(s_s32ServerMonitorHandle, bActive);
}

// Tells the server which mode this unit's view needs. The message id alone carries the choice: the
// GPS diagnostic and in-line test views ask for diagnostic data, all others for chart data.
static void s_sendRate(S32 eView)
{
  if (eView == NMEA_CURRENT_VIEW) eView = (S32)U_VIEW_eCurrentView();
  const GMSG_ID_TYPE id = (eView == DIAGNOSTIC_GPS_CARTOGRAPHY || eView == IN_LINE_TEST_LAYER)
                              ? (GMSG_ID_TYPE)GMSG_ID_NMEA_SEND_DIAG_GPS_DATA
                              : (GMSG_ID_TYPE)GMSG_ID_NMEA_SEND_CHART_GPS_DATA;
  char empty[1] = {0};
  U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress, id, &DT_DATASTR, empty, 0);
}

static void T_NMEA_vUnregisterForNetworkData(void)
{
  // Flag 0 makes the server drop this unit's record; it does not look at the source then.
  NMEA_REQUEST_DATA_TYPE r = {0, 0};
  if (U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &r, 0))
    s_bUsingNetworkServer = FALSE;
  s_monitor(FALSE);
  // Cleared last, because the request above is sent to this address.
  memset(&s_sServerAddress, 0, sizeof s_sServerAddress);
}

// The network port's compass is forgotten with its server.
static void T_NMEA_vResetCompassAndMenu(void)
{
  H_DATABASE_bUpdateValueU32(FCC("GPSC"), 0, P_NORMAL);
  if (NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ID_NETWORK_GPS)) p->eGPSType = GPS_TYPE_DISCONNECTED;
  T_NMEA_vUpdateNavCompassMenus();
}

static void T_NMEA_bHandleServerConnection(const NETWORK_REGISTER_4DATA_MESSAGE* m)
{
  if (m->bRegister) {
    // userData 0 selects the server's external receiver, any other value its internal one.
    const GPS_SOURCE_ID source = m->userData == 0 ? ID_EXTERNAL_GPS : ID_INTERNAL_GPS;
    // The old server must be left before its address is overwritten, or the unsubscribe request
    // would go to the new one.
    if (s_bUsingNetworkServer) T_NMEA_vUnregisterForNetworkData();
    GMSG_vMakeSocketAddress(&s_sServerAddress, m->ip, m->port);
    NMEA_REQUEST_DATA_TYPE r = {1, (U32)source};
    if (!U_GMSG_bSendMsgNoReply(M_NMEA, &s_sServerAddress, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &r, 0)) {
      s_bUsingNetworkServer = FALSE;
      s_monitor(FALSE);
      // Sent while s_sServerAddress still holds the server that was tried, since the mail copies
      // it.
      s_mailLost(CONNECTION_LOST_REG_FAILED);
      log_me("T_NMEA_bHandleServerConnection GPS Registration failed\n");
      H_DATABASE_bUpdateValueU32(FCC("SGPP"), NMEA_GPS_OVERRIDE_NETWORK, P_NORMAL);
      H_DATABASE_bUpdateValueU32(FCC("SGPP"), NMEA_GPS_OVERRIDE_EXTERNAL, P_NORMAL);
    } else {
      s_bUsingNetworkServer = TRUE;
      s_monitor(TRUE);
      s_mailConnected();
      // Has to follow the subscription request: the server sets the mode in the record which that
      // request creates.
      s_sendRate(NMEA_CURRENT_VIEW);
      H_DATABASE_bUpdateValueU32(FCC("SGPP"), NMEA_GPS_OVERRIDE_NETWORK, P_NORMAL);
    }
  } else {
    if (s_bUsingNetworkServer) T_NMEA_vUnregisterForNetworkData();
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), NMEA_GPS_OVERRIDE_NETWORK, P_NORMAL);
    // Picks the local receiver to return to: 0 and 255 give external, anything else, such as 1,
    // gives internal.
    const BOOLEAN external = m->userDataLocal == 0 || m->userDataLocal == 255;
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), external ? NMEA_GPS_OVERRIDE_EXTERNAL : NMEA_GPS_OVERRIDE_INTERNAL,
                               P_NORMAL);
  }
  T_NMEA_vResetCompassAndMenu();
}

static BOOLEAN T_NMEA_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const char* text = (const char*)pMsgInfo->pStructMsg;
  // Counted before the text is looked at, so even a message without text shows that the server is
  // alive.
  if (s_s32ServerMonitorHandle >= 0) U_SERVER_MONITOR_vReceivedMessage(s_s32ServerMonitorHandle);
  if (!text) return TRUE;
  auto* m = (NMEA_NETWORK_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NMEA_NETWORK_MESSAGE));
  if (!m) return TRUE;
  m->Header.Cmd = CMD_ID_NETWORK_NMEA_MESSAGE;
  // The mail is handled later from the task's queue, so it carries its own copy of the text. If
  // copying or sending fails, text and mail are both released here.
  m->cpMessage = U_UTILS_strdup(text);
  if (!m->cpMessage || L_MBOX_Send(M_NMEA, &m->Header.msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(m->cpMessage);
    H_MEMORY_vFree(m);
  }
  return TRUE;
}

static void T_NMEA_bHandlePeerDisconnect(const GMSG_ADDRESS* pPeer)
{
  // The same host can be this unit's server and also one of its clients, so both roles are
  // checked.
  if (s_bUsingNetworkServer && s_sameHost(pPeer, &s_sServerAddress)) {
    s_bUsingNetworkServer = FALSE;
    s_monitor(FALSE);
    s_mailLost(CONNECTION_LOST_DISCONNECT);
  }
  s_removeClient(pPeer);
}

void T_NMEA_vHandleNetworkMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_GMSG_RECEIVE: U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail); break;
    case CMD_ID_NETWORK_REGISTER_4DATA: T_NMEA_bHandleServerConnection((const NETWORK_REGISTER_4DATA_MESSAGE*)pMail); break;
    case CMD_ID_GMSG_DISCONNECT:
    // A client that has gone silent is treated like one that disconnected: its record is removed.
    case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      T_NMEA_bHandlePeerDisconnect(&((const MSG_GMSG_DISCONNECT*)pMail)->Address);
      break;
    case CMD_ID_SERVER_MONITOR_TIMEOUT: {
      const GMSG_ADDRESS* a = &((const MSG_GMSG_DISCONNECT*)pMail)->Address;
      // Ignores a late timeout: after a change from server A to server B, one that still names A
      // must not end the subscription to B.
      if (!s_bUsingNetworkServer || !s_sameHost(a, &s_sServerAddress)) break;
      log_me("T_NMEA: GPS server %08X silent\n", a->uAddr.Socket.u32Address);
      // Cleared before the disconnect below, so that a disconnect mail for this server arriving
      // afterwards does not report the loss a second time.
      s_bUsingNetworkServer = FALSE;
      s_monitor(FALSE);
      s_mailLost(CONNECTION_LOST_TIMEOUT);
      U_GMSG_bDisconnect(M_NMEA, &s_sServerAddress);
      break;
    }
    default: break;
  }
}

void T_NMEA_vNetworkViewChanged(S32 eView)
{
  // Without a subscription there is no server to tell; a new one sends the mode for the current
  // view itself.
  if (s_bUsingNetworkServer) s_sendRate(eView);
}

void T_NMEA_vNetworkShutdown(void)
{
  // Ends only the subscription to the server; this unit's own client list and its registration
  // stay as they are.
  if (s_bUsingNetworkServer) T_NMEA_vUnregisterForNetworkData();
}

BOOLEAN T_NMEA_bUsingNetworkServer(void) { return s_bUsingNetworkServer; }
