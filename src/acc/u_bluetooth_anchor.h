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

// --- Command senders. Each takes the next id, files the reply it awaits (before sending, so a
// reply handled at once finds it) and returns the transmit hook's result, or -1 without a hook
// (the entry stays). A subscription sender enabled files a lasting entry for every
// notification; disabled it first removes every entry of its kind for the anchor.
typedef const varekAddress* VAREK_DEST;
int U_BLUETOOTH_ANCHOR_nSetVarekMode(VAREK_DEST pDestAddress, varekModeType eMode, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVarekMode(VAREK_DEST pDestAddress, varekModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVarekMode(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVarekState(VAREK_DEST pDestAddress, varekStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVarekState(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVarekDepth(VAREK_DEST pDestAddress, varekDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVarekDepth(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetVarekLeds(VAREK_DEST pDestAddress, varekLedType eLedType, varekIntensityType eLedIntensity,
                                     varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVarekLeds(VAREK_DEST pDestAddress, varekLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVarekLeds(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetAccessoryPower(VAREK_DEST pDestAddress, varekTargetType eTarget, varekPowerType eAccessoryPower,
                                          varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetAccessoryPower(VAREK_DEST pDestAddress, varekAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(VAREK_DEST pDestAddress, BOOLEAN bEnable,
                                             varekAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(VAREK_DEST pDestAddress, varekSpeedType eSpeed, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(VAREK_DEST pDestAddress, varekSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekSpeedCallback pfCallback, void* pParam);
#define VAREK_INT_VALUE_SENDERS(Name)                                                                                     \
  int U_BLUETOOTH_ANCHOR_nSet##Name(VAREK_DEST pDestAddress, int n##Name, varekResultCallback pfCallback, void* pParam); \
  int U_BLUETOOTH_ANCHOR_nGet##Name(VAREK_DEST pDestAddress, varekValueCallback pfCallback, void* pParam);                \
  int U_BLUETOOTH_ANCHOR_nNotify##Name(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekValueCallback pfCallback, void* pParam);
VAREK_INT_VALUE_SENDERS(MediumSpeed)
VAREK_INT_VALUE_SENDERS(LowSpeed)
VAREK_INT_VALUE_SENDERS(HighSpeed)
VAREK_INT_VALUE_SENDERS(DeploySensitivity)
VAREK_INT_VALUE_SENDERS(DeploySensitivityRight)
VAREK_INT_VALUE_SENDERS(StowSensitivity)
VAREK_INT_VALUE_SENDERS(StowSensitivityRight)
#undef VAREK_INT_VALUE_SENDERS
int U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(VAREK_DEST pDestAddress, varekActiveAnchoringType eActiveAnchoring,
                                           varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(VAREK_DEST pDestAddress, varekActiveAnchoringCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(VAREK_DEST pDestAddress, BOOLEAN bEnable,
                                              varekActiveAnchoringCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetDatabaseItem(VAREK_DEST pDestAddress, FOURCHARID fcid, U32 u32Value, varekResultCallback pfCallback,
                                        void* pParam);
int U_BLUETOOTH_ANCHOR_nGetDatabaseItem(VAREK_DEST pDestAddress, FOURCHARID fcid, varekFcidCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(VAREK_DEST pDestAddress, FOURCHARID fcid, BOOLEAN bEnable,
                                           varekFcidCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nDeployVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, BOOLEAN bHeld,
                                    varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nRetractVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, BOOLEAN bHeld,
                                     varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nPauseVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nCycleVarekLeds(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nPairingEvent(VAREK_DEST pDestAddress, varekPairingEvent ePairingEvent, varekResultCallback pfCallback,
                                     void* pParam);
int U_BLUETOOTH_ANCHOR_nSetVarekDesignation(VAREK_DEST pDestAddress, varekDesignationType eVarekDesignation,
                                            varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nReverseVarekDesignation(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetManualMode(VAREK_DEST pDestAddress, varekTargetType eTarget, BOOLEAN bEnable,
                                      varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nForgetDevice(VAREK_DEST pDestAddress, const BD_ADDR_t* pBdMacAddress, varekResultCallback pfCallback,
                                     void* pParam);
// A series of replies, one per device, the last with varekResultNoMoreDevices.
int U_BLUETOOTH_ANCHOR_nGetDeviceInfo(VAREK_DEST pDestAddress, varekDeviceInfoCallback pfCallback, void* pParam);
// A series of replies asking for the block at each offset, the last with varekResultUpdateComplete.
int U_BLUETOOTH_ANCHOR_nStartSwUpdate(VAREK_DEST pDestAddress, varekSwUpdateCallback pfCallback, int numBytes, void* pParam);
int U_BLUETOOTH_ANCHOR_nQueryPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nDisconnectPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSendAuthenticationCommand(VAREK_DEST pDestAddress, varekAuthenticationCallback pfCallback, int key,
                                                  U64 challenge, void* pParam);
int U_BLUETOOTH_nConnectToFactoryTest(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetLogCount(VAREK_DEST pDestAddress, varekLogCountCallback pfCallback, void* pParam);
// A series of replies until the first that is not a success.
int U_BLUETOOTH_ANCHOR_nReadLog(VAREK_DEST pDestAddress, int nLogIndex, varekReadLogCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nEraseLogs(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nResetFactoryDefaults(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
// The unit sends no notifications: each returns -1.
int U_BLUETOOTH_ANCHOR_nSendVarekModeNotification(VAREK_DEST pExceptAddress, varekModeType eMode);
int U_BLUETOOTH_ANCHOR_nSendVarekStateNotification(VAREK_DEST pExceptAddress, varekStateType eLeftState, varekStateType eRightState);
int U_BLUETOOTH_ANCHOR_nSendVarekDepthNotification(VAREK_DEST pExceptAddress, int nLeftDepth, int nRightDepth);
int U_BLUETOOTH_ANCHOR_nSendVarekLedsNotification(VAREK_DEST pExceptAddress, varekLedType eLedType,
                                                  varekIntensityType eLedIntensity, varekIntensityType ePanelIntensity);
int U_BLUETOOTH_ANCHOR_nSendAccessoryPowerNotification(VAREK_DEST pExceptAddress, varekPowerType eLeft, varekPowerType eRight);
int U_BLUETOOTH_ANCHOR_nSendAnchorSpeedNotification(VAREK_DEST pExceptAddress, varekSpeedType eSpeed);
int U_BLUETOOTH_ANCHOR_nSendMediumSpeedNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendLowSpeedNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendHighSpeedNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityRightNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityRightNotification(VAREK_DEST pExceptAddress, int nValue);
int U_BLUETOOTH_ANCHOR_nSendActiveAnchoringNotification(VAREK_DEST pExceptAddress, varekActiveAnchoringType eActive);
int U_BLUETOOTH_ANCHOR_nSendDatabaseItemNotification(VAREK_DEST pExceptAddress, FOURCHARID fcid, U32 u32Value);

// --- Handlers of the dispatch table, on the thread that executes received messages. Reply and
// notification handlers: -1 when no entry matched, 0 when it had no callback, else the
// callback's result. The anchor's commands are answered only for getDeviceInfo and
// authChallenge; every other command handler returns -1 and sends nothing.
int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoCmd(varekMessage* pVarekMessage);
int U_BLUETOOTH_ANCHOR_nHandleAuthChallengeCmd(varekMessage* pVarekMessage);
int U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(VAREK_DEST pDestAddress, U32 u32MsgId, varekResultCode eResult,
                                         const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pDeviceName,
                                         const char* pSerialNumber, int nSoftwareVersion, int nBattery, BOOLEAN bConnected,
                                         varekDesignationType eDesignation);
// The handler of a method, message type cell (the Cmd, Rsp and Notify handlers by name are
// reached through it); null for none.
varekMethodFunc U_BLUETOOTH_ANCHOR_pfHandler(varekMethod eMethod, varekMsgType eType);
