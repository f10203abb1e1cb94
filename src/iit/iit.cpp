// The image toolkit's front end (see the header).
#include "iit.h"

#include <math.h>
#include <string.h>
#include <strings.h>

#include "h_memory.h"
#include "jpeg_interface.h"
#include "lw_interface.h"
#include "tpglib.h"

// Reads a rectangle of a picture file into a rectangle of the caller's image, with the reader
// picked by extension. iitReadImage hands over to one reader per format. JPEG is decoded whole at
// full size; JPEG 2000 and TPG take a reduction from iitScalePlan, then go through s_tiles when a
// cache of the reduced tile size exists, or decode the region in one piece when none does. Decoded
// pixels reach the image through itlCopyImage. Load buffer, caches and settings are globals, so
// iitInitToolkit has to run before the first read.
int gIITInterpMethod = ITL_NEAREST;
// Held as half of what callers pass: 0.65 stands for a threshold of 1.3.
float gIITResamplingThresh = 0.65f;

// The load buffer and cache buffers stay the caller's. Old cache buffers must still be valid
// during this call, because releasing a cache writes into its slot records.
int iitInitToolkit(U8* loadBuffer, U32 loadBufferSize, int cacheCount, const int* tileSizes, const int* tileCounts,
                   U8* const* cacheBuffers)
{
  itlInit();
  if (loadBuffer == nullptr) {
    ReleaseAllTileCaches();
    return IIT_ERR_NO_BUFFER;
  }
  gIITLoadBuffer = loadBuffer, gIITLoadBufferSize = loadBufferSize;
  return InitTileCaches(tileSizes, tileCounts, cacheBuffers, cacheCount);
}

void iitShutdown(void)
{
  gIITLoadBuffer = nullptr, gIITLoadBufferSize = 0;
  ReleaseAllTileCaches();
}

// Cached tiles survive this: they are matched by file name, not by an open decoder.
void iitForceFileClose(void)
{
  TpgClose();
  LwFileClose();
  LwMemClose();
}

float iitSetResamplingThreshold(float threshold)
{
  // Written as a negated range so that a NaN is refused too.
  if (!(threshold >= 1.0f && threshold <= 2.0f)) return -1;
  const float previous = 2 * gIITResamplingThresh;
  gIITResamplingThresh = threshold / 2;
  return previous;
}

// The value goes unchecked to every later copy; the returned one lets a caller restore the former
// setting.
int iitSetInterpolationMethod(int method)
{
  const int previous = gIITInterpMethod;
  gIITInterpMethod = method;
  return previous;
}

int TypeFromExtension(const char* fileName)
{
  if (fileName == nullptr || fileName[0] == 0) return IIT_TYPE_NONE;
  // Only the last dot counts: "a.tpg.jpg" is a JPEG. If the only dot is in a directory name, the
  // text after it holds a slash and matches nothing.
  const char* dot = strrchr(fileName, '.');
  if (dot == nullptr) return IIT_TYPE_NONE;
  const char* e = dot + 1;
  if (strcasecmp(e, "g1") == 0 || strcasecmp(e, "jpeg") == 0 || strcasecmp(e, "jpg") == 0) return IIT_TYPE_JPEG;
  if (strcasecmp(e, "g2") == 0 || strcasecmp(e, "jp2") == 0) return IIT_TYPE_JP2;
  if (strcasecmp(e, "tpg") == 0) return IIT_TYPE_TPG;
  return IIT_TYPE_NONE;
}

// Finds the largest reduction that leaves the copy a scale of at least the threshold. The limit of
// 30 keeps factor, which is 1 << shift, within an int.
ScalePlan iitScalePlan(const ItlRect* s, const ItlRect* d)
{
  ScalePlan p = {1, 0, 1, 1};
  float m = 1;
  // The reduction is the same on both axes, so it is used only when both shrink; otherwise the
  // decoder would drop detail the other axis needs.
  if (d->width < s->width && d->height < s->height) {
    p.scaleX = (float)d->width / (float)s->width, p.scaleY = (float)d->height / (float)s->height;
    // The axis that shrinks least decides. 1000x800 into 250x160 gives 0.25 and 0.2; at 0.65, 0.25
    // doubles to 0.5 and then 1, so factor is 4 and shift 2.
    m = p.scaleX > p.scaleY ? p.scaleX : p.scaleY;
  }
  while (m < gIITResamplingThresh && p.shift < 30) p.factor *= 2, p.shift++, m *= 2;
  return p;
}

namespace {

// The room for decoded pixels: the load buffer below a JPEG 2000 file held at its end.
U64 s_room()
{
  const U64 file = gDecompMemInput.address != nullptr ? gDecompMemInput.size : 0;
  // Compared before subtracting, as the unsigned difference would wrap to a huge room.
  return gIITLoadBufferSize > file ? gIITLoadBufferSize - file : 0;
}

// The tiled loop of both tiled readers; drawn counts the tiles copied.
struct TiledRead {
  const char* name;
  ItlImage* image;
  // S is in full-size picture pixels and D in image pixels, both already through itlCheckRects.
  ItlRect S, D;
  int W, H, T;
  ScalePlan plan;
  TileCache* cache;
};

// The destination piece of [from, from + len) of the source on one axis.
void s_piece(int from, int len, int sPos, int sLen, int dPos, int dLen, int limit, int* pos, int* size)
{
  // Unscaled axes take integer arithmetic alone, so no rounding can shift a piece.
  if (sLen == dLen) {
    *pos = dPos + (from - sPos), *size = len;
    return;
  }
  // The line that maps source to destination: source 0..100 onto 50 pixels from 10 gives a = 0.5,
  // b = 10.
  const float a = (float)dLen / (float)sLen, b = (float)dPos - a * (float)sPos;
  // Both edges are rounded by the same formula, so one tile's right edge is the next one's left
  // and no gap or overlap shows. With the numbers above, 32 pixels from 32 run from 26 to 42.
  const int left = (int)truncf(b + 0.5f + (float)from * a), right = (int)truncf(b + 0.5f + (float)(from + len) * a);
  *pos = left, *size = right - left;
  // Rounding can pass the image's edge by a pixel. The size may come out zero or less, which
  // s_tiles checks before copying.
  if (right > limit) *size = limit - left;
}

}  // namespace

int ReadJPGInfo(const char* fileName, ImageInfo* info)
{
  JpegJob job = {};
  if (!JpegGetFileInfo(fileName, &job)) return IIT_ERR_OPEN;
  *info = ImageInfo{job.width, job.height, job.components};
  return IIT_OK;
}

int ReadJPGImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest)
{
  JpegJob job = {};
  if (!JpegGetFileInfo(fileName, &job)) return IIT_ERR_JPEG_HEADER;
  const ItlImage picture = {gIITLoadBuffer, job.width, job.height, job.components, 0};
  ItlRect s = source != nullptr ? *source : ItlRect{0, 0, job.width, job.height};
  ItlRect d = dest != nullptr ? *dest : ItlRect{0, 0, image->width, image->height};
  // Nothing to draw counts as success here, whereas ReadTpgImage reports it as an error.
  if (!itlCheckRects(&picture, image, &s, &d)) return IIT_OK;
  // The whole picture must fit the load buffer, however small the source rectangle. The product is
  // taken in 64 bits: 40000x40000x3 is 4.8 billion.
  const U64 bytes = (U64)job.width * job.height * job.components;
  if (bytes > gIITLoadBufferSize || gIITLoadBuffer == nullptr) return IIT_ERR_TOO_LARGE;
  if (job.components != 3) return IIT_ERR_DECODE;  // one component is not drawn
  job.output = gIITLoadBuffer, job.outputCapacity = (U32)bytes;
  if (!JpegFileDecompress(fileName, &job)) return IIT_ERR_DECODE;
  ItlImage decoded = picture;
  decoded.imageSize = (unsigned)bytes;
  itlCopyImage(&decoded, image, &s, &d, gIITInterpMethod);
  return IIT_OK;
}

int ReadTpgInfo(const char* fileName, TpgInfo* info)
{
  // The information is asked for only once the open succeeded; the close follows either way.
  const int ok = TpgOpen(fileName) && TpgGetInfo(info);
  TpgClose();
  return ok ? (int)IIT_OK : (int)IIT_ERR_DECODE;
}

// The loop over the tiles under S (tiles of T pixels, the cache's tiles T >> shift).
static int s_tiles(TiledRead& r, bool jp2, const LwImageInfo* lw, const TpgInfo* tpg)
{
  const int T = r.T, sh = r.plan.shift;
  // The start goes down to a tile edge and the end up to one. With T = 256 and a source of 400
  // pixels from 300, the last pixel is 699, so the tiles at 256 and 512 are visited.
  const int bl = T * (r.S.left / T), bt = T * (r.S.top / T);
  const S64 br = (S64)T * ((r.S.left + r.S.width - 1) / T + 1), bb = (S64)T * ((r.S.top + r.S.height - 1) / T + 1);
  int drawn = 0, last = IIT_OK;
  for (S64 y = bt; y < bb; y += T) {
    for (S64 x = bl; x < br; x += T) {
      // Tiles at the right and bottom edges are cut to the picture.
      const int w = (int)(T < r.W - x ? T : r.W - x), h = (int)(T < r.H - y ? T : r.H - y);
      ItlImage* tile = nullptr;
      // Position and size go to the cache in reduced pixels: x = 512 at shift 2 is 128.
      const int rc = jp2 ? LoadJP2Tile(r.cache, r.name, lw, r.plan.factor, (int)(x >> sh), (int)(y >> sh), w >> sh, h >> sh,
                                       gIITInterpMethod, &tile)
                         : LoadTpgTile(r.cache, r.name, tpg, r.plan.factor, (int)(x >> sh), (int)(y >> sh), w >> sh, h >> sh,
                                       gIITInterpMethod, &tile);
      if (jp2) last = rc;
      if (rc != 0) {
        if (jp2) break;  // the rest of this row is skipped
        // A TPG read stops at its first error and passes the code on only if some tile was already
        // drawn.
        return drawn > 0 ? rc : IIT_ERR_NOTHING_DRAWN;
      }
      if (tile == nullptr) continue;  // no stored data there
      // The part of the tile inside S, in full-size pixels.
      const int L = (int)(x > r.S.left ? x : r.S.left), U = (int)(y > r.S.top ? y : r.S.top);
      const int Rw = (int)((r.S.left + r.S.width < x + T ? r.S.left + r.S.width : x + T) - L);
      const int Rh = (int)((r.S.top + r.S.height < y + T ? r.S.top + r.S.height : y + T) - U);
      // Relative to the tile and reduced: for a tile at 256, S from 300 and shift 1, the copy
      // starts at column 22.
      ItlRect d, s = {(int)((L - x) >> sh), (int)((U - y) >> sh), Rw >> sh, Rh >> sh};
      // Destination edges come from full-size coordinates, so the bits lost in the shifts do not
      // add up from tile to tile.
      s_piece(L, Rw, r.S.left, r.S.width, r.D.left, r.D.width, r.image->width, &d.left, &d.width);
      s_piece(U, Rh, r.S.top, r.S.height, r.D.top, r.D.height, r.image->height, &d.top, &d.height);
      // Under a strong reduction a thin strip can shrink to no pixels; the tile still counts as
      // drawn.
      if (s.width > 0 && s.height > 0 && d.width > 0 && d.height > 0) itlCopyImage(tile, r.image, &s, &d, gIITInterpMethod);
      drawn++;
    }
  }
  if (jp2) return last;
  return drawn > 0 ? IIT_OK : IIT_ERR_NOTHING_DRAWN;
}

int ReadTpgImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest)
{
  if (!TpgOpen(fileName)) return IIT_ERR_OPEN;
  TpgInfo info;
  TpgGetInfo(&info);
  TiledRead r = {fileName, image, {}, {}, info.width, info.height, info.tileSize, {}, nullptr};
  r.S = source != nullptr ? *source : ItlRect{0, 0, info.width, info.height};
  r.D = dest != nullptr ? *dest : ItlRect{0, 0, image->width, image->height};
  const ItlImage picture = {nullptr, info.width, info.height, 3, 0};
  int rc;
  if (!itlCheckRects(&picture, image, &r.S, &r.D)) {
    rc = IIT_ERR_NOTHING_DRAWN;
  } else {
    r.plan = iitScalePlan(&r.S, &r.D);
    // A 256-pixel tile at shift 2 needs the cache of 64-pixel tiles. Zero means the tile would
    // vanish, and the region is decoded in one piece instead.
    const int reduced = r.T >> r.plan.shift;
    r.cache = reduced > 0 ? iitFindCache(reduced) : nullptr;
    if (r.cache != nullptr) {
      rc = s_tiles(r, false, nullptr, &info);
    } else {
      const int sh = r.plan.shift, k = r.plan.factor;
      ItlImage out = {gIITLoadBuffer, r.S.width >> sh, r.S.height >> sh, 3, 0};
      const U64 bytes = (U64)out.width * out.height * 3;
      // TpgDecompress takes full-size coordinates, here brought down to multiples of the factor:
      // left 301 at factor 4 becomes 300, and width 403 becomes 400.
      const ItlRect region = {(r.S.left >> sh) * k, (r.S.top >> sh) * k, out.width * k, out.height * k};
      int has = 0;
      if (gIITLoadBuffer == nullptr || bytes == 0 || bytes > s_room()) {
        rc = IIT_ERR_NOTHING_DRAWN;
      } else if (out.imageSize = (unsigned)bytes, !TpgDecompress(&out, &region, k, &has) || !has) {
        rc = IIT_ERR_NOTHING_DRAWN;
      } else {
        itlCopyImage(&out, image, nullptr, &r.D, gIITInterpMethod);
        rc = IIT_OK;
      }
    }
  }
  TpgClose();
  return rc;
}

int ReadJP2Image(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest)
{
  LwImageInfo info;
  if (!LwMemOpen(fileName)) return IIT_ERR_TYPE;
  // From here on each way out has to pass LwMemClose, since the open file also takes room from the
  // load buffer.
  if (!LwGetInfo(&info) || !LwCompatible(&info)) {
    LwMemClose();
    return IIT_ERR_TYPE;
  }
  // The caches hold square tiles only. For other pictures T stays 0 and no cache is looked up,
  // which also keeps s_tiles from dividing by zero.
  const bool square = info.tileWidth == info.tileHeight && info.tileWidth != 0;
  TiledRead r = {fileName, image, {}, {}, info.width, info.height, square ? info.tileWidth : 0, {}, nullptr};
  r.S = source != nullptr ? *source : ItlRect{0, 0, info.width, info.height};
  r.D = dest != nullptr ? *dest : ItlRect{0, 0, image->width, image->height};
  const ItlImage picture = {nullptr, info.width, info.height, info.components, 0};
  int rc = IIT_OK;
  if (itlCheckRects(&picture, image, &r.S, &r.D)) {
    r.plan = iitScalePlan(&r.S, &r.D);
    const int reduced = square ? info.tileWidth >> r.plan.shift : 0;
    r.cache = reduced > 0 ? iitFindCache(reduced) : nullptr;
    if (info.components != 3 || (r.cache != nullptr && image->depth != 2)) {
      rc = IIT_ERR_DECODE;  // one component, or 24-bit pixels from 16-bit tiles: not drawn
    } else if (r.cache != nullptr) {
      rc = s_tiles(r, true, &info, nullptr);
    } else {
      const int sh = r.plan.shift;
      ItlImage out = {gIITLoadBuffer, r.S.width >> sh, r.S.height >> sh, info.components, 0};
      const U64 bytes = (U64)out.width * out.height * info.components;
      // Unlike TpgDecompress, LwDecompress takes the region in reduced pixels, so nothing is
      // multiplied back.
      const ItlRect region = {r.S.left >> sh, r.S.top >> sh, out.width, out.height};
      if (gIITLoadBuffer == nullptr || bytes == 0 || bytes > s_room()) {
        rc = IIT_ERR_TOO_LARGE;
      } else if (out.imageSize = (unsigned)bytes, !LwDecompress(&out, &region, r.plan.factor)) {
        rc = IIT_ERR_DECODE;
      } else {
        itlCopyImage(&out, image, nullptr, &r.D, gIITInterpMethod);
      }
    }
  }
  LwMemClose();
  return rc;
}

int iitReadImage(const char* fileName, ItlImage* image, const ItlRect* source, const ItlRect* dest)
{
  if (image == nullptr || image->data == nullptr) return IIT_ERR_TYPE;
  switch (TypeFromExtension(fileName)) {
    case IIT_TYPE_JPEG: return ReadJPGImage(fileName, image, source, dest);
    case IIT_TYPE_JP2: return ReadJP2Image(fileName, image, source, dest);
    case IIT_TYPE_TPG: {
      if (image->depth != 2) return IIT_ERR_NOTHING_DRAWN;  // cached tiles are 16-bit
      return ReadTpgImage(fileName, image, source, dest);
    }
    default: return IIT_ERR_TYPE;
  }
}

// On failure info is left unwritten. Its depth is the component count, fixed at 3 for TPG.
int iitGetImageInfo(const char* fileName, ImageInfo* info)
{
  switch (TypeFromExtension(fileName)) {
    case IIT_TYPE_JPEG: return ReadJPGInfo(fileName, info);
    case IIT_TYPE_JP2: {
      if (!LwMemOpen(fileName)) return IIT_ERR_OPEN;
      LwImageInfo i;
      const bool ok = LwGetInfo(&i) && LwCompatible(&i);
      LwMemClose();
      if (!ok) return IIT_ERR_DECODE;
      *info = ImageInfo{i.width, i.height, i.components};
      return IIT_OK;
    }
    case IIT_TYPE_TPG: {
      TpgInfo t;
      const int rc = ReadTpgInfo(fileName, &t);
      if (rc == IIT_OK) *info = ImageInfo{t.width, t.height, 3};
      return rc;
    }
    default: return IIT_ERR_TYPE;
  }
}

ItlImage* iitGetImage(const char* fileName, const ItlRect* source, int width, int height, int depth)
{
  if (TypeFromExtension(fileName) == IIT_TYPE_NONE || width < 1 || height < 1 || (depth != 2 && depth != 3)) return nullptr;
  // Even two of the largest ints times 3 fit in 64 bits, so the limit check sees the true size.
  const U64 bytes = (U64)width * height * depth;
  if (bytes > H_MEMORY_LARGEST_BLOCK) return nullptr;
  ItlImage* image = (ItlImage*)H_MEMORY_pvMalloc(sizeof(ItlImage));
  if (image == nullptr) return nullptr;
  image->data = (U8*)H_MEMORY_pvMalloc((size_t)bytes);
  if (image->data == nullptr) {
    H_MEMORY_vFree(image);
    return nullptr;
  }
  image->width = width, image->height = height, image->depth = depth, image->imageSize = (unsigned)bytes;
  const ItlRect d = {0, 0, width, height};
  // A failed read gives back both blocks, pixels first, as the record holds their only pointer.
  if (iitReadImage(fileName, image, source, &d) != IIT_OK) {
    H_MEMORY_vFree(image->data);
    H_MEMORY_vFree(image);
    return nullptr;
  }
  return image;
}
