// Calls of the menu task into the tasks above its layer (message boxes, navigation, Bluetooth,
// radar, the NMEA 2000 readout editor): each is registered by its owner at start-up, and until
// then does the least the menu task needs (nothing, or the refusing answer).
#pragma once

#include "u_menu.h"

// The language-mode warning: pNo is the refusing answer, the one EXIT and the "No" choice give;
// pYes (which wipes all navigation data) only the "Yes" choice.
typedef void (*MENU_LANGUAGE_WARNING_FN)(const char* pTitle, const char* pStatement, MENU_FUNCTION pNo,
                                         MENU_FUNCTION pYes);
typedef void (*MENU_BASIC_MESSAGE_FN)(const char* pStatement, U32 u32Seconds);
// They go to the message-box task when it is linked; without it the warning is answered No at
// once and basic messages are only logged. A test may install its own queueing (null: default).
void T_MENU_SEAM_vSetMessageBoxes(MENU_LANGUAGE_WARNING_FN pfnWarning, MENU_BASIC_MESSAGE_FN pfnBasic);
void T_MENU_SEAM_vLanguageWarning(const char* pTitle, const char* pStatement, MENU_FUNCTION pNo, MENU_FUNCTION pYes);
void T_MENU_SEAM_vBasicMessage(const char* pStatement, U32 u32Seconds);

// The navigation task's GoTo menu: cleared when menus close, and the GoTo of the cursor
// waypoint. It registers both at its start-up; before that they do nothing.
void T_MENU_SEAM_vSetGoTo(MENU_FUNCTION pfnClearGoToMenu, MENU_FUNCTION pfnGoToWaypointInMenu);
void T_MENU_SEAM_vClearGoToMenu(void);
// The Bluetooth task's accessory device lists, closed with the menus: it registers their close at
// its start-up; before that none can be open.
void T_MENU_SEAM_vSetRemoveAccessoryDeviceMenus(MENU_FUNCTION pfn);
void T_MENU_SEAM_vRemoveAccessoryDeviceMenus(void);
// The navigation data manager, closed after the menus when a task clears them (its keys, its layer
// and its embedded chart given back): the navigation task registers the close at its start-up;
// before that the manager cannot be open.
void T_MENU_SEAM_vSetNavGroupShutdown(MENU_FUNCTION pfn);
void T_MENU_SEAM_vNavGroupShutdown(void);
// Whether a position source was detected: the navigation task's answer once it registered
// its own (at its start-up), FALSE before.
typedef BOOLEAN (*MENU_GPS_DETECTED_FN)(void);
void T_MENU_SEAM_vSetGPSDetected(MENU_GPS_DETECTED_FN pfn);
BOOLEAN T_MENU_SEAM_bGPSDetected(void);
void T_MENU_SEAM_vGoToWaypointInMenu(void);
// A Bluetooth pairing item's pairing of a new device: the Bluetooth task registers its own at
// start-up; before that the item does nothing.
void T_MENU_SEAM_vSetPairNewDevice(MENU_FUNCTION pfn);
void T_MENU_SEAM_vPairNewDevice(void);
// The radar view task's answers when its sub-menus open: "Installation" only in a radar pane,
// "Manual Tune" toggles manual tuning, "Tune" only when allowed. Installed at its start; before
// that the sub-menus stay shut and nothing is toggled.
typedef struct {
  BOOLEAN (*pfnIsMyRadarView)(void);
  void (*pfnHandleManualTune)(void);
  BOOLEAN (*pfnHandleTune)(void);
} T_MENU_RADAR_CALLS;
void T_MENU_SEAM_vSetRadar(const T_MENU_RADAR_CALLS* pCalls);
BOOLEAN T_MENU_SEAM_bIsMyRadarView(void);
void T_MENU_SEAM_vHandleManualTune(void);
BOOLEAN T_MENU_SEAM_bHandleTune(void);
// The readout menus of the NMEA 2000 pages ("Select Readouts"), installed by the pages' module;
// the menu task hands them the highlighted row of the menu, which is the readout slot. Before
// they are installed they do nothing (no group sub-menu is open, no name to open).
typedef struct {
  void (*pfnResetSubMenuStatus)(void);
  BOOLEAN (*pfnGetSubMenuStatus)(void);               // a group sub-menu's check list is open
  void (*pfnRegisterSubMenuItems)(U32 u32Slot);       // the check lists the slot may show
  void (*pfnUpdateMenuItems)(void);                   // the menus of the current view
  DB_TEXT_TABLE (*pfnGetCurrentItemName)(U32 u32Slot);  // the group sub-menu the slot opens
} T_MENU_READOUT_CALLS;
void T_MENU_SEAM_vSetReadoutCalls(const T_MENU_READOUT_CALLS* pCalls);
void T_MENU_SEAM_vResetReadoutSubMenuStatus(void);
BOOLEAN T_MENU_SEAM_bGetReadoutSubMenuStatus(void);
void T_MENU_SEAM_vRegisterReadoutSubMenuItems(void);
void T_MENU_SEAM_vUpdateReadoutMenuItems(void);
DB_TEXT_TABLE T_MENU_SEAM_pGetCurrentItemName(void);
// TRUE when the start-up task closed its quick set-up menu (and gave back its keys).
BOOLEAN T_MENU_SEAM_bRemoveQuickConfigMenu(void);
void T_MENU_SEAM_vRequestExpeditedViewUpdate(void);

// Draw functions of the menu layers (t_menu_layers.cpp, t_menu_item.cpp).
void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MENU_vDrawTabMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// The value texts of an item (value_string), after the menu task applied value and units.
void T_MENU_SEAM_vItemValueText(void* pItem, BOOLEAN bForce);
