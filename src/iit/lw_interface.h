// The image toolkit's JPEG 2000 adapter: one decoder open over a picture file held at the end of
// the terrain library's load buffer, its properties, and regions decoded at a power-of-two
// reduction into an image. One picture at a time (the caller holds the toolkit's lock).
#pragma once

#include <stdio.h>

#include "JP2_Decoder.h"
#include "itl.h"
#include "l_types.h"
#include "lw_callbacks.h"

typedef struct {
  S32 width, height, components, bitDepth, componentFlag, colourSpace, tileCount, tileWidth, tileHeight;
} LwImageInfo;

// The toolkit's load buffer, lent by its caller (iitInitToolkit): decoded pixels are written
// from its start, a JPEG 2000 file is held at its end.
extern U8* gIITLoadBuffer;
extern U32 gIITLoadBufferSize;

extern JP2_Decomp* gLwHandle;
extern FILE* gDecompInput;
extern LwMemInput gDecompMemInput;

// Reads the whole file (board path) into the load buffer's last bytes and starts the decoder:
// 0 when it does not fit the load buffer, cannot be read whole or the decoder does not start.
int LwMemOpen(const char* fileName);
void LwMemClose(void);
// A decoder reading the file as it goes.
int LwFileOpen(const char* fileName);
int LwFileClose(void);
// 0 when a property cannot be read (the decoder is ended).
int LwGetInfo(LwImageInfo* info);
// 8-bit unsigned samples in greyscale or sRGB.
int LwCompatible(const LwImageInfo* info);
// The region (pixels of the reduced picture) into the image at its depth; 0 on failure (the
// decoder is ended).
int LwDecompress(ItlImage* output, const ItlRect* region, S32 reduction);
