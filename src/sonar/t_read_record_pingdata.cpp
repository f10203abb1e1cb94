// Recorded ping playback.
#include "t_read_record_pingdata.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_tick.h"
#include "l_queue.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_n_ping_director.h"
#include "t_n_ping_int.h"
#include "t_view_review.h"
#include "u_ping.h"

enum {
  PLAYBACK_BEAMS = 5,
  BEAM_PINGING_READS = 12,  // reads of other beams during which a silent beam still counts
  IDLE_SLEEP_MS = 500,
  ALL_ENDED_DELAY_MS = 300,
  DUE_POLL_MS = 1,
};

static BOOLEAN s_bPlayback;
BOOLEAN s_bNeedSeekPing;
static U32 s_u32TimeOfNextRecordedPing;  // 0 = not started
static U8 su8BeamPingCountDown[PLAYBACK_BEAMS];
static U32 su32OldBeamPingingMask;

static U32 s_nowMs(void) { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
static void s_sleepMs(U32 ms) { L_CLOCK_Sleep((TICKS)ms); }
static U32 (*s_pfnNowMs)(void) = s_nowMs;
static void (*s_pfnSleepMs)(U32) = s_sleepMs;

U32 T_N_PING_u32PlaybackNowMs(void) { return s_pfnNowMs(); }

void T_N_PING_vSetPlaybackClockForTest(U32 (*pfnNowMs)(void), void (*pfnSleepMs)(U32 u32Ms))
{
  s_pfnNowMs = pfnNowMs ? pfnNowMs : s_nowMs;
  s_pfnSleepMs = pfnSleepMs ? pfnSleepMs : s_sleepMs;
}

// A new playback starts with no beam counted as pinging and no due time. A seek asked for by
// the playback mode stays: the mode may change before this task sees the playback start.
static void s_vStartPlayback(void)
{
  for (U8& c : su8BeamPingCountDown) c = 0;
  su32OldBeamPingingMask = 0;
  s_u32TimeOfNextRecordedPing = 0;
}

static BOOLEAN s_bPaused(U32 mode)
{
  return mode == PLAYBACK_MODE_PAUSED || mode == PLAYBACK_MODE_PAUSED_BEGIN || mode == PLAYBACK_MODE_PAUSED_END;
}

static BOOLEAN s_bNetworkSourceShown(void)
{
  for (U16 i = 0; i < NUM_SONAR_SOURCES; i++)
    if (U_PING_eGetNetworkClientState(i) == NETWORK_CLIENT_STATE_CONNECTED) return TRUE;
  return FALSE;
}

static U32 s_u32Fetch(FOURCHARID id, U32 u32Default)
{
  U32 v = u32Default;
  return H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) ? v : u32Default;
}

// Every beam still counting down keeps its bit for one read less; the beam just read sets or
// clears its own. 'CSBP' is written only when the mask changes.
static void s_vUpdateBeamMask(U32 u32Beam, BOOLEAN bPinging)
{
  if (u32Beam >= PLAYBACK_BEAMS) return;
  U32 mask = 0;
  for (U32 b = 0; b < PLAYBACK_BEAMS; b++) {
    if (su8BeamPingCountDown[b] == 0) continue;
    mask |= 1u << b;
    su8BeamPingCountDown[b]--;
  }
  if (bPinging) mask |= 1u << u32Beam;
  else mask &= ~(1u << u32Beam);
  su8BeamPingCountDown[u32Beam] = bPinging ? BEAM_PINGING_READS : 0;
  if (mask == su32OldBeamPingingMask) return;
  H_DATABASE_bUpdateValueU32(FCC("CSBP"), mask, P_NORMAL);
  su32OldBeamPingingMask = mask;
}

static void s_vClearForReading(PING_DESCRIPTOR* p)
{
  p->Beam = (BEAM)255;
  p->u8AdcChannel = p->u8TransmitCycles = p->u8TransmitPower = 0;
  p->u8NoiseLevel = p->u8PeakNoiseLevel = p->u8Transducer = p->u8BandwidthControl = 0;
  p->bSimulated = p->bReversePing = p->Location.bPositionValid = FALSE;
  p->SimulatedFishList.u8NumberOfTargets = 0;
  p->SimulatedFishList.bSimulatedFishList = TRUE;
  p->u32NumberOfSamples = p->u32SamplePeriodMicroSeconds = 0;
  p->u16MilliSecondsBetweenPings = p->u16MilliSecondsBeforeNextPing = 0;
  p->u32TransmitFrequencyHertz = p->u32TimeStampMilliSeconds = p->u32PingIndex = p->u32PPIPositionInfo = 0;
  p->fDepthMetres = p->fDepthOffsetFeet = 0.0f;
}

// The end of one beam; when no beam is left the playback pauses at its end.
static void s_vBeamEnded(U32 u32Beam, S32* ps32DelayMs)
{
  s_vUpdateBeamMask(u32Beam, FALSE);
  if (s_u32Fetch(FCC("CSBP"), 0) != 0) return;
  H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END, P_NORMAL);
  *ps32DelayMs = ALL_ENDED_DELAY_MS;
}

static void s_vRoute(PING_DESCRIPTOR* p, networkSonarProcessType eKind)
{
  X_pingDataDirector(T_N_PING_eGetNetSourceType(p->Beam), TRUE, eKind, p);
}

void T_N_PING_vRecordPlayback(void)
{
  const BOOLEAN playback = U_PING_bGetPlayback();
  if (playback && !s_bPlayback) s_vStartPlayback();
  s_bPlayback = playback;
  if (!s_bPlayback) {
    s_pfnSleepMs(IDLE_SLEEP_MS);
    return;
  }
  const U32 now = s_pfnNowMs();
  const U32 mode = s_u32Fetch(FCC("CPSP"), PLAYBACK_MODE_STOP);
  if (s_bPaused(mode)) {
    s_pfnSleepMs(IDLE_SLEEP_MS);
    return;
  }
  // With a network source shown, pings wait for their due time instead of sleeping; the poll
  // yields a millisecond so that the task does not spin.
  const BOOLEAN network = s_bNetworkSourceShown();
  if (network && s_u32TimeOfNextRecordedPing != 0 && (S32)(now - s_u32TimeOfNextRecordedPing) < 0) {
    s_pfnSleepMs(DUE_POLL_MS);
    return;
  }

  PING_DESCRIPTOR* p = nullptr;
  if (L_QUEUE_GetWait(Q_PING, &p) != 0 || p == nullptr) {  // no descriptor pool (ping task not running)
    s_pfnSleepMs(IDLE_SLEEP_MS);
    return;
  }
  s_vClearForReading(p);
  S32 delay = 0;
  const U32 result = T_MMC_u32ReadPingFromMMC(p, &delay, mode, &s_bNeedSeekPing);
  const U32 beam = (U32)p->Beam;
  if (result == RECORD_READ_PING) s_vUpdateBeamMask(beam, TRUE);
  else if (result == RECORD_READ_BLANK) s_vUpdateBeamMask(beam, FALSE);
  else if (result == RECORD_READ_BEAM_ENDED) s_vBeamEnded(beam, &delay);
  if (!network && delay > 0) s_pfnSleepMs((U32)delay);
  if (result == RECORD_READ_PING) s_vRoute(p, NETWORK_SONAR_PROCESS);
  else if (result == RECORD_READ_BLANK) s_vRoute(p, NETWORK_SONAR_PROCESS_BLANK);
  else L_QUEUE_PutWait(Q_PING, &p);
  if (network) s_u32TimeOfNextRecordedPing = (s_u32TimeOfNextRecordedPing ? s_u32TimeOfNextRecordedPing : now) + (U32)delay;
}

void T_READ_RECORD_PINGDATA_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  for (;;) T_N_PING_vRecordPlayback();
}
