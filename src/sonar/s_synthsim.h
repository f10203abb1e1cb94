// Simulated sonar returns: recorded pings played in turn from the simulation files
// "SONARSIM/HDSI.SON" with "HDSI.IDX" (ice models: "2D_ICE.SON", "2D_ICE.IDX") of the data
// directory. The index is a run of 4-byte big-endian record offsets; a record is beam (1),
// frequency Hz (4), longitude (4), latitude (4), cycles (1), power (1), sample count (4),
// sample period us (4), then the samples, every multi-byte field big-endian.
#pragma once

#include "h_ping.h"

enum {
  SYNTHSIM_HEADER_BYTES = 23,
  SYNTHSIM_MAX_SKIPPED_RECORDS = 16,  // unreadable records passed over in one call
};

// Fills pPing from the next record (the result means nothing then). A missing data or index
// file leaves the descriptor untouched and is tried again on the next call. A null pPing
// returns the bottom depth of the built-in scene's 200 kHz beam in metres.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing);
// The built-in scene's bottom at scene count u32Counter (0..7200, 10 ms each) under the beam
// (the side beams lie offset from the 2-D one): depth in metres, hardness and slope.
float fGetCurrentDepthAndHardness(U32 u32Counter, U8 u8Beam, float* pfHardness, float* pfSlope);
// TRUE when the last call filled the descriptor.
BOOLEAN S_SYNTHSIM_bLastReturnFilled(void);
// Tests only: closes the files so the next call opens them again.
void S_SYNTHSIM_vResetForTest(void);
