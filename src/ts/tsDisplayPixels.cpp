// Texture fusing, shading, halving, mip chains and 24-bit conversions of RGB565 images.
#include "tsDisplay.h"
#include "ts_fixed_int.h"

// Builds and converts RGB565 images with integer arithmetic, keeping no state between calls. The
// two fuse functions write tiled textures through ts_TexelIndex, while the others read and write
// plain rows. Blending goes through s_Spread, then a sum or product, then s_Fold, so that one
// 32-bit word carries red, green and blue together. tsDisplay_CreateMipMap repeats
// tsDisplay_DownScale, feeding it its own last result.
constexpr int kSize = 512;
constexpr U32 kSpread = 0x7E0F81Fu;
constexpr int kLand = 129;

// Green moved up by 16 bits leaves room above every channel: sums of four pixels and products
// by up to 32 never carry into the next channel.
static U32 s_Spread(U16 p) { return (p | (U32{p} << 16)) & kSpread; }
static U16 s_Fold(U32 a) {
  // The mask drops fraction bits that a right shift moved into the gap below a channel; left in,
  // they would be folded into the neighbouring channel.
  a &= kSpread;
  return static_cast<U16>(a | (a >> 16));
}
static U16 s_Scale(U16 p, U32 k) { return s_Fold((s_Spread(p) * k) >> 5); }

void tsDisplay_FuseShadeHeight(U16* dst, const U8* shadeMap, const U8* heightMap,
                               const U16* colorMap) {
  for (int y = 0; y < kSize; ++y) {
    const U8* h = heightMap + (kSize - 1 - y) * kSize;
    const U8* s = shadeMap + (kSize - 1 - y) * kSize;
    for (int x = 0; x < kSize; ++x) dst[ts_TexelIndex(x, y)] = colorMap[h[x] * 256 + s[x]];
  }
}

void tsDisplay_FusePhotoShadeHeight(U16* dst, const U16* photoMap, const U8* shadeMap,
                                    const U8* heightMap, const U16* colorMap, S32 enlarge) {
  for (int y = 0; y < kSize; ++y) {
    const U8* h = heightMap + (kSize - 1 - y) * kSize;
    const U8* s = shadeMap + (kSize - 1 - y) * kSize;
    // The photo is read from its first row down, unlike the two maps, which are read from their
    // last row up.
    const U16* photo = enlarge ? photoMap + (y >> 1) * (kSize / 2) : photoMap + y * kSize;
    for (int x = 0; x < kSize; ++x) {
      U16 texel;
      if (h[x] < kLand) {
        texel = colorMap[h[x] * 256 + s[x]];
      } else {
        // The factor runs from 2 to 31 thirty-seconds: shade 0 gives 16 >> 3 = 2, and shade 100
        // gives 116 >> 3 = 14.
        const U32 k = static_cast<U32>(s[x] + 16 > 255 ? 255 : s[x] + 16) >> 3;
        texel = s_Scale(photo[enlarge ? x >> 1 : x], k);
      }
      dst[ts_TexelIndex(x, y)] = texel;
    }
  }
}

void tsDisplay_Shade(U16* land, const U8* shade) {
  for (int r = 0; r < kSize / 2; ++r) {
    for (int x = 0; x < kSize / 2; ++x) {
      const int s = shade[2 * r * kSize + 2 * x];
      // Shade 0 still leaves 33 >> 3 = 4 thirty-seconds of the brightness, and 222 gives 255 >> 3
      // = 31.
      const U32 k = static_cast<U32>(s + 33 > 256 ? 256 : s + 33) >> 3;
      U16& p = land[r * (kSize / 2) + x];
      p = s_Scale(p, k);
    }
  }
}

// One output row: 2 x 2 boxes of source rows a and b, or pairs of row a alone when b is none;
// the last column copies its block's top-left pixel.
static void s_HalveRow(U16* out, S32 w, const U16* a, const U16* b) {
  for (S32 x = 0; x + 1 < w; ++x) {
    const U16* pa = a + 2 * x;
    if (b) {
      const U16* pb = b + 2 * x;
      out[x] = s_Fold((s_Spread(pa[0]) + s_Spread(pa[1]) + s_Spread(pb[0]) + s_Spread(pb[1])) >> 2);
    } else {
      out[x] = s_Fold((s_Spread(pa[0]) + s_Spread(pa[1])) >> 1);
    }
  }
  if (w > 0) out[w - 1] = a[2 * (w - 1)];
}

void tsDisplay_DownScale(U16* dst, S32 width, S32 height, const U16* pixels) {
  const S32 w = width >> 1;
  const S32 h = height >> 1 > 0 ? height >> 1 : 1;  // a source one pixel high gives one row
  for (S32 y = 0; y + 1 < h; ++y) {
    const U16* a = pixels + static_cast<ptrdiff_t>(2 * y) * width;
    s_HalveRow(dst + static_cast<ptrdiff_t>(y) * w, w, a, a + width);
  }
  s_HalveRow(dst + static_cast<ptrdiff_t>(h - 1) * w, w,
             pixels + static_cast<ptrdiff_t>(2 * (h - 1)) * width, nullptr);
}

void tsDisplay_CreateMipMap(U16* dst, S32 width, S32 height, const U16* pixels, S32 levels) {
  (void)pixels;
  U16* level = dst;
  for (S32 i = 0; i < levels; ++i) {
    // The halved image starts right after its source, so dst needs room for the whole chain: from
    // a 256 x 256 base the next levels start at pixels 65536 and 81920.
    U16* next = level + static_cast<ptrdiff_t>(width) * height;
    tsDisplay_DownScale(next, width, height, level);
    level = next;
    width >>= 1;
    height >>= 1;
  }
}

static U16 s_From24(const U8* p) {
  return static_cast<U16>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

static void s_DownScale24(U16* dst, S32 width, S32 height, const U8* pixels, bool flip) {
  // Whole steps leave a remainder unread: a width of 1100 gives step 2, so columns past 1022 are
  // not used. A width below 512 would give step 0 and repeat one pixel.
  const S32 stepX = width / kSize, stepY = height / kSize;
  for (int y = 0; y < kSize; ++y) {
    const U8* src = pixels + static_cast<ptrdiff_t>(y) * stepY * width * 3;
    U16* out = dst + (flip ? kSize - 1 - y : y) * kSize;
    for (int x = 0; x < kSize; ++x) out[x] = s_From24(src + static_cast<ptrdiff_t>(x) * stepX * 3);
  }
}

void tsDisplay_DownScale24(U16* dst, S32 width, S32 height, const U8* pixels) {
  s_DownScale24(dst, width, height, pixels, false);
}

void tsDisplay_FlipDownScale24(U16* final, S32 width, S32 height, const U8* pixels) {
  s_DownScale24(final, width, height, pixels, true);
}

void tsDisplay_UpScale24(U8* dst, S32 width, S32 height, const U16* pixels) {
  const ptrdiff_t n = static_cast<ptrdiff_t>(width) * height;
  for (ptrdiff_t i = 0; i < n; ++i) {
    const U16 p = pixels[i];
    // White, 0xFFFF, comes out as 248, 252, 248 rather than 255 throughout.
    dst[3 * i] = static_cast<U8>((p & 0xF800) >> 8);
    dst[3 * i + 1] = static_cast<U8>((p & 0x07E0) >> 3);
    dst[3 * i + 2] = static_cast<U8>((p << 3) & 0xFF);
  }
}
