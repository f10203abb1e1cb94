// Point calculation of the geomagnetic main field, restricted to the declination.
#include "u_magvar.h"

#include <cmath>

#include "u_magvar_coef.h"

enum { s_MAXDEG = 12, s_N = s_MAXDEG + 1 };

static const double s_dYearsPerSecond = 3.168876464081849e-8;  // one year = 31,556,926 s
static const double s_dEpochYearsAfter1970 = 50.0;             // model epoch 2020.0
static const double s_dDegToRad = 0.017453292519944444;
static const double s_dRadToDeg = 57.29577951307855;
static const double s_dA = 6378.137;      // WGS 84 semi-major axis, km
static const double s_dB = 6356.7523142;  // WGS 84 semi-minor axis, km
static const double s_dRe = 6371.2;       // reference radius of the model, km

// Position on the sphere of the model: geocentric colatitude and radius, and the rotation
// from geocentric to geodetic components.
struct MAG_GEOCENTRIC {
  double ct, st;  // cosine and sine of the geocentric colatitude
  double r;       // geocentric radius, km
  double ca, sa;  // rotation of the field components back to geodetic
};

// Scratch of one calculation, owned by the call.
struct MAG_SCRATCH {
  double p[s_N][s_N];   // Legendre functions, [m][n]
  double dp[s_N][s_N];  // their derivatives by the colatitude
  double pp[s_N];       // polar term of the east component
  double sp[s_N], cp[s_N];
};

static MAG_GEOCENTRIC s_Geocentric(double alt, double rlat)
{
  const double a2 = s_dA * s_dA, b2 = s_dB * s_dB, c2 = a2 - b2;
  const double a4 = a2 * a2, b4 = b2 * b2, c4 = a4 - b4;
  const double srlat = sin(rlat), crlat = cos(rlat);
  const double srlat2 = srlat * srlat, crlat2 = crlat * crlat;
  const double q = sqrt(a2 - c2 * srlat2);
  const double q1 = alt * q;
  const double q2 = ((q1 + a2) / (q1 + b2)) * ((q1 + a2) / (q1 + b2));
  MAG_GEOCENTRIC g;
  g.ct = srlat / sqrt(q2 * crlat2 + srlat2);
  g.st = sqrt(1.0 - g.ct * g.ct);
  g.r = sqrt(alt * alt + 2.0 * q1 + (a4 - c4 * srlat2) / (q * q));
  const double d = sqrt(a2 * crlat2 + b2 * srlat2);
  g.ca = (alt + d) / g.r;
  g.sa = c2 * crlat * srlat / (g.r * d);
  return g;
}

// Recursion factor of the Legendre functions of degree n and order m.
static double s_dK(int m, int n)
{
  if (n <= 1) {
    return 0.0;
  }
  return (double)((n - 1) * (n - 1) - m * m) / (double)((2 * n - 1) * (2 * n - 3));
}

static void s_vLegendre(MAG_SCRATCH* s, double ct, double st)
{
  s->p[0][0] = 1.0;
  s->dp[0][0] = 0.0;
  for (int n = 1; n <= s_MAXDEG; n++) {
    for (int m = 0; m <= n; m++) {
      if (n == m) {
        s->p[m][n] = st * s->p[m - 1][n - 1];
        s->dp[m][n] = st * s->dp[m - 1][n - 1] + ct * s->p[m - 1][n - 1];
      } else if (n == 1) {
        s->p[m][n] = ct * s->p[m][n - 1];
        s->dp[m][n] = ct * s->dp[m][n - 1] - st * s->p[m][n - 1];
      } else {
        const double p2 = m > n - 2 ? 0.0 : s->p[m][n - 2];
        const double dp2 = m > n - 2 ? 0.0 : s->dp[m][n - 2];
        s->p[m][n] = ct * s->p[m][n - 1] - s_dK(m, n) * p2;
        s->dp[m][n] = ct * s->dp[m][n - 1] - st * s->p[m][n - 1] - s_dK(m, n) * dp2;
      }
    }
  }
}

static void s_vLongitude(MAG_SCRATCH* s, double rlon)
{
  s->sp[0] = 0.0;
  s->cp[0] = 1.0;
  s->sp[1] = sin(rlon);
  s->cp[1] = cos(rlon);
  for (int m = 2; m <= s_MAXDEG; m++) {
    s->sp[m] = s->sp[1] * s->cp[m - 1] + s->cp[1] * s->sp[m - 1];
    s->cp[m] = s->cp[1] * s->cp[m - 1] - s->sp[1] * s->sp[m - 1];
  }
}

double dMagneticVariation(double alt, double lat, double lon, U32 u32time)
{
  const double dt = (double)u32time * s_dYearsPerSecond - s_dEpochYearsAfter1970;
  const MAG_GEOCENTRIC g = s_Geocentric(alt, lat * s_dDegToRad);
  MAG_SCRATCH s;
  s_vLegendre(&s, g.ct, g.st);
  s_vLongitude(&s, lon * s_dDegToRad);

  const double aor = s_dRe / g.r;
  double ar = aor * aor;
  double br = 0.0, bt = 0.0, bp = 0.0, bpp = 0.0;
  s.pp[0] = 1.0;
  for (int n = 1; n <= s_MAXDEG; n++) {
    ar *= aor;
    for (int m = 0; m <= n; m++) {
      const double gnm = U_MAGVAR_c[m][n] + dt * U_MAGVAR_cd[m][n];
      const double hnm = m == 0 ? 0.0 : U_MAGVAR_c[n][m - 1] + dt * U_MAGVAR_cd[n][m - 1];
      const double temp1 = gnm * s.cp[m] + hnm * s.sp[m];
      const double temp2 = gnm * s.sp[m] - hnm * s.cp[m];
      const double par = ar * s.p[m][n];
      bt -= ar * temp1 * s.dp[m][n];
      bp += m * temp2 * par;
      br += (n + 1) * temp1 * par;
      // at a geographic pole the east component needs the limit of P(n,1) / sin(colatitude)
      if (g.st == 0.0 && m == 1) {
        s.pp[n] = n == 1 ? s.pp[0] : g.ct * s.pp[n - 1] - s_dK(m, n) * s.pp[n - 2];
        bpp += m * temp2 * ar * s.pp[n];
      }
    }
  }
  bp = g.st == 0.0 ? bpp : bp / g.st;
  const double bx = -bt * g.ca - br * g.sa;
  const double by = bp;
  return atan2(by, bx) * s_dRadToDeg;
}
