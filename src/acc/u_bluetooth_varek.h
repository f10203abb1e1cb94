// The first-generation anchors' protocol ("apiver" 1): its codec over the anchors' shared JSON
// wire, its own pending replies (32 entries, 20 ticks, exact ids), message ids, transmit hook and
// identity, its command senders and the handlers of its dispatch table. Used while 'SATL' is not
// 2 (U_BLUETOOTH_ANCHOR_u32GetAnchorType).
#pragma once

#include "anchortypes.h"

typedef const varekAddress* VAREK_DEST;

constexpr int VAREK_OLDER_PENDING_ENTRIES = 32;
constexpr U32 VAREK_OLDER_TIMEOUT_TICKS = 20;

// --- Codec.
BOOLEAN U_BLUETOOTH_VAREK_bCompleteVarekMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
int U_BLUETOOTH_VAREK_nParseVarekMessage(VAREK_DEST pSrcAddress, const U8* pu8Data, int nDataSize, varekMessage* pVarekMsg);
// The handler's result; -1 for a method outside 0..26 or a type outside 0..3.
int U_BLUETOOTH_VAREK_nExecuteVarekMessage(varekMessage* pVarekMsg);
int U_BLUETOOTH_VAREK_nComposeVarekMessage(const varekMessage* pVarekMsg, U8* pu8Buffer, int nBufferSize);
int U_BLUETOOTH_VAREK_nHandleError(varekMessage* pVarekMessage);
int U_BLUETOOTH_VAREK_nHandleNak(varekMessage* pVarekMessage);

// --- Reply tracking. The table is emptied whole by a clear; an expired entry is called back
// once (kinds Result to DeviceInfo) and stays for a late reply.
int U_BLUETOOTH_VAREK_nAddCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekMethod eVarekMethod,
                                   varekCallbackType eCallbackType, void* pfCallback, void* pParam, BOOLEAN bOneTimeCallback);
int U_BLUETOOTH_VAREK_nLookupCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekCallbackType eCallbackType,
                                      void** ppfCallback, void** ppParam);
int U_BLUETOOTH_VAREK_nRemoveCallback(VAREK_DEST pVarekAddress, U32 u32MsgId, varekCallbackType eCallbackType);
int U_BLUETOOTH_VAREK_nClearAllCallbacks(VAREK_DEST pVarekAddress);
void U_BLUETOOTH_VAREK_vTimerTick(void);
int U_BLUETOOTH_VAREK_nPendingCount(void);
int U_BLUETOOTH_VAREK_nSetVarekControlMsgCallback(varekControlMsgCallback pfHook, void* pParam);
// pAddr is required.
int U_BLUETOOTH_VAREK_nSetDeviceInfo(const BD_ADDR_t* pAddr, varekPeerType ePeerType, const char* pcName,
                                     const char* pcSerialNumber, S32 nSoftwareVersionX1000);
void U_BLUETOOTH_VAREK_vResetForTest(void);

// --- Senders: the next id of this generation, the reply filed (subscriptions, device lists,
// updates and the unit's challenge keep theirs), then the hook; -1 without one.
int U_BLUETOOTH_VAREK_nSetVarekMode(VAREK_DEST pDestAddress, varekModeType eMode, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nGetVarekMode(VAREK_DEST pDestAddress, varekModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nNotifyVarekMode(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nDeployVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nRetractVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nPauseVarek(VAREK_DEST pDestAddress, varekTargetType eTarget, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nGetVarekState(VAREK_DEST pDestAddress, varekStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nNotifyVarekState(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nGetVarekDepth(VAREK_DEST pDestAddress, varekDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nNotifyVarekDepth(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nSetVarekLeds(VAREK_DEST pDestAddress, varekLedType eLedType, varekIntensityType eLedIntensity,
                                    varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nGetVarekLeds(VAREK_DEST pDestAddress, varekLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nNotifyVarekLeds(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nCycleVarekLeds(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nSetAccessoryPower(VAREK_DEST pDestAddress, varekTargetType eTarget, varekPowerType eAccessoryPower,
                                         varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nGetAccessoryPower(VAREK_DEST pDestAddress, varekAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nNotifyAccessoryPower(VAREK_DEST pDestAddress, BOOLEAN bEnable, varekAccessoryPowerCallback pfCallback,
                                            void* pParam);
int U_BLUETOOTH_VAREK_nPairingEvent(VAREK_DEST pDestAddress, varekPairingEvent ePairingEvent, varekResultCallback pfCallback,
                                    void* pParam);
int U_BLUETOOTH_VAREK_nSetVarekDesignation(VAREK_DEST pDestAddress, varekDesignationType eVarekDesignation,
                                           varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nReverseVarekDesignation(VAREK_DEST pDestAddress, varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nSetManualMode(VAREK_DEST pDestAddress, varekTargetType eTarget, BOOLEAN bEnable,
                                     varekResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nForgetDevice(VAREK_DEST pDestAddress, const BD_ADDR_t* pBdMacAddress, varekResultCallback pfCallback,
                                    void* pParam);
int U_BLUETOOTH_VAREK_nGetDeviceInfo(VAREK_DEST pDestAddress, varekDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nStartSwUpdate(VAREK_DEST pDestAddress, varekSwUpdateCallback pfCallback, int numBytes, void* pParam);
int U_BLUETOOTH_VAREK_nQueryPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nDisconnectPort(VAREK_DEST pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_VAREK_nSendAuthenticationCommand(VAREK_DEST pDestAddress, varekAuthenticationCallback pfCallback, int key,
                                                 U64 challenge, void* pParam);
// The unit sends no notifications: each returns -1.
int U_BLUETOOTH_VAREK_nSendVarekModeNotification(VAREK_DEST pExceptAddress, varekModeType eMode);
int U_BLUETOOTH_VAREK_nSendVarekStateNotification(VAREK_DEST pExceptAddress, varekStateType eLeftState, varekStateType eRightState);
int U_BLUETOOTH_VAREK_nSendVarekDepthNotification(VAREK_DEST pExceptAddress, int nLeftDepth, int nRightDepth);
int U_BLUETOOTH_VAREK_nSendVarekLedsNotification(VAREK_DEST pExceptAddress, varekLedType eLedType,
                                                 varekIntensityType eLedIntensity, varekIntensityType ePanelIntensity);
int U_BLUETOOTH_VAREK_nSendAccessoryPowerNotification(VAREK_DEST pExceptAddress, varekPowerType eLeft, varekPowerType eRight);

// --- The unit's answers to the anchor.
int U_BLUETOOTH_VAREK_nHandleGetDeviceInfoCmd(varekMessage* pVarekMessage);
int U_BLUETOOTH_VAREK_nHandleAuthChallengeCmd(varekMessage* pVarekMessage);
int U_BLUETOOTH_VAREK_nGetDeviceInfoRsp(VAREK_DEST pDestAddress, U32 u32MsgId, varekResultCode eResult,
                                        const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pDeviceName,
                                        const char* pSerialNumber, int nSoftwareVersion, int nBattery, BOOLEAN bConnected,
                                        varekDesignationType eDesignation);
