// The texture-link index file of a terrain dataset: per resolution level a table of 32-byte
// entries indexed by tile number, each naming the aerial photograph that covers the tile and
// the tile's rectangle in it. One record (gTxtLinkMgr) holds the open file.
#pragma once

#include <stdio.h>

#include "l_types.h"

enum { DAM_TXL_HEADER = 28, DAM_TXL_ENTRY = 32, DAM_TXL_MAX_LEVELS = 5 };

typedef struct {
  char photoName[16];  // zero-padded, no terminator at 16 characters
  S32 left, top, width, height;
} TxlEntry;

typedef struct {
  S32 levelCount;
  S32 entriesPerLevel;
  S32 levelOffset[DAM_TXL_MAX_LEVELS];
  FILE* file;
} TxlMgr;

extern TxlMgr gTxtLinkMgr;

// Header and L x E zero entries; 0 when the file cannot be made or L is not 1 to 5 or E < 0.
int DamTxl_CreateIndexFile(const char* path, S32 levels, S32 entries);
// Raises the level count to L' (at most 5), leaving the new tables unwritten; 1 also when the
// file has as many levels already.
int DamTxl_ResizeResolutionCount(const char* path, S32 levels);
// Mode 0 read-only, 1 for update; 0 for other modes and for a header that cannot be read whole
// or holds counts outside the format's (the record stays closed).
int DamTxl_OpenTxlMgr(TxlMgr* m, const char* path, int mode);
void DamTxl_CloseTxlMgr(TxlMgr* m);
// Level 1 .. levelCount, entry 0 .. entriesPerLevel - 1; 1 when all 32 bytes were read/written.
int DamTxl_GetEntry(TxlMgr* m, S32 level, S32 entry, TxlEntry* out);
int DamTxl_UpdateEntry(TxlMgr* m, S32 level, S32 entry, const TxlEntry* in);
