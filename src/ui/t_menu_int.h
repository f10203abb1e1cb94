// The menu task's own records and state, shared by its files (t_menu*.cpp) and by nothing else.
// Every field is touched only in the menu task's thread under RES_MENU, or by the query calls
// that take RES_MENU themselves.
#pragma once

#include "h_keyboard.h"
#include "l_timer.h"
#include "t_menu.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_wstring.h"

enum {
  NUM_SUB_MENUS = 100, NUM_HOT_MENUS = 100, NUM_TAB_MENUS = 4, NUM_TAB_MENU_TABS = 6, NUM_INFO_MENUS = 4,
  NUM_FLOATING_MENUS = 4, MAX_ACTIVE_MENU_ITEMS = 80, MAX_MENU_LEVEL = 4, MENU_ROWS = 7, MENU_ROWS_PELLOR = 4,
  QUICK_MENU_ROWS = 4, QUICK_MENU_ROWS_ICE = 6
};

// Key masks the menu task takes and gives back.
enum : U32 {
  MENU_KEYS = 0xFB8A,          // view, exit, mark, go-to, information
  MENU_KEYS_BACK = 0xFB92,     // the same and the cursor, without exit
  MENU_KEYS_CENTERED = 0xFB9A, // the same and the cursor, with exit
  QUICK_MENU_KEYS = 0x1FFEE,
  QUICK_MENU_KEYS_BACK = 0x1FFFE,
  JUMP_SUB_MENU_KEYS = 0x1FF8E,
  JUMP_TAB_MENU_KEYS = 0x1FF86,
};

typedef struct menu_item {
  DB_TEXT_TABLE pMenuTitle;  // identity
  DB_DATA_TYPE value;        // internal unit, or the current choice
  char value_string[MENU_VALUE_STRING_SIZE];
  MENU_CONTROL control;
  UNIT_TYPE units;
  CONTROL_PARAMETERS parameters;
  MENU_USER_LEVEL activeLevel;
  MENU_PRIORITY priority;
  struct menu_item* pNextMenu;
  const ICON* pMenuIcon;
  DB_DATA_TYPE unitsValue;  // value in the display unit
  DATA_TYPE DataType;
  DATA_FORMAT dataFormat;
  BOOLEAN bActive;  // listed in an info, floating or single centred menu
} MENU_ITEM;
// Hundreds of items are kept: on a 64-bit host too an item fits the allocator's 340-byte blocks
// (the fields ordered without padding holes), not one of its 4 KB blocks each.
static_assert(sizeof(MENU_ITEM) <= 340, "a menu item fits the 340-byte blocks");

typedef struct {
  MENU_ITEM* pFirstItem;
  MENU_ITEM* pLastItem;
} MENU_LIST;

typedef struct menu_tab {
  DB_TEXT_TABLE pTabTitle;  // none: slot free
  MENU_USER_LEVEL activeLevel;
  const ICON* pTabIcon;
  S16 numMenuItems;
  BOOLEAN bTabActive;
  MENU_LIST list;
} MENU_TAB;

typedef struct subMenu {
  DB_TEXT_TABLE pSubMenuName;
  const ICON* pHelperIcon;
  BOOLEAN menuRegistered;
  S16 numMenuItems;
  MENU_LIST list;
  S32 lastUsedMenuItem;
} SUB_MENU;

typedef struct tabMenuTab {
  DB_TEXT_TABLE pTabName;
  S16 numMenuItems;
  MENU_LIST list;
  S32 lastUsedMenuItem;
  const ICON* pTabIconActive;
  const ICON* pTabIconInactive;
  BOOLEAN* pTabActive;
} TAB_MENU_TAB;

typedef struct tabMenu {
  DB_TEXT_TABLE pTabMenuName;
  const DB_TEXT_TABLE* pTabNames;
  BOOLEAN menuRegistered;
  S16 numTabs;
  TAB_MENU_TAB tabs[NUM_TAB_MENU_TABS];
  S32 lastUsedMenuItem;
  MENU_DATABOX_FUNCTION pDrawDatabox;
  S32 activeTab;
} TAB_MENU;

typedef struct hotMenu {
  LAYER_ID view;  // USED_BY_NONE: slot free
  SPLIT_WINDOW_TYPE type;
  S16 numMenuItems;
  MENU_LIST list;
  S32 lastUsedMenuItem;
} HOT_MENU;

typedef struct {
  S16 numMenuItems;
  MENU_LIST list;
} PLAIN_MENU;  // the all-views items and the quick set-up menu

typedef struct infoMenu {
  DB_TEXT_TABLE pInfoMenuName;
  char aStrAltName[MENU_ALT_NAME_SIZE];
  BOOLEAN bDisplayAltName;
  S16 numMenuItems;
  MENU_LIST list;
} INFO_MENU_TYPE;

typedef struct FloatingMenu {
  DB_TEXT_TABLE pFloatingMenuName;
  char aStrAltName[MENU_ALT_NAME_SIZE];
  BOOLEAN bDisplayAltName;
  MENU_FUNCTION GoToKeyHandler;
  MENU_FUNCTION ExitKeyHandler;
  S16 numMenuItems;
  MENU_LIST list;
} FLOATING_MENU_TYPE;

typedef struct SingleCenteredMenu {
  DB_TEXT_TABLE pSingleCenteredMenuName;
  S16 numMenuItems;
  MENU_LIST list;
  BOOLEAN bLoopSelection;
} SINGLE_CENTERED_MENU_TYPE;

typedef struct {
  S32 s32_BottomMenuItem;
  S32 s32_TopMenuItem;
  S32 s32_LastActiveMenuIndex;
} MENU_ITEM_RANGE;

typedef struct {
  // menus
  MENU_TAB mainMenuTabs[NUM_TAB_PRIORITIES];
  S32 lastTabIndex;
  SUB_MENU subMenus[NUM_SUB_MENUS];
  S32 subMenuIndex;
  TAB_MENU tabMenus[NUM_TAB_MENUS];
  S32 tabMenuIndex;
  HOT_MENU hotMenus[NUM_HOT_MENUS];
  PLAIN_MENU savedHotMenuItems;
  PLAIN_MENU quickMenu;
  INFO_MENU_TYPE infoMenus[NUM_INFO_MENUS];
  S32 infoMenuIndex;
  FLOATING_MENU_TYPE floatingMenus[NUM_FLOATING_MENUS];
  SINGLE_CENTERED_MENU_TYPE singleCenteredMenu;
  // Counts every change that can let an item waiting for its menu find it: a tab, sub-menu,
  // tabbed menu, info menu or Swiftel menu made, or the last tab shown moved on.
  U32 u32MenusMade;

  // what is open
  ACTIVE_MENU activeMenu;
  MENU_ITEM* activeMenuList[MAX_ACTIVE_MENU_ITEMS];
  S16 numActiveMenuItems;
  S32 activeMenuItemIndex;
  S32 bottomMenuItem;
  S32 topMenuItem, topSubMenuItem, topTabMenuItem, topInfoMenuItem, topFloatingMenuItem, topSingleCenteredMenuItem;
  S32 currentTopOffset, currentSubMenuTopOffset, currentTabMenuTopOffset, currentInfoMenuTopOffset,
      currentFloatingMenuTopOffset, currentSingleCenteredMenuTopOffset;
  S32 activeTab;
  U8 activeHotMenu;
  S32 activeTabMenu, activeInfoMenu, activeFloatingMenu, activeSingleCenteredMenu;
  S32 menuLevel;
  S32 activeSubMenu[MAX_MENU_LEVEL];
  ACTIVE_MENU callingMenu[MAX_MENU_LEVEL];
  MENU_ITEM* subMenuCallingItem[MAX_MENU_LEVEL];
  MENU_ITEM_RANGE menuItemRange[MAX_MENU_LEVEL];
  BOOLEAN bMenuItemActive, bTabMenuItemActive, bShowMenuList, bActivatingMainMenu;
  DB_TEXT_TABLE pActiveItemTitle;
  U32 u32LastMainMenuIndex;
  DB_TEXT_TABLE pLastSubMenuTitle, pLastHotSubMenuTitle;
  BOOLEAN bViewkeysRegistered, bQuickConfigMenuDisplayed, bReregisterCursorKey, bLoopSelections;
  BOOLEAN bJumpIntoSubMenuReady, bJumpIntoPellorReady, bJumpIntoTabMenuReady;
  DB_TEXT_TABLE pJumpSubMenuName, pJumpTabMenuName;
  BOOLEAN bReadoutMenuActivate;

  // keys and task
  BOOLEAN bConfirmActive;
  TIMER_INFO* pExitTimer;
  BOOLEAN bMenuHidden;
  BOOLEAN bBluetoothMobileOn;
  BOOLEAN bIceModel;
  U64 timer;  // key-timing stamp, milliseconds
  BOOLEAN bRepeatActive;
  U32 u32LastCursorDown;
  BOOLEAN bLeftRightActionStarted;
  U8 au8KeysHeld[HKEY_NUM_KEYS];  // registrations the menu task holds, per key
  BOOLEAN bMenuKeyBase;           // the MENU key is held from the start of normal running
} MENU_STATE;

extern MENU_STATE g_menu;

// ---- lists (t_menu.cpp)
MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* msg);
S32 T_MENU_s32RegisterSubMenu(const DB_TEXT_TABLE* pNames, const ICON* const* pIcons, U32 index);
BOOLEAN T_MENU_bInsertItem(MENU_LIST* pList, MENU_ITEM* pItem);
BOOLEAN T_MENU_bDeleteItem(MENU_LIST* pList, DB_TEXT_TABLE pTitle);
void T_MENU_vFreeList(MENU_LIST* pList);
MENU_ITEM* T_MENU_pCopyItem(const MENU_ITEM* pItem);
void T_MENU_vClearFloatingMenu(S32 slot);
void T_MENU_vClearSingleCenteredMenu(S32 slot);
void T_MENU_vSetActiveMenu(ACTIVE_MENU menu);
U32 T_MENU_u32UserMode(void);
// The value limits of a value item for the current display unit, and its value in that unit.
void T_MENU_vUpdateItemUnits(MENU_ITEM* pItem);
// Limits, then the item's value texts (drawn by the menu layers).
void T_MENU_vRefreshDisplayStrings(MENU_ITEM* pItem, BOOLEAN bForce);
void T_MENU_vRefreshListStrings(MENU_ITEM* pFirst, BOOLEAN bForce);

// ---- keys held by the menu task (t_menu.cpp): every registration is counted and given back
void T_MENU_vTakeKeys(U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE mode,
                      KEY_USAGE usage);
// Gives back every registration the menu task holds of these keys (the MENU key of normal
// running stays unless bMenuKeyToo).
void T_MENU_vGiveKeys(U32 u32Keys, BOOLEAN bMenuKeyToo = FALSE);
// One registration of each key was given back by someone else on the menu task's behalf.
void T_MENU_vNoteKeysGivenBack(U32 u32Keys);
void T_MENU_vTakeMenuKeys(void);
void T_MENU_vTakeCursorKey(BOOLEAN bRepeat);
void T_MENU_vClick(BOOLEAN bGood);
// EXIT stays with the menu task for 400 ms after menus close, so a late press is swallowed.
void T_MENU_vStartExitGrace(void);
void T_MENU_vStopExitGrace(void);

// 'SN01'..'SN16' and 'SO01'..'SO16' keep their selection in the two lowest bits.
inline BOOLEAN T_MENU_bTwoBitKey(FOURCHARID id)
{
  U32 c0 = (U8)FCC_cChar(id, 0), c1 = (U8)FCC_cChar(id, 1), c2 = (U8)FCC_cChar(id, 2), c3 = (U8)FCC_cChar(id, 3);
  if (c0 != 'S' || (c1 != 'N' && c1 != 'O') || c2 < '0' || c2 > '1' || c3 < '0' || c3 > '9') return FALSE;
  U32 n = (c2 - '0') * 10 + (c3 - '0');
  return n >= 1 && n <= 16;
}

// ---- activation (t_menu_active.cpp)
void T_MENU_vShowLayer(LAYER_ID layer);  // registered once while shown
void T_MENU_vHideLayer(LAYER_ID layer);
void T_MENU_vUpdateActiveMenuList(void);
MENU_ITEM* T_MENU_pHighlighted(void);
void T_MENU_vHighlightedItemGoes(DB_TEXT_TABLE pTitle);  // before the item is freed
void T_MENU_vEndRowHold(void);                            // a key: the highlight is where it shows
void T_MENU_vActivateHotMenu(void);
void T_MENU_vActivateMainMenu(void);
void T_MENU_vActivateSubMenu(S32 slot);
void T_MENU_vActiveSubMenuByMenuName(DB_TEXT_TABLE pName);
void T_MENU_vDeactivateSubMenu(void);
void T_MENU_vDoRemoveMenus(BOOLEAN bWillPopNewMenu);
void T_MENU_vCloseMenus(void);  // the three closing steps
void T_MENU_vOpenTabMenu(S32 slot, BOOLEAN bFromItem);
void T_MENU_vSetWindow(S32 top, S32 rows);
S32 T_MENU_s32Rows(void);
S32* T_MENU_ps32Top(void);
void T_MENU_vRegisterCursorKeyLeftRightAction(void);
void T_MENU_vUpdateActiveHotMenu(void);
void T_MENU_vActivateSpecifiedHotMenu(const MSG_ACTIVATE_HOT_MENU* msg);
void T_MENU_vActivateInfoMenu(const MSG_ACTIVATE_INFO_MENU* msg);
void T_MENU_vActivateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* msg);
void T_MENU_vActivateSingleCenteredMenu(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* msg);
void T_MENU_vOpenSingleCentered(const MENU_ITEM* pItem, BOOLEAN bDisplayMenu, BOOLEAN bLoopSelection);
BOOLEAN T_MENU_bIsSubMenuActive(ACTIVE_MENU menu);
// The main sub menus that stand at the left edge instead of centred.
BOOLEAN T_MENU_bSubMenuLeftJustified(DB_TEXT_TABLE pName);
BOOLEAN T_MENU_bIsPellorTabMenuOpen(void);

// ---- keys (t_menu_keys.cpp)
void T_MENU_vHandleKeys(const MSG_KEY_CHANGE* msg);
void T_MENU_vCheckMarkToggle(MENU_ITEM* pItem);
// Milliseconds of the key-timing clock.
U64 T_MENU_u64Now(void);

// ---- the menu task's own texts
extern const ARRAY_OF_STRING_PTRS User_Mode, Angler, Custom, Asian_Mode, International_Mode,
    Change_Language_Set_Warning, Change_To_RadarView;
