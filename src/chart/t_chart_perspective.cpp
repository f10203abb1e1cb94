// Perspective geometry of the bird's-eye views (see the header).
#include "t_chart_perspective.h"

#include <math.h>
#include <setjmp.h>
#include <string.h>

#include <algorithm>

#include "g_color.h"
#include "g_line.h"
#include "h_database.h"
#include "h_memory.h"
#include "gp_navig.h"
#include "t_chart_decor.h"
#include "t_chart_highway.h"
#include "t_chart_render.h"
#include "t_chart_vendor.h"
#include "t_view.h"
#include "u_chart_cache.h"
#include "u_datum.h"
#include "u_poly.h"

static const S32 WORLD_MM = 40076600, HALF_WORLD_MM = 20038300;
enum { GRID_COLOUR_FIRST = 16 };  // grid colours 16, 17, 18 are custom-palette entries 0, 1, 2 in 3-D
// The 3-D view's clip masks of the four tests and of all at once.
enum : U32 { CLIP3D_RIGHT = 8, CLIP3D_LEFT = 4, CLIP3D_BACK = 0x12, CLIP3D_HORIZON = 0, CLIP3D_ALL = 127 };

static const T_CHART_3D_CALLS* s_p3D = nullptr;

void T_CHART_PERSPECTIVE_vSet3DCalls(const T_CHART_3D_CALLS* p) { s_p3D = p; }

POINT T_CHART_ptPerspectiveRotate(POINT pt, const GP_ROTCONTEXT* r)
{
  const S64 cs = r->IntCosAngle, sn = r->IntSinAngle;
  return POINT{(PIXEL)((cs * pt.x - sn * pt.y + 512) >> 10), (PIXEL)((sn * pt.x + cs * pt.y + 512) >> 10)};
}

U32 T_CHART_u32PerspectiveTests(POINT pt, const GP_ROTCONTEXT* pRot, S32 E)
{
  const POINT q = T_CHART_ptPerspectiveRotate(pt, pRot);
  U32 u = 0;
  if (2LL * q.x - q.y > E) u |= PERSPECTIVE_RIGHT;
  if (2LL * q.x + q.y < -(S64)E) u |= PERSPECTIVE_LEFT;
  if (2LL * q.y < -(S64)E) u |= PERSPECTIVE_BACK;
  if (!U_NAV_bDistanceLessThanOrEqual(pt, (S32)std::min<S64>(4LL * E, 0x7FFFFFFF))) u |= PERSPECTIVE_HORIZON;
  return u;
}

// Narrows [lo, hi] by "x <= v" (bUpper) or "x >= v".
static void s_bound(S64* lo, S64* hi, S64 v, bool bUpper)
{
  if (bUpper && v < *hi) *hi = v;
  if (!bUpper && v > *lo) *lo = v;
}

// k > 0 gives an upper (bUpperWhenPositive) or lower bound num / k; k < 0 the other; k = 0 none.
static void s_side(S64* lo, S64* hi, S64 k, S64 num, bool bUpperWhenPositive)
{
  if (k == 0) return;
  s_bound(lo, hi, num / k, k > 0 ? bUpperWhenPositive : !bUpperWhenPositive);
}

static bool s_horizon(S32 n, S32 E, S64* lo, S64* hi)
{
  const S64 h = 4LL * E, a = n;
  if (a > h || -a > h) return false;
  const S64 R = (S64)sqrtl((long double)(h * h - a * a));
  *lo = -R, *hi = R;
  return true;
}

static BOOLEAN s_store(S64 lo, S64 hi, S32* pMin, S32* pMax)
{
  *pMin = (S32)lo, *pMax = (S32)hi;
  return lo < hi ? TRUE : FALSE;
}

BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* pnMinX, S32* pnMaxX, const GP_ROTCONTEXT* pRot, S32 E)
{
  S64 lo = 0, hi = 0;
  if (!s_horizon(nY, E, &lo, &hi)) return s_store(0, 0, pnMinX, pnMaxX);
  const S64 cs = pRot->IntCosAngle, sn = pRot->IntSinAngle, y = nY, e = E;
  s_side(&lo, &hi, 2 * cs - sn, (cs + 2 * sn) * y + 1024 * e, true);
  s_side(&lo, &hi, 2 * cs + sn, (2 * sn - cs) * y - 1024 * e, false);
  s_side(&lo, &hi, sn, -(cs * y + 512 * e), false);
  return s_store(lo, hi, pnMinX, pnMaxX);
}

BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* pnMinY, S32* pnMaxY, const GP_ROTCONTEXT* pRot, S32 E)
{
  S64 lo = 0, hi = 0;
  if (!s_horizon(nX, E, &lo, &hi)) return s_store(0, 0, pnMinY, pnMaxY);
  const S64 cs = pRot->IntCosAngle, sn = pRot->IntSinAngle, x = nX, e = E;
  s_side(&lo, &hi, cs + 2 * sn, (2 * cs - sn) * x - 1024 * e, false);
  s_side(&lo, &hi, 2 * sn - cs, (sn + 2 * cs) * x + 1024 * e, true);
  s_side(&lo, &hi, cs, -(sn * x + 512 * e), false);
  return s_store(lo, hi, pnMinY, pnMaxY);
}

static S32 s_wrapX(S64 x)
{
  if (x > HALF_WORLD_MM) x -= WORLD_MM;
  if (x < -HALF_WORLD_MM) x += WORLD_MM;
  return (S32)x;
}

static void s_line(NAV_VIEW_INFO* v, POINT a, POINT b, U32 u32Colour)
{
  U_NAV_vConvertMMToHighwayViewPixel(&a, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM, v->nEyeOffsetMM);
  U_NAV_vConvertMMToHighwayViewPixel(&b, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM, v->nEyeOffsetMM);
  gr_SetColor(&v->GrContext, u32Colour);
  gr_SetAbsPenPos(&v->GrContext, a.x, a.y);
  gr_DrawAbsLine(&v->GrContext, b.x, b.y);
}

// The value less its remainder by d, the remainder keeping the value's sign.
static double s_cut(double v, double d) { return v - fmod(v, d); }

// The 3-D view: a grid value's colour from the custom palette into entry 179, and the line
// nHorizonMM either side of the centre.
static void s_line3D(NAV_VIEW_INFO* v, POINT a, POINT b, double dValue)
{
  T_CHART_vSetSummitHighwayViewCustomColor(T_CHART_LatLonLineColor(dValue) - GRID_COLOUR_FIRST);
  s_p3D->pfnSetColor(gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY]);
  s_p3D->pfnDrawClippedLine(&a, 0, &b, 0, v);
}

// The latitude line at nY and the longitude line at nX (metres from ptCenterMM).
static void s_gridLines(NAV_VIEW_INFO* v, S32 nY, S32 nX, double lat, double lon)
{
  if (v->bSummitRender) {
    const S32 H = v->nHorizonMM;
    s_line3D(v, POINT{(PIXEL)-H, (PIXEL)nY}, POINT{(PIXEL)H, (PIXEL)nY}, lat);
    s_line3D(v, POINT{(PIXEL)nX, (PIXEL)-H}, POINT{(PIXEL)nX, (PIXEL)H}, lon);
    return;
  }
  S32 lo = 0, hi = 0;
  if (T_CHART_bPerspectiveLimitsX(nY, &lo, &hi, &v->RotContext, v->nEyeOffsetMM))
    s_line(v, POINT{(PIXEL)lo, (PIXEL)nY}, POINT{(PIXEL)hi, (PIXEL)nY}, T_CHART_LatLonLineColor(lat));
  if (T_CHART_bPerspectiveLimitsY(nX, &lo, &hi, &v->RotContext, v->nEyeOffsetMM))
    s_line(v, POINT{(PIXEL)nX, (PIXEL)lo}, POINT{(PIXEL)nX, (PIXEL)hi}, T_CHART_LatLonLineColor(lon));
}

void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* v)
{
  if (v->bSummitRender && !s_p3D) return;
  const S32 scale = v->nChartScale < 8 ? 8 : v->nChartScale > 25 ? 25 : v->nChartScale;
  const double d = T_CHART_dLatLonSpacing(scale, FALSE) / (v->bSummitRender ? 2 : 1);
  POSITION centre{};
  if (!gp_Accepted(nv_MeterToDegr(&v->ptCenterMM, &centre))) return;
  double lat = centre.lat, lon = centre.lon;
  U32 datum = 0;
  BOOLEAN ok = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SDTM"), &datum, &ok, nullptr) || !ok) datum = 0;
  WGS84_2_Datum(lat, lon, &lat, &lon, (DATUM_PLANE)datum);
  lat = s_cut(lat, d) - 8 * d;
  lon = s_cut(lon, d) - 8 * d;
  for (int i = 0; i < 17; i++, lat += d, lon += d) {
    double wl = lat, wo = lon;
    Datum_2_WGS84((DATUM_PLANE)datum, lat, lon, &wl, &wo);
    POINT p{};
    const POSITION at{wl, wo};
    if (!gp_Accepted(nv_DegrToMeter(&at, &p))) continue;
    s_gridLines(v, p.y - v->ptCenterMM.y, s_wrapX((S64)p.x - v->ptCenterMM.x), lat, lon);
  }
}

POINT T_CHART_ptPerspectiveRelative(const NAV_VIEW_INFO* v, POINT mm)
{
  return POINT{(PIXEL)s_wrapX((S64)mm.x - v->ptOffsetCenterMM.x), (PIXEL)((S64)mm.y - v->ptOffsetCenterMM.y)};
}

// ---- polylines cut to the visible region

// The four tests of a point: in the 3-D view one clip mask each.
static U32 s_tests(NAV_VIEW_INFO* v, POINT p)
{
  if (!v->bSummitRender) return T_CHART_u32PerspectiveTests(p, &v->RotContext, v->nEyeOffsetMM);
  const struct {
    U32 mask, bit;
  } tests[] = {{CLIP3D_RIGHT, PERSPECTIVE_RIGHT}, {CLIP3D_LEFT, PERSPECTIVE_LEFT}, {CLIP3D_BACK, PERSPECTIVE_BACK},
               {CLIP3D_HORIZON, PERSPECTIVE_HORIZON}};
  U32 u = 0;
  for (const auto& t : tests)
    if (!s_p3D || !s_p3D->pfnIn3DView(&p, t.mask, v)) u |= t.bit;
  return u;
}

// A single point passes all four tests (in the 3-D view, with one call).
static bool s_visible(NAV_VIEW_INFO* v, POINT p)
{
  if (!v->bSummitRender) return s_tests(v, p) == 0;
  return s_p3D && s_p3D->pfnIn3DView(&p, CLIP3D_ALL, v);
}

static POINT s_project(NAV_VIEW_INFO* v, POINT p)
{
  if (v->bSummitRender) {
    if (s_p3D) s_p3D->pfnProjectPoint(&p, 0, &v->ptOffsetCenterMM, &v->ptDataOrigin);
    return p;
  }
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM, v->nEyeOffsetMM);
  return p;
}

static bool s_clip(NAV_VIEW_INFO* v, POINT* a, POINT* b)
{
  if (!v->bSummitRender) return U_NAV_bClipLineToHighwayView(a, b, &v->RotContext, v->nEyeOffsetMM);
  return s_p3D && s_p3D->pfnClipLineTo3DView(a, b, &v->RotContext, v);
}

static void s_moveTo(NAV_VIEW_INFO* v, POINT p)
{
  const POINT q = s_project(v, p);
  gr_SetAbsPenPos(&v->GrContext, q.x, q.y);
}

static void s_lineTo(NAV_VIEW_INFO* v, POINT p)
{
  const POINT q = s_project(v, p);
  gr_DrawAbsLine(&v->GrContext, q.x, q.y);
}

// A segment needs no clipping when both ends lie beyond the same side or back line, or both
// lie between the side lines and beyond the horizon.
static bool s_rejected(U32 a, U32 b)
{
  const U32 sides = PERSPECTIVE_RIGHT | PERSPECTIVE_LEFT;
  if (a & b & (sides | PERSPECTIVE_BACK)) return true;
  return !(a & sides) && !(b & sides) && (a & b & PERSPECTIVE_HORIZON);
}

void T_CHART_vDrawPerspectivePolyline(NAV_VIEW_INFO* v, const POINT* pts, U32 n)
{
  if (n == 0) return;
  U32 uPrev = s_tests(v, pts[0]);
  bool bPen = uPrev == 0;
  if (bPen) s_moveTo(v, pts[0]);
  for (U32 i = 1; i < n; i++) {
    const U32 u = s_tests(v, pts[i]);
    POINT a = pts[i - 1], b = pts[i];
    if (u == 0 && bPen) {
      s_lineTo(v, b);
    } else if (!s_rejected(uPrev, u) && s_clip(v, &a, &b)) {
      s_moveTo(v, a);
      s_lineTo(v, b);
    } else if (u == 0) {
      s_moveTo(v, b);
    }
    uPrev = u;
    bPen = u == 0;
  }
}

// ---- the vendor chart's land, coast lines and land points

// A feature's points (the map's relative pixels) to metres relative to ptOffsetCenterMM.
static U32 s_relative(const MAPCONTEXT2* m, const NAV_VIEW_INFO* v, const T_CHART_FEATURE& f, POINT* out)
{
  const U32 n = f.u32Points < (U32)VENDOR_MAX_FEATURE_POINTS ? f.u32Points : (U32)VENDOR_MAX_FEATURE_POINTS;
  for (U32 i = 0; i < n; i++) {
    POINT mm{};
    T_CHART_vConvertRelPixelToMM(m, &f.aPoints[i], &mm);
    out[i] = T_CHART_ptPerspectiveRelative(v, mm);
  }
  return n;
}

static void s_pixel(NAV_VIEW_INFO* v, POINT p)
{
  if (!s_visible(v, p)) return;
  const POINT q = s_project(v, p);
  gr_SetAbsPenPos(&v->GrContext, q.x, q.y);
  gr_DrawAbsLine(&v->GrContext, q.x, q.y);
}

// Even-odd scan-line fill of a closed polygon of pixels (y up), row by row at pixel centres, in
// the context colour, cut to the context's clip rectangle.
static void s_fillPolygon(GR_CONTEXT* gc, const S32* xy, S32 n)
{
  S32 lo = xy[1], hi = xy[1];
  for (S32 i = 1; i < n; i++) lo = std::min(lo, xy[2 * i + 1]), hi = std::max(hi, xy[2 * i + 1]);
  const S32 H = gc->pixdim.ph;
  lo = std::max<S32>(lo, H - 1 - gc->cliplim.py), hi = std::min<S32>(hi, H - 1 - gc->cliporig.py);
  S32 cross[U_POLY_MAX_VERTICES];
  for (S32 y = lo; y <= hi; y++) {
    S32 k = 0;
    for (S32 i = 0, j = n - 1; i < n; j = i++) {
      const S64 x0 = xy[2 * j], y0 = xy[2 * j + 1], x1 = xy[2 * i], y1 = xy[2 * i + 1];
      if ((y0 <= y) == (y1 <= y)) continue;
      cross[k++] = (S32)(x0 + (x1 - x0) * (y - y0) / (y1 - y0));
    }
    std::sort(cross, cross + k);
    for (S32 i = 0; i + 1 < k; i += 2) {
      const S32 a = std::max(cross[i], gc->cliporig.px), b = std::min(cross[i + 1] - 1, gc->cliplim.px);
      if (a <= b) gf_HorLine(gc, a, H - 1 - y, b - a + 1);
    }
  }
}

// An area: clipped to the square of 5E, rotated, clipped to the region ahead, projected and filled.
static void s_area(NAV_VIEW_INFO* v, const POINT* pts, U32 n, U32 u32Colour)
{
  const S32 E = v->nEyeOffsetMM, E5 = (S32)std::min<S64>(5LL * E, 0x7FFFFFFF);
  S32 xy[2 * U_POLY_MAX_VERTICES];
  for (U32 i = 0; i < n; i++) xy[2 * i] = pts[i].x, xy[2 * i + 1] = pts[i].y;
  S32 m = U_POLY_nClip(-E5, E5, E5, -E5, xy, (S32)n, U_POLY_MAX_VERTICES);
  for (S32 i = 0; i < m; i++) {
    POINT p{xy[2 * i], xy[2 * i + 1]};
    U_NAV_vRotatePoint(&v->RotContext, &p, &p);
    xy[2 * i] = p.x, xy[2 * i + 1] = p.y;
  }
  m = m ? U_POLY_nClip(-2 * E, 2 * E, E5, -E / 2, xy, m, U_POLY_MAX_VERTICES) : 0;
  if (m < 3) return;
  for (S32 i = 0; i < m; i++) {
    POINT p{xy[2 * i], xy[2 * i + 1]};
    U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &v->CenterOffset, v->nPixelsPerMMM, E);
    xy[2 * i] = p.x, xy[2 * i + 1] = p.y;
  }
  gr_SetColor(&v->GrContext, (SINT)u32Colour);
  s_fillPolygon(&v->GrContext, xy, m);
}

// Jump-safe: nothing with a destructor lives between the setjmp and the reads.
S32 T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* m, NAV_VIEW_INFO* v)
{
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return VENDOR_OK;
  const T_CHART_VENDOR* vendor = T_CHART_pVendor();
  T_CHART_FEATURE feature;  // on the caller's stack: the view task and the 3-D task both render
  POINT points[VENDOR_MAX_FEATURE_POINTS];
  for (S32 nLayer : {PERSPECTIVE_LAYER_LAND_AREAS, PERSPECTIVE_LAYER_LAND_POINTS, PERSPECTIVE_LAYER_LAND}) {
    const U32 colour = nLayer == PERSPECTIVE_LAYER_LAND ? PERSPECTIVE_LAND_COLOUR : PERSPECTIVE_LAND_AREA_COLOUR;
    const U32 n = vendor->u32Features(m, nLayer);
    for (U32 i = 0; i < n; i++) {
      if (!vendor->bFeature(m, nLayer, i, &feature)) continue;
      const U32 k = s_relative(m, v, feature, points);
      if (feature.eType == VENDOR_FEATURE_POINT) {
        gr_SetColor(&v->GrContext, PERSPECTIVE_LAND_AREA_COLOUR);
        for (U32 j = 0; j < k; j++) s_pixel(v, points[j]);
      } else if (feature.eType == VENDOR_FEATURE_AREA) {
        if (T_VIEW_bViewUpdateCancelled()) return VENDOR_OK;
        s_area(v, points, k, colour);
      }
    }
  }
  return VENDOR_OK;
}

// ---- coast lines, land points and navigation aids

// The first value of an attribute, 255 when the feature has none.
static U32 s_attribute(const MAPCONTEXT2* m, U32 u32Index, U32 u32Code)
{
  U32 u = PL_NO_SYMBOL;
  return T_CHART_pVendor()->u32Attribute(m, PERSPECTIVE_LAYER_NAVAIDS, u32Index, u32Code, &u, 1) ? u : (U32)PL_NO_SYMBOL;
}

// The values of a list attribute, 255 past them.
static void s_values(const MAPCONTEXT2* m, U32 u32Index, U32 u32Code, U32* pu32Values)
{
  for (U32 i = 0; i < NAVAID_MAX_COLOURS; i++) pu32Values[i] = PL_NO_SYMBOL;
  T_CHART_pVendor()->u32Attribute(m, PERSPECTIVE_LAYER_NAVAIDS, u32Index, u32Code, pu32Values, NAVAID_MAX_COLOURS);
}

// A light's flare (the range fixed) or another aid's symbol, in US presentation.
static GBITMAPID s_navaidSymbol(const MAPCONTEXT2* m, U32 u32Index, S32 s32ObjectType, PIXELPOS* pPivot)
{
  const T_CHART_VENDOR* vendor = T_CHART_pVendor();
  if (s32ObjectType == NAVAID_LIGHT) {
    LIGHT_DATA l;
    s_values(m, u32Index, 35, l.ulCatlit);
    s_values(m, u32Index, 72, l.ulColour);
    s_values(m, u32Index, 102, l.ulLitvis);
    const U32 range = s_attribute(m, u32Index, 142);
    l.fValnmr = range == PL_NO_SYMBOL ? 0 : (FLOAT)range;
    return vendor->pl_ProcessLightBitmaps(m, 0, &l, pPivot, PL_TOGGLE_US, FALSE, TRUE);
  }
  NAVAID_DATA n;
  for (U32& c : n.ulColour) c = PL_NO_SYMBOL;
  const U32 k = vendor->u32Attribute(m, PERSPECTIVE_LAYER_NAVAIDS, u32Index, 72, n.ulColour, NAVAID_MAX_COLOURS);
  n.iNoInList = (S32)(k < (U32)NAVAID_MAX_COLOURS ? k : (U32)NAVAID_MAX_COLOURS);
  n.ulCatras = s_attribute(m, u32Index, 51), n.ulTopshp = s_attribute(m, u32Index, 135);
  n.ulMarsys = s_attribute(m, u32Index, 103), n.ulBoyshp = s_attribute(m, u32Index, 2);
  n.ulBcnshp = s_attribute(m, u32Index, 1), n.ulCatcam = s_attribute(m, u32Index, 11);
  return vendor->pl_ProcessNavaidBitmaps(m, (UCHAR)s32ObjectType, &n, pPivot, PL_TOGGLE_US, FALSE);
}

// One aid: drawn and grouped by the library at its projected pixel, then its symbol printed there.
static void s_navaid(const MAPCONTEXT2* m, NAV_VIEW_INFO* v, U32 u32Index, S32 s32ObjectType, POINT p, T_CHART_NAVAID_WORK* pWork)
{
  if (!s_visible(v, p)) return;
  const POINT q = s_project(v, p);
  GR_CONTEXT* gc = &v->GrContext;
  T_CHART_pVendor()->pl_DrawNavaids(m, PERSPECTIVE_LAYER_NAVAIDS, u32Index, pWork, gc, q.x, q.y);
  PIXELPOS pivot = {0, 0};
  const GBITMAPID sym = s_navaidSymbol(m, u32Index, s32ObjectType, &pivot);
  if (sym.ndx == PL_NO_SYMBOL) return;
  gr_SetPatternStatus(gc, FALSE);
  gr_SetBitmapZoom(gc, sym.zx, sym.zy);
  gr_SetBitmapDirection(gc, 0);
  gr_SetTranspAttr(gc, 1, 7);
  gr_SetAbsPenPos(gc, q.x - pivot.px, q.y - pivot.py);
  gr_PrintBitmapWithType(gc, sym.type, sym.ndx);
}

static void s_landLinesAndNavaids(MAPCONTEXT2* m, NAV_VIEW_INFO* v, BOOLEAN bLandLine, T_CHART_NAVAID_WORK* pWork)
{
  const T_CHART_VENDOR* vendor = T_CHART_pVendor();
  T_CHART_FEATURE feature;  // on the caller's stack: the view task and the 3-D task both render
  POINT points[VENDOR_MAX_FEATURE_POINTS];
  gr_SetColor(&v->GrContext, PERSPECTIVE_COAST_COLOUR);
  for (S32 nLayer : {PERSPECTIVE_LAYER_NAVAIDS, PERSPECTIVE_LAYER_COAST, PERSPECTIVE_LAYER_LAND_POINTS, PERSPECTIVE_LAYER_LAND}) {
    if (nLayer == PERSPECTIVE_LAYER_NAVAIDS ? !pWork : !bLandLine) continue;
    const U32 n = vendor->u32Features(m, nLayer);
    for (U32 i = 0; i < n; i++) {
      if (!vendor->bFeature(m, nLayer, i, &feature)) continue;
      const U32 k = s_relative(m, v, feature, points);
      if (nLayer == PERSPECTIVE_LAYER_NAVAIDS) {
        if (feature.eType == VENDOR_FEATURE_POINT && k > 0) s_navaid(m, v, i, feature.s32ObjectType, points[0], pWork);
        gr_SetColor(&v->GrContext, PERSPECTIVE_COAST_COLOUR);
      } else if (feature.eType != VENDOR_FEATURE_POINT) {
        T_CHART_vDrawPerspectivePolyline(v, points, k);
      } else {
        for (U32 j = 0; j < k; j++) s_pixel(v, points[j]);
      }
    }
  }
}

// The navigation aids' work area is taken before the jump point and given back on every exit;
// nothing with a destructor lives between the setjmp and the reads.
S32 T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* m, NAV_VIEW_INFO* v, BOOLEAN bLandLine, BOOLEAN bNavaids)
{
  if (!bLandLine && !bNavaids) return VENDOR_OK;
  const T_CHART_VENDOR* vendor = T_CHART_pVendor();
  for (S32 nLayer : {PERSPECTIVE_LAYER_COAST, PERSPECTIVE_LAYER_LAND_POINTS, PERSPECTIVE_LAYER_LAND})
    vendor->ch2_SetLayer(m, nLayer, bLandLine);
  vendor->ch2_SetLayer(m, PERSPECTIVE_LAYER_NAVAIDS, bNavaids);
  T_CHART_NAVAID_WORK* const pWork = bNavaids ? (T_CHART_NAVAID_WORK*)H_MEMORY_pvMalloc(sizeof(T_CHART_NAVAID_WORK)) : nullptr;
  if (pWork) {
    memset(pWork, 0, sizeof *pWork);
    vendor->pl_ClearNavaidGroupData(&pWork->sNavaids);
    vendor->pl_ClearLightGroupData(&pWork->sLights);
  }
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) s_landLinesAndNavaids(m, v, bLandLine, pWork);
  if (pWork) H_MEMORY_vFree(pWork);
  return VENDOR_OK;
}
