// Support of the terrain fuzz targets: the block cache and load buffer over memory of their own,
// and a walk over node records that stays within a budget of nodes and the node stack's depth.
#pragma once

#include <vector>

#include "CDamNode.h"
#include "CDamTile.h"
#include "DamBlock.h"

namespace dam_fuzz {

inline bool SetUpCache()
{
  static std::vector<U8> cache((size_t)256 * 4096), load((size_t)1 << 20);
  return InitBlockCache(256, 4096, cache.data()) == (S64)cache.size() && InitLoadBuffer((U32)load.size(), load.data()) == 1;
}

// Every record reachable from the roots of a loaded tile, each block read through the cache.
struct TileWalk {
  DamTile* tile;
  int budget;

  void Visit(const DamNode* parent, int child, int block, S32 offset)
  {
    if (budget-- <= 0 || (parent != nullptr && parent->level + 1 >= DAM_NODE_STACK)) return;
    if (DamTile_LoadBlock(tile, block) != DAM_OK) return;
    const DamBlockEntry* e = DamTile_LoadedEntry(tile, block);
    if (e == nullptr) return;
    DamNode n;
    if (parent == nullptr) DamTree_SetupRoot(&tile->trees[child], &n), child = 0;
    if (DamNode_InitBlockNode(&n, parent, child, e->data, e->length, offset, (S16)block) != 1) return;
    for (int c = 0; c < 2; c++) {
      if (n.childRec[c] >= 0) Visit(&n, c, block, n.childRec[c]);
      if (n.extBlock[c] >= 0) Visit(&n, c, n.extBlock[c], n.extOffset[c]);
    }
  }

  void Run()
  {
    for (int t = 0; t < 2; t++) Visit(nullptr, t, tile->trees[t].firstBlock, 0);
  }
};

}  // namespace dam_fuzz
