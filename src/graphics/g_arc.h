// Circular arcs between two angles.
#pragma once

#include "g_bmp.h"

// How much of one octant (45 * k to 45 * k + 45 degrees) an arc covers.
typedef enum {
  NO_PART = 0,
  STARTS_HERE = 1,
  ENTIRELY_FILLED = 2,
  ENDS_HERE = 3,
  ALL_HERE = 4,
  STARTS_ENDS_HERE = 5
} ARC_CONDITIONS;

// Degrees counter-clockwise from the positive x axis (y up), from start round to end.
// A negative (or not-a-number) angle or a radius of 0 draws nothing.
void G_ARC_vDraw(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle);
