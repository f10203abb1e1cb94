// Vendor chart library, least form of the conversion from chart metres to degrees.
#include "nv_nbr.h"

#include <math.h>

static const double EARTH_RADIUS_M = 6378388.0;

S32 nv_MeterToDegr(POINT pt, double* pLatDeg, double* pLonDeg)
{
  *pLonDeg = pt.x / EARTH_RADIUS_M * 180.0 / M_PI;
  *pLatDeg = (2.0 * atan(exp(pt.y / EARTH_RADIUS_M)) - M_PI / 2.0) * 180.0 / M_PI;
  return 0;
}
