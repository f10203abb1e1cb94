// Lines: horizontal and vertical runs clipped once and filled in the buffer; sloped lines by the
// symmetric double-step walk (both halves at once, from the ends towards the middle).
#include "g_line.h"

#include <cmath>
#include <cstdlib>
#include <utility>

static PIXEL s_Clamp(PIXEL v, PIXEL lo, PIXEL hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Clips a span [a, b] (either order) to [lo, hi]; false when it lies wholly outside.
static bool s_bClipSpan(PIXEL a, PIXEL b, PIXEL lo, PIXEL hi, PIXEL* pFrom, PIXEL* pTo) {
  if ((a < lo && b < lo) || (a > hi && b > hi)) return false;
  a = s_Clamp(a, lo, hi);
  b = s_Clamp(b, lo, hi);
  *pFrom = a < b ? a : b;
  *pTo = a < b ? b : a;
  return true;
}

// Blends n pixels by the background weight; the new colour is premultiplied once.
static void s_vBlendRun(COLOR* p, S32 n, S32 stride, COLOR color, U32 a) {
  const U32 r = (U32)(color >> 11) * (256 - a);
  const U32 g = (U32)((color >> 5) & 63) * (256 - a);
  const U32 b = (U32)(color & 31) * (256 - a);
  for (S32 i = 0; i < n; i++, p += stride) {
    const COLOR o = *p;
    *p = (COLOR)(((r + (U32)(o >> 11) * a) >> 8) << 11 | ((g + (U32)((o >> 5) & 63) * a) >> 8) << 5 |
                 ((b + (U32)(o & 31) * a) >> 8));
  }
}

// Vertical or horizontal line; a == 0 draws opaque. False when the line is sloped.
static bool s_bDrawStraight(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U32 a) {
  const S32 stride = (S32)pDest->__u32PixelWidthOfBuffer;
  PIXEL from, to;
  if (pStart->x == pEnd->x) {
    const PIXEL x = pStart->x;
    if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight) return true;
    if (!s_bClipSpan(pStart->y, pEnd->y, pDest->s32ClipBottom, pDest->s32ClipTop, &from, &to)) return true;
    COLOR* p = G_BMP_pLogical(pDest, x, to);  // top pixel: lowest address
    if (a == 0) {
      for (PIXEL y = from; y <= to; y++, p += stride) *p = color;
    } else {
      s_vBlendRun(p, to - from + 1, stride, color, a);
    }
    return true;
  }
  if (pStart->y != pEnd->y) return false;
  const PIXEL y = pStart->y;
  if (y < pDest->s32ClipBottom || y > pDest->s32ClipTop) return true;
  if (!s_bClipSpan(pStart->x, pEnd->x, pDest->s32ClipLeft, pDest->s32ClipRight, &from, &to)) return true;
  COLOR* p = G_BMP_pLogical(pDest, from, y);
  if (a == 0)
    G_BMP_vFillRow(p, to - from + 1, color);
  else
    s_vBlendRun(p, to - from + 1, 1, color, a);
  return true;
}

void G_LINE_vDraw(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd) {
  if (!s_bDrawStraight(pDest, color, pStart, pEnd, 0)) line_Draw(pDest, color, pStart, pEnd);
}

void G_LINE_vDrawRows(BITMAP* pDest, COLOR color, PIXEL xa, PIXEL xb, PIXEL y0, PIXEL y1) {
  PIXEL from, to, bottom, top;
  if (y0 > y1) return;
  if (!s_bClipSpan(y0, y1, pDest->s32ClipBottom, pDest->s32ClipTop, &bottom, &top)) return;
  if (!s_bClipSpan(xa, xb, pDest->s32ClipLeft, pDest->s32ClipRight, &from, &to)) return;
  const S32 stride = (S32)pDest->__u32PixelWidthOfBuffer;
  COLOR* p = G_BMP_pLogical(pDest, from, top);  // top row: lowest address
  for (PIXEL y = bottom; y <= top; y++, p += stride) G_BMP_vFillRow(p, to - from + 1, color);
}

void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 u8Alpha) {
  if (!s_bDrawStraight(pDest, color, pStart, pEnd, u8Alpha)) line_Draw(pDest, color, pStart, pEnd);
}

// ---- the double-step walk ----

typedef struct {
  BITMAP* pDest;
  COLOR color;
  bool bReverse;  // x and y exchanged for the walk
} s_WALK;

// The clipped pixel write of G_PIXEL_vPut, inlined: the walk plots every pixel through it.
static inline void s_vPlot(const s_WALK* w, PIXEL a, PIXEL b) {
  const PIXEL x = w->bReverse ? b : a, y = w->bReverse ? a : b;
  if (G_BMP_bInClip(w->pDest, x, y)) *G_BMP_pLogical(w->pDest, x, y) = w->color;
}

// Plots the remaining 0..3 pixels in the pattern the final decision variable selects.
static void s_vPlotTail(const s_WALK* w, int pattern, int left, PIXEL x, PIXEL y, PIXEL x1, PIXEL y1,
                        int step, bool bFarStep) {
  if (left == 0) return;
  switch (pattern) {
    case 1:
      s_vPlot(w, ++x, y);
      if (left > 1) s_vPlot(w, ++x, y);
      if (left > 2) s_vPlot(w, --x1, y1);
      break;
    case 2:
      s_vPlot(w, ++x, y);
      if (left > 1) s_vPlot(w, ++x, y += step);
      if (left > 2) s_vPlot(w, --x1, y1);
      break;
    case 3:
      s_vPlot(w, ++x, y += step);
      if (left > 1) s_vPlot(w, ++x, y);
      if (left > 2) s_vPlot(w, --x1, bFarStep ? y1 - step : y1);
      break;
    default:  // 4
      s_vPlot(w, ++x, y += step);
      if (left > 1) s_vPlot(w, ++x, y += step);
      if (left > 2) s_vPlot(w, --x1, y1 - step);
      break;
  }
}

void line_Draw(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd) {
  PIXEL a1 = pStart->x, b1 = pStart->y, a2 = pEnd->x, b2 = pEnd->y;
  int dx = std::abs(a2 - a1), dy = std::abs(b2 - b1);
  const int step = ((a2 - a1 < 0) == (b2 - b1 < 0)) ? 1 : -1;
  s_WALK w = {pDest, color, dy > dx};
  if (w.bReverse) {
    std::swap(a1, b1);
    std::swap(a2, b2);
    std::swap(dx, dy);
  }
  PIXEL x = a1, y = b1, x1 = a2, y1 = b2;
  if (a1 > a2) {
    x = a2, y = b2, x1 = a1, y1 = b1;
  }
  const int n = (dx - 1) / 4, left = (dx - 1) % 4;
  s_vPlot(&w, x, y);
  if (left < 0) return;
  s_vPlot(&w, x1, y1);
  const int incr2 = 4 * dy - 2 * dx;
  if (incr2 < 0) {
    const int c = 2 * dy, incr1 = 2 * c;
    int D = incr1 - dx;
    for (int i = 0; i < n; i++) {
      ++x;
      --x1;
      if (D < 0) {
        s_vPlot(&w, x, y), s_vPlot(&w, ++x, y);
        s_vPlot(&w, x1, y1), s_vPlot(&w, --x1, y1);
        D += incr1;
      } else {
        if (D < c) {
          s_vPlot(&w, x, y), s_vPlot(&w, ++x, y += step);
          s_vPlot(&w, x1, y1), s_vPlot(&w, --x1, y1 -= step);
        } else {
          s_vPlot(&w, x, y += step), s_vPlot(&w, ++x, y);
          s_vPlot(&w, x1, y1 -= step), s_vPlot(&w, --x1, y1);
        }
        D += incr2;
      }
    }
    const int pattern = D < 0 ? 1 : (D < c ? 2 : 3);
    s_vPlotTail(&w, pattern, left, x, y, x1, y1, step, true);
    return;
  }
  const int c = 2 * (dy - dx), incr1 = 2 * c;
  int D = incr1 + dx;
  for (int i = 0; i < n; i++) {
    ++x;
    --x1;
    if (D > 0) {
      s_vPlot(&w, x, y += step), s_vPlot(&w, ++x, y += step);
      s_vPlot(&w, x1, y1 -= step), s_vPlot(&w, --x1, y1 -= step);
      D += incr1;
    } else {
      if (D < c) {
        s_vPlot(&w, x, y), s_vPlot(&w, ++x, y += step);
        s_vPlot(&w, x1, y1), s_vPlot(&w, --x1, y1 -= step);
      } else {
        s_vPlot(&w, x, y += step), s_vPlot(&w, ++x, y);
        s_vPlot(&w, x1, y1 -= step), s_vPlot(&w, --x1, y1);
      }
      D += incr2;
    }
  }
  const int pattern = D > 0 ? 4 : (D < c ? 2 : 3);
  s_vPlotTail(&w, pattern, left, x, y, x1, y1, step, D > c);
}

void G_LINE_vDrawThick(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 thickness) {
  if (thickness == 0) return;
  G_LINE_vDraw(pDest, color, pStart, pEnd);
  if (thickness == 1 || (pStart->x == pEnd->x && pStart->y == pEnd->y)) return;
  const double dx = pEnd->x - pStart->x, dy = pEnd->y - pStart->y;
  const double len = std::sqrt(dx * dx + dy * dy);
  const bool bSteep = std::fabs(dy) > std::fabs(dx);
  const int n = (int)(thickness * len / (bSteep ? std::fabs(dy) : std::fabs(dx)));
  const int lo = (n & 1) ? -(n - 1) / 2 : -n / 2;
  const int hi = (n & 1) ? (n - 1) / 2 : (n - 2) / 2;
  for (int off = lo; off <= hi; off++) {
    if (off == 0) continue;
    POINT s = *pStart, e = *pEnd;
    if (bSteep) {
      s.x += off, e.x += off;
    } else {
      s.y += off, e.y += off;
    }
    G_LINE_vDraw(pDest, color, &s, &e);
  }
}

void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern) {
  const bool bVertical = pStart->x == pEnd->x;
  if (!bVertical && pStart->y != pEnd->y) return;
  PIXEL from, to;
  if (bVertical) {
    if (pStart->x < pDest->s32ClipLeft_full_screen || pStart->x > pDest->s32ClipRight_full_screen) return;
    if (!s_bClipSpan(pStart->y, pEnd->y, pDest->s32ClipBottom_full_screen, pDest->s32ClipTop_full_screen,
                     &from, &to))
      return;
    pStart->y = s_Clamp(pStart->y, from, to);
    pEnd->y = s_Clamp(pEnd->y, from, to);
  } else {
    if (pStart->y < pDest->s32ClipBottom_full_screen || pStart->y > pDest->s32ClipTop_full_screen) return;
    if (!s_bClipSpan(pStart->x, pEnd->x, pDest->s32ClipLeft_full_screen, pDest->s32ClipRight_full_screen,
                     &from, &to))
      return;
    pStart->x = s_Clamp(pStart->x, from, to);
    pEnd->x = s_Clamp(pEnd->x, from, to);
  }
  const S32 rowOf = pDest->pixels_high_full_screen - 1;
  if (pStart->x == pEnd->x && pStart->y == pEnd->y) {
    G_PIXEL_vPutDirect(pDest, pStart->x, rowOf - pStart->y, color);
    return;
  }
  const U32 bits = (U32)pattern * 0x10001u;
  U32 mask = 0x80000000u;
  const PIXEL dx = (pEnd->x > pStart->x) - (pEnd->x < pStart->x);
  const PIXEL dy = (pEnd->y > pStart->y) - (pEnd->y < pStart->y);
  PIXEL x = pStart->x, y = pStart->y;
  for (;;) {
    if (bits & mask) G_PIXEL_vPutDirect(pDest, x, rowOf - y, color);
    mask = mask == 1 ? 0x80000000u : mask >> 1;
    if (x == pEnd->x && y == pEnd->y) break;
    x += dx, y += dy;
  }
}
