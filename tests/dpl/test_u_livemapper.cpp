// The live-map manager: re-centring on the boat and on the chart, the manual location, the depth
// offset, deletion and the cursor test over the shared grid, the follow-the-contour searches by
// trace mode, and requests of other tasks racing with loads and recording.
#include <math.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dpl_task_fixture.h"
#include "l_mutex.h"
#include "live_grid.h"
#include "u_mapgenerator.h"

using namespace dpl_test;

namespace {

constexpr double kLatPerM = 8.99462786704589e-06;
int s_runs[NUM_TASKS + 1];  // how often each table task's body ran in this program

class Manager : public LiveTask {
 protected:
  void SetUp() override
  {
    LiveTask::SetUp();
  }
  void TearDown() override
  {
    L_MUTEX_LockWait(RES_DPL_BUFFER);
    DQShmGrid.bSurfaceIsRawData = FALSE;
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    LiveTask::TearDown();
  }
  // Runs the manager until the map around the centre is built (at most n calls).
  static void Settle(int n = 60)
  {
    for (int i = 0; i < n; i++) {
      U_LIVEMAPPER_bUpdateManager();
      if (!LiveMapper.bIsMapping && LiveMapper.s16MapperCurrentAction == 0 && LiveMapper.s16MapperActionRequest == 0) return;
    }
  }
  static void Centre(double lat, double lon)
  {
    U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
    Settle();
    ASSERT_TRUE(LiveMapper.bCPosSet);
    ASSERT_DOUBLE_EQ(LiveMapper.dSetLat, lat);
  }
  static void Sounding(double lat, double lon, float depth = 10.0f)
  {
    U_LIVEMAPPER_bProcessNewData(lat, lon, depth, -1.0f, -1.0f);
    U_LIVEMAPPER_vAutomationManager();
  }
};

TEST_F(Manager, TheAutoLocationRecentresBeyondOneAndAQuarterSubTiles)
{
  Centre(kLat, kLon);
  Sounding(kLat + 250 * kLatPerM, kLon);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_NULL) << "250 m keeps the map";
  Sounding(kLat + 260 * kLatPerM, kLon);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP);
  EXPECT_DOUBLE_EQ(LiveMapper.dClickLat, kLat + 260 * kLatPerM);
  Settle();
  EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, kLat + 260 * kLatPerM);
  // the frame is 507.5 m each way
  EXPECT_NEAR((LiveMapper.dSetLatMax - LiveMapper.dSetLat) / kLatPerM, 507.5, 1e-6);
  EXPECT_NEAR((LiveMapper.dSetLong - LiveMapper.dSetLongMin) * cos(LiveMapper.dSetLat * M_PI / 180) * 20011945.203366984 / 180,
              507.5, 1e-6);
}

// Across the date line the boat's distance from the centre is the short way round.
TEST_F(Manager, TheBoatAcrossTheDateLineFromTheCentreIsNear)
{
  const double perM = kLatPerM / cos(kLat * M_PI / 180.0);
  Centre(kLat, 180.0 - 50 * perM);
  Sounding(kLat, -180.0 + 50 * perM);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_NULL) << "100 m east keeps the map";
  Sounding(kLat, -180.0 + 300 * perM);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP) << "350 m east";
}

TEST_F(Manager, TheManualLocationKeepsTheFirstCentre)
{
  LiveMapper.s32MappingLocation = DEPTHORA_MAPPING_LOCATION_MANUAL;
  Sounding(kLat, kLon);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP);
  Settle();
  EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, kLat);
  Sounding(kLat + 2000 * kLatPerM, kLon);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_NULL);
  EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(kLat + 2000 * kLatPerM, kLon)) << "nor does the chart move it";
}

TEST_F(Manager, TheMapFollowsTheChartTwoSecondsAfterItRests)
{
  Centre(kLat, kLon);
  const double lat = kLat + 300 * kLatPerM;
  // recording with live data: nothing
  s_bDepthoraOn = TRUE, s_s32HasLiveDataCnt = 30;
  EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(lat, kLon));
  EXPECT_FALSE(s_bPendingMappingTrigger.load());
  s_bDepthoraOn = FALSE, s_s32HasLiveDataCnt = 0;
  EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(kLat + 100 * kLatPerM, kLon)) << "near the centre";
  EXPECT_TRUE(U_LIVEMAPPER_vUpdateChartCenterPosition(lat, kLon));
  Ticks(10);
  EXPECT_TRUE(U_LIVEMAPPER_vUpdateChartCenterPosition(lat + 10 * kLatPerM, kLon)) << "it moved again: the count restarts";
  Ticks(19);
  EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, kLat);
  Ticks(1);
  EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, lat + 10 * kLatPerM);
}

TEST_F(Manager, TheDepthOffsetIsTakenFromEachDepth)
{
  NotifyF("SCLO", 0.5f);
  U_LIVEMAPPER_bProcessNewData(kLat, kLon, 10.0f, -1.0f, -1.0f);
  NotifyF("SCLO", 0.0f);
  U_LIVEMAPPER_bProcessNewData(kLat + kLatPerM, kLon, 10.0f, -1.0f, -1.0f);
  ASSERT_EQ(DataFileMng.s32ActiveLogIndex, 2);
  EXPECT_FLOAT_EQ(DataFileMng.fActiveLogDpt[0], 9.5f);
  EXPECT_FLOAT_EQ(DataFileMng.fActiveLogDpt[1], 10.0f);
}

TEST_F(Manager, DeletionWidensTheDiameterAndRedrawsOnlyWhenSomethingWent)
{
  Gps() = false;  // the requests are served all the same
  const double lonPerM = kLatPerM / cos(kLat * M_PI / 180);
  for (double east : {0.0, 6.0, 20.0}) ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(kLat, kLon + east * lonPerM, 5.0f, -1, -1));
  U_LIVEMAPPER_vDeleteDataAndRefresh(kLat, kLon, 10.0);
  EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 3) << "handed to the task";
  Ticks(1);
  EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 1) << "7.5 m around the point";
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_DATA);
  LiveMapper.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_NULL;
  U_LIVEMAPPER_vDeleteDataAndRefresh(kLat + 0.01, kLon, 10.0);
  U_LIVEMAPPER_vDeleteDataAndRefresh(NAN, kLon, 10.0);  // dropped
  Ticks(1);
  EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 1);
  EXPECT_EQ(LiveMapper.s16MapperActionRequest, DEPTHORA_MAPPING_ACTION_REQUEST_NULL);
}

TEST_F(Manager, TheCursorTestLooksAtTheSquareOfItsDiameter)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  DQShmGrid.dLat[0] = DQShmGrid.dLat[1] = 58.0, DQShmGrid.dLat[2] = DQShmGrid.dLat[3] = 57.0;
  DQShmGrid.dLong[0] = DQShmGrid.dLong[1] = 12.0, DQShmGrid.dLong[2] = DQShmGrid.dLong[3] = 11.0;
  DQShmGrid.s32CurrentArray = 1;
  U_MAPGENERATOR_vEmptyDepthHalf(1);
  S16* other = &U_MAPGENERATOR_pDepthHalf(0)[0][0];  // depth 0 everywhere: it is not looked at
  std::fill(other, other + DQSHM_SIZE * DQSHM_SIZE, U_MAPGENERATOR_s16Held(0));
  U_MAPGENERATOR_vDepthHalfWritten(0, 0, DQSHM_SIZE, 0, DQSHM_SIZE);
  U_MAPGENERATOR_pDepthHalf(1)[500][600] = U_MAPGENERATOR_s16Held(80);
  U_MAPGENERATOR_vDepthHalfWritten(1, 500, 501, 600, 601);
  DQShmGrid.bSurfaceIsRawData = FALSE;
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  // cell centres lie at whole grid units from the edges
  const auto cell = [](double x, double y) { return std::pair<double, double>{58.0 - y / 1024, 11.0 + x / 1024}; };
  EXPECT_FALSE(U_LIVEMAPPER_bRawDataCloseToCursor(cell(500, 600).first, cell(500, 600).second, 0)) << "not raw data";
  DQShmGrid.bSurfaceIsRawData = TRUE;
  struct Case {
    double x, y, diameter;
    bool found;
  } cases[] = {{500, 600, 0, true},   {501, 600, 0, false}, {500, 599, 0, false}, {501, 601, 2, true},
               {502, 600, 2, false},  {503, 600, 5, true},  {-3000, 600, 4, false}, {500, 600, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(U_LIVEMAPPER_bRawDataCloseToCursor(cell(c.x, c.y).first, cell(c.x, c.y).second, c.diameter) == TRUE, c.found)
        << c.x << "," << c.y << " d " << c.diameter;
  EXPECT_FALSE(U_LIVEMAPPER_bRawDataCloseToCursor(NAN, 11.5, 3));
}

// A grid around the live map's centre holding a depth contour, a hardness contour or none, both
// along column 508 (the cursor's cell, 507, lies on them).
void ContourGrid(bool depth, bool bottom)
{
  live_grid::ForTracing(kLat, kLon);
  live_grid::Write(400, 620, 400, 620, [&](int x, int) { return depth && x >= 508 ? 5.0 : 3.0; },
                   [&](int x, int) { return bottom && x >= 508 ? 90.0 : 40.0; });
  if (!bottom) DQShmGrid.bValidBT = FALSE;
}

TEST_F(Manager, FollowTheContourSearchesByTraceMode)
{
  struct Case {
    S32 mode;
    bool depth, bottom;
    const char* asked;
    S32 result;
  } cases[] = {{1, false, false, "D", 0}, {2, false, false, "B", 0}, {3, false, false, "BD", 0},
               {4, false, false, "DB", 0}, {1, true, false, "D", 1},  {2, false, true, "B", 2},
               {3, true, true, "B", 2},    {4, true, true, "D", 1},   {3, true, false, "BD", 1}};
  for (const Case& c : cases) {
    ContourGrid(c.depth, c.bottom);
    S32 result = -1;
    const std::string log = dpl_test::Logged([&] { result = U_LIVEMAPPER_s32GetFTCContour(kLat, kLon, 1.0, c.mode, 20); });
    EXPECT_EQ(result, c.result) << c.mode;
    EXPECT_EQ(live_grid::TracerSearches(log), c.asked) << c.mode;
  }
  // a segment grows from the first trace's point in the mode in force
  memset(&MapGenerator_FTCData, 0, sizeof MapGenerator_FTCData);
  MapGenerator_FTCData.s32FTCSideSelected = -1;
  EXPECT_FALSE(U_LIVEMAPPER_bExtendFTCContourSeg(kLat, kLon, 2, 3.0, 1.0)) << "no first trace";
  ContourGrid(true, false);
  ASSERT_EQ(U_LIVEMAPPER_s32GetFTCContour(kLat, kLon, 1.0, 1, 20), 1);
  ASSERT_TRUE(U_LIVEMAPPER_bUpdateFTCContourSeg(1, 1, 0.0));
  DQShmFTCResult.s32FTCStatus = 0;
  EXPECT_TRUE(U_LIVEMAPPER_bExtendFTCContourSeg(kLat, kLon, 2, 3.0, 1.0));
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, 2);
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
  EXPECT_GT(DQShmFTCResult.s32FTCPointsB, 0);
  EXPECT_TRUE(DQShmFTCResult.bFTCRouteHasOffset);
}

// Deletions and closes of the log from other threads while the task loads, grids and records:
// every store operation stays in the task's thread (ThreadSanitizer finds no race).
TEST_F(Manager, RequestsFromOtherThreadsRaceWithLoadsAndRecording)
{
  Sensors(kLat, kLon, 8.0f);
  Notify("CDPL", 1);
  // each thread a task of its own, as the unit's tasks are (the service layer's locks are per task)
  std::atomic<bool> stop{false};
  ASSERT_EQ(lsvc_test::StartTask(DEPTHORALIVETASK, [&] { T_DEPTHORA_LIVE_vTickLoopForTest(&stop); }), 0);
  while (!T_DEPTHORA_LIVE_bTaskRunning()) std::this_thread::yield();
  std::atomic<int> closed{0}, dated{0};
  const TASK others[3] = {(TASK)(DEPTHORALIVETASK + 1), (TASK)(DEPTHORALIVETASK + 2), (TASK)(DEPTHORALIVETASK + 3)};
  for (int t = 0; t < 3; t++)
    ASSERT_EQ(lsvc_test::StartTask(others[t], [&, t] {
      for (int i = 0; i < 20; i++) {
        if (t == 0) {
          // each close is taken up by the task and answered well within its wait; the first,
          // once a sounding is in the log, makes a dated log
          while (i == 0 && SizeOf(Internal() + "/actvelog.dqu") < 64 + 32) usleep(1000);
          const auto t0 = std::chrono::steady_clock::now();
          if (U_LIVEMAPPER_bCloseLog()) dated++;
          if (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(4)) closed++;
        } else {
          // beside the track, so that the soundings the closes keep stay
          U_LIVEMAPPER_vDeleteDataAndRefresh(kLat + i * kLatPerM, kLon + 100 * kLatPerM, 4.0);
        }
        U_LIVEMAPPER_vUpdateChartCenterPosition(kLat + 300 * (i % 3) * kLatPerM, kLon);
        (void)U_LIVEMAPPER_bIsRecordingOn();
        usleep(2000);
      }
    }), 0);
  for (int i = 0; i < 40; i++) {
    Sensors(kLat + i * 2 * kLatPerM, kLon, 8.0f + 0.1f * (float)i);
    usleep(3000);
  }
  for (TASK t : others) ASSERT_TRUE(lsvc_test::WaitFinished(t, ++s_runs[t]));
  stop = true;
  ASSERT_TRUE(lsvc_test::WaitFinished(DEPTHORALIVETASK, ++s_runs[DEPTHORALIVETASK]));
  EXPECT_EQ(U_LIVEMAPPER_s32PendingRequests(nullptr, 0), 0) << "every request was taken up";
  EXPECT_EQ(closed.load(), 20);
  EXPECT_EQ(dated.load(), 1);
  int logs = 0;
  for (const std::string& n : List(Internal())) logs += U_DQFORMAT_bIsDatedLogName(n.c_str()) ? 1 : 0;
  EXPECT_EQ(logs, 1);
}

}  // namespace
