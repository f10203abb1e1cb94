// The menu task (task 15, mailbox M_MENU published under 'TMNU'): owns every menu of the unit.
// Tasks register tabs, sub-menus and items by mail (u_menu.h); the task orders them, opens
// and leaves the menus with the MENU and EXIT keys, moves the highlight and steps values with
// the cursor key, and writes the settings the items are bound to. Item functions run in the
// menu task while it holds RES_MENU: they must not wait for a task that waits for RES_MENU.
#pragma once

#include "u_menu.h"

// Which menu covers the view; published in 'CMNU' at every change.
typedef enum {
  NO_MENU = 0, QUICK_SETUP_MENU = 1, SWIFTEL_MENU = 2, MAIN_MENU = 3, SWIFTEL_SUB_MENU = 4,
  SWIFTEL_SUB_MENU1 = 5, MAIN_SUB_MENU = 6, MAIN_SUB_MENU_1 = 7, MAIN_SUB_MENU_2 = 8, MAIN_SUB_MENU_3 = 9,
  INFO_MENU = 10, FLOATING_MENU = 11, SINGLE_CENTERED_MENU = 12, INFO_SUB_MENU = 13, MAIN_GRP_MENU = 14,
  MAIN_TAB_MENU = 15
} ACTIVE_MENU;

// CMD_ID_NAV_WIPE_FLASH to the navigation task: erase the stored navigation data and shut down.
typedef struct {
  GENERIC_MESSAGE header;
} MSG_WIPE_FLASH;

void T_MENU_vMain(void);

// The No and Yes answers of the language-mode warning (message-box task). No puts back the
// language in force before the change; Yes acts only on a question still open.
void T_MENU_vCancelLanguageModeChange(void);
void T_MENU_vConfirmLanguageModeChange(void);

// Called by other tasks (from item functions, which hold RES_MENU, or accepting a momentary
// view); those that take RES_MENU themselves say so.
void T_MENU_vRemoveMenus(void);
void T_MENU_vActivateQuickMenu(void);
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU menu);
void T_MENU_vDoRemoveSingleCenteredMenu(void);  // takes RES_MENU
void T_MENU_vJumpIntoSubMenu(DB_TEXT_TABLE pTitle, BOOLEAN bKeyRegister);
void T_MENU_vSetJumpReady(BOOLEAN bReady);
void T_MENU_vJumpIntoTabMenu(DB_TEXT_TABLE pTitle);
void T_MENU_vSetSubMenuFocus(DB_TEXT_TABLE pTitle);
void T_MENU_vRemoveHotMenuListIfActive(DB_TEXT_TABLE pTitle);

// One step up (down) of a value in the display unit by k steps, limited to max (min), with
// *pValue set to the internal-unit form; FALSE when it already stood at the limit.
BOOLEAN T_MENU_bIncrementValue(DATA_TYPE type, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnits, DATA_FORMAT format,
                               UNIT_TYPE units, DB_DATA_TYPE max, DB_DATA_TYPE step, U32 k);
BOOLEAN T_MENU_bDecrementValue(DATA_TYPE type, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnits, DATA_FORMAT format,
                               UNIT_TYPE units, DB_DATA_TYPE min, DB_DATA_TYPE max, DB_DATA_TYPE step, U32 k);

// The network-source screen's question "is it on screen?" (installed at start-up; none: FALSE).
// While it answers TRUE the main menu is not drawn.
void T_MENU_vSetEthMenuUpQuery(BOOLEAN (*pfnIsEthMenuUp)(void));

// Tests only: the millisecond clock of the key timing (null: the service-layer clock).
void T_MENU_vSetClockForTest(U64 (*pfnNow)(void));

// Queries.
U32 T_MENU_u32GetSelection(DB_TEXT_TABLE pTitle, char* pBuffer);  // takes RES_MENU
DB_TEXT_TABLE T_MENU_aGetActiveMenuTitle(void);
U32 T_MENU_u32GetHotMenuView(void);
U32 T_MENU_u32GetCurrentIndex(void);
S32 T_MENU_s32GetMenuIndex(void);
ACTIVE_MENU T_MENU_eActiveMenu(void);
MENU_FUNCTION T_MENU_pGetFloatingMenuGoToKeyHandler(void);
DB_TEXT_TABLE T_MENU_pGetCurrentSubMenu(BOOLEAN bIntoData);
// The title of the highlighted row of the open menu, or none; takes RES_MENU.
DB_TEXT_TABLE T_MENU_pGetHighlightedTitle(void);
// FALSE while a main or tab menu's tab bar holds the cursor keys (no row is drawn highlighted
// then) or no menu is open; takes RES_MENU.
BOOLEAN T_MENU_bHighlightShown(void);
// The titles of the open menu's rows in display order (at most u32Max); takes RES_MENU.
U32 T_MENU_u32GetActiveTitles(DB_TEXT_TABLE* pTitles, U32 u32Max);
// While a menu action's confirmation shows: its box as one narrow line, "Confirm: QUESTION";
// takes RES_MENU.
BOOLEAN T_MENU_bConfirmShown(char* pcOut, U32 u32Size);
// The titles of a main-menu tab's items in their order (the tab named by the menu task's own table).
U32 T_MENU_u32GetTabTitles(DB_TEXT_TABLE pTab, DB_TEXT_TABLE* pTitles, U32 u32Max);
// First under a menu or a dialog drawn over a view: the full-screen mask picture in the self-test,
// GPS and cartography, accessory catalogue and capture review views; nothing in the others.
// View task.
void T_MENU_vDrawMaskBackground(BITMAP* pBitmap);
// How many registrations the menu task dropped since the process started.
U32 T_MENU_u32DroppedRegistrations(void);
