// "AIS List": the vessels of the AIS target table, eight rows at a time, following the
// highlighted vessel by MMSI while the table changes, and the cursor moved onto a vessel.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "g_icon.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_nav.h"
#include "t_nav_cursor.h"
#include "t_nav_edit_int.h"
#include "t_nmea_ais.h"
#include "u_datum.h"
#include "u_wstring.h"

extern const ICON QZ_Ornax_Action_Arrow, dredge_boat_0, cargo_boat_0, passenger_boat_0, tug_boat_0, law_boat_0,
    tow_boat_0, sail_boat_0, unknown_boat_0;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtAisList, "AIS List");
T27(s_txtName, "Name");
T27(s_txtMMSI, "MMSI");
T27(s_txtLastMessage, "Last Message");
T27(s_txtCOG, "COG");
T27(s_txtSpeed, "Speed");
T27(s_txtTCPA, "TCPA");
#undef T27

// Screen y grows upwards. The first row's top is 456 - 68 = 388, and eight rows of 44 end at 36.
enum { ROWS = 8, LIST_W = 640, ROW_H = 44, TOP = 456, FIRST_ROW = 68 };

// The list's record (RES_NAV_EDIT).
static struct {
  // An index into the AIS table, not a screen row. The key steps keep it between nStartIndex and
  // nStartIndex + ROWS - 1.
  S32 nSelIndex;
  ULONG nMMSI;  // the highlighted vessel; 0 when none is tracked
  U32 nLang;
  // Table index of the vessel in the top row.
  S32 nStartIndex;
} s_AisList = {0, 0, 0, 0};

// Removals told by the AIS code while it holds its table's lock: recorded under a lock of their
// own (taking RES_NAV_EDIT there would turn the lock order round) and applied at the next key or
// drawing, under RES_NAV_EDIT and then RES_AIS_DATA.
namespace {
// The removed vessel and the table index it had, held by value because its record is gone when
// this is read.
struct Removal {
  ULONG MMSI;
  int nIndex;
};
// The innermost lock: it is taken with RES_AIS_DATA held, and no other lock is taken while it is
// held.
std::mutex s_removalsLock;
std::vector<Removal> s_removals;
}  // namespace

void T_NAV_vDeleteTargetListIndex(U32 u32MMSI, int nIndex)
{
  std::lock_guard<std::mutex> hold(s_removalsLock);
  // Removals are noted even while the list is closed, when nothing empties the queue, so its
  // length is capped. Notes beyond the cap are dropped.
  if (s_removals.size() < AIS_MAX_TARGETS * 2) s_removals.push_back({(ULONG)u32MMSI, nIndex});
}

// RES_NAV_EDIT and RES_AIS_DATA held.
static void s_applyRemovals(void)
{
  std::vector<Removal> pending;
  {
    std::lock_guard<std::mutex> hold(s_removalsLock);
    // The swap takes all notes in one step and leaves the queue empty.
    pending.swap(s_removals);
  }
  for (const Removal& r : pending) {
    // Only the highlighted vessel's removal matters here; s_follow finds the new row after other
    // changes. nMMSI is read afresh for each note, since an earlier one may have changed it.
    if (T_NAV_EDIT_eGetState() != NAV_AIS_LIST || r.MMSI != s_AisList.nMMSI) continue;
    int index = r.nIndex;
    // The highlight passes to the vessel now at the removed index, or to the new last one when the
    // end was removed: with 4 left and index 4 removed, it takes index 3. Removal at index 0
    // leaves no vessel tracked.
    if (index == 0 || (S32)T_NMEA_u32GetAisNumOfTargets() - 1 < index) {
      s_AisList.nMMSI = 0;
      index--;
    }
    ais_DeviceInfo* row = nullptr;
    if (index >= 0 && T_NMEA_bScanAisPoints(index, &row)) s_AisList.nMMSI = row->aisInfo.MMSI;
  }
}

// RES_NAV_EDIT and RES_AIS_DATA held: the removals told applied, and the highlight moved to the
// row where its vessel now stands (rows before it came or went), as far below the top row as
// it was. The keys act on what the list shows next, whether or not it was drawn since.
static void s_follow(void)
{
  // Removals go first, so that the lookup below uses the MMSI of the vessel that took over the
  // highlight.
  s_applyRemovals();
  // With no vessel tracked, the highlight stays on its row number.
  if (s_AisList.nMMSI == 0) return;
  const S32 now = T_NMEA_s32GetAisIndex(s_AisList.nMMSI);
  if (now >= 0 && now != s_AisList.nSelIndex) {
    // nStartIndex is worked out first because it needs the old nSelIndex. With the top at 6 and
    // the highlight at 10, a vessel now at 8 gives top 4 and highlight 8; one now at 2 gives top 0
    // and highlight 2.
    s_AisList.nStartIndex = std::max<S32>(now - (s_AisList.nSelIndex - s_AisList.nStartIndex), 0);
    s_AisList.nSelIndex = now;
  }
}

// ---- opening ----

BOOLEAN T_NAV_vAisTargetListSetup(void)
{
  BOOLEAN on = FALSE, valid = FALSE;
  // A missing, invalid or switched-off 'SAIS' ends the call before any lock is taken.
  if (!H_DATABASE_bFetchBoolean(FCC("SAIS"), &on, &valid, nullptr) || !valid || on != TRUE) return FALSE;
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_AisList.nSelIndex = s_AisList.nStartIndex = 0;
  s_AisList.nMMSI = 0;
  L_MUTEX_LockWait(RES_AIS_DATA);
  {
    std::lock_guard<std::mutex> hold(s_removalsLock);
    // Cleared with RES_AIS_DATA held. Removals are told under that lock, so none can slip in
    // between this and the scan below.
    s_removals.clear();  // told before this list opened
  }
  ais_DeviceInfo* row = nullptr;
  // Fetching row 0 also serves as the test for an empty table. Both locks must be given back on
  // this path.
  if (!T_NMEA_bScanAisPoints(0, &row)) {
    L_MUTEX_Unlock(RES_AIS_DATA);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  s_AisList.nMMSI = row->aisInfo.MMSI;
  s_AisList.nLang = (U32)nCurrentLanguage();
  L_MUTEX_Unlock(RES_AIS_DATA);
  // RES_NAV_EDIT is still held, so a drawing started by the new layer waits until the opening is
  // complete.
  T_NAV_EDIT_vOpen(NAV_AIS_LIST, s_txtAisList, T_NAV_vAisRenderTargetList);
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return TRUE;
}

// ---- the cursor onto a vessel ----

BOOLEAN T_NAV_vCursorToAisPoint(const aisTargetINFO* pAisInfo)
{
  // The list's key handler calls this with RES_AIS_DATA already held, so the same task takes it
  // twice. Each path here releases it once, leaving the caller's hold in place.
  L_MUTEX_LockWait(RES_AIS_DATA);
  S32 lat = 0, lon = 0;
  F32 heading = 0, gps = 0;
  if (!pAisInfo || !H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr) ||
      !H_DATABASE_bFetchS32(FCC("ILON"), &lon, nullptr, nullptr) ||
      !H_DATABASE_bFetchFloat(FCC("IHDG"), &heading, nullptr, nullptr)) {
    T_NAV_EDIT_vClick(FALSE);
    L_MUTEX_Unlock(RES_AIS_DATA);
    return FALSE;
  }
  // 'IHDC' replaces the heading from 'IHDG' when it is present, but 'IHDG' is required in either
  // case.
  if (H_DATABASE_bFetchFloat(FCC("IHDC"), &gps, nullptr, nullptr)) heading = gps;
  BOOLEAN active = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("ICAC"), &active, nullptr, nullptr) || !active) T_NAV_vMakeCursorActive();
  if (!pAisInfo->validityFlag[SHIPPOS_FLAG_INDEX]) {
    T_NAV_EDIT_vClick(FALSE);
    L_MUTEX_Unlock(RES_AIS_DATA);
    return FALSE;
  }
  // The position is copied before the lock is released, as the target's record may change after
  // that.
  const POSITION at = {pAisInfo->Latitude, pAisInfo->Longitude};
  L_MUTEX_Unlock(RES_AIS_DATA);
  POINT cursor = {};
  nv_DegrToMeter(&at, &cursor);
  // In the chart point y is the latitude and x the longitude, hence y to 'ICLT' and x to 'ICLN'.
  H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), cursor.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), cursor.x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICHD"), heading, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
  // The position in degrees is stored in the datum chosen by 'SDTM', or unchanged when that key is
  // missing. The chart metres above come from the unshifted position.
  double dLat = at.lat, dLon = at.lon;
  U32 datum = 0;
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(at.lat, at.lon, &dLat, &dLon, (DATUM_PLANE)datum);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (F32)dLat, P_NORMAL, D_POSITION_LAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (F32)dLon, P_NORMAL, D_POSITION_LON, nullptr, DB_NEVER_STALE);
  // The boat's point is built as x = longitude, y = latitude, the same order as the cursor's.
  T_NAV_vUpdateCursorDistAndBearing(POINT{lon, lat}, cursor);
  T_NAV_EDIT_vClick(TRUE);
  return TRUE;
}

// ---- keys ----

static void s_track(void)
{
  // Needed after each step of the highlight: with the old MMSI kept, the next s_follow would pull
  // the highlight back to the vessel it left.
  ais_DeviceInfo* row = nullptr;
  if (T_NMEA_bScanAisPoints(s_AisList.nSelIndex, &row)) s_AisList.nMMSI = row->aisInfo.MMSI;
}

// Called by T_NAV_EDIT_bHandleKeys with RES_NAV_EDIT held. Each path returns TRUE, so while the
// list is open no key gets past it.
static BOOLEAN s_handleKeys(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->key == KEY_BIT_EXIT) {
    T_NAV_EDIT_vClose();
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  if (pMsg->key != KEY_BIT_CURSOR) {
    T_NAV_EDIT_vClick(FALSE);  // every other key is this list's, and does nothing
    return TRUE;
  }
  L_MUTEX_LockWait(RES_AIS_DATA);
  // Brings the highlight up to date before the step, so the step starts from where the vessel
  // stands now.
  s_follow();
  const S32 count = (S32)T_NMEA_u32GetAisNumOfTargets();
  BOOLEAN good = TRUE;
  switch (T_NAV_EDIT_eDirection(pMsg)) {
    case CURSOR_NORTH:
      if (s_AisList.nSelIndex - 1 < 0) {
        s_AisList.nSelIndex = 0;
        good = FALSE;
        break;
      }
      s_AisList.nSelIndex--;
      // The window scrolls only when the highlight leaves it at the top.
      if (s_AisList.nSelIndex < s_AisList.nStartIndex) s_AisList.nStartIndex--;
      s_track();
      break;
    case CURSOR_SOUTH:
      // Refuses a step past the last vessel, and also covers an empty table.
      if (s_AisList.nSelIndex + 1 >= count) {
        good = FALSE;
        break;
      }
      s_AisList.nSelIndex++;
      // With the top at 0, a step from 7 to 8 leaves the eight rows shown, so the top becomes 1
      // and rows 1 to 8 show.
      if (s_AisList.nSelIndex > s_AisList.nStartIndex + ROWS - 1) s_AisList.nStartIndex++;
      s_track();
      break;
    case CURSOR_EAST: {
      // Closing leaves s_AisList as it is, so nSelIndex can still be used below. RES_AIS_DATA
      // stays held while the row is read.
      T_NAV_EDIT_vClose();
      T_MENU_vRemoveMenus();
      ais_DeviceInfo* row = nullptr;
      if (T_NMEA_bScanAisPoints(s_AisList.nSelIndex, &row)) {
        T_NAV_vCursorToAisPoint(&row->aisInfo);  // its own click
        L_MUTEX_Unlock(RES_AIS_DATA);
        return TRUE;
      }
      break;
    }
    // West and diagonal directions end here and are refused.
    default:
      good = FALSE;
      break;
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
  T_NAV_EDIT_vClick(good);
  return TRUE;
}

// ---- drawing ----

static const ICON* s_shipIcon(U8 type)
{
  // Types are tested in order and the first match decides. A type that no test names, such as 0,
  // 51 or 90, gets unknown_boat_0.
  if ((type >= 20 && type <= 29) || type == 33 || type == 34 || type == 38 || type == 39 || (type >= 54 && type <= 59))
    return &dredge_boat_0;
  if ((type >= 40 && type <= 49) || type == 53 || (type >= 70 && type <= 89)) return &cargo_boat_0;
  if (type == 30 || type == 37 || (type >= 60 && type <= 69)) return &passenger_boat_0;
  if (type == 50 || type == 52) return &tug_boat_0;
  if (type == 35) return &law_boat_0;
  if (type == 31 || type == 32) return &tow_boat_0;
  if (type == 36) return &sail_boat_0;
  return &unknown_boat_0;
}

// A narrow text in the string form of the list's language, drawn at (x, y).
static void s_put(BITMAP* b, const FONT_DEF* f, S32 x, S32 y, const char* pNarrow)
{
  char wide[2 * 64 + 2] = {};
  // The size passed leaves out the last two bytes, which stay zero and so can end a string of
  // 16-bit characters.
  U_WSTRING_vAscii2Unicode(wide, pNarrow, sizeof wide - 2, FALSE);
  T_NAV_EDIT_vText(b, f, 35, x, y, wide);
}

// rowTop is the row's upper edge and x the list's left edge. The row is read in place, so
// RES_AIS_DATA must be held.
static void s_row(BITMAP* b, S32 x, S32 rowTop, const ais_DeviceInfo* row, BOOLEAN bHighlighted)
{
  const aisTargetINFO& a = row->aisInfo;
  const FONT_DEF* f = T_NAV_EDIT_pRegular(14);
  const S32 rowBottom = rowTop - ROW_H, base = rowTop - 27, left = x + 1;
  const ICON* icon = s_shipIcon(a.ShipType);
  const POINT at{left + 2, rowBottom + (ROW_H - (S32)G_ICON_u32GetHeight(icon)) / 2};
  G_ICON_vPut(b, icon, &at);
  // The cargo icon's width is used for all ship types, so the names line up with each other and
  // with the column heading.
  const S32 nameX = left + (S32)G_ICON_u32GetWidth(&cargo_boat_0) + 4;
  if (a.validityFlag[NAME_FLAG_INDEX]) {
    char name[AIS_NAME_CHARS + 1] = {};
    // The copy has one byte more than the name field, so it ends in a zero even when the name
    // fills the field.
    memcpy(name, a.Name, AIS_NAME_CHARS);
    const size_t n = strlen(name);
    // A name of 11 or more characters takes two lines: "NORTHERN STAR" becomes "NORTHERN S-" above
    // "TAR".
    if (n >= 11) {
      char upper[12] = {}, lower[11] = {};
      memcpy(upper, name, 10);
      upper[10] = '-';
      memcpy(lower, name + 10, std::min<size_t>(10, n - 10));
      s_put(b, f, nameX, base + 9, upper);
      s_put(b, f, nameX, base - 10, lower);
    } else {
      s_put(b, f, nameX, base, name);
    }
  }
  char text[64];
  snprintf(text, sizeof text, "%ld", (long)a.MMSI);
  s_put(b, f, left + 168, base, text);
  char time[64] = {}, date[64] = {};
  T_INFO_vFormatTime((time_t)row->ReceiveLastTime, TRUE, TRUE, time, date, nullptr);
  // Drawn directly and not through s_put, which is for narrow text. The date is formatted too but
  // not shown.
  T_NAV_EDIT_vText(b, f, 35, left + 284, base, time);
  // Without its validity flag a value's column stays empty; the speed below follows the same rule.
  if (a.validityFlag[COG_FLAG_INDEX]) {
    snprintf(text, sizeof text, "%.0f", a.Cog);
    s_put(b, f, left + 425, base, text);
  }
  if (a.validityFlag[SOG_FLAG_INDEX]) {
    snprintf(text, sizeof text, "%3.1f", a.Sog);
    s_put(b, f, left + 484, base, text);
  }
  // The time to the closest approach (minutes from the AIS code), truncated, as hours and
  // minutes; a closest approach already passed, or none, shows nothing.
  if (isfinite(a.TCPA) && a.TCPA >= 0) {
    // The limit is applied before the conversion, since a very large double does not fit a long.
    // 125.7 minutes shows as "2:05", and the largest value shown is "99:59".
    const long minutes = (long)std::min(trunc(a.TCPA), 99.0 * 60 + 59);
    snprintf(text, sizeof text, "%ld:%02ld", minutes / 60, minutes % 60);
    s_put(b, f, left + 557, base, text);
  }
  if (!bHighlighted) return;
  T_NAV_EDIT_vHighlight(b, x + 1, rowBottom, LIST_W - 2, ROW_H);
  const POINT arrow{x + 635 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow),
                    rowBottom + (ROW_H - (S32)G_ICON_u32GetHeight(&QZ_Ornax_Action_Arrow)) / 2};
  G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &arrow);
}

// Takes RES_NAV_EDIT before RES_AIS_DATA, the same order as the setup and the key handler. Both
// are held to the end because the rows are read from the table while drawing.
void T_NAV_vAisRenderTargetList(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  // The list may have closed before this drawing got the lock.
  if (T_NAV_EDIT_eGetState() != NAV_AIS_LIST) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return;
  }
  L_MUTEX_LockWait(RES_AIS_DATA);
  s_follow();
  const S32 count = (S32)T_NMEA_u32GetAisNumOfTargets();
  // The remainder keeps the index inside the 27-language tables.
  const U32 lang = s_AisList.nLang % NUMBER_OF_LANGUAGES;
  // With an x origin of 0 the list starts at 80, and with an origin of 160 at 160.
  const S32 xo = (S32)T_INFO_u32XOrigin(), x = xo + (160 - xo) / 2;
  const BOOLEAN more = count > ROWS;
  const S32 rowsBottom = TOP - FIRST_ROW - ROWS * ROW_H;
  // The box ends at 8 with the scroll footer and at 32 without it. It keeps room for eight rows
  // even when fewer vessels are listed.
  const S32 bottom = more ? rowsBottom - 28 : rowsBottom - 4;
  T_NAV_EDIT_vFill(b, 238, x, bottom, LIST_W, TOP - bottom);
  T_NAV_EDIT_vFill(b, 239, x, TOP - 40, LIST_W, 40);
  T_NAV_EDIT_vBox(b, 32, x, bottom, LIST_W, TOP - bottom);
  const FONT_DEF* bold = T_NAV_EDIT_pBold(17);
  const S32 tw = T_NAV_EDIT_s32Width(bold, s_txtAisList[lang]);
  T_NAV_EDIT_vText(b, bold, 35, x + (LIST_W - tw) / 2, TOP - 28, s_txtAisList[lang]);
  const FONT_DEF* small = T_NAV_EDIT_pRegular(14);
  const S32 left = x + 1, headY = TOP - 60;
  // The offsets after the first match the numbers in s_row, and the dividers below stand 10 pixels
  // left of them. All three places must change together.
  const struct {
    S32 at;
    DB_TEXT_TABLE text;
  } heads[] = {{(S32)G_ICON_u32GetWidth(&cargo_boat_0) + 4, s_txtName},
               {168, s_txtMMSI},
               {284, s_txtLastMessage},
               {425, s_txtCOG},
               {484, s_txtSpeed},
               {557, s_txtTCPA}};
  for (const auto& h : heads) T_NAV_EDIT_vText(b, small, 35, left + h.at, headY, h.text[lang]);
  for (S32 v : {158, 274, 415, 474, 547}) T_NAV_EDIT_vLine(b, 236, left + v, TOP - 41, left + v, rowsBottom);
  T_NAV_EDIT_vLine(b, 236, x + 1, TOP - FIRST_ROW, x + LIST_W - 2, TOP - FIRST_ROW);
  ais_DeviceInfo* row = nullptr;
  // Ends after eight rows or at the first index that has no target.
  for (S32 r = 0; r < ROWS && T_NMEA_bScanAisPoints(s_AisList.nStartIndex + r, &row); r++) {
    const S32 rowTop = TOP - FIRST_ROW - r * ROW_H;
    if (r > 0) T_NAV_EDIT_vLine(b, 236, x + 1, rowTop, x + LIST_W - 2, rowTop);
    s_row(b, x, rowTop, row, s_AisList.nStartIndex + r == s_AisList.nSelIndex);
  }
  if (more) {
    // The arrows follow the highlight, not the window: with 9 vessels and the highlight at 3, both
    // show although the first row is already visible.
    const BOOLEAN first = s_AisList.nSelIndex <= 0, last = s_AisList.nSelIndex >= count - 1;
    T_NAV_vDrawScrollTab(b, POINT{x + 11, rowsBottom - 3}, LIST_W - 22, !first, !last);
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// The render entry is null because the list's draw function is registered directly with the layer.
static const NAV_EDIT_DIALOG s_dialog = {nullptr, s_handleKeys};
// Installs the dialog during static initialisation, with no call from elsewhere. The comma
// expression only supplies a value for the variable.
[[maybe_unused]] static const bool s_bInstalled = (T_NAV_EDIT_vInstallDialog(NAV_AIS_LIST, &s_dialog), true);
