// Full redraw from the column stores at a new range, for a data beam and for the blended 2-D
// beam; the copies of a history ring to the screen (sideways and vertical, and the refused
// geometry); playback direction, end fill and emptying; and a redraw racing column insertion.
// Compiled alone: its names (W0) are those of other files of the folder.
#include <gtest/gtest.h>

#include <thread>

#include "lsvc_fixture.h"
#include "sonarview_columns.h"
#include "t_n_history_select.h"

using namespace columns_test;

namespace {

enum { W0 = 0 };

struct FullRedraw : ::testing::Test {
  void SetUp() override { Start(21, BEAM_HIGH_FREQUENCY); }
  void TearDown() override { T_N_HISTORY_vSetReverseScroll(FALSE, FALSE); }
  static void Feed(BEAM beam, U32 n, U32 from, U32 to, U8 value)
  {
    for (U32 i = 0; i < n; i++) {
      Echo(beam, from, to, value);
      T_N_HISTORY_vAddColumns(1, beam, 1);
    }
  }
};

// Ten columns at 0..960 samples, then the range 0..480: every stored column is drawn again
// with the echo twice as far down; bitmap columns whose store column is empty keep their pixels.
TEST_F(FullRedraw, RangeChangeRedrawsEveryStoredColumnAtTheNewScale)
{
  Feed(BEAM_HIGH_FREQUENCY, 10, 400, 440, 200);
  BITMAP* b = SonarViewInfo.Window[W0].ScreenHistory.pBmp;
  *G_BMP_pLogical(b, 500, 100) = 0x7777;
  SetRange(&SonarViewInfo.Window[W0], 480, 10.0f);
  SONAR_WINDOW copy = SonarViewInfo.Window[W0];  // as a draw callback passes it
  copy.ScreenHistory.u16NextFreeColumn = 0;      // a stale copy of the ring position
  vTotalScreenUpdate(&copy, 480, 800, POST_PROCESS_NONE, FALSE);
  for (U32 x = 0; x < 10; x++) {
    EXPECT_EQ(Px(W0, x, 399), Shade(0)) << x;
    EXPECT_EQ(Px(W0, x, 400), Shade(200)) << x;
    EXPECT_EQ(Px(W0, x, 439), Shade(200)) << x;
    EXPECT_EQ(Px(W0, x, 440), Shade(0)) << x;
    EXPECT_EQ(Px(W0, x, 210), Shade(0)) << x;
  }
  EXPECT_EQ(*G_BMP_pLogical(b, 500, 100), 0x7777);
  EXPECT_EQ(SonarViewInfo.Window[W0].ScreenHistory.u16NextFreeColumn, 10u);
}

TEST_F(FullRedraw, BlendedWindowIsRebuiltFromBothBeams)
{
  Start(21, BEAM_2D_BLEND);
  for (int i = 0; i < 4; i++) {
    Feed(BEAM_LOW_FREQUENCY, 1, 100, 140, 60);
    Feed(BEAM_HIGH_FREQUENCY, 1, 400, 440, 200);
  }
  SetRange(&SonarViewInfo.Window[W0], 480, 10.0f);
  vTotalScreenUpdate(&SonarViewInfo.Window[W0], 480, 800, POST_PROCESS_NONE, FALSE);
  for (U32 x = 0; x < 4; x++) {
    EXPECT_EQ(Px(W0, x, 120), Shade(60)) << x;
    EXPECT_EQ(Px(W0, x, 420), Shade(200)) << x;
    EXPECT_EQ(Px(W0, x, 210), Shade(0)) << x;
  }
  EXPECT_EQ(Px(W0, 4, 420), Shade(0));
}

// The dual-beam view with the low beam not counted as pinging (the view before it pinged only
// the high beam, yet the simulation files still gave low-beam pings), each ping taking its extra
// column: a cleared picture redrawn from the store shows every column the live picture showed,
// not every other one.
TEST_F(FullRedraw, DualBeamRedrawShowsTheExtraColumnsOfEachPing)
{
  Start(35, BEAM_HIGH_FREQUENCY);
  enum { LOW = 1 };  // the low beam's window in this view
  ASSERT_EQ(SonarViewInfo.Window[LOW].Beam, BEAM_LOW_FREQUENCY);
  SetRange(&SonarViewInfo.Window[LOW], 960, 20.0f);
  s_sBeamInfo[BEAM_LOW_FREQUENCY].bPinging = FALSE;
  for (int i = 0; i < 4; i++) {
    Echo(BEAM_LOW_FREQUENCY, 400, 440, 60);
    T_N_HISTORY_vAddColumns(2, BEAM_LOW_FREQUENCY, 1);  // as the column scheduling asks
  }
  for (U32 x = 0; x < 8; x++) ASSERT_EQ(Px(LOW, x, 210), Shade(60)) << "live column " << x;
  G_BMP_vSet(SonarViewInfo.Window[LOW].ScreenHistory.pBmp, Shade(0));
  vTotalScreenUpdate(&SonarViewInfo.Window[LOW], 480, 8, POST_PROCESS_NONE, FALSE);
  for (U32 x = 0; x < 8; x++) EXPECT_EQ(Px(LOW, x, 210), Shade(60)) << "redrawn column " << x;
}

// Bitmap with column c painted colour c + 1 over its full height.
void PaintColumns(BITMAP* b)
{
  for (PIXEL x = 0; x < b->pixels_wide; x++)
    for (PIXEL y = 0; y < b->pixels_high_full_screen; y++) *G_BMP_pLogical(b, x, y) = (COLOR)(x + 1);
}

TEST_F(FullRedraw, SidewaysCopyPutsTheNewestColumnAtTheOffset)
{
  SONAR_HISTORY* h = &SonarViewInfo.Window[W0].ScreenHistory;
  PaintColumns(h->pBmp);
  static U32 buf[800 * 480 / 2];
  BITMAP dest;
  G_BUFFERS_pCreateBitmap(800, 480, &dest, buf);
  struct Case {
    U16 ring;
    U32 width, offset;
    PIXEL x;
    COLOR expect;  // history column + 1 found at destination column x
  } cases[] = {
      {0, 5, 799, 799, 800}, {0, 5, 799, 795, 796},  // ring at 0: the newest are at the end
      {3, 5, 10, 10, 3},     {3, 5, 10, 8, 1},      {3, 5, 10, 7, 800}, {3, 5, 10, 6, 799},
  };
  for (const Case& c : cases) {
    G_BMP_vSet(&dest, 0);
    h->u16NextFreeColumn = c.ring;
    vCopyHistoryToBitmap(&dest, h, c.width, c.offset);
    EXPECT_EQ(*G_BMP_pLogical(&dest, c.x, 240), c.expect) << "ring " << c.ring << " x " << c.x;
    EXPECT_EQ(*G_BMP_pLogical(&dest, (PIXEL)(c.offset + 1 - c.width) - 1, 240), 0) << "left of the copy";
  }
  // Impossible geometry is refused: nothing is copied and the unit goes on.
  struct Bad {
    U32 width, offset;
  } bad[] = {{0, 10}, {5, 3}, {801, 900}, {5, 5000}};
  for (const Bad& c : bad) {
    G_BMP_vSet(&dest, 0x5555);
    vCopyHistoryToBitmap(&dest, h, c.width, c.offset);
    for (PIXEL x = 0; x < 800; x += 7) ASSERT_EQ(*G_BMP_pLogical(&dest, x, 0), 0x5555) << c.width << "/" << c.offset;
  }
}

TEST(HistoryCopy, VerticalHistoryRowsRunFromYoungestToOldest)
{
  static U32 hbuf[480 * 800 / 2], dbuf[800 * 480 / 2];
  BITMAP hist, dest;
  G_BUFFERS_pCreateBitmap(480, 800, &hist, hbuf);
  G_BUFFERS_pCreateBitmap(800, 480, &dest, dbuf);
  for (PIXEL c = 0; c < 480; c++)
    for (U32 k = 0; k < 800; k++) *G_BMP_pLogical(&hist, c, 799 - (PIXEL)k) = (COLOR)(c * 64 + k % 64);
  const POINT old = {100, 10}, young = {20, 50};  // shallow edge on the left
  G_BMP_vSet(&dest, 0xFFFF);
  vCopyHistoryToBitmapGeneric(&dest, &hist, 5, TRUE, &old, &young, DRAW_HISTORY_FULL);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 50), 4 * 64 + 0);  // the column before the current one
  EXPECT_EQ(*G_BMP_pLogical(&dest, 25, 50), 4 * 64 + 5);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 46), 0 * 64 + 0);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 45), 479 * 64 + 0);         // wraps at the ring's start
  EXPECT_EQ(*G_BMP_pLogical(&dest, 100, 10), 444 * 64 + 80 % 64);  // 40 rows older: column 5 - 1 - 40
  EXPECT_EQ(*G_BMP_pLogical(&dest, 101, 10), 0xFFFF);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 51), 0xFFFF);

  G_BMP_vSet(&dest, 0xFFFF);
  vCopyHistoryToBitmapGeneric(&dest, &hist, 5, TRUE, &old, &young, DRAW_HISTORY_ONLY_OLDEST_STRIP);
  EXPECT_NE(*G_BMP_pLogical(&dest, 20, 13), 0xFFFF);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 14), 0xFFFF);
  G_BMP_vSet(&dest, 0xFFFF);
  vCopyHistoryToBitmapGeneric(&dest, &hist, 5, TRUE, &old, &young, DRAW_HISTORY_EXCEPT_OLDEST_STRIP);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 13), 0xFFFF);
  EXPECT_NE(*G_BMP_pLogical(&dest, 20, 14), 0xFFFF);

  // The youngest corner below the oldest: nothing is copied.
  G_BMP_vSet(&dest, 0xFFFF);
  vCopyHistoryToBitmapGeneric(&dest, &hist, 5, TRUE, &young, &old, DRAW_HISTORY_FULL);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 20, 30), 0xFFFF);
}

TEST(HistoryCopy, SidewaysHistoryIntoARectangle)
{
  static U32 hbuf[800 * 480 / 2], dbuf[800 * 480 / 2];
  BITMAP hist, dest;
  G_BUFFERS_pCreateBitmap(800, 480, &hist, hbuf);
  G_BUFFERS_pCreateBitmap(800, 480, &dest, dbuf);
  for (PIXEL c = 0; c < 800; c++)
    for (U32 k = 0; k < 480; k++) *G_BMP_pLogical(&hist, c, 479 - (PIXEL)k) = (COLOR)(c * 64 + k % 64);
  const POINT old = {100, 0}, young = {199, 479};
  G_BMP_vSet(&dest, 0xFFFF);
  vCopyHistoryToBitmapGeneric(&dest, &hist, 50, FALSE, &old, &young, DRAW_HISTORY_FULL);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 100, 479), 750 * 64 + 0);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 199, 479), 49 * 64 + 0);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 199, 0), 49 * 64 + 479 % 64);
  // Shallow corner left of the deep one: that orientation is not copied.
  G_BMP_vSet(&dest, 0xFFFF);
  const POINT o2 = {199, 0}, y2 = {100, 479};
  vCopyHistoryToBitmapGeneric(&dest, &hist, 50, FALSE, &o2, &y2, DRAW_HISTORY_FULL);
  EXPECT_EQ(*G_BMP_pLogical(&dest, 150, 200), 0xFFFF);
}

TEST(PlaybackScrolling, DirectionForEachPlaybackMode)
{
  for (U32 mode = 0; mode <= 17; mode++)
    for (BOOLEAN current : {FALSE, TRUE}) {
      const bool reverse = mode == 2 || mode == 3 || mode == 4 || mode == 5 || mode == 12;
      const bool forward = (mode >= 7 && mode <= 10) || mode == 13;
      const bool expect = reverse ? true : forward ? false : current != FALSE;
      EXPECT_EQ(T_N_HISTORY_bReverseScrollForMode(mode, current) != FALSE, expect) << mode << " " << current;
    }
}

TEST_F(FullRedraw, EndFillEmptiesEverythingBeforeAnyColumn)
{
  Feed(BEAM_HIGH_FREQUENCY, 3, 400, 440, 200);
  H_DATABASE_bUpdateValueU32(FCC("CTCU"), 55, P_NORMAL);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  T_N_HISTORY_vSetReverseScroll(TRUE, TRUE);
  EXPECT_TRUE(s_bReverseScroll);
  EXPECT_TRUE(s_bEndFill);
  U32 ctcu = 1;
  H_DATABASE_bFetchU32(FCC("CTCU"), &ctcu, nullptr, nullptr);
  EXPECT_EQ(ctcu, 0u);
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++) {
    EXPECT_EQ(TSUStore[b].u32NextFreeColumn, 0u);
    EXPECT_EQ(TSUStore[b].u32ColumnsInUse, 0u);
  }
  EXPECT_EQ(TSUStore[BEAM_HIGH_FREQUENCY].aTsuStore[1].u32SamplesInStore, 0u);
  for (const SONAR_WINDOW& w : SonarViewInfo.Window) {
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 0u);
    EXPECT_TRUE(w.bTriggerTotalScreenUpdate);
  }
  EXPECT_EQ(Px(W0, 1, 210), BackGroundColor);
  T_N_HISTORY_vSetReverseScroll(TRUE, FALSE);
  EXPECT_FALSE(s_bEndFill);
  EXPECT_TRUE(s_bReverseScroll);
}

// A 2-D transducer of other beams has the windows laid out again at the transducer switch-over,
// which empties their pictures: they are marked for the full redraw, which draws the stored
// columns back (in a playback paused at its end no ping comes to refill them).
TEST_F(FullRedraw, ALayoutAtTheTransducerSwitchOverIsRedrawnFromTheStores)
{
  Feed(BEAM_HIGH_FREQUENCY, 10, 400, 440, 200);
  ASSERT_EQ(Px(W0, 5, 210), Shade(200));
  if (!s_pTransducerSelectionDelay) s_pTransducerSelectionDelay = L_TIMER_Allocate();
  ASSERT_NE(s_pTransducerSelectionDelay, nullptr);
  T_N_HISTORY_bHandleSelectionItem(FCC("YST1"), 31);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;  // drawn since
  T_N_HISTORY_vTransducerSwitchOver();
  ASSERT_NE(Px(W0, 5, 210), Shade(200)) << "laid out again";
  EXPECT_TRUE(SonarViewInfo.Window[W0].bTriggerTotalScreenUpdate);
  // the pane's next draw
  SetRange(&SonarViewInfo.Window[W0], 960, 20.0f);
  if (SonarViewInfo.Window[W0].bTriggerTotalScreenUpdate)
    vTotalScreenUpdate(&SonarViewInfo.Window[W0], 480, 800, POST_PROCESS_NONE, FALSE);
  for (U32 x = 0; x < 10; x++) EXPECT_EQ(Px(W0, x, 210), Shade(200)) << x;
}

TEST_F(FullRedraw, NewestStoredColumnTimeStamps)
{
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++) {
    TSUStore[b].u32NextFreeColumn = 5;
    TSUStore[b].aTsuStore[4].u32TimeStamp = 100 + b;
    TSUStore[b].aTsuStore[6].u32TimeStamp = 200 + b;
    TSUStore[b].aTsuStore[819].u32TimeStamp = 300 + b;
  }
  U32 ts[5];
  T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, ts);
  for (U32 b = 0; b < 5; b++) EXPECT_EQ(ts[b], 100 + b);
  T_N_HISTORY_vLookupColumnPingTimeStamps(TRUE, ts);  // in reverse: the column after the ring position
  for (U32 b = 0; b < 5; b++) EXPECT_EQ(ts[b], 200 + b);
  TSUStore[2].u32NextFreeColumn = 0;
  T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, ts);
  EXPECT_EQ(ts[2], 302u);
}

// Under both locks, every shown column must be the colouring of the store column that belongs
// to it (the newest bitmap column with the newest store column, and so on back); returns the
// number of pixels that are not.
int MismatchesUnderLocks()
{
  int bad = 0;
  L_MUTEX_LockWait(RES_TSU);
  L_MUTEX_LockWait(RES_HISTORY);
  const FULL_SCREEN_TSU& s = TSUStore[BEAM_HIGH_FREQUENCY];
  const U32 ring = SonarViewInfo.Window[W0].ScreenHistory.u16NextFreeColumn;
  const U32 shown = s.u32ColumnsInUse < 800 ? s.u32ColumnsInUse : 800;
  U8 samples[480];
  for (U32 k = 0; k < shown; k++) {
    const TSU_STORE_COLUMN& c = s.aTsuStore[(s.u32NextFreeColumn + 2 * 820 - 1 - k) % 820];
    S_FRESAMPLE_vFastResample(c.au8Data, 960, c.u32SamplesInStore, samples, 480);
    for (U32 i = 0; i < 480; i++) bad += Px(W0, (ring + 2 * 800 - 1 - k) % 800, i) != Shade(samples[i]);
  }
  L_MUTEX_Unlock(RES_HISTORY);
  L_MUTEX_Unlock(RES_TSU);
  return bad;
}

// The processing task adds columns (each ping's echo at its own depth) while the view task
// redraws the window again and again: at no moment may a store and its picture be a column
// apart, nor a redraw leave a column drawn one place off.
TEST_F(FullRedraw, RedrawRacingColumnInsertionNeverShowsHalfAWindow)
{
  std::atomic<bool> done{false};
  ASSERT_EQ(lsvc_test::StartTask(40,
                                 [&] {
                                   for (U32 i = 0; i < 400; i++) {
                                     Echo(BEAM_HIGH_FREQUENCY, 20 * (i % 40), 20 * (i % 40) + 30, (U8)(50 + i % 150));
                                     T_N_HISTORY_vAddColumns(1 + i % 2, BEAM_HIGH_FREQUENCY, 1);
                                     std::this_thread::yield();
                                   }
                                   done = true;
                                 }),
            0);
  int bad = 0, rounds = 0;
  while (!done.load()) {
    if (rounds % 3 == 0) vTotalScreenUpdate(&SonarViewInfo.Window[W0], 480, 800, POST_PROCESS_NONE, FALSE);
    bad += MismatchesUnderLocks();
    rounds++;
    std::this_thread::yield();
  }
  ASSERT_TRUE(lsvc_test::WaitFinished(40));
  bad += MismatchesUnderLocks();
  EXPECT_EQ(bad, 0) << "after " << rounds << " rounds";
  EXPECT_EQ(TSUStore[BEAM_HIGH_FREQUENCY].u32ColumnsInUse, 600u);
}

}  // namespace
