// Follow the contour per source: the path sent and drawn, reverse and extension, the refused
// short extensions, the minimum-depth question, the follow menu and the end of following.
#include "livemap_grid.h"
#include "corvio_fixture.h"

using namespace nav_test;

namespace {

FTC_CONTOUR* const kSelection = (FTC_CONTOUR*)0x1000;
FTC_CONTOUR* const kTrack = (FTC_CONTOUR*)0x2000;

// Degrees of a point some metres north and east of the boat.
POSITION Deg(double northM, double eastM)
{
  return MMToDegrees(Offset(kBoat, northM, eastM));
}

class Ftc : public CorvioTest {
 protected:
  // A lake-map selection of n points 20 m apart going north, with its depths.
  void LakeSelection(int n, S32 depth = 100)
  {
    g_NAV_tFTCData.s32FtcType = FTC_TYPE_LAKE_MAP;
    g_NAV_pContourAddr = kSelection;
    g_NAV_anDeeperFlag[0] = 1, g_NAV_anDeeperFlag[1] = -1;
    strcpy(g_NAV_achPickText, "12 ft");
    Lake().pRequestResult = kTrack;
    Lake().lakeTrack.clear();
    for (int i = 0; i < n; i++) {
      const POSITION p = Deg(20.0 * i, 0);
      Lake().lakeTrack.push_back(FTC_POINT{(S32)(p.lon * 1e6), (S32)(p.lat * 1e6)});
    }
    Lake().lakeDepths.assign((size_t)n, depth);
  }
  void SetUp() override
  {
    CorvioTest::SetUp();
    LiveMapReset();
  }
  // The live map's two sides as a trace leaves them: published n points stepM apart, A north
  // and B east of the boat, and the traced cells a route is built from.
  static void LiveList(int n, double stepM)
  {
    g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
    LiveMapSegments(n, (int)stepM);
    DQShmFTCResult.s32FTCPointsA = DQShmFTCResult.s32FTCPointsB = n;
    for (int i = 0; i < n && i < DQ_FTC_RESULT_POINTS; i++) {
      const POSITION p = Deg(stepM * i, 0), q = Deg(0, stepM * i);
      DQShmFTCResult.dLatA[i] = p.lat, DQShmFTCResult.dLonA[i] = p.lon;
      DQShmFTCResult.dLatB[i] = q.lat, DQShmFTCResult.dLonB[i] = q.lon;
    }
  }
  static void Engine(int n)
  {
    g_NAV_tFTCData.s32FtcType = FTC_TYPE_ENGINE;
    g_NAV_anDeeperFlag[0] = 1, g_NAV_anDeeperFlag[1] = -1;
    Answers().engine.clear();
    for (int i = 0; i < n; i++) {
      const POSITION p = Deg(20.0 * i, 0);
      Answers().engine.push_back(FTC_ENGINE_POINT{(float)p.lat, (float)p.lon});
    }
  }
  static std::vector<S32> AlarmCommands()
  {
    std::vector<S32> out;
    for (const AlarmMailRecord& a : Alarms())
      if (a.priority == FTC_MINDEPTH_ALARM) out.push_back(a.cmd);
    return out;
  }
  static const TRAILIX_HEADER& Path() { return g_NAV_tContourTrailix.tHeader; }
};

TEST_F(Ftc, LakeMapStartSendsMicroDegreesAndDrawsMetres)
{
  LakeSelection(5);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(std::string(Path().sName, 12), "CONTOUR TRLX");
  EXPECT_EQ(Path().nCount, 5u);
  EXPECT_EQ(Path().u32Visible, 1u);
  ASSERT_EQ(Sent().points.size(), 5u);
  EXPECT_EQ(Sent().points[4].y, Lake().lakeTrack[4].y);
  EXPECT_EQ(Sent().name, "12 ft");
  EXPECT_NEAR(g_NAV_tContourTrailix.aTrackPoints[4].y, Offset(kBoat, 80, 0).y, 2);
  EXPECT_EQ(g_NAV_tFTCData.pCorvioStructAddr, kTrack);
  EXPECT_EQ(g_NAV_pContourAddr, nullptr);
  EXPECT_EQ(Lake().cleared, std::vector<FTC_CONTOUR*>{kSelection});
  EXPECT_EQ(Lake().s32RequestWidth, 15);
  EXPECT_FALSE(T_NAV_ITEM_bTrue("ICAC"));
}

// The track requests, clears, highlights and reads hold the picture lock and inside it the
// chart-sources lock, as every chart render does; the request asks for depths, no smoothing, a
// knot window of 15 m beyond the offset.
TEST_F(Ftc, EveryLakeMapCallHoldsTheChartLocks)
{
  LakeSelection(4);
  T_NAV_vHandleGoTo_ShowFollowContour();
  EXPECT_EQ(Lake().pSelection, kSelection);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_2);
  EXPECT_EQ(Lake().s32RequestOption, 2);
  EXPECT_EQ(Lake().pRequestObject, kSelection);
  EXPECT_EQ(Lake().nSmooth, 0);
  EXPECT_EQ(Lake().nWantDepths, 1);
  EXPECT_EQ(Lake().pHighlighted, kTrack);
  Lake().pRequestResult = (FTC_CONTOUR*)0x3000;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE);
  EXPECT_EQ(Lake().s32RequestOption, 4);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_END);
  T_NAV_vClearContour();
  EXPECT_GE(Lake().nCalls, 8);
  EXPECT_EQ(Lake().nCallsUnlocked, 0);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_CHART_GENERIC), 0u) << "given back";
}

TEST_F(Ftc, LakeMapReverseKeepsTheDrawnOrderAndReversesTheSentList)
{
  LakeSelection(4);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  const POINT firstDrawn = g_NAV_tContourTrailix.aTrackPoints[0];
  Lake().pRequestResult = (FTC_CONTOUR*)0x3000;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE);
  EXPECT_EQ(g_NAV_tFTCData.nOffsetSign, -1);
  EXPECT_EQ(g_NAV_tContourTrailix.aTrackPoints[0].y, firstDrawn.y);
  EXPECT_EQ(g_NAV_tFTCData.astCtrPoints[0].y, Lake().lakeTrack[3].y);
  EXPECT_EQ(g_NAV_tFTCData.astCtrPoints[3].y, Lake().lakeTrack[0].y);
}

TEST_F(Ftc, FailedLakeMapStartsClickBadAndKeepTheSelection)
{
  LakeSelection(4);
  Lake().pRequestResult = nullptr;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Lake().pRequestResult = kSelection;  // the same object back: released, refused
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_2);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(g_NAV_pContourAddr, kSelection);
  EXPECT_EQ(CorvioCount("U_CORVIO_vFollowContour"), 0u);
}

TEST_F(Ftc, LakeMapPointUnderFiveFeetAsksTheMinimumDepthQuestion)
{
  LakeSelection(4);
  Lake().lakeDepths[2] = 49;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  const std::vector<AlarmMailRecord> a = Alarms();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].cmd, CMD_ID_SET_EXT_ALARM);
  EXPECT_EQ(a[0].priority, FTC_MINDEPTH_ALARM);
  EXPECT_EQ(a[0].text, "The selected path is below 5ft. Do you want to continue?");
  EXPECT_EQ(a[0].left, "No");
  EXPECT_EQ(a[0].right, "Yes");
  // "No" while the autopilot follows the contour stops it.
  SetU32("IPMD", 9);
  a[0].leftAction();
  EXPECT_EQ(CorvioCount("U_CORVIO_vStopGoto"), 1u);
  EXPECT_EQ(U32Item("IPRP"), (U32)FALSE);
  EXPECT_EQ(AlarmCommands(), std::vector<S32>{CMD_ID_CLEAR_ALARM});
}

TEST_F(Ftc, LiveMapMinimumDepthCountsTheWaterLevelOffset)
{
  struct Case {
    double depth;
    S32 expected;
  };
  // the map holds 1/80 m: 1.4125 m and 1.4375 m either side of 5 ft less the offset
  for (const Case c : {Case{1.4125, CMD_ID_SET_EXT_ALARM}, Case{1.4375, CMD_ID_CLEAR_ALARM}}) {
    T_NAV_CORVIO_FTC_vResetForTest();
    SetFloat("SCLO", 0.1f);
    MESSAGE_NEW_DATA m{};
    m.FourCharId = FCC("SCLO"), m.dbValue.fVal = 0.1f, m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
    LiveList(10, 20.0);
    LiveMapDepth(c.depth);
    Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
    EXPECT_EQ(AlarmCommands(), std::vector<S32>{c.expected}) << c.depth;
  }
}

// A new water-level offset while a live-map contour is followed: the minimum-depth alarm is
// checked again with it, and the autopilot's label shows the contour depth plus the offset in feet.
TEST_F(Ftc, WaterLevelChangeRechecksTheDepthAndRelabelsTheContour)
{
  const auto waterLevel = [](float metres) {
    SetFloat("SCLO", metres);
    MESSAGE_NEW_DATA m{};
    m.FourCharId = FCC("SCLO"), m.dbValue.fVal = metres, m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  };
  waterLevel(0.0f);
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_CORVIO_vUpdateContourStr"), 0u) << "no contour followed";
  LiveList(10, 20.0);
  g_NAV_nPickDepthActual = 12;
  LiveMapDepth(1.6);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  AlarmCommands();
  struct Case {
    float metres;
    S32 alarm;
    const char* label;
  } cases[] = {{-1.0f, CMD_ID_SET_EXT_ALARM, "8 feet"}, {0.5f, CMD_ID_CLEAR_ALARM, "13 feet"}, {-5.0f, CMD_ID_SET_EXT_ALARM, "0 feet"}};
  for (const Case& c : cases) {
    waterLevel(c.metres);
    EXPECT_EQ(AlarmCommands(), std::vector<S32>{c.alarm}) << c.metres;
    EXPECT_EQ(T_NAV_CORVIO_NBR_pSent()->contourLabel, c.label) << c.metres;
  }
}

TEST_F(Ftc, LiveMapReverseReversesBothListsAndExtensionMapsTheTarget)
{
  LiveList(10, 20.0);
  LiveMapContour(true, false);  // the contour runs along A's column
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, 1);
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
  const POINT last = g_NAV_tContourTrailix.aTrackPoints[9];
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE);
  EXPECT_EQ(g_NAV_tContourTrailix.aTrackPoints[0].y, last.y);
  // Target 2 after the reverse is point n - 1 - 2 = 7 of the reversed path, then one on: 8,
  // which is A's cell 1, 20 m north of the boat. The contour is traced again from there.
  Answers().u32TargetIndex = 2;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_EXTEND);
  EXPECT_EQ(MapGenerator_FTCData.s32HitX, 507);
  EXPECT_EQ(MapGenerator_FTCData.s32HitY, 507 - 20);
  EXPECT_EQ(MapGenerator_FTCData.s32FTCSideSelected, 2);  // the other list after a reverse
  EXPECT_GT(DQShmFTCResult.s32FTCPointsB, 0);
  EXPECT_EQ(CorvioCount("U_CORVIO_vExtendFTContour"), 1u);
}

// A contour traced on the live map through the boat, north-south with deeper water east: the
// follow menu's two choices lie along it, A running north and B south.
TEST_F(Ftc, TracedLiveMapSidesBecomeTheChoicesAlongTheContour)
{
  LiveMapContour(true, false);
  POSITION boat{};
  nv_MeterToDegr(&kBoat, &boat);
  ASSERT_EQ(U_LIVEMAPPER_s32GetFTCContour(boat.lat, boat.lon, 1.0, 1, 0), 1);
  EXPECT_EQ(DQShmFTCResult.s32FTCStatus, DQ_FOLLOW_CONTOUR_QUERY_RESULT);
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
  T_NAV_vHandleGoTo_ShowFollowContour();
  for (const auto& [choice, north] : {std::pair{&g_NAV_tFtcDPLContourSelect1, true}, {&g_NAV_tFtcDPLContourSelect2, false}}) {
    ASSERT_EQ(choice->nTrackPoints, 60) << north;
    const FTC_POINT* p = choice->pFTCTrackPoints;
    for (int i = 0; i < choice->nTrackPoints; i++) ASSERT_NEAR(p[i].x, kBoat.x, 2) << north << " " << i;
    EXPECT_NEAR(p[0].y, kBoat.y, 2) << "from the boat's cell";
    EXPECT_EQ(p[59].y > p[0].y, north) << "chart metres grow northwards";
  }
}

TEST_F(Ftc, ShortLiveMapExtensionsAreRefusedUntilANewStart)
{
  LiveList(10, 20.0);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  LiveList(3, 1.0);  // 2 m: under 15 ft
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_EXTEND);
  EXPECT_EQ(CorvioCount("U_CORVIO_vExtendFTContour"), 0u);
  LiveList(10, 20.0);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_EXTEND);  // the last segment was reached
  EXPECT_EQ(CorvioCount("U_CORVIO_vExtendFTContour"), 0u);
  EXPECT_EQ(Path().nCount, 10u);
}

TEST_F(Ftc, EngineExtensionAfterReverseUsesItsOwnIndexRule)
{
  Engine(10);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_2);
  EXPECT_EQ(Sent().name, "0 feet");
  EXPECT_EQ(g_NAV_tFTCData.nOffsetSign, -1);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE);
  struct Case {
    U32 target;
    int expected;  // n - max(i - 2, 0), at most n - 1
  };
  for (const Case c : {Case{5, 7}, Case{1, 9}}) {
    g_NAV_tFTCData.bReverseFTCData = TRUE;
    Answers().u32TargetIndex = c.target;
    double lat = 0, lon = 0;
    MMToDegrees(g_NAV_tContourTrailix.aTrackPoints[c.expected], &lat, &lon);
    Post(NAV_CORVIO_FTC, NAV_IP_FTC_EXTEND);
    EXPECT_NEAR(Sent().dEngineLat, lat, 1e-9) << c.target;
    EXPECT_EQ(Sent().nEngineOption, 6);
  }
}

TEST_F(Ftc, OffsetRecomputationLeavesTheDepthAlarmToTheCountdown)
{
  LiveList(10, 20.0);
  LiveMapDepth(0.5);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  Alarms();
  SetFloat("IPOT", 3.0f);
  T_NAV_CORVIO_vHandleOffsetTimer(FALSE);
  EXPECT_TRUE(Alarms().empty());
  EXPECT_EQ(g_NAV_nOffsetTrlxTimeout, 3);
  for (int i = 0; i < 2; i++) T_NAV_vPeriodicUpdate();
  EXPECT_EQ(CorvioCount("U_CORVIO_vOffsetFTContour"), 0u);
  T_NAV_vPeriodicUpdate();
  EXPECT_EQ(CorvioCount("U_CORVIO_vOffsetFTContour"), 1u);
  EXPECT_EQ(AlarmCommands(), std::vector<S32>{CMD_ID_SET_EXT_ALARM});
}

// The last tick of the countdown: the depth check of the source, then the path sent.
TEST_F(Ftc, CountdownChecksTheDepthBySourceThenSends)
{
  struct Case {
    const char* name;
    S32 type, current;
    FTC_CONTOUR* track;
    std::vector<S32> alarms;
    const char *offset, *follow;  // the sends expected (count 1), nullptr for none
  };
  const Case cases[] = {
      {"lake, shallow", FTC_TYPE_LAKE_MAP, FTC_TYPE_LAKE_MAP, kTrack, {CMD_ID_SET_EXT_ALARM}, "x", nullptr},
      {"lake, no path", FTC_TYPE_LAKE_MAP, FTC_TYPE_LAKE_MAP, nullptr, {}, nullptr, nullptr},
      {"live map", FTC_TYPE_LIVE_MAP, FTC_TYPE_LIVE_MAP, nullptr, {CMD_ID_SET_EXT_ALARM}, "x", nullptr},
      {"in-house chart", FTC_TYPE_ENGINE, FTC_TYPE_ENGINE, nullptr, {}, "x", nullptr},
      {"circle", FTC_TYPE_CIRCLE, FTC_TYPE_CIRCLE, nullptr, {}, nullptr, "x"},
  };
  for (const Case& c : cases) {
    T_NAV_CORVIO_NBR_vReset();
    T_NAV_CALLS_vClear();
    Alarms();
    Lake().lakeDepths = {120, 49, 120};
    LiveMapReset();
    LiveMapSegments(3, 20);
    U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0.0);  // a route over 1 m
    LiveMapDepth(1.0);
    g_NAV_tFTCData.s32FtcType = c.type;
    g_NAV_CurrentFTCType = c.current;
    g_NAV_tFTCData.pCorvioStructAddr = c.track;
    g_NAV_tFTCData.nCtrPoints = 3;
    g_NAV_nOffsetTrlxTimeout = 1;
    const std::string log = Logged([] { T_NAV_vPeriodicUpdate(); });
    EXPECT_EQ(g_NAV_nOffsetTrlxTimeout, 0) << c.name;
    EXPECT_EQ(AlarmCommands(), c.alarms) << c.name;
    EXPECT_EQ(CorvioCount("U_CORVIO_vOffsetFTContour"), c.offset ? 1u : 0u) << c.name;
    EXPECT_EQ(CorvioCount("U_CORVIO_vFollowContour"), c.follow ? 1u : 0u) << c.name;
    if (c.type == FTC_TYPE_LAKE_MAP) {
      EXPECT_TRUE(Has(log, c.track ? "Checking Min Depth" : "FTC  - s_tFTCData.pCorvioStructAddr is NULL")) << c.name;
    }
  }
}

TEST_F(Ftc, FollowMenuRoundsTheAzimuthsAndOffersBothDirections)
{
  LakeSelection(4);
  g_NAV_anAzimuthFromStart[0] = 44, g_NAV_anAzimuthFromStart[1] = 45;
  T_NAV_vHandleGoTo_ShowFollowContour();
  EXPECT_EQ(g_NAV_anAzimuthFromStart[0], 0);
  EXPECT_EQ(g_NAV_anAzimuthFromStart[1], 90);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(g_NAV_bChartRefreshReqd, TRUE);
  EXPECT_EQ(FloatingItems(Ui(), "Follow the Contour"),
            (std::vector<std::string>{"Navigate to Start", "Navigate to End", "Contour Offset"}));
  g_NAV_pContourAddr = nullptr, g_NAV_tFTCData.s32FtcType = FTC_TYPE_NONE;
  T_NAV_vHandleGoTo_ShowFollowContour();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(Ftc, EndForgetsTheContourAndClearSelectionLeavesTheOffset)
{
  LakeSelection(4);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_START_1);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_END);
  EXPECT_EQ(g_NAV_tFTCData.s32FtcType, FTC_TYPE_NONE);
  EXPECT_EQ(g_NAV_tFTCData.pCorvioStructAddr, nullptr);
  EXPECT_EQ(Path().nCount, 0u);
  EXPECT_EQ(Lake().cleared.back(), kTrack);
  SetFloat("IPFO", 7.0f);
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = 5;
  T_NAV_vClearContour();
  EXPECT_EQ(g_NAV_tFTCData.s32FtcType, FTC_TYPE_NONE);
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.nTrackPoints, 0);
  EXPECT_EQ(Float("IPFO"), 7.0f);
}

}  // namespace
