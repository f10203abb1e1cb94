// Column insertion: columns of a known echo fed straight into the windows, read back from the
// history bitmaps and the column stores; blending of the 2-D beams, the frozen cursor, the
// reshaped ring, end fill of a recording, the composed down image and the water temperature.
#include <gtest/gtest.h>

#include "s_filter.h"
#include "sonarview_columns.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_view_review.h"

using namespace columns_test;

namespace {

enum { W0 = 0 };

U32 Ring(U32 w) { return SonarViewInfo.Window[w].ScreenHistory.u16NextFreeColumn; }

U32 FetchU32(const char (&key)[5])
{
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
  return v;
}

struct ColumnInsertion : ::testing::Test {
  void SetUp() override { Start(21, BEAM_HIGH_FREQUENCY); }
  void TearDown() override
  {
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
    T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
  }
};

// Samples 400..439 of 960 over 480 pixels: elements 200..219, the edges half covered.
void ExpectEchoRows(U32 x, U8 value)
{
  for (U32 i : {0u, 150u, 190u, 230u, 479u}) EXPECT_EQ(Px(W0, x, i), Shade(0)) << "column " << x << " element " << i;
  for (U32 i = 201; i <= 217; i++) EXPECT_EQ(Px(W0, x, i), Shade(value)) << "column " << x << " element " << i;
}

TEST_F(ColumnInsertion, NewColumnGoesToTheRingPositionWithTheEchoAtItsRows)
{
  SonarViewInfo.Window[W0].ScreenHistory.u16NextFreeColumn = 37;
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  g_ping[BEAM_HIGH_FREQUENCY].depth = 7.5f;
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  ExpectEchoRows(37, 200);
  EXPECT_EQ(Px(W0, 36, 210), Shade(0));
  EXPECT_EQ(Ring(W0), 38u);
  const FULL_SCREEN_TSU& s = TSUStore[BEAM_HIGH_FREQUENCY];
  EXPECT_EQ(s.u32NextFreeColumn, 1u);
  EXPECT_EQ(s.u32ColumnsInUse, 1u);
  EXPECT_EQ(s.aTsuStore[0].u32SamplesInStore, 960u);
  EXPECT_EQ(s.aTsuStore[0].au8Data[420], 200);
  EXPECT_FLOAT_EQ(s.aTsuStore[0].fDepthMetres, 7.5f);
}

TEST_F(ColumnInsertion, RingWrapsAfterTheLastColumn)
{
  SonarViewInfo.Window[W0].ScreenHistory.u16NextFreeColumn = 799;
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 90);
  T_N_HISTORY_vAddColumns(2, BEAM_HIGH_FREQUENCY, 1);
  ExpectEchoRows(799, 90);
  ExpectEchoRows(0, 90);
  EXPECT_EQ(Ring(W0), 1u);
}

TEST_F(ColumnInsertion, FurtherColumnsOfOnePingAreCopiesOfTheFirst)
{
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  g_ping[BEAM_HIGH_FREQUENCY].stamp = 1234;
  T_N_HISTORY_vAddColumns(3, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_EQ(g_calls, 3);
  for (U32 x = 0; x < 3; x++) ExpectEchoRows(x, 200);
  EXPECT_EQ(Ring(W0), 3u);
  const FULL_SCREEN_TSU& s = TSUStore[BEAM_HIGH_FREQUENCY];
  EXPECT_EQ(s.u32ColumnsInUse, 3u);
  for (U32 c = 1; c < 3; c++) {
    EXPECT_NE(s.aTsuStore[c].au8Data, s.aTsuStore[0].au8Data);
    EXPECT_EQ(memcmp(s.aTsuStore[c].au8Data, s.aTsuStore[0].au8Data, 960), 0);
    EXPECT_EQ(s.aTsuStore[c].u32TimeStamp, 1234u);
  }
}

// Without a new ping: a beam that is pinging repeats its column, one that is not (and has no
// network source) gets an empty store column; a beam that never had data too.
TEST_F(ColumnInsertion, ColumnsWithoutANewPing)
{
  struct Case {
    BOOLEAN pinging;
    bool everHadData;
    bool copied;
  } cases[] = {{TRUE, true, true}, {FALSE, true, false}, {TRUE, false, false}};
  for (const Case& c : cases) {
    Start(21, BEAM_HIGH_FREQUENCY);
    Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
    if (!c.everHadData) g_ping[BEAM_HIGH_FREQUENCY].samples.clear();
    s_sBeamInfo[BEAM_HIGH_FREQUENCY].bPinging = c.pinging;
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
    const TSU_STORE_COLUMN& second = TSUStore[BEAM_HIGH_FREQUENCY].aTsuStore[1];
    EXPECT_EQ(second.u32SamplesInStore, c.copied ? 960u : 0u) << c.pinging << c.everHadData;
    EXPECT_EQ(TSUStore[BEAM_HIGH_FREQUENCY].u32NextFreeColumn, 2u);
    ExpectEchoRows(1, 200);  // outside playback the picture repeats its column either way
  }
}

TEST_F(ColumnInsertion, CursorFreezesTheHistoriesAndOtherBeamsAreIgnored)
{
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  s_bCursorActive = TRUE;
  T_N_HISTORY_vAddColumns(2, BEAM_HIGH_FREQUENCY, 1);
  s_bCursorActive = FALSE;
  for (BEAM b : {(BEAM)5, (BEAM)6, (BEAM)9}) T_N_HISTORY_vAddColumns(1, b, 1);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(Ring(W0), 0u);
  EXPECT_EQ(TSUStore[BEAM_HIGH_FREQUENCY].u32ColumnsInUse, 0u);
  EXPECT_EQ(Px(W0, 0, 210), Shade(0));
}

// A window reshaped from 800 to 480 columns with its ring position still at 700: the column
// goes to column 0 and nothing else of the picture (or the next one) changes.
TEST_F(ColumnInsertion, ReshapedRingPositionIsBroughtInsideBeforeWriting)
{
  SONAR_HISTORY* h = &SonarViewInfo.Window[1].ScreenHistory;
  BITMAP* b = h->pBmp;
  G_BUFFERS_pCreateBitmap(480, 800, b, b->pBuffer);
  const COLOR sentinel = 0x1234;
  G_BMP_vSet(b, sentinel);
  G_BMP_vSet(SonarViewInfo.Window[2].ScreenHistory.pBmp, sentinel);
  h->u16NextFreeColumn = 700;
  COLOR col[800];
  for (COLOR& c : col) c = 0x00FF;
  vDrawColumnInHistory(col, h, 799, 0);
  EXPECT_EQ(h->u16NextFreeColumn, 1u);
  for (PIXEL y = 0; y < 800; y++)
    for (PIXEL x = 0; x < 480; x++) ASSERT_EQ(*G_BMP_pLogical(b, x, y), x == 0 ? 0x00FF : sentinel) << x << "," << y;
  const BITMAP* next = SonarViewInfo.Window[2].ScreenHistory.pBmp;
  for (PIXEL x = 0; x < next->pixels_wide; x++) ASSERT_EQ(*G_BMP_pLogical(next, x, next->pixels_high - 1), sentinel);
  // The other operations clamp the same way.
  h->u16NextFreeColumn = 650;
  vDuplicateColumnInHistory(h);
  EXPECT_EQ(h->u16NextFreeColumn, 1u);
  EXPECT_EQ(*G_BMP_pLogical(b, 0, 5), sentinel);  // column 479, the one before 0, copied to 0
}

// The blended 2-D view: beam 1 completes the column; beam 0 shows only where beam 1's
// colour is the background, and not at all while beam 1's column is too noisy to blend.
TEST_F(ColumnInsertion, BlendedViewTakesBeamZeroOnlyWhereBeamOneLeavesBackground)
{
  for (BOOLEAN noisy : {FALSE, TRUE}) {
    Start(21, BEAM_2D_BLEND);
    ASSERT_EQ(SonarViewInfo.Window[W0].Beam, BEAM_2D_BLEND);
    Echo(BEAM_LOW_FREQUENCY, 100, 140, 60);    // elements 50..69
    Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);  // elements 200..219
    g_ping[BEAM_HIGH_FREQUENCY].noise = noisy;
    T_N_HISTORY_vAddColumns(1, BEAM_LOW_FREQUENCY, 1);
    EXPECT_EQ(Ring(W0), 0u) << "only the completing beam advances";
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
    EXPECT_EQ(Ring(W0), 1u);
    ExpectEchoRows(0, 200);
    EXPECT_EQ(Px(W0, 0, 60), noisy ? Shade(0) : Shade(60)) << "noisy " << noisy;
    EXPECT_EQ(TSUStore[BEAM_LOW_FREQUENCY].u32ColumnsInUse, 1u);
    EXPECT_EQ(TSUStore[BEAM_HIGH_FREQUENCY].u32ColumnsInUse, 1u);
  }
}

// End fill: the store ring runs backwards from the end; CTCU counts up as it falls and below
// 2 the recording pauses at its end and further columns are skipped.
TEST_F(ColumnInsertion, EndFillCountsDownToThePauseAtTheEnd)
{
  U_PING_vSetSystemState(STATE_PLAYBACK);
  T_N_HISTORY_vSetReverseScroll(TRUE, TRUE);
  EXPECT_EQ(FetchU32("CTCU"), 0u);
  H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_END_FILL, P_NORMAL);
  const FULL_SCREEN_TSU& s = TSUStore[BEAM_HIGH_FREQUENCY];
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_EQ(s.u32NextFreeColumn, 819u);
  EXPECT_EQ(FetchU32("CTCU"), 0u);
  for (int k = 2; k <= 818; k++) {
    Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  }
  EXPECT_EQ(s.u32NextFreeColumn, 2u);
  EXPECT_EQ(FetchU32("CTCU"), 817u);
  EXPECT_EQ(FetchU32("CPSP"), (U32)PLAYBACK_MODE_END_FILL);
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_EQ(FetchU32("CTCU"), 818u);
  EXPECT_EQ(FetchU32("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
  EXPECT_EQ(s.u32ColumnsInUse, 819u);
  const int calls = g_calls;
  T_N_HISTORY_vAddColumns(3, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_EQ(g_calls, calls);
}

// Reverse playback: the ring runs backwards and the position and heading follow the stored
// column before the new ring position.
TEST_F(ColumnInsertion, ReversePlaybackPublishesTheStoredPosition)
{
  U_PING_vSetSystemState(STATE_PLAYBACK);
  FULL_SCREEN_TSU& s = TSUStore[BEAM_HIGH_FREQUENCY];
  s.u32NextFreeColumn = 10;
  s.u32ColumnsInUse = 800;
  s.aTsuStore[8].Location = {TRUE, 1111, -2222};
  s.aTsuStore[8].fHeadingTrueDegrees = 45.0f;
  T_N_HISTORY_vSetReverseScroll(TRUE, FALSE);
  Echo(BEAM_HIGH_FREQUENCY, 400, 440, 200);
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_EQ(s.u32NextFreeColumn, 9u);
  S32 lat = 0, lon = 0;
  H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr);
  H_DATABASE_bFetchS32(FCC("ILON"), &lon, nullptr, nullptr);
  EXPECT_EQ(lat, -2222);
  EXPECT_EQ(lon, 1111);
  EXPECT_EQ(Ring(W0), 799u);
}

TEST(CompositeDownImage, ModeFollowsTheDownSourceTransducer)
{
  sonarview_test::InitOnce();
  for (U32 id : {5u, 9u, 10u, 25u, 34u, 1u, 16u, 0u}) {
    H_DATABASE_bUpdateValueU32(FCC("YST2"), id, P_HIGHEST);
    T_N_HISTORY_vSetCompositeDIMode();
    const bool composite = id == 5 || id == 9 || id == 10 || id == 25 || id == 34;
    EXPECT_EQ(T_N_HISTORY_bGetCompositeDIMode() != FALSE, composite) << id;
  }
}

// A fusion weight of 100 percent gives the weaker side, 0 the stronger; the down element's
// samples lose the amplitude adjustment (not below 0) before they are fused.
TEST(CompositeDownImage, FusionOfTheSideBeams)
{
  Start(23, BEAM_HIGH_FREQUENCY);
  ASSERT_NE(s_sBeamInfo[BEAM_DI_DISPLAY].pMain, nullptr);
  const U8 left[480] = {10, 200, 50}, right[480] = {100, 20, 50};
  U8 down[480] = {0}, out[480];
  struct Case {
    U32 sdbw;
    U8 expect[3];
  } cases[] = {{0, {10, 20, 50}}, {2, {100, 200, 50}}, {1, {41, 83, 50}}};
  H_DATABASE_bUpdateValueU32(FCC("YST2"), 1, P_HIGHEST);
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SDBW"), c.sdbw, P_HIGHEST);
    vCombineDownScanvueBeams(left, right, down, out, 0, FALSE);
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[i], c.expect[i]) << "SDBW " << c.sdbw << " i " << i;
  }
  // Transducer 34 below the bottom: min(weak side, down) fused with max(strong side, down).
  H_DATABASE_bUpdateValueU32(FCC("YST2"), 34, P_HIGHEST);
  H_DATABASE_bUpdateValueU32(FCC("SDBW"), 0, P_HIGHEST);
  T_N_HISTORY_tTask.u32AmplitudeAdjust = 40;
  down[1] = 30;  // 30 - 40 is 0: below the bottom (pixel 0) it beats the weaker side's 20
  vCombineDownScanvueBeams(left, right, down, out, 0, FALSE);
  EXPECT_EQ(out[1], 0);
  vCombineDownScanvueBeams(left, right, down, out, 0, TRUE);  // zoomed: no adjustment
  EXPECT_EQ(out[1], 20);
  T_N_HISTORY_tTask.u32AmplitudeAdjust = 0;
}

// The sharpened down image keeps its three-column history inside its buffer however many
// columns arrive, and a flat echo stays flat once the history holds it.
TEST(CompositeDownImage, SharpenedDownColumns)
{
  Start(23, BEAM_HIGH_FREQUENCY);
  ASSERT_NE(s_sBeamInfo[BEAM_DI_DISPLAY].pMain, nullptr);
  T_N_HISTORY_tTask.u32DownScanvueFilter = SHARP_FILTER_1H;
  for (int i = 0; i < 5; i++) {  // each right side column composes one down column
    for (BEAM side : {BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT}) {
      Echo(side, 0, 960, 60);
      T_N_HISTORY_vAddColumns(1, side, 1);
    }
  }
  SONAR_WINDOW* w = s_sBeamInfo[BEAM_DI_DISPLAY].pMain;
  const BITMAP* b = w->ScreenHistory.pBmp;
  const U32 x = (w->ScreenHistory.u16NextFreeColumn + HISTORY_COLUMNS - 1) % HISTORY_COLUMNS;
  EXPECT_EQ(*G_BMP_pLogical(b, (PIXEL)x, b->pixels_high_full_screen - 1 - 100),
            *G_BMP_pLogical(b, (PIXEL)x, b->pixels_high_full_screen - 1 - 300));
  EXPECT_NE(*G_BMP_pLogical(b, (PIXEL)x, b->pixels_high_full_screen - 1 - 100), T_N_HISTORY_colorEmptyHistory());
  T_N_HISTORY_tTask.u32DownScanvueFilter = NO_FILTER;
}

TEST_F(ColumnInsertion, WaterTemperatureHistory)
{
  H_DATABASE_bUpdateValueFloat(FCC("ITMP"), 12.0f, P_HIGHEST);
  T_N_HISTORY_vAddColumns(0, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_FLOAT_EQ(fTemperatureReading[0], 12.0f);
  EXPECT_FLOAT_EQ(fTemperatureReading[1], -300.0f);
  EXPECT_FLOAT_EQ(fMinTemperatureReading, 7.0f);
  EXPECT_FLOAT_EQ(fMaxTemperatureReading, 17.0f);
  H_DATABASE_bUpdateValueFloat(FCC("ITMP"), 19.5f, P_HIGHEST);
  T_N_HISTORY_vAddColumns(0, BEAM_HIGH_FREQUENCY, 1);
  EXPECT_FLOAT_EQ(fTemperatureReading[0], 19.5f);
  EXPECT_FLOAT_EQ(fTemperatureReading[1], 12.0f);
  EXPECT_FLOAT_EQ(fMaxTemperatureReading, 19.5f);
  EXPECT_EQ(u32TemperatureRange, 10u);
}

}  // namespace
