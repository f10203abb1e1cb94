// What the gridder's modules share beyond the header.
#pragma once

#include "l_types.h"

constexpr double MAPGEN_M_PER_DEG = 111177.4733520388;  // 20011945.203366984 / 180
constexpr double MAPGEN_DM_PER_DEG = 1111774.733520388;
constexpr float MAPGEN_DEPTH_MAX = 409.5f;  // x 80 fits an S16
constexpr float MAPGEN_BT_MAX = 3276.7f;    // x 10 fits an S16
constexpr int MAPGEN_CENTRE_CELL = 507;

// The integer part of v + 10000.5, less 10000: halves upward above -10000.
S32 U_MAPGENERATOR_s32Round(double v);
double U_MAPGENERATOR_dMetresToLat(double dMetres);
double U_MAPGENERATOR_dMetresToLong(double dMetres, double dLat);
// The shared grid's edges from the map centre.
void U_MAPGENERATOR_vSetShmCorners(void);
// Both depth halves and both bottom layers are taken as never written: each is cleared before
// its first use.
void U_MAPGENERATOR_vGridUntouched(void);

// ---- Follow-the-contour: cells of the shared grid and positions ----

// The cell of a position about the gridder's centre; FALSE (cell untouched) off the grid.
BOOLEAN U_MAPGENERATOR_bFtcCellOf(double dLat, double dLong, S32* ps32X, S32* ps32Y);
// A grid point, fractional or whole, about the traced contour's reference centre, and back.
void U_MAPGENERATOR_vFtcPosition(double dX, double dY, double* pdLat, double* pdLong);
void U_MAPGENERATOR_vFtcGridPoint(double dLat, double dLong, double* pdX, double* pdY);
// The current depth half.
S16 (*U_MAPGENERATOR_pFtcDepth(void))[1024];
