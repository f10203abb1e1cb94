// Conversion between the unit's narrow code page (two variants, by font set) and 16-bit
// Unicode, used for names exchanged with the trolling-motor autopilot.
#pragma once

#include "l_types.h"

typedef U16 UCHAR16;  // a code unit in the processor's own byte order

// Narrow text to at most nMaxLen units including the terminating zero; a byte the code page
// lacks becomes '.'. Wide languages (and numbers above 26) give an empty result.
void U_UNICODE_vFromQZ(UCHAR16 uStr[], const char qzStr[], int nMaxLen, U32 u32Language);
// Unicode to at most nMaxLen narrow bytes including the terminator; characters the code page
// lacks are dropped. When nothing can be written the result is "U-ERR", so qzStr must hold
// at least 6 bytes.
void U_UNICODE_vToQZ(char qzStr[], const UCHAR16 uStr[], int nMaxLen, U32 u32Language);
