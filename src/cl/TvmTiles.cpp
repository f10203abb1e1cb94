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

FILE* FidIndex;
GRIDFILEHEADER FileHeader;
S32 TilePoint[2];
char currentSubFileID = 'A';
S32 LevUsed;
S32 TVMWalkJumps;

static int s_bufferWanted;
static int s_bufferAllocated;
static U8* s_imageTileBuffer;
static int s_imageMode = -1;
static const int MAX_WALK_STEPS = 4000000;

bool TVMTileHeaderValid(const GRIDFILEHEADER* h, long length)
{
  const S64 block = ((S64)h->NumPerIndexRec + 1) * 8;
  return h->TileWidth > 0 && h->TileHeight > 0 && (S64)h->TileWidth * h->TileHeight <= MAX_TILE_PIXELS &&
         h->NumPerIndexRec >= 1 && h->NumPerIndexRec <= 64 && h->NumIndexLevs >= 1 && h->FirstIndexLoc >= 0 &&
         (S64)h->FirstIndexLoc + block <= length && (S64)h->NumIndexLevs * block <= length;
}

static bool s_overlaps(S64 xmn, S64 ymn, const MNMXCORL& b)
{
  return xmn + GridWidth >= b.xmn && b.xmx >= xmn && ymn + GridHeight >= b.ymn && b.ymx >= ymn;
}

// The cell at the walk position when it lies in the grid and overlaps the view; else -1.
static S64 s_cellAt(const S64 w[2])
{
  if (GridWidth <= 0 || GridHeight <= 0) return -1;
  const S64 col = (w[0] - GridMinX) / GridWidth, row = (w[1] - GridMinY) / GridHeight;
  if (col >= nGridCol || row >= nGridRow) return -1;
  const S64 z = col + (S64)nGridCol * row;
  if (z < 0 || z > 0x7FFFFFFF) return -1;
  const S64 xmn = GridMinX + (z % nGridCol) * (S64)GridWidth, ymn = GridMinY + (z / nGridCol) * (S64)GridHeight;
  return s_overlaps(xmn, ymn, QZImageBounds) ? z : -1;
}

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
    if (z < first) {
      *next = first;
      return ABSENT;
    }
    loc = ClGetS32(block + 4);
    for (int i = 1; i < n; ++i) {
      const S64 id = ClGetS32(block + 8 * i), l = ClGetS32(block + 8 * i + 4);
      if (id > z) {
        *next = id;
        break;
      }
      if (l < 0) break;
      loc = l;
    }
    if (loc < 0 || loc + 8 > fileLength) return loc == -1 ? FAILED : FAILED;
    if (db_fseek(f, (long)loc, SEEK_SET) != 0) return FAILED;
  }
  for (S64 at = loc; at + 8 <= fileLength;) {
    U8 rec[8];
    if (db_fread(rec, 4, 8, f) != 8) return FAILED;
    const S32 id = ClGetS32(rec), len = ClGetS32(rec + 4);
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

void TVMFreeTile(IMAGETILE* t)
{
  if (t) cl_free(t);
}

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

static void s_fill(IMAGETILE* t, int w, int h, S32 z, int level)
{
  t->iTileWidth = w;
  t->iTileHeight = h;
  memcpy(t->palette, s_imageArea(t) + 54, 1024);
  t->pPixels = s_imageArea(t) + IMAGE_TILE_HEADER;
  t->iCellID = z;
  t->iLevel = level;
  t->cSubFile = currentSubFileID;
  t->iLastUse = 0;
  GetGridBounds(z, &t->rcCell);
  t->rcCell64 = {ClClampS32((S64)t->rcCell.xmn * 64), ClClampS32((S64)t->rcCell.ymn * 64),
                 ClClampS32((S64)t->rcCell.xmx * 64), ClClampS32((S64)t->rcCell.ymx * 64)};
  t->iSrcX = t->iSrcY = 0;
  t->iSrcWidth = t->iSrcHeight = h;
  t->nColors = GetLeastUsedPaletteEntry(t);
  const double m = MetersPerPixel > 0 ? MetersPerPixel : 1;
  const S32 cx = QZImageCenter[0], cy = QZImageCenter[1];
  const double ec = QZImageCenterWorld[0], nc = QZImageCenterWorld[1];
  auto tr = [](double v) { return (S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v); };
  t->iDstX = ClClampS32(cx - tr((ec - t->rcCell.xmn) / m));
  t->iDstY = ClClampS32(cy + tr((nc - t->rcCell.ymx) / m));
  t->iDstWidth = ClClampS32(cx - tr((ec - t->rcCell.xmx) / m) - (S64)t->iDstX);
  t->iDstHeight = ClClampS32(cy + tr((nc - t->rcCell.ymn) / m) - (S64)t->iDstY);
}

// Moves the walk to cell m (or the view's west edge in its row) for the next step.
static void s_jump(S64 w[2], S64 m)
{
  MNMXCORL r;
  const MNMXCORL& b = QZImageBounds;
  ++TVMWalkJumps;
  if (!GetGridBounds(ClClampS32(m), &r)) return;
  if (r.ymx < b.ymn) {
    w[0] = (S64)(GridMinX > b.xmn ? GridMinX : b.xmn) - GridWidth;
    w[1] = b.ymn;
  } else {
    w[1] = r.ymn;
    w[0] = (S64)(r.xmx >= b.xmn ? r.xmn : b.xmn) - GridWidth;
  }
}

IMAGETILE* GetTVMImageTile(S32 walk[2], int level, FTC_CONTOUR* object, int* corrupt)
{
  if (!FidIndex || nGridCol <= 0) return nullptr;
  const long fileLength = TVMFileLength(FidIndex) >= 0 ? TVMFileLength(FidIndex) : 0x7FFFFFFF;
  S64 w[2] = {walk[0], walk[1]};
  const MNMXCORL& b = QZImageBounds;
  IMAGETILE* found = nullptr;
  for (int steps = 0; steps < MAX_WALK_STEPS; ++steps) {
    w[0] += GridWidth;
    S64 z = s_cellAt(w);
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
      if (next > z) s_jump(w, next);
      continue;
    }
    found = s_readTile(FidIndex, length, FileHeader.TileWidth, FileHeader.TileHeight, corrupt);
    if (found) {
      s_fill(found, FileHeader.TileWidth, FileHeader.TileHeight, (S32)z, level);
      found->ptWalk[0] = ClClampS32(w[0]);
      found->ptWalk[1] = ClClampS32(w[1]);
      ProcessCorvioCrossingPoints(object, found);
    }
    break;
  }
  walk[0] = ClClampS32(w[0]);
  walk[1] = ClClampS32(w[1]);
  return found;
}

// ---- the image tile buffer: it only occupies heap, nothing is ever stored in it

int ImageTileBufferEntriesWanted(void) { return s_bufferWanted; }
void SetImageTileBufferEntriesWanted(int n) { s_bufferWanted = n; }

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
  for (int i = 0; i < s_bufferAllocated; ++i) memset(s_imageTileBuffer + (size_t)i * IMAGE_TILE_ENTRY, 0, 4);
}

void FreeImageTileBuffer(void)
{
  if (s_imageTileBuffer) cl_free(s_imageTileBuffer);
  s_imageTileBuffer = nullptr;
  s_bufferAllocated = 0;
}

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

int GetTileElevAtPoint(int x, int y, const IMAGETILE* t, U8 colour[4], char* text)
{
  if (!s_in(x, y, t)) return 0;
  const CL_RGBQUAD& q = t->palette[t->pPixels[y * t->iTileWidth + x]];
  colour[0] = q.rgbBlue;
  colour[1] = q.rgbGreen;
  colour[2] = q.rgbRed;
  colour[3] = q.rgbReserved;
  text[0] = 0;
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
    return isMetricEncoded ? (int)lround(d * 0.25 * 3.2808398544653277) : d;
  };
  if (s->d1 != 0) {
    const int a = feet(s->d0 + DepthOffset), b = feet(s->d1 + DepthOffset);
    if (a == b) snprintf(text, 32, "%i feet %s", a, tag);
    else snprintf(text, 32, "%i to %i feet %s", a, b, tag);
    return 1;
  }
  snprintf(text, 32, "%i feet %s", feet(s->d0 + DepthOffset), tag);
  return 2;
}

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

int TilePointOnScreen(int x, int y, const IMAGETILE* t)
{
  if (!t || t->iTileWidth <= 0 || t->iTileHeight <= 0) return 0;
  const MNMXCORL& r = t->rcCell;
  const double wx = r.xmn + ((double)r.xmx - r.xmn) * x / t->iTileWidth;
  const double wy = r.ymn + ((double)r.ymx - r.ymn) * y / t->iTileHeight;
  const MNMXCORL& b = QZImageBounds;
  return wx >= b.xmn && wx <= b.xmx && wy >= b.ymn && wy <= b.ymx ? 1 : 0;
}

int GetPaletteIndexForColor(U32 colour, const IMAGETILE* t)
{
  const int n = t->nColors < 256 ? t->nColors : 256;
  for (int i = 0; i < n; ++i)
    if (t->palette[i].rgbBlue == (colour & 0xFF) && t->palette[i].rgbGreen == ((colour >> 8) & 0xFF) &&
        t->palette[i].rgbRed == ((colour >> 16) & 0xFF))
      return i;
  return -1;
}

void ProcessCorvioCrossingPoints(FTC_CONTOUR* object, IMAGETILE*)
{
  (void)object;  // no selection object draws into tiles yet
}
