// Readout value formatting: any settings or live item as text in the user's units, with the
// number of decimals that suits its magnitude, measured in the caller's fonts; and the time,
// date, distance and depth texts of callers that hold a value rather than an item.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "t_info.h"
#include "t_info_seam.h"
#include "t_info_nbr.h"
#include "t_info_text.h"
#include "t_info_util.h"
#include "u_wstring.h"

enum { ASCII_SIZE = 64, WIDE_VALUE_CHARS = (INFO_VALUE_STRING_SIZE - 2) / 2 };

static const char s_empty[4] = {0, 0, 0, 0};
static const char* const s_dashes = "---";

namespace {
// One item being formatted: its value read as a number, and the outputs built so far.
struct Item {
  FOURCHARID fcid;
  DB_DATA_TYPE raw;
  BOOLEAN valid;
  DATA_TYPE type;
  double v;
  DIGITS_FORMAT format;
  U32 lang;
  char ascii[ASCII_SIZE];
  const char* units;
};
}  // namespace

// ---- small helpers ----

// How an item's word is read (the database's own table is fatal for some kinds, so not asked).
static bool s_isFloat(DATA_TYPE t)
{
  switch (t) {
    case D_RPM: case D_ENGINE_PRESSURE: case D_WIND_SPEED: return true;
    case D_DATETIME: case D_TIME: case D_LONG_TIME: case D_MAILBOX: case D_FCID: case D_SAT_DATA:
    case D_FREQUENCY: case D_PERCENT: case D_SIGNED32: case D_ELEVATION_ANGLE: case D_POSITION_LAT_MM:
    case D_POSITION_LON_MM: case D_POSITION: case D_WAYPOINT: case D_UNSIGNED32: case D_FIXED_POINT:
      return false;
    default: return t >= D_TEMPERATURE && t <= D_DISTANCE_SHORT;
  }
}

static double s_number(DB_DATA_TYPE raw, DATA_TYPE type)
{
  if (s_isFloat(type)) return raw.fVal;
  switch (type) {
    case D_SIGNED32: case D_TIME: case D_LONG_TIME: case D_ELEVATION_ANGLE: case D_FIXED_POINT:
    case D_POSITION_LAT_MM: case D_POSITION_LON_MM:
      return raw.s32Val;
    default: return raw.u32Val;
  }
}

static const char* s_text(DB_TEXT_TABLE t, U32 lang) { return t[lang < NUMBER_OF_LANGUAGES ? lang : 0]; }

static const char* s_unitText(UNIT_TYPE u, U32 lang) { return H_DATABASE_pcUnitsString(u, lang); }

// Thresholds are met in single precision, as the stored values are: 99.95 stored is 99.95.
static bool s_below(double d, float limit) { return (float)d < limit; }

static void s_print(Item& it, const char* fmt, double d) { snprintf(it.ascii, sizeof it.ascii, fmt, d); }

static void s_tenths(Item& it, double d) { s_print(it, it.format == NO_TENTHS ? "%.0f" : "%.1f", d); }

static void s_dash(Item& it)
{
  strcpy(it.ascii, s_dashes);
  it.units = s_empty;
}

// A narrow text in the current language's string form, in place (the buffer holds twice it).
static void s_widen(char* s)
{
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(s);
}

static U32 s_width(const FONT_DEF* f, const char* s) { return f && s ? G_STRING_u32GetWidth(f, s) : 0; }

// ---- by data type ----

static void s_heading(Item& it)
{
  const FOURCHARID k = it.fcid;
  if (k == FCC("IWAA") || k == FCC("IWTA") || k == FCC("IPTH") || k == FCC("IROL") || k == FCC("IROT")) {
    it.units = s_text(T_INFO_TEXT_Degrees, it.lang);
    if (it.v < 0) it.v += 360;
  } else {
    const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_HEADING);
    it.units = s_unitText(u, it.lang);
    if (u == U_DEG_MAGNETIC) {
      F32 variation = 0;
      if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, nullptr, nullptr)) return s_dash(it);
      it.v = fmod(it.v + 360 - variation, 360);
    }
  }
  if (!s_below(it.v, 359.5f)) it.v = 0;
  s_print(it, "%03.0f", it.v);
}

static void s_distance(Item& it)
{
  UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DISTANCE);
  double d = fabs(dConvertFromInternal(it.v, D_DISTANCE, u));
  if ((u == U_NAUT_MILES_FT || u == U_NAUT_MILES_M || u == U_STAT_MILES) && s_below(d, 0.1f)) {
    d *= u == U_NAUT_MILES_FT ? 6076.1 : u == U_NAUT_MILES_M ? 1852 : 5280;
    u = u == U_NAUT_MILES_M ? U_METRES : U_FEET;
  } else if (u == U_KM && s_below(d, 1.0f)) {
    d *= 1000, u = U_METRES;
  }
  it.units = s_unitText(u, it.lang);
  s_print(it, s_below(d, 99.95f) ? "%.1f" : "%.0f", d);
}

static void s_depth(Item& it)
{
  const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DEPTH);
  it.units = s_unitText(u, it.lang);
  const double d = dConvertFromInternal(it.v, D_DEPTH, u);
  const bool tenths = (u == U_METRES || u == U_FEET || u == U_FATHOMS) && it.format != NO_TENTHS;
  s_print(it, tenths && s_below(d, 99.95f) ? "%.1f" : "%.0f", d);
}

static void s_time(Item& it)
{
  const S32 s = it.raw.s32Val;
  if (s < 0) return s_dash(it);
  if (s < 3600) snprintf(it.ascii, sizeof it.ascii, "%d:%02d", (int)(s / 60), (int)(s % 60));
  else snprintf(it.ascii, sizeof it.ascii, "%d:%02d", (int)(s / 3600), (int)(s / 60 % 60));
}

static void s_longTime(Item& it)
{
  const S32 s = it.raw.s32Val;
  const FOURCHARID k = it.fcid;
  const bool hours = k == FCC("IEH1") || k == FCC("IEH2") || k == FCC("IEHR") || k == FCC("IFTE");
  if (hours) it.units = s_text(T_INFO_TEXT_hrs, it.lang);
  if (s < 0) return s_dash(it);
  if (!hours) {
    snprintf(it.ascii, sizeof it.ascii, "%02d:%02d:%02d", (int)(s / 3600), (int)(s / 60 % 60), (int)(s % 60));
    return;
  }
  const float h = (float)s * 0.00027777778f;
  s_print(it, s <= 99500 && it.format != NO_TENTHS ? "%0.1f" : "%0.0f", h);
}

// Fuel unit 'SUFR': 0 US gallons, 1 UK gallons, 2 litres.
static int s_fuelSystem(void)
{
  const U32 u = T_INFO_u32Setting(FCC("SUFR"), U_USGALLONS);
  return u == U_UKGALLONS ? 1 : u == U_LITRES ? 2 : 0;
}

static void s_volumeLike(Item& it, double d)
{
  s_print(it, (float)d > 99.5f || it.format == NO_TENTHS ? "%.0f" : "%.1f", d);
}

static void s_fuel(Item& it)
{
  const int sys = s_fuelSystem();
  double d = it.v;
  if (it.type == D_VOLUME) {
    static const UNIT_TYPE to[] = {U_USGALLONS, U_UKGALLONS, U_LITRES};
    it.units = s_text(sys == 2 ? T_INFO_TEXT_Mid_L : T_INFO_TEXT_gal, it.lang);
    d = dConvertFromInternal(d, D_VOLUME, to[sys]);
  } else if (it.type == D_FUEL_RATE) {
    static const UNIT_TYPE to[] = {U_USGAL_PER_HR, U_UKGAL_PER_HR, U_LITERS_PER_HR};
    it.units = s_text(sys == 2 ? T_INFO_TEXT_Mid_L_hr : T_INFO_TEXT_Mid_galhr, it.lang);
    d = dConvertFromInternal(d, D_FUEL_RATE, to[sys]);
  } else {
    it.units = s_text(sys == 2 ? T_INFO_TEXT_Mid_km_L : T_INFO_TEXT_Mid_mpg, it.lang);
    if (sys != 2) d = dConvertFromInternal(d, D_FUEL_ECON, sys == 1 ? U_UK_MPG : U_US_MPG);
  }
  s_volumeLike(it, d);
}

static void s_pressure(Item& it)
{
  const FOURCHARID key = it.type == D_PRESSURE ? FCC("SUPR") : FCC("SUPN");
  const UNIT_TYPE u = (UNIT_TYPE)T_INFO_u32Setting(key, H_DATABASE_CurrentUnits(D_PRESSURE));
  it.units = s_unitText(u, it.lang);
  const double d = dConvertFromInternal(it.v, D_PRESSURE, u);
  if (it.type == D_ENGINE_PRESSURE && u == U_INCHESHG) s_tenths(it, d);
  else s_print(it, "%.0f", d);
}

static void s_position(Item& it)
{
  U32 format = 0;
  if (!H_DATABASE_bFetchU32(FCC("SIPF"), &format, nullptr, nullptr)) return s_dash(it);
  U_NAV_vFormatPosition(it.type, it.v, it.ascii, (NAV_FORMAT_ENUM)format, it.lang, IPS_SPACE);
}

static void s_percent(Item& it)
{
  it.units = s_text(T_INFO_TEXT_Percent, it.lang);
  const FOURCHARID k = it.fcid;
  if (k == FCC("SSZB") || k == FCC("SCAS") || k == FCC("IBAT")) snprintf(it.ascii, sizeof it.ascii, "%u", (unsigned)it.raw.u32Val);
  else s_print(it, "%.0f", it.raw.fVal);
}

static void s_byType(Item& it)
{
  switch (it.type) {
    case D_UNKNOWN: snprintf(it.ascii, sizeof it.ascii, "%u", (unsigned)it.raw.u32Val); break;
    case D_TEMPERATURE: {
      const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_TEMPERATURE);
      it.units = s_unitText(u, it.lang);
      s_tenths(it, dConvertFromInternal(it.v, D_TEMPERATURE, u));
      break;
    }
    case D_SPEED:
    case D_WIND_SPEED: {
      const UNIT_TYPE u = H_DATABASE_CurrentUnits(it.type);
      it.units = s_unitText(u, it.lang);
      const double d = dConvertFromInternal(it.v, it.type, u);
      s_print(it, !s_below(fabs(d), 9.95f) || it.format == NO_TENTHS ? "%.0f" : "%.1f", d);
      break;
    }
    case D_DISTANCE: s_distance(it); break;
    case D_HEADING: s_heading(it); break;
    case D_DEPTH: s_depth(it); break;
    case D_DATETIME: T_INFO_vFormatTimeAscii((time_t)it.raw.u32Val, FALSE, FALSE, it.ascii, nullptr, nullptr, FALSE); break;
    case D_TIME: s_time(it); break;
    case D_LONG_TIME: s_longTime(it); break;
    case D_PRESSURE:
    case D_ENGINE_PRESSURE: s_pressure(it); break;
    case D_VOLUME:
    case D_FUEL_RATE:
    case D_FUEL_ECON: s_fuel(it); break;
    case D_VOLTAGE: it.units = s_text(T_INFO_TEXT_V, it.lang), s_tenths(it, it.v); break;
    case D_POSITION_LAT:
    case D_POSITION_LON: s_position(it); break;
    case D_PERCENT: s_percent(it); break;
    case D_FLOAT: s_print(it, "%.2f", it.raw.fVal); break;
    case D_SIGNED32: snprintf(it.ascii, sizeof it.ascii, "%d", (int)it.raw.s32Val); break;
    case D_FIXED_POINT: s_print(it, "%.2f", it.raw.s32Val / 65536.0); break;
    case D_ELEVATION_ANGLE:
      it.units = s_unitText(U_DEG_GEOMETRIC, it.lang);
      snprintf(it.ascii, sizeof it.ascii, "%d", (int)it.raw.s32Val);
      break;
    case D_RPM: s_print(it, "%.0f", it.v); break;
    default: snprintf(it.ascii, sizeof it.ascii, "%08x", (unsigned)it.raw.u32Val); break;
  }
}

static void s_byKey(Item& it)
{
  if (it.fcid == FCC("IDWP")) {
    T_INFO_SEAM_vGetCorvioActiveStr(it.ascii, sizeof it.ascii);
    it.units = s_empty;
  } else if (it.fcid == FCC("IPPT")) {
    it.units = s_empty;
    if (T_INFO_bFCIDNonZero(FCC("IPUF"))) s_print(it, "%.1f", it.v);
    else strcpy(it.ascii, s_dashes);
  } else if (it.fcid == FCC("IHDC") && !it.valid) {
    strcpy(it.ascii, s_dashes);
  }
}

// The waypoint name, cut to the longest leading part no wider than nMinWidth in the value font.
static void s_waypointName(U32 index, char* sValue, S32 nMinWidth, S32 nSize, const FONT_DEF* f)
{
  sValue[0] = 0, sValue[1] = 0;
  if (nMinWidth < 0 || nSize < 2) return;
  char name[INFO_VALUE_STRING_SIZE + 2] = {};
  T_NAV_vCopyWaypointName(index, name, (U32)(nSize < INFO_VALUE_STRING_SIZE ? nSize : INFO_VALUE_STRING_SIZE));
  name[INFO_VALUE_STRING_SIZE] = 0, name[INFO_VALUE_STRING_SIZE + 1] = 0;
  const U32 unit = U_WSTRING_bIsUnicodeLanguage() ? 2 : 1;
  const U32 len = U_WSTRING_u32w_strlen(name, FALSE);
  U32 keep = 0;
  char probe[INFO_VALUE_STRING_SIZE + 2];
  while (keep + unit <= len) {
    memcpy(probe, name, keep + unit);
    probe[keep + unit] = 0, probe[keep + unit + 1] = 0;
    if ((S32)s_width(f, probe) > nMinWidth) break;
    keep += unit;
  }
  memcpy(sValue, name, keep);
  sValue[keep] = 0, sValue[keep + 1] = 0;
}

// Width of the value: with small tenths the integer part, a tenths digit and a gap.
static S32 s_valueWidth(const char* sValue, const FONT_DEF* vf, const FONT_DEF* tf, DIGITS_FORMAT format)
{
  char integer[INFO_VALUE_STRING_SIZE * 2];
  const char* tenths = nullptr;
  if (format == SMALL_TENTHS && tf != vf && U_WSTRING_u32w_strlen(sValue, FALSE) < sizeof integer &&
      T_INFO_pSplitTenths(sValue, integer, &tenths, FALSE)) {
    char four[4] = {'4', 0, 0, 0};
    s_widen(four);
    return (S32)(s_width(vf, integer) + s_width(tf, four) + 8);
  }
  return (S32)s_width(vf, sValue);
}

static DIGITS_FORMAT s_resolveFormat(DIGITS_FORMAT f)
{
  return f != DONT_FORCE ? f : (DIGITS_FORMAT)T_INFO_u32Setting(FCC("SFMT"), SMALL_TENTHS);
}

S32 T_INFO_nInfoStrings(char* sValue, const char** psUnits, BOOLEAN* pbDataValid, S32 nMinWidth, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                        DIGITS_FORMAT eDigitsFormat, U32 nLang, S32 nValueStringSize, S32* pnValueWidth,
                        S32* pnUnitsWidth)
{
  Item it = {};
  DB_ATTRIBUTES a = {};
  if (sValue == nullptr || !H_DATABASE_bFetch(fcid, &it.raw, &it.valid, &a)) return 0;
  it.fcid = fcid, it.type = a.DataType, it.v = s_number(it.raw, it.type);
  it.format = s_resolveFormat(eDigitsFormat), it.lang = nLang < NUMBER_OF_LANGUAGES ? nLang : 0;
  it.units = s_empty;
  if (pbDataValid) *pbDataValid = it.valid;
  if (it.type == D_WAYPOINT) {
    s_waypointName(it.raw.u32Val, sValue, nMinWidth, nValueStringSize, pValueFont);
  } else {
    // a sensor's float that is not a number is a missing reading
    if (s_isFloat(it.type) && !isfinite(it.raw.fVal)) s_dash(it);
    else s_byType(it);
    s_byKey(it);
    if (it.units == nullptr) it.units = s_empty;
    // the callers' value buffers hold 40 bytes, also once widened
    const size_t limit = U_WSTRING_bIsUnicodeLanguage() ? WIDE_VALUE_CHARS : INFO_VALUE_STRING_SIZE - 1;
    it.ascii[limit] = 0;
    memcpy(sValue, it.ascii, strlen(it.ascii) + 1);
    s_widen(sValue);
  }
  if (psUnits) *psUnits = it.units;
  const S32 vw = s_valueWidth(sValue, pValueFont, pTenthsFont, it.format);
  const S32 uw = (S32)s_width(pUnitsFont, it.units);
  if (pnValueWidth) *pnValueWidth = vw;
  if (pnUnitsWidth) *pnUnitsWidth = uw;
  return vw + uw;
}

void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbDataValid, char* psValue, char* psUnits, const FONT_DEF* pValueFont,
                     const FONT_DEF* pUnitsFont, U32 nLang)
{
  const char* units = nullptr;
  T_INFO_nInfoStrings(psValue, &units, pbDataValid, 1, fcid, pValueFont, pUnitsFont, pValueFont, DONT_FORCE, nLang, 4,
                      nullptr, nullptr);
  if (psUnits == nullptr) return;
  if (units == nullptr || U_WSTRING_bIsStringNull(units)) {
    strcpy(psUnits, "  ");
    return;
  }
  U_WSTRING_vw_strncpy(psUnits, units, 20 * (U_WSTRING_bIsUnicodeLanguage() ? 2 : 1), FALSE);
  psUnits[20 * (U_WSTRING_bIsUnicodeLanguage() ? 2 : 1)] = 0;
}

// ---- times and dates ----

static void s_clock(char* sTime, const struct tm& t, BOOLEAN bSec, BOOLEAN bAMPM, BOOLEAN bWide)
{
  U32 format = 0;
  if (!H_DATABASE_bFetchU32(FCC("SITF"), &format, nullptr, nullptr)) {
    strcpy(sTime, s_dashes);
    return;
  }
  if (format == 4) {
    if (bSec) sprintf(sTime, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    else sprintf(sTime, "%02d:%02d", t.tm_hour, t.tm_min);
    return;
  }
  const int h = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  if (bWide) {
    if (bSec) sprintf(sTime, "%d:%02d:%02d ", h, t.tm_min, t.tm_sec);
    else sprintf(sTime, "%d:%02d", h, t.tm_min);
    U_WSTRING_vReplaceNarrowWithWide(sTime);
    if (bAMPM) {
      const char* marker = s_text(t.tm_hour < 12 ? T_INFO_TEXT_am : T_INFO_TEXT_pm, (U32)nCurrentLanguage());
      char wide[44] = {};
      U_WSTRING_vw_strncpy(wide, marker, 40, TRUE);
      U_WSTRING_vw_strncat(sTime, wide, 40, TRUE);
    }
    return;
  }
  const char* marker = !bAMPM ? "" : t.tm_hour < 12 ? " AM" : " PM";
  if (bSec) sprintf(sTime, "%d:%02d:%02d%s", h, t.tm_min, t.tm_sec, marker);
  else sprintf(sTime, "%d:%02d%s", h, t.tm_min, marker);
}

static void s_date(char* sDate, const struct tm& t)
{
  U32 format = 0;
  if (!H_DATABASE_bFetchU32(FCC("SIDF"), &format, nullptr, nullptr)) {
    strcpy(sDate, s_dashes);
    return;
  }
  const int yy = t.tm_year % 100;
  if (format == 1) sprintf(sDate, "%02d.%02d.%02d", t.tm_mday, t.tm_mon + 1, yy);
  else if (format == 2) sprintf(sDate, "%02d.%02d.%02d", yy, t.tm_mon + 1, t.tm_mday);
  else sprintf(sDate, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday, yy);
}

void T_INFO_vFormatTimeAscii(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* sTime, char* sDate,
                             BOOLEAN* pbBlinkStateOn, BOOLEAN bForceUnicode)
{
  if (pbBlinkStateOn) *pbBlinkStateOn = T_INFO_bBlinkState();
  if (nTime == 0) {
    if (sTime) sTime[0] = 0, sTime[1] = 0;
    if (sDate) sDate[0] = 0, sDate[1] = 0;
    return;
  }
  S32 zone = 0;
  BOOLEAN dst = FALSE;
  if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone, nullptr, nullptr) && H_DATABASE_bFetchBoolean(FCC("SDST"), &dst, nullptr, nullptr))
    nTime += (time_t)zone * 60 + (dst ? 3600 : 0);
  // the zone is the unit's own setting: the time is broken down without the host's zone
  struct tm t = {};
  gmtime_r(&nTime, &t);
  const BOOLEAN bWide = bForceUnicode && U_WSTRING_bIsUnicodeLanguage();
  if (sTime) {
    s_clock(sTime, t, bIncludeSeconds, bIncludeAMPM, bWide);
    U32 format = 0;
    const bool narrowForm = !H_DATABASE_bFetchU32(FCC("SITF"), &format, nullptr, nullptr) || format == 4;
    if (bWide && narrowForm) U_WSTRING_vReplaceNarrowWithWide(sTime);
  }
  if (sDate) {
    s_date(sDate, t);
    if (bWide) U_WSTRING_vReplaceNarrowWithWide(sDate);
  }
}

void T_INFO_vFormatTime(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* sTime, char* sDate,
                        BOOLEAN* pbBlinkStateOn)
{
  T_INFO_vFormatTimeAscii(nTime, bIncludeSeconds, bIncludeAMPM, sTime, sDate, pbBlinkStateOn, TRUE);
}

// ---- distances and depths ----

void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* punits, char* sValue)
{
  if (punits == nullptr || sValue == nullptr) return;
  UNIT_TYPE u = *punits;
  double d = fabs(dConvertFromInternal(dDistance, D_DISTANCE, u));
  if (u == U_NAUT_MILES_FT && s_below(d, 0.1f)) d *= 6076.1, u = U_FEET;
  else if (u == U_NAUT_MILES_M && s_below(d, 0.1f)) d *= 1852, u = U_METRES;
  else if (u == U_KM && s_below(d, 1.0f)) d *= 1000, u = U_METRES;
  else if (u != U_NAUT_MILES_FT && u != U_NAUT_MILES_M && u != U_KM && s_below(d, 0.1f)) d *= 5280, u = U_FEET;
  *punits = u;
  sprintf(sValue, !s_below(d, 99.95f) ? "%.0f" : !s_below(d, 9.995f) ? "%.1f" : "%.2f", d);
  s_widen(sValue);
}

void T_INFO_vFormatDepth(double dDistance, UNIT_TYPE units, char* sValue, BOOLEAN bNoTenths)
{
  if (sValue == nullptr) return;
  const double d = dConvertFromInternal(dDistance, D_DEPTH, units);
  const bool tenths = (units == U_METRES || units == U_FEET || units == U_FATHOMS) && !bNoTenths;
  sprintf(sValue, tenths && s_below(d, 99.95f) ? "%.1f" : "%.0f", d);
  s_widen(sValue);
}

BOOLEAN T_INFO_pSplitTenths(const char* pSource, char* pInteger, const char** ppTenths, BOOLEAN bKeepDecimal)
{
  if (pInteger == nullptr || ppTenths == nullptr || pSource == nullptr) return FALSE;
  const U32 len = U_WSTRING_u32w_strlen(pSource, FALSE);
  const U32 unit = U_WSTRING_bIsUnicodeLanguage() ? 2 : 1;
  memcpy(pInteger, pSource, len);
  pInteger[len] = 0;
  if (unit == 2) pInteger[len + 1] = 0;
  const char* point = U_WSTRING_pw_strchr(pSource, '.');
  if (point == nullptr) {
    *ppTenths = nullptr;
    return FALSE;
  }
  *ppTenths = point;
  const U32 cut = (U32)(point - pSource) + (bKeepDecimal ? unit : 0);
  pInteger[cut] = 0;
  if (unit == 2) pInteger[cut + 1] = 0;
  return TRUE;
}
