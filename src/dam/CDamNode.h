// A node of a terrain triangle tree: derived from its parent (or set up as the root from its
// tree) and decoded from its record inside a block. Records are read only inside the block's
// data; a child reference names a block of the tile and an offset in it.
#pragma once

#include "DamFixed.h"
#include "l_types.h"

struct DamTree;

enum { DAM_NODE_STACK = 25 };  // entry 0 unused, the root in entry 1, depth k in entry k

typedef struct DamNode {
  S32 pathCode;  // 1 for the root, 2 x parent's + child number
  const struct DamNode* parent;
  struct DamTree* tree;
  damFixed gridStep;
  damFixed splitZ;
  damFixed error;
  S32 ax, ay, lx, ly, rx, ry;  // apex, left, right: grid indices
  damFixed az, lz, rz;
  S32 splitWater, aWater, lWater, rWater;
  U16 aNorm, lNorm, rNorm, sNorm;
  S32 sx, sy;  // split point: (left + right) >> 1
  damFixed radius;
  U8 flags;
  S32 childRec[2];  // offsets of inline child records in recBlock's data, -1 none
  U16 level;        // 1 for the root
  S16 enteredBlock;
  S32 extOffset[2];  // children in another block: offset there and block, -1 none
  S16 extBlock[2];
  U8 extChild0, extChild1;  // first-generation records only
  S16 recBlock;             // the block this node's record lies in, -1 none
} DamNode;

// The stack of the walk in progress (one walk at a time; every walk begins at its tree's root).
extern DamNode* DamNode_sDamNodes;

void DamNode_DamNode(DamNode* node);
// Derives the node (parent none: the root, its triangle already in the node) and decodes the
// record at data + offset when data is given (available: the bytes of the block's data; block:
// its number). 1 decoded, 0 no record given, -1 the record runs past the block's data.
int DamNode_InitBlockNode(DamNode* node, const DamNode* parent, int child, const U8* data, S32 available, S32 offset,
                          S16 block);
// The same for a first-generation record.
int DamNode_InitNode(DamNode* node, const DamNode* parent, int child, const U8* data, S32 available, S32 offset,
                     S16 block);
int DamNode_RefineNode(DamNode* node);
