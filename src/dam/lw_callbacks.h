// The image toolkit's callbacks of the JPEG 2000 decoder: memory, reading encoded data from
// memory or an open file, and writing decoded samples into an output descriptor.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "l_types.h"

typedef struct {
  U32 size;
  const U8* address;
} LwMemInput;

// Decoded samples go to data at depth bytes a pixel, rows of width pixels.
typedef struct {
  S32 width, height, depth;
  U8* data;
} LwOutput;

void* Lw_Malloc(size_t size);
S32 Lw_Free(void* p);
// As the tile-texture read callback: bytes delivered, a short end zero-filled.
S32 Lw_Decomp_MemRead(U8* dst, U32 offset, U32 length, void* input);
// input: an open FILE; positions it at offset and reads up to length bytes; 0 on failure.
S32 Lw_Decomp_Read(U8* dst, U32 offset, U32 length, void* input);
// 0, or -3 without an output or for samples outside it.
S32 Lw_Decomp_Write(const U8* samples, S32 component, U32 row, U32 col, U32 count, void* output);
