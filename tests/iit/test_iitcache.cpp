// The tile caches over a generated tiled picture: most-recently-used reuse, hits, file names and
// reductions as keys, emptying and resizing, failing tiles, and the table of caches.
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen_tpg.h"
#include "hp_path.h"
#include "iitcache.h"
#include "temp_dir.h"

namespace {

class TileCaches : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::filesystem::create_directories(HP_Path("/tmp/cache"));
    for (const char* name : {"/tmp/cache/a.tpg", "/tmp/cache/b.tpg"}) {
      gen_tpg::Options o;
      o.width = 384, o.height = 256, o.tile = 128, o.seed = name[strlen(name) - 5] - 'a';  // a or b
      o.emptyTiles = {5};
      std::string error;
      ASSERT_TRUE(gen_tpg::Write(HP_Path(name), o, &error)) << error;
    }
    gIITLoadBuffer = load.data(), gIITLoadBufferSize = (U32)load.size();
  }
  void TearDown() override
  {
    TpgClose();
    ReleaseAllTileCaches();
    gIITLoadBuffer = nullptr, gIITLoadBufferSize = 0;
  }
  // Tile n (0..5, row by row) of a picture at factor 1, through cache c.
  ItlImage* Read(TileCache* c, const char* name, int n, int factor = 1)
  {
    EXPECT_EQ(1, TpgOpen(name));
    TpgInfo info;
    TpgGetInfo(&info);
    const int side = 128 / factor;
    ItlImage* t = nullptr;
    last = LoadTpgTile(c, name, &info, factor, (n % 3) * side, (n / 3) * side, side, side, ITL_NEAREST, &t);
    TpgClose();
    return t;
  }
  std::vector<U8> Buffer(int size, int count) { return std::vector<U8>(iitCacheBytes(size, count)); }
  std::vector<U8> load = std::vector<U8>(1 << 20);
  int last = 0;
};

}  // namespace

TEST_F(TileCaches, TheLeastRecentlyUsedSlotIsReused)
{
  std::vector<U8> mem = Buffer(128, 4);
  TileCache c;
  ASSERT_EQ(0, InitTileCache(&c, 128, 4, mem.data()));
  EXPECT_EQ(&c.tiles[3], c.firstTile.next);  // set up from the last slot down, all free
  ItlImage* t1 = Read(&c, "/tmp/cache/a.tpg", 0);
  ItlImage* t2 = Read(&c, "/tmp/cache/a.tpg", 1);
  Read(&c, "/tmp/cache/a.tpg", 2);
  Read(&c, "/tmp/cache/a.tpg", 3);
  ASSERT_NE(nullptr, t1);
  EXPECT_EQ(t1, Read(&c, "/tmp/cache/a.tpg", 4));  // t5 takes t1's slot
  EXPECT_EQ(t2, Read(&c, "/tmp/cache/a.tpg", 0));  // t1 again: decoded into t2's slot
  EXPECT_STREQ("/tmp/cache/a.tpg", c.firstTile.next->filename);
  EXPECT_EQ(0, c.firstTile.next->tilePosX);
  // a hit in two slots: t1, t2, t1 then a miss takes t2's slot
  std::vector<U8> mem2 = Buffer(128, 2);
  TileCache d;
  ASSERT_EQ(0, InitTileCache(&d, 128, 2, mem2.data()));
  ItlImage* a = Read(&d, "/tmp/cache/a.tpg", 0);
  ItlImage* b = Read(&d, "/tmp/cache/a.tpg", 1);
  EXPECT_EQ(a, Read(&d, "/tmp/cache/a.tpg", 0));
  EXPECT_EQ(&d.firstTile.next->image, a);
  EXPECT_EQ(b, Read(&d, "/tmp/cache/a.tpg", 2));
  // the file name is part of the key
  EXPECT_EQ(a, Read(&d, "/tmp/cache/b.tpg", 0));
  EXPECT_NE(0, memcmp(Read(&d, "/tmp/cache/a.tpg", 0)->data, Read(&d, "/tmp/cache/b.tpg", 0)->data, 128 * 128 * 2));
}

TEST_F(TileCaches, TilesHoldTheDecodedPixelsAsRgb565)
{
  std::vector<U8> mem = Buffer(128, 2);
  TileCache c;
  ASSERT_EQ(0, InitTileCache(&c, 128, 2, mem.data()));
  ItlImage* t = Read(&c, "/tmp/cache/a.tpg", 4);
  ASSERT_NE(nullptr, t);
  ASSERT_EQ(1, TpgOpen("/tmp/cache/a.tpg"));
  std::vector<U8> px(128 * 128 * 3);
  int has = 0;
  ASSERT_EQ(0, Tpg_DecodeTile(&gTpgDecomp, 1, 1, px.data(), (U32)px.size(), 1, &has));
  TpgClose();
  for (int i : {0, 77, 128 * 64 + 5, 128 * 128 - 1}) {
    const U8* p = &px[3 * (size_t)i];
    U16 v;
    memcpy(&v, t->data + 2 * i, 2);
    EXPECT_EQ((U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)), v) << i;
  }
  // a tile without data: no image, no slot taken
  Tile* back = c.lastTile.prev;
  EXPECT_EQ(nullptr, Read(&c, "/tmp/cache/a.tpg", 5));
  EXPECT_EQ(0, last);
  EXPECT_EQ(back, c.lastTile.prev);
  EXPECT_EQ(0, back->filename[0]);
}

TEST_F(TileCaches, FailingTilesLeaveTheCacheAsItWas)
{
  std::vector<U8> mem = Buffer(128, 2);
  TileCache c;
  ASSERT_EQ(0, InitTileCache(&c, 128, 2, mem.data()));
  Read(&c, "/tmp/cache/a.tpg", 0);
  Tile* front = c.firstTile.next;
  Tile* back = c.lastTile.prev;
  // no picture open: the decode fails
  TpgInfo info = {};
  ItlImage* t = (ItlImage*)1;
  EXPECT_EQ(-11, LoadTpgTile(&c, "/tmp/cache/a.tpg", &info, 1, 128, 0, 128, 128, ITL_NEAREST, &t));
  EXPECT_EQ(nullptr, t);
  EXPECT_EQ(front, c.firstTile.next);
  EXPECT_EQ(back, c.lastTile.prev);
  // more than the load buffer has room for
  gIITLoadBuffer = nullptr, gIITLoadBufferSize = 0;
  std::vector<U8> small(1000);
  gIITLoadBuffer = small.data(), gIITLoadBufferSize = (U32)small.size();
  EXPECT_EQ(nullptr, Read(&c, "/tmp/cache/a.tpg", 2));
  EXPECT_EQ(-17, last);
  EXPECT_EQ(front, c.firstTile.next);
  const std::string longName(260, 'x');
  EXPECT_EQ(-8, LoadTpgTile(&c, longName.c_str(), &info, 1, 0, 0, 128, 128, ITL_NEAREST, &t));
}

TEST_F(TileCaches, TheTableEmptyingAndResizing)
{
  std::vector<U8> m128 = Buffer(128, 4), m64 = Buffer(64, 4);
  const int sizes[2] = {128, 64}, counts[2] = {4, 4};
  U8* const buffers[2] = {m128.data(), m64.data()};
  ASSERT_EQ(0, InitTileCaches(sizes, counts, buffers, 2));
  EXPECT_EQ(2, gTileCacheArrCount);
  TileCache* c128 = iitFindCache(128);
  TileCache* c64 = iitFindCache(64);
  ASSERT_NE(nullptr, c128);
  ASSERT_NE(nullptr, c64);
  // one file at two reductions: two caches
  ItlImage* full = Read(c128, "/tmp/cache/a.tpg", 0, 1);
  ItlImage* half = Read(c64, "/tmp/cache/a.tpg", 0, 2);
  ASSERT_NE(nullptr, full);
  ASSERT_NE(nullptr, half);
  EXPECT_EQ(64, half->width);
  // emptying: the next read decodes again (into the back slot, not the old one)
  EXPECT_EQ(0, iitEmptyCache(128));
  EXPECT_EQ(-8, iitEmptyCache(32));
  EXPECT_EQ(0, c128->firstTile.next->filename[0]);
  EXPECT_NE(full, Read(c128, "/tmp/cache/a.tpg", 0, 1));
  // resizing
  ItlImage* kept = Read(c128, "/tmp/cache/a.tpg", 1, 1);
  EXPECT_EQ(0, iitResizeCache(128, 4, nullptr));  // same count: nothing changes
  EXPECT_EQ(kept, Read(c128, "/tmp/cache/a.tpg", 1, 1));
  EXPECT_EQ(-8, iitResizeCache(128, 1001, m128.data()));
  EXPECT_EQ(-8, iitResizeCache(32, 10, m128.data()));
  std::vector<U8> m10 = Buffer(128, 10);
  ASSERT_EQ(0, iitResizeCache(128, 10, m10.data()));
  int free = 0;
  for (Tile* t = c128->firstTile.next; t != &c128->lastTile; t = t->next) free += t->filename[0] == 0;
  EXPECT_EQ(10, free);
  const int bad[2] = {0, 1001};
  EXPECT_EQ(-8, InitTileCaches(sizes, bad, buffers, 2));
  EXPECT_EQ(0, gTileCacheArrCount);
  EXPECT_EQ(nullptr, iitFindCache(128));
  int v[5] = {3, 9, 1, 9, 4}, w[5] = {0, 1, 2, 3, 4};
  BubbleSort(v, w, 5);
  EXPECT_EQ((std::vector<int>{9, 9, 4, 3, 1}), std::vector<int>(v, v + 5));
  EXPECT_EQ((std::vector<int>{1, 3, 4, 0, 2}), std::vector<int>(w, w + 5));
}
