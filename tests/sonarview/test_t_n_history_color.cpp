// Sonar colour tables: the 2-D palette and background by 'SSPL', the imaging palettes with
// their backgrounds and gamma warp, the blending rules and the low-frequency relative gain.
#include <gtest/gtest.h>

#include "g_color.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"

using namespace sonarview_test;

namespace {

// Fixture for the colour tests. Setup resets the shared colour table and deletes 'SSPL', so a
// palette choice left by an earlier test cannot leak in. Globals such as the backgrounds, the
// sound speed and the gain settings are not reset here, so a test that depends on one sets it
// itself.
struct SonarColors : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    COLOR_vResetTable();
    H_DATABASE_vDeleteEntry(FCC("SSPL"));
  }
};

TEST_F(SonarColors, TwoDPaletteAndBackgroundBySetting)
{
  // Settings 0 and 23 lie just outside 1..22 and land on the same palette as setting 1. The
  // indicator colour goes with the background: 0x4208 on white, 0x8410 on black.
  struct Case { U32 sspl; const COLOR* palette; COLOR background, indicator; } cases[] = {
      {0, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},  {23, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},
      {1, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},  {5, acSonarPaletteGrayWhiteBG, 0xFFFF, 0x4208},
      {7, acSonarPaletteGreenWhiteBG, 0xFFFF, 0x4208}, {8, acSonarPalette1BlackBG, 0x0000, 0x8410},
      {12, acSonarPaletteGrayBlackBG, 0x0000, 0x8410}, {17, acSonarPaletteRedGreenYellow, 0x0000, 0x8410},
      {18, acSonarPaletteBlueGreenYellowWhiteBG, 0xFFFF, 0x4208}, {19, acSonarPaletteBlueGreenYellowBlackBG, 0, 0x8410},
      {20, acFlasherSonarPalette1, 0x0000, 0x8410}, {22, acFlasherSonarPalette3, 0x0000, 0x8410},
  };
  for (const Case& c : cases) {
    // The setting must be stored before the table call, which takes its palette from the database.
    SetU32("SSPL", c.sspl);
    T_N_HISTORY_vSet2DColorTable(0);
    SCOPED_TRACE(c.sspl);
    EXPECT_EQ(BackGroundColor, c.background);
    EXPECT_EQ(s_colorFrequencyIndicator, c.indicator);
    for (U32 i = 0; i < 32; i++) EXPECT_EQ(gCOLOR_pcolColorTable[i], c.palette[i]) << i;
  }
  // Every palette's own entry 0 is its background: black for 8..17 and 19..22, white otherwise.
  for (U32 sspl = 1; sspl <= 22; sspl++) {
    SetU32("SSPL", sspl);
    T_N_HISTORY_vSet2DColorTable(0);
    const bool black = (sspl >= 8 && sspl <= 17) || sspl >= 19;
    EXPECT_EQ(BackGroundColor, black ? 0x0000 : 0xFFFF) << sspl;
    // Compares the two loaded values with each other, so a palette whose first entry differs from
    // the background would leave a visible edge and fail here.
    EXPECT_EQ(gCOLOR_pcolColorTable[0], BackGroundColor) << sspl;
  }
}

TEST_F(SonarColors, PaletteRowsGivenInFull)
{
  EXPECT_EQ(acSonarPalette1BlackBG[5], 4111);
  EXPECT_EQ(acSonarPalette1BlackBG[31], 65504);
  EXPECT_EQ(acSonarPaletteGrayWhiteBG[15], 0x8410);
  EXPECT_EQ(acSonarPaletteGreenBlackBG[1], 0x0040);
  EXPECT_EQ(acSonarPaletteGreenBlackBG[31], 0x07C0);
  // The flasher palette changes colour in steps, in 5-6-5 bits: entry 10 is pure green, 11 is
  // already yellow, and 21 is pure red.
  EXPECT_EQ(acFlasherSonarPalette1[10], 0x07E0);
  EXPECT_EQ(acFlasherSonarPalette1[11], 0xFFE0);
  EXPECT_EQ(acFlasherSonarPalette1[21], 0xF800);
  // The grey ramp holds r = i, g = 2i, b = i in 5-6-5 bits: entry 1 is 0x0800 + 0x0040 + 1 =
  // 0x0841, and entry 30 is 0xF000 + 0x0780 + 0x1E = 0xF79E.
  EXPECT_EQ(acSideScanPaletteGray[1], 0x0841);
  EXPECT_EQ(acSideScanPaletteGray[30], 0xF79E);
  // The ramp rule would give 0xFFDF at entry 31, but the palette ends in full white. The inverted
  // palette does start with 0xFFDF, so the two are not exact mirrors.
  EXPECT_EQ(acSideScanPaletteGray[31], 0xFFFF);
  EXPECT_EQ(acSideScanPaletteInv[0], 0xFFDF);
  EXPECT_EQ(acSideScanPaletteInv[31], 0x0000);
  EXPECT_EQ(acSideScanPaletteGreenRed[15], 0xF800);
  EXPECT_EQ(acSideScanPaletteGreenRed[16], 0x07E0);
}

TEST_F(SonarColors, ImagingPaletteAndItsBackground)
{
  // Numbers 0, 6 and 13 share one palette and background.
  struct Case { U32 color; const COLOR* palette; COLOR background; } cases[] = {
      {0, acSideScanPaletteAmber1, 0x1020}, {2, acSideScanPaletteGray, 0xFFFF}, {5, acSideScanPaletteBlue, 0x0008},
      {6, acSideScanPaletteAmber1, 0x1020}, {11, acSideScanPaletteRedYellowBlue, 0x0003},
      {12, acSideScanPaletteBlueYellow, 0x0006}, {13, acSideScanPaletteAmber1, 0x1020},
  };
  for (const Case& c : cases) {
    T_N_HISTORY_vSetSonarColorTable(c.color, 0);
    EXPECT_EQ(BackGroundColor2, c.background) << c.color;
    // The imaging palette occupies entries 200 to 231 of the shared table, apart from the 2-D
    // palette in entries 0 to 31.
    for (U32 i = 0; i < 32; i++) EXPECT_EQ(gCOLOR_pcolColorTable[200 + i], c.palette[i]) << c.color << " " << i;
  }
  // The 2-D palettes shown as imaging keep the imaging background as it was.
  T_N_HISTORY_vSetSonarColorTable(5, 0);
  // Imaging number 17 is not the 'SSPL' 17 palette: here it loads the original black-background
  // one. Number 5 was loaded just before so that the kept background, 0x0008, can be told from
  // black.
  T_N_HISTORY_vSetSonarColorTable(17, 0);
  EXPECT_EQ(BackGroundColor2, 0x0008);
  EXPECT_EQ(gCOLOR_pcolColorTable[231], acSonarPaletteOriginalBlackBG[31]);
  // A number the settings never offer leaves the section alone.
  T_N_HISTORY_vSetSonarColorTable(20, 1);
  EXPECT_EQ(gCOLOR_pcolColorTable[231], acSonarPaletteOriginalBlackBG[31]);
}

TEST_F(SonarColors, GammaWarpMixesNeighboursByTheWeights)
{
  T_N_HISTORY_vSetSonarColorTable(2, 1);  // grey: r = i, g = 2i, b = i below entry 31
  const COLOR* t = gCOLOR_pcolColorTable + 200;
  // The warp leaves both ends in place, and entry 13 lands exactly on source entry 15, so these
  // three need no mixing.
  EXPECT_EQ(t[0], acSideScanPaletteGray[0]);
  EXPECT_EQ(t[13], acSideScanPaletteGray[15]);
  EXPECT_EQ(t[31], acSideScanPaletteGray[31]);
  // Entry 1 at 0.538: red and blue round 0.538 to 1, green 1.076 to 1.
  EXPECT_EQ(t[1], (1 << 11) | (1 << 5) | 1);
  // Entry 29 at 30.7000 between grey 30 (F79E) and white (FFFF): r 30.7, g 62.1, b 30.7.
  EXPECT_EQ(t[29], (31 << 11) | (62 << 5) | 31);
}

TEST_F(SonarColors, BlendingRules)
{
  // A rejected sample comes back as the background colour, so it is set to a value distinct from
  // the sample colours used below.
  BackGroundColor = 0x0000;
  g_u32SpeedOfSoundInWater = 1463;
  EXPECT_EQ(colorBlend200(0x1234, 11566, FALSE), 0x1234);
  EXPECT_EQ(colorBlend200(0x1234, 11567, FALSE), 0x0000);
  g_u32SpeedOfSoundInWater = 1500;
  // The cut-off shrinks as sound gets faster: 11567 x 1463 / 1500 is about 11281.7, so 11281 is
  // still drawn and 11282 is not.
  EXPECT_EQ(colorBlend200(0x1234, 11281, FALSE), 0x1234);
  EXPECT_EQ(colorBlend200(0x1234, 11282, FALSE), 0x0000);
  g_u32SpeedOfSoundInWater = 1463;
  // With the flag set, even the small value 5 gives background; the down-looking blends below
  // ignore both the flag and a very large value.
  EXPECT_EQ(colorBlend83(0x1234, 5, TRUE), 0x0000);
  EXPECT_EQ(colorBlend83(0x1234, 5, FALSE), 0x1234);
  EXPECT_EQ(colorBlendDILeft(0x4321, 99999, TRUE), 0x4321);
  EXPECT_EQ(colorBlendDIRight(0x4321, 99999, TRUE), 0x4321);
}

TEST_F(SonarColors, LowFrequencyRelativeGain)
{
  // The expected gains fit 5 x setting + 30, held to the signed 8-bit range: 19 gives 125, 20
  // would give 130 and stops at 127, and -32 would give -130 and stops at -128.
  struct Case { S8 setting; S8 gain; } cases[] = {{19, 125}, {20, 127}, {-31, -125}, {-32, -128}, {0, 30}};
  for (const Case& c : cases) {
    s_s8RelativeGainSetting50kHz = c.setting;
    // Held at 0 so that reading the wrong setting would give 30 and fail the non-zero cases.
    s_s8RelativeGainSetting83kHz = 0;
    vSetLFBeamRelativeGain(50000);
    EXPECT_EQ(s_sBeamInfo[0].s8Gain, c.gain) << (int)c.setting;
  }
  s_s8RelativeGainSetting83kHz = -1;
  vSetLFBeamRelativeGain(83000);
  EXPECT_EQ(s_sBeamInfo[0].s8Gain, 25);
  vSetLFBeamRelativeGain(200000);  // any other frequency changes nothing
  EXPECT_EQ(s_sBeamInfo[0].s8Gain, 25);
}

TEST_F(SonarColors, GrayScaleTableSets)
{
  s_fcidSIFreq = FCC("SSF1");
  EXPECT_TRUE(T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(-20, 3, 4, 0));
  // Every table of the set is rebuilt at the highest imaging frequency.
  for (U32 k = 0; k < NUM_IMAGING_TABLES; k++) EXPECT_EQ(SidescanGrayScaleTable[k].ePostProcessMode, POST_PROCESS_SIDESCAN);
  // Marked by hand so that a rebuild would show. With 'SSF3' the sweep set gets table 0 rebuilt
  // while table 1 keeps the mark.
  SweepscanGrayScaleTable[1].ePostProcessMode = POST_PROCESS_NONE;
  s_fcidMSSFreq = FCC("SSF3");
  EXPECT_TRUE(T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(0, 0, 0, 1));
  EXPECT_EQ(SweepscanGrayScaleTable[0].ePostProcessMode, POST_PROCESS_SIDESCAN);
  EXPECT_EQ(SweepscanGrayScaleTable[1].ePostProcessMode, POST_PROCESS_NONE);
}

}  // namespace
