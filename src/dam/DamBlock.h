// The terrain library's block cache (one fixed set of equal blocks shared by every tile, in a
// recency list with a refinement marker) and its load buffer for texture decoding.
#pragma once

#include "l_types.h"

struct DamTile;

enum { DAM_BLOCK_NULL = 0, DAM_BLOCK_EMPTY = 1, DAM_BLOCK_READING = 2, DAM_BLOCK_LOADED = 3 };

typedef struct DamBlockEntry {
  S32 index;  // position in entries, -1 for the special entries
  struct DamBlockEntry* prev;
  struct DamBlockEntry* next;
  U8* data;  // blockSize bytes
  struct DamTile* tile;  // the owner, none when free
  S16 blockNumber;       // of the owner, -1 when free
  S32 length;            // bytes of data the last read delivered (records are read only below it)
  S32 state;             // DAM_BLOCK_*
} DamBlockEntry;

typedef struct {
  U8* memory;
  S32 ownsMemory;
  DamBlockEntry* entries;
  S32* freeIndices;  // a stack: taking pops freeIndices[usedCount++]
  S32 entryCount;
  S32 usedCount;
  S32 blockSize;
  S32 linkedCount;  // entries in the recency list, the marker included once linked
  DamBlockEntry head, tail, marker;  // the entry right after head is the most recently used
} DamBlockCache;

extern DamBlockCache gBlockCache;
extern DamBlockEntry gNullBlock;  // stands in when no entry is free (state 0)
extern U8* gLoadBuffer;
extern U32 gLoadBufferSize;
extern S32 gOwnsLoadBuffer;

// n entries of s bytes over the memory (none: the program allocator's); n x s, or 0 when memory
// cannot be had.
S64 InitBlockCache(S32 n, S32 s, U8* memory);
void ReleaseBlockCache(void);
// With a buffer: used as it is (not owned), 1. Without: allocated (owned), 1, or size 0 and 0.
int InitLoadBuffer(U32 size, U8* buffer);
void ReleaseLoadBuffer(void);
// Moves the marker right behind head: blocks behind it were not used since.
void BeginNewRefinement(void);

// Entry handling for the tile part.
// A free entry taken from the stack (state left as it was), or none when every entry is taken.
DamBlockEntry* DamBlock_Take(void);
// Links an unlinked entry as the most recently used and counts it.
void DamBlock_LinkFront(DamBlockEntry* e);
// Moves a linked entry to the most recently used end.
void DamBlock_Touch(DamBlockEntry* e);
// Unlinks (uncounts) a linked entry, pushes it back on the stack, empties it (state 1).
void DamBlock_GiveBack(DamBlockEntry* e);
// The entry of an index, or none when out of range.
DamBlockEntry* DamBlock_Entry(S32 index);
