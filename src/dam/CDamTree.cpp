// Terrain triangle trees (see the header).
#include "CDamTree.h"

#include <string.h>

#include "dam_int.h"

// Sets up, sizes and frees the buffers of a terrain triangle tree and passes its root triangle to
// a node. The reset forgets the buffers without freeing them, so a tree that holds any has to go
// through DamTree_Destructor before DamTree_InitDamTree. The tile pointer, number and root
// triangle survive a reset.
static void s_reset(DamTree* tree)
{
  memset(tree->stageData, 0, sizeof tree->stageData);
  memset(tree->stageSize, 0, sizeof tree->stageSize);
  tree->blockCount = 0, tree->firstBlock = 0;
  tree->depth = 0;
  tree->data = nullptr, tree->ownsData = 1, tree->dataCapacity = 0;
}

void DamTree_DamTree(DamTree* tree, struct DamTile* tile, int number)
{
  memset(tree, 0, sizeof *tree);
  tree->tile = tile;
  tree->number = (U8)number;
  s_reset(tree);
}

void DamTree_InitDamTree(DamTree* tree) { s_reset(tree); }

void DamTree_Destructor(DamTree* tree)
{
  if (tree->ownsData) DAM_Free(tree->data);
  tree->data = nullptr, tree->dataCapacity = 0;
  for (int s = 0; s < DAM_TREE_STAGES; s++) DamTree_ReleaseStage(tree, s);
}

void DamTree_ReleaseDamTree(DamTree* tree) { DamTree_Destructor(tree); }

int DamTree_ReserveTreeData(DamTree* tree, S32 size, int exact)
{
  // A buffer is kept when it is large enough with at most 65536 bytes to spare, or, if exact, just
  // the right size: for 100000 bytes one of 150000 stays and one of 200000 goes.
  const bool keep = tree->data != nullptr && tree->dataCapacity >= size && (!exact || tree->dataCapacity <= size) &&
                    (S64)tree->dataCapacity - size <= 65536;
  if (keep) return 1;
  // This frees the stage buffers as well, so stages must be reserved after the tree data.
  DamTree_Destructor(tree);
  tree->data = size > 0 ? (U8*)DAM_Alloc((size_t)size) : nullptr;
  tree->ownsData = 1;
  tree->dataCapacity = tree->data != nullptr ? size : 0;
  return tree->data != nullptr;
}

int DamTree_ReserveStageData(DamTree* tree, int stage, S32 size)
{
  if (stage < 0 || stage >= DAM_TREE_STAGES) return 0;
  // Asking for the same size again keeps the buffer with its old contents.
  if (tree->stageData[stage] != nullptr && tree->stageSize[stage] == size) return 1;
  DamTree_ReleaseStage(tree, stage);
  tree->stageData[stage] = size > 0 ? (U8*)DAM_Alloc((size_t)size) : nullptr;
  tree->stageSize[stage] = tree->stageData[stage] != nullptr ? size : 0;
  return tree->stageData[stage] != nullptr;
}

void DamTree_ReleaseStage(DamTree* tree, int stage)
{
  if (stage < 0 || stage >= DAM_TREE_STAGES) return;
  DAM_Free(tree->stageData[stage]);
  tree->stageData[stage] = nullptr;
  tree->stageSize[stage] = 0;
}

void DamTree_SetupRoot(DamTree* tree, DamNode* node)
{
  // Constructed first, so that it cannot undo the copies below.
  DamNode_DamNode(node);
  node->tree = tree;
  node->ax = tree->ax, node->ay = tree->ay, node->lx = tree->lx, node->ly = tree->ly;
  node->rx = tree->rx, node->ry = tree->ry;
  node->az = tree->az, node->lz = tree->lz, node->rz = tree->rz;
  node->aWater = tree->aWater, node->lWater = tree->lWater, node->rWater = tree->rWater;
}
