// "Chart Info" on the vendor charts: the chart's objects at the point, the port-service sites
// near it with a port's services and a station's day of tides or currents (and its graph), the
// port-service guide's entries, and the port at the cursor. Runs in the chart information task
// (the graph also in the navigation task); every chart read is guarded, so that a read error
// of the chart file ends the step quietly.
#include <math.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include "bp_portservices.h"
#include "gp2chart.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "t_chart_context.h"
#include "t_chart_info.h"
#include "t_chart_load.h"
#include "t_chart_readb.h"
#include "t_nav_draw_int.h"
#include "t_nav_info_chart.h"
#include "t_nav_info_int.h"
#include "t_info.h"
#include "tc_tides.h"
#include "u_chart_cache.h"
#include "u_convert.h"
#include "u_wstring.h"
#include "xp_nlstr.h"
#include "xp_store.h"

// Turns one point in chart metres into text lines of the shared view state.
// T_NAV_INFO_vAddChartInfo shifts the point by the map offset, arms the read guard and then adds
// chart objects, port-service sites and guide entries in that order. The first tide or current
// station that can be drawn also becomes the graph's station. The view can be closed by another
// task at any moment, so loops ask s_open again and stop on a refused line. Many work buffers are
// static, so these functions must not run twice at once. The port lookup at the end is separate
// and remembers its last hit.
enum { DAY = 86400, SITES_ASKED = 5, TIDE_EVENTS = 5, CURRENT_EVENTS = 11, SITE_NAME_BYTES = 176, TOKEN_BYTES = 88 };
enum { OBJ_CLASS_SOUNDING = 136, OBJ_CLASS_NOT_LISTED = 201, OBJ_CLASS_DEPTH_AREA = 82, OBJ_CODE_LAND = 74, OBJ_CODE_COAST = 70 };
enum { PSG_CLASS = 214, PSG_SEARCH = 188, PSG_VALUE_BYTES = 256 };
// The view range times 10/256 gives the search radius: a range of 64 gives 2.5. s_radius results
// are compared with nautical miles. Line features use the fixed 10 miles instead, whatever the
// zoom.
static const double RANGE_TO_RADIUS = 0.0390625, LINE_SEARCH_NM = 10.0;

// ---- small helpers

static BOOLEAN s_valid(const char* k, S32* p)
{
  // The fetch must succeed and its validity flag must come back set; either one alone counts as no
  // value.
  BOOLEAN ok = FALSE;
  return H_DATABASE_bFetchS32(NAV_DRAW_id(k), p, &ok, nullptr) && ok;
}

// The map offset 'SCOT' (north) and 'SCON' (east), both or neither.
static void s_offset(S32* pNorth, S32* pEast)
{
  // Read into locals first, so that a valid north with a missing east leaves both outputs at zero
  // instead of shifting the map along one axis.
  S32 n = 0, e = 0;
  *pNorth = *pEast = 0;
  if (s_valid("SCOT", &n) && s_valid("SCON", &e)) *pNorth = n, *pEast = e;
}

static double s_radius(const MAPCONTEXT2* m) { return m->sMapView.fRange * RANGE_TO_RADIUS; }

// Nautical miles from a point to another, both chart metres; false when either maths fails.
static bool s_distance(const POINT* from, const POINT* to, double* pd)
{
  // The steps are chained because the distance needs both points in degrees and the angle between
  // them. The output is meaningful only when the result is true.
  POSITION a{}, b{};
  double angle = 0;
  return gp_Accepted(nv_MeterToDegr(from, &a)) && gp_Accepted(nv_MeterToDegr(to, &b)) &&
         gp_Accepted(nv_RouteAngle(from, to, &angle)) && gp_Accepted(nv_CalcDistance(&a, &b, angle, pd));
}

// The object-text language of the UI language, and the depth unit's code.
static SINT s_textLanguage(void)
{
  switch (nCurrentLanguage()) {
    case LANGUAGE_DANISH: return 5;
    case LANGUAGE_DUTCH: return 6;
    case LANGUAGE_FINNISH: return 8;
    case LANGUAGE_FRENCH: return 1;
    case LANGUAGE_GERMAN: return 3;
    case LANGUAGE_GREEK: return 10;
    case LANGUAGE_ITALIAN: return 4;
    case LANGUAGE_NORWEGIAN: return 7;
    case LANGUAGE_SPANISH: return 2;
    case LANGUAGE_SWEDISH: return 9;
    // Languages without a case share code 0, so a newly added UI language falls back to it until
    // it gets its own case.
    default: return 0;
  }
}
static PL_DEPTHUNIT s_depthUnit(void)
{
  const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DEPTH);
  // Units other than feet and fathoms are reported as metres.
  return u == U_FEET ? PL_FEET : u == U_FATHOMS ? PL_FATHOMS : PL_METERS;
}

static void s_unitText(UNIT_TYPE u, char* out, size_t n)
{
  U_WSTRING_vUnicode2Ascii(out, H_DATABASE_pcUnitsString(u, 0), (U32)n, FALSE);
}

// A narrow text in the form the lines keep (widened in the Unicode languages).
static void s_lineForm(const char* narrow, char* out, size_t n)
{
  // Zeroing first and converting at most n - 2 bytes keeps two zero bytes at the end, enough to
  // terminate a widened text too. The buffer must hold at least two bytes, or the unsigned
  // subtraction wraps.
  memset(out, 0, n);
  U_WSTRING_vAscii2Unicode(out, narrow, (U32)(n - 2), FALSE);
}

static BOOLEAN s_open(void)
{
  // The answer is a snapshot: the view may close as soon as the lock is released. Callers use it
  // to stop long work early, not as a promise that the next line will be accepted.
  L_MUTEX_LockWait(RES_NAV_INFO);
  const BOOLEAN open = g_NAV_Info.bActive;
  L_MUTEX_Unlock(RES_NAV_INFO);
  return open;
}

// The port-services table that a chart's sites are in: the chart's own, or its paired file's.
static BPTABLE* s_tableOfChart(S32 s32ChartId, BOOLEAN bPaired, U32* pu32Entry)
{
  // A negative id means there is no paired chart, so it is never matched against a table.
  const S32 paired = U_CHART_CACHE_s32GetBP2ChartId(s32ChartId);
  for (U32 i = 0; i < CHART_LIST_ENTRIES; i++) {
    BPTABLE* own = (BPTABLE*)T_CHART_pBluePagesTable(i, FALSE);
    BPTABLE* two = (BPTABLE*)T_CHART_pBluePagesTable(i, TRUE);
    const bool mine = (own && own->s32ChartId == s32ChartId) || (two && paired >= 0 && two->s32ChartId == paired);
    if (!mine) continue;
    if (pu32Entry) *pu32Entry = i;
    // The slot may have matched through either table. The paired one is returned only on request
    // and when present; otherwise the chart's own is preferred, and the paired one is the last
    // resort.
    return bPaired && two ? two : own ? own : two;
  }
  return nullptr;
}

// ---- the vendor graph

static int64_t s_dayStart(S32 nDate, S32 nOffset)
{
  // Finds the seconds since local midnight and takes them off the date. With date 100000 and
  // offset -3600, 96400 % 86400 is 10000, so the day starts at 90000. The 64-bit sum cannot
  // overflow.
  int64_t into = ((int64_t)nDate + nOffset) % DAY;
  // The remainder keeps the sign of the sum: date 1000 with offset -3600 gives -2600, which
  // becomes 83800 seconds into the previous local day.
  if (into < 0) into += DAY;
  return (int64_t)nDate - into;
}

// Draws the station stored in the state into its bitmap, and returns FALSE without drawing when
// the bitmap, the table or enough samples are lacking. It works on the shared state and static
// buffers, so calls must not overlap; s_graphStation calls it with RES_NAV_INFO held.
BOOLEAN T_NAV_INFO_bDrawGraph(void)
{
  NAV_INFO_STATE& st = g_NAV_Info;
  if (!st.pGraphBitmap || !st.pBluePagesTable) return FALSE;
  static TC_TIDE s_tides[TC_SERIES_MAX];
  static TC_CURRENT s_currents[TC_SERIES_MAX];
  static double s_value[TC_SERIES_MAX], s_direction[TC_SERIES_MAX];
  BPTABLE* t = (BPTABLE*)st.pBluePagesTable;
  // The table has one offset field, which s_station changes for each station it lists, so the
  // graph's own offset is put back before its series is fetched.
  t->HarmonicInfoTable.LocalTimeOffset = st.nLocalTimeOffset;
  const S32 midnight = (S32)s_dayStart(st.nGraphDate, st.nLocalTimeOffset);
  NAV_INFO_SAVED_JUMP saved;
  // This can run inside the guard of T_NAV_INFO_vAddChartInfo, which uses the same jump buffer.
  // The outer target is saved here and restored on both ways out, so that later read errors go to
  // the right place.
  T_NAV_INFO_vSaveJump(&saved);
  // Catching a read error here matters for the lock as well: a jump straight to the outer guard
  // would skip the unlock in s_graphStation and leave RES_NAV_INFO held.
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
    T_NAV_INFO_vRestoreJump(&saved);
    return FALSE;
  }
  uint32_t n = 0;
  const uint32_t e = st.bGraphIsTideStation ? tc_GetTidesByPortCode(t, st.nSiteCode, midnight, 25, 5, s_tides, &n)
                                            : tc_GetCurrentsByPortCode(t, st.nSiteCode, midnight, 25, 5, s_currents, &n);
  T_NAV_INFO_vRestoreJump(&saved);
  // A short series is refused as a whole, because the loop below reads a fixed number of samples.
  if (e != TC_OK || n < NAV_INFO_VENDOR_SAMPLES) return FALSE;
  for (U32 i = 0; i < NAV_INFO_VENDOR_SAMPLES; i++) {
    s_value[i] = st.bGraphIsTideStation ? s_tides[i].dHeight : s_currents[i].dSpeed;
    s_direction[i] = st.bGraphIsTideStation ? 0 : s_currents[i].dDirection;
  }
  const NAV_INFO_SERIES s = {st.bGraphIsTideStation, NAV_INFO_VENDOR_SAMPLES, 40, s_value, s_direction};
  T_NAV_INFO_vDrawSeries(st.pGraphBitmap, &s, st.nGraphDate, st.nLocalTimeOffset, nullptr);
  return TRUE;
}

// ---- the object list

static XP_OBJSLIST_CONTEXT s_list;  // chart information task only

// Adds the collected descriptions as lines, dropping repeats. The first land description is
// remembered so that a later coast description can replace it in place; a coast that comes before
// the land is listed as an ordinary line.
void T_NAV_INFO_vConvertObjectList(XP_OBJSLIST_CONTEXT* pList)
{
  static char s_description[XP_TEXT], s_land[NAV_INFO_LINE_BYTES * 2];
  bool haveLand = false;
  const XP_OBJSLIST_INFO& o = pList->sObjsInfo;
  for (SINT i = 0; i < o.iMaxLines && i < XP_MAX_OBJECTS && s_open(); i++) {
    const XP_OBJ_DESCR& d = o.sObjDescr[i];
    memset(s_description, 0, sizeof s_description);
    SINT flag = 1;
    // Objects without a readable description are passed over, and the rest still get their lines.
    if (xp_GetNaturalLanguageString(&d, s_description, &flag) != XP_SUCCESS || !s_description[0]) continue;
    s_description[sizeof s_description - 1] = 0;
    // Only the first object code of a description decides whether it counts as land or coast.
    const XP_OBJECT_CODE code = d.uiObjCode[0];
    if (code == OBJ_CODE_LAND && !haveLand) {
      haveLand = true;
      // Room for 86 characters and the terminator, matching the 86 bytes that the coast search
      // below compares.
      char cut[NAV_INFO_LINE_BYTES - 1];
      snprintf(cut, sizeof cut, "%.86s", s_description);
      s_lineForm(cut, s_land, sizeof s_land);
      if (!T_NAV_INFO_bAddNarrowLine(nullptr, s_description, 0, nullptr)) return;
      continue;
    }
    if (code == OBJ_CODE_COAST && haveLand) {
      // the coast's description takes the land text's line
      L_MUTEX_LockWait(RES_NAV_INFO);
      // The search and the swap happen under one lock, so the line cannot be freed or moved by
      // another task between finding and replacing it.
      NAV_INFO_STATE& s = g_NAV_Info;
      U32 k = 0;
      while (k < s.nCount && !(s.sLine[k] && memcmp(s.sLine[k], s_land, NAV_INFO_LINE_BYTES - 2) == 0)) k++;
      if (k < s.nCount) {
        char* c = (char*)H_MEMORY_pvMalloc(NAV_INFO_LINE_BYTES);
        char cut[NAV_INFO_LINE_BYTES - 1];
        snprintf(cut, sizeof cut, "%.86s", s_description);
        if (c) s_lineForm(cut, c, NAV_INFO_LINE_BYTES);
        // The old text is freed only once its replacement exists, and only if the list owns it. If
        // the allocation failed, the land text stays in place.
        if (c && s.bMallocedLine[k]) H_MEMORY_vFree(s.sLine[k]);
        if (c) s.sLine[k] = c, s.bMallocedLine[k] = TRUE;
      }
      L_MUTEX_Unlock(RES_NAV_INFO);
      if (k >= s.nCount) return;
      continue;
    }
    static char s_wide[2 * XP_TEXT + 2];
    s_lineForm(s_description, s_wide, sizeof s_wide);
    // Neighbouring features often share a description, so a text already in the list is not added
    // again.
    if (T_NAV_INFO_bLineExists(s_wide)) continue;
    if (!T_NAV_INFO_bAddNarrowLine(nullptr, s_description, 0, nullptr)) return;
  }
}

typedef ERRORCODE (*FIND_FN)(MAPCONTEXT2*, FEATURECONTEXT2*, SEARCHCONTEXT2*, BOOL);

// One kind of feature near the point into the list, then its lines.
static void s_objects(MAPCONTEXT2* m, POINT pt, double dRadius, SINT iKind, FIND_FN find, int nLeaveOut)
{
  // The list context is reused by all three kinds of search; without this reset the objects of the
  // previous kind would be listed again.
  xp_reset_objectinfo_list(&s_list);
  s_list.sSearchCtx = SEARCHCONTEXT2{};
  s_list.sSearchCtx.sCriteria.lLongitudeCoordinates = pt.x;
  s_list.sSearchCtx.sCriteria.lLatitudeCoordinates = pt.y;
  s_list.sSearchCtx.sCriteria.usVALFLAG = 2;  // soundings and plain points alike
  s_list.sSearchCtx.sCriteria.fMaxDistance = (FLOAT)dRadius;
  // The first call starts the search and later calls continue it through the same search context,
  // which must therefore not be touched inside the loop.
  for (BOOL first = TRUE; s_open() && find(m, &s_list.sFeatureCtx, &s_list.sSearchCtx, first) == CH2_SUCCESS; first = FALSE) {
    const UCHAR cls = s_list.sFeatureCtx.sFeatureRecordInfo.ucS57Type;
    // Soundings are dropped from the point search only, where the kind is 1.
    if (cls == OBJ_CLASS_SOUNDING && iKind == 1) continue;
    // The class is unsigned, so a leave-out value of -1 matches nothing; the line search uses this
    // to keep every class.
    if ((int)cls == nLeaveOut) continue;
    xp_load_object_info(m, &s_list, iKind);
  }
  T_NAV_INFO_vConvertObjectList(&s_list);
}

// Adapts the point search to the FIND_FN signature, so that s_objects can run one loop for points,
// areas and lines despite their different arguments.
static ERRORCODE s_findPoint(MAPCONTEXT2* m, FEATURECONTEXT2* f, SEARCHCONTEXT2* s, BOOL first)
{
  return ch2_FindPoint(m, 0, f, s, first, FALSE, TRUE);
}
static ERRORCODE s_findArea(MAPCONTEXT2* m, FEATURECONTEXT2* f, SEARCHCONTEXT2* s, BOOL first)
{
  return ch2_FindArea(m, 0, f, s, first, FALSE, TRUE, 0);
}
static ERRORCODE s_findLine(MAPCONTEXT2* m, FEATURECONTEXT2* f, SEARCHCONTEXT2* s, BOOL first)
{
  return ch2_FindLine(m, 0, f, s, first, FALSE, TRUE, 0);
}

// ---- port services

ERRORCODE T_NAV_INFO_eGetPortServices(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2, SINT nPortCode)
{
  char text[TOKEN_BYTES];
  // The telephone number comes from the second table only; without that table, or without a number
  // in it, the services are still listed.
  if (pBluePagesTable2 && nPortCode >= 0 &&
      bp_GetOtherDataByName(pBluePagesTable2, (uint32_t)nPortCode, "Tel.", text, sizeof text) == BP_OK &&
      !T_NAV_INFO_bAddNarrowLine(nullptr, text, 0, "TEL: "))
    return BP_ERROR;
  static BP_SERVICE_TREE s_tree;
  // Element 0 holds the count and the codes follow from element 1, hence the extra place. With a
  // count of 2 the codes are in elements 1 and 2.
  static uint16_t s_principal[BP_MAX_SERVICES + 1], s_sub[BP_MAX_SERVICES + 1];
  uint32_t e = bp_GetPortBPServices(pBluePagesTable, (uint32_t)nPortCode, &s_tree, BP_MAX_SERVICES);
  if (e != BP_OK) return e;
  e = bp_GetPortPrincipalServices(&s_tree, s_principal, BP_MAX_SERVICES);
  if (e != BP_OK) return e;
  for (U32 i = 0; i < s_principal[0]; i++) {
    // A name that cannot be read skips that service together with its sub-services. A refused line
    // is different: it ends the listing with BP_ERROR, which also stops s_sites.
    if (bp_GetToken(pBluePagesTable, s_principal[1 + i], text, sizeof text) != BP_OK) continue;
    if (!T_NAV_INFO_bAddNarrowLine(nullptr, text, 1, nullptr)) return BP_ERROR;
    if (bp_GetPortSubServices(&s_tree, s_principal[1 + i], s_sub, BP_MAX_SERVICES) != BP_OK) continue;
    for (U32 k = 0; k < s_sub[0]; k++) {
      if (bp_GetToken(pBluePagesTable, s_sub[1 + k], text, sizeof text) != BP_OK) continue;
      if (!T_NAV_INFO_bAddNarrowLine(nullptr, text, 2, nullptr)) return BP_ERROR;
    }
  }
  return BP_OK;
}

// ---- tide and current stations

static const char* s_tideLabel(int32_t t)
{
  static const char* const labels[7] = {"High Tide: ", "Low Tide: ", "Up Tide: ", "Down Tide: ", "Rising Tide: ", "Falling Tide: ", "No Tide: "};
  // The type comes from the chart data, so it is range-checked before it indexes the labels.
  return t >= 0 && t < 7 ? labels[t] : "Unknown: ";
}
static const char* s_currentLabel(int32_t t)
{
  static const char* const labels[9] = {"Max Flood:", "Max Ebb:", "Slack Before Flood:", "Slack Before Ebb:", "Flood Current:",
                                        "Ebb Current:", "Indirect Current:", "Slack:", "No Current:"};
  return t >= 0 && t < 9 ? labels[t] : "Unknown";
}

// The time of day of an event's packed local time.
static void s_eventTime(int32_t packed, S32 nOffset, char* out)
{
  // The packed form is hhmmss and the seconds are dropped: 143000 gives 14 and 30.
  const int32_t hh = packed / 10000, mm = packed / 100 % 100;
  // Taking off the offset turns local time into universal time, and two whole days keep the value
  // positive without changing the time of day. 14:30 with offset 3600 gives 221400, which is two
  // days and 13:30.
  const time_t t = (time_t)((hh * 60 + mm) * 60 - nOffset + 172800);
  out[0] = 0;
  T_INFO_vFormatTimeAscii(t, FALSE, TRUE, out, nullptr, nullptr, FALSE);
}

// The station becomes the graph's when none is drawn yet and no photo is shown.
static void s_graphStation(BPTABLE* t, S32 site, BOOLEAN bTide, S32 nNow, S32 nOffset)
{
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_STATE& s = g_NAV_Info;
  // Tested under the lock, since the view may have closed meanwhile. The first station drawn
  // successfully keeps the graph; after a failed drawing the flag stays FALSE and the next station
  // gets its turn.
  if (s.bActive && !s.bPhotoPresent && !s.bGraphPresent) {
    s.pBluePagesTable = t, s.nSiteCode = site, s.bGraphIsTideStation = bTide, s.nGraphDate = nNow;
    s.nLocalTimeOffset = nOffset;
    // A station whose drawing failed leaves its bitmap behind, so it is released before the
    // pointer is replaced.
    H_MEMORY_vFree(s.pGraphBitmap);
    s.pGraphBitmap = G_BUFFERS_pCreateBitmap(NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H, nullptr, g_NAV_INFO_aSharedBitmapBuffer);
    s.bGraphPresent = T_NAV_INFO_bDrawGraph();
  }
  L_MUTEX_Unlock(RES_NAV_INFO);
}

// The station's local offset from 'SLTZ' and 'SDST' when both are there; FALSE on a refused line.
static BOOLEAN s_station(BPTABLE* t, S32 site, BOOLEAN bTide)
{
  S32 zone = 0, dst = 0;
  // The zone is in minutes and the offset in seconds: zone 60 with summer time gives 3600 + 3600 =
  // 7200. If either value is missing, the table keeps the offset it already has.
  if (s_valid("SLTZ", &zone) && s_valid("SDST", &dst)) t->HarmonicInfoTable.LocalTimeOffset = zone * 60 + (dst ? 3600 : 0);
  const S32 offset = t->HarmonicInfoTable.LocalTimeOffset;
  S32 now = 0;
  // Without a current time there are no events and no graph, but the result is still TRUE, so the
  // caller goes on to the next site.
  if (s_valid("IDTM", &now)) {
    char time[32], text[96], unitText[24] = "";
    uint32_t n = 0;
    if (bTide) {
      static TC_TIDE s_events[TIDE_EVENTS];
      const UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DEPTH);
      s_unitText(unit, unitText, sizeof unitText);
      // A failed calculation counts as a day without events, and the graph is still attempted
      // afterwards.
      if (tc_DailyTidesByPortCode(t, site, now, s_events, TIDE_EVENTS, &n) != TC_OK) n = 0;
      for (uint32_t i = 0; i < n; i++) {
        // Type 6 is the "No Tide" entry of s_tideLabel and carries nothing to list.
        if (s_events[i].s32Type == 6) continue;
        s_eventTime(s_events[i].s32Time, offset, time);
        snprintf(text, sizeof text, "%s %3.2f%s", time, dGenericConvert(s_events[i].dHeight, U_METRES, unit), unitText);
        if (!T_NAV_INFO_bAddNarrowLine(nullptr, text, 0, s_tideLabel(s_events[i].s32Type))) return FALSE;
      }
    } else {
      static TC_CURRENT s_events[CURRENT_EVENTS];
      const UNIT_TYPE speed = H_DATABASE_CurrentUnits(D_SPEED), heading = H_DATABASE_CurrentUnits(D_HEADING);
      char headingText[24] = "";
      s_unitText(speed, unitText, sizeof unitText);
      s_unitText(heading, headingText, sizeof headingText);
      F32 variation = 0;
      if (heading == U_DEG_MAGNETIC) NAV_DRAW_bFloat("IMGV", &variation);
      if (tc_DailyCurrentsByPortCode(t, site, now, s_events, CURRENT_EVENTS, &n) != TC_OK) n = 0;
      for (uint32_t i = 0; i < n; i++) {
        const TC_CURRENT& e = s_events[i];
        // Type 8 is the "No Current" entry of s_currentLabel.
        if (e.s32Type == 8) continue;
        s_eventTime(e.s32Time, offset, time);
        int k = snprintf(text, sizeof text, "%s", time);
        // At zero speed only the time is shown, since a slack has no direction. A negative
        // direction is left out as well.
        if (e.dSpeed > 0) {
          k += snprintf(text + k, sizeof text - (size_t)k, " %3.2f%s", dGenericConvert(e.dSpeed, U_KNOTS, speed), unitText);
          if (e.dDirection >= 0) {
            // Adding 360 before the remainder keeps the result from going negative: direction 5
            // with variation 10 gives 355, and direction 350 with variation -15 gives 5.
            const double dir = heading == U_DEG_MAGNETIC ? fmod(e.dDirection + 360.0 - variation, 360.0) : e.dDirection;
            snprintf(text + k, sizeof text - (size_t)k, " %03.0f%s", dir, headingText);
          }
        }
        if (!T_NAV_INFO_bAddNarrowLine(nullptr, text, 2, s_currentLabel(e.s32Type))) return FALSE;
      }
    }
    // Done after the lines, with the same offset they were formatted with, so the graph and the
    // listed times agree.
    s_graphStation(t, site, bTide, now, offset);
  }
  return TRUE;
}

// ---- port-service sites

static void s_sites(BPTABLE* t, BPTABLE* t2, POINT pt, double dRadius, S32 north, S32 east)
{
  uint16_t found[SITES_ASKED + 1] = {};
  if (bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr) != BP_OK ||
      bp_GetClosestPortCodes(t, pt.x, pt.y, found, SITES_ASKED) != BP_OK)
    return;
  // Element 0 is the number of sites found, at most the five asked for.
  for (U32 i = 0; i < found[0] && s_open(); i++) {
    const uint32_t site = found[1 + i];
    BP_POINT at{};
    if (bp_GetPortCoord(t, site, &at) != BP_OK) return;
    const POINT p = {(PIXEL)at.x, (PIXEL)at.y};
    double d = 0;
    // Leaving at the first site beyond the radius relies on the codes coming nearest first; in any
    // other order nearer sites would be lost.
    if (!s_distance(&pt, &p, &d) || d > dRadius) return;
    POSITION shown{};
    // The distance was measured in the chart's own coordinates; the position shown to the user has
    // the map offset taken out again.
    const POINT unshifted = T_CHART_INFO_ptRemoveOffset(p, north, east);
    nv_MeterToDegr(&unshifted, &shown);
    int32_t q = 0;
    char name[SITE_NAME_BYTES];
    if (bp_GetSiteQualifier(t, site, &q) != BP_OK || bp_GetPortName(t, site, name, sizeof name) != BP_OK) return;
    static char s_wide[2 * SITE_NAME_BYTES + 2];
    s_lineForm(name, s_wide, sizeof s_wide);
    if (T_NAV_INFO_bLineExists(s_wide)) return;
    static const char* const prefixes[] = {"", "PORT: ", "POINT OF INTEREST: ", "LAKE OR POND: ", "TOWN: ", "TIDE STATION: ",
                                           "CURRENT STATION: "};
    // The qualifier indexes the prefixes directly, so their order must follow the site constants.
    // Values outside the range get no prefix.
    const char* prefix = q >= 0 && q <= CURRENT_STATION ? prefixes[q] : "";
    if (!T_NAV_INFO_bAddNarrowLine(nullptr, name, 0, prefix) || !T_NAV_INFO_bPositionLines(&shown, 0)) return;
    if (q == PORT && T_NAV_INFO_eGetPortServices(t, t2, (SINT)site) != BP_OK) return;
    if ((q == TIDE_STATION || q == CURRENT_STATION) && !s_station(t, (S32)site, q == TIDE_STATION)) return;
  }
}

// ---- the port-service guide's entries

typedef struct {
  const char *sPrefix;
  U16 u16Attribute;
  const char *sListSep, *sPostfix;
  // Rows with the same line type build one line together, in table order.
  PSG_LINE_TYPE eLineType;
} PSG_INFO_FORMAT;

// For each attribute found, the prefix, value and postfix are appended to its line. The three
// PSG_LINE_CITY_STATE_ZIP rows must keep their order: values A, B and C become "A, B C".
static const PSG_INFO_FORMAT s_PsgInfoFormat[13] = {
    {"-", 204, "", "-", PSG_LINE_CATSER},
    {"--", 205, ", ", "--", PSG_LINE_CATSUB},
    {"", 109, "", "", PSG_LINE_OBJNAM},
    {"", 223, "", "", PSG_LINE_STRNAM},
    {"", 224, "", ", ", PSG_LINE_CITY_STATE_ZIP},
    {"", 226, "", " ", PSG_LINE_CITY_STATE_ZIP},
    {"", 202, "", "", PSG_LINE_CITY_STATE_ZIP},
    {"", 106, "", "", PSG_LINE_NATION},
    {"tel: ", 221, "", "", PSG_LINE_TELNUM},
    {"toll-free: ", 212, "", "", PSG_LINE_FRENUM},
    {"fax: ", 211, "", "", PSG_LINE_FAXNUM},
    {"email: ", 210, "", "", PSG_LINE_E_MAIL},
    {"http://", 222, "", "", PSG_LINE_WEBSIT},
};

enum { PSG_LINE_BYTES = 512 };

// Appends a value with every '&' made "and".
static void s_appendValue(char* line, const char* value, size_t n)
{
  size_t k = strlen(line);
  // Stops at n because a value need not be terminated, and keeps four bytes spare, enough for
  // "and" and the closing zero. Longer values are cut.
  for (size_t i = 0; i < n && value[i] && k + 4 < PSG_LINE_BYTES; i++) {
    if (value[i] == '&') memcpy(line + k, "and", 3), k += 3;
    else line[k++] = value[i];
  }
  line[k] = 0;
}
static void s_append(char* line, const char* s) { snprintf(line + strlen(line), PSG_LINE_BYTES - strlen(line), "%s", s); }

// One guide entry's lines; FALSE when its attributes cannot be read.
static BOOLEAN s_psgObject(MAPCONTEXT2* m, FEATURECONTEXT2* f, const RESOURCECONTEXT2* pResource)
{
  static char s_lines[PSG_LINE_COUNT][PSG_LINE_BYTES];
  static ATTRIBUTEINFO2 s_info;
  bool present[PSG_LINE_COUNT] = {};
  for (auto& l : s_lines) l[0] = 0;
  for (const PSG_INFO_FORMAT& r : s_PsgInfoFormat) {
    const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &s_info, r.u16Attribute);
    // Codes below 0x10000000 give up the whole entry; from there upward, anything but success only
    // leaves this attribute out.
    if (e < 0x10000000u) return FALSE;
    if (e != CH2_SUCCESS) continue;
    char* line = s_lines[r.eLineType];
    s_append(line, r.sPrefix);
    const auto& v = s_info.uAttributeValue;
    switch (s_info.ucAttributeType) {
      case CH2_ATTR_ENUM: {
        const char* t = ch2_GetAttributeEnumText(r.u16Attribute, v.ucEnum);
        if (t) s_appendValue(line, t, strlen(t));
        break;
      }
      case CH2_ATTR_LIST:
        for (SINT k = 0; k < v.sList.iNoInList && k < CH2_ATTRIBUTE_TEXT; k++) {
          if (k) s_append(line, r.sListSep);
          const char* t = ch2_GetAttributeEnumText(r.u16Attribute, v.sList.ucAttributeListValue[k]);
          if (t) s_appendValue(line, t, strlen(t));
        }
        break;
      case CH2_ATTR_TEXT: {
        const SINT n = v.sString.iNoOfCharsInString;
        // The count comes from the chart file, so it is held between 0 and the size of the text
        // field before it is used as a length.
        s_appendValue(line, v.sString.cString, n < 0 ? 0 : n > (SINT)CH2_ATTRIBUTE_TEXT ? (size_t)CH2_ATTRIBUTE_TEXT : (size_t)n);
        break;
      }
      case CH2_ATTR_RESOURCE_ID: {
        UCHAR text[PSG_VALUE_BYTES] = {};
        // Passed in as the room available, less one byte for the terminator, and read back as the
        // length of the text.
        UINT16 len = sizeof text - 1;
        if (pResource && ch2_GetResourceText((UINT16)v.ulResourceId, pResource, text, &len) == CH2_SUCCESS)
          s_appendValue(line, (const char*)text, len < sizeof text ? len : sizeof text - 1);
        break;
      }
      default: break;
    }
    s_append(line, r.sPostfix);
    present[r.eLineType] = true;
  }
  // Static because the joined text and its widened form take several times the size of all the
  // lines, too much to put on a task's stack.
  static char s_joined[(int)PSG_LINE_COUNT * (int)PSG_LINE_BYTES], s_wide[2 * sizeof s_joined + 2];
  s_joined[0] = 0;
  for (int k = 0; k < PSG_LINE_COUNT; k++)
    if (present[k]) snprintf(s_joined + strlen(s_joined), sizeof s_joined - strlen(s_joined), "%s", s_lines[k]);
  if (!s_joined[0]) return TRUE;
  s_lineForm(s_joined, s_wide, sizeof s_wide);
  if (T_NAV_INFO_bLineExists(s_wide)) return TRUE;
  // An empty line goes before each entry to set it apart from what is above.
  if (!T_NAV_INFO_bAddNarrowLine(nullptr, "", 0, nullptr)) return FALSE;
  for (int k = 0; k < PSG_LINE_COUNT; k++)
    if (present[k] && !T_NAV_INFO_bAddNarrowLine(nullptr, s_lines[k], 0, nullptr)) return FALSE;
  return TRUE;
}

static void s_psgServices(POINT pt, double dRadius)
{
  static MAPCONTEXT2 s_map;
  const RESOURCECONTEXT2* res = nullptr;
  // With no guide chart at the point there is nothing to add. The reads that follow have no guard
  // of their own and depend on the one the caller has armed.
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PSG, &pt, &s_map, &res)) return;
  static SEARCHCONTEXT2 s_search;
  static FEATURECONTEXT2 s_feature;
  s_search = SEARCHCONTEXT2{};
  s_search.sCriteria.ucS57Type = PSG_CLASS;
  s_search.sCriteria.usVALFLAG = 2;
  s_search.sCriteria.lLongitudeCoordinates = pt.x;
  s_search.sCriteria.lLatitudeCoordinates = pt.y;
  s_search.sCriteria.fMaxDistance = (FLOAT)dRadius;
  // An entry that cannot be read does not end the search; only the end of the results or the
  // closing of the view does.
  for (BOOL first = TRUE; s_open() && ch2_FindPoint(&s_map, PSG_SEARCH, &s_feature, &s_search, first, FALSE, TRUE) == CH2_SUCCESS;
       first = FALSE)
    if (!s_psgObject(&s_map, &s_feature, res)) continue;
}

// ---- the whole step

void T_NAV_INFO_vAddChartInfo(POINT ptMM)
{
  static MAPCONTEXT2 s_map;  // chart information task only
  // static, as the map: they outlive the chart-read guard's jump back unclobbered
  static S32 north, east;
  north = 0;
  east = 0;
  s_offset(&north, &east);
  // From here on the point is in the chart's own coordinates, which the searches need; s_sites
  // undoes the shift for display.
  const POINT pt = T_CHART_INFO_ptApplyOffset(ptMM, north, east);
  const RESOURCECONTEXT2* chart = nullptr;
  // the map is chosen from the loaded directories: no chart file is read before the guard
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &pt, &s_map, &chart)) return;
  NAV_INFO_SAVED_JUMP saved;
  T_NAV_INFO_vSaveJump(&saved);
  // A read error returns here a second time with a non-zero value. Lines added before the error
  // stay in the list, and the remaining steps are skipped.
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
    T_NAV_INFO_vRestoreJump(&saved);
    return;
  }
  {
    const S32 id = s_map.sMapHeader.iChartDeviceId;
    // These stay null when no charts are loaded or nothing is found, and are handed to xp_Init
    // like that.
    const RESOURCECONTEXT2 *psg = nullptr, *pp = nullptr;
    if (T_CHART_bChartsAreLoaded()) {
      T_CHART_bGetResourceContext(&psg, U_CHART_CACHE_s32GetPSGChartId(id));
      T_CHART_bGetResourceContext(&pp, U_CHART_CACHE_s32GetPPChartId(id));
    }
    // Must come before the object searches, because their descriptions depend on the language,
    // resources and depth unit set here.
    xp_Init(s_textLanguage(), chart, psg, pp, s_depthUnit());
    const double r = s_radius(&s_map);
    s_objects(&s_map, pt, r, 1, s_findPoint, OBJ_CLASS_NOT_LISTED);
    s_objects(&s_map, pt, r, 3, s_findArea, OBJ_CLASS_DEPTH_AREA);
    // Lines are searched to a fixed distance and with no class left out, unlike points and areas,
    // which follow the view range.
    s_objects(&s_map, pt, LINE_SEARCH_NM, 2, s_findLine, -1);
    for (U32 i = 0; i < CHART_LIST_ENTRIES && s_open(); i++) {
      BPTABLE* t = (BPTABLE*)T_CHART_pBluePagesTable(i, FALSE);
      if (t) s_sites(t, (BPTABLE*)T_CHART_pBluePagesTable(i, TRUE), pt, r, north, east);
    }
    if (s_open()) s_psgServices(pt, r);
  }
  // The normal way out must restore the previous jump target too, or a later read error would jump
  // into a function that has already returned.
  T_NAV_INFO_vRestoreJump(&saved);
}

// ---- the port at the cursor

static BPTABLE* s_lastPortTable = nullptr;  // the table of the last port found (chart information task)
// Set together with s_lastPortTable; -1 until a port has been found.
static S32 s_lastPortChart = -1;

// Finds the nearest port on the chart under the cursor. Each output may be null, and outputs are
// written only on success, so a caller's values survive a failed search.
BOOLEAN T_NAV_INFO_bFindPortAtCursor(const POINT* pptCursor, POINT* pptPort, int* pPortCode, S32* ps32ChartId, BPTABLE** ppTable)
{
  static MAPCONTEXT2 s_map;
  if (!pptCursor || !T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, pptCursor, &s_map, nullptr)) return FALSE;
  const S32 id = s_map.sMapHeader.iChartDeviceId;
  BPTABLE* t = s_tableOfChart(id, TRUE, nullptr);
  uint16_t found[2] = {};
  BP_POINT at{};
  // The filter is set on the table before each lookup because s_sites asks the same tables for
  // every kind of site, while only ports count here.
  if (!t || bp_SetSiteFilters(t, PORT, ALL_SITES, nullptr) != BP_OK || bp_GetClosestPortCodes(t, pptCursor->x, pptCursor->y, found, 1) != BP_OK ||
      found[0] != 1 || bp_GetPortCoord(t, found[1], &at) != BP_OK)
    return FALSE;
  const POINT port = {(PIXEL)at.x, (PIXEL)at.y};
  // A port exactly under the cursor is accepted without the distance calculation, so a failure of
  // that maths cannot reject it.
  if (port.x != pptCursor->x || port.y != pptCursor->y) {
    double d = 0;
    if (!s_distance(pptCursor, &port, &d) || d >= s_radius(&s_map)) return FALSE;
  }
  if (pptPort) *pptPort = port;
  if (pPortCode) *pPortCode = found[1];
  if (ps32ChartId) *ps32ChartId = id;
  if (ppTable) *ppTable = t;
  return TRUE;
}

BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pptMM, const POSITION*, POINT* pptPort, U32* pu32Code)
{
  int code = 0;
  BPTABLE* t = nullptr;
  S32 id = -1;
  if (!T_NAV_INFO_bFindPortAtCursor(pptMM, pptPort, &code, &id, &t)) return FALSE;
  // Remembered for T_NAV_INFO_bLastPort. A failed search returns earlier, so the previous port
  // stays remembered.
  s_lastPortTable = t, s_lastPortChart = id;
  if (pu32Code) *pu32Code = (U32)code;
  return TRUE;
}

BOOLEAN T_NAV_INFO_bLastPort(BPTABLE** ppTable, S32* ps32ChartId)
{
  // Before the first hit the outputs are left untouched; afterwards both pointers are written
  // without a null check.
  if (!s_lastPortTable) return FALSE;
  *ppTable = s_lastPortTable, *ps32ChartId = s_lastPortChart;
  return TRUE;
}
