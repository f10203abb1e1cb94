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

// Bresenham from the start to the end along the major axis: the start unless skipped, then
// every pixel before the end; the end only when asked (through plotEnd). With a = 2 * minor the
// decision starts at a - major; a minor step when it is 0 or more.
template <class Plot, class PlotEnd>
void walk(const Segment& s, bool skipStart, bool drawEnd, Plot plot, PlotEnd plotEnd)
{
  const S64 dx = s.x1 - s.x0, dy = s.r1 - s.r0;
  const S64 sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  const S64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const S64 major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  const S64 a = 2 * minor, b = 2 * (minor - major);
  S64 d = a - major, x = s.x0, y = s.r0;
  if (major == 0) {  // one pixel, written once
    if (!skipStart) plot(x, y);
    else if (drawEnd) plotEnd(x, y);
    return;
  }
  if (!skipStart) plot(x, y);
  for (S64 i = 1; i < major; i++) {
    if (xMajor) {
      x += sx;
      if (d >= 0) y += sy, d += b;
      else d += a;
    } else {
      y += sy;
      if (d >= 0) x += sx, d += b;
      else d += a;
    }
    plot(x, y);
  }
  if (drawEnd) plotEnd(s.x1, s.r1);
}

}  // namespace gl
