// Node records: the fields and scales of a record, inherited errors, water levels, every child
// layout and references, records cut short, and first-generation records.
#include <string.h>

#include "CDamNode.h"
#include "CDamTile.h"
#include "dam_fixture.h"

namespace {

// Decodes hand-made byte records and compares the resulting fields with values worked out from one
// small root triangle. SetUp builds the tile and the root node. A test copies root into a node
// before decoding without a parent, because the corners are then taken from what the node already
// holds; with a parent, they come from the parent and the child number. Expected heights, errors
// and water levels are in units of 1/8.
class NodeRecords : public ::testing::Test {
 protected:
  void SetUp() override
  {
    tile = new DamTile;
    DamTile_DamTile(tile, 0);
    // Blocks 0 to 19 may be referred to; ChildLayouts uses 20 as the first number refused.
    tile->blockCount = 20;
    tile->gridStep = 64;
    // A different radius for each level shows which entry was read: a level 1 node must report
    // 101.
    for (int i = 0; i < DAM_RADII; i++) tile->radii[i] = 100 + i;
    DamTree* t = &tile->trees[0];
    t->ax = 0, t->ay = 0, t->lx = 8, t->ly = 0, t->rx = 0, t->ry = 8;
    // The split point lies midway between the left and right corners: (8,0) and (0,8) give (4,4),
    // and heights 80 and 96 give the mean 88 to which a record's delta is added.
    t->az = 40, t->lz = 80, t->rz = 96;
    t->aNorm = 1, t->lNorm = 2, t->rNorm = 3;
    // Must come last, since it takes the corners, heights and normals from the tree filled in
    // above. The normals flag is read at decoding, so a test may still set it afterwards.
    DamTree_SetupRoot(t, &root);
  }
  void TearDown() override
  {
    DamTile_Destructor(tile);
    delete tile;
  }
  int Decode(DamNode* n, const DamNode* parent, std::vector<U8> rec, int child = 0)
  {
    // The last two arguments are the record's offset, 0, and the number of the block holding it,
    // 4.
    return DamNode_InitBlockNode(n, parent, child, rec.data(), (S32)rec.size(), 0, 4);
  }
  DamTile* tile;
  DamNode root;
};

}  // namespace

TEST_F(NodeRecords, FineFieldsAndTheShortDelta)
{
  // fine scale: delta and error in 1/16; split height over the mean of the base corners 80, 96
  for (std::vector<U8> rec : {std::vector<U8>{0x30, 0x04, 0x06}, std::vector<U8>{0x20, 0x04, 0x00, 0x06}}) {
    // Bit 4 of the first byte makes the delta one byte long, otherwise it takes two. Either way
    // 4/16 becomes 2/8, so 88 + 2 = 90, and the error 6/16 becomes 3.
    DamNode n = root;
    ASSERT_EQ(1, Decode(&n, nullptr, rec));
    EXPECT_EQ(90, n.splitZ);
    EXPECT_EQ(3, n.error);
    EXPECT_EQ(-1, n.childRec[0]); EXPECT_EQ(-1, n.childRec[1]);
    EXPECT_EQ(-1, n.extBlock[0]); EXPECT_EQ(-1, n.extBlock[1]);
    EXPECT_EQ(1, n.level); EXPECT_EQ(1, n.pathCode);
    EXPECT_EQ(4, n.sx); EXPECT_EQ(4, n.sy);
    EXPECT_EQ(101, n.radius);
    EXPECT_EQ(64, n.gridStep);
    EXPECT_EQ(2, n.lNorm);
  }
}

TEST_F(NodeRecords, CoarseScaleAndNormals)
{
  tile->hasNormals = 1;
  DamNode n = root;
  // Bit 7 selects the coarse scale, where one step is four units: the error 5 becomes 20. The
  // normal follows the error, low byte first.
  ASSERT_EQ(1, Decode(&n, nullptr, {0xB0, 0xFE, 0x05, 0x34, 0x12}));
  EXPECT_EQ(88 - 8, n.splitZ);  // -2 in halves
  EXPECT_EQ(20, n.error);
  EXPECT_EQ(0x1234, n.sNorm);
}

TEST_F(NodeRecords, InheritedErrorsAndWaterLevels)
{
  DamNode parent = root;
  ASSERT_EQ(1, Decode(&parent, nullptr, {0x40 | 0x10, 0x02, 0x0A, 0x00}));  // a root reads its error
  EXPECT_EQ(5, parent.error);
  EXPECT_EQ(0, parent.splitWater);
  DamNode child;
  // The record ends after its delta, so an attempt to read an error here would run past the two
  // bytes.
  ASSERT_EQ(1, Decode(&child, &parent, {0x50, 0x02}));  // bit 6 with a parent: the parent's bound
  EXPECT_EQ(5, child.error);
  EXPECT_EQ(2, child.level); EXPECT_EQ(2, child.pathCode);
  // bits 5 and 6: the water level, then a 2-byte delta and a 2-byte error, not inherited
  ASSERT_EQ(1, Decode(&child, &parent, {0x60, 0x10, 0x00, 0x04, 0x00, 0x08, 0x00}, 1));
  // The stored 16 is halved like the other fine values. Path codes double at each level and add
  // the child number, so the children of 1 are 2 and 3.
  EXPECT_EQ(8, child.splitWater);
  EXPECT_EQ(4, child.error);
  EXPECT_EQ(3, child.pathCode);
}

TEST_F(NodeRecords, ChildrenTakeTheSplitPointAsApex)
{
  DamNode parent = root;
  ASSERT_EQ(1, Decode(&parent, nullptr, {0x31, 0x00, 0x02}));
  DamNode c0, c1;
  Decode(&c0, &parent, {0x30, 0x00, 0x00}, 0);
  Decode(&c1, &parent, {0x30, 0x00, 0x00}, 1);
  // level 1 is odd: child 0 takes (right, apex), child 1 (apex, left)
  EXPECT_EQ(4, c0.ax); EXPECT_EQ(4, c0.ay); EXPECT_EQ(parent.splitZ, c0.az);
  EXPECT_EQ(0, c0.lx); EXPECT_EQ(8, c0.ly); EXPECT_EQ(96, c0.lz); EXPECT_EQ(3, c0.lNorm);
  EXPECT_EQ(0, c0.rx); EXPECT_EQ(0, c0.ry); EXPECT_EQ(40, c0.rz); EXPECT_EQ(1, c0.rNorm);
  EXPECT_EQ(0, c1.lx); EXPECT_EQ(0, c1.ly); EXPECT_EQ(8, c1.rx); EXPECT_EQ(0, c1.ry);
  EXPECT_EQ(0, c0.sx); EXPECT_EQ(4, c0.sy);
  EXPECT_EQ(68, c0.splitZ);  // (96 + 40) >> 1
}

TEST_F(NodeRecords, ChildLayouts)
{
  // A three-byte reference, low byte first, keeps the offset in its low 14 bits and the block
  // above them: 05 40 03 is 0x034005, block 13 at offset 5. Layout 3 stores the length of child
  // 0's subtree instead, so 10 puts child 1 at 5 + 10 = 15.
  struct Case {
    std::vector<U8> rec;
    S32 rec0, rec1;
    S16 block0, block1;
    S32 off0, off1;
  } cases[] = {
      {{0x30, 0, 0}, -1, -1, -1, -1, -1, -1},
      {{0x31, 0, 0}, 3, -1, -1, -1, -1, -1},
      {{0x32, 0, 0}, -1, 3, -1, -1, -1, -1},
      {{0x33, 0, 0, 10, 0}, 5, 15, -1, -1, -1, -1},
      {{0x35, 0, 0, 0x05, 0x40, 0x03}, -1, -1, 13, -1, 5, -1},
      {{0x37, 0, 0, 0x05, 0x40, 0x03}, -1, 6, 13, -1, 5, -1},
      {{0x3A, 0, 0, 0x05, 0x40, 0x03}, -1, -1, -1, 13, -1, 5},
      {{0x3B, 0, 0, 0x05, 0x40, 0x03}, 6, -1, -1, 13, -1, 5},
      {{0x3F, 0, 0, 0x05, 0x40, 0x03, 0xFF, 0x7F, 0x00}, -1, -1, 13, 1, 5, 0x3FFF},
      {{0x3F, 0, 0, 0x05, 0x40, 0x03, 0x00, 0x00, 0x05}, -1, -1, 13, -1, 5, -1},  // block 20: not the tile's
  };
  for (const Case& c : cases) {
    DamNode n = root;
    ASSERT_EQ(1, Decode(&n, nullptr, c.rec)) << (int)c.rec[0];
    EXPECT_EQ(c.rec0, n.childRec[0]) << (int)c.rec[0];
    EXPECT_EQ(c.rec1, n.childRec[1]) << (int)c.rec[0];
    EXPECT_EQ(c.block0, n.extBlock[0]) << (int)c.rec[0];
    EXPECT_EQ(c.block1, n.extBlock[1]) << (int)c.rec[0];
    EXPECT_EQ(c.off0, n.extOffset[0]) << (int)c.rec[0];
    EXPECT_EQ(c.off1, n.extOffset[1]) << (int)c.rec[0];
  }
  // These layouts give no children, even with enough bytes behind them to be taken for references.
  for (U8 layout : {4, 6, 8, 9, 12, 13, 14}) {
    DamNode n = root;
    ASSERT_EQ(1, Decode(&n, nullptr, {(U8)(0x30 | layout), 0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(-1, n.childRec[0]); EXPECT_EQ(-1, n.childRec[1]);
    EXPECT_EQ(-1, n.extBlock[0]); EXPECT_EQ(-1, n.extBlock[1]);
  }
}

TEST_F(NodeRecords, RecordsAreReadOnlyInsideTheirBlock)
{
  tile->hasNormals = 1;
  // Flags, delta, error, a two-byte normal and two three-byte references make 11 bytes, so every
  // cut from 0 to 10 leaves the record incomplete.
  const std::vector<U8> whole = {0x3F, 0x01, 0x02, 0x00, 0x00, 0x05, 0x40, 0x03, 0x05, 0x40, 0x03};
  for (size_t cut = 0; cut < whole.size(); cut++) {
    DamNode n = root;
    EXPECT_EQ(-1, DamNode_InitBlockNode(&n, nullptr, 0, whole.data(), (S32)cut, 0, 0)) << cut;
    EXPECT_EQ(-1, n.extBlock[0]);
  }
  DamNode n = root;
  EXPECT_EQ(-1, DamNode_InitBlockNode(&n, nullptr, 0, whole.data(), (S32)whole.size(), (S32)whole.size(), 0));
  EXPECT_EQ(-1, DamNode_InitBlockNode(&n, nullptr, 0, whole.data(), (S32)whole.size(), -3, 0));
  // No data at all gives 0, which callers can tell from the -1 of a bad record.
  EXPECT_EQ(0, DamNode_InitBlockNode(&n, nullptr, 0, nullptr, 0, 0, 0));
}

TEST_F(NodeRecords, FirstGenerationRecords)
{
  // absolute height 100 (fine: 50), error 6 (3); reference 0 of one byte: child 0 inline, its
  // subtree 7 bytes; reference 1 of two bytes: inline after it, or (bit 1) block 2 at offset 9
  const std::vector<U8> rec = {0x24, 100, 0, 6, 0, 7, 0x92, 0x00};
  DamNode n = root;
  ASSERT_EQ(1, DamNode_InitNode(&n, nullptr, 0, rec.data(), (S32)rec.size(), 0, 0));
  EXPECT_EQ(50, n.splitZ);
  EXPECT_EQ(3, n.error);
  EXPECT_EQ(8, n.childRec[0]);
  EXPECT_EQ(15, n.childRec[1]);  // after child 0's subtree
  EXPECT_EQ(-1, n.extBlock[0]);
  EXPECT_EQ(0, DamNode_RefineNode(&n));
  const std::vector<U8> ext = {0x26, 100, 0, 6, 0, 7, 0x92, 0x00};
  ASSERT_EQ(1, DamNode_InitNode(&n, nullptr, 0, ext.data(), (S32)ext.size(), 0, 0));
  // Only bit 1 of the flags differs from the record above: the same last two bytes now name a
  // place in another block, while child 0 stays inline.
  EXPECT_EQ(8, n.childRec[0]);
  EXPECT_EQ(2, n.extBlock[1]); EXPECT_EQ(9, n.extOffset[1]);
}
