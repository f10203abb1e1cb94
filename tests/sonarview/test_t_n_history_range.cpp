// Depth ranges: samples from digits and the sound speed, the automatic lower range with its
// hold and decay, window 0's ranges and their followers, the zoom band, the side range, the
// layout of a new view, and a stored depth unit the views cannot use.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "h_memory.h"
#include "l_mbox.h"
#include "model.h"
#include "s_depth.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"

using namespace sonarview_test;

static U32 g_now = 100000;
static U32 s_now() { return g_now; }

namespace {

struct SonarRanges : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    static bool model = false;
    if (!model) T_N_HISTORY_vInitSonarViewModel();
    model = true;
    T_N_HISTORY_vSetMillisecondClockForTest(s_now);
    g_u32SpeedOfSoundInWater = 1463;
    SonarViewInfo.unitsDepth = U_FEET;
    SonarViewInfo.bFloorholdZoom = FALSE;
    SonarViewInfo.u32ZoomLevel = 0;
    s_bIceMode = s_bTrackBottomZoom = s_bMssDeployed = s_bMssAsSide = FALSE;
    for (FOURCHARID k : {FCC("YST3"), FCC("YSSR"), FCC("YASR"), FCC("SSUD"), FCC("YSLD"), FCC("CSIR"), FCC("CLDC")})
      H_DATABASE_vDeleteEntry(k);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  }
  void TearDown() override { T_N_HISTORY_vSetMillisecondClockForTest(nullptr); }
  static SONAR_WINDOW& W(int i) { return SonarViewInfo.Window[i]; }
  static float Item(const char (&key)[5])
  {
    F32 v = -1;
    H_DATABASE_bFetchFloat(FCC(key), &v, nullptr, nullptr);
    return v;
  }
};

TEST_F(SonarRanges, SamplesFromDigitsAndSoundSpeed)
{
  SonarViewInfo.unitsDepth = U_METRES;
  struct Case { U32 speed, digits, samples; } cases[] = {
      {1463, 0, 0}, {1463, 10, (13670 + 13) / 26}, {1500, 10, (13333 + 13) / 26}, {1463, 100, (136705 + 13) / 26}};
  for (const Case& c : cases) {
    g_u32SpeedOfSoundInWater = c.speed;
    EXPECT_EQ(u32CalculateSamples(c.digits), c.samples) << c.speed << " " << c.digits;
  }
  SonarViewInfo.unitsDepth = U_FEET;
  g_u32SpeedOfSoundInWater = 1463;
  // 100 ft = 30.48 m.
  EXPECT_EQ(u32CalculateSamples(100), (U32)(41667 + 13) / 26);
  EXPECT_EQ(u32MetresToDigits(30.48f), 100u);
  EXPECT_EQ(u32MetresToDigits(-3.0f), 0u);
}

TEST_F(SonarRanges, DeepestDepthHoldsFiveSecondsThenDecays)
{
  SonarViewInfo.unitsDepth = U_METRES;
  W(0).fUpperDisplayedMetres = 0;
  s_fCurrentDepth = 40;
  vAutoSelectLowerDepthRange();
  const float deep = W(0).fLowerDisplayedMetres;
  EXPECT_EQ(deep, (float)S_DEPTH_u16SelectDepthRange(40, U_METRES));
  EXPECT_EQ(s_fCurrentDisplayedLowerRange, deep);
  s_fCurrentDepth = 5;
  g_now += 4000;
  vAutoSelectLowerDepthRange();
  EXPECT_EQ(W(0).fLowerDisplayedMetres, deep);  // still held
  g_now += 6000;  // 10 s after: 5 + 35 x 5000 / 10000 = 22.5 m
  vAutoSelectLowerDepthRange();
  EXPECT_EQ(W(0).fLowerDisplayedMetres, (float)S_DEPTH_u16SelectDepthRange(23, U_METRES));
  // The upper depth is a floor of the chosen depth.
  W(0).fUpperDisplayedMetres = 60;
  vAutoSelectLowerDepthRange();
  EXPECT_EQ(W(0).fLowerDisplayedMetres, (float)S_DEPTH_u16SelectDepthRange(60, U_METRES));
  W(0).fUpperDisplayedMetres = 0;
}

TEST_F(SonarRanges, MainRangesAndTheirFollowers)
{
  CurrentView = DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY;
  W(0).fUpperDisplayedMetres = 0;
  W(0).fLowerDisplayedMetres = 30.48f;
  vCalculateDisplayedDepthRanges(TRUE);
  EXPECT_EQ(W(0).u32LowerDigits, 100u);
  EXPECT_EQ(W(0).u32LowerSample, u32CalculateSamples(100));
  EXPECT_FLOAT_EQ(Item("CSLD"), 30.48f);
  EXPECT_EQ(W(1).u32LowerSample, W(0).u32LowerSample);
  EXPECT_TRUE(W(0).bTriggerTotalScreenUpdate && W(1).bTriggerTotalScreenUpdate);
  // Unchanged and not forced: nothing is marked.
  W(0).bTriggerTotalScreenUpdate = W(1).bTriggerTotalScreenUpdate = FALSE;
  vCalculateDisplayedDepthRanges(FALSE);
  EXPECT_FALSE(W(0).bTriggerTotalScreenUpdate);
  CurrentView = CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY;
  W(0).fLowerDisplayedMetres = 15.24f;
  vCalculateDisplayedDepthRanges(FALSE);
  EXPECT_EQ(W(3).u32LowerDigits, 50u);
  EXPECT_FALSE(W(3).bTriggerTotalScreenUpdate);  // this view copies the digits without a redraw
  vSetSplitSonarRange();
  EXPECT_FLOAT_EQ(W(3).fLowerDisplayedMetres, 15.24f);
}

TEST_F(SonarRanges, FloorholdZoomBandAroundTheBottom)
{
  SonarViewInfo.unitsDepth = U_METRES;
  SonarViewInfo.bFloorholdZoom = TRUE;
  SonarViewInfo.fBottomRange = 10;
  s_fCurrentDepth = 0;
  W(1).u32UpperDigits = 77;
  vSetupZoomRange(TRUE, 0);
  EXPECT_EQ(W(1).u32UpperDigits, 77u);  // no bottom: unchanged
  s_fCurrentDepth = 25;
  vSetupZoomRange(TRUE, 0);
  EXPECT_EQ(W(1).u32UpperDigits, 10u);
  EXPECT_FLOAT_EQ(W(1).fUpperDisplayedMetres, 10.0f);
  EXPECT_FLOAT_EQ(W(1).fLowerDisplayedMetres, 2.0f);
  EXPECT_EQ(W(1).u32LowerSample, W(1).u32UpperSample / 5);
  EXPECT_EQ(W(1).u32LowerDigits, 0u);
  EXPECT_FALSE(W(1).bManualDepthRange);
  W(1).bTriggerTotalScreenUpdate = FALSE;
  vSetupZoomRange(FALSE, 0);
  EXPECT_FALSE(W(1).bTriggerTotalScreenUpdate);
}

TEST_F(SonarRanges, FactorZoomBandAndShift)
{
  SonarViewInfo.unitsDepth = U_METRES;
  s_fCurrentDepth = 20;
  W(0).fUpperDisplayedMetres = 0;
  W(0).fLowerDisplayedMetres = 40;
  SonarViewInfo.u32ZoomLevel = 1;  // factor 4: a 10 m band
  vSetupZoomRange(TRUE, 0);
  vSetupZoomRange(TRUE, 0);  // the level change is taken in by the first call
  const U32 top = W(1).u32UpperDigits;
  EXPECT_EQ(W(1).u32LowerDigits - top, 10u);
  vSetupZoomRange(FALSE, 5);
  EXPECT_EQ(W(1).u32UpperDigits, top + 5);
  EXPECT_EQ(W(1).u32LowerDigits, top + 15);
  EXPECT_EQ(W(1).u32LowerSample, u32CalculateSamples(top + 15));
  // Shifting up past the surface stops at 0 and never wraps.
  vSetupZoomRange(FALSE, -1000);
  EXPECT_LT(W(1).u32UpperDigits, 1000u);
  EXPECT_LT(W(1).u32LowerDigits, 1000u);
}

TEST_F(SonarRanges, IceZoomTracksTheBottom)
{
  SonarViewInfo.unitsDepth = U_METRES;
  s_bIceMode = s_bTrackBottomZoom = TRUE;
  SonarViewInfo.u32ZoomLevel = 0;  // factor 1.5 on a 0..30 m pane: a 20 m band
  W(0).fUpperDisplayedMetres = 0;
  W(0).fLowerDisplayedMetres = 30;
  s_fCurrentDepth = 25;
  vSetupZoomRange(TRUE, 0);
  // The bottom high in the band (r < 0.6 or r > 0.9) is put at 0.85 or 0.65 of it.
  const U32 top = W(1).u32UpperDigits;
  EXPECT_EQ(W(1).u32LowerDigits, top + 20);
  const float r = (25.0f - top) / 20.0f;
  EXPECT_GE(r, 0.6f);
  EXPECT_LE(r, 0.9f);
}

TEST_F(SonarRanges, AutomaticSideRangeByDepth)
{
  CurrentView = SONAR_SIDEVIEW;
  W(0).fLowerDisplayedMetres = 0.5f;  // a side range of 2 m or less is automatic
  W(0).bManualDepthRange = FALSE;
  struct Case { float depthFeet, rangeFeet; } cases[] = {{100, 240}, {12, 60}, {45, 150}, {5, 50}, {22, 100}, {30, 120}};
  for (const Case& c : cases) {
    s_fCurrentDepth = c.depthFeet * 0.3048f;
    vSetSideBeamRange(FALSE);
    EXPECT_NEAR(W(1).fLowerDisplayedMetres / 0.3048f, c.rangeFeet, 0.01) << c.depthFeet;
    EXPECT_NEAR(Item("CSIR") / 0.3048f, c.rangeFeet, 0.01);
    EXPECT_EQ(W(1).u32LowerDigits, (U32)c.rangeFeet);
    EXPECT_EQ(W(2).u32LowerDigits, W(1).u32LowerDigits);
  }
}

TEST_F(SonarRanges, SideRangeOfASideTransducerOrCappedMainRange)
{
  CurrentView = SONAR_SIDESCAN_PLUS_2D_PRIORITY;
  SetU32("YST3", 26);
  SetFloat("YSSR", 30.48f);
  vSetSideBeamRange(TRUE);
  EXPECT_EQ(W(1).u32LowerDigits, 100u);
  EXPECT_TRUE(W(1).bManualDepthRange);
  EXPECT_EQ(W(1).u32UpperSample, 0u);
  EXPECT_EQ(Item("CSIR"), 0.0f);
  EXPECT_TRUE(W(1).bTriggerTotalScreenUpdate);
  // A 2-D transducer: the side panes follow window 0 up to 160 ft.
  SetU32("YST3", 1);
  W(0).fLowerDisplayedMetres = 200 * 0.3048f;
  vSetSideBeamRange(FALSE);
  EXPECT_EQ(W(1).u32LowerDigits, 160u);
  EXPECT_FALSE(W(1).bManualDepthRange);
  // Outside the side-looking views nothing changes.
  CurrentView = SONAR_VIEW_PRIORITY;
  W(1).u32LowerDigits = 3;
  vSetSideBeamRange(TRUE);
  EXPECT_EQ(W(1).u32LowerDigits, 3u);
}

TEST_F(SonarRanges, InvalidStoredDepthUnitFallsBackInsteadOfResetting)
{
  CurrentView = SONAR_SIDESCAN_PLUS_2D_PRIORITY;
  SetU32("YST3", 1);
  const U32 corrupted = 250;  // a corrupted 'YUDP', stored as the number it is
  memcpy(&SonarViewInfo.unitsDepth, &corrupted, sizeof corrupted);
  W(0).fLowerDisplayedMetres = 100;
  vSetSideBeamRange(TRUE);
  // The model's own default unit takes its place, with its cap (160 ft or 50 m).
  const bool feet = MODEL_bDomesticModel();
  EXPECT_EQ(SonarViewInfo.unitsDepth, feet ? U_FEET : U_METRES);
  EXPECT_EQ(W(1).u32LowerDigits, feet ? 160u : 50u);
  SonarViewInfo.unitsDepth = U_KNOTS;
  EXPECT_EQ(u32CalculateSamples(10), feet ? (U32)(4167 + 13) / 26 : (U32)(13670 + 13) / 26);
  EXPECT_EQ(SonarViewInfo.unitsDepth, feet ? U_FEET : U_METRES);
}

TEST_F(SonarRanges, NewViewIsLaidOutOnceAndRanged)
{
  SetView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  CurrentView = NO_VIEW_PRIORITY;
  SetFloat("SSUD", 3.048f);
  W(0).fLowerDisplayedMetres = 30.48f;
  vVerifyAndUpdateWindowSettings(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(CurrentView, SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(W(0).u32UpperDigits, 10u);
  EXPECT_EQ(W(1).u32LowerDigits, 100u);  // the dual view copies window 0's range
  EXPECT_EQ(W(1).Beam, 0);
  EXPECT_FALSE(bRtsWindowUpdateable);
  for (const SONAR_WINDOW& w : SonarViewInfo.Window) EXPECT_TRUE(w.bTriggerTotalScreenUpdate);
  EXPECT_TRUE(bForceResample);
  // The same layer and split again: nothing is laid out (the lay-out marks stay cleared).
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  bForceResample = FALSE;
  vVerifyAndUpdateWindowSettings(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  for (const SONAR_WINDOW& w : SonarViewInfo.Window) EXPECT_FALSE(w.bTriggerTotalScreenUpdate);
  EXPECT_FALSE(bForceResample);
  vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);
  EXPECT_TRUE(bRtsWindowUpdateable);
  EXPECT_TRUE(bForceResample);
}

TEST_F(SonarRanges, LowerRangeForDisplay)
{
  SetFloat("YSLD", 30.48f);
  EXPECT_FLOAT_EQ(T_N_HISTORY_fGetLowerRangeForDisplay(), 30.48f);
  EXPECT_EQ(T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(), 100u);
}

}  // namespace

namespace {

// Mail that reached the menu task's mailbox, by command, the mail freed.
std::vector<U32> MenuMail()
{
  std::vector<U32> cmds;
  while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
    cmds.push_back(((GENERIC_MESSAGE*)m)->Cmd);
    H_MEMORY_vDumpMail(m);
  }
  return cmds;
}

TEST_F(SonarRanges, BottomRangeMenuFollowsTheBottomLockedZoom)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  MenuMail();
  SonarViewInfo.bFloorholdZoom = TRUE;
  vSetupZoomLevelOrBottomRangeMenu();
  EXPECT_EQ(MenuMail().size(), 1u);  // the zoom view
  s_bIceMode = TRUE;
  vSetupZoomLevelOrBottomRangeMenu();
  EXPECT_EQ(MenuMail().size(), 2u);  // both ice zoom views
  SonarViewInfo.bFloorholdZoom = FALSE;
  vSetupZoomLevelOrBottomRangeMenu();
  const std::vector<U32> removed = MenuMail();
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0], (U32)CMD_ID_UNREGISTER_MENU_ITEM);

  s_bTrackBottomZoom = FALSE;
  T_N_HISTORY_vResetBottomZoom();
  EXPECT_TRUE(s_bTrackBottomZoom);
  EXPECT_EQ(MenuMail(), std::vector<U32>{CMD_ID_CLEAR_MENU});
  H_DATABASE_vDeleteEntry(FCC("TMNU"));
}

}  // namespace
