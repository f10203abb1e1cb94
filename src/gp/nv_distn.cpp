// The position at a range and bearing, and the square round a point.
#include <math.h>

#include "nv_int.h"

using namespace nv;

// The origin and distance checks of both calls, then the origin in degrees.
static ERRORCODE s_origin(POINT origin, DOUBLE dDistance, const DOUBLE* pBearing, POSITION* pPos)
{
  if (origin.y < -NV_MAX_ROUTE_Y || origin.y > NV_MAX_ROUTE_Y) return NV_LAT_RANGE;
  if (origin.x < -NV_MAX_X || origin.x > NV_MAX_X) return NV_LON_RANGE;
  if (pBearing && !within(*pBearing, MAX_ANGLE)) return NV_ANGLE_RANGE;
  if (!(dDistance >= 0 && dDistance <= LONGEST_NM)) return NV_DIST_RANGE;
  // A y of exactly +-NV_MAX_ROUTE_Y fails here.
  return nv_MeterToDegr(&origin, pPos);
}

ERRORCODE nv_PolarToGeographic(POINT origin, DOUBLE dDistance, DOUBLE dBearing, POINT* pResult)
{
  POSITION p0{};
  const ERRORCODE e = s_origin(origin, dDistance, &dBearing, &p0);
  if (!gp_Accepted(e)) return e;
  const DOUBLE b = nv_RoundTo360(dBearing) * DEG_TO_RAD, d = dDistance * PER_MINUTE;
  POSITION p1{};
  p1.lat = p0.lat + d * cos(b);
  p1.lon = nv_Coangle(p0.lon + d * sin(b) / cos((p0.lat + p1.lat) * HALF_DEG_TO_RAD));
  return nv_DegrToMeter(&p1, pResult);
}

// The half-side in degrees is applied to latitude and longitude alike (no cos-latitude term).
ERRORCODE nv_CenteredSquare(POINT centre, DOUBLE dHalfSide, POINT* pLowerLeft, POINT* pUpperRight)
{
  POSITION c{};
  ERRORCODE e = s_origin(centre, dHalfSide, nullptr, &c);
  if (!gp_Accepted(e)) return e;
  const DOUBLE h = dHalfSide / NM_PER_DEGREE;
  const POSITION ll{c.lat - h, nv_Coangle(c.lon - h)}, ur{c.lat + h, nv_Coangle(c.lon + h)};
  if ((e = nv_DegrToMeter(&ll, pLowerLeft)) != GP_SUCCESS) return e;
  return nv_DegrToMeter(&ur, pUpperRight);
}
