// Replies the unit waits for from its anchors: the pending-callback table, message ids, the
// transmit hook, expiry, NAK routing, this unit's identity and the configured anchor generation.
#include <cstring>
#include <mutex>

#include "h_database.h"
#include "t_display_panel.h"
#include "u_bluetooth_anchor_int.h"

struct varekCallbackEntry {
  varekAddress sVarekAddress;  // all zero: a free entry
  U32 u32MsgId;
  varekMethod eVarekMethod;
  varekCallbackType eCallbackType;
  void* pfCallback;
  void* pParam;
  BOOLEAN bOneTimeCallback;
  U32 u32TimeoutTicks;  // 0: never expires
  FOURCHARID fcid;
};

static std::mutex s_lock;  // the table, the id counter and the hook
static varekCallbackEntry s_varekCallbackTable[VAREK_PENDING_ENTRIES];
static U32 s_u32NextMsgId = 1001;
static varekControlMsgCallback s_pfVarekControlMsgCallback = nullptr;
static void* s_pvVarekControlMsgParam = nullptr;

static varekDeviceInfo s_defaultDeviceInfo(void)
{
  varekDeviceInfo info{};
  info.ePeerType = varekPeerTypeOrnax;
  info.bConnected = TRUE;
  info.eDesignation = varekDesignationPeripheral;
  return info;
}
static varekDeviceInfo s_DeviceInfo = s_defaultDeviceInfo();

static bool s_sameAddress(const varekAddress& a, const varekAddress& b)
{
  return memcmp(&a.addr, &b.addr, sizeof a.addr) == 0 && a.nChannel == b.nChannel;
}

static bool s_isFree(const varekCallbackEntry& e)
{
  static const varekAddress zero{};
  return s_sameAddress(e.sVarekAddress, zero);
}

int U_BLUETOOTH_ANCHOR_nAddCallback(const varekAddress* pAddress, U32 u32MsgId, varekMethod eMethod,
                                    varekCallbackType eType, void* pfCallback, void* pParam, FOURCHARID fcid,
                                    BOOLEAN bOneTimeCallback)
{
  std::lock_guard<std::mutex> hold(s_lock);
  varekCallbackEntry* freeEntry = nullptr;
  for (varekCallbackEntry& e : s_varekCallbackTable) {
    if (s_isFree(e)) {
      if (freeEntry == nullptr) freeEntry = &e;
      continue;
    }
    if (s_sameAddress(e.sVarekAddress, *pAddress) && e.u32MsgId == u32MsgId && e.eVarekMethod == eMethod &&
        e.eCallbackType == eType) {
      e.pfCallback = pfCallback;
      e.pParam = pParam;
      e.bOneTimeCallback = bOneTimeCallback;
      e.u32TimeoutTicks = VAREK_TIMEOUT_TICKS;
      e.fcid = fcid;
      return 0;
    }
  }
  if (freeEntry == nullptr) return -1;
  *freeEntry = varekCallbackEntry{*pAddress, u32MsgId, eMethod, eType, pfCallback, pParam, bOneTimeCallback,
                                  VAREK_TIMEOUT_TICKS, fcid};
  return 0;
}

static varekCallbackEntry* s_find(const varekAddress& address, U32 u32MsgId, bool anyId, varekCallbackType eType,
                                  const FOURCHARID* pfcid)
{
  for (varekCallbackEntry& e : s_varekCallbackTable) {
    if (s_isFree(e) || !s_sameAddress(e.sVarekAddress, address) || e.eCallbackType != eType) continue;
    if ((anyId || e.u32MsgId == u32MsgId) && (pfcid == nullptr || e.fcid == *pfcid)) return &e;
  }
  return nullptr;
}

int U_BLUETOOTH_ANCHOR_nLookupCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType,
                                       void** ppfCallback, void** ppParam, FOURCHARID* pfcid)
{
  std::lock_guard<std::mutex> hold(s_lock);
  varekCallbackEntry* e = s_find(*pAddress, u32MsgId, false, eType, nullptr);
  if (e == nullptr) return -1;
  if (ppfCallback != nullptr) *ppfCallback = e->pfCallback;
  if (ppParam != nullptr) *ppParam = e->pParam;
  if (pfcid != nullptr) *pfcid = e->fcid;
  if (e->bOneTimeCallback) {
    *e = varekCallbackEntry{};
  } else {
    // a series (device lists, updates, logs) keeps waiting; an answered subscription never expires
    const bool series = eType == varekCallbackTypeDeviceInfo || eType == varekCallbackTypeSwUpdate ||
                        eType == varekCallbackTypeReadLog;
    e->u32TimeoutTicks = series ? VAREK_TIMEOUT_TICKS : 0;
  }
  return 0;
}

int U_BLUETOOTH_ANCHOR_nRemoveCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, FOURCHARID fcid)
{
  std::lock_guard<std::mutex> hold(s_lock);
  varekCallbackEntry* e = s_find(*pAddress, u32MsgId, u32MsgId == 0, eType, &fcid);
  if (e == nullptr) return -1;
  *e = varekCallbackEntry{};
  return 0;
}

int U_BLUETOOTH_ANCHOR_nClearAllCallbacks(const varekAddress* pAddress)
{
  std::lock_guard<std::mutex> hold(s_lock);
  for (varekCallbackEntry& e : s_varekCallbackTable)
    if (!s_isFree(e) && s_sameAddress(e.sVarekAddress, *pAddress)) e = varekCallbackEntry{};
  return 0;
}

int U_BLUETOOTH_ANCHOR_nPendingCount(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  int n = 0;
  for (const varekCallbackEntry& e : s_varekCallbackTable) n += s_isFree(e) ? 0 : 1;
  return n;
}

// Calls an expired entry back as if its response had come with varekResultTimeout.
static int s_callTimedOut(varekCallbackEntry& e)
{
  varekAddress* a = &e.sVarekAddress;
  const U32 id = e.u32MsgId;
  const varekMethod m = e.eVarekMethod;
  const varekMsgType t = varekMsgRsp;
  const varekResultCode r = varekResultTimeout;
  void* c = e.pParam;
  switch (e.eCallbackType) {
    case varekCallbackTypeResult: return ((varekResultCallback)e.pfCallback)(a, id, t, m, r, c);
    case varekCallbackTypeMode: return ((varekModeCallback)e.pfCallback)(a, id, t, m, r, varekModeUnknown, c);
    case varekCallbackTypeSpeed: return ((varekSpeedCallback)e.pfCallback)(a, id, t, m, r, varekSpeedUnknown, c);
    case varekCallbackTypeActiveAnchoring:
      return ((varekActiveAnchoringCallback)e.pfCallback)(a, id, t, m, r, varekActiveAnchoringUnknown, c);
    case varekCallbackTypeState:
      return ((varekStateCallback)e.pfCallback)(a, id, t, m, r, varekStateUnknown, varekStateUnknown, c);
    case varekCallbackTypeAccessoryPower:
      return ((varekAccessoryPowerCallback)e.pfCallback)(a, id, t, m, r, varekPowerUnknown, varekPowerUnknown, c);
    case varekCallbackTypeDepth: return ((varekDepthCallback)e.pfCallback)(a, id, t, m, r, 0, 0, c);
    case varekCallbackTypeLeds:
      return ((varekLedsCallback)e.pfCallback)(a, id, t, m, r, varekLedUnknown, varekIntensityUnknown,
                                               varekIntensityUnknown, c);
    case varekCallbackTypeDeviceInfo:
      return ((varekDeviceInfoCallback)e.pfCallback)(a, id, t, m, r, nullptr, varekPeerTypeUnknown, "", "", 0, 0,
                                                     FALSE, varekDesignationUnknown, c);
    case varekCallbackTypeAuthentication: return ((varekAuthenticationCallback)e.pfCallback)(a, id, t, m, r, 0, c);
    case varekCallbackTypeReadLog: return ((varekReadLogCallback)e.pfCallback)(a, id, t, m, r, nullptr, nullptr, 0, c);
    case varekCallbackTypeFcid: return ((varekFcidCallback)e.pfCallback)(a, id, t, m, r, e.fcid, 0, c);
    case varekCallbackTypeSwUpdate:
    case varekCallbackTypeMediumSpeed:
    case varekCallbackTypeLowSpeed:
    case varekCallbackTypeHighSpeed:
    case varekCallbackTypeDeploySensitivity:
    case varekCallbackTypeDeploySensitivityRight:
    case varekCallbackTypeStowSensitivity:
    case varekCallbackTypeStowSensitivityRight:
    case varekCallbackTypeLogCount: return ((varekValueCallback)e.pfCallback)(a, id, t, m, r, 0, c);
    default: return 0;
  }
}

void U_BLUETOOTH_ANCHOR_vTimerTick(void)
{
  varekCallbackEntry expired[VAREK_PENDING_ENTRIES];
  int count = 0;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    for (varekCallbackEntry& e : s_varekCallbackTable) {
      if (s_isFree(e) || e.u32TimeoutTicks == 0 || --e.u32TimeoutTicks > 0) continue;
      if (e.pfCallback == nullptr) continue;  // stays, never to expire
      expired[count++] = e;
      e = varekCallbackEntry{};
    }
  }
  for (int i = 0; i < count; i++) s_callTimedOut(expired[i]);
}

U32 U_BLUETOOTH_ANCHOR_u32TakeMsgId(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  return s_u32NextMsgId++;
}

// The callback kind a NAK of each method answers; Unknown: none.
static varekCallbackType s_nakKind(varekMethod eMethod)
{
  switch (eMethod) {
    case varekMethodGetVarekMode:
    case varekMethodNotifyVarekMode: return varekCallbackTypeMode;
    case varekMethodGetVarekState:
    case varekMethodNotifyVarekState: return varekCallbackTypeState;
    case varekMethodGetVarekDepth:
    case varekMethodNotifyVarekDepth: return varekCallbackTypeDepth;
    case varekMethodGetVarekLeds:
    case varekMethodNotifyVarekLeds: return varekCallbackTypeLeds;
    case varekMethodGetAccessoryPower:
    case varekMethodNotifyAccessoryPower: return varekCallbackTypeAccessoryPower;
    case varekMethodGetDeviceInfo:
    case varekMethodQueryPort:
    case varekMethodDisconnectPort: return varekCallbackTypeDeviceInfo;
    case varekMethodStartSwUpdate: return varekCallbackTypeSwUpdate;
    default: return eMethod >= 0 && eMethod < varekMethodAuthChallenge ? varekCallbackTypeResult : varekCallbackTypeUnknown;
  }
}

int U_BLUETOOTH_ANCHOR_nHandleNak(varekMessage* pVarekMsg)
{
  const varekCallbackType kind = s_nakKind(pVarekMsg->eVarekMethod);
  if (kind == varekCallbackTypeUnknown) return 0;
  void* pf = nullptr;
  void* context = nullptr;
  if (U_BLUETOOTH_ANCHOR_nLookupCallback(&pVarekMsg->sVarekAddress, pVarekMsg->u32MsgId, kind, &pf, &context,
                                         nullptr) != 0)
    return -1;
  if (pf == nullptr || kind == varekCallbackTypeSwUpdate) return 0;
  // a NAK carries no result
  return U_BLUETOOTH_ANCHOR_nCallBack(kind, pf, pVarekMsg, varekMsgNak, varekResultInvalidHeader, 0, context);
}

int U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(varekControlMsgCallback pfHook, void* pParam)
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_pfVarekControlMsgCallback = pfHook;
  s_pvVarekControlMsgParam = pParam;
  return 0;
}

int U_BLUETOOTH_ANCHOR_nTransmit(varekMessage* pVarekMsg)
{
  varekControlMsgCallback hook;
  void* param;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    hook = s_pfVarekControlMsgCallback;
    param = s_pvVarekControlMsgParam;
  }
  return hook != nullptr ? hook(pVarekMsg, param) : -1;
}

int U_BLUETOOTH_ANCHOR_nSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName,
                                      const char* pcSerialNumber, S32 nSoftwareVersionX1000)
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_DeviceInfo = s_defaultDeviceInfo();
  if (pAddr != nullptr) s_DeviceInfo.tBdMacAddress = *pAddr;
  s_DeviceInfo.ePeerType = ePeerType;
  strncpy(s_DeviceInfo.cDeviceName, pcName != nullptr ? pcName : "", VAREK_NAME_SIZE - 1);
  strncpy(s_DeviceInfo.cSerialNumber, pcSerialNumber != nullptr ? pcSerialNumber : "", VAREK_SERIAL_SIZE - 1);
  s_DeviceInfo.nSoftwareVersion = nSoftwareVersionX1000;
  return 0;
}

varekDeviceInfo U_BLUETOOTH_ANCHOR_sGetDeviceInfo(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  return s_DeviceInfo;
}

int U_BLUETOOTH_ANCHOR_nNotify(const varekAddress*, const varekNotifyCallbackSet*, void*) { return -1; }

U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void)
{
  U32 type = ANCHOR_VAREK;
  return H_DATABASE_bFetchU32(FCC("SATL"), &type, nullptr, nullptr) ? type : (U32)ANCHOR_VAREK;
}

void U_BLUETOOTH_ANCHOR_vResetForTest(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  for (varekCallbackEntry& e : s_varekCallbackTable) e = varekCallbackEntry{};
  s_u32NextMsgId = 1001;
  s_pfVarekControlMsgCallback = nullptr;
  s_pvVarekControlMsgParam = nullptr;
  s_DeviceInfo = s_defaultDeviceInfo();
}

// The display's power-key panel asks which generation is configured.
[[maybe_unused]] static const bool s_bInstalled = (T_DISPLAY_vSetAnchorTypeCall(U_BLUETOOTH_ANCHOR_u32GetAnchorType), true);
