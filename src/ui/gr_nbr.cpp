// Vendor chart library, least forms of its bitmap calls (see the header). Weak so that the
// owner's real ones win.
#include "gr_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM ERRORCODE gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy)
{
  gc->bmpattrib.zx = zx, gc->bmpattrib.zy = zy;
  return GP_SUCCESS;
}

LEAST_FORM ERRORCODE gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction)
{
  gc->bmpattrib.bmpdir = direction;
  return GP_SUCCESS;
}

// Placeholders of the port-service symbols: a port a ring with a cross (27 pixels), a tide
// station a diamond, a current station an arrow up (21 pixels).
static bool s_portSymbolPixel(S32 nBitmap, S32 x, S32 y)
{
  if (nBitmap == GR_BITMAP_PORT) {
    const S32 d = (x - 13) * (x - 13) + (y - 13) * (y - 13);
    return (d >= 121 && d <= 169) || (x == 13 && y >= 4 && y <= 22) || (y == 13 && x >= 4 && x <= 22);
  }
  const S32 dx = x > 10 ? x - 10 : 10 - x, dy = y > 10 ? y - 10 : 10 - y;
  if (nBitmap == GR_BITMAP_TIDE) return dx + dy == 10 || dx + dy == 9;
  return (dx <= 1 && y <= 16) || (y >= 12 && dx <= 20 - y && dx >= 18 - y);
}

// One symbol pixel, x right and y up from the pen, cut to the clip rectangle.
static void s_put(GRCONTEXTPTR gc, S32 x, S32 y)
{
  const S64 col = (S64)gc->cp.px + x, row = (S64)gc->cp.py - y;
  if (col >= gc->cliporig.px && col <= gc->cliplim.px && row >= gc->cliporig.py && row <= gc->cliplim.py)
    gf_PutPixel(gc, (SINT)col, (SINT)row);
}

// The track points: a 3 x 3 dot in the context colour, the current track's filled, a stored
// track's a ring. The port-service symbols in dark blue.
LEAST_FORM ERRORCODE gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX)
{
  gc->bmpattrib.type = type;
  if (type >= GR_BITMAP_PORT && type <= GR_BITMAP_CURRENT) {
    const GL_COLOUR saved = gc->colour;
    gc->colour = 0x0151;  // RGB 0, 40, 140
    const S32 n = type == GR_BITMAP_PORT ? 27 : 21;
    for (S32 y = 0; y < n; y++)
      for (S32 x = 0; x < n; x++)
        if (s_portSymbolPixel(type, x, y)) s_put(gc, x, y);
    gc->colour = saved;
    return GP_SUCCESS;
  }
  if (type != GR_BITMAP_CRUMB_CURRENT && type != GR_BITMAP_CRUMB_STORED) return GP_SUCCESS;
  for (S32 y = 0; y < 3; y++)
    for (S32 x = 0; x < 3; x++)
      if (type == GR_BITMAP_CRUMB_CURRENT || x != 1 || y != 1) s_put(gc, x, y);
  return GP_SUCCESS;
}
