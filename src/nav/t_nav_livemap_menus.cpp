// Live-mapping menus (see the header).
#include "t_nav_livemap_menus.h"

#include "t_nav_settings.h"
#include "u_convert.h"

enum { CONTOUR_CHOICES = 7 };

// The values the choices' labels show ("1ft" .. "100ft", ".15fthm" .. "17fthm", "0.25m" .. "30m").
static const double s_intervalsFt[CONTOUR_CHOICES] = {1, 2, 3, 5, 10, 50, 100};
static const double s_intervalsFa[CONTOUR_CHOICES] = {0.15, 0.3, 0.5, 0.8, 1.5, 8, 17};
static const double s_intervalsM[CONTOUR_CHOICES] = {0.25, 0.5, 1, 1.5, 3, 15, 30};

double T_NAV_fDPLContourIntervalValue(U32 u32Index)
{
  const U32 i = u32Index < CONTOUR_CHOICES ? u32Index : CONTOUR_CHOICES - 1;
  const U32 unit = T_NAV_pSettings()->u32CurrentDepthUnit;
  if (unit == U_FEET) return dConvertToInternal(s_intervalsFt[i], D_DEPTH, U_FEET);
  if (unit == U_FATHOMS) return dConvertToInternal(s_intervalsFa[i], D_DEPTH, U_FATHOMS);
  return s_intervalsM[i];
}
