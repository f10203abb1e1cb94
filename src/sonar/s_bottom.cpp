// Bottom detection and the 2-D bottom tracker.
#include "s_bottom.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "h_database.h"
#include "s_depthalgorithms.h"

// Read at each conversion, so a change takes effect at once. It must not be 0, because s_idxFeet
// divides by it.
U32 g_u32SpeedOfSoundInWater = 1463;

enum {
  MAX_SAMPLES = PING_SAMPLE_BUFFER_BYTES,
  AVERAGE_SLACK = 64,  // the leading-edge search looks up to 40 samples past a peak
  DEPTH_RING = 5,
  // Any index above 10 marks the history as empty; S_DEPTH_u32MedianFilt then refills it.
  NO_HISTORY = 22,
  // This and HOLD_LOCKED lie above every list index, so the test sel >= count catches both.
  NO_CHOICE = 255,
  HOLD_LOCKED = 254,
};

static U32 s_antiLog[256], s_antiLogAmp[256];
// Runs during static initialisation, so static initialisers in other files must not rely on the
// tables being filled.
static const bool s_tablesBuilt = [] {
  for (int i = 0; i < 256; i++) {
    // A factor of 10 for about every 28 steps of i: entry 0 is 4, entry 255 the largest U32.
    s_antiLog[i] = (U32)llround(4294967295.0 * pow(10.0, 9.0 * (i - 255) / 255.0));
    s_antiLogAmp[i] = (U32)llround(16.0 * pow(2.0, i / 17.0));
  }
  s_antiLog[255] = 4294967295u;
  return true;
}();
const U32* const g_pu32AntiLogTable = s_antiLog;
const U32* const PU32_ANTI_LOG_TABLE_AMP = s_antiLogAmp;
// The last row reaches the largest U32 and so ends the search loops of
// S_DEPTH_u8GetMinimumSlopeValue, which have no other bound.
const SLOPETESTVALUE g_BottomSlopeTestValues[4] = {{5, 240}, {4, 800}, {3, 2240}, {2, 4294967295u}};

static U8 s_u8ExpAveragedData[BOTTOM_BEAMS][MAX_SAMPLES + AVERAGE_SLACK];
static BOOLEAN s_bInitialized[BOTTOM_BEAMS];
static U32 s_u32ExpAvSamples[BOTTOM_BEAMS];
// One buffer for all beams, rewritten by each ping: a whole curve, or entry 0 alone in mean mode.
// Nothing here locks it, so pings must be processed one at a time.
static U8 u8Threshold[MAX_SAMPLES + 1];
static BOOLEAN m_bUseEngergyAbvThreshold = TRUE;
static U32 u32Depth[BOTTOM_BEAMS][DEPTH_RING];
static U32 u32Timestamp[BOTTOM_BEAMS][DEPTH_RING];
static int nIndex[BOTTOM_BEAMS];
static BottomTracker2018 bottomTrackerData[BOTTOM_BEAMS];
static BOTTOMTRACKER BottomTrackerInfo[BOTTOM_BEAMS];
static BOOLEAN s_bBottomTracker2018Initialized;

// ---- threshold curve ----

static U8 s_median25(const U8* D, U32 n, S32 first, S32 step)
{
  U8 w[25];
  for (S32 k = 0; k < 25; k++) {
    // Positions outside the ping count as 0 and pull the median down near its ends.
    S32 i = first + k * step;
    w[k] = (i >= 0 && (U32)i < n) ? D[i] : 0;
  }
  std::nth_element(w, w + 12, w + 25);  // the 13th smallest
  return w[12];
}

static U8 s_atLeast10(U8 v) { return v < 10 ? 10 : v; }

static void s_interpolate(U8* T, S32 pos, S32 end, S32 d)
{
  // Slope in 1/65536 per sample. From 20 to 30 over d = 20 it is 32768, so the fifth sample gets
  // 20 + 2 = 22.
  S32 slope = (((S32)T[end] - (S32)T[pos]) * 65536) / d;
  for (S32 j = 1; j < end - pos; j++) {
    S32 v = T[pos] + ((j * slope) >> 16);
    T[pos + j] = (U8)(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

static void s_deviationLift(U8* T, const U8* D, U32 n, S32 half)
{
  // 89,000 samples of at most 255 fit 32-bit sums; the loop has no branch.
  U32 deviation = 0, excess = 0, above = 0;
  for (S32 i = 120; i < (S32)n - half; i++) {
    S32 diff = (S32)D[i] - (S32)T[i];
    U32 over = diff > 0;
    deviation += (U32)(diff < 0 ? -diff : diff);
    excess += over * (U32)diff;
    above += over;
  }
  S64 span = (S64)n - half - 120;
  // The lift is the mean excess of the samples above the curve: excesses of 10, 20 and 30 give 20.
  // If no sample is above, the mean absolute deviation is used instead.
  U64 lift64 = above ? excess / above : (span > 0 ? deviation / (U64)span : 0u);
  U32 lift = (U32)(lift64 & 0xFF);
  for (U32 i = 0; i < n; i++) {
    U32 v = T[i] + lift;
    T[i] = (U8)(v > 255 ? 255 : v);
  }
}

static void s_nearFieldRamp(U8* T, const U8* R, U32 n)
{
  // Counts saturated raw samples from 30 to 199 and stops at 11. More than 10 of them lower the
  // start of the ramp by 30 instead of 15.
  U32 top = n < 200 ? n : 200, k = 0;
  for (U32 i = 30; i < top && k <= 10; i++)
    if (R[i] == 255) k++;
  S32 o = k > 10 ? 30 : 15;
  S32 start = T[0] > o ? (S32)T[0] - o : 0;
  // The ramp aims at T[200], so the curve needs more than 200 entries, but only the first 150 are
  // replaced. T[0] 40 and T[200] 60 with offset 15 start it at 25 and give 42 at sample 100.
  S32 slope = (((S32)T[200] - start) * 65536) / 200;
  for (S32 i = 0; i < 150; i++) {
    S32 v = start + ((i * slope) >> 16);
    T[i] = (U8)(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

void S_DEPTH_vMedianThresholdDepthDep2018b(const PING_DESCRIPTOR* pPing, U8* T, const U8* D)
{
  U32 n = pPing->u32NumberOfSamples;
  if (n > MAX_SAMPLES) n = MAX_SAMPLES;
  U8 v = s_atLeast10(s_median25(D, n, 0, 10));
  memset(T, v, 122);
  // half is 12 steps and length 25 steps, the reach of one median; d is the distance between
  // support points, pos the last of them and end the next.
  S32 step = 10, half = 120, length = 250, d = 20, pos = 120, end = 140;
  while (end < (S32)n - half) {
    // The window is centred on end, and the loop condition keeps its far side within the ping.
    v = s_atLeast10(s_median25(D, n, end - half, step));
    T[end] = v;
    s_interpolate(T, pos, end, d);
    if (end < (S32)n / 2) {
      // Spacing and window widen with depth, in the first half of the ping only. At sample 140 d
      // is 20 and step 10, at 320 they are 35 and 20; from 500 on d stays at 50.
      if (d != 50) d = (30 * end - 4200) / 360 + 20 < 50 ? (30 * end - 4200) / 360 + 20 : 50;
      if (end <= 500) step = (20 * end - 2800) / 360 + 10;
      else if (end <= 1499) step = (end - 500) / 25 + 30;
      half = 12 * step;
      length = 25 * step;
    }
    pos = end;
    end += d;
  }
  // Past the last support point the window no longer fits, so the last median is held to the end.
  for (U32 k = (U32)pos + 1; k < n; k++) T[k] = v;
  if ((S32)n > length) s_deviationLift(T, D, n, half);
  // Must come after the lift, because the ramp is drawn from the lifted T[0] and T[200].
  s_nearFieldRamp(T, pPing->pu8RawSonarData, n);
}

// ---- candidates ----

void S_DEPTH_vSetEnergyCriteriaFlag(BOOLEAN bEngeryAboveThreshold)
{
  // Selects the sort key of the candidate list and is also handed to the window test of the
  // imaging beams.
  m_bUseEngergyAbvThreshold = bEngeryAboveThreshold;
}

static U64 s_key(const TARGETCANDIDATE& c) { return m_bUseEngergyAbvThreshold ? c.u64Energy : c.u64EnergyTotal; }

void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* list, U32* pu32Count, const TARGETCANDIDATE* pCandidate, U32 size)
{
  // The list runs from the highest key down, and a new candidate goes before its equals: 50 added
  // to 90, 50, 30 lands at index 1.
  U32 n = *pu32Count, at = n;
  for (U32 i = 0; i < n; i++)
    if (s_key(list[i]) <= s_key(*pCandidate)) {
      at = i;
      break;
    }
  // Weaker than everything in a full list, so it is dropped.
  if (at >= size) return;
  // In a full list the shift overwrites the last entry, which is the weakest.
  U32 last = n < size ? n : size - 1;
  for (U32 i = last; i > at; i--) list[i] = list[i - 1];
  list[at] = *pCandidate;
  if (n < size) *pu32Count = n + 1;
}

U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32Next, U32 u32Samples, const SLOPETESTVALUE* t, U32 period)
{
  U32 i = 0;
  if (period == 26) {
    while (t[i].u32ValidUntilSample < u32Samples) i++;
    *pu32Next = t[i].u32ValidUntilSample + 1;
  } else {
    // Converts to the table's 26 microsecond samples. With period 52, sample 200 becomes 400 and
    // falls in the row up to 800; the next change is then reported at sample 401.
    U32 b = (U32)((U64)u32Samples * period / 26);
    while (t[i].u32ValidUntilSample < b) i++;
    *pu32Next = (U32)(((U64)t[i].u32ValidUntilSample * 26 + period - 1) / period + 1);
  }
  return t[i].u8MinimumSlope;
}

// Sample index of a depth of f feet below the transducer face, with the ping's depth offset.
static U32 s_idxFeet(const PING_DESCRIPTOR* p, float f)
{
  // 609600 / speed is the two-way time of one foot in microseconds, about 417 at 1463 m/s. Half a
  // period is added so that the division rounds: 4 feet without offset at period 26 is sample 64.
  U32 x = (U32)((p->fDepthOffsetFeet + f) * 609600.0f / (float)g_u32SpeedOfSoundInWater +
                (float)(p->u32SamplePeriodMicroSeconds / 2));
  return x / p->u32SamplePeriodMicroSeconds;
}

static float s_depthOfSample(const PING_DESCRIPTOR* p, U32 i)
{
  // Half the two-way time multiplied by the speed, in metres and without the depth offset: sample
  // 1000 at period 26 is about 19 m.
  return (float)(p->u32SamplePeriodMicroSeconds * i) * (float)g_u32SpeedOfSoundInWater * 0.0000005f;
}

typedef struct {
  const PING_DESCRIPTOR* pPing;
  const U8* D;
  const U8* R;
  // The clamped count; it can be smaller than the count in pPing, so the search loops must use
  // this one.
  U32 n;
  BOOLEAN bCurve;
  float fLowerLimit;
  BOOLEAN bLowerLimit;
  // Sample indexes of 4, 10 and 20 feet, set once the threshold is known.
  U32 f4, f10, f20;
} SEARCH;

static U32 s_thr(const SEARCH& s, U32 i) { return s.bCurve ? u8Threshold[i] : u8Threshold[0]; }

static U32 s_minimumElongation(const SEARCH& s, U32 peak)
{
  // Minimum widths in microseconds. The row follows the depth of the peak, split at 10 and 20
  // feet, and the column the frequency and transducer. At 80 kHz between 10 and 20 feet a target
  // needs 600, which is 24 samples at period 26.
  static const U32 table[3][5] = {{300, 100, 200, 200, 100}, {600, 200, 400, 400, 200}, {800, 267, 600, 600, 300}};
  static const U8 groupS[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
  U32 f = s.pPing->u32TransmitFrequencyHertz, x = s.pPing->u8Transducer, column;
  BOOLEAN inS = FALSE;
  for (U8 g : groupS) inS = inS || g == x;
  if (f <= 99999) column = 0;
  else if (f >= 100001 && f <= 249999) column = x == 27 ? 1 : 2;
  else if (f >= 250001 && f <= 499999) column = inS ? 3 : 4;
  else return 0;
  U32 row = s.f10 > peak ? 0 : s.f20 > peak ? 1 : 2;
  return table[row][column];
}

static BOOLEAN s_isNoise(const SEARCH& s, U32 start, U32 end)
{
  if (start + 2 >= end - 2) return FALSE;
  // Counts how often the single samples cross the threshold, although their moving average stays
  // above it. A sample equal to the threshold keeps the previous state.
  int state = 0, x = 0;  // 1 over, -1 under
  for (U32 i = start + 2; i <= end - 3; i++) {
    U32 t = s_thr(s, i);
    int now = s.D[i] > t ? 1 : s.D[i] < t ? -1 : state;
    if (i > start + 2 && now != state && state != 0) x++;
    state = now;
  }
  // Noise means over 45 crossings, or fewer than three samples per crossing: with end - 1 - start
  // = 30, ten crossings pass and eleven do not.
  return x > 45 || (S32)(end - 1 - start) < 3 * x;
}

static BOOLEAN s_keepTarget(const SEARCH& s, U32 start, U32 end, U32 peak)
{
  const PING_DESCRIPTOR* p = s.pPing;
  // At 4 feet or less an echo needs a raw peak above 230; strictly above that depth, in pings of
  // up to 1499 samples, more than 210 is enough.
  if (s.f4 >= peak && !(s.R[peak] > 230 || (s.f4 > peak && s.R[peak] > 210 && s.n <= 1499))) return FALSE;
  if (p->u32SamplePeriodMicroSeconds * (end - start) < s_minimumElongation(s, peak)) return FALSE;
  if (s_isNoise(s, start, end)) return FALSE;
  // Applies only if the 'YSLD' limit was fetched. The allowed threshold falls with depth, from 255
  // at sample 0 to 170 at sample 5000.
  if (s.bCurve && s.bLowerLimit && (double)u8Threshold[peak] > 255.0 / (1.0 + 0.0001 * peak) &&
      s_depthOfSample(p, peak) > s.fLowerLimit)
    return FALSE;
  return TRUE;
}

static U32 s_halfWidth(const SEARCH& s, U32 i, U32* pShift)
{
  float depth = s_depthOfSample(s.pPing, i);
  // The window is 2W samples and 2W equals 1 << shift, so S >> shift is its mean. The two values
  // must be changed together.
  if (depth > 750) return *pShift = 6, 32;
  if (depth > 500) return *pShift = 5, 16;
  if (depth > 250) return *pShift = 4, 8;
  return *pShift = 3, 4;
}

// Walks the samples from i and adds every surviving target to the list.
static void s_searchTargets(const SEARCH& s, U32 i, TARGETCANDIDATE* list, U32* pCount)
{
  const U8* D = s.D;
  for (;;) {
    // The window sum is rebuilt for each target because W grows with depth; within one target W
    // stays fixed.
    U32 shift, W = s_halfWidth(s, i, &shift);
    // The first test keeps n - W from wrapping below 0 in the second.
    if (s.n <= W || i >= s.n - W) return;
    U32 S = 0;
    for (S32 k = -(S32)W; k < (S32)W; k++) S += D[(S32)i + k < 0 ? 0 : i + k];
    // Moves the window from i - W .. i + W - 1 by one sample. The callers check i < n - W first,
    // so D[i + W] stays inside the ping; on the left, sample 0 stands in for missing ones.
    auto slide = [&] { S = S + D[i + W] - D[i >= W ? i - W : 0]; i++; };
    while (i < s.n - W && (S >> shift) < s_thr(s, i)) slide();
    if (i >= s.n - W) return;
    TARGETCANDIDATE c = {};
    U32 start = i;
    c.u8TVGPeak = D[start];
    c.u8RawPeak = s.R[start];
    c.u32PeakIndex = start;
    while (i < s.n - W && (S >> shift) >= s_thr(s, i)) {
      // The loop condition keeps this index from going negative. Energy sums the excess over the
      // threshold, EnergyTotal the samples themselves.
      c.u64Energy += g_pu32AntiLogTable[(S >> shift) - s_thr(s, i)];
      c.u64EnergyTotal += g_pu32AntiLogTable[D[i]];
      if (D[i] > c.u8TVGPeak) c.u8TVGPeak = D[i];
      // The peak index follows the raw data, not the gained data, and the first of equal peaks is
      // kept.
      if (s.R[i] > c.u8RawPeak) c.u8RawPeak = s.R[i], c.u32PeakIndex = i;
      slide();
    }
    U32 end = i;
    // i already stands behind the rejected target, so the search goes on from there.
    if (!s_keepTarget(s, start, end, c.u32PeakIndex)) continue;
    c.u32StartIndex = start;
    // end is the first sample below the threshold, or the point where the window reaches the end
    // of the ping.
    c.u32StopIndex = end - 1;
    c.u32ElongationMicroSeconds = s.pPing->u32SamplePeriodMicroSeconds * (end - start);
    S_DEPTH_vAddCandidateToList(list, pCount, &c, BOTTOM_CANDIDATES);
  }
}

// ---- the 2-D tracker ----

static BOOLEAN s_within20(U32 v, U32 x) { return v > x - x / 5 && v < x + x / 5; }

U32 S_DEPTH_u32RefinePeakLocation(const TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing, U8 sel)
{
  const TARGETCANDIDATE& c = pCandidates[sel];
  U32 s = c.u32StartIndex, e = c.u32PeakIndex;
  if (s >= e || pPing->Beam >= BOTTOM_BEAMS) return s;
  const U8* a = s_u8ExpAveragedData[pPing->Beam];
  // Mean levels of L samples before and after a point are compared, with L growing with depth. A
  // start below sample 10 has too little in front of it and is returned unchanged.
  U32 L = s > 600 ? 40 : s > 300 ? 28 : s >= 30 ? 16 : 10;
  if (s < L) return s;
  U32 behind = 0, ahead = 0;
  for (U32 k = 0; k < L; k++) behind += a[s - L + k], ahead += a[s + k];
  U32 best = s, bestRise = 0;
  BOOLEAN rose = FALSE;
  for (U32 x = s; x <= e; x++) {
    // The test also keeps the unsigned subtraction from wrapping.
    if (ahead > behind) {
      U32 rise = PU32_ANTI_LOG_TABLE_AMP[ahead / L] - PU32_ANTI_LOG_TABLE_AMP[behind / L];
      // Only a larger rise replaces the best one, so the shallowest of equal edges wins.
      if (!rose || rise > bestRise) best = x, bestRise = rise, rose = TRUE;
    }
    behind += a[x] - a[x - L];
    ahead += a[x + L] - a[x];
  }
  return best;
}

static BOOLEAN s_inRange(S32 v, S32 lo, S32 hi) { return v >= lo && v <= hi; }

static BOOLEAN s_energyRejects(U64 ef, U64 eref, U32 depth, const U32 bands[4])
{
  // The deeper the candidate, the less it may fall short of the reference. With factor 12, an
  // energy of 100 passes against 1200 but not against 1300.
  U64 factor = depth <= bands[0] ? 16 : depth <= bands[1] ? 12 : depth <= bands[2] ? 8 : depth <= bands[3] ? 2 : 1;
  return factor * ef < eref;
}

static void s_takeMatch(const TARGETCANDIDATE* c, S32* f, U32 i)
{
  // Index 0 gives way to any later match, other indexes only to a stronger one.
  if (*f < 0) *f = (S32)i;
  else if (*f == 0 || c[i].u64Energy > c[*f].u64Energy) *f = (S32)i;
}

static void s_chainPass(const TARGETCANDIDATE* c, U32 n, S32 ref, S32* f)
{
  U32 Pref = c[ref].u32PeakIndex;
  for (U32 j = 0; j < n; j++) {
    if (c[j].u32PeakIndex >= Pref) continue;
    for (U32 k = j + 1; k < n; k++) {
      if (c[k].u32PeakIndex >= Pref) continue;
      S32 Pj = (S32)c[j].u32PeakIndex, Pk = (S32)c[k].u32PeakIndex, cand = -1;
      // Of two candidates where one lies near half the depth of the other, the shallower is taken:
      // for peaks 200 and 90, 100 - 90 = 10 is in range, so 90 is the candidate.
      if (Pk < Pj && s_inRange(Pj / 2 - Pk, -7, 29)) cand = (S32)k;
      else if (Pk >= Pj && s_inRange(Pk / 2 - Pj, -7, 29)) cand = (S32)j;
      if (cand >= 0 && (*f <= 0 || c[cand].u32PeakIndex < c[*f].u32PeakIndex)) *f = cand;
    }
  }
}

S32 S_DEPTH_s32FindMultiReturnPattern(const TARGETCANDIDATE* c, U32 n, S32 ref, U32 L)
{
  if (n < 2) return -1;
  S32 Pref = (S32)c[ref].u32PeakIndex, f = -1;
  U32 shallower = 0;
  for (U32 i = 0; i < n; i++) {
    if ((S32)i == ref || (S32)c[i].u32PeakIndex >= Pref) continue;
    shallower++;
    // An echo that bounces twice shows up at double depth, so a peak near half the reference may
    // be the real bottom. For a reference of 400, peaks from 171 to 204 match.
    if (s_inRange(Pref / 2 - (S32)c[i].u32PeakIndex, -4, 29)) s_takeMatch(c, &f, i);
  }
  if (f < 0) {
    S32 midRef = (S32)(c[ref].u32StartIndex + c[ref].u32StopIndex) / 2;
    for (U32 i = 1; i < n; i++) {
      if ((S32)c[i].u32PeakIndex >= Pref) continue;
      // Second try, with the middles of the targets instead of their peaks: reference middle 400
      // against start + stop = 380 gives 10 and matches.
      if (s_inRange((midRef - (S32)(c[i].u32StartIndex + c[i].u32StopIndex)) / 2, -4, 29)) s_takeMatch(c, &f, i);
    }
  }
  if (f < 0) return -1;
  if (shallower > 1) s_chainPass(c, n, ref, &f);
  static const U32 ownBands[4] = {74, 124, 249, 499}, lastBands[4] = {149, 249, 499, 999};
  // The first check takes its factor from the depth of the match. The second takes it from the
  // last tracked depth and is skipped when the reference is candidate 0.
  if (s_energyRejects(c[f].u64Energy, c[ref].u64Energy, c[f].u32PeakIndex, ownBands)) return -1;
  if (ref > 0 && s_energyRejects(c[f].u64Energy, c[ref].u64Energy, L, lastBands)) return -1;
  return f;
}

U32 S_DEPTH_u32MedianFind(BottomTracker2018* t)
{
  // Works on a copy because the ring must keep its order of arrival.
  memcpy(t->u32PeakHistTemp, t->u32PeakHist, sizeof t->u32PeakHist);
  U32* h = t->u32PeakHistTemp;
  // Six rounds of selection sort are enough to put the median of 11 at index 5.
  for (int a = 0; a < 6; a++) {
    int m = a;
    for (int b = a + 1; b < 11; b++)
      if (h[b] < h[m]) m = b;
    U32 x = h[a];
    h[a] = h[m];
    h[m] = x;
  }
  return h[5];
}

static U32 s_medianOfLastThree(const BottomTracker2018* t)
{
  U32 v[3];
  // The index points at the next slot to write, and adding 11 keeps it from going below 0: index 0
  // reads slots 10, 9 and 8.
  for (int k = 0; k < 3; k++) v[k] = t->u32PeakHist[(t->u32PeakHistIndex + 11 - 1 - k) % 11];
  U32 lo = v[0] < v[1] ? v[0] : v[1], hi = v[0] < v[1] ? v[1] : v[0];
  return v[2] < lo ? lo : v[2] > hi ? hi : v[2];
}

U32 S_DEPTH_u32MedianFilt(U32 u32New, BottomTracker2018* t)
{
  // An empty history is filled with the new peak, so the first depth is returned at once and later
  // ones are compared with it.
  if (t->u32PeakHistIndex > 10) {
    for (U32& h : t->u32PeakHist) h = u32New;
    t->u32PeakHistIndex = 0;
    t->u32LastPeakIndex = u32New;
    t->u32LockCount = 0;
    return u32New;
  }
  t->u32PeakHist[t->u32PeakHistIndex] = u32New;
  t->u32PeakHistIndex = (t->u32PeakHistIndex + 1) % 11;
  // At full lock the median of three follows a changing bottom faster than the median of 11.
  U32 m = t->u32LockCount == 20 ? s_medianOfLastThree(t) : S_DEPTH_u32MedianFind(t);
  if (s_within20(u32New, m)) {
    t->u32LastPeakIndex = u32New;
    if (t->u32LockCount > 19) return u32New;
    t->u32LockCount++;
    // 1 stands for no depth, which u32DecideDepth turns into 0. Counting from 0, four agreeing
    // pings return 1 and the fifth returns its peak.
    return t->u32LockCount <= 4 ? 1 : u32New;
  }
  // A firm lock rides out stray peaks: from 20, four in a row return the last good peak, and the
  // next costs three counts and returns the median.
  if (t->u32LockCount > 16) {
    t->u32LockCount--;
    return t->u32LastPeakIndex;
  }
  if (t->u32LockCount <= 3) {
    t->u32LockCount = 0;
    return 1;
  }
  t->u32LockCount -= 3;
  return t->u32LockCount <= 4 ? 1 : m;
}

void S_DEPTH_vDecraseLockCount(const PING_DESCRIPTOR* pPing, BOOLEAN bGraceful)
{
  if (pPing->Beam >= BOTTOM_BEAMS) return;
  BottomTracker2018* t = &bottomTrackerData[pPing->Beam];
  // The same pace as in S_DEPTH_u32MedianFilt: one count per lost ping above 16, otherwise three.
  if (bGraceful && t->u32LockCount > 16) t->u32LockCount--;
  else if (t->u32LockCount > 3) t->u32LockCount -= 3;
  else t->u32LockCount = 0;
}

static void s_resetPeakZero(BottomTracker2018* t)
{
  t->u32EnergyPeakZero = 0;
  t->u32PeakZeroPeakIndex = 0;
  t->u32PeakZeroPeakCnt = 0;
}

// Follows the strongest echo; after five pings in place a much stronger shallower echo takes over.
static U8 s_peakZeroWatch(const TARGETCANDIDATE* c, const PING_DESCRIPTOR* p, BottomTracker2018* t, U8 chosen)
{
  U32 P0 = c[0].u32PeakIndex, E0 = (U32)c[0].u64Energy;
  // A stored index of 0, as after s_resetPeakZero, matches nothing, so the watch starts afresh
  // here.
  if (!s_within20(P0, t->u32PeakZeroPeakIndex)) {
    t->u32EnergyPeakZero = E0 / 5;
    t->u32PeakZeroPeakIndex = P0;
    t->u32PeakZeroPeakCnt = 0;
    return chosen;
  }
  // New energy weighs 3/10: 1000 followed by 2000 gives 1300.
  t->u32EnergyPeakZero = (U32)((3ull * E0 + 7ull * t->u32EnergyPeakZero) / 10);
  t->u32PeakZeroPeakIndex = P0;
  if (t->u32PeakZeroPeakCnt <= 4) {
    t->u32PeakZeroPeakCnt++;
    return chosen;
  }
  U32 L = t->u32LastPeakIndex;
  U64 ez = t->u32EnergyPeakZero, et = t->u32EnergyTrackedPeak;
  // The strongest echo must lie between 40% and 100% of the tracked depth. It then needs 14 times
  // the tracked energy beyond sample 500, or 20 times from 251 to 500.
  BOOLEAN band = 4 * L / 10 < P0 && P0 < L;
  BOOLEAN sw = band && ((P0 > 500 && ez > 14 * et) || (P0 > 250 && P0 <= 500 && ez > 20 * et));
  if (!band) sw = p->u32NumberOfSamples > 2000 && P0 < L && ez > 100 * et;
  if (!sw) return chosen;
  // With the history emptied, S_DEPTH_u32MedianFilt accepts the new peak directly instead of
  // holding the old depth.
  t->u32PeakHistIndex = NO_HISTORY;
  t->u32LockCount = 14;
  return 0;
}

static U8 s_trackLocked(const TARGETCANDIDATE* c, U32 n, BottomTracker2018* t, S32 k)
{
  S32 pat = S_DEPTH_s32FindMultiReturnPattern(c, n, k, t->u32LastPeakIndex);
  if (pat >= 0 && pat != k) {
    U32 pp = c[pat].u32PeakIndex;
    if (t->u32PatternInLockCount == 0) t->u32PatternInLockCount = 1;
    else if (s_within20(pp, t->u32PatternInLockPeakIndex)) {
      // A score, not a run: it rises while the pattern stays in place, restarts at 1 when it moves
      // and falls by one when it is absent.
      if (t->u32PatternInLockCount < 20) t->u32PatternInLockCount++;
    } else t->u32PatternInLockCount = 1;
    t->u32PatternInLockPeakIndex = pp;
    if (t->u32PatternInLockCount >= 20) {
      // A count below 16 makes the next window test choose by pattern instead of staying near the
      // last peak.
      t->u32LockCount = 15;
      return (U8)pat;
    }
  } else if (t->u32PatternInLockCount) t->u32PatternInLockCount--;
  return (U8)k;
}

U8 S_DEPTH_u8DepthAlgorithmsWindowTest2018(TARGETCANDIDATE* c, const PING_DESCRIPTOR* p, U32 n, BottomTracker2018* t)
{
  // Must come first, since the pattern and tracking tests below compare the refined peaks.
  for (U32 i = 0; i < n; i++)
    if (c[i].u32StartIndex > 16) c[i].u32PeakIndex = S_DEPTH_u32RefinePeakLocation(c, p, (U8)i);
  if (t->u32LockCount < 16) {
    S32 r = S_DEPTH_s32FindMultiReturnPattern(c, n, 0, t->u32LastPeakIndex);
    t->u32PatternInLockCount = 0;
    t->u32ReverseHoldCount = 0;
    return r < 0 ? 0 : (U8)r;
  }
  S32 k = -1;
  U32 best = 0;
  for (U32 i = 0; i < n; i++)
    if (s_within20(c[i].u32PeakIndex, t->u32LastPeakIndex) && (U32)c[i].u64Energy > best)
      k = (S32)i, best = (U32)c[i].u64Energy;
  U8 chosen = NO_CHOICE;
  if (k < 0) {
    U32 P0 = c[0].u32PeakIndex, L = t->u32LastPeakIndex;
    if (L <= 150) {
      if (t->u32ReverseHoldCount) t->u32ReverseHoldCount--;
      s_resetPeakZero(t);
      return 0;
    }
    // The strongest echo takes over at once if it is not too shallow, not near the end of the ping
    // and at most 2.5 times the last depth, so up to 1000 for a last peak of 400.
    if (P0 > 74 && P0 + 100 <= p->u32NumberOfSamples && P0 <= 5 * L / 2) return s_resetPeakZero(t), 0;
    // Otherwise 49 misses are held without a choice and the fiftieth gives in to the strongest
    // echo.
    if (t->u32ReverseHoldCount > 49 || ++t->u32ReverseHoldCount >= 50) return s_resetPeakZero(t), 0;
    t->u32LastPeakIndex = S_DEPTH_u32MedianFind(t);
  } else {
    chosen = s_trackLocked(c, n, t, k);
    // The tracked echo is the strongest one, so there is no rival to watch.
    if (chosen == 0) return s_resetPeakZero(t), 0;
    U32 E = (U32)c[chosen].u64Energy;
    t->u32EnergyTrackedPeak = t->u32LockCount > 17 ? (U32)((3ull * E + 7ull * t->u32EnergyTrackedPeak) / 10) : E / 5;
  }
  return s_peakZeroWatch(c, p, t, chosen);
}

// ---- one ping ----

static void s_updateRawAverage(U32 b, const U8* R, U32 n)
{
  // k is the length of the average so far and m that of this ping.
  U32 m = n < (U32)MAX_SAMPLES ? n : (U32)MAX_SAMPLES, k = s_u32ExpAvSamples[b];
  U8* a = s_u8ExpAveragedData[b];
  if (!s_bInitialized[b]) {
    memcpy(a, R, m);
    memset(a + m, 0, MAX_SAMPLES - m);
    s_bInitialized[b] = TRUE;
  } else {
    U32 both = k < m ? k : m;
    for (U32 i = 0; i < both; i++) a[i] = (U8)((R[i] + a[i]) >> 1);
    // A longer ping adds its extra samples as they are; after a shorter one the rest is cleared,
    // so no old echoes remain behind its end.
    if (k < m) memcpy(a + k, R + k, m - k);
    else memset(a + m, 0, k - m);
  }
  s_u32ExpAvSamples[b] = m;
}

// Mean mode threshold: ceil of the mean of the non-zero gained samples; FALSE when there is none.
static BOOLEAN s_meanThreshold(const U8* D, U32 n)
{
  U64 sum = 0, count = 0;
  // Zero samples are left out, so they cannot drag the threshold down, and the result is at least
  // 1.
  for (U32 i = 0; i < n; i++)
    if (D[i]) sum += D[i], count++;
  if (!count) return FALSE;
  u8Threshold[0] = (U8)((sum + count - 1) / count);
  return TRUE;
}

static U32 s_startIndex(const PING_DESCRIPTOR* p, U32 startUs)
{
  U32 s = startUs / p->u32SamplePeriodMicroSeconds;
  if (s > 32) return s;
  // For a start within the first 32 samples, a strong raw sample early in the ping keeps the
  // requested start; without one the search begins at half of it.
  for (U32 i = 5; i <= 14 && i < p->u32NumberOfSamples; i++)
    if (p->pu8RawSonarData[i] > 240) return s;
  return s / 2;
}

static U32 s_decideImaging(const SEARCH& s, TARGETCANDIDATE* list, U32 count, U8* pSel)
{
  const PING_DESCRIPTOR* p = s.pPing;
  U32 period = p->u32SamplePeriodMicroSeconds;
  BOTTOMTRACKER* t = &BottomTrackerInfo[p->Beam];
  U8 sel = S_DEPTHALGORITHMS_u8WindowTest(list, count, period, t, TRUE, p->u32TimeStampMilliSeconds,
                                          m_bUseEngergyAbvThreshold);
  // Without a choice, a tracker locked for more than 3 counts keeps reporting its last locked
  // depth.
  if (sel == NO_CHOICE) sel = t->u8LockedCounter > 3 ? HOLD_LOCKED : NO_CHOICE;
  if (count > 1) {
    U32 h = 0;
    for (U32 i = 1; i < count; i++)
      if (list[i].u32StartIndex < list[h].u32StartIndex) h = i;
    // Checked only when the strongest target starts early and the shallowest one has a strong raw
    // peak; the second return test may then overrule the choice.
    if (list[0].u32StartIndex * period <= 10399 && list[h].u8RawPeak > 229) {
      U8 r = S_DEPTHALGORITHMS_u8SecondReturnTest(list, count, period, t, FALSE, TRUE);
      if (r != NO_CHOICE) sel = r;
    }
  }
  *pSel = sel;
  if (sel == HOLD_LOCKED) return t->u32LastLockedDepthMicroseconds / period;
  if (sel == NO_CHOICE) return 0;
  if (p->Beam == BEAM_DOWN_IMAGING) return list[sel].u32PeakIndex > 7 ? list[sel].u32PeakIndex - 7 : 0;
  return list[sel].u32StartIndex;
}

static U32 u32DecideDepth(const SEARCH& s, TARGETCANDIDATE* list, U32 count)
{
  const PING_DESCRIPTOR* p = s.pPing;
  U8 sel;
  U32 d;
  if (p->Beam <= BEAM_HIGH_FREQUENCY) {
    BottomTracker2018* t = &bottomTrackerData[p->Beam];
    sel = S_DEPTH_u8DepthAlgorithmsWindowTest2018(list, p, count, t);
    // Also covers NO_CHOICE, for which there is no list entry to read.
    if (sel >= count) return 0;
    U32 m = S_DEPTH_u32MedianFilt(list[sel].u32PeakIndex, t);
    d = m > 1 ? m - 1 : 0;
  } else {
    d = s_decideImaging(s, list, count, &sel);
    // A held depth has no candidate, so the raw peak check below cannot apply.
    if (sel >= count) return d;
  }
  U8 limit = s.n > 1499 ? 230 : 210;
  if (s.f4 > d && list[sel].u8RawPeak < limit) d = 0;
  return d;
}

// Weighted towards the newest entries of the last 500 ms; when every weight is 0 (all entries
// of this very moment) the new depth stands.
static U32 s_smooth(U32 b, U32 d, U32 t)
{
  // A depth of 0 is stored too but gets no weight, so one rejected ping can still return the
  // average of recent ones.
  u32Depth[b][nIndex[b]] = d;
  u32Timestamp[b][nIndex[b]] = t;
  nIndex[b] = (nIndex[b] + 1) % DEPTH_RING;
  U32 maxAge = 0;
  for (int k = 0; k < DEPTH_RING; k++)
    if (t - u32Timestamp[b][k] > maxAge) maxAge = t - u32Timestamp[b][k];
  // A quarter is added so that the oldest entry keeps some weight. Ages of 0, 100, 200, 300 and
  // 400 ms give a window of 500 and weights from 500 down to 100.
  U64 window = (U64)maxAge + maxAge / 4;
  if (window > 500) window = 500;
  U64 weights = 0, total = 0;
  for (int k = 0; k < DEPTH_RING; k++) {
    U32 age = t - u32Timestamp[b][k];
    if (u32Depth[b][k] == 0 || age >= 500) continue;
    U64 w = window > age ? window - age : 0;
    weights += w;
    total += (U64)u32Depth[b][k] * w;
  }
  if (weights == 0) return d;
  return (U32)((total + weights / 2) / weights);
}

static void s_firstCall(void)
{
  if (s_bBottomTracker2018Initialized) return;
  for (BottomTracker2018& t : bottomTrackerData) {
    // Zeroed memory would pass for a valid history of zeros, so the trackers are marked empty
    // before the first ping.
    t.u32PeakHistIndex = NO_HISTORY;
    t.u32LockCount = 0;
  }
  s_bBottomTracker2018Initialized = TRUE;
}

U32 S_DEPTH_u32FindDepth(PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds, U32 u32StopSearchMicroSeconds)
{
  (void)u32StopSearchMicroSeconds;
  s_firstCall();
  U32 b = pPing->Beam, n = pPing->u32NumberOfSamples, period = pPing->u32SamplePeriodMicroSeconds;
  // Beam indexes the per-beam arrays and period is a divisor, so both are checked before anything
  // uses them.
  if (b >= BOTTOM_BEAMS || period == 0) return 0;
  if (n > MAX_SAMPLES) n = MAX_SAMPLES;
  // Must run before the trackers, which read this average when they refine peaks.
  if (b <= BEAM_SIDE_LEFT) s_updateRawAverage(b, pPing->pu8RawSonarData, n);
  SEARCH s = {pPing, pPing->pu8TvgdData, pPing->pu8RawSonarData, n, FALSE, 0, FALSE, 0, 0, 0};
  s.bLowerLimit = H_DATABASE_bFetchFloat(FCC("YSLD"), &s.fLowerLimit, nullptr, nullptr);
  // The curve needs more than 300 samples; shorter pings and the remaining beams use the single
  // mean.
  if ((b == 0 || b == 1 || b == 4) && n > 300) {
    S_DEPTH_vMedianThresholdDepthDep2018b(pPing, u8Threshold, s.D);
    s.bCurve = TRUE;
  } else if (n == 0 || !s_meanThreshold(s.D, n)) {
    return 0;
  }
  s.f4 = s_idxFeet(pPing, 4);
  s.f10 = s_idxFeet(pPing, 10);
  s.f20 = s_idxFeet(pPing, 20);
  TARGETCANDIDATE list[BOTTOM_CANDIDATES];
  U32 count = 0;
  s_searchTargets(s, s_startIndex(pPing, u32StartSearchMicroSeconds), list, &count);
  if (count == 0) {
    // Loosens the 2-D lock. The depth ring is left alone, so nothing is smoothed for this ping.
    S_DEPTH_vDecraseLockCount(pPing, TRUE);
    return 0;
  }
  U32 d = u32DecideDepth(s, list, count);
  return s_smooth(b, d, pPing->u32TimeStampMilliSeconds) * period;
}

void S_DEPTH_vResetForTest(void)
{
  // The averaged samples themselves can stay, because the next ping of each beam overwrites them
  // while this flag is clear.
  memset(s_bInitialized, 0, sizeof s_bInitialized);
  memset(s_u32ExpAvSamples, 0, sizeof s_u32ExpAvSamples);
  memset(u32Depth, 0, sizeof u32Depth);
  memset(u32Timestamp, 0, sizeof u32Timestamp);
  memset(nIndex, 0, sizeof nIndex);
  memset(bottomTrackerData, 0, sizeof bottomTrackerData);
  memset(BottomTrackerInfo, 0, sizeof BottomTrackerInfo);
  // Makes the next S_DEPTH_u32FindDepth mark the zeroed histories as empty again.
  s_bBottomTracker2018Initialized = FALSE;
  m_bUseEngergyAbvThreshold = TRUE;
}
