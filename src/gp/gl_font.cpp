// The font rack, the six built-in fixed-width fonts, and the printing and measuring of text:
// glyphs upright or turned a quarter, zoomed, placed along any printing direction.
#include <math.h>

#include "gl_int.h"
#include "l_bytes.h"

namespace gl {
FONT* fonts[GR_FONT_SLOTS];
}  // namespace gl

using namespace gl;

constexpr U32 FIRST_RECORD = 1028;

// ---- the built-in fonts

static SINT s_init(FONT* f, const char* name, const UCHAR* table, SINT w, SINT h, SINT block, SINT row, SINT descender)
{
  if (!f) return 1;
  // At most 19 characters and the terminating zero.
  memset(f->FontDescr, 0, sizeof f->FontDescr);
  memcpy(f->FontDescr, name, std::min(strlen(name), sizeof f->FontDescr - 1));
  f->TablePtr = table;
  f->PixWidth = w, f->PixHeight = h;
  f->BlockSize = block, f->RowSize = row;
  f->FirstChar = 0, f->LastChar = 255;
  f->Descender = descender;
  return 0;
}

SINT fnt_INIT_Vavudiziz06x09(FONT* f) { return s_init(f, "Vavudiziz06x09", glyphs06x09, 6, 9, 10, 1, 2); }
SINT fnt_INIT_Vavudiziz06x11(FONT* f) { return s_init(f, "Vavudiziz06x11", glyphs06x11, 6, 11, 12, 1, 2); }
SINT fnt_INIT_Vavudiziz09x15(FONT* f) { return s_init(f, "Vavudiziz09x15", glyphs09x15, 9, 15, 31, 2, 3); }
SINT fnt_INIT_Vavudiziz12x17_OldEy(FONT* f) { return s_init(f, "Vavudiziz12x17_OldEy", glyphs12x17, 12, 17, 35, 2, 4); }
SINT fnt_INIT_Vavudiziz12x21_OldEy(FONT* f) { return s_init(f, "Vavudiziz12x21_OldEy", glyphs12x21, 12, 21, 43, 2, 4); }
SINT fnt_INIT_Vavudiziz18x29_OldEy(FONT* f) { return s_init(f, "Vavudiziz18x29_OldEy", glyphs18x29, 18, 29, 88, 3, 6); }

// ---- the rack and the text attributes

static bool s_slot(SINT slot) { return slot >= 0 && slot < GR_FONT_SLOTS; }

ERRORCODE gr_AddFont(FONT* font, SINT slot)
{
  if (!s_slot(slot)) return GR_BAD_FONT;
  fonts[slot] = font;
  return GP_SUCCESS;
}

ERRORCODE gr_SetFontType(GRCONTEXTPTR gc, SINT slot)
{
  if (!s_slot(slot)) return GR_BAD_FONT;
  gc->fntattrib.Ftyp = slot;
  gc->fntattrib.Fptr = fonts[slot];
  return GP_SUCCESS;
}

ERRORCODE gr_SetFontZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy)
{
  gc->fntattrib.zx = zx;
  gc->fntattrib.zy = zy;
  return GP_SUCCESS;
}

ERRORCODE gr_SetFontDirection(GRCONTEXTPTR gc, PRINTDIR direction)
{
  gc->fntattrib.fntdir = direction;
  return GP_SUCCESS;
}

ERRORCODE gr_SetPrintingDirection(GRCONTEXTPTR gc, SINT degrees)
{
  if (degrees < 0 || degrees > 359) return GR_BAD_DIRECTION;
  gc->PrintDir = degrees;
  return GP_SUCCESS;
}

SINT gr_GetFontWidth(SINT slot) { return s_slot(slot) && fonts[slot] ? fonts[slot]->PixWidth : 0; }
SINT gr_GetFontHeight(SINT slot) { return s_slot(slot) && fonts[slot] ? fonts[slot]->PixHeight : 0; }
SINT gr_GetFontDescender(SINT slot) { return s_slot(slot) && fonts[slot] ? fonts[slot]->Descender : 0; }

// ---- glyphs

// A font whose records can be read as its fields describe them.
static bool s_usable(const FONT* f)
{
  return f && f->TablePtr && f->PixWidth >= 0 && f->PixHeight >= 1 && f->RowSize >= 1 && f->BlockSize >= 1 &&
         (S64)f->BlockSize >= 1 + (S64)f->PixHeight * f->RowSize;
}

struct Glyph {
  const UCHAR* rows;  // the bottom row first
  SINT width;
};

// The glyph of a code. A table carries no size, so an offset is followed only when it names a
// record of the largest table the layout allows (the first record and one per code); a record
// whose width does not fit its rows is not followed either: the code prints as the first record.
static Glyph s_glyph(const FONT* f, UCHAR code)
{
  const UCHAR* t = f->TablePtr;
  const UCHAR* p = t + 4 * (size_t)(UCHAR)(code - f->FirstChar);
  const U32 off = L_BYTES_u32GetLE(p);
  const U32 records = 257;
  const bool onGrid = off >= FIRST_RECORD && (off - FIRST_RECORD) % (U32)f->BlockSize == 0 &&
                      (off - FIRST_RECORD) / (U32)f->BlockSize < records;
  const UCHAR* r = t + (onGrid ? off : FIRST_RECORD);
  if (r[0] > f->RowSize * 8) r = t + FIRST_RECORD;
  SINT w = r[0];
  w = std::min({w, f->PixWidth, f->RowSize * 8});
  return Glyph{r + 1, w};
}

static inline bool s_ink(const FONT* f, const Glyph& g, SINT k, SINT j)
{
  return (g.rows[(size_t)k * (size_t)f->RowSize + (size_t)(j >> 3)] >> (j & 7)) & 1;
}

static inline void s_put(GRCONTEXTPTR gc, S64 col, S64 row, GL_COLOUR c) { putAt(rowWords(gc, (SINT)row), col, c, gc->mode); }

// Draws one glyph pixel block by block; false when some of it lay outside the clip rectangle.
template <typename Place>
static bool s_draw(GRCONTEXTPTR gc, const FONT* f, const Glyph& g, SINT zx, SINT zy, Place place)
{
  const GL_COLOUR ink = gc->colour, paper = paletteColour(0);
  const bool opaque = !gc->transpflag;
  bool inside = true;
  for (SINT k = 0; k < f->PixHeight; k++)
    for (SINT j = 0; j < g.width; j++) {
      const bool set = s_ink(f, g, k, j);
      if (!set && !opaque) continue;
      for (SINT b = 0; b < zy; b++)
        for (SINT a = 0; a < zx; a++) {
          S64 col, row;
          place((S64)j * zx + a, (S64)k * zy + b, &col, &row);
          if (!inClip(gc, col, row)) {
            inside = false;
            continue;
          }
          if (gc->vsptr) s_put(gc, col, row, set ? ink : paper);
        }
    }
  return inside;
}

ERRORCODE gf_PrintFastChar(GRCONTEXTPTR gc, UCHAR code)
{
  const FONT* f = gc->fntattrib.Fptr;
  if (!s_usable(f)) return GR_BAD_FONT;
  const Glyph g = s_glyph(f, code);
  const S64 x = gc->cp.px, y = gc->cp.py;
  bool inside = true;
  if (wholeInClip(gc, x, y - (f->PixHeight - 1), x + g.width - 1, y)) {
    // The common case: the cell wholly inside, row by row without further tests.
    const GL_COLOUR ink = gc->colour, paper = paletteColour(0);
    const bool opaque = !gc->transpflag;
    for (SINT k = 0; k < f->PixHeight; k++) {
      UINT32* words = rowWords(gc, (SINT)(y - k));
      const UCHAR* bits = g.rows + (size_t)k * (size_t)f->RowSize;
      for (SINT j = 0; j < g.width; j++) {
        const bool set = (bits[j >> 3] >> (j & 7)) & 1;
        if (set || opaque) putAt(words, x + j, set ? ink : paper, gc->mode);
      }
    }
  } else {
    inside = s_draw(gc, f, g, 1, 1, [&](S64 u, S64 v, S64* col, S64* row) { *col = x + u, *row = y - v; });
  }
  gc->cp.px = saturate(x + g.width);
  return inside ? GP_SUCCESS : GR_CLIPPED;
}

ERRORCODE gf_PrintChar(GRCONTEXTPTR gc, UCHAR code)
{
  const FONT* f = gc->fntattrib.Fptr;
  if (!s_usable(f)) return GR_BAD_FONT;
  const Glyph g = s_glyph(f, code);
  const FONTATTRIB& a = gc->fntattrib;
  const SINT zx = a.zx ? a.zx : 1, zy = a.zy ? a.zy : 1;
  const S64 x = gc->cp.px, y = gc->cp.py;
  bool inside;
  switch (a.fntdir) {
    case 2:  // a quarter turn anticlockwise: glyph columns go up, glyph rows go left
      inside = s_draw(gc, f, g, zx, zy, [&](S64 u, S64 v, S64* col, S64* row) { *col = x - v, *row = y - u; });
      gc->cp.py = saturate(y - (S64)zx * g.width);
      break;
    case 3:  // a quarter turn clockwise: glyph columns go down, glyph rows go right
      inside = s_draw(gc, f, g, zx, zy, [&](S64 u, S64 v, S64* col, S64* row) { *col = x + v, *row = y + u; });
      gc->cp.py = saturate(y + (S64)zx * g.width);
      break;
    default:
      inside = s_draw(gc, f, g, zx, zy, [&](S64 u, S64 v, S64* col, S64* row) { *col = x + u, *row = y - v; });
      if (a.fntdir == 1) gc->cp.py = saturate(y + (S64)zy * f->PixHeight);
      else if (gc->PrintDir != 0) gf_ComputeNewCurPosInHorMode(gc, zx * g.width, zy * f->PixHeight);
      else gc->cp.px = saturate(x + (S64)zx * g.width);
      break;
  }
  return inside ? GP_SUCCESS : GR_CLIPPED;
}

void gf_ComputeNewCurPosInHorMode(GRCONTEXTPTR gc, SINT w, SINT h)
{
  const SINT d = gc->PrintDir;
  const DOUBLE rad = d * 0.017453292519944003;
  const DOUBLE t = fabs(tan(rad));
  // The angle between the direction and the horizontal, and the cell's diagonal angle.
  const SINT e = d % 180;
  const DOUBLE fromHorizontal = (e <= 90 ? e : 180 - e), diagonal = atan2((DOUBLE)h, (DOUBLE)w) * 57.29577951308;
  S64 dx, dy;
  if (d == 90 || d == 270) {
    dx = 0, dy = h;
  } else if (fromHorizontal <= diagonal) {
    dx = w, dy = (S64)(w * t + 0.5);
  } else {
    dy = h, dx = (S64)(h / t + 0.5);
  }
  if (d > 90 && d < 270) dx = -dx;
  if (d > 180) dy = -dy;
  gc->cp.px = saturate(gc->cp.px + dx);
  gc->cp.py = saturate(gc->cp.py - dy);
}

// ---- texts

ERRORCODE gr_PrintString(GRCONTEXTPTR gc, const char* text)
{
  if (!s_usable(gc->fntattrib.Fptr)) return GR_BAD_FONT;
  if (!text || !*text) return GP_SUCCESS;
  const FONTATTRIB& a = gc->fntattrib;
  ERRORCODE r = GP_SUCCESS;
  if (a.fntdir == 0 && a.zx <= 1 && a.zy <= 1 && gc->PrintDir == 0) {
    for (const char* p = text; *p; p++)
      if ((r = gf_PrintFastChar(gc, (UCHAR)*p)) < 0x10000000u) break;
    return r;
  }
  const size_t n = strlen(text);
  const bool reversed = a.fntdir == 0 && gc->PrintDir >= 90 && gc->PrintDir <= 269;
  for (size_t i = 0; i < n; i++)
    if ((r = gf_PrintChar(gc, (UCHAR)text[reversed ? n - 1 - i : i])) < 0x10000000u) break;
  return r;
}

ERRORCODE gr_StringPixelDim(GRCONTEXTPTR gc, const char* text, PIXELDIM* dim)
{
  const FONT* f = gc->fntattrib.Fptr;
  if (!s_usable(f)) return GR_BAD_FONT;
  if (gc->fntattrib.fntdir != 0 || gc->PrintDir != 0) return GR_BAD_DIRECTION;
  const SINT zx = gc->fntattrib.zx ? gc->fntattrib.zx : 1, zy = gc->fntattrib.zy ? gc->fntattrib.zy : 1;
  S64 w = 0;
  for (const char* p = text; p && *p; p++) w += (S64)zx * s_glyph(f, (UCHAR)*p).width;
  *dim = PIXELDIM{saturate(w), saturate((S64)zy * f->PixHeight)};
  return GP_SUCCESS;
}

SINT gf_GetPStrLen(GRCONTEXTPTR gc, const FONT* f, const char* text, char kind)
{
  size_t n;
  const char* p = text;
  if (kind == 's' || kind == 'S') n = text ? strlen(text) : 0;
  else if (kind == 'l' || kind == 'L') {
    // the count byte, then as many characters, or fewer where the text ends before them
    n = text ? strnlen(text + 1, (UCHAR)*text) : 0;
    if (text) p++;
  } else return -1;
  if (!s_usable(f)) return 0;
  const SINT zx = gc && gc->fntattrib.zx ? gc->fntattrib.zx : 1;
  S64 w = 0;
  for (size_t i = 0; i < n; i++) w += (S64)zx * s_glyph(f, (UCHAR)p[i]).width;
  return saturate(w);
}

SINT gr_GetPStrLen(GRCONTEXTPTR gc, const char* text, char kind) { return gf_GetPStrLen(gc, gc->fntattrib.Fptr, text, kind); }
