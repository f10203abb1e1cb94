// The dataset manager over generated datasets: the descriptor's tag and limits, the data path,
// position and rectangle queries, supertiles, level offsets, tile file names, loading and the
// contour request, and descriptors that do not hold together.
#include <functional>

#include <math.h>

#include "dam_fixture.h"

using namespace dam_test;

namespace {

// A descriptor written beside the generated one, for a test to change.
std::string Descriptor(const std::string& name, const Bytes& bytes)
{
  // Joined without a separator, so the directory from NewDir has to end in one. Callers pass the
  // returned path straight on to Opens or the bounds reader.
  const std::string path = NewDir(name) + "x.DDS";
  Write(path, bytes);
  return path;
}

// Only a return of exactly 1 counts as opened. The dataset stays in the global manager, where the
// tests then inspect it.
bool Opens(const std::string& path) { return DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()) == 1; }

// A refused open has to leave the manager empty: neither fields of the refused descriptor nor
// those of a dataset opened earlier may remain.
void ExpectNothingOpen()
{
  EXPECT_EQ(0, gDatasetMgr.isOpen);
  EXPECT_STREQ("", gDatasetFileName);
  EXPECT_EQ(0, gDatasetMgr.tileCount);
  EXPECT_EQ(0, gDatasetMgr.supertileCount);
}

// The bytes are a copy in memory, so a test can damage them without touching the plain dataset
// that other tests open.
Bytes LakeDescriptor() { return Read(Lake("plain") + "LAKE.DDS"); }

}  // namespace

using DatasetMgrTest = Terrain;

TEST_F(DatasetMgrTest, VersionTags)
{
  struct Case {
    const char* tag;
    bool opens;
  } cases[] = {{"DNV200a0", true}, {"DNV260b1", true}, {"DNV199z9", false}, {"DNX260a0", false}, {"dnv200a0", false}};
  for (const Case& c : cases) {
    Bytes d = LakeDescriptor();
    // Eight characters without a terminator, so the byte after the tag keeps its value. Of the
    // tags above, those with DNV in capitals and a number from 200 up pass.
    memcpy(&d[40], c.tag, 8);
    EXPECT_EQ(c.opens, Opens(Descriptor("tag", d))) << c.tag;
    DatasetBounds b;
    // Reading only the bounds must accept and refuse the same tags as a full open.
    EXPECT_EQ(c.opens, DatasetMgr_ReadDatasetBounds(&gDatasetMgr, Descriptor("tag", d).c_str(), &b) == 1) << c.tag;
  }
}

TEST_F(DatasetMgrTest, AtMost16383Tiles)
{
  ASSERT_TRUE(Opens(Descriptor("t16383", gen_terrain::RowDescriptor("DNV200a0", 16383))));
  EXPECT_EQ(16383, gDatasetMgr.tileCount);
  // The row's tiles are one unit wide, so x = 16382.5 falls in the last one, which shows that the
  // highest index can still be found.
  EXPECT_EQ(16382, DatasetMgr_FindTileByPos(&gDatasetMgr, 16382.5, 0.5));
  EXPECT_FALSE(Opens(Descriptor("t16384", gen_terrain::RowDescriptor("DNV200a0", 16384))));
  // The 16383 tiles opened above would still be counted here if a refused open kept the earlier
  // dataset.
  ExpectNothingOpen();
}

TEST_F(DatasetMgrTest, TheDataPathIsTheDescriptorsDirectory)
{
  const std::string charts = Lake("plain");
  ASSERT_TRUE(Opens(charts + "LAKE.DDS"));
  EXPECT_EQ(charts, gDatasetMgr.dataPath);
  EXPECT_EQ(charts + "LAKE.DDS", gDatasetFileName);
  // The working directory belongs to the whole process, so it is put back below. The open in
  // between uses EXPECT, not ASSERT, because an early return would skip that.
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(Real(charts));
  EXPECT_TRUE(Opens("LAKE.DDS"));
  std::filesystem::current_path(here);
  EXPECT_STREQ("", gDatasetMgr.dataPath);
}

TEST_F(DatasetMgrTest, PointsFindTheFirstTileHoldingThem)
{
  ASSERT_TRUE(Open(Lake("plain")));
  const double T = gen_terrain::kTileMetres;
  struct Case {
    double x, y;
    int tile;
  } cases[] = {
      {4 * T, 100, 3},                 // the east edge of tile 3 is the west edge of tile 4
      {4 * T + 1, 100, 4},
      {0, 0, 0},                       // corners are inside
      {8 * T, 4 * T, 31},
      {-100, 100, -1},                 // inside the extents, in no tile
      {-gen_terrain::kMargin - 1, 100, -1},  // outside the extents
      {2 * T + 10, 2 * T + 10, 18},
  };
  // Tiles run in rows of eight: column 2, row 2 gives 2 * 8 + 2 = 18. On a shared edge the lower
  // index wins, and -1 means no tile.
  for (const Case& c : cases) EXPECT_EQ(c.tile, DatasetMgr_FindTileByPos(&gDatasetMgr, c.x, c.y)) << c.x << " " << c.y;
}

TEST_F(DatasetMgrTest, RectanglesListOverlappingTilesOnly)
{
  ASSERT_TRUE(Open(Lake("plain")));
  const double T = gen_terrain::kTileMetres;
  int tiles[64];
  // its west edge is tile 3's east edge: only touches tile 3
  DatasetBounds r = {0, 0, 4 * T, 10, 4 * T + 10, 20};
  // Unlike the point query, a shared edge is not enough here: x = 4 * T finds tile 3 as a point,
  // but a rectangle starting there lists only tile 4.
  ASSERT_EQ(1, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 64));
  EXPECT_EQ(4, tiles[0]);
  // From 0.5 to 2.5 tiles across are columns 0 to 2, and from 0.5 to 1.5 up are rows 0 and 1; row
  // 1 starts at index 8.
  r = {0, 0, T / 2, T / 2, 2.5 * T, 1.5 * T};  // 3 x 2 tiles
  ASSERT_EQ(6, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 64));
  const int want[] = {0, 1, 2, 8, 9, 10};
  for (int i = 0; i < 6; i++) EXPECT_EQ(want[i], tiles[i]);
  // The result is the number written, capped by the array's size, so a caller cannot tell from it
  // that four more tiles overlap.
  EXPECT_EQ(2, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 2));
  EXPECT_EQ(0, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 0));
}

TEST_F(DatasetMgrTest, SupertilesWithoutTilesAreSkipped)
{
  gen_terrain::Options o;
  o.supertiles = true;
  ASSERT_TRUE(Open(Lake("supertiles", o)));
  ASSERT_EQ(5, gDatasetMgr.supertileCount);
  EXPECT_EQ(0, gDatasetMgr.supertiles[0].tileCount);  // covers every point
  const double T = gen_terrain::kTileMetres;
  for (int ty = 0; ty < 4; ty++)
    for (int tx = 0; tx < 8; tx++) {
      const int t = gen_terrain::TileNumber(o, tx, ty);
      EXPECT_EQ(t, DatasetMgr_FindTileByPos(&gDatasetMgr, (tx + 0.5) * T, (ty + 0.5) * T)) << tx << " " << ty;
      // Supertile 0 is the empty one, so the four quarters of eight tiles have ids 1 to 4: tile 9
      // gives 9 / 8 + 1 = 2.
      EXPECT_EQ(t / 8 + 1, DatasetMgr_GetTileSuperTileId(&gDatasetMgr, t));
    }
  int tiles[8];
  DatasetBounds r = {0, 0, 3.5 * T, 1.5 * T, 4.5 * T, 2.5 * T};  // across all four quarters
  ASSERT_EQ(4, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 8));
  EXPECT_EQ(gen_terrain::TileNumber(o, 3, 1), tiles[0]);  // in supertile order
  EXPECT_EQ(gen_terrain::TileNumber(o, 4, 2), tiles[3]);
  char path[DAM_PATH];
  U64 offset = 0;
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, 9, path, &offset);
  EXPECT_EQ(Lake("supertiles", o) + "3D/ST01.tdm", path);
  // Tiles of a supertile share one file, so the path alone does not identify a tile; the offset
  // says where its record starts.
  EXPECT_EQ(gDatasetMgr.refs[9].recordOffset, offset);
  EXPECT_GT(offset, 0u);
  ASSERT_NE(nullptr, Loaded(9));
}

TEST_F(DatasetMgrTest, LevelOffsetsRoundTheGridStepOverTheResolution)
{
  Bytes d = LakeDescriptor();
  // With a resolution of 1 the quotient is the grid step itself, so the expected offsets are
  // simply the rounded steps.
  SetF64(d, 80, 1.0);  // resolution
  // Halves round up, 2.5 to 3. A step of 25.4 still gives 25, while 26 and negative steps give -1.
  for (auto [step, offset] : {std::pair{2.4, 2}, {2.5, 3}, {0.4, 0}, {25.4, 25}, {26.0, -1}, {-1.0, -1}}) {
    SetF64(d, 112 + 64, step);  // tile 0's grid step
    // An unusable grid step does not make the open fail; it only shows in the level offset.
    ASSERT_TRUE(Opens(Descriptor("steps", d)));
    EXPECT_EQ(offset, DatasetMgr_LevelOffset(&gDatasetMgr, 0)) << step;
  }
}

TEST_F(DatasetMgrTest, TileFileNames)
{
  ASSERT_TRUE(Open(Lake("plain")));
  char path[DAM_PATH];
  // Starts at a value other than 0, so the check below proves that the call wrote the offset.
  U64 offset = 7;
  // Such a name fills its field and leaves no room for a terminator, so the extension must follow
  // after 16 characters at most.
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, 0, path, &offset);  // a name of all 16 characters
  EXPECT_EQ(Lake("plain") + "3D/LAKETILE00000000.dam", path);
  EXPECT_EQ(0u, offset);
  EXPECT_EQ(-1, DatasetMgr_GetTileSuperTileId(&gDatasetMgr, 0));
  // names that would leave the tiles' directory give no file
  for (const char* name : {"../../x", "a/b", "..", "c\\d"}) {
    // Clearing the whole field first ends the shorter names and removes what the previous one
    // left.
    memset(gDatasetMgr.tiles[1].name, 0, 16);
    memcpy(gDatasetMgr.tiles[1].name, name, strlen(name));
    DatasetMgr_GetTileFileInfo(&gDatasetMgr, 1, path, &offset);
    EXPECT_STREQ("", path) << name;
  }
  // Tile 1 still has the last name from the loop, so it has no path and loading must fail.
  EXPECT_EQ(0, DatasetMgr_LoadTile(&gDatasetMgr, 1));
  EXPECT_EQ(0, DatasetMgr_LoadTile(&gDatasetMgr, 32));  // no such tile
}

TEST_F(DatasetMgrTest, LoadingTwiceAndReleasing)
{
  ASSERT_TRUE(Open(Lake("plain")));
  DamTile* t = Loaded(5);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(1, gDatasetMgr.loadedCount);
  EXPECT_EQ(1, DatasetMgr_LoadTile(&gDatasetMgr, 5));
  // The second load returns success but keeps the same tile object, so pointers already handed out
  // stay good and the count stays at 1.
  EXPECT_EQ(t, DatasetMgr_Tile(&gDatasetMgr, 5));
  EXPECT_EQ(1, gDatasetMgr.loadedCount);
  EXPECT_EQ(64, t->gridStep);  // 8 m
  EXPECT_EQ(gen_terrain::kLevels, t->levelCount);
  EXPECT_EQ(1, DatasetMgr_ReleaseTile(&gDatasetMgr, 5));
  // Releasing a tile that is not loaded also returns 1 and must not take the count below zero.
  EXPECT_EQ(1, DatasetMgr_ReleaseTile(&gDatasetMgr, 5));
  EXPECT_EQ(0, gDatasetMgr.loadedCount);
  EXPECT_EQ(-1, DatasetMgr_GetTileLoadedStages(&gDatasetMgr, 5));
}

TEST_F(DatasetMgrTest, AContourRequestLoadsAndReleasesTheFirstSixteen)
{
  // Works on a copy of its own because tile files are deleted below.
  const std::string charts = LakeCopy("contour");
  ASSERT_TRUE(Open(charts));
  const double T = gen_terrain::kTileMetres;
  DatasetBounds r = {0, 0, T / 2, T / 2, 4.5 * T, 3.5 * T};  // 5 x 4 = 20 tiles
  int tiles[32];
  ASSERT_EQ(20, DatasetMgr_GetTilesInRect(&gDatasetMgr, &r, tiles, 32));
  ASSERT_NE(nullptr, Loaded(tiles[3]));  // loaded before: released too
  // the 17th tile cannot be loaded, which the request never finds out
  std::filesystem::remove(Real(charts + "3D/" + std::string(gDatasetMgr.tiles[tiles[16]].name, 4) + ".dam"));
  EXPECT_EQ(0, DatasetMgr_GetContourLines(&gDatasetMgr, &r, nullptr, 0, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(0, gDatasetMgr.loadedCount);
  // the 16th one it does
  std::filesystem::remove(Real(charts + "3D/" + std::string(gDatasetMgr.tiles[tiles[15]].name, 4) + ".dam"));
  // The failure comes after earlier tiles were loaded, so the count of 0 that follows shows they
  // are released on the error path too.
  EXPECT_EQ(-11, DatasetMgr_GetContourLines(&gDatasetMgr, &r, nullptr, 0, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(0, gDatasetMgr.loadedCount);
  DatasetBounds none = {0, 0, -200, -200, -100, -100};
  EXPECT_EQ(0, DatasetMgr_GetContourLines(&gDatasetMgr, &none, nullptr, 0, 0, 0, nullptr, 0, nullptr));
}

TEST_F(DatasetMgrTest, DescriptorsThatDoNotHoldTogetherAreRefused)
{
  const Bytes good = LakeDescriptor();
  const Bytes st = Read(Lake("supertiles", [] {
                          gen_terrain::Options o;
                          o.supertiles = true;
                          return o;
                        }()) + "LAKE.DDS");
  // The header takes 112 bytes and a tile record 80, so cutting at 112 + 80 * 31 + 40 halves the
  // last of 32 records. The values at 104 and 108 are file positions of the tile-to-supertile and
  // supertile tables.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    bool supertiles;
  } cases[] = {
      {"shorter than the descriptor", [](Bytes& d) { d.resize(111); }, false},
      {"tile table cut short", [](Bytes& d) { d.resize(112 + 80 * 31 + 40); }, false},
      {"tile-to-supertile table cut short", [](Bytes& d) { d.resize(d.size() - 4); }, false},
      {"resolution 0", [](Bytes& d) { SetF64(d, 80, 0); }, false},
      {"resolution NaN", [](Bytes& d) { SetF64(d, 80, NAN); }, false},
      {"negative tile count", [](Bytes& d) { Set32(d, 88, 0xFFFFFFFF); }, false},
      {"4097 supertiles", [](Bytes& d) { Set16(d, 96, 4097), Set16(d, 98, 1); }, false},
      {"supertile table cut short", [](Bytes& d) { d.resize(d.size() - 10); }, true},
      {"a supertile's tiles beyond the tile count", [](Bytes& d) { Set16(d, Get32(d, 108) + 4 * 64 + 58, 9); }, true},
      {"a negative first tile", [](Bytes& d) { Set32(d, Get32(d, 108) + 64 + 60, 0xFFFFFF00); }, true},
      {"a tile's supertile beyond the count", [](Bytes& d) { Set16(d, Get32(d, 104) + 2, 5); }, true},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one change never hides behind another.
    Bytes d = c.supertiles ? st : good;
    c.change(d);
    EXPECT_FALSE(Opens(Descriptor("bad", d))) << c.what;
    ExpectNothingOpen();
  }
  // The unchanged bytes open by the same route, so the refusals above come from the changes alone.
  EXPECT_TRUE(Opens(Descriptor("good", good)));
}
