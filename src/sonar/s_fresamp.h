// Column resampling: one ping column of 8-bit samples in range order mapped onto a column of
// screen pixels, stretched by linear interpolation or shrunk by averaging each pixel's bin.
#pragma once

#include "l_types.h"

// Writes exactly u32OutputLength bytes. u32InputLength samples span the output column;
// the first u32ExtentOfInputData of them hold data and pixels mapped beyond them are 0.
// Reads no sample at or beyond u32InputLength: where the stretch would interpolate toward the
// sample after the input it repeats the last one. Reads at most min(extent + 2, input length)
// samples.
void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData, U8* pu8OutData,
                               U32 u32OutputLength);

// The largest byte from first to last inclusive; 0 when last lies before first.
U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement);
// The truncated mean of the bytes from first to last inclusive; 0 for an empty range.
U8 S_FRESAMPLE_u8FindAvg(const U8* pu8FirstElement, const U8* pu8LastElement);
