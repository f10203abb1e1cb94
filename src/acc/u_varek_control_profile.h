// The first-generation anchors' control profile: as the newer one, over the older protocol, with
// depth and lights subscribed at start and no speeds, sensitivities, active anchoring or
// low-voltage item. Commands (b...) return TRUE when the request was handed to the link.
#pragma once

#include "anchortypes.h"

// Declares the calls that set up the link and the device data, the getters, the commands, the
// notify switches and the callbacks that bring the anchor's reports back. No call takes a profile
// handle, so every caller works on one and the same profile. A command's return value covers the
// handing over alone; what the anchor then did has to be learnt from the callbacks or from the
// state and mode getters. The callbacks share the parameters of VAREK_CALLBACK_HEAD and end in
// pParam.
void U_VAREK_CONTROL_PROFILE_vInit(const char* cAddr, int iVarekSocket, int iVarekPort);
void U_VAREK_CONTROL_PROFILE_vReInitSettings(void);
void U_VAREK_CONTROL_PROFILE_vSetupVarekCallback(void);
// The software version is a whole number of thousandths: 2.15 is passed as 2150.
void U_VAREK_CONTROL_PROFILE_vSetDeviceInfo(const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pcDeviceName,
                                            const char* pcSerialNumber, int nSoftwareVersionX1000);
void U_VAREK_CONTROL_PROFILE_vSetDefaultVarekName(void);
void U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(int nSoftwareVersion);
U16 U_VAREK_CONTROL_PROFILE_u16GetVarekControllerVersion(void);
varekAddress* U_VAREK_CONTROL_PROFILE_pGetVarekAddress(void);
// Returns the socket number itself as an int, not a pointer, despite the p in the name.
int U_VAREK_CONTROL_PROFILE_pGetVarekSocket(void);
char* U_VAREK_CONTROL_PROFILE_pGetLeftVarekName(void);
char* U_VAREK_CONTROL_PROFILE_pGetRightVarekName(void);
void U_VAREK_CONTROL_PROFILE_vCheckVarekConnection(void);
void U_VAREK_CONTROL_PROFILE_vStartSwUpdate(int iFileSize);
BOOLEAN U_VAREK_CONTROL_PROFILE_bDisconnect(void);
varekStateType U_VAREK_CONTROL_PROFILE_eGetVarekState(void);
varekModeType U_VAREK_CONTROL_PROFILE_eGetVarekMode(void);

// Takes no target, unlike deploy, retract and pause, and the mode callback likewise carries a
// single value for both sides.
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekMode(varekModeType eMode);
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekLEDs(varekLedType eLedType, varekIntensityType eLedIntensity);
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekAccessoryPower(varekTargetType eTarget, varekPowerType eAccessoryPower);
BOOLEAN U_VAREK_CONTROL_PROFILE_bDeployVarek(varekTargetType eTarget);
BOOLEAN U_VAREK_CONTROL_PROFILE_bRetractVarek(varekTargetType eTarget);
BOOLEAN U_VAREK_CONTROL_PROFILE_bPauseVarek(varekTargetType eTarget);
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetManualMode(varekTargetType eTarget, BOOLEAN bEnable);
BOOLEAN U_VAREK_CONTROL_PROFILE_bReverseVarekDesignation(void);
BOOLEAN U_VAREK_CONTROL_PROFILE_bGetDeviceInfo(void);
// The address is passed by value, so the caller's own copy need not outlive the call.
BOOLEAN U_VAREK_CONTROL_PROFILE_bForgetDeviceFromVarekNetwork(BD_ADDR_t tBdMacAddress);
// bEnable serves both directions in the five notify calls; there is no separate call to
// unsubscribe.
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekMode(BOOLEAN bEnable);
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekState(BOOLEAN bEnable);
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekDepth(BOOLEAN bEnable);
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekLeds(BOOLEAN bEnable);
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekAccessoryPower(BOOLEAN bEnable);

int U_VAREK_CONTROL_PROFILE_nResultCallback(VAREK_CALLBACK_HEAD, void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekResultCallback(VAREK_CALLBACK_HEAD, void* pParam);
// Both sides come in every call, so a change on one side also repeats the state of the other.
int U_VAREK_CONTROL_PROFILE_iVarekStateCallback(VAREK_CALLBACK_HEAD, varekStateType eLeftState, varekStateType eRightState,
                                                void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekModeCallback(VAREK_CALLBACK_HEAD, varekModeType eMode, void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback(VAREK_CALLBACK_HEAD, varekPowerType eLeft, varekPowerType eRight,
                                                         void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekLedsCallback(VAREK_CALLBACK_HEAD, varekLedType eLedType, varekIntensityType eLedIntensity,
                                               varekIntensityType ePanelIntensity, void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekDepthCallback(VAREK_CALLBACK_HEAD, S32 nLeftDepth, S32 nRightDepth, void* pParam);
// Describes one device per call, with the battery, connection and designation that vSetDeviceInfo
// does not take.
int U_VAREK_CONTROL_PROFILE_iVarekDeviceInfoCallback(VAREK_CALLBACK_HEAD, BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType,
                                                     const char* pDeviceName, const char* pSerialNumber, S32 nSoftwareVersion,
                                                     S32 nBattery, BOOLEAN bConnected, varekDesignationType eDesignation,
                                                     void* pParam);
int U_VAREK_CONTROL_PROFILE_iVarekSwUpdateCallback(VAREK_CALLBACK_HEAD, S32 numBytes, void* pParam);
