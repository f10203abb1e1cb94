// The sonar history's stored columns: one processed column of a beam per slot, with the
// ping's position, depth and heading, so that a window can be redrawn without new pings.
// Callers hold the column-store mutex RES_TSU.
#pragma once

#include "h_ping.h"
#include "l_types.h"

enum { TSU_COLUMNS = 820, TSU_DATA_LENGTH = 2048 };

typedef enum {
  HEADING_SOURCE_NO_DATA = 0,
  HEADING_SOURCE_GPS = 1,
  HEADING_SOURCE_COMPASS = 2,
} HEADING_SOURCE;

typedef struct {
  U8 u8SampleFactor;  // raw samples one stored sample stands for; 1 when cleared
  U32 u32SamplesInStore;
  U8* au8Data;  // the slot's own buffer, allocated with the store
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  U32 u32SmoothedDepthInSamples;
  BOOLEAN bNoiseTooHighForBlend;
  U32 u32TimeStamp;      // ms
  U32 u32TSUDataLength;  // bytes in au8Data; set by the store
  HEADING_SOURCE HeadingSource;
  float fHeadingTrueDegrees;
  U32 u32PingIndex;
} TSU_STORE_COLUMN;

typedef struct {
  U32 u32NextFreeColumn;  // 0..819
  U32 u32ColumnsInUse;    // 0..820
  TSU_STORE_COLUMN aTsuStore[TSU_COLUMNS];
} FULL_SCREEN_TSU;

// Clears a slot; the smoothed depth, the coordinates, the buffer and its length stay.
void S_TSU_vResetColumn(TSU_STORE_COLUMN* pTsuColumn);
// Copies every field but the buffer pointer, then the source's samples into the destination's
// own buffer (never more than that buffer held before the copy).
void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* pDestination, const TSU_STORE_COLUMN* pSource);
