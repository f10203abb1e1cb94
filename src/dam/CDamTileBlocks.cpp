// Blocks of terrain tiles through the block cache (see CDamTile.h).
#include <string.h>

#include "CDamTile.h"
#include "CDatasetMgr.h"
#include "CZipper.h"
#include "dam_int.h"

// Brings single tile blocks from disk into the shared block cache and gives them back. A tile's
// slot table holds the cache index of each block's entry, or -1. DamTile_LoadBlock takes an entry
// and leaves the reading to the installed callback; DoLoadBlock is such a callback and reads at
// once, and DoLoadStage installs it while it loads a stage's two block ranges. Discarding has to
// keep slot, count and entry in step. The scratch buffer is shared, so compressed reads must not
// overlap.
static U8 sBlockTmp[DAM_MAX_COMPRESSED_BLOCK];

// The tile's entry for a block: the one in its slot, else a free one taken, linked and counted,
// else the shared null entry.
static DamBlockEntry* s_entryFor(DamTile* tile, int block)
{
  if (tile->slots[block] >= 0) {
    DamBlockEntry* e = DamBlock_Entry(tile->slots[block]);
    if (e != nullptr) return e;
    tile->slots[block] = -1;
  }
  DamBlockEntry* e = DamBlock_Take();
  // Callers must test for DAM_BLOCK_NULL before writing, since this entry is shared.
  if (e == nullptr) return &gNullBlock;
  e->state = DAM_BLOCK_EMPTY;
  e->tile = tile;
  e->blockNumber = (S16)block;
  e->length = 0;
  DamBlock_LinkFront(e);
  tile->slots[block] = (S16)e->index;
  tile->loadedBlocks++;
  return e;
}

int DamTile_LoadBlock(DamTile* tile, int block)
{
  if (block < 0 || block >= tile->blockCount) return DAM_ERR_RANGE;
  DamBlockEntry* e = s_entryFor(tile, block);
  switch (e->state) {
    case DAM_BLOCK_EMPTY:
      // READING is set before the callback runs, because a callback that reads at once, as
      // DoLoadBlock does, sets LOADED itself and that must not be overwritten.
      e->state = DAM_BLOCK_READING;
      return DamTile_sLoadBlockCallback != nullptr ? DamTile_sLoadBlockCallback(tile->tileIndex, block) : DAM_ERR_NOT_LOADED;
    case DAM_BLOCK_NULL: return DAM_ERR_NO_CACHE;
    default: return DAM_OK;
  }
}

DamBlockEntry* DamTile_LoadedEntry(const DamTile* tile, int block)
{
  if (block < 0 || block >= tile->blockCount || tile->slots[block] < 0) return nullptr;
  DamBlockEntry* e = DamBlock_Entry(tile->slots[block]);
  return e != nullptr && e->state == DAM_BLOCK_LOADED ? e : nullptr;
}

// Reads the block's bytes into its entry; the bytes delivered, or an error.
static int s_readBlock(const DamTile* tile, FILE* f, U64 record, int block, DamBlockEntry* e)
{
  const U32 limit = tile->blockSize;
  // With bit 0 set the blocks are of equal size, so with a blockSize of 8192 block 3 starts 24576
  // bytes into the block area; the U64 cast keeps the product from wrapping.
  if (tile->blockFlags & 1) {
    const U64 at = record + tile->blockAreaOffset + (U64)block * limit;
    if (!DAM_ReadAt(f, at, e->data, limit)) return DAM_ERR_SHORT_READ;
    e->length = (S32)limit;
    return DAM_OK;
  }
  if (tile->offsets == nullptr) return DAM_ERR_SHORT_READ;
  // Offsets count from the record's start, and the table needs blockCount + 1 entries because the
  // last block's end is read too.
  const U32 from = tile->offsets[block], to = tile->offsets[block + 1];
  if (to < from) return DAM_ERR_SHORT_READ;
  const U32 length = to - from;
  if (!(tile->blockFlags & 2)) {
    if (length > limit || !DAM_ReadAt(f, record + from, e->data, length)) return DAM_ERR_SHORT_READ;
    e->length = (S32)length;
    return DAM_OK;
  }
  if (length > sizeof sBlockTmp || !DAM_ReadAt(f, record + from, sBlockTmp, length)) return DAM_ERR_SHORT_READ;
  U32 out = limit;
  const int z = Zipper_DecodeData(sBlockTmp, length, e->data, &out);
  if (z != 0) return z;
  e->length = (S32)out;
  return DAM_OK;
}

int DoLoadBlock(int tileNumber, int block)
{
  DamTile* tile = DatasetMgr_Tile(&gDatasetMgr, tileNumber);
  if (tile == nullptr) return DAM_ERR_NOT_LOADED;
  if (block < 0 || block >= tile->blockCount) return DAM_ERR_RANGE;
  char path[DAM_PATH];
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, tileNumber, path, &record);
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return DAM_ERR_BLOCK_FILE;
  DamBlockEntry* e = s_entryFor(tile, block);
  if (e->state == DAM_BLOCK_NULL) {
    fclose(f);
    return DAM_ERR_NO_CACHE;
  }
  e->state = DAM_BLOCK_READING;
  const int rc = s_readBlock(tile, f, record, block, e);
  fclose(f);
  if (rc == DAM_OK) e->state = DAM_BLOCK_LOADED;
  return rc;
}

// Loads the blocks first .. first + count - 1 that have no entry yet.
static int s_loadRange(DamTile* tile, U32 first, U32 count)
{
  // The sum is 64-bit, so a large first + count cannot wrap and end the loop early.
  for (U64 b = first; b < (U64)first + count; b++) {
    if (b >= tile->blockCount) return DAM_ERR_RANGE;
    if (tile->slots[b] >= 0) continue;
    const int rc = DamTile_LoadBlock(tile, (int)b);
    if (rc != DAM_OK) return rc;
  }
  return DAM_OK;
}

int DoLoadStage(int tileNumber, int stage)
{
  DamTile* tile = DatasetMgr_Tile(&gDatasetMgr, tileNumber);
  if (tile == nullptr) return DAM_ERR_NOT_LOADED;
  if (stage < 0 || stage >= tile->stageCount) return DAM_ERR_RANGE;
  // The callback is swapped so that blocks are read before this returns, and it is put back on
  // failure as well.
  const DamLoadBlockCallback previous = DamTile_sLoadBlockCallback;
  DamTile_sLoadBlockCallback = DoLoadBlock;
  const DamStageInfo& s = tile->stages[stage];
  int rc = s_loadRange(tile, s.w[0], s.w[2]);
  if (rc == DAM_OK) rc = s_loadRange(tile, s.w[3], s.w[5]);
  DamTile_sLoadBlockCallback = previous;
  return rc;
}

int DamTile_ReleaseStage(DamTile* tile, int stage)
{
  if (stage < 0 || stage >= tile->stageCount || tile->stageStates[stage] != DAM_STAGE_LOADED) return 0;
  int released = 0;
  // Works from the highest stage down and stops at one in use: asked for stage 2 with 4 in use and
  // 5 loaded, it releases 5 alone and returns 1.
  for (int s = tile->stageCount - 1; s >= stage; s--) {
    if (tile->stageStates[s] == DAM_STAGE_IN_USE) break;
    if (tile->stageStates[s] != DAM_STAGE_LOADED) continue;
    DamTree_ReleaseStage(&tile->trees[0], s);
    DamTree_ReleaseStage(&tile->trees[1], s);
    tile->stageStates[s] = DAM_STAGE_NOT_LOADED;
    released = 1;
  }
  return released;
}

void DamTile_DiscardBlock(DamBlockEntry* e)
{
  if (e == nullptr || e->index < 0) return;
  DamTile* tile = e->tile;
  // The slot is cleared when it still names this entry, so a slot since given to another entry
  // keeps it and the count stays right.
  if (tile != nullptr && e->blockNumber >= 0 && e->blockNumber < DAM_BLOCK_SLOTS && tile->slots[e->blockNumber] == e->index) {
    tile->slots[e->blockNumber] = -1;
    tile->loadedBlocks--;
  }
  DamBlock_GiveBack(e);
}

void DamTile_DiscardAllBlocks(DamTile* tile)
{
  for (int b = 0; b < DAM_BLOCK_SLOTS && tile->loadedBlocks > 0; b++) {
    if (tile->slots[b] < 0) continue;
    DamBlockEntry* e = DamBlock_Entry(tile->slots[b]);
    tile->slots[b] = -1;
    tile->loadedBlocks--;
    if (e != nullptr) DamBlock_GiveBack(e);
  }
}

int DamTile_ReleaseUnusedBlocks(int count)
{
  DamBlockCache& c = gBlockCache;
  if (c.marker.prev == nullptr || c.marker.next == nullptr) return count;
  DamBlockEntry* e = c.tail.prev;
  // Takes entries from the tail up to the marker; with count 5 and three entries there, 2 is
  // returned as still to free.
  while (count > 0 && e != &c.marker && e != &c.head) {
    // Read first, as discarding may relink e.
    DamBlockEntry* before = e->prev;
    DamTile_DiscardBlock(e);
    count--;
    e = before;
  }
  return count;
}
