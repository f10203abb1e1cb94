// Private helpers of the terrain library: little-endian fields of card bytes, card files by
// board path, and memory bounded to what the program allocator can give.
#pragma once

#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_bytes.h"
#include "l_types.h"

// A request above the program allocator's largest block (H_MEMORY_LARGEST_BLOCK) would be
// fatal, so card-sized requests are refused above it.

inline S16 DAM_s16(const U8* p) { return (S16)L_BYTES_u16GetLE(p); }
inline S32 DAM_s32(const U8* p) { return (S32)L_BYTES_u32GetLE(p); }
inline F32 DAM_f32(const U8* p)
{
  const U32 u = L_BYTES_u32GetLE(p);
  F32 f;
  memcpy(&f, &u, 4);
  return f;
}
inline F64 DAM_f64(const U8* p)
{
  const U64 u = L_BYTES_u64GetLE(p);
  F64 d;
  memcpy(&d, &u, 8);
  return d;
}

// Opens a board path (mapped under the host root on the PC).
FILE* DAM_Open(const char* path, const char* mode);
// Reads exactly n bytes at an absolute offset; FALSE on a failed seek or a short read.
bool DAM_ReadAt(FILE* f, U64 offset, void* dst, size_t n);
// A block of the program allocator without waiting; none when size is 0, above the largest
// block or no block is free.
void* DAM_Alloc(size_t size);
void DAM_Free(void* p);
