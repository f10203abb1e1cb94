// Apparent wind, also the relative motion of a target.
#include <math.h>

#include "nv_int.h"

using namespace nv;

ERRORCODE nv_CalcAppWind(DOUBLE dRelAngle, DOUBLE dWindSpeed, DOUBLE dHeading, DOUBLE dBoatSpeed, DOUBLE* pAppSpeed,
                         DOUBLE* pAppAngle, DOUBLE* pAppDirection)
{
  DOUBLE e = trunc(dRelAngle);
  if (e > 180.0) e -= 360.0;
  if (dWindSpeed < TOLERANCE) {
    *pAppSpeed = dBoatSpeed, *pAppAngle = 0, *pAppDirection = dHeading;
    return GP_SUCCESS;
  }
  DOUBLE angle = e;
  if (dBoatSpeed <= TOLERANCE) {
    *pAppSpeed = dWindSpeed;
  } else {
    const DOUBLE x = dBoatSpeed + dWindSpeed * cos(e * DEG_TO_RAD), y = dWindSpeed * sin(e * DEG_TO_RAD);
    *pAppSpeed = sqrt(x * x + y * y);
    angle = trunc(atan2(y, x) * RAD_TO_DEG);  // from the bow, signed like the wind's angle
  }
  *pAppAngle = angle;
  *pAppDirection = fmod(dHeading + 360.0 + angle, 360.0);
  return GP_SUCCESS;
}
