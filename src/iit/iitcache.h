// The image toolkit's tile caches: one per tile size, each a fixed set of slots in memory lent
// by the caller (slot records, then the slots' RGB565 pixels) in a most-recently-used list. A hit
// moves its slot to the front; a miss decodes the tile into the load buffer and reuses the slot
// at the back. A tile that fails to decode leaves slots and order as they were.
#pragma once

#include "itl.h"
#include "l_types.h"
#include "lw_interface.h"
#include "tpglib.h"

enum { IIT_MAX_CACHE_TILES = 1000, IIT_NAME = 260 };
enum { IIT_ERR_RANGE = -8, IIT_ERR_DECODE = -11, IIT_ERR_TOO_LARGE = -17 };
typedef enum { eLoadStatus_unloaded = 0, eLoadStatus_loading = 1, eLoadStatus_inMem = 2 } ELoadStatus;

typedef struct Tile {
  struct Tile* prev;
  struct Tile* next;
  ItlImage image;
  char filename[IIT_NAME];  // empty: a free slot
  int tilePosX, tilePosY;   // in the reduced picture
  ELoadStatus status;
} Tile;

typedef struct {
  int tileSize;  // 0: no slots
  Tile* tiles;
  int tileCount;
  Tile firstTile, lastTile;
} TileCache;

extern TileCache* gTileCacheArr;
extern int gTileCacheArrCount;

// Bytes a cache of count tiles of size pixels needs.
U64 iitCacheBytes(int tileSize, int tileCount);
int InitTileCaches(const int* sizes, const int* counts, U8* const* buffers, int count);
int InitTileCache(TileCache* c, int tileSize, int tileCount, U8* buffer);
void ReleaseTileCache(TileCache* c);
void ReleaseAllTileCaches(void);
void EmptyCache(TileCache* c);
int ResizeCache(TileCache* c, int tileCount, U8* buffer);
// The first cache of the tile size, or none.
TileCache* iitFindCache(int tileSize);
int iitEmptyCache(int tileSize);
int iitResizeCache(int tileSize, int tileCount, U8* buffer);
// The tile at (x, y) of the reduced picture, w x h pixels, at reduction factor: 0 with *tile its
// slot's image, or none for a tile without data; -8 (name of 260 characters or more), -11, -17.
// The picture is open in the tiled-picture decoder (TPG) or the JPEG 2000 adapter (JP2).
int LoadTpgTile(TileCache* c, const char* fileName, const TpgInfo* info, int factor, int x, int y, int w, int h,
                int method, ItlImage** tile);
int LoadJP2Tile(TileCache* c, const char* fileName, const LwImageInfo* info, int factor, int x, int y, int w, int h,
                int method, ItlImage** tile);
void BubbleSort(int* values, int* companions, int count);
