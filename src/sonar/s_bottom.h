// Bottom detection: the threshold of a ping (a curve of running medians, or one mean), the
// bottom candidates cut out where the moving average stands above it, the trackers that
// choose one of them, and the smoothing of the result over the last pings of the beam.
#pragma once

#include "h_ping.h"

// Speed of sound in water, metres per second: every conversion between two-way time and depth.
extern U32 g_u32SpeedOfSoundInWater;

typedef struct {
  U32 u32StartIndex;
  U32 u32StopIndex;
  U32 u32PeakIndex;
  U8 u8TVGPeak;
  U8 u8RawPeak;
  U32 u32ElongationMicroSeconds;
  U64 u64Energy;       // above the threshold
  U64 u64EnergyTotal;  // of the gained samples
} TARGETCANDIDATE;

typedef struct {
  U8 u8MinimumSlope;
  U32 u32ValidUntilSample;  // basic samples of 26 microseconds
} SLOPETESTVALUE;

// The 2-D tracker of one beam.
typedef struct {
  U32 u32PeakHist[11];
  U32 u32PeakHistTemp[11];
  U32 u32PeakHistIndex;  // above 10: empty history
  U32 u32LockCount;
  U32 u32LastPeakIndex;
  U32 u32PatternInLockCount;
  U32 u32PatternInLockPeakIndex;
  U32 u32ReverseHoldCount;
  U32 u32EnergyTrackedPeak;
  U32 u32EnergyPeakZero;
  U32 u32PeakZeroPeakIndex;
  U32 u32PeakZeroPeakCnt;
} BottomTracker2018;

enum { BOTTOM_BEAMS = 5, BOTTOM_CANDIDATES = 10 };

extern const U32* const g_pu32AntiLogTable;       // (2^32 - 1) x 10^(9 (i - 255) / 255)
extern const U32* const PU32_ANTI_LOG_TABLE_AMP;  // 16 x 2^(i / 17)
extern const SLOPETESTVALUE g_BottomSlopeTestValues[4];

// The bottom as two-way time in microseconds, 0 when none. The search starts at the given
// time; the stop time is not used.
U32 S_DEPTH_u32FindDepth(PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds, U32 u32StopSearchMicroSeconds);
void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates, U32* pu32CandidatesInList,
                                 const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList);
void S_DEPTH_vSetEnergyCriteriaFlag(BOOLEAN bEngeryAboveThreshold);
U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex, U32 u32SamplesSinceTransmit,
                                  const SLOPETESTVALUE* pSlopeTable, U32 u32SamplePeriodMicroseconds);

// The threshold curve of a ping (n > 300) into pu8Threshold (89,000 entries).
void S_DEPTH_vMedianThresholdDepthDep2018b(const PING_DESCRIPTOR* pPing, U8* pu8Threshold, const U8* pData);

// The 2-D tracker.
U8 S_DEPTH_u8DepthAlgorithmsWindowTest2018(TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                           U32 u32Candidates, BottomTracker2018* pbottomTrackerData);
S32 S_DEPTH_s32FindMultiReturnPattern(const TARGETCANDIDATE* pCandidates, U32 u32Candidates, S32 s32RefIndex,
                                      U32 u32LastPeakIndex);
U32 S_DEPTH_u32RefinePeakLocation(const TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                  U8 u8SelectedCandidateIndex);
U32 S_DEPTH_u32MedianFilt(U32 u32NewPeakIndex, BottomTracker2018* pbottomTrackerData);
U32 S_DEPTH_u32MedianFind(BottomTracker2018* pbottomTrackerData);
void S_DEPTH_vDecraseLockCount(const PING_DESCRIPTOR* pPing, BOOLEAN bGraceful);

// Test support: forget every beam's average, trackers and depth ring, as at program start.
void S_DEPTH_vResetForTest(void);
