// Numbers with fixed-width digits for readouts whose values change: each digit, slash and minus
// takes the width of the font's 0, the decimal point half of it, and the digits after the point
// are drawn smaller.
#pragma once

#include "g_bmp.h"

// Draws without moving the caller's anchor. Style 1 regular, other bold (16-bit face in the
// 16-bit mode, sizes above 130 drawn at 130); sizes outside 1..161 draw nothing.
void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle);
U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 u32FontStyle);

// Measures the width of "0" for every size and set; called by the TrueType set-up under its lock.
void G_FIXNUM_vMeasureWidths(BOOLEAN bUnicodeFace);
