// The metadata section of a tiled picture: values under 32-bit keys, each a run of equal-sized
// elements, stored after the picture data and found through header bytes 48 to 51. Sections
// hold at most 256 values; every count and size read from a file is bounded by the section's
// bytes before anything is allocated for it.
#pragma once

#include <stdio.h>

#include "l_types.h"

enum { TPG_MAX_VALUES = 256, TPG_HEADER_BYTES = 52 };
enum { TPG_OK = 0, TPG_ERR_MEMORY = -1, TPG_ERR_OPEN = -2, TPG_ERR_VERSION = -9, TPG_ERR_SHORT = -11, TPG_ERR_KEY = -14, TPG_ERR_HEADER = -26 };

typedef struct {
  U32 key;
  U32 elementSize;
  U32 elementCount;
  union {
    U8* block;     // total above 4 bytes
    U8 bytes[4];   // total of 4 bytes or less
  } value;
} TpgKey;

typedef struct {
  S32 count;
  TpgKey* keys[TPG_MAX_VALUES];
} TpgMetadataSection;

// record none: one is allocated. None when memory cannot be had.
TpgKey* TpgKey_New(U32 key, U32 elementSize, U32 elementCount, const void* source, TpgKey* record);
// The bytes read from the file's current position; none also for a short read.
TpgKey* TpgKey_Load(U32 key, U32 elementSize, U32 elementCount, FILE* f, TpgKey* record);
// Flag bit 0 frees the block, bit 1 the record.
void TpgKey_Release(TpgKey* k, int flags);

void TpgMetadata_InitMetadataSection(TpgMetadataSection* s);
int TpgMetadata_ReleaseMetadataSection(TpgMetadataSection* s);
int TpgMetadata_RemoveAllValues(TpgMetadataSection* s);
int TpgMetadata_AddValue(TpgMetadataSection* s, U32 key, U32 elementSize, U32 elementCount, const void* source);
int TpgMetadata_RemoveValue(TpgMetadataSection* s, U32 key);
int TpgMetadata_GetKeyCount(const TpgMetadataSection* s);
int TpgMetadata_GetKeyInfo(const TpgMetadataSection* s, U32 key, int* elementSize, int* elementCount);
// first + count must lie within the value's elements (-14 otherwise, as for a missing key).
int TpgMetadata_GetValue(const TpgMetadataSection* s, U32 key, U32 first, U32 count, void* dest);
// f open for reading and writing; 0, or -1 when memory cannot be had or a write fails.
int TpgMetadata_Write(FILE* f, const TpgMetadataSection* s);
int TpgMetadata_Read(FILE* f, TpgMetadataSection* s);
// Width, height and tile size from the header of a file (board path).
int TpgMetadata_GetImageInfo(const char* fileName, int* width, int* height, int* tileSize);
