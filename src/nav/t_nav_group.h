// The nav data manager: the "Waypoints, Routes, Tracks" window over every view, in which the
// user browses the group tree, sorts a group's items six ways, walks into groups and routes,
// opens the item and options menus, reverses a route and zooms the small chart beside the
// list. It has no thread: the menu task opens it, the navigation task gives it keys, 'CLWC'
// changes, its one-second tick and refresh requests, and the view task draws its layer
// holding RES_NAV_DATA. The module also keeps which local waypoints lie in a visible group,
// read by the chart overlays.
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "t_nav_twr.h"
#include "u_keyboard.h"
#include "u_view.h"

typedef enum {
  STATE_SLEEP = 0,         // closed
  STATE_ITEM_LIST = 1,     // the rows
  STATE_OPTIONS_MENU = 2,  // the action bar ("Options")
  STATE_SORTBY_MENU = 3,   // the sort bar ("Sort By", "Reverse" in a route)
} GROUP_MGR_INPUT_STATE;

typedef enum {
  MODE_INVALID = 0, MODE_BROWSE = 1, MODE_EDIT_GROUP = 2, MODE_EDIT_ROUTE = 3, MODE_MULTI_SELECT = 4,
  MODE_SEARCH = 5, MODE_PASTE = 6, MODE_WAYPOINTSETTINGS = 7, MODE_REORDER_WAYPOINT_IN_ROUTE = 8,
  MODE_TRAILIX_SETTINGS = 9,
} GROUP_MGR_MODE;

typedef enum {
  GROUP_MULTI_SELECT_INVALID = 0, GROUP_MULTI_SELECT_DELETE = 1, GROUP_MULTI_SELECT_EXPORT = 2,
  GROUP_MULTI_SELECT_DUPLICATE = 3, GROUP_MULTI_SELECT_MOVE = 4, GROUP_MULTI_SELECT_SHARE = 5,
  GROUP_MULTI_SELECT_LOCK = 6, GROUP_MULTI_SELECT_SHOW = 7, GROUP_MULTI_SELECT_HIDE = 8,
  GROUP_MULTI_SELECT_SETWAYPOINTICON = 9, GROUP_MULTI_SELECT_EXPORT_TO_CORVIO = 10,
} GROUP_MGR_MULTI_SELECT_MODE;

typedef enum {
  SORTBY_ATOZ = 0, SORTBY_ZTOA = 1, SORTBY_NEWEST = 2, SORTBY_OLDEST = 3, SORTBY_DISTANCE = 4, SORTBY_ICON = 5,
} SORTBY_ORDER;

enum {
  NAV_GROUP_LIST_MAX = 3150,   // items of one directory, selections, undo entries
  NAV_GROUP_PAGE_ROWS = 6,
  NAV_GROUP_PATH_LEVELS = 16,
  NAV_GROUP_PATH_ENTRY = 20,   // bytes of one path name (a route name)
  NAV_GROUP_PATH_BYTES = 22,   // with room for a wide terminator
};

// The pop-up records: one head so that one pointer serves every kind.
struct tagPOPUP_WINDOW;
typedef void (*POPUP_DRAW_FUNC)(struct tagPOPUP_WINDOW* pWindow, BITMAP* pBitmap);
typedef BOOLEAN (*POPUP_KEY_FUNC)(struct tagPOPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
typedef void (*POPUP_DESTROY_FUNC)(struct tagPOPUP_WINDOW* pWindow);
typedef struct tagPOPUP_WINDOW {
  const char* const* strTitle;  // none for menus
  BOOLEAN bActive;              // only an active window is drawn and gets keys
  POINT ptAnchor;
  S32 nWidth, nHeight;          // 0 for menus
  const char* const* const* ppStrFooter;
  POPUP_DRAW_FUNC pDrawFunc;
  POPUP_KEY_FUNC pKeyHandleFunc;
  POPUP_DESTROY_FUNC pDestoryFunc;  // under RES_NAV_DATA when the window closes
  void* pData;
} POPUP_WINDOW;

typedef struct {
  POPUP_WINDOW parent;
  const char* pStrMessage;
  U32 nUINoteCountdown;  // seconds
  BOOLEAN (*pExitHandleFunc)(void);
} POPUP_ALARMWINDOW;

typedef enum {
  GROUP_MGR_MENU_ITEM_STATE_IDLE = 0,
  GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED = 1,
  GROUP_MGR_MENU_ITEM_STATE_EXPANDED = 2,
} GROUP_MGR_MENU_ITEM_STATE;

typedef struct tagGROUP_MGR_MENU_ITEM {
  GROUP_MGR_MENU_ITEM_STATE status;
  const char* const* strName;
  struct tagGROUP_MGR_MENU_ITEM* parent;
  struct tagGROUP_MGR_MENU_ITEM* first_child;
  void (*p2Function)(U32);
  struct tagGROUP_MGR_MENU_ITEM* last;  // previous sibling
  struct tagGROUP_MGR_MENU_ITEM* next;
} GROUP_MGR_MENU_ITEM;

typedef struct tagPOPUP_MENU_INDOW {
  POPUP_WINDOW parent;
  GROUP_MGR_MENU_ITEM* pMenu;  // the first top-level entry
  BOOLEAN bVeticalCentered;
  void* pData;
} POPUP_MENU_WINDOW;

// ---- Lifecycle (navigation task; the menu task opens) ----
void T_NAV_GROUP_vSetup(void);
void T_NAV_GROUP_vReset(void);     // a navigation reset: closes with garbage collection
void T_NAV_GROUP_vShutdown(void);  // task shutdown: closes, leaves the menu state
void T_NAV_GROUP_vExitDialog(void);  // closes the window only (dialogs opened from outside)
S32 T_NAV_GROUP_vWindowExist(void);  // TRUE while open
BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void);
BOOLEAN T_NAV_GROUP_vKeepInputStateMode(void);  // TRUE only while closed
void T_NAV_GROUP_vNavGroup(void);

// ---- Directory and list ----
BOOLEAN T_NAV_GROUP_bEnterGroup(U16 u16Group, U16 u16ChildToHighlight);
BOOLEAN T_NAV_GROUP_bEnterRoute(U16 u16Route, U16 u16ChildToHighlight);
void T_NAV_GROUP_vOpenDirectory(U32 u32Ignored);
void T_NAV_GROUP_vRefreshDirectory(void);  // the stored data changed
void T_NAV_GROUP_vRefreshData(void);       // the whole store changed: back to the default group
void T_NAV_GROUP_vSetDirectoryForRender(void);
void T_NAV_GROUP_vSwitchToBrowseMode(void);
void T_NAV_GROUP_vReturnToBrowseState(void);
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_NAV_GROUP_vSetCurrentHighlight(int nUid);
void T_NAV_GROUP_vSelectItem(U32 u32Ignored);
void T_NAV_GROUP_vGetRootPath(void);
void T_NAV_vCheckShowItemExist(U16 u16Link);

// ---- Timed note ----
// The caller keeps the text alive; the note goes after the seconds or at the next key.
void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pText, U32 u32Seconds);
void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pText, U32 u32Seconds);
void T_NAV_vHandleUpdateNAVUITimer(void);  // the one-second tick
BOOLEAN T_NAV_GROUP_vExitAlarmMessage(void);

// ---- Sorting ----
void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER sortByOrder);
void T_NAV_GROUP_vCalDistance(POINT ptWaypointMM, double* pfdistance);  // vessel to point, user unit
void T_NAV_GROUP_vCalGroupDistance(U16 indexGroup, double* pfdistance);

// ---- Keys, drawing ----
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_GROUP_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// While the window is open: each row it lists where its keys are, narrow, top down, and TRUE: the
// innermost flyout's entries, a dialog's title and rows, or else its "Sort By" and "Options"
// bars and its item rows. FALSE while it is closed.
BOOLEAN T_NAV_GROUP_bVisitShownRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx);

// ---- Embedded chart and visible waypoints ----
void T_NAV_GROUP_vComputeChartScale(void);
void T_NAV_GROUP_vComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight);
void T_NAV_GROUP_vShowGroupList(U16 u16Group);        // a group's items, nested ones too, frame the chart
void T_NAV_GROUP_vCheckWPVisible(U16 u16Group);       // marks one group's waypoints, recursively
void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void);  // rebuilds from the root
void T_NAV_GROUP_vSetWaypointVisible(int nIndex);
BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 u32Slot);  // FALSE from 3000

// ---- Search ----
typedef enum {
  SEARCHBY_NAME = 0, SEARCHBY_DATE = 1, SEARCHBY_DISTANCE = 2, SEARCHBY_ICON = 3, SEARCHBY_ICON_CATEGORY = 4,
} SEARCHBY_MENU_MODE;
// A search criterion, or one item while it is compared with it.
typedef struct {
  U8 u8Status;
  double fDistance;                  // an item's distance from the vessel, nautical miles
  double fDistanceMin, fDistanceMax;  // nautical miles
  U8 u8Icon;                         // an item's: the icon number, 200 to 203 a group, route, track, Trailix
  U16 u16Depth;
  char sDateTime[24];  // a date text in the language's form (wide: two bytes a character)
  POINT pt;
  char sName[44];      // a name in the language's form
  U8 u8IconCategory;
} SEARCHBYMODE;
// Takes the criterion (pData, a SEARCHBYMODE) of the kind and lists what the whole tree holds
// that matches, each result with the directory it was found in.
void T_NAV_GROUP_vSearchData(void* pData, U32 u32Kind);
void T_NAV_GROUP_vRecursionGetData(U16 u16Group, U16 u16Parent, SEARCHBY_MENU_MODE eKind);
BOOLEAN T_NAV_GROUP_vComparionData(void* pData, SEARCHBY_MENU_MODE eKind);  // the item against the criterion
void T_NAV_GROUP_vSearchDelete(void);  // the confirmed "Delete" of the highlighted result
typedef struct {
  U16 u16Results, u16Highlighted;  // the result count, the highlighted result's index
  const U16* pu16Parents;          // per result: the group or route it was found in
  const U16* pu16GrandParents;     // that directory's parent (0xFFFF in the root)
  const U16* pu16ShownParents;     // per visible row
} NAV_GROUP_SEARCH_VIEW;
void T_NAV_GROUP_vGetSearchView(NAV_GROUP_SEARCH_VIEW* pView);

// ---- Information windows ----
// The Trailix information window of slot u32Trailix: over the open manager (bInManager TRUE) or
// on its own with the manager's keys and layer, as the chart's information key opens it.
void T_NAV_GROUP_vSelectedTrailixInfo(U32 u32Trailix, BOOLEAN bInManager);
typedef struct {
  U16 u16Route, u16ListCount, u16Highlight, u16First, u16Shown;
  const double* pBearings;   // per leg, as shown (true or magnetic)
  const double* pDistances;  // per leg, internal units
  U32 u32Width;              // as last drawn
} NAV_GROUP_ROUTE_INFO_VIEW;
void T_NAV_GROUP_vGetRouteInfoView(NAV_GROUP_ROUTE_INFO_VIEW* pView);
U32 T_NAV_GROUP_u32TrailixInfoWidth(void);  // as last drawn

// ---- Copies between shared and locked data (RES_NAV_DATA held by the caller) ----
// The first local waypoint of status 1 or 3 equal in kind, status, icon, depth, time, position
// and the 12 name bytes (visibility not compared); 0xFFFF when none.
U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);
// A new stored route of pEditRoute's kind with its waypoints (copies where of the other kind).
U16 T_NAV_GROUP_u16CopyRouteContent(const ROUTE* pEditRoute);
// A new group of kind bNotShared under ToParentIndexGroup holding copies of the content.
U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 FromIndexGroup, U16 ToParentIndexGroup, BOOLEAN bNotShared);
// What the store links into uToParentGroup: the item, or its copy of the group's kind (a copied
// group is linked by the copy itself); 0xFFFF for a missing item. Only in the browse, edit and
// paste modes; otherwise the item unchanged.
U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bDestNotShared, U16 uToParentGroup, U16 nUidLinkToAdd);
// The item linked in uParentGpIndex becomes of kind bDestNotShared (a copy takes its place):
// 1 done or nothing to do, -1 when the store had no room for a copy.
S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 uId, U16 uParentGpIndex, BOOLEAN bDestNotShared);

// ---- Saving edited items: the commit operations of the edit windows (pData the record,
// u32Index its link word, 0xFFFF for a new item) ----
typedef struct {
  TRACK_HEADER trackHeader;  // only sName is edited
  U8 u8TrackVisible, u8TrackStyle, u8TrackColor;
} TRACK_INFO;
typedef struct {
  TRAILIX_HEADER TrailixHeader;  // only sName is edited
  U8 u8TrailixVisible, u8TrailixStyle, u8TrailixColor;
} TRAILIX_INFO;
void T_NAV_GROUP_vSaveWaypoint(void* pData, U32 u32Index);
void T_NAV_GROUP_vSaveRouteHeader(void* pData, U32 u32Index);
void T_NAV_GROUP_vSaveGroupHeader(void* pData, U32 u32Index);
void T_NAV_GROUP_vSaveTrack(void* pData, U32 u32Index);
void T_NAV_GROUP_vSaveTrailix(void* pData, U32 u32Index);
void T_NAV_GROUP_vWaypointSaveAs(void* pData, U32 u32Index);
void T_NAV_GROUP_vSaveAsRouteHeader(void* pData, U32 u32Index);
void T_NAV_GROUP_vDoSaveAsTrack(void* pData, U32 u32Index);

// ---- The editors opened over any view from the chart's cursor and last-item menus (the
// accepted click when open; FALSE, nothing open, for an item in use or a word naming none) ----
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Waypoint);  // a waypoint link word
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route);        // a route number
// An autopilot track's editor; bInside: from the manager's own list (no keys or layer of its own).
void T_NAV_GROUP_vEditSelectedTrailix_Setup(U16 u16Trailix, BOOLEAN bInside);

// ---- Default names (any task; the store calls them for unnamed items) ----
const char* T_NAV_GROUP_pGetDefaultWaypointName(void);            // "WP012" ("IC012" with 'SICE'); 'SWID'
const char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void);  // wide "012"; 'SWID'
const char* T_NAV_GROUP_pGetDefaultRouteName(void);  // "RT003" of the first free slot; none when full
void T_NAV_GROUP_vUpdateGroupNameCounter(void);       // 'SGID' + 1

// ---- What tests read ----
typedef struct {
  GROUP_MGR_INPUT_STATE eState;
  GROUP_MGR_MODE eMode;
  SORTBY_ORDER eSort;
  U16 u16CurrentGroupID, u16ParentGroupID;
  U16 u16ListCount;
  const U16* pu16List;
  U16 u16FirstShown, u16ShownCount, u16Highlight;
  const U16* pu16Shown;
  U16 u16PathDepth;
  const char (*pPath)[NAV_GROUP_PATH_BYTES];
  const char* pInstruction;
  const char* pHighBar;
  const char* pLowBar;
  U16 u16SelectedCount;
  const U16* pu16Selected;
  const U16* pu16SelectedParents;
  const POPUP_WINDOW* pPopup;
  const POPUP_ALARMWINDOW* pNote;
} NAV_GROUP_VIEW;
void T_NAV_GROUP_vGetView(NAV_GROUP_VIEW* pView);
// Tests: the state of a unit that never opened the manager (closed, A to Z, no selection).
void T_NAV_GROUP_vResetForTest(void);
// Tests: multi-select in a given mode (what the bulk operations start).
void T_NAV_GROUP_vStartMultiSelectForTest(GROUP_MGR_MULTI_SELECT_MODE eMode);
// Tests: a group or route edit on u16Item in the given mode (what "Add/Remove" and "Reorder" start).
void T_NAV_GROUP_vStartEditForTest(GROUP_MGR_MODE eMode, U16 u16Item);

// ---- Waypoint settings and the Mark actions' icon pickers (navigation task; the settings
// dialog is a menu action the menu task runs) ----
void T_NAV_GROUP_vWaypointSettings_Setup(void);  // "Waypoint Settings" over the current view
// "New Waypoint Icon" for a mark at the cursor (or the vessel without one) or at the vessel:
// the position is taken now; Save or MARK creates the waypoint there, EXIT nothing. Without a
// position only the rejected click.
void T_NAV_GROUP_vSelectWaypointIconForMark(void);
void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void);
// The manager's layer while one of its dialogs is shown outside it: the dialog alone.
void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_NAV_GROUP_vTrailixSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_NAV_GROUP_vTrailixInfoSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
