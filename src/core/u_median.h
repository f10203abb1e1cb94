// Running median filters over byte samples.
#pragma once

#include "l_types.h"

// Median of five values by a fixed tree of at most six comparisons.
U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e);
// In a 7-entry window sorted by value (parallel arrays of sample indices and values), replaces
// the entry of index nIndexOut by (nIndexIn, u8DataIn), placed before the first entry that is
// not smaller. A window without nIndexOut is left as it is.
void U_MEDIAN_vReplace7(int* pnSortedIndex, U8* pu8SortedData, int nIndexOut, int nIndexIn, U8 u8DataIn);
// One filtered value per sample, with end samples repeated to fill the window. Lengths 3, 5 and
// 7 have their own paths (7 writes nothing for fewer than 7 samples); any other length uses a
// histogram of the window.
void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength);
