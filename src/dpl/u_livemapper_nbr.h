// The follow-the-contour tracer of the live-map gridder, not built yet: the manager forwards the
// navigation task's contour requests to it. Least forms in u_livemapper_nbr.cpp are weak and
// answer "no contour".
#pragma once

#include "l_types.h"

// TRUE when a depth contour of the current grid lies close to the position (prepares the trace).
BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double dContourIntervals, double dDptOffset);
// TRUE when a bottom-hardness contour lies close to the position.
BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32 s32BTDisplayMinRange);
BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double dContourIntervals, double dDptOffset);
// 0 none, 1 depth, 2 bottom hardness, 3 hardness over depth, 4 depth over hardness.
S32 U_MAPGENERATOR_s32GetActiveTraceMode(void);
BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dLat, double dLong, double* pdLat, double* pdLong);
BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm);
BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange);
BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double dLat, double dLong, S32 s32Direction);

// The manager's deletion in the live-mapping task (u_livemapper.cpp).
void U_LIVEMAPPER_vServeDelete(double dLat, double dLong, double dDiameter);
// Live-mapping task: weighs a chart centre the chart view handed over.
void U_LIVEMAPPER_vTakeChartCentre(void);
