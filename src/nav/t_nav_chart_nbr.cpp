// Least forms of the chart task and the 3-D chart view (see the header). Weak: the owners'
// real ones replace them (src/standins.txt).
#include "t_nav_chart_nbr.h"

#include <math.h>

#include "g_bmp.h"
#include "g_line.h"
#include "h_database.h"
#include "t_nav_answers.h"
#include "t_nav_overlay.h"

#define LEAST_FORM __attribute__((weak))


LEAST_FORM BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay)
{
  const NAV_ANSWERS* a = T_NAV_pAnswers();
  if (!a->b3DValid) return FALSE;
  *pNVI = a->view3D, *pDisplay = a->display3D;
  return TRUE;
}

// Without a display state given: the last frame's (the 3-D task's renderer).
LEAST_FORM void T_CHART_3D_vProjectPoint(POINT* p, S32 nAltitude, POINT*, POINT*, tsDisplay* pDisplay)
{
  if (!pDisplay) pDisplay = &T_NAV_pAnswers()->display3D;
  U_NAV_vConvertMMToHighwayViewPixel(p, nAltitude, nullptr, &pDisplay->CenterOffset, pDisplay->nPixelsPerMMM,
                                     pDisplay->nEyeOffsetMM);
}
