// Fixed-point arithmetic in 16.16 format (65536 = 1.0); angles are degrees in this format
// (360 degrees = 0x1680000).
#pragma once

#include "l_types.h"

typedef S32 FIXED_POINT;

typedef struct tag_POINT_3D {
  FIXED_POINT x;
  FIXED_POINT y;
  FIXED_POINT z;
} POINT_3D;

// Sine to the nearest 1/16 degree.
FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT angle);
FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT angle);
// 0 for a <= 0; otherwise floor(sqrt(a)) * 256, the root with 8 significant fraction bits.
FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT a);
// floor(sqrt(x^2 + y^2 + z^2)), the squares summed exactly; a length beyond the format saturates.
FIXED_POINT U_FIXED_POINT_fpnVectorLength(const POINT_3D* pv3);
// pv3Result = pv3L x pv3R scaled to length 1.0; a zero vector stays zero.
void U_FIXED_POINT_vNormalizedCrossProduct(POINT_3D* pv3Result, const POINT_3D* pv3L, const POINT_3D* pv3R);
