// The tiled picture (TPG) file and its decoder: a header, a prefix all tiles' JPEG streams share
// (built in or stored), a table of tiles, and each tile's stream without the prefix. Any
// rectangle decodes from the tiles it touches, at a power-of-two reduction inside the JPEG
// decoder. Header values are bounded (tile table inside the file, tiles at most 1024 pixels and
// inside the picture) before anything is allocated; one process-wide decoder (gTpgDecomp).
#pragma once

#include <stdio.h>

#include "itl.h"
#include "l_types.h"

enum { TPG_MAX_TILE = 1024, TPG_BUILTIN_PREFIX = 10 };
enum {
  TPG_ERR_NO_MEMORY = -1,
  TPG_ERR_NOT_OPEN = -6,
  TPG_ERR_RANGE = -8,
  TPG_ERR_MAGIC = -9,
  TPG_ERR_DECODE = -20,
  TPG_ERR_READ = -26,
};

extern const U8 gCommonHeader[TPG_BUILTIN_PREFIX];

typedef struct {
  S32 left, top, width, height;
  U32 dataOffset, dataSize;
} TpgTileEntry;

typedef struct {
  S32 width, height, depth, tileSize, tilesAcross, tilesDown;
} TpgInfo;

typedef struct {
  FILE* file;
  S32 width, height, tilesAcross, tilesDown, tileSize;
  TpgTileEntry* tiles;
  U8* tileBuffer;  // tileSize x tileSize x 3
  U32 prefixSize;
  U8* prefix;
  TpgInfo info;
} TpgDecoder;

extern TpgDecoder gTpgDecomp;

// Over the process-wide decoder: 1 open, 0 not (nothing held then).
int TpgOpen(const char* fileName);
int TpgClose(void);
int TpgGetInfo(TpgInfo* info);
// The region in full-resolution pixels at reduction k into the image; 1 when decoded.
int TpgDecompress(ItlImage* output, const ItlRect* region, int k, int* hasData);
int Tpg_GetImageInfo(const char* fileName, int* width, int* height, int* tileSize);

int Tpg_Decompress_Start(TpgDecoder* d);
void Tpg_Decompress_End(TpgDecoder* d);
// Tile (col, row) at 1/k into out (capacity bytes); 0 (hasData 0 for an empty tile), -8, -20, -26.
int Tpg_DecodeTile(TpgDecoder* d, int col, int row, U8* out, U32 capacity, int k, int* hasData);
int Tpg_GetTileRect(const TpgDecoder* d, int col, int row, ItlRect* r);
// R.width = k x O.width and R.height = k x O.height (k 1, 2, 4 or 8); parts under empty tiles
// are not written.
int Tpg_DecodeRegion(TpgDecoder* d, const ItlRect* region, ItlImage* output, int k, int* hasData);
int Tpg_TileContainsData(const TpgDecoder* d, int col, int row);
U32 iitReadLong(const U8** cursor);
