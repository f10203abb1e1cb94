// Vendor chart library, least form of its navigation maths: owned by the vendor chart library,
// which replaces this module.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// A position in degrees.
typedef struct {
  double dLat;
  double dLon;
} POSITION;

// Chart metres (Mercator on a sphere of radius 6,378,388 m) to degrees; 0 on success. A point
// beyond 80 degrees of latitude or 180 of longitude gives 0 for both.
S32 nv_MeterToDegr(POINT pt, double* pLatDeg, double* pLonDeg);
// Degrees to chart metres, rounded; 0 on success. A latitude beyond 80 degrees or a longitude
// beyond 180 fails and leaves the point as it was.
S32 nv_DegrToMeter(double dLatDeg, double dLonDeg, POINT* pPt);
// Rhumb-line course from the first point to the second, degrees true from 0 up to 360 (0 for
// the same point), across the date line the short way; 0 on success.
S32 nv_RouteAngle(const POINT* pFrom, const POINT* pTo, double* pBearing);
// Distance in nautical miles (minutes of latitude) along the rhumb line of the bearing from the
// first position to the second (degrees); 0 on success. A latitude beyond 80 degrees, a
// longitude beyond 180 or a bearing outside 0 to 360 fails with a distance of 0.
S32 nv_CalcDistance(const POSITION* pFrom, const POSITION* pTo, double dBearing, double* pNauticalMiles);
