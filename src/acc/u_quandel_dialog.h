// The downrigger device-list dialog: the devices the downrigger controller reports, one row
// each with name, connection mark and identifier; a row's flyout forgets its device. The
// Bluetooth task owns the state record and the device table copy, registers the layer and the
// keys and calls these; coordinates count y upwards from the bottom of the 800 x 480 screen.
#pragma once

#include "g_bmp.h"
#include "u_bluetooth_json.h"
#include "u_keyboard.h"

typedef enum { PELLOR_MENU_NONE = 0, PELLOR_DEVICE_SELECT = 1, PELLOR_DEVICE_FLYOUT = 2 } PellorMenuState_t;
typedef PellorMenuState_t PELLOR_MENU_STATE;
typedef enum { PELLOR_DIALOG_HIDDEN = 0, PELLOR_DIALOG_SHOWN = 1 } Pellor_Dialog_State_t;
typedef Pellor_Dialog_State_t PELLOR_DIALOG_STATE;

typedef struct pellorSetupMenuCtrl {
  PELLOR_MENU_STATE ePellorMenuState;
  PELLOR_DIALOG_STATE ePellorDialogState;  // SHOWN: a confirmation box is over the list
  BOOLEAN bDataChanged, bConfirm;          // the owner's
  S8 numItems;                             // entries of the table copy
  BOOLEAN bKeysRegistered;                 // the owner's
  S8 s8ActiveIndex;                        // the highlighted row, 0 at the top
  S8 s8TopIndex;                           // not used here
} PELLOR_SETUP_MENU_CTRL;

enum { PELLOR_DEVICE_ROWS = 7 };

// The owner draws background, list, highlight, and the flyout in PELLOR_DEVICE_FLYOUT only.
void U_QUANDEL_DIALOG_vDrawQuandelDeviceListBackground(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl,
                                                       jsonDeviceInfoArray* pDevices);
void U_QUANDEL_DIALOG_vDrawQuandelDeviceList(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl,
                                             jsonDeviceInfoArray* pDevices);
void U_QUANDEL_DIALOG_vDrawHighlight(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl, jsonDeviceInfoArray* pDevices);
void U_QUANDEL_DIALOG_vDrawDeviceFlyout(BITMAP* pBitmap, PELLOR_SETUP_MENU_CTRL* pCtrl, jsonDeviceInfoArray* pDevices);
// One key mail, in the owner's task; RES_VAREK_DIALOG is held around the state changes.
void U_QUANDEL_DIALOG_vHandleKeys(const MSG_KEY_CHANGE* pMsg, PELLOR_SETUP_MENU_CTRL* pCtrl,
                                  jsonDeviceInfoArray* pDevices);
// The rows' devices of a table in the list's order (by device id, a later entry of an id in the
// place of an earlier one), at most PELLOR_DEVICE_ROWS; their count.
S32 U_QUANDEL_DIALOG_s32Rows(const jsonDeviceInfoArray* pDevices, const jsonDeviceInfo* apRows[PELLOR_DEVICE_ROWS]);
// A row's name as drawn (cut to its field), and the text of a device's flyout in a language.
void U_QUANDEL_DIALOG_vRowName(const jsonDeviceInfo* pDevice, char acName[JSON_TEXT_FIELD]);
const char* U_QUANDEL_DIALOG_pcFlyoutText(jsonDeviceId eDevice, int nLanguage);
// The device the row showed at the last drawing; jsonDeviceIdUnknown for a row outside the list.
jsonDeviceId U_QUANDEL_DIALOG_eGetDeviceIdByIndex(U8 u8Row);
// The rows' devices forgotten (tests).
void U_QUANDEL_DIALOG_vResetForTest(void);
