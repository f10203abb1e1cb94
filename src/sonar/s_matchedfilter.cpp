// Matched filter over the envelope of the returns.
#include "s_matchedfilter.h"

#include <string.h>

#include <array>

enum { FILTER_ROWS = 127, FILTER_TAPS = 64, MAX_PULSE_SAMPLES = 127, FILTER_UNITY = 128 };

typedef std::array<std::array<S8, FILTER_TAPS>, FILTER_ROWS> FILTER_WEIGHTS;

// Row d - 1 is the template of a pulse d samples long: the envelope of a square pulse is flat,
// so its matched template is a box over the pulse (the first 64 samples of longer ones), with
// weights summing to 128 so that a flat column keeps its level.
static constexpr FILTER_WEIGHTS s_buildWeights()
{
  FILTER_WEIGHTS w{};
  for (int d = 2; d <= FILTER_ROWS; d++) {
    const int taps = d < FILTER_TAPS ? d : FILTER_TAPS;
    for (int j = 0; j < taps; j++) w[d - 1][j] = (S8)(FILTER_UNITY / taps + (j < FILTER_UNITY % taps ? 1 : 0));
  }
  return w;
}
static constexpr FILTER_WEIGHTS as8FilterWeights = s_buildWeights();

// The pulse length in samples, rounded, at most 127; 0 for an unknown frequency.
static U32 s_u32PulseSamples(U32 u32TxFrequencyHertz, U8 u8TxCycles, U8 u8PulseStretchingFactor)
{
  if (u32TxFrequencyHertz == 0) return 0;
  const U64 f = u32TxFrequencyHertz;
  const U64 d = ((U64)u8TxCycles * u8PulseStretchingFactor * 1000000u + f * 832u) / (f * 1664u);
  return d > MAX_PULSE_SAMPLES ? (U32)MAX_PULSE_SAMPLES : (U32)d;
}

static U8 s_u8Scale(S32 s32Sum)
{
  if (s32Sum > 32767) return 255;
  if (s32Sum < -127) return 0;
  return (U8)(s32Sum / 128);
}

void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor)
{
  const U32 d = s_u32PulseSamples(u32TxFrequencyHertz, u8TxCycles, u8PulseStretchingFactor);
  if (d <= 1) {
    if (pu8Output != pu8Input) memmove(pu8Output, pu8Input, u32OutLength);
    return;
  }
  const S8* w = as8FilterWeights[d - 1].data();
  // Output i reads inputs i and later only, so working forward in place is safe.
  for (U32 i = 0; i < u32OutLength; i++) {
    const U32 left = u32OutLength - 1 - i;
    const U32 taps = (left < FILTER_TAPS - 1 ? left : FILTER_TAPS - 1) + 1;
    S32 sum = 0;
    for (U32 j = 0; j < taps; j++) sum += (S32)pu8Input[i + j] * w[j];
    pu8Output[i] = s_u8Scale(sum);
  }
}
