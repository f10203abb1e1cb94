// Vendor chart library, least form of its navigation maths: owned by the vendor chart library,
// which replaces this module.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// Chart metres (Mercator on a sphere of radius 6,378,388 m) to degrees; 0 on success.
S32 nv_MeterToDegr(POINT pt, double* pLatDeg, double* pLonDeg);
