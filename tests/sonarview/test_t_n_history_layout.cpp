// Sonar window layout: the beams and lengths of the windows per view, the side pair rule, the
// bitmap shapes, the empty-history colour, and the view model's start state.
#include <gtest/gtest.h>

#include "g_color.h"
#include "l_mutex.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_view_split.h"

using namespace sonarview_test;

namespace {

// SetUp puts the stored items and the side beam, databox and beam settings back to known values,
// but not the windows. Those still hold the layout of the test before, so a test calls Lay before
// it checks a layout.
struct SonarLayout : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    // The static flag builds the view model once per process, however many tests use the fixture.
    static bool model = false;
    if (!model) T_N_HISTORY_vInitSonarViewModel();
    model = true;
    // Stored items outlive a test; without this a split of 30 set in one test would change the
    // lengths expected in the next.
    for (FOURCHARID k : {FCC("SZS2"), FCC("SZDH"), FCC("SIRO"), FCC("SSZW"), FCC("CSRB")}) H_DATABASE_vDeleteEntry(k);
    s_beamSelect = 5;
    db_u32SideBeamView = db_u32SideBeamViewLower = db_u32SideBeamViewUpper = SIDE_BEAM_BOTH;
    s_eDataBoxOption = 0;
    s_bAtLeastOneDataboxOn = FALSE;
  }
  // The setup takes no arguments and reads globals and stored items, so a setting has to be
  // changed before this call, and Lay called again for it to show.
  static void Lay(int view)
  {
    CurrentView = (LAYER_ID)view;
    vSetupSonarWindows();
  }
  // Returns the live window, not a copy, so its address can be compared with the pointers held by
  // the beams.
  static const SONAR_WINDOW& W(int i) { return SonarViewInfo.Window[i]; }
  static U32 Csrb()
  {
    U32 v = 0;
    H_DATABASE_bFetchU32(FCC("CSRB"), &v, nullptr, nullptr);
    return v;
  }
};

TEST_F(SonarLayout, ModelStartState)
{
  for (U32 b = 0; b < NUM_BEAMS; b++) {
    EXPECT_EQ(s_sBeamInfo[b].pTSUStore, b < 5 ? &TSUStore[b] : nullptr);
    EXPECT_FALSE(s_sBeamInfo[b].bPinging);
  }
  EXPECT_EQ(s_sBeamInfo[0].beamBlend, 5);
  EXPECT_EQ(s_sBeamInfo[0].pfBlend, &colorBlend83);
  EXPECT_EQ(s_sBeamInfo[1].beamBlend, 5);
  EXPECT_EQ(s_sBeamInfo[1].pfBlend, &colorBlend200);
  EXPECT_EQ(TSUStore[4].u32ColumnsInUse, 0u);
  // Column 819 is the last of the 820-column ring, so this shows that the set-up reached the end
  // of the store.
  EXPECT_EQ(TSUStore[4].aTsuStore[819].u32TSUDataLength, 2048u);
  // Each column has its own data slot.
  EXPECT_NE(TSUStore[0].aTsuStore[0].au8Data, TSUStore[1].aTsuStore[0].au8Data);
  // The spacing equals the data length of 2048, so a longer write would run into the next column.
  EXPECT_EQ(TSUStore[2].aTsuStore[1].au8Data - TSUStore[2].aTsuStore[0].au8Data, 2048);
  for (const SONAR_WINDOW& w : SonarViewInfo.Window) {
    ASSERT_NE(w.ScreenHistory.pBmp, nullptr);
    EXPECT_EQ(w.ScreenHistory.Resource, (U32)RES_HISTORY);
  }
  EXPECT_NE(W(0).ScreenHistory.pBmp->pBuffer, W(1).ScreenHistory.pBmp->pBuffer);
}

TEST_F(SonarLayout, TwoDViewShowsTheSelectedBeam)
{
  Lay(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(W(0).Beam, 5);
  EXPECT_EQ(W(0).u32HistoryHeight, 480u);
  EXPECT_EQ(W(0).u32DepthRangeLookback, 40u);
  EXPECT_EQ(s_sBeamInfo[5].pMain, &W(0));
  EXPECT_EQ(SonarViewInfo.RTSBeam, 1);  // both frequencies: the strip shows the high one
  EXPECT_EQ(Csrb(), 1u);
  for (int i = 1; i < 9; i++) EXPECT_EQ(W(i).Beam, SONAR_WINDOW_FREE) << i;
  s_beamSelect = 9;  // above 5 counts as 5
  Lay(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(W(0).Beam, 5);
  s_beamSelect = 0;
  Lay(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(W(0).Beam, 0);
  // Window 0 now belongs to beam 0; a pointer left in beam 5 would give the window two beams.
  EXPECT_EQ(s_sBeamInfo[5].pMain, nullptr);  // detached by the new layout
  EXPECT_EQ(SonarViewInfo.RTSBeam, 0);
  Lay(CHART_VIEW_PRIORITY);  // no sonar window at all
  for (int i = 0; i < 9; i++) EXPECT_EQ(W(i).Beam, SONAR_WINDOW_FREE) << i;
  EXPECT_EQ(Csrb(), 255u);
}

TEST_F(SonarLayout, SidePairRule)
{
  // b1 and b2 are the beams expected in windows 1 and 2; 255 stands for the pane that shows
  // nothing.
  struct Case { U32 choice; BEAM b1, b2; U32 len1, len2; } cases[] = {
      {SIDE_BEAM_LEFT, 2, 255, 0, 0}, {SIDE_BEAM_RIGHT, 255, 3, 0, 0}, {SIDE_BEAM_BOTH, 2, 3, 0, 0}};
  H_DATABASE_bUpdateValueS32(FCC("SZS2"), 30, P_HIGHEST);
  // The expected length comes from the shared split function, with the same 30 as the stored item.
  const U32 L = (U32)T_VIEW_s32SplitViewRightWidth(800, 30);
  for (const Case& c : cases) {
    db_u32SideBeamView = c.choice;
    Lay(SONAR_SIDESCAN_PLUS_2D_PRIORITY);
    EXPECT_EQ(W(1).Beam, c.b1);
    EXPECT_EQ(W(2).Beam, c.b2);
    EXPECT_TRUE(W(1).bVerticalScroll && W(2).bVerticalScroll);
    if (c.choice == SIDE_BEAM_LEFT) {
      EXPECT_EQ(W(1).u32HistoryHeight, L);
    } else if (c.choice == SIDE_BEAM_RIGHT) {
      EXPECT_EQ(W(2).u32HistoryHeight, L);
    } else {
      // A pair shares the length, with the left pane one pixel shorter: 800 would give 399 and
      // 400.
      EXPECT_EQ(W(1).u32HistoryHeight, L / 2 - 1);
      EXPECT_EQ(W(2).u32HistoryHeight, L / 2);
    }
    EXPECT_EQ(s_sBeamInfo[2].pMain, c.b1 == 2 ? &W(1) : nullptr);
    EXPECT_EQ(s_sBeamInfo[3].pMain, c.b2 == 3 ? &W(2) : nullptr);
  }
}

TEST_F(SonarLayout, StackedAndSidePlusSideViews)
{
  H_DATABASE_bUpdateValueS32(FCC("SZDH"), 30, P_HIGHEST);
  Lay(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY);
  // 30 percent of the 480 rows is 144, which leaves 336.
  EXPECT_EQ(W(0).u32HistoryHeight, 336u);
  EXPECT_EQ(W(3).u32HistoryHeight, 336u);
  EXPECT_EQ(W(3).Beam, 6);
  EXPECT_EQ(W(1).u32HistoryHeight, 399u);
  EXPECT_EQ(W(2).u32HistoryHeight, 400u);

  // This choice affects the lower pair only: windows 7 and 8 still share the width as a pair.
  db_u32SideBeamViewLower = SIDE_BEAM_LEFT;
  Lay(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
  EXPECT_EQ(W(5).Beam, 2);
  EXPECT_EQ(W(5).u32HistoryHeight, 800u);
  EXPECT_EQ(W(6).Beam, SONAR_WINDOW_FREE);
  // The beam still points at the pane that shows nothing.
  EXPECT_EQ(s_sBeamInfo[3].pLowerMain, &W(6));
  EXPECT_EQ(s_sBeamInfo[2].pUpperMain, &W(7));
  EXPECT_EQ(W(7).u32HistoryHeight, 399u);
  EXPECT_EQ(W(8).u32HistoryHeight, 400u);
  s_eDataBoxOption = 2;
  s_bAtLeastOneDataboxOn = TRUE;
  Lay(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
  // The databoxes take 160 of the 800 pixels. A single side gets all 640, a pair 640 / 2 - 1 = 319
  // and 320.
  EXPECT_EQ(W(5).u32HistoryHeight, 640u);
  EXPECT_EQ(W(7).u32HistoryHeight, 319u);
  EXPECT_EQ(W(8).u32HistoryHeight, 320u);
}

TEST_F(SonarLayout, SideViewLengthsFollowTheReadouts)
{
  Lay(SONAR_SIDEVIEW);
  // Beam 5 is selected, yet this view gives window 0 beam 1.
  EXPECT_EQ(W(0).Beam, 1);
  EXPECT_EQ(W(0).u32HistoryHeight, 240u);
  // The left pane is two pixels short of half here, not one as in the other views: 800 / 2 - 2 =
  // 398.
  EXPECT_EQ(W(1).u32HistoryHeight, 398u);
  EXPECT_EQ(W(2).u32HistoryHeight, 400u);
  s_eDataBoxOption = 2;
  s_bAtLeastOneDataboxOn = TRUE;
  Lay(SONAR_SIDEVIEW);
  EXPECT_EQ(W(1).u32HistoryHeight, 398u);  // boxes alone do not shorten it
  // The length shrinks once this item is set as well as the databoxes: 640 / 2 - 2 = 318.
  H_DATABASE_bUpdateValueBoolean(FCC("SIRO"), TRUE, P_HIGHEST);
  Lay(SONAR_SIDEVIEW);
  EXPECT_EQ(W(1).u32HistoryHeight, 318u);
  EXPECT_EQ(W(2).u32HistoryHeight, 320u);
  db_u32SideBeamView = SIDE_BEAM_RIGHT;
  Lay(SONAR_SIDEVIEW);
  EXPECT_EQ(W(2).u32HistoryHeight, 640u);
}

TEST_F(SonarLayout, ZoomAnd360Views)
{
  s_beamSelect = 1;
  // The lookback follows this item up to 200, so 320 gives 200 while 150 below stays 150.
  H_DATABASE_bUpdateValueU32(FCC("SSZW"), 320, P_HIGHEST);
  Lay(SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_EQ(s_sBeamInfo[1].pMain, &W(0));
  EXPECT_EQ(s_sBeamInfo[1].pZoom, &W(1));
  EXPECT_EQ(W(0).u32DepthRangeLookback, 200u);
  H_DATABASE_bUpdateValueU32(FCC("SSZW"), 150, P_HIGHEST);
  Lay(SONAR_ZOOM_ICE_VIEW_PRIORITY);
  EXPECT_EQ(W(0).u32DepthRangeLookback, 150u);

  Lay(SONAR_PPI_DISPLAY_VIEW_PRIORITY);
  EXPECT_EQ(W(4).Beam, 3);
  // Window 4 carries beam number 3, but no beam points back to it, and the pointers from the zoom
  // layout are gone.
  for (const BEAM_INFO& b : s_sBeamInfo) {
    EXPECT_NE(b.pMain, &W(4));
    EXPECT_EQ(b.pMain, nullptr);
  }
}

TEST_F(SonarLayout, BitmapShapesAndEmptyColour)
{
  COLOR_vResetTable();
  const COLOR first = 0x1234;
  // The colour must be in the table before Lay, which clears the bitmaps with it.
  COLOR_vSetColorTableSection(0, 1, &first);
  Lay(DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY);
  const BITMAP* b0 = W(0).ScreenHistory.pBmp;
  EXPECT_EQ(b0->pixels_wide, 800);
  EXPECT_EQ(b0->pixels_high_full_screen, 240);
  EXPECT_EQ(b0->__u32PixelHeightOfBuffer, 240u);
  EXPECT_EQ(W(3).ScreenHistory.pBmp->pixels_high, 240);
  const BITMAP* b1 = W(1).ScreenHistory.pBmp;
  // A vertically scrolling pane has its axes swapped: 480 columns of history, each 800 pixels
  // long.
  EXPECT_EQ(b1->pixels_wide, 480);
  EXPECT_EQ(b1->pixels_high, 800);
  EXPECT_EQ(W(4).ScreenHistory.pBmp->pixels_wide, 800);
  EXPECT_EQ(W(4).ScreenHistory.pBmp->pixels_high, 480);
  // Cleared to the palette's background colour, not to raw pixel 0.
  for (const SONAR_WINDOW& w : SonarViewInfo.Window) {
    const COLOR* px = (const COLOR*)w.ScreenHistory.pBmp->pBuffer;
    EXPECT_EQ(px[0], first);
    // Pixel 400 * 239 + 17 = 95617 is far into the buffer, so a fill that stopped early would
    // show.
    EXPECT_EQ(px[400 * 239 + 17], first);
  }
  // A ring position past a narrower picture is brought inside it.
  SonarViewInfo.Window[1].ScreenHistory.u16NextFreeColumn = 700;
  // Column 700 would fit an 800-wide picture, but window 1 has columns 0 to 479.
  Lay(DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY);
  EXPECT_LT(W(1).ScreenHistory.u16NextFreeColumn, 480);
  // The table is shared by the whole process, so the test colour must not stay in it.
  COLOR_vResetTable();
}

TEST_F(SonarLayout, VerticalScrollingPanes)
{
  // Views 29 and 58 appear with both sides and opposite answers, so the view number alone cannot
  // decide.
  struct Case { int view; SPLIT_WINDOW_TYPE split; bool vertical; } cases[] = {
      {24, SPLIT_FULL_WINDOW, true}, {38, SPLIT_LEFT_WINDOW, true},  {29, SPLIT_RIGHT_WINDOW, true},
      {29, SPLIT_LEFT_WINDOW, false}, {58, SPLIT_LEFT_WINDOW, true}, {58, SPLIT_RIGHT_WINDOW, false},
      {41, SPLIT_LEFT_WINDOW, true},  {21, SPLIT_FULL_WINDOW, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bVerticalScrollingWindow((LAYER_ID)c.view, c.split), c.vertical) << c.view;
}

}  // namespace
