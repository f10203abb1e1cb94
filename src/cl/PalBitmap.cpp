// Palettes, library bitmaps, 8-bit BMP loading, the rotation of the work picture and the scaled
// copies with colour remapping.
#include "PalBitmap.h"

#include <string.h>

#include "ClMalloc.h"
#include "FixedPoint.h"
#include "TvmFileIo.h"
#include "h_fs.h"
#include "hp_path.h"

// ---- palettes

void PaletteCopy(ClPalette* dst, const ClPalette* src) { memcpy(dst, src, sizeof *dst); }
void PaletteClear(ClPalette* palette) { memset(palette, 0, sizeof *palette); }
// All bits zero means that no source index has been looked up yet, so the index table needs no
// other start value.
void PaletteMapInit(ClPaletteMap* map) { memset(map, 0, sizeof *map); }

// Linear scan for an exact match; the colour is packed with red in the low byte, then green, then
// blue. The first match wins, and -1 means absent.
static int s_find(const ClPalette* p, U32 colour)
{
  const U8 r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // The count is limited to 0..256 so that a damaged one cannot lead the scan out of the table.
  const int n = p->nColorCount < 0 ? 0 : p->nColorCount > 256 ? 256 : p->nColorCount;
  for (int i = 0; i < n; ++i)
    if (p->colors[i].ucRed == r && p->colors[i].ucGreen == g && p->colors[i].ucBlue == b) return i;
  return -1;
}

// Finds the colour or appends it. On failure the answer is 0 and *index is 0, which is also a
// valid index, so callers must test the return value.
int PaletteColorAdd(ClPalette* palette, U32 colour, int* index)
{
  *index = 0;
  const int found = s_find(palette, colour);
  if (found >= 0) {
    *index = found;
    return 1;
  }
  // Tested after the search, so a full palette still serves the colours it already holds.
  if (palette->nColorCount >= 256 || palette->nColorCount < 0) return 0;
  ClColor& c = palette->colors[palette->nColorCount];
  c.ucRed = colour & 0xFF;
  c.ucGreen = (colour >> 8) & 0xFF;
  c.ucBlue = (colour >> 16) & 0xFF;
  *index = palette->nColorCount++;
  return 1;
}

// Remembers the target index per source index, so the palette is searched once for each source
// index that succeeds. A map therefore belongs to one pair of source colour table and target
// palette, and must be cleared with PaletteMapInit before it serves another.
int PaletteColorIndexGet(ClPalette* palette, ClPaletteMap* map, U32 colour, int sourceIndex, U8* out)
{
  sourceIndex &= 0xFF;
  // One bit per source index in 32-bit words: index 37 is bit 5 of word 1.
  const U32 bit = 1u << (sourceIndex & 31);
  if (map->aulMapped[sourceIndex >> 5] & bit) {
    *out = map->aucIndex[sourceIndex];
    return 1;
  }
  int index;
  // With the palette full, *out is not written and the index stays unmarked, so a later call
  // searches again.
  if (!PaletteColorAdd(palette, colour, &index)) return 0;
  map->aucIndex[sourceIndex] = (U8)index;
  map->aulMapped[sourceIndex >> 5] |= bit;
  *out = (U8)index;
  return 1;
}

// Takes at most 256 entries and sets the count to match; entries above the count keep their old
// colours.
void PaletteCopyFromRgbQuad(ClPalette* palette, const CL_RGBQUAD* quads, int n)
{
  palette->nColorCount = n <= 0 ? 0 : n > 256 ? 256 : n;
  for (int i = 0; i < palette->nColorCount; ++i)
    palette->colors[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue};
}

CL_RGBQUAD* PaletteCopyToRgbQuad(CL_RGBQUAD* quads, int max, const ClPalette* palette)
{
  // A negative count copies nothing, and quads beyond the copied ones are left untouched.
  const int n = max < palette->nColorCount ? max : palette->nColorCount;
  for (int i = 0; i < n; ++i)
    quads[i] = {palette->colors[i].ucBlue, palette->colors[i].ucGreen, palette->colors[i].ucRed, 0};
  return quads;
}

// ---- bitmaps

void BmInit(ClPalBitmap* bitmap) { memset(bitmap, 0, sizeof *bitmap); }

// Starts by wiping the structure without freeing anything, so a bitmap that still owns pixels must
// go through BmDestroy first. The pixels are not filled here; BmClear does that. The palette is
// copied even when the size is refused.
int BmCreate(ClPalBitmap* bitmap, int width, int height, const ClPalette* palette)
{
  BmInit(bitmap);
  if (palette) PaletteCopy(&bitmap->palette, palette);
  // The product is formed in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass as
  // a tiny allocation.
  if (width <= 0 || height <= 0 || (U64)width * (U64)height > 0xFFFFFFF0u) return 0;
  bitmap->pData = (U8*)cl_malloc((unsigned)width * (unsigned)height);
  if (!bitmap->pData) return 0;
  bitmap->iWidth = width;
  bitmap->iHeight = height;
  return 1;
}

void BmDestroy(ClPalBitmap* bitmap)
{
  if (bitmap->pData) cl_free(bitmap->pData);
  // The null pointer makes a second BmDestroy harmless and BmIsValid answer 0; size and palette
  // stay as they were.
  bitmap->pData = nullptr;
}

void BmClear(ClPalBitmap* bitmap, int index)
{
  if (bitmap->pData) memset(bitmap->pData, index, (size_t)bitmap->iWidth * (size_t)bitmap->iHeight);
}

int BmIsValid(const ClPalBitmap* bitmap) { return bitmap && bitmap->pData ? 1 : 0; }

// The header fields BmLoad needs, checked against the file before anything is allocated.
struct BmpHeader {
  S64 fileLength;
  U32 pixelOffset;
  S32 width, height, colorsUsed;
  bool topDown;
};

// Accepts only uncompressed 8-bit pictures with a 40-byte info header, whose pixel rows lie wholly
// within the file.
static bool s_readHeader(FILE* f, BmpHeader* h)
{
  U8 b[54];
  if (fseek(f, 0, SEEK_END) != 0) return false;
  h->fileLength = ftell(f);
  // 54 bytes of headers plus 256 palette entries of 4 bytes: the full table must be present even
  // if fewer colours are declared, because s_readPixels reads it whole.
  if (h->fileLength < 54 + 1024 || fseek(f, 0, SEEK_SET) != 0 || fread(b, 1, sizeof b, f) != sizeof b) return false;
  h->pixelOffset = (U32)ClGetS32(b + 10);
  const S32 size = ClGetS32(b + 14);
  h->width = ClGetS32(b + 18);
  const S32 height = ClGetS32(b + 22);
  const int bits = ClGetS16(b + 28);
  const S32 compression = ClGetS32(b + 30);
  // 0 is kept here and taken as 256 by s_readPixels.
  h->colorsUsed = ClGetS32(b + 46) & 0xFFFF;
  // INT32_MIN is refused because its negation below would overflow.
  if (size != 40 || bits != 8 || compression != 0 || h->width <= 0 || height == 0 || height == INT32_MIN)
    return false;
  // A negative height marks rows stored from the top down; BmLoad turns these over so that a
  // loaded bitmap is bottom-up.
  h->topDown = height < 0;
  h->height = height < 0 ? -height : height;
  // Rows in the file are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
  const S64 stride = ((S64)h->width + 3) & ~3;
  // The last row counts without its padding, so files that end right after the last pixel pass:
  // width 5 and height 3 need 2 * 8 + 5 = 21 bytes from the pixel offset.
  const S64 end = (S64)h->pixelOffset + stride * (h->height - 1) + h->width;
  return h->pixelOffset >= 54 && end <= h->fileLength;
}

// Expects pData to hold width * height bytes and the header to have passed s_readHeader. Rows are
// packed without padding in memory, in file order.
static bool s_readPixels(FILE* f, ClPalBitmap* bitmap, const BmpHeader& h)
{
  CL_RGBQUAD quads[256];
  if (fseek(f, 54, SEEK_SET) != 0 || fread(quads, 1, sizeof quads, f) != sizeof quads) return false;
  PaletteCopyFromRgbQuad(&bitmap->palette, quads, h.colorsUsed ? h.colorsUsed : 256);
  // The bytes to skip after a row: width 5 gives 3, width 8 gives 0.
  const long padding = (-(long)h.width) & 3;
  if (fseek(f, (long)h.pixelOffset, SEEK_SET) != 0) return false;
  for (int row = 0; row < h.height; ++row) {
    if (fread(bitmap->pData + (size_t)row * h.width, 1, (size_t)h.width, f) != (size_t)h.width) return false;
    // Nothing is skipped after the last row, since the header check does not require its padding
    // to exist.
    if (padding && row + 1 < h.height && fseek(f, padding, SEEK_CUR) != 0) return false;
  }
  return true;
}

static void s_reverseRows(ClPalBitmap* bitmap)
{
  U8* row = (U8*)cl_malloc((unsigned)bitmap->iWidth);
  if (!row) return;
  const size_t w = (size_t)bitmap->iWidth;
  // Half the height, rounded down: of 5 rows, 0 and 4 then 1 and 3 change places, and row 2 stays.
  for (int k = 0; k < bitmap->iHeight / 2; ++k) {
    U8* a = bitmap->pData + k * w;
    U8* b = bitmap->pData + (bitmap->iHeight - 1 - k) * w;
    memcpy(row, a, w);
    memcpy(a, b, w);
    memcpy(b, row, w);
  }
  cl_free(row);
}

// Returns 0 or a clError code. A file that cannot be opened leaves the bitmap as it was; otherwise
// its old contents are overwritten without being freed, and on an error it ends with no pixels.
int BmLoad(ClPalBitmap* bitmap, const char* path)
{
  FILE* f = fopen(HP_Path(path).c_str(), "rb");
  if (!f) return clError_FileIo;
  BmpHeader h;
  int rc = 0;
  // Must come before the header check: the BmDestroy on the error path relies on pData being null
  // or a block allocated here.
  BmInit(bitmap);
  if (!s_readHeader(f, &h)) {
    rc = clError_FileIo;
  } else if ((S64)h.width * h.height > ClFreeMemorySize() || !(bitmap->pData = (U8*)cl_malloc((unsigned)((S64)h.width * h.height)))) {
    rc = clError_MemAlloc;
  } else {
    bitmap->iWidth = h.width;
    bitmap->iHeight = h.height;
    if (!s_readPixels(f, bitmap, h)) rc = clError_FileIo;
    else if (h.topDown) s_reverseRows(bitmap);
  }
  LS_fclose(f);
  if (rc) BmDestroy(bitmap);
  return rc;
}

// Moves the picture in place, right by dx and down by dy as seen on screen, and fills the
// uncovered pixels with index.
void BmShift(ClPalBitmap* b, int dx, int dy, int index)
{
  if (!BmIsValid(b)) return;
  const S64 W = b->iWidth, H = b->iHeight;
  // A shift by the whole width or height leaves nothing to keep; handling it here also keeps the
  // run length n below positive.
  if (dx <= -W || dx >= W || dy <= -H || dy >= H) {
    BmClear(b, index);
    return;
  }
  // bottom-up rows: top-down row y + dy is stored row r - dy
  const S64 n = W - (dx < 0 ? -dx : dx), from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;
  // With W = 10 and dx = 3, n is 7: columns 0..6 move to 3..9 and 0..2 are filled. With dx = -3,
  // columns 3..9 move to 0..6 and 7..9 are filled.
  const S64 fill = dx > 0 ? 0 : n, fillCount = W - n;
  for (S64 k = 0; k < H; ++k) {
    // The order of rows ensures that a source row is read before it is overwritten: for dy = 3,
    // row 0 takes row 3, row 1 takes row 4 and so on upwards; for a negative dy the loop runs from
    // the other end.
    const S64 r = dy > 0 ? k : H - 1 - k, src = r + dy;
    U8* row = b->pData + r * W;
    if (src < 0 || src >= H) {
      memset(row, index, (size_t)W);
      continue;
    }
    // When dy is 0 the source and target are the same row and may overlap, which memcpy does not
    // allow.
    memmove(row + to, b->pData + src * W + from, (size_t)n);
    memset(row + fill, index, (size_t)fillCount);
  }
}

// Walks the output pixels and steps through the source with 8 fraction bits, so the turned picture
// has no holes. The source pixel (cx, cy), with cy counted in stored rows, lands at (W/2, H/2).
// Output pixels that fall outside the source are not written, so the caller's background shows
// there.
void BmRotateCopy(const ClPalBitmap* bitmap, int cx, int cy, int degrees, U8* out, int W, int H)
{
  if (!bitmap->pData || !out || W <= 0 || H <= 0) return;
  // Integer steps: 90 degrees gives 128, then 128 * 804 >> 8 = 402, so a is -402.
  const S32 a = -(((degrees * 256 / 180) * 804) >> 8);
  const S32 c = FxCos(a), s = FxSin(a);
  const S64 uStart = -(S64)(W / 2) * 256, vStart = -(S64)(H / 2) * 256;
  S64 x0 = (S64)cx * 256 + 128 + ((uStart * c) >> 8) - ((vStart * s) >> 8);
  // Snaps the start to the middle of a source pixel, as the + 128 on y does below, so that
  // rounding in the steps does not tip samples over a pixel edge at once.
  x0 = (x0 & ~(S64)0xFF) + 128;
  const S64 y0 = (((S64)cy * 256 + 128 + ((uStart * s) >> 8) + ((vStart * c) >> 8)) >> 8) * 256;
  const S64 bw = bitmap->iWidth, bh = bitmap->iHeight;
  for (int i = 0; i < H; ++i) {
    // Computed from the start for each row instead of being added up; a row advances by (-s, c),
    // at right angles to the pixel step (c, s).
    S64 x = x0 - (S64)i * s, y = y0 + (S64)i * c + 128;
    U8* o = out + (size_t)i * W;
    if (s == 0 && c == 256) {
      // unturned: the row's pixels inside the picture are one run of a source row
      const S64 col = x >> 8, row = y >> 8, j0 = col < 0 ? -col : 0, j1 = bw - col < W ? bw - col : W;
      if (row >= 0 && row < bh && j1 > j0) memcpy(o + j0, bitmap->pData + row * bw + col + j0, (size_t)(j1 - j0));
      continue;
    }
    for (int j = 0; j < W; ++j, x += c, y += s) {
      // The shift rounds down, so a position just left of 0 becomes column -1 and is rejected,
      // where a division would give 0.
      const S64 col = x >> 8, row = y >> 8;
      if (col >= 0 && col < bw && row >= 0 && row < bh) o[j] = bitmap->pData[row * bw + col];
    }
  }
}

// ---- scaled copies

void ClipRectangles(MNMXCORL* S, MNMXCORL* D, int srcRows, int srcColumns, int dstRows, int dstColumns, int e, int f)
{
  // The overhang is carried over before the edge is reset, and the source is cut before the target
  // because this step moves the target edges tested further down.
  if (S->xmn < 0) { D->xmn += (int)(((S64)-S->xmn * 65536 / e) >> 8); S->xmn = 0; }
  if (S->xmx > srcColumns) { D->xmx -= (int)(((S64)(S->xmx - srcColumns) * 65536 / e) >> 8); S->xmx = srcColumns; }
  if (S->ymn < 0) { D->ymn += (int)(((S64)-S->ymn * 65536 / f) >> 8); S->ymn = 0; }
  if (S->ymx > srcRows) { D->ymx -= (int)(((S64)(S->ymx - srcRows) * 65536 / f) >> 8); S->ymx = srcRows; }
  if (D->xmn < 0) { S->xmn += (int)(((S64)-D->xmn * e) >> 8); D->xmn = 0; }
  if (D->xmx > dstColumns) { S->xmx -= (int)(((S64)e * (D->xmx - dstColumns)) >> 8); D->xmx = dstColumns; }
  if (D->ymn < 0) { S->ymn += (int)(((S64)-D->ymn * f) >> 8); D->ymn = 0; }
  if (D->ymx > dstRows) { S->ymx -= (int)(((S64)(D->ymx - dstRows) * f) >> 8); D->ymx = dstRows; }
}

void ClipRectanglesOZ(MNMXCORL* S, MNMXCORL* D, int srcRows, int srcColumns, int dstRows, int dstColumns, int e, int f)
{
  // 16384 * 256: steps here have 14 fraction bits, and the shift by 8 then leaves whole pixels.
  // With e = 4096, a source overhang of 3 moves the target edge by 3 * 1024 >> 8 = 12.
  const S64 one = 4194304;
  if (S->xmn < 0) { D->xmn += (int)(((S64)-S->xmn * one / e) >> 8); S->xmn = 0; }
  if (S->xmx > srcColumns) { D->xmx -= (int)(((S64)(S->xmx - srcColumns) * one / e) >> 8); S->xmx = srcColumns; }
  if (S->ymn < 0) { D->ymn += (int)(((S64)-S->ymn * one / f) >> 8); S->ymn = 0; }
  if (S->ymx > srcRows) { D->ymx -= (int)(((S64)(S->ymx - srcRows) * one / f) >> 8); S->ymx = srcRows; }
  if (D->xmn < 0) { S->xmn += (int)(((S64)-D->xmn * e) >> 14); D->xmn = 0; }
  if (D->xmx > dstColumns) { S->xmx -= (int)(((S64)e * (D->xmx - dstColumns)) >> 14); D->xmx = dstColumns; }
  if (D->ymn < 0) { S->ymn += (int)(((S64)-D->ymn * f) >> 14); D->ymn = 0; }
  if (D->ymx > dstRows) { S->ymx -= (int)(((S64)(D->ymx - dstRows) * f) >> 14); D->ymx = dstRows; }
}

// The rectangle the scaled copies may write (top-down), the whole bitmap when off.
static bool s_windowOn;
static MNMXCORL s_window;

// The rectangle is copied, so the caller's need not outlive the call. It stays in force for later
// scaled copies until it is replaced or switched off with NULL.
void BmSetCopyWindow(const MNMXCORL* window)
{
  s_windowOn = window != nullptr;
  if (window) s_window = *window;
}

namespace {
// One scaled copy: the rectangles (bottom-up after the turn-over; the target's may reach out of
// the bitmap), the source and the target, and the target's part that is written (V). A target
// pixel samples the source as it would with the whole rectangle inside the bitmap, so that a
// tile cut by an edge or a window gives the pixels of its uncut copy.
struct Copy {
  MNMXCORL S, D, V;
  int srcColumns, srcRows;
  const U8* src;
  // Indexed directly by source pixel values, so it must cover every value that occurs in the
  // source.
  const CL_RGBQUAD* colors;
  ClPalBitmap* dst;
  bool transparent;
  // May be null when transparent is false; Skip does not look at it then.
  const CL_RGBQUAD* key;
  ClPaletteMap map;

  bool Skip(const CL_RGBQUAD& c) const
  {
    return transparent && c.rgbRed == key->rgbRed && c.rgbGreen == key->rgbGreen && c.rgbBlue == key->rgbBlue;
  }
  bool Visible(S64 x, S64 y) const { return x >= V.xmn && y >= V.ymn && x < V.xmx && y < V.ymx; }
  // The source pixel at (column, row) of S, or -1 outside the source image.
  int Source(S64 col, S64 row) const
  {
    const S64 x = S.xmn + col, y = S.ymn + row;
    if (x < 0 || y < 0 || x >= srcColumns || y >= srcRows) return -1;
    return src[y * srcColumns + x];
  }
  // A colour the full target palette cannot take leaves the target pixel as it was.
  void Put(S64 col, S64 row, int index)
  {
    const S64 x = D.xmn + col, y = D.ymn + row;
    if (!Visible(x, y)) return;
    const CL_RGBQUAD& c = colors[index];
    U8 out;
    if (PaletteColorIndexGet(&dst->palette, &map, ClPackColor(c.rgbRed, c.rgbGreen, c.rgbBlue), index, &out))
      dst->pData[y * dst->iWidth + x] = out;
  }
  // The target columns [k0, k1) and rows [r0, r1) of D that are written.
  void VisibleSpan(S64* k0, S64* k1, S64* r0, S64* r1) const
  {
    // Spans count from D's own corner, not from the visible part: with D.xmn = -5 and V.xmn = 0, k
    // starts at 5 and samples the column it would have in an uncut copy.
    const S64 dw = D.xmx - D.xmn, dh = D.ymx - D.ymn;
    *k0 = V.xmn - D.xmn > 0 ? V.xmn - D.xmn : 0;
    *k1 = V.xmx - D.xmn < dw ? V.xmx - D.xmn : dw;
    *r0 = V.ymn - D.ymn > 0 ? V.ymn - D.ymn : 0;
    *r1 = V.ymx - D.ymn < dh ? V.ymx - D.ymn : dh;
  }

  // The route without a column table, used for spans too wide for Expand. With xStep 128 and shift
  // 8, target column 3 reads source column 384 >> 8 = 1.
  void ExpandEach(S64 xStep, S64 yStep, int shift)
  {
    S64 k0, k1, r0, r1;
    VisibleSpan(&k0, &k1, &r0, &r1);
    for (S64 r = r0; r < r1 && ((r * yStep) >> shift) < srcRows; ++r)
      for (S64 k = k0; k < k1 && ((k * xStep) >> shift) < srcColumns; ++k) {
        const int index = Source((k * xStep) >> shift, (r * yStep) >> shift);
        if (index >= 0 && !Skip(colors[index])) Put(k, r, index);
      }
  }

  // As ExpandEach, with each target column's source column worked out once and each source
  // index's target index (or its skipping) once.
  void Expand(S64 xStep, S64 yStep, int shift)
  {
    enum { MAX_COLUMNS = 4096 };
    S64 k0, k1, r0, r1;
    VisibleSpan(&k0, &k1, &r0, &r1);
    // The column table lives on the stack with a fixed size, so a wider span takes the slower
    // route with the same sampling.
    if (k1 - k0 > MAX_COLUMNS) return ExpandEach(xStep, yStep, shift);
    S32 column[MAX_COLUMNS];  // source x of each written target column from k0, -1 where none
    S64 n = 0;
    for (S64 k = k0; k < k1 && ((k * xStep) >> shift) < srcColumns; ++k, ++n) {
      const S64 x = S.xmn + ((k * xStep) >> shift);
      column[n] = x < 0 || x >= srcColumns ? -1 : (S32)x;
    }
    // Holds -2 for not looked at, -1 for leave the pixel alone, or 0..255, which is why it is
    // wider than a byte.
    S16 target[256];
    for (int i = 0; i < 256; ++i) target[i] = -2;  // not looked at yet
    for (S64 r = r0; r < r1 && ((r * yStep) >> shift) < srcRows; ++r) {
      const S64 y = S.ymn + ((r * yStep) >> shift), ty = D.ymn + r;
      if (y < 0 || y >= srcRows) continue;
      const U8* in = src + y * srcColumns;
      // Points at target column k0, so out[k] and column[k] refer to the same pixel. It is written
      // without a further test because VisibleSpan has already limited rows and columns to V.
      U8* out = dst->pData + ty * dst->iWidth + D.xmn + k0;
      for (S64 k = 0; k < n; ++k) {
        if (column[k] < 0) continue;
        const int index = in[column[k]];
        if (target[index] == -2) {
          const CL_RGBQUAD& c = colors[index];
          U8 mapped;
          target[index] = !Skip(c) && PaletteColorIndexGet(&dst->palette, &map,
                                                           ClPackColor(c.rgbRed, c.rgbGreen, c.rgbBlue), index, &mapped)
                              ? mapped
                              : -1;
        }
        if (target[index] >= 0) out[k] = (U8)target[index];
      }
    }
  }

  // Squared distance between the source colour scaled by k / 256 and the given colour: with k =
  // 64, a red of 200 counts as 50.
  static int Distance(const CL_RGBQUAD& s, U8 r, U8 g, U8 b, S64 k)
  {
    const int sr = (int)((s.rgbRed * k >> 8) & 0xFF), sg = (int)((s.rgbGreen * k >> 8) & 0xFF),
              sb = (int)((s.rgbBlue * k >> 8) & 0xFF);
    return (sr - r) * (sr - r) + (sg - g) * (sg - g) + (sb - b) * (sb - b);
  }

  // Walks the source pixels and drops each on its target pixel. Where several meet, the comparison
  // below decides, which lets dark detail on a light ground survive instead of being dropped by
  // chance.
  void Shrink(S64 xStep, S64 yStep)
  {
    // Target pixels per source pixel times 256, and their product as an area share: steps of 512
    // give 128 and 128, so k is 64, a quarter.
    const S64 xr = 65536 / xStep, yr = 65536 / yStep, k = (xr * yr) >> 8;
    const S64 dw = D.xmx - D.xmn, dh = D.ymx - D.ymn, sh = S.ymx - S.ymn;
    // the first source row and column whose target is written: the rows and columns before
    // them fall outside (row and column grow with n and m), and a first written row starts anew
    S64 n0 = 0, m0 = 0;
    // An estimate that the two loops after it correct for rounding. With yr = 128 and 3 hidden
    // rows it gives (768 - 128) / 128 = 5; source row 5 lands on target row 3 and row 4 on row 2,
    // so 5 is the first needed.
    if (V.ymn - D.ymn > 0) n0 = ((V.ymn - D.ymn) * 256 - 128) / yr;
    while (n0 > 0 && (((n0 - 1) * yr + 128) >> 8) >= V.ymn - D.ymn) --n0;
    while (((n0 * yr + 128) >> 8) < V.ymn - D.ymn) ++n0;
    if (V.xmn - D.xmn > 0) m0 = ((V.xmn - D.xmn) * 256 - 128) / xr;
    while (m0 > 0 && ((128 + (m0 - 1) * xr) >> 8) >= V.xmn - D.xmn) --m0;
    while (((128 + m0 * xr) >> 8) < V.xmn - D.xmn) ++m0;
    S16 target[256];  // each source index's target index once, -1 where it cannot be had
    for (int i = 0; i < 256; ++i) target[i] = -2;
    S64 lastRow = -1;
    for (S64 n = n0; n < sh; ++n) {
      // Adding 128 rounds to the nearest row: with yr = 128, source row 0 goes to target row 0,
      // rows 1 and 2 to row 1, and row 3 to row 2.
      const S64 row = (n * yr + 128) >> 8;
      if (row >= dh || S.ymn + n >= srcRows) break;
      // The first source row to reach a target row writes without comparing, since the target
      // still holds what was there before the copy.
      const bool first = row != lastRow;
      lastRow = row;
      const S64 y = D.ymn + row;
      // Target rows only grow with n, so nothing further can be visible.
      if (y >= V.ymx) break;
      for (S64 m = m0; m < S.xmx - S.xmn; ++m) {
        const S64 col = (128 + m * xr) >> 8;
        if (col >= dw) break;
        const S64 x = D.xmn + col;
        if (x < V.xmn) continue;
        if (x >= V.xmx) break;
        const int index = Source(m, n);
        if (index < 0) break;
        const CL_RGBQUAD& c = colors[index];
        if (Skip(c)) continue;
        if (!first) {
          const ClColor& d = dst->palette.colors[dst->pData[y * dst->iWidth + x]];
          // The new colour wins only if its scaled self is nearer to it than to the colour in
          // place; a tie keeps the old one. With k = 64, grey 200 scales to 50, a distance of 150
          // per channel: it replaces 255 (distance 205) but not 100 (distance 50).
          if (Distance(c, c.rgbRed, c.rgbGreen, c.rgbBlue, k) >= Distance(c, d.ucRed, d.ucGreen, d.ucBlue, k)) continue;
        }
        if (target[index] == -2) {
          U8 mapped;
          target[index] = PaletteColorIndexGet(&dst->palette, &map, ClPackColor(c.rgbRed, c.rgbGreen, c.rgbBlue),
                                               index, &mapped)
                              ? mapped
                              : -1;
        }
        if (target[index] >= 0) dst->pData[y * dst->iWidth + x] = (U8)target[index];
      }
    }
  }
};

// The source rectangle cut to its image and the target by as much, in steps e and f (1 is `one`).
void s_clipSource(MNMXCORL* S, MNMXCORL* D, int srcRows, int srcColumns, S64 e, S64 f, S64 one)
{
  // `one` is the step for 1 times 256, so the shift by 8 leaves whole target pixels for either
  // step precision.
  if (S->xmn < 0) { D->xmn += (int)(((S64)-S->xmn * one / e) >> 8); S->xmn = 0; }
  if (S->xmx > srcColumns) { D->xmx -= (int)(((S64)(S->xmx - srcColumns) * one / e) >> 8); S->xmx = srcColumns; }
  if (S->ymn < 0) { D->ymn += (int)(((S64)-S->ymn * one / f) >> 8); S->ymn = 0; }
  if (S->ymx > srcRows) { D->ymx -= (int)(((S64)(S->ymx - srcRows) * one / f) >> 8); S->ymx = srcRows; }
}

// Also rejects rectangles that clipping has emptied or turned inside out, as happens when the
// source lay wholly outside its image.
bool s_inside(const MNMXCORL& r, int columns, int rows)
{
  return r.xmx > r.xmn && r.ymx > r.ymn && r.xmn >= 0 && r.ymn >= 0 && r.xmx <= columns && r.ymx <= rows;
}
}  // namespace

// Takes both rectangles top-down, as position and size, and picks the scaler. It returns 0 whether
// or not anything was drawn, so the result carries no information.
int TransparentStretchQZBits(ClPalBitmap* bitmap, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                             const U8* src, int srcRows, int srcColumns, int, const CL_RGBQUAD* srcColors,
                             int transparent, const CL_RGBQUAD* key)
{
  if (!BmIsValid(bitmap) || !src || !srcColors || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return 0;
  Copy c{{sx, sy, sx + sw, sy + sh}, {dx, dy, dx + dw, dy + dh}, {0, 0, bitmap->iWidth, bitmap->iHeight},
         srcColumns, srcRows, src, srcColors, bitmap, transparent != 0 && key != nullptr, key, {}};
  if (s_windowOn)
    c.V = {s_window.xmn > 0 ? s_window.xmn : 0, s_window.ymn > 0 ? s_window.ymn : 0,
           s_window.xmx < bitmap->iWidth ? s_window.xmx : bitmap->iWidth,
           s_window.ymx < bitmap->iHeight ? s_window.ymx : bitmap->iHeight};
  if (c.V.xmn >= c.V.xmx || c.V.ymn >= c.V.ymx) return 0;
  if (c.S.xmx < 0 || c.S.xmn > srcColumns || c.S.ymx < 0 || c.S.ymn > srcRows) return 0;
  if (c.D.xmx <= c.V.xmn || c.D.xmn >= c.V.xmx || c.D.ymx <= c.V.ymn || c.D.ymn >= c.V.ymx) return 0;
  // Above about 1.5 times magnification, 8 fraction bits are too coarse. For 10 columns to 1000
  // the step would be 2 instead of 2.56, and target column 999 would read column 7; with 14 bits
  // the step is 163 and it reads column 9.
  const bool oz = sw * 3 / 2 < dw;
  const S64 xStep = (S64)sw * 256 / dw, yStep = (S64)sh * 256 / dh;
  const S64 xStepOZ = (S64)sw * 16384 / dw, yStepOZ = (S64)sh * 16384 / dh;
  // a magnification so large that a step rounds to 0 draws nothing
  if (oz ? (xStepOZ <= 0 || yStepOZ <= 0) : (xStep <= 0 || yStep <= 0)) return 0;
  // a source reaching out of its image: the target shrinks with it; the target is not cut
  if (oz) s_clipSource(&c.S, &c.D, srcRows, srcColumns, xStepOZ, yStepOZ, 4194304);
  else s_clipSource(&c.S, &c.D, srcRows, srcColumns, xStep, yStep, 65536);
  // Only the source must lie inside its image here. The target may still reach out of the bitmap,
  // and V keeps the writes inside.
  if (!s_inside(c.S, srcColumns, srcRows) || c.D.xmx <= c.D.xmn || c.D.ymx <= c.D.ymn) return 0;
  // Source, target and visible part are turned over together, after the clipping in top-down
  // terms: rows 10..30 of 100 become 70..90. Turning only some of them would shift or misalign the
  // copy.
  c.S = {c.S.xmn, srcRows - c.S.ymx, c.S.xmx, srcRows - c.S.ymn};
  const S32 H = bitmap->iHeight;
  c.D = {c.D.xmn, H - c.D.ymx, c.D.xmx, H - c.D.ymn};
  c.V = {c.V.xmn, H - c.V.ymx, c.V.xmx, H - c.V.ymn};
  PaletteMapInit(&c.map);
  // The width alone decides: a copy narrower than its source goes through Shrink whatever happens
  // to its height, and an equal width (step 256) goes through Expand.
  if (xStep > 256) c.Shrink(xStep, yStep);
  else if (oz) c.Expand(xStepOZ, yStepOZ, 14);
  else c.Expand(xStep, yStep, 8);
  return 0;
}

// ---- byte order

int IsByteSwapNeeded(void) { return 0; }
// Leaves the value as it is, in step with IsByteSwapNeeded answering 0.
U16* swap16(U16* p) { return p; }
U32* swap32(U32* p) { return p; }

static int s_freadS32Calls;

static void s_readLE(FILE* file, U8* b, int n)
{
  // Cleared first because the read's result is not examined: bytes missing at the end of the file
  // count as 0. Callers therefore cannot tell a short read from a stored 0.
  memset(b, 0, (size_t)n);
  db_fread(b, 1, n, file);
}

S16 cl_freadS16(FILE* file)
{
  U8 b[2];
  s_readLE(file, b, 2);
  return ClGetS16(b);
}

S32 cl_freadS32(FILE* file)
{
  ++s_freadS32Calls;
  U8 b[4];
  s_readLE(file, b, 4);
  return ClGetS32(b);
}

double ClGetF64(const U8* p)
{
  U64 v = 0;
  // The lowest byte comes first in the data, so the loop starts at p[7] and the result does not
  // depend on the machine's byte order.
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  double d;
  // Copies the bits without converting the number: the bytes 00 00 00 00 00 00 F0 3F give
  // 0x3FF0000000000000, which is 1.0.
  memcpy(&d, &v, sizeof d);
  return d;
}

double cl_freadF64(FILE* file)
{
  U8 b[8];
  s_readLE(file, b, 8);
  return ClGetF64(b);
}
