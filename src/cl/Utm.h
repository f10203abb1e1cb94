// Latitude and longitude to UTM and back on one of 23 reference ellipsoids (23 is WGS-84), in a
// zone and hemisphere the caller gives: a card keeps its positions in its own zone even where a
// point lies in the next. Hemisphere above 0: northern; 0 or less: southern.
#pragma once

enum { UTM_WGS84 = 23 };

// The latitude band letter, 'Z' outside -80..84.
char UTMLetterDesignator(double latitude);
// Degrees in, metres out; zoneText (4 bytes, may be NULL) gets the point's own zone and band,
// "%d%c". An ellipsoid number outside 1..23 leaves every output untouched. Always 0.
int LLtoUTM(int ellipsoid, double latitude, double longitude, double* northing, double* easting, int zone,
            char* zoneText, int hemisphere);
// Metres in, degrees out; refined against LLtoUTM (at most 8 corrections) where the series is
// trusted. An ellipsoid number outside 1..23 leaves the outputs untouched.
void UTMtoLL(int ellipsoid, double northing, double easting, int zone, int hemisphere, double* latitude,
             double* longitude);
