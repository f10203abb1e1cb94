// A raster context over a buffer with guard words on both sides, pixels read by column and row
// (from the top) or by x and y (from the bottom), and a small palette.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gp_gl.h"

namespace gl_test {

constexpr UINT32 GUARD = 0xA5A5A5A5u;
constexpr size_t GUARD_WORDS = 64;
constexpr GL_COLOUR BACKGROUND = 0x0000, INK = 0xF800;

// Line pattern 0x0F, and table 0 (its patterns 254 and 255 have no bits of their own).
inline const UCHAR kDash0F[1] = {0x0F};
inline const UCHAR kTable0[256 * 8] = {};

// Palette entry n is 0x0100 * n + n.
inline const UINT16* Palette()
{
  static UINT16 p[256];
  for (int i = 0; i < 256; i++) p[i] = (UINT16)(0x0101 * i);
  return p;
}

struct Canvas {
  SINT w, h;
  std::vector<UINT32> words;
  GR_CONTEXT gc{};

  Canvas(SINT width, SINT height, GL_COLOUR fill = BACKGROUND) : w(width), h(height)
  {
    const size_t n = (size_t)((width + 1) / 2) * (size_t)height;
    words.assign(n + 2 * GUARD_WORDS, GUARD);
    for (size_t i = 0; i < n; i++) words[GUARD_WORDS + i] = fill * 0x10001u;
    gr_InitGC(&gc, PIXELDIM{width, height}, (VSCREENPTR)(words.data() + GUARD_WORDS));
    gr_SetPatternStatus(&gc, FALSE);
    gr_SetColorPalette(Palette());
    gr_SetColor(&gc, (SINT)(GR_DIRECT_COLOUR | INK));
  }
  UINT32* Data() { return words.data() + GUARD_WORDS; }
  GL_COLOUR At(SINT col, SINT row) const
  {
    const UINT32 v = words[GUARD_WORDS + (size_t)row * (size_t)((w + 1) / 2) + (size_t)col / 2];
    return (col & 1) ? v >> 16 : v & 0xFFFF;
  }
  GL_COLOUR AtXY(SINT x, SINT y) const { return At(x, h - 1 - y); }
  bool Set(SINT col, SINT row) const { return At(col, row) != BACKGROUND; }
  bool SetXY(SINT x, SINT y) const { return Set(x, h - 1 - y); }
  bool GuardsIntact() const
  {
    for (size_t i = 0; i < GUARD_WORDS; i++)
      if (words[i] != GUARD || words[words.size() - 1 - i] != GUARD) return false;
    return true;
  }
  // Columns of one row that are not background, as "0,1,2".
  std::string Row(SINT row) const
  {
    std::string s;
    for (SINT c = 0; c < w; c++)
      if (Set(c, row)) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
  }
  int Count() const
  {
    int n = 0;
    for (SINT r = 0; r < h; r++)
      for (SINT c = 0; c < w; c++) n += Set(c, r);
    return n;
  }
  // Pixels written outside the given rectangle (columns l..r, rows t..b).
  int Outside(SINT l, SINT t, SINT r, SINT b) const
  {
    int n = 0;
    for (SINT y = 0; y < h; y++)
      for (SINT c = 0; c < w; c++)
        if ((c < l || c > r || y < t || y > b) && Set(c, y)) n++;
    return n;
  }
};

}  // namespace gl_test
