// The JPEG 2000 Part 1 decoder the terrain library's texture glue and the image toolkit call,
// over OpenJPEG: a decode started over a read function and memory functions reports its
// properties, takes a power-of-two resolution reduction and a write function, decodes the whole
// picture or a region of it and ends. Codestreams and JP2 files are both read; a header that
// asks for more than 65536 x 65536 pixels, 65536 tiles or 4 components is refused before the
// decoder allocates anything for it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "l_types.h"

// Bytes delivered into dst from offset (0 at the end).
typedef S32 (*JP2_ReadFn)(U8* dst, U32 offset, U32 length, void* param);
// count samples of one component of one row from column col, coordinates from the decoded
// region's corner; 0, or an error that ends the decode.
typedef S32 (*JP2_WriteFn)(const U8* samples, S32 component, U32 row, U32 col, U32 count, void* param);
typedef void* (*JP2_MallocFn)(size_t size);
typedef S32 (*JP2_FreeFn)(void* p);

enum {
  JP2_PROP_WIDTH = 1,
  JP2_PROP_HEIGHT = 2,
  JP2_PROP_COMPONENTS = 3,
  JP2_PROP_BITDEPTH = 4,   // of a component
  JP2_PROP_SIGNED = 5,     // 1 for signed samples
  JP2_PROP_TILE_WIDTH = 6,
  JP2_PROP_TILE_HEIGHT = 7,
  JP2_PROP_TILES = 8,      // 0 for a picture of one tile over its whole area
  JP2_PROP_COLOURSPACE = 20,
  JP2_PROP_REDUCTION = 23,  // 1, 2, 4, ...: the decoded picture is the picture / reduction
  JP2_PROP_WRITE_FN = 50,
  JP2_PROP_WRITE_PARAM = 51,
  JP2_PROP_LEVELS = 100,   // resolution levels of the codestream (reductions below 2^levels)
};
enum { JP2_COLOUR_OTHER = 0, JP2_COLOUR_GREY = 10, JP2_COLOUR_SRGB = 20 };
enum { JP2_OK = 0, JP2_ERROR = -1 };

typedef struct JP2_Decomp JP2_Decomp;

// Reads the header over the read function (size: the bytes it can deliver); JP2_OK with the
// handle, else an error and no handle.
int JP2_Decompress_Start(JP2_Decomp** handle, JP2_MallocFn mallocFn, JP2_FreeFn freeFn, JP2_ReadFn readFn,
                         void* readParam, U32 size);
int JP2_Decompress_GetProp(JP2_Decomp* h, int prop, intptr_t* value, int component, int tile);
int JP2_Decompress_SetProp(JP2_Decomp* h, int prop, intptr_t value);
// The whole picture at the reduction.
int JP2_Decompress_Image(JP2_Decomp* h);
// Columns left .. right - 1 and rows top .. bottom - 1 of the reduced picture.
int JP2_Decompress_Region(JP2_Decomp* h, S32 left, S32 top, S32 right, S32 bottom);
// Ends the decode and frees the handle; harmless with none.
int JP2_Decompress_End(JP2_Decomp* h);
