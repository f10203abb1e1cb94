// The live map as a picture: the built-in survey track, moved to a centre and handed to the
// gridder as loaded soundings, gridded through all 25 sub-tiles as the manager drives them, and
// the same track drawn raw; each depth buffer in false colour (no value transparent) against a
// reviewed golden under tests/golden/dpl (ORNAX_UPDATE_GOLDEN=1 writes them anew).
#include <png.h>

#include <vector>

#include "dpl_fixture.h"
#include "source_path.h"
#include "testdata.h"
#include "u_mapgenerator.h"

namespace {

using namespace dpl_test;

constexpr double kCentreLat = 59.3, kCentreLon = 18.1;

struct Track {
  std::vector<double> lat, lon;
  std::vector<float> dpt, bt;
};

// The track with its first row at 120 m south-west of the centre.
Track Moved()
{
  vInitTestData();
  Track t;
  double lat0 = 0, lon0 = 0;
  for (int i = 0; i <= GetTestDataCount(); i++) {
    const double lat = GetLat(), lon = GetLong();
    const float d = (float)GetDpt();
    if (i == 0) lat0 = lat, lon0 = lon;
    t.lat.push_back(lat - lat0 + kCentreLat - 60.0 / 111177.47);
    t.lon.push_back(lon - lon0 + kCentreLon - 0.002);
    t.dpt.push_back(d);
    t.bt.push_back(-1.0f);
  }
  return t;
}

// 1/80 m (held as the grid holds it) to a colour ramp from shallow red to deep blue; none transparent.
std::vector<png_byte> FalseColour(const S16 (*d)[DQSHM_SIZE])
{
  std::vector<png_byte> rgba((size_t)DQSHM_SIZE * DQSHM_SIZE * 4, 0);
  for (int y = 0; y < DQSHM_SIZE; y++)
    for (int x = 0; x < DQSHM_SIZE; x++) {
      const S16 v = U_MAPGENERATOR_s16Depth(d[x][y]);
      if (v < 0) continue;
      const int t = v > 30 * 80 ? 255 : v * 255 / (30 * 80);
      png_byte* p = &rgba[((size_t)y * DQSHM_SIZE + x) * 4];
      p[0] = (png_byte)(255 - t), p[1] = (png_byte)(64 + t / 2), p[2] = (png_byte)t, p[3] = 255;
    }
  return rgba;
}

const S16 (*CurrentDepth())[DQSHM_SIZE] { return U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray == 1 ? 1 : 0); }

class Picture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    U_MAPGENERATOR_vInit();
  }
};

TEST_F(Picture, TrackGriddedThroughEverySubTile)
{
  const Track t = Moved();
  U_MAPGENERATOR_vMappingPrepare(kCentreLat, kCentreLon);
  int gridded = 0;
  while (MapGenerator.s16TileNext < MapGenerator.s16TotalTiles) {
    MapGenerator.s16TileProcessing = MapGenerator.s16TileNext++;
    MapGenerator.bLocalUpdate = FALSE;
    if (!U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, t.lat.data(), t.lon.data(), t.dpt.data(),
                                    t.bt.data(), (S32)t.lat.size(), FALSE, 0))
      continue;
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    int slices = 0;
    while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) ASSERT_LT(++slices, 10000);
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    gridded++;
  }
  EXPECT_GE(gridded, 2);  // the track crosses sub-tiles
  EXPECT_TRUE(DQShmGrid.bValid);
  EXPECT_FALSE(DQShmGrid.bSurfaceIsRawData);
  EXPECT_TRUE(MatchesGolden(FalseColour(CurrentDepth()), DQSHM_SIZE, "live_map_gridded"));
}

TEST_F(Picture, TrackDrawnRaw)
{
  const Track t = Moved();
  U_MAPGENERATOR_vMappingPrepare(kCentreLat, kCentreLon);
  U_MAPGENERATOR_vDrawAllRawData(t.lat.data(), t.lon.data(), t.dpt.data(), (S32)t.lat.size(), nullptr, nullptr,
                                 nullptr, 0, FALSE);
  EXPECT_TRUE(DQShmGrid.bSurfaceIsRawData);
  EXPECT_TRUE(MatchesGolden(FalseColour(CurrentDepth()), DQSHM_SIZE, "live_map_raw"));
}

}  // namespace
