// Least forms of the integer navigation maths (see the header): weak, so that the real
// navigation maths replaces them when it is linked.
#include "u_nav_nbr.h"

#include <cmath>

#define LEAST_FORM __attribute__((weak))

LEAST_FORM S32 U_NAV_nIntSin(S32 s32Degrees) { return (S32)lrint(sin(s32Degrees * M_PI / 180.0) * 65536.0); }
LEAST_FORM S32 U_NAV_nIntCos(S32 s32Degrees) { return (S32)lrint(cos(s32Degrees * M_PI / 180.0) * 65536.0); }

// Position units are Mercator metres; the scale is 1024 per metre of ground at the equator and
// grows with 1 / cos(latitude).
LEAST_FORM U16 U_NAV_u16ScalingMMPerKm(S32 s32LatitudeMM)
{
  const double lat = 2.0 * atan(exp(s32LatitudeMM / 6378388.0)) - M_PI / 2.0;
  const double c = cos(lat);
  const double v = c > 1e-3 ? 1024.0 / c : 65535.0;
  return (U16)(v > 65535.0 ? 65535.0 : v);
}
