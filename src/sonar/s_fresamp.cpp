// Column resampling in Q15 steps: one division for the step, one per pixel when shrinking.
#include "s_fresamp.h"

#include <string.h>

enum { Q15_ONE = 32768, Q15_MASK = 0x7FFF };

static U32 s_u32Min(U32 a, U32 b) { return a < b ? a : b; }

// Short column onto a longer one. A pixel whose index reaches the extent is still
// interpolated; the next is the last sample with data and the rest are empty.
static void s_vStretch(const U8* in, U32 I, U32 E, U8* out, U32 O)
{
  memset(out, 0, O);
  if (I == 0 || E == 0) return;
  const U32 step = (U32)(((U64)I * Q15_ONE) / O);
  const U32 last = I - 1;
  out[0] = in[0];
  U32 i = 1;
  U64 p = step;
  for (; i < O; i++, p += step) {
    const U32 idx = (U32)(p >> 15);
    const U32 frac = (U32)(p & Q15_MASK);
    const U32 a = in[s_u32Min(idx, last)];
    const U32 b = in[s_u32Min(idx + 1, last)];
    out[i] = (U8)(((Q15_ONE - frac) * a + frac * b) >> 15);
    if (idx >= I || i + 1 >= O || idx >= E) break;
  }
  if (i + 1 < O) out[i + 1] = in[s_u32Min(I, E) - 1];
}

static U32 s_u32Sum(const U8* p, U32 n)
{
  U32 sum = 0;
  for (U32 k = 0; k < n; k++) sum += p[k];  // the compiler widens and vectorises this
  return sum;
}

// Long column onto a shorter one: each pixel is the mean of the samples of its bin, and the
// pixels after the last sample with data stay empty.
static void s_vShrink(const U8* in, U32 I, U32 E, U8* out, U32 O)
{
  memset(out, 0, O);
  if (I == 0 || O == 0 || E == 0) return;
  const U64 step = ((U64)I * Q15_ONE) / O;
  const U32 lastData = s_u32Min(E, I) - 1;
  U32 start = 0;
  for (U32 o = 0; o < O; o++) {
    const U32 end = (U32)s_u32Min((U32)(((o + 1) * step) >> 15), lastData);
    const U32 n = end - start + 1;
    out[o] = (U8)(s_u32Sum(in + start, n) / n);
    if (end == lastData) return;
    start = end + 1;
    if (start >= I) return;
  }
}

void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData, U8* pu8OutData,
                               U32 u32OutputLength)
{
  if (u32OutputLength == 0) return;
  if (u32InputLength < u32OutputLength) {
    s_vStretch(pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData, u32OutputLength);
  } else if (u32InputLength > u32OutputLength) {
    s_vShrink(pu8InData, u32InputLength, u32ExtentOfInputData, pu8OutData, u32OutputLength);
  } else {
    const U32 n = s_u32Min(u32OutputLength, u32ExtentOfInputData);
    memcpy(pu8OutData, pu8InData, n);
    memset(pu8OutData + n, 0, u32OutputLength - n);
  }
}

U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement)
{
  U8 max = 0;
  for (const U8* p = pu8FirstElement; p <= pu8LastElement; p++) max = *p > max ? *p : max;
  return max;
}

U8 S_FRESAMPLE_u8FindAvg(const U8* pu8FirstElement, const U8* pu8LastElement)
{
  if (pu8LastElement < pu8FirstElement) return 0;
  const U32 n = (U32)(pu8LastElement - pu8FirstElement) + 1;
  return (U8)(s_u32Sum(pu8FirstElement, n) / n);
}
