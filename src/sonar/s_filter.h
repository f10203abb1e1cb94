// Ping filters: the 2-of-2 filter against the previous ping of a beam, the exponential
// average of the 2-D beams, the noise cut and the sharpening of side-imaging columns.
#pragma once

#include "h_ping.h"

typedef enum { NO_FILTER = 0, SHARP_FILTER_1L = 1, SHARP_FILTER_1M = 2, SHARP_FILTER_1H = 3 } FILTER_TYPE;

enum { SIDE_FILTER_ROW_PIXELS = 800 };

void S_FILTER_v2of2Filter(U32 u32NumberOfSamples, const U8* pu8Input, U8* pu8PrevInput, U8* pu8Output,
                          BOOLEAN bMinFilter);
void S_FILTER_vInitExponentialAverageData(void);
void S_FILTER_vGetExponentialAverageData(U32 u32NumberOfSamples, BEAM Beam, const U8* pu8RawSonarData,
                                         U8* pu8DecayedAverageData, U8 u8AveragingFactor);
// Output = 0 where the noise input is below the level, else the filter input (in place allowed).
void S_FILTER_vNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8NoiseIn, const U8* pu8FilterIn, U8* pu8FilterOut,
                            U8 u8NoiseLevel);
void S_FILTER_vFilterAndNoiseRemoval(U32 u32NumberOfSamples, const U8* pu8RawSonarData, U8* pu8FilteredData,
                                     U8* pu8PreviousRawData, BOOLEAN b2Of2FilterActive, U8 u8BackgroundNoiseLevel);
// One display column in, the previous column sharpened out; pu8FilterBuffer holds three rows
// of SIDE_FILTER_ROW_PIXELS, *ps32Line the ring position 0..2.
void S_FILTER_v2D_Side_Imaging_Filter(U32 u32NumberOfSamples, U8* pu8In, U8* pu8Out, FILTER_TYPE eFilter,
                                      S32* ps32Line, U8* pu8FilterBuffer, U32 u32PixelsInRow);
