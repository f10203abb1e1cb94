// Alarm-limit drawing (see the header).
#include "t_nav_alarm_draw.h"

#include <math.h>

#include "t_info.h"
#include "t_nav_draw_int.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_task.h"

enum { VENDOR_LIMITS = 20, AUTOPILOT_ARRIVAL = 16, ARC_STEP = 5 };

typedef struct {
  NAV_VIEW_INFO* v;
  BOOLEAN radar;
  S32 shift;  // coordinates and radii are scaled up by it, the pixel scale down
  S32 scale;
  S32 L;
} LIMIT_VIEW;

static LIMIT_VIEW s_view(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  LIMIT_VIEW lv = {v, bRadar, 0, v->nPixelsPerMMM, T_NAV_s32ClipLimitMM(v, bRadar)};
  if (!bRadar && v->nPixelsPerMMM >= 65536) {
    lv.shift = U_NAV_nIntLog2(v->nPixelsPerMMM) - 15;
    lv.scale >>= lv.shift, lv.L <<= lv.shift;
  }
  return lv;
}

// A limit in metres as Mercator metres at the pane centre, scaled.
static S32 s_radius(const LIMIT_VIEW& lv, float limit)
{
  const S64 r = (S64)(S32)limit * U_NAV_u16ScalingMMPerKm(lv.v->ptCenterMM.y) / 1024;
  return (S32)(r << lv.shift);
}

static POINT s_rel(const LIMIT_VIEW& lv, POINT mm)
{
  const POINT r = NAV_ptRelative(lv.v, mm);
  return POINT{(S32)((S64)r.x << lv.shift), (S32)((S64)r.y << lv.shift)};
}

static void s_pixel(const LIMIT_VIEW& lv, POINT* p)
{
  lv.radar ? U_NAV_vConvertMMToRadarPixel(p, &lv.v->RotContext, &lv.v->CenterOffset, lv.v->fPixelsPerMM)
           : U_NAV_vConvertMMToPixel(p, &lv.v->RotContext, &lv.v->CenterOffset, lv.scale);
}

static BOOLEAN s_visible(POINT p, S32 L) { return p.x >= -L && p.x <= L && p.y >= -L && p.y <= L; }

// The radar pane of a sweep-sonar split places an arc point in floating point: metres times the
// pixel scale, then the radar conversion at scale 1.
static void s_floatPixel(const LIMIT_VIEW& lv, POINT q, S32 R, S32 a, POINT* p)
{
  const double rad = a * M_PI / 180.0, k = lv.v->fPixelsPerMM;
  *p = POINT{(S32)((q.x + R * sin(rad)) * k), (S32)((q.y + R * cos(rad)) * k)};
  U_NAV_vConvertMMToRadarPixel(p, &lv.v->RotContext, &lv.v->CenterOffset, 1.0f);
}

static void s_arc(const LIMIT_VIEW& lv, POINT q, S32 R, S32 from, S32 to)
{
  GR_CONTEXT* gc = &lv.v->GrContext;
  const bool floating = lv.radar && T_INFO_bIsMssSplit();
  BOOLEAN penOn = FALSE;
  for (S32 a = from; a <= to; a += ARC_STEP) {
    POINT p{(S32)(q.x + (((S64)R * U_NAV_nIntSin(a)) >> 16)), (S32)(q.y + (((S64)R * U_NAV_nIntCos(a)) >> 16))};
    if (!s_visible(p, lv.L)) {
      penOn = FALSE;
      continue;
    }
    if (floating)
      s_floatPixel(lv, q, R, a, &p);
    else
      s_pixel(lv, &p);
    penOn ? gr_DrawAbsLine(gc, p.x, p.y) : gr_SetAbsPenPos(gc, p.x, p.y);
    penOn = TRUE;
  }
}

static void s_driftCircle(const LIMIT_VIEW& lv)
{
  float limit = 0;
  S32 y = 0, x = 0;
  if (!NAV_DRAW_bFloat("CNDA", &limit) || !(limit > 0) || !H_DATABASE_bFetchS32(NAV_DRAW_id("IDLT"), &y, nullptr, nullptr) ||
      !H_DATABASE_bFetchS32(NAV_DRAW_id("IDLN"), &x, nullptr, nullptr))
    return;
  GR_CONTEXT* gc = &lv.v->GrContext;
  gr_SetColor(gc, VENDOR_LIMITS);
  NAV_DRAW_vPenStyle(gc, 1, 2);
  s_arc(lv, s_rel(lv, POINT{x, y}), s_radius(lv, limit), 0, 360);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

static BOOLEAN s_routePoint(U32 n, POINT* pPt)
{
  const ROUTE& r = g_NAV_CurrentRoute;
  const WAYPOINT* w = n < r.nCount && n < NAV_ROUTE_POINTS ? T_NAV_pGetWaypoint(r.anWaypoint[n]) : nullptr;
  if (w) *pPt = w->pt;
  return w != nullptr;
}

typedef struct {
  BOOLEAN autopilot, trailix, arrivalAllowed;
  float offCourse, arrival;
  U32 inip;
} LIMITS;

static BOOLEAN s_limits(LIMITS* l)
{
  l->inip = NAV_DRAW_u32("INIP", 0);
  l->autopilot = NAV_DRAW_b("IPNO");
  if (l->autopilot) {
    const U32 mode = NAV_DRAW_u32("IPMD", 0);
    l->trailix = mode == 1 || mode == 2;
    l->arrivalAllowed = l->trailix || (l->inip + 1 == g_NAV_CurrentRoute.nCount);
    return NAV_DRAW_bFloat("SIOC", &l->offCourse) && NAV_DRAW_bFloat("SIAA", &l->arrival);
  }
  l->trailix = FALSE, l->arrivalAllowed = TRUE;
  return NAV_DRAW_bFloat("SNAO", &l->offCourse) && NAV_DRAW_bFloat("SNAA", &l->arrival);
}

static void s_arrivalCircle(const LIMIT_VIEW& lv, const LIMITS& l)
{
  POINT centre;
  if (l.trailix) T_CORVIO_vGetTrailixEndPt(&centre);
  else if (!s_routePoint(l.inip, &centre)) return;
  GR_CONTEXT* gc = &lv.v->GrContext;
  if (l.autopilot) gr_SetColor(gc, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(AUTOPILOT_ARRIVAL));
  s_arc(lv, s_rel(lv, centre), s_radius(lv, l.arrival), 0, 360);
  if (l.autopilot) gr_SetColor(gc, VENDOR_LIMITS);
}

static void s_side(const LIMIT_VIEW& lv, POINT o, POINT d, S32 W, S32 a)
{
  const S32 dx = (S32)(((S64)W * U_NAV_nIntSin(a)) >> 16), dy = (S32)(((S64)W * U_NAV_nIntCos(a)) >> 16);
  POINT p0{o.x + dx, o.y + dy}, p1{d.x + dx, d.y + dy};
  U_NAV_vClipLineToBox(&p0, &p1, -lv.L, lv.L);
  if (!s_visible(p0, lv.L) || !s_visible(p1, lv.L)) return;
  s_pixel(lv, &p0);
  s_pixel(lv, &p1);
  NAV_DRAW_vLine(&lv.v->GrContext, p0, p1);
}

static void s_corridor(const LIMIT_VIEW& lv, const LIMITS& l)
{
  POINT dest, origin;
  if (!s_routePoint(l.inip, &dest)) return;
  if (g_NAV_bRecalculate) origin = g_NAV_ptRecalculateOrigin;
  else if (l.inip == 0 || !s_routePoint(l.inip - 1, &origin)) return;
  const POINT o = s_rel(lv, origin), d = s_rel(lv, dest);
  const S32 W = s_radius(lv, l.offCourse), t = (S32)NAV_DRAW_f("TRLX", 0);
  s_arc(lv, d, W, t - 90, t + 90);
  s_arc(lv, o, W, t + 90, t + 270);
  s_side(lv, o, d, W, t - 90);
  s_side(lv, o, d, W, t + 90);
}

void T_NAV_vRenderAlarmLimits(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const LIMIT_VIEW lv = s_view(pNVI, bRadar);
  s_driftCircle(lv);
  LIMITS l = {};
  if (!s_limits(&l) || g_NAV_u16MOBWaypoint.load() != NAV_NO_MOB || (l.inip == 0 && !l.trailix)) return;
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, VENDOR_LIMITS);
  NAV_DRAW_vPenStyle(gc, 1, 2);
  BOOLEAN done = FALSE;
  H_DATABASE_bFetchBoolean(NAV_DRAW_id("CCNC"), &done, nullptr, nullptr);
  if (l.arrivalAllowed && !done && l.arrival != 0) s_arrivalCircle(lv, l);
  if (l.offCourse != 0 && !done && !l.autopilot) s_corridor(lv, l);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}
