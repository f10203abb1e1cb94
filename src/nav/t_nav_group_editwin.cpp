// The nav data manager's edit window: a framed column of typed rows over the manager, values
// stepped by the cursor key, the character editor box for names, positions and numbers, and the
// window's end by Save, MARK, EXIT or the answer to "Save Changes?". The window owns no data:
// its caller's update, save, cancel and destroy functions do the work.
#include <string.h>

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_nav_edit.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_icons.h"
#include "u_dialog.h"
#include "u_wstring.h"


// Turns cursor, EXIT, INFO and MARK keys into changes on an array of edit rows, and paints those
// same rows together with a box for editing text one character at a time. The handler finds the
// selected row by its highlight: -1 is not selected, 0 is selected as a whole, and 1 upward is a
// character position inside it. Stepped values go straight into the row's value_string, which the
// next drawing reads back. Key handling and drawing also share s_bEditMenuChange, which decides
// whether up and down move between rows or step a character. Saving runs update, save and destroy
// in that order, and a refused update leaves the window open.
enum {
  TITLE_BAR = 40,
  FOOTER_LINE = 39,
  ROW_HEIGHT = 54,
  EDITOR_HEIGHT = 174,
  EDITOR_MESSAGE = 119,  // below the dialog frame's title bar
  EDITOR_GLYPH = 32,     // a character's baseline above its cell's lower edge
  EDITOR_CELL = 32, EDITOR_CELL_HEIGHT = 80,
  ICON_COUNT = 72,
  MOB = 30,
  SCREEN_W = 800,
  SCREEN_H = 480,
};

// TRUE from the moment a text position is entered or the editor is drawn, until s_closeEditor or a
// new opening clears it. Moving left out of the text does not clear it, so readers also test
// highlight.
static BOOLEAN s_bEditMenuChange = FALSE;
static BOOLEAN s_bMarkFlag = FALSE;
// These survive an opening of the window. A successful save clears them, and a cancel uses them to
// decide which counter to put back.
static BOOLEAN s_bNewGroupCreated = FALSE, s_bNewWaypointCreated = FALSE, s_bNewRouteCreated = FALSE;
static S32 s_s32OldGroupCount2Name = 0, s_s32OldWaypointCount2Name = 0;

static const ARRAY_OF_STRING_PTRS s_txtSaveChanges = U_WSTRING_TEXT27("Save Changes?"), s_txtYes = U_WSTRING_TEXT27("Yes"),
                                  s_txtNo = U_WSTRING_TEXT27("No"), s_txtPress = U_WSTRING_TEXT27("Press"),
                                  s_txtToSave = U_WSTRING_TEXT27("to save"),
                                  s_txtEditLatitude = U_WSTRING_TEXT27("Edit Latitude"),
                                  s_txtEditLongitude = U_WSTRING_TEXT27("Edit Longitude"),
                                  s_txtDistance = U_WSTRING_TEXT27("Distance"), s_txtDate = U_WSTRING_TEXT27("Date"),
                                  s_txtName = U_WSTRING_TEXT27("Name"), s_txtUnknown = U_WSTRING_TEXT27("Unknown"),
                                  s_txtEditTrackName = U_WSTRING_TEXT27("Edit Track Name"),
                                  s_txtEditGroupName = U_WSTRING_TEXT27("Edit Group Name"),
                                  s_txtEditTrailixName = U_WSTRING_TEXT27("Edit Trailix Name"),
                                  s_txtEditRouteName = U_WSTRING_TEXT27("Edit Route Name"),
                                  s_txtEditWaypointName = U_WSTRING_TEXT27("Edit Waypoint Name");

// The hemisphere letters a position's first character steps between.
static const ARRAY_OF_STRING_PTRS Direction_N = U_WSTRING_TEXT27("N"), Direction_S = U_WSTRING_TEXT27("S"),
                                  Direction_E = U_WSTRING_TEXT27("E"), Direction_W = U_WSTRING_TEXT27("W");

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }
static POPUP_EDIT_WINDOW* s_win(POPUP_WINDOW* w) { return (POPUP_EDIT_WINDOW*)w; }
static BOOLEAN s_wide(void) { return U_WSTRING_bIsUnicodeLanguage(); }

// The English text of a table: how rows and windows are recognised whatever the language.
static bool s_is(const char* const* table, const char* english) { return table && table[0] && strcmp(table[0], english) == 0; }

// ---- Row classes ----

static bool s_isText(GROUP_MGR_EDIT_TYPE t) { return t == EDIT_TYPE_CHAR || t == EDIT_TYPE_CHAR_U || t == EDIT_TYPE_MIXED_CHAR; }
// Rows of these types step in place on left and right, with no need to enter a position first.
static bool s_isList(GROUP_MGR_EDIT_TYPE t)
{
  return t == EDIT_TYPE_STRING_LIST || t == EDIT_TYPE_ICON_ARRAY || t == EDIT_TYPE_COLOR || t == EDIT_TYPE_TRACKSTYLE ||
         t == EDIT_TYPE_TRAILIXSTYLE || t == EDIT_TYPE_TRAILIXCOLOR;
}
static bool s_isOneValue(GROUP_MGR_EDIT_TYPE t) { return t == EDIT_TYPE_ICON || t == EDIT_TYPE_YESNO || t == EDIT_TYPE_ICON_VAR; }
// A static, disabled or inactive row can be drawn or skipped, but the cursor never stops on it.
static bool s_reachable(const EDIT_FIELD& f) { return f.type != EDIT_TYPE_STATIC && !f.bDisabled && !f.bInactive; }

static int s_rowCount(const EDIT_FIELD* rows)
{
  // The row array carries no count; a row with a null name ends it.
  int n = 0;
  while (rows && rows[n].name) n++;
  return n;
}

static int s_current(const POPUP_EDIT_WINDOW* w)
{
  // The first row with a highlight of 0 or more counts as selected, so code that selects a row
  // must set the old one back to -1.
  for (int i = 0; w->pEditFields && w->pEditFields[i].name; i++)
    if (w->pEditFields[i].highlight >= 0) return i;
  return -1;
}

// ---- Stepping a value ----

static U16 s_stepRow(const EDIT_FIELD* f, U8 v, GROUP_MGR_EDIT_TYPE type, int d)
{
  const int n = f ? f->nDisplayList : 0;
  switch (type) {
    // Yes and No swap in either direction, and a stored value above 1 falls back to 0.
    case EDIT_TYPE_YESNO: return v <= 1 ? (U16)(1 - v) : 0;
    // Adding the count before the remainder keeps a step back from going negative: from 0, (0 + 72
    // - 1) % 72 gives 71.
    case EDIT_TYPE_ICON: return (U16)((v + ICON_COUNT + d) % ICON_COUNT);
    case EDIT_TYPE_STRING_LIST:
    case EDIT_TYPE_ICON_VAR: return n > 0 ? (U16)((v + n + d) % n) : 0;
    case EDIT_TYPE_ICON_ARRAY: {
      if (n <= 0 || !f->pu16IconList) return 0;
      // The stored index is first brought inside the list, so a value left over from a longer list
      // still steps to a valid entry.
      int w = (v % n + n + d) % n;
      // The MOB icon is passed over by one more step in the same direction: with MOB at index 2 of
      // 5, forward from 1 gives 3 and back from 3 gives 1.
      if (f->pu16IconList[w] == MOB) w = (w + n + d) % n;
      return (U16)w;
    }
    // The mask wraps both ways: 0 - 1 is -1, and -1 & 15 is 15.
    case EDIT_TYPE_COLOR: return (U16)((v + d) & 15);
    case EDIT_TYPE_TRAILIXSTYLE: return (U16)((v + d) & 1);
    // Seventeen values, 0 to 16, matching the table in s_swatch; this is not a power of two, so it
    // wraps by remainder.
    case EDIT_TYPE_TRAILIXCOLOR: return (U16)((v + 17 + d) % 17);
    case EDIT_TYPE_TRACKSTYLE: return (U16)((v + d) & 3);
    default: return 255;
  }
}

static const char* s_digits(GROUP_MGR_EDIT_TYPE t)
{
  // The digits allowed at one position, in stepping order; type 00 also allows a blank. A null
  // result tells callers that the type is not a digit type.
  switch (t) {
    case EDIT_TYPE_00: return " 0123456789";
    case EDIT_TYPE_01: return "01";
    case EDIT_TYPE_03: return "0123";
    case EDIT_TYPE_05: return "012345";
    case EDIT_TYPE_07: return "01234567";
    case EDIT_TYPE_09: return "0123456789";
    default: return nullptr;
  }
}

// The name alphabet as bytes: a 16-bit alphabet gives its characters below 256.
static U32 s_alphabetBytes(char* out, U32 room)
{
  const U32 lang = (U32)nCurrentLanguage();
  const char* a = T_NAV_EDIT_pcAlphabet(lang);
  U32 n = 0;
  if (lang >= FIRST_UNICODE_LANGUAGE) {
    // Characters are byte pairs, high byte first, ended by a double zero. The result is a count
    // and out gets no terminator, so callers must use the count.
    for (const U8* p = (const U8*)a; (p[0] || p[1]) && n < room; p += 2)
      if (p[0] == 0) out[n++] = (char)p[1];
  } else {
    for (; a[n] && n < room; n++) out[n] = a[n];
  }
  return n;
}

static U16 s_stepInSet(U8 v, GROUP_MGR_EDIT_TYPE type, int d)
{
  char alphabet[128];
  const U32 na = s_alphabetBytes(alphabet, sizeof alphabet);
  const char* digits = s_digits(type);
  const char* set = digits ? digits : alphabet;
  const U32 n = digits ? (U32)strlen(digits) : na;
  // The end of the text steps as if it held a space, so an unfilled position has a starting point
  // in the alphabet.
  if (v == 0) v = ' ';
  // The set is a ring: in "012345", '5' forward gives (5 + 6 + 1) % 6 = 0, which is '0'. Adding n
  // also keeps the unsigned sum from passing below zero when i is 0 and d is -1. An empty set
  // never reaches the division.
  for (U32 i = 0; i < n; i++)
    if ((U8)set[i] == v) return (U8)set[(i + n + d) % n];
  return na ? (U8)alphabet[0] : v;  // off the set: the first letter of the alphabet
}

static U16 s_letter(const ARRAY_OF_STRING_PTRS& t)
{
  // Only the first character of the translated letter is used; in a Unicode language it is two
  // bytes, high byte first.
  const char* s = t[nCurrentLanguage()];
  return s_wide() ? (U16)((U8)s[0] << 8 | (U8)s[1]) : (U8)s[0];
}

static U16 s_swapHemisphere(U16 v, GROUP_MGR_EDIT_TYPE type)
{
  const U16 a = s_letter(type == EDIT_TYPE_NS ? Direction_N : Direction_E);
  const U16 b = s_letter(type == EDIT_TYPE_NS ? Direction_S : Direction_W);
  // With two letters to choose from, forward and back are the same swap, so no direction is passed
  // in.
  if (v == a) return b;
  if (v == b) return a;
  return s_wide() ? 0 : v;
}

// The kind slot: 0xFDD0, 0xFDD1, 0xFDD3 .. 0xFDED, 0xFDFF (0xFDD2 is never given).
static U16 s_stepKind(U16 v, int d)
{
  static const U16 FIRST = 0xFDD0, LAST_WORD = 0xFDED, NONE = 0xFDFF;
  auto inCycle = [](U16 c) { return c != 0xFDD2 && ((c >= FIRST && c <= LAST_WORD) || c == NONE); };
  // 0xFDFF takes this branch too, which closes the ring: forward from it gives 0xFDD0 and back
  // gives 0xFDED. Any value outside the range enters the ring the same way.
  if (v < FIRST || v >= NONE) return d > 0 ? FIRST : LAST_WORD;
  if (d > 0) {
    // From 0xFDD1 the next code, 0xFDD2, is refused and 0xFDD3 is returned. From 0xFDED nothing
    // below 0xFDFF fits, so the loop runs out and 0xFDFF is returned.
    for (U16 c = (U16)(v + 1); c < NONE; c++)
      if (inCycle(c)) return c;
    return NONE;
  }
  if (v == FIRST) return NONE;
  for (U16 c = (U16)(v - 1); c >= FIRST; c--)
    if (inCycle(c)) return c;
  return NONE;
}

// The type is passed apart from the row because a text row has one type per position, taken from
// its candidate_mask, while other rows pass their own type. CHAR_U and MIXED_CHAR have a rule only
// in a Unicode language; a type without a rule gives 255.
U16 T_NAV_GROUP_cEditWindowStepValue(EDIT_FIELD* pEditField, U16 u16oldValue, GROUP_MGR_EDIT_TYPE type, BOOLEAN bForward)
{
  const int d = bForward ? 1 : -1;
  // List and one-value rows keep an index in a single byte, so the old value is cut to eight bits
  // here.
  if (s_isList(type) || s_isOneValue(type)) return s_stepRow(pEditField, (U8)u16oldValue, type, d);
  if (type == EDIT_TYPE_NS || type == EDIT_TYPE_EW) return s_swapHemisphere(s_wide() ? u16oldValue : (U8)u16oldValue, type);
  if (s_wide() && type == EDIT_TYPE_CHAR_U)
    return bForward ? T_NAV_u16NextWCharInAlphabet((U32)nCurrentLanguage(), u16oldValue)
                    : T_NAV_u16PrevWCharInAlphabet((U32)nCurrentLanguage(), u16oldValue);
  if (s_wide() && type == EDIT_TYPE_MIXED_CHAR) return s_stepKind(u16oldValue, d);
  if (type == EDIT_TYPE_CHAR || s_digits(type)) return s_stepInSet((U8)u16oldValue, type, d);
  return 255;
}

// ---- Running the window's functions ----

static BOOLEAN s_update(POPUP_EDIT_WINDOW* w)
{
  // A window without an update function accepts its values as they are.
  if (!w->pUpdateDataFunc) return TRUE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const BOOLEAN ok = w->pUpdateDataFunc(w);
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

static void s_finish(POPUP_EDIT_WINDOW* w)
{
  // The window structure is written after this call, and the key handler still reads the row's
  // type, so a destroy function must leave both the structure and its rows readable.
  if (w->parent.pDestoryFunc) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    w->parent.pDestoryFunc(&w->parent);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  w->parent.bActive = FALSE;
  // The group's popup pointer is cleared only if it still names this window, so a popup that has
  // taken its place stays.
  if (G().pPopupWindow == &w->parent) G().pPopupWindow = nullptr;
}

// Update, save, destroy: FALSE (rejected) when update refuses.
static BOOLEAN s_saveAndClose(POPUP_EDIT_WINDOW* w)
{
  // Nothing has been saved or destroyed at this point, so a refusal keeps the window and its
  // values for correction.
  if (!s_update(w)) return FALSE;
  if (w->pSaveFunc) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    w->pSaveFunc(w->pData, w->u32Index);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  s_finish(w);
  return TRUE;
}

// A new item's default-name counter goes back: the item was not saved.
static void s_restoreCounter(void)
{
  // At most one kind is handled per call, and its flag is cleared first, so a second call does not
  // write the same counter again.
  if (s_bNewGroupCreated) {
    s_bNewGroupCreated = FALSE;
    H_DATABASE_bUpdateEverythingS32(FCC("SGID"), s_s32OldGroupCount2Name, P_NORMAL, D_UNKNOWN, nullptr, 0xFFFFFFFF);
  } else if (s_bNewWaypointCreated) {
    s_bNewWaypointCreated = FALSE;
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), s_s32OldWaypointCount2Name, P_NORMAL, D_UNKNOWN, nullptr, 0xFFFFFFFF);
  } else if (s_bNewRouteCreated) {
    // A route has no stored counter here; only its flag is dropped.
    s_bNewRouteCreated = FALSE;
  }
}

// Runs after a successful save, so that cancelling some later window does not roll back a counter
// whose name is now in use.
static void s_forgetNewItem(void) { s_bNewGroupCreated = s_bNewWaypointCreated = s_bNewRouteCreated = FALSE; }

static void s_changed(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f)
{
  // Set on every step, even one that returns to the starting value, so N to S and back to N still
  // leads to the question on EXIT. It is set before the hook, which therefore sees the window as
  // changed.
  w->bDirty = TRUE;
  if (f.pHookDataFunc) f.pHookDataFunc(w);
}

// ---- Keys ----

static U16 s_charAt(const EDIT_FIELD& f, int pos)
{
  const U8* p = (const U8*)f.value_string;
  // Positions count from 1. In a Unicode language each takes two bytes, high byte first, so
  // position 3 is bytes 4 and 5; otherwise it is byte 2.
  return s_wide() ? (U16)(p[2 * (pos - 1)] << 8 | p[2 * (pos - 1) + 1]) : p[pos - 1];
}

static void s_setCharAt(EDIT_FIELD& f, int pos, U16 c)
{
  if (s_wide()) {
    f.value_string[2 * (pos - 1)] = (char)(c >> 8), f.value_string[2 * (pos - 1) + 1] = (char)(c & 0xFF);
  } else {
    f.value_string[pos - 1] = (char)c;
  }
}

static void s_stepChar(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f, BOOLEAN bForward)
{
  const int k = f.highlight;
  // Each mask byte holds the edit type of its position, which lets one text mix letters, digits
  // and hemisphere letters. The highlight must be at least 1, or the index would be -1.
  const GROUP_MGR_EDIT_TYPE mask = (GROUP_MGR_EDIT_TYPE)(U8)f.candidate_mask[k - 1];
  s_setCharAt(f, k, T_NAV_GROUP_cEditWindowStepValue(&f, s_charAt(f, k), mask, bForward));
  s_changed(w, f);
}

static void s_moveRow(POPUP_EDIT_WINDOW* w, int cur, int dir)
{
  EDIT_FIELD* rows = w->pEditFields;
  const int n = s_rowCount(rows);
  if (cur < 0) return T_NAV_GROUP_vBad();
  // The search does not wrap. If no reachable row lies in that direction, the selection stays
  // where it is and only the bad signal is given.
  for (int i = cur + dir; i >= 0 && i < n; i += dir) {
    if (!s_reachable(rows[i])) continue;
    rows[cur].highlight = -1;
    rows[i].highlight = 0;
    return T_NAV_GROUP_vGood();
  }
  T_NAV_GROUP_vBad();
}

// One step of a list row: right steps back, left on.
static void s_stepList(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f, BOOLEAN bForward)
{
  const int at = f.highlight > 0 ? f.highlight : 0;
  f.value_string[at] = (char)T_NAV_GROUP_cEditWindowStepValue(&f, (U8)f.value_string[at], f.type, bForward);
  // Style 0 switches off the fourth row, and any other style brings it back. The row is addressed
  // by its fixed index, so the order of rows in a track window matters. In "Edit Track",
  // s_shortTrack sees a switched-off "Color" row and the window is drawn one row shorter.
  if (f.type == EDIT_TYPE_TRACKSTYLE && s_rowCount(w->pEditFields) > 3) w->pEditFields[3].bInactive = f.value_string[at] == 0;
  s_changed(w, f);
  T_NAV_GROUP_vGood();
}

static void s_advance(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f)
{
  const int k = f.highlight, n = f.string_len;
  // A space in the mask marks a position the cursor passes over, so the next editable one may be
  // several places on.
  int p = k + 1;
  while (p <= n && f.candidate_mask[p - 1] == ' ') p++;
  if (p <= n) {
    const char m = f.candidate_mask[p - 1];
    // Entering the position just after the text extends it: "AB" with the cursor moving to 3
    // becomes "AB " and the terminator moves to index 3. The write reaches index string_len, so
    // value_string needs room for one character more than string_len, in two-byte characters for
    // the Unicode case below.
    if (!s_wide() && m == EDIT_TYPE_CHAR && f.value_string[p - 1] == 0) {
      f.value_string[p - 1] = ' ', f.value_string[p] = 0;
    } else if (s_wide() && m == EDIT_TYPE_CHAR_U && s_charAt(f, p) == 0) {
      s_setCharAt(f, p, 0x0020);
      f.value_string[2 * p] = f.value_string[2 * p + 1] = 0;
    }
    f.highlight = (S16)p;
    if (s_isText(f.type)) s_bEditMenuChange = TRUE;  // the editor shows from this key on, drawn or not yet
    return T_NAV_GROUP_vGood();
  }
  // Moving right past the last position leaves the text if update accepts it, and the row is then
  // selected as a whole. If update refuses, the cursor stays on the last position.
  if (s_isText(f.type)) {
    if (!s_update(w)) return T_NAV_GROUP_vBad();
    f.highlight = 0;
    return T_NAV_GROUP_vBad();
  }
  // A one-value row arrives here when it has no further position: with string_len 1 and highlight
  // 1, right steps the value back.
  f.value_string[0] = (char)T_NAV_GROUP_cEditWindowStepValue(&f, (U8)f.value_string[0], f.type, FALSE);
  s_changed(w, f);
  T_NAV_GROUP_vBad();
}

static void s_right(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f)
{
  if (f.type == EDIT_TYPE_SAVE) {
    if (!s_saveAndClose(w)) return T_NAV_GROUP_vBad();
    return T_NAV_GROUP_vGood();
  }
  // A string list steps only while selected as a whole; the other list types step whatever their
  // highlight.
  if (s_isList(f.type) && (f.type != EDIT_TYPE_STRING_LIST || f.highlight == 0)) return s_stepList(w, f, FALSE);
  if (s_isText(f.type) || s_isOneValue(f.type)) return s_advance(w, f);
  T_NAV_GROUP_vBad();
}

static void s_left(POPUP_EDIT_WINDOW* w, EDIT_FIELD& f)
{
  if (f.type == EDIT_TYPE_SAVE || (s_isText(f.type) && f.highlight == 0)) return T_NAV_GROUP_vBad();
  if (s_isList(f.type) && (f.type != EDIT_TYPE_STRING_LIST || f.highlight == 0)) return s_stepList(w, f, TRUE);
  if (s_isText(f.type)) {
    // Left from the first position goes back to the row itself, where up and down move between
    // rows again.
    if (f.highlight == 1) {
      f.highlight = 0;
      return T_NAV_GROUP_vGood();
    }
    // Positions with a space in the mask are passed over as in s_advance; if only those remain to
    // the left, the cursor stays.
    for (int p = f.highlight - 1; p >= 1; p--) {
      if (f.candidate_mask[p - 1] == ' ') continue;
      f.highlight = (S16)p;
      return T_NAV_GROUP_vGood();
    }
    return T_NAV_GROUP_vBad();
  }
  if (s_isOneValue(f.type)) {
    // Left steps the value at once and also marks position 1, whereas right goes through
    // s_advance, which may first have to enter the position.
    f.highlight = 1;
    f.value_string[0] = (char)T_NAV_GROUP_cEditWindowStepValue(&f, (U8)f.value_string[0], f.type, TRUE);
    s_changed(w, f);
    return T_NAV_GROUP_vGood();
  }
  T_NAV_GROUP_vBad();
}

static void s_cursor(POPUP_EDIT_WINDOW* w, int cur, CURSOR_POSITION dir)
{
  EDIT_FIELD* f = cur >= 0 ? &w->pEditFields[cur] : nullptr;
  // All three conditions are needed, because the flag can still be TRUE after the cursor has left
  // the text; up and down must then change rows, not characters.
  const bool editing = s_bEditMenuChange && f && f->highlight >= 1 && s_isText(f->type);
  switch (dir) {
    case CURSOR_NORTH: return editing ? s_stepChar(w, *f, TRUE) : s_moveRow(w, cur, -1);
    case CURSOR_SOUTH: return editing ? s_stepChar(w, *f, FALSE) : s_moveRow(w, cur, +1);
    case CURSOR_EAST: return f ? s_right(w, *f) : T_NAV_GROUP_vBad();
    case CURSOR_WEST: return f ? s_left(w, *f) : T_NAV_GROUP_vBad();
    default: return;
  }
}

// EXIT or INFO while the editor is (or was last) shown: the values must form a record.
static void s_closeEditor(POPUP_EDIT_WINDOW* w, int cur)
{
  // A refused value keeps the editor open on the same character, so the text can be corrected.
  if (!s_update(w)) return T_NAV_GROUP_vBad();
  // The highlight has to go back to 0 along with the flag; with a position still highlighted, the
  // next drawing would show the editor and set the flag again.
  if (cur >= 0) w->pEditFields[cur].highlight = 0;
  s_bEditMenuChange = FALSE;
  T_NAV_GROUP_vGood();
}

static void s_exit(POPUP_EDIT_WINDOW* w, int cur)
{
  // With the editor open, EXIT ends only the editor. It takes a second EXIT to reach the question
  // or the end of the window.
  if (s_bEditMenuChange) return s_closeEditor(w, cur);
  if (w->bDirty) {
    // The counter goes back only when the answer is No: Yes saves under the name shown.
    G().pfnNavConfYes = T_NAV_GROUP_vEditWindowSaveAndExit;
    G().pfnNavConfNo = T_NAV_GROUP_vEditWindowCancelAndExit;
    // The box is given the two general answer functions, which in turn run whatever was stored in
    // the pair of pointers above. The window stays open until an answer arrives.
    T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_GROUP_pText(s_txtSaveChanges), T_NAV_GROUP_vNavConfNo,
                                            T_NAV_GROUP_vNavConfYes, TRUE, 0);
    return T_NAV_GROUP_vGood();
  }
  // An unchanged window ends without a question: the cancel function runs while the window's data
  // still exists, then destroy, then the counter goes back.
  if (w->pCancelFunc) w->pCancelFunc(w->u32Index);
  s_finish(w);
  s_restoreCounter();
  T_NAV_GROUP_vGood();
}

// Returns TRUE on every path, so no key is passed on, not even a release or a key that does
// nothing here.
BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg)
{
  POPUP_EDIT_WINDOW* w = s_win(pWindow);
  if (!w || !pMsg || pMsg->state == KEY_UP) return TRUE;  // a release is no press
  // Taken before the key acts, so the test after the switch refers to the row the key was pressed
  // on.
  const int cur = s_current(w);
  switch (pMsg->key) {
    case KEY_BIT_CURSOR: s_cursor(w, cur, pMsg->cursor); break;
    case KEY_BIT_EXIT: s_exit(w, cur); break;
    case KEY_BIT_INFO:
      if (s_bEditMenuChange) s_closeEditor(w, cur);
      break;
    case KEY_BIT_MARK:
      // MARK saves only when T_NAV_GROUP_vSetMarkFlag has allowed it; otherwise it is ignored
      // without a signal.
      if (!s_bMarkFlag) break;
      if (!s_saveAndClose(w)) {
        T_NAV_GROUP_vBad();
        break;
      }
      // The permission is used up by a successful save; after a refused one it stays, so MARK can
      // be tried again.
      s_bMarkFlag = FALSE;
      s_forgetNewItem();
      T_NAV_GROUP_vGood();
      break;
    default: T_NAV_GROUP_vBad();
  }
  // Covers saving from the Save row, where s_saveAndClose leaves the new-item flags alone. An
  // inactive window shows that the save went through.
  if (cur >= 0 && w->pEditFields[cur].type == EDIT_TYPE_SAVE && !w->parent.bActive) s_forgetNewItem();
  return TRUE;
}

// ---- Ending the window from the confirmation box ----

void T_NAV_GROUP_vEditWindowSaveAndExit(void)
{
  POPUP_WINDOW* p = G().pPopupWindow;
  if (!p) return T_NAV_GROUP_vGood();
  POPUP_EDIT_WINDOW* w = s_win(p);
  // If update refuses, the window remains open and changed, and the new-item flags are kept for a
  // later cancel.
  if (!s_saveAndClose(w)) return T_NAV_GROUP_vBad();
  s_forgetNewItem();
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vEditWindowCancelAndExit(void)
{
  POPUP_WINDOW* p = G().pPopupWindow;
  if (p) {
    POPUP_EDIT_WINDOW* w = s_win(p);
    // Cancel must come before s_finish, because the destroy function ends the window's data.
    if (w->pCancelFunc) w->pCancelFunc(w->u32Index);
    s_finish(w);
  }
  s_restoreCounter();
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vNavConfYes(void)
{
  // The stored function can take RES_NAV_DATA again, through s_update and s_finish, so the same
  // task holds the lock nested.
  L_MUTEX_LockWait(RES_NAV_DATA);
  void (*fn)(void) = G().pfnNavConfYes;
  // The pointer is emptied before the call, so an answer runs its function once, and a function
  // that stores a new one does not have it wiped afterwards.
  G().pfnNavConfYes = nullptr;
  if (fn) fn();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vNavConfNo(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  void (*fn)(void) = G().pfnNavConfNo;
  G().pfnNavConfNo = nullptr;
  if (fn) fn();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Opening and module flags ----

void T_NAV_GROUP_vEditWindowOpen(POPUP_EDIT_WINDOW* pWindow)
{
  if (!pWindow) return;
  // The first row is selected without asking s_reachable, so callers should put a row there that
  // the cursor may stand on.
  for (int i = 0; pWindow->pEditFields && pWindow->pEditFields[i].name; i++) pWindow->pEditFields[i].highlight = i == 0 ? 0 : -1;
  pWindow->bDirty = FALSE;
  pWindow->parent.pDrawFunc = T_NAV_GROUP_vEditWindowDraw;
  pWindow->parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
  pWindow->parent.bActive = TRUE;
  s_bEditMenuChange = FALSE;
  // The window becomes the group's popup only after its rows, handlers and flags are set.
  G().pPopupWindow = &pWindow->parent;
}

void T_NAV_GROUP_vEditWindowNewItem(NG_KIND eKind, S32 s32OldCounter)
{
  // The old counter is the value to write back if the item is not saved. Opening a window leaves
  // these flags alone, so this may be called before or after it. A route ignores the counter.
  if (eKind == NG_GROUP) s_bNewGroupCreated = TRUE, s_s32OldGroupCount2Name = s32OldCounter;
  if (eKind == NG_WAYPOINT) s_bNewWaypointCreated = TRUE, s_s32OldWaypointCount2Name = s32OldCounter;
  if (eKind == NG_ROUTE) s_bNewRouteCreated = TRUE;
}

void T_NAV_GROUP_vSetMarkFlag(BOOLEAN bSet) { s_bMarkFlag = bSet; }
BOOLEAN T_NAV_GROUP_bMarkFlag(void) { return s_bMarkFlag; }
BOOLEAN T_NAV_GROUP_bEditMenuChange(void) { return s_bEditMenuChange; }

// ---- Drawing ----

static COLOR s_col(U32 n) { return gCOLOR_pcolColorTable[n]; }
static const FONT_DEF* s_font(void) { return s_wide() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr; }
static const FONT_DEF* s_bold(void) { return s_wide() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr; }
static const FONT_DEF* s_bold19(void) { return s_wide() ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr; }

static void s_text(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* t, U32 colour)
{
  POINT at{x, y};
  G_STRING_vPut(b, s_col(colour), &at, f, t);
}

static void s_icon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  if (!icon) return;
  POINT at{x, y};
  G_ICON_vPut(b, icon, &at);
}

static void s_line(BITMAP* b, S32 x0, S32 y0, S32 x1, S32 y1, U32 colour)
{
  POINT a{x0, y0}, c{x1, y1};
  G_LINE_vDraw(b, s_col(colour), &a, &c);
}

// Outline 32, fill 239, one-pixel bevel: the title bar and the footer block.
static void s_bar(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  POINT at{x, y}, in{x + 1, y + 1};
  G_BOX_vDraw(b, s_col(32), &at, (U32)w, (U32)h);
  G_BOX_vDrawFilled(b, s_col(239), &in, (U32)(w - 2), (U32)(h - 2));
  s_line(b, x + 1, y + 1, x + 1, y + h - 2, 236);
  s_line(b, x + 1, y + h - 2, x + w - 2, y + h - 2, 236);
  s_line(b, x + w - 2, y + 1, x + w - 2, y + h - 2, 239);
  s_line(b, x + 1, y + 1, x + w - 2, y + 1, 239);
}

static int s_footerLines(const POPUP_WINDOW* p)
{
  // The footer list ends with a null pointer, and a window without a list has no footer.
  int k = 0;
  while (p->ppStrFooter && p->ppStrFooter[k]) k++;
  return k;
}

static bool s_distanceRow(const char* const* name)
{
  static const char* const labels[] = {"Dist Max (Mile)", "Dist. Max (km)", "Dist. Max (nm)", "Dist. Max (sm)",
                                       "Dist Min (Mile)", "Dist. Min (km)", "Dist. Min (nm)", "Dist. Min (sm)"};
  for (const char* l : labels)
    if (s_is(name, l)) return true;
  return false;
}
static bool s_dateRow(const char* const* name) { return s_is(name, "mm/dd/yy") || s_is(name, "dd.mm.yy") || s_is(name, "yy.mm.dd"); }

// Centred on the window with the selection arrows outside a slot of the given width.
static void s_arrows(BITMAP* b, S32 left, S32 right, S32 y)
{
  s_icon(b, &QZ_Ornax_Selection_Arrow_Left, left - 32, y);
  s_icon(b, &QZ_Ornax_Selection_Arrow_Right, right + 3, y);
}

static const ICON* s_swatch(U8 v)
{
  static const ICON* const swatches[17] = {
      &QZ_Ornax_Track_Color_Black,   &QZ_Ornax_Track_Color_Dark_Red, &QZ_Ornax_Track_Color_Light_Green,
      &QZ_Ornax_Track_Color_Beige,   &QZ_Ornax_Track_Color_Navy,     &QZ_Ornax_Track_Color_Maroon,
      &QZ_Ornax_Track_Color_Light_Blue, &QZ_Ornax_Track_Color_Gray,  &QZ_Ornax_Track_Color_Dark_Gray,
      &QZ_Ornax_Track_Color_Red,     &QZ_Ornax_Track_Color_Lime,     &QZ_Ornax_Track_Color_Yellow,
      &QZ_Ornax_Track_Color_Bright_Blue, &QZ_Ornax_Track_Color_Magenta, &QZ_Ornax_Track_Color_Teal,
      &QZ_Ornax_Track_Color_White,   &QZ_Ornax_Track_Color_Orange};
  // Entry 16 can be reached only by the 17-value type, as the other colour type stops at 15. A
  // value beyond the table shows entry 0.
  return swatches[v <= 16 ? v : 0];
}

static const ICON* s_style(GROUP_MGR_EDIT_TYPE t, U8 v)
{
  static const ICON* const track[4] = {&QZ_Ornax_Track_Style_Dot_Large, &QZ_Ornax_Track_Style_Dot_Small,
                                       &QZ_Ornax_Track_Style_Line_Small, &QZ_Ornax_Track_Style_Line_Large};
  // The masks match those used in stepping and keep any stored byte inside the table.
  if (t == EDIT_TYPE_TRACKSTYLE) return track[v & 3];
  return (v & 1) ? &QZ_Ornax_Track_Style_Line_Large : &QZ_Ornax_Track_Style_Line_Small;
}

// The place of one row on screen; y grows upward, so a row covers y to y + ROW_HEIGHT.
struct ROW_AREA {
  S32 x, y, W;  // y: the slot's lower edge
  bool current;
};

// A picture right-aligned (not current) or centred with the arrows (current).
static void s_placed(BITMAP* b, const ROW_AREA& r, const ICON* pic, S32 rightGap, S32 slot, const ICON* inner)
{
  const S32 w = (S32)G_ICON_u32GetWidth(pic), h = (S32)G_ICON_u32GetHeight(pic);
  const S32 x = r.current ? r.x + (r.W - w) / 2 : r.x + r.W - rightGap - w, y = r.y + (ROW_HEIGHT - h) / 2;
  s_icon(b, pic, x, y);
  if (inner) s_icon(b, inner, x + (w - (S32)G_ICON_u32GetWidth(inner)) / 2, y + (h - (S32)G_ICON_u32GetHeight(inner)) / 2);
  if (r.current) {
    // The slot is a minimum width, so the arrows stay still while pictures of different widths are
    // stepped through. With W 300, a picture 40 wide and slot 66, the picture starts at x + 130
    // and the arrows stand outside x + 117 and x + 183.
    const S32 s = slot > w ? slot : w;
    s_arrows(b, r.x + (r.W - s) / 2, r.x + (r.W + s) / 2, r.y + (ROW_HEIGHT - 29) / 2);
  }
}

static void s_button(BITMAP* b, const ROW_AREA& r, const EDIT_FIELD& f)
{
  const S32 pct = f.left_part_percent ? f.left_part_percent : 40;
  const S32 yes = (S32)G_STRING_u32GetWidth(s_font(), T_NAV_GROUP_pText(s_txtYes)),
            no = (S32)G_STRING_u32GetWidth(s_font(), T_NAV_GROUP_pText(s_txtNo));
  // Sized for the wider of the two words, so the button does not change width when the answer
  // does. With W 300 and no percentage given, it starts 40 percent across, at x + 120.
  const S32 bw = (yes > no ? yes : no) + 12, bx = r.x + r.W * pct / 100, by = r.y + (ROW_HEIGHT - 39) / 2;
  POINT at{bx, by};
  G_BOX_vDrawFilled(b, s_col(239), &at, (U32)bw, 39);
  G_BOX_vDraw(b, s_col(32), &at, (U32)bw, 39);
  const char* t = T_NAV_GROUP_pText(f.value_string[0] ? s_txtYes : s_txtNo);
  s_text(b, bx + (bw - (S32)G_STRING_u32GetWidth(s_font(), t)) / 2, by + 13, s_font(), t, 35);
}

static bool s_valueInEditorOnly(const POPUP_EDIT_WINDOW* w, const EDIT_FIELD& f)
{
  // These rows show their label where the value would be drawn, so the value appears only in the
  // editor box.
  return s_dateRow(f.name) || s_distanceRow(f.name) || (s_is(f.name, "Name") && s_is(w->parent.strTitle, "Search By Name"));
}

static void s_textValue(BITMAP* b, const POPUP_EDIT_WINDOW* w, const ROW_AREA& r, const EDIT_FIELD& f)
{
  if (r.current) s_icon(b, &QZ_Ornax_Action_Arrow, r.x + r.W - 34, r.y + 12);
  if (s_valueInEditorOnly(w, f)) return;
  const S32 ty = r.y + 18;
  const U8* v = (const U8*)f.value_string;
  // The first character is then a kind code, which has its own drawing function; the rest of the
  // name starts at byte 2 and is drawn only if there is any.
  if (f.type == EDIT_TYPE_MIXED_CHAR && s_wide() && v[0] == 0xFD) {
    const S32 pct = f.left_part_percent ? f.left_part_percent : 40;
    POINT at{r.x + r.W * pct / 100 + 6, ty};
    T_NAV_EDIT_vPutChineseWypt(b, s_col(35), &at, s_font(), (U16)(v[0] << 8 | v[1]));
    if (v[2] || v[3]) G_STRING_vPut(b, s_col(35), &at, s_font(), f.value_string + 2);
    return;
  }
  s_text(b, r.x + 10, ty, s_font(), f.value_string, 35);
}

static void s_value(BITMAP* b, const POPUP_EDIT_WINDOW* w, const ROW_AREA& r, const EDIT_FIELD& f)
{
  const U8 v = f.value_string ? (U8)f.value_string[0] : 0;
  switch (f.type) {
    case EDIT_TYPE_SAVE:
      if (r.current) s_icon(b, &QZ_Ornax_Action_Arrow, r.x + r.W - 34, r.y + 12);
      return;
    case EDIT_TYPE_CHAR:
    case EDIT_TYPE_CHAR_U:
    case EDIT_TYPE_MIXED_CHAR: return s_textValue(b, w, r, f);
    case EDIT_TYPE_STRING_LIST: {
      // An index beyond the list draws nothing; the next step brings it back into range by
      // remainder.
      if (!f.ppTextList || v >= f.nDisplayList) return;
      const char* t = T_NAV_GROUP_pText(f.ppTextList[v]);
      const S32 tw = (S32)G_STRING_u32GetWidth(s_bold(), t);
      const S32 tx = r.current ? r.x + (r.W - tw) / 2 : r.x + r.W - 10 - tw;
      s_text(b, tx, r.y + 18, s_bold(), t, 35);
      if (r.current) s_arrows(b, tx, tx + tw, r.y + (ROW_HEIGHT - 29) / 2);
      return;
    }
    case EDIT_TYPE_ICON_ARRAY:
      if (f.pu16IconList && v < f.nDisplayList)
        s_placed(b, r, g_NAV_Icons_Large[f.pu16IconList[v] % NAV_LARGE_ICON_COUNT], 10, 66, nullptr);
      return;
    case EDIT_TYPE_ICON: return s_placed(b, r, g_NAV_Icons_Large[v % NAV_LARGE_ICON_COUNT], 10, 66, nullptr);
    case EDIT_TYPE_ICON_VAR:
      if (f.ppIconList && v < f.nDisplayList) s_placed(b, r, f.ppIconList[v], 10, 66, nullptr);
      return;
    case EDIT_TYPE_COLOR:
    case EDIT_TYPE_TRAILIXCOLOR: return s_placed(b, r, &QZ_Ornax_Track_Color_Tray, 11, 0, s_swatch(v));
    case EDIT_TYPE_TRACKSTYLE:
    case EDIT_TYPE_TRAILIXSTYLE: return s_placed(b, r, s_style(f.type, v), 11, 0, nullptr);
    case EDIT_TYPE_YESNO:
    // A static row looks like a Yes/No button, but s_reachable keeps the cursor off it.
    case EDIT_TYPE_STATIC: return s_button(b, r, f);
    default: return;
  }
}

static bool s_labelShown(const POPUP_EDIT_WINDOW* w, const EDIT_FIELD& f)
{
  // Outside the search window, the Name and position rows have no label, because their value is
  // drawn at x + 10, where the label would stand.
  if (s_is(w->parent.strTitle, "Search By Name")) return true;
  return !s_is(f.name, "Name") && !s_is(f.name, "Latitude") && !s_is(f.name, "Longitude");
}

static const char* const* s_editorTitle(const POPUP_EDIT_WINDOW* w, const EDIT_FIELD& f)
{
  const char* const* t = w->parent.strTitle;
  // The row's own name decides first; the window's title matters only for "Name" rows, which
  // several kinds of window share.
  if (s_is(f.name, "Latitude")) return s_txtEditLatitude;
  if (s_is(f.name, "Longitude")) return s_txtEditLongitude;
  if (s_distanceRow(f.name)) return s_txtDistance;
  if (s_dateRow(f.name)) return s_txtDate;
  if (!s_is(f.name, "Name")) return s_txtUnknown;
  if (s_is(t, "Edit Track") || s_is(t, "Save as Track")) return s_txtEditTrackName;
  if (s_is(t, "Edit Group") || s_is(t, "Create New Group")) return s_txtEditGroupName;
  if (s_is(t, "Edit Trailix")) return s_txtEditTrailixName;
  if (s_is(t, "Edit Route") || s_is(t, "New Route") || s_is(t, "Save as Route")) return s_txtEditRouteName;
  if (s_is(t, "Edit Waypoint") || s_is(t, "Create New Waypoint") || s_is(t, "Save as Waypoint")) return s_txtEditWaypointName;
  if (s_is(t, "Search By Name")) return s_txtName;
  return s_txtUnknown;
}

// One position as a text of the current form.
static void s_oneChar(const EDIT_FIELD& f, int pos, char out[4])
{
  const U16 c = s_charAt(f, pos);
  // Four bytes hold the longest case: one two-byte character and its two-byte terminator.
  out[2] = out[3] = 0;
  if (s_wide()) out[0] = (char)(c >> 8), out[1] = (char)(c & 0xFF);
  else out[0] = (char)c, out[1] = 0;
}

static void s_editor(BITMAP* b, const POPUP_EDIT_WINDOW* w, const EDIT_FIELD& f)
{
  const char* title = T_NAV_GROUP_pText(s_editorTitle(w, f));
  const char* press = T_NAV_GROUP_pText(s_txtPress);
  const char* toSave = T_NAV_GROUP_pText(s_txtToSave);
  const bool mixed = f.type == EDIT_TYPE_MIXED_CHAR && s_wide();
  const U16 kind = mixed ? s_charAt(f, 1) : 0;
  // The kind word gets a cell as wide as its text plus 8 pixels on either side; with no kind, the
  // cell is an ordinary one.
  const S32 kindCell = mixed && kind != 0xFDFF ? (S32)T_NAV_EDIT_u32GetWidthChineseWypt(s_font(), kind) + 16 : EDITOR_CELL;
  // The extra cell gives a 16-pixel margin at both ends: 10 plain characters need 11 * 32 = 352.
  // The title or the key hint can widen the box further.
  S32 width = (f.string_len + 1) * EDITOR_CELL + (mixed ? kindCell : 0);
  const S32 tw = (S32)G_STRING_u32GetWidth(s_bold19(), title) + 16;
  const S32 pw = (S32)(G_STRING_u32GetWidth(s_font(), press) + G_STRING_u32GetWidth(s_font(), toSave)) +
                 (S32)QZ_Ornax_Text_Editor_CheckKey.nWidth + 64;
  if (tw > width) width = tw;
  if (pw > width) width = pw;
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  // Centred in the part of the screen to the right of T_INFO_u32XOrigin: with an origin of 100 and
  // a width of 352, x is 100 + 348 / 2 = 274. The lower edge is at (480 - 174) / 2 = 153.
  const POINT box{x0 + (SCREEN_W - x0 - width) / 2, (SCREEN_H - EDITOR_HEIGHT) / 2};
  U_DIALOG_vDrawBorderAndTitle(b, &box, title, JUSTIFICATION_CENTER, width, EDITOR_HEIGHT, EDITOR_MESSAGE, FALSE);
  S32 cx = box.x + 16;
  const S32 cy = box.y + 47;
  bool ended = false;  // positions after the text's end show nothing
  for (int p = 1; p <= f.string_len; p++) {
    const bool at = p == f.highlight;
    // Once a zero is met, the flag stays set, so bytes left behind the terminator are not shown.
    // The kind slot is exempt, as it holds a code and not text.
    ended = ended || (!(mixed && p == 1) && s_charAt(f, p) == 0);
    const bool kindSlot = mixed && p == 1;
    const S32 cell = kindSlot ? kindCell : EDITOR_CELL;
    if (at)  // the cell picture centred in the 32 x 80 cell
      s_icon(b, &QZ_Ornax_Text_Editor_Highlight, cx + (cell - (S32)QZ_Ornax_Text_Editor_Highlight.nWidth) / 2,
             cy + (EDITOR_CELL_HEIGHT - (S32)QZ_Ornax_Text_Editor_Highlight.nHeight) / 2);
    if (kindSlot) {
      if (kind != 0xFDFF) {
        const char ref[4] = {(char)0xFD, (char)(kind & 0xFF), 0, 0};  // the text service draws the word
        s_text(b, cx + 8, cy + EDITOR_GLYPH, s_font(), ref, at ? 32 : 35);
      }
    } else if (!ended) {
      char one[4];
      s_oneChar(f, p, one);
      const S32 chw = (S32)G_STRING_u32GetWidth(s_font(), one);
      s_text(b, cx + (cell - chw) / 2, cy + EDITOR_GLYPH, s_font(), one, at ? 32 : 35);
    }
    // Advances for empty positions too, so the highlight lands on the right cell anywhere in the
    // field.
    cx += cell;
  }
  const S32 hint = (S32)(G_STRING_u32GetWidth(s_font(), press) + G_STRING_u32GetWidth(s_font(), toSave)) +
                   (S32)QZ_Ornax_Text_Editor_CheckKey.nWidth + 16;
  // The hint is 48 pixels narrower than the minimum width reserved for it above, so at least 24
  // pixels remain on each side.
  S32 hx = box.x + (width - hint) / 2;
  s_text(b, hx, box.y + 8 + 11, s_font(), press, 35);
  hx += (S32)G_STRING_u32GetWidth(s_font(), press) + 8;
  s_icon(b, &QZ_Ornax_Text_Editor_CheckKey, hx, box.y + 10);
  hx += (S32)QZ_Ornax_Text_Editor_CheckKey.nWidth + 8;
  s_text(b, hx, box.y + 8 + 11, s_font(), toSave, 35);
  // Drawing the editor marks it as open for the key handler, so a redraw restores the flag as long
  // as a position is highlighted.
  s_bEditMenuChange = TRUE;
}

static bool s_shortTrack(const POPUP_EDIT_WINDOW* w)
{
  if (!s_is(w->parent.strTitle, "Edit Track")) return false;
  for (int i = 0; w->pEditFields[i].name; i++)
    if (s_is(w->pEditFields[i].name, "Color") && w->pEditFields[i].bInactive) return true;
  return false;
}

void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap)
{
  POPUP_EDIT_WINDOW* w = s_win(pWindow);
  if (!w || !pBitmap || !w->pEditFields) return;
  const bool shorter = s_shortTrack(w);
  const S32 x = pWindow->ptAnchor.x, W = pWindow->nWidth;
  // A shorter window has its lower edge raised by one row and its height cut by the same amount,
  // so the title bar stays in place.
  const S32 y = pWindow->ptAnchor.y + (shorter ? ROW_HEIGHT : 0), H = pWindow->nHeight - (shorter ? ROW_HEIGHT : 0);
  const int k = s_footerLines(pWindow);
  // Two footer lines give 79 pixels: 39 each and one for the outline.
  const S32 footer = k ? k * FOOTER_LINE + 1 : 0;
  POINT area{x, y + footer};
  G_BOX_vDrawFilled(pBitmap, s_col(238), &area, (U32)W, (U32)(H - footer - TITLE_BAR + 1));
  G_BOX_vDraw(pBitmap, s_col(32), &area, (U32)W, (U32)(H - footer - TITLE_BAR + 1));
  s_bar(pBitmap, x, y + H - 39, W, TITLE_BAR);
  s_text(pBitmap, x + 10, y + H - 39 + 12, s_bold(), T_NAV_GROUP_pText(pWindow->strTitle), 35);
  if (k) {
    s_bar(pBitmap, x, y, W, footer);
    for (int i = 0; i < k; i++) s_text(pBitmap, x + 10, y + 12 + FOOTER_LINE * i, s_font(), T_NAV_GROUP_pText(pWindow->ppStrFooter[i]), 35);
  }
  // Whole rows that fit between title and footer: a height of 400 gives (400 - 78) / 54 = 5 with
  // one footer line and (400 - 39) / 54 = 6 with none. Rows beyond that are not drawn, as nothing
  // scrolls.
  const int visible = (H - (k ? FOOTER_LINE * (k + 1) : FOOTER_LINE)) / ROW_HEIGHT;
  int slot = 0, last = -1;
  const EDIT_FIELD* editing = nullptr;
  for (int i = 0; w->pEditFields[i].name && slot < visible; i++) {
    const EDIT_FIELD& f = w->pEditFields[i];
    // An inactive row uses no slot, so the rows below it move up; i and slot differ from here on.
    if (f.bInactive) continue;
    // Slots are filled downward from the title bar: with H 400, slot 0 has its lower edge at y +
    // 307 and slot 1 at y + 253.
    const ROW_AREA r{x, y + H - 39 - ROW_HEIGHT * (slot + 1), W, f.highlight >= 0};
    if (s_labelShown(w, f)) s_text(pBitmap, x + 11, r.y + 18, s_font(), T_NAV_GROUP_pText(f.name), 35);
    s_value(pBitmap, w, r, f);
    s_line(pBitmap, x + 11, r.y, x + W - 12, r.y, 236);
    if (r.current) {
      // Three outlines, each one pixel further in on every side, make a frame three pixels thick.
      for (S32 d = 0; d < 3; d++) {
        POINT at{x + 1 + d, r.y + d};
        G_BOX_vDraw(pBitmap, s_col(241), &at, (U32)(W - 2 - 2 * d), (U32)(ROW_HEIGHT - 2 * d));
      }
    }
    // In a language that is not Unicode, only the plain character type opens the box; the other
    // two text types need a Unicode language.
    const bool editorRow = f.type == EDIT_TYPE_CHAR || (s_wide() && s_isText(f.type));
    if (editorRow && f.highlight >= 1) editing = &f;
    last = r.y, slot++;
  }
  // Paints over the separator under the last row with the colour of the window's fill, so lines
  // remain only between rows.
  if (last >= 0) s_line(pBitmap, x + 1, last, x + W - 2, last, 238);
  // Drawn after all rows, because the box lies over them.
  if (editing) s_editor(pBitmap, w, *editing);
}
