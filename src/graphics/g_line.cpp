// Lines: horizontal and vertical runs clipped once and filled in the buffer; sloped lines by the
// symmetric double-step walk (both halves at once, from the ends towards the middle).
#include "g_line.h"

#include <algorithm>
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

// The walk runs along the major axis (x, or y when bReverse) from both ends towards the middle;
// each step plots the span lo..hi across it (0..0 for a one-pixel line), clipped there. Only
// the steps that reach the clip rectangle's range along the major axis are walked: the walk's
// state at any step follows from the step's number.
typedef struct {
  BITMAP* pDest;
  COLOR color;
  bool bReverse;   // x and y exchanged for the walk
  S64 lo, hi;      // the span across the major axis, relative to the walked pixel
  S64 majorLo, majorHi, minorLo, minorHi;  // the clip rectangle in walk coordinates
  S32 stride;
} s_WALK;

static inline void s_vPlot(const s_WALK* w, S64 a, S64 b) {
  if (a < w->majorLo || a > w->majorHi) return;
  const S64 from = std::max(b + w->lo, w->minorLo), to = std::min(b + w->hi, w->minorHi);
  if (from > to) return;
  if (w->bReverse) {
    G_BMP_vFillRow(G_BMP_pLogical(w->pDest, (PIXEL)from, (PIXEL)a), (S32)(to - from + 1), w->color);
    return;
  }
  COLOR* p = G_BMP_pLogical(w->pDest, (PIXEL)a, (PIXEL)to);  // top pixel: lowest address
  for (S64 y = from; y <= to; y++, p += w->stride) *p = w->color;
}

// Plots the remaining 0..3 pixels in the pattern the final decision variable selects.
static void s_vPlotTail(const s_WALK* w, int pattern, int left, S64 x, S64 y, S64 x1, S64 y1, int step,
                        bool bFarStep) {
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

static S64 s_s64FloorDiv(S64 a, S64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The line's geometry along the walk: ends (x, y) with the smaller major coordinate and
// (x1, y1), extents dx >= dy >= 0, the minor direction, and the decision rule's constants.
typedef struct {
  S64 x, y, x1, y1, dx, dy;
  int step;
  bool bShallow;  // 2 dy < dx: each pair of steps rises by 0 or 1, else by 1 or 2
} s_GEOMETRY;

// The decision variable before pair i and the rise of the pairs before it.
static void s_vStateAt(const s_GEOMETRY& g, S64 i, S64* pD, S64* pRise) {
  const S64 dx = g.dx, dy = g.dy;
  if (g.bShallow) {
    const S64 t = s_s64FloorDiv(4 * dy * i + dx, 2 * dx);
    *pD = 4 * dy - dx + 4 * dy * i - 2 * dx * t;
    *pRise = t;
    return;
  }
  const S64 t = -s_s64FloorDiv(-((4 * dy - 2 * dx) * i - dx), 2 * dx);  // ceiling
  *pD = 4 * dy - 3 * dx + (4 * dy - 2 * dx) * i - 2 * dx * t;
  *pRise = i + t;
}

// Pairs i0..i1 of one side: from the lower end upwards (bFar false) or from the upper end down.
// bInside: every pixel of those pairs lies inside the clip rectangle, so that they are written
// through a pointer stepped with the walk, without tests.
template <bool bInside>
static void s_vPairs(const s_WALK* w, const s_GEOMETRY& g, S64 i0, S64 i1, bool bFar) {
  if (i0 > i1) return;
  S64 D, rise;
  s_vStateAt(g, i0, &D, &rise);
  const int s = bFar ? -g.step : g.step, dir = bFar ? -1 : 1;
  S64 x = bFar ? g.x1 - 2 * i0 : g.x + 2 * i0, y = (bFar ? g.y1 : g.y) + s * rise;
  // the pointer's steps along the walk's major and minor axes
  const S64 dMajor = w->bReverse ? -(S64)w->stride : 1, dMinor = w->bReverse ? 1 : -(S64)w->stride;
  COLOR* p = nullptr;
  if (bInside) p = w->bReverse ? G_BMP_pLogical(w->pDest, (PIXEL)y, (PIXEL)x) : G_BMP_pLogical(w->pDest, (PIXEL)x, (PIXEL)y);
  const S64 lo = w->lo, hi = w->hi;
  const COLOR color = w->color;
  auto major = [&] {
    x += dir;
    if (bInside) p += dir * dMajor;
  };
  auto minor = [&] {
    y += s;
    if (bInside) p += s * dMinor;
  };
  auto put = [&] {
    if (!bInside) {
      s_vPlot(w, x, y);
      return;
    }
    for (S64 k = lo; k <= hi; k++) p[k * dMinor] = color;
  };
  // a shallow line's pair either stays flat or rises once; a steep one's rises once or twice
  const bool bShallow = g.bShallow;
  const S64 c = bShallow ? 2 * g.dy : 2 * (g.dy - g.dx), incr1 = 2 * c, incr2 = 4 * g.dy - 2 * g.dx;
  for (S64 i = i0; i <= i1; i++) {
    major();
    if (bShallow ? D < 0 : D > 0) {
      if (!bShallow) minor();
      put(), major();
      if (!bShallow) minor();
      put();
      D += incr1;
      continue;
    }
    if (D < c)
      put(), major(), minor(), put();
    else
      minor(), put(), major(), put();
    D += incr2;
  }
}

static S64 s_s64CeilDiv(S64 a, S64 b) { return -s_s64FloorDiv(-a, b); }

// Pairs i0..i1 of one side: those whose spans lie wholly outside the clip rectangle across
// the line left out, those wholly inside it drawn without tests. Along a side the minor
// coordinate before pair i moves one way only, so each kind is one run, found by bisection.
static void s_vSide(const s_WALK* w, const s_GEOMETRY& g, S64 i0, S64 i1, bool bFar) {
  if (i0 > i1) return;
  const int s = bFar ? -g.step : g.step;
  const S64 base = bFar ? g.y1 : g.y;
  // 0 before the range lo..hi of minor coordinates, 1 inside, 2 beyond it, in the walk's order
  auto rank = [&](S64 i, S64 lo, S64 hi) {
    S64 D, rise;
    s_vStateAt(g, i, &D, &rise);
    const S64 m = base + s * rise;
    const int r = m < lo ? 0 : m <= hi ? 1 : 2;
    return s > 0 ? r : 2 - r;
  };
  // the first i in a..b with rank(i) >= k, else b + 1
  auto first = [&](S64 a, S64 b, int k, S64 lo, S64 hi) {
    while (a <= b) {
      const S64 mid = a + (b - a) / 2;
      if (rank(mid, lo, hi) >= k) b = mid - 1;
      else a = mid + 1;
    }
    return a;
  };
  // a pair's pixels lie between the minor coordinates before it and after it: it draws nothing
  // when both are before the range where a span meets the clip, or both beyond it (looked for
  // only when the side's ends say so: each look is a division)
  const S64 tlo = w->minorLo - w->hi, thi = w->minorHi - w->lo;
  const S64 t0 = rank(i0 + 1, tlo, thi) >= 1 ? i0 : first(i0 + 1, i1 + 1, 1, tlo, thi) - 1;
  const S64 t1 = rank(i1, tlo, thi) <= 1 ? i1 : first(i0, i1, 2, tlo, thi) - 1;
  i0 = t0, i1 = t1;
  if (i0 > i1) return;
  S64 a = bFar ? s_s64CeilDiv(g.x1 - 1 - w->majorHi, 2) : s_s64CeilDiv(w->majorLo - g.x - 1, 2);
  S64 b = bFar ? s_s64FloorDiv(g.x1 - 2 - w->majorLo, 2) : s_s64FloorDiv(w->majorHi - g.x - 2, 2);
  a = std::max(a, i0), b = std::min(b, i1);
  const S64 rlo = w->minorLo - w->lo, rhi = w->minorHi - w->hi;
  if (a <= b && rlo <= rhi) {
    // pair i is inside when the minor coordinates before it and after it are
    const S64 f0 = rank(a, rlo, rhi) >= 1 ? a : first(a, b + 1, 1, rlo, rhi);
    const S64 f1 = rank(b + 1, rlo, rhi) <= 1 ? b : first(a, b + 1, 2, rlo, rhi) - 2;
    if (f0 <= f1) {
      s_vPairs<false>(w, g, i0, f0 - 1, bFar);
      s_vPairs<true>(w, g, f0, f1, bFar);
      s_vPairs<false>(w, g, f1 + 1, i1, bFar);
      return;
    }
  }
  s_vPairs<false>(w, g, i0, i1, bFar);
}

// The symmetric double-step walk (both halves at once, from the ends towards the middle),
// each step drawing the span lo..hi across the line.
static void s_vWalk(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, S64 lo, S64 hi) {
  S64 a1 = pStart->x, b1 = pStart->y, a2 = pEnd->x, b2 = pEnd->y;
  S64 dx = std::abs(a2 - a1), dy = std::abs(b2 - b1);
  const int step = ((a2 - a1 < 0) == (b2 - b1 < 0)) ? 1 : -1;
  s_WALK w = {pDest, color, dy > dx, lo, hi, pDest->s32ClipLeft, pDest->s32ClipRight, pDest->s32ClipBottom,
              pDest->s32ClipTop, (S32)pDest->__u32PixelWidthOfBuffer};
  if (w.bReverse) {
    std::swap(a1, b1);
    std::swap(a2, b2);
    std::swap(dx, dy);
    std::swap(w.majorLo, w.minorLo);
    std::swap(w.majorHi, w.minorHi);
  }
  s_GEOMETRY g = {a1, b1, a2, b2, dx, dy, step, 4 * dy - 2 * dx < 0};
  if (a1 > a2) g.x = a2, g.y = b2, g.x1 = a1, g.y1 = b1;
  const S64 n = (dx - 1) / 4;
  const int left = (int)((dx - 1) % 4);
  s_vPlot(&w, g.x, g.y);
  if (left < 0) return;
  s_vPlot(&w, g.x1, g.y1);
  // pair i plots x + 2i + 1 and x + 2i + 2 on the near side, x1 - 2i - 1 and x1 - 2i - 2 on the far
  const S64 lo0 = w.majorLo, hi0 = w.majorHi;
  s_vSide(&w, g, std::max<S64>(0, s_s64CeilDiv(lo0 - g.x - 2, 2)), std::min<S64>(n - 1, s_s64FloorDiv(hi0 - g.x - 1, 2)),
          false);
  s_vSide(&w, g, std::max<S64>(0, s_s64CeilDiv(g.x1 - hi0 - 2, 2)), std::min<S64>(n - 1, s_s64FloorDiv(g.x1 - 1 - lo0, 2)),
          true);
  if (left == 0) return;
  S64 D, rise;
  s_vStateAt(g, n, &D, &rise);
  const S64 x = g.x + 2 * n, y = g.y + step * rise, x1 = g.x1 - 2 * n, y1 = g.y1 - step * rise;
  if (g.bShallow) {
    const S64 c = 2 * dy;
    s_vPlotTail(&w, D < 0 ? 1 : (D < c ? 2 : 3), left, x, y, x1, y1, step, true);
    return;
  }
  const S64 c = 2 * (dy - dx);
  s_vPlotTail(&w, D > 0 ? 4 : (D < c ? 2 : 3), left, x, y, x1, y1, step, D > c);
}

void line_Draw(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd) {
  s_vWalk(pDest, color, pStart, pEnd, 0, 0);
}

void G_LINE_vDrawThick(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 thickness) {
  if (thickness == 0) return;
  if (thickness == 1 || (pStart->x == pEnd->x && pStart->y == pEnd->y)) {
    G_LINE_vDraw(pDest, color, pStart, pEnd);
    return;
  }
  const double dx = pEnd->x - pStart->x, dy = pEnd->y - pStart->y;
  const double len = std::sqrt(dx * dx + dy * dy);
  const bool bSteep = std::fabs(dy) > std::fabs(dx);
  const int n = (int)(thickness * len / (bSteep ? std::fabs(dy) : std::fabs(dx)));
  const int lo = (n & 1) ? -(n - 1) / 2 : -n / 2;
  const int hi = (n & 1) ? (n - 1) / 2 : (n - 2) / 2;
  if (dx != 0 && dy != 0) {
    // sloped: the parallel copies are the walk's pixels shifted across it, drawn as spans
    s_vWalk(pDest, color, pStart, pEnd, std::min(lo, 0), std::max(hi, 0));
    return;
  }
  G_LINE_vDraw(pDest, color, pStart, pEnd);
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
