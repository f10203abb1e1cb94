// Playback of a sonar recording through the ping chain: the playback task reads one recorded
// ping at a time, paces the pings by their recorded intervals, keeps 'CSBP' (the beams still
// delivering) and hands each ping to the ping data director as a live ping would go.
#pragma once

#include "h_ping.h"
#include "l_types.h"

// The playback task (PINGRECORDREADTASK): one playback step after another, for ever.
void T_READ_RECORD_PINGDATA_vMain(void);
// One playback step: idles 500 ms while no playback runs or it is paused.
void T_N_PING_vRecordPlayback(void);

// Results of the recording reader T_MMC_u32ReadPingFromMMC.
enum {
  RECORD_READ_NONE = 0,         // nothing read (errors, or the end of the recording)
  RECORD_READ_PING = 1,         // a ping of Beam in the descriptor
  RECORD_READ_BEAM_ENDED = 2,   // the recording of Beam has ended
  RECORD_READ_BLANK = 238,      // no data of Beam at this time: a blank column
};

// The recording reader of the card module: the next recorded ping of the current beam into
// pPing, the delay to the next ping in *ps32DelayMs; *pbSeek is the seek-needed flag.
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 ePlaybackMode, BOOLEAN* pbSeek);
// The boat's position, heading, speed and time the reader published from the recording, taken
// away again when the unit leaves playback for normal running.
void T_MMC_vCleanupDatabaseAfterPlayback(void);

// Test seam: the millisecond clock and the sleep of the playback steps (null restores them).
// The clock playback paces by (the free-running timer, or a test's).
U32 T_N_PING_u32PlaybackNowMs(void);
void T_N_PING_vSetPlaybackClockForTest(U32 (*pfnNowMs)(void), void (*pfnSleepMs)(U32 u32Ms));
