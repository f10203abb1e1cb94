// Calls of the accessories up into the Bluetooth layer and the network updater above them,
// installed by those at start-up. Until installed: no transmit hook for the anchors, the
// Bluetooth task hears no last values, device lists and retractions go nowhere, and an anchor
// software update ends at once with nothing written.
#pragma once

#include "anchortypes.h"
#include "u_quandel_types.h"

typedef struct {
  // The driver's transmit routine of the anchor link (both generations).
  varekControlMsgCallback pfnControlMsg;
  // The Bluetooth task's last known values, so that it does not send them back.
  void (*pfnUpdateVarekAnchorMode)(varekModeType eMode);
  void (*pfnUpdateVarekAccessoryPower)(varekPowerType eLeft, varekPowerType eRight);
  void (*pfnUpdateVarekLeds)(varekLedType eType, varekIntensityType eIntensity, varekIntensityType ePanel);
  void (*pfnUpdateAnchorAnchorSpeed)(varekSpeedType eSpeed);
  void (*pfnUpdateAnchorMediumSpeed)(int nValue);
  void (*pfnUpdateAnchorLowSpeed)(int nValue);
  void (*pfnUpdateAnchorHighSpeed)(int nValue);
  void (*pfnUpdateAnchorDeploySensitivity)(int nValue);
  void (*pfnUpdateAnchorStowSensitivity)(int nValue);
  void (*pfnUpdateAnchorActiveAnchoring)(varekActiveAnchoringType eActive);
  // The anchor device lists (bMore FALSE: the last device of a listing).
  void (*pfnAddtoVarekNetworkDeviceList)(varekDeviceInfo* pInfo, BOOLEAN bMasterDevice, BOOLEAN bMore);
  // The speed alarm's "Yes": the deployed anchors retracted.
  void (*pfnVarekSpeedAlarmRetract)(void);
  // The downrigger controller's link: a scan and a connection report through the callback;
  // transmit returns the bytes sent or -1.
  void (*pfnScanForQuandel)(QuandelEventCallback pfCallback);
  void (*pfnConnectToQuandel)(QuandelEventCallback pfCallback, BD_ADDR_t bdAddress);
  int (*pfnTransmitQuandelData)(const U8* pu8Data, int nSize);
  void (*pfnDisconnectFromQuandel)(void);
  void (*pfnForgetQuandel)(BD_ADDR_t bdAddress);
  // The result of the last anchor search (VarekSearchResult); VAREK_NOT_FOUND while not installed.
  int (*pfnGetVarekSearchResult)(void);
  // The device-list dialogs' calls into their owner: the flyout opened or closed, the forget
  // confirmation of the focused entry, and the dialog closed.
  void (*pfnSetVarekDeviceFlyout)(BOOLEAN bSelected);
  void (*pfnVarekForgetDevice)(void);
  void (*pfnRemoveVarekDeviceMenus)(void);
  void (*pfnSetQuandelDeviceFlyout)(BOOLEAN bSelected);
  void (*pfnQuandelForgetDevice)(void);
  void (*pfnRemoveQuandelDeviceMenus)(void);
  // What the anchor networking task asks of the Bluetooth task: reconnect the paired anchors,
  // give them up (this unit is no longer master), empty the device lists, send them to the
  // clients, and forget the device a client named.
  void (*pfnVarekReconnect)(void);
  void (*pfnDisconnectVarek)(U32 u32Unused);
  void (*pfnCleanupVarekDeviceList)(void);
  void (*pfnSendDeviceListToClient)(void);
  void (*pfnHandleClientForgetFromVarekNetwork)(varekDeviceInfo* pInfo);
} U_ACC_BLUETOOTH_CALLS;

// The result of the last anchor search.
typedef enum { VAREK_NOT_FOUND = 0, SINGLE_VAREK = 1, PAIRED_VAREKS = 2 } VarekSearchResult;
VarekSearchResult U_ACC_SEAM_eGetVarekSearchResult(void);

// The table stays the caller's and must outlive every call; null takes it away.
void U_ACC_SEAM_vSetBluetoothCalls(const U_ACC_BLUETOOTH_CALLS* pCalls);
const U_ACC_BLUETOOTH_CALLS* U_ACC_SEAM_pBluetooth(void);
// The Bluetooth layer's one table, filled member by member by each of its parts at start-up
// (the fill runs under a lock) and installed.
void U_ACC_SEAM_vFillBluetoothCalls(void (*pfnFill)(U_ACC_BLUETOOTH_CALLS* pCalls));

// The network updater's next piece of an anchor update: up to nSize bytes from offset numBytes
// into pBuf (FALSE); TRUE when there is none to send: the transfer over or failed, or no anchor
// delivery running.
typedef BOOLEAN (*U_ACC_VAREK_UPDATE_FN)(U8* pBuf, int nSize, int numBytes, varekResultCode eResult);
void U_ACC_SEAM_vSetVarekUpdate(U_ACC_VAREK_UPDATE_FN pfn);
BOOLEAN U_ACC_SEAM_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult);

// What the accessory inventory asks of the libraries above: the autopilot's software versions
// and its remote's (thousandths), the version a networked accessory reported under its update
// name, and a chirp radar's serial number (FALSE: none reported). Each registers its own; until
// then a version is 0 (unknown) and there is no serial number.
typedef U16 (*U_ACC_VERSION_FN)(void);
typedef U32 (*U_ACC_CLIENT_VERSION_FN)(const char* pcName);
typedef BOOLEAN (*U_ACC_RADAR_SERIAL_FN)(char* pcSerial, U32 u32Size);
void U_ACC_SEAM_vSetCorvioVersions(U_ACC_VERSION_FN pfnVersion, U_ACC_VERSION_FN pfnRemoteSwVersion);
void U_ACC_SEAM_vSetClientVersion(U_ACC_CLIENT_VERSION_FN pfn);
void U_ACC_SEAM_vSetRadarSerial(U_ACC_RADAR_SERIAL_FN pfn);
U16 U_ACC_SEAM_u16CorvioVersion(void);
U16 U_ACC_SEAM_u16CorvioRemoteSwVersion(void);
U32 U_ACC_SEAM_u32ClientVersion(const char* pcName);
BOOLEAN U_ACC_SEAM_bRadarSerial(char* pcSerial, U32 u32Size);

// Calls a member of the Bluetooth table when installed.
#define U_ACC_BT_CALL(member, ...)                                      \
  do {                                                                  \
    const U_ACC_BLUETOOTH_CALLS* pBt_ = U_ACC_SEAM_pBluetooth();         \
    if (pBt_ != nullptr && pBt_->member != nullptr) pBt_->member(__VA_ARGS__); \
  } while (0)
