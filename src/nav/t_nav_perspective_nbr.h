// Calls of the perspective drawing into modules not built yet: the 3-D chart view's visibility
// and clipping, and the shared live-map tiles. Weak least forms in t_nav_perspective_nbr.cpp;
// each goes when its owner builds the real one.
#pragma once

#include "l_types.h"
#include "t_chart_3d.h"  // the 3-D view's visibility, clipping and lines
#include "t_nav_view.h"

// Shared live-map tiles: shown at this scale (data present, 3 to 800 metres a pixel); the
// enumeration of the tiles over a box of degrees (their count); the next tile with its bounds
// (bits: 1 no more, 2 present, 4 draw the left edge, 8 draw the top edge).
BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM);
S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dLatMin, double dLatMax, double dLonMin, double dLonMax);
U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdLatMin, double* pdLatMax, double* pdLonMin, double* pdLonMax);
