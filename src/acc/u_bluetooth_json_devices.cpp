// The downrigger system's device table (entry i holds device id i), the controller's
// subscriptions to it, the device information and items the controller reports, and the last
// value of each item the controller shares.
#include <cstdio>
#include <cstring>

#include "u_bluetooth_json_int.h"

namespace {

struct jsonDeviceInfoEntry {
  jsonDeviceInfo sDeviceInfo;
  U32 u32NotifyMask;  // bit n: subscriber n still to be told of this entry
};
struct jsonNotificationEntry {
  BD_ADDR_t bdAddress;  // all zero: free
  U32 u32MsgId;
  jsonMethod eMethod;
};

constexpr int SUBSCRIPTIONS = 32;
const BD_ADDR_t s_bdUnknownAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

jsonDeviceInfoEntry s_jsonDeviceInfoTable[jsonDeviceIdCount];
jsonNotificationEntry s_jsonNotificationTable[SUBSCRIPTIONS];

// --- Shared items by group.
enum { GROUP_MASTER_STATUS, GROUP_CLIENT_STATUS, GROUP_MASTER_SETTINGS, GROUP_CLIENT_SETTINGS, GROUP_SHARED_SETTINGS };
const char* const s_masterStatus[] = {"IDEP", "RJV1", "RJV2", "RJV3", "RJV4", "RJV5", "SFBT", "SFCO",
                                      "SPBT", "STCO", "ITXD", "RMSD", "SSEN", "SCBT", "STXS"};
const char* const s_clientStatus[] = {"RDLC", "RDRM", "IVLT", "IBAT", "IACL", "IADC", "IADM", "IADP", "IALV", "IASR"};
const char* const s_masterSettings[] = {"SDPO", "SSWA", "SSRW", "SSDL"};
const char* const s_clientSettings[] = {"SD1I", "SD1U", "SD1F", "SD1R", "SD1C", "SD1P", "SD10", "SD11", "SD12", "SD13",
                                        "SD14", "SD15", "SDCD", "SDCT", "SDCR", "SDCU", "SDCF", "SDTD", "SDTS", "RDTD"};
const char* const s_sharedSettings[] = {"SLNG", "SUTE", "SUDP", "SUSP", "SBAK", "SCCP", "SBL1", "SBL2", "SBL3", "SBL4"};
constexpr U32 NOT_RECEIVED = 0x7FFFFFFF;
U32 s_masterStatusValues[15], s_masterSettingsValues[4], s_sharedSettingsValues[10];
U32 s_clientStatusValues[4][10], s_clientSettingsValues[4][20];

FOURCHARID s_key(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

template <size_t N>
int s_index(const char* const (&keys)[N], FOURCHARID fcid)
{
  for (size_t i = 0; i < N; i++)
    if (s_key(keys[i]) == fcid) return (int)i;
  return -1;
}

bool s_same(const BD_ADDR_t& a, const BD_ADDR_t& b) { return memcmp(&a, &b, sizeof a) == 0; }
bool s_inUse(const jsonDeviceInfoEntry& e) { return !U_BLUETOOTH_JSON_bIsZero(e.sDeviceInfo.bdAddress); }
bool s_validId(int id) { return id >= 0 && id < jsonDeviceIdCount; }

jsonDeviceId s_idOf(const BD_ADDR_t& a)
{
  for (const jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
    if (s_same(e.sDeviceInfo.bdAddress, a)) return e.sDeviceInfo.eDeviceId;
  return jsonDeviceIdUnknown;
}

jsonDeviceInfoEntry* s_entryOf(const BD_ADDR_t& a)
{
  for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
    if (s_same(e.sDeviceInfo.bdAddress, a)) return &e;
  return nullptr;
}

U32 s_bit(int id) { return id >= 0 && id < 32 ? 1u << id : 0; }

void s_setText(char* field, const char* text)
{
  strncpy(field, text != nullptr ? text : "", JSON_TEXT_FIELD - 1);
  field[JSON_TEXT_FIELD - 1] = '\0';
}

void s_markDeleted(jsonDeviceInfoEntry& e)
{
  if (!s_inUse(e)) return;
  e.sDeviceInfo.bConnected = FALSE;
  e.sDeviceInfo.eDeviceId = jsonDeviceIdDeleted;
  e.sDeviceInfo.cName[0] = e.sDeviceInfo.cSerial[0] = '\0';
  e.sDeviceInfo.nVersion = 0;
}

void s_forget(jsonDeviceInfoEntry* e)
{
  e->sDeviceInfo.eDeviceId = jsonDeviceIdUnknown;
  e->sDeviceInfo.cName[0] = e->sDeviceInfo.cSerial[0] = '\0';
  e->sDeviceInfo.bConnected = FALSE;
}

// The new entry of a device, under the lock.
int s_setDevice(const BD_ADDR_t* pAddress, jsonDeviceId eId, const char* pcName, const char* pcSerial, int nVersion,
                BOOLEAN bConnected, jsonDeviceId eSrc, jsonDeviceId eLocal)
{
  if (eId == jsonDeviceIdDeleted) {
    jsonDeviceInfoEntry* e = pAddress != nullptr ? s_entryOf(*pAddress) : nullptr;
    if (e != nullptr) s_forget(e);
    return 0;
  }
  if (!s_validId(eId)) return -1;
  const BD_ADDR_t address = pAddress == nullptr || U_BLUETOOTH_JSON_bIsZero(*pAddress) ? s_bdUnknownAddress : *pAddress;
  if (eId != jsonDeviceIdDownriggerAll && s_same(s_jsonDeviceInfoTable[0].sDeviceInfo.bdAddress, address))
    s_jsonDeviceInfoTable[0] = jsonDeviceInfoEntry{};
  jsonDeviceInfoEntry& e = s_jsonDeviceInfoTable[eId];
  e.sDeviceInfo.bdAddress = address;
  e.sDeviceInfo.eDeviceId = eId;
  s_setText(e.sDeviceInfo.cName, pcName);
  s_setText(e.sDeviceInfo.cSerial, pcSerial);
  e.sDeviceInfo.nVersion = nVersion;
  e.sDeviceInfo.bConnected = bConnected;
  if (eId == eLocal && eSrc == eLocal) e.u32NotifyMask = s_bit(jsonDeviceIdDownrigger1);
  return 0;
}

int s_newDevice(const BD_ADDR_t* pAddress, jsonDeviceId eId)
{
  if (eId == jsonDeviceIdDeleted) {
    jsonDeviceInfoEntry* e = pAddress != nullptr ? s_entryOf(*pAddress) : nullptr;
    if (e == nullptr) return -1;
    s_forget(e);
    return 0;
  }
  if (!s_validId(eId)) return -1;
  s_jsonDeviceInfoTable[eId] = jsonDeviceInfoEntry{};
  if (pAddress != nullptr) s_jsonDeviceInfoTable[eId].sDeviceInfo.bdAddress = *pAddress;
  s_jsonDeviceInfoTable[eId].sDeviceInfo.eDeviceId = eId;
  return 0;
}

jsonParams s_record(const jsonDeviceInfo* p)
{
  jsonParams params{};
  params.eParamMask = jsonParamMaskDeviceId | jsonParamMaskAddress | jsonParamMaskName | jsonParamMaskSerial |
                      jsonParamMaskVersion | jsonParamMaskConnected;
  if (p != nullptr) {
    params.eDeviceId = p->eDeviceId;
    params.bdAddress = p->bdAddress;
    memcpy(params.cName, p->cName, JSON_TEXT_FIELD);
    memcpy(params.cSerial, p->cSerial, JSON_TEXT_FIELD);
    params.nVersion = p->nVersion;
    params.bConnected = p->bConnected;
  } else {
    params.eDeviceId = jsonDeviceIdDownriggerAll;
  }
  return params;
}

int s_sendRecord(const BD_ADDR_t* pDest, U32 u32MsgId, jsonMsgType eType, jsonResultCode eResult, const jsonDeviceInfo* p)
{
  jsonMessage m = U_BLUETOOTH_JSON_sBuild(pDest, u32MsgId, eType, jsonMethodNotifyDeviceInfo, eResult);
  m.sParams = s_record(p);
  return U_BLUETOOTH_JSON_nSendMessage(&m);
}

// The next entry due for a subscriber: the first, by id, that is in use and has its bit; the
// bit is cleared. FALSE when none is due.
bool s_nextDue(const BD_ADDR_t* pDest, jsonDeviceInfo* pOut)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  const U32 bit = pDest != nullptr ? s_bit(s_idOf(*pDest)) : s_bit(jsonDeviceIdControlHead);
  if (bit == 0) return false;
  for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable) {
    if (!s_inUse(e) || (e.u32NotifyMask & bit) == 0) continue;
    e.u32NotifyMask &= ~bit;
    *pOut = e.sDeviceInfo;
    return true;
  }
  return false;
}

int s_sendDeviceInfo(const BD_ADDR_t* pDest, U32 u32MsgId, bool bNotification)
{
  jsonDeviceInfo due{};
  if (s_nextDue(pDest, &due)) return s_sendRecord(pDest, u32MsgId, bNotification ? jsonMsgNotify : jsonMsgResponse, jsonResultOk, &due);
  return bNotification ? 0 : s_sendRecord(pDest, u32MsgId, jsonMsgResponse, jsonResultOk, nullptr);
}

// Removes a peer's subscriptions of a method (-1: any); the number removed.
int s_removeNotifications(const BD_ADDR_t& a, jsonMethod eMethod)
{
  int removed = 0;
  for (jsonNotificationEntry& n : s_jsonNotificationTable) {
    if (U_BLUETOOTH_JSON_bIsZero(n.bdAddress)) continue;
    if (!U_BLUETOOTH_JSON_bIsZero(a) && !s_same(n.bdAddress, a)) continue;
    if (eMethod != jsonMethodUnknown && n.eMethod != eMethod) continue;
    const jsonDeviceId id = s_idOf(n.bdAddress);
    if (n.eMethod == jsonMethodNotifyDeviceInfo && id != jsonDeviceIdUnknown)
      for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
        if (s_inUse(e)) e.u32NotifyMask &= ~s_bit(id);
    n = jsonNotificationEntry{};
    removed++;
  }
  return removed;
}

// An item the controller shared: stored by its group, from the sources the group allows.
void s_storeItem(const BD_ADDR_t* pSrc, const jsonDbItem& item)
{
  const jsonDeviceId src = pSrc != nullptr ? s_idOf(*pSrc) : jsonDeviceIdControlHead;
  const int d = (int)item.eDeviceId - 1;  // a downrigger's row
  int i;
  if ((i = s_index(s_masterStatus, item.fcid)) >= 0) {
    if (src == jsonDeviceIdDownrigger1) s_masterStatusValues[i] = item.u32Value;
  } else if ((i = s_index(s_clientStatus, item.fcid)) >= 0) {
    if (src == jsonDeviceIdDownrigger1 && d >= 0 && d < 4) s_clientStatusValues[d][i] = item.u32Value;
  } else if ((i = s_index(s_masterSettings, item.fcid)) >= 0) {
    if (item.eDeviceId == jsonDeviceIdDownrigger1) s_masterSettingsValues[i] = item.u32Value;
  } else if ((i = s_index(s_clientSettings, item.fcid)) >= 0) {
    if (d >= 0 && d < 4) s_clientSettingsValues[d][i] = item.u32Value;
  } else if ((i = s_index(s_sharedSettings, item.fcid)) >= 0) {
    s_sharedSettingsValues[i] = item.u32Value;
  }
}

}  // namespace

jsonDeviceId U_BLUETOOTH_JSON_eGetDeviceId(const BD_ADDR_t* pAddress)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  return pAddress != nullptr ? s_idOf(*pAddress) : jsonDeviceIdUnknown;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceId eDeviceId, jsonDeviceInfo* pInfo)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  if (!s_validId(eDeviceId) || !s_inUse(s_jsonDeviceInfoTable[eDeviceId])) return -1;
  *pInfo = s_jsonDeviceInfoTable[eDeviceId].sDeviceInfo;
  return 0;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoByAddress(const BD_ADDR_t* pAddress, jsonDeviceInfo* pInfo)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  jsonDeviceInfoEntry* e = pAddress != nullptr ? s_entryOf(*pAddress) : nullptr;
  if (e == nullptr || U_BLUETOOTH_JSON_bIsZero(*pAddress)) return -1;
  *pInfo = e->sDeviceInfo;
  return 0;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  *pArray = jsonDeviceInfoArray{};
  for (const jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
    if (s_inUse(e)) pArray->aDeviceInfo[pArray->nSize++] = e.sDeviceInfo;
  return pArray->nSize;
}

int U_BLUETOOTH_JSON_nSetDeviceInfo(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId, const char* pcName, const char* pcSerial,
                                    int nVersion, BOOLEAN bConnected, jsonDeviceId eSrcDeviceId, jsonDeviceId eLocalDeviceId)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  return s_setDevice(pAddress, eDeviceId, pcName, pcSerial, nVersion, bConnected, eSrcDeviceId, eLocalDeviceId);
}

int U_BLUETOOTH_JSON_nClearDeviceInfo(void)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable) e = jsonDeviceInfoEntry{};
  return 0;
}

int U_BLUETOOTH_JSON_nClearOtherDeviceInfo(void)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  for (int i = 1; i <= 9; i++) s_markDeleted(s_jsonDeviceInfoTable[i]);
  return 0;
}

int U_BLUETOOTH_JSON_nDeleteOtherClientDeviceInfo(void)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  for (int i = 2; i <= 9; i++) s_markDeleted(s_jsonDeviceInfoTable[i]);
  return 0;
}

int U_BLUETOOTH_JSON_nDeleteDeviceInfo(jsonDeviceId eDeviceId)
{
  if (eDeviceId < 0 || eDeviceId > jsonDeviceIdControlHead) return -1;
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  s_markDeleted(s_jsonDeviceInfoTable[eDeviceId]);
  return 0;
}

int U_BLUETOOTH_JSON_nSetNewDeviceInfo(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  return s_newDevice(pAddress, eDeviceId);
}

int U_BLUETOOTH_JSON_nUpdateDeviceId(const BD_ADDR_t* pAddress, jsonDeviceId eDeviceId)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  if (eDeviceId == jsonDeviceIdDeleted) return s_newDevice(pAddress, eDeviceId);
  if (!s_validId(eDeviceId)) return -1;
  jsonDeviceInfoEntry* old = nullptr;
  if (pAddress == nullptr) {
    old = &s_jsonDeviceInfoTable[jsonDeviceIdControlHead];
  } else {
    for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
      if (s_same(e.sDeviceInfo.bdAddress, *pAddress) && s_validId(e.sDeviceInfo.eDeviceId)) old = &e;
  }
  jsonDeviceInfoEntry& slot = s_jsonDeviceInfoTable[eDeviceId];
  if (old == nullptr) return s_newDevice(pAddress, eDeviceId);
  const jsonDeviceInfoEntry copy = *old;
  slot = copy;
  slot.sDeviceInfo.eDeviceId = eDeviceId;
  if (old != &slot) *old = jsonDeviceInfoEntry{};
  return 0;
}

static void s_connected(const BD_ADDR_t* pAddress, BOOLEAN bConnected)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  if (pAddress == nullptr) {
    s_jsonDeviceInfoTable[jsonDeviceIdControlHead].sDeviceInfo.bConnected = bConnected;
    return;
  }
  const jsonDeviceId id = s_idOf(*pAddress);
  if (s_validId(id)) {
    s_jsonDeviceInfoTable[id].sDeviceInfo.bConnected = bConnected;
    return;
  }
  // unknown or deleted: the controller becomes downrigger 1
  s_newDevice(pAddress, jsonDeviceIdDownrigger1);
  s_jsonDeviceInfoTable[jsonDeviceIdDownrigger1].sDeviceInfo.bConnected = bConnected;
}

void U_BLUETOOTH_JSON_vConnect(const BD_ADDR_t* pAddress) { s_connected(pAddress, TRUE); }

void U_BLUETOOTH_JSON_vDisconnect(const BD_ADDR_t* pAddress)
{
  if (pAddress != nullptr && !U_BLUETOOTH_JSON_bIsZero(*pAddress)) {
    {
      std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
      s_removeNotifications(*pAddress, jsonMethodUnknown);
    }
    U_BLUETOOTH_JSON_nRemoveMessageCallback(pAddress, 0, jsonMethodUnknown);
  }
  s_connected(pAddress, FALSE);
}

// --- The controller's subscription to this unit's table.

int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand(jsonMessage* m)
{
  bool bSubscribed = false;
  int removed = 0;
  {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    if (m->sParams.bEnable) {
      for (jsonNotificationEntry& n : s_jsonNotificationTable) {
        if (!U_BLUETOOTH_JSON_bIsZero(n.bdAddress)) continue;
        n = jsonNotificationEntry{m->bdAddress, m->u32MsgId, m->eMethod};
        const U32 bit = s_bit(s_idOf(m->bdAddress));
        for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
          if (s_inUse(e) && !s_same(e.sDeviceInfo.bdAddress, m->bdAddress)) e.u32NotifyMask |= bit;
        bSubscribed = true;
        break;
      }
    } else {
      removed = s_removeNotifications(m->bdAddress, jsonMethodNotifyDeviceInfo);
    }
  }
  if (bSubscribed) return s_sendDeviceInfo(&m->bdAddress, m->u32MsgId, false);
  const bool ok = !m->sParams.bEnable && removed > 0;
  return s_sendRecord(&m->bdAddress, m->u32MsgId, jsonMsgResponse, ok ? jsonResultOk : jsonResultFailure, nullptr);
}

void U_BLUETOOTH_JSON_vNotifyDevices(void)
{
  jsonNotificationEntry due[SUBSCRIPTIONS];
  int count = 0;
  {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    for (const jsonNotificationEntry& n : s_jsonNotificationTable)
      if (!U_BLUETOOTH_JSON_bIsZero(n.bdAddress) && n.eMethod == jsonMethodNotifyDeviceInfo) due[count++] = n;
  }
  for (int i = 0; i < count; i++)
    if (s_sendDeviceInfo(&due[i].bdAddress, due[i].u32MsgId, true) != 0) printf("Device info notification error.\r");
}

// --- What the controller reports.

static int s_deviceReport(jsonMessage* m)
{
  if (!U_BLUETOOTH_JSON_bTakeResponseCallback(m, 0)) return 0;
  {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    const jsonParams& p = m->sParams;
    const jsonDeviceId src = s_idOf(m->bdAddress);
    if (p.eDeviceId != jsonDeviceIdControlHead) {
      s_setDevice(&p.bdAddress, p.eDeviceId, p.cName, p.cSerial, p.nVersion, p.bConnected, src, jsonDeviceIdControlHead);
    } else {
      // how the unit learns its own address: once, while it holds the unknown one
      jsonDeviceInfoEntry& own = s_jsonDeviceInfoTable[jsonDeviceIdControlHead];
      if (s_inUse(own) && s_same(own.sDeviceInfo.bdAddress, s_bdUnknownAddress) && !s_same(p.bdAddress, s_bdUnknownAddress) &&
          !U_BLUETOOTH_JSON_bIsZero(p.bdAddress))
        own.sDeviceInfo.bdAddress = p.bdAddress;
    }
  }
  T_BLUETOOTH_JSON_nExecuteCallback(m);
  return 0;
}

int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse(jsonMessage* m) { return s_deviceReport(m); }
int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify(jsonMessage* m) { return s_deviceReport(m); }

static int s_itemsReport(jsonMessage* m)
{
  if (!U_BLUETOOTH_JSON_bTakeResponseCallback(m, 0)) return 0;
  {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    const jsonDbItemArray& a = m->sParams.sDbItemArray;
    for (int i = 0; i < a.nSize && i < JSON_DB_ITEMS; i++) s_storeItem(&m->bdAddress, a.aDbItems[i]);
  }
  T_BLUETOOTH_JSON_nExecuteCallback(m);
  return 0;
}

int U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse(jsonMessage* m) { return s_itemsReport(m); }
int U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify(jsonMessage* m) { return s_itemsReport(m); }

BOOLEAN U_BLUETOOTH_JSON_bGetSharedItem(FOURCHARID fcid, jsonDeviceId eDeviceId, U32* pu32Value)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  const int d = (int)eDeviceId - 1;
  int i;
  U32 v = NOT_RECEIVED;
  if ((i = s_index(s_masterStatus, fcid)) >= 0) v = s_masterStatusValues[i];
  else if ((i = s_index(s_clientStatus, fcid)) >= 0 && d >= 0 && d < 4) v = s_clientStatusValues[d][i];
  else if ((i = s_index(s_masterSettings, fcid)) >= 0) v = s_masterSettingsValues[i];
  else if ((i = s_index(s_clientSettings, fcid)) >= 0 && d >= 0 && d < 4) v = s_clientSettingsValues[d][i];
  else if ((i = s_index(s_sharedSettings, fcid)) >= 0) v = s_sharedSettingsValues[i];
  if (v == NOT_RECEIVED) return FALSE;
  *pu32Value = v;
  return TRUE;
}

void U_BLUETOOTH_JSON_vResetDevices(void)
{
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable) e = jsonDeviceInfoEntry{};
  for (jsonNotificationEntry& n : s_jsonNotificationTable) n = jsonNotificationEntry{};
  auto fill = [](U32* p, size_t n) {
    for (size_t i = 0; i < n; i++) p[i] = NOT_RECEIVED;
  };
  fill(s_masterStatusValues, 15);
  fill(s_masterSettingsValues, 4);
  fill(s_sharedSettingsValues, 10);
  fill(&s_clientStatusValues[0][0], 40);
  fill(&s_clientSettingsValues[0][0], 80);
}

// The value tables start as not yet received.
[[maybe_unused]] static const bool s_bPreset = (U_BLUETOOTH_JSON_vResetDevices(), true);
