// The anchor generations' tables of calls (see u_anchor_profiles.h).
#include "u_anchor_profiles.h"

#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_varek.h"
#include "u_varek_control_profile.h"

namespace {

const ANCHOR_PROFILE_CALLS kNewer = {
    .vInit = U_ANCHOR_CONTROL_PROFILE_vInit,
    .pGetAddress = U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress,
    .nGetSocket = U_ANCHOR_CONTROL_PROFILE_pGetVarekSocket,
    .u16GetControllerVersion = U_ANCHOR_CONTROL_PROFILE_u16GetVarekControllerVersion,
    .vCheckConnection = U_ANCHOR_CONTROL_PROFILE_vCheckAnchorConnection,
    .vStartSwUpdate = U_ANCHOR_CONTROL_PROFILE_vStartSwUpdate,
    .vReInitSettings = U_ANCHOR_CONTROL_PROFILE_vReInitSettings,
    .vSetSoftwareVersion = U_ANCHOR_CONTROL_PROFILE_vSetSoftwareVersion,
    .pGetLeftName = U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName,
    .pGetRightName = U_ANCHOR_CONTROL_PROFILE_pGetRightAnchorName,
    .bGetDeviceInfo = U_ANCHOR_CONTROL_PROFILE_bGetDeviceInfo,
    .bSetMode = U_ANCHOR_CONTROL_PROFILE_bSetAnchorMode,
    .bSetLeds = U_ANCHOR_CONTROL_PROFILE_bSetAnchorLEDs,
    .bSetAccessoryPower = U_ANCHOR_CONTROL_PROFILE_bSetAnchorAccessoryPower,
    .bDeploy = U_ANCHOR_CONTROL_PROFILE_bDeployVarek,
    .bRetract = U_ANCHOR_CONTROL_PROFILE_bRetractVarek,
    .bPause = U_ANCHOR_CONTROL_PROFILE_bPauseVarek,
    .bSetManualMode = U_ANCHOR_CONTROL_PROFILE_bSetManualMode,
    .bReverseDesignation = U_ANCHOR_CONTROL_PROFILE_bReverseVarekDesignation,
    .bForgetDevice = U_ANCHOR_CONTROL_PROFILE_bForgetDeviceFromAnchorNetwork,
    .bCompleteMessage = U_BLUETOOTH_ANCHOR_bCompleteVarekMessage,
    .nParseMessage = U_BLUETOOTH_ANCHOR_nParseVarekMessage,
    .nExecuteMessage = U_BLUETOOTH_ANCHOR_nExecuteVarekMessage,
    .nDisconnectPort = U_BLUETOOTH_ANCHOR_nDisconnectPort,
    .vTimerTick = U_BLUETOOTH_ANCHOR_vTimerTick,
};

const ANCHOR_PROFILE_CALLS kOlder = {
    .vInit = U_VAREK_CONTROL_PROFILE_vInit,
    .pGetAddress = U_VAREK_CONTROL_PROFILE_pGetVarekAddress,
    .nGetSocket = U_VAREK_CONTROL_PROFILE_pGetVarekSocket,
    .u16GetControllerVersion = U_VAREK_CONTROL_PROFILE_u16GetVarekControllerVersion,
    .vCheckConnection = U_VAREK_CONTROL_PROFILE_vCheckVarekConnection,
    .vStartSwUpdate = U_VAREK_CONTROL_PROFILE_vStartSwUpdate,
    .vReInitSettings = U_VAREK_CONTROL_PROFILE_vReInitSettings,
    .vSetSoftwareVersion = U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion,
    .pGetLeftName = U_VAREK_CONTROL_PROFILE_pGetLeftVarekName,
    .pGetRightName = U_VAREK_CONTROL_PROFILE_pGetRightVarekName,
    .bGetDeviceInfo = U_VAREK_CONTROL_PROFILE_bGetDeviceInfo,
    .bSetMode = U_VAREK_CONTROL_PROFILE_bSetVarekMode,
    .bSetLeds = U_VAREK_CONTROL_PROFILE_bSetVarekLEDs,
    .bSetAccessoryPower = U_VAREK_CONTROL_PROFILE_bSetVarekAccessoryPower,
    .bDeploy = U_VAREK_CONTROL_PROFILE_bDeployVarek,
    .bRetract = U_VAREK_CONTROL_PROFILE_bRetractVarek,
    .bPause = U_VAREK_CONTROL_PROFILE_bPauseVarek,
    .bSetManualMode = U_VAREK_CONTROL_PROFILE_bSetManualMode,
    .bReverseDesignation = U_VAREK_CONTROL_PROFILE_bReverseVarekDesignation,
    .bForgetDevice = U_VAREK_CONTROL_PROFILE_bForgetDeviceFromVarekNetwork,
    .bCompleteMessage = U_BLUETOOTH_VAREK_bCompleteVarekMessage,
    .nParseMessage = U_BLUETOOTH_VAREK_nParseVarekMessage,
    .nExecuteMessage = U_BLUETOOTH_VAREK_nExecuteVarekMessage,
    .nDisconnectPort = U_BLUETOOTH_VAREK_nDisconnectPort,
    .vTimerTick = U_BLUETOOTH_VAREK_vTimerTick,
};

}  // namespace

bool U_ANCHOR_PROFILES_bNewer(U32 u32Generation) { return u32Generation == ANCHOR_SKARVO; }
bool U_ANCHOR_PROFILES_bNewerFitted(void) { return U_ANCHOR_PROFILES_bNewer(U_BLUETOOTH_ANCHOR_u32GetAnchorType()); }

const ANCHOR_PROFILE_CALLS& U_ANCHOR_PROFILES_rFor(U32 u32Generation)
{
  return U_ANCHOR_PROFILES_bNewer(u32Generation) ? kNewer : kOlder;
}
const ANCHOR_PROFILE_CALLS& U_ANCHOR_PROFILES_rFitted(void) { return U_ANCHOR_PROFILES_rFor(U_BLUETOOTH_ANCHOR_u32GetAnchorType()); }
