// Circles about a centre; the drawn radius is diameter / 2.
#pragma once

#include "g_bmp.h"

// Outline with every coordinate first clamped into the bitmap (parts beyond an edge flatten onto it).
void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter);
// Outline without the clamping (still clipped per pixel).
void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter);
// Filled disc of horizontal rows.
void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter);
