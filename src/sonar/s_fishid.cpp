// Fish detection: echoes that rise steeply out of the water column between the surface
// clutter and the bottom, roughly symmetrical, as long as a transmit pulse allows, with a peak
// inside the window of the sensitivity's sizing table; then the per-column lists, the links
// to the same fish in earlier columns, and the fish alarm.
#include "s_fishid.h"

#include <stdlib.h>

#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_bottom.h"
#include "s_transducer.h"
#include "u_shutdown.h"

// Finds fish echoes in the samples of a ping and tracks them over a ring of columns.
// S_FISHID_vScanForFish limits the search between clutter and bottom, collects echoes with
// bFindNextPeak, and hands the strongest to the caller. Such lists can be merged and are then
// added to the history, where links to earlier columns decide which instance of a fish stays
// visible. S_FISHID_vCheckAlarm reads the newest column, so it belongs after the add. RES_FISHID
// guards the shared working list and the changes to the history made while adding columns.
static constexpr U32 TARGETS_PER_LIST = FISH_TARGETS_PER_PING, ZERO_RUN = 8, MAX_SENSITIVITY = 10, BROADVANE_TRANSDUCER = 3, KQII_TRANSDUCER = 11;
static constexpr float SALT_SEARCH_FLOOR_M = 30.0f;

// Working list of one scan, of which the first u8NumberOfTargets entries are valid. It is sorted
// by peak before the strongest are copied out.
typedef struct {
  U8 u8NumberOfTargets;
  FISH_TARGET target[FISH_POTENTIAL_TARGETS];
} POTENTIAL_FISH_TARGET_LIST;

// ---- sizing tables: u8MaxPeak, then small/medium/large for sensitivity 0..10 ----

static const FISH_SIZING_TABLE FishThresholdTable50kHzSalt = {
    208, {{120, 128, 136}, {109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95}, {69, 77, 85},
          {58, 66, 74}, {48, 56, 64}, {38, 46, 54}, {28, 36, 44}, {18, 26, 34}}};
static const FISH_SIZING_TABLE FishThresholdTable50kHzFresh = {
    175, {{72, 80, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71}, {50, 58, 66}, {45, 53, 61},
          {39, 47, 55}, {34, 42, 50}, {28, 36, 44}, {23, 31, 39}, {18, 26, 34}}};
static const FISH_SIZING_TABLE FishThresholdTable83kHzSalt = {
    208, {{130, 138, 146}, {120, 128, 136}, {109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95},
          {69, 77, 85}, {58, 66, 74}, {48, 56, 64}, {38, 46, 54}, {28, 36, 44}}};
static const FISH_SIZING_TABLE FishThresholdTable83kHzFresh = {
    175, {{82, 89, 98}, {77, 84, 93}, {72, 79, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71},
          {50, 58, 66}, {45, 53, 61}, {39, 47, 55}, {34, 42, 50}, {28, 36, 44}}};
// The KQII tables run two sensitivity steps ahead: row 0 here equals row 2 of
// FishThresholdTable83kHzSalt. Their maximum peak is also lower, here 178 against 208.
static const FISH_SIZING_TABLE FishThresholdTable83kHzSaltKQII = {
    178, {{109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95}, {69, 77, 85}, {58, 66, 74},
          {48, 56, 64}, {38, 46, 54}, {28, 36, 44}, {17, 25, 33}, {7, 15, 23}}};
static const FISH_SIZING_TABLE FishThresholdTable83kHzFreshKQII = {
    157, {{72, 79, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71}, {50, 58, 66}, {45, 53, 61},
          {39, 47, 55}, {34, 42, 50}, {28, 36, 44}, {23, 31, 39}, {18, 26, 34}}};
static const FISH_SIZING_TABLE FishThresholdTable200kHzSalt = {
    208, {{180, 192, 204}, {176, 188, 200}, {164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168},
          {108, 132, 156}, {92, 118, 144}, {78, 102, 128}, {66, 88, 110}, {56, 76, 94}}};
static const FISH_SIZING_TABLE FishThresholdTable200kHzFresh = {
    175, {{114, 130, 146}, {110, 126, 142}, {106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122},
          {82, 98, 114}, {74, 90, 106}, {66, 82, 98}, {60, 76, 92}, {56, 72, 88}}};
static const FISH_SIZING_TABLE FishThresholdTable200kHzSaltKQII = {
    198, {{164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168}, {108, 132, 156}, {92, 118, 144},
          {78, 102, 128}, {66, 88, 110}, {56, 76, 94}, {41, 68, 94}, {28, 55, 83}}};
static const FISH_SIZING_TABLE FishThresholdTable200kHzFreshKQII = {
    166, {{106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122}, {82, 98, 114}, {74, 90, 106},
          {66, 82, 98}, {60, 76, 92}, {56, 72, 88}, {50, 66, 82}, {44, 60, 76}}};
static const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzSalt = {
    208, {{176, 188, 200}, {164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168}, {108, 132, 156},
          {92, 118, 144}, {78, 102, 128}, {66, 88, 110}, {56, 76, 94}, {48, 64, 80}}};
static const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzFresh = {
    175, {{106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122}, {82, 98, 114}, {74, 90, 106},
          {66, 82, 98}, {60, 76, 92}, {56, 72, 88}, {52, 68, 84}, {48, 64, 80}}};
// Copied by value from the quad-beam table, so a change to that table changes this one as well.
static const FISH_SIZING_TABLE FishThresholdTableBroadvane455kHzSalt = FishThresholdTableQuadBeam455kHzSalt;
static const FISH_SIZING_TABLE FishThresholdTableBroadvane455kHzFresh = FishThresholdTableQuadBeam455kHzFresh;

// The minimum rise, in TVG steps, that opens an echo, by basic 26-microsecond sample.
static const SLOPETESTVALUE FishSlopeTestValues[4] = {{5, 240}, {4, 800}, {3, 2240}, {2, 4294967295u}};

// ---- module state ----

static POTENTIAL_FISH_TARGET_LIST ListOfPotentialTargets;  // under RES_FISHID
// Sets the direction in which s_newer and s_older walk the ring.
static BOOLEAN s_bReverseScroll;

// ---- distances ----

static U32 s_linkStepSamples(void) { return (304800 / g_u32SpeedOfSoundInWater + 13) / 26; }
// One and a half feet of two-way travel, rounded to 26-microsecond samples; the step above is half
// a foot. At 1500 m/s they are 23 and 8 samples.
static U32 s_linkCapSamples(void) { return (914400 / g_u32SpeedOfSoundInWater + 13) / 26; }
// Subtracts the smaller from the larger, since a negative unsigned difference would wrap to a huge
// distance.
static U32 s_absDiff(U32 a, U32 b) { return a > b ? a - b : b - a; }
static U8 s_maxU8(U8 a, U8 b) { return a > b ? a : b; }

// ---- the detector ----

static float fPeriodMicroSeconds(BEAM Beam)
{
  // Microseconds per transmit cycle: 5.0 corresponds to 200 kHz and 2.2026432 to about 454 kHz.
  if (Beam == BEAM_HIGH_FREQUENCY) return 5.0f;
  if (Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT) return 2.2026432f;
  U32 hz = S_TRANSDUCER_u32LFBeamFrequencyHertz();
  // An unknown frequency gives 0 instead of a division by zero. The length limits in s_echoBounds
  // then become 0 too, and no echo passes them.
  return hz ? 1000000.0f / (float)hz : 0.0f;
}

// Reads eight samples from the given index, so the caller must keep from + 7 inside the buffer.
static BOOLEAN s_zeroRun(const U8* s, U32 from)
{
  for (U32 k = 0; k < ZERO_RUN; k++)
    if (s[from + k]) return FALSE;
  return TRUE;
}

// The end of the surface clutter: the first run of eight zero samples above the bottom.
static U32 u32FindStartSearchIndex(const U8* pu8TvgdData, U32 u32DepthInSamples)
{
  for (U32 i = 0; i + ZERO_RUN - 1 < u32DepthInSamples; i++)
    if (s_zeroRun(pu8TvgdData, i)) return i;
  // Without a quiet run there is nothing to search: for a bottom at sample 100 the start becomes
  // 93 while the stop search goes down to 7, so the scan ends at once.
  return u32DepthInSamples > ZERO_RUN - 1 ? u32DepthInSamples - (ZERO_RUN - 1) : 0;
}

// The top of the bottom echo: the deepest run of eight zeros ending at or above the bottom.
static U32 u32FindStopSearchIndex(const U8* pu8TvgdData, U32 u32DepthInSamples)
{
  U32 n = u32DepthInSamples;
  while (n > ZERO_RUN - 1 && !s_zeroRun(pu8TvgdData, n - (ZERO_RUN - 1))) n--;
  // This is the last sample of the quiet run, so the rise of the bottom echo itself lies outside
  // the search. A result of 7 may also mean that no run was found.
  return n;
}

// The hold limits are the wider pair and decide which echoes are collected. The minimum and
// maximum travel with the fish in its criteria, for the stricter test in s_removeImplausible.
typedef struct {
  U32 u32MinHold, u32MaxHold, u32Minimum, u32Maximum;  // microseconds
  U8 u8Lowest, u8Highest;                              // the peak window, exclusive
} ECHO_BOUNDS;

// Rounds a time up to whole sample periods: 51 with a period of 26 gives 52. The period must not
// be 0, which vExtractFishFromReturnIntoList checks first.
static U32 s_roundUpToPeriod(U32 us, U32 p) { return p * ((p + us - 1) / p); }

// Scans from *pu32StartIndex for the next echo; TRUE with a candidate that passes the bounds,
// FALSE at the end of the search. *pbKeep tells whether the echo found is a fish.
static BOOLEAN bFindNextPeak(const U8* pu8Return, U32 u32SamplePeriodMicroseconds, U32* pu32StartIndex, U32 u32StopIndex,
                             TARGETCANDIDATE* pCandidate, const SLOPETESTVALUE* pSlopeTable, U32* pu32NextSlopeChange,
                             U8* pu8Slope)
{
  U32 i = *pu32StartIndex, p = u32SamplePeriodMicroseconds;
  for (;;) {
    // The slope is looked up again when the index reaches the next change, not for every sample.
    if (i >= *pu32NextSlopeChange) *pu8Slope = S_DEPTH_u8GetMinimumSlopeValue(pu32NextSlopeChange, i, pSlopeTable, p);
    // The stop test comes first, so i + 1 reaches at most the stop index. The rise must be greater
    // than the slope; a rise equal to it does not open an echo.
    if (i >= u32StopIndex || (S32)pu8Return[i + 1] > (S32)pu8Return[i] + *pu8Slope) break;
    i++;
  }
  if (i >= u32StopIndex) return FALSE;
  // The echo begins at the first sample after the rise and lasts until a sample falls below that
  // one's level.
  U32 s0 = i + 1, k = s0 + 1, peak = s0;
  U8 level = pu8Return[s0];
  while (k <= u32StopIndex && pu8Return[k] >= level) {
    // Of equal peaks the first one counts.
    if (pu8Return[k] > pu8Return[peak]) peak = k;
    k++;
  }
  U32 n = k - s0;
  *pu32StartIndex = k;
  // An echo that runs into the stop index has no end of its own and cannot be measured, so it is
  // dropped and the search is over.
  if (k >= u32StopIndex) return FALSE;
  // Position of the peak in tenths of the echo length, taken at the middle of the sample. With
  // five samples, a peak at offset 2 gives 5 and is central, while offset 1 gives 3 and is not. An
  // echo of one sample gives 5.
  U32 q = ((peak - s0) * 10 + 5) / n;
  *pCandidate = TARGETCANDIDATE{};
  pCandidate->u32StartIndex = s0;
  pCandidate->u32PeakIndex = peak;
  // A lopsided echo gets peak 0, which the caller's lower peak bound then rejects; the scan itself
  // goes on.
  pCandidate->u8TVGPeak = (q >= 4 && q <= 6) ? pu8Return[peak] : 0;
  pCandidate->u32ElongationMicroSeconds = p * n;
  return TRUE;
}

// A peak must exceed a threshold to reach its size: with 38, 46 and 54, a peak of 54 is medium, 47
// is medium and 46 is small. Peaks below u8Small also count as small; the bounds deal with those
// separately.
static U8 u8CategorizeAFish(U8 u8Peak, const FISH_SIZE_THRESHOLD* pThresh)
{
  if (u8Peak > pThresh->u8Large) return FISH_SIZE_LARGE;
  if (u8Peak > pThresh->u8Medium) return FISH_SIZE_MEDIUM;
  return FISH_SIZE_SMALL;
}

static void vAddFishToList(POTENTIAL_FISH_TARGET_LIST* pList, const FISH_TARGET* pFish)
{
  // Further fish are dropped silently when the list is full.
  if (pList->u8NumberOfTargets < FISH_POTENTIAL_TARGETS) pList->target[pList->u8NumberOfTargets++] = *pFish;
}

// By beam, frequency, transducer and water; none for a beam above 4.
static const FISH_SIZING_TABLE* s_sizingTable(const PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType)
{
  // Any water type other than fresh uses the salt tables.
  BOOLEAN salt = eWaterType != WATER_FRESH;
  switch (pReturn->Beam) {
    case BEAM_LOW_FREQUENCY:
      // Tested before the transducer, so 50 kHz uses its own tables with a KQII transducer too.
      if (pReturn->u32TransmitFrequencyHertz == 50000) return salt ? &FishThresholdTable50kHzSalt : &FishThresholdTable50kHzFresh;
      if (S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D) == KQII_TRANSDUCER)
        return salt ? &FishThresholdTable83kHzSaltKQII : &FishThresholdTable83kHzFreshKQII;
      return salt ? &FishThresholdTable83kHzSalt : &FishThresholdTable83kHzFresh;
    case BEAM_HIGH_FREQUENCY:
      if (S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D) == KQII_TRANSDUCER)
        return salt ? &FishThresholdTable200kHzSaltKQII : &FishThresholdTable200kHzFreshKQII;
      return salt ? &FishThresholdTable200kHzSalt : &FishThresholdTable200kHzFresh;
    case BEAM_SIDE_LEFT:
    case BEAM_SIDE_RIGHT:
      if (S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_SI) == BROADVANE_TRANSDUCER)
        return salt ? &FishThresholdTableBroadvane455kHzSalt : &FishThresholdTableBroadvane455kHzFresh;
      return salt ? &FishThresholdTableQuadBeam455kHzSalt : &FishThresholdTableQuadBeam455kHzFresh;
    case BEAM_DOWN_IMAGING: return salt ? &FishThresholdTableQuadBeam455kHzSalt : &FishThresholdTableQuadBeam455kHzFresh;
    default: return nullptr;
  }
}

static ECHO_BOUNDS s_echoBounds(const PING_DESCRIPTOR* pReturn, const FISH_SIZING_TABLE* t, U8 u8Sensitivity)
{
  U32 p = pReturn->u32SamplePeriodMicroSeconds;
  // Length of the transmit pulse, from which the length limits follow. At 200 kHz, 20 cycles last
  // 100 microseconds. With a period of 26 the minimum is 150 rounded up to 156 and the maximum
  // 1000 rounded up to 1014, while the hold limits are 117 and 1267.
  U32 tx = (U32)(fPeriodMicroSeconds(pReturn->Beam) * (float)pReturn->u8TransmitCycles);
  ECHO_BOUNDS b;
  b.u32Maximum = s_roundUpToPeriod(10 * tx, p);
  b.u32MaxHold = b.u32Maximum * 5 / 4;
  b.u32Minimum = s_roundUpToPeriod((U32)(1.5f * (float)tx), p);
  b.u32MinHold = b.u32Minimum * 3 / 4;
  // A quarter below the small threshold, so that weak echoes of a fish already being tracked are
  // still collected.
  b.u8Lowest = (U8)(t->Table[u8Sensitivity].u8Small * 3 / 4);
  U32 high = t->u8MaxPeak * 5 / 4;
  // Limited to fit a byte: 208 gives 260 and becomes 255, 175 gives 218. As the bound is
  // exclusive, a peak of 255 is rejected in either case.
  b.u8Highest = (U8)(high < 255 ? high : 255);
  return b;
}

static FISH_TARGET s_targetOf(const TARGETCANDIDATE& c, const PING_DESCRIPTOR* pReturn, const FISH_SIZING_TABLE* t,
                              U8 u8Sensitivity, const ECHO_BOUNDS& b)
{
  FISH_TARGET f = {};
  f.u32DepthInSamples = c.u32PeakIndex;
  f.u8Size = u8CategorizeAFish(c.u8TVGPeak, &t->Table[u8Sensitivity]);
  f.u8Peak = c.u8TVGPeak;
  f.beam = pReturn->Beam;
  f.bIgnoreThisFish = FALSE;
  f.bIdPlusThisFish = pReturn->Beam == BEAM_SIDE_LEFT || pReturn->Beam == BEAM_SIDE_RIGHT ? FALSE : TRUE;
  // The limits are stored with the fish, so s_removeImplausible can judge it later without the
  // table. The values must follow the member order of the criteria type.
  f.criteria = {t->Table[u8Sensitivity].u8Small, t->u8MaxPeak, FALSE, b.u32Minimum, b.u32Maximum,
                c.u32ElongationMicroSeconds};
  f.pPreviousInstance = nullptr;
  return f;
}

static void vExtractFishFromReturnIntoList(PING_DESCRIPTOR* pReturn, POTENTIAL_FISH_TARGET_LIST* pList,
                                           U32 u32DepthInMicroSeconds, WATER_TYPE eWaterType, U8 u8FishSensitivity)
{
  // Emptied before the early return below, so a ping without samples or period yields no fish
  // instead of those of the last scan.
  pList->u8NumberOfTargets = 0;
  if (pReturn->Beam > BEAM_DOWN_IMAGING) {
    ERROR_error(__FILE__, __LINE__, "Invalid beam");
    U_RESET_vReset(FALSE, FALSE);
  }
  U32 p = pReturn->u32SamplePeriodMicroSeconds, count = pReturn->u32NumberOfSamples;
  if (count > PING_SAMPLE_BUFFER_BYTES) count = PING_SAMPLE_BUFFER_BYTES;
  if (p == 0 || count == 0) return;
  const FISH_SIZING_TABLE* table = s_sizingTable(pReturn, eWaterType);
  ECHO_BOUNDS bounds = s_echoBounds(pReturn, table, u8FishSensitivity);
  // A bottom below the ping's last sample is searched to the last sample only.
  U32 b = (u32DepthInMicroSeconds + p / 2) / p;
  if (b > count - 1) b = count - 1;
  const U8* s = pReturn->pu8TvgdData;
  // A next slope change of 0 makes bFindNextPeak look up the slope on its first step.
  U32 i = u32FindStartSearchIndex(s, b), stop = u32FindStopSearchIndex(s, b), held = 0, nextSlope = 0;
  U8 slope = 0;
  TARGETCANDIDATE candidates[FISH_POTENTIAL_TARGETS], c;
  while (bFindNextPeak(s, p, &i, stop, &c, FishSlopeTestValues, &nextSlope, &slope)) {
    U32 e = c.u32ElongationMicroSeconds;
    // The peak bounds are exclusive and the length bounds inclusive.
    if (c.u8TVGPeak > bounds.u8Lowest && c.u8TVGPeak < bounds.u8Highest && e >= bounds.u32MinHold && e <= bounds.u32MaxHold)
      S_DEPTH_vAddCandidateToList(candidates, &held, &c, FISH_POTENTIAL_TARGETS);
  }
  for (U32 k = 0; k < held; k++) {
    FISH_TARGET f = s_targetOf(candidates[k], pReturn, table, u8FishSensitivity, bounds);
    vAddFishToList(pList, &f);
  }
}

static int iCompareTargets(const void* pTarget1, const void* pTarget2)
{
  // Negative when the first peak is higher, so qsort puts the strongest fish first. The byte
  // values cannot overflow the subtraction.
  return (int)((const FISH_TARGET*)pTarget2)->u8Peak - (int)((const FISH_TARGET*)pTarget1)->u8Peak;
}

void S_FISHID_vScanForFish(FISH_TARGET_LIST* pFishTargetList, PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType,
                           U8 u8FishSensitivity)
{
  // Keeps the sensitivity inside the eleven rows of a sizing table.
  if (u8FishSensitivity > MAX_SENSITIVITY) u8FishSensitivity = MAX_SENSITIVITY;
  float d = pReturn->fDepthMetres;
  // In salt water the low-frequency search covers the upper 80 % of the depth, but at least 30 m:
  // 50 m becomes 40 m, and 35 m becomes 30 m rather than 28 m.
  if (eWaterType != WATER_FRESH && pReturn->Beam == BEAM_LOW_FREQUENCY && d >= SALT_SEARCH_FLOOR_M)
    d = 0.8f * d > SALT_SEARCH_FLOOR_M ? 0.8f * d : SALT_SEARCH_FLOOR_M;
  // Two-way travel time: 30 m at 1500 m/s is 40000 microseconds. A negative depth becomes 0 on the
  // next line, since it has no valid unsigned value.
  float us = d * 2000000.0f / (float)g_u32SpeedOfSoundInWater;
  U32 u32DepthInMicroSeconds = us > 0 ? (U32)us : 0;
  // Held until the result is copied out, because all scans share one working list.
  L_MUTEX_LockWait(RES_FISHID);
  POTENTIAL_FISH_TARGET_LIST& l = ListOfPotentialTargets;
  vExtractFishFromReturnIntoList(pReturn, &l, u32DepthInMicroSeconds, eWaterType, u8FishSensitivity);
  // Sorted before the cut to TARGETS_PER_LIST, so the weakest fish are the ones lost. The
  // resulting list is therefore not in depth order.
  if (l.u8NumberOfTargets > 1) qsort(l.target, l.u8NumberOfTargets, sizeof l.target[0], iCompareTargets);
  pFishTargetList->bSimulatedFishList = FALSE;
  pFishTargetList->u8NumberOfTargets = l.u8NumberOfTargets < TARGETS_PER_LIST ? l.u8NumberOfTargets : TARGETS_PER_LIST;
  for (U32 k = 0; k < pFishTargetList->u8NumberOfTargets; k++) pFishTargetList->target[k] = l.target[k];
  L_MUTEX_Unlock(RES_FISHID);
}

// ---- column lists ----

static U32 s_count(const FISH_TARGET_LIST* l)
{
  // Limits a count that exceeds the array, so loops over a list stay within its targets.
  return l->u8NumberOfTargets < TARGETS_PER_LIST ? l->u8NumberOfTargets : TARGETS_PER_LIST;
}

// A new fish closer than half a foot to a visible one is absorbed by it: at a step of 8 samples,
// 100 and 107 merge but 100 and 108 do not. The existing fish keeps its depth and takes the larger
// size and beam number. Hidden fish are appended without comparison. Depths are compared as sample
// numbers, so both lists need the same sample period.
void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish)
{
  U32 step = s_linkStepSamples();
  L_MUTEX_LockWait(RES_FISHID);
  for (U32 n = 0; n < s_count(pNewFish); n++) {
    const FISH_TARGET& t = pNewFish->target[n];
    BOOLEAN absorbed = FALSE;
    for (U32 e = 0; !t.bIgnoreThisFish && !absorbed && e < s_count(pExistingFish); e++) {
      FISH_TARGET& x = pExistingFish->target[e];
      if (x.bIgnoreThisFish || s_absDiff(x.u32DepthInSamples, t.u32DepthInSamples) >= step) continue;
      x.u8Size = s_maxU8(x.u8Size, t.u8Size);
      x.beam = s_maxU8(x.beam, t.beam);
      absorbed = TRUE;
    }
    // Fish that no longer fit are dropped. An appended fish can itself absorb later ones of the
    // new list.
    if (!absorbed && pExistingFish->u8NumberOfTargets < FISH_TARGETS_PER_PING)
      pExistingFish->target[pExistingFish->u8NumberOfTargets++] = t;
  }
  // One simulated part marks the whole list, which then skips linking and the plausibility test
  // when added to the history.
  if (pNewFish->bSimulatedFishList) pExistingFish->bSimulatedFishList = TRUE;
  L_MUTEX_Unlock(RES_FISHID);
}

// Takes no lock, as the history functions call it while holding RES_FISHID. Entries above the
// count keep their old contents, and pPreviousInstance is copied as it stands.
void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource)
{
  pDestination->u8NumberOfTargets = (U8)s_count(pSource);
  pDestination->bSimulatedFishList = pSource->bSimulatedFishList;
  for (U32 k = 0; k < pDestination->u8NumberOfTargets; k++) pDestination->target[k] = pSource->target[k];
}

// ---- history ----

static constexpr U16 LAST_COLUMN = (U16)(FISH_HISTORY_LENGTH - 1);

static U16 s_back(U16 i) { return i == 0 ? LAST_COLUMN : (U16)(i - 1); }
static U16 s_ahead(U16 i) { return i == LAST_COLUMN ? 0 : (U16)(i + 1); }
// With reverse scrolling the ring is filled downwards, so the newer column has the lower index,
// apart from the wrap at the ends.
static U16 s_newer(U16 i) { return s_bReverseScroll ? s_back(i) : s_ahead(i); }
static U16 s_older(U16 i) { return s_bReverseScroll ? s_ahead(i) : s_back(i); }

void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory)
{
  // Column 0 starts as an empty newest column, so the first add writes to its neighbour.
  pFishTargetHistory->u16IndexToMostRecentTargets = 0;
  for (FISH_TARGET_LIST& l : pFishTargetHistory->Items) {
    l.u8NumberOfTargets = 0;
    l.bSimulatedFishList = FALSE;
  }
}

// Stored columns are not moved; from the next add on, older ones are sought on the other side of
// the newest index.
void S_FISHID_vSetReverseScroll(BOOLEAN bState) { s_bReverseScroll = bState; }
BOOLEAN S_FISHID_bReverseScroll(void) { return s_bReverseScroll; }

// Hides one of the two instances, so a fish is shown once, and gives the larger size to the one
// that stays visible.
static void s_link(FISH_TARGET& t, FISH_TARGET& old)
{
  t.pPreviousInstance = &old;
  if (old.beam == BEAM_HIGH_FREQUENCY) t.beam = BEAM_HIGH_FREQUENCY;
  // The old instance is already hidden, so the new one is hidden with it.
  if (old.bIgnoreThisFish) {
    t.bIgnoreThisFish = TRUE;
  } else if (old.u32DepthInSamples + 16 < t.u32DepthInSamples) {
    t.bIgnoreThisFish = TRUE;
    old.u8Size = s_maxU8(old.u8Size, t.u8Size);
  } else {
    old.bIgnoreThisFish = TRUE;
    t.u8Size = s_maxU8(t.u8Size, old.u8Size);
  }
}

// Links each new fish not yet linked to the fish of one earlier column within the limit.
static void vCheckNewTargetsAgainstHistory(FISH_TARGET_LIST* PreviousTargets, FISH_TARGET_LIST* CurrentTargets,
                                           U32 u32Limit)
{
  for (U32 n = 0; n < s_count(CurrentTargets); n++) {
    FISH_TARGET& t = CurrentTargets->target[n];
    // A fish linked in a nearer column is not linked again further back, so the most recent match
    // wins.
    if (t.bIgnoreThisFish || t.pPreviousInstance) continue;
    for (U32 o = 0; o < s_count(PreviousTargets); o++) {
      FISH_TARGET& old = PreviousTargets->target[o];
      // Removed echoes were judged not to be fish, so nothing may link to them.
      if (old.criteria.bRemovedFish || s_absDiff(old.u32DepthInSamples, t.u32DepthInSamples) >= u32Limit) continue;
      // A hidden old fish counts only if it is shallower than the new one; at the same depth or
      // deeper it does not hide the new fish.
      if (!old.bIgnoreThisFish || old.u32DepthInSamples < t.u32DepthInSamples) s_link(t, old);
    }
  }
}

// A new fish seen for the first time must pass the detector's own bounds to be shown.
static void s_removeImplausible(FISH_TARGET_LIST* l)
{
  for (U32 n = 0; n < s_count(l); n++) {
    FISH_TARGET& t = l->target[n];
    // A link to an earlier column is accepted as evidence, so a fish already tracked may fall
    // outside the strict limits.
    if (t.pPreviousInstance) continue;
    const FISH_CRITERIA& c = t.criteria;
    // The strict counterpart of the wider bounds used for collecting. With a small threshold of
    // 56, an echo of peak 50 is collected because it exceeds 42, but unless linked it is hidden
    // here.
    BOOLEAN peakOk = t.u8Peak > c.u8MinPeakAmplitude && t.u8Peak < c.u8MaxPeakAmplitude;
    BOOLEAN lengthOk = c.u32ElongationUs >= c.u32MinElongationUs && c.u32ElongationUs <= c.u32MaxElongationUs;
    if (peakOk && lengthOk) continue;
    t.bIgnoreThisFish = TRUE;
    t.criteria.bRemovedFish = TRUE;
    t.pPreviousInstance = &t;  // only its being set is ever used
  }
}

// The links and flags are written into the caller's list first, and that list is then copied into
// the next column.
void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList)
{
  L_MUTEX_LockWait(RES_FISHID);
  FISH_TARGET_HISTORY& h = *pFishTargetHistory;
  // The remainder keeps a bad stored index inside the ring.
  U16 recent = h.u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH, index = s_newer(recent);
  if (!pFishTargetList->bSimulatedFishList) {
    U32 step = s_linkStepSamples(), cap = s_linkCapSamples();
    U16 col = recent;
    for (U32 k = 0; k < FISH_LOOK_BACK_COLUMNS; k++, col = s_older(col)) {
      // The allowed change of depth grows by half a foot per column back, up to the cap: at 1500
      // m/s 8, 16 and then 23 samples.
      U32 limit = step * (k + 1) < cap ? step * (k + 1) : cap;
      vCheckNewTargetsAgainstHistory(&h.Items[col], pFishTargetList, limit);
    }
    // Must follow the linking, since it judges the fish that found no earlier instance.
    s_removeImplausible(pFishTargetList);
  }
  S_FISHID_vCopyFishTargetList(&h.Items[index], pFishTargetList);
  h.u16IndexToMostRecentTargets = index;
  L_MUTEX_Unlock(RES_FISHID);
}

// Repeats the newest column in the next one, with the visible fish moving along into the copy.
void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory)
{
  L_MUTEX_LockWait(RES_FISHID);
  FISH_TARGET_HISTORY& h = *pFishTargetHistory;
  U16 recent = h.u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH, index = s_newer(recent);
  FISH_TARGET_LIST& from = h.Items[recent];
  FISH_TARGET_LIST& to = h.Items[index];
  // Copied before the originals are hidden below; the other way round the copies would be hidden
  // too.
  S_FISHID_vCopyFishTargetList(&to, &from);
  for (U32 k = 0; k < s_count(&to); k++) {
    // The link marks the copy as already known, so it does not set off the fish alarm again.
    to.target[k].pPreviousInstance = &from.target[k];
    from.target[k].bIgnoreThisFish = TRUE;
  }
  h.u16IndexToMostRecentTargets = index;
  L_MUTEX_Unlock(RES_FISHID);
}

void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory)
{
  L_MUTEX_LockWait(RES_FISHID);
  FISH_TARGET_HISTORY& h = *pFishTargetHistory;
  U16 index = s_newer(h.u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH);
  // The slot may still hold an old column, so its count and flag are reset; the targets beyond the
  // count are not read.
  h.Items[index].u8NumberOfTargets = 0;
  h.Items[index].bSimulatedFishList = FALSE;
  h.u16IndexToMostRecentTargets = index;
  L_MUTEX_Unlock(RES_FISHID);
}

// ---- alarm ----

void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize)
{
  const FISH_TARGET_LIST& l = pTargetHistory->Items[pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH];
  BOOLEAN found[3] = {FALSE, FALSE, FALSE};
  for (U32 k = 0; k < s_count(&l); k++) {
    const FISH_TARGET& t = l.target[k];
    // Hidden fish and those linked to an earlier column are skipped, so a fish raises the alarm
    // when it first appears. The size test keeps the index inside found.
    if (!t.bIgnoreThisFish && !t.pPreviousInstance && t.u8Size <= FISH_SIZE_LARGE) found[t.u8Size] = TRUE;
  }
  if (FishAlarmSize == FISH_SIZE_ALARM_OFF) return;
  // At most one signal is given, for the largest size that the setting admits: with medium and
  // small fish and the SML setting, only the medium one is signalled.
  if (found[FISH_SIZE_LARGE]) L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
  else if (FishAlarmSize != FISH_SIZE_ALARM_L && found[FISH_SIZE_MEDIUM]) L_SEMA_Signal(SEMA_FISH_ALARM_MEDIUM);
  else if (FishAlarmSize == FISH_SIZE_ALARM_SML && found[FISH_SIZE_SMALL]) L_SEMA_Signal(SEMA_FISH_ALARM_SMALL);
}
