// Inside the downrigger protocol: the message builder, the send path and the pending replies the
// codec, the commands and the device table share.
#pragma once

#include <mutex>

#include "u_bluetooth_json.h"

// The lock of the pending, subscription and device tables; callbacks run without it.
std::mutex& U_BLUETOOTH_JSON_rLock(void);
// A new record: apiver 3, the header of its type, the next id when u32MsgId is 0.
jsonMessage U_BLUETOOTH_JSON_sBuild(const BD_ADDR_t* pAddress, U32 u32MsgId, jsonMsgType eType, jsonMethod eMethod,
                                   jsonResultCode eResult);
// Hands a record to the transmit callback; an accepted command files its pending reply
// (-1 when the table is full).
int U_BLUETOOTH_JSON_nSendMessage(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nSendNak(const BD_ADDR_t* pAddress, U32 u32MsgId, jsonMethod eMethod);
// The expected parameters of a method and type, jsonParamMaskError where there is no such message.
jsonParamMask U_BLUETOOTH_JSON_u32ExpectedParams(jsonMethod eMethod, jsonMsgType eType);
// Pending replies.
int U_BLUETOOTH_JSON_nAddMessageCallback(const jsonMessage* pMessage);
// Copies the pending entry's callback into a reply and re-arms it (u32Ticks); FALSE when none.
bool U_BLUETOOTH_JSON_bTakeResponseCallback(jsonMessage* pMessage, U32 u32Ticks);
int T_BLUETOOTH_JSON_nExecuteCallback(jsonMessage* pMessage);
// The device table's part of a tick.
void U_BLUETOOTH_JSON_vNotifyDevices(void);
void U_BLUETOOTH_JSON_vResetDevices(void);
bool U_BLUETOOTH_JSON_bIsZero(const BD_ADDR_t& a);
// The unit's answer to the controller's authentication challenge.
int U_BLUETOOTH_JSON_nHandleAuthChallengeCommand(jsonMessage* pMessage);

// The dispatch table's handlers.
#define JSON_FAILING_COMMANDS(X)                                                                                   \
  X(SetDbItem) X(SetWaterZero) X(AutoUp) X(ManualUp) X(ManualDown) X(CycleMode) X(BottomTracking) X(PowerOff)     \
  X(RestoreDefaults) X(ForgetPairing) X(GoToDepthPreset) X(InlineTestMode) X(IdentifyDownrigger) X(SoftwareUpdate) \
  X(NotifyDbItems)
#define JSON_DECLARE_COMMAND(Name) int U_BLUETOOTH_JSON_nHandle##Name##Command(jsonMessage* pMessage);
JSON_FAILING_COMMANDS(JSON_DECLARE_COMMAND)
#undef JSON_DECLARE_COMMAND
int U_BLUETOOTH_JSON_nHandleResponse(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify(jsonMessage* pMessage);
