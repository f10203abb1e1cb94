// Least forms of the navigation maths the chart access uses, until the vendor library's own
// navigation maths are linked (see src/standins.txt): owned by the gp library.
#pragma once

#include "gp2readb.h"

SLONG nv_AllAround(SLONG x);  // [0, 40,076,600]
DOUBLE nv_FeetMeters(DOUBLE dValue, BOOL bFeetToMeters);
DOUBLE nv_FathomsMeters(DOUBLE dValue, BOOL bFathomsToMeters);
