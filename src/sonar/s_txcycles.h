// Number of transmit cycles of a beam's pulse for the depth to ping.
#pragma once

#include "h_ping.h"

// Beams 0 (low frequency), 1 (200 kHz), 2 and 3 (side); any other beam is a fatal error.
// fSpeedInMPH is not used.
U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float fSpeedInMPH, U32 u32Transducer);
