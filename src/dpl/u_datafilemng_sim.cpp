// Simulation mode of the sounding store: the built-in track around a chosen start, handed out
// point by point as the simulated boat's soundings; recording stays in memory.
#include "l_utils.h"
#include "testdata.h"
#include "u_datafilemng.h"

// The track's point that lands on the simulation position.
static const double s_dTrackRefLat = 57.8253666, s_dTrackRefLong = 11.6242166;

static BOOLEAN s_bDPLSimulationMode;
static double s_dSimulationLat = 34.10404, s_dSimulationLong = -84.20632;

// The whole track, moved to the simulation position.
static void s_loadTrack(void)
{
  vInitTestData();
  const S32 last = GetTestDataCount();
  for (S32 i = 0; i <= last && i < DATAFILEMNG_ACTIVE_MAX; i++) {
    DataFileMng.dSimLogLat[i] = s_dSimulationLat - s_dTrackRefLat + GetLat();
    DataFileMng.dSimLogLong[i] = s_dSimulationLong - s_dTrackRefLong + GetLong();
    DataFileMng.fSimLogDpt[i] = (float)GetDpt();
  }
  DataFileMng.s32SimLogIndex = -1;
  DataFileMng.s32SimLogMax = last;
}

BOOLEAN U_DATAFILEMNG_bGetSimulationMode(void) { return s_bDPLSimulationMode; }

void U_DATAFILEMNG_vSetSimulationMode(BOOLEAN bSimulation)
{
  DataFileMng.s32SimLogMax = 0;
  s_bDPLSimulationMode = bSimulation;
  if (bSimulation) s_loadTrack();
  log_me("[%d]%s: simulation mode %s\n", __LINE__, __func__, bSimulation ? "ON" : "OFF");
}

void U_DATAFILEMNG_vSetSimulationPosition(double dLat, double dLong)
{
  s_dSimulationLat = dLat, s_dSimulationLong = dLong;
  DataFileMng.s32SimLogMax = 0;
  if (s_bDPLSimulationMode) s_loadTrack();
  log_me("[%d]%s: sim lat %f, sim long %f\n", __LINE__, __func__, dLat, dLong);
}

void U_DATAFILEMNG_vGetSimulationPosition(double* pdLat, double* pdLong)
{
  *pdLat = s_dSimulationLat, *pdLong = s_dSimulationLong;
}

void U_DATAFILEMNG_vInitSimulation(void)
{
  if (s_bDPLSimulationMode && DataFileMng.s32SimLogMax == 0) s_loadTrack();
}

BOOLEAN U_DATAFILEMNG_bGetNextSimulationData(double* pdLat, double* pdLong, float* fDepth)
{
  if (DataFileMng.s32SimLogMax < 1) return FALSE;
  S32& i = DataFileMng.s32SimLogIndex;
  if (i < 0 || i > DataFileMng.s32SimLogMax) i = 0;
  *pdLat = DataFileMng.dSimLogLat[i];
  *pdLong = DataFileMng.dSimLogLong[i];
  *fDepth = DataFileMng.fSimLogDpt[i];
  if (++i > DataFileMng.s32SimLogMax) i = 0;
  return TRUE;
}
