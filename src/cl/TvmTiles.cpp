// Depth-image tiles: the view walk through a tile file's index and data chains, decoding, the
// image tile buffer and the pixel operations.
#include "TvmTiles.h"

#include <math.h>
#include <string.h>

#include "ClMalloc.h"
#include "PalBitmap.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmRender.h"

// The view walk reads its tiles from this stream with the geometry in FileHeader; while it is null
// GetTVMImageTile returns null at once.
FILE* FidIndex;
GRIDFILEHEADER FileHeader;
S32 TilePoint[2];
// Stamped on each decoded tile and part of the memo's key. GetTVMImageTileFromScaleAndID
// overwrites it with the letter of the sub-file it opened last.
char currentSubFileID = 'A';
S32 LevUsed;
S32 TVMWalkJumps;

static int s_bufferWanted;
static int s_bufferAllocated;
static U8* s_imageTileBuffer;
// Starts at -1 so that the first SetTVMImageMode call with mode 0, 1 or 2 counts as a change.
static int s_imageMode = -1;
static const int MAX_WALK_STEPS = 4000000;

// Guards the buffer and loops of s_lookup: with at most 64 entries a block is (64 + 1) * 8 = 520
// bytes, just what the stack buffer there holds, and the level count is bounded by the blocks that
// fit in the file.
bool TVMTileHeaderValid(const GRIDFILEHEADER* h, long length)
{
  // Widened to 64 bits before the arithmetic, since the header's value has not been checked yet.
  const S64 block = ((S64)h->NumPerIndexRec + 1) * 8;
  return h->TileWidth > 0 && h->TileHeight > 0 && (S64)h->TileWidth * h->TileHeight <= MAX_TILE_PIXELS &&
         h->NumPerIndexRec >= 1 && h->NumPerIndexRec <= 64 && h->NumIndexLevs >= 1 && h->FirstIndexLoc >= 0 &&
         (S64)h->FirstIndexLoc + block <= length && (S64)h->NumIndexLevs * block <= length;
}

// Edges count as overlap, so a cell that only touches the view is walked too. The corner is
// 64-bit, so adding the cell size cannot overflow.
static bool s_overlaps(S64 xmn, S64 ymn, const MNMXCORL& b)
{
  return xmn + GridWidth >= b.xmn && b.xmx >= xmn && ymn + GridHeight >= b.ymn && b.ymx >= ymn;
}

// The cell at the walk position when it lies in the grid and overlaps the view; else -1.
static S64 s_cellAt(const S64 w[2])
{
  if (GridWidth <= 0 || GridHeight <= 0) return -1;
  // Division truncates toward zero: with GridMinX 1000 and GridWidth 100 a position of 950 still
  // gives column 0. The overlap test therefore uses the cell's own corner, computed back from its
  // number, and not the walk position.
  const S64 col = (w[0] - GridMinX) / GridWidth, row = (w[1] - GridMinY) / GridHeight;
  if (col >= nGridCol || row >= nGridRow) return -1;
  const S64 z = col + (S64)nGridCol * row;
  if (z < 0 || z > 0x7FFFFFFF) return -1;
  const S64 xmn = GridMinX + (z % nGridCol) * (S64)GridWidth, ymn = GridMinY + (z / nGridCol) * (S64)GridHeight;
  return s_overlaps(xmn, ymn, QZImageBounds) ? z : -1;
}

// ABSENT lets a walk go on to other cells, while FAILED means the index or chain could not be
// followed and ends it.
enum Lookup { FOUND, ABSENT, FAILED };

// The index search and the data chain of cell z in a tile file: FOUND leaves the stream at the
// tile's bytes with *length set; ABSENT gives the next present cell in *next (-1 when unknown).
static Lookup s_lookup(FILE* f, const GRIDFILEHEADER& h, long fileLength, S64 z, S64* next, S32* length)
{
  *next = -1;
  if (db_fseek(f, h.FirstIndexLoc, SEEK_SET) != 0) return FAILED;
  const int n = h.NumPerIndexRec;
  U8 block[65 * 8];
  S64 loc = -1;
  for (int level = 0; level < h.NumIndexLevs; ++level) {
    if (db_fread(block, 3, (n + 1) * 8, f) != (n + 1) * 8) return FAILED;
    const S64 first = ClGetS32(block);
    // Identifiers ascend, so a z below the first entry cannot be further on, and that first entry
    // is the next cell present.
    if (z < first) {
      *next = first;
      return ABSENT;
    }
    loc = ClGetS32(block + 4);
    for (int i = 1; i < n; ++i) {
      // With identifiers 10, 20, 30 and 40 and z = 25, loc ends as the location stored for 20 and
      // *next as 30. A deeper level overwrites *next with a nearer cell when it has one; otherwise
      // the value from the level above stands.
      const S64 id = ClGetS32(block + 8 * i), l = ClGetS32(block + 8 * i + 4);
      if (id > z) {
        *next = id;
        break;
      }
      // A negative location ends the used entries of a block that is not full.
      if (l < 0) break;
      loc = l;
    }
    if (loc < 0 || loc + 8 > fileLength) return loc == -1 ? FAILED : FAILED;
    if (db_fseek(f, (long)loc, SEEK_SET) != 0) return FAILED;
  }
  // Records lie end to end, each an identifier and a length (8 bytes) followed by that many data
  // bytes: a record at 1000 with length 500 puts the next one at 1508. Each step advances by at
  // least 8, so the loop ends.
  for (S64 at = loc; at + 8 <= fileLength;) {
    U8 rec[8];
    if (db_fread(rec, 4, 8, f) != 8) return FAILED;
    const S32 id = ClGetS32(rec), len = ClGetS32(rec + 4);
    // A negative length closes the chain. The cell is then known to be absent, and *next keeps
    // what the index gave.
    if (len < 0) return ABSENT;
    if (at + 8 + len > fileLength) return FAILED;  // a length past the file
    if (id == z) {
      *length = len;
      return FOUND;
    }
    at += 8 + (S64)len;
    if (db_fseek(f, (long)at, SEEK_SET) != 0) return FAILED;
  }
  return FAILED;
}

// ---- the depth-search memo: the tiles a run of depth searches decodes, kept until it ends

namespace {
// A ring of four tiles owned by the memo. The generation ties the pointers to the heap they came
// from; once it differs they must not be followed.
struct Memo {
  bool on = false;
  unsigned generation = 0;
  IMAGETILE* tiles[4] = {};
  int next = 0;
};
Memo s_memo;
}  // namespace

// Compares addresses only and never reads through the stored pointers, so it may be asked about
// any tile.
static bool s_memoOwns(const IMAGETILE* t)
{
  if (!s_memo.on) return false;
  for (const IMAGETILE* m : s_memo.tiles)
    if (m == t) return true;
  return false;
}

void TVMTileMemoEnd(void)
{
  // After a change of heap generation the tiles went with their heap, so the pointers are dropped
  // without being freed.
  if (s_memo.on && s_memo.generation == ClHeapGeneration())
    for (IMAGETILE* t : s_memo.tiles)
      if (t) cl_free(t);
  s_memo = Memo{};
}

void TVMTileMemoBegin(void)
{
  TVMTileMemoEnd();
  s_memo.on = true;
  s_memo.generation = ClHeapGeneration();
}

// The place in the picture is not part of the key, so a caller has to place the tile it gets back
// again.
static IMAGETILE* s_memoFind(char letter, int level, S32 z)
{
  if (!s_memo.on || s_memo.generation != ClHeapGeneration()) return nullptr;
  for (IMAGETILE* t : s_memo.tiles)
    if (t && t->cSubFile == letter && t->iLevel == level && t->iCellID == z) return t;
  return nullptr;
}

// Takes ownership and frees the oldest tile once the ring is full: a tile kept now is freed by the
// fourth one kept after it, and pointers to it must not outlive that.
static void s_memoKeep(IMAGETILE* t)
{
  IMAGETILE*& slot = s_memo.tiles[s_memo.next];
  // Uses cl_free directly because TVMFreeTile leaves alone whatever the memo owns.
  if (slot) cl_free(slot);
  slot = t;
  s_memo.next = (s_memo.next + 1) % (int)(sizeof s_memo.tiles / sizeof s_memo.tiles[0]);
}

// Callers release every tile through here without knowing whether the memo holds it; a tile the
// memo owns stays until it is evicted or the run ends.
void TVMFreeTile(IMAGETILE* t)
{
  if (t && !s_memoOwns(t)) cl_free(t);
}

// One allocation holds the structure, the decoded header and the pixels, so a single cl_free
// releases them all. Only the structure is zeroed; the decoder has to fill the rest.
static IMAGETILE* s_allocTile(int w, int h)
{
  const size_t bytes = sizeof(IMAGETILE) + IMAGE_TILE_HEADER + (size_t)w * h;
  IMAGETILE* t = (IMAGETILE*)cl_malloc((unsigned)bytes);
  if (t) memset(t, 0, sizeof *t);
  return t;
}

static U8* s_imageArea(IMAGETILE* t) { return (U8*)(t + 1); }

// Reads and decodes `length` bytes at the stream's position into a new tile; NULL with *corrupt
// set when the bytes do not expand to a whole tile.
static IMAGETILE* s_readTile(FILE* f, S32 length, int w, int h, int* corrupt)
{
  // The length comes from the file, so it is held against the free heap before anything is
  // allocated for it.
  if (length <= 0 || length > ClFreeMemorySize()) {
    *corrupt = 1;
    return nullptr;
  }
  U8* packed = (U8*)cl_malloc((unsigned)length);
  if (!packed) return nullptr;
  if (db_fread(packed, 5, length, f) != length) {
    cl_free(packed);
    return nullptr;
  }
  IMAGETILE* t = s_allocTile(w, h);
  if (!t) {
    cl_free(packed);
    return nullptr;
  }
  // Decoding takes two stages: DecompressBinaryRecord expands the record into the work buffer, and
  // DeCompressByteArray expands that into the tile's own area. Both get the full header and pixel
  // size as their output limit.
  const int capacity = IMAGE_TILE_HEADER + w * h;
  U8* work = (U8*)cl_malloc((unsigned)capacity);
  int expanded = 0;
  if (work) {
    const int n = DecompressBinaryRecord(work, capacity, packed, length);
    if (n > 0) expanded = DeCompressByteArray((const S8*)work, n, s_imageArea(t), capacity);
    cl_free(work);
  }
  cl_free(packed);
  if (expanded < capacity) {  // fewer bytes would leave stale pixels
    *corrupt = 1;
    cl_free(t);
    return nullptr;
  }
  return t;
}

static void s_place(IMAGETILE* t);

// Expects the grid of this level to be loaded already, because GetGridBounds is given only the
// cell number. The cell's bounds must be set before the 1/64 metre bounds and the place, which
// derive from them.
static void s_fill(IMAGETILE* t, int w, int h, S32 z, int level)
{
  t->iTileWidth = w;
  t->iTileHeight = h;
  // The palette is copied out of the decoded header so that entries can be recoloured per tile;
  // the pixels are used where they lie.
  memcpy(t->palette, s_imageArea(t) + 54, 1024);
  t->pPixels = s_imageArea(t) + IMAGE_TILE_HEADER;
  t->iCellID = z;
  t->iLevel = level;
  t->cSubFile = currentSubFileID;
  t->iLastUse = 0;
  GetGridBounds(z, &t->rcCell);
  // Scaling can leave the 32-bit range: 40,000,000 * 64 is 2,560,000,000, which is clamped to
  // 2,147,483,647.
  t->rcCell64 = {ClClampS32((S64)t->rcCell.xmn * 64), ClClampS32((S64)t->rcCell.ymn * 64),
                 ClClampS32((S64)t->rcCell.xmx * 64), ClClampS32((S64)t->rcCell.ymx * 64)};
  t->iSrcX = t->iSrcY = 0;
  t->iSrcWidth = t->iSrcHeight = h;
  t->nColors = GetLeastUsedPaletteEntry(t);
  s_place(t);
}

// Optional hook: when set, the view walk passes over each cell for which it returns true, before
// the tile's bytes are read or decoded.
bool (*TVMCellKept)(const MNMXCORL* cell);

// Gives left, top, width and height in pixels, with y growing downward, so the cell's north edge
// supplies the top. A scale of zero or less is taken as 1 to keep the divisions defined.
void TVMCellPlace(const MNMXCORL* cell, double easting, double northing, S32 shiftEast, S32 shiftNorth,
                  double metresPerPixel, S32 out[4])
{
  const double m = metresPerPixel > 0 ? metresPerPixel : 1;
  // The picture's centre lies the shift east and north of the anchor, so the anchor itself is that
  // many pixels left of and below the centre.
  const S64 cx = (S64)QZImageCenter[0] - shiftEast, cy = (S64)QZImageCenter[1] + shiftNorth;
  // Converting a double beyond the integer's range is undefined, so the value is limited first.
  auto tr = [](double v) { return (S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v); };
  out[0] = ClClampS32(cx - tr((easting - cell->xmn) / m));
  out[1] = ClClampS32(cy + tr((northing - cell->ymx) / m));
  // Each edge is rounded on its own and the width is their difference, so neighbouring cells meet
  // without gap or overlap. With the anchor at pixel 400 and 3 metres per pixel, a cell from 1000
  // metres west up to the anchor spans 67 to 400, width 333, and the next one starts at 400.
  out[2] = ClClampS32(cx - tr((easting - cell->xmx) / m) - (S64)out[0]);
  out[3] = ClClampS32(cy + tr((northing - cell->ymn) / m) - (S64)out[1]);
}

// The tile's place in the picture around the image centre.
static void s_place(IMAGETILE* t)
{
  S32 r[4];
  TVMCellPlace(&t->rcCell, QZImageCenterWorld[0], QZImageCenterWorld[1], QZImageCenterShift[0], QZImageCenterShift[1],
               MetersPerPixel, r);
  t->iDstX = r[0];
  t->iDstY = r[1];
  t->iDstWidth = r[2];
  t->iDstHeight = r[3];
}

// Moves the walk to cell m (or the view's west edge in its row) for the next step.
static void s_jump(S64 w[2], S64 m)
{
  MNMXCORL r;
  const MNMXCORL& b = QZImageBounds;
  ++TVMWalkJumps;
  if (!GetGridBounds(ClClampS32(m), &r)) return;
  // A cell whose row ends south of the view sends the walk to the view's first row instead.
  if (r.ymx < b.ymn) {
    // One cell short of the target, because the walk adds GridWidth before it looks at a cell.
    w[0] = (S64)(GridMinX > b.xmn ? GridMinX : b.xmn) - GridWidth;
    w[1] = b.ymn;
  } else {
    w[1] = r.ymn;
    // A cell west of the view is replaced by the view's west edge in the same row, which skips the
    // columns between them.
    w[0] = (S64)(r.xmx >= b.xmn ? r.xmn : b.xmn) - GridWidth;
  }
}

// Resumable: each call goes on from walk, east along a row and then to the next row north, and
// returns the next tile that overlaps the view. Null means the walk ended or a tile could not be
// read; *corrupt is set for bytes that do not decode. The caller releases the tile with
// TVMFreeTile.
IMAGETILE* GetTVMImageTile(S32 walk[2], int level, FTC_CONTOUR* object, int* corrupt)
{
  if (!FidIndex || nGridCol <= 0) return nullptr;
  // An unknown length becomes the largest one, which leaves short reads to catch a record past the
  // end.
  const long fileLength = TVMFileLength(FidIndex) >= 0 ? TVMFileLength(FidIndex) : 0x7FFFFFFF;
  S64 w[2] = {walk[0], walk[1]};
  const MNMXCORL& b = QZImageBounds;
  IMAGETILE* found = nullptr;
  for (int steps = 0; steps < MAX_WALK_STEPS; ++steps) {
    w[0] += GridWidth;
    S64 z = s_cellAt(w);
    // Off the view's or grid's east side: begin the next row at the western edge. If that position
    // holds no cell either, the walk is over.
    if (z < 0) {
      w[0] = b.xmn > GridMinX ? b.xmn : GridMinX;
      w[1] = w[1] + GridHeight > GridMinY ? w[1] + GridHeight : GridMinY;
      z = s_cellAt(w);
      if (z < 0) break;
    }
    S64 next;
    S32 length = 0;
    const Lookup r = s_lookup(FidIndex, FileHeader, fileLength, z, &next, &length);
    if (r == FAILED) break;
    if (r == ABSENT) {
      // Jumping spares an index search for every missing cell between. Only a later cell is
      // accepted, so the walk cannot go backwards; without one it takes a plain step east.
      if (next > z) s_jump(w, next);
      continue;
    }
    if (TVMCellKept) {
      MNMXCORL cell;
      if (GetGridBounds((S32)z, &cell) && TVMCellKept(&cell)) continue;
    }
    // a run of depth searches (no object draws into its tiles) decodes each tile once
    const bool memo = !object && s_memo.on;
    if (memo && (found = s_memoFind(currentSubFileID, level, (S32)z)) != nullptr) {
      // The view's centre or scale may have changed since this tile was decoded, so its place is
      // worked out again.
      s_place(found);
      found->ptWalk[0] = ClClampS32(w[0]);
      found->ptWalk[1] = ClClampS32(w[1]);
      break;
    }
    found = s_readTile(FidIndex, length, FileHeader.TileWidth, FileHeader.TileHeight, corrupt);
    if (found) {
      s_fill(found, FileHeader.TileWidth, FileHeader.TileHeight, (S32)z, level);
      found->ptWalk[0] = ClClampS32(w[0]);
      found->ptWalk[1] = ClClampS32(w[1]);
      ProcessCorvioCrossingPoints(object, found);
      if (memo) s_memoKeep(found);
    }
    break;
  }
  // Stored after a failed read as well, so that another call continues with the cell after it.
  walk[0] = ClClampS32(w[0]);
  walk[1] = ClClampS32(w[1]);
  return found;
}

// ---- the image tile buffer: it only occupies heap, nothing is ever stored in it

int ImageTileBufferEntriesWanted(void) { return s_bufferWanted; }
void SetImageTileBufferEntriesWanted(int n) { s_bufferWanted = n; }

// An existing buffer is kept whatever its size. When nothing can be allocated the wanted count
// drops to 0, which is what ImageTileBufferEntriesWanted then reports.
void AllocateImageTileBuffer(int n)
{
  if (s_imageTileBuffer) return;
  s_bufferWanted = n;
  s_bufferAllocated = 0;
  if (n <= 0 || n > 4096) {
    s_bufferWanted = 0;
    return;
  }
  if (cl_chkmalloc((unsigned)n * IMAGE_TILE_ENTRY) && (S64)n * IMAGE_TILE_ENTRY < ClFreeMemorySize())
    s_imageTileBuffer = (U8*)cl_malloc((unsigned)n * IMAGE_TILE_ENTRY);
  if (s_imageTileBuffer) {
    memset(s_imageTileBuffer, 0, (size_t)n * IMAGE_TILE_ENTRY);
    s_bufferAllocated = n;
  } else {
    s_bufferWanted = 0;
  }
}

void ClearImageTileBuffer(void)
{
  // Only the first four bytes of each entry are reset, not the whole entry.
  for (int i = 0; i < s_bufferAllocated; ++i) memset(s_imageTileBuffer + (size_t)i * IMAGE_TILE_ENTRY, 0, 4);
}

void FreeImageTileBuffer(void)
{
  if (s_imageTileBuffer) cl_free(s_imageTileBuffer);
  s_imageTileBuffer = nullptr;
  s_bufferAllocated = 0;
}

// A change of mode only clears a buffer that exists. Without one, mode 1 allocates the wanted
// count and mode 2 half of it, so 40 wanted gives 20, and that becomes the wanted count.
void SetTVMImageMode(int mode)
{
  if (mode == s_imageMode) return;
  s_imageMode = mode;
  if (s_imageTileBuffer) ClearImageTileBuffer();
  else if (mode == 1) AllocateImageTileBuffer(s_bufferWanted);
  else if (mode == 2) AllocateImageTileBuffer(s_bufferWanted / 2);
}

// ---- pixels

static bool s_in(int x, int y, const IMAGETILE* t)
{
  return t && t->pPixels && x >= 0 && y >= 0 && x < t->iTileWidth && y < t->iTileHeight;
}

// Returns 0 for no depth, 1 for a plain colour (empty text) or a depth range, and 2 for a single
// depth. The text buffer must hold 32 bytes; colour and text stay untouched when the point is
// outside the tile.
int GetTileElevAtPoint(int x, int y, const IMAGETILE* t, U8 colour[4], char* text)
{
  if (!s_in(x, y, t)) return 0;
  const CL_RGBQUAD& q = t->palette[t->pPixels[y * t->iTileWidth + x]];
  colour[0] = q.rgbBlue;
  colour[1] = q.rgbGreen;
  colour[2] = q.rgbRed;
  colour[3] = q.rgbReserved;
  text[0] = 0;
  // Blue 254 or 255 marks an entry whose green and red carry a symbol number instead of a colour;
  // white is excepted. Green 128 and red 5 give 128 * 256 + 5 - 32768 = 5.
  if (q.rgbBlue < 254 || (q.rgbGreen == 255 && q.rgbRed == 255)) {
    if (q.rgbBlue == 0xFB && q.rgbGreen == 0x80 && q.rgbRed == 0) return 0;
    return 1;
  }
  const SYMDEP* s = TVMSymbolOf(q.rgbGreen * 256 + q.rgbRed - 32768);
  if (!s) return 0;
  const char* tag = Dbug ? (q.rgbBlue == 254 ? "(SR)" : "(PM)") : "";
  // metric cards hold quarter metres: the text gives whole feet, as it says
  auto feet = [](int v) {
    const int d = v < 0 ? 0 : v;
    // A stored 10 is 2.5 metres, or 8.2 feet, and shows as 8. Depths that the offset pushes below
    // zero show as 0.
    return isMetricEncoded ? (int)lround(d * 0.25 * 3.2808398544653277) : d;
  };
  if (s->d1 != 0) {
    const int a = feet(s->d0 + DepthOffset), b = feet(s->d1 + DepthOffset);
    // Rounding can make both ends equal: quarter metres 2 and 3 both come to 2 feet, and then one
    // figure is printed.
    if (a == b) snprintf(text, 32, "%i feet %s", a, tag);
    else snprintf(text, 32, "%i to %i feet %s", a, b, tag);
    return 1;
  }
  snprintf(text, 32, "%i feet %s", feet(s->d0 + DepthOffset), tag);
  return 2;
}

// Paints a square of side 2r + 1 clipped to the tile: width 3 gives 7 by 7, and width 0 still
// gives 3 by 3. The pixels are passed apart from the tile so that a copy of them can be painted.
U8* SetWidePoint(U8* pixels, int x, int y, U8 value, int width, const IMAGETILE* t)
{
  const int r = width <= 1 ? 1 : width < 5 ? width : 5;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < t->iTileWidth && py < t->iTileHeight) pixels[py * t->iTileWidth + px] = value;
    }
  return pixels;
}

int IsPixelValue(int x, int y, U8 value, const IMAGETILE* t)
{
  return s_in(x, y, t) && t->pPixels[y * t->iTileWidth + x] == value ? 1 : 0;
}

// Row 0 of a tile is its south edge, so y grows northward here, unlike in the picture.
int TilePointOnScreen(int x, int y, const IMAGETILE* t)
{
  if (!t || t->iTileWidth <= 0 || t->iTileHeight <= 0) return 0;
  const MNMXCORL& r = t->rcCell;
  const double wx = r.xmn + ((double)r.xmx - r.xmn) * x / t->iTileWidth;
  const double wy = r.ymn + ((double)r.ymx - r.ymn) * y / t->iTileHeight;
  const MNMXCORL& b = QZImageBounds;
  return wx >= b.xmn && wx <= b.xmx && wy >= b.ymn && wy <= b.ymx ? 1 : 0;
}

// The colour is packed with blue in the low byte, then green, then red: 0x00FF8000 means red 255,
// green 128, blue 0. The first match among the tile's nColors entries wins.
int GetPaletteIndexForColor(U32 colour, const IMAGETILE* t)
{
  const int n = t->nColors < 256 ? t->nColors : 256;
  for (int i = 0; i < n; ++i)
    if (t->palette[i].rgbBlue == (colour & 0xFF) && t->palette[i].rgbGreen == ((colour >> 8) & 0xFF) &&
        t->palette[i].rgbRed == ((colour >> 16) & 0xFF))
      return i;
  return -1;
}

// ---- tiles of one cell: the five-slot buffer of the contour functions

static IMAGETILE* s_slots[5];
static unsigned s_slotsGeneration;
static S32 s_lastUse;

void ClearCorvioTileBuffer(void)
{
  // tiles of a heap since released are gone with it
  const bool own = s_slotsGeneration == ClHeapGeneration();
  for (IMAGETILE*& t : s_slots) {
    if (t && own) TVMFreeTile(t);
    t = nullptr;
  }
}

static void s_stamp(IMAGETILE* t)
{
  if (t) t->iLastUse = s_lastUse++;
}

// Hands the tile to the buffer, which may free it on a later call. Slot 0 is filled first and
// never evicted, so the first tile stays until the buffer is cleared; of the other four the least
// recently used gives way.
void AddTileToBuffer(IMAGETILE* t)
{
  if (!t) return;
  if (s_slotsGeneration != ClHeapGeneration()) {
    // These pointers belong to a released heap and are forgotten, not freed.
    for (IMAGETILE*& p : s_slots) p = nullptr;
    s_slotsGeneration = ClHeapGeneration();
  }
  int k = -1;
  if (!s_slots[0]) k = 0;
  for (int i = 1; i < 5 && k < 0; ++i)
    if (!s_slots[i]) k = i;
  if (k < 0) {
    k = 1;
    for (int i = 2; i < 5; ++i)
      if (s_slots[i]->iLastUse < s_slots[k]->iLastUse) k = i;
    TVMFreeTile(s_slots[k]);
  }
  s_slots[k] = t;
  s_stamp(t);
}

// A hit is stamped as the newest use, which puts off its eviction.
IMAGETILE* GetTileFromBuffer(int level, int cell)
{
  if (s_slotsGeneration != ClHeapGeneration()) return nullptr;
  for (IMAGETILE* t : s_slots)
    if (t && t->iLevel == level && t->iCellID == cell) {
      s_stamp(t);
      return t;
    }
  return nullptr;
}

static long s_plainLength(FILE* f)
{
  if (db_fseek(f, 0, SEEK_END) != 0) return -1;
  return db_ftell(f);
}

// Leaves the globals set to this level's grid. *status is 0 with a tile, 1 when the cell has none
// that can be read, and 2 for a level that does not exist. With useBuffer the buffer owns the
// tile; otherwise the caller must release it.
IMAGETILE* GetTVMImageTileFromScaleAndID(int level, int z, FTC_CONTOUR* object, int* status, int useBuffer)
{
  *status = 0;
  SetGridVals(level);
  SetLabelFilters();
  if (nGridCol <= 0 || level < 0 || level >= NumGrids) {
    *status = 2;
    return nullptr;
  }
  if (useBuffer)
    if (IMAGETILE* t = GetTileFromBuffer(level, z)) return t;
  MNMXCORL cell;
  if (z < 0 || (S64)z >= (S64)nGridCol * nGridRow || !GetGridBounds(z, &cell)) {
    *status = 1;
    return nullptr;
  }
  for (char letter = 'A'; letter <= MaxSubFileID; ++letter) {
    if (!ImageBoundsInFileBounds(level, &letter, &cell)) continue;
    char name[32], path[TVM_PATH_LEN];
    snprintf(name, sizeof name, "%s%ld%c.bin", MapPrefix, (long)GridDefs[level].GridID, letter);
    if (!TVMMakePath(path, TVMPath, name)) continue;
    FILE* f = db_fopen(path, "rb");
    if (!f) continue;
    currentSubFileID = letter;
    const long length = s_plainLength(f);
    U8 raw[24];
    GRIDFILEHEADER h{};
    // The header is the last 24 bytes of the file, six 32-bit values. Index and data must end
    // before it, hence the length less 24 in the checks that follow.
    bool ok = length >= 24 && db_fseek(f, -24, SEEK_END) == 0 && db_fread(raw, 7, 24, f) == 24;
    if (ok) {
      h = {ClGetS32(raw), ClGetS32(raw + 4), ClGetS32(raw + 8), ClGetS32(raw + 12), ClGetS32(raw + 16), ClGetS32(raw + 20)};
      ok = TVMTileHeaderValid(&h, length - 24);
    }
    S64 next;
    S32 bytes = 0;
    // A cell missing from one sub-file, or a sub-file that cannot be followed, is no failure yet:
    // the next letter may hold it.
    if (!ok || s_lookup(f, h, length - 24, z, &next, &bytes) != FOUND) {
      db_fclose(f);
      continue;
    }
    int corrupt = 0;
    IMAGETILE* t = s_readTile(f, bytes, h.TileWidth, h.TileHeight, &corrupt);
    db_fclose(f);
    // the index search and the reads may have loaded another grid: the tile's own again
    SetGridVals(level);
    if (!t) {
      *status = 1;
      return nullptr;
    }
    s_fill(t, h.TileWidth, h.TileHeight, z, level);
    ProcessCorvioCrossingPoints(object, t);
    // Buffered only after the selection is drawn, so a later hit returns the tile already painted.
    if (useBuffer) AddTileToBuffer(t);
    return t;
  }
  *status = 1;
  return nullptr;
}

// ---- the contour walk

namespace {
// The pixels at Chebyshev distance 1 to 5 around a pixel, in the walk's order.
struct Rings {
  int n[6] = {};
  // Ring k has 8k pixels, so ring 5 needs all 40 places.
  int d[6][40][2] = {};
  Rings()
  {
    // The four side neighbours come before the diagonals, so a walk prefers them. Changing the
    // order changes the path traced.
    static const int one[8][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 8; ++i) add(1, one[i][0], one[i][1]);
    for (int k = 2; k <= 5; ++k) {
      for (int y = 0; y <= k; ++y) add(k, -k, y);
      for (int x = -k + 1; x <= k; ++x) add(k, x, k);
      for (int y = k - 1; y >= -k; --y) add(k, k, y);
      for (int x = k - 1; x >= -k; --x) add(k, x, -k);
      for (int y = -k + 1; y <= -1; ++y) add(k, -k, y);
    }
  }
  void add(int k, int x, int y)
  {
    d[k][n[k]][0] = x;
    d[k][n[k]][1] = y;
    ++n[k];
  }
};
const Rings s_rings;
}  // namespace

// 255 stands for a colour the tile does not have, so callers must test for it before comparing
// pixels.
U8 TVMContourIndex(const IMAGETILE* t, const FTC_CONTOUR* o)
{
  if (!t || !o) return 255;
  const U32 c = o->aucContourColor[0] | (U32)o->aucContourColor[1] << 8 | (U32)o->aucContourColor[2] << 16;
  const int i = GetPaletteIndexForColor(c, t);
  return i < 0 ? 255 : (U8)i;
}

CL_POINT TVMTilePoint64(const IMAGETILE* t, int x, int y)
{
  S32 out[2] = {0, 0};
  TilePointToWorldPoint64(out, x, y, t);
  return CL_POINT{out[0], out[1]};
}

// Does no range check; the coordinates must already lie in the tile.
static U8* s_pixel(IMAGETILE* t, int x, int y) { return t->pPixels + (size_t)y * t->iTileWidth + x; }

// Turns a point just outside *tile into the same point of the neighbour: with width 256, (-1, 10)
// becomes (255, 10) one column west. The point and *tile change only on success, and the neighbour
// belongs to the tile buffer.
int GetAdjoiningTile(int p[2], IMAGETILE** tile, FTC_CONTOUR* object)
{
  IMAGETILE* t = *tile;
  if (!t || nGridCol <= 0) return 0;
  const int w = t->iTileWidth, h = t->iTileHeight;
  S64 col = t->iCellID % nGridCol, row = t->iCellID / nGridCol;
  int x = p[0], y = p[1];
  if (x < 0) x += w, --col;
  else if (x >= w) x -= w, ++col;
  if (y < 0) y += h, --row;
  else if (y >= h) y -= h, ++row;
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;  // more than one tile away
  // a cell beyond the grid's sides is no cell (the identifiers would wrap into the next row)
  if (col < 0 || row < 0 || col >= nGridCol || row >= nGridRow) return 0;
  const S64 z = col + row * nGridCol;
  if (z == t->iCellID) return 0;
  int status;
  IMAGETILE* n = GetTVMImageTileFromScaleAndID(t->iLevel, (int)z, object, &status, 1);
  if (!n) return 0;
  p[0] = x;
  p[1] = y;
  *tile = n;
  return 1;
}

// Accepts the candidate q when it has the contour's colour. On crossing into another tile it
// records the point left and the point entered, and updates the tile, q and *colour, since the
// same colour can have another index there.
int GoToNextPoint(const int p[2], int q[2], IMAGETILE** tile, FTC_CONTOUR* o, int cross, U8* colour)
{
  IMAGETILE* t = *tile;
  if (s_in(q[0], q[1], t)) {
    s_stamp(t);
    return *s_pixel(t, q[0], q[1]) == *colour ? 1 : 0;
  }
  if (!cross || !o) return 0;
  // In this mode the contour is not followed into another tile beyond the view.
  if (o->iMode == 1) {
    const MNMXCORL& r = t->rcCell;
    const double wx = r.xmn + ((double)r.xmx - r.xmn) * q[0] / t->iTileWidth;
    const double wy = r.ymn + ((double)r.ymx - r.ymn) * q[1] / t->iTileHeight;
    const MNMXCORL& b = QZImageBounds;
    if (wx < b.xmn || wx > b.xmx || wy < b.ymn || wy > b.ymx) return 0;
  }
  int w[2] = {q[0], q[1]};
  IMAGETILE* n = t;
  if (!GetAdjoiningTile(w, &n, o)) return 0;
  const U8 e = TVMContourIndex(n, o);
  if (e == 255 || *s_pixel(n, w[0], w[1]) != e) return 0;  // no pixel is followed into a tile without the colour
  // Both points must fit: with a capacity of 100, a count of 98 is accepted and fills places 98
  // and 99, while 99 is refused.
  if (o->iTraceCount >= o->iTraceCapacity - 1 || !o->pTrace) return 0;
  o->pTrace[o->iTraceCount++] = TVMTilePoint64(t, p[0], p[1]);
  o->pTrace[o->iTraceCount++] = TVMTilePoint64(n, w[0], w[1]);
  *tile = n;
  q[0] = w[0];
  q[1] = w[1];
  *colour = e;
  return 1;
}

// In mode 3 the recorded steps are replayed first, at most eight per direction. Past them, the
// nearest ring holding a pixel of the contour's colour gives the next point, which bridges gaps of
// up to four pixels. The caller must repaint visited pixels, or the search would find them again.
int GetNextDepthPixel(int p[2], IMAGETILE** tile, FTC_CONTOUR* o, int j, int cross, U8* colour)
{
  if (o && o->iMode == 3 && (o->iDirection == 1 || o->iDirection == 2)) {
    const int d = o->iDirection - 1;
    if (j >= 0 && j < o->aiSteps[d] && j < 8) {
      const S32 cell = o->aiStepTile[d][j];
      if (!cross && (!*tile || (*tile)->iCellID != cell)) return 0;
      int status;
      IMAGETILE* t = GetTVMImageTileFromScaleAndID(o->iGridLevel, cell, o, &status, 1);
      if (!t) return 0;
      *tile = t;
      p[0] = o->aptStep[d][j].x;
      p[1] = o->aptStep[d][j].y;
      *colour = o->aucStepColor[d][j];
      return s_in(p[0], p[1], t) ? 1 : 0;
    }
  }
  // Marks the current tile as just used, so that loading a neighbour evicts an older one and not
  // the tile being followed.
  s_stamp(*tile);
  for (int k = 1; k <= 5; ++k)
    for (int i = 0; i < s_rings.n[k]; ++i) {
      int q[2] = {p[0] + s_rings.d[k][i][0], p[1] + s_rings.d[k][i][1]};
      if (GoToNextPoint(p, q, tile, o, cross, colour)) {
        p[0] = q[0];
        p[1] = q[1];
        return 1;
      }
    }
  return 0;
}

// Recolours the contour's pixels around a point, in the first ring or, when wide, the first two (8
// + 16 = 24 pixels). A neighbouring tile is compared and painted with its own palette indexes, and
// is reached only with an object.
void SetSurroundingPixels(int x, int y, IMAGETILE* t, FTC_CONTOUR* o, int wide, int spare, U8 v)
{
  if (!t || spare < 0 || spare > 1) return;
  s_stamp(t);
  for (int k = 1; k <= (wide ? 2 : 1); ++k)
    for (int i = 0; i < s_rings.n[k]; ++i) {
      int q[2] = {x + s_rings.d[k][i][0], y + s_rings.d[k][i][1]};
      if (s_in(q[0], q[1], t)) {
        U8* px = s_pixel(t, q[0], q[1]);
        if (*px == v) *px = (U8)t->aiSpare[spare];
        continue;
      }
      if (!o) continue;
      IMAGETILE* n = t;
      if (!GetAdjoiningTile(q, &n, o)) continue;
      const U8 e = TVMContourIndex(n, o);
      U8* px = s_pixel(n, q[0], q[1]);
      if (e != 255 && *px == e) *px = (U8)n->aiSpare[spare];
    }
}

// Where a contour runs along the shared edge in both tiles, pixels of this tile's north row and
// east column are repainted. The row changes while it is scanned, so a run from x = 0 to 6 has 1,
// 3 and 5 repainted.
void FixTopAndRightEdge(IMAGETILE* t, FTC_CONTOUR* o, U8 z, U8 v)
{
  if (!t || !o || (o->iMode != 1 && o->iMode != 3) || nGridCol <= 0) return;
  const int W = t->iTileWidth, H = t->iTileHeight, level = t->iLevel, cell = t->iCellID;
  const int cols = nGridCol;
  int status;
  // Loaded with no object, so that the neighbour is not processed in turn and the calls do not
  // recurse, and outside the buffer, so it is freed here.
  if (IMAGETILE* north = GetTVMImageTileFromScaleAndID(level, cell + cols, nullptr, &status, 0)) {
    const U8 z2 = TVMContourIndex(north, o);
    if (north->iTileWidth == W)
      for (int x = 1; x < W - 1; ++x)
        if (*s_pixel(t, x - 1, H - 1) == z && *s_pixel(t, x, H - 1) == z && *s_pixel(t, x + 1, H - 1) == z &&
            *s_pixel(north, x, 0) == z2)
          *s_pixel(t, x, H - 1) = v;
    TVMFreeTile(north);
  }
  // In the last column cell + 1 would be the first cell of the next row, so there is no eastern
  // neighbour.
  IMAGETILE* east = cell % cols + 1 < cols ? GetTVMImageTileFromScaleAndID(level, cell + 1, nullptr, &status, 0) : nullptr;
  if (east) {
    const U8 z2 = TVMContourIndex(east, o);
    if (east->iTileHeight == H)
      for (int y = 1; y < H - 1; ++y)
        if (*s_pixel(t, W - 1, y - 1) == z && *s_pixel(t, W - 1, y) == z && *s_pixel(t, W - 1, y + 1) == z &&
            *s_pixel(east, 0, y) == z2)
          *s_pixel(t, W - 1, y) = v;
    TVMFreeTile(east);
  }
  SetGridVals(level);
}

// The pixel of a point in 1/64 metre when it lies in the tile (edges included).
static bool s_pointPixel(const IMAGETILE* t, CL_POINT p, int out[2])
{
  const MNMXCORL& r = t->rcCell64;
  if (p.x < r.xmn || p.x > r.xmx || p.y < r.ymn || p.y > r.ymx) return false;
  S32 q[2];
  if (!WorldPoint64ToTilePoint(q, p.x, p.y, t)) return false;
  // A point exactly on the far edge maps one past the last pixel, such as 256 in a tile 256 wide,
  // and is pulled back to 255.
  out[0] = q[0] < t->iTileWidth ? q[0] : t->iTileWidth - 1;
  out[1] = q[1] < t->iTileHeight ? q[1] : t->iTileHeight - 1;
  return true;
}

// Draws the selected contour into a freshly decoded tile. Each trace point inside the tile starts
// a walk along pixels of the contour's colour, which are given a spare palette index holding the
// selection colour.
void ProcessCorvioCrossingPoints(FTC_CONTOUR* o, IMAGETILE* t)
{
  if (!o || !t || !t->pPixels) return;
  if (o->iMode == 4 && !o->bHighlight) return;
  memcpy(&t->palette[t->aiSpare[0] & 0xFF], &o->abSelection[0], 4);
  memcpy(&t->palette[t->aiSpare[1] & 0xFF], &o->abSelection[1], 4);
  U8 z = TVMContourIndex(t, o);
  if (z == 255) return;
  FixTopAndRightEdge(t, o, z, (U8)t->aiSpare[0]);
  const int W = t->iTileWidth, H = t->iTileHeight;
  const int w = o->iMode == 3 ? 0 : o->iSelectionArg1;
  U8* copy = nullptr;
  // A wide line goes into a copy, because painting it in the tile would cover contour pixels the
  // walk still has to find. If the copy cannot be had, the line stays one pixel wide.
  if (w != 0 && (S64)W * H < ClFreeMemorySize()) {
    copy = (U8*)cl_malloc((unsigned)(W * H));
    if (copy) memcpy(copy, t->pPixels, (size_t)W * H);
  }
  const int count = o->pTrace ? o->iTraceCount : 0;
  int q[2];
  if (count > 0) {
    if (s_pointPixel(t, o->pTrace[0], q)) SetWidePoint(t->pPixels, q[0], q[1], (U8)t->aiSpare[0], 5, t);
    if (s_pointPixel(t, o->pTrace[count - 1], q)) SetWidePoint(t->pPixels, q[0], q[1], (U8)t->aiSpare[0], 5, t);
  }
  int runs = 1;
  bool haveStop = false;
  int stop[2] = {0, 0};
  if (o->iMode == 2) {
    if ((o->ptHalfLoop.x || o->ptHalfLoop.y) && s_pointPixel(t, o->ptHalfLoop, q))
      SetWidePoint(t->pPixels, q[0], q[1], (U8)t->aiSpare[0], 3, t);
    if (o->iSplit >= 1) {
      if (o->iSplit < count) haveStop = s_pointPixel(t, o->pTrace[o->iSplit], stop);
      runs = 2;
    }
  }
  const int split = o->iSplit < 0 ? -o->iSplit : o->iSplit;
  int dash = 0;
  for (int run = 0; run < runs; ++run)
    for (int k = 0; k + 1 < count; ++k) {
      int p[2];
      if (!s_pointPixel(t, o->pTrace[k], p)) continue;
      // In mode 2 the points from the split onward use the second selection colour.
      const int s = o->iMode == 2 && k >= split ? 1 : 0;
      const U8 value = (U8)t->aiSpare[s];
      IMAGETILE* walk = t;
      // every step paints a pixel of the contour colour, so the walk ends
      for (int guard = 0; guard <= W * H; ++guard) {
        *s_pixel(t, p[0], p[1]) = value;
        if (copy) {
          const bool dashed = s == 1 && o->iSelectionArg2 != 0;
          copy[(size_t)p[1] * W + p[0]] = value;
          // The counter's bit 3 makes the dashes: steps 0 to 7 stay one pixel wide, 8 to 15 are
          // widened, and so on.
          if (!dashed || (dash & 8)) SetWidePoint(copy, p[0], p[1], dashed ? (U8)t->aiSpare[1] : value, w, t);
          ++dash;
        }
        // Halts at the split point, so that the colour of one part does not run on into the other.
        if (haveStop && p[0] == stop[0] && p[1] == stop[1]) break;
        // With no object and no crossing the walk cannot leave this tile, so z stays the right
        // index throughout.
        if (!GetNextDepthPixel(p, &walk, nullptr, 0, 0, &z)) break;
      }
    }
  if (copy) {
    memcpy(t->pPixels, copy, (size_t)W * H);
    cl_free(copy);
  }
}
