// The waypoint editor of the nav edit dialogs: a copy of one stored waypoint whose name,
// latitude and longitude texts and icon are stepped with the cursor key, turned back into chart
// metres and stored only on save.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_icon.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_alarm.h"
#include "t_nav_edit.h"
#include "t_nav_edit_fields.h"
#include "t_nav_icons.h"
#include "t_nav_twr.h"
#include "u_datum.h"
#include "u_nav.h"
#include "u_wstring.h"

// Edits a private copy of one waypoint held in s_WptEdit, with the name and both coordinates as
// texts of two-byte units and the icon changed directly in the copy. Setup copies the record under
// RES_NAV_DATA, converts its metres to degrees in the chosen datum and formats them. Cursor keys
// then run through two tables indexed by state and direction: one holds actions, the other the
// next state where there is no action. Saving reverses the conversion for changed coordinates,
// stores the record and calls the owner's save callback, or its cancel callback when the store
// refuses.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtName, "Name");
T27(s_txtLatitude, "Latitude");
T27(s_txtLongitude, "Longitude");
T27(s_txtIcon, "Icon");
T27(s_txtSave, "Save");
T27(s_txtCreated, "Created");
T27(s_txtDepth, "Depth");
T27(s_txtSaveChanges, "Save Changes?");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");
T27(s_txtInvalidLongitude, "Invalid Longitude");

enum {
  WPT_NAME_LAST = 8,  // byte offset of the fifth character
  // Two bytes for each stored name byte and a closing zero unit.
  WPT_NAME_UNITS = 2 * NAV_NAME_SIZE + 2,
  WPT_POS_UNITS = 64,  // a position text as 16-bit units: 31 characters and the zero unit
  WPT_ICON_LAST = CORVIO_ANCHORIX_ICON,
  LANG_KOREAN = 23,
  LANG_CHINESE_TRADITIONAL = 25,
};

// The numbers index both key tables, so a new state needs a row at the same place in each. A value
// state directly follows its field state.
typedef enum {
  WPT_EDIT_NONE = 0,
  WPT_EDIT_NAME = 1,
  WPT_EDIT_NAME_VALUE = 2,
  WPT_EDIT_LAT = 3,
  WPT_EDIT_LAT_VALUE = 4,
  WPT_EDIT_LON = 5,
  WPT_EDIT_LON_VALUE = 6,
  WPT_EDIT_ICON = 7,
  WPT_EDIT_ICON_VALUE = 8,
  WPT_EDIT_SAVE = 9,
  WPT_EDIT_STATE_COUNT = 10,
} WPT_EDIT_STATE;

typedef struct {
  WPT_EDIT_STATE eState;
  // Has two meanings: a byte offset in the name, but a character index in the latitude and
  // longitude texts, which is doubled wherever bytes are needed.
  S32 nPosition;
  U32 nIndex;
  // The copy that is saved back, so fields the editor does not touch keep the values they had at
  // setup.
  WAYPOINT Waypoint;
  char sName[WPT_NAME_UNITS];  // the name being edited
  char sLat[WPT_POS_UNITS];
  char sLon[WPT_POS_UNITS];
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  void (*pSave)(U32);
  void (*pCancel)(U32);
  // Separate flags let a save replace one coordinate and leave the other exactly as stored. Name
  // and icon changes set only bDirty.
  BOOLEAN bLatDirty, bLonDirty, bDirty;
} WPT_EDIT;

static WPT_EDIT s_WptEdit;

static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[s_WptEdit.nLang < NUMBER_OF_LANGUAGES ? s_WptEdit.nLang : 0]; }
// In languages 23 to 25 the first character of the name is stepped through its own set of
// characters, see s_nameStep.
static BOOLEAN s_kindSlotLanguage(void) { return s_WptEdit.nLang >= LANG_KOREAN && s_WptEdit.nLang <= LANG_CHINESE_TRADITIONAL; }
// Used both when the name is loaded and when it is saved, so the two conversions agree.
static BOOLEAN s_storedTerminated(void) { return U_WSTRING_bIsUnicodeLanguage(); }

// ---- Position texts ----
static U16 s_at(const char* p, S32 i) { return T_NAV_EDIT_u16Unit(p, 2 * i); }
static S32 s_digit(U16 u)
{
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 0xFF10 && u <= 0xFF19) return u - 0xFF10;  // full-width digits of the wide texts
  return -1;
}
// A digit right after one of these is the tens of minutes or seconds; s_digitMax depends on it.
static BOOLEAN s_mark(U16 u) { return u == 0xBA || u == '\'' || u == 0xFF07; }

// The formatted text (the current language's form) as units, and back.
static void s_toUnits(char* pUnits, const char* pText)
{
  T_NAV_EDIT_vNameToUnits(pUnits, WPT_POS_UNITS, pText, WPT_POS_UNITS, TRUE);
}
static void s_fromUnits(char* pText, U32 u32Size, const char* pUnits) { T_NAV_EDIT_vNameText(pText, u32Size, pUnits); }

static void s_format(char* pUnits, DATA_TYPE eType, double dDegrees)
{
  char text[WPT_POS_UNITS] = {};
  U_NAV_vFormatPosition(eType, dDegrees, text, s_WptEdit.ePosFormat, s_WptEdit.nLang, IPS_SPACE);
  s_toUnits(pUnits, text);
}

// Must use the same format and language as s_format, or the text it wrote would not read back.
static BOOLEAN s_parse(DATA_TYPE eType, const char* pUnits, double* pDegrees)
{
  char text[WPT_POS_UNITS] = {};
  s_fromUnits(text, sizeof text, pUnits);
  return U_NAV_bParsePosition(eType, text, pDegrees, s_WptEdit.ePosFormat, s_WptEdit.nLang);
}

// A changed longitude must read as -180 to 180; else the note and FALSE.
static BOOLEAN s_longitudeHolds(void)
{
  double d = 0;
  if (!s_WptEdit.bLonDirty || (s_parse(D_POSITION_LON, s_WptEdit.sLon, &d) && fabs(d) <= 180.0)) return TRUE;
  T_NAV_vSetNavUIError(s_txtInvalidLongitude);
  return FALSE;
}

// The highest digit a place takes: tens of minutes and seconds 5, the latitude's tens and the
// longitude's hundreds of degrees 7 and 1 (the first digit after the blank), others 9.
static S32 s_digitMax(const char* p, S32 i, BOOLEAN bLat)
{
  // The mark is tested first. In a text like N 45º30 the 4 at index 2 may go up to 7, the 3 behind
  // the mark up to 5, and the 5 and the 0 up to 9.
  if (i > 0 && s_mark(s_at(p, i - 1))) return 5;
  if (i == 2) return bLat ? 7 : 1;
  return 9;
}

static void s_setDirty(BOOLEAN bLat)
{
  (bLat ? s_WptEdit.bLatDirty : s_WptEdit.bLonDirty) = TRUE;
  s_WptEdit.bDirty = TRUE;
}

// Up and down on the hemisphere letter swap it; on a digit they step it within its place.
static BOOLEAN s_posStep(BOOLEAN bLat, BOOLEAN bUp)
{
  char* p = bLat ? s_WptEdit.sLat : s_WptEdit.sLon;
  const S32 i = s_WptEdit.nPosition;
  if (i == 0) {
    char plus[WPT_POS_UNITS], minus[WPT_POS_UNITS];
    // The two hemisphere letters are found by formatting 1 and -1 degree, so they fit the current
    // language without a table of letters.
    s_format(plus, bLat ? D_POSITION_LAT : D_POSITION_LON, 1.0);
    s_format(minus, bLat ? D_POSITION_LAT : D_POSITION_LON, -1.0);
    const U16 now = s_at(p, 0), a = s_at(plus, 0), b = s_at(minus, 0);
    T_NAV_EDIT_vSetUnit(p, 0, now == a ? b : a);
    s_setDirty(bLat);
    return TRUE;
  }
  const S32 v = s_digit(s_at(p, i));
  // Blanks, points and marks cannot be stepped; the key is refused.
  if (v < 0) return FALSE;
  const S32 max = s_digitMax(p, i, bLat);
  // A digit wraps in its own place and carries nothing over: with a maximum of 5, up from 5 gives
  // 0 and down from 0 gives 5. A loaded digit above the maximum, such as 8 where 7 is the limit,
  // goes to 0 on up and to 7 on down.
  const S32 n = bUp ? (v >= max ? 0 : v + 1) : (v == 0 || v > max ? max : v - 1);
  T_NAV_EDIT_vSetUnit(p, 2 * i, (U16)('0' + n));
  s_setDirty(bLat);
  return TRUE;
}

// Looks in direction d, 1 or -1, for the next digit and skips everything else. It ends at the zero
// unit or the buffer's 32 units and returns -1 when there is none.
static S32 s_nextDigit(const char* p, S32 i, S32 d)
{
  for (S32 j = i + d; j >= 0 && j < WPT_POS_UNITS / 2 && s_at(p, j); j += d)
    if (s_digit(s_at(p, j)) >= 0) return j;
  return -1;
}

static void s_field(WPT_EDIT_STATE e)
{
  s_WptEdit.eState = e;
  s_WptEdit.nPosition = 0;
}

// Past the last digit the latitude goes on to the longitude field. The longitude goes on to the
// icon only if it holds; otherwise the cursor stays and the caller gives the refusal click.
static BOOLEAN s_posRight(BOOLEAN bLat)
{
  const S32 j = s_nextDigit(bLat ? s_WptEdit.sLat : s_WptEdit.sLon, s_WptEdit.nPosition, 1);
  if (j >= 0) {
    s_WptEdit.nPosition = j;
    return TRUE;
  }
  if (bLat) {
    s_field(WPT_EDIT_LON);
    return TRUE;
  }
  if (!s_longitudeHolds()) return FALSE;
  s_field(WPT_EDIT_ICON);
  return TRUE;
}

static BOOLEAN s_posLeft(BOOLEAN bLat)
{
  if (s_WptEdit.nPosition > 0) {
    const S32 j = s_nextDigit(bLat ? s_WptEdit.sLat : s_WptEdit.sLon, s_WptEdit.nPosition, -1);
    // No digit further left means the cursor was on the first one, so it goes to the hemisphere
    // letter at index 0. One more left from there leaves the value.
    s_WptEdit.nPosition = j >= 0 ? j : 0;
    return TRUE;
  }
  if (!bLat && !s_longitudeHolds()) return FALSE;
  s_field(bLat ? WPT_EDIT_LAT : WPT_EDIT_LON);
  return TRUE;
}

// ---- Field actions ----
static BOOLEAN s_nameStep(BOOLEAN bNext)
{
  WPT_EDIT& w = s_WptEdit;
  // Only the first character has the special set; later ones step like any other name.
  if (s_kindSlotLanguage() && w.nPosition == 0) {
    const U16 k = T_NAV_EDIT_u16Unit(w.sName, 0);
    T_NAV_EDIT_vSetUnit(w.sName, 0, bNext ? T_NAV_EDIT_u16NextChineseWaypoint(k) : T_NAV_EDIT_u16PrevChineseWaypoint(k));
  } else {
    T_NAV_EDIT_vNameStep(w.sName, w.nPosition, w.nLang, bNext);
  }
  w.bDirty = TRUE;
  return TRUE;
}
static BOOLEAN T_NAV_bEWNameUp(void) { return s_nameStep(TRUE); }
static BOOLEAN T_NAV_bEWNameDown(void) { return s_nameStep(FALSE); }

static BOOLEAN T_NAV_bEWNameRight(void)
{
  WPT_EDIT& w = s_WptEdit;
  if (w.nPosition < WPT_NAME_LAST) {
    T_NAV_EDIT_vNameRight(w.sName, &w.nPosition);
    return TRUE;
  }
  // Trimmed on leaving, so the field shows the name as it would be saved. A man-overboard waypoint
  // goes straight to Save, as its position rows are not offered.
  T_NAV_EDIT_vNameTrim(w.sName);
  s_field(w.Waypoint.u8Status == NAV_STATUS_MOB ? WPT_EDIT_SAVE : WPT_EDIT_LAT);
  return TRUE;
}

static BOOLEAN T_NAV_bEWNameLeft(void)
{
  WPT_EDIT& w = s_WptEdit;
  // Kept because the next call changes the position; offset 2 is the second character.
  const S32 from = w.nPosition;
  T_NAV_EDIT_vNameLeft(w.sName, &w.nPosition);
  // in the 8-bit languages the first character is left by its neighbour
  if (w.nPosition < 0 || (from == 2 && !U_WSTRING_bIsUnicodeLanguage())) s_field(WPT_EDIT_NAME);
  return TRUE;
}

static BOOLEAN T_NAV_bEWLatUp(void) { return s_posStep(TRUE, TRUE); }
static BOOLEAN T_NAV_bEWLatDown(void) { return s_posStep(TRUE, FALSE); }
static BOOLEAN T_NAV_bEWLatRight(void) { return s_posRight(TRUE); }
static BOOLEAN T_NAV_bEWLatLeft(void) { return s_posLeft(TRUE); }
static BOOLEAN T_NAV_bEWLonUp(void) { return s_posStep(FALSE, TRUE); }
static BOOLEAN T_NAV_bEWLonDown(void) { return s_posStep(FALSE, FALSE); }
static BOOLEAN T_NAV_bEWLonRight(void) { return s_posRight(FALSE); }
static BOOLEAN T_NAV_bEWLonLeft(void) { return s_posLeft(FALSE); }

// The icons 0 to 71 but the man-overboard one.
static BOOLEAN T_NAV_bEWIconUp(void)
{
  U8& i = s_WptEdit.Waypoint.u8Icon;
  // Wraps from 0 to the last icon and jumps over the man-overboard icon in one step, so it cannot
  // be chosen by hand. A number above the range also lands on the last icon.
  i = i == 0 || i > WPT_ICON_LAST ? (U8)WPT_ICON_LAST : i == MOB_ICON + 1 ? (U8)(MOB_ICON - 1) : (U8)(i - 1);
  s_WptEdit.bDirty = TRUE;
  return TRUE;
}
static BOOLEAN T_NAV_bEWIconDown(void)
{
  U8& i = s_WptEdit.Waypoint.u8Icon;
  i = i >= WPT_ICON_LAST ? (U8)0 : i == MOB_ICON - 1 ? (U8)(MOB_ICON + 1) : (U8)(i + 1);
  s_WptEdit.bDirty = TRUE;
  return TRUE;
}

// ---- Saving ----
static void s_closeIfOpen(void)
{
  if (T_NAV_EDIT_eGetState() == NAV_EDIT_WAYPOINT) T_NAV_EDIT_vClose();
}

// The changed coordinates replace the stored ones only when both texts read.
static void s_position(WAYPOINT* p)
{
  WPT_EDIT& w = s_WptEdit;
  // Untouched coordinates are not converted at all, so a save that changes only the name cannot
  // shift the position by the rounding of the text.
  if (!w.bLatDirty && !w.bLonDirty) return;
  double lat = 0, lon = 0;
  // Both texts are needed even if one changed, because the datum shift works on latitude and
  // longitude together.
  if (!s_parse(D_POSITION_LAT, w.sLat, &lat) || !s_parse(D_POSITION_LON, w.sLon, &lon)) return;
  U32 datum = 0;
  // The texts are in the chosen datum and the stored metres come from WGS84, so the shift made at
  // setup is undone here. Without a readable setting neither side shifts.
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) Datum_2_WGS84((DATUM_PLANE)datum, lat, lon, &lat, &lon);
  POSITION pos{lat, lon};
  POINT mm{};
  // A refused conversion leaves the stored point as it was.
  if (!gp_Accepted(nv_DegrToMeter(&pos, &mm))) return;
  if (w.bLatDirty) p->pt.y = mm.y;
  if (w.bLonDirty) p->pt.x = mm.x;
}

// Works on a second copy, so the edited waypoint is not changed by the attempt. In both outcomes
// the dialog closes before the callback runs; otherwise a waypoint editor opened by the callback
// would be closed again.
static void T_NAV_vEWSaveCommon(void)
{
  WPT_EDIT& w = s_WptEdit;
  WAYPOINT rec = w.Waypoint;
  s_position(&rec);
  T_NAV_EDIT_vNameTrim(w.sName);
  T_NAV_EDIT_vNameFromUnits(rec.sName, sizeof rec.sName, s_storedTerminated(), w.sName);
  if (!T_NAV_TWR_bSaveWaypoint(w.nIndex, &rec, FALSE)) {
    // the flash kept the old record (a full medium): the edit ends as if cancelled, and says so
    s_closeIfOpen();
    if (w.pCancel) w.pCancel(w.nIndex);
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    return;
  }
  s_closeIfOpen();
  if (w.pSave) w.pSave(w.nIndex);
}

// Gives the save the form the action table needs; TRUE makes s_cursorKey click.
static BOOLEAN T_NAV_bEWSave(void)
{
  T_NAV_vEWSaveCommon();
  return TRUE;
}

static void s_cancel(void)
{
  s_closeIfOpen();
  if (s_WptEdit.pCancel) s_WptEdit.pCancel(s_WptEdit.nIndex);
  T_NAV_EDIT_vClick(TRUE);
}

// The answers of "Save Changes?" (message-box task).
void T_NAV_vEWSave(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(NAV_EDIT_WAYPOINT, NAV_EDIT_WAYPOINT)) T_NAV_vEWSaveCommon();
  T_NAV_EDIT_vClick(TRUE);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_vEWCancel(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(NAV_EDIT_WAYPOINT, NAV_EDIT_WAYPOINT)) {
    s_cancel();
  } else {
    T_NAV_EDIT_vClick(TRUE);
  }
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// ---- Keys ----
typedef BOOLEAN (*WPT_EDIT_ACTION)(void);
// Indexed by state and direction (up, right, down, left): an action, or the state to go to.
static const WPT_EDIT_ACTION s_apAction[WPT_EDIT_STATE_COUNT][4] = {
    {},
    {},
    {T_NAV_bEWNameUp, T_NAV_bEWNameRight, T_NAV_bEWNameDown, T_NAV_bEWNameLeft},
    {},
    {T_NAV_bEWLatUp, T_NAV_bEWLatRight, T_NAV_bEWLatDown, T_NAV_bEWLatLeft},
    {},
    {T_NAV_bEWLonUp, T_NAV_bEWLonRight, T_NAV_bEWLonDown, T_NAV_bEWLonLeft},
    {},
    {T_NAV_bEWIconUp, nullptr, T_NAV_bEWIconDown, nullptr},
    {nullptr, T_NAV_bEWSave, nullptr, nullptr},
};
// Not const, because s_routeByStatus rewrites three entries. WPT_EDIT_NONE means the key does
// nothing and makes no click.
static WPT_EDIT_STATE s_aeNextState[WPT_EDIT_STATE_COUNT][4] = {
    {},
    {WPT_EDIT_NAME, WPT_EDIT_NAME_VALUE, WPT_EDIT_LAT, WPT_EDIT_NAME},
    {},
    {WPT_EDIT_NAME, WPT_EDIT_LAT_VALUE, WPT_EDIT_LON, WPT_EDIT_NAME},
    {},
    {WPT_EDIT_LAT, WPT_EDIT_LON_VALUE, WPT_EDIT_ICON, WPT_EDIT_LAT},
    {},
    {WPT_EDIT_LON, WPT_EDIT_ICON_VALUE, WPT_EDIT_SAVE, WPT_EDIT_LON},
    {WPT_EDIT_NONE, WPT_EDIT_SAVE, WPT_EDIT_NONE, WPT_EDIT_ICON},
    {WPT_EDIT_ICON, WPT_EDIT_NONE, WPT_EDIT_SAVE, WPT_EDIT_ICON},
};

// A man-overboard waypoint offers only its name and Save.
static void s_routeByStatus(void)
{
  const BOOLEAN mob = s_WptEdit.Waypoint.u8Status == NAV_STATUS_MOB;
  s_aeNextState[WPT_EDIT_NAME][2] = mob ? WPT_EDIT_SAVE : WPT_EDIT_LAT;
  s_aeNextState[WPT_EDIT_SAVE][0] = mob ? WPT_EDIT_NAME : WPT_EDIT_ICON;
  s_aeNextState[WPT_EDIT_SAVE][3] = mob ? WPT_EDIT_NAME : WPT_EDIT_ICON;
}

// dir must be 0 to 3 in the order up, right, down, left. An action wins over a next state and
// decides by its result whether the click is good or a refusal.
static void s_cursorKey(const MSG_KEY_CHANGE* pMsg, U32 dir)
{
  WPT_EDIT& w = s_WptEdit;
  s_routeByStatus();
  const WPT_EDIT_ACTION a = s_apAction[w.eState][dir];
  if (a) {
    if (a()) T_NAV_EDIT_vClickFirst(pMsg, TRUE);
    else T_NAV_EDIT_vClick(FALSE);
    return;
  }
  const WPT_EDIT_STATE next = s_aeNextState[w.eState][dir];
  if (next == WPT_EDIT_NONE) return;
  s_field(next);
  T_NAV_EDIT_vClick(TRUE);
}

static void s_exitKey(void)
{
  WPT_EDIT& w = s_WptEdit;
  switch (w.eState) {
    case WPT_EDIT_NAME_VALUE:
      T_NAV_EDIT_vNameTrim(w.sName);
      s_field(WPT_EDIT_NAME);
      break;
    case WPT_EDIT_LAT_VALUE: s_field(WPT_EDIT_LAT); break;
    case WPT_EDIT_ICON_VALUE: s_field(WPT_EDIT_ICON); break;
    case WPT_EDIT_LON_VALUE:
      // EXIT may not leave a longitude that is out of range; the cursor stays in the value so it
      // can be corrected.
      if (!s_longitudeHolds()) {
        T_NAV_EDIT_vClick(FALSE);
        return;
      }
      s_field(WPT_EDIT_LON);
      break;
    default:
      if (!w.bDirty) {
        s_cancel();
        // Returns because s_cancel has already clicked.
        return;
      }
      T_NAV_EDIT_vAsk(s_txtSaveChanges, w.nLang, T_NAV_vEWSave, T_NAV_vEWCancel);
      break;
  }
  T_NAV_EDIT_vClick(TRUE);
}

static BOOLEAN s_keys(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->key == KEY_BIT_EXIT) {
    s_exitKey();
    return TRUE;
  }
  switch (T_NAV_EDIT_eDirection(pMsg)) {
    case CURSOR_NORTH: s_cursorKey(pMsg, 0); return TRUE;
    case CURSOR_EAST: s_cursorKey(pMsg, 1); return TRUE;
    case CURSOR_SOUTH: s_cursorKey(pMsg, 2); return TRUE;
    case CURSOR_WEST: s_cursorKey(pMsg, 3); return TRUE;
    // A cursor key without a direction still counts as handled; other keys are left to the caller.
    default: return pMsg->key == KEY_BIT_CURSOR;
  }
}

// ---- Drawing ----
enum { ROW_X = 230, VALUE_X = 380, ROW_TOP = 340, ROW_STEP = 52 };

static void s_label(BITMAP* pBitmap, S32 y, const ARRAY_OF_STRING_PTRS& label, BOOLEAN bField, BOOLEAN bValue)
{
  if (bField) T_NAV_EDIT_vHighlight(pBitmap, ROW_X - 8, y - 14, 140, 44);
  if (bValue) T_NAV_EDIT_vHighlight(pBitmap, VALUE_X - 8, y - 14, 350, 44);
  T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pBold(17), 35, ROW_X, y, s_text(label));
}

// A position text character by character, the edited one framed.
static void s_drawPosition(BITMAP* pBitmap, S32 y, const char* pUnits, BOOLEAN bEditing)
{
  // The position is a character index and the drawing takes a byte offset, hence the doubling; -1
  // frames nothing.
  T_NAV_EDIT_vDrawNameUnits(pBitmap, VALUE_X, y, pUnits, bEditing ? 2 * s_WptEdit.nPosition : -1);
}

static void s_drawFacts(BITMAP* pBitmap)
{
  const WPT_EDIT& w = s_WptEdit;
  const FONT_DEF* f = T_NAV_EDIT_pRegular(17);
  char time[48] = {}, date[48] = {}, line[160] = {};
  T_INFO_vFormatTime((time_t)w.Waypoint.u32DateTime, TRUE, TRUE, time, date, nullptr);
  // If label, time and date with 24 pixels of space exceed 348, the time is formatted again with
  // its first flag off.
  if (T_NAV_EDIT_s32Width(f, s_text(s_txtCreated)) + T_NAV_EDIT_s32Width(f, time) + T_NAV_EDIT_s32Width(f, date) + 24 > 348)
    T_INFO_vFormatTime((time_t)w.Waypoint.u32DateTime, FALSE, TRUE, time, date, nullptr);
  T_NAV_EDIT_vText(pBitmap, f, 35, ROW_X, 52, s_text(s_txtCreated));
  T_NAV_EDIT_vText(pBitmap, f, 35, VALUE_X, 52, time);
  T_NAV_EDIT_vText(pBitmap, f, 35, VALUE_X + 130, 52, date);
  // A depth of 0 means none was stored, and the row is left out.
  if (!w.Waypoint.u16Depth) return;
  const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DEPTH);
  // The depth is kept in hundredths, so 1234 is shown from 12.34.
  T_INFO_vFormatDepth(w.Waypoint.u16Depth / 100.0, u, line, FALSE);
  const char* unit = H_DATABASE_pcUnitsString(u, w.nLang);
  const S32 x = VALUE_X + T_NAV_EDIT_s32Width(f, line) + 4;
  T_NAV_EDIT_vText(pBitmap, f, 35, ROW_X, 26, s_text(s_txtDepth));
  T_NAV_EDIT_vText(pBitmap, f, 35, VALUE_X, 26, line);
  T_NAV_EDIT_vText(pBitmap, f, 35, x, 26, unit);
}

static void s_render(BITMAP* pBitmap)
{
  const WPT_EDIT& w = s_WptEdit;
  const DB_TEXT_TABLE title = T_NAV_EDIT_pGetTitle();
  if (title) T_NAV_vDrawTitleBoxString(pBitmap, title[w.nLang]);
  T_NAV_EDIT_vFill(pBitmap, 238, 210, 10, 540, 396);
  T_NAV_EDIT_vBox(pBitmap, 32, 210, 10, 540, 396);
  const S32 e = w.eState;
  const BOOLEAN mob = w.Waypoint.u8Status == NAV_STATUS_MOB;
  S32 y = ROW_TOP;
  s_label(pBitmap, y, s_txtName, e == WPT_EDIT_NAME, e == WPT_EDIT_NAME_VALUE);
  T_NAV_EDIT_vDrawNameUnits(pBitmap, VALUE_X, y, w.sName, e == WPT_EDIT_NAME_VALUE ? w.nPosition : -1);
  if (!mob) {
    y -= ROW_STEP;
    s_label(pBitmap, y, s_txtLatitude, e == WPT_EDIT_LAT, e == WPT_EDIT_LAT_VALUE);
    s_drawPosition(pBitmap, y, w.sLat, e == WPT_EDIT_LAT_VALUE);
    y -= ROW_STEP;
    s_label(pBitmap, y, s_txtLongitude, e == WPT_EDIT_LON, e == WPT_EDIT_LON_VALUE);
    s_drawPosition(pBitmap, y, w.sLon, e == WPT_EDIT_LON_VALUE);
    y -= ROW_STEP;
    s_label(pBitmap, y, s_txtIcon, e == WPT_EDIT_ICON, e == WPT_EDIT_ICON_VALUE);
    // An icon number beyond the table, or an empty entry in it, draws no icon.
    const ICON* icon = w.Waypoint.u8Icon < NAV_LARGE_ICON_COUNT ? g_NAV_Icons_Large[w.Waypoint.u8Icon] : nullptr;
    if (icon) {
      const POINT a{VALUE_X, y - 8};
      G_ICON_vPut(pBitmap, icon, &a);
    }
  }
  y -= ROW_STEP;
  s_label(pBitmap, y, s_txtSave, e == WPT_EDIT_SAVE, FALSE);
  s_drawFacts(pBitmap);
}

static const NAV_EDIT_DIALOG s_dialog = {s_render, s_keys};

// ---- Setup ----
static BOOLEAN s_copy(U32 nIndex)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* p = T_NAV_pGetWaypoint(nIndex);
  const BOOLEAN ok = p && p->u8Status >= NAV_STATUS_WAYPOINT && p->u8Status <= NAV_STATUS_MOB;
  if (ok) s_WptEdit.Waypoint = *p;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

// An index without a usable waypoint leaves the record cleared, opens no dialog and calls neither
// callback.
void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), DB_TEXT_TABLE pTitle)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_WptEdit = WPT_EDIT{};
  if (!s_copy(nIndex)) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return;
  }
  WPT_EDIT& w = s_WptEdit;
  w.eState = WPT_EDIT_NAME;
  U32 fmt = F_DD_MM_MMM;
  // A missing or unknown format falls back to degrees and decimal minutes. Format and language
  // must be set before the s_format calls below, which read them from the record.
  w.ePosFormat = H_DATABASE_bFetchU32(FCC("SIPF"), &fmt, nullptr, nullptr) && fmt >= F_DD_DDDDD && fmt <= F_DD_MM_SS
                     ? (NAV_FORMAT_ENUM)fmt
                     : F_DD_MM_MMM;
  w.nLang = (U32)nCurrentLanguage();
  w.nIndex = nIndex;
  T_NAV_EDIT_vNameToUnits(w.sName, sizeof w.sName, w.Waypoint.sName, sizeof w.Waypoint.sName, s_storedTerminated());
  POSITION pos{};
  nv_MeterToDegr(&w.Waypoint.pt, &pos);
  U32 datum = 0;
  // Shifts the position into the chosen datum for display; s_position makes the opposite shift on
  // saving.
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr))
    WGS84_2_Datum(pos.lat, pos.lon, &pos.lat, &pos.lon, (DATUM_PLANE)datum);
  s_format(w.sLat, D_POSITION_LAT, pos.lat);
  s_format(w.sLon, D_POSITION_LON, pos.lon);
  w.pSave = pSave;
  w.pCancel = pCancel;
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_WAYPOINT, &s_dialog);
  T_NAV_EDIT_vOpen(NAV_EDIT_WAYPOINT, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Replaces a position text as if typed. The buffer is cleared first so no tail of a longer text
// remains, and at most 31 characters are taken to keep the closing zero unit.
void T_NAV_EDIT_vSetWaypointTextForTest(BOOLEAN bLatitude, const char* pText)
{
  char* p = bLatitude ? s_WptEdit.sLat : s_WptEdit.sLon;
  memset(p, 0, WPT_POS_UNITS);
  for (S32 i = 0; pText[i] && i < WPT_POS_UNITS / 2 - 1; i++) T_NAV_EDIT_vSetUnit(p, 2 * i, (U8)pText[i]);
  s_setDirty(bLatitude);
}
