// The live-map gridder's passes: set-up, time-sliced interpolation, finalising (see the header).
#include <math.h>
#include <string.h>

#include "h_tick.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

constexpr S32 REACH_DM = 300;       // 30 m: the farthest a point contributes
constexpr S32 MID = (MAPGEN_SUBARRAY - 1) / 2;  // 104

// State of the pass in progress, shared by set-up, gridder and finaliser: the cell window (lower
// bounds included, upper bounds excluded), the column to resume at and the number of points still
// in play.
MapGenerator_Tile_Struct MapGenerator_Tile;

// Gridder calls that ended without a cancel since the last completed finalise, which sets it back
// to 0.
static U32 s_u32GridderCount;
static BOOLEAN s_bDepthOnly;  // the one-call pass: every point a plain depth point

U32 U_MAPGENERATOR_u32GetGridderCount(void) { return s_u32GridderCount; }

// ---- Set-up ----

void U_MAPGENERATOR_vTileMapper_V2_Setup(void)
{
  MapGenerator_Struct& g = MapGenerator;
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  // The gridder lowers this count as it drops points and reorders the point arrays while doing so,
  // so the points must be loaded afresh before another set-up.
  t.s32Data = g.s32MapperDataIndex;
  t.s32RangeSquare = REACH_DM * REACH_DM;
  t.s32MidIndex = (g.s16SubMapSizeAct - 1) / 2;
  t.bGridderDone = FALSE;
  g.bThreadOn = TRUE;
  // Filling with 0xFF bytes makes every S16 cell -1, the mark for an empty cell that s_valid tests
  // for.
  memset(g.s16SubArrayA, 0xFF, sizeof g.s16SubArrayA);
  memset(g.s16SubArrayA_bt, 0xFF, sizeof g.s16SubArrayA_bt);
  if (g.bLocalUpdate) {
    // The window is 51 cells plus the overlap on both sides, so its width is odd and the step of 2
    // computes both its first and last cells. With an overlap of 5 it runs from 74 up to but not
    // including 135.
    t.s16xmin = t.s16ymin = (S16)(MID - 25 - g.s16TileOverLap);
    t.s16xmax = t.s16ymax = (S16)(MID + g.s16TileOverLap + 26);
  } else {
    // The search starts at the sub-map's far edge, so with no points the window begins there or
    // close to it. Coordinates are in tenths of a cell, hence the division by 10 below.
    S32 lowX = g.s16SubMapSizeAct * 10, lowY = g.s16SubMapSizeAct * 10;
    for (S32 i = 0; i < g.s32MapperDataIndex; i++) {
      if (g.s32MapDataX[i] < lowX) lowX = g.s32MapDataX[i];
      if (g.s32MapDataY[i] < lowY) lowY = g.s32MapDataY[i];
    }
    const S32 x0 = MID + lowX / 10 - g.s32ExRange, y0 = MID + lowY / 10 - g.s32ExRange;
    t.s16xmin = (S16)(x0 < 0 ? 0 : x0);
    t.s16ymin = (S16)(y0 < 0 ? 0 : y0);
    t.s16xmax = t.s16ymax = MAPGEN_SUBARRAY;
  }
  t.s16xmin_next = t.s16xmin;
}

// ---- Interpolation ----

typedef struct {
  // Which kinds of point lie within reach of the column, and how many entries of s32IndArray are
  // in use. The flags choose the weighting rule in s_contribute and let the gridder skip a column
  // without depth or BT values.
  BOOLEAN bDepth, bShore, bBT;
  S32 n;
} BAND;

// The points that reach column x (those behind it for good are dropped); their notes.
static BAND s_band(S32 x)
{
  MapGenerator_Struct& g = MapGenerator;
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  BAND b = {};
  const S32 cx = (x - MID) * 10;
  // Columns are visited in ascending order, so a point 300 or more behind this one cannot reach a
  // later one. The last live point takes its slot and i stays put, because the moved point has not
  // been tested yet.
  for (S32 i = 0; i < t.s32Data;) {
    const S32 ddx = g.s32MapDataX[i] - cx;
    if (ddx <= -REACH_DM) {
      const S32 last = --t.s32Data;
      g.s32MapDataX[i] = g.s32MapDataX[last], g.s32MapDataY[i] = g.s32MapDataY[last];
      g.fMapDataDpt[i] = g.fMapDataDpt[last], g.fMapDataBT[i] = g.fMapDataBT[last];
      continue;
    }
    if (ddx < REACH_DM) {
      // The squared x distance is stored under the point's own index and reused for each cell of
      // the column. A later drop can move points to other indices, so both arrays hold for this
      // column only.
      g.s32SquareArray[i] = ddx * ddx;
      g.s32IndArray[b.n++] = i;
      // Depths above 0.1 count as soundings and those from about -0.1 to 0.1 as shore; a lower
      // value sets neither flag, though its BT value still counts.
      if (g.fMapDataDpt[i] > 0.1f) b.bDepth = TRUE;
      else if (g.fMapDataDpt[i] > -0.1f) b.bShore = TRUE;
      if (g.fMapDataBT[i] > 0.0f) b.bBT = TRUE;
    }
    i++;
  }
  return b;
}

// Weight totals and weighted sums for one cell. The BOOLEANs record that a near point contributed;
// without one the cell stays empty, however many distant points were summed.
typedef struct {
  S64 Wd, Wb;
  float Sd, Sb;
  BOOLEAN bDepth, bBT;
} SUMS;

static void s_depth(SUMS* s, S32 w, float d, BOOLEAN bNear)
{
  s->Wd += w;
  s->Sd += (float)w * d;
  if (bNear) s->bDepth = TRUE;
}

static void s_bt(SUMS* s, S32 w, float v, BOOLEAN bNear)
{
  s->Wb += w;
  s->Sb += (float)w * v;
  if (bNear) s->bBT = TRUE;
}

// A shore point adds weight but no depth, which pulls the mean towards 0, and it does not mark the
// cell as having depth. With mag 3, a sounding of 4.0 at weight 10 and a shore point at weight 10
// give 40 / (10 + 30) = 1.0.
static void s_contribute(const BAND* b, SUMS* s, S32 w, float d, float v, BOOLEAN bNear)
{
  const S32 mag = MapGenerator.s32SLWeightMag;
  if (s_bDepthOnly) {
    s_depth(s, w, d, bNear);
  } else if (b->bBT) {
    if (b->bShore && d == 0.0f) {
      // Widened to S64 before the multiplication, so the product cannot overflow 32 bits.
      s->Wd += (S64)mag * w;
      return;
    }
    // In a band with BT values a point may carry only one of the two quantities, so each is added
    // only when positive and a missing one does not dilute the other's mean.
    if (v > 0.0f) s_bt(s, w, v, bNear);
    if (d > 0.0f) s_depth(s, w, d, bNear);
  } else if (b->bShore) {
    if (d < 0.1f) s->Wd += (S64)mag * w;
    else s_depth(s, w, d, bNear);
  } else {
    s_depth(s, w, d, bNear);
  }
}

// Evaluates the computed cells of column x over the band.
static void s_column(S32 x, BAND* b)
{
  MapGenerator_Struct& g = MapGenerator;
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  S32* band = g.s32IndArray;
  // Only every second row is computed, as with the columns; the finaliser's fills interpolate the
  // cells between.
  for (S32 y = t.s16ymin; y < t.s16ymax; y += 2) {
    const S32 cy = (y - MID) * 10;
    SUMS s = {};
    for (S32 j = 0; j < b->n;) {
      const S32 i = band[j];
      const S32 ddy = g.s32MapDataY[i] - cy;
      // Rows ascend, so a point this far behind is out of reach for the rest of the column and
      // leaves the band. A point too far ahead is only skipped below, since a later row may reach
      // it.
      if (ddy < -REACH_DM) {
        band[j] = band[--b->n];
        continue;
      }
      j++;
      if (ddy >= REACH_DM) continue;
      const S32 d2 = g.s32SquareArray[i] + ddy * ddy;
      if (d2 >= t.s32RangeSquare) continue;
      // The weight table is indexed by squared distance over 8; d2 is at most 89999 here, so the
      // highest index is 11249. Only points inside the smaller s32ExRangeSq10 radius count as
      // near.
      s_contribute(b, &s, g.s32IDWeights[d2 / 8], g.fMapDataDpt[i], g.fMapDataBT[i], d2 < g.s32ExRangeSq10);
    }
    // Depth is stored in 1/80 units, so a mean of 2.5 becomes 200; the BT mean below is stored in
    // tenths.
    if (s.bDepth && s.Wd > 0) g.s16SubArrayA[x][y] = (S16)(S32)(s.Sd / (float)s.Wd * 80.0f);
    if (s.bBT && s.Wb > 0) g.s16SubArrayA_bt[x][y] = (S16)(S32)(s.Sb / (float)s.Wb * 10.0f);
  }
}

// A cancel: the pass is dropped and nothing is transferred.
static void s_abandon(void)
{
  MapGenerator.s16TileNext = MAPGEN_TILE_CANCELLED;
  MapGenerator.bThreadOn = FALSE;
  MapGenerator.bThreadCancelFlag = FALSE;
}

// Works through columns until the window is finished, the time is up or a cancel is seen, and
// returns TRUE only when finished. The next call resumes at s16xmin_next.
BOOLEAN U_MAPGENERATOR_bTileMapper_V2_RunGridder(S32 s32TimeInMs)
{
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  const U32 deadline = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + (U32)s32TimeInMs;
  S32 x = t.s16xmin_next;
  BOOLEAN bStopped = FALSE;
  for (; x < t.s16xmax; x += 2) {
    // With no points left the remaining columns are merely stepped over, so the loop runs to the
    // end and the pass counts as done.
    if (t.s32Data == 0) continue;
    BAND b = s_band(x);
    if (!b.bDepth && !b.bBT) continue;
    s_column(x, &b);
    t.s16xmin_next = (S16)(x + 2);
    t.bGridderDone = t.s16xmax <= t.s16xmin_next;
    if (MapGenerator.bThreadCancelFlag) {
      s_abandon();
      return FALSE;
    }
    // The signed difference stays right when the millisecond counter wraps. The test follows a
    // computed column, so even a time of 0 makes progress.
    if ((S32)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - deadline) > 0) {
      bStopped = TRUE;
      break;
    }
  }
  // After a time-out x is still the column just computed, so the resume point is one step further;
  // otherwise the loop has already moved x past the window.
  t.s16xmin_next = (S16)(bStopped ? x + 2 : x);
  t.bGridderDone = t.s16xmax <= t.s16xmin_next;
  s_u32GridderCount++;
  return t.bGridderDone;
}

// ---- Finalising ----

static BOOLEAN s_valid(S16 v) { return v >= 0; }
// Callers pass two valid, non-negative cells, so the shift halves and rounds down: 201 and 204
// give 202.
static S16 s_half(S32 a, S32 b) { return (S16)((a + b) >> 1); }

typedef S16 (*ARRAY)[MAPGEN_SUBARRAY];

// First fill: in the computed columns, each skipped row gets the mean of its two neighbours, and
// stays empty unless both are valid.
static void s_fillY(ARRAY A)
{
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  for (S32 x = t.s16xmin; x < t.s16xmax; x += 2)
    for (S32 y = t.s16ymin + 1; y < t.s16ymax - 1; y += 2)
      if (s_valid(A[x][y - 1]) && s_valid(A[x][y + 1])) A[x][y] = s_half(A[x][y - 1], A[x][y + 1]);
}

static void s_fillX(ARRAY A)
{
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  for (S32 y = t.s16ymin; y < t.s16ymax; y += 2)
    for (S32 x = t.s16xmin + 1; x < t.s16xmax - 1; x += 2)
      if (s_valid(A[x - 1][y]) && s_valid(A[x + 1][y])) A[x][y] = s_half(A[x - 1][y], A[x + 1][y]);
}

// Last fill, for cells skipped in both directions. Their four neighbours are the cells written by
// s_fillY and s_fillX, so it must run after both; two valid neighbours are enough.
static void s_fillCentres(ARRAY A)
{
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  for (S32 x = t.s16xmin + 1; x < t.s16xmax - 1; x += 2)
    for (S32 y = t.s16ymin + 1; y < t.s16ymax - 1; y += 2) {
      const S16 around[4] = {A[x - 1][y], A[x + 1][y], A[x][y - 1], A[x][y + 1]};
      S32 sum = 0, n = 0;
      for (S16 v : around)
        if (s_valid(v)) sum += v, n++;
      if (n >= 2) A[x][y] = (S16)(sum / n);
    }
}

static void s_smooth(ARRAY A)
{
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  for (S32 x = t.s16xmin; x < t.s16xmax; x++) {
    for (S32 y = t.s16ymin + 1; y < t.s16ymax; y++)
      if (s_valid(A[x][y - 1]) && s_valid(A[x][y])) A[x][y] = s_half(A[x][y - 1], A[x][y]);
    for (S32 y = t.s16ymax - 2; y >= t.s16ymin; y--)
      if (s_valid(A[x][y + 1]) && s_valid(A[x][y])) A[x][y] = s_half(A[x][y + 1], A[x][y]);
  }
  for (S32 y = t.s16ymin; y < t.s16ymax; y++) {
    for (S32 x = t.s16xmin + 1; x < t.s16xmax; x++)
      if (s_valid(A[x - 1][y]) && s_valid(A[x][y])) A[x][y] = s_half(A[x - 1][y], A[x][y]);
    for (S32 x = t.s16xmax - 2; x >= t.s16xmin; x--)
      if (s_valid(A[x + 1][y]) && s_valid(A[x][y])) A[x][y] = s_half(A[x + 1][y], A[x][y]);
  }
}

// Empties cells shallower than the offset, which is compared in stored units of 1/80, and clears
// the BT value with them. Cells already without depth are skipped, so a BT value there survives.
static void s_shave(void)
{
  MapGenerator_Struct& g = MapGenerator;
  const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  if (g.s16SLShavingOffset <= 0) return;
  for (S32 x = t.s16xmin; x < t.s16xmax; x++)
    for (S32 y = t.s16ymin; y < t.s16ymax; y++)
      if (g.s16SubArrayA[x][y] >= 0 && g.s16SubArrayA[x][y] < g.s16SLShavingOffset)
        g.s16SubArrayA[x][y] = g.s16SubArrayA_bt[x][y] = -1;
}

// The fills; FALSE when a cancel came between the steps.
static BOOLEAN s_fills(ARRAY A)
{
  void (*const steps[3])(ARRAY) = {s_fillY, s_fillX, s_fillCentres};
  for (auto step : steps) {
    step(A);
    if (MapGenerator.bThreadCancelFlag) return FALSE;
  }
  return TRUE;
}

static S16 s_clampS16(S32 v, S32 lo, S32 hi) { return (S16)(v < lo ? lo : v > hi ? hi : v); }

// The window to transfer and its placement in map cells; FALSE when the sub-tile went.
static BOOLEAN s_place(S16* ps16XDelta, S16* ps16YDelta)
{
  MapGenerator_Struct& g = MapGenerator;
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  // Sub-array cell x lands on map cell dx + x - lap, so the overlap margin is computed for the
  // fills and smoothing but kept out of the transfer.
  const S32 lap = g.s16TileOverLap, inner = MAPGEN_SUBARRAY - lap;
  if (g.bLocalUpdate) {
    t.s16xmin = (S16)(t.s16xmin + lap), t.s16ymin = (S16)(t.s16ymin + lap);
    t.s16xmax = (S16)(t.s16xmax - lap), t.s16ymax = (S16)(t.s16ymax - lap);
  }
  t.s16xmin = s_clampS16(t.s16xmin, lap, 0x7FFF), t.s16ymin = s_clampS16(t.s16ymin, lap, 0x7FFF);
  t.s16xmax = s_clampS16(t.s16xmax, -0x8000, inner), t.s16ymax = s_clampS16(t.s16ymax, -0x8000, inner);
  S32 dx, dy;
  if (g.bLocalUpdate) {
    dx = 2 * MAPGEN_SUBTILE + g.s32LUDeltaX, dy = 2 * MAPGEN_SUBTILE + g.s32LUDeltaY;
    // Clips the window where a local update hangs over the map's edge. With overlap 5, dx -80 and
    // s16xmin 79, the first cell would land on -6, so s16xmin becomes 85, which lands on 0.
    if (dx + t.s16xmin - lap < 0) t.s16xmin = (S16)(lap - dx);
    if (dx + t.s16xmax - lap > MAPGEN_MAP_SIZE) t.s16xmax = (S16)(MAPGEN_MAP_SIZE + lap - dx);
    if (dy + t.s16ymin - lap < 0) t.s16ymin = (S16)(lap - dy);
    if (dy + t.s16ymax - lap > MAPGEN_MAP_SIZE) t.s16ymax = (S16)(MAPGEN_MAP_SIZE + lap - dy);
  } else {
    if (g.s16TileProcessing < 0 || g.s16TileProcessing >= MAPGEN_TILES) return FALSE;
    const S32 half = (g.s16SubTiles - 1) / 2;
    // The sequence tables hold sub-tile offsets from the middle one: with 5 sub-tiles half is 2,
    // so an offset of -1 gives sub-tile 1.
    dx = (half + g.s8TileSeqX[g.s16TileProcessing]) * MAPGEN_SUBTILE;
    dy = (half + g.s8TileSeqY[g.s16TileProcessing]) * MAPGEN_SUBTILE;
  }
  *ps16XDelta = (S16)dx, *ps16YDelta = (S16)dy;
  return TRUE;
}

// Keeps the map's covered area as x start, x end, y start, y end, with the ends excluded. The
// first tile replaces the old range and later ones widen it, so this must run before bMapAvailable
// is set.
static void s_growRange(S16 x0, S16 x1, S16 y0, S16 y1)
{
  MapGenerator_Struct& g = MapGenerator;
  S16* r = g.s16M2MRange;
  if (!g.bMapAvailable) {
    r[0] = x0, r[1] = x1, r[2] = y0, r[3] = y1;
  } else {
    if (x0 < r[0]) r[0] = x0;
    if (x1 > r[1]) r[1] = x1;
    if (y0 < r[2]) r[2] = y0;
    if (y1 > r[3]) r[3] = y1;
  }
  if (g.bLocalUpdate)
    for (S16& v : g.s16M2MRange) v = s_clampS16(v, 0, MAPGEN_MAP_SIZE);
}

static void s_corners(void)
{
  MapGenerator_Struct& g = MapGenerator;
  const S16* r = g.s16M2MRange;
  const double c = MAPGEN_CENTRE_CELL;
  // Rows run southwards, so latitude falls as y grows. The range ends are exclusive, hence the - 1
  // for the last covered cell.
  g.dLatUL = g.dMapCenterLat - (r[2] - c) / MAPGEN_M_PER_DEG;
  g.dLatLR = g.dMapCenterLat - (r[3] - 1 - c) / MAPGEN_M_PER_DEG;
  g.dLongUL = g.dMapCenterLong + U_MAPGENERATOR_dMetresToLong(r[0] - c, g.dMapCenterLat);
  g.dLongLR = g.dMapCenterLong + U_MAPGENERATOR_dMetresToLong(r[1] - 1 - c, g.dMapCenterLat);
}

void U_MAPGENERATOR_vTileMapper_V2_Finalize(void)
{
  MapGenerator_Struct& g = MapGenerator;
  MapGenerator_Tile_Struct& t = MapGenerator_Tile;
  // Filling comes before smoothing, which leaves gaps as they are, and shaving comes last so that
  // it judges the smoothed depths.
  if (!s_fills(g.s16SubArrayA) || (g.bSubTileHasBTData && !s_fills(g.s16SubArrayA_bt))) return s_abandon();
  s_smooth(g.s16SubArrayA);
  if (g.bSubTileHasBTData) s_smooth(g.s16SubArrayA_bt);
  s_shave();
  S16 dx = 0, dy = 0;
  if (!s_place(&dx, &dy)) return s_abandon();
  const S32 lap = g.s16TileOverLap;
  s_growRange((S16)(dx + t.s16xmin - lap), (S16)(dx + t.s16xmax - lap), (S16)(dy + t.s16ymin - lap),
              (S16)(dy + t.s16ymax - lap));
  if (g.bThreadCancelFlag) return s_abandon();
  // The first argument is TRUE for the first tile of a map, so bMapAvailable may only be set after
  // this call. The new-tile flag also waits until the cells and corners are in place.
  U_MAPGENERATOR_vTransferMapResultToShmGrid(!g.bMapAvailable, t.s16xmin, t.s16xmax, t.s16ymin, t.s16ymax, dx, dy);
  s_corners();
  g.bNewTileAvailable = TRUE;
  g.bMapAvailable = TRUE;
  s_u32GridderCount = 0;
  g.bThreadOn = FALSE;
  g.bThreadCancelFlag = FALSE;
}

// Runs a whole pass in one call, on depths alone. The BT flag and shaving offset are switched off
// for its duration and put back at the end, also after a cancel.
void U_MAPGENERATOR_vTileMapper_V2(void)
{
  MapGenerator_Struct& g = MapGenerator;
  const BOOLEAN bBT = g.bSubTileHasBTData;
  const S16 shave = g.s16SLShavingOffset;
  g.bSubTileHasBTData = FALSE;
  g.s16SLShavingOffset = 0;
  s_bDepthOnly = TRUE;
  U_MAPGENERATOR_vTileMapper_V2_Setup();
  // A cancel makes the gridder return FALSE but also clears bThreadOn, which ends this loop and
  // skips the finaliser.
  while (g.bThreadOn && !U_MAPGENERATOR_bTileMapper_V2_RunGridder(0x3FFFFFFF)) {}
  if (g.bThreadOn) U_MAPGENERATOR_vTileMapper_V2_Finalize();
  s_bDepthOnly = FALSE;
  g.bSubTileHasBTData = bBT;
  g.s16SLShavingOffset = shave;
}
