// "CPA Limits": the AIS collision warning's closest-approach distance ('SCPA', nautical miles)
// and time ('STCP', seconds), each edited digit by digit in a small text editor.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_icon.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_nav_edit_int.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Keeps two warning limits as editable text, lets cursor keys walk three rows and step single
// digits, and writes changed limits back to the database. T_NAV_EDIT_vAisLimitsSetUp loads the
// limits and formats them into s_AisEdit, the one record that key handling, drawing and saving
// share. Keys go through eState: a row state picks a line, a value state edits the text in place
// and marks it dirty. A dirty text reaches the database through the check key or the answer to
// "Save Changes?". Setup must come first, since it fixes the language that decides how the texts
// are read.
extern const ICON QZ_Ornax_Action_Arrow, QZ_Ornax_Text_Editor_Highlight, QZ_Ornax_Text_Editor_CheckKey;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(CPA_Limits, "CPA Limits");
T27(s_txtCPA, "CPA");
T27(s_txtTCPA, "TCPA");
T27(s_txtSave, "Save");
T27(s_txtSaveChanges, "Save Changes?");
T27(s_txtPress, "Press");
T27(s_txtToSave, "to save");
#undef T27

// CPA, TCPA and SAVE are the rows of the list; the two _VALUE states mean the digit editor is open
// over the list for that limit. NONE is the state before the first setup, in which keys are
// refused.
typedef enum {
  AIS_EDIT_NONE = 0,
  AIS_EDIT_CPA = 1,
  AIS_EDIT_CPA_VALUE = 2,
  AIS_EDIT_TCPA = 3,
  AIS_EDIT_TCPA_VALUE = 4,
  AIS_EDIT_SAVE = 5,
} AIS_EDIT_STATE;

// Lengths of "00.50NM" and "12:34" without their end. Both texts have their last digit at index 4,
// so one cursor limit serves both.
enum { CPA_CHARS = 7, TCPA_CHARS = 5, LAST_DIGIT = 4 };

// The dialog's record (RES_NAV_EDIT). The texts are in the string form of the language at
// opening: narrow, or two bytes a character, high byte first.
static struct {
  AIS_EDIT_STATE eState;
  // Counted in characters, not bytes; s_charAt and s_setChar double it for two-byte text.
  S32 nPosition;
  // Fixed at opening. The texts are decoded by this value and not by the current language, so a
  // language change while the dialog is open cannot make them unreadable.
  U32 nLang;
  char sCPA[2 * (CPA_CHARS + 1)];
  char sTCPA[2 * (TCPA_CHARS + 1)];
  // The limits as last loaded or saved. Digit edits change the texts alone until a save parses
  // them back into these fields.
  F32 fCPA;
  U32 nTCPA;
  BOOLEAN bCPADirty, bTCPADirty;
} s_AisEdit = {AIS_EDIT_NONE, 0, 0, {}, {}, 0.5f, 0, FALSE, FALSE};

static BOOLEAN s_wide(void) { return s_AisEdit.nLang >= FIRST_UNICODE_LANGUAGE; }

// ---- the value texts ----

static char* s_value(AIS_EDIT_STATE e) { return e == AIS_EDIT_CPA_VALUE ? s_AisEdit.sCPA : s_AisEdit.sTCPA; }

static U16 s_charAt(const char* s, S32 i)
{
  // The U8 casts matter: a signed char of 0x80 or more would otherwise extend its sign into the
  // high byte.
  return s_wide() ? (U16)(((U8)s[2 * i] << 8) | (U8)s[2 * i + 1]) : (U8)s[i];
}

static void s_setChar(char* s, S32 i, char c)
{
  if (s_wide()) {
    // The high byte must be cleared as well, because the character replaced may be a full-width
    // digit, whose high byte is not zero.
    s[2 * i] = 0;
    s[2 * i + 1] = c;
  } else {
    s[i] = c;
  }
}

// The digit 0 to 9 of a character (a full-width digit counts), or -1.
static int s_digit(U16 c)
{
  for (int d = 0; d <= 9; d++)
    if (c == (U16)('0' + d) || (s_wide() && U_WSTRING_bIsCharEqual(c, (U16)('0' + d)))) return d;
  return -1;
}

// The two value texts hold their digits at 0, 1, 3 and 4 (the point or the colon between).
static BOOLEAN s_isDigitPosition(S32 i) { return i == 0 || i == 1 || i == 3 || i == 4; }

static void s_store(char* pDest, U32 u32Size, const char* pNarrow)
{
  // The size passed on is two bytes short of the buffer, which leaves room for a two-byte zero at
  // the end. "00.50NM" in wide form takes 14 of the 16 bytes.
  memset(pDest, 0, u32Size);
  U_WSTRING_vAscii2Unicode(pDest, pNarrow, u32Size - 2, s_wide());
}

static void s_narrow(const char* pValue, char* pOut, U32 u32Size)
{
  if (s_wide())
    U_WSTRING_vUnicode2Ascii(pOut, pValue, u32Size, TRUE);
  else
    snprintf(pOut, u32Size, "%s", pValue);
}

// Blanks among the first five characters become zeros: " 0.50NM" is "00.50NM".
static void s_zeroFill(char* s)
{
  for (int i = 0; i < 5 && s[i]; i++)
    if (s[i] == ' ') s[i] = '0';
}

static void s_formatValues(void)
{
  char text[32];
  // The fields hold two whole digits: a larger stored limit shows as the largest they hold. The
  // limit is rounded to the field's hundredths first, so that 99.995 and above cannot round up to
  // a third whole digit.
  const F32 rounded = roundf(s_AisEdit.fCPA * 100.0f) / 100.0f;
  // Zero, negative and NaN limits all fail the second comparison and show as 00.00.
  const F32 cpa = rounded >= 100.0f ? 99.99f : rounded > 0.0f ? rounded : 0.0f;
  snprintf(text, sizeof text, "%5.2fNM", (double)cpa);
  s_zeroFill(text);
  s_store(s_AisEdit.sCPA, sizeof s_AisEdit.sCPA, text);
  U32 minutes = s_AisEdit.nTCPA / 60, seconds = s_AisEdit.nTCPA % 60;
  // A time of 6000 seconds is 100 minutes, which two digits cannot show, so it appears as 99:59.
  // Changing both parts keeps the text at the largest time below that.
  if (minutes >= 100) minutes = 99, seconds = 59;
  snprintf(text, sizeof text, "%2u:%2u", (unsigned)minutes, (unsigned)seconds);
  // 307 seconds gives " 5: 7" and then "05:07". Each digit position must hold a digit, since Up
  // and Down ignore other characters.
  s_zeroFill(text);
  s_store(s_AisEdit.sTCPA, sizeof s_AisEdit.sTCPA, text);
}

// ---- opening, saving, closing ----

void T_NAV_EDIT_vAisLimitsSetUp(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_AisEdit.eState = AIS_EDIT_CPA;
  s_AisEdit.nPosition = 0;
  // Must be set before s_formatValues, which picks the narrow or wide form from it.
  s_AisEdit.nLang = (U32)nCurrentLanguage();
  s_AisEdit.bCPADirty = s_AisEdit.bTCPADirty = FALSE;
  F32 f = 0.0f;
  // When the fetch fails, the field keeps its earlier value: the initial 0.5, or what was last
  // loaded or saved. The time below follows the same rule.
  if (H_DATABASE_bFetchFloat(FCC("SCPA"), &f, nullptr, nullptr)) s_AisEdit.fCPA = f;
  U32 u = 0;
  if (H_DATABASE_bFetchU32(FCC("STCP"), &u, nullptr, nullptr)) s_AisEdit.nTCPA = u;
  s_formatValues();
  T_NAV_EDIT_vOpen(NAV_EDIT_AIS_CPA_LIMIT, CPA_Limits, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Writes the distance only if a digit was stepped since opening. It takes no lock itself;
// T_NAV_vAisLimitsSave calls it with RES_NAV_EDIT held.
void T_NAV_EDIT_vAisLimitsSaveCPAUsingCheckKey(void)
{
  if (!s_AisEdit.bCPADirty) return;
  char text[32];
  s_narrow(s_AisEdit.sCPA, text, sizeof text);
  float f = 0.0f;
  // The number ends at the "N" of the unit, so "00.50NM" reads as 0.5. A text without a leading
  // number leaves both the field and the database untouched.
  if (sscanf(text, "%f", &f) != 1) return;
  s_AisEdit.fCPA = f;
  H_DATABASE_bUpdateEverythingFloat(FCC("SCPA"), f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey(void)
{
  if (!s_AisEdit.bTCPADirty) return;
  char text[32];
  s_narrow(s_AisEdit.sTCPA, text, sizeof text);
  // Index 2 is the colon and is skipped. "12:34" gives 12 and 34, stored as 12 * 60 + 34 = 754
  // seconds. The %d format reads "08" as decimal eight, where %i would take the leading zero as
  // octal.
  char minutes[3] = {text[0], text[1], 0}, seconds[3] = {text[3], text[4], 0};
  int m = 0, s = 0;
  if (strlen(text) < TCPA_CHARS || sscanf(minutes, "%d", &m) != 1 || sscanf(seconds, "%d", &s) != 1) return;
  s_AisEdit.nTCPA = (U32)(m * 60 + s);
  H_DATABASE_bUpdateEverythingU32(FCC("STCP"), s_AisEdit.nTCPA, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_closeIfOpen(void)
{
  // The answer arrives later and from another task, so the screen may already belong to another
  // dialog, which must not be closed here.
  if (T_NAV_EDIT_eGetState() == NAV_EDIT_AIS_CPA_LIMIT) T_NAV_EDIT_vClose();
}

// The answers of "Save Changes?" run in the message-box task.
void T_NAV_vAisLimitsSave(void)
{
  // The lock covers both saves and the close, so the record is not changed halfway by another
  // holder of it. An untouched limit is skipped by its own dirty check.
  L_MUTEX_LockWait(RES_NAV_EDIT);
  T_NAV_EDIT_vAisLimitsSaveCPAUsingCheckKey();
  T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey();
  s_closeIfOpen();
  L_MUTEX_Unlock(RES_NAV_EDIT);
  T_NAV_EDIT_vClick(TRUE);
}

void T_NAV_vAisLimitsCancel(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_closeIfOpen();
  L_MUTEX_Unlock(RES_NAV_EDIT);
  T_NAV_EDIT_vClick(TRUE);
}

static void s_askSave(void)
{
  // The modulo keeps the index below NUMBER_OF_LANGUAGES. The answers run later, so the dialog
  // stays open behind the question.
  T_NAV_EDIT_vConfirm(s_txtSaveChanges[s_AisEdit.nLang % NUMBER_OF_LANGUAGES], T_NAV_vAisLimitsCancel,
                      T_NAV_vAisLimitsSave);
}

// ---- the editor ----

static void T_NAV_vAisLimitsUp(AIS_EDIT_STATE e)
{
  if (e != AIS_EDIT_CPA_VALUE && e != AIS_EDIT_TCPA_VALUE) return;
  char* s = s_value(e);
  const int d = s_digit(s_charAt(s, s_AisEdit.nPosition));
  if (d < 0) return;
  // 9 wraps to 0 without a carry into the neighbouring digit. A full-width digit is replaced by a
  // plain one.
  s_setChar(s, s_AisEdit.nPosition, (char)('0' + (d + 1) % 10));
  (e == AIS_EDIT_CPA_VALUE ? s_AisEdit.bCPADirty : s_AisEdit.bTCPADirty) = TRUE;
}

static void T_NAV_vAisLimitsDown(AIS_EDIT_STATE e)
{
  if (e != AIS_EDIT_CPA_VALUE && e != AIS_EDIT_TCPA_VALUE) return;
  char* s = s_value(e);
  const int d = s_digit(s_charAt(s, s_AisEdit.nPosition));
  if (d < 0) return;
  // Adding 9 is one step down modulo 10: 0 becomes 9, 5 becomes 4. Subtracting 1 would give -1 for
  // 0, as % keeps the sign.
  s_setChar(s, s_AisEdit.nPosition, (char)('0' + (d + 9) % 10));
  (e == AIS_EDIT_CPA_VALUE ? s_AisEdit.bCPADirty : s_AisEdit.bTCPADirty) = TRUE;
}

// Steps over the point or colon, so index 1 goes to 3. Past index 4 the editor closes and the next
// row is selected; the edited text stays in the record, dirty but not yet stored.
static void T_NAV_vAisLimitsRight(AIS_EDIT_STATE e)
{
  if (e != AIS_EDIT_CPA_VALUE && e != AIS_EDIT_TCPA_VALUE) return;
  S32 p = s_AisEdit.nPosition + 1;
  while (p <= LAST_DIGIT && !s_isDigitPosition(p)) p++;
  if (p <= LAST_DIGIT) {
    s_AisEdit.nPosition = p;
    return;
  }
  s_AisEdit.nPosition = 0;
  s_AisEdit.eState = e == AIS_EDIT_CPA_VALUE ? AIS_EDIT_TCPA : AIS_EDIT_SAVE;
}

// The mirror of Right: 3 goes to 1. At the first digit it leaves the editor for the row of the
// same value, not the row before.
static void T_NAV_vAisLimitsLeft(AIS_EDIT_STATE e)
{
  if (e != AIS_EDIT_CPA_VALUE && e != AIS_EDIT_TCPA_VALUE) return;
  if (s_AisEdit.nPosition <= 0) {
    s_AisEdit.nPosition = 0;
    s_AisEdit.eState = e == AIS_EDIT_CPA_VALUE ? AIS_EDIT_CPA : AIS_EDIT_TCPA;
    return;
  }
  S32 p = s_AisEdit.nPosition - 1;
  while (p > 0 && !s_isDigitPosition(p)) p--;
  s_AisEdit.nPosition = p;
}

// ---- keys ----

static BOOLEAN s_rowKeys(const MSG_KEY_CHANGE* pMsg)
{
  const AIS_EDIT_STATE e = s_AisEdit.eState;
  if (pMsg->key == KEY_BIT_EXIT) {
    // With no digit stepped there is nothing to ask about, and the dialog closes at once.
    if (s_AisEdit.bCPADirty || s_AisEdit.bTCPADirty) {
      s_askSave();
    } else {
      T_NAV_EDIT_vClose();
    }
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  if (pMsg->key == KEY_BIT_INFO) return TRUE;  // the check key edits nothing here
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  if (!d) return pMsg->key == KEY_BIT_CURSOR;
  BOOLEAN good = TRUE;
  switch (e) {
    case AIS_EDIT_CPA:
      if (d == CURSOR_EAST) s_AisEdit.eState = AIS_EDIT_CPA_VALUE, s_AisEdit.nPosition = 0;
      if (d == CURSOR_SOUTH) s_AisEdit.eState = AIS_EDIT_TCPA;
      break;
    case AIS_EDIT_TCPA:
      if (d == CURSOR_NORTH || d == CURSOR_WEST) s_AisEdit.eState = AIS_EDIT_CPA;
      if (d == CURSOR_EAST) s_AisEdit.eState = AIS_EDIT_TCPA_VALUE, s_AisEdit.nPosition = 0;
      if (d == CURSOR_SOUTH) s_AisEdit.eState = AIS_EDIT_SAVE;
      break;
    default:  // AIS_EDIT_SAVE
      if (d == CURSOR_NORTH || d == CURSOR_WEST) s_AisEdit.eState = AIS_EDIT_TCPA;
      // Asks even when nothing was changed; a Save answer then writes nothing and just closes the
      // dialog.
      if (d == CURSOR_EAST) s_askSave();
      // There is no row below Save, so the move is reported as not good to the click.
      if (d == CURSOR_SOUTH) good = FALSE;
      break;
  }
  T_NAV_EDIT_vClickFirst(pMsg, good);
  return TRUE;
}

// Keys while a value is open. Exit returns to the value's row and keeps the digits as edited; the
// check key stores this value at once, without a question, and moves to the next row.
static BOOLEAN s_valueKeys(const MSG_KEY_CHANGE* pMsg)
{
  // Taken once, because the steps below may change eState.
  const AIS_EDIT_STATE e = s_AisEdit.eState;
  const AIS_EDIT_STATE row = e == AIS_EDIT_CPA_VALUE ? AIS_EDIT_CPA : AIS_EDIT_TCPA;
  if (pMsg->key == KEY_BIT_EXIT) {
    s_AisEdit.eState = row;
    s_AisEdit.nPosition = 0;
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  if (pMsg->key == KEY_BIT_INFO) {
    if (e == AIS_EDIT_CPA_VALUE) {
      T_NAV_EDIT_vAisLimitsSaveCPAUsingCheckKey();
      s_AisEdit.eState = AIS_EDIT_TCPA;
    } else {
      T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey();
      s_AisEdit.eState = AIS_EDIT_SAVE;
    }
    s_AisEdit.nPosition = 0;
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  if (!d) return pMsg->key == KEY_BIT_CURSOR;
  if (d == CURSOR_NORTH) T_NAV_vAisLimitsUp(e);
  if (d == CURSOR_SOUTH) T_NAV_vAisLimitsDown(e);
  if (d == CURSOR_WEST) T_NAV_vAisLimitsLeft(e);
  if (d == CURSOR_EAST) T_NAV_vAisLimitsRight(e);
  T_NAV_EDIT_vClickFirst(pMsg, TRUE);
  return TRUE;
}

static BOOLEAN T_NAV_EDIT_bEditAisCPALimitsHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  switch (s_AisEdit.eState) {
    case AIS_EDIT_CPA_VALUE:
    case AIS_EDIT_TCPA_VALUE:
      return s_valueKeys(pMsg);
    case AIS_EDIT_CPA:
    case AIS_EDIT_TCPA:
    case AIS_EDIT_SAVE:
      return s_rowKeys(pMsg);
    default:
      return FALSE;
  }
}

// ---- drawing ----

enum { BOX_W = 410, TITLE_Y = 239, TITLE_H = 40, BODY_Y = 75, BODY_H = 164, ROW_H = 54, EDITOR_W = 350 };

// Draws the dialog box first and then the value over it, one character per cell, with the hint to
// press the check key above.
static void s_editor(BITMAP* b, U32 lang)
{
  const BOOLEAN cpa = s_AisEdit.eState == AIS_EDIT_CPA_VALUE;
  const char* value = cpa ? s_AisEdit.sCPA : s_AisEdit.sTCPA;
  const S32 n = cpa ? CPA_CHARS : TCPA_CHARS;
  U_DIALOG_vDrawDialogWithConfirm(b, (cpa ? s_txtCPA : s_txtTCPA)[lang], "", T_NAV_EDIT_pBold(19), nullptr, nullptr,
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, EDITOR_W);
  // The band of the value and the hint: the body of the dialog box, which stands centred on
  // the screen (130 pixels high with its title).
  const S32 left = ((S32)SCREEN_WIDTH - (S32)EDITOR_W) / 2, band = ((S32)SCREEN_HEIGHT - 130) / 2;
  const S32 cell = (S32)G_ICON_u32GetWidth(&QZ_Ornax_Text_Editor_Highlight);
  const S32 start = left + (EDITOR_W - cell * (n + 1)) / 2 + 16;
  const FONT_DEF* font = T_NAV_EDIT_pBold(19);
  const S32 iconY = band + 40, baseline = iconY + 9;
  for (S32 i = 0; i < n; i++) {
    // Four zeroed bytes hold one character of either form together with its end, so it can be
    // measured and drawn as a string.
    char one[4] = {};
    if (s_wide()) {
      one[0] = value[2 * i], one[1] = value[2 * i + 1];
    } else {
      one[0] = value[i];
    }
    const S32 x = start + i * cell;
    const BOOLEAN here = i == s_AisEdit.nPosition;
    // The highlight goes down before the character, which would otherwise be covered.
    if (here) {
      const POINT at{x, iconY};
      G_ICON_vPut(b, &QZ_Ornax_Text_Editor_Highlight, &at);
    }
    T_NAV_EDIT_vText(b, font, here ? 32 : 35, x + (cell - T_NAV_EDIT_s32Width(font, one)) / 2, baseline, one);
  }
  const FONT_DEF* small = T_NAV_EDIT_pRegular(17);
  const S32 keyX = left + 149, keyY = band + 6;
  const S32 textY = keyY + 6;
  T_NAV_EDIT_vText(b, small, 35, keyX - 6 - T_NAV_EDIT_s32Width(small, s_txtPress[lang]), textY, s_txtPress[lang]);
  const POINT key{keyX, keyY};
  G_ICON_vPut(b, &QZ_Ornax_Text_Editor_CheckKey, &key);
  T_NAV_EDIT_vText(b, small, 35, keyX + (S32)G_ICON_u32GetWidth(&QZ_Ornax_Text_Editor_CheckKey) + 6, textY,
                   s_txtToSave[lang]);
}

static void T_NAV_vAisLimitsRender(BITMAP* b)
{
  const U32 lang = s_AisEdit.nLang % NUMBER_OF_LANGUAGES;
  // Centres the box in the space right of the origin: an origin of 0 gives x = 195, one of 100
  // gives 245.
  const S32 xo = (S32)T_INFO_u32XOrigin(), x = xo + (390 - xo) / 2;
  const FONT_DEF* bold = T_NAV_EDIT_pBold(17);
  T_NAV_EDIT_vFill(b, 239, x, TITLE_Y, BOX_W, TITLE_H);
  T_NAV_EDIT_vBox(b, 32, x, TITLE_Y, BOX_W, TITLE_H);
  const char* title = CPA_Limits[lang];
  T_NAV_EDIT_vText(b, bold, 35, x + (BOX_W - T_NAV_EDIT_s32Width(bold, title)) / 2, TITLE_Y + 12, title);
  T_NAV_EDIT_vFill(b, 238, x, BODY_Y, BOX_W, BODY_H);
  T_NAV_EDIT_vBox(b, 32, x, BODY_Y, BOX_W, BODY_H);
  const ARRAY_OF_STRING_PTRS* labels[3] = {&s_txtCPA, &s_txtTCPA, &s_txtSave};
  static const S32 labelY[3] = {217, 163, 109};
  static const AIS_EDIT_STATE rows[3] = {AIS_EDIT_CPA, AIS_EDIT_TCPA, AIS_EDIT_SAVE};
  for (int r = 0; r < 3; r++) {
    // y grows upwards, so the first row has the largest value: the row bottoms are 184, 130 and
    // 76.
    const S32 rowBottom = BODY_Y + BODY_H - 1 - (r + 1) * ROW_H;
    T_NAV_EDIT_vText(b, bold, 35, x + 11, labelY[r], (*labels[r])[lang]);
    if (r < 2) T_NAV_EDIT_vLine(b, 236, x + 11, rowBottom, x + 399, rowBottom);
    if (s_AisEdit.eState == rows[r]) {
      T_NAV_EDIT_vHighlight(b, x + 1, rowBottom, 408, ROW_H);
      const POINT at{x + BOX_W - 4 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow),
                     rowBottom + (ROW_H - (S32)G_ICON_u32GetHeight(&QZ_Ornax_Action_Arrow)) / 2};
      G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &at);
    }
  }
  // Drawn last, to lie over the list. In a value state no row matches above, so none is
  // highlighted.
  if (s_AisEdit.eState == AIS_EDIT_CPA_VALUE || s_AisEdit.eState == AIS_EDIT_TCPA_VALUE) s_editor(b, lang);
}

static const NAV_EDIT_DIALOG s_dialog = {T_NAV_vAisLimitsRender, T_NAV_EDIT_bEditAisCPALimitsHandleKeys};
// The initialiser runs the registration before main, through the comma expression; the bool itself
// has no other use.
[[maybe_unused]] static const bool s_bInstalled = (T_NAV_EDIT_vInstallDialog(NAV_EDIT_AIS_CPA_LIMIT, &s_dialog), true);
