// Segments in 64-bit rows and columns, their clipping, and the Bresenham walk the line drawers
// share.
#pragma once

#include <stdlib.h>

#include "gl_int.h"

namespace gl {

struct Segment {
  S64 x0, r0, x1, r1;
};
struct Clipped {
  bool drawEnd = false, skipStart = false;
};

// Beyond this many pixels outside the clip rectangle a line that is walked unclipped (brush,
// crossed, undulating) is cut first: nothing it paints there can reach the rectangle.
constexpr S64 FAR_MARGIN = 4096;

// Clips to the box (inclusive); false when nothing remains. An unchanged segment has no flags.
bool clipToBox(Segment* s, S64 l, S64 t, S64 r, S64 b, Clipped* out);
bool clipToContext(const GR_CONTEXT* gc, Segment* s, Clipped* out);
// Cuts the segment to the clip rectangle grown by margin, keeping its direction; false when it
// misses that box.
bool nearClip(const GR_CONTEXT* gc, Segment* s, S64 margin);

// The walk's shape: step k (0 the start, major the end) lies k pixels from the start along the
// major axis and minorAt(k) along the minor, where the decision's recurrence puts it, so that
// a walk can start at any step with the pixels and decisions of one from the start.
struct Walk {
  S64 sx, sy, major, minor;
  bool xMajor;
  explicit Walk(const Segment& s)
  {
    const S64 dx = s.x1 - s.x0, dy = s.r1 - s.r0, adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    xMajor = adx >= ady;
    major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  }
  // floor((2k * minor + major) / (2 * major)), in 128 bits: the product outgrows 64 for far ends.
  S64 minorAt(S64 k) const { return (S64)(((__int128)2 * k * minor + major) / ((__int128)2 * major)); }
};

// Steps from..to (inclusive) of a walk; none when from > to.
struct Steps {
  S64 from, to;
};

// The steps of the walk whose pixel lies in the box (columns l..r, rows t..b): one run, as
// both coordinates move one way only. Steps outside it are never within the box.
Steps stepsInBox(const Segment& s, S64 l, S64 t, S64 r, S64 b);

// The pixels of steps from..to, in order (from within 0..major), as walk gives them.
template <class Plot>
void walkSteps(const Segment& s, S64 from, S64 to, Plot plot)
{
  const Walk w(s);
  if (from > to) return;
  const S64 a = 2 * w.minor, b = 2 * (w.minor - w.major);
  const S64 m = from == 0 ? 0 : w.minorAt(from);
  S64 x = s.x0 + (w.xMajor ? w.sx * from : w.sx * m), y = s.r0 + (w.xMajor ? w.sy * m : w.sy * from);
  // The decision after `from` steps: a - major + from * a less 2 * major for each minor step.
  S64 d = a - w.major + (S64)((__int128)from * a - (__int128)2 * w.major * m);
  plot(x, y);
  for (S64 i = from + 1; i <= to; i++) {
    if (w.xMajor) {
      x += w.sx;
      if (d >= 0) y += w.sy, d += b;
      else d += a;
    } else {
      y += w.sy;
      if (d >= 0) x += w.sx, d += b;
      else d += a;
    }
    plot(x, y);
  }
}

// Bresenham from the start to the end along the major axis: the start unless skipped, then
// every pixel before the end; the end only when asked (through plotEnd). With a = 2 * minor the
// decision starts at a - major; a minor step when it is 0 or more.
template <class Plot, class PlotEnd>
void walk(const Segment& s, bool skipStart, bool drawEnd, Plot plot, PlotEnd plotEnd)
{
  const S64 major = Walk(s).major;
  if (major == 0) {  // one pixel, written once
    if (!skipStart) plot(s.x0, s.r0);
    else if (drawEnd) plotEnd(s.x0, s.r0);
    return;
  }
  walkSteps(s, skipStart ? 1 : 0, major - 1, plot);
  if (drawEnd) plotEnd(s.x1, s.r1);
}

}  // namespace gl
