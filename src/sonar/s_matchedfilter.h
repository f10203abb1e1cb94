// Matched filter: correlates a column of samples with a pulse template whose length follows
// from the transmit frequency, the transmit cycles and the pulse-stretching factor.
#pragma once

#include "l_types.h"

// Writes u32OutLength samples; pu8Input holds at least as many and may be pu8Output itself.
// A pulse shorter than two samples (or an unknown frequency, 0) copies the column.
void S_MATCHEDFILTER_vFilter(const U8* pu8Input, U8* pu8Output, U32 u32OutLength, U32 u32TxFrequencyHertz,
                             U8 u8TxCycles, U8 u8PulseStretchingFactor);
