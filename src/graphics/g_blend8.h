// Eight RGB565 pixels at a time (GCC's vector extensions) for the graphics library's blends of a
// colour over a pixel by an alpha or a coverage a: (colour * a + pixel * (255 - a)) / 255 per
// channel, so that 0 leaves the pixel and 255 gives the colour. The text's and the small
// pictures' blits share it.
#pragma once

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "g_bmp.h"

typedef U16 G_V8U16 __attribute__((vector_size(16)));
typedef U8 G_V8U8 __attribute__((vector_size(8)));

// x / 255 rounded down. The channels' blends are at most 63 * 255 < 65535, where
// x / 255 = (x * 0x8081) >> 23, the high half of the product shifted by 7.
static inline G_V8U16 G_BLEND8_vDiv255(G_V8U16 x)
{
#if defined(__SSE2__)
  return (G_V8U16)_mm_mulhi_epu16((__m128i)x, _mm_set1_epi16((short)0x8081)) >> 7;
#else
  return (x + 1 + (x >> 8)) >> 8;
#endif
}

// Eight pixels' channels, taken apart once for all that is laid over them.
typedef struct {
  G_V8U16 r, g, b;
} G_RGB8;

static inline G_RGB8 G_BLEND8_rgb(G_V8U16 o) { return {o >> 11, (o >> 5) & 63, o & 31}; }
static inline G_V8U16 G_BLEND8_vPack(const G_RGB8& c) { return c.r << 11 | c.g << 5 | c.b; }

// The channels *o under the colours c by a.
static inline void G_BLEND8_vCover(const G_RGB8& c, G_RGB8* o, G_V8U16 a)
{
  const G_V8U16 na = 255 - a;
  o->r = G_BLEND8_vDiv255(c.r * a + o->r * na);
  o->g = G_BLEND8_vDiv255(c.g * a + o->g * na);
  o->b = G_BLEND8_vDiv255(c.b * a + o->b * na);
}

static inline G_V8U16 G_BLEND8_vLoad(const COLOR* p)
{
  G_V8U16 v;
  memcpy(&v, p, 16);
  return v;
}

// Eight alphas or coverage values, widened.
static inline G_V8U16 G_BLEND8_vLoadAlpha(const U8* p)
{
  G_V8U8 v;
  memcpy(&v, p, 8);
  return __builtin_convertvector(v, G_V8U16);
}
