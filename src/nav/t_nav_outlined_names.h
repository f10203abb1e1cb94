// Outlined names of the chart overlay (the name in the outline colour at the four diagonal
// neighbours of its anchor, then in the text colour at the anchor) from one walk of the name's
// glyphs into a coverage plane, blended five times, instead of five walks. Thread-safe.
#pragma once

#include "g_fonts.h"
#include "l_types.h"

// Puts the outlined name at `at` as the five name drawings (T_NAV_EDIT_vRenderWyptRteTrkName)
// would, pixel for pixel. FALSE when it cannot be sure of that (a drawing would meet the clip
// rectangle's or the bitmap's edge, glyphs of the name overlap, the name is too large) or
// nothing would be drawn: the caller then draws the five passes itself.
BOOLEAN T_NAV_bPutOutlinedName(BITMAP* pBitmap, POINT at, const FONT_DEF* pFont, const char* pName, COLOR text,
                               COLOR outline);
