// Calls the processing task makes into the sonar history (the sonar views' modules of this
// library) and the card module's sonar playback (reached through t_read_record_pingdata.h).
#pragma once

#include "h_ping.h"
#include "s_tvg.h"

// Sonar history. The column entry takes each due column of the beam out of its accumulator.
void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8 u8Transducer);
void T_N_HISTORY_vProcessPPISonar(S32 s32CurrentPosition, BEAM Beam, U32 u32TargetFactor, BOOLEAN bClockwise);
void T_N_HISTORY_vPrepareForPlayback(void);
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bCurrentDirection);
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);
void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 au32TimeStamps[5]);
// TRUE once the history task exists to signal SEMA_TNHIST_WAIT; until then the processing
// task does not wait for it.
BOOLEAN T_N_HISTORY_bSignalsProcessingStart(void);
#include "t_read_record_pingdata.h"
