// Water-column boost of the imaging pings: samples above the bottom that stand out from their
// surroundings are raised by the user's level, or a negative level darkens the water column
// with a taper into the bottom.
#include "s_bottom.h"
#include "t_n_process.h"

enum { MEAN_WINDOW = 100, FIRST_BOOSTED = 40, TAPER = 5 };

// Threshold of each sample while the boost runs.
static U8 s_u8ThresholdRow[PING_SAMPLE_BUFFER_BYTES + 2];

U32 u32RefineDepthEstimate2(const U8* x, U32 n, U32 t0)
{
  if (t0 <= 24) return t0;
  S64 s = t0 > 500 ? (S64)t0 - 70 : t0 > 250 ? (S64)t0 - 50 : (S64)t0 - 30;
  if (s < 25) s = 25;
  S64 z = (S64)t0 + 3 < (S64)n - 20 ? (S64)t0 + 3 : (S64)n - 20;
  if ((S64)n - 20 < s || s + 1 >= z) return t0;
  U8 lo = 255, hi = 0;
  for (S64 i = s - 9; i <= z + 8; i++) {
    if (x[i] < lo) lo = x[i];
    if (x[i] > hi) hi = x[i];
  }
  double L0 = (double)lo * lo, L4 = (double)hi * hi, q = (L4 - L0) / 4;
  auto sq = [](double a) { return a * a; };
  double best = 1e11;
  U32 result = t0;
  for (S64 i = s; i < z; i++) {
    double e = 0;
    for (S64 k = i - 9; k <= i - 2; k++) e += sq((double)x[k] * x[k] - L0);
    e += sq((double)x[i - 1] * x[i - 1] - (L0 + q)) + sq((double)x[i] * x[i] - (L0 + 2 * q)) +
         sq((double)x[i + 1] * x[i + 1] - (L0 + 3 * q));
    for (S64 k = i + 2; k <= i + 9; k++) e += sq((double)x[k] * x[k] - L4);
    if (e < best) best = e, result = (U32)i;
  }
  return result;
}

static U8 s_thresholdOfMean(U32 m) { return m <= 220 ? (U8)(m + 35) : 255; }

static void s_boostAbove(U8* d, U32 e, const U8* thr, U8 k)
{
  U8 upper = (U8)(255 - k);
  for (U32 i = FIRST_BOOSTED; i < e; i++)
    if (d[i] > thr[i]) d[i] = d[i] < upper ? (U8)(d[i] + k) : 255;
}

static void s_boostLongColumn(U8* d, U32 t, U32 e, U8 k)
{
  U32 sum = 0;
  for (U32 i = 40; i < 140; i++) sum += d[i];
  U8 thr = s_thresholdOfMean(sum / MEAN_WINDOW);
  for (U32 i = 40; i < 90; i++) s_u8ThresholdRow[i] = thr;
  for (U32 i = 140; i < t; i++) {
    sum = sum + d[i] - d[i - MEAN_WINDOW];
    thr = s_thresholdOfMean(sum / MEAN_WINDOW);
    s_u8ThresholdRow[i - 50] = thr;
  }
  for (U32 i = t - 50; i <= t + 1; i++) s_u8ThresholdRow[i] = thr;
  s_boostAbove(d, e, s_u8ThresholdRow, k);
}

static void s_boostShortColumn(U8* d, U32 e, U8 k)
{
  U32 peak = 0, sum = 0, count = 0;
  for (U32 i = e / 2; i < e; i++) {
    if (d[i] > peak) peak = d[i];
    sum += d[i];
    count++;
  }
  U32 mean = count ? sum / count : 0, offset = 2 * ((peak - mean) / 3);
  if (offset < 35) offset = 35;
  U8 thr = mean > 255 - offset ? 255 : (U8)(mean + offset);
  for (U32 i = FIRST_BOOSTED; i < e; i++) s_u8ThresholdRow[i] = thr;
  s_boostAbove(d, e, s_u8ThresholdRow, k);
}

static void s_darken(U8* d, U32 t, U32 e, S32 level)
{
  U32 k = (U32)(25 * (level < 0 ? -(S64)level : level)) & 0xFF;
  for (U32 i = 0; i < e; i++) d[i] = d[i] > k ? (U8)(d[i] - k) : 0;
  for (U32 i = e; i < t; i++) {
    U32 drop = k * (t - i) / TAPER;
    d[i] = d[i] > drop ? (U8)(d[i] - drop) : 0;
  }
}

BOOLEAN bWaterColBoost(PING_DESCRIPTOR* pReturn, U8* pu8TvgdData, S32 s32Level)
{
  U32 p = pReturn->u32SamplePeriodMicroSeconds, n = pReturn->u32NumberOfSamples;
  if (pReturn->fDepthMetres < 0.5f || s32Level == 0 || p == 0 || n > PING_SAMPLE_BUFFER_BYTES) return FALSE;
  U32 t0 = ((U32)(pReturn->fDepthMetres * 2000000.0f / g_u32SpeedOfSoundInWater) + p / 2) / p;
  U32 t = u32RefineDepthEstimate2(pu8TvgdData, n, t0);
  if (t <= 30 || t > n) return FALSE;
  U32 e = t - TAPER;
  if (s32Level < 0) {
    s_darken(pu8TvgdData, t, e, s32Level);
    return TRUE;
  }
  U8 k = (U8)((25 * (S64)s32Level) & 0xFF);
  if (t > 140) s_boostLongColumn(pu8TvgdData, t, e, k);
  else s_boostShortColumn(pu8TvgdData, e, k);
  return TRUE;
}
