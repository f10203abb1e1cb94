// Magnetic variation (declination) from the World Magnetic Model 2020 main field.
#pragma once

#include "l_types.h"

// Declination in degrees, east positive, at alt kilometres above the WGS 84 ellipsoid, latitude
// and longitude in degrees, at u32time seconds since 1 January 1970. Safe to call from several
// tasks at once: every call works in its own scratch.
double dMagneticVariation(double alt, double lat, double lon, U32 u32time);
