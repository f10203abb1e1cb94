// The live-map gridder and the shared depth grid: the weight table and the sub-tile order,
// gridding over small fixtures, loading a sub-tile, the transfer into the shared grid and its
// buffer pairs, the raw display, and a reader that never sees a half-copied window.
#include <math.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "dpl_fixture.h"
#include "h_database.h"
#include "l_mutex.h"
#include "u_mapgenerator.h"

namespace {

using namespace dpl_test;

constexpr double kM = 111177.4733520388;  // metres per degree of latitude
constexpr double kCLat = 60.0, kCLon = 10.0;

double North(double m) { return kCLat + m / kM; }
double East(double m) { return kCLon + m / (kM * cos(kCLat * M_PI / 180.0)); }

class Gridder : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    memset(&DQShmGrid, 0, sizeof DQShmGrid);
    U_MAPGENERATOR_vInit();
    U_MAPGENERATOR_vMappingPrepare(kCLat, kCLon);
  }
  struct Pt {
    S32 x, y;  // decimetres from the sub-tile centre, x east, y south
    float dpt, bt;
  };
  // Points straight into the gridder, as the loader leaves them for sub-tile 0.
  static void Points(const std::vector<Pt>& pts, bool bt = false)
  {
    MapGenerator.s32MapperDataIndex = 0;
    for (const Pt& p : pts) {
      const S32 i = MapGenerator.s32MapperDataIndex++;
      MapGenerator.s32MapDataX[i] = p.x, MapGenerator.s32MapDataY[i] = p.y;
      MapGenerator.fMapDataDpt[i] = p.dpt, MapGenerator.fMapDataBT[i] = p.bt;
    }
    MapGenerator.bSubTileHasBTData = bt;
    MapGenerator.s16TileProcessing = 0;
    MapGenerator.bLocalUpdate = FALSE;
  }
  static void Interpolate()
  {
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    int calls = 0;
    while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) ASSERT_LT(++calls, 1000);
  }
  static S16 (*Current())[DQSHM_SIZE] { return U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray == 1 ? 1 : 0); }
  // The current half's depth of cell (x, y), 1/80 m, -1 none.
  static S32 At(int x, int y) { return U_MAPGENERATOR_s16Depth(Current()[x][y]); }
  static S16 (*CurrentBT())[DQSHM_SIZE] { return U_MAPGENERATOR_pBottomLayer(DQShmGrid.s32CurrentArray); }
  static bool Key(const char (&k)[5])
  {
    BOOLEAN v = FALSE;
    H_DATABASE_bFetchBoolean(FCC(k), &v, nullptr, nullptr);
    return v;
  }
};

TEST_F(Gridder, WeightsAndOrder)
{
  struct Case {
    int k;
    S32 w;
  } cases[] = {{0, 45311083},    {5, 45311083},   {12, 45311083}, {13, 45311083}, {14, 44611416}, {112, 9442783},
               {113, 9359226}, {1249, 846751}, {1250, 847871}, {11249, 10469}};
  for (const Case& c : cases) EXPECT_EQ(c.w, MapGenerator.s32IDWeights[c.k]) << c.k;
  const int x[25] = {0, 1, 1, 0, -1, -1, -1, 0, 1, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2};
  const int y[25] = {0, 0, 1, 1, 1, 0, -1, -1, -1, -1, 0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2};
  for (int n = 0; n < 25; n++) {
    EXPECT_EQ(x[n], MapGenerator.s8TileSeqX[n]) << n;
    EXPECT_EQ(y[n], MapGenerator.s8TileSeqY[n]) << n;
  }
  EXPECT_EQ(-1, MapGenerator.s32CurrentArray);
  // the start-up touches neither depth half (zero pages); each reads as no depth when taken
  EXPECT_EQ(0, DQShmGrid.s16Depth0[0][0]);
  EXPECT_EQ(0, DQShmGrid.s16Depth1[1023][1023]);
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(U_MAPGENERATOR_pDepthHalf(0)[0][0]));
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(U_MAPGENERATOR_pDepthHalf(1)[1023][1023]));
}

TEST_F(Gridder, SinglePointGivesItsDepthWithin20Metres)
{
  Points({{0, 0, 4.0f, -1.0f}});
  Interpolate();
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  int near = 0, far = 0;
  for (int x = t.s16xmin; x < t.s16xmax; x += 2)
    for (int y = t.s16ymin; y < t.s16ymax; y += 2) {
      const int d2 = ((x - 104) * 10) * ((x - 104) * 10) + ((y - 104) * 10) * ((y - 104) * 10);
      const S16 v = MapGenerator.s16SubArrayA[x][y];
      if (d2 < 40000) {
        EXPECT_EQ(320, v) << x << " " << y;
        near++;
      } else {
        EXPECT_EQ(-1, v) << x << " " << y;  // 20 to 30 m away too
        far++;
      }
    }
  EXPECT_GT(near, 100);
  EXPECT_GT(far, 100);
  // a second call after TRUE is TRUE at once
  EXPECT_TRUE(U_MAPGENERATOR_bTileMapper_V2_RunGridder(80));
}

TEST_F(Gridder, ShorelinePullsTowardsZeroButMakesNothingAlone)
{
  // a shoreline point and a 4 m point 2 m either side of cell (105, 104)
  Points({{-10, 0, 0.0f, -1.0f}, {30, 0, 4.0f, -1.0f}});
  Interpolate();
  EXPECT_EQ(80, MapGenerator.s16SubArrayA[105][104]);
  Points({{-10, 0, 0.0f, -1.0f}, {30, 0, 0.0f, -1.0f}});
  Interpolate();
  for (int x = 0; x < MAPGEN_SUBARRAY; x++)
    for (int y = 0; y < MAPGEN_SUBARRAY; y++) ASSERT_EQ(-1, MapGenerator.s16SubArrayA[x][y]);
}

TEST_F(Gridder, ShavingRemovesOnlyTheShallowest)
{
  for (const auto& [dpt, want] : {std::pair{0.1126f, -1}, std::pair{0.125f, 10}}) {
    U_MAPGENERATOR_vMappingPrepare(kCLat, kCLon);
    Points({{0, 0, dpt, -1.0f}});
    Interpolate();
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    EXPECT_FALSE(MapGenerator.bThreadOn);
    // the point lies at the sub-tile centre: map cell 507
    EXPECT_EQ(want, At(507, 507)) << dpt;
    EXPECT_EQ(want, At(510, 505)) << dpt;
  }
}

TEST_F(Gridder, LocalUpdatesAreClippedToTheMap)
{
  for (const auto& [dx, dy] : {std::pair{-500, -500}, std::pair{500, 500}}) {
    ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(North(-dy), East(dx)));
    EXPECT_EQ(dx, MapGenerator.s32LUDeltaX);
    EXPECT_EQ(dy, MapGenerator.s32LUDeltaY);
    std::vector<Pt> pts;
    for (int i = -200; i <= 200; i += 20)
      for (int j = -200; j <= 200; j += 20) pts.push_back({i, j, 5.0f, -1.0f});
    Points(pts);
    MapGenerator.bLocalUpdate = TRUE;
    Interpolate();
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    const S16* r = DQShmGrid.s16UpdateRangeLast;
    EXPECT_GE(r[0], 0);
    EXPECT_LE(r[1], 1015);
    EXPECT_GE(r[2], 0);
    EXPECT_LE(r[3], 1015);
    EXPECT_EQ(dx < 0 ? 0 : 1015, dx < 0 ? r[0] : r[1]);
    for (const S16 v : MapGenerator.s16M2MRange) EXPECT_TRUE(v >= 0 && v <= 1015);
  }
  // nothing past the map's last cell
  for (int x = 0; x < DQSHM_SIZE; x++)
    for (int y = 1015; y < DQSHM_SIZE; y++) ASSERT_EQ(-1, At(x, y));
  EXPECT_GT(At(1014, 1014), 0);
  EXPECT_GT(At(0, 0), 0);
}

TEST_F(Gridder, CancelFromAnotherTaskLeavesTheGrid)
{
  Points({{0, 0, 4.0f, -1.0f}});
  U_MAPGENERATOR_vTileMapper_V2_Setup();
  const U32 seq = DQShmGrid.u32SequencyNo;
  std::thread([] { U_MAPGENERATOR_vCancelMapping(); }).join();
  EXPECT_FALSE(U_MAPGENERATOR_bTileMapper_V2_RunGridder(80));
  EXPECT_EQ(1000, MapGenerator.s16TileNext);
  EXPECT_FALSE(MapGenerator.bThreadOn);
  EXPECT_FALSE(MapGenerator.bThreadCancelFlag);
  EXPECT_EQ(seq, DQShmGrid.u32SequencyNo);
  EXPECT_FALSE(DQShmGrid.bValid);
  EXPECT_EQ(-1, MapGenerator.s32CurrentArray);
}

// ---- Loading a sub-tile ----

struct Arrays {
  std::vector<double> lat, lon;
  std::vector<float> dpt, bt;
  void Add(double a, double o, float d, float b) { lat.push_back(a), lon.push_back(o), dpt.push_back(d), bt.push_back(b); }
  S32 n() const { return (S32)lat.size(); }
};

BOOLEAN LoadSubTile(const Arrays& active, const Arrays& added, bool useActive, U32 btType = 1)
{
  return U_MAPGENERATOR_bAddMapData(active.lat.data(), active.lon.data(), active.dpt.data(), active.bt.data(),
                                    active.n(), added.lat.data(), added.lon.data(), added.dpt.data(), added.bt.data(),
                                    added.n(), useActive, btType);
}

TEST_F(Gridder, LoadingASubTile)
{
  MapGenerator.s16TileProcessing = 0;
  Arrays none, shore;
  shore.Add(kCLat, kCLon, 0.0f, -1.0f);
  std::string log = Logged([&] { EXPECT_FALSE(LoadSubTile(none, shore, FALSE)); });
  EXPECT_NE(std::string::npos, log.find(": Only SL data in this subtile, skip!\n"));
  // 20000 in the box: every third
  Arrays many;
  for (int i = 0; i < 20000; i++) many.Add(North((i % 200) - 100), East((i / 200) - 50), 5.0f, -1.0f);
  log = Logged([&] { EXPECT_TRUE(LoadSubTile(none, many, FALSE)); });
  EXPECT_EQ(6666, MapGenerator.s32MapperDataIndex);
  EXPECT_NE(std::string::npos, log.find(": Sub Tile data requires D, s32Decimation: 3\n"));
  // the data box's edges are inside
  Arrays edge;
  edge.Add(kCLat + MapGenerator.dDataBBLatStep, kCLon - MapGenerator.dDataBBLongStep, 5.0f, -1.0f);
  edge.Add(kCLat + MapGenerator.dDataBBLatStep * 1.0001, kCLon, 5.0f, -1.0f);
  EXPECT_TRUE(LoadSubTile(none, edge, FALSE));
  EXPECT_EQ(1, MapGenerator.s32MapperDataIndex);
  EXPECT_EQ(-1370, MapGenerator.s32MapDataY[0]);
  EXPECT_EQ(-1370, MapGenerator.s32MapDataX[0]);
  // hardness loads with the layer off, but the sub-tile has no bottom type then
  Arrays hard;
  hard.Add(kCLat, kCLon, 5.0f, 3.0f);
  log = Logged([&] { EXPECT_TRUE(LoadSubTile(none, hard, FALSE, 0)); });
  EXPECT_EQ(3.0f, MapGenerator.fMapDataBT[0]);
  EXPECT_FALSE(MapGenerator.bSubTileHasBTData);
  EXPECT_NE(std::string::npos, log.find(": BT layer not on, unflagging BT data\n"));
  EXPECT_TRUE(LoadSubTile(none, hard, FALSE, 1));
  EXPECT_TRUE(MapGenerator.bSubTileHasBTData);
}

TEST_F(Gridder, AFullActiveLogLeavesNoRoom)
{
  MapGenerator.s16TileProcessing = 0;
  Arrays active, added, bad;
  for (int i = 0; i < MAPGEN_POINTS + 5; i++) active.Add(kCLat, kCLon, 5.0f, -1.0f);
  added.Add(kCLat, kCLon, 7.0f, -1.0f);
  const std::string log = Logged([&] { EXPECT_TRUE(LoadSubTile(active, added, TRUE)); });
  EXPECT_EQ(MAPGEN_POINTS, MapGenerator.s32MapperDataIndex);
  EXPECT_NE(std::string::npos, log.find("buffer ran out of space"));
  EXPECT_EQ(5.0f, MapGenerator.fMapDataDpt[MAPGEN_POINTS - 1]);
  // soundings a crafted log can carry are never gridded
  for (float d : {NAN, INFINITY, 1e9f}) bad.Add(kCLat, kCLon, d, -1.0f);
  bad.Add(NAN, kCLon, 5.0f, -1.0f);
  bad.Add(kCLat, kCLon, 5.0f, NAN);
  EXPECT_FALSE(LoadSubTile(Arrays{}, bad, FALSE));
}

TEST_F(Gridder, LocalUpdateCentreStaysOnTheMap)
{
  EXPECT_TRUE(U_MAPGENERATOR_bSetLUPos(kCLat, East(507)));
  EXPECT_EQ(507, MapGenerator.s32LUDeltaX);
  EXPECT_NEAR(East(507), MapGenerator.dLULong, 1e-9);
  const double before = MapGenerator.dLULong;
  EXPECT_FALSE(U_MAPGENERATOR_bSetLUPos(kCLat, East(508)));
  EXPECT_EQ(before, MapGenerator.dLULong);
  EXPECT_FALSE(U_MAPGENERATOR_bSetLUPos(North(508), kCLon));
  EXPECT_FALSE(U_MAPGENERATOR_bSetLUPos(NAN, kCLon));
}

// A map centred 20 m west of the date line: soundings just east of it (longitudes near -180)
// are its eastern part, at their distance, for the sub-tiles and the local window alike.
TEST_F(Gridder, AMapAtTheDateLineTakesTheSoundingsAcrossIt)
{
  const double lon = 180.0 - 20.0 / (kM * cos(kCLat * M_PI / 180.0));
  const double across = -180.0 + 30.0 / (kM * cos(kCLat * M_PI / 180.0));  // 50 m east of the centre
  U_MAPGENERATOR_vMappingPrepare(kCLat, lon);
  MapGenerator.s16TileProcessing = 0;
  Arrays east;
  east.Add(kCLat, across, 5.0f, -1.0f);
  ASSERT_TRUE(LoadSubTile(Arrays{}, east, FALSE));
  ASSERT_EQ(1, MapGenerator.s32MapperDataIndex);
  EXPECT_EQ(500, MapGenerator.s32MapDataX[0]) << "decimetres east";
  ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(kCLat, across));
  EXPECT_EQ(50, MapGenerator.s32LUDeltaX);
  MapGenerator.bLocalUpdate = TRUE;
  ASSERT_TRUE(LoadSubTile(east, Arrays{}, TRUE));
  EXPECT_EQ(0, MapGenerator.s32MapDataX[0]) << "at the window's centre";
}

// ---- The shared grid ----

TEST_F(Gridder, TransfersSwitchPairsOnAMapsFirstSubTile)
{
  memset(MapGenerator.s16SubArrayA, 0, sizeof MapGenerator.s16SubArrayA);  // a window of 0
  DQShmGrid.s16Depth0[900][900] = U_MAPGENERATOR_s16Held(55);              // left from before
  U_MAPGENERATOR_vDepthHalfWritten(0, 900, 901, 900, 901);
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 406, 406);
  EXPECT_EQ(0, DQShmGrid.s32CurrentArray);
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(DQShmGrid.s16Depth0[900][900]));
  EXPECT_EQ(0, U_MAPGENERATOR_s16Depth(DQShmGrid.s16Depth0[406][406]));
  EXPECT_EQ(10u, DQShmGrid.u32SequencyNo);
  EXPECT_TRUE(DQShmGrid.bValid);
  EXPECT_EQ((std::vector<S16>{406, 609, 406, 609}),
            std::vector<S16>(DQShmGrid.s16UpdateRangeLast, DQShmGrid.s16UpdateRangeLast + 4));
  U_MAPGENERATOR_vTransferMapResultToShmGrid(FALSE, 3, 206, 3, 206, 0, 0);
  EXPECT_EQ(11u, DQShmGrid.u32SequencyNo);
  // a window of -1 erases
  memset(MapGenerator.s16SubArrayA, 0xFF, sizeof MapGenerator.s16SubArrayA);
  U_MAPGENERATOR_vTransferMapResultToShmGrid(FALSE, 3, 206, 3, 206, 406, 406);
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(DQShmGrid.s16Depth0[500][500]));
  EXPECT_EQ(0, U_MAPGENERATOR_s16Depth(DQShmGrid.s16Depth0[100][100]));
  // a new map takes the other pair, then the first again
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  EXPECT_EQ(1, DQShmGrid.s32CurrentArray);
  EXPECT_EQ(22u, DQShmGrid.u32SequencyNo);
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  EXPECT_EQ(0, DQShmGrid.s32CurrentArray);
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(DQShmGrid.s16Depth0[100][100]));  // cleared for the new map
  U_MAPGENERATOR_vInvalidateDQLayer();
  EXPECT_EQ(42u, DQShmGrid.u32SequencyNo);
  EXPECT_FALSE(DQShmGrid.bValid);
}

TEST_F(Gridder, BottomTypeIsKeptWithoutNewValues)
{
  memset(MapGenerator.s16SubArrayA, 0, sizeof MapGenerator.s16SubArrayA);
  memset(MapGenerator.s16SubArrayA_bt, 0, sizeof MapGenerator.s16SubArrayA_bt);
  MapGenerator.s16SubArrayA_bt[10][10] = 30;
  MapGenerator.bSubTileHasBTData = TRUE;
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  EXPECT_TRUE(DQShmGrid.bValidBT);
  EXPECT_EQ(30, CurrentBT()[7][7]);
  MapGenerator.bSubTileHasBTData = FALSE;
  MapGenerator.s16SubArrayA_bt[10][10] = 77;
  U_MAPGENERATOR_vTransferMapResultToShmGrid(FALSE, 3, 206, 3, 206, 0, 0);
  EXPECT_TRUE(DQShmGrid.bValidBT);
  EXPECT_EQ(30, CurrentBT()[7][7]);
  // a map's first transfer without values clears the flag
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  EXPECT_FALSE(DQShmGrid.bValidBT);
  EXPECT_EQ(-1, CurrentBT()[7][7]);
  U_MAPGENERATOR_vInvalidateBTLayer();
  EXPECT_FALSE(DQShmGrid.bValidBT);
}

TEST_F(Gridder, OnlyABottomLayerAMapWroteIsClearedForTheNext)
{
  // A mark in both layers after they were cleared stands for pages nothing has written since:
  // maps without bottom values switch pairs and never write either layer.
  U_MAPGENERATOR_vClearBottomLayers();
  DQShmGrid.s16BT0[500][500] = DQShmGrid.s16BT1[500][500] = 0x777;
  memset(MapGenerator.s16SubArrayA, 0, sizeof MapGenerator.s16SubArrayA);
  memset(MapGenerator.s16SubArrayA_bt, 0, sizeof MapGenerator.s16SubArrayA_bt);
  MapGenerator.bSubTileHasBTData = FALSE;
  for (int map = 0; map < 2; map++) U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  EXPECT_EQ(DQShmGrid.s16BT0[500][500], 0x777);
  EXPECT_EQ(DQShmGrid.s16BT1[500][500], 0x777);
  // A map with bottom values writes its pair's layer, which the map after the next is given cleared.
  MapGenerator.s16SubArrayA_bt[10][10] = 30;
  MapGenerator.bSubTileHasBTData = TRUE;
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  const S32 pair = DQShmGrid.s32CurrentArray;
  EXPECT_EQ(CurrentBT()[7][7], 30);
  EXPECT_EQ(CurrentBT()[500][500], 0x777);
  MapGenerator.bSubTileHasBTData = FALSE;
  for (int map = 0; map < 2; map++) U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 0, 0);
  ASSERT_EQ(DQShmGrid.s32CurrentArray, pair);
  EXPECT_EQ(CurrentBT()[7][7], -1);
  EXPECT_EQ(CurrentBT()[500][500], -1);
  EXPECT_EQ((pair == 0 ? DQShmGrid.s16BT1 : DQShmGrid.s16BT0)[500][500], 0x777);
}

TEST_F(Gridder, EdgesAndTheChangeNotice)
{
  U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 4, 3, 4, 0, 0);
  EXPECT_NEAR(0.0045602763285922665, DQShmGrid.dLat[0] - kCLat, 1e-13);
  EXPECT_EQ(DQShmGrid.dLat[0], DQShmGrid.dLat[1]);
  EXPECT_NEAR(0.0046412279793956795, kCLat - DQShmGrid.dLat[2], 1e-13);
  EXPECT_EQ(DQShmGrid.dLat[2], DQShmGrid.dLat[3]);
  EXPECT_NEAR(East(516), DQShmGrid.dLong[0], 1e-12);
  EXPECT_NEAR(East(-507), DQShmGrid.dLong[2], 1e-12);
  H_DATABASE_bUpdateValueBoolean(FCC("CACD"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CALL"), FALSE, P_NORMAL);
  U_MAPGENERATOR_bSetDplUpdated();
  EXPECT_TRUE(Key("CACD"));
  EXPECT_TRUE(Key("CALL"));
}

TEST_F(Gridder, AMapsSubTilesCountOn)
{
  Points({{0, 0, 4.0f, -1.0f}});
  Interpolate();
  U_MAPGENERATOR_vTileMapper_V2_Finalize();
  EXPECT_EQ(10u, DQShmGrid.u32SequencyNo);
  EXPECT_TRUE(MapGenerator.bMapAvailable);
  Points({{0, 0, 4.0f, -1.0f}});
  MapGenerator.s16TileProcessing = 1;
  Interpolate();
  U_MAPGENERATOR_vTileMapper_V2_Finalize();
  EXPECT_EQ(11u, DQShmGrid.u32SequencyNo);
  EXPECT_EQ(320, At(507 + 203, 507));  // sub-tile 1 lies one east
  EXPECT_EQ(320, At(507, 507));
  // the changed range holds both sub-tiles
  EXPECT_LT(MapGenerator.s16M2MRange[0], 507);
  EXPECT_GT(MapGenerator.s16M2MRange[1], 710);
}

// ---- Raw display ----

TEST_F(Gridder, RawSoundings)
{
  const double lat[] = {kCLat, North(-2), North(505), North(100)}, lon[] = {kCLon, East(30), kCLon, kCLon};
  const float dpt[] = {3.0f, -0.2f, 4.0f, 6.0f};
  // an empty redraw
  U_MAPGENERATOR_vDrawAllRawData(lat, lon, dpt, 0, lat, lon, dpt, 0, TRUE);
  EXPECT_EQ((std::vector<S16>{1024, 0, 1024, 0}),
            std::vector<S16>(MapGenerator.s16M2MRange, MapGenerator.s16M2MRange + 4));
  EXPECT_EQ(0, DQShmGrid.s32CurrentArray);
  EXPECT_TRUE(DQShmGrid.bSurfaceIsRawData);
  EXPECT_EQ(10u, DQShmGrid.u32SequencyNo);
  // loaded: the centre, -0.2 m (not drawn), 505 m north (not drawn)
  U_MAPGENERATOR_vDrawAllRawData(nullptr, nullptr, nullptr, 0, lat, lon, dpt, 3, TRUE);
  EXPECT_EQ(1, DQShmGrid.s32CurrentArray);
  for (int x = 504; x <= 508; x++)
    for (int y = 504; y <= 508; y++)
      EXPECT_EQ(x >= 505 && x <= 507 && y >= 505 && y <= 507 ? 240 : -1, At(x, y)) << x << " " << y;
  EXPECT_EQ(-1, At(536, 508));
  EXPECT_EQ((std::vector<S16>{505, 508, 505, 508}),
            std::vector<S16>(DQShmGrid.s16UpdateRangeLast, DQShmGrid.s16UpdateRangeLast + 4));
  // the active log draws whatever its depth, after the loaded data
  U_MAPGENERATOR_vDrawAllRawData(lat + 1, lon + 1, dpt + 1, 1, lat, lon, dpt, 1, TRUE);
  EXPECT_EQ(-16, At(536, 508));
  // two soundings in one cell: the later wins
  const double same[] = {kCLat, kCLat};
  const double sameLon[] = {kCLon, kCLon};
  const float two[] = {1.0f, 2.0f};
  U_MAPGENERATOR_vDrawAllRawData(same, sameLon, two, 2, nullptr, nullptr, nullptr, 0, FALSE);
  EXPECT_EQ(160, At(506, 506));
  // the newest sounding at the centre: cells 506 to 508
  const U32 seq = DQShmGrid.u32SequencyNo;
  const float five[] = {1.0f, 5.0f};
  U_MAPGENERATOR_vDrawLatestRawData(same, sameLon, five, 2);
  EXPECT_EQ(400, At(508, 508));
  EXPECT_EQ(400, At(506, 506));
  EXPECT_EQ(160, At(505, 505));
  EXPECT_EQ(seq + 1, DQShmGrid.u32SequencyNo);
  EXPECT_EQ((std::vector<S16>{506, 509, 506, 509}),
            std::vector<S16>(DQShmGrid.s16UpdateRangeLast, DQShmGrid.s16UpdateRangeLast + 4));
  // a newest sounding off the map or not a number changes nothing
  const double far[] = {North(600)}, nan[] = {NAN};
  U_MAPGENERATOR_vDrawLatestRawData(far, sameLon, five, 1);
  U_MAPGENERATOR_vDrawLatestRawData(nan, sameLon, five, 1);
  U_MAPGENERATOR_vDrawLatestRawData(same, sameLon, five, 0);
  EXPECT_EQ(seq + 1, DQShmGrid.u32SequencyNo);
  // a crafted log's soundings are never drawn: not a number, or a depth the grid cannot hold
  const double badLat[] = {NAN, kCLat, kCLat}, badLon[] = {kCLon, INFINITY, kCLon};
  const float badDpt[] = {3.0f, 3.0f, 1e9f};
  U_MAPGENERATOR_vDrawAllRawData(badLat, badLon, badDpt, 3, badLat, badLon, badDpt, 3, TRUE);
  EXPECT_EQ((std::vector<S16>{1024, 0, 1024, 0}),
            std::vector<S16>(MapGenerator.s16M2MRange, MapGenerator.s16M2MRange + 4));
  EXPECT_EQ(-1, At(506, 506));
}

// A half costs memory only where depths went: cells a result leaves without depth, new maps
// switching the halves and the emptying of each never write the pages of columns no depth
// reached (those pages are made read-only here: a write there stops the test with a fault),
// and the half a new map leaves gives its pages back.
TEST_F(Gridder, CellsWithoutDepthLeaveTheirPagesUnwritten)
{
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  memset(MapGenerator.s16SubArrayA, 0xFF, sizeof MapGenerator.s16SubArrayA);  // no depth
  for (int x = 3; x < 100; x++)
    for (int y = 3; y < 206; y++) MapGenerator.s16SubArrayA[x][y] = 400;  // map columns 406 to 502
  // the whole pages of map columns 520 to 609 in both halves (zero since the set-up)
  const auto protect = [&](int prot) {
    for (S16(*h)[DQSHM_SIZE] : {DQShmGrid.s16Depth0, DQShmGrid.s16Depth1}) {
      const uintptr_t a = ((uintptr_t)&h[520][0] + page - 1) / page * page, e = (uintptr_t)&h[610][0] / page * page;
      ASSERT_EQ(0, mprotect((void*)a, e - a, prot));
    }
  };
  protect(PROT_READ);
  for (int map = 0; map < 3; map++) {
    U_MAPGENERATOR_vTransferMapResultToShmGrid(TRUE, 3, 206, 3, 206, 406, 406);
    U_MAPGENERATOR_vTransferMapResultToShmGrid(FALSE, 3, 206, 3, 206, 406, 406);
  }
  const int current = DQShmGrid.s32CurrentArray;
  EXPECT_EQ(400, At(406, 406));
  EXPECT_EQ(400, At(502, 608));
  EXPECT_EQ(-1, At(503, 406));
  EXPECT_EQ(-1, At(600, 500));
  // the half that stopped being current was emptied, its pages given back
  const S16(*idle)[DQSHM_SIZE] = U_MAPGENERATOR_pDepthHalf(1 - current);
  const uintptr_t a = ((uintptr_t)&idle[406][0] + page - 1) / page * page, e = (uintptr_t)&idle[503][0] / page * page;
  std::vector<unsigned char> in((e - a) / page);
  ASSERT_EQ(0, mincore((void*)a, e - a, in.data()));
  EXPECT_EQ(0, std::count_if(in.begin(), in.end(), [](unsigned char v) { return v & 1; })) << "pages still resident";
  EXPECT_EQ(-1, U_MAPGENERATOR_s16Depth(idle[450][406]));
  U_MAPGENERATOR_vEmptyDepthHalf(0), U_MAPGENERATOR_vEmptyDepthHalf(1);
  protect(PROT_READ | PROT_WRITE);
  EXPECT_EQ(-1, At(406, 406));
  for (int x = 0; x < DQSHM_SIZE; x++)
    for (int y = 0; y < DQSHM_SIZE; y++) ASSERT_EQ(0, DQShmGrid.s16Depth0[x][y] | DQShmGrid.s16Depth1[x][y]) << x << " " << y;
}

// A reader holding the grid's mutex always sees a window whole: every cell of it one value.
TEST_F(Gridder, ReadersNeverSeeAHalfCopiedWindow)
{
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0}, torn{0};
  constexpr TASK kReader = 40;  // a task of its own: the mutex is the tasks' nested one
  ASSERT_EQ(0, lsvc_test::StartTask(kReader, [&] {
    while (!stop) {
      L_MUTEX_LockWait(RES_DPL_BUFFER);
      if (DQShmGrid.bValid) {
        const S16(*d)[DQSHM_SIZE] = U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray == 1 ? 1 : 0);
        const S16 v = d[0][0];
        for (int x = 0; x < 203; x++)
          for (int y = 0; y < 203; y++)
            if (d[x][y] != v) {
              torn++;
              x = y = 203;
            }
        seen++;
      }
      L_MUTEX_Unlock(RES_DPL_BUFFER);
    }
  }));
  for (int k = 0; k < 200 || seen < 20; k++) {
    for (int x = 0; x < MAPGEN_SUBARRAY; x++)
      for (int y = 0; y < MAPGEN_SUBARRAY; y++) MapGenerator.s16SubArrayA[x][y] = (S16)(k % 300);
    U_MAPGENERATOR_vTransferMapResultToShmGrid(k == 0, 3, 206, 3, 206, 0, 0);
  }
  stop = true;
  ASSERT_TRUE(lsvc_test::WaitFinished(kReader));
  EXPECT_GT(seen, 0);
  EXPECT_EQ(0, torn);
}

}  // namespace
