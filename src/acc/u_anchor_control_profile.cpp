// The newer anchors' control profile.
#include "u_anchor_control_profile.h"

#include <cstring>

#include "h_database.h"
#include "l_utils.h"
#include "u_acc_seam.h"
#include "u_anchor_items.h"
#include "u_bluetooth_anchor.h"

// Drives one link to the newer anchors: it sends commands to the address of the current link and
// turns the anchors' reports into database items. U_ANCHOR_CONTROL_PROFILE_vInit comes first,
// since it builds the address that the commands, queries and subscriptions use, and it registers
// the handlers. A command returns only whether the request was taken, while new values arrive
// through the handlers. Some handlers pass the report to the shared ANCHOR_ITEMS functions; the
// others tell the Bluetooth task, where it keeps such a value, and then write the item. Link,
// names and version are file-wide, so a new link replaces the old one.
static int s_AnchorSocket = -1;
// Zero until vInit. Commands pass a pointer to this one object, and
// U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress hands the same pointer out.
static varekAddress s_AnchorAddress = {};
// Both name buffers are handed to ANCHOR_ITEMS_nDevice with each device info report, and the
// getters return them directly, so a caller that keeps the pointer sees later names.
static char s_sLeftAnchorName[ANCHOR_NAME_SIZE] = "Skarvo";
static char s_sRightAnchorName[ANCHOR_NAME_SIZE] = "Skarvo";
// In thousandths: 2350 stands for 2.350. 0 means not known, as after vInit and from the start of
// an update until a version is set again.
static U16 s_u16AnchorVersionTimes1000 = 0;
// One buffer for all update blocks, so only one block can be in preparation at a time.
static U8 pTCPSendBuf[1024];

static BOOLEAN s_sent(const char* pcWhat, int nResult)
{
  log_me("anchor profile: %s (%d)\n", pcWhat, nResult);
  // 0 from the link call is success. TRUE therefore says that the request was taken, not that the
  // anchor carried it out; its answer comes through the callback.
  return nResult == 0 ? TRUE : FALSE;
}

// For commands whose answer is only logged. A value they change reaches the database through the
// report handlers, not through this callback.
#define RESULT_CB (varekResultCallback) U_ANCHOR_CONTROL_PROFILE_iAnchorResultCallback

// --- Start, identity and link.

void U_ANCHOR_CONTROL_PROFILE_vInit(const char* cAddr, int iAnchorSocket, int iAnchorPort)
{
  s_AnchorSocket = iAnchorSocket;
  // Must precede the calls below, which all use this address.
  s_AnchorAddress = ANCHOR_ITEMS_sAddress(cAddr, iAnchorPort);
  const varekAddress* a = &s_AnchorAddress;
  // Comes before the subscriptions: done later it would remove them, and left out it would keep
  // those of an earlier vInit for this address.
  U_BLUETOOTH_ANCHOR_nClearAllCallbacks(a);
  // From here the anchors report by themselves. Depth and lights are not among these
  // subscriptions; they have their own switches, bNotifyVarekDepth and bNotifyVarekLeds.
  U_BLUETOOTH_ANCHOR_nNotifyVarekState(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyVarekMode(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorAccessoryPowerCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorActiveAnchoringCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyMediumSpeed(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorMediumSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyLowSpeed(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorLowSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyHighSpeed(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorHighSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivity(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivityRight(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityRightCallback,
                                                   nullptr);
  // The sensitivities of the right anchor are also asked for at once. The other values are queried
  // by U_ANCHOR_CONTROL_PROFILE_vReInitSettings.
  U_BLUETOOTH_ANCHOR_nGetDeploySensitivityRight(a, U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityRightCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyStowSensitivity(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nNotifyStowSensitivityRight(a, TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityRightCallback,
                                                 nullptr);
  U_BLUETOOTH_ANCHOR_nGetStowSensitivityRight(a, U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityRightCallback, nullptr);
  // Low voltage has no typed call here and is followed as a database item by its key, which the
  // handler checks again.
  U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(a, FCC("CLBA"), TRUE, U_ANCHOR_CONTROL_PROFILE_iAnchorLowVoltageCallback, nullptr);
  // The version of an earlier link must not be shown for this one. It stays 0 until
  // U_ANCHOR_CONTROL_PROFILE_vSetSoftwareVersion.
  s_u16AnchorVersionTimes1000 = 0;
  ANCHOR_ITEMS_vSetName(s_sLeftAnchorName, "Anchor");
  ANCHOR_ITEMS_vSetName(s_sRightAnchorName, "Anchor");
}

// Asks for the current values with the same handlers as the subscriptions, so an answer takes the
// same way into the database as a spontaneous report. Needed when stored values may no longer fit,
// for example after left and right were exchanged. Depth and lights are not queried.
void U_ANCHOR_CONTROL_PROFILE_vReInitSettings(void)
{
  const varekAddress* a = &s_AnchorAddress;
  U_BLUETOOTH_ANCHOR_nGetVarekState(a, U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetVarekMode(a, U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetAccessoryPower(a, U_ANCHOR_CONTROL_PROFILE_iAnchorAccessoryPowerCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(a, U_ANCHOR_CONTROL_PROFILE_iAnchorActiveAnchoringCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(a, U_ANCHOR_CONTROL_PROFILE_iAnchorSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetMediumSpeed(a, U_ANCHOR_CONTROL_PROFILE_iAnchorMediumSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetLowSpeed(a, U_ANCHOR_CONTROL_PROFILE_iAnchorLowSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetHighSpeed(a, U_ANCHOR_CONTROL_PROFILE_iAnchorHighSpeedCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetDeploySensitivity(a, U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetDeploySensitivityRight(a, U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityRightCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetStowSensitivity(a, U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetStowSensitivityRight(a, U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityRightCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetDatabaseItem(a, FCC("CLBA"), U_ANCHOR_CONTROL_PROFILE_iAnchorLowVoltageCallback, nullptr);
  U_BLUETOOTH_ANCHOR_nGetDeviceInfo(a, U_ANCHOR_CONTROL_PROFILE_iAnchorDeviceInfoCallback, nullptr);
}

void U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback(void)
{
  const U_ACC_BLUETOOTH_CALLS* pBt = U_ACC_SEAM_pBluetooth();
  // The table is read at this moment. A transmit routine installed later is not used until this
  // runs again, and without a table the hook is set to null.
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(pBt != nullptr ? pBt->pfnControlMsg : nullptr, nullptr);
}

void U_ANCHOR_CONTROL_PROFILE_vSetDeviceInfo(const BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType, const char* pcDeviceName,
                                             const char* pcSerialNumber, int nSoftwareVersionX1000)
{
  // Only passes the details on. The version kept in this file is a separate value with its own
  // setter.
  U_BLUETOOTH_ANCHOR_nSetDeviceInfo(pBdMacAddress, ePeerType, pcDeviceName, pcSerialNumber, nSoftwareVersionX1000);
}

void U_ANCHOR_CONTROL_PROFILE_vSetDefaultAnchorName(void)
{
  ANCHOR_ITEMS_vSetName(s_sLeftAnchorName, "Skarvo");
  ANCHOR_ITEMS_vSetName(s_sRightAnchorName, "Skarvo");
}

// The value must fit 16 bits: at most 65535, that is version 65.535.
void U_ANCHOR_CONTROL_PROFILE_vSetSoftwareVersion(int nSoftwareVersion) { s_u16AnchorVersionTimes1000 = (U16)nSoftwareVersion; }
// Points at the live address, not a copy: the next vInit changes what the caller sees.
varekAddress* U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress(void) { return &s_AnchorAddress; }
int U_ANCHOR_CONTROL_PROFILE_pGetVarekSocket(void) { return s_AnchorSocket; }
U16 U_ANCHOR_CONTROL_PROFILE_u16GetVarekControllerVersion(void) { return s_u16AnchorVersionTimes1000; }
char* U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName(void) { return s_sLeftAnchorName; }
char* U_ANCHOR_CONTROL_PROFILE_pGetRightAnchorName(void) { return s_sRightAnchorName; }

void U_ANCHOR_CONTROL_PROFILE_vCheckAnchorConnection(void)
{
  // Asks for the mode simply to make the anchor answer. The answer runs through the normal mode
  // handler, and nothing is returned to the caller here.
  U_BLUETOOTH_ANCHOR_nGetVarekMode(&s_AnchorAddress, U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback, nullptr);
}

void U_ANCHOR_CONTROL_PROFILE_vStartSwUpdate(int iFileSize)
{
  // The old version no longer holds once an update starts, so it reads as unknown until it is set
  // again. The transfer itself goes on in U_ANCHOR_CONTROL_PROFILE_iAnchorSwUpdateCallback.
  s_u16AnchorVersionTimes1000 = 0;
  U_BLUETOOTH_ANCHOR_nStartSwUpdate(&s_AnchorAddress, U_ANCHOR_CONTROL_PROFILE_iAnchorSwUpdateCallback, iFileSize, nullptr);
}

BOOLEAN U_ANCHOR_CONTROL_PROFILE_bDisconnect(void) { return FALSE; }
// A fixed answer that does not follow the anchor. Reported states go through
// U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback instead, and modes through the mode handler in the
// same way.
varekStateType U_ANCHOR_CONTROL_PROFILE_eGetVarekState(void) { return varekStateHome; }
varekModeType U_ANCHOR_CONTROL_PROFILE_eGetVarekMode(void) { return varekModeStandard; }

// --- Commands.

BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorMode(varekModeType eMode)
{
  return s_sent("set mode", U_BLUETOOTH_ANCHOR_nSetVarekMode(&s_AnchorAddress, eMode, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorLEDs(varekLedType eLedType, varekIntensityType eLedIntensity)
{
  return s_sent("set lights", U_BLUETOOTH_ANCHOR_nSetVarekLeds(&s_AnchorAddress, eLedType, eLedIntensity, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorAccessoryPower(varekTargetType eTarget, varekPowerType eAccessoryPower)
{
  return s_sent("set power",
                U_BLUETOOTH_ANCHOR_nSetAccessoryPower(&s_AnchorAddress, eTarget, eAccessoryPower, RESULT_CB, nullptr));
}
// Carries the command's number in the callback's context pointer. It is no address and must never
// be dereferenced; U_ANCHOR_CONTROL_PROFILE_nResultCallback turns it back into the number.
static void* s_command(BluetoothCommand e) { return (void*)(intptr_t)e; }
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bDeployVarek(varekTargetType eTarget)
{
  // Deploy, retract and pause use nResultCallback with their number instead of RESULT_CB, so that
  // the log can name the command that was answered.
  return s_sent("deploy", U_BLUETOOTH_ANCHOR_nDeployVarek(&s_AnchorAddress, eTarget, FALSE, U_ANCHOR_CONTROL_PROFILE_nResultCallback,
                                                          s_command(BLUETOOTH_COMMAND_ANCHOR_DEPLOY)));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bRetractVarek(varekTargetType eTarget)
{
  return s_sent("retract", U_BLUETOOTH_ANCHOR_nRetractVarek(&s_AnchorAddress, eTarget, FALSE,
                                                            U_ANCHOR_CONTROL_PROFILE_nResultCallback,
                                                            s_command(BLUETOOTH_COMMAND_ANCHOR_RETRACT)));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bPauseVarek(varekTargetType eTarget)
{
  return s_sent("pause", U_BLUETOOTH_ANCHOR_nPauseVarek(&s_AnchorAddress, eTarget, U_ANCHOR_CONTROL_PROFILE_nResultCallback,
                                                        s_command(BLUETOOTH_COMMAND_ANCHOR_PAUSE)));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetManualMode(varekTargetType eTarget, BOOLEAN bEnable)
{
  return s_sent("manual mode", U_BLUETOOTH_ANCHOR_nSetManualMode(&s_AnchorAddress, eTarget, bEnable, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bReverseVarekDesignation(void)
{
  // Exchanges nothing stored here. The values kept per side stay as they were until reports or
  // U_ANCHOR_CONTROL_PROFILE_vReInitSettings renew them.
  return s_sent("reverse designation", U_BLUETOOTH_ANCHOR_nReverseVarekDesignation(&s_AnchorAddress, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bForgetDeviceFromAnchorNetwork(BD_ADDR_t tBdMacAddress)
{
  // The pointer refers to this call's own copy of the address and is good only until the function
  // returns.
  return s_sent("forget device", U_BLUETOOTH_ANCHOR_nForgetDevice(&s_AnchorAddress, &tBdMacAddress, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bGetDeviceInfo(void)
{
  return s_sent("device info", U_BLUETOOTH_ANCHOR_nGetDeviceInfo(&s_AnchorAddress, U_ANCHOR_CONTROL_PROFILE_iAnchorDeviceInfoCallback,
                                                                 nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetAnchorSpeed(varekSpeedType eSpeed)
{
  return s_sent("set speed", U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(&s_AnchorAddress, eSpeed, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetMediumSpeed(U32 u32MediumSpeed)
{
  return s_sent("set medium speed", U_BLUETOOTH_ANCHOR_nSetMediumSpeed(&s_AnchorAddress, (int)u32MediumSpeed, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetLowSpeed(U32 u32LowSpeed)
{
  return s_sent("set low speed", U_BLUETOOTH_ANCHOR_nSetLowSpeed(&s_AnchorAddress, (int)u32LowSpeed, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetHighSpeed(U32 u32HighSpeed)
{
  return s_sent("set high speed", U_BLUETOOTH_ANCHOR_nSetHighSpeed(&s_AnchorAddress, (int)u32HighSpeed, RESULT_CB, nullptr));
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity(S32 s32DeploySensitivity, varekTargetType eTarget)
{
  // Every target other than varekTargetLeft sets the right anchor alone, so setting both sides
  // takes two calls.
  const int n = eTarget == varekTargetLeft
                    ? U_BLUETOOTH_ANCHOR_nSetDeploySensitivity(&s_AnchorAddress, s32DeploySensitivity, RESULT_CB, nullptr)
                    : U_BLUETOOTH_ANCHOR_nSetDeploySensitivityRight(&s_AnchorAddress, s32DeploySensitivity, RESULT_CB, nullptr);
  return s_sent("set deploy sensitivity", n);
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetStowSensitivity(S32 s32StowSensitivity, varekTargetType eTarget)
{
  // The same split as for the deploy sensitivity: left has its own call, and everything else goes
  // to the right.
  const int n = eTarget == varekTargetLeft
                    ? U_BLUETOOTH_ANCHOR_nSetStowSensitivity(&s_AnchorAddress, s32StowSensitivity, RESULT_CB, nullptr)
                    : U_BLUETOOTH_ANCHOR_nSetStowSensitivityRight(&s_AnchorAddress, s32StowSensitivity, RESULT_CB, nullptr);
  return s_sent("set stow sensitivity", n);
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bSetActiveAnchoring(varekActiveAnchoringType eActiveAnchoring)
{
  return s_sent("set active anchoring",
                U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(&s_AnchorAddress, eActiveAnchoring, RESULT_CB, nullptr));
}

// The FALSE is fixed for this and the other bNotify functions and says nothing about success.
// bEnable FALSE passes the same handler, so that the same subscription is meant.
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekMode(BOOLEAN bEnable)
{
  U_BLUETOOTH_ANCHOR_nNotifyVarekMode(&s_AnchorAddress, bEnable, U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback, nullptr);
  return FALSE;
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekState(BOOLEAN bEnable)
{
  U_BLUETOOTH_ANCHOR_nNotifyVarekState(&s_AnchorAddress, bEnable, U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback, nullptr);
  return FALSE;
}
// Depth reports are switched on here and not in vInit, so the depth item follows the anchor only
// after a call with TRUE.
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekDepth(BOOLEAN bEnable)
{
  U_BLUETOOTH_ANCHOR_nNotifyVarekDepth(&s_AnchorAddress, bEnable, U_ANCHOR_CONTROL_PROFILE_iAnchorDepthCallback, nullptr);
  return FALSE;
}
// As with depth, vInit does not subscribe to the lights, so this call has to do it.
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekLeds(BOOLEAN bEnable)
{
  U_BLUETOOTH_ANCHOR_nNotifyVarekLeds(&s_AnchorAddress, bEnable, U_ANCHOR_CONTROL_PROFILE_iAnchorLedsCallback, nullptr);
  return FALSE;
}
BOOLEAN U_ANCHOR_CONTROL_PROFILE_bNotifyVarekAccessoryPower(BOOLEAN bEnable)
{
  U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(&s_AnchorAddress, bEnable, U_ANCHOR_CONTROL_PROFILE_iAnchorAccessoryPowerCallback,
                                           nullptr);
  return FALSE;
}

// --- Handlers.

#define VALUES(name) \
  if (!ANCHOR_ITEMS_bCarriesValues(name, eMsgType, eResult)) return 1
// One comma expression without a closing semicolon, so a handler can append further unused
// parameters, as nResultCallback does with eMsgType and eResult.
#define UNUSED_HEAD (void)pAddress, (void)u32MsgId, (void)eMethod

int U_ANCHOR_CONTROL_PROFILE_iAnchorResultCallback(VAREK_CALLBACK_HEAD, void*)
{
  (void)pAddress, (void)eMsgType;
  // The only trace of a RESULT_CB command's outcome; no state changes here.
  log_me("anchor profile: msg %u method %d result %d\n", (unsigned)u32MsgId, (int)eMethod, (int)eResult);
  return 1;
}

int U_ANCHOR_CONTROL_PROFILE_nResultCallback(VAREK_CALLBACK_HEAD, void* pParam)
{
  UNUSED_HEAD, (void)eMsgType, (void)eResult;
  const intptr_t command = (intptr_t)pParam;
  // Keeps the number inside s_names. The enum must start with deploy at 0 and go on in the order
  // of the table: 1 gives "retract", and a number outside the range returns -1 before the lookup.
  if (command < BLUETOOTH_COMMAND_ANCHOR_DEPLOY || command > BLUETOOTH_COMMAND_ANCHOR_PAUSE) return -1;
  static const char* const s_names[] = {"deploy", "retract", "pause"};
  log_me("anchor profile: %s done\n", s_names[command]);
  return 0;
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback(VAREK_CALLBACK_HEAD, varekStateType eLeftState, varekStateType eRightState, void*)
{
  // State, mode, power, lights, depth and device info are handled by shared ANCHOR_ITEMS
  // functions, and their return value goes back to the link unchanged.
  return ANCHOR_ITEMS_nState(ANCHOR_REPORT_OF("state"), eLeftState, eRightState, true);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorModeCallback(VAREK_CALLBACK_HEAD, varekModeType eMode, void*)
{
  return ANCHOR_ITEMS_nMode(ANCHOR_REPORT_OF("mode"), eMode);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorAccessoryPowerCallback(VAREK_CALLBACK_HEAD, varekPowerType eLeft, varekPowerType eRight, void*)
{
  return ANCHOR_ITEMS_nAccessoryPower(ANCHOR_REPORT_OF("accessory power"), eLeft, eRight);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorLedsCallback(VAREK_CALLBACK_HEAD, varekLedType eLedType, varekIntensityType eLedIntensity,
                                                 varekIntensityType ePanelIntensity, void*)
{
  return ANCHOR_ITEMS_nLeds(ANCHOR_REPORT_OF("lights"), eLedType, eLedIntensity, ePanelIntensity);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorDepthCallback(VAREK_CALLBACK_HEAD, S32 nLeftDepth, S32 nRightDepth, void*)
{
  return ANCHOR_ITEMS_nDepth(ANCHOR_REPORT_OF("depth"), nLeftDepth, nRightDepth);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorSpeedCallback(VAREK_CALLBACK_HEAD, varekSpeedType eSpeed, void*)
{
  UNUSED_HEAD;
  // Leaves the handler with 1 when the message carries no values, so that neither the Bluetooth
  // task nor the item takes over a parameter without meaning.
  VALUES("speed");
  // The Bluetooth task learns the value before the item changes. In the other order it could see
  // the new item first and send the speed back to the anchor.
  U_ACC_BT_CALL(pfnUpdateAnchorAnchorSpeed, eSpeed);
  H_DATABASE_bUpdateValueS32(FCC("IRSP"), (S32)eSpeed, P_NORMAL);
  return 1;
}

// The integer values: the Bluetooth task's last value (where it keeps one), then the item.
static int s_value(const char* name, varekMsgType eMsgType, varekResultCode eResult, void (*pfnUpdate)(int), FOURCHARID key,
                   S32 nValue)
{
  // An answer without values ends here with 1 and leaves the item as it was.
  if (!ANCHOR_ITEMS_bCarriesValues(name, eMsgType, eResult)) return 1;
  // Null for the right-hand sensitivities and while the Bluetooth layer has not installed the
  // member. The item is written in either case.
  if (pfnUpdate != nullptr) pfnUpdate(nValue);
  H_DATABASE_bUpdateValueS32(key, nValue, P_NORMAL);
  return 1;
}

// Takes a pointer to a table member and returns the function stored there, so the integer handlers
// need no table lookup of their own. The result is null without a table or with an empty member,
// which s_value allows for.
static void (*s_bt(void (*U_ACC_BLUETOOTH_CALLS::*member)(int)))(int)
{
  const U_ACC_BLUETOOTH_CALLS* pBt = U_ACC_SEAM_pBluetooth();
  return pBt != nullptr ? pBt->*member : nullptr;
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorMediumSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  return s_value("medium speed", eMsgType, eResult, s_bt(&U_ACC_BLUETOOTH_CALLS::pfnUpdateAnchorMediumSpeed), FCC("IRMS"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorLowSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  return s_value("low speed", eMsgType, eResult, s_bt(&U_ACC_BLUETOOTH_CALLS::pfnUpdateAnchorLowSpeed), FCC("IRLS"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorHighSpeedCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  return s_value("high speed", eMsgType, eResult, s_bt(&U_ACC_BLUETOOTH_CALLS::pfnUpdateAnchorHighSpeed), FCC("IRHS"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  // IJSD and IJSS hold the left anchor's deploy and stow sensitivity, IJRD and IJRS the right
  // one's. bSetDeploySensitivity and bSetStowSensitivity make the same split by target.
  return s_value("deploy sensitivity", eMsgType, eResult, s_bt(&U_ACC_BLUETOOTH_CALLS::pfnUpdateAnchorDeploySensitivity),
                 FCC("IJSD"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorDeploySensitivityRightCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  // The Bluetooth table has no member for a right-hand sensitivity, hence the null: only the item
  // is written.
  return s_value("deploy sensitivity right", eMsgType, eResult, nullptr, FCC("IJRD"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  return s_value("stow sensitivity", eMsgType, eResult, s_bt(&U_ACC_BLUETOOTH_CALLS::pfnUpdateAnchorStowSensitivity),
                 FCC("IJSS"), nValue);
}
int U_ANCHOR_CONTROL_PROFILE_iAnchorStowSensitivityRightCallback(VAREK_CALLBACK_HEAD, S32 nValue, void*)
{
  UNUSED_HEAD;
  return s_value("stow sensitivity right", eMsgType, eResult, nullptr, FCC("IJRS"), nValue);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorActiveAnchoringCallback(VAREK_CALLBACK_HEAD, varekActiveAnchoringType eActive, void*)
{
  UNUSED_HEAD;
  VALUES("active anchoring");
  // As with the speed, the Bluetooth task is told before the item is written.
  U_ACC_BT_CALL(pfnUpdateAnchorActiveAnchoring, eActive);
  H_DATABASE_bUpdateValueS32(FCC("SRAA"), (S32)eActive, P_NORMAL);
  return 1;
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorLowVoltageCallback(VAREK_CALLBACK_HEAD, FOURCHARID fcid, U32 u32Value, void*)
{
  UNUSED_HEAD;
  VALUES("low voltage");
  // The report names its item, so one for another key is accepted but not stored. Any value other
  // than 0 counts as low voltage, 2 as well as 1.
  if (fcid == FCC("CLBA")) H_DATABASE_bUpdateValueBoolean(FCC("CLBA"), u32Value != 0 ? TRUE : FALSE, P_NORMAL);
  return 1;
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorDeviceInfoCallback(VAREK_CALLBACK_HEAD, BD_ADDR_t* pBdMacAddress, varekPeerType ePeerType,
                                                       const char* pDeviceName, const char* pSerialNumber, S32 nSoftwareVersion,
                                                       S32 nBattery, BOOLEAN bConnected, varekDesignationType eDesignation, void*)
{
  // The two name buffers go along so that the report can name the anchors. The version kept in
  // this file is not handed over.
  return ANCHOR_ITEMS_nDevice(ANCHOR_REPORT_OF("device info"), pBdMacAddress, ePeerType, pDeviceName, pSerialNumber,
                              nSoftwareVersion, nBattery, bConnected, eDesignation, true, s_sLeftAnchorName, s_sRightAnchorName);
}

int U_ANCHOR_CONTROL_PROFILE_iAnchorSwUpdateCallback(VAREK_CALLBACK_HEAD, S32 numBytes, void*)
{
  UNUSED_HEAD, (void)eMsgType;
  // A failed result is passed on like a good one, since the block function has to learn that the
  // transfer ended. The socket is the one given to vInit, and the return value goes straight back
  // to the link.
  return ANCHOR_ITEMS_nUpdateBlock(s_AnchorSocket, pTCPSendBuf, numBytes, eResult);
}
