// The imaging settings menus: SI range forms by transducer, the offset sliders at 16 m, the
// pane keys of "SI Side", the chart priorities of "SI Sensitivity", and the super-user
// frequency sliders by transducer, catalogue and playback.
#include "s_transducer.h"
#include "s_transducer_imaging.h"
#include "s_transducer_menus.h"
#include "sonar_menu_model.h"
#include "t_startup.h"

using namespace sonar_menu_test;

namespace {

using Imaging = MenuModel;
// Sample pane for the single-window lookups below; the counts against NUM_SIDE_VIEWS cover the
// rest of the side view panes.
const VIEW_AND_SPLIT kSide = {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW};

// Every case stores its id under YST3 before registering, then removes the slider and checks that
// no window keeps it, so a case cannot pass on an item left by the one before.
TEST_F(Imaging, SIRangeFormByTransducer)
{
  struct Case {
    U32 id;
    F32 maxFeet;
    // Ids 5 and 16 share the 360 ft maximum and differ in autoText, so the text at the slider's
    // left end is checked apart from the limits.
    bool fathoms, autoText;
  } cases[] = {{26, 600, true, true}, {31, 600, true, true}, {5, 360, true, true}, {16, 360, true, false},
               {38, 150, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Set("YST3", c.id);
    vMenuSideScanRange(TRUE);
    const MENU_DESCRIPTOR* d = Hot("SI Range", kSide.eView, kSide.eSplit);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Windows("SI Range").size(), (size_t)NUM_SIDE_VIEWS);
    EXPECT_EQ(d->parameters.slider.FourCharId, FCC("YSSR"));
    EXPECT_EQ(Limits(d->parameters.slider.pLimits, U_FEET), (std::pair<F32, F32>{6, c.maxFeet}));
    // Two booleans are compared: id 38 needs a maximum of exactly 10 fathoms, the other ids a
    // maximum that is anything else.
    EXPECT_EQ(Limits(d->parameters.slider.pLimits, U_FATHOMS).second != 10.0f, c.fathoms);
    EXPECT_EQ(d->parameters.slider.pCtrlTextLeft != nullptr, c.autoText);
    vMenuSideScanRange(FALSE);
    EXPECT_TRUE(Windows("SI Range").empty());
  }
}

TEST_F(Imaging, RangeOffsetsAboveSixteenMetres)
{
  // The order matters. 16.0 gives no slider, which puts the limit itself on the hidden side, and
  // 16.5 gives two. No FALSE call comes before 10.0, so the registrar called with TRUE must itself
  // take the two sliders away.
  for (auto [range, shown] : {std::pair{16.0f, false}, std::pair{16.5f, true}, std::pair{10.0f, false}}) {
    SetFloat("YSSR", range);
    vMenuSideScanRangeOffset(TRUE);
    const auto w = Windows("SI Range Offset");
    EXPECT_EQ(w.size(), shown ? 2u : 0u) << range;
  }
  // The loop ended with the sliders hidden, so a range above the limit is needed before the keys
  // of the two panes can be looked up.
  SetFloat("YSSR", 30.0f);
  vMenuSideScanRangeOffset(TRUE);
  EXPECT_EQ(Hot("SI Range Offset", SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW)->parameters.slider.FourCharId,
            FCC("SIOL"));
  EXPECT_EQ(Hot("SI Range Offset", SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)->parameters.slider.FourCharId,
            FCC("SIOR"));
  vMenuSideScanRangeOffset(FALSE);
  EXPECT_TRUE(Windows("SI Range Offset").empty());
}

// Split panes keep separate keys, SSWU on the left and SSWL on the right, while the full window
// uses SSWV.
TEST_F(Imaging, SideKeysAndSensitivityPriorities)
{
  vMenuSideView(TRUE);
  EXPECT_EQ(Hot("SI Side", SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW)->parameters.selector.FourCharId,
            FCC("SSWU"));
  EXPECT_EQ(Hot("SI Side", SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)->parameters.selector.FourCharId,
            FCC("SSWL"));
  const MENU_DESCRIPTOR* single = Hot("SI Side", kSide.eView, kSide.eSplit);
  EXPECT_EQ(single->parameters.selector.FourCharId, FCC("SSWV"));
  // The vector comparison includes the order: the second choice in the menu writes 3 and the third
  // writes 2.
  EXPECT_EQ(Values(single), (std::vector<U32>{1, 3, 2}));
  EXPECT_NE(Find(S_TRANSDUCER_TEXT_Sonar, "SI Range Lines"), nullptr);

  vMenuSideScanGrayscaleAdjustAllSideViews(TRUE);
  for (int i = 0; i < NUM_SIDE_VIEWS; i++) {
    const MENU_DESCRIPTOR* d = Hot("SI Sensitivity", AllSideViews[i].eView, AllSideViews[i].eSplit);
    ASSERT_NE(d, nullptr);
    // The priority depends on the position in AllSideViews: entries 0 to 2 take the plain one,
    // entries from 3 on the chart one. Inserting or reordering views in that table changes what is
    // expected here.
    EXPECT_EQ(d->menuPriority, i < 3 ? MENU_SIDESCAN_SENSITIVITY : MENU_SIDESCAN_SENSITIVITY_CHART_SONAR_SI_VIEW) << i;
  }
  EXPECT_EQ(Windows("DI Contrast").size(), (size_t)NUM_DOWN_VIEWS);
  vMenuSideScanGrayscaleAdjustAllSideViews(FALSE);
  vMenuSideView(FALSE);
  // The item map is used directly here, so the pending removal mails have to be read into it
  // first.
  Read();
  EXPECT_TRUE(items.empty());
}

// The whole set of titles on the side view tab is compared, so an extra slider fails as well as a
// missing one. The first and last cases use the same registrar, and playback alone removes its two
// frequency sliders.
TEST_F(Imaging, FrequencySlidersByTransducerAndState)
{
  Set("SMSU", 1);
  struct Case {
    void (*registrar)(BOOLEAN);
    U32 state;
    std::set<std::string> sideView;
  } cases[] = {
      {vMenuSideScanSettingsNormal, 0, {"TVG Adjust", "/462kHz Adj", "/262kHz Adj"}},
      {vMenuSideScanSettingsCompact, 0, {"TVG Adjust", "/462kHz Adj"}},
      {vMenuSideScanSettingsZorb500kHz, 0, {"TVG Adjust", "/462kHz Adj"}},
      {vMenuSideScanSettingsZorb, 0, {"TVG Adjust"}},
      {vMenuSideScanSettingsNormal, STATE_PLAYBACK, {"TVG Adjust"}},
  };
  for (const Case& c : cases) {
    // Stored before the registrar runs, because the expected titles depend on the state at the
    // time of registration.
    Set("CCST", c.state);
    c.registrar(TRUE);
    EXPECT_EQ(In(S_TRANSDUCER_TEXT_SideView), c.sideView);
    // The colour and amplitude items are expected in all cases, playback included; only the
    // frequency sliders vary.
    EXPECT_EQ(Windows("SI Colors").size(), (size_t)NUM_SIDE_VIEWS);
    EXPECT_EQ(Windows("/2D Amplitude Adjust").size(), (size_t)NUM_DOWN_VIEWS);
    c.registrar(FALSE);
    EXPECT_TRUE(In(S_TRANSDUCER_TEXT_SideView).empty());
    // Emptying the tab is not enough, its own removal must have been seen too.
    EXPECT_EQ(removedTabs.count(S_TRANSDUCER_TEXT_SideView), 1u);
    Read();
    EXPECT_TRUE(items.empty());
  }
  // The high-definition unit without an 800 kHz beam in the catalogue would be built as id 9;
  // the catalogue has one, so it gets both sliders.
  Set("CCST", 0);
  // CCST had to go back to 0 first: the last case left playback set, and in playback the 462 kHz
  // slider is not registered.
  vMenuSideScanSettingsHiDef(TRUE);
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_SideView).count("/462kHz Adj"), 1u);
  vMenuSideScanSettingsHiDef(FALSE);
}

TEST_F(Imaging, PalettesAndOrientation)
{
  Set("YST2", 27);
  vMenuDISettings(TRUE);  // built as id 15: no orientation item
  EXPECT_EQ(Find(S_TRANSDUCER_TEXT_Sonar, "SI Orientation"), nullptr);
  const MENU_DESCRIPTOR* colours = Hot("SI Colors", kSide.eView, kSide.eSplit);
  ASSERT_NE(colours, nullptr);
  // A palette's stored value is not its place in the menu: the first choice writes 5 and the sixth
  // writes 1.
  EXPECT_EQ(Values(colours), (std::vector<U32>{5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12}));
  EXPECT_EQ(Hot("DI Colors", DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW)->menuPriority,
            MENU_DI_COLORS_DOWNSCANVUE_SONAR_SIDESCAN_VIEW);
  // The items of vMenuDISettings are still registered at this point and are never removed by their
  // own registrar. The FALSE call below must therefore clear them as well for the map to end
  // empty.
  vMenuSideScanSettingsZorb(TRUE);
  EXPECT_NE(Find(S_TRANSDUCER_TEXT_Sonar, "SI Orientation"), nullptr);
  vMenuSideScanSettingsZorb(FALSE);
  Read();
  EXPECT_TRUE(items.empty());
  vDigitalDepthSelectMenu(TRUE);
  EXPECT_NE(Find(S_TRANSDUCER_TEXT_Sonar, "Digital Depth Source"), nullptr);
  vDigitalDepthSelectMenu(FALSE);
  EXPECT_EQ(Find(S_TRANSDUCER_TEXT_Sonar, "Digital Depth Source"), nullptr);
}

}  // namespace
