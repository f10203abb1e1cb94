// Replies the unit waits for from its newer anchors: the pending-callback table, message ids,
// the transmit hook, expiry, NAK routing, this unit's identity and the configured generation.
#include "h_database.h"
#include "t_display_panel.h"
#include "u_bluetooth_anchor_int.h"

// The one object that holds this generation's table, ids, hook and identity. It is built on the
// first call, so static initialisers in other files can use it whatever their order, and C++ makes
// that first construction thread-safe.
AnchorSide& U_BLUETOOTH_ANCHOR_rSide(void)
{
  // Designated initialisers must keep the order in which the fields are declared. The wildcard id
  // matters to the senders: s_subscribe removes entries with id 0 and counts on it matching any
  // id.
  static AnchorSide s_side({.nApiVer = 2,
                            .nEntries = VAREK_PENDING_ENTRIES,
                            .u32Timeout = VAREK_TIMEOUT_TICKS,
                            .bWildcardId = true,
                            .bClearPeerOnly = true,
                            .bExpiryFrees = true,
                            .nNoEntryResult = -1});
  return s_side;
}

// The callback travels as a bare pointer and is called according to eType, so its real signature
// must be the one that belongs to that kind.
int U_BLUETOOTH_ANCHOR_nAddCallback(const varekAddress* pAddress, U32 u32MsgId, varekMethod eMethod,
                                    varekCallbackType eType, void* pfCallback, void* pParam, FOURCHARID fcid,
                                    BOOLEAN bOneTimeCallback)
{
  return U_BLUETOOTH_ANCHOR_rSide().nAdd(pAddress, u32MsgId, eMethod, eType, pfCallback, pParam, fcid, bOneTimeCallback);
}

// A successful lookup uses up a one-time entry: a second lookup for the same reply gets -1.
int U_BLUETOOTH_ANCHOR_nLookupCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType,
                                       void** ppfCallback, void** ppParam, FOURCHARID* pfcid)
{
  return U_BLUETOOTH_ANCHOR_rSide().nLookup(pAddress, u32MsgId, eType, ppfCallback, ppParam, pfcid);
}

// Frees one entry per call. To remove all matches, call it until it returns -1, as s_subscribe
// does.
int U_BLUETOOTH_ANCHOR_nRemoveCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, FOURCHARID fcid)
{
  return U_BLUETOOTH_ANCHOR_rSide().nRemove(pAddress, u32MsgId, eType, fcid);
}

int U_BLUETOOTH_ANCHOR_nClearAllCallbacks(const varekAddress* pAddress) { return U_BLUETOOTH_ANCHOR_rSide().nClear(pAddress); }
int U_BLUETOOTH_ANCHOR_nPendingCount(void) { return U_BLUETOOTH_ANCHOR_rSide().nCount(); }
// The time-out is counted in calls, so the caller's period sets its real length: called once a
// second, 60 ticks make about a minute.
void U_BLUETOOTH_ANCHOR_vTimerTick(void) { U_BLUETOOTH_ANCHOR_rSide().vTick(); }
U32 U_BLUETOOTH_ANCHOR_u32TakeMsgId(void) { return U_BLUETOOTH_ANCHOR_rSide().u32TakeId(); }
int U_BLUETOOTH_ANCHOR_nHandleNak(varekMessage* pVarekMsg) { return U_BLUETOOTH_ANCHOR_rSide().nHandleNak(pVarekMsg); }

// The hook serves every sender of this generation, so set it before the first command; a command
// sent earlier returns -1 and leaves its entry waiting.
int U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(varekControlMsgCallback pfHook, void* pParam)
{
  U_BLUETOOTH_ANCHOR_rSide().vSetHook(pfHook, pParam);
  return 0;
}

int U_BLUETOOTH_ANCHOR_nTransmit(varekMessage* pVarekMsg) { return U_BLUETOOTH_ANCHOR_rSide().nTransmit(pVarekMsg); }

// The identity is kept in the same object that answers the anchor's getDeviceInfo command.
int U_BLUETOOTH_ANCHOR_nSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName,
                                      const char* pcSerialNumber, S32 nSoftwareVersionX1000)
{
  U_BLUETOOTH_ANCHOR_rSide().vSetDeviceInfo(pAddr, ePeerType, pcName, pcSerialNumber, nSoftwareVersionX1000);
  return 0;
}

varekDeviceInfo U_BLUETOOTH_ANCHOR_sGetDeviceInfo(void) { return U_BLUETOOTH_ANCHOR_rSide().sDeviceInfo(); }

int U_BLUETOOTH_ANCHOR_nNotify(const varekAddress*, const varekNotifyCallbackSet*, void*) { return -1; }

// Reads the database at each call and keeps no copy, so a changed setting shows at the next call.
// When the fetch fails the constant is returned, whatever type then holds.
U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void)
{
  U32 type = ANCHOR_VAREK;
  return H_DATABASE_bFetchU32(FCC("SATL"), &type, nullptr, nullptr) ? type : (U32)ANCHOR_VAREK;
}

// The object lives as long as the process, so without this one test would inherit the entries and
// ids of the one before.
void U_BLUETOOTH_ANCHOR_vResetForTest(void) { U_BLUETOOTH_ANCHOR_rSide().vReset(); }

// The display's power-key panel asks which generation is configured.
[[maybe_unused]] static const bool s_bInstalled = (T_DISPLAY_vSetAnchorTypeCall(U_BLUETOOTH_ANCHOR_u32GetAnchorType), true);
