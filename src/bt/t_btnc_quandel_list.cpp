// The Bluetooth task's downrigger device-list dialog: opened from "Pellor Device List", its keys
// and layer, the forget question of a row and its answers, and the close. The dialog module
// draws it and handles its keys; this side owns the state record and the device table copy.
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_btnc_anchor.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_menu_seam.h"
#include "t_messagebox.h"
#include "u_acc_seam.h"
#include "u_keyboard.h"
#include "u_quandel_dialog.h"
#include "u_view.h"

namespace {

enum : U32 { DIALOG_KEYS = 0x1FF6F, CURSOR_KEY = 0x10 };

// The record the dialog module reads and writes; under RES_VAREK_DIALOG, as the module takes it
// (the lock nests, so the calls below may take it again).
PELLOR_SETUP_MENU_CTRL s_PellorDeviceSetupCtrl;

void s_click(bool ok) { L_SEMA_Signal(ok ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// The rows the list shows for a table: one per device id 0..10, a later entry of an id taking
// the place of an earlier one.
S8 s_rows(const jsonDeviceInfoArray& t)
{
  bool seen[jsonDeviceIdCount] = {};
  int n = 0;
  for (int i = 0; i < t.nSize && i < jsonDeviceIdCount; i++) {
    const int id = t.aDeviceInfo[i].eDeviceId;
    if (id >= 0 && id < jsonDeviceIdCount && !seen[id]) seen[id] = true, n++;
  }
  return (S8)n;
}

// The forget question of each device.
const char* s_question(jsonDeviceId e)
{
  if (e == jsonDeviceIdDownrigger1) return "Forgetting the Master Downrigger will remove this downrigger from the network.";
  if (e >= jsonDeviceIdDownrigger2 && e <= jsonDeviceIdDownrigger4) return "Forget Downrigger";
  if (e == jsonDeviceIdProbrix) return "Forgetting the Probrix will remove the Probrix from the network";
  if (e >= jsonDeviceIdPhone && e <= jsonDeviceIdAndroid)
    return "Forgetting the phone removes the phone from the network.  The app will not work until you pair to the "
           "Bluetooth Master Downrigger.";
  return "Forget Device";
}

jsonDeviceId s_activeDevice(void)
{
  const S8 i = s_PellorDeviceSetupCtrl.s8ActiveIndex;
  return i < 0 ? jsonDeviceIdUnknown : U_QUANDEL_DIALOG_eGetDeviceIdByIndex((U8)i);
}

}  // namespace

void T_BTNC_vPellorDeviceList(void)
{
  if (!U_QUANDEL_CONTROL_PROFILE_bReadyForCommand()) {
    s_click(false);
    return;
  }
  T_BTNC_vRefreshQuandelDeviceTable();
  jsonDeviceInfoArray table;
  T_BTNC_vCopyQuandelDeviceTable(&table);
  {
    DialogLock hold;
    PELLOR_SETUP_MENU_CTRL& c = s_PellorDeviceSetupCtrl;
    if (c.ePellorMenuState != PELLOR_MENU_NONE) {
      s_click(false);
      return;
    }
    c.numItems = s_rows(table);
    c.ePellorMenuState = PELLOR_DEVICE_SELECT;
    c.s8ActiveIndex = 0;
    if (!c.bKeysRegistered) {
      U_KEYBOARD_bRegisterKeys(M_BTNC, DIALOG_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
      U_KEYBOARD_bRegisterKeys(M_BTNC, CURSOR_KEY, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
      c.bKeysRegistered = TRUE;
    }
    U_VIEW_bRegisterLayer(T_BTNC_vDrawPellorDeviceList, PELLOR_DEVICE_LIST_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
  }
  s_click(true);
}

void T_BTNC_vDrawPellorDeviceList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  jsonDeviceInfoArray table;
  T_BTNC_vCopyQuandelDeviceTable(&table);
  DialogLock hold;
  PELLOR_SETUP_MENU_CTRL* c = &s_PellorDeviceSetupCtrl;
  if (c->ePellorMenuState == PELLOR_MENU_NONE) return;
  U_QUANDEL_DIALOG_vDrawQuandelDeviceListBackground(pBitmap, c, &table);
  U_QUANDEL_DIALOG_vDrawQuandelDeviceList(pBitmap, c, &table);
  U_QUANDEL_DIALOG_vDrawHighlight(pBitmap, c, &table);
  if (c->ePellorMenuState == PELLOR_DEVICE_FLYOUT) U_QUANDEL_DIALOG_vDrawDeviceFlyout(pBitmap, c, &table);
}

BOOLEAN T_BTNC_bHandlePellorDialogKey(const MSG_KEY_CHANGE* pMsg)
{
  jsonDeviceInfoArray table;
  T_BTNC_vCopyQuandelDeviceTable(&table);
  {
    DialogLock hold;
    if (s_PellorDeviceSetupCtrl.ePellorMenuState == PELLOR_MENU_NONE) return FALSE;
  }
  // The handler takes the lock itself and calls back into the functions below outside it.
  U_QUANDEL_DIALOG_vHandleKeys(pMsg, &s_PellorDeviceSetupCtrl, &table);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

BOOLEAN T_BTNC_bVisitPellorDeviceListRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx)
{
  jsonDeviceInfoArray table;
  T_BTNC_vCopyQuandelDeviceTable(&table);
  const jsonDeviceInfo* rows[PELLOR_DEVICE_ROWS] = {};
  const S32 n = U_QUANDEL_DIALOG_s32Rows(&table, rows);
  DialogLock hold;
  const PELLOR_SETUP_MENU_CTRL& c = s_PellorDeviceSetupCtrl;
  if (c.ePellorMenuState == PELLOR_MENU_NONE) return FALSE;
  // the row the highlight is drawn on
  const S32 active = n == 0 ? -1 : c.s8ActiveIndex < 0 ? 0 : c.s8ActiveIndex >= n ? n - 1 : c.s8ActiveIndex;
  if (c.ePellorMenuState == PELLOR_DEVICE_FLYOUT && active >= 0) {
    pfnRow(pCtx, U_QUANDEL_DIALOG_pcFlyoutText(rows[active]->eDeviceId, 0), TRUE);
    return TRUE;
  }
  for (S32 k = 0; k < n; k++) {
    char name[JSON_TEXT_FIELD];
    U_QUANDEL_DIALOG_vRowName(rows[k], name);
    pfnRow(pCtx, name, k == active);
  }
  return TRUE;
}

void T_BTNC_vPellorDeviceTableChanged(const jsonDeviceInfoArray* pTable)
{
  DialogLock hold;
  if (s_PellorDeviceSetupCtrl.ePellorMenuState != PELLOR_MENU_NONE) s_PellorDeviceSetupCtrl.numItems = s_rows(*pTable);
}

void T_BTNC_vSetQuandelDeviceFlyout(BOOLEAN) {}

void T_BTNC_vQuandelForgetDevice(void)
{
  jsonDeviceId e;
  {
    DialogLock hold;
    e = s_activeDevice();
    s_PellorDeviceSetupCtrl.ePellorDialogState = PELLOR_DIALOG_SHOWN;
  }
  T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(s_question(e), T_BTNC_vSendQuandelForgetMsg, T_BTNC_vQuandelCancelForget,
                                                 TRUE, 0);
}

void T_BTNC_vSendQuandelForgetMsg(void)
{
  jsonDeviceId e;
  {
    DialogLock hold;
    e = s_activeDevice();
    // forgetting the master ends the link the list comes from: the list closes with it
    if (e == jsonDeviceIdDownrigger1) {
      T_BTNC_vRemoveQuandelDeviceMenus();
    } else {
      s_PellorDeviceSetupCtrl.s8ActiveIndex = 0;
      s_PellorDeviceSetupCtrl.ePellorMenuState = PELLOR_DEVICE_SELECT;
    }
    s_PellorDeviceSetupCtrl.ePellorDialogState = PELLOR_DIALOG_HIDDEN;
  }
  U_QUANDEL_CONTROL_PROFILE_nForgetPairingCommand(e);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_BTNC_vQuandelCancelForget(void)
{
  DialogLock hold;
  s_PellorDeviceSetupCtrl.ePellorDialogState = PELLOR_DIALOG_HIDDEN;
}

void T_BTNC_vRemoveQuandelDeviceMenus(void)
{
  DialogLock hold;
  PELLOR_SETUP_MENU_CTRL& c = s_PellorDeviceSetupCtrl;
  if (c.bKeysRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_BTNC, DIALOG_KEYS);
    U_KEYBOARD_bUnregisterKeys(M_BTNC, CURSOR_KEY);
    c.bKeysRegistered = FALSE;
  }
  U_VIEW_bUnRegisterLayer(PELLOR_DEVICE_LIST_LAYER);
  c.bConfirm = FALSE;
  c.numItems = 0;
  c.ePellorMenuState = PELLOR_MENU_NONE;
  c.ePellorDialogState = PELLOR_DIALOG_HIDDEN;
}

PELLOR_SETUP_MENU_CTRL T_BTNC_PellorDeviceSetupCtrlForTest(void)
{
  DialogLock hold;
  return s_PellorDeviceSetupCtrl;
}

namespace {
void s_fillCalls(U_ACC_BLUETOOTH_CALLS* pCalls)
{
  pCalls->pfnSetQuandelDeviceFlyout = T_BTNC_vSetQuandelDeviceFlyout;
  pCalls->pfnQuandelForgetDevice = T_BTNC_vQuandelForgetDevice;
  pCalls->pfnRemoveQuandelDeviceMenus = T_BTNC_vRemoveQuandelDeviceMenus;
}
// Both accessories' lists close with the menus (those open: the menus close often).
void s_removeDeviceMenus(void)
{
  if (T_BTNC_bVarekDeviceListOpen()) T_BTNC_vRemoveVarekDeviceMenus();
  bool open;
  {
    DialogLock hold;
    open = s_PellorDeviceSetupCtrl.ePellorMenuState != PELLOR_MENU_NONE;
  }
  if (open) T_BTNC_vRemoveQuandelDeviceMenus();
}
bool s_install(void)
{
  U_ACC_SEAM_vFillBluetoothCalls(s_fillCalls);
  T_MENU_SEAM_vSetRemoveAccessoryDeviceMenus(s_removeDeviceMenus);
  return true;
}
[[maybe_unused]] const bool s_bInstalled = s_install();
}  // namespace
