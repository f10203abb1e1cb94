// What the nav data manager's files share inside this folder: the one state record, the link
// word classes, the bounded walks of the group tree and the feedback helpers.
#pragma once

#include "g_fonts.h"
#include "g_icon.h"
#include "t_nav_group.h"
#include "t_nav_twr_group.h"
#include "u_nav.h"

enum {
  NAV_GROUP_WALK_DEPTH = 64,  // nesting a walk follows; a deeper or cyclic tree is cut there
  NAV_GROUP_BODY_STEPS = 3000,  // bodies one chain may have: a longer chain loops
};

typedef struct {
  GROUP_MGR_INPUT_STATE eInputState;
  GROUP_MGR_MODE eMode;
  GROUP_MGR_MULTI_SELECT_MODE eMultiSelectMode;
  void (*pfnMultiSelectDone)(U32);
  U16 u16CurrentGroupID, u16ParentGroupID, u16CurrentEditGroupID;
  U16 au16ListIDs[NAV_GROUP_LIST_MAX];
  U16 u16ListCount;
  U16 u16MaxShowItems, u16FirstShowItemIndexInList, u16ShowItemsCount;
  U16 au16ShowItemIDs[32];
  U16 u16HighlightIndex;
  char astrGroupPath[NAV_GROUP_PATH_LEVELS][NAV_GROUP_PATH_BYTES];
  U16 u16CurrentGroupPathDepth;
  char strInstructionText[256];
  char strHighSelectionBarText[64], strLowSelectionBarText[64];
  SORTBY_ORDER eSortByOrder;
  S16 s16SortByMenuSelection;
  U16 au16SelectedIDs[NAV_GROUP_LIST_MAX], au16SelectedIDParents[NAV_GROUP_LIST_MAX],
      au16SelectedIDGrandparents[NAV_GROUP_LIST_MAX];
  U16 u16SelectedCount;
  U8 abSelectedWaypointInRoute[NAV_ROUTE_POINTS];
  U16 nWaypointsSelected, nTrailixsSelected;
  U16 u16NewMarkedWpUid;
  BOOLEAN bWPMWindowUp;
  POINT ptItemListRightClickMenu;
  POPUP_WINDOW* pPopupWindow;
  POPUP_ALARMWINDOW* pPopupAlarmWindow;
  U32 u32NavTimerCount;
  void (*pfnNavConfYes)(void);
  void (*pfnNavConfNo)(void);
  U32 au32GroupEditUndoList[NAV_GROUP_LIST_MAX];  // items linked during one add/remove
  U32 u32GroupEditUndoListCount;
  U8 bCutSelectedItems;             // what "Paste here" does: 1 move, 0 duplicate
  U16 u16SelectedForExportCount;    // the confirmed card export's share of au16SelectedIDs
} NAV_GROUP_STATE;

NAV_GROUP_STATE* T_NAV_GROUP_pState(void);

// ---- Link words ----
typedef enum { NG_NONE = 0, NG_GROUP, NG_WAYPOINT, NG_ROUTE, NG_TRACK, NG_TRAILIX, NG_OTHER_TRACK } NG_KIND;
NG_KIND T_NAV_GROUP_eKind(U16 w);
const GROUP_HEADER* T_NAV_GROUP_pHeader(U16 w);  // none unless a header slot
const GROUP_BODY* T_NAV_GROUP_pBody(U16 w);      // none unless a body slot
const ROUTE* T_NAV_GROUP_pRoute(U16 w);          // none unless a stored route
const TRACK_HEADER* T_NAV_GROUP_pTrack(U16 w);   // none unless a stored track of this unit
const TRAILIX_HEADER* T_NAV_GROUP_pTrailix(U16 w);  // none unless a stored Trailix
const WAYPOINT* T_NAV_GROUP_pWaypoint(U16 w);    // none unless a used slot
// The name where it lies in the store (not terminated when full: 12 or 20 bytes), and its size.
const char* T_NAV_GROUP_pName(U16 w, U32* pu32Size);
// The item's own name as a terminated text (widened in the wide-text languages).
void T_NAV_GROUP_vItemName(U16 w, char* pOut, U32 u32Size);
BOOLEAN T_NAV_GROUP_bIsLocalWaypointLink(U16 w);  // below 0x4000, slot at most 2999, table 0

// Walks a group's body chain with a visited set: fn gets every item word; FALSE from fn stops.
// A chain that names a body twice or runs past the step bound ends there.
typedef BOOLEAN (*NG_ITEM_FN)(void* pCtx, U16 u16Item);
void T_NAV_GROUP_vForEachItem(U16 u16Group, NG_ITEM_FN fn, void* pCtx);
// TRUE when u16Ancestor is u16Group or above it (parent chain bounded).
BOOLEAN T_NAV_GROUP_bIsAncestor(U16 u16Ancestor, U16 u16Group);

// ---- Feedback ----
void T_NAV_GROUP_vGood(void);
void T_NAV_GROUP_vBad(void);
void T_NAV_GROUP_vRedraw(void);

// ---- Shared steps ----
void T_NAV_GROUP_vPageFrom(U16 u16First, U16 u16Highlight);
void T_NAV_GROUP_vCloseWindow(BOOLEAN bCollect);  // EXIT in browse mode, GoTo
void T_NAV_GROUP_vDefaultPath(void);
void T_NAV_GROUP_vRebuildPath(void);
U16 T_NAV_GROUP_u16Highlighted(void);  // the highlighted row's word, 0xFFFF none
BOOLEAN T_NAV_GROUP_bIsCovered(U16 u16Item);  // the item is covered by the selection
POINT* T_NAV_GROUP_pChartCenter(void);
void T_NAV_GROUP_vDrawEmbeddedChart(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, const POINT* pScreenStartPoint,
                                    U32 nChartSizeX, U32 nChartSizeY, POINT* pChartCenterPosition);
void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, GROUP_MGR_MENU_ITEM* pMenu, POINT ptAnchor);
BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
const char* T_NAV_GROUP_pText(const char* const* pTable);  // the current language's text
// Appends a text already in the language's form (wide in the wide-text languages), or an
// ASCII literal widened as needed; the result stays terminated within u32Size bytes.
void T_NAV_GROUP_vCat(char* pDest, U32 u32Size, const char* pText);
void T_NAV_GROUP_vCatAscii(char* pDest, U32 u32Size, const char* pAscii);
U32 T_NAV_GROUP_u32Chars(const char* pText);  // characters of a text in the language's form

// ---- Drawing primitives of the manager's windows (t_nav_group_draw.cpp): colours are indices of
// the colour table, y grows upward, the size-17 faces (the wide-text face in those languages) ----
void T_NAV_GROUP_vDrawFilled(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h);
void T_NAV_GROUP_vDrawBox(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h);
void T_NAV_GROUP_vDrawLine(BITMAP* pBitmap, U32 u32Color, S32 x0, S32 y0, S32 x1, S32 y1);
const FONT_DEF* T_NAV_GROUP_pRegularFont(void);
const FONT_DEF* T_NAV_GROUP_pBoldFont(void);
S32 T_NAV_GROUP_s32TextWidth(const char* pText, const FONT_DEF* pFont);
void T_NAV_GROUP_vDrawText(BITMAP* pBitmap, const char* pText, S32 x, S32 y, U32 u32Color, const FONT_DEF* pFont);
void T_NAV_GROUP_vDrawTextRight(BITMAP* pBitmap, const char* pText, S32 xRight, S32 y, U32 u32Color, const FONT_DEF* pFont);

// ---- Search results (t_nav_group_search.cpp) ----
void T_NAV_GROUP_vSearchPaged(void);           // the visible rows' parents follow the rows
void T_NAV_GROUP_vSearchHighlightMoved(void);  // the highlighted result and its path
void T_NAV_GROUP_vSetSearchbyFlag(SEARCHBY_MENU_MODE eKind);  // the kind the search windows' update reads

// ---- Right key while a group or route is edited (t_nav_group_edit.cpp) ----
void T_NAV_GROUP_vEditGroupRightKey(void);
// pfnRouteEditMenu opens the route edit menu on a waypoint of the edited route itself.
void T_NAV_GROUP_vEditRouteRightKey(void (*pfnRouteEditMenu)(void));
void T_NAV_GROUP_vRouteEditTexts(void);      // "Edit Route: <name>, then select Save" / "Save <name>"
void T_NAV_GROUP_vReorderPlaceTexts(void);   // "Up/Down to move waypoint, ..." / "Options"

// ---- Create, edit and save (t_nav_group_save.cpp and the dialogs) ----
// What one create or edit leaves for its commit, the discard and the EXIT of a new item.
typedef struct {
  ROUTE RouteBackupForEdit;  // the route as it was when its edit began
  U16 u16RouteIndexBackupForEdit, u16RouteIndexBackupForDelete, u16GroupIndexBackupForDelete;
  U16 u16NewAddedItemParentGroupID;
  S32 s32OldWaypointCount2Name, s32OldGroupCount2Name;  // the name counters before the last default names
  char strOriginWpLat[32], strOriginWpLon[32];  // the position rows as the window showed them
  NAV_FORMAT_ENUM ePositionFormat;               // the format they were filled in
} NAV_GROUP_EDIT_STATE;
NAV_GROUP_EDIT_STATE* T_NAV_GROUP_pEditState(void);
void T_NAV_GROUP_vResetEditStateForTest(void);
// A name row into a record's name field of u32FieldSize bytes: always terminated inside it,
// trailing blanks (wide: U+0020, U+3000) removed but never the first character.
void T_NAV_GROUP_vNameFromRow(char* pField, U32 u32FieldSize, const char* pRow);
// The same for a row of 8-bit text in any language (widened in the wide-text languages).
void T_NAV_GROUP_vNameFromNarrowRow(char* pField, U32 u32FieldSize, const char* pRow);
BOOLEAN T_NAV_GROUP_bNameIsBlank(const char* pName);  // a single blank (after the rule)
// The rows of a waypoint window (texts in the language's form).
typedef struct {
  const char* pName;
  U8 u8Icon;     // the icon number the icon row selects
  U8 u8Visible;  // 0 hidden
  const char* pLatitude;
  const char* pLongitude;
} NAV_GROUP_WAYPOINT_ROWS;
// FALSE refuses (a blank name, a latitude beyond 80 silently, a longitude beyond 180 with
// "Invalid Longitude"); a position row left as shown keeps its coordinate.
BOOLEAN T_NAV_GROUP_bWaypointFromRows(WAYPOINT* pWaypoint, const NAV_GROUP_WAYPOINT_ROWS* pRows);
void T_NAV_GROUP_vRouteFromRows(ROUTE* pRoute, const char* pName, U8 u8Visible);
void T_NAV_GROUP_vGroupFromRows(GROUP_HEADER* pGroup, const char* pName, U8 u8Visible);
void T_NAV_GROUP_vTrackFromRows(TRACK_INFO* pTrack, const char* pName, U8 u8Visible, U8 u8Style, U8 u8Color);
void T_NAV_GROUP_vTrailixFromRows(TRAILIX_INFO* pTrailix, const char* pName, U8 u8Visible, U8 u8Style, U8 u8Color);
// Enters the current directory (group or route) again with the item highlighted.
void T_NAV_GROUP_vReenterCurrent(U16 u16Highlight);
// The name rows of the Save As windows: FALSE with "You must specify a new name" when the
// name is the source's; the waypoint and route buffers then take the rest from the source.
BOOLEAN T_NAV_GROUP_bSaveAsWaypointFromRow(WAYPOINT* pBuffer, U16 u16Source, const char* pName);
BOOLEAN T_NAV_GROUP_bSaveAsRouteFromRow(ROUTE* pBuffer, U16 u16Source, const char* pName);
BOOLEAN T_NAV_GROUP_bSaveAsTrackFromRow(TRACK_HEADER* pBuffer, U16 u16Source, const char* pName);

// ---- The edit window (t_nav_group_editwin.cpp): the pop-up form behind every create, edit,
// save-as, search, icon and settings dialog of the manager ----

// Row kinds and mask characters are one code, so that a row's type and a position's mask
// character compare alike.
typedef enum {
  EDIT_TYPE_INVALID = 0,  // ends the rows
  EDIT_TYPE_SAVE = 10,
  EDIT_TYPE_STATIC = ' ',  // a fixed mask position; a row of it is shown, never reachable
  EDIT_TYPE_00 = '0', EDIT_TYPE_01 = '1', EDIT_TYPE_03 = '3', EDIT_TYPE_05 = '5', EDIT_TYPE_07 = '7', EDIT_TYPE_09 = '9',
  EDIT_TYPE_ICON_ARRAY = 'A', EDIT_TYPE_YESNO = 'B', EDIT_TYPE_CHAR = 'C', EDIT_TYPE_ICON = 'I',
  EDIT_TYPE_STRING_LIST = 'L', EDIT_TYPE_MIXED_CHAR = 'M', EDIT_TYPE_COLOR = 'O', EDIT_TYPE_TRAILIXSTYLE = 'P',
  EDIT_TYPE_TRAILIXCOLOR = 'R', EDIT_TYPE_NS = 'S', EDIT_TYPE_TRACKSTYLE = 'T', EDIT_TYPE_CHAR_U = 'U',
  EDIT_TYPE_ICON_VAR = 'V', EDIT_TYPE_EW = 'W',
} GROUP_MGR_EDIT_TYPE;

struct tagPOPUP_EDIT_WINDOW;
// One row; a window's rows end with a row whose name is none.
typedef struct {
  const char* const* name;  // 27-language label, also how drawing knows "Name", "Latitude", ...
  S16 highlight;            // -1 other row, 0 current row, n >= 1 position n being edited
  GROUP_MGR_EDIT_TYPE type;
  U16 string_len;           // positions of a text row (the buffer holds one more, two more bytes wide)
  char* value_string;       // text rows: the characters; other rows: byte 0 is the value
  const char* candidate_mask;  // one type code per position, a blank for a fixed one
  S16 left_part_percent;       // value column of Yes/No, static and mixed rows; 0 means 40
  BOOLEAN bInactive;           // neither drawn nor reachable
  void (*pHookDataFunc)(struct tagPOPUP_EDIT_WINDOW* pWindow);  // after each change of the value
  union {  // the choices of a list row, by its type
    const void* pDisplayList;
    const char* const* const* ppTextList;  // EDIT_TYPE_STRING_LIST: text tables
    const U16* pu16IconList;               // EDIT_TYPE_ICON_ARRAY: icon numbers
    const ICON* const* ppIconList;         // EDIT_TYPE_ICON_VAR: pictures
  };
  U16 nDisplayList;
  BOOLEAN bDisabled;  // skipped by the cursor, still drawn
} EDIT_FIELD;

typedef struct tagPOPUP_EDIT_WINDOW {
  POPUP_WINDOW parent;
  EDIT_FIELD* pEditFields;
  BOOLEAN bDirty;
  BOOLEAN (*pUpdateDataFunc)(struct tagPOPUP_EDIT_WINDOW* pWindow);  // FALSE refuses: the window stays
  void (*pSaveFunc)(void* pData, U32 u32Index);
  void (*pCancelFunc)(U32 u32Index);
  void* pData;
  U16 u32Index;  // link word or slot of the item; 0xFFFF for a new item
  BOOLEAN bOutside;  // opened outside the manager's own screen
} POPUP_EDIT_WINDOW;

// A row of an edit window, not the current one: its name, type, positions, value buffer and mask.
inline EDIT_FIELD T_NAV_GROUP_tEditRow(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, char* value,
                                       const char* mask)
{
  EDIT_FIELD f{};
  f.name = name;
  f.highlight = -1;
  f.type = type;
  f.string_len = len;
  f.value_string = value;
  f.candidate_mask = mask;
  return f;
}

void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);  // always TRUE
// The next or previous value of a position (type is its mask character) or of a one-value or
// list row; 255 for a type that has no values.
U16 T_NAV_GROUP_cEditWindowStepValue(EDIT_FIELD* pEditField, U16 u16oldValue, GROUP_MGR_EDIT_TYPE type, BOOLEAN bForward);
// The answers to "Save Changes?" on the current pop-up (the caller holds RES_NAV_DATA).
void T_NAV_GROUP_vEditWindowSaveAndExit(void);
void T_NAV_GROUP_vEditWindowCancelAndExit(void);
// Opens a filled window: the first row current, the others not, clean, the draw and key
// functions installed, active and the current pop-up.
void T_NAV_GROUP_vEditWindowOpen(POPUP_EDIT_WINDOW* pWindow);
// A new item's window advanced a default-name counter (kind NG_GROUP, NG_WAYPOINT or NG_ROUTE):
// the old value goes back when the window is left without saving.
void T_NAV_GROUP_vEditWindowNewItem(NG_KIND eKind, S32 s32OldCounter);
// While set (a mark icon picker opened) MARK saves whichever edit window is open.
void T_NAV_GROUP_vSetMarkFlag(BOOLEAN bSet);
BOOLEAN T_NAV_GROUP_bMarkFlag(void);
BOOLEAN T_NAV_GROUP_bEditMenuChange(void);  // the character editor is (or was last) shown
// The confirmation boxes' answers: each takes RES_NAV_DATA and runs the action set for it once.
void T_NAV_GROUP_vNavConfNo(void);

// ---- Icon categories (t_nav_group_icons.cpp) ----
typedef enum {
  ICONCATEGORY_DEFAULT = 0, ICONCATEGORY_ENVIRONMENT = 1, ICONCATEGORY_FISH = 2, ICONCATEGORY_RECREATION = 3,
  ICONCATEGORY_NAVIGATION = 4, ICONCATEGORY_SUPPLIES = 5, ICONCATEGORY_ALERTS = 6, ICONCATEGORY_GEOMETRY = 7,
  ICONCATEGORY_ICE = 8, ICONCATEGORY_COUNT = 9,
} ICONCATEGORY_MENU;
typedef struct {
  const U16* pu16Icons;
  U16 u16Count;
} ICONCATEGORY_LIST;
const ICONCATEGORY_LIST* T_NAV_GROUP_pIconCategoryList(U32 u32Category);  // none above 8
const ICONCATEGORY_LIST* T_NAV_GROUP_pMobIconList(void);  // a man-overboard waypoint's one icon
const char* const* const* T_NAV_GROUP_ppIconCategoryNames(void);  // the nine choices, "All" first
// Row hooks: a category row points the icon row after it at its list, first icon; a track's
// style hides its Color row (the fourth) for breadcrumbs; an autopilot track's never does.
void T_NAV_GROUP_vEditIconCategoryChange(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vEditTrackStyleChange(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vEditTrailixStyleChange(POPUP_EDIT_WINDOW* pWindow);

// ---- The "Search By" windows (t_nav_group_searchwin.cpp) ----
BOOLEAN T_NAV_GROUP_bUpdateSearch(POPUP_EDIT_WINDOW* pWindow);  // the rows into the window's criterion; TRUE

// ---- The create, edit and save-as dialogs (t_nav_group_create.cpp): their update operations ----
BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateEditDataTrailix(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pEditWin);
BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pEditWin);

// ---- Waypoint settings and icon pickers (t_nav_group_wptsettings.cpp): the dialogs' functions ----
BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow);  // TRUE
void T_NAV_GROUP_vSaveWaypointSettings(void* pData, U32 u32Index);         // writes 'SWDI' and 'STOS'
BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow);    // TRUE
void T_NAV_GROUP_vSaveWaypointIcon(void* pData, U32 u32Index);             // creates the marked waypoint
