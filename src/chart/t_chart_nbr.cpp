// Least forms of the chart task's and the chart front end's neighbours (see the header).
#include "t_chart_nbr.h"

#include <math.h>

#include "t_chart_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

static const double ROTATION_ONE = 1024.0;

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

LEAST_FORM void T_CHART_vSetSatelliteLayer(U32, S32, BOOLEAN) {}

// No fish search runs: no result is drawn over a chart.
LEAST_FORM BOOLEAN Vusk_bRenderOverlay(S32) { return FALSE; }
LEAST_FORM void T_Vusk_vRenderVuskOverlay(NAV_VIEW_INFO*, CHART_IMAGE*) {}
// No live depth map recording.
LEAST_FORM BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void) { return FALSE; }
LEAST_FORM void U_LIVEMAPPER_vUpdateChartCenterPosition(double, double) {}
