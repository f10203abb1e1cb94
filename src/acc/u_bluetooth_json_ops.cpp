// The downrigger protocol's commands: senders, the 32 pending replies with their time-outs, the
// handling of replies, and the unit's answers to the controller's commands and challenge.
#include <cstdio>
#include <cstring>

#include "h_memory.h"
#include "u_authentication.h"
#include "u_bluetooth_json_int.h"

namespace {

constexpr int ENTRIES = 32;
constexpr U32 TIMEOUT_TICKS = 12;

struct jsonCallbackEntry {
  BD_ADDR_t bdAddress;  // all zero: free
  U32 u32MsgId;
  jsonMethod eMethod;
  jsonCallbackUnion pfCallback;
  void* pParam;
  U32 u32TimeoutTicks;  // 0: no longer expires
};

jsonCallbackEntry s_jsonMessageCallbackTable[ENTRIES];

bool s_same(const BD_ADDR_t& a, const BD_ADDR_t& b) { return memcmp(&a, &b, sizeof a) == 0; }

jsonCallbackEntry* s_find(const BD_ADDR_t& a, U32 id, jsonMethod m)
{
  for (jsonCallbackEntry& e : s_jsonMessageCallbackTable)
    if (!U_BLUETOOTH_JSON_bIsZero(e.bdAddress) && s_same(e.bdAddress, a) && e.u32MsgId == id && e.eMethod == m) return &e;
  return nullptr;
}

int s_send(const BD_ADDR_t* pDest, jsonMethod method, jsonCallbackUnion cb, void* pParam, const jsonParams& params)
{
  jsonMessage m = U_BLUETOOTH_JSON_sBuild(pDest, 0, jsonMsgCommand, method, jsonResultOk);
  m.sParams = params;
  m.pfCallback = cb;
  m.pParam = pParam;
  const U32 expected = U_BLUETOOTH_JSON_u32ExpectedParams(method, jsonMsgCommand);
  if (m.sParams.eParamMask != expected)
    printf("%s: Expected parameter mismatch, expected = 0x%08X, populated = 0x%08X.\r\n", __func__, (unsigned)expected,
           (unsigned)m.sParams.eParamMask);
  return U_BLUETOOTH_JSON_nSendMessage(&m);
}

jsonCallbackUnion s_result(jsonResultCallback pf)
{
  jsonCallbackUnion u{};
  u.pfResultCallback = pf;
  return u;
}

jsonParams s_device(jsonDeviceId eDeviceId, U32 more = 0)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskDeviceId | more;
  p.eDeviceId = eDeviceId;
  return p;
}

int s_deviceCommand(const BD_ADDR_t* pDest, jsonMethod method, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_send(pDest, method, s_result(pf), pParam, s_device(eDeviceId));
}

int s_deviceFlagCommand(const BD_ADDR_t* pDest, jsonMethod method, jsonDeviceId eDeviceId, BOOLEAN bFlag,
                        jsonResultCallback pf, void* pParam)
{
  jsonParams p = s_device(eDeviceId, jsonParamMaskEnable);
  p.bEnable = bFlag ? TRUE : FALSE;
  return s_send(pDest, method, s_result(pf), pParam, p);
}

}  // namespace

bool U_BLUETOOTH_JSON_bIsZero(const BD_ADDR_t& a)
{
  static const BD_ADDR_t zero{};
  return s_same(a, zero);
}

int U_BLUETOOTH_JSON_nAddMessageCallback(const jsonMessage* m)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
    if (!U_BLUETOOTH_JSON_bIsZero(e.bdAddress)) continue;
    e = jsonCallbackEntry{m->bdAddress, m->u32MsgId, m->eMethod, m->pfCallback, m->pParam, TIMEOUT_TICKS};
    return 0;
  }
  return -1;
}

int U_BLUETOOTH_JSON_nRemoveMessageCallback(JSON_DEST pBdAddress, U32 u32MsgId, jsonMethod eMethod)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  int removed = 0;
  for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
    if (U_BLUETOOTH_JSON_bIsZero(e.bdAddress)) continue;
    if (pBdAddress != nullptr && !U_BLUETOOTH_JSON_bIsZero(*pBdAddress) && !s_same(e.bdAddress, *pBdAddress)) continue;
    if ((u32MsgId != 0 && e.u32MsgId != u32MsgId) || (eMethod != jsonMethodUnknown && e.eMethod != eMethod)) continue;
    e = jsonCallbackEntry{};
    removed++;
  }
  return removed;
}

int U_BLUETOOTH_JSON_nPendingCount(void)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  int n = 0;
  for (const jsonCallbackEntry& e : s_jsonMessageCallbackTable) n += U_BLUETOOTH_JSON_bIsZero(e.bdAddress) ? 0 : 1;
  return n;
}

bool U_BLUETOOTH_JSON_bTakeResponseCallback(jsonMessage* m, U32 u32Ticks)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  jsonCallbackEntry* e = s_find(m->bdAddress, m->u32MsgId, m->eMethod);
  if (e == nullptr) {
    printf("[%d]%s: Failed to set response callback (not found) : id = %u, method = %d, type = %d\r", __LINE__, __func__,
           (unsigned)m->u32MsgId, (int)m->eMethod, (int)m->eMsgType);
    return false;
  }
  m->pfCallback = e->pfCallback;
  m->pParam = e->pParam;
  e->u32TimeoutTicks = u32Ticks;
  return true;
}

int T_BLUETOOTH_JSON_nExecuteCallback(jsonMessage* m)
{
  if (m == nullptr) return -1;
  if (m->pfCallback.pfGenericCallback == nullptr) return 0;
  BD_ADDR_t* a = &m->bdAddress;
  const jsonParams& p = m->sParams;
  switch (m->eMethod) {
    case jsonMethodNotifyDeviceInfo: {
      jsonDeviceInfo info{};
      info.bdAddress = p.bdAddress;
      info.eDeviceId = p.eDeviceId;
      memcpy(info.cName, p.cName, sizeof info.cName);
      memcpy(info.cSerial, p.cSerial, sizeof info.cSerial);
      info.nVersion = p.nVersion;
      info.bConnected = p.bConnected;
      return m->pfCallback.pfDeviceInfoCallback(a, m->u32MsgId, m->eMsgType, m->eMethod, m->eResult, &info, m->pParam);
    }
    case jsonMethodNotifyDbItems:
      return m->pfCallback.pfDbItemArrayCallback(a, m->u32MsgId, m->eMsgType, m->eMethod, m->eResult, &m->sParams.sDbItemArray,
                                                 m->pParam);
    case jsonMethodSoftwareUpdate:
      return m->pfCallback.pfSoftwareUpdateCallback(a, m->u32MsgId, m->eMsgType, m->eMethod, m->eResult, p.nNumBytes, m->pParam);
    case jsonMethodAuthChallenge:
      return m->pfCallback.pfAuthChallengeCallback(a, m->u32MsgId, m->eMsgType, m->eMethod, m->eResult, p.nVersion,
                                                   p.u64AuthData, m->pParam);
    default: return m->pfCallback.pfResultCallback(a, m->u32MsgId, m->eMsgType, m->eMethod, m->eResult, m->pParam);
  }
}

// --- Replies.

int U_BLUETOOTH_JSON_nHandleResponse(jsonMessage* m)
{
  if (!U_BLUETOOTH_JSON_bTakeResponseCallback(m, 0)) return 0;
  T_BLUETOOTH_JSON_nExecuteCallback(m);
  U_BLUETOOTH_JSON_nRemoveMessageCallback(&m->bdAddress, m->u32MsgId, m->eMethod);
  return 0;
}

// An accepted block re-arms the entry, "more" keeps it without expiry, "complete" ends it.
int U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse(jsonMessage* m)
{
  if (!U_BLUETOOTH_JSON_bTakeResponseCallback(m, m->eResult == jsonResultOk ? TIMEOUT_TICKS : 0)) return 0;
  T_BLUETOOTH_JSON_nExecuteCallback(m);
  if (m->eResult == jsonResultComplete) U_BLUETOOTH_JSON_nRemoveMessageCallback(&m->bdAddress, m->u32MsgId, m->eMethod);
  return 0;
}

// --- Time-outs.

static void s_timeouts(void)
{
  jsonCallbackEntry expired[ENTRIES];
  int count = 0;
  {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
      if (U_BLUETOOTH_JSON_bIsZero(e.bdAddress) || e.u32TimeoutTicks == 0 || --e.u32TimeoutTicks > 0) continue;
      expired[count++] = e;
    }
  }
  int errors = 0;
  for (int i = 0; i < count; i++) {
    jsonCallbackEntry& e = expired[i];
    if (e.pfCallback.pfGenericCallback != nullptr) {
      BD_ADDR_t* a = &e.bdAddress;
      int r;
      switch (e.eMethod) {
        case jsonMethodNotifyDeviceInfo:
          r = e.pfCallback.pfDeviceInfoCallback(a, e.u32MsgId, jsonMsgResponse, e.eMethod, jsonResultTimeout, nullptr, e.pParam);
          break;
        case jsonMethodNotifyDbItems:
          r = e.pfCallback.pfDbItemArrayCallback(a, e.u32MsgId, jsonMsgResponse, e.eMethod, jsonResultTimeout, nullptr, e.pParam);
          break;
        case jsonMethodSoftwareUpdate:
          r = e.pfCallback.pfSoftwareUpdateCallback(a, e.u32MsgId, jsonMsgResponse, e.eMethod, jsonResultTimeout, 0, e.pParam);
          break;
        case jsonMethodAuthChallenge:
          r = e.pfCallback.pfAuthChallengeCallback(a, e.u32MsgId, jsonMsgResponse, e.eMethod, jsonResultTimeout, 0, 0, e.pParam);
          break;
        default: r = e.pfCallback.pfResultCallback(a, e.u32MsgId, jsonMsgResponse, e.eMethod, jsonResultTimeout, e.pParam);
      }
      errors += r != 0;
    }
    if (U_BLUETOOTH_JSON_nRemoveMessageCallback(&e.bdAddress, e.u32MsgId, e.eMethod) == 0) {
      printf("Failed to remove callback\r");
      errors++;
    }
  }
  if (errors != 0) printf("Message timeout handling error.\r");
}

void U_BLUETOOTH_JSON_vTimerTick(void)
{
  U_BLUETOOTH_JSON_vNotifyDevices();
  s_timeouts();
}

// --- Senders.

int U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(JSON_DEST pBdDestAddress, BOOLEAN bEnable, jsonDeviceInfoCallback pfCallback, void* pParam)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskEnable;
  p.bEnable = bEnable ? TRUE : FALSE;
  jsonCallbackUnion u{};
  u.pfDeviceInfoCallback = pfCallback;
  return s_send(pBdDestAddress, jsonMethodNotifyDeviceInfo, u, pParam, p);
}
int U_BLUETOOTH_JSON_nNotifyDbItemsCommand(JSON_DEST pBdDestAddress, BOOLEAN bEnable, jsonDbItemArrayCallback pfCallback, void* pParam)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskEnable;
  p.bEnable = bEnable ? TRUE : FALSE;
  jsonCallbackUnion u{};
  u.pfDbItemArrayCallback = pfCallback;
  return s_send(pBdDestAddress, jsonMethodNotifyDbItems, u, pParam, p);
}
int U_BLUETOOTH_JSON_nSetDbItemCommand(JSON_DEST pBdDestAddress, jsonDeviceId eDeviceId, FOURCHARID fcid, U32 u32Value,
                                       jsonResultCallback pfCallback, void* pParam)
{
  jsonParams p = s_device(eDeviceId, jsonParamMaskFcid | jsonParamMaskValue);
  p.fcid = fcid;
  p.u32Value = u32Value;
  return s_send(pBdDestAddress, jsonMethodSetDbItem, s_result(pfCallback), pParam, p);
}
int U_BLUETOOTH_JSON_nSetWaterZeroCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_deviceCommand(d, jsonMethodSetWaterZero, eDeviceId, pf, pParam);
}
int U_BLUETOOTH_JSON_nAutoUpCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_deviceCommand(d, jsonMethodAutoUp, eDeviceId, pf, pParam);
}
int U_BLUETOOTH_JSON_nManualUpCommand(JSON_DEST d, jsonDeviceId eDeviceId, BOOLEAN bPress, jsonResultCallback pf, void* pParam)
{
  return s_deviceFlagCommand(d, jsonMethodManualUp, eDeviceId, bPress, pf, pParam);
}
int U_BLUETOOTH_JSON_nManualDownCommand(JSON_DEST d, jsonDeviceId eDeviceId, BOOLEAN bPress, jsonResultCallback pf, void* pParam)
{
  return s_deviceFlagCommand(d, jsonMethodManualDown, eDeviceId, bPress, pf, pParam);
}
int U_BLUETOOTH_JSON_nCycleModeCommand(JSON_DEST d, jsonDeviceId eDeviceId, BOOLEAN bEnable, jsonResultCallback pf, void* pParam)
{
  return s_deviceFlagCommand(d, jsonMethodCycleMode, eDeviceId, bEnable, pf, pParam);
}
int U_BLUETOOTH_JSON_nBottomTrackingCommand(JSON_DEST d, jsonDeviceId eDeviceId, BOOLEAN bEnable, jsonResultCallback pf, void* pParam)
{
  return s_deviceFlagCommand(d, jsonMethodBottomTracking, eDeviceId, bEnable, pf, pParam);
}
int U_BLUETOOTH_JSON_nPowerOffCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_deviceCommand(d, jsonMethodPowerOff, eDeviceId, pf, pParam);
}
int U_BLUETOOTH_JSON_nRestoreDefaultsCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_deviceCommand(d, jsonMethodRestoreDefaults, eDeviceId, pf, pParam);
}
int U_BLUETOOTH_JSON_nSoftwareUpdateCommand(JSON_DEST d, int nVersion, int nNumBytes, jsonSoftwareUpdateCallback pf, void* pParam)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskVersion | jsonParamMaskNumBytes;
  p.nVersion = nVersion;
  p.nNumBytes = nNumBytes;
  jsonCallbackUnion u{};
  u.pfSoftwareUpdateCallback = pf;
  return s_send(d, jsonMethodSoftwareUpdate, u, pParam, p);
}
int U_BLUETOOTH_JSON_nForgetPairingCommand(JSON_DEST d, const BD_ADDR_t* pBdAddressToForget, jsonResultCallback pf, void* pParam)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskAddress;
  p.bdAddress = *pBdAddressToForget;
  return s_send(d, jsonMethodForgetPairing, s_result(pf), pParam, p);
}
int U_BLUETOOTH_JSON_nGoToDepthPresetCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonDepthPreset eDepthPreset,
                                             jsonResultCallback pf, void* pParam)
{
  jsonParams p = s_device(eDeviceId, jsonParamMaskDepthPreset);
  p.eDepthPreset = eDepthPreset;
  return s_send(d, jsonMethodGoToDepthPreset, s_result(pf), pParam, p);
}
int U_BLUETOOTH_JSON_nInlineTestModeCommand(JSON_DEST d, jsonResultCallback pf, void* pParam)
{
  return s_send(d, jsonMethodInlineTestMode, s_result(pf), pParam, jsonParams{});
}
int U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(JSON_DEST d, jsonDeviceId eDeviceId, jsonResultCallback pf, void* pParam)
{
  return s_deviceCommand(d, jsonMethodIdentifyDownrigger, eDeviceId, pf, pParam);
}

int U_BLUETOOTH_JSON_nSoftwareUpdateProgress(JSON_DEST d, U32 u32MsgId, jsonResultCode eResult, int nNumBytes)
{
  jsonMessage m = U_BLUETOOTH_JSON_sBuild(d, u32MsgId, jsonMsgResponse, jsonMethodSoftwareUpdate, eResult);
  m.sParams.eParamMask = jsonParamMaskNumBytes;
  m.sParams.nNumBytes = nNumBytes;
  return U_BLUETOOTH_JSON_nSendMessage(&m);
}

// --- The controller's commands: only the challenge (and the device subscription) is served.

static int s_fail(jsonMessage* m, const jsonParams& params)
{
  jsonMessage r = U_BLUETOOTH_JSON_sBuild(&m->bdAddress, m->u32MsgId, jsonMsgResponse, m->eMethod, jsonResultFailure);
  r.sParams = params;
  return U_BLUETOOTH_JSON_nSendMessage(&r);
}

#define JSON_DEFINE_FAILING(Name) \
  int U_BLUETOOTH_JSON_nHandle##Name##Command(jsonMessage* m) { return s_fail(m, jsonParams{}); }
JSON_DEFINE_FAILING(SetDbItem)
JSON_DEFINE_FAILING(SetWaterZero)
JSON_DEFINE_FAILING(AutoUp)
JSON_DEFINE_FAILING(ManualUp)
JSON_DEFINE_FAILING(ManualDown)
JSON_DEFINE_FAILING(CycleMode)
JSON_DEFINE_FAILING(BottomTracking)
JSON_DEFINE_FAILING(PowerOff)
JSON_DEFINE_FAILING(RestoreDefaults)
JSON_DEFINE_FAILING(ForgetPairing)
JSON_DEFINE_FAILING(GoToDepthPreset)
JSON_DEFINE_FAILING(InlineTestMode)
JSON_DEFINE_FAILING(IdentifyDownrigger)

int U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand(jsonMessage* m)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskNumBytes;
  return s_fail(m, p);
}

int U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand(jsonMessage* m)
{
  jsonParams p{};
  p.eParamMask = jsonParamMaskDbItemArray;
  p.sDbItemArray.nSize = 1;
  p.sDbItemArray.aDbItems[0] = jsonDbItem{jsonDeviceIdDownriggerAll, FCC("SNUL"), 0};
  return s_fail(m, p);
}

// The controller's challenge, decrypted with the provisioned pair it names; a pair out of range
// or not provisioned is answered "failure" without data. An unknown sender becomes downrigger 1.
int U_BLUETOOTH_JSON_nHandleAuthChallengeCommand(jsonMessage* m)
{
  const int key = m->sParams.nAuthKey;
  U64* answer = U_AUTHENTICATION_bHaveKey(key) ? U_AUTHENTICATION_ullConvertToPlaintext(key, 1, &m->sParams.u64AuthData)
                                               : nullptr;
  const jsonDeviceId id = U_BLUETOOTH_JSON_eGetDeviceId(&m->bdAddress);
  if (id == jsonDeviceIdUnknown) {
    U_BLUETOOTH_JSON_nSetNewDeviceInfo(&m->bdAddress, jsonDeviceIdDownrigger1);
  }
  jsonMessage r = U_BLUETOOTH_JSON_sBuild(&m->bdAddress, m->u32MsgId, jsonMsgResponse, m->eMethod,
                                          answer != nullptr ? jsonResultOk : jsonResultFailure);
  if (answer != nullptr) {
    r.sParams.eParamMask = jsonParamMaskVersion | jsonParamMaskAuthData;
    r.sParams.nVersion = m->sParams.nVersion;
    r.sParams.u64AuthData = answer[0];
    H_MEMORY_vFree(answer);
  }
  return U_BLUETOOTH_JSON_nSendMessage(&r);
}
