// The enhance dialogs of the imaging views (see t_n_history_enhance.h).
#include "t_n_history_enhance.h"

#include <stdio.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_n_history_fetch.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "u_keyboard.h"
#include "u_wstring.h"

// Runs three small settings dialogs from one shared body: a fixed table gives each dialog its
// layer, draw function, row count and settings keys, and a parallel state array holds its focus
// and texts. Opening a dialog sets its flag, registers its keys and adds its layer; closing undoes
// these three. Cursor keys go to the first open dialog, where they move the focus or step the
// focused setting straight in the database. Drawing reads the settings back each time, so no copy
// of a value is kept here.
enum {
  ENHANCE_TITLE = 0,
  ENHANCE_SENSITIVITY = 1,
  ENHANCE_CONTRAST = 2,
  ENHANCE_SHARPNESS = 3,
  ENHANCE_CONTOUR_MODE = 4,
  ENHANCE_NUM_ITEMS = 5,
  ENHANCE_KEYS = 0x1FFEF,
  ENHANCE_CURSOR_KEYS = KEY_BIT_CURSOR,
  ROW_HEIGHT = 54,
  BOX_WIDTH = 266,
};

// Row k of a dialog uses aKeys[k] and label k, so the keys must follow the item order of the enum;
// slot 0 is the title and has no key. u32Items is both the last focus position and the number of
// rows drawn.
typedef struct {
  LAYER_ID layer;
  DRAW_FUNCTION* pfRender;
  U32 u32Items;  // 4, or 3 for the down-looking dialog
  FOURCHARID aKeys[ENHANCE_NUM_ITEMS];
  const char* const* pTitle;
} ENHANCE_SPEC;

// bActive counts for the 360 dialog alone, since s_pbActive sends the other two to the history
// task's flags. The text pointers are borrowed from the static tables and stay null until the
// first draw.
typedef struct {
  BOOLEAN bActive;
  S32 s32Focus;
  BOOLEAN bNeedsInit;
  const char* apText[ENHANCE_NUM_ITEMS];
  const char* apSharp[4];
  const char* apContour[2];
} ENHANCE_STATE;

static const char* const s_txtSiTitle[] = U_WSTRING_TEXT27("SI Enhance");
static const char* const s_txtDiTitle[] = U_WSTRING_TEXT27("DI Enhance");
static const char* const s_txtSweepTitle[] = U_WSTRING_TEXT27("360 Enhance");
static const char* const s_txtSensitivity[] = U_WSTRING_TEXT27("Sensitivity");
static const char* const s_txtContrast[] = U_WSTRING_TEXT27("Contrast");
static const char* const s_txtSharpness[] = U_WSTRING_TEXT27("Sharpness");
static const char* const s_txtContour[] = U_WSTRING_TEXT27("Contour Mode");
static const char* const s_txtOff[] = U_WSTRING_TEXT27("Off");
static const char* const s_txtLow[] = U_WSTRING_TEXT27("Low");
static const char* const s_txtMed[] = U_WSTRING_TEXT27("Med");
static const char* const s_txtHigh[] = U_WSTRING_TEXT27("High");
static const char* const s_txtOn[] = U_WSTRING_TEXT27("On");

static const ENHANCE_SPEC s_aSpec[NUM_ENHANCE_DIALOGS] = {
    {SI_ENHANCE_LAYER, T_N_HISTORY_vRenderSiEnhance, 4,
     {0, FCC("SSSS"), FCC("SSSN"), FCC("SSSL"), FCC("SITM")}, s_txtSiTitle},
    {DI_ENHANCE_LAYER, T_N_HISTORY_vRenderDiEnhance, 3,
     {0, FCC("SDSS"), FCC("SDSN"), FCC("SDSL"), FCC("SDCM")}, s_txtDiTitle},
    {SWEEP_ENHANCE_LAYER, T_N_HISTORY_vRenderSweepEnhance, 4,
     {0, FCC("SMSS"), FCC("SMSN"), FCC("SMSL"), FCC("SMTM")}, s_txtSweepTitle},
};

// The focus starts at 1 because item 0 is the title.
static ENHANCE_STATE s_aState[NUM_ENHANCE_DIALOGS] = {{FALSE, 1, FALSE, {}, {}, {}},
                                                      {FALSE, 1, FALSE, {}, {}, {}},
                                                      {FALSE, 1, TRUE, {}, {}, {}}};

static void s_click(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// The side-looking and down-looking open flags are the history task's own (its reset closes
// those two dialogs).
static BOOLEAN* s_pbActive(ENHANCE_DIALOG e)
{
  if (e == ENHANCE_SIDE) return &T_N_HISTORY_tTask.bSiEnhanceDialogActive;
  if (e == ENHANCE_DOWN) return &T_N_HISTORY_tTask.bDiEnhanceDialogActive;
  return &s_aState[e].bActive;
}

static void s_open(ENHANCE_DIALOG e)
{
  s_click(TRUE);
  *s_pbActive(e) = TRUE;
  // The cursor pad is registered apart from the other keys, with options of its own, so s_close
  // has to release both masks.
  U_KEYBOARD_bRegisterKeys(M_HISTORY, ENHANCE_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_HISTORY, ENHANCE_CURSOR_KEYS, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  U_VIEW_bRegisterLayer(s_aSpec[e].pfRender, s_aSpec[e].layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_MENU_vRemoveMenus();
}

// Gives no click and does not check that the dialog is open; T_N_HISTORY_bEnhanceExit makes that
// check first.
static void s_close(ENHANCE_DIALOG e)
{
  *s_pbActive(e) = FALSE;
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_CURSOR_KEYS);
  U_VIEW_bUnRegisterLayer(s_aSpec[e].layer);
}

void T_N_HISTORY_vCreateSiEnhanceDialog(void) { s_open(ENHANCE_SIDE); }
void T_N_HISTORY_vCreateDiEnhanceDialog(void) { s_open(ENHANCE_DOWN); }
void T_N_HISTORY_vCreateSweepEnhanceDialog(void) { s_open(ENHANCE_SWEEP); }
void T_N_HISTORY_vDestroySweepEnhanceDialog(void) { s_close(ENHANCE_SWEEP); }

BOOLEAN T_N_HISTORY_bEnhanceOpen(ENHANCE_DIALOG e) { return *s_pbActive(e); }
S32 T_N_HISTORY_s32EnhanceFocus(ENHANCE_DIALOG e) { return s_aState[e].s32Focus; }

BOOLEAN T_N_HISTORY_bEnhanceExit(ENHANCE_DIALOG e)
{
  if (!*s_pbActive(e)) return FALSE;
  s_close(e);
  return TRUE;
}

void T_N_HISTORY_vEnhanceLanguageChanged(void)
{
  // Only raises the flags; the text pointers themselves are replaced in s_loadTexts, on the
  // drawing side.
  for (ENHANCE_STATE& s : s_aState) s.bNeedsInit = TRUE;
}

// One step east (+1) or west (-1) of the focused item; FALSE at its limit.
static BOOLEAN s_step(ENHANCE_DIALOG e, S32 s32Item, S32 s32Dir)
{
  const FOURCHARID key = s_aSpec[e].aKeys[s32Item];
  // Read afresh for every step, so a change made elsewhere is stepped from and not overwritten. A
  // key never written counts as 0.
  const U32 raw = T_N_HISTORY_u32Fetch(key);
  const S32 v = (S32)raw;
  BOOLEAN bOk = FALSE;
  switch (s32Item) {
    // The limit is tested before the step: 19 may still go east to 20 and -9 west to -10, so
    // sensitivity runs from -10 to 20. A stored 25 is refused east but can come back west to 24.
    case ENHANCE_SENSITIVITY: bOk = s32Dir > 0 ? v <= 19 : v >= -9; break;
    // Contrast runs from 1 to 20: west from 2 gives 1, and 1 is refused.
    case ENHANCE_CONTRAST: bOk = s32Dir > 0 ? v <= 19 : v >= 2; break;
    // Sharpness runs from 0 to 3, the indexes of apSharp.
    case ENHANCE_SHARPNESS: bOk = s32Dir > 0 ? v <= 2 : v > 0; break;
    default: {
      const BOOLEAN bOn = (raw & 0xFF) != 0;
      // Contour mode does not toggle: east turns it on, west turns it off, and asking for the
      // state it already has is refused, which s_key turns into the bad click.
      if (s32Dir > 0 ? bOn : !bOn) return FALSE;
      H_DATABASE_bUpdateValueU32(key, s32Dir > 0 ? 1 : 0, P_NORMAL);
      return TRUE;
    }
  }
  // The sum is signed and stored as its U32 bit pattern: west from 0 stores 0xFFFFFFFF, which the
  // cast above reads back as -1.
  if (bOk) H_DATABASE_bUpdateValueU32(key, (U32)(v + s32Dir), P_NORMAL);
  return bOk;
}

static void s_key(ENHANCE_DIALOG e, U32 u32Cursor)
{
  S32& focus = s_aState[e].s32Focus;
  const S32 last = (S32)s_aSpec[e].u32Items;
  switch (u32Cursor) {
    case CURSOR_NORTH: {
      // Item 1 is the top row, so north lowers the number. The focus stops at both ends instead of
      // wrapping, and stays at least 1 so that the title is never stepped.
      const BOOLEAN bMove = focus > 1;
      if (bMove) focus--;
      return s_click(bMove);
    }
    case CURSOR_SOUTH: {
      const BOOLEAN bMove = focus < last;
      if (bMove) focus++;
      return s_click(bMove);
    }
    case CURSOR_EAST: return s_click(s_step(e, focus, 1));
    case CURSOR_WEST: return s_click(s_step(e, focus, -1));
    default: return;
  }
}

BOOLEAN T_N_HISTORY_bEnhanceCursor(U32 u32Cursor)
{
  static const ENHANCE_DIALOG order[] = {ENHANCE_SIDE, ENHANCE_SWEEP, ENHANCE_DOWN};
  for (ENHANCE_DIALOG e : order) {
    if (!*s_pbActive(e)) continue;
    s_key(e, u32Cursor);
    // TRUE even when the step was refused or the cursor code is unknown: an open dialog takes the
    // key either way.
    return TRUE;
  }
  return FALSE;
}

// ---- drawing ----
static void s_loadTexts(ENHANCE_DIALOG e)
{
  ENHANCE_STATE& s = s_aState[e];
  // The null test covers the first draw, the flag a later change of language; otherwise the
  // pointers already loaded are kept.
  if (!s.bNeedsInit && s.apText[0]) return;
  const int l = nCurrentLanguage();
  const char* const* labels[ENHANCE_NUM_ITEMS] = {s_aSpec[e].pTitle, s_txtSensitivity, s_txtContrast, s_txtSharpness,
                                                  s_txtContour};
  for (U32 i = 0; i < ENHANCE_NUM_ITEMS; i++) s.apText[i] = labels[i][l];
  const char* const* sharp[4] = {s_txtOff, s_txtLow, s_txtMed, s_txtHigh};
  for (U32 i = 0; i < 4; i++) s.apSharp[i] = sharp[i][l];
  s.apContour[0] = s_txtOff[l];
  s.apContour[1] = s_txtOn[l];
  s.bNeedsInit = FALSE;
}

static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a = {x0, y0}, c = {x1, y1};
  G_LINE_vDraw(b, colorSonar(color), &a, &c);
}
static void s_box(BITMAP* b, U32 color, S32 x, S32 y, U32 w, U32 h, BOOLEAN bFilled)
{
  const POINT p = {x, y};
  bFilled ? G_BOX_vDrawFilled(b, colorSonar(color), &p, w, h) : G_BOX_vDraw(b, colorSonar(color), &p, w, h);
}
static void s_text(BITMAP* b, U32 color, S32 x, S32 y, const FONT_DEF* f, const char* t)
{
  POINT p = {x, y};
  G_STRING_vPut(b, colorSonar(color), &p, f, t);
}
static S32 s_width(const FONT_DEF* f, const char* t) { return (S32)G_STRING_u32GetWidth(f, t); }

// Small selection arrows, 7 pixels wide and 11 high, from x pointing away from the text.
static void s_arrow(BITMAP* b, S32 x, S32 y, S32 s32Dir)
{
  // Six columns of 11, 9, 7, 5, 3 and 1 pixels, centred on y + 5, taper to a point in the
  // direction of s32Dir.
  for (S32 i = 0; i < 6; i++) s_line(b, 35, x + s32Dir * i, y + i, x + s32Dir * i, y + 10 - i);
}

static void s_drawValue(BITMAP* b, ENHANCE_DIALOG e, S32 k, S32 x0, S32 Y, BOOLEAN bFocus)
{
  const ENHANCE_STATE& s = s_aState[e];
  const FONT_DEF* f = pSonarFont(17);
  const U32 raw = T_N_HISTORY_u32Fetch(s_aSpec[e].aKeys[k]);
  if (k == ENHANCE_SENSITIVITY || k == ENHANCE_CONTRAST) {
    char text[32];
    // Only half the buffer is filled, because the next call widens the text in place and needs the
    // other half.
    snprintf(text, sizeof text / 2, "%d", (int)(S32)raw);
    U_WSTRING_vReplaceNarrowWithWide(text);
    // Right-aligned to end at x0 + 254 whatever the number of digits; in the focused row the value
    // moves up to the label's line, clear of the frame drawn at the bottom of the row.
    s_text(b, 241, x0 + 254 - s_width(f, text), bFocus ? Y + 32 : Y + 8, f, text);
    if (bFocus) s_box(b, 241, x0 + 67, Y, 132, 24, FALSE);
    return;
  }
  const U32 max = k == ENHANCE_SHARPNESS ? 3 : 1;
  // Keeps the index inside the name arrays whatever is stored: a sharpness of 7 is shown as 3,
  // "High".
  const U32 v = raw > max ? max : raw;
  const char* name = k == ENHANCE_SHARPNESS ? s.apSharp[v] : s.apContour[v];
  const S32 w = s_width(f, name);
  if (!bFocus) return s_text(b, 241, x0 + 254 - w, Y + 8, f, name);
  const S32 x = x0 + (BOX_WIDTH - w) / 2;
  s_text(b, 35, x, Y == 0 ? Y + 9 : Y + 8, f, name);
  // An arrow appears only on a side where a further step exists, so sharpness 0 has just the right
  // one and 3 just the left one.
  if (v < max) s_arrow(b, x + w + 3, Y + 2, 1);
  if (v > 0) s_arrow(b, x - 3, Y + 2, -1);
}

static void s_render(BITMAP* b, ENHANCE_DIALOG e)
{
  if (!b) return;
  s_loadTexts(e);
  const ENHANCE_STATE& s = s_aState[e];
  const S32 n = (S32)s_aSpec[e].u32Items, top = ROW_HEIGHT * n;
  // 534 is 800 less the box width of 266, so the box is centred between the origin and x 800:
  // origin 0 gives x0 267, origin 200 gives 367.
  const S32 o = (S32)T_INFO_u32XOrigin(), x0 = o + (534 - o) / 2;
  // The height follows the row count: four rows make top 216 and a box 249 high, three rows 162
  // and 195. The title strip lies above the rows, from top upwards.
  s_box(b, 32, x0, 0, BOX_WIDTH, (U32)(top + 33), FALSE);
  s_box(b, 237, x0 + 1, 1, 264, (U32)(top + 31), TRUE);
  s_box(b, 238, x0 + 1, top, 264, 31, TRUE);
  s_line(b, 239, x0 + 264, top + 30, x0 + 264, top);
  s_line(b, 239, x0 + 2, top + 1, x0 + 264, top + 1);
  s_line(b, 236, x0 + 1, top, x0 + 1, top + 31);
  s_line(b, 236, x0 + 1, top + 31, x0 + 263, top + 31);
  s_line(b, 32, x0 + 1, top, x0 + 264, top);
  s_text(b, 35, x0 + 10, top + 8, pSonarFont(19), s.apText[ENHANCE_TITLE]);
  for (S32 k = 1; k <= n; k++) {
    // Y grows upwards, so item 1 gets the highest row: with four items it starts at 162 and item 4
    // at 0.
    const S32 Y = ROW_HEIGHT * (n - k);
    const BOOLEAN bFocus = k == s.s32Focus;
    s_text(b, 35, x0 + 10, Y + 32, pSonarFont(17), s.apText[k]);
    s_line(b, 236, x0 + 10, Y, x0 + 254, Y);
    s_drawValue(b, e, k, x0, Y, bFocus);
    if (!bFocus) continue;
    // Three nested frames, each one pixel further in, make a border three pixels thick. They come
    // after the row's own drawing so that nothing covers them.
    s_box(b, 241, x0 + 1, Y, 264, 54, FALSE);
    s_box(b, 241, x0 + 2, Y + 1, 262, 52, FALSE);
    s_box(b, 241, x0 + 3, Y + 2, 260, 50, FALSE);
  }
}

void T_N_HISTORY_vRenderSiEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) { s_render(pBitmap, ENHANCE_SIDE); }
void T_N_HISTORY_vRenderDiEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) { s_render(pBitmap, ENHANCE_DOWN); }
void T_N_HISTORY_vRenderSweepEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  s_render(pBitmap, ENHANCE_SWEEP);
}
