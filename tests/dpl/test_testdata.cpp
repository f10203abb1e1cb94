// The built-in survey track and the store's simulation mode: the track's telling rows and
// bounds, the reader's order, the moved track handed out point by point, and a whole run in
// simulation that leaves the files on the host root alone.
#include <math.h>

#include <filesystem>

#include "dpl_fixture.h"
#include "testdata.h"

using namespace dpl_test;

namespace {

// Checks the built-in track as its reader gives it, then the copy the store moves to a chosen
// position and hands out in simulation. The reader keeps one shared position that vInitTestData
// rewinds, so ReadTrack can be called at any point and starts at row 0. The simulation tests use
// these rows to work out what the store must return. The last test runs the store's operations in
// simulation and compares the log and index files before and after.
struct Row {
  double lat, lon, dpt;
};

std::vector<Row> ReadTrack()
{
  vInitTestData();
  std::vector<Row> rows;
  // The count is the index of the last row, 1215, so the loop includes it and gives 1216 rows.
  for (int i = 0; i <= GetTestDataCount(); i++) {
    // Position before depth: GetDpt moves the reader on, and calling it first would pair a depth
    // with the next row's position.
    const double lat = GetLat(), lon = GetLong();
    rows.push_back({lat, lon, GetDpt()});
  }
  return rows;
}

// Treats the ground as flat, which is enough over such short distances. From row 0 to row 1 the
// latitude changes by 0.000001 and the longitude by 0.000014 degrees, about 0.11 m and 0.83 m,
// together 0.84 m.
double Metres(const Row& a, const Row& b)
{
  const double dy = (a.lat - b.lat) * 111177.4733520388,
               dx = (a.lon - b.lon) * 111177.4733520388 * cos(a.lat * M_PI / 180.0);
  return sqrt(dx * dx + dy * dy);
}

TEST(TestData, TellingRowsAndBounds)
{
  vInitTestData();
  EXPECT_EQ(1215, GetTestDataCount());
  EXPECT_EQ(57.825268, GetLat());
  EXPECT_EQ(57.825268, GetLat());  // only the depth moves on
  EXPECT_EQ(11.623562, GetLong());
  EXPECT_EQ(19.06, GetDpt());
  EXPECT_EQ(57.825267, GetLat());
  const std::vector<Row> rows = ReadTrack();
  ASSERT_EQ(1216u, rows.size());
  const struct {
    int row;
    Row value;
  } telling[] = {
      {0, {57.825268, 11.623562, 19.06}},   {1, {57.825267, 11.623548, 19.09}},   {2, {57.825265, 11.623531, 19.18}},
      {3, {57.825263, 11.623517, 19.18}},   {4, {57.825263, 11.62348, 19.32}},    {5, {57.825263, 11.623468, 19.36}},
      {300, {57.825817, 11.624512, 16.67}}, {366, {57.824382, 11.623515, 25.45}}, {600, {57.825711, 11.623424, 19.05}},
      {900, {57.82598, 11.623902, 17.22}},  {919, {57.825403, 11.624395, 7.69}},  {1213, {57.825038, 11.623085, 20.37}},
      {1214, {57.825023, 11.623093, 20.37}}, {1215, {57.824998, 11.623105, 20.58}},
  };
  for (const auto& t : telling) {
    EXPECT_EQ(t.value.lat, rows[t.row].lat) << t.row;
    EXPECT_EQ(t.value.lon, rows[t.row].lon) << t.row;
    EXPECT_EQ(t.value.dpt, rows[t.row].dpt) << t.row;
  }
  double length = 0;
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_GE(rows[i].lat, 57.824338) << i;
    EXPECT_LE(rows[i].lat, 57.826168) << i;
    EXPECT_GE(rows[i].lon, 11.622705) << i;
    EXPECT_LE(rows[i].lon, 11.625493) << i;
    // Row 919 alone holds the least depth and row 366 the greatest, so the strict comparisons skip
    // them and rule out a tie.
    if (i != 919) {
      EXPECT_GT(rows[i].dpt, 7.69) << i;
    }
    if (i != 366) {
      EXPECT_LT(rows[i].dpt, 25.45) << i;
    }
    if (i > 0) {
      EXPECT_LT(Metres(rows[i - 1], rows[i]), 4.0) << i;
      length += Metres(rows[i - 1], rows[i]);
    }
  }
  // 1216 rows have 1215 steps between them; at 2.6 m each the track is about 3.2 km long.
  EXPECT_NEAR(2.6, length / 1215, 0.15);
  // The track is not closed: going from the last row back to the first is a jump of some 40 m.
  EXPECT_NEAR(40.0, Metres(rows.front(), rows.back()), 2.0);
  // after the last row the first comes again
  vInitTestData();
  for (int i = 0; i < 1216; i++) GetDpt();
  EXPECT_EQ(57.825268, GetLat());
}

class Simulation : public Store {};

TEST_F(Simulation, TrackAroundTheStartPosition)
{
  const std::vector<Row> track = ReadTrack();
  U_DATAFILEMNG_vSetSimulationPosition(40.0, -80.0);  // while off: stored, nothing loaded
  EXPECT_EQ(0, DataFileMng.s32SimLogMax);
  double lat, lon;
  float dpt;
  EXPECT_FALSE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt));
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  EXPECT_EQ(1215, DataFileMng.s32SimLogMax);
  // -1 means that no point has been handed out yet; the first call gives point 0.
  EXPECT_EQ(-1, DataFileMng.s32SimLogIndex);
  for (int call = 1; call <= 1217; call++) {
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt));
    // Call 1 gives row 0, call 1216 the last row, 1215, and call 1217 starts the next lap at row
    // 0.
    const int row = call <= 1216 ? call - 1 : 0;
    if (call != 1 && call != 1216 && call != 1217) continue;
    // Compared without tolerance, so the terms keep this order; another order could round
    // differently. For row 0 the result is about 39.9999014.
    EXPECT_EQ(40.0 - 57.8253666 + track[row].lat, lat) << call;
    EXPECT_EQ(-80.0 - 11.6242166 + track[row].lon, lon) << call;
    EXPECT_EQ((float)track[row].dpt, dpt) << call;
  }
  // one degree further north moves every point one degree north
  std::vector<double> before(DataFileMng.dSimLogLat, DataFileMng.dSimLogLat + 1216);
  // While simulation is on, a new position lays the track out again and starts it from the
  // beginning.
  U_DATAFILEMNG_vSetSimulationPosition(41.0, -80.0);
  EXPECT_EQ(-1, DataFileMng.s32SimLogIndex);
  for (int i = 0; i < 1216; i++) EXPECT_NEAR(before[i] + 1.0, DataFileMng.dSimLogLat[i], 1e-12) << i;
  double a, b;
  U_DATAFILEMNG_vGetSimulationPosition(&a, &b);
  EXPECT_EQ(41.0, a);
  EXPECT_EQ(-80.0, b);
  U_DATAFILEMNG_vSetSimulationMode(FALSE);
  EXPECT_FALSE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt));
  U_DATAFILEMNG_vInitSimulation();  // off: loads nothing
  EXPECT_EQ(0, DataFileMng.s32SimLogMax);
}

TEST_F(Simulation, RecordsTwoLapsAtMost)
{
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  for (int i = 0; i < 2 * 1215 + 1; i++)
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(40.0, -80.0 + i * 1e-5, 5.0f, -1.0f, -1.0f));
  // The loop makes 2431 calls and the last one also returns TRUE, so the return value does not
  // tell that a point was stored.
  EXPECT_EQ(2430, DataFileMng.s32ActiveLogIndex);  // the 2431st is not stored
}

// Every log and index file under the host root, with its bytes.
std::map<std::string, Bytes> StoredFiles()
{
  std::map<std::string, Bytes> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Root())) {
    // Takes the last four characters, so a name ending in .dqu.new is not counted; shorter paths
    // give an empty ending.
    const std::string p = e.path().string(), ext = p.size() > 4 ? p.substr(p.size() - 4) : "";
    if (e.is_regular_file() && (ext == ".dqu" || ext == ".dqi")) files[p] = ReadBytes(p);
  }
  return files;
}

TEST_F(Simulation, TouchesNoFile)
{
  InsertCard(0);
  Shell("mkdir -p " + Internal() + " " + CardData(0));
  WriteBytes(Internal() + "/21030500.dqu", Log(Track(10, 40.0, -80.0)));
  WriteBytes(Internal() + "/index.dqi", {0, 0, 0, 0});
  WriteBytes(CardData(0) + "/21030600.dqu", Log(Track(10, 40.0, -80.0)));
  // Outside simulation, choosing this card would turn its active log into a dated one, so this
  // file shows whether the store keeps its hands off.
  WriteBytes(CardData(0) + "/actvelog.dqu", Log(Track(3, 40.0, -80.0), {.hasBB = 0}));
  const auto before = StoredFiles();
  // Simulation goes on before the store is initialised, so that vInit already works in that mode.
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  U_DATAFILEMNG_vSetSimulationPosition(40.0, -80.0);
  U_DATAFILEMNG_vInit();
  U_DATAFILEMNG_vInitSimulation();
  EXPECT_EQ("/usr/korvel/dq_sim/", std::string(DataFileMng.cBasePath));
  EXPECT_TRUE(U_DATAFILEMNG_bStartNewLog());
  double lat, lon;
  float dpt;
  for (int i = 0; i < 50; i++) {
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt));
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lat, lon, dpt, -1.0f, -1.0f));
  }
  EXPECT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
  U_DATAFILEMNG_vSetActiveLogPath(0);
  U_DATAFILEMNG_vMoveFilesToMMC();
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(40.0, -80.0));
  // The loading is done in portions, called until it reports the end, between its setup and its
  // finalize step.
  while (!U_DATAFILEMNG_bLoadAddData_GetFiles(80)) {
  }
  U_DATAFILEMNG_bLoadAddData_Finalize();
  // A count above zero proves that there were soundings to delete, so the unchanged files below
  // mean something.
  EXPECT_GT(U_DATAFILEMNG_s32DeleteData(lat, lon, 20.0), 0);
  U_DATAFILEMNG_vRemoveAllInternalFiles();
  U_DATAFILEMNG_bStartNewLog();
  // Ends the store before the comparison, so that anything written on exit would be noticed too.
  U_DATAFILEMNG_vExit();
  EXPECT_EQ(before, StoredFiles());
  RemoveCard(0);
}

}  // namespace
