// Circles stepped on the doubled grid: the diameter is the doubled radius, points are plotted at
// every even step with the coordinates halved.
#include "g_circle.h"

#include "g_line.h"

static PIXEL s_Clamp(PIXEL v, PIXEL lo, PIXEL hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Calls visit(h, k) at every even step of the walk.
template <typename F>
static void s_vWalk(U32 u32Diameter, F visit) {
  S64 x = 0, y = u32Diameter, disc = -(S64)u32Diameter;  // 64-bit: no diameter overflows the steps
  do {
    if ((x & 1) == 0) visit((PIXEL)(x >> 1), (PIXEL)(y >> 1));
    disc += 2 * x + 1;
    x++;
    if (disc >= 0) {
      disc -= 2 * y - 1;
      y--;
    }
  } while (x <= y);
}

static void s_vOutline(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter, bool bBound) {
  const PIXEL cx = pCenter->x, cy = pCenter->y;
  s_vWalk(u32Diameter, [&](PIXEL h, PIXEL k) {
    const POINT pts[8] = {{cx + h, cy + k}, {cx + h, cy - k}, {cx - h, cy - k}, {cx - h, cy + k},
                          {cx + k, cy + h}, {cx + k, cy - h}, {cx - k, cy - h}, {cx - k, cy + h}};
    for (const POINT& p : pts) {
      PIXEL x = p.x, y = p.y;
      if (bBound) {
        x = s_Clamp(x, 0, pDest->pixels_wide - 1);
        y = s_Clamp(y, 0, pDest->pixels_high - 1);
      }
      G_PIXEL_vPut(pDest, x, y, color);
    }
  });
}

void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter) {
  s_vOutline(pDest, color, pCenter, u32Diameter, true);
}

void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter) {
  s_vOutline(pDest, color, pCenter, u32Diameter, false);
}

void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Diameter) {
  const PIXEL cx = pCenter->x, cy = pCenter->y;
  s_vWalk(u32Diameter, [&](PIXEL h, PIXEL k) {
    const POINT rows[4][2] = {{{cx - h, cy + k}, {cx + h, cy + k}},
                              {{cx - k, cy + h}, {cx + k, cy + h}},
                              {{cx - h, cy - k}, {cx + h, cy - k}},
                              {{cx - k, cy - h}, {cx + k, cy - h}}};
    for (const auto& r : rows) G_LINE_vDraw(pDest, color, &r[0], &r[1]);
  });
}
