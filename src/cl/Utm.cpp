// Transverse Mercator series (Snyder) for UTM, with the Norway and Svalbard zone exceptions, and
// the inverse refined by Newton steps against the forward series.
#include "Utm.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// One row of the ellipsoid table: the equatorial radius in metres and the square of the first
// eccentricity. Every other constant of the series is derived from these two.
struct Ellipsoid {
  int id;
  const char* name;
  double radius;
  double eccSquared;
};

// The ellipsoid number is used directly as the array index, so a row must stay at the position its
// id names. Row 0 only fills the slot; its zero radius would make the inverse divide by zero, and
// s_valid keeps it out.
const Ellipsoid kEllipsoids[24] = {
    {-1, "Placeholder", 0, 0},
    {1, "Airy", 6377563, 0.00667054},
    {2, "Australian National", 6378160, 0.006694542},
    {3, "Bessel 1841", 6377397, 0.006674372},
    {4, "Bessel 1841 (Nambia) ", 6377484, 0.006674372},
    {5, "Clarke 1866", 6378206, 0.006768658},
    {6, "Clarke 1880", 6378249, 0.006803511},
    {7, "Everest", 6377276, 0.006637847},
    {8, "Fischer 1960 (Mercury) ", 6378166, 0.006693422},
    {9, "Fischer 1968", 6378150, 0.006693422},
    {10, "GRS 1967", 6378160, 0.006694605},
    {11, "GRS 1980", 6378137, 0.00669438},
    {12, "Helmert 1906", 6378200, 0.006693422},
    {13, "Hough", 6378270, 0.00672267},
    {14, "International", 6378388, 0.00672267},
    {15, "Krassovsky", 6378245, 0.006693422},
    {16, "Modified Airy", 6377340, 0.00667054},
    {17, "Modified Everest", 6377304, 0.006637847},
    {18, "Modified Fischer 1960", 6378155, 0.006693422},
    {19, "South American 1969", 6378160, 0.006694542},
    {20, "WGS 60", 6378165, 0.006693422},
    {21, "WGS 66", 6378145, 0.006694542},
    {22, "WGS-72", 6378135, 0.006694318},
    {23, "WGS-84", 6378137, 0.00669438},
};

// Scale on the central meridian. The forward series multiplies by it and the inverse divides by
// it, so both must use the same value.
const double kK0 = 0.9996;
const double kDeg2Rad = M_PI / 180.0;
const double kRad2Deg = 180.0 / M_PI;

bool s_valid(int ellipsoid) { return ellipsoid >= 1 && ellipsoid <= 23; }

// Gives the zone the point itself lies in, used only for the zone text; the projection uses the
// caller's zone. Longitude 5 at latitude 60 gives (int)(185 / 6) + 1 = 31, which the Norway
// exception turns into 32.
int s_ownZone(double latitude, double lambda)
{
  // The negated range test also catches NaN, which must not reach the cast to int below. Zone 0
  // marks such input.
  if (!(lambda >= -360 && lambda <= 360) || !isfinite(latitude)) return 0;
  int zone = (int)((lambda + 180) / 6) + 1;
  if (latitude >= 56.0 && latitude < 64.0 && lambda >= 3.0 && lambda < 12.0) zone = 32;
  // Between 72 and 84 degrees zones 32, 34 and 36 give way to wider neighbours: longitude 10 would
  // be zone 32 and becomes 33.
  if (latitude >= 72.0 && latitude < 84.0) {
    if (lambda >= 0.0 && lambda < 9.0) zone = 31;
    else if (lambda >= 9.0 && lambda < 21.0) zone = 33;
    else if (lambda >= 21.0 && lambda < 33.0) zone = 35;
    else if (lambda >= 33.0 && lambda < 42.0) zone = 37;
  }
  return zone;
}

// The forward series; the ellipsoid is valid.
void s_forward(const Ellipsoid& e, double latitude, double longitude, int zone, int hemisphere, double* northing,
               double* easting)
{
  const double a = e.radius, e2 = e.eccSquared, ep2 = e2 / (1 - e2);
  // Takes off whole turns, so 190 becomes -170 and 180 becomes -180.
  const double lambda = longitude - trunc((longitude + 180) / 360) * 360;
  // Central meridian of the caller's zone in degrees: zone 31 gives 3.
  const double lambda0 = zone * 6 - 183;
  const double phi = latitude * kDeg2Rad;
  const double N = a / sqrt(1 - e2 * sin(phi) * sin(phi));
  const double T = tan(phi) * tan(phi);
  const double C = ep2 * cos(phi) * cos(phi);
  const double A = cos(phi) * (lambda - lambda0) * kDeg2Rad;
  const double e4 = e2 * e2, e6 = e4 * e2;
  // Length of the meridian arc from the equator to phi, in metres before scaling.
  const double M = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                        (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * sin(2 * phi) +
                        (15 * e4 / 256 + 45 * e6 / 1024) * sin(4 * phi) - (35 * e6 / 3072) * sin(6 * phi));
  *easting = kK0 * N * (A + (1 - T + C) * A * A * A / 6 +
                        (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A * A * A * A * A / 120) +
             500000.0;
  *northing = kK0 * (M + N * tan(phi) *
                             (A * A / 2 + (5 - T + 9 * C + 4 * C * C) * A * A * A * A / 24 +
                              (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A * A * A * A * A * A / 720));
  // The caller's hemisphere decides the false northing, not the sign of the latitude, so a point
  // just across the equator keeps continuous coordinates.
  if (hemisphere <= 0) *northing += 10000000.0;
}

// Newton steps against the forward series: at most 8 corrections; a singular or non-finite
// system ends them with the last result.
void s_refine(const Ellipsoid& e, double northing, double easting, int zone, int hemisphere, double* latitude,
              double* longitude)
{
  const double lambda0 = zone * 6 - 183;
  for (int corrections = 0;; ++corrections) {
    double n0, e0, nLat, eLat, nLon, eLon;
    s_forward(e, *latitude, *longitude, zone, hemisphere, &n0, &e0);
    const double dn = northing - n0, de = easting - e0;
    // Stops once the position projects to within 5 cm of the target. The count is tested after the
    // projection, so the eighth correction is still evaluated but no ninth is made.
    if (sqrt(de * de + dn * dn) < 0.05 || corrections == 8) return;
    s_forward(e, *latitude + 0.001, *longitude, zone, hemisphere, &nLat, &eLat);
    s_forward(e, *latitude, *longitude + 0.001, zone, hemisphere, &nLon, &eLon);
    // Partial derivatives in metres per degree, from forward differences over 0.001 degree; the 2
    // by 2 system is then solved by Cramer's rule.
    const double a11 = (nLat - n0) / 0.001, a12 = (nLon - n0) / 0.001;
    const double a21 = (eLat - e0) / 0.001, a22 = (eLon - e0) / 0.001;
    const double det = a11 * a22 - a12 * a21;
    if (det == 0 || !isfinite(det)) return;
    const double dLat = (dn * a22 - a12 * de) / det, dLon = (a11 * de - a21 * dn) / det;
    // Must come before the clamps: fmax and fmin drop a NaN operand, so a NaN step would otherwise
    // turn into latitude -90.
    if (!isfinite(dLat) || !isfinite(dLon)) return;
    *latitude = fmin(90.0, fmax(-90.0, *latitude + dLat));
    *longitude = fmin(lambda0 + 90.0, fmax(lambda0 - 90.0, *longitude + dLon));
  }
}

}  // namespace

char UTMLetterDesignator(double lat)
{
  if (lat > 84 || lat < -80 || !(lat == lat)) return 'Z';
  // Band X is 12 degrees high and includes 84, so it is handled apart from the 8-degree table.
  if (lat >= 72) return 'X';
  static const char letters[] = "CDEFGHJKLMNPQRSTUVW";  // -80 upwards, 8 degrees each
  return letters[(int)((lat + 80) / 8)];
}

int LLtoUTM(int ellipsoid, double latitude, double longitude, double* northing, double* easting, int zone,
            char* zoneText, int hemisphere)
{
  // The result is 0 here as well, so the caller cannot tell a refused ellipsoid from a conversion
  // by it.
  if (!s_valid(ellipsoid)) return 0;
  const double lambda = longitude - trunc((longitude + 180) / 360) * 360;
  if (zoneText) {
    char text[16];
    // The text can name another zone than the coordinates use: latitude 60, longitude 5 gives
    // "32V" even when the caller projects in zone 31.
    snprintf(text, sizeof text, "%d%c", s_ownZone(latitude, lambda), UTMLetterDesignator(latitude));
    text[3] = 0;  // a zone of the table and its letter fit 3 characters
    // Copies four bytes even for a short text such as "5Q", so the caller's buffer must hold all
    // four.
    memcpy(zoneText, text, 4);
  }
  s_forward(kEllipsoids[ellipsoid], latitude, longitude, zone, hemisphere, northing, easting);
  return 0;
}

// Works out a closed series solution first, then hands it to s_refine as the starting point,
// unless one of the range checks ends the work early.
void UTMtoLL(int ellipsoid, double northing, double easting, int zone, int hemisphere, double* latitude,
             double* longitude)
{
  if (!s_valid(ellipsoid)) return;
  const Ellipsoid& el = kEllipsoids[ellipsoid];
  const double a = el.radius, e2 = el.eccSquared, ep2 = e2 / (1 - e2);
  const double e1 = (1 - sqrt(1 - e2)) / (1 + sqrt(1 - e2));
  const double x = easting - 500000.0;
  // Removes the false northing: a southern 9000000 becomes -1000000, about 9 degrees south of the
  // equator.
  const double y = hemisphere <= 0 ? northing - 10000000.0 : northing;
  const double lambda0 = zone * 6 - 183;
  const double mu = (y / kK0) / (a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  // Footpoint latitude: the latitude on the central meridian whose meridian arc equals y / kK0.
  // The terms below are evaluated there.
  const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * sin(2 * mu) +
                      (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * sin(4 * mu) +
                      (151 * e1 * e1 * e1 / 96) * sin(6 * mu);
  const double N1 = a / sqrt(1 - e2 * sin(phi1) * sin(phi1));
  const double T1 = tan(phi1) * tan(phi1);
  const double C1 = ep2 * cos(phi1) * cos(phi1);
  const double R1 = a * (1 - e2) / pow(1 - e2 * sin(phi1) * sin(phi1), 1.5);
  const double D = x / (N1 * kK0);
  const double lat = phi1 - (N1 * tan(phi1) / R1) *
                                (D * D / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D * D * D * D / 24 +
                                 (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D * D * D * D *
                                     D * D / 720);
  const double dLambda = (D - (1 + 2 * T1 + C1) * D * D * D / 6 +
                          (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D * D * D * D * D / 120) /
                         cos(phi1) * kRad2Deg;
  *latitude = lat * kRad2Deg;
  *longitude = lambda0 + dLambda;
  // So far from the central meridian the series result is dropped for a fixed start on that
  // meridian, which still goes on to the Newton steps.
  if (fabs(dLambda) > 70) {
    *latitude = hemisphere > 0 ? 60.0 : -60.0;
    *longitude = lambda0;
  } else if ((hemisphere > 0 && *latitude < -45) || (hemisphere <= 0 && *latitude > 45) || *latitude > 90) {
    // The outputs keep the unrefined series result here, as they do on the next return, where they
    // may be out of range or not finite.
    return;
  }
  if (*latitude < -90 || *longitude < -180 || *longitude > 180 || !isfinite(*latitude) || !isfinite(*longitude))
    return;
  s_refine(el, northing, easting, zone, hemisphere, latitude, longitude);
}
