// Simulation mode of the sounding store: the built-in track around a chosen start, recording
// in memory only.
#include "u_datafilemng.h"

#include "l_utils.h"

static BOOLEAN s_bDPLSimulationMode;
static double s_dSimulationLat = 34.10404, s_dSimulationLong = -84.20632;

BOOLEAN U_DATAFILEMNG_bGetSimulationMode(void) { return s_bDPLSimulationMode; }

void U_DATAFILEMNG_vSetSimulationMode(BOOLEAN bSimulation)
{
  DataFileMng.s32SimLogMax = 0;
  s_bDPLSimulationMode = bSimulation;
  log_me("[%d]%s: simulation mode %s\n", __LINE__, __func__, bSimulation ? "ON" : "OFF");
}

void U_DATAFILEMNG_vSetSimulationPosition(double dLat, double dLong)
{
  s_dSimulationLat = dLat, s_dSimulationLong = dLong;
  DataFileMng.s32SimLogMax = 0;
  log_me("[%d]%s: sim lat %f, sim long %f\n", __LINE__, __func__, dLat, dLong);
}

void U_DATAFILEMNG_vGetSimulationPosition(double* pdLat, double* pdLong)
{
  *pdLat = s_dSimulationLat, *pdLong = s_dSimulationLong;
}
