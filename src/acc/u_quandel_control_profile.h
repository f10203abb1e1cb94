// The downrigger control profile: the state machine of pairing, connection, authorisation,
// software update and client mode; the controller's address and its persistence ('SBO1',
// 'SBO2'); the downriggers' modes, held buttons and labels; the data path between the link and
// the protocol; the commands and queries of menus, boxes, data boxes and sonar views; and the map
// of the controller's items to the display's settings keys. No thread: the Bluetooth task hands
// every event back to U_QUANDEL_CONTROL_PROFILE_vHandleEvent and ticks it every 250 ms.
#pragma once

#include "l_mbox.h"
#include "u_quandel_types.h"

typedef enum {
  QuandelControlStateUninitialized, QuandelControlStateUnpaired, QuandelControlStateClient,
  QuandelControlStatePairingScanning, QuandelControlStatePairingFound, QuandelControlStatePairingConnecting,
  QuandelControlStatePairedDisconnected, QuandelControlStateConnecting, QuandelControlStateConnected,
  QuandelControlStateAuthorized, QuandelControlStateSoftwareUpdate, QuandelControlStateSoftwareUpdateSuccess,
  QuandelControlStateSoftwareUpdateFailure
} QuandelControlState;

typedef enum {
  QuandelOpModeNone, QuandelOpModeHome, QuandelOpModeDeployed, QuandelOpModeShortStop, QuandelOpModeManualUp,
  QuandelOpModeManualDown, QuandelOpModeAutoUp, QuandelOpModeCycleUp, QuandelOpModeCyclePause, QuandelOpModeCycleDown,
  QuandelOpModeBottomTrackingUp, QuandelOpModeBottomTrackingDown, QuandelOpModeBottomTrackingStay,
  QuandelOpModePresetDepthUp, QuandelOpModePresetDepthDown
} QuandelOpMode;

// The character the user sees on a downrigger.
typedef enum {
  QuandelDeviceLabel_All = '0', QuandelDeviceLabel_1 = '1', QuandelDeviceLabel_2 = '2', QuandelDeviceLabel_3 = '3',
  QuandelDeviceLabel_4 = '4'
} QuandelDeviceLabel;

typedef int (*QuandelNetworkingCommandCallback)(jsonMethod eCommand, jsonDeviceId eTarget, jsonDepthPreset ePreset, BOOLEAN bEnable);
typedef int (*QuandelNetworkingDeviceInfoCallback)(jsonDeviceInfo* pInfo);
// The next update block from offset u32Bytes into pu8Buffer for jsonResultOk (FALSE); TRUE when
// there is nothing to send.
typedef BOOLEAN (*QuandelSoftwareUpdateCallback)(U8* pu8Buffer, U32 u32Size, U32 u32Bytes, jsonResultCode eResult);

// --- Life cycle, events, ticks.
int U_QUANDEL_CONTROL_PROFILE_nInit(const BD_ADDR_t* pbdAddress, const char* pcName, const char* pcSerial, int nVersion,
                                    QuandelEventCallback pfCallback);
void U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(QuandelNetworkingCommandCallback pfCommand,
                                                       QuandelNetworkingDeviceInfoCallback pfDeviceInfo);
void U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEvent eEvent, QuandelEventParams* pParams);
void U_QUANDEL_CONTROL_PROFILE_vHandleTimer(void);
void U_QUANDEL_CONTROL_PROFILE_vScan(void);
void U_QUANDEL_CONTROL_PROFILE_vConnect(void);
void U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient(void);
void U_QUANDEL_CONTROL_PROFILE_vDisconnectNetworkClient(void);
void U_QUANDEL_CONTROL_PROFILE_vForgetMaster(void);
void U_QUANDEL_CONTROL_PROFILE_vDisconnect(void);
void U_QUANDEL_CONTROL_PROFILE_vRegisterForNotifications(void);
void U_QUANDEL_CONTROL_PROFILE_vHandleData(const char* pcData, int nSize);

// --- State queries.
QuandelControlState U_QUANDEL_CONTROL_PROFILE_eGetControlState(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUninitialized(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUnpaired(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bClientMode(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingScanning(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingFound(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairingConnecting(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPairing(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bPaired(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bConnecting(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bConnected(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bAuthorized(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bReadyForCommand(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bUpdatingSoftware(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateSuccess(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateFailure(void);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateComplete(void);

// --- One downrigger (1..4; the held queries take 0 for any).
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualUp(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualDown(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bActive(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bCycleMode(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bBottomTracking(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(jsonDeviceId eId);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bManualDownHeld(jsonDeviceId eId);
// '0' gives all, '1'..'4' the downrigger that carries the label (0 before any label item).
jsonDeviceId U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QuandelDeviceLabel eLabel);
int U_QUANDEL_CONTROL_PROFILE_nGetBdAddress(BD_ADDR_t* pAddress);
U64 U_QUANDEL_CONTROL_PROFILE_u64GetAdress(void);
U32 U_QUANDEL_CONTROL_PROFILE_u32GetControllerVersion(void);
int U_QUANDEL_CONTROL_PROFILE_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray);
int U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(const jsonDeviceInfo* pInfo);

// --- Commands: the sender's result (0 sent), the networking callback's in client mode, -1 refused.
int U_QUANDEL_CONTROL_PROFILE_nSetWaterZeroCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceId eId, BOOLEAN bPress);
int U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(jsonDeviceId eId, BOOLEAN bPress);
int U_QUANDEL_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceId eId, BOOLEAN bEnable);
int U_QUANDEL_CONTROL_PROFILE_nBottomTrackingCommand(jsonDeviceId eId, BOOLEAN bEnable);
int U_QUANDEL_CONTROL_PROFILE_nPowerOffCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nRestoreDefaultsCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceId eId, jsonDepthPreset ePreset);
int U_QUANDEL_CONTROL_PROFILE_nIdentifyDownriggerCommand(jsonDeviceId eId);
int U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCommand(int nVersion, int nBytes, QuandelSoftwareUpdateCallback pfCallback);
void U_QUANDEL_CONTROL_PROFILE_vStopManualUpDown(void);

// --- Protocol callbacks.
int U_QUANDEL_CONTROL_PROFILE_nTxMessageCallback(jsonMessage* pMessage, void* pParam);
int U_QUANDEL_CONTROL_PROFILE_nResultCallback(JSON_CALLBACK_HEAD, void* pParam);
int U_QUANDEL_CONTROL_PROFILE_nDeviceInfoCallback(JSON_CALLBACK_HEAD, jsonDeviceInfo* pInfo, void* pParam);
int U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCallback(JSON_CALLBACK_HEAD, int nBytes, void* pParam);
int U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(JSON_CALLBACK_HEAD, jsonDbItemArray* pArray, void* pParam);

// --- The item map.
typedef struct {
  int nRow;
  int nColumn;
} NetworkDbItemState;
// The display key of a controller key for device 0 (the first key) or downrigger 1..4; 'SNUL'.
FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidQuandel, jsonDeviceId eId);
FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceId eId);
// A display item changed: a shared setting (and the transducer items) goes to the controller.
void U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FOURCHARID fcid, U32 u32Value);
void U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(MBOX mbox, BOOLEAN bNetworkMaster, BOOLEAN bRegister);
FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(NetworkDbItemState* pState);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bIsSendableNetworkSetting(BOOLEAN bNetworkMaster, FOURCHARID fcid);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(MBOX mbox, BOOLEAN bNetworkMaster, FOURCHARID fcid, U32 u32Value);

// Back to Uninitialized with nothing held (tests).
void U_QUANDEL_CONTROL_PROFILE_vResetForTest(void);
