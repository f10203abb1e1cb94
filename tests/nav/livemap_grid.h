// The live map's contour tracer in the navigation tests: the real one over test grids around
// the boat (cell 507, 507 at kBoat); live_grid::TracerSearches reads the searches it ran.
#pragma once

#include "l_types.h"

// An empty grid centred on the boat, no trace and no route.
void LiveMapReset(void);
// Every cell of the grid this deep (a route anywhere lies over it).
void LiveMapDepth(double dMetres);
// A contour along the boat's column: 3 m west of it and on it, 30 m east; a
// hardness boundary along the same column instead, or as well, when asked.
void LiveMapContour(bool bDepth, bool bBottom);
// Traced sides of a depth contour set directly: A n cells north of the boat stepM apart, B n
// cells east.
void LiveMapSegments(int n, int stepM);
