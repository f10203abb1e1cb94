// Map zoom, view and chart view, and the conversions between Mercator metres, absolute pixels
// and view pixels (see gp2chart.h).
#include <math.h>
#include <string.h>

#include "ch2_int.h"
#include "gp_navig.h"

// Turns a requested scale and a centre pixel into the zoom, view and chart view kept in the map
// context, and converts points between Mercator metres, absolute pixels and view pixels. The three
// stages feed each other: ch2_CalcMapZoom fills sMapZoom from the header, ch2_CalcMapView places
// the drawing with it, and ch2_CalcChartView derives from both the origin and scaling used by the
// vector decoder. Changing one stage does not refresh the later ones, so they must be run again in
// that order. Warnings are generally returned after the results have been stored.
static const double s_dEps = 2.220446049250313e-16;
static const double s_dRangeFactor = 0.00026993904776301513;
static const double s_dDegreesPerMetre = 8.982799339438e-06;
// Indexed by s_gridIndex, whose results run from 0 to 19. Every entry must stay above zero,
// because ch2_CalcMapView divides by the step.
static const double s_adGridSteps[20] = {0.1, 0.1, 0.2, 0.5, 1, 2, 2, 5, 10, 20, 60, 60, 120, 300, 600, 1200, 1200, 2400, 2400, 2400};

// ---- helpers

static FLOAT s_single(double d) { return (FLOAT)(float)d; }

// Truncation toward zero that saturates instead of leaving the integers (NaN gives 0).
static SINT s_toInt(double d)
{
  // NaN is the one value that differs from itself. It has to be caught first, since both range
  // tests below are false for it and the cast would be undefined.
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return (SINT)d;
}

// Shifting a 32-bit value by a negative count or by 32 and more is undefined, so a header value of
// -2 becomes 0 and 40 becomes 31.
static SINT s_clampShift(SINT n) { return n < 0 ? 0 : n > 31 ? 31 : n; }

// The header spans and resolutions every conversion divides by.
static bool s_divisorsOk(const MAPHEADER2* h)
{
  // The spans need only differ from zero: a right edge below the left one is valid and marks a map
  // across the 180 degree meridian.
  return h->slResolutionX >= 1 && h->slResolutionY >= 1 && h->slTopInMercatorMeters != h->slBottomInMercatorMeters &&
         h->slRightInMercatorMeters != h->slLeftInMercatorMeters;
}

static S64 s_spanX(const MAPHEADER2* h)
{
  // Across the 180 degree meridian a plain subtraction goes negative: left 19000000 and right
  // -19000000 would give -38000000. Both edges therefore go through nv_AllAround first, as
  // ch2_MeterToPixel also does with its point.
  if (h->slRightInMercatorMeters < h->slLeftInMercatorMeters)
    return (S64)nv_AllAround(h->slRightInMercatorMeters) - nv_AllAround(h->slLeftInMercatorMeters);
  return (S64)h->slRightInMercatorMeters - h->slLeftInMercatorMeters;
}

// (n x span +- den / 2) / den, rounding half away from zero.
static S64 s_scaleRound(S64 n, S64 span, S64 den)
{
  // Half the divisor is added with the sign of n, as integer division truncates. With span 1000
  // and den 512, n = 3 gives 3256 / 512 = 6 and n = -3 gives -6. The caller must have ruled out a
  // zero den.
  const S64 p = n * span;
  return n >= 0 ? (p + den / 2) / den : (p - den / 2) / den;
}

// ---- zoom

ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* m, SINT iScale, SINT iWidth, SINT iHeight)
{
  const MAPHEADER2* h = &m->sMapHeader;
  if (iWidth == 0) iWidth = 512;
  if (iHeight == 0) iHeight = 512;
  // Checked before anything is stored, so on this error the previous zoom stays intact.
  if (!s_divisorsOk(h)) return CH2_ERR_ZERO_DIVISOR;
  MAPZOOM2* z = &m->sMapZoom;
  // Below the header's maximum the drawing is the window times 2^iScale: scale 2 and width 800
  // give fEle 4 and 3200 pixels. From the maximum on, the scale is held there and the size is a
  // square of 512 units, whatever the window.
  if (iScale < h->iMaxScale) {
    z->iScaling = iScale;
    z->fEle = s_single(ldexp(1.0, iScale < -1000 ? -1000 : iScale));
    z->slGCSizeX = s_toInt(z->fEle * iWidth);
    z->slGCSizeY = s_toInt(z->fEle * iHeight);
  } else {
    z->iScaling = h->iMaxScale;
    z->fEle = s_single(ldexp(1.0, h->iMaxScale));
    z->slGCSizeX = z->slGCSizeY = s_toInt(z->fEle * 512);
  }
  z->fMmPixX = s_single((double)s_spanX(h) / h->slResolutionX);
  z->fMmPixY = s_single((double)((S64)h->slTopInMercatorMeters - h->slBottomInMercatorMeters) / h->slResolutionY);
  // 23 is the last shift that keeps the single set bit of 256 inside 32 bits; an iMaxOvz of 2
  // gives 1024.
  z->slMsize = (SLONG)(256u << (h->sEnvLim.iMaxOvz < 0 ? 0 : h->sEnvLim.iMaxOvz > 23 ? 23 : h->sEnvLim.iMaxOvz));
  // fCve and fCvd are the raw edges in degrees, so on a map across the 180 degree meridian fCvd is
  // the smaller. The degrees per pixel in fCvf come from the corrected span instead.
  z->fCve = s_single(h->slLeftInMercatorMeters * s_dDegreesPerMetre);
  z->fCvf = s_single(z->fMmPixX * s_dDegreesPerMetre);
  z->fCvd = s_single(h->slRightInMercatorMeters * s_dDegreesPerMetre);
  // Added in 64 bits so that large header values cannot overflow. The test uses the requested
  // scale, not the one held at the maximum, and the zoom is already stored when a warning is
  // returned.
  const S64 lim = (S64)h->sEnvLim.iMaxScale + h->sEnvLim.iMaxOvz;
  const S64 limit = lim < h->iMaxScale ? lim : h->iMaxScale;
  if (iScale > limit) return CH2_WARN_SCALE_ABOVE_LIMIT;
  if (iScale < 0) return CH2_WARN_SCALE_NEGATIVE;
  return CH2_SUCCESS;
}

ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* m, MAPZOOM2* z)
{
  *z = m->sMapZoom;
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* m, const MAPZOOM2* z)
{
  m->sMapZoom = *z;
  return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* m)
{
  m->sMapZoom = MAPZOOM2{};
  // Matches the cleared iScaling of 0, as 2^0 is 1, and keeps ch2_SetScreenSize from multiplying
  // its sizes by zero.
  m->sMapZoom.fEle = 1.0;
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* m, SINT iWidth, SINT iHeight)
{
  // Uses the current fEle, so the zoom must be set first, and a later ch2_CalcMapZoom overwrites
  // these sizes. Anything below 512 is raised to it: 800 by 400 at fEle 4 gives 3200 by 2048.
  m->sMapZoom.slGCSizeX = s_toInt((iWidth > 512 ? iWidth : 512) * m->sMapZoom.fEle);
  m->sMapZoom.slGCSizeY = s_toInt((iHeight > 512 ? iHeight : 512) * m->sMapZoom.fEle);
  return CH2_SUCCESS;
}

ERRORCODE ch2_CalcScale(const MAPCONTEXT2* m, FLOAT fRange, SINT* piScale)
{
  const MAPHEADER2* h = &m->sMapHeader;
  // Inverts the fRange formula of ch2_CalcMapView, so q is the fEle that would show this range.
  const double q = fRange / (h->fMinField * s_dRangeFactor);
  if (!(q > 0) || !isfinite(q)) {  // a map without a field has no scale for any range
    *piScale = 0;
    return CH2_ERR_ZERO_DIVISOR;
  }
  // The nearest whole base-2 logarithm: q = 6 has 2.58 and gives 3, q = 5.6 has 2.49 and gives 2.
  // The scale is written even when a warning follows.
  const SINT s = s_toInt(floor(log(q) * 1.4426950420544162 + 0.5));
  *piScale = s;
  const S64 lim = (S64)h->sEnvLim.iMaxScale + h->sEnvLim.iMaxOvz;
  if (s > (lim < h->iMaxScale ? lim : h->iMaxScale)) return CH2_WARN_SCALE_ABOVE_LIMIT;
  if (s < 0) return CH2_WARN_SCALE_NEGATIVE;
  return CH2_SUCCESS;
}

// ---- conversions

ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* m, POINT p, POINT* pMeters)
{
  const MAPHEADER2* h = &m->sMapHeader;
  if (!s_divisorsOk(h)) return CH2_ERR_ZERO_DIVISOR;
  // Pixel rows count upward from the bottom edge, so y = 0 is the southern border.
  const S64 y = h->slBottomInMercatorMeters +
                s_scaleRound(p.y, (S64)h->slTopInMercatorMeters - h->slBottomInMercatorMeters, h->slResolutionY);
  S64 x = h->slLeftInMercatorMeters + s_scaleRound(p.x, s_spanX(h), h->slResolutionX);
  // On a map across the 180 degree meridian, left plus offset can run past the largest easting;
  // one world width brings it back into range.
  if (x > CH2_MAX_EASTING) x -= CH2_WORLD_WIDTH;
  if (x < -CH2_MAX_EASTING) x += CH2_WORLD_WIDTH;
  *pMeters = POINT{(S32)x, (S32)y};
  const bool bIn = p.y >= 0 && p.y <= h->slResolutionY && p.x >= 0 && p.x <= h->slResolutionX;
  return bIn ? CH2_SUCCESS : CH2_WARN_OUTSIDE_MAP;
}

// (res x d +- span / 2) / span, the half taken with the sign of d.
static S64 s_toPixel(S64 d, S64 span, S64 res)
{
  // The reverse of s_scaleRound's use in ch2_PixelToMeter: 6 metres on a span of 1000 with 512
  // pixels give (3072 + 500) / 1000 = 3, the pixel that yields 6 metres there.
  const S64 p = res * d;
  return d >= 0 ? (p + span / 2) / span : (p - span / 2) / span;
}

ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* m, POINT sMeters, POINT* pPixel)
{
  const MAPHEADER2* h = &m->sMapHeader;
  if (sMeters.y > CH2_MAX_NORTHING || sMeters.y < -CH2_MAX_NORTHING) {
    *pPixel = POINT{0, 0};
    return CH2_ERR_LATITUDE_RANGE;
  }
  if (sMeters.x > CH2_MAX_EASTING || sMeters.x < -CH2_MAX_EASTING) {
    *pPixel = POINT{0, 0};
    return CH2_ERR_LONGITUDE_RANGE;
  }
  if (!s_divisorsOk(h)) return CH2_ERR_ZERO_DIVISOR;
  const S64 py = s_toPixel((S64)sMeters.y - h->slBottomInMercatorMeters,
                           (S64)h->slTopInMercatorMeters - h->slBottomInMercatorMeters, h->slResolutionY);
  S64 dx = (S64)sMeters.x - h->slLeftInMercatorMeters;
  // The distance from the left edge must be taken on the same scale as s_spanX, or points beyond
  // the 180 degree meridian would fall far left of the map.
  if (h->slRightInMercatorMeters < h->slLeftInMercatorMeters)
    dx = (S64)nv_AllAround(sMeters.x) - nv_AllAround(h->slLeftInMercatorMeters);
  const S64 px = s_toPixel(dx, s_spanX(h), h->slResolutionX);
  *pPixel = POINT{(S32)px, (S32)py};
  const bool bIn = px >= 0 && px <= h->slResolutionX && py >= 0 && py <= h->slResolutionY;
  return bIn ? CH2_SUCCESS : CH2_WARN_OUTSIDE_MAP;
}

ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* m, POINT v, POINT* a)
{
  // Scales a view point by 2^iScaling and adds the origin: x = 10 at scaling 2 with origin 1000
  // gives 1040. Counts of 32 and more are undefined as shifts and give 0, and the unsigned
  // arithmetic wraps instead of overflowing.
  const U32 n = (U32)m->sMapZoom.iScaling & 0xFF;
  const S32 x = n >= 32 ? 0 : (S32)((U32)v.x << n), y = n >= 32 ? 0 : (S32)((U32)v.y << n);
  *a = POINT{(S32)((U32)x + (U32)m->sMapView.sPointScreenOrg.x), (S32)((U32)y + (U32)m->sMapView.sPointScreenOrg.y)};
  return CH2_SUCCESS;
}

ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* m, POINT a, POINT* v)
{
  // The way back drops the fraction by rounding down: 1043 with origin 1000 and scaling 2 gives 43
  // >> 2 = 10, while one pixel left of the origin gives -1, not 0.
  U32 n = (U32)m->sMapZoom.iScaling & 0xFF;
  if (n > 31) n = 31;
  *v = POINT{(S32)(((S64)a.x - m->sMapView.sPointScreenOrg.x) >> n), (S32)(((S64)a.y - m->sMapView.sPointScreenOrg.y) >> n)};
  return CH2_SUCCESS;
}

// ---- view

ERRORCODE ch2_GetMapView(const MAPCONTEXT2* m, MAPVIEW2* v)
{
  *v = m->sMapView;
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetMapView(MAPCONTEXT2* m, const MAPVIEW2* v)
{
  m->sMapView = *v;
  return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapView(MAPCONTEXT2* m)
{
  memset(&m->sMapView, 0, sizeof m->sMapView);
  return CH2_SUCCESS;
}

static SINT s_gridIndex(double dRange)
{
  if (fabs(dRange) <= s_dEps) return 0;
  // Truncating toward zero puts 0.6 and 1.9 both at exponent 0, index 3. A range of 6 has exponent
  // 2, index 5, and so a step of 2. The limits -3 and 16 match the table's 20 entries.
  double e = trunc(log2(fabs(dRange)));
  if (!(e >= -3)) e = -3;  // NaN too
  if (e > 16) e = 16;
  return (SINT)e + 3;
}

FLOAT ch2_RoundGridStep(FLOAT fRange) { return s_single(s_adGridSteps[s_gridIndex(fRange)]); }

// The origin of one axis: the centre less half the drawing, inside the map; FALSE when clamped.
static bool s_placeAxis(S32 c, S32 size, S32 res, S32* pOrigin)
{
  // A drawing larger than the map leaves 0 as the only origin. With size 512 and res 4096, a
  // centre of 100 wants -156 and is clamped to 0, while 2000 gives 1744 unclamped.
  const S64 hi = (S64)res - size > 0 ? (S64)res - size : 0;
  const S64 o = (S64)c - size / 2;
  *pOrigin = (S32)(o < 0 ? 0 : o > hi ? hi : o);
  return o >= 0 && o <= hi;
}

ERRORCODE ch2_CalcMapView(MAPCONTEXT2* m, POINT c, SINT iMargin, BOOL* pbCentred)
{
  const MAPHEADER2* h = &m->sMapHeader;
  const MAPZOOM2* z = &m->sMapZoom;
  MAPVIEW2* v = &m->sMapView;
  POINT o = {0, 0};
  *pbCentred = FALSE;
  // At the maximum scale the origin stays at 0, 0 and the requested centre is not used, so
  // *pbCentred remains FALSE.
  if (z->iScaling != h->iMaxScale) {
    const bool bx = s_placeAxis(c.x, z->slGCSizeX, h->slResolutionX, &o.x);
    const bool by = s_placeAxis(c.y, z->slGCSizeY, h->slResolutionY, &o.y);
    *pbCentred = bx && by ? TRUE : FALSE;
  }
  v->sPointScreenOrg = o;
  v->sPointMiddle = POINT{o.x + z->slGCSizeX / 2, o.y + z->slGCSizeY / 2};
  // The margin is given in screen pixels and the corners are absolute ones: a margin of 10 at fEle
  // 4 moves each corner inward by 40.
  const S32 d = s_toInt(iMargin * z->fEle);
  v->sPointLeftBottom = POINT{o.x + d, o.y + d};
  v->sPointRightTop = POINT{o.x + z->slGCSizeX - d, o.y + z->slGCSizeY - d};
  v->fRange = s_single(z->fEle * h->fMinField * s_dRangeFactor);
  // An early return from here on leaves the new origin, corners and range stored beside older
  // metre and grid values.
  ERRORCODE e = ch2_PixelToMeter(m, v->sPointLeftBottom, &v->sLeftBottomInMM);
  if (!ch2_bAccepted(e)) return e;
  e = ch2_PixelToMeter(m, v->sPointRightTop, &v->sRightTopInMM);
  if (!ch2_bAccepted(e)) return e;
  v->fGridStep = s_single(s_adGridSteps[s_gridIndex(v->fRange)]);
  const POINT lb = v->sLeftBottomInMM, rt = v->sRightTopInMM;
  POINT g;
  // Corners on both sides of the equator put the grid's middle on it; otherwise it is the mean of
  // the two.
  g.y = (lb.y < 0) == (rt.y < 0) ? (S32)(((S64)lb.y + rt.y) / 2) : 0;
  if ((lb.x < 0) == (rt.x < 0))
    g.x = (S32)(((S64)lb.x + rt.x) / 2);
  else
    g.x = lb.x < 0 ? 0 : 20038299;  // a west corner not negative with a negative east one: across 180
  e = nv_MeterToDegr(&g, &v->sGridMiddle);
  if (!ch2_bAccepted(e)) return e;
  DOUBLE k = 0;
  // Must come before the rounding below, which replaces the latitude in degrees.
  nv_DistCorrection(v->sGridMiddle.lat, &k);
  v->fGridKlat = k;
  // The result is in minutes, not degrees: 50.13 degrees with step 5 is 3007.8 minutes and becomes
  // 3005. floor always goes south or west, so -50.13 becomes -3010.
  v->sGridMiddle.lat = floor(v->sGridMiddle.lat * 60 / v->fGridStep) * v->fGridStep;
  v->sGridMiddle.lon = floor(v->sGridMiddle.lon * 60 / v->fGridStep) * v->fGridStep;
  return c.x > h->slResolutionX || c.y > h->slResolutionY ? CH2_WARN_OUTSIDE_MAP : CH2_SUCCESS;
}

ERRORCODE ch2_CalcChartView(MAPCONTEXT2* m)
{
  CHARTVIEW2* cv = &m->sChartView;
  const SINT ovz = m->sMapHeader.sEnvLim.iMaxOvz;
  const SINT n = s_clampShift(ovz);
  // Widened before adding 3, because s_toInt may have saturated at INT32_MAX.
  const S64 zl = (S64)s_toInt(floor(log(m->sMapView.fRange) * 1.4426950420544162 + 0.5)) + 3;
  cv->iZoomLevel = zl > INT32_MAX ? INT32_MAX : (SINT)zl;
  // Goes negative when the zoom is finer than the chart's own units, which selects
  // ch2_OverzoomVector: scaling 1 with iMaxOvz 3 gives -2, and moves are multiplied by 4.
  cv->iScaling = (SINT)((S64)m->sMapZoom.iScaling - ovz);
  // Absolute pixels become map units, which s_absolute subtracts from chart coordinates: origin
  // 1000 with iMaxOvz 3 gives 125.
  cv->ulViewOrigX = (UINT32)(m->sMapView.sPointScreenOrg.x >> n);
  cv->ulViewOrigY = (UINT32)(m->sMapView.sPointScreenOrg.y >> n);
  cv->ulViewSizeX = (UINT32)(m->sMapZoom.slGCSizeX >> n);
  cv->ulViewSizeY = (UINT32)(m->sMapZoom.slGCSizeY >> n);
  return CH2_SUCCESS;
}

ERRORCODE ch2_ClearChartView(MAPCONTEXT2* m)
{
  m->sChartView = CHARTVIEW2{};
  return CH2_SUCCESS;
}

// ---- view tests

ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* m, POINT p, SINT iMargin, BOOL* pb)
{
  // iMargin comes on top of the margin already inside the corners. A positive one shrinks the
  // area, a negative one widens it, and the borders count as inside.
  const MAPVIEW2* v = &m->sMapView;
  *pb = (S64)v->sPointLeftBottom.x + iMargin <= p.x && p.x <= (S64)v->sPointRightTop.x - iMargin &&
                (S64)v->sPointLeftBottom.y + iMargin <= p.y && p.y <= (S64)v->sPointRightTop.y - iMargin
            ? TRUE
            : FALSE;
  return CH2_SUCCESS;
}

ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* m, POINT a, POINT b, SINT iMargin, BOOL* pb)
{
  const MAPVIEW2* v = &m->sMapView;
  // TRUE needs both ends beyond the same side. In a view of 0 to 100, a segment from (-50, 80) to
  // (20, 150) misses the corner yet gives FALSE, so FALSE does not prove visibility.
  const S64 l = (S64)v->sPointLeftBottom.x + iMargin, r = (S64)v->sPointRightTop.x - iMargin;
  const S64 bo = (S64)v->sPointLeftBottom.y + iMargin, t = (S64)v->sPointRightTop.y - iMargin;
  *pb = (a.x < l && b.x < l) || (a.x > r && b.x > r) || (a.y < bo && b.y < bo) || (a.y > t && b.y > t) ? TRUE : FALSE;
  return CH2_SUCCESS;
}

ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* m, DOUBLE k, DOUBLE a, POINT* p1, POINT* p2)
{
  const MAPVIEW2* v = &m->sMapView;
  const double L = v->sPointLeftBottom.x, R = v->sPointRightTop.x, B = v->sPointLeftBottom.y, T = v->sPointRightTop.y;
  // Edges are tried in the order left, right, bottom, and the top is taken untested as the last
  // resort, so the line y = a + k * x is expected to cross the view. With L = 0, R = 100, B = 0, T
  // = 50, k = 1 and a = 10, the points are (0, 10) and (40, 50).
  bool bFirst = false;
  if (fabs(k) < 5729.577893) {
    double y = a + k * L;
    if (B <= y && y <= T) {
      *p1 = POINT{s_toInt(L), s_toInt(y)};
      bFirst = true;
    }
    y = a + k * R;
    if (B <= y && y <= T) {
      if (bFirst) {
        *p2 = POINT{s_toInt(R), s_toInt(y)};
        return CH2_SUCCESS;
      }
      *p1 = POINT{s_toInt(R), s_toInt(y)};
      bFirst = true;
    }
  }
  // A level line cannot meet the bottom or top edge at one point, and k divides below. If it also
  // missed the side edges, neither point has been written.
  if (k == 0) return CH2_SUCCESS;
  const double x = (B - a) / k;
  if (L <= x && x <= R) {
    if (bFirst) {
      *p2 = POINT{s_toInt(x), s_toInt(B)};
      return CH2_SUCCESS;
    }
    *p1 = POINT{s_toInt(x), s_toInt(B)};
  }
  *p2 = POINT{s_toInt((T - a) / k), s_toInt(T)};
  return CH2_SUCCESS;
}

// ---- range functions

ERRORCODE ch2_RoundRange(FLOAT x, FLOAT* pfOut)
{
  *pfOut = s_single(exp(ceil(log(x) * 1.4426950420544162) * 0.69314718));
  return CH2_SUCCESS;
}

ERRORCODE ch2_RoundToMileFrac(FLOAT x, FLOAT f, FLOAT* pfOut)
{
  // Written this way round so that NaN is refused too. Otherwise x goes to the nearest multiple of
  // f: 1.3 with f = 0.5 gives 1.5.
  if (!(f > 0)) {
    *pfOut = 0.0;
    return CH2_ERR_BAD_FRACTION;
  }
  *pfOut = s_single(floor((x + f / 2) / f) * f);
  return CH2_SUCCESS;
}

ERRORCODE ch2_CalcRatio(FLOAT x, FLOAT d, FLOAT* pfOut)
{
  // Only the size of d counts, so the result takes the sign of x: -6 over -3 gives -2.
  if (d == 0) {
    *pfOut = 0.0;
    return CH2_ERR_ZERO_DIVISOR;
  }
  *pfOut = s_single(x / fabs(d));
  return CH2_SUCCESS;
}

// ---- degree conversions and distances through the navigation maths

ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* m, const POSITION* pPos, POINT* pPixel)
{
  POINT mm = {0, 0};
  const ERRORCODE e = nv_DegrToMeter(pPos, &mm);
  if (!ch2_bAccepted(e)) return e;
  return ch2_MeterToPixel(m, mm, pPixel);
}

ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* m, const GEOGRAPHIC* pGeo, POINT* pPixel)
{
  POINT mm = {0, 0};
  const ERRORCODE e = nv_GeographicToMeters(&mm, pGeo);
  if (!ch2_bAccepted(e)) return e;
  return ch2_MeterToPixel(m, mm, pPixel);
}

void ch2_PixelToDegr(const MAPCONTEXT2* m, POINT sPixel, POSITION* pPos)
{
  POINT mm;
  // No error reaches the caller: if the pixel cannot be converted, *pPos keeps its old content, so
  // it should be set beforehand.
  if (ch2_bAccepted(ch2_PixelToMeter(m, sPixel, &mm))) nv_MeterToDegr(&mm, pPos);
}

void ch2_PixelToGeographic(const MAPCONTEXT2* m, POINT sPixel, GEOGRAPHIC* pGeo)
{
  POINT mm;
  if (ch2_bAccepted(ch2_PixelToMeter(m, sPixel, &mm))) nv_MetersToGeographic(&mm, pGeo);
}

ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* m, POINT a, POINT b, BOOL bMeters, FLOAT* pfDistance)
{
  *pfDistance = 0.0;
  // With bMeters set the map is never touched, which lets ch2_AutoRange pass a null one. Otherwise
  // the points, being copies, are converted in place.
  if (!bMeters) {
    ch2_PixelToMeter(m, a, &a);  // only warnings: the value is written either way
    ch2_PixelToMeter(m, b, &b);
  }
  DOUBLE brg = 0;
  ERRORCODE e = nv_RouteAngle(&a, &b, &brg);
  if (!ch2_bAccepted(e)) return e;
  POSITION pa, pb;
  e = nv_MeterToDegr(&a, &pa);
  if (!ch2_bAccepted(e)) return e;
  e = nv_MeterToDegr(&b, &pb);
  if (!ch2_bAccepted(e)) return e;
  DOUBLE d = 0;
  e = nv_CalcDistance(&pa, &pb, brg, &d);
  *pfDistance = d;
  return e;
}

ERRORCODE ch2_AutoRange(SLONG slWest, SLONG slSouth, SLONG slEast, SLONG slNorth, FLOAT fMinimum, SINT iSize,
                        FLOAT* pfRange)
{
  *pfRange = 0.0;
  FLOAT d1, d2, d3;
  // The north and south sides are both measured because equal Mercator widths are different
  // distances at different latitudes; the longest of the three sides decides.
  ERRORCODE e = ch2_LinearDistance(nullptr, POINT{slWest, slSouth}, POINT{slWest, slNorth}, TRUE, &d1);
  if (!ch2_bAccepted(e)) return e;
  e = ch2_LinearDistance(nullptr, POINT{slWest, slNorth}, POINT{slEast, slNorth}, TRUE, &d2);
  if (!ch2_bAccepted(e)) return e;
  e = ch2_LinearDistance(nullptr, POINT{slWest, slSouth}, POINT{slEast, slSouth}, TRUE, &d3);
  if (!ch2_bAccepted(e)) return e;
  const double h = fmax(d1, fmax(d2, d3));
  if (h <= 2.220446049250313e-16) {
    *pfRange = fMinimum;
    return CH2_WARN_ZERO_RANGE;
  }
  const double half = s_single(h / 2);
  FLOAT r;
  ch2_RoundRange(half, &r);
  double range = fmax(fMinimum, r);
  // The range doubles until half the longest side fits the drawing's share of 512. A side of 9
  // gives half 4.5 and range 8; with iSize 256 the share is 0.5, 4.5 / 8 is above it, and the
  // range becomes 16.
  const double t = s_single(iSize / 512.0);
  while (half / range > t && isfinite(range)) range *= 2;  // a drawing size below 1 would never end
  *pfRange = range;
  return CH2_SUCCESS;
}
