// The graphics context: buffer geometry, colours and the palette, the raster operation, the
// clip rectangle, the pen, the drawing tool and single pixels.
#include "gl_int.h"

namespace gl {
// One table shared by every context. Only the pointer is kept, so the caller's array must stay
// alive while colours are looked up in it.
const UINT16* palette = nullptr;
}  // namespace gl

using namespace gl;

ERRORCODE gr_InitGC(GRCONTEXTPTR gc, PIXELDIM size, VSCREENPTR buffer)
{
  // A negative size is taken as empty: nothing can then be drawn.
  const SINT w = size.pw > 0 ? size.pw : 0, h = size.ph > 0 ? size.ph : 0;
  gc->vsptr = buffer;
  gc->npix = 2;
  gc->pixdim = PIXELDIM{w, h};
  // Two 16-bit pixels share a 32-bit word and a row starts on a new word: a width of 5 gives a
  // rowsize of 3 words, 12 bytes in nbytes.
  gc->scrdim = SCREENDIM{(SINT)(((S64)w + 1) / 2), h};
  gc->nbytes = (UINT32)((U64)gc->scrdim.rowsize * (U64)h * 4u);
  // Positions are kept as buffer rows counted from the top, so this is the top left corner,
  // logical y = h - 1.
  gc->cp = PIXELPOS{0, 0};
  gc->colour = 0xFFFF;
  gc->mode = GR_MODE_REPLACE;
  gc->transpflag = 0;
  gc->cliporig = PIXELPOS{0, 0};
  // For an empty size the limits become -1, below the origin, so inClip fails for every pixel.
  gc->cliplim = PIXELPOS{w - 1, h - 1};
  gc->status = GC_VIRTUAL;
  gc->fntattrib.Ftyp = 0;
  gc->fntattrib.Fptr = nullptr;
  gc->fntattrib.fntdir = 0;
  gc->fntattrib.zx = gc->fntattrib.zy = 1;
  gc->fntattrib.dimension = 0;
  gc->fntattrib.dotflag = 0;
  gc->PixelSize = 1;
  gc->DrTool = STD_PEN;
  gc->PrintDir = 0;
  return GP_SUCCESS;
}

ERRORCODE gr_SetColorPalette(const UINT16* pal)
{
  // Contexts hold looked-up colours, not indices: a new palette changes nothing until gr_SetColor
  // is called again.
  palette = pal;
  return GP_SUCCESS;
}

ERRORCODE gr_SetPaletteEntry(SINT, GL_COLOUR) { return GP_SUCCESS; }

// A negative value is a direct colour with its sign bit removed: the bits 0x8000F800 give 0xF800.
// Any other value indexes the palette unchecked, so it must lie within the table.
ERRORCODE gr_SetColor(GRCONTEXTPTR gc, SINT colour)
{
  // Without a palette a palette colour is 0.
  gc->colour = colour < 0 ? (GL_COLOUR)colour & 0x7FFFFFFFu : palette ? palette[colour] : 0;
  return GP_SUCCESS;
}

GL_COLOUR gr_GetColor(GRCONTEXTPTR gc) { return gc->colour; }

ERRORCODE gr_SetGMode(GRCONTEXTPTR gc, UCHAR mode)
{
  gc->mode = mode;
  // The mode is stored even when the clash with the brush is reported; gr_SetDrawingTool reports
  // the same pair when the tool comes second.
  return mode == GR_MODE_XOR && gc->DrTool == BRUSH ? GR_XOR_BRUSH : GP_SUCCESS;
}

ERRORCODE gr_SetDrawingTool(GRCONTEXTPTR gc, DRAWING_TOOL tool)
{
  gc->DrTool = tool;
  return tool == BRUSH && gc->mode == GR_MODE_XOR ? GR_BRUSH_XOR : GP_SUCCESS;
}

ERRORCODE gr_SetPixelSize(GRCONTEXTPTR gc, SINT n)
{
  // Sizes below 1 would make the brush reach, PixelSize - 1, negative.
  if (n < 1) return GR_BAD_PEN_SIZE;
  gc->PixelSize = n;
  return GP_SUCCESS;
}

ERRORCODE gr_SetClipArea(GRCONTEXTPTR gc, SINT x, SINT y, SINT w, SINT h)
{
  S64 left = x, right = (S64)x + w - 1;
  // y counts from the bottom: with ph = 100, y = 10 and h = 20, the rows are 70 to 89.
  S64 bottom = (S64)gc->pixdim.ph - 1 - y, top = bottom - h + 1;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  bool clamped = false;
  auto atMost = [&](S64& v, S64 limit) {
    if (v > limit) v = limit, clamped = true;
  };
  auto atLeast = [&](S64& v, S64 limit) {
    if (v < limit) v = limit, clamped = true;
  };
  atMost(right, (S64)gc->pixdim.pw - 1);
  atMost(bottom, (S64)gc->pixdim.ph - 1);
  atLeast(left, 0);
  atLeast(top, 0);
  // A rectangle wholly outside keeps its order reversed and draws nothing.
  gc->cliporig = PIXELPOS{saturate(left), saturate(top)};
  gc->cliplim = PIXELPOS{saturate(right), saturate(bottom)};
  return clamped ? GR_CLIPPED : GP_SUCCESS;
}

ERRORCODE gr_SetAbsPenPos(GRCONTEXTPTR gc, SINT x, SINT y)
{
  // The pen moves even when the result is GR_CLIPPED, so later relative moves start from the
  // outside point.
  gc->cp = PIXELPOS{x, rowOf(gc, y)};
  return inClip(gc, gc->cp.px, gc->cp.py) ? GP_SUCCESS : GR_CLIPPED;
}

ERRORCODE gr_SetRelPenPos(GRCONTEXTPTR gc, SINT dx, SINT dy)
{
  gc->cp = PIXELPOS{saturate((S64)gc->cp.px + dx), saturate((S64)gc->cp.py - dy)};
  return inClip(gc, gc->cp.px, gc->cp.py) ? GP_SUCCESS : GR_CLIPPED;
}

ERRORCODE gr_GetLogicPosition(GRCONTEXTPTR gc, PIXELPOS* pos)
{
  *pos = PIXELPOS{gc->cp.px, rowOf(gc, gc->cp.py)};
  return GP_SUCCESS;
}

ERRORCODE gr_SetVideoGraphMode(GRCONTEXTPTR gc)
{
  gc->status = GC_PHYSICAL;
  return GP_SUCCESS;
}

ERRORCODE gr_ResetVideoGraphMode(GRCONTEXTPTR gc)
{
  gc->status = GC_VIRTUAL;
  return GP_SUCCESS;
}

// One flag serves both pictures and text: bitmaps skip the pixel value equal to colour (a value 0
// to 15, not a palette colour), while glyphs leave their background unpainted.
ERRORCODE gr_SetTranspAttr(GRCONTEXTPTR gc, SINT flag, GL_COLOUR colour)
{
  gc->transpflag = flag;
  gc->bmpattrib.transpcolour = colour;
  return GP_SUCCESS;
}

ERRORCODE gr_SetPixel(GRCONTEXTPTR gc, SINT x, SINT y)
{
  gc->cp = PIXELPOS{x, rowOf(gc, y)};
  if (!inClip(gc, gc->cp.px, gc->cp.py)) return GR_CLIPPED;
  // A pixel outside the clip rectangle has returned by now, so it never consults the pattern.
  if (gc->ptrnattrib.status && !gf_CheckPattern(gc)) return GP_SUCCESS;
  paint(gc, gc->cp.px, gc->cp.py);
  return GP_SUCCESS;
}

void gf_SetBit(VSCREENPTR word, SINT shift, GL_COLOUR colour, UCHAR mode)
{
  // Even columns lie in the low half of the word, odd ones in the high half.
  const UINT32 s = shift == 16 ? 16 : 0;
  apply((UINT32*)word, (colour & 0xFFFFu) << s, 0xFFFFu << s, mode);
}

// Outside the buffer nothing is written.
void gf_PutPixel(GRCONTEXTPTR gc, SINT col, SINT row)
{
  if (!inBuffer(gc, col, row)) return;
  gf_SetBit((VSCREENPTR)(rowWords(gc, row) + col / 2), (col & 1) * 16, gc->colour, gc->mode);
}

GL_COLOUR gf_GetPixel(GRCONTEXTPTR gc, SINT col, SINT row)
{
  // The 0 returned outside the buffer cannot be told from a stored pixel of 0.
  if (!inBuffer(gc, col, row)) return 0;
  return (rowWords(gc, row)[col / 2] >> ((col & 1) * 16)) & 0xFFFFu;
}

namespace gl {

void brushSquare(GRCONTEXTPTR gc, SINT col, SINT row)
{
  const S64 r = (S64)gc->PixelSize - 1;
  for (S64 y = row - r; y <= row + r; y++) clippedRow(gc, y, col - r, col + r);
}

bool paint(GRCONTEXTPTR gc, S64 col, S64 row)
{
  if (brushInForce(gc)) {
    const S64 r = (S64)gc->PixelSize - 1;
    for (S64 y = row - r; y <= row + r; y++) clippedRow(gc, y, col - r, col + r);
    // The result speaks for the centre only: a square centred just outside can still have painted
    // pixels inside.
    return inClip(gc, col, row);
  }
  if (!inClip(gc, col, row)) return false;
  gf_PutPixel(gc, (SINT)col, (SINT)row);
  return true;
}

void clippedColumn(GRCONTEXTPTR gc, S64 col, S64 r0, S64 r1)
{
  if (r0 > r1) std::swap(r0, r1);
  // The clip rectangle alone does not bound the write, so the buffer's own limits are applied too
  // before any address is formed.
  r0 = std::max<S64>({r0, gc->cliporig.py, 0});
  r1 = std::min<S64>({r1, gc->cliplim.py, (S64)gc->pixdim.ph - 1});
  if (r0 > r1 || col < gc->cliporig.px || col > gc->cliplim.px || col < 0 || col >= gc->pixdim.pw || !gc->vsptr) return;
  // the context's fields in locals: the pixels' stores may alias them
  const GL_COLOUR c = gc->colour;
  const UCHAR mode = gc->mode;
  const size_t stride = (size_t)gc->scrdim.rowsize;
  UINT32* row = rowWords(gc, (SINT)r0);
  for (S64 r = r0; r <= r1; r++, row += stride) putAt(row, col, c, mode);
}

}  // namespace gl
