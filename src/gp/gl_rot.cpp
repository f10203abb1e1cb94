// The rotation context: an angle decomposed into a quadrant and a remainder, its sine, cosine
// and shear factors times 1024, and points turned by it with integer arithmetic.
#include <math.h>

#include "gl_int.h"

using namespace gl;

static const DOUBLE DEG_TO_RAD = 0.017453292520882225;
static const DOUBLE PER_360 = 0.002777777777777778;

ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT* rot)
{
  memset(rot, 0, sizeof *rot);
  rot->pSrcGC = nullptr;
  return gr_SetRotationAngle(rot, 0.0);
}

ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT* rot, DOUBLE a)
{
  if (!isfinite(a)) a = 0.0;  // a non-finite angle is no rotation
  if (a > 360.0)
    a -= 360.0 * trunc(a * PER_360);
  else if (a <= -180.0)
    a += 360.0 + 360.0 * trunc(-a * PER_360);
  if (a > 180.0) a -= 360.0;
  // Angles so large that the steps above lose the fraction: the exact remainder.
  if (!(a >= -180.0 && a <= 180.0)) a = remainder(a, 360.0);
  rot->AngleRad = a * DEG_TO_RAD;
  DOUBLE rest;
  if (a >= -45.0 && a < 45.0)
    rot->Quadrant = 1, rest = a;
  else if (a >= 45.0 && a < 135.0)
    rot->Quadrant = 2, rest = a - 90.0;
  else if (a >= -135.0 && a < -45.0)
    rot->Quadrant = 4, rest = a + 90.0;
  else
    rot->Quadrant = 3, rest = a > 0 ? a - 180.0 : a + 180.0;
  rot->AngleNorm = rest * DEG_TO_RAD;
  rot->IntSinAngle = (SLONG)trunc(sin(rot->AngleRad) * 1024.0);
  rot->IntCosAngle = (SLONG)trunc(cos(rot->AngleRad) * 1024.0);
  rot->IntShearX = (SLONG)trunc(-tan(rot->AngleNorm / 2.0) * 1024.0);
  rot->IntShearY = (SLONG)trunc(sin(rot->AngleNorm) * 1024.0);
  if (rot->AngleRad == 0.0) rot->RotAreaDestOrg = PIXELPOS{0, 0};
  return GP_SUCCESS;
}

ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT* rot, DOUBLE step) { return gr_SetRotationAngle(rot, step + rot->AngleRad * 57.29577951); }

ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT* rot, SINT x, SINT y)
{
  rot->CenterX = x, rot->CenterY = y;
  return GP_SUCCESS;
}

ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT* rot, GRCONTEXTPTR source)
{
  rot->pSrcGC = source;
  return GP_SUCCESS;
}

ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rot, PIXELPOS org)
{
  rot->RotAreaSrcOrg = org;
  return GP_SUCCESS;
}

ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rot, PIXELPOS org)
{
  rot->RotAreaDestOrg = org;
  return GP_SUCCESS;
}

ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT* rot, PIXELDIM dim)
{
  rot->RotAreaDim = PIXELDIM{dim.pw - 1, dim.ph - 1};
  return GP_SUCCESS;
}

// v / 1024 rounded half away from zero; 64-bit products, the result saturated.
static SINT s_unscale(S64 v) { return saturate(v >= 0 ? (v + 512) / 1024 : (v - 512) / 1024); }

ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT* rot, SINT x, SINT y, SINT* outX, SINT* outY)
{
  const S64 si = rot->IntSinAngle, co = rot->IntCosAngle;
  *outX = s_unscale(x * co + y * si);
  *outY = s_unscale(y * co - x * si);
  return GP_SUCCESS;
}

ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT* rot, SINT x, SINT y, SINT* outX, SINT* outY)
{
  const S64 si = rot->IntSinAngle, co = rot->IntCosAngle;
  *outX = s_unscale(x * co - y * si);
  *outY = s_unscale(x * si + y * co);
  return GP_SUCCESS;
}
