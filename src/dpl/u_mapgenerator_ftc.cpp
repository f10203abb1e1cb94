// Follow-the-contour (see the header): the tracer's records, the conversions between positions
// and grid cells, the depth and hardness contour searches and the tracing of a contour into two
// segments, published as two polylines. Runs in the navigation task; the searches and the trace
// hold RES_DPL_BUFFER while they read the grid and use its idle depth half as the marker map.
#include <math.h>
#include <string.h>

#include "l_mutex.h"
#include "l_utils.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

DQShmFTCResult_Struct DQShmFTCResult;

constexpr double DEG_PER_M = 8.99462786704589e-6;  // 1 / MAPGEN_M_PER_DEG
constexpr S32 CENTRE = MAPGEN_CENTRE_CELL;
constexpr S32 CELL_MIN = 1, CELL_MAX = 1022;  // candidates keep a neighbour on every side
constexpr S16 MARK_FREE = 0, MARK_CONTOUR = 1;  // zero as an emptied half holds it
constexpr S32 MIN_SPAN = 8;           // a contour within this many cells each way is too small
constexpr S32 PUBLISH_STEP = 7;       // cells between published points
constexpr S32 PUBLISH_MAX = 60;
constexpr S32 PUBLISH_MIN_CELLS = 11;

typedef S16 (*GRID)[DQSHM_SIZE];

static const char TRACE_NAME[] = "U_MAPGENERATOR_bTraceFTCContour";  // the trace's log lines

static double s_rad(double deg) { return deg * M_PI / 180.0; }
static bool s_usable(S32 x, S32 y) { return x >= CELL_MIN && x <= CELL_MAX && y >= CELL_MIN && y <= CELL_MAX; }

GRID U_MAPGENERATOR_pFtcDepth(void) { return U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray); }
static GRID s_bt(void) { return U_MAPGENERATOR_pBottomLayer(DQShmGrid.s32CurrentArray); }
static S32 s_tracePair(void) { return DQShmGrid.s32CurrentArray ? 0 : 1; }
static GRID s_traceMap(void) { return U_MAPGENERATOR_pDepthHalf(s_tracePair()); }
// The depth of cell (x, y) of the current half (1/80 m, -1 none).
static S32 s_dep(GRID d, S32 x, S32 y) { return U_MAPGENERATOR_s16Depth(d[x][y]); }

BOOLEAN U_MAPGENERATOR_bFtcCellOf(double dLat, double dLong, S32* ps32X, S32* ps32Y)
{
  const MapGenerator_Struct& g = MapGenerator;
  const double x = (dLong - g.dMapCenterLong) * MAPGEN_M_PER_DEG * cos(s_rad(g.dMapCenterLat)) + 507.5;
  const double y = (g.dMapCenterLat - dLat) * MAPGEN_M_PER_DEG + 507.5;
  // checked before the conversion: far positions would not fit an S32
  if (!(x >= 0.0 && x < (double)DQSHM_SIZE && y >= 0.0 && y < (double)DQSHM_SIZE)) return FALSE;
  *ps32X = (S32)trunc(x), *ps32Y = (S32)trunc(y);
  return TRUE;
}

void U_MAPGENERATOR_vFtcPosition(double dX, double dY, double* pdLat, double* pdLong)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  *pdLat = f.dFTCRefLat + (CENTRE - dY) * DEG_PER_M;
  *pdLong = f.dFTCRefLong + (dX - CENTRE) / (MAPGEN_M_PER_DEG * cos(s_rad(f.dFTCRefLat)));
}

void U_MAPGENERATOR_vFtcGridPoint(double dLat, double dLong, double* pdX, double* pdY)
{
  const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  *pdY = CENTRE + (f.dFTCRefLat - dLat) * MAPGEN_M_PER_DEG;
  *pdX = CENTRE + (dLong - f.dFTCRefLong) * MAPGEN_M_PER_DEG * cos(s_rad(f.dFTCRefLat));
}

// ---- Depth levels ----

// The level index of raw values: trunc((raw + K) / (interval x 80)), K the offset x 80 taken in
// single precision as the logged depths are.
struct Levels {
  double K = 0.0, inv = 0.0;
  bool ok = false;
  Levels(double dContourIntervals, float fDptOffset)
  {
    K = (double)(fDptOffset * 80.0f);
    inv = 1.0 / (dContourIntervals * 80.0);
    // bounded so that every level of an S16 value fits an S32
    ok = isfinite(K) && fabs(K) < 1e5 && isfinite(inv) && inv > 0.0 && inv < 1e4;
  }
  S32 of(S32 raw) const { return (S32)trunc((raw + K) * inv); }
};

// ---- Searches ----

// A cell of the search order: the 5 x 5 spiral, then the rings of radius 3, 4 and 5.
static void s_ring(S32 r, S32 i, S32* dx, S32* dy)
{
  // from (-r, 0) up x = -r, along y = r, down x = r, back along y = -r, up x = -r to (-r, -1)
  const S32 side = 2 * r;
  if (i <= r) { *dx = -r, *dy = i; return; }
  i -= r;
  if (i <= side) { *dx = -r + i, *dy = r; return; }
  i -= side;
  if (i <= side) { *dx = r, *dy = r - i; return; }
  i -= side;
  if (i <= side) { *dx = r - i, *dy = -r; return; }
  i -= side;
  *dx = -r, *dy = -r + i;
}

static S32 s_searchCount(void) { return MAPGEN_TILES + 24 + 32 + 40; }

static void s_searchCell(S32 k, S32* dx, S32* dy)
{
  if (k < MAPGEN_TILES) {
    *dx = MapGenerator.s8TileSeqX[k], *dy = MapGenerator.s8TileSeqY[k];
    return;
  }
  k -= MAPGEN_TILES;
  for (S32 r = 3; r <= 5; r++) {
    if (k < 8 * r) return s_ring(r, k, dx, dy);
    k -= 8 * r;
  }
}

// The first steps alike: the cursor cell, logged; the mode cleared; FALSE outside the gridded box.
static BOOLEAN s_cursorCell(double dLat, double dLong, S32* ps32X, S32* ps32Y, const char* name)
{
  MapGenerator_FTCData.s32ActiveTraceMode = DQ_FOLLOW_CONTOUR_TRACEMODE_NONE;
  if (!U_MAPGENERATOR_bFtcCellOf(dLat, dLong, ps32X, ps32Y)) {
    log_me("[%d]%s: FTC cursor off the main grid\n", __LINE__, name);
    return FALSE;
  }
  log_me("[%d]%s: FTC cursor, index on main grid: %d, %d\n", __LINE__, name, (int)*ps32X, (int)*ps32Y);
  const S16* r = MapGenerator.s16M2MRange;
  return *ps32X >= r[0] && *ps32X < r[1] && *ps32Y >= r[2] && *ps32Y < r[3];
}

static bool s_depthContourCell(GRID d, const Levels& lv, S32 x, S32 y, S32* ps32Level)
{
  const S32 raw = s_dep(d, x, y);
  if (raw == -1 || raw + lv.K <= 0.0) return false;
  const S32 L = lv.of(raw);
  if (L < lv.of(s_dep(d, x - 1, y)) || L < lv.of(s_dep(d, x + 1, y)) || L < lv.of(s_dep(d, x, y + 1)) ||
      L < lv.of(s_dep(d, x, y - 1))) {
    *ps32Level = L;
    return true;
  }
  return false;
}

BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double dContourIntervals, float fDptOffset)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  S32 x = 0, y = 0;
  BOOLEAN found = FALSE;
  const Levels lv(dContourIntervals, fDptOffset);
  if (s_cursorCell(dLat, dLong, &x, &y, __func__) && DQShmGrid.bValid && lv.ok) {
    GRID d = U_MAPGENERATOR_pFtcDepth();
    for (S32 k = 0; k < s_searchCount() && !found; k++) {
      S32 dx = 0, dy = 0, L = 0;
      s_searchCell(k, &dx, &dy);
      const S32 cx = x + dx, cy = y + dy;
      if (!s_usable(cx, cy) || !s_depthContourCell(d, lv, cx, cy, &L)) continue;
      MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
      f.s32HitX = cx, f.s32HitY = cy, f.s32FTCContourMultiplier = L;
      f.s32ActiveTraceMode = DQ_FOLLOW_CONTOUR_TRACEMODE_2D;
      log_me("FTC closest contour, index on main grid: %d, %d, depth: %f\n", (int)cx, (int)cy,
             (s_dep(d, cx, cy) + lv.K) * 0.0125);
      found = TRUE;
    }
    if (!found) log_me("FTC no close contour found in 5x5 patch\n");
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return found;
}

BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32 s32BTDisplayMinRange)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  S32 x = 0, y = 0;
  BOOLEAN found = FALSE;
  if (s_cursorCell(dLat, dLong, &x, &y, __func__) && DQShmGrid.bValidBT) {
    GRID b = s_bt();
    const S32 h = b[x][y];
    if (h >= 0) {
      found = h >= s32BTDisplayMinRange;
      for (S32 k = 0; k < MAPGEN_TILES && !found; k++) {
        const S32 cx = x + MapGenerator.s8TileSeqX[k], cy = y + MapGenerator.s8TileSeqY[k];
        found = s_usable(cx, cy) && b[cx][cy] > s32BTDisplayMinRange;
      }
      if (found) {
        MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
        f.s32HitX = x, f.s32HitY = y, f.s32FTCContourMultiplier = h;
        f.s32ActiveTraceMode = DQ_FOLLOW_CONTOUR_TRACEMODE_BT;
        log_me("FTC BT contour, index on main grid: %d, %d, BT: %d \n", (int)x, (int)y, (int)h);
      } else {
        log_me("FTC no BT contour found \n");
      }
    }
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return found;
}

S32 U_MAPGENERATOR_s32GetActiveTraceMode(void) { return MapGenerator_FTCData.s32ActiveTraceMode; }

// ---- Tracing ----

// Marks the contour's cells in the trace map; their number.
static S32 s_mark(GRID m, bool bDepth, S32 mult, const Levels& lv)
{
  U_MAPGENERATOR_vEmptyDepthHalf(s_tracePair());  // MARK_FREE everywhere
  const S16* r = MapGenerator.s16M2MRange;
  const S32 x0 = r[0] > 1 ? r[0] : 1, x1 = r[1] < CELL_MAX ? r[1] : CELL_MAX;
  const S32 y0 = r[2] > 1 ? r[2] : 1, y1 = r[3] < CELL_MAX ? r[3] : CELL_MAX;
  U_MAPGENERATOR_vDepthHalfWritten(s_tracePair(), x0, x1, y0, y1);
  S32 n = 0;
  if (bDepth) {
    GRID d = U_MAPGENERATOR_pFtcDepth();
    for (S32 x = x0; x < x1; x++)
      for (S32 y = y0; y < y1; y++) {
        const S32 raw = s_dep(d, x, y);
        if (raw == -1 || raw + lv.K <= 0.0 || lv.of(raw) != mult) continue;
        if (mult < lv.of(s_dep(d, x - 1, y)) || mult < lv.of(s_dep(d, x + 1, y)) || mult < lv.of(s_dep(d, x, y - 1)) ||
            mult < lv.of(s_dep(d, x, y + 1)))
          m[x][y] = MARK_CONTOUR, n++;
      }
  } else {
    GRID b = s_bt();
    for (S32 x = x0; x < x1; x++)
      for (S32 y = y0; y < y1; y++) {
        const S32 raw = b[x][y];
        if (raw == -1 || raw > mult) continue;
        if (mult < b[x - 1][y] || mult < b[x + 1][y] || mult < b[x][y - 1] || mult < b[x][y + 1])
          m[x][y] = MARK_CONTOUR, n++;
      }
  }
  return n;
}

struct Step {
  S32 dx, dy;
};
static const Step s_general[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
static const Step s_firstStep[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
// On the start cell's upper half-ring: candidates by the current cell's place on it.
static const struct {
  Step at;
  S32 n;
  Step next[6];
} s_ringSteps[] = {
    {{1, 0}, 3, {{0, 1}, {1, 0}, {1, 1}}},
    {{1, 1}, 6, {{-1, 0}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}},
    {{0, 1}, 4, {{-1, 0}, {1, 1}, {0, 1}, {-1, 1}}},
    {{-1, 1}, 4, {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
};

// Follows marked cells from the segment's last cell, taking each; the new count.
static S32 s_follow(GRID m, S32* xs, S32* ys, S32 n, bool bFromStart)
{
  const S32 sx = xs[0], sy = ys[0];
  bool onRing = bFromStart;
  while (n < DPL_TRACE_POINTS) {
    const S32 cx = xs[n - 1], cy = ys[n - 1];
    const Step* cand = s_general;
    S32 count = 8;
    if (onRing) {
      onRing = false;
      if (n == 1) {
        cand = s_firstStep, count = 4, onRing = true;
      } else {
        for (const auto& r : s_ringSteps)
          if (cx - sx == r.at.dx && cy - sy == r.at.dy) cand = r.next, count = r.n, onRing = true;
      }
    }
    S32 k = 0;
    while (k < count && m[cx + cand[k].dx][cy + cand[k].dy] != MARK_CONTOUR) k++;
    if (k == count) break;
    const S32 nx = cx + cand[k].dx, ny = cy + cand[k].dy;
    m[nx][ny] = MARK_FREE;
    xs[n] = nx, ys[n] = ny, n++;
  }
  return n;
}

// The published points of a segment of N cells: every 7th, the end cell of a loop's first half
// or of the segment after them.
static S32 s_publishSide(const S32* xs, const S32* ys, S32 N, bool bLoop, double* lat, double* lon)
{
  if (N < PUBLISH_MIN_CELLS) return 0;
  const S32 E = bLoop ? N / 2 : N - 1;
  const S32 q = bLoop ? (E - 1) / PUBLISH_STEP : (N - 1) / PUBLISH_STEP;
  S32 n = q + 1 < PUBLISH_MAX ? q + 1 : PUBLISH_MAX;
  for (S32 i = 0; i < n; i++)
    U_MAPGENERATOR_vFtcPosition(xs[PUBLISH_STEP * i], ys[PUBLISH_STEP * i], &lat[i], &lon[i]);
  if (q < PUBLISH_MAX - 1 && PUBLISH_STEP * q < E) {
    const S32 last = bLoop ? E : N - 1;
    U_MAPGENERATOR_vFtcPosition(xs[last], ys[last], &lat[n], &lon[n]);
    n++;
  }
  return n;
}

// The direction across the contour at the start cell in which the values rise, from a chord
// along it: 1 when they rise to the right of segment A, -1 when to its left.
static S32 s_direction(bool bDepth)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 nA = f.s32Ind_A_Index, nB = f.s32Ind_B_Index;
  S32 dX, dY;
  if (nA >= 9 && nB >= 9) {
    dX = f.s32IndX_A[3] - f.s32IndX_B[3], dY = f.s32IndY_A[3] - f.s32IndY_B[3];
  } else if (nA >= 9) {
    dX = f.s32IndX_A[5] - f.s32IndX_A[0], dY = f.s32IndY_A[5] - f.s32IndY_A[0];
  } else if (nB >= 6) {
    dX = f.s32IndX_B[0] - f.s32IndX_B[5], dY = f.s32IndY_B[0] - f.s32IndY_B[5];
  } else {  // both short: the chord between their ends, from B's towards A's
    dX = f.s32IndX_A[nA - 1] - f.s32IndX_B[nB - 1], dY = f.s32IndY_A[nA - 1] - f.s32IndY_B[nB - 1];
  }
  const double len = sqrt((double)dX * dX + (double)dY * dY);
  const double nx = len > 0.0 ? -dY / len : 0.0, ny = len > 0.0 ? dX / len : 0.0;
  log_me("[%d]%s: FTC, grdient, ddx: %f, ddy: %f, s32dx1: %d, s32dy1: %d\n", __LINE__, TRACE_NAME, nx, ny, (int)-dY,
         (int)dX);
  GRID g = bDepth ? U_MAPGENERATOR_pFtcDepth() : s_bt();
  const auto v = [&](S32 x, S32 y) -> S32 { return bDepth ? s_dep(g, x, y) : g[x][y]; };
  const S32 v0 = v(f.s32HitX, f.s32HitY);
  S32 n = 0;
  double S2 = 0.0, G = 0.0;
  for (S32 i = -5; i <= 5 && len > 0.0; i++) {
    if (i == 0) continue;
    const S32 px = (S32)trunc(f.s32HitX + 0.5 + i * nx), py = (S32)trunc(f.s32HitY + 0.5 + i * ny);
    if (px < 0 || px > 1014 || py < 0 || py > 1014 || v(px, py) < 0) continue;
    n++, S2 += (double)i * i, G += i * (double)(v(px, py) - v0);
  }
  const double grad = n ? G / S2 : 0.0;
  const S32 dir = grad < 0.0 ? -1 : 1;
  f.s32FTCDirection = dir;
  log_me("[%d]%s: FTC, s32FTCDirection: %d, dGrad: %f\n", __LINE__, TRACE_NAME, (int)dir, grad);
  return dir;
}

static void s_swapSegments(void)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 n = f.s32Ind_A_Index > f.s32Ind_B_Index ? f.s32Ind_A_Index : f.s32Ind_B_Index;
  for (S32 i = 0; i < n; i++) {
    const S32 x = f.s32IndX_A[i], y = f.s32IndY_A[i];
    f.s32IndX_A[i] = f.s32IndX_B[i], f.s32IndY_A[i] = f.s32IndY_B[i];
    f.s32IndX_B[i] = x, f.s32IndY_B[i] = y;
  }
  const S32 t = f.s32Ind_A_Index;
  f.s32Ind_A_Index = f.s32Ind_B_Index, f.s32Ind_B_Index = t;
}

// Segments A and B from the start cell over the marked map; whether the contour is closed.
static bool s_segments(GRID m)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const S32 sx = f.s32HitX, sy = f.s32HitY;
  const bool startMarked = m[sx][sy] == MARK_CONTOUR;
  f.s32Ind_B_Index = 0;
  f.s32IndX_A[0] = sx, f.s32IndY_A[0] = sy;
  f.s32Ind_A_Index = s_follow(m, f.s32IndX_A, f.s32IndY_A, 1, true);
  // closed when segment A came back to a start cell that was marked
  bool closed = startMarked && m[sx][sy] != MARK_CONTOUR;
  if (!closed) {
    m[sx][sy] = MARK_FREE;
    f.s32IndX_B[0] = sx, f.s32IndY_B[0] = sy;
    f.s32Ind_B_Index = s_follow(m, f.s32IndX_B, f.s32IndY_B, 1, false);
    const S32 nA = f.s32Ind_A_Index, nB = f.s32Ind_B_Index;
    if (abs(f.s32IndX_A[nA - 1] - f.s32IndX_B[nB - 1]) <= 2 && abs(f.s32IndY_A[nA - 1] - f.s32IndY_B[nB - 1]) <= 2) {
      log_me("[%d]%s: FTC A, B endpoints are close, merging\n", __LINE__, TRACE_NAME);
      S32 n = nA;
      for (S32 i = nB - 1; i >= 0 && n < DPL_TRACE_POINTS; i--, n++)
        f.s32IndX_A[n] = f.s32IndX_B[i], f.s32IndY_A[n] = f.s32IndY_B[i];
      f.s32Ind_A_Index = n;
      closed = n == nA + nB;  // a merge cut at the list's end leaves the contour open
    }
  }
  if (closed) {
    log_me("[%d]%s: FTC, contour is closed\n", __LINE__, TRACE_NAME);
    const S32 n = f.s32Ind_A_Index;
    for (S32 i = 0; i < n; i++) f.s32IndX_B[i] = f.s32IndX_A[n - 1 - i], f.s32IndY_B[i] = f.s32IndY_A[n - 1 - i];
    f.s32Ind_B_Index = n;
  }
  return closed;
}

BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double dContourIntervals, float fDptOffset)
{
  MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
  const bool bDepth = f.s32ActiveTraceMode == DQ_FOLLOW_CONTOUR_TRACEMODE_2D;
  const Levels lv(dContourIntervals, fDptOffset);
  if ((bDepth && !lv.ok) || !s_usable(f.s32HitX, f.s32HitY)) return FALSE;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  GRID m = s_traceMap();
  if (s_mark(m, bDepth, f.s32FTCContourMultiplier, lv) > DPL_TRACE_POINTS) {
    log_me("[%d]%s: exiting FTC tracing, too many pixels...\n", __LINE__, __func__);
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    return FALSE;
  }
  const bool loop = s_segments(m);
  log_me("[%d]%s: FTC, pointsA: %d, points B: %d\n", __LINE__, __func__, (int)f.s32Ind_A_Index,
         (int)f.s32Ind_B_Index);
  S32 xMin = f.s32IndX_A[0], xMax = xMin, yMin = f.s32IndY_A[0], yMax = yMin;
  for (S32 s = 0; s < 2; s++) {
    const S32 *xs = s ? f.s32IndX_B : f.s32IndX_A, *ys = s ? f.s32IndY_B : f.s32IndY_A;
    for (S32 i = 0, n = s ? f.s32Ind_B_Index : f.s32Ind_A_Index; i < n; i++) {
      xMin = xs[i] < xMin ? xs[i] : xMin, xMax = xs[i] > xMax ? xs[i] : xMax;
      yMin = ys[i] < yMin ? ys[i] : yMin, yMax = ys[i] > yMax ? ys[i] : yMax;
    }
  }
  log_me("[%d]%s: FTC, contour coverage X: %d, Y: %d\n", __LINE__, __func__, (int)(xMax - xMin), (int)(yMax - yMin));
  if (xMax - xMin <= MIN_SPAN && yMax - yMin <= MIN_SPAN) {
    log_me("[%d]%s: FTC, contour coverage too small!\n", __LINE__, __func__);
    f.bFTCDataValid = FALSE;
    log_me("[%d]%s: FTC done.\n", __LINE__, __func__);
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    return FALSE;
  }
  f.bFTCDataValid = TRUE;
  DQShmFTCResult_Struct& r = DQShmFTCResult;
  r.dFTCRouteOffsetm = 0.0, r.bFTCRouteHasOffset = FALSE;
  f.dFTCContourDpt = bDepth ? f.s32FTCContourMultiplier * 0.0125 * (dContourIntervals * 80.0)
                            : f.s32FTCContourMultiplier * 0.1;
  r.dFTCContourDeptm = f.dFTCContourDpt;
  f.bFTCIsLoop = loop ? TRUE : FALSE;
  if (s_direction(bDepth) < 0) {
    log_me("[%d]%s: FTC, gradient negative, flipping buffer!\n", __LINE__, __func__);
    s_swapSegments();
    f.s32FTCDirection = 1;
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  f.dFTCRefLat = MapGenerator.dMapCenterLat, f.dFTCRefLong = MapGenerator.dMapCenterLong;
  f.s32FTCSideSelected = -1;
  r.s32FTCStatus = DQ_FOLLOW_CONTOUR_QUERY_RESULT;
  r.s32FTCPointsA = s_publishSide(f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index, loop, r.dLatA, r.dLonA);
  r.s32FTCPointsB = s_publishSide(f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index, loop, r.dLatB, r.dLonB);
  log_me("point find %d, %d\n", (int)f.s32Ind_A_Index, (int)f.s32Ind_B_Index);
  r.s32FTCPointsHL = 0;
  log_me("[%d]%s: FTC shm updated, contour depth: %f, shmPointsA: %d, shmPointsB: %d\n", __LINE__, __func__,
         f.dFTCContourDpt, (int)r.s32FTCPointsA, (int)r.s32FTCPointsB);
  log_me("[%d]%s: FTC done.\n", __LINE__, __func__);
  return TRUE;
}
