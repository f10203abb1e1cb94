// The live depth map on a chart pane: where the map box lands (edges, inverted, degenerate, the
// date line, no grid), the change flags, the menu throttle, the order of the layers, the
// "Delete" item and its action; the colour bar and the depth labels drawn on a pane.
#include <string.h>

#include <vector>

#include "nav_mail.h"
#include "chart_metres.h"
#include "overlay_fixture.h"
#include "t_menu.h"
#include "t_nav_gps_detect.h"
#include "t_nav_livemap.h"
#include "t_nav_livemap_colors.h"
#include "t_nav_settings.h"
#include "l_mutex.h"
#include "u_livemapper.h"
#include "u_mapgenerator.h"

using namespace overlay_test;

namespace {

class LiveMap : public Overlay {
 protected:
  std::vector<U8> depth = std::vector<U8>((size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE, 5);
  std::vector<U8> bottom = std::vector<U8>((size_t)BT_RASTER_SIZE * BT_RASTER_SIZE, 100);
  DPL_OVERLAY depthFill{};
  BT_OVERLAY bottomFill{};
  POINT centre{};
  void SetUp() override
  {
    Overlay::SetUp();
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_LIVEMAP_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    U_LIVEMAPPER_vDropRequests();
    RawClose(false);
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.0, -90.0, &centre));
    for (int i = 0; i < DPL_PALETTE_SIZE; i++) depthFill.m_DepthoraColor[i].cColor = {(U8)(i * 8), 40, 200, 255};
    depthFill.s32DepthoraActiveColorNumber = 31;
    depthFill.dScrCenterPixX = depthFill.dScrCenterPixY = 800;
    depthFill.s32FrameMaxX = depthFill.s32FrameMaxY = DPL_RASTER_SIZE;
    bottomFill.bValidBT = TRUE, bottomFill.u16BTTransparency = 256, bottomFill.s32BTTransparentColorIndex = 29;
    bottomFill.BTColor[10].cColor = {255, 255, 0, 255};
    NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
    a.pDepthRaster = depth.data(), a.pBTRaster = bottom.data();
    a.pDepthFill = &depthFill, a.pBTFill = &bottomFill;
    // Both panes show the depth map at full opacity.
    SetBool("SACH", true), SetBool("SARO", true);
    New("SACT", 0), New("SART", 0), New("SARO", 1);
  }
  // The live-map copies would show on the pictures of the other overlay tests.
  void TearDown() override
  {
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_vSetShowDPLData(FALSE);
    T_NAV_LIVEMAP_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    U_LIVEMAPPER_vDropRequests();
    RawClose(false);
    Overlay::TearDown();
  }
  static void New(const char* k, U32 v)
  {
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.u32Val = v;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
  // A map box in pixels of the 800 x 480 pane at level 12 (one pixel a metre), centre (400, 240).
  void Grid(int l, int b, int r, int t)
  {
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    MMToDegrees(POINT{centre.x + l - 400, centre.y + b - 240}, &lat0, &lon0);
    MMToDegrees(POINT{centre.x + r - 400, centre.y + t - 240}, &lat1, &lon1);
    NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
    a.bHasGrid = TRUE, a.dLeftLon = lon0, a.dBottomLat = lat0, a.dRightLon = lon1, a.dTopLat = lat1;
  }
  // Raw soundings in every cell of the live map's shared grid over the whole world, or none.
  static void RawClose(bool on)
  {
    L_MUTEX_LockWait(RES_DPL_BUFFER);
    DQShmGrid.bSurfaceIsRawData = on ? TRUE : FALSE;
    DQShmGrid.dLat[0] = DQShmGrid.dLat[1] = 89.0, DQShmGrid.dLat[2] = DQShmGrid.dLat[3] = -89.0;
    DQShmGrid.dLong[0] = DQShmGrid.dLong[1] = 179.0, DQShmGrid.dLong[2] = DQShmGrid.dLong[3] = -179.0;
    DQShmGrid.s32CurrentArray = 0;
    memset(DQShmGrid.s16Depth0, on ? 0 : 0xFF, sizeof DQShmGrid.s16Depth0);
    L_MUTEX_Unlock(RES_DPL_BUFFER);
  }
  void Render(Pane& p, bool main = true)
  {
    T_NAV_vRenderDPL(&p.v, p.canvas.bmp, p.v.ptCenterMM.x, p.v.ptCenterMM.y, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                     main ? TRUE : FALSE);
  }
  static BOOLEAN Flag(const char* k)
  {
    BOOLEAN v = 2;
    H_DATABASE_bFetchBoolean(Id(k), &v, nullptr, nullptr);
    return v;
  }
};

TEST_F(LiveMap, MapBoxOnTheImageOrNot)
{
  struct Case {
    const char* what;
    int l, b, r, t;
    bool drawn;
  } cases[] = {
      {"in the middle", 200, 100, 600, 400, true},
      {"within the leftmost 49 pixels", 5, 100, 40, 400, false},
      {"within the rightmost 49", 760, 100, 795, 400, false},
      {"within the bottom 49", 200, 3, 600, 45, false},
      {"within the top 49", 200, 440, 600, 478, false},
      {"inverted", 600, 100, 200, 400, false},
      {"no width", 300, 100, 300, 400, false},
      {"no height", 200, 250, 600, 250, false},
  };
  for (const Case& c : cases) {
    T_NAV_LIVEMAP_vResetForTest();
    Pane p(12, centre);
    p.Water();
    SetBool("CALL", true);
    Grid(c.l, c.b, c.r, c.t);
    Render(p);
    EXPECT_EQ(!p.canvas.changed(kWater).empty(), c.drawn) << c.what;
    EXPECT_EQ(Flag("CALL"), c.drawn ? FALSE : TRUE) << c.what;
    EXPECT_EQ(T_NAV_s32HasDepthoraOnChartImage(TRUE), c.drawn ? 15 : 0) << c.what;
  }
}

TEST_F(LiveMap, NoGridDrawsNothingAndClearsThePanesFlag)
{
  for (bool main : {true, false}) {
    Pane p(12, centre);
    p.Water();
    SetBool("CALL", true), SetBool("CACD", true);
    Render(p, main);
    EXPECT_TRUE(p.canvas.changed(kWater).empty());
    EXPECT_EQ(Flag("CALL"), main ? FALSE : TRUE);
    EXPECT_EQ(Flag("CACD"), main ? TRUE : FALSE);
  }
  // Nothing to show: the flags stay.
  New("SACT", 100);
  Pane p(12, centre);
  SetBool("CALL", true);
  Render(p);
  EXPECT_EQ(Flag("CALL"), TRUE);
}

TEST_F(LiveMap, BoxAcrossTheDateLineIsWrapped)
{
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(10.0, 179.999, &centre));
  Pane p(12, centre);
  p.Water();
  NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
  // About 220 m either side of the line: the right edge's longitude is the smaller.
  a.bHasGrid = TRUE, a.dLeftLon = 179.997, a.dRightLon = -179.999, a.dBottomLat = 9.999, a.dTopLat = 10.001;
  Render(p);
  EXPECT_FALSE(p.canvas.changed(kWater).empty());
  const double cellsPerPixel = T_NAV_pDplOverlay(TRUE)->dScale;
  EXPECT_GT(cellsPerPixel, 1024.0 / 500);
  EXPECT_LT(cellsPerPixel, 1024.0 / 400);
}

TEST_F(LiveMap, WithAMenuOpenTwoFramesInThreeReuseTheRasters)
{
  Grid(200, 100, 600, 400);
  Pane p(12, centre);
  New("CMNU", MAIN_MENU);
  Render(p);  // the settings change mark takes a full update
  NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
  a.u32DepthUpdates = a.u32FrequentUpdates = 0;
  for (int i = 0; i < 6; i++) Render(p);
  EXPECT_EQ(a.u32DepthUpdates, 2u);
  EXPECT_EQ(a.u32FrequentUpdates, 4u);
  New("CMNU", NO_MENU);
  a.u32DepthUpdates = a.u32FrequentUpdates = 0;
  for (int i = 0; i < 3; i++) Render(p);
  EXPECT_EQ(a.u32DepthUpdates, 3u);
  EXPECT_EQ(a.u32FrequentUpdates, 0u);
}

TEST_F(LiveMap, LayersInTheMainPanesShadingOrderForEitherPane)
{
  Grid(200, 100, 600, 400);
  SetU32("SABT", 1);
  New("SABL", 1), New("SABR", 1), New("SAHL", 0), New("SARH", 0);
  const COLOR depthColor = (COLOR)((40 >> 3) << 11 | (40 >> 2) << 5 | (200 >> 3)), bottomColor = 0xFFE0;
  for (bool shading : {true, false}) {
    New("SACD", shading ? 1 : 0);
    New("SARD", shading ? 0 : 1);  // the right pane's own setting does not decide
    for (bool main : {true, false}) {
      Pane p(12, centre);
      Render(p, main);
      EXPECT_EQ(p.canvas.at(400, 240), shading ? bottomColor : depthColor) << shading << main;
      EXPECT_EQ(p.canvas.at(20, 20), depthColor) << "the depth map alone";
    }
  }
}

TEST_F(LiveMap, DeleteItemOnlyOverRawDataAtFineScales)
{
  Grid(200, 100, 600, 400);
  SetFloat("ICTD", 45.001f), SetFloat("ICND", -90.002f);
  Pane fine(12, centre), coarse(14, centre);
  fine.v.bCursorActive = coarse.v.bCursorActive = TRUE;
  Render(fine);
  EXPECT_FALSE(T_NAV_bDPLDeleteMenuRegistered()) << "no raw data there";
  RawClose(true);
  Render(fine);
  EXPECT_TRUE(T_NAV_bDPLDeleteMenuRegistered());
  const DPL_DELETE_SPOT spot = T_NAV_tDPLDeleteSpot();
  EXPECT_NEAR(spot.dLat, 45.001, 1e-5);
  EXPECT_NEAR(spot.dLon, -90.002, 1e-5);
  EXPECT_GT(spot.dDiameter, 0.0);
  // 800 pixels span 3.2 km at level 14: the item stays as it was.
  RawClose(false);
  Render(coarse);
  EXPECT_TRUE(T_NAV_bDPLDeleteMenuRegistered());
  Render(fine);
  EXPECT_FALSE(T_NAV_bDPLDeleteMenuRegistered());
  RawClose(true);
  Render(fine);
  fine.v.bCursorActive = FALSE;
  Render(fine);
  EXPECT_FALSE(T_NAV_bDPLDeleteMenuRegistered());
}

TEST_F(LiveMap, DeleteRemovesTheSoundingsAndRebuildsAllFourRasters)
{
  Grid(200, 100, 600, 400);
  SetU32("SABT", 1);
  New("SABL", 1), New("SABR", 1), New("SAHL", 0), New("SARH", 0);
  RawClose(true);
  SetFloat("ICTD", 45.0f), SetFloat("ICND", -90.0f);
  Pane left(12, centre), right(12, centre);
  left.v.bCursorActive = TRUE;
  Render(left, true), Render(right, false);
  EXPECT_NE(T_NAV_pDplOverlay(TRUE)->u32SequencyNoLast, 0u);
  EXPECT_NE(T_NAV_pBtOverlay(FALSE)->u32SequencyNoLast, 0u);
  T_NAV_SETTINGS_vSetDPLSettingUpdated(FALSE);
  T_NAV_vDeleteDPLData();
  // the deletion is handed to the live-mapping task
  DPL_REQUEST r[2] = {};
  ASSERT_EQ(U_LIVEMAPPER_s32PendingRequests(r, 2), 1);
  EXPECT_EQ(r[0].eKind, DPL_REQUEST_DELETE);
  EXPECT_DOUBLE_EQ(r[0].dLat, 45.0);
  EXPECT_DOUBLE_EQ(r[0].dDiameter, T_NAV_tDPLDeleteSpot().dDiameter);
  for (BOOLEAN main : {TRUE, FALSE}) {
    EXPECT_EQ(T_NAV_pDplOverlay(main)->u32SequencyNoLast, 0u);
    EXPECT_EQ(T_NAV_pBtOverlay(main)->u32SequencyNoLast, 0u);
  }
  EXPECT_TRUE(T_NAV_pSettings()->bDPLSettingUpdated);
}

TEST_F(LiveMap, GeneratorWithoutDataSkipsThatLayerOnly)
{
  Grid(200, 100, 600, 400);
  SetU32("SABT", 1);
  New("SABL", 1), New("SAHL", 0), New("SACD", 1);
  T_NAV_pLiveMapAnswers()->bBTUpdates = FALSE;
  Pane p(12, centre);
  Render(p);
  EXPECT_EQ(p.canvas.at(400, 240), (COLOR)((40 >> 3) << 11 | (40 >> 2) << 5 | (200 >> 3)));
  EXPECT_EQ(p.canvas.count(0xFFE0), 0);
}

}  // namespace

namespace {

TEST_F(LiveMap, ReviewedLabelledMapOnATurnedChart)
{
  Grid(150, 60, 650, 420);
  for (int v = 0; v < DPL_RASTER_SIZE; v++)
    for (int u = 0; u < DPL_RASTER_SIZE; u++) depth[(size_t)v * DPL_RASTER_SIZE + u] = (U8)(1 + ((u / 90 + v / 70) % 9) * 3);
  // A transparent bay in the middle of the map.
  for (int v = 700; v < 900; v++)
    for (int u = 760; u < 860; u++) depth[(size_t)v * DPL_RASTER_SIZE + u] = 0;
  for (int i = 0; i < DPL_PALETTE_SIZE; i++) depthFill.m_DepthoraColor[i].cColor = {(U8)(250 - i * 7), (U8)(60 + i * 6), 220, 255};
  depthFill.m_DepthoraColor[0].cColor.a = 200;
  depthFill.MapLabels.bValid = TRUE;
  const double depths[] = {1.5, 4.0, 7.2, 12.0};
  for (int i = 0; i < 4; i++) {
    DPL_DEPTH_LABEL& l = depthFill.MapLabels.eDepthLabels[i][i * 2];
    l.bIsValid = TRUE;
    MMToDegrees(POINT{centre.x - 150 + i * 100, centre.y - 100 + i * 60}, &l.dLabelLat, &l.dLabelLong);
    l.dDepth = depths[i], l.dRotation = i * 40.0;
  }
  Pane p(12, centre, 30);
  p.Water();
  Render(p);
  EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, "livemap_labelled_map"));
}

}  // namespace

namespace {

TEST_F(LiveMap, DisplaySettingsReachTheRecordsAndTheColorBarIsAnnounced)
{
  EXPECT_FALSE(T_NAV_bWillRenderDPLColorBar()) << "no map on an image yet";
  Grid(200, 100, 600, 400);
  // A vendor chart: the highlight switches count whatever 'SDH0' says.
  SetU32("SCSL", 2);
  SetBool("SDH0", false), SetBool("SH10", true), SetBool("SHP0", false);
  SetFloat("SX10", 7.5f), SetFloat("SWH0", 3.0f);
  New("SACT", 20), New("SACI", 4), New("SACD", 1);
  Pane p(12, centre, 30);
  Render(p);
  const DPL_OVERLAY& d = *T_NAV_pDplOverlay(TRUE);
  EXPECT_TRUE(d.m_bHighlightDepth);
  EXPECT_FALSE(d.m_bShallowWaterHighlight);
  EXPECT_DOUBLE_EQ(d.m_dHighlightDepthMax, 7.5);
  EXPECT_DOUBLE_EQ(d.m_dShallowWaterHighlightMax, 3.0);
  EXPECT_DOUBLE_EQ(d.m_dTransparency, 0.8);
  EXPECT_EQ(d.m_s32DPLDepthShadingOn, 1);
  EXPECT_DOUBLE_EQ(d.dChartRot, p.v.RotContext.AngleRad);
  EXPECT_EQ(d.s32ScreenW, SCREEN_WIDTH);
  EXPECT_NEAR(d.dChartCenterLat, 45.0, 1e-5);
  EXPECT_NEAR(d.dChartCenterLong, -90.0, 1e-5);
  EXPECT_NEAR(T_NAV_pBtOverlay(TRUE)->dScrCenterPixX, 511.5, 2.0);
  EXPECT_TRUE(T_NAV_bWillRenderDPLColorBar());
  // The in-house vector chart: 'SDH0' off turns both highlights off.
  SetU32("SCSL", 4);
  SetBool("SDz0", true);
  Render(p);
  EXPECT_FALSE(T_NAV_pDplOverlay(TRUE)->m_bHighlightDepth);
  New("SACT", 100);
  EXPECT_FALSE(T_NAV_bWillRenderDPLColorBar());
}

}  // namespace
