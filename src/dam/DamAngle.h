// The terrain library's sine and cosine tables: 512 entries a turn, values x 64.
#pragma once

#include "l_types.h"

extern S32 cosTable[512];
extern S32 sinTable[512];

// Fills both tables on the first call; later calls do nothing.
void InitCosSinTables(void);
