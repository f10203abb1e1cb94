// The 360 pane's navigation view record: the image's scale at a latitude, the boat's position
// and heading (live, frozen, missing), the GPS heading average, the record's centre against the
// picture's own, and when the pane hands the record to the navigation overlay.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "sonarview_fixture.h"
#include "t_info.h"
#include "t_n_history_int.h"
#include "t_n_history_nvi.h"
#include "t_n_history_ppi.h"
#include "t_n_history_task.h"
#include "t_startup.h"
#include "t_view_split.h"

// The calls of the 360 pane into the navigation overlay, recorded as they are made.
namespace {
// One call into the overlay, with the record held by value. The pane refills its own record at the
// next draw, so a kept pointer would show later numbers than those handed over at the time of the
// call.
struct OverlayCall {
  NAV_VIEW_INFO nvi;
  BOOLEAN bCursorWaypoint, bLeftPane;
};
// Filled by RecordOverlay while a pane draws. A test clears it just before the draw it checks, so
// its size is the number of overlay calls of that draw alone.
std::vector<OverlayCall> g_overlayCalls;
void RecordOverlay(const NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane)
{
  g_overlayCalls.push_back({*pNVI, bRenderCursorWaypoint, bLeftPane});
}
}  // namespace

namespace {

using namespace sonarview_test;

// The two differ in sign and size, so a record with latitude and longitude exchanged fails the
// checks. The longitude belongs in x and the latitude in y.
const S32 LAT_MM = 5000000, LON_MM = -1200000;

// Holds the canvas and window that the record and the pane share. The state under test is static
// and outlives a test, so SetUp puts back everything a test may have changed, and tests then add
// only the inputs they are about.
struct NavViewInfo : ::testing::Test {
  Canvas canvas{800, 480};
  WINDOW_SPECIFICATION spec = {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW,
                               {0, 455, 799, 0}, FALSE, 0};

  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
  }

  void SetUp() override
  {
    // The heading average carries on from call to call, so it has to start empty here. Otherwise
    // the first heading of a test would mix with the last one of the test before.
    T_N_HISTORY_vResetNVIForTest();
    T_NAV_vObserveSweepOverlayForTest(RecordOverlay);
    g_overlayCalls.clear();
    // A missing entry is itself a case: without these deletions a position or heading from an
    // earlier test would pass for a live one.
    for (FOURCHARID k : {FCC("ILTD"), FCC("ILND"), FCC("ILAT"), FCC("ILON"), FCC("IHDC"), FCC("IHDG"), FCC("SDBO")})
      H_DATABASE_vDeleteEntry(k);
    s_bLockedPosValid = FALSE;
    s_bMSSDataLocked = FALSE;
    s_bCompassReady = FALSE;
    s_bNavInMSS = TRUE;
    s_u32SystemState = STATE_NORMAL_RUN;
    s_eDataBoxOption = DATA_BOXES_OFF;
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    s_MSSObject.SweepStatus = FULL_SWEEP;
    // Radius 2 and width 217 make the 219 pixels that ExpectedScale divides by. The scale tests
    // never draw, so nothing else sets these fields for them; change the numbers in both places.
    s_PPIDisplayDescriptor.u32CenterRadius = 2;
    s_PPIDisplayDescriptor.u32Width = 217;
    s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
    SonarViewInfo.Window[4].fLowerDisplayedMetres = 1000;
    T_N_HISTORY_tTask.u32PPIViewOffset = 1;
    T_N_HISTORY_tTask.bMSSDeployed = TRUE;
    T_N_HISTORY_tTask.bPPIDisplayReset = FALSE;
    s_bMSSConnected = FALSE;  // no rebuild of the image
    s_db_TransducerSelectArray[SONAR_SLOT_360] = 38;
    SetU32("PPIZ", 0);
    SetView(SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  }
  // Takes the recorder out again, so that panes drawn by later tests do not go on filling the
  // list.
  void TearDown() override { T_NAV_vObserveSweepOverlayForTest(nullptr); }

  // Degrees feed the scale, while the integer pair written by SetPosition feeds the record's
  // centre. Setting one leaves the other absent, so a test that needs both has to call both.
  static void SetDegrees(float lat, float lon)
  {
    SetFloat("ILTD", lat);
    SetFloat("ILND", lon);
  }
  static void SetPosition(S32 lat, S32 lon)
  {
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), lat, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), lon, P_HIGHEST);
  }
  // Fills the record directly, without drawing and without an overlay call. DrawPane takes the
  // whole way through the pane and is the one to use when the hand-over itself is checked.
  BOOLEAN SetUpRecord() { return T_N_HISTORY_bSetupNVI(canvas.bmp, &spec); }
  void DrawPane() { T_N_HISTORY_vDrawPPIDisplay(canvas.bmp, &spec); }

  // Outer radius in pixels over the range's chart metres: a degree of latitude is
  // 6378388 x pi / 180 chart metres at the equator, stretched by 1 / cos(latitude).
  // The chart metres are a Mercator of the latitude reduced by k (tan b = k tan lat): one
  // degree north is R db/dlat / cos b of them.
  static double ExpectedScale(double lat, double range)
  {
    const double k = 0.9932811555305968, p = lat * M_PI / 180.0, b = atan(k * tan(p));
    // The derivative of b = atan(k tan p), with the tangents multiplied out so that it needs only
    // sine and cosine. At the equator it is k itself.
    const double dbdp = k / (cos(p) * cos(p) + k * k * sin(p) * sin(p));
    // Metres become nautical miles, then degrees at 60 miles each, then chart metres. With 1000 m
    // at latitude 0 this gives about 995 chart metres and a scale of 0.220; at 60 degrees it gives
    // about 2000 and 0.109.
    const double chartMetres = range * 0.00053997 / 60.0 * 6378388.0 * M_PI / 180.0 * dbdp / cos(b);
    return 219.0 / chartMetres;
  }
};

TEST_F(NavViewInfo, PixelsPerChartMetreAtTheBoatsLatitude)
{
  // A southern latitude has to give the same stretch as a northern one, and 75 degrees with a
  // short range tries a strong stretch that the projection still covers.
  struct Case {
    float lat;
    float range;
  } cases[] = {{0, 1000}, {60, 1000}, {-45, 250}, {75, 40}};
  for (const Case& c : cases) {
    SetDegrees(c.lat, 10);
    SonarViewInfo.Window[4].fLowerDisplayedMetres = c.range;
    const double expected = ExpectedScale(c.lat, c.range);
    // The tolerance is a share of the value, as the scale grows when the range shrinks: 0.22 for
    // 1000 m at the equator, but about 0.62 for 250 m at 45 degrees.
    EXPECT_NEAR(T_N_HISTORY_fCalcPixelsPerMM(), expected, expected * 0.015) << c.lat << " " << c.range;
  }
}

TEST_F(NavViewInfo, PixelsPerChartMetreUndefined)
{
  SetDegrees(45, 10);
  // The scale divides by the range, so a range of 0 has to come back as 0 and not as infinity.
  SonarViewInfo.Window[4].fLowerDisplayedMetres = 0;
  EXPECT_EQ(T_N_HISTORY_fCalcPixelsPerMM(), 0.0f) << "no range";
  // A valid range again, so that the next zero can only come from the latitude.
  SonarViewInfo.Window[4].fLowerDisplayedMetres = 1000;
  SetDegrees(85, 10);
  EXPECT_EQ(T_N_HISTORY_fCalcPixelsPerMM(), 0.0f) << "beyond the chart's projection";
}

// The scale at 60 degrees is about half of that at the equator, 0.109 against 0.220, so the
// tolerance of 0.0005 clearly tells which latitude was used.
TEST_F(NavViewInfo, PixelsPerChartMetreWithoutLivePosition)
{
  // No position: taken at latitude 0.
  EXPECT_NEAR(T_N_HISTORY_fCalcPixelsPerMM(), ExpectedScale(0, 1000), 0.0005);
  SetFloat("ILTD", 60);  // a latitude without a longitude is no position either
  EXPECT_NEAR(T_N_HISTORY_fCalcPixelsPerMM(), ExpectedScale(0, 1000), 0.0005);
  // A frozen picture keeps its own latitude, live position or not.
  s_bLockedPosValid = TRUE, s_fLockedLat = 60, s_fLockedLon = 10;
  EXPECT_NEAR(T_N_HISTORY_fCalcPixelsPerMM(), ExpectedScale(60, 1000), 0.0005);
  SetDegrees(0, 10);
  EXPECT_NEAR(T_N_HISTORY_fCalcPixelsPerMM(), ExpectedScale(60, 1000), 0.0005);
}

TEST_F(NavViewInfo, LivePositionAndGpsHeading)
{
  SetPosition(LAT_MM, LON_MM);
  SetFloat("IHDC", 90);
  SetFloat("IHDG", 10);  // the compass heading is not the one used
  // Set by hand because the setup copies this value into the record instead of working it out. The
  // integer field holds it times 2 to the 20th: 2.5 x 1048576 = 2621440.
  s_fPixelsPerMM = 2.5f;
  ASSERT_TRUE(SetUpRecord());
  const NAV_VIEW_INFO& n = s_MSS_NVI;
  EXPECT_TRUE(s_bCompassReady);
  EXPECT_EQ(n.ptCenterMM.x, LON_MM);
  EXPECT_EQ(n.ptCenterMM.y, LAT_MM);
  EXPECT_EQ(n.fHeading, 90.0f);
  EXPECT_EQ(s_fHeadingCompass, 90.0f);
  // Sine and cosine are integers in units of 1/1024, so a heading of 90 degrees gives exactly 1024
  // and 0.
  EXPECT_EQ(n.RotContext.IntSinAngle, 1024);
  EXPECT_EQ(n.RotContext.IntCosAngle, 0);
  EXPECT_EQ(n.pBitmap, canvas.bmp);
  // The width is the plain difference of the window's edges, 799 - 0, while the height counts both
  // end rows, 455 - 0 + 1 = 456.
  EXPECT_EQ(n.nWindowWidth, 799);
  EXPECT_EQ(n.nWindowHeight, 456);
  EXPECT_EQ(n.fPixelsPerMM, 2.5f);
  EXPECT_EQ(n.nPixelsPerMMM, 2621440);
  EXPECT_EQ(n.GrContext.vsptr, (VSCREENPTR)canvas.bmp->pBuffer);
  EXPECT_EQ(n.GrContext.pixdim.pw, 800);
  EXPECT_EQ(n.GrContext.pixdim.ph, 480);
  EXPECT_FALSE(n.GrContext.ptrnattrib.status);
  EXPECT_EQ(n.GrContext.bmpattrib.transpcolour, 15u);
}

TEST_F(NavViewInfo, SimulationTakesTheCompassHeading)
{
  SetPosition(LAT_MM, LON_MM);
  SetFloat("IHDG", 200);
  for (U32 state : {STATE_SIMULATION, STATE_POINT_OF_SALE}) {
    s_u32SystemState = state;
    EXPECT_TRUE(SetUpRecord()) << "no GPS heading needed, state " << state;
    EXPECT_EQ(s_MSS_NVI.fHeading, 200.0f);
    // 200 - 360 = -160 degrees. The heading field keeps the 200; only the rotation uses the
    // wrapped angle, with cosine -0.9397 x 1024 = -962 and sine -0.3420 x 1024 = -350.
    EXPECT_NEAR(s_MSS_NVI.RotContext.AngleRad, -160 * M_PI / 180, 1e-9) << "the angle brought into (-180, 180]";
    EXPECT_EQ(s_MSS_NVI.RotContext.IntCosAngle, -962);
    EXPECT_EQ(s_MSS_NVI.RotContext.IntSinAngle, -350);
  }
}

TEST_F(NavViewInfo, FrozenPictureKeepsItsPositionAndHeading)
{
  // This flag alone switches the record to the locked values: s_bMSSDataLocked is still FALSE from
  // SetUp.
  s_bLockedPosValid = TRUE;
  s_ptLockedPosition = {LON_MM, LAT_MM};
  s_fLockedHeading = 45;
  EXPECT_TRUE(SetUpRecord()) << "neither a live position nor a GPS heading";
  EXPECT_TRUE(s_bCompassReady);
  EXPECT_EQ(s_MSS_NVI.ptCenterMM.x, LON_MM);
  EXPECT_EQ(s_MSS_NVI.fHeading, 45.0f);
  // A live position and heading now exist and differ from the locked ones, so a record that
  // preferred them would show here.
  SetPosition(1, 2);
  SetFloat("IHDC", 300);
  EXPECT_TRUE(SetUpRecord());
  EXPECT_EQ(s_MSS_NVI.ptCenterMM.y, LAT_MM) << "the live boat does not move a frozen picture";
  EXPECT_EQ(s_MSS_NVI.fHeading, 45.0f);
}

TEST_F(NavViewInfo, NoPositionOrNoHeadingLeavesTheCompassNotReady)
{
  struct Case {
    bool position, heading;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    // Each case first builds a complete record. Only then can the checks below prove that a failed
    // setup clears the ready flag, centre and heading rather than leaving the old ones.
    SetPosition(LAT_MM, LON_MM);
    SetFloat("IHDC", 30);
    ASSERT_TRUE(SetUpRecord());
    // Removing the longitude alone is enough, as half a position counts as none.
    if (!c.position) H_DATABASE_vDeleteEntry(FCC("ILON"));
    if (!c.heading) H_DATABASE_vDeleteEntry(FCC("IHDC"));
    EXPECT_FALSE(SetUpRecord()) << c.position << c.heading;
    EXPECT_FALSE(s_bCompassReady) << "a ready compass from the frame before is not kept";
    EXPECT_EQ(s_MSS_NVI.ptCenterMM.x, 0);
    EXPECT_EQ(s_MSS_NVI.fHeading, 0.0f);
    // The rotation is reset along with the heading: the cosine of 0 degrees is 1024.
    EXPECT_EQ(s_MSS_NVI.RotContext.IntCosAngle, 1024);
  }
}

TEST_F(NavViewInfo, GpsHeadingIsAveragedWithinThreeDegrees)
{
  SetPosition(LAT_MM, LON_MM);
  // Each call is one step of the average, so calling SetUpRecord a second time for the same
  // heading would change the results that follow.
  auto heading = [&](float h) {
    SetFloat("IHDC", h);
    EXPECT_TRUE(SetUpRecord());
    return s_MSS_NVI.fHeading;
  };
  EXPECT_EQ(heading(100), 100.0f) << "far from the empty average: starts it";
  // (100 + 102) / 2 = 101. The next heading, 104, is exactly 3 away from that and already
  // restarts, so only differences below 3 are averaged.
  EXPECT_EQ(heading(102), 101.0f);
  EXPECT_EQ(heading(104), 104.0f) << "3 degrees away: restarts";
  EXPECT_EQ(heading(103), 103.5f);
  EXPECT_EQ(s_fHeadingCompass, 103.5f);
  EXPECT_EQ(heading(359), 359.0f);
  EXPECT_EQ(heading(1), 1.0f) << "across north the average restarts rather than mixing";
  // After 40 headings a new one keeps the weight 1/41, however long the run.
  for (int i = 0; i < 70; i++) heading(100);
  // 100 + 2.05 / 41 = 100.05. If the weight went on shrinking over all 70 headings, the result
  // would be about 100.03 and fail. The step of 2.05 stays below the 3 degree limit, so it does
  // not restart the average.
  EXPECT_NEAR(heading(102.05f), 100.05f, 1e-4);
}

TEST_F(NavViewInfo, CentreIsThePicturesCentre)
{
  // Each case moves the picture by its view offset, cursor offset, data boxes or split window. The
  // expected centre is not written out: it is what the same draw left in the display descriptor,
  // so the test holds the two calculations together.
  struct Case {
    LAYER_ID view;
    WINDOW_LOCATION window;
    U32 viewOffset;
    POINT cursor;
    bool dataBoxes;
  } cases[] = {
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 1, {13, -7}, false},
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 2, {13, -7}, false},
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 3, {-5, 9}, false},
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 4, {13, -7}, false},
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 5, {13, -7}, false},
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, {0, 455, 799, 0}, 1, {13, -7}, true},
      {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, {400, 455, 799, 0}, 1, {13, -7}, false},
  };
  SetPosition(LAT_MM, LON_MM);
  SetFloat("IHDC", 0);
  for (const Case& c : cases) {
    spec.currentLayer = c.view, spec.drawWindow = c.window;
    T_N_HISTORY_tTask.u32PPIViewOffset = c.viewOffset;
    s_PPIDisplayDescriptor.s32CursorOffset = c.cursor;
    s_PPIDisplayDescriptor.u8ZoomLevel = 0;
    s_eDataBoxOption = DATA_BOXES_OFF;
    H_DATABASE_vDeleteEntry(FCC("SDBO"));
    if (c.dataBoxes) {
      H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_HIGHEST);
      // The boxes need a value and a slot that points to it. The check of the 160 pixel origin
      // proves that they really take up room; without it this case could silently repeat the first
      // one.
      H_DATABASE_bUpdateEverythingU32(FCC("IDPT"), 10, P_HIGHEST, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
      H_DATABASE_bUpdateEverythingU32(FCC("SIS1"), FCC("IDPT"), P_HIGHEST, D_FCID, nullptr, DB_NEVER_STALE);
      s_eDataBoxOption = DATA_BOXES_ON;
      ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
    }
    g_overlayCalls.clear();
    DrawPane();
    // Has to stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(g_overlayCalls.size(), 1u);
    const POINT o = g_overlayCalls[0].nvi.CenterOffset;
    EXPECT_EQ(o.x, s_PPIDisplayDescriptor.CenterX) << "view " << c.view << " offset " << c.viewOffset;
    EXPECT_EQ(o.y, s_PPIDisplayDescriptor.CenterY) << "view " << c.view << " offset " << c.viewOffset;
  }
  // An isolated area moves the picture by its own zoom offset.
  spec.currentLayer = SONAR_PPI_DISPLAY_VIEW_PRIORITY, spec.drawWindow = {0, 455, 799, 0};
  T_N_HISTORY_tTask.u32PPIViewOffset = 1;
  s_eDataBoxOption = DATA_BOXES_OFF;
  H_DATABASE_vDeleteEntry(FCC("SDBO"));
  s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
  DrawPane();
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  // The area runs back from its start: 1200 - 400 = 800, so sectors 800 to 1200 are shown.
  s_MSSObject.s32SweepStart = 1200, s_MSSObject.s32SweepRange = 400;
  s_PPIDisplayDescriptor.u8ZoomLevel = -1;
  g_overlayCalls.clear();
  DrawPane();
  ASSERT_EQ(g_overlayCalls.size(), 1u);
  // Proves that the isolated area did shift the picture. With an offset of 0 the two checks below
  // would pass even if the record ignored it.
  EXPECT_NE(s_PPIDisplayDescriptor.s32IsolateCursorOffset.x, 0);
  EXPECT_EQ(g_overlayCalls[0].nvi.CenterOffset.x, s_PPIDisplayDescriptor.CenterX);
  EXPECT_EQ(g_overlayCalls[0].nvi.CenterOffset.y, s_PPIDisplayDescriptor.CenterY);
}

TEST_F(NavViewInfo, PaneDrawsTheOverlayOnlyWithAKnownPosition)
{
  struct Case {
    bool navInMss, frozen, lockValid, livePosition, drawn;
  } cases[] = {
      {false, false, false, true, false},  // overlay switched off
      {true, false, false, true, true},
      {true, false, false, false, false},  // no position: compass not ready
      {true, true, false, true, false},    // frozen without a position
      {true, true, true, false, true},     // frozen with its own position
  };
  for (const Case& c : cases) {
    // One missing half makes the position unknown, so a longitude left by an earlier case does no
    // harm.
    H_DATABASE_vDeleteEntry(FCC("ILAT"));
    if (c.livePosition) SetPosition(LAT_MM, LON_MM);
    SetFloat("IHDC", 10);
    s_bNavInMSS = c.navInMss;
    s_bMSSDataLocked = c.frozen;
    s_bLockedPosValid = c.lockValid;
    // Filled in for every case, so that s_bLockedPosValid alone decides whether the locked
    // position counts.
    s_ptLockedPosition = {LON_MM, LAT_MM}, s_fLockedHeading = 10;
    g_overlayCalls.clear();
    DrawPane();
    EXPECT_EQ(g_overlayCalls.size(), c.drawn ? 1u : 0u)
        << c.navInMss << c.frozen << c.lockValid << c.livePosition;
  }
}

TEST_F(NavViewInfo, CursorWaypointBesideAChartOnlyInTheActivePane)
{
  SetPosition(LAT_MM, LON_MM);
  SetFloat("IHDC", 10);
  struct Case {
    LAYER_ID view;
    SPLIT_WINDOW_TYPE active;
    BOOLEAN cursorWaypoint;
  } cases[] = {
      {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE},
      {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, TRUE},
      {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, TRUE},
      {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FALSE},
  };
  for (const Case& c : cases) {
    // The pane under test is the right one throughout; only the active pane changes. Beside a
    // chart the cursor waypoint needs the right pane active, while beside the 2D view it is drawn
    // even with the left one active.
    spec = {c.view, c.active, SPLIT_RIGHT_WINDOW, {400, 455, 799, 0}, FALSE, 0};
    g_overlayCalls.clear();
    DrawPane();
    ASSERT_EQ(g_overlayCalls.size(), 1u) << c.view;
    EXPECT_EQ(g_overlayCalls[0].bCursorWaypoint, c.cursorWaypoint) << c.view << " " << c.active;
    EXPECT_FALSE(g_overlayCalls[0].bLeftPane);
  }
}

}  // namespace
