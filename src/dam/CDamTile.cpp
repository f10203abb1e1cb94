// Terrain tiles in memory: construction, the tile record, radii and normals (see the header).
#include "CDamTile.h"

#include <math.h>
#include <string.h>

#include "CDatasetMgr.h"
#include "dam_int.h"
#include "l_bytes.h"

// Builds a tile in memory from its record on disk and holds the normal table and index buffer
// shared between tiles. Construction gives an empty tile; loading then parses the fixed-size
// header, checks it against the library's limits, and only then stores it and reads the stage
// table, block table and corner water levels. That order matters, since the later readers size
// their loops by counts the header supplied. The two trees are the halves of the tile on either
// side of its diagonal. Block contents are not read here, only what is needed to find them.
F32 DamTile_sNormTable[DAM_NORMALS][3];
int DamTile_sNormalTableInited;
U16* DamTile_sNormIdxBuffer;
S32 DamTile_sNormIdxBufferSize;
DamLoadBlockCallback DamTile_sLoadBlockCallback = DoLoadBlock;

// The index is azimuth x 128 + tilt, both in steps of 1/512 turn. Tilt stops just short of a
// quarter turn, so z stays positive. Index 16448 is azimuth 128 (90 degrees) and tilt 64 (45
// degrees): about (0, 0.707, 0.707). With 512 x 128 entries, every U16 normal index is in range.
void DamTile_InitNormalsTable(void)
{
  const double step = 2.0 * M_PI / 512.0;
  for (int a = 0; a < 512; a++)
    for (int p = 0; p < 128; p++) {
      const double al = a * step, be = p * step;
      F32* n = DamTile_sNormTable[a * 128 + p];
      n[0] = (F32)(cos(al) * sin(be)), n[1] = (F32)(sin(al) * sin(be)), n[2] = (F32)cos(be);
    }
  DamTile_sNormalTableInited = 1;
}

// For raw memory or a destroyed tile: the clearing would lose the arrays of a loaded one. The null
// pointers it leaves are what the later allocation and release code relies on.
void DamTile_DamTile(DamTile* tile, int tileIndex)
{
  memset(tile, 0, sizeof *tile);
  tile->tileIndex = tileIndex;
  for (S16& s : tile->slots) s = -1;
  tile->lastUsedStage = -1;
  tile->gridStep = 8;
  if (!DamTile_sNormalTableInited) DamTile_InitNormalsTable();
  DamTree_DamTree(&tile->trees[0], tile, 0);
  DamTree_DamTree(&tile->trees[1], tile, 1);
}

// Needs all DAM_HEADER_BYTES in b. Fields are picked out by offset, because the struct's padding
// and the machine's byte order need not match the record.
static void s_parseHeader(const U8* b, DamTileHeader* h)
{
  memcpy(h->head, b, 40);
  h->zMin = DAM_f64(b + 40), h->zMax = DAM_f64(b + 48);
  for (int i = 0; i < 4; i++) {
    const U8* c = b + 56 + 12 * i;
    h->corner[i] = DamCorner{DAM_s32(c), DAM_s32(c + 4), DAM_f32(c + 8)};
  }
  h->gridSize = L_BYTES_u16GetLE(b + 104);
  h->levelCount = b[106], h->hasNormals = b[107];
  for (int i = 0; i < 4; i++) h->cornerNormal[i] = L_BYTES_u16GetLE(b + 108 + 2 * i);
  h->treeBlocks[0] = L_BYTES_u16GetLE(b + 116), h->treeBlocks[1] = L_BYTES_u16GetLE(b + 118);
  h->blockTableOffset = L_BYTES_u32GetLE(b + 120);
  h->blockSize = L_BYTES_u16GetLE(b + 124);
  h->blockFlags = b[126], h->stageCount = b[127];
  h->stageTableOffset = L_BYTES_u32GetLE(b + 128), h->auxOffset = L_BYTES_u32GetLE(b + 132);
  h->rgbOffset = L_BYTES_u32GetLE(b + 136), h->rgbSize = L_BYTES_u32GetLE(b + 140);
  h->rgbDim = L_BYTES_u16GetLE(b + 144), h->rgbCodec = L_BYTES_u16GetLE(b + 146);
  h->validityOffset = L_BYTES_u32GetLE(b + 148), h->validitySize = L_BYTES_u32GetLE(b + 152);
  h->heightMapOffset = L_BYTES_u32GetLE(b + 156), h->heightMapSize = L_BYTES_u32GetLE(b + 160);
  h->heightMapDim = L_BYTES_u16GetLE(b + 164), h->heightMapCodec = L_BYTES_u16GetLE(b + 166);
  h->heightMapMin = DAM_f32(b + 168), h->heightMapMax = DAM_f32(b + 172);
  h->reserved = L_BYTES_u32GetLE(b + 176);
  h->shadingOffset = L_BYTES_u32GetLE(b + 180), h->shadingSize = L_BYTES_u32GetLE(b + 184);
  h->shadingDim = L_BYTES_u16GetLE(b + 188), h->shadingCodec = L_BYTES_u16GetLE(b + 190);
}

static int s_readHeader(FILE* f, U64 offset, DamTileHeader* h)
{
  U8 b[DAM_HEADER_BYTES];
  if (!DAM_ReadAt(f, offset, b, sizeof b)) return DAM_ERR_OPEN;
  s_parseHeader(b, h);
  return DAM_OK;
}

int DamTile_ReadTileHeader(const char* path, U64 offset, DamTileHeader* header)
{
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return DAM_ERR_OPEN;
  const int rc = s_readHeader(f, offset, header);
  fclose(f);
  return rc;
}

// The header fields the library's fixed arrays and buffers bound.
static bool s_headerFits(const DamTileHeader& h, int levelOffset)
{
  const int blocks = h.treeBlocks[0] + h.treeBlocks[1];
  // A grid of one point has no interval, and s_store divides by gridSize - 1.
  if (h.gridSize < 2 || h.levelCount > DAM_MAX_LEVELS || h.stageCount > DAM_MAX_STAGES) return false;
  // The deepest radius sits at levelCount + levelOffset, which must be an index of radii: 23
  // levels with an offset of 2 pass, with 3 they do not. The block limit leaves one slot for the
  // end offset in the block table.
  if (levelOffset < 0 || h.levelCount + levelOffset >= DAM_RADII || blocks > DAM_MAX_BLOCKS) return false;
  return blocks == 0 || h.blockSize <= gBlockCache.blockSize;
}

// Clamps before the cast, since converting an out-of-range double to an integer is undefined.
static S32 s_ceilClamp(double v)
{
  const double c = ceil(v);
  return c >= 2147483647.0 ? INT32_MAX : c <= -2147483648.0 ? INT32_MIN : (S32)c;
}

// Works from the deepest level up, so levelCount and gridStep must be set first. Each radius is
// the next deeper one plus a step that grows by the square root of 2, rounded up. With gridStep 8,
// 3 levels and no offset: 6 at level 3, 6 + 8 = 14 at level 2, and 14 + 11.3, rounded up to 26, at
// level 1. Each extra level of offset shrinks the starting step by the same factor.
void DamTile_SetRadii(DamTile* tile, int levelOffset)
{
  double r = (double)((F32)tile->gridStep / 8.0f * 0.70710677f);
  for (int i = 0; i < levelOffset; i++) r *= 0.7071067932881648;
  const int last = tile->levelCount + levelOffset;
  if (last < 1 || last >= DAM_RADII) return;
  tile->radii[last] = s_ceilClamp(8.0 * r);
  for (int i = last - 1; i >= 1; i--) {
    r *= 1.4142135381698608;
    tile->radii[i] = s_ceilClamp((double)tile->radii[i + 1] + 8.0 * r);
  }
}

static void s_setRoot(DamTree* t, const DamTileHeader& h, int apex, int left, int right)
{
  t->ax = h.corner[apex].col, t->ay = h.corner[apex].row, t->az = DamFixed_FromFloat(h.corner[apex].height);
  t->lx = h.corner[left].col, t->ly = h.corner[left].row, t->lz = DamFixed_FromFloat(h.corner[left].height);
  t->rx = h.corner[right].col, t->ry = h.corner[right].row, t->rz = DamFixed_FromFloat(h.corner[right].height);
  t->aNorm = h.cornerNormal[apex], t->lNorm = h.cornerNormal[left], t->rNorm = h.cornerNormal[right];
  // The auxiliary data is optional, so zero is the level that stands when the record brings none.
  t->aWater = t->lWater = t->rWater = 0;
  // The edge from left to right corner, which is the tile's diagonal shared by both trees.
  t->vx = DamFixed_Clamp32((S64)t->rx - t->lx), t->vy = DamFixed_Clamp32((S64)t->ry - t->ly);
}

static void s_textureDirectory(DamTile* t, const DamTileHeader& h)
{
  t->rgbOffset = h.rgbOffset, t->rgbSize = h.rgbSize, t->rgbDim = h.rgbDim, t->rgbCodec = h.rgbCodec;
  t->validityOffset = h.validityOffset, t->validitySize = h.validitySize;
  t->heightMapOffset = h.heightMapOffset, t->heightMapSize = h.heightMapSize;
  t->heightMapDim = h.heightMapDim, t->heightMapCodec = h.heightMapCodec;
  t->heightMapMin = h.heightMapMin, t->heightMapMax = h.heightMapMax;
  t->reserved = h.reserved;
  t->shadingOffset = h.shadingOffset, t->shadingSize = h.shadingSize;
  t->shadingDim = h.shadingDim, t->shadingCodec = h.shadingCodec;
}

void DamTile_ReleaseStageInfo(DamTile* tile)
{
  DAM_Free(tile->stages);
  DAM_Free(tile->stageStates);
  tile->stages = nullptr, tile->stageStates = nullptr;
  tile->stageCount = 0;
}

// Leaves stageCount at 0 when either allocation fails, which is how the caller detects it. A call
// with the current count keeps both arrays and their contents.
void DamTile_InitStageInfo(DamTile* tile, int count)
{
  if (count == tile->stageCount) return;
  DamTile_ReleaseStageInfo(tile);
  if (count <= 0) return;
  tile->stages = (DamStageInfo*)DAM_Alloc((size_t)count * sizeof(DamStageInfo));
  tile->stageStates = (U32*)DAM_Alloc((size_t)count * sizeof(U32));
  if (tile->stages == nullptr || tile->stageStates == nullptr) {
    DamTile_ReleaseStageInfo(tile);
    return;
  }
  memset(tile->stages, 0, (size_t)count * sizeof(DamStageInfo));
  for (int i = 0; i < count; i++) tile->stageStates[i] = DAM_STAGE_NOT_LOADED;
  tile->stageCount = (U16)count;
}

static void s_readStages(DamTile* tile, FILE* f, U64 at)
{
  for (int i = 0; i < tile->stageCount; i++) {
    U8 b[28];
    if (!DAM_ReadAt(f, at + 28u * (U64)i, b, sizeof b)) return;  // the rest stay empty
    for (int w = 0; w < 7; w++) tile->stages[i].w[w] = L_BYTES_u32GetLE(b + 4 * w);
  }
}

// Needs blockFlags and blockCount already stored. With flag 1 the table is a single offset to the
// block area; otherwise it is an offset for each block plus one more, so that a block's length is
// the difference between neighbours.
static bool s_readBlockTable(DamTile* tile, FILE* f, U64 at)
{
  U8 b[4];
  if (tile->blockFlags & 1) {
    tile->blockAreaOffset = DAM_ReadAt(f, at, b, 4) ? L_BYTES_u32GetLE(b) : 0;
    return true;
  }
  // Allocated at full size once, so a reload with more blocks can use the same array.
  if (tile->offsets == nullptr) tile->offsets = (U32*)DAM_Alloc(DAM_BLOCK_SLOTS * sizeof(U32));
  if (tile->offsets == nullptr) return false;
  memset(tile->offsets, 0, DAM_BLOCK_SLOTS * sizeof(U32));
  // a table cut short leaves offsets of 0, which no block length passes
  for (int i = 0; i <= tile->blockCount; i++) {
    if (!DAM_ReadAt(f, at + 4u * (U64)i, b, 4)) break;
    tile->offsets[i] = L_BYTES_u32GetLE(b);
  }
  return true;
}

// A short read changes nothing, leaving the levels set by s_setRoot. The stored values are halved
// to damFixed, so 35 becomes 17.
void DamTile_LoadCornerWaterLevel(DamTile* tile, FILE* f, U64 offset)
{
  U8 b[16];
  if (!DAM_ReadAt(f, offset, b, sizeof b)) return;
  S32 w[4];
  for (int i = 0; i < 4; i++) w[i] = DAM_s32(b + 4 * i) >> 1;
  DamTree* t0 = &tile->trees[0];
  DamTree* t1 = &tile->trees[1];
  // Same corner order as the roots in s_store: corners 1 and 3 end the diagonal and belong to both
  // trees, with left and right swapped.
  t0->aWater = w[0], t0->lWater = w[1], t0->rWater = w[3];
  t1->aWater = w[2], t1->lWater = w[3], t1->rWater = w[1];
}

void DamTile_LoadAuxiliaryData(DamTile* tile, FILE* f, U64 recordOffset, U32 auxOffset)
{
  U8 b[12];
  const U64 at = recordOffset + auxOffset;
  if (!DAM_ReadAt(f, at, b, 4)) return;
  const U32 count = L_BYTES_u32GetLE(b);
  // The count comes from the file and is not trusted as a size: nothing is allocated from it, and
  // the first failed read ends the loop. Entries are 12 bytes, a type and an offset from the start
  // of the record being the parts used here.
  for (U32 i = 0; i < count; i++) {
    if (!DAM_ReadAt(f, at + 4 + 12u * (U64)i, b, 12)) return;  // the directory ends with the file
    if (L_BYTES_u32GetLE(b) == 1) DamTile_LoadCornerWaterLevel(tile, f, recordOffset + L_BYTES_u32GetLE(b + 4));
  }
}

static void s_store(DamTile* tile, const DamTileHeader& h, const TileInfoFix* e, int levelOffset)
{
  tile->gridSize = h.gridSize;
  tile->x0 = e->x0, tile->y0 = e->y0, tile->x1 = e->x1, tile->y1 = e->y1;
  // Whole units per grid interval, any remainder dropped: a width of 8000 (1000 units) and 101
  // points give 10, so a step of 80. The 64-bit difference cannot overflow for extents far apart.
  const S64 whole = (((S64)e->x1 - e->x0) >> 3) / (h.gridSize - 1);
  const damFixed step = DamFixed_Clamp32(whole * 8);
  tile->cx = (S32)(((S64)e->x0 + e->x1) >> 1), tile->cy = (S32)(((S64)e->y0 + e->y1) >> 1);
  tile->zMin = DamFixed_FromDouble(h.zMin), tile->zMax = DamFixed_FromDouble(h.zMax);
  tile->cz = (S32)(((S64)tile->zMin + tile->zMax) >> 1);
  if (h.levelCount != tile->levelCount || step != tile->gridStep) {
    tile->levelCount = h.levelCount;
    tile->gridStep = step;
    DamTile_SetRadii(tile, levelOffset);
  }
  for (DamTree& t : tile->trees) t.levelCount = h.levelCount;
  s_setRoot(&tile->trees[0], h, 0, 1, 3);
  s_setRoot(&tile->trees[1], h, 2, 3, 1);
  tile->hasNormals = h.hasNormals != 0;
  tile->blockSize = h.blockSize, tile->blockFlags = h.blockFlags;
  tile->trees[0].blockCount = h.treeBlocks[0], tile->trees[0].firstBlock = 0;
  // Blocks are numbered through the tile, with tree 1's following directly after tree 0's.
  tile->trees[1].blockCount = h.treeBlocks[1], tile->trees[1].firstBlock = h.treeBlocks[0];
  tile->blockCount = (U16)(h.treeBlocks[0] + h.treeBlocks[1]);
  s_textureDirectory(tile, h);
}

// A missing file or refused header leaves the tile as it was. Past that point the old blocks are
// gone and the new header is in, so a later failure leaves a partly loaded tile. The steps are
// chained on rc so that the file is closed on one path.
int DamTile_LoadDamData(DamTile* tile, const char* path, U64 recordOffset, int levelOffset, const TileInfoFix* extent)
{
  FILE* f = DAM_Open(path, "rb");
  if (f == nullptr) return DAM_ERR_OPEN;
  DamTileHeader h;
  int rc = s_readHeader(f, recordOffset, &h);
  if (rc == DAM_OK && !s_headerFits(h, levelOffset)) rc = DAM_ERR_DATA;
  if (rc == DAM_OK) {
    DamTile_DiscardAllBlocks(tile);  // block numbers of an earlier load mean nothing now
    s_store(tile, h, extent, levelOffset);
    DamTile_InitStageInfo(tile, h.stageCount);
    if (tile->stageCount != h.stageCount) rc = DAM_ERR_DATA;
  }
  if (rc == DAM_OK && h.stageTableOffset != 0) s_readStages(tile, f, recordOffset + h.stageTableOffset);
  if (rc == DAM_OK && !s_readBlockTable(tile, f, recordOffset + h.blockTableOffset)) rc = DAM_ERR_DATA;
  if (rc == DAM_OK && h.auxOffset != 0) DamTile_LoadAuxiliaryData(tile, f, recordOffset, h.auxOffset);
  fclose(f);
  return rc;
}

void DamTile_ReleaseTreeData(DamTile* tile)
{
  DamTree_ReleaseDamTree(&tile->trees[0]);
  DamTree_ReleaseDamTree(&tile->trees[1]);
}

// Frees what the tile owns but neither the tile itself nor textureHandle, which belongs to the
// caller.
void DamTile_Destructor(DamTile* tile)
{
  DamTree_Destructor(&tile->trees[0]);
  DamTree_Destructor(&tile->trees[1]);
  DamTile_ReleaseStageInfo(tile);
  DAM_Free(tile->offsets);
  tile->offsets = nullptr;
  DamTile_DiscardAllBlocks(tile);
  DamTile_ReleaseValidityMap(tile);
}

// Grows only, and the old contents are dropped, so pointers into the buffer from before a call may
// be stale. After a failed allocation the size is 0, so the next request tries again. The result
// is 1 when a buffer exists.
int DamTile_ResizeNormIdxBuffer(S32 capacity)
{
  if (DamTile_sNormIdxBufferSize < capacity) {
    DAM_Free(DamTile_sNormIdxBuffer);
    DamTile_sNormIdxBuffer = capacity > 0 ? (U16*)DAM_Alloc((size_t)capacity * sizeof(U16)) : nullptr;
    DamTile_sNormIdxBufferSize = DamTile_sNormIdxBuffer != nullptr ? capacity : 0;
  }
  return DamTile_sNormIdxBuffer != nullptr;
}
