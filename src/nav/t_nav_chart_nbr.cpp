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

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
static BOOLEAN s_readable(const char* k) { return H_DATABASE_bFetch(s_id(k), nullptr, nullptr, nullptr); }

LEAST_FORM BOOLEAN T_CHART_bGPSNoFix(void)
{
  U32 fix = 0;
  if (!H_DATABASE_bFetchU32(s_id("IPFI"), &fix, nullptr, nullptr)) return FALSE;
  return fix == 0 || !s_readable("ILAT") || !s_readable("ILON") || !s_readable("IHDG");
}

LEAST_FORM BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay)
{
  const NAV_ANSWERS* a = T_NAV_pAnswers();
  if (!a->b3DValid) return FALSE;
  *pNVI = a->view3D, *pDisplay = a->display3D;
  return TRUE;
}

LEAST_FORM void T_CHART_3D_vProjectPoint(POINT* p, S32 nAltitude, POINT*, POINT*, tsDisplay* pDisplay)
{
  U_NAV_vConvertMMToHighwayViewPixel(p, nAltitude, nullptr, &pDisplay->CenterOffset, pDisplay->nPixelsPerMMM,
                                     pDisplay->nEyeOffsetMM);
}
