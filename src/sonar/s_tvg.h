// Time-varied gain: subtracts from each sample an attenuation that falls with the time since
// the transmit, from a curve chosen by frequency, beam, transducer and mode, with a surface-
// clutter term over the first 8,192 microseconds.
#pragma once

#include "h_ping.h"

typedef enum { WATER_FRESH = 0, WATER_SALT_SHALLOW = 1, WATER_SALT_DEEP = 2 } WATER_TYPE;

typedef struct {
  U8 u8Attenuation;
  U32 u32RunLengthMicroSeconds;
} ATT_DEPTH_PAIR;

typedef struct {
  U32 u32TableLength;
  const ATT_DEPTH_PAIR* pAttDepthTable;
} RLE_TVG_DESCRIPTOR;

// Side and down-imaging transducers whose imaging beams take the imaging curves and are
// written over rather than averaged.
BOOLEAN S_TVG_bIsSideImagingTransducer(U32 u32Transducer);
BOOLEAN S_TVG_bIsDownImagingTransducer(U32 u32Transducer);

const RLE_TVG_DESCRIPTOR* pSelectTvgCurve(const PING_DESCRIPTOR* pPing);
// Gain from pu8RawData into pu8TvgdData over the ping's samples; u32TvgScale 0 = full gain,
// else scale/1024 of each attenuation. Suppression levels outside 1..10 add nothing.
void S_TVG_TvgRawSonar(const PING_DESCRIPTOR* pPing, const U8* pu8RawData, U8* pu8TvgdData, U8 u8SuppressionLevel,
                       BOOLEAN bUseSuppression, WATER_TYPE eWaterType, U32 u32TvgScale);
// The inverse, without scale and suppression: 0 stays 0, else min(sample + a, 255).
void S_TVG_ReverseTvgSonar(const PING_DESCRIPTOR* pPing, const U8* pu8TvgdData, U8* pu8RawData);
void S_TVG_TvgRawSonarSetImagingMode(BOOLEAN bImagingTvgOn);
void S_TVG_TvgRawSonarSet2DMode(BOOLEAN b2DTvgOn);
void S_TVG_vSetIceMode(BOOLEAN bIceMode);
BOOLEAN S_TVG_bGetIceMode(void);
