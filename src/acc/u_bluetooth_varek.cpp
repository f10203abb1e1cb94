// The first-generation anchors' protocol: its codec calls, reply tracking, senders and handlers,
// on the wire and the generation object the newer protocol shares.
#include "u_bluetooth_varek.h"

#include <cstdio>

#include "u_anchor_params.h"
#include "u_anchor_side.h"
#include "u_anchor_wire.h"
#include "u_bluetooth_anchor_int.h"

static AnchorSide& s_side(void)
{
  static AnchorSide side({.nApiVer = 1,
                          .nEntries = VAREK_OLDER_PENDING_ENTRIES,
                          .u32Timeout = VAREK_OLDER_TIMEOUT_TICKS,
                          .bWildcardId = false,
                          .bClearPeerOnly = false,
                          .bExpiryFrees = false,
                          .nNoEntryResult = 0});
  return side;
}

// --- Codec.

BOOLEAN U_BLUETOOTH_VAREK_bCompleteVarekMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize)
{
  return U_BLUETOOTH_ANCHOR_bCompleteVarekMessage(pu8Data, nDataSize, pnStartIndex, pnMessageSize);
}

int U_BLUETOOTH_VAREK_nParseVarekMessage(VAREK_DEST pSrcAddress, const U8* pu8Data, int, varekMessage* pVarekMsg)
{
  return ANCHOR_WIRE_nParse(ANCHOR_WIRE_OLDER, pSrcAddress, pu8Data, pVarekMsg);
}

int U_BLUETOOTH_VAREK_nComposeVarekMessage(const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize)
{
  return ANCHOR_WIRE_nCompose(ANCHOR_WIRE_OLDER, pVarekMsg, pu8Buffer, nBufferSize);
}

int U_BLUETOOTH_VAREK_nHandleError(varekMessage* m)
{
  printf("%s: msgid = %d, type = %d, method = %d, header = 0x%08x, param mask = 0x%08x\r\n", "U_BLUETOOTH_VAREK_nHandleError",
         (int)m->u32MsgId, (int)m->eMsgType, (int)m->eVarekMethod, (unsigned)m->eVarekHeaderMask,
         (unsigned)(m->sVarekParams.eVarekParamMask & 0xFFFFFFFFu));
  return -1;
}

int U_BLUETOOTH_VAREK_nHandleNak(varekMessage* m) { return s_side().nHandleNak(m); }

// --- Reply tracking.

int U_BLUETOOTH_VAREK_nAddCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekMethod eVarekMethod,
                                   varekCallbackType eCallbackType, void* pfCallback, void* pParam, BOOLEAN bOneTimeCallback)
{
  return s_side().nAdd(pVarekAddress, u32MsgId, eVarekMethod, eCallbackType, pfCallback, pParam, 0, bOneTimeCallback);
}
int U_BLUETOOTH_VAREK_nLookupCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekCallbackType eCallbackType,
                                      void** ppfCallback, void** ppParam)
{
  return s_side().nLookup(pVarekAddress, u32MsgId, eCallbackType, ppfCallback, ppParam, nullptr);
}
int U_BLUETOOTH_VAREK_nRemoveCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekCallbackType eCallbackType)
{
  return s_side().nRemove(pVarekAddress, u32MsgId, eCallbackType, 0);
}
int U_BLUETOOTH_VAREK_nClearAllCallbacks(VAREK_DEST pVarekAddress) { return s_side().nClear(pVarekAddress); }
void U_BLUETOOTH_VAREK_vTimerTick(void) { s_side().vTick(); }
int U_BLUETOOTH_VAREK_nPendingCount(void) { return s_side().nCount(); }
int U_BLUETOOTH_VAREK_nSetVarekControlMsgCallback(varekControlMsgCallback pfHook, void* pParam)
{
  s_side().vSetHook(pfHook, pParam);
  return 0;
}
int U_BLUETOOTH_VAREK_nSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName,
                                     const char* pcSerialNumber, S32 nSoftwareVersionX1000)
{
  s_side().vSetDeviceInfo(pAddr, ePeerType, pcName, pcSerialNumber, nSoftwareVersionX1000);
  return 0;
}
void U_BLUETOOTH_VAREK_vResetForTest(void) { s_side().vReset(); }

// --- Senders.

static int s_send(VAREK_DEST pDest, varekMethod method, varekCallbackType kind, BOOLEAN oneTime, void* pfCallback,
                  void* pParam, const varekParams& params)
{
  return s_side().nSend(pDest, method, kind, oneTime, 0, pfCallback, pParam, params);
}
static int s_result(VAREK_DEST pDest, varekMethod method, const varekParams& p, varekResultCallback pf, void* pParam)
{
  return s_send(pDest, method, varekCallbackTypeResult, TRUE, (void*)pf, pParam, p);
}
static int s_get(VAREK_DEST pDest, varekMethod method, varekCallbackType kind, void* pf, void* pParam)
{
  return s_send(pDest, method, kind, TRUE, pf, pParam, varekParams{});
}
// A subscription keeps its entry whether it enables or disables; none is removed.
static int s_notify(VAREK_DEST pDest, varekMethod method, varekCallbackType kind, BOOLEAN bEnable, void* pf, void* pParam)
{
  varekParams p = anchor_params::One(varekParamBitEnable);
  p.bEnable = bEnable ? TRUE : FALSE;
  return s_send(pDest, method, kind, FALSE, pf, pParam, p);
}
// Deploy and retract carry the target; the held bit of their mask names no key in this generation.
static int s_targetHeld(VAREK_DEST pDest, varekMethod method, varekTargetType eTarget, varekResultCallback pf, void* pParam)
{
  return s_result(pDest, method, anchor_params::TargetHeld(eTarget, FALSE), pf, pParam);
}

int U_BLUETOOTH_VAREK_nSetVarekMode(VAREK_DEST pDestAddress, varekModeType eMode, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetVarekMode, anchor_params::Mode(eMode), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetVarekMode(VAREK_DEST pDestAddress, varekModeCallback pfCallback, void* pParam)
{
  return s_get(pDestAddress, varekMethodGetVarekMode, varekCallbackTypeMode, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nNotifyVarekMode(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekModeCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekMode, varekCallbackTypeMode, bEnable, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nDeployVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam)
{
  return s_targetHeld(pDestAddress, varekMethodDeployVarek, eTarget, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nRetractVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam)
{
  return s_targetHeld(pDestAddress, varekMethodRetractVarek, eTarget, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nPauseVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodPauseVarek, anchor_params::Target(eTarget), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetVarekState(VAREK_DEST pDestAddress, varekStateCallback pfCallback, void* pParam)
{
  return s_get(pDestAddress, varekMethodGetVarekState, varekCallbackTypeState, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nNotifyVarekState(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekStateCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekState, varekCallbackTypeState, bEnable, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetVarekDepth(VAREK_DEST pDestAddress, varekDepthCallback pfCallback, void* pParam)
{
  return s_get(pDestAddress, varekMethodGetVarekDepth, varekCallbackTypeDepth, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nNotifyVarekDepth(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekDepthCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekDepth, varekCallbackTypeDepth, bEnable, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nSetVarekLeds(VAREK_DEST pDestAddress, varekLedType eLedType, varekIntensityType eLedIntensity,
                                    varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetVarekLeds, anchor_params::Leds(eLedType, eLedIntensity), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetVarekLeds(VAREK_DEST pDestAddress, varekLedsCallback pfCallback, void* pParam)
{
  return s_get(pDestAddress, varekMethodGetVarekLeds, varekCallbackTypeLeds, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nNotifyVarekLeds(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekLedsCallback pfCallback, void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyVarekLeds, varekCallbackTypeLeds, bEnable, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nCycleVarekLeds(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodCycleVarekLeds, varekParams{}, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nSetAccessoryPower(VAREK_DEST pDestAddress, varekTargetType eTarget, varekPowerType eAccessoryPower,
                                         varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetAccessoryPower, anchor_params::AccessoryPower(eTarget, eAccessoryPower),
                  pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetAccessoryPower(VAREK_DEST pDestAddress, varekAccessoryPowerCallback pfCallback, void* pParam)
{
  return s_get(pDestAddress, varekMethodGetAccessoryPower, varekCallbackTypeAccessoryPower, (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nNotifyAccessoryPower(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekAccessoryPowerCallback pfCallback,
                                            void* pParam)
{
  return s_notify(pDestAddress, varekMethodNotifyAccessoryPower, varekCallbackTypeAccessoryPower, bEnable,
                  (void*)pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nPairingEvent(VAREK_DEST pDestAddress, varekPairingEvent ePairingEvent, varekResultCallback pfCallback,
                                    void* pParam)
{
  return s_result(pDestAddress, varekMethodPairingEvent, anchor_params::PairingEvent(ePairingEvent), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nSetVarekDesignation(VAREK_DEST pDestAddress, varekDesignationType eVarekDesignation,
                                           varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetVarekDesignation, anchor_params::Designation(eVarekDesignation), pfCallback,
                  pParam);
}
int U_BLUETOOTH_VAREK_nReverseVarekDesignation(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodReverseVarekDesignation, varekParams{}, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nSetManualMode(VAREK_DEST pDestAddress, varekTargetType eTarget, BOOLEAN bEnable,
                                     varekResultCallback pfCallback, void* pParam)
{
  return s_result(pDestAddress, varekMethodSetManualMode, anchor_params::ManualMode(eTarget, bEnable), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nForgetDevice(VAREK_DEST pDestAddress, const BD_ADDR_t* pBdMacAddress, varekResultCallback pfCallback,
                                    void* pParam)
{
  return s_result(pDestAddress, varekMethodForgetDevice, anchor_params::MacAddress(pBdMacAddress), pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nGetDeviceInfo(VAREK_DEST pDestAddress, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_send(pDestAddress, varekMethodGetDeviceInfo, varekCallbackTypeDeviceInfo, FALSE, (void*)pfCallback, pParam,
                varekParams{});
}
int U_BLUETOOTH_VAREK_nStartSwUpdate(VAREK_DEST pDestAddress, varekSwUpdateCallback pfCallback, int numBytes, void* pParam)
{
  return s_send(pDestAddress, varekMethodStartSwUpdate, varekCallbackTypeSwUpdate, FALSE, (void*)pfCallback, pParam,
                anchor_params::NumBytes(numBytes));
}
static int s_port(VAREK_DEST pDest, varekMethod method, int nPort, varekDeviceInfoCallback pf, void* pParam)
{
  return s_send(pDest, method, varekCallbackTypeDeviceInfo, TRUE, (void*)pf, pParam, anchor_params::Port(nPort));
}
int U_BLUETOOTH_VAREK_nQueryPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_port(pDestAddress, varekMethodQueryPort, nPort, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nDisconnectPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam)
{
  return s_port(pDestAddress, varekMethodDisconnectPort, nPort, pfCallback, pParam);
}
int U_BLUETOOTH_VAREK_nSendAuthenticationCommand(VAREK_DEST pDestAddress, varekAuthenticationCallback pfCallback, int key,
                                                 U64 challenge, void* pParam)
{
  return s_send(pDestAddress, varekMethodAuthChallenge, varekCallbackTypeAuthentication, FALSE, (void*)pfCallback, pParam,
                anchor_params::Challenge(key, challenge));
}

int U_BLUETOOTH_VAREK_nSendVarekModeNotification(VAREK_DEST, varekModeType) { return -1; }
int U_BLUETOOTH_VAREK_nSendVarekStateNotification(VAREK_DEST, varekStateType, varekStateType) { return -1; }
int U_BLUETOOTH_VAREK_nSendVarekDepthNotification(VAREK_DEST, int, int) { return -1; }
int U_BLUETOOTH_VAREK_nSendVarekLedsNotification(VAREK_DEST, varekLedType, varekIntensityType, varekIntensityType) { return -1; }
int U_BLUETOOTH_VAREK_nSendAccessoryPowerNotification(VAREK_DEST, varekPowerType, varekPowerType) { return -1; }

// --- Handlers and the dispatch table.

int U_BLUETOOTH_VAREK_nGetDeviceInfoRsp(VAREK_DEST pDestAddress, U32 u32MsgId, varekResultCode eResult,
                                        const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pDeviceName,
                                        const char* pSerialNumber, int nSoftwareVersion, int nBattery, BOOLEAN bConnected,
                                        varekDesignationType eDesignation)
{
  return s_side().nDeviceInfoRsp(pDestAddress, u32MsgId, eResult, pBdMacAddress, ePeerType, pDeviceName, pSerialNumber,
                                 nSoftwareVersion, nBattery, bConnected, eDesignation);
}
int U_BLUETOOTH_VAREK_nHandleGetDeviceInfoCmd(varekMessage* m) { return s_side().nAnswerDeviceInfo(m); }
int U_BLUETOOTH_VAREK_nHandleAuthChallengeCmd(varekMessage* m) { return s_side().nAnswerChallenge(m); }
int U_BLUETOOTH_VAREK_nHandleGetDeviceInfoRsp(varekMessage* m)
{
  return s_side().nDeliverSeries(m, varekCallbackTypeDeviceInfo, varekResultNoMoreDevices);
}
int U_BLUETOOTH_VAREK_nHandleStartSwUpdateRsp(varekMessage* m)
{
  return s_side().nDeliverSeries(m, varekCallbackTypeSwUpdate, varekResultUpdateComplete);
}

#define VAREK_OLDER_RSP_PLAIN(Name, Kind) \
  int U_BLUETOOTH_VAREK_nHandle##Name##Rsp(varekMessage* m) { return s_side().nDeliver(m, varekCallbackType##Kind); }
#define VAREK_OLDER_RSP_OWN(Name, Kind)
#define VAREK_OLDER_NOTIFY_1(Name, Kind) \
  int U_BLUETOOTH_VAREK_nHandle##Name##Notify(varekMessage* m) { return s_side().nDeliver(m, varekCallbackType##Kind); }
#define VAREK_OLDER_NOTIFY_0(Name, Kind)
#define VAREK_OLDER_CMD_PLAIN(Name) \
  int U_BLUETOOTH_VAREK_nHandle##Name##Cmd(varekMessage*) { return -1; }
#define VAREK_OLDER_CMD_OWN(Name)
#define VAREK_OLDER_DEFINE(Name, Kind, Notify, R, C) \
  VAREK_OLDER_RSP_##R(Name, Kind) VAREK_OLDER_NOTIFY_##Notify(Name, Kind) VAREK_OLDER_CMD_##C(Name)
VAREK_METHODS_FIRST(VAREK_OLDER_DEFINE)

#define VAREK_OLDER_NOTIFY_CELL_1(Name) U_BLUETOOTH_VAREK_nHandle##Name##Notify
#define VAREK_OLDER_NOTIFY_CELL_0(Name) U_BLUETOOTH_VAREK_nHandleError
#define VAREK_OLDER_ROW(Name, Kind, Notify, R, C)                                                            \
  {U_BLUETOOTH_VAREK_nHandle##Name##Cmd, U_BLUETOOTH_VAREK_nHandle##Name##Rsp, VAREK_OLDER_NOTIFY_CELL_##Notify(Name), \
   U_BLUETOOTH_VAREK_nHandleNak},
static const varekMethodFunc s_varekExecuteMethod[varekMethodAuthChallenge + 1][varekMsgCount] = {
    VAREK_METHODS_FIRST(VAREK_OLDER_ROW)};

int U_BLUETOOTH_VAREK_nExecuteVarekMessage(varekMessage* pVarekMsg)
{
  const int method = pVarekMsg->eVarekMethod, type = pVarekMsg->eMsgType;
  if (method < 0 || method > varekMethodAuthChallenge || type < 0 || type >= varekMsgCount) return -1;
  return s_varekExecuteMethod[method][type](pVarekMsg);
}
