// Sonar view predicates: the per-pane table, the substitution of the current view and pane,
// the side view's cursor by transducer, the probe data and the split item of the current view.
// Compiled alone: its names (Kind, F) are those of other files of the folder.
#include <gtest/gtest.h>

#include "h_database.h"
#include "sonarview_fixture.h"
#include "t_n_history.h"
#include "t_n_history_nbr.h"

using namespace sonarview_test;

namespace {

// Calls the view predicates with a view and pane and compares their answers with fixed
// expectations. The fixture clears the database items and the downrigger state before every test,
// so a test writes just the items its own case needs. The table test passes view and pane
// explicitly and walks every row through all three panes. The tests of the current view call
// SetView first, because the predicates then read the view and pane from there.
constexpr SPLIT_WINDOW_TYPE F = SPLIT_FULL_WINDOW, L = SPLIT_LEFT_WINDOW, R = SPLIT_RIGHT_WINDOW;

struct SonarPredicates : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    // Several tests write these items and leave them behind. Without the delete, a transducer or
    // probe key from one test would change the cursor or probe answers of the next.
    for (FOURCHARID k : {FCC("YST3"), FCC("OFBT"), FCC("SCH0"), FCC("SCH5"), FCC("CVEW"), FCC("CVAS")}) H_DATABASE_vDeleteEntry(k);
    SetDownriggers(false);
  }
};

// One view: what each per-pane predicate answers in the full, left and right pane ("FLR").
struct Row {
  int view;
  // Each string holds the letters of the panes where the predicate answers true; an empty string
  // means false in all three.
  const char *cursor, *side, *down, *zoomKeys, *checkKeys;
  // Expected separately, not derived from the strings: view 32 is a down view in its left pane,
  // yet downAny is false. View 35 takes zoom keys in every pane, yet twoDAny is false.
  bool downAny, sideAny, twoDAny;
};

// Reading view 29: a cursor in the left and right panes but not in full, side image on the right,
// 2-D keys on the left, and true for side and 2-D when no pane is given.
const Row kRows[] = {
    {21, "FLR", "", "", "FLR", "FLR", false, false, true},
    {23, "FLR", "", "FLR", "", "", true, false, false},
    {26, "FLR", "", "R", "L", "L", true, false, true},
    {29, "LR", "R", "", "L", "L", false, true, true},
    {32, "FLR", "", "L", "", "", false, false, false},
    {34, "FLR", "", "", "", "FLR", false, false, true},
    {35, "FLR", "", "", "FLR", "", false, false, false},
    {41, "FLR", "L", "R", "", "", true, true, false},
    {55, "L", "", "", "L", "L", false, false, true},
    {59, "R", "", "", "", "", false, false, false},
    {64, "R", "R", "R", "", "", true, true, false},
    {72, "R", "", "", "R", "FLR", false, false, true},
    {74, "", "", "", "", "FLR", false, false, true},
    {77, "", "", "", "FLR", "FLR", false, false, true},
    {80, "", "", "", "", "L", false, false, true},
    {43, "", "", "", "", "", false, false, false},  // a chart view
    {28, "", "", "", "", "", false, false, false},  // a sonar view that no predicate names
};

// Whatever is neither F nor L counts as 'R', so pass just the three panes of the table.
bool Has(const char* panes, SPLIT_WINDOW_TYPE s) { return strchr(panes, s == F ? 'F' : s == L ? 'L' : 'R') != nullptr; }

TEST_F(SonarPredicates, TableByViewAndPane)
{
  for (const Row& r : kRows) {
    const LAYER_ID v = (LAYER_ID)r.view;
    for (SPLIT_WINDOW_TYPE s : {F, L, R}) {
      SCOPED_TRACE(testing::Message() << "view " << r.view << " split " << s);
      EXPECT_EQ(T_N_HISTORY_bIsMyCursorView(v, s), Has(r.cursor, s));
      EXPECT_EQ(T_N_HISTORY_bIsSideImageView(v, s), Has(r.side, s));
      EXPECT_EQ(T_N_HISTORY_bIsDownImageView(v, s), Has(r.down, s));
      EXPECT_EQ(T_N_HISTORY_bIs2DZoomKeyView(v, s), Has(r.zoomKeys, s));
      EXPECT_EQ(T_N_HISTORY_bIs2DCheckKeyView(v, s), Has(r.checkKeys, s));
    }
    // These take no pane, so they run once per view, outside the traced scope, and have to print
    // the view themselves.
    EXPECT_EQ(T_N_HISTORY_bIsDownImageViewWithoutSplit(v), r.downAny) << r.view;
    EXPECT_EQ(T_N_HISTORY_bIsSideImageViewWithoutSplit(v), r.sideAny) << r.view;
    EXPECT_EQ(T_N_HISTORY_bIs2DiewWithoutSplit(v), r.twoDAny) << r.view;
  }
}

TEST_F(SonarPredicates, UnknownViewAndPaneAreTheCurrentOnes)
{
  SetView(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW);
  EXPECT_TRUE(T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  EXPECT_TRUE(T_N_HISTORY_bInSideImageView());
  EXPECT_FALSE(T_N_HISTORY_bInDownImageView());
  EXPECT_TRUE(T_N_HISTORY_bIsSideImageViewWithoutSplit(UNKNOWN_VIEW));
  // The view stays and just the pane moves, which turns the side answer off and the 2-D zoom keys
  // on.
  SetView(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW);
  EXPECT_FALSE(T_N_HISTORY_bInSideImageView());
  EXPECT_TRUE(T_N_HISTORY_bIs2DZoomKeyView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  // Side and down do not exclude each other: this one pane answers true to both.
  SetView(CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  EXPECT_TRUE(T_N_HISTORY_bInSideImageView());
  EXPECT_TRUE(T_N_HISTORY_bInDownImageView());
}

TEST_F(SonarPredicates, SideViewHasNoCursorWithTheWideSideBeamTransducer)
{
  EXPECT_TRUE(T_N_HISTORY_bIsMyCursorView(SONAR_SIDEVIEW, F));
  SetU32("YST3", 3);
  EXPECT_FALSE(T_N_HISTORY_bIsMyCursorView(SONAR_SIDEVIEW, F));
  // An item that is present does not remove the cursor by itself: 3 does, 26 does not.
  SetU32("YST3", 26);
  EXPECT_TRUE(T_N_HISTORY_bIsMyCursorView(SONAR_SIDEVIEW, L));
}

TEST_F(SonarPredicates, ProbeDataNeedsItsViewKeyAConnectedControllerAndTheProbe)
{
  SetU32("SCH0", 1);
  SetU32("OFBT", 2);
  // Both items are already right here, so the missing controller alone explains the refusal.
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(SONAR_VIEW_PRIORITY));  // no controller
  g_connected[3] = true;  // a controller on device 3
  EXPECT_TRUE(T_N_HISTORY_bIsProbrixDataEnabled(SONAR_VIEW_PRIORITY));
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(SONAR_ICE_VIEW_PRIORITY));  // no probe key
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(CHART_PLUS_2D_VIEW_PRIORITY));  // 'SCH5' missing
  SetView(SONAR_VIEW_PRIORITY, F);
  // Unlike the pane predicates, this one does not replace UNKNOWN_VIEW by the current view, which
  // would have answered true.
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(UNKNOWN_VIEW));
  SetU32("OFBT", 1);
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(SONAR_VIEW_PRIORITY));
  // Put back to 2 so that the next refusal comes from 'SCH0' alone.
  SetU32("OFBT", 2);
  SetU32("SCH0", 0);
  EXPECT_FALSE(T_N_HISTORY_bIsProbrixDataEnabled(SONAR_VIEW_PRIORITY));
}

TEST_F(SonarPredicates, CurrentViewInfo)
{
  // Start values that no view below reports; finding them unchanged after the first call shows
  // that a view without a split item leaves both outputs alone.
  U32 key = 7;
  SPLIT_WINDOW_TYPE pane = SPLIT_QUICK_WINDOW;
  SetView(SONAR_VIEW_PRIORITY, F);
  T_N_HISTORY_vGetCurrentViewInfo(&key, &pane);
  EXPECT_EQ(key, 7u);
  EXPECT_EQ(pane, SPLIT_QUICK_WINDOW);
  SetView(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, R);
  T_N_HISTORY_vGetCurrentViewInfo(&key, &pane);
  EXPECT_EQ(key, FCC("SZDH"));
  // The pane reported differs from the current one: R is current and L comes back, and below L is
  // current and R comes back.
  EXPECT_EQ(pane, L);
  SetView(SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, L);
  T_N_HISTORY_vGetCurrentViewInfo(&key, &pane);
  EXPECT_EQ(key, FCC("SZPC"));
  EXPECT_EQ(pane, R);
}

}  // namespace
