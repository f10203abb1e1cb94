// Track geometry of the lake-map library and its UTM / latitude-longitude wrappers.
#include "TrackGeometry.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "ClMalloc.h"
#include "TvmFileIo.h"
#include "Utm.h"

// Computes angles and distances in the plane, builds a line parallel to a track, resamples lines
// and converts points between UTM and latitude/longitude. Angles are radians from the +x axis
// towards +y. OffsetTrackPoints shifts the track sideways, then RemoveKnots cuts the loops this
// makes and SmoothTrackLine averages the rest. A rebuilt line replaces the caller's heap array, so
// pointers into the old one end there. The grid conversion keeps the last cell read from the card
// in s_cell, shared by its callers.
static const double TWO_PI = 2 * M_PI;

// Halves go away from zero (2.5 to 3, -2.5 to -3), large values stop at plus or minus 2147483647,
// and NaN, which is unequal to itself, gives 0.
int ININT(double x)
{
  const double r = x >= 0 ? trunc(x + 0.5) : trunc(x - 0.5);
  return r > 2147483647.0 ? 0x7FFFFFFF : r < -2147483647.0 ? -0x7FFFFFFF : r == r ? (int)r : 0;
}

int iSign(const double* x) { return *x < 0 ? -1 : 1; }

double BTWNTWOPI(double a)
{
  // fmod keeps the sign of a, hence the added turn: -pi/2 becomes 3 pi/2. An exact negative
  // multiple gives 2 pi itself, not 0.
  if (a < 0) return fmod(a, TWO_PI) + TWO_PI;
  if (a > 0) return fmod(a, TWO_PI);
  return 0;
}

double LTWOPI(double a) { return BTWNTWOPI(a); }
double LDIST(double x1, double y1, double x2, double y2) { return sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2)); }
double distpd(const DPOINT* a, const DPOINT* b) { return LDIST(a->x, a->y, b->x, b->y); }
double distp(CL_POINT a, CL_POINT b) { return LDIST(a.x, a.y, b.x, b.y); }
double LGETAZ(double x1, double y1, double x2, double y2) { return BTWNTWOPI(atan2(y2 - y1, x2 - x1)); }
double getazmd(const DPOINT* from, const DPOINT* to) { return LGETAZ(from->x, from->y, to->x, to->y); }
double getazm(CL_POINT from, CL_POINT to) { return LGETAZ(from.x, from.y, to.x, to.y); }
int GetAZMInDegrees(const DPOINT* from, const DPOINT* to) { return ININT(getazmd(from, to) * 57.29577951308232); }

// One correction is enough when both angles lie within 0 to 2 pi: from 6.2 to 0.1 is -6.1,
// corrected to about 0.18.
double DeltaAZ(const double* a, const double* b)
{
  double d = *b - *a;
  if (d < -M_PI) d += TWO_PI;
  else if (d > M_PI) d -= TWO_PI;
  return d;
}

DPOINT* dnewpt(DPOINT* out, const DPOINT* from, double angle, double dist)
{
  const DPOINT f = *from;
  out->x = f.x + cos(angle) * dist;
  out->y = f.y + sin(angle) * dist;
  return out;
}

CL_POINT* inewpt(CL_POINT* out, int x, int y, double angle, double dist)
{
  out->x = ININT(x + cos(angle) * dist);
  out->y = ININT(y + sin(angle) * dist);
  return out;
}

void CL_POINTtoDPOINT(DPOINT* out, CL_POINT p) { *out = {(double)p.x, (double)p.y}; }
void DPOINTtoCL_POINT(CL_POINT* out, const DPOINT* p) { *out = {ININT(p->x), ININT(p->y)}; }

// Needs at least one point in the array and room for another; a point within 0.2 of the last on
// both axes is dropped.
void AddNewTrackPoint(double x, double y, DPOINT* points, int* count)
{
  const DPOINT& last = points[*count - 1];
  if (fabs(x - last.x) <= 0.2 && fabs(y - last.y) <= 0.2) return;
  points[(*count)++] = {x, y};
}

// Where the endless lines cross, out is filled even if the result is 0 because the crossing lies
// off a segment; for parallel lines out is left alone.
int IntersectLines(DPOINT* a1, DPOINT* a2, const double* angleA, DPOINT* b1, DPOINT* b2, const double* angleB,
                   DPOINT* out)
{
  const double eps = 1e-7;
  const double diff = fabs(*angleA - *angleB);
  if (diff < eps || fabs(diff - M_PI) < eps) return 0;
  const double ca = fabs(cos(*angleA)), cb = fabs(cos(*angleB));
  const double dx = b1->x - a1->x, dy = b1->y - a1->y;
  DPOINT x;
  // A vertical line has no usable slope, so its x is taken directly. Both cannot be vertical here,
  // as parallel lines have already returned.
  if (fmin(ca, cb) < eps) {
    if (cb < eps) x = {a1->x + dx, a1->y + tan(*angleA) * dx};
    else x = {a1->x, a1->y + dy - dx * tan(*angleB)};
  } else {
    const double ta = tan(*angleA), tb = tan(*angleB);
    // Catches angles near 0 and near 2 pi, which pass the first test although the lines are
    // parallel.
    if (fabs(ta - tb) < eps) return 0;
    const double u = (dy - tb * dx) / (ta - tb);
    x = {a1->x + u, a1->y + u * ta};
  }
  *out = x;
  const double la = distpd(a1, a2), lb = distpd(b1, b2);
  // A point on the line is within a segment when neither end is farther away than the segment is
  // long.
  return distpd(&x, a1) <= la && distpd(&x, a2) <= la && distpd(&x, b1) <= lb && distpd(&x, b2) <= lb ? 1 : 0;
}

static DPOINT* s_new(int n) { return n > 0 ? (DPOINT*)tk_malloc((unsigned)n * sizeof(DPOINT)) : nullptr; }

static void s_replace(DPOINT** points, DPOINT* fresh)
{
  if (*points) cl_free(*points);
  *points = fresh;
}

int SmoothTrackLine(int count, DPOINT** points, int window)
{
  if (window == 0 || count < 3 || !*points) return count;
  DPOINT* out = s_new(count);
  if (!out) return count;
  const DPOINT* p = *points;
  out[0] = p[0];
  out[count - 1] = p[count - 1];
  auto mean = [p](int i, int r) {
    DPOINT m = {0, 0};
    for (int k = i - r; k <= i + r; ++k) {
      m.x += p[k].x;
      m.y += p[k].y;
    }
    return DPOINT{m.x / (2 * r + 1), m.y / (2 * r + 1)};
  };
  for (int i = 1; i < count - 1; ++i) {
    // Five points around the first or last inner point would reach outside the array, so these use
    // three.
    const bool edge = i == 1 || i == count - 2;
    out[i] = mean(i, window == 1 || edge ? 1 : 2);
  }
  s_replace(points, out);
  return count;
}

static double s_turn(double d)
{
  if (d < -M_PI) d += TWO_PI;
  else if (d > M_PI) d -= TWO_PI;
  return d;
}

// Walks along the line and, at a crossing with a segment inside the window, goes on along that
// one. The sign of s and k is the direction: 7 heads forwards to p[7], -7 backwards along the same
// segment to p[6]. Without memory the line stays as it is.
int RemoveKnots(int count, DPOINT** points, double offset, int window)
{
  if (count < 4 || window < 3 || !*points) return count;
  DPOINT* out = s_new(2 * count + 1);
  double* A = (double*)tk_malloc((unsigned)(count - 1) * sizeof(double));
  if (!out || !A) {
    if (out) cl_free(out);
    if (A) cl_free(A);
    return count;
  }
  DPOINT* p = *points;
  for (int i = 0; i + 1 < count; ++i) A[i] = getazmd(&p[i], &p[i + 1]);
  int n = 0;
  out[n++] = p[0];
  out[n++] = p[1];
  double alpha = A[0], H = distpd(&out[0], &out[1]);
  int s = 1;
  for (;;) {
    DPOINT S = out[n - 2];
    const int m = abs(s);
    int k = s + 1;
    const int lo = m - window > 1 ? m - window : 1, hi = m + window < count - 1 ? m + window : count - 1;
    for (int j = lo; j < hi; ++j) {
      if (j == m - 1 || j == m || j == m + 1) continue;
      DPOINT X;
      if (!IntersectLines(&S, &out[n - 1], &alpha, &p[j - 1], &p[j], &A[j - 1], &X)) continue;
      const double d = distpd(&X, &S);
      // After a turn at a crossing S is that crossing, and the lower bound keeps the walk from
      // turning there again. H shrinks with each hit, so the one nearest to S remains.
      if (!(d > 1e-6 && d < H)) continue;
      out[n - 1] = X;
      H = d;
      // the turn from the crossed segment to the current one: an inner knot (its sign opposite
      // to the offset's) is cut by going on forwards along the crossed segment
      const double turn = s_turn(alpha - A[j - 1]);
      k = (turn < 0) != (offset < 0) ? j : -j;
    }
    // k is 0 once a backward walk has reached p[0]; the limit on n ends a walk that circles and
    // keeps it inside out.
    if (k == 0 || abs(k) > count - 1 || n >= 2 * count) break;
    DPOINT next;
    if (k > 0) {
      next = p[k];
      alpha = A[k - 1];
    } else {
      next = p[-k - 1];
      alpha = BTWNTWOPI(A[-k - 1] + M_PI);
    }
    out[n++] = next;
    H = distpd(&out[n - 2], &next);
    s = k;
  }
  cl_free(A);
  s_replace(points, out);
  return n;
}

// The offset point of p along angle - pi/2 (or -d along the bisector), kept when it moved.
static void s_emit(DPOINT* out, int* n, const DPOINT& p)
{
  if (*n == 0) out[(*n)++] = p;
  else AddNewTrackPoint(p.x, p.y, out, n);
}

void OffsetTrackPoints(FTC_CONTOUR* o)
{
  const int n = o->iRawCount;
  const double d = o->dblOffset;
  const DPOINT* P = o->pdptTrack;
  if (n <= 0 || !P) {
    o->iPointCount = 0;
    return;
  }
  // Two ends and up to three points for each inner one make at most 3 * n - 4.
  const int room = n == 1 || d == 0 ? n : 3 * n;
  DPOINT* out = s_new(room);
  if (!out) return;
  int k = 0;
  if (d == 0 || n == 1) {
    memcpy(out, P, (size_t)n * sizeof(DPOINT));  // one point has no direction: kept as it is
    k = n;
  } else {
    DPOINT q;
    double a = getazmd(&P[0], &P[1]);
    s_emit(out, &k, *dnewpt(&q, &P[0], a - M_PI_2, d));
    for (int i = 1; i + 1 < n && k < 3 * n - 3; ++i) {
      const double b = getazmd(&P[i], &P[i + 1]);
      const double t = s_turn(b - a);
      const double beta = BTWNTWOPI(a + (t + M_PI) / 2);
      // On the outside of a bend three points round the corner: with a = 0, t = pi/2 and d = 5
      // they lie 5 from P[i] at -90, -45 and 0 degrees. On a straight run they coincide and
      // AddNewTrackPoint keeps one.
      if ((t < 0) == (d < 0)) {
        s_emit(out, &k, *dnewpt(&q, &P[i], a - M_PI_2, d));
        s_emit(out, &k, *dnewpt(&q, &P[i], beta, -d));
        s_emit(out, &k, *dnewpt(&q, &P[i], b - M_PI_2, d));
      } else {
        s_emit(out, &k, *dnewpt(&q, &P[i], beta, -d));
      }
      a = b;
    }
    s_emit(out, &k, *dnewpt(&q, &P[n - 1], getazmd(&P[n - 2], &P[n - 1]) - M_PI_2, d));
  }
  s_replace(&o->pdptOffsetTrack, out);
  o->iOffsetCount = k;
  if (d == 0 || n == 1) return;
  // Knots are cut before the averaging, which would otherwise blend the points of a loop into the
  // line.
  o->iOffsetCount = RemoveKnots(o->iOffsetCount, &o->pdptOffsetTrack, d, o->iKnotWindow);
  o->iOffsetCount = SmoothTrackLine(o->iOffsetCount, &o->pdptOffsetTrack, o->iSmoothWindow);
}

// Spacing is the straight distance between new points, so a bent line may yield fewer than
// maxPoints. Without memory the result is 0 and the points stay.
int ReSampleToOriginalSpacing(int count, DPOINT** points, int maxPoints, double)
{
  if (count <= 0 || !*points) return 0;
  if (maxPoints < 1) return 0;
  DPOINT* p = *points;
  DPOINT* out = s_new(maxPoints);
  if (!out) return 0;
  double L = 0;
  for (int i = 1; i < count; ++i) L += distpd(&p[i - 1], &p[i]);
  const double step = L / maxPoints;
  out[0] = p[0];
  int i = 1, j = 1;
  double b = 0;
  while (i < count && j < maxPoints && step > 0) {
    const double a = distpd(&out[j - 1], &p[i]);
    if (a < step) {
      b = a;
      ++i;
    } else {
      const double seg = distpd(&p[i - 1], &p[i]);
      DPOINT q;
      // b is below step and a is not, so the divisor is positive. From (0, 0) to (10, 0) with
      // maxPoints 5, step is 2 and x runs 0, 2, 4, 6, 8.
      dnewpt(&q, &p[i - 1], getazmd(&p[i - 1], &p[i]), seg * (step - b) / (a - b));
      p[i - 1] = q;
      out[j++] = q;
      b = 0;
    }
  }
  // With part of the line left over, the last point moves to its end, in that example from 8 to
  // 10.
  if (i < count) out[j - 1] = p[count - 1];
  s_replace(points, out);
  return j;
}

// In place: x goes from easting to longitude, y from northing to latitude.
void ConvertUTMtoLatLon(DPOINT* p, int zone, int hemisphere)
{
  double lat = 0, lon = 0;
  UTMtoLL(UTM_WGS84, p->y, p->x, zone, hemisphere, &lat, &lon);
  p->x = lon;
  p->y = lat;
}

int ConvertLatLontoUTM(DPOINT* p, int zone, char* zoneText, int hemisphere)
{
  double northing = 0, easting = 0;
  LLtoUTM(UTM_WGS84, p->y, p->x, &northing, &easting, zone, zoneText, hemisphere);
  p->x = easting;
  p->y = northing;
  return 0;
}

int Convert_Geodetic_To_UTM(double latitude, double longitude, int zone, int* ownZone, void*, double* easting,
                            double* northing, int hemisphere)
{
  char text[4] = "";
  LLtoUTM(UTM_WGS84, latitude, longitude, northing, easting, zone, text, hemisphere);
  if (ownZone) *ownZone = atoi(text);
  return 0;
}

// ---- the card's local correction grid

namespace {
struct GridCell {
  bool held;
  double xMin, yMin, xMax, yMax, BASX, BASY, A1, B1, C1, A2, B2, C2;
};
GridCell s_cell;

bool s_contains(const GridCell& c, const DPOINT* p)
{
  return c.held && c.xMin <= p->x && p->x <= c.xMax && c.yMin <= p->y && p->y <= c.yMax;
}

// Reads the cell that holds p; false (nothing held) for any value the file cannot back.
bool s_loadCell(const DPOINT* p)
{
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, TVMPath, "LLTRAN.txt")) return false;
  FILE* f = db_fopen(path, "rb");
  if (!f) return false;
  char header[101] = {};
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  fseek(f, 0, SEEK_SET);
  const size_t got = fread(header, 1, 100, f);
  header[got] = 0;
  int columns = 0, recordLength = 0;
  double cw = 0, ch = 0, ox = 0, oy = 0;
  bool ok = length > 100 && sscanf(header, "%i %i %lf %lf %lf %lf", &columns, &recordLength, &cw, &ch, &ox, &oy) == 6 &&
            columns > 0 && recordLength > 0 && recordLength <= length && cw > 0 && ch > 0 && isfinite(cw) &&
            isfinite(ch) && isfinite(ox) && isfinite(oy);
  const double column = ok ? trunc((p->x - ox) / cw) : -1, row = ok ? trunc((p->y - oy) / ch) : -1;
  // Truncation also puts a point just short of the origin in column or row 0; the caller's
  // s_contains rejects it if the cell does not hold it.
  ok = ok && column >= 0 && row >= 0 && column < columns;
  // In double, so that a huge row cannot overflow. With 10 columns and 200-byte records, column 3
  // of row 2 starts at 23 * 200 + 100 = 4700.
  const double at = ok ? (column + row * columns) * recordLength + 100 : 0;
  ok = ok && at + recordLength <= (double)length;
  char* record = ok ? (char*)tk_malloc((unsigned)recordLength + 1) : nullptr;
  ok = record && fseek(f, (long)at, SEEK_SET) == 0 && fread(record, 1, (size_t)recordLength, f) == (size_t)recordLength;
  db_fclose(f);
  GridCell c = {};
  if (ok) {
    record[recordLength] = 0;
    double unused;
    ok = recordLength > 2 && sscanf(record + 2, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &c.xMin,
                                    &c.yMin, &c.xMax, &c.yMax, &c.BASX, &c.BASY, &c.A1, &c.B1, &c.C1, &c.A2, &c.B2,
                                    &c.C2, &unused) == 13;
    // sscanf accepts "inf" and "nan" as numbers, so a full count is not enough.
    for (double v : {c.xMin, c.yMin, c.xMax, c.yMax, c.BASX, c.BASY, c.A1, c.B1, c.C1, c.A2, c.B2, c.C2})
      ok = ok && isfinite(v);
  }
  if (record) cl_free(record);
  if (!ok) return false;
  c.held = true;
  s_cell = c;
  return true;
}
}  // namespace

void ConvertUTMtoLatLon_grid(DPOINT* p, int reload)
{
  // A failed load leaves no cell held, so from then on calls without reload return here with p
  // unchanged until one with reload succeeds.
  if (!reload && !s_cell.held) return;
  if (reload || !s_contains(s_cell, p)) {
    s_cell.held = false;
    if (!s_loadCell(p)) return;
  }
  if (!s_contains(s_cell, p)) return;
  const GridCell& c = s_cell;
  // Both differences are taken before p->x is overwritten, since the new y needs the old x as
  // well.
  const double x = p->x - c.BASX, y = p->y - c.BASY;
  p->x = c.A1 + x * c.B1 + y * c.C1;
  p->y = c.A2 + x * c.C2 + y * c.B2;
}
