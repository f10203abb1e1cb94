// The live depth map on a chart pane, drawn by the live mapping's renderers from test grids in
// the shared grid: where the map box lands (edges, degenerate, no grid), the
// change flags, the menu throttle, the order of the layers, the "Delete" item and its action;
// the colour bar and the depth labels drawn on a pane.
#include <string.h>

#include <vector>

#include "nav_mail.h"
#include "chart_metres.h"
#include "live_grid.h"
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
  POINT centre{};
  void SetUp() override
  {
    Overlay::SetUp();
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_LIVEMAP_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    U_LIVEMAPPER_vDropRequests();
    live_grid::Invalidate();
    RawClose(false);
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.0, -90.0, &centre));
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
    live_grid::Invalidate();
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
  // A 1024-metre grid of 15 m water centred on pixel (x, y) of a pane centred on 'centre' at
  // 'level'; bottom values (tenths) in its eastern half when 'bottom' is 0 or more.
  void Grid(int x, int y, int level = 14, double bottom = -1)
  {
    const double unitsPerPixel = (double)(1 << 20) / (1 << (32 - level));
    double lat = 0, lon = 0;
    MMToDegrees(POINT{centre.x + (S32)((x - 400) * unitsPerPixel), centre.y + (S32)((y - 240) * unitsPerPixel)}, &lat, &lon);
    live_grid::Reset(lat, lon);
    const live_grid::DepthOf bt = bottom < 0 ? nullptr : live_grid::DepthOf([bottom](int cx, int) { return cx >= 512 ? bottom : -1.0; });
    live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(15.0, 0), bt);
  }
  // Whether the shared grid's soundings are raw data (the depths Grid() wrote), which the
  // cursor test asks for.
  static void RawClose(bool on)
  {
    L_MUTEX_LockWait(RES_DPL_BUFFER);
    DQShmGrid.bSurfaceIsRawData = on ? TRUE : FALSE;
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
  // At level 15 the grid's box is about 180 pixels a side.
  struct Case {
    const char* what;
    int x, y;
    bool drawn;
  } cases[] = {
      {"in the middle", 400, 240, true},
      {"within the leftmost 49 pixels", -60, 240, false},
      {"within the rightmost 49", 860, 240, false},
      {"within the bottom 49", 400, -65, false},
      {"within the top 49", 400, 545, false},
      {"half off the left edge", 0, 240, true},
  };
  for (const Case& c : cases) {
    T_NAV_LIVEMAP_vResetForTest();
    Pane p(15, centre);
    p.Water();
    SetBool("CALL", true);
    Grid(c.x, c.y, 15);
    Render(p);
    EXPECT_EQ(!p.canvas.changed(kWater).empty(), c.drawn) << c.what;
    EXPECT_EQ(Flag("CALL"), c.drawn ? FALSE : TRUE) << c.what;
    EXPECT_EQ(T_NAV_s32HasDepthoraOnChartImage(TRUE), c.drawn ? 15 : 0) << c.what;
  }
  // A box without width or height is off the image, and the generator counts it as no grid.
  for (bool wide : {true, false}) {
    T_NAV_LIVEMAP_vResetForTest();
    Grid(400, 240, 15);
    double* d = wide ? DQShmGrid.dLat : DQShmGrid.dLong;
    d[1] = d[2] = d[3] = d[0];
    Pane p(15, centre);
    p.Water();
    Render(p);
    EXPECT_TRUE(p.canvas.changed(kWater).empty()) << wide;
  }
}

// A map centred just west of the date line: the gridder's eastern corners lie past 180 degrees.
// It is drawn round a pane on either side of the line, over both sides of the pane's centre.
TEST_F(LiveMap, AMapAcrossTheDateLineIsDrawnFromEitherSide)
{
  for (double lon : {179.9995, -179.9995}) {
    T_NAV_LIVEMAP_vResetForTest();
    live_grid::Reset(45.0, 179.9998);
    live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Plane(15.0, 0));
    ASSERT_GT(DQShmGrid.dLong[0], 180.0);
    POINT c{};
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.0, lon, &c));
    Pane p(15, c);
    p.Water();
    Render(p);
    EXPECT_EQ(T_NAV_s32HasDepthoraOnChartImage(TRUE), 15) << lon;
    for (int x : {340, 400, 460}) EXPECT_NE(p.canvas.at(x, 240), kWater) << lon << " at x " << x;
    EXPECT_EQ(p.canvas.at(20, 240), kWater) << "the map is 180 pixels wide";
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

TEST_F(LiveMap, WithAMenuOpenTwoFramesInThreeReuseTheRasters)
{
  Grid(400, 240);
  Pane p(14, centre);
  New("CMNU", MAIN_MENU);
  Render(p);  // the settings change mark takes a full update
  // A gridder result before every frame: only a full update shows it.
  auto frame = [&] {
    live_grid::Write(500, 510, 500, 510, live_grid::Plane(16.0, 0));
    Render(p);
    return T_NAV_pDplOverlay(TRUE)->u32SequencyNoLast == DQShmGrid.u32SequencyNo;
  };
  int full = 0;
  for (int i = 0; i < 6; i++) full += frame();
  EXPECT_EQ(full, 2);
  New("CMNU", NO_MENU);
  full = 0;
  for (int i = 0; i < 3; i++) full += frame();
  EXPECT_EQ(full, 3);
}

// The pane colour of an opaque colour-table entry.
COLOR Rgb565(Union_CLR c) { return (COLOR)(((c.cColor.r & 0xF8) << 8) | ((c.cColor.g & 0xFC) << 3) | (c.cColor.b >> 3)); }

TEST_F(LiveMap, LayersInTheMainPanesShadingOrderForEitherPane)
{
  // Bottom values in the grid's eastern half only: the western half shows the depth map alone.
  Grid(400, 240, 14, 50);
  SetU32("SABT", 1);
  New("SABL", 1), New("SABR", 1), New("SAHL", 0), New("SARH", 0);
  for (bool shading : {true, false}) {
    New("SACD", shading ? 1 : 0);
    New("SARD", shading ? 0 : 1);  // the right pane's own setting does not decide
    for (bool main : {true, false}) {
      Pane p(14, centre);
      Render(p, main);
      const DPL_OVERLAY& d = *T_NAV_pDplOverlay(main);
      const BT_OVERLAY& b = *T_NAV_pBtOverlay(main);
      const COLOR depthColor = Rgb565(d.m_DepthoraColor[d.ps32DepthoraBuffer[800 * DPL_RASTER_SIZE + 800]]);
      const U8 level = b.ps32BtBuffer[(size_t)511 * BT_RASTER_SIZE + 800];
      ASSERT_GE(level, 16);
      const COLOR bottomColor = Rgb565(b.BTColor[(level >> 3) - 2]);
      ASSERT_NE(depthColor, bottomColor);
      EXPECT_EQ(p.canvas.at(500, 240), shading ? bottomColor : depthColor) << shading << main;
      EXPECT_EQ(p.canvas.at(300, 240), depthColor) << "the depth map alone";
    }
  }
}

TEST_F(LiveMap, DeleteItemOnlyOverRawDataAtFineScales)
{
  Grid(400, 240, 12);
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
  Grid(400, 240, 12, 50);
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

TEST_F(LiveMap, GridWithoutABottomLayerSkipsThatLayerOnly)
{
  Grid(400, 240);
  SetU32("SABT", 1);
  New("SABL", 1), New("SAHL", 0), New("SACD", 1);
  Pane p(14, centre);
  p.Water();
  Render(p);
  const DPL_OVERLAY& d = *T_NAV_pDplOverlay(TRUE);
  EXPECT_EQ(p.canvas.at(500, 240), Rgb565(d.m_DepthoraColor[d.ps32DepthoraBuffer[800 * DPL_RASTER_SIZE + 800]]));
  EXPECT_FALSE(T_NAV_pBtOverlay(TRUE)->bValidBT);
}

}  // namespace

namespace {

// A bowl 40 m deep at the grid's centre, 8 m at its rim 300 cells out, with contours every 3 m
// and their labels, red shallow water under 10 m, on a chart turned 30 degrees and north up.
TEST_F(LiveMap, ReviewedBowlOnTurnedAndNorthUpCharts)
{
  New("SDPL", 1), New("SACI", 4), New("SAC1", 2), New("SAC3", 1), New("SAC4", 1), New("SACD", 1);
  MESSAGE_NEW_DATA m = {};
  m.FourCharId = Id("SACX"), m.dbValue.fVal = 45.0f, m.bValid = TRUE;
  T_NAV_vHandleNewData(&m);
  for (int rotation : {30, 0}) {
    T_NAV_LIVEMAP_vResetForTest();
    Grid(400, 240, 13);
    live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Bowl(507, 507, 300, 40, 8));
    Pane p(13, centre, rotation);
    p.Water();
    Render(p);
    EXPECT_TRUE(T_NAV_pDplOverlay(TRUE)->MapLabels.bValid) << rotation;
    EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, rotation ? "livemap_bowl_turned" : "livemap_bowl_north_up"));
  }
}

}  // namespace

namespace {

TEST_F(LiveMap, DisplaySettingsReachTheRecordsAndTheColorBarIsAnnounced)
{
  EXPECT_FALSE(T_NAV_bWillRenderDPLColorBar()) << "no map on an image yet";
  Grid(400, 240);
  // A vendor chart: the highlight switches count whatever 'SDH0' says.
  SetU32("SCSL", 2);
  SetBool("SDH0", false), SetBool("SH10", true), SetBool("SHP0", false);
  SetFloat("SX10", 7.5f), SetFloat("SWH0", 3.0f);
  New("SACT", 20), New("SACI", 4), New("SACD", 1);
  Pane p(14, centre, 30);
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
  EXPECT_NEAR(T_NAV_pBtOverlay(TRUE)->dScrCenterPixX, 507.0, 2.0);  // the grid's centre cell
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
