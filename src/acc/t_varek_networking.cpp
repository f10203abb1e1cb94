// The anchor networking task (see the header): roles, interfaces, registration, heartbeat and
// device records. The shared items and their rules are in t_varek_networking_items.cpp.
#include "t_varek_networking.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_slp_client.h"
#include "t_slp_client_devices.h"
#include "t_varek_networking_int.h"
#include "u_acc_seam.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_shutdown.h"

// ---- wire descriptors

static const G_DATA_TYPE DT_VAREK_CMD_ID = G_DATATYPE_STANDARD(DT_VAREK_CMD_ID, G_DF_ENUM, G_DU_NONE, 0, sizeof(CMD_ID),
                                                               alignof(CMD_ID), nullptr);
static const G_DATA_TYPE* const s_byteMember[] = {&DT_UNSIGNED8, nullptr};
static const G_DATA_TYPE DT_VAREK_ADDRESS = G_DATATYPE_STANDARD(DT_VAREK_ADDRESS, G_DF_FIXED_ARRAY, G_DU_NONE, 0,
                                                                sizeof(BD_ADDR_t), 1, s_byteMember);
static const G_DATA_TYPE DT_VAREK_PEER_TYPE = G_DATATYPE_STANDARD(DT_VAREK_PEER_TYPE, G_DF_ENUM, G_DU_NONE, 0,
                                                                  sizeof(varekPeerType), alignof(varekPeerType), nullptr);
static const G_DATA_TYPE DT_VAREK_DEVICE_NAME =
    G_DATATYPE_STANDARD(DT_VAREK_DEVICE_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, VAREK_NAME_SIZE, 1, s_byteMember);
static const G_DATA_TYPE DT_VAREK_SERIAL_NUM =
    G_DATATYPE_STANDARD(DT_VAREK_SERIAL_NUM, G_DF_FIXED_ARRAY, G_DU_NONE, 0, VAREK_SERIAL_SIZE, 1, s_byteMember);
static const G_DATA_TYPE DT_VAREK_DEST_TYPE = G_DATATYPE_STANDARD(
    DT_VAREK_DEST_TYPE, G_DF_ENUM, G_DU_NONE, 0, sizeof(varekDesignationType), alignof(varekDesignationType), nullptr);

static const G_DATA_TYPE* const s_settingMembers[] = {&DT_VAREK_CMD_ID, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_BOOLEAN,
                                                      nullptr};
const G_DATA_TYPE DT_VAREK_NETWORKING_SETTING_CHANGE =
    G_DATATYPE_STRUCT(DT_VAREK_NETWORKING_SETTING_CHANGE, VAREK_SETTING_CHANGE, s_settingMembers);
// The device record's fields listed flat, as the peers' descriptor has them.
static const G_DATA_TYPE* const s_deviceMembers[] = {
    &DT_VAREK_CMD_ID, &DT_VAREK_ADDRESS, &DT_VAREK_PEER_TYPE, &DT_VAREK_DEVICE_NAME, &DT_VAREK_SERIAL_NUM, &DT_SIGNED32,
    &DT_SIGNED32,     &DT_BOOLEAN,       &DT_VAREK_DEST_TYPE, &DT_BOOLEAN,           nullptr};
const G_DATA_TYPE DT_VAREK_NETWORKING_DEVICE_INFO =
    G_DATATYPE_STRUCT(DT_VAREK_NETWORKING_DEVICE_INFO, VAREK_DEVICE_INFO, s_deviceMembers);
static const G_DATA_TYPE* const s_requestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_VAREK_REQUEST_DATA = G_DATATYPE_STRUCT(DT_VAREK_REQUEST_DATA, varekRequestDataType, s_requestMembers);

static const GMSG_MAP_INFO s_VAREK_NETWORKING_MsgMapInfo[] = {
    {GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE, T_VAREK_NETWORKING_bHandleSettingChange,
     &DT_VAREK_NETWORKING_SETTING_CHANGE, nullptr, nullptr},
    {GMSG_ID_VAREK_NETWORKING_DEVICE_INFO, T_VAREK_NETWORKING_bHandleDeviceInfo, &DT_VAREK_NETWORKING_DEVICE_INFO,
     nullptr, nullptr},
    {GMSG_ID_VAREK_REQUEST_DATA, T_VAREK_NETWORKING_bHandleNewRegisterRequest, &DT_VAREK_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_VAREK_NETWORKING_FORGET_DEVICE, T_VAREK_NETWORKING_bHandleForgetDevice, &DT_VAREK_NETWORKING_DEVICE_INFO,
     nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// ---- the network, real or the test's

static BOOLEAN s_realRegister(U16 u16Port)
{
  return U_GMSG_bRegisterMailboxAll(M_VAREK_NETWORKING, RES_VAREK_NETWORKING, SEMA_GMSG_VAREK_NETWORKING,
                                    s_VAREK_NETWORKING_MsgMapInfo, u16Port, FALSE);
}
static BOOLEAN s_realSend(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv)
{
  return U_GMSG_bSendMsgNoReply(M_VAREK_NETWORKING, pTo, id, pType, pv, 0);
}
static const U_ACC_NET s_realNet = {
    T_ETHERNET_bIsAddressReady,
    [](char* ip) { T_ETHERNET_vGetIPAddress(ip); },
    T_SLP_CLIENT_bFindVarekMasterService,
    T_SLP_CLIENT_vUpdateVarekService,
    s_realRegister,
    [] { U_GMSG_bUnregisterMailbox(M_VAREK_NETWORKING); },
    s_realSend,
    [](const GMSG_ADDRESS* to) { U_GMSG_bDisconnect(M_VAREK_NETWORKING, to); },
};
static const U_ACC_NET* s_pNet = &s_realNet;

void T_VAREK_NETWORKING_vSetNetForTest(const U_ACC_NET* pNet) { s_pNet = pNet ? pNet : &s_realNet; }

#define NET(member) (s_pNet->member ? s_pNet->member : s_realNet.member)

// ---- task state

typedef struct {
  U32 u32MacAddress;
} varekClientData;

VAREK_NET_STATE g_varekNet;
static std::atomic<bool> s_bMaster{false};  // the mirror of 'IBTT', read by the Bluetooth task
static std::recursive_mutex s_lock;        // the client table and the master address
static std::set<U32> s_droppedFrom;        // senders already logged as dropped
static TIMER_INFO* s_pNetworkTimer = nullptr;

BOOLEAN T_VAREK_NETWORKING_bIsMaster(void) { return s_bMaster.load() ? TRUE : FALSE; }
void VAREK_NET_vSetMaster(BOOLEAN bMaster) { s_bMaster.store(bMaster != FALSE); }

static std::string s_ownAddress(void)
{
  char ip[32] = "";
  NET(pfnOwnAddress)(ip);
  return ip;
}

static GMSG_ADDRESS s_at(U32 u32Ip, U16 u16Port)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, u16Port);
  return a;
}

BOOLEAN VAREK_NET_bSend(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv)
{
  return NET(pfnSend)(pTo, id, pType, pv);
}

void VAREK_NET_vDropped(const char* pcWhat, U32 u32From)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (s_droppedFrom.insert(u32From).second)
    log_me("vareknet: %s from %u.%u.%u.%u dropped: not a recorded peer", pcWhat, u32From & 0xFF, u32From >> 8 & 0xFF,
           u32From >> 16 & 0xFF, u32From >> 24);
}

// ---- the client table (master only)

static void s_freeTable(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations) return;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_varekNet.pNetworkDestinations, &i, &word)) {
    (void)a;
    H_MEMORY_vFree((void*)word);
  }
  g_varekNet.pNetworkDestinations = U_NETWORKDEST_pvFree(g_varekNet.pNetworkDestinations);
}

BOOLEAN VAREK_NET_bIsRecordedClient(U32 u32Ip)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations || u32Ip == 0) return FALSE;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_varekNet.pNetworkDestinations, &i, &word))
    if (a->uAddr.Socket.u32Address == u32Ip) return TRUE;
  return FALSE;
}

BOOLEAN VAREK_NET_bFromMaster(U32 u32Ip)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  return u32Ip != 0 && u32Ip == g_varekNet.u32VarekMasterIp ? TRUE : FALSE;
}

void VAREK_NET_vToClients(VAREK_SETTING_CHANGE* pChange, const GMSG_ADDRESS* pExcept, BOOLEAN bLog)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations) return;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_varekNet.pNetworkDestinations, &i, &word)) {
    if (a->uAddr.Socket.u32Address == 0) continue;
    if (pExcept && memcmp(a, pExcept, sizeof(GMSG_ADDRESS)) == 0) continue;
    const GMSG_ADDRESS to = s_at(a->uAddr.Socket.u32Address, VAREK_CLIENT_PORT);
    const FOURCHARID k = pChange->FourCharId;
    if (bLog)
      log_me("[%d]%s: dest=0x%0x Fcid %c%c%c%c  %d", __LINE__, __func__, (unsigned)to.uAddr.Socket.u32Address,
             FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3), (int)pChange->dbValue.u32Val);
    VAREK_NET_bSend(&to, GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE, &DT_VAREK_NETWORKING_SETTING_CHANGE, pChange);
  }
}

// Records (bRegister) or removes a client; removing with VAREK_ANY_MAC takes the address's slot
// whatever its MAC. The MAC copies are this task's.
static const U32 VAREK_ANY_MAC = 0xFFFFFFFFu;
static BOOLEAN T_VAREK_NETWORKING_bRegisterNetworkDestination(void* pvList, const GMSG_ADDRESS* pAddress, BOOLEAN bRegister,
                                                              U32 u32Mac)
{
  if (!pvList) return FALSE;
  // the first slot of the same address, or (registering) of the same MAC copy
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(pvList, &i, &word)) {
    const varekClientData* c = (const varekClientData*)word;
    const bool sameAddress = GMSG_bAddressEqual(a, pAddress) != FALSE;
    const bool sameMac = bRegister && c && c->u32MacAddress == u32Mac;
    const bool macMatches = !bRegister && (u32Mac == VAREK_ANY_MAC || (c && c->u32MacAddress == u32Mac));
    if ((bRegister && (sameAddress || sameMac)) || (!bRegister && sameAddress && macMatches)) {
      const GMSG_ADDRESS old = *a;
      U_NETWORKDEST_bRegisterNetworkDestination(pvList, &old, FALSE, word);
      H_MEMORY_vFree((void*)word);
      if (!bRegister) return TRUE;
      break;
    }
  }
  if (!bRegister) return FALSE;
  varekClientData* copy = (varekClientData*)H_MEMORY_pvMallocNoWait(sizeof(varekClientData));
  if (copy)
    copy->u32MacAddress = u32Mac;
  else
    log_me("varek [%d] %s : H_MEMORY_pvMalloc failed!\n", __LINE__, __func__);
  if (!U_NETWORKDEST_bRegisterNetworkDestination(pvList, pAddress, TRUE, (NETWORKDEST_USER_DATA)copy)) {
    H_MEMORY_vFree(copy);  // all slots taken: answered, not recorded
    return FALSE;
  }
  return TRUE;
}

int T_VAREK_NETWORKING_nClientsForTest(GMSG_ADDRESS* pAddresses, U32* pu32Macs, int nMax)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations) return 0;
  int n = 0;
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_varekNet.pNetworkDestinations, &i, &word)) {
    if (n < nMax) {
      if (pAddresses) pAddresses[n] = *a;
      if (pu32Macs) pu32Macs[n] = word ? ((const varekClientData*)word)->u32MacAddress : 0;
    }
    n++;
  }
  return n;
}

// ---- interfaces

void VAREK_NET_vUpdateService(void) { NET(pfnUpdateService)(); }

BOOLEAN VAREK_NET_bSetupMaster(BOOLEAN bRegister)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  g_varekNet.VarekMasterAddress.uAddr.Socket.u32Address = 0;
  if (!NET(pfnAddressReady)()) return FALSE;
  if (bRegister) {
    if (g_varekNet.bMasterInterfaceUp) return TRUE;
    char ip[24] = "";
    if (!NET(pfnFindMaster)(ip)) return FALSE;
    snprintf(g_varekNet.sVarekMasterIp, sizeof g_varekNet.sVarekMasterIp, "%s", ip);
    if (s_ownAddress() != ip) return FALSE;  // the service does not point at this unit yet
    if (!NET(pfnRegisterMailbox)(VAREK_MASTER_PORT)) {
      log_me("varek [%d] %s ethernet ready, network MASTER interfce not set up", __LINE__, __func__);
      return FALSE;
    }
    log_me("varek [%d] %s network interface setup MASTER", __LINE__, __func__);
    g_varekNet.bMasterInterfaceUp = TRUE;
    g_varekNet.pNetworkDestinations = U_NETWORKDEST_pvNew();
    return TRUE;
  }
  if (g_varekNet.bMasterInterfaceUp) NET(pfnUnregisterMailbox)();
  g_varekNet.bMasterInterfaceUp = FALSE;
  g_varekNet.bVarekSync = FALSE;
  s_freeTable();
  return FALSE;
}

// 4.1: the register request to the master.
static void s_registerWithMaster(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  U32 mac = 0;
  H_DATABASE_bFetchU32(FCC("SMAC"), &mac, nullptr, nullptr);
  varekRequestDataType q = {1, mac};
  const GMSG_ADDRESS to = s_at(g_varekNet.u32VarekMasterIp, VAREK_MASTER_PORT);
  log_me("[%d]%s: new varek master address 0x%x:%d", __LINE__, "T_VAREK_NETWORKING_bRegisterForNetworkData",
         (unsigned)g_varekNet.u32VarekMasterIp, (int)VAREK_MASTER_PORT);
  if (VAREK_NET_bSend(&to, GMSG_ID_VAREK_REQUEST_DATA, &DT_VAREK_REQUEST_DATA, &q)) {
    log_me("varek [%d] %s register with master", __LINE__, "T_VAREK_NETWORKING_bRegisterForNetworkData");
    g_varekNet.VarekMasterAddress = to;
    g_varekNet.bVarekSync = TRUE;
  }
}

BOOLEAN VAREK_NET_bSetupClient(BOOLEAN bRegister)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  g_varekNet.VarekMasterAddress.uAddr.Socket.u32Address = 0;
  if (!NET(pfnAddressReady)()) return FALSE;
  if (bRegister) {
    if (!g_varekNet.bClientInterfaceUp) {
      char ip[24] = "";
      if (NET(pfnFindMaster)(ip) && s_ownAddress() != ip) {
        snprintf(g_varekNet.sVarekMasterIp, sizeof g_varekNet.sVarekMasterIp, "%s", ip);
        if (NET(pfnRegisterMailbox)(VAREK_CLIENT_PORT)) {
          g_varekNet.bClientInterfaceUp = TRUE;
          log_me("varek [%d] %s network interface setup CLIENT", __LINE__, __func__);
        } else {
          log_me("varek [%d] %s  ethernet ready, network CLIENT interfce not set up", __LINE__, __func__);
        }
        g_varekNet.u32VarekMasterIp = HP_UDP_u32ParseAddress(g_varekNet.sVarekMasterIp);
        log_me("varek [%d] %s found varek  service serverip %s", __LINE__, __func__, g_varekNet.sVarekMasterIp);
      }
    }
    if (!g_varekNet.bClientInterfaceUp) return FALSE;
    if (!g_varekNet.bVarekSync && g_varekNet.u32VarekMasterIp != 0 && !T_VAREK_NETWORKING_bIsMaster()) s_registerWithMaster();
    return TRUE;
  }
  g_varekNet.bVarekSync = FALSE;
  if (g_varekNet.bClientInterfaceUp) NET(pfnUnregisterMailbox)();
  g_varekNet.bClientInterfaceUp = FALSE;
  return FALSE;
}

BOOLEAN T_VAREK_NETWORKING_bClientInterfaceUpForTest(void) { return g_varekNet.bClientInterfaceUp; }
BOOLEAN T_VAREK_NETWORKING_bMasterInterfaceUpForTest(void) { return g_varekNet.bMasterInterfaceUp; }
U32 T_VAREK_NETWORKING_u32HeartbeatForTest(void) { return g_varekNet.u32VarekHeartBeat; }

// ---- the send operation

void T_VAREK_NETWORKING_vBroadcastSetting(const MESSAGE_NEW_DATA* pData)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  VAREK_SETTING_CHANGE m = {CMD_ID_VAREK_NETWORKING_SETTING_CHANGE, pData->FourCharId, pData->dbValue, TRUE};
  if (T_VAREK_NETWORKING_bIsMaster() && g_varekNet.pNetworkDestinations) {
    VAREK_NET_vToClients(&m, nullptr, pData->FourCharId != FCC("ITHB") ? TRUE : FALSE);
    return;
  }
  if (g_varekNet.u32VarekMasterIp != 0 && s_ownAddress() != g_varekNet.sVarekMasterIp &&
      g_varekNet.VarekMasterAddress.uAddr.Socket.u32Address != 0) {
    m.bValid = pData->bValid;
    VAREK_NET_bSend(&g_varekNet.VarekMasterAddress, GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE,
                    &DT_VAREK_NETWORKING_SETTING_CHANGE, &m);
  }
}

// ---- tick

void T_VAREK_NETWORKING_vTick(void)
{
  U32 state = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, &valid, nullptr)) return;
  if (T_VAREK_NETWORKING_bIsMaster()) {
    if (g_varekNet.bClientInterfaceUp) VAREK_NET_bSetupClient(FALSE);
    if (g_varekNet.bMasterInterfaceUp) {
      MESSAGE_NEW_DATA hb = {};
      hb.FourCharId = FCC("ITHB");
      hb.bValid = TRUE;
      T_VAREK_NETWORKING_vBroadcastSetting(&hb);
    } else {
      VAREK_NET_vUpdateService();
      VAREK_NET_bSetupMaster(TRUE);
    }
    return;
  }
  if (g_varekNet.bMasterInterfaceUp) {
    VAREK_NET_bSetupMaster(FALSE);
    VAREK_NET_vUpdateService();
  }
  if (g_varekNet.bClientInterfaceUp) {
    if (!g_varekNet.bVarekSync && g_varekNet.u32VarekMasterIp != 0) s_registerWithMaster();
    char ip[24] = "";
    if (g_varekNet.u32VarekHeartBeat != 0 && NET(pfnFindMaster)(ip)) {
      snprintf(g_varekNet.sVarekMasterIp, sizeof g_varekNet.sVarekMasterIp, "%s", ip);
      g_varekNet.bVarekReconnectTry = FALSE;
      g_varekNet.u32VarekHeartBeat--;
    } else {
      // the master is lost
      H_DATABASE_bUpdateValueBoolean(FCC("YBTT"), FALSE, P_NORMAL);
      VAREK_NET_bSetupClient(FALSE);
      if (!g_varekNet.bVarekReconnectTry) {
        U_ACC_BT_CALL(pfnVarekReconnect);
        g_varekNet.bVarekReconnectTry = TRUE;
      }
      g_varekNet.u32VarekHeartBeat = VAREK_HEARTBEAT_TICKS;
    }
    return;
  }
  char ip[24] = "";
  if (NET(pfnFindMaster)(ip) && s_ownAddress() != ip) VAREK_NET_bSetupClient(TRUE);
}

// ---- registration, device records, forgetting

BOOLEAN T_VAREK_NETWORKING_bHandleNewRegisterRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const varekRequestDataType* q = (const varekRequestDataType*)pMsgInfo->pStructMsg;
  if (!q || !pMsgInfo->pMsgHeader) return TRUE;
  const GMSG_ADDRESS from = pMsgInfo->pMsgHeader->SrcAddress;
  log_me("varek [%d] %s: request->registerFlag = %d u32Address = %08X\n, mac = %0x", __LINE__, __func__,
         (int)q->registerFlag, (unsigned)from.uAddr.Socket.u32Address, (unsigned)q->u32MacAddress);
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations) return TRUE;  // not master
  // A request whose header claims another address than its connection comes from is dropped.
  if (pMsgInfo->u32PeerAddress != 0 && pMsgInfo->u32PeerAddress != from.uAddr.Socket.u32Address) {
    VAREK_NET_vDropped("register request", pMsgInfo->u32PeerAddress);
    return TRUE;
  }
  if (q->registerFlag == 0) {
    T_VAREK_NETWORKING_bRegisterNetworkDestination(g_varekNet.pNetworkDestinations, &from, FALSE, VAREK_ANY_MAC);
    return TRUE;
  }
  T_VAREK_NETWORKING_bRegisterNetworkDestination(g_varekNet.pNetworkDestinations, &from, TRUE, q->u32MacAddress);
  VAREK_NET_vSendRegisterReply(from.uAddr.Socket.u32Address);
  return TRUE;
}

void T_VAREK_NETWORKING_vBroadcastDeviceInfo(const varekDeviceInfo* pDevice, BOOLEAN bMasterDevice)
{
  if (!pDevice || !T_VAREK_NETWORKING_bIsMaster()) return;
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (!g_varekNet.pNetworkDestinations) return;
  VAREK_DEVICE_INFO m = {CMD_ID_VAREK_NETWORKING_DEVICE_INFO, *pDevice, bMasterDevice};
  U32 i = 0;
  NETWORKDEST_USER_DATA word = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(g_varekNet.pNetworkDestinations, &i, &word)) {
    if (a->uAddr.Socket.u32Address == 0) continue;
    const GMSG_ADDRESS to = s_at(a->uAddr.Socket.u32Address, VAREK_CLIENT_PORT);
    log_me("[%d]%s: clientAddress address 0x%x:%d", __LINE__, __func__, (unsigned)to.uAddr.Socket.u32Address,
           (int)VAREK_CLIENT_PORT);
    VAREK_NET_bSend(&to, GMSG_ID_VAREK_NETWORKING_DEVICE_INFO, &DT_VAREK_NETWORKING_DEVICE_INFO, &m);
  }
}

BOOLEAN T_VAREK_NETWORKING_bHandleDeviceInfo(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  VAREK_DEVICE_INFO* d = (VAREK_DEVICE_INFO*)pMsgInfo->pStructMsg;
  if (!d) return TRUE;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  if (T_VAREK_NETWORKING_bIsMaster() || !VAREK_NET_bFromMaster(from)) {
    VAREK_NET_vDropped("device record", from);
    return TRUE;
  }
  if (d->DeviceInfo.ePeerType == varekPeerTypeUnknown) {
    U_ACC_BT_CALL(pfnCleanupVarekDeviceList);
    return TRUE;
  }
  d->DeviceInfo.cDeviceName[VAREK_NAME_SIZE - 1] = 0;
  d->DeviceInfo.cSerialNumber[VAREK_SERIAL_SIZE - 1] = 0;
  U_ACC_BT_CALL(pfnAddtoVarekNetworkDeviceList, &d->DeviceInfo, d->bMasterDevice, TRUE);
  return TRUE;
}

void T_VAREK_NETWORKING_vSendForgetDeviceToMaster(const VAREK_DEVICE_ITEM* pDevice)
{
  if (!pDevice) return;
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  VAREK_DEVICE_INFO m = {};
  m.Cmd = CMD_ID_VAREK_NETWORKING_FORGET_DEVICE;
  m.DeviceInfo.tBdMacAddress = pDevice->tBdMacAddress;
  m.DeviceInfo.ePeerType = pDevice->eVarekId;
  // each cut to 16 characters
  memcpy(m.DeviceInfo.cDeviceName, pDevice->deviceName, strnlen(pDevice->deviceName, 16));
  memcpy(m.DeviceInfo.cSerialNumber, pDevice->serialNumber, strnlen(pDevice->serialNumber, 16));
  if (g_varekNet.VarekMasterAddress.uAddr.Socket.u32Address == 0) {
    log_me("vareknet: forget request for %s not sent: no master recorded", m.DeviceInfo.cDeviceName);
    return;
  }
  VAREK_NET_bSend(&g_varekNet.VarekMasterAddress, GMSG_ID_VAREK_NETWORKING_FORGET_DEVICE,
                  &DT_VAREK_NETWORKING_DEVICE_INFO, &m);
}

BOOLEAN T_VAREK_NETWORKING_bHandleForgetDevice(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  VAREK_DEVICE_INFO* d = (VAREK_DEVICE_INFO*)pMsgInfo->pStructMsg;
  if (!d) return TRUE;
  const U32 from = U_ACC_NET_u32Sender(pMsgInfo);
  if (!T_VAREK_NETWORKING_bIsMaster() || !VAREK_NET_bIsRecordedClient(from)) {
    VAREK_NET_vDropped("forget request", from);
    return TRUE;
  }
  d->DeviceInfo.cDeviceName[VAREK_NAME_SIZE - 1] = 0;
  d->DeviceInfo.cSerialNumber[VAREK_SERIAL_SIZE - 1] = 0;
  log_me("vareknet: forget %s asked by %u.%u.%u.%u", d->DeviceInfo.cDeviceName, from & 0xFF, from >> 8 & 0xFF,
         from >> 16 & 0xFF, from >> 24);
  U_ACC_BT_CALL(pfnHandleClientForgetFromVarekNetwork, &d->DeviceInfo);
  return TRUE;
}

// ---- start, mail and loop

void T_VAREK_NETWORKING_vStart(void)
{
  g_varekNet.sVarekMasterIp[0] = 0;
  VAREK_NET_vSubscribe();
  g_varekNet.bClientServiceRegistered = VAREK_NET_bSetupClient(FALSE);
  g_varekNet.bMasterServiceRegistered = VAREK_NET_bSetupMaster(FALSE);
  VAREK_NET_vUpdateService();
}

static void s_shutdown(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  if (g_varekNet.u32VarekMasterIp == 0) return;
  U32 mac = 0;
  H_DATABASE_bFetchU32(FCC("SMAC"), &mac, nullptr, nullptr);
  varekRequestDataType q = {0, mac};
  const GMSG_ADDRESS to = s_at(g_varekNet.u32VarekMasterIp, VAREK_MASTER_PORT);
  if (VAREK_NET_bSend(&to, GMSG_ID_VAREK_REQUEST_DATA, &DT_VAREK_REQUEST_DATA, &q))
    log_me("varek [%d] %s: U_GMSG_bSendMsgNoReply OK!\n", __LINE__, "T_VAREK_NETWORKING_bUnregisterForNetworkData");
  else
    log_me("varek [%d] %s: U_GMSG_bSendMsgNoReply failed!\n", __LINE__, "T_VAREK_NETWORKING_bUnregisterForNetworkData");
}

void T_VAREK_NETWORKING_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_NEW_DATA: VAREK_NET_vLocalChange((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_GMSG_RECEIVE: U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail); break;
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    default: break;
  }
}

void T_VAREK_NETWORKING_vResetForTest(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  s_freeTable();
  g_varekNet = VAREK_NET_STATE{};
  g_varekNet.u32VarekHeartBeat = VAREK_HEARTBEAT_TICKS;
  s_bMaster.store(false);
  s_droppedFrom.clear();
  VAREK_NET_vResetMirrors();
}

void T_VAREK_NETWORKING_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TBTN"), M_VAREK_NETWORKING, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("./Working/SOURCE/t_varek_networking", __LINE__, "Somebody else registered the VArek Networking Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_MBOX_DefineSema(M_VAREK_NETWORKING, SEMA_MBOX_VAREK_NETWORKING);
  T_VAREK_NETWORKING_vResetForTest();
  T_VAREK_NETWORKING_vStart();
  if (!s_pNetworkTimer) {
    s_pNetworkTimer = L_TIMER_Start(nullptr, 1000, 5000, SEMA_TIMER_VAREK_NETWORKING_HB);
    if (!s_pNetworkTimer) {
      ERROR_error("./Working/SOURCE/t_varek_networking", __LINE__, "T_VAREK_NETWORKING_vStart Timer Network Timer- Out of timers");
      U_RESET_vReset(FALSE, FALSE);
    }
    log_me("varek [%d] %s timer started", __LINE__, "T_VAREK_NETWORKING_vStartTimer");
  }
  L_SEMA_Signal(SEMA_MBOX_VAREK_NETWORKING);  // mail that came before the binding raised no signal
  static const SEMA waits[] = {SEMA_MBOX_VAREK_NETWORKING, SEMA_TIMER_VAREK_NETWORKING_HB, 0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_TIMER_VAREK_NETWORKING_HB) {
      T_VAREK_NETWORKING_vTick();
      continue;
    }
    while (RTXCMSG* m = L_MBOX_Receive(M_VAREK_NETWORKING)) {
      T_VAREK_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
}
