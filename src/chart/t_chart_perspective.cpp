// Perspective geometry of the bird's-eye views (see the header).
#include "t_chart_perspective.h"

#include <math.h>

#include <algorithm>

#include "h_database.h"
#include "nv_nbr.h"
#include "t_chart_decor.h"
#include "u_datum.h"

static const S32 WORLD_MM = 40076600, HALF_WORLD_MM = 20038300;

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
  gr_MoveTo(&v->GrContext, a.x, a.y);
  gr_LineTo(&v->GrContext, b.x, b.y);
}

// The value less its remainder by d, the remainder keeping the value's sign.
static double s_cut(double v, double d) { return v - fmod(v, d); }

void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* v)
{
  if (v->bSummitRender) return;
  const S32 scale = v->nChartScale < 8 ? 8 : v->nChartScale > 25 ? 25 : v->nChartScale;
  const double d = T_CHART_dLatLonSpacing(scale, FALSE);
  double lat = 0, lon = 0;
  if (nv_MeterToDegr(v->ptCenterMM, &lat, &lon) != 0) return;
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
    if (nv_DegrToMeter(wl, wo, &p) != 0) continue;
    const S32 nY = p.y - v->ptCenterMM.y, nX = s_wrapX((S64)p.x - v->ptCenterMM.x);
    S32 lo = 0, hi = 0;
    if (T_CHART_bPerspectiveLimitsX(nY, &lo, &hi, &v->RotContext, v->nEyeOffsetMM))
      s_line(v, POINT{(PIXEL)lo, (PIXEL)nY}, POINT{(PIXEL)hi, (PIXEL)nY}, T_CHART_LatLonLineColor(lat));
    if (T_CHART_bPerspectiveLimitsY(nX, &lo, &hi, &v->RotContext, v->nEyeOffsetMM))
      s_line(v, POINT{(PIXEL)nX, (PIXEL)lo}, POINT{(PIXEL)nX, (PIXEL)hi}, T_CHART_LatLonLineColor(lon));
  }
}
