// The terrain dataset manager: the descriptor of a dataset with its tile, tile-to-supertile and
// supertile tables, position and rectangle queries over them, and the in-memory tiles it loads
// and releases. A descriptor whose counts, tables or supertile numbering do not hold together is
// refused and leaves no dataset open.
#pragma once

#include "CDamTile.h"
#include "DamFixed.h"
#include "l_types.h"

enum { DAM_MAX_TILES = 16384, DAM_MAX_SUPERTILES = 4096, DAM_PATH = 260, DAM_DESCRIPTOR_BYTES = 112 };

typedef struct {
  U32 word0, word1;
  F64 west, south, east, north;
  char version[8];
  F64 originX, originY;
  F32 minZ, maxZ;
  F32 kept72, kept76;
  F64 resolution;
  S32 tileCount;
  U16 formatFlags, contentFlags;
  U16 supertileCount1, supertileCount2;
  U32 tileTableOffset, tileRefTableOffset, supertileTableOffset;
} DatasetInfo;

typedef struct {
  char name[16];  // zero-padded, no terminator at 16 characters
  U32 kept16, kept20;
  F64 west, south, east, north;  // dataset coordinates
  F32 minZ, maxZ;
  F64 gridStep;
  U16 gridSize, stageCount;
  S32 dataSize;
} TileInfo;

typedef struct {
  U16 kept;
  U16 supertile;
  U32 recordOffset;
} TileSupertileRef;

typedef struct {
  U32 kept0, kept4;
  F64 west, south, east, north;
  char name[8];
  F32 minZ, maxZ;
  U16 tileStart, tileCount;
  S32 tileBase;
} SupertileInfo;

typedef TileInfoFix SupertileInfoFix;

typedef struct {
  U32 word0, word1;
  F64 west, south, east, north;
} DatasetBounds;

typedef struct {
  S32 isOpen;
  char dataPath[DAM_PATH];
  S32 tileCount;
  TileInfo tiles[DAM_MAX_TILES];
  TileInfoFix tilesFix[DAM_MAX_TILES];
  DamTile* loaded[DAM_MAX_TILES];
  S32 loadedCount;
  DatasetInfo info;
  damFixed originFixX, originFixY;
  TileSupertileRef refs[DAM_MAX_TILES];
  SupertileInfo supertiles[DAM_MAX_SUPERTILES];
  SupertileInfoFix supertilesFix[DAM_MAX_SUPERTILES];
  S32 supertileCount;
} DatasetMgr;

extern DatasetMgr gDatasetMgr;
extern char gDatasetFileName[DAM_PATH];

void DatasetMgr_DatasetMgr(DatasetMgr* m);
void DatasetMgr_Destructor(DatasetMgr* m);
void DatasetMgr_InitDatasetInfo(DatasetMgr* m);
int DatasetMgr_OpenDataset(DatasetMgr* m, const char* path);
void DatasetMgr_CloseDataset(DatasetMgr* m);
int DatasetMgr_ReadDatasetBounds(DatasetMgr* m, const char* path, DatasetBounds* bounds);
void DatasetMgr_ReleaseAllTileInfo(DatasetMgr* m);
int DatasetMgr_LoadTile(DatasetMgr* m, int tile);
int DatasetMgr_ReleaseTile(DatasetMgr* m, int tile);
// The file holding the tile's record and where it begins; an empty path when the name would
// leave the data path (a '/', '\\' or "..") or the path is longer than 259 characters.
void DatasetMgr_GetTileFileInfo(const DatasetMgr* m, int tile, char* path, U64* recordOffset);
int DatasetMgr_GetTileSuperTileId(const DatasetMgr* m, int tile);
int DatasetMgr_FindTileByPos(const DatasetMgr* m, F64 x, F64 y);
int DatasetMgr_GetTilesInRect(const DatasetMgr* m, const DatasetBounds* r, int* tiles, int capacity);
void DatasetMgr_InitTileInfoFix(DatasetMgr* m, int tile);
void DatasetMgr_InitSupertileInfoFix(DatasetMgr* m, int supertile);
int DatasetMgr_GetTileLoadedStages(const DatasetMgr* m, int tile);
int DatasetMgr_LoadTileStage(DatasetMgr* m, int tile, int stage);
int DatasetMgr_ReleaseTileStage(DatasetMgr* m, int tile, int stage);
S32 DatasetMgr_GetTileLoadedSize(const DatasetMgr* m, int tile);
int DatasetMgr_GetTileLastUsedStage(const DatasetMgr* m, int tile);
int DatasetMgr_GetTileLoadedBlocks(const DatasetMgr* m, int tile);
int DatasetMgr_GetTileBlocks(const DatasetMgr* m, int tile);
void DatasetMgr_DiscardAllTileBlocks(DatasetMgr* m, int tile);
int DatasetMgr_GetHMapMinMax(const DatasetMgr* m, int tile, F32* min, F32* max);
// Loads the (at most 16) tiles under the rectangle and releases them again: 0, or -11 at the
// first tile that cannot be loaded. No contour lines are made.
int DatasetMgr_GetContourLines(DatasetMgr* m, const DatasetBounds* r, const void* grid, int a, int b, int c,
                               void* lines, int capacity, const void* heightImage);
// The loaded tile of a number, or none.
DamTile* DatasetMgr_Tile(const DatasetMgr* m, int tile);
// The level offset of a tile: its grid step over the dataset's resolution, rounded; -1 when it
// is not a whole number from 0 to 25.
int DatasetMgr_LevelOffset(const DatasetMgr* m, int tile);
