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

// The card module's recording reader, as the sonar tasks reach it: the card module installs its
// calls at start-up (T_MMC_vInstallPlaybackCalls); until it has, no ping is read (a 300 ms wait)
// and the other calls do nothing.
// The next recorded ping in the playback mode into pPing, the delay before the next read in
// *ps32DelayMs; *pbSeek is the caller's seek-needed flag (cleared once a seek was applied).
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 ePlaybackMode, BOOLEAN* pbSeek);
// The boat's position, heading, speed and time the reader published from the recording, taken
// away again when the unit leaves playback for normal running.
void T_MMC_vCleanupDatabaseAfterPlayback(void);
// The next read positions every beam at the first ping at or after its time stamp (the history's
// current column when the scrolling direction turns; -1: the beam stays).
void T_MMC_vSeekPingsInPlaybackFile(U32 au32TimeStamps[5]);
// The history's end-of-recording fill is complete.
void T_MMC_vSetEndFillDone(void);

typedef struct {
  U32 (*pfnReadPing)(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 ePlaybackMode, BOOLEAN* pbSeek);
  void (*pfnCleanupDatabase)(void);
  void (*pfnSeekPings)(U32 au32TimeStamps[5]);
  void (*pfnSetEndFillDone)(void);
} MMC_PLAYBACK_CALLS;
// Installs the reader (the table must outlive the unit; null takes it away).
void T_MMC_vInstallPlaybackCalls(const MMC_PLAYBACK_CALLS* pCalls);

// Test seam: the millisecond clock and the sleep of the playback steps (null restores them).
// The clock playback paces by (the free-running timer, or a test's).
U32 T_N_PING_u32PlaybackNowMs(void);
void T_N_PING_vSetPlaybackClockForTest(U32 (*pfnNowMs)(void), void (*pfnSleepMs)(U32 u32Ms));
