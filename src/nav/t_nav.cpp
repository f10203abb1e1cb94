// The navigation task's loop: what it waits on, what each wait does, and its mail commands.
#include <sys/syscall.h>
#include <unistd.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "g_icon.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_nav_corvio.h"
#include "t_nav_icons.h"
#include "t_nav_mob.h"
#include "t_nav_network_share.h"
#include "t_nav_task.h"
#include "t_slp_client.h"  // NETWORK_REGISTER_4DATA_MESSAGE
#include "t_startup.h"
#include "t_view.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_wstring.h"

std::atomic<bool> g_NAV_bRegistered{false};
void* g_NAV_pNetworkDestinations = nullptr;
std::atomic<bool> g_NAV_bGPSDetected{false};
std::atomic<bool> g_NAV_bAISMenusRegistered{false};
std::atomic<bool> g_NAV_bUpdateHideStatus{false};
TIMER_INFO* g_NAV_pUpdateHideStatusTimer = nullptr;
TIMER_INFO* g_NAV_pAutoZoomTimer = nullptr;
std::atomic<bool> g_NAV_bInIceMode{false};
std::atomic<U32> g_NAV_u16MOBWaypoint{NAV_NO_MOB};
std::atomic<bool> g_NAV_bChartSnapEnable{false}, g_NAV_bCursorMoveKeyDown{false}, g_NAV_bCursorKeyBeep{true};
TIMER_INFO* g_NAV_pChartSnapTimer = nullptr;
MSG_KEY_CHANGE g_NAV_lastCursorKeyChange = {};
void (*g_NAV_pEndNavigationComplete)(void) = nullptr;

const SEMA g_NAV_aWaitList[] = {SEMA_MBOX_NAV,          SEMA_TIMER_NAV,   SEMA_TIMER_WAYPOINT_TIMER,
                                SEMA_KEYBOARD_LONG_GOTO, SEMA_GPS_DETECTED, SEMA_NAVI_AUTOZOOM_RESTORE,
                                SEMA_CURSOR_STOP,        0};

BOOLEAN T_NAV_bGPSDetected(void) { return g_NAV_bGPSDetected.load() ? TRUE : FALSE; }
BOOLEAN T_NAV_bIsAISAvailable(void) { return g_NAV_bAISMenusRegistered.load() ? TRUE : FALSE; }
void T_NAV_vActivateUpdateHideStatus(void) { g_NAV_bUpdateHideStatus.store(true); }

static bool s_simulating(U32 state) { return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE; }

static U32 s_fetchState(void)
{
  U32 state = 0;
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);
  return state;
}

// Joins the unit network for navigation data once, as soon as the address is up.
void T_NAV_vRegisterNetworkOnce(void)
{
  if (g_NAV_bRegistered.load() || !T_ETHERNET_bIsAddressReady()) return;
  U_GMSG_bRegisterMailbox(M_NAV, RES_NAV, SEMA_GMSG_NAV, g_NAV_pMsgMapInfo, NAV_NETWORK_PORT);
  g_NAV_pNetworkDestinations = U_NETWORKDEST_pvNew();
  T_NAV_NETWORK_bInit(vWaypointCallback);
  g_NAV_bRegistered.store(true);
}

static void s_cursorStopped(void)
{
  if (!g_NAV_bChartSnapEnable.load() || !g_NAV_pChartSnapTimer || g_NAV_bCursorMoveKeyDown.load()) return;
  g_NAV_bChartSnapEnable.store(false);
  g_NAV_bCursorKeyBeep.store(false);
  T_NAV_vHandleCursor(g_NAV_lastCursorKeyChange.cursor, g_NAV_lastCursorKeyChange.count,
                      g_NAV_lastCursorKeyChange.state);
  g_NAV_bCursorKeyBeep.store(true);
}

void T_NAV_vHandleSemaphore(SEMA sema)
{
  switch (sema) {
    case SEMA_MBOX_NAV:
      for (RTXCMSG* mail = L_MBOX_Receive(M_NAV); mail; mail = L_MBOX_Receive(M_NAV)) {
        T_NAV_vHandleMail(mail);
        H_MEMORY_vDumpMail(mail);
      }
      break;
    case SEMA_TIMER_NAV: T_NAV_vPeriodicUpdate(); break;
    case SEMA_TIMER_WAYPOINT_TIMER:
      if (g_NAV_bUpdateHideStatus.exchange(false)) T_NAV_GROUP_vCheckWaypointInVisibleGroup();
      break;
    case SEMA_KEYBOARD_LONG_GOTO:
      T_NAV_vManOverboardKey();
      break;
    case SEMA_GPS_DETECTED: T_NAV_vHandleGPSDetected(); break;
    case SEMA_NAVI_AUTOZOOM_RESTORE:
      if (g_NAV_pAutoZoomTimer)
        H_DATABASE_bUpdateEverythingBoolean(FCC("IAZR"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      break;
    case SEMA_CURSOR_STOP: s_cursorStopped(); break;
    default: break;
  }
}

static void s_reset(void)
{
  T_NAV_vSetDefaultSettings(TRUE);
  U32 ignored = 0;
  H_DATABASE_bFetchU32(FCC("SSRD"), &ignored, nullptr, nullptr);
  if (!s_simulating(s_fetchState())) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
  // the store reloaded with the tree it holds: the upgrade's rebuild (every item linked into the
  // root, the groups erased) is of the store the unit started with, not of one the owner has
  // arranged since
  T_NAV_vReloadTracksWaypointsRoutes();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vInitSimulation();
  g_NAV_u32IndexInAimpointList = 0;
  g_NAV_bSimulatingSquare = TRUE;
}

static void s_runSystem(void)
{
  T_NAV_vRegisterRunSystemMenus();
  if (s_simulating(s_fetchState())) T_NAV_vInitSimulation();
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_NVRAM_vScanCurrentTrack(&g_NAV_CurrentTrack);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_TWR_vSetWaypointSymbolSize(G_ICON_u32GetWidth(g_NAV_Icons_Large[0]), G_ICON_u32GetHeight(g_NAV_Icons_Large[0]));
  T_NAV_TWR_vInitialScan();
  if (g_NAV_pUpdateHideStatusTimer) L_TIMER_Start(g_NAV_pUpdateHideStatusTimer, 500, 5000, SEMA_TIMER_WAYPOINT_TIMER);
  T_NAV_vRegisterWipeMenu();
}

// The peer tables hold addresses in host order; a socket address and the register mail hold
// the octets in memory order.
static U32 s_hostOrder(U32 u32Address) { return __builtin_bswap32(u32Address); }

static U32 s_addressIp(const GMSG_ADDRESS* pAddress)
{
  return pAddress->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET ? s_hostOrder(pAddress->uAddr.Socket.u32Address) : 0;
}

static void s_unregisterAll(void)
{
  if (!g_NAV_pNetworkDestinations) return;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* dest = U_NETWORKDEST_gapNext(g_NAV_pNetworkDestinations, &index, &user)) {
    const U32 ip = s_addressIp(dest);
    if (T_NAV_NETWORK_nGetPeer(ip) < 0) continue;
    if (!T_NAV_bSendRequestData(dest, 0, TRUE))
      log_me("T_NAV_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
    T_NAV_NETWORK_nDeletePeer(ip);
  }
  U_NETWORKDEST_pvFree(g_NAV_pNetworkDestinations);
  g_NAV_pNetworkDestinations = U_NETWORKDEST_pvNew();
}

static void s_registerForData(const NETWORK_REGISTER_4DATA_MESSAGE* m)
{
  log_me("Calling T_NAV_bHandleServerConnection\n");
  if (!m->bRegister && m->ip == 0) {
    s_unregisterAll();
    return;
  }
  GMSG_ADDRESS address = {};
  GMSG_vMakeSocketAddress(&address, m->ip, (U16)m->port);
  if (m->bRegister) {
    BOOLEAN bShare = FALSE, bValid = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SEND"), &bShare, &bValid, nullptr) || !bValid || !bShare) return;
    if (T_NAV_NETWORK_nGetPeer(s_hostOrder(m->ip)) != -1) return;
    if (!T_NAV_bSendRequestData(&address, 1, TRUE))
      log_me("T_NAV_bRegisterForNetworkData: U_GMSG_bSendMsgNoReply failed! u32ServerIP = %08X\n", m->ip);
    return;
  }
  if (T_NAV_NETWORK_nGetPeer(s_hostOrder(m->ip)) < 0) return;
  if (T_NAV_bSendRequestData(&address, 0, FALSE))
    log_me("T_NAV_bUnregisterForNetworkData: U_GMSG_bSendMsgNoReply OK!\n");
  else
    log_me("T_NAV_bUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed! u32ServerIP = %08X\n", m->ip);
  // Its unit has left the network: its table makes room for the next unit.
  T_NAV_NETWORK_nDeletePeer(s_hostOrder(m->ip));
}

// A peer whose last link closed, or whose server went silent, has gone: its table is freed, so
// that a unit that comes later finds room.
static void s_peerLost(const MSG_GMSG_DISCONNECT* m, BOOLEAN bSilent)
{
  GMSG_vLogPeer(m->Address.uAddr.Socket.u32Address, "T_NAV_bHandlePeerDisconnect: Client connection lost!\n");
  if (g_NAV_pNetworkDestinations)
    U_NETWORKDEST_bRegisterNetworkDestination(g_NAV_pNetworkDestinations, &m->Address, FALSE,
                                              NETWORKDEST_ANY_USER_DATA);
  const U32 ip = s_addressIp(&m->Address);
  if (ip == 0 || T_NAV_NETWORK_nGetPeer(ip) < 1) return;
  if (!bSilent && U_GMSG_bHasConnection(M_NAV, m->Address.uAddr.Socket.u32Address)) return;  // another link stays
  T_NAV_NETWORK_nDeletePeer(ip);
}

void T_NAV_vHandleMail(RTXCMSG* pMail)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)pMail;
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_NAV_GROUP_vShutdown();
      s_unregisterAll();
      break;
    case CMD_ID_NEW_DATA: T_NAV_vHandleNewData((const MESSAGE_NEW_DATA*)m); break;
    case CMD_ID_RESET_POS: s_reset(); break;
    case CMD_ID_KEY_CHANGE: T_NAV_vHandleKeys((const MSG_KEY_CHANGE*)m); break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_NAV_CORVIO: T_NAV_CORVIO_vExecuteCorvioCmd((NAV_CORVIO_DATA_MSG*)m); break;
    case CMD_ID_NAV_WIPE_FLASH: T_NAV_vWipeNavFlash(); break;
    case CMD_ID_GMSG_RECEIVE: U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m); break;
    case CMD_ID_GMSG_DISCONNECT: s_peerLost((const MSG_GMSG_DISCONNECT*)m, FALSE); break;
    case CMD_ID_SERVER_MONITOR_TIMEOUT: s_peerLost((const MSG_GMSG_DISCONNECT*)m, TRUE); break;
    case CMD_ID_NETWORK_REGISTER_4DATA: s_registerForData((const NETWORK_REGISTER_4DATA_MESSAGE*)m); break;
    default: break;
  }
}

void T_NAV_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NAV_vMain", (long)syscall(SYS_gettid));
  T_NAV_vInit();
  for (;;) {
    T_NAV_vRegisterNetworkOnce();
    T_NAV_vHandleSemaphore(L_SEMA_WaitMultiple(g_NAV_aWaitList));
  }
}
