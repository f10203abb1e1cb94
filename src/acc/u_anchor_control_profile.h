// The newer anchors' control profile: the link's identity, the subscriptions made when it comes
// up, the Bluetooth task's commands as anchor requests, the anchor's reports as settings items,
// and software updates block by block. Handlers run on the anchor receive thread, commands on
// their callers'. Commands (b...) return TRUE when the request was handed to the link.
#pragma once

#include "anchortypes.h"

typedef enum {
  BLUETOOTH_COMMAND_UNKNOWN = -1,
  BLUETOOTH_COMMAND_ANCHOR_DEPLOY = 0,
  BLUETOOTH_COMMAND_ANCHOR_RETRACT = 1,
  BLUETOOTH_COMMAND_ANCHOR_PAUSE = 2
} BluetoothCommand_t;
typedef BluetoothCommand_t BluetoothCommand;

// A link came up (after the anchor's challenge): cAddr is the six-byte address.
void U_ANCHOR_CONTROL_PROFILE_vInit(const char* cAddr, int iAnchorSocket, int iAnchorPort);
void U_ANCHOR_CONTROL_PROFILE_vReInitSettings(void);
void U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback(void);
void U_ANCHOR_CONTROL_PROFILE_vSetDeviceInfo(const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pcDeviceName,
                                             const char* pcSerialNumber, int nSoftwareVersionX1000);
void U_ANCHOR_CONTROL_PROFILE_vSetDefaultAnchorName(void);
void U_ANCHOR_CONTROL_PROFILE_vSetSoftwareVersion(int nSoftwareVersion);  // kept in 16 bits
varekAddress* U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress(void);
int U_ANCHOR_CONTROL_PROFILE_pGetVarekSocket(void);
U16 U_ANCHOR_CONTROL_PROFILE_u16GetVarekControllerVersion(void);
char* U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName(void);
char* U_ANCHOR_CONTROL_PROFILE_pGetRightAnchorName(void);
void U_ANCHOR_CONTROL_PROFILE_vCheckAnchorConnection(void);
void U_ANCHOR_CONTROL_PROFILE_vStartSwUpdate(int iFileSize);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bDisconnect(void);
// 0 whatever the anchor does: the live values are in 'CBTL', 'CBTR' and 'STAM'.
varekStateType U_ANCHOR_CONTROL_PROFILE_eGetVarekState(void);
varekModeType U_ANCHOR_CONTROL_PROFILE_eGetVarekMode(void);

BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorMode(varekModeType eMode);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorLEDs(varekLedType eLedType, varekIntensityType eLedIntensity);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorAccessoryPower(varekTargetType eTarget, varekPowerType eAccessoryPower);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bDeployVarek(varekTargetType eTarget);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bRetractVarek(varekTargetType eTarget);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bPauseVarek(varekTargetType eTarget);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetManualMode(varekTargetType eTarget, BOOLEAN bEnable);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bReverseVarekDesignation(void);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bForgetDeviceFromAnchorNetwork(BD_ADDR_t tBdMacAddress);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bGetDeviceInfo(void);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorSpeed(varekSpeedType eSpeed);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetMediumSpeed(U32 u32MediumSpeed);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetLowSpeed(U32 u32LowSpeed);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetHighSpeed(U32 u32HighSpeed);
// Left goes to the plain sender, Right or All to the right-hand one.
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity(S32 s32DeploySensitivity, varekTargetType eTarget);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetStowSensitivity(S32 s32StowSensitivity, varekTargetType eTarget);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetActiveAnchoring(varekActiveAnchoringType eActiveAnchoring);
// The notification switches: FALSE whatever happens.
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekMode(BOOLEAN bEnable);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekState(BOOLEAN bEnable);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekDepth(BOOLEAN bEnable);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekLeds(BOOLEAN bEnable);
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekAccessoryPower(BOOLEAN bEnable);

// Handlers (reply callbacks), for the tests and the networking task's own requests.
int U_ANCHOR_CONTROL_PROFILE_iAnchorResultCallback(VAREK_CALLBACK_HEAD, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_nResultCallback(VAREK_CALLBACK_HEAD, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback(VAREK_CALLBACK_HEAD, varekStateType eLeftState, varekStateType eRightState,
                                                  void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback(VAREK_CALLBACK_HEAD, varekModeType eMode, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorAccessoryPowerCallback(VAREK_CALLBACK_HEAD, varekPowerType eLeft, varekPowerType eRight,
                                                           void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorLedsCallback(VAREK_CALLBACK_HEAD, varekLedType eLedType, varekIntensityType eLedIntensity,
                                                 varekIntensityType ePanelIntensity, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorDepthCallback(VAREK_CALLBACK_HEAD, S32 nLeftDepth, S32 nRightDepth, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorSpeedCallback(VAREK_CALLBACK_HEAD, varekSpeedType eSpeed, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorMediumSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorLowSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorHighSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityRightCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityRightCallback(VAREK_CALLBACK_HEAD, S32 nValue, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorActiveAnchoringCallback(VAREK_CALLBACK_HEAD, varekActiveAnchoringType eActive, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorLowVoltageCallback(VAREK_CALLBACK_HEAD, FOURCHARID fcid, U32 u32Value, void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorDeviceInfoCallback(VAREK_CALLBACK_HEAD, BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType,
                                                       const char* pDeviceName, const char* pSerialNumber, S32 nSoftwareVersion,
                                                       S32 nBattery, BOOLEAN bConnected, varekDesignationType eDesignation,
                                                       void* pParam);
int U_ANCHOR_CONTROL_PROFILE_iAnchorSwUpdateCallback(VAREK_CALLBACK_HEAD, S32 numBytes, void* pParam);
