// Circle pattern mode: the planned and navigated circles, the stretches sent, the pattern
// parameters, circles received from the network, and the depth-range pairs.
#include "corvio_fixture.h"
#include "t_info_seam.h"

using namespace nav_test;

namespace {

class Circle : public CorvioTest {
 protected:
  // A circle planned centred 100 m north of the boat.
  static void Plan(double radius)
  {
    // The centre has to be set before the radius, since the circle's points are computed around
    // it. A failed ASSERT leaves only this helper, not the calling test.
    const POINT centre = North(100);
    ASSERT_TRUE(T_NAV_bInitializeCircleMode(&centre));
    ASSERT_TRUE(T_NAV_bUpdateCircleModeRaidus(radius, FALSE, &g_NAV_CircleModePlanning, TRUE));
  }
};

TEST(CircleGeometry, GreatCircleDestination)
{
  // Both results start at 1 to show that they are written. Due east along the equator changes only
  // the longitude: 1000 / 6378388 * 180 / pi = 0.0089828 degrees. The tolerance is tight enough to
  // reject a mean earth radius of 6371 km, which gives 0.0089932.
  double lat = 1, lon = 1;
  vFromPointDistanceAndBearing(0, 0, 1000, 90, &lat, &lon);
  EXPECT_NEAR(lat, 0.0, 1e-12);
  EXPECT_NEAR(lon, 0.0089828, 1e-7);
}

TEST_F(Circle, StepAndPointsFollowTheRadius)
{
  struct Case {
    double radius;
    int step, points, lastIndexOffset;
  };
  // The step shrinks as the radius grows, keeping each stretch about 2.6 to 2.9 m long. At 9.144
  // m, 20 steps of 18 degrees make 360, and point 21 closes the circle at offset 0. The larger
  // circles stop at 60 points: 59 * 5 = 295 and 59 * 1 = 59.
  for (const Case c : {Case{9.144, 18, 21, 0}, Case{30.0, 5, 60, 295}, Case{150.0, 1, 60, 59}}) {
    Plan(c.radius);
    const Circle_Mode_Data& p = g_NAV_CircleModePlanning;
    EXPECT_EQ(p.s32CircleModeStepInDegree, c.step) << c.radius;
    EXPECT_EQ(p.s32CircleDirectionRight, c.points) << c.radius;
    EXPECT_EQ(p.s32CircleDirectionLeft, c.points) << c.radius;
    const POINT last = p.astCircleModeRightNavigationPointsMM[c.points - 1];
    // The index wraps past north: starting at 180, an offset of 295 gives 475 % 360 = 115.
    const POINT expected = p.astCircleModePointsMM[(p.s32CircleCurrentIndex + c.lastIndexOffset) % 360];
    EXPECT_EQ(last.x, expected.x) << c.radius;
    EXPECT_EQ(last.y, expected.y) << c.radius;
  }
}

TEST_F(Circle, PlanningStartsAtTheCirclePointNearestTheBoatWithBothHalves)
{
  Plan(30.0);
  const Circle_Mode_Data& p = g_NAV_CircleModePlanning;
  EXPECT_EQ(p.s32CircleCurrentIndex, 180);  // the boat lies south of the centre
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.nTrackPoints, 180);
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect2.nTrackPoints, 180);
  // Both halves leave from index 180 in opposite directions, the first counting down to 179 and
  // the second up to 181.
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.FTCTrackPoints[1].x, p.astCircleModePointsMM[179].x);
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect2.FTCTrackPoints[1].x, p.astCircleModePointsMM[181].x);
}

TEST_F(Circle, NoRadiusFixOrHeadingChangesNothing)
{
  Plan(30.0);
  const Circle_Mode_Data before = g_NAV_CircleModePlanning;
  EXPECT_FALSE(T_NAV_bUpdateCircleModeRaidus(1.0, FALSE, &g_NAV_CircleModePlanning, TRUE));
  H_DATABASE_vDeleteEntry(FCC("IHDG"));
  EXPECT_FALSE(T_NAV_bUpdateCircleModeRaidus(50.0, FALSE, &g_NAV_CircleModePlanning, TRUE));
  // The heading is restored before the longitude goes, so that each refusal has a single cause.
  SetFloat("IHDG", 0.0f);
  H_DATABASE_vDeleteEntry(FCC("ILON"));
  EXPECT_FALSE(T_NAV_bUpdateCircleModeRaidus(50.0, FALSE, &g_NAV_CircleModePlanning, TRUE));
  // Comparing the whole structure shows that a refused update left no field half written.
  EXPECT_EQ(memcmp(&before, &g_NAV_CircleModePlanning, sizeof before), 0);
}

TEST_F(Circle, CounterClockwiseStartSendsTheLeftStretchAndItsParameters)
{
  SetFloat("SPCR", 30.5f);
  const POINT centre = North(100);
  T_NAV_bInitializeCircleMode(&centre);
  T_NAV_bUpdateCircleModeRaidus(30.5, FALSE, &g_NAV_CircleModePlanning, TRUE);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  EXPECT_TRUE(T_NAV_bIsFTCCircleMode());
  EXPECT_TRUE(T_INFO_SEAM_bIsFTCCircleMode());
  EXPECT_EQ(g_NAV_s32CircleCurrentDirection, -1);
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  ASSERT_EQ(Sent().points.size(), (size_t)n.s32CircleDirectionLeft);
  // The left stretch counts down from index 180, so its second point lies one step below.
  // Positions are sent as whole millionths of a degree, truncated.
  EXPECT_EQ(Sent().points[1].x, (S32)(n.astCircleModePointsLL[180 - n.s32CircleModeStepInDegree].lon * 1e6));
  // 360 points, one for each degree, and one more that closes the circle.
  EXPECT_EQ(g_NAV_tFtcDPLSelectedContour.nTrackPoints, 361);
  EXPECT_EQ(g_NAV_tContourTrailix.tHeader.u32Visible, 0u);
  EXPECT_NEAR(Float("SPCN"), 30.5f, 1e-4);
  S32 dir = 0, start = 0, passed = 0;
  U32 radius = 0;
  POINT c = {};
  ASSERT_TRUE(T_NAV_bPatternModeParams(&dir, &start, &passed, &radius, &c));
  // The radius is passed on in hundredths: 30.5 * 100 = 3050.
  EXPECT_EQ(radius, 3050u);
  EXPECT_EQ(start, 180);
  EXPECT_EQ(c.y, centre.y);
  EXPECT_GE(T_NAV_CALLS_u32Count("T_CORVIO_vSendPatternModeData"), 1u);
}

TEST_F(Circle, NetworkPatternIsIgnoredWhileAnotherSourceRuns)
{
  // While a live map contour is being followed, the network's circle must not replace it. The same
  // call is accepted once the type is back to FTC_TYPE_NONE.
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
  T_NAV_vUpdateNetworkPatternMode(0, 1, 10, 0, 20.0, kBoat.x, kBoat.y);
  EXPECT_FALSE(T_NAV_bIsFTCCircleMode());
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_NONE;
  // Direction -1, start index 10 and 40 passed are stored as received and read back below.
  T_NAV_vUpdateNetworkPatternMode(0, -1, 10, 40, 20.0, kBoat.x, kBoat.y);
  EXPECT_TRUE(T_NAV_bIsFTCCircleMode());
  EXPECT_EQ(g_NAV_CircleModeNavigating.s32CircleStartIndex, 10);
  EXPECT_EQ(g_NAV_tFtcDPLSelectedContour.nTrackPoints, 361);
  S32 dir = 0, start = 0, passed = 0;
  U32 radius = 0;
  POINT c = {};
  ASSERT_TRUE(T_NAV_bPatternModeParams(&dir, &start, &passed, &radius, &c));
  EXPECT_EQ(dir, -1);
  EXPECT_EQ(passed, 40);
}

TEST_F(Circle, RemoteCirclePlansAtTheVessel)
{
  // The cursor is placed well away from the boat, so a circle centred on it by mistake would fail
  // the check.
  PlaceCursor(North(300));
  SetFloat("SPCR", 20.0f);
  T_NAV_bInitBluetoothRemoteCircleAtVessel();
  EXPECT_EQ((S32)g_NAV_CircleModePlanning.dCircleModelMMY, kBoat.y);
}

TEST_F(Circle, MaxRangeKeepsOneStepAboveTheMinimum)
{
  MESSAGE_NEW_DATA m{};
  // The unit has to be feet before the adjustment, because the tables below are looked up by unit.
  m.FourCharId = FCC("YUDP"), m.dbValue.u32Val = U_FEET, m.bValid = TRUE;
  T_NAV_vHandleNewData(&m);
  static const MENU_LIMITS limits[] = {{U_FEET, 0.0f, 500.0f, 5.0f}, {U_NONE, 0.0f, 100.0f, 1.0f}};
  static const MENU_STEP_LEVELS steps[] = {{U_FEET, 100.0f, 200.0f, 300.0f}, {U_NONE, 100.0f, 200.0f, 300.0f}};
  static const MENU_STEP_MULTIPLIER mult[] = {{U_FEET, 2, 3, 4, 5}, {U_NONE, 1, 1, 1, 1}};
  H_DATABASE_bUpdateEverythingFloat(FCC("SACX"), (F32)dConvertToInternal(10.0, D_DEPTH, U_FEET), P_NORMAL, D_DEPTH, nullptr,
                                    DB_NEVER_STALE);
  // The maximum of 10 ft lies below the minimum of 20 ft, so it is raised to the minimum plus one
  // step: 20 + 5 * 2 = 30. Database values are in internal units, hence the conversions.
  T_NAV_vAdjustMaxRange(FCC("SACX"), (F32)dConvertToInternal(20.0, D_DEPTH, U_FEET), limits, steps, mult);
  EXPECT_NEAR(dConvertFromInternal(Float("SACX"), D_DEPTH, U_FEET), 30.0, 1e-3);
}

}  // namespace
