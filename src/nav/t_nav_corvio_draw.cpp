// The autopilot's paths on a chart pane (see the header).
#include "t_nav_corvio_draw.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "t_chart_geometry.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_alarm.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_items.h"
#include "t_nav_lines.h"
#include "t_nav_task.h"
#include "t_nav_vessel.h"
#include "u_chart_generic.h"
#include "u_convert.h"
#include "u_nav.h"
#include "u_wstring.h"

enum {
  FTC_COLOR = 19,
  OPTION1_COLOR = 21,
  OPTION2_COLOR = 22,
  LABEL_TEXT_COLOR = 35,
  RING_COLOR = 37,
  LABEL_BOX_COLOR = 238,
  MIN_RING_PIXELS = 3,
  PIXEL_ARC_MAX_LEVEL = 12,  // at this level and below the circles are drawn in pixels
  RING_POINTS = CIRCLE_POINTS + 1,
};
static const COLOR RADIUS_LINE_COLOR = 0xE71C;
static const double RADAR_PIXEL_NM = 1852.0 * 0.004166667;  // metres of one radar pixel per mile of range

static POINT ptCntrPoint[FTC_SELECT_POINTS + 1];
static POINT s_aRing[RING_POINTS];

static U32 s_corvioColor(U32 n) { return GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(n); }
static S32 s_degrees360(S32 a)
{
  a %= CIRCLE_POINTS;
  return a < 0 ? a + CIRCLE_POINTS : a;
}

S32 T_NAV_CORVIO_s32RadiusPixels(const NAV_VIEW_INFO* v, double dRadius)
{
  const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(v->nChartScale);
  const S64 m = row && row->nMeters ? row->nMeters : 1;
  const S64 s = U_NAV_u16ScalingMMPerKm(v->ptCenterMM.y);
  return (S32)(v->nPixelsPerMMM * dRadius / 1048576.0 * (double)((m * s) >> 10) / (double)m + 0.5);
}

// On a radar pane the radius follows the radar range 'CRRG' (nautical miles).
static S32 s_radiusPixels(const NAV_VIEW_INFO* v, double dRadius, BOOLEAN bRadar)
{
  if (!bRadar) return T_NAV_CORVIO_s32RadiusPixels(v, dRadius);
  const float range = NAV_DRAW_f("CRRG", 0.0f);
  return range > 0 ? (S32)(dRadius / (range * RADAR_PIXEL_NM) + 0.5) : 0;
}

// Inside k times the drawing limit in both axes (the product kept in 64 bits).
static bool s_within(POINT rel, S32 limit, S32 k)
{
  const S64 l = (S64)limit * k;
  return rel.x > -l && rel.x < l && rel.y > -l && rel.y < l;
}

// A relative point inside k times the limit as a pixel; FALSE outside.
static bool s_pixel(const NAV_VIEW_INFO* v, POINT rel, S32 k, BOOLEAN bRadar, POINT* px)
{
  if (!s_within(rel, T_NAV_s32ClipLimitMM(v, bRadar), k)) return false;
  *px = rel;
  T_NAV_vToPixel(v, px, bRadar);
  return true;
}

static void s_centred(NAV_VIEW_INFO* v, const ICON* pIcon, POINT px)
{
  const POINT at = {px.x - (S32)pIcon->nWidth / 2, px.y - (S32)pIcon->nHeight / 2};
  G_ICON_vPut(v->pBitmap, pIcon, &at);
}

static S32 s_orientation(const NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  return bRadar ? (S32)v->fHeading : T_CHART_s32GetChartOrientationAngle(v->bCursorActive);
}

static bool s_inBitmap(const BITMAP* b, POINT p) { return p.x > 0 && p.x < b->pixels_wide && p.y > 0 && p.y < b->pixels_high; }

// Segment from ring point i to j, only when both ends lie inside the bitmap.
static void s_ringSegment(NAV_VIEW_INFO* v, S32 i, S32 j)
{
  const POINT a = s_aRing[i], b = s_aRing[j];
  if (s_inBitmap(v->pBitmap, a) && s_inBitmap(v->pBitmap, b)) NAV_DRAW_vLine(&v->GrContext, a, b);
}

void T_NAV_CORVIO_vRenderContourSelectDPL(FTC_CONTOUR_SELECT* s, NAV_VIEW_INFO* v, BOOLEAN bRadar, U32 u32Color)
{
  if (!s || s->nTrackPoints <= 0 || U_CHART_GENERIC_bIsPOSMode()) return;
  const int n = s->nTrackPoints < FTC_SELECT_POINTS ? s->nTrackPoints : (int)FTC_SELECT_POINTS;
  for (int i = 0; i < n; i++) ptCntrPoint[i] = NAV_ptRelative(v, POINT{s->FTCTrackPoints[i].x, s->FTCTrackPoints[i].y});
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetPatternStatus(gc, FALSE);
  gr_SetColor(gc, u32Color);
  T_NAV_vRenderPolyLineMM(ptCntrPoint, n, v, bRadar);
  NAV_DRAW_vPenStyle(gc, 0, 1);
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE || NAV_DRAW_u32("IPMD", 0) == 9) return;
  const Circle_Mode_Data& p = g_NAV_CircleModePlanning;
  POINT px = {};
  const POINT start = NAV_ptRelative(v, p.astCircleModePointsMM[s_degrees360(p.s32CircleCurrentIndex)]);
  if (s_pixel(v, start, 1, bRadar, &px)) s_centred(v, &Circle_Start_Point, px);
}

// Ring point i at bearing i from the centre (rows count upward), truncated.
static void s_bearingRing(POINT z, S32 r)
{
  for (S32 i = 0; i < RING_POINTS; i++) {
    const double a = (90 - i) * M_PI / 180.0;
    s_aRing[i] = POINT{(S32)(z.x + r * cos(a)), (S32)(z.y + r * sin(a))};
  }
}

void T_NAV_CORVIO_vRenderContourSelectLowerScaleDPL(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  if (g_NAV_tFtcDPLContourSelect1.nTrackPoints <= 0 || g_NAV_tFtcDPLContourSelect2.nTrackPoints <= 0) return;
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  const Circle_Mode_Data& p = g_NAV_CircleModePlanning;
  const S32 o = s_orientation(v, bRadar);
  POINT z = {};
  if (!s_pixel(v, NAV_ptRelative(v, POINT{(S32)p.dCircleModelMMX, (S32)p.dCircleModelMMY}), 4, bRadar, &z)) return;
  const S32 r = s_radiusPixels(v, p.dCircleModeRadiusInMeter, bRadar);
  s_bearingRing(z, r);
  if (r == 0) return;
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetPatternStatus(gc, FALSE);
  const S32 j0 = s_degrees360(p.s32CircleCurrentIndex - o);
  gr_SetColor(gc, s_corvioColor(OPTION2_COLOR));
  for (S32 k = 0; k < CIRCLE_HALF; k++) {
    const S32 a = j0 + k > CIRCLE_POINTS ? j0 + k - CIRCLE_POINTS : j0 + k;
    s_ringSegment(v, a, a + 1 > CIRCLE_POINTS ? a + 1 - CIRCLE_POINTS : a + 1);
  }
  gr_SetColor(gc, s_corvioColor(OPTION1_COLOR));
  for (S32 k = 0; k < CIRCLE_HALF; k++) {
    const S32 a = j0 - k < 0 ? j0 - k + CIRCLE_POINTS : j0 - k;
    s_ringSegment(v, a, a - 1 < 0 ? a - 1 + CIRCLE_POINTS : a - 1);
  }
  NAV_DRAW_vPenStyle(gc, 0, 1);
  s_centred(v, &Circle_Start_Point, s_aRing[j0]);
}

// "%d%s" of the navigated radius 'SPCN' in feet or metres as the distance unit 'SUDS' says.
void T_NAV_CORVIO_vCircleLabel(char* pText, size_t nSize)
{
  const float radius = NAV_DRAW_f("SPCN", 6.0f);
  const U32 units = NAV_DRAW_u32("SUDS", U_METRES);
  const bool feet = units == U_STAT_MILES || units == U_NAUT_MILES_FT;
  const double value = dConvertFromInternal(radius, D_DISTANCE, feet ? U_FEET : U_METRES);
  snprintf(pText, nSize, "%d%s", (int)lround(value), feet ? "ft" : "m");
}

// The radius label at the bottom point b: a box, the text and the direction arrow.
static void s_circleLabel(NAV_VIEW_INFO* v, POINT b)
{
  char text[16];
  T_NAV_CORVIO_vCircleLabel(text, sizeof text);
  U_WSTRING_vReplaceNarrowWithWide(text);
  const FONT_DEF* font = NAV_DRAW_pFont14();
  const ICON& cw = Circle_Mode_Direction_Arrow_Clockwise;
  const ICON& ccw = Circle_Mode_Direction_Arrow_Counter_Clockwise;
  const S32 textW = (S32)G_STRING_u32GetWidth(font, text), fontH = (S32)G_STRING_u32GetHeight(font);
  const S32 W = cw.nWidth + textW + 3, H = std::max(fontH, (S32)cw.nHeight);
  const POINT box = {b.x - W / 2 - 4, b.y - 24 - H / 2};
  G_BOX_vDrawFilled(v->pBitmap, NAV_DRAW_color(LABEL_BOX_COLOR), &box, W + 6, H + 6);
  const COLOR ink = NAV_DRAW_color(LABEL_TEXT_COLOR);
  const S32 row = b.y - 20;
  if (g_NAV_s32CircleCurrentDirection < 0) {
    POINT at = {b.x - W / 2, row - fontH / 2 + 3};
    G_STRING_vPut(v->pBitmap, ink, &at, font, text);
    const POINT arrow = {b.x - W / 2 + textW + 1, row - ccw.nHeight / 2};
    G_ICON_vPut(v->pBitmap, &ccw, &arrow);
  } else {
    const POINT arrow = {b.x - W / 2, row - cw.nHeight / 2};
    G_ICON_vPut(v->pBitmap, &cw, &arrow);
    POINT at = {arrow.x + cw.nWidth + 1, row - fontH / 2 + 3};
    G_STRING_vPut(v->pBitmap, ink, &at, font, text);
  }
}

// The radius line from the centre down to the bottom point; the bottom point it ends at.
static POINT s_radiusLine(NAV_VIEW_INFO* v, POINT centreRel, POINT z, POINT bottomRel, POINT b, S32 r)
{
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetPatternStatus(gc, FALSE);
  gr_SetColor(gc, GR_DIRECT_COLOUR | RADIUS_LINE_COLOR);
  if (v->nChartScale <= PIXEL_ARC_MAX_LEVEL) {
    NAV_DRAW_vLine(gc, z, POINT{z.x, z.y - r + 3});
    b = POINT{z.x, z.y - r};
  } else {
    POINT line[2] = {centreRel, bottomRel};
    T_NAV_vRenderPolyLineMM(line, 2, v, FALSE);
  }
  NAV_DRAW_vPenStyle(gc, 0, 1);
  return b;
}

// The navigated ring, and the ring pixel where the start arrow goes (FALSE: no arrow).
static bool s_navigatedRing(NAV_VIEW_INFO* v, POINT z, S32 r, S32 o, POINT* p)
{
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  const bool start = n.s32CircleStartIndex >= 0 && n.s32CircleStartIndex < CIRCLE_POINTS;
  if (v->nChartScale > PIXEL_ARC_MAX_LEVEL) {
    if (r >= MIN_RING_PIXELS) T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLSelectedContour, v, FALSE, NAV_DRAW_grColor(RING_COLOR));
    return start && s_pixel(v, NAV_ptRelative(v, n.astCircleModePointsMM[n.s32CircleStartIndex]), 1, FALSE, p);
  }
  for (S32 i = 0; i < RING_POINTS; i++) {
    const double a = i * M_PI / 180.0;
    s_aRing[i] = POINT{(S32)(z.x + r * cos(a)), (S32)(z.y + r * sin(a))};
  }
  if (r >= MIN_RING_PIXELS) {
    GR_CONTEXT* gc = &v->GrContext;
    NAV_DRAW_vPenStyle(gc, 1, 3);
    gr_SetPatternStatus(gc, FALSE);
    gr_SetColor(gc, NAV_DRAW_grColor(RING_COLOR));
    for (S32 i = 0; i < CIRCLE_POINTS; i++) s_ringSegment(v, i, i + 1);
    NAV_DRAW_vPenStyle(gc, 0, 1);
  }
  if (start) *p = s_aRing[s_degrees360(90 - n.s32CircleStartIndex - o)];
  return start;
}

void T_NAV_CORVIO_vRenderCircleMode(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  const POINT centreRel = NAV_ptRelative(v, POINT{(S32)n.dCircleModelMMX, (S32)n.dCircleModelMMY});
  POINT z = {};
  if (!s_pixel(v, centreRel, 2, bRadar, &z) || g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE) return;
  const S32 o = s_orientation(v, bRadar);
  const POINT bottomRel = NAV_ptRelative(v, n.astCircleModePointsMM[s_degrees360(CIRCLE_HALF - o)]);
  POINT b = bottomRel;
  T_NAV_vToPixel(v, &b, bRadar);
  const S32 r = s_radiusPixels(v, n.dCircleModeRadiusInMeter, bRadar);
  b = s_radiusLine(v, centreRel, z, bottomRel, b, r);
  s_circleLabel(v, b);
  s_centred(v, &Circle_Mode_Center_Point, z);
  POINT p = {};
  if (!s_navigatedRing(v, z, r, o, &p)) return;
  const ICON& arrow = Circle_Start_Point_Direction_Arrow;
  const POINT pivot = {arrow.nWidth / 2 + 1, arrow.nHeight / 2 + 1};
  const S32 turn = (g_NAV_s32CircleCurrentDirection < 0 ? 360 : 540) - n.s32CircleStartIndex - o;
  G_ICON_vPutRotatedAngle(v->pBitmap, &arrow, &p, &pivot, turn * M_PI / 180.0);
}

void T_NAV_vDrawCircleModeOverlay(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE && g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE) return;
  if (g_NAV_tFtcDPLContourSelect1.nTrackPoints > 0 && g_NAV_tFtcDPLContourSelect2.nTrackPoints > 0)
    T_NAV_bUpdateCircleModeRaidus(g_NAV_CircleModePlanning.dCircleModeRadiusInMeter, FALSE, &g_NAV_CircleModePlanning, TRUE);
  if (v->nChartScale > PIXEL_ARC_MAX_LEVEL) {
    T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect1, v, bRadar, s_corvioColor(OPTION1_COLOR));
    T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect2, v, bRadar, s_corvioColor(OPTION2_COLOR));
  } else {
    T_NAV_CORVIO_vRenderContourSelectLowerScaleDPL(v, bRadar);
  }
  if (!bRadar) T_NAV_CORVIO_vRenderCircleMode(v, FALSE);
}

static void s_lineTo(NAV_VIEW_INFO* v, POINT a, POINT b, U32 u32Color)
{
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetColor(gc, u32Color);
  POINT p[2] = {NAV_ptRelative(v, a), NAV_ptRelative(v, b)};
  T_NAV_vRenderPolyLineMM(p, 2, v, FALSE);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

void T_NAV_CORVIO_vRenderFTCTrailix(NAV_VIEW_INFO* v)
{
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  TRAILIX* t = f.pTrailix;
  const U32 n = t->tHeader.nCount < (U32)NAV_TRAILIX_POINTS ? t->tHeader.nCount : (U32)NAV_TRAILIX_POINTS;
  if (f.bValidBoatPos && f.u32ClosestTP < n) s_lineTo(v, f.ptBoatAtFTCSegStart, t->aTrackPoints[f.u32ClosestTP], s_corvioColor(FTC_COLOR));
  T_NAV_vRenderTrailix(t, v, FALSE, FALSE, FALSE);
}

static const ARRAY_OF_STRING_PTRS s_txtNoFix = U_WSTRING_TEXT27("GPS Fix required for this operation");

void T_NAV_CORVIO_vRenderRecordingTrailix(NAV_VIEW_INFO* v)
{
  TRAILIX* t = g_NAV_tNavTrlxData.pTrailix;
  POINT boat = {};
  const U32 n = t->tHeader.nCount < (U32)NAV_TRAILIX_POINTS ? t->tHeader.nCount : (U32)NAV_TRAILIX_POINTS;
  if (!T_NAV_ITEM_bBoatPosition(&boat))
    T_NAV_vSetNavUIError(s_txtNoFix);
  else if (n > 0)
    s_lineTo(v, t->aTrackPoints[n - 1], boat, s_corvioColor(t->tHeader.u32Color));
  T_NAV_vRenderTrailix(t, v, FALSE, TRUE, FALSE);
}

void T_NAV_CORVIO_vRenderNavTrailix(NAV_VIEW_INFO* v)
{
  if (g_NAV_CurrentFTCType == FTC_TYPE_CIRCLE) return;
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  if (f.pTrailix && f.pTrailix->tHeader.nCount != 0) {
    if (f.eTrlxType == TRAILIX_TYPE_FTC)
      T_NAV_CORVIO_vRenderFTCTrailix(v);
    else if (f.eTrlxType == TRAILIX_TYPE_RECORDING)
      T_NAV_CORVIO_vRenderRecordingTrailix(v);
    else if (f.eTrlxType == TRAILIX_TYPE_REGULAR && f.u16wpt != NAV_NO_WAYPOINT)
      T_NAV_vRenderRouteToTrailix(v);
  }
  if (g_NAV_tContourTrailix.tHeader.u32Visible) T_NAV_vRenderTrailix(&g_NAV_tContourTrailix, v, FALSE, FALSE, FALSE);
}
