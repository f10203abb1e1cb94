// Bottom tracking of the imaging beams: a window around the depth locked last that widens with
// depth and with the time since the lock, a limited rate of change of the locked depth, and a
// second-return test.
#pragma once

#include "s_bottom.h"

typedef struct {
  U8 u8LockedCounter;  // above 3: locked
  U8 u8TallestLockedCounter;
  U32 u32DepthWindowSizeDividedBy2;
  U32 u32PrevTallestDepthMicroseconds;
  U32 u32LastLockedDepthMicroseconds;
  U32 u32LastLockTimeMs;
  U64 u64LockedEnergy;
  U64 u64TallestEnergy;
} BOTTOMTRACKER;

// Index of the chosen candidate, or 255.
U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                  U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo, BOOLEAN bUsePeak,
                                  U32 u32TimeStampMs, BOOLEAN bUseEnenergyAboveThreshold);
// The shallowest candidate with a strong echo at twice its depth, or 255.
U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates,
                                        U32 u32SamplePeriodMicroseconds, BOTTOMTRACKER* pBottomTrackerInfo,
                                        BOOLEAN bUseModifiedSecondReturnTest, BOOLEAN bUsePeak);
