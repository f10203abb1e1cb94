// JPEG 2000 glue of the terrain library's tile textures: one decode of an encoded picture in
// memory at a time, started by Jp2_DecodeImage and ended by Jp2_GetImage, with the read, write
// and memory callbacks the decoder calls.
#pragma once

#include <stddef.h>

#include "JP2_Decoder.h"
#include "l_types.h"

typedef struct {
  U32 size;
  const U8* address;
} LuraDecompInput;

// Interleaved bytes: components per pixel, rows of width pixels; capacity bounds every write.
typedef struct {
  U8* buffer;
  S32 width, height, components;
  U32 capacity;
} LuraDecompOutput;

extern LuraDecompInput gLuraDecompInput;
extern JP2_Decomp* gLuraDecompHandle;
extern LuraDecompOutput gLuraDecompOutput;

// Starts the decode over the data and gives the picture's size; 1, or 0 with nothing started.
int Jp2_DecodeImage(const U8* data, U32 size, S32* width, S32* height);
// Decodes the started picture at reduction r (1, 2, 4, ...) into the buffer of capacity bytes
// and ends the decode; 0 when the reduced picture does not fit, r is not a power of two the
// codestream has, or decoding fails.
int Jp2_GetImage(U8* buffer, U32 capacity, S32 reduction);
// Ends a started decode without decoding.
void Jp2_EndDecode(void);

S32 Lura_Decomp_Read(U8* dst, U32 offset, U32 length, void* input);
S32 Lura_Decomp_Write(const U8* samples, S32 component, U32 row, U32 col, U32 count, void* output);
void* Lura_Malloc(size_t size);
S32 Lura_Free(void* p);
