// A terrain triangle tree: one of the two root triangles of a tile, serialised depth first into
// the tile's blocks. The tree keeps its root triangle; walks run on the shared node stack.
#pragma once

#include "CDamNode.h"
#include "DamFixed.h"
#include "l_types.h"

struct DamTile;

enum { DAM_TREE_STAGES = 16 };

typedef struct DamTree {
  struct DamTile* tile;
  U16 levelCount;
  U16 aNorm, lNorm, rNorm;  // root corners' normal indices
  U8* data;
  S32 ownsData;
  S32 dataCapacity;
  U8* stageData[DAM_TREE_STAGES];
  S32 stageSize[DAM_TREE_STAGES];
  S32 blockCount;  // of this tree
  S32 firstBlock;  // tile-wide numbering
  // The root triangle set up by the tile loader.
  S32 ax, ay, lx, ly, rx, ry;
  damFixed az, lz, rz;
  S32 aWater, lWater, rWater;
  S32 vx, vy;  // left to right base corner
  S32 depth;
  U8 number;
} DamTree;

void DamTree_DamTree(DamTree* tree, struct DamTile* tile, int number);
void DamTree_InitDamTree(DamTree* tree);
void DamTree_Destructor(DamTree* tree);
void DamTree_ReleaseDamTree(DamTree* tree);
int DamTree_ReserveTreeData(DamTree* tree, S32 size, int exact);
int DamTree_ReserveStageData(DamTree* tree, int stage, S32 size);
void DamTree_ReleaseStage(DamTree* tree, int stage);
// Stack entry 1 takes the root triangle (before DamNode_InitBlockNode without a parent).
void DamTree_SetupRoot(DamTree* tree, DamNode* node);
