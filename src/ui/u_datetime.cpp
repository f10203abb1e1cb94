// The date and time screen.
#include "u_datetime.h"

#include <stdio.h>
#include <time.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_line.h"
#include "g_truetype.h"
#include "l_sema.h"
#include "l_utils.h"
#include "u_wstring.h"

// Runs the date and time screen as a small state machine over one control record and six values.
// U_DATETIME_vDateTimeSetup resets the values and registers the layer and the keys; after that the
// key handler moves the selection or steps the field under it, and the draw function paints
// whatever it finds. Saving takes an east key, on Save or while the question is up, and needs a
// changed value. Each way out ends in s_vClose, which undoes the registrations.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// X0 and Y0 are the panel's corner, and the layout is given as offsets from it. Y grows upwards:
// Save at Y0 + 15 is the lowest row and the title bar at Y0 + 267 the highest.
enum { DATETIME_KEYS = 0x1FFEF, X0 = 288, Y0 = 105 };
enum { COLOR_SELECTED = 64, COLOR_OUTLINE = 67, COLOR_TEXT = 68, COLOR_BODY = 129, COLOR_ARROW = 131, COLOR_QUESTION = 71 };

// Each label has 27 entries indexed by nCurrentLanguage(), which must therefore stay within 0..26.
static const char* const s_txtTitle[27] = TEXT27("Enter Time and Date");
static const char* const s_txtTime[27] = TEXT27("Time");
static const char* const s_txtDate[27] = TEXT27("Date");
static const char* const s_txtSave[27] = TEXT27("Save");
static const char* const s_txtHours[27] = TEXT27("Hours");
static const char* const s_txtMinutes[27] = TEXT27("Minutes");
static const char* const s_txtSeconds[27] = TEXT27("Seconds");
static const char* const s_txtMonth[27] = TEXT27("Month");
static const char* const s_txtDay[27] = TEXT27("Day");
static const char* const s_txtYear[27] = TEXT27("Year");
static const char* const s_txtConfirm[27] = TEXT27("Confirm:");
static const char* const s_txtSaveChanges[27] = TEXT27("Save Changes?");
static const char* const s_txtYes[27] = TEXT27("Yes");
static const char* const s_txtNo[27] = TEXT27("No");

// Written by the key handler only; the draw function reads them without a lock.
static DATE_TIME_MENU_CTRL s_DateTimeMenuCtrl = {EDIT_TIME, FALSE, FALSE};
// The year is counted from 2000, so 24 means 2024.
static U32 s_u32Hours, s_u32Minutes, s_u32Seconds, s_u32Month, s_u32Day, s_u32Year;

// ---- values ----

struct FIELD {
  // Points at the static value itself, so s_vStep can write its result back through it.
  U32* pValue;
  U32 u32Min;
  U32 u32Max;
};

// The field of a state EDIT_HOURS..EDIT_YEAR.
static FIELD s_field(DATE_TIME_MENU_STATE e)
{
  switch (e) {
    case EDIT_HOURS: return {&s_u32Hours, 0, 23};
    case EDIT_MINUTES: return {&s_u32Minutes, 0, 59};
    case EDIT_SECONDS: return {&s_u32Seconds, 0, 59};
    case EDIT_MONTH: return {&s_u32Month, 1, 12};
    case EDIT_DAY: return {&s_u32Day, 1, 31};
    // Meant for EDIT_YEAR, but a button state would land here too. s_bNorth and s_bSouth deal with
    // those three before they call s_vStep.
    default: return {&s_u32Year, 0, 38};
  }
}

// Relies on the enum keeping the six fields together, from EDIT_HOURS (3) to EDIT_YEAR (8).
static BOOLEAN s_bIsField(DATE_TIME_MENU_STATE e) { return e >= EDIT_HOURS && e <= EDIT_YEAR; }

// Up from the maximum wraps to the minimum and down from the minimum to the maximum; a month
// or day still at its opening 0 counts as below the minimum.
static void s_vStep(BOOLEAN bUp)
{
  FIELD f = s_field(s_DateTimeMenuCtrl.eMenuState);
  U32 v = *f.pValue;
  // Hours at 23 step up to 0, and at 0 step down to 23; a month still at 0 goes up to 1 or down to
  // 12. Testing the limit first also keeps the unsigned v - 1 from wrapping below zero.
  if (bUp)
    v = (v >= f.u32Max || v < f.u32Min) ? f.u32Min : v + 1;
  else
    v = (v <= f.u32Min) ? f.u32Max : v - 1;
  *f.pValue = v;
  // Set by the step itself, not by comparing values: one step up and one back down still count as
  // a change.
  s_DateTimeMenuCtrl.bDateTimeChanged = TRUE;
}

// ---- opening, closing, saving ----

static void s_vClick(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// Both key registrations must be undone with the masks used in U_DATETIME_vDateTimeSetup. The
// control flags are left alone, so callers have them cleared beforehand.
static void s_vClose(void)
{
  U_VIEW_bUnRegisterLayer(DATETIME_MENU_LAYER);
  U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, DATETIME_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, KEY_BIT_CURSOR);
}

// The entered time is the unit's clock time, which runs in UTC.
static void s_vSave(void)
{
  s_DateTimeMenuCtrl.bConfirm = FALSE;
  s_DateTimeMenuCtrl.bDateTimeChanged = FALSE;
  s_DateTimeMenuCtrl.eMenuState = EDIT_TIME;
  struct tm t = {};
  t.tm_sec = (int)s_u32Seconds;
  t.tm_min = (int)s_u32Minutes;
  t.tm_hour = (int)s_u32Hours;
  t.tm_mday = (int)s_u32Day;
  // struct tm counts months from 0 and years from 1900: month 3 becomes 2, and year 24 becomes
  // 124, which is 2024.
  t.tm_mon = (int)s_u32Month - 1;
  t.tm_year = (int)s_u32Year + 100;
  // timegm reads the fields as UTC, where mktime would apply the local time zone. The unsigned
  // 32-bit result holds the whole of 2038, although a signed one would run out in January of that
  // year.
  L_UTILS_vSetSysDate((U32)timegm(&t));
  s_vClose();
}

void U_DATETIME_vDateTimeSetup(void)
{
  // bDateTimeChanged is not reset here, because each path into s_vClose leaves it FALSE.
  s_DateTimeMenuCtrl.bConfirm = FALSE;
  // The screen opens with zeros, not with the current clock time.
  s_u32Hours = s_u32Minutes = s_u32Seconds = s_u32Month = s_u32Day = s_u32Year = 0;
  s_DateTimeMenuCtrl.eMenuState = EDIT_TIME;
  U_VIEW_bRegisterLayer(U_DATETIME_vDrawDateTimeMenu, DATETIME_MENU_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, DATETIME_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

// ---- keys ----

static BOOLEAN s_bNorth(void)
{
  DATE_TIME_MENU_STATE& e = s_DateTimeMenuCtrl.eMenuState;
  if (e == EDIT_TIME) return FALSE;
  // Adding 1 follows the enum order, Save to Date to Time, which is also the order of the rows
  // from bottom to top. On a field the same key raises the value instead.
  if (e == EDIT_SAVE || e == EDIT_DATE)
    e = (DATE_TIME_MENU_STATE)(e + 1);
  else
    s_vStep(TRUE);
  return TRUE;
}

static BOOLEAN s_bSouth(void)
{
  DATE_TIME_MENU_STATE& e = s_DateTimeMenuCtrl.eMenuState;
  if (e == EDIT_SAVE) return FALSE;
  if (e == EDIT_DATE || e == EDIT_TIME)
    e = (DATE_TIME_MENU_STATE)(e - 1);
  else
    s_vStep(FALSE);
  return TRUE;
}

static BOOLEAN s_bEast(void)
{
  // Indexed by the current state, this makes one tour of the screen: Time, its three fields, Date,
  // its three fields, then Save. The entry for Save is not read, as the test below excludes it.
  static const DATE_TIME_MENU_STATE aNext[9] = {EDIT_SAVE,  EDIT_MONTH, EDIT_HOURS, EDIT_MINUTES, EDIT_SECONDS,
                                                EDIT_DATE,  EDIT_DAY,   EDIT_YEAR,  EDIT_SAVE};
  DATE_TIME_MENU_STATE& e = s_DateTimeMenuCtrl.eMenuState;
  // While the question is up, east means Yes and falls through to the save whatever is selected.
  if (!s_DateTimeMenuCtrl.bConfirm && e != EDIT_SAVE) {
    e = aNext[e];
    return TRUE;
  }
  if (!s_DateTimeMenuCtrl.bDateTimeChanged) return FALSE;
  s_vSave();
  return TRUE;
}

static BOOLEAN s_bWest(void)
{
  // Not the exact reverse of east: from the month it goes back to Date, not to the seconds. Only
  // the six field entries are read, since s_bIsField turns the buttons away first.
  static const DATE_TIME_MENU_STATE aBack[9] = {EDIT_SAVE, EDIT_DATE,  EDIT_TIME, EDIT_TIME, EDIT_HOURS,
                                                EDIT_MINUTES, EDIT_DATE, EDIT_MONTH, EDIT_DAY};
  DATE_TIME_MENU_STATE& e = s_DateTimeMenuCtrl.eMenuState;
  // West answers No: the screen closes without touching the clock, and the entered values are
  // dropped at the next opening.
  if (s_DateTimeMenuCtrl.bConfirm) {
    s_DateTimeMenuCtrl.bConfirm = FALSE;
    s_DateTimeMenuCtrl.bDateTimeChanged = FALSE;
    s_vClose();
    return TRUE;
  }
  if (!s_bIsField(e)) return FALSE;
  e = aBack[e];
  return TRUE;
}

static void s_vCursor(const MSG_KEY_CHANGE* pMsg)
{
  BOOLEAN bGood;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: bGood = s_bNorth(); break;
    case CURSOR_SOUTH: bGood = s_bSouth(); break;
    case CURSOR_EAST: bGood = s_bEast(); break;
    case CURSOR_WEST: bGood = s_bWest(); break;
    default: bGood = FALSE; break;
  }
  // Cursor mail in another key state still moves or steps, but makes no click.
  if (pMsg->state == KEY_DOWN) s_vClick(bGood);
}

void U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->key == KEY_BIT_CURSOR) return s_vCursor(pMsg);
  if (pMsg->key != KEY_BIT_EXIT) return s_vClick(FALSE);
  // With Save selected the question cannot be left by the exit key; it has to be answered with
  // east or west.
  if (s_DateTimeMenuCtrl.eMenuState == EDIT_SAVE && s_DateTimeMenuCtrl.bConfirm) return s_vClick(FALSE);
  // Exit with unsaved changes raises the question instead of closing. With none it closes at once,
  // without a click.
  if (s_DateTimeMenuCtrl.bDateTimeChanged) {
    s_DateTimeMenuCtrl.bConfirm = TRUE;
    return s_vClick(TRUE);
  }
  s_vClose();
}

// ---- drawing ----

static COLOR s_color(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index]; }

// Any size other than 38 or 14 gets the size 17 font. Measuring and drawing both choose their font
// here, so computed widths match the drawn text.
static const FONT_DEF* s_pFont(U32 u32Size)
{
  BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  if (u32Size == 38) return bWide ? arialuni_size38_font_def_ptr : myriad_pro_bold_size38_font_def_ptr;
  if (u32Size == 14) return bWide ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  return bWide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

static void s_vText(BITMAP* b, S32 x, S32 y, U32 u32Size, const char* pText)
{
  POINT pt = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, s_color(COLOR_TEXT), &pt, s_pFont(u32Size), pText);
}

static S32 s_nWidth(U32 u32Size, const char* pText) { return (S32)G_STRING_u32GetWidth(s_pFont(u32Size), pText); }

static void s_vRounded(BITMAP* b, U32 u32Color, S32 x, S32 y, U32 w, U32 h, U32 r, BOOLEAN bFilled)
{
  POINT pt = {(PIXEL)x, (PIXEL)y};
  if (bFilled)
    G_BOX_vDrawRoundedFilled(b, s_color(u32Color), &pt, w, h, r);
  else
    G_BOX_vDrawRounded(b, s_color(u32Color), &pt, w, h, r);
}

// A solid triangle h pixels high with its base at x (pointing right) or its tip at x (left).
static void s_vArrow(BITMAP* b, S32 x, S32 y, S32 h, U32 u32Color, BOOLEAN bRight)
{
  for (S32 r = 0; r < h; r++) {
    // The row length grows to the middle and shrinks again: for h = 23 it is 0 at row 0, 11 at row
    // 11 and 0 at row 22.
    S32 len = h / 2 - (r < h / 2 ? h / 2 - r : r - h / 2);
    POINT a = {(PIXEL)(bRight ? x : x + h / 2 - len), (PIXEL)(y + r)};
    POINT c = {(PIXEL)(bRight ? x + len : x + h / 2), (PIXEL)(y + r)};
    G_LINE_vDraw(b, s_color(u32Color), &a, &c);
  }
}

static S32 s_nButtonWidth(int nLang)
{
  S32 w = s_nWidth(17, s_txtTime[nLang]);
  if (s_nWidth(17, s_txtDate[nLang]) > w) w = s_nWidth(17, s_txtDate[nLang]);
  if (s_nWidth(17, s_txtSave[nLang]) > w) w = s_nWidth(17, s_txtSave[nLang]);
  // All three buttons share the widest label's width. The extra 35 covers the 6 pixel left margin,
  // the arrow's 23 and a gap of 6 between them.
  return w + 35;
}

static void s_vButton(BITMAP* b, S32 x, S32 y, const char* pLabel, BOOLEAN bSelected, S32 R)
{
  // The fill and arrow come first, so that the outline and label are drawn over them.
  if (bSelected) {
    s_vRounded(b, COLOR_SELECTED, x, y, (U32)R, 35, 2, TRUE);
    s_vArrow(b, x + R - 23, y + 6, 23, COLOR_ARROW, TRUE);
  }
  s_vRounded(b, COLOR_OUTLINE, x, y, (U32)R, 35, 2, FALSE);
  s_vText(b, x + 6, y + 6, 17, pLabel);
}

static void s_vField(BITMAP* b, S32 x, S32 y, U32 u32Value, BOOLEAN bSelected, S32 B)
{
  if (bSelected) s_vRounded(b, COLOR_SELECTED, x, y, (U32)B, 65, 2, TRUE);
  s_vRounded(b, COLOR_OUTLINE, x, y, (U32)B, 65, 2, FALSE);
  char ac[12];
  // Pads to two digits, so 7 shows as 07; the buffer would hold even the ten digits of the largest
  // U32.
  snprintf(ac, sizeof ac, "%02u", (unsigned)u32Value);
  s_vText(b, x + 5, y + 7, 38, ac);
}

static void s_vCaptions(BITMAP* b, S32 y, S32 H2, const char* const* apText)
{
  // The same offsets as the fields in the draw function; adding H2, half a field's width, centres
  // each caption over its field.
  static const S32 as32Column[3] = {128, 218, 307};
  for (int i = 0; i < 3; i++) s_vText(b, X0 + H2 + as32Column[i] - s_nWidth(14, apText[i]) / 2, y, 14, apText[i]);
}

static void s_vQuestion(BITMAP* b, int nLang)
{
  S32 W = s_nWidth(17, s_txtYes[nLang]) + s_nWidth(17, s_txtNo[nLang]) + 92;
  if (s_nWidth(17, s_txtSaveChanges[nLang]) > W) W = s_nWidth(17, s_txtSaveChanges[nLang]);
  if (s_nWidth(17, s_txtConfirm[nLang]) > W) W = s_nWidth(17, s_txtConfirm[nLang]);
  W += 23;
  // Centres the box in the area right of x = 160: a bitmap 800 wide and a W of 300 give (800 - 160
  // - 300) / 2 + 160 = 330. The arithmetic is unsigned, so the bitmap must be at least W + 160
  // wide and 138 high.
  S32 x = (S32)(((U32)b->pixels_wide - 160 - (U32)W) / 2 + 160), y = (S32)(((U32)b->pixels_high - 138) / 2);
  s_vRounded(b, COLOR_OUTLINE, x, y, (U32)W, 138, 5, FALSE);
  s_vRounded(b, COLOR_OUTLINE, x + 1, y + 1, (U32)W - 2, 136, 3, FALSE);
  s_vRounded(b, COLOR_QUESTION, x + 2, y + 2, (U32)W - 4, 134, 3, TRUE);
  POINT a = {(PIXEL)x, (PIXEL)(y + 92)}, c = {(PIXEL)(x + W - 1), (PIXEL)(y + 92)};
  G_LINE_vDraw(b, s_color(COLOR_OUTLINE), &a, &c);
  s_vText(b, x + (W - s_nWidth(17, " ") - s_nWidth(17, s_txtConfirm[nLang])) / 2, y + 104, 17, s_txtConfirm[nLang]);
  s_vText(b, x + (W - s_nWidth(17, s_txtSaveChanges[nLang])) / 2, y + 57, 17, s_txtSaveChanges[nLang]);
  // The arrows show the keys that answer: left for No, as in s_bWest, and right for Yes, as in
  // s_bEast.
  s_vArrow(b, x + 10, y + 5, 23, COLOR_TEXT, FALSE);
  s_vText(b, x + 30, y + 5, 17, s_txtNo[nLang]);
  s_vArrow(b, x + W - 23, y + 5, 23, COLOR_TEXT, TRUE);
  s_vText(b, x + W - 23 - s_nWidth(17, s_txtYes[nLang]) - 4, y + 5, 17, s_txtYes[nLang]);
}

void U_DATETIME_vDrawDateTimeMenu(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  int nLang = nCurrentLanguage();
  // Copied once, so one pass highlights a single item even if a key moves the selection meanwhile.
  DATE_TIME_MENU_STATE e = s_DateTimeMenuCtrl.eMenuState;
  // B is the width of two digits plus the 5 pixels on each side that s_vField leaves.
  S32 B = s_nWidth(38, "00") + 10, H2 = B / 2, R = s_nButtonWidth(nLang);
  s_vRounded(b, COLOR_BODY, X0, Y0, 384, 269, 2, TRUE);
  s_vRounded(b, COLOR_OUTLINE, X0, Y0, 384, 269, 2, FALSE);
  s_vRounded(b, COLOR_OUTLINE, X0 + 1, Y0 + 1, 382, 267, 2, FALSE);
  const char* const apTime[3] = {s_txtHours[nLang], s_txtMinutes[nLang], s_txtSeconds[nLang]};
  const char* const apDate[3] = {s_txtMonth[nLang], s_txtDay[nLang], s_txtYear[nLang]};
  s_vCaptions(b, Y0 + 238, H2, apTime);
  s_vButton(b, X0 + 20, Y0 + 178, s_txtTime[nLang], e == EDIT_TIME, R);
  s_vField(b, X0 + 128, Y0 + 164, s_u32Hours, e == EDIT_HOURS, B);
  s_vField(b, X0 + 218, Y0 + 164, s_u32Minutes, e == EDIT_MINUTES, B);
  s_vField(b, X0 + 307, Y0 + 164, s_u32Seconds, e == EDIT_SECONDS, B);
  s_vText(b, X0 + 199, Y0 + 189, 38, ":");
  s_vText(b, X0 + 288, Y0 + 189, 38, ":");
  s_vCaptions(b, Y0 + 133, H2, apDate);
  s_vButton(b, X0 + 20, Y0 + 71, s_txtDate[nLang], e == EDIT_DATE, R);
  s_vField(b, X0 + 128, Y0 + 59, s_u32Month, e == EDIT_MONTH, B);
  s_vField(b, X0 + 218, Y0 + 59, s_u32Day, e == EDIT_DAY, B);
  s_vField(b, X0 + 307, Y0 + 59, s_u32Year, e == EDIT_YEAR, B);
  S32 wSlash = s_nWidth(38, "/");
  s_vText(b, X0 + 199 - wSlash / 2, Y0 + 66, 38, "/");
  s_vText(b, X0 + 288 - wSlash / 2, Y0 + 66, 38, "/");
  s_vButton(b, X0 + 20, Y0 + 15, s_txtSave[nLang], e == EDIT_SAVE, R);
  s_vRounded(b, COLOR_SELECTED, X0, Y0 + 267, 384, 69, 2, TRUE);
  s_vRounded(b, COLOR_OUTLINE, X0, Y0 + 267, 384, 69, 2, FALSE);
  s_vRounded(b, COLOR_OUTLINE, X0 + 1, Y0 + 268, 382, 67, 2, FALSE);
  s_vText(b, X0 + 1 + (384 - s_nWidth(17, s_txtTitle[nLang])) / 2, Y0 + 291, 17, s_txtTitle[nLang]);
  // Drawn last so that the question lies over the panel.
  if (s_DateTimeMenuCtrl.bConfirm) s_vQuestion(b, nLang);
}

DATE_TIME_MENU_CTRL U_DATETIME_sControl(void) { return s_DateTimeMenuCtrl; }

// The parameter is really a pointer, so the caller must provide room for six values.
void U_DATETIME_vValues(U32 a[6])
{
  a[0] = s_u32Hours;
  a[1] = s_u32Minutes;
  a[2] = s_u32Seconds;
  a[3] = s_u32Month;
  a[4] = s_u32Day;
  a[5] = s_u32Year;
}
