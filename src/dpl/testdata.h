// The built-in survey track of the live-mapping simulation. vInitTestData once, then for each
// row GetLat, GetLong and GetDpt in this order: only GetDpt moves on to the next row, and after
// the last row (GetTestDataCount, its index) comes the first again.
#pragma once

#include "l_types.h"

void vInitTestData(void);
double GetLat(void);
double GetLong(void);
double GetDpt(void);
// The index of the last row: 1215.
int GetTestDataCount(void);
