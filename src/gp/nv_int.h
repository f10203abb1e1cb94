// The navigation maths' own constants, shared by its source files. They are the library's
// values, not more exact ones: stored chart metres and everything derived from them were made
// with these.
#pragma once

#include "gp_navig.h"

namespace nv {
constexpr DOUBLE RADIUS = 6378388.0;
constexpr DOUBLE METRES_PER_DEGREE_LON = 111323.8715697006;
constexpr DOUBLE DEGREES_PER_METRE_LON = 8.982799339438115e-06;
constexpr DOUBLE INV_RADIUS = 1.5677942451917318e-07;
constexpr DOUBLE LAT_REDUCTION = 0.9932811555305968;  // degrees to metres
constexpr DOUBLE LAT_EXPANSION = 1.0067642927;        // metres to degrees
constexpr DOUBLE DEG_TO_RAD = 0.017453292519944003;
constexpr DOUBLE HALF_DEG_TO_RAD = 0.008726646259972002;  // for mean latitudes
constexpr DOUBLE RAD_TO_DEG = 57.29577951308;
constexpr DOUBLE PI = 3.141592654, TWO_PI = 6.283185308, HALF_PI = 1.570796327;
constexpr DOUBLE TOLERANCE = 2.220446049250313e-16;
constexpr DOUBLE PER_MINUTE = 0.016666666666666666, PER_SECOND = 0.0002777777777777778;
constexpr DOUBLE NM_PER_DEGREE = 60.0;
constexpr DOUBLE LONGEST_NM = 21600.0;
constexpr DOUBLE MAX_LAT = 80.0, MAX_LON = 180.0, MAX_ANGLE = 360.0;

// Range tests written so that NaN fails them: a non-finite input is refused by the test of its
// range. Infinity fails too.
inline bool within(DOUBLE v, DOUBLE limit) { return v >= -limit && v <= limit; }
inline bool isFinite(DOUBLE v) { return v - v == 0.0; }

// The rhumb-line distance rule shared by the distance and the range-and-bearing calls.
DOUBLE rhumbDistance(const POSITION& a, const POSITION& b, DOUBLE dBearing);
}  // namespace nv
