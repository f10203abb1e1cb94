// Terrain tree nodes and their records (see the header).
#include "CDamNode.h"

#include <string.h>

#include "CDamTile.h"
#include "CDamTree.h"

// Turns the packed records of a terrain triangle tree into nodes, one at a time, on a shared stack
// with a slot per depth. A parent must be fully decoded before its child: the child's apex is the
// parent's split point, and its other two corners come from the parent's triangle. The two
// decoders first set up this geometry, then read the record through a bounded cursor for split
// height, error, normal and links to children. A link is either an offset in the same block or a
// block number with an offset there. Following the links and loading blocks is left to the caller.
static DamNode s_stack[DAM_NODE_STACK];
DamNode* DamNode_sDamNodes = s_stack;

void DamNode_DamNode(DamNode* node)
{
  memset(node, 0, sizeof *node);
  node->gridStep = 8;
  node->enteredBlock = -1;
  node->childRec[0] = node->childRec[1] = -1;
  node->extOffset[0] = node->extOffset[1] = -1;
  node->extBlock[0] = node->extBlock[1] = -1;
  node->recBlock = -1;
}

// Reads little-endian fields of a record, never past the block's data.
typedef struct {
  const U8* data;
  S32 at, end;
  bool ok;
} Cursor;

// Failure is sticky: once a read would pass the end, this and later reads give 0 and move nothing.
// A decoder can therefore read all its fields in a row and test ok once at the end.
static U32 s_take(Cursor* c, int n)
{
  if (!c->ok || c->at < 0 || (S64)c->at + n > c->end) {
    c->ok = false;
    return 0;
  }
  U32 v = 0;
  for (int i = 0; i < n; i++) v |= (U32)c->data[c->at + i] << (8 * i);
  c->at += n;
  return v;
}

// Fine values are in 1/16, coarse ones in 1/2: both become damFixed.
static damFixed s_scale(S32 v, bool coarse) { return coarse ? DamFixed_Clamp32((S64)v * 4) : v >> 1; }

// Splits the parent from its apex to the middle of its left-right edge. The half taken alternates
// with depth: under the root (level 1) child 1 gets the parent's apex and left corner, child 0 its
// right corner and apex; under level 2 the two swap. Both halves keep the parent's winding. The
// node is cleared first, so it must not be the parent's own slot.
static void s_derive(DamNode* node, const DamNode* parent, int child)
{
  DamTree* tree = parent->tree;
  const bool takesApexLeft = ((child + parent->level) & 1) == 0;  // (A, U) else (V, A)
  DamNode_DamNode(node);
  node->parent = parent;
  node->tree = tree;
  node->enteredBlock = parent->enteredBlock;
  node->ax = parent->sx, node->ay = parent->sy, node->az = parent->splitZ;
  node->aNorm = parent->sNorm, node->aWater = parent->splitWater;
  if (takesApexLeft) {
    node->lx = parent->ax, node->ly = parent->ay, node->lz = parent->az, node->lNorm = parent->aNorm;
    node->lWater = parent->aWater;
    node->rx = parent->lx, node->ry = parent->ly, node->rz = parent->lz, node->rNorm = parent->lNorm;
    node->rWater = parent->lWater;
  } else {
    node->lx = parent->rx, node->ly = parent->ry, node->lz = parent->rz, node->lNorm = parent->rNorm;
    node->lWater = parent->rWater;
    node->rx = parent->ax, node->ry = parent->ay, node->rz = parent->az, node->rNorm = parent->aNorm;
    node->rWater = parent->aWater;
  }
  node->level = (U16)(parent->level + 1);
  node->splitWater = parent->splitWater;
  // Unsigned arithmetic lets a deep path wrap without overflow. From the root's 1, child 1 gives 3
  // and its child 0 gives 6.
  node->pathCode = (S32)((U32)child + 2u * (U32)parent->pathCode);
}

// Corner positions, heights and water levels must already be in the node; only the normals are
// fetched from the tree.
static void s_setupRoot(DamNode* node)
{
  const DamTree* tree = node->tree;
  node->parent = nullptr;
  node->aNorm = tree->aNorm, node->lNorm = tree->lNorm, node->rNorm = tree->rNorm;
  node->level = 1;
  node->enteredBlock = 0;
  // Starting level for the whole tree: descendants inherit it until a record brings its own.
  node->splitWater = node->aWater;
  node->pathCode = 1;
}

static void s_prepare(DamNode* node, const DamNode* parent, int child)
{
  if (parent != nullptr) {
    s_derive(node, parent, child);
  } else {
    s_setupRoot(node);
  }
  node->sx = (S32)(((S64)node->lx + node->rx) >> 1);
  node->sy = (S32)(((S64)node->ly + node->ry) >> 1);
}

static const DamTile* s_tile(const DamNode* node) { return node->tree != nullptr ? node->tree->tile : nullptr; }

// A 3-byte reference: block (top 10 bits) and offset (low 14); a block outside the tile's
// counts as no child.
static void s_external(DamNode* node, int child, U32 ref)
{
  const DamTile* tile = s_tile(node);
  const S32 block = (S32)(ref >> 14);
  if (tile == nullptr || block >= tile->blockCount) return;
  node->extBlock[child] = (S16)block;
  node->extOffset[child] = (S32)(ref & 0x3FFF);
}

static void s_children(DamNode* node, Cursor* c)
{
  // The low four bits select which children exist and where they lie; a value not listed here
  // leaves the node a leaf.
  const int layout = node->flags & 0x0F;
  switch (layout) {
    case 1: node->childRec[0] = c->at; break;
    case 2: node->childRec[1] = c->at; break;
    case 3: {
      // The skip is the length of child 0's data. With the two skip bytes at 10 and a skip of 40,
      // child 0 starts at 12 and child 1 at 52.
      const U32 skip = s_take(c, 2);
      node->childRec[0] = c->at;
      node->childRec[1] = (S32)((S64)c->at + skip);
      break;
    }
    case 5: s_external(node, 0, s_take(c, 3)); break;
    case 7:
      s_external(node, 0, s_take(c, 3));
      node->childRec[1] = c->at;
      break;
    case 10: s_external(node, 1, s_take(c, 3)); break;
    case 11:
      s_external(node, 1, s_take(c, 3));
      node->childRec[0] = c->at;
      break;
    case 15:
      s_external(node, 0, s_take(c, 3));
      s_external(node, 1, s_take(c, 3));
      break;
    default: break;
  }
}

int DamNode_InitBlockNode(DamNode* node, const DamNode* parent, int child, const U8* data, S32 available, S32 offset,
                          S16 block)
{
  s_prepare(node, parent, child);
  if (data == nullptr) return 0;
  const DamTile* tile = s_tile(node);
  Cursor c = {data, offset, available, true};
  U8 flags = (U8)s_take(&c, 1);
  node->flags = flags;
  const bool coarse = (flags & 0x80) != 0;
  // Both bits together cannot mean a size, so they announce a water level. They are then cleared
  // in the local copy, which makes the error below a two-byte field; node->flags keeps the
  // original byte.
  if ((flags & 0x60) == 0x60) {
    node->splitWater = s_scale((S16)s_take(&c, 2), coarse);
    flags &= (U8)~0x60;
  }
  const S32 delta = (flags & 0x10) ? (S32)(S8)s_take(&c, 1) : (S32)(S16)s_take(&c, 2);
  // The record holds only the deviation from the edge's mean height: ends at 800 and 816 with a
  // fine delta of 10 give 808 + 5 = 813.
  node->splitZ = DamFixed_Clamp32((((S64)node->lz + node->rz) >> 1) + s_scale(delta, coarse));
  if (parent != nullptr && (flags & 0x40)) {
    node->error = parent->error;
  } else {
    node->error = s_scale((S32)s_take(&c, (flags & 0x20) ? 1 : 2), coarse);
  }
  node->sNorm = tile != nullptr && tile->hasNormals ? (U16)s_take(&c, 2) : 0;
  node->radius = tile != nullptr && node->level < DAM_RADII ? tile->radii[node->level] : 0;
  node->gridStep = tile != nullptr ? tile->gridStep : 8;
  // Root setup does not clear the node, so links left from an earlier use of the slot have to go
  // here.
  node->childRec[0] = node->childRec[1] = -1;
  node->extOffset[0] = node->extOffset[1] = -1;
  node->extBlock[0] = node->extBlock[1] = -1;
  node->recBlock = block;
  s_children(node, &c);
  if (!c.ok) {
    node->childRec[0] = node->childRec[1] = -1;
    node->extBlock[0] = node->extBlock[1] = -1;
    return -1;
  }
  return 1;
}

// A first-generation reference of n bytes.
static U32 s_ref(Cursor* c, int n) { return n > 0 ? s_take(c, n) : 0; }

int DamNode_InitNode(DamNode* node, const DamNode* parent, int child, const U8* data, S32 available, S32 offset,
                     S16 block)
{
  s_prepare(node, parent, child);
  if (data == nullptr) return 0;
  const DamTile* tile = s_tile(node);
  Cursor c = {data, offset, available, true};
  const U8 flags = (U8)s_take(&c, 1);
  const bool coarse = (flags & 0x80) != 0;
  node->flags = flags;
  node->extChild0 = flags & 1, node->extChild1 = (flags >> 1) & 1;
  // Here the split height is stored outright, not as a deviation from the edge's middle.
  node->splitZ = s_scale((S16)s_take(&c, 2), coarse);
  node->error = s_scale((S32)s_take(&c, 2), coarse);
  node->sNorm = tile != nullptr && tile->hasNormals ? (U16)s_take(&c, 2) : 0;
  // Byte lengths of the two references, 0 to 3; 0 means no such child.
  const int d = (flags >> 2) & 3, e = (flags >> 4) & 3;
  const U32 ref0 = s_ref(&c, d), ref1 = s_ref(&c, e);
  node->radius = tile != nullptr && node->level < DAM_RADII ? tile->radii[node->level] : 0;
  node->gridStep = tile != nullptr ? tile->gridStep : 8;
  node->recBlock = block;
  if (!c.ok) return -1;
  const S32 after = c.at;
  if (d > 0 && node->extChild0) {
    // The low four bits are the block and the rest the offset: 0x1235 is offset 0x123 in block 5.
    node->extBlock[0] = (S16)(ref0 & 0x0F), node->extOffset[0] = (S32)(ref0 >> 4);
  } else if (d > 0) {
    node->childRec[0] = after;
  }
  if (e > 0 && node->extChild1) {
    node->extBlock[1] = (S16)(ref1 & 0x0F), node->extOffset[1] = (S32)(ref1 >> 4);
  } else if (e > 0) {
    // When child 0 is inline its reference is its length, so child 1 follows it; otherwise child 1
    // comes directly after the references.
    node->childRec[1] = node->childRec[0] >= 0 ? (S32)((S64)after + ref0) : after;
  }
  return 1;
}

int DamNode_RefineNode(DamNode*) { return 0; }
