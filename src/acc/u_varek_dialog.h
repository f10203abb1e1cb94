// The anchor device-list dialog: the devices of the anchors' Bluetooth network in tabs (classic
// devices, one anchor or the left and right anchor of a pair), a row's flyout makes the anchor
// forget the device. The Bluetooth task owns the state record and the lists, registers the
// layer and the keys and calls these; coordinates count y upwards from the bottom of the
// 800 x 480 screen.
#pragma once

#include "anchortypes.h"
#include "g_bmp.h"
#include "u_convert.h"
#include "u_keyboard.h"

typedef enum {
  VAREK_MENU_NONE = 0,
  VAREK_TAB_SELECT = 1,     // the focus on the tab row
  VAREK_DEVICE_SELECT = 2,  // on a row
  VAREK_DEVICE_FLYOUT = 3,  // in a row's open flyout
} VAREK_MENU_STATE;
typedef enum { VAREK_DIALOG_HIDDEN = 0, VAREK_DIALOG_SHOWN = 1 } VAREK_DIALOG_STATE;
typedef enum VarekDeviceListIndex_t {
  VAREK_DEVICE_INDEX_CLASSIC = 0,
  VAREK_DEVICE_INDEX_LEFT_VAREK = 1,
  VAREK_DEVICE_INDEX_RIGHT_VAREK = 2,
  VAREK_NUM_MENU_TABS = 3
} VarekDeviceListIndex;

typedef struct Varek_Device_item_t {
  char deviceName[32];
  char serialNumber[32];  // empty when unknown: the row shows the address
  char softwareVersion[32];
  struct Varek_Device_item_t* pNextItem;
  struct Varek_Device_item_t* pPrevItem;
  BOOLEAN bSelected;  // its flyout is open
  BOOLEAN bStatusConnected;
  BOOLEAN bMasterDevice;
  U32 u32ActiveFlyoutMenuItem;
  varekPeerType eVarekId;
  U32 u32BatteryStatus;  // percent
  BD_ADDR_t tBdMacAddress;
  BOOLEAN bFlyoutSupported;
  varekDesignationType eDesignation;
} VAREK_DEVICE_ITEM;

typedef struct VarekDeviceMenu_t {
  U32 numMenuItems;
  VAREK_DEVICE_ITEM* pHeadItem;
  VAREK_DEVICE_ITEM* pTailItem;
} VAREK_DEVICE_MENU;

typedef struct {
  BOOLEAN bActive;  // the tab exists and is drawn
} VAREK_TAB_MENU_CTRL;

typedef struct varekNetSetupMenuCtrl {
  VAREK_MENU_STATE eVarekMenuState;
  VAREK_DIALOG_STATE eVarekDialogState;  // SHOWN while a confirmation box covers the dialog
  S8 activeTab;                          // VarekDeviceListIndex of the shown tab
  S8 numTempTabs;                        // the owner's
  BOOLEAN bDataChanged, bConfirm;        // the owner's
  VAREK_DEVICE_ITEM* pActiveItem;        // the focused entry of the shown list
  VAREK_TAB_MENU_CTRL tabCtrl[VAREK_NUM_MENU_TABS];
  BOOLEAN bKeysRegistered;  // the owner's
  S8 s8ActiveIndex;         // position of pActiveItem in its list
  S8 s8TopIndex;            // position of the first entry shown
} VAREK_SETUP_MENU_CTRL;

// pDeviceLists: the owner's VAREK_NUM_MENU_TABS lists. The owner draws background, tabs, then
// the classic list for tab 0, else the smart list.
void U_VAREK_DIALOG_vDrawVarekDeviceListBackground(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                                   VAREK_DEVICE_MENU* pDeviceLists);
void U_VAREK_DIALOG_vDrawVarekDeviceListMenuTabs(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, BOOLEAN bDualVareks);
void U_VAREK_DIALOG_vDrawVarekDeviceListClassic(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                                VAREK_DEVICE_MENU* pDeviceLists);
void U_VAREK_DIALOG_vDrawVarekDeviceListSmart(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl,
                                              VAREK_DEVICE_MENU* pDeviceLists);
void U_VAREK_DIALOG_vDrawStaticHeader(BITMAP* pBitmap, VarekDeviceListIndex eActiveList);
void U_VAREK_DIALOG_vDrawHighlight(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, VAREK_DEVICE_MENU* pDeviceLists);
void U_VAREK_DIALOG_vDrawDeviceFlyout(BITMAP* pBitmap, VAREK_SETUP_MENU_CTRL* pCtrl, VAREK_DEVICE_MENU* pDeviceLists,
                                      U32 u32RightColumn);
// One key event, in the owner's task, under RES_VAREK_DIALOG.
void U_VAREK_DIALOG_vHandleKeys(const MSG_KEY_CHANGE* pMsg, VAREK_SETUP_MENU_CTRL* pCtrl,
                                VAREK_DEVICE_MENU* pDeviceLists);

// The depth (metres) in the user's units, "%.1f".
void U_VAREK_DIALOG_vFormatDepth(double dDepth, UNIT_TYPE units, char* sValue);
// The anchor banner for one anchor or a pair; pptLL: the bar's bottom centre on entry, moved
// left by half the bar's width. Settings that cannot be read draw as mode automatic, state
// lost, depth 0.0.
void U_VAREK_DIALOG_vDrawSingleVarekStatusBar(BITMAP* pBitmap, POINT* pptLL);
void U_VAREK_DIALOG_vDrawDualVarekStatusBar(BITMAP* pBitmap, POINT* pptLL);
