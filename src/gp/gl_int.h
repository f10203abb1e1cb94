// The raster library's shared internals: the process-wide palette and pattern table, pixel
// addressing, the raster operations on word halves and spans, and saturating conversions.
#pragma once

#include <string.h>

#include <algorithm>

#include "gp_gl.h"

namespace gl {

// One pattern table: its first pattern, the size of each and its bytes. Filled when data is
// not null and the sizes are at least 1.
struct PatternEntry {
  const UCHAR* data;
  SINT width, height, bytes;
};

extern const UINT16* palette;
extern PatternEntry patterns[GR_PATTERN_TYPES];

inline SINT saturate(S64 v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF - 1 ? -0x7FFFFFFF - 1 : (SINT)v; }
// y counted from the bottom to a row counted from the top, and back.
inline SINT rowOf(const GR_CONTEXT* gc, SINT y) { return saturate((S64)gc->pixdim.ph - 1 - y); }

inline bool inClip(const GR_CONTEXT* gc, S64 col, S64 row)
{
  return col >= gc->cliporig.px && col <= gc->cliplim.px && row >= gc->cliporig.py && row <= gc->cliplim.py;
}
inline bool inBuffer(const GR_CONTEXT* gc, S64 col, S64 row)
{
  return gc->vsptr && col >= 0 && row >= 0 && col < gc->pixdim.pw && row < gc->pixdim.ph;
}
inline UINT32* rowWords(const GR_CONTEXT* gc, SINT row) { return (UINT32*)gc->vsptr + (size_t)row * (size_t)gc->scrdim.rowsize; }

// The raster operation on the bits of 'mask' in one word: c holds the colour in those bits.
inline void apply(UINT32* w, UINT32 c, UINT32 mask, UCHAR mode)
{
  switch (mode) {
    case GR_MODE_REPLACE: *w = (*w & ~mask) | (c & mask); break;
    case GR_MODE_AND: *w &= c | ~mask; break;
    case GR_MODE_OR: *w |= c & mask; break;
    case GR_MODE_XOR: *w ^= c & mask; break;
    default: break;
  }
}

// Columns a to b (inclusive, a <= b, both inside the row) of one row of words in colour c.
void span(UINT32* row, SINT a, SINT b, GL_COLOUR c, UCHAR mode);

// The context's pattern is in force: on, with a selected pattern of a filled table.
inline bool patternInForce(const GR_CONTEXT* gc) { return gc->ptrnattrib.status && gc->ptrnattrib.ptr; }
inline bool specialLine(const GR_CONTEXT* gc, UCHAR index)
{
  return patternInForce(gc) && gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == index;
}
inline bool brushInForce(const GR_CONTEXT* gc) { return gc->DrTool == BRUSH && gc->PixelSize > 1; }

// The brush square (side 2 * (size - 1) + 1) around a pixel, cut to the clip rectangle.
void brushSquare(GRCONTEXTPTR gc, SINT col, SINT row);
// One pixel: the brush square when the brush is in force, else the pixel; cut to the clip
// rectangle. False when it lay outside.
bool paint(GRCONTEXTPTR gc, S64 col, S64 row);
// Rows r0 to r1 of column col (any order), and columns c0 to c1 of row row, cut to the clip
// rectangle and the buffer.
void clippedColumn(GRCONTEXTPTR gc, S64 col, S64 r0, S64 r1);
inline void clippedRow(GRCONTEXTPTR gc, S64 row, S64 c0, S64 c1)
{
  if (c0 > c1) std::swap(c0, c1);
  if (row < gc->cliporig.py || row > gc->cliplim.py || row < 0 || row >= gc->pixdim.ph || !gc->vsptr) return;
  if (c0 < gc->cliporig.px) c0 = gc->cliporig.px;
  if (c0 < 0) c0 = 0;
  if (c1 > gc->cliplim.px) c1 = gc->cliplim.px;
  if (c1 >= gc->pixdim.pw) c1 = (S64)gc->pixdim.pw - 1;
  if (c0 <= c1) span(rowWords(gc, (SINT)row), (SINT)c0, (SINT)c1, gc->colour, gc->mode);
}

}  // namespace gl
