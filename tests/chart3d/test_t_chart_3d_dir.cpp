// The 3-D chart directory: which card files are data sets, the bounds and order of the entries,
// the choice of the data set under the view centre, the opening of its terrain and texture links,
// and its tile table.
#include <fstream>

#include "DamLib.h"
#include "chart3d_fixture.h"

using namespace c3d_test;

namespace {

using Chart3DDirectory = Chart3DTest;

// A file that cannot be opened gives an empty vector, not an error, because the iterator over the
// failed stream is at its end from the start.
std::vector<uint8_t> ReadAll(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Truncating matters when a shorter content replaces a longer one: the cut files of the damage
// test would otherwise keep their old tail.
void WriteAll(const std::string& path, const std::vector<uint8_t>& b)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)b.data(), (std::streamsize)b.size());
}

// Only the centre is set; every other field of the record is zero.
NAV_VIEW_INFO ViewAt(POINT p)
{
  NAV_VIEW_INFO v{};
  v.ptOffsetCenterMM = p;
  return v;
}

TEST_F(Chart3DDirectory, NamesEndingInDotDdsInAnyCaseAreDataSets)
{
  WriteCard(0, gen_terrain::Options{});
  const std::string dir = RealDir(ChartsDir(0));
  const std::vector<uint8_t> dds = ReadAll(dir + "LAKE.DDS");
  // All six files hold the same valid descriptor, so the name alone decides. "d_dds" and "edds"
  // lack the dot, "f.dds2" goes on after the ending, and "g.DDS.bak" has it in the middle.
  for (const char* name : {"b.dds", "c.Dds", "d_dds", "edds", "f.dds2", "g.DDS.bak"}) WriteAll(dir + name, dds);
  T_CHART_3D_vSetup3dCharts();
  // Collected in a set, so the comparison does not depend on the order in which the scan lists the
  // files.
  std::set<std::string> listed;
  for (U32 i = 0; i < T_CHART_3D_u32Num3dCharts(); i++) listed.insert(T_CHART_3D_pDirEntry(i)->filename);
  const std::string base = ChartsDir(0);
  EXPECT_EQ(listed, (std::set<std::string>{base + "LAKE.DDS", base + "b.dds", base + "c.Dds"}));
  // Whichever file comes first, its bounds are the same, since the listed files are copies of one
  // descriptor.
  const CHART_3D_DIR_ENTRY* e = T_CHART_3D_pDirEntry(0);
  EXPECT_EQ(e->nDevice, 0);
  // The listed bounds reach kMargin beyond the tiles on each side: west is the origin less the
  // margin, east is the origin plus 8 tiles plus the margin.
  const S32 west = (S32)(gen_terrain::kOriginX - gen_terrain::kMargin);
  EXPECT_EQ(e->sChartBounds.s32West, west);
  EXPECT_EQ(e->sChartBounds.s32East, (S32)(gen_terrain::kOriginX + 8 * gen_terrain::kTileMetres + gen_terrain::kMargin));
}

TEST_F(Chart3DDirectory, SixtyFiveDataSetsListSixtyFourAndUnreadableOnesAreSkipped)
{
  WriteCard(0, gen_terrain::Options{});
  const std::string dir = RealDir(ChartsDir(0));
  const std::vector<uint8_t> dds = ReadAll(dir + "LAKE.DDS");
  // With LAKE.DDS these make 65 readable sets, one more than the directory lists. Which one is
  // left out is not checked.
  for (int i = 0; i < 64; i++) WriteAll(dir + "S" + std::to_string(i) + ".DDS", dds);
  // Twenty bytes cut the descriptor short, and the next file has none at all; neither may take one
  // of the 64 places.
  WriteAll(dir + "TRUNC.DDS", std::vector<uint8_t>(dds.begin(), dds.begin() + 20));
  WriteAll(dir + "EMPTY.DDS", {});
  // a name whose full path does not fit the unit's 127-byte path is not read
  WriteAll(dir + std::string(120, 'L') + ".DDS", dds);
  T_CHART_3D_vSetup3dCharts();
  EXPECT_EQ(T_CHART_3D_u32Num3dCharts(), 64u);
  for (U32 i = 0; i < 64; i++) {
    const std::string f = T_CHART_3D_pDirEntry(i)->filename;
    EXPECT_EQ(f.find("TRUNC"), std::string::npos);
    EXPECT_EQ(f.find("EMPTY"), std::string::npos);
    // At most 126 characters, which leaves the terminating zero its place in 127 bytes.
    EXPECT_LT(f.size(), 127u);
  }
}

TEST_F(Chart3DDirectory, TheCentreOnABoundaryIsOutsideAndTheFirstListedOfOverlappingSetsWinsAndStays)
{
  WriteCard(0, gen_terrain::Options{});  // LAKE: 8 x 4 tiles
  gen_terrain::Options wide;
  // Twelve tiles across against LAKE's eight, so the two sets overlap over the whole of LAKE and
  // only WIDE covers the ground east of it.
  wide.name = "WIDE", wide.tilesX = 12, wide.tilesY = 4;  // the same origin, reaching farther east
  WriteCard(1, wide);
  T_CHART_3D_vSetup3dCharts();
  ASSERT_EQ(T_CHART_3D_u32Num3dCharts(), 2u);
  // Asserted, not just expected, because the checks below take entry 0 for LAKE and entry 1 for
  // WIDE.
  ASSERT_EQ(T_CHART_3D_pDirEntry(0)->nDevice, 0) << "slot 0 is listed first";
  // Held by value: the directory is scanned again twice below, and these bounds are still needed
  // after that.
  const BOX_BOUNDS lake = T_CHART_3D_pDirEntry(0)->sChartBounds;

  NAV_VIEW_INFO v = ViewAt(LakePoint(1000, 1000));
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), T_CHART_3D_pDirEntry(0));
  EXPECT_EQ(T_CHART_3D_pCurrentChart(), T_CHART_3D_pDirEntry(0));
  // east of the lake's set: only the wide one covers it
  v = ViewAt(LakePoint(5000, 1000));
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), T_CHART_3D_pDirEntry(1));
  // back over both: the wide one stays while the centre is inside it
  v = ViewAt(LakePoint(1000, 1000));
  // The same centre gave entry 0 above. The answer thus depends on the set already open as well as
  // on the centre, and the list order decides only when the open set does not cover it.
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), T_CHART_3D_pDirEntry(1));

  T_CHART_3D_vSetup3dCharts();  // a rescan forgets the open one
  EXPECT_EQ(T_CHART_3D_pCurrentChart(), nullptr);
  // Halfway between south and north, so that only the west edge can put this centre outside.
  v = ViewAt(POINT{lake.s32West, (lake.s32South + lake.s32North) / 2});
  gen_terrain::Options none;
  // WIDE goes, so that the edge checks below meet LAKE's bounds alone.
  ClearCards();
  WriteCard(0, gen_terrain::Options{});
  T_CHART_3D_vSetup3dCharts();
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), nullptr) << "on the west edge";
  // One metre inside the west edge, which leaves the north edge as the only reason to refuse.
  v = ViewAt(POINT{lake.s32West + 1, lake.s32North});
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), nullptr) << "on the north edge";
  // One metre inside both edges is enough. A set covers x only when it is greater than west, and y
  // only when it is less than north.
  v = ViewAt(POINT{lake.s32West + 1, lake.s32North - 1});
  EXPECT_NE(T_CHART_3D_pGetCurrentChart(&v), nullptr);
}

TEST_F(Chart3DDirectory, AnOpenedSetFillsTheTileTableAndLeavingItEmptiesIt)
{
  WriteCard(0, gen_terrain::Options{});
  T_CHART_3D_vSetup3dCharts();
  NAV_VIEW_INFO v = ViewAt(LakePoint(1000, 1000));
  // Choosing the set also opens it; the origin, the data path and the tile table checked below are
  // read after this call.
  const CHART_3D_DIR_ENTRY* c = T_CHART_3D_pGetCurrentChart(&v);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ptOrigin.x, (S32)gen_terrain::kOriginX);
  EXPECT_EQ(c->ptOrigin.y, (S32)gen_terrain::kOriginY);
  char path[260];
  GetDataPath(path);
  EXPECT_EQ(std::string(path).substr(std::string(path).size() - 3), "3D/");
  BOX_BOUNDS* b = nullptr;
  int n = 0;
  T_CHART_3D_vGetTilesInCurrentDataset(&b, &n);
  // The default card has 8 x 4 tiles.
  ASSERT_EQ(n, 32);
  ASSERT_NE(b, nullptr);
  // Starting from the opposite extremes lets the first tile replace both values.
  S32 west = INT32_MAX, north = INT32_MIN;
  for (int i = 0; i < n; i++) west = std::min(west, b[i].s32West), north = std::max(north, b[i].s32North);
  // The tiles start exactly at the origin, without the margin that the directory entry's bounds
  // add around them.
  EXPECT_EQ(west, (S32)gen_terrain::kOriginX) << "absolute chart metres";
  EXPECT_EQ(north, (S32)(gen_terrain::kOriginY + 4 * gen_terrain::kTileMetres));

  // A centre that no set covers closes the open one, which the empty table and DatasetIsOpen show
  // below.
  v = ViewAt(LakePoint(-5000, 1000));
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), nullptr);
  // Preset to the old table so that an untouched pointer can be told from one set to null. Callers
  // must go by the count, as the pointer alone does not show that the table is empty.
  BOX_BOUNDS* kept = b;
  T_CHART_3D_vGetTilesInCurrentDataset(&kept, &n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(kept, b) << "no tiles: the pointer is left as it was";
  EXPECT_FALSE(DatasetIsOpen());
}

TEST_F(Chart3DDirectory, ASetWithoutItsLinkFileDoesNotOpen)
{
  WriteCard(0, gen_terrain::Options{});
  std::filesystem::remove(Real(ChartsDir(0) + "LAKE.D2T"));
  T_CHART_3D_vSetup3dCharts();
  // The set is still listed without its link file; the failure comes only when the view centre
  // chooses it and it has to be opened.
  ASSERT_EQ(T_CHART_3D_u32Num3dCharts(), 1u);
  NAV_VIEW_INFO v = ViewAt(LakePoint(1000, 1000));
  EXPECT_EQ(T_CHART_3D_pGetCurrentChart(&v), nullptr);
  EXPECT_EQ(T_CHART_3D_pCurrentChart(), nullptr);
  EXPECT_FALSE(DatasetIsOpen());
}

// Cut or garbled descriptors, tiles and link files give no data set or the tiles that could be
// read, never a crash.
TEST_F(Chart3DDirectory, DamagedCardFilesAreSurvived)
{
  WriteCard(0, gen_terrain::Options{});
  const std::string dir = RealDir(ChartsDir(0));
  // The names are gathered before any file is rewritten, and the walk is recursive so that files
  // in subdirectories are damaged too.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path().string());
  // The whole card is held in memory, so each file can be put back after its damage and only one
  // file is bad at a time.
  const auto originals = [&] {
    std::map<std::string, std::vector<uint8_t>> m;
    for (const auto& f : files) m[f] = ReadAll(f);
    return m;
  }();
  // A fixed seed makes the damage the same in every run, so a failure can be repeated.
  unsigned seed = 7;
  for (const auto& [f, bytes] : originals) {
    for (int kind = 0; kind < 2; kind++) {
      std::vector<uint8_t> b = bytes;
      // Kind 0 keeps the first third: 300 bytes become 100. Kind 1 keeps the length and the first
      // 16 bytes, then alters bytes that lie 1 to 61 apart.
      if (kind == 0) b.resize(b.size() / 3);
      else
        for (size_t i = 16; i < b.size(); i += 1 + (seed = seed * 1103515245 + 12345) % 61) b[i] ^= (uint8_t)(seed >> 16);
      WriteAll(f, b);
      // Scanned again for each damaged file, so the damage is met both by the listing and by the
      // opening below.
      T_CHART_3D_vSetup3dCharts();
      NAV_VIEW_INFO v = ViewAt(LakePoint(1000, 1000));
      // Either outcome is accepted. If the set does open, its tile count must still fit the table.
      if (T_CHART_3D_pGetCurrentChart(&v)) {
        BOX_BOUNDS* t = nullptr;
        int n = 0;
        T_CHART_3D_vGetTilesInCurrentDataset(&t, &n);
        EXPECT_LE(n, CHART3D_DATASET_TILES);
      }
      // Restored before the next kind or file, so that damage does not add up.
      WriteAll(f, bytes);
    }
  }
}

}  // namespace
