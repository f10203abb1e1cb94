// Conversions between degrees and chart metres, mid-points, sexagesimal positions and the
// route angle.
#include <math.h>

#include "nv_int.h"

using namespace nv;

// Projects latitude and longitude to whole Mercator chart metres and back, and builds mid-points,
// bearings and degree-minute forms on that pair. nv_DegrToMeter and nv_MeterToDegr hold the
// projection and its range checks; the calls that need the other unit convert first and return
// early with a code that gp_Accepted refuses. No state is kept between calls.
static bool s_inPlane(const POINT* p, SLONG maxY) { return p->y >= -maxY && p->y <= maxY && p->x >= -NV_MAX_X && p->x <= NV_MAX_X; }

// nearbyint rounds ties to even in the default rounding mode.
static SLONG s_round(DOUBLE v) { return (SLONG)nearbyint(v); }

ERRORCODE nv_DegrToMeter(const POSITION* pPos, POINT* pMM)
{
  const DOUBLE lat = pPos->lat, lon = pPos->lon;
  if (!within(lat, MAX_LAT)) {
    pMM->y = 0;
    return NV_LAT_RANGE;
  }
  // The inner atan shrinks the latitude for the earth's flattening, and the log of the tangent is
  // the Mercator stretch. y is stored before the longitude is tested, so NV_LON_RANGE still leaves
  // a converted y.
  pMM->y = s_round(log(tan((atan(tan(lat * DEG_TO_RAD) * LAT_REDUCTION) + HALF_PI) * 0.5)) * RADIUS);
  if (!within(lon, MAX_LON)) {
    pMM->x = 0;
    return NV_LON_RANGE;
  }
  SLONG x = s_round(lon * METRES_PER_DEGREE_LON);
  if (x > NV_MAX_X) x = NV_MAX_X;
  if (x < -NV_MAX_X) x = -NV_MAX_X;
  pMM->x = x;
  return GP_SUCCESS;
}

ERRORCODE nv_MeterToDegr(const POINT* pMM, POSITION* pPos)
{
  const SLONG x = pMM->x, y = pMM->y;
  if (y < -NV_MAX_Y || y > NV_MAX_Y) {
    pPos->lat = 0;
    return NV_LAT_RANGE;
  }
  // HALF_PI is rounded, so the formula would give about -1.2e-8 degrees for y = 0; the special
  // case keeps the equator exact.
  pPos->lat = y == 0 ? 0.0 : atan(tan(2.0 * atan(exp(y * INV_RADIUS)) - HALF_PI) * LAT_EXPANSION) * RAD_TO_DEG;
  if (x < -NV_MAX_X || x > NV_MAX_X) {
    pPos->lon = 0;
    return NV_LON_RANGE;
  }
  // Rounding to whole metres can pass the edge: 20038297 m comes to about 180.000001 degrees,
  // which within() would refuse on the way back.
  pPos->lon = fmin(fmax(x * DEGREES_PER_METRE_LON, -MAX_LON), MAX_LON);
  return GP_SUCCESS;
}

ERRORCODE nv_MiddlePosition(const POSITION* pA, const POSITION* pB, POSITION* pMid)
{
  if (!within(pA->lat, MAX_LAT) || !within(pB->lat, MAX_LAT)) return NV_LAT_RANGE;
  if (!within(pA->lon, MAX_LON) || !within(pB->lon, MAX_LON)) return NV_LON_RANGE;
  const DOUBLE a = pA->lon, b = pB->lon;
  // 170 and -160 have magnitudes adding up to 330, so their plain mean 5 lies on the far side; as
  // 170 and 200 they average 185, which goes to nv_Coangle. Zero counts as west here, but 0 with
  // 170 still gets the plain mean through the sum test.
  const bool sameSide = (a > TOLERANCE && b > TOLERANCE) || (a < TOLERANCE && b < TOLERANCE);
  pMid->lat = (pA->lat + pB->lat) * 0.5;
  // Opposite signs with the short way across the date line: the mean of the eastward angles.
  pMid->lon = sameSide || fabs(a) + fabs(b) <= MAX_LON ? (a + b) * 0.5 : nv_Coangle((nv_RoundTo360(a) + nv_RoundTo360(b)) * 0.5);
  return GP_SUCCESS;
}

ERRORCODE nv_MiddleMMPosition(const POINT* pA, const POINT* pB, POINT* pMid)
{
  POSITION a{}, b{}, mid{};
  ERRORCODE e = nv_MeterToDegr(pA, &a);
  if (!gp_Accepted(e)) return e;
  if (!gp_Accepted(e = nv_MeterToDegr(pB, &b))) return e;
  if (!gp_Accepted(e = nv_MiddlePosition(&a, &b, &mid))) return e;
  // nv_DegrToMeter writes zeros for a refused range, so it works on a copy and *pMid changes only
  // on success.
  POINT out = *pMid;
  if (!gp_Accepted(e = nv_DegrToMeter(&mid, &out))) return e;
  *pMid = out;
  return e;
}

ERRORCODE nv_RouteAngle(const POINT* pFrom, const POINT* pTo, DOUBLE* pBearing)
{
  if (!s_inPlane(pFrom, NV_MAX_ROUTE_Y) || !s_inPlane(pTo, NV_MAX_ROUTE_Y)) {
    *pBearing = 0;
    return NV_POINT_RANGE;
  }
  SLONG dx = pTo->x - pFrom->x;
  if (dx > NV_MAX_X) dx -= NV_WORLD_WIDTH;  // the short way crosses the date line
  if (dx < -NV_MAX_X) dx += NV_WORLD_WIDTH;
  const SLONG dy = pTo->y - pFrom->y;
  if (dy == 0) {
    *pBearing = dx > 0 ? 90.0 : dx < 0 ? 270.0 : 0.0;
    return dx == 0 ? NV_SAME_POINT : GP_SUCCESS;
  }
  // dy is not zero here. atan covers only -90 to 90 degrees: dx = dy = -100 gives 45 and needs
  // half a turn to be 225, while dx = -100 with dy = 100 gives -45 and becomes 315.
  DOUBLE a = atan((DOUBLE)dx / dy);
  if (dy < 0)
    a += PI;
  else if (a < 0)
    a += TWO_PI;
  *pBearing = nv_RoundTo360(a * RAD_TO_DEG);
  return GP_SUCCESS;
}

ERRORCODE nv_GeoRouteAngle(const POSITION* pFrom, const POSITION* pTo, DOUBLE* pBearing)
{
  POINT a{}, b{};
  ERRORCODE e = nv_DegrToMeter(pFrom, &a);
  if (gp_Accepted(e)) e = nv_DegrToMeter(pTo, &b);
  if (!gp_Accepted(e)) {
    *pBearing = 0;
    return e;
  }
  return nv_RouteAngle(&a, &b, pBearing);
}

// Whole degrees (sign kept) and decimal minutes; a minute rounded up to 60 carries.
static void s_degreesMinutes(DOUBLE v, DOUBLE* pDeg, DOUBLE* pMin, DOUBLE* pSec)
{
  DOUBLE deg = trunc(v), min = (v - deg) * 60.0;
  if (min >= 60.0) min = 0, deg += 1;
  if (min <= -60.0) min = 0, deg -= 1;
  *pDeg = deg, *pMin = min, *pSec = 0;
}

ERRORCODE nv_MetersToGeographic(const POINT* pMM, GEOGRAPHIC* pGeo)
{
  POSITION p{};
  const ERRORCODE e = nv_MeterToDegr(pMM, &p);
  if (!gp_Accepted(e)) return e;
  s_degreesMinutes(p.lat, &pGeo->LatDeg, &pGeo->LatMin, &pGeo->LatSec);
  s_degreesMinutes(p.lon, &pGeo->LonDeg, &pGeo->LonMin, &pGeo->LonSec);
  return e;
}

ERRORCODE nv_GeographicToMeters(POINT* pMM, const GEOGRAPHIC* pGeo)
{
  if (!(fabs(pGeo->LatMin) < 60.0) || !(fabs(pGeo->LatSec) < 60.0)) return NV_LAT_RANGE;
  if (!(fabs(pGeo->LonMin) < 60.0) || !(fabs(pGeo->LonSec) < 60.0)) return NV_LON_RANGE;
  const POSITION p{pGeo->LatDeg + pGeo->LatMin * PER_MINUTE + pGeo->LatSec * PER_SECOND,
                   pGeo->LonDeg + pGeo->LonMin * PER_MINUTE + pGeo->LonSec * PER_SECOND};
  return nv_DegrToMeter(&p, pMM);
}

ERRORCODE nv_SessToDecm(SINT nDegrees, SINT nMinutes, SINT nSeconds, DOUBLE* pDegrees)
{
  // One negative part makes the whole angle negative, so -12, 30, 0 gives -12.5.
  // nv_GeographicToMeters instead adds signed parts, where -12 and 30 give -11.5.
  const bool negative = nDegrees < 0 || nMinutes < 0 || nSeconds < 0;
  const S64 d = llabs(nDegrees), m = llabs(nMinutes), s = llabs(nSeconds);
  if (d > 360 || m > 59 || s > 59 || (d == 360 && (m != 0 || s != 0))) {
    *pDegrees = 0;
    return NV_ANGLE_RANGE;
  }
  const DOUBLE v = (DOUBLE)d + (DOUBLE)m * PER_MINUTE + (DOUBLE)s * PER_SECOND;
  *pDegrees = negative ? -v : v;
  return GP_SUCCESS;
}
