// Bluetooth task: the anchors. Supervises the anchor link (scan results, reconnects, heartbeat),
// turns the anchor items into profile commands on the unit that holds the link, commands the
// anchors from the keys and menus, watches the speed alarm's conditions, pairs and forgets the
// anchor, and keeps the anchor device lists. Functions marked "any task" may be called from the
// menu, message-box and display tasks and the driver's threads; the rest run in the task.
#pragma once

#include "anchortypes.h"
#include "l_sema.h"
#include "l_types.h"
#include "u_varek_dialog.h"
#include "u_keyboard.h"
#include "u_view.h"

// ---- driver hooks (any task)
BOOLEAN T_BTNC_bSWUpdateInProgress(void);
// Every received chunk of the anchor link: the heartbeat starts counting again.
void T_BTNC_vResetLastVarekConnectionTimeout(void);

// ---- commands (any task): the target anchors of 'STAT' ('STUL', 'STUR' written)
void T_BTNC_vVarekDeploy(void);
void T_BTNC_vVarekRetract(void);
void T_BTNC_vVarekPause(void);
// The speed alarm's "Yes": pause, then retract every linked anchor.
void T_BTNC_vVarekSpeedAlarmRetract(void);
BOOLEAN T_BTNC_bSingleVarekConnected(void);
BOOLEAN T_BTNC_bIsVarekDeployed(void);

// ---- software update (any task)
// FALSE without an anchor; the newer anchors always; the older only while the relevant anchor is home.
BOOLEAN T_BTNC_bVarekSoftwareUpdatable(void);
// Starts the update through the generation's profile; the link sends nothing else meanwhile.
void T_BTNC_vStartVarekSoftwareUpdate(int iFileSize);
// The update is over: the heartbeat starts again (10 s).
void T_BTNC_vResetSoftwareUpdateProgressFlag(void);

// ---- message-box answers (any task)
void T_BTNC_vVarekDummyActionGood(void);
void T_BTNC_vVarekDummyActionBad(void);
void T_BTNC_vPairOneVarek(void);
void T_BTNC_vShowVarekPairInstructions(void);
// Manual retract of the single (left) anchor: 'STML' on or off when an anchor is found.
void T_BTNC_vHandleManualRetractOn(void);
void T_BTNC_vHandleManualRetractOff(void);
void T_BTNC_vHandleRightVarekManualRetractOn(void);
void T_BTNC_vHandleRightVarekManualRetractOff(void);
// The manual-retract question refused: its switch back ('STM1' left, 'STM2' right).
void T_BTNC_vCancelManualRetractLeftVarek(void);
void T_BTNC_vCancelManualRetractRightVarek(void);

// ---- menus (t_btnc_anchor_menu.cpp; any task)
// Both sub-menus: pairing, connect and forget items by the stored address; the settings items
// of the generation in use registered while an anchor is reachable (bSetup: the new state).
void T_BTNC_vSetupVarekMenus(BOOLEAN bSetup);
// The Up/Pause/Down items by the anchors' states and the target.
void T_BTNC_vRefreshVarekUpDownPauseMenu(void);
void T_BTNC_vSetupVarekManualRetractMenu(void);
// The pro model's "Active Anchor" item in and out (a low battery disables active anchoring).
void T_BTNC_vShowActiveAnchorItem(BOOLEAN bShow);
// Menu actions.
void T_BTNC_vPairVarek(void);
void T_BTNC_vPairSkarvo(void);
// The answers of the question that offers to forget the paired downrigger controller first.
void T_BTNC_vHandleVarekForgetAndPairYes(void);
void T_BTNC_vHandleSkarvoForgetAndPairYes(void);
void T_BTNC_vHandleVarekForgetAndPairNo(void);
void T_BTNC_vHandleSkarvoForgetAndPairNo(void);
void T_BTNC_vMenuReconnectVarek(void);
void T_BTNC_vForgetVarek(void);
void T_BTNC_vProcessForgetVarekWithKeyclick(void);
void T_BTNC_vReverseVarekInstallation(void);
void T_BTNC_vHandleVarekReverseInstallation(void);
void T_BTNC_vVarekDeviceList(void);
void T_BTNC_vManualRetract(void);
// A pair's manual retract: a floating menu with a switch for each side that may.
void T_BTNC_vManualRetractFloatingMenu(void);
void T_BTNC_vExitManualRetractFloatingMenu(void);
void T_BTNC_vDisableManualRetract(void);
// The pairing after "Pair Device": the search hint, then the scan the task runs.
void T_BTNC_vStartVarekPairing(void);
// "Connect": a forced reconnect by the heartbeat (refused while one runs).
void T_BTNC_vRequestVarekReconnect(void);

// ---- status (any task)
// TRUE on a state change: the banner (layer 349) shows and, once no anchor moves, its 5-s removal
// timer starts; FALSE (the timer's expiry) takes it away when that timer was started.
void T_BTNC_vDisplayVarekStatusBanner(BOOLEAN bDisplay);
void T_BTNC_vDrawVarekBanner(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
BOOLEAN T_BTNC_bVarekBannerShown(void);
// With a pair: the box telling that the anchor reached through the linked one stays away (after
// a 5-s grace from the linked one's return), taken away when it is back.
void T_BTNC_vCheckVarekState(void);
void T_BTNC_vResetLossVarekMessage(void);
// The manual-mode items follow the anchors' states.
void T_BTNC_vSyncManualState(void);

// ---- the task's steps
void T_BTNC_vHandleVarekNewData(FOURCHARID key, U32 value);

// ---- addresses
// "AA:BB:CC:DD:EE:FF" (either case) as a 48-bit number; 0 for any other character in the first
// 17. The stored items: 'SBT1' the upper 16 bits, 'SBT2' the lower 32.
U64 T_BTNC_u64ParseVarekAddress(const char* pcText);
// The address text of the stored items, upper case ("" when none is stored).
void T_BTNC_vStoredVarekAddress(char acText[18]);

// ---- device lists (any task; the lists sit under RES_VAREK_DIALOG)
void T_BTNC_vAddtoVarekNetworkDeviceList(varekDeviceInfo* pInfo, BOOLEAN bMasterDevice, BOOLEAN bMore);
void T_BTNC_vCleanupVarekDeviceList(void);
// On the master: the start-of-list record, then every entry, through the broadcast hook.
void T_BTNC_vSendDeviceListToClient(void);
typedef void (*T_BTNC_VAREK_BROADCAST_FN)(const varekDeviceInfo* pInfo, BOOLEAN bMasterDevice);
// The anchor networking service's broadcast (null: nothing is shared).
void T_BTNC_vSetVarekBroadcast(T_BTNC_VAREK_BROADCAST_FN pfn);
// Visits the entries of one list (0 classic, 1 left, 2 right) in order, under the lock.
typedef void (*T_BTNC_VAREK_VISIT_FN)(void* pCtx, const VAREK_DEVICE_ITEM* pItem);
void T_BTNC_vVisitVarekDeviceList(int nList, T_BTNC_VAREK_VISIT_FN pfn, void* pCtx);

// ---- the device-list dialog (layer 293; its keys come to the task's mailbox)
void T_BTNC_vDrawVarekDeviceList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Keys, layer and state of the dialog taken away.
void T_BTNC_vRemoveVarekDeviceMenus(void);
// A key of the dialog: TRUE when the dialog took it.
BOOLEAN T_BTNC_bHandleVarekDialogKey(const MSG_KEY_CHANGE* pMsg);
// The dialog is open (the menus closing close it then).
BOOLEAN T_BTNC_bVarekDeviceListOpen(void);
void T_BTNC_vSetVarekDeviceFlyout(BOOLEAN bSelected);
// The flyout's "Forget": the question; Yes forgets the focused entry, No closes the question.
void T_BTNC_vVarekForgetDevice(void);
void T_BTNC_vSendVarekForgetMsg(void);
void T_BTNC_vVarekCancelForget(void);
void T_BTNC_vHandleForgetFromVarekNetwork(VAREK_DEVICE_ITEM* pItem);

// ---- the anchor networking service's calls
// On the master: the anchor forgotten and dropped, the stored address cleared.
void T_BTNC_vDisconnectVarek(void);
// Its loop's reconnect: none while the anchor is reached through another unit or auto-reconnect is off.
void T_BTNC_vVarekReconnect(void);
// A client unit asked the master to forget the device of that address.
void T_BTNC_vHandleClientForgetFromVarekNetwork(const varekDeviceInfo* pInfo);
// Every entry of the shown tab forgotten from the anchor network.
void T_BTNC_vSendVarekForgetAllMsg(void);

// ---- light setters of the menus (any task)
void T_BTNC_vSetWorklightBrightness(varekIntensityType eLedIntensity);
void T_BTNC_vSetVarekWorklightColor(varekLedType eLed);
void T_BTNC_vSetVarekPanelLED(varekIntensityType eLedIntensity);

// ---- tests
// The heartbeat's count of unanswered checks.
U32 T_BTNC_u32VarekHeartbeatCount(void);
// The 250-ms waits between two commands (null: real sleeps).
void T_BTNC_vSetVarekSleepForTest(void (*pfnSleepMs)(U32 ms));
// The millisecond clock of the anchor-lost watch (null: the free-running counter).
void T_BTNC_vSetVarekClockForTest(U32 (*pfnNowMs)(void));
// Back to the start-up state of the anchor statics.
void T_BTNC_vResetVarekForTest(void);
