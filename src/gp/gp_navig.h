// Chart-metre navigation maths of the vendor library: chart metres are a Mercator projection of
// a sphere of radius 6,378,388 m in whole metres (x within +-20,038,300, y within
// +-15,433,198, one world width 40,076,600). Conversions between degrees and chart metres,
// rhumb-line bearings and distances (nautical miles), mid-points, positions at a range and
// bearing, time to go, angle functions and unit factors. No state and no allocation: any task
// may call them at once. Every check returns its code at once (gp_error.h; the codes below)
// with the outputs it names.
#pragma once

#include "gp_error.h"

constexpr ERRORCODE NV_LAT_RANGE = 0x2001;  // |lat| > 80, y outside the limits, latitude minutes/seconds >= 60
constexpr ERRORCODE NV_LON_RANGE = 0x2002;  // |lon| > 180, x outside +-20,038,300, longitude minutes/seconds >= 60
constexpr ERRORCODE NV_POINT_RANGE = 0x2003;  // an end of a route angle outside the chart-metre limits
constexpr ERRORCODE NV_DIST_RANGE = 0x2004;  // distance negative, or above 21,600 where a limit applies
constexpr ERRORCODE NV_ANGLE_RANGE = 0x2005;  // |bearing| or |variation| > 360, or invalid degrees, minutes, seconds
constexpr ERRORCODE NV_RATE_RANGE = 0x2006;  // fuel rate zero or negative
constexpr ERRORCODE NV_SPEED_LOW = 0x10002001;  // warning: speed too low for a time or a consumption
constexpr ERRORCODE NV_DIST_FAR = 0x10002002;  // warning: distance beyond 21,600 nautical miles
constexpr ERRORCODE NV_SAME_POINT = 0x10002007;  // warning: both points of a route angle are the same

enum : SLONG {
  NV_MAX_X = 20038300,
  NV_MAX_Y = 15433198,          // latitude 79.9
  NV_MAX_ROUTE_Y = 15433199,    // the route angle and the position at a range accept one more
  NV_WORLD_WIDTH = 40076600,
};

// Range (nautical miles) then bearing (degrees).
typedef struct {
  FLOAT Range;
  FLOAT Bearing;
} POLAR;

// Degrees, minutes and seconds; a negative position carries the sign in every non-zero part.
typedef struct {
  DOUBLE LatDeg, LatMin, LatSec;
  DOUBLE LonDeg, LonMin, LonSec;
} GEOGRAPHIC;

typedef struct {
  SLONG Hours;
  UCHAR Minutes;
  UCHAR Seconds;
} TIMETOGO;

// Distance-correction factors by whole degrees of latitude (entries past 80 are never read).
extern const DOUBLE KlatTable[88];

// Degrees to chart metres, rounded to the nearest metre (ties to even). |lat| > 80: y = 0 and
// NV_LAT_RANGE, x untouched; y is stored before the longitude is checked; |lon| > 180: x = 0
// and NV_LON_RANGE.
ERRORCODE nv_DegrToMeter(const POSITION* pPos, POINT* pMM);
// Chart metres to degrees. y outside +-NV_MAX_Y: lat = 0 and NV_LAT_RANGE (lon untouched); x
// outside +-NV_MAX_X: lon = 0 and NV_LON_RANGE.
ERRORCODE nv_MeterToDegr(const POINT* pMM, POSITION* pPos);
ERRORCODE nv_MiddlePosition(const POSITION* pA, const POSITION* pB, POSITION* pMid);
// Through degrees; the output is written only when every step is accepted.
ERRORCODE nv_MiddleMMPosition(const POINT* pA, const POINT* pB, POINT* pMid);
// Rhumb-line bearing on the chart-metre plane, [0, 360), across the date line the short way.
// Same point: 0 and NV_SAME_POINT; an end outside the limits: 0 and NV_POINT_RANGE.
ERRORCODE nv_RouteAngle(const POINT* pFrom, const POINT* pTo, DOUBLE* pBearing);
ERRORCODE nv_GeoRouteAngle(const POSITION* pFrom, const POSITION* pTo, DOUBLE* pBearing);
// Degrees and decimal minutes (seconds 0).
ERRORCODE nv_MetersToGeographic(const POINT* pMM, GEOGRAPHIC* pGeo);
ERRORCODE nv_GeographicToMeters(POINT* pMM, const GEOGRAPHIC* pGeo);
DOUBLE nv_RoundTo360(DOUBLE a);  // [0, 360)
DOUBLE nv_Coangle(DOUBLE a);     // [-180, 180]
SLONG nv_AllAround(SLONG x);     // [0, NV_WORLD_WIDTH]
// Rhumb-line distance in nautical miles for the bearing given; 0 on any error.
ERRORCODE nv_CalcDistance(const POSITION* pA, const POSITION* pB, DOUBLE dBearing, DOUBLE* pDistance);
// Range and bearing less the variation, in [0, 360).
ERRORCODE nv_CalcRngBrg(const POINT* pFrom, const POINT* pTo, DOUBLE dVariation, POLAR* pPolar);
ERRORCODE nv_CalcTimeToGo(const DOUBLE* pDistance, DOUBLE dSpeed, TIMETOGO* pTime);
// The chart-metre point at a range (nautical miles) and bearing from an origin, by mid-latitude
// sailing; the output is untouched when a check fails.
ERRORCODE nv_PolarToGeographic(POINT origin, DOUBLE dDistance, DOUBLE dBearing, POINT* pResult);
// The square of a half-side (nautical miles) round a point, corners through nv_DegrToMeter.
ERRORCODE nv_CenteredSquare(POINT centre, DOUBLE dHalfSide, POINT* pLowerLeft, POINT* pUpperRight);
// Apparent wind (or a target's relative motion); always success.
ERRORCODE nv_CalcAppWind(DOUBLE dRelAngle, DOUBLE dWindSpeed, DOUBLE dHeading, DOUBLE dBoatSpeed,
                         DOUBLE* pAppSpeed, DOUBLE* pAppAngle, DOUBLE* pAppDirection);
// Nearest whole binary logarithm; 0 for n <= 0. Always success.
ERRORCODE nv_ExpOfTwo(SINT n, SINT* pExponent);
DOUBLE nv_MagHead(DOUBLE dHeading, DOUBLE dVariation);
DOUBLE nv_TrueHead(DOUBLE dHeading, DOUBLE dVariation);
ERRORCODE nv_SessToDecm(SINT nDegrees, SINT nMinutes, SINT nSeconds, DOUBLE* pDegrees);
ERRORCODE nv_DistCorrection(DOUBLE dLatitude, DOUBLE* pFactor);
// Unit factors: value times the factor of the direction the flag chooses.
DOUBLE nv_FeetMeters(DOUBLE dValue, BOOL bFeetToMeters);
DOUBLE nv_FathomsMeters(DOUBLE dValue, BOOL bFathomsToMeters);
DOUBLE nv_NMilesKilometers(DOUBLE dValue, BOOL bKilometersToNMiles);
DOUBLE nv_NMilesTMiles(DOUBLE dValue, BOOL bTMilesToNMiles);
DOUBLE nv_LitersGallons(DOUBLE dValue, BOOL bLitersToGallons);
ERRORCODE nv_DieselConsumption(DOUBLE dDistance, DOUBLE dSpeed, DOUBLE dRate, DOUBLE* pConsumption);
