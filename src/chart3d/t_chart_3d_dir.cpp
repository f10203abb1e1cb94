// The 3-D chart directory: the terrain data sets of both card slots with their bounds, the choice
// of the one under the view centre, its opening through the terrain library, and the table of its
// tiles that the chart's tile borders read.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "DamLib.h"
#include "h_fs.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "t_chart_3d_int.h"
#include "u_file.h"

// Keeps a table of the terrain data sets found on both cards and at most one current entry, which
// points into that table. A scan rebuilds the table; after that, each request with a view centre
// either keeps the current entry or searches the table, opens the match and fills the tile arrays.
// Opening has to come before the tile load, because tile bounds are shifted by the origin read
// while opening. The tile arrays and their count are shared with other threads under RES_DAMTILES.
static CHART_3D_DIR_ENTRY s_Chart3dDirectory[CHART3D_MAX_CHARTS];
static U32 s_u32Num3dCharts;
static CHART_3D_DIR_ENTRY* s_pChart3DCurrentChart;
static int s_DatasetTiles[CHART3D_DATASET_TILES];
static BOX_BOUNDS s_DatasetTileBounds[CHART3D_DATASET_TILES];
static int s_nDatasetTileCount;

S32 T_CHART_3D_s32Wrap(S64 v)
{
  // One correction only: 30000000 becomes -10076600, while exactly 20038300 stays. Input over one
  // and a half world widths from 0 would still be out of range.
  if (v > CHART3D_WORLD_HALF) v -= CHART3D_WORLD_WIDTH;
  else if (v < -CHART3D_WORLD_HALF) v += CHART3D_WORLD_WIDTH;
  return (S32)v;
}

// A card value truncated to an integer, when it is one that fits.
static bool s_toInt(F64 v, S64 scale, S32* pOut)
{
  // NaN fails both range comparisons below, so without this test it would reach the cast, which is
  // undefined for it.
  if (!isfinite(v)) return false;
  const F64 t = trunc(v) * (F64)scale;
  if (t < -2147483648.0 || t > 2147483647.0) return false;
  *pOut = (S32)t;
  return true;
}

U32 T_CHART_3D_u32Num3dCharts(void) { return s_u32Num3dCharts; }
const CHART_3D_DIR_ENTRY* T_CHART_3D_pDirEntry(U32 u32Index)
{
  return u32Index < s_u32Num3dCharts ? &s_Chart3dDirectory[u32Index] : nullptr;
}
const CHART_3D_DIR_ENTRY* T_CHART_3D_pCurrentChart(void) { return s_pChart3DCurrentChart; }

void T_CHART_3D_vClearDatasetTileExtents(void)
{
  L_MUTEX_LockWait(RES_DAMTILES);
  // Only the count is reset; old rows stay in the arrays, so readers must go by the count.
  s_nDatasetTileCount = 0;
  L_MUTEX_Unlock(RES_DAMTILES);
}

void T_CHART_3D_vCloseCurrentChart(void)
{
  CloseDataset();
  CloseTextureLinkFile();
  T_CHART_3D_vClearDatasetTileExtents();
  T_CHART_3D_vInitTextureCache();
  s_pChart3DCurrentChart = nullptr;
}

static void s_scanSlot(int slot)
{
  char device[16];
  snprintf(device, sizeof device, "/mnt/mmc%d/", slot);
  char dir[CHART3D_NAME_BYTES + 1];
  // snprintf returns the length it wanted to write, so a result of the buffer size or more means
  // the path was cut.
  if (snprintf(dir, sizeof dir, "%sVAVUDIZIZ/CHARTS/", device) >= (int)sizeof dir) return;
  KORVEL_DIR* d = FS_OpenDir(dir);
  if (!d) return;
  char name[FS_NAME_MAX];
  while (s_u32Num3dCharts < CHART3D_MAX_CHARTS) {
    KORVEL_DIRENT* e = FS_ReadDir(d);
    if (!e) break;
    FS_DirEnt2Name(e, name);
    if (!U_FILE_bCheckExtension(name, "DDS")) continue;
    // a name whose full path does not fit the path buffer is not one the card can be read by
    if (strlen(dir) + strlen(name) >= CHART3D_NAME_BYTES) continue;
    char* path = (char*)H_MEMORY_pvMalloc(CHART3D_NAME_BYTES);
    strcpy(path, dir);
    strcat(path, name);
    DamRect r;
    CHART_3D_DIR_ENTRY* c = &s_Chart3dDirectory[s_u32Num3dCharts];
    // A failure here may leave some bounds written, but the entry is not yet counted and the next
    // file reuses it.
    if (ReadDatasetExtents(path, &r) <= 0 || !s_toInt(r.south, 1, &c->sChartBounds.s32South) ||
        !s_toInt(r.west, 1, &c->sChartBounds.s32West) || !s_toInt(r.north, 1, &c->sChartBounds.s32North) ||
        !s_toInt(r.east, 1, &c->sChartBounds.s32East)) {
      H_MEMORY_vFree(path);
      continue;
    }
    c->filename = path;
    c->nDevice = slot;
    c->ptOrigin = POINT{0, 0};
    s_u32Num3dCharts++;
  }
  FS_CloseDir(d);
}

void T_CHART_3D_vSetup3dCharts(void)
{
  // Must precede the freeing below, since the current chart points into the directory being
  // emptied.
  if (s_pChart3DCurrentChart || DatasetIsOpen()) T_CHART_3D_vCloseCurrentChart();
  s_pChart3DCurrentChart = nullptr;
  for (U32 i = 0; i < s_u32Num3dCharts; i++) {
    H_MEMORY_vFree(s_Chart3dDirectory[i].filename);
    s_Chart3dDirectory[i].filename = nullptr;
  }
  s_u32Num3dCharts = 0;
  for (int slot = 0; slot < 2; slot++) s_scanSlot(slot);
}

static bool s_contains(const CHART_3D_DIR_ENTRY* c, POINT p)
{
  const BOX_BOUNDS& b = c->sChartBounds;
  // Strict on all sides: a point exactly on an edge is outside.
  return b.s32West < p.x && p.x < b.s32East && b.s32South < p.y && p.y < b.s32North;
}

BOOLEAN T_CHART_3D_bLoadDataset(CHART_3D_DIR_ENTRY* pChart)
{
  bool ok = OpenDataset(pChart->filename) > 0;
  if (ok) {
    char link[CHART3D_NAME_BYTES + 1];
    const size_t n = strlen(pChart->filename);
    ok = n >= 3 && n < sizeof link;
    if (ok) {
      // The last three characters are swapped, so a path ending in "A.DDS" gives "A.D2T"; n >= 3
      // keeps the subtraction from wrapping.
      memcpy(link, pChart->filename, n - 3);
      strcpy(link + n - 3, "D2T");
      ok = OpenTextureLinkFile(link) > 0;
    }
  }
  if (ok) {
    F64 x = 0, y = 0;
    GetDatasetOrigin(&x, &y);
    POINT origin;
    ok = s_toInt(x, 1, &origin.x) && s_toInt(y, 1, &origin.y);
    if (ok) pChart->ptOrigin = origin;
  }
  if (ok) {
    char path[CHART3D_DATA_PATH_BYTES];
    GetDataPath(path);
    // Leaves room for "3D/" and the terminating zero: 256 characters pass, 257 do not.
    ok = strlen(path) + 3 < sizeof path;
    if (ok) {
      strcat(path, "3D/");
      SetDataPath(path);
    }
  }
  if (ok) return TRUE;
  CloseDataset();
  CloseTextureLinkFile();
  T_CHART_3D_vClearDatasetTileExtents();
  T_CHART_3D_vInitTextureCache();
  return FALSE;
}

void T_CHART_3D_vLoadDatasetTileExtents(CHART_3D_DIR_ENTRY* pChart)
{
  const BOX_BOUNDS& b = pChart->sChartBounds;
  const DamRect rect = {(F64)b.s32West, (F64)b.s32South, (F64)b.s32East, (F64)b.s32North};
  L_MUTEX_LockWait(RES_DAMTILES);
  int n = GetTilesInRect(&rect, 0, s_DatasetTiles, CHART3D_DATASET_TILES);
  if (n < 0) n = 0;
  if (n > CHART3D_DATASET_TILES) n = CHART3D_DATASET_TILES;
  int kept = 0;
  for (int i = 0; i < n; i++) {
    DamRect r;
    S32 s, w, nn, e;
    if (GetTileExtents(s_DatasetTiles[i], &r) <= 0 || !s_toInt(r.south, 1, &s) || !s_toInt(r.west, 1, &w) ||
        !s_toInt(r.north, 1, &nn) || !s_toInt(r.east, 1, &e))
      continue;
    // Summed in 64 bits so the shift cannot overflow. A tile out of range north or south is
    // dropped, whereas east and west wrap: 25000000 becomes -15076600, so a tile across the seam
    // has west greater than east.
    const S64 south = (S64)s + pChart->ptOrigin.y, north = (S64)nn + pChart->ptOrigin.y;
    if (south < INT32_MIN || south > INT32_MAX || north < INT32_MIN || north > INT32_MAX) continue;
    // Compacts in place; kept never exceeds i, so no unread index is overwritten.
    s_DatasetTiles[kept] = s_DatasetTiles[i];
    s_DatasetTileBounds[kept] = BOX_BOUNDS{(S32)south, T_CHART_3D_s32Wrap((S64)w + pChart->ptOrigin.x), (S32)north,
                                           T_CHART_3D_s32Wrap((S64)e + pChart->ptOrigin.x)};
    kept++;
  }
  s_nDatasetTileCount = kept;
  L_MUTEX_Unlock(RES_DAMTILES);
}

CHART_3D_DIR_ENTRY* T_CHART_3D_pGetCurrentChart(NAV_VIEW_INFO* pNVI)
{
  const POINT p = pNVI->ptOffsetCenterMM;
  // Where charts overlap, the open one stays until the centre leaves it; otherwise the first match
  // wins, slot 0 before slot 1.
  if (s_pChart3DCurrentChart && s_contains(s_pChart3DCurrentChart, p)) return s_pChart3DCurrentChart;
  CHART_3D_DIR_ENTRY* found = nullptr;
  for (U32 i = 0; i < s_u32Num3dCharts && !found; i++)
    if (s_contains(&s_Chart3dDirectory[i], p)) found = &s_Chart3dDirectory[i];
  if (!found) {
    T_CHART_3D_vCloseCurrentChart();
    return nullptr;
  }
  if (!T_CHART_3D_bLoadDataset(found)) return nullptr;
  T_CHART_3D_vLoadDatasetTileExtents(found);
  s_pChart3DCurrentChart = found;
  return found;
}

void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS** ppBounds, int* pnCount)
{
  L_MUTEX_LockWait(RES_DAMTILES);
  *pnCount = s_nDatasetTileCount;
  // Hands out the table itself, not a copy, so a later load rewrites the rows the caller sees.
  if (s_nDatasetTileCount != 0) *ppBounds = s_DatasetTileBounds;
  L_MUTEX_Unlock(RES_DAMTILES);
}
