// UTM and web-Mercator conversions of the fish search. Lake grids carry a signed zone: a
// positive zone is northern, a negative one the southern zone of the same number, and zone 0
// means level-20 web-Mercator pixel coordinates. Always WGS-84. Plain functions, no state.
#pragma once

#include "Utm.h"  // UTMtoLL and UTMLetterDesignator of the lake-map library serve as they stand

typedef struct {
  double x;
  double y;
} Dbl_Point;

// Projects into the caller's zone (not the point's own, so a lake keeps one zone); zoneText (4
// bytes, may be NULL) receives the point's own zone and band letter ("%d%c"). The southern false
// northing is added for a negative latitude. Northing first, then easting.
void LLtoUTM(int ellipsoid, double latitude, double longitude, double* northing, double* easting, int zone,
             char* zoneText);
// By the zone convention above.
void ConvertUTMtoLatLonDouble(double easting, double northing, double* latitude, double* longitude, int zone);
// Zone 0 leaves the outputs untouched.
void ConvertLatLontoUtmDouble(double latitude, double longitude, int zone, double* easting, double* northing);
// In place: {easting, northing} becomes {longitude, latitude}.
void ConvertUTMtoLatLon(Dbl_Point* point, int zone);
// A pixel of the web-Mercator map at the level of detail (256 << level pixels a side) to degrees.
void PixelXYToLatLong(double pixelX, double pixelY, unsigned levelOfDetail, double* latitude, double* longitude);
// The lake list's entry: ConvertUTMtoLatLonDouble.
void Vusk_vUTMtoLatLon(double easting, double northing, double* latitude, double* longitude, int zone);
double Clip(double value, double minimum, double maximum);
