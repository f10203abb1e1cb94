// The live-map gridder's state, geometry and sub-tile loading (see the header).
#include "u_mapgenerator.h"

#include <math.h>
#include <string.h>

#include "gp_navig.h"
#include "l_utils.h"
#include "u_mapgenerator_int.h"

// Holds the live-map gridder's state and turns logged soundings into the point arrays it works
// from. U_MAPGENERATOR_vInit fills the fixed tables, then U_MAPGENERATOR_vMappingPrepare sets a
// map centre and the degree and decimetre factors that the later steps depend on.
// U_MAPGENERATOR_bAddMapData picks a box, either sub-tile s16TileProcessing or the window placed
// by U_MAPGENERATOR_bSetLUPos, and refills the arrays with the points inside it as decimetre
// offsets from the box centre. The active log is loaded first and the added data takes what room
// is left.
MapGenerator_Struct MapGenerator;

// Steps from the centre sub-tile, x east and y south: entry 1 is the eastern neighbour, entry 2
// the south-eastern one.
static const S8 s_as8SeqX[MAPGEN_TILES] = {0, 1, 1, 0, -1, -1, -1, 0, 1, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2};
static const S8 s_as8SeqY[MAPGEN_TILES] = {0, 0, 1, 1, 1, 0, -1, -1, -1, -1, 0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2};

// The shift makes the sum positive before the cast truncates, so negatives round to the nearest
// too: -2.7 gives 9997.8, 9997, then -3. This holds for v above -10000.5.
S32 U_MAPGENERATOR_s32Round(double v) { return (S32)(v + 10000.5) - 10000; }

double U_MAPGENERATOR_dMetresToLat(double dMetres) { return dMetres / MAPGEN_M_PER_DEG; }

double U_MAPGENERATOR_dMetresToLong(double dMetres, double dLat)
{
  // Meridians converge, so the same metres span more degrees away from the equator: twice as many
  // at latitude 60, where the cosine is 0.5.
  return dMetres / (MAPGEN_M_PER_DEG * cos(dLat * M_PI / 180.0));
}

// Inverse-distance weights by squared distance in square decimetres / 8: flat under about 1 m,
// falling linearly to 3 m, with the inverse square to 10 m and the inverse fourth power to 30 m.
static void s_weights(S32* w)
{
  for (S32 k = 0; k < MAPGEN_WEIGHTS; k++) {
    // The index is the squared distance / 8, so entries below 13 (104 square decimetres, about 1
    // m) share one weight and a point right on a cell never divides by zero.
    const S32 kk = k < 13 ? 13 : k;
    double v;
    if (kk <= 112) v = (5.0 - sqrt(8.0 * kk) * 0.1423333333333333) * 12769156.0;
    else if (kk <= 1249) v = 1057592576.5440001 / kk;
    else v = 1324799935000.0 / ((double)kk * kk);
    w[k] = (S32)v;
  }
}

void U_MAPGENERATOR_vInit(void)
{
  MapGenerator_Struct& g = MapGenerator;
  g.s16MapSize = MAPGEN_MAP_SIZE;
  g.s16SubMapSizeNom = MAPGEN_SUBTILE;
  g.s16SubMapSizeAct = MAPGEN_SUBARRAY;
  g.s16SubTiles = MAPGEN_SUBTILES;
  g.s16TileOverLap = MAPGEN_OVERLAP;
  memcpy(g.s8TileSeqX, s_as8SeqX, sizeof s_as8SeqX);
  memcpy(g.s8TileSeqY, s_as8SeqY, sizeof s_as8SeqY);
  s_weights(g.s32IDWeights);
  // One range in four forms, the value, ten times it and the square of each; change them together.
  g.s32ExRange = 20, g.s32ExRange10 = 200, g.s32ExRangeSq = 400, g.s32ExRangeSq10 = 40000;
  g.s32SLWeightMag = 3;
  g.s16SLShavingOffset = 10;
  g.bMapAvailable = g.bNewTileAvailable = g.bLocalUpdate = FALSE;
  g.bThreadOn = FALSE;
  g.bThreadCancelFlag = FALSE;
  g.bNeedToSwitch = FALSE;
  g.s32MapperDataIndex = 0, g.s32ThreadCalls = 0;
  g.u32SequenceNo = 0;
  g.s32CurrentArray = DEPTHORA_DATA_ARRAY_INVALID;
  g.s16TileProcessing = -1;
  // start-up, before any reader: no lock. The grid's halves are cleared when first taken.
  U_MAPGENERATOR_vGridUntouched();
}

void U_MAPGENERATOR_vExit(void) {}

void U_MAPGENERATOR_vMappingPrepare(double dLat, double dLong)
{
  MapGenerator_Struct& g = MapGenerator;
  g.dMapCenterLat = dLat, g.dMapCenterLong = dLong;
  g.bMapAvailable = FALSE;
  g.s16TileNext = 0;
  g.s16TileProcessing = -1;
  g.s16TotalTiles = (S16)(g.s16SubTiles * g.s16SubTiles);
  g.dMapGridLatStep = U_MAPGENERATOR_dMetresToLat(MAPGEN_SUBTILE);
  // The centre's latitude serves the whole map, so that all sub-tiles have the same width in
  // degrees.
  g.dMapGridLongStep = U_MAPGENERATOR_dMetresToLong(MAPGEN_SUBTILE, dLat);
  // Half sides in metres: 104 + 33 = 137 for a sub-tile, 61 for a local update. The weights reach
  // 30 m, so points outside the array can still bear on its edge cells.
  const double box = MAPGEN_SUBARRAY / 2 + 33, boxLU = 3 + 58;
  g.dDataBBLatStep = U_MAPGENERATOR_dMetresToLat(box);
  g.dDataBBLongStep = U_MAPGENERATOR_dMetresToLong(box, dLat);
  g.dDataBBLatStep_LU = U_MAPGENERATOR_dMetresToLat(boxLU);
  g.dDataBBLongStep_LU = U_MAPGENERATOR_dMetresToLong(boxLU, dLat);
  // Negative because y runs south while latitude grows north.
  g.ddLat2dm = -MAPGEN_DM_PER_DEG;
  g.ddLong2dm = cos(dLat * M_PI / 180.0) * MAPGEN_DM_PER_DEG;
  DQShmGrid.bValid = FALSE;
  DQShmGrid.bValidBT = FALSE;
}

void U_MAPGENERATOR_vCancelMapping(void)
{
  MapGenerator.s16TileProcessing = -1;
  // Raised only while the gridder is on, so that a cancel with nothing running leaves no flag
  // behind.
  if (MapGenerator.bThreadOn) MapGenerator.bThreadCancelFlag = TRUE;
}

// The rounded metres of a degree offset, FALSE when it is not a number or past the map.
static BOOLEAN s_offset(double dDm, S32* ps32Metres)
{
  const double m = dDm * 0.1;
  // Written as a negated comparison so that NaN fails as well; it also keeps the cast to S32 in
  // range.
  if (!(fabs(m) < 1e6)) return FALSE;
  *ps32Metres = U_MAPGENERATOR_s32Round(m);
  // At most 507 cells either side of the centre cell: 507 + 1 + 507 = 1015.
  return abs(*ps32Metres) <= (MAPGEN_MAP_SIZE - 1) / 2;
}

BOOLEAN U_MAPGENERATOR_bSetLUPos(double dLat, double dLong)
{
  MapGenerator_Struct& g = MapGenerator;
  S32 dy = 0, dx = 0;
  const BOOLEAN bY = s_offset(g.ddLat2dm * (dLat - g.dMapCenterLat), &dy);
  // Stored before the check: on FALSE the deltas may have changed while dLULat and dLULong still
  // hold the previous window.
  g.s32LUDeltaY = dy;
  if (!bY) return FALSE;
  const BOOLEAN bX = s_offset(g.ddLong2dm * nv_Coangle(dLong - g.dMapCenterLong), &dx);
  g.s32LUDeltaX = dx;
  if (!bX) return FALSE;
  // Converting the whole metres back puts the window on the map's cells: a boat 12.4 m south of
  // the centre gets a window 12 m south.
  g.dLULat = dy * 10 / g.ddLat2dm + g.dMapCenterLat;
  g.dLULong = dx * 10 / g.ddLong2dm + g.dMapCenterLong;
  return TRUE;
}

// ---- Loading a sub-tile ----

typedef struct {
  double dLat, dLong, dHalfLat, dHalfLong;
  BOOLEAN bDepth;  // a point of depth over 0.1 m was appended
} LOADBOX;

// A longitude taken on the box's side of the date line (a map across it runs on past 180).
static double s_near(const LOADBOX* b, double dLong) { return b->dLong + nv_Coangle(dLong - b->dLong); }

static BOOLEAN s_inBox(const LOADBOX* b, double dLat, double dLong)
{
  const double lon = s_near(b, dLong);
  // Edges count as inside. Sub-tile centres lie 203 m apart and boxes reach 137 m each way, so
  // neighbouring boxes share a 71 m strip whose points are loaded for both.
  return dLat >= b->dLat - b->dHalfLat && dLat <= b->dLat + b->dHalfLat && lon >= b->dLong - b->dHalfLong &&
         lon <= b->dLong + b->dHalfLong;
}

// Depths and bottom-type values must fit the 16-bit grids (a crafted log reaches here).
static BOOLEAN s_fits(float fDpt, float fBT)
{
  return isfinite(fDpt) && fabsf(fDpt) < MAPGEN_DEPTH_MAX && isfinite(fBT) && fabsf(fBT) < MAPGEN_BT_MAX;
}

static void s_append(LOADBOX* b, double dLat, double dLong, float fDpt, float fBT)
{
  MapGenerator_Struct& g = MapGenerator;
  // No bounds check here: the callers must make sure a place is free.
  const S32 i = g.s32MapperDataIndex++;
  g.s32MapDataY[i] = U_MAPGENERATOR_s32Round((dLat - b->dLat) * g.ddLat2dm);
  g.s32MapDataX[i] = U_MAPGENERATOR_s32Round(nv_Coangle(dLong - b->dLong) * g.ddLong2dm);
  g.fMapDataDpt[i] = fDpt;
  g.fMapDataBT[i] = fBT;
  if (fDpt > 0.1f) b->bDepth = TRUE;
  if (fBT > 0.0f) g.bSubTileHasBTData = TRUE;
}

static BOOLEAN s_takes(const LOADBOX* b, double dLat, double dLong, float fDpt, float fBT)
{
  return s_inBox(b, dLat, dLong) && s_fits(fDpt, fBT);
}

static void s_loadActive(LOADBOX* b, const double* pdLat, const double* pdLong, const float* pfDpt, const float* pfBT,
                         S32 n)
{
  for (S32 i = 0; i < n; i++) {
    if (!s_takes(b, pdLat[i], pdLong[i], pfDpt[i], pfBT[i])) continue;
    // The active log is not thinned; once the arrays are full, its later points are left out.
    if (MapGenerator.s32MapperDataIndex >= MAPGEN_POINTS) {
      log_me("[%d]%s: loading act data to subtile arrays, buffer ran out of space\n", __LINE__, __func__);
      return;
    }
    s_append(b, pdLat[i], pdLong[i], pfDpt[i], pfBT[i]);
  }
}

static void s_loadAdded(LOADBOX* b, const double* pdLat, const double* pdLong, const float* pfDpt, const float* pfBT,
                        S32 n, S32 s32Limit)
{
  // no room (the active log filled every place): nothing is taken, and nothing divides by 0
  if (s32Limit <= 0) return;
  S32 inBox = 0;
  // Counts with the same test as the loading loop below, otherwise the step would not keep the
  // points within the limit.
  for (S32 i = 0; i < n; i++)
    if (s_takes(b, pdLat[i], pdLong[i], pfDpt[i], pfBT[i])) inBox++;
  S32 step = 1;
  if (inBox > s32Limit) {
    // The + 1 keeps the result under the limit: 20000 points against 7562 give 20000 / 7562 + 1 =
    // 3, so every third is taken, 6666 in all.
    step = inBox / s32Limit + 1;
    log_me("[%d]%s: Sub Tile data requires D, s32Decimation: %d\n", __LINE__, __func__, (int)step);
  }
  S32 seen = 0;
  for (S32 i = 0; i < n; i++) {
    if (!s_takes(b, pdLat[i], pdLong[i], pfDpt[i], pfBT[i])) continue;
    if (++seen % step == 0) s_append(b, pdLat[i], pdLong[i], pfDpt[i], pfBT[i]);
  }
}

BOOLEAN U_MAPGENERATOR_bAddMapData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                   const float* pfActiveLogDpt, const float* pfActiveLogBT, S32 s32ActiveLogIndex,
                                   const double* pdAddLat, const double* pdAddLong, const float* pfAddDpt,
                                   const float* pfAddBT, S32 s32AddIndex, BOOLEAN bUseActiveLog, U32 u32BTType)
{
  MapGenerator_Struct& g = MapGenerator;
  g.bSubTileHasBTData = FALSE;
  g.s32MapperDataIndex = 0;
  LOADBOX b = {};
  // A local update has its own centre and ignores s16TileProcessing; otherwise -1 (none chosen, or
  // cancelled) ends the call here with no points loaded.
  if (g.bLocalUpdate) {
    b = {g.dLULat, g.dLULong, g.dDataBBLatStep_LU, g.dDataBBLongStep_LU, FALSE};
  } else {
    if (g.s16TileProcessing < 0 || g.s16TileProcessing >= MAPGEN_TILES) return FALSE;
    b = {g.dMapCenterLat - g.s8TileSeqY[g.s16TileProcessing] * g.dMapGridLatStep,
         g.dMapCenterLong + g.s8TileSeqX[g.s16TileProcessing] * g.dMapGridLongStep, g.dDataBBLatStep,
         g.dDataBBLongStep, FALSE};
  }
  if (bUseActiveLog && pdActiveLogLat)
    s_loadActive(&b, pdActiveLogLat, pdActiveLogLong, pfActiveLogDpt, pfActiveLogBT, s32ActiveLogIndex);
  const S32 room = MAPGEN_POINTS - g.s32MapperDataIndex;
  const S32 limit = g.bLocalUpdate ? 3364 : 7562;
  // The cap shrinks when the active log is large: 30000 points loaded leave room for 6000, less
  // than 7562.
  if (pdAddLat) s_loadAdded(&b, pdAddLat, pdAddLong, pfAddDpt, pfAddBT, s32AddIndex, limit < room ? limit : room);
  if (g.s32MapperDataIndex == 0) return FALSE;
  // Needs one depth over 0.1 m or one bottom value above 0; shoreline points alone give nothing to
  // grid.
  if (!b.bDepth && !g.bSubTileHasBTData) {
    log_me("[%d]%s: Only SL data in this subtile, skip!\n", __LINE__, __func__);
    return FALSE;
  }
  if (u32BTType == 0) {
    if (g.bSubTileHasBTData) log_me("[%d]%s: BT layer not on, unflagging BT data\n", __LINE__, __func__);
    else log_me("[%d]%s: BT layer not on\n", __LINE__, __func__);
    // Cleared only after the test above, so bottom values count there even with the layer off.
    g.bSubTileHasBTData = FALSE;
  } else if (g.bSubTileHasBTData) {
    log_me("[%d]%s: Subtile has BT data!\n", __LINE__, __func__);
  } else {
    log_me("[%d]%s: Subtile has no BT data!\n", __LINE__, __func__);
  }
  return TRUE;
}
