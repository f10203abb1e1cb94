// Vendor chart library, least form of the conversions between chart metres and degrees.
#include "nv_nbr.h"

#include <math.h>

static const double EARTH_RADIUS_M = 6378388.0;
static const double MAX_LATITUDE_DEG = 80.0, MAX_LONGITUDE_DEG = 180.0;

S32 nv_MeterToDegr(POINT pt, double* pLatDeg, double* pLonDeg)
{
  *pLonDeg = pt.x / EARTH_RADIUS_M * 180.0 / M_PI;
  *pLatDeg = (2.0 * atan(exp(pt.y / EARTH_RADIUS_M)) - M_PI / 2.0) * 180.0 / M_PI;
  return 0;
}

S32 nv_DegrToMeter(double dLatDeg, double dLonDeg, POINT* pPt)
{
  if (!(fabs(dLatDeg) <= MAX_LATITUDE_DEG) || !(fabs(dLonDeg) <= MAX_LONGITUDE_DEG)) return -1;
  const double lat = dLatDeg * M_PI / 180.0;
  pPt->x = (S32)lround(dLonDeg * M_PI / 180.0 * EARTH_RADIUS_M);
  pPt->y = (S32)lround(log(tan(M_PI / 4.0 + lat / 2.0)) * EARTH_RADIUS_M);
  return 0;
}
