// The newer anchors' handlers: replies and notifications handed to the callbacks their senders
// filed, the series of device lists, updates and logs, and the two commands the unit answers.
#include <cstring>

#include "h_memory.h"
#include "u_authentication.h"
#include "u_bluetooth_anchor_int.h"

int U_BLUETOOTH_ANCHOR_nCallBack(varekCallbackType kind, void* pf, varekMessage* msg, varekMsgType t, varekResultCode r,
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

namespace {

struct Found {
  void* pf = nullptr;
  void* context = nullptr;
  FOURCHARID fcid = 0;
};

bool s_lookup(varekMessage* m, varekCallbackType kind, Found* f)
{
  return U_BLUETOOTH_ANCHOR_nLookupCallback(&m->sVarekAddress, m->u32MsgId, kind, &f->pf, &f->context, &f->fcid) == 0;
}

// A reply or a notification: a notification always arrives as a success.
int s_deliver(varekMessage* m, varekCallbackType kind)
{
  Found f;
  if (!s_lookup(m, kind, &f)) return -1;
  if (f.pf == nullptr) return 0;
  const varekResultCode result = m->eMsgType == varekMsgNotify ? varekResultSuccess : m->eVarekResult;
  return U_BLUETOOTH_ANCHOR_nCallBack(kind, f.pf, m, m->eMsgType, result, f.fcid, f.context);
}

// A series ended by its closing result: the entry goes first, then the last reply is delivered.
int s_deliverSeries(varekMessage* m, varekCallbackType kind, varekResultCode eClosing)
{
  Found f;
  if (!s_lookup(m, kind, &f)) return -1;
  if (m->eVarekResult == eClosing) U_BLUETOOTH_ANCHOR_nRemoveCallback(&m->sVarekAddress, m->u32MsgId, kind, 0);
  if (f.pf == nullptr) return 0;
  return U_BLUETOOTH_ANCHOR_nCallBack(kind, f.pf, m, m->eMsgType, m->eVarekResult, f.fcid, f.context);
}

// A log read goes on while its replies succeed; the first other result is delivered and ends it.
// The log bytes belong to the message and are freed once the callback has seen them.
int s_deliverLog(varekMessage* m)
{
  Found f;
  int result = -1;
  if (s_lookup(m, varekCallbackTypeReadLog, &f)) {
    result = 0;
    if (f.pf != nullptr) {
      result = U_BLUETOOTH_ANCHOR_nCallBack(varekCallbackTypeReadLog, f.pf, m, m->eMsgType, m->eVarekResult, 0, f.context);
      if (m->eVarekResult != varekResultSuccess)
        U_BLUETOOTH_ANCHOR_nRemoveCallback(&m->sVarekAddress, m->u32MsgId, varekCallbackTypeReadLog, 0);
    }
  }
  U_BLUETOOTH_ANCHOR_vFreeVarekMessage(m);
  return result;
}

varekMessage s_reply(const varekAddress* pDest, U32 u32MsgId, varekMethod method, varekResultCode eResult)
{
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  msg.sVarekAddress = *pDest;
  msg.eVarekPeerType = varekPeerTypeVarek;
  msg.eVarekHeaderMask = varekHeaderMaskRsp;
  msg.u32ApiVer = 2;
  msg.u32MsgId = u32MsgId;
  msg.eMsgType = varekMsgRsp;
  msg.eVarekMethod = method;
  msg.eVarekResult = eResult;
  return msg;
}

}  // namespace

// The handlers of every method, named after it: the plain replies and notifications go to
// their callbacks, the plain commands from the anchor are not answered.
#define VAREK_RSP_PLAIN(Name, Kind) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Rsp(varekMessage* m) { return s_deliver(m, varekCallbackType##Kind); }
#define VAREK_RSP_OWN(Name, Kind)
#define VAREK_NOTIFY_1(Name, Kind) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Notify(varekMessage* m) { return s_deliver(m, varekCallbackType##Kind); }
#define VAREK_NOTIFY_0(Name, Kind)
#define VAREK_CMD_PLAIN(Name) \
  int U_BLUETOOTH_ANCHOR_nHandle##Name##Cmd(varekMessage*) { return -1; }
#define VAREK_CMD_OWN(Name)
#define VAREK_DEFINE_HANDLERS(Name, Kind, Notify, R, C) \
  VAREK_RSP_##R(Name, Kind) VAREK_NOTIFY_##Notify(Name, Kind) VAREK_CMD_##C(Name)
VAREK_METHODS(VAREK_DEFINE_HANDLERS)

int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoRsp(varekMessage* m)
{
  return s_deliverSeries(m, varekCallbackTypeDeviceInfo, varekResultNoMoreDevices);
}
int U_BLUETOOTH_ANCHOR_nHandleStartSwUpdateRsp(varekMessage* m)
{
  return s_deliverSeries(m, varekCallbackTypeSwUpdate, varekResultUpdateComplete);
}
int U_BLUETOOTH_ANCHOR_nHandleReadLogRsp(varekMessage* m) { return s_deliverLog(m); }

int U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(VAREK_DEST pDestAddress, U32 u32MsgId, varekResultCode eResult,
                                         const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pDeviceName,
                                         const char* pSerialNumber, int nSoftwareVersion, int nBattery, BOOLEAN bConnected,
                                         varekDesignationType eDesignation)
{
  varekMessage msg = s_reply(pDestAddress, u32MsgId, varekMethodGetDeviceInfo, eResult);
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
  return U_BLUETOOTH_ANCHOR_nTransmit(&msg);
}

// The unit reports itself as a list of one device.
int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoCmd(varekMessage* m)
{
  const varekDeviceInfo own = U_BLUETOOTH_ANCHOR_sGetDeviceInfo();
  U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(&m->sVarekAddress, m->u32MsgId, varekResultNoMoreDevices, &own.tBdMacAddress,
                                       own.ePeerType, own.cDeviceName, own.cSerialNumber, own.nSoftwareVersion,
                                       own.nBattery, own.bConnected, own.eDesignation);
  return 0;
}

// The challenge decrypted with the provisioned pair the anchor names; a pair out of range or not
// provisioned gets a failure with no data.
int U_BLUETOOTH_ANCHOR_nHandleAuthChallengeCmd(varekMessage* m)
{
  const int key = m->sVarekParams.nKey;
  U64* answer = nullptr;
  if (U_AUTHENTICATION_bHaveKey(key)) answer = U_AUTHENTICATION_ullConvertToPlaintext(key, 1, &m->sVarekParams.u64AuthData);
  varekMessage reply = s_reply(&m->sVarekAddress, m->u32MsgId, varekMethodAuthChallenge,
                               answer != nullptr ? varekResultSuccess : varekResultInvalidParameter);
  if (answer != nullptr) {
    reply.sVarekParams.eVarekParamMask = VAREK_PARAM(varekParamBitData);
    reply.sVarekParams.u64AuthData = answer[0];
    H_MEMORY_vFree(answer);
  }
  return U_BLUETOOTH_ANCHOR_nTransmit(&reply);
}

// The dispatch table: command, response, notification and NAK handler of each method.
#define VAREK_NOTIFY_CELL_1(Name) U_BLUETOOTH_ANCHOR_nHandle##Name##Notify
#define VAREK_NOTIFY_CELL_0(Name) U_BLUETOOTH_ANCHOR_nHandleError
#define VAREK_ROW(Name, Kind, Notify, R, C)                                                       \
  {U_BLUETOOTH_ANCHOR_nHandle##Name##Cmd, U_BLUETOOTH_ANCHOR_nHandle##Name##Rsp, VAREK_NOTIFY_CELL_##Notify(Name), \
   U_BLUETOOTH_ANCHOR_nHandleNak},
static const varekMethodFunc s_varekExecuteMethod[varekMethodCount][varekMsgCount] = {VAREK_METHODS(VAREK_ROW)};

varekMethodFunc U_BLUETOOTH_ANCHOR_pfHandler(varekMethod eMethod, varekMsgType eType)
{
  if (eMethod < 0 || eMethod >= varekMethodCount || eType < 0 || eType >= varekMsgCount) return nullptr;
  return s_varekExecuteMethod[eMethod][eType];
}
