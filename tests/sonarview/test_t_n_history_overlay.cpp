// Sonar pane overlays: which downriggers a view shows and at what depth, the moving-weight
// line (drift below 0.1 m is no move; the line lasts the change and eight still frames), the
// temperature chart's range and marks with gaps, and the readout box under the 360 image.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_view.h"

using namespace sonarview_test;

namespace {

const COLOR PANE = 0x1234;

struct SonarOverlays : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
  }
  void SetUp() override
  {
    for (bool& c : g_connected) c = false;
    T_N_HISTORY_vResetPellorMotion();
    BackGroundColor = 0x0000;
    s_eDataBoxOption = 0;
    SetView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  }
  static void Show(const char (&key)[5], BOOLEAN on)
  {
    H_DATABASE_bUpdateEverythingBoolean(FCC(key), on, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
};

TEST_F(SonarOverlays, ScanFindsConnectedDownriggersAndTheViewSwitches)
{
  g_connected[1] = g_connected[3] = true;
  SetFloat("TWD1", 6.5f);
  H_DATABASE_vDeleteEntry(FCC("TWD3"));  // not read yet: depth 0
  Show("SCW0", TRUE);
  Show("SCH0", FALSE);
  PELLOR_DISPLAY d;
  memset(&d, 0xAB, sizeof d);
  T_N_HISTORY_vScanPellors(&d, FCC("SCW0"), FCC("SCH0"));
  EXPECT_EQ(d.u32Number, 2u);
  EXPECT_TRUE(d.bConnected[0]);
  EXPECT_FALSE(d.bConnected[1]);
  EXPECT_TRUE(d.bConnected[2]);
  EXPECT_FLOAT_EQ(d.fDepth[0], 6.5f);
  EXPECT_FLOAT_EQ(d.fDepth[2], 0.0f);
  EXPECT_FLOAT_EQ(d.fDepth[1], 0.0f);
  EXPECT_TRUE(d.bCwEnable);
  EXPECT_FALSE(d.bFhEnable);
  H_DATABASE_vDeleteEntry(FCC("SCW0"));
  T_N_HISTORY_vScanPellors(&d, FCC("SCW0"), FCC("SCH0"));
  EXPECT_FALSE(d.bCwEnable);
}

// The line shows with the change and the next eight still frames and is gone on the ninth.
TEST_F(SonarOverlays, MovingWeightLine)
{
  PELLOR_DISPLAY d = {};
  d.bConnected[0] = TRUE;
  d.u32Number = 1;
  d.bCwEnable = TRUE;
  const std::vector<float> depths = {5.0f, 5.05f, 5.0f, 5.09f, 5.0f, 5.05f, 5.0f, 5.05f, 5.0f, 5.05f, 5.2f};
  const std::vector<bool> line = {true, true, true, true, true, true, true, true, true, false, true};
  for (size_t f = 0; f < depths.size(); f++) {
    d.fDepth[0] = depths[f];
    Canvas c(800, 480, PANE);
    vDrawPellorWeight(c.bmp, &d, 799, 0.0f, 20.0f);
    const PIXEL y = (PIXEL)(480.0f * (1.0f - depths[f] / 20.0f) - 11.0f);
    EXPECT_EQ(c.at(100, y + 11) != PANE, line[f]) << "frame " << f;
  }
  // A pane without a range (upper = lower) puts the marker at the bottom edge instead of
  // converting an infinite row.
  Canvas flat(800, 480, PANE);
  vDrawPellorWeight(flat.bmp, &d, 799, 5.0f, 5.0f);
  d.bCwEnable = FALSE;
  Canvas c(800, 480, PANE);
  vDrawPellorWeight(c.bmp, &d, 799, 0.0f, 20.0f);
  EXPECT_EQ(c.count(PANE), 800 * 480);
}

TEST_F(SonarOverlays, TemperatureChartRangeMarksAndGaps)
{
  SetU32("SUTE", U_CELSIUS);
  for (float& r : fTemperatureReading) r = 20.0f;
  fTemperatureReading[99] = NO_TEMPERATURE_READING;
  fMaxTemperatureReading = fMinTemperatureReading = 20.0f;
  u32TemperatureRange = 10;
  s32UpperRange = s32LowerRange = 0;
  bInitialTemperatureCycle = TRUE;
  Canvas none(800, 480, PANE);
  T_N_HISTORY_vDrawTemperatureChart(none.bmp, POINT{0, 387}, 800);
  EXPECT_EQ(none.count(PANE), 800 * 480);

  bInitialTemperatureCycle = FALSE;
  Canvas c(800, 480, PANE);
  T_N_HISTORY_vDrawTemperatureChart(c.bmp, POINT{0, 387}, 800);
  EXPECT_EQ(s32LowerRange, 15);
  EXPECT_EQ(s32UpperRange, 25);
  // 20 degrees: y = 387 + 5 + 4 x 5: outline at 412 and 407, the mark 408..411.
  EXPECT_EQ(c.at(600, 412), colorSonar(32));
  EXPECT_EQ(c.at(600, 410), colorSonar(35));
  EXPECT_EQ(c.at(600, 407), colorSonar(32));
  EXPECT_EQ(c.at(600, 413), PANE);
  EXPECT_EQ(c.at(799 - 99, 410), PANE);  // no reading
  EXPECT_EQ(c.at(799 - 98, 410), colorSonar(35));
  EXPECT_EQ(c.at(15, 410), PANE);        // never left of x 18

  // A reading outside the range gives a new one: the spread equals the range.
  fTemperatureReading[0] = 30.0f;
  fMaxTemperatureReading = 30.0f;
  T_N_HISTORY_vDrawTemperatureChart(c.bmp, POINT{0, 387}, 800);
  EXPECT_EQ(s32LowerRange, 20);
  EXPECT_EQ(s32UpperRange, 30);
  bInitialTemperatureCycle = TRUE;
}

TEST_F(SonarOverlays, ReadoutBoxUnderThe360Image)
{
  SonarViewInfo.Window[4].fLowerDisplayedMetres = 40.0f;
  SetU32("SUSD", 10);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SRNG"), FALSE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  Canvas off(800, 480, PANE), on(800, 480, PANE);
  T_N_HISTORY_vDrawUnderReadoutBox(off.bmp, 652, 0);
  EXPECT_EQ(off.at(652, 10), colorSonar(32));
  EXPECT_EQ(off.at(654, 10), colorSonar(236));
  EXPECT_EQ(off.at(700, 42), colorSonar(238));
  EXPECT_EQ(off.at(660, 46), colorSonar(32));
  EXPECT_EQ(off.at(799, 10), colorSonar(239));
  EXPECT_EQ(off.at(651, 10), PANE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SRNG"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_N_HISTORY_vDrawUnderReadoutBox(on.bmp, 652, 0);
  // Only the ring line differs ("-----" against "10m"); the range line is the same.
  bool ringDiffers = false, rangeDiffers = false;
  for (PIXEL y = 0; y < 45; y++)
    for (PIXEL x = 700; x < 797; x++) {
      const bool d = off.at(x, y) != on.at(x, y);
      (y < 22 ? ringDiffers : rangeDiffers) |= d;
    }
  EXPECT_TRUE(ringDiffers);
  EXPECT_FALSE(rangeDiffers);
}

}  // namespace
