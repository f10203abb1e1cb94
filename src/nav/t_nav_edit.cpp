// The frame of the nav edit dialogs: which dialog is open, its opening and closing, the one
// draw function and key handler, and the drawing the dialogs share (title bar, scroll footer,
// bold box).
#include "t_nav_edit.h"

#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_nav_edit_int.h"
#include "u_wstring.h"

extern const ICON QZ_Ornax_Footer_Both, QZ_Ornax_Footer_Up, QZ_Ornax_Footer_Down;

enum : U32 { EVERY_KEY_BUT_CURSOR = 0x1FFEF, EVERY_KEY_OF_THE_DIALOG = 0x1FFFE };

// ---- state (RES_NAV_EDIT) ----
static NAV_EDIT_STATE s_eNavEditState = NAV_EDIT_NONE;
// State that T_NAV_EDIT_vResetState_PointAction returns to when the point action fly-out ends;
// NAV_EDIT_NONE when nothing is saved.
static NAV_EDIT_STATE s_eNavEditStateSaved = NAV_EDIT_NONE;
// Only the pointer is kept, so the table passed to T_NAV_EDIT_vOpen must outlive the dialog.
static DB_TEXT_TABLE s_pNavEditTitle = nullptr;
// Indexed by state. Static storage starts zeroed, so a state without an installed dialog has null
// functions, which the drawing and key code test before calling.
static NAV_EDIT_DIALOG s_aDialogs[NAV_EDIT_STATE_COUNT];

// Copies the two function pointers, and a later call for the same state replaces them. The cast
// turns a negative state into a large number, so one comparison covers both ends of the table. It
// can run from another module's static initialiser, since the table is zeroed before such code
// starts.
void T_NAV_EDIT_vInstallDialog(NAV_EDIT_STATE eState, const NAV_EDIT_DIALOG* pDialog)
{
  if ((U32)eState < NAV_EDIT_STATE_COUNT && pDialog) s_aDialogs[eState] = *pDialog;
}

// These plain accessors take no lock: they are for dialog code that already runs under
// RES_NAV_EDIT. T_NAV_EDIT_eState is the form for callers that don't hold it.
NAV_EDIT_STATE T_NAV_EDIT_eGetState(void) { return s_eNavEditState; }
void T_NAV_EDIT_vSetState(NAV_EDIT_STATE eState) { s_eNavEditState = eState; }
NAV_EDIT_STATE T_NAV_EDIT_eGetSavedState(void) { return s_eNavEditStateSaved; }
void T_NAV_EDIT_vSetSavedState(NAV_EDIT_STATE eState) { s_eNavEditStateSaved = eState; }
DB_TEXT_TABLE T_NAV_EDIT_pGetTitle(void) { return s_pNavEditTitle; }

NAV_EDIT_STATE T_NAV_EDIT_eState(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  const NAV_EDIT_STATE e = s_eNavEditState;
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return e;
}

// ---- opening and closing ----

void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, DB_TEXT_TABLE pTitle, DRAW_FUNCTION* pfnDraw)
{
  // State and title are set before the keys and the layer are registered, so the first key or
  // drawing finds them in place.
  s_pNavEditTitle = pTitle;
  s_eNavEditState = eState;
  // The cursor key is registered separately because it needs CURSOR_4 and other flags, while the
  // rest pass NOT_CURSOR_KEY.
  U_KEYBOARD_bRegisterKeys(M_NAV, EVERY_KEY_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  // A null pfnDraw selects the common draw function. The AIS list passes its own, and
  // T_NAV_EDIT_vRender skips that state.
  U_VIEW_bRegisterLayer(pfnDraw ? pfnDraw : T_NAV_EDIT_vRender, NAV_EDIT_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE,
                        nullptr, nullptr, nullptr);
}

// Takes no lock itself, so the caller must hold RES_NAV_EDIT. The test for NAV_EDIT_NONE makes a
// second close do nothing, so keys and layer are released once per opening.
void T_NAV_EDIT_vClose(void)
{
  if (s_eNavEditState == NAV_EDIT_NONE) return;
  s_eNavEditState = NAV_EDIT_NONE;
  U_KEYBOARD_bUnregisterKeys(M_NAV, EVERY_KEY_OF_THE_DIALOG);
  U_VIEW_bUnRegisterLayer(NAV_EDIT_LAYER);
}

// Called from the navigation task and the chart-slot set-up (other tasks): the lock keeps it
// from closing a dialog halfway through a key or a drawing.
void T_NAV_EDIT_vResetState(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  T_NAV_EDIT_vClose();
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Changes the state only while the fly-out is open: with 13 open and 12 saved, the state becomes
// 12 and the saved one 0. Keys and layer stay registered because the picker goes on using them. No
// lock is taken here.
void T_NAV_EDIT_vResetState_PointAction(void)
{
  if (s_eNavEditState == NAV_EDIT_SELECT_TWR_POINT_ACTION) s_eNavEditState = s_eNavEditStateSaved;
  s_eNavEditStateSaved = NAV_EDIT_NONE;
}

// The close and the write of 'SNWS' happen under one hold of the lock. The write is made even when
// no dialog was open, since T_NAV_EDIT_vClose then just returns.
void T_NAV_EDIT_vReset(U32 u32Priority)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  T_NAV_EDIT_vClose();
  H_DATABASE_bUpdateEverythingU32(FCC("SNWS"), 0, u32Priority, D_UNKNOWN, nullptr, (U32)-1);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// ---- drawing and keys ----

void T_NAV_EDIT_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  const U32 e = (U32)s_eNavEditState;
  // The range test comes before the table is indexed, and a state with no pfnRender draws nothing.
  if (e != NAV_EDIT_NONE && e != NAV_AIS_LIST && e < NAV_EDIT_STATE_COUNT && s_aDialogs[e].pfnRender)
    s_aDialogs[e].pfnRender(pBitmap);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// The open dialog gets the key first. What it leaves is either refused with a bad click or
// returned as FALSE, so that the caller can pass it on. Each return path must give RES_NAV_EDIT
// back.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (s_eNavEditState == NAV_EDIT_NONE) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  const U32 e = (U32)s_eNavEditState;
  const BOOLEAN bConsumed = e < NAV_EDIT_STATE_COUNT && s_aDialogs[e].pfnHandleKeys && s_aDialogs[e].pfnHandleKeys(pMsg);
  // The lock is given back before the view update is signalled, because the drawing that follows
  // needs RES_NAV_EDIT itself.
  if (bConsumed) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
  }
  // The handler may have closed its dialog without consuming the key. The key then goes on to the
  // chart instead of being refused below.
  if (s_eNavEditState == NAV_EDIT_NONE) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  // The chart's own keys do nothing while a dialog is open; POWER, VIEW and MENU go on.
  if (pMsg->key & (KEY_BIT_GOTO | KEY_BIT_INFO | KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT | KEY_BIT_MARK)) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
  }
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return FALSE;
}

// ---- key helpers ----

static NAV_EDIT_CONFIRMATION s_lastConfirmation = {nullptr, nullptr};

// The answers are noted before the box is set up, so T_NAV_EDIT_tTakeConfirmationForTest can fetch
// them. A newer question overwrites the note.
void T_NAV_EDIT_vConfirm(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes)
{
  s_lastConfirmation = {pNo, pYes};
  T_MESSAGEBOX_vSetupConfMessageWithTitle(pStatement, pNo, pYes, TRUE, 0);
}

// Hands out the noted answers once: a second call without a new question gives two null pointers.
NAV_EDIT_CONFIRMATION T_NAV_EDIT_tTakeConfirmationForTest(void)
{
  const NAV_EDIT_CONFIRMATION c = s_lastConfirmation;
  s_lastConfirmation = {nullptr, nullptr};
  return c;
}

void T_NAV_EDIT_vClick(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// A message with a count of 2 or more stays silent.
void T_NAV_EDIT_vClickFirst(const MSG_KEY_CHANGE* pMsg, BOOLEAN bGood)
{
  if (pMsg->count <= 1) T_NAV_EDIT_vClick(bGood);
}

// Returns one of the four main directions, else 0, so callers can switch on it and let 0 fall to
// their default. Diagonals give 0, and so does a key value that holds more than the cursor bit.
CURSOR_POSITION T_NAV_EDIT_eDirection(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->key != KEY_BIT_CURSOR) return (CURSOR_POSITION)0;
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
    case CURSOR_EAST:
    case CURSOR_SOUTH:
    case CURSOR_WEST:
      return pMsg->cursor;
    default:
      return (CURSOR_POSITION)0;
  }
}

// ---- drawing helpers ----

COLOR T_NAV_EDIT_color(U32 u32Number) { return gCOLOR_pcolColorTable[u32Number & 0xFF]; }

// A size other than 14 or 19 gives the 17 font.
const FONT_DEF* T_NAV_EDIT_pRegular(U32 u32Size)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  switch (u32Size) {
    case 14: return wide ? arialuni_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
    case 19: return wide ? arialuni_size19_font_def_ptr : myriad_pro_size19_font_def_ptr;
    default: return wide ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  }
}

// In a Unicode language this returns the same fonts as T_NAV_EDIT_pRegular, so bold text looks no
// different there.
const FONT_DEF* T_NAV_EDIT_pBold(U32 u32Size)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  switch (u32Size) {
    case 14: return wide ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
    case 19: return wide ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr;
    default: return wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  }
}

// Empty and negative sizes are dropped before the cast to U32, which would turn -1 into
// 4294967295.
void T_NAV_EDIT_vFill(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT p{x, y};
  G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_color(u32Color), &p, (U32)w, (U32)h);
}

void T_NAV_EDIT_vBox(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT p{x, y};
  G_BOX_vDraw(pBitmap, T_NAV_EDIT_color(u32Color), &p, (U32)w, (U32)h);
}

void T_NAV_EDIT_vLine(BITMAP* pBitmap, U32 u32Color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a{x0, y0}, e{x1, y1};
  G_LINE_vDraw(pBitmap, T_NAV_EDIT_color(u32Color), &a, &e);
}

// A null text counts as width 0, matching T_NAV_EDIT_vText, which draws nothing for it.
S32 T_NAV_EDIT_s32Width(const FONT_DEF* pFont, const char* pText)
{
  return pText ? (S32)G_TRUETYPE_M_u32GetWidth(pText, pFont) : 0;
}

void T_NAV_EDIT_vText(BITMAP* pBitmap, const FONT_DEF* pFont, U32 u32Color, S32 x, S32 y, const char* pText)
{
  if (!pText) return;
  POINT p{x, y};
  G_TRUETYPE_M_vPut(pBitmap, pText, &p, T_NAV_EDIT_color(u32Color), pFont);
}

// The three outlines grow inwards, so the highlight stays within the rectangle given.
void T_NAV_EDIT_vHighlight(BITMAP* pBitmap, S32 x, S32 y, U32 u32Width, U32 u32Height)
{
  T_NAV_EDIT_vDrawBoldBox(pBitmap, T_NAV_EDIT_color(241), POINT{x, y}, u32Width, u32Height, 3);
}

void T_NAV_vDrawTitleBox(BITMAP* pBitmap, DB_TEXT_TABLE pTitle, U32 u32Language)
{
  if (!pTitle || u32Language >= NUMBER_OF_LANGUAGES) return;
  T_NAV_vDrawTitleBoxString(pBitmap, pTitle[u32Language]);
}

void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* pText)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const S32 W = pBitmap->pixels_wide;
  const FONT_DEF* font = wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  S32 T = T_NAV_EDIT_s32Width(font, pText);
  S32 textY = 423;
  // A title that does not fit with 38 pixels to spare is measured again in the 14 font, and its y
  // goes up by 2.
  if (T >= W - 38) {
    font = wide ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
    T = T_NAV_EDIT_s32Width(font, pText);
    textY = 425;
  }
  // The box is 384 wide until the text needs more. From T = 345 it is T + 39, which starts at 384
  // too, so the width grows without a jump.
  S32 B = 384;
  if (T + 38 < W)
    B = T > 344 ? T + 39 : 384;
  else
    B = W >= 384 ? W : 384;
  // Centres the box in the area right of the first 160 pixels. With W = 800 and B = 384, x is 128
  // + 160 = 288.
  const S32 x = (W - B - 160) / 2 + 160;
  T_NAV_EDIT_vBox(pBitmap, 32, x, 410, B, 50);
  // The fill is one pixel smaller on each side, so it leaves the frame visible.
  T_NAV_EDIT_vFill(pBitmap, 238, x + 1, 411, B - 2, 48);
  T_NAV_EDIT_vText(pBitmap, font, 35, (W - T - 160) / 2 + 160, textY, pText);
}

// The line runs at the anchor's height and the icon hangs below it, centred. The width must be at
// least the icon's, because the subtraction is unsigned.
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, POINT ptAnchor, U32 u32Width, BOOLEAN bUp, BOOLEAN bDown)
{
  if (!bUp && !bDown) return;
  const ICON* icon = bUp && bDown ? &QZ_Ornax_Footer_Both : bUp ? &QZ_Ornax_Footer_Up : &QZ_Ornax_Footer_Down;
  T_NAV_EDIT_vLine(pBitmap, 236, ptAnchor.x, ptAnchor.y, ptAnchor.x + (S32)u32Width, ptAnchor.y);
  const POINT at = {ptAnchor.x + (S32)((u32Width - G_ICON_u32GetWidth(icon)) / 2),
                    ptAnchor.y - (S32)G_ICON_u32GetHeight(icon)};
  G_ICON_vPut(pBitmap, icon, &at);
}

void T_NAV_EDIT_vDrawBoldBox(BITMAP* pDest, COLOR color, POINT ptAnchor, U32 u32Width, U32 u32Height,
                             U32 u32LineWidth)
{
  // Stops early when a further outline would have no size left: a box 4 high gets outlines of 4
  // and 2, even with a line width of 3.
  for (U32 i = 0; i < u32LineWidth && 2 * i < u32Width && 2 * i < u32Height; i++) {
    const POINT p{ptAnchor.x + (S32)i, ptAnchor.y + (S32)i};
    G_BOX_vDraw(pDest, color, &p, u32Width - 2 * i, u32Height - 2 * i);
  }
}
