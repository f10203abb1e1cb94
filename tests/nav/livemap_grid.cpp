// The live map's tracer over test grids in the navigation tests (see the header).
#include "livemap_grid.h"

#include <string.h>

#include "gp_navig.h"
#include "live_grid.h"
#include "route_fixture.h"
#include "u_mapgenerator.h"

// Lays known depths, hardness or ready-made contour sides around the boat's position for the
// tracer to work on. The reset comes first, as the other calls change only their own part of the
// shared grid and trace state.
static POSITION s_boat(void)
{
  POSITION p{};
  nv_MeterToDegr(&nav_test::kBoat, &p);
  return p;
}

void LiveMapReset(void)
{
  const POSITION b = s_boat();
  live_grid::ForTracing(b.lat, b.lon);
  memset(&MapGenerator_FTCData, 0, sizeof MapGenerator_FTCData);
  // Set after the clearing, which would otherwise leave side 0 selected.
  MapGenerator_FTCData.s32FTCSideSelected = -1;
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);  // publishes an empty route
  memset(&DQShmFTCResult, 0, sizeof DQShmFTCResult);
}

void LiveMapDepth(double dMetres)
{
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, [=](int, int) { return dMetres; });
}

void LiveMapContour(bool bDepth, bool bBottom)
{
  // Column 507 still reads 3 m and column 508 reads 30 m; without bDepth all is 3 m, so no depth
  // edge exists.
  live_grid::Write(
      1, DQSHM_SIZE - 1, 1, DQSHM_SIZE - 1, [=](int x, int) { return bDepth && x > 507 ? 30.0 : 3.0; },
      [=](int x, int) { return bBottom && x > 507 ? 2000.0 : 1000.0; });
  if (!bBottom) DQShmGrid.bValidBT = FALSE;
}

void LiveMapSegments(int n, int stepM)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const POSITION b = s_boat();
  f.dFTCRefLat = b.lat, f.dFTCRefLong = b.lon;
  f.s32Ind_A_Index = f.s32Ind_B_Index = n;
  // With n 3 and stepM 2, A runs through y 507, 505, 503 and B through x 507, 509, 511, both
  // starting at the boat's cell.
  for (int i = 0; i < n; i++) {
    f.s32IndX_A[i] = 507, f.s32IndY_A[i] = 507 - stepM * i;
    f.s32IndX_B[i] = 507 + stepM * i, f.s32IndY_B[i] = 507;
  }
  f.s32FTCDirection = 1, f.bFTCDataValid = TRUE, f.bFTCIsLoop = FALSE;
  f.s32ActiveTraceMode = DQ_FOLLOW_CONTOUR_TRACEMODE_2D;
}

