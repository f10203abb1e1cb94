// The tiled picture decoder (see the header).
#include "tpglib.h"

#include <string.h>

#include "h_memory.h"
#include "hp_path.h"
#include "jpeg_interface.h"
#include "l_bytes.h"
#include "tpg_metadata.h"

// Opens a tiled picture, checks its header and tile table, and decodes any rectangle of it from
// JPEG tiles. Tpg_Decompress_Start fills a decoder from an open file. Tpg_DecodeRegion then works
// out which tiles the rectangle touches, has Tpg_DecodeTile join the shared prefix to each tile's
// stream, and copies the overlaps into the output image. The TpgOpen family wraps this around the
// single gTpgDecomp, so opening a second picture ends the first. The decoder's one tile buffer and
// file position are shared by its calls.
const U8 gCommonHeader[TPG_BUILTIN_PREFIX] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46};
TpgDecoder gTpgDecomp;

namespace {

// Zero and oversized requests come back as null, so callers have one failure to test for.
void* s_alloc(U64 size) { return size == 0 || size > H_MEMORY_LARGEST_BLOCK ? nullptr : H_MEMORY_pvMalloc((size_t)size); }

// A short read counts as failure, so a true result means that all n bytes of dst are filled.
bool s_readAt(FILE* f, U64 at, void* dst, size_t n)
{
  return f != nullptr && at <= 0x7FFFFFFFFFFFull && fseeko(f, (off_t)at, SEEK_SET) == 0 && fread(dst, 1, n, f) == n;
}

// The work image's side at reduction k: the decoder rounds up.
int s_reduced(int v, int k) { return (v + k - 1) / k; }

}  // namespace

// Reads four little-endian bytes and moves the cursor past them. There is no end check: the caller
// must have four bytes left.
U32 iitReadLong(const U8** cursor)
{
  const U8* p = *cursor;
  *cursor += 4;
  return L_BYTES_u32GetLE(p);
}

// Leaves the file open; closing it is TpgClose's part. The cleared pointers make a second call
// harmless and mark the decoder as not open for the other functions.
void Tpg_Decompress_End(TpgDecoder* d)
{
  if (d->tiles != nullptr) H_MEMORY_vFree(d->tiles);
  if (d->tileBuffer != nullptr) H_MEMORY_vFree(d->tileBuffer);
  if (d->prefix != nullptr) H_MEMORY_vFree(d->prefix);
  d->tiles = nullptr, d->tileBuffer = nullptr, d->prefix = nullptr, d->prefixSize = 0;
}

// Overwrites the buffer pointers without freeing them, so the decoder must hold none on entry.
// Once allocation has begun, each failure goes through Tpg_Decompress_End.
int Tpg_Decompress_Start(TpgDecoder* d)
{
  U8 h[52];
  if (!s_readAt(d->file, 0, h, sizeof h)) return TPG_ERR_READ;
  // Eight characters are compared by byte order: "TPG100a0" and whatever sorts after it pass,
  // while the three-letter test keeps out other signatures that would sort higher.
  if (memcmp(h, "TPG", 3) != 0 || memcmp(h, "TPG100a0", 8) < 0) return TPG_ERR_MAGIC;
  const U8* c = h + 8;
  const U32 tile = iitReadLong(&c);
  c += 8;  // reserved
  // Field order is file order: each call moves the cursor, so width comes from byte 20, height
  // from 24, across from 28 and down from 32.
  const U32 width = iitReadLong(&c), height = iitReadLong(&c), across = iitReadLong(&c), down = iitReadLong(&c);
  const U32 tableAt = iitReadLong(&c), prefixAt = iitReadLong(&c), prefixSize = iitReadLong(&c);
  // Bounds before any allocation: the tiles must cover the picture, the table lie in the file.
  if (fseeko(d->file, 0, SEEK_END) != 0) return TPG_ERR_READ;
  const U64 length = (U64)ftello(d->file);
  const U64 n = (U64)across * down;
  // The tile counts must be exactly what the size needs. With tile 256 and width 1000, across must
  // be 4: 4 x 256 = 1024 covers the width, and 3 x 256 = 768 does not.
  if (tile < 1 || tile > TPG_MAX_TILE || width < 1 || height < 1 || across < 1 || down < 1 ||
      (U64)across * tile < width || (U64)(across - 1) * tile >= width || (U64)down * tile < height ||
      (U64)(down - 1) * tile >= height || (U64)tableAt + 24 * n > length)
    return TPG_ERR_NO_MEMORY;
  const U64 buffer = (U64)tile * tile * 3;
  // Offset 0 selects the built-in prefix, which has one possible length; a prefix size of 0 means
  // the tiles carry complete streams.
  if (prefixSize > buffer || (prefixAt == 0 && prefixSize != 0 && prefixSize != TPG_BUILTIN_PREFIX)) return TPG_ERR_READ;
  d->width = (S32)width, d->height = (S32)height, d->tilesAcross = (S32)across, d->tilesDown = (S32)down;
  d->tileSize = (S32)tile, d->prefixSize = prefixSize;
  if (prefixSize != 0) {
    d->prefix = (U8*)s_alloc(prefixSize);
    if (d->prefix == nullptr) return Tpg_Decompress_End(d), TPG_ERR_NO_MEMORY;
    if (prefixAt == 0) {
      memcpy(d->prefix, gCommonHeader, TPG_BUILTIN_PREFIX);
    } else if (!s_readAt(d->file, prefixAt, d->prefix, prefixSize)) {
      return Tpg_Decompress_End(d), TPG_ERR_READ;
    }
  }
  d->tiles = (TpgTileEntry*)s_alloc(n * sizeof(TpgTileEntry));
  d->tileBuffer = (U8*)s_alloc(buffer);
  // The table is read in its 24-byte file form first, then unpacked field by field, so the layout
  // and byte order of TpgTileEntry don't matter.
  U8* raw = (U8*)s_alloc(24 * n);
  if (d->tiles == nullptr || d->tileBuffer == nullptr || raw == nullptr) {
    if (raw != nullptr) H_MEMORY_vFree(raw);
    return Tpg_Decompress_End(d), TPG_ERR_NO_MEMORY;
  }
  int rc = s_readAt(d->file, tableAt, raw, (size_t)(24 * n)) ? 0 : TPG_ERR_READ;
  const U8* p = raw;
  // The first bad entry ends the loop. Stream offsets and sizes are only stored here;
  // Tpg_DecodeTile checks them when the tile is used.
  for (U64 i = 0; rc == 0 && i < n; i++) {
    TpgTileEntry& e = d->tiles[i];
    const U32 l = iitReadLong(&p), t = iitReadLong(&p), w = iitReadLong(&p), hh = iitReadLong(&p);
    e.dataOffset = iitReadLong(&p), e.dataSize = iitReadLong(&p);
    // every entry inside the picture and within a tile
    if (w > tile || hh > tile || (U64)l + w > width || (U64)t + hh > height) rc = TPG_ERR_READ;
    e.left = (S32)l, e.top = (S32)t, e.width = (S32)w, e.height = (S32)hh;
  }
  H_MEMORY_vFree(raw);
  if (rc != 0) return Tpg_Decompress_End(d), rc;
  d->info = TpgInfo{d->width, d->height, 3, d->tileSize, d->tilesAcross, d->tilesDown};
  return 0;
}

int Tpg_GetTileRect(const TpgDecoder* d, int col, int row, ItlRect* r)
{
  if (d->tiles == nullptr || col < 0 || row < 0 || col >= d->tilesAcross || row >= d->tilesDown) return TPG_ERR_RANGE;
  const TpgTileEntry& e = d->tiles[col + (size_t)row * d->tilesAcross];
  itlSetRect(r, e.left, e.top, e.width, e.height);
  return 0;
}

// Answers 0 both for an empty tile and for a position outside the grid.
int Tpg_TileContainsData(const TpgDecoder* d, int col, int row)
{
  if (d->tiles == nullptr || col < 0 || row < 0 || col >= d->tilesAcross || row >= d->tilesDown) return 0;
  return d->tiles[col + (size_t)row * d->tilesAcross].dataSize != 0;
}

// hasData is written only when 0 is returned; after an error it keeps the caller's value.
int Tpg_DecodeTile(TpgDecoder* d, int col, int row, U8* out, U32 capacity, int k, int* hasData)
{
  if (d->tiles == nullptr) return TPG_ERR_NOT_OPEN;
  if (col < 0 || row < 0 || col >= d->tilesAcross || row >= d->tilesDown) return TPG_ERR_RANGE;
  const TpgTileEntry& e = d->tiles[col + (size_t)row * d->tilesAcross];
  if (e.dataSize == 0) {
    *hasData = 0;
    return 0;
  }
  const U64 buffer = (U64)d->tileSize * d->tileSize * 3;
  // Prefix and stream are joined in tileBuffer, so together they must fit it: 196608 bytes for a
  // tile size of 256.
  if ((U64)d->prefixSize + e.dataSize > buffer) return TPG_ERR_READ;
  if (d->prefixSize) memcpy(d->tileBuffer, d->prefix, d->prefixSize);
  if (!s_readAt(d->file, e.dataOffset, d->tileBuffer + d->prefixSize, e.dataSize)) return TPG_ERR_READ;
  JpegJob job = {};
  job.components = 3;
  job.input = d->tileBuffer, job.inputSize = d->prefixSize + e.dataSize;
  job.output = out, job.outputCapacity = capacity;
  if (!TJpegDecompressScale(&job, 1, k > 1 ? k : 1)) return TPG_ERR_DECODE;
  *hasData = 1;
  return 0;
}

int Tpg_DecodeRegion(TpgDecoder* d, const ItlRect* region, ItlImage* output, int k, int* hasData)
{
  if (d->file == nullptr || d->tiles == nullptr) return TPG_ERR_NOT_OPEN;
  const ItlRect& R = *region;
  if (k != 1 && k != 2 && k != 4 && k != 8) return TPG_ERR_RANGE;
  if ((S64)R.width != (S64)k * output->width || (S64)R.height != (S64)k * output->height || R.width < 1 ||
      R.height < 1 || R.left < 0 || R.top < 0)
    return TPG_ERR_RANGE;
  const int T = d->tileSize;
  // Both ends are inclusive. With T 256, left 200 and width 100, the last pixel is 299, so columns
  // 0 and 1 are visited.
  const int c0 = R.left / T, c1 = (int)(((S64)R.left + R.width - 1) / T);
  const int r0 = R.top / T, r1 = (int)(((S64)R.top + R.height - 1) / T);
  if (c0 == c1 && r0 == r1 && R.width == T && R.height == T && output->depth == 3 && R.left % T == 0 && R.top % T == 0)
    return Tpg_DecodeTile(d, c0, r0, output->data, (U32)((U64)output->width * output->height * 3), k, hasData);
  // One work image, sized for a full tile, serves all the tiles in turn.
  const int side = s_reduced(T, k);
  ItlImage work = {(U8*)s_alloc((U64)side * side * 3), side, side, 3, (unsigned)((U64)side * side * 3)};
  if (work.data == nullptr) return TPG_ERR_NO_MEMORY;
  *hasData = 0;
  int rc = 0;
  // Tiles past the grid's edge are skipped without an error, and that part of the output stays as
  // it was.
  for (int row = r0; row <= r1 && row < d->tilesDown && rc == 0; row++)
    for (int col = c0; col <= c1 && col < d->tilesAcross && rc == 0; col++) {
      int has = 0;
      rc = Tpg_DecodeTile(d, col, row, work.data, work.imageSize, k, &has);
      if (rc != 0 || !has) continue;
      *hasData = 1;
      ItlRect tr, in;
      Tpg_GetTileRect(d, col, row, &tr);
      // Edge tiles may be smaller, and the copy must step by the real row length: 100 pixels at k
      // 8 give rows of 13.
      work.width = s_reduced(tr.width, k), work.height = s_reduced(tr.height, k);  // the decoder's row length
      if (!itlRectIntersect(&tr, &R, &in)) continue;
      ItlRect s, o;
      if (k == 1) {
        itlSetRect(&s, in.left - tr.left, in.top - tr.top, in.width, in.height);
        itlSetRect(&o, in.left - R.left, in.top - R.top, in.width, in.height);
      } else {
        // Positions are reduced before subtracting, so both rectangles use the same reduced grid.
        // For region left 200, tile left 256 and k 4, the tile lands at 64 - 50 = 14.
        itlSetRect(&s, in.left / k - tr.left / k, in.top / k - tr.top / k, in.width / k, in.height / k);
        itlSetRect(&o, in.left / k - R.left / k, in.top / k - R.top / k, in.width / k, in.height / k);
      }
      // An overlap narrower than k reduces to 0 and is not copied.
      if (s.width > 0 && s.height > 0) itlCopyImage(&work, output, &s, &o, ITL_SAME_SIZE);
    }
  H_MEMORY_vFree(work.data);
  return rc;
}

int TpgClose(void)
{
  Tpg_Decompress_End(&gTpgDecomp);
  const int rc = gTpgDecomp.file != nullptr ? fclose(gTpgDecomp.file) : 0;
  gTpgDecomp.file = nullptr;
  return rc;
}

// The previous picture is closed before the name is looked at, so a null or empty name simply
// closes it and returns 0.
int TpgOpen(const char* fileName)
{
  TpgClose();
  if (fileName == nullptr || fileName[0] == 0) return 0;
  gTpgDecomp.file = fopen(HP_Path(fileName).c_str(), "rb");
  if (gTpgDecomp.file == nullptr) return 0;
  if (Tpg_Decompress_Start(&gTpgDecomp) != 0) {
    TpgClose();
    return 0;
  }
  return 1;
}

int TpgGetInfo(TpgInfo* info)
{
  if (gTpgDecomp.file == nullptr || gTpgDecomp.tiles == nullptr) return 0;
  *info = gTpgDecomp.info;
  return 1;
}

// Folds the error codes into 0; callers who need the reason use Tpg_DecodeRegion.
int TpgDecompress(ItlImage* output, const ItlRect* region, int k, int* hasData)
{
  return Tpg_DecodeRegion(&gTpgDecomp, region, output, k, hasData) == 0 ? 1 : 0;
}

int Tpg_GetImageInfo(const char* fileName, int* width, int* height, int* tileSize)
{
  return TpgMetadata_GetImageInfo(fileName, width, height, tileSize);
}
