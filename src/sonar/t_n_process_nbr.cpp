// Least forms of the processing task's neighbour calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_process_nbr.h"

#include "t_n_process_accum.h"

#define LEAST_FORM __attribute__((weak))

// Sonar history: owned by the sonar views.
// Takes each column out of the beam's accumulator as the history does, so that the next pings
// start a new column; keeps the newest column of each beam.
LEAST_FORM void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8)
{
  static U8 s_data[ACCUMULATOR_BEAMS][TSU_DATA_LENGTH];
  static TSU_STORE_COLUMN s_column[ACCUMULATOR_BEAMS];
  static FISH_TARGET_LIST s_fish[ACCUMULATOR_BEAMS];
  if (u32NumColumns == 0 || Beam >= ACCUMULATOR_BEAMS) return;
  TSU_STORE_COLUMN* c = &s_column[Beam];
  c->au8Data = s_data[Beam];
  c->u32TSUDataLength = TSU_DATA_LENGTH;
  BOOLEAN noise = FALSE;
  T_N_PROCESS_eGetDataForDisplay(Beam, c, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, &s_fish[Beam], 0, 0, 0, FALSE,
                                 &noise, nullptr, 0, nullptr, 0);
}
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

// Card task: no recording can be opened until it exists.
LEAST_FORM BOOLEAN T_MMC_bOpenSonarMMCFiles(void) { return FALSE; }
LEAST_FORM void T_MMC_vCloseSonarMMCFiles(BOOLEAN) {}
LEAST_FORM void T_MMC_vDrawErrorMessage(void) {}
LEAST_FORM void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR*) {}
LEAST_FORM void T_MMC_vSeekPingsInPlaybackFile(U32*) {}
