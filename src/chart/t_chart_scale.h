// The chart panes' scale bar, at the left or the right edge of a pane, and the up to three
// notes stacked at its upper right corner. View task only; they draw into the pane's bitmap.
#pragma once

#include "g_bmp.h"
#include "g_fonts.h"
#include "l_types.h"
#include "t_chart_nvi.h"
#include "u_view.h"

// Bar length in pixels for a ground length at a pixel density and Mercator y.
U32 T_CHART_u32ScaleBarLength(U32 nMeters, S32 nPixelsPerMMM, S32 s32LatitudeMM);
// The bar at column x with its label to the right, centred on row y.
void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont);
// The mirror image: label to the left of the bar.
void T_CHART_vRenderChartScaleOnRight(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont);
// The texts present, on consecutive rows down from the top right corner; a text may be null.
void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const char* const* pString1, const char* const* pString2, const char* const* pString3);
// The 14-point chart font of the current language.
const FONT_DEF* T_CHART_pFont14(void);
