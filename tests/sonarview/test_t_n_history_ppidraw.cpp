// The 360 display: the circle's geometry, the zoom box, the pane of a head that is not
// deployed, dimming and hiding of sectors by sweeping setting, the sweep line's strokes, and a
// golden picture of a full 360 view.
#include <gtest/gtest.h>

#include <math.h>

#include "canvas.h"
#include "golden.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_ppi.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

namespace {

using namespace sonarview_test;

// OUTSIDE fills table entry 0 and UNDRAWN the canvas, so a check can tell a sector painted over
// from a pixel never written. The quarter colours of SetUp never equal OUTSIDE: their green
// reaches only 30 x 64 = 0x0780.
const COLOR OUTSIDE = 0x07E0, UNDRAWN = 0x4321;

// Draws a ready-made image, so the tests depend on the display code alone and not on pings.
// Expected colours are read back from that image by sector and sample.
struct PPIDisplay : ::testing::Test {
  Canvas canvas{800, 480, UNDRAWN};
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
    s_db_TransducerSelectArray[SONAR_SLOT_360] = 38;
    s_eDataBoxOption = 0;
    s_bFrequencyLabelOn = FALSE;
    s_bCorvioRemoteViewOn = FALSE;
    s_bMSSDataLocked = FALSE;
    s_bMSSSweepLineHide = FALSE;
    s_u32360HeadingOffsetEnabled = 0;
    T_N_HISTORY_tTask.u32PPIViewOffset = 1;
    T_N_HISTORY_tTask.u32SweepscanColor = 0;
    T_N_HISTORY_tTask.bMSSDeployed = TRUE;
    T_N_HISTORY_tTask.bPPIDisplayReset = FALSE;
    s_bMSSConnected = FALSE;  // the image is the test's own, not rebuilt
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    s_MSSObject.SweepStatus = FULL_SWEEP;
    s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
    s_s32PPISector = 400;
    SetU32("PPIZ", 0);
    H_DATABASE_bUpdateValueBoolean(FCC("SRNG"), TRUE, P_HIGHEST);
    H_DATABASE_bUpdateValueBoolean(FCC("SMSB"), TRUE, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("YMSO"), 0, P_HIGHEST);
    SweepscanGrayScaleTable[0].acColor[0] = OUTSIDE;
    // Each quarter of the image its own colour, brighter outwards.
    for (U32 s = 0; s < PPI_MAX_SECTORS; s++)
      for (U32 i = 0; i < PPI_MAX_SAMPLES; i++) {
        // The level runs from 0 to 30 and changes only every PPI_MAX_SAMPLES / 31 samples, so a
        // pixel that rounds to a neighbouring sample mostly has the same colour.
        const U32 q = s / 800, v = i * 31 / PPI_MAX_SAMPLES;
        s_aPPIColorData[s][i] = (COLOR)(q == 0 ? v << 11 : q == 1 ? v << 6 : q == 2 ? v : (v << 11 | v));
      }
  }

  void Draw() { T_N_HISTORY_vDrawPPIDisplay(canvas.bmp, &spec); }
  COLOR Background() const { return gCOLOR_pcolColorTable[32]; }
  // The pixel at radius r along a bearing in degrees from the circle's centre.
  COLOR AtBearing(double degrees, double r) const
  {
    const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
    const double a = degrees * M_PI / 180;
    // Rows count upwards from the bottom, so bearing 0 is at larger y and bearings turn clockwise
    // from there. Sector s lies at s x 360 / 3200 degrees.
    const S32 x = d.CenterX + (S32)lround(sin(a) * r), y = d.CenterY + (S32)lround(cos(a) * r);
    // A bearing can leave the canvas when the circle is larger than the window; this avoids
    // reading beyond the bitmap.
    if (x < 0 || x > 799 || y < 0 || y > 479) return UNDRAWN;
    return canvas.at(d.CenterX + (S32)lround(sin(a) * r), d.CenterY + (S32)lround(cos(a) * r));
  }
};

TEST_F(PPIDisplay, FullViewGeometryAtZoomZero)
{
  Draw();
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  EXPECT_EQ(d.u32Width, 217);
  EXPECT_EQ(d.u32Width + d.u32CenterRadius, 219);
  EXPECT_EQ(d.u32MaxSamples, 228);
  EXPECT_EQ(d.CenterX, 399);
  EXPECT_EQ(d.CenterY, 228);
  EXPECT_EQ(canvas.at(5, 5), Background()) << "outside the circle";
  EXPECT_EQ(AtBearing(45, 100), s_aPPIColorData[400][100]) << "sector 400 lies at 45 degrees";
  EXPECT_EQ(AtBearing(135, 100), s_aPPIColorData[1200][100]);
  // The window ends at row 455, so row 470 still has the canvas fill.
  EXPECT_EQ(canvas.at(5, 470), UNDRAWN) << "nothing drawn above the window";
}

TEST_F(PPIDisplay, ZoomBoxShowsTwiceTheLevel)
{
  struct Case {
    U32 zoom;
    bool box;
  } cases[] = {{0, false}, {8, true}};
  for (const Case& c : cases) {
    SetU32("PPIZ", c.zoom);
    Draw();
    // Each zoom level adds 57 pixels: 217 at level 0, and 57 x 8 + 217 = 673 at level 8.
    EXPECT_EQ(s_PPIDisplayDescriptor.u32Width, 57 * c.zoom + 217);
    EXPECT_EQ(canvas.at(795, 60) == gCOLOR_pcolColorTable[35], c.box) << "the box's right frame, zoom " << c.zoom;
  }
}

TEST_F(PPIDisplay, HeadNotDeployedShowsOnlyTheBackground)
{
  T_N_HISTORY_tTask.bMSSDeployed = FALSE;
  Draw();
  // Rows 0 to 455 across the full width. The rows above keep the canvas fill and are not counted.
  EXPECT_EQ(canvas.count(Background()), 800 * 456);
}

TEST_F(PPIDisplay, SectorsOutsideTheAreaBySetting)
{
  const COLOR inside = s_aPPIColorData[1000][100];
  const COLOR outside = s_aPPIColorData[2000][20];
  // Each channel is scaled to about a fifth by itself: 51 / 256, 204 / 1024 and 408 / 2048 are the
  // same share. The shifts round down, so the order of multiplying and shifting matters for an
  // exact match.
  const COLOR dimmed = (COLOR)((((outside >> 11) * 51) >> 8) << 11 | (((((outside >> 5) & 63) * 204) >> 10) << 5) |
                               (((outside & 31) * 408) >> 11));
  struct Case {
    SWEEPING_SETTING_STATUS setting;
    COLOR expectedOutside;
  } cases[] = {
      {ISOLATE_SWEEP_SETTING, dimmed},
      {ISOLATE_SWEEP_ON, gCOLOR_pcolColorTable[32]},
  };
  for (const Case& c : cases) {
    s_MSSObject.SweepingSetting = c.setting;
    // Sectors 800 to 1200 are inside, so 1000 is shown and 2000 is not. While the area is being
    // set the rest is dimmed; once it is on, the rest becomes background.
    s_MSSObject.s32SweepStart = 1200, s_MSSObject.s32SweepRange = 400;
    s_PPIDisplayDescriptor.u8ZoomLevel = -1;
    Draw();
    // A sector is 0.1125 degrees wide, so the extra 0.05 aims near its middle instead of at the
    // border with the one before.
    EXPECT_EQ(AtBearing(1000 * 360.0 / 3200 + 0.05, 20), s_aPPIColorData[1000][20]) << c.setting;
    EXPECT_EQ(AtBearing(2000 * 360.0 / 3200 + 0.05, 20), c.expectedOutside) << c.setting;
  }
  // Quick sweep on: the marked area and its opposite are shown, the rest painted.
  s_MSSObject.SweepingSetting = QUICK_SWEEP_ON;
  s_MSSObject.s32SweepStart = 1200, s_MSSObject.s32SweepRange = 400;
  s_PPIDisplayDescriptor.u8ZoomLevel = -1;
  Draw();
  EXPECT_EQ(AtBearing(1000 * 360.0 / 3200 + 0.05, 100), inside);
  EXPECT_EQ(AtBearing(2600 * 360.0 / 3200 + 0.05, 100), s_aPPIColorData[2600][100]) << "half a turn away";
  // Here the rest takes the colour of table entry 0, not the pane's background as with an isolated
  // area. The opposite area is 2400 to 2800, so 2000 lies in neither.
  EXPECT_EQ(AtBearing(2000 * 360.0 / 3200 + 0.05, 100), OUTSIDE);
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
}

TEST_F(PPIDisplay, QuickSweepMarkingDimsEverySectorUntilTheHeadTurnsBack)
{
  s_MSSObject.SweepingSetting = QUICK_SWEEP_SETTING;
  s_MSSObject.s32SweepStart = 1200, s_MSSObject.s32SweepRange = 0;
  // The codes are kept in a table, so they have to be computed again after each change of the
  // area. Code 1 dims a sector and 0 leaves it as it is.
  T_N_HISTORY_vComputePPIBlendCodes();
  for (U32 s = 0; s < 3200; s += 97) EXPECT_EQ(s_u8PPIAlphaBlending[s], 1) << s;
  s_MSSObject.s32SweepRange = 200;
  T_N_HISTORY_vComputePPIBlendCodes();
  // A range of 200 makes the area 1000 to 1200. Its opposite is 1600 sectors on, 2600 to 2800,
  // which takes in 2700 but not 1300.
  EXPECT_EQ(s_u8PPIAlphaBlending[1100], 0);
  EXPECT_EQ(s_u8PPIAlphaBlending[2700], 0) << "the opposite element's area";
  EXPECT_EQ(s_u8PPIAlphaBlending[1300], 1);
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
}

TEST_F(PPIDisplay, SweepLineStrokesShiftAcrossTheLine)
{
  // The line takes its centre and length from the descriptor, which only a draw fills in.
  Draw();  // geometry
  const COLOR c = 0x1234;
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  Canvas a{800, 480}, b{800, 480};
  // The radius is 217 + 2 = 219, so at 45 degrees the line ends 219 x 0.7071 = 155 pixels out in
  // both x and y.
  const S32 R = d.u32Width + d.u32CenterRadius, diag = (S32)lround(R * sqrt(0.5));
  T_N_HISTORY_vDrawPPISweepLine(a.bmp, 0, c);  // straight up: the strokes lie side by side in x
  EXPECT_EQ(a.at(d.CenterX - 1, d.CenterY + R), c);
  EXPECT_EQ(a.at(d.CenterX + 1, d.CenterY + R), c);
  EXPECT_EQ(a.at(d.CenterX, d.CenterY + R + 1), 0);
  EXPECT_EQ(a.at(d.CenterX, d.CenterY - R), c) << "a full diameter";
  T_N_HISTORY_vDrawPPISweepLine(b.bmp, 400, c);  // 45 degrees: shifted in y
  // Strokes shifted in x would be just as valid to look at; the check on both sides in y fixes
  // which way they go. The pixel one further out on the diagonal has to stay empty, as the line
  // ends at the radius.
  EXPECT_EQ(b.at(d.CenterX + diag, d.CenterY + diag + 1), c);
  EXPECT_EQ(b.at(d.CenterX + diag, d.CenterY + diag - 1), c);
  EXPECT_EQ(b.at(d.CenterX + diag + 1, d.CenterY + diag + 1), 0);
  s_bMSSDataLocked = TRUE;
  Canvas e{800, 480};
  T_N_HISTORY_vDrawPPISweepLine(e.bmp, 400, c);
  EXPECT_TRUE(e.changed().empty()) << "nothing while the picture is frozen";
}

TEST_F(PPIDisplay, GoldenFullView)
{
  // The stored picture depends on this zoom, the sweep line at sector 600 (67.5 degrees) and the
  // colour pattern from SetUp. Changing one of them makes the comparison fail.
  SetU32("PPIZ", 1);
  s_s32PPISector = 600;
  Draw();
  EXPECT_TRUE(GOLDEN_Matches(canvas.bmp, "ppi_full_view"));
}

}  // namespace
