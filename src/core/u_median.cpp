// Median filters.
#include "u_median.h"

#include <cstring>

enum { s_WINDOW7 = 7, s_MIDDLE7 = 3 };

static inline void s_vOrder(U32* a, U32* b)
{
  if (*a > *b) {
    const U32 t = *a;
    *a = *b;
    *b = t;
  }
}

U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e)
{
  s_vOrder(&a, &b);
  s_vOrder(&c, &d);
  // The smaller of the two pair minima is below three others: never the median. Replace it by e.
  if (a < c) {
    a = e;
    s_vOrder(&a, &b);
  } else {
    c = e;
    s_vOrder(&c, &d);
  }
  // The median is now the second smallest of the two ordered pairs.
  if (a < c) {
    return b < c ? b : c;
  }
  return a < d ? a : d;
}

static U8 s_u8Median3(U8 a, U8 b, U8 c)
{
  if (a > b) {
    const U8 t = a;
    a = b;
    b = t;
  }
  return c <= a ? a : (c >= b ? b : c);
}

void U_MEDIAN_vReplace7(int* pnSortedIndex, U8* pu8SortedData, int nIndexOut, int nIndexIn, U8 u8DataIn)
{
  int out = 0;
  while (out < s_WINDOW7 && pnSortedIndex[out] != nIndexOut) {
    out++;
  }
  if (out == s_WINDOW7) {
    return;
  }
  for (int i = out; i < s_WINDOW7 - 1; i++) {
    pnSortedIndex[i] = pnSortedIndex[i + 1];
    pu8SortedData[i] = pu8SortedData[i + 1];
  }
  int in = 0;
  while (in < s_WINDOW7 - 1 && pu8SortedData[in] < u8DataIn) {
    in++;
  }
  for (int i = s_WINDOW7 - 1; i > in; i--) {
    pnSortedIndex[i] = pnSortedIndex[i - 1];
    pu8SortedData[i] = pu8SortedData[i - 1];
  }
  pnSortedIndex[in] = nIndexIn;
  pu8SortedData[in] = u8DataIn;
}

static void s_vFilter3(const U8* x, U8* y, U32 n)
{
  if (n < 3) {
    memcpy(y, x, n);
    return;
  }
  y[0] = x[0];
  y[n - 1] = x[n - 1];
  for (U32 k = 1; k + 1 < n; k++) {
    y[k] = s_u8Median3(x[k - 1], x[k], x[k + 1]);
  }
}

static void s_vFilter5(const U8* x, U8* y, U32 n)
{
  if (n < 4) {
    memcpy(y, x, n);
    return;
  }
  y[0] = x[0];
  y[n - 1] = x[n - 1];
  y[1] = (U8)u32FastMedian5(x[0], x[0], x[1], x[2], x[3]);
  y[n - 2] = (U8)u32FastMedian5(x[n - 4], x[n - 3], x[n - 2], x[n - 1], x[n - 1]);
  for (U32 k = 2; k + 2 < n; k++) {
    y[k] = (U8)u32FastMedian5(x[k - 2], x[k - 1], x[k], x[k + 1], x[k + 2]);
  }
}

// The window covers samples k - 3 to k + 3; before the start it holds copies of x0 under the
// indices -3 to -1, after the end copies of the last sample.
static void s_vFilter7(const U8* x, U8* y, U32 n)
{
  if (n < s_WINDOW7) {
    return;
  }
  int idx[s_WINDOW7] = {-3, -2, -1, 0, 1, 2, 3};
  U8 val[s_WINDOW7] = {x[0], x[0], x[0], x[0], x[1], x[2], x[3]};
  // sort the starting window by value (insertion sort of seven)
  for (int i = 1; i < s_WINDOW7; i++) {
    for (int j = i; j > 0 && val[j - 1] > val[j]; j--) {
      const U8 tv = val[j];
      val[j] = val[j - 1];
      val[j - 1] = tv;
      const int ti = idx[j];
      idx[j] = idx[j - 1];
      idx[j - 1] = ti;
    }
  }
  y[0] = val[s_MIDDLE7];
  for (U32 k = 1; k < n; k++) {
    const U32 in = k + 3;
    const U8 v = in < n ? x[in] : x[n - 1];
    U_MEDIAN_vReplace7(idx, val, (int)k - 4, (int)in, v);
    y[k] = val[s_MIDDLE7];
  }
}

// Any other length L: the smallest value at which the running count over the histogram of
// positions i - L/2 .. i + L/2 reaches (L + 1) / 2; positions before the start count x[i],
// positions after the end count the last sample.
static void s_vFilterHistogram(const U8* x, U8* y, U32 n, U32 L)
{
  const S64 half = L / 2;
  const U64 need = ((U64)L + 1) / 2;
  for (U32 i = 0; i < n; i++) {
    U64 hist[256] = {};
    const S64 lo = (S64)i - half, hi = (S64)i + half;
    if (lo < 0) hist[x[i]] += (U64)-lo;
    if (hi > (S64)n - 1) hist[x[n - 1]] += (U64)(hi - ((S64)n - 1));
    for (S64 p = lo < 0 ? 0 : lo; p <= hi && p < (S64)n; p++) {
      hist[x[p]]++;
    }
    U64 count = 0;
    int v = 0;
    for (; v < 255; v++) {
      count += hist[v];
      if (count >= need) break;
    }
    y[i] = (U8)v;
  }
}

void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength)
{
  if (u32DataLength == 0) {
    return;
  }
  switch (u32FilterLength) {
    case 3:
      s_vFilter3(pu8Data, pu8Filtered, u32DataLength);
      break;
    case 5:
      s_vFilter5(pu8Data, pu8Filtered, u32DataLength);
      break;
    case 7:
      s_vFilter7(pu8Data, pu8Filtered, u32DataLength);
      break;
    default:
      s_vFilterHistogram(pu8Data, pu8Filtered, u32DataLength, u32FilterLength);
      break;
  }
}
