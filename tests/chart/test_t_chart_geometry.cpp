// Chart view geometry: speed ranges and auto zoom, auto range, the course-up freeze, the vessel
// offset and the GPS state of the chart views.
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "t_chart_geometry.h"
#include "t_chart_seam.h"

using namespace chart_test;

namespace {

const double kMpsPerMph = 0.44704;

std::vector<std::string> g_notes;
int g_clears = 0;
const T_CHART_NAV_CALLS kNav = {
    .pfnRegisterChartDetailMenuItem = nullptr,
    .pfnIsChartPlusChartLeftView = nullptr,
    .pfnIsMyChartView = nullptr,
    .pfnIsMyChartMainView = nullptr,
    .pfnIsMyChartCursorView = nullptr,
    .pfnIsMyChartPlusChartView = nullptr,
    .pfnIsMyChartPlusChartLeftView = nullptr,
    .pfnIsSonarCursorView = nullptr,
    .pfnDrawChartOverlay = nullptr,
    .pfnSetNavUIError = [](const char* const* t) { g_notes.push_back(t[0]); },
    .pfnClearNavUIError = [] { g_clears++; },
    .pfnScaleBarLengths = nullptr,
    .pfnRenderLiveMap = nullptr,
    .pfnLiveMapMark = nullptr,
    .pfnWillRenderLiveMapColorBar = nullptr,
    .pfnLiveMapChanged = nullptr,
};

class ChartGeometry : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    g_notes.clear();
    g_clears = 0;
    T_CHART_SEAM_vSetNav(&kNav);
  }
  void TearDown() override
  {
    T_CHART_SEAM_vSetNav(nullptr);
    ChartTest::TearDown();
  }
  static void Mph(double mph) { SetFloat("ISOG", (float)(mph * kMpsPerMph)); }
};

TEST_F(ChartGeometry, SpeedsFallIntoRangesAndAutoZoomScales)
{
  struct Case {
    double mph;
    S32 range, scale;
  };
  for (const Case c : {Case{5.9, 0, 0}, {6, 1, 13}, {20, 1, 13}, {20.1, 2, 14}, {49, 2, 14}, {49.1, 3, 15}}) {
    EXPECT_EQ(c.range, T_CHART_s32GetSpeedRange((float)c.mph)) << c.mph;
    Mph(c.mph);
    EXPECT_EQ(c.scale, T_CHART_s32GetAutoZoomScale()) << c.mph;
  }
  EXPECT_EQ(0, T_CHART_s32GetSpeedRange(NAN));
  SetFloat("ISOG", INFINITY);  // unreadable: no automatic scale
  EXPECT_EQ(0, T_CHART_s32GetAutoZoomScale());
}

TEST_F(ChartGeometry, AutoZoomMovesOnlyAfterThreeTicksInANeighbouringRange)
{
  Mph(10);
  EXPECT_FALSE(T_CHART_bCrossSpeedRange());  // auto zoom off
  SetBool("SAZM", true);
  std::vector<bool> got;
  for (int i = 0; i < 4; i++) got.push_back(T_CHART_bCrossSpeedRange());
  EXPECT_EQ((std::vector<bool>{false, false, true, false}), got);
  // a jump of two ranges is no crossing
  Mph(60);
  got.clear();
  for (int i = 0; i < 3; i++) got.push_back(T_CHART_bCrossSpeedRange());
  EXPECT_EQ((std::vector<bool>{false, false, false}), got);
  // a one-tick flicker into the next range and back moves nothing
  Mph(30);
  EXPECT_FALSE(T_CHART_bCrossSpeedRange());
  Mph(60);
  EXPECT_FALSE(T_CHART_bCrossSpeedRange());
  EXPECT_FALSE(T_CHART_bCrossSpeedRange());
}

TEST_F(ChartGeometry, AutoRangeShowsBoatAndWaypoint)
{
  struct Case {
    POINT wpt;
    U32 w, h;
    S32 scale;
  };
  const POINT boat = {1000, 2000};
  for (const Case c : {Case{boat, 1024, 1024, 10}, {POINT{1000 + 10000000, 2000}, 1024, 1024, 25},
                       {POINT{1000 + 2048, 2000}, 1024, 768, 14}, {POINT{1000 + (1 << 20), 2000}, 1024, 768, 22}}) {
    EXPECT_EQ(c.scale, T_CHART_sGetAutoRangeScale(&boat, &c.wpt, c.w, c.h)) << c.wpt.x;
  }
}

TEST_F(ChartGeometry, OrientationByTheSetting)
{
  SetFloat("IHDG", 33.4f);
  SetFloat("ICHH", 271.6f);
  EXPECT_EQ(0, T_CHART_s32GetChartOrientationAngle(FALSE));  // no 'SCOR'
  EXPECT_EQ(272, T_CHART_s32GetChartOrientationAngle(TRUE));
  SetU32("SCOR", 1);
  EXPECT_EQ(33, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetFloat("IHDC", 40.5f);
  EXPECT_EQ(41, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetU32("SCOR", 7);  // unknown: north up
  EXPECT_EQ(0, T_CHART_s32GetChartOrientationAngle(FALSE));
  // course up while navigating: the autopilot heading, else the track
  SetU32("SCOR", 2);
  SetU32("INIP", 1);
  SetFloat("TRLX", 100.2f);
  EXPECT_EQ(100, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetU32("IPAH", 91);
  EXPECT_EQ(90, T_CHART_s32GetChartOrientationAngle(FALSE));
  // navigation over: the last angle stays
  SetU32("INIP", 0);
  SetU32("IPAH", 0);
  EXPECT_EQ(90, T_CHART_s32GetChartOrientationAngle(FALSE));
}

TEST_F(ChartGeometry, CourseUpAtRestFreezesTheFirstHeadingUntilTheBoatMoves)
{
  SetU32("SCOR", 2);
  SetFloat("ISOG", 0.1f);
  SetFloat("IHDG", 0.04f);  // too small to count
  EXPECT_EQ(0, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetFloat("IHDG", 57.0f);
  EXPECT_EQ(57, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetFloat("IHDG", 140.0f);  // the heading swings at rest: the chart stays still
  EXPECT_EQ(57, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetFloat("ISOG", (float)(2.15 / 3.6));
  EXPECT_EQ(57, T_CHART_s32GetChartOrientationAngle(FALSE));
  SetFloat("ISOG", (float)(2.17 / 3.6));
  EXPECT_EQ(140, T_CHART_s32GetChartOrientationAngle(FALSE));
}

TEST_F(ChartGeometry, VesselOffsetStaysUntilOneMphBelowTheThreshold)
{
  NAV_VIEW_INFO v = {};
  v.nWindowWidth = 600, v.nWindowHeight = 480;
  v.fBoatHeading = 0;  // north, north up: the boat moves down by a third of the height
  float dx = 0, dy = 0;
  Mph(10);
  SetFloat("SNOS", 2.2352044f);
  EXPECT_FALSE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));  // 'SVOS' missing
  SetU32("SVOS", 1);
  ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));
  EXPECT_NEAR(0, dx, 0.01);
  EXPECT_NEAR(160, dy, 0.01);
  SetFloat("OSYS", -500.0f);  // the offset in use
  for (double mph : {4.5, 4.05}) {
    Mph(mph);
    ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));
    EXPECT_NEAR(160, dy, 0.01) << mph;
  }
  Mph(3.95);
  ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));
  EXPECT_EQ(0, dy);
  // heading east: the ray meets the side at a third of the width
  Mph(10);
  v.fBoatHeading = 90;
  ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));
  EXPECT_NEAR(200, dx, 0.01);
  EXPECT_NEAR(0, dy, 0.01);
  v.nWindowHeight = 0;
  EXPECT_FALSE(T_CHART_bGetVesselOffsetPixelDistance(&v, &dx, &dy, FALSE));
}

TEST_F(ChartGeometry, HeldOffsetCourse)
{
  float a = 0;
  EXPECT_FALSE(T_CHART_bGetVesselOffsetAngle(TRUE, 10, FALSE, &a));
  SetFloat("OMLC", -380.0f);
  ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 10, FALSE, &a));
  EXPECT_EQ(10, a);
  SetFloat("OMLC", 10.0f);
  SetFloat("OMPC", 12.0f);
  ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 14, FALSE, &a));
  EXPECT_EQ(10, a);  // held within 15 degrees
  EXPECT_EQ(1u, U32Item("OMCC"));
  ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 30, FALSE, &a));
  EXPECT_EQ(30, a);
  EXPECT_EQ(0u, U32Item("OMCC"));
}

TEST_F(ChartGeometry, GpsStateNotes)
{
  S32 lat = 0, lon = 0;
  float hdg = 0;
  for (int i = 0; i < 7; i++) EXPECT_FALSE(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg));
  EXPECT_TRUE(g_notes.empty());
  EXPECT_FALSE(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg));
  EXPECT_EQ((std::vector<std::string>{"No GPS Receiver Connected"}), g_notes);
  EXPECT_EQ(GPS_STATE_NO_RECEIVER, T_CHART_eGPSState());
  // the fix item and a fix clear it
  SetU32("IPFI", 1);
  SetS32("ILAT", 5000);
  SetS32("ILON", -7000);
  SetFloat("IHDG", 12.5f);
  EXPECT_TRUE(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg));
  EXPECT_EQ(GPS_STATE_FIX, T_CHART_eGPSState());
  EXPECT_EQ(1, g_clears);
  EXPECT_EQ(5000, lat);
  EXPECT_EQ(-7000, lon);
  EXPECT_EQ(12.5f, hdg);
  // losing the fix in the fix state keeps the state
  SetU32("IPFI", 0);
  for (int i = 0; i < 12; i++) EXPECT_TRUE(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg));
  EXPECT_EQ(GPS_STATE_FIX, T_CHART_eGPSState());
  EXPECT_EQ(1u, g_notes.size());
}

TEST_F(ChartGeometry, AValidItemWithoutFixShowsNoPositionFix)
{
  S32 lat = 0, lon = 0;
  float hdg = 0;
  SetU32("IPFI", 0);
  for (int i = 0; i < 9; i++) EXPECT_TRUE(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg));
  EXPECT_EQ((std::vector<std::string>{"No GPS Position Fix"}), g_notes);
  EXPECT_EQ(GPS_STATE_NO_FIX, T_CHART_eGPSState());
}

TEST_F(ChartGeometry, WrapAcrossTheDateLine)
{
  EXPECT_EQ(-20038299, T_CHART_ptWrapMM(20038301, 0).x);
  EXPECT_EQ(20038299, T_CHART_ptWrapMM(-20038301, 0).x);
  EXPECT_EQ(20038300, T_CHART_ptWrapMM(20038300, 0).x);
  EXPECT_EQ(15433198, T_CHART_ptWrapMM(0, 16000000).y);
  EXPECT_EQ(-15433198, T_CHART_ptWrapMM(0, -16000000).y);
}

TEST_F(ChartGeometry, NoLayersGiveNoContourPaths)
{
  char paths[16];
  memset(paths, 'x', sizeof paths);
  EXPECT_EQ(0, T_CHART_nGetFTCPaths(paths));
  EXPECT_EQ(0, paths[0]);
  EXPECT_EQ(0, paths[8]);
}

}  // namespace
