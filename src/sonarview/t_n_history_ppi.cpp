// The 360 sweep image: each 360 ping is placed at the sectors its motor step covered,
// interpolated from the element's previous ping while the head turns steadily, gaps of a few
// sectors filled from the expected sector, and the whole image rebuilt from the processing
// task's stored columns when the radius, colours or terrain mode change. Insertion runs in
// the processing task; the rebuild in the view or history task, under RES_MSS.
#include "t_n_history_ppi.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "s_filter.h"
#include "s_fresamp.h"
#include "s_grayscale.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_process_accum.h"
#include "t_startup.h"
#include "t_view.h"
#include "u_convert.h"

enum { PPI_WINDOW = 4, FILTER_BYTES = 3 * PPI_MAX_SAMPLES, GAP_FACTOR = 10, BAND_FEET = 2 };

COLOR s_aPPIColorData[PPI_MAX_SECTORS][PPI_MAX_SAMPLES];
float s_fMssDepth[PPI_MAX_SECTORS];
U8 s_u8PPIAlphaBlending[PPI_MAX_SECTORS];
S32 s_s32PPISector = 800;
BOOLEAN s_bClockwise = FALSE;
BOOLEAN s_bMSSSweepLineHide = FALSE;

// Sharpness filter state of one element (or of the rebuild).
typedef struct {
  U8 au8Buffer[FILTER_BYTES];
  S32 s32Line;
  BOOLEAN bNeedsInit;
} PPI_FILTER;

// Insertion work buffers: the processing task's only.
static U8 TempPPIValue[PPI_MAX_SAMPLES];
static U8 AveragePPIValue[PPI_AVERAGE_ROWS][PPI_MAX_SAMPLES];
static COLOR AvgPPIColor[PPI_AVERAGE_ROWS][PPI_MAX_SAMPLES];
static U8 PreviousPPIValueL[PPI_MAX_SAMPLES], PreviousPPIValueR[PPI_MAX_SAMPLES];
static BOOLEAN bPPIinited = FALSE, bAvgReady = FALSE;
static S32 PosL = -1, PosR = -1;
static PPI_FILTER s_FilterL = {{}, 0, TRUE}, s_FilterR = {{}, 0, TRUE};
// Rebuild work buffers: only under RES_MSS.
static U8 s_au8RebuildValue[PPI_MAX_SAMPLES];
static PPI_FILTER s_FilterRebuild = {{}, 0, TRUE};
// The sector-in-area test's quick-sweep marking.
static BOOLEAN bIniting = FALSE, bLock = FALSE;

// ---- helpers ----

static S32 s_s32Mod(S32 v, S32 n) { return ((v % n) + n) % n; }

static U32 s_u32MaxSamples(void)
{
  U32 n = s_PPIDisplayDescriptor.u32MaxSamples;
  return n > (U32)PPI_MAX_SAMPLES ? (U32)PPI_MAX_SAMPLES : n;
}


// Inclusive: from start - range to start, anticlockwise, modulo the sector count.
static bool s_bInArea(S32 s, S32 start, S32 range, S32 n)
{
  const S32 lo = s_s32Mod(start - range, n), hi = s_s32Mod(start, n), v = s_s32Mod(s, n);
  return lo <= hi ? (v >= lo && v <= hi) : (v >= lo || v <= hi);
}

// The bottom's sample at 26 microseconds a sample, two-way.
static U32 s_u32DepthSample(float fDepth)
{
  if (fDepth <= 0 || g_u32SpeedOfSoundInWater == 0) return 0;
  return ((U32)(fDepth * 2000000.0f / (float)g_u32SpeedOfSoundInWater) + 13) / 26;
}

static void s_vResampleInPlace(U8* pu8Samples, U32 u32MaxSamples)
{
  static thread_local U8 out[PPI_MAX_SAMPLES];
  S_FRESAMPLE_vFastResample(pu8Samples, PPI_MAX_SAMPLES, PPI_MAX_SAMPLES, out, u32MaxSamples);
  memcpy(pu8Samples, out, u32MaxSamples);
}

static void s_vFilter(PPI_FILTER* f, U8* pu8Samples, U32 u32MaxSamples)
{
  const U32 type = T_N_HISTORY_tTask.u32SweepScanFilter;
  if (type == 0) return;
  if (f->bNeedsInit) {
    memset(f->au8Buffer, 0, sizeof f->au8Buffer);
    f->s32Line = 0;
    f->bNeedsInit = FALSE;
  }
  S_FILTER_v2D_Side_Imaging_Filter(u32MaxSamples, pu8Samples, pu8Samples, (FILTER_TYPE)type, &f->s32Line,
                                   f->au8Buffer, PPI_MAX_SAMPLES);
}

// Range-banded colouring of the highest imaging frequency: one grey-scale table per two feet.
static void s_vColourBanded(const U8* pu8Samples, COLOR* pRow, U32 u32Max, S8 s8Gain)
{
  const float fRange = T_N_HISTORY_fFetch(FCC("YASR"));
  const double feet = ceil(dGenericConvert(fRange, U_METRES, U_FEET));
  const U32 F = feet > 0 ? (U32)feet : 0;
  const U32 n = F < 150 ? F / BAND_FEET : (U32)NUM_IMAGING_TABLES;
  if (n == 0) return;
  const U32 w = u32Max / n;
  if (w == 0) return;
  for (U32 b = 0; b < n; b++) {
    const U32 o = b * u32Max / n;
    const U32 len = o + w + 1 > u32Max ? u32Max - o : w + 1;  // the last band stops at the row's end
    S_GRAYSCALE_vCategorize(pu8Samples + o, pRow + o, nullptr, len, &SweepscanGrayScaleTable[b], u32Max, s8Gain);
  }
}

static void s_vColourRow(const U8* pu8Samples, COLOR* pRow, S8 s8Gain)
{
  const U32 n = s_u32MaxSamples();
  if (s_fcidMSSFreq == FCC("SSF1"))
    s_vColourBanded(pu8Samples, pRow, n, s8Gain);
  else
    S_GRAYSCALE_vCategorize(pu8Samples, pRow, nullptr, n, &SweepscanGrayScaleTable[0], n, s8Gain);
}

// ---- sectors and geometry ----

U32 T_N_HISTORY_u32PPISectors(void) { return s_db_TransducerSelectArray[SONAR_SLOT_360] == 16 ? 1600 : 3200; }

float T_N_HISTORY_fPPIHeadingOffsetToSector(void) { return T_N_HISTORY_u32PPISectors() == 1600 ? 4.45f : 8.89f; }

// ---- ping insertion steps ----

// The sweep line and the quick-sweep areas follow the right element.
static void s_vTrackSweepFields(U32 p, U32 factor, S32 n)
{
  MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 next = (S32)p + (s_bClockwise ? (S32)factor : 0);
  if (m.SweepStatus == SWEEP_IN_AREA && s_bClockwise) {
    if (next >= 0 && s_bInArea(next, m.s32SweepStart, m.s32SweepRange, n)) s_s32PPISector = next;
  } else {
    s_s32PPISector = next;
  }
  if (m.SweepingSetting == QUICK_SWEEP_SETTING && !s_bClockwise)
    m.s32SweepRange = s_s32Mod(m.s32SweepStart + n - (S32)p, n / 2);
  if (m.SweepingSetting == QUICK_SWEEP_IN_ISOLATE_SETTING &&
      s_bInArea(s_s32PPISector, m.s32SweepStart, m.s32SweepRange, n)) {
    const S32 left = s_s32QuickSweepLeftEdge;
    if (s_bQuickSweepLeftEdgeSet && left > PPI_SECTOR_UNSET) {
      m.s32SweepDisplayStart = s_s32PPISector;
      m.s32SweepDisplayRange = left > s_s32PPISector ? n - left + s_s32PPISector : s_s32PPISector - left;
    } else {
      m.s32SweepDisplayRange = s_s32Mod(m.s32SweepDisplayStart + n - (S32)p, n / 2);
    }
  }
}

// A ping a few sectors past the expected one fills from there without averaging; returns the
// sector the fill starts at.
static U32 s_u32HandleGap(BEAM Beam, U32 sector, U32 factor, BOOLEAN bClockwise, BOOLEAN* pbNotAverage, U32 n)
{
  S32& E = Beam == 3 ? PosR : PosL;
  S32 gap = 0;
  U32 start = sector;
  if (E != -1 && (S32)sector != E && bClockwise == s_bClockwise) {
    gap = abs((S32)sector - E);
    if (gap > 0 && gap < GAP_FACTOR * (S32)factor) {
      *pbNotAverage = TRUE;
      if (bClockwise) start = (U32)s_s32Mod(E, (S32)n);
    } else {
      gap = 0;
    }
  }
  if (bClockwise)
    E = gap ? E + gap + (S32)factor : (S32)sector + (S32)factor;
  else
    E = (S32)sector - (S32)factor;
  return start;
}

static void s_vFetchPing(BEAM Beam, U32 sector, U32 factor, U32 n)
{
  const SONAR_WINDOW& w = SonarViewInfo.Window[PPI_WINDOW];
  memset(TempPPIValue, 0, sizeof TempPPIValue);
  for (U32 k = 0; k < factor; k++)
    T_N_PROCESS_vRefreshMssRtsDataForDisplay(Beam, TempPPIValue, w.u32UpperSample, w.u32LowerSample,
                                             PPI_MAX_SAMPLES, (sector + k) % n);
  if (T_N_HISTORY_tTask.bSweepTerrainMode) {
    const U32 upper = s_u32DepthSample(s_fCurrentDepth);
    memset(TempPPIValue, 0, sizeof TempPPIValue);
    const U32 len = upper < w.u32LowerSample ? w.u32LowerSample - upper : 0;
    T_N_PROCESS_vFetchMssRtsDataForDisplay(TempPPIValue, upper, len, PPI_MAX_SAMPLES, sector);
  }
  s_vResampleInPlace(TempPPIValue, s_u32MaxSamples());
  for (U32 k = 0; k < factor; k++) s_fMssDepth[(sector + k) % n] = s_fCurrentDepth;
}

// The first ping under the cursor keeps the boat's heading and position for the frozen picture.
static void s_vLockPicture(void)
{
  if (s_bMSSDataLocked) return;
  const U32 state = s_u32SystemState;
  const bool sim = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
  BOOLEAN vh = FALSE, vla = FALSE, vlo = FALSE;
  S32 lat = 0, lon = 0;
  bool ok = H_DATABASE_bFetchFloat(sim ? FCC("IHDG") : FCC("IHDC"), &s_fLockedHeading, &vh, nullptr);
  ok = H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr) && ok;
  ok = H_DATABASE_bFetchS32(FCC("ILON"), &lon, nullptr, nullptr) && ok;
  ok = H_DATABASE_bFetchFloat(FCC("ILTD"), &s_fLockedLat, &vla, nullptr) && ok;
  ok = H_DATABASE_bFetchFloat(FCC("ILND"), &s_fLockedLon, &vlo, nullptr) && ok;
  s_ptLockedPosition = {lon, lat};
  s_bLockedPosValid = ok && vh && vla && vlo;
  s_bMSSDataLocked = TRUE;
}

static void s_vPlainColour(BEAM Beam, U32 sector)
{
  memcpy(Beam == 2 ? PreviousPPIValueL : PreviousPPIValueR, TempPPIValue, PPI_MAX_SAMPLES);
  bAvgReady = FALSE;
  s_vColourRow(TempPPIValue, s_aPPIColorData[sector], s_sBeamInfo[Beam].s8Gain);
}

static void s_vClearAveraging(void)
{
  memset(AveragePPIValue, 0, sizeof AveragePPIValue);
  memset(AvgPPIColor, 0, sizeof AvgPPIColor);
  bPPIinited = TRUE;
}

// Rows between the element's previous ping and this one, one per sector the motor stepped.
static void s_vInterpolate(BEAM Beam, U32 factor, BOOLEAN bClockwise)
{
  U8* prev = Beam == 2 ? PreviousPPIValueL : PreviousPPIValueR;
  for (U32 i = 0; i < PPI_MAX_SAMPLES; i++) {
    const float q = prev[i], g = ((float)TempPPIValue[i] - q) / (float)factor;
    for (U32 k = 0; k < factor; k++)
      AveragePPIValue[k][i] = (U8)(int)(q + g * (float)(bClockwise ? k + 1 : factor - k) + 0.5f);
    prev[i] = TempPPIValue[i];
  }
  bAvgReady = TRUE;
  for (U32 k = 0; k < factor; k++) s_vColourRow(AveragePPIValue[k], AvgPPIColor[k], s_sBeamInfo[Beam].s8Gain);
}

static void s_vColourPing(BEAM Beam, U32 sector, U32 factor, BOOLEAN bClockwise, BOOLEAN bNotAverage)
{
  if (bClockwise != s_bClockwise) {
    s_vClearAveraging();
    s_vPlainColour(Beam, sector);
  } else if (!bNotAverage && bPPIinited) {
    s_vInterpolate(Beam, factor, bClockwise);
  } else {
    if (!bPPIinited) s_vClearAveraging();
    s_vPlainColour(Beam, sector);
  }
  const U32 n = T_N_HISTORY_u32PPISectors(), len = s_u32MaxSamples() * sizeof(COLOR);
  for (U32 k = 0; k < factor; k++) {
    COLOR* row = s_aPPIColorData[(sector + k) % n];
    const COLOR* from = bAvgReady ? AvgPPIColor[k] : s_aPPIColorData[sector];
    if (row != from) memcpy(row, from, len);
  }
}

static void s_vPublishPosition(U32 p)
{
  const bool ready = !T_N_HISTORY_bFetch(FCC("Y36T")) && s_u8Source360 == 0 && T_N_HISTORY_bFetch(FCC("YMEN")) &&
                     T_N_HISTORY_bFetch(FCC("YWET")) && T_N_HISTORY_tTask.u32Zorb360Mode == 1;
  if (ready) H_DATABASE_bUpdateValueU32(FCC("M36P"), p, P_NORMAL);
  const LAYER_ID v = U_VIEW_eCurrentView();
  if (v == SONAR_PPI_DISPLAY_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY ||
      v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY)
    T_VIEW_vRequestViewRedraw();
}

// The ping's work once it is known to be drawn; FALSE when the cursor froze the picture.
static bool s_bInsert(U32 p, BEAM Beam, U32 factor, BOOLEAN bClockwise)
{
  const U32 n = T_N_HISTORY_u32PPISectors();
  BOOLEAN bNotAverage = !T_N_HISTORY_tTask.bAveragingOn;
  if (Beam == 3) s_vTrackSweepFields(p, factor, (S32)n);
  U32 sector = Beam == 3 ? (p + n / 2) % n : p;
  sector = s_u32HandleGap(Beam, sector, factor, bClockwise, &bNotAverage, n);
  s_vFetchPing(Beam, sector, factor, n);
  if (s_bCursorActive) {
    s_vLockPicture();
    return false;
  }
  s_vFilter(Beam == 2 ? &s_FilterL : &s_FilterR, TempPPIValue, s_u32MaxSamples());
  s_vColourPing(Beam, sector, factor, bClockwise, bNotAverage);
  return true;
}

// ---- public ----

void T_N_HISTORY_vProcessPPISonar(S32 s32CurrentPosition, BEAM Beam, U32 u32TargetFactor, BOOLEAN bClockwise)
{
  // The step factor comes from seven bits of the position word, a peer's too: the averaging
  // holds 16 rows, so more is clamped (the sectors beyond are left to the next ping), and a
  // ping that claims no step still fills its own sector.
  if (u32TargetFactor > PPI_AVERAGE_ROWS) u32TargetFactor = PPI_AVERAGE_ROWS;
  if (u32TargetFactor == 0) u32TargetFactor = 1;
  if (Beam != 2 && Beam != 3) return;
  const U32 n = T_N_HISTORY_u32PPISectors();
  const S32 s32HeadingOffset = T_N_HISTORY_s32Fetch(FCC("YMHL"));
  const S32 offset = (S32)((float)s32HeadingOffset * T_N_HISTORY_fPPIHeadingOffsetToSector());
  const U32 p = ((U32)s32CurrentPosition + n - (U32)offset) % n;
  if (!bIsSectorInSweepArea((S32)p, bClockwise, u32TargetFactor)) {
    s_bMSSSweepLineHide = TRUE;
    return;
  }
  s_bMSSSweepLineHide = FALSE;
  L_MUTEX_LockWait(RES_MSS);
  const bool drawn = s_bInsert(p, Beam, u32TargetFactor, bClockwise);
  L_MUTEX_Unlock(RES_MSS);
  if (!drawn) return;
  s_vPublishPosition(p);
  s_bClockwise = bClockwise;
}

BOOLEAN bIsSectorInSweepArea(S32 S32CurrentPos, BOOLEAN bClockwise, U32 u32TargetFactor)
{
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 n = (S32)T_N_HISTORY_u32PPISectors(), start = m.s32SweepStart, range = m.s32SweepRange;
  switch (m.SweepingSetting) {
    case QUICK_SWEEP_SETTING:
      if (bClockwise && !bIniting) {
        bIniting = bLock = TRUE;
        return FALSE;
      }
      if (!bLock) return TRUE;
      if (S32CurrentPos == s_s32Mod(start + n - (S32)u32TargetFactor, n)) bLock = FALSE;
      return FALSE;
    case QUICK_SWEEP_ON:
    case ISOLATE_SWEEP_ON:
    case QUICK_SWEEP_IN_ISOLATE_SETTING:
    case QUICK_SWEEP_IN_ISOLATE_ON:
      bIniting = FALSE;
      if (start > range) return S32CurrentPos >= start - range && S32CurrentPos <= start;
      return S32CurrentPos <= start || S32CurrentPos >= start + n - range;
    default:
      bIniting = bLock = FALSE;
      return TRUE;
  }
}

static void s_vRebuildSector(U32 sector, bool bFirst, U8* pu8Previous)
{
  const SONAR_WINDOW& w = SonarViewInfo.Window[PPI_WINDOW];
  U8* v = s_au8RebuildValue;
  memset(v, 0, PPI_MAX_SAMPLES);
  if (T_N_HISTORY_tTask.bSweepTerrainMode) {
    const U32 upper = s_u32DepthSample(s_fMssDepth[sector]);
    const U32 len = upper < w.u32LowerSample ? w.u32LowerSample - upper : 0;
    T_N_PROCESS_vFetchMssRtsDataForDisplay(v, upper, len, PPI_MAX_SAMPLES, sector);
  } else {
    T_N_PROCESS_vFetchMssRtsDataForDisplay(v, w.u32UpperSample, w.u32LowerSample, PPI_MAX_SAMPLES, sector);
  }
  const U32 m = s_u32MaxSamples();
  s_vResampleInPlace(v, m);
  s_vFilter(&s_FilterRebuild, v, m);
  if (bFirst || s_u32PPISectorStepFactor < 3) {
    memcpy(pu8Previous, v, PPI_MAX_SAMPLES);
  } else {
    // Smooth across sectors with the unsmoothed anticlockwise neighbour.
    for (U32 i = 0; i < PPI_MAX_SAMPLES; i++) {
      const U8 raw = v[i];
      v[i] = (U8)((raw + pu8Previous[i]) >> 1);
      pu8Previous[i] = raw;
    }
  }
  s_vColourRow(v, s_aPPIColorData[sector], s_sBeamInfo[2].s8Gain);
}

void T_N_HISTORY_vRecalculateMSSData(void)
{
  if (!T_N_HISTORY_tTask.bMSSDeployed || !s_bMSSConnected) return;
  T_N_HISTORY_tTask.bPPIDisplayReset = FALSE;
  static U8 previous[PPI_MAX_SAMPLES];
  L_MUTEX_LockWait(RES_MSS);
  const S32 n = (S32)T_N_HISTORY_u32PPISectors();
  for (S32 c = s_s32PPISector; c < s_s32PPISector + n; c++)
    s_vRebuildSector((U32)s_s32Mod(c, n), c == s_s32PPISector, previous);
  L_MUTEX_Unlock(RES_MSS);
}

void T_N_HISTORY_vResetPPIForTest(void)
{
  PosL = PosR = -1;
  bPPIinited = bAvgReady = bIniting = bLock = FALSE;
  s_FilterL.bNeedsInit = s_FilterR.bNeedsInit = s_FilterRebuild.bNeedsInit = TRUE;
  memset(PreviousPPIValueL, 0, sizeof PreviousPPIValueL);
  memset(PreviousPPIValueR, 0, sizeof PreviousPPIValueR);
  memset(s_aPPIColorData, 0, sizeof s_aPPIColorData);
  s_bClockwise = FALSE;
  s_bMSSSweepLineHide = FALSE;
  s_s32PPISector = 800;
}
