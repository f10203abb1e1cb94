// The sonar processing task: the mail loop and the fixed order of steps of one ping.
#include "t_n_process.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_bottom.h"
#include "s_depthalarm.h"
#include "s_filter.h"
#include "s_fishid.h"
#include "s_transducer.h"
#include "t_n_process_accum.h"
#include "t_n_process_columns.h"
#include "t_n_process_copies.h"
#include "t_n_process_nbr.h"
#include "t_n_process_seam.h"
#include "t_startup.h"
#include "u_shutdown.h"
#include "u_sonarbottomtype.h"
#include "t_view_review.h"

static constexpr U32 WORK_BYTES = PING_SAMPLE_BUFFER_BYTES + 1;  // column resampling reads one past a full ping
static constexpr U32 MAX_SAMPLES = PING_SAMPLE_BUFFER_BYTES;
static constexpr U32 BEAMS = 5, EXP_AVG_COUNTER_MAX = 13, RATE_PERIODS = 64, REFILL_PINGS = 7;
static constexpr U32 RAW_DEPTH_TIMEOUT_S = 2, TRANSDUCER_360 = 16, TRANSDUCER_360_SI = 38;

static const MUTEX s_accumulatorMutex[BEAMS] = {RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R,
                                                RES_ACC_SHORT_TRANMIT};

static U8 s_u8TemporaryStore[WORK_BYTES];
static U8 s_u8ExpAveragedData[WORK_BYTES];
static U8 s_u8PreviousRawData[BEAMS][WORK_BYTES];
static U8 s_u8TmpTvgData[WORK_BYTES];
static float s_fPreviousNoiseCutoff[BEAMS];
static U32 s_u32ThresholdCntForExpAvg[BEAMS];
static FISH_TARGET_LIST s_fishList;

U8* T_N_PROCESS_pu8GetTmpTvgData(void) { return s_u8TmpTvgData; }

float T_N_PROCESS_fCurrentDepth;
static BOOLEAN s_bReverseScroll;
static U32 s_u32RefillAccumulatorBeams;
static BOOLEAN s_bHFBeamProcessed;
static U32 s_au32LastPeriod[RATE_PERIODS], s_u32PeriodSum, s_u32PeriodSlot, s_u32LastStampMs;

static PROCESS_COPIES& C(void) { return T_N_PROCESS_tCopies; }
static BOOLEAN s_isImaging(BEAM b) { return b >= BEAM_SIDE_LEFT && b <= BEAM_DOWN_IMAGING; }
static BOOLEAN s_is2D(BEAM b) { return b <= BEAM_HIGH_FREQUENCY; }

static U32 s_fetchU32(FOURCHARID key, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static void s_returnDescriptor(PING_DESCRIPTOR* p)
{
  if (L_QUEUE_Put(Q_PING, &p) != 0) {
    ERROR_error(__FILE__, __LINE__, "Couldn't return descriptor to queue");
    U_RESET_vReset(FALSE, FALSE);
  }
}

// ---- filters ----

static U32 s_noiseCutoff(const PING_DESCRIPTOR* p, U32 v, U32 z)
{
  float& smoothed = s_fPreviousNoiseCutoff[p->Beam];
  if (v == 0) {
    smoothed = 0;
    return z;
  }
  S32 level = p->u8NoiseLevel, peak = p->u8PeakNoiseLevel;
  double target = level + (peak - level) * 0.02 * v;
  S32 d = (S32)((target > 0 ? (U32)target : 0u) - (double)smoothed);
  if (d > 20) d = 20;
  float alpha = d <= 0 ? 0.04f : (peak - level > 20) ? 0.15f : (v == 125 ? 0.9f : 0.6f);
  smoothed += d * alpha;
  U32 cut = smoothed > 0 ? (U32)smoothed : 0;
  return cut > z ? cut : z;
}

static void vFilterSonarData(PING_DESCRIPTOR* p, U32* pu32NoiseCutoff)
{
  U32 v = C().u32NoiseFilter, m = s_fetchU32(FCC("YSNF"), 0), z = s_fetchU32(FCC("SSZC"), 0), n = p->u32NumberOfSamples;
  if (p->u8NoiseLevel > 164 && v < 75) v = 75;
  BOOLEAN hasRow = p->Beam < BEAMS;
  if (pu32NoiseCutoff) *pu32NoiseCutoff = hasRow ? s_noiseCutoff(p, v, z) : z;
  if ((v || m) && hasRow) {
    if (s_is2D(p->Beam)) C().bExpAvgSelect = TRUE;
    S_FILTER_v2of2Filter(n, p->pu8RawSonarData, s_u8PreviousRawData[p->Beam], s_u8TemporaryStore, S_TVG_bGetIceMode());
  } else {
    if (s_is2D(p->Beam)) C().bExpAvgSelect = FALSE;
    memcpy(s_u8TemporaryStore, p->pu8RawSonarData, n);
    if (hasRow) memcpy(s_u8PreviousRawData[p->Beam], p->pu8RawSonarData, n);
  }
  if (s_is2D(p->Beam))
    S_FILTER_vGetExponentialAverageData(n, p->Beam, s_u8TemporaryStore, s_u8ExpAveragedData, (U8)C().u32ExpAvgFactor);
}

// ---- gain ----

static BOOLEAN s_isOverwritePing(const PING_DESCRIPTOR* p)
{
  U32 side = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_SI),
      down = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_DI);
  if ((p->Beam == 2 || p->Beam == 3) && S_TVG_bIsSideImagingTransducer(side)) return TRUE;
  if (p->Beam == 3 && S_TVG_bIsSideImagingTransducer(down)) return TRUE;
  return p->Beam == 4 && S_TVG_bIsDownImagingTransducer(down);
}

static const U8* s_averagedOr(BOOLEAN bAveraged) { return bAveraged ? s_u8ExpAveragedData : s_u8TemporaryStore; }

// The second, display pass of a non-overwrite ping into s_u8TmpTvgData.
static void s_displayGain(PING_DESCRIPTOR* p, U8 level, BOOLEAN bSuppress)
{
  U32 scale = C().b2DTvg ? 0 : p->Beam == 0 ? 308 : p->Beam == 1 ? 1 : 0;
  BOOLEAN averaged = FALSE;
  if (p->Beam < BEAMS) {
    U32& cnt = s_u32ThresholdCntForExpAvg[p->Beam];
    if (T_N_PROCESS_fCurrentDepth > 50) cnt = cnt < EXP_AVG_COUNTER_MAX ? cnt + 1 : EXP_AVG_COUNTER_MAX;
    else cnt = cnt > 5 ? cnt - 1 : 0;
    averaged = C().bExpAvgSelect && s_is2D(p->Beam) && cnt > 5;
  }
  S_TVG_TvgRawSonar(p, s_averagedOr(averaged), s_u8TmpTvgData, level, bSuppress, C().eWaterType, scale);
}

// ---- depth offset ----

static U32 s_offsetSamples(float metres, U32 period)
{
  U32 us = (U32)(metres * 2000000.0f / g_u32SpeedOfSoundInWater);
  return (us + period / 2) / period;
}

static void s_shiftDeeper(PING_DESCRIPTOR* p, U32 n)
{
  U8* bufs[3] = {p->pu8RawSonarData, p->pu8TvgdData, s_u8TmpTvgData};
  U32 count = p->u32NumberOfSamples;
  if (n > MAX_SAMPLES - 1) {
    for (U8* b : bufs) memset(b, 0, MAX_SAMPLES);
    p->u32NumberOfSamples = MAX_SAMPLES;
    return;
  }
  U32 moved = count < MAX_SAMPLES - n ? count : MAX_SAMPLES - n;
  for (U8* b : bufs) {
    memmove(b + n, b, moved);
    memset(b, 0, n);
  }
  p->u32NumberOfSamples = count + n < MAX_SAMPLES ? count + n : MAX_SAMPLES;
}

static void s_shiftShallower(PING_DESCRIPTOR* p, U32 n)
{
  U8* bufs[3] = {p->pu8RawSonarData, p->pu8TvgdData, s_u8TmpTvgData};
  U32 count = p->u32NumberOfSamples;
  if (n > MAX_SAMPLES - 1) {
    for (U8* b : bufs) memset(b, 0, MAX_SAMPLES);
    p->u32NumberOfSamples = 0;
  } else if (n < count) {
    for (U8* b : bufs) {
      memmove(b, b + n, count - n);
      memset(b + count - n, 0, n);
    }
    p->u32NumberOfSamples = count - n;
  } else {
    for (U8* b : bufs) memset(b, 0, count);
    p->u32NumberOfSamples = 0;
  }
}

// Returns the offset in metres; *pu32Samples the samples moved.
static float s_applyDepthOffset(PING_DESCRIPTOR* p, U32* pu32Samples)
{
  F32 offset = 0;
  H_DATABASE_bFetchFloat(FCC("YDPO"), &offset, nullptr, nullptr);
  p->fDepthOffsetFeet = offset > 0 ? offset * 3.2808333f : 0;
  *pu32Samples = 0;
  if (p->u32SamplePeriodMicroSeconds == 0) return offset;
  if (offset > 0.03f) {
    *pu32Samples = s_offsetSamples(offset, p->u32SamplePeriodMicroSeconds);
    s_shiftDeeper(p, *pu32Samples);
  } else if (offset < -0.03f) {
    *pu32Samples = s_offsetSamples(-offset, p->u32SamplePeriodMicroSeconds);
    s_shiftShallower(p, *pu32Samples);
  }
  return offset;
}

// ---- bottom and depth ----

static void vUpdatePingRateMeasure(U32 u32StampMs)
{
  U32 period = u32StampMs - s_u32LastStampMs;
  s_u32LastStampMs = u32StampMs;
  s_u32PeriodSum = s_u32PeriodSum - s_au32LastPeriod[s_u32PeriodSlot] + period;
  s_au32LastPeriod[s_u32PeriodSlot] = period;
  U32 average = s_u32PeriodSum / RATE_PERIODS;
  if ((U64)period * 2 > 3ull * average || period < s_u32PeriodSum / 128) {
    for (U32& e : s_au32LastPeriod) e = period;
    s_u32PeriodSum = RATE_PERIODS * period;
    average = period;
  }
  H_DATABASE_bUpdateEverythingU32(FCC("CSPT"), average, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
  s_u32PeriodSlot = (s_u32PeriodSlot + 1) % RATE_PERIODS;
}

// The raw depth key of a detected ping, 0 for a ping that is not detected.
static FOURCHARID s_rawDepthKey(const PING_DESCRIPTOR* p)
{
  BOOLEAN diDepth = S_TVG_bIsDownImagingTransducer(p->u8Transducer) && C().u32DigitalDepthSource == 0;
  if (p->Beam == 1) return FCC("IDE2");
  if (p->Beam == 0) return diDepth ? FCC("IDE4") : FCC("IDE8");
  if (p->Beam == 4 && diDepth) return FCC("IDE4");
  return 0;
}

static float s_detectDepth(PING_DESCRIPTOR* p, float offset)
{
  if (p->bSimulated) return p->fDepthMetres + offset;
  double v = g_u32SpeedOfSoundInWater;
  U32 stop = p->u32SamplePeriodMicroSeconds * p->u32NumberOfSamples;
  U32 start = (U32)(1219200.0 / v);
  if (C().eWaterType == WATER_SALT_DEEP) {
    float ysld = C().fLowerRangeMetres;
    if (ysld > 0) start = (U32)((0.05f * ysld < 22.0f ? 0.05f * ysld : 22.0f) * 2000000.0 / v);
    else if (stop > (U32)(121920000.0 / v)) start = (U32)(6096000.0 / v);
  }
  float depth = (float)(v * 0.0000005 * S_DEPTH_u32FindDepth(p, start, stop));
  if (p->u32TransmitFrequencyHertz == 200000 && depth > 0) BTUpdate(p, depth, C().eWaterType);
  return depth;
}

static void s_bottomAndDepth(PING_DESCRIPTOR* p, float offset)
{
  FOURCHARID key = s_rawDepthKey(p);
  if (!key) {
    p->fDepthMetres = fSelectBestDepth();
    return;
  }
  float depth = s_detectDepth(p, offset);
  if (C().u32SystemState == STATE_PLAYBACK && s_bReverseScroll) {
    float table[BEAMS] = {};
    if (p->Beam < BEAMS && depth > 0) table[p->Beam] = depth;
    p->fDepthMetres = T_N_PROCESS_fSelectBestDepthInMeters(table[1], table[0], -1);
  } else if (p->Beam == 4 && C().u32DIFrequencyKey == FCC("SSF5") && depth > 6) {
    p->fDepthMetres = 0;
  } else {
    H_DATABASE_bUpdateEverythingFloat(key, depth, P_NORMAL, D_DEPTH, nullptr, RAW_DEPTH_TIMEOUT_S);
    p->fDepthMetres = fSelectBestDepth();
    T_N_PROCESS_vUpdateDepthInDatabase(p->fDepthMetres);
  }
  if (p->Beam == 1) vUpdatePingRateMeasure(H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
}

// ---- fish and accumulation ----

static U32 s_fishCutoff(const PING_DESCRIPTOR* p)
{
  if (p->Beam == 0) return p->u32TransmitFrequencyHertz == 500000 ? C().u32FishCutoff500 : C().u32FishCutoff83;
  if (p->Beam == 1) return C().u32FishCutoff200;
  return s_isImaging(p->Beam) ? C().u32FishCutoff455 : 255;
}

static void s_fishOfPing(PING_DESCRIPTOR* p, BOOLEAN bOverwrite, float offset, U32 offsetSamples)
{
  s_fishList.u8NumberOfTargets = 0;
  s_fishList.bSimulatedFishList = FALSE;
  if (p->bSimulated) {
    s_fishList = p->SimulatedFishList;
    if (s_fishList.u8NumberOfTargets > FISH_TARGETS_PER_PING) s_fishList.u8NumberOfTargets = FISH_TARGETS_PER_PING;
    for (U32 i = 0; i < s_fishList.u8NumberOfTargets; i++) {
      U32& d = s_fishList.target[i].u32DepthInSamples;
      if (offset > 0.03f) d += offsetSamples;
      else if (offset <= -0.03f) d = d > offsetSamples ? d - offsetSamples : 0;
    }
  } else if (!bOverwrite && p->Beam < BEAMS && p->u8PeakNoiseLevel < s_fishCutoff(p)) {
    // A beam without an accumulator shows no fish; the detector takes such a beam for a fault
    // and resets the unit, which a peer's ping must never do.
    S_FISHID_vScanForFish(&s_fishList, p, C().eWaterType, C().u8FishSensitivity);
  }
}

static void s_accumulate(PING_DESCRIPTOR* p, BOOLEAN bOverwrite)
{
  if (p->Beam >= BEAMS) return;
  L_MUTEX_LockWait(s_accumulatorMutex[p->Beam]);
  if (bOverwrite) vOverwriteAccumulator(p->Beam, p);
  else vPlaceInAccumulator(p->Beam, p, &s_fishList);
  L_MUTEX_Unlock(s_accumulatorMutex[p->Beam]);
  U32 rts = 0;
  if (H_DATABASE_bFetchU32(FCC("CSRB"), &rts, nullptr, nullptr) && (rts & 0xFF) == p->Beam) L_SEMA_Signal(SEMA_RTS);
}

// ---- one ping ----

static void vProcessRawSonar(PING_DESCRIPTOR* p)
{
  if (C().bPrepareForPlayback && p->u32PingIndex != 0) {
    T_N_HISTORY_vPrepareForPlayback();
    C().bPrepareForPlayback = FALSE;
  }
  InvalidBtData();
  if (p->u8TransmitCycles != 0) {
    if (p->u32NumberOfSamples > MAX_SAMPLES) p->u32NumberOfSamples = MAX_SAMPLES;
    U8 level = (U8)s_fetchU32(FCC("SSCL"), 5);
    U32 cutoff = 0;
    vFilterSonarData(p, &cutoff);
    BOOLEAN suppress = !s_isImaging(p->Beam), overwrite = s_isImaging(p->Beam) && s_isOverwritePing(p);
    S_TVG_TvgRawSonar(p, s_averagedOr(C().bExpAvgSelect && s_is2D(p->Beam)), p->pu8TvgdData, level, suppress,
                      C().eWaterType, 0);
    if (!overwrite && C().u32360State == 2 && s_isImaging(p->Beam)) overwrite = TRUE;
    else if (!overwrite) s_displayGain(p, level, suppress);
    U32 offsetSamples;
    float offset = s_applyDepthOffset(p, &offsetSamples);
    if (cutoff != 0)
      S_FILTER_vNoiseRemoval(p->u32NumberOfSamples, p->pu8RawSonarData, s_u8TmpTvgData, s_u8TmpTvgData,
                             (U8)(cutoff < 255 ? cutoff : 255));
    s_bottomAndDepth(p, offset);
    s_fishOfPing(p, overwrite, offset, offsetSamples);
    if (s_isImaging(p->Beam)) bWaterColBoost(p, p->pu8TvgdData, C().s32WaterColumnLevel);
    s_accumulate(p, overwrite);
  }
  if (C().bJiggingMode && p->Beam == 1) s_bHFBeamProcessed = TRUE;
}

// ---- after the descriptor is back ----

typedef struct {
  U32 u32PPIPositionInfo;
  U8 u8Transducer;
  BEAM Beam;
  U8 u8TransmitCycles;
} PING_COPY;

static BOOLEAN s_isSweepPing(const PING_COPY& k)
{
  if (k.u8Transducer != TRANSDUCER_360 && k.u8Transducer != TRANSDUCER_360_SI) return FALSE;
  if (k.Beam != 2 && k.Beam != 3) return FALSE;
  U32 state = C().u32SystemState;
  if (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) return k.u32PPIPositionInfo != PPI_NOT_A_SWEEP_PING;
  return C().b360Rotate && (k.u8Transducer == TRANSDUCER_360 || (C().b360Pinging && !C().b360Travelling));
}

static void s_passSweepPing(const PING_COPY& k)
{
  BOOLEAN local = S_TRANSDUCER_u32GetElementBit(C().u32LocalElements, SONAR_SOURCE_360) != 0;
  if (local && !(C().b360Wet && C().u32360Mode == 1)) return;
  S32 position = (S32)k.u32PPIPositionInfo >> 16;
  U32 step = k.u32PPIPositionInfo & 0x7F;
  BOOLEAN clockwise = (k.u32PPIPositionInfo & 0x80) ? TRUE : FALSE;
  U32 shown = 0;
  BOOLEAN valid = FALSE;
  if (C().u32SystemState == STATE_PLAYBACK && H_DATABASE_bFetchU32(FCC("YSPS"), &shown, &valid, nullptr) && valid &&
      shown != step)
    H_DATABASE_bUpdateEverythingU32(FCC("SSPS"), step, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
  U32 beams = s_fetchU32(FCC("SSPB"), 0);
  if ((k.Beam == 2 && (beams & 1)) || (k.Beam == 3 && (beams & 2)))
    T_N_HISTORY_vProcessPPISonar(position, k.Beam, step, clockwise);
}

static void s_addColumns(const PING_COPY& k)
{
  BOOLEAN sweep = s_isSweepPing(k);
  if (sweep) s_passSweepPing(k);
  if (s_u32RefillAccumulatorBeams) {
    s_u32RefillAccumulatorBeams--;
    return;
  }
  BOOLEAN wanted = (!sweep && bCheckAddColumns(k.Beam, k.u8TransmitCycles, k.u8Transducer)) ||
                   C().u32SystemState == STATE_PLAYBACK;
  if (!wanted) return;
  if (k.Beam == 2 || k.Beam == 3) {
    if (C().bJiggingMode && s_fetchU32(FCC("YST3"), 0) != 0) {
      if (!s_bHFBeamProcessed) return;
      if (k.Beam == 3) s_bHFBeamProcessed = FALSE;
    }
  }
  vAddNewColumns(k.Beam, k.u8Transducer);
}

static void s_processPing(PING_DESCRIPTOR* p)
{
  if (!C().bSonarEnabled && p->bIsLocal) {
    s_returnDescriptor(p);
    return;
  }
  if (C().bRecording) T_N_PROCESS_SEAM_vSavePing(p);
  vProcessRawSonar(p);
  PING_COPY k = {p->u32PPIPositionInfo, p->u8Transducer, p->Beam, p->u8TransmitCycles};
  s_returnDescriptor(p);
  s_addColumns(k);
}

// ---- mail ----

static void s_blankScroll(BEAM b)
{
  if (b < BEAMS) {
    L_MUTEX_LockWait(s_accumulatorMutex[b]);
    vClearAccumulator(b, TRUE);
    L_MUTEX_Unlock(s_accumulatorMutex[b]);
  }
  if (bCheckAddColumns(b, 5, S_TRANSDUCER_u8CurrentTransducer(1))) vAddNewColumns(b, 0);
}

void T_N_PROCESS_vSetPlaybackMode(U32 m)
{
  U32 old = C().u32PlaybackMode;
  if (m == old) return;
  if (C().u32SystemState == STATE_PLAYBACK) {
    BOOLEAN was = s_bReverseScroll, reverse = T_N_HISTORY_bReverseScrollForMode(m, was);
    s_bReverseScroll = reverse;
    if (old == PLAYBACK_MODE_END_FILL) {
      T_N_HISTORY_vSetReverseScroll(reverse, FALSE);
    } else if (reverse == was) {
    } else if (m == PLAYBACK_MODE_END_FILL) {
      T_N_HISTORY_vSetReverseScroll(reverse, TRUE);
      s_u32RefillAccumulatorBeams = REFILL_PINGS;
    } else {
      U32 stamps[5];
      T_N_HISTORY_vLookupColumnPingTimeStamps(reverse, stamps);
      T_MMC_vSeekPingsInPlaybackFile(stamps);
      T_N_HISTORY_vSetReverseScroll(reverse, FALSE);
      s_u32RefillAccumulatorBeams = REFILL_PINGS;
    }
  } else if (s_bReverseScroll) {
    s_bReverseScroll = FALSE;
    T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
  }
  C().u32PlaybackMode = m;
}

// TRUE when the task goes on.
static BOOLEAN s_handleMail(GENERIC_MESSAGE* m)
{
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN:
      if (C().bRecording) T_N_PROCESS_SEAM_vCloseRecording(FALSE), C().bRecording = FALSE;
      return FALSE;
    case CMD_ID_NEW_DATA: {
      MESSAGE_NEW_DATA* d = (MESSAGE_NEW_DATA*)m;
      T_N_PROCESS_vHandleNewData(d->FourCharId, d->dbValue.u32Val);
      break;
    }
    case CMD_ID_RESET_POS: T_N_PROCESS_vRegisterDatabaseItems(TRUE); break;
    case CMD_ID_SONAR_PROCESS_PING: s_processPing(((PING_MESSAGE*)m)->pReturnDescriptor); break;
    case CMD_ID_BLANK_SCROLL_PING: s_blankScroll(((MSG_BLANK_SCROLL_PING*)m)->Beam); break;
    case CMD_ID_NEW_PLAYBACK_STATE:
      T_N_PROCESS_vSetPlaybackMode(((MSG_NEW_PLAYBACK_STATE*)m)->u32NewPlaybackState);
      break;
    default: break;
  }
  return TRUE;
}

// After a shutdown: every lent descriptor goes back; the task ends when no mail is left.
static void s_drain(void)
{
  RTXCMSG* mail;
  while ((mail = L_MBOX_ReceiveWait(M_PROCESS)) != nullptr) {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)mail;
    if (m->Cmd == CMD_ID_SONAR_PROCESS_PING) s_returnDescriptor(((PING_MESSAGE*)m)->pReturnDescriptor);
    H_MEMORY_vDumpMail(mail);
  }
}

static void s_start(void)
{
  T_N_PROCESS_vInitColumnScheduling();
  memset(s_fPreviousNoiseCutoff, 0, sizeof s_fPreviousNoiseCutoff);
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_PROCESS_vMain", (long)syscall(SYS_gettid));
  C().bSonarEnabled = TRUE;
  T_N_PROCESS_vRegisterDatabaseItems(FALSE);
  for (U32 b = 0; b < BEAMS; b++) {
    L_MUTEX_LockWait(s_accumulatorMutex[b]);
    vClearAccumulator((BEAM)b, TRUE);
    L_MUTEX_Unlock(s_accumulatorMutex[b]);
    s_u32ThresholdCntForExpAvg[b] = 0;
  }
  S_DEPTHALARM_vInitDepthAlarms();
  C().u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  T_N_PROCESS_vResetBestDepthHistory();
}

void T_N_PROCESS_vMain(void)
{
  s_start();
  if (T_N_HISTORY_bSignalsProcessingStart()) L_SEMA_Wait(SEMA_TNHIST_WAIT);
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWait(M_PROCESS);
    if (!mail) return;
    BOOLEAN goOn = s_handleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
    if (!goOn) break;
  }
  s_drain();
}
