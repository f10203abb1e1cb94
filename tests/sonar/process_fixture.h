// Synthetic sonar returns for the processing tests: a ping of pseudo-random noise with one flat
// bottom echo, held in buffers laid out as the ping task lends them (raw then gained).
#pragma once

#include <string.h>

#include <vector>

#include "h_ping.h"
#include "s_bottom.h"

namespace process_test {

struct SyntheticPing {
  std::vector<U8> buffer = std::vector<U8>(2 * PING_SAMPLE_BUFFER_BYTES, 0);
  PING_DESCRIPTOR d = {};
  SyntheticPing()
  {
    d.pu8RawSonarData = buffer.data();
    d.pu8TvgdData = buffer.data() + PING_SAMPLE_BUFFER_BYTES;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u8TransmitCycles = 8;
    d.bIsLocal = TRUE;
    d.u32PPIPositionInfo = PPI_NOT_A_SWEEP_PING;
  }
};

inline float MetresPerSample(U32 period = 26) { return (float)period * (float)g_u32SpeedOfSoundInWater * 0.0000005f; }
inline U32 SampleOfDepth(float metres, U32 period = 26) { return (U32)(metres / MetresPerSample(period) + 0.5f); }

// Noise uniform in 0..noise, an echo of `level` over `length` samples from the bottom sample;
// the same bytes go to the raw and the gained buffer (callers that run the gain overwrite the
// gained one).
inline void Fill(SyntheticPing& p, U32 n, U32 bottomSample, U8 noise, U8 level = 220, U32 length = 40, U32 seed = 1)
{
  p.d.u32NumberOfSamples = n;
  U32 x = seed * 2654435761u + 12345;
  for (U32 i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    U8 v = noise ? (U8)((x >> 16) % (noise + 1u)) : 0;
    if (i >= bottomSample && i < bottomSample + length) v = level;
    p.d.pu8RawSonarData[i] = v;
    p.d.pu8TvgdData[i] = v;
  }
}

}  // namespace process_test
