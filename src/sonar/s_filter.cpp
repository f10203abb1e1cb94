// Ping filters.
#include "s_filter.h"

#include <string.h>

// Filters ping samples against earlier pings, a noise level or neighbouring samples. The 2-of-2
// filters keep the previous ping in a buffer of the caller and overwrite it as they go, the
// exponential average keeps one row per beam here, and the side-imaging filter keeps three columns
// in the caller's ring. The ping filters cut long input to PING_SAMPLE_BUFFER_BYTES. No locks are
// taken, so calls that share a history must not overlap.
enum { AVERAGE_BEAMS = 5 };

static U8 s_u8ExponentialAverageData[AVERAGE_BEAMS][PING_SAMPLE_BUFFER_BYTES];

// The weights of each kernel add up to 4, which the shift by 2 in the filter undoes: an even area
// of 100 stays 100.
static const S32 sharpFilter1_low[9] = {0, -1, 0, -1, 8, -1, 0, -1, 0};
static const S32 sharpFilter1_med[9] = {0, -2, 0, -2, 12, -2, 0, -2, 0};
static const S32 sharpFilter1_high[9] = {0, -3, 0, -3, 16, -3, 0, -3, 0};

static U32 s_clampCount(U32 n) { return n > PING_SAMPLE_BUFFER_BYTES ? PING_SAMPLE_BUFFER_BYTES : n; }

void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output,
                          BOOLEAN bMinFilter)
{
  U32 n = s_clampCount(u32NumberOfSamples);
  for (U32 i = 0; i < n; i++) {
    U8 s = pu8Input[i], p = pu8PrevInput[i];
    if (bMinFilter) pu8Output[i] = s < p ? s : p;
    else pu8Output[i] = (U32)s < ((5u * p) >> 2) ? s : p;
    // The unfiltered sample is kept, so an echo that repeats passes on the next ping.
    pu8PrevInput[i] = s;
  }
}

void S_FILTER_vInitExponentialAverageData(void)
{
  memset(s_u8ExponentialAverageData, 0, sizeof s_u8ExponentialAverageData);
}

void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, BEAM Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor)
{
  // A factor of 0 would divide by zero in the tables. These early returns leave the output buffer
  // unwritten.
  if (!pu8RawSonarData || !pu8DecayedAverageData || u8AveragingFactor <= 1 || u32NumberOfSamples == 0) return;
  if (Beam >= AVERAGE_BEAMS) return;
  U32 n = s_clampCount(u32NumberOfSamples), f = u8AveragingFactor;
  // Both divisions by the factor come from tables made once per ping: no division per sample.
  U8 decayed[256], added[256];
  // Both parts round down, so the sum fits a byte and the average settles slightly low: with
  // factor 4, a steady 200 climbs from 0 to 197.
  for (U32 v = 0; v < 256; v++) decayed[v] = (U8)(((f - 1) * v) / f), added[v] = (U8)(v / f);
  U8* a = s_u8ExponentialAverageData[Beam];
  for (U32 i = 0; i < n; i++) {
    a[i] = (U8)(decayed[a[i]] + added[pu8RawSonarData[i]]);
    pu8DecayedAverageData[i] = a[i];
  }
}

void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn, U8* pu8FilterOut,
                            U8 u8NoiseLevel)
{
  U32 n = s_clampCount(u32NumberOfSamples);
  // The comparison becomes a mask of 0xFF or 0, which keeps or clears the sample without a branch.
  for (U32 i = 0; i < n; i++) pu8FilterOut[i] = (U8)(pu8FilterIn[i] & -(U8)(pu8NoiseIn[i] >= u8NoiseLevel));
}

void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive, U8 u8BackgroundNoiseLevel)
{
  U32 n = s_clampCount(u32NumberOfSamples);
  for (U32 i = 0; i < n; i++) {
    U8 s = pu8RawSonarData[i];
    if (!b2Of2FilterActive) {
      U8 v = s < u8BackgroundNoiseLevel ? 0 : s;
      pu8FilteredData[i] = pu8PreviousRawData[i] = v;
    } else if (s < u8BackgroundNoiseLevel) {
      // Clearing the history too means that the next sample at or above the level is compared with
      // 0 and gives 0 for one ping.
      pu8FilteredData[i] = pu8PreviousRawData[i] = 0;
    } else {
      U8 p = pu8PreviousRawData[i];
      pu8FilteredData[i] = (U32)s < ((5u * p) >> 2) ? s : p;
      pu8PreviousRawData[i] = s;
    }
  }
}

static const S32* s_kernel(FILTER_TYPE e)
{
  if (e == SHARP_FILTER_1L) return sharpFilter1_low;
  if (e == SHARP_FILTER_1M) return sharpFilter1_med;
  if (e == SHARP_FILTER_1H) return sharpFilter1_high;
  return nullptr;
}

void S_FILTER_v2D_Side_Imaging_Filter(U32 u32NumberOfSamples, U8* pu8In, U8* pu8Out, FILTER_TYPE eFilter,
                                      S32* ps32Line, U8* pu8FilterBuffer, U32 u32PixelsInRow)
{
  (void)u32PixelsInRow;  // the rows are SIDE_FILTER_ROW_PIXELS wide
  U32 n = u32NumberOfSamples;
  const S32* k = s_kernel(eFilter);
  S32 line = *ps32Line;
  // Without a kernel, or with a bad ring position or too long a column, the input is copied and
  // the ring does not advance. memmove allows the buffers to overlap.
  if (!k || line < 0 || line > 2 || n > SIDE_FILTER_ROW_PIXELS) {
    if (pu8In != pu8Out) memmove(pu8Out, pu8In, n > (U32)SIDE_FILTER_ROW_PIXELS ? (U32)SIDE_FILTER_ROW_PIXELS : n);
    return;
  }
  U8* rows[3] = {pu8FilterBuffer + ((line + 1) % 3) * SIDE_FILTER_ROW_PIXELS,   // the column before the previous
                 pu8FilterBuffer + ((line + 2) % 3) * SIDE_FILTER_ROW_PIXELS,   // the previous column
                 pu8FilterBuffer + line * SIDE_FILTER_ROW_PIXELS};              // this column
  // Saved before any output is written, so input and output may be the same buffer.
  memcpy(rows[2], pu8In, n);
  const U8* mid = rows[1];
  for (U32 x = 1; x + 1 < n; x++) {
    S32 sum = 0;
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) sum += k[r * 3 + c] * rows[r][x + c - 1];
    sum >>= 2;
    pu8Out[x] = (U8)(sum < 0 ? 0 : sum > 255 ? 255 : sum);
  }
  // The end samples lack a neighbour and are passed on unsharpened from the previous column.
  if (n > 0) pu8Out[0] = mid[0];
  if (n > 1) pu8Out[n - 1] = mid[n - 1];
  *ps32Line = (line + 1) % 3;
}
