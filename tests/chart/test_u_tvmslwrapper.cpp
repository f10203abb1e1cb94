// The zero-line shoreline reader over generated Coastrim cards: loading and its refusals, the
// tile list, the index walk, the soundings of the line and its band (against the pixel centres
// through UTMtoLL, and against PROJ's cs2cs from outside), the capacity and the box.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Utm.h"
#include "gen_coastrim.h"
#include "gen_lakecard.h"
#include "hp_path.h"
#include "temp_dir.h"
#include "u_tvmslwrapper.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// One point put together from the four parallel arrays that the reader fills.
struct Sounding {
  double lat, lon;
  float dpt, bt;
};

// The reader keeps its state in the global TvmSLWrapper, so each test starts by dropping the
// loaded card. The cards of the whole suite share one temporary root.
class Coastrim : public testing::Test {
protected:
  static void SetUpTestSuite() { HP_SetRoot(test_support::MakeTempDir("coastrim").c_str()); }
  void SetUp() override { U_TVMSLWRAPPER_bInvalidateDQZeroCard(); }

  // Writes the card and returns its board root ("/tmp/<name>/").
  static std::string Card(const std::string& name, const coastrim::Options& o)
  {
    const std::string board = "/tmp/" + name + "/";
    std::error_code ec;
    // Removes what an earlier card of the same name left, so a spoilt or extra file cannot leak
    // into this one. The error code keeps a failure from throwing.
    fs::remove_all(HP_Path(board.c_str()), ec);
    std::string error;
    EXPECT_TRUE(coastrim::Write(HP_Path(board.c_str()), o, &error)) << error;
    return board;
  }
  static std::string Real(const std::string& board, const std::string& file)
  {
    return HP_Path((board + "TvaleMap/" + file).c_str());
  }
  static void Save(const std::string& path, const Bytes& b)
  {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write((const char*)b.data(), (std::streamsize)b.size());
  }
  static Bytes Le32s(std::initializer_list<long> v)
  {
    Bytes b;
    // Low byte first: 5 becomes 05 00 00 00 and -1 becomes FF FF FF FF. The cast to unsigned makes
    // the shift of a negative value well defined.
    for (long x : v)
      for (int i = 0; i < 4; i++) b.push_back((unsigned char)((unsigned long)x >> (8 * i)));
    return b;
  }

  // The lat/lon box of the UTM box, widened by a margin in degrees.
  static void Box(const coastrim::Options& o, double e0, double n0, double e1, double n1, double m, double box[4])
  {
    // Starts inside out so that the first corner sets all four limits. The order is lowest and
    // highest latitude, then lowest and highest longitude, as bPrepareSLTiling takes them.
    box[0] = 90, box[1] = -90, box[2] = 180, box[3] = -180;
    // All four corners are converted, because UTM grid lines do not run along meridians and
    // parallels and the extremes can lie at any corner.
    for (double e : {e0, e1})
      for (double n : {n0, n1}) {
        double lat, lon;
        UTMtoLL(UTM_WGS84, n, e, o.zone, o.south ? 0 : 1, &lat, &lon);
        box[0] = std::min(box[0], lat - m), box[1] = std::max(box[1], lat + m);
        box[2] = std::min(box[2], lon - m), box[3] = std::max(box[3], lon + m);
      }
  }

  static std::vector<Sounding> Get(S32 index = 0, S32 size = 200000)
  {
    // Static because the arrays take 4.8 MB together, too much for many stacks. Old values stay
    // between calls, so only the n entries from index on are read.
    static double lat[200000], lon[200000];
    static float dpt[200000], bt[200000];
    const S32 n = U_TVMSLWRAPPER_s32GetSL(lat, lon, dpt, bt, index, size);
    std::vector<Sounding> v;
    for (S32 i = index; i < index + n; i++) v.push_back({lat[i], lon[i], dpt[i], bt[i]});
    return v;
  }

  // Loads the card and prepares the whole grid of the level (margin 0.01 degrees).
  static std::vector<Sounding> AllOf(const std::string& board, const coastrim::Options& o)
  {
    EXPECT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(board.c_str()));
    // Takes the first level in the options, so a card with several levels must list the one the
    // reader chooses first for the box to fit.
    const int g = coastrim::GridOfLevel(o.levels.front());
    // A tile is 256 pixels wide; at 0.78125 m a pixel that is 200 m.
    const double size = 256 * coastrim::MetresPerPixel(g);
    double b[4];
    Box(o, o.originE, o.originN, o.originE + o.cols * size, o.originN + o.rows * size, 0.01, b);
    EXPECT_TRUE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], b[1], b[2], b[3]));
    return Get();
  }
};

TEST_F(Coastrim, LoadReadsTheSetUpAndChoosesTheFinestLevel)
{
  // With no extra set-up bytes even a southern card loads as hemisphere 1; with 4 or 5 of them the
  // southern card gives 0 and the northern one 1.
  struct Case {
    int extra;
    bool south;
    int hemisphere;
  } cases[] = {{0, true, 1}, {4, true, 0}, {5, true, 0}, {4, false, 1}};
  for (const Case& c : cases) {
    coastrim::Options o;
    // The coarser level is listed first, so picking level 20 shows that the reader compares the
    // levels and does not take the first.
    o.setupExtra = c.extra, o.south = c.south, o.levels = {40, 20};
    const std::string board = Card("setup", o);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(board.c_str())) << c.extra;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.hemisphere, TvmSLWrapper.nUTMZoneHemisphere) << c.extra;
    EXPECT_EQ(20, TvmSLWrapper.s32ZoomSL);
    EXPECT_EQ(12, TvmSLWrapper.s32ZoomSLIndex);
    EXPECT_EQ(0.78125, TvmSLWrapper.dResPixSL);
    EXPECT_NE(std::string::npos,
              log.find("/tmp/setup/TvaleMap,  m_nNumGrids: 13, Zoom: 20, Res: 0.781250, minsym: 100, maxsym: 102, Nsym: 3"))
        << log;
    EXPECT_TRUE(U_TVMSLWRAPPER_bCoastrimSLAviable());
  }
  // The call returns false even though it has just dropped a card. After it, even a box around the
  // whole world is refused.
  EXPECT_FALSE(U_TVMSLWRAPPER_bInvalidateDQZeroCard());
  EXPECT_FALSE(U_TVMSLWRAPPER_bCoastrimSLAviable());
  EXPECT_FALSE(U_TVMSLWRAPPER_bPrepareSLTiling(-90, 90, -180, 180));
}

TEST_F(Coastrim, BadCardsAreRefusedAndTheLoadedOneStays)
{
  coastrim::Options good;
  // Level 80 differs from the level 20 of the spoilt cards, so the zoom checked below tells which
  // card is loaded.
  good.levels = {80};
  ASSERT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(Card("good", good).c_str()));
  // A case is bad either through its options or through spoil, which damages a good card after it
  // is written. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    coastrim::Options o;
    void (*spoil)(const std::string& board);
  } cases[] = {
      {"4096 symbols", [] { coastrim::Options o; o.symbols = 4096; return o; }(), nullptr},
      {"12 grids", [] { coastrim::Options o; o.grids = 12; return o; }(), nullptr},
      {"19 grids", [] { coastrim::Options o; o.grids = 19; return o; }(), nullptr},
      {"zone 0", [] { coastrim::Options o; o.zone = 0; return o; }(), nullptr},
      {"zone 61", [] { coastrim::Options o; o.zone = 61; return o; }(), nullptr},
      {"no level", {}, [](const std::string& b) { fs::remove(Real(b, "dq20A.bin")); }},
      {"short set-up", {}, [](const std::string& b) { fs::resize_file(Real(b, "setup.bin"), 23); }},
      {"short grids", {}, [](const std::string& b) { fs::resize_file(Real(b, "dqgrddef.bin"), 4 + 13 * 44 - 1); }},
      {"short symbols", {}, [](const std::string& b) { fs::resize_file(Real(b, "dqsymls2.bin"), 15); }},
      {"minsym above maxsym", {},
       [](const std::string& b) { Save(Real(b, "dqsymls2.bin"), {0x66, 0, 0x64, 0, 0, 0, 0, 0}); }},
      {"zero tile width", {},
       [](const std::string& b) {
         std::fstream f(Real(b, "dqgrddef.bin"), std::ios::in | std::ios::out | std::ios::binary);
         // Offset 552: a 4-byte count, twelve 44-byte grid records, then byte 20 of the
         // thirteenth, the grid of level 20. Opening for both reading and writing keeps the rest
         // of the file.
         f.seekp(4 + 12 * 44 + 20);
         f.write("\0\0\0\0", 4);
       }},
      {"zero columns", {},
       [](const std::string& b) {
         std::fstream f(Real(b, "dqgrddef.bin"), std::ios::in | std::ios::out | std::ios::binary);
         // The same grid record, 8 bytes further on, at offset 560.
         f.seekp(4 + 12 * 44 + 28);
         f.write("\0\0\0\0", 4);
       }},
  };
  for (const Case& c : cases) {
    const std::string board = Card("bad", c.o);
    if (c.spoil) c.spoil(board);
    EXPECT_FALSE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(board.c_str())) << c.what;
    // A refused load must leave the earlier card usable: its level and its path are still the good
    // card's, so nothing may be taken over before all checks pass.
    EXPECT_TRUE(U_TVMSLWRAPPER_bCoastrimSLAviable()) << c.what;
    EXPECT_EQ(80, TvmSLWrapper.s32ZoomSL) << c.what;
    EXPECT_NE(std::string::npos, std::string(TvmSLWrapper.strTvaleMapPath).find("/good/")) << c.what;
  }
  coastrim::Options o4095;
  // The largest symbol count that loads, one below the refused 4096. It comes last because a
  // successful load replaces the good card.
  o4095.symbols = 4095;
  EXPECT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(Card("bad", o4095).c_str()));
}

TEST_F(Coastrim, TilesAreListedRowByRowInsideTheGrid)
{
  coastrim::Options o;
  // Cells are numbered row by row from 0, so with six columns the cell in row 1, column 1 is 1 * 6
  // + 1 = 7 and the one in row 2, column 2 is 14.
  o.cols = o.rows = 6;
  ASSERT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(Card("list", o).c_str()));
  double b[4];
  // cells 1..2 of rows 1..2 (200 m cells): a box inside them
  Box(o, o.originE + 250, o.originN + 250, o.originE + 550, o.originN + 550, 0, b);
  ASSERT_TRUE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], b[1], b[2], b[3]));
  EXPECT_EQ(2, TvmSLWrapper.NumIndexBounds);
  const std::vector<S32> got(TvmSLWrapper.s32CellIDArraySL, TvmSLWrapper.s32CellIDArraySL + TvmSLWrapper.s32NumSLTiles);
  EXPECT_EQ((std::vector<S32>{7, 8, 13, 14}), got);
  // far outside the grid
  Box(o, o.originE - 5000, o.originN - 5000, o.originE - 4000, o.originN - 4000, 0, b);
  EXPECT_FALSE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], b[1], b[2], b[3]));
  // The refused box also empties the list, so the four tiles of the previous box are not left
  // behind.
  EXPECT_EQ(0, TvmSLWrapper.s32NumSLTiles);
}

TEST_F(Coastrim, IndexWalk)
{
  coastrim::Options o;
  const std::string board = Card("index", o);
  ASSERT_TRUE(U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(board.c_str()));
  const Bytes tile = coastrim::Compress(coastrim::TileImage(o));
  // The limits of the sub-file in UTM metres, east and north of the lower corner, then of the
  // upper one; 800 m is four 200 m cells a side.
  Save(Real(board, "dq20X.bin"), Le32s({o.originE, o.originN, o.originE + 800, o.originN + 800}));
  double b[4];
  Box(o, o.originE, o.originN, o.originE + 800, o.originN + 800, 0, b);
  // a sub-file of cells 5 and 6, with and without the trailer
  for (bool trailer : {false, true}) {
    Save(Real(board, "dq20A.bin"), coastrim::SubFile({{5, tile}, {6, tile}}, 256, trailer, 1));
    ASSERT_TRUE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], b[1], b[2], b[3]));
    // The result is the packed size of the tile, and 0 if the cell is not found. Cell 6 is asked
    // for before 5, so the lookup must not depend on the order of calls.
    EXPECT_EQ((S32)tile.size(), U_TVMSLWRAPPER_s32GetTvmTile(6)) << trailer;
    EXPECT_EQ((S32)tile.size(), U_TVMSLWRAPPER_s32GetTvmTile(5)) << trailer;
    EXPECT_EQ(0, U_TVMSLWRAPPER_s32GetTvmTile(4)) << trailer;  // below the first index record
    EXPECT_EQ(0, U_TVMSLWRAPPER_s32GetTvmTile(7)) << trailer;
  }
  // three levels, the second without a location: the first's location stays and the third,
  // the block after it, leads to the tile
  Bytes f = Le32s({5, (long)tile.size()});
  f.insert(f.end(), tile.begin(), tile.end());
  const Bytes end = Le32s({-1, -1});
  f.insert(f.end(), end.begin(), end.end());
  // The first of three 16-byte index blocks starts at p. The header points to the last, at p + 32,
  // whose location is p; the block there has -1, so the walk goes on to p + 16, whose location 0
  // is the tile's record at the start of the file.
  const long p = (long)f.size();
  for (const Bytes& part : {Le32s({5, -1, 0x7FFFFFFF, -1}), Le32s({5, 0, 0x7FFFFFFF, -1}),
                            Le32s({5, p, 0x7FFFFFFF, -1}), Le32s({256, 256, 1, 3, p + 32, 1})})
    f.insert(f.end(), part.begin(), part.end());
  Save(Real(board, "dq20A.bin"), f);
  EXPECT_EQ((S32)tile.size(), U_TVMSLWRAPPER_s32GetTvmTile(5));
  // more than 65 records a level, an index outside the file, a tile longer than the buffer
  struct Case {
    const char* what;
    Bytes header;
  } broken[] = {{"65 per index", Le32s({256, 256, 65, 3, p + 32, 1})},
                {"the largest count per index", Le32s({256, 256, 0x7FFFFFFF, 3, p + 32, 1})},
                {"index past the end", Le32s({256, 256, 1, 3, p + 4000, 1})},
                {"negative index", Le32s({256, 256, 1, 3, -8, 1})}};
  for (const Case& c : broken) {
    // Takes off the 24-byte header at the end of the file, six 32-bit numbers, and puts the broken
    // one in its place; tile and index stay valid.
    Bytes g(f.begin(), f.end() - 24);
    g.insert(g.end(), c.header.begin(), c.header.end());
    Save(Real(board, "dq20A.bin"), g);
    EXPECT_EQ(0, U_TVMSLWRAPPER_s32GetTvmTile(5)) << c.what;
  }
  Bytes big = Le32s({5, 67639});
  big.resize(8 + 67639, 1);
  // The index offset is worked out before the loop appends anything: 8 + 67639 bytes of record,
  // plus 8 for the end mark, gives 67655.
  for (const Bytes& part : {end, Le32s({5, 0, 0x7FFFFFFF, -1}), Le32s({256, 256, 1, 1, (long)big.size() + 8, 1})})
    big.insert(big.end(), part.begin(), part.end());
  Save(Real(board, "dq20A.bin"), big);
  EXPECT_EQ(0, U_TVMSLWRAPPER_s32GetTvmTile(5));
}

// The pixels (x, stored row) of one tile the line and its band give.
std::set<std::pair<int, int>> Expected(int zeroRow, int w, bool water)
{
  std::set<std::pair<int, int>> s;
  for (int r = 0; r < 256; r++)
    for (int x = 0; x < 256; x++) {
      // Rows count from the bottom, so land lies below the zero row; without water it lies above
      // it as well.
      const bool land = r < zeroRow || (!water && r > zeroRow);
      // The outer w + 1 rows and columns of the tile count as edge, for w = 1 columns 0, 1, 254
      // and 255. The top rows count only when there is no water above the line.
      const bool edge = x <= w || x >= 255 - w || r <= w || (!water && r >= 255 - w);
      if (r == zeroRow || (land && (abs(r - zeroRow) <= w || edge))) s.insert({x, r});
    }
  return s;
}

TEST_F(Coastrim, LineAndBandArePixelCentres)
{
  for (int level : {20, 40, 80})
    for (bool water : {true, false}) {
      coastrim::Options o;
      o.levels = {level}, o.cols = o.rows = 1, o.water = water;
      const std::vector<Sounding> got = AllOf(Card("line", o), o);
      // The band is 1, 2 and 3 pixels wide for levels 20, 40 and 80; it does not grow to 4 at the
      // last one.
      const int w = level / 20 == 4 ? 3 : level / 20;
      const std::set<std::pair<int, int>> want = Expected(o.zeroRow, w, water);
      // Equal sizes are required first, because the loop below takes one point for each expected
      // pixel without checking the index.
      ASSERT_EQ(want.size(), got.size()) << level << " " << water;
      const double mpp = coastrim::MetresPerPixel(coastrim::GridOfLevel(level));
      size_t i = 0;  // in stored order: bottom row first
      for (int r = 0; r < 256; r++)
        for (int x = 0; x < 256; x++) {
          if (!want.count({x, r})) continue;
          double lat, lon;
          UTMtoLL(UTM_WGS84, o.originN + (r + 0.5) * mpp, o.originE + (x + 0.5) * mpp, o.zone, 1, &lat, &lon);
          const Sounding& s = got[i++];
          // the tile's corners are exact, its inside interpolated: a centimetre on a 200 m tile,
          // growing with the square of the tile's size
          const double dy = (lat - s.lat) * 111320.0, dx = (lon - s.lon) * 111320.0 * cos(lat * M_PI / 180);
          // The limits come to 1, 4 and 16 cm for levels 20, 40 and 80.
          EXPECT_LT(std::hypot(dx, dy), 0.01 * (level / 20) * (level / 20)) << level << ": " << x << " " << r;
          EXPECT_EQ(0.0f, s.dpt);
          EXPECT_EQ(-1.0f, s.bt);
          // Stops at the first wrong point, as one slip in the order would report nearly every
          // point after it.
          if (HasFailure()) return;
        }
    }
}

TEST_F(Coastrim, BoxEdgeAndCapacity)
{
  coastrim::Options o;
  o.cols = o.rows = 1;
  const std::vector<Sounding> all = AllOf(Card("edge", o), o);
  ASSERT_FALSE(all.empty());
  // a box whose north edge is exactly the line's latitude at its first pixel
  const Sounding first = all[0], top = all.back();
  double b[4];
  Box(o, o.originE, o.originN, o.originE + 200, o.originN + 200, 0.01, b);
  // The limit is the very double the reader returned, so the point is kept only if the comparison
  // includes equality and the position is computed the same way again.
  ASSERT_TRUE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], top.lat, b[2], b[3]));
  bool edgeWritten = false;
  for (const Sounding& s : Get()) {
    EXPECT_LE(s.lat, top.lat);
    edgeWritten = edgeWritten || (s.lat == top.lat && s.lon == top.lon);
  }
  EXPECT_TRUE(edgeWritten);
  ASSERT_TRUE(U_TVMSLWRAPPER_bPrepareSLTiling(b[0], b[1], b[2], b[3]));
  testing::internal::CaptureStdout();
  // The size is that of the whole arrays, not the room left: from index 99 with size 100 there is
  // one free place, which the first point takes.
  const std::vector<Sounding> one = Get(99, 100);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(first.lat, one[0].lat);
  EXPECT_NE(std::string::npos, log.find(":max no points reached! exiting! \n"));
  EXPECT_TRUE(Get(100, 100).empty());
}

TEST_F(Coastrim, BrokenTilesAreSkipped)
{
  coastrim::Options o;
  o.cols = 2, o.rows = 1;  // cell 0 in sub-file A, cell 1 in B
  const std::string board = Card("tiles", o);
  // Both cells hold the same tile, so half of the points belong to cell 0.
  const size_t one = AllOf(board, o).size() / 2;
  Bytes image = coastrim::TileImage(o);
  image.pop_back();  // one byte short of a tile
  struct Case {
    const char* what;
    Bytes packed;
  } cases[] = {{"short tile", coastrim::Compress(image)},
               {"not LZO", Bytes(200, 0xEE)},
               {"run past the tile", [&] {
                  // 128 zero bytes, then a whole tile in literal runs
                  Bytes rle = {0x80, 0x00};
                  const Bytes img = coastrim::TileImage(o);
                  for (size_t i = 0; i < img.size(); i += 100) {
                    const size_t k = std::min<size_t>(100, img.size() - i);
                    rle.push_back((unsigned char)k);
                    rle.insert(rle.end(), img.begin() + (long)i, img.begin() + (long)(i + k));
                  }
                  return lakecard::LzoCompress(rle);
                }()}};
  for (const Case& c : cases) {
    // Only cell 1 is replaced. Cell 0 must still give all its points, so a bad tile may neither
    // stop the read nor add points.
    Save(Real(board, "dq20B.bin"), coastrim::SubFile({{1, c.packed}}, 256, false));
    EXPECT_EQ(one, AllOf(board, o).size()) << c.what;
  }
}

// Runs cs2cs over "lon lat" lines; the eastings and northings.
std::vector<std::pair<double, double>> Cs2cs(const std::vector<Sounding>& v, int zone, bool south)
{
  // The points go through a file because popen opens the pipe in one direction only, and that is
  // used for the output.
  const std::string in = test_support::MakeTempDir("cs2cs") + "/in.txt";
  {
    std::ofstream f(in);
    char line[64];
    for (const Sounding& s : v) {
      snprintf(line, sizeof line, "%.12f %.12f\n", s.lon, s.lat);
      f << line;
    }
  }
  const std::string cmd = "cs2cs +proj=longlat +ellps=WGS84 +to +proj=utm +zone=" + std::to_string(zone) +
                          (south ? " +south" : "") + " +ellps=WGS84 -f %.5f < " + in;
  std::vector<std::pair<double, double>> out;
  // popen can succeed even when the program cannot be run; the list then stays empty and the
  // caller's size check fails.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    // cs2cs prints a height as well; it has to be read to stay in step with the lines, and is
    // dropped.
    double e, n, z;
    while (fscanf(p, "%lf %lf %lf", &e, &n, &z) == 3) out.push_back({e, n});
    pclose(p);
  }
  return out;
}

TEST_F(Coastrim, PositionsAgreeWithProj)
{
  // One northern and one southern zone, so the southern false northing is checked too.
  struct Case {
    int zone;
    bool south;
    int originN;
  } cases[] = {{32, false, 6400000}, {56, true, 6250000}};
  for (const Case& c : cases) {
    coastrim::Options o;
    o.zone = c.zone, o.south = c.south, o.originN = c.originN, o.cols = 2, o.rows = 2, o.originE = 431000;
    const std::vector<Sounding> got = AllOf(Card("proj", o), o);
    ASSERT_FALSE(got.empty());
    const std::vector<std::pair<double, double>> utm = Cs2cs(got, c.zone, c.south);
    ASSERT_EQ(got.size(), utm.size()) << "cs2cs ran";
    const double mpp = coastrim::MetresPerPixel(12);
    double worst = 0;
    for (const auto& [e, n] : utm) {
      // to the nearest pixel centre of the card's grid
      const double px = (e - o.originE) / mpp - 0.5, py = (n - o.originN) / mpp - 0.5;
      const double dx = (px - std::round(px)) * mpp, dy = (py - std::round(py)) * mpp;
      worst = std::max(worst, std::hypot(dx, dy));
    }
    // A random position could be up to 0.55 m from the nearest centre, so a limit of 1 cm is a
    // real test.
    EXPECT_LT(worst, 0.01) << c.zone;
  }
}

}  // namespace
