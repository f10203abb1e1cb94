// The autopilot's paths on a chart pane (see the header).
#include "t_nav_corvio_draw.h"

#include <math.h>

#include "g_color.h"
#include "g_icon.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_alarm.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_items.h"
#include "t_nav_lines.h"
#include "t_nav_task.h"
#include "t_nav_vessel.h"
#include "u_chart_generic.h"
#include "u_nav.h"
#include "u_wstring.h"

enum { FTC_COLOR = 19, OPTION1_COLOR = 21, OPTION2_COLOR = 22, RING_COLOR = 37, MIN_RING_PIXELS = 3 };

static POINT ptCntrPoint[FTC_SELECT_POINTS + 1];

static U32 s_corvioColor(U32 n) { return GR_COLOR_RGB565 | COLOR_vGetCorvioColorDef(n); }

S32 T_NAV_CORVIO_s32RadiusPixels(const NAV_VIEW_INFO* v, double dRadius)
{
  const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(v->nChartScale);
  const S64 m = row && row->nMeters ? row->nMeters : 1;
  const S64 s = U_NAV_u16ScalingMMPerKm(v->ptCenterMM.y);
  return (S32)(v->nPixelsPerMMM * dRadius / 1048576.0 * (double)((m * s) >> 10) / (double)m + 0.5);
}

// A relative point inside the limit as a pixel; FALSE outside.
static bool s_pixel(const NAV_VIEW_INFO* v, POINT rel, S32 limit, BOOLEAN bRadar, POINT* px)
{
  if (!NAV_bInside(rel, limit)) return false;
  *px = rel;
  T_NAV_vToPixel(v, px, bRadar);
  return true;
}

static void s_centred(NAV_VIEW_INFO* v, const ICON* pIcon, POINT px)
{
  const POINT at = {px.x - (S32)pIcon->nWidth / 2, px.y - (S32)pIcon->nHeight / 2};
  G_ICON_vPut(v->pBitmap, pIcon, &at);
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
  const POINT start = NAV_ptRelative(v, p.astCircleModePointsMM[p.s32CircleCurrentIndex % CIRCLE_POINTS]);
  if (s_pixel(v, start, T_NAV_s32ClipLimitMM(v, bRadar), bRadar, &px)) s_centred(v, &Circle_Start_Point, px);
}

void T_NAV_CORVIO_vRenderCircleMode(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  const S32 L = T_NAV_s32ClipLimitMM(v, bRadar);
  POINT centre = {};
  const bool shown = s_pixel(v, NAV_ptRelative(v, POINT{(S32)n.dCircleModelMMX, (S32)n.dCircleModelMMY}), 2 * L, bRadar, &centre);
  if (g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE || !shown) return;
  const S32 r = T_NAV_CORVIO_s32RadiusPixels(v, n.dCircleModeRadiusInMeter);
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetPatternStatus(gc, FALSE);
  gr_SetColor(gc, GR_COLOR_RGB565 | 0xE71C);
  NAV_DRAW_vLine(gc, centre, POINT{centre.x, centre.y - r + 3});
  NAV_DRAW_vPenStyle(gc, 0, 1);
  s_centred(v, &Circle_Mode_Center_Point, centre);
  if (r >= MIN_RING_PIXELS) T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLSelectedContour, v, bRadar, NAV_DRAW_grColor(RING_COLOR));
}

void T_NAV_vDrawCircleModeOverlay(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE && g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE) return;
  if (g_NAV_tFtcDPLContourSelect1.nTrackPoints > 0 && g_NAV_tFtcDPLContourSelect2.nTrackPoints > 0)
    T_NAV_bUpdateCircleModeRaidus(g_NAV_CircleModePlanning.dCircleModeRadiusInMeter, FALSE, &g_NAV_CircleModePlanning, TRUE);
  T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect1, v, bRadar, s_corvioColor(OPTION1_COLOR));
  T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect2, v, bRadar, s_corvioColor(OPTION2_COLOR));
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
