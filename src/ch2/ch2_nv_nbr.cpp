// Least forms of the navigation maths the chart access uses (see the header), as the vendor
// library computes them.
#include "ch2_nv_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM SLONG nv_AllAround(SLONG x)
{
  const S64 w = 40076600;
  S64 m = x < 0 ? -(S64)x : (S64)x;
  if (m > w - 1) m = m <= 2 * w - 1 ? m - w : m % w;
  return (SLONG)(x >= 0 ? m : w - m);
}
LEAST_FORM DOUBLE nv_FeetMeters(DOUBLE v, BOOL b) { return b ? v * 0.3048000000012192 : v * 3.280839895; }
LEAST_FORM DOUBLE nv_FathomsMeters(DOUBLE v, BOOL b) { return b ? v * 1.8280867578532185 : v * 0.54701999; }
