// Follow-the-contour routes (see the header): the autopilot's route along one traced side and
// its highlight, the contour cell behind a route point, the least depth under the route, and
// the whole-contour update and extension. Routes are built in the navigation task; the least
// depth is asked from the autopilot's task too, so every build ends by publishing a copy of
// the route under a short lock of its own, which that query reads.
#include <math.h>
#include <string.h>

#include <mutex>

#include "l_mutex.h"
#include "l_utils.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

constexpr double ROUTE_SPACING = 8.0, ROUTE_TOLERANCE = 1.0;
constexpr double HL_SPACING = 25.0;
constexpr S32 HL_THINNED_MAX = 1024;
constexpr S32 ROUTE_PUBLISH_MAX = 60;
constexpr S32 SEGMENT_OFFSET_MIN = 10;  // a segment of this many cells or fewer is never offset
constexpr double DEPTH_M_PER_UNIT = 0.0125;

typedef S16 (*GRID)[DQSHM_SIZE];

// The route as last built, for the least-depth query.
static struct {
  std::mutex lock;
  S32 n = 0;
  double x[DPL_TRACE_POINTS], y[DPL_TRACE_POINTS];
} s_published;

static void s_publishRoute(void)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 n = f.s32Ind_D_Index < 0 ? 0 : f.s32Ind_D_Index > DPL_TRACE_POINTS ? DPL_TRACE_POINTS : f.s32Ind_D_Index;
  std::lock_guard<std::mutex> hold(s_published.lock);
  memcpy(s_published.x, f.dIndX, (size_t)n * sizeof *f.dIndX);
  memcpy(s_published.y, f.dIndY, (size_t)n * sizeof *f.dIndY);
  s_published.n = n;
}

static const S32* s_segX(S32 side) { return side == 1 ? MapGenerator_FTCData.s32IndX_A : MapGenerator_FTCData.s32IndX_B; }
static const S32* s_segY(S32 side) { return side == 1 ? MapGenerator_FTCData.s32IndY_A : MapGenerator_FTCData.s32IndY_B; }
static S32 s_segN(S32 side) { return side == 1 ? MapGenerator_FTCData.s32Ind_A_Index : MapGenerator_FTCData.s32Ind_B_Index; }

// Whole metres of an offset, toward zero; 0 for none that is a number.
static S32 s_wholeMetres(double d) { return isfinite(d) && fabs(d) < 1e6 ? (S32)trunc(d) : 0; }

static S32 s_loopWindow(S32 N, S32 off)
{
  const S32 a = N / 3, b = 4 * abs(off);
  const S32 w = a > b ? a : b;
  return w < N / 2 ? w : N / 2;
}

// The offset applied to a route along 'side': towards deeper water on side 1, the other way on
// side 2 (whose cells run the other way) unless the orientation was never decided.
static double s_sideOffset(S32 side, double dOffsetm)
{
  return side == 1 || MapGenerator_FTCData.s32FTCDirection == 0 ? dOffsetm : -dOffsetm;
}

// Smooths a list, moves it sideways and cuts out its loops, with or without the index list.
static void s_offsetList(double* x, double* y, S32* n, double dApplied, S32 window, bool bExt, const char* name)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  U_MAPGENERATOR_vSmoothAndGetHeading(x, y, f.dHeading, *n);
  log_me("[%d]%s: OffsetRoute %f\n", __LINE__, name, dApplied);
  U_MAPGENERATOR_vOffsetRoute(x, y, f.dHeading, *n, dApplied);
  if (bExt) U_MAPGENERATOR_vRemoveLoopsExt(x, y, n, window);
  else U_MAPGENERATOR_vRemoveLoops(x, y, n, window);
}

// Copies route points into a published list, reversed when asked.
static S32 s_publishPoints(const double* x, const double* y, S32 from, S32 n, bool bReverse, double* lat, double* lon)
{
  for (S32 i = 0; i < n; i++) {
    const S32 k = from + (bReverse ? n - 1 - i : i);
    U_MAPGENERATOR_vFtcPosition(x[k], y[k], &lat[i], &lon[i]);
  }
  return n;
}

// Thins the working list for the highlight: at most 1024 points remain.
static void s_thinHighlight(S32 s32Data0, const char* name)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  double tol = 0.5;
  U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, HL_SPACING, tol);
  for (double t : {1.0, 2.0, 4.0}) {
    if (f.s32Ind_T_Index <= HL_THINNED_MAX) break;
    tol = t;
    U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &f.s32Ind_T_Index, HL_SPACING, tol);
  }
  if (f.s32Ind_T_Index > HL_THINNED_MAX) f.s32Ind_T_Index = HL_THINNED_MAX;
  log_me("[%d]%s: FTC HL data, s32Data0: %d, s32DataD: %d, dXTEMax: %f\n", __LINE__, name, (int)s32Data0,
         (int)f.s32Ind_T_Index, tol);
}

// Publishes the working list's points from 'from' on as the highlight, spread evenly over the
// 120 of the lists with both ends kept when there are more.
static void s_publishHighlight(S32 from)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  DQShmFTCResult_Struct& r = DQShmFTCResult;
  const S32 n = f.s32Ind_T_Index - from;
  const S32 out = n < DQ_FTC_RESULT_POINTS ? n : DQ_FTC_RESULT_POINTS;
  for (S32 i = 0; i < out; i++) {
    const S32 k = from + (out == n ? i : (S32)((S64)i * (n - 1) / (out - 1)));
    U_MAPGENERATOR_vFtcPosition(f.dIndX_T[k], f.dIndY_T[k], &r.dLatHL[i], &r.dLonHL[i]);
  }
  r.s32FTCPointsHL = out > 0 ? out : 0;
}

// Appends cells of a segment to the working list as doubles, forwards or backwards.
static void s_appendCells(S32 side, bool bReverse, S32 count)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 *xs = s_segX(side), *ys = s_segY(side);
  for (S32 i = 0; i < count && f.s32Ind_T_Index < DPL_TRACE_POINTS; i++) {
    const S32 k = bReverse ? count - 1 - i : i;
    f.dIndX_T[f.s32Ind_T_Index] = xs[k], f.dIndY_T[f.s32Ind_T_Index] = ys[k];
    f.s32Ind_T_Index++;
  }
}

// ---- The route along one side ----

BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  DQShmFTCResult_Struct& r = DQShmFTCResult;
  f.s32FTCSideSelected = s32Section;
  r.s32FTCStatus = DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT;
  f.s32Ind_D_Index = 0, f.s32IndIndex_Index = 0;
  const S32 side = s32Section == 1 ? 1 : 2;
  const S32 N = s_segN(side);
  for (S32 i = 0; i < N; i++) f.dIndX[i] = s_segX(side)[i], f.dIndY[i] = s_segY(side)[i], f.s32IndIndex[i] = i;
  f.s32Ind_D_Index = f.s32IndIndex_Index = N;
  const S32 off = s_wholeMetres(dOffsetm);
  const S32 window = s_loopWindow(N, off);
  log_me("[%d]%s: FTC, s32MaxDeLoopRange: %d\n", __LINE__, __func__, (int)window);
  if (N > SEGMENT_OFFSET_MIN && abs(off) >= 1) {
    const double applied = s_sideOffset(side, dOffsetm);
    s_offsetList(f.dIndX, f.dIndY, &f.s32Ind_D_Index, applied, window, true, __func__);
    r.bFTCRouteHasOffset = TRUE, r.dFTCRouteOffsetm = applied;
  } else {
    r.bFTCRouteHasOffset = FALSE, r.dFTCRouteOffsetm = 0.0;
  }
  U_MAPGENERATOR_vDecimateRouteExt(f.dIndX, f.dIndY, &f.s32Ind_D_Index, ROUTE_SPACING, ROUTE_TOLERANCE);
  S32 n = f.s32Ind_D_Index;
  if (f.bFTCIsLoop) n = (n + 1) / 2;
  if (n > ROUTE_PUBLISH_MAX) n = ROUTE_PUBLISH_MAX;
  log_me("[%d]%s: s32FTCSideSelected %d\n", __LINE__, __func__, (int)f.s32FTCSideSelected);
  const bool reverse = s32Direction < 0;
  if (side == 1) {
    r.s32FTCPointsA = s_publishPoints(f.dIndX, f.dIndY, 0, n, reverse, r.dLatA, r.dLonA), r.s32FTCPointsB = 0;
  } else {
    r.s32FTCPointsB = s_publishPoints(f.dIndX, f.dIndY, 0, n, reverse, r.dLatB, r.dLonB), r.s32FTCPointsA = 0;
  }
  r.s32FTCPointsHL = 0, f.s32Ind_T_Index = 0;
  S32 m = N;
  if (n != f.s32Ind_D_Index && f.s32IndIndex[n] < N) m = f.s32IndIndex[n];
  s_appendCells(side, false, m);
  s_thinHighlight(m, __func__);
  s_publishHighlight(0);
  log_me("[%d]%s: side: %d\n", __LINE__, __func__, (int)s32Section);
  s_publishRoute();
  return TRUE;
}

// The route point nearest a position (the first of equal distances); its distance.
static S32 s_nearestRoutePoint(double dLat, double dLong, double* pdX, double* pdY, double* pdDist)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  U_MAPGENERATOR_vFtcGridPoint(dLat, dLong, pdX, pdY);
  S32 best = 0;
  double bestD = INFINITY;
  for (S32 i = 0; i < f.s32Ind_D_Index && i < DPL_TRACE_POINTS; i++) {
    const double d = hypot(f.dIndX[i] - *pdX, f.dIndY[i] - *pdY);
    if (d < bestD) bestD = d, best = i;
  }
  *pdDist = bestD;
  return best;
}

BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dNewPointLat, double dNewPointLon, double* dOriginalPointLat,
                                         double* dOriginalPointLong)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 side = f.s32FTCSideSelected;
  if (side != 1 && side != 2) return FALSE;
  double x, y, d;
  S32 index = s_nearestRoutePoint(dNewPointLat, dNewPointLon, &x, &y, &d);
  const S32 N = s_segN(side);
  if (index >= N) index = 0;
  const S32 j = f.s32IndIndex[index];
  if (j < 0 || j >= N) return FALSE;  // no route built along this side
  U_MAPGENERATOR_vFtcPosition(s_segX(side)[j], s_segY(side)[j], dOriginalPointLat, dOriginalPointLong);
  return TRUE;
}

// ---- Least depth under the route ----

// The least raw depth above 0 of the cells along the segment from (x0, y0) to (x1, y1), every
// cell it passes sampled; 'least' keeps the running value.
static void s_leastAlong(GRID d, double x0, double y0, double x1, double y1, S32* least)
{
  const double len = hypot(x1 - x0, y1 - y0);
  const S32 steps = isfinite(len) && len < 2048.0 ? (S32)ceil(len * 2.0) : 0;
  for (S32 s = 0; s <= steps; s++) {
    const double t = steps ? (double)s / steps : 0.0;
    const double px = trunc(x0 + (x1 - x0) * t + 0.5), py = trunc(y0 + (y1 - y0) * t + 0.5);
    if (!(px >= 1 && px <= 1022 && py >= 1 && py <= 1022)) continue;
    const S32 v = U_MAPGENERATOR_s16Depth(d[(S32)px][(S32)py]);
    if (v > 0 && v < *least) *least = v;
  }
}

BOOLEAN U_MAPGENERATOR_bGetFtcMinimumDepth(double* pdMinDepth)
{
  if (!pdMinDepth) return FALSE;
  *pdMinDepth = 0.0;
  S32 least = 9999999;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  {
    std::lock_guard<std::mutex> hold(s_published.lock);
    GRID d = U_MAPGENERATOR_pFtcDepth();
    const S32 n = s_published.n;
    for (S32 i = 0; i < n; i++) {
      const S32 j = i + 1 < n ? i + 1 : i;
      s_leastAlong(d, s_published.x[i], s_published.y[i], s_published.x[j], s_published.y[j], &least);
    }
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  if (least == 9999999) return FALSE;
  *pdMinDepth = least * DEPTH_M_PER_UNIT;
  return TRUE;
}

// ---- The whole contour ----

BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  DQShmFTCResult_Struct& r = DQShmFTCResult;
  r.s32FTCStatus = DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT;
  if (!bOffsetChange) f.s32FTCSideSelected = s32Section;
  f.s32Ind_D_Index = 0;
  const S32 side = f.s32FTCSideSelected == 1 ? 1 : 2, other = 3 - side;
  const bool loop = f.bFTCIsLoop;
  S32 D = s_segN(side);
  for (S32 i = 0; i < D; i++) f.dIndX[i] = s_segX(side)[i], f.dIndY[i] = s_segY(side)[i];
  const S32 off = s_wholeMetres(dOffsetm);
  const S32 window = s_loopWindow(D, off);
  log_me("[%d]%s: FTC, s32MaxDeLoopRange: %d\n", __LINE__, __func__, (int)window);
  if (D > SEGMENT_OFFSET_MIN && abs(off) >= 1) {
    const double applied = s_sideOffset(side, dOffsetm);
    s_offsetList(f.dIndX, f.dIndY, &D, applied, window, false, __func__);
    r.bFTCRouteHasOffset = TRUE, r.dFTCRouteOffsetm = applied;
  } else {
    r.bFTCRouteHasOffset = FALSE, r.dFTCRouteOffsetm = 0.0;
  }
  U_MAPGENERATOR_vDecimateRoute(f.dIndX, f.dIndY, &D, ROUTE_SPACING, ROUTE_TOLERANCE);
  S32 T = 0;
  if (!loop) {
    f.s32Ind_T_Index = 0;
    s_appendCells(other, false, s_segN(other));
    T = f.s32Ind_T_Index;
    // the other side moves the other way: dOffsetm along side 2; along side 1 -dOffsetm, or
    // dOffsetm when the orientation was never decided
    const double otherOffset = side == 2 || f.s32FTCDirection == 0 ? dOffsetm : -dOffsetm;
    if (T > 9 && abs(off) >= 1) s_offsetList(f.dIndX_T, f.dIndY_T, &T, otherOffset, window, false, __func__);
    U_MAPGENERATOR_vDecimateRoute(f.dIndX_T, f.dIndY_T, &T, ROUTE_SPACING, ROUTE_TOLERANCE);
    if (T > DPL_TRACE_POINTS - D) T = DPL_TRACE_POINTS - D;  // the route's list holds both
    // the other side reversed ahead of the chosen one
    memmove(f.dIndX + T, f.dIndX, (size_t)D * sizeof *f.dIndX);
    memmove(f.dIndY + T, f.dIndY, (size_t)D * sizeof *f.dIndY);
    for (S32 i = 0; i < T; i++) f.dIndX[i] = f.dIndX_T[T - 1 - i], f.dIndY[i] = f.dIndY_T[T - 1 - i];
    log_me("[%d%s: FTC, merge processed arrays, total: %d, inserted points: %d\n", __LINE__, __func__, (int)(D + T),
           (int)T);
  }
  f.s32Ind_D_Index = D + T;
  S32 n = loop ? (D + 1) / 2 : D;
  if (n > ROUTE_PUBLISH_MAX) n = ROUTE_PUBLISH_MAX;
  log_me("[%d]%s: s32FTCSideSelected %d\n", __LINE__, __func__, (int)f.s32FTCSideSelected);
  if (side == 1) {
    r.s32FTCPointsA = s_publishPoints(f.dIndX, f.dIndY, T, n, false, r.dLatA, r.dLonA), r.s32FTCPointsB = 0;
  } else {
    r.s32FTCPointsB = s_publishPoints(f.dIndX, f.dIndY, T, n, false, r.dLatB, r.dLonB), r.s32FTCPointsA = 0;
  }
  s_publishRoute();
  if (!bOffsetChange) {
    // from the far end of the other side through the start cell to the far end of this one
    f.s32Ind_T_Index = 0;
    if (!loop) s_appendCells(other, true, s_segN(other));
    s_appendCells(side, false, s_segN(side));
    s_thinHighlight(f.s32Ind_T_Index, __func__);
    // published from the start cell outwards, as along one side: from the thinned point
    // nearest the start cell (the first of equal distances)
    S32 from = 0;
    double best = INFINITY;
    for (S32 i = 0; i < f.s32Ind_T_Index && !loop; i++) {
      const double d = hypot(f.dIndX_T[i] - s_segX(side)[0], f.dIndY_T[i] - s_segY(side)[0]);
      if (d < best) best = d, from = i;
    }
    s_publishHighlight(from);
  }
  log_me("[%d]%s: side: %d\n", __LINE__, __func__, (int)f.s32FTCSideSelected);
  return TRUE;
}

BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double dLat, double dLong, S32 s32Direction)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  DQShmFTCResult_Struct& r = DQShmFTCResult;
  const S32 side = f.s32FTCSideSelected;
  const bool against = (side == 1 && s32Direction < 0) || (side == 2 && s32Direction > 0);
  if (against) log_me("[%d]%s: reverse!\n", __LINE__, __func__);
  r.s32FTCStatus = DQ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT;
  double x, y, dist;
  const S32 P = s_nearestRoutePoint(dLat, dLong, &x, &y, &dist);
  log_me("[%d]%s: index X: %f, Y: %f, dDistMin: %f, s32IndMin: %d\n", __LINE__, __func__, x, y, dist, (int)P);
  const S32 D = f.s32Ind_D_Index;
  double* lat = side == 1 ? r.dLatA : r.dLatB;
  double* lon = side == 1 ? r.dLonA : r.dLonB;
  S32 n = 0;
  if (!f.bFTCIsLoop) {
    if (D == 0 || (!against && P == D - 1) || (against && P == 0)) {
      r.s32FTCPointsA = r.s32FTCPointsB = 0;
      log_me("[%d]%s: no data left\n", __LINE__, __func__);
      return TRUE;
    }
    if (!against) {
      n = s_publishPoints(f.dIndX, f.dIndY, P, D - P < ROUTE_PUBLISH_MAX ? D - P : ROUTE_PUBLISH_MAX, false, lat, lon);
    } else {
      const S32 low = P - (ROUTE_PUBLISH_MAX - 1) > 0 ? P - (ROUTE_PUBLISH_MAX - 1) : 0;
      n = s_publishPoints(f.dIndX, f.dIndY, low, P - low + 1, true, lat, lon);
    }
  } else if (D > 0) {
    // a loop: the window wraps past the end (which equals the first point) onto the second lap
    S32 want = (D + 1) / 2;
    if (want > ROUTE_PUBLISH_MAX) want = ROUTE_PUBLISH_MAX;
    S32 first = 0, k = P;
    for (; n < want; n++) {
      if (n > 0) {
        k += against ? -1 : 1;
        if (!against && k >= D) {
          if (!first) first = n;
          k = D > 1 ? 1 : 0;
        } else if (against && k < 0) {
          if (!first) first = n;
          k = D > 1 ? D - 2 : 0;
        }
      }
      U_MAPGENERATOR_vFtcPosition(f.dIndX[k], f.dIndY[k], &lat[n], &lon[n]);
    }
    if (first) log_me("[%d]%s: second lap, s32Data: %d, s32Data2: %d\n", __LINE__, __func__, (int)first, (int)(n - first));
  }
  if (side == 1) r.s32FTCPointsA = n, r.s32FTCPointsB = 0;
  else r.s32FTCPointsB = n, r.s32FTCPointsA = 0;
  return TRUE;
}
