// Noise of a ping's raw samples.
#include "s_noise.h"

enum { SKIPPED_US = 832 };

U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max)
{
  const U32 count = pPing->u32NumberOfSamples;
  U32 skip = pPing->u32SamplePeriodMicroSeconds ? SKIPPED_US / pPing->u32SamplePeriodMicroSeconds : count;
  if (count == 0) {
    *pu8Max = 0;
    return 0;
  }
  if (skip > count - 1) skip = count - 1;
  U32 sum = 0;
  U8 max = 0;
  for (U32 i = skip; i < count; ++i) {
    const U8 v = pPing->pu8RawSonarData[i];
    sum += v;
    if (v > max) max = v;
  }
  *pu8Max = max;
  const U32 average = sum / (count - skip);
  return (U8)(average > 255 ? 255 : average);
}
