// What the nav data manager's files share inside this folder: the one state record, the link
// word classes, the bounded walks of the group tree and the feedback helpers.
#pragma once

#include "t_nav_group.h"
#include "t_nav_twr_group.h"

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

// ---- Search results (t_nav_group_search.cpp) ----
void T_NAV_GROUP_vSearchPaged(void);           // the visible rows' parents follow the rows
void T_NAV_GROUP_vSearchHighlightMoved(void);  // the highlighted result and its path

// ---- Right key while a group or route is edited (t_nav_group_edit.cpp) ----
void T_NAV_GROUP_vEditGroupRightKey(void);
// pfnRouteEditMenu opens the route edit menu on a waypoint of the edited route itself.
void T_NAV_GROUP_vEditRouteRightKey(void (*pfnRouteEditMenu)(void));
void T_NAV_GROUP_vRouteEditTexts(void);      // "Edit Route: <name>, then select Save" / "Save <name>"
void T_NAV_GROUP_vReorderPlaceTexts(void);   // "Up/Down to move waypoint, ..." / "Options"
