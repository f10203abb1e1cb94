// Lines from the pen: solid, patterned and brush lines, their dispatch and the clipping of a
// segment to the clip rectangle.
#include <math.h>

#include "gl_walk.h"

using namespace gl;

// ---- clipping

// The point where the segment meets a boundary, the other coordinate truncated towards zero.
static void s_onVertical(const Segment& s, S64 edge, S64* x, S64* r)
{
  *x = edge;
  *r = (S64)trunc((DOUBLE)s.r0 + (DOUBLE)(s.r1 - s.r0) / (DOUBLE)(s.x1 - s.x0) * (DOUBLE)(edge - s.x0));
}
static void s_onHorizontal(const Segment& s, S64 edge, S64* x, S64* r)
{
  *r = edge;
  *x = (S64)trunc((DOUBLE)s.x0 + (DOUBLE)(s.x1 - s.x0) / (DOUBLE)(s.r1 - s.r0) * (DOUBLE)(edge - s.r0));
}

namespace gl {

bool clipToBox(Segment* s, S64 l, S64 t, S64 r, S64 b, Clipped* out)
{
  *out = Clipped{};
  if (l > r || t > b) return false;
  auto inside = [&](S64 x, S64 y) { return x >= l && x <= r && y >= t && y <= b; };
  const bool in0 = inside(s->x0, s->r0), in1 = inside(s->x1, s->r1);
  if (in0 && in1) return true;
  // Liang-Barsky over the parameter of the segment; the edge that limits each end is kept.
  const DOUBLE dx = (DOUBLE)(s->x1 - s->x0), dy = (DOUBLE)(s->r1 - s->r0);
  DOUBLE u0 = 0.0, u1 = 1.0;
  int e0 = -1, e1 = -1;  // 0 left, 1 right, 2 top, 3 bottom
  const DOUBLE p[4] = {-dx, dx, -dy, dy};
  const DOUBLE q[4] = {(DOUBLE)(s->x0 - l), (DOUBLE)(r - s->x0), (DOUBLE)(s->r0 - t), (DOUBLE)(b - s->r0)};
  for (int i = 0; i < 4; i++) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const DOUBLE u = q[i] / p[i];
    if (p[i] < 0.0) {
      if (u > u1) return false;
      if (u > u0) u0 = u, e0 = i;
    } else {
      if (u < u0) return false;
      if (u < u1) u1 = u, e1 = i;
    }
  }
  const S64 edges[4] = {l, r, t, b};
  auto at = [&](int e, S64* x, S64* y) {
    if (e < 2)
      s_onVertical(*s, edges[e], x, y);
    else
      s_onHorizontal(*s, edges[e], x, y);
    // Rounding can leave the other coordinate a pixel beyond the rectangle.
    *x = std::min(std::max(*x, l), r);
    *y = std::min(std::max(*y, t), b);
  };
  S64 ax = s->x0, ay = s->r0, bx = s->x1, by = s->r1;
  if (!in0) at(e0, &ax, &ay);
  if (!in1) at(e1, &bx, &by);
  const bool axis = s->x0 == s->x1 || s->r0 == s->r1;
  if (in0) {  // to the exit point, which is drawn
    *s = Segment{s->x0, s->r0, bx, by};
    out->drawEnd = true;
  } else if (in1) {  // reversed: from the given end (not drawn) to the entry point (drawn)
    if (ax == s->x1 && ay == s->r1) return false;
    if (axis) {
      const S64 sx = ax > s->x1 ? 1 : ax < s->x1 ? -1 : 0, sy = ay > s->r1 ? 1 : ay < s->r1 ? -1 : 0;
      *s = Segment{s->x1 + sx, s->r1 + sy, ax, ay};
      out->drawEnd = true;
    } else {
      *s = Segment{s->x1, s->r1, ax, ay};
      out->drawEnd = out->skipStart = true;
    }
  } else {
    *s = Segment{ax, ay, bx, by};
    out->drawEnd = true;
  }
  return true;
}

// The first step whose offset along an axis (minor steps for the minor axis) is at least m,
// and the last whose offset is at most m; major + 1 and -1 when there is none.
static S64 s_firstAtLeast(const Walk& w, bool minorAxis, S64 m)
{
  if (m <= 0) return 0;
  if (m > (minorAxis ? w.minor : w.major)) return w.major + 1;
  if (!minorAxis) return m;
  // minorAt(k) >= m exactly when 2k * minor >= (2m - 1) * major
  const __int128 num = (__int128)(2 * m - 1) * w.major, den = (__int128)2 * w.minor;
  return (S64)((num + den - 1) / den);
}
static S64 s_lastAtMost(const Walk& w, bool minorAxis, S64 m)
{
  if (m < 0) return -1;
  if (m >= (minorAxis ? w.minor : w.major)) return w.major;
  return s_firstAtLeast(w, minorAxis, m + 1) - 1;
}

Steps stepsInBox(const Segment& s, S64 l, S64 t, S64 r, S64 b)
{
  const Walk w(s);
  Steps out{0, w.major};
  // Each axis's offsets from the start in the walk's direction that stay within the box.
  const auto axis = [&](S64 start, S64 step, S64 lo, S64 hi, bool minorAxis) {
    const S64 oLo = step < 0 ? start - hi : lo - start, oHi = step < 0 ? start - lo : hi - start;
    out.from = std::max(out.from, s_firstAtLeast(w, minorAxis, oLo));
    out.to = std::min(out.to, s_lastAtMost(w, minorAxis, oHi));
  };
  axis(s.x0, w.sx, l, r, !w.xMajor);
  axis(s.r0, w.sy, t, b, w.xMajor);
  return out;
}

bool clipToContext(const GR_CONTEXT* gc, Segment* s, Clipped* out)
{
  return clipToBox(s, gc->cliporig.px, gc->cliporig.py, gc->cliplim.px, gc->cliplim.py, out);
}

bool nearClip(const GR_CONTEXT* gc, Segment* s, S64 margin)
{
  const S64 l = (S64)gc->cliporig.px - margin, t = (S64)gc->cliporig.py - margin;
  const S64 r = (S64)gc->cliplim.px + margin, b = (S64)gc->cliplim.py + margin;
  auto inside = [&](S64 x, S64 y) { return x >= l && x <= r && y >= t && y <= b; };
  if (inside(s->x0, s->r0) && inside(s->x1, s->r1)) return true;
  Clipped c;
  const Segment before = *s;
  if (!clipToBox(s, l, t, r, b, &c)) return false;
  // Kept in the given direction, from the entry point to the exit point.
  if (!inside(before.x0, before.r0) && inside(before.x1, before.r1)) *s = Segment{s->x1, s->r1, before.x1, before.r1};
  return true;
}

}  // namespace gl

ERRORCODE gf_ClipLine(GRCONTEXTPTR gc, SINT* x0, SINT* r0, SINT* x1, SINT* r1, BOOL* drawEnd, BOOL* skipStart)
{
  Segment s{*x0, *r0, *x1, *r1};
  Clipped c;
  if (!clipToContext(gc, &s, &c)) return GR_CLIPPED;
  *x0 = (SINT)s.x0, *r0 = (SINT)s.r0, *x1 = (SINT)s.x1, *r1 = (SINT)s.r1;
  *drawEnd = c.drawEnd ? TRUE : FALSE;
  *skipStart = c.skipStart ? TRUE : FALSE;
  return GP_SUCCESS;
}

// ---- the three line drawers

// Both ends inside the clip rectangle: the caller's promise, which is checked; a segment that
// breaks it is clipped like any other.
static bool s_clipped(GRCONTEXTPTR gc, Segment* s, Clipped* c) { return clipToContext(gc, s, c); }

ERRORCODE gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT)
{
  gc->cp = PIXELPOS{x1, r1};
  if (std::llabs((S64)x1 - x0) <= 1 && std::llabs((S64)r1 - r0) <= 1) {
    if (!inClip(gc, x0, r0)) return GR_CLIPPED;
    gf_PutPixel(gc, x0, r0);
    return GP_SUCCESS;
  }
  Segment s{x0, r0, x1, r1};
  Clipped c;
  if (!s_clipped(gc, &s, &c)) return GR_CLIPPED;
  if (s.x0 == s.x1 || s.r0 == s.r1) {
    // A span: from the start (unless skipped) towards the end (when drawn).
    const S64 sx = s.x1 > s.x0 ? 1 : s.x1 < s.x0 ? -1 : 0, sy = s.r1 > s.r0 ? 1 : s.r1 < s.r0 ? -1 : 0;
    const S64 fx = s.x0 + (c.skipStart ? sx : 0), fy = s.r0 + (c.skipStart ? sy : 0);
    const S64 tx = s.x1 - (c.drawEnd ? 0 : sx), ty = s.r1 - (c.drawEnd ? 0 : sy);
    if ((sx > 0 && fx > tx) || (sx < 0 && fx < tx) || (sy > 0 && fy > ty) || (sy < 0 && fy < ty)) return GP_SUCCESS;
    if (sx == 0 && sy == 0) {
      if (c.drawEnd || !c.skipStart) gf_PutPixel(gc, (SINT)s.x0, (SINT)s.r0);
    } else if (sx == 0) {
      clippedColumn(gc, fx, fy, ty);
    } else {
      clippedRow(gc, fy, fx, tx);
    }
    return GP_SUCCESS;
  }
  auto put = [gc](S64 x, S64 y) { gf_PutPixel(gc, (SINT)x, (SINT)y); };
  walk(s, c.skipStart, c.drawEnd, put, put);
  return GP_SUCCESS;
}

ERRORCODE gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT)
{
  if (specialLine(gc, GR_UNDULATED_LINE)) return gf_DrawUndulatedLine(gc, x0, r0, x1, r1);
  if (specialLine(gc, GR_CROSSED_LINE)) return gf_DrawCrossLine(gc, x0, r0, x1, r1, TRUE);
  gc->cp = PIXELPOS{x1, r1};
  if (std::llabs((S64)x1 - x0) <= 1 && std::llabs((S64)r1 - r0) <= 1) {
    if (!inClip(gc, x0, r0) || !gf_CheckPattern(gc)) return GR_CLIPPED;
    gf_PutPixel(gc, x0, r0);
    return GP_SUCCESS;
  }
  Segment s{x0, r0, x1, r1};
  Clipped c;
  if (!s_clipped(gc, &s, &c)) return GR_CLIPPED;
  auto stepped = [gc](S64 x, S64 y) {
    if (gf_CheckPattern(gc)) gf_PutPixel(gc, (SINT)x, (SINT)y);
  };
  auto end = [gc](S64 x, S64 y) { gf_PutPixel(gc, (SINT)x, (SINT)y); };
  walk(s, c.skipStart, c.drawEnd, stepped, end);
  return GP_SUCCESS;
}

ERRORCODE gf_DrawBrushLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1)
{
  if (x0 == x1 && r0 == r1) return GP_SUCCESS;
  gc->cp = PIXELPOS{x1, r1};
  const S64 rr = gc->PixelSize > 1 ? (S64)gc->PixelSize - 1 : 0;
  // A segment reaching far beyond the clip rectangle is walked from where its squares can
  // still reach it.
  Segment s{x0, r0, x1, r1};
  if (!gc->vsptr || !nearClip(gc, &s, rr + FAR_MARGIN)) return GP_SUCCESS;
  // Only the steps whose square meets the pixels that can be painted (the clip rectangle within
  // the buffer) are walked, the first of them painted whole: every painted pixel is the one the
  // whole walk paints, once, since the squares before it paint nothing.
  const S64 left = std::max<S64>(gc->cliporig.px, 0) - rr, top = std::max<S64>(gc->cliporig.py, 0) - rr;
  const S64 right = std::min<S64>(gc->cliplim.px, (S64)gc->pixdim.pw - 1) + rr;
  const S64 bottom = std::min<S64>(gc->cliplim.py, (S64)gc->pixdim.ph - 1) + rr;
  Steps steps = stepsInBox(s, left, top, right, bottom);
  const S64 major = Walk(s).major;
  steps.to = std::min(steps.to, major == 0 ? 0 : major - 1);  // the end is not painted but as the one pixel
  // A square wholly within them takes its new column and row without the clipped writes' tests.
  const S64 pl = left + rr, pt = top + rr, pr = right - rr, pb = bottom - rr;  // the paintable pixels
  UINT32* const words = (UINT32*)gc->vsptr;
  const size_t stride = (size_t)gc->scrdim.rowsize;
  const GL_COLOUR colour = gc->colour;
  const UCHAR mode = gc->mode;
  bool first = true;
  S64 px = 0, py = 0;
  // by value: the pixels' stores, which may alias anything, need not reload them
  auto square = [=](S64 x, S64 y) mutable {
    const S64 sx = x - px, sy = y - py;
    // The corner of a diagonal step is in the new column: the new row leaves it out.
    const S64 a = x - rr + (sx < 0 ? 1 : 0), b = x + rr - (sx > 0 ? 1 : 0);
    if (first) {
      for (S64 r = y - rr; r <= y + rr; r++) clippedRow(gc, r, x - rr, x + rr);
      first = false;
    } else if (x - rr >= pl && x + rr <= pr && y - rr >= pt && y + rr <= pb) {
      if (sx) {
        UINT32* row = words + (size_t)(y - rr) * stride;
        for (S64 r = -rr; r <= rr; r++, row += stride) putAt(row, x + sx * rr, colour, mode);
      }
      if (sy)
        for (S64 c = a; c <= b; c++) putAt(words + (size_t)(y + sy * rr) * stride, c, colour, mode);
    } else {
      if (sx) clippedColumn(gc, x + sx * rr, y - rr, y + rr);
      if (sy && a <= b) clippedRow(gc, y + sy * rr, a, b);
    }
    px = x, py = y;
  };
  walkSteps(s, steps.from, steps.to, square);
  return GP_SUCCESS;
}

// ---- dispatch

static ERRORCODE s_line(GRCONTEXTPTR gc, SINT col, SINT row, SINT clip)
{
  const SINT x0 = gc->cp.px, r0 = gc->cp.py;
  if (patternInForce(gc)) return gf_DrawPttrnLine(gc, x0, r0, col, row, clip);
  if (brushInForce(gc)) return gf_DrawBrushLine(gc, x0, r0, col, row);
  return gf_DrawSolidLine(gc, x0, r0, col, row, clip);
}

ERRORCODE gf_DrawAbsLine(GRCONTEXTPTR gc, SINT col, SINT row) { return s_line(gc, col, row, 1); }

ERRORCODE gf_DrawRelLine(GRCONTEXTPTR gc, SINT dcol, SINT drow)
{
  return s_line(gc, saturate((S64)gc->cp.px + dcol), saturate((S64)gc->cp.py + drow), 1);
}

ERRORCODE gr_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y) { return s_line(gc, x, rowOf(gc, y), 1); }

ERRORCODE gr_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dy)
{
  return s_line(gc, saturate((S64)gc->cp.px + dx), saturate((S64)gc->cp.py - dy), 1);
}

ERRORCODE gr_ClipAndDrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y, SINT clip) { return s_line(gc, x, rowOf(gc, y), clip); }
