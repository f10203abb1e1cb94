// The downrigger control profile: state machine, link and data paths, commands and queries.
#include <cstring>

#include "h_database.h"
#include "l_utils.h"
#include "t_n_history_downriggers.h"
#include "u_acc_seam.h"
#include "u_bluetooth_json_int.h"
#include "u_quandel_int.h"

static QuandelProfileState s_state;
static jsonDeviceInfo s_LocalDeviceInfo;
static QuandelEventCallback s_pfQuandelEventCallback = nullptr;
static QuandelNetworkingCommandCallback s_pfQuandelNetworkingCommandCallback = nullptr;
static QuandelNetworkingDeviceInfoCallback s_pfQuandelNetworkingDeviceInfoCallback = nullptr;
constexpr int BUFFER = 4096;
static char s_QuandelRxBuffer[BUFFER];
static int s_iRxBufferOffset = 0;
static U8 s_QuandelTxBuffer[BUFFER];
static U8 s_QuandelSwUpdateBuffer[512];

QuandelProfileState& U_QUANDEL_rState(void) { return s_state; }

void U_QUANDEL_vRaise(QuandelEvent eEvent)
{
  if (s_pfQuandelEventCallback != nullptr) s_pfQuandelEventCallback(eEvent, nullptr);
}

// --- The driver, through the Bluetooth layer's table; without it there is no link.

static const U_ACC_BLUETOOTH_CALLS* s_driver(void)
{
  const U_ACC_BLUETOOTH_CALLS* p = U_ACC_SEAM_pBluetooth();
  static bool s_bSaid = false;
  if ((p == nullptr || p->pfnTransmitQuandelData == nullptr) && !s_bSaid) {
    s_bSaid = true;
    log_me("downriggers: no Bluetooth driver installed: no link to a controller\n");
  }
  return p;
}

static void s_scan(void)
{
  const U_ACC_BLUETOOTH_CALLS* d = s_driver();
  if (d != nullptr && d->pfnScanForQuandel != nullptr) d->pfnScanForQuandel(s_pfQuandelEventCallback);
  else if (s_pfQuandelEventCallback != nullptr) s_pfQuandelEventCallback(QuandelEventScanStopped, nullptr);
}

static void s_connectLink(void)
{
  const U_ACC_BLUETOOTH_CALLS* d = s_driver();
  if (d != nullptr && d->pfnConnectToQuandel != nullptr) d->pfnConnectToQuandel(s_pfQuandelEventCallback, s_state.bdAddress);
  else if (s_pfQuandelEventCallback != nullptr) s_pfQuandelEventCallback(QuandelEventConnectionFailed, nullptr);
}

static int s_transmit(const U8* pu8Data, int nSize)
{
  const U_ACC_BLUETOOTH_CALLS* d = s_driver();
  return d != nullptr && d->pfnTransmitQuandelData != nullptr ? d->pfnTransmitQuandelData(pu8Data, nSize) : -1;
}

static void s_driverForget(void)
{
  const U_ACC_BLUETOOTH_CALLS* d = s_driver();
  if (d != nullptr && d->pfnForgetQuandel != nullptr) d->pfnForgetQuandel(s_state.bdAddress);
}

void U_QUANDEL_CONTROL_PROFILE_vDisconnect(void)
{
  const U_ACC_BLUETOOTH_CALLS* d = s_driver();
  if (d != nullptr && d->pfnDisconnectFromQuandel != nullptr) d->pfnDisconnectFromQuandel();
}

// --- The pairing's persistence.

static void s_storeAddress(void)
{
  const BD_ADDR_t& a = s_state.bdAddress;
  const U32 low = (U32)a.BD_ADDR0 | (U32)a.BD_ADDR1 << 8 | (U32)a.BD_ADDR2 << 16 | (U32)a.BD_ADDR3 << 24;
  const U32 high = (U32)a.BD_ADDR4 | (U32)a.BD_ADDR5 << 8;
  H_DATABASE_bUpdateValueU32(FCC("SBO2"), low, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBO1"), high, P_NORMAL);
}

static void s_forget(void)
{
  s_driverForget();
  s_state.bdAddress = BD_ADDR_t{};
  H_DATABASE_bUpdateValueU32(FCC("SBO1"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBO2"), 0, P_NORMAL);
}

static void s_dropLink(void)
{
  U_BLUETOOTH_JSON_vDisconnect(&s_state.bdAddress);
  U_BLUETOOTH_JSON_nClearOtherDeviceInfo();
}

// --- Life cycle.

int U_QUANDEL_CONTROL_PROFILE_nInit(const BD_ADDR_t* pbdAddress, const char* pcName, const char* pcSerial, int nVersion,
                                    QuandelEventCallback pfCallback)
{
  if (s_state.eState != QuandelControlStateUninitialized) return -1;
  s_state.bdAddress = BD_ADDR_t{};
  s_LocalDeviceInfo = jsonDeviceInfo{};
  if (pbdAddress != nullptr) s_LocalDeviceInfo.bdAddress = *pbdAddress;
  strncpy(s_LocalDeviceInfo.cName, pcName != nullptr ? pcName : "", JSON_TEXT_FIELD - 1);
  strncpy(s_LocalDeviceInfo.cSerial, pcSerial != nullptr ? pcSerial : "", JSON_TEXT_FIELD - 1);
  s_LocalDeviceInfo.nVersion = nVersion;
  s_LocalDeviceInfo.eDeviceId = jsonDeviceIdControlHead;
  s_LocalDeviceInfo.bConnected = TRUE;
  s_pfQuandelEventCallback = pfCallback;
  U_BLUETOOTH_JSON_nSetTxMessageCallback(U_QUANDEL_CONTROL_PROFILE_nTxMessageCallback, nullptr);
  U_BLUETOOTH_JSON_nSetDeviceInfo(pbdAddress, jsonDeviceIdControlHead, s_LocalDeviceInfo.cName, s_LocalDeviceInfo.cSerial,
                                  nVersion, TRUE, jsonDeviceIdControlHead, jsonDeviceIdControlHead);
  U32 high = 0, low = 0;
  BOOLEAN validHigh = FALSE, validLow = FALSE;
  if (H_DATABASE_bFetchU32(FCC("SBO1"), &high, &validHigh, nullptr) && validHigh &&
      H_DATABASE_bFetchU32(FCC("SBO2"), &low, &validLow, nullptr) && validLow)
    s_state.bdAddress = BD_ADDR_t{(U8)low, (U8)(low >> 8), (U8)(low >> 16), (U8)(low >> 24), (U8)high, (U8)(high >> 8)};
  U_QUANDEL_vCreateItems();
  if (s_pfQuandelEventCallback == nullptr) return 0;
  U_QUANDEL_vRaise(U_BLUETOOTH_JSON_bIsZero(s_state.bdAddress) ? QuandelEventInitUnpaired : QuandelEventInitPaired);
  return 0;
}

void U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(QuandelNetworkingCommandCallback pfCommand,
                                                       QuandelNetworkingDeviceInfoCallback pfDeviceInfo)
{
  s_pfQuandelNetworkingCommandCallback = pfCommand;
  s_pfQuandelNetworkingDeviceInfoCallback = pfDeviceInfo;
}

// --- The state machine.

static bool s_moved(QuandelControlState next)
{
  s_state.eState = next;
  return true;
}

static bool s_step(QuandelEvent e, QuandelEventParams* p)
{
  using S = QuandelControlState;
  switch (s_state.eState) {
    case QuandelControlStateUninitialized:
      if (e == QuandelEventInitUnpaired) return s_moved(QuandelControlStateUnpaired);
      if (e == QuandelEventInitPaired) return s_moved(QuandelControlStatePairedDisconnected);
      return false;
    case QuandelControlStateUnpaired:
      if (e == QuandelEventConnectAsClient) return s_moved(QuandelControlStateClient);
      if (e == QuandelEventStartScan) {
        s_moved(QuandelControlStatePairingScanning);
        s_scan();
        return true;
      }
      return false;
    case QuandelControlStateClient:
      if (e == QuandelEventDisconnectAsClient) {
        U_BLUETOOTH_JSON_nClearOtherDeviceInfo();
        return s_moved(QuandelControlStateUnpaired);
      }
      return e == QuandelEventOpMode || e == QuandelEventLabelChanged;
    case QuandelControlStatePairingScanning:
      if (e == QuandelEventScanError || e == QuandelEventScanStopped) return s_moved(QuandelControlStateUnpaired);
      if (e == QuandelEventScanFound && p != nullptr && p->pScanFoundParams != nullptr) {
        s_state.bdAddress = p->pScanFoundParams->bdAddress;
        return s_moved(QuandelControlStatePairingFound);
      }
      return false;
    case QuandelControlStatePairingFound:
      if (e == QuandelEventConnectToMaster) {
        s_moved(QuandelControlStatePairingConnecting);
        s_connectLink();
        return true;
      }
      return false;
    case QuandelControlStatePairingConnecting:
      if (e == QuandelEventConnectionFailed) {
        s_driverForget();
        return s_moved(QuandelControlStateUnpaired);
      }
      if (e == QuandelEventConnected) {
        log_me("%s [%d]\n", "U_QUANDEL_CONTROL_PROFILE_vUpdateMacAddress", 1489);
        s_storeAddress();
        return s_moved(QuandelControlStateConnected);
      }
      return false;
    case QuandelControlStatePairedDisconnected:
      if (e == QuandelEventConnectToMaster) {
        s_moved(QuandelControlStateConnecting);
        s_connectLink();
        return true;
      }
      if (e == QuandelEventForgotten) {
        s_forget();
        return s_moved(QuandelControlStateUnpaired);
      }
      return false;
    case QuandelControlStateConnecting:
      if (e == QuandelEventConnected) {
        U_BLUETOOTH_JSON_vConnect(&s_state.bdAddress);
        return s_moved(QuandelControlStateConnected);
      }
      if (e == QuandelEventConnectionFailed) return s_moved(QuandelControlStatePairedDisconnected);
      if (e == QuandelEventForgotten) {
        s_forget();
        return s_moved(QuandelControlStateUnpaired);
      }
      return false;
    default: break;
  }
  // Connected and after: data, disconnection, and the steps of each.
  const S s = s_state.eState;
  if (e == QuandelEventData) {
    if (p != nullptr && p->pDataParams != nullptr) U_QUANDEL_CONTROL_PROFILE_vHandleData(p->pDataParams->pcData, p->pDataParams->nSize);
    return true;
  }
  if (e == QuandelEventDisconnected) {
    s_dropLink();
    return s_moved(QuandelControlStatePairedDisconnected);
  }
  if (s == QuandelControlStateConnected) return e == QuandelEventAuthorized && s_moved(QuandelControlStateAuthorized);
  if (s == QuandelControlStateAuthorized) {
    if (e >= QuandelEventManualUpDown && e <= QuandelEventLabelChanged) return true;
    return e == QuandelEventSoftwareUpdate && s_moved(QuandelControlStateSoftwareUpdate);
  }
  if (s == QuandelControlStateSoftwareUpdate) {
    if (e == QuandelEventSoftwareUpdateSuccess) return s_moved(QuandelControlStateSoftwareUpdateSuccess);
    if (e == QuandelEventSoftwareUpdateFailure) return s_moved(QuandelControlStateSoftwareUpdateFailure);
  }
  return false;
}

void U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEvent eEvent, QuandelEventParams* pParams)
{
  if (s_state.eState < QuandelControlStateUninitialized || s_state.eState > QuandelControlStateSoftwareUpdateFailure) return;
  if (!s_step(eEvent, pParams))
    log_me("[%d]%s: state = %d, event = %d\n", 1510, "U_QUANDEL_CONTROL_PROFILE_vBadEventInState", (int)s_state.eState,
           (int)eEvent);
}

// --- Requests that raise an event for the owner to hand back.

void U_QUANDEL_CONTROL_PROFILE_vScan(void)
{
  U_QUANDEL_vRaise(s_state.eState == QuandelControlStateUnpaired ? QuandelEventStartScan : QuandelEventScanError);
}
void U_QUANDEL_CONTROL_PROFILE_vConnect(void)
{
  const bool ok = s_state.eState == QuandelControlStatePairingFound || s_state.eState == QuandelControlStatePairedDisconnected;
  U_QUANDEL_vRaise(ok ? QuandelEventConnectToMaster : QuandelEventConnectionFailed);
}
void U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient(void)
{
  U_QUANDEL_vRaise(s_state.eState == QuandelControlStateUnpaired ? QuandelEventConnectAsClient : QuandelEventConnectAsClientFailed);
}
void U_QUANDEL_CONTROL_PROFILE_vDisconnectNetworkClient(void)
{
  U_QUANDEL_vRaise(s_state.eState == QuandelControlStateClient ? QuandelEventDisconnectAsClient
                                                               : QuandelEventDisconnectAsClientFailed);
}
void U_QUANDEL_CONTROL_PROFILE_vForgetMaster(void)
{
  if (s_state.eState == QuandelControlStatePairedDisconnected || s_state.eState == QuandelControlStateConnecting)
    U_QUANDEL_vRaise(QuandelEventForgotten);
}

void U_QUANDEL_CONTROL_PROFILE_vRegisterForNotifications(void)
{
  if (s_state.eState <= QuandelControlStateConnected) return;
  U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&s_state.bdAddress, TRUE, U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback, nullptr);
  U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(&s_state.bdAddress, TRUE, U_QUANDEL_CONTROL_PROFILE_nDeviceInfoCallback, nullptr);
}

// --- Received bytes: framed, parsed and executed; a message that does not parse is NAK'd by the
// protocol and not executed.

void U_QUANDEL_CONTROL_PROFILE_vHandleData(const char* pcData, int nSize)
{
  if (pcData == nullptr || nSize < 0) return;
  if (s_iRxBufferOffset + nSize <= BUFFER - 1) {
    memcpy(s_QuandelRxBuffer + s_iRxBufferOffset, pcData, (size_t)nSize);
    s_iRxBufferOffset += nSize;
  } else if (nSize <= BUFFER - 1) {
    memcpy(s_QuandelRxBuffer, pcData, (size_t)nSize);
    s_iRxBufferOffset = nSize;
  } else {
    s_iRxBufferOffset = 0;
  }
  s_QuandelRxBuffer[s_iRxBufferOffset] = '\0';
  int start = 0, length = 0;
  while (U_BLUETOOTH_JSON_bCompleteMessage((const U8*)s_QuandelRxBuffer, s_iRxBufferOffset, &start, &length)) {
    const int end = start + length;
    const char saved = s_QuandelRxBuffer[end];
    s_QuandelRxBuffer[end] = '\0';
    jsonMessage m;
    const int parsed = U_BLUETOOTH_JSON_nParseMessage(&s_state.bdAddress, (const U8*)s_QuandelRxBuffer + start, length, &m);
    s_QuandelRxBuffer[end] = saved;
    if (parsed == 0) U_BLUETOOTH_JSON_nExecuteMessage(&m);
    memmove(s_QuandelRxBuffer, s_QuandelRxBuffer + end, (size_t)(s_iRxBufferOffset - end));
    s_iRxBufferOffset -= end;
    s_QuandelRxBuffer[s_iRxBufferOffset] = '\0';
  }
}

int U_QUANDEL_CONTROL_PROFILE_nTxMessageCallback(jsonMessage* pMessage, void*)
{
  const int n = U_BLUETOOTH_JSON_nComposeMessage(pMessage, s_QuandelTxBuffer, BUFFER);
  if (n < 1) {
    log_me("Failed to compose JSON message.\r\n");
  } else {
    s_transmit(s_QuandelTxBuffer, n);
  }
  // the answer to the controller's challenge authorises the link, only when it is an "ok"
  if (pMessage->eMsgType == jsonMsgResponse && pMessage->eMethod == jsonMethodAuthChallenge &&
      pMessage->eResult == jsonResultOk && s_state.eState == QuandelControlStateConnected)
    U_QUANDEL_vRaise(QuandelEventAuthorized);
  return 0;
}

// --- Ticks.

void U_QUANDEL_CONTROL_PROFILE_vHandleTimer(void)
{
  if (s_state.eState > QuandelControlStateConnected) {
    for (int d = 0; d < 4; d++) {
      const jsonDeviceId id = (jsonDeviceId)(d + 1);
      if (s_state.abManualUpPressed[d])
        U_BLUETOOTH_JSON_nManualUpCommand(&s_state.bdAddress, id, TRUE, U_QUANDEL_CONTROL_PROFILE_nResultCallback, nullptr);
      else if (s_state.abManualDownPressed[d])
        U_BLUETOOTH_JSON_nManualDownCommand(&s_state.bdAddress, id, TRUE, U_QUANDEL_CONTROL_PROFILE_nResultCallback, nullptr);
    }
  }
  if (s_state.eState == QuandelControlStateSoftwareUpdateSuccess || s_state.eState == QuandelControlStateSoftwareUpdateFailure)
    U_QUANDEL_CONTROL_PROFILE_vDisconnect();
  U_BLUETOOTH_JSON_vTimerTick();
}

// --- Queries.

QuandelControlState U_QUANDEL_CONTROL_PROFILE_eGetControlState(void) { return s_state.eState; }
static BOOLEAN s_is(QuandelControlState s) { return s_state.eState == s ? TRUE : FALSE; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUninitialized(void) { return s_is(QuandelControlStateUninitialized); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUnpaired(void) { return s_is(QuandelControlStateUnpaired); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bClientMode(void) { return s_is(QuandelControlStateClient); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingScanning(void) { return s_is(QuandelControlStatePairingScanning); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingFound(void) { return s_is(QuandelControlStatePairingFound); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingConnecting(void) { return s_is(QuandelControlStatePairingConnecting); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairing(void)
{
  return s_state.eState >= QuandelControlStatePairingScanning && s_state.eState <= QuandelControlStatePairingConnecting;
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPaired(void) { return s_state.eState > QuandelControlStatePairingConnecting; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bConnecting(void) { return s_is(QuandelControlStateConnecting); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bConnected(void) { return s_state.eState > QuandelControlStateConnecting; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bAuthorized(void) { return s_state.eState > QuandelControlStateConnected; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bReadyForCommand(void)
{
  return s_state.eState > QuandelControlStateConnected || s_state.eState == QuandelControlStateClient;
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUpdatingSoftware(void) { return s_is(QuandelControlStateSoftwareUpdate); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateSuccess(void) { return s_is(QuandelControlStateSoftwareUpdateSuccess); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateFailure(void) { return s_is(QuandelControlStateSoftwareUpdateFailure); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateComplete(void)
{
  return s_state.eState == QuandelControlStateSoftwareUpdateSuccess || s_state.eState == QuandelControlStateSoftwareUpdateFailure;
}

static bool s_downrigger(jsonDeviceId eId) { return eId >= jsonDeviceIdDownrigger1 && eId <= jsonDeviceIdDownrigger4; }
static bool s_ready(jsonDeviceId eId) { return s_downrigger(eId) && U_QUANDEL_CONTROL_PROFILE_bReadyForCommand(); }
static QuandelOpMode s_mode(jsonDeviceId eId) { return s_state.aeOpMode[eId - 1]; }

BOOLEAN U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(jsonDeviceId eId)
{
  jsonDeviceInfo info;
  return s_ready(eId) && U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(eId, &info) == 0 && info.bConnected;
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualUp(jsonDeviceId eId) { return s_ready(eId) && s_mode(eId) == QuandelOpModeManualUp; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualDown(jsonDeviceId eId) { return s_ready(eId) && s_mode(eId) == QuandelOpModeManualDown; }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bActive(jsonDeviceId eId)
{
  return s_ready(eId) && s_mode(eId) >= QuandelOpModeManualUp && s_mode(eId) <= QuandelOpModePresetDepthDown;
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bCycleMode(jsonDeviceId eId)
{
  return s_ready(eId) && s_mode(eId) >= QuandelOpModeCycleUp && s_mode(eId) <= QuandelOpModeCycleDown;
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bBottomTracking(jsonDeviceId eId)
{
  return s_ready(eId) && s_mode(eId) >= QuandelOpModeBottomTrackingUp && s_mode(eId) <= QuandelOpModeBottomTrackingStay;
}
static BOOLEAN s_held(const BOOLEAN (&held)[4], jsonDeviceId eId)
{
  if (eId == jsonDeviceIdDownriggerAll) return held[0] || held[1] || held[2] || held[3];
  return s_downrigger(eId) && held[eId - 1];
}
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(jsonDeviceId eId) { return s_held(s_state.abManualUpPressed, eId); }
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualDownHeld(jsonDeviceId eId) { return s_held(s_state.abManualDownPressed, eId); }

jsonDeviceId U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QuandelDeviceLabel eLabel)
{
  if (eLabel == QuandelDeviceLabel_All) return jsonDeviceIdDownriggerAll;
  if (eLabel >= QuandelDeviceLabel_1 && eLabel <= QuandelDeviceLabel_4) return s_state.aeLabelLookup[eLabel - QuandelDeviceLabel_1];
  return jsonDeviceIdUnknown;
}

int U_QUANDEL_CONTROL_PROFILE_nGetBdAddress(BD_ADDR_t* pAddress)
{
  if (pAddress == nullptr) return -1;
  *pAddress = s_state.bdAddress;
  return 0;
}

U64 U_QUANDEL_CONTROL_PROFILE_u64GetAdress(void)
{
  const BD_ADDR_t& a = s_state.bdAddress;
  return (U64)a.BD_ADDR0 | (U64)a.BD_ADDR1 << 8 | (U64)a.BD_ADDR2 << 16 | (U64)a.BD_ADDR3 << 24 | (U64)a.BD_ADDR4 << 32 |
         (U64)a.BD_ADDR5 << 40;
}

U32 U_QUANDEL_CONTROL_PROFILE_u32GetControllerVersion(void)
{
  jsonDeviceInfo info;
  if (!U_QUANDEL_CONTROL_PROFILE_bReadyForCommand() || U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info) != 0 ||
      !info.bConnected)
    return 0;
  return (U32)info.nVersion;
}

int U_QUANDEL_CONTROL_PROFILE_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray) { return U_BLUETOOTH_JSON_nGetDeviceInfoArray(pArray); }

int U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(const jsonDeviceInfo* p)
{
  return U_BLUETOOTH_JSON_nSetDeviceInfo(&p->bdAddress, p->eDeviceId, p->cName, p->cSerial, p->nVersion, p->bConnected,
                                         jsonDeviceIdDownrigger1, jsonDeviceIdControlHead);
}

// --- Commands.

struct Command {
  jsonMethod method;
  jsonDeviceId id;
  jsonDepthPreset preset;
  BOOLEAN enable;
};

static void* s_event(QuandelEvent e) { return (void*)(intptr_t)(e + 1); }  // 0 stays "no event"

// Sent directly once authorised, to the master unit in client mode, else refused.
static int s_command(const Command& c, int (*direct)(const Command&))
{
  if (s_state.eState > QuandelControlStateConnected) return direct(c);
  if (s_state.eState == QuandelControlStateClient)
    return s_pfQuandelNetworkingCommandCallback != nullptr ? s_pfQuandelNetworkingCommandCallback(c.method, c.id, c.preset, c.enable)
                                                           : -1;
  return -1;
}

static bool s_target(jsonDeviceId eId, int low, int high) { return eId >= low && eId <= high; }
#define RESULT_CB U_QUANDEL_CONTROL_PROFILE_nResultCallback
#define TO &s_state.bdAddress

int U_QUANDEL_CONTROL_PROFILE_nSetWaterZeroCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 4)) return -1;
  return s_command({jsonMethodSetWaterZero, eId, jsonDepthPresetRecall, FALSE},
                   [](const Command& c) { return U_BLUETOOTH_JSON_nSetWaterZeroCommand(TO, c.id, RESULT_CB, nullptr); });
}
int U_QUANDEL_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 4)) return -1;
  return s_command({jsonMethodAutoUp, eId, jsonDepthPresetRecall, FALSE},
                   [](const Command& c) { return U_BLUETOOTH_JSON_nAutoUpCommand(TO, c.id, RESULT_CB, nullptr); });
}
static int s_manual(jsonDeviceId eId, BOOLEAN bPress, bool bUp)
{
  if (!s_target(eId, 1, 4)) return -1;
  BOOLEAN* held = bUp ? &s_state.abManualUpPressed[eId - 1] : &s_state.abManualDownPressed[eId - 1];
  if (!bPress && !*held) return -1;
  const int r = s_command({bUp ? jsonMethodManualUp : jsonMethodManualDown, eId, jsonDepthPresetRecall, bPress},
                          [](const Command& c) {
                            return (c.method == jsonMethodManualUp ? U_BLUETOOTH_JSON_nManualUpCommand
                                                                   : U_BLUETOOTH_JSON_nManualDownCommand)(
                                TO, c.id, c.enable, RESULT_CB, s_event(QuandelEventManualUpDown));
                          });
  if (r == 0) *held = bPress ? TRUE : FALSE;
  return r;
}
int U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceId eId, BOOLEAN bPress) { return s_manual(eId, bPress, true); }
int U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(jsonDeviceId eId, BOOLEAN bPress) { return s_manual(eId, bPress, false); }
int U_QUANDEL_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceId eId, BOOLEAN bEnable)
{
  if (!s_target(eId, 1, 4) || (bEnable ? 1 : 0) == (U_QUANDEL_CONTROL_PROFILE_bCycleMode(eId) ? 1 : 0)) return -1;
  return s_command({jsonMethodCycleMode, eId, jsonDepthPresetRecall, bEnable}, [](const Command& c) {
    return U_BLUETOOTH_JSON_nCycleModeCommand(TO, c.id, c.enable, RESULT_CB, s_event(QuandelEventCycleMode));
  });
}
int U_QUANDEL_CONTROL_PROFILE_nBottomTrackingCommand(jsonDeviceId eId, BOOLEAN bEnable)
{
  if (!s_target(eId, 1, 4) || (bEnable ? 1 : 0) == (U_QUANDEL_CONTROL_PROFILE_bBottomTracking(eId) ? 1 : 0)) return -1;
  return s_command({jsonMethodBottomTracking, eId, jsonDepthPresetRecall, bEnable}, [](const Command& c) {
    return U_BLUETOOTH_JSON_nBottomTrackingCommand(TO, c.id, c.enable, RESULT_CB, s_event(QuandelEventBottomTracking));
  });
}
int U_QUANDEL_CONTROL_PROFILE_nPowerOffCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 4)) return -1;
  return s_command({jsonMethodPowerOff, eId, jsonDepthPresetRecall, FALSE},
                   [](const Command& c) { return U_BLUETOOTH_JSON_nPowerOffCommand(TO, c.id, RESULT_CB, nullptr); });
}
int U_QUANDEL_CONTROL_PROFILE_nRestoreDefaultsCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 4)) return -1;
  return s_command({jsonMethodRestoreDefaults, eId, jsonDepthPresetRecall, FALSE},
                   [](const Command& c) { return U_BLUETOOTH_JSON_nRestoreDefaultsCommand(TO, c.id, RESULT_CB, nullptr); });
}
int U_QUANDEL_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 8)) return -1;
  return s_command({jsonMethodForgetPairing, eId, jsonDepthPresetRecall, FALSE}, [](const Command& c) {
    jsonDeviceInfo info;
    if (U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(c.id, &info) != 0) return -1;
    return U_BLUETOOTH_JSON_nForgetPairingCommand(TO, &info.bdAddress, RESULT_CB, nullptr);
  });
}
int U_QUANDEL_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceId eId, jsonDepthPreset ePreset)
{
  if (!s_target(eId, 1, 4)) return -1;
  return s_command({jsonMethodGoToDepthPreset, eId, ePreset, FALSE}, [](const Command& c) {
    return U_BLUETOOTH_JSON_nGoToDepthPresetCommand(TO, c.id, c.preset, RESULT_CB, nullptr);
  });
}
int U_QUANDEL_CONTROL_PROFILE_nIdentifyDownriggerCommand(jsonDeviceId eId)
{
  if (!s_target(eId, 0, 4)) return -1;
  return s_command({jsonMethodIdentifyDownrigger, eId, jsonDepthPresetRecall, FALSE},
                   [](const Command& c) { return U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(TO, c.id, RESULT_CB, nullptr); });
}

int U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCommand(int nVersion, int nBytes, QuandelSoftwareUpdateCallback pfCallback)
{
  if (s_state.eState <= QuandelControlStateConnected) return -1;
  const int r = U_BLUETOOTH_JSON_nSoftwareUpdateCommand(TO, nVersion, nBytes, U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCallback,
                                                        (void*)pfCallback);
  if (r != 0) return r;
  U_QUANDEL_vRaise(QuandelEventSoftwareUpdate);
  return 0;
}

void U_QUANDEL_CONTROL_PROFILE_vStopManualUpDown(void)
{
  for (int d = 0; d < 4; d++) {
    const jsonDeviceId id = (jsonDeviceId)(d + 1);
    if (s_state.abManualUpPressed[d]) U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(id, FALSE);
    else if (s_state.abManualDownPressed[d]) U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(id, FALSE);
  }
}

// --- Protocol callbacks.

int U_QUANDEL_CONTROL_PROFILE_nResultCallback(JSON_CALLBACK_HEAD, void* pParam)
{
  (void)pAddress, (void)u32MsgId, (void)eMsgType, (void)eMethod, (void)eResult;
  if (pParam != nullptr) U_QUANDEL_vRaise((QuandelEvent)((intptr_t)pParam - 1));
  return 0;
}

int U_QUANDEL_CONTROL_PROFILE_nDeviceInfoCallback(JSON_CALLBACK_HEAD, jsonDeviceInfo* pInfo, void*)
{
  (void)pAddress, (void)u32MsgId, (void)eMsgType, (void)eMethod, (void)eResult;
  if (pInfo != nullptr) {
    const BD_ADDR_t& a = pInfo->bdAddress;
    log_me("%d, %16s, %16s, %02X:%02X:%02X:%02X:%02X:%02X, %d, %u\n", (int)pInfo->eDeviceId, pInfo->cName, pInfo->cSerial,
           a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1, a.BD_ADDR0, pInfo->nVersion, (unsigned)pInfo->bConnected);
    U_QUANDEL_vRaise(QuandelEventDeviceInfo);
    if (s_pfQuandelNetworkingDeviceInfoCallback != nullptr) s_pfQuandelNetworkingDeviceInfoCallback(pInfo);
  }
  log_me("device info callback\n");
  return 0;
}

int U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCallback(JSON_CALLBACK_HEAD, int nBytes, void* pParam)
{
  (void)pAddress, (void)u32MsgId, (void)eMsgType, (void)eMethod;
  auto pfBlock = (QuandelSoftwareUpdateCallback)pParam;
  if (pfBlock != nullptr && !pfBlock(s_QuandelSwUpdateBuffer, sizeof s_QuandelSwUpdateBuffer, (U32)nBytes, eResult))
    s_transmit(s_QuandelSwUpdateBuffer, (int)sizeof s_QuandelSwUpdateBuffer);
  if (eResult == jsonResultComplete) U_QUANDEL_vRaise(QuandelEventSoftwareUpdateSuccess);
  else if (eResult != jsonResultOk) U_QUANDEL_vRaise(QuandelEventSoftwareUpdateFailure);
  return 0;
}

void U_QUANDEL_CONTROL_PROFILE_vResetForTest(void)
{
  s_state = QuandelProfileState{};
  s_LocalDeviceInfo = jsonDeviceInfo{};
  s_pfQuandelEventCallback = nullptr;
  s_pfQuandelNetworkingCommandCallback = nullptr;
  s_pfQuandelNetworkingDeviceInfoCallback = nullptr;
  s_iRxBufferOffset = 0;
}

// The sonar views find the downriggers by the labels the user sees.
static const T_N_HISTORY_DOWNRIGGER_CALLS s_sonarViewCalls = {
    [](int nLabel) { return (U32)U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)nLabel); },
    [](U32 u32DeviceId) { return U_QUANDEL_CONTROL_PROFILE_bDeviceConnected((jsonDeviceId)u32DeviceId); },
    [](FOURCHARID fcid, U32 u32DeviceId) { return U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(fcid, (jsonDeviceId)u32DeviceId); },
};
[[maybe_unused]] static const bool s_bSonarViewInstalled = (T_N_HISTORY_vSetDownriggerCalls(&s_sonarViewCalls), true);
