// The process-wide bitmap tables and the printing of 16-colour pictures in four directions, with
// zoom and a transparent value.
#include "gl_int.h"

namespace gl {
BitmapEntry bitmaps[GR_BITMAP_TYPES];
}  // namespace gl

using namespace gl;

ERRORCODE gr_InitBitmap(GRCONTEXTPTR gc, const UCHAR* data, BMAPTYPE type, PIXELDIM size, SINT bytes)
{
  // A type beyond the table, or an entry without pixels, is not stored: printing from it then
  // draws nothing.
  if (type >= GR_BITMAP_TYPES) return GP_SUCCESS;
  const bool usable = data && size.pw >= 1 && size.ph >= 1 && bytes >= size.ph && bytes / size.ph >= (size.pw + 1) / 2;
  bitmaps[type] = usable ? BitmapEntry{data, size.pw, size.ph, bytes, bytes / size.ph} : BitmapEntry{nullptr, 0, 0, 0, 0};
  if (gc) {
    gc->bmpattrib.type = type;
    gc->bmpattrib.index = 0;
    gc->bmpattrib.ptr = bitmaps[type].data;
    gc->bmpattrib.zx = gc->bmpattrib.zy = 1;
    gc->bmpattrib.bmpdir = 0;
  }
  return GP_SUCCESS;
}

ERRORCODE gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy)
{
  gc->bmpattrib.zx = zx;
  gc->bmpattrib.zy = zy;
  return GP_SUCCESS;
}

ERRORCODE gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction)
{
  gc->bmpattrib.bmpdir = direction;
  return GP_SUCCESS;
}

// The selected table when it was filled, with the picture pointer set.
static const BitmapEntry* s_selected(const GR_CONTEXT* gc)
{
  const BITMAPATTRIB& b = gc->bmpattrib;
  if (b.type >= GR_BITMAP_TYPES || !bitmaps[b.type].data || !b.ptr) return nullptr;
  return &bitmaps[b.type];
}

static inline UCHAR s_value(const UCHAR* row, SINT j) { return (UCHAR)((j & 1) ? row[j >> 1] & 0x0F : row[j >> 1] >> 4); }

// The pixel values' colours (palette entries 0 to 15) and which are skipped.
struct Inks {
  GL_COLOUR colour[16];
  bool skip[16];
  explicit Inks(const GR_CONTEXT* gc)
  {
    for (SINT v = 0; v < 16; v++) {
      colour[v] = paletteColour(v);
      skip[v] = gc->transpflag && gc->bmpattrib.transpcolour == (GL_COLOUR)v;
    }
  }
};

static inline void s_put(GRCONTEXTPTR gc, S64 col, S64 row, GL_COLOUR c)
{
  if (inBuffer(gc, col, row)) putAt(rowWords(gc, (SINT)row), col, c, gc->mode);
}

ERRORCODE gf_PrintFastBitmap(GRCONTEXTPTR gc)
{
  const BitmapEntry* e = s_selected(gc);
  if (!e) return GR_CLIPPED;
  const Inks inks(gc);
  const UCHAR* data = gc->bmpattrib.ptr;
  const S64 x = gc->cp.px, y = gc->cp.py;
  if (wholeInClip(gc, x, y - (e->height - 1), x + e->width - 1, y)) {
    // The common case: the picture wholly inside, row by row without further tests.
    for (SINT i = 0; i < e->height; i++) {
      const UCHAR* src = data + (size_t)i * (size_t)e->rowbytes;
      UINT32* words = rowWords(gc, (SINT)(y - i));
      for (SINT j = 0; j < e->width; j++) {
        const UCHAR v = s_value(src, j);
        if (!inks.skip[v]) putAt(words, x + j, inks.colour[v], gc->mode);
      }
    }
    return GP_SUCCESS;
  }
  bool clipped = false;
  for (SINT i = 0; i < e->height; i++) {
    const UCHAR* src = data + (size_t)i * (size_t)e->rowbytes;
    const S64 row = (S64)gc->cp.py - i;
    const bool rowIn = row >= gc->cliporig.py && row <= gc->cliplim.py;
    for (SINT j = 0; j < e->width; j++) {
      const UCHAR v = s_value(src, j);
      if (inks.skip[v]) continue;
      const S64 col = (S64)gc->cp.px + j;
      if (!rowIn || col < gc->cliporig.px || col > gc->cliplim.px) {
        clipped = true;
        continue;
      }
      s_put(gc, col, row, inks.colour[v]);
    }
  }
  return clipped ? GR_CLIPPED : GP_SUCCESS;
}

ERRORCODE gf_PrintBitmap(GRCONTEXTPTR gc)
{
  const BitmapEntry* e = s_selected(gc);
  if (!e) return GR_CLIPPED;
  const Inks inks(gc);
  const BITMAPATTRIB& b = gc->bmpattrib;
  const UCHAR dir = b.bmpdir > 3 ? 1 : b.bmpdir;
  // A zoom of 0 counts as 1.
  const SINT zx = b.zx ? b.zx : 1, zy = b.zy ? b.zy : 1;
  const S64 x = gc->cp.px, y = gc->cp.py;
  bool clipped = false;
  for (SINT i = 0; i < e->height; i++) {
    const UCHAR* src = b.ptr + (size_t)i * (size_t)e->rowbytes;
    for (SINT j = 0; j < e->width; j++) {
      const UCHAR v = s_value(src, j);
      if (inks.skip[v]) continue;
      for (SINT dv = 0; dv < zy; dv++)
        for (SINT du = 0; du < zx; du++) {
          // u along the picture's columns, v along its rows (up in direction 0).
          const S64 u = (S64)j * zx + du, w = (S64)i * zy + dv;
          S64 col, row;
          switch (dir) {
            case 0: col = x + u, row = y - w; break;
            case 1: col = x + w, row = y + u; break;
            case 2: col = x - u, row = y + w; break;
            default: col = x - w, row = y - u; break;
          }
          if (!inClip(gc, col, row)) {
            clipped = true;
            continue;
          }
          s_put(gc, col, row, inks.colour[v]);
        }
    }
  }
  return clipped ? GR_CLIPPED : GP_SUCCESS;
}

ERRORCODE gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX n)
{
  // A table never filled is not read: nothing is drawn.
  if (type >= GR_BITMAP_TYPES || !bitmaps[type].data) return GR_CLIPPED;
  const BitmapEntry& e = bitmaps[type];
  BITMAPATTRIB& b = gc->bmpattrib;
  b.type = type;
  b.index = n;
  b.ptr = e.data + (size_t)n * (size_t)e.bytes;
  const bool unzoomed = b.zx <= 1 && b.zy <= 1;
  return b.bmpdir == 0 && unzoomed ? gf_PrintFastBitmap(gc) : gf_PrintBitmap(gc);
}
