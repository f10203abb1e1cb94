// The sonar processing task (task 11, mailbox 9 'TSNR'): every ping through gain, filters,
// depth offset, noise cut, bottom detection, depth publication, fish scan and the beam
// accumulators; the descriptor goes back to Q_PING before the history adds columns.
#pragma once

#include "h_ping.h"
#include "s_tvg.h"
#include "t_n_ping_director.h"  // MSG_BLANK_SCROLL_PING, the director's mail

// CMD_ID_NEW_PLAYBACK_STATE.
typedef struct {
  GENERIC_MESSAGE Header;
  U32 u32NewPlaybackState;
} MSG_NEW_PLAYBACK_STATE;

void T_N_PROCESS_vMain(void);

// Best depth among beams, with hysteresis counters (metres; 0 = none).
float T_N_PROCESS_fSelectBestDepthInMeters(float f200depth, float fLFdepth, float fShortTxDepth);
float T_N_PROCESS_fSelectBestDepthInMetersDIModels(float f200depth, float f455depth);
// The same choice for depths in 26-microsecond samples (full-screen redraws of the history).
U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF);
// Publishes 'IDEP' (at most every 250 ms), 'ITWE', 'ITVE' and feeds the depth alarm.
void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres);
void T_N_PROCESS_vSetPlaybackMode(U32 u32NewPlaybackMode);

// Water-column boost of an imaging ping, in place on its gained samples.
BOOLEAN bWaterColBoost(PING_DESCRIPTOR* pReturn, U8* pu8TvgdData, S32 s32Level);
U32 u32RefineDepthEstimate2(const U8* pDataByte, U32 nBytesinLine, U32 u32WCTopOfBottom);
