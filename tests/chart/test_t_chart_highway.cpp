// The bird's-eye geometry and the highway view: the visible region's tests, the grid's cut to
// it, the view geometry and its settings items, the custom palette, the sky, the reuse of the
// saved window and a reviewed picture of the view without charts.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "chart_fixture.h"
#include "g_color.h"
#include "golden.h"
#include "t_chart_decor.h"
#include "t_chart_highway.h"
#include "t_chart_perspective.h"
#include "t_chart_popup.h"
#include "t_chart_view.h"
#include "t_info.h"
#include "t_view_split.h"

using namespace chart_test;

namespace {

// Returns a context by value; heading 0 keeps the state the reset leaves, and any other angle is
// set on top of it.
GP_ROTCONTEXT Rot(double deg)
{
  GP_ROTCONTEXT r{};
  gr_ResetRotationContext(&r);
  if (deg != 0) gr_SetRotationAngle(&r, deg);
  return r;
}

TEST(Perspective, VisibleRegionAtHeadingZero)
{
  const S32 E = 1024;
  const GP_ROTCONTEXT r = Rot(0);
  // With E = 1024 the back line lies at y = -512, the side lines meet at y = -1024, and the
  // horizon is a circle of radius 4096. A point exactly on a bound still passes. At y = E the
  // right line is x = E: x = 1025 gives 2x - y = 1026, which is more than 1024 and fails.
  struct Case {
    POINT pt;
    U32 failed;
  } cases[] = {
      {{0, -E / 2}, 0},                       // 2y' = -E: on the back line
      {{0, -E / 2 - 1}, PERSPECTIVE_BACK},    // one metre farther back
      {{0, 4 * E}, 0},                        // on the horizon circle
      {{0, 4 * E + 1}, PERSPECTIVE_HORIZON},
      {{E, E}, 0},                            // 2x' - y' = E: on the right line
      {{E + 1, E}, PERSPECTIVE_RIGHT},
      {{-E - 1, E}, PERSPECTIVE_LEFT},
  };
  for (const Case& c : cases) EXPECT_EQ(T_CHART_u32PerspectiveTests(c.pt, &r, E), c.failed) << c.pt.x << "," << c.pt.y;
}

TEST(Perspective, LimitsOfGridLines)
{
  const S32 E = 1024;
  const GP_ROTCONTEXT r = Rot(0);
  S32 lo = 0, hi = 0;
  // Between the back line and the eye: no back bound at heading 0, the side lines bound it.
  ASSERT_TRUE(T_CHART_bPerspectiveLimitsX(-768, &lo, &hi, &r, E));
  // The side lines give 2x = E + y = 1024 - 768 = 256, so the cut runs from -128 to 128.
  EXPECT_EQ(lo, -128);
  EXPECT_EQ(hi, 128);
  EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(4 * E + 1, &lo, &hi, &r, E)) << "beyond the horizon";
  EXPECT_FALSE(T_CHART_bPerspectiveLimitsY(-4 * E - 1, &lo, &hi, &r, E));
  ASSERT_TRUE(T_CHART_bPerspectiveLimitsY(0, &lo, &hi, &r, E));
  EXPECT_EQ(lo, -E / 2) << "the back line";
  EXPECT_EQ(hi, 4 * E) << "the horizon";
  EXPECT_EQ(T_CHART_LatLonLineColor(30 + 0.2 / 3600), 16u) << "30 deg 0' 0.2\" is a whole degree";
}

// At any heading the cut of a line ends where the side and horizon tests start to fail; the
// back test bounds it only where its coefficient is not 0.
TEST(Perspective, LimitsAgreeWithThePointTests)
{
  // The margin leaves room for integer rounding in the limits: an end may be slightly off, but 64
  // metres past it a test must fail.
  const S32 E = 4096, margin = 64;
  for (double heading : {0.0, 17.0, 45.0, 90.0, 135.0, 200.0, 271.0, 330.0}) {
    const GP_ROTCONTEXT r = Rot(heading);
    // Where the sine is 0 the back line runs parallel to lines of constant y, so the limits ignore
    // it and its bit has to be masked out. At heading 0 and y = -2734 the cut is about -681 to
    // 681, yet its midpoint fails the back test because 2y = -5468 is below -4096. For lines of
    // constant x the cosine plays the same part.
    const U32 maskX = r.IntSinAngle == 0 ? ~(U32)PERSPECTIVE_BACK : ~0u;
    const U32 maskY = r.IntCosAngle == 0 ? ~(U32)PERSPECTIVE_BACK : ~0u;
    // The step is 4096 / 3 = 1365, so the lines run from -16384 to 16376 and include some on which
    // no cut exists; those are skipped by the FALSE result.
    for (S32 n = -4 * E; n <= 4 * E; n += E / 3) {
      S32 lo = 0, hi = 0;
      if (T_CHART_bPerspectiveLimitsX(n, &lo, &hi, &r, E)) {
        const S32 mid = lo + (hi - lo) / 2;
        EXPECT_EQ(T_CHART_u32PerspectiveTests(POINT{mid, n}, &r, E) & maskX, 0u) << heading << " y=" << n;
        EXPECT_NE(T_CHART_u32PerspectiveTests(POINT{lo - margin, n}, &r, E) & maskX, 0u) << heading << " y=" << n;
        EXPECT_NE(T_CHART_u32PerspectiveTests(POINT{hi + margin, n}, &r, E) & maskX, 0u) << heading << " y=" << n;
      }
      if (T_CHART_bPerspectiveLimitsY(n, &lo, &hi, &r, E)) {
        const S32 mid = lo + (hi - lo) / 2;
        EXPECT_EQ(T_CHART_u32PerspectiveTests(POINT{n, mid}, &r, E) & maskY, 0u) << heading << " x=" << n;
        EXPECT_NE(T_CHART_u32PerspectiveTests(POINT{n, lo - margin}, &r, E) & maskY, 0u) << heading << " x=" << n;
        EXPECT_NE(T_CHART_u32PerspectiveTests(POINT{n, hi + margin}, &r, E) & maskY, 0u) << heading << " x=" << n;
      }
    }
  }
}

// Fixture that gives each test an empty saved view, a screen-sized bitmap and a full window with a
// fix, a position, heading 30 and scale 14. Tests change single items from there.
class Highway : public ChartTest {
 protected:
  // Half as many U32 as pixels, which makes 16 bits a pixel. The bitmap is created over this
  // storage, so both live in the fixture.
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp{};
  WINDOW_SPECIFICATION ws{};
  void SetUp() override
  {
    ChartTest::SetUp();
    // The view keeps its last window between calls, so without the resets a test could be handed
    // the picture of the one before it.
    T_CHART_HIGHWAY_vResetForTest();
    T_CHART_VIEW_vResetForTest();
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
    SetU32("IPFI", 1);
    SetS32("ILAT", 5000000);
    SetS32("ILON", -9000000);
    SetFloat("IHDG", 30.0f);
    SetS32("SNBS", 14);
    SetS32("CVEW", BIRDS_EYE_VIEW_PRIORITY);
    ws.currentLayer = BIRDS_EYE_VIEW_PRIORITY;
    ws.activeWindow = ws.drawWindowType = SPLIT_FULL_WINDOW;
    ws.drawWindow = WINDOW_LOCATION{.s32ClipLeft = 0, .s32ClipTop = 479, .s32ClipRight = 799, .s32ClipBottom = 0};
  }
  // Here y counts from the opposite edge to the physical row: y = 0 reads physical row
  // SCREEN_HEIGHT - 1.
  COLOR At(S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(&bmp, x, SCREEN_HEIGHT - 1 - y); }
};

TEST_F(Highway, GeometryByDataBoxes)
{
  struct Case {
    U32 origin;
    LAYER_ID view;
    S32 left, right, cx, cy, density;
  } cases[] = {
      {0, BIRDS_EYE_VIEW_PRIORITY, 0, 799, 400, 551, 14 << (32 - 14)},
      {160, BIRDS_EYE_VIEW_PRIORITY, 0, 799, 496, 455, 11 << (32 - 14)},
      {0, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 400, 799, 599, 551, 14 << (32 - 14)},
      {160, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0, 399, 279, 455, 11 << (32 - 14)},
  };
  for (const Case& c : cases) {
    NAV_VIEW_INFO v{};
    v.nChartScale = 14;
    // The geometry goes both into the view structure and into the 'IB..' items, so the two are
    // checked against the same expected values. The scale must be set before the call: the eye
    // offset comes from it, 2^(14 - 6) = 256.
    T_CHART_vHighwayGeometry(&v, c.left, c.right, c.view, c.origin);
    EXPECT_EQ(v.CenterOffset.x, c.cx) << c.origin;
    EXPECT_EQ(v.CenterOffset.y, c.cy) << c.origin;
    EXPECT_EQ(v.nPixelsPerMMM, c.density) << c.origin;
    EXPECT_EQ(v.nEyeOffsetMM, 1 << (14 - 6));
    EXPECT_EQ(S32Item("IBCX"), c.cx);
    EXPECT_EQ(S32Item("IBCY"), c.cy);
    EXPECT_EQ(S32Item("IBEO"), 256);
    EXPECT_EQ(S32Item("IBPM"), c.density);
    EXPECT_EQ(S32Item("IBCR"), c.right);
  }
  EXPECT_EQ(T_CHART_nCalculateHighwayEyeOffsetMM(20), 1 << 14) << "2^(s - 6) metres back";
}

TEST_F(Highway, CustomPaletteByBackground)
{
  EXPECT_EQ(T_CHART_colSummitHighwayViewCustomColor(2, 4), 0xFFF5);
  EXPECT_EQ(T_CHART_colSummitHighwayViewCustomColor(1, 4), 0xC5F7);
  EXPECT_EQ(T_CHART_colSummitHighwayViewCustomColor(3, 6), 0xFFFF);
  // The setter is not told the background; it is chosen through 'SPAL', which therefore has to be
  // written first.
  SetS32("SPAL", 2);
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  EXPECT_EQ(gCOLOR_pcolColorTable[179], 0x0000);
}

TEST_F(Highway, SkyRowsOnlyWhereTheInnerEndIsInside)
{
  G_BMP_vSet(&bmp, 0);
  // On row 375 the left part ends at 72 and the right one would start at 799 - 72 = 727, outside
  // this clip. On row 384 the right part starts at 799 - 364 = 435, inside it, and is drawn.
  bmp.s32ClipRight = 600;
  NAV_VIEW_INFO v{};
  v.CenterOffset = POINT{400, 551};
  T_CHART_vDrawHighwaySky(&v, &bmp);
  EXPECT_EQ(At(72, 375), HIGHWAY_SKY_COLOUR);
  EXPECT_EQ(At(73, 375), 0);
  EXPECT_EQ(At(700, 375), 0) << "the right part starts at 727, past the clip";
  EXPECT_EQ(At(364, 384), HIGHWAY_SKY_COLOUR);
  EXPECT_EQ(At(365, 384), 0);
  EXPECT_EQ(At(435, 384), HIGHWAY_SKY_COLOUR);
  EXPECT_EQ(At(434, 384), 0);
  EXPECT_EQ(At(0, 385), 0) << "ten rows";
}

TEST_F(Highway, ATinyHeadingChangeReusesTheSavedWindow)
{
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_EQ(T_CHART_pLastHighwayView()->fHeading, 30.0f);
  // Paint the saved window: a reuse copies it back, a composition draws afresh.
  G_BMP_vSet(T_CHART_pSavedWindow(), 0x1234);
  // Floats near 30 are about 0.000002 apart, so this heading really differs from the saved one;
  // the reuse rests on a tolerance, not on equality.
  SetFloat("IHDG", 30.00005f);
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_EQ(At(10, 10), 0x1234) << "reused";
  SetFloat("IHDG", 31.0f);
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_EQ(At(10, 10), gCOLOR_pcolColorTable[HIGHWAY_BACKGROUND]) << "composed afresh";
}

TEST_F(Highway, WithoutAScaleOrWithThePopupChartOnlyTheBackground)
{
  // This drops everything SetUp stored, the scale included; the fix is put back so that the
  // missing scale is what is tested.
  EmptyDatabase();
  SetU32("IPFI", 1);
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_EQ(At(400, 240), gCOLOR_pcolColorTable[100]) << "no scale";
  SetS32("SNBS", 14);
  T_CHART_vEnableChartInPopupWindow(TRUE);
  // Cleared so that the background left by the first drawing cannot satisfy the second check.
  G_BMP_vSet(&bmp, 0);
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_EQ(At(400, 240), gCOLOR_pcolColorTable[100]) << "the pop-up chart is on";
  // Switched off again so that the setting does not carry over into another test.
  T_CHART_vEnableChartInPopupWindow(FALSE);
}

// The stored picture depends on the fixture's position, heading, scale and window; changing any of
// these there changes the picture expected here.
TEST_F(Highway, GoldenViewWithoutCharts)
{
  ws.bExpedited = TRUE;
  T_CHART_vDrawHighwayView(&bmp, &ws);
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "highway_without_charts"));
}

}  // namespace
