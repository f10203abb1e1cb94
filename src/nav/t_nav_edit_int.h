// Inside the nav edit dialogs: how each dialog hooks into the frame, the frame's opening and
// closing steps, and the drawing helpers the dialogs share. Everything here runs with
// RES_NAV_EDIT held unless it says otherwise.
#pragma once

#include "g_bmp.h"
#include "g_truetype.h"
#include "t_messagebox.h"
#include "t_nav_edit.h"

// One dialog: its drawer (null: drawn by nothing) and key handler (TRUE: consumed).
typedef struct {
  void (*pfnRender)(BITMAP* pBitmap);
  BOOLEAN (*pfnHandleKeys)(const MSG_KEY_CHANGE* pMsg);
} NAV_EDIT_DIALOG;
// Each dialog's file installs its entry at start-up.
void T_NAV_EDIT_vInstallDialog(NAV_EDIT_STATE eState, const NAV_EDIT_DIALOG* pDialog);

// The open dialog's state and title.
NAV_EDIT_STATE T_NAV_EDIT_eGetState(void);
void T_NAV_EDIT_vSetState(NAV_EDIT_STATE eState);
NAV_EDIT_STATE T_NAV_EDIT_eGetSavedState(void);
void T_NAV_EDIT_vSetSavedState(NAV_EDIT_STATE eState);
DB_TEXT_TABLE T_NAV_EDIT_pGetTitle(void);

// Opening steps 2 to 4: title and state set, the keys registered for the navigation task, and
// the layer with pfnDraw (the frame's own draw function when null).
void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, DB_TEXT_TABLE pTitle, DRAW_FUNCTION* pfnDraw);
// The closing steps: state none, keys and layer released; nothing when already closed.
void T_NAV_EDIT_vClose(void);

// ---- the pickers ----
enum { NAV_EDIT_SORTED_INDEXES = 12000, NAV_EDIT_ROW_TEXT = 48 };
// The waypoint and lake-list pickers' record.
typedef struct {
  S32 nPosition;  // highlighted row as a list index; -1 the "Sort By" row
  S32 nTop;       // list index of the first row; -1 with the "Sort By" row first
  U16* au16SortedIndexes;
  U32 nCount;
  NAV_WPT_SORT_ORDER eSortBy;
  NAV_LAKELIST_SORT_ORDER eSortByLakeList;
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  NAV_EDIT_SELECT_FN pSelect;
  DB_TEXT_TABLE pConfirmation;
} NAV_WPT_SEL;
NAV_WPT_SEL* T_NAV_EDIT_pWptSel(void);
// Both lake modes off (the point picker opens).
void T_NAV_EDIT_vClearLakeModes(void);
// The text of the picker's row for an entry (a waypoint or lake record index), in the string
// form of the current language; empty for an entry that has gone. Takes RES_NAV_DATA's hold
// from the caller.
void T_NAV_EDIT_vWptSelRowText(U32 u32Index, char* pOut, U32 u32Size);
// The index buffer that the pickers and the route editor share.
U16* T_NAV_EDIT_pu16SortedIndexes(void);
// The popup width that the waypoint and point pickers remember between drawings.
extern U32 u32GotoMenuWidth;
// The sort choices: "Name" to "Trailixs" and their values.
extern const DB_TEXT_TABLE aSortByChoices[7];
extern const U32 aSortByValues[7];
// 'SIPF', F_DD_MM_MMM when unset.
NAV_FORMAT_ENUM T_NAV_EDIT_ePositionFormat(void);

// Drawing shared by the pickers: the popup's place and size, its frame and title, the
// "Sort By" row (u32Choices offered, u32Known that may name the current value), an entry row, the scroll footer and the position panel of a point.
typedef struct {
  S32 x, W;            // left edge and width
  S32 bottom, height;  // of the list box
  BOOLEAN bScrolls;
  DB_TEXT_TABLE pTitle;
} NAV_PICKER_FRAME;
void T_NAV_EDIT_vPickerGeometry(S32 nTop, U32 nCount, S32 W, NAV_PICKER_FRAME* f);
void T_NAV_EDIT_vDrawPickerFrame(BITMAP* b, const NAV_PICKER_FRAME* f, U32 lang);
void T_NAV_EDIT_vDrawSortRow(BITMAP* b, const NAV_PICKER_FRAME* f, BOOLEAN bHighlighted, U32 lang,
                             const DB_TEXT_TABLE* pChoices, const U32* pValues, U32 u32Choices, U32 u32Known,
                             U32 u32Current, U32 u32WidthChoices);
void T_NAV_EDIT_vDrawEntryRow(BITMAP* b, const NAV_PICKER_FRAME* f, S32 rowBottom, const char* pText,
                              BOOLEAN bHighlighted, BOOLEAN bLine);
void T_NAV_EDIT_vDrawScrollFooter(BITMAP* b, const NAV_PICKER_FRAME* f, S32 rowsBottom, BOOLEAN bUp, BOOLEAN bDown);
void T_NAV_EDIT_vDrawPositionPanel(BITMAP* b, const NAV_PICKER_FRAME* f, POINT ptMM, U32 u32DateTime,
                                   NAV_FORMAT_ENUM eFormat, U32 lang);

// Queues a confirmation box (No on the left, Yes on the right); its answers run in the
// message-box task and take RES_NAV_EDIT themselves.
void T_NAV_EDIT_vConfirm(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes);
// Tests only: the last box queued (its answers; null when none since the last look).
typedef struct {
  MESSAGEBOX_FUNCTION pNo, pYes;
} NAV_EDIT_CONFIRMATION;
NAV_EDIT_CONFIRMATION T_NAV_EDIT_tTakeConfirmationForTest(void);

// The accepted or rejected click.
void T_NAV_EDIT_vClick(BOOLEAN bGood);
// A cursor key event's direction (CURSOR_NORTH, _EAST, _SOUTH, _WEST) or 0 for any other event.
CURSOR_POSITION T_NAV_EDIT_eDirection(const MSG_KEY_CHANGE* pMsg);
// Clicks on the first event of a press only.
void T_NAV_EDIT_vClickFirst(const MSG_KEY_CHANGE* pMsg, BOOLEAN bGood);

// Colour n of the global colour table and the fonts of the dialogs (the Unicode font of the same
// size in the wide-text languages).
COLOR T_NAV_EDIT_color(U32 u32Number);
const FONT_DEF* T_NAV_EDIT_pRegular(U32 u32Size);
const FONT_DEF* T_NAV_EDIT_pBold(U32 u32Size);
void T_NAV_EDIT_vFill(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h);
void T_NAV_EDIT_vBox(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h);
void T_NAV_EDIT_vLine(BITMAP* pBitmap, U32 u32Color, S32 x0, S32 y0, S32 x1, S32 y1);
S32 T_NAV_EDIT_s32Width(const FONT_DEF* pFont, const char* pText);
void T_NAV_EDIT_vText(BITMAP* pBitmap, const FONT_DEF* pFont, U32 u32Color, S32 x, S32 y, const char* pText);
// Three nested highlight outlines (colour 241) h, h-2 and h-4 high from (x, y).
void T_NAV_EDIT_vHighlight(BITMAP* pBitmap, S32 x, S32 y, U32 u32Width, U32 u32Height);
