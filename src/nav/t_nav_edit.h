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

#include "g_fonts.h"
#include "u_wstring.h"

// Stepping a name character with the cursor key: the character after (before) c in the
// language's alphabet, wrapping at its ends; a character not in it (the zero byte included)
// steps to the first (last) one. A language above 26 counts as English.
char T_NAV_cNextCharInAlphabet(U32 u32Language, char c);
char T_NAV_cPrevCharInAlphabet(U32 u32Language, char c);
// The same over 16-bit characters: while the current language is English the shared 16-bit
// English alphabet, else the alphabet of the language passed (an 8-bit one as units below 256).
U16 T_NAV_u16NextWCharInAlphabet(U32 u32Language, U16 c);
U16 T_NAV_u16PrevWCharInAlphabet(U32 u32Language, U16 c);
// The language's name alphabet: 8-bit for languages 0 to 21, 16-bit (high byte first) from 22.
const char* T_NAV_EDIT_pcAlphabet(U32 u32Language);

// Waypoint kind words: a Korean or Chinese waypoint name's first 16-bit unit is a kind code
// 0xFDD0..0xFDED, shown as the word, or 0xFDFF for none (the end entry, index 30, no word).
typedef struct {
  const ARRAY_OF_STRING_PTRS* sName;  // null in the end entry
  U16 u16Id;
} CHINESE_WPT_TYPE;
enum { T_NAV_EDIT_KIND_ENTRIES = 31 };
const CHINESE_WPT_TYPE* T_NAV_EDIT_sGetChineseWyptType(U8 u8Index);  // an index above 30 gives the end entry
U8 T_NAV_EDIT_u8GetChineseWyptIndex(U16 u16Code);                    // 30 for a code no entry has
// The 31-step cycle of a kind slot; an unknown code steps to 0xFDD0 forward, 0xFDED backward.
U16 T_NAV_EDIT_u16NextChineseWaypoint(U16 u16Code);
U16 T_NAV_EDIT_u16PrevChineseWaypoint(U16 u16Code);
// The kind word's width in the current language; 2 for a code no entry has.
U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, U16 u16Code);
// Draws the kind word and advances the anchor; an unknown code only moves it 2 pixels.
void T_NAV_EDIT_vPutChineseWypt(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont, U16 u16Code);

// A name's width: in Korean and Chinese its kind word (2 when the first unit is no kind code)
// plus the rest, elsewhere the text's width.
U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pName);
// The width the name drawing below tests against the clip rectangle's right edge.
U32 T_NAV_EDIT_u32DrawnNameWidth(const FONT_DEF* pFont, const char* pName);
// Draws a waypoint, route or track name 3 pixels above the anchor (the anchor moves), whole or not
// at all: nothing when the anchor is outside the clip rectangle or the name would pass its right
// edge. The name (8-bit or 16-bit, at most 40 characters drawn) is not changed.
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pName);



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
// While a picker is open: the rows it shows, the sort row ("Sort By") while it shows, then the
// entries of its window, each in narrow characters with whether it is highlighted; FALSE when no
// picker is open. Takes RES_NAV_EDIT, then RES_NAV_DATA.
BOOLEAN T_NAV_EDIT_bVisitPickerRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx);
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
// Every setup runs in the caller's task and takes RES_NAV_EDIT; the callbacks receive the slot or
// index of the item. A slot or index outside the store opens nothing.

// The current track's appearance ('SCTV', 'SNCP', 'SNCC') and the new tracks' ('SNDV', 'SNDS',
// 'SNRC', 'SNDC').
void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void);
void T_NAV_EDIT_vTrackDefaultsSetup(void);
// The editor of stored track nIndex (0 to 49): name, visibility, style and colour.
void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), const char* const* pTitle);
// The answers of the track dialogs' "Save Changes?" (message-box task; they take RES_NAV_EDIT).
void T_NAV_vECTSave(void);
void T_NAV_vEDTSave(void);
void T_NAV_vETSave(void);
void T_NAV_vETCancel(void);

// The editor of stored waypoint nIndex (a used slot of any table): name, position and icon.
void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), const char* const* pTitle);
// The answers of its "Save Changes?".
void T_NAV_vEWSave(void);
void T_NAV_vEWCancel(void);

// The editor of stored route slot nIndex (0 to 49): its name and its waypoint list, picked from
// all waypoints (this unit's and the networked ones).
void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), const char* const* pTitle);
// Its keys (TRUE: consumed), and the store and cancel steps that its confirmation boxes answer
// with (they take RES_NAV_EDIT). A route of fewer than two waypoints is never stored.
BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vERSave(void);
void T_NAV_vERCancel(void);

// The route picker: FALSE, with nothing opened, when no route is stored. With bAskDirection a
// "Direction" row comes first; pSelect gets the route slot and whether it is travelled reversed.
// With a confirmation text a choice is asked first; these answer it.
BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, void (*pSelect)(U32, BOOLEAN), const char* const* pConfirmation,
                                     const char* const* pTitle);
void T_NAV_vSRSelect(void);
void T_NAV_vSRCancel(void);
// The track picker: FALSE, with nothing opened, when no track is stored; pSelect gets the slot.
BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_EDIT_SELECT_FN pSelect, const char* const* pConfirmation,
                                     const char* const* pTitle);
void T_NAV_vSTSelect(void);
void T_NAV_vSTCancel(void);
// A route's waypoints with the distance and bearing of each leg, computed at opening.
void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, const char* const* pTitle);
// A 61 x 17 tab with an up and/or a down arrow at the anchor (lower-left).
void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown);


