// Vendor chart library, least form of the conversions between chart metres and degrees.
#include "nv_nbr.h"

#include <math.h>

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

static const double EARTH_RADIUS_M = 6378388.0;
static const double MAX_LATITUDE_DEG = 80.0, MAX_LONGITUDE_DEG = 180.0;
static const double HALF_WORLD_M = 20038300.0;  // chart x wraps here

LEAST_FORM S32 nv_MeterToDegr(POINT pt, double* pLatDeg, double* pLonDeg)
{
  const double lon = pt.x / EARTH_RADIUS_M * 180.0 / M_PI;
  const double lat = (2.0 * atan(exp(pt.y / EARTH_RADIUS_M)) - M_PI / 2.0) * 180.0 / M_PI;
  const BOOLEAN inside = fabs(lat) <= MAX_LATITUDE_DEG && fabs(lon) <= MAX_LONGITUDE_DEG;
  *pLatDeg = inside ? lat : 0;
  *pLonDeg = inside ? lon : 0;
  return inside ? 0 : -1;
}

LEAST_FORM S32 nv_DegrToMeter(double dLatDeg, double dLonDeg, POINT* pPt)
{
  if (!(fabs(dLatDeg) <= MAX_LATITUDE_DEG) || !(fabs(dLonDeg) <= MAX_LONGITUDE_DEG)) return -1;
  const double lat = dLatDeg * M_PI / 180.0;
  pPt->x = (S32)lround(dLonDeg * M_PI / 180.0 * EARTH_RADIUS_M);
  pPt->y = (S32)lround(log(tan(M_PI / 4.0 + lat / 2.0)) * EARTH_RADIUS_M);
  return 0;
}

// Mercator is conformal: the rhumb line is the straight line between the two chart points.
LEAST_FORM S32 nv_RouteAngle(const POINT* pFrom, const POINT* pTo, double* pBearing)
{
  double dx = (double)pTo->x - pFrom->x;
  if (dx > HALF_WORLD_M) dx -= 2.0 * HALF_WORLD_M;
  if (dx < -HALF_WORLD_M) dx += 2.0 * HALF_WORLD_M;
  const double dy = (double)pTo->y - pFrom->y;
  double a = dx == 0 && dy == 0 ? 0.0 : atan2(dx, dy) * 180.0 / M_PI;
  if (a < 0) a += 360.0;
  *pBearing = a >= 360.0 ? 0.0 : a;
  return 0;
}

LEAST_FORM S32 nv_CalcDistance(const POSITION* pFrom, const POSITION* pTo, double dBearing, double* pNauticalMiles)
{
  *pNauticalMiles = 0;
  const BOOLEAN inside = fabs(pFrom->dLat) <= MAX_LATITUDE_DEG && fabs(pTo->dLat) <= MAX_LATITUDE_DEG &&
                         fabs(pFrom->dLon) <= MAX_LONGITUDE_DEG && fabs(pTo->dLon) <= MAX_LONGITUDE_DEG &&
                         dBearing >= 0.0 && dBearing <= 360.0;
  if (!inside) return -1;
  const double c = cos(dBearing * M_PI / 180.0);
  double dLon = pTo->dLon - pFrom->dLon;
  if (dLon > 180.0) dLon -= 360.0;
  if (dLon < -180.0) dLon += 360.0;
  // Nearly east or west the latitude hardly changes: the distance runs along the parallel.
  const double minutes = fabs(c) > 1e-6 ? (pTo->dLat - pFrom->dLat) / c * 60.0
                                        : fabs(dLon) * cos((pFrom->dLat + pTo->dLat) * M_PI / 360.0) * 60.0;
  *pNauticalMiles = fabs(minutes);
  return 0;
}
