// Ping filters: 2-of-2, exponential average, noise cut and side-imaging sharpening.
#include "s_filter.h"

#include <gtest/gtest.h>
#include <string.h>

// Checks the ping filters on short hand-worked rows. All but the noise cut depend on earlier
// pings, kept in the caller's previous row, inside the module per beam, or in a three-row buffer
// with its line counter. The calls within a test therefore build on each other, and reordering
// them changes the expected values.
TEST(Filter, TwoOfTwoPassesLessThanAQuarterAboveThePreviousPing)
{
  U8 in[4] = {125, 124, 10, 200}, prev[4] = {100, 100, 20, 0}, out[4] = {};
  S_FILTER_v2of2Filter(4, in, prev, out, FALSE);
  EXPECT_EQ(out[0], 100) << "exactly 1.25 times is replaced";
  EXPECT_EQ(out[1], 124);
  EXPECT_EQ(out[2], 10);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(memcmp(prev, in, 4), 0) << "the previous row takes the new ping";
  // The first call overwrote prev with the new ping, so the second variant needs a fresh previous
  // row.
  U8 prev2[4] = {100, 100, 20, 0};
  S_FILTER_v2of2Filter(4, in, prev2, out, TRUE);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[2], 10);
}

TEST(Filter, ExponentialAverageAndNoiseCut)
{
  S_FILTER_vInitExponentialAverageData();
  U8 raw[3] = {90, 30, 3}, avg[3] = {7, 7, 7};
  S_FILTER_vGetExponentialAverageData(3, 0, raw, avg, 1);
  EXPECT_EQ(avg[0], 7) << "a factor of 1 leaves the output untouched";
  S_FILTER_vGetExponentialAverageData(3, 0, raw, avg, 3);
  EXPECT_EQ(avg[0], 30);
  EXPECT_EQ(avg[2], 1);
  S_FILTER_vGetExponentialAverageData(3, 0, raw, avg, 3);
  // Two thirds of the stored 30 plus a third of the new 90. The earlier call with factor 1 left no
  // history, or the first average would not have been 30.
  EXPECT_EQ(avg[0], 20 + 30);
  S_FILTER_vGetExponentialAverageData(3, 7, raw, avg, 3);  // no row for that beam: untouched
  EXPECT_EQ(avg[0], 50);
  U8 noise[3] = {5, 50, 49}, data[3] = {1, 2, 3};
  // Filtered in place; a noise value equal to the limit keeps its sample.
  S_FILTER_vNoiseRemoval(3, noise, data, data, 50);
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[1], 2);
  EXPECT_EQ(data[2], 0);
}

TEST(Filter, SideImagingSharpeningShowsThePreviousColumnAndCopiesOversizedOnes)
{
  static U8 rows[3 * SIDE_FILTER_ROW_PIXELS];
  memset(rows, 0, sizeof rows);
  S32 line = 0;
  U8 col[5] = {40, 40, 40, 40, 40}, out[5] = {};
  S_FILTER_v2D_Side_Imaging_Filter(5, col, out, SHARP_FILTER_1L, &line, rows, 5);
  EXPECT_EQ(out[0], 0) << "the first column sees only zeros before it";
  EXPECT_EQ(line, 1);
  S_FILTER_v2D_Side_Imaging_Filter(5, col, out, SHARP_FILTER_1L, &line, rows, 5);
  S_FILTER_v2D_Side_Imaging_Filter(5, col, out, SHARP_FILTER_1L, &line, rows, 5);
  for (U8 v : out) EXPECT_EQ(v, 40) << "a flat picture stays flat";
  static U8 big[801], bigOut[801];
  memset(big, 9, sizeof big);
  S_FILTER_v2D_Side_Imaging_Filter(801, big, bigOut, SHARP_FILTER_1H, &line, rows, 801);
  EXPECT_EQ(bigOut[799], 9);
  EXPECT_EQ(bigOut[800], 0) << "at most 800 samples are copied";
}
