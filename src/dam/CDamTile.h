// A terrain tile in memory, built from its tile record: the header, stage and block tables,
// the corner water levels, the texture directory, the radius table, the shared normals; its
// blocks are read on demand into the block cache. Every size and offset the record holds is
// checked before it is used: a record that does not fit the library's limits is refused.
#pragma once

#include <stdio.h>

#include "CDamTree.h"
#include "DamBlock.h"
#include "DamFixed.h"
#include "l_types.h"

enum {
  DAM_MAX_BLOCKS = 1023,
  DAM_BLOCK_SLOTS = 1024,
  DAM_MAX_LEVELS = 23,
  DAM_RADII = 26,
  DAM_MAX_STAGES = 16,
  DAM_MAX_COMPRESSED_BLOCK = 16384,
  DAM_MAX_COMPRESSED_VALIDITY = 32768,
  DAM_HEADER_BYTES = 192,
  DAM_NORMALS = 65536,
};

// Results of the tile part.
enum {
  DAM_OK = 0,
  DAM_ERR_OPEN = -2,
  DAM_ERR_NOT_LOADED = -6,
  DAM_ERR_DATA = -11,
  DAM_ERR_RANGE = -14,
  DAM_ERR_NO_CACHE = -19,
  DAM_ERR_BLOCK_FILE = -21,
  DAM_ERR_SHORT_READ = -22,
  DAM_ERR_VALIDITY_SIZE = -23,
};

enum { DAM_STAGE_NOT_LOADED = 1, DAM_STAGE_IN_USE = 2, DAM_STAGE_LOADED = 3 };
enum { DAM_TEX_RGB = 0, DAM_TEX_HEIGHT = 1, DAM_TEX_SHADING = 2, DAM_TEX_COMPOSITE = 3 };
enum { DAM_CODEC_NONE = 0, DAM_CODEC_JP2 = 1, DAM_CODEC_JPEG = 2 };

typedef struct {
  U32 w[7];  // tree 0: first block w[0], count w[2]; tree 1: first w[3], count w[5]
} DamStageInfo;

typedef struct {
  S32 col, row;
  F32 height;
} DamCorner;

// The 192 header bytes, field by field.
typedef struct {
  U8 head[40];
  F64 zMin, zMax;
  DamCorner corner[4];
  U16 gridSize;
  U8 levelCount, hasNormals;
  U16 cornerNormal[4];
  U16 treeBlocks[2];
  U32 blockTableOffset;
  U16 blockSize;
  U8 blockFlags, stageCount;
  U32 stageTableOffset, auxOffset;
  U32 rgbOffset, rgbSize;
  U16 rgbDim, rgbCodec;
  U32 validityOffset, validitySize;
  U32 heightMapOffset, heightMapSize;
  U16 heightMapDim, heightMapCodec;
  F32 heightMapMin, heightMapMax;
  U32 reserved;
  U32 shadingOffset, shadingSize;
  U16 shadingDim, shadingCodec;
} DamTileHeader;

typedef struct {
  S32 width, height, bytesPerPixel, present;
} DamTextureInfo;

typedef struct {
  S32 id, width, height;
  U8* image;
  S32 bytesPerPixel;
} DamTexture;

typedef struct {
  damFixed x0, y0, x1, y1, zMin, zMax;
  U8 initialised;
} TileInfoFix;

typedef struct DamTile {
  S32 tileIndex;
  U16 gridSize, levelCount;
  S32 hasNormals;
  damFixed x0, y0, x1, y1;
  damFixed gridStep;
  damFixed zMin, zMax, cx, cy, cz;
  DamTree trees[2];
  DamStageInfo* stages;
  U32* stageStates;
  U16 stageCount;
  S16 lastUsedStage;
  S32 loadedBlocks;  // slots holding a cache entry
  U32 blockAreaOffset;
  U32* offsets;  // variable-size blocks: block count + 1 entries
  U8 blockFlags;
  U16 blockSize;
  U16 blockCount;
  S16 slots[DAM_BLOCK_SLOTS];
  U8* validityMap;
  damFixed radii[DAM_RADII];
  U32 rgbOffset, rgbSize;
  U16 rgbDim, rgbCodec;
  U32 validityOffset, validitySize;
  U32 heightMapOffset, heightMapSize;
  U16 heightMapDim, heightMapCodec;
  F32 heightMapMin, heightMapMax;
  U32 reserved;
  U32 shadingOffset, shadingSize;
  U16 shadingDim, shadingCodec;
  void* textureHandle;  // the caller's, not owned
} DamTile;

typedef int (*DamLoadBlockCallback)(int tile, int block);

extern F32 DamTile_sNormTable[DAM_NORMALS][3];
extern int DamTile_sNormalTableInited;
extern U16* DamTile_sNormIdxBuffer;
extern S32 DamTile_sNormIdxBufferSize;
extern DamLoadBlockCallback DamTile_sLoadBlockCallback;

void DamTile_DamTile(DamTile* tile, int tileIndex);
// 0, -2 (file, short header), -11 (a header field beyond the library's limits).
int DamTile_LoadDamData(DamTile* tile, const char* path, U64 recordOffset, int levelOffset, const TileInfoFix* extent);
void DamTile_Destructor(DamTile* tile);
int DamTile_ReadTileHeader(const char* path, U64 offset, DamTileHeader* header);
// The auxiliary directory at record offset + auxOffset; its type-1 entry gives the corner water
// levels. Walks as far as the file's entries go.
void DamTile_LoadAuxiliaryData(DamTile* tile, FILE* f, U64 recordOffset, U32 auxOffset);
void DamTile_LoadCornerWaterLevel(DamTile* tile, FILE* f, U64 offset);
void DamTile_InitStageInfo(DamTile* tile, int count);
void DamTile_ReleaseStageInfo(DamTile* tile);
void DamTile_ReleaseTreeData(DamTile* tile);
void DamTile_SetRadii(DamTile* tile, int levelOffset);
void DamTile_InitNormalsTable(void);
int DamTile_ResizeNormIdxBuffer(S32 capacity);

// Blocks.
int DamTile_LoadBlock(DamTile* tile, int block);
int DoLoadBlock(int tile, int block);
int DoLoadStage(int tile, int stage);
int DamTile_ReleaseStage(DamTile* tile, int stage);
void DamTile_DiscardAllBlocks(DamTile* tile);
void DamTile_DiscardBlock(DamBlockEntry* entry);
int DamTile_ReleaseUnusedBlocks(int count);
// The loaded entry of a block (state 3), or none.
DamBlockEntry* DamTile_LoadedEntry(const DamTile* tile, int block);

// Textures and validity.
int DamTile_GetTextureInfo(const DamTile* tile, int type, DamTextureInfo* info);
int DamTile_ReadTexture(DamTile* tile, int type, DamTexture* tex);
int DamTile_GetHMapMinMax(const DamTile* tile, F32* min, F32* max);
int DamTile_LoadValidityMap(DamTile* tile);
int DamTile_IsValidPoint(DamTile* tile, int col, int row);
int DamTile_GetValidityMap(DamTile* tile, DamTexture* target);
void DamTile_ReleaseValidityMap(DamTile* tile);
