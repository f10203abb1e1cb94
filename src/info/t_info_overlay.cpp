// The data-box overlays: the main readings written straight onto sonar, chart, radar and
// ice-fishing pictures in large outlined digits, and the colour pair that stays readable on
// the picture's palette. Each line is value, tenths and units along one pen; a reading that is
// not shown takes no room.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "CAstro.h"
#include "g_color.h"
#include "g_fonts.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_readout_nbr.h"
#include "t_info_seam.h"
#include "t_view_nav_seam.h"
#include "t_info_text.h"
#include "t_info_util.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const U32 ENTRY_BLACK = 32, ENTRY_WHITE = 35;
static const COLOR CHART_TEXT = 0x94B2;

typedef struct {
  BITMAP* b;
  COLOR text, outline;
  POINT pen;
  DIGITS_FORMAT format;
  U32 lang;
} OVERLAY;

// ---- colours ----

static BOOLEAN s_darkPicture(LAYER_ID v)
{
  const U32 sspl = T_INFO_u32Setting(FCC("SSPL"), 0);
  if (v == SONAR_VIEW_PRIORITY || T_INFO_bIsOneOf(v, {26, 29, 31, 34, 35, 39, 42, 55, 75, 76, 78, 81}))
    return (sspl >= 8 && sspl <= 17) || (sspl >= 19 && sspl <= 22);
  if (T_INFO_bIsOneOf(v, {23, 28, 36, 56})) return T_INFO_u32Setting(FCC("SDSC"), 0) != 2;
  if (T_INFO_bIsOneOf(v, {24, 38, 41, 57, 58})) return T_INFO_u32Setting(FCC("SSSC"), 0) != 2;
  return T_INFO_bIsOneOf(v, {25, 32, 65, RADAR_VIEW_PRIORITY});
}

U32 T_INFO_u32GetDataBoxOverlayColor(LAYER_ID eView, U32* pu32ColorOutline)
{
  const COLOR black = gCOLOR_pcolColorTable[ENTRY_BLACK], white = gCOLOR_pcolColorTable[ENTRY_WHITE];
  U32 text = black, outline = white;
  if (T_INFO_bIsOneOf(eView, {43, 44, 45, 47, 49, 50, 51, 59, 60, 61, 62})) {
    U32 pal = 0;
    const U32 source = T_INFO_SEAM_u32ChartSourceMode();
    if (H_DATABASE_bFetchU32(FCC("SPAL"), &pal, nullptr, nullptr) && pal != 1 && (source == 0 || source == 4))
      text = CHART_TEXT;
  } else if (s_darkPicture(eView)) {
    text = white, outline = black;
  }
  if (pu32ColorOutline) *pu32ColorOutline = outline;
  return text;
}

// ---- drawing a line ----

static void s_put(OVERLAY* o, const FONT_DEF* f, const char* ascii)
{
  char text[INFO_VALUE_STRING_SIZE * 2];
  U_WSTRING_vAscii2Unicode(text, ascii, sizeof text / 2 - 1, FALSE);
  G_STRING_vPutWithOutline(o->b, o->text, &o->pen, f, text, o->outline);
}

// "%0.1f" split at the decimal point: the tenths in the value face, the 32-pixel face or not at all.
static void s_value(OVERLAY* o, double v, U32 size, const char* pcFormat = "%0.1f")
{
  char text[32];
  snprintf(text, sizeof text, pcFormat, v);
  char* dot = strchr(text, '.');
  if (dot && o->format != LARGE_TENTHS) {
    char tenths[16];
    snprintf(tenths, sizeof tenths, "%s", dot);
    *dot = 0;
    s_put(o, T_INFO_pFont(size), text);
    if (o->format == SMALL_TENTHS) s_put(o, T_INFO_pFont(32), tenths);
    return;
  }
  s_put(o, T_INFO_pFont(size), text);
}

static void s_units(OVERLAY* o, const char* units) { s_put(o, T_INFO_pFont(21), units); }

// Ends a drawn line: the pen goes back to the left and on by the line's step.
static void s_next(OVERLAY* o, S32 x0, S32 step)
{
  o->pen.x = (PIXEL)x0;
  o->pen.y = (PIXEL)(o->pen.y + step);
}

static BOOLEAN s_item(FOURCHARID box, F32* pf)
{
  U32 item = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(box, &item, nullptr, nullptr) || item == 0) return FALSE;
  DB_DATA_TYPE v = {};
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(item, &v, &valid, &a) || !valid) return FALSE;
  *pf = a.DataType == D_PERCENT || H_DATABASE_DataType(a.DataType) == DF_UNSIGNED32 ? (F32)v.u32Val : v.fVal;
  return TRUE;
}

static const char* s_unitText(UNIT_TYPE u, U32 lang) { return H_DATABASE_pcUnitsString(u, lang); }

static UNIT_TYPE s_depthUnits(void)
{
  const U32 u = T_INFO_u32Setting(FCC("YUDP"), U_FEET);
  return u == U_METRES || u == U_FATHOMS ? (UNIT_TYPE)u : U_FEET;
}

static UNIT_TYPE s_speedUnits(void)
{
  const U32 u = T_INFO_u32Setting(FCC("SUSP"), U_MPH);
  return u == U_KNOTS || u == U_KPH ? (UNIT_TYPE)u : U_MPH;
}

static UNIT_TYPE s_tempUnits(void)
{
  return T_INFO_u32Setting(FCC("SUTE"), U_CELSIUS) == U_FAHRENHEIT ? U_FAHRENHEIT : U_CELSIUS;
}

static BOOLEAN s_depthLine(OVERLAY* o)
{
  F32 v = 0;
  if (!s_item(FCC("BDEP"), &v)) return FALSE;
  const UNIT_TYPE u = s_depthUnits();
  s_value(o, dConvertFromInternal(v, D_DEPTH, u), 62);
  s_units(o, u == U_FEET ? "ft" : s_unitText(u, o->lang));
  return TRUE;
}

static BOOLEAN s_speedLine(OVERLAY* o, U32 size)
{
  F32 v = 0;
  if (!s_item(FCC("BSPD"), &v)) return FALSE;
  const UNIT_TYPE u = s_speedUnits();
  s_value(o, dConvertFromInternal(v, D_SPEED, u), size);
  s_units(o, s_unitText(u, o->lang));
  return TRUE;
}

static BOOLEAN s_tempLine(OVERLAY* o)
{
  F32 v = 0;
  if (!s_item(FCC("BTMP"), &v)) return FALSE;
  const UNIT_TYPE u = s_tempUnits();
  s_value(o, dConvertFromInternal(v, D_TEMPERATURE, u), 44);
  s_units(o, s_unitText(u, o->lang));
  return TRUE;
}

static BOOLEAN s_timeLine(OVERLAY* o, U32 size)
{
  U32 now = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid, nullptr) || !valid) return FALSE;
  char text[24] = "";
  T_INFO_vFormatTimeAscii((time_t)now, FALSE, FALSE, text, nullptr, nullptr, FALSE);
  s_put(o, T_INFO_pFont(size), text);
  return TRUE;
}

static BOOLEAN s_navigating(void) { return T_INFO_u32Setting(FCC("INIP"), 0) != 0; }

static BOOLEAN s_distanceLine(OVERLAY* o)
{
  F32 v = 0;
  BOOLEAN valid = FALSE;
  if (!s_navigating() || !H_DATABASE_bFetchFloat(FCC("IDTG"), &v, &valid, nullptr) || !valid) return FALSE;
  const U32 suds = T_INFO_u32Setting(FCC("SUDS"), U_STAT_MILES);
  const UNIT_TYPE u = suds == 3 ? U_NAUT_MILES : suds == 4 ? U_KM : U_STAT_MILES;
  s_value(o, dConvertFromInternal(v, D_DISTANCE, u), 44);
  s_units(o, s_unitText(u, o->lang));
  return TRUE;
}

static BOOLEAN s_headingLine(OVERLAY* o)
{
  F32 v = 0;
  if (!s_item(FCC("BHDG"), &v)) return FALSE;
  if (T_INFO_u32Setting(FCC("SUHD"), U_DEG_TRUE) != U_DEG_MAGNETIC) {
    s_value(o, v, 44, "%0.0f");
    s_units(o, s_unitText(U_DEG_TRUE, o->lang));
    return TRUE;
  }
  F32 var = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &var, &valid, nullptr)) {
    s_put(o, T_INFO_pFont(44), "---");
  } else {
    const double m = fmod((double)v + 360.0 - var, 360.0);
    s_value(o, m >= 359.5 ? 0.0 : m, 44, "%0.0f");
  }
  s_units(o, s_unitText(U_DEG_MAGNETIC, o->lang));
  return TRUE;
}

static OVERLAY s_start(BITMAP* b, LAYER_ID view, S32 x, S32 y)
{
  OVERLAY o = {};
  o.b = b;
  U32 outline = 0;
  o.text = (COLOR)T_INFO_u32GetDataBoxOverlayColor(view, &outline);
  o.outline = (COLOR)outline;
  o.pen = POINT{(PIXEL)x, (PIXEL)y};
  o.format = (DIGITS_FORMAT)T_INFO_u32Setting(FCC("SFMT"), SMALL_TENTHS);
  o.lang = (U32)nCurrentLanguage();
  return o;
}

static S32 s_chirpRaise(void)
{
  if (!T_INFO_bChirpLabelOn()) return 0;
  const FONT_DEF* f17 = T_INFO_pFont(17);
  return (S32)G_FONTS_u32GetHeight(f17) - (S32)G_FONTS_u32GetAscenderHeight(f17) + 4;
}

static BOOLEAN s_timeShown(LAYER_ID view, BOOLEAN chartOrRadar)
{
  if (T_INFO_bIsOneOf(view, {33, 38, 39, 41, 42})) return FALSE;
  return !(chartOrRadar && s_navigating());
}

// ---- the overlays ----

void T_INFO_vDrawSonarDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView)
{
  if (!pBitmap || T_INFO_eDataBoxOption() == DATA_BOXES_OFF) return;
  OVERLAY o = s_start(pBitmap, eView, 10, 12 + s_chirpRaise());
  if (s_timeShown(eView, FALSE) && s_timeLine(&o, 32)) s_next(&o, 10, 39);
  if (s_tempLine(&o)) s_next(&o, 10, 51);
  if (s_speedLine(&o, 44)) s_next(&o, 10, 51);
  s_depthLine(&o);
}

static void s_radarOverlay(OVERLAY* o)
{
  if (T_INFO_bFCIDNonZero(FCC("ICAC"))) o->pen.y = (PIXEL)(o->pen.y - 45);
  if (s_depthLine(o)) s_next(o, 10, -58);
  if (s_speedLine(o, 44)) s_next(o, 10, -58);
  if (s_headingLine(o)) s_next(o, 10, -59);
  s_distanceLine(o);
}

void T_INFO_vDrawChartDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView)
{
  if (!pBitmap || T_INFO_eDataBoxOption() == DATA_BOXES_OFF) return;
  if (eView == RADAR_VIEW_PRIORITY) {
    OVERLAY o = s_start(pBitmap, eView, 10, 408);
    return s_radarOverlay(&o);
  }
  OVERLAY o = s_start(pBitmap, eView, 10, 13 + (T_VIEW_SEAM_bIsMyInstrumentView(eView) ? 86 : 0));
  if (s_timeShown(eView, TRUE) && s_timeLine(&o, 32)) s_next(&o, 10, 40);
  if (s_distanceLine(&o)) s_next(&o, 10, 52);
  if (s_headingLine(&o)) s_next(&o, 10, 52);
  if (s_speedLine(&o, 44)) s_next(&o, 10, 52);
  s_depthLine(&o);
}

// ---- ice fishing: sun and moon ----

static const ICON* const aMoonPhaseIcon[8] = {nullptr, &QZ_Moon_Phase_New, nullptr, &QZ_Moon_Phase_First,
                                              nullptr, &QZ_Moon_Phase_Full, nullptr, &QZ_Moon_Phase_Third};

static void s_icon(OVERLAY* o, const ICON* icon)
{
  if (!icon) return;
  G_ICON_vPut(o->b, icon, &o->pen);
  o->pen.x = (PIXEL)(o->pen.x + (S32)G_ICON_u32GetWidth(icon) + 6);
}

static time_t s_dayTime(const struct tm* day, U32 hour, U32 minute, int plusDays)
{
  struct tm t = *day;
  t.tm_hour = (int)hour, t.tm_min = (int)minute, t.tm_sec = 0;
  t.tm_mday += plusDays;
  return timegm(&t);
}

// Today's sunrise and sunset and tomorrow's sunrise, in the unit's local time.
typedef struct {
  U32 riseHour, riseMinute, setHour, setMinute, nextRiseHour, nextRiseMinute;
} SUN_TIMES;

// The next sunrise or sunset after now, as a local time text with the AM/PM marker.
static void s_nextSunEvent(char* out, U32 size, const SUN_TIMES* sun, const struct tm* local, time_t now)
{
  const time_t rise = s_dayTime(local, sun->riseHour, sun->riseMinute, 0);
  const time_t set = s_dayTime(local, sun->setHour, sun->setMinute, sun->setHour < 12 ? 1 : 0);
  U32 hour = sun->riseHour, minute = sun->riseMinute;
  if (now >= rise && now < set) {
    hour = sun->setHour, minute = sun->setMinute;
  } else if (now >= set) {
    U32 d = 0, m = 0, y = 0;
    if (!ASTRO_bGetDateTomorrow(&d, &m, &y)) {
      snprintf(out, size, "----");
      return;
    }
    hour = sun->nextRiseHour, minute = sun->nextRiseMinute;
  }
  const U32 h12 = hour % 12 == 0 ? 12 : hour % 12;
  snprintf(out, size, "%u:%02u", h12, minute);
  T_INFO_SEAM_vAddAmPm(out, size, (int)hour);
}

static BOOLEAN s_sunAndMoon(OVERLAY* o, BOOLEAN sonarView)
{
  F32 lat = 0, lon = 0;
  BOOLEAN vl = FALSE, vn = FALSE, vt = FALSE;
  U32 now = 0;
  if (!H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, &vl, nullptr) || !vl) return FALSE;
  if (!H_DATABASE_bFetchFloat(FCC("ILND"), &lon, &vn, nullptr) || !vn) return FALSE;
  if (!H_DATABASE_bFetchU32(FCC("IDTM"), &now, &vt, nullptr) || !vt) return FALSE;
  S32 zone = 0;
  BOOLEAN dst = FALSE;
  H_DATABASE_bFetchS32(FCC("SLTZ"), &zone, nullptr, nullptr);
  H_DATABASE_bFetchBoolean(FCC("SDST"), &dst, nullptr, nullptr);
  // the unit's own zone, never the PC's: the almanac answers in it
  const double zoneHours = zone / 60.0 + (dst ? 1 : 0);
  const time_t local = (time_t)now + (time_t)zone * 60 + (dst ? 3600 : 0);
  struct tm day = {};
  gmtime_r(&local, &day);
  const U32 year = (U32)day.tm_year + 1900, month = (U32)day.tm_mon + 1, mday = (U32)day.tm_mday;
  SUN_TIMES sun = {};
  if (!ASTRO_bGetSunriseSunsetTimes(lat, lon, year, month, mday, zoneHours, &sun.riseHour, &sun.riseMinute,
                                    &sun.setHour, &sun.setMinute, &sun.nextRiseHour, &sun.nextRiseMinute))
    return FALSE;
  U32 phase = 0, phaseMonth = 0, phaseDay = 0;
  if (sonarView && ASTRO_bGetNextMoonPhase(lat, lon, year, month, mday, zoneHours, &phase, &phaseMonth, &phaseDay)) {
    char date[12];
    snprintf(date, sizeof date, "%02u/%02u", phaseMonth, phaseDay);
    s_icon(o, aMoonPhaseIcon[phase & 7]);
    s_put(o, T_INFO_pFont(32), date);
    s_next(o, 10, 40);
  }
  char text[24];
  s_nextSunEvent(text, sizeof text, &sun, &day, local);
  s_icon(o, o->text == gCOLOR_pcolColorTable[ENTRY_BLACK] ? &QZ_Sunrise_Sunset_Icon_Ornax_9_White
                                                          : &QZ_Sunrise_Sunset_Icon_Ornax_9);
  s_put(o, T_INFO_pFont(32), text);
  s_next(o, 10, 40);
  return TRUE;
}

void T_INFO_vDrawIceDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView)
{
  if (!pBitmap || T_INFO_eDataBoxOption() == DATA_BOXES_OFF) return;
  const BOOLEAN sonarView =
      eView == SONAR_VIEW_PRIORITY || T_INFO_bIsOneOf(eView, {26, 29, 31, 34, 35, 55, 75, 76, 78, 81});
  OVERLAY o = s_start(pBitmap, eView, 10, 13 + (sonarView ? s_chirpRaise() : 0));
  s_sunAndMoon(&o, sonarView);
  if (s_timeLine(&o, 44)) s_next(&o, 10, 57);
  F32 battery = 0;
  if (s_item(FCC("BBAT"), &battery)) {
    char text[12];
    snprintf(text, sizeof text, "%d", (int)battery);
    s_put(&o, T_INFO_pFont(44), text);
    s_units(&o, "%");
    s_next(&o, 10, 57);
  }
  s_depthLine(&o);
}
