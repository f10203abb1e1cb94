// Overlays of the sonar panes: the downrigger weight marks in the real-time strip (with the
// line that follows a moving weight), the water-temperature chart across the top of the 2-D
// view, and the ring and range readout box under the 360 image.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_line.h"
#include "h_database.h"
#include "t_info.h"
#include "t_info_readout.h"
#include "t_n_history_fetch.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_view_nbr.h"
#include "u_convert.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

enum { COLOR_BLACK = 32, COLOR_WHITE = 35, DEPTH_RING = 10, WINDOW_360 = 4 };

static const ARRAY_OF_STRING_PTRS s_txtRing = TEXT27("Ring");
static const ARRAY_OF_STRING_PTRS s_txtRange = TEXT27("Range");
// The degree sign and the letter, 16-bit big-endian.
static const ARRAY_OF_STRING_PTRS Degrees_C = TEXT27("\x00\xB0\x00" "C" "\x00");
static const ARRAY_OF_STRING_PTRS Degrees_F = TEXT27("\x00\xB0\x00" "F" "\x00");

// The whole-unit temperature range the chart shows, moved when the newest reading leaves it.
S32 s32UpperRange = 0, s32LowerRange = 0;

// Moving-weight detection: per downrigger the depths since its last change.
static float s_fDepthHistory[PELLORS][DEPTH_RING];
// Ring positions per downrigger: the first entry holds the reference depth of the last change, the
// next entry is where the coming depth is stored.
static U32 s_u32FirstDepthEntry[PELLORS], s_u32NextDepthEntry[PELLORS];
static BOOLEAN s_bDrawMovingLine[PELLORS];

static void s_vHLine(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y)
{
  const POINT p = {x0, y}, q = {x1, y};
  G_LINE_vDraw(b, c, &p, &q);
}


// ---- downriggers ----

void T_N_HISTORY_vScanPellors(PELLOR_DISPLAY* pPellorControl, FOURCHARID cwId, FOURCHARID fhId)
{
  PELLOR_DISPLAY* p = pPellorControl;
  // Depths start at 0, so a controller that is absent or has no valid depth reads 0. Slot n - 1
  // belongs to label n whether or not the lower labels are connected.
  memset(p->fDepth, 0, sizeof p->fDepth);
  p->u32Number = 0;
  for (U32 n = 1; n <= PELLORS; n++) {
    const U32 id = T_N_HISTORY_u32DownriggerOfLabel((int)('0' + n));
    p->bConnected[n - 1] = T_N_HISTORY_bDownriggerConnected(id);
    if (!p->bConnected[n - 1]) continue;
    F32 depth = 0;
    BOOLEAN valid = FALSE;
    const FOURCHARID key = T_N_HISTORY_fcidDownriggerItem(FCC("RDLC"), id);
    if (H_DATABASE_bFetchFloat(key, &depth, &valid, nullptr) && valid) p->fDepth[n - 1] = depth;
    // Counts connected controllers, including those without a valid depth.
    p->u32Number++;
  }
  p->bCwEnable = T_N_HISTORY_bFetchValidOn(cwId);
  p->bFhEnable = T_N_HISTORY_bFetchValidOn(fhId);
}

// Restores the start-up state, in which the reference depth is 0: a weight first seen at 0.1 m or
// deeper therefore counts as moving.
void T_N_HISTORY_vResetPellorMotion(void)
{
  memset(s_fDepthHistory, 0, sizeof s_fDepthHistory);
  memset(s_u32FirstDepthEntry, 0, sizeof s_u32FirstDepthEntry);
  memset(s_u32NextDepthEntry, 0, sizeof s_u32NextDepthEntry);
  memset(s_bDrawMovingLine, 0, sizeof s_bDrawMovingLine);
}

// A weight moves when it leaves its depth at the last change by 0.1 m; it has stopped after
// ten depths without such a change.
static bool s_bWeightMoving(U32 n, float depth)
{
  // Each call stores one depth, so it must run once per weight and drawing; the time until a
  // weight counts as stopped is measured in drawings, not seconds.
  float* ring = s_fDepthHistory[n];
  U32& first = s_u32FirstDepthEntry[n];
  U32& next = s_u32NextDepthEntry[n];
  // Compared with the reference, not with the previous depth, so slow movement adds up: 5.00,
  // 5.04, 5.08, 5.12 triggers at the fourth depth although no single step reaches 0.1 m.
  if (fabsf(depth - ring[first]) >= 0.1f) {
    first = next;
    ring[first] = depth;
    s_bDrawMovingLine[n] = TRUE;
  } else {
    ring[next] = depth;
    // True at the ninth steady depth after the change, the tenth counting the change itself. With
    // first at 0 this happens at next 9; that newest depth becomes the reference before the ring
    // would overwrite the old one.
    if ((next + DEPTH_RING - first) % DEPTH_RING == DEPTH_RING - 1) {
      s_bDrawMovingLine[n] = FALSE;
      first = next;
    }
  }
  next = (next + 1) % DEPTH_RING;
  return s_bDrawMovingLine[n];
}

void vDrawPellorWeight(BITMAP* pBitmap, PELLOR_DISPLAY* pPellorControl, U32 u32RightPixel, float fUpperMetres,
                       float fLowerMetres)
{
  if (!pPellorControl->bCwEnable) return;
  U32 outline = colorSonar(COLOR_WHITE);
  const COLOR mark = (COLOR)T_INFO_u32GetProbrixOverlayColor(U_VIEW_eCurrentView(), &outline);
  const float span = fLowerMetres - fUpperMetres;
  U32 k = 0;
  for (U32 n = 0; n < PELLORS; n++) {
    if (!pPellorControl->bConnected[n]) continue;
    const float d = pPellorControl->fDepth[n];
    // Shallower depths get a larger y. With 0 to 40 m shown, 10 m gives 480 * 0.75 - 11 = 349; the
    // 11 is the icon's offset, so the depth itself lies on row 360, one of the line's two middle
    // rows. A span of 0 would divide by zero and gets -11 instead.
    const S32 y = span != 0 ? (S32)(480.0f * (1.0f - (d - fUpperMetres) / span) - 11.0f) : -11;
    // The width index k advances for connected weights only, while the icon follows the label:
    // with labels 1 and 3 connected, label 3 uses the second width.
    const S32 x = (S32)u32RightPixel - (S32)s_u32PellorRtsWidth[k++] + 3;
    const POINT p = {x, y};
    G_ICON_vPut(pBitmap, WSVGA_Pellor_Depth_Indicator[n], &p);
    if (!s_bWeightMoving(n, d)) continue;
    s_vHLine(pBitmap, (COLOR)outline, 0, x, y + 10);
    s_vHLine(pBitmap, mark, 0, x, y + 11);
    s_vHLine(pBitmap, mark, 0, x, y + 12);
    s_vHLine(pBitmap, (COLOR)outline, 0, x, y + 13);
  }
}

// ---- temperature chart ----

static float s_fShown(float fCelsius, UNIT_TYPE units) { return (float)dConvertFromInternal(fCelsius, D_TEMPERATURE, units); }

// The integer range shown: kept while the newest reading lies inside it.
static void s_vTemperatureRange(float newest, float fMax, float fMin)
{
  const S32 range = (S32)u32TemperatureRange;
  // The width is checked too, so a changed range setting takes effect even while the reading stays
  // inside the old limits.
  if (newest >= (float)s32LowerRange && newest <= (float)s32UpperRange && s32UpperRange - s32LowerRange == range) return;
  const S32 D = (S32)(fMax - fMin);
  // The readings spread wider than the chart can show, so it centres on the newest: 20.6 with a
  // range of 10 gives 15 to 25.
  if (D > range) {
    s32LowerRange = (S32)(newest - (float)range / 2);
    s32UpperRange = (S32)(newest + (float)range / 2);
  } else if (D < range) {
    // Spreads the spare degrees evenly on both sides, working in tenths so that halves survive.
    // Max 22.4, min 18.6 and range 10: D is 3, u is 35, and the limits become 25 and 15.
    const S32 u = (range - D) * 5;
    s32UpperRange = (u + (S32)(10 * fMax)) / 10;
    s32LowerRange = ((S32)(10 * fMin) - u) / 10;
    // Truncation can leave the span one off: max 22.9 and min 19.0 give 26 and 15, so the lower
    // limit is moved to 16.
    if (s32UpperRange - s32LowerRange != range) s32LowerRange = s32UpperRange - range;
  } else {
    s32LowerRange = (S32)fMin;
    s32UpperRange = (S32)fMax;
  }
}

static bool s_bBoxBesideChart(POINT pt)
{
  return s_eDataBoxOption == DATA_BOXES_ON && T_INFO_nBoxWidth_SonarView(pt.y - 15, pt.y) != 0;
}

static void s_vTemperatureColumns(BITMAP* b, POINT pt, U32 width, UNIT_TYPE units, COLOR mark, COLOR outline)
{
  const bool beside = s_bBoxBesideChart(pt);
  const bool narrowBox = T_INFO_nBoxWidth_SonarView(pt.y, pt.y) != 160;
  // Either way the first plotted column is the chart's last pixel: 799 at full width, or 399 for a
  // width of 400 at pt.x 0, where the loop starts at reading 1. Older readings follow to the left.
  const S32 start = width == 800 ? 799 : (S32)width + pt.x;
  // The fallback keeps the division below from dividing by zero.
  const S32 range = (S32)u32TemperatureRange > 0 ? (S32)u32TemperatureRange : 10;
  for (U32 i = width == 800 ? 0 : 1; i <= width && i < TEMPERATURE_READINGS; i++) {
    const S32 x = start - (S32)i;
    if (x <= 17) break;
    // Skips columns covered by the data box. It continues rather than breaks because beside a
    // narrow box the chart resumes at column 161 and below.
    if (beside && !(x > 179 || (narrowBox && x <= 161))) continue;
    if (fTemperatureReading[i] <= NO_TEMPERATURE_READING) continue;
    const float v = s_fShown(fTemperatureReading[i], units);
    if (!(v > (float)s32LowerRange && v < (float)s32UpperRange)) continue;
    // A range of 10 gives 4 pixels per degree: 20.5 above a lower limit of 15 lies 4 * 55 / 10 =
    // 22 pixels up. The added 5 keeps the lowest outline pixel, at y - 5, from falling below pt.y.
    const S32 y = pt.y + 5 + ((40 / range) * ((S32)(10 * v) - 10 * s32LowerRange)) / 10;
    G_PIXEL_vPut(b, x, y, outline);
    for (S32 r = y - 4; r <= y - 1; r++) G_PIXEL_vPut(b, x, r, mark);
    G_PIXEL_vPut(b, x, y - 5, outline);
  }
}

static void s_vDegreeLabel(BITMAP* b, S32 x0, S32 boxY, S32 textY, S32 value, UNIT_TYPE units)
{
  const FONT_DEF* font = pSonarFont(14);
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(font);
  char text[32], unit[8];
  // Only half the buffer is filled, because the text is widened in place to two bytes per
  // character.
  snprintf(text, sizeof text / 2 - 1, "%d", (int)value);
  U_WSTRING_vReplaceNarrowWithWide(text);
  if (U_WSTRING_bIsUnicodeLanguage()) {
    const char* u = (units == U_FAHRENHEIT ? Degrees_F : Degrees_C)[nCurrentLanguage()];
    // Six bytes are the degree sign, the letter and a two-byte terminator, whose second byte is
    // the literal's own closing zero.
    memcpy(unit, u, 6);
  } else {
    unit[0] = (char)0xBA, unit[1] = 0;
  }
  const S32 wt = (S32)G_STRING_u32GetWidth(font, text), wu = (S32)G_STRING_u32GetWidth(font, unit);
  // The 7 is made up of 4 pixels before the number, 2 between number and unit, and 1 after the
  // unit.
  vDrawSonarTextBox(b, x0 + 9, boxY, wt + wu + 7, 23 - a);
  POINT p = {x0 + 13, textY};
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &p, font, text);
  // Relies on G_STRING_vPut having moved p past the number; only the gap is added here.
  p.x += 2;
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &p, font, unit);
}

static void s_vTemperatureScale(BITMAP* b, POINT pt, UNIT_TYPE units, COLOR mark)
{
  const S32 x0 = pt.x + (s_bBoxBesideChart(pt) ? 165 : 2);
  static const S32 widths[5] = {10, 5, 10, 5, 10};
  // Five ticks 10 pixels apart cover the same 40 pixels as the columns, the long ones marking the
  // lower limit, the middle and the upper limit.
  for (S32 t = 0; t < 5; t++) {
    const POINT p = {x0, pt.y + 10 * t};
    G_BOX_vDrawFilled(b, mark, &p, (U32)widths[t], 2);
  }
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(pSonarFont(14));
  s_vDegreeLabel(b, x0, pt.y + a - 23, pt.y + a - 20, s32LowerRange, units);
  s_vDegreeLabel(b, x0, pt.y + 42, pt.y + 45, s32UpperRange, units);
}

void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT pt, U32 u32TemperatureGraphWidth)
{
  if (bInitialTemperatureCycle) return;
  const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_TEMPERATURE);
  const bool whiteBackground = BackGroundColor == 0xFFFF ||
                               (U_VIEW_eCurrentView() == DOWNSCANVUE_VIEW_PRIORITY && T_N_HISTORY_tTask.u32DIColor == 2);
  const COLOR mark = colorSonar(whiteBackground ? COLOR_BLACK : COLOR_WHITE);
  const COLOR outline = colorSonar(whiteBackground ? COLOR_WHITE : COLOR_BLACK);
  // Must come before the columns and the scale, which both read the limits set here. Without a
  // valid newest reading the previous limits stay. All three temperatures are converted first, as
  // the limits are in the displayed unit.
  if (fTemperatureReading[0] > NO_TEMPERATURE_READING)
    s_vTemperatureRange(s_fShown(fTemperatureReading[0], units), s_fShown(fMaxTemperatureReading, units),
                        s_fShown(fMinTemperatureReading, units));
  const U32 width = u32TemperatureGraphWidth > 800 ? 800 : u32TemperatureGraphWidth;
  s_vTemperatureColumns(pBitmap, pt, width, units, mark, outline);
  s_vTemperatureScale(pBitmap, pt, units, mark);
}

// ---- readout box under the 360 image ----

// Value and unit right-aligned so that the unit ends at xRight.
static void s_vRightAligned(BITMAP* b, S32 xRight, S32 y, const char* value, const char* unit)
{
  const FONT_DEF* font = pSonarFont(14);
  char v[32], u[8];
  snprintf(v, sizeof v / 2 - 1, "%s", value);
  // Leaves room for two characters and the terminator before widening: "ft" just fits, and a
  // longer unit would be cut.
  snprintf(u, sizeof u / 2 - 1, "%s", unit);
  U_WSTRING_vReplaceNarrowWithWide(v);
  U_WSTRING_vReplaceNarrowWithWide(u);
  POINT p = {xRight - (S32)G_STRING_u32GetWidth(font, v) - (S32)G_STRING_u32GetWidth(font, u), y};
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &p, font, v);
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &p, font, u);
}

static void s_vTitle(BITMAP* b, S32 x, S32 y, const ARRAY_OF_STRING_PTRS& t)
{
  char text[64] = {};
  // The copy stops six bytes short of the buffer's end to leave room for the colon and its
  // terminator.
  U_WSTRING_vw_strncpy(text, t[nCurrentLanguage()], sizeof text - 6, FALSE);
  U_WSTRING_vAscii2UnicodeCat(text, ":", 4);
  POINT p = {x, y};
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &p, pSonarFont(14), text);
}

static void s_vFrameBox(BITMAP* b, COLOR c, S32 x, S32 y, U32 w, U32 h)
{
  const POINT p = {x, y};
  G_BOX_vDrawFilled(b, c, &p, w, h);
}

void T_N_HISTORY_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y)
{
  s_vFrameBox(pBitmap, colorSonar(32), x, y, 2, 45);
  s_vFrameBox(pBitmap, colorSonar(236), x + 2, y, 1, 44);
  s_vFrameBox(pBitmap, colorSonar(238), x + 3, y, 145, 44);
  s_vFrameBox(pBitmap, colorSonar(236), x + 2, y + 44, 147, 1);
  s_vFrameBox(pBitmap, colorSonar(32), x, y + 45, 149, 2);
  s_vFrameBox(pBitmap, colorSonar(239), pBitmap->pixels_wide - 1, y, 1, 44);
  // Only the value 11 selects feet; anything else shows metres.
  const bool feet = T_N_HISTORY_u32Fetch(FCC("SUSD"), 10) == 11;
  const char* unit = feet ? "ft" : "m";
  const double R = dGenericConvert(SonarViewInfo.Window[WINDOW_360].fLowerDisplayedMetres, U_METRES, feet ? U_FEET : U_METRES);
  char value[32];
  s_vTitle(pBitmap, x + 7, y + 6, s_txtRing);
  const bool rings = T_N_HISTORY_bFetch(FCC("SRNG"));
  if (rings) {
    // The ring spacing is a quarter of the displayed range, with a decimal only when needed: 100 m
    // shows 25, 30 m shows 7.5.
    const double ring = R / 4;
    snprintf(value, sizeof value, ring == floor(ring) ? "%.0f" : "%.1f", ring);
    s_vRightAligned(pBitmap, x + 144, y + 6, value, unit);
  } else {
    s_vRightAligned(pBitmap, x + 144, y + 6, "-----", "");
  }
  s_vTitle(pBitmap, x + 7, y + 25, s_txtRange);
  snprintf(value, sizeof value, "%.0f", R);
  s_vRightAligned(pBitmap, x + 144, y + 25, value, unit);
}
