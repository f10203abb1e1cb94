// Vendor chart library, least form of the conversions between chart metres and degrees.
#include "nv_nbr.h"

#include <math.h>

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

static const double EARTH_RADIUS_M = 6378388.0;
static const double MAX_LATITUDE_DEG = 80.0, MAX_LONGITUDE_DEG = 180.0;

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
