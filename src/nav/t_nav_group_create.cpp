// The nav data manager's create, edit and save-as dialogs: each checks that the item may be
// edited, fills an edit window's rows from the item and the settings, installs the window's
// update (rows into the record) and commit operations and makes it the current pop-up. The
// waypoint, route and autopilot-track editors also open over any view from the chart menus,
// with buffers of their own.
#include <stdio.h>
#include <string.h>

#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_route.h"
#include "t_nav_trailix.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_keyboard.h"
#include "u_view.h"
#include "u_wstring.h"

// Captions are held as text tables, not single strings, and the dialogs pass the table itself.
// T_NAV_GROUP_pText turns one into a text where the footer needs it. The macro is undefined after
// the last table, so the short name stays local to this block.
#define T27(name, text) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(text)
T27(s_txtCreateWaypoint, "Create New Waypoint");
T27(s_txtEditWaypoint, "Edit Waypoint");
T27(s_txtNewRoute, "New Route");
T27(s_txtEditRoute, "Edit Route");
T27(s_txtCreateGroup, "Create New Group");
T27(s_txtEditGroup, "Edit Group");
T27(s_txtEditTrack, "Edit Track");
T27(s_txtEditTrailix, "Edit Trailix");
T27(s_txtSaveAsWaypoint, "Save as Waypoint");
T27(s_txtSaveAsRoute, "Save as Route");
T27(s_txtSaveAsTrack, "Save as Track");
T27(s_txtName, "Name");
T27(s_txtIconCategory, "Icon Category");
T27(s_txtIcon, "Icon");
T27(s_txtVisibility, "Visibility");
T27(s_txtLatitude, "Latitude");
T27(s_txtLongitude, "Longitude");
T27(s_txtStyle, "Style");
T27(s_txtColor, "Color");
T27(s_txtSave, "Save");
T27(s_txtPlanRoute, "Plan Route");
T27(s_txtAddItems, "Add Items");
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
T27(s_txtCreated, "Created");
T27(s_txtTrackpoints, "Trackpoints");
T27(s_txtTrailixPoints, "Trailix Points");
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");
T27(s_txtRoutesFull, "No more routes can be saved. Out of route memory.");
T27(s_txtGroupsFull, "No more groups can be saved. Out of group memory.");
T27(s_txtInUse, "The selected data is in use and cannot be edited");
#undef T27

// The order is fixed by the row value: 0 is Hidden and 1 is Visible, the reverse of the records'
// bHide. Swapping the two entries would invert the visibility shown by every dialog that uses this
// list.
static const char* const* const s_visibilityList[] = {s_txtHidden, s_txtVisible};

// ROWS has no slack: the waypoint dialog fills rows 0 to 6 and puts the end row at 7. One more
// waypoint row needs a larger ROWS.
enum { NAME_BYTES = 48, POSITION_BYTES = 64, ROWS = 8 };

// One dialog's statics: the window, its rows, their buffers, its footer and its record.
typedef struct {
  // The window and rows hold pointers into this same struct (rows, name, lat, category, rec and so
  // on). A DIALOG must therefore stay where it is while its window is open, and a plain copy would
  // still point into the source.
  POPUP_EDIT_WINDOW win;
  EDIT_FIELD rows[ROWS];
  char name[NAME_BYTES];
  char lat[POSITION_BYTES], lon[POSITION_BYTES];
  // One-byte values behind the list, icon, style and colour rows. A row gets the address as char*,
  // and the update functions read the choice back as value_string[0], so these must stay single
  // bytes.
  U8 category, icon, visible, style, color;
  const char* const* footer[3];
  // One dialog uses one member at a time. s_open hands out &d.rec as an untyped pData and the
  // window's update function casts it back, so the member filled and the type in that cast must
  // match. The fill code clears the union before writing the record.
  union {
    WAYPOINT wp;
    ROUTE rt;
    GROUP_HEADER gp;
    TRACK_INFO tr;
    TRAILIX_INFO tx;
    TRACK_HEADER th;
  } rec;
} DIALOG;

// Creating and editing share a DIALOG, for example s_wpIn for both waypoint dialogs, so each
// opening has to refill name, rows and record. The Out instances serve the dialogs opened outside
// the manager. Groups, tracks and the save-as dialogs have a single instance.
static DIALOG s_wpIn, s_wpOut, s_rtIn, s_rtOut, s_gp, s_tr, s_txIn, s_txOut, s_saWp, s_saRt, s_saTr;

// The footer's lines: each a text table whose every language shows the one buffer.
static char s_strCreateTime[96], s_strPointCount[96];
// These tables and their two buffers are shared by all dialogs, so they show the text of whichever
// dialog last ran s_footerLines.
static const char* s_createLine[NUMBER_OF_LANGUAGES], *s_pointLine[NUMBER_OF_LANGUAGES];

// The position masks follow 'SIPF'; another format keeps the masks last set.
static NAV_FORMAT_ENUM s_eMaskFormat = F_DD_MM_MMM;

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }
static bool s_wide(void) { return U_WSTRING_bIsUnicodeLanguage() != FALSE; }
// In these languages the waypoint name starts with a two-byte kind prefix. s_nameRow picks the
// mixed row type by this test and s_defaultWaypointName writes the prefix by the same test, so
// both must go on using it.
static bool s_mixedLanguage(void)
{
  const int l = nCurrentLanguage();
  return l == LANGUAGE_KOREAN || l == LANGUAGE_CHINESE_SIMPLIFIED || l == LANGUAGE_CHINESE_TRADITIONAL;
}

// ---- Rows ----
static constexpr auto s_row = T_NAV_GROUP_tEditRow;

// Builds a one-position row whose byte is an index into list, with n the number of entries. The
// row keeps both pointers, so value and list must outlive the open window.
static EDIT_FIELD s_list(const char* const* name, U8* value, const char* const* const* list, U16 n)
{
  EDIT_FIELD f = s_row(name, EDIT_TYPE_STRING_LIST, 1, (char*)value, "L");
  f.ppTextList = list;
  f.nDisplayList = n;
  return f;
}

// Marks where the used rows stop. s_open passes no row count, and a DIALOG is reused, so a dialog
// without this row could run on into rows left from an earlier filling.
static EDIT_FIELD s_end(void) { return EDIT_FIELD{}; }

enum NAME_KIND { NAME_WAYPOINT, NAME_ROUTE, NAME_GROUP, NAME_TRACK, NAME_TRAILIX, NAME_SAVE_AS_TRACK };

// The Name row by language: positions and mask of the 8-bit and the wide-text languages.
static EDIT_FIELD s_nameRow(DIALOG& d, NAME_KIND k)
{
  static const char c11[] = "CCCCCCCCCCC", c19[] = "CCCCCCCCCCCCCCCCCCC", c9[] = "CCCCCCCCC";
  // Autopilot-track names and the save-as name of a track stay 8-bit in all languages; wide
  // languages just get fewer positions, 5 instead of 11 and 9 instead of 19. The code that fills
  // these two names writes 8-bit text to match.
  if (!s_wide() || k == NAME_TRAILIX || k == NAME_SAVE_AS_TRACK) {
    if (k == NAME_TRAILIX) return s_row(s_txtName, EDIT_TYPE_CHAR, s_wide() ? 5 : 11, d.name, c19);
    if (k == NAME_SAVE_AS_TRACK) return s_row(s_txtName, EDIT_TYPE_CHAR, s_wide() ? 9 : 19, d.name, s_wide() ? c9 : c19);
    // Routes and tracks get 19 positions, waypoints and groups 11. The mask has one letter for
    // each position, so count and mask have to change together.
    const bool longName = k == NAME_ROUTE || k == NAME_TRACK;
    return s_row(s_txtName, EDIT_TYPE_CHAR, longName ? 19 : 11, d.name, longName ? c19 : c11);
  }
  // Wide languages have one U in the mask for each position. The mixed waypoint row adds a leading
  // M for the kind prefix, while its position count stays 5.
  switch (k) {
    case NAME_WAYPOINT:
      if (s_mixedLanguage()) return s_row(s_txtName, EDIT_TYPE_MIXED_CHAR, 5, d.name, "MUUUUU");
      return s_row(s_txtName, EDIT_TYPE_CHAR_U, 5, d.name, "UUUUU");
    case NAME_ROUTE: return s_row(s_txtName, EDIT_TYPE_CHAR_U, 4, d.name, "UUUU");
    case NAME_TRACK: return s_row(s_txtName, EDIT_TYPE_CHAR_U, 9, d.name, "UUUUUUUUU");
    default: return s_row(s_txtName, EDIT_TYPE_CHAR_U, 5, d.name, "UUUUU");
  }
}

static void s_setName(DIALOG& d, const char* pName, U32 u32Bytes)
{
  memset(d.name, 0, sizeof d.name);
  // At most 46 of the 48 bytes are copied, so the last two stay zero and end the text in 8-bit and
  // in two-byte form alike. A null name leaves the row empty.
  if (pName) memcpy(d.name, pName, u32Bytes < sizeof d.name - 2 ? u32Bytes : sizeof d.name - 2);
}

// ---- Footer ----
static void s_footerLines(DIALOG& d, U32 u32Time, const char* pCount, const char* const* countWord)
{
  // Builds "Created: date time" and, when pCount is given, a second line such as "120
  // Trackpoints". The pieces are appended one by one, which is why both buffers are cleared first.
  // Literal ASCII pieces go through vCatAscii, texts from the tables and the time formatter
  // through vCat.
  char time[64] = {}, date[64] = {};
  T_INFO_vFormatTime((time_t)u32Time, TRUE, TRUE, time, date, nullptr);
  memset(s_strCreateTime, 0, sizeof s_strCreateTime);
  T_NAV_GROUP_vCat(s_strCreateTime, sizeof s_strCreateTime, T_NAV_GROUP_pText(s_txtCreated));
  T_NAV_GROUP_vCatAscii(s_strCreateTime, sizeof s_strCreateTime, ": ");
  T_NAV_GROUP_vCat(s_strCreateTime, sizeof s_strCreateTime, date);
  T_NAV_GROUP_vCatAscii(s_strCreateTime, sizeof s_strCreateTime, " ");
  T_NAV_GROUP_vCat(s_strCreateTime, sizeof s_strCreateTime, time);
  for (const char*& p : s_createLine) p = s_strCreateTime;
  d.footer[0] = s_createLine;
  // Reset on each filling, since the DIALOG may have shown something else before. Without a count
  // the footer then has just the creation line, and the third entry stays null in both cases.
  d.footer[1] = d.footer[2] = nullptr;
  if (!pCount) return;
  memset(s_strPointCount, 0, sizeof s_strPointCount);
  T_NAV_GROUP_vCatAscii(s_strPointCount, sizeof s_strPointCount, pCount);
  T_NAV_GROUP_vCatAscii(s_strPointCount, sizeof s_strPointCount, " ");
  T_NAV_GROUP_vCat(s_strPointCount, sizeof s_strPointCount, T_NAV_GROUP_pText(countWord));
  for (const char*& p : s_pointLine) p = s_strPointCount;
  d.footer[1] = s_pointLine;
}

static U32 s_now(void)
{
  // Preset to 0, so a failed fetch that leaves t alone gives a creation time of 0 and not a random
  // one.
  U32 t = 0;
  H_DATABASE_bFetchU32(FCC("IDTM"), &t, nullptr, nullptr);
  return t;
}

// ---- Opening ----
static void s_destroyOutside(POPUP_WINDOW*) { T_NAV_GROUP_vExitDialog(); }

// Wires a filled DIALOG to its window and opens it. The rows must be complete by now. update moves
// the rows into d.rec and save commits that record. u16Index is the link word of the item edited
// or copied, or NAV_LINK_NONE for a new item.
static void s_open(DIALOG& d, const char* const* title, S32 w, S32 h, U16 u16Index,
                   BOOLEAN (*update)(POPUP_EDIT_WINDOW*), void (*save)(void*, U32), bool bFooter)
{
  POPUP_EDIT_WINDOW& win = d.win;
  const S32 o = (S32)T_INFO_u32XOrigin();
  win.parent.strTitle = title;
  win.parent.nWidth = w;
  win.parent.nHeight = h;
  // Centres the window in the part of the 800 by 480 screen right of the origin. For a 410 by 457
  // window and an origin of 100, x is 100 + (800 - 410 - 100) / 2 = 245 and y is (480 - 457) / 2 =
  // 11.
  win.parent.ptAnchor = POINT{o + (800 - w - o) / 2, (480 - h) / 2};
  win.parent.ppStrFooter = bFooter ? d.footer : nullptr;
  // Set back to the inside-the-manager state here, as is bOutside below. s_showOutside overrides
  // both, so it has to run after s_open; in the other order its settings would be lost.
  win.parent.pDestoryFunc = nullptr;
  win.parent.pData = win.pData = &d.rec;
  win.pEditFields = d.rows;
  win.pUpdateDataFunc = update;
  win.pSaveFunc = save;
  win.pCancelFunc = nullptr;
  win.u32Index = u16Index;
  win.bOutside = FALSE;
  T_NAV_GROUP_vEditWindowOpen(&win);
}

// The manager's keys and layer (the dialog alone) over every view for a dialog opened outside it.
static void s_showOutside(DIALOG& d, GROUP_MGR_MODE eMode)
{
  // Closing a dialog opened from another view must also leave the manager state set up here, so
  // the destroy function calls T_NAV_GROUP_vExitDialog.
  d.win.parent.pDestoryFunc = s_destroyOutside;
  d.win.bOutside = TRUE;
  // No group is open behind an outside dialog, so an ID left from earlier use of the manager must
  // not remain.
  G().u16CurrentGroupID = NAV_LINK_NONE;
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  // The mode picks the render function: the autopilot-track dialog has its own, while the waypoint
  // and route dialogs both come with MODE_WAYPOINTSETTINGS and share the other.
  U_VIEW_bRegisterLayer(eMode == MODE_TRAILIX_SETTINGS ? T_NAV_GROUP_vTrailixSettingsRender
                                                       : T_NAV_GROUP_vWaypointSettingsRender,
                        NAV_GROUP_MAIN_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  G().eInputState = STATE_ITEM_LIST;
  G().eMode = eMode;
  T_NAV_GROUP_vGood();
  T_NAV_GROUP_vRedraw();
}

// Succeeds when both coordinates can be fetched and are flagged valid; otherwise *pPt is left
// untouched. Longitude goes into x and latitude into y. The values are not degrees: s_positionRows
// converts them with nv_MeterToDegr before showing them.
static bool s_position(POINT* pPt)
{
  S32 lat = 0, lon = 0;
  BOOLEAN vLat = FALSE, vLon = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &vLat, nullptr) || !vLat) return false;
  if (!H_DATABASE_bFetchS32(FCC("ILON"), &lon, &vLon, nullptr) || !vLon) return false;
  *pPt = POINT{lon, lat};
  return true;
}

static bool s_refuse(const char* const* error)
{
  T_NAV_vSetNavUIError(error);
  T_NAV_GROUP_vBad();
  return false;
}

// ---- Waypoint dialogs ----
static const char* s_latMask(NAV_FORMAT_ENUM f)
{
  // The last choice covers F_DD_MM_MMM, the one other format s_format can return. A further format
  // needs its own mask here and in s_lonMask, besides being accepted in s_format.
  return f == F_DD_DDDDD ? "S 79 99999 " : f == F_DD_MM_SS ? "S 79 59 99 " : "S 79 59 999 ";
}
static const char* s_lonMask(NAV_FORMAT_ENUM f)
{
  return f == F_DD_DDDDD ? "W 199 99999 " : f == F_DD_MM_SS ? "W 199 59 99 " : "W 199 59 999 ";
}

static NAV_FORMAT_ENUM s_format(void)
{
  U32 f = 0;
  if (H_DATABASE_bFetchU32(FCC("SIPF"), &f, nullptr, nullptr) && (f == F_DD_DDDDD || f == F_DD_MM_MMM || f == F_DD_MM_SS))
    s_eMaskFormat = (NAV_FORMAT_ENUM)f;
  return s_eMaskFormat;
}

// The latitude and longitude rows from the position, in the format of their masks; the texts
// as first shown are kept for the update.
static void s_positionRows(DIALOG& d, POINT pt)
{
  // Read once and used for the texts, the masks and ePositionFormat, so the three agree even if
  // the setting changes while the dialog is open.
  const NAV_FORMAT_ENUM f = s_format();
  POSITION pos = {};
  nv_MeterToDegr(&pt, &pos);
  memset(d.lat, 0, sizeof d.lat);
  memset(d.lon, 0, sizeof d.lon);
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, d.lat, f, (U32)nCurrentLanguage(), IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, d.lon, f, (U32)nCurrentLanguage(), IPS_SPACE);
  const GROUP_MGR_EDIT_TYPE t = s_wide() ? EDIT_TYPE_CHAR_U : EDIT_TYPE_CHAR;
  // The number of positions is the length of the text just formatted, so the formatting above has
  // to come first.
  d.rows[4] = s_row(s_txtLatitude, t, (U16)T_NAV_GROUP_u32Chars(d.lat), d.lat, s_latMask(f));
  d.rows[5] = s_row(s_txtLongitude, t, (U16)T_NAV_GROUP_u32Chars(d.lon), d.lon, s_lonMask(f));
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  e->ePositionFormat = f;
  memset(e->strOriginWpLat, 0, sizeof e->strOriginWpLat);
  memset(e->strOriginWpLon, 0, sizeof e->strOriginWpLon);
  // The last two bytes stay zero as a terminator. d.lat and d.lon must be at least as long as the
  // number of bytes copied here.
  memcpy(e->strOriginWpLat, d.lat, sizeof e->strOriginWpLat - 2);
  memcpy(e->strOriginWpLon, d.lon, sizeof e->strOriginWpLon - 2);
}

// Icon Category "All" and the icon's place in the full list; a man-overboard icon or waypoint
// locks the icon rows (the man-overboard waypoint every row but its name).
static void s_iconRows(DIALOG& d, const WAYPOINT* w)
{
  const ICONCATEGORY_LIST* all = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT);
  const bool mobIcon = w->u8Icon == MOB_ICON, mob = w->u8Status == NAV_STATUS_MOB;
  const ICONCATEGORY_LIST* list = mobIcon ? T_NAV_GROUP_pMobIconList() : all;
  d.category = 0;
  d.icon = 0;
  // The row holds the icon's index in the list, not its number: if the icon is the fifth entry,
  // d.icon becomes 4, and the update function maps 4 back through the same list. An icon that is
  // not in the list gives index 0. The index is kept in a U8, so the list must not pass 256
  // entries.
  for (U16 i = 0; !mobIcon && i < list->u16Count; i++)
    if (list->pu16Icons[i] == w->u8Icon) d.icon = (U8)i;
  d.rows[1] = s_list(s_txtIconCategory, &d.category, T_NAV_GROUP_ppIconCategoryNames(), ICONCATEGORY_COUNT);
  // Called for a change of category. The category byte is not part of the waypoint and the update
  // function does not read it; it just decides which icons are offered.
  d.rows[1].pHookDataFunc = T_NAV_GROUP_vEditIconCategoryChange;
  d.rows[2] = s_row(s_txtIcon, EDIT_TYPE_ICON_ARRAY, 1, (char*)&d.icon, "A");
  d.rows[2].pu16IconList = list->pu16Icons;
  d.rows[2].nDisplayList = list->u16Count;
  d.visible = w->bHide ? 0 : 1;
  d.rows[3] = s_list(s_txtVisibility, &d.visible, s_visibilityList, 2);
  d.rows[1].bDisabled = d.rows[2].bDisabled = mobIcon || mob;
  // Rows 4 and 5 must already exist. s_positionRows assigns them whole, so running it after this
  // point would wipe the flags and unlock the position of a man-overboard waypoint.
  d.rows[3].bDisabled = d.rows[4].bDisabled = d.rows[5].bDisabled = mob;
}

static void s_waypointRows(DIALOG& d, const WAYPOINT* w)
{
  // The row numbers are a contract with T_NAV_GROUP_vUpdateEditDataWaypoint, which reads name,
  // icon, visibility, latitude and longitude from rows 0, 2, 3, 4 and 5. Position rows come before
  // icon rows because the latter set flags in them.
  d.rows[0] = s_nameRow(d, NAME_WAYPOINT);
  s_positionRows(d, w->pt);
  s_iconRows(d, w);
  d.rows[6] = s_row(s_txtSave, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  d.rows[7] = s_end();
}

static U16 s_defaultIcon(void)
{
  U32 icon = 0;
  BOOLEAN valid = FALSE;
  // WAYPOINT1_ICON is the fallback when the setting can't be fetched, is not valid, or names an
  // icon missing from the full list. Just the low byte of the setting counts: 0x0112 is looked up
  // as 0x12.
  if (!H_DATABASE_bFetchU32(FCC("SWDI"), &icon, &valid, nullptr) || !valid) return WAYPOINT1_ICON;
  const ICONCATEGORY_LIST* all = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT);
  for (U16 i = 0; i < all->u16Count; i++)
    if (all->pu16Icons[i] == (icon & 0xFF)) return (U16)(icon & 0xFF);
  return WAYPOINT1_ICON;
}

// The default name of a new waypoint in the row's form ('SWID' advanced).
static void s_defaultWaypointName(DIALOG& d)
{
  memset(d.name, 0, sizeof d.name);
  if (!s_wide()) {
    // strncpy may leave no terminator, but the buffer was zeroed and is copied one byte short of
    // NAV_NAME_SIZE, so the text still ends.
    strncpy(d.name, T_NAV_GROUP_pGetDefaultWaypointName(), NAV_NAME_SIZE - 1);
    return;
  }
  const char* wide = T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE();
  char* at = d.name;
  // The mixed row expects the kind prefix first, so the wide text starts two bytes into the
  // buffer.
  if (s_mixedLanguage()) {
    at[0] = (char)0xFD, at[1] = (char)0xFF;  // no kind
    at += 2;
  }
  U_WSTRING_vw_strncpy(at, wide, 2 * 4, TRUE);
}

void T_NAV_GROUP_vNewWaypoint(U32)
{
  DIALOG& d = s_wpIn;
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  POINT pt = {};
  // Both refusals come before the default name is taken, because taking it advances the counter; a
  // refused attempt uses up no number.
  if (!s_position(&pt)) {
    s_refuse(s_txtNoFix);
    return;
  }
  if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
    s_refuse(s_txtWaypointsFull);
    return;
  }
  WAYPOINT& w = d.rec.wp;
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = pt;
  w.u32DateTime = s_now();
  w.u8Icon = (U8)s_defaultIcon();
  s_defaultWaypointName(d);
  s_waypointRows(d, &w);
  s_footerLines(d, w.u32DateTime, nullptr, nullptr);
  T_NAV_GROUP_vEditWindowNewItem(NG_WAYPOINT, T_NAV_GROUP_pEditState()->s32OldWaypointCount2Name);
  s_open(d, s_txtCreateWaypoint, 410, 457, NAV_LINK_NONE, T_NAV_GROUP_vUpdateEditDataWaypoint, T_NAV_GROUP_vSaveWaypoint,
         true);
  T_NAV_GROUP_vGood();
}

// True, with a note already shown, when the current route uses the waypoint; the caller then just
// returns. With no current route nothing counts as in use.
static bool s_waypointInUse(U16 w)
{
  const ROUTE* cur = T_NAV_pGetCurrentRoute();
  if (!cur || !T_NAV_bWaypointUsedInRoute(w, cur)) return false;
  T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
  T_NAV_GROUP_vBad();
  return true;
}

// Fills the edit dialog for waypoint w; FALSE when w names no stored waypoint.
static bool s_fillEditWaypoint(DIALOG& d, U16 w)
{
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  // The range of the link word is tested before the lookup, so words of other kinds and
  // NAV_LINK_NONE (0xFFFF) are turned away without reaching T_NAV_pGetWaypoint.
  const WAYPOINT* p = w < 0x4000 && NAV_WAYPOINT_SLOT(w) <= 2999 ? T_NAV_pGetWaypoint(w) : nullptr;
  if (!p || p->u8Status < NAV_STATUS_WAYPOINT || p->u8Status > NAV_STATUS_MOB) return false;
  // The dialog works on a copy. The stored waypoint stays as it is until the save function commits
  // the record, so cancelling has nothing to undo here.
  d.rec.wp = *p;
  s_setName(d, p->sName, sizeof p->sName);
  s_waypointRows(d, p);
  s_footerLines(d, p->u32DateTime, nullptr, nullptr);
  return true;
}

void T_NAV_GROUP_vEditWaypoint(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (s_waypointInUse(w)) return;
  if (!s_fillEditWaypoint(s_wpIn, w)) return T_NAV_GROUP_vBad();
  s_open(s_wpIn, s_txtEditWaypoint, 410, 457, w, T_NAV_GROUP_vUpdateEditDataWaypoint, T_NAV_GROUP_vSaveWaypoint, true);
  T_NAV_GROUP_vGood();
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Waypoint)
{
  if (s_waypointInUse(u16Waypoint)) return FALSE;
  // Held from reading the waypoint until the dialog is up, so the stored record can't change under
  // the copy. The result tells the caller whether a dialog was opened.
  L_MUTEX_LockWait(RES_NAV_DATA);
  const bool ok = s_fillEditWaypoint(s_wpOut, u16Waypoint);
  if (ok) {
    s_open(s_wpOut, s_txtEditWaypoint, 410, 457, u16Waypoint, T_NAV_GROUP_vUpdateEditDataWaypoint,
           T_NAV_GROUP_vSaveWaypoint, true);
    s_showOutside(s_wpOut, MODE_WAYPOINTSETTINGS);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pEditWin)
{
  const EDIT_FIELD* r = pEditWin->pEditFields;
  WAYPOINT* w = static_cast<WAYPOINT*>(pEditWin->pData);
  const U8 index = (U8)r[2].value_string[0];
  // The index is checked against the list the row has at this moment. Without a list, or with an
  // index beyond it, the record keeps its present icon.
  const U8 icon = r[2].pu16IconList && index < r[2].nDisplayList ? (U8)r[2].pu16IconList[index] : w->u8Icon;
  const NAV_GROUP_WAYPOINT_ROWS rows = {r[0].value_string, icon, (U8)r[3].value_string[0], r[4].value_string,
                                        r[5].value_string};
  return T_NAV_GROUP_bWaypointFromRows(w, &rows);
}

// ---- Routes ----
static bool s_isGroupDirectory(U16 w) { return w >= 0xC000 && (w & 0x0FFF) <= 2999; }

// The rows of a route's or group's dialog: its name, its visibility and the action.
static void s_nameVisibilityRows(DIALOG& d, NAME_KIND k, BOOLEAN bHidden, const char* const* action)
{
  // Rows 0 and 1 are what the route and group update functions read, so their order matters. The
  // third row is of the save type whatever its caption: Plan Route, Add Items or Save.
  d.rows[0] = s_nameRow(d, k);
  d.visible = bHidden ? 0 : 1;
  d.rows[1] = s_list(s_txtVisibility, &d.visible, s_visibilityList, 2);
  d.rows[2] = s_row(action, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  d.rows[3] = s_end();
}

void T_NAV_GROUP_vNewRoute(U32)
{
  DIALOG& d = s_rtIn;
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  POINT pt;
  // Here the position serves as a check for a fix; its value does not go into the route.
  if (!s_position(&pt)) {
    s_refuse(s_txtNoFix);
    return;
  }
  const U16 s = T_NAV_u16FindAvailableRoute(FALSE);
  if (s == NAV_LINK_NONE) {
    s_refuse(s_txtRoutesFull);
    return;
  }
  char narrow[24];
  // The name comes from the free slot plus one: slot 4 gives RT005, or RT05 in wide languages,
  // where the name row has four positions. No counter is involved, hence the 0 passed to
  // T_NAV_GROUP_vEditWindowNewItem below.
  snprintf(narrow, sizeof narrow, s_wide() ? "RT%02d" : "RT%03d", (int)s + 1);
  U_WSTRING_vAscii2Unicode(d.name, narrow, sizeof d.name - 2, FALSE);
  // A route needs a group to go into. When the current ID names none, the function ends with
  // neither a dialog nor a message.
  if (!s_isGroupDirectory(G().u16CurrentGroupID)) return;
  d.rec.rt.u32DateTime = s_now();
  s_nameVisibilityRows(d, NAME_ROUTE, d.rec.rt.bHide, s_txtPlanRoute);
  s_footerLines(d, d.rec.rt.u32DateTime, nullptr, nullptr);
  T_NAV_GROUP_vEditWindowNewItem(NG_ROUTE, 0);
  s_open(d, s_txtNewRoute, 420, 241, NAV_LINK_NONE, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader, true);
  T_NAV_GROUP_vGood();
}

// Fills the route dialog from route number r; FALSE when r is no stored route.
static bool s_fillEditRoute(DIALOG& d, U32 r)
{
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  const ROUTE* p = T_NAV_GROUP_pRoute((U16)(r | NAV_LINK_ROUTE));
  // Route numbers run from 0 to 49. The 0xFFFF that T_NAV_GROUP_vEditRoute passes for an item of
  // another kind fails here as well.
  if (r > 49 || !p) return false;
  d.rec.rt = *p;
  // The name has to be in the form the row edits: wide languages take the stored bytes as they
  // are, the others an 8-bit conversion.
  if (s_wide()) s_setName(d, p->sName, sizeof p->sName);
  else U_WSTRING_vUnicode2Ascii(d.name, p->sName, sizeof p->sName, FALSE);
  s_nameVisibilityRows(d, NAME_ROUTE, d.rec.rt.bHide, s_txtSave);
  s_footerLines(d, p->u32DateTime, nullptr, nullptr);
  return true;
}

void T_NAV_GROUP_vEditRoute(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  // The mask strips the route marks from the link word: 0x8805 becomes 5. Other kinds become
  // 0xFFFF, which skips the active-route test and is then refused by s_fillEditRoute.
  const U32 r = T_NAV_GROUP_eKind(w) == NG_ROUTE ? (U32)(w & 0x37FF) : 0xFFFF;
  if (r <= 49 && T_NAV_bIsRouteActive(r)) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  if (!s_fillEditRoute(s_rtIn, r)) return T_NAV_GROUP_vBad();
  s_open(s_rtIn, s_txtEditRoute, 420, 241, w, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader, true);
  T_NAV_GROUP_vGood();
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route)
{
  log_me("[%d]%s: route index to edit = %d\n", __LINE__, "T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup", (int)u16Route);
  log_me("[%d]%s: big index = %d\n", __LINE__, "T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup", (int)(u16Route | 0x8800));
  // Accepts a bare number or a route link: 5 and 0x8805 both give route 5. A word with bit 0x4000
  // set, such as NAV_LINK_NONE, is refused, as is a number above 49.
  if ((u16Route & 0x4000) || (u16Route & 0x7FF) > 49) return FALSE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const bool ok = s_fillEditRoute(s_rtOut, u16Route & 0x7FF);
  if (ok) {
    // The window gets the full link word even when the caller passed a bare number, the same form
    // the manager's own edit dialog uses.
    s_open(s_rtOut, s_txtEditRoute, 420, 241, (U16)(u16Route | NAV_LINK_ROUTE), T_NAV_GROUP_bUpdateEditDataRoute,
           T_NAV_GROUP_vSaveRouteHeader, true);
    s_showOutside(s_rtOut, MODE_WAYPOINTSETTINGS);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pEditWin)
{
  const EDIT_FIELD* r = pEditWin->pEditFields;
  T_NAV_GROUP_vRouteFromRows(static_cast<ROUTE*>(pEditWin->pData), r[0].value_string, (U8)r[1].value_string[0]);
  return TRUE;
}

// ---- Groups ----
void T_NAV_GROUP_vNewGroup(U32)
{
  DIALOG& d = s_gp;
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  S32 m = 1;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("SGID"), &m, &valid, nullptr)) m = 1;
  // The number used is kept for the edit state and also handed to T_NAV_GROUP_vEditWindowNewItem,
  // since 'SGID' itself moves on a few lines below.
  T_NAV_GROUP_pEditState()->s32OldGroupCount2Name = m;
  char narrow[24];
  snprintf(narrow, sizeof narrow, "GP%03d", (int)m);
  // In wide languages the limit of 10 bytes is five two-byte characters, exactly a name such as
  // GP007 and the five positions of the group's name row.
  U_WSTRING_vAscii2Unicode(d.name, narrow, s_wide() ? 10 : NAV_NAME_SIZE - 1, FALSE);
  // The counter advances before the directory and room checks, so an attempt that ends at one of
  // them has already taken its number.
  H_DATABASE_bUpdateEverythingS32(FCC("SGID"), m + 1, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  if (!s_isGroupDirectory(G().u16CurrentGroupID)) return;
  if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
    s_refuse(s_txtGroupsFull);
    return;
  }
  d.rec.gp.u8Status = NAV_STATUS_GROUP_HEADER;
  d.rec.gp.u32DateTime = s_now();
  s_nameVisibilityRows(d, NAME_GROUP, d.rec.gp.bHide, s_txtAddItems);
  s_footerLines(d, d.rec.gp.u32DateTime, nullptr, nullptr);
  T_NAV_GROUP_vEditWindowNewItem(NG_GROUP, m);
  s_open(d, s_txtCreateGroup, 410, 241, NAV_LINK_NONE, T_NAV_GROUP_bUpdateEditDataGroup, T_NAV_GROUP_vSaveGroupHeader, true);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vEditGroup(U32)
{
  DIALOG& d = s_gp;
  memset(&d.rec, 0, sizeof d.rec);
  memset(d.name, 0, sizeof d.name);
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w);
  if (!h) return T_NAV_GROUP_vBad();
  // Edited as a copy, like the waypoint; fields without a row, such as the parent and first body
  // index, travel along unchanged in this record.
  d.rec.gp = *h;
  s_setName(d, h->sName, sizeof h->sName);
  s_nameVisibilityRows(d, NAME_GROUP, d.rec.gp.bHide, s_txtSave);
  s_footerLines(d, h->u32DateTime, nullptr, nullptr);
  s_open(d, s_txtEditGroup, 410, 241, w, T_NAV_GROUP_bUpdateEditDataGroup, T_NAV_GROUP_vSaveGroupHeader, true);
  T_NAV_GROUP_vGood();
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pEditWin)
{
  const EDIT_FIELD* r = pEditWin->pEditFields;
  T_NAV_GROUP_vGroupFromRows(static_cast<GROUP_HEADER*>(pEditWin->pData), r[0].value_string, (U8)r[1].value_string[0]);
  return TRUE;
}

// ---- Tracks and autopilot tracks ----
void T_NAV_GROUP_vEditTrack(U32)
{
  DIALOG& d = s_tr;
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const TRACK_HEADER* h = T_NAV_GROUP_pTrack(w);
  if (T_NAV_GROUP_eKind(w) != NG_TRACK || !h) return T_NAV_GROUP_vBad();
  const U32 n = w & 0x3F;
  memset(&d.rec, 0, sizeof d.rec);
  d.rec.tr.trackHeader = *h;
  s_setName(d, h->sName, sizeof h->sName);
  d.visible = T_NAV_bGetTrackVisibility(n) ? 1 : 0;
  // Style and colour serve as row indexes, so they are cut to their ranges: 0 to 3 for the style
  // and 0 to 15 for the colour.
  d.style = (U8)(T_NAV_nGetTrackStyle((S32)n) & 3);
  d.color = (U8)(T_NAV_nGetTrackColor((S32)n) & 15);
  d.rows[0] = s_nameRow(d, NAME_TRACK);
  d.rows[1] = s_list(s_txtVisibility, &d.visible, s_visibilityList, 2);
  d.rows[2] = s_row(s_txtStyle, EDIT_TYPE_TRACKSTYLE, 1, (char*)&d.style, "T");
  d.rows[2].pHookDataFunc = T_NAV_GROUP_vEditTrackStyleChange;
  d.rows[3] = s_row(s_txtColor, EDIT_TYPE_COLOR, 1, (char*)&d.color, "O");
  // Sets the state at opening: with style 0 the colour row can't be used. Later changes of style
  // go to the hook of row 2.
  d.rows[3].bInactive = d.style == 0;
  d.rows[4] = s_row(s_txtSave, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  d.rows[5] = s_end();
  char count[16];
  snprintf(count, sizeof count, "%u", (unsigned)h->u16Count);
  s_footerLines(d, h->u32DateTime, count, s_txtTrackpoints);
  s_open(d, s_txtEditTrack, 420, 388, w, T_NAV_GROUP_bUpdateEditDataTrack, T_NAV_GROUP_vSaveTrack, true);
  T_NAV_GROUP_vGood();
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pEditWin)
{
  const EDIT_FIELD* r = pEditWin->pEditFields;
  // Reads rows 0 to 3 in the order T_NAV_GROUP_vEditTrack built them: name, visibility, style,
  // colour.
  T_NAV_GROUP_vTrackFromRows(static_cast<TRACK_INFO*>(pEditWin->pData), r[0].value_string, (U8)r[1].value_string[0],
                             (U8)r[2].value_string[0], (U8)r[3].value_string[0]);
  return TRUE;
}

static bool s_fillTrailix(DIALOG& d, U32 k)
{
  // The range test guards the lookup. A number above 49 or an entry without points is refused
  // before anything in d is touched, so a failed call leaves the dialog's contents alone.
  const TRAILIX_HEADER* h = k <= 49 ? T_NAV_pGetTrailixHeader(k) : nullptr;
  if (!h || h->nCount == 0) return false;
  memset(&d.rec, 0, sizeof d.rec);
  d.rec.tx.TrailixHeader = *h;
  memset(d.name, 0, sizeof d.name);
  memcpy(d.name, h->sName, sizeof h->sName);
  // The name is copied at full field length and a stored name may fill it, so the last byte is
  // forced to zero.
  d.name[sizeof h->sName - 1] = 0;
  d.visible = T_NAV_bGetTrailixVisibility(k) ? 1 : 0;
  d.style = (U8)(T_NAV_nGetTrailixStyle(k) & 1);
  // Here there are 17 colours, 0 to 16, one more than for tracks. That is no power of two, so the
  // range is kept by a remainder and not by a mask: 17 becomes 0.
  d.color = (U8)(T_NAV_nGetTrailixColor(k) % 17);
  d.rows[0] = s_nameRow(d, NAME_TRAILIX);
  d.rows[1] = s_list(s_txtVisibility, &d.visible, s_visibilityList, 2);
  d.rows[2] = s_row(s_txtStyle, EDIT_TYPE_TRAILIXSTYLE, 1, (char*)&d.style, "P");
  d.rows[2].pHookDataFunc = T_NAV_GROUP_vEditTrailixStyleChange;
  d.rows[3] = s_row(s_txtColor, EDIT_TYPE_TRAILIXCOLOR, 1, (char*)&d.color, "R");
  d.rows[4] = s_row(s_txtSave, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  d.rows[5] = s_end();
  char count[16];
  snprintf(count, sizeof count, "%u", (unsigned)h->nCount);
  s_footerLines(d, h->u32DateTime, count, s_txtTrailixPoints);
  return true;
}

static void s_openTrailix(DIALOG& d, U32 k)
{
  s_open(d, s_txtEditTrailix, 410, 388, (U16)(NAV_LINK_TRAILIX | (k & 0x31FF)), T_NAV_GROUP_bUpdateEditDataTrailix,
         T_NAV_GROUP_vSaveTrailix, true);
}

void T_NAV_GROUP_vEditTrailix(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  // For another kind of item 0xFFFF fails both range tests, so the navigation check is skipped and
  // s_fillTrailix refuses it.
  const U32 k = T_NAV_GROUP_eKind(w) == NG_TRAILIX ? (U32)(w & 0x3F) : 0xFFFF;
  if (k <= 49 && T_NAV_CORVIO_bIsTrailixUnderNavigation(k)) {
    T_NAV_vSetNavUINote(s_txtInUse, nullptr, FALSE);
    return T_NAV_GROUP_vBad();
  }
  if (!s_fillTrailix(s_txIn, k)) return T_NAV_GROUP_vBad();
  s_openTrailix(s_txIn, k);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vEditSelectedTrailix_Setup(U16 u16Trailix, BOOLEAN bInside)
{
  // Takes a bare number from 0 to 49, not a link word. bInside picks the buffers and also decides
  // whether the manager's keys and layer are set up. When the number can't be edited, nothing
  // opens and no sound is given.
  DIALOG& d = bInside ? s_txIn : s_txOut;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (s_fillTrailix(d, u16Trailix)) {
    s_openTrailix(d, u16Trailix);
    if (!bInside) s_showOutside(d, MODE_TRAILIX_SETTINGS);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataTrailix(POPUP_EDIT_WINDOW* pEditWin)
{
  const EDIT_FIELD* r = pEditWin->pEditFields;
  T_NAV_GROUP_vTrailixFromRows(static_cast<TRAILIX_INFO*>(pEditWin->pData), r[0].value_string, (U8)r[1].value_string[0],
                               (U8)r[2].value_string[0], (U8)r[3].value_string[0]);
  return TRUE;
}

// ---- Save As ----
static void s_saveAsWindow(DIALOG& d, const char* const* title, S32 width, U16 source, NAME_KIND k,
                           BOOLEAN (*update)(POPUP_EDIT_WINDOW*), void (*save)(void*, U32))
{
  // Clears the record but not the name, so the caller must have filled d.name before. The record
  // starts empty because the update function builds it from the source item, found through the
  // link word passed as source.
  memset(&d.rec, 0, sizeof d.rec);
  d.rows[0] = s_nameRow(d, k);
  if (k != NAME_WAYPOINT) d.rows[0].left_part_percent = 21;
  d.rows[1] = s_row(s_txtSave, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  d.rows[2] = s_end();
  s_open(d, title, width, 148, source, update, save, false);
  d.rows[1].highlight = -1;
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vSaveAsWaypoint(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  memset(s_saWp.name, 0, sizeof s_saWp.name);
  // If the highlighted item is no local waypoint, the name stays empty and the window opens all
  // the same.
  if (T_NAV_GROUP_bIsLocalWaypointLink(w) && T_NAV_GROUP_pWaypoint(w))
    s_setName(s_saWp, T_NAV_GROUP_pWaypoint(w)->sName, NAV_NAME_SIZE);
  s_saveAsWindow(s_saWp, s_txtSaveAsWaypoint, 410, w, NAME_WAYPOINT, T_NAV_GROUP_vUpdateSaveAsDataWaypoint,
                 T_NAV_GROUP_vWaypointSaveAs);
}

void T_NAV_GROUP_vSaveAsRoute(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  memset(s_saRt.name, 0, sizeof s_saRt.name);
  if (const ROUTE* r = T_NAV_GROUP_pRoute(w)) {
    if (s_wide()) s_setName(s_saRt, r->sName, sizeof r->sName);
    else U_WSTRING_vUnicode2Ascii(s_saRt.name, r->sName, sizeof r->sName, FALSE);
  }
  s_saveAsWindow(s_saRt, s_txtSaveAsRoute, 420, w, NAME_ROUTE, T_NAV_GROUP_bUpdateSaveAsDataRoute,
                 T_NAV_GROUP_vSaveAsRouteHeader);
}

void T_NAV_GROUP_vSaveAsTrack(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  memset(s_saTr.name, 0, sizeof s_saTr.name);
  // Converted to 8-bit in all languages, as the save-as name row of a track is an 8-bit row even
  // where the others are wide.
  if (const TRACK_HEADER* h = T_NAV_GROUP_pTrack(w)) U_WSTRING_vUnicode2Ascii(s_saTr.name, h->sName, sizeof h->sName, FALSE);
  s_saveAsWindow(s_saTr, s_txtSaveAsTrack, 420, w, NAME_SAVE_AS_TRACK, T_NAV_GROUP_bUpdateEditDataSaveAsTrack,
                 T_NAV_GROUP_vDoSaveAsTrack);
}

BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pEditWin)
{
  // Unlike the edit dialogs, the record holds nothing of the item yet, so the source's link word
  // goes along with the typed name. A FALSE result is passed on to the window.
  return T_NAV_GROUP_bSaveAsWaypointFromRow(static_cast<WAYPOINT*>(pEditWin->pData), pEditWin->u32Index,
                                            pEditWin->pEditFields[0].value_string);
}

BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pEditWin)
{
  return T_NAV_GROUP_bSaveAsRouteFromRow(static_cast<ROUTE*>(pEditWin->pData), pEditWin->u32Index,
                                         pEditWin->pEditFields[0].value_string);
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pEditWin)
{
  // This dialog uses the TRACK_HEADER member of the union, whereas the track edit dialog uses
  // TRACK_INFO; the matching save function has to expect the same type.
  return T_NAV_GROUP_bSaveAsTrackFromRow(static_cast<TRACK_HEADER*>(pEditWin->pData), pEditWin->u32Index,
                                         pEditWin->pEditFields[0].value_string);
}
