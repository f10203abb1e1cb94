// Drawing of IMAGE32 and IMAGE pictures: whole-picture blits written straight into the buffer,
// per-pixel clipped forms, halves and bar-graph parts.
#include "g_image.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "g_blend8.h"
#include "l_bytes.h"

static bool s_bDrawable(const IMAGE32* p) {
  return p != nullptr && p->data != nullptr && p->s32Width > 0 && p->s32Height > 0;
}

static bool s_bWhollyInside(const BITMAP* pDest, const IMAGE32* p, const POINT* pt) {
  return pt->x >= pDest->s32ClipLeft && (S64)pt->x + p->s32Width - 1 <= pDest->s32ClipRight &&
         pt->y >= pDest->s32ClipBottom && (S64)pt->y + p->s32Height - 1 <= pDest->s32ClipTop;
}

// Direct write with the shift-by-8 blend.
static inline void s_vBlendDirect(BITMAP* pDest, PIXEL x, PIXEL y, const G_IMAGE32_RECORD& rec) {
  if (rec.a == 0 || x >= pDest->pixels_wide || y >= pDest->pixels_high) return;
  COLOR* p = G_BMP_pLogical(pDest, x, y);
  *p = rec.a == 255 ? G_IMAGE32_colorOf(&rec) : G_IMAGE32_colorBlend(&rec, *p, true);
}

// Clipped write with the division-by-255 blend.
static inline void s_vBlendClipped(BITMAP* pDest, PIXEL x, PIXEL y, const G_IMAGE32_RECORD& rec) {
  if (rec.a == 0 || !G_BMP_bInClip(pDest, x, y)) return;
  COLOR* p = G_BMP_pLogical(pDest, x, y);
  *p = rec.a == 255 ? G_IMAGE32_colorOf(&rec) : G_IMAGE32_colorBlend(&rec, *p, false);
}

static bool s_bInHalf(U8 u8Which, S32 v, S32 size) {
  if (u8Which == 1) return v <= size / 2;
  if (u8Which == 2) return v >= size / 2;
  return true;
}

static float s_fClamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// Records from d on that lie wholly inside the data (last: the address of the last whole one),
// at most n.
static S32 s_s32Records(const U8* d, uintptr_t last, S32 n) {
  const uintptr_t whole = (last - (uintptr_t)d) / 4 + 1;
  return whole < (uintptr_t)n ? (S32)whole : n;
}

static inline COLOR s_colorOpaque(const U8* d) { return (COLOR)((d[0] >> 3) << 11 | (d[1] >> 2) << 5 | (d[2] >> 3)); }

// All eight records from q on are opaque: their alpha bytes (the fourth of each) tested in four
// 64-bit words at once.
static inline bool s_bEightOpaque(const U8* q) {
  constexpr U64 mask = std::endian::native == std::endian::little ? 0xFF000000FF000000ull : 0x000000FF000000FFull;
  U64 a, b, c, e;
  memcpy(&a, q, 8), memcpy(&b, q + 8, 8), memcpy(&c, q + 16, 8), memcpy(&e, q + 24, 8);
  return (a & b & c & e & mask) == mask;
}

typedef U32 s_V8U32 __attribute__((vector_size(32)));

// Eight opaque records converted at once, each record read as one little-endian word
// (r | g << 8 | b << 16 | a << 24): the same bits as s_colorOpaque.
static inline void s_vEightOpaque(COLOR* dst, const U8* q) {
  s_V8U32 x;
  memcpy(&x, q, 32);
  const s_V8U32 c = (x & 0xF8) << 8 | ((x >> 5) & 0x7E0) | ((x >> 19) & 0x1F);
  const G_V8U16 o = __builtin_convertvector(c, G_V8U16);
  memcpy(dst, &o, 16);
}

// The opaque records among the first n from d on, up to the first other one, converted into
// dst; returns how many. Eight at a time while eight are opaque, then one by one.
static S32 s_s32OpaqueRun(COLOR* __restrict dst, const U8* __restrict d, S32 n) {
  S32 k = 0;
  if constexpr (std::endian::native == std::endian::little)
    for (; k + 8 <= n && s_bEightOpaque(d + 4 * k); k += 8) s_vEightOpaque(dst + k, d + 4 * k);
  for (; k < n && d[4 * k + 3] == 255; k++) dst[k] = s_colorOpaque(d + 4 * k);
  return k;
}

// Likewise the translucent records (alpha 1 to 254, so none is an escape), blended into dst by
// the shift-by-8 rule (bShift) or the division by 255.
template <bool bShift>
static S32 s_s32TranslucentRun(COLOR* __restrict dst, const U8* __restrict d, S32 n) {
  S32 k = 0;
  while (k < n && (U8)(d[4 * k + 3] - 1) < 254) k++;
  for (S32 j = 0; j < k; j++) {
    const G_IMAGE32_RECORD rec = {d[4 * j], d[4 * j + 1], d[4 * j + 2], d[4 * j + 3]};
    dst[j] = G_IMAGE32_colorBlend(&rec, dst[j], bShift);
  }
  return k;
}

// The records among the first n from d on that are not escapes and, with bClearOnly, are clear:
// records read and passed over (clear ones draw nothing; outside the clip nothing is drawn).
static S32 s_s32Passed(const U8* d, S32 n, bool bClearOnly) {
  S32 k = 0;
  if (bClearOnly)
    while (k < n && d[4 * k + 3] == 0 && d[4 * k] != IMAGE32_RUN_ESCAPE_RED) k++;
  else
    while (k < n && (d[4 * k + 3] != 0 || d[4 * k] != IMAGE32_RUN_ESCAPE_RED)) k++;
  return k;
}

// Destination pixels [from, to) of one row under an escape's record, by the picture's blend rule.
template <bool bShift>
static void s_vSpan(COLOR* rowp, S64 from, S64 to, const G_IMAGE32_RECORD& rec) {
  if (rec.a == 255) {
    if (to > from) G_BMP_vFillRow(rowp + from, (S32)(to - from), G_IMAGE32_colorOf(&rec));
    return;
  }
  if (rec.a == 0) return;
  for (S64 k = from; k < to; k++) rowp[k] = G_IMAGE32_colorBlend(&rec, rowp[k], bShift);
}

// The one walk of a picture's stream: columns [from, to) of rows [r0, r1) (picture coordinates)
// are drawn, everything else only read. Runs of opaque or translucent records are drawn in one
// go, runs of records that draw nothing passed over in one go, escapes repeat the previous
// record. A sized stream ends the walk where its data ends.
template <bool bShift>
static void s_vWalkRecords(BITMAP* pDest, const IMAGE32* p, PIXEL x0, PIXEL y0, S64 from, S64 to, S64 r0, S64 r1) {
  const U8* d = p->data;
  if (p->u32DataSize != 0 && p->u32DataSize < 4) return;
  const uintptr_t last = p->u32DataSize != 0 ? (uintptr_t)d + p->u32DataSize - 4 : UINTPTR_MAX;
  const S32 W = p->s32Width;
  G_IMAGE32_RECORD prev = {0, 0, 0, 255};
  for (S32 row = 0; row < p->s32Height; row++) {
    const bool bRow = from < to && row >= r0 && row < r1;
    COLOR* const rowp = bRow ? G_BMP_pLogical(pDest, 0, y0 + row) : nullptr;
    const S32 vis0 = bRow ? (S32)from : W, vis1 = bRow ? (S32)to : W;  // the row's drawn columns
    S32 col = 0;
    while (col < W) {
      if ((uintptr_t)d > last) return;
      if (d[3] == 0 && d[0] == IMAGE32_RUN_ESCAPE_RED) {
        const S32 n = std::min<S32>((S32)L_BYTES_u16GetLE(d + 1), W - col);
        d += 4;
        if (bRow) s_vSpan<bShift>(rowp, x0 + std::max<S64>(col, from), x0 + std::min<S64>((S64)col + n, to), prev);
        col += n;
        continue;
      }
      const bool bVisible = col >= vis0 && col < vis1;
      S32 n;
      if (!bVisible || d[3] == 0) {
        const S32 end = bVisible ? vis1 : (col < vis0 ? vis0 : W);
        n = s_s32Passed(d, s_s32Records(d, last, end - col), bVisible);
      } else {
        COLOR* dst = rowp + (x0 + col);
        const S32 records = s_s32Records(d, last, vis1 - col);
        n = d[3] == 255 ? s_s32OpaqueRun(dst, d, records) : s_s32TranslucentRun<bShift>(dst, d, records);
      }
      col += n;
      d += 4 * n;
      prev = {d[-4], d[-3], d[-2], d[-1]};
    }
  }
}

void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
  if (s_bDrawable(pImage32) && s_bWhollyInside(pDest, pImage32, pptLowerLeft) &&
      (S64)pptLowerLeft->x + pImage32->s32Width <= pDest->pixels_wide &&
      (S64)pptLowerLeft->y + pImage32->s32Height <= pDest->pixels_high) {
    s_vWalkRecords<true>(pDest, pImage32, pptLowerLeft->x, pptLowerLeft->y, 0, pImage32->s32Width, 0,
                         pImage32->s32Height);
    return;
  }
  G_IMAGE32_vPut_Half(pDest, pImage32, pptLowerLeft, 0, 0);
}

void G_IMAGE32_vPutBitmap(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
  G_IMAGE32_vPut(pDest, pImage32, pptLowerLeft);
}

void G_IMAGE32_vPut_Half(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U8 u8Top,
                         U8 u8Left) {
  if (!s_bDrawable(pImage32) || !s_bWhollyInside(pDest, pImage32, pptLowerLeft)) return;
  const PIXEL x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
  const S32 W = pImage32->s32Width, H = pImage32->s32Height;
  if (u8Top != 1 && u8Top != 2 && u8Left != 1 && u8Left != 2) {
    G_IMAGE32_u32Walk(pImage32, H, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
      s_vBlendDirect(pDest, x0 + c, y0 + r, rec);
    });
    return;
  }
  G_IMAGE32_u32Walk(pImage32, H, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
    if (s_bInHalf(u8Top, r, H) && s_bInHalf(u8Left, c, W)) s_vBlendDirect(pDest, x0 + c, y0 + r, rec);
  });
}

// ---- small pictures drawn again and again (a chart's waypoint icons) ----
// A picture of the clipped form is decoded once per thread into each pixel's colour and alpha,
// which alone decide its blend: (colour * a + pixel * (255 - a)) / 255 per channel is the
// pixel for a 0, the colour for 255 and the division's blend between. The decoded form serves
// while the picture's stream is byte for byte the one it came from (a copy is kept), so a
// buffer filled anew is decoded anew.
enum { DECODED_MAX_PIXELS = 64 * 64, DECODED_MAX_BYTES = 1 << 20 };

typedef struct {
  S32 s32Width, s32Height;
  U32 u32DataSize;
  std::vector<U8> stream;  // the bytes the walk read
  std::vector<COLOR> color;
  std::vector<U8> alpha;  // 0 too for pixels a sized stream ends before
} s_DECODED;

static thread_local std::unordered_map<const U8*, s_DECODED> s_decoded;
static thread_local size_t s_decodedBytes = 0;

static bool s_bSame(const s_DECODED& k, const IMAGE32* p) {
  return k.s32Width == p->s32Width && k.s32Height == p->s32Height && k.u32DataSize == p->u32DataSize &&
         memcmp(k.stream.data(), p->data, k.stream.size()) == 0;
}

static const s_DECODED* s_pDecoded(const IMAGE32* p) {
  const size_t n = (size_t)p->s32Width * (size_t)p->s32Height;
  if (n > DECODED_MAX_PIXELS) return nullptr;
  const auto it = s_decoded.find(p->data);
  if (it != s_decoded.end() && s_bSame(it->second, p)) return &it->second;
  if (it != s_decoded.end()) s_decodedBytes -= it->second.stream.size() + 3 * it->second.alpha.size(), s_decoded.erase(it);
  s_DECODED k = {p->s32Width, p->s32Height, p->u32DataSize, {}, std::vector<COLOR>(n, 0), std::vector<U8>(n, 0)};
  const U32 read = G_IMAGE32_u32Walk(p, p->s32Height, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
    const size_t i = (size_t)r * (size_t)p->s32Width + (size_t)c;
    k.color[i] = G_IMAGE32_colorOf(&rec), k.alpha[i] = rec.a;
  });
  k.stream.assign(p->data, p->data + read);
  if (s_decodedBytes + read + 3 * n > DECODED_MAX_BYTES) s_decoded.clear(), s_decodedBytes = 0;
  s_decodedBytes += read + 3 * n;
  return &(s_decoded[p->data] = std::move(k));
}

// Eight pixels under eight colours of eight alphas.
static inline G_V8U16 s_vGroup(const COLOR* o, const COLOR* c, const U8* a) {
  G_RGB8 p = G_BLEND8_rgb(G_BLEND8_vLoad(o));
  G_BLEND8_vCover(G_BLEND8_rgb(G_BLEND8_vLoad(c)), &p, G_BLEND8_vLoadAlpha(a));
  return G_BLEND8_vPack(p);
}

// n decoded pixels over a row, eight at a time; eight clear ones are passed over, eight opaque
// ones copied. As for text, the last eight are blended from the pixels as they were.
static void s_vDecodedRow(COLOR* __restrict dst, const COLOR* __restrict c, const U8* __restrict a, S32 n) {
  if (n < 8) {
    COLOR o[8] = {}, cc[8] = {};
    U8 aa[8] = {};
    memcpy(o, dst, 2 * (size_t)n), memcpy(cc, c, 2 * (size_t)n), memcpy(aa, a, (size_t)n);
    const G_V8U16 v = s_vGroup(o, cc, aa);
    memcpy(o, &v, 16);
    memcpy(dst, o, 2 * (size_t)n);
    return;
  }
  const G_V8U16 last = s_vGroup(dst + n - 8, c + n - 8, a + n - 8);
  for (S32 i = 0; i + 8 < n; i += 8) {
    U64 a8;
    memcpy(&a8, a + i, 8);
    if (a8 == 0) continue;
    if (a8 == ~0ull) {
      memcpy(dst + i, c + i, 16);
      continue;
    }
    const G_V8U16 v = s_vGroup(dst + i, c + i, a + i);
    memcpy(dst + i, &v, 16);
  }
  memcpy(dst + n - 8, &last, 16);
}

// The picture clipped to the clip rectangle: its columns and rows inside it found once.
static void s_vPutClipped(BITMAP* pDest, const IMAGE32* p, PIXEL x0, PIXEL y0) {
  const S64 from = std::clamp<S64>((S64)pDest->s32ClipLeft - x0, 0, p->s32Width);
  const S64 to = std::clamp<S64>((S64)pDest->s32ClipRight - x0 + 1, 0, p->s32Width);
  const S64 r0 = std::clamp<S64>((S64)pDest->s32ClipBottom - y0, 0, p->s32Height);
  const S64 r1 = std::clamp<S64>((S64)pDest->s32ClipTop - y0 + 1, 0, p->s32Height);
  const s_DECODED* k = from < to && r0 < r1 ? s_pDecoded(p) : nullptr;
  if (k == nullptr) return s_vWalkRecords<false>(pDest, p, x0, y0, from, to, r0, r1);
  for (S64 row = r0; row < r1; row++) {
    const size_t i = (size_t)row * (size_t)p->s32Width + (size_t)from;
    s_vDecodedRow(G_BMP_pLogical(pDest, x0 + (PIXEL)from, y0 + (PIXEL)row), &k->color[i], &k->alpha[i], (S32)(to - from));
  }
}

void G_IMAGE32_vPutOld(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
  if (!s_bDrawable(pImage32)) return;
  s_vPutClipped(pDest, pImage32, pptLowerLeft->x, pptLowerLeft->y);
}

void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                            float fwidthPercent, float fHightPercent) {
  if (!s_bDrawable(pImage32)) return;
  const S32 rows = (S32)(s_fClamp01(fHightPercent) * pImage32->s32Height);
  const S32 cols = (S32)(s_fClamp01(fwidthPercent) * pImage32->s32Width);
  const PIXEL x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
  G_IMAGE32_u32Walk(pImage32, rows, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
    if (c < cols) s_vBlendClipped(pDest, x0 + c, y0 + r, rec);
  });
}

// ---- 16-bit pictures ----

static bool s_bDrawable16(const IMAGE* p) {
  return p != nullptr && p->data != nullptr && p->s32Width > 0 && p->s32Height > 0;
}

// Draws the lowest s32Rows rows of an escaped 16-bit stream, s32Cols pixels of each.
static void s_vPut16(BITMAP* pDest, const IMAGE* p, const POINT* pt, S32 s32Rows, S32 s32Cols) {
  const COLOR* d = p->data;
  const COLOR* end = p->u32DataSize != 0 ? d + p->u32DataSize / 2 : nullptr;
  for (S32 row = 0; row < s32Rows; row++) {
    COLOR last = 0;
    S32 col = 0;
    while (col < p->s32Width) {
      if (end != nullptr && d >= end) return;
      const COLOR w = *d++;
      U32 n = 1;
      if (w == IMAGE_RUN_ESCAPE) {
        if (end != nullptr && d >= end) return;
        n = *d++;
      } else {
        last = w;
      }
      for (; n > 0 && col < p->s32Width; n--, col++)
        if (col < s32Cols) G_PIXEL_vPut(pDest, pt->x + col, pt->y + row, last);
    }
  }
}

void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft) {
  if (!s_bDrawable16(pImage)) return;
  s_vPut16(pDest, pImage, pptLowerLeft, pImage->s32Height, pImage->s32Width);
}

void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent) {
  if (!s_bDrawable16(pImage)) return;
  s_vPut16(pDest, pImage, pptLowerLeft, (S32)(s_fClamp01(fHightPercent) * pImage->s32Height),
           (S32)(s_fClamp01(fwidthPercent) * pImage->s32Width));
}

void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent) {
  if (!s_bDrawable16(pImage)) return;
  const S32 W = pImage->s32Width;
  const S32 rows = (S32)(s_fClamp01(fHightPercent) * pImage->s32Height);
  const S32 cols = (S32)(s_fClamp01(fwidthPercent) * W);
  const U64 words = pImage->u32DataSize / 2;
  for (S32 r = 0; r < rows; r++)
    for (S32 c = 0; c < cols; c++) {
      const U64 i = (U64)c + (U64)W * r;
      if (pImage->u32DataSize != 0 && i >= words) return;
      G_PIXEL_vPut(pDest, pptLowerLeft->x + c, pptLowerLeft->y + r, pImage->data[i]);
    }
}
