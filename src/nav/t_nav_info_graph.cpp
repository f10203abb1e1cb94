// The one-day tide and current graphs of "Chart Info": a 460 x 180 bitmap over the view's
// shared pixel buffer, midnight to midnight at 225 seconds a pixel from x 68, with the day's
// date, the axis labels, the curve(s) and the marker of now.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "h_database.h"
#include "t_info.h"
#include "t_nav_draw_int.h"
#include "t_nav_info_int.h"
#include "u_chart_generic_brenmar.h"
#include "u_convert.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Draws one day of tide heights or of current speed and direction into a bitmap.
// T_NAV_INFO_bDrawBrenmarGraph finds the local day around the stored graph date, fetches its
// samples and passes them to T_NAV_INFO_bDrawBrenmarSamples, which wraps 240 of them as a series
// for T_NAV_INFO_vDrawSeries. That function clears the bitmap, then draws the title, the scale and
// curves, and last the time marker, so each step paints over the one before. The sample buffers
// are static, so two graphs must not be drawn at the same time.
enum { DAY = 86400, X0 = 68, X1 = 452, DAY_SAMPLES = 240, BRENMAR_MAX_SAMPLES = 500 };
enum { C_BACKGROUND = 237, C_TITLE = 241, C_LABEL = 128, C_GRID = 131, C_CURVE = 128, C_NOW = 241 };
static const S32 s_gridX[5] = {68, 164, 260, 356, 452};

static COLOR s_c(U32 n) { return NAV_DRAW_color(n); }
// The font is chosen on every call, so a change of language shows at the next drawing.
static const FONT_DEF* s_font14(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
}
static const FONT_DEF* s_font17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}
static S32 s_w(const FONT_DEF* f, const char* s) { return (S32)G_STRING_u32GetWidth(f, s); }
static void s_put(BITMAP* b, U32 colour, S32 x, S32 y, const FONT_DEF* f, const char* s)
{
  POINT at = {x, y};
  G_STRING_vPut(b, s_c(colour), &at, f, s);
}
static void s_line(BITMAP* b, U32 colour, S32 xa, S32 ya, S32 xb, S32 yb)
{
  const POINT a = {xa, ya}, e = {xb, yb};
  G_LINE_vDraw(b, s_c(colour), &a, &e);
}
static void s_hlines(BITMAP* b, S32 y) { s_line(b, C_GRID, X0, y, X1, y); }
static void s_grid(BITMAP* b, S32 y0, S32 y1)
{
  for (S32 x : s_gridX) s_line(b, C_GRID, x, y0, x, y1);
}
// Right-aligned to x 68.
static void s_axisLabel(BITMAP* b, S32 y, const char* s) { s_put(b, C_LABEL, X0 - s_w(s_font14(), s), y, s_font14(), s); }

// A unit's text, narrow, cut to its first four characters.
static void s_unitText(UNIT_TYPE u, char out[5])
{
  char narrow[32] = "";
  U_WSTRING_vUnicode2Ascii(narrow, H_DATABASE_pcUnitsString(u, 0), sizeof narrow, FALSE);
  snprintf(out, 5, "%.4s", narrow);
}

// The three middle labels are centred on their grid lines. The first starts at x 68 and the last
// ends at x 454, which keeps both inside the 460 pixel width. The format starts as 12-hour, which
// stands unless the fetch replaces it.
static void s_timeLabels(BITMAP* b, S32 y)
{
  U32 format = F_12HOUR;
  H_DATABASE_bFetchU32(NAV_DRAW_id("SITF"), &format, nullptr, nullptr);
  static const char* const h12[5] = {"12AM", "6AM", "12PM", "6PM", "12AM"};
  static const char* const h24[5] = {"0:00", "6:00", "12:00", "18:00", "0:00"};
  const char* const* t = format == F_24HOUR ? h24 : h12;
  const FONT_DEF* f = s_font14();
  s_put(b, C_LABEL, X0, y, f, t[0]);
  for (int i = 1; i < 4; i++) s_put(b, C_LABEL, s_gridX[i] - s_w(f, t[i]) / 2, y, f, t[i]);
  s_put(b, C_LABEL, 454 - s_w(f, t[4]), y, f, t[4]);
}

// Centres the date, with an ornament 5 pixels off each end. The left ornament is placed by its
// left edge, so its own width is subtracted as well.
static void s_title(BITMAP* b, S32 nGraphDate)
{
  char date[64] = "";
  T_INFO_vFormatTimeAscii((time_t)nGraphDate, FALSE, FALSE, nullptr, date, nullptr, FALSE);
  const FONT_DEF* f = s_font17();
  const S32 w = s_w(f, date), x = (NAV_INFO_GRAPH_W - w) / 2;
  s_put(b, C_TITLE, x, 156, f, date);
  const POINT left = {x - 5 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Selection_Left), 152}, right = {x + w + 5, 152};
  G_ICON_vPut(b, &QZ_Ornax_Selection_Left, &left);
  G_ICON_vPut(b, &QZ_Ornax_Selection_Right, &right);
}

// The step is in tenths of a pixel. Multiplying before dividing keeps the rounding from adding up:
// at step 16, sample 3 lies at 68 + 48 / 10 = 72 and sample 239 at 450.
static S32 s_sampleX(const NAV_INFO_SERIES* s, U32 i) { return X0 + (S32)(i * s->u32StepTenths / 10); }

// Needs at most 500 samples, the size of h. Larger heights get a larger y, between 26 and 146.
static void s_tide(BITMAP* b, const NAV_INFO_SERIES* s, NAV_INFO_GRAPH_SCALE* sc)
{
  const UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DEPTH);
  char unitText[5];
  s_unitText(unit, unitText);
  static double h[BRENMAR_MAX_SAMPLES];
  double max = -1000, min = 1000;
  for (U32 i = 0; i < s->u32Samples; i++) {
    h[i] = dGenericConvert(s->pdValue[i], U_METRES, unit);
    // The limits apply to the converted value. The negated test also catches NaN, for which both
    // comparisons are false.
    if (!(h[i] >= -100 && h[i] <= 100)) h[i] = 0;
    if (h[i] > max) max = h[i];
    if (h[i] < min) min = h[i];
  }
  // Widens the range to whole units, so that no sample falls outside it: heights from -0.4 to 2.3
  // give -1 and 3. Zero is then forced into the range. The span is 0 only when every height is 0
  // or there are no samples.
  S32 nMax = (S32)lrint(max + 0.5), nMin = (S32)lrint(min - 0.5);
  if (nMax < 0) nMax = 0;
  if (nMin > 0) nMin = 0;
  char label[24];
  snprintf(label, sizeof label, "%1d %s", (int)nMin, unitText);
  s_axisLabel(b, 26, label);
  snprintf(label, sizeof label, "%1d %s", (int)nMax, unitText);
  s_axisLabel(b, 130, label);
  const S32 span = nMax - nMin;
  // For a range of -1 to 3 the zero line lies at 26 + 120 / 4 = 56. Without a negative bound the
  // third line is drawn at 86, halfway up.
  const S32 zero = nMin < 0 && span > 0 ? 26 + (-nMin * 120) / span : 86;
  s_hlines(b, 26);
  s_hlines(b, 146);
  s_hlines(b, zero);
  s_grid(b, 26, 146);
  s_timeLabels(b, 2);
  // a flat series has no scale: it lies on its zero line
  auto y = [&](double v) { return span > 0 ? 26 + (S32)lrint((v - nMin) * 120 / span) : zero; };
  for (U32 i = 1; i < s->u32Samples; i++)
    s_line(b, C_CURVE, s_sampleX(s, i - 1), y(h[i - 1]), s_sampleX(s, i), y(h[i]));
  sc->nMin = nMin, sc->nMax = nMax, sc->nZeroY = zero;
}

// Two plots share the time axis: speed between y 82 and 142, direction between y 1 and 61. Needs
// at most 500 samples.
static void s_current(BITMAP* b, const NAV_INFO_SERIES* s, NAV_INFO_GRAPH_SCALE* sc)
{
  const UNIT_TYPE speedUnit = H_DATABASE_CurrentUnits(D_SPEED), headingUnit = H_DATABASE_CurrentUnits(D_HEADING);
  char speedText[5], headingText[5];
  s_unitText(speedUnit, speedText);
  s_unitText(headingUnit, headingText);
  static double v[BRENMAR_MAX_SAMPLES], d[BRENMAR_MAX_SAMPLES];
  double max = -1000;
  F32 variation = 0;
  const bool magnetic = headingUnit == U_DEG_MAGNETIC;
  // Variation stays 0 if the fetch does not supply it, which leaves the directions unshifted.
  if (magnetic) NAV_DRAW_bFloat("IMGV", &variation);
  for (U32 i = 0; i < s->u32Samples; i++) {
    v[i] = dGenericConvert(s->pdValue[i], U_KNOTS, speedUnit);
    d[i] = s->pdDirection[i];
    // A bad speed or direction, NaN included, clears both values, so the sample counts as slack in
    // the direction plot below.
    if (!(v[i] >= 0 && v[i] < 100) || !(d[i] >= 0 && d[i] < 360)) v[i] = 0, d[i] = 0;
    if (v[i] > max) max = v[i];
  }
  const S32 nMax = (S32)lrint(max + 0.5);
  char label[24];
  snprintf(label, sizeof label, "0 %s", speedText);
  s_axisLabel(b, 82, label);
  snprintf(label, sizeof label, "%1d %s", (int)nMax, speedText);
  s_axisLabel(b, 126, label);
  s_hlines(b, 82);
  s_hlines(b, 142);
  s_grid(b, 82, 142);
  s_timeLabels(b, 64);
  // With a top of 3, a speed of 1.5 lies at 82 + 30 = 112. When every speed is 0 the top is 0 too,
  // and the curve stays on the base line instead of dividing by zero.
  auto ys = [&](double sp) { return nMax > 0 ? 82 + (S32)lrint(sp * 60 / nMax) : 82; };
  for (U32 i = 1; i < s->u32Samples; i++) s_line(b, C_CURVE, s_sampleX(s, i - 1), ys(v[i - 1]), s_sampleX(s, i), ys(v[i]));
  snprintf(label, sizeof label, "0 %s", headingText);
  s_axisLabel(b, 1, label);
  snprintf(label, sizeof label, "359 %s", headingText);
  s_axisLabel(b, 45, label);
  s_hlines(b, 1);
  s_hlines(b, 61);
  s_grid(b, 1, 61);
  S32 prev = 1;
  for (U32 i = 0; i < s->u32Samples; i++) {
    S32 yd = prev;
    // Slack water has no useful direction, so the curve holds its previous height. The first
    // sample has none to hold and is plotted from its own direction.
    const bool slack = v[i] < 0.2 && d[i] == 0;
    if (!slack || i == 0) {
      double dir = d[i];
      // Adding 360 first keeps the result of fmod from going negative: 10 degrees with a variation
      // of 15 becomes 355.
      if (magnetic) dir = fmod(dir + 360.0 - variation, 360.0);
      // Six degrees make one pixel, so 90 degrees lies at y 16.
      yd = 1 + (S32)lrint(dir / 6);
    }
    if (i > 0) s_line(b, C_CURVE, s_sampleX(s, i - 1), prev, s_sampleX(s, i), yd);
    prev = yd;
  }
  sc->nMin = 0, sc->nMax = nMax, sc->nZeroY = 82;
}

// pScale may be null. Otherwise it receives the bounds, the zero line and the marker's x. The
// graph date gives both the title and, through its time of day, the marker.
void T_NAV_INFO_vDrawSeries(BITMAP* pBitmap, const NAV_INFO_SERIES* pSeries, S32 nGraphDate, S32 s32Offset,
                            NAV_INFO_GRAPH_SCALE* pScale)
{
  NAV_INFO_GRAPH_SCALE ignored;
  NAV_INFO_GRAPH_SCALE* sc = pScale ? pScale : &ignored;
  G_BMP_vSet(pBitmap, s_c(C_BACKGROUND));
  s_title(pBitmap, nGraphDate);
  if (pSeries->bTide) s_tide(pBitmap, pSeries, sc);
  else s_current(pBitmap, pSeries, sc);
  S64 local = ((S64)nGraphDate + s32Offset) % DAY;
  // The remainder of a negative number is negative in C++, so it is moved up into the day.
  if (local < 0) local += DAY;
  // Each 450 seconds move the marker 2 pixels: noon gives 2 * (96 + 34) = 260, the middle grid
  // line.
  const S32 nowX = 2 * ((S32)local / 450 + 34);
  if (pSeries->bTide) {
    s_line(pBitmap, C_NOW, nowX, 27, nowX, 145);
  } else {
    s_line(pBitmap, C_NOW, nowX, 83, nowX, 141);
    s_line(pBitmap, C_NOW, nowX, 2, nowX, 60);
  }
  sc->nNowX = nowX;
}

// Refuses fewer than 240 samples and ignores those beyond. Directions may be null for a tide only.
// A refusal leaves the bitmap as it was.
BOOLEAN T_NAV_INFO_bDrawBrenmarSamples(BITMAP* pBitmap, BOOLEAN bTide, const float* pfValue, const float* pfDirection,
                                       int nSamples, S32 nGraphDate, S32 s32Offset, NAV_INFO_GRAPH_SCALE* pScale)
{
  if (!pBitmap || !pfValue || nSamples < DAY_SAMPLES || (!bTide && !pfDirection)) return FALSE;
  static double value[DAY_SAMPLES], direction[DAY_SAMPLES];
  for (int i = 0; i < DAY_SAMPLES; i++) {
    value[i] = pfValue[i];
    direction[i] = bTide ? 0 : pfDirection[i];
  }
  // 240 samples at 1.6 pixels fill the 384 pixels of the day, one sample for every six minutes.
  const NAV_INFO_SERIES s = {bTide, DAY_SAMPLES, 16, value, direction};
  T_NAV_INFO_vDrawSeries(pBitmap, &s, nGraphDate, s32Offset, pScale);
  return TRUE;
}

BOOLEAN T_NAV_INFO_bDrawBrenmarGraph(void)
{
  NAV_INFO_BRENMAR_STATE& st = g_NAV_BrenmarInfo;
  if (!st.pGraphBitmap) return FALSE;
  const S32 shift = NAV_DRAW_s32ZoneShift();
  // Seconds since local midnight, summed in 64 bits so the shift cannot overflow. With date 100000
  // and shift -18000 this is 82000, so the day starts at 18000, which is midnight once shifted.
  S64 into = ((S64)st.nGraphDate + shift) % DAY;
  if (into < 0) into += DAY;
  const S32 start = (S32)(st.nGraphDate - into), end = start + DAY;
  int n = 0;
  if (st.bGraphIsTideStation) {
    static BRENMARTIDE tides[BRENMAR_MAX_SAMPLES];
    // A failed fetch returns before anything is drawn, so the previous graph stays in the bitmap.
    if (!U_CHART_GENERIC_bGetBrenmarTideInfo(start, end, tides, &n)) return FALSE;
    if (n > BRENMAR_MAX_SAMPLES) n = BRENMAR_MAX_SAMPLES;
    static float h[BRENMAR_MAX_SAMPLES];
    for (int i = 0; i < n; i++) h[i] = tides[i].fTideHight;
    return T_NAV_INFO_bDrawBrenmarSamples(st.pGraphBitmap, TRUE, h, nullptr, n, st.nGraphDate, shift, nullptr);
  }
  static BRENMARCURRENT currents[BRENMAR_MAX_SAMPLES];
  if (!U_CHART_GENERIC_bGetBrenmarCurrentInfo(0, start, end, currents, &n)) return FALSE;
  if (n > BRENMAR_MAX_SAMPLES) n = BRENMAR_MAX_SAMPLES;
  static float sp[BRENMAR_MAX_SAMPLES], dir[BRENMAR_MAX_SAMPLES];
  for (int i = 0; i < n; i++) sp[i] = currents[i].fCurrentSpeed, dir[i] = currents[i].fCurrentDirection;
  return T_NAV_INFO_bDrawBrenmarSamples(st.pGraphBitmap, FALSE, sp, dir, n, st.nGraphDate, shift, nullptr);
}
