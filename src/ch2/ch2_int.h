// Chart access, inside the library only: the registered readers and the walk bound.
#pragma once

#include "gp2chart.h"

SINT ch2i_Byte(CHARTCONTEXT2* pChart);
SINT ch2i_Word(CHARTCONTEXT2* pChart);
UINT32 ch2i_Long(CHARTCONTEXT2* pChart);
SLONG ch2i_SLong(CHARTCONTEXT2* pChart);
// A count or length of 1, 2 or 4 bytes.
UINT32 ch2i_Sized(CHARTCONTEXT2* pChart, UCHAR ucWidth);
// The number of records a walk may visit before it ends as not found.
UINT32 ch2i_WalkBound(void);
// Whether a 64-bit value fits the signed 32 bits.
inline bool ch2i_FitsS32(S64 v) { return v >= INT32_MIN && v <= INT32_MAX; }
