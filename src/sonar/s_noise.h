// Noise of a ping's raw samples.
#pragma once

#include "h_ping.h"

// The average of a ping's raw samples after about the first 832 microseconds (the transmit
// pulse and its ring-down), at most 255; *pu8Max gets the largest of them.
U8 S_NOISE_u8Measure(const PING_DESCRIPTOR* pPing, U8* pu8Max);
