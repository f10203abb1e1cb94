// Plane geometry of the lake-map library's tracks (UTM metres; angles in radians counter-clockwise
// from the easting axis, normalised to 0..2 pi), the offset, knot removal, smoothing and
// resampling of traced tracks, and the library's conversions between UTM and latitude/longitude.
// Arrays that change size are reallocated on the library heap and stored through the caller's
// pointer; the count is the result.
#pragma once

#include "FollowTheContour.h"

int ININT(double x);
int iSign(const double* x);
double BTWNTWOPI(double a);
double LTWOPI(double a);
double distpd(const DPOINT* a, const DPOINT* b);
double distp(CL_POINT a, CL_POINT b);
double LDIST(double x1, double y1, double x2, double y2);
double getazmd(const DPOINT* from, const DPOINT* to);
double getazm(CL_POINT from, CL_POINT to);
double LGETAZ(double x1, double y1, double x2, double y2);
int GetAZMInDegrees(const DPOINT* from, const DPOINT* to);
double DeltaAZ(const double* a, const double* b);
DPOINT* dnewpt(DPOINT* out, const DPOINT* from, double angle, double dist);
CL_POINT* inewpt(CL_POINT* out, int x, int y, double angle, double dist);
void CL_POINTtoDPOINT(DPOINT* out, CL_POINT p);
void DPOINTtoCL_POINT(CL_POINT* out, const DPOINT* p);
void AddNewTrackPoint(double x, double y, DPOINT* points, int* count);
int IntersectLines(DPOINT* a1, DPOINT* a2, const double* angleA, DPOINT* b1, DPOINT* b2, const double* angleB,
                   DPOINT* out);
int SmoothTrackLine(int count, DPOINT** points, int window);
int RemoveKnots(int count, DPOINT** points, double offset, int window);
void OffsetTrackPoints(FTC_CONTOUR* object);
int ReSampleToOriginalSpacing(int count, DPOINT** points, int maxPoints, double spacing);

// WGS-84 conversions in the card's zone and hemisphere; zoneText: 4 bytes or NULL.
void ConvertUTMtoLatLon(DPOINT* p, int zone, int hemisphere);
int ConvertLatLontoUTM(DPOINT* p, int zone, char* zoneText, int hemisphere);
int Convert_Geodetic_To_UTM(double latitude, double longitude, int zone, int* ownZone, void* unused,
                            double* easting, double* northing, int hemisphere);
// The card's local correction grid "LLTRAN.txt" applied to p; see the module.
void ConvertUTMtoLatLon_grid(DPOINT* p, int reload);
