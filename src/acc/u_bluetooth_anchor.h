// The newer anchors' protocol: frames, parses, dispatches and composes their JSON messages,
// tracks the replies this unit waits for, holds the transmit hook and this unit's own identity,
// and tells which anchor generation is configured.
#pragma once

#include <mutex>

#include "anchortypes.h"

// --- Codec. Parses run on the driver's anchor receive thread; composes take the lock below.

// TRUE when the bytes hold a whole frame: from the first "{" to its matching "}" by brace depth,
// quotes not looked at. Without "{": FALSE, start and size 0; unended: FALSE, start at the "{",
// size 0.
BOOLEAN U_BLUETOOTH_ANCHOR_bCompleteVarekMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// 0 for a valid message (NUL-terminated frame; the size is not used), -1 otherwise.
int U_BLUETOOTH_ANCHOR_nParseVarekMessage(const varekAddress* pSrcAddress, const U8* pu8Data, int nDataSize,
                                          varekMessage* pVarekMsg);
// The handler's result; -1 for a method outside 0..61, a type outside 0..3 or a cell without a
// handler.
int U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(varekMessage* pVarekMsg);
// The bytes placed in the buffer, or -1 (no memory, an enumeration value without a name, a text
// longer than the buffer: nothing copied).
int U_BLUETOOTH_ANCHOR_nComposeVarekMessage(const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize);
void U_BLUETOOTH_ANCHOR_vInitVarekMessage(varekMessage* pVarekMsg);
// Frees the message's transfer data, if it has any.
void U_BLUETOOTH_ANCHOR_vFreeVarekMessage(varekMessage* pVarekMsg);
// Transfer buffers parsed and not yet freed.
int U_BLUETOOTH_ANCHOR_nOutstandingTransferBuffers(void);
// The dispatch entry for notifications of methods that have none: prints its line, returns -1.
int U_BLUETOOTH_ANCHOR_nHandleError(varekMessage* pVarekMsg);
// Serialises the composes of both anchor generations (they share the composer's buffers).
std::mutex& U_BLUETOOTH_ANCHOR_rComposeLock(void);

// --- Reply tracking. The table and the id counter share a lock; callbacks run without it.

typedef enum {
  varekCallbackTypeUnknown = -1,
  varekCallbackTypeResult,
  varekCallbackTypeMode,
  varekCallbackTypeState,
  varekCallbackTypeDepth,
  varekCallbackTypeLeds,
  varekCallbackTypeAccessoryPower,
  varekCallbackTypeDeviceInfo,
  varekCallbackTypeSwUpdate,
  varekCallbackTypeAuthentication,
  varekCallbackTypeSpeed,
  varekCallbackTypeMediumSpeed,
  varekCallbackTypeLowSpeed,
  varekCallbackTypeHighSpeed,
  varekCallbackTypeDeploySensitivity,
  varekCallbackTypeDeploySensitivityRight,
  varekCallbackTypeStowSensitivity,
  varekCallbackTypeStowSensitivityRight,
  varekCallbackTypeActiveAnchoring,
  varekCallbackTypeLogCount,
  varekCallbackTypeReadLog,
  varekCallbackTypeFcid,
} varekCallbackType;

constexpr int VAREK_PENDING_ENTRIES = 64;
constexpr U32 VAREK_TIMEOUT_TICKS = 60;

// 0, or -1 when the table is full. The same (address, channel, id, method, kind) is renewed.
int U_BLUETOOTH_ANCHOR_nAddCallback(const varekAddress* pAddress, U32 u32MsgId, varekMethod eMethod,
                                    varekCallbackType eType, void* pfCallback, void* pParam, FOURCHARID fcid,
                                    BOOLEAN bOneTimeCallback);
// 0 and the entry's callback, context and key when found (a one-time entry is then removed), -1.
int U_BLUETOOTH_ANCHOR_nLookupCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType,
                                       void** ppfCallback, void** ppParam, FOURCHARID* pfcid);
// Frees the first matching entry; an id of 0 matches any id. 0 when one was freed, -1.
int U_BLUETOOTH_ANCHOR_nRemoveCallback(const varekAddress* pAddress, U32 u32MsgId, varekCallbackType eType, FOURCHARID fcid);
int U_BLUETOOTH_ANCHOR_nClearAllCallbacks(const varekAddress* pAddress);
// One tick of every entry's time-out: an expired entry is called back with varekResultTimeout.
void U_BLUETOOTH_ANCHOR_vTimerTick(void);
// Entries in use (for tests and the log).
int U_BLUETOOTH_ANCHOR_nPendingCount(void);
// The next message id (1001 at start), taken by each sender.
U32 U_BLUETOOTH_ANCHOR_u32TakeMsgId(void);
// The dispatch entry of every NAK.
int U_BLUETOOTH_ANCHOR_nHandleNak(varekMessage* pVarekMsg);
int U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(varekControlMsgCallback pfHook, void* pParam);
// Hands a message to the transmit hook: its result, or -1 without a hook.
int U_BLUETOOTH_ANCHOR_nTransmit(varekMessage* pVarekMsg);
int U_BLUETOOTH_ANCHOR_nSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName,
                                      const char* pcSerialNumber, S32 nSoftwareVersionX1000);
varekDeviceInfo U_BLUETOOTH_ANCHOR_sGetDeviceInfo(void);
// Subscribes to nothing: -1.
int U_BLUETOOTH_ANCHOR_nNotify(const varekAddress* pAddress, const varekNotifyCallbackSet* pSet, void* pParam);
// 'SATL', or ANCHOR_VAREK when it cannot be read.
U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void);
// Back to the start: an empty table, id 1001, no hook, the default identity (tests).
void U_BLUETOOTH_ANCHOR_vResetForTest(void);
