// Least forms for the 360 pane's navigation view record (see the header). Weak so that the
// owners' real ones win.
#include "t_n_history_nvi_nbr.h"

#include <math.h>

#define LEAST_FORM __attribute__((weak))

static const double ROTATION_ONE = 1024.0;

LEAST_FORM void gr_InitGC(GR_CONTEXT* pGC, S32 nWidth, S32 nHeight, U16* pBuffer)
{
  *pGC = GR_CONTEXT{pBuffer, nWidth, nHeight, TRUE, 1, 1, 0, 0, 0};
}

LEAST_FORM void gr_SetPatternStatus(GR_CONTEXT* pGC, BOOLEAN bOn) { pGC->bPatternOn = bOn; }

LEAST_FORM void gr_SetBitmapZoom(GR_CONTEXT* pGC, S32 nHorizontal, S32 nVertical)
{
  pGC->nZoomX = nHorizontal, pGC->nZoomY = nVertical;
}

LEAST_FORM void gr_SetBitmapDirection(GR_CONTEXT* pGC, S32 nDirection) { pGC->nDirection = nDirection; }

LEAST_FORM void gr_SetTranspAttr(GR_CONTEXT* pGC, S32 nFlag, S32 nColor)
{
  pGC->nTranspFlag = nFlag, pGC->nTranspColor = nColor;
}

LEAST_FORM void gr_ResetRotationContext(GP_ROTCONTEXT* pRot) { *pRot = GP_ROTCONTEXT{0.0, 0, (S32)ROTATION_ONE}; }

LEAST_FORM void gr_SetRotationAngle(GP_ROTCONTEXT* pRot, double dDegrees)
{
  double a = isfinite(dDegrees) ? fmod(dDegrees, 360.0) : 0.0;
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  pRot->AngleRad = a * M_PI / 180.0;
  pRot->IntSinAngle = (S32)(sin(pRot->AngleRad) * ROTATION_ONE);
  pRot->IntCosAngle = (S32)(cos(pRot->AngleRad) * ROTATION_ONE);
}

LEAST_FORM void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO*, BOOLEAN, BOOLEAN) {}
