// Memory partitions, 1..8: equal fixed-size blocks with an owner per block.
#pragma once

#include <time.h>

#include "l_types.h"

typedef struct {
  U32 MParamBlockSize;  // bytes per block
  U32 MParamBlockMax;   // blocks; 0 = slot unused
} MAP_PARAM;

// Partition names (one empty entry: partitions have no names).
extern const char* const str_memblocks[1];

// Makes the eight slots; a second call does nothing.
ERC MEM_Init(void);
// Takes the first unused slot for body (blockSize x blockCount bytes, kept by the caller).
// Returns the MAP, or -lsMAP_INVALID, -lsMAP_NO_MEMORY, -lsMAP_NONE_AVAIL.
MAP L_MEM_Create(void* body, U32 blockSize, U32 blockCount);
// The lowest-numbered free block, owned by the caller; none when full or the number is bad.
void* L_MEM_Allocate(MAP map);
// The lowest-numbered free block of the first of `count` partitions that has one, waiting
// until a block is freed in any of them; none once the absolute monotonic deadline passes (null:
// no deadline) or no map is valid. *taken (when given) is set to the partition served.
void* L_MEM_AllocateWaitAny(const MAP* maps, U32 count, const struct timespec* deadline, MAP* taken);
// -lsMAP_CROSSED when block is not the start of one of the partition's blocks.
ERC L_MEM_Free(MAP map, void* block);
S32 L_MEM_GetBlockSize(MAP map);
// A partition's use: its free blocks now and the fewest it has had free since its creation.
typedef struct {
  U32 u32BlockSize;
  U32 u32Blocks;
  U32 u32Free;
  U32 u32LowestFree;
} MEM_USE;
// FALSE for a bad number.
BOOLEAN L_MEM_bGetUse(MAP map, MEM_USE* pUse);
void L_MEM_Debug(void);

// The whole pages inside [from, to) given back to the system: private anonymous memory (the heap,
// zero-initialised data) then reads as zero and holds nothing until written again. No page that
// starts below floor rounded up to a page is given (the page where zero-initialised data begins
// may be the program file's); floor may be null.
typedef struct {
  U8* pu8From;  // the first byte given back
  U8* pu8To;    // past the last; equal to pu8From when nothing was given back
} MEM_PAGES;
MEM_PAGES L_MEM_ReleasePages(void* from, void* to, const void* floor);
