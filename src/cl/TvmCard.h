// A lake-map card: its set-up, grid definitions and which grids have tile files, read at open
// into the library's state, and the two-stage decompression of a depth tile (LZO1X, then a
// run-length code). A grid count, name, size or offset the card's files cannot back fails the
// open with a log line.
#pragma once

#include "ChartLibInt.h"
#include "tvmveltr.h"

extern S32 UTMZone;
extern S32 MaxDepthLayer;
extern char MaxSubFileID;
extern S32 GridDefsValid[MAX_GRIDS];
extern S32 InitCalled;
extern S32 CurSubFileLev;

// The card's zone (0 when it cannot be opened); cardName gets its name (at least 12 bytes).
int TVMToQZInit(ClInstance* instance, char* cardName);
int InitLZO(void);
int DecompressTile(U8* destination, int capacity, const U8* source, int sourceLength);
int DeCompressByteArray(const S8* source, int sourceLength, U8* destination, int capacity);
int DecompressBinaryRecord(U8* destination, int capacity, const U8* source, int sourceLength);
S32 TvmQz_lGetUtmZoneHemisphere(void);
