// Vendor chart library, least form of its drawing context (see the header). Weak so that the
// owner's real one wins.
#include "gr_nbr.h"

#include <math.h>

#include "g_line.h"

#define LEAST_FORM __attribute__((weak))

static const S32 DASH_ON = 6, DASH_PERIOD = 10;  // pattern 49: 6 pixels drawn, 4 left out

static COLOR s_rgb(U32 r, U32 g, U32 b) { return (COLOR)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// Entries 0 to 15 are the track colours; 20 the navigation lines, 23 the target rings and grid,
// 32 the 3-D outline.
static COLOR s_palette(U32 n)
{
  static const U8 rgb[GR_PALETTE_SIZE][3] = {
      {0, 0, 0},       {200, 0, 0},     {0, 170, 0},     {150, 90, 30},   {0, 0, 220},     {200, 0, 200},
      {0, 190, 190},   {190, 190, 190}, {90, 90, 90},    {255, 110, 110}, {110, 255, 110}, {255, 255, 0},
      {100, 160, 255}, {255, 120, 255}, {150, 255, 255}, {255, 255, 255}, {255, 140, 0},   {255, 0, 128},
      {255, 180, 200}, {255, 255, 160}, {255, 100, 0},   {0, 120, 255},   {120, 0, 255},   {255, 220, 0},
      {60, 60, 60},    {128, 0, 0},     {0, 128, 0},     {0, 0, 128},     {128, 128, 0},   {128, 0, 128},
      {0, 128, 128},   {64, 64, 64},    {255, 255, 255},
  };
  const U8* c = rgb[n % GR_PALETTE_SIZE];
  return s_rgb(c[0], c[1], c[2]);
}

LEAST_FORM COLOR gr_ColorOf(U32 u32Color)
{
  return (u32Color & GR_COLOR_RGB565) ? (COLOR)(u32Color & 0xFFFF) : s_palette(u32Color);
}

LEAST_FORM void gr_InitGC(GR_CONTEXT* pGC, S32 nWidth, S32 nHeight, U16* pBuffer)
{
  *pGC = GR_CONTEXT{};
  pGC->pBuffer = pBuffer, pGC->nWidth = nWidth, pGC->nHeight = nHeight;
  pGC->bPatternOn = TRUE, pGC->nZoomX = pGC->nZoomY = 1, pGC->nPixelSize = 1;
  if (pBuffer && nWidth > 0 && nHeight > 0) G_BUFFERS_pCreateBitmap((U32)nWidth, (U32)nHeight, &pGC->bitmap, (U32*)pBuffer);
}

LEAST_FORM void gr_SetPatternStatus(GR_CONTEXT* pGC, BOOLEAN bOn) { pGC->bPatternOn = bOn; }

LEAST_FORM void gr_SetBitmapZoom(GR_CONTEXT* pGC, S32 nHorizontal, S32 nVertical)
{
  pGC->nZoomX = nHorizontal, pGC->nZoomY = nVertical;
}

LEAST_FORM void gr_SetBitmapDirection(GR_CONTEXT* pGC, S32 nDirection) { pGC->nDirection = nDirection; }

LEAST_FORM void gr_SetTranspAttr(GR_CONTEXT* pGC, S32 nFlag, S32 nColor)
{
  pGC->nTranspFlag = nFlag, pGC->nTranspColor = nColor;
}

LEAST_FORM void gr_SetClipArea(GR_CONTEXT* pGC, S32 nLeft, S32 nBottom, S32 nRight, S32 nTop)
{
  BITMAP* b = &pGC->bitmap;
  b->s32ClipLeft = nLeft < 0 ? 0 : nLeft;
  b->s32ClipBottom = nBottom < 0 ? 0 : nBottom;
  b->s32ClipRight = nRight >= pGC->nWidth ? pGC->nWidth - 1 : nRight;
  b->s32ClipTop = nTop >= pGC->nHeight ? pGC->nHeight - 1 : nTop;
}

LEAST_FORM void gr_SetColor(GR_CONTEXT* pGC, U32 u32Color) { pGC->u32Color = u32Color; }
LEAST_FORM void gr_SetDrawingTool(GR_CONTEXT* pGC, S32 nTool) { pGC->nDrawingTool = nTool; }
LEAST_FORM void gr_SetPixelSize(GR_CONTEXT* pGC, S32 nSize) { pGC->nPixelSize = nSize < 1 ? 1 : nSize; }

LEAST_FORM void gr_SetPatternType(GR_CONTEXT* pGC, S32 nType, S32 nIndex)
{
  pGC->nPatternType = nType, pGC->nPatternIndex = nIndex;
}

LEAST_FORM void gr_ResetPattern(GR_CONTEXT* pGC) { pGC->nPatternIndex = 0; }

LEAST_FORM void gr_MoveTo(GR_CONTEXT* pGC, S32 x, S32 y) { pGC->ptPen = POINT{x, y}; }

static void s_segment(GR_CONTEXT* pGC, POINT a, POINT b)
{
  if (!pGC->pBuffer) return;
  const COLOR c = gr_ColorOf(pGC->u32Color);
  if (pGC->nPixelSize > 1)
    G_LINE_vDrawThick(&pGC->bitmap, c, &a, &b, (U8)(pGC->nPixelSize > 255 ? 255 : pGC->nPixelSize));
  else
    G_LINE_vDraw(&pGC->bitmap, c, &a, &b);
}

// Dashes along the line; the phase goes on into the next line of a path.
static void s_dashed(GR_CONTEXT* pGC, POINT a, POINT b)
{
  const double dx = (double)b.x - a.x, dy = (double)b.y - a.y, len = sqrt(dx * dx + dy * dy);
  const S32 n = (S32)len;
  S32 s = 0;
  while (s <= n) {
    const S32 phase = ((pGC->nPatternIndex + s) % DASH_PERIOD + DASH_PERIOD) % DASH_PERIOD;
    const S32 run = phase < DASH_ON ? DASH_ON - phase : DASH_PERIOD - phase;
    if (phase < DASH_ON) {
      const double t0 = len > 0 ? s / len : 0, t1 = len > 0 ? fmin(s + run - 1, n) / len : 0;
      s_segment(pGC, POINT{a.x + (S32)lround(dx * t0), a.y + (S32)lround(dy * t0)},
                POINT{a.x + (S32)lround(dx * t1), a.y + (S32)lround(dy * t1)});
    }
    s += run;
  }
  pGC->nPatternIndex = (pGC->nPatternIndex + n) % DASH_PERIOD;
}

LEAST_FORM void gr_LineTo(GR_CONTEXT* pGC, S32 x, S32 y)
{
  const POINT a = pGC->ptPen, b{x, y};
  if (pGC->bPatternOn && pGC->nPatternType == GR_PATTERN_SHORT_DASH)
    s_dashed(pGC, a, b);
  else
    s_segment(pGC, a, b);
  pGC->ptPen = b;
}

// Placeholders of the port-service symbols: a port a ring with a cross (27 pixels), a tide
// station a diamond, a current station an arrow up (21 pixels); dark blue.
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

static void s_printPortSymbol(GR_CONTEXT* pGC, S32 nBitmap)
{
  const S32 n = nBitmap == GR_BITMAP_PORT ? 27 : 21;
  const COLOR c = s_rgb(0, 40, 140);
  for (S32 y = 0; y < n; y++)
    for (S32 x = 0; x < n; x++)
      if (s_portSymbolPixel(nBitmap, x, y)) G_PIXEL_vPut(&pGC->bitmap, pGC->ptPen.x + x, pGC->ptPen.y + y, c);
}

// The breadcrumbs: a 3 x 3 dot, the current track's filled, a stored track's a ring.
LEAST_FORM void gr_PrintBitmapWithType(GR_CONTEXT* pGC, S32 nBitmap, S32)
{
  if (!pGC->pBuffer) return;
  if (nBitmap >= (S32)GR_BITMAP_PORT && nBitmap <= (S32)GR_BITMAP_CURRENT) {
    s_printPortSymbol(pGC, nBitmap);
    return;
  }
  if (nBitmap != GR_BITMAP_CRUMB_CURRENT && nBitmap != GR_BITMAP_CRUMB_STORED) return;
  const COLOR c = gr_ColorOf(pGC->u32Color);
  for (S32 y = 0; y < 3; y++)
    for (S32 x = 0; x < 3; x++)
      if (nBitmap == GR_BITMAP_CRUMB_CURRENT || x != 1 || y != 1)
        G_PIXEL_vPut(&pGC->bitmap, pGC->ptPen.x + x, pGC->ptPen.y + y, c);
}
