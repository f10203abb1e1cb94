// Readout windows and dials of the NMEA 2000 gauge pages.
#include "nmea2k_digital.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_color.h"
#include "g_fixnum.h"
#include "g_rotate.h"
#include "g_rottext.h"
#include "g_truetype.h"
#include "nmea2k_art.h"
#include "nmea2k_data.h"
#include "nmea2k_gui.h"
#include "t_ethbcast.h"
#include "t_nav_twr.h"
#include "t_startup.h"
#include "u_nav.h"
#include "u_wstring.h"

// Draws the readouts and dials of the gauge pages from layout tables that the pages own.
// CDigitalWnd places and sizes titles, units and values and formats each data type; CDigitalGauge
// turns ticks, labels, needles and fills from a value's share of the dial range. Layout tables
// count y from the top, while drawing counts from the bottom of a 480 high screen, so positions
// are flipped on the way. Drawing passes through a replaceable table of calls. Fitted font sizes
// are cached in the layout records, and one background picture is shared by all windows.
enum { SCREEN_H = 480, TEXT_BYTES = 64 };
static const double s_dDegToRad = 0.017453292519943295;

// ---- drawing routines

static void s_text(BITMAP* b, const char* t, const POINT* a, COLOR c, U32 s) { G_TRUETYPE_vPut(b, t, a, c, s, TTF_STYLE_REGULAR); }
// Draws digits of equal width, so a changing value does not jitter. Its texts must be measured
// with s_numberWidth, not s_width, or right-aligned values miss their edge.
static void s_number(BITMAP* b, const char* t, const POINT* a, COLOR c, U32 s)
{
  G_TRUETYPE_vPutNumWidthFixed(b, t, a, c, s, TTF_STYLE_REGULAR);
}
static void s_rotatedText(BITMAP* b, const char* t, const POINT* a, const POINT* ctr, double r, COLOR c, U32 s)
{
  G_TRUETYPE_vPutRotated(b, t, a, ctr, r, c, s, TTF_STYLE_REGULAR);
}
static void s_sector(BITMAP* b, const IMAGE32* p, const POINT* ll, U32 r, float f0, float f1, const POINT* ctr, S32 d)
{
  G_IMAGE32_vPutCondition(b, p, ll, r, f0, f1, ctr, d);
}
// The entries are matched by position, so they must follow the member order of N2K_DRAW_CALLS.
static const N2K_DRAW_CALLS s_realCalls = {s_text,  s_number, s_rotatedText, G_IMAGE32_vPutRotated, s_sector,
                                           G_IMAGE32_PART_vPutNew, G_IMAGE_PART_vPutNew, G_IMAGE32_vPut};
static const N2K_DRAW_CALLS* s_pCalls = &s_realCalls;

// Null puts the real drawing calls back.
void N2K_DIGITAL_vSetDrawCallsForTest(const N2K_DRAW_CALLS* pCalls) { s_pCalls = pCalls ? pCalls : &s_realCalls; }

void N2K_DIGITAL_vPutPart32(BITMAP* b, const IMAGE32* p, const POINT* ll, float w, float h) { s_pCalls->pfnPart32(b, p, ll, w, h); }
void N2K_DIGITAL_vPut32(BITMAP* b, const IMAGE32* p, const POINT* ll) { s_pCalls->pfnPut32(b, p, ll); }

static U32 s_width(const char* t, U32 size) { return t ? G_TRUETYPE_u32GetWidth(t, size, TTF_STYLE_REGULAR) : 0; }
static U32 s_numberWidth(const char* t, U32 size) { return t ? G_TRUETYPE_u32GetWidthNumWidthFixed(t, size, TTF_STYLE_REGULAR) : 0; }

// The placement rule: the anchor of a text of width w whose layout point is (x, y).
static POINT s_place(FONT_JUSTFIED j, U32 x, U32 y, U32 w)
{
  POINT p;
  // The signed casts let a text wider than its x start left of the screen instead of wrapping to a
  // huge number. With x 262 and width 100, right alignment gives 162; with x 100 and width 51,
  // centring gives 75.
  p.x = j == RIGHT_JUSTFIED ? (S32)x - (S32)w : j == CENTER_JUSTFIED ? (S32)x - (S32)(w / 2) : (S32)x;
  // Flips a y from the top into one from the bottom: 26 becomes 454.
  p.y = SCREEN_H - (S32)y;
  return p;
}

// The output must hold TEXT_BYTES bytes.
static void s_wide(char* out, const char* in) { U_WSTRING_vAscii2Unicode(out, in, TEXT_BYTES, FALSE); }

static BOOLEAN s_readS32(FOURCHARID k, S32* p) { return H_DATABASE_bFetchS32(k, p, nullptr, nullptr); }
static U32 s_readU32(FOURCHARID k, U32 dflt)
{
  U32 v = dflt;
  return H_DATABASE_bFetchU32(k, &v, nullptr, nullptr) ? v : dflt;
}

// ---- CDigitalWnd

BITMAP* CDigitalWnd::pScreenBitmap = nullptr;
// Starts as 0, neither AM nor PM, so the first time drawn in 12-hour format asks for a static
// redraw. One state serves all windows.
static U8 s_u8AMPMState = 0;  // 1 AM, 2 PM: the last state a time was drawn in

U8 CDigitalWnd::u8AmPmState(void) { return s_u8AMPMState; }

// The layout tables belong to the caller and are only let go. The picture is shared, so destroying
// one object takes it from the others as well; a new page must call Initiaze after the old one is
// gone, not before.
CDigitalWnd::~CDigitalWnd()
{
  m_pGaugeTextArray = nullptr;
  m_pTextArray = nullptr;
  if (pScreenBitmap) {
    G_BUFFERS_vFreeBitmap(pScreenBitmap);
    pScreenBitmap = nullptr;
  }
}

// Either table may be null, but not both, and a null one gets count 0. The tables are kept by
// pointer and written to, so they must outlive this object and be writable.
void CDigitalWnd::Initiaze(tGAUGE_TEXT* pGaugeText, U32 u32Count, t_TEXT* pText, U32 u32TextCount)
{
  if (pGaugeText == nullptr && pText == nullptr) return;
  m_pGaugeTextArray = pGaugeText;
  m_u32TotalCount = pGaugeText ? u32Count : 0;
  m_pTextArray = pText;
  m_u32TotalTextCount = pText ? u32TextCount : 0;
  if (pScreenBitmap == nullptr) pScreenBitmap = G_BUFFERS_pCreateBitmap(800, SCREEN_H, nullptr, nullptr);
  // The caller's table may still hold sizes fitted when it was last in use.
  RecalcTUVFontSizeEnable();
  m_bCreated = TRUE;
}

// Zero means not fitted yet: the next CalcFontSize or vDrawPosition works the size out again. Call
// this whenever a title, unit or source changes.
void CDigitalWnd::RecalcTUVFontSizeEnable(void)
{
  for (U32 i = 0; m_pGaugeTextArray && i < m_u32TotalCount; i++) {
    tGAUGE_TEXT& w = m_pGaugeTextArray[i];
    w.u32tfontreal = w.u32ufontreal = w.u32dfontreal = w.u32dvalstrcnt = 0;
  }
}

void CDigitalWnd::DrawText(BITMAP* pBmp, const char* pText, U32 index)
{
  if (pText == nullptr || m_pTextArray == nullptr || index >= m_u32TotalTextCount) return;
  const t_TEXT& t = m_pTextArray[index];
  const POINT a = s_place(t.tJustified, t.u32tx, t.u32ty, s_width(pText, t.u32tfont));
  s_pCalls->pfnText(pBmp, pText, &a, t.tColor, t.u32tfont);
}

void CDigitalWnd::DrawTitle(BITMAP* pBmp, const char* pText, U32 index)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  U32 size = w->u32tfont;
  // A centred title of more than five characters is shrunk until it is at most 77 pixels wide;
  // shorter ones keep the layout size.
  if (w->tJustified == CENTER_JUSTFIED && U_WSTRING_u32w_strlen(pText, FALSE) > 5)
    while (size > 1 && s_width(pText, size) > 77) size--;
  const POINT a = s_place(w->tJustified, w->u32tx, w->u32ty, s_width(pText, size));
  s_pCalls->pfnText(pBmp, pText, &a, w->tColor, size);
}

void CDigitalWnd::DrawTitle(BITMAP* pBmp, const char* pText, U32 index, U32 u32Size)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  POINT a = s_place(w->tJustified, w->u32tx, w->u32ty, s_width(pText, u32Size));
  // In Unicode languages the title sits slightly lower: at size 24 it moves down by 24 / 7 + 1 = 4
  // pixels.
  if (U_WSTRING_bIsUnicodeLanguage()) a.y -= (S32)(u32Size / 7 + 1);
  s_pCalls->pfnText(pBmp, pText, &a, w->tColor, u32Size);
}

void CDigitalWnd::DrawUnit(BITMAP* pBmp, const char* pText, U32 index)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w) DrawUnit(pBmp, pText, index, w->u32ufont);
}

void CDigitalWnd::DrawUnit(BITMAP* pBmp, const char* pText, U32 index, U32 u32Size)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  const POINT a = s_place(w->uJustified, w->u32ux, w->u32uy, s_width(pText, u32Size));
  s_pCalls->pfnText(pBmp, pText, &a, w->uColor, u32Size);
}

// Fits title and unit on one line by shrinking the title alone; the unit keeps its layout size.
// The result is kept until RecalcTUVFontSizeEnable clears it, so later texts do not change it by
// themselves.
void CDigitalWnd::CalcFontSize(U32 index, const char* pTitle, const char* pUnit, U32* pu32TitleSize, U32* pu32UnitSize)
{
  tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pTitle == nullptr || pUnit == nullptr) return;
  if (w->u32tfontreal == 0 && w->u32ufontreal == 0) {
    U32 t = w->u32tfont;
    // Five pixels stay free between title and unit: with x 4 and 262 the room is 253. The
    // subtraction is unsigned, so the unit's x must be at least 5 beyond the title's.
    const U32 u = w->u32ufont, room = w->u32ux - w->u32tx - 5, unitWidth = s_width(pUnit, u);
    while (t > 1 && room < s_width(pTitle, t) + unitWidth) t--;
    w->u32tfontreal = t;
    w->u32ufontreal = u;
  }
  if (pu32TitleSize) *pu32TitleSize = w->u32tfontreal;
  if (pu32UnitSize) *pu32UnitSize = w->u32ufontreal;
}

void CDigitalWnd::CalcFontSize(U32 index, const char* pValue)
{
  tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pValue == nullptr) return;
  const U32 n = U_WSTRING_u32w_strlen(pValue, FALSE);
  // The fitted size is kept while the length stays the same, which saves measuring and keeps the
  // digits steady. Going from 45.6 to 99.9 changes nothing; going on to 100.0 adds a character and
  // fits again.
  if (w->u32dfontreal != 0 && w->u32dfontreal <= w->u32dfont && n == w->u32dvalstrcnt) return;
  w->u32dvalstrcnt = n;
  w->u32dfontreal = w->u32dfont;
  // Windows with a centred title draw their value at the full layout size.
  if (w->tJustified == CENTER_JUSTFIED) return;
  // Windows whose title starts at x 8, 665 or 792 get a fixed 110 pixels; the others may use the
  // span from title x to unit x.
  const U32 limit = (w->u32tx == 8 || w->u32tx == 665 || w->u32tx == 792) ? 110 : w->u32ux - w->u32tx;
  // Goes down in steps of two, and from 3 or 2 straight to 1, so the size cannot reach 0, which
  // would mean not fitted.
  while (w->u32dfontreal > 1 && s_numberWidth(pValue, w->u32dfontreal) > limit)
    w->u32dfontreal = w->u32dfontreal > 2 ? w->u32dfontreal - 2 : 1;
}

// The unnamed size argument is ignored; CalcFontSize decides. The text is narrow and goes to the
// fixed-width digit routine.
void CDigitalWnd::DrawValue(BITMAP* pBmp, const char* pText, U32, U32 index)
{
  tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  CalcFontSize(index, pText);
  const POINT a = s_place(w->dJustified, w->u32dx, w->u32dy, s_numberWidth(pText, w->u32dfontreal));
  s_pCalls->pfnNumber(pBmp, pText, &a, w->dColor, w->u32dfontreal);
}

void CDigitalWnd::DrawValue(BITMAP* pBmp, U32 u32Value, U32 index)
{
  char t[TEXT_BYTES];
  snprintf(t, sizeof t, "%d", (int)u32Value);
  DrawValue(pBmp, t, 0, index);
}

void CDigitalWnd::DrawValue(BITMAP* pBmp, float fValue, U32 index)
{
  char t[TEXT_BYTES];
  snprintf(t, sizeof t, "%0.1f", (double)fValue);
  DrawValue(pBmp, t, 0, index);
}

// Text with letters is widened and drawn with the proportional routine, and so measured with
// s_width. The font is the window's fitted one in both branches, not u32Size.
void CDigitalWnd::DrawValue(BITMAP* pBmp, const char* pText, U32 u32Size, U32 index, BOOLEAN bHasChar)
{
  if (!bHasChar) {
    DrawValue(pBmp, pText, u32Size, index);
    return;
  }
  tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  CalcFontSize(index, pText);
  char wide[TEXT_BYTES];
  s_wide(wide, pText);
  const POINT a = s_place(w->dJustified, w->u32dx, w->u32dy, s_width(wide, w->u32dfontreal));
  s_pCalls->pfnText(pBmp, wide, &a, w->dColor, w->u32dfontreal);
}

// Unlike the overload with a size argument, this one draws at the layout size without fitting and
// hands the text on unconverted, so it must already be in the form the text routine takes.
void CDigitalWnd::DrawValue(BITMAP* pBmp, const char* pText, U32 index)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pText == nullptr) return;
  const POINT a = s_place(w->dJustified, w->u32dx, w->u32dy, s_width(pText, w->u32dfont));
  s_pCalls->pfnText(pBmp, pText, &a, w->dColor, w->u32dfont);
}

// Uses the layout size and leaves the fitted one alone, so a value that returns with the same
// length gets its former size back.
void CDigitalWnd::DrawDashForInvalidData(BITMAP* pBmp, U32 index)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr) return;
  char wide[TEXT_BYTES];
  s_wide(wide, "---");
  const POINT a = s_place(w->dJustified, w->u32dx, w->u32dy, s_width(wide, w->u32dfont));
  s_pCalls->pfnText(pBmp, wide, &a, w->dColor, w->u32dfont);
}

void CDigitalWnd::DrawPositionValue(BITMAP* pBmp, const char* pLat, const char* pLon, U32 u32Size, U32 index)
{
  if (m_pGaugeTextArray == nullptr || pLat == nullptr || pLon == nullptr || index >= m_u32TotalCount) return;
  const tGAUGE_TEXT& w = m_pGaugeTextArray[index];
  const POINT lon = s_place(w.dJustified, w.u32dx, w.u32dy, s_width(pLon, u32Size));
  POINT lat = s_place(w.dJustified, w.u32dx, w.u32dy, s_width(pLat, u32Size));
  // Longitude stands at the layout point and latitude one line above it: at size 30 it is 40
  // pixels higher. Each line is measured on its own, so both keep the window's alignment.
  lat.y += (S32)u32Size + 10;
  s_pCalls->pfnText(pBmp, pLon, &lon, w.dColor, u32Size);
  s_pCalls->pfnText(pBmp, pLat, &lat, w.dColor, u32Size);
}

// The NMEA 2000 GPS position in two lines, narrowed to fit between title and value x.
void CDigitalWnd::vDrawPosition(BITMAP* pBmp, U32 index)
{
  tGAUGE_TEXT* w = pWindow(index);
  float fLat = 0, fLon = 0;
  if (w == nullptr) return;
  if (!T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon) || !isfinite(fLat) || !isfinite(fLon)) {
    DrawDashForInvalidData(pBmp, index);
    return;
  }
  const U32 state = s_readU32(FCC("CCST"), 0);
  // In simulation and point-of-sale states the format is fixed; otherwise the stored position
  // format is used.
  const NAV_FORMAT_ENUM format = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE
                                     ? F_DD_DDDDD
                                     : (NAV_FORMAT_ENUM)s_readU32(FCC("SIPF"), F_DD_MM_MMM);
  char lat[TEXT_BYTES] = {}, lon[TEXT_BYTES] = {};
  U_NAV_vFormatPosition(D_POSITION_LAT, fLat, lat, format, (U32)nCurrentLanguage(), IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, fLon, lon, format, (U32)nCurrentLanguage(), IPS_SPACE);
  // Both lines share one size, fitted to the wider of the two and kept until the sizes are
  // cleared.
  if (w->u32dfontreal == 0) {
    U32 size = w->u32dfont;
    const U32 limit = w->u32dx - w->u32tx;
    const auto wider = [&](U32 s) { return s_width(lat, s) > s_width(lon, s) ? s_width(lat, s) : s_width(lon, s); };
    while (size > 1 && wider(size) > limit) size--;
    w->u32dfontreal = size;
  }
  DrawPositionValue(pBmp, lat, lon, w->u32dfontreal, index);
}

// Seconds since 1970 as the local date in the date format; any other format draws nothing.
void CDigitalWnd::vDrawDate(BITMAP* pBmp, U32 u32Seconds, U32 index)
{
  // Days before each month in a common year; the last entry is the whole year.
  static const U32 scMonthDay[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr) return;
  // Whole years are taken off first, then months. For 951782400 seconds there are 11016 days; 30
  // years leave day 59 of 2000, a leap year, which is 29 February.
  U32 days = u32Seconds / 86400, year = 0;
  for (;;) {
    // Treating every fourth year as a leap year holds from 1970 to 2099.
    const U32 length = (1970 + year) % 4 == 0 ? 366 : 365;
    if (days < length) break;
    days -= length;
    year++;
  }
  // In a leap year the table is one day short from March on, which is why the month search and the
  // day below add a day from entry 2.
  const BOOLEAN bLeap = (1970 + year) % 4 == 0;
  U32 month = 0;
  while (month < 11 && days >= scMonthDay[month + 1] + (bLeap && month + 1 >= 2 ? 1 : 0)) month++;
  const U32 day = days - scMonthDay[month] - (bLeap && month >= 2 ? 1 : 0) + 1;
  const int yy = (int)((1970 + year) % 100), mm = (int)month + 1, dd = (int)day;
  char t[TEXT_BYTES];
  switch (s_readU32(FCC("SIDF"), F_MMDDYY)) {
    case F_MMDDYY: snprintf(t, sizeof t, "%02d/%02d/%2d", mm, dd, yy); break;
    case F_DDMMYY: snprintf(t, sizeof t, "%02d/%02d/%2d", dd, mm, yy); break;
    case F_YYMMDD: snprintf(t, sizeof t, "%02d/%02d/%2d", yy, mm, dd); break;
    default: return;
  }
  CalcFontSize(index, t);
  char wide[TEXT_BYTES];
  s_wide(wide, t);
  const POINT a = s_place(w->dJustified, w->u32dx, w->u32dy, s_width(wide, w->u32dfontreal));
  s_pCalls->pfnText(pBmp, wide, &a, w->dColor, w->u32dfontreal);
}

// The time of day in the time format; entering AM or PM redraws the page's static part (the unit
// text beside the time).
void CDigitalWnd::vDrawTime(BITMAP* pBmp, U32 u32Seconds, U32 index, DATA_ID)
{
  const U32 inDay = u32Seconds % 86400;
  U32 hours = inDay / 3600;
  const U32 minutes = inDay % 3600 / 60;
  char t[TEXT_BYTES];
  const U32 format = s_readU32(FCC("SITF"), F_24HOUR);
  if (format == F_24HOUR) {
    snprintf(t, sizeof t, "%d:%02d", (int)hours, (int)minutes);
  } else if (format == F_12HOUR) {
    // Hour 12 and later is PM. For 55800 seconds the hour is 15, so the state is 2 and the text
    // 3:30; 12 itself stays 12.
    const U8 state = hours >= 12 ? 2 : 1;
    if (hours > 12) hours -= 12;
    snprintf(t, sizeof t, "%d:%02d", (int)hours, (int)minutes);
    // Asking only on a change keeps the static part from being redrawn each frame. The new state
    // is stored first, so whatever the redraw runs already reads it.
    if (state != s_u8AMPMState) {
      s_u8AMPMState = state;
      GUI_vSetRedrawStaticPart();
    }
  } else {
    snprintf(t, sizeof t, "0:00");
  }
  DrawValue(pBmp, t, 0, index);
}

void CDigitalWnd::DrawValue(BITMAP* pBmp, const DB_DATA_TYPE* pData, DATA_TYPE eType, U32 index, DATA_ID dataId)
{
  if (pWindow(index) == nullptr || pData == nullptr) return;
  // Positions do not come from pData: vDrawPosition fetches them itself, and only for
  // DI_POSITION_1. Other ids of these types draw nothing.
  if (eType == D_POINTER || eType == D_POSITION_LAT || eType == D_POSITION_LON) {
    if (dataId == DI_POSITION_1) vDrawPosition(pBmp, index);
    return;
  }
  const BOOLEAN bSeconds = eType == D_DATETIME || eType == D_TIME || eType == D_LONG_TIME;
  // Integer types skip the float check, since their bits can look like a float that is not a
  // number: the signed value -2 is one such pattern.
  const BOOLEAN bInteger = bSeconds || eType == D_SIGNED32 || eType == D_UNSIGNED32 ||
                           dataId == DI_NEXT_WAYPOINT_DISPLAY_OF_WPT_NAME || dataId == DI_NEXT_WAYPOINT_NUMBER;
  if (pData->RawData == CDataSource::INVALID_VALUE || (!bInteger && !isfinite(pData->fVal))) {
    DrawDashForInvalidData(pBmp, index);
    return;
  }
  char t[TEXT_BYTES];
  const float f = pData->fVal;
  if (bSeconds) {
    U32 s = pData->u32Val;
    S32 zone = 0;
    BOOLEAN bDst = FALSE;
    // Both the zone and the daylight setting must be readable; otherwise the time is shown as
    // stored.
    const BOOLEAN bLocal = s_readS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchBoolean(FCC("SDST"), &bDst, nullptr, nullptr);
    // The zone is in minutes. For -300 with daylight time the shift is -18000 + 3600 = -14400
    // seconds; as unsigned it wraps, and the sum wraps back to s - 14400.
    const U32 local = bLocal ? s + (U32)(60 * zone + (bDst ? 3600 : 0)) : s;
    if (eType == D_DATETIME) {
      vDrawDate(pBmp, local, index);
      return;
    }
    if (eType == D_TIME) {
      // UTC is shown without the shift. The durations further down also use s, because a length of
      // time has no zone.
      vDrawTime(pBmp, dataId == DI_UTC_TIME ? s : local, index, dataId);
      return;
    }
    // Engine hours leave the seconds out: 3725 seconds give 1:02, while other durations give
    // 1:02:05.
    if (dataId == DI_ENGINE_HOURS || dataId == DI_ENGINE_HOURS1)
      snprintf(t, sizeof t, "%d:%02d", (int)(s / 3600), (int)(s % 3600 / 60));
    else
      snprintf(t, sizeof t, "%d:%02d:%02d", (int)(s / 3600), (int)(s % 3600 / 60), (int)(s % 60));
  } else if (eType == D_TEMPERATURE || eType == D_HEADING) {
    // The cast cuts toward zero: 12.9 shows as 12 and -3.7 as -3.
    snprintf(t, sizeof t, "%d", (int)f);  // negative readings keep their sign
  } else if (eType == D_SIGNED32) {
    snprintf(t, sizeof t, "%d", (int)pData->s32Val);
  } else if (eType == D_UNSIGNED32 || dataId == DI_NEXT_WAYPOINT_NUMBER) {
    snprintf(t, sizeof t, "%d", (int)pData->u32Val);
  } else if (dataId == DI_NEXT_WAYPOINT_DISPLAY_OF_WPT_NAME) {
    char name[TEXT_BYTES] = {};
    // The raw word is the waypoint's number, not a float; its name is looked up here.
    T_NAV_vCopyWaypointName(pData->u32Val, name, 13);
    DrawValue(pBmp, name, 0, index);
    return;
  } else if (dataId >= DI_ENGINE0_RPM && dataId <= DI_ENGINE3_RPM) {
    // The range test needs the four engine ids to stay consecutive in the enumeration.
    snprintf(t, sizeof t, "%d", (int)f);
  } else if (dataId == DI_BAROMETRIC_PRESSURE) {
    // Air pressure is near 14.7 psi, where the changes show in the decimals; in other units whole
    // numbers are used.
    if (s_readU32(FCC("SUPN"), 0) == U_PSI)
      snprintf(t, sizeof t, "%0.2f", (double)f);
    else
      snprintf(t, sizeof t, "%d", (int)f);
  } else {
    // Values above 1000 drop the decimal to save width: 1000 shows as 1000.0, but 1000.6 as 1001.
    snprintf(t, sizeof t, f > 1000 ? "%.0f" : "%0.1f", (double)f);
  }
  DrawValue(pBmp, t, 0, index);
}

void CDigitalWnd::DrawUnitSpacer(BITMAP* pBmp, const IMAGE32* pImage32, const IMAGE* pImage, const char* pUnit, U32 index,
                                 U32 u32UnitSize, S32 s32ExtraY)
{
  const tGAUGE_TEXT* w = pWindow(index);
  if (w == nullptr || pUnit == nullptr) return;
  POINT a = s_place(w->uJustified, w->u32ux, w->u32uy, s_width(pUnit, u32UnitSize));
  a.y += s32ExtraY;
  if (pImage32 && pImage32->s32Height > 0) {
    // The spacer stands 3 pixels left of the unit text. Its height is scaled to the unit's layout
    // font: font 18 and a picture 36 high give 0.5, plus the window's extra share. The height test
    // above avoids a division by zero.
    a.x -= pImage32->s32Width + 3;
    s_pCalls->pfnPart32(pBmp, pImage32, &a, 1.0f, (float)w->u32ufont / (float)pImage32->s32Height + w->fAdditionalUnitLenPercent);
  }
  if (pImage && pImage->s32Height > 0) {
    a.x -= pImage->s32Width + 3;
    s_pCalls->pfnPart16(pBmp, pImage, &a, 1.0f, (float)w->u32ufont / (float)pImage->s32Height + w->fAdditionalUnitLenPercent);
  }
}

void CDigitalWnd::CopyBitmap(BITMAP* pDest, S32 s32Width, S32 s32Height)
{
  // 384000 is 800 times 480, the whole picture. Anything larger, or a missing bitmap, copies
  // nothing.
  if (pScreenBitmap == nullptr || pDest == nullptr || s32Width <= 0 || s32Height <= 0 || s32Width > 800 ||
      s32Height > SCREEN_H || (S64)s32Width * s32Height > 384000)
    return;
  const U32 srcPitch = pScreenBitmap->__u32PixelWidthOfBuffer, dstPitch = pDest->__u32PixelWidthOfBuffer;
  // Pitches count pixels, not bytes. The target must have the full 480 rows even for a lower copy,
  // because the rows are taken from the end of the buffer.
  if (pScreenBitmap->pBuffer == nullptr || pDest->pBuffer == nullptr || (S32)dstPitch < s32Width || pDest->pixels_high < SCREEN_H)
    return;
  const COLOR* src = (const COLOR*)pScreenBitmap->pBuffer;
  COLOR* dst = (COLOR*)pDest->pBuffer;
  // A height of 200 copies rows 280 to 479, to the same rows of the target.
  for (S32 row = SCREEN_H - s32Height; row < SCREEN_H; row++)
    memcpy(dst + (size_t)row * dstPitch, src + (size_t)row * srcPitch, (size_t)s32Width * sizeof(COLOR));
}

// ---- CDigitalGauge

void CDigitalGauge::Initialize(GAUGEPROPERTY* pTable, U32 u32Count)
{
  // A null table leaves the dials as they were. The table stays the caller's, and SetSourceFromCSV
  // and DrawFixedPointer write to it.
  if (pTable == nullptr) return;
  m_pGaugeProgertyArray = pTable;
  m_u32TotalCount = u32Count;
  m_bCreated = TRUE;
}

static POINT s_centre(const GAUGEPROPERTY* p) { return {p->radius.CirclePoint.x, SCREEN_H - p->radius.CirclePoint.y}; }
// Angle 0 points left of the centre, and a direction of -1 runs clockwise. There phi 90 gives 450
// - 90 = 360, an upright picture, matching the label DrawText puts straight above the centre. The
// extra full turn keeps the result from going negative for phi up to 450.
static double s_turn(const GAUGEPROPERTY* p, double phi) { return (450.0 + p->mark.s32RotationDirection * phi) * s_dDegToRad; }

// The value's share of the true range in 0..1 (0 when the range is empty).
static double s_fraction(const GAUGEPROPERTY* p, float fValue)
{
  const double lo = p->range.s32MinTrueValue, hi = p->range.s32MaxTrueValue;
  if (lo == hi) return 0;
  // A value that is not finite rests at the low end. In a range of 0 to 60, 45 gives 0.75 and 70
  // is held at 1.
  double v = isfinite(fValue) ? fValue : lo;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return (v - lo) / (hi - lo);
}

void CDigitalGauge::DrawMark(BITMAP* pBmp, U32 index)
{
  const GAUGEPROPERTY* p = pDial(index);
  // Both counts are divisors below, so a dial with either at 0 has no marks.
  if (p == nullptr || p->mark.u32TotalGrid == 0 || p->mark.u32MinorGrid == 0) return;
  const POINT c = s_centre(p);
  const double step = p->mark.fTotalAngle / p->mark.u32TotalGrid;
  for (U32 i = p->mark.u32FirstGridNum; i <= p->mark.u32LastGridNum; i++) {
    const double phi = p->mark.fStartAngle + step * i;
    // Every u32MinorGrid-th step is a major tick, counted from step 0 even when the first drawn
    // step is a later one.
    const BOOLEAN bMajor = i % p->mark.u32MinorGrid == 0;
    const IMAGE32* pic = bMajor ? p->pointer.Image32Major : p->pointer.Image32Minor;
    // A major tick a full turn from the start would fall on the first one: with 36 steps of 10
    // degrees, step 36 is left out.
    if (pic == nullptr || (bMajor && step * i >= 360)) continue;
    const S32 radius = bMajor ? p->moreinfo.s32MajorTickRadius : p->moreinfo.s32MinorTickRadius;
    // Sets the turning point below the picture, so that the point at three quarters of its height
    // rides on the tick radius: height 20 and radius 150 give 15 - 150 = -135.
    const POINT rc = {pic->s32Width / 2, (S32)(0.75 * pic->s32Height) - radius};
    s_pCalls->pfnRotated(pBmp, pic, &c, &rc, s_turn(p, phi));
  }
}

void CDigitalGauge::DrawText(BITMAP* pBmp, U32 index)
{
  const GAUGEPROPERTY* p = pDial(index);
  if (p == nullptr || p->mark.u32TotalGrid == 0 || p->mark.u32MinorGrid == 0) return;
  const POINT c = s_centre(p);
  const double step = p->mark.fTotalAngle / p->mark.u32TotalGrid;
  const U32 size = p->text.u32FontSize;
  const COLOR colour = gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[35] : 0;
  for (U32 i = p->mark.u32FirstGridNum; i <= p->mark.u32LastGridNum; i++) {
    if (i % p->mark.u32MinorGrid != 0 || step * i >= 360) continue;
    // Multiplying before dividing keeps whole labels exact: for -30 to 30 in 12 steps, step 3 is 3
    // * 60 / 12 = 15, so the label is -15. The span is unsigned, so the maximum must not be below
    // the minimum.
    const U32 span = (U32)(i * (U32)(p->range.s32MaxScaleValue - p->range.s32MinScaleValue)) / p->mark.u32TotalGrid;
    char label[16], wide[TEXT_BYTES];
    snprintf(label, sizeof label, "%d", (int)(p->range.s32MinScaleValue + (S32)span));
    s_wide(wide, label);
    const double phi = step * i + p->mark.fStartAngle;
    const POINT at = {c.x - (S32)(cos(phi * s_dDegToRad) * p->radius.u32TextRadius),
                      c.y - (S32)(p->mark.s32RotationDirection * sin(phi * s_dDegToRad) * p->radius.u32TextRadius)};
    const U32 w = s_width(wide, size);
    if (p->text.bRotation) {
      // A rotated label turns about its own middle; an upright one is shifted by half its width
      // and height instead, so both are centred on the same point.
      const POINT rc = {(S32)(w / 2), (S32)(size / 2)};
      s_pCalls->pfnRotatedText(pBmp, wide, &at, &rc, s_turn(p, phi), colour, size);
    } else {
      const POINT a = {at.x - (S32)(w / 2), at.y - (S32)(size / 2)};
      s_pCalls->pfnText(pBmp, wide, &a, colour, size);
    }
  }
}

// s32CentreY is the height in the needle picture about which it turns: 0 is its edge at the dial
// centre, and a negative value moves the needle outward by that many pixels.
void CDigitalGauge::vNeedle(BITMAP* pBmp, const IMAGE32* pNeedle, S32 s32CentreY, const GAUGEPROPERTY* p, float fValue)
{
  if (pNeedle == nullptr) return;
  const POINT c = s_centre(p), rc = {pNeedle->s32Width / 2, s32CentreY};
  // With start 0, a total angle of 180 and a range of 0 to 60, the value 45 gives 135 degrees.
  const double phi = p->mark.fStartAngle + s_fraction(p, fValue) * p->mark.fTotalAngle;
  s_pCalls->pfnRotated(pBmp, pNeedle, &c, &rc, s_turn(p, phi));
}

void CDigitalGauge::DrawFloatPointer(BITMAP* pBmp, U32 index, float fValue)
{
  const GAUGEPROPERTY* p = pDial(index);
  if (p == nullptr) return;
  // The needle is drawn first, so ticks and labels lie over it.
  vNeedle(pBmp, p->pointer.Image32Pointer, 0, p, fValue);
  DrawMark(pBmp, index);
  DrawText(pBmp, index);
}

void CDigitalGauge::DrawOnlyFloatPointer(BITMAP* pBmp, const IMAGE32* pNeedle, S32 s32Radius, U32 index, float fValue)
{
  const GAUGEPROPERTY* p = pDial(index);
  if (p) vNeedle(pBmp, pNeedle, -s32Radius, p, fValue);
}

void CDigitalGauge::DrawOnlyFloatPointer(BITMAP* pBmp, const IMAGE32* pNeedle, U32 index, float fValue)
{
  const GAUGEPROPERTY* p = pDial(index);
  if (p) vNeedle(pBmp, pNeedle, 0, p, fValue);
}

void CDigitalGauge::DrawFixedPointer(BITMAP* pBmp, U32 index, float fValue)
{
  GAUGEPROPERTY* p = pDial(index);
  if (p == nullptr) return;
  const float start = p->mark.fStartAngle;
  const float s = (float)(s_fraction(p, fValue) * p->mark.fTotalAngle);
  // Here the dial turns under a fixed pointer, so the start angle moves back by the value's angle.
  // A full turn is added when it would not stay above 0: start 90 and value angle 120 give 330.
  p->mark.fStartAngle = start > s ? start - s : start + 360 - s;
  DrawMark(pBmp, index);
  DrawText(pBmp, index);
  // DrawMark and DrawText read the angle from the shared record, so it is changed for the two
  // calls and must be put back, or the next frame would start from the turned dial.
  p->mark.fStartAngle = start;
}

void CDigitalGauge::DrawDynamicFill(BITMAP* pBmp, const IMAGE32* pFill, U32 index, float fValue)
{
  const GAUGEPROPERTY* p = pDial(index);
  if (p == nullptr || pFill == nullptr) return;
  const POINT c = s_centre(p);
  const S32 r = pFill->s32Width / 2;
  // Lines the picture up by its top edge, one radius above the centre, so a picture shorter than a
  // full circle still fits: width 300 and height 200 put the corner 50 below the centre.
  POINT corner = {c.x - r, c.y + r - pFill->s32Height};
  // These two pictures need their own shift to sit on their dials; it goes with the picture, not
  // with the dial.
  if (pFill == &Q5_6_eng_starfill) corner.x -= 8, corner.y += 10;
  if (pFill == &Q5_6_ENGgaugefill) corner.x -= 2, corner.y += 1;
  // A fill start of 0 or less means the fill begins at the dial's own start angle. The end angle
  // is the one a needle would take for the same value.
  const float start = p->moreinfo.fFillStartAngle > 0 ? p->moreinfo.fFillStartAngle : p->mark.fStartAngle;
  const float end = (float)(p->mark.fStartAngle + s_fraction(p, fValue) * p->mark.fTotalAngle);
  s_pCalls->pfnSector(pBmp, pFill, &corner, (U32)r, start, end, &c, p->mark.s32RotationDirection);
}

// Copies the item's range into the dial, so it must run again once vHandleUnitChanged has altered
// that range.
void CDigitalGauge::SetSourceFromCSV(DATA_ID dataId, U32 index)
{
  GAUGEPROPERTY* p = pDial(index);
  if (p == nullptr) return;
  S32 hi = 0, lo = 0;
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  // An id without a range gets 0 to 0, which s_fraction treats as empty, leaving the needle at its
  // start.
  if (!d->bGetMax(dataId, &hi)) hi = 0;
  if (!d->bGetMin(dataId, &lo)) lo = 0;
  p->range.s32MaxScaleValue = p->range.s32MaxTrueValue = hi;
  p->range.s32MinScaleValue = p->range.s32MinTrueValue = lo;
}
