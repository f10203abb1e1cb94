// The Bluetooth task's downriggers: the command mail of menus, remote keys and the downrigger
// networking task, the controller's events, the 250-ms periodic check, the alarm boxes that
// every networked unit acknowledges, the confirmation boxes and the status queries of other
// tasks. Downriggers are numbered 1..4 (0 all) and carry the user's label '1'..'4' in
// 'OBL1'..'OBL4'.
#pragma once

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "l_mbox.h"
#include "u_keyboard.h"
#include "u_quandel_dialog.h"
#include "u_view.h"
#include "u_quandel_control_profile.h"
#include "u_quandel_mail.h"

// ---- mail to the Bluetooth task (mailbox M_BTNC): the command and device-information records
// of u_quandel_mail.h, each from H_MEMORY_pvMalloc, freed by the task.
// CMD_ID_BTNC_QUANDEL_EVENT: the event and the parameter pointer the profile's reporter gave
// (address or data block), which the task frees after handling.
typedef struct {
  GENERIC_MESSAGE hdr;
  QuandelEvent eQuandelEvent;
  QuandelEventParams sQuandelEventParams;
} QuandelEventMsg;

// Posts one of the records above (copied into a new one) to the task: FALSE without memory.
BOOLEAN T_BTNC_bPostQuandelMail(const GENERIC_MESSAGE* pMail, U32 u32Size);

// ---- the profile's event callback (any thread): the event as mail to the task
void T_BTNC_vQuandelEventCallback(QuandelEvent eEvent, QuandelEventParams* pParams);

// ---- actions of other tasks (remote keys, autopilot remote panel)
// Auto up of the target downrigger, with its confirmation.
void T_BTNC_vMenuQuandelAutoUp(void);
// Downriggers connected (the labels '1'..'4' whose downrigger is connected), 0..4.
U32 T_BTNC_u32PellorConnectedNum(void);
// The water-zero confirmation (or the "cannot" box) for downrigger n: TRUE.
BOOLEAN T_BTNC_vPellorSetWaterZero(jsonDeviceId eId);

// ---- the tabbed menu "Bluetooth Pellor" (its builder runs in the Bluetooth task)
// Menu actions (menu task): each posts its command mail to the task, with bLocal TRUE; the
// commands go to the target downrigger unless the name says otherwise.
void T_BTNC_vMenuPairQuandel(void);
void T_BTNC_vMenuConnectQuandel(void);
void T_BTNC_vMenuForgetQuandel(void);
void T_BTNC_vMenuQuandelAutoUpAll(void);
void T_BTNC_vMenuQuandelAutoUp1(void);  // the downrigger labelled 1 .. 4
void T_BTNC_vMenuQuandelAutoUp2(void);
void T_BTNC_vMenuQuandelAutoUp3(void);
void T_BTNC_vMenuQuandelAutoUp4(void);
void T_BTNC_vMenuQuandelManualUp(void);
void T_BTNC_vMenuQuandelManualUpPause(void);
void T_BTNC_vMenuQuandelManualDown(void);
void T_BTNC_vMenuQuandelManualDownPause(void);
void T_BTNC_vMenuQuandelWaterZero(void);
void T_BTNC_vMenuQuandelCycleMode(void);
void T_BTNC_vMenuQuandelCycleModeStop(void);
void T_BTNC_vMenuQuandelBottomTracking(void);
void T_BTNC_vMenuQuandelBottomTrackingStop(void);
void T_BTNC_vMenuQuandelPreset1(void);
void T_BTNC_vMenuQuandelPreset2(void);
void T_BTNC_vMenuQuandelPreset3(void);
void T_BTNC_vMenuQuandelPreset4(void);
void T_BTNC_vMenuQuandelPreset5(void);
void T_BTNC_vMenuQuandelDepthRecall(void);
void T_BTNC_vMenuQuandelIdentify(void);  // every downrigger
// The forget-master question's answers (message-box task): Yes forgets downrigger 1 (after the
// disconnect when linked) or, for another downrigger, sends its forget when it is still.
void T_BTNC_vHandlePellorForgetYes(void);
void T_BTNC_vHandlePellorForgetNo(void);

// ---- the device-list dialog (layer PELLOR_DEVICE_LIST_LAYER)
// The menu action: opens the dialog on the controller's devices with a good click; a bad click
// and nothing opened while the profile takes no commands or the dialog is already open.
void T_BTNC_vPellorDeviceList(void);
// The view task's draw call of the layer.
void T_BTNC_vDrawPellorDeviceList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// A key mail of the task: FALSE when the dialog is not open (the key is not its).
BOOLEAN T_BTNC_bHandlePellorDialogKey(const MSG_KEY_CHANGE* pMsg);
// While the dialog is open: the rows where its keys are, each with whether it is highlighted:
// the devices' names in the list's order, or while a row's flyout shows its one row (in the first
// language); FALSE when the dialog is closed.
BOOLEAN T_BTNC_bVisitPellorDeviceListRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx);
// The dialog's calls (its key handler, in the task): the flyout hook (nothing to do), the
// forget question of the highlighted row, and the close (also when the menus close or the link
// loses its authorisation): keys and layer given back, the state to closed.
void T_BTNC_vSetQuandelDeviceFlyout(BOOLEAN bSelected);
void T_BTNC_vQuandelForgetDevice(void);
void T_BTNC_vRemoveQuandelDeviceMenus(void);
// The question's answers (message-box task): Yes forgets the highlighted row's device (the list
// closes for the master, else shows its first row again), No only takes the question away.
void T_BTNC_vSendQuandelForgetMsg(void);
void T_BTNC_vQuandelCancelForget(void);
// The label icons of downriggers 1..4 taken again from 'OBL1'..'OBL4' (invalid labels keep
// theirs); the icon of downrigger n, nullptr outside 1..4.
void T_BTNC_vRenumberIcons(void);
const ICON* T_BTNC_pQuandelLabelIcon(jsonDeviceId eId);

// ---- the menu's data box (menu task): (x, y) its upper-left corner, 171 pixels high; the
// target's line out on the left, on the right what it does or its battery.
void T_BTNC_vDrawMenuDatabox(BITMAP* pBitmap, POINT anchor, S32 width, S32 tab);
// The right-half panels: kind 1 up, 2 down, 3 auto (cycle: 3 pause).
void T_BTNC_vDrawDownriggerUpDownAuto(BITMAP* pBitmap, S32 x, S32 y, S32 width, int kind);
void T_BTNC_vDrawDownriggerPreset(BITMAP* pBitmap, S32 x, S32 y, S32 width, int kind);
void T_BTNC_vDrawCycleModeUpDownPause(BITMAP* pBitmap, S32 x, S32 y, S32 width, int kind);

// ---- the line-out info box ('BCRB'): 158 x 94 pixels, the anchor its lower-left corner
void IBRF_vRenderPellorLineOutInfoBox(BITMAP* pBitmap, POINT* pptAnchor, int eDirection, U32 u32Lang);
// The text of a line-out item (metres) in the depth unit, "---" when not valid; in the
// language's string form, valid until the same thread asks again.
const char* T_BLUETOOTH_pcGetLineOut(FOURCHARID fcid);
// A line-out text right-aligned at x (centred on x with bCentre), its tenths after the integer
// part in the tenths font ('SFMT' 1), the value font ('SFMT' 2) or left out.
void T_BLUETOOTH_vDrawLineOutDepth(BITMAP* pBitmap, const char* pcText, S32 x, S32 y, const FONT_DEF* pValueFont,
                                   const FONT_DEF* pTenthsFont, BOOLEAN bCentre);

// ---- status queries (any task)
BOOLEAN T_BTNC_bQuandelPaired(void);
BOOLEAN T_BTNC_bQuandelConnectedLocally(void);
BOOLEAN T_BTNC_bQuandelConnectedRemotely(void);
// FALSE while an update runs or after one ended, or while a connected downrigger moves.
BOOLEAN T_BTNC_bQuandelReadyForUpdate(void);
BOOLEAN T_BTNC_bQuandelSWUpdateInProgress(void);
U32 T_BTNC_u32GetQuandelControllerVersion(void);
int T_BTNC_nStartQuandelSoftwareUpdate(int nFileSize, int nVersion, QuandelSoftwareUpdateCallback pfCallback);
// Downrigger n bottom tracks, cycles or moves.
BOOLEAN T_BTNC_bPellorHideWaterZero(jsonDeviceId eId);
// Downrigger index 0..3 of an alarm or acknowledge item ('OA'x'n', 'YA'x'n'); others leave it.
void T_BTNC_vGetPellorIndex(FOURCHARID fcid, int* pnIndex);
// The renumber selector's callbacks: context bits 2 and up the downrigger index, the two low
// bits the label choice.
BOOLEAN T_BTNC_bIsSelected(U32 u32Context);
BOOLEAN T_BTNC_bSelect(U32 u32Context);
