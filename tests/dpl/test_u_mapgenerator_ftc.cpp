// Follow-the-contour over test grids: the depth and hardness searches and their order, tracing
// into two oriented segments with closure, merging and the size and cell limits, the route for
// the autopilot with its offset, thinning, direction and highlight, the contour cell behind the
// route, the least depth under it, and the whole-contour update and extension (the reviewed
// picture of a traced bowl is with the rasters, test_u_mapgenerator_render.cpp).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "dpl_fixture.h"
#include "live_grid.h"
#include "u_livemapper.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

// Named: the folder's test files are compiled together.
namespace dpl_ftc_test {

using namespace dpl_test;

constexpr double kLat = 45.2, kLon = -93.1;
constexpr double kM = 111177.4733520388;
constexpr S16 kShallow = 3 * 80, kDeep = 5 * 80;  // 3 m and 5 m: levels 3 and 5 at a 1 m interval

// The position at the centre of cell (x, y) for the searches.
std::pair<double, double> Pos(double x, double y)
{
  return {kLat - (y - 507) / kM, kLon + (x - 507) / (kM * cos(kLat * M_PI / 180.0))};
}

// Runs f where the scope ends, on every path out of it (a failed assertion's return too).
template <typename F>
struct AtScopeEnd {
  F f;
  ~AtScopeEnd() { f(); }
};

class FollowContour : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    lsvc_test::InitServiceLayer();
    live_grid::ForTracing(kLat, kLon);
    memset(&MapGenerator_FTCData, 0, sizeof MapGenerator_FTCData);
    memset(&DQShmFTCResult, 0, sizeof DQShmFTCResult);
    MapGenerator_FTCData.s32FTCSideSelected = -1;
  }
  static live_grid::DepthGrid D() { return live_grid::Depth(); }
  static S16 (*B())[DQSHM_SIZE] { return live_grid::Bottom(); }
  // Cells x0..x1, y0..y1 (ends included) set to v.
  static void Box(int x0, int x1, int y0, int y1, S16 v, bool bottom = false)
  {
    for (int x = x0; x <= x1; x++)
      for (int y = y0; y <= y1; y++)
        if (bottom) B()[x][y] = v;
        else D()[x][y] = v;
  }
  static bool Search(double x, double y, double interval = 1.0, float offset = 0.0f)
  {
    const auto [lat, lon] = Pos(x, y);
    return U_MAPGENERATOR_bHasCloseContour(lat, lon, interval, offset) == TRUE;
  }
  static std::pair<int, int> Hit() { return {MapGenerator_FTCData.s32HitX, MapGenerator_FTCData.s32HitY}; }
  // A search at the cell, which must find it, then the trace; the trace's result.
  static bool Trace(int x, int y, std::string* log = nullptr)
  {
    bool traced = false;
    const std::string out = Logged([&] {
      EXPECT_TRUE(Search(x, y)) << x << "," << y;
      traced = U_MAPGENERATOR_bTraceFTCContour(1.0, 0.0f) == TRUE;
    });
    if (log) *log = out;
    return traced;
  }
  static std::pair<int, int> A(int i) { return {MapGenerator_FTCData.s32IndX_A[i], MapGenerator_FTCData.s32IndY_A[i]}; }
  static std::pair<int, int> Bc(int i) { return {MapGenerator_FTCData.s32IndX_B[i], MapGenerator_FTCData.s32IndY_B[i]}; }
  static int NA() { return MapGenerator_FTCData.s32Ind_A_Index; }
  static int NB() { return MapGenerator_FTCData.s32Ind_B_Index; }
  // The grid point of a published position.
  static std::pair<double, double> Cell(double lat, double lon)
  {
    double x, y;
    U_MAPGENERATOR_vFtcGridPoint(lat, lon, &x, &y);
    return {x, y};
  }
  // A line of 3 m cells along row y from x0 to x1 with 5 m water south of it: deeper to the
  // right of a walk east.
  static void RowContour(int x0, int x1, int y)
  {
    Box(x0, x1, y, y, kShallow);
    Box(x0, x1, y + 1, y + 1, kDeep);
  }
  // Segments set directly: A along the points given, B the start cell only.
  static void Segment(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b = {})
  {
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    f.s32Ind_A_Index = (S32)a.size(), f.s32Ind_B_Index = (S32)b.size();
    for (size_t i = 0; i < a.size(); i++) f.s32IndX_A[i] = a[i].first, f.s32IndY_A[i] = a[i].second;
    for (size_t i = 0; i < b.size(); i++) f.s32IndX_B[i] = b[i].first, f.s32IndY_B[i] = b[i].second;
    f.dFTCRefLat = kLat, f.dFTCRefLong = kLon, f.s32FTCDirection = 1, f.bFTCDataValid = TRUE;
  }
};

using Cells = std::pair<int, int>;

// ---- Searches ----

TEST_F(FollowContour, DepthSearchTakesTheFirstContourCellInSearchOrder)
{
  // a step from 3 m to 5 m east of column 509: column 509 is the contour
  Box(400, 509, 400, 600, kShallow), Box(510, 600, 400, 600, kDeep);
  ASSERT_TRUE(Search(509, 507));
  EXPECT_EQ(Hit(), Cells(509, 507)) << "the cursor's own cell first";
  EXPECT_EQ(MapGenerator_FTCData.s32FTCContourMultiplier, 3);
  EXPECT_EQ(U_MAPGENERATOR_s32GetActiveTraceMode(), DQ_FOLLOW_CONTOUR_TRACEMODE_2D);
  ASSERT_TRUE(Search(507, 507));
  EXPECT_EQ(Hit(), Cells(509, 506)) << "spiral (2,-1) before (2,0)";

  // single contour cells on ring 3, each with its deeper cell on ring 4
  live_grid::Reset(kLat, kLon);
  const Cells ring[] = {{-3, 0}, {-3, 1}, {0, 3}, {3, 0}};
  for (const Cells& c : ring) {
    D()[507 + c.first][507 + c.second] = kShallow;
    D()[507 + c.first * 4 / 3][507 + c.second * 4 / 3] = kDeep;
  }
  for (const Cells& c : ring) {
    ASSERT_TRUE(Search(507, 507));
    EXPECT_EQ(Hit(), Cells(507 + c.first, 507 + c.second));
    D()[507 + c.first][507 + c.second] = -1;
  }
}

TEST_F(FollowContour, DepthSearchReachesFiveCellsAndSkipsDryAndEmptyCells)
{
  const auto westBy = [](int k) {
    live_grid::Reset(kLat, kLon);
    D()[507 - k][507] = kShallow, D()[507 - k - 1][507] = kDeep;
  };
  westBy(5);
  EXPECT_TRUE(Search(507, 507));
  EXPECT_EQ(Hit(), Cells(502, 507));
  westBy(6);
  std::string log = Logged([] { EXPECT_FALSE(Search(507, 507)); });
  EXPECT_NE(log.find("FTC no close contour found in 5x5 patch\n"), std::string::npos);
  EXPECT_EQ(U_MAPGENERATOR_s32GetActiveTraceMode(), 0);
  EXPECT_NE(log.find("FTC cursor, index on main grid: 507, 507\n"), std::string::npos);

  // 1 m under an offset of -1 m is dry; a cell without data is never a contour cell
  live_grid::Reset(kLat, kLon);
  D()[507][507] = 80, D()[508][507] = kDeep;
  EXPECT_FALSE(Search(507, 507, 1.0, -1.0f));
  EXPECT_TRUE(Search(507, 507, 1.0, 0.0f));
  D()[507][507] = -1;
  EXPECT_FALSE(Search(507, 507, 1.0, 0.0f));

  // the hit shows the corrected depth
  live_grid::Reset(kLat, kLon);
  D()[507][507] = 4000, D()[508][507] = 4400;
  log = Logged([] { EXPECT_TRUE(Search(507, 507, 1.0, 0.5f)); });
  EXPECT_NE(log.find("FTC closest contour, index on main grid: 507, 507, depth: 50.500000\n"), std::string::npos);
}

TEST_F(FollowContour, SearchesRefuseCursorsOffTheGridAndInvalidLayers)
{
  Box(400, 509, 400, 600, kShallow), Box(510, 600, 400, 600, kDeep);
  MapGenerator.s16M2MRange[1] = 509;  // the gridded box ends before the cursor
  EXPECT_FALSE(Search(509, 507));
  MapGenerator.s16M2MRange[1] = DQSHM_SIZE;
  for (const auto& [lat, lon] : {std::pair{80.0, kLon}, {kLat, 170.0}, {1e300, kLon}, {kLat, NAN}}) {
    EXPECT_FALSE(U_MAPGENERATOR_bHasCloseContour(lat, lon, 1.0, 0.0f));
    EXPECT_FALSE(U_MAPGENERATOR_bHasBTContour(lat, lon, 10));
  }
  EXPECT_FALSE(Search(509, 507, 0.0)) << "no interval";
  live_grid::Invalidate();
  EXPECT_FALSE(Search(509, 507));
}

TEST_F(FollowContour, HardnessSearchStartsAtTheCursor)
{
  DQShmGrid.bValidBT = TRUE;
  const auto bt = [](S16 cursor, S16 spiral) {
    Box(490, 520, 490, 520, -1, true);
    B()[507][507] = cursor, B()[509][509] = spiral;
    const auto [lat, lon] = Pos(507, 507);
    return U_MAPGENERATOR_bHasBTContour(lat, lon, 40) == TRUE;
  };
  EXPECT_TRUE(bt(40, -1));
  EXPECT_EQ(Hit(), Cells(507, 507));
  EXPECT_EQ(MapGenerator_FTCData.s32FTCContourMultiplier, 40);
  EXPECT_EQ(U_MAPGENERATOR_s32GetActiveTraceMode(), DQ_FOLLOW_CONTOUR_TRACEMODE_BT);
  std::string log = Logged([&] { EXPECT_FALSE(bt(39, 40)); });
  EXPECT_NE(log.find("FTC no BT contour found \n"), std::string::npos);
  EXPECT_TRUE(bt(39, 41));
  EXPECT_EQ(Hit(), Cells(507, 507)) << "the cursor cell, whatever spiral cell confirmed it";
  log = Logged([&] { EXPECT_FALSE(bt(-1, 100)); });
  EXPECT_EQ(log.find("no BT contour"), std::string::npos);
  DQShmGrid.bValidBT = FALSE;
  EXPECT_FALSE(bt(50, 50));
}

// ---- Tracing ----

TEST_F(FollowContour, StraightContoursRunWithDeeperWaterOnTheRight)
{
  RowContour(400, 599, 507);
  ASSERT_TRUE(Trace(507, 507));
  EXPECT_EQ(A(1), Cells(508, 507)) << "A east";
  EXPECT_EQ(A(NA() - 1), Cells(599, 507));
  EXPECT_EQ(Bc(1), Cells(506, 507)) << "B west";
  EXPECT_EQ(Bc(NB() - 1), Cells(400, 507));
  EXPECT_FALSE(MapGenerator_FTCData.bFTCIsLoop);
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_QUERY_RESULT);
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, -1);
  EXPECT_NEAR(DQShmFTCResult.dFTCContourDeptm, 3.0, 1e-12);

  // both sides short (8 and 5 cells): oriented by the chord between their ends, A stays east
  live_grid::Reset(kLat, kLon);
  RowContour(503, 514, 507);
  ASSERT_TRUE(Trace(507, 507));
  EXPECT_EQ(NA(), 8);
  EXPECT_EQ(A(1), Cells(508, 507));
  EXPECT_EQ(NB(), 5);

  // deeper east of a north-south contour: A first goes south, then is swapped to run north
  live_grid::Reset(kLat, kLon);
  Box(400, 507, 300, 700, kShallow), Box(508, 600, 300, 700, kDeep);
  std::string log;
  ASSERT_TRUE(Trace(507, 507, &log));
  EXPECT_NE(log.find("FTC, gradient negative, flipping buffer!"), std::string::npos);
  EXPECT_EQ(A(1), Cells(507, 506));
  EXPECT_EQ(A(NA() - 1).second, 300);
  EXPECT_EQ(MapGenerator_FTCData.s32FTCDirection, 1);
  // both sides published every 7th cell
  const auto [x, y] = Cell(DQShmFTCResult.dLatA[1], DQShmFTCResult.dLonA[1]);
  EXPECT_NEAR(x, 507, 1e-6);
  EXPECT_NEAR(y, 500, 1e-6);
}

TEST_F(FollowContour, ClosedAndMergedContours)
{
  std::string log;
  // eight contour cells about a deep start cell: A takes the half-ring south, B the rest
  Box(480, 530, 480, 530, kDeep), Box(506, 508, 506, 508, kShallow), D()[507][507] = kDeep;
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  f.s32HitX = 507, f.s32HitY = 507, f.s32FTCContourMultiplier = 3, f.s32ActiveTraceMode = 1, f.bFTCDataValid = TRUE;
  log = Logged([] { EXPECT_FALSE(U_MAPGENERATOR_bTraceFTCContour(1.0, 0.0f)); });
  EXPECT_NE(log.find("FTC A, B endpoints are close, merging\n"), std::string::npos);
  EXPECT_NE(log.find(": FTC, contour is closed\n"), std::string::npos);
  EXPECT_NE(log.find(": FTC, pointsA: 10, points B: 10\n"), std::string::npos);
  EXPECT_NE(log.find(": FTC, contour coverage too small!\n"), std::string::npos);
  EXPECT_FALSE(f.bFTCDataValid);

  // a square ring through the start cell on its southern edge: a loop, B = A reversed
  live_grid::Reset(kLat, kLon);
  Box(480, 540, 480, 540, kDeep);
  for (int i = 490; i <= 524; i++) D()[i][490] = D()[i][524] = D()[490][i] = D()[524][i] = kShallow;
  ASSERT_TRUE(Trace(507, 524, &log));
  EXPECT_NE(log.find("FTC, contour is closed\n"), std::string::npos);
  EXPECT_TRUE(f.bFTCIsLoop);
  ASSERT_EQ(NA(), 34 * 4 + 1);
  EXPECT_EQ(A(0), A(NA() - 1));
  ASSERT_EQ(NB(), NA());
  for (int i = 0; i < NA(); i++) ASSERT_EQ(Bc(i), A(NA() - 1 - i)) << i;
  // each side from the first half of the loop: cells 0, 7, .. 63 and 68
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 11);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsB, 11);
  const auto [lx, ly] = Cell(DQShmFTCResult.dLatA[10], DQShmFTCResult.dLonA[10]);
  EXPECT_NEAR(lx, A(68).first, 1e-6);
  EXPECT_NEAR(ly, A(68).second, 1e-6);

  // a U whose ends are 4 cells apart stays open; 2 apart they merge
  for (const int gap : {4, 2}) {
    live_grid::Reset(kLat, kLon);
    Box(480, 540, 480, 540, kDeep);
    for (int x = 497; x <= 517; x++) D()[x][530] = kShallow;
    for (int y = 500; y <= 530; y++) D()[497][y] = D()[517][y] = kShallow;
    for (int x = 497; x <= 507 - gap / 2; x++) D()[x][500] = kShallow;
    for (int x = 507 + gap / 2; x <= 517; x++) D()[x][500] = kShallow;
    ASSERT_TRUE(Trace(507, 530, &log)) << gap;
    EXPECT_EQ(MapGenerator_FTCData.bFTCIsLoop == TRUE, gap == 2) << gap;
    EXPECT_EQ(log.find("merging") != std::string::npos, gap == 2) << gap;
  }
}

TEST_F(FollowContour, SizeLimitsAndPublishedPoints)
{
  struct Case {
    int west, east;   // cells of the line each side of the start
    bool valid;
    int pointsA;
    int lastCellA;    // the A cell the last published point is; -1 none
  } cases[] = {
      {4, 5, true, 0, -1},      // 10 cells, 9 x 1: accepted, too short to publish
      {3, 4, false, 0, -1},     // 8 cells: too small
      {20, 413, true, 60, 413},  // a side of 414 cells: 60 points, no end point
      {20, 399, true, 58, 399},  // 400 cells: 58 points ending at its last
      {20, 30, true, 6, 30},     // 31 cells: 0, 7, .. 28, then 30
  };
  for (const Case& c : cases) {
    live_grid::Reset(kLat, kLon);
    RowContour(507 - c.west, 507 + c.east, 507);
    std::string log;
    EXPECT_EQ(Trace(507, 507, &log), c.valid) << c.east;
    if (!c.valid) continue;
    EXPECT_EQ(NA(), c.east + 1) << c.east;
    EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, c.pointsA) << c.east;
    EXPECT_EQ(DQShmFTCResult.s32FTCPointsB, c.west + 1 >= 11 ? 3 + (c.west % 7 != 0) : 0) << c.east;
    if (c.lastCellA < 0) continue;
    const auto [x, y] = Cell(DQShmFTCResult.dLatA[c.pointsA - 1], DQShmFTCResult.dLonA[c.pointsA - 1]);
    EXPECT_NEAR(x, A(c.lastCellA).first, 1e-6) << c.east;
    EXPECT_NEAR(y, 507, 1e-6) << c.east;
  }
  // an 8 x 8 square is refused
  live_grid::Reset(kLat, kLon);
  Box(490, 530, 490, 530, kDeep);
  for (int i = 503; i <= 511; i++) D()[i][503] = D()[i][511] = D()[503][i] = D()[511][i] = kShallow;
  EXPECT_FALSE(Trace(507, 511));
}

TEST_F(FollowContour, TooManyContourCellsLeaveTheStateAlone)
{
  // columns of 3 m and 5 m in turn: 100 contour columns of 100 cells
  for (int x = 300; x < 500; x++) Box(x, x, 400, 499, x % 2 ? kDeep : kShallow);
  ASSERT_TRUE(Search(400, 450));
  MapGenerator_FTCData.s32Ind_A_Index = 77;
  DQShmFTCResult.s32FTCStatus = 4;
  auto before = std::make_unique<MapGenerator_FTCData_Struct>(MapGenerator_FTCData);
  auto result = std::make_unique<DQShmFTCResult_Struct>(DQShmFTCResult);
  const std::string log = Logged([] { EXPECT_FALSE(U_MAPGENERATOR_bTraceFTCContour(1.0, 0.0f)); });
  EXPECT_NE(log.find(": exiting FTC tracing, too many pixels...\n"), std::string::npos);
  EXPECT_EQ(memcmp(before.get(), &MapGenerator_FTCData, sizeof *before), 0);
  EXPECT_EQ(memcmp(result.get(), &DQShmFTCResult, sizeof *result), 0);
  // the depth shown stays in its half; the trace map is the other
  EXPECT_EQ(D()[300][400], kShallow);
}

// A contour of exactly 8192 cells whose ends meet: merging would need one entry more than the
// list holds, so it stops there and the contour stays open; one cell fewer merges into a loop.
TEST_F(FollowContour, MergingStopsAtTheListsEnd)
{
  // a closed serpentine of 'total' cells: K rows west to east and back 4 apart, joined at their
  // ends, and a way back up a column west of them, e cells further west, with a diagonal step
  // (d) into the top row to make the count odd
  const auto loop = [](int total) {
    for (int K = 8; K <= 12; K += 2)
      for (int e = 0; e <= 10; e++)
        for (int d = 0; d <= 1; d++) {
          const int y0 = 100, yLast = y0 + 4 * (K - 1);
          const int rest = total - 7 * (K - 1) - 19 - 2 * e + d;
          if (rest % K != 0 || rest / K < 500 || rest / K > 950) continue;
          const int L = rest / K;
          std::vector<Cells> c;
          for (int k = 0; k < K; k++) {
            for (int i = 0; i < L; i++) c.push_back({k % 2 ? 50 + L - 1 - i : 50 + i, y0 + 4 * k});
            if (k + 1 < K)
              for (int j = 1; j <= 3; j++) c.push_back({k % 2 ? 50 : 50 + L - 1, y0 + 4 * k + j});
          }
          for (int x = 49; x >= 40 - e; x--) c.push_back({x, yLast});
          for (int y = yLast - 1; y >= y0 + d; y--) c.push_back({40 - e, y});
          if (d) c.push_back({41 - e, y0});
          for (int x = 41 - e + d; x <= 49; x++) c.push_back({x, y0});
          return c;
        }
    return std::vector<Cells>{};
  };
  for (const int total : {8193, 8192}) {
    const std::vector<Cells> cells = loop(total);
    ASSERT_EQ((int)cells.size(), total);
    live_grid::Reset(kLat, kLon);
    Box(20, 1010, 80, 200, kDeep);
    for (const Cells& c : cells) D()[c.first][c.second] = kShallow;
    D()[60][100] = kDeep;  // the gap: the ends at 59 and 61 are two cells apart
    std::string log;
    ASSERT_TRUE(Trace(500, 100, &log)) << total;
    EXPECT_NE(log.find("merging"), std::string::npos) << total;
    EXPECT_EQ(MapGenerator_FTCData.bFTCIsLoop == TRUE, total == 8192) << total;
    // the merged segment is full either way (the orientation may swap the two)
    EXPECT_EQ(std::max(NA(), NB()), DPL_TRACE_POINTS) << total;
    EXPECT_EQ(std::min(NA(), NB()), total == 8193 ? 500 - 61 + 1 : DPL_TRACE_POINTS) << "the other side kept";
  }
}

// The gridder starting new maps (each switching the grid's halves) while the navigation task
// searches and traces: the trace's marker map never shows in the half the overlays read.
TEST_F(FollowContour, TracingBesideTheGridderNeverMarksTheShownHalf)
{
  // a sub-tile with a north-south contour: 3 m west of map column 507, 5 m from it on
  for (int x = 0; x < MAPGEN_SUBARRAY; x++)
    for (int y = 0; y < MAPGEN_SUBARRAY; y++) MapGenerator.s16SubArrayA[x][y] = x < 104 ? kShallow : kDeep;
  MapGenerator.bSubTileHasBTData = FALSE;
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 406, 406);
  const auto [lat, lon] = Pos(506, 507);
  ASSERT_EQ(U_LIVEMAPPER_s32GetFTCContour(lat, lon, 1.0, 1, 0), 1);
  // What the two tasks share lives as long as they use it, and the case returns only once both
  // have ended, however it ends: a failed assertion leaves nothing running into the next case.
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<int> traces{0}, switches{0}, marked{0};
  };
  const auto shared = std::make_shared<Shared>();
  const TASK gridder = DEPTHORALIVETASK, nav = (TASK)(DEPTHORALIVETASK + 1);
  const int doneG = lsvc_test::g_finished[gridder].load(), doneN = lsvc_test::g_finished[nav].load();
  bool navStarted = false, gridderStarted = false;
  const AtScopeEnd ender{[&] {
    shared->stop = true;
    if ((navStarted && !lsvc_test::WaitFinished(nav, doneN + 1)) ||
        (gridderStarted && !lsvc_test::WaitFinished(gridder, doneG + 1)))
      ADD_FAILURE() << "a task of the case did not end";
  }};
  ASSERT_EQ(lsvc_test::StartTask(nav, [shared, lat, lon] {
              while (!shared->stop)
                if (U_LIVEMAPPER_s32GetFTCContour(lat, lon, 1.0, 1, 0) == 1) shared->traces++;
            }),
            0);
  navStarted = true;
  ASSERT_EQ(lsvc_test::StartTask(gridder, [shared] {
              Shared& s = *shared;
              for (int i = 0; !s.stop && (i < 40 || s.traces < 20); i++) {
                L_MUTEX_LockWait(RES_DPL_BUFFER);
                for (int x = 400; x < 615; x++)
                  for (int y = 400; y < 615; y++) s.marked += live_grid::Raw()[x][y] == 1;
                U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 406, 406);
                L_MUTEX_Unlock(RES_DPL_BUFFER);
                s.switches++;
                usleep(200);
              }
              s.stop = true;
            }),
            0);
  gridderStarted = true;
  ASSERT_TRUE(lsvc_test::WaitFinished(gridder, doneG + 1))
      << shared->switches << " switches of the gridder beside " << shared->traces << " traces";
  ASSERT_TRUE(lsvc_test::WaitFinished(nav, doneN + 1));
  EXPECT_GE(shared->traces, 20);
  EXPECT_EQ(shared->marked, 0);
}

// Grids as the gridder may leave them: speckled levels and holes up to the grid's edges. No
// search takes a cell outside 1..1022, and nothing traced or built leaves its lists.
TEST_F(FollowContour, SpeckledGridsToTheEdgesStayInsideEveryList)
{
  unsigned seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 6; round++) {
    live_grid::Reset(kLat, kLon);
    DQShmGrid.bValidBT = TRUE;
    for (int x = 0; x < DQSHM_SIZE; x++)
      for (int y = 0; y < DQSHM_SIZE; y++) {
        const unsigned r = next();
        const int ring = (int)hypot(x - 507, y - 507 - 200 * (round % 2)) + (int)(r % 3);
        D()[x][y] = r % 11 == 0 ? (S16)-1 : (S16)(80 * (2 + ring / (25 + 15 * round)));
        B()[x][y] = (S16)(r % 7 == 0 ? -1 : (r >> 4) % 200);
      }
    const std::pair<int, int> cursors[] = {{0, 0},   {1, 1},     {1022, 507}, {1023, 1023}, {507, 1022},
                                           {3, 900}, {507, 507}, {532, 507},  {557, 507},   {507, 747},
                                           {547, 707}, {582, 507}, {507, 827}};
    for (const auto& [cx, cy] : cursors) {
      const auto [lat, lon] = Pos(cx, cy);
      for (int mode = 1; mode <= 2; mode++) {
        const bool found = mode == 1 ? U_MAPGENERATOR_bHasCloseContour(lat, lon, 1.0, 0.0f) == TRUE
                                     : U_MAPGENERATOR_bHasBTContour(lat, lon, 100) == TRUE;
        if (!found) continue;
        const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
        const bool inside = f.s32HitX >= 1 && f.s32HitX <= 1022 && f.s32HitY >= 1 && f.s32HitY <= 1022;
        ASSERT_TRUE(inside || mode == 2) << f.s32HitX << "," << f.s32HitY;
        if (!U_MAPGENERATOR_bTraceFTCContour(1.0, 0.0f)) continue;
        ASSERT_LE(f.s32Ind_A_Index, DPL_TRACE_POINTS);
        ASSERT_LE(f.s32Ind_B_Index, DPL_TRACE_POINTS);
        for (const S32 side : {1, 2}) {
          U_MAPGENERATOR_bUpdateFTCContourSeg(side, -1, 7.0);
          U_MAPGENERATOR_bUpdateFTCContour(side, -3.0, FALSE);
          U_MAPGENERATOR_bExtendFTCContour(lat, lon, side == 1 ? -1 : 1);
          const DQShmFTCResult_Struct& r = DQShmFTCResult;
          ASSERT_LE(std::max({r.s32FTCPointsA, r.s32FTCPointsB, r.s32FTCPointsHL}), DQ_FTC_RESULT_POINTS);
          double depth = 0;
          U_MAPGENERATOR_bGetFtcMinimumDepth(&depth);
        }
      }
    }
  }
}

// ---- The route along one side ----

TEST_F(FollowContour, RouteOffsetTowardsDeeperWater)
{
  Box(400, 507, 300, 700, kShallow), Box(508, 600, 300, 700, kDeep);  // deeper east, A north
  ASSERT_TRUE(Trace(507, 507));
  struct Case {
    S32 side;
    double offset;
    bool has;
    double applied, x;  // the offset reported, the route's column
  } cases[] = {{1, 0.9, false, 0, 507}, {1, 1.0, true, 1.0, 508}, {1, 5, true, 5, 512},
               {2, 5, true, -5, 512},   {2, -5, true, 5, 502},     {1, -0.5, false, 0, 507}};
  for (const Case& c : cases) {
    DQShmFTCResult.s32FTCStatus = 0;
    EXPECT_TRUE(U_MAPGENERATOR_bUpdateFTCContourSeg(c.side, 1, c.offset));
    EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
    EXPECT_EQ(DQShmFTCResult.bFTCRouteHasOffset == TRUE, c.has) << c.side << " " << c.offset;
    EXPECT_DOUBLE_EQ(DQShmFTCResult.dFTCRouteOffsetm, c.applied) << c.side << " " << c.offset;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    for (int i = 0; i < f.s32Ind_D_Index; i++) ASSERT_NEAR(f.dIndX[i], c.x, 1e-6) << c.side << " " << c.offset << " " << i;
    const S32 n = c.side == 1 ? DQShmFTCResult.s32FTCPointsA : DQShmFTCResult.s32FTCPointsB;
    EXPECT_EQ(n, std::min(f.s32Ind_D_Index, 60));
    EXPECT_EQ(c.side == 1 ? DQShmFTCResult.s32FTCPointsB : DQShmFTCResult.s32FTCPointsA, 0);
  }
  // a segment of 10 cells is never offset
  Segment({{500, 507}, {501, 507}, {502, 507}, {503, 507}, {504, 507}, {505, 507}, {506, 507}, {507, 507}, {508, 507}, {509, 507}});
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 5.0);
  EXPECT_FALSE(DQShmFTCResult.bFTCRouteHasOffset);
  EXPECT_NEAR(MapGenerator_FTCData.dIndY[3], 507, 1e-9);
}

TEST_F(FollowContour, RoutePublishesAtMostSixtyPointsInEitherDirection)
{
  // 200 cells 5 apart stay 200 points after thinning
  std::vector<Cells> cells;
  for (int i = 0; i < 200; i++) cells.push_back({10 + 5 * i, 507});
  Segment(cells);
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
  EXPECT_EQ(MapGenerator_FTCData.s32Ind_D_Index, 200);
  ASSERT_EQ(DQShmFTCResult.s32FTCPointsA, 60);
  auto [x, y] = Cell(DQShmFTCResult.dLatA[59], DQShmFTCResult.dLonA[59]);
  EXPECT_NEAR(x, 10 + 5 * 59, 1e-6);
  // the highlight covers the cells up to the first unpublished point's
  ASSERT_GT(DQShmFTCResult.s32FTCPointsHL, 1);
  std::tie(x, y) = Cell(DQShmFTCResult.dLatHL[DQShmFTCResult.s32FTCPointsHL - 1], DQShmFTCResult.dLonHL[DQShmFTCResult.s32FTCPointsHL - 1]);
  EXPECT_NEAR(x, 10 + 5 * 59, 1e-6);
  // reversed: the same points, the start cell last
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, -1, 0.0);
  ASSERT_EQ(DQShmFTCResult.s32FTCPointsA, 60);
  for (int i = 0; i < 60; i++) ASSERT_DOUBLE_EQ(DQShmFTCResult.dLonA[i], Pos(10 + 5 * (59 - i), 507).second) << i;
  // a loop of 41 thinned points publishes its first 21
  cells.resize(41);
  Segment(cells);
  MapGenerator_FTCData.bFTCIsLoop = TRUE;
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 21);
}

TEST_F(FollowContour, OriginalPointAndLeastDepthUnderTheRoute)
{
  double lat = 0, lon = 0, depth = -1;
  EXPECT_FALSE(U_MAPGENERATOR_bGetOriginalPoint(kLat, kLon, &lat, &lon)) << "no side chosen";
  EXPECT_FALSE(U_MAPGENERATOR_bGetFtcMinimumDepth(&depth)) << "no route";
  EXPECT_EQ(depth, 0.0);
  RowContour(400, 599, 507);
  ASSERT_TRUE(Trace(507, 507));
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 3.0);
  const auto [sLat, sLon] = Pos(507, 507);
  ASSERT_TRUE(U_MAPGENERATOR_bGetOriginalPoint(sLat, sLon, &lat, &lon));
  EXPECT_NEAR(lat, sLat, 1e-9);
  EXPECT_NEAR(lon, sLon, 1e-9);
  // far along the route: the cell the nearest route point came from
  const auto [fLat, fLon] = Pos(560, 530);
  ASSERT_TRUE(U_MAPGENERATOR_bGetOriginalPoint(fLat, fLon, &lat, &lon));
  const auto [cx, cy] = Cell(lat, lon);
  EXPECT_NEAR(cy, 507, 1e-6);
  EXPECT_NEAR(cx, 507 + 8 * round((560 - 507) / 8.0), 8.0);

  // the route runs 3 m south of row 507, in 5 m water only along row 508: make it all 6 m,
  // with a 2 m shoal between two route points, an empty cell and a border cell
  Box(400, 599, 509, 511, 6 * 80);
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  ASSERT_GT(f.s32Ind_D_Index, 4);
  const int sx = (int)((f.dIndX[2] + f.dIndX[3]) / 2), sy = (int)trunc(f.dIndY[2] + 0.5);
  ASSERT_TRUE(U_MAPGENERATOR_bGetFtcMinimumDepth(&depth));
  EXPECT_DOUBLE_EQ(depth, 6.0);
  D()[sx][sy] = 2 * 80;
  ASSERT_TRUE(U_MAPGENERATOR_bGetFtcMinimumDepth(&depth));
  EXPECT_DOUBLE_EQ(depth, 2.0) << "every cell between the route's points";
  D()[sx][sy] = -1;
  ASSERT_TRUE(U_MAPGENERATOR_bGetFtcMinimumDepth(&depth));
  EXPECT_DOUBLE_EQ(depth, 6.0);
  // a route over the grid's border and empty water only
  Segment({{0, 600}, {0, 620}, {0, 640}});
  Box(0, 0, 590, 650, 80);
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
  EXPECT_FALSE(U_MAPGENERATOR_bGetFtcMinimumDepth(&depth));
  EXPECT_EQ(depth, 0.0);
}

// The autopilot's task asks for the least depth while the navigation task rebuilds the route:
// it sees one whole route or the other, never a mix crossing the shoal between them.
TEST_F(FollowContour, LeastDepthReadsAWholeRoute)
{
  Box(0, 1023, 0, 1023, 8 * 80);
  Box(0, 1023, 400, 500, 2 * 80);  // the shoal between the routes
  Box(0, 1023, 600, 700, 9 * 80);  // the second route's water
  std::vector<Cells> north, south;
  for (int i = 0; i < 400; i++) north.push_back({100 + 2 * i, 300}), south.push_back({100 + 2 * i, 650});
  Segment(north);
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0}, odd{0};
  const TASK autopilot = DEPTHORALIVETASK, nav = (TASK)(DEPTHORALIVETASK + 1);
  const int doneA = lsvc_test::g_finished[autopilot].load(), doneN = lsvc_test::g_finished[nav].load();
  // each side a task of its own, as the unit's are (the service layer's locks are per task)
  ASSERT_EQ(lsvc_test::StartTask(autopilot, [&] {
              while (!stop) {
                double d = 0;
                if (!U_MAPGENERATOR_bGetFtcMinimumDepth(&d) || (d != 8.0 && d != 9.0)) odd++;
                reads++;
              }
            }),
            0);
  ASSERT_EQ(lsvc_test::StartTask(nav, [&] {
              for (int i = 0; i < 300 || reads < 50; i++) {
                Segment(i % 2 ? south : north);
                U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
              }
              stop = true;
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(nav, doneN + 1));
  ASSERT_TRUE(lsvc_test::WaitFinished(autopilot, doneA + 1));
  EXPECT_EQ(odd, 0);
}

// ---- The whole contour ----

TEST_F(FollowContour, WholeContourRouteRunsThroughTheStartCell)
{
  std::vector<Cells> a, b;
  for (int i = 0; i < 151; i++) a.push_back({507 + i, 507});
  for (int i = 0; i < 150; i++) b.push_back({507 - i, 507});
  Segment(a, b);
  // the two sides thinned alone
  const auto thinned = [](const std::vector<Cells>& c) {
    std::vector<double> x, y;
    for (const Cells& p : c) x.push_back(p.first), y.push_back(p.second);
    S32 n = (S32)x.size();
    U_MAPGENERATOR_vDecimateRoute(x.data(), y.data(), &n, 8, 1);
    return n;
  };
  const S32 D = thinned(a), T = thinned(b);
  EXPECT_TRUE(U_MAPGENERATOR_bUpdateFTCContour(2, 0.0, FALSE));
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, 2);
  EXPECT_EQ(MapGenerator_FTCData.s32Ind_D_Index, D + T);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsB, T);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 0);
  auto [x, y] = Cell(DQShmFTCResult.dLatB[0], DQShmFTCResult.dLonB[0]);
  EXPECT_NEAR(x, 507, 1e-6) << "from the start cell";
  std::tie(x, y) = Cell(DQShmFTCResult.dLatB[T - 1], DQShmFTCResult.dLonB[T - 1]);
  EXPECT_NEAR(x, 507 - 149, 1e-6);
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
  // the highlight: the whole contour thinned, published from the start cell out along B
  ASSERT_GT(DQShmFTCResult.s32FTCPointsHL, 2);
  std::tie(x, y) = Cell(DQShmFTCResult.dLatHL[0], DQShmFTCResult.dLonHL[0]);
  EXPECT_NEAR(x, 507, 1e-6);
  std::tie(x, y) = Cell(DQShmFTCResult.dLatHL[DQShmFTCResult.s32FTCPointsHL - 1], DQShmFTCResult.dLonHL[DQShmFTCResult.s32FTCPointsHL - 1]);
  EXPECT_NEAR(x, 507 - 149, 1e-6);
  // an offset change keeps the side chosen before and the highlight
  DQShmFTCResult.s32FTCPointsHL = 77;
  U_MAPGENERATOR_bUpdateFTCContour(1, 0.0, TRUE);
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, 2);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsB, T);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsHL, 77);
  // offset 5 m along side 1 (deeper to the right of A, south): both sides move south
  U_MAPGENERATOR_bUpdateFTCContour(1, 5.0, FALSE);
  EXPECT_TRUE(DQShmFTCResult.bFTCRouteHasOffset);
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  ASSERT_GT(f.s32Ind_D_Index, 20);
  for (int i = 0; i < f.s32Ind_D_Index; i++) ASSERT_NEAR(f.dIndY[i], 512, 1e-6) << i;
  EXPECT_LT(f.dIndX[0], f.dIndX[f.s32Ind_D_Index - 1]) << "west to east";
}

TEST_F(FollowContour, LongHighlightsAreThinnedToTheirListsWithBothEnds)
{
  // 4000 cells straight east thin to 161 points at 25
  std::vector<Cells> a;
  for (int i = 0; i < 4000; i++) a.push_back({i, 507});
  Segment(a);
  MapGenerator_FTCData.bFTCIsLoop = TRUE;
  U_MAPGENERATOR_bUpdateFTCContour(1, 0.0, FALSE);
  ASSERT_EQ(DQShmFTCResult.s32FTCPointsHL, DQ_FTC_RESULT_POINTS);
  auto [x, y] = Cell(DQShmFTCResult.dLatHL[0], DQShmFTCResult.dLonHL[0]);
  EXPECT_NEAR(x, 0, 1e-6);
  std::tie(x, y) = Cell(DQShmFTCResult.dLatHL[DQ_FTC_RESULT_POINTS - 1], DQShmFTCResult.dLonHL[DQ_FTC_RESULT_POINTS - 1]);
  EXPECT_NEAR(x, 3999, 1e-6);
}

TEST_F(FollowContour, ExtensionPublishesTheRouteAheadOfThePosition)
{
  std::vector<Cells> a;
  for (int i = 0; i < 30; i++) a.push_back({200 + 10 * i, 507});
  Segment(a);
  U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);
  ASSERT_EQ(MapGenerator_FTCData.s32Ind_D_Index, 30);
  const auto at = [](int point) { return Pos(200 + 10 * point, 507); };
  // with the route from point 20: points 20 .. 29
  EXPECT_TRUE(U_MAPGENERATOR_bExtendFTCContour(at(20).first, at(20).second, 1));
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 10);
  EXPECT_DOUBLE_EQ(DQShmFTCResult.dLonA[0], at(20).second);
  // against it from point 8: 9 points ending at the start cell
  std::string log = Logged([&] { U_MAPGENERATOR_bExtendFTCContour(at(8).first, at(8).second, -1); });
  EXPECT_NE(log.find(": reverse!\n"), std::string::npos);
  ASSERT_EQ(DQShmFTCResult.s32FTCPointsA, 9);
  EXPECT_DOUBLE_EQ(DQShmFTCResult.dLonA[8], at(0).second);
  // at the last point moving on: nothing left
  log = Logged([&] { U_MAPGENERATOR_bExtendFTCContour(at(29).first, at(29).second, 1); });
  EXPECT_NE(log.find(": no data left\n"), std::string::npos);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 0);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsB, 0);
  // a loop wraps onto its second lap: half the route in all
  MapGenerator_FTCData.bFTCIsLoop = TRUE;
  log = Logged([&] { U_MAPGENERATOR_bExtendFTCContour(at(25).first, at(25).second, 1); });
  EXPECT_NE(log.find(": second lap, s32Data: 5, s32Data2: 10\n"), std::string::npos);
  EXPECT_EQ(DQShmFTCResult.s32FTCPointsA, 15);
  EXPECT_DOUBLE_EQ(DQShmFTCResult.dLonA[5], at(1).second);
}

}  // namespace dpl_ftc_test
