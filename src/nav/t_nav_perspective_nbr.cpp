// Least forms of the perspective drawing's neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_perspective_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_CHART_3D_bIn3DView(POINT* p, U32, NAV_VIEW_INFO* pNVI)
{
  return U_NAV_bDistanceLessThanOrEqual(*p, pNVI->nHorizonMM);
}
LEAST_FORM BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT*, POINT*, GP_ROTCONTEXT*, NAV_VIEW_INFO*) { return FALSE; }
// No renderer: nothing drawn.
LEAST_FORM BOOLEAN T_CHART_3D_bDrawClippedLine(POINT*, S32, POINT*, S32, NAV_VIEW_INFO*) { return FALSE; }
LEAST_FORM void T_CHART_3D_vSetColor(COLOR) {}
