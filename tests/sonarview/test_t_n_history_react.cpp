// The sonar history task's item reactions, called as the task calls them for a new-data mail.
#include <gtest/gtest.h>

#include "h_database.h"
#include "s_bottom.h"
#include "s_transducer.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_izoom.h"
#include "t_n_history_task.h"

namespace {

// Sends item keys and values straight to T_N_HISTORY_vHandleNewData and checks what the reaction
// leaves in the globals, the windows and the database. The handler takes every value as a U32, so
// float items go through FloatWord first. Redraw requests show up as window flags, which
// ClearMarks resets and Marked reads. SetUp restores the database, view, unit and range span for
// each test but not the fields of T_N_HISTORY_tTask, so a test that depends on one sets it first.
U32 FloatWord(float f)
{
  DB_DATA_TYPE d = {};
  d.fVal = f;
  // The bit pattern, not a conversion: 1.5f becomes 0x3FC00000, where a cast would give 1.
  return d.u32Val;
}

class SonarReactions : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    sonarview_test::InitOnce();
    T_N_HISTORY_vInitSonarViewModel();
  }
  void SetUp() override
  {
    H_DATABASE_vInit();
    CurrentView = SONAR_VIEW_PRIORITY;
    SonarViewInfo.unitsDepth = U_METRES;
    // The span that goes with metres; the range tests below calculate with it, so change it
    // together with the unit.
    SonarViewInfo.fMinDepthRangeDifference = 2.125f;
    SonarViewInfo.Window[0].bManualDepthRange = FALSE;
    ClearMarks();
  }
  // The array reference takes a four-letter literal with its terminator, so a key of another
  // length does not compile.
  static void React(const char (&key)[5], U32 v) { T_N_HISTORY_vHandleNewData(FCC(key), v); }
  static void ClearMarks()
  {
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  }
  // Looks at window 8 alone, so it misses a reaction that marks other windows; the weight-mark
  // checks read window 0 instead.
  static bool Marked() { return SonarViewInfo.Window[8].bTriggerTotalScreenUpdate != FALSE; }
};

TEST_F(SonarReactions, SideBeamChoicesOutsideOneToThreeShowBothBeams)
{
  struct Case {
    U32 value, stored;
  };
  // Zero and all ones are the ends of the U32 range: a choice that is not 1, 2 or 3 is stored as
  // 3, not clamped to the nearest.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{0, 3}, Case{0xFFFFFFFFu, 3}}) {
    React("SSWV", c.value);
    React("SSWU", c.value);
    React("SSWL", c.value);
    EXPECT_EQ(db_u32SideBeamView, c.stored) << c.value;
    EXPECT_EQ(db_u32SideBeamViewUpper, c.stored) << c.value;
    EXPECT_EQ(db_u32SideBeamViewLower, c.stored) << c.value;
  }
  EXPECT_TRUE(Marked()) << "a side-beam change ends with a redraw request";
}

TEST_F(SonarReactions, DepthUnitsSetTheLeastRangeSpanAndAStrangeUnitShowsMetres)
{
  struct Case {
    U32 unit;
    UNIT_TYPE shown;
    float spanMetres;
  };
  // The spans are in metres whatever the unit: 0.78105 m is 2.5625 ft and 3.6576 m is 2 fathoms.
  // Units 99 and 0 get the metres span as well as the metres display.
  for (Case c : {Case{U_FEET, U_FEET, 0.78105f}, Case{U_FATHOMS, U_FATHOMS, 3.6576f}, Case{U_METRES, U_METRES, 2.125f},
                 Case{99, U_METRES, 2.125f}, Case{0, U_METRES, 2.125f}}) {
    React("YUDP", c.unit);
    EXPECT_EQ(SonarViewInfo.unitsDepth, c.shown) << c.unit;
    EXPECT_NEAR(SonarViewInfo.fMinDepthRangeDifference, c.spanMetres, 1e-4) << c.unit;
  }
}

TEST_F(SonarReactions, WaterTypeSetsTheSpeedOfSound)
{
  React("YSWA", 1);
  // The sample calculation uses this speed: 10 m is 526 samples at 1463 and 513 at 1500.
  EXPECT_EQ(g_u32SpeedOfSoundInWater, 1500u);
  React("YSWA", 0);
  EXPECT_EQ(g_u32SpeedOfSoundInWater, 1463u);
}

TEST_F(SonarReactions, AManualLowerRangePullsTheUpperRangeDown)
{
  // Deeper than the lower range set next, so the pair would be upside down unless the reaction
  // moved the upper one to 10 - 2.125 = 7.875.
  H_DATABASE_bUpdateValueFloat(FCC("SSUD"), 20.0f, P_NORMAL);
  React("YSLD", FloatWord(10.0f));
  EXPECT_TRUE(SonarViewInfo.Window[0].bManualDepthRange);
  EXPECT_FLOAT_EQ(SonarViewInfo.Window[0].fLowerDisplayedMetres, 10.0f);
  F32 upper = -1;
  H_DATABASE_bFetchFloat(FCC("SSUD"), &upper, nullptr, nullptr);
  EXPECT_NEAR(upper, 10.0f - 2.125f, 1e-4);

  // 1.5 - 2.125 is -0.625, above the surface, hence the stop at 0.
  React("YSLD", FloatWord(1.5f));
  H_DATABASE_bFetchFloat(FCC("SSUD"), &upper, nullptr, nullptr);
  EXPECT_FLOAT_EQ(upper, 0.0f) << "a negative upper range is written as 0";

  React("YSLD", FloatWord(0.5f));
  EXPECT_FALSE(SonarViewInfo.Window[0].bManualDepthRange) << "below the automatic threshold";
}

TEST_F(SonarReactions, AnUpperRangeAboveAManualLowerOnePushesTheLowerDown)
{
  // Has to come first: it makes window 0 manual. An upper range of 9 then leaves less than 2.125 m
  // above 10, so the lower one moves to 11.125, in the window and in the item.
  React("YSLD", FloatWord(10.0f));
  React("SSUD", FloatWord(9.0f));
  EXPECT_NEAR(SonarViewInfo.Window[0].fLowerDisplayedMetres, 9.0f + 2.125f, 1e-4);
  F32 lower = -1;
  H_DATABASE_bFetchFloat(FCC("YSLD"), &lower, nullptr, nullptr);
  EXPECT_NEAR(lower, 9.0f + 2.125f, 1e-4);
}

TEST_F(SonarReactions, RepeatedContrastsAndWeightMarksChangeNothing)
{
  React("S2SG", 33);
  ClearMarks();
  React("S2SG", 33);
  EXPECT_FALSE(Marked());
  React("S2SG", 34);
  EXPECT_TRUE(Marked());
  EXPECT_EQ(T_N_HISTORY_tTask.u32SonarGamma, 34u);

  // A new contrast puts a changed gamma back to 10, in the item too; the same contrast does not.
  React("SDSN", 7);
  // Written directly, past the item reaction, so that a reset to 10 can be told from a gamma left
  // alone.
  T_N_HISTORY_tTask.u32DownScanvueGamma = 5;
  React("SDSN", 7);
  EXPECT_EQ(T_N_HISTORY_tTask.u32DownScanvueGamma, 5u);
  React("SDSN", 8);
  EXPECT_EQ(T_N_HISTORY_tTask.u32DownScanvueGamma, 10u);
  U32 gamma = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SDSG"), &gamma, nullptr, nullptr));
  EXPECT_EQ(gamma, 10u);

  React("SCW3", 1);
  ClearMarks();
  React("SCW3", 1);
  // Going from 1 to 5 is no change, since both count as on; just the step to 0 marks the window.
  React("SCW3", 5);
  EXPECT_FALSE(SonarViewInfo.Window[0].bTriggerTotalScreenUpdate);
  React("SCW3", 0);
  EXPECT_TRUE(SonarViewInfo.Window[0].bTriggerTotalScreenUpdate) << "weight marks switched off";
}

TEST_F(SonarReactions, ImagingFrequenciesTheModelCannotGiveAreRefused)
{
  // With no supported beams 'SSF2' is still accepted, while 'SSF3' and 'SSF5' leave the earlier
  // choice in place.
  T_N_HISTORY_tTask.u32SupportedBeams = 0;
  React("YSIF", FCC("SSF2"));
  EXPECT_EQ(s_fcidSIFreq, FCC("SSF2"));
  React("YSIF", FCC("SSF3"));
  React("YDIF", FCC("SSF5"));
  EXPECT_EQ(s_fcidSIFreq, FCC("SSF2"));
  EXPECT_NE(T_N_HISTORY_tTask.fcidDIFreq, FCC("SSF5"));
  // The mask is consulted when an item arrives, so the refused choices are sent again after it
  // changes.
  T_N_HISTORY_tTask.u32SupportedBeams = 1u << 12 | 1u << 20;
  React("YSIF", FCC("SSF3"));
  React("YDIF", FCC("SSF5"));
  EXPECT_EQ(s_fcidSIFreq, FCC("SSF3"));
  EXPECT_EQ(T_N_HISTORY_tTask.fcidDIFreq, FCC("SSF5"));
}

TEST_F(SonarReactions, SideBeamBalanceGainsTheLowBeamOfTransducer15Only)
{
  S_TRANSDUCER_vSetCurrentTransducer(1, 15);
  struct Case {
    S32 value;
    S8 gain;
  };
  // 2 gives 40, which is 20 a step, and -30 gives -120, which is 4 a step. 30 and -40 would leave
  // the S8 range, so they stop at 127 and -128 instead of wrapping.
  for (Case c : {Case{2, 40}, Case{30, 127}, Case{-30, -120}, Case{-40, -128}}) {
    React("SSS4", (U32)c.value);
    EXPECT_EQ(s_sBeamInfo[BEAM_LOW_FREQUENCY].s8Gain, c.gain) << c.value;
  }
  S_TRANSDUCER_vSetCurrentTransducer(1, 3);
  // The gain stood at -128, so the 0 below shows it cleared for another transducer, not merely
  // left unset.
  React("SSS4", 2);
  EXPECT_EQ(s_sBeamInfo[BEAM_LOW_FREQUENCY].s8Gain, 0);
}

TEST_F(SonarReactions, StripWidthsAndUnknownKeys)
{
  React("SSRW", 66);
  EXPECT_EQ(SonarViewInfo.u32RTSWidth, 66u);
  EXPECT_TRUE(Marked());
  React("SSRT", FloatWord(1.5f));
  EXPECT_FLOAT_EQ(T_N_HISTORY_tTask.fRtsWidthMultiplier, 1.5f);
  // The strip width has just marked the windows; without this the unknown key would seem to have
  // done it.
  ClearMarks();
  React("QQQQ", 1);
  EXPECT_FALSE(Marked());
}

}  // namespace

// A colour, grey-scale, layout or depth-line change makes both imaging zoom windows refill at
// their next update; a change that leaves the picture alone does not.
TEST_F(SonarReactions, PictureItemsMakeTheZoomWindowsRefill)
{
  struct Case {
    const char* key;
    U32 value;
    bool refill;
  } cases[] = {{"SSSS", 7, true}, {"SSSC", 2, true}, {"SDSS", 6, true}, {"SDSC", 1, true}, {"SSPL", 3, true},
               {"SSS2", 9, true}, {"SZD2", 40, true}, {"SSWV", 1, true}, {"SSDL", 1, true},
               {"SSSP", 3, false}, {"SSTO", 1, false}};
  for (const Case& c : cases) {
    // Cleared for each case, or the refill of one row would carry over into the rows that expect
    // none.
    SiZoomWin.bForceUpdate = DiZoomWin.bForceUpdate = FALSE;
    // The table holds plain pointers, which React's array parameter does not accept, so the key is
    // put together letter by letter.
    T_N_HISTORY_vHandleNewData(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), c.value);
    EXPECT_EQ(SiZoomWin.bForceUpdate != FALSE, c.refill) << c.key;
    // Side and down items alike refill both windows: 'SSSS' also reaches the down window and
    // 'SDSS' the side one.
    EXPECT_EQ(DiZoomWin.bForceUpdate != FALSE, c.refill) << c.key;
  }
}
