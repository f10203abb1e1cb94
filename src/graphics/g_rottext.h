// Text at any angle: rendered upright into a temporary IMAGE32 (alpha = glyph coverage) and
// drawn rotated with bilinear filtering.
#pragma once

#include "g_fonts.h"

// dRotateAngle radians counter-clockwise about pptRotateCenter, given in the text's own
// coordinates (x from the start of the text, y from the baseline); pptAnchor is where that
// centre lands. The text is read one byte per character.
void G_TRUETYPE_M_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                              const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle);
// Size entry by style (1 regular, other bold, the 16-bit face in the 16-bit mode); sizes outside
// 1..161 draw nothing.
void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, const POINT* pptRotateCenter,
                            double dRotateAngle, COLOR colorText, U32 u32Height, U32 u32FontStyle);
// With an optional one-pixel outline and an optional opaque background panel.
void vDrawRotateText(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                     const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle,
                     int s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround, COLOR cBackGroundColor);
// A number whose digits after the decimal point are drawn in pDecimalFontPtr, 6 rows lower; the
// point itself is not drawn.
void vDrawRotateDepth(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                      const FONT_DEF* pFontPtr, const FONT_DEF* pDecimalFontPtr, const POINT* pptRotateCenter,
                      double dRotateAngle, int s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround,
                      COLOR cBackGroundColor);
