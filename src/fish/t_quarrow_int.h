// The fish-search task's menu model and module state, shared by its modules (task, menu and
// keys, searches and presets, drawing) and its tests. Menu state is changed under the menu lock
// (T_QUARROW_Lock); the draw function reads it under the same lock. The lock is never held
// across a lake load or a search.
#pragma once

#include <atomic>
#include <mutex>

#include "FishSearchTypes.h"
#include "h_database.h"
#include "l_sema.h"
#include "t_quarrow.h"
#include "u_convert.h"
#include "u_keyboard.h"
#include "u_wstring.h"

enum { VUSK_MAX_CHOICES = 15, VUSK_VISIBLE_ROWS = 7, QUARROW_KEYS = 0x1FFFE, QUARROW_NOT_CURSOR_KEYS = 0x1FFEF };

typedef enum {
  VUSK_SELECTOR = 0,
  VUSK_ACTION = 1,
  VUSK_CHECKBOX = 2,
  VUSK_POPUP = 3,
  VUSK_FLYOUT = 4,
  VUSK_FLYOUT_SUBMENU = 5,
  VUSK_SLIDER = 6,
  VUSK_PNG_ACTION = 7,
} VUSK_Menu_Type;

typedef struct VUSK_menu_item_tag {
  DB_TEXT_TABLE pMenuTitle;
  DB_TEXT_TABLE pParentMenuTitle;  // the owner of the list the item is in; null for tab items
  DB_TEXT_TABLE pChoices[VUSK_MAX_CHOICES];
  VUSK_Menu_Type eMenuType;
  S16 s16NumChoices;
  S16 s16CurrentSelection;          // choice, 0/1, or a depth in the menu's unit
  S16 s16CurrentSubMenuIndex;       // open list's selected row from 1 (active rows only); 0 closed
  S16 s16CurrentFlyoutSubMenuIndex; // open flyout's selected row from 1; 0 closed
  S16 s16NumSubMenuItems;
  S16 s16NumFlyoutSubMenuItems;
  void (*p2Function)(void);
  struct VUSK_menu_item_tag* pNextMenu;
  struct VUSK_menu_item_tag* pSubMenu;
  struct VUSK_menu_item_tag* pFlyoutSubMenu;
  FOURCHARID fcid;  // the settings item it edits; 0 for none
  BOOLEAN bActive;
} VUSK_menu_item;

typedef struct {
  DB_TEXT_TABLE pTabTitle;
  S16 s16CurrentMenuIndex;  // from 1; 0 = the tab row itself
  S16 s16NumMenuItems;
  VUSK_menu_item* pFirstItem;
} VUSK_TAB;

typedef enum { VUSK_OPTIONS = 0, VUSK_SPECIES = 1, VUSK_ADVANCED = 2, VUSK_NUM_TABS = 3 } VUSK_TabTag;

typedef struct {
  std::atomic<bool> bQuarrowMenuUp{false};
  std::atomic<bool> bVUSKLoadingComplete{false};
  std::atomic<bool> bSearching{false};
  std::atomic<bool> bNoResults{false};
  bool bReloadSpecies = false;
  bool bFirstBoot = true;
  char cLakeName[128] = {};  // the selected lake's name
  VUSK_FISH_SEARCH_INFO* pFishSearch = nullptr;
  CAdvancedSearchData* pAdvancedSearch = nullptr;
  UNIT_TYPE eCurrentDepthUnit = U_FEET;
  S16 s16CurrentTab = VUSK_OPTIONS;
  VUSK_TAB tabs[VUSK_NUM_TABS] = {};
  // selection state
  VUSK_menu_item* pSelectedMenuItem = nullptr;
  VUSK_menu_item* pFirstSubmenu = nullptr;
  VUSK_menu_item* pSelectedSubmenuItem = nullptr;
  VUSK_menu_item* pFirstFlyoutSubmenu = nullptr;
  VUSK_menu_item* pSelectedFlyoutSubmenuItem = nullptr;
  S16 s16ActiveSubMenus = 0, s16TopMenuIndex = 0, s16BottomMenuIndex = 0;
  bool bPopupMenuUp = false, bScrollUp = false, bScrollDown = false;
} QUARROW_STATE;

extern QUARROW_STATE g_QUARROW;
// The menu lock (RES_VUSK's role): nested.
std::unique_lock<std::recursive_mutex> T_QUARROW_Lock(void);

// ---- texts (English entry shown whatever the language) ----
extern const ARRAY_OF_STRING_PTRS T_QUARROW_txtOptions, T_QUARROW_txtSpecies, T_QUARROW_txtAdvanced,
    T_QUARROW_txtDisplayResults, T_QUARROW_txtClearResults, T_QUARROW_txtSelectLake, T_QUARROW_txtClearCriteria,
    T_QUARROW_txtTargetSpecies, T_QUARROW_txtTimeOfYear, T_QUARROW_txtTimeOfDay, T_QUARROW_txtWeather,
    T_QUARROW_txtWind, T_QUARROW_txtWater, T_QUARROW_txtExecuteSearch, T_QUARROW_txtPresetSearches,
    T_QUARROW_txtLakeRegion, T_QUARROW_txtDepthSlope, T_QUARROW_txtSunAndDirection, T_QUARROW_txtProximity,
    T_QUARROW_txtStructure, T_QUARROW_txtEntireLake, T_QUARROW_txtInlets, T_QUARROW_txtMainLakeChannel,
    T_QUARROW_txtCovesBaysWithInlets, T_QUARROW_txtCovesBaysSideChannel, T_QUARROW_txtDepthRange,
    T_QUARROW_txtDepth, T_QUARROW_txtDepthStart, T_QUARROW_txtDepthEnd, T_QUARROW_txtExposure, T_QUARROW_txtSeason,
    T_QUARROW_txtDistance, T_QUARROW_txtDistanceFrom, T_QUARROW_txtLimitSpots, T_QUARROW_txtSelect,
    T_QUARROW_txtUnknown, T_QUARROW_txtNoResults, T_QUARROW_txtResultsCleared, T_QUARROW_txtCriteriaCleared,
    T_QUARROW_txtLoading, T_QUARROW_txtSearching, T_QUARROW_txtQuarrow, T_QUARROW_txtPts, T_QUARROW_txtIdentified;
inline FOURCHARID T_QUARROW_Key(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
inline const char* T_QUARROW_pEnglish(DB_TEXT_TABLE t) { return t && t[0] ? t[0] : ""; }
// The species, season and time-of-day tables: the entry whose English text matches the name
// (case of A to Z ignored), else "UNKNOWN".
DB_TEXT_TABLE T_QUARROW_pSpeciesText(const char* pName);
DB_TEXT_TABLE T_QUARROW_pSeasonText(const char* pName);
DB_TEXT_TABLE T_QUARROW_pTimeOfDayText(const char* pName);

// ---- menu model (t_quarrow_menu.cpp) ----
BOOLEAN T_QUARROW_vAddMenu(S16 s16Tab, VUSK_menu_item* pNewMenu, DB_TEXT_TABLE pString1, DB_TEXT_TABLE pString2);
// The item's value, written to its key (BOOLEAN or U32, priority 2).
void T_QUARROW_vWriteItem(VUSK_menu_item* p, S16 s16Value, bool bBoolean);
void T_QUARROW_vResetValue(DB_TEXT_TABLE pString, DB_TEXT_TABLE pParent, S16 s16Tab, S16 s16Value);
void T_QUARROW_vActivateSubMenuItem(DB_TEXT_TABLE pRow, DB_TEXT_TABLE pOwner, BOOLEAN bActive, S16 s16Tab);
// The item titled pString of the tab, or of the list of the tab item titled pParent; null.
VUSK_menu_item* T_QUARROW_pFindItem(S16 s16Tab, DB_TEXT_TABLE pString, DB_TEXT_TABLE pParent);
void T_QUARROW_vClearCriteria(void);
void T_QUARROW_vModifyMenu(DB_TEXT_TABLE pWhich);
void T_QUARROW_vSetActiveMenuItems(void);
void T_QUARROW_vFindTopAndBottom(void);
void T_QUARROW_vInit(void);
void T_QUARROW_vSetupSpeciesTab(void);
void T_QUARROW_vFreeSpeciesTab(void);
void T_QUARROW_vFreeMenus(void);
void T_QUARROW_vHandleKeys(const MSG_KEY_CHANGE* pKey);
// The tab item at the tab's selected row, the open list's selected row (n-th active), the open
// flyout's selected row; null when none.
VUSK_menu_item* T_QUARROW_pSelectedItem(void);
VUSK_menu_item* T_QUARROW_pSelectedRow(void);
VUSK_menu_item* T_QUARROW_pSelectedFlyoutRow(void);
// The n-th (from 1) row of a list that counts: active rows for the dependent lists, every row
// for the others.
VUSK_menu_item* T_QUARROW_pNthRow(const VUSK_menu_item* pOwner, S16 n);
S16 T_QUARROW_s16CountRows(const VUSK_menu_item* pOwner);

// ---- task (t_quarrow.cpp) ----
void T_QUARROW_vHandleNewData(FOURCHARID key, U32 u32Value);
// Closes the menu: keys of mailbox 74 and the layer taken away, the up flag cleared.
void T_QUARROW_vCloseMenu(bool bLog);
// A signal: clicks (SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD) and the redraw request.
void T_QUARROW_vSignal(SEMA sema);
// A note in a message box for some seconds.
void T_QUARROW_vNote(DB_TEXT_TABLE pText, U32 u32Seconds);
// Tests: signals and notes to the given functions (null: the unit's own).
void T_QUARROW_vSetOutputsForTest(void (*pfnSignal)(SEMA), void (*pfnNote)(const char*, U32));
// Tests: back to the state of a task that has just started (menus built, nothing open).
void T_QUARROW_vResetForTest(void);

// ---- searches and presets (t_quarrow_exec.cpp) ----
void T_QUARROW_vExecSpeciesSearch(void);
void T_QUARROW_vExecAdvancedSearch(void);
void T_QUARROW_vClearResults(void);
void T_QUARROW_vSetDepth(S32 s32Upper, S32 s32Lower);
void T_QUARROW_vLoadShallowStructure(void);
void T_QUARROW_vLoadShallowSpots(void);
void T_QUARROW_vLoadShallowShelves(void);
void T_QUARROW_vLoadMidDepthStructure(void);
void T_QUARROW_vLoadMidDepthSpots(void);
void T_QUARROW_vLoadDeepStructure(void);
void T_QUARROW_vLoadDeepSpots(void);
void T_QUARROW_vLoadDeepShelves(void);
void T_QUARROW_vLoadOtherDrops(void);
void T_QUARROW_vLoadOtherWeedline(void);
void T_QUARROW_vLoadOtherThermocline(void);
void T_QUARROW_vResetMenus(void);
// The criteria gathering: the record a species search sends (the stored one or *pCopy
// adjusted), null when the settings name no condition record of the loaded lake.
const FISH_INFO_SPECIES_SEARCH_INFO* T_QUARROW_pGatherSpecies(FISH_INFO_SPECIES_SEARCH_INFO* pCopy);
void T_QUARROW_vGatherAdvanced(CAdvancedSearchData* pCriteria);

// ---- drawing (t_quarrow_draw.cpp) ----
void T_QUARROW_vDrawOpenedTab(BITMAP* pBitmap);
void T_QUARROW_vDrawProgressBar(BITMAP* pBitmap, U32 u32Percentage, DB_TEXT_TABLE pTitle);
// The lake name as the title bar shows it: 39 characters and "..." past 40.
void T_QUARROW_vTitleName(const char* pName, char* pOut, size_t size);
// The second line of "Lake Region" and "Structure": the titles of their set rows joined by ", ",
// cut with "..." where they no longer fit.
void T_QUARROW_vPopupSummary(const VUSK_menu_item* pOwner, char* pOut, size_t size);
// Tests: the drawable area's x origin from the given function (null: the data-box column's).
void T_QUARROW_vSetXOriginForTest(U32 (*pfnXOrigin)(void));
