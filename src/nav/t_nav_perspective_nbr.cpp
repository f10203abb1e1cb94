// Least forms of the perspective drawing's neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_perspective_nbr.h"

#include "t_nav_views_nbr.h"  // U_SOCIALDATAMNG_bHasSocialData

#define LEAST_FORM __attribute__((weak))

// Shared data present, and between 3 and 800 metres a pixel.
LEAST_FORM BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM)
{
  if (nPixelsPerMMM <= 0 || !U_SOCIALDATAMNG_bHasSocialData()) return FALSE;
  const double metresPerPixel = 1048576.0 / nPixelsPerMMM;
  return metresPerPixel >= 3 && metresPerPixel <= 800;
}
LEAST_FORM S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double, double, double, double) { return 0; }
LEAST_FORM U32 U_SOCIALDATAMNG_u32GetNextChartTile(double*, double*, double*, double*) { return 1; }
