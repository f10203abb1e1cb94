// The 360 sweep image: where a ping's sectors land (step fill, right element half a turn away,
// heading offset, gap pings), the step-factor limit, interpolation and its reset on reversal,
// the range-banded colouring, the cursor freeze, the sector-in-area test and the rebuild.
#include "t_n_history_ppi.h"

#include <gtest/gtest.h>

#include <vector>

#include "h_database.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_process_accum.h"

namespace {

using namespace sonarview_test;

// Marks a cell that no ping has coloured. The tables of these tests hold 0 to 255 or 1000 plus a
// table number, so no drawn colour can equal it.
constexpr COLOR PPI_UNTOUCHED = 0xFFFF;
constexpr U32 SAMPLES = 228;

// Feeds made-up pings through the accumulator into the sweep image and reads the image back. With
// the tables set up here a cell holds the very level of its ping, so expected colours can be
// written as levels.
class PPIImage : public ::testing::Test {
 protected:
  // Tests also call this between cases to get an empty image and fresh ping state. It rewrites the
  // colour tables too, so a test with tables of its own has to fill them again afterwards.
  void SetUp() override
  {
    InitOnce();
    s_db_TransducerSelectArray[SONAR_SLOT_360] = 38;
    s_PPIDisplayDescriptor.u32MaxSamples = SAMPLES;
    SonarViewInfo.Window[4].u32UpperSample = 0;
    SonarViewInfo.Window[4].u32LowerSample = 1000;
    T_N_HISTORY_tTask.bAveragingOn = FALSE;
    T_N_HISTORY_tTask.bSweepTerrainMode = FALSE;
    T_N_HISTORY_tTask.u32SweepScanFilter = 0;
    s_fcidMSSFreq = FCC("SSF3");
    s_bCursorActive = FALSE;
    s_bMSSDataLocked = FALSE;
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    s_MSSObject.SweepStatus = FULL_SWEEP;
    H_DATABASE_bUpdateValueS32(FCC("YMHL"), 0, P_HIGHEST);
    for (U32 t = 0; t < NUM_IMAGING_TABLES; t++) {
      SweepscanGrayScaleTable[t].ePostProcessMode = POST_PROCESS_NONE;
      // The identity table: level 100 gives colour 100.
      for (U32 i = 0; i < 256; i++) SweepscanGrayScaleTable[t].acColor[i] = (COLOR)i;
    }
    s_sBeamInfo[2].s8Gain = s_sBeamInfo[3].s8Gain = 0;
    // Forgets the expected sector, direction and last ping, which would otherwise make the first
    // ping of a test a gap or a reversal. The image is marked afterwards, whatever the reset left
    // in it.
    T_N_HISTORY_vResetPPIForTest();
    for (auto& row : s_aPPIColorData)
      for (COLOR& c : row) c = PPI_UNTOUCHED;
  }

  // A ping of one level over all its samples at the motor position.
  static void Ping(BEAM beam, U8 level, S32 position, U32 factor, BOOLEAN clockwise)
  {
    // The descriptor only points at these samples, so they have to live until the ping is
    // processed. 2000 of them cover the window of samples 0 to 1000 with room to spare.
    std::vector<U8> data(2000, level);
    PING_DESCRIPTOR d = {};
    d.Beam = beam;
    d.pu8TvgdData = data.data();
    d.u32NumberOfSamples = (U32)data.size();
    d.u32SamplePeriodMicroSeconds = 26;
    // The processing gets no samples of its own and takes them from the accumulator, so this has
    // to come first.
    vOverwriteAccumulator(beam, &d);
    T_N_HISTORY_vProcessPPISonar(position, beam, factor, clockwise);
  }

  // Looks at one sample per sector, which stands for the whole row because Ping uses one level
  // throughout.
  static std::vector<U32> Touched()
  {
    std::vector<U32> rows;
    for (U32 s = 0; s < PPI_MAX_SECTORS; s++)
      if (s_aPPIColorData[s][5] != PPI_UNTOUCHED) rows.push_back(s);
    return rows;
  }
  static COLOR At(U32 sector) { return s_aPPIColorData[sector][5]; }
};

TEST_F(PPIImage, StepFillsSectorsAndAGapPingStartsAtTheExpectedSector)
{
  T_N_HISTORY_tTask.bAveragingOn = TRUE;
  Ping(2, 100, 100, 4, TRUE);
  EXPECT_EQ(Touched(), (std::vector<U32>{100, 101, 102, 103}));
  // It fills 104 to 107 and not 106 to 109: the start moves back over the gap, but the count stays
  // at the step factor.
  Ping(2, 60, 106, 4, TRUE);  // two sectors past the expected 104
  EXPECT_EQ(Touched(), (std::vector<U32>{100, 101, 102, 103, 104, 105, 106, 107}));
  for (U32 s = 104; s < 108; s++) EXPECT_EQ(At(s), 60u) << "a gap ping is not averaged, sector " << s;
  // The next expected sector is the ping's own position plus its step, 106 + 4 = 110, and not the
  // one after the last filled. Sectors 108 and 109 therefore stay empty.
  Ping(2, 60, 110, 4, TRUE);  // the expected sector moved on to 110: no gap
  EXPECT_EQ(At(110), 60u);
  EXPECT_EQ(At(109), PPI_UNTOUCHED);
}

TEST_F(PPIImage, PlacementOfElementsAndHeadingOffset)
{
  // The offset is subtracted: 10 x 3200 / 360 = 88 after truncation, and 100 - 88 = 12. For the
  // right element 3100 + 1600 = 4700, less a turn of 3200, is 1500.
  struct Case {
    BEAM beam;
    S32 position, headingDegrees;
    U32 first;
  } cases[] = {
      {2, 0, 0, 0},
      {3, 0, 0, 1600},     // the right element looks the other way
      {2, 100, 10, 12},    // 10 degrees are 88 sectors of 3200
      {3, 3100, 0, 1500},  // half a turn on, wrapping
      {2, 70000, 0, 70000 % 3200},  // a peer's position beyond the turn stays inside it
  };
  for (const Case& c : cases) {
    SetUp();
    H_DATABASE_bUpdateValueS32(FCC("YMHL"), c.headingDegrees, P_HIGHEST);
    Ping(c.beam, 90, c.position, 2, TRUE);
    EXPECT_EQ(Touched(), (std::vector<U32>{c.first, c.first + 1})) << c.position << " beam " << (int)c.beam;
  }
}

TEST_F(PPIImage, StepFactorIsLimitedToTheAveragingRows)
{
  T_N_HISTORY_tTask.bAveragingOn = TRUE;
  Ping(2, 100, 0, 127, TRUE);
  EXPECT_EQ(Touched().size(), 16u);
  Ping(2, 200, 16, 127, TRUE);  // averaged over 16 rows, not 127
  EXPECT_EQ(Touched().size(), 32u);
  // The blend reaches the new level in its last row. Divided by 127 instead of 16 it would have
  // stopped near 112.
  EXPECT_EQ(At(31), 200u);
  SetUp();
  Ping(2, 100, 500, 0, TRUE);  // no step claimed: the ping's own sector
  EXPECT_EQ(Touched(), (std::vector<U32>{500}));
}

TEST_F(PPIImage, SteadyTurnInterpolatesAndAReversalDrawsPlainly)
{
  T_N_HISTORY_tTask.bAveragingOn = TRUE;
  Ping(2, 100, 200, 4, TRUE);
  Ping(2, 200, 204, 4, TRUE);
  // A quarter of the way per sector: 100 + (200 - 100) x 1 / 4 = 125, up to the full 200 in the
  // fourth.
  EXPECT_EQ(At(204), 125u);
  EXPECT_EQ(At(205), 150u);
  EXPECT_EQ(At(206), 175u);
  EXPECT_EQ(At(207), 200u);
  Ping(2, 40, 208, 4, FALSE);  // the motor turned back
  for (U32 s = 208; s < 212; s++) EXPECT_EQ(At(s), 40u);
  Ping(2, 80, 204, 4, FALSE);  // same direction again: interpolated from 40 back towards 80
  // The sectors are still 204 to 207, but the blend runs downwards: 40 + 40 x 1 / 4 = 50 at 207,
  // next to the ping before, and the full 80 at 204.
  EXPECT_EQ(At(204), 80u);
  EXPECT_EQ(At(207), 50u);
}

TEST_F(PPIImage, HighestFrequencyColoursOneTablePerTwoFeet)
{
  for (U32 t = 0; t < NUM_IMAGING_TABLES; t++) SweepscanGrayScaleTable[t].acColor[100] = (COLOR)(1000 + t);
  s_fcidMSSFreq = FCC("SSF1");
  // At 200 feet one band per 2 feet would make 100, but 75 are used, each 228 / 75 = 3 samples
  // wide. Sample 74 x 228 / 75 = 224 then falls in band 224 / 3 = 74, hence colour 1074.
  struct Case {
    float metres;
    U32 sample;
    COLOR expected;
  } cases[] = {
      {0.6096f, 5, 1000},    // 2 feet: one band, table 0
      {0.6096f, 227, 1000},
      {60.96f, 1, 1000},     // 200 feet: 75 bands of 3 samples
      {60.96f, 74 * SAMPLES / 75, 1074},
      {60.96f, 37 * SAMPLES / 75, 1037},
      {0.3f, 5, PPI_UNTOUCHED},  // under 2 feet: nothing coloured
  };
  for (const Case& c : cases) {
    SetUp();
    // Only entry 100 matters, as the ping's level is 100. Its colour names the table it came from.
    for (U32 t = 0; t < NUM_IMAGING_TABLES; t++) SweepscanGrayScaleTable[t].acColor[100] = (COLOR)(1000 + t);
    s_fcidMSSFreq = FCC("SSF1");
    H_DATABASE_bUpdateValueFloat(FCC("YASR"), c.metres, P_HIGHEST);
    Ping(2, 100, 300, 1, TRUE);
    EXPECT_EQ(s_aPPIColorData[300][c.sample], c.expected) << c.metres << " m, sample " << c.sample;
    // The first cell after row 300 in memory, where a band running past the row's end would show.
    EXPECT_EQ(s_aPPIColorData[301][0], PPI_UNTOUCHED) << "no colour beyond the row";
  }
}

TEST_F(PPIImage, CursorFreezesColoursButKeepsColumnsAndDepth)
{
  s_bCursorActive = TRUE;
  s_fCurrentDepth = 7.5f;
  H_DATABASE_bUpdateValueFloat(FCC("IHDC"), 33.0f, P_HIGHEST);
  Ping(2, 100, 400, 2, TRUE);
  EXPECT_TRUE(Touched().empty());
  EXPECT_TRUE(s_bMSSDataLocked);
  EXPECT_FLOAT_EQ(s_fLockedHeading, 33.0f);
  EXPECT_FLOAT_EQ(s_fMssDepth[401], 7.5f);
  U8 column[PPI_MAX_SAMPLES] = {};
  // The raw samples are still stored while the picture is frozen, so a later rebuild can colour
  // the sectors that passed meanwhile.
  T_N_PROCESS_vFetchMssRtsDataForDisplay(column, 0, 1000, PPI_MAX_SAMPLES, 401);
  EXPECT_EQ(column[10], 100);
  H_DATABASE_bUpdateValueFloat(FCC("IHDC"), 90.0f, P_HIGHEST);
  Ping(2, 100, 402, 2, TRUE);
  EXPECT_FLOAT_EQ(s_fLockedHeading, 33.0f) << "only the first frozen ping takes the heading";
  s_bCursorActive = FALSE;
}

TEST_F(PPIImage, SectorInAreaBySweepingSetting)
{
  // These four calls form one sequence and cannot be reordered, as each depends on what the
  // earlier ones left behind. With a step of 4 the sector before the start is 1000 - 4 = 996.
  s_MSSObject.SweepingSetting = QUICK_SWEEP_SETTING;
  s_MSSObject.s32SweepStart = 1000;
  EXPECT_FALSE(bIsSectorInSweepArea(500, TRUE, 4)) << "the first clockwise ping marks the start";
  EXPECT_FALSE(bIsSectorInSweepArea(600, FALSE, 4));
  EXPECT_FALSE(bIsSectorInSweepArea(996, TRUE, 4)) << "the sector before the start unlocks";
  EXPECT_TRUE(bIsSectorInSweepArea(1000, TRUE, 4));
  // The area reaches from start minus range up to the start, both ends included. For start 100 and
  // range 200 it wraps: 100 - 200 + 3200 = 3100.
  struct Case {
    S32 start, range, position;
    bool inside;
  } cases[] = {
      {1000, 200, 800, true}, {1000, 200, 799, false}, {1000, 200, 1000, true}, {1000, 200, 1001, false},
      {100, 200, 3100, true}, {100, 200, 3099, false}, {100, 200, 50, true},    {100, 200, 101, false},
  };
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  for (const Case& c : cases) {
    s_MSSObject.s32SweepStart = c.start, s_MSSObject.s32SweepRange = c.range;
    EXPECT_EQ(bIsSectorInSweepArea(c.position, TRUE, 4), c.inside) << c.start << "/" << c.range << " at " << c.position;
  }
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
  EXPECT_TRUE(bIsSectorInSweepArea(5, TRUE, 4));
}

TEST_F(PPIImage, PingOutsideTheAreaHidesTheSweepLine)
{
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  s_MSSObject.s32SweepStart = 1000, s_MSSObject.s32SweepRange = 200;
  // The area is 800 to 1000, so 500 lies outside and 900 inside. The second ping has to bring the
  // line back by itself.
  Ping(2, 100, 500, 2, TRUE);
  EXPECT_TRUE(s_bMSSSweepLineHide);
  EXPECT_TRUE(Touched().empty());
  Ping(2, 100, 900, 2, TRUE);
  EXPECT_FALSE(s_bMSSSweepLineHide);
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
}

TEST_F(PPIImage, RebuildSmoothsEachSectorWithItsAnticlockwiseNeighbour)
{
  // Sectors without a ping then read as 0, which the expected averages count on for 798 and 801.
  T_N_PROCESS_vClearMssBuffer();
  // Turning back, so that no ping is moved to an expected sector.
  Ping(2, 100, 799, 1, FALSE);
  Ping(2, 200, 800, 1, FALSE);
  Ping(2, 60, 802, 1, FALSE);
  T_N_HISTORY_tTask.bMSSDeployed = TRUE;
  s_bMSSConnected = TRUE;
  s_u32PPISectorStepFactor = 4;
  s_s32PPISector = 800;
  T_N_HISTORY_vRecalculateMSSData();
  EXPECT_EQ(At(800), 200u) << "the first sector is not smoothed";
  // The raw levels are 100, 200, 0 and 60 for sectors 799 to 802. So 801 is (0 + 200) / 2 = 100,
  // 802 is (60 + 0) / 2 = 30, and 799, reached last, is (100 + 0) / 2 = 50.
  EXPECT_EQ(At(801), 100u);
  EXPECT_EQ(At(802), 30u);
  EXPECT_EQ(At(799), 50u) << "the last sector takes the one before it";
  // With a step of one sector nothing is smoothed, and 801 shows its own empty data.
  s_u32PPISectorStepFactor = 1;
  T_N_HISTORY_vRecalculateMSSData();
  EXPECT_EQ(At(801), 0u);
  T_N_HISTORY_tTask.bMSSDeployed = FALSE;
  s_bMSSConnected = FALSE;
  T_N_HISTORY_vRecalculateMSSData();  // not deployed: nothing happens
  EXPECT_EQ(At(801), 0u);
}

}  // namespace
