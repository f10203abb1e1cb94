// The pending replies, ids, hook, identity, NAK routing, sending and delivery of one anchor
// protocol generation.
#include "u_anchor_side.h"

#include <cstring>

#include "h_memory.h"
#include "u_authentication.h"

static varekDeviceInfo s_defaultDeviceInfo(void)
{
  varekDeviceInfo info{};
  info.ePeerType = varekPeerTypeOrnax;
  info.bConnected = TRUE;
  info.eDesignation = varekDesignationPeripheral;
  return info;
}

static bool s_sameAddress(const varekAddress& a, const varekAddress& b)
{
  return memcmp(&a.addr, &b.addr, sizeof a.addr) == 0 && a.nChannel == b.nChannel;
}

static bool s_isFree(const varekAddress& a)
{
  static const varekAddress zero{};
  return s_sameAddress(a, zero);
}

AnchorSide::AnchorSide(const AnchorSideOptions& options) : options_(options), table_(), deviceInfo_(s_defaultDeviceInfo()) {}

int AnchorSide::nAdd(const varekAddress* pAddress, U32 u32MsgId, varekMethod eMethod, varekCallbackType eType,
                     void* pfCallback, void* pParam, FOURCHARID fcid, BOOLEAN bOneTime)
{
  std::lock_guard<std::mutex> hold(lock_);
  Entry* freeEntry = nullptr;
  for (int i = 0; i < options_.nEntries; i++) {
    Entry& e = table_[i];
    if (s_isFree(e.sVarekAddress)) {
      if (freeEntry == nullptr) freeEntry = &e;
    } else if (s_sameAddress(e.sVarekAddress, *pAddress) && e.u32MsgId == u32MsgId && e.eVarekMethod == eMethod &&
               e.eCallbackType == eType) {
      e.pfCallback = pfCallback;
      e.pParam = pParam;
      e.bOneTimeCallback = bOneTime;
      e.u32TimeoutTicks = options_.u32Timeout;
      e.fcid = fcid;
      return 0;
    }
  }
  if (freeEntry == nullptr) return -1;
  *freeEntry = Entry{*pAddress, u32MsgId, eMethod, eType, pfCallback, pParam, bOneTime, options_.u32Timeout, fcid};
  return 0;
}

AnchorSide::Entry* AnchorSide::find(const varekAddress& a, U32 id, bool anyId, varekCallbackType type, const FOURCHARID* pfcid)
{
  for (int i = 0; i < options_.nEntries; i++) {
    Entry& e = table_[i];
    if (s_isFree(e.sVarekAddress) || !s_sameAddress(e.sVarekAddress, a) || e.eCallbackType != type) continue;
    if ((anyId || e.u32MsgId == id) && (pfcid == nullptr || e.fcid == *pfcid)) return &e;
  }
  return nullptr;
}

int AnchorSide::nLookup(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, void** ppfCallback,
                        void** ppParam, FOURCHARID* pfcid)
{
  std::lock_guard<std::mutex> hold(lock_);
  Entry* e = find(*pAddress, u32MsgId, false, eType, nullptr);
  if (e == nullptr) return -1;
  if (ppfCallback != nullptr) *ppfCallback = e->pfCallback;
  if (ppParam != nullptr) *ppParam = e->pParam;
  if (pfcid != nullptr) *pfcid = e->fcid;
  if (e->bOneTimeCallback) {
    e->sVarekAddress = varekAddress{};
  } else {
    // a series (device lists, updates, logs) keeps waiting; an answered subscription never expires
    const bool series = eType == varekCallbackTypeDeviceInfo || eType == varekCallbackTypeSwUpdate ||
                        eType == varekCallbackTypeReadLog;
    e->u32TimeoutTicks = series ? options_.u32Timeout : 0;
  }
  return 0;
}

int AnchorSide::nRemove(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, FOURCHARID fcid)
{
  std::lock_guard<std::mutex> hold(lock_);
  Entry* e = find(*pAddress, u32MsgId, options_.bWildcardId && u32MsgId == 0, eType, &fcid);
  if (e == nullptr) return -1;
  e->sVarekAddress = varekAddress{};
  return 0;
}

int AnchorSide::nClear(const varekAddress* pAddress)
{
  std::lock_guard<std::mutex> hold(lock_);
  for (int i = 0; i < options_.nEntries; i++)
    if (!options_.bClearPeerOnly || s_sameAddress(table_[i].sVarekAddress, *pAddress)) table_[i].sVarekAddress = varekAddress{};
  return 0;
}

int AnchorSide::nCount(void)
{
  std::lock_guard<std::mutex> hold(lock_);
  int n = 0;
  for (int i = 0; i < options_.nEntries; i++) n += s_isFree(table_[i].sVarekAddress) ? 0 : 1;
  return n;
}

// An expired entry called back as if its response had come with varekResultTimeout.
int AnchorSide::callTimedOut(Entry& e)
{
  varekAddress* a = &e.sVarekAddress;
  const U32 id = e.u32MsgId;
  const varekMethod m = e.eVarekMethod;
  const varekMsgType t = varekMsgRsp;
  const varekResultCode r = varekResultTimeout;
  void* c = e.pParam;
  void* pf = e.pfCallback;
  switch (e.eCallbackType) {
    case varekCallbackTypeResult: return ((varekResultCallback)pf)(a, id, t, m, r, c);
    case varekCallbackTypeMode: return ((varekModeCallback)pf)(a, id, t, m, r, varekModeUnknown, c);
    case varekCallbackTypeSpeed: return ((varekSpeedCallback)pf)(a, id, t, m, r, varekSpeedUnknown, c);
    case varekCallbackTypeActiveAnchoring:
      return ((varekActiveAnchoringCallback)pf)(a, id, t, m, r, varekActiveAnchoringUnknown, c);
    case varekCallbackTypeState: return ((varekStateCallback)pf)(a, id, t, m, r, varekStateUnknown, varekStateUnknown, c);
    case varekCallbackTypeAccessoryPower:
      return ((varekAccessoryPowerCallback)pf)(a, id, t, m, r, varekPowerUnknown, varekPowerUnknown, c);
    case varekCallbackTypeDepth: return ((varekDepthCallback)pf)(a, id, t, m, r, 0, 0, c);
    case varekCallbackTypeLeds:
      return ((varekLedsCallback)pf)(a, id, t, m, r, varekLedUnknown, varekIntensityUnknown, varekIntensityUnknown, c);
    case varekCallbackTypeDeviceInfo:
      return ((varekDeviceInfoCallback)pf)(a, id, t, m, r, nullptr, varekPeerTypeUnknown, "", "", 0, 0, FALSE,
                                           varekDesignationUnknown, c);
    case varekCallbackTypeAuthentication: return ((varekAuthenticationCallback)pf)(a, id, t, m, r, 0, c);
    case varekCallbackTypeReadLog: return ((varekReadLogCallback)pf)(a, id, t, m, r, nullptr, nullptr, 0, c);
    case varekCallbackTypeFcid: return ((varekFcidCallback)pf)(a, id, t, m, r, e.fcid, 0, c);
    case varekCallbackTypeUnknown: return 0;
    default: return ((varekValueCallback)pf)(a, id, t, m, r, 0, c);  // the single-number kinds
  }
}

void AnchorSide::vTick(void)
{
  Entry expired[ANCHOR_SIDE_MAX_ENTRIES];
  int count = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (int i = 0; i < options_.nEntries; i++) {
      Entry& e = table_[i];
      if (s_isFree(e.sVarekAddress) || e.u32TimeoutTicks == 0 || --e.u32TimeoutTicks > 0 || e.pfCallback == nullptr) continue;
      if (options_.bExpiryFrees) {
        expired[count++] = e;
        e.sVarekAddress = varekAddress{};
      } else if (e.eCallbackType < varekCallbackTypeSwUpdate) {
        expired[count++] = e;  // called back once; it stays for a late reply
      }
    }
  }
  for (int i = 0; i < count; i++) callTimedOut(expired[i]);
}

U32 AnchorSide::u32TakeId(void)
{
  std::lock_guard<std::mutex> hold(lock_);
  return nextId_++;
}

void AnchorSide::vSetHook(varekControlMsgCallback pfHook, void* pParam)
{
  std::lock_guard<std::mutex> hold(lock_);
  hook_ = pfHook;
  hookParam_ = pParam;
}

int AnchorSide::nTransmit(varekMessage* pMsg)
{
  varekControlMsgCallback hook;
  void* param;
  {
    std::lock_guard<std::mutex> hold(lock_);
    hook = hook_;
    param = hookParam_;
  }
  return hook != nullptr ? hook(pMsg, param) : -1;
}

void AnchorSide::vSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName, const char* pcSerial,
                                S32 nVersionX1000)
{
  std::lock_guard<std::mutex> hold(lock_);
  deviceInfo_ = s_defaultDeviceInfo();
  if (pAddr != nullptr) deviceInfo_.tBdMacAddress = *pAddr;
  deviceInfo_.ePeerType = ePeerType;
  strncpy(deviceInfo_.cDeviceName, pcName != nullptr ? pcName : "", VAREK_NAME_SIZE - 1);
  strncpy(deviceInfo_.cSerialNumber, pcSerial != nullptr ? pcSerial : "", VAREK_SERIAL_SIZE - 1);
  deviceInfo_.nSoftwareVersion = nVersionX1000;
}

varekDeviceInfo AnchorSide::sDeviceInfo(void)
{
  std::lock_guard<std::mutex> hold(lock_);
  return deviceInfo_;
}

void AnchorSide::vReset(void)
{
  std::lock_guard<std::mutex> hold(lock_);
  for (Entry& e : table_) e = Entry{};
  nextId_ = 1001;
  hook_ = nullptr;
  hookParam_ = nullptr;
  deviceInfo_ = s_defaultDeviceInfo();
}

int AnchorSide::nSend(const varekAddress* pDest, varekMethod eMethod, varekCallbackType eType, BOOLEAN bOneTime,
                      FOURCHARID key, void* pfCallback, void* pParam, const varekParams& params)
{
  varekMessage msg{};
  msg.sVarekAddress = *pDest;
  msg.eVarekPeerType = varekPeerTypeVarek;
  msg.eVarekHeaderMask = varekHeaderMaskCmd;
  msg.u32ApiVer = (U32)options_.nApiVer;
  msg.u32MsgId = u32TakeId();
  msg.eMsgType = varekMsgCmd;
  msg.eVarekMethod = eMethod;
  msg.sVarekParams = params;
  msg.pfCallback = pfCallback;
  msg.pParam = pParam;
  // filed before it goes, so that a reply handled at once finds it; a full table still sends
  nAdd(pDest, msg.u32MsgId, eMethod, eType, pfCallback, pParam, key, bOneTime);
  return nTransmit(&msg);
}

varekMessage AnchorSide::sReply(const varekAddress* pDest, U32 u32MsgId, varekMethod eMethod, varekResultCode eResult) const
{
  varekMessage msg{};
  msg.sVarekAddress = *pDest;
  msg.eVarekPeerType = varekPeerTypeVarek;
  msg.eVarekHeaderMask = varekHeaderMaskRsp;
  msg.u32ApiVer = (U32)options_.nApiVer;
  msg.u32MsgId = u32MsgId;
  msg.eMsgType = varekMsgRsp;
  msg.eVarekMethod = eMethod;
  msg.eVarekResult = eResult;
  return msg;
}

int AnchorSide::nDeliver(varekMessage* m, varekCallbackType eType)
{
  void* pf = nullptr;
  void* context = nullptr;
  FOURCHARID fcid = 0;
  if (nLookup(&m->sVarekAddress, m->u32MsgId, eType, &pf, &context, &fcid) != 0) return -1;
  if (pf == nullptr) return 0;
  const varekResultCode result = m->eMsgType == varekMsgNotify ? varekResultSuccess : m->eVarekResult;
  return ANCHOR_SIDE_nCallBack(eType, pf, m, m->eMsgType, result, fcid, context);
}

int AnchorSide::nDeliverSeries(varekMessage* m, varekCallbackType eType, varekResultCode eClosing)
{
  void* pf = nullptr;
  void* context = nullptr;
  if (nLookup(&m->sVarekAddress, m->u32MsgId, eType, &pf, &context, nullptr) != 0) return -1;
  if (m->eVarekResult == eClosing) nRemove(&m->sVarekAddress, m->u32MsgId, eType, 0);
  if (pf == nullptr) return 0;
  return ANCHOR_SIDE_nCallBack(eType, pf, m, m->eMsgType, m->eVarekResult, 0, context);
}

// The callback kind a NAK of each method answers (a NAK answers a command of this unit).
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

int AnchorSide::nHandleNak(varekMessage* m)
{
  const varekCallbackType kind = s_nakKind(m->eVarekMethod);
  if (kind == varekCallbackTypeUnknown) return 0;
  void* pf = nullptr;
  void* context = nullptr;
  if (nLookup(&m->sVarekAddress, m->u32MsgId, kind, &pf, &context, nullptr) != 0) return options_.nNoEntryResult;
  if (pf == nullptr || kind == varekCallbackTypeSwUpdate) return 0;
  // a NAK carries no result
  return ANCHOR_SIDE_nCallBack(kind, pf, m, varekMsgNak, varekResultInvalidHeader, 0, context);
}

int AnchorSide::nDeviceInfoRsp(const varekAddress* pDest, U32 u32MsgId, varekResultCode eResult, const BD_ADDR_t* pBdMacAddress,
                               varekPeerType ePeerType, const char* pDeviceName, const char* pSerialNumber,
                               int nSoftwareVersion, int nBattery, BOOLEAN bConnected, varekDesignationType eDesignation)
{
  varekMessage msg = sReply(pDest, u32MsgId, varekMethodGetDeviceInfo, eResult);
  varekParams& p = msg.sVarekParams;
  p.eVarekParamMask = VAREK_PARAM(varekParamBitDesignation) | VAREK_PARAM(varekParamBitMacAddress) |
                      VAREK_PARAM(varekParamBitPeerType) | VAREK_PARAM(varekParamBitDeviceName) |
                      VAREK_PARAM(varekParamBitVersion) | VAREK_PARAM(varekParamBitConnected) |
                      VAREK_PARAM(varekParamBitBattery) | VAREK_PARAM(varekParamBitSerialNumber);
  p.tBdMacAddress = *pBdMacAddress;
  p.ePeerType = ePeerType;
  strncpy(p.cDeviceName, pDeviceName, VAREK_NAME_SIZE - 1);
  strncpy(p.cSerialNumber, pSerialNumber, VAREK_SERIAL_SIZE - 1);
  p.nVersion = nSoftwareVersion;
  p.nBattery = nBattery;
  p.bConnected = bConnected;
  p.eDesignation = eDesignation;
  return nTransmit(&msg);
}

// The unit reports itself as a list of one device.
int AnchorSide::nAnswerDeviceInfo(varekMessage* m)
{
  const varekDeviceInfo own = sDeviceInfo();
  nDeviceInfoRsp(&m->sVarekAddress, m->u32MsgId, varekResultNoMoreDevices, &own.tBdMacAddress, own.ePeerType,
                 own.cDeviceName, own.cSerialNumber, own.nSoftwareVersion, own.nBattery, own.bConnected, own.eDesignation);
  return 0;
}

// The challenge decrypted with the provisioned pair the anchor names; a pair out of range or not
// provisioned gets a failure with no data.
int AnchorSide::nAnswerChallenge(varekMessage* m)
{
  const int key = m->sVarekParams.nKey;
  U64* answer = U_AUTHENTICATION_bHaveKey(key) ? U_AUTHENTICATION_ullConvertToPlaintext(key, 1, &m->sVarekParams.u64AuthData)
                                               : nullptr;
  varekMessage reply = sReply(&m->sVarekAddress, m->u32MsgId, varekMethodAuthChallenge,
                              answer != nullptr ? varekResultSuccess : varekResultInvalidParameter);
  if (answer != nullptr) {
    reply.sVarekParams.eVarekParamMask = VAREK_PARAM(varekParamBitData);
    reply.sVarekParams.u64AuthData = answer[0];
    H_MEMORY_vFree(answer);
  }
  return nTransmit(&reply);
}

int ANCHOR_SIDE_nCallBack(varekCallbackType kind, void* pf, varekMessage* msg, varekMsgType t, varekResultCode r,
                          FOURCHARID fcid, void* c)
{
  varekAddress* a = &msg->sVarekAddress;
  const U32 id = msg->u32MsgId;
  const varekMethod m = msg->eVarekMethod;
  varekParams& p = msg->sVarekParams;
  switch (kind) {
    case varekCallbackTypeResult: return ((varekResultCallback)pf)(a, id, t, m, r, c);
    case varekCallbackTypeMode: return ((varekModeCallback)pf)(a, id, t, m, r, p.eMode, c);
    case varekCallbackTypeState: return ((varekStateCallback)pf)(a, id, t, m, r, p.eLeftState, p.eRightState, c);
    case varekCallbackTypeDepth: return ((varekDepthCallback)pf)(a, id, t, m, r, p.nLeftDepth, p.nRightDepth, c);
    case varekCallbackTypeLeds:
      return ((varekLedsCallback)pf)(a, id, t, m, r, p.eLedType, p.eLedIntensity, p.ePanelIntensity, c);
    case varekCallbackTypeAccessoryPower:
      return ((varekAccessoryPowerCallback)pf)(a, id, t, m, r, p.eLeftAccessoryPower, p.eRightAccessoryPower, c);
    case varekCallbackTypeSpeed: return ((varekSpeedCallback)pf)(a, id, t, m, r, p.eSpeed, c);
    case varekCallbackTypeActiveAnchoring: return ((varekActiveAnchoringCallback)pf)(a, id, t, m, r, p.eActiveAnchoring, c);
    case varekCallbackTypeMediumSpeed: return ((varekValueCallback)pf)(a, id, t, m, r, p.nMediumSpeed, c);
    case varekCallbackTypeLowSpeed: return ((varekValueCallback)pf)(a, id, t, m, r, p.nLowSpeed, c);
    case varekCallbackTypeHighSpeed: return ((varekValueCallback)pf)(a, id, t, m, r, p.nHighSpeed, c);
    case varekCallbackTypeDeploySensitivity: return ((varekValueCallback)pf)(a, id, t, m, r, p.nDeploySensitivity, c);
    case varekCallbackTypeDeploySensitivityRight:
      return ((varekValueCallback)pf)(a, id, t, m, r, p.nDeploySensitivityRight, c);
    case varekCallbackTypeStowSensitivity: return ((varekValueCallback)pf)(a, id, t, m, r, p.nStowSensitivity, c);
    case varekCallbackTypeStowSensitivityRight:
      return ((varekValueCallback)pf)(a, id, t, m, r, p.nStowSensitivityRight, c);
    case varekCallbackTypeLogCount: return ((varekValueCallback)pf)(a, id, t, m, r, p.nLogCount, c);
    case varekCallbackTypeSwUpdate: return ((varekValueCallback)pf)(a, id, t, m, r, p.nNumBytes, c);
    case varekCallbackTypeFcid: return ((varekFcidCallback)pf)(a, id, t, m, r, fcid, (U32)p.nValue, c);
    case varekCallbackTypeAuthentication: return ((varekAuthenticationCallback)pf)(a, id, t, m, r, p.u64AuthData, c);
    case varekCallbackTypeReadLog:
      return ((varekReadLogCallback)pf)(a, id, t, m, r, &p.tBdMacAddress, p.pu8TransferData, p.nTransferSize, c);
    case varekCallbackTypeDeviceInfo:
      return ((varekDeviceInfoCallback)pf)(a, id, t, m, r, &p.tBdMacAddress, p.ePeerType, p.cDeviceName, p.cSerialNumber,
                                           p.nVersion, p.nBattery, p.bConnected, p.eDesignation, c);
    default: return 0;
  }
}
