// The track dialogs of the nav edit dialogs: the current track's and the new tracks' appearance
// (settings items) and the editor of one stored track (name, visibility, style, colour), and the
// track picker's setup.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "g_box.h"
#include "g_circle.h"
#include "g_icon.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_edit.h"
#include "t_nav_edit_fields.h"
#include "t_nav_overlay_nbr.h"  // TRACK_STYLE
#include "t_nav_texts.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_track.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Three dialogs share the single edit record s_TrkEdit: the current track's appearance, the new
// tracks' defaults and the editor of one stored track. A setup function clears the record, loads
// it from the settings or the track store, and then installs and opens a pair of render and key
// functions. The keys change only the record and its dirty flags, and the renderers draw from the
// same record, so nothing is stored until a save. A save writes the changed values and closes the
// dialog; leaving with changes first asks, and the answer comes back through the T_NAV_vE...
// functions, which take RES_NAV_EDIT and check that the answer still applies.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtDefaultTrack, "Default Track");
T27(s_txtVisibility, "Visibility");
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
T27(s_txtStyle, "Style");
T27(s_txtColor, "Color");
T27(s_txtSave, "Save");
T27(s_txtRandom, "Random");
T27(s_txtName, "Name");
T27(s_txtTrackpoints, "Trackpoints");
T27(s_txtCreated, "Created");
T27(s_txtSaveChanges, "Save Changes?");

enum {
  // The highest colour number, not a count: 0 to 15 are accepted, which makes sixteen colours.
  MAX_TRACK_COLOR_OPTIONS = 15,
  // One past the last colour number; as a setting it means random.
  MAX_DEFAULT_TRACK_COLORS = 16,
  TRACK_NAME_BYTES = 20,  // the stored field
  // 2 * 20 + 2 = 42 bytes: twenty two-byte units and a closing zero unit.
  TRACK_NAME_UNITS = 2 * TRACK_NAME_BYTES + 2,  // the whole stored name as 16-bit units
  TRACK_NAME_LAST = 16,  // byte offset of the ninth character
  VENDOR_PALETTE_BASE = 148,  // the track colours are the vendor palette's entries
  // Stored as a U32 this has all bits set; the setup only tests for nonzero.
  ALL_VISIBLE = -1,
};

// A field state has the cursor on the label, and the value state after it has the cursor inside
// the value. The two appearance dialogs use only the field states and step the value directly from
// there; the track editor uses both kinds.
typedef enum {
  TRK_EDIT_NONE = 0,
  TRK_EDIT_NAME = 1,
  TRK_EDIT_NAME_VALUE = 2,
  TRK_EDIT_VISIBILITY = 3,
  TRK_EDIT_VISIBILITY_VALUE = 4,
  TRK_EDIT_STYLE = 5,
  TRK_EDIT_STYLE_VALUE = 6,
  TRK_EDIT_COLOR = 7,
  TRK_EDIT_COLOR_VALUE = 8,
  TRK_EDIT_SAVE = 9,
} TRK_EDIT_STATE;

// The one record behind all three dialogs. Each setup resets it to zero first, so flags and
// callbacks of an earlier dialog cannot leak into the next one.
typedef struct {
  TRK_EDIT_STATE eState;
  // A byte offset into sName, so the second character is at 2. It matters only in the name's value
  // state, where a negative offset means the cursor has left the name.
  S32 nPosition;
  // The stored track's number, also handed to both callbacks; it stays 0 in the appearance
  // dialogs.
  U32 nIndex;
  char sName[TRACK_NAME_UNITS];
  U16 u16Count;
  U32 u32DateTime;
  // Taken when the dialog opens, so its texts keep one language until it is set up again.
  U32 nLang;
  // Either callback may be null; the appearance dialogs leave both so.
  void (*pSave)(U32);
  void (*pCancel)(U32);
  // Set by every change and never cleared by stepping back. A changed name sets only this flag, as
  // it has none of its own.
  BOOLEAN bDirty;
  BOOLEAN bVisible;
  U32 u32Style;
  // The colour that is drawn, 0 to 15. The setting below it belongs to the defaults dialog and
  // runs to 16, so the two differ when random is chosen.
  U32 u32ActualColor;
  U32 u32ColorSetting;
  BOOLEAN bVisibleDirty, bColorDirty, bStyleDirty;
  BOOLEAN bUseRandomColor;
} TRK_EDIT;

static TRK_EDIT s_TrkEdit;

// A language number beyond the table falls back to the first entry instead of reading past the
// end.
static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[s_TrkEdit.nLang < NUMBER_OF_LANGUAGES ? s_TrkEdit.nLang : 0]; }
// Relies on the line styles being numbered from the short dashed one upward. Only these have a
// colour row, so drawing and cursor movement both ask here and must agree.
static BOOLEAN s_isLine(void) { return s_TrkEdit.u32Style >= TRACK_STYLE_SHORT_DASHED_LINE; }
static void s_click(BOOLEAN bGood) { T_NAV_EDIT_vClick(bGood); }
// Moving to another state also puts the cursor back to the start, so the name is entered at its
// first character.
static void s_field(TRK_EDIT_STATE e)
{
  s_TrkEdit.eState = e;
  s_TrkEdit.nPosition = 0;
}
// The result is checked as well as the value preset, so whatever a failed fetch leaves in v is not
// used.
static U32 s_fetchU32(FOURCHARID id, U32 otherwise)
{
  U32 v = otherwise;
  return H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) ? v : otherwise;
}
static void s_put(FOURCHARID id, U32 v) { H_DATABASE_bUpdateValueU32(id, v, P_NORMAL); }
// A stored style or colour number out of range counts as the given one.
static U32 s_style(U32 v, U32 otherwise) { return v <= TRACK_STYLE_WIDE_LINE ? v : otherwise; }
static U32 s_colorNumber(U32 v, U32 otherwise) { return v <= MAX_TRACK_COLOR_OPTIONS ? v : otherwise; }

// ---- Value steps (each sets its dirty flag) ----
static BOOLEAN s_setVisible(BOOLEAN bVisible)
{
  if (s_TrkEdit.bVisible == bVisible) return FALSE;
  s_TrkEdit.bVisible = bVisible;
  s_TrkEdit.bVisibleDirty = s_TrkEdit.bDirty = TRUE;
  return TRUE;
}
// The sum is signed so that a step below the first style gives a negative number and is refused,
// where an unsigned one would wrap. The styles do not wrap around at either end.
static BOOLEAN s_stepStyle(S32 d)
{
  const S32 s = (S32)s_TrkEdit.u32Style + d;
  if (s < TRACK_STYLE_BREADCRUMBS || s > TRACK_STYLE_WIDE_LINE) return FALSE;
  s_TrkEdit.u32Style = (U32)s;
  s_TrkEdit.bStyleDirty = s_TrkEdit.bDirty = TRUE;
  return TRUE;
}
// At 15 a step of 1 gives 16 and is refused; at 0 a step of -1 gives -1 and is refused. Neither
// touches the flags.
static BOOLEAN s_stepColor(S32 d)
{
  const S32 c = (S32)s_TrkEdit.u32ActualColor + d;
  if (c < 0 || c > MAX_TRACK_COLOR_OPTIONS) return FALSE;
  s_TrkEdit.u32ActualColor = (U32)c;
  s_TrkEdit.bColorDirty = s_TrkEdit.bDirty = TRUE;
  return TRUE;
}
// The default dialog's colour setting: 16 is a random colour per new track.
static BOOLEAN s_stepColorSetting(S32 d)
{
  const S32 c = (S32)s_TrkEdit.u32ColorSetting + d;
  if (c < 0 || c > MAX_DEFAULT_TRACK_COLORS) return FALSE;
  s_TrkEdit.u32ColorSetting = (U32)c;
  s_TrkEdit.bUseRandomColor = c == MAX_DEFAULT_TRACK_COLORS;
  s_TrkEdit.u32ActualColor = s_TrkEdit.bUseRandomColor ? (U32)(rand() % MAX_TRACK_COLOR_OPTIONS) : (U32)c;
  s_TrkEdit.bColorDirty = s_TrkEdit.bDirty = TRUE;
  return TRUE;
}

// ---- Closing and saving ----
static void s_closeIf(NAV_EDIT_STATE e)
{
  if (T_NAV_EDIT_eGetState() == e) T_NAV_EDIT_vClose();
}

// Only changed values are written. A stored number that was out of range and shown as its fallback
// therefore stays as stored until the user steps that value.
static void s_saveCurrent(void)
{
  if (s_TrkEdit.bStyleDirty) s_put(FCC("SNCP"), s_TrkEdit.u32Style);
  if (s_TrkEdit.bColorDirty) s_put(FCC("SNCC"), s_TrkEdit.u32ActualColor);
  if (s_TrkEdit.bVisibleDirty) H_DATABASE_bUpdateValueBoolean(FCC("SCTV"), s_TrkEdit.bVisible, P_NORMAL);
  s_closeIf(NAV_EDIT_CURRENT_TRACK_APPEARANCE);
  s_click(TRUE);
}

static void s_saveDefaults(void)
{
  // Hidden is stored as 0 and visible as all ones; the setup reads any nonzero value as visible.
  if (s_TrkEdit.bVisibleDirty) s_put(FCC("SNDV"), s_TrkEdit.bVisible ? (U32)ALL_VISIBLE : 0);
  if (s_TrkEdit.bStyleDirty) s_put(FCC("SNDS"), s_TrkEdit.u32Style);
  // One flag covers two settings: SNRC keeps the choice and SNDC the colour itself. Choosing 4
  // stores 4 in both; choosing random stores 16 in SNRC and the picked number in SNDC.
  if (s_TrkEdit.bColorDirty) {
    s_put(FCC("SNRC"), s_TrkEdit.u32ColorSetting);
    s_put(FCC("SNDC"), s_TrkEdit.u32ActualColor);
  }
  s_closeIf(NAV_EDIT_TRACK_DEFAULT);
  s_click(TRUE);
}

// Writes the stored track (the store takes RES_NAV_DATA, after RES_NAV_EDIT).
static void s_saveTrack(void)
{
  char stored[TRACK_NAME_BYTES];
  T_NAV_EDIT_vNameFromUnits(stored, sizeof stored, TRUE, s_TrkEdit.sName);
  T_NAV_vRenameTrack(s_TrkEdit.nIndex, stored);
  if (s_TrkEdit.bVisibleDirty) T_NAV_vSetTrackVisibility(s_TrkEdit.nIndex, s_TrkEdit.bVisible);
  if (s_TrkEdit.bStyleDirty) T_NAV_bSetTrackStyle(s_TrkEdit.nIndex, s_TrkEdit.u32Style);
  if (s_TrkEdit.bColorDirty) T_NAV_bSetTrackColor(s_TrkEdit.nIndex, s_TrkEdit.u32ActualColor);
  // The dialog closes before the callback runs. In the other order a track editor opened by the
  // callback would be closed again here.
  s_closeIf(NAV_EDIT_TRACK);
  if (s_TrkEdit.pSave) s_TrkEdit.pSave(s_TrkEdit.nIndex);
  s_click(TRUE);
}

// Serves all three dialogs, which is why the state is tested as a range that depends on the order
// of NAV_EDIT_STATE. Outside the range nothing is closed, but the callback still runs.
static void s_cancel(void)
{
  const NAV_EDIT_STATE e = T_NAV_EDIT_eGetState();
  if (e >= NAV_EDIT_CURRENT_TRACK_APPEARANCE && e <= NAV_EDIT_TRACK_DEFAULT) T_NAV_EDIT_vClose();
  if (s_TrkEdit.pCancel) s_TrkEdit.pCancel(s_TrkEdit.nIndex);
  s_click(TRUE);
}

// The confirmation answers: the message-box task, under RES_NAV_EDIT.
static void s_answer(NAV_EDIT_STATE e, void (*pfn)(void))
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(e, e)) {
    pfn();
  } else {
    s_click(TRUE);
  }
  L_MUTEX_Unlock(RES_NAV_EDIT);
}
void T_NAV_vECTSave(void) { s_answer(NAV_EDIT_CURRENT_TRACK_APPEARANCE, s_saveCurrent); }
void T_NAV_vEDTSave(void) { s_answer(NAV_EDIT_TRACK_DEFAULT, s_saveDefaults); }
void T_NAV_vETSave(void) { s_answer(NAV_EDIT_TRACK, s_saveTrack); }
// The shared "no" answer of the three dialogs, hence the wider range than the saves use.
void T_NAV_vETCancel(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(NAV_EDIT_CURRENT_TRACK_APPEARANCE, NAV_EDIT_TRACK_DEFAULT)) {
    s_cancel();
  } else {
    s_click(TRUE);
  }
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// EXIT on a field: ask when something changed, else close.
static void s_exit(MESSAGEBOX_FUNCTION pSave)
{
  if (s_TrkEdit.bDirty) {
    T_NAV_EDIT_vAsk(s_txtSaveChanges, s_TrkEdit.nLang, pSave, T_NAV_vETCancel);
    s_click(TRUE);
  } else {
    s_cancel();
  }
}

// ---- Keys of the two appearance dialogs ----
// A cursor key on a field: a step that cannot be made is refused, and the field's click follows.
static void s_fieldKey(BOOLEAN bDone)
{
  if (!bDone) s_click(FALSE);
  s_click(TRUE);
}

// Returns TRUE for every cursor direction in a known state, also when the step is refused. In the
// branches with a comma, the click belongs to the same branch as the move before it.
static BOOLEAN s_currentKey(CURSOR_POSITION d)
{
  TRK_EDIT& t = s_TrkEdit;
  switch (t.eState) {
    // Down from a hidden track skips to Save, because s_layout shows no style or colour row for
    // it.
    case TRK_EDIT_VISIBILITY:
      if (d == CURSOR_EAST) s_fieldKey(s_setVisible(TRUE));
      else if (d == CURSOR_WEST) s_fieldKey(s_setVisible(FALSE));
      else if (d == CURSOR_SOUTH) s_field(t.bVisible ? TRK_EDIT_STYLE : TRK_EDIT_SAVE), s_click(TRUE);
      else s_click(TRUE);
      return TRUE;
    case TRK_EDIT_STYLE:
      if (d == CURSOR_EAST) s_fieldKey(s_stepStyle(1));
      else if (d == CURSOR_WEST) s_fieldKey(s_stepStyle(-1));
      else s_field(d == CURSOR_NORTH ? TRK_EDIT_VISIBILITY : s_isLine() ? TRK_EDIT_COLOR : TRK_EDIT_SAVE), s_click(TRUE);
      return TRUE;
    case TRK_EDIT_COLOR:
      // Right lowers the colour number and left raises it, the reverse of the style row. The
      // arrows in s_appearanceRender are chosen to match and must change together with this.
      if (d == CURSOR_EAST) s_fieldKey(s_stepColor(-1));
      else if (d == CURSOR_WEST) s_fieldKey(s_stepColor(1));
      else s_field(d == CURSOR_NORTH ? TRK_EDIT_STYLE : TRK_EDIT_SAVE), s_click(TRUE);
      return TRUE;
    case TRK_EDIT_SAVE:
      if (d == CURSOR_EAST) {
        s_saveCurrent();
      } else if (d == CURSOR_NORTH) {
        // Up goes to the lowest row that is shown: visibility for a hidden track, colour for a
        // line style, else style.
        s_field(!t.bVisible ? TRK_EDIT_VISIBILITY : s_isLine() ? TRK_EDIT_COLOR : TRK_EDIT_STYLE);
        s_click(TRUE);
      } else {
        s_click(FALSE);
      }
      return TRUE;
    default: return FALSE;
  }
}

// Differs from the current track's keys in that the style row stays reachable when new tracks are
// hidden, and in that the colour row steps the setting with its random entry.
static BOOLEAN s_defaultKey(CURSOR_POSITION d)
{
  TRK_EDIT& t = s_TrkEdit;
  switch (t.eState) {
    case TRK_EDIT_VISIBILITY:
      if (d == CURSOR_EAST) s_fieldKey(s_setVisible(TRUE));
      else if (d == CURSOR_WEST) s_fieldKey(s_setVisible(FALSE));
      else if (d == CURSOR_SOUTH) s_field(TRK_EDIT_STYLE), s_click(TRUE);
      else s_click(TRUE);
      return TRUE;
    // The style row behaves the same in both dialogs and works on the shared record, so the other
    // handler does it.
    case TRK_EDIT_STYLE: return s_currentKey(d);
    case TRK_EDIT_COLOR:
      // From 0, left goes up through 15 to 16, which is random; right comes back down.
      if (d == CURSOR_EAST) s_fieldKey(s_stepColorSetting(-1));
      else if (d == CURSOR_WEST) s_fieldKey(s_stepColorSetting(1));
      else s_field(d == CURSOR_NORTH ? TRK_EDIT_STYLE : TRK_EDIT_SAVE), s_click(TRUE);
      return TRUE;
    case TRK_EDIT_SAVE:
      if (d == CURSOR_EAST) {
        s_saveDefaults();
      } else {
        // Down and left on Save keep the state and only click.
        if (d == CURSOR_NORTH) s_field(s_isLine() ? TRK_EDIT_COLOR : TRK_EDIT_STYLE);
        s_click(TRUE);
      }
      return TRUE;
    default: return FALSE;
  }
}

// EXIT is handled before the direction is looked up. A key without a direction returns FALSE and
// is left to the caller.
static BOOLEAN s_appearanceKeys(const MSG_KEY_CHANGE* pMsg, BOOLEAN (*pfnCursor)(CURSOR_POSITION), MESSAGEBOX_FUNCTION pSave)
{
  if (pMsg->key == KEY_BIT_EXIT) {
    s_exit(pSave);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  return d ? pfnCursor(d) : FALSE;
}
static BOOLEAN s_currentKeys(const MSG_KEY_CHANGE* pMsg) { return s_appearanceKeys(pMsg, s_currentKey, T_NAV_vECTSave); }
static BOOLEAN s_defaultKeys(const MSG_KEY_CHANGE* pMsg) { return s_appearanceKeys(pMsg, s_defaultKey, T_NAV_vEDTSave); }

// ---- Keys of the track editor ----
static TRK_EDIT_STATE s_afterStyle(void) { return s_isLine() ? TRK_EDIT_COLOR : TRK_EDIT_SAVE; }

// Up and down change the character under the cursor, left and right move by character. Right at
// byte offset 16, the ninth character, leaves for the visibility field, so the name's later units
// cannot be reached.
static void s_nameValueKey(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION d)
{
  TRK_EDIT& t = s_TrkEdit;
  if (d == CURSOR_NORTH || d == CURSOR_SOUTH) {
    T_NAV_EDIT_vNameStep(t.sName, t.nPosition, t.nLang, d == CURSOR_NORTH);
    t.bDirty = TRUE;
  } else if (d == CURSOR_EAST) {
    if (t.nPosition >= TRACK_NAME_LAST) s_field(TRK_EDIT_VISIBILITY);
    else T_NAV_EDIT_vNameRight(t.sName, &t.nPosition);
  } else {
    T_NAV_EDIT_vNameLeft(t.sName, &t.nPosition);
    // A negative offset after the left step means the cursor was on the first character; s_field
    // also sets it back to 0.
    if (t.nPosition < 0) s_field(TRK_EDIT_NAME);
  }
  T_NAV_EDIT_vClickFirst(pMsg, TRUE);
}

// Up, right, down, left of the track editor's field and value states.
static void s_editorKey(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION d)
{
  TRK_EDIT& t = s_TrkEdit;
  const BOOLEAN up = d == CURSOR_NORTH, right = d == CURSOR_EAST, down = d == CURSOR_SOUTH;
  // Cases that break share the click at the end. Those that return have already clicked, so a
  // break there would click twice.
  switch (t.eState) {
    case TRK_EDIT_NAME:
      if (right) s_field(TRK_EDIT_NAME_VALUE);
      else if (down) s_field(TRK_EDIT_VISIBILITY);
      break;
    case TRK_EDIT_NAME_VALUE: s_nameValueKey(pMsg, d); return;
    case TRK_EDIT_VISIBILITY:
      s_field(up ? TRK_EDIT_NAME : right ? TRK_EDIT_VISIBILITY_VALUE : down ? TRK_EDIT_STYLE : TRK_EDIT_NAME);
      break;
    case TRK_EDIT_VISIBILITY_VALUE:
      // In the value states up and down step the value, while right goes on to the next field and
      // left back to the label.
      if (up) s_fieldKey(s_setVisible(FALSE));
      else if (down) s_fieldKey(s_setVisible(TRUE));
      else s_field(right ? TRK_EDIT_STYLE : TRK_EDIT_VISIBILITY), s_click(TRUE);
      return;
    case TRK_EDIT_STYLE:
      s_field(up ? TRK_EDIT_VISIBILITY : right ? TRK_EDIT_STYLE_VALUE : down ? s_afterStyle() : TRK_EDIT_VISIBILITY);
      break;
    case TRK_EDIT_STYLE_VALUE:
      if (up) s_fieldKey(s_stepStyle(-1));
      else if (down) s_fieldKey(s_stepStyle(1));
      else s_field(right ? s_afterStyle() : TRK_EDIT_STYLE), s_click(TRUE);
      return;
    case TRK_EDIT_COLOR: s_field(up ? TRK_EDIT_STYLE : right ? TRK_EDIT_COLOR_VALUE : down ? TRK_EDIT_SAVE : TRK_EDIT_STYLE); break;
    case TRK_EDIT_COLOR_VALUE:
      if (up) s_fieldKey(s_stepColor(-1));
      else if (down) s_fieldKey(s_stepColor(1));
      else s_field(right ? TRK_EDIT_SAVE : TRK_EDIT_COLOR), s_click(TRUE);
      return;
    case TRK_EDIT_SAVE:
      if (right) {
        s_saveTrack();
        return;
      }
      // Up and left return to the last shown field; down stays on Save and only clicks.
      if (!down) s_field(s_isLine() ? TRK_EDIT_COLOR : TRK_EDIT_STYLE);
      break;
    default: return;
  }
  s_click(TRUE);
}

static BOOLEAN s_editorKeys(const MSG_KEY_CHANGE* pMsg)
{
  TRK_EDIT& t = s_TrkEdit;
  if (pMsg->key == KEY_BIT_EXIT) {
    // EXIT inside a value goes back to its label and keeps what was changed there. Only from a
    // label does it leave the editor, asking first when something changed.
    switch (t.eState) {
      case TRK_EDIT_NAME_VALUE: s_field(TRK_EDIT_NAME); break;
      case TRK_EDIT_VISIBILITY_VALUE: s_field(TRK_EDIT_VISIBILITY); break;
      case TRK_EDIT_STYLE_VALUE: s_field(TRK_EDIT_STYLE); break;
      case TRK_EDIT_COLOR_VALUE: s_field(TRK_EDIT_COLOR); break;
      default: s_exit(T_NAV_vETSave); return TRUE;
    }
    s_click(TRUE);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  if (!d) return FALSE;
  s_editorKey(pMsg, d);
  return TRUE;
}

// ---- Drawing ----
static COLOR s_trackColor(U32 c) { return T_NAV_EDIT_color(VENDOR_PALETTE_BASE + (c & 0xF)); }

// A sample of the style, w pixels from (x, y): dots, dashes, a thin or a wide line.
static void s_styleSample(BITMAP* pBitmap, S32 x, S32 y, S32 w, U32 u32Style, COLOR c)
{
  switch (u32Style) {
    // Dots repeat every 13 pixels. For w = 60 the last start is 52, as 52 + 4 fits and 65 + 4 does
    // not: five dots.
    case TRACK_STYLE_BREADCRUMBS:
      for (S32 i = 0; i * 13 + 4 <= w; i++) {
        const POINT p{x + 2 + i * 13, y};
        G_CIRCLE_vDrawFilled(pBitmap, c, &p, 5);
      }
      break;
    case TRACK_STYLE_SHORT_DASHED_LINE:
      // Each dash covers 8 pixels, both ends included, and starts 13 after the one before. For w =
      // 60 the fifth starts at 52 and ends on the last pixel, 59.
      for (S32 i = 0; i + 8 <= w; i += 13) {
        const POINT a{x + i, y}, b{x + i + 7, y};
        G_LINE_vDrawThick(pBitmap, c, &a, &b, 2);
      }
      break;
    case TRACK_STYLE_THIN_LINE: {
      const POINT a{x, y}, b{x + w - 1, y};
      G_LINE_vDraw(pBitmap, c, &a, &b);
      break;
    }
    default: {
      const POINT a{x, y}, b{x + w - 1, y};
      G_LINE_vDrawThick(pBitmap, c, &a, &b, 4);
      break;
    }
  }
}

// The colour swatch on its tray, 44 x 22 from (x, y).
static void s_swatch(BITMAP* pBitmap, S32 x, S32 y, U32 c)
{
  const POINT a{x, y};
  G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(236), &a, 44, 22, 3);
  const POINT b{x + 3, y + 3};
  G_BOX_vDrawFilled(pBitmap, s_trackColor(c), &b, 38, 16);
}

typedef struct {
  S32 x0, bottom, height;
  S32 visibility, style, color, save;  // row bottoms; -1 when the row is not shown
} APPEARANCE_LAYOUT;

// Places the rows for the values as they are now, so it is worked out again at every drawing. Rows
// are 54 high and y grows upward; each row left out raises the frame's bottom and the Save row by
// 54.
static APPEARANCE_LAYOUT s_layout(BOOLEAN bCurrent)
{
  const S32 X = (S32)T_INFO_u32XOrigin();
  // Centres the 410 wide frame between the origin X and 800: with X = 0 it starts at 195 and
  // leaves 195 on the right. Bottom and height add up to 349 in all three shapes, where the title
  // strip begins.
  APPEARANCE_LAYOUT l{X + (390 - X) / 2, 130, 219, 294, 240, 186, 132};
  const BOOLEAN bShowStyle = !bCurrent || s_TrkEdit.bVisible;
  if (!bShowStyle) {
    l.bottom = 238, l.height = 111, l.style = l.color = -1, l.save = 240;
  } else if (!s_isLine()) {
    l.bottom = 184, l.height = 165, l.color = -1, l.save = 186;
  }
  return l;
}

static void s_appearanceFrame(BITMAP* pBitmap, const APPEARANCE_LAYOUT& l)
{
  T_NAV_EDIT_vFill(pBitmap, 239, l.x0, 349, 410, 39);
  T_NAV_EDIT_vBox(pBitmap, 32, l.x0, 349, 410, 39);
  T_NAV_EDIT_vLine(pBitmap, 236, l.x0 + 1, 386, l.x0 + 408, 386);
  T_NAV_EDIT_vLine(pBitmap, 236, l.x0 + 1, 350, l.x0 + 1, 386);
  T_NAV_EDIT_vLine(pBitmap, 239, l.x0 + 1, 350, l.x0 + 408, 350);
  T_NAV_EDIT_vLine(pBitmap, 239, l.x0 + 408, 350, l.x0 + 408, 386);
  const DB_TEXT_TABLE title = T_NAV_EDIT_pGetTitle();
  // Without a title the strip is still drawn, only empty.
  if (title) T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pBold(17), 35, l.x0 + 10, 360, title[s_TrkEdit.nLang]);
  T_NAV_EDIT_vFill(pBitmap, 238, l.x0, l.bottom, 410, l.height);
  T_NAV_EDIT_vBox(pBitmap, 32, l.x0, l.bottom, 410, l.height);
}

// The value of a row: right-aligned, or centred between its step arrows when selected.
static void s_rowValue(BITMAP* pBitmap, const APPEARANCE_LAYOUT& l, S32 row, BOOLEAN bSelected, S32 w,
                       BOOLEAN bLeft, BOOLEAN bRight, void (*pfnDraw)(BITMAP*, S32, S32))
{
  const S32 right = l.x0 + 400;
  const S32 x = bSelected ? l.x0 + 300 - w / 2 : right - w;
  pfnDraw(pBitmap, x, row + 18);
  if (!bSelected) return;
  if (bLeft) {
    const POINT a{x - 22, row + 20};
    G_ICON_vPut(pBitmap, &QZ_Ornax_Selection_Left, &a);
  }
  if (bRight) {
    const POINT a{x + w + 14, row + 20};
    G_ICON_vPut(pBitmap, &QZ_Ornax_Selection_Right, &a);
  }
}

static void s_drawVisibility(BITMAP* pBitmap, S32 x, S32 y)
{
  T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pRegular(17), 35, x, y, s_text(s_TrkEdit.bVisible ? s_txtVisible : s_txtHidden));
}
// The width of 60 must match the one s_appearanceRender gives to s_rowValue.
static void s_drawStyle(BITMAP* pBitmap, S32 x, S32 y) { s_styleSample(pBitmap, x, y + 6, 60, s_TrkEdit.u32Style, T_NAV_EDIT_color(35)); }
static void s_drawColor(BITMAP* pBitmap, S32 x, S32 y)
{
  // A random choice shows the word and not the colour already picked for it.
  if (T_NAV_EDIT_eGetState() == NAV_EDIT_TRACK_DEFAULT && s_TrkEdit.bUseRandomColor) {
    T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pRegular(17), 35, x, y, s_text(s_txtRandom));
  } else {
    s_swatch(pBitmap, x, y - 4, s_TrkEdit.u32ActualColor);
  }
}

static void s_appearanceRender(BITMAP* pBitmap, BOOLEAN bCurrent)
{
  const TRK_EDIT& t = s_TrkEdit;
  const APPEARANCE_LAYOUT l = s_layout(bCurrent);
  s_appearanceFrame(pBitmap, l);
  const FONT_DEF* f = T_NAV_EDIT_pRegular(17);
  const BOOLEAN bRandom = !bCurrent && t.bUseRandomColor;
  struct {
    S32 row;
    TRK_EDIT_STATE e;
    const ARRAY_OF_STRING_PTRS* label;
  } rows[] = {{l.visibility, TRK_EDIT_VISIBILITY, &s_txtVisibility},
              {l.style, TRK_EDIT_STYLE, &s_txtStyle},
              {l.color, TRK_EDIT_COLOR, &s_txtColor},
              {l.save, TRK_EDIT_SAVE, &s_txtSave}};
  for (const auto& r : rows) {
    // Rows that s_layout left out carry -1 and are skipped.
    if (r.row < 0) continue;
    T_NAV_EDIT_vText(pBitmap, f, 35, l.x0 + 9, r.row + 18, s_text(*r.label));
    if (r.e != TRK_EDIT_SAVE) T_NAV_EDIT_vLine(pBitmap, 236, l.x0 + 1, r.row, l.x0 + 408, r.row);
    const BOOLEAN sel = t.eState == r.e;
    if (sel) T_NAV_EDIT_vDrawBoldBox(pBitmap, T_NAV_EDIT_color(241), POINT{l.x0 + 1, r.row}, 408, 54, 3);
    switch (r.e) {
      case TRK_EDIT_VISIBILITY:
        // Left hides and right shows, so only the arrow for the state not yet chosen appears.
        s_rowValue(pBitmap, l, r.row, sel, T_NAV_EDIT_s32Width(f, s_text(t.bVisible ? s_txtVisible : s_txtHidden)),
                   t.bVisible, !t.bVisible, s_drawVisibility);
        break;
      case TRK_EDIT_STYLE:
        s_rowValue(pBitmap, l, r.row, sel, 60, t.u32Style > 0, t.u32Style < TRACK_STYLE_WIDE_LINE, s_drawStyle);
        break;
      case TRK_EDIT_COLOR:
        // The arrows follow the reversed colour keys: left is offered while the number can rise,
        // right while it can fall. At colour 0 only the left arrow shows; at random only the right
        // one.
        s_rowValue(pBitmap, l, r.row, sel, bRandom ? T_NAV_EDIT_s32Width(f, s_text(s_txtRandom)) : 44,
                   bCurrent ? t.u32ActualColor < MAX_TRACK_COLOR_OPTIONS : !bRandom,
                   bCurrent ? t.u32ActualColor > 0 : t.u32ColorSetting > 0, s_drawColor);
        break;
      default:
        if (sel) {
          const POINT a{l.x0 + 400 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow), r.row + 14};
          G_ICON_vPut(pBitmap, &QZ_Ornax_Action_Arrow, &a);
        }
        break;
    }
  }
}
static void s_currentRender(BITMAP* pBitmap) { s_appearanceRender(pBitmap, TRUE); }
static void s_defaultRender(BITMAP* pBitmap) { s_appearanceRender(pBitmap, FALSE); }

// The track editor: labels on the left, values in rounded boxes, the track's facts below.
static void s_editorLabel(BITMAP* pBitmap, S32 y, const ARRAY_OF_STRING_PTRS& label, BOOLEAN bField, BOOLEAN bValue)
{
  if (bField) {
    const POINT a{292, y - 8};
    G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(241), &a, 90, 33, 5);
  }
  T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pBold(17), 35, 300, y, s_text(label));
  if (bValue) {
    const POINT a{386, y - 10};
    G_BOX_vDrawRounded(pBitmap, T_NAV_EDIT_color(241), &a, 283, 37, 6);
  }
}

static void s_editorValueBox(BITMAP* pBitmap, S32 x, S32 y, U32 w)
{
  const POINT a{x, y};
  G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(239), &a, w, 33, 5);
  G_BOX_vDrawRounded(pBitmap, T_NAV_EDIT_color(32), &a, w, 33, 5);
}

static void s_editorInfo(BITMAP* pBitmap)
{
  const TRK_EDIT& t = s_TrkEdit;
  T_NAV_EDIT_vFill(pBitmap, 239, 290, 20, 380, 66);
  T_NAV_EDIT_vBox(pBitmap, 32, 290, 20, 380, 66);
  const FONT_DEF* f = T_NAV_EDIT_pRegular(17);
  char line[96] = {}, count[16] = {};
  // A U16 has at most five digits, so both buffers have room, also once the number is widened to
  // two-byte units.
  snprintf(count, sizeof count, "%u", (unsigned)t.u16Count);
  U_WSTRING_vAscii2Unicode(line, count, sizeof line, FALSE);
  T_NAV_EDIT_vText(pBitmap, f, 35, 300, 58, s_text(s_txtTrackpoints));
  T_NAV_EDIT_vText(pBitmap, f, 35, 560, 58, line);
  char time[48] = {}, date[48] = {};
  T_INFO_vFormatTime((time_t)t.u32DateTime, TRUE, TRUE, time, date, nullptr);
  T_NAV_EDIT_vText(pBitmap, f, 35, 300, 30, s_text(s_txtCreated));
  T_NAV_EDIT_vText(pBitmap, f, 35, 420, 30, time);
  T_NAV_EDIT_vText(pBitmap, f, 35, 560, 30, date);
}

static void s_editorRender(BITMAP* pBitmap)
{
  const TRK_EDIT& t = s_TrkEdit;
  const DB_TEXT_TABLE title = T_NAV_EDIT_pGetTitle();
  if (title) T_NAV_vDrawTitleBoxString(pBitmap, title[t.nLang]);
  T_NAV_EDIT_vFill(pBitmap, 238, 280, 10, 400, 396);
  T_NAV_EDIT_vBox(pBitmap, 32, 280, 10, 400, 396);
  // Rows are 60 apart and fixed. Without a colour row its place stays empty and Save remains at
  // 117, unlike in the appearance dialogs.
  const S32 e = t.eState;
  s_editorLabel(pBitmap, 357, s_txtName, e == TRK_EDIT_NAME, e == TRK_EDIT_NAME_VALUE);
  s_editorLabel(pBitmap, 297, s_txtVisibility, e == TRK_EDIT_VISIBILITY, e == TRK_EDIT_VISIBILITY_VALUE);
  s_editorLabel(pBitmap, 237, s_txtStyle, e == TRK_EDIT_STYLE, e == TRK_EDIT_STYLE_VALUE);
  if (s_isLine()) s_editorLabel(pBitmap, 177, s_txtColor, e == TRK_EDIT_COLOR, e == TRK_EDIT_COLOR_VALUE);
  s_editorLabel(pBitmap, 117, s_txtSave, e == TRK_EDIT_SAVE, FALSE);
  s_editorValueBox(pBitmap, 390, 349, 275);
  // An offset of -1 means no character is marked.
  T_NAV_EDIT_vDrawNameUnits(pBitmap, 398, 357, t.sName, e == TRK_EDIT_NAME_VALUE ? t.nPosition : -1);
  s_editorValueBox(pBitmap, 432, 289, 232);
  s_drawVisibility(pBitmap, 442, 297);
  s_editorValueBox(pBitmap, 432, 232, 232);
  s_styleSample(pBitmap, 442, 248, 212, t.u32Style, s_trackColor(t.u32ActualColor));
  if (s_isLine()) s_swatch(pBitmap, 442, 172, t.u32ActualColor);
  s_editorInfo(pBitmap);
}

// ---- Setups ----
static const NAV_EDIT_DIALOG s_current = {s_currentRender, s_currentKeys};
static const NAV_EDIT_DIALOG s_default = {s_defaultRender, s_defaultKeys};
static const NAV_EDIT_DIALOG s_editor = {s_editorRender, s_editorKeys};

// Must follow the clearing of the record, which would wipe both values.
static void s_openAppearance(void)
{
  s_TrkEdit.eState = TRK_EDIT_VISIBILITY;
  s_TrkEdit.nLang = (U32)nCurrentLanguage();
}

void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_TrkEdit = TRK_EDIT{};
  s_openAppearance();
  BOOLEAN bVisible = TRUE;
  if (!H_DATABASE_bFetchBoolean(FCC("SCTV"), &bVisible, nullptr, nullptr)) bVisible = TRUE;
  // Brought to exactly TRUE or FALSE because s_setVisible compares for equality.
  s_TrkEdit.bVisible = bVisible ? TRUE : FALSE;
  // A missing or out-of-range style becomes the wide line, and a colour becomes number 9.
  s_TrkEdit.u32Style = s_style(s_fetchU32(FCC("SNCP"), TRACK_STYLE_WIDE_LINE), TRACK_STYLE_WIDE_LINE);
  s_TrkEdit.u32ActualColor = s_colorNumber(s_fetchU32(FCC("SNCC"), 9), 9);
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_CURRENT_TRACK_APPEARANCE, &s_current);
  T_NAV_EDIT_vOpen(NAV_EDIT_CURRENT_TRACK_APPEARANCE, T_NAV_TEXT_CurrentTrack, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_EDIT_vTrackDefaultsSetup(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_TrkEdit = TRK_EDIT{};
  s_openAppearance();
  s_TrkEdit.bVisible = s_fetchU32(FCC("SNDV"), (U32)ALL_VISIBLE) != 0;
  s_TrkEdit.u32Style = s_style(s_fetchU32(FCC("SNDS"), 0), 0);
  const U32 setting = s_fetchU32(FCC("SNRC"), 0);
  // The setting may be 16 while the actual colour may not, so each has its own limit. A stored
  // setting of 20 counts as 0.
  s_TrkEdit.u32ColorSetting = setting <= MAX_DEFAULT_TRACK_COLORS ? setting : 0;
  s_TrkEdit.bUseRandomColor = s_TrkEdit.u32ColorSetting == MAX_DEFAULT_TRACK_COLORS;
  s_TrkEdit.u32ActualColor = s_colorNumber(s_fetchU32(FCC("SNDC"), 0), 0);
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_TRACK_DEFAULT, &s_default);
  T_NAV_EDIT_vOpen(NAV_EDIT_TRACK_DEFAULT, s_txtDefaultTrack, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), DB_TEXT_TABLE pTitle)
{
  // A bad index returns before the lock is taken: no dialog opens and neither callback is called.
  if (nIndex >= NAV_MAX_TRACKS) return;
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_TrkEdit = TRK_EDIT{};
  s_TrkEdit.eState = TRK_EDIT_NAME;
  s_TrkEdit.nIndex = nIndex;
  s_TrkEdit.nLang = (U32)nCurrentLanguage();
  char stored[TRACK_NAME_BYTES] = {};
  T_NAV_vCopyTrackInfo(nIndex, stored, sizeof stored, &s_TrkEdit.u16Count, &s_TrkEdit.u32DateTime);
  // The twenty stored bytes are widened into the 42 byte buffer; s_saveTrack turns them back with
  // the same TRUE flag.
  T_NAV_EDIT_vNameToUnits(s_TrkEdit.sName, sizeof s_TrkEdit.sName, stored, sizeof stored, TRUE);
  s_TrkEdit.pSave = pSave;
  s_TrkEdit.pCancel = pCancel;
  s_TrkEdit.bVisible = T_NAV_bGetTrackVisibility(nIndex);
  s_TrkEdit.u32Style = s_style(T_NAV_nGetTrackStyle((S32)nIndex), TRACK_STYLE_BREADCRUMBS);
  s_TrkEdit.u32ActualColor = s_colorNumber(T_NAV_nGetTrackColor((S32)nIndex), 0);
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_TRACK, &s_editor);
  T_NAV_EDIT_vOpen(NAV_EDIT_TRACK, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}
