// Sine and cosine tables of the terrain library (see the header).
#include "DamAngle.h"

#include <math.h>

S32 cosTable[512];
S32 sinTable[512];

// Halves away from zero.
static S32 s_round(double v) { return (S32)(v > 0 ? trunc(v + 0.5) : trunc(v - 0.5)); }

void InitCosSinTables(void)
{
  static bool s_done = false;
  if (s_done) return;
  const double step = (double)(float)(2.0 * M_PI / 512.0);  // the single-precision step
  for (int k = 0; k < 512; k++) {
    cosTable[k] = s_round(64.0 * cos(k * step));
    sinTable[k] = s_round(64.0 * sin(k * step));
  }
  s_done = true;
}
