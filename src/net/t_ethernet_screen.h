// The Ethernet task's screens: the "Network Source Setup" screen (every offered source, kind by
// kind, and the user's choice), the source dialogs raised when a selected source is lost or not
// found, the unit-name editor, the stored unit name and the "Network" menu tab. Keys arrive as
// key mail at the Ethernet task; drawing runs in the view task, menu actions in the menu task,
// dialogs in the raising task: all under the source lock (RES_NET_DIALOG).
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_keyboard.h"
#include "u_view.h"

typedef enum {
  DIA_NONE = 0,
  DIA_SONAR_2D_SOURCE_NOT_FOUND = 1, DIA_SONAR_DI_SOURCE_NOT_FOUND = 2, DIA_SONAR_SI_SOURCE_NOT_FOUND = 3,
  DIA_SONAR_360_SOURCE_NOT_FOUND = 4, DIA_GPS_SOURCE_NOT_FOUND = 5, DIA_TEMP1_SOURCE_NOT_FOUND = 6,
  DIA_TEMP2_SOURCE_NOT_FOUND = 7, DIA_TEMP3_SOURCE_NOT_FOUND = 8, DIA_TEMP4_SOURCE_NOT_FOUND = 9,
  DIA_SONAR_2D_SOURCE_LOST = 10, DIA_SONAR_DI_SOURCE_LOST = 11, DIA_SONAR_SI_SOURCE_LOST = 12,
  DIA_SONAR_360_SOURCE_LOST = 13, DIA_GPS_SOURCE_LOST = 14, DIA_TEMP1_SOURCE_LOST = 15, DIA_TEMP2_SOURCE_LOST = 16,
  DIA_TEMP3_SOURCE_LOST = 17, DIA_TEMP4_SOURCE_LOST = 18, DIA_COUNT = 19
} DIALOG_TYPE_ENUM;

typedef enum {
  ETH_MENU_NONE = 0, UNIT_EDIT_NONE = 1, UNIT_EDIT_NAME = 2, UNIT_EDIT_SAVE = 3, TAB_SELECT = 4,
  NET_SOURCE_SELECT = 5, NET_SOURCE_SAVE = 6
} ETH_MENU_STATE;

// The prefixes of the names kept in settings items (three items each).
typedef enum {
  SONAR_SOURCE_NAME_2D = 0, SONAR_SOURCE_NAME_DI = 1, SONAR_SOURCE_NAME_SI = 2, SONAR_SOURCE_NAME_360 = 3,
  TEMP1_SOURCE_NAME = 4, TEMP2_SOURCE_NAME = 5, TEMP3_SOURCE_NAME = 6, TEMP4_SOURCE_NAME = 7, GPS_SOURCE_NAME = 8,
  THIS_UNIT_NAME = 9
} ETH_SAVED_NAME_PREFIX;

enum { ETH_UNIT_NAME_CHARS = 12, ETH_UNIT_NAME_BYTES = 13 };

// ---- The network-source screen ----

// Menu action "Network Source Setup": opens the screen on the Status tab.
void T_ETHERNET_vNetworkSourceSetup(void);
// TRUE while the screen is open (the name editor does not count).
BOOLEAN T_ETHERNET_bIsEthMenuUp(void);
void T_ETHERNET_vRemoveEthMenus(void);
// Draw functions of ETHERNET_MENU_LAYER (screen or name editor) and ETHERNET_CONFIRM_LAYER.
void T_ETHERNET_vDrawNetSourceMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_ETHERNET_vDrawDialogMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// A key mail of the screen, the name editor or a dialog (Ethernet task).
void T_ETHERNET_vHandleKey(const MSG_KEY_CHANGE* pKey);

// ---- The source dialogs ----

// Raises the dialog of a type 1..18; a faulted unit (not 0xFFFFFFFF) has its entries of the kind
// marked not available first. Other types do nothing.
void T_ETHERNET_vShowDialog(DIALOG_TYPE_ENUM eType, U32 u32FaultedUnit);
// Withdraws the dialog of that type's tab (not shown, not answered).
void T_ETHERNET_vDismissDialogByMessage(DIALOG_TYPE_ENUM eType);
// Answers the first shown dialog.
void T_ETHERNET_vHandleNetworkDialog(BOOLEAN bYes);

// ---- The unit name and the "Network" menu ----

// Menu action of the unit-name item: opens the name editor.
void T_ETHERNET_vUnitNameSetup(void);
void T_ETHERNET_vDrawEditUnitName(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// The stored name into this unit's entries of the source lists.
void T_ETHERNET_vPropagateUnitName(void);
// The 12 characters of a prefix's three items and a 0 into pBuffer (13 bytes); takes no lock.
void T_ETHERNET_vGetUnitName(char* pBuffer, ETH_SAVED_NAME_PREFIX eWhich);
// Registers (TRUE) or removes the "Network" tab with its three items.
void T_ETHERNET_vRegisterNetworkMenus(BOOLEAN bNetworkEnable);
// The start-up part: the stored name as the unit-name item's label.
void T_ETHERNET_vLoadSavedUnitName(void);

// ---- Helpers shared with the tests ----

// Splits at the space nearest the middle (left candidate first); none: all in the first line.
// The lines take at most `size` bytes each.
void T_ETHERNET_vBreakASCIIStringInTwo(const char* pcText, char* pcFirst, char* pcSecond, U32 u32Size);
// The same for 16-bit texts (high byte first), also at the ideographic space.
void T_ETHERNET_vBreakUNICODEStringInTwo(const char* pcText, char* pcFirst, char* pcSecond, U32 u32Size);

// Test view: the menu state, the active tab and entry, the editor's name and cursor, the first
// shown dialog's tab (-1 none) and the first Status row shown.
ETH_MENU_STATE T_ETHERNET_eMenuState(void);
const void* T_ETHERNET_pActiveEntry(void);
const char* T_ETHERNET_pcEditedName(void);
S32 T_ETHERNET_s32EditPosition(void);
BOOLEAN T_ETHERNET_bSaveQuestionShown(void);
S32 T_ETHERNET_s32ShownDialogTab(void);
U32 T_ETHERNET_u32StatusTopRow(void);
// A tab's dialog statement (0) or question (1).
const char* T_ETHERNET_pcDialogText(U32 u32Tab, U32 u32Which);
