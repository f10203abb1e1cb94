// The terrain dataset manager (see the header).
#include "CDatasetMgr.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "dam_int.h"
#include "l_bytes.h"

// Opens a terrain dataset, holds its tables and owns the tiles loaded from it. Opening reads the
// descriptor, checks the counts against their limits, then reads the tile, reference and supertile
// tables; a failure leaves the manager closed with zero counts. Tiles are loaded on demand into
// the loaded array, with loadedCount kept in step, and queries on them go through DatasetMgr_Tile,
// which gives null for a bad index or an unloaded tile. Searches by position or rectangle use
// supertiles, when there are any, to skip whole groups of tiles.
DatasetMgr gDatasetMgr;
char gDatasetFileName[DAM_PATH];

// Record sizes in the file; s_readTables uses one buffer of TILE_INFO_BYTES for all three tables,
// so that must stay the largest.
enum { TILE_INFO_BYTES = 80, TILE_REF_BYTES = 8, SUPERTILE_INFO_BYTES = 64, CONTOUR_TILES = 16 };

static bool s_validTile(const DatasetMgr* m, int t) { return t >= 0 && t < m->tileCount; }

DamTile* DatasetMgr_Tile(const DatasetMgr* m, int t) { return s_validTile(m, t) ? m->loaded[t] : nullptr; }

void DatasetMgr_InitDatasetInfo(DatasetMgr* m)
{
  memset(&m->info, 0, sizeof m->info);
  m->originFixX = m->originFixY = 0;
  memset(m->supertilesFix, 0, sizeof m->supertilesFix);
  m->supertileCount = 0;
}

// Meant for a fresh object: pointers in loaded are dropped without freeing their tiles.
void DatasetMgr_DatasetMgr(DatasetMgr* m)
{
  m->isOpen = 0;
  m->tileCount = 0;
  memset(m->loaded, 0, sizeof m->loaded);
  m->loadedCount = 0;
  DatasetMgr_InitDatasetInfo(m);
}

static bool s_inUse(const DamTile* tile)
{
  for (int s = 0; s < tile->stageCount; s++)
    if (tile->stageStates[s] == DAM_STAGE_IN_USE) return true;
  return false;
}

int DatasetMgr_ReleaseTile(DatasetMgr* m, int t)
{
  DamTile* tile = DatasetMgr_Tile(m, t);
  if (tile == nullptr) return 1;
  // A tile with a stage in use is refused with 0, while one that is not loaded counts as released
  // and gives 1.
  if (s_inUse(tile)) return 0;
  DamTile_Destructor(tile);
  DAM_Free(tile);
  m->loaded[t] = nullptr;
  m->loadedCount--;
  return 1;
}

void DatasetMgr_ReleaseAllTileInfo(DatasetMgr* m)
{
  // Ends as soon as the count reaches zero; tiles in use are refused and stay.
  for (int t = 0; t < m->tileCount && m->loadedCount > 0; t++) DatasetMgr_ReleaseTile(m, t);
}

void DatasetMgr_CloseDataset(DatasetMgr* m)
{
  if (!m->isOpen) return;
  DatasetMgr_ReleaseAllTileInfo(m);
  gDatasetFileName[0] = 0;
  m->isOpen = 0;
}

void DatasetMgr_Destructor(DatasetMgr* m) { DatasetMgr_CloseDataset(m); }

// The last field read ends at byte 112, so b must hold at least that many bytes.
static void s_parseInfo(const U8* b, DatasetInfo* d)
{
  d->word0 = L_BYTES_u32GetLE(b), d->word1 = L_BYTES_u32GetLE(b + 4);
  d->west = DAM_f64(b + 8), d->south = DAM_f64(b + 16), d->east = DAM_f64(b + 24), d->north = DAM_f64(b + 32);
  memcpy(d->version, b + 40, 8);
  d->originX = DAM_f64(b + 48), d->originY = DAM_f64(b + 56);
  d->minZ = DAM_f32(b + 64), d->maxZ = DAM_f32(b + 68);
  d->kept72 = DAM_f32(b + 72), d->kept76 = DAM_f32(b + 76);
  d->resolution = DAM_f64(b + 80);
  d->tileCount = DAM_s32(b + 88);
  d->formatFlags = L_BYTES_u16GetLE(b + 92), d->contentFlags = L_BYTES_u16GetLE(b + 94);
  d->supertileCount1 = L_BYTES_u16GetLE(b + 96), d->supertileCount2 = L_BYTES_u16GetLE(b + 98);
  d->tileTableOffset = L_BYTES_u32GetLE(b + 100), d->tileRefTableOffset = L_BYTES_u32GetLE(b + 104);
  d->supertileTableOffset = L_BYTES_u32GetLE(b + 108);
}

// Compares bytes, so the tag needs no terminator: DNV200a0 and DNV300a0 pass, DNV199z9 does not.
static bool s_versionAccepted(const char* v) { return memcmp(v, "DNV", 3) == 0 && memcmp(v, "DNV200a0", 8) >= 0; }

// The descriptor of a file; false when it is shorter than the descriptor or its tag is refused.
static bool s_readInfo(FILE* f, DatasetInfo* d)
{
  U8 b[DAM_DESCRIPTOR_BYTES];
  if (!DAM_ReadAt(f, 0, b, sizeof b)) return false;
  s_parseInfo(b, d);
  return s_versionAccepted(d->version);
}

static void s_parseTile(const U8* b, TileInfo* t)
{
  memcpy(t->name, b, 16);
  t->kept16 = L_BYTES_u32GetLE(b + 16), t->kept20 = L_BYTES_u32GetLE(b + 20);
  t->west = DAM_f64(b + 24), t->south = DAM_f64(b + 32), t->east = DAM_f64(b + 40), t->north = DAM_f64(b + 48);
  t->minZ = DAM_f32(b + 56), t->maxZ = DAM_f32(b + 60);
  t->gridStep = DAM_f64(b + 64);
  t->gridSize = L_BYTES_u16GetLE(b + 72), t->stageCount = L_BYTES_u16GetLE(b + 74);
  t->dataSize = DAM_s32(b + 76);
}

static void s_parseSupertile(const U8* b, SupertileInfo* s)
{
  s->kept0 = L_BYTES_u32GetLE(b), s->kept4 = L_BYTES_u32GetLE(b + 4);
  s->west = DAM_f64(b + 8), s->south = DAM_f64(b + 16), s->east = DAM_f64(b + 24), s->north = DAM_f64(b + 32);
  memcpy(s->name, b + 40, 8);
  s->minZ = DAM_f32(b + 48), s->maxZ = DAM_f32(b + 52);
  s->tileStart = L_BYTES_u16GetLE(b + 56), s->tileCount = L_BYTES_u16GetLE(b + 58);
  s->tileBase = DAM_s32(b + 60);
}

// Each table is reached by one seek and read in sequence. The counts must be set and checked
// beforehand, as they bound the writes into the manager's arrays.
static bool s_readTables(DatasetMgr* m, FILE* f)
{
  U8 b[TILE_INFO_BYTES];
  const DatasetInfo& d = m->info;
  if (fseeko(f, (off_t)d.tileTableOffset, SEEK_SET) != 0) return false;
  for (int t = 0; t < m->tileCount; t++) {
    if (fread(b, 1, TILE_INFO_BYTES, f) != TILE_INFO_BYTES) return false;
    s_parseTile(b, &m->tiles[t]);
  }
  if (fseeko(f, (off_t)d.tileRefTableOffset, SEEK_SET) != 0) return false;
  for (int t = 0; t < m->tileCount; t++) {
    if (fread(b, 1, TILE_REF_BYTES, f) != TILE_REF_BYTES) return false;
    m->refs[t] = TileSupertileRef{L_BYTES_u16GetLE(b), L_BYTES_u16GetLE(b + 2), L_BYTES_u32GetLE(b + 4)};
  }
  if (m->supertileCount > 0 && fseeko(f, (off_t)d.supertileTableOffset, SEEK_SET) != 0) return false;
  for (int s = 0; s < m->supertileCount; s++) {
    if (fread(b, 1, SUPERTILE_INFO_BYTES, f) != SUPERTILE_INFO_BYTES) return false;
    s_parseSupertile(b, &m->supertiles[s]);
  }
  return true;
}

// With supertiles every supertile's tiles lie within the tile count and every tile's supertile
// within the supertile count.
static bool s_supertilesHold(const DatasetMgr* m)
{
  if (m->supertileCount == 0) return true;
  for (int s = 0; s < m->supertileCount; s++) {
    const SupertileInfo& st = m->supertiles[s];
    // An empty supertile may carry any start, since the searches skip it too.
    if (st.tileCount == 0) continue;
    // tileStart plus the signed tileBase is the first tile: 10 + 200 with a count of 5 covers
    // tiles 210 to 214 and needs a tileCount of at least 215. The searches index by this sum
    // without a check of their own.
    const S64 first = (S64)st.tileStart + st.tileBase;
    if (first < 0 || first + st.tileCount > m->tileCount) return false;
  }
  for (int t = 0; t < m->tileCount; t++)
    if (m->refs[t].supertile >= m->supertileCount) return false;
  return true;
}

static void s_dataPath(DatasetMgr* m, const char* path)
{
  const char* slash = strrchr(path, '/');
  // The slash is kept: /data/a.dnv gives /data/, and a bare file name gives an empty prefix.
  const size_t n = slash != nullptr ? (size_t)(slash - path) + 1 : 0;
  if (n >= sizeof m->dataPath) {
    m->dataPath[0] = 0;
    return;
  }
  memcpy(m->dataPath, path, n);
  m->dataPath[n] = 0;
}

static void s_refuse(DatasetMgr* m)
{
  m->isOpen = 0;
  gDatasetFileName[0] = 0;
  m->tileCount = 0;
  m->supertileCount = 0;
}

int DatasetMgr_OpenDataset(DatasetMgr* m, const char* path)
{
  // Closing comes first, while tileCount still covers the loaded tiles; s_refuse then zeroes it.
  // It also clears gDatasetFileName, so path must not point there.
  DatasetMgr_CloseDataset(m);
  DatasetMgr_InitDatasetInfo(m);
  s_refuse(m);
  if (path == nullptr || strlen(path) >= DAM_PATH) return 0;
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return 0;
  s_dataPath(m, path);
  bool ok = s_readInfo(f, &m->info);
  const DatasetInfo& d = m->info;
  const S64 supertiles = (S64)d.supertileCount1 * d.supertileCount2;
  // The limits are checked before any table is read into the arrays. The test resolution > 0 also
  // refuses NaN, and DatasetMgr_LevelOffset divides by it.
  ok = ok && d.tileCount >= 0 && d.tileCount < DAM_MAX_TILES && supertiles <= DAM_MAX_SUPERTILES && d.resolution > 0;
  if (ok) {
    m->originFixX = DamFixed_FromDouble(d.originX), m->originFixY = DamFixed_FromDouble(d.originY);
    m->tileCount = d.tileCount;
    memset(m->loaded, 0, sizeof m->loaded);
    m->loadedCount = 0;
    // Clears the initialised flags, so that DatasetMgr_LoadTile does not reuse the bounds of an
    // earlier dataset.
    memset(m->tilesFix, 0, (size_t)m->tileCount * sizeof(TileInfoFix));
    m->supertileCount = (S32)supertiles;
    ok = s_readTables(m, f) && s_supertilesHold(m);
  }
  fclose(f);
  if (!ok) {
    s_refuse(m);
    return 0;
  }
  m->isOpen = 1;
  snprintf(gDatasetFileName, sizeof gDatasetFileName, "%s", path);
  return 1;
}

// Leaves the manager as it is, so it works while another dataset is open; bounds is written on
// success alone.
int DatasetMgr_ReadDatasetBounds(DatasetMgr*, const char* path, DatasetBounds* bounds)
{
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return 0;
  DatasetInfo d;
  const bool ok = s_readInfo(f, &d);
  fclose(f);
  if (!ok) return 0;
  *bounds = DatasetBounds{d.word0, d.word1, d.west, d.south, d.east, d.north};
  return 1;
}

// A card name as a file name: up to n characters, refused when it could leave the directory.
static bool s_name(const char* in, size_t n, char* out)
{
  // Stops at n because a name that fills its field has no terminator; out needs n + 1 bytes.
  size_t len = 0;
  while (len < n && in[len] != 0) len++;
  memcpy(out, in, len);
  out[len] = 0;
  // Two dots in a row are refused wherever they stand, so a..b fails as well.
  return len > 0 && strchr(out, '/') == nullptr && strchr(out, '\\') == nullptr && strstr(out, "..") == nullptr;
}

// Without supertiles a tile has its own .dam file and starts at 0; with them it is a record inside
// the supertile's .tdm file. The path buffer must hold DAM_PATH characters, and an empty path on
// return means that no file name could be made.
void DatasetMgr_GetTileFileInfo(const DatasetMgr* m, int t, char* path, U64* recordOffset)
{
  path[0] = 0;
  *recordOffset = 0;
  if (!s_validTile(m, t)) return;
  char name[17];
  const char* ext = ".dam";
  if (m->supertileCount == 0) {
    if (!s_name(m->tiles[t].name, 16, name)) return;
  } else {
    const int s = m->refs[t].supertile;
    if (s >= m->supertileCount || !s_name(m->supertiles[s].name, 8, name)) return;
    ext = ".tdm";
    *recordOffset = m->refs[t].recordOffset;
  }
  const int n = snprintf(path, DAM_PATH, "%s%s%s", m->dataPath, name, ext);
  if (n < 0 || n >= DAM_PATH) path[0] = 0;
}

int DatasetMgr_GetTileSuperTileId(const DatasetMgr* m, int t)
{
  return m->supertileCount == 0 || !s_validTile(m, t) ? -1 : m->refs[t].supertile;
}

// Edges count as inside, so a point on a shared edge lies in both tiles and the search returns the
// one it meets first.
static bool s_contains(F64 w, F64 s, F64 e, F64 n, F64 x, F64 y) { return w <= x && x <= e && s <= y && y <= n; }

static bool s_tileContains(const DatasetMgr* m, int t, F64 x, F64 y)
{
  const TileInfo& i = m->tiles[t];
  return s_contains(i.west, i.south, i.east, i.north, x, y);
}

int DatasetMgr_FindTileByPos(const DatasetMgr* m, F64 x, F64 y)
{
  const DatasetInfo& d = m->info;
  // x and y are relative to the origin; the dataset's bounds are absolute, the tile and supertile
  // bounds are not. With originX 500000, x = 100 is tested as 500100 here and as 100 below.
  if (!s_contains(d.west, d.south, d.east, d.north, x + d.originX, y + d.originY)) return -1;
  if (m->supertileCount == 0) {
    for (int t = 0; t < m->tileCount; t++)
      if (s_tileContains(m, t, x, y)) return t;
    return -1;
  }
  for (int s = 0; s < m->supertileCount; s++) {
    const SupertileInfo& st = m->supertiles[s];
    if (st.tileCount == 0 || !s_contains(st.west, st.south, st.east, st.north, x, y)) continue;
    const int first = st.tileStart + st.tileBase;
    for (int j = 0; j < st.tileCount; j++)
      if (s_tileContains(m, first + j, x, y)) return first + j;
  }
  return -1;
}

static bool s_overlaps(F64 w, F64 s, F64 e, F64 n, const DatasetBounds* r)
{
  // The comparison is strict, so areas that merely touch do not overlap, nor does a rectangle
  // without area: 0..10 against 10..20 asks for 10 < 10.
  return fmax(w, r->west) < fmin(e, r->east) && fmax(s, r->south) < fmin(n, r->north);
}

static bool s_tileOverlaps(const DatasetMgr* m, int t, const DatasetBounds* r)
{
  const TileInfo& i = m->tiles[t];
  return s_overlaps(i.west, i.south, i.east, i.north, r);
}

// Results stop at capacity, so a return equal to it may mean that more tiles overlap. The
// rectangle uses the tiles' own coordinates, with no origin added.
int DatasetMgr_GetTilesInRect(const DatasetMgr* m, const DatasetBounds* r, int* tiles, int capacity)
{
  int n = 0;
  if (capacity <= 0) return 0;
  if (m->supertileCount == 0) {
    for (int t = 0; t < m->tileCount && n < capacity; t++)
      if (s_tileOverlaps(m, t, r)) tiles[n++] = t;
    return n;
  }
  for (int s = 0; s < m->supertileCount && n < capacity; s++) {
    const SupertileInfo& st = m->supertiles[s];
    if (st.tileCount == 0 || !s_overlaps(st.west, st.south, st.east, st.north, r)) continue;
    const int first = st.tileStart + st.tileBase;
    for (int j = 0; j < st.tileCount && n < capacity; j++)
      if (s_tileOverlaps(m, first + j, r)) tiles[n++] = first + j;
  }
  return n;
}

static TileInfoFix s_fix(F64 w, F64 s, F64 e, F64 n, F32 zMin, F32 zMax)
{
  return TileInfoFix{DamFixed_FromDouble(w), DamFixed_FromDouble(s), DamFixed_FromDouble(e), DamFixed_FromDouble(n),
                     DamFixed_FromFloat(zMin), DamFixed_FromFloat(zMax), 1};
}

void DatasetMgr_InitTileInfoFix(DatasetMgr* m, int t)
{
  if (!s_validTile(m, t)) return;
  const TileInfo& i = m->tiles[t];
  m->tilesFix[t] = s_fix(i.west, i.south, i.east, i.north, i.minZ, i.maxZ);
}

void DatasetMgr_InitSupertileInfoFix(DatasetMgr* m, int s)
{
  if (s < 0 || s >= m->supertileCount) return;
  const SupertileInfo& i = m->supertiles[s];
  m->supertilesFix[s] = s_fix(i.west, i.south, i.east, i.north, i.minZ, i.maxZ);
}

int DatasetMgr_LevelOffset(const DatasetMgr* m, int t)
{
  const F64 r = m->tiles[t].gridStep / m->info.resolution;
  // Rounds a positive ratio to the nearest whole number, so a step of 3.6 times the resolution
  // gives 4.
  const F64 k = trunc(r - 0.5 + (r > 0 ? 1 : 0));
  // Compared as F64 before the cast, so NaN and values too large for an int give -1.
  return k >= 0 && k <= DAM_RADII - 1 ? (int)k : -1;
}

int DatasetMgr_LoadTile(DatasetMgr* m, int t)
{
  if (!s_validTile(m, t)) return 0;
  if (m->loaded[t] != nullptr) return 1;
  const int k = DatasetMgr_LevelOffset(m, t);
  if (k < 0) return 0;
  DamTile* tile = (DamTile*)DAM_Alloc(sizeof(DamTile));
  if (tile == nullptr) return 0;
  DamTile_DamTile(tile, t);
  char path[DAM_PATH];
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(m, t, path, &record);
  if (!m->tilesFix[t].initialised) DatasetMgr_InitTileInfoFix(m, t);
  if (DamTile_LoadDamData(tile, path, record, k, &m->tilesFix[t]) != DAM_OK) {
    DamTile_Destructor(tile);
    DAM_Free(tile);
    return 0;
  }
  // The tile enters the table after a successful load, so a half-built one cannot be reached
  // through DatasetMgr_Tile.
  m->loaded[t] = tile;
  m->loadedCount++;
  return 1;
}

int DatasetMgr_GetTileLoadedStages(const DatasetMgr* m, int t)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  if (tile == nullptr) return -1;
  const int n = m->tiles[t].stageCount < tile->stageCount ? m->tiles[t].stageCount : tile->stageCount;
  // Follows the unbroken run from stage 0: loaded, loaded, not loaded, loaded gives 1, and -1
  // means that stage 0 is not loaded. A stage in use ends the run.
  int s = -1;
  while (s + 1 < n && tile->stageStates[s + 1] == DAM_STAGE_LOADED) s++;
  return s;
}

int DatasetMgr_LoadTileStage(DatasetMgr* m, int t, int stage)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  if (tile == nullptr || stage < 0 || stage >= tile->stageCount) return 0;
  if (tile->stageStates[stage] == DAM_STAGE_LOADED) return 1;
  // DoLoadStage looks the tile up in gDatasetMgr, so m has to be that manager.
  return DoLoadStage(t, stage) == DAM_OK ? 1 : 0;
}

int DatasetMgr_ReleaseTileStage(DatasetMgr* m, int t, int stage)
{
  DamTile* tile = DatasetMgr_Tile(m, t);
  return tile != nullptr ? DamTile_ReleaseStage(tile, stage) : 0;
}

S32 DatasetMgr_GetTileLoadedSize(const DatasetMgr* m, int t)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  if (tile == nullptr) return 0;
  // Summed in 64 bits and clamped, so large stages cannot wrap the S32 result. Stages in use are
  // not counted.
  S64 size = 0;
  for (int s = 0; s < tile->stageCount && s < DAM_TREE_STAGES; s++)
    if (tile->stageStates[s] == DAM_STAGE_LOADED) size += (S64)tile->trees[0].stageSize[s] + tile->trees[1].stageSize[s];
  return DamFixed_Clamp32(size);
}

int DatasetMgr_GetTileLastUsedStage(const DatasetMgr* m, int t)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  return tile != nullptr ? tile->lastUsedStage : -1;
}

int DatasetMgr_GetTileLoadedBlocks(const DatasetMgr* m, int t)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  // 0 stands for a tile that is not loaded as well as for one without blocks in the cache.
  return tile != nullptr ? tile->loadedBlocks : 0;
}

int DatasetMgr_GetTileBlocks(const DatasetMgr* m, int t)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  return tile != nullptr ? tile->blockCount : 0;
}

void DatasetMgr_DiscardAllTileBlocks(DatasetMgr* m, int t)
{
  DamTile* tile = DatasetMgr_Tile(m, t);
  if (tile != nullptr) DamTile_DiscardAllBlocks(tile);
}

int DatasetMgr_GetHMapMinMax(const DatasetMgr* m, int t, F32* min, F32* max)
{
  const DamTile* tile = DatasetMgr_Tile(m, t);
  return tile != nullptr ? DamTile_GetHMapMinMax(tile, min, max) : 0;
}

int DatasetMgr_GetContourLines(DatasetMgr* m, const DatasetBounds* r, const void*, int, int, int, void*, int, const void*)
{
  int tiles[CONTOUR_TILES];
  const int n = DatasetMgr_GetTilesInRect(m, r, tiles, CONTOUR_TILES);
  if (n == 0) return 0;
  int loaded = 0, rc = 0;
  // After a failed load, loaded is the number of tiles before it, and those alone are released
  // below.
  for (; loaded < n; loaded++) {
    if (!DatasetMgr_LoadTile(m, tiles[loaded])) {
      rc = DAM_ERR_DATA;
      break;
    }
  }
  for (int i = 0; i < loaded; i++) DatasetMgr_ReleaseTile(m, tiles[i]);
  return rc;
}
