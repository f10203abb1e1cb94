// Route shaping of a traced contour: loops cut out, the line thinned, smoothed with a heading
// at every point and moved sideways (see the header); the tracer's state. Everything works in
// place on the caller's arrays; the Ext forms carry the tracer's point-to-cell index along.
#include <math.h>
#include <string.h>

#include "l_utils.h"
#include "u_mapgenerator.h"

MapGenerator_FTCData_Struct MapGenerator_FTCData;

constexpr double EDGE_SLACK = 0.01;  // a crossing this far past a segment's end still counts
constexpr double DEG_PER_RAD = 57.29577951308232;

static bool s_countOk(S32 n) { return n >= 0 && n <= DPL_TRACE_POINTS; }

// Removes points [from, to) by moving the rest down, with their index entries when given; the
// new count.
static S32 s_remove(double* x, double* y, S32* idx, S32 n, S32 from, S32 to)
{
  memmove(x + from, x + to, (size_t)(n - to) * sizeof *x);
  memmove(y + from, y + to, (size_t)(n - to) * sizeof *y);
  if (idx) memmove(idx + from, idx + to, (size_t)(n - to) * sizeof *idx);
  return n - (to - from);
}

static bool s_within(double v, double a, double b)
{
  const double lo = a < b ? a : b, hi = a < b ? b : a;
  return v > lo - EDGE_SLACK && v < hi + EDGE_SLACK;
}

// ---- Loops ----

// The crossing of segments A (a0, a1) and B (b0, b1) when it lies on both; parallel lines
// (collinear ones too) never cross.
static bool s_crossing(const double* x, const double* y, S32 a0, S32 a1, S32 b0, S32 b1, double* px, double* py)
{
  const double D = (y[b0] - y[b1]) * (x[a0] - x[a1]) + (x[b1] - x[b0]) * (y[a0] - y[a1]);
  if (trunc(D) == 0.0 || !isfinite(D)) return false;
  const double cA = x[a0] * y[a1] - x[a1] * y[a0], cB = y[b0] * x[b1] - x[b0] * y[b1];
  *px = ((x[b0] - x[b1]) * cA + cB * (x[a0] - x[a1])) / D;
  *py = ((y[b0] - y[b1]) * cA + cB * (y[a0] - y[a1])) / D;
  return s_within(*px, x[a0], x[a1]) && s_within(*py, y[a0], y[a1]) && s_within(*px, x[b0], x[b1]) &&
         s_within(*py, y[b0], y[b1]);
}

static void s_removeLoops(double* pdIndX, double* pdIndY, S32* idx, S32* s32DataIn, S32 s32MaxDeLoopRange,
                          const char* name)
{
  if (!pdIndX || !pdIndY || !s32DataIn || !s_countOk(*s32DataIn)) return;
  S32 n = *s32DataIn;
  log_me("[%d]%s: s32Data in: %d\n", __LINE__, name, (int)n);
  if (n <= 4) return;
  S32 L = s32MaxDeLoopRange;
  for (S32 k = 2; k - 1 < n - 3; k++, L++) {
    for (S32 j = L < n - 1 ? L : n - 1; j >= k + 1; j--) {
      double px, py;
      if (!s_crossing(pdIndX, pdIndY, k - 2, k - 1, j - 1, j, &px, &py)) continue;
      log_me("[%d]%s: Loop, i: %d, j: %d\n", __LINE__, name, (int)(k - 2), (int)j);
      pdIndX[k - 1] = px, pdIndY[k - 1] = py;
      n = s_remove(pdIndX, pdIndY, idx, n, k, j);
      break;
    }
  }
  *s32DataIn = n;
  log_me("[%d]%s: Loop, s32Data out: %d\n", __LINE__, name, (int)n);
}

void U_MAPGENERATOR_vRemoveLoops(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange)
{
  s_removeLoops(pdIndX, pdIndY, nullptr, s32DataIn, s32MaxDeLoopRange, __func__);
}

void U_MAPGENERATOR_vRemoveLoopsExt(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  s_removeLoops(pdIndX, pdIndY, f.s32IndIndex, s32DataIn, s32MaxDeLoopRange, __func__);
  if (s32DataIn) f.s32IndIndex_Index = *s32DataIn;
}

// ---- Thinning ----

// Whether the chord from l to k is too long or passes an intermediate point too far off.
static bool s_chordRejected(const double* x, const double* y, S32 l, S32 k, double dMaxDist, double dMaxXTrackError)
{
  const double dx = x[k] - x[l], dy = y[k] - y[l], ds = sqrt(dx * dx + dy * dy);
  if (ds > dMaxDist) return true;
  for (S32 m = l + 1; m < k; m++) {
    double e = (dx / ds) * (y[m] - y[l]) - (dy / ds) * (x[m] - x[l]);
    if (isnan(e)) e = 0.0;  // a chord of length 0
    if (fabs(trunc(e)) > dMaxXTrackError) return true;
  }
  return false;
}

static void s_decimate(double* pdIndX, double* pdIndY, S32* idx, S32* ps32DataIn, double dMaxDist,
                       double dMaxXTrackError, const char* name)
{
  if (!pdIndX || !pdIndY || !ps32DataIn || !s_countOk(*ps32DataIn)) return;
  S32 n = *ps32DataIn;
  log_me("[%d]%s: s32Data in: %d\n", __LINE__, name, (int)n);
  if (n <= 4) return;
  S32 l = 0, k = 2;
  while (k < n) {
    if (k < l + 2) {
      k++;
      continue;
    }
    if (s_chordRejected(pdIndX, pdIndY, l, k, dMaxDist, dMaxXTrackError)) {
      n = s_remove(pdIndX, pdIndY, idx, n, l + 1, k - 1);  // P[k - 1] stays
      l++;
      k = l + 2;
    } else if (k == n - 1) {
      n = s_remove(pdIndX, pdIndY, idx, n, l + 1, k);
      break;
    } else {
      k++;
    }
  }
  *ps32DataIn = n;
  log_me("[%d]%s: s32Data out: %d\n", __LINE__, name, (int)n);
}

void U_MAPGENERATOR_vDecimateRoute(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                   double dMaxXTrackError)
{
  s_decimate(pdIndX, pdIndY, nullptr, ps32DataIn, dMaxDist, dMaxXTrackError, __func__);
}

void U_MAPGENERATOR_vDecimateRouteExt(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                      double dMaxXTrackError)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  s_decimate(pdIndX, pdIndY, f.s32IndIndex, ps32DataIn, dMaxDist, dMaxXTrackError, __func__);
  if (ps32DataIn) f.s32IndIndex_Index = *ps32DataIn;
}

// ---- Smoothing and headings ----

static void s_smooth(double* p, S32 n, bool bLoop)
{
  const double a = 1.0 - 0.7, b = 0.7;
  const double S = bLoop ? p[n - 2] : 3 * p[0] - 2 * p[1];
  const double E = bLoop ? p[1] : 3 * p[n - 1] - 2 * p[n - 2];
  double s = S;
  for (S32 i = 0; i < n; i++) s = p[i] = a * p[i] + b * s;
  const double t = a * E + b * s;
  p[n - 1] = a * p[n - 1] + b * t;
  for (S32 i = n - 2; i >= 0; i--) p[i] = a * p[i] + b * p[i + 1];
}

static double s_heading(double dx, double dy)
{
  if (dx == 0.0) return dy > 0.0 ? 90.0 : 270.0;
  const double g = atan(fabs(dy / dx)) * DEG_PER_RAD;
  if (dx < 0.0) return dy > 0.0 ? 180.0 - g : 180.0 + g;
  return dy > 0.0 ? g : 360.0 - g;
}

void U_MAPGENERATOR_vSmoothAndGetHeading(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data)
{
  // three points at least: the ends read P[n - 3] and P[n - 2]
  if (!pdIndX || !pdIndY || !pdHeading || s32Data < 3 || s32Data > DPL_TRACE_POINTS) return;
  const S32 n = s32Data;
  const bool loop = MapGenerator_FTCData.bFTCIsLoop;
  s_smooth(pdIndX, n, loop);
  s_smooth(pdIndY, n, loop);
  for (S32 i = 0; i < n; i++) {
    S32 to = i + 1, from = i - 1;
    if (i == 0) to = loop ? 1 : 2, from = loop ? n - 1 : 0;
    if (i == n - 1) to = loop ? 0 : n - 1, from = loop ? n - 2 : n - 3;
    pdHeading[i] = s_heading(pdIndX[to] - pdIndX[from], pdIndY[to] - pdIndY[from]);
  }
}

void U_MAPGENERATOR_vOffsetRoute(double* pdIndX, double* pdIndY, const double* pdHeading, S32 s32Data, double dOffset)
{
  if (!pdIndX || !pdIndY || !pdHeading || !s_countOk(s32Data)) return;
  for (S32 i = 0; i < s32Data; i++) {
    const double a = (pdHeading[i] + 90.0) / DEG_PER_RAD;
    pdIndX[i] += cos(a) * dOffset;
    pdIndY[i] += sin(a) * dOffset;
  }
}
