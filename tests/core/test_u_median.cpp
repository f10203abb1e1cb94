/*
 * Checks the median filter for window lengths 3, 5, 7 and others against slow reference medians
 * that sort each window, and tests on their own the median of five and the replacement of one
 * entry in a sorted seven-sample window. Filter prefills its output, so a sample that is never
 * written shows up as the fill value. The random input comes from fixed seeds and is the same on
 * each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "u_median.h"

namespace {

using Bytes = std::vector<U8>;

// Median of the window k - L/2 .. k + L/2 with the ends repeated.
Bytes ClampedMedian(const Bytes& x, int L)
{
  const int n = (int)x.size();
  Bytes y(x.size());
  for (int k = 0; k < n; k++) {
    Bytes w;
    for (int p = k - L / 2; p <= k + L / 2; p++) w.push_back(x[std::clamp(p, 0, n - 1)]);
    std::sort(w.begin(), w.end());
    y[k] = w[w.size() / 2];
  }
  return y;
}

Bytes Filter(const Bytes& x, U32 L, U8 fill = 0xEE)
{
  Bytes y(x.size(), fill);
  U_MEDIAN_vFilter(x.data(), y.data(), (U32)x.size(), L);
  return y;
}

Bytes Noise(size_t n, unsigned seed)
{
  Bytes x(n);
  for (auto& v : x) v = (U8)((seed = seed * 1103515245u + 12345u) >> 16);
  return x;
}

TEST(UMedian, FastMedian5OverAllOrders)
{
  // next_permutation stops after the last order in sequence, so the array must start sorted for
  // the loop to reach all 120 orders.
  U32 v[5] = {1, 2, 3, 4, 5};
  do {
    EXPECT_EQ(u32FastMedian5(v[0], v[1], v[2], v[3], v[4]), 3u);
  } while (std::next_permutation(v, v + 5));
  EXPECT_EQ(u32FastMedian5(5, 1, 4, 2, 3), 3u);
  EXPECT_EQ(u32FastMedian5(7, 7, 1, 7, 0), 7u);
  EXPECT_EQ(u32FastMedian5(0, 0, 9, 9, 0), 0u);
}

TEST(UMedian, Replace7KeepsTheWindowSorted)
{
  int idx[7] = {10, 11, 12, 13, 14, 15, 16};
  U8 val[7] = {1, 3, 5, 7, 9, 11, 13};
  // Index 11 sits in slot 1; when it goes, 5, 7 and 9 move one slot left and 10 lands in slot 4
  // with index 17.
  U_MEDIAN_vReplace7(idx, val, 11, 17, 10);  // 3 leaves, 10 enters before 11
  const int idxOut[7] = {10, 12, 13, 14, 17, 15, 16};
  const U8 valOut[7] = {1, 5, 7, 9, 10, 11, 13};
  EXPECT_TRUE(std::equal(idx, idx + 7, idxOut));
  EXPECT_TRUE(std::equal(val, val + 7, valOut));
  U_MEDIAN_vReplace7(idx, val, 16, 18, 5);  // equal value goes before the existing 5
  EXPECT_EQ(idx[1], 18);
  EXPECT_EQ(idx[2], 12);
  U_MEDIAN_vReplace7(idx, val, 99, 19, 0);  // not in the window: unchanged
  // Had the 0 been inserted, it would have sorted to the front.
  EXPECT_EQ(val[0], 1);
}

TEST(UMedian, ThreeTap)
{
  EXPECT_EQ(Filter({1, 9, 2, 8, 3}, 3), (Bytes{1, 2, 8, 3, 3}));
  EXPECT_EQ(Filter({4, 1}, 3), (Bytes{4, 1}));
  const Bytes x = Noise(50, 1);
  Bytes want = ClampedMedian(x, 3);
  EXPECT_EQ(Filter(x, 3), want);
}

TEST(UMedian, FiveAndSevenTapRepeatTheEnds)
{
  for (size_t n : {4u, 5u, 7u, 8u, 64u}) {
    const Bytes x = Noise(n, (unsigned)n);
    Bytes want5 = ClampedMedian(x, 5);
    // The window at index 0 is x0, x0, x0, x1, x2, so its median is x0 whatever the others hold;
    // the last index mirrors this.
    want5.front() = x.front();
    want5.back() = x.back();
    EXPECT_EQ(Filter(x, 5), want5) << n;
    if (n >= 7) {
      EXPECT_EQ(Filter(x, 7), ClampedMedian(x, 7)) << n;
    }
  }
  EXPECT_EQ(Filter({1, 2, 3}, 5), (Bytes{1, 2, 3}));
  EXPECT_EQ(Filter({1, 2, 3, 4, 5, 6}, 7), Bytes(6, 0xEE));  // too short: nothing written
}

TEST(UMedian, OtherLengthsUseTheHistogram)
{
  // Positions before the start count the current sample, after the end the last sample.
  const Bytes x = Noise(40, 7);
  for (U32 L : {1u, 9u, 11u}) {
    Bytes want(x.size());
    const int n = (int)x.size(), h = (int)L / 2;
    for (int i = 0; i < n; i++) {
      Bytes w;
      for (int p = i - h; p <= i + h; p++) w.push_back(p < 0 ? x[i] : x[std::min(p, n - 1)]);
      std::sort(w.begin(), w.end());
      want[i] = w[(L + 1) / 2 - 1];
    }
    EXPECT_EQ(Filter(x, L), want) << L;
  }
  // At index 0 the 500 positions before the start and the sample itself count as 5, the 500 after
  // it as 6, so the 501st smallest is 5.
  EXPECT_EQ(Filter({5, 6}, 1001), (Bytes{5, 6}));  // window far longer than the data
}

}  // namespace
