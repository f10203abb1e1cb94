// Loading stored soundings around a centre: the load box, what a log gives (edges, thinning,
// shoreline depths, modes), the blocks and the capacity, the order of shared, own and shoreline
// soundings, budgets, cancelling, simulation, and crafted logs.
#include <math.h>

#include <thread>

#include "Utm.h"
#include "dpl_fixture.h"
#include "gen_coastrim.h"
#include "u_shorelineextractor.h"
#include "h_database.h"

using namespace dpl_test;

namespace {


void SetSacc(U32 v) { H_DATABASE_bUpdateEverythingU32(FCC("SACC"), v, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1); }

// A whole staged load with a budget for every reading call; the number of reading calls.
int LoadAll(double lat = kLat, double lon = kLon, U32 budget = 80)
{
  EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(lat, lon));
  int calls = 1;
  while (!U_DATAFILEMNG_bLoadAddData_GetFiles(budget)) calls++;
  U_DATAFILEMNG_bLoadAddData_Finalize();
  return calls;
}

// A grid of soundings 1 m apart (rows north, columns east) from a south-west corner.
std::vector<Sounding> Grid(int n, double lat0 = kLat, double lon0 = kLon, float dpt = 8.0f)
{
  std::vector<Sounding> g;
  const double dLon = kDegPerM / cos(lat0 * M_PI / 180.0);
  for (int i = 0; i < n; i++) g.push_back({lat0 + (i / 100) * kDegPerM, lon0 + (i % 100) * dLon, dpt, 3.0f, 4.0f});
  return g;
}

class Load : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    Shell("mkdir -p " + Internal());
  }
  static void Plant(const std::string& name, const Bytes& b) { WriteBytes(Internal() + "/" + name, b); }
  static std::vector<Point> Loaded(S32 from = 0, S32 to = -1)
  {
    std::vector<Point> out;
    if (to < 0) to = DataFileMng.s32AddIndex;
    for (S32 i = from; i < to; i++)
      out.push_back({DataFileMng.dAddLat[i], DataFileMng.dAddLong[i], DataFileMng.fAddDpt[i], DataFileMng.fAddBT[i]});
    return out;
  }
};

TEST_F(Load, BoxAroundTheCentre)
{
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(60.0, 10.0));
  EXPECT_NEAR(0.004830, DataFileMng.dLoadLatMax - 60.0, 1e-6);
  EXPECT_NEAR(0.004830, 60.0 - DataFileMng.dLoadLatMin, 1e-6);
  EXPECT_NEAR(0.009660, DataFileMng.dLoadLongMax - 10.0, 1e-6);
  EXPECT_NEAR(0.009660, 10.0 - DataFileMng.dLoadLongMin, 1e-6);
  EXPECT_EQ(60.0, DataFileMng.dLatLastAddLoad);
  // no data directory and no shared data: nothing to read
  Shell("rm -rf " + Internal());
  EXPECT_FALSE(Logged([] { EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData_Setup(60.0, 10.0)); }).empty());
}

TEST_F(Load, EdgesThinningAndShorelineDepths)
{
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
  const double south = DataFileMng.dLoadLatMin, west = DataFileMng.dLoadLongMin;
  // touching the load box along its south edge only: not read
  Plant("21030500.dqu", Log({{south - 0.001, kLon, 5.0f}, {south, kLon + 0.0001, 5.0f}}));
  Plant("21030501.dqu", Log({
                            {south, kLon, 6.0f, 100.0f, 7.0f},            // on the edge: taken
                            {south + 0.3 * kDegPerM, kLon, 6.1f, 1.0f},    // 0.3 m on: dropped
                            {south + 0.6 * kDegPerM, kLon, 6.2f, 1.0f},    // 0.6 m on: taken
                            {kLat, west, 6.3f, -1.0f, -1.0f},              // west edge, no bottom type
                            {kLat, kLon, 0.05f, -1.0f, -1.0f},             // shoreline, no bottom type
                            {kLat + 0.01, kLon, 6.4f},                     // outside the box
                        }));
  U_DATAFILEMNG_vSetUseShoreline(0);  // not kept from the own logs
  LoadAll();
  std::vector<Point> got = Loaded();
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(south, got[0].lat);
  EXPECT_EQ(6.2f, got[1].dpt);
  EXPECT_EQ(west, got[2].lon);
  EXPECT_EQ(-1.0f, got[2].bt);
  EXPECT_EQ(100.0f, got[0].bt);  // the hardness field (selector 1)
  EXPECT_EQ(0, DataFileMng.nSLcnt);
  U_DATAFILEMNG_vSetUseShoreline(1);
  LoadAll();
  got = Loaded();
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ(0.05f, got[3].dpt);
  EXPECT_EQ(1, DataFileMng.nSLcnt);
  EXPECT_EQ(20 * 2 + 20 * 6, DataFileMng.s32AddDataSize);  // both logs examined
  // the vegetation field with selector 2
  U_DATAFILEMNG_vSetBTDataType(2);
  LoadAll();
  EXPECT_EQ(7.0f, Loaded()[0].bt);
}

// A centre 20 m west of the date line: a log recorded just east of it (longitudes near -180) lies
// in the load box, and its soundings are loaded.
TEST_F(Load, ABoxAtTheDateLineReadsTheLogsAcrossIt)
{
  const double dLon = kDegPerM / cos(kLat * M_PI / 180.0);
  Plant("21030500.dqu", Log({{kLat, -180.0 + 30 * dLon, 5.0f}, {kLat + kDegPerM, -180.0 + 31 * dLon, 5.5f}}));
  Plant("21030501.dqu", Log({{kLat, -179.0, 6.0f}}));  // a degree further: outside
  LoadAll(kLat, 180.0 - 20 * dLon);
  const std::vector<Point> got = Loaded();
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(5.0f, got[0].dpt);
  EXPECT_EQ(5.5f, got[1].dpt);
}

TEST_F(Load, BlocksAndCapacity)
{
  Plant("21030500.dqu", Log(Grid(5000)));
  const struct {
    S32 before;
    S32 taken;
  } cases[] = {
      {431999 - 5000, 5000},  // 80 blocks of 62 and one of 40: all fit
      {431999 - 4999, 4960},  // the last block of 40 would pass 431999
      {431999 - 100, 62},
      {0, 5000},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
    DataFileMng.s32AddIndex = c.before;
    EXPECT_TRUE(U_DATAFILEMNG_bLoadAddDataFromFile("21030500.dqu"));
    EXPECT_EQ(c.before + c.taken, DataFileMng.s32AddIndex) << c.before;
    U_DATAFILEMNG_bLoadAddData_Finalize();
  }
  // the stage ends once past 431899: of two such logs only one is read
  Plant("21030501.dqu", Log(Grid(5000)));
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
  DataFileMng.s32AddIndex = 431999 - 100;
  const std::string log = Logged([] { EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_GetFiles(80)); });
  EXPECT_NE(std::string::npos, log.find("loading add data, buffer ran out of space, add index = 431961"));
  EXPECT_EQ(1, DataFileMng.s32FilesRead);
  EXPECT_EQ(431961, DataFileMng.s32AddIndex);
}

// Shared tiles first, then the own logs, then the shoreline points of both sources.
TEST_F(Load, OrderOfTheArrays)
{
  Fake().coastrim = true, Fake().social = true;
  Fake().tiles = {{{kLat, kLon, 9.0f, 1.0f}, {kLat, kLon + 1e-4, 9.5f, 1.0f}, {kLat, kLon + 2e-4, 0.0f, -1.0f}},
                  {{kLat + 1e-4, kLon, 9.9f, 1.0f}}};
  Fake().shoreline = {{kLat + 2e-4, kLon, 0.0f, -1.0f}, {kLat + 3e-4, kLon, 0.0f, -1.0f}};
  SetSacc(2);  // shared data and every own log
  U_DATAFILEMNG_vSetUseShoreline(2), U_DATAFILEMNG_vSetUseCrowdeepData(1), U_DATAFILEMNG_vSetUseCoastrimCard(1);
  Plant("21030500.dqu", Log(Grid(10)));
  LoadAll();
  EXPECT_EQ(DEPTHORA_DATA_USE_MODE_SOCIAL_LOCAL, DataFileMng.s32InUseDataMode);
  EXPECT_EQ(3, DataFileMng.s32AddDataPointsFromSocial);
  EXPECT_EQ(13, DataFileMng.s32AddDataPointsFromFileBeforeSD);
  EXPECT_EQ(16, DataFileMng.s32AddIndex);
  const std::vector<Point> got = Loaded();
  EXPECT_EQ(9.9f, got[2].dpt);
  EXPECT_EQ(8.0f, got[3].dpt);
  EXPECT_EQ(0.0f, got[13].dpt);  // the shared shoreline point
  EXPECT_EQ(kLat + 2e-4, got[14].lat);
  EXPECT_EQ(kLat + 3e-4, got[15].lat);
  EXPECT_TRUE(SocialDataMng.bDisplaySocialFrames);
}

// Automatic shoreline: more than 4 shoreline points of the own logs are enough.
TEST_F(Load, OwnShorelineIsEnough)
{
  Fake().coastrim = true, Fake().social = true;
  Fake().tiles = {{{kLat, kLon, 0.0f, -1.0f}}};
  Fake().shoreline = {{kLat, kLon, 0.0f, -1.0f}};
  for (int own : {5, 4}) {
    std::vector<Sounding> s = Grid(own, kLat, kLon, 0.0f);
    for (Sounding& p : s) p.hard = -1.0f;
    Plant("21030500.dqu", Log(s));
    Fake().prepares = Fake().sharedShorelineWalks = 0;
    LoadAll();
    EXPECT_EQ(own, DataFileMng.nSLcnt);
    EXPECT_EQ(own == 5 ? own : own + 2, DataFileMng.s32AddIndex) << own;
    EXPECT_EQ(own == 5 ? 0 : 1, Fake().prepares) << own;
    EXPECT_EQ(own == 5 ? 0 : 1, Fake().sharedShorelineWalks) << own;
  }
}

TEST_F(Load, ModesTakeDepthsByTheLogsAge)
{
  Fake().coastrim = true, Fake().social = true;
  std::vector<Sounding> s = Grid(3);
  Plant("21030500.dqu", Log(s, {.ts = (uint32_t)time(nullptr) - 86400}));
  SetSacc(1);  // shared data; own logs give bottom types only
  LoadAll();
  EXPECT_EQ(DEPTHORA_DATA_USE_MODE_SOCIAL, DataFileMng.s32InUseDataMode);
  std::vector<Point> got = Loaded();
  ASSERT_EQ(3u, got.size());
  for (const Point& p : got) {
    EXPECT_EQ(-1.0f, p.dpt);
    EXPECT_EQ(3.0f, p.bt);
  }
  SetSacc(2);
  LoadAll();
  got = Loaded();
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(8.0f, got[0].dpt);
  // without shared data the mode falls back to the own logs alone
  Fake().social = false;
  SetSacc(1);
  LoadAll();
  EXPECT_EQ(DEPTHORA_DATA_USE_MODE_LOCAL, DataFileMng.s32InUseDataMode);
  EXPECT_EQ(8.0f, Loaded()[0].dpt);
}

TEST_F(Load, MarkerFileLetsTheShorelineBeDrawn)
{
  Fake().coastrim = true, Fake().social = true;
  Fake().shoreline = {{kLat, kLon, 0.0f, -1.0f}};
  Shell("mkdir -p " + Root() + "/usr/korvel/dqsocial");
  strcpy(SocialDataMng.cBasePath, "/usr/korvel/dqsocial/");
  WriteBytes(Root() + "/usr/korvel/dqsocial/ojojoj.txt", {});
  Plant("21030500.dqu", Log(Grid(3)));
  const std::string log = Logged([] { LoadAll(); });
  EXPECT_NE(std::string::npos, log.find(": has ojojoj\n"));
  EXPECT_EQ(4, DataFileMng.s32AddIndex);
  EXPECT_EQ(4, DataFileMng.s32AddDataPointsFromFileBeforeSD);
  Shell("rm -rf " + Root() + "/usr/korvel/dqsocial");
}

// A budget already spent: every reading call takes one directory entry (one shared tile) and
// the next goes on from there; no log is read twice.
TEST_F(Load, BudgetAndCancel)
{
  Fake().coastrim = true, Fake().social = true;
  Fake().tiles = {{{kLat, kLon, 9.0f, 1.0f}}, {{kLat, kLon, 9.0f, 1.0f}}, {{kLat, kLon, 9.0f, 1.0f}}};
  SetSacc(2);
  for (int i = 0; i < 3; i++) Plant("2103050" + std::to_string(i) + ".dqu", Log(Grid(7, kLat + i * 1e-3)));
  U_DATAFILEMNG_vSetUseShoreline(0);
  const int calls = LoadAll(kLat, kLon, 0xFFFFFFFFu);
  // two tiles return at once (the third ends the walk), then each of the three logs and the index
  // file, then the end
  EXPECT_EQ(2 + 4 + 1, calls);
  EXPECT_TRUE(Exists(Internal() + "/index.dqi"));
  EXPECT_EQ(3, DataFileMng.s32FilesRead);
  EXPECT_EQ(3 + 21, DataFileMng.s32AddIndex);

  // cancelled from another thread between two calls: the step ends, no shoreline, TRUE
  U_DATAFILEMNG_vSetUseShoreline(1);
  Fake().shoreline = {{kLat, kLon, 0.0f, -1.0f}};
  Fake().tiles.clear();
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
  EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData_GetFiles(0xFFFFFFFFu));
  std::thread([] { DataFileMng.bLoaderCancelFlag = TRUE; }).join();
  EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_GetFiles(0xFFFFFFFFu));
  EXPECT_LE(DataFileMng.s32FilesRead, 1);
  EXPECT_EQ(0, Fake().prepares);
  EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_Finalize() || DataFileMng.s32AddIndex == 0);
}

TEST_F(Load, SharedDataWithoutADataDirectory)
{
  Fake().coastrim = true, Fake().social = true;
  Fake().tiles = {{{kLat, kLon, 9.0f, 1.0f}}};
  SetSacc(2);
  Shell("rm -rf " + Internal());
  ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
  const std::string log = Logged([] { EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_GetFiles(80)); });
  EXPECT_NE(std::string::npos, log.find("error reading data dir"));
  EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData_Finalize());
  EXPECT_EQ(1, DataFileMng.s32AddIndex);
}

TEST_F(Load, SimulationLoadsTheSurveyedTrack)
{
  U_DATAFILEMNG_vSetSimulationPosition(kLat, kLon);
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  U_DATAFILEMNG_vInit();
  U_DATAFILEMNG_vInitSimulation();
  Fake().coastrim = true, Fake().shoreline = {{kLat, kLon, 0.0f, -1.0f}};
  LoadAll();
  EXPECT_EQ(500, DataFileMng.s32AddIndex);  // the whole track lies in the box
  EXPECT_EQ(500, DataFileMng.s32SimLogIndex);
  EXPECT_EQ(500 * 20, DataFileMng.s32AddDataSize);
  for (S32 i = 0; i < 500; i++) {
    ASSERT_EQ(DataFileMng.dSimLogLat[i], DataFileMng.dAddLat[i]);
    ASSERT_EQ(DataFileMng.fSimLogDpt[i], DataFileMng.fAddDpt[i]);
    ASSERT_EQ(-1.0f, DataFileMng.fAddBT[i]);
  }
  EXPECT_EQ(0, Fake().prepares);
  double lat, lon;
  float dpt;
  ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt));
  EXPECT_EQ(DataFileMng.dSimLogLat[500], lat);
}

TEST_F(Load, OneShotLoad)
{
  Plant("21030500.dqu", Log(Grid(20)));
  Plant("21030501.dqu", Log(Grid(5, kLat + 0.5)));  // far away
  EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData(kLat, kLon));
  EXPECT_EQ(20, DataFileMng.s32AddIndex);
  DataFileMng.bLoaderCancelFlag = TRUE;  // cleared by the call itself
  EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData(kLat + 0.5, kLon));
  EXPECT_EQ(5, DataFileMng.s32AddIndex);
}

// Crafted logs a card may carry: skipped, or read no further than the file holds.
TEST_F(Load, CraftedLogs)
{
  const std::vector<Sounding> g = Grid(10);
  Bytes shortSub = Log(g);
  shortSub.resize(60);
  Bytes nanRecord = Log(g);
  PutD(nanRecord, 64, NAN), PutD(nanRecord, 64 + 32 + 8, INFINITY), PutF(nanRecord, 64 + 64 + 16, NAN);
  const struct {
    const char* name;
    Bytes bytes;
    S32 taken;
  } cases[] = {
      {"short", Bytes(40, 7), 0},
      {"version", Log(g, {.version = 9}), 0},
      {"flag", Log(g, {.hasBB = 0}), 0},
      {"check", Log(g, {.badCheck = true}), 0},
      {"sub-header", shortSub, 0},
      {"count beyond the file", Log(g, {.count = 2000000000}), 10},
      {"negative count", Log(g, {.count = -5}), 0},
      {"unknown mask bits", Log(g, {.mask = 0xF7}), 10},
      {"not a number", nanRecord, 8},  // two positions dropped; a depth not a number counts as missing
  };
  for (const auto& c : cases) {
    Shell("rm -f " + Internal() + "/*");
    Plant(std::string("x") + ".dqu", c.bytes);
    LoadAll();
    EXPECT_EQ(c.taken, DataFileMng.s32AddIndex) << c.name;
    EXPECT_LE(DataFileMng.s32AddDataSize, 20 * 10) << c.name;
    for (S32 i = 0; i < DataFileMng.s32AddIndex; i++) EXPECT_TRUE(isfinite(DataFileMng.fAddDpt[i])) << c.name;
  }
  // a data directory that is a file
  Shell("rm -rf " + Internal() + " && touch " + Internal());
  EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
  Shell("rm -f " + Internal());
}

}  // namespace

// The real shoreline reader over a generated Coastrim card in the selected card: its soundings
// follow those of the own logs.
TEST_F(Load, CoastrimCardShorelineFollowsTheOwnLogs)
{
  U_DATAFILEMNG_vSetSourcesForTest(nullptr);
  InsertCard(0);
  double n = 0, e = 0;
  LLtoUTM(UTM_WGS84, kLat, kLon, &n, &e, 32, nullptr, 1);
  coastrim::Options o;
  o.originE = (int)e - 400, o.originN = (int)n - 400;
  std::string error;
  ASSERT_TRUE(coastrim::Write(CardDir(0), o, &error)) << error;
  U_DATAFILEMNG_vSetActiveLogPath(0);
  ASSERT_TRUE(U_SHORELINEEXTRACTOR_bCoastrimSLAviable());
  Shell("mkdir -p " + CardData(0));
  WriteBytes(CardData(0) + "/21030500.dqu", Log(Grid(10)));
  U_DATAFILEMNG_vSetUseShoreline(2), U_DATAFILEMNG_vSetUseCoastrimCard(1);
  LoadAll();
  const std::vector<Point> got = Loaded();
  ASSERT_GT(got.size(), 1000u);
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(i < 10 ? 8.0f : 0.0f, got[i].dpt) << i;
    EXPECT_EQ(i < 10 ? 3.0f : -1.0f, got[i].bt) << i;
    EXPECT_TRUE(got[i].lat >= DataFileMng.dLoadLatMin && got[i].lat <= DataFileMng.dLoadLatMax) << i;
    if (HasFailure()) return;
  }
  U_DATAFILEMNG_vSetActiveLogPath(-1);
  EXPECT_FALSE(U_SHORELINEEXTRACTOR_bCoastrimSLAviable());
}
