// The image toolkit's tile caches (see the header).
#include "iitcache.h"

#include <string.h>

#include "h_memory.h"

// Keeps decoded tiles in fixed slots so that drawing the same part of a picture again needs no
// decoding. LoadTpgTile and LoadJP2Tile both go through s_load, which differs for them only in the
// decode function and the component count. Each cache is a doubly linked list between two end
// records stored inside the TileCache itself, so an initialised TileCache must not be copied or
// moved. InitTileCaches has to run before iitFindCache can return a cache to load into.
TileCache* gTileCacheArr;
int gTileCacheArrCount;

namespace {

// Needs no null checks: the two end records give every slot a neighbour on both sides. The slot's
// own links go stale until s_insertAfter sets them.
void s_unlink(Tile* t)
{
  t->prev->next = t->next;
  t->next->prev = t->prev;
}

void s_insertAfter(Tile* at, Tile* t)
{
  t->prev = at, t->next = at->next;
  at->next->prev = t;
  at->next = t;
}

void s_emptyList(TileCache* c)
{
  c->firstTile.prev = nullptr, c->firstTile.next = &c->lastTile;
  c->lastTile.prev = &c->firstTile, c->lastTile.next = nullptr;
}

// Only drops pointers, as the memory is lent, but it writes into the slot records, so the buffer
// must still be valid.
void s_reset(TileCache* c)
{
  for (int i = 0; i < c->tileCount && c->tiles != nullptr; i++) c->tiles[i].image.data = nullptr;
  c->tileSize = 0, c->tiles = nullptr, c->tileCount = 0;
  s_emptyList(c);
}

// Decoded pixels go to the start of the load buffer, below a JPEG 2000 file held at its end.
U64 s_room()
{
  const U64 file = gDecompMemInput.address != nullptr ? gDecompMemInput.size : 0;
  return gIITLoadBufferSize > file ? gIITLoadBufferSize - file : 0;
}

typedef int (*Decode)(ItlImage* out, int factor, int x, int y, int w, int h, int* hasData);

int s_tpg(ItlImage* out, int factor, int x, int y, int w, int h, int* hasData)
{
  // The TPG decoder wants full-size pixels: x = 64 at factor 4 becomes 256.
  const ItlRect r = {x * factor, y * factor, w * factor, h * factor};
  return TpgDecompress(out, &r, factor, hasData);
}

// Takes reduced coordinates as they are and reports data for every tile, so a JPEG 2000 load never
// succeeds without a tile.
int s_jp2(ItlImage* out, int factor, int x, int y, int w, int h, int* hasData)
{
  const ItlRect r = {x, y, w, h};
  *hasData = 1;
  return LwDecompress(out, &r, factor);
}

int s_load(TileCache* c, const char* name, int depth, int factor, int x, int y, int w, int h, int method, Decode decode,
           ItlImage** tile)
{
  *tile = nullptr;
  if (c == nullptr || c->tileSize == 0 || name == nullptr || strlen(name) >= IIT_NAME) return IIT_ERR_RANGE;
  // Used slots stay ahead of free ones, so the first empty name ends the search. The factor is not
  // compared: for one picture, the cache's tile size already settles it. A file replaced under the
  // same name keeps hitting until the cache is emptied.
  for (Tile* t = c->firstTile.next; t != &c->lastTile && t->filename[0] != 0; t = t->next)
    if (t->tilePosX == x && t->tilePosY == y && strcmp(t->filename, name) == 0) {
      s_unlink(t);
      s_insertAfter(&c->firstTile, t);
      *tile = &t->image;
      return 0;
    }
  // The back holds a free slot while there is one, else the tile unused for longest.
  Tile* slot = c->lastTile.prev;
  if (slot == &c->firstTile) return IIT_ERR_RANGE;
  if (w < 1 || h < 1 || w > c->tileSize || h > c->tileSize) return IIT_ERR_RANGE;
  if (depth != 3) return IIT_ERR_DECODE;  // one-component pictures are not drawn
  const U64 bytes = (U64)w * h * depth;
  if (bytes > s_room() || gIITLoadBuffer == nullptr) return IIT_ERR_TOO_LARGE;
  // Decoding goes to the load buffer first, so a failure leaves the slot's old tile usable.
  ItlImage decoded = {gIITLoadBuffer, w, h, depth, (unsigned)bytes};
  int hasData = 0;
  if (!decode(&decoded, factor, x, y, w, h, &hasData)) return IIT_ERR_DECODE;
  if (!hasData) return 0;  // nothing stored there: the slot stays where it was
  s_unlink(slot);
  // An edge tile may be smaller than the slot; clearing keeps the former tile's pixels from
  // showing beside it.
  memset(slot->image.data, 0, slot->image.imageSize);
  memcpy(slot->filename, name, strlen(name) + 1);
  slot->tilePosX = x, slot->tilePosY = y;
  const ItlRect r = {0, 0, w, h};
  // Same rectangle on both sides: nothing is scaled, the copy only turns 24-bit pixels into the
  // slot's 16-bit ones.
  itlCopyImage(&decoded, &slot->image, &r, &r, method);
  s_insertAfter(&c->firstTile, slot);
  *tile = &slot->image;
  return 0;
}

}  // namespace

U64 iitCacheBytes(int tileSize, int tileCount) { return (U64)tileCount * (sizeof(Tile) + 2 * (U64)tileSize * tileSize); }

int InitTileCache(TileCache* c, int tileSize, int tileCount, U8* buffer)
{
  if (tileCount < 1 || tileCount > IIT_MAX_CACHE_TILES) return IIT_ERR_RANGE;
  if (c == nullptr) return 0;
  memset(c, 0, sizeof *c);
  s_emptyList(c);
  // Without a buffer the cache stays valid but empty: its size of 0 makes iitFindCache pass over
  // it.
  if (buffer == nullptr || tileSize < 1) return 0;
  c->tileSize = tileSize, c->tileCount = tileCount;
  c->tiles = (Tile*)buffer;
  memset(c->tiles, 0, sizeof(Tile) * (size_t)tileCount);
  U8* pixels = buffer + sizeof(Tile) * (size_t)tileCount;
  const size_t area = 2 * (size_t)tileSize * tileSize;
  for (int i = 0; i < tileCount; i++) {
    Tile* t = &c->tiles[i];
    t->image = ItlImage{pixels + area * (size_t)i, tileSize, tileSize, 2, (unsigned)area};
    t->status = eLoadStatus_unloaded;
    // Each slot goes in at the front, so slot 0 ends at the back and is filled first.
    s_insertAfter(&c->firstTile, t);
  }
  return 0;
}

void ReleaseTileCache(TileCache* c)
{
  if (c != nullptr) s_reset(c);
}

void ReleaseAllTileCaches(void)
{
  for (int i = 0; i < gTileCacheArrCount; i++) ReleaseTileCache(&gTileCacheArr[i]);
  if (gTileCacheArr != nullptr) H_MEMORY_vFree(gTileCacheArr);
  gTileCacheArr = nullptr, gTileCacheArrCount = 0;
}

int InitTileCaches(const int* sizes, const int* counts, U8* const* buffers, int count)
{
  ReleaseAllTileCaches();
  // No caches at all is a valid setup; the readers then decode regions in one piece.
  if (count < 1 || (U64)count * sizeof(TileCache) > H_MEMORY_LARGEST_BLOCK) return count < 1 ? 0 : -1;
  gTileCacheArr = (TileCache*)H_MEMORY_pvMalloc(sizeof(TileCache) * (size_t)count);
  if (gTileCacheArr == nullptr) return -1;
  memset(gTileCacheArr, 0, sizeof(TileCache) * (size_t)count);
  for (int i = 0; i < count; i++) {
    const int rc = InitTileCache(&gTileCacheArr[i], sizes[i], counts[i], buffers[i]);
    if (rc != 0) {
      ReleaseAllTileCaches();
      return rc;
    }
    // Counted only once set up, so a release after a failure touches finished entries alone.
    gTileCacheArrCount++;
  }
  return 0;
}

void EmptyCache(TileCache* c)
{
  for (Tile* t = c->firstTile.next; t != nullptr && t != &c->lastTile; t = t->next) t->filename[0] = 0;
}

int ResizeCache(TileCache* c, int tileCount, U8* buffer)
{
  // With an unchanged count the new buffer is ignored and the old one stays in use.
  if (tileCount == c->tileCount) return 0;
  if (tileCount < 1 || tileCount > IIT_MAX_CACHE_TILES) return IIT_ERR_RANGE;
  // Saved first, as s_reset clears it.
  const int size = c->tileSize;
  s_reset(c);
  return InitTileCache(c, size, tileCount, buffer);
}

TileCache* iitFindCache(int tileSize)
{
  for (int i = 0; i < gTileCacheArrCount; i++)
    if (gTileCacheArr[i].tileSize == tileSize && tileSize != 0) return &gTileCacheArr[i];
  return nullptr;
}

int iitEmptyCache(int tileSize)
{
  TileCache* c = iitFindCache(tileSize);
  if (c == nullptr) return IIT_ERR_RANGE;
  EmptyCache(c);
  return 0;
}

int iitResizeCache(int tileSize, int tileCount, U8* buffer)
{
  TileCache* c = iitFindCache(tileSize);
  return c != nullptr ? ResizeCache(c, tileCount, buffer) : IIT_ERR_RANGE;
}

int LoadTpgTile(TileCache* c, const char* fileName, const TpgInfo*, int factor, int x, int y, int w, int h, int method,
                ItlImage** tile)
{
  return s_load(c, fileName, 3, factor, x, y, w, h, method, s_tpg, tile);
}

int LoadJP2Tile(TileCache* c, const char* fileName, const LwImageInfo* info, int factor, int x, int y, int w, int h,
                int method, ItlImage** tile)
{
  return s_load(c, fileName, info != nullptr ? info->components : 3, factor, x, y, w, h, method, s_jp2, tile);
}

// Sorts from largest to smallest by selection, moving companions along. Equal values may change
// order: 2, 2, 3 swaps the first 2 behind the second.
void BubbleSort(int* values, int* companions, int count)
{
  for (int i = 0; i < count; i++) {
    int best = i;
    for (int j = i + 1; j < count; j++)
      if (values[j] > values[best]) best = j;
    const int v = values[i], c = companions[i];
    values[i] = values[best], companions[i] = companions[best];
    values[best] = v, companions[best] = c;
  }
}
