// The beam accumulators of the processing task: each beam's pings merged into a column until
// the sonar history takes it, the latest ping kept apart for the real-time column, and the
// store of 360 sweep columns. The processing task fills them; the history and the view task
// read them. Every call on a beam takes that beam's mutex (RES_ACC_...) itself, except the
// fill calls, which the processing task makes while it holds the mutex.
#pragma once

#include "h_ping.h"
#include "s_tsu.h"

typedef enum {
  ACCUMULATOR_HAD_NO_DATA = 0,
  ACCUMULATOR_HAD_NEW_DATA = 1,
  ACCUMULATOR_HAD_NO_NEW_DATA = 2,
} ACCUMULATOR_STATUS;

constexpr U32 ACCUMULATOR_BEAMS = 5, ACCUMULATOR_SAMPLES = PING_SAMPLE_BUFFER_BYTES;
constexpr U32 MSS_COLUMNS = 3200, MSS_COLUMN_SAMPLES = 10000;  // the 360 column store

// Filled by the processing task, under the beam's mutex.
void vClearAccumulator(BEAM Beam, BOOLEAN bClearAll);
void vPlaceInAccumulator(BEAM Beam, PING_DESCRIPTOR* pReturn, FISH_TARGET_LIST* pFishTargetList);
void vOverwriteAccumulator(BEAM Beam, PING_DESCRIPTOR* pReturn);
// Empties every beam's column, depth, fish and stamps (the buffer in use and the real-time
// copy stay); takes each beam's mutex.
void T_N_PROCESS_vClearAllAccumulators(void);

// One column of the beam for the sonar history: fills the store column and resamples the
// requested ranges into the destinations (each may be none; a display destination needs a
// store column), then starts the next column in the other buffer.
ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
    U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse, U8* pu8DownScanvueDestination,
    U32 u32DownScanvueInputOffset, U32 u32DownScanvueInputSamplesToUse, FISH_TARGET_LIST* pFishTargetList,
    U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination, U32 u32SizeOfDownScanvueDestination,
    BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh, U8* pu8LowerDisplayDestination,
    U32 u32SizeOfLowerDisplayDestination, U8* pu8UpperDisplayDestination, U32 u32SizeOfUpperDisplayDestination);
U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam);

// The latest ping of the beam, resampled for the real-time column.
void T_N_PROCESS_vGetRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                       U32 u32InputSamplesToUse, U32 u32SizeOfDestination);
// The same, and the ping kept as 360 column u32column (at most 10,000 samples).
void T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                              U32 u32InputSamplesToUse, U32 u32SizeOfDestination, U32 u32column);
// 360 column u32column resampled into the destination.
void T_N_PROCESS_vFetchMssRtsDataForDisplay(U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
                                            U32 u32SizeOfDestination, U32 u32column);
void T_N_PROCESS_vClearMssBuffer(void);

// The damped noise measure of beams 0..3 and its too-high flag, which marks the columns.
void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure);

// The processing task's display version of the current 2-D ping (second gain pass).
U8* T_N_PROCESS_pu8GetTmpTvgData(void);
