// The shared depth grid and the raw sounding display (see the header). Every write of buffers,
// ranges, corners and flags holds RES_DPL_BUFFER, as the overlay renderers do when reading.
#include <math.h>
#include <string.h>

#include <algorithm>

#include "gp_navig.h"
#include "h_database.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

DQShmGrid_Struct DQShmGrid;

constexpr double RAW_REACH_M = 504.0;  // raw soundings drawn within this of the centre

typedef S16 (*GRID)[DQSHM_SIZE];

static GRID s_depthArray(S32 s32Pair) { return s32Pair == 0 ? DQShmGrid.s16Depth0 : DQShmGrid.s16Depth1; }
static GRID s_bt(S32 s32Pair) { return s32Pair == 0 ? DQShmGrid.s16BT0 : DQShmGrid.s16BT1; }

// Each pair's depth half: never touched since the start-up, or emptied once since; and the cells
// written since it was last emptied (ends excluded, empty when x0 >= x1): every other cell holds
// zero.
static bool s_depthTouched[2];
struct Cells {
  S32 x0, x1, y0, y1;
};
static Cells s_written[2];

static S32 s_pairIndex(S32 s32Pair) { return s32Pair == 0 ? 0 : 1; }

void U_MAPGENERATOR_vDepthHalfWritten(S32 s32Pair, S32 s32X0, S32 s32X1, S32 s32Y0, S32 s32Y1)
{
  s32X0 = std::max<S32>(s32X0, 0), s32X1 = std::min<S32>(s32X1, DQSHM_SIZE);
  s32Y0 = std::max<S32>(s32Y0, 0), s32Y1 = std::min<S32>(s32Y1, DQSHM_SIZE);
  if (s32X0 >= s32X1 || s32Y0 >= s32Y1) return;
  Cells& w = s_written[s_pairIndex(s32Pair)];
  if (w.x0 >= w.x1) w = Cells{s32X0, s32X1, s32Y0, s32Y1};
  else w = Cells{std::min(w.x0, s32X0), std::max(w.x1, s32X1), std::min(w.y0, s32Y0), std::max(w.y1, s32Y1)};
}

extern "C" char __bss_start[];  // the linker's: where the program's zero-initialised data starts

// Zero over the written cells. The whole pages of their columns (every other cell there is zero
// already) are given back to the system, fresh zero pages taking their place when next touched,
// so that a half holds memory only for the map it holds; the cells of the pages at either end,
// or of all when no page can be given back, are zeroed where they are not zero, so that pages
// no depth reached stay untouched. Only pages past the first of the zero-initialised data are
// given back: that one may be the program file's.
static void s_empty(S32 k)
{
  const Cells w = s_written[k];
  s_written[k] = Cells{0, 0, 0, 0};
  if (w.x0 >= w.x1) return;
  GRID h = s_depthArray(k);
  S16 *from = &h[w.x0][0], *to = &h[w.x1 - 1][0] + DQSHM_SIZE;
  const MEM_PAGES given = L_MEM_ReleasePages(from, to, __bss_start);
  if (given.pu8From != given.pu8To) {
    U_MAPGENERATOR_vZeroHeld(from, (S16*)given.pu8From);
    U_MAPGENERATOR_vZeroHeld((S16*)given.pu8To, to);
    return;
  }
  for (S32 x = w.x0; x < w.x1; x++) U_MAPGENERATOR_vZeroHeld(&h[x][w.y0], &h[x][w.y1]);
}

GRID U_MAPGENERATOR_pDepthHalf(S32 s32Pair)
{
  const S32 k = s_pairIndex(s32Pair);
  if (!s_depthTouched[k]) {
    s_empty(k);
    s_depthTouched[k] = true;
  }
  return s_depthArray(k);
}

void U_MAPGENERATOR_vEmptyDepthHalf(S32 s32Pair)
{
  const S32 k = s_pairIndex(s32Pair);
  s_empty(k);
  s_depthTouched[k] = true;
}

// Cell (x, y) of half k gets the held depth, written only where it changes: a cell that stays
// without depth leaves its page untouched.
static inline void s_set(S32 k, GRID h, S32 x, S32 y, S16 s16Held)
{
  if (h[x][y] == s16Held) return;
  h[x][y] = s16Held;
  if (s16Held != 0) U_MAPGENERATOR_vDepthHalfWritten(k, x, x + 1, y, y + 1);
}

static GRID s_depth(S32 s32Pair) { return U_MAPGENERATOR_pDepthHalf(s32Pair); }

// Each pair's bottom layer: never touched since the start-up (its pages zero), holding no value
// anywhere (-1), or written since it was cleared. A map without bottom values leaves both layers
// untouched, and they cost no memory.
enum BtState : U8 { BT_UNTOUCHED, BT_CLEAR, BT_WRITTEN };
static BtState s_btState[2];

GRID U_MAPGENERATOR_pBottomLayer(S32 s32Pair)
{
  const S32 k = s32Pair == 0 ? 0 : 1;
  if (s_btState[k] == BT_UNTOUCHED) {
    memset(s_bt(k), 0xFF, sizeof DQShmGrid.s16BT0);
    s_btState[k] = BT_CLEAR;
  }
  return s_bt(k);
}

void U_MAPGENERATOR_vGridUntouched(void)
{
  s_depthTouched[0] = s_depthTouched[1] = false;
  s_btState[0] = s_btState[1] = BT_UNTOUCHED;
}

void U_MAPGENERATOR_vClearBottomLayers(void)
{
  for (S32 k = 0; k < 2; k++) memset(s_bt(k), 0xFF, sizeof DQShmGrid.s16BT0), s_btState[k] = BT_CLEAR;
}

// The other pair becomes current and is cleared (its bottom layer only if it was written). The
// depth half that stops being current is emptied too: no reader takes it again before it is
// emptied for a new map or for the tracer's marks.
static void s_switchPair(void)
{
  MapGenerator_Struct& g = MapGenerator;
  if (g.s32CurrentArray != DEPTHORA_DATA_ARRAY_INVALID) U_MAPGENERATOR_vEmptyDepthHalf(g.s32CurrentArray);
  g.s32CurrentArray = g.s32CurrentArray == DEPTHORA_DATA_ARRAY_0 ? DEPTHORA_DATA_ARRAY_1 : DEPTHORA_DATA_ARRAY_0;
  const S32 k = g.s32CurrentArray == DEPTHORA_DATA_ARRAY_0 ? 0 : 1;
  U_MAPGENERATOR_vEmptyDepthHalf(k);
  if (s_btState[k] == BT_WRITTEN) {
    memset(s_bt(k), 0xFF, sizeof DQShmGrid.s16BT0);
    s_btState[k] = BT_CLEAR;
  }
}

void U_MAPGENERATOR_vSetShmCorners(void)
{
  const double lat = MapGenerator.dMapCenterLat, lon = MapGenerator.dMapCenterLong;
  const double n = 507.0, s = 516.0;
  DQShmGrid.dLat[0] = DQShmGrid.dLat[1] = lat + n / MAPGEN_M_PER_DEG;
  DQShmGrid.dLat[2] = DQShmGrid.dLat[3] = lat - s / MAPGEN_M_PER_DEG;
  DQShmGrid.dLong[0] = DQShmGrid.dLong[1] = lon + U_MAPGENERATOR_dMetresToLong(s, lat);
  DQShmGrid.dLong[2] = DQShmGrid.dLong[3] = lon - U_MAPGENERATOR_dMetresToLong(n, lat);
}

void U_MAPGENERATOR_vTransferMapResultToShmGrid(BOOLEAN bFirstUD, S16 s16xmin, S16 s16xmax, S16 s16ymin,
                                                S16 s16ymax, S16 s16XDelta, S16 s16YDelta)
{
  MapGenerator_Struct& g = MapGenerator;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  if (!bFirstUD) {
    g.u32SequenceNo += 1;
  } else {
    s_switchPair();
    DQShmGrid.bValidBT = g.bSubTileHasBTData;
    g.u32SequenceNo += 10;
  }
  DQShmGrid.u32SequencyNo = g.u32SequenceNo;
  DQShmGrid.s32CurrentArray = g.s32CurrentArray;
  if (g.bSubTileHasBTData) DQShmGrid.bValidBT = TRUE;
  DQShmGrid.bValid = TRUE;
  DQShmGrid.bSurfaceIsRawData = FALSE;
  const S32 lap = g.s16TileOverLap;
  const S16 range[4] = {(S16)(s16XDelta + s16xmin - lap), (S16)(s16XDelta + s16xmax - lap),
                        (S16)(s16YDelta + s16ymin - lap), (S16)(s16YDelta + s16ymax - lap)};
  memcpy(DQShmGrid.s16UpdateRangeLast, range, sizeof range);
  memcpy(DQShmGrid.s16UpdateRangeTotalInTile, g.s16M2MRange, sizeof g.s16M2MRange);
  U_MAPGENERATOR_vSetShmCorners();
  const S32 k = s_pairIndex(g.s32CurrentArray);
  GRID depth = s_depth(g.s32CurrentArray), bt = nullptr;
  if (g.bSubTileHasBTData) {
    bt = U_MAPGENERATOR_pBottomLayer(g.s32CurrentArray);
    s_btState[k] = BT_WRITTEN;
  }
  for (S32 x = s16xmin; x < s16xmax; x++) {
    const S32 mx = x - lap + s16XDelta;
    if (x < 0 || x >= MAPGEN_SUBARRAY || mx < 0 || mx >= DQSHM_SIZE) continue;
    for (S32 y = s16ymin; y < s16ymax; y++) {
      const S32 my = y - lap + s16YDelta;
      if (y < 0 || y >= MAPGEN_SUBARRAY || my < 0 || my >= DQSHM_SIZE) continue;
      s_set(k, depth, mx, my, U_MAPGENERATOR_s16Held(g.s16SubArrayA[x][y]));
      if (bt) bt[mx][my] = g.s16SubArrayA_bt[x][y];
    }
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

void U_MAPGENERATOR_vInvalidateBTLayer(void) { DQShmGrid.bValidBT = FALSE; }

void U_MAPGENERATOR_vInvalidateDQLayer(void)
{
  DQShmGrid.bValid = FALSE;
  DQShmGrid.u32SequencyNo += 10;
}

BOOLEAN U_MAPGENERATOR_bSetDplUpdated(void)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
  return TRUE;
}

// ---- Raw display ----

static void s_grow(S16* r, S32 X, S32 Y)
{
  if (X <= r[0]) r[0] = (S16)(X - 1);
  if (r[1] <= X + 1) r[1] = (S16)(X + 2);
  if (Y <= r[2]) r[2] = (S16)(Y - 1);
  if (r[3] <= Y + 1) r[3] = (S16)(Y + 2);
}

// The 3 x 3 block around (X, Y) at the depth; a depth the grid cannot hold is not drawn.
static void s_block(S32 s32Pair, S32 X, S32 Y, float fDpt)
{
  const S16 v = U_MAPGENERATOR_s16Held((S16)(S32)(fDpt * 80.0f));
  const S32 k = s_pairIndex(s32Pair);
  GRID depth = s_depth(s32Pair);
  for (S32 x = X - 1; x <= X + 1; x++)
    for (S32 y = Y - 1; y <= Y + 1; y++) s_set(k, depth, x, y, v);
}

static BOOLEAN s_depthFits(float fDpt) { return isfinite(fDpt) && fabsf(fDpt) < MAPGEN_DEPTH_MAX; }

typedef struct {
  double dLat, dLong, dCos, dReachLat, dReachLong;
} RAWBOX;

static RAWBOX s_rawBox(void)
{
  const double lat = MapGenerator.dMapCenterLat;
  return {lat, MapGenerator.dMapCenterLong, cos(lat * M_PI / 180.0), RAW_REACH_M / MAPGEN_M_PER_DEG,
          U_MAPGENERATOR_dMetresToLong(RAW_REACH_M, lat)};
}

static void s_drawOne(const RAWBOX* b, S32 s32Pair, double dLat, double dLong, float fDpt)
{
  const double east = nv_Coangle(dLong - b->dLong);  // the short way round, across the date line too
  if (!(fabs(dLat - b->dLat) <= b->dReachLat && fabs(east) <= b->dReachLong) || !s_depthFits(fDpt)) return;
  const double e = east * MAPGEN_M_PER_DEG * b->dCos, s = (b->dLat - dLat) * MAPGEN_M_PER_DEG;
  const S32 X = (S32)(e + 506.5), Y = (S32)(s + 506.5);
  s_grow(MapGenerator.s16M2MRange, X, Y);
  s_block(s32Pair, X, Y, fDpt);
}

void U_MAPGENERATOR_vDrawAllRawData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                    const float* pfActiveLogDpt, S32 s32ActiveLogIndex, const double* pdAddLat,
                                    const double* pdAddLong, const float* pfAddDpt, S32 s32AddIndex,
                                    BOOLEAN bUseAllData)
{
  MapGenerator_Struct& g = MapGenerator;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  if (g.s32CurrentArray == DEPTHORA_DATA_ARRAY_INVALID) g.s32CurrentArray = DEPTHORA_DATA_ARRAY_0;
  else s_switchPair();
  g.u32SequenceNo += 10;
  DQShmGrid.u32SequencyNo = g.u32SequenceNo;
  DQShmGrid.s32CurrentArray = g.s32CurrentArray;
  DQShmGrid.bValid = TRUE;
  DQShmGrid.bSurfaceIsRawData = TRUE;
  DQShmGrid.bValidBT = FALSE;
  U_MAPGENERATOR_vSetShmCorners();
  const S16 empty[4] = {DQSHM_SIZE, 0, DQSHM_SIZE, 0};
  memcpy(g.s16M2MRange, empty, sizeof empty);
  const RAWBOX b = s_rawBox();
  const S32 pair = g.s32CurrentArray;
  if (bUseAllData && pdAddLat)
    for (S32 i = 0; i < s32AddIndex; i++)
      if (pfAddDpt[i] > -0.1f) s_drawOne(&b, pair, pdAddLat[i], pdAddLong[i], pfAddDpt[i]);
  if (pdActiveLogLat)
    for (S32 i = 0; i < s32ActiveLogIndex; i++)
      s_drawOne(&b, pair, pdActiveLogLat[i], pdActiveLogLong[i], pfActiveLogDpt[i]);
  memcpy(DQShmGrid.s16UpdateRangeLast, g.s16M2MRange, sizeof g.s16M2MRange);
  memcpy(DQShmGrid.s16UpdateRangeTotalInTile, g.s16M2MRange, sizeof g.s16M2MRange);
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

void U_MAPGENERATOR_vDrawLatestRawData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                       const float* pfActiveLogDpt, S32 s32ActiveLogIndex)
{
  MapGenerator_Struct& g = MapGenerator;
  if (s32ActiveLogIndex <= 0 || !pdActiveLogLat) return;
  const S32 i = s32ActiveLogIndex - 1;
  const RAWBOX b = s_rawBox();
  const double e = (pdActiveLogLong[i] - b.dLong) * MAPGEN_M_PER_DEG * b.dCos;
  const double s = (b.dLat - pdActiveLogLat[i]) * MAPGEN_M_PER_DEG;
  // the cell is tested before it is made an integer: a NaN or far position never is one
  if (!(e + 507.5 >= 2.0 && e + 507.5 < 1013.0 && s + 507.5 >= 2.0 && s + 507.5 < 1013.0)) return;
  if (!s_depthFits(pfActiveLogDpt[i])) return;
  const S32 X = (S32)(e + 507.5), Y = (S32)(s + 507.5);
  log_me("[%d]%s: shm raw data incremental ud, new data is in bounds\n", __LINE__, __func__);
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  g.u32SequenceNo += 1;
  DQShmGrid.u32SequencyNo = g.u32SequenceNo;
  DQShmGrid.s32CurrentArray = g.s32CurrentArray;
  DQShmGrid.bValid = TRUE;
  DQShmGrid.bSurfaceIsRawData = TRUE;
  s_grow(g.s16M2MRange, X, Y);
  const S16 last[4] = {(S16)(X - 1), (S16)(X + 2), (S16)(Y - 1), (S16)(Y + 2)};
  memcpy(DQShmGrid.s16UpdateRangeLast, last, sizeof last);
  memcpy(DQShmGrid.s16UpdateRangeTotalInTile, g.s16M2MRange, sizeof g.s16M2MRange);
  s_block(g.s32CurrentArray, X, Y, pfActiveLogDpt[i]);
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}
