// Checksums of drawn pixels: a table of drawing cases reduced to one number, recorded from the
// drawing routines as they stand, so that a faster routine shows any pixel it changes.
#pragma once

#include <random>

#include "canvas.h"
#include "picture.h"

// FNV-1a over the whole buffer, padding included, folded into a running sum.
static inline U64 Checksum(const Canvas& c, U64 h = 14695981039346656037ull) {
  for (U32 w : c.storage)
    for (int k = 0; k < 4; k++) h = (h ^ ((w >> (8 * k)) & 0xFF)) * 1099511628211ull;
  return h;
}

// A canvas of random colours.
static inline void Scramble(Canvas& c, std::mt19937& rng) {
  for (U32& w : c.storage) w = rng();
}

// A random picture: runs of opaque, transparent and translucent records and, with bEscapes, run
// escapes among them; w * h pixel records in all, so that the picture never needs more data than
// it has. The random numbers are drawn one per statement, in an order no compiler changes.
static inline Picture RandomPicture(std::mt19937& rng, S32 w, S32 h, bool bEscapes) {
  Picture p(w, h);
  const U8 kinds[] = {255, 255, 0, 1, 128, 254};
  for (S32 left = w * h; left > 0;) {
    const U8 a = kinds[rng() % 6];
    const U32 longRun = rng() % 4 == 0;
    const U32 n = 1 + rng() % (longRun ? 40 : 5);
    for (U32 i = 0; i < n && left > 0; i++, left--) {
      const U8 r = (U8)rng(), g = (U8)rng(), b = (U8)rng();
      p.px(r, g, b, a);
    }
    if (bEscapes && rng() % 3 == 0) p.run((U16)(rng() % 30));
  }
  return p;
}
