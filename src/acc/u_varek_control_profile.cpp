// The first-generation anchors' control profile.
#include "u_varek_control_profile.h"

#include "l_utils.h"
#include "u_acc_seam.h"
#include "u_anchor_control_profile.h"
#include "u_anchor_items.h"
#include "u_bluetooth_varek.h"

static int s_VarekSocket = -1;
static varekAddress s_VarekAddress = {};
static char s_sLeftVarekName[ANCHOR_NAME_SIZE] = "Varek";
static char s_sRightVarekName[ANCHOR_NAME_SIZE] = "Varek";
static U16 s_u16VarekVersionTimes1000 = 0;
static U8 pTCPSendBuf[1024];

static BOOLEAN s_sent(const char* pcWhat, int nResult)
{
  log_me("varek profile: %s (%d)\n", pcWhat, nResult);
  return nResult == 0 ? TRUE : FALSE;
}

#define RESULT_CB (varekResultCallback) U_VAREK_CONTROL_PROFILE_iVarekResultCallback
#define MOTION_CB (varekResultCallback) U_VAREK_CONTROL_PROFILE_nResultCallback

void U_VAREK_CONTROL_PROFILE_vInit(const char* cAddr, int iVarekSocket, int iVarekPort)
{
  s_VarekSocket = iVarekSocket;
  s_VarekAddress = ANCHOR_ITEMS_sAddress(cAddr, iVarekPort);
  const varekAddress* a = &s_VarekAddress;
  U_BLUETOOTH_VAREK_nClearAllCallbacks(a);
  U_BLUETOOTH_VAREK_nNotifyVarekState(a, TRUE, U_VAREK_CONTROL_PROFILE_iVarekStateCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekState(a, U_VAREK_CONTROL_PROFILE_iVarekStateCallback, nullptr);
  U_BLUETOOTH_VAREK_nNotifyVarekMode(a, TRUE, U_VAREK_CONTROL_PROFILE_iVarekModeCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekMode(a, U_VAREK_CONTROL_PROFILE_iVarekModeCallback, nullptr);
  U_BLUETOOTH_VAREK_nNotifyVarekDepth(a, TRUE, U_VAREK_CONTROL_PROFILE_iVarekDepthCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekDepth(a, U_VAREK_CONTROL_PROFILE_iVarekDepthCallback, nullptr);
  U_BLUETOOTH_VAREK_nNotifyVarekLeds(a, TRUE, U_VAREK_CONTROL_PROFILE_iVarekLedsCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekLeds(a, U_VAREK_CONTROL_PROFILE_iVarekLedsCallback, nullptr);
  U_BLUETOOTH_VAREK_nNotifyAccessoryPower(a, TRUE, U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetAccessoryPower(a, U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback, nullptr);
  s_u16VarekVersionTimes1000 = 0;
  U_VAREK_CONTROL_PROFILE_vSetDefaultVarekName();
}

void U_VAREK_CONTROL_PROFILE_vReInitSettings(void)
{
  const varekAddress* a = &s_VarekAddress;
  U_BLUETOOTH_VAREK_nGetVarekState(a, U_VAREK_CONTROL_PROFILE_iVarekStateCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekMode(a, U_VAREK_CONTROL_PROFILE_iVarekModeCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekDepth(a, U_VAREK_CONTROL_PROFILE_iVarekDepthCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetVarekLeds(a, U_VAREK_CONTROL_PROFILE_iVarekLedsCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetAccessoryPower(a, U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback, nullptr);
  U_BLUETOOTH_VAREK_nGetDeviceInfo(a, U_VAREK_CONTROL_PROFILE_iVarekDeviceInfoCallback, nullptr);
}

void U_VAREK_CONTROL_PROFILE_vSetupVarekCallback(void)
{
  const U_ACC_BLUETOOTH_CALLS* pBt = U_ACC_SEAM_pBluetooth();
  U_BLUETOOTH_VAREK_nSetVarekControlMsgCallback(pBt != nullptr ? pBt->pfnControlMsg : nullptr, nullptr);
}

void U_VAREK_CONTROL_PROFILE_vSetDeviceInfo(const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pcDeviceName,
                                            const char* pcSerialNumber, int nSoftwareVersionX1000)
{
  U_BLUETOOTH_VAREK_nSetDeviceInfo(pBdMacAddress, ePeerType, pcDeviceName, pcSerialNumber, nSoftwareVersionX1000);
}

void U_VAREK_CONTROL_PROFILE_vSetDefaultVarekName(void)
{
  ANCHOR_ITEMS_vSetName(s_sLeftVarekName, "Varek");
  ANCHOR_ITEMS_vSetName(s_sRightVarekName, "Varek");
}

void U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(int nSoftwareVersion) { s_u16VarekVersionTimes1000 = (U16)nSoftwareVersion; }
U16 U_VAREK_CONTROL_PROFILE_u16GetVarekControllerVersion(void) { return s_u16VarekVersionTimes1000; }
varekAddress* U_VAREK_CONTROL_PROFILE_pGetVarekAddress(void) { return &s_VarekAddress; }
int U_VAREK_CONTROL_PROFILE_pGetVarekSocket(void) { return s_VarekSocket; }
char* U_VAREK_CONTROL_PROFILE_pGetLeftVarekName(void) { return s_sLeftVarekName; }
char* U_VAREK_CONTROL_PROFILE_pGetRightVarekName(void) { return s_sRightVarekName; }

void U_VAREK_CONTROL_PROFILE_vCheckVarekConnection(void)
{
  U_BLUETOOTH_VAREK_nGetVarekMode(&s_VarekAddress, U_VAREK_CONTROL_PROFILE_iVarekModeCallback, nullptr);
}

void U_VAREK_CONTROL_PROFILE_vStartSwUpdate(int iFileSize)
{
  s_u16VarekVersionTimes1000 = 0;
  U_BLUETOOTH_VAREK_nStartSwUpdate(&s_VarekAddress, U_VAREK_CONTROL_PROFILE_iVarekSwUpdateCallback, iFileSize, nullptr);
}

BOOLEAN U_VAREK_CONTROL_PROFILE_bDisconnect(void) { return FALSE; }
varekStateType U_VAREK_CONTROL_PROFILE_eGetVarekState(void) { return varekStateHome; }
varekModeType U_VAREK_CONTROL_PROFILE_eGetVarekMode(void) { return varekModeStandard; }

BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekMode(varekModeType eMode)
{
  return s_sent("set mode", U_BLUETOOTH_VAREK_nSetVarekMode(&s_VarekAddress, eMode, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekLEDs(varekLedType eLedType, varekIntensityType eLedIntensity)
{
  return s_sent("set lights", U_BLUETOOTH_VAREK_nSetVarekLeds(&s_VarekAddress, eLedType, eLedIntensity, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetVarekAccessoryPower(varekTargetType eTarget, varekPowerType eAccessoryPower)
{
  return s_sent("set power", U_BLUETOOTH_VAREK_nSetAccessoryPower(&s_VarekAddress, eTarget, eAccessoryPower, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bDeployVarek(varekTargetType eTarget)
{
  return s_sent("deploy", U_BLUETOOTH_VAREK_nDeployVarek(&s_VarekAddress, eTarget, MOTION_CB,
                                                         (void*)(intptr_t)BLUETOOTH_COMMAND_ANCHOR_DEPLOY));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bRetractVarek(varekTargetType eTarget)
{
  return s_sent("retract", U_BLUETOOTH_VAREK_nRetractVarek(&s_VarekAddress, eTarget, MOTION_CB,
                                                           (void*)(intptr_t)BLUETOOTH_COMMAND_ANCHOR_RETRACT));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bPauseVarek(varekTargetType eTarget)
{
  return s_sent("pause", U_BLUETOOTH_VAREK_nPauseVarek(&s_VarekAddress, eTarget, MOTION_CB,
                                                       (void*)(intptr_t)BLUETOOTH_COMMAND_ANCHOR_PAUSE));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bSetManualMode(varekTargetType eTarget, BOOLEAN bEnable)
{
  return s_sent("manual mode", U_BLUETOOTH_VAREK_nSetManualMode(&s_VarekAddress, eTarget, bEnable, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bReverseVarekDesignation(void)
{
  return s_sent("reverse designation", U_BLUETOOTH_VAREK_nReverseVarekDesignation(&s_VarekAddress, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bGetDeviceInfo(void)
{
  return s_sent("device info",
                U_BLUETOOTH_VAREK_nGetDeviceInfo(&s_VarekAddress, U_VAREK_CONTROL_PROFILE_iVarekDeviceInfoCallback, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bForgetDeviceFromVarekNetwork(BD_ADDR_t tBdMacAddress)
{
  return s_sent("forget device", U_BLUETOOTH_VAREK_nForgetDevice(&s_VarekAddress, &tBdMacAddress, RESULT_CB, nullptr));
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekMode(BOOLEAN bEnable)
{
  U_BLUETOOTH_VAREK_nNotifyVarekMode(&s_VarekAddress, bEnable, U_VAREK_CONTROL_PROFILE_iVarekModeCallback, nullptr);
  return FALSE;
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekState(BOOLEAN bEnable)
{
  U_BLUETOOTH_VAREK_nNotifyVarekState(&s_VarekAddress, bEnable, U_VAREK_CONTROL_PROFILE_iVarekStateCallback, nullptr);
  return FALSE;
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekDepth(BOOLEAN bEnable)
{
  U_BLUETOOTH_VAREK_nNotifyVarekDepth(&s_VarekAddress, bEnable, U_VAREK_CONTROL_PROFILE_iVarekDepthCallback, nullptr);
  return FALSE;
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekLeds(BOOLEAN bEnable)
{
  U_BLUETOOTH_VAREK_nNotifyVarekLeds(&s_VarekAddress, bEnable, U_VAREK_CONTROL_PROFILE_iVarekLedsCallback, nullptr);
  return FALSE;
}
BOOLEAN U_VAREK_CONTROL_PROFILE_bNotifyVarekAccessoryPower(BOOLEAN bEnable)
{
  U_BLUETOOTH_VAREK_nNotifyAccessoryPower(&s_VarekAddress, bEnable, U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback, nullptr);
  return FALSE;
}

// --- Handlers: as the newer profile's, with the first generation's state and renaming rules.

int U_VAREK_CONTROL_PROFILE_nResultCallback(VAREK_CALLBACK_HEAD, void* pParam)
{
  return U_ANCHOR_CONTROL_PROFILE_nResultCallback(pAddress, u32MsgId, eMsgType, eMethod, eResult, pParam);
}
int U_VAREK_CONTROL_PROFILE_iVarekResultCallback(VAREK_CALLBACK_HEAD, void* pParam)
{
  return U_ANCHOR_CONTROL_PROFILE_iAnchorResultCallback(pAddress, u32MsgId, eMsgType, eMethod, eResult, pParam);
}

int U_VAREK_CONTROL_PROFILE_iVarekStateCallback(VAREK_CALLBACK_HEAD, varekStateType eLeftState, varekStateType eRightState, void*)
{
  return ANCHOR_ITEMS_nState(ANCHOR_REPORT_OF("varek state"), eLeftState, eRightState, false);
}
int U_VAREK_CONTROL_PROFILE_iVarekModeCallback(VAREK_CALLBACK_HEAD, varekModeType eMode, void*)
{
  return ANCHOR_ITEMS_nMode(ANCHOR_REPORT_OF("varek mode"), eMode);
}
int U_VAREK_CONTROL_PROFILE_iVarekAccessoryPowerCallback(VAREK_CALLBACK_HEAD, varekPowerType eLeft, varekPowerType eRight, void*)
{
  return ANCHOR_ITEMS_nAccessoryPower(ANCHOR_REPORT_OF("varek accessory power"), eLeft, eRight);
}
int U_VAREK_CONTROL_PROFILE_iVarekLedsCallback(VAREK_CALLBACK_HEAD, varekLedType eLedType, varekIntensityType eLedIntensity,
                                               varekIntensityType ePanelIntensity, void*)
{
  return ANCHOR_ITEMS_nLeds(ANCHOR_REPORT_OF("varek lights"), eLedType, eLedIntensity, ePanelIntensity);
}
int U_VAREK_CONTROL_PROFILE_iVarekDepthCallback(VAREK_CALLBACK_HEAD, S32 nLeftDepth, S32 nRightDepth, void*)
{
  return ANCHOR_ITEMS_nDepth(ANCHOR_REPORT_OF("varek depth"), nLeftDepth, nRightDepth);
}
int U_VAREK_CONTROL_PROFILE_iVarekDeviceInfoCallback(VAREK_CALLBACK_HEAD, BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType,
                                                     const char* pDeviceName, const char* pSerialNumber, S32 nSoftwareVersion,
                                                     S32 nBattery, BOOLEAN bConnected, varekDesignationType eDesignation, void*)
{
  return ANCHOR_ITEMS_nDevice(ANCHOR_REPORT_OF("varek device info"), pBdMacAddress, ePeerType, pDeviceName, pSerialNumber,
                              nSoftwareVersion, nBattery, bConnected, eDesignation, false, s_sLeftVarekName, s_sRightVarekName);
}
int U_VAREK_CONTROL_PROFILE_iVarekSwUpdateCallback(VAREK_CALLBACK_HEAD, S32 numBytes, void*)
{
  (void)pAddress, (void)u32MsgId, (void)eMethod, (void)eMsgType;
  return ANCHOR_ITEMS_nUpdateBlock(s_VarekSocket, pTCPSendBuf, numBytes, eResult);
}
