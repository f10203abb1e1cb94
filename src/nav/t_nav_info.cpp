// "Chart Info" (see the header): the two states, the open, the fill, the line store with its
// word wrap, the drawing, the keys and the close. The graphs are in t_nav_info_graph.cpp.
#include "t_nav_info.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "g_box.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_draw_int.h"
#include "t_nav_info_int.h"
#include "t_nav_twr.h"
#include "t_nmea_ais.h"
#include "u_chart_generic.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_lakelist.h"
#include "u_dialog.h"
#include "u_menu_draw.h"
#include "u_nav.h"
#include "u_wstring.h"

enum { KEYS_BUT_CURSOR = 0x1FFEF, KEYS_TO_RELEASE = 0x1FFFE, LINE_ROW = 27, ENTRY_ROW = 32 };
enum { WIDTH_NO_GRAPH = 384, WIDTH_GRAPH = 444, NO_WAYPOINT = 0xFFFF };
static const double s_dAisRadiusNM = 10.0;

#define T27(name, s) const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(g_NAV_INFO_txtChartInfo, "Chart Info");
T27(g_NAV_INFO_txtTargetInformation, "Target Information");
T27(g_NAV_INFO_txtRetrievingData, "Retrieving Data");
T27(g_NAV_INFO_txtLatitude, "Latitude");
T27(g_NAV_INFO_txtLongitude, "Longitude");
#undef T27
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtWaypoint, "Waypoint");
T27(s_txtDepth, "Depth");
T27(s_txtTime, "Time");
T27(s_txtDate, "Date");
#undef T27

NAV_INFO_STATE g_NAV_Info;
NAV_INFO_BRENMAR_STATE g_NAV_BrenmarInfo;
U32 g_NAV_INFO_u32MaxLineWidth = WIDTH_NO_GRAPH;
S32 g_NAV_INFO_s32MaxBrenmarInfoLines = 8;
S32 g_NAV_INFO_aPhoto[4];  // x, y, width, height
U32 g_NAV_INFO_aSharedBitmapBuffer[NAV_INFO_SHARED_WORDS];
static BOOLEAN s_bKeysRegistered = FALSE;

const ICON* T_NAV_INFO_pBoatIcon(void) { return &XTE_boat_icon; }

static const FONT_DEF* s_font17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}
static COLOR s_colour(U32 n) { return NAV_DRAW_color(n); }
static U32 s_language(void) { return (U32)nCurrentLanguage(); }
static const char* s_text(DB_TEXT_TABLE t, U32 lang) { return t[lang < NUMBER_OF_LANGUAGES ? lang : 0]; }
static NAV_FORMAT_ENUM s_posFormat(void) { return (NAV_FORMAT_ENUM)NAV_DRAW_u32("SIPF", F_DD_MM_MMM); }

// ---- texts: narrow, or 16-bit units in the Unicode languages ----

static U32 s_unit(void) { return U_WSTRING_bIsUnicodeLanguage() ? 2u : 1u; }
// Length in bytes, up to the terminator (two zero bytes in wide texts).
static size_t s_bytes(const char* s)
{
  if (!s) return 0;
  if (s_unit() == 1) return strlen(s);
  size_t n = 0;
  while (s[n] || s[n + 1]) n += 2;
  return n;
}
// An owned copy of at most 86 characters' bytes: 88 bytes with the last two forced to zero.
static char* s_copy(const char* s, size_t n)
{
  char* c = (char*)H_MEMORY_pvMalloc(NAV_INFO_LINE_BYTES);
  if (!c) return nullptr;
  memset(c, 0, NAV_INFO_LINE_BYTES);
  if (s) memcpy(c, s, n < NAV_INFO_LINE_BYTES - 2 ? n : NAV_INFO_LINE_BYTES - 2);
  return c;
}
static U32 s_width(const char* s, size_t n)
{
  char tmp[NAV_INFO_LINE_BYTES * 4];
  if (n > sizeof tmp - 2) n = sizeof tmp - 2;
  memcpy(tmp, s, n);
  tmp[n] = tmp[n + 1] = 0;
  return G_STRING_u32GetWidth(s_font17(), tmp);
}
static bool s_isBlank(const char* p) { return s_unit() == 1 ? p[0] == ' ' : (p[0] == 0 && p[1] == ' '); }

// ---- the line list ----

static void s_freeLine(U32 n)
{
  NAV_INFO_STATE& s = g_NAV_Info;
  if (s.bMallocedLine[n]) {
    H_MEMORY_vFree(s.sLineLeft[n]);
    H_MEMORY_vFree(s.sLine[n]);
  }
  s.bMallocedLine[n] = FALSE;
  s.sLineLeft[n] = s.sLine[n] = nullptr;
  s.nIndent[n] = 0;
}

// The end of the next segment from pos: whole words while the width stays below the line's; a
// single word wider than the line is cut at the last character that fits (one at least).
static size_t s_segment(const char* t, size_t pos, size_t len, U32 x0)
{
  const U32 unit = s_unit(), max = g_NAV_INFO_u32MaxLineWidth;
  U32 x = x0;
  size_t end = pos;
  while (end < len) {
    size_t w = end;
    while (w < len && !s_isBlank(t + w)) w += unit;
    if (w < len) w += unit;  // the blank ends the word and counts
    const U32 ww = s_width(t + end, w - end);
    if (x + ww >= max) break;
    x += ww, end = w;
  }
  if (end > pos) return end;
  end = pos + unit;
  while (end < len && x0 + s_width(t + pos, end + unit - pos) < max) end += unit;
  return end;
}

BOOLEAN T_NAV_INFO_bAddChartInfoLine(const char* sLineLeft, char* sLine, BOOLEAN bMalloced, S32 nIndent)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_STATE& s = g_NAV_Info;
  if (!s.bActive || s.nCount > NAV_INFO_MAX_LINES - 1) {
    if (bMalloced) H_MEMORY_vFree(sLine);
    L_MUTEX_Unlock(RES_NAV_INFO);
    return FALSE;
  }
  const size_t len = s_bytes(sLine);
  const U32 unit = s_unit();
  U32 labelWidth = 0;
  const bool labelled = sLineLeft != nullptr;
  s_freeLine(s.nCount);
  if (labelled) {
    s.sLineLeft[s.nCount] = s_copy(sLineLeft, s_bytes(sLineLeft));
    s.bMallocedLine[s.nCount] = TRUE;
    labelWidth = s_width(sLineLeft, s_bytes(sLineLeft));
  }
  if (labelWidth + s_width(sLine ? sLine : "\0", len) <= g_NAV_INFO_u32MaxLineWidth) {
    s.sLine[s.nCount] = s_copy(sLine, len);
    s.bMallocedLine[s.nCount] = TRUE;
    s.nIndent[s.nCount] = (U32)(nIndent < 0 ? 0 : nIndent);
    s.nCount++;
  } else {
    if (labelled) s.nIndent[s.nCount] = (U32)(nIndent < 0 ? 0 : nIndent), s.nCount++;
    U32 indent = (U32)(nIndent < 0 ? 0 : nIndent);
    bool first = true;
    size_t pos = 0;
    while (pos < len && s.nCount <= NAV_INFO_MAX_LINES - 1) {
      const size_t end = s_segment(sLine, pos, len, indent * 20);
      const U32 n = s.nCount;
      s_freeLine(n);
      s.sLine[n] = s_copy(sLine + pos, end - pos);
      s.bMallocedLine[n] = TRUE;
      s.nIndent[n] = indent;
      if (labelled) s.sLineLeft[n] = s_copy(unit == 1 ? "  " : "\0 \0 ", 2 * unit);
      s.nCount++;
      pos = end;
      if (first) indent++, first = false;
    }
  }
  if (bMalloced) H_MEMORY_vFree(sLine);
  L_MUTEX_Unlock(RES_NAV_INFO);
  return TRUE;
}

// A narrow text added as a line (widened in the Unicode languages).
static BOOLEAN s_add(DB_TEXT_TABLE label, const char* sText, S32 nIndent, const char* sLabelPrefix = nullptr)
{
  const U32 lang = g_NAV_Info.nLang;
  char left[NAV_INFO_LINE_BYTES * 2] = "";
  char* pLeft = nullptr;
  if (label || sLabelPrefix) {
    char narrow[NAV_INFO_LINE_BYTES * 2];
    char labelText[NAV_INFO_LINE_BYTES / 2] = "";
    if (label) U_WSTRING_vUnicode2Ascii(labelText, s_text(label, lang), sizeof labelText, FALSE);
    snprintf(narrow, sizeof narrow, "%s%s%s", sLabelPrefix ? sLabelPrefix : "", labelText, label ? ": " : "");
    U_WSTRING_vAscii2Unicode(left, narrow, sizeof left - 2, FALSE);
    pLeft = left;
  }
  const size_t n = strlen(sText);
  char* line = (char*)H_MEMORY_pvMalloc(2 * n + 2);
  if (!line) return FALSE;
  U_WSTRING_vAscii2Unicode(line, sText, (U32)(2 * n + 2), FALSE);
  return T_NAV_INFO_bAddChartInfoLine(pLeft, line, TRUE, nIndent);
}

BOOLEAN T_NAV_INFO_bAddNarrowLine(DB_TEXT_TABLE label, const char* sText, S32 nIndent, const char* sLabelPrefix)
{
  return s_add(label, sText, nIndent, sLabelPrefix);
}

// A text wrapped over several lines matches: each line of indent 0 with a text starts a match
// that runs on through the following lines while each is the next part of the searched text.
BOOLEAN T_NAV_INFO_bLineExists(const char* sText)
{
  const size_t n = s_bytes(sText);
  if (!n) return FALSE;
  L_MUTEX_LockWait(RES_NAV_INFO);
  const NAV_INFO_STATE& s = g_NAV_Info;
  BOOLEAN found = FALSE;
  for (U32 i = 0; i < s.nCount && !found; i++) {
    if (s.nIndent[i] != 0 || !s.sLine[i]) continue;
    size_t used = 0;
    U32 j = i;
    for (; j < s.nCount && s.sLine[j] && used < n; j++) {
      const size_t l = s_bytes(s.sLine[j]);
      if (!l || l > n - used || memcmp(s.sLine[j], sText + used, l) != 0) break;
      used += l;
    }
    found = used == n;
    if (!found && j > i + 1) i = j - 1;  // resume after the lines used
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
  return found;
}

// ---- open and close ----

BOOLEAN T_NAV_INFO_bIsOpen(void)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  const BOOLEAN open = g_NAV_Info.bActive || g_NAV_BrenmarInfo.bActive;
  L_MUTEX_Unlock(RES_NAV_INFO);
  return open;
}

void T_NAV_INFO_vPhotoRectangle(U32 x0, S32* px, S32* py, S32* pw, S32* ph)
{
  const S32 w = (S32)SCREEN_WIDTH - (S32)x0;
  if (3 * w <= 1923) {
    *pw = w, *ph = 3 * w / 4, *px = (S32)x0, *py = ((S32)SCREEN_HEIGHT - *ph) / 2;
  } else {
    *pw = 640, *ph = 480, *px = (S32)x0 + (160 - (S32)x0) / 2, *py = 0;
  }
}

// The header only: the pixels are the shared buffer's.
static void s_freeGraph(BITMAP** pp)
{
  H_MEMORY_vFree(*pp);
  *pp = nullptr;
}

void T_NAV_INFO_vResetState(void)
{
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  if (b.bActive || b.nCount) {
    b.bActive = FALSE;
    for (U32 i = 0; i < NAV_INFO_MAX_ENTRIES; i++) {
      if (!b.bPosition[i]) H_MEMORY_vFree(b.sData[i]);
      b.sData[i] = nullptr, b.pIcon[i] = nullptr, b.bPosition[i] = FALSE;
    }
    b.nLines = b.nCount = b.nTop = 0;
    U_CHART_GENERIC_vFreeBrenmarInfo();
  }
  b.bGraphPresent = FALSE;
  s_freeGraph(&b.pGraphBitmap);
  NAV_INFO_STATE& s = g_NAV_Info;
  s.bActive = FALSE;
  for (U32 i = 0; i < NAV_INFO_MAX_LINES; i++) s_freeLine(i);
  s.nCount = s.nTop = 0;
  s.bGraphPresent = FALSE;
  s_freeGraph(&s.pGraphBitmap);
  s.bPhotoActive = s.bPhotoPresent = FALSE;
  s_freeGraph(&s.pPhotoBitmap);
  H_MEMORY_vFree(s.pPhotoName);
  s.pPhotoName = nullptr;
  if (s_bKeysRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_TO_RELEASE);
    s_bKeysRegistered = FALSE;
  }
  U_VIEW_bUnRegisterLayer(NAV_INFO_LAYER);
}

void T_NAV_INFO_vTakeOffScreen(void)
{
  if (s_bKeysRegistered) U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_TO_RELEASE);
  U_VIEW_bUnRegisterLayer(NAV_INFO_LAYER);
  s_bKeysRegistered = FALSE;
}

void T_NAV_INFO_vReset(U32)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  T_NAV_INFO_vResetState();
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// The cursor in chart metres, when 'ICTD' and 'ICND' are there.
static BOOLEAN s_cursorMM(POINT* pmm)
{
  F32 lat = 0, lon = 0;
  if (!NAV_DRAW_bFloat("ICTD", &lat) || !NAV_DRAW_bFloat("ICND", &lon)) return FALSE;
  const POSITION p = {lat, lon};
  return gp_Accepted(nv_DegrToMeter(&p, pmm));
}

void T_NAV_INFO_vSetup(U32 u32Photo, BOOLEAN)
{
  bool vendor = true;
  if (U_CHART_GENERIC_bIsChartBrenmar()) {
    bool aisNear = false;
    POINT mm = {};
    if (T_NAV_bIsAISAvailable() && s_cursorMM(&mm)) {
      ais_DeviceInfo* target = nullptr;
      L_MUTEX_LockWait(RES_AIS_DATA);
      aisNear = T_NAV_bFindNearbyAisTarget(&mm, s_dAisRadiusNM, &target) && target;
      L_MUTEX_Unlock(RES_AIS_DATA);
    }
    vendor = aisNear;
  }
  L_MUTEX_LockWait(RES_NAV_INFO);
  T_NAV_INFO_vResetState();
  if (vendor) {
    NAV_INFO_STATE& s = g_NAV_Info;
    s.nCount = 0, s.bActive = TRUE, s.nTop = 0, s.nLang = s_language(), s.ePosFormat = s_posFormat();
    s.bGraphPresent = FALSE, s.pGraphBitmap = nullptr;
    s.bPhotoActive = u32Photo != 0, s.bPhotoPresent = FALSE;
    s.psTitle = g_NAV_INFO_txtChartInfo;
    s.bRetrievingData = TRUE;
    T_NAV_INFO_vPhotoRectangle(T_INFO_u32XOrigin(), &g_NAV_INFO_aPhoto[0], &g_NAV_INFO_aPhoto[1],
                               &g_NAV_INFO_aPhoto[2], &g_NAV_INFO_aPhoto[3]);
  } else {
    NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
    b.nTop = 0, b.bActive = TRUE, b.nLang = s_language(), b.bRetrievingData = TRUE, b.ePosFormat = s_posFormat();
    b.bGraphPresent = FALSE, b.pGraphBitmap = nullptr, b.psTitle = g_NAV_INFO_txtChartInfo;
  }
  U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  U_VIEW_bRegisterLayer(T_NAV_INFO_vRender, NAV_INFO_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  s_bKeysRegistered = TRUE;
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// ---- the vendor-mode producers ----

static void s_position(DATA_TYPE t, double deg, char* out)
{
  U_NAV_vFormatPosition(t, deg, out, g_NAV_Info.ePosFormat, 0, IPS_SPACE);
}

static BOOLEAN s_positionLines(const POSITION* p, S32 nIndent, const char* prefix = nullptr)
{
  char text[64];
  s_position(D_POSITION_LAT, p->lat, text);
  if (!s_add(g_NAV_INFO_txtLatitude, text, nIndent, prefix)) return FALSE;
  s_position(D_POSITION_LON, p->lon, text);
  return s_add(g_NAV_INFO_txtLongitude, text, nIndent, prefix);
}

BOOLEAN T_NAV_INFO_bPositionLines(const POSITION* pPos, S32 nIndent) { return s_positionLines(pPos, nIndent); }

// The waypoint under the cursor, its position, depth and creation time; RES_NAV_DATA held.
static void s_waypointLines(U32 wpt, const POSITION* p)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(wpt);
  if (!w) return;
  char name[NAV_NAME_SIZE + 1] = "";
  T_NAV_vCopyWaypointName(wpt, name, NAV_NAME_SIZE);
  name[NAV_NAME_SIZE] = 0;
  if (!s_add(s_txtWaypoint, name, 0) || !s_positionLines(p, 0)) return;
  char depth[40] = "", text[64];
  const UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DEPTH);
  T_INFO_vFormatDepth(w->u16Depth / 100.0, unit, depth, FALSE);
  char narrow[40];
  U_WSTRING_vUnicode2Ascii(narrow, depth, sizeof narrow, FALSE);
  char unitText[24] = "";
  U_WSTRING_vUnicode2Ascii(unitText, H_DATABASE_pcUnitsString(unit, 0), sizeof unitText, FALSE);
  snprintf(text, sizeof text, "%s %s", narrow, unitText);
  if (!s_add(s_txtDepth, text, 1)) return;
  char time[64] = "", date[64] = "";
  T_INFO_vFormatTimeAscii((time_t)w->u32DateTime, FALSE, TRUE, time, date, nullptr, FALSE);
  if (!s_add(s_txtTime, time, 1)) return;
  s_add(s_txtDate, date, 1);
}

// The lake-map chart texts around the point; FALSE when a line was refused.
static BOOLEAN s_lakeTexts(const POSITION* p)
{
  if (!U_CHART_GENERIC_bEnumChartInfoBegin(p->lat, p->lon)) return TRUE;
  BOOLEAN ok = TRUE;
  while (const char* t = U_CHART_GENERIC_pcEnumChartInfoNext()) {
    char cut[88];
    snprintf(cut, sizeof cut, "%.87s", t);
    if (!s_add(nullptr, cut, 0)) {
      ok = FALSE;
      break;
    }
  }
  U_CHART_GENERIC_pcEnumChartInfoEnd();
  return ok;
}

void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pTarget)
{
  if (!pTarget) return;
  const aisTargetINFO& a = pTarget->aisInfo;
  const BOOL* v = a.validityFlag;
  const U32 lang = g_NAV_Info.nLang;
  L_MUTEX_LockWait(RES_NAV_INFO);
  g_NAV_Info.psTitle = g_NAV_INFO_txtTargetInformation;
  char t[128];
  auto line = [&](const char* label, const char* text, const char* prefix = nullptr) -> bool {
    if (!label && !prefix) return s_add(nullptr, text, 0);
    char lab[64];
    snprintf(lab, sizeof lab, "%s%s%s", prefix ? prefix : "", label ? label : "", label && !prefix ? ": " : "");
    char wide[160];
    U_WSTRING_vAscii2Unicode(wide, lab, sizeof wide - 2, FALSE);
    const size_t n = strlen(text);
    char* c = (char*)H_MEMORY_pvMalloc(2 * n + 2);
    if (!c) return false;
    U_WSTRING_vAscii2Unicode(c, text, (U32)(2 * n + 2), FALSE);
    return T_NAV_INFO_bAddChartInfoLine(wide, c, TRUE, 0);
  };
  auto valid = [&](int i) { return v[i] != 0; };
  const char* dash = "---";
  bool ok = true;
  snprintf(t, sizeof t, "%s: ", s_text(g_NAV_INFO_txtTargetInformation, lang));
  ok = ok && line(nullptr, t);
  ok = ok && line("Name", valid(NAME_FLAG_INDEX) && a.Name[0] ? (const char*)a.Name : dash);
  if (ok) {
    char type[64] = "";
    if (valid(SHIPTYPE_FLAG_INDEX)) T_NMEA_vGetShipTypeStr(a.ShipType, 0, type);
    ok = line("Ship type", type[0] ? type : dash);
  }
  const bool dims = valid(SHIPDIM_FLAG_INDEX);
  ok = ok && line(nullptr, dims ? "Ship Dimension / vessel length: " : "Ship Dimension / vessel length: ---");
  if (dims) {
    const UINT d[4] = {a.ShipDimension.DimBow_A, a.ShipDimension.DimStern_B, a.ShipDimension.DimPort_C,
                       a.ShipDimension.DimStarboard_D};
    static const char* const names[4] = {" Bow", " Stern", " Port", " Starboard"};
    for (int i = 0; i < 4 && ok; i++) {
      snprintf(t, sizeof t, "%d", (int)d[i]);
      ok = line(nullptr, t, names[i]);
    }
  }
  auto number = [&](const char* label, int flag, const char* fmt, double value) {
    if (!ok) return;
    if (flag >= 0 && !valid(flag)) snprintf(t, sizeof t, "%s", dash);
    else snprintf(t, sizeof t, fmt, value);
    ok = line(label, t);
  };
  number("Speed", SOG_FLAG_INDEX, "%f", a.Sog);
  number("Course", COG_FLAG_INDEX, "%f", a.Cog);
  ok = ok && line(nullptr, "Position: ");
  if (ok) {
    char pos[64];
    if (valid(SHIPPOS_FLAG_INDEX)) s_position(D_POSITION_LAT, a.Latitude, pos);
    else snprintf(pos, sizeof pos, "%s", dash);
    ok = line(nullptr, pos, " Latitude: ");
    if (ok) {
      if (valid(SHIPPOS_FLAG_INDEX)) s_position(D_POSITION_LON, a.Longitude, pos);
      else snprintf(pos, sizeof pos, "%s", dash);
      ok = line(nullptr, pos, " Longitude: ");
    }
  }
  if (ok) {
    snprintf(t, sizeof t, "%ld", (long)a.MMSI);
    ok = line("MMSI", t);
  }
  if (ok) ok = line("Position Accuracy", !valid(POSACC_FLAG_INDEX) ? dash
                                         : a.PosAccuracy ? "Lower Ten Meters" : "Greater Ten Meters");
  if (ok) {
    if (valid(ROT_FLAG_INDEX)) snprintf(t, sizeof t, "%6.2f\xBA%s", a.Rot.Value, a.Rot.Right ? " Right" : " Left");
    else snprintf(t, sizeof t, "%s", dash);
    ok = line("Rotation", t);
  }
  number("Heading True", TRUEHEAD_FLAG_INDEX, "%.0f", (double)a.TrueHeading);
  if (ok) {
    static const char* const status[8] = {"Underway using engine", "At Anchor", "Not Under Command",
                                          "Restricted Man", "Constrained By Draught", "Moored", "Aground",
                                          "Engaged In Fishing"};
    const unsigned ns = (unsigned)a.NavStatus;
    ok = line("Navigation Status", valid(NAVSTATUS_FLAG_INDEX) && ns < 8 ? status[ns] : dash);
  }
  number("TCPA", -1, "%f", a.TCPA);
  if (ok) {
    if (valid(IMO_FLAG_INDEX)) snprintf(t, sizeof t, "%ld", (long)a.IMO);
    else snprintf(t, sizeof t, "%s", dash);
    ok = line("IMO", t);
  }
  if (ok) {
    const char* reg = GetRegInfoFromMMSI(a.MMSI);
    ok = line("Registration", reg && reg[0] ? reg : dash);
  }
  if (ok) ok = line("Call sign", valid(CALLSIGN_FLAG_INDEX) ? (const char*)a.CallSign : dash);
  if (ok) ok = line("Destination", valid(DEST_FLAG_INDEX) ? (const char*)a.Destination : dash);
  number("Draught", DRAUGHT_FLAG_INDEX, "%f", a.Draught);
  number("Last Message", LASTMSG_FLAG_INDEX, "%.0f", (double)a.LastMsg);
  if (ok) {
    if (valid(UTCSEC_FLAG_INDEX)) {
      const time_t last = (time_t)pTarget->ReceiveLastTime;
      const time_t when = last + a.TimeStamp_UTCsec - (last % 60);
      char time[64] = "";
      T_INFO_vFormatTimeAscii(when, TRUE, TRUE, time, nullptr, nullptr, FALSE);
      line("Time stamp", time);
    } else {
      line("Time stamp", dash);
    }
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// ---- the in-house engine's entries ----

static BOOLEAN s_entryFull(void) { return g_NAV_BrenmarInfo.nCount >= NAV_INFO_MAX_ENTRIES; }

static void s_positionEntry(double lat, double lon, const ICON* icon)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  if (b.bActive && !s_entryFull()) {
    const U32 n = b.nCount++;
    b.bPosition[n] = TRUE, b.pPosition[n] = POSITION{lat, lon}, b.pIcon[n] = icon, b.sData[n] = nullptr;
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// An owned copy of the engine's text (bounded by its length) with two zero bytes after it.
static void s_textEntry(const char* t, U32 len)
{
  if (!t || !len || !t[0]) return;
  if (len > 1024) len = 1024;
  len = (U32)strnlen(t, len);
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  if (b.bActive && !s_entryFull()) {
    char* c = (char*)H_MEMORY_pvMalloc(len + 2);
    if (c) {
      memcpy(c, t, len);
      c[len] = c[len + 1] = 0;
      const U32 n = b.nCount++;
      b.bPosition[n] = FALSE, b.sData[n] = c, b.pIcon[n] = nullptr;
    }
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
}

static void s_brenmarEntries(const POSITION* p)
{
  const ICON* own = NAV_DRAW_b("ICAC") ? &WhiteCursor_icon : T_NAV_INFO_pBoatIcon();
  s_positionEntry(p->lat, p->lon, own);
  if (!U_CHART_GENERIC_bBrenmarInfo(p->lat, p->lon)) return;
  const U32 total = U_CHART_GENERIC_u32GetTotalBrenmarItem();
  for (U32 i = 0; i < total && !s_entryFull(); i++) {
    U32 attributes = 0, len = 0;
    double lat = 0, lon = 0;
    const ICON* icon = U_CHART_GENERIC_pGetBrenmarInfo(i, &attributes, &lat, &lon);
    s_positionEntry(lat, lon, icon);
    const char* t = U_CHART_GENERIC_pcBrenmarInfoFeatureType(i, &len);
    s_textEntry(t, len);
    t = U_CHART_GENERIC_pcBrenmarInfoName(i, &len);
    s_textEntry(t, len);
    t = U_CHART_GENERIC_pcBrenmarInfoDescription(i, &len);
    s_textEntry(t, len);
    for (U32 a = 0; a < attributes && a < 256; a++) {
      t = U_CHART_GENERIC_pcBrenmarInfoAttrib(i, a, &len);
      s_textEntry(t, len);
    }
    t = U_CHART_GENERIC_pcBrenmarInfoCredit(i, &len);
    s_textEntry(t, len);
    static BRENMARINFO now, slack, reported[8];
    S32 count = 0;
    if (U_CHART_GENERIC_bBrenmarInfoTide(i, &now, reported, &count)) {
      s_textEntry(now.cTemp, sizeof now.cTemp);
      for (S32 k = 0; k < count && k < 8; k++) s_textEntry(reported[k].cTemp, sizeof reported[k].cTemp);
    }
    U32 ucount = 0;
    if (U_CHART_GENERIC_bBrenmarInfoCurrent(i, &now, &slack, reported, &ucount)) {
      s_textEntry(now.cTemp, sizeof now.cTemp);
      s_textEntry(slack.cTemp, sizeof slack.cTemp);
      for (U32 k = 0; k < ucount && k < 8; k++) s_textEntry(reported[k].cTemp, sizeof reported[k].cTemp);
    }
  }
}

// ---- the fill ----

void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos)
{
  if (!pptMM || !ppos) return;
  if (g_NAV_Info.bActive) {
    const BOOLEAN cursor = NAV_DRAW_b("ICAC");
    U32 wpt = NO_WAYPOINT;
    BOOLEAN wptValid = FALSE;
    H_DATABASE_bFetchU32(NAV_DRAW_id("ICWP"), &wpt, &wptValid, nullptr);
    if (cursor && wptValid && wpt != NO_WAYPOINT) {
      L_MUTEX_LockWait(RES_NAV_DATA);
      s_waypointLines(wpt, ppos);
      L_MUTEX_Unlock(RES_NAV_DATA);
    } else if (s_positionLines(ppos, 0)) {
      bool more = NAV_DRAW_u32("SCSL", 1) != 0 || s_lakeTexts(ppos);
      if (more && cursor) {
        POINT mm = *pptMM;
        ais_DeviceInfo* target = nullptr;
        L_MUTEX_LockWait(RES_AIS_DATA);
        if (T_NAV_bFindNearbyAisTarget(&mm, s_dAisRadiusNM, &target) && target)
          T_NAV_INFO_vFillVessel(target);
        L_MUTEX_Unlock(RES_AIS_DATA);
      }
      if (more && U_CHART_GENERIC_bIsChartVavudiziz()) T_NAV_INFO_vAddChartInfo(*pptMM);
    }
    L_MUTEX_LockWait(RES_NAV_INFO);
    g_NAV_Info.bRetrievingData = FALSE;
    L_MUTEX_Unlock(RES_NAV_INFO);
    return;
  }
  if (!U_CHART_GENERIC_bIsChartBrenmar() || !g_NAV_BrenmarInfo.bActive) return;
  s_brenmarEntries(ppos);
  BOOLEAN tide = FALSE;
  const BOOLEAN station = U_CHART_GENERIC_bBrenmarInfoFindTideStation(&tide);
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  if (b.bActive && station) {
    b.bGraphIsTideStation = tide;
    b.nGraphDate = (S32)NAV_DRAW_u32("IDTM", 0);
    s_freeGraph(&b.pGraphBitmap);
    b.pGraphBitmap =
        G_BUFFERS_pCreateBitmap(NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H, nullptr, g_NAV_INFO_aSharedBitmapBuffer);
    b.bGraphPresent = T_NAV_INFO_bDrawBrenmarGraph();
  } else {
    b.bGraphPresent = FALSE;
  }
  b.bRetrievingData = FALSE;
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// ---- keys ----

static void s_click(BOOLEAN good) { L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// Steps the shown day by one day east or west and draws it again; RES_NAV_INFO held.
static void s_stepDay(BOOLEAN* pRetrieving, S32* pDate, BOOLEAN* pPresent, S32 days, BOOLEAN (*pfnDraw)(void))
{
  *pRetrieving = TRUE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  *pDate += days * 86400;
  *pPresent = pfnDraw();
  *pRetrieving = FALSE;
}

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  if (!pMsg) return FALSE;
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  NAV_INFO_STATE& s = g_NAV_Info;
  const bool inHouse = b.bActive != 0;
  if (!inHouse && !s.bActive) {
    L_MUTEX_Unlock(RES_NAV_INFO);
    return FALSE;
  }
  const bool first = pMsg->count <= 1;
  if (pMsg->key == KEY_BIT_EXIT || pMsg->key == KEY_BIT_INFO) {
    T_NAV_INFO_vResetState();
    s_click(TRUE);
  } else if (pMsg->key != KEY_BIT_CURSOR) {
    L_MUTEX_Unlock(RES_NAV_INFO);
    return FALSE;
  } else {
    U32& top = inHouse ? b.nTop : s.nTop;
    const BOOLEAN graph = inHouse ? b.bGraphPresent : s.bGraphPresent;
    switch (pMsg->cursor) {
      case CURSOR_NORTH:
        if (top > 0) {
          top--;
          if (first) s_click(TRUE);
        } else {
          s_click(FALSE);
        }
        break;
      case CURSOR_SOUTH: {
        const bool more = inHouse ? (S32)top + g_NAV_INFO_s32MaxBrenmarInfoLines < (S32)b.nLines : top + 6 < s.nCount;
        if (more) {
          top++;
          if (first) s_click(TRUE);
        } else {
          s_click(FALSE);
        }
        break;
      }
      case CURSOR_EAST:
      case CURSOR_WEST:
        if (graph) {
          if (first) s_click(TRUE);
          const S32 days = pMsg->cursor == CURSOR_EAST ? 1 : -1;
          if (inHouse) s_stepDay(&b.bRetrievingData, &b.nGraphDate, &b.bGraphPresent, days, T_NAV_INFO_bDrawBrenmarGraph);
          else s_stepDay(&s.bRetrievingData, &s.nGraphDate, &s.bGraphPresent, days, T_NAV_INFO_bDrawGraph);
        } else {
          s_click(FALSE);
        }
        break;
      default: s_click(FALSE); break;
    }
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_NAV_INFO_vRedrawGraph(void)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  if (b.bActive && b.bGraphPresent) {
    b.bRetrievingData = TRUE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    b.bGraphPresent = T_NAV_INFO_bDrawBrenmarGraph();
    b.bRetrievingData = FALSE;
  }
  NAV_INFO_STATE& s = g_NAV_Info;
  if (s.bActive && s.bGraphPresent) {
    s.bRetrievingData = TRUE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s.bGraphPresent = T_NAV_INFO_bDrawGraph();
    s.bRetrievingData = FALSE;
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// ---- drawing ----

void T_NAV_vDrawScrollTab(BITMAP* pBitmap, S32 x, S32 y, S32 nWidth, BOOLEAN bUp, BOOLEAN bDown)
{
  const ICON* icon = bUp && bDown ? &QZ_Ornax_Footer_Both : bUp ? &Footer_Up_icon : bDown ? &Footer_Down_icon : nullptr;
  if (!icon) return;
  const POINT at = {x + (nWidth - (S32)G_ICON_u32GetWidth(icon)) / 2, y - (S32)G_ICON_u32GetHeight(icon)};
  G_ICON_vPut(pBitmap, icon, &at);
}

void T_NAV_INFO_vVendorBox(U32 nCount, BOOLEAN bGraph, S32* pnVisible, S32* pnWidth, S32* pnHeight, S32* pnContent)
{
  S32 n = nCount < 7 ? (S32)nCount : 6;
  S32 content = nCount >= 7 ? 192 : LINE_ROW * n;
  S32 height = nCount >= 7 ? 247 : content + 55;
  if (bGraph) content += 185, height += 185;
  *pnVisible = n, *pnContent = content, *pnHeight = height, *pnWidth = bGraph ? 480 : 420;
}

static void s_graphInBox(BITMAP* b, BITMAP* graph, S32 x, S32 y, S32 boxWidth)
{
  const POINT to = {x + 10, y + 10}, from = {0, 0};
  G_BMP_vCopyPhysicalToLogical(b, &to, graph, &from, NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H, G_BMP_NO_TRANSPARENCY);
  static const U32 colours[3] = {239, 32, 236};
  for (int i = 0; i < 3; i++) {
    const POINT a = {x + 8, y + 193 - i}, e = {x + 8 + boxWidth - 16, y + 193 - i};
    G_LINE_vDraw(b, s_colour(colours[i]), &a, &e);
  }
}

static void s_drawVendor(BITMAP* b, S32 x0)
{
  NAV_INFO_STATE& s = g_NAV_Info;
  if (s.bPhotoActive) {
    if (s.bPhotoPresent && s.pPhotoBitmap) {
      const S32 px = g_NAV_INFO_aPhoto[0], py = g_NAV_INFO_aPhoto[1], pw = g_NAV_INFO_aPhoto[2],
                ph = g_NAV_INFO_aPhoto[3];
      const POINT to = {px, py}, from = {0, 0};
      G_BMP_vCopyPhysicalToLogical(b, &to, s.pPhotoBitmap, &from, (U32)pw, (U32)ph, G_BMP_NO_TRANSPARENCY);
      G_BOX_vDraw(b, s_colour(128), &to, (U32)pw, (U32)ph);
      for (S32 i = 1; i <= 2; i++) {
        const POINT in = {px + i, py + i};
        G_BOX_vDraw(b, s_colour(131), &in, (U32)(pw - 2 * i), (U32)(ph - 2 * i));
      }
    }
    return;
  }
  const BOOLEAN graph = s.bGraphPresent && s.pGraphBitmap;
  S32 n = 0, w = 0, h = 0, content = 0;
  T_NAV_INFO_vVendorBox(s.nCount, graph, &n, &w, &h, &content);
  g_NAV_INFO_u32MaxLineWidth = graph ? WIDTH_GRAPH : WIDTH_NO_GRAPH;
  const S32 x = x0 + ((b->pixels_wide - x0) - w) / 2, y = (b->pixels_high - h) / 2;
  const POINT at = {x, y};
  U_DIALOG_vDrawBorderAndTitle(b, &at, s_text(s.psTitle ? s.psTitle : g_NAV_INFO_txtChartInfo, s.nLang),
                               JUSTIFICATION_CENTER, w, h, content, FALSE);
  T_NAV_vDrawScrollTab(b, x + 18, y + (graph ? 215 : 30), (S32)g_NAV_INFO_u32MaxLineWidth, s.nTop > 0,
                       s.nTop + (U32)n < s.nCount);
  const FONT_DEF* f = s_font17();
  for (S32 i = 0; i < n && s.nTop + (U32)i < s.nCount; i++) {
    const U32 k = s.nTop + (U32)i;
    S32 ly = y + 12 + LINE_ROW * (n - 1 - i);
    if (s.nCount >= 7) ly += 30;
    if (graph) ly += 185;
    POINT p = {x + 18, ly};
    if (s.sLineLeft[k]) {
      G_STRING_vPut(b, 0xFFFF, &p, f, s.sLineLeft[k]);
      if (s.sLine[k]) {
        POINT r = {x + w - 18 - (S32)G_STRING_u32GetWidth(f, s.sLine[k]), ly};
        G_STRING_vPut(b, 0xFFFF, &r, f, s.sLine[k]);
      }
    } else if (s.sLine[k]) {
      p.x += 20 * (S32)s.nIndent[k];
      G_STRING_vPut(b, 0xFFFF, &p, f, s.sLine[k]);
    }
  }
  if (graph) s_graphInBox(b, s.pGraphBitmap, x, y, w);
}

// Rows a text entry takes at the line width.
static U32 s_entryRows(const char* t)
{
  if (G_STRING_u32GetWidth(s_font17(), t) <= WIDTH_NO_GRAPH) return 1;
  static LINEOFTEXT lines[20];
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(t, lines, s_font17(), WIDTH_NO_GRAPH, TRUE);
  return n ? n : 1;
}

void T_NAV_INFO_vBrenmarBox(U32 nRows, BOOLEAN bGraph, S32* pnMax, S32* pnWidth, S32* pnHeight, S32* pnContent)
{
  const S32 max = bGraph ? 5 : 8;
  S32 content = bGraph ? 190 : 286, height = bGraph ? 245 : 341;
  const bool fit = (S32)nRows <= max;
  if (fit) content = ENTRY_ROW * (S32)nRows, height = content + 55;
  if (height > 311) height = fit ? 311 : 341;
  if (bGraph) content += 185, height += 185;
  *pnMax = max, *pnContent = content, *pnHeight = height, *pnWidth = bGraph ? 480 : 420;
}

static void s_drawBrenmar(BITMAP* b, S32 x0)
{
  NAV_INFO_BRENMAR_STATE& s = g_NAV_BrenmarInfo;
  U32 rows = 0;
  for (U32 i = 0; i < s.nCount; i++) rows += s.bPosition[i] ? 2 : s_entryRows(s.sData[i]);
  s.nLines = rows;
  const BOOLEAN graph = s.bGraphPresent && s.pGraphBitmap;
  S32 max = 0, w = 0, h = 0, content = 0;
  T_NAV_INFO_vBrenmarBox(rows, graph, &max, &w, &h, &content);
  g_NAV_INFO_s32MaxBrenmarInfoLines = max;
  g_NAV_INFO_u32MaxLineWidth = graph ? WIDTH_GRAPH : WIDTH_NO_GRAPH;
  const S32 x = x0 + ((b->pixels_wide - x0) - w) / 2, y = (b->pixels_high - h) / 2;
  const POINT at = {x, y};
  U_DIALOG_vDrawBorderAndTitle(b, &at, s_text(g_NAV_INFO_txtChartInfo, (U32)nCurrentLanguage()),
                               JUSTIFICATION_CENTER, w, h, content, FALSE);
  if ((S32)rows > max)
    T_NAV_vDrawScrollTab(b, x + 18, y + (graph ? 215 : 30), (S32)g_NAV_INFO_u32MaxLineWidth, s.nTop > 0,
                         (S32)s.nTop + max < (S32)rows);
  const FONT_DEF* f = s_font17();
  const COLOR text = s_colour(35);
  // the first visible row's baseline, rows 32 apart downwards
  const S32 topRow = y + 12 + content - ENTRY_ROW;
  S32 row = 0;
  for (U32 i = 0; i < s.nCount; i++) {
    const S32 first = row;
    const S32 taken = s.bPosition[i] ? 2 : (S32)s_entryRows(s.sData[i]);
    row += taken;
    if (row <= (S32)s.nTop || first >= (S32)s.nTop + max) continue;
    auto rowY = [&](S32 r) { return topRow - ENTRY_ROW * (r - (S32)s.nTop); };
    auto visible = [&](S32 r) { return r >= (S32)s.nTop && r < (S32)s.nTop + max; };
    if (s.bPosition[i]) {
      char v[128];
      static DB_TEXT_TABLE labels[2] = {g_NAV_INFO_txtLatitude, g_NAV_INFO_txtLongitude};
      for (S32 r = 0; r < 2; r++) {
        if (!visible(first + r)) continue;
        char lab[40];
        U_WSTRING_vUnicode2Ascii(lab, s_text(labels[r], s.nLang), sizeof lab, FALSE);
        char pos[48];
        U_NAV_vFormatPosition(r == 0 ? D_POSITION_LAT : D_POSITION_LON, r == 0 ? s.pPosition[i].lat : s.pPosition[i].lon,
                              pos, s.ePosFormat, 0, IPS_SPACE);
        snprintf(v, sizeof v, "%s: %s", lab, pos);
        POINT p = {x + w - 18 - (S32)G_STRING_u32GetWidth(f, v), rowY(first + r)};
        G_STRING_vPut(b, text, &p, f, v);
      }
      if (s.pIcon[i] && (visible(first) || visible(first + 1))) {
        // with one of the two rows shown, only that row's half of the icon
        const PIXEL bottom = b->s32ClipBottom, top = b->s32ClipTop, between = rowY(first) - 6;
        if (!visible(first + 1)) b->s32ClipBottom = std::max(bottom, between + 1);
        if (!visible(first)) b->s32ClipTop = std::min(top, between);
        const POINT ip = {x + 18, rowY(first + 1) - 4};
        G_ICON_vPut(b, s.pIcon[i], &ip);
        b->s32ClipBottom = bottom, b->s32ClipTop = top;
      }
    } else if (taken == 1) {
      POINT p = {x + 18, rowY(first)};
      G_STRING_vPut(b, text, &p, f, s.sData[i]);
    } else {
      static LINEOFTEXT lines[20];
      const U16 n = U_DIALOG_u16ExtractTextIntoLines(s.sData[i], lines, f, WIDTH_NO_GRAPH, TRUE);
      for (U16 k = 0; k < n; k++) {
        if (!visible(first + k)) continue;
        char part[NAV_INFO_LINE_BYTES * 4];
        const size_t n8 = lines[k].u8NumberOfCharsInLine < sizeof part - 2 ? lines[k].u8NumberOfCharsInLine : sizeof part - 2;
        memcpy(part, lines[k].pcStartOfText, n8);
        part[n8] = part[n8 + 1] = 0;
        POINT p = {x + 18, rowY(first + k)};
        G_STRING_vPut(b, text, &p, f, part);
      }
    }
    const S32 last = first + taken - 1;
    if (visible(last)) {
      const bool nextPosition = i + 1 < s.nCount && s.bPosition[i + 1];
      const POINT a = {x + 18, rowY(last) - 6}, e = {x + w - 18, rowY(last) - 6};
      G_LINE_vDraw(b, nextPosition ? text : (COLOR)0x632C, &a, &e);
    }
  }
  if (graph) s_graphInBox(b, s.pGraphBitmap, x, y, w);
}

void T_NAV_INFO_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (!pBitmap) return;
  L_MUTEX_LockWait(RES_NAV_INFO);
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  BOOLEAN retrieving = FALSE;
  U32 lang = 0;
  if (g_NAV_BrenmarInfo.bActive) {
    s_drawBrenmar(pBitmap, x0);
    retrieving = g_NAV_BrenmarInfo.bRetrievingData, lang = g_NAV_BrenmarInfo.nLang;
  } else if (g_NAV_Info.bActive) {
    s_drawVendor(pBitmap, x0);
    retrieving = g_NAV_Info.bRetrievingData, lang = g_NAV_Info.nLang;
  }
  if (retrieving)
    U_DIALOG_vDrawDialog(pBitmap, s_text(g_NAV_INFO_txtRetrievingData, lang), T_INFO_pFont(17), nullptr, nullptr,
                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
  L_MUTEX_Unlock(RES_NAV_INFO);
}
