// Small bitmaps for the drawing tests: made, cleared and read back in logical coordinates.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "g_bmp.h"

// The header and the exactly sized buffer are the test's own, so that the sanitizer reports any
// write outside the buffer.
struct Canvas {
  BITMAP header;
  std::vector<U32> storage;
  BITMAP* bmp;
  Canvas(U32 w, U32 h, COLOR bg = 0)
      : storage((size_t)((w + 1) & ~1u) * ((h + 1) & ~1u) / 2),
        bmp(G_BUFFERS_pCreateBitmap(w, h, &header, storage.data())) {
    G_BMP_vSet(bmp, bg);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  COLOR at(PIXEL x, PIXEL y) const { return *G_BMP_pLogical(bmp, x, y); }
  // Logical positions whose pixel differs from bg. Walked in the set's own order (x, then y),
  // so that each position goes in at the end without a search of the tree.
  std::set<std::pair<int, int>> changed(COLOR bg = 0) const {
    std::set<std::pair<int, int>> s;
    for (PIXEL x = 0; x < bmp->pixels_wide; x++)
      for (PIXEL y = 0; y < bmp->pixels_high; y++)
        if (at(x, y) != bg) s.emplace_hint(s.end(), x, y);
    return s;
  }
  int count(COLOR c) const {
    int n = 0;
    for (PIXEL y = 0; y < bmp->pixels_high; y++)
      for (PIXEL x = 0; x < bmp->pixels_wide; x++) n += at(x, y) == c;
    return n;
  }
  void clip(PIXEL l, PIXEL b, PIXEL r, PIXEL t) {
    bmp->s32ClipLeft = l, bmp->s32ClipBottom = b, bmp->s32ClipRight = r, bmp->s32ClipTop = t;
  }
};

static inline COLOR RGB565(unsigned r, unsigned g, unsigned b) { return (COLOR)(r << 11 | g << 5 | b); }
