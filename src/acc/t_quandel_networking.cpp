// The downrigger networking task (see the header).
#include "t_quandel_networking.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <set>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_slp_client_devices.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_quandel_control_profile.h"
#include "u_shutdown.h"

// ---- wire descriptors

static const G_DATA_TYPE* const s_byteMember[] = {&DT_UNSIGNED8, nullptr};
static const G_DATA_TYPE DT_QUANDEL_ADDRESS =
    G_DATATYPE_STANDARD(DT_QUANDEL_ADDRESS, G_DF_FIXED_ARRAY, G_DU_NONE, 0, sizeof(BD_ADDR_t), 1, s_byteMember);
static const G_DATA_TYPE DT_QUANDEL_DEVICE_ID = G_DATATYPE_STANDARD(DT_QUANDEL_DEVICE_ID, G_DF_ENUM, G_DU_NONE, 0,
                                                                    sizeof(jsonDeviceId), alignof(jsonDeviceId), nullptr);
static const G_DATA_TYPE DT_QUANDEL_METHOD = G_DATATYPE_STANDARD(DT_QUANDEL_METHOD, G_DF_ENUM, G_DU_NONE, 0,
                                                                 sizeof(jsonMethod), alignof(jsonMethod), nullptr);
static const G_DATA_TYPE DT_QUANDEL_DEPTH_PRESET = G_DATATYPE_STANDARD(
    DT_QUANDEL_DEPTH_PRESET, G_DF_ENUM, G_DU_NONE, 0, sizeof(jsonDepthPreset), alignof(jsonDepthPreset), nullptr);
static const G_DATA_TYPE DT_QUANDEL_DEVICE_NAME =
    G_DATATYPE_STANDARD(DT_QUANDEL_DEVICE_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, JSON_TEXT_FIELD, 1, s_byteMember);
static const G_DATA_TYPE DT_QUANDEL_SERIAL_NUM =
    G_DATATYPE_STANDARD(DT_QUANDEL_SERIAL_NUM, G_DF_FIXED_ARRAY, G_DU_NONE, 0, JSON_TEXT_FIELD, 1, s_byteMember);

static const G_DATA_TYPE* const s_itemMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_QUANDEL_DB_ITEM = G_DATATYPE_STRUCT(DT_QUANDEL_DB_ITEM, QuandelDbItem, s_itemMembers);
static const G_DATA_TYPE* const s_infoMembers[] = {&DT_QUANDEL_ADDRESS,    &DT_QUANDEL_DEVICE_ID, &DT_QUANDEL_DEVICE_NAME,
                                                   &DT_QUANDEL_SERIAL_NUM, &DT_SIGNED32,          &DT_BOOLEAN,
                                                   nullptr};
const G_DATA_TYPE DT_QUANDEL_DEVICE_INFO = G_DATATYPE_STRUCT(DT_QUANDEL_DEVICE_INFO, jsonDeviceInfo, s_infoMembers);
static const G_DATA_TYPE* const s_registerMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_QUANDEL_REGISTER_DB_ITEMS =
    G_DATATYPE_STRUCT(DT_QUANDEL_REGISTER_DB_ITEMS, QuandelRegisterDbItems, s_registerMembers);
static const G_DATA_TYPE* const s_commandMembers[] = {&DT_QUANDEL_METHOD, &DT_QUANDEL_DEVICE_ID, &DT_QUANDEL_DEPTH_PRESET,
                                                      &DT_BOOLEAN, nullptr};
const G_DATA_TYPE DT_QUANDEL_NETWORK_COMMAND =
    G_DATATYPE_STRUCT(DT_QUANDEL_NETWORK_COMMAND, QuandelNetworkCommand, s_commandMembers);

static const GMSG_MAP_INFO s_QUANDEL_NETWORKING_MsgMapInfo[] = {
    {GMSG_ID_QUANDEL_DB_ITEM, T_QUANDEL_NETWORKING_bHandleDbItem, &DT_QUANDEL_DB_ITEM, nullptr, nullptr},
    {GMSG_ID_QUANDEL_DEVICE_INFO, T_QUANDEL_NETWORKING_bHandleDeviceInfo, &DT_QUANDEL_DEVICE_INFO, nullptr, nullptr},
    {GMSG_ID_QUANDEL_REGISTER_DB_ITEMS, T_QUANDEL_NETWORKING_bHandleRegisterDbItems, &DT_QUANDEL_REGISTER_DB_ITEMS,
     nullptr, nullptr},
    {GMSG_ID_QUANDEL_NETWORK_COMMAND, T_QUANDEL_NETWORKING_bHandleNetworkCommand, &DT_QUANDEL_NETWORK_COMMAND, nullptr,
     nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// ---- the network, real or the test's

static BOOLEAN s_realRegister(U16 u16Port)
{
  return U_GMSG_bRegisterMailboxAll(M_QUANDEL_NETWORKING, RES_QUANDEL_NETWORKING, SEMA_GMSG_QUANDEL_NETWORKING,
                                    s_QUANDEL_NETWORKING_MsgMapInfo, u16Port, FALSE);
}
static BOOLEAN s_realSend(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv)
{
  return U_GMSG_bSendMsgNoReply(M_QUANDEL_NETWORKING, pTo, id, pType, pv, 0);
}
static const U_ACC_NET s_realNet = {
    T_ETHERNET_bIsAddressReady,
    [](char* ip) { T_ETHERNET_vGetIPAddress(ip); },
    T_SLP_CLIENT_bFindQuandelMasterService,
    [] {},  // the discovery client advertises quandelMaster by itself
    s_realRegister,
    [] { U_GMSG_bUnregisterMailbox(M_QUANDEL_NETWORKING); },
    s_realSend,
    [](const GMSG_ADDRESS* to) { U_GMSG_bDisconnect(M_QUANDEL_NETWORKING, to); },
};
static const U_ACC_NET* s_pNet = &s_realNet;
void T_QUANDEL_NETWORKING_vSetNetForTest(const U_ACC_NET* pNet) { s_pNet = pNet ? pNet : &s_realNet; }
#define NET(member) (s_pNet->member ? s_pNet->member : s_realNet.member)

// ---- task state (the task's thread only)

static QuandelNetworkingMode s_eQuandelNetworkingMode = QuandelNetworkingModeInit;
static void* s_pNetworkDestinations = nullptr;
static TIMER_INFO* s_pQuandelNetworkingTimer = nullptr;
static GMSG_ADDRESS s_gaQuandelMasterAdress = {};
static BOOLEAN bQuandelPaired = FALSE, bFoundService = FALSE;
static bool s_bRunning = false;
static std::set<U32> s_droppedFrom;

QuandelNetworkingMode T_QUANDEL_NETWORKING_eMode(void) { return s_eQuandelNetworkingMode; }

static void s_dropped(const char* pcWhat, U32 u32From)
{
  if (s_droppedFrom.insert(u32From).second)
    log_me("quandelnet: %s from %u.%u.%u.%u dropped: not a registered peer", pcWhat, u32From & 0xFF,
           u32From >> 8 & 0xFF, u32From >> 16 & 0xFF, u32From >> 24);
}

static BOOLEAN s_send(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv)
{
  return NET(pfnSend)(pTo, id, pType, pv);
}

static void s_toClients(GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv)
{
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (s_eQuandelNetworkingMode == QuandelNetworkingModeServer && s_pNetworkDestinations) {
    const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &i, &word);
    if (!a) break;
    const GMSG_ADDRESS to = *a;
    const BOOLEAN sent = s_send(&to, id, pType, pv);
    if (id == GMSG_ID_QUANDEL_DEVICE_INFO) log_me("%s: result = %u", "T_QUANDEL_NETWORKING_bSendDeviceInfo", (unsigned)sent);
  }
}

static bool s_isClient(U32 u32Ip)
{
  if (!s_pNetworkDestinations || u32Ip == 0) return false;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &i, &word))
    if (a->uAddr.Socket.u32Address == u32Ip) return true;
  return false;
}

static bool s_fromMaster(U32 u32Ip) { return u32Ip != 0 && u32Ip == s_gaQuandelMasterAdress.uAddr.Socket.u32Address; }

int T_QUANDEL_NETWORKING_nClientsForTest(GMSG_ADDRESS* pAddresses, int nMax)
{
  if (!s_pNetworkDestinations) return 0;
  int n = 0;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &i, &word)) {
    if (n < nMax && pAddresses) pAddresses[n] = *a;
    n++;
  }
  return n;
}

// ---- the alarm-message flags and the downrigger index

// An acknowledge item 'YA'x'n' of a downrigger alarm.
static bool s_isAlarmFlag(FOURCHARID k)
{
  BOOLEAN ack = FALSE;
  return T_QUANDEL_NETWORKING_bPellorAlarmKey(k, nullptr, &ack, nullptr) && ack;
}

BOOLEAN T_QUANDEL_NETWORKING_bPellorAlarmKey(FOURCHARID fcid, char* pcFamily, BOOLEAN* pbAck, int* pnIndex)
{
  const char a = FCC_cChar(fcid, 0), b = FCC_cChar(fcid, 1), c = FCC_cChar(fcid, 2), d = FCC_cChar(fcid, 3);
  if ((a != 'O' && a != 'Y') || b != 'A' || c == 0 || !strchr("CLMPSV", c) || d < '1' || d > '4') return FALSE;
  if (pcFamily) *pcFamily = c;
  if (pbAck) *pbAck = a == 'Y' ? TRUE : FALSE;
  if (pnIndex) *pnIndex = d - '1';
  return TRUE;
}

// ---- roles

static void s_obcr(U32 v) { H_DATABASE_bUpdateValueU32(FCC("OBCR"), v, P_NORMAL); }

static void s_clearMaster(void) { GMSG_vMakeSocketAddress(&s_gaQuandelMasterAdress, 0, 0); }

static void s_leaveMaster(const char* pcWho)
{
  log_me("%s: shutdown master", pcWho);
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (s_pNetworkDestinations) {
    const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &i, &word);
    if (!a) break;
    const GMSG_ADDRESS to = *a;
    NET(pfnDisconnect)(&to);
    U_NETWORKDEST_bRegisterNetworkDestination(s_pNetworkDestinations, &to, FALSE, word);
  }
  s_pNetworkDestinations = U_NETWORKDEST_pvFree(s_pNetworkDestinations);
  NET(pfnUnregisterMailbox)();
  U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(M_QUANDEL_NETWORKING, TRUE, FALSE);
  s_clearMaster();
  s_eQuandelNetworkingMode = QuandelNetworkingModeInit;
}

static void s_leaveClient(const char* pcWho, bool bDisconnect)
{
  if (bDisconnect) {
    log_me("%s: shutdown client", pcWho);
    NET(pfnDisconnect)(&s_gaQuandelMasterAdress);
  }
  NET(pfnUnregisterMailbox)();
  U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(M_QUANDEL_NETWORKING, FALSE, FALSE);
  s_clearMaster();
  s_eQuandelNetworkingMode = QuandelNetworkingModeInit;
  s_obcr(0);
}

static void s_leaveRole(const char* pcWho)
{
  if (s_eQuandelNetworkingMode == QuandelNetworkingModeServer) s_leaveMaster(pcWho);
  if (s_eQuandelNetworkingMode == QuandelNetworkingModeClient) s_leaveClient(pcWho, true);
}

void T_QUANDEL_NETWORKING_vTick(void)
{
  static const char* const kWho = "T_QUANDEL_NETWORKING_vHandleTimer";
  char own[32] = "", ip[32] = "";
  if (NET(pfnAddressReady)()) {
    if (U_QUANDEL_CONTROL_PROFILE_bPaired()) {
      if (!bQuandelPaired) log_me("%s: quandel is paired", kWho);
      bQuandelPaired = TRUE;
      if (s_eQuandelNetworkingMode == QuandelNetworkingModeInit) {
        log_me("%s: init master", kWho);
        if (!NET(pfnRegisterMailbox)(QUANDEL_MASTER_PORT)) {
          log_me("%s: register mailbox failed", kWho);
          return;
        }
        log_me("%s: register mailbox @ port %d", kWho, (int)QUANDEL_MASTER_PORT);
        s_pNetworkDestinations = U_NETWORKDEST_pvNew();
        U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(M_QUANDEL_NETWORKING, TRUE, TRUE);
        s_eQuandelNetworkingMode = QuandelNetworkingModeServer;
      } else if (s_eQuandelNetworkingMode == QuandelNetworkingModeClient) {
        s_leaveClient(kWho, true);
      }
      return;
    }
    NET(pfnOwnAddress)(own);
    if (NET(pfnFindMaster)(ip) && strcmp(ip, own) != 0) {
      if (!bFoundService) log_me("%s: found quandel service", kWho);
      bFoundService = TRUE;
      if (s_eQuandelNetworkingMode == QuandelNetworkingModeInit) {
        log_me("%s: init client", kWho);
        if (!NET(pfnRegisterMailbox)(QUANDEL_CLIENT_PORT)) {
          log_me("%s: register mailbox failed", kWho);
          return;
        }
        log_me("%s: register mailbox @ port %d", kWho, (int)QUANDEL_CLIENT_PORT);
        U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(M_QUANDEL_NETWORKING, FALSE, TRUE);
        GMSG_vMakeSocketAddress(&s_gaQuandelMasterAdress, HP_UDP_u32ParseAddress(ip), QUANDEL_MASTER_PORT);
        s_eQuandelNetworkingMode = QuandelNetworkingModeClient;
        s_obcr(0);
        U32 mac = 0;
        H_DATABASE_bFetchU32(FCC("SMAC"), &mac, nullptr, nullptr);
        QuandelRegisterDbItems q = {1, mac};
        const BOOLEAN sent = s_send(&s_gaQuandelMasterAdress, GMSG_ID_QUANDEL_REGISTER_DB_ITEMS,
                                    &DT_QUANDEL_REGISTER_DB_ITEMS, &q);
        log_me("%s: addr=%u, port=%u, return=%u", "T_QUANDEL_NETWORKING_bRegisterForDbItems",
               (unsigned)s_gaQuandelMasterAdress.uAddr.Socket.u32Address,
               (unsigned)s_gaQuandelMasterAdress.uAddr.Socket.u32Port, (unsigned)sent);
      } else if (s_eQuandelNetworkingMode == QuandelNetworkingModeServer) {
        s_leaveMaster(kWho);
      }
      return;
    }
  }
  bQuandelPaired = FALSE;
  bFoundService = FALSE;
  s_leaveRole(kWho);
}

// ---- received messages

BOOLEAN T_QUANDEL_NETWORKING_bHandleDbItem(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const QuandelDbItem* m = (const QuandelDbItem*)pMsgInfo->pStructMsg;
  if (!m || s_eQuandelNetworkingMode == QuandelNetworkingModeInit) return TRUE;
  const bool master = s_eQuandelNetworkingMode == QuandelNetworkingModeServer;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  if (master ? !s_isClient(from) : !s_fromMaster(from)) {
    s_dropped("item", from);
    return TRUE;
  }
  if (U_QUANDEL_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(M_QUANDEL_NETWORKING, master ? TRUE : FALSE, m->FourCharId,
                                                           m->u32Value))
    return TRUE;
  if (s_isAlarmFlag(m->FourCharId) || (m->FourCharId == FCC("OBCR") && !master))
    H_DATABASE_bUpdateValueU32Except(m->FourCharId, m->u32Value, P_NORMAL, M_QUANDEL_NETWORKING);
  return TRUE;
}

BOOLEAN T_QUANDEL_NETWORKING_bHandleDeviceInfo(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const jsonDeviceInfo* d = (const jsonDeviceInfo*)pMsgInfo->pStructMsg;
  if (!d || s_eQuandelNetworkingMode != QuandelNetworkingModeClient) return TRUE;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  if (!s_fromMaster(from)) {
    s_dropped("device information", from);
    return TRUE;
  }
  QuandelSetDeviceInfoMsg* mail = (QuandelSetDeviceInfoMsg*)H_MEMORY_pvMallocNoWait(sizeof(QuandelSetDeviceInfoMsg));
  if (!mail) return TRUE;
  memset(mail, 0, sizeof *mail);
  mail->hdr.Cmd = CMD_ID_BTNC_QUANDEL_SET_DEVICE_INFO;
  mail->sDeviceInfo = *d;
  mail->sDeviceInfo.cName[JSON_TEXT_FIELD - 1] = 0;
  mail->sDeviceInfo.cSerial[JSON_TEXT_FIELD - 1] = 0;
  const BD_ADDR_t& a = mail->sDeviceInfo.bdAddress;
  log_me("%s: addr=%02X:%02X:%02X:%02X:%02X:%02X devid=%d, name=%s, serial=%s, swver=%d, connected=%u",
         "T_QUANDEL_NETWORKING_bHandleDeviceInfo", a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1, a.BD_ADDR0,
         (int)mail->sDeviceInfo.eDeviceId, mail->sDeviceInfo.cName, mail->sDeviceInfo.cSerial,
         mail->sDeviceInfo.nVersion, (unsigned)mail->sDeviceInfo.bConnected);
  if (L_MBOX_Send(M_BTNC, &mail->hdr.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(mail);
  return TRUE;
}

BOOLEAN T_QUANDEL_NETWORKING_bHandleRegisterDbItems(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const QuandelRegisterDbItems* q = (const QuandelRegisterDbItems*)pMsgInfo->pStructMsg;
  log_me("%s: s_eQuandelNetworkingMode=%d", "T_QUANDEL_NETWORKING_bHandleRegisterDbItems", (int)s_eQuandelNetworkingMode);
  if (!q || !pMsgInfo->pMsgHeader || s_eQuandelNetworkingMode != QuandelNetworkingModeServer) return TRUE;
  const GMSG_ADDRESS from = pMsgInfo->pMsgHeader->SrcAddress;
  if (U_ACC_NET_u32Sender(pMsgInfo) == 0) {
    s_dropped("registration", pMsgInfo->u32PeerAddress);
    return TRUE;
  }
  U_NETWORKDEST_bRegisterNetworkDestination(s_pNetworkDestinations, &from, q->registerFlag ? TRUE : FALSE,
                                            q->registerFlag ? q->u32MacAddress : NETWORKDEST_ANY_USER_DATA);
  NetworkDbItemState walk = {0, 0};
  for (FOURCHARID k = U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&walk); k != FCC("SNUL");
       k = U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&walk)) {
    if (s_eQuandelNetworkingMode == QuandelNetworkingModeInit) return TRUE;
    DB_DATA_TYPE word = {};  // each item's word, of whatever form
    H_DATABASE_bFetch(k, &word, nullptr, nullptr);
    QuandelDbItem m = {k, word.u32Val};
    s_send(&from, GMSG_ID_QUANDEL_DB_ITEM, &DT_QUANDEL_DB_ITEM, &m);
  }
  QuandelDbItem obcr = {FCC("OBCR"), 0};
  H_DATABASE_bFetchU32(FCC("OBCL"), &obcr.u32Value, nullptr, nullptr);
  s_send(&from, GMSG_ID_QUANDEL_DB_ITEM, &DT_QUANDEL_DB_ITEM, &obcr);
  jsonDeviceInfoArray table = {};
  U_QUANDEL_CONTROL_PROFILE_nGetDeviceInfoArray(&table);
  for (int i = 0; i < table.nSize && i < jsonDeviceIdCount; i++) {
    if (s_eQuandelNetworkingMode != QuandelNetworkingModeServer) break;
    const BOOLEAN sent = s_send(&from, GMSG_ID_QUANDEL_DEVICE_INFO, &DT_QUANDEL_DEVICE_INFO, &table.aDeviceInfo[i]);
    log_me("%s: result = %u", "T_QUANDEL_NETWORKING_bSendDeviceInfo", (unsigned)sent);
  }
  return TRUE;
}

template <typename T>
static void s_mailBt(CMD_ID cmd, const T& record)
{
  T* mail = (T*)H_MEMORY_pvMallocNoWait(sizeof(T));
  if (!mail) return;
  *mail = record;
  mail->hdr.Cmd = cmd;
  if (L_MBOX_Send(M_BTNC, &mail->hdr.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(mail);
}

BOOLEAN T_QUANDEL_NETWORKING_bHandleNetworkCommand(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const QuandelNetworkCommand* c = (const QuandelNetworkCommand*)pMsgInfo->pStructMsg;
  log_me("%s: s_eQuandelNetworkingMode=%d", "T_QUANDEL_NETWORKING_bHandleNetworkCommand", (int)s_eQuandelNetworkingMode);
  if (!c || s_eQuandelNetworkingMode != QuandelNetworkingModeServer) return TRUE;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  if (!s_isClient(from)) {
    s_dropped("command", from);
    return TRUE;
  }
  log_me("%s: command = %d", "T_QUANDEL_NETWORKING_bHandleNetworkCommand", (int)c->eCommand);
  log_me("quandelnet: command %d for downrigger %d from %u.%u.%u.%u", (int)c->eCommand, (int)c->eTargetId, from & 0xFF,
         from >> 8 & 0xFF, from >> 16 & 0xFF, from >> 24);
  const jsonDeviceId t = c->eTargetId;
  switch (c->eCommand) {
    case jsonMethodSetWaterZero: s_mailBt(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, QuandelSetWaterZeroMsg{{}, t, FALSE}); break;
    case jsonMethodAutoUp: s_mailBt(CMD_ID_BTNC_QUANDEL_AUTO_UP, QuandelAutoUpMsg{{}, t, FALSE}); break;
    case jsonMethodManualUp: s_mailBt(CMD_ID_BTNC_QUANDEL_MANUAL, QuandelManualMsg{{}, t, TRUE, c->bEnable, FALSE}); break;
    case jsonMethodManualDown:
      s_mailBt(CMD_ID_BTNC_QUANDEL_MANUAL, QuandelManualMsg{{}, t, FALSE, c->bEnable, FALSE});
      break;
    case jsonMethodCycleMode: s_mailBt(CMD_ID_BTNC_QUANDEL_CYCLE_MODE, QuandelCycleModeMsg{{}, t, c->bEnable, FALSE}); break;
    case jsonMethodBottomTracking:
      s_mailBt(CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING, QuandelBottomTrackingMsg{{}, t, c->bEnable, FALSE});
      break;
    case jsonMethodPowerOff: s_mailBt(CMD_ID_BTNC_QUANDEL_POWER_OFF, QuandelPowerOffMsg{{}, t, FALSE}); break;
    case jsonMethodForgetPairing: U_QUANDEL_CONTROL_PROFILE_nForgetPairingCommand(t); break;
    case jsonMethodGoToDepthPreset:
      s_mailBt(CMD_ID_BTNC_QUANDEL_DEPTH_PRESET, QuandelDepthPresetMsg{{}, t, c->eDepthPreset, FALSE});
      break;
    case jsonMethodIdentifyDownrigger: s_mailBt(CMD_ID_BTNC_QUANDEL_IDENTIFY, QuandelIdentifyMsg{{}, t, FALSE}); break;
    default: break;  // restoreDefaults and the rest: nothing
  }
  return TRUE;
}

// ---- callbacks of the profile (the Bluetooth task's thread)

int T_QUANDEL_NETWORKING_nNetworkingCommandCallback(jsonMethod eCommand, jsonDeviceId eTarget, jsonDepthPreset ePreset,
                                                    BOOLEAN bEnable)
{
  QuandelNetworkCommandMsg* m = (QuandelNetworkCommandMsg*)H_MEMORY_pvMallocNoWait(sizeof(QuandelNetworkCommandMsg));
  if (!m) return 0;
  memset(m, 0, sizeof *m);
  m->hdr.Cmd = CMD_ID_QUANDEL_NETWORKING_COMMAND;
  m->sNetworkCommand = {eCommand, eTarget, ePreset, bEnable};
  if (L_MBOX_Send(M_QUANDEL_NETWORKING, &m->hdr.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  return 0;
}

int T_QUANDEL_NETWORKING_nNetworkingDeviceInfoCallback(jsonDeviceInfo* pInfo)
{
  if (!pInfo) return 0;
  QuandelNetworkDeviceInfoMsg* m = (QuandelNetworkDeviceInfoMsg*)H_MEMORY_pvMallocNoWait(sizeof(QuandelNetworkDeviceInfoMsg));
  if (!m) return 0;
  memset(m, 0, sizeof *m);
  m->hdr.Cmd = CMD_ID_QUANDEL_NETWORKING_DEVICE_INFO;
  m->sDeviceInfo = *pInfo;
  if (L_MBOX_Send(M_QUANDEL_NETWORKING, &m->hdr.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  return 0;
}

void T_QUANDEL_NETWORKING_vSetDefaults(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("OBCR"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("OBCL"), M_QUANDEL_NETWORKING, TRUE, FALSE, FALSE);
  for (char kind : {'L', 'C', 'M', 'P', 'V', 'S'})
    for (char n = '1'; n <= '4'; n++) {
      const char key[5] = {'Y', 'A', kind, n, 0};
      H_DATABASE_bRegisterForDataWithConditions(FCC(key), M_QUANDEL_NETWORKING, TRUE, FALSE, FALSE);
    }
}

// ---- mail

static void s_newData(const MESSAGE_NEW_DATA* d)
{
  const FOURCHARID k = d->FourCharId;
  const U32 v = d->dbValue.u32Val;
  const bool master = s_eQuandelNetworkingMode == QuandelNetworkingModeServer;
  const bool client = s_eQuandelNetworkingMode == QuandelNetworkingModeClient;
  if (master && k == FCC("OBCL")) {
    QuandelDbItem m = {FCC("OBCR"), v != 0 ? 1u : 0u};
    s_toClients(GMSG_ID_QUANDEL_DB_ITEM, &DT_QUANDEL_DB_ITEM, &m);
  }
  bool forward = false;
  int index = 0;
  if ((master || client) && s_isAlarmFlag(k) && T_QUANDEL_NETWORKING_bPellorAlarmKey(k, nullptr, nullptr, &index))
    forward = U_QUANDEL_CONTROL_PROFILE_bDeviceConnected((jsonDeviceId)(index + 1)) != FALSE;
  if (!d->bValid) return;
  QuandelDbItem m = {k, v};
  if (client && (U_QUANDEL_CONTROL_PROFILE_bIsSendableNetworkSetting(FALSE, k) || forward))
    s_send(&s_gaQuandelMasterAdress, GMSG_ID_QUANDEL_DB_ITEM, &DT_QUANDEL_DB_ITEM, &m);
  if (master && (U_QUANDEL_CONTROL_PROFILE_bIsSendableNetworkSetting(TRUE, k) || forward))
    s_toClients(GMSG_ID_QUANDEL_DB_ITEM, &DT_QUANDEL_DB_ITEM, &m);
}

void T_QUANDEL_NETWORKING_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_RUN_SYSTEM:
      log_me("************** RECEICED CMD_ID_RUN_SYSTEM ****************");
      s_bRunning = true;
      if (s_pQuandelNetworkingTimer) L_TIMER_Start(s_pQuandelNetworkingTimer, 1000, 5000, SEMA_TIMER_QUANDEL_NETWORKING);
      return;
    case CMD_ID_SHUTDOWN:
      if (s_pQuandelNetworkingTimer) {
        L_TIMER_Stop(s_pQuandelNetworkingTimer);
        L_TIMER_Release(s_pQuandelNetworkingTimer);
        s_pQuandelNetworkingTimer = nullptr;
      }
      s_bRunning = false;
      s_leaveRole("T_QUANDEL_NETWORKING_vHandleShutdown");
      return;
    default: break;
  }
  if (!s_bRunning) return;
  switch (pMail->Cmd) {
    case CMD_ID_GMSG_RECEIVE: U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail); break;
    case CMD_ID_GMSG_DISCONNECT: {
      const MSG_GMSG_DISCONNECT* d = (const MSG_GMSG_DISCONNECT*)pMail;
      if (s_eQuandelNetworkingMode == QuandelNetworkingModeServer) {
        U32 i = 0;
        NETWORKDEST_USER_DATA word = 0;
        while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &i, &word))
          if (GMSG_bAddressEqual(a, &d->Address)) {
            const GMSG_ADDRESS gone = *a;
            U_NETWORKDEST_bRegisterNetworkDestination(s_pNetworkDestinations, &gone, FALSE, word);
          }
      } else if (s_eQuandelNetworkingMode == QuandelNetworkingModeClient) {
        s_leaveClient("T_QUANDEL_NETWORKING_vHandleDisconnect", false);
      }
      break;
    }
    case CMD_ID_RESET_POS: T_QUANDEL_NETWORKING_vSetDefaults(); break;
    case CMD_ID_QUANDEL_NETWORKING_COMMAND:
      if (s_eQuandelNetworkingMode == QuandelNetworkingModeClient) {
        QuandelNetworkCommand c = ((const QuandelNetworkCommandMsg*)pMail)->sNetworkCommand;
        s_send(&s_gaQuandelMasterAdress, GMSG_ID_QUANDEL_NETWORK_COMMAND, &DT_QUANDEL_NETWORK_COMMAND, &c);
      }
      break;
    case CMD_ID_QUANDEL_NETWORKING_DEVICE_INFO:
      if (s_eQuandelNetworkingMode == QuandelNetworkingModeServer) {
        jsonDeviceInfo info = ((const QuandelNetworkDeviceInfoMsg*)pMail)->sDeviceInfo;
        s_toClients(GMSG_ID_QUANDEL_DEVICE_INFO, &DT_QUANDEL_DEVICE_INFO, &info);
      }
      break;
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)pMail); break;
    default: break;
  }
}

// ---- start and loop

void T_QUANDEL_NETWORKING_vStart(void)
{
  U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(T_QUANDEL_NETWORKING_nNetworkingCommandCallback,
                                                    T_QUANDEL_NETWORKING_nNetworkingDeviceInfoCallback);
  T_QUANDEL_NETWORKING_vSetDefaults();
}

void T_QUANDEL_NETWORKING_vResetForTest(void)
{
  if (s_eQuandelNetworkingMode == QuandelNetworkingModeServer) s_pNetworkDestinations = U_NETWORKDEST_pvFree(s_pNetworkDestinations);
  s_eQuandelNetworkingMode = QuandelNetworkingModeInit;
  s_clearMaster();
  bQuandelPaired = bFoundService = FALSE;
  s_bRunning = true;  // tests hand the task its mail as if running
  s_droppedFrom.clear();
}

void T_QUANDEL_NETWORKING_vMain(void)
{
  static const SEMA waits[] = {SEMA_MBOX_QUANDEL_NETWORKING, SEMA_TIMER_QUANDEL_NETWORKING, 0};
  log_me("[%d]%s: LWP ID %ld", 155, "T_QUANDEL_NETWORKING_vMain", (long)syscall(SYS_gettid));
  L_MBOX_DefineSema(M_QUANDEL_NETWORKING, SEMA_MBOX_QUANDEL_NETWORKING);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TOPN"), M_QUANDEL_NETWORKING, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("./Working/SOURCE/t_quandel_networking", 275, "Somebody else registered the Quandel networking task mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_QUANDEL_NETWORKING_vStart();
  s_pQuandelNetworkingTimer = L_TIMER_Allocate();
  if (!s_pQuandelNetworkingTimer) {
    ERROR_error("./Working/SOURCE/t_quandel_networking", 283, "out of timers");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_SEMA_Signal(SEMA_MBOX_QUANDEL_NETWORKING);  // mail that came before the binding raised no signal
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_TIMER_QUANDEL_NETWORKING) {
      if (s_bRunning) T_QUANDEL_NETWORKING_vTick();
      continue;
    }
    while (RTXCMSG* m = L_MBOX_Receive(M_QUANDEL_NETWORKING)) {
      T_QUANDEL_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
}
