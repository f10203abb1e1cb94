// The terrain library's flat interface: set-up and take-down, the camera setters, heights,
// profiles and contour requests at the interface, tile queries, the height colour map, and the
// texture-link file with its byte images and the generated dataset's links.
#include <math.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "CDamCamera.h"
#include "DamLib.h"
#include "DamTxtLink.h"
#include "dam_fixture.h"

using namespace dam_test;

namespace {

// The library set up as the 3-D chart task sets it up, over test memory.
class FlatInterface : public ::testing::Test {
 protected:
  // The library's state is global and a second set-up is refused, so whatever an earlier test left
  // is taken down first.
  void SetUp() override
  {
    Root();
    ShutDownDamLib();
  }
  // Also runs after tests that shut the library down themselves, so a repeated shutdown has to do
  // no harm. The fixture's buffers are destroyed only after this, so the library does not outlive
  // its memory.
  void TearDown() override { ShutDownDamLib(); }
  bool Init()
  {
    // The block count and size must match the memory handed over: 1024 * 4096 bytes, the size of
    // blocks.
    return InitDamLib((U32)loadBuffer.size(), loadBuffer.data(), 1024, 4096, blocks.data()) == 1;
  }
  bool OpenLake(const std::string& charts = Lake("plain"))
  {
    // The dataset can be opened only after Init; the tile data path is set once it is open.
    if (!OpenDataset((charts + "LAKE.DDS").c_str())) return false;
    SetDataPath((charts + "3D/").c_str());
    return true;
  }
  std::vector<U8> loadBuffer = std::vector<U8>(1 << 20);
  std::vector<U8> blocks = std::vector<U8>((size_t)1024 * 4096);
};

}  // namespace

TEST_F(FlatInterface, SettingUpAndTakingDown)
{
  EXPECT_EQ(0, OpenDataset((Lake("plain") + "LAKE.DDS").c_str()));  // before set-up
  // The memory holds only 1024 blocks, so this count has to be refused before the cache makes use
  // of it.
  EXPECT_EQ(0, InitDamLib((U32)loadBuffer.size(), loadBuffer.data(), 32767, 4096, blocks.data()));
  EXPECT_EQ(0, gDamLibInitialized);
  EXPECT_EQ(0, InitDamLib(0, loadBuffer.data(), 1024, 4096, blocks.data()));  // no load buffer
  EXPECT_EQ(0, gDamLibInitialized);
  // The load buffer is what fails here, yet the block cache must not stay set up either.
  EXPECT_EQ(0, gBlockCache.entryCount);
  ASSERT_TRUE(Init());
  // A repeated set-up is refused and leaves the first one working, as the dataset opened next
  // shows.
  EXPECT_EQ(0, InitDamLib((U32)loadBuffer.size(), loadBuffer.data(), 1024, 4096, blocks.data()));  // again
  EXPECT_EQ(1, gDamLibInitialized);
  ASSERT_TRUE(OpenLake());
  EXPECT_EQ(1, DatasetIsOpen());
  EXPECT_EQ(32, GetTileNum());
  EXPECT_EQ(1, LoadTile(3));
  // Taken down with a dataset open and a tile loaded, so the shutdown itself has to release both.
  ShutDownDamLib();
  EXPECT_EQ(0, gDamLibInitialized);
  EXPECT_EQ(0, DatasetIsOpen());
  EXPECT_EQ(nullptr, DamTile_sNormIdxBuffer);
  EXPECT_EQ(0, gBlockCache.usedCount);
}

TEST_F(FlatInterface, CameraSetters)
{
  ASSERT_TRUE(Init());
  SetVerticalExageration(0.1f);
  // Exaggeration is held in eighths: 0.1 is not kept but becomes 8, which is 1.0, while 0.2 is
  // rounded to 2, which reads back as 0.25.
  EXPECT_EQ(8, gDamCamera.exaggeration);
  SetVerticalExageration(0.2f);
  EXPECT_EQ(2, gDamCamera.exaggeration);
  EXPECT_FLOAT_EQ(0.25f, GetVerticalExageration());
  struct {
    F32 h, v;
    // Half angles are in steps of 512 to the turn: 80 degrees is 113.8, so 114. The distance is in
    // eighths and comes from the exact angle, not the rounded step: 8 * 800 / tan 80 = 1128, and 8
    // * 800 / tan 30 = 11085.
    S32 fovH, fovV, dist;
  } cases[] = {{160, 160, 114, 114, 1128}, {60, 60, 43, 43, 11085}};
  for (const auto& c : cases) {
    SetFieldOfViewParams(c.h, c.v, 800);
    EXPECT_EQ(c.fovH, gDamCamera.halfFovH) << c.h;
    EXPECT_EQ(c.fovV, gDamCamera.halfFovV) << c.h;
    EXPECT_EQ(c.dist, gDamCamera.projDistance) << c.h;
  }
  for (F32 bad : {170.0f, 0.0f, -5.0f}) {
    SetFieldOfViewParams(bad, 45, 100);
    SetFieldOfViewParams(45, bad, 100);
    // A bad angle in either place drops the whole call, so the values of the last good case, 60
    // degrees at 800, are still there.
    EXPECT_EQ(43, gDamCamera.halfFovH) << bad;
    EXPECT_EQ(11085, gDamCamera.projDistance) << bad;
  }
  SetCameraPos(1.5f, -2.0f, 100.0f);
  damFixed x, y, z;
  GetCameraPos_Fix(&x, &y, &z);
  EXPECT_EQ(12, x);
  EXPECT_EQ(-16, y);
  // The position is kept without the exaggeration, which is still 0.25 here: 100 * 8 = 800.
  EXPECT_EQ(800, z);
  SetCameraViewDirection(0, 0, -1);
  F32 dx, dy, dz;
  GetCameraViewDirection(&dx, &dy, &dz);
  EXPECT_FLOAT_EQ(-1.0f, dz);
  SetScreenError(3.0f);
  EXPECT_EQ(24, gDamCamera.screenError);
}

TEST_F(FlatInterface, HeightsAtPointsAndAlongProfiles)
{
  ASSERT_TRUE(Init());
  ASSERT_TRUE(OpenLake());
  SetVerticalExageration(2.0f);
  // Starting values that no successful call would leave, to tell an untouched output from a
  // written one.
  damFixed h = 5, w = 6;
  int tile = -9;
  // The third argument chooses the coordinates: 0 for world positions, 1 for positions relative to
  // the dataset's origin. Other values are refused.
  EXPECT_EQ(-1, GetZValue(100, 100, 2, &h, &w, &tile));
  EXPECT_EQ(-1, GetZValue(-5000, -5000, 1, &h, &w, &tile));
  EXPECT_EQ(5, h);
  EXPECT_EQ(-9, tile);
  // Three results are told apart: -1 for no tile at the point, with the outputs untouched; 0 for a
  // tile that is not loaded, with its number given and the height set to 0x7FFFFFFF; 1 for a
  // height.
  EXPECT_EQ(0, GetZValue(700, 300, 1, &h, &w, &tile));  // tile not loaded
  EXPECT_EQ(0x7FFFFFFF, h);
  EXPECT_EQ(0, w);
  // Uses the tile number that the failed query has just supplied.
  ASSERT_EQ(1, LoadTile(tile));
  EXPECT_EQ(1, GetZValue(700, 300, 1, &h, &w, nullptr));
  // Heights at a point include the exaggeration, hence the factor 2; the tolerance of 4 is half a
  // unit.
  EXPECT_NEAR(2 * gen_terrain::HeightFixed(700, 300), h, 4);
  EXPECT_EQ(1, GetZValue(gen_terrain::kOriginX + 700, gen_terrain::kOriginY + 300, 0, &h, nullptr, nullptr));
  EXPECT_NEAR(2 * gen_terrain::HeightFixed(700, 300), h, 4);
  EXPECT_EQ(-1, GetTileByPos(700, 300, 3));
  EXPECT_EQ(tile, GetTileByPos(700, 300, 1));
  EXPECT_EQ(tile, GetTileByPos(gen_terrain::kOriginX + 700, gen_terrain::kOriginY + 300, 0));

  // a profile of world points: m = n keeps them, form 0 gives metres
  const F64 ox = gen_terrain::kOriginX, oy = gen_terrain::kOriginY;
  const std::vector<F64> xs = {ox + 100, ox + 900, ox + 1700}, ys = {oy + 200, oy + 600, oy + 1000};
  std::vector<S32> heights(3);
  std::vector<F64> xo(3), yo(3);
  ASSERT_EQ(1, GetZProfile(xs.data(), ys.data(), 3, 3, 0, heights.data(), xo.data(), yo.data()));
  EXPECT_EQ(xs, xo);
  for (int i = 0; i < 3; i++) {
    F32 f;
    // In form 0 the integer array carries the bits of floats, so they are copied out and not
    // converted.
    memcpy(&f, &heights[i], 4);
    // Unlike GetZValue, the profile leaves the exaggeration of 2 out.
    EXPECT_NEAR(gen_terrain::HeightMetres(xs[i] - ox, ys[i] - oy), f, 0.5) << i;
  }
  // resampled to 5: the ends stay, the middle points are spaced evenly
  heights.assign(5, 0), xo.assign(5, 0), yo.assign(5, 0);
  ASSERT_EQ(1, GetZProfile(xs.data(), ys.data(), 3, 5, 1, heights.data(), xo.data(), yo.data()));
  EXPECT_DOUBLE_EQ(xs[2], xo[4]);
  // Both legs of the path are equally long, so the third of five points falls on the middle input
  // point.
  EXPECT_NEAR(ox + 900, xo[2], 0.01);
  EXPECT_NEAR(gen_terrain::HeightFixed(900, 600), heights[2], 8);
  // With room for 0 tiles the call only counts; the 1 is the tile this test loaded itself.
  EXPECT_EQ(1, GetLoadedTiles(&tile, 0));  // the profile's own tiles released again
}

TEST_F(FlatInterface, ProfileForms)
{
  ASSERT_TRUE(Init());
  ASSERT_TRUE(OpenLake());
  // outside every tile the walk gives 0; the forms convert what it wrote
  const F64 xs[2] = {-9000, -9100}, ys[2] = {-9000, -9100};
  // Preset to 1 so that the 0 found below must have been written by the call.
  S32 heights[2] = {1, 1};
  ASSERT_EQ(1, GetZProfile(xs, ys, 2, 2, 0, heights, nullptr, nullptr));
  F32 f;
  memcpy(&f, &heights[0], 4);
  EXPECT_EQ(0.0f, f);
  EXPECT_EQ(0, GetZProfile(xs, ys, 1, 4, 0, heights, nullptr, nullptr));  // one point cannot be resampled
}

TEST_F(FlatInterface, TileQueriesAndLoadedTiles)
{
  ASSERT_TRUE(Init());
  ASSERT_TRUE(OpenLake());
  // Tiles are numbered from 0 to 31, so 32 is the first number out of range.
  EXPECT_EQ(-1, GetTileStatus(32));
  EXPECT_EQ(0, GetTileStatus(4));
  damFixed w, s, e, n;
  gDatasetMgr.tiles[4].west = 10.9;
  ASSERT_EQ(1, GetTileExtents_Fix(4, &w, &s, &e, &n));
  // An unloaded tile's extents come from the dataset's table and are cut to whole units first:
  // 10.9 gives 10 * 8 = 80, where DamFixed_FromFloat would give 87.
  EXPECT_EQ(80, w);
  for (int t : {9, 2, 30, 4, 17}) ASSERT_EQ(1, LoadTile(t));
  EXPECT_EQ(1, GetTileStatus(4));
  ASSERT_EQ(1, GetTileExtents_Fix(4, &w, &s, &e, &n));
  // Once the tile is loaded its own corner is used, so the changed table entry no longer shows.
  EXPECT_EQ(gDatasetMgr.loaded[4]->x0, w);
  int got[3] = {-1, -1, -1};
  EXPECT_EQ(5, GetLoadedTiles(got, 0));
  EXPECT_EQ(-1, got[0]);
  // The return value is the number of loaded tiles even when fewer fit; the numbers come in
  // ascending order, whatever the order of loading.
  EXPECT_EQ(5, GetLoadedTiles(got, 2));
  EXPECT_EQ(2, got[0]);
  EXPECT_EQ(4, got[1]);
  EXPECT_EQ(-1, got[2]);
  char name[17];
  ASSERT_EQ(1, GetTileName(2, name));
  // The stored name may fill all 16 characters without a terminator, so its length is bounded; the
  // caller's array has a 17th for the terminator.
  EXPECT_EQ(strlen(name), strnlen(gDatasetMgr.tiles[2].name, 16));
  EXPECT_EQ(0, GetTileName(-1, name));
  EXPECT_EQ(0, RefineTileMesh_Fix(5, nullptr, nullptr, nullptr, 100));  // not loaded
  EXPECT_EQ(-1, GetTileStageNum(5));
  EXPECT_EQ(gen_terrain::kStages, GetTileStageNum(4));
  EXPECT_EQ(0, DiscardAllTileBlocks(4));
  EXPECT_EQ(-1, DiscardAllTileBlocks(5));
  EXPECT_EQ(0, SetTileTexture(5, &w));
  // Any address will do as a texture here, as only the pointer handed back is compared.
  EXPECT_EQ(1, SetTileTexture(4, &w));
  EXPECT_EQ(&w, GetTileTexture(4));
}

TEST_F(FlatInterface, ContourRequests)
{
  ASSERT_TRUE(Init());
  ASSERT_TRUE(OpenLake());
  const F64 ox = gen_terrain::kOriginX, oy = gen_terrain::kOriginY;
  const DamRect r = {ox + 10, oy + 10, ox + 1000, oy + 700};
  DamTexture grid = {0, 8, 8, nullptr, 0};
  std::vector<U8> pixels(8 * 8 * 4, 0x5A), lines(64, 0xA5);
  DamTexture image = {0, 8, 8, pixels.data(), 2};
  // An image of 2 bytes per pixel is refused; the same request with 4 succeeds below.
  EXPECT_EQ(0, GetContourLines(&r, &grid, 1, 2, 3, lines.data(), 16, &image));
  image.bytesPerPixel = 4;
  EXPECT_EQ(1, GetContourLines(&r, &grid, 1, 2, 3, lines.data(), 16, &image));
  // Success does not mean that lines were written: the buffer keeps its fill.
  EXPECT_EQ(std::vector<U8>(64, 0xA5), lines);
  EXPECT_EQ(1, GetContourLines(&r, &grid, 1, 2, 3, nullptr, 0, nullptr));
  int none;
  EXPECT_EQ(0, GetLoadedTiles(&none, 1));
}

TEST_F(FlatInterface, HeightColourMap)
{
  // The range has to reach below 0; one that starts at 0 is refused.
  const F32 bad[2] = {0, 10};
  U8 colours[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(0, SetHeightMap(1, bad, colours));
  const F32 one[2] = {-10, 10};
  ASSERT_EQ(1, SetHeightMap(1, one, colours));
  for (int i = 0; i < 256; i++) EXPECT_EQ(0, memcmp(&gHeightColorMap[3 * i], colours, 3)) << i;
  // Three stops need four bounds. Each side of 0 takes half of the levels: -10 is halfway from -20
  // to 0, level 64, and 5 is halfway from 0 to 10, level 128 + 64 = 192. The table runs backwards,
  // with level l at entry 255 - l.
  const F32 three[4] = {-20, -10, 5, 10};
  U8 c3[12] = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40};
  ASSERT_EQ(1, SetHeightMap(3, three, c3));
  EXPECT_EQ(10, gHeightColorMap[3 * 255]);        // level 0
  EXPECT_EQ(20, gHeightColorMap[3 * (255 - 64)]);  // level 64: from -10 m on
  EXPECT_EQ(30, gHeightColorMap[3 * (255 - 192)]);  // level 192: from 5 m on
  EXPECT_EQ(30, gHeightColorMap[0]);  // level 255 keeps level 254's stop

  EXPECT_EQ(0, LoadHeightMap("/mnt/damtest/missing.map"));
  // A failed load does not keep the previous colours but turns all 256 entries white.
  EXPECT_EQ(std::vector<U8>(768, 0xFF), std::vector<U8>(gHeightColorMap, gHeightColorMap + 768));
  const std::string dir = NewDir("heightmap");
  // A file shorter than the 768 bytes of the table is accepted; the rest stays 0xFF.
  Write(dir + "h.map", Bytes(300, 7));
  EXPECT_EQ(1, LoadHeightMap((dir + "h.map").c_str()));
  EXPECT_EQ(7, gHeightColorMap[299]);
  EXPECT_EQ(0xFF, gHeightColorMap[300]);
  EXPECT_EQ(0, SetHeightMapBits(nullptr));
}

TEST(TextureLinks, ByteImagesOfCreatingAndRaisingTheLevelCount)
{
  const std::string dir = NewDir("txl");
  const std::string path = dir + "a.d2t";
  ASSERT_EQ(1, DamTxl_CreateIndexFile(path.c_str(), 2, 100));
  Bytes b = Read(path);
  ASSERT_EQ(6428u, b.size());
  // The header is seven words: level count, entries per level and five level offsets. An entry
  // takes 32 bytes, so level 2 starts at 28 + 100 * 32 = 3228 and the file ends at 6428.
  const uint32_t want2[7] = {2, 100, 28, 3228, 0, 0, 0};
  for (int i = 0; i < 7; i++) EXPECT_EQ(want2[i], Get32(b, 4 * i)) << i;
  EXPECT_EQ(Bytes(6400, 0), Bytes(b.begin() + 28, b.end()));
  ASSERT_EQ(1, DamTxl_ResizeResolutionCount(path.c_str(), 3));
  b = Read(path);
  EXPECT_EQ(6428u, b.size());
  // Raising the count only rewrites the header: level 3 starts at the old end of the file, which
  // does not grow.
  const uint32_t want3[7] = {3, 100, 28, 3228, 6428, 0, 0};
  for (int i = 0; i < 7; i++) EXPECT_EQ(want3[i], Get32(b, 4 * i)) << i;
  ASSERT_EQ(1, DamTxl_ResizeResolutionCount(path.c_str(), 2));  // has 3: no change
  EXPECT_EQ(b, Read(path));
  // counts outside the format are refused
  for (auto [l, e] : {std::pair{0, 10}, {6, 10}, {2, -1}}) EXPECT_EQ(0, DamTxl_CreateIndexFile((dir + "x").c_str(), l, e));
  EXPECT_EQ(0, DamTxl_ResizeResolutionCount(path.c_str(), 6));
  EXPECT_EQ(0, DamTxl_ResizeResolutionCount((dir + "missing").c_str(), 3));
}

TEST(TextureLinks, OpeningReadingAndUpdating)
{
  const std::string dir = NewDir("txl-rw");
  const std::string path = dir + "b.d2t";
  ASSERT_EQ(1, DamTxl_CreateIndexFile(path.c_str(), 2, 10));
  TxlMgr m = {};
  EXPECT_EQ(0, DamTxl_OpenTxlMgr(&m, path.c_str(), 2));
  EXPECT_EQ(nullptr, m.file);
  ASSERT_EQ(1, DamTxl_OpenTxlMgr(&m, path.c_str(), 1));
  TxlEntry e = {{}, 1, 2, 3, 4};
  // Copied by length, as a string copy would write a terminator past the 16 bytes.
  memcpy(e.photoName, "PHOTO1234567890X", 16);  // 16 characters: no terminator
  // Levels count from 1 and entries from 0, so this is the very last entry of the file.
  EXPECT_EQ(1, DamTxl_UpdateEntry(&m, 2, 9, &e));
  TxlEntry r = {};
  ASSERT_EQ(1, DamTxl_GetEntry(&m, 2, 9, &r));
  EXPECT_EQ(0, memcmp(&e, &r, sizeof e));
  for (auto [l, i] : {std::pair{0, 0}, {3, 0}, {1, -1}, {1, 10}}) {
    EXPECT_EQ(0, DamTxl_GetEntry(&m, l, i, &r)) << l << " " << i;
    EXPECT_EQ(0, DamTxl_UpdateEntry(&m, l, i, &e)) << l << " " << i;
  }
  // read-only: nothing is written, and the update says so
  ASSERT_EQ(1, DamTxl_OpenTxlMgr(&m, path.c_str(), 0));
  TxlEntry other = {"OTHER", 9, 9, 9, 9};
  EXPECT_EQ(0, DamTxl_UpdateEntry(&m, 1, 0, &other));
  ASSERT_EQ(1, DamTxl_GetEntry(&m, 1, 0, &r));
  // r still held the values of the earlier read, so the 0 shows that the entry was read and is as
  // created.
  EXPECT_EQ(0, r.left);
  DamTxl_CloseTxlMgr(&m);
  EXPECT_EQ(0, DamTxl_GetEntry(&m, 1, 0, &r));
  // headers that cannot be read whole or hold counts outside the format leave it closed
  Bytes b = Read(path);
  for (const auto& damage : std::vector<std::function<void(Bytes&)>>{
           [](Bytes& x) { x.resize(20); }, [](Bytes& x) { Set32(x, 0, 6); }, [](Bytes& x) { Set32(x, 0, 0); },
           [](Bytes& x) { Set32(x, 4, 0xFFFFFFFF); }}) {
    // Each damage is done to a fresh copy, so one fault at a time is tested.
    Bytes d = b;
    damage(d);
    Write(dir + "bad.d2t", d);
    EXPECT_EQ(0, DamTxl_OpenTxlMgr(&m, (dir + "bad.d2t").c_str(), 0));
    EXPECT_EQ(nullptr, m.file);
    EXPECT_EQ(0, m.levelCount);
  }
}

TEST_F(FlatInterface, TheGeneratedLakesLinks)
{
  char name[17];
  S32 l, t, w, h;
  EXPECT_EQ(0, GetTextureLink(0, 1, name, &l, &t, &w, &h));  // no file open
  ASSERT_TRUE(Init());
  const std::string charts = Lake("plain");
  ASSERT_EQ(1, OpenTextureLinkFile((charts + "LAKE.D2T").c_str()));
  // The default options have to be those the plain lake was generated with, or the expected links
  // would not match.
  const gen_terrain::Options o;
  for (int level : {1, 2})
    for (int ty = 0; ty < o.tilesY; ty++)
      for (int tx = 0; tx < o.tilesX; tx++) {
        const gen_terrain::TextureLink k = gen_terrain::LinkOf(o, level, tx, ty);
        ASSERT_EQ(1, GetTextureLink(gen_terrain::TileNumber(o, tx, ty), level, name, &l, &t, &w, &h));
        EXPECT_EQ(k.photo, name);
        EXPECT_EQ(k.left, l);
        EXPECT_EQ(k.top, t);
        EXPECT_EQ(k.width, w);
        EXPECT_EQ(k.height, h);
      }
  EXPECT_EQ(0, GetTextureLink(0, 3, name, &l, &t, &w, &h));
  ShutDownDamLib();
  // The shutdown closes the link file as well as the dataset.
  EXPECT_EQ(nullptr, gTxtLinkMgr.file);
}
