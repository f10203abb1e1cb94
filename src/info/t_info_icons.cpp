// Pictures of the readouts, drawn from simple shapes at compile time: the propeller frames and
// cruise mark of the autopilot speed box, the autopilot marks, the bearing needle of the compass
// tape and the boat of the cross-track strip.
#include <array>

#include "g_iconart.h"
#include "t_info_nbr.h"

namespace {
enum Shape { PROP_A, PROP_B, PROP_C, CRUISE, PILOT, NEEDLE, CURSOR };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  const int cx = 2 * x - (w - 1), cy = 2 * y - (h - 1);  // doubled offsets from the centre
  switch (s) {
    case PROP_A: return iabs(cx) <= 3 || (cx * cx + cy * cy <= 36);
    case PROP_B: return iabs(cy) <= 3 || (cx * cx + cy * cy <= 36);
    case PROP_C: return iabs(cx - cy) <= 4 || (cx * cx + cy * cy <= 36);
    case CRUISE: {
      const int r2 = cx * cx + cy * cy;
      return r2 <= (w - 1) * (w - 1) && r2 >= (w - 5) * (w - 5);
    }
    case PILOT: return y == 0 || y == h - 1 || x == 0 || x == w - 1 || iabs(cy) <= 2;
    case NEEDLE: return iabs(cx) * (h - 1) <= y * (w - 1);
    case CURSOR: return iabs(cx) <= 1 || iabs(cy) <= 1;
  }
  return false;
}

}  // namespace

G_ICONART_SHAPE_ICON(CorvioNav_prop_A_icon, inside, PROP_A, 20, 20, 255, 255, 255);
G_ICONART_SHAPE_ICON(CorvioNav_prop_B_icon, inside, PROP_B, 20, 20, 255, 255, 255);
G_ICONART_SHAPE_ICON(CorvioNav_prop_C_icon, inside, PROP_C, 20, 20, 255, 255, 255);
G_ICONART_SHAPE_ICON(Corvio_Cruise_icon, inside, CRUISE, 14, 14, 0, 200, 255);
G_ICONART_SHAPE_ICON(Corvio_Autopilot_icon, inside, PILOT, 44, 30, 255, 255, 255);
G_ICONART_SHAPE_ICON(Corvio_autopilot_legacy_icon, inside, PILOT, 44, 30, 255, 200, 0);
G_ICONART_SHAPE_ICON(Bearing_needle_icon, inside, NEEDLE, 16, 20, 255, 200, 0);
G_ICONART_SHAPE_ICON(WhiteCursor_icon, inside, CURSOR, 21, 21, 255, 255, 255);
