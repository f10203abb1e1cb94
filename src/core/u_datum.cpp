// Datum shifts between WGS 84 and local map datums.
#include "u_datum.h"

#include <cmath>

static_assert(DATUM_Tokyo_Mean == 29 && DATUM_Custom_Datum == 30 && DATUM_Ghana == 63);
static_assert(DATUM_Montjong_Lowe == 89 && DATUM_Sierra_Leone_1960 == 111 && DATUM_WGS_72 == 120);
static_assert(NO_MORE_DATUMS == 124);

static const double s_dWgs84A = 6378137.0;
static const double s_dWgs84F = 0.00335281066474748;
static const double s_dDegToRad = 0.017453292519943295;
static const double s_dRadToDeg = 57.29577951308232;

// Only the first 30 datums have a row; every other datum meets the terminator, a zero shift.
static const GEODETIC_DATUM GeodeticDatum[] = {
    {DATUM_WGS_84, {0.0, 0.0, 0.0, 0.0, 0.0}},
    {DATUM_Chatham_1971, {-251.0, -0.14192702, 175.0, -38.0, 113.0}},
    {DATUM_European_1950_mean, {-251.0, -0.14192702, -87.0, -98.0, -121.0}},
    {DATUM_European_1979_mean, {-251.0, -0.14192702, -86.0, -98.0, -119.0}},
    {DATUM_Ireland_1965, {796.811, 0.11960023, 506.0, -122.0, 611.0}},
    {DATUM_Ordnance_Survey_of_Great_Britain_36, {573.604, 0.11960023, 375.0, -111.0, 431.0}},
    {DATUM_Rome_1940, {-251.0, -0.14192702, -225.0, -65.0, 9.0}},
    {DATUM_Australian_Geodetic_1966, {-23.0, -0.00081204, -133.0, -48.0, 148.0}},
    {DATUM_Australian_Geodetic_1984, {-23.0, -0.00081204, -134.0, -48.0, 149.0}},
    {DATUM_Swiss_CH_1903, {739.845, 0.10037483, 674.0, 15.0, 405.0}},
    {DATUM_Bermuda_1957, {-69.4, -0.37264639, -73.0, 213.0, 296.0}},
    {DATUM_Cape_Canaveral_Mean, {-69.4, -0.37264639, -2.0, 151.0, 181.0}},
    {DATUM_Geodetic_Datum_1949, {-251.0, -0.14192702, 84.0, -22.0, 209.0}},
    {DATUM_LC_5_Astro, {-69.4, -0.37264639, 42.0, 124.0, 147.0}},
    {DATUM_North_American_1927_Alaska, {-69.4, -0.37264639, -5.0, 135.0, 172.0}},
    {DATUM_North_American_1927_Bahamas, {-69.4, -0.37264639, -4.0, 154.0, 178.0}},
    {DATUM_North_American_1927_Canada_Mean, {-69.4, -0.37264639, -10.0, 158.0, 187.0}},
    {DATUM_North_American_1927_Canal_Zone, {-69.4, -0.37264639, 0.0, 125.0, 201.0}},
    {DATUM_North_American_1927_Carribean, {-69.4, -0.37264639, -3.0, 142.0, 183.0}},
    {DATUM_North_American_1927_Central_America, {-69.4, -0.37264639, 0.0, 125.0, 194.0}},
    {DATUM_North_American_1927_Cuba, {-69.4, -0.37264639, -9.0, 152.0, 178.0}},
    {DATUM_North_American_1927_Greenland, {-69.4, -0.37264639, 11.0, 114.0, 195.0}},
    {DATUM_North_American_1927_Mean, {-69.4, -0.37264639, -8.0, 160.0, 176.0}},
    {DATUM_North_American_1927_Mexico, {-69.4, -0.37264639, -12.0, 130.0, 190.0}},
    {DATUM_North_American_1927_San_Salvador, {-69.4, -0.37264639, 1.0, 140.0, 165.0}},
    {DATUM_North_American_1983, {0.0, -0.00000016, 0.0, 0.0, 0.0}},
    {DATUM_Old_Hawaiian_Mean, {-69.4, -0.37264639, 61.0, -285.0, -181.0}},
    {DATUM_Puerto_Rico, {-69.4, -0.37264639, 11.0, 72.0, -101.0}},
    {DATUM_South_American_1969_Mean, {-23.0, -0.00081204, -57.0, 1.0, -41.0}},
    {DATUM_Tokyo_Mean, {739.845, 0.10037483, -148.0, 507.0, 685.0}},
    {NO_MORE_DATUMS, {0.0, 0.0, 0.0, 0.0, 0.0}},
};

static const ELLIPSOID_DELTAS* s_pFindDeltas(DATUM_PLANE dp)
{
  const GEODETIC_DATUM* pRow = GeodeticDatum;
  while (pRow->datum != dp && pRow->datum <= DATUM_Zanderij) {
    pRow++;
  }
  return &pRow->deltas;
}

// WGS 84 itself and the datums whose positions pass through unchanged.
static BOOLEAN s_bUnshifted(DATUM_PLANE dp)
{
  return dp == DATUM_WGS_84 || dp == DATUM_Ghana || dp == DATUM_Montjong_Lowe || dp == DATUM_Sierra_Leone_1960;
}

static double s_dNormaliseLon(double lon)
{
  if (lon > 180.0) {
    lon -= 360.0;
  }
  if (lon <= -180.0) {
    lon += 360.0;
  }
  return lon;
}

// The shift at (lat, lon) in degrees, added (sign +1) or subtracted (sign -1).
static void s_vShift(DATUM_PLANE dp, double sign, double latDeg, double lonDeg, double* pLatDeg, double* pLonDeg)
{
  DATUM_INFO info;
  info.deltas = *s_pFindDeltas(dp);
  GEODETIC_POSITION pos;
  pos.lat = latDeg * s_dDegToRad;
  pos.lon = lonDeg * s_dDegToRad;
  pos.alt = 0.0;
  POSITION_DELTAS d;
  datum_Molodensky(&info, &pos, &d);
  *pLatDeg = (pos.lat + sign * d.d_phi) * s_dRadToDeg;
  *pLonDeg = s_dNormaliseLon((pos.lon + sign * d.d_lambda) * s_dRadToDeg);
}

void datum_Molodensky(const DATUM_INFO* pInfo, const GEODETIC_POSITION* pPos, POSITION_DELTAS* pDeltas)
{
  const ELLIPSOID_DELTAS* e = &pInfo->deltas;
  const double dfp = e->df * 1.0e-4;
  const double f = s_dWgs84F - dfp;
  const double a = s_dWgs84A - e->da;
  const double e2 = (2.0 - f) * f;
  const double b = (1.0 - f) * a;
  const double sphi = sin(pPos->lat), cphi = cos(pPos->lat);
  const double slam = sin(pPos->lon), clam = cos(pPos->lon);
  const double w2 = 1.0 - e2 * sphi * sphi;
  const double rn = a / sqrt(w2);
  const double rm = a * (1.0 - e2) / pow(w2, 1.5);
  const double h = pPos->alt;

  pDeltas->d_phi = (-e->dx * sphi * clam - e->dy * sphi * slam + e->dz * cphi +
                    e->da * e2 * rn * sphi * cphi / a + dfp * (rm * a / b + rn * b / a) * sphi * cphi) /
                   (rm + h);
  pDeltas->d_lambda = (-e->dx * slam + e->dy * clam) / ((rn + h) * cphi);
  pDeltas->dh = e->dx * cphi * clam + e->dy * cphi * slam + e->dz * sphi - e->da * a / rn +
                dfp * (b / a) * rn * sphi * sphi;
}

void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp)
{
  if (s_bUnshifted(dp)) {
    *pLatDeg = WLatDeg;
    *pLonDeg = WLonDeg;
    return;
  }
  s_vShift(dp, -1.0, WLatDeg, WLonDeg, pLatDeg, pLonDeg);
}

void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg)
{
  if (s_bUnshifted(dp)) {
    *pLatDeg = WLatDeg;
    *pLonDeg = WLonDeg;
    return;
  }
  s_vShift(dp, 1.0, WLatDeg, WLonDeg, pLatDeg, pLonDeg);
}
