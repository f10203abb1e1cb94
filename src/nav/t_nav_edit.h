// The nav edit dialogs (one open at a time, drawn on their own layer), the name alphabets
// and the drawing of waypoint, route and track names: what other modules call.
#pragma once

#include "ais.h"  // aisTargetINFO
#include "g_bmp.h"
#include "h_database.h"
#include "l_types.h"
#include "t_nav_twr_list.h"  // NAV_WPT_SORT_ORDER
#include "u_nav.h"           // NAV_FORMAT_ENUM
#include "u_wstring.h"
#include "u_keyboard.h"
#include "u_view.h"

// ---- Name alphabets and name drawing ----



// ---- Dialog frame: state, opening and closing, drawing and keys ----
// One dialog at a time, guarded by RES_NAV_EDIT (taken before RES_NAV_DATA and RES_AIS_DATA).
typedef enum tag_NAV_EDIT_STATE {
  NAV_EDIT_NONE = 0,
  NAV_EDIT_SELECT_TRACK = 1,
  NAV_EDIT_CURRENT_TRACK_APPEARANCE = 2,
  NAV_EDIT_TRACK = 3,
  NAV_EDIT_TRACK_DEFAULT = 4,
  NAV_EDIT_SELECT_WAYPOINT = 5,
  NAV_EDIT_WAYPOINT = 6,
  NAV_EDIT_SELECT_ROUTE = 7,
  NAV_EDIT_ROUTE = 8,
  NAV_EDIT_ROUTE_INFO = 9,
  NAV_EDIT_AIS_CPA_LIMIT = 10,
  NAV_AIS_LIST = 11,
  NAV_EDIT_SELECT_TWR_POINT = 12,
  NAV_EDIT_SELECT_TWR_POINT_ACTION = 13,
  NAV_EDIT_STATE_COUNT = 14,
} NAV_EDIT_STATE;

// The layer's draw function: the open dialog, under RES_NAV_EDIT.
void T_NAV_EDIT_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Offered every key first by the navigation task; TRUE when the key was consumed.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Closes the open dialog (keys and layer released); nothing when none is open. Takes
// RES_NAV_EDIT: call it before taking RES_NAV_DATA.
void T_NAV_EDIT_vResetState(void);
// From the point action fly-out back to its picker; the saved state is cleared in any case.
void T_NAV_EDIT_vResetState_PointAction(void);
// Closes the open dialog and stores 'SNWS' = 0 with that priority.
void T_NAV_EDIT_vReset(U32 u32Priority);
// The state of the open dialog (for the task's own checks and tests).
NAV_EDIT_STATE T_NAV_EDIT_eState(void);

// Shared drawing: the title bar centred right of the data-box column, the scroll footer and a
// box of nested outlines (each 1 pixel further right and up, 2 narrower and lower).
void T_NAV_vDrawTitleBox(BITMAP* pBitmap, DB_TEXT_TABLE pTitle, U32 u32Language);
void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* pText);
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, POINT ptAnchor, U32 u32Width, BOOLEAN bUp, BOOLEAN bDown);
void T_NAV_EDIT_vDrawBoldBox(BITMAP* pDest, COLOR color, POINT ptAnchor, U32 u32Width, U32 u32Height,
                             U32 u32LineWidth);



// ---- Pickers, lake lists, the point action fly-out, AIS limits and target list ----
// The waypoint and lake-list pickers. The choice goes to pSelect (a waypoint index, or a lake
// record index); with a confirmation text the choice asks first. Titles and texts are 27-language
// tables; the navigation task's titles are these.
extern const ARRAY_OF_STRING_PTRS Select_Waypoint_To_Move_Cursor_To, Select_Waypoint_to_Go_To,
    Select_Waypoint_to_Target, Select_Lake_to_Move_Cursor_To, Select_Lake;
typedef void (*NAV_EDIT_SELECT_FN)(U32 u32Index);
typedef enum {
  NAV_LAKELIST_SORT_BY_A_F = 0,
  NAV_LAKELIST_SORT_BY_G_L = 1,
  NAV_LAKELIST_SORT_BY_M_R = 2,
  NAV_LAKELIST_SORT_BY_S_Z = 3,
  NAV_LAKELIST_SORT_BY_HI_DEF = 4,
  NAV_LAKELIST_SORT_BY_SIZEOFLIST = 5,
} NAV_LAKELIST_SORT_ORDER;
// FALSE and nothing opened when there is no waypoint (or no lake under any letter range).
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle,
                                        BOOLEAN bDisplayNetworkedWaypoints);
BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle);
BOOLEAN T_NAV_EDIT_bSelectQWLakeListSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation,
                                          DB_TEXT_TABLE pTitle);
// The Yes and No answers of a picker's confirmation box (message-box task).
void T_NAV_vSWSelect(void);
void T_NAV_vSWCancel(void);
// Fills pu16Indexes (room for 12,000) with the records of lake list u32Type (0 the lake map's,
// 1 the fishing-spot one) that pass the filter, sorted by name; the number goes to the picker.
void T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U16* pu16Indexes, U32 u32Type);
// qsort comparators of two lake record indices (U16) by name, case of A to Z ignored.
int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2);
int T_NAV_EDIT_nCompareQWLakeListItemsByName(const void* pW1, const void* pW2);
// Comparison with 'A' to 'Z' folded to lower case, bytes unsigned: 1, -1 or 0. The bounded
// form compares at most u32Length characters (at least one).
S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2);
S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length);
// The lake-map lake's point in chart metres and its chart scale; nothing changed for an
// invalid record.
void T_NAV_vCopyLakeListPoint(U32 nIndex, POINT* ppt, S32* pnChartScale);

// The point picker: waypoints, routes' and (with the autopilot connected) autopilot tracks' ends
// sorted by 'SNWS'; with the autopilot a waypoint opens the action fly-out when allowed. Opens
// in any case; FALSE when the list is empty.
extern const ARRAY_OF_STRING_PTRS Select_Point_To_Move_Cursor_To, Select_Point_to_GoTo;
typedef void (*NAV_EDIT_POINT_FN)(const ST_POINT_TYPE_INDEX* pPoint);
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_EDIT_POINT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle,
                                        BOOLEAN bDisplayNetworkedpoints, BOOLEAN bIncludeTrlxStartEnd,
                                        BOOLEAN bAllowFlyoutPositionMenu);
// The Yes answers of the point picker's and the fly-out's confirmation boxes.
void T_NAV_vSelectTWRPoint(void);
void T_NAV_vSelectTWRPointAction(void);

// "AIS List": FALSE and nothing opened while 'SAIS' is not on or no target is heard.
BOOLEAN T_NAV_vAisTargetListSetup(void);
// The AIS code removed the target u32MMSI from table index nIndex (called with its table's lock
// held; the list applies it at its next key or drawing).
void T_NAV_vDeleteTargetListIndex(U32 u32MMSI, int nIndex);
// Moves the chart cursor onto the target (RES_AIS_DATA may be held); FALSE (rejected click)
// without the boat's position and heading or the target's position.
BOOLEAN T_NAV_vCursorToAisPoint(const aisTargetINFO* pAisInfo);
// The list's own draw function of the dialogs' layer.
void T_NAV_vAisRenderTargetList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// "CPA Limits": opens on the CPA row with 'SCPA' and 'STCP' as they stand.
void T_NAV_EDIT_vAisLimitsSetUp(void);
// The check key's saves: the value into its settings item when it was changed.
void T_NAV_EDIT_vAisLimitsSaveCPAUsingCheckKey(void);
void T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey(void);
// The Yes and No answers of "Save Changes?" (message-box task).
void T_NAV_vAisLimitsSave(void);
void T_NAV_vAisLimitsCancel(void);



// ---- Track appearance, track, waypoint and route editors, pickers and route information ----


