// UTM and web-Mercator conversions of the fish search (see the header).
#include "u_utm.h"

#include <math.h>
#include <stdlib.h>

// Converts between degrees and a lake grid's easting and northing, with the zone choosing the
// method. A nonzero zone goes to the UTM library by its absolute value, while zone 0 is handled
// here as map pixels, towards degrees only.
static const double kLevel20Size = 268435456.0;  // 256 << 20 pixels

// The extra last argument selects the library's overload; it is 1 for the equator itself.
void LLtoUTM(int ellipsoid, double latitude, double longitude, double* northing, double* easting, int zone,
             char* zoneText)
{
  ::LLtoUTM(ellipsoid, latitude, longitude, northing, easting, zone, zoneText, latitude < 0 ? 0 : 1);
}

void ConvertUTMtoLatLonDouble(double easting, double northing, double* latitude, double* longitude, int zone)
{
  if (zone != 0) {
    UTMtoLL(UTM_WGS84, northing, easting, abs(zone), zone > 0 ? 1 : 0, latitude, longitude);
    return;
  }
  // fmod keeps the sign of the easting, so a negative one is wrapped by adding a map width: -1
  // becomes 268435455.
  double x = fmod(easting, kLevel20Size);
  if (x < 0) x += kLevel20Size;
  PixelXYToLatLong(x, kLevel20Size - northing, 20, latitude, longitude);
}

void ConvertLatLontoUtmDouble(double latitude, double longitude, int zone, double* easting, double* northing)
{
  if (zone == 0) return;
  // The sign of the zone is dropped, because LLtoUTM takes the hemisphere from the latitude.
  LLtoUTM(UTM_WGS84, latitude, longitude, northing, easting, abs(zone), nullptr);
}

void ConvertUTMtoLatLon(Dbl_Point* point, int zone)
{
  // Locals are needed because the point is both input and output.
  double latitude = 0, longitude = 0;
  ConvertUTMtoLatLonDouble(point->x, point->y, &latitude, &longitude, zone);
  point->x = longitude;
  point->y = latitude;
}

double Clip(double value, double minimum, double maximum) { return fmin(fmax(value, minimum), maximum); }

void PixelXYToLatLong(double pixelX, double pixelY, unsigned levelOfDetail, double* latitude, double* longitude)
{
  const double mapSize = 256.0 * ldexp(1.0, (int)(levelOfDetail > 30 ? 30 : levelOfDetail));
  const double x = Clip(pixelX, 0, mapSize - 1) / mapSize - 0.5;
  // pixelY is counted from the opposite edge to y. With the caller's own flip, a zone-0 northing
  // of 134217729 gives y = 0, the equator.
  const double y = 0.5 - Clip(mapSize - pixelY - 1, 0, mapSize - 1) / mapSize;
  *latitude = 90 - 360 * atan(exp(-y * 2 * M_PI)) / M_PI;
  *longitude = 360 * x;
}

void Vusk_vUTMtoLatLon(double easting, double northing, double* latitude, double* longitude, int zone)
{
  ConvertUTMtoLatLonDouble(easting, northing, latitude, longitude, zone);
}
