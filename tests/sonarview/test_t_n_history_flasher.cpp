// Circular flasher: the dial set-up by view, the depth labels with and without the zoomed half,
// the zoomed ring's sample order, the held cursor key's steps and bounds, the cursor depth, a
// damaged tick record, the mode switch answers, and reviewed pictures of the dial.
#include <gtest/gtest.h>

#include "canvas.h"
#include "golden.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

using namespace sonarview_test;

namespace {

const COLOR ECHO_ZERO = 0x051F;

struct Flasher : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
  }
  void SetUp() override
  {
    StandardBeamGrayScaleTable.acColor[0] = ECHO_ZERO;
    HISTORY_TASK_STATE& t = T_N_HISTORY_tTask;
    t.bFlasherZoomOn = t.bFlasherCurorOn = t.bShowCursorData = FALSE;
    t.u8FlasherZoomPos = 0;
    t.u16FlasherCursorPos = 0;
    t.u32FlasherRTS = 0;
    s_u8FlasherCursorPressed = s_u8cursor_counter = 0;
    s_fCurrentDepth = 0;
    s_bEndFill = FALSE;
  }
  static void Setup(LAYER_ID view, BOOLEAN ice)
  {
    SetView(view, SPLIT_FULL_WINDOW);
    s_bIceMode = ice;
    T_N_HISTORY_vCircularFlasherSetup(ice);
  }
  static void Draw(Canvas& c, LAYER_ID view, WINDOW_LOCATION r = {0, 479, 799, 0})
  {
    L_MUTEX_LockWait(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(view);
    SONAR_WINDOW& w = SonarViewInfo.Window[0];
    w.u32UpperDigits = 0;
    w.u32LowerDigits = 40;
    w.u32UpperSample = 0;
    w.u32LowerSample = 400;
    SonarViewInfo.unitsDepth = U_FEET;
    SonarViewInfo.RTSBeam = 0;
    L_MUTEX_Unlock(RES_S_INFO);
    StandardBeamGrayScaleTable.acColor[0] = ECHO_ZERO;  // the layout may have reloaded the table
    WINDOW_SPECIFICATION spec = {view, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, r, TRUE, 0};
    T_N_HISTORY_vDrawCircularFlasher(c.bmp, &spec);
  }
};

TEST_F(Flasher, DialCentreAndLabelAnchorsByView)
{
  struct Case {
    LAYER_ID view;
    BOOLEAN ice;
    PIXEL cx, firstTickX;
  } cases[] = {{SONAR_FLASHER_ICE_PRIORITY, TRUE, 400, 400},
               {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, TRUE, 247, 248},
               {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, FALSE, 236, 248}};
  for (const Case& k : cases) {
    Setup(k.view, k.ice);
    const CIRCULAR_FLASHER_DESCRIPTOR& d = FlasherDescriptor;
    EXPECT_EQ(d.CenterX, k.cx);
    EXPECT_EQ(d.CenterY, 240);
    EXPECT_EQ(d.TickMark[0].Start.x, k.firstTickX);
    EXPECT_EQ(d.TickMark[0].Start.y, 358);
    EXPECT_EQ(d.TickMark[2].Start.x, k.firstTickX + 118);
    EXPECT_EQ(d.au32CircleRadii[2], 235u);
    for (const TICKMARK& t : d.TickMark) {
      EXPECT_EQ(t.Style, (U32)MAJOR_TICK_WITH_LABEL);
      EXPECT_EQ(t.Justification, (U32)JUST_BOTTOM_CENTER);
    }
  }
}

TEST_F(Flasher, LabelsSpreadTheRangeOrMagnifyTheZoomedHalf)
{
  float v[FLASHER_TICKS];
  T_N_HISTORY_vFlasherLabelValues(10, 50, FALSE, 0, v);
  for (U32 k = 0; k < FLASHER_TICKS; k++) EXPECT_FLOAT_EQ(v[k], 10.0f + 4.0f * (float)k);
  // Zoom at position 0: the first half shows the first quarter of the range, the rest follows
  // in steps of 3R/20.
  T_N_HISTORY_vFlasherLabelValues(0, 200, TRUE, 0, v);
  const float expect[FLASHER_TICKS] = {0, 10, 20, 30, 40, 50, 80, 110, 140, 170};
  for (U32 k = 0; k < FLASHER_TICKS; k++) EXPECT_NEAR(v[k], expect[k], 1e-3) << k;
  // Zoom at the last position: the zoomed half is the deepest quarter.
  T_N_HISTORY_vFlasherLabelValues(0, 200, TRUE, 10, v);
  EXPECT_NEAR(v[5], 150.0f, 1e-3);
  EXPECT_NEAR(v[9], 190.0f, 1e-3);
}

TEST_F(Flasher, ZoomedRingTakesHalfTheDialAtFullResolution)
{
  static U8 range[2048];
  for (U32 i = 0; i < 2048; i++) range[i] = (U8)(i % 251);
  U8 ring[FLASHER_SECTORS];
  T_N_HISTORY_vFillFlasherRing(range, 0, ring);
  EXPECT_EQ(ring[0], range[0]);
  EXPECT_EQ(ring[511], range[511]);
  EXPECT_EQ(ring[512], range[512]);
  EXPECT_EQ(ring[513], range[515]);
  EXPECT_EQ(ring[1023], range[512 + 511 * 3]);
  T_N_HISTORY_vFillFlasherRing(range, 10, ring);  // zoomed window from 1536
  EXPECT_EQ(ring[1], range[3]);
  EXPECT_EQ(ring[511], range[1533]);
  EXPECT_EQ(ring[512], range[1536]);
  EXPECT_EQ(ring[1023], range[2047]);
}

TEST_F(Flasher, HeldCursorKeyAcceleratesAndStaysOnTheDial)
{
  s_u8FlasherCursorPressed = 5;
  for (int i = 0; i < 10; i++) T_N_HISTORY_vStepFlasherCursor();
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 10);
  for (U16 want : {20, 21, 22, 32, 33, 34, 44}) {
    T_N_HISTORY_vStepFlasherCursor();
    EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, want);
  }
  struct Bound {
    U8 key;
    U16 from, counter, to;
  } bounds[] = {{5, 1013, 10, 1023}, {5, 1022, 0, 1022}, {5, 1021, 0, 1022},
                {1, 5, 10, 1},       {1, 0, 10, 0},      {1, 1, 0, 0}};
  for (const Bound& b : bounds) {
    s_u8FlasherCursorPressed = b.key;
    s_u8cursor_counter = (U8)b.counter;
    T_N_HISTORY_tTask.u16FlasherCursorPos = b.from;
    T_N_HISTORY_vStepFlasherCursor();
    EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, b.to) << b.from;
  }
  s_u8FlasherCursorPressed = 0;
  T_N_HISTORY_vStepFlasherCursor();
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 0);
}

TEST_F(Flasher, CursorDepthFollowsTheZoomedScale)
{
  EXPECT_FLOAT_EQ(T_N_HISTORY_fFlasherCursorDepth(0, 1024, FALSE, 0, 511), 512.0f);
  // Position 0: the first 512 sectors are the first quarter of the range.
  EXPECT_FLOAT_EQ(T_N_HISTORY_fFlasherCursorDepth(0, 400, TRUE, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(T_N_HISTORY_fFlasherCursorDepth(0, 400, TRUE, 0, 256), 50.0f);
  EXPECT_NEAR(T_N_HISTORY_fFlasherCursorDepth(0, 400, TRUE, 0, 768), 100.0f + 0.5f * 300.0f, 1e-3);
  // Position 10: the zoomed half is the last quarter; the unzoomed part before it 3/4.
  EXPECT_NEAR(T_N_HISTORY_fFlasherCursorDepth(0, 400, TRUE, 10, 256), 150.0f, 1e-3);
  EXPECT_NEAR(T_N_HISTORY_fFlasherCursorDepth(0, 400, TRUE, 10, 1023), 300.0f + 100.0f * 511 / 512, 1e-3);
}

// A tick record damaged in the stored settings must not take the unit down: the label is placed
// as the nearest valid kind and the drawing goes on.
TEST_F(Flasher, DamagedTickIsClampedNotFatal)
{
  TICKMARK t = {{100, 200}, {100, 200}, MAJOR_TICK_WITH_LABEL, 99};
  POINT at;
  ASSERT_TRUE(T_N_HISTORY_bPlaceFlasherLabel(&t, 11, 8, &at));
  EXPECT_EQ(at.x, 95);  // centre-centre: x - (w - 1) / 2, y - h / 2
  EXPECT_EQ(at.y, 196);
  t.Style = 7;
  EXPECT_FALSE(T_N_HISTORY_bPlaceFlasherLabel(&t, 11, 8, &at));  // as a tiny tick: no label
  t.Style = MAJOR_TICK_WITH_LABEL;
  struct Case {
    U32 just;
    PIXEL x, y;
  } cases[] = {{JUST_TOP_LEFT, 101, 191}, {JUST_TOP_RIGHT, 89, 191}, {JUST_BOTTOM_CENTER, 95, 202}, {JUST_LEFT_CENTER, 102, 196}};
  for (const Case& k : cases) {
    t.Justification = k.just;
    ASSERT_TRUE(T_N_HISTORY_bPlaceFlasherLabel(&t, 11, 8, &at));
    EXPECT_EQ(at.x, k.x) << k.just;
    EXPECT_EQ(at.y, k.y) << k.just;
  }
  Setup(SONAR_FLASHER_ICE_PRIORITY, TRUE);
  FlasherDescriptor.TickMark[3].Justification = 1000;
  FlasherDescriptor.TickMark[4].Style = 1000;
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_FLASHER_ICE_PRIORITY);
  EXPECT_GT(c.count(ECHO_ZERO), 10000);
}

TEST_F(Flasher, OutsideIceModeNothingIsDrawn)
{
  Setup(SONAR_FLASHER_ICE_PRIORITY, FALSE);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_FLASHER_ICE_PRIORITY);
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
}

TEST_F(Flasher, RingLiesInTheBandAndSkipsAClippedDial)
{
  Setup(SONAR_FLASHER_ICE_PRIORITY, TRUE);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_FLASHER_ICE_PRIORITY);
  EXPECT_EQ(c.at(400, 240 + 200), ECHO_ZERO);
  EXPECT_EQ(c.at(400 - 200, 240), ECHO_ZERO);
  EXPECT_EQ(c.at(400 + 141, 240 - 141), ECHO_ZERO);  // a diagonal, radius 199
  // Off the band the dial's picture: the pane is covered, nothing of the page before shows.
  for (POINT p : {POINT{2, 2}, POINT{400, 240 + 180}, POINT{400, 240 + 237}, POINT{797, 477}}) {
    EXPECT_NE(c.at(p.x, p.y), UNTOUCHED) << p.x << "," << p.y;
    EXPECT_NE(c.at(p.x, p.y), ECHO_ZERO) << p.x << "," << p.y;
  }
  Canvas clipped(800, 480, UNTOUCHED);
  Draw(clipped, SONAR_FLASHER_ICE_PRIORITY, {200, 479, 799, 0});
  EXPECT_EQ(clipped.count(ECHO_ZERO), 0);
}

TEST_F(Flasher, ModeSwitchAnswersWriteTheIceSetting)
{
  BOOLEAN ice = TRUE;
  T_N_HISTORY_vChangeToOpenWater();
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr) || !ice);
  EXPECT_FALSE(ice);
  T_N_HISTORY_vChangeToIceFishing();
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  EXPECT_TRUE(ice);
}

TEST_F(Flasher, FullDialPicture)
{
  Setup(SONAR_FLASHER_ICE_PRIORITY, TRUE);
  T_N_HISTORY_tTask.bFlasherCurorOn = TRUE;
  T_N_HISTORY_tTask.u16FlasherCursorPos = 128;
  s_fCurrentDepth = 7.3f;
  Canvas c(800, 480, 0);
  Draw(c, SONAR_FLASHER_ICE_PRIORITY);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "flasher_full"));
}

TEST_F(Flasher, ZoomedAScopeHalfDialPicture)
{
  Setup(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, TRUE);
  T_N_HISTORY_tTask.bFlasherZoomOn = TRUE;
  T_N_HISTORY_tTask.u32FlasherRTS = RTS_COLOR_ASCOPE;
  SetU32("SSPL", 8);  // palette 1 on black
  T_N_HISTORY_vSet2DColorTable(0);
  Canvas c(800, 480, UNTOUCHED);
  Draw(c, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, {0, 479, 495, 0});
  EXPECT_NE(c.at(495, 10), UNTOUCHED);  // the dial's picture covers the pane to its clip
  EXPECT_EQ(c.at(496, 10), UNTOUCHED);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "flasher_half_zoom_ascope"));
}

}  // namespace
