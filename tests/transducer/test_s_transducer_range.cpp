// The depth-range menus through the 2-D transducer's enabling rows: which windows get the
// upper and lower range, their limits per unit and family, and the deepest range published.
#include "sonar_menu_model.h"
#include "s_transducer.h"
#include "s_transducer_enable.h"
#include "s_transducer_menus.h"
#include "s_transducer_range.h"

using namespace sonar_menu_test;

namespace {

// Fixture that brings up the range menus through the 2-D enabling rows instead of calling the
// registrars one by one.
struct Range : MenuModel {
  // The id is passed on twice, through YST1 and as the argument of S_TRANSDUCER_v2DEnable, and
  // both must name the same transducer. The key is written before the enabling calls.
  void Apply2D(U32 id)
  {
    Set("YST1", id);
    S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_2D, 0);
    S_TRANSDUCER_vEnable(TRUE);
    S_TRANSDUCER_v2DEnable(id);
  }
  // Disabling sends removal mail, so it is read here, before the base class cleans up, and does
  // not stay in the mailbox for the next test.
  void TearDown() override
  {
    S_TRANSDUCER_vEnable(FALSE);
    Read();
    MenuModel::TearDown();
  }
};

struct Family {
  std::vector<U32> ids;
  // The first three are the Lower Range maxima in each unit; maxMetres is the deepest range
  // published, equal to metres in every row of the table.
  F32 feet, metres, fathoms, maxMetres;
  bool downViews;
};

const VIEW_AND_SPLIT kZoom = {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW};
// This pane gets neither of the two range sliders, whereas kZoom gets the lower one only.
const VIEW_AND_SPLIT kZoomFlasherHalf = {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW};
const VIEW_AND_SPLIT kDown = {DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW};

TEST_F(Range, EveryTransducerGetsItsFamily)
{
  // Upper Range maxima are not listed because they follow from the row: 10 ft, 3 m and 2 fathoms
  // less. The 240 ft row thus gives 230 ft, 72 m and 38 fathoms.
  const Family families[] = {
      {{11}, 240, 75, 40, 75.0f, true},
      {{27}, 400, 120, 70, 120.0f, false},
      {{28, 29, 30, 31, 33, 34, 35, 36, 37}, 1000, 330, 170, 330.0f, true},
      {{1, 2, 9, 10, 15, 17, 18, 20, 21, 24, 26}, 1875, 625, 315, 625.0f, true},
      {{4, 5, 8, 19, 22, 25}, 3500, 1000, 580, 1000.0f, true},
  };
  // The 2-D windows less the zoomed half of the ice zoom-and-flasher view; the upper range
  // also leaves out the two zoom views.
  // (Some split views list the same pane among both the 2-D and the down-looking windows.)
  auto windows = [](bool upper, bool down) {
    // Being a set, it merges a pane found in both view tables. The erasures come before the
    // down-looking windows are added, so an erased pane that was also in AllDownScanvueViews would
    // come back.
    std::set<Window> s;
    for (const VIEW_AND_SPLIT& v : All2DViews) s.insert({v.eView, v.eSplit});
    s.erase({kZoomFlasherHalf.eView, kZoomFlasherHalf.eSplit});
    // The comma operator puts both erasures under the one condition.
    if (upper) s.erase({SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW}), s.erase({SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW});
    if (down)
      for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) s.insert({v.eView, v.eSplit});
    return s;
  };
  for (const Family& f : families) {
    for (U32 id : f.ids) {
      SCOPED_TRACE("transducer " + std::to_string(id));
      Apply2D(id);
      EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), f.maxMetres);
      EXPECT_EQ(Windows("Lower Range"), windows(false, f.downViews));
      EXPECT_EQ(Windows("Upper Range"), windows(true, f.downViews));
      // The expected sets are built from the view tables, so a view lost from a table could go
      // unnoticed in the comparisons above. These fixed panes do not depend on the tables.
      EXPECT_EQ(Windows("Lower Range").count({kDown.eView, kDown.eSplit}), f.downViews ? 1u : 0u);
      EXPECT_EQ(Windows("Lower Range").count({kZoom.eView, kZoom.eSplit}), 1u);
      EXPECT_EQ(Windows("Upper Range").count({kZoom.eView, kZoom.eSplit}), 0u);
      EXPECT_EQ(Windows("Lower Range").count({kZoomFlasherHalf.eView, kZoomFlasherHalf.eSplit}), 0u);

      const MENU_DESCRIPTOR* lower = Hot("Lower Range", SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
      const MENU_DESCRIPTOR* upper = Hot("Upper Range", SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
      const MENU_DESCRIPTOR* maxDepth = Find(S_TRANSDUCER_TEXT_Sonar, "Max Depth");
      // Stops the test before a null descriptor is dereferenced; in this loop it also skips the
      // remaining ids.
      ASSERT_TRUE(lower && upper && maxDepth);
      const MENU_LIMITS* lo = lower->parameters.slider.pLimits;
      const MENU_LIMITS* up = upper->parameters.slider.pLimits;
      // In feet the lower range starts at 1, in metres and fathoms at 0; the upper range starts at
      // 0 in all three.
      EXPECT_EQ(Limits(lo, U_FEET), (std::pair<F32, F32>{1, f.feet}));
      EXPECT_EQ(Limits(lo, U_METRES), (std::pair<F32, F32>{0, f.metres}));
      EXPECT_EQ(Limits(lo, U_FATHOMS), (std::pair<F32, F32>{0, f.fathoms}));
      EXPECT_EQ(Limits(up, U_FEET), (std::pair<F32, F32>{0, f.feet - 10}));
      EXPECT_EQ(Limits(up, U_METRES), (std::pair<F32, F32>{0, f.metres - 3}));
      EXPECT_EQ(Limits(up, U_FATHOMS), (std::pair<F32, F32>{0, f.fathoms - 2}));
      // Pointers are compared: Max Depth must use the very limits table of Lower Range, not a copy
      // with equal figures.
      EXPECT_EQ(maxDepth->parameters.slider.pLimits, lo);
      // Clears this transducer's items before the next id, so that the window sets show one
      // transducer at a time.
      S_TRANSDUCER_vEnable(FALSE);
      Read();
    }
  }
}

// Id 1 stands for the 1875 ft family. Keys, user levels, priorities, end texts and steps are
// checked on it alone.
TEST_F(Range, ItemsAsTheUserSeesThem)
{
  Apply2D(1);
  const MENU_DESCRIPTOR* lower = Hot("Lower Range", SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  const MENU_DESCRIPTOR* upper = Hot("Upper Range", SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  const MENU_DESCRIPTOR* maxDepth = Find(S_TRANSDUCER_TEXT_Sonar, "Max Depth");
  ASSERT_TRUE(lower && upper && maxDepth);
  EXPECT_EQ(lower->control, M_SLIDER_VARIABLE_STEP);
  EXPECT_EQ(lower->parameters.slider.FourCharId, FCC("YSLD"));
  EXPECT_EQ(upper->parameters.slider.FourCharId, FCC("SSUD"));
  EXPECT_EQ(maxDepth->parameters.slider.FourCharId, FCC("YSMD"));
  EXPECT_EQ(lower->menuUserLevel, M_BASIC);
  EXPECT_EQ(upper->menuUserLevel, M_ADVANCED);
  EXPECT_EQ(maxDepth->menuUserLevel, M_ADVANCED);
  EXPECT_EQ(lower->menuPriority, MENU_LOWER_DEPTH);
  EXPECT_EQ(upper->menuPriority, MENU_UPPER_DEPTH);
  EXPECT_STREQ(lower->parameters.slider.pCtrlTextLeft[0], "Auto");
  EXPECT_STREQ(maxDepth->parameters.slider.pCtrlTextLeft[0], "Auto");
  EXPECT_EQ(upper->parameters.slider.pCtrlTextLeft, nullptr);
  // Steps of one, five from 50 ft and ten from 150 ft (15 and 45 m; 10 and 25 fathoms).
  const MENU_STEP_LEVELS* lv = lower->parameters.slider.pLevels;
  const MENU_STEP_MULTIPLIER* mu = lower->parameters.slider.pMultipliers;
  ASSERT_TRUE(lv && mu);
  EXPECT_EQ(lv[0].Units, U_FEET);
  // The third threshold repeats the second, and the fourth multiplier below repeats the third, so
  // four levels act as three: at 60 ft a step is 5 ft, at 200 ft it is 10 ft.
  EXPECT_EQ((std::tuple{lv[0].fStep1, lv[0].fStep2, lv[0].fStep3}), (std::tuple{50.0f, 150.0f, 150.0f}));
  EXPECT_EQ((std::tuple{lv[1].fStep1, lv[1].fStep2}), (std::tuple{15.0f, 45.0f}));
  EXPECT_EQ((std::tuple{lv[2].fStep1, lv[2].fStep2}), (std::tuple{10.0f, 25.0f}));
  // All four rows are alike, which leaves the thresholds as the only difference between the units.
  for (int i = 0; i < 4; i++)
    EXPECT_EQ((std::tuple{mu[i].mult1, mu[i].mult2, mu[i].mult3, mu[i].mult4}), (std::tuple{1u, 5u, 10u, 10u}));
  EXPECT_EQ(upper->parameters.slider.pLevels, lv);
}

// Id 7 is kept out of the family table because the loop there requires an upper slider for every
// id.
TEST_F(Range, TransducerSevenHasNoUpperRange)
{
  Apply2D(7);
  EXPECT_EQ(Windows("Lower Range").count({kDown.eView, kDown.eSplit}), 1u);
  EXPECT_TRUE(Windows("Upper Range").empty());
  EXPECT_NE(Find(S_TRANSDUCER_TEXT_Sonar, "Max Depth"), nullptr);
}

TEST_F(Range, DisablingLeavesNothingAndTheDefaultDepth)
{
  vMenuUpperRange3500ft(TRUE);
  vMenuLowerRange3500ft(TRUE);
  EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 1000.0f);
  vMenuUpperRange3500ft(FALSE);
  vMenuLowerRange3500ft(FALSE);
  Read();
  EXPECT_TRUE(items.empty());
  // With no range registered the published depth falls back to 100 m, a figure that belongs to
  // none of the families.
  EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 100.0f);
  // A change of transducer disables the old family first: the new value stays.
  Apply2D(4);
  // Called without disabling the sonar first. If the old family were removed after the new one was
  // registered, its fallback would overwrite the new depth and 100 would be read instead of 120.
  S_TRANSDUCER_v2DEnable(27);
  Set("YST1", 27);
  EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 120.0f);
  // Id 4 had put the slider in the down-looking windows and id 27 does not use them, so the change
  // must have removed it there.
  EXPECT_EQ(Windows("Lower Range").count({kDown.eView, kDown.eSplit}), 0u);
}

}  // namespace
