// The beam accumulators: double-buffered columns of merged pings, the real-time copy of the
// latest ping, the 360 column store, and the column the sonar history takes.
#include "t_n_process_accum.h"

#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_bottom.h"
#include "s_filter.h"
#include "s_fishid.h"
#include "s_fresamp.h"
#include "s_transducer.h"
#include "s_tvg.h"
#include "t_n_process_copies.h"

static constexpr U32 SIDE_ROWS_BYTES = 3 * SIDE_FILTER_ROW_PIXELS, NOISE_BEAMS = 4;

typedef struct {
  U8 pu8Data[2][ACCUMULATOR_SAMPLES];
  U32 u32NumberOfSamples[2];
  BOOLEAN bNoiseTooHigh[2];
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  U32 u32DepthInSamples;
  U32 u32SmoothedDepthInSamples;
  U8 u8Use;
  U8 pu8RtsData[ACCUMULATOR_SAMPLES];
  U32 u32RtsSamples;
  FISH_TARGET_LIST FishTargetList;
  U32 u32TimeStamp;
  U32 u32PingIndex;
} RETURN_ACCUMULATOR;

static RETURN_ACCUMULATOR Accumulator[ACCUMULATOR_BEAMS];
static const MUTEX s_Resource[ACCUMULATOR_BEAMS] = {RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R,
                                                    RES_ACC_SHORT_TRANMIT};

static U8 s_au8PPIData[MSS_COLUMNS][MSS_COLUMN_SAMPLES];
static U32 s_u32PPISamples[MSS_COLUMNS];
// The columns lie packed at one stride, the longest column written since the last clear rounded
// up to a cache line, not 10,000 samples apart: a sweep of a short range keeps about a tenth of
// each column, and packed its columns share pages, so that the store holds in memory about what
// its pings hold. The stride grows with a longer column; a clear starts it again at none.
static U32 s_u32PPIStride = 0;

static U8* s_ppiColumn(U32 u32column)
{
  return reinterpret_cast<U8*>(s_au8PPIData) + (size_t)u32column * s_u32PPIStride;
}

// Moves the columns apart to a stride that holds u32Samples, from the last column down, so that
// none is overwritten before it has moved.
static void s_widenPPIStride(U32 u32Samples)
{
  U32 stride = (u32Samples + 63) / 64 * 64;
  if (stride > MSS_COLUMN_SAMPLES) stride = MSS_COLUMN_SAMPLES;
  U8* base = reinterpret_cast<U8*>(s_au8PPIData);
  for (U32 u = MSS_COLUMNS; u-- > 0;)
    if (s_u32PPISamples[u]) memmove(base + (size_t)u * stride, base + (size_t)u * s_u32PPIStride, s_u32PPISamples[u]);
  s_u32PPIStride = stride;
}

static BOOLEAN bNoiseTooHighFlag[ACCUMULATOR_BEAMS];
static U32 s_u32DampedNoiseValue[NOISE_BEAMS];
static TICKS s_TimeStamps[NOISE_BEAMS];
static const U8 u8NoiseThreshold[NOISE_BEAMS] = {145, 255, 255, 255};

// Side-imaging sharpening of display columns: left, right, lower left, lower right, upper
// left, upper right.
enum { SF_LEFT, SF_RIGHT, SF_LOWER_LEFT, SF_LOWER_RIGHT, SF_UPPER_LEFT, SF_UPPER_RIGHT, SF_BUFFERS };
static U8 s_au8SideFilter[SF_BUFFERS][SIDE_ROWS_BYTES];
static S32 s_as32SideFilterLine[SF_BUFFERS];
static BOOLEAN s_bSideFilterFirstUse = TRUE;

// ---- helpers ----

static U32 s_depthInSamples(float fMetres)
{
  if (!(fMetres > 0)) return 0;
  U32 us = (U32)(fMetres * 2000000.0f / (float)g_u32SpeedOfSoundInWater);
  return (us + 13) / 26;
}

static U8 s_other(U8 u) { return u > 1 ? 0 : (U8)(1 - u); }

static void s_emptyFish(RETURN_ACCUMULATOR& a)
{
  a.FishTargetList.u8NumberOfTargets = 0;
  a.FishTargetList.bSimulatedFishList = FALSE;
}

static U32 s_pingSamples(const PING_DESCRIPTOR* p)
{
  return p->u32NumberOfSamples < ACCUMULATOR_SAMPLES ? p->u32NumberOfSamples : ACCUMULATOR_SAMPLES;
}

// in[offset ..] of which `valid` samples hold data; an offset past the data gives zeros.
static void s_resample(const U8* in, U32 valid, U32 offset, U32 inputLength, U8* out, U32 outLength)
{
  if (!out || outLength == 0) return;
  if (offset >= valid) {
    memset(out, 0, outLength);
    return;
  }
  S_FRESAMPLE_vFastResample(in + offset, inputLength, valid - offset, out, outLength);
}

// ---- filling ----

void vClearAccumulator(BEAM Beam, BOOLEAN bClearAll)
{
  if (Beam >= ACCUMULATOR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  if (bClearAll) {
    a.u32NumberOfSamples[0] = a.u32NumberOfSamples[1] = 0;
    a.bNoiseTooHigh[0] = a.bNoiseTooHigh[1] = FALSE;
    a.u8Use = 0;
  } else if (a.u8Use > 1 || a.u32NumberOfSamples[a.u8Use] != 0) {
    a.u8Use = s_other(a.u8Use);
    a.u32NumberOfSamples[a.u8Use] = 0;
    a.bNoiseTooHigh[a.u8Use] = FALSE;
  }
  s_emptyFish(a);
  a.u32TimeStamp = 0;
  a.u32PingIndex = 0;
}

static void s_takeDepth(RETURN_ACCUMULATOR& a, const PING_DESCRIPTOR* p)
{
  a.Location = p->Location;
  a.fDepthMetres = p->fDepthMetres;
  a.u32DepthInSamples = s_depthInSamples(p->fDepthMetres);
}

void vPlaceInAccumulator(BEAM Beam, PING_DESCRIPTOR* pReturn, FISH_TARGET_LIST* pFishTargetList)
{
  if (Beam >= ACCUMULATOR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  if (a.u8Use > 1) a.u8Use = 0;
  const U8* src = Beam <= BEAM_HIGH_FREQUENCY ? T_N_PROCESS_pu8GetTmpTvgData() : pReturn->pu8TvgdData;
  U8* data = a.pu8Data[a.u8Use];
  U8* rts = a.pu8RtsData;
  U32 n = s_pingSamples(pReturn), held = a.u32NumberOfSamples[a.u8Use], m = held < n ? held : n;
  for (U32 i = 0; i < m; i++) {
    U8 s = src[i];
    data[i] = data[i] > s ? data[i] : s;
    rts[i] = s;
  }
  memcpy(data + m, src + m, n - m);
  memcpy(rts + m, src + m, n - m);
  a.u32NumberOfSamples[a.u8Use] = held > n ? held : n;
  a.u32RtsSamples = n;
  s_takeDepth(a, pReturn);
  if (pReturn->bSimulated || a.u32SmoothedDepthInSamples == 0) a.u32SmoothedDepthInSamples = a.u32DepthInSamples;
  else if (a.u32DepthInSamples != 0) a.u32SmoothedDepthInSamples = (7 * a.u32SmoothedDepthInSamples + a.u32DepthInSamples) / 8;
  if (bNoiseTooHighFlag[Beam]) a.bNoiseTooHigh[a.u8Use] = TRUE;
  if (pFishTargetList) S_FISHID_vMergeFishTargetLists(&a.FishTargetList, pFishTargetList);
  if (a.u32TimeStamp == 0) a.u32TimeStamp = pReturn->u32TimeStampMilliSeconds;
  if (a.u32PingIndex == 0) a.u32PingIndex = pReturn->u32PingIndex;
}

void vOverwriteAccumulator(BEAM Beam, PING_DESCRIPTOR* pReturn)
{
  if (Beam >= ACCUMULATOR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  if (a.u8Use > 1) a.u8Use = 0;
  U32 n = s_pingSamples(pReturn);
  memcpy(a.pu8Data[a.u8Use], pReturn->pu8TvgdData, n);
  memcpy(a.pu8RtsData, pReturn->pu8TvgdData, n);
  a.u32NumberOfSamples[a.u8Use] = n;
  a.u32RtsSamples = n;
  s_takeDepth(a, pReturn);
  a.u32SmoothedDepthInSamples = a.u32DepthInSamples;
  if (bNoiseTooHighFlag[Beam]) a.bNoiseTooHigh[a.u8Use] = TRUE;
  a.u32TimeStamp = pReturn->u32TimeStampMilliSeconds;
  a.u32PingIndex = pReturn->u32PingIndex;
}

void T_N_PROCESS_vClearAllAccumulators(void)
{
  for (U32 b = 0; b < ACCUMULATOR_BEAMS; b++) {
    RETURN_ACCUMULATOR& a = Accumulator[b];
    L_MUTEX_LockWait(s_Resource[b]);
    s_emptyFish(a);
    a.u32NumberOfSamples[0] = a.u32NumberOfSamples[1] = 0;
    a.bNoiseTooHigh[0] = a.bNoiseTooHigh[1] = FALSE;
    a.Location = SONAR_PING_LOCATION{};
    a.fDepthMetres = 0;
    a.u32DepthInSamples = a.u32SmoothedDepthInSamples = 0;
    a.u32TimeStamp = a.u32PingIndex = 0;
    L_MUTEX_Unlock(s_Resource[b]);
  }
}

// ---- taking a column ----

static void s_heading(TSU_STORE_COLUMN* c)
{
  static const struct {
    const char* key;
    HEADING_SOURCE source;
  } order[] = {{"ICHT", HEADING_SOURCE_COMPASS}, {"IHDC", HEADING_SOURCE_COMPASS}, {"IHDG", HEADING_SOURCE_GPS}};
  for (const auto& o : order) {
    F32 v = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchFloat(FOURCC(o.key[0], o.key[1], o.key[2], o.key[3]), &v, &valid, nullptr) && valid) {
      c->HeadingSource = o.source;
      c->fHeadingTrueDegrees = v;
      return;
    }
  }
  c->HeadingSource = HEADING_SOURCE_NO_DATA;
  c->fHeadingTrueDegrees = 0;
}

// Fills the store column from buffer u; returns the sample factor.
static U32 s_fillStoreColumn(const RETURN_ACCUMULATOR& a, U8 u, TSU_STORE_COLUMN* c)
{
  // A slot that states no length holds no samples (rather than a division by zero).
  U32 n = a.u32NumberOfSamples[u], len = c->u32TSUDataLength;
  U32 factor = len ? (n + len - 1) / len : 1;
  if (factor < 1) factor = 1;
  if (factor > 255) factor = 255;  // a slot shorter than 350 samples cannot hold a full ping
  c->u8SampleFactor = (U8)factor;
  c->u32SamplesInStore = len ? n / factor : 0;
  if (c->u32SamplesInStore > len) c->u32SamplesInStore = len;
  if (c->au8Data) S_FRESAMPLE_vFastResample(a.pu8Data[u], n, n, c->au8Data, c->u32SamplesInStore);
  c->Location = a.Location;
  c->fDepthMetres = a.fDepthMetres;
  c->u32SmoothedDepthInSamples = a.u32SmoothedDepthInSamples;
  c->bNoiseTooHighForBlend = a.bNoiseTooHigh[u];
  c->u32TimeStamp = a.u32TimeStamp;
  c->u32PingIndex = a.u32PingIndex;
  s_heading(c);
  return factor;
}

static BOOLEAN s_isImagingOverwriteBeam(BEAM b)
{
  U32 side = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_SI), down = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_DI);
  if ((b == BEAM_SIDE_LEFT || b == BEAM_SIDE_RIGHT) && S_TVG_bIsSideImagingTransducer(side)) return TRUE;
  if (b == BEAM_SIDE_RIGHT && S_TVG_bIsSideImagingTransducer(down)) return TRUE;
  return b == BEAM_DOWN_IMAGING && S_TVG_bIsDownImagingTransducer(down);
}

typedef struct {
  U8* pu8Out;
  U32 u32Size;
  int left, right;  // side filter state of beams 2 and 3
} DISPLAY_TARGET;

static void s_sideFilter(BEAM b, const DISPLAY_TARGET& t)
{
  FILTER_TYPE f = T_N_PROCESS_tCopies.eSideScanFilter;
  if (f == NO_FILTER || (b != BEAM_SIDE_LEFT && b != BEAM_SIDE_RIGHT)) return;
  int k = b == BEAM_SIDE_LEFT ? t.left : t.right;
  S_FILTER_v2D_Side_Imaging_Filter(t.u32Size, t.pu8Out, t.pu8Out, f, &s_as32SideFilterLine[k], s_au8SideFilter[k],
                                   SIDE_FILTER_ROW_PIXELS);
}

static void s_displayColumns(BEAM b, const TSU_STORE_COLUMN* c, U32 factor, U32 inputOffset, U32 inputLength,
                             U32 localOffset, const DISPLAY_TARGET (&targets)[3])
{
  if (s_bSideFilterFirstUse) {
    memset(s_au8SideFilter, 0, sizeof s_au8SideFilter);
    s_bSideFilterFirstUse = FALSE;
  }
  BOOLEAN imaging = b >= BEAM_SIDE_LEFT;
  BOOLEAN bottomReferenced = imaging && (s_isImagingOverwriteBeam(b) || T_N_PROCESS_tCopies.u32360State == 2);
  U32 start = inputOffset / factor;
  if (bottomReferenced) {
    start = localOffset / factor;
    if (T_N_PROCESS_tCopies.u32TerrainMode) inputLength = inputLength > start ? inputLength - start : 0;
  }
  for (const DISPLAY_TARGET& t : targets) {
    if (!t.pu8Out) continue;
    s_resample(c->au8Data, c->u32SamplesInStore, start, inputLength, t.pu8Out, t.u32Size);
    if (bottomReferenced) s_sideFilter(b, t);
  }
}

// The buffer a column comes from: the one in use when it holds samples, else (forced) the
// other one. FALSE, with the status to report, when there is no column to take; the fish and
// stamps of the column in making then restart.
static BOOLEAN s_columnBuffer(RETURN_ACCUMULATOR& a, BOOLEAN bForce, U8* pu, BOOLEAN* pbNoise, ACCUMULATOR_STATUS* pStatus)
{
  U8 u = a.u8Use;
  if (u > 1) log_me("[%d]: t_n_process - <QVX> bNoiseTooHigh array index (%d) out of bounds\n", __LINE__, u);
  if (u <= 1 && a.u32NumberOfSamples[u] != 0) {
    *pu = u;
    *pbNoise = a.bNoiseTooHigh[u];
    return TRUE;
  }
  U8 o = s_other(u);
  *pu = o;
  *pbNoise = u > 1 ? TRUE : a.bNoiseTooHigh[o];
  if (bForce) return TRUE;
  s_emptyFish(a);
  a.u32TimeStamp = a.u32PingIndex = 0;
  *pStatus = a.u32NumberOfSamples[o] ? ACCUMULATOR_HAD_NO_NEW_DATA : ACCUMULATOR_HAD_NO_DATA;
  return FALSE;
}

ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
    U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse, U8* pu8DownScanvueDestination,
    U32 u32DownScanvueInputOffset, U32 u32DownScanvueInputSamplesToUse, FISH_TARGET_LIST* pFishTargetList,
    U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination, U32 u32SizeOfDownScanvueDestination,
    BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh, U8* pu8LowerDisplayDestination,
    U32 u32SizeOfLowerDisplayDestination, U8* pu8UpperDisplayDestination, U32 u32SizeOfUpperDisplayDestination)
{
  if (Beam >= ACCUMULATOR_BEAMS) return ACCUMULATOR_HAD_NO_DATA;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_LockWait(s_Resource[Beam]);
  U32 localOffset = T_N_PROCESS_tCopies.u32TerrainMode ? s_depthInSamples(a.fDepthMetres) : u32InputOffset;
  U8 u;
  BOOLEAN noise;
  ACCUMULATOR_STATUS none;
  BOOLEAN take = s_columnBuffer(a, bForceResample, &u, &noise, &none);
  if (pbNoiseTooHigh) *pbNoiseTooHigh = noise;
  if (!take) {
    L_MUTEX_Unlock(s_Resource[Beam]);
    return none;
  }
  if (pTsuStore) {
    U32 factor = s_fillStoreColumn(a, u, pTsuStore), displayLength = u32InputSamplesToUse / factor;
    const DISPLAY_TARGET targets[3] = {
        {pu8DisplayDestination, u32SizeOfDisplayDestination, SF_LEFT, SF_RIGHT},
        {pu8LowerDisplayDestination, u32SizeOfLowerDisplayDestination, SF_LOWER_LEFT, SF_LOWER_RIGHT},
        {pu8UpperDisplayDestination, u32SizeOfUpperDisplayDestination, SF_UPPER_LEFT, SF_UPPER_RIGHT}};
    if (pu8DisplayDestination && pTsuStore->au8Data)
      s_displayColumns(Beam, pTsuStore, factor, u32InputOffset, displayLength, localOffset, targets);
  }
  U32 n = a.u32NumberOfSamples[u];
  s_resample(a.pu8Data[u], n, u32ZoomInputOffset, u32ZoomInputSamplesToUse, pu8ZoomDestination,
             u32SizeOfZoomDestination);
  s_resample(a.pu8Data[u], n, u32DownScanvueInputOffset, u32DownScanvueInputSamplesToUse, pu8DownScanvueDestination,
             u32SizeOfDownScanvueDestination);
  if (pFishTargetList) S_FISHID_vCopyFishTargetList(pFishTargetList, &a.FishTargetList);
  vClearAccumulator(Beam, FALSE);
  L_MUTEX_Unlock(s_Resource[Beam]);
  return ACCUMULATOR_HAD_NEW_DATA;
}

U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam)
{
  if (Beam >= ACCUMULATOR_BEAMS) return 0;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_LockWait(s_Resource[Beam]);
  U32 d = a.u32SmoothedDepthInSamples;
  L_MUTEX_Unlock(s_Resource[Beam]);
  return d;
}

// ---- real-time column and 360 store ----

void T_N_PROCESS_vGetRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                       U32 u32InputSamplesToUse, U32 u32SizeOfDestination)
{
  if (!pu8DisplayDestination || Beam >= ACCUMULATOR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_LockWait(s_Resource[Beam]);
  s_resample(a.pu8RtsData, a.u32RtsSamples, u32InputOffset, u32InputSamplesToUse, pu8DisplayDestination,
             u32SizeOfDestination);
  L_MUTEX_Unlock(s_Resource[Beam]);
}

void T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                              U32 u32InputSamplesToUse, U32 u32SizeOfDestination, U32 u32column)
{
  if (!pu8DisplayDestination || Beam >= ACCUMULATOR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_LockWait(RES_MSS);
  s_resample(a.pu8RtsData, a.u32RtsSamples, u32InputOffset, u32InputSamplesToUse, pu8DisplayDestination,
             u32SizeOfDestination);
  if (u32column < MSS_COLUMNS) {
    // Only the ping's own samples: a column is read no further, and the store's pages past a
    // short sweep's range are never touched.
    const U32 n = a.u32RtsSamples < MSS_COLUMN_SAMPLES ? a.u32RtsSamples : MSS_COLUMN_SAMPLES;
    if (n > s_u32PPIStride) s_widenPPIStride(n);
    memcpy(s_ppiColumn(u32column), a.pu8RtsData, n);
    s_u32PPISamples[u32column] = n;
  }
  L_MUTEX_Unlock(RES_MSS);
}

void T_N_PROCESS_vFetchMssRtsDataForDisplay(U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
                                            U32 u32SizeOfDestination, U32 u32column)
{
  if (!pu8DisplayDestination) return;
  L_MUTEX_LockWait(RES_MSS);
  if (u32column < MSS_COLUMNS)
    s_resample(s_ppiColumn(u32column), s_u32PPISamples[u32column], u32InputOffset, u32InputSamplesToUse,
               pu8DisplayDestination, u32SizeOfDestination);
  else
    memset(pu8DisplayDestination, 0, u32SizeOfDestination);
  L_MUTEX_Unlock(RES_MSS);
}

// A column is read no further than its count, so the samples themselves need not be cleared (and
// the pages of a store no 360 view has used are never touched).
void T_N_PROCESS_vClearMssBuffer(void)
{
  memset(s_u32PPISamples, 0, sizeof s_u32PPISamples);
  s_u32PPIStride = 0;
}

// ---- noise ----

void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure)
{
  if (Beam >= NOISE_BEAMS) return;
  U32 elapsed = L_TIMER_GetElapsed(&s_TimeStamps[Beam]);
  U32& damped = s_u32DampedNoiseValue[Beam];
  if (u8NoiseMeasure > damped) {
    damped = u8NoiseMeasure;
  } else if (elapsed == 0) {
    damped = damped * 5 / 6;
  } else {
    U32 k = 500 / elapsed;
    damped = damped * k / (k + 1);
  }
  BOOLEAN& flag = bNoiseTooHighFlag[Beam];
  if (flag && damped <= u8NoiseThreshold[Beam]) flag = FALSE;
  else if (!flag && damped >= (U32)u8NoiseThreshold[Beam] + 25) flag = TRUE;
}
