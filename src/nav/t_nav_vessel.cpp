// The own vessel, its lines, the north-up box and the scale-bar steps (see the header).
#include "t_nav_vessel.h"

#include <stdio.h>
#include <string.h>

#include "g_circle.h"
#include "g_line.h"
#include "g_rotate.h"
#include "gp_navig.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_icons.h"
#include "t_nav_nbr.h"
#include "t_nav_task.h"
#include "u_convert.h"

// Draws the own vessel, its projection and heading lines and the north-up box, and supplies the
// scale-bar rows. T_NAV_vRenderBoat drives the vessel drawing: it builds a BOAT on its stack, and
// the helpers that take one rely on the position, speed and angles already being filled in. Pixel
// offsets treat y as growing upward, so a course of 0 points to larger y. Later drawing covers
// earlier, so projections come before the symbol and the autopilot lines come last. Two atomic
// flags, the one defined here and the ice-mode one, are read during drawing and can change what is
// shown from one frame to the next.
std::atomic<bool> g_NAV_bDisplayAPNewHeadingLine{false};

// LANGUAGES has to match the number of entries NAV_UNIT_TABLE writes: more entries would not
// compile, fewer would leave null strings at the end.
enum {
  LANGUAGES = 27,
  COLOR_DARK_TEXT = 32,
  COLOR_LIGHT_TEXT = 35,
  COLOR_PROJECTION = 39,
  GPS_TYPE_COMPASS_RECEIVER = 5,
  COG_LINE_LENGTH = 175,
  COG_DIAMETER = 10,
  MARKS = 5,
  BAR_HALF = 18,
  AP_COLOR_HELD = 8,   // autopilot colour of the held heading while a new one is chosen
  AP_COLOR_LINE = 20,  // autopilot colour of the heading line
};
// In metres per second, since the time-to-go arithmetic divides metres by the same speed. Below it
// no projection is drawn, and without a heading sensor the vessel gets the unrotated stationary
// icon.
static const float MIN_SPEED = 0.25f;
static const COLOR HEADING_LINE_COLOR = 0x9192;

// ---- Scale-bar steps ----
#define NAV_UNIT_TABLE(name, text) \
  static const char* const name[LANGUAGES] = {text, text, text, text, text, text, text, text, text, text, text, text, \
                                              text, text, text, text, text, text, text, text, text, text, text, text, \
                                              text, text, text}
// Unit names are arrays with one entry per language, though each array repeats a single text; the
// mark texts below simply read entry 0.
NAV_UNIT_TABLE(s_m, "m");
NAV_UNIT_TABLE(s_km, "km");
NAV_UNIT_TABLE(s_ft, "ft");
NAV_UNIT_TABLE(s_nm, "nm");
NAV_UNIT_TABLE(s_sm, "sm");
NAV_UNIT_TABLE(s_Unknown, "Unknown");

// Each row holds the labels for one, two and three steps of the bar, their unit, and the length of
// one step in whole metres. The number must agree with the first label: "0.25" nm is 463 m, "0.25"
// sm is 402 m, "10" ft is 3 m.
static const SCALE_BAR_LENGTHS ScaleBarKM[] = {
    {"5", "10", "15", s_m, 5},           {"10", "20", "30", s_m, 10},        {"15", "30", "45", s_m, 15},
    {"25", "50", "75", s_m, 25},         {"50", "100", "150", s_m, 50},      {"100", "200", "300", s_m, 100},
    {"250", "500", "750", s_m, 250},     {"500", "1000", "1500", s_m, 500},  {"1", "2", "3", s_km, 1000},
    {"2", "4", "6", s_km, 2000},         {"5", "10", "15", s_km, 5000},      {"10", "20", "30", s_km, 10000},
    {"15", "30", "45", s_km, 15000},     {"25", "50", "75", s_km, 25000},    {"50", "100", "150", s_km, 50000},
    {"100", "200", "300", s_km, 100000}, {"250", "500", "750", s_km, 250000}, {"500", "1000", "1500", s_km, 500000},
};
// Levels 15 and up are common to both nautical tables.
#define NAV_NAUTICAL_ROWS                                                                                        \
  {"0.25", "0.5", "0.75", s_nm, 463}, {"0.5", "1", "1.5", s_nm, 926}, {"1", "2", "3", s_nm, 1852},               \
      {"2", "4", "6", s_nm, 3704}, {"5", "10", "15", s_nm, 9260}, {"10", "20", "30", s_nm, 18520},               \
      {"15", "30", "45", s_nm, 27780}, {"25", "50", "75", s_nm, 46300}, {"50", "100", "150", s_nm, 92600},      \
      {"100", "200", "300", s_nm, 185200}, {"250", "500", "750", s_nm, 463000}
// Levels 8 to 14 in feet, common to the statute and the nautical-feet tables.
#define NAV_FEET_ROWS                                                                                          \
  {"10", "20", "30", s_ft, 3}, {"20", "40", "60", s_ft, 6}, {"50", "100", "150", s_ft, 15},                    \
      {"100", "200", "300", s_ft, 30}, {"200", "400", "600", s_ft, 61}, {"500", "1000", "1500", s_ft, 152},   \
      {"1000", "2000", "3000", s_ft, 305}
static const SCALE_BAR_LENGTHS ScaleBarNM_M[] = {
    {"5", "10", "15", s_m, 5},      {"10", "20", "30", s_m, 10},   {"15", "30", "45", s_m, 15},
    {"25", "50", "75", s_m, 25},    {"50", "100", "150", s_m, 50}, {"100", "200", "300", s_m, 100},
    {"250", "500", "750", s_m, 250}, NAV_NAUTICAL_ROWS,
};
static const SCALE_BAR_LENGTHS ScaleBarNM_FT[] = {NAV_FEET_ROWS, NAV_NAUTICAL_ROWS};
static const SCALE_BAR_LENGTHS ScaleBarSM[] = {
    NAV_FEET_ROWS,
    {"0.25", "0.5", "0.75", s_sm, 402},   {"0.5", "1", "1.5", s_sm, 805},       {"1", "2", "3", s_sm, 1609},
    {"2", "4", "6", s_sm, 3219},          {"5", "10", "15", s_sm, 8047},        {"10", "20", "30", s_sm, 16093},
    {"20", "40", "60", s_sm, 32187},      {"50", "100", "150", s_sm, 80467},    {"100", "200", "300", s_sm, 160934},
    {"150", "300", "450", s_sm, 241402},  {"250", "500", "750", s_sm, 402336},
};
enum { SCALE_ROWS = NAV_SCALE_MAX_LEVEL - NAV_SCALE_MIN_LEVEL + 1 };
// T_NAV_pGetScaleBarLengths uses one row index for all four tables, so a table that is short by a
// row would be read past its end at the highest level.
static_assert(sizeof ScaleBarKM / sizeof *ScaleBarKM == SCALE_ROWS && sizeof ScaleBarNM_M / sizeof *ScaleBarNM_M == SCALE_ROWS &&
                  sizeof ScaleBarNM_FT / sizeof *ScaleBarNM_FT == SCALE_ROWS && sizeof ScaleBarSM / sizeof *ScaleBarSM == SCALE_ROWS,
              "one row per level");

// Spacing of the "COG/SOG" marks by level, statute miles.
static const float s_cfDistanceTable[26] = {0, 0, 0, 0, 0, 0, 0, 0, 15.0f / 5280, 30.0f / 5280, 60.0f / 5280,
                                            160.0f / 5280, 0.0625f, 724.0f / 5280, 1550.0f / 5280, 0.5f, 1, 2, 4,
                                            8, 15, 30, 60, 130, 215, 500};

// Clamps the level, then picks a table by the current distance unit. The result points into static
// data, so it is never null and must not be freed. At level 17 in nautical miles with metres, row
// 17 - 8 = 9 is the "1", "2", "3" nm row with 1852 m. Units not listed fall back to statute miles.
const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 nChartScale)
{
  const S32 level = nChartScale < NAV_SCALE_MIN_LEVEL ? NAV_SCALE_MIN_LEVEL
                    : nChartScale > NAV_SCALE_MAX_LEVEL ? NAV_SCALE_MAX_LEVEL : nChartScale;
  const S32 row = level - NAV_SCALE_MIN_LEVEL;
  switch (H_DATABASE_CurrentUnits(D_DISTANCE)) {
    case U_KM: return &ScaleBarKM[row];
    case U_NAUT_MILES_FT: return &ScaleBarNM_FT[row];
    case U_NAUT_MILES_M: return &ScaleBarNM_M[row];
    default: return &ScaleBarSM[row];
  }
}

// ---- Vessel ----
typedef struct {
  NAV_VIEW_INFO* nvi;
  // Screen pixels, converted from chart coordinates before any helper sees it.
  POINT ptBoat;
  COLOR textColor;
  float sog, ihdc;
  // Chooses what the symbol follows: the heading when set, otherwise the course.
  BOOLEAN headingSensor;
  // Filled only when the rotated symbol is drawn; both stay 0 for a stationary vessel.
  float crs, hdg;  // relative to the chart's rotation
  // Pixels left free between the vessel's centre and the start of its lines. It is the height of
  // the stationary icon, even when a moving icon is drawn.
  S32 bowSpace;
} BOAT;

static POINT s_add(POINT p, S32 dx, S32 dy) { return POINT{p.x + dx, p.y + dy}; }
// Multiplies by a 16.16 fixed-point factor and rounds to nearest: half (0x8000) of 175 gives 88.
// The 64-bit product keeps large lengths from overflowing.
static S32 s_fixed(S32 s, S32 k) { return (S32)(((S64)s * k + 0x8000) >> 16); }

// The smaller of the usable width and nine tenths of the height. When the clip area starts at the
// left edge, 160 pixels of width are held back: an 800 by 480 window then gives min(640, 432) =
// 432.
static S32 s_maxArrowLength(const NAV_VIEW_INFO* v)
{
  const S32 w = v->nWindowWidth - (v->pBitmap->s32ClipLeft == 0 ? 160 : 0), h = v->nWindowHeight * 9 / 10;
  return w < h ? w : h;
}

// Puts the pixel size back to 1 at the end, because the graphics context is shared with later
// drawing.
static void s_textLine(NAV_VIEW_INFO* v, COLOR c, S32 size, POINT a, POINT b)
{
  gr_SetColor(&v->GrContext, GR_DIRECT_COLOUR | c);
  NAV_DRAW_vPenStyle(&v->GrContext, 0, size);
  NAV_DRAW_vLine(&v->GrContext, a, b);
  gr_SetPixelSize(&v->GrContext, 1);
}

// The vessel beyond the drawing limit: with the cursor, its line to the box edge.
static void s_offPane(NAV_VIEW_INFO* v, POINT rel, S32 limit, COLOR textColor)
{
  if (!v->bCursorActive) return;
  POINT a{0, 0}, b = rel;
  // Coordinates are relative to the chart centre, so the line starts at 0,0 inside the box and
  // only the vessel's end needs cutting. That is also why only b is converted below: the other end
  // is CenterOffset itself.
  U_NAV_vClipLineToBox(&a, &b, -limit, limit);
  U_NAV_vConvertMMToPixel(&b, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  s_textLine(v, textColor, 1, v->CenterOffset, b);
}

static void s_stationary(BOAT* b)
{
  // A missing GPS fix takes priority over ice mode, here and in s_movingIcon.
  const ICON* icon = T_CHART_bGPSNoFix() ? &boat_icon_no_gps
                     : g_NAV_bInIceMode.load() ? &Ice_icon_stationary : &boat_icon_stationary;
  const POINT at{b->ptBoat.x - icon->nWidth / 2 - 1, b->ptBoat.y - icon->nHeight / 2};
  G_ICON_vPut(b->nvi->pBitmap, icon, &at);
}

// Icons shrink as the level number rises: full size up to 13, medium from 14 to 21, small from 22.
static const ICON* s_movingIcon(S32 level)
{
  if (T_CHART_bGPSNoFix()) return &boat_icon_no_gps;
  const BOOLEAN ice = g_NAV_bInIceMode.load();
  if (level <= 13) return ice ? &boat_icon_ice_0 : &boat_icon_0;
  if (level <= 21) return ice ? &boat_icon_ice_0_medium : &boat_icon_0_medium;
  return ice ? &boat_icon_ice_0_small : &boat_icon_0_small;
}

// Rounds an angle to the nearest ten degrees and returns 0 to 35. The added 365 is a full turn,
// which keeps small negative angles positive, plus 5 for rounding: 44 gives 4, 45 gives 5, and 355
// wraps to 0.
static S32 s_tenths(float deg) { return (S32)floorf(fmodf(deg + 365.0f, 360.0f) * 0.1f); }

static void s_symbol(BOAT* b)
{
  const ICON* icon = s_movingIcon(b->nvi->nChartScale);
  const S32 n = s_tenths(b->headingSensor ? b->hdg : b->crs);
  const IMAGE32 img = {(const U8*)icon->pBitmap, icon->pMask, icon->nWidth, icon->nHeight, (U32)icon->eCompression,
                       icon->u32BitmapSize};
  const POINT pivot{icon->nWidth / 2, icon->nHeight / 2};
  // The icon turns about its own middle, which is placed on the vessel's position. The angle runs
  // opposite to the compass, hence 36 - n: a course of 90 gives n = 9 and a turn of 270 degrees.
  G_IMAGE32_vPutRotated(b->nvi->pBitmap, &img, &b->ptBoat, &pivot, (36 - n) * 10 * M_PI / 180.0);
}

static void s_standardProjection(BOAT* b)
{
  // Converts a compass direction into a mathematical angle, 0 along x and counting toward y. A
  // course of 92 rounds to 9 tens, giving angle 0 and an end point 175 pixels to the right.
  const double a = (9 - s_tenths(b->crs)) * 10 * M_PI / 180.0;
  const POINT end = s_add(b->ptBoat, (S32)((double)COG_LINE_LENGTH * cos(a)), (S32)((double)COG_LINE_LENGTH * sin(a)));
  const COLOR c = NAV_DRAW_color(COLOR_PROJECTION);
  const POINT from = s_add(b->ptBoat, -1, 0), end2 = s_add(end, 1, 0);
  G_LINE_vDraw(b->nvi->pBitmap, c, &from, &end);
  G_CIRCLE_vDrawFilled(b->nvi->pBitmap, c, &end, COG_DIAMETER);
  // Repeats the line and dot with the end moved one pixel sideways, which thickens them.
  G_LINE_vDraw(b->nvi->pBitmap, c, &b->ptBoat, &end2);
  G_CIRCLE_vDrawFilled(b->nvi->pBitmap, c, &end2, COG_DIAMETER);
}

static void s_singleVector(BOAT* b)
{
  GR_CONTEXT* gc = &b->nvi->GrContext;
  const S32 len = 10 * s_maxArrowLength(b->nvi), deg = (S32)b->crs;
  const POINT end = s_add(b->ptBoat, s_fixed(3 * U_NAV_nIntSin(deg), len) / 12, s_fixed(3 * U_NAV_nIntCos(deg), len) / 12);
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_PROJECTION));
  NAV_DRAW_vPenStyle(gc, 1, 2);
  NAV_DRAW_vLine(gc, b->ptBoat, end);
  NAV_DRAW_vLine(gc, b->ptBoat, end);
  // Restores the plain one-pixel pen for whatever draws next with this context.
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

// ---- "COG/SOG" marks ----
static POINT s_pixelsToMM(const NAV_VIEW_INFO* v, S32 dx, S32 dy)
{
  // nPixelsPerMMM is a scale with 20 fractional bits, so the inverse shifts left by 20 before
  // dividing. Replacing a scale of 0 or less by 1 avoids a division by zero.
  const S64 k = v->nPixelsPerMMM > 0 ? v->nPixelsPerMMM : 1;
  return POINT{NAV_s32WrapX(v->ptCenterMM.x + (((S64)dx << 20) / k)), (S32)(v->ptCenterMM.y + (((S64)dy << 20) / k))};
}

// Decides whether an off-screen vessel's course can cross the view. It takes the two opposite
// corners that bound the view for the course's quadrant, finds their bearings from the vessel, and
// requires the course to lie strictly between them.
static BOOLEAN s_marksReachScreen(const BOAT* b)
{
  const POINT p = b->ptBoat;
  if (p.x >= 0 && p.x <= SCREEN_WIDTH && p.y >= 0 && p.y <= SCREEN_HEIGHT) return TRUE;
  const float c = b->nvi->fBoatHeading;
  const S32 sx1 = c <= 90 ? -400 : c <= 180 ? 400 : c < 270 ? 400 : -400;
  const S32 sy1 = c <= 90 ? 240 : c <= 180 ? 240 : c < 270 ? -240 : -240;
  const POINT first = s_pixelsToMM(b->nvi, sx1, sy1), second = s_pixelsToMM(b->nvi, -sx1, -sy1);
  double b1 = 0, b2 = 0;
  nv_RouteAngle(&b->nvi->ptBoatMM, &second, &b1);
  nv_RouteAngle(&b->nvi->ptBoatMM, &first, &b2);
  // When the sector spans north, b1 is the smaller bearing and the test splits in two: with b2 =
  // 300 and b1 = 10, a course of 350 passes through c > b2.
  return b1 > b2 ? (c > b2 && c < b1) : (c > b2 || c < b1);
}

// Picks the unit and the factor from statute miles. Steps under half a mile use feet or metres, so
// level 12 with 0.0625 miles shows 330 ft. An unreadable or unlisted unit setting gives "Unknown"
// and factor 1.
static void s_units(float step, const char* const** ppUnits, float* pFactor)
{
  const BOOLEAN shortStep = step < 0.5f;
  BOOLEAN valid = FALSE;
  U32 unit = 0;
  H_DATABASE_bFetchU32(NAV_DRAW_id("SUDS"), &unit, &valid, nullptr);
  *ppUnits = s_Unknown, *pFactor = 1.0f;
  if (!valid) return;
  switch (unit) {
    case U_STAT_MILES: *ppUnits = shortStep ? s_ft : s_sm, *pFactor = shortStep ? 5280.0f : 1.0f; break;
    case U_NAUT_MILES:
    case U_NAUT_MILES_FT: *ppUnits = shortStep ? s_ft : s_nm, *pFactor = shortStep ? 5280.0f : 0.8689763f; break;
    case U_KM: *ppUnits = shortStep ? s_m : s_km, *pFactor = shortStep ? 1609.3472f : 1.6093472f; break;
    case U_NAUT_MILES_M: *ppUnits = shortStep ? s_m : s_nm, *pFactor = shortStep ? 1609.3472f : 0.8689763f; break;
    default: break;
  }
}

// Mark 0 carries the headings, "min" and the unit name; the others carry minutes to go and
// distance. At level 16 the step is one mile, so mark 2 at a speed of 10 is 3218.7 m away, which
// gives "5.4" minutes and, in kilometres, "3.2".
void T_NAV_vCogSogMarkTexts(S32 nChartScale, S32 i, float fSpeed, char* pTime, char* pDistance, size_t size)
{
  const float step = nChartScale >= 0 && nChartScale <= 25 ? s_cfDistanceTable[nChartScale] : 0;
  const char* const* units = nullptr;
  float factor = 1;
  s_units(step, &units, &factor);
  // A speed of zero or less yields a time of 0 instead of a division by zero.
  const double D = i * (double)step, ttg = fSpeed > 0 ? D * 5280 * 0.3048 / fSpeed / 60 : 0;
  if (i == 0) {
    snprintf(pTime, size, "min");
    snprintf(pDistance, size, "%s", units[0]);
    return;
  }
  if (ttg >= 1400) snprintf(pTime, size, ">1 Day");
  else snprintf(pTime, size, "%.1f", ttg);
  const double v = D * factor;
  snprintf(pDistance, size, v < 10 ? "%.1f" : "%.0f", v);
}

static void s_markText(BOAT* b, POINT at, const char* text)
{
  const BITMAP* bm = b->nvi->pBitmap;
  // Only the anchor point is tested, so a text starting outside the clip area is dropped whole,
  // even if part of it would reach inside.
  if (at.x < bm->s32ClipLeft || at.x >= bm->s32ClipRight || at.y < bm->s32ClipBottom || at.y >= bm->s32ClipTop) return;
  // The widening below works in place, so the buffer is larger than the 24-byte mark texts need.
  char wide[64];
  snprintf(wide, sizeof wide, "%s", text);
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(wide);
  G_STRING_vPut(b->nvi->pBitmap, b->textColor, &at, NAV_DRAW_pFont14(), wide);
}

static void s_markTexts(BOAT* b, POINT A, POINT B, const char* timeText, const char* distText)
{
  const U32 w = G_STRING_u32GetWidth(NAV_DRAW_pFont14(), distText);
  const float c = b->nvi->fBoatHeading;
  // A is the end of the bar to the right of the course, so on a southerly course it lies on the
  // left of the screen. Swapping the ends keeps time on the right and distance on the left.
  if (NAV_DRAW_u32("SCOR", 0) == 0 && c > 90 && c < 270) {
    s_markText(b, s_add(B, 0, -9), timeText);
    s_markText(b, POINT{A.x - 2 - (S32)w, A.y - 9}, distText);
  } else {
    s_markText(b, s_add(A, 2, -9), timeText);
    s_markText(b, POINT{B.x - (S32)w - 2, B.y - 9}, distText);
  }
}

// Steps along the course in chart coordinates and converts the result like any other position, so
// the spacing follows the chart's projection instead of a fixed number of pixels.
static POINT s_markPixel(BOAT* b, double dRangeNm)
{
  POINT p = b->nvi->ptBoatMM;
  nv_PolarToGeographic(p, dRangeNm, b->nvi->fBoatHeading, &p);
  POINT rel = NAV_ptRelative(b->nvi, p);
  U_NAV_vConvertMMToPixel(&rel, &b->nvi->RotContext, &b->nvi->CenterOffset, b->nvi->nPixelsPerMMM);
  return rel;
}

static void s_courseLine(BOAT* b, POINT P)
{
  GR_CONTEXT* gc = &b->nvi->GrContext;
  const S32 deg = (S32)b->crs, S = U_NAV_nIntSin(deg), K = U_NAV_nIntCos(deg);
  // Sixteen times the pixel distance to the first mark; after 3 / 12 below, the line is four times
  // that distance and so ends near the last mark. A first mark 50 pixels away gives 800, then 200.
  const S32 G = (S32)(16.0 * hypot((double)P.x - b->ptBoat.x, (double)P.y - b->ptBoat.y));
  const POINT from = s_add(b->ptBoat, s_fixed(S, b->bowSpace), s_fixed(K, b->bowSpace));
  const POINT to = s_add(b->ptBoat, s_fixed(3 * S, G) / 12, s_fixed(3 * K, G) / 12);
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_PROJECTION));
  NAV_DRAW_vPenStyle(gc, 1, 2);
  NAV_DRAW_vLine(gc, from, to);
  NAV_DRAW_vLine(gc, from, to);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

static void s_cogSogMarks(BOAT* b)
{
  const S32 level = b->nvi->nChartScale;
  const float step = level >= 0 && level <= 25 ? s_cfDistanceTable[level] : 0;
  if (!s_marksReachScreen(b)) return;
  // The direction across the course, corrected for the chart's rotation. On an unrotated chart a
  // course of 0 gives sa = -18 and ca = 0, a horizontal bar with A on the right.
  const double bar = (b->nvi->fBoatHeading - 90.0) * M_PI / 180.0 - b->nvi->RotContext.AngleRad;
  const S32 sa = (S32)((double)BAR_HALF * sin(bar)), ca = (S32)((double)BAR_HALF * cos(bar));
  const COLOR green = NAV_DRAW_color(COLOR_PROJECTION);
  for (S32 i = 0; i < MARKS; i++) {
    char timeText[24], distText[24];
    T_NAV_vCogSogMarkTexts(level, i, b->sog, timeText, distText, sizeof timeText);
    POINT P;
    if (i == 0) {
      const S32 deg = (S32)b->crs;
      // Mark 0 sits at the bow and gets texts only; its bar is skipped below.
      P = s_add(b->ptBoat, s_fixed(U_NAV_nIntSin(deg), b->bowSpace), s_fixed(U_NAV_nIntCos(deg), b->bowSpace));
    } else {
      // The table is in statute miles while s_markPixel wants nautical miles.
      P = s_markPixel(b, i * (double)step * 0.86897624190065);
      // The course line needs the first mark's position for its length, and drawing it here puts
      // it beneath the bars.
      if (i == 1) s_courseLine(b, P);
    }
    const POINT A = s_add(P, -sa, -ca), B = s_add(P, sa, ca);
    if (i > 0) {
      G_LINE_vDraw(b->nvi->pBitmap, green, &A, &B);
      const POINT A1 = s_add(A, 0, -1), B1 = s_add(B, 0, 1);
      G_LINE_vDraw(b->nvi->pBitmap, green, &A1, &B1);
    }
    s_markTexts(b, A, B, timeText, distText);
  }
}

static void s_projection(BOAT* b)
{
  // Still needed after the caller's check, because a slow vessel with a heading sensor also gets
  // here.
  if (b->sog < MIN_SPEED) return;
  switch (NAV_DRAW_u32("SCCP", 0)) {
    case 1: s_standardProjection(b); break;
    case 2: s_singleVector(b); break;
    case 3: s_cogSogMarks(b); break;
    default: break;
  }
}

static void s_gpsHeadingLine(BOAT* b)
{
  const S32 deg = (S32)lroundf(b->hdg), S = U_NAV_nIntSin(deg), K = U_NAV_nIntCos(deg);
  const POINT start = s_add(b->ptBoat, s_fixed(S, b->bowSpace / 2), s_fixed(K, b->bowSpace / 2));
  // The distance from the vessel to the screen corner at full width and height, used as the line's
  // length in whatever direction it points.
  const S32 len = (S32)hypot((double)SCREEN_WIDTH - b->ptBoat.x, (double)SCREEN_HEIGHT - b->ptBoat.y);
  const POINT end = s_add(start, s_fixed(S, len), s_fixed(K, len));
  G_LINE_vDraw(b->nvi->pBitmap, HEADING_LINE_COLOR, &start, &end);
  const POINT start1 = s_add(start, 0, -1), end1 = s_add(end, 0, -1);
  G_LINE_vDraw(b->nvi->pBitmap, HEADING_LINE_COLOR, &start1, &end1);
}

// Needs a nonzero IPAH, and also SIHL unless a new heading is being chosen. While choosing, the
// held heading is drawn first so that the new one lies on top where they meet.
static void s_autopilotLines(BOAT* b)
{
  const BOOLEAN adjusting = g_NAV_bDisplayAPNewHeadingLine.load();
  if (NAV_DRAW_u32("IPAH", 0) == 0 || (NAV_DRAW_u32("SIHL", 0) == 0 && !adjusting)) return;
  const U32 heading = (U32)NAV_DRAW_f("IBRG", 0);
  if (adjusting) {
    T_NAV_vRenderHeadingLine(b->nvi, heading, b->ptBoat, b->bowSpace, AP_COLOR_HELD);
    T_NAV_vRenderHeadingLine(b->nvi, NAV_DRAW_u32("IPAO", 0), b->ptBoat, b->bowSpace, AP_COLOR_LINE);
  } else {
    T_NAV_vRenderHeadingLine(b->nvi, heading, b->ptBoat, b->bowSpace, AP_COLOR_LINE);
  }
}

// Turns a compass angle into one relative to the rotated chart, wrapping below zero: 10 on a chart
// rotated by 30 gives 340. Without rotation the angle is returned unchanged.
static float s_relative(float deg, S32 r) { return r ? fmodf(deg - r + 360.0f, 360.0f) : deg; }

// Order matters: the limit test uses chart coordinates, so it precedes the pixel conversion, and a
// vessel outside the limit gets at most the cursor line, with no symbol or autopilot lines.
void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI)
{
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  BOAT b = {};
  b.nvi = pNVI;
  b.textColor = NAV_DRAW_color(NAV_DRAW_u32("SPAL", 0) == 1 ? COLOR_DARK_TEXT : COLOR_LIGHT_TEXT);
  const POINT rel = NAV_ptRelative(pNVI, pNVI->ptBoatMM);
  const S32 limit = T_NAV_s32ClipLimitMM(pNVI, FALSE);
  if (!NAV_bInside(rel, limit)) return s_offPane(pNVI, rel, limit, b.textColor);
  b.ptBoat = rel;
  U_NAV_vConvertMMToPixel(&b.ptBoat, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
  // Drawn before the symbol so that the icon covers the line's end.
  if (pNVI->bCursorActive) s_textLine(pNVI, b.textColor, 3, b.ptBoat, pNVI->CenterOffset);
  b.sog = NAV_DRAW_f("ISOG", 0);
  b.ihdc = NAV_DRAW_f("IHDC", 0);
  b.headingSensor = NAV_DRAW_u32("GPSC", 0) == GPS_TYPE_COMPASS_RECEIVER || NAV_DRAW_b("IPCD");
  const BOOLEAN headingLine = NAV_DRAW_b("SNHL");
  b.bowSpace = (g_NAV_bInIceMode.load() ? Ice_icon_stationary : boat_icon_stationary).nHeight;
  // Without a heading sensor, a slow vessel has no dependable direction to turn the icon to. With
  // one, the symbol is still rotated to the heading at rest.
  if (b.sog < MIN_SPEED && !b.headingSensor) {
    s_stationary(&b);
  } else {
    b.crs = s_relative(pNVI->fBoatHeading, pNVI->nChartRotation);
    b.hdg = s_relative(b.ihdc, pNVI->nChartRotation);
    s_projection(&b);
    s_symbol(&b);
    if (headingLine && b.headingSensor) s_gpsHeadingLine(&b);
  }
  s_autopilotLines(&b);
}

// Draws from nBowSpaceLength out to 2.5 times the arrow length, as s_singleVector does. The colour
// index goes through the palette lookup, and the pen is reset afterwards.
void T_NAV_vRenderHeadingLine(NAV_VIEW_INFO* pNVI, U32 nAPHeading, POINT ptBoat, S32 nBowSpaceLength,
                              U32 u32IPColorIndex)
{
  const S32 r = pNVI->nChartRotation;
  const S32 a = r ? (S32)fmod(fmod((double)nAPHeading - r + 360.0, 360.0) + 365.0, 360.0)
                  : (S32)fmod((double)nAPHeading + 365.0, 360.0);
  const S32 len = 10 * s_maxArrowLength(pNVI), S = U_NAV_nIntSin(a), K = U_NAV_nIntCos(a);
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(u32IPColorIndex));
  NAV_DRAW_vPenStyle(gc, 1, 2);
  NAV_DRAW_vLine(gc, s_add(ptBoat, s_fixed(S, nBowSpaceLength), s_fixed(K, nBowSpaceLength)),
                 s_add(ptBoat, s_fixed(3 * S, len) / 12, s_fixed(3 * K, len) / 12));
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

// The arrow turns by the chart's rotation angle while its box stays upright. The box is moved left
// by half the arrow's width to leave room for the arrow near its right edge.
void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI)
{
  const S32 wBox = NupBox.nWidth, hBox = NupBox.nHeight, wArrow = NupArrow.nWidth, hArrow = NupArrow.nHeight;
  const POINT box = NAV_DRAW_ptBoxRow(pNVI, -10 - wBox - wArrow / 2, 25);
  G_ICON_vPut(pNVI->pBitmap, &NupBox, &box);
  // With an arrow at least as tall as the box, the height terms reduce to the box's middle plus
  // one: heights of 20 and 40 give 1 + 20 - 20 + 10 = 11.
  const POINT centre{box.x - 4 + wBox, box.y + 1 + hBox - hArrow / 2 + abs(hBox - hArrow) / 2};
  const POINT pivot{wArrow / 2, hArrow / 2};
  G_ICON_vPutRotatedAngle(pNVI->pBitmap, &NupArrow, &centre, &pivot, pNVI->RotContext.AngleRad);
}
