// Least forms of the processing task's neighbour calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_process_nbr.h"

#define LEAST_FORM __attribute__((weak))

// Beam accumulators and column scheduling: owned by the sonar history side of the chain.
LEAST_FORM void T_N_PROCESS_vClearAllAccumulators(void) {}
LEAST_FORM void vClearAccumulator(BEAM, BOOLEAN) {}
LEAST_FORM void vPlaceInAccumulator(BEAM, PING_DESCRIPTOR*, FISH_TARGET_LIST*) {}
LEAST_FORM void vOverwriteAccumulator(BEAM, PING_DESCRIPTOR*) {}
LEAST_FORM void T_N_PROCESS_vInitColumnScheduling(void) {}
LEAST_FORM BOOLEAN bCheckAddColumns(BEAM Beam, U8, U8) { return Beam <= BEAM_DOWN_IMAGING; }
LEAST_FORM void vAddNewColumns(BEAM, U8) {}

// Fish detection: owned by the fish module; no fish until it exists.
LEAST_FORM void S_FISHID_vScanForFish(FISH_TARGET_LIST* pFishTargetList, PING_DESCRIPTOR*, WATER_TYPE, U8)
{
  pFishTargetList->u8NumberOfTargets = 0;
  pFishTargetList->bSimulatedFishList = FALSE;
}

// Sonar history: owned by the sonar views.
LEAST_FORM void T_N_HISTORY_vProcessPPISonar(S32, BEAM, U32, BOOLEAN) {}
LEAST_FORM void T_N_HISTORY_vPrepareForPlayback(void) {}
LEAST_FORM BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 m, BOOLEAN bCurrent)
{
  if ((m >= 2 && m <= 5) || m == 12) return TRUE;
  if ((m >= 7 && m <= 10) || m == 13) return FALSE;
  return bCurrent;
}
LEAST_FORM void T_N_HISTORY_vSetReverseScroll(BOOLEAN, BOOLEAN) {}
LEAST_FORM void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN, U32 au32TimeStamps[5])
{
  for (int i = 0; i < 5; i++) au32TimeStamps[i] = 0;
}
LEAST_FORM BOOLEAN T_N_HISTORY_bSignalsProcessingStart(void) { return FALSE; }

// Card task: no recording can be opened until it exists.
LEAST_FORM BOOLEAN T_MMC_bOpenSonarMMCFiles(void) { return FALSE; }
LEAST_FORM void T_MMC_vCloseSonarMMCFiles(BOOLEAN) {}
LEAST_FORM void T_MMC_vDrawErrorMessage(void) {}
LEAST_FORM void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR*) {}
LEAST_FORM void T_MMC_vSeekPingsInPlaybackFile(U32*) {}
