// The integer navigation maths the sonar views take from the waypoints and navigation
// subsystem, not built yet. The least forms are weak, in u_nav_nbr.cpp; they go when the
// navigation maths is built.
#pragma once

#include "l_types.h"

// Sine and cosine of whole degrees (any integer) scaled by 65536.
S32 U_NAV_nIntSin(S32 s32Degrees);
S32 U_NAV_nIntCos(S32 s32Degrees);
// Position units (Mercator metres) per kilometre of ground at a latitude given in position units.
U16 U_NAV_u16ScalingMMPerKm(S32 s32LatitudeMM);
