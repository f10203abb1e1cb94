// Image copy, rotation and transform (see the header).
#include "itl.h"

#include <math.h>
#include <string.h>

#include "h_memory.h"

// Fills the bilinear weight tables, manages image buffers and rectangles, and draws one image into
// another by rectangle copy, rotation or a 2 x 2 map. itlCopyImage chooses the pixel formats with
// s_pair, clips both rectangles and hands them to s_copy, which walks the destination at a
// fixed-point step. Rotation and the maps turn their factors into fixed point and reach s_map
// through s_mapAny; it looks up a source position for each destination pixel. Both walks use
// s_copyPixel for nearest and s_mix for bilinear, and s_mix reads the tables, so they must be
// filled before a bilinear draw.
int gLT[8][8], gRT[8][8], gLB[8][8], gRB[8][8];
U32 gBiLin[8][8];

// The tables are there before any caller's first copy; itlInit builds the same values again.
static const bool s_tablesBuilt = (itlInit(), true);

void itlInit(void)
{
  for (int fy = 0; fy < 8; fy++)
    for (int fx = 0; fx < 8; fx++) {
      // The four products add up to 64 and are halved to 32. They are odd only together, when fx
      // and fy are both odd, so two round up and two round down to keep the sum exact: fx 3, fy 5
      // gives 15, 9, 25, 15 and so 8, 4, 12, 8.
      gLT[fy][fx] = ((8 - fx) * (8 - fy) + 1) >> 1;
      gRT[fy][fx] = (fx * (8 - fy)) >> 1;
      gLB[fy][fx] = ((8 - fx) * fy) >> 1;
      gRB[fy][fx] = (fx * fy + 1) >> 1;
      gBiLin[fy][fx] = (U32)gLT[fy][fx] | (U32)gRT[fy][fx] << 8 | (U32)gLB[fy][fx] << 16 | (U32)gRB[fy][fx] << 24;
    }
}

int itlAllocateImage(ItlImage* image, int width, int height, int depth, int clear)
{
  // The fields are set before the checks, so a refused or failed request leaves null data and
  // imageSize 0, which itlDeallocateImage accepts. Pixels the image already held are not freed
  // here.
  image->width = width, image->height = height, image->depth = depth;
  image->data = nullptr, image->imageSize = 0;
  // The product is taken in 64 bits: 40000 x 40000 x 3 is 4800000000, more than 32 bits hold.
  const S64 size = (S64)width * height * depth;
  if (width <= 0 || height <= 0 || depth <= 0 || size > H_MEMORY_LARGEST_BLOCK) return 0;
  image->data = (U8*)H_MEMORY_pvMalloc((size_t)size);
  if (image->data == nullptr) return 0;
  image->imageSize = (unsigned)size;
  if (clear) memset(image->data, 0, (size_t)size);
  return 1;
}

void itlDeallocateImage(ItlImage* image)
{
  if (image->data != nullptr) H_MEMORY_vFree(image->data);
  // Clearing the pointer makes a second call do nothing. Width, height and depth keep their old
  // values.
  image->data = nullptr;
  image->imageSize = 0;
}

ItlRect* itlSetRect(ItlRect* r, int left, int top, int width, int height)
{
  r->left = left, r->top = top, r->width = width, r->height = height;
  return r;
}

// Everything is read from a and b before result is written, so result may be one of them. It is
// filled even when 0 is returned: spans 0 to 10 and 20 to 25 give left 20 and width -10.
// Rectangles that only touch give width 0 and count as apart.
int itlRectIntersect(const ItlRect* a, const ItlRect* b, ItlRect* result)
{
  const int left = a->left > b->left ? a->left : b->left, top = a->top > b->top ? a->top : b->top;
  const S64 ar = (S64)a->left + a->width, br = (S64)b->left + b->width;
  const S64 ab = (S64)a->top + a->height, bb = (S64)b->top + b->height;
  result->left = left, result->top = top;
  result->width = (int)((ar < br ? ar : br) - left);
  result->height = (int)((ab < bb ? ab : bb) - top);
  return result->width >= 1 && result->height >= 1;
}

namespace {

const S32 kOne = 0x40000;  // 1.0 in 14.18

// Rounds a product with 18 fraction bits to the nearest integer, halves upwards: 2.5 is 655360,
// shifted to 5, then (5 + 1) >> 1 is 3.
S32 s_half18(S64 v) { return (S32)(((v >> 17) + 1) >> 1); }

// One axis of the clipping: the source span against its image, then the destination span
// against its own, each cut taking the matching part of the other at the scale.
bool s_clipAxis(int& sPos, int& sLen, int& dPos, int& dLen, int sLimit, int dLimit)
{
  // Destination pixels per source pixel. Both lengths must be 1 to 8191, as itlCheckRects ensures:
  // 8191 << 18 still fits S32, while 8192 << 18 would not.
  const S32 r = (S32)(((S64)dLen << 18) / sLen);
  // Source -10, length 100, drawn to 0, length 200, has r = 2.0: the source becomes 0, length 90,
  // and the destination loses 20 pixels to become 20, length 180.
  if (sPos < 0) {
    sLen += sPos;
    if (sLen < 1) return false;
    const S32 cut = r == kOne ? -sPos : s_half18((S64)-sPos * r);
    dLen -= cut, dPos += cut;
    if (dLen < 1) return false;
    sPos = 0;
  }
  // An overhang at the far end leaves both starts alone and only shortens the lengths. With a
  // limit of 80 the example above ends at source length 80 and destination length 160.
  if ((S64)sPos + sLen > sLimit) {
    sLen = sLimit - sPos;
    if (sLen <= 0) return false;
    dLen = r == kOne ? sLen : (int)((((S64)r * sLen >> 17) + 1) >> 1);
    if (dLen < 1) return false;
  }
  // The inverse scale comes from the lengths left after the source cuts, whose rounding may have
  // moved the ratio slightly.
  const S32 w = (S32)(((S64)sLen << 18) / dLen);
  if (dPos < 0) {
    dLen += dPos;
    if (dLen < 1) return false;
    const S32 cut = w == kOne ? -dPos : s_half18((S64)-dPos * w);
    sLen -= cut, sPos += cut;
    if (sLen < 1) return false;
    dPos = 0;
  }
  if ((S64)dPos + dLen > dLimit) {
    dLen = dLimit - dPos;
    if (dLen < 1) return false;
    sLen = w == kOne ? dLen : (int)((((S64)w * dLen >> 17) + 1) >> 1);
    if (sLen < 1) return false;
  }
  return true;
}

// Pixels as channels of the destination's format: 5/6/5 fields for a 16-bit destination (a
// 24-bit source reduced first), bytes for a 24-bit one.
struct Px {
  int r, g, b;
};

template <int S, int D>
inline Px s_read(const U8* p)
{
  // A 16-bit pixel is always unpacked to 5/6/5 fields; s_pair lets it go only to a 16-bit
  // destination. memcpy does without 2-byte alignment.
  if constexpr (S == 2) {
    U16 v;
    memcpy(&v, p, 2);
    return {v >> 11, (v >> 5) & 63, v & 31};
  } else if constexpr (D == 2) {
    return {p[0] >> 3, p[1] >> 2, p[2] >> 3};
  } else {
    return {p[0], p[1], p[2]};
  }
}

template <int D>
inline void s_write(U8* p, Px c)
{
  // Channels are packed without a clamp or mask, so they must already fit their fields. s_mix
  // keeps to this because its weights add up to 32 before the shift by 5.
  if constexpr (D == 2) {
    const U16 v = (U16)(c.r << 11 | c.g << 5 | c.b);
    memcpy(p, &v, 2);
  } else {
    p[0] = (U8)c.r, p[1] = (U8)c.g, p[2] = (U8)c.b;
  }
}

template <int S, int D>
inline void s_copyPixel(const U8* s, U8* d)
{
  if constexpr (S == D) {
    memcpy(d, s, D);
  } else {
    s_write<D>(d, s_read<S, D>(s));
  }
}

// The bilinear mix of the 2 x 2 block at p (a weight of 0 reads nothing).
template <int S, int D>
inline Px s_mix(const U8* p, size_t stride, int fx, int fy)
{
  const int lt = gLT[fy][fx], rt = gRT[fy][fx], lb = gLB[fy][fx], rb = gRB[fy][fx];
  Px a = s_read<S, D>(p), sum = {lt * a.r, lt * a.g, lt * a.b};
  // At fx 0 both right-hand weights are 0, and at fy 0 both lower ones. Callers rely on this to
  // stay inside the image in its last column and row.
  if (rt) {
    const Px c = s_read<S, D>(p + S);
    sum.r += rt * c.r, sum.g += rt * c.g, sum.b += rt * c.b;
  }
  if (lb) {
    const Px c = s_read<S, D>(p + stride);
    sum.r += lb * c.r, sum.g += lb * c.g, sum.b += lb * c.b;
  }
  if (rb) {
    const Px c = s_read<S, D>(p + stride + S);
    sum.r += rb * c.r, sum.g += rb * c.g, sum.b += rb * c.b;
  }
  // The sum is truncated, not rounded: 10 and 13 at weight 16 each give 368 >> 5 = 11.
  return {sum.r >> 5, sum.g >> 5, sum.b >> 5};
}

// Rows have no padding, so the offset follows from the width alone. x and y must lie inside the
// image; nothing is checked here.
inline U8* s_at(const ItlImage* i, int x, int y) { return i->data + ((size_t)y * i->width + x) * i->depth; }

template <int S, int D>
void s_copy(const ItlImage* src, ItlImage* dst, const ItlRect& sr, const ItlRect& dr, int method)
{
  // Only the source size is used in this branch, so the caller must have made both sizes equal.
  // The rows go by memcpy where the formats match and must not overlap.
  if (method == ITL_SAME_SIZE) {
    for (int i = 0; i < sr.height; i++) {
      const U8* s = s_at(src, sr.left, sr.top + i);
      U8* d = s_at(dst, dr.left, dr.top + i);
      if constexpr (S == D) {
        memcpy(d, s, (size_t)sr.width * S);
      } else {
        for (int j = 0; j < sr.width; j++) s_copyPixel<S, D>(s + (size_t)j * S, d + (size_t)j * D);
      }
    }
    return;
  }
  // The steps are rounded down, so the last pixel stays inside the source rectangle: 3 pixels over
  // 7 give a step of 112347, and 6 x 112347 >> 18 is column 2.
  const S64 stepX = ((S64)sr.width << 18) / dr.width, stepY = ((S64)sr.height << 18) / dr.height;
  const size_t stride = (size_t)src->width * S;
  for (int i = 0; i < dr.height; i++) {
    const S64 ay = i * stepY;
    const int y = sr.top + (int)(ay >> 18);
    // Bits 15 to 17 are the position's eighths: 1.625 is 425984, giving row 1 and fy 5. The last
    // image row takes 0 so that no row below it is read. The test uses the image, not the
    // rectangle, so a mix can take in pixels just outside the rectangle.
    const int fy = y < src->height - 1 ? (int)(ay >> 15) & 7 : 0;
    U8* d = s_at(dst, dr.left, dr.top + i);
    for (int j = 0; j < dr.width; j++, d += D) {
      const S64 ax = j * stepX;
      const int x = sr.left + (int)(ax >> 18);
      const U8* s = s_at(src, x, y);
      // Nearest takes the pixel the position falls in: 1.9 reads column 1. s_map rounds instead.
      if (method == ITL_NEAREST) {
        s_copyPixel<S, D>(s, d);
      } else {
        const int fx = x < src->width - 1 ? (int)(ax >> 15) & 7 : 0;
        s_write<D>(d, s_mix<S, D>(s, stride, fx, fy));
      }
    }
  }
}

// The walk of the rotation and the transform: every destination pixel, its source position X, Y
// kept incrementally in fixed point with `frac` fraction bits.
template <int S, int D>
void s_map(const ItlImage* src, ItlImage* dst, int scx, int scy, int dcx, int dcy, S64 m0, S64 m1, S64 m2, S64 m3,
           int frac, bool lastUsable, int method)
{
  const size_t stride = (size_t)src->width * S;
  const int dx0 = -dcx, dy0 = -dcy;
  // The position of destination pixel (0, 0) relative to the centres. Adding m1 and m3 per row and
  // m0 and m2 per pixel is exact integer arithmetic, so no error builds up across the image.
  S64 rowX = (S64)dx0 * m0 + (S64)dy0 * m1, rowY = (S64)dx0 * m2 + (S64)dy0 * m3;
  for (int y = 0; y < dst->height; y++, rowX += m1, rowY += m3) {
    S64 X = rowX, Y = rowY;
    U8* d = s_at(dst, 0, y);
    for (int x = 0; x < dst->width; x++, X += m0, Y += m2, d += D) {
      if (method == ITL_NEAREST) {
        const S64 sx = scx + (((X >> (frac - 1)) + 1) >> 1), sy = scy + (((Y >> (frac - 1)) + 1) >> 1);
        // Without lastUsable, nearest also skips the last source column and row, covering the same
        // source pixels as the bilinear branch.
        const int wl = lastUsable ? src->width : src->width - 1, hl = lastUsable ? src->height : src->height - 1;
        if (sx >= 0 && sx < wl && sy >= 0 && sy < hl) s_copyPixel<S, D>(s_at(src, (int)sx, (int)sy), d);
      } else {
        // The shift rounds down for negative positions too, and the eighths match it: -0.25 with
        // 12 fraction bits is -1024, giving pixel -1 and fraction 6, that is -1 + 6/8.
        const S64 sx = scx + (X >> frac), sy = scy + (Y >> frac);
        // The last column and row are left out because the mix needs a neighbour to the right and
        // below.
        if (sx >= 0 && sx < src->width - 1 && sy >= 0 && sy < src->height - 1) {
          const int fx = (int)(X >> (frac - 3)) & 7, fy = (int)(Y >> (frac - 3)) & 7;
          s_write<D>(d, s_mix<S, D>(s_at(src, (int)sx, (int)sy), stride, fx, fy));
        }
      }
    }
  }
}

bool s_usable(const ItlImage* i)
{
  return i != nullptr && i->data != nullptr && i->width > 0 && i->height > 0 && (i->depth == 2 || i->depth == 3);
}

// The depth pair: 0 16 to 16, 1 24 to 16, 2 24 to 24, -1 none drawn.
int s_pair(const ItlImage* s, const ItlImage* d)
{
  if (!s_usable(s) || !s_usable(d)) return -1;
  if (s->depth == 2) return d->depth == 2 ? 0 : -1;
  return d->depth == 2 ? 1 : 2;
}

// (trunc(v x 2^(bits+1)) + 1) >> 1 from a single-precision product, saturating; NaN gives 0.
S64 s_fixed(float v, int bits)
{
  const float p = v * (float)(1 << (bits + 1));
  // NaN is the only value that differs from itself. It can come from itlScaleRotateImage, where a
  // scale of 0 may divide 0 by 0.
  if (!(p == p)) return 0;
  // The clamp is done in double because float cannot hold 2147483647 exactly. With 14 bits an
  // infinite factor ends as 65536.0 or -65536.0, and 1.5 becomes 49152 and then 24576.
  const double t = trunc(fmax(fmin((double)p, 2147483647.0), -2147483648.0));
  return ((S64)t + 1) >> 1;
}

void s_mapAny(const ItlImage* src, ItlImage* dst, int sx, int sy, int dx, int dy, S64 m0, S64 m1, S64 m2, S64 m3,
              int frac, bool lastUsable, int method)
{
  // ITL_SAME_SIZE has no meaning for a map, so it draws nothing, as does an unsupported depth
  // pair.
  if (method != ITL_NEAREST && method != ITL_BILINEAR) return;
  switch (s_pair(src, dst)) {
    case 0: s_map<2, 2>(src, dst, sx, sy, dx, dy, m0, m1, m2, m3, frac, lastUsable, method); break;
    case 1: s_map<3, 2>(src, dst, sx, sy, dx, dy, m0, m1, m2, m3, frac, lastUsable, method); break;
    case 2: s_map<3, 3>(src, dst, sx, sy, dx, dy, m0, m1, m2, m3, frac, lastUsable, method); break;
    default: break;
  }
}

}  // namespace

int itlCheckRects(const ItlImage* source, const ItlImage* dest, ItlRect* s, ItlRect* d)
{
  if (s->width <= 0 || s->height <= 0 || d->width <= 0 || d->height <= 0) return 0;
  if (s->width > ITL_MAX_RECT || s->height > ITL_MAX_RECT || d->width > ITL_MAX_RECT || d->height > ITL_MAX_RECT) return 0;
  // The rectangles are changed in place and may be partly cut when 0 is returned. The vertical
  // axis is not touched once the horizontal one has failed.
  return s_clipAxis(s->left, s->width, d->left, d->width, source->width, dest->width) &&
         s_clipAxis(s->top, s->height, d->top, d->height, source->height, dest->height);
}

int itlCopyImage(const ItlImage* source, ItlImage* dest, const ItlRect* sourceRect, const ItlRect* destRect, int method)
{
  // This comes first because it rejects null images, whose sizes the default rectangles read.
  const int pair = s_pair(source, dest);
  if (pair < 0 || method < 0 || method > ITL_SAME_SIZE) return 0;
  ItlRect s = sourceRect != nullptr ? *sourceRect : ItlRect{0, 0, source->width, source->height};
  ItlRect d = destRect != nullptr ? *destRect : ItlRect{0, 0, dest->width, dest->height};
  // Decided before clipping, so a 1:1 request stays an exact copy however the rectangles are cut.
  if (s.width == d.width && s.height == d.height) method = ITL_SAME_SIZE;
  if (!itlCheckRects(source, dest, &s, &d)) return 0;
  if (method == ITL_SAME_SIZE) {  // clipping kept the sizes equal; take the smaller if rounding did not
    // A caller may also ask for ITL_SAME_SIZE with unequal sizes: an unclipped 100 x 80 into 60 x
    // 90 copies a 60 x 80 block without scaling.
    s.width = d.width = s.width < d.width ? s.width : d.width;
    s.height = d.height = s.height < d.height ? s.height : d.height;
  }
  switch (pair) {
    case 0: s_copy<2, 2>(source, dest, s, d, method); break;
    case 1: s_copy<3, 2>(source, dest, s, d, method); break;
    default: s_copy<3, 3>(source, dest, s, d, method); break;
  }
  return 1;
}

void itlRotateImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float angle, int method)
{
  const float a = angle * 0.017453292f;
  const double c = cos((double)a), s = sin((double)a);
  // Twelve fraction bits, rounded through a thirteenth: at 90 degrees fc is 0 and fs is 4096,
  // which is 1.0.
  const S64 fc = ((S64)trunc(c * 8192) + 1) >> 1, fs = ((S64)trunc(s * 8192) + 1) >> 1;
  s_mapAny(source, dest, sx, sy, dx, dy, fc, -fs, fs, fc, 12, true, method);
}

void itlTransformImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float m0, float m1,
                       float m2, float m3, int method)
{
  // Fourteen fraction bits, matching the frac passed on; the two must change together.
  s_mapAny(source, dest, sx, sy, dx, dy, s_fixed(m0, 14), s_fixed(m1, 14), s_fixed(m2, 14), s_fixed(m3, 14), 14, false,
           method);
}

void itlScaleRotateImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float scaleX,
                         float scaleY, float angle, int method)
{
  const float c = cosf(angle * 0.017453292f), s = sinf(angle * 0.017453292f);
  // The map runs from destination to source, so the scales divide: scaleX 2 at angle 0 gives m0 =
  // 0.5, and each source pixel covers two destination pixels across.
  itlTransformImage(source, dest, sx, sy, dx, dy, c / scaleX, -s / scaleX, s / scaleY, c / scaleY, method);
}
