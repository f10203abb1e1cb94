// Loading a lake: the package unpacked into the working directory as zlib unpacks it, the lake
// information record, the header and grid that must agree, the bounded unpacking of bad or
// oversized streams, links refused, the take-up after a restart without the card and of a
// broken working copy; the result bitmap, the sequence numbers and the lake boundary.
#include <stdio.h>
#include <unistd.h>

#include "fish_fixture.h"

using namespace fish_test;
using lake_package::Lake;

namespace {

// python3's zlib.decompress of the file from offset 12.
std::vector<uint8_t> PythonInflate(const std::string& package, const std::string& out)
{
  // The shell receives the two paths as arguments, so the script reads them from argv. The slice
  // d[12:] skips the 12 header bytes, because zlib.decompress must start on the first byte of the
  // stream.
  const std::string cmd =
      "python3 -c \"import sys,zlib; d=open(sys.argv[1],'rb').read(); "
      "open(sys.argv[2],'wb').write(zlib.decompress(d[12:]))\" '" +
      package + "' '" + out + "'";
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value. If python3 fails, the run goes on and the caller's comparison has to show the rest.
  EXPECT_EQ(system(cmd.c_str()), 0);
  return lake_package::ReadFile(out);
}

// Reads four bytes, lowest first: 90 01 00 00 gives 0x190, which is 400. There is no range check,
// so the caller must know that at + 3 lies inside the vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
  // Each byte is promoted to int before its shift. The cast keeps a top byte of 128 or more from
  // being shifted into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

int Depth(uint32_t x, uint32_t y) { return (int)(x + y); }

}  // namespace

TEST_F(FishTest, UnpacksThePackageAsZlibDoesAndWritesTheLakeInformation)
{
  Lake lake;
  lake.name = "Ada (Cass) ";
  lake.width = 400, lake.height = 300;
  // At width 400 the second cell lies 200 * 400 + 7 = 80007 cells after the first, too far for a
  // 16-bit step. The third lies 99 * 400 + 389 = 39989 further, which fits. Three cells therefore
  // take four records of 16 bytes, and the point total below counts the escape record too. The
  // greatest depth sits in the middle cell, so taking the first or last one would not pass.
  lake.cells = {
      {3, 0, lake_package::Record(7)}, {10, 200, lake_package::Record(41)}, {399, 299, lake_package::Record(12)}};
  ASSERT_TRUE(Load(lake));
  ASSERT_TRUE(engine->bIsLakeLoaded());
  const std::vector<uint8_t> dec = lake_package::ReadFile(Dec(lake));
  EXPECT_EQ(dec, PythonInflate(Card(0) + "/lakes/birch/data.qw", root.path() + "/py.dec"));
  EXPECT_EQ(dec.size(), 4u * 16) << "the jump to row 200 takes an escape record";
  EXPECT_EQ(engine->u32GetTotalPoints(), 4u);
  EXPECT_EQ(engine->s32GetMaxDepth(), 41);

  const std::vector<uint8_t> info = lake_package::ReadFile(Work() + "/birch/lakeinfo.txt");
  // Must stop the test on a wrong size, because the reads below index the vector unchecked. The
  // fields fill the record exactly: three numbers up to byte 12, 128 bytes of name up to byte 140,
  // and the maximum depth in the last four.
  ASSERT_EQ(info.size(), 144u);
  EXPECT_EQ(Le32(info, 0), 400u);
  EXPECT_EQ(Le32(info, 4), 300u);
  EXPECT_EQ(Le32(info, 8), 4u);
  EXPECT_STREQ((const char*)&info[12], "Ada (Cass) ");
  EXPECT_EQ(info[12 + 127], 0);
  EXPECT_EQ(Le32(info, 140), 41u);
  for (const char* f : {"grid.txt", "fish.xml", "preview.bmp", "preview.png"})
    EXPECT_EQ(lake_package::ReadFile(Work() + "/birch/" + f), lake_package::ReadFile(Card(0) + "/lakes/birch/" + f))
        << f;

  char name[128];
  // Each variable starts with a value the checks below would reject, so a status call that leaves
  // one unwritten is noticed.
  BOOLEAN loaded = FALSE, finished = TRUE;
  U32 loadingTime = 0, loadingPercent = 0;
  engine->vGetVuskStatus(name, &loaded, &loadingTime, &loadingPercent, &finished, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, "Ada (Cass) ");
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(finished);
  EXPECT_EQ(loadingPercent, 100u);
  EXPECT_GT(loadingTime, 0u);
}

TEST_F(FishTest, HeaderAndGridMustAgreeOnRowsAndColumns)
{
  Lake lake;
  lake.width = 100, lake.height = 80;
  lake.cells = {{0, 0, lake_package::Record(5)}};
  ASSERT_TRUE(Load(lake));
  EXPECT_TRUE(engine->bIsLakeLoaded());
  EXPECT_EQ(engine->u32GetWidth(), 100u);
  EXPECT_EQ(engine->u32GetHeight(), 80u);

  // Both shapes have 8000 cells, so comparing only the product of the sides would let this pair
  // through.
  Lake swapped = lake;
  swapped.width = 80, swapped.height = 100;
  // Puts the 100 x 80 package back and then replaces the grid alone, so the two files disagree.
  lake_package::WriteLake(Card(0) + "/lakes", lake);
  lake_package::WriteFile(Card(0) + "/lakes/birch/grid.txt", lake_package::GridText(swapped));
  EXPECT_FALSE(engine->bLoadLake("/mnt/mmc0/lakes", "birch", "Birch Lake"));
  // The failed load also gives up the lake that was loaded before it.
  EXPECT_FALSE(engine->bIsLakeLoaded());
}

TEST_F(FishTest, BadOrOversizedPackagesFailAndLeaveNoWorkingCopy)
{
  Lake lake;
  lake.width = 2, lake.height = 2;
  lake_package::FillAll(lake, Depth);
  const std::vector<uint8_t> cells = lake_package::CellBytes(lake);
  std::vector<uint8_t> truncated = lake_package::Package(lake);
  // A zlib stream ends in a 4-byte checksum, so cutting 6 bytes also takes the end of the
  // compressed data.
  truncated.resize(truncated.size() - 6);
  std::vector<uint8_t> corrupt = lake_package::Package(lake);
  // Byte 14 is the first one after the 12-byte header and the 2-byte zlib header. Both headers
  // still read correctly, and the damage shows only in the compressed data.
  corrupt[14] ^= 0x55;
  std::vector<uint8_t> headerOnly = lake_package::Package(lake);
  headerOnly.resize(12);
  std::vector<uint8_t> tooMany(cells);
  // Four records of 16 bytes are 64 bytes. With eight more copies that makes 576, against a limit
  // of 2 * 2 * 32 = 128.
  for (int i = 0; i < 8; i++) tooMany.insert(tooMany.end(), cells.begin(), cells.end());  // over 2 x 2 x 32 bytes
  const struct {
    const char* what;
    std::vector<uint8_t> package;
    // Signed, so that the negative height can go into the grid text as well. The grid repeats the
    // size in the package header, which leaves the bad size itself, not a mismatch, as the reason
    // for refusal.
    int gridWidth, gridHeight;
  } cases[] = {
      {"truncated stream", truncated, 2, 2},
      {"corrupt stream", corrupt, 2, 2},
      {"more cells than the grid", lake_package::Package(tooMany, 2, 2), 2, 2},
      {"width 0", lake_package::Package(cells, 0, 2), 0, 2},
      {"width 8193", lake_package::Package(cells, 8193, 2), 8193, 2},
      {"height 10241", lake_package::Package(cells, 2, 10241), 2, 10241},
      {"negative height", lake_package::Package(cells, 2, -5), 2, -5},
      {"header only", headerOnly, 2, 2},
      {"short header", {1, 2, 3}, 2, 2},
  };
  for (const auto& c : cases) {
    // Reloading for every case puts a working copy in place whose fate can be checked, and makes
    // sure the "not loaded" result comes from this case.
    ASSERT_TRUE(Load(lake)) << "a good lake first";
    Lake grid = lake;
    grid.width = c.gridWidth, grid.height = c.gridHeight;
    lake_package::WriteFile(Card(0) + "/lakes/birch/data.qw", c.package);
    lake_package::WriteFile(Card(0) + "/lakes/birch/grid.txt", lake_package::GridText(grid));
    EXPECT_FALSE(engine->bLoadLake("/mnt/mmc0/lakes", "birch", "Birch Lake")) << c.what;
    EXPECT_FALSE(engine->bIsLakeLoaded()) << c.what;
    struct stat st;
    // True for the bad sizes and the short header, which are refused before anything is unpacked.
    // "header only" is not among them: its 12 bytes are complete and valid, so the failure comes
    // when the empty stream is unpacked.
    const bool early = std::string(c.what).find("stream") == std::string::npos &&
                       std::string(c.what) != "more cells than the grid" && std::string(c.what) != "header only";
    EXPECT_EQ(stat((Work() + "/birch").c_str(), &st) == 0, early)
        << c.what << ": a failure before unpacking keeps the old copy, one while unpacking removes it";
  }
}

TEST_F(FishTest, LakeDirectoriesAndPackageFilesAreNotReadThroughLinks)
{
  Lake lake;
  lake.cells = {{0, 0, lake_package::Record(5)}};
  // A complete, valid lake outside the card, so the link is the only reason left for the load to
  // fail.
  lake_package::WriteLake(root.path() + "/elsewhere", lake);
  mkdir((Card(0) + "/lakes").c_str(), 0777);
  ASSERT_EQ(symlink((root.path() + "/elsewhere/birch").c_str(), (Card(0) + "/lakes/birch").c_str()), 0);
  EXPECT_FALSE(engine->bLoadLake("/mnt/mmc0/lakes", "birch", "Birch Lake"));

  // unlink removes the link and not its target, so the lake under "elsewhere" is still there for
  // the second link.
  unlink((Card(0) + "/lakes/birch").c_str());
  // Now the directory is real and only data.qw in it is a link.
  lake_package::WriteLake(Card(0) + "/lakes", lake);
  unlink((Card(0) + "/lakes/birch/data.qw").c_str());
  ASSERT_EQ(symlink((root.path() + "/elsewhere/birch/data.qw").c_str(), (Card(0) + "/lakes/birch/data.qw").c_str()), 0);
  EXPECT_FALSE(engine->bLoadLake("/mnt/mmc0/lakes", "birch", "Birch Lake"));
  // A lake name has to be a single real path component. These would climb out of the lakes
  // directory, name the directory itself or reach a level deeper.
  for (const char* name : {"..", ".", "a/b", ""}) EXPECT_FALSE(engine->bLoadLake("/mnt/mmc0/lakes", name, "x")) << name;
}

TEST_F(FishTest, TakesTheLakeUpAfterARestartWithoutTheCardAndRefusesABrokenCopy)
{
  Lake lake;
  lake.width = 4, lake.height = 3;
  lake.cells = {{0, 0, lake_package::Record(3)}, {1, 1, lake_package::Record(9)}, {2, 1, lake_package::Record(4)}};
  ASSERT_TRUE(Load(lake));
  test_support::RemoveTree(Card(0) + "/lakes");

  // A new engine has no state from the first one, so whatever it reports must come from the
  // working directory.
  auto restartedEngine = std::make_unique<CFishSearch>();
  CFishSearch& restarted = *restartedEngine;
  restarted.vLoadLakeFromInternal();
  ASSERT_TRUE(restarted.bIsLakeLoaded());
  EXPECT_EQ(restarted.u32GetTotalPoints(), 3u);
  EXPECT_EQ(restarted.s32GetMaxDepth(), 9);
  EXPECT_EQ(restarted.u32GetWidth(), 4u);
  char name[128];
  restarted.vGetVuskStatus(name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, "Birch Lake");

  // One record less than the information record says.
  std::vector<uint8_t> dec = lake_package::ReadFile(Dec(lake));
  // Cuts 48 bytes to 32, so two records remain where the information record still says three.
  dec.resize(dec.size() - 16);
  lake_package::WriteFile(Dec(lake), dec);
  auto brokenEngine = std::make_unique<CFishSearch>();
  CFishSearch& broken = *brokenEngine;
  broken.vLoadLakeFromInternal();
  EXPECT_FALSE(broken.bIsLakeLoaded());
  EXPECT_EQ(broken.u32GetTotalPoints(), 0u);

  // A stray file in the working directory is no lake; a missing file leaves none.
  test_support::RemoveTree(Work());
  // RemoveTree took the directory itself away, so it must exist again before the stray file can be
  // written.
  mkdir(Work().c_str(), 0777);
  lake_package::WriteFile(Work() + "/aaa", std::string("x"));
  auto strayEngine = std::make_unique<CFishSearch>();
  CFishSearch& stray = *strayEngine;
  stray.vLoadLakeFromInternal();
  EXPECT_FALSE(stray.bIsLakeLoaded());
}

TEST_F(FishTest, AStoredMaximumDepthOfZeroReads999)
{
  Lake lake;
  lake.cells = {{0, 0, lake_package::Record(0)}, {5, 2, lake_package::Record(0)}};
  ASSERT_TRUE(Load(lake));
  EXPECT_EQ(engine->s32GetMaxDepth(), 999);
  EXPECT_EQ(engine->sGetLakeInfo().s32MaxDepth, 999);
}

TEST_F(FishTest, ResultBitmapSetsEachCellOnceWithinItsBounds)
{
  // Returns 1 only when the call newly sets the cell, and 0 when it was already set or lies
  // outside. A search can add up these results without counting a cell twice.
  EXPECT_EQ(engine->s32WriteMatchPixel(5, 2), 1);
  EXPECT_TRUE(engine->bIsCellMarked(5, 2));
  // The four direct neighbours, and the cell eight columns on, which a slip by a whole byte would
  // hit in a bitmap with eight cells to a byte.
  for (auto [x, y] : {std::pair{4, 2}, {6, 2}, {5, 1}, {5, 3}, {13, 2}})
    EXPECT_FALSE(engine->bIsCellMarked(x, y)) << x << "," << y;
  EXPECT_EQ(engine->s32WriteMatchPixel(5, 2), 0);
  EXPECT_EQ(engine->s32WriteMatchPixel(8192, 0), 0);
  EXPECT_EQ(engine->s32WriteMatchPixel(0, 10240), 0);
  EXPECT_EQ(engine->s32WriteMatchPixel(-1, 0), 0);
  EXPECT_FALSE(engine->bIsCellMarked(8192, 0));
  // The last valid cell: columns run from 0 to 8191 and rows from 0 to 10239.
  EXPECT_EQ(engine->s32WriteMatchPixel(8191, 10239), 1);
  engine->vClearSearchResult();
  EXPECT_FALSE(engine->bIsCellMarked(5, 2));
}

TEST_F(FishTest, SequenceNumbersAndTheBoundaryWaitForAFinishedSearch)
{
  EXPECT_FALSE(engine->bCheckSequenceNo(1)) << "sequence number 0";
  double l, b, r, t;
  Lake lake;
  lake.cells = {{0, 0, lake_package::Record(5)}};
  ASSERT_TRUE(Load(lake));
  EXPECT_FALSE(engine->bGetLakeBoundary(&l, &b, &r, &t)) << "loaded, not searched";
  EXPECT_FALSE(engine->bCheckSequenceNo(engine->s32GetSequenceNo() + 1));
  FISH_INFO_SPECIES_SEARCH_INFO rows = {};
  // A search with no rows matches nothing but still counts as finished, which is all the checks
  // below need.
  ASSERT_TRUE(engine->bSearchSpieces(&rows));
  const int current = engine->s32GetSequenceNo();
  EXPECT_FALSE(engine->bCheckSequenceNo(current));
  // True tells the caller that the number it holds is out of date. The current number gives false,
  // as there is nothing new to fetch.
  EXPECT_TRUE(engine->bCheckSequenceNo(current - 1));
  ASSERT_TRUE(engine->bGetLakeBoundary(&l, &b, &r, &t));
  EXPECT_LT(l, r);
  EXPECT_LT(b, t);
  // Easting 480000 is 20 km west of the zone's central meridian, which UTM puts at 500000. Near
  // latitude 45 that is about a quarter of a degree, hence -93.25 beside a meridian of -93.
  EXPECT_NEAR(l, -93.25, 0.1);
  ASSERT_TRUE(engine->bGetLakeBoundaryinUTM(&l, &b, &r, &t));
  EXPECT_EQ(l, 480000);
  EXPECT_EQ(r, 480000 + 20 * 10);
  EXPECT_EQ(t, 5000000 + 10 * 10);
}
