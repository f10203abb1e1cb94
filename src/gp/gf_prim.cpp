// The raster primitives: spans in the colour or the fill pattern, rectangles, the self-clipping
// line, the crossed and the undulating line, and circular arcs.
#include <math.h>
#include <stdint.h>

#include "gl_walk.h"

using namespace gl;

// ---- spans

namespace gl {

typedef UINT32 Words4 __attribute__((vector_size(16), may_alias));

// n words of w, each written once: long runs in aligned 64-byte blocks.
static void s_fillWords(UINT32* p, size_t n, UINT32 w)
{
  UINT32* const e = p + n;
  if (n < 16) {
    for (; p < e; p++) *p = w;
    return;
  }
  const Words4 v = {w, w, w, w};
  while ((uintptr_t)p & 15) *p++ = w;
  while (((uintptr_t)p & 63) && p + 4 <= e) *(Words4*)p = v, p += 4;
  const size_t blocks = (size_t)(e - p) / 16;
  for (size_t i = 0; i < blocks; i++, p += 16) {
    Words4* q = (Words4*)p;
    q[0] = v, q[1] = v, q[2] = v, q[3] = v;
  }
  while (p + 4 <= e) *(Words4*)p = v, p += 4;
  while (p < e) *p++ = w;
}

void span(UINT32* row, SINT a, SINT b, GL_COLOUR c, UCHAR mode)
{
  if (mode != GR_MODE_REPLACE && mode != GR_MODE_AND && mode != GR_MODE_OR && mode != GR_MODE_XOR) return;
  const UINT32 c2 = (c & 0xFFFFu) * 0x10001u;
  const SINT wa = a >> 1, wb = b >> 1;
  const UINT32 first = (a & 1) ? 0xFFFF0000u : 0xFFFFFFFFu, last = (b & 1) ? 0xFFFFFFFFu : 0x0000FFFFu;
  if (mode == GR_MODE_REPLACE && wa < wb) {
    // Whole words from the first to the last that the span covers in full.
    const SINT from = wa + ((a & 1) ? 1 : 0), to = wb - ((b & 1) ? 0 : 1);
    if (a & 1) apply(row + wa, c2, first, mode);
    if (!(b & 1)) apply(row + wb, c2, last, mode);
    if (from <= to) s_fillWords(row + from, (size_t)(to - from + 1), c2);
    return;
  }
  if (wa == wb) {
    apply(row + wa, c2, first & last, mode);
    return;
  }
  apply(row + wa, c2, first, mode);
  UINT32* w = row + wa + 1;
  UINT32* const end = row + wb;
  switch (mode) {
    case GR_MODE_AND: for (; w < end; w++) *w &= c2; break;
    case GR_MODE_OR: for (; w < end; w++) *w |= c2; break;
    default: for (; w < end; w++) *w ^= c2; break;
  }
  apply(row + wb, c2, last, mode);
}

}  // namespace gl

// n > 0: col to col + n - 1; n < 0: col + n + 1 to col. Cut to the clip rectangle and the buffer.
static bool s_range(SINT at, SINT n, S64* a, S64* b)
{
  if (n == 0) return false;
  *a = n > 0 ? at : (S64)at + n + 1;
  *b = n > 0 ? (S64)at + n - 1 : at;
  return true;
}

void gf_HorLine(GRCONTEXTPTR gc, SINT col, SINT row, SINT n)
{
  S64 a, b;
  if (s_range(col, n, &a, &b)) clippedRow(gc, row, a, b);
}

void gf_VertLine(GRCONTEXTPTR gc, SINT col, SINT row, SINT n)
{
  S64 a, b;
  if (s_range(row, n, &a, &b)) clippedColumn(gc, col, a, b);
}

void gf_HorLineWithPattern(GRCONTEXTPTR gc, SINT col, SINT row, SINT n)
{
  S64 a, b;
  if (!s_range(col, n, &a, &b)) return;
  const PATTERNATTRIB& p = gc->ptrnattrib;
  if (!p.ptr || p.type >= GR_PATTERN_TYPES || !patterns[p.type].data) {
    clippedRow(gc, row, a, b);  // no pattern selected: the colour
    return;
  }
  a = std::max<S64>({a, gc->cliporig.px, 0});
  b = std::min<S64>({b, gc->cliplim.px, (S64)gc->pixdim.pw - 1});
  if (a > b || row < gc->cliporig.py || row > gc->cliplim.py || row < 0 || row >= gc->pixdim.ph || !gc->vsptr) return;
  const PatternEntry& e = patterns[p.type];
  const SINT rowBytes = (e.width + 7) / 8;
  // Tiled from column 0 and upwards from the bottom row, the last stored row at the bottom.
  const SINT patternRow = (e.height - 1) - (SINT)(((S64)gc->pixdim.ph - 1 - row) % e.height);
  const UCHAR* bits = p.ptr + (size_t)patternRow * (size_t)rowBytes;
  UINT32* words = rowWords(gc, row);
  SINT k = (SINT)(a % e.width);
  for (S64 x = a; x <= b; x++) {
    if ((bits[k >> 3] >> (k & 7)) & 1) {
      const UINT32 s = (UINT32)(x & 1) * 16;
      apply(words + x / 2, (gc->colour & 0xFFFFu) << s, 0xFFFFu << s, gc->mode);
    }
    if (++k == e.width) k = 0;
  }
}

// ---- rectangles

void gf_DrawRectangle(GRCONTEXTPTR gc, SINT left, SINT top, SINT dx, SINT drow)
{
  S64 c0 = left, c1 = (S64)left + dx, r0 = top, r1 = (S64)top + drow;
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  r0 = std::max<S64>({r0, gc->cliporig.py, 0});
  r1 = std::min<S64>({r1, gc->cliplim.py, (S64)gc->pixdim.ph - 1});
  for (S64 r = r0; r <= r1; r++) clippedRow(gc, r, c0, c1);
}

ERRORCODE gr_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT y, SINT w, SINT h)
{
  if (w == 0 || h == 0) return GP_SUCCESS;  // nothing to fill
  S64 c0 = x, c1 = (S64)x + w - 1;
  S64 r1 = (S64)gc->pixdim.ph - 1 - y, r0 = r1 - h + 1;
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  if (c1 < gc->cliporig.px || c0 > gc->cliplim.px || r1 < gc->cliporig.py || r0 > gc->cliplim.py ||
      gc->cliporig.px > gc->cliplim.px || gc->cliporig.py > gc->cliplim.py)
    return GR_CLIPPED;
  c0 = std::max<S64>(c0, gc->cliporig.px), c1 = std::min<S64>(c1, gc->cliplim.px);
  r0 = std::max<S64>(r0, gc->cliporig.py), r1 = std::min<S64>(r1, gc->cliplim.py);
  gf_DrawRectangle(gc, (SINT)c0, (SINT)r0, (SINT)(c1 - c0), (SINT)(r1 - r0));
  return GP_SUCCESS;
}

// ---- the self-clipping line

ERRORCODE gr_SmartDrawLine(GRCONTEXTPTR gc, SINT clip, SINT x0, SINT y0, SINT x1, SINT y1)
{
  struct End {
    S64 x, r;
    bool boundary;  // made by clipping: drawn
  };
  End a{x0, rowOf(gc, y0), false}, b{x1, rowOf(gc, y1), false};
  if (a.x == b.x && a.r == b.r) return inClip(gc, a.x, a.r) ? GP_SUCCESS : GR_CLIPPED;
  const bool in0 = inClip(gc, a.x, a.r), in1 = inClip(gc, b.x, b.r);
  // Without the flag the caller promises both ends inside; a segment that breaks the promise
  // is clipped all the same.
  (void)clip;
  if (!in0 || !in1) {
    Segment s{a.x, a.r, b.x, b.r};
    Clipped c;
    if (!clipToContext(gc, &s, &c)) return GR_CLIPPED;
    if (in0) {
      b = End{s.x1, s.r1, true};
    } else if (in1) {
      a = End{s.x1, s.r1, true};  // the entry point; the given end stays
    } else {
      a = End{s.x0, s.r0, true}, b = End{s.x1, s.r1, true};
    }
  }
  const bool axis = a.x == b.x || a.r == b.r;
  const bool xMajor = std::llabs(b.x - a.x) >= std::llabs(b.r - a.r);
  // A slanted line runs from the end with the smaller major coordinate.
  if (!axis && (xMajor ? a.x > b.x : a.r > b.r)) std::swap(a, b);
  auto put = [gc](S64 x, S64 y) { gf_PutPixel(gc, (SINT)x, (SINT)y); };
  walk(Segment{a.x, a.r, b.x, b.r}, false, b.boundary, put, put);
  return GP_SUCCESS;
}

// ---- the crossed line

ERRORCODE gf_DrawCrossLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, BOOL gaps)
{
  gr_SetPatternStatus(gc, FALSE);
  Segment s{x0, r0, x1, r1};
  if (!nearClip(gc, &s, FAR_MARGIN)) return GR_CLIPPED;
  const S64 dx = s.x1 - s.x0, dy = s.r1 - s.r0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const S64 major = xMajor ? std::llabs(dx) : std::llabs(dy), dMinor = xMajor ? dy : dx;
  const S64 step = (xMajor ? dx : dy) < 0 ? -1 : 1, major0 = xMajor ? s.x0 : s.r0;
  const S64 n = major > 0 ? major : 1;
  // The minor coordinate in fixed point with 16 fraction bits, half a pixel in.
  S64 m = ((xMajor ? s.r0 : s.x0) << 16) + 0x8000;
  const S64 inc = major > 0 ? dMinor * 65536 / major : 0;
  const DOUBLE d = (DOUBLE)(((m + inc) >> 16) - (m >> 16)) / 7.0;
  bool outside = false;
  auto pixel = [&](S64 along, S64 across) {
    const S64 col = xMajor ? along : across, row = xMajor ? across : along;
    if (!inClip(gc, col, row)) {
      outside = true;
      return;
    }
    gf_PutPixel(gc, (SINT)col, (SINT)row);
  };
  for (S64 k = 0; k < n; k++, m += inc) {
    const S64 along = major0 + k * step, across = m >> 16;
    const S64 phase = k % 7;
    if (phase == 0) {
      const DOUBLE at = (DOUBLE)along;
      pixel((S64)trunc(at - d), across + 1);
      pixel((S64)trunc(at + d), across - 1);
      pixel((S64)trunc(at - 2 * d), across + 2);
      pixel((S64)trunc(at + 2 * d), across - 2);
    }
    if (gaps && (phase == 3 || phase == 4)) continue;
    pixel(along, across);
  }
  return outside ? GR_CLIPPED : GP_SUCCESS;
}

// ---- the undulating line

namespace {

// The twelve points of a circle of radius 2, quadrant by quadrant from the quarter X, Y.
struct Ring {
  S64 x[12], y[12];
  Ring()
  {
    static const SINT X[4] = {0, 1, 2, 2}, Y[4] = {2, 2, 1, 0};
    int n = 0;
    for (int q = 0; q < 4; q++)
      for (int i = 0; i < 3; i++) {
        const SINT a = X[i], b = Y[i];
        const SINT px = q == 0 ? a : q == 1 ? b : q == 2 ? -a : -b;
        const SINT py = q == 0 ? b : q == 1 ? -a : q == 2 ? -b : a;
        x[n] = px, y[n] = py, n++;
      }
  }
  int index(S64 px, S64 py) const
  {
    for (int i = 0; i < 12; i++)
      if (x[i] == px && y[i] == py) return i;
    return 6;  // (0, -2)
  }
};
const Ring s_ring;

}  // namespace

// The start offset (from the chord's middle) of a radius-2 arc over the chord (cx, cy).
static void gf_FindArc(S64 cx, S64 cy, S64* ox, S64* oy)
{
  static const SINT s1[4] = {0, 1, 1, 2}, s2[4] = {2, 2, 2, 1};
  if (cx == 0 && cy == 0) {
    *ox = 0, *oy = -2;
    return;
  }
  const bool xMajor = std::llabs(cx) >= std::llabs(cy);
  const S64 major = xMajor ? cx : cy, minor = xMajor ? cy : cx;
  const S64 k = 3 * std::llabs(minor) / std::llabs(major);
  const int cls = (int)(k > 3 ? 3 : k);
  const S64 alongMajor = major > 0 ? -s2[cls] : s2[cls];
  const S64 alongMinor = minor > 0 ? -s1[cls] : minor < 0 ? s1[cls] : 0;
  *ox = xMajor ? alongMajor : alongMinor;
  *oy = xMajor ? alongMinor : alongMajor;
}

// Half a circle of radius 2 over the chord p-q, turning one way or the other.
static void gf_DrawArc(GRCONTEXTPTR gc, S64 px, S64 py, S64 qx, S64 qy, bool clockwise)
{
  S64 ox, oy;
  gf_FindArc(qx - px, qy - py, &ox, &oy);
  const S64 mx = (px + qx) >> 1, my = (py + qy) >> 1;
  int i = s_ring.index(ox, oy);
  for (int n = 0; n <= 6; n++) {
    const S64 col = mx + s_ring.x[i], row = my + s_ring.y[i];
    if (inClip(gc, col, row)) gf_PutPixel(gc, (SINT)col, (SINT)row);
    i = (i + (clockwise ? 1 : 11)) % 12;
  }
}

ERRORCODE gf_DrawUndulatedLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1)
{
  gr_SetPatternStatus(gc, FALSE);
  if (x0 == x1 && r0 == r1) {
    paint(gc, x0, r0);
    gr_SetPatternStatus(gc, TRUE);
    return GP_SUCCESS;
  }
  Segment s{x0, r0, x1, r1};
  if (nearClip(gc, &s, FAR_MARGIN)) {
    const S64 adx = std::llabs(s.x1 - s.x0), ady = std::llabs(s.r1 - s.r0);
    const bool everyFourth = adx == ady || adx <= 20 || ady <= 20;
    S64 k = 0, ax = s.x0, ay = s.r0;
    bool clockwise = false;
    auto step = [&](S64 x, S64 y) {
      const bool arcPoint = everyFourth ? k > 0 && k % 4 == 0 : (x - ax) * (x - ax) + (y - ay) * (y - ay) > 16;
      k++;
      if (!arcPoint) return;
      gf_DrawArc(gc, ax, ay, x, y, clockwise);
      clockwise = !clockwise;
      ax = x, ay = y;
    };
    walk(s, false, true, step, step);
    if (ax != s.x1 || ay != s.r1) gf_DrawArc(gc, ax, ay, s.x1, s.r1, clockwise);
  }
  gr_SetPatternStatus(gc, TRUE);
  return GP_SUCCESS;
}

// ---- arcs

namespace {
struct ArcTables {
  DOUBLE c[200], s[200];
  ArcTables()
  {
    for (int k = 0; k < 200; k++) c[k] = cos(2.0 * M_PI * k / 200.0), s[k] = sin(2.0 * M_PI * k / 200.0);
  }
};
const ArcTables gl_arc;

// round(v) + add, modulo 200, not negative.
int s_index(DOUBLE v, int add)
{
  DOUBLE k = fmod(round(v) + add, 200.0);
  if (k < 0) k += 200.0;
  return (int)k % 200;
}
}  // namespace

ERRORCODE gr_DrawArc(GRCONTEXTPTR gc, SINT dx, SINT dy, DOUBLE a0, DOUBLE a1, SINT radius)
{
  if (radius < 1) return GP_SUCCESS;
  if (!isfinite(a0) || !isfinite(a1)) return GP_SUCCESS;  // no angle, no arc
  gf_ResetPattern(gc);
  const S64 cc = (S64)gc->cp.px + dx, cr = (S64)gc->cp.py - dy;
  const DOUBLE K = 31.830989161357202;
  const int k0 = s_index(a0 * K, 0), k1 = s_index(a1 * K, 1);
  auto point = [&](int k, SINT* col, SINT* row) {
    *col = saturate(cc + (S64)round(gl_arc.c[k] * radius));
    *row = saturate(cr - (S64)round(gl_arc.s[k] * radius));
  };
  SINT col, row;
  point(k0, &col, &row);
  gc->cp = PIXELPOS{col, row};
  ERRORCODE e = GP_SUCCESS;
  for (int k = (k0 + 1) % 200; k != k1; k = (k + 1) % 200) {
    const PIXELPOS from = PIXELPOS{col, row};
    point(k, &col, &row);
    gc->cp = from;  // the special line styles leave the pen where it was
    e = gf_DrawAbsLine(gc, col, row);
    if (!gp_Accepted(e)) break;
  }
  gc->cp = PIXELPOS{col, row};
  if (!inClip(gc, col, row)) return gp_Accepted(e) ? GR_CLIPPED : e;
  gf_PutPixel(gc, col, row);
  return e;
}
