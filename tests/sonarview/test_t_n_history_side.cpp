// The imaging panes drawn from history bitmaps fed column by column: where the two side beams
// and the newest line land, the centre line, the range lines with and without the cursor,
// terrain mode, the boat turned towards a target, the rebuild requests and the side-store
// clear; the down pane's width with downriggers and the remote panel, the stacked order of
// the down-plus-2-D pane, a view a callback does not serve; reviewed pictures of both.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "golden.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_n_history_imaging.h"
#include "t_n_history_insert.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_view_nbr.h"
#include "t_nav_task.h"

using namespace sonarview_test;

// The bearing to the navigation target.
// The navigation target: route point 1, a stored waypoint 10 km from the boat on the bearing
// (a twentieth of a degree more, so that whole steps stay whole after rounding to metres).
static void SetTargetBearing(float bearing)
{
  const POINT boat = {-9000000, 4000000};
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), boat.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), boat.x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
  const double b = (bearing + 0.05) * M_PI / 180.0;
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = POINT{boat.x + (S32)lrint(10000 * sin(b)), boat.y + (S32)lrint(10000 * cos(b))};
  T_NAV_vInitTracksWaypointsRoutes();
  g_NAV_CurrentRoute = ROUTE{};
  g_NAV_CurrentRoute.nCount = 2;
  g_NAV_CurrentRoute.anWaypoint[1] = T_NAV_nAddWaypoint(&w, FALSE);
}

namespace {

const COLOR LEFT = 0xF800, RIGHT = 0x001F, STRIPE = 0x07E0, SIDE_NEWEST = 0xFFE0, DOWN = 0x8410;
const COLOR STRIP_BG = 0x0842;
const PIXEL STRIPE_ELEMENT = 105;  // elements 100..110 of every column

struct ImagingPanes : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
  }

  void SetUp() override
  {
    for (FOURCHARID k : {FCC("SSVL"), FCC("ICAC"), FCC("SIRO"), FCC("INIP"), FCC("SSIN"), FCC("IHDG"), FCC("IHDC"),
                         FCC("YST2"), FCC("YST3"), FCC("SCW1")})
      H_DATABASE_vDeleteEntry(k);
    SetTargetBearing(0);
    SetDownriggers(false);
    s_eDataBoxOption = 0;
    s_bAtLeastOneDataboxOn = FALSE;
    s_bCorvioRemoteViewOn = FALSE;
    s_bClearSIBuffer = FALSE;
    db_u32SideBeamView = SIDE_BEAM_BOTH;
    T_N_HISTORY_tTask.bTerrainMode = FALSE;
    T_N_HISTORY_tTask.bSweepingUsedAsSide = FALSE;
    T_N_HISTORY_tTask.bTemperatureOverlay = FALSE;
    T_N_HISTORY_tTask.fRtsWidthMultiplier = 1.0f;
    T_N_HISTORY_tTask.u32SIColor = 0;
    BackGroundColor2 = STRIP_BG;
    SonarViewInfo.u32DepthLines = 0;
    SonarViewInfo.u32RTSWidth = 0;
    SonarViewInfo.bFishID = FALSE;
    SonarViewInfo.unitsDepth = U_FEET;
    LayOut(SONAR_SIDEVIEW);
  }

  static void LayOut(LAYER_ID view)
  {
    SetView(view, SPLIT_FULL_WINDOW);
    CurrentView = NO_VIEW_PRIORITY;
    vVerifyAndUpdateWindowSettings(view);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  }

  // Columns of one colour with the stripe, then a newest column of SIDE_NEWEST.
  static void Feed(U32 window, COLOR colour, int columns = 300)
  {
    SONAR_HISTORY* h = &SonarViewInfo.Window[window].ScreenHistory;
    const U32 top = (U32)h->pBmp->pixels_high_full_screen - 1;
    std::vector<COLOR> col(top + 1, colour), newest(top + 1, SIDE_NEWEST);
    for (U32 e = 100; e <= 110; e++) col[e] = STRIPE;
    for (int i = 0; i < columns; i++) vDrawColumnInHistory(col.data(), h, top, 0);
    vDrawColumnInHistory(newest.data(), h, top, 0);
  }

  static WINDOW_SPECIFICATION Spec(LAYER_ID view, SPLIT_WINDOW_TYPE type = SPLIT_FULL_WINDOW,
                                   WINDOW_LOCATION r = {0, 479, 799, 0}, BOOLEAN expedited = FALSE)
  {
    return {view, type, type, r, expedited, 0};
  }

  static void DrawSide(Canvas& c, WINDOW_SPECIFICATION s = Spec(SONAR_SIDEVIEW))
  {
    Feed(1, LEFT);
    Feed(2, RIGHT);
    T_N_HISTORY_vDrawVerticalScrollView(c.bmp, &s);
  }

  // White pixels of a row between two x (range lines, the centre line's outer lines).
  static std::vector<int> WhiteColumns(const Canvas& c, PIXEL y)
  {
    std::vector<int> xs;
    for (PIXEL x = 0; x < 800; x++)
      if (c.at(x, y) == colorSonar(35)) xs.push_back(x);
    return xs;
  }
};

// Centre 399: the left beam's shallow edge at 396, the right beam's at 401.
TEST_F(ImagingPanes, SideBeamsGrowOutwardsFromTheCentreLineWithTheNewestLineAtTheTop)
{
  Canvas c(800, 480, UNTOUCHED);
  DrawSide(c);
  EXPECT_EQ(c.at(396 - STRIPE_ELEMENT, 200), STRIPE);
  EXPECT_EQ(c.at(401 + STRIPE_ELEMENT, 200), STRIPE);
  EXPECT_EQ(c.at(100, 200), LEFT);
  EXPECT_EQ(c.at(700, 200), RIGHT);
  EXPECT_EQ(c.at(300, 479), SIDE_NEWEST);  // the newest line is the top row
  EXPECT_EQ(c.at(300, 478), LEFT);
  EXPECT_EQ(c.at(700, 479), SIDE_NEWEST);
  // Centre line: white, black, black, white at 397..400.
  EXPECT_EQ(c.at(397, 200), colorSonar(35));
  EXPECT_EQ(c.at(398, 200), colorSonar(131));
  EXPECT_EQ(c.at(399, 200), colorSonar(131));
  EXPECT_EQ(c.at(400, 200), colorSonar(35));
  EXPECT_EQ(c.at(0, 200), LEFT);
  EXPECT_EQ(c.at(799, 200), RIGHT);
}

// x_size = (800 - 1) / 8 = 99, lines at 1 + k * 99.
TEST_F(ImagingPanes, RangeLinesSkipTheCentreWithBothBeamsAndVanishUnderTheCursor)
{
  SetU32("SSVL", 1);
  struct Case {
    U32 choice;
    bool cursor;
    std::vector<int> white;
  } cases[] = {
      {SIDE_BEAM_BOTH, false, {100, 199, 298, 397, 400, 496, 595, 694}},  // 397/400: the centre line
      {SIDE_BEAM_LEFT, false, {100, 199, 298, 397, 496, 595, 694}},
      {SIDE_BEAM_RIGHT, false, {100, 199, 298, 397, 496, 595, 694}},
      {SIDE_BEAM_BOTH, true, {397, 400}},
  };
  for (const Case& k : cases) {
    db_u32SideBeamView = k.choice;
    LayOut(SONAR_SIDEVIEW);
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), k.cursor, P_HIGHEST);
    Canvas c(800, 480, UNTOUCHED);
    DrawSide(c);
    EXPECT_EQ(WhiteColumns(c, 200), k.white) << k.choice << " cursor " << k.cursor;
  }
}

TEST_F(ImagingPanes, CursorMovesTheLabelsDownAndPutsTheRangeInThemWithoutRangeLines)
{
  Canvas off(800, 480, UNTOUCHED), on(800, 480, UNTOUCHED);
  DrawSide(off);
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_HIGHEST);
  DrawSide(on);
  // The left label sits beside the left edge; with the cursor its text is longer and lower.
  auto extent = [](const Canvas& c, PIXEL x0, PIXEL x1) {
    int lowest = 480, right = -1;
    for (PIXEL y = 380; y < 480; y++)
      for (PIXEL x = x0; x < x1; x++)
        if (c.at(x, y) == colorSonar(35)) lowest = std::min(lowest, (int)y), right = std::max(right, (int)x);
    return std::pair<int, int>(lowest, right);
  };
  const auto a = extent(off, 0, 150), b = extent(on, 0, 150);
  EXPECT_LT(b.first, a.first - 20);
  EXPECT_GT(b.second, a.second);
}

TEST_F(ImagingPanes, TerrainModeJoinsTheBeamsAtTheCentreWithoutACentreLine)
{
  T_N_HISTORY_tTask.bTerrainMode = TRUE;
  Canvas c(800, 480, UNTOUCHED);
  DrawSide(c);
  EXPECT_EQ(c.at(399 - STRIPE_ELEMENT, 200), STRIPE);
  EXPECT_EQ(c.at(399 + STRIPE_ELEMENT, 200), STRIPE);
  EXPECT_TRUE(WhiteColumns(c, 200).empty());
}

TEST_F(ImagingPanes, WithoutReadoutsTheSideImageStartsAtTheScreenEdge)
{
  s_eDataBoxOption = 2;  // data boxes on
  s_bAtLeastOneDataboxOn = TRUE;
  LayOut(SONAR_SIDEVIEW);
  Canvas c(800, 480, UNTOUCHED);
  DrawSide(c);
  EXPECT_EQ(c.at(0, 200), LEFT);
}

TEST_F(ImagingPanes, BoatTurnsTowardsTheTargetInTenDegreeSteps)
{
  SetU32("YST3", 26);
  auto draw = [this](float bearing, float heading, bool gps) {
    SetTargetBearing(bearing);
    SetFloat("IHDG", heading);
    if (gps) SetFloat("IHDC", heading);
    else H_DATABASE_vDeleteEntry(FCC("IHDC"));
    auto c = std::make_unique<Canvas>(800, 480, UNTOUCHED);
    DrawSide(*c);
    return c;
  };
  const auto plain = draw(95, 30, false);
  SetU32("INIP", 1);
  SetU32("SSIN", 1);
  const auto turned = draw(95, 30, false);    // 65 degrees: picture 6
  EXPECT_NE(turned->storage, plain->storage);
  EXPECT_EQ(draw(60, 0, false)->storage, turned->storage);
  EXPECT_EQ(draw(10, 300, false)->storage, draw(70, 0, false)->storage);  // a bearing below the heading wraps
  // The GPS heading replaces the heading when valid: 95 - 50 is picture 4.
  SetFloat("IHDG", 30);
  SetTargetBearing(95);
  SetFloat("IHDC", 50);
  auto gps = std::make_unique<Canvas>(800, 480, UNTOUCHED);
  DrawSide(*gps);
  EXPECT_EQ(gps->storage, draw(40, 0, false)->storage);
  draw(5000, -9000, false);  // no picture past the last one
}

TEST_F(ImagingPanes, OnlyARegularDrawServesARebuildRequestAndTheSideStoreClear)
{
  Canvas c(800, 480, UNTOUCHED);
  SonarViewInfo.Window[1].bTriggerTotalScreenUpdate = TRUE;
  SonarViewInfo.Window[2].bTriggerTotalScreenUpdate = TRUE;
  DrawSide(c, Spec(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, TRUE));
  EXPECT_TRUE(SonarViewInfo.Window[1].bTriggerTotalScreenUpdate);
  EXPECT_TRUE(SonarViewInfo.Window[2].bTriggerTotalScreenUpdate);
  DrawSide(c);
  EXPECT_FALSE(SonarViewInfo.Window[1].bTriggerTotalScreenUpdate);
  EXPECT_FALSE(SonarViewInfo.Window[2].bTriggerTotalScreenUpdate);

  TSUStore[BEAM_SIDE_LEFT].u32NextFreeColumn = TSUStore[BEAM_SIDE_RIGHT].u32ColumnsInUse = 7;
  s_bClearSIBuffer = TRUE;
  DrawSide(c);
  EXPECT_FALSE(s_bClearSIBuffer);
  EXPECT_EQ(TSUStore[BEAM_SIDE_LEFT].u32NextFreeColumn, 0u);
  EXPECT_EQ(TSUStore[BEAM_SIDE_RIGHT].u32ColumnsInUse, 0u);
}

TEST_F(ImagingPanes, SideChoiceOutsideTheThreeDrawsNoBeam)
{
  db_u32SideBeamView = 7;
  Canvas c(800, 480, UNTOUCHED);
  DrawSide(c);
  EXPECT_EQ(c.at(100, 200), UNTOUCHED);
  EXPECT_EQ(c.at(700, 200), UNTOUCHED);
}

TEST_F(ImagingPanes, DownViewWidthWithDownriggersAndWithTheRemotePanel)
{
  LayOut(DOWNSCANVUE_VIEW_PRIORITY);
  Feed(0, DOWN);
  SetDownriggers(true);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCW1"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  SetFloat("TWD1", 18.0f);
  SetFloat("TWD3", 18.0f);
  Canvas c(800, 480, UNTOUCHED);
  WINDOW_SPECIFICATION s = Spec(DOWNSCANVUE_VIEW_PRIORITY);
  T_N_HISTORY_vDrawDownScanvue(c.bmp, &s);
  // 800 - 69 - 3 = 728 wide: the newest column at 727, the divider 728..730, the strip after.
  EXPECT_EQ(c.at(727, 300), SIDE_NEWEST);
  EXPECT_EQ(c.at(726, 300), DOWN);
  EXPECT_EQ(c.at(728, 300), colorSonar(35));
  EXPECT_EQ(c.at(729, 300), colorSonar(131));
  EXPECT_EQ(c.at(730, 300), colorSonar(35));
  EXPECT_EQ(c.at(731, 300), STRIP_BG);
  EXPECT_EQ(c.at(799, 300), STRIP_BG);
  EXPECT_EQ(CursorWindow.s32ClipRight, 727);

  SetDownriggers(false);
  s_bCorvioRemoteViewOn = TRUE;
  Canvas r(800, 480, UNTOUCHED);
  T_N_HISTORY_vDrawDownScanvue(r.bmp, &s);
  EXPECT_EQ(r.at(533, 300), SIDE_NEWEST);
  EXPECT_EQ(r.at(700, 300), UNTOUCHED);
  EXPECT_EQ(CursorWindow.s32ClipRight, 533);
}

TEST_F(ImagingPanes, DownPlus2DPaneStacksByView)
{
  struct Case {
    LAYER_ID view;
    COLOR top, bottom;
  } cases[] = {{DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, DOWN, LEFT},
               {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, LEFT, DOWN}};
  for (const Case& k : cases) {
    LayOut(k.view);
    G_BMP_vSet(SonarViewInfo.Window[0].ScreenHistory.pBmp, LEFT);
    G_BMP_vSet(SonarViewInfo.Window[3].ScreenHistory.pBmp, DOWN);
    Canvas c(800, 480, UNTOUCHED);
    WINDOW_SPECIFICATION s = Spec(k.view, SPLIT_LEFT_WINDOW, {0, 479, 399, 0});
    T_N_HISTORY_vDrawDownScanvueSonarSplit(c.bmp, &s);
    EXPECT_EQ(c.at(200, 400), k.top) << k.view;
    EXPECT_EQ(c.at(200, 100), k.bottom) << k.view;
    EXPECT_EQ(c.at(200, 239), colorSonar(131));
    EXPECT_EQ(c.at(200, 240), colorSonar(131));
  }
}

TEST_F(ImagingPanes, StackedPanesDrawNothingInAViewTheyDoNotServe)
{
  Canvas c(800, 480, UNTOUCHED);
  WINDOW_SPECIFICATION s = Spec(SONAR_SIDEVIEW, SPLIT_RIGHT_WINDOW, {0, 239, 799, 0});
  T_N_HISTORY_vDrawDownScanvueHalfHorizontal(c.bmp, &s);
  T_N_HISTORY_vDrawSplit2DAndDownScanvue(c.bmp, &s);
  T_N_HISTORY_vDrawDownScanvueSonarSplit(c.bmp, &s);
  EXPECT_EQ(c.count(UNTOUCHED), 800 * 480);
}

TEST_F(ImagingPanes, ReviewedPictures)
{
  SetU32("SSVL", 1);
  SetU32("YST3", 26);
  SonarViewInfo.Window[1].u32LowerDigits = SonarViewInfo.Window[2].u32LowerDigits = 120;
  SetFloat("SSSR", 36.576f);  // the range in the short-distance unit (metres) under a depth unit of feet
  Canvas side(800, 480, UNTOUCHED);
  DrawSide(side);
  EXPECT_TRUE(GOLDEN_Matches(side.bmp, "side_view_range_lines"));
  LayOut(DOWNSCANVUE_VIEW_PRIORITY);
  Feed(0, DOWN, 820);
  SonarViewInfo.Window[0].u32UpperDigits = 0;
  SonarViewInfo.Window[0].u32LowerDigits = 60;
  SonarViewInfo.u32DepthLines = 3;
  Canvas down(800, 480, UNTOUCHED);
  WINDOW_SPECIFICATION s = Spec(DOWNSCANVUE_VIEW_PRIORITY);
  T_N_HISTORY_vDrawDownScanvue(down.bmp, &s);
  EXPECT_TRUE(GOLDEN_Matches(down.bmp, "down_view"));
}

}  // namespace
