// Tile records over generated datasets: the header and its limits, the corner water levels, the
// blocks of every kind through the block cache, textures of both codecs, the validity map, and a
// walk over every node record of every tree checked against the generator's lake.
#include <math.h>
#include <string.h>

#include <cstdlib>
#include <functional>

#include "CDamNode.h"
#include "CDamTile.h"
#include "DamLib.h"
#include "dam_fixture.h"

using namespace dam_test;

namespace {

// Loads tiles of generated datasets and compares what the library holds with the generator's
// values or the raw file bytes. A test opens a dataset, gets a tile through Loaded, then fetches
// blocks with DamTile_LoadBlock and reads them through DamTile_LoadedEntry. Tests that rewrite
// files work on a LakeCopy, while the others open a Lake and change at most fields of the tile in
// memory. The block cache is shared by the tiles, so several tests also check that entries are
// given back. Walker ends the file by following the node records from block to block.
const int N = gen_terrain::kGridSize - 1;

// Header fields by their offsets in the 192 bytes.
enum {
  H_GRID_SIZE = 104,
  H_LEVELS = 106,
  // The two 16-bit counts are added to give the tile's block count, which may reach 1023.
  H_TREE0_BLOCKS = 116,
  H_TREE1_BLOCKS = 118,
  H_BLOCK_TABLE = 120,
  H_BLOCK_SIZE = 124,
  H_BLOCK_FLAGS = 126,
  H_STAGES = 127,
  H_VALIDITY_OFFSET = 148,
};

class TileRecords : public Terrain {
 protected:
  // Drops the record position that the manager also returns. Patch edits from the start of the
  // file and Reload passes 0 as the position, so both suit only files whose tile record comes
  // first.
  std::string TileFile(int tile) const
  {
    char path[DAM_PATH];
    U64 record = 0;
    DatasetMgr_GetTileFileInfo(&gDatasetMgr, tile, path, &record);
    return path;
  }
  // Changes the generated record of a tile in place.
  void Patch(int tile, const std::function<void(Bytes&)>& change)
  {
    Bytes b = ReadReal(HP_Path(TileFile(tile).c_str()));
    // A failed ASSERT leaves only this helper, and the calling test runs on with the file
    // unchanged.
    ASSERT_GE(b.size(), 192u);
    change(b);
    // Only the file changes. A tile already in memory keeps its old header until Reload, or until
    // it is released and loaded again.
    WriteReal(HP_Path(TileFile(tile).c_str()), b);
  }
  // Reads the header again into the same tile, so whatever a refused header leaves behind can be
  // inspected. The level offset is added to the header's level count when the radius table is
  // sized.
  int Reload(DamTile* t, int levelOffset = 1)
  {
    return DamTile_LoadDamData(t, TileFile(t->tileIndex).c_str(), 0, levelOffset, &gDatasetMgr.tilesFix[t->tileIndex]);
  }
  // Tiles are numbered along rows of eight: tile 13 is column 5, row 1.
  int Column(int tile) const { return tile % 8; }
  int Row(int tile) const { return tile / 8; }
};

}  // namespace

TEST_F(TileRecords, HeaderFieldsAndCornerWaterLevels)
{
  ASSERT_TRUE(Open(Lake("plain")));
  for (int tile : {0, 1, 2, 13}) {
    DamTile* t = Loaded(tile);
    ASSERT_NE(nullptr, t) << tile;
    EXPECT_EQ(gen_terrain::kGridSize, t->gridSize);
    EXPECT_EQ(gen_terrain::kLevels, t->levelCount);
    EXPECT_EQ(8 * 8, t->gridStep);  // 8 m
    EXPECT_EQ(gen_terrain::HasNormals(tile), t->hasNormals == 1);
    EXPECT_EQ(gen_terrain::kStages, t->stageCount);
    // Loading a tile reads no stage: none has been used and all are marked as not loaded.
    EXPECT_EQ(-1, t->lastUsedStage);
    for (int s = 0; s < t->stageCount; s++) EXPECT_EQ(DAM_STAGE_NOT_LOADED, (int)t->stageStates[s]);
    // Stage 0 takes one block from block 0 on, and w[3] is where tree 1's blocks begin. Stage 1
    // takes the rest, hence the count less one.
    EXPECT_EQ(0u, t->stages[0].w[0]);
    EXPECT_EQ(1u, t->stages[0].w[2]);
    EXPECT_EQ((U32)t->trees[0].blockCount, t->stages[0].w[3]);
    EXPECT_EQ((U32)t->trees[0].blockCount - 1, t->stages[1].w[2]);
    EXPECT_EQ(t->trees[0].blockCount + t->trees[1].blockCount, t->blockCount);
    // Blocks are numbered through the whole tile, with tree 1's following tree 0's.
    EXPECT_EQ(t->trees[0].blockCount, t->trees[1].firstBlock);
    // the root triangles: tree 0 apex corner 0, base 1 and 3; tree 1 apex corner 2, base 3 and 1
    const double x0 = Column(tile) * gen_terrain::kTileMetres, y0 = Row(tile) * gen_terrain::kTileMetres;
    const double T = gen_terrain::kTileMetres;
    const DamTree& a = t->trees[0];
    const DamTree& b = t->trees[1];
    EXPECT_EQ(0, a.ax); EXPECT_EQ(0, a.ay); EXPECT_EQ(N, a.lx); EXPECT_EQ(0, a.ly); EXPECT_EQ(0, a.rx); EXPECT_EQ(N, a.ry);
    EXPECT_EQ(N, b.ax); EXPECT_EQ(N, b.ay); EXPECT_EQ(0, b.lx); EXPECT_EQ(N, b.ly); EXPECT_EQ(N, b.rx); EXPECT_EQ(0, b.ry);
    EXPECT_EQ(gen_terrain::HeightFixed(x0, y0), a.az);
    EXPECT_EQ(gen_terrain::HeightFixed(x0 + T, y0), a.lz);
    EXPECT_EQ(gen_terrain::HeightFixed(x0, y0 + T), a.rz);
    EXPECT_EQ(gen_terrain::HeightFixed(x0 + T, y0 + T), b.az);
    // The vector runs from the left to the right corner: (0 - N, N - 0).
    EXPECT_EQ(-N, a.vx); EXPECT_EQ(N, a.vy);
    // 0.5 m in 1/16 is 8, which becomes 4 (the type-1 entry sits between entries of types 7 and 9)
    for (const DamTree* tr : {&a, &b}) {
      EXPECT_EQ(4, tr->aWater); EXPECT_EQ(4, tr->lWater); EXPECT_EQ(4, tr->rWater);
    }
    // Half a tile's side in units of 1/8 m is its length in metres times 4.
    EXPECT_EQ(t->x0 + (S32)(gen_terrain::kTileMetres * 4), t->cx);
    // radii: entry 12 + 1 from the grid step, growing towards the root
    const int last = gen_terrain::kLevels + 1;
    EXPECT_EQ((S32)ceil(8 * (8 * 0.70710677f) * 0.7071067932881648), t->radii[last]);
    for (int i = 1; i < last; i++) EXPECT_GT(t->radii[i], t->radii[i + 1]) << i;
    EXPECT_EQ(0, t->radii[last + 1]);
  }
}

TEST_F(TileRecords, LevelCountOverTheLimitKeepsThePreviousCount)
{
  const std::string charts = LakeCopy("levels");
  ASSERT_TRUE(Open(charts));
  DamTile* t = Loaded(3);
  ASSERT_NE(nullptr, t);
  // A snapshot, because Reload writes into the same tile.
  damFixed radii[DAM_RADII];
  memcpy(radii, t->radii, sizeof radii);
  EXPECT_EQ(DAM_OK, Reload(t));  // the same count and step: the radius table stays
  EXPECT_EQ(0, memcmp(radii, t->radii, sizeof radii));
  // 24 is refused as a level count in itself: with the offset of 1 the sum would be 25, which the
  // table can hold.
  Patch(3, [](Bytes& b) { b[H_LEVELS] = 24; });
  EXPECT_EQ(DAM_ERR_DATA, Reload(t));
  EXPECT_EQ(gen_terrain::kLevels, t->levelCount);
  EXPECT_EQ(gen_terrain::kLevels, t->trees[0].levelCount);
  Patch(3, [](Bytes& b) { b[H_LEVELS] = 23; });
  // 23 + 2 = 25 is the largest sum accepted.
  EXPECT_EQ(DAM_OK, Reload(t, 2));
  EXPECT_EQ(DAM_ERR_DATA, Reload(t, 3));  // 23 + 3 levels would pass the radius table
  EXPECT_EQ(23, t->levelCount);
}

TEST_F(TileRecords, HeadersBeyondTheLibraryLimitsAreRefused)
{
  const std::string charts = LakeCopy("headers");
  ASSERT_TRUE(Open(charts));
  const Bytes good = Read(charts + "3D/T004.dam");
  // Each case changes one property of a good header and names the result expected. The block
  // counts test both sides of the limit: 600 + 424 = 1024 is refused and 1000 + 23 = 1023
  // accepted. 0xFFFF + 1 would wrap to 0 in 16 bits, so the sum has to be checked in a wider type.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    int rc;
  } cases[] = {
      {"grid size 1", [](Bytes& b) { Set16(b, H_GRID_SIZE, 1); }, DAM_ERR_DATA},
      {"grid size 0", [](Bytes& b) { Set16(b, H_GRID_SIZE, 0); }, DAM_ERR_DATA},
      {"1024 blocks", [](Bytes& b) { Set16(b, H_TREE0_BLOCKS, 600), Set16(b, H_TREE1_BLOCKS, 424); }, DAM_ERR_DATA},
      {"65535 + 1 blocks", [](Bytes& b) { Set16(b, H_TREE0_BLOCKS, 0xFFFF), Set16(b, H_TREE1_BLOCKS, 1); }, DAM_ERR_DATA},
      {"17 stages", [](Bytes& b) { b[H_STAGES] = 17; }, DAM_ERR_DATA},
      {"blocks over the cache's", [](Bytes& b) { Set16(b, H_BLOCK_SIZE, 8192); }, DAM_ERR_DATA},
      {"a short header", [](Bytes& b) { b.resize(191); }, DAM_ERR_OPEN},
      {"no record", [](Bytes& b) { b.clear(); }, DAM_ERR_OPEN},
      {"1023 blocks", [](Bytes& b) { Set16(b, H_TREE0_BLOCKS, 1000), Set16(b, H_TREE1_BLOCKS, 23); }, DAM_OK},
      {"16 stages", [](Bytes& b) { b[H_STAGES] = 16; }, DAM_OK},
      {"grid size 2", [](Bytes& b) { Set16(b, H_GRID_SIZE, 2); }, DAM_OK},
  };
  for (const Case& c : cases) {
    // Starts from the good bytes each time, so changes do not add up from case to case.
    Bytes b = good;
    c.change(b);
    Write(charts + "3D/T004.dam", b);
    // A tile outside the manager shows the exact return code, where Loaded tells only whether
    // there is a tile.
    DamTile* t = new DamTile;
    DamTile_DamTile(t, 4);
    EXPECT_EQ(c.rc, Reload(t)) << c.what;
    DamTile_Destructor(t);
    delete t;
    // through the dataset manager the tile is not loaded
    EXPECT_EQ(c.rc == DAM_OK, Loaded(4) != nullptr) << c.what;
    // Without this the next case could be handed the tile already in memory instead of reading its
    // own file.
    DatasetMgr_ReleaseTile(&gDatasetMgr, 4);
  }
  // the descriptor's level offset of 26 or more
  Write(charts + "3D/T004.dam", good);
  DamTile* t = new DamTile;
  DamTile_DamTile(t, 4);
  // The offsets are chosen by their sum with the level count: 26 is one past the table's last
  // entry and 25 just reaches it. A negative offset is refused as well.
  EXPECT_EQ(DAM_ERR_DATA, Reload(t, 26 - gen_terrain::kLevels));
  EXPECT_EQ(DAM_ERR_DATA, Reload(t, -1));
  EXPECT_EQ(DAM_OK, Reload(t, 25 - gen_terrain::kLevels));
  EXPECT_GT(t->radii[1], 0);
  EXPECT_GT(t->radii[25], 0);
  DamTile_Destructor(t);
  delete t;
}

TEST_F(TileRecords, FixedSizeBlocksIgnoreTheCompressionBit)
{
  const std::string charts = LakeCopy("fixed");
  ASSERT_TRUE(Open(charts));
  // Mode 0 stores blocks of one fixed size, the only layout in which the compression bit is to be
  // ignored.
  ASSERT_EQ(0, gen_terrain::BlockMode(6));
  // Sets bit 0, fixed size, together with bit 1, compression.
  Patch(6, [](Bytes& b) { b[H_BLOCK_FLAGS] = 3; });
  DamTile* t = Loaded(6);
  ASSERT_NE(nullptr, t);
  const Bytes file = Read(charts + "3D/T006.dam");
  // The header field gives the position of the block table, whose first 32-bit value is in turn
  // the position of the block data.
  const U32 area = Get32(file, Get32(file, H_BLOCK_TABLE));
  EXPECT_EQ(area, t->blockAreaOffset);
  ASSERT_GE(t->blockCount, 2);
  for (int i = 0; i < t->blockCount; i++) {
    ASSERT_EQ(DAM_OK, DamTile_LoadBlock(t, i)) << i;
    const DamBlockEntry* e = DamTile_LoadedEntry(t, i);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(gen_terrain::kBlockSize, e->length);
    // Block i starts at area + i * kBlockSize, and the bytes must match the file as they are, not
    // inflated.
    EXPECT_EQ(0, memcmp(e->data, &file[area + (size_t)i * gen_terrain::kBlockSize], gen_terrain::kBlockSize)) << i;
  }
  EXPECT_EQ(t->blockCount, t->loadedBlocks);
  // a block past the end of the file is a short read
  Patch(6, [&](Bytes& b) { b.resize(area + gen_terrain::kBlockSize + 100); });
  // The tile has to be loaded afresh, since blocks cached before the cut would still be found. The
  // shortened file holds all of block 0 and 100 bytes of block 1.
  DatasetMgr_ReleaseTile(&gDatasetMgr, 6);
  t = Loaded(6);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(DAM_OK, DamTile_LoadBlock(t, 0));
  EXPECT_EQ(DAM_ERR_SHORT_READ, DamTile_LoadBlock(t, 1));
  EXPECT_EQ(nullptr, DamTile_LoadedEntry(t, 1));
  // a failed read leaves its entry reading: it is not read again until given back
  EXPECT_EQ(DAM_OK, DamTile_LoadBlock(t, 1));
  // DAM_OK therefore does not prove that the data is there; a caller must also get a non-null
  // DamTile_LoadedEntry.
  EXPECT_EQ(DAM_BLOCK_READING, DamBlock_Entry(t->slots[1])->state);
}

TEST_F(TileRecords, VariableSizeBlocks)
{
  ASSERT_TRUE(Open(Lake("plain")));
  for (int tile : {1, 2}) {
    DamTile* t = Loaded(tile);
    ASSERT_NE(nullptr, t);
    // Mode 1 is compressed, flag value 2; the plain mode has no flag set.
    EXPECT_EQ(gen_terrain::BlockMode(tile) == 1 ? 2 : 0, t->blockFlags);
    const Bytes file = Read(Lake("plain") + "3D/" + (tile == 1 ? "T001" : "T002") + ".dam");
    for (int i = 0; i < t->blockCount; i++) {
      ASSERT_EQ(DAM_OK, DamTile_LoadBlock(t, i)) << i;
      const DamBlockEntry* e = DamTile_LoadedEntry(t, i);
      ASSERT_NE(nullptr, e);
      EXPECT_GT(e->length, 0);
      // For the compressed tile this is the inflated length, which must fit a cache entry's block
      // size.
      EXPECT_LE(e->length, gen_terrain::kBlockSize);
      if (tile == 2) {
        // A length is the distance to the next offset, so the table needs one entry more than
        // there are blocks.
        EXPECT_EQ((S32)(t->offsets[i + 1] - t->offsets[i]), e->length);
        EXPECT_EQ(0, memcmp(e->data, &file[t->offsets[i]], (size_t)e->length));
      }
    }
    EXPECT_EQ(DAM_ERR_RANGE, DamTile_LoadBlock(t, t->blockCount));
    EXPECT_EQ(DAM_ERR_RANGE, DamTile_LoadBlock(t, -1));
    EXPECT_EQ(DAM_ERR_RANGE, DoLoadBlock(tile, t->blockCount));
  }
  // Tile 20 was never loaded, and the call reports that instead of loading it.
  EXPECT_EQ(DAM_ERR_NOT_LOADED, DoLoadBlock(20, 0));
}

TEST_F(TileRecords, BlocksThatDoNotFitAreRefused)
{
  const std::string charts = LakeCopy("zlib");
  ASSERT_TRUE(Open(charts));
  ASSERT_EQ(1, gen_terrain::BlockMode(4));
  ASSERT_EQ(2, gen_terrain::BlockMode(5));
  // inflating past the block size: the zlib error
  Patch(4, [](Bytes& b) { Set16(b, H_BLOCK_SIZE, 64); });
  // Loaded only after the patch, so that the tile takes the block size of 64 from its header.
  DamTile* t = Loaded(4);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(-5, DamTile_LoadBlock(t, 0));  // Z_BUF_ERROR
  EXPECT_EQ(nullptr, DamTile_LoadedEntry(t, 0));
  // lengths: plain blocks over the block size, compressed ones over 16384, offsets going back
  DamTile* p = Loaded(5);
  ASSERT_NE(nullptr, p);
  // The steps below change offsets[2] and offsets[3], the ends of blocks 1 and 2.
  ASSERT_GE(p->blockCount, 3);
  // Looks for a block longer than 16 bytes, so that lowering the block size to 16 makes it too
  // long.
  int big = 0;
  while (big < p->blockCount && p->offsets[big + 1] - p->offsets[big] <= 16) big++;
  ASSERT_LT(big, p->blockCount);
  p->blockSize = 16;
  EXPECT_EQ(DAM_ERR_SHORT_READ, DamTile_LoadBlock(p, big));
  p->blockSize = gen_terrain::kBlockSize;
  // The refused load may have left its slot taken, and a taken slot answers DAM_OK without
  // reading. Discarding the blocks makes the next load a real attempt.
  DamTile_DiscardAllBlocks(p);
  // Gives block 1 a length of -1.
  p->offsets[2] = p->offsets[1] - 1;
  EXPECT_EQ(DAM_ERR_SHORT_READ, DamTile_LoadBlock(p, 1));
  // Treats the tile as compressed, so the limit on stored bytes applies: block 2 is one byte over
  // it and is refused before zlib sees it.
  p->blockFlags = 2;
  p->offsets[3] = p->offsets[2] + DAM_MAX_COMPRESSED_BLOCK + 1;
  EXPECT_EQ(DAM_ERR_SHORT_READ, DamTile_LoadBlock(p, 2));
  // past the end of the file
  DamTile* z = Loaded(7);
  ASSERT_NE(nullptr, z);
  // The length is only 15 bytes, within the size limits, so the load can fail only because the
  // file ends long before that position.
  z->offsets[1] = 0x7FFFFFF0, z->offsets[2] = 0x7FFFFFFF;
  EXPECT_EQ(DAM_ERR_SHORT_READ, DamTile_LoadBlock(z, 1));
  // the tile's file gone
  std::filesystem::remove(Real(charts + "3D/T007.dam"));
  // The header was read while the file existed, so a block load has to open the file again by its
  // path.
  EXPECT_EQ(DAM_ERR_BLOCK_FILE, DamTile_LoadBlock(z, 0));
}

TEST_F(TileRecords, AnExhaustedCacheLeavesTheSlotEmpty)
{
  // One cache entry in all, so block 0 uses up the cache and block 1 finds none.
  Cache(1);
  ASSERT_TRUE(Open(Lake("plain")));
  DamTile* t = Loaded(1);
  ASSERT_NE(nullptr, t);
  ASSERT_EQ(DAM_OK, DamTile_LoadBlock(t, 0));
  EXPECT_EQ(DAM_ERR_NO_CACHE, DamTile_LoadBlock(t, 1));
  // A slot left pointing anywhere would make a later load take the block as present; -1 lets it be
  // tried again, as happens at the end of this test.
  EXPECT_EQ(-1, t->slots[1]);
  EXPECT_EQ(DAM_ERR_NO_CACHE, DoLoadBlock(1, 1));
  EXPECT_EQ(-1, t->slots[1]);
  EXPECT_EQ(1, t->loadedBlocks);
  // Failed loads must leave the shared null block as it was.
  EXPECT_EQ(DAM_BLOCK_NULL, gNullBlock.state);
  // the unused entry given back, block 1 can be had
  BeginNewRefinement();
  // Block 0 counts as unused only because a new refinement has begun since it was loaded.
  EXPECT_EQ(0, DamTile_ReleaseUnusedBlocks(3 - 2));
  EXPECT_EQ(0, t->loadedBlocks);
  EXPECT_EQ(-1, t->slots[0]);
  EXPECT_EQ(DAM_OK, DamTile_LoadBlock(t, 1));
  EXPECT_NE(nullptr, DamTile_LoadedEntry(t, 1));
}

TEST_F(TileRecords, StagesLoadTheirBlockRanges)
{
  ASSERT_TRUE(Open(Lake("plain")));
  DamTile* t = Loaded(2);
  ASSERT_NE(nullptr, t);
  // The tile has two stages, 0 and 1, so 2 is the first number out of range.
  EXPECT_EQ(DAM_ERR_RANGE, DoLoadStage(2, 2));
  EXPECT_EQ(DAM_ERR_RANGE, DoLoadStage(2, -1));
  EXPECT_EQ(DAM_ERR_NOT_LOADED, DoLoadStage(3, 0));
  ASSERT_EQ(DAM_OK, DoLoadStage(2, 0));
  EXPECT_EQ(2, t->loadedBlocks);  // the first block of each tree
  EXPECT_NE(nullptr, DamTile_LoadedEntry(t, 0));
  EXPECT_NE(nullptr, DamTile_LoadedEntry(t, t->trees[0].blockCount));
  ASSERT_EQ(DAM_OK, DoLoadStage(2, 1));
  // Stage 1 adds the remaining blocks of both trees; those of stage 0 are counted once.
  EXPECT_EQ(t->blockCount, t->loadedBlocks);
  // nothing marks a stage loaded, so releasing one does nothing
  EXPECT_EQ(DAM_STAGE_NOT_LOADED, (int)t->stageStates[0]);
  EXPECT_EQ(0, DamTile_ReleaseStage(t, 0));
  // The states are set by hand to reach the release code.
  t->stageStates[0] = t->stageStates[1] = DAM_STAGE_LOADED;
  // Releasing stage 0 also releases stage 1: the walk starts at the last stage and goes down to
  // the one asked for.
  EXPECT_EQ(1, DamTile_ReleaseStage(t, 0));
  EXPECT_EQ(DAM_STAGE_NOT_LOADED, (int)t->stageStates[1]);
  // With stage 1 in use, the walk stops before it gets to stage 0, which stays loaded.
  t->stageStates[0] = DAM_STAGE_LOADED, t->stageStates[1] = DAM_STAGE_IN_USE;
  EXPECT_EQ(0, DamTile_ReleaseStage(t, 0));  // the walk stops at a stage in use
  EXPECT_EQ(DAM_STAGE_LOADED, (int)t->stageStates[0]);
  DamTile_DiscardAllBlocks(t);
  EXPECT_EQ(0, t->loadedBlocks);
  for (int i = 0; i < t->blockCount; i++) EXPECT_EQ(-1, t->slots[i]);
  // Giving up the slots is not enough; the entries must go back to the shared cache too.
  EXPECT_EQ(0, gBlockCache.usedCount);
}

TEST_F(TileRecords, TexturesOfBothCodecs)
{
  ASSERT_TRUE(Open(Lake("plain")));
  const int side = gen_terrain::kTextureSide;
  for (int tile : {0, 1}) {
    DamTile* t = Loaded(tile);
    ASSERT_NE(nullptr, t);
    // The codecs are numbered 1 and 2, so 3 - colour is the other one. Tiles 0 and 1 together put
    // both image kinds through both codecs.
    const int colour = gen_terrain::ColourCodec(tile);
    EXPECT_EQ(colour, t->rgbCodec);
    EXPECT_EQ(3 - colour, t->heightMapCodec);
    F32 lo = 0, hi = 0;
    ASSERT_EQ(1, DamTile_GetHMapMinMax(t, &lo, &hi));
    EXPECT_EQ((F32)gen_terrain::kHeightMapMin, lo);
    EXPECT_EQ((F32)gen_terrain::kHeightMapMax, hi);
    for (int type = 0; type < 3; type++) {
      DamTextureInfo info;
      ASSERT_EQ(1, DamTile_GetTextureInfo(t, type, &info));
      // Type 0 is the colour image with three bytes a pixel; types 1 and 2 have one.
      const int bpp = type == 0 ? 3 : 1;
      EXPECT_EQ(side, info.width); EXPECT_EQ(side, info.height);
      EXPECT_EQ(bpp, info.bytesPerPixel); EXPECT_EQ(1, info.present);
      std::vector<U8> px((size_t)side * side * bpp);
      DamTexture tex = {0, side, side, px.data(), bpp};
      ASSERT_EQ(1, DamTile_ReadTexture(t, type, &tex)) << tile << " " << type;
      const Bytes want = gen_terrain::TexturePixels(Column(tile), Row(tile), type, side);
      const int codec = type == 0 ? colour : 3 - colour;
      if (codec == DAM_CODEC_JP2) {
        EXPECT_TRUE(want == Bytes(px.begin(), px.end())) << tile << " " << type;  // lossless
      } else {
        double sum = 0;
        // JPEG loses detail, so the mean difference per byte is compared instead of the exact
        // bytes.
        for (size_t i = 0; i < px.size(); i++) sum += fabs((double)px[i] - want[i]);
        EXPECT_LT(sum / (double)px.size(), 3.0) << tile << " " << type;
      }
      // a quarter of the side: JPEG scales by 1/4, JPEG 2000 reduces by 4
      std::vector<U8> small((size_t)side * side * bpp / 16);
      DamTexture q = {0, side / 4, side / 4, small.data(), bpp};
      EXPECT_EQ(1, DamTile_ReadTexture(t, type, &q));
      // the wrong bytes per pixel, a buffer not square
      DamTexture wrong = {0, side, side, px.data(), 4 - bpp};
      EXPECT_EQ(0, DamTile_ReadTexture(t, type, &wrong));
      DamTexture oblong = {0, side, side / 2, px.data(), bpp};
      EXPECT_EQ(0, DamTile_ReadTexture(t, type, &oblong));
    }
    // an encoded size over the load buffer
    const U32 size = t->rgbSize;
    // One byte more than the load buffer holds.
    t->rgbSize = (U32)loadBuffer.size() + 1;
    std::vector<U8> px((size_t)side * side * 3);
    DamTexture tex = {0, side, side, px.data(), 3};
    EXPECT_EQ(0, DamTile_ReadTexture(t, DAM_TEX_RGB, &tex));
    // Put back before the next check, so that the codec is the only reason left for a refusal.
    t->rgbSize = size;
    // an unknown codec
    t->rgbCodec = 3;
    EXPECT_EQ(0, DamTile_ReadTexture(t, DAM_TEX_RGB, &tex));
    t->rgbCodec = (U16)colour;
    EXPECT_EQ(0, DamTile_ReadTexture(t, 4, &tex));
  }
}

TEST_F(TileRecords, TheCompositeTexture)
{
  ASSERT_TRUE(Open(Lake("plain")));
  for (int i = 0; i < 256; i++) {
    // The three channels run differently, rising, falling and at half speed, so a swapped channel
    // or a map read from the wrong end shows up.
    gHeightColorMap[3 * i] = (U8)i, gHeightColorMap[3 * i + 1] = (U8)(255 - i), gHeightColorMap[3 * i + 2] = (U8)(i / 2);
  }
  const int side = gen_terrain::kTextureSide;
  for (int tile : {0, 1}) {
    DamTile* t = Loaded(tile);
    ASSERT_NE(nullptr, t);
    std::vector<U8> h((size_t)side * side), s((size_t)side * side), c((size_t)side * side * 3);
    DamTexture ht = {0, side, side, h.data(), 1}, st = {0, side, side, s.data(), 1}, ct = {0, side, side, c.data(), 3};
    ASSERT_EQ(1, DamTile_ReadTexture(t, DAM_TEX_HEIGHT, &ht));
    ASSERT_EQ(1, DamTile_ReadTexture(t, DAM_TEX_SHADING, &st));
    ASSERT_EQ(1, DamTile_ReadTexture(t, DAM_TEX_COMPOSITE, &ct));
    for (size_t i = 0; i < h.size(); i++)
      for (int k = 0; k < 3; k++) {
        // The colour map is indexed from the top: height 255 takes entry 0.
        const U32 v = gHeightColorMap[3 * (255 - h[i]) + k];
        // Scales the colour by (shade + 1) / 256 with rounding. For v = 200 a shade of 127 gives
        // 25600 >> 7 = 200, then 201 >> 1 = 100; a shade of 255 gives 401 >> 1 = 200, the colour
        // unchanged.
        ASSERT_EQ((U8)((((v * (s[i] + 1u)) >> 7) + 1) >> 1), c[3 * i + k]) << i;
      }
    DamTextureInfo info;
    ASSERT_EQ(1, DamTile_GetTextureInfo(t, DAM_TEX_COMPOSITE, &info));
    EXPECT_EQ(1, info.present); EXPECT_EQ(3, info.bytesPerPixel);
    // with only a height map the composite is absent, which is still an answer
    t->shadingCodec = 0;
    ASSERT_EQ(1, DamTile_GetTextureInfo(t, DAM_TEX_COMPOSITE, &info));
    EXPECT_EQ(0, info.present);
    EXPECT_EQ(0, DamTile_ReadTexture(t, DAM_TEX_COMPOSITE, &ct));
    EXPECT_EQ(0, DamTile_GetTextureInfo(t, 4, &info));
    EXPECT_EQ(0, DamTile_GetTextureInfo(t, -1, &info));
    // a load buffer too small for both encoded images and both decoded ones
    t->shadingCodec = (U16)(3 - gen_terrain::ColourCodec(tile));
    // The two encoded sizes plus two decoded images of side * side bytes come to exactly one byte
    // over the buffer.
    t->heightMapSize = (U32)loadBuffer.size() - 2 * side * side - t->shadingSize + 1;
    EXPECT_EQ(0, DamTile_ReadTexture(t, DAM_TEX_COMPOSITE, &ct));
  }
  // The colour map is global and would otherwise carry over into later tests.
  memset(gHeightColorMap, 0, sizeof gHeightColorMap);
}

TEST_F(TileRecords, TheValidityMap)
{
  ASSERT_TRUE(Open(Lake("plain")));
  // tile 0: the first 8 columns are not valid
  DamTile* t = Loaded(0);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(1, DamTile_IsValidPoint(t, 8, 0));
  EXPECT_EQ(0, DamTile_IsValidPoint(t, 7, 30));
  EXPECT_EQ(1, DamTile_IsValidPoint(t, 63, 63));
  // Cells run from 0 to 63; outside them a tile that has a map answers not valid.
  EXPECT_EQ(0, DamTile_IsValidPoint(t, 64, 0));
  EXPECT_EQ(0, DamTile_IsValidPoint(t, -1, 0));
  EXPECT_EQ(0, DamTile_IsValidPoint(t, 0, 64));
  // Larger than the first image needs and filled with a marker, so a write past 4096 pixels can be
  // seen.
  std::vector<U8> px(64 * 64 * 3, 0x55);
  DamTexture target = {0, 64, 64, px.data(), 1};
  ASSERT_NE(0, DamTile_GetValidityMap(t, &target));
  for (int row = 0; row < 64; row++)
    for (int col = 0; col < 64; col++) ASSERT_EQ(col >= 8 ? 0xFF : 0, px[row * 64 + col]) << col << " " << row;
  EXPECT_EQ(0x55, px[64 * 64]);  // 512 map bytes, 4096 pixels and no more
  // one byte 0xA0, three bytes a pixel
  t->validityMap[0] = 0xA0;
  target.bytesPerPixel = 3;
  ASSERT_NE(0, DamTile_GetValidityMap(t, &target));
  const U8 want[8] = {0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; i++)
    for (int k = 0; k < 3; k++) EXPECT_EQ(want[i], px[3 * i + k]) << i;
  target.bytesPerPixel = 1;
  ASSERT_NE(0, DamTile_GetValidityMap(t, &target));
  for (int i = 0; i < 8; i++) EXPECT_EQ(want[i], px[i]) << i;
  // The target must be square and match the map's 64 cells; 65 by 65 and 64 by 32 are both turned
  // away.
  target.width = target.height = 65;
  EXPECT_EQ(0, DamTile_GetValidityMap(t, &target));
  target.width = 64, target.height = 32;
  EXPECT_EQ(0, DamTile_GetValidityMap(t, &target));
  // tile 5: cells with (column + row) a multiple of 5 are not valid
  DamTile* five = Loaded(5);
  ASSERT_NE(nullptr, five);
  // Steps of 7 and 3 reach all remainders of column + row by 5, so both answers occur.
  for (int row = 0; row < 64; row += 7)
    for (int col = 0; col < 64; col += 3) EXPECT_EQ((col + row) % 5 != 0, DamTile_IsValidPoint(five, col, row) == 1);
  // a tile without a map: every point valid, no image
  DamTile* one = Loaded(1);
  ASSERT_NE(nullptr, one);
  // An offset of 0 stands for a tile without a map, and then even points outside the grid are
  // valid.
  EXPECT_EQ(0u, one->validityOffset);
  EXPECT_EQ(1, DamTile_IsValidPoint(one, 0, 0));
  EXPECT_EQ(1, DamTile_IsValidPoint(one, 1000, -5));
  target.width = target.height = 64;
  EXPECT_EQ(0, DamTile_GetValidityMap(one, &target));
}

TEST_F(TileRecords, ValidityMapsThatDoNotFitAreRefused)
{
  ASSERT_TRUE(Open(Lake("plain")));
  DamTile* t = Loaded(5);
  ASSERT_NE(nullptr, t);
  const U32 size = t->validitySize, offset = t->validityOffset;
  // Refusals can be seen only while no map is held, because a held map makes the call return
  // DAM_OK at once. Each failure must therefore leave the pointer null.
  t->validitySize = DAM_MAX_COMPRESSED_VALIDITY + 1;
  EXPECT_EQ(DAM_ERR_VALIDITY_SIZE, DamTile_LoadValidityMap(t));
  EXPECT_EQ(nullptr, t->validityMap);
  // The tile names a map that cannot be loaded, so its points are not valid, unlike those of a
  // tile that has no map.
  EXPECT_EQ(0, DamTile_IsValidPoint(t, 10, 10));
  t->validitySize = size, t->validityOffset = t->rgbOffset;  // not a zlib stream
  EXPECT_EQ(DAM_ERR_DATA, DamTile_LoadValidityMap(t));
  EXPECT_EQ(nullptr, t->validityMap);
  t->validityOffset = 0x7FFFFFFF;  // past the end of the file
  EXPECT_EQ(DAM_ERR_DATA, DamTile_LoadValidityMap(t));
  t->validityOffset = offset;
  const U16 grid = t->gridSize;
  // At one bit a cell this would take about 450 million bytes.
  t->gridSize = 60000;  // a map larger than any allocation the library makes
  EXPECT_EQ(DAM_ERR_DATA, DamTile_LoadValidityMap(t));
  // The stream inflates to 512 bytes, while a grid of 40 needs at most 200.
  t->gridSize = 40;  // the stream inflates past a smaller map
  EXPECT_EQ(DAM_ERR_DATA, DamTile_LoadValidityMap(t));
  t->gridSize = grid;
  EXPECT_EQ(DAM_OK, DamTile_LoadValidityMap(t));
  EXPECT_NE(nullptr, t->validityMap);
  EXPECT_EQ(DAM_OK, DamTile_LoadValidityMap(t));  // held already
}

namespace {

// Walks every record of a tree through the cache, checking each node against the lake.
struct Walker {
  DamTile* tile;
  double x0, y0;
  int nodes = 0, deepest = 0, external = 0;
  // Counts nodes by the low four bits of their flags, which choose the child layout.
  int layouts[16] = {};
  // ADD_FAILURE does not leave the function, so this flag is what stops the recursion after the
  // first bad record.
  bool failed = false;

  // Returns null both for a failed load and for an entry whose read never finished. Asking for a
  // block already loaded is harmless.
  const DamBlockEntry* Block(int b)
  {
    if (DamTile_LoadBlock(tile, b) != DAM_OK) return nullptr;
    return DamTile_LoadedEntry(tile, b);
  }

  // Goes depth first. With a null parent, child is the number of the tree; below the root it is 0
  // or 1, the side of the parent. Each node stays on the stack while its children are decoded from
  // it.
  void Visit(const DamNode* parent, int child, int block, S32 offset)
  {
    if (failed) return;
    const DamBlockEntry* e = Block(block);
    if (e == nullptr) {
      ADD_FAILURE() << "block " << block;
      failed = true;
      return;
    }
    DamNode n;
    if (parent == nullptr) {
      // A root has no parent to take corners from, so they are set from the tree before the record
      // is decoded.
      DamTree_SetupRoot(&tile->trees[child], &n);
      child = 0;
    }
    if (DamNode_InitBlockNode(&n, parent, child, e->data, e->length, offset, (S16)block) != 1) {
      ADD_FAILURE() << "record at " << block << ":" << offset;
      failed = true;
      return;
    }
    nodes++;
    layouts[n.flags & 15]++;
    deepest = n.level > deepest ? n.level : deepest;
    // The split point is in grid steps from the tile's corner; the generator wants metres in the
    // whole lake.
    const double x = x0 + n.sx * gen_terrain::kGridStep, y = y0 + n.sy * gen_terrain::kGridStep;
    // The error must cover the split point's distance from the middle of the base and never exceed
    // the parent's. A parent's error then bounds all errors below it, so refinement may stop there
    // without passing over a larger one. The water level 4 is 0.5 m in units of 1/8.
    if (n.splitZ != gen_terrain::HeightFixed(x, y) || n.splitWater != 4 ||
        (tile->hasNormals && n.sNorm != gen_terrain::NormalIndex(x, y)) ||
        n.error < std::abs(n.splitZ - ((n.lz + n.rz) >> 1)) || (parent != nullptr && n.error > parent->error) ||
        n.radius != tile->radii[n.level] || n.gridStep != tile->gridStep) {
      ADD_FAILURE() << "node " << n.pathCode << " at " << n.sx << "," << n.sy << ": " << n.splitZ << " "
                    << n.splitWater << " " << n.sNorm << " " << n.error;
      failed = true;
      return;
    }
    for (int c = 0; c < 2; c++) {
      // Inline children lie in the same block, so only the offset changes; external ones bring
      // both a block and an offset. -1 means there is none.
      if (n.childRec[c] >= 0) Visit(&n, c, block, n.childRec[c]);
      if (n.extBlock[c] >= 0) {
        external++;
        Visit(&n, c, n.extBlock[c], n.extOffset[c]);
      }
    }
  }
};

}  // namespace

TEST_F(TileRecords, EveryNodeRecordOfEveryTreeHoldsTheLake)
{
  for (bool supertiles : {false, true}) {
    gen_terrain::Options o;
    o.supertiles = supertiles;
    ASSERT_TRUE(Open(Lake(supertiles ? "supertiles" : "plain", o)));
    int layouts[16] = {}, external = 0, deepest = 0;
    for (int tx = 0; tx < 8; tx++)
      for (int ty = 0; ty < 4; ty++) {
        const int tile = gen_terrain::TileNumber(o, tx, ty);
        DamTile* t = Loaded(tile);
        ASSERT_NE(nullptr, t) << tile;
        Walker w{t, tx * gen_terrain::kTileMetres, ty * gen_terrain::kTileMetres};
        // Each tree's root record is at offset 0 of the tree's first block.
        for (int tree = 0; tree < 2; tree++) w.Visit(nullptr, tree, t->trees[tree].firstBlock, 0);
        ASSERT_FALSE(w.failed) << tile;
        // The walk loads only blocks that some record refers to, so equal counts show that no
        // block is left out of the trees.
        EXPECT_EQ(t->blockCount, t->loadedBlocks) << tile;  // every block reached
        EXPECT_GT(w.nodes, 100) << tile;
        for (int i = 0; i < 16; i++) layouts[i] += w.layouts[i];
        external += w.external;
        deepest = w.deepest > deepest ? w.deepest : deepest;
        // Returns the tile's cache entries before the next tile is walked; the count of used
        // entries is checked after the loops.
        DatasetMgr_ReleaseTile(&gDatasetMgr, tile);
      }
    EXPECT_EQ(0, gBlockCache.usedCount);
    // These are the nine layouts with a meaning of their own. The other seven are decoded as
    // having no children, so nothing is asked of them here.
    for (int layout : {0, 1, 2, 3, 5, 7, 10, 11, 15}) EXPECT_GT(layouts[layout], 0) << layout;
    EXPECT_GT(external, 0);
    EXPECT_EQ(gen_terrain::kLevels, deepest);
    DatasetMgr_CloseDataset(&gDatasetMgr);
  }
}
