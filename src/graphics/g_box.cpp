// Boxes. Straight edges and rows go through the line runs; rounded corners step a circle on a
// doubled grid (the radius doubled, half-pixel steps, coordinates halved when plotted).
#include "g_box.h"

#include <algorithm>

#include "g_line.h"

// Turns an anchor, a size and a radius into inclusive edges and corner centres, then draws the box
// as straight runs between them. The public functions mostly pass a blend flag and weight to
// shared workers, which pick the opaque or the blended line or pixel routine. Rounded shapes add a
// walk over one eighth of a circle, mirrored into the four corners. Nothing is kept between calls,
// so each box stands alone and only the order within one box matters.
typedef struct {
  PIXEL X0, X1, Y0, Y1;      // edges, inclusive
  PIXEL LCX, RCX, BCY, TCY;  // corner centres
  // In whole pixels; the corner walks double it themselves.
  S32 R;
} s_SHAPE;

// A width of 10 at x = 5 with radius 3 gives X0 = 5, X1 = 14, LCX = 8 and RCX = 11. With radius 0
// the centres fall on the corners.
static s_SHAPE s_Shape(const POINT* pAnchor, U32 u32Width, U32 u32Height, U32 u32Radius) {
  s_SHAPE s;
  s.X0 = pAnchor->x, s.Y0 = pAnchor->y;
  // sizes far beyond any bitmap wrap instead of overflowing; what they draw is clipped anyway
  s.X1 = (PIXEL)((U32)s.X0 + u32Width - 1), s.Y1 = (PIXEL)((U32)s.Y0 + u32Height - 1);
  s.R = (S32)u32Radius;
  s.LCX = (PIXEL)((U32)s.X0 + u32Radius), s.RCX = (PIXEL)((U32)s.X1 - u32Radius);
  s.BCY = (PIXEL)((U32)s.Y0 + u32Radius), s.TCY = (PIXEL)((U32)s.Y1 - u32Radius);
  return s;
}

// One row from xa to xb; u8Alpha 0 with bAlpha false draws opaque.
static void s_vRow(BITMAP* pDest, COLOR color, PIXEL y, PIXEL xa, PIXEL xb, bool bAlpha, U8 u8Alpha) {
  const POINT a = {xa, y}, b = {xb, y};
  if (bAlpha)
    G_LINE_vDrawAlpha(pDest, color, &a, &b, u8Alpha);
  else
    G_LINE_vDraw(pDest, color, &a, &b);
}

// The flag, not the weight, chooses the routine; u8Alpha is ignored when bAlpha is false.
static void s_vLine(BITMAP* pDest, COLOR color, PIXEL xa, PIXEL ya, PIXEL xb, PIXEL yb, bool bAlpha,
                    U8 u8Alpha) {
  const POINT a = {xa, ya}, b = {xb, yb};
  if (bAlpha)
    G_LINE_vDrawAlpha(pDest, color, &a, &b, u8Alpha);
  else
    G_LINE_vDraw(pDest, color, &a, &b);
}

static void s_vOutline(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 w, U32 h, bool bAlpha, U8 a) {
  const s_SHAPE s = s_Shape(pAnchor, w, h, 0);
  s_vLine(pDest, color, s.X0, s.Y0, s.X0, s.Y1, bAlpha, a);
  s_vLine(pDest, color, s.X1, s.Y0, s.X1, s.Y1, bAlpha, a);
  s_vLine(pDest, color, s.X0, s.Y0, s.X1, s.Y0, bAlpha, a);
  s_vLine(pDest, color, s.X0, s.Y1, s.X1, s.Y1, bAlpha, a);
}

static void s_vFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 w, U32 h, bool bAlpha, U8 a) {
  if (h == 0) return;
  // rows outside the clip rectangle draw nothing: only the visible ones are visited
  const S64 y0 = std::max<S64>(pAnchor->y, pDest->s32ClipBottom);
  // Summed in 64 bits, so a huge height cannot wrap before it is cut to the clip edge. An anchor
  // at -5 with height 20 and a clip from 0 to 479 leaves rows 0 to 14.
  const S64 y1 = std::min<S64>((S64)pAnchor->y + h - 1, pDest->s32ClipTop);
  // Only rows are cut here; the horizontal extent goes to the line routines as it is.
  const PIXEL x1 = (PIXEL)((S64)pAnchor->x + w - 1);
  // When no row is visible this is skipped, and the loop below then makes no turn.
  if (!bAlpha && y0 <= y1) {
    G_LINE_vDrawRows(pDest, color, pAnchor->x, x1, (PIXEL)y0, (PIXEL)y1);
    return;
  }
  for (S64 y = y0; y <= y1; y++) s_vRow(pDest, color, (PIXEL)y, pAnchor->x, x1, bAlpha, a);
}

void G_BOX_vDraw(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
  s_vOutline(pDest, color, pAnchor, u32Width, u32Height, false, 0);
}

void G_BOX_vDrawFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
  s_vFilled(pDest, color, pAnchor, u32Width, u32Height, false, 0);
}

void G_BOX_vDrawAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                      U8 u8Alpha) {
  s_vOutline(pDest, color, pAnchor, u32Width, u32Height, true, u8Alpha);
}

void G_BOX_vDrawFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                            U8 u8Alpha) {
  s_vFilled(pDest, color, pAnchor, u32Width, u32Height, true, u8Alpha);
}

// ---- rounded outlines ----

static void s_vCornerPoints(BITMAP* pDest, COLOR color, const s_SHAPE* s, bool bAlpha, U8 u8Alpha) {
  // With D = 2 * R, sum stays equal to px^2 + py^2 - D^2 - D, so it turns positive once the point
  // passes radius D + 1/2, and py then steps inwards. R = 2 plots the (a, b) pairs (0,2), (0,2),
  // (1,2), (1,1).
  S64 px = 0, py = 2 * (S64)s->R, sum = -2 * (S64)s->R;
  do {
    const PIXEL a = (PIXEL)(px >> 1), b = (PIXEL)(py >> 1);
    // Swapping a and b mirrors the walked eighth at 45 degrees, which gives each corner its full
    // quarter.
    const POINT pts[8] = {{s->LCX - b, s->TCY + a}, {s->LCX - b, s->BCY - a}, {s->LCX - a, s->TCY + b},
                          {s->LCX - a, s->BCY - b}, {s->RCX + b, s->TCY + a}, {s->RCX + b, s->BCY - a},
                          {s->RCX + a, s->TCY + b}, {s->RCX + a, s->BCY - b}};
    for (const POINT& p : pts) {
      if (bAlpha)
        G_PIXEL_vPutAlpha(pDest, p.x, p.y, color, u8Alpha);
      else
        G_PIXEL_vPut(pDest, p.x, p.y, color);
    }
    sum += 2 * px + 1;
    px++;
    if (sum > 0) {
      sum -= 2 * py - 1;
      py--;
    }
  } while (px <= py);
}

static void s_vRounded(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 w, U32 h, U32 r, bool bAlpha,
                       U8 a) {
  const s_SHAPE s = s_Shape(pAnchor, w, h, r);
  // The sides stop at the corner centres, leaving the area beyond them to the arcs.
  s_vLine(pDest, color, s.RCX, s.Y0, s.LCX, s.Y0, bAlpha, a);
  s_vLine(pDest, color, s.RCX, s.Y1, s.LCX, s.Y1, bAlpha, a);
  s_vLine(pDest, color, s.X1, s.TCY, s.X1, s.BCY, bAlpha, a);
  s_vLine(pDest, color, s.X0, s.TCY, s.X0, s.BCY, bAlpha, a);
  s_vCornerPoints(pDest, color, &s, bAlpha, a);
}

void G_BOX_vDrawRounded(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                        U32 u32Radius) {
  s_vRounded(pDest, color, pAnchor, u32Width, u32Height, u32Radius, false, 0);
}

void G_BOX_vDrawRoundedAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width,
                             U32 u32Height, U32 u32Radius, U8 u8Alpha) {
  s_vRounded(pDest, color, pAnchor, u32Width, u32Height, u32Radius, true, u8Alpha);
}

// ---- rounded fills ----

void G_BOX_vDrawRoundedFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width,
                              U32 u32Height, U32 u32Radius) {
  const s_SHAPE s = s_Shape(pAnchor, u32Width, u32Height, u32Radius);
  // The full-width body, from one row of corner centres to the other; the walk adds the rows above
  // and below.
  G_LINE_vDrawRows(pDest, color, s.X0, s.X1, s.BCY, s.TCY);
  S64 px = 0, py = 2 * (S64)s.R, sum = -2 * (S64)s.R;
  do {
    // An odd px halves to the same a as the step before, so only even steps bring a new row.
    if ((px & 1) == 0) {
      const PIXEL a = (PIXEL)(px >> 1), b = (PIXEL)(py >> 1);
      // This row is redrawn wider as a grows while b stays, which is harmless for an opaque
      // colour. With R = 2 the row at distance 2 is first widened by 0, then by 1.
      s_vRow(pDest, color, s.TCY + b, s.LCX - a, s.RCX + a, false, 0);
      s_vRow(pDest, color, s.TCY + a, s.LCX - b, s.RCX + b, false, 0);
      s_vRow(pDest, color, s.BCY - b, s.LCX - a, s.RCX + a, false, 0);
      s_vRow(pDest, color, s.BCY - a, s.LCX - b, s.RCX + b, false, 0);
    }
    sum += px;
    px++;
    if (sum >= 0) {
      sum -= py;
      py--;
    }
  } while (px <= py);
}

// Same rows and spans as the opaque fill, but each row once at its widest span: a row above and
// below the body at distance b is held back until the stepping moves on to the next b.
void G_BOX_vDrawRoundedFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width,
                                   U32 u32Height, U32 u32Radius, U8 u8Alpha) {
  const s_SHAPE s = s_Shape(pAnchor, u32Width, u32Height, u32Radius);
  // The rows at BCY and TCY are left out because the first step, with a = 0, blends them at full
  // width.
  for (PIXEL y = s.BCY + 1; y <= s.TCY - 1; y++) s_vRow(pDest, color, y, s.X0, s.X1, true, u8Alpha);
  S64 px = 0, py = 2 * (S64)s.R, sum = -2 * (S64)s.R;
  PIXEL aP = 0, bP = s.R;
  bool bPending = false;
  // Reads aP and bP at the time of the call, so it has to run before they are overwritten with the
  // next step's pair.
  auto drawPending = [&]() {
    s_vRow(pDest, color, s.TCY + bP, s.LCX - aP, s.RCX + aP, true, u8Alpha);
    s_vRow(pDest, color, s.BCY - bP, s.LCX - aP, s.RCX + aP, true, u8Alpha);
    bPending = false;
  };
  do {
    if ((px & 1) == 0) {
      const PIXEL a = (PIXEL)(px >> 1), b = (PIXEL)(py >> 1);
      // Once b has moved on, the held row has reached its widest span aP and can be blended.
      if (b != bP && bPending) drawPending();
      // a is new at every even step, so these rows need no holding back.
      s_vRow(pDest, color, s.TCY + a, s.LCX - b, s.RCX + b, true, u8Alpha);
      s_vRow(pDest, color, s.BCY - a, s.LCX - b, s.RCX + b, true, u8Alpha);
      aP = a, bP = b;
      bPending = true;
    } else if (px == py && aP != bP && bPending) {
      drawPending();
    }
    sum += px;
    px++;
    if (sum >= 0) {
      sum -= py;
      py--;
    }
  } while (px <= py);
  // The last held row is still due, unless aP equals bP: then it is the row just drawn at distance
  // a, and would be blended twice. R = 2 ends with aP = 1 and bP = 2, so the rows at distance 2
  // are drawn here, widened by 1.
  if (bPending && aP != bP) drawPending();
}
