// The terrain library's flat interface (see the header).
#include "DamLib.h"

#include <math.h>
#include <string.h>

#include "CDamCamera.h"
#include "DamAngle.h"
#include "DamBlock.h"
#include "DamTxtLink.h"
#include "dam_int.h"

// Offers the terrain library as plain functions over global state: the dataset manager, the
// camera, the block cache, the texture links and the height colour table. InitDamLib has to
// succeed before OpenDataset accepts a path, and ShutDownDamLib takes everything down again.
// Functions on a tile check its number, and those that need its in-memory data fetch it through
// s_loaded and report failure when it is not loaded. World coordinates are dataset coordinates
// plus the dataset origin; W3D coordinates are dataset coordinates times w3dScale / 256.
U8 gHeightColorMap[768];
S32 gDamLibInitialized;

namespace {

DatasetMgr& M() { return gDatasetMgr; }
bool s_valid(int t) { return t >= 0 && t < M().tileCount; }
// Gives none both for a number out of range and for a tile not loaded; callers that must tell the
// two apart ask s_valid first.
DamTile* s_loaded(int t) { return s_valid(t) ? DatasetMgr_Tile(&M(), t) : nullptr; }
F64 s_originX() { return M().info.originX; }
F64 s_originY() { return M().info.originY; }

}  // namespace

int InitDamLib(U32 loadBufferSize, U8* loadBuffer, S32 blockCount, S32 blockSize, U8* blockMemory)
{
  // A second call without ShutDownDamLib in between is refused before any state changes.
  if (blockCount > 32766 || gDamLibInitialized) return 0;
  InitCosSinTables();
  DatasetMgr_DatasetMgr(&gDatasetMgr);
  DamCamera_DamCamera(&gDamCamera);
  // Set before the cache is made, because ShutDownDamLib on the failure path below destroys the
  // manager and releases the cache only when this flag is set.
  gDamLibInitialized = 1;
  const S64 want = (S64)blockCount * blockSize;
  const S64 got = InitBlockCache(blockCount, blockSize, blockMemory);
  // InitBlockCache gives 0 for a count or size that is not positive and for memory that cannot be
  // had; that or a load buffer size of 0 leads to the shutdown below.
  if (got > 0 && got == want && loadBufferSize != 0) return InitLoadBuffer(loadBufferSize, loadBuffer);
  ShutDownDamLib();
  return 0;
}

void ShutDownDamLib(void)
{
  ReleaseLoadBuffer();
  if (gDamLibInitialized) {
    // Cache entries point to the tiles that own them, so the manager goes while the cache still
    // exists.
    DatasetMgr_Destructor(&gDatasetMgr);
    gDamLibInitialized = 0;
    ReleaseBlockCache();
  }
  DamTxl_CloseTxlMgr(&gTxtLinkMgr);
  DAM_Free(DamTile_sNormIdxBuffer);
  // Pointer and size are reset together, so a later InitDamLib does not start with a freed buffer.
  DamTile_sNormIdxBuffer = nullptr;
  DamTile_sNormIdxBufferSize = 0;
}

void SetDataPath(const char* path)
{
  // A null path becomes an empty one, and a path longer than 259 characters is cut.
  snprintf(M().dataPath, sizeof M().dataPath, "%s", path != nullptr ? path : "");
}

// Copies the whole array, so the buffer must have room for 260 bytes however short the path is.
void GetDataPath(char* buffer) { memcpy(buffer, M().dataPath, DAM_PATH); }

int OpenDataset(const char* path) { return gDamLibInitialized ? DatasetMgr_OpenDataset(&M(), path) : 0; }
void CloseDataset(void) { DatasetMgr_CloseDataset(&M()); }
// The stored file name tells whether a dataset is open; isOpen of the manager is not consulted.
int DatasetIsOpen(void) { return gDatasetFileName[0] != 0; }

int ReadDatasetExtents(const char* path, DamRect* r)
{
  DatasetBounds b;
  // On failure the caller's rectangle is left untouched.
  if (!DatasetMgr_ReadDatasetBounds(&M(), path, &b)) return 0;
  *r = DamRect{b.west, b.south, b.east, b.north};
  return 1;
}

void GetDatasetExtents(DamRect* r) { *r = DamRect{M().info.west, M().info.south, M().info.east, M().info.north}; }

void GetDatasetOrigin(F64* x, F64* y) { *x = s_originX(), *y = s_originY(); }
void GetDatasetMinMaxZ(F64* min, F64* max) { *min = M().info.minZ, *max = M().info.maxZ; }
F64 GetDatasetResolution(void) { return M().info.resolution; }
int GetDatasetTileNum(void) { return M().tileCount; }
int GetTileNum(void) { return M().tileCount; }

// 1 and 2 are mere selectors, for bits 8 and 1 of formatFlags, while 4, 8 and 16 are themselves
// the mask applied to contentFlags. formatFlags 0x0102 thus answers 1 to both 1 and 2.
int GetDatasetFormatInfo(int which)
{
  switch (which) {
    case 1: return (M().info.formatFlags >> 8) & 1;
    case 2: return (M().info.formatFlags >> 1) & 1;
    case 4:
    case 8:
    case 16: return (M().info.contentFlags & which) != 0;
    default: return 0;
  }
}

void WorldToDataset(F64* x, F64* y) { *x -= s_originX(), *y -= s_originY(); }
void DatasetToWorld(F64* x, F64* y) { *x += s_originX(), *y += s_originY(); }

void DatasetToW3D(F64* x, F64* y)
{
  // 256 stands for a scale of 1, so nothing changes; a scale of 128 turns 100 into 50.
  if (gDamCamera.w3dScale == 256) return;
  const F64 k = gDamCamera.w3dScale * (1.0 / 256);
  *x *= k, *y *= k;
}

void W3DToDataset(F64* x, F64* y)
{
  // A scale of 0 has no inverse, so the coordinates stay as they are.
  if (gDamCamera.w3dScale == 256 || gDamCamera.w3dScale == 0) return;
  const F64 k = 256.0 / gDamCamera.w3dScale;
  *x *= k, *y *= k;
}

// The origin must come off before scaling, and W3DToWorld undoes the steps in reverse. With origin
// 1000 and scale 128, world 1100 becomes 100, then 50.
void WorldToW3D(F64* x, F64* y) { WorldToDataset(x, y), DatasetToW3D(x, y); }
void W3DToWorld(F64* x, F64* y) { W3DToDataset(x, y), DatasetToWorld(x, y); }

// Mode 0 takes world coordinates, mode 1 dataset coordinates; another mode gives -1.
int GetTileByPos(F64 x, F64 y, int mode)
{
  if (mode == 0) {
    WorldToDataset(&x, &y);
  } else if (mode != 1) {
    return -1;
  }
  return DatasetMgr_FindTileByPos(&M(), x, y);
}

int GetTilesInRect(const DamRect* r, int mode, int* tiles, int capacity)
{
  DatasetBounds b = {0, 0, r->west, r->south, r->east, r->north};
  if (mode == 0) {
    // The origin is rounded to single precision here, unlike in WorldToDataset: 5000000.1 is taken
    // as 5000000.0, which shifts the rectangle's edges by the difference.
    const F64 ox = (F32)s_originX(), oy = (F32)s_originY();
    b.west -= ox, b.east -= ox, b.south -= oy, b.north -= oy;
  } else if (mode != 1) {
    return -1;
  }
  return DatasetMgr_GetTilesInRect(&M(), &b, tiles, capacity);
}

int GetTilesInViewFrustum(F32 limit, int* tiles, int capacity)
{
  // Written as a negation so that NaN is refused along with zero and negative limits.
  if (!(limit > 0)) return 0;
  return DamCamera_GetTilesInViewFrustum(&gDamCamera, DamFixed_FromFloat(limit), tiles, capacity);
}

int TileIsInViewFrustum(int tile, F32 limit)
{
  if (!s_valid(tile)) return 0;
  // A limit that is not positive is passed on as 0 here, where GetTilesInViewFrustum returns
  // without a search.
  return DamCamera_TileIsInViewFrustum(&gDamCamera, tile, limit > 0 ? DamFixed_FromFloat(limit) : 0);
}

// -1 for a number out of range, 0 for a tile not loaded, 1 for a loaded one.
int GetTileStatus(int tile)
{
  if (!s_valid(tile)) return -1;
  return s_loaded(tile) != nullptr ? 1 : 0;
}

int GetTileExtents(int tile, DamRect* r)
{
  if (!s_valid(tile)) return 0;
  const TileInfo& i = M().tiles[tile];
  *r = DamRect{i.west, i.south, i.east, i.north};
  return 1;
}

// A table value truncated to whole metres, in damFixed.
static damFixed s_wholeFixed(F64 v) { return DamFixed_Clamp32((S64)fmax(fmin(trunc(v), 268435455.0), -268435456.0) * 8); }

int GetTileExtents_Fix(int tile, damFixed* west, damFixed* south, damFixed* east, damFixed* north)
{
  if (!s_valid(tile)) return 0;
  // A loaded tile answers with its own fixed-point edges, so the result for one tile can change
  // when it is loaded or released.
  if (const DamTile* t = s_loaded(tile)) {
    *west = t->x0, *south = t->y0, *east = t->x1, *north = t->y1;
    return 1;
  }
  // The table's edges lose their fraction: 12.7 gives 96, which is 12.0, and -12.7 gives -96.
  const TileInfo& i = M().tiles[tile];
  *west = s_wholeFixed(i.west), *south = s_wholeFixed(i.south), *east = s_wholeFixed(i.east), *north = s_wholeFixed(i.north);
  return 1;
}

int GetTileMinMaxZ(int tile, F64* min, F64* max)
{
  if (!s_valid(tile)) return 0;
  *min = M().tiles[tile].minZ, *max = M().tiles[tile].maxZ;
  return 1;
}

int GetTileMinMaxZ_Fix(int tile, damFixed* min, damFixed* max)
{
  // Needs the loaded tile, whereas GetTileMinMaxZ reads the table and works for every valid
  // number.
  const DamTile* t = s_loaded(tile);
  if (t == nullptr) return 0;
  *min = t->zMin, *max = t->zMax;
  return 1;
}

int GetTileGridSize(int tile) { return s_valid(tile) ? M().tiles[tile].gridSize : 0; }
F64 GetTileGridStep(int tile) { return s_valid(tile) ? M().tiles[tile].gridStep : 0; }
S32 GetTileDataSize(int tile) { return s_valid(tile) ? M().tiles[tile].dataSize : 0; }

int GetTileName(int tile, char* name17)
{
  if (!s_valid(tile)) return 0;
  memcpy(name17, M().tiles[tile].name, 16);
  // A name of 16 characters has no terminator in the table, so the buffer needs a 17th byte for
  // it.
  name17[16] = 0;
  return 1;
}

int GetTileFileName(int tile, char* path260)
{
  if (!s_valid(tile)) return 0;
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(&M(), tile, path260, &record);
  // 1 only says that the tile number is valid; the path can still be empty when the manager
  // refuses the name.
  return 1;
}

int GetLoadedTiles(int* tiles, int capacity)
{
  int n = 0;
  // Numbers are written in ascending order up to capacity, but the result is the count of all
  // loaded tiles: with 5 loaded and capacity 2, two are written and 5 is returned.
  for (int t = 0; t < M().tileCount && n < capacity && M().loadedCount > 0; t++)
    if (M().loaded[t] != nullptr) tiles[n++] = t;
  return M().loadedCount;
}

int LoadTile(int tile) { return s_valid(tile) ? DatasetMgr_LoadTile(&M(), tile) : 0; }
int ReleaseTile(int tile) { return s_valid(tile) ? DatasetMgr_ReleaseTile(&M(), tile) : 0; }

int GetTileStageNum(int tile)
{
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? t->stageCount : -1;
}

int GetTileLoadedStages(int tile) { return s_valid(tile) ? DatasetMgr_GetTileLoadedStages(&M(), tile) : -1; }
int LoadTileStage(int tile, int stage) { return s_valid(tile) ? DatasetMgr_LoadTileStage(&M(), tile, stage) : 0; }
int ReleaseTileStage(int tile, int stage) { return s_valid(tile) ? DatasetMgr_ReleaseTileStage(&M(), tile, stage) : 0; }

// Handing back the previous callback lets the caller restore it later.
DamLoadBlockCallback SetLoadBlockCallback(DamLoadBlockCallback callback)
{
  const DamLoadBlockCallback previous = DamTile_sLoadBlockCallback;
  DamTile_sLoadBlockCallback = callback;
  return previous;
}

int GetLoadedBlocks(void) { return gBlockCache.linkedCount; }

int DiscardUnusedBlocks(int n)
{
  // The result is how much the recency list shrank during the call, not the requested n.
  const int before = gBlockCache.linkedCount;
  DamTile_ReleaseUnusedBlocks(n);
  return before - gBlockCache.linkedCount;
}

int GetTileLoadedBlocks(int tile)
{
  // -1 is kept for a number out of range; a valid tile that is not loaded has 0 blocks.
  if (!s_valid(tile)) return -1;
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? t->loadedBlocks : 0;
}

int GetTileBlocks(int tile)
{
  if (!s_valid(tile)) return -1;
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? t->blockCount : 0;
}

int DiscardAllTileBlocks(int tile)
{
  DamTile* t = s_loaded(tile);
  // Here -1 covers a tile that is not loaded as well as a number out of range.
  if (t == nullptr) return -1;
  DamTile_DiscardAllBlocks(t);
  return 0;
}

int RefineTileMesh(int tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_RefineTileMesh(t, vertices, normals, water, uv, budget) : 0;
}

int RefineTileStrip(int tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget, const DamIndexDesc* indices)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_RefineTileStrip(t, vertices, normals, water, uv, budget, indices) : 0;
}

int RefineTileMesh_Fix(int tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_RefineTileMesh_Fix(t, vertices, water, uv, budget) : 0;
}

int RefineTileStrip_Fix(int tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget, const DamIndexDesc* indices)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_RefineTileStrip_Fix(t, vertices, water, uv, budget, indices) : 0;
}

// Returns 1 when the mesh answered, 0 when the position has a tile that is not loaded or gives no
// answer, and -1 for a bad mode or a position outside the tiles. Mode 0 is world, 1 dataset and 3
// W3D. With -1 the outputs are not written.
int GetZValue(F64 x, F64 y, int mode, damFixed* height, damFixed* waterDepth, int* tile)
{
  if (mode == 0) {
    WorldToDataset(&x, &y);
  } else if (mode == 3) {
    if (gDamCamera.w3dScale == 0) return -1;
    x = x * 256 / gDamCamera.w3dScale, y = y * 256 / gDamCamera.w3dScale;
  } else if (mode != 1) {
    return -1;
  }
  const int t = DatasetMgr_FindTileByPos(&M(), x, y);
  if (t < 0) return -1;
  const damFixed fx = DamFixed_FromFloat((F32)x), fy = DamFixed_FromFloat((F32)y);
  // Written before the mesh is asked, so that after a result of 0 the caller knows which tile to
  // load.
  if (tile != nullptr) *tile = t;
  DamTile* dt = s_loaded(t);
  damFixed value = 0, depth = 0;
  if (dt != nullptr && DamTile_GetMeshValue(dt, fx, fy, 1, &value, &depth, nullptr)) {
    // Both factors carry 3 fraction bits, and the shift by 3 removes the surplus: height 800
    // (100.0) times exaggeration 12 (1.5) is 9600, shifted to 1200 (150.0). The 64-bit factor
    // keeps the product from overflowing.
    const S64 e = gDamCamera.exaggeration;
    // The marker for no value passes unscaled, or callers could no longer recognise it; the result
    // is still 1.
    if (value == DAM_NO_VALUE) {
      *height = DAM_NO_VALUE;
      if (waterDepth != nullptr) *waterDepth = 0;
    } else {
      *height = DamFixed_Clamp32((value * e) >> 3);
      if (waterDepth != nullptr) *waterDepth = DamFixed_Clamp32((depth * e) >> 3);
    }
    return 1;
  }
  *height = DAM_NO_VALUE;
  if (waterDepth != nullptr) *waterDepth = 0;
  return 0;
}

// Takes m world points, respaces them to n and stores n heights in the chosen form: 0 writes
// floats into the integer slots, 2 shifts the fixed value, and other forms leave it in eighths.
// Heights and, where given, both position arrays need room for n values.
int GetZProfile(const F64* xs, const F64* ys, int m, int n, int form, S32* heights, F64* xsOut, F64* ysOut)
{
  if (m < 1 || n < 1) return 0;
  F32* ix = (F32*)DAM_Alloc((size_t)m * sizeof(F32));
  F32* iy = (F32*)DAM_Alloc((size_t)m * sizeof(F32));
  F32* sx = (F32*)DAM_Alloc((size_t)n * sizeof(F32));
  F32* sy = (F32*)DAM_Alloc((size_t)n * sizeof(F32));
  int rc = 0;
  if (ix != nullptr && iy != nullptr && sx != nullptr && sy != nullptr) {
    // The origin comes off in double precision before narrowing: 5000000.1 with origin 5000000
    // keeps its 0.1, which a float of the full coordinate would lose.
    for (int i = 0; i < m; i++) ix[i] = (F32)(xs[i] - s_originX()), iy[i] = (F32)(ys[i] - s_originY());
    bool ok = true;
    // With equal counts the points are used where they are, not respaced.
    if (m == n) {
      memcpy(sx, ix, (size_t)n * sizeof(F32)), memcpy(sy, iy, (size_t)n * sizeof(F32));
    } else {
      // A single point cannot be spread over several, so differing counts need at least two.
      ok = m >= 2 && InterpPolyLine(ix, iy, m, sx, sy, n) == 0;
    }
    if (ok) {
      if (xsOut != nullptr && ysOut != nullptr)
        for (int i = 0; i < n; i++) xsOut[i] = sx[i] + s_originX(), ysOut[i] = sy[i] + s_originY();
      // The heights stay as the walk left them where it stopped at a tile it could not load.
      rc = DatasetMgr_GetZProfile(&M(), sx, sy, n, heights);
      for (int i = 0; i < n; i++) {
        if (form == 0) {
          // The float's bits replace the integer in place: 100 becomes 12.5 and a gap becomes
          // -99999. Copying them with memcpy avoids access through a pointer of the wrong type.
          const F32 f = heights[i] == DAM_PROFILE_GAP ? -99999.0f : heights[i] == 0 ? 0.0f : (F32)heights[i] / 8.0f;
          memcpy(&heights[i], &f, sizeof f);
        } else if (form == 2 && heights[i] != DAM_PROFILE_GAP) {
          // 1.0 is stored as 8 and becomes 65536. Shifting as unsigned avoids a left shift of a
          // negative number, and gaps keep their marker.
          heights[i] = (S32)((U32)heights[i] << 13);
        }
      }
    }
  }
  // Reached also when only some of the allocations succeeded.
  DAM_Free(ix), DAM_Free(iy), DAM_Free(sx), DAM_Free(sy);
  return rc;
}

int GetContourLines(const DamRect* r, const DamTexture* grid, int a, int b, int c, void* lines, int capacity,
                    const DamTexture* heightImage)
{
  if (r == nullptr || grid == nullptr) return 0;
  DamTexture own = {};
  const DamTexture* image = heightImage;
  void* ownLines = nullptr;
  // Without a height image a temporary one of the grid's size is made with 4 bytes per pixel; one
  // from the caller must have exactly that shape.
  if (image == nullptr) {
    own.width = grid->width, own.height = grid->height, own.bytesPerPixel = 4;
    const S64 bytes = (S64)grid->width * grid->height * 4;
    own.image = bytes > 0 ? (U8*)DAM_Alloc((size_t)bytes) : nullptr;
    image = &own;
    if (own.image == nullptr) return 0;
  } else if (image->width != grid->width || image->height != grid->height || image->bytesPerPixel != 4) {
    return 0;
  }
  if (lines == nullptr) {
    // 393216 bytes for a capacity of 98304 makes 4 bytes a unit, so both numbers must change
    // together. This buffer is freed before returning, leaving the caller only the status.
    ownLines = DAM_Alloc(393216);
    lines = ownLines, capacity = 98304;
  }
  int rc = 0;
  if (lines != nullptr) {
    const F64 ox = s_originX(), oy = s_originY();
    const DatasetBounds d = {0, 0, r->west - ox, r->south - oy, r->east - ox, r->north - oy};
    // The manager reports success as 0, which is turned into the 1 used by this interface.
    rc = DatasetMgr_GetContourLines(&M(), &d, grid, a, b, c, lines, capacity, image) == 0 ? 1 : 0;
  }
  DAM_Free(ownLines);
  DAM_Free(own.image);
  return rc;
}

void SetCameraPos(F32 x, F32 y, F32 z)
{
  gDamCamera.position[0] = DamFixed_FromFloat(x);
  gDamCamera.position[1] = DamFixed_FromFloat(y);
  gDamCamera.position[2] = DamFixed_FromFloat(z);
}

void SetCameraPos_Fix(damFixed x, damFixed y, damFixed z)
{
  gDamCamera.position[0] = x, gDamCamera.position[1] = y, gDamCamera.position[2] = z;
}

// Positions are held in eighths, so what comes back is the rounded value: 1.1 set through
// SetCameraPos is read as 1.125.
void GetCameraPos(F32* x, F32* y, F32* z)
{
  *x = DamFixed_ToFloat(gDamCamera.position[0]);
  *y = DamFixed_ToFloat(gDamCamera.position[1]);
  *z = DamFixed_ToFloat(gDamCamera.position[2]);
}

void GetCameraPos_Fix(damFixed* x, damFixed* y, damFixed* z)
{
  *x = gDamCamera.position[0], *y = gDamCamera.position[1], *z = gDamCamera.position[2];
}

void SetCameraViewDirection(F32 x, F32 y, F32 z) { DamCamera_SetViewDirection(&gDamCamera, x, y, z); }

// Components are stored times 64, and 0.015625 is 1/64: a stored 32 reads as 0.5.
void GetCameraViewDirection(F32* x, F32* y, F32* z)
{
  *x = (F32)gDamCamera.viewDir[0] * 0.015625f;
  *y = (F32)gDamCamera.viewDir[1] * 0.015625f;
  *z = (F32)gDamCamera.viewDir[2] * 0.015625f;
}

void SetScreenError(F32 e) { gDamCamera.screenError = DamFixed_FromFloat(e); }
F32 GetScreenError(void) { return DamFixed_ToFloat(gDamCamera.screenError); }

// Halves away from zero.
static S32 s_round(F32 v) { return (S32)(v > 0 ? truncf(v + 0.5f) : truncf(v - 0.5f)); }

void SetFieldOfViewParams(F32 horizontal, F32 vertical, S32 pixels)
{
  // Invalid angles, NaN included, leave the old settings in place. The bound keeps the half angle
  // below 85 degrees, where the tangent is still moderate.
  if (!(horizontal > 0 && horizontal < 170 && vertical > 0 && vertical < 170)) return;
  // 256 / 360 turns a full angle in degrees into half of it in units of 512 a turn: 90 gives 64,
  // which is 45 degrees.
  const F32 k = 0.7111111f;
  gDamCamera.halfFovV = s_round(vertical * k) % 512;
  gDamCamera.halfFovH = s_round(horizontal * k) % 512;
  // 0.008726646 is pi / 360, giving the half angle in radians: 90 degrees and 400 pixels give a
  // distance of about 400.
  gDamCamera.projDistance = DamFixed_FromFloat((F32)pixels / tanf(horizontal * 0.008726646f));
}

// Values up to 0.1 and NaN fall back to 8, an exaggeration of 1.0.
void SetVerticalExageration(F32 e) { gDamCamera.exaggeration = e > 0.1f ? DamFixed_FromFloat(e) : 8; }
F32 GetVerticalExageration(void) { return DamFixed_ToFloat(gDamCamera.exaggeration); }
void SetLightDir(F32 x, F32 y, F32 z) { DamCamera_SetLightDir(&gDamCamera, x, y, z); }

int GetTextureInfo(int tile, int type, DamTextureInfo* info)
{
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_GetTextureInfo(t, type, info) : 0;
}

int ReadTexture(int tile, int type, DamTexture* tex)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_ReadTexture(t, type, tex) : 0;
}

int GetHMapMinMax(int tile, F32* min, F32* max)
{
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_GetHMapMinMax(t, min, max) : 0;
}

int TileHasInvalidPoints(int tile)
{
  const DamTile* t = s_loaded(tile);
  // 0 also stands for a tile that is not loaded.
  return t != nullptr && t->validityOffset != 0;
}

int GetValidityMap(int tile, DamTexture* target)
{
  DamTile* t = s_loaded(tile);
  return t != nullptr ? DamTile_GetValidityMap(t, target) : 0;
}

void* GetTileTexture(int tile)
{
  const DamTile* t = s_loaded(tile);
  return t != nullptr ? t->textureHandle : nullptr;
}

int SetTileTexture(int tile, void* handle)
{
  DamTile* t = s_loaded(tile);
  if (t == nullptr) return 0;
  // The handle is stored in the in-memory tile, so the tile must be loaded before one can be set.
  t->textureHandle = handle;
  return 1;
}

int LoadHeightMap(const char* path)
{
  // Filling first gives the bytes a short file does not reach a defined value of 255; when the
  // file cannot be opened, the earlier table is gone too.
  memset(gHeightColorMap, 0xFF, sizeof gHeightColorMap);
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return 0;
  const size_t got = fread(gHeightColorMap, 1, sizeof gHeightColorMap, f);
  (void)got;
  fclose(f);
  return 1;
}

// Takes n + 1 ascending thresholds from below to above zero, with a colour of 3 bytes for each,
// and spreads them over 256 levels. n = 0 is refused, since one threshold cannot be both negative
// and positive.
int SetHeightMap(int n, const F32* t, const U8* colours)
{
  if (n < 0 || n > 256 || !(t[0] < 0) || !(t[n] > 0)) return 0;
  U8 level[257];
  for (int s = 0; s <= n; s++) {
    // Negative thresholds map to 0 to 127 and the rest to 128 to 255, each side with its own
    // scale. From -100 to 400, -20 gives 101.6, rounded to 102, and 100 gives 159.75, rounded to
    // 160.
    const F64 v = t[s] < 0 ? (t[s] - t[0]) * (1.0 / fabs(t[0])) * 127 : 128 + t[s] * 127 * (1.0 / fabs(t[n]));
    const F64 r = v > 0 ? trunc(v + 0.5) : trunc(v - 0.5);
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined.
    level[s] = (U8)((S64)fmax(fmin(r, 1e9), -1e9) & 0xFF);
  }
  level[0] = 0;
  int s = 0;
  for (int v = 0; v < 256; v++) {
    // Level 255 does not advance s, so it repeats the colour of level 254.
    if (v < 255)
      while (s < n && level[s + 1] <= v) s++;
    // The table runs from high to low. With levels 0, 128 and 255, the first colour fills entries
    // 255 down to 128 and the second entries 127 down to 0.
    memcpy(&gHeightColorMap[3 * (255 - v)], &colours[3 * s], 3);
  }
  return 1;
}

int SetHeightMapBits(const U8* bits)
{
  if (bits == nullptr) return 0;
  // The source must hold all 768 bytes, 3 for each of the 256 entries.
  memcpy(gHeightColorMap, bits, sizeof gHeightColorMap);
  return 1;
}

int OpenTextureLinkFile(const char* path) { return DamTxl_OpenTxlMgr(&gTxtLinkMgr, path, 0); }
void CloseTextureLinkFile(void) { DamTxl_CloseTxlMgr(&gTxtLinkMgr); }

int GetTextureLink(int tile, int level, char* name17, S32* left, S32* top, S32* width, S32* height)
{
  TxlEntry e;
  // Without an open link file or a matching entry the outputs stay untouched.
  if (gTxtLinkMgr.file == nullptr || !DamTxl_GetEntry(&gTxtLinkMgr, level, tile, &e)) return 0;
  memcpy(name17, e.photoName, 16);
  name17[16] = 0;
  *left = e.left, *top = e.top, *width = e.width, *height = e.height;
  return 1;
}
